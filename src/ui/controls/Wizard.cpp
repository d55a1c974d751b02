/*
 * Runs a modal sheet of several pages on top of wxWizard, with page captions in its title, a
 * remembered placement and end codes of its own. Pages are added first, in order; Run then
 * initialises them and starts the toolkit's modal loop. A page change reported by the toolkit goes
 * through OnPageChanged to the page's OnSetActive, which updates the title, the page indices and
 * the buttons the pages share. Finishing, cancelling and DialogEnd store the sheet's rectangle in
 * m_placement.
 */
#include "ui/controls/Wizard.h"

#include "base/Assert.h"
#include "ui/controls/Controls.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>

// "Import" and "Columns" give "Import - Columns"; an empty page caption leaves no trailing dash.
std::string WizardPageCaption(const std::string& sWizardCaption, const std::string& sPageCaption)
{
    return sPageCaption.empty() ? sWizardCaption : sWizardCaption + " - " + sPageCaption;
}

// ---- CCommonPage --------------------------------------------------------------------------------

CCommonPage::CCommonPage(CCommonWizard* pWizard, const std::string& sCaption)
    : wxWizardPageSimple(pWizard), m_sCaptionText(sCaption)
{
    if (pWizard)
        m_sFullCaption = WizardPageCaption(pWizard->GetCaption(), m_sCaptionText);
}

CCommonWizard* CCommonPage::GetWizard() const
{
    // The constructor makes the wizard the page's parent, so the cast finds it. Callers still test
    // for null.
    auto* w = dynamic_cast<CCommonWizard*>(GetParent());
    VCHECK(w != nullptr, "CCommonPage::GetWizard-1");
    return w;
}

bool CCommonPage::OnSetActive()
{
    CCommonWizard* w = GetWizard();
    if (!w)
        return false;
    m_sFullCaption = WizardPageCaption(w->GetCaption(), m_sCaptionText);
    w->SetActiveTabText(m_sFullCaption);
    // The old active index must be saved before it is overwritten. Run presets it to the first
    // page, so a sheet opened at page 2 has 2 as both indices at first; moving on to page 3 leaves
    // 2 and 3.
    w->m_nPrevPageIndex = w->m_nActivePageIndex;
    w->m_nActivePageIndex = w->GetPageIndex(this);
    ResetButtons();
    return true;
}

void CCommonPage::ResetButtons()
{
    // The buttons belong to the sheet, so what one page did to them lasts until this reset. Back
    // is enabled on the first page too, where the toolkit disables it; the constructor's Back
    // handler depends on that.
    EnableWizardButton(wxID_BACKWARD, true);
    EnableWizardButton(wxID_FORWARD, true);
    if (CCommonWizard* w = GetWizard()) {
        wxWindow* back = w->FindWindow(wxID_BACKWARD);
        wxWindow* next = w->FindWindow(wxID_FORWARD);
        if (VCHECK(back && next, "CCommonPage::ResetButtons-1")) {
            back->Show();
            next->Show();
        }
    }
    // The last page's Next finishes.
    SetButtonText(wxID_FORWARD, GetNext() ? "&Next >" : "&Finish");
}

void CCommonPage::EnableWizardButton(wxWindowID id, bool bEnable)
{
    CCommonWizard* w = GetWizard();
    wxWindow* b = w ? w->FindWindow(id) : nullptr;
    if (VCHECK(b != nullptr, "CCommonPage::EnableWizardButton-1"))
        b->Enable(bEnable);
}

void CCommonPage::SetButtonText(wxWindowID id, const wxString& sText)
{
    CCommonWizard* w = GetWizard();
    wxWindow* b = w ? w->FindWindow(id) : nullptr;
    if (VCHECK(b != nullptr, "CCommonPage::SetButtonText-1"))
        b->SetLabel(sText);
}

void CCommonPage::SetCaptionText(const std::string& sText)
{
    m_sCaptionText = sText;
    CCommonWizard* w = dynamic_cast<CCommonWizard*>(GetParent());
    if (!w)
        return;
    m_sFullCaption = WizardPageCaption(w->GetCaption(), m_sCaptionText);
    // A page that is not showing only keeps the new caption; the title belongs to the current
    // page.
    if (w->GetCurrentPage() == this)
        w->SetActiveTabText(m_sFullCaption);
}

void CCommonPage::OnRequestAction(wxWindow* pRequester, int nActionId)
{
    m_actions.Request(pRequester, nActionId);
}

int CCommonPage::OnPerformAction()
{
    return m_actions.Perform(this, [this](int nId, bool& bHandled) { return PerformAction(nId, bHandled); });
}

int CCommonPage::PerformAction(int /*nActionId*/, bool& bHandled)
{
    bHandled = false;
    return 1;
}

// ---- CCommonWizard ------------------------------------------------------------------------------

