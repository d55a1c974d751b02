#pragma once
// What the imports ask of the running program: the current user's editor cell format, and
// making a file's type code the program's current one. The application installs its answers;
// without them the built-in format holds (type 3, 4 decimals) and the code goes nowhere.

#include <cstdint>

class IImportContext {
public:
    virtual ~IImportContext() = default;
    /// The current user's editor format type and decimals.
    virtual void GetEditorFormat(int32_t& nType, int32_t& nDecimals) = 0;
    /// Makes nCode the program's current file type code.
    virtual void SetCurFileTypeCode(int32_t nCode) = 0;
};

/// Installs the context (not owned; null removes it); returns the one in force before.
IImportContext* SetImportContext(IImportContext* p);

/// The editor format through the context (3 and 4 without one).
void ImportEditorFormat(int32_t& nType, int32_t& nDecimals);
/// The current file type code through the context (nothing without one).
void ImportSetCurFileTypeCode(int32_t nCode);
