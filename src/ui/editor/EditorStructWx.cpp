#include "ui/editor/EditorStructWx.h"

#include "editing/EditorStructRules.h"
#include "editing/StdEditorDoc.h"
#include "impexp/DataCntrImpInterface.h"
#include "sets/Set.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/generic/filectrlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/richmsgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

constexpr int32_t kStructCommands[] = {ID_EDIT_INSERT_SAMPLE, ID_EDIT_INSERT_VARIABLE, ID_EDIT_APPEND_SAMPLES,
                                       ID_EDIT_APPEND_VARIABLES, ID_EDIT_DELETE};

void Run(CStdEditorDoc& d, int32_t id)
{
    switch (id) {
    case ID_EDIT_INSERT_SAMPLE:
        d.OnEditInsertSample();
        break;
    case ID_EDIT_INSERT_VARIABLE:
        d.OnEditInsertVariable();
        break;
    case ID_EDIT_APPEND_SAMPLES:
        d.OnEditAppendSamples();
        break;
    case ID_EDIT_APPEND_VARIABLES:
        d.OnEditAppendVariables();
        break;
    case ID_EDIT_DELETE:
        d.OnEditDelete();
        break;
    default:
        break;
    }
}

wxWindow* Parent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

/// A dialog of one radio box (and optionally a check box and a number) with OK and Cancel.
class CChoiceDlg : public wxDialog {
public:
    CChoiceDlg(const wxString& sTitle, const wxString& sLabel, const wxArrayString& choices, int nSel,
               const wxString& sCheck = {}, bool bCancel = true, int nNumber = -1, int nMax = 0)
        : wxDialog(Parent(), wxID_ANY, sTitle)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pRadio = new wxRadioBox(this, wxID_ANY, sLabel, wxDefaultPosition, wxDefaultSize, choices, 1,
                                  wxRA_SPECIFY_COLS);
        m_pRadio->SetSelection(nSel);
        top->Add(m_pRadio, 0, wxALL | wxEXPAND, 8);
        if (nNumber >= 0) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(new wxStaticText(this, wxID_ANY, "&Number:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
            m_pNumber = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       wxSP_ARROW_KEYS, 0, std::max(0, nMax), nNumber);
            row->Add(m_pNumber, 1);
            top->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
        }
        if (!sCheck.empty()) {
            m_pCheck = new wxCheckBox(this, wxID_ANY, sCheck);
            top->Add(m_pCheck, 0, wxALL, 8);
        }
        top->Add(CreateButtonSizer(bCancel ? (wxOK | wxCANCEL) : wxOK), 0, wxALL | wxEXPAND, 8);
        SetSizerAndFit(top);
    }
    wxRadioBox* m_pRadio = nullptr;
    wxCheckBox* m_pCheck = nullptr;
    wxSpinCtrl* m_pNumber = nullptr;
};

wxArrayString Choices(std::initializer_list<const char*> l)
{
    wxArrayString a;
    for (const char* s : l)
        a.Add(wxString::FromUTF8(s));
    return a;
}

} // namespace

void BindEditorStructCommands(wxWindow* pFrame, CEditorWxView* pView)
{
    for (int32_t id : kStructCommands) {
        const int menuId = EditorTaskMenuId(id);
        pFrame->Bind(
            wxEVT_MENU,
            [pView, id](wxCommandEvent&) {
                CStdEditorDoc* d = pView->GetModel();
                if (d && IsEditorStructCommandEnabled(id, EditorStructState(*d)))
                    Run(*d, id);
            },
            menuId);
        pFrame->Bind(
            wxEVT_UPDATE_UI,
            [pView, id](wxUpdateUIEvent& e) {
                CStdEditorDoc* d = pView->GetModel();
                e.Enable(d && IsEditorStructCommandEnabled(id, EditorStructState(*d)));
            },
            menuId);
    }
}

namespace {

wxString Wildcard(const std::vector<std::pair<std::string, std::string>>& filters)
{
    wxString s;
    for (const auto& [sName, sPattern] : filters) {
        const wxString pat = wxString::FromUTF8(sPattern);
        wxString both = pat.Lower();
        if (pat.Lower() != pat.Upper())
            both += ";" + pat.Upper();
        if (!s.empty())
            s += "|";
        s += wxString::FromUTF8(sName) + " (" + pat + ")|" + both;
    }
    return s;
}

} // namespace

wxString ImportWildcard(const CFileFilterManager& filters)
{
    std::vector<std::pair<std::string, std::string>> v;
    for (int32_t i = 0; i < filters.GetNumFilters(); ++i)
        v.emplace_back(filters.GetFilter(i).GetFileType(), filters.GetFilter(i).GetFilter());
    return Wildcard(v);
}

wxString ClassicImportWildcard(const std::string& sFilterText)
{
    std::vector<std::pair<std::string, std::string>> v;
    size_t at = 0;
    while (at < sFilterText.size()) {
        const size_t bar = sFilterText.find('|', at);
        const size_t end = bar == std::string::npos ? std::string::npos : sFilterText.find('|', bar + 1);
        if (end == std::string::npos)
            break;
        v.emplace_back(sFilterText.substr(at, bar - at), sFilterText.substr(bar + 1, end - bar - 1));
        at = end + 1;
    }
    return Wildcard(v);
}

CClassicImportDlg::CClassicImportDlg(wxWindow* pParent, const std::string& sFilterText, int32_t nIndex)
    : wxDialog(pParent, wxID_ANY, "Import", wxDefaultPosition, wxSize(560, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pFiles =
        new wxGenericFileCtrl(this, wxID_ANY, wxGetCwd(), "", ClassicImportWildcard(sFilterText), wxFC_OPEN);
    m_pFiles->SetFilterIndex(nIndex);
    sizer->Add(m_pFiles, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    // A file activated in the list is chosen; OK waits for an existing file.
    m_pFiles->Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) { EndModal(wxID_OK); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& e) {
            if (!GetPath().empty() && wxFileName::FileExists(wxString::FromUTF8(GetPath())))
                e.Skip();
        },
        wxID_OK);
}

