#pragma once
// The one narrow facade through which non-GUI code reaches the user.
//
// The application installs its wxWidgets implementation at start-up; until then (and in headless
// tools) a default that writes to stderr is active. Tests install the scripted double from
// tests/support. Nothing here pumps messages unless PumpMessages is called.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Message-box types, as the framework codes them: buttons in the low nibble, icon in the next,
// default button in the third.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,

    MB_ICONHAND = 0x10, // error (stop) icon
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30, // warning icon
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x40, // information icon
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0xF0,

    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,

    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};

// Button codes returned by a message box.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

/// Returns the button that is the default of a box of the given type (the answer of a box that
/// nobody can see).
int DefaultButton(unsigned type);

/// What the core may ask of the user interface. Every method has a harmless default.
class UserHooks {
public:
    virtual ~UserHooks() = default;

    /// Shows a modal message box; returns one of the ID* button codes. A box of Yes and No
    /// without Cancel answers by its buttons alone: Esc does nothing there (its No may throw work
    /// away); where Cancel is shown, Esc is Cancel.
    virtual int MessageBox(std::string_view text, unsigned type, unsigned helpId);
    /// A message box of type MB_YESNOCANCEL (with its icon and default button) whose Yes and No
    /// buttons carry the labels given ('&' before a mnemonic); IDYES, IDNO or IDCANCEL. The default
    /// is the plain box.
    virtual int MessageBoxWithLabels(std::string_view text, unsigned type, std::string_view sYes,
                                     std::string_view sNo)
    {
        (void)sYes;
        (void)sNo;
        return MessageBox(text, type, 0);
    }
    /// Shows a message box once the current event (a paint, say) has been handled; nothing is
    /// answered. The default shows it at once.
    virtual void PostMessageBox(std::string_view text, unsigned type) { MessageBox(text, type, 0); }

    /// The internal-error question: `text` is the whole box text. Returns true to continue.
    /// The headless default declines, so that a failed check never goes unnoticed.
    virtual bool AskContinueAfterInternalError(std::string_view text);

    /// Wait cursor; calls nest.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    /// True while a main window (with a status bar) exists.
    virtual bool HasMainWindow() const { return false; }
    /// Status-bar text; RestoreStatusText puts back the idle text.
    virtual void SetStatusText(std::string_view /*text*/) {}
    virtual void RestoreStatusText() {}

    /// The status-bar progress bar: a label and a position from 0 to 100.
    virtual void ProgressBegin(std::string_view /*label*/) {}
    virtual void ProgressSetPos(int /*percent*/) {}
    virtual void ProgressEnd() {}

    /// Lets pending window messages run during long work.
    virtual void PumpMessages() {}
    /// While another process works for the program (a plug-in's own dialog may be up), or a long
    /// read the user may stop runs: the program's windows take no input but go on painting through
    /// PumpMessages, and a box shows `text` with Stop, which IsStopRequested then answers. Calls
    /// pair.
    virtual void BeginOutsideWait(std::string_view /*text*/) {}
    virtual void EndOutsideWait() {}
    /// True when the user asked the running operation to stop.
    virtual bool IsStopRequested() const { return false; }
    /// While a plot draws: lets paint and timer events run, holds back every other input, and
    /// answers whether Esc was pressed.
    virtual bool PollDrawingEscape() { return false; }
    /// True while a Shift key is held down.
    virtual bool IsShiftKeyDown() const { return false; }
};

/// The hooks in force (never null).
UserHooks& Hooks();

/// Installs `hooks` (not owned; must outlive its use); nullptr reinstalls the headless default.
/// Returns the hooks that were in force before.
UserHooks* InstallHooks(UserHooks* hooks);

/// Installs hooks for the lifetime of a scope.
class ScopedHooks {
public:
    explicit ScopedHooks(UserHooks& hooks) : m_pOld(InstallHooks(&hooks)) {}
    ~ScopedHooks() { InstallHooks(m_pOld); }
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

private:
    UserHooks* m_pOld;
};

/// Hooks whose boxes nobody sees (the end of a session): each answers its default button, its text
/// on standard error as the headless default writes it and kept in `texts`, to say later why a step
/// could not be done; the internal-error question is declined.
class UnseenHooks : public UserHooks {
public:
    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override
    {
        texts.emplace_back(text);
        return UserHooks::MessageBox(text, type, helpId);
    }
    bool AskContinueAfterInternalError(std::string_view text) override
    {
        texts.emplace_back(text);
        return UserHooks::AskContinueAfterInternalError(text);
    }
    std::vector<std::string> texts;
};

} // namespace plat
