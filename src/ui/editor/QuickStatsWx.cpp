#include "ui/editor/QuickStatsWx.h"

#include "editing/QuickStatsEditorDoc.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CQuickStatsWxTemplate::CQuickStatsWxTemplate(wxDocManager* pManager) : CEditorWxTemplate(pManager)
{
    SetScopeChooser([](const SScopeRequest& r, std::string& sChosen) {
        CScopeDlg dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, r);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        sChosen = dlg.GetChosen();
        return !sChosen.empty();
    });
}

std::unique_ptr<CCoreDoc> CQuickStatsWxTemplate::NewDocument()
{
    return std::make_unique<CQuickStatsEditorDoc>();
}

void BindStatisticsCommands(wxWindow* pFrame, wxView* pView)
{
    // The model is looked up at each event: the core may have closed it before the frame goes.
    auto model = [pView]() -> CEditorDoc* {
        auto* d = dynamic_cast<CEditorWxDoc*>(pView->GetDocument());
        CEditorDoc* m = d ? d->GetEditorModel() : nullptr;
        return dynamic_cast<CQuickStatsEditorDoc*>(m) ? nullptr : m;
    };
    pFrame->Bind(
        wxEVT_MENU,
        [model](wxCommandEvent&) {
            if (CEditorDoc* m = model())
                m->DoViewSampleStatistics();
        },
        kMenuIdSampleStatistics);
    pFrame->Bind(
        wxEVT_MENU,
        [model](wxCommandEvent&) {
            if (CEditorDoc* m = model())
                m->DoViewVariableStatistics();
        },
        kMenuIdVariableStatistics);
    for (int id : {kMenuIdSampleStatistics, kMenuIdVariableStatistics})
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [model, id](wxUpdateUIEvent& e) {
                const CEditorDoc* m = model();
                e.Enable(m != nullptr);
                e.Check(m && m->HasStatisticsDocument(id == kMenuIdVariableStatistics));
            },
            id);
}

CScopeDlg::CScopeDlg(wxWindow* pParent, const SScopeRequest& request)
    : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(request.sCaption))
{
    wxArrayString names;
    for (const std::string& n : request.names)
        names.Add(wxString::FromUTF8(n));
    m_pSets = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    m_pSets->SetName("sets");
    const int sel = m_pSets->FindString(wxString::FromUTF8(request.sProposed));
    m_pSets->SetSelection(sel != wxNOT_FOUND ? sel : (names.empty() ? wxNOT_FOUND : 0));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(request.sLabel)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(m_pSets, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxALL | wxEXPAND, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    SetMinSize(wxSize(FromDIP(280), GetSize().y));
    CentreOnParent();
}

std::string CScopeDlg::GetChosen() const
{
    const int sel = m_pSets->GetSelection();
    return sel == wxNOT_FOUND ? std::string() : m_pSets->GetString(unsigned(sel)).utf8_string();
}