std::string CClassicImportDlg::GetPath() const
{
    return m_pFiles->GetFilename().empty() ? std::string() : m_pFiles->GetPath().utf8_string();
}

int32_t CClassicImportDlg::GetFilterIndex() const
{
    return m_pFiles->GetFilterIndex();
}

void InstallEditorStructDialogs()
{
    SetImportFileChooser([](CFileFilterManager& m, std::string& sPath) {
        wxFileDialog dlg(Parent(), "Import", "", "", ImportWildcard(m), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        dlg.SetFilterIndex(m.GetSelectedFilterIdx());
        if (dlg.ShowModal() != wxID_OK)
            return false;
        m.SelectFilter(dlg.GetFilterIndex());
        sPath = dlg.GetPath().utf8_string();
        return true;
    });
    SetClassicImportFileChooser([](const std::string& sFilterText, int32_t& nIndex, std::string& sPath) {
        CClassicImportDlg dlg(Parent(), sFilterText, nIndex);
        if (dlg.ShowModal() != wxID_OK || dlg.GetPath().empty())
            return false;
        nIndex = dlg.GetFilterIndex();
        sPath = dlg.GetPath();
        return true;
    });
    SStructAskers& a = StructAskers();
    a.smartYesNo = [](const std::string& sText, bool& bDontShow) {
        wxRichMessageDialog d(Parent(), wxString::FromUTF8(sText), "Veltrane", wxYES_NO | wxICON_QUESTION);
        d.ShowCheckBox("&In the future, do not show this message");
        const int r = d.ShowModal();
        bDontShow = d.IsCheckBoxChecked();
        return r == wxID_YES ? 6 : 7;
    };
    a.importTarget = [](bool bCursor, bool bOrigin, int32_t& n) {
        CChoiceDlg d("Import Target", "Import into",
                     Choices({"&New data table", "Current data table (from &cursor position)",
                              "Current data table (from &origin)"}),
                     0);
        d.m_pRadio->Enable(1, bCursor);
        d.m_pRadio->Enable(2, bOrigin);
        if (d.ShowModal() != wxID_OK)
            return false;
        n = d.m_pRadio->GetSelection();
        return true;
    };
    a.importMethod = [](const std::string& sTitle, const std::string& sCols, const std::string& sRows,
                        bool bCols, bool bRows, int32_t& n) {
        CChoiceDlg d(wxString::FromUTF8(sTitle), "",
                     Choices({sCols.c_str(), sRows.c_str(), "&Overwrite existing data"}), n);
        d.m_pRadio->Enable(0, bCols);
        d.m_pRadio->Enable(1, bRows);
        if (d.ShowModal() != wxID_OK)
            return false;
        n = d.m_pRadio->GetSelection();
        return true;
    };
    SImportAskers& ia = ImportAskers();
    ia.nonNumeric = [](bool bCategory, int32_t nVar, bool bOffer) {
        const wxString text =
            wxString::Format(bCategory ? "The category variable %d receives non-numeric data."
                                       : "The variable %d receives non-numeric data.",
                             int(nVar));
        CChoiceDlg d("Importing Non-numeric Data", text,
                     bOffer ? Choices({"Interpret as &new levels", "Replace with &missing"})
                            : Choices({"Replace with &missing"}),
                     0, "&Handle all variables of this kind the same way", false);
        d.ShowModal();
        SNonNumericAnswer r;
        r.bNewLevels = bOffer && d.m_pRadio->GetSelection() == 0;
        r.bHandleAll = d.m_pCheck->GetValue();
        return r;
    };
    ia.import3D = [](SImport3DRequest& r) {
        wxDialog d(Parent(), wxID_ANY, "Import 3-D");
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(new wxStaticText(&d, wxID_ANY,
                                  wxString::Format("The data range has %lld columns and %lld rows.",
                                                   static_cast<long long>(r.nRangeCols),
                                                   static_cast<long long>(r.nRangeRows))),
                 0, wxALL, 8);
        auto* layout =
            new wxRadioBox(&d, wxID_ANY, "Layout", wxDefaultPosition, wxDefaultSize,
                           Choices({"OV\u00b2 (secondary variables)", "O\u00b2V (secondary samples)"}), 1);
        layout->SetSelection(r.bOV2 ? 0 : 1);
        top->Add(layout, 0, wxALL | wxEXPAND, 8);
        auto* grid = new wxFlexGridSizer(2, 4, 6);
        auto spin = [&](const char* sLabel, int n) {
            grid->Add(new wxStaticText(&d, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
            auto* s = new wxSpinCtrl(&d, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, 1, 999999, std::max(1, n));
            grid->Add(s);
            return s;
        };
        wxSpinCtrl* pv = spin("Primary variables:", r.nPriVars);
        wxSpinCtrl* sv = spin("Secondary variables:", r.nSecVars);
        wxSpinCtrl* ps = spin("Primary samples:", r.nPriSams);
        wxSpinCtrl* ss = spin("Secondary samples:", r.nSecSams);
        top->Add(grid, 0, wxALL, 8);
        top->Add(d.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
        d.SetSizerAndFit(top);
        if (d.ShowModal() != wxID_OK)
            return false;
        r.bOV2 = layout->GetSelection() == 0;
        r.nPriVars = pv->GetValue();
        r.nSecVars = sv->GetValue();
        r.nPriSams = ps->GetValue();
        r.nSecSams = ss->GetValue();
        return true;
    };
}
