#include "ui/editor/DataPlotsWx.h"

#include "editing/IntEditorDoc.h"
#include "ui/editor/EditorTaskWx.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int32_t kPlotCommands[] = {ID_PLOT_2DSCATTER, ID_PLOT_3DSCATTER, ID_PLOT_HISTOGRAM,
                                     ID_PLOT_LINE,      ID_PLOT_MATRIX,    ID_PLOT_NORMALPROBABILITY,
                                     ID_PLOT_MATRIX3D};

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
    SetPlot3DMatrixChooser([](const SPlot3DMatrixRequest& r, int32_t& n) {
        CPlot3DMatrixWxDlg dlg(DialogParent(), r);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        n = dlg.GetVecNo();
        return true;
    });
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
