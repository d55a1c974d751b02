/*
 * Runs a tabbed dialog whose pages get their controls only when first activated, and holds the
 * help hook shared by the sheets and their dialogs. Create turns the pages collected by AddPage
 * into notebook tabs and ends by activating the start page. SetActivePage and LoadPage both reach
 * ActivatePage, which calls the derived sheet's hooks. A click on a tab is first undone and then
 * repeated through UserChangesPage, once the queued field check and CanChangePage agree; OK passes
 * the same field check. The order of m_pages is the tab order, so a notebook index also indexes
 * that vector.
 */
#include "ui/setup/Sheet.h"

#include "setup/AnaPCARegDlg.h"

#include "base/Assert.h"
#include "base/HelpHook.h"
#include "ui/controls/Controls.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

/// The first descendant of `pWnd` with that id, not looking into `pSkip`.
wxWindow* FindChild(const wxWindow* pWnd, int nId, const wxWindow* pSkip)
{
    for (wxWindow* c : pWnd->GetChildren()) {
        // Child dialogs are top-level windows with ids of their own, so the search stays out of
        // them.
        if (c == pSkip || c->IsTopLevel())
            continue;
        if (c->GetId() == nId)
            return c;
        if (wxWindow* w = FindChild(c, nId, pSkip))
            return w;
    }
    return nullptr;
}

CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

} // namespace

void SetSheetHelp(std::function<void(int32_t nContext)> help)
{
    Help().Set(std::move(help));
}

bool HasSheetHelp()
{
    return Help().IsSet();
}

bool ShowSheetHelp(int32_t nContext)
{
    return Help().Show(nContext);
}

void BindSheetHelp(wxWindow* pButton, int32_t nContext)
{
    // Does nothing for a null button, which lets OptionDlgButtons pass on the result of FindWindow
    // when the row has no Help button.
    if (pButton)
        pButton->Bind(wxEVT_BUTTON, [nContext](wxCommandEvent&) { ShowSheetHelp(nContext); });
}

wxSizer* OptionDlgButtons(wxDialog& dlg, int32_t nContext)
{
    wxSizer* row = dlg.CreateStdDialogButtonSizer(wxOK | wxCANCEL | (HasSheetHelp() ? wxHELP : 0));
    BindSheetHelp(dlg.FindWindow(wxID_HELP), nContext);
    return row;
}

CPage::CPage(wxWindow* pParent, int nPageId, int nIndex)
    : wxPanel(pParent), m_nPageId(nPageId), m_nIndex(nIndex)
{}

CSheet::CSheet(const wxString& sCaption, wxWindow* pParent, int nSelectPage)
    : m_sCaption(sCaption), m_pParentWnd(pParent), m_nSelectPage(nSelectPage)
{}

CSheet::~CSheet() = default;

void CSheet::AddPage(int nPageId, const std::string& sCaption)
{
    // The tabs are built once in Create, so a page added later would have an entry here but no
    // window.
    if (!VCHECK(!m_bCreated, "CSheet::AddPage-1"))
        return;
    m_pages.push_back({nPageId, sCaption, nullptr});
}

bool CSheet::Create()
{
    if (m_bCreated)
        return false;
    // The flag is set only after the window exists, so a failed attempt leaves the sheet open to
    // another Create.
    if (!wxDialog::Create(m_pParentWnd ? m_pParentWnd : ActiveParent(), wxID_ANY, m_sCaption,
                          wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER))
        return false;
    m_bCreated = true;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pTabs = new wxNotebook(this, kPageFrameId);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i].pPage = new CPage(m_pTabs, m_pages[i].nPageId, static_cast<int>(i));
        m_pTabs->AddPage(m_pages[i].pPage, wxString::FromUTF8(m_pages[i].sCaption), false);
    }
    top->Add(m_pTabs, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    CreateMainControls(top);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    auto* cancel = new CExtButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(cancel, 0);
    if (HasSheetHelp()) {
        auto* help = new wxButton(this, wxID_HELP, "Help");
        buttons->Add(help, 0, wxLEFT, 6);
        // The context is asked for at the click, so a derived sheet may return a different one as
        // its state changes.
        help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowSheetHelp(GetHelpContext()); });
    }
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizer(top);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // Bound after the tabs were added, so adding them does not reach these handlers.
    m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CSheet::OnPageChanging, this);
    m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CSheet::OnPageChanged, this);
    // Comes before the size hints, so that the controls of the start page count towards the
    // sheet's minimum size.
    OnInitDialog();
    top->SetSizeHints(this);
    // The notebook and its pages take their sizes before the first paint: GTK would draw a page
    // or its tab strip at the placeholder size first.
    Layout();
    LayOutBookPagesIn(*this);
    CentreOnParent();
    return true;
}

int CSheet::ShowModal()
{
    if (!m_bCreated && !Create())
        return wxID_CANCEL;
    return wxDialog::ShowModal();
}

