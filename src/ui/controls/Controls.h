#pragma once
// Small wxWidgets controls and helpers shared by the windows of the program.

#include "appcore/CtrlBarInfo.h"

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include <cstdint>
#include <string>
#include <vector>

/// A window that shows one of several pages under a row of tabs at its bottom. The pages belong
/// to the caller.
class CGenTabWnd : public wxPanel {
public:
    CGenTabWnd(wxWindow* pParent, wxWindowID id = wxID_ANY);

    /// Appends a tab carrying `pPage` (a child of this window), hidden until activated.
    void AddPage(wxWindow* pPage, const wxString& sText);
    /// Removes the page's tab (the page is hidden, not destroyed) and activates `nActivate`
    /// unless it is -1.
    bool RemovePage(wxWindow* pPage, int nActivate);
    bool SetActivePage(int nIndex);
    int MapWndToIndex(wxWindow* pPage) const;
    wxWindow* MapIndexToWnd(int nIndex) const;
    int GetPageCount() const;
    int GetActivePage() const;

private:
    wxNotebook* m_pTabs;
};

/// A tool bar of the main frame bound to its show-state record; a bar the user hides clears the
/// record's enabled state, the program's own hiding does not.
class CCtrlToolBar : public ICtrlBar {
public:
    CCtrlToolBar(wxWindow* pBar, CCtrlBarInfo& info);
    ~CCtrlToolBar() override { m_info.ReleaseControlBar(); }
    CCtrlToolBar(const CCtrlToolBar&) = delete;
    CCtrlToolBar& operator=(const CCtrlToolBar&) = delete;
    void ShowBar(bool bShow, bool bDelay) override;
    bool IsBarVisible() const override;
    /// The user closed the bar.
    void OnUserHide();
    wxWindow* GetWindow() const { return m_pBar; }

private:
    wxWindow* m_pBar;
    CCtrlBarInfo& m_info;
};

/// The popup menu whose item label equals `sText` (mnemonics included) or begins with it, and its
/// position in `*pIndex`; null and -1 when there is none.
wxMenu* GetPopupMenu(wxMenuBar* pBar, const wxString& sText, int* pIndex);
wxMenu* GetPopupMenu(wxMenu* pMenu, const wxString& sText, int* pIndex);

/// Gives every page of `book` the largest best size of its pages and lays it out. Until the book
/// is first shown its pages keep a placeholder size, and GTK would first place their controls
/// (a static box's inner area among them) at that size, below their minimum.
void LayOutBookPages(wxBookCtrlBase& book);
/// The same for every book among the descendants of `w`.
void LayOutBookPagesIn(wxWindow& w);
/// Lays out `w`, first grown to its sizer's minimum when it is smaller: laid out below it, its
/// controls would be squeezed under their own minimum, and GTK would place them so until the
/// window that is to grow has its new size.
void LayOutAtMinSize(wxWindow& w);

/// The text of a document's tab: its title, led by "*" while the document has unsaved changes.
wxString TabTitle(const std::string& sTitle, bool bModified);

/// A window placement kept on the primary screen.
class CWinPos {
public:
    /// Keeps the centre of `rect` on the screen of size `screen`; false for an empty rectangle.
    static bool CheckPlacement(wxRect& rect, const wxSize& screen);
    /// Moves `rect` so that it lies wholly on the screen (single pass per direction).
    static void ShowWhole(wxRect& rect, const wxSize& screen);
    /// Makes `rect` no larger than `area` (a display's client area, wherever it lies) and moves it
    /// so that it lies wholly in it.
    static void KeepOnArea(wxRect& rect, const wxRect& area);
    /// The area of `rect` that `parts` cover, each part counted on its own.
    static int64_t Covered(const wxRect& rect, const std::vector<wxRect>& parts);
    /// Where a window of size `wanted` goes beside `owner`, wholly in `area`: to the right of it,
    /// the left, below or above, each at its size and also narrowed (or lowered) to the room on
    /// that side, though not below `least`. Of these, the place that covers the least of
    /// `keepClear` (the owner's buttons), then the least of `owner`, then the largest; the first
    /// in that order on a tie.
    static wxRect PlaceBeside(const wxSize& wanted, const wxRect& owner, const std::vector<wxRect>& keepClear,
                              const wxRect& area, const wxSize& least);
};
