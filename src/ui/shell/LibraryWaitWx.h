#pragma once
// The box of the hooks' outside wait: while a library works for the program in the helper process
// (its own dialog may be up), or a long read runs, the box names what is awaited over a moving bar
// and offers Stop, which ends the helper or the read; every other window of the program takes no
// input but goes on painting.

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <memory>
#include <string_view>

class wxButton;
class wxGauge;
class wxStaticText;
class wxWindowDisabler;

/// The wait box. Stop, Escape and the close box ask the wait to stop.
class CLibraryWaitBox : public wxDialog {
public:
    static constexpr const char* kCaption = "Please Wait";
    CLibraryWaitBox(wxWindow* pParent, const wxString& sText);
    bool IsStopPressed() const { return m_bStop; }
    /// Moves the bar one step.
    void Pulse();

private:
    void OnStop();

    wxGauge* m_pBar;
    wxButton* m_pStop;
    bool m_bStop = false;
};

/// What the hooks do for an outside wait: Begin shows the box near the bottom of `pParent` (the
/// main window) and holds every other window from input; End closes it.
class CLibraryWait {
public:
    CLibraryWait();
    ~CLibraryWait();
    CLibraryWait(const CLibraryWait&) = delete;
    CLibraryWait& operator=(const CLibraryWait&) = delete;

    void Begin(wxWindow* pParent, std::string_view text);
    void End();
    bool IsActive() const { return m_pBox.get() != nullptr; }
    /// A turn of the wait: the bar moves.
    void Pulse();
    bool IsStopPressed() const;
    /// The box while the wait lasts, else null.
    CLibraryWaitBox* GetBox() const { return m_pBox.get(); }

private:
    wxWeakRef<CLibraryWaitBox> m_pBox; // null once it is gone
    std::unique_ptr<wxWindowDisabler> m_pDisabler;
};
