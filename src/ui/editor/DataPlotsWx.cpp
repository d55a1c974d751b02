#include "ui/editor/DataPlotsWx.h"

#include "editing/IntEditorDoc.h"
#include "ui/editor/EditorTaskWx.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int32_t kPlotCommands[] = {ID_PLOT_2DSCATTER, ID_PLOT_3DSCATTER, ID_PLOT_HISTOGRAM,
                                     ID_PLOT_LINE,      ID_PLOT_MATRIX,    ID_PLOT_NORMALPROBABILITY,
                                     ID_PLOT_MATRIX3D};

wxChoice* SetChoice(wxWindow* pParent, const std::vector<std::string>& names, const std::string& sProposed,
                    const char* sName)
{
    wxArrayString items;
    for (const std::string& n : names)
        items.Add(wxString::FromUTF8(n));
    auto* p = new wxChoice(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
    p->SetName(sName);
    const int sel = p->FindString(wxString::FromUTF8(sProposed));
    p->SetSelection(sel != wxNOT_FOUND ? sel : (items.empty() ? wxNOT_FOUND : 0));
    return p;
}

std::string Chosen(const wxChoice* p)
{
    const int sel = p->GetSelection();
    return sel == wxNOT_FOUND ? std::string() : p->GetString(unsigned(sel)).utf8_string();
}

wxWindow* DialogParent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

void BindDataPlotCommands(wxWindow* pFrame, wxView* pView)
{
    // The model is looked up at each event: the core may have closed it before the frame goes.
    auto model = [pView]() -> CEditorDoc* {
        auto* d = dynamic_cast<CEditorWxDoc*>(pView->GetDocument());
        return d ? d->GetEditorModel() : nullptr;
    };
    for (int32_t id : kPlotCommands) {
        const int menuId = EditorTaskMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [model, id](wxCommandEvent&) {
                if (CEditorDoc* m = model())
                    RunDataPlotCommand(*m, id);
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [model, id](wxUpdateUIEvent& e) {
                const CEditorDoc* m = model();
                e.Enable(m && IsDataPlotCommandEnabled(*m, id));
            },
            menuId);
    }
}

void InstallDataPlotDialogs()
{
    SetScopePairChooser([](const SScopePairRequest& r, std::string& sSam, std::string& sVar) {
        CScopePairDlg dlg(DialogParent(), r);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        sSam = dlg.GetSamChosen();
        sVar = dlg.GetVarChosen();
        return !sSam.empty() && !sVar.empty();
    });
    SetPlot3DMatrixChooser([](const SPlot3DMatrixRequest& r, int32_t& n) {
        CPlot3DMatrixWxDlg dlg(DialogParent(), r);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        n = dlg.GetVecNo();
        return true;
    });
}

// ---- dialog 9016 -----------------------------------------------------------------------------------

CScopePairDlg::CScopePairDlg(wxWindow* pParent, const SScopePairRequest& request)
    : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(request.sCaption.empty() ? "n/a" : request.sCaption))
{
    m_pSams = SetChoice(this, request.samNames, request.sProposedSam, "samples");
    m_pVars = SetChoice(this, request.varNames, request.sProposedVar, "variables");
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Samples:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pSams, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Variables:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pVars, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    SetMinSize(wxSize(FromDIP(300), GetSize().y));
    CentreOnParent();
}

std::string CScopePairDlg::GetSamChosen() const
{
    return Chosen(m_pSams);
}

std::string CScopePairDlg::GetVarChosen() const
{
    return Chosen(m_pVars);
}

// ---- dialog 9064 -----------------------------------------------------------------------------------

CPlot3DMatrixWxDlg::CPlot3DMatrixWxDlg(wxWindow* pParent, const SPlot3DMatrixRequest& request)
    : wxDialog(pParent, wxID_ANY, "3-D Matrix Plot"), m_Request(request)
{
    auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(request.sExplanation));
    text->Wrap(FromDIP(320));
    const int nMax = std::min(request.nMaxVecNo, int32_t(32767));
    m_pNumber = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxSP_ARROW_KEYS, 1, nMax, std::clamp(request.nStartVecNo, 1, nMax));
    m_pNumber->SetName("number");
    m_pName = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_pName->SetName("name");
    m_pNumber->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { ShowName(); });
    m_pNumber->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ShowName(); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(request.sLabel)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(m_pNumber, 0, wxRIGHT, 8);
    row->Add(m_pName, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(text, 0, wxALL | wxEXPAND, 10);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    ShowName();
    CentreOnParent();
}

int32_t CPlot3DMatrixWxDlg::GetVecNo() const
{
    return m_pNumber->GetValue();
}

void CPlot3DMatrixWxDlg::ShowName()
{
    const int32_t n = GetVecNo();
    const bool bKnown = n >= 1 && static_cast<size_t>(n) <= m_Request.names.size();
    m_pName->ChangeValue(bKnown ? wxString::FromUTF8(m_Request.names[static_cast<size_t>(n) - 1])
                                : wxString());
}

// ---- the interaction editor's template ------------------------------------------------------------

std::unique_ptr<CCoreDoc> CIntEditorWxTemplate::NewDocument()
{
    return std::make_unique<CIntEditorDoc>();
}