CCommonWizard::CCommonWizard(wxWindow* pParent, const std::string& sCaption, int nFirstPage,
                             const wxRect& placement, bool bHelpButton)
    : m_sCaption(sCaption), m_nFirstPage(nFirstPage)
{
    // The sheet's buttons are made by Create, which reads the extra style.
    if (bHelpButton)
        SetExtraStyle(GetExtraStyle() | wxWIZARD_EX_HELPBUTTON);
    Create(pParent, wxID_ANY, wxString::FromUTF8(sCaption), wxNullBitmap, wxDefaultPosition,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (!placement.IsEmpty()) {
        wxRect r = placement;
        // GetFromPoint gives -1 for a corner on no display, which the max turns into display 0.
        const wxRect area =
            wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromPoint(r.GetTopLeft()))))
                .GetClientArea();
        if (CWinPos::CheckPlacement(r, area.GetSize())) {
            m_placement = r;
            m_bHasPlacement = true;
        }
    }
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CCommonWizard::OnPageChanged, this);
    Bind(wxEVT_WIZARD_FINISHED, [this](wxWizardEvent& e) {
        m_placement = GetScreenRect();
        e.Skip();
    });
    Bind(wxEVT_WIZARD_CANCEL, [this](wxWizardEvent& e) {
        m_placement = GetScreenRect();
        e.Skip();
    });
    // Back on the first page of a sheet that a page's model lets go back (to the sheet before it):
    // the page answers the change itself, as it does for every other move.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& e) {
            // With a previous page, Skip leaves the move to wxWizard. On the first page the data
            // is validated and transferred, then the page gets a backward changing event; nothing
            // here moves the sheet, so its handler has to.
            wxWizardPage* p = GetCurrentPage();
            if (!p || p->GetPrev()) {
                e.Skip();
                return;
            }
            if (!p->Validate() || !p->TransferDataFromWindow())
                return;
            wxWizardEvent changing(wxEVT_WIZARD_PAGE_CHANGING, GetId(), false, p);
            changing.SetEventObject(this);
            p->GetEventHandler()->ProcessEvent(changing);
        },
        wxID_BACKWARD);
}

void CCommonWizard::AddPage(CCommonPage* pPage)
{
    // Linking comes before push_back, while back() is still the page before this one. The last
    // page keeps a null GetNext, which gives it the Finish label.
    if (!m_pages.empty())
        wxWizardPageSimple::Chain(m_pages.back(), pPage);
    m_pages.push_back(pPage);
    GetPageAreaSizer()->Add(pPage);
}

int CCommonWizard::GetPageIndex(const wxWizardPage* pPage) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage)
            return static_cast<int>(i);
    return -1;
}

void CCommonWizard::OnPageChanged(wxWizardEvent& e)
{
    if (auto* p = dynamic_cast<CCommonPage*>(e.GetPage()))
        p->OnSetActive();
    // A page that grew the sheet does not push it over the display's edge.
    if (IsShown())
        KeepOnDisplay();
    e.Skip();
}

int CCommonWizard::Run()
{
    if (!VCHECK(!m_pages.empty(), "CCommonWizard::Run-1"))
        return wxID_CANCEL;
    // Pages are initialised last to first, so a page's OnInitPage runs after those of all later
    // pages.
    for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it)
        (*it)->OnInitPage();
    // With three pages, 7 becomes 2 and -1 becomes 0. The check for no pages must come first, as
    // clamp needs an upper bound not below 0.
    const int first = std::clamp(m_nFirstPage, 0, GetPageCount() - 1);
    m_nActivePageIndex = first;
    // The sheet is placed before it shows; one that the window manager put elsewhere (in the
    // display's corner, over a maximised main window) is placed again. Then it keeps its size
    // whole on the display.
    CallAfter([this] {
        if (m_laidOut.IsEmpty() || GetRect() != m_laidOut)
            PlaceSheet();
        KeepOnDisplay();
    });
    // Zero means that DialogEnd gave no code, so the toolkit's result decides. The reset keeps a
    // code from an earlier run out of this one.
    m_nEndCode = 0;
    const bool bFinished = RunWizard(m_pages[static_cast<size_t>(first)]);
    if (m_nEndCode != 0)
        return m_nEndCode;
    return bFinished ? wxID_OK : wxID_CANCEL;
}

void CCommonWizard::DoWizardLayout()
{
    wxWizard::DoWizardLayout();
    PlaceSheet();
    // Recorded after placing, so that Run's deferred call can tell whether the sheet was moved
    // since.
    m_laidOut = GetRect();
}

void CCommonWizard::PlaceSheet()
{
    // The remembered place may come from a sheet of other pages: the sheet takes its size too.
    if (m_bHasPlacement)
        SetSize(m_placement);
    else if (GetParent())
        CentreOnParent();
}

void CCommonWizard::KeepOnDisplay()
{
    const int nDisplay = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(static_cast<unsigned>(std::max(0, nDisplay))).GetClientArea();
    wxRect r = GetRect();
    CWinPos::KeepOnArea(r, area);
    if (r != GetRect())
        SetSize(r);
}

void CCommonWizard::DialogEnd(int nCode)
{
    // Both values are stored here because EndModal raises no finished or cancel event, and Run
    // reads the code once the loop has ended.
    m_placement = GetScreenRect();
    m_nEndCode = nCode;
    EndModal(nCode);
}

void CCommonWizard::SetActiveTabText(const std::string& sText)
{
    SetTitle(wxString::FromUTF8(sText));
}
