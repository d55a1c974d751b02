#pragma once
// The frame of every analysis set-up sheet: a dialog with a notebook of pages above the part that
// stays visible whichever page is shown (the derived sheet's own controls) and the OK, Cancel and
// Help buttons (Help and F1 open the help book at the sheet's context, when the program has one). Pages carry
// no logic: the derived sheet fills a page when it is first shown and is told each time a page is shown. A
// page change first runs the pending field check (asynchronously, once the focus has settled) and then asks
// the derived sheet whether the page may be left.

#include "ui/controls/ExtControls.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxBoxSizer;
class CSheet;

/// One tab of a sheet. Its controls are the derived sheet's business; ids repeat from page to page.
class CPage : public wxPanel {
public:
    CPage(wxWindow* pParent, int nPageId, int nIndex);
    int m_nPageId;
    int m_nIndex;
    /// False until the page was first shown; before that it has no controls.
    bool m_bActivated = false;
};

class CSheet : public wxDialog, public IActionTarget {
public:
    /// The notebook's id: where the main template's page frame is.
    static constexpr int kPageFrameId = 1028;

    /// The window is made by Create (or by the first ShowModal); `pParent` null: the active
    /// window.
    CSheet(const wxString& sCaption, wxWindow* pParent = nullptr, int nSelectPage = 0);
    ~CSheet() override;

    /// Before Create: a tab, in tab order; `sCaption` is the tab text.
    virtual void AddPage(int nPageId, const std::string& sCaption);

    /// Makes the window: the notebook with empty pages, the derived sheet's main controls
    /// (CreateMainControls), the buttons; then OnInitDialog. False when it exists already.
    bool Create();
    int ShowModal() override;

    // ---- hooks of the derived sheet -----------------------------------------------------------
    /// The controls that stay visible, added to `pSizer` below the notebook.
    virtual void CreateMainControls(wxBoxSizer* /*pSizer*/) {}
    /// After the layout: the derived sheet loads pages and chooses the first one (the base shows
    /// the start page).
    virtual bool OnInitDialog();
    /// Once per page, when its controls must be made.
    virtual void OnInitPage(int /*nPageId*/) {}
    /// Each time a page is shown (`bFirst` at the first time).
    virtual void OnActivatePage(int /*nPageId*/, bool /*bFirst*/) {}
    /// Whether the user may leave the current page (after the pending check passed).
    virtual bool CanChangePage() { return true; }
    /// The user chose the page's tab (the notebook still shows the old one): the base runs the
    /// pending check, asks CanChangePage and shows the page.
    virtual bool UserChangesPage(int nPageId);
    /// OK: the base runs the pending check and ends with wxID_OK when it passed.
    virtual void OnOK();
    virtual void OnCancel();
    /// The help context of the sheet (0: the book's start page).
    virtual int32_t GetHelpContext() const { return 0; }

    // ---- field checks -------------------------------------------------------------------------
    void OnRequestAction(wxWindow* pRequester, int nActionId) override;
    int OnPerformAction() override;
    /// The sheet's own check of an action id (bHandled true), else the control checks itself.
    virtual int PerformAction(int nActionId, bool& bHandled);
    /// When an extended field of this sheet has the focus, records its request now (the OK
    /// button or a tab may be reached without the focus leaving the field first).
    void RequestFocusedField();

    // ---- pages and controls -------------------------------------------------------------------
    /// Makes sure the page has its controls without showing it; it becomes the current page id.
    void LoadPage(int nPageId);
    /// Shows the page (no CanChangePage question).
    bool SetActivePage(int nPageId);
    int GetActivePageId() const;
    CPage* GetCurPage() const;
    CPage* GetPageById(int nPageId) const;
    bool IsPageLoaded(int nPageId) const;
    bool IsCurrentPage(int nPageId) const;
    void SetCurrentPageId(int nPageId) { m_nCurPageId = nPageId; }
    int GetCurPageId() const { return m_nCurPageId; }
    /// nPageId 0: the sheet's own control, else the active page's; otherwise only that page's
    /// (null for a page never shown).
    wxWindow* GetControl(int nId, int nPageId = 0) const;
    /// Gives the sheet's own control the focus; returns the window that had it.
    wxWindow* GotoDlgItem(int nId);
    /// Shows the page when needed and gives its control the focus.
    wxWindow* GotoPageControl(int nId, int nPageId);
    wxNotebook* GetNotebook() const { return m_pTabs; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

protected:
    CActionQueue m_actions;

private:
    struct SPageDef {
        int nPageId;
        std::string sCaption;
        CPage* pPage = nullptr;
    };
    void ActivatePage(CPage* pPage);
    void OnPageChanging(wxBookCtrlEvent& e);
    void OnPageChanged(wxBookCtrlEvent& e);

    wxString m_sCaption;
    wxWindow* m_pParentWnd;
    int m_nSelectPage;
    int m_nCurPageId = -1;
    std::vector<SPageDef> m_pages;
    wxNotebook* m_pTabs = nullptr;
    bool m_bCreated = false;
    /// A page change made by the sheet itself.
    bool m_bChangeApproved = false;
};

/// The help of the sheets and of their dialogs: the book at a context. Without it the sheets have
/// no Help button.
void SetSheetHelp(std::function<void(int32_t nContext)> help);
bool HasSheetHelp();
/// Shows the book at the context; false without help.
bool ShowSheetHelp(int32_t nContext);
/// Gives a dialog of the sheets its Help: the button `pButton` (may be null; F1 presses it, as in
/// every dialog) shows the book at the context.
void BindSheetHelp(wxWindow* pButton, int32_t nContext);
/// The button row of the sheets' option dialogs: OK, Cancel and, where the sheets' help is
/// installed, Help at the context.
wxSizer* OptionDlgButtons(wxDialog& dlg, int32_t nContext);

/// The notice about leverage correction. Shown only while the do-not-show flag of the run is
/// clear; ticking the box sets the flag at once.
class CLeverageCorrectionDlg : public wxDialog {
public:
    explicit CLeverageCorrectionDlg(wxWindow* pParent = nullptr);
    bool m_bDontShow = false;
    /// The run's flag (process state of the program).
    static bool& DontShowFlag();
    /// Shows the notice unless the flag is set.
    static void ShowIfWanted(wxWindow* pParent = nullptr);
    wxCheckBox* GetCheckBox() const { return m_pCheck; }

private:
    wxCheckBox* m_pCheck = nullptr;
};
