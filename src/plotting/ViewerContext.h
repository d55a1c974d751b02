#pragma once
// What the viewer documents and their plots ask of the running program: the current user's
// defaults and the file type code of the result last opened or created. The application installs
// its answers; without them there is no user (built-in defaults) and the code is 0.

#include <cstdint>

class CUser;
class CUserDefs;
class CViewerDefs;

class IViewerContext {
public:
    virtual ~IViewerContext() = default;
    /// The current user's defaults, or null.
    virtual CUserDefs* GetCurUserDefs() = 0;
    /// The file type code of the result last opened or created.
    virtual int32_t GetCurFileTypeCode() = 0;
    /// The user logged in, or null.
    virtual CUser* GetCurUser() { return nullptr; }
};

/// Installs the context (null: none); returns the previous one.
IViewerContext* SetViewerContext(IViewerContext* p);
IViewerContext* GetViewerContext();

/// The current user's defaults, or null.
CUserDefs* ViewerCurUserDefs();
/// The current user's viewer defaults, or one program-wide set when there is no user.
CViewerDefs& ViewerCurViewerDefs();
/// The current user, or null.
CUser* ViewerCurUser();
/// The current file type code (0 without a context).
int32_t ViewerCurFileTypeCode();
/// The user's "UseNumbersForBlankMarkers" (on without a user).
bool ViewerUseNumbersForBlankMarkers();
/// The user's mixture-component unit (0, percentages, without a user).
int32_t ViewerMixCompUnit();
