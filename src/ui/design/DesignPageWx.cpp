/*
 * Runs a wizard page as a thin view over its model. When the page becomes active the model goes
 * first, then its title, button state and texts are copied to the window. When the user leaves,
 * OnChanging commits the fields, asks the model and turns the answer into a plain move, a stay, a
 * jump to another page or the end of the sheet. Jumps and endings are queued with CallAfter, so
 * they run after the current wizard event is over. The free functions build controls that pages
 * share.
 */
#include "ui/design/DesignPageWx.h"

#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/WholeSpin.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <exception>

namespace designwx {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string U(const wxString& s)
{
    return std::string(s.utf8_str());
}

// wxWidgets text controls break lines on a bare \n, so "a\r\nb" becomes "a\nb".
wxString Lines(const std::string& s)
{
    wxString t = W(s);
    t.Replace("\r\n", "\n");
    return t;
}

// The base is built first, so the title is read from m before m is moved into m_pModel. The body
// takes the spare height, and derived constructors fill it after the sizer is set.
CDesPageWx::CDesPageWx(CCommonWizard* w, std::unique_ptr<CGenPageModel> m)
    : CCommonPage(w, m->GetTitle()), m_pModel(std::move(m))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pBody = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pBody, 1, wxEXPAND | wxALL, 4);
    top->Add(new wxStaticText(this, wxID_ANY, "In&formation"), 0, wxLEFT | wxTOP, 4);
    m_pInfo = new wxTextCtrl(this, IDC_INFO, "", wxDefaultPosition, wxSize(520, 90),
                             wxTE_MULTILINE | wxTE_READONLY);
    top->Add(m_pInfo, 0, wxEXPAND | wxALL, 4);
    SetSizer(top);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CDesPageWx::OnChanging, this);
    Bind(wxEVT_WIZARD_CANCEL, &CDesPageWx::OnCancel, this);
}

bool CDesPageWx::OnSetActive()
{
    SetCaptionText(m_pModel->GetTitle());
    if (!CCommonPage::OnSetActive())
        return false;
    CCommonWizard* w = GetWizard();
    // Set before the model's OnSetActive so that the model can read it there; the title is set
    // again afterwards in case that call changed it.
    m_pModel->m_bFirstInSheet = w && w->GetPageIndex(this) == 0;
    if (!Guard([&] { m_pModel->OnSetActive(); }))
        return false;
    SetCaptionText(m_pModel->GetTitle());
    Show();
    ApplyButtons();
    Refresh();
    return true;
}

bool CDesPageWx::Guard(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        return false;
    }
}

void CDesPageWx::ApplyButtons()
{
    EnableWizardButton(wxID_BACKWARD, m_pModel->m_bBackEnabled);
    EnableWizardButton(wxID_FORWARD, m_pModel->m_bNextEnabled);
    SetButtonText(wxID_FORWARD, W(m_pModel->m_sNextText));
}

wxStaticText* CDesPageWx::AddIntro(const wxString& text, int id, int nBorder)
{
    auto* t = new wxStaticText(this, id, text);
    t->Wrap(500);
    m_pBody->Add(t, 0, wxALL, nBorder);
    return t;
}

void CDesPageWx::OnCancel(wxWizardEvent& e)
{
    bool bClose = true;
    // If the model throws, bClose is still true: the error is reported and the cancel goes ahead.
    Guard([&] { bClose = m_pModel->OnQueryCancel(); });
    if (!bClose)
        e.Veto();
}

// Pages can share a template id, so the nearest one in the direction of the move wins; failing
// that, the first match in the sheet, which may lie the other way or be this page. With pages
// 6003, 6035, 6035, going back from index 2 to 6035 gives index 1.
CDesPageWx* CDesPageWx::FindPage(int nTemplate, bool bForward)
{
    CCommonWizard* w = GetWizard();
    if (!w)
        return nullptr;
    const int me = w->GetPageIndex(this);
    auto at = [&](int i) { return dynamic_cast<CDesPageWx*>(w->GetPage(i)); };
    if (bForward) {
        for (int i = me + 1; i < w->GetPageCount(); ++i)
            if (at(i) && at(i)->TemplateId() == nTemplate)
                return at(i);
    } else {
        for (int i = me - 1; i >= 0; --i)
            if (at(i) && at(i)->TemplateId() == nTemplate)
                return at(i);
    }
    for (int i = 0; i < w->GetPageCount(); ++i)
        if (at(i) && at(i)->TemplateId() == nTemplate)
            return at(i);
    return nullptr;
}