bool CSheet::OnInitDialog()
{
    if (m_pages.empty())
        return true;
    // The start index is clamped to the existing tabs: with three pages, 7 gives 2 and -1 gives 0.
    // The empty case has to leave first, because size() - 1 would wrap around.
    const size_t i = std::min(m_pages.size() - 1, static_cast<size_t>(std::max(0, m_nSelectPage)));
    SetActivePage(m_pages[i].nPageId);
    return true;
}

void CSheet::OnOK()
{
    // Enter presses OK while the focus is still in a field, so that field's check is queued by
    // hand before the queue runs. A result of 0 or less keeps the sheet open.
    RequestFocusedField();
    if (OnPerformAction() <= 0)
        return;
    EndModal(wxID_OK);
}

void CSheet::OnCancel()
{
    EndModal(wxID_CANCEL);
}

// ---- field checks ------------------------------------------------------------------------------

void CSheet::OnRequestAction(wxWindow* pRequester, int nActionId)
{
    m_actions.Request(pRequester, nActionId);
}

int CSheet::OnPerformAction()
{
    return m_actions.Perform(this, [this](int nId, bool& bHandled) { return PerformAction(nId, bHandled); });
}

int CSheet::PerformAction(int /*nActionId*/, bool& bHandled)
{
    // The base sheet has no checks of its own: 1 counts as passed, and bHandled false leaves the
    // check to the control.
    bHandled = false;
    return 1;
}

void CSheet::RequestFocusedField()
{
    wxWindow* f = wxWindow::FindFocus();
    // The cast gives null both for no focus and for other kinds of window, so `f` is used below
    // only when it is a real field. Fields of other dialogs are ruled out by their top-level
    // parent.
    auto* edit = dynamic_cast<CExtEdit*>(f);
    if (edit && wxGetTopLevelParent(f) == this && edit->IsShown())
        OnRequestAction(edit, edit->GetId());
}

// ---- pages ---------------------------------------------------------------------------------------

void CSheet::ActivatePage(CPage* pPage)
{
    const bool bFirst = !pPage->m_bActivated;
    // Set before the hooks run, because GetControl finds nothing on a page that is not marked
    // activated, and OnInitPage may look up the controls it has just made.
    pPage->m_bActivated = true;
    SetCurrentPageId(pPage->m_nPageId);
    if (bFirst) {
        OnInitPage(pPage->m_nPageId);
        LayOutAtMinSize(*pPage);
        // A page filled now may need more room than the empty one had.
        if (GetSizer()) {
            // The notebook caches its best size, so without this the sizer would still answer with
            // the size of the empty page.
            m_pTabs->InvalidateBestSize();
            const wxSize best = GetSizer()->GetMinSize();
            const wxSize cur = GetClientSize();
            // The sheet only grows: a needed 500 x 400 in a client area of 600 x 300 gives 600 x
            // 400.
            if (best.x > cur.x || best.y > cur.y)
                SetClientSize(wxSize(std::max(best.x, cur.x), std::max(best.y, cur.y)));
            GetSizer()->SetSizeHints(this);
            Layout();
        }
    }
    OnActivatePage(pPage->m_nPageId, bFirst);
}

void CSheet::LoadPage(int nPageId)
{
    CPage* p = GetPageById(nPageId);
    if (!VCHECK_EXPR(p != nullptr, "pPagePtr != NULL", "CSheet::LoadPage()"))
        return;
    // A page loaded for the first time gets OnActivatePage twice, first with bFirst true from
    // ActivatePage and then with false below.
    if (!p->m_bActivated)
        ActivatePage(p);
    SetCurrentPageId(nPageId);
    OnActivatePage(nPageId, false);
}

bool CSheet::SetActivePage(int nPageId)
{
    CPage* p = GetPageById(nPageId);
    if (!VCHECK_EXPR(p != nullptr, "pPage != NULL", "CSheet::SetActivePage()") || !m_pTabs)
        return false;
    // ChangeSelection sends no page events, unlike SetSelection, so the page is activated directly
    // afterwards and no check is run.
    if (m_pTabs->GetSelection() != p->m_nIndex)
        m_pTabs->ChangeSelection(static_cast<size_t>(p->m_nIndex));
    ActivatePage(p);
    return true;
}

void CSheet::OnPageChanging(wxBookCtrlEvent& e)
{
    // The notebook is let change (a veto does not hold on every platform); the change is taken
    // back when it arrives and made again once the checks passed.
    if (!m_bChangeApproved)
        RequestFocusedField();
    e.Skip();
}

