#pragma once
// The GUI tests' user: menus walked as a person does (an item found by its visible labels in the
// menu bar or a popup menu, opened with simulated keys: Alt and the menu's mnemonic, then each
// item's mnemonic, or the arrow keys where a mnemonic is missing or shared), controls found by
// their labels and clicked or typed into with the simulated mouse and keyboard, and modal dialogs
// and popup menus answered from within their loops.

#include "support/ui/ModalWatch.h"

#include <functional>
#include <string>
#include <vector>

class wxDialog;
class wxNotebook;
class wxFrame;
class wxMenu;
class wxMenuItem;
class wxWindow;

namespace test {

/// A label as the user reads it: mnemonic marks and the accelerator text removed.
std::string VisibleLabel(const std::string& sLabel);

/// The item of the menu bar at `path` (top menu label, then item labels, compared as visible
/// labels), or null; `sWhy` tells which label was missing.
wxMenuItem* FindMenuPath(wxFrame& frame, const std::vector<std::string>& path, std::string* sWhy = nullptr);

/// Opens the menu bar's top menu by Alt and its mnemonic and walks to the item by keys; true when
/// the item's command arrived at the frame. The path must exist and be enabled (the menus' update
/// handlers run first); a failure names the label that is missing or disabled. A command that opens
/// a modal dialog returns only when the dialog ends: answer it with WhenModal beforehand. A path
/// that ends at a sub-menu opens it and leaves the menus open (true when it opened): Escape closes
/// them one by one.
bool ChooseMenu(wxFrame& frame, const std::vector<std::string>& path);

/// Walks an open popup menu (shown by a right-click) to the item at `path`; true when its command
/// was sent, or, for a path that ends at a sub-menu, when that opened (it stays open).
bool ChoosePopupItem(wxMenu& popup, const std::vector<std::string>& path);

/// Answers the next modal dialog titled `sTitle` (empty: any) from within its modal loop, or a
/// shown dialog of that title that runs a loop of its own (a progress dialog): `step` runs once the
/// dialog shows. Made before the action that opens the dialog, which is expected until then; `Done`
/// tells whether it ran; a dialog that never showed is a test failure when the object goes.
class ModalAnswer {
public:
    /// `ready`, when given, must hold of the shown dialog too before `step` runs (a progress dialog
    /// that has finished its work).
    ModalAnswer(std::string sTitle, std::function<void(wxDialog&)> step,
                std::function<bool(wxDialog&)> ready = {});
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    bool Done() const;

private:
    class Poll;
    Poll* m_pPoll;
};

/// Chooses the menu bar's item at `path` with ChooseMenu, the dialog titled `sTitle` it opens
/// answered by `step`, and waits until the answer ran; false when the item's command did not arrive.
bool ChooseMenuAnswered(wxFrame& frame, const std::vector<std::string>& path, const std::string& sTitle,
                        const std::function<void(wxDialog&)>& step);

/// Answers the next popup menu (a context menu): `step` runs with the menu once it is open, from
/// within its loop; it may choose an item with ChoosePopupItem or close it with Escape (what is left
/// open when `step` returns is closed). A popup that never opened is a test failure when the object
/// goes.
class PopupAnswer {
public:
    explicit PopupAnswer(std::function<void(wxMenu&)> step, int nMaxMs = 30000);
    ~PopupAnswer();
    PopupAnswer(const PopupAnswer&) = delete;
    PopupAnswer& operator=(const PopupAnswer&) = delete;
    bool Done() const;

private:
    class Poll;
    Poll* m_pPoll;
};

/// Ends a modal dialog as its OK button (bOk) or its Cancel or close button does; a message box of
/// the toolkit, which has no controls of ours to click, too.
void EndDialog(wxDialog& d, bool bOk);

/// For the length of a test: a modal dialog left unanswered (shown while the test pumps no events)
/// for `nMaxMs`, at least the wait limit, is a failure that names it (with a PNG of the screen,
/// unanswered-<n>); it is then cancelled so the test goes on. Without one the limit is 90 s.
class DialogWatchdog {
public:
    explicit DialogWatchdog(int nMaxMs = 20000);
    ~DialogWatchdog();
    DialogWatchdog(const DialogWatchdog&) = delete;
    DialogWatchdog& operator=(const DialogWatchdog&) = delete;

private:
    long long m_kept;
};

/// The visible labels of a menu's items (separators left out), in order.
std::vector<std::string> MenuLabels(wxMenu& menu);

/// The labels of the menu bar's top menus, as the user reads them.
std::vector<std::string> TopMenuLabels(wxFrame& frame);

/// The shown child control of `parent` (at any depth) whose visible label is `sLabel` (buttons,
/// check boxes, radio buttons, static texts), or null.
wxWindow* FindByLabel(wxWindow& parent, const std::string& sLabel);

/// The first notebook below `w` (a set-up sheet's pages), or null.
wxNotebook* FindNotebook(wxWindow& w);
/// The button below `w` labelled `sLabel` that shows on the screen and is enabled, or null.
wxWindow* EnabledButton(wxWindow& w, const std::string& sLabel);

/// Whether a run's progress dialog has finished: its "View" button is enabled.
bool RunFinished(wxDialog& progress);
/// The shown text field that follows the static text `sLabel` in its sizer (the field a label
/// names), or null.
wxWindow* FieldAfterLabel(wxWindow& parent, const std::string& sLabel);
/// Moves the simulated mouse to the middle of `w` and clicks (left button, or `nButton`); true when
/// `w` is shown and enabled.
bool Click(wxWindow& w, int nButton = 1);
/// Moves the simulated mouse to the client point (x, y) of `w`, lets the pointer settle and clicks
/// the left button; the events of the click are pumped.
void ClickAt(wxWindow& w, int x, int y);
/// Sends `w` the key-down event of `nKeyCode` (WXK_RETURN, ...) and pumps the events.
void PressKey(wxWindow& w, int nKeyCode);
/// Right-clicks the middle of `w` and hands out the visible labels of the popup menu it opens;
/// `onOpen`, when given, runs while the menu is open (a screenshot).
std::vector<std::string> PopupMenuLabels(wxWindow& w, const std::function<void()>& onOpen = {});
/// Right-clicks the middle of `w` with the simulated mouse, as a person does; the menu that opens
/// is read by `read`, pictured as `sShot` and closed with Esc. True when a menu opened.
bool RightClickMenu(wxWindow& w, const std::string& sShot, const std::function<void(wxMenu&)>& read);
/// Clicks the control labelled `sLabel` in `parent` (a failure names what is missing).
bool ClickLabel(wxWindow& parent, const std::string& sLabel);
/// Clicks `w` (Click) and waits until `done` holds, the state the click brings; false, with a
/// failure naming `sWhat`, when it does not come within the wait limit.
bool ClickUntil(wxWindow& w, const std::string& sWhat, const std::function<bool()>& done);
/// Ticks (bOn) or clears the check box labelled `sLabel` in `parent` with a click where it is not
/// so, and waits until it shows so; false, with a failure, when it is missing or does not.
bool SetCheckBox(wxWindow& parent, const std::string& sLabel, bool bOn);
/// Clicks into the field, selects its text and types `sText` as keys; returns once the field has
/// taken them (a failure when they do not arrive).
bool TypeInto(wxWindow& field, const std::string& sText);
/// Opens a drop-down list (a combo box or choice) with the mouse and moves to the entry whose text,
/// before any "|" column, is `sItem`, with the arrow keys; Return takes it. True once the control
/// shows that entry.
bool ChooseListEntry(wxWindow& list, const std::string& sItem);
/// Clicks the tab labelled `sLabel` of a tabbed window (a notebook, or the main window's tabs:
/// `book` is the client window of a multiple-document frame); a leading "*" of a tab's text is
/// ignored. True when the tab was found and clicked (and, in a notebook of ours, its page shows).
bool ClickTab(wxWindow& book, const std::string& sLabel);
/// The middle of a toolkit widget (a handle the toolkit gives) on the screen; false where it has
/// no place there.
bool WidgetMiddleOnScreen(void* widget, int& x, int& y);
/// In a shown file dialog: opens its list of file types with the mouse and takes the type whose
/// description is `sType` (or begins with it, before its patterns in brackets) with the arrow
/// keys. True once the dialog has that type.
bool ChooseFileType(wxDialog& fileDialog, const std::string& sType);
/// In a shown file dialog: types the path into its location field and presses Return.
void TypeFilePath(const std::string& sPath);

} // namespace test