void CDesPageWx::ShowMissingPage(int nTemplate)
{
    plat::Hooks().MessageBox("This step of the design wizard (page " + std::to_string(nTemplate) +
                                 ") is not available in this version.",
                             plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

void CDesPageWx::OnChanging(wxWizardEvent& e)
{
    // While m_bRouting is set, the event comes from the ShowPage below and passes without a second
    // commit or question to the model.
    if (e.GetPage() != this || m_bRouting) {
        e.Skip();
        return;
    }
    const bool bForward = e.GetDirection();
    int32_t nAnswer = -1;
    // A spin whose text is refused keeps the page: no page turns with its old number.
    if (!TakeWholeSpins(*this) || !CommitFields() ||
        !Guard([&] { nAnswer = bForward ? m_pModel->OnWizardNext() : m_pModel->OnWizardBack(); })) {
        e.Veto();
        return;
    }
    CCommonWizard* w = GetWizard();
    // An end code outranks the answer. The turn is vetoed, and DialogEnd waits until this event is
    // over.
    if (m_pModel->m_nEndCode != 0) {
        e.Veto();
        const int nCode = m_pModel->m_nEndCode;
        if (w)
            w->CallAfter([w, nCode] { w->DialogEnd(nCode); });
        return;
    }
    // 0 lets the wizard turn to the neighbour if there is one; a negative answer stays; a positive
    // one is a template id.
    if (nAnswer == 0) {
        if (bForward ? !GetNext() : !GetPrev())
            e.Veto();
        return;
    }
    e.Veto();
    if (nAnswer < 0)
        return;
    CDesPageWx* target = FindPage(nAnswer, bForward);
    if (!target) {
        ShowMissingPage(nAnswer);
        return;
    }
    if (w)
        w->CallAfter([this, w, target, bForward] {
            // The move the model asked for is not asked again.
            m_bRouting = true;
            w->ShowPage(target, bForward);
            m_bRouting = false;
        });
}

wxButton* AddButton(wxWindow* p, wxSizer* s, int id, const char* label)
{
    auto* b = new wxButton(p, id, label);
    s->Add(b, 0, wxALL, 3);
    return b;
}

void FillList(CExtListBox* list, const std::vector<std::string>& rows, int nSel)
{
    list->DeleteAll();
    for (const std::string& r : rows)
        list->AddString(r);
    list->SetSelection(nSel >= 0 && nSel < int(rows.size()) ? nSel : wxNOT_FOUND);
    list->Refresh();
}

CExtListBox* MakeList(wxWindow* p, int id, std::initializer_list<int> cols, wxSize size)
{
    auto* l = new CExtListBox(p, id, wxDefaultPosition, size, wxBORDER_SUNKEN);
    for (int c : cols)
        l->SetColumnPos(c);
    return l;
}

wxSizer* Headings(wxWindow* p, std::initializer_list<std::pair<const char*, int>> heads)
{
    auto* s = new wxBoxSizer(wxHORIZONTAL);
    for (auto [label, w] : heads) {
        auto* t = new wxStaticText(p, wxID_ANY, label, wxDefaultPosition, wxSize(w, -1), wxST_NO_AUTORESIZE);
        s->Add(t, 0);
    }
    return s;
}
// onPick is copied into each handler because the handlers outlive this call.
void AddRadioGroup(wxWindow* p, wxSizer* s, std::initializer_list<std::pair<int, const char*>> opts,
                   int nBorder, const std::function<void(int)>& onPick)
{
    bool bFirst = true;
    for (auto [id, label] : opts) {
        auto* b = new wxRadioButton(p, id, label, wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
        bFirst = false;
        s->Add(b, 0, wxALL, nBorder);
        b->Bind(wxEVT_RADIOBUTTON, [onPick, id](wxCommandEvent&) { onPick(id); });
    }
}

// The caller's list pointer is set here. The list takes the extra width, while the button column
// keeps its own.
wxBoxSizer* AddVarList(wxWindow* p, wxSizer* body, CExtListBox*& list, int nList,
                       std::initializer_list<int> cols, wxSize size, const int (&ids)[3])
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    list = MakeList(p, nList, cols, size);
    row->Add(list, 1, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    AddButton(p, buttons, ids[0], "N&ew...");
    AddButton(p, buttons, ids[1], "&Delete");
    AddButton(p, buttons, ids[2], "&Properties...");
    row->Add(buttons, 0);
    body->Add(row, 1, wxEXPAND);
    return buttons;
}

} // namespace designwx