void CSheet::OnPageChanged(wxBookCtrlEvent& e)
{
    const int n = e.GetSelection();
    if (n < 0 || n >= static_cast<int>(m_pages.size()))
        return;
    if (m_bChangeApproved) {
        ActivatePage(m_pages[static_cast<size_t>(n)].pPage);
        return;
    }
    const int nOld = e.GetOldSelection();
    // Deferred until the notebook is done with its own event. For a click from tab 0 to tab 2, the
    // notebook goes back to 0 and UserChangesPage gets the page id of m_pages[2]; if a check
    // fails, tab 0 simply stays. An old index of -1 has nothing to go back to.
    CallAfter([this, n, nOld] {
        if (nOld >= 0 && nOld < static_cast<int>(m_pages.size()))
            m_pTabs->ChangeSelection(static_cast<size_t>(nOld));
        UserChangesPage(m_pages[static_cast<size_t>(n)].nPageId);
    });
}

bool CSheet::UserChangesPage(int nPageId)
{
    // The check runs once the focus has settled.
    if (OnPerformAction() <= 0 || !CanChangePage())
        return false;
    return SetActivePage(nPageId);
}

int CSheet::GetActivePageId() const
{
    CPage* p = GetCurPage();
    if (!VCHECK_EXPR(p != nullptr, "pPage", "CSheet::GetActivePageId()"))
        return -1;
    return p->m_nPageId;
}

CPage* CSheet::GetCurPage() const
{
    if (!m_pTabs)
        return nullptr;
    const int n = m_pTabs->GetSelection();
    return n >= 0 && n < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(n)].pPage : nullptr;
}

CPage* CSheet::GetPageById(int nPageId) const
{
    for (const SPageDef& d : m_pages)
        if (d.nPageId == nPageId)
            return d.pPage;
    return nullptr;
}

bool CSheet::IsPageLoaded(int nPageId) const
{
    const CPage* p = GetPageById(nPageId);
    return p && p->m_bActivated;
}

bool CSheet::IsCurrentPage(int nPageId) const
{
    // Compares with the id last activated or loaded, which after LoadPage need not be the tab on
    // view.
    return IsPageLoaded(nPageId) && nPageId == m_nCurPageId;
}

wxWindow* CSheet::GetControl(int nId, int nPageId) const
{
    if (!m_bCreated)
        return nullptr;
    if (nPageId == 0) {
        // The notebook is skipped because ids repeat between pages; searching through it could
        // return the control of a page that is not shown.
        if (wxWindow* w = FindChild(this, nId, m_pTabs))
            return w;
        CPage* cur = GetCurPage();
        return cur && cur->m_bActivated ? FindChild(cur, nId, nullptr) : nullptr;
    }
    CPage* p = GetPageById(nPageId);
    return p && p->m_bActivated ? FindChild(p, nId, nullptr) : nullptr;
}

wxWindow* CSheet::GotoDlgItem(int nId)
{
    wxWindow* c = GetControl(nId, 0);
    if (!VCHECK_EXPR(c != nullptr, "pControl", "CSheet::GotoDlgItem()"))
        return nullptr;
    wxWindow* prev = wxWindow::FindFocus();
    c->SetFocus();
    return prev;
}

wxWindow* CSheet::GotoPageControl(int nId, int nPageId)
{
    if (nId == 0)
        return nullptr;
    // Both tests are needed: LoadPage changes the current id without turning the notebook, so the
    // id can match while another tab is on view.
    if (!IsCurrentPage(nPageId) || GetActivePageId() != nPageId)
        SetActivePage(nPageId);
    wxWindow* c = GetControl(nId, nPageId);
    if (c)
        c->SetFocus();
    return c;
}

// ---- the leverage-correction notice ------------------------------------------------------------

bool& CLeverageCorrectionDlg::DontShowFlag()
{
    // The returned reference is the shared flag itself, so writing through it turns the notice off
    // for later callers too.
    return LeverageNoticeOff();
}

CLeverageCorrectionDlg::CLeverageCorrectionDlg(wxWindow* pParent)
    : wxDialog(pParent ? pParent : ActiveParent(), 16049, "Information")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
        wxRIGHT, 12);
    auto* text =
        new wxStaticText(this, wxID_ANY,
                         "The model will be validated by leverage correction.\n\n"
                         "Leverage correction gives an optimistic estimate of the prediction error.\n"
                         "Use cross validation or a test set to validate a model that will be used\n"
                         "for prediction.");
    row->Add(text, 1);
    top->Add(row, 1, wxEXPAND | wxALL, 12);
    m_pCheck = new wxCheckBox(this, 1308, "In the future, do not show this message");
    m_pCheck->SetValue(m_bDontShow);
    // Toggles instead of reading the box, which works because the box was given the value of
    // m_bDontShow just before. The flag is written at the click, however the dialog is closed.
    m_pCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_bDontShow = !m_bDontShow;
        DontShowFlag() = m_bDontShow;
    });
    top->Add(m_pCheck, 0, wxLEFT | wxRIGHT, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(top);
    CentreOnParent();
}

void CLeverageCorrectionDlg::ShowIfWanted(wxWindow* pParent)
{
    if (DontShowFlag())
        return;
    CLeverageCorrectionDlg dlg(pParent);
    dlg.ShowModal();
}
