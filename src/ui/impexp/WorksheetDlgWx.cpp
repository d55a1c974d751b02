/*
 * Builds a dialog whose state lives in the model, not in the controls. The handlers bound in the
 * constructor pass a choice to the model, then ShowRanges or ShowCounts reads the answer back into
 * the window. Typed range texts reach the model as they change, so OK only asks the model to
 * accept what it already holds. The two choosers at the end run the same window: one over a model
 * the caller passes in, the other over a temporary model built from Lotus sheets, whose result it
 * copies out.
 */
#include "ui/impexp/WorksheetDlgWx.h"

#include "base/ErrorMsg.h"
#include "impexp/WorksheetImport.h"
#include "impexpdlg/WorksheetDlg.h"
#include "platform/UserHooks.h"
#include "scopes/ScopeDlgs.h"
#include "ui/impexp/FormatHelpWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// A failure of a step of the dialog: the workbook's own text for a sheet that cannot be read.
void ReportStepFailure(const std::exception& e)
{
    // The test is on the dynamic type, so any other exception takes the general report with its
    // title.
    if (const auto* p = dynamic_cast<const VeltDBServiceNs::CDBServiceError*>(&e))
        plat::Hooks().MessageBox(p->m_sText, plat::MB_OK | plat::MB_ICONWARNING, 0);
    else
        ReportCaughtException("Cannot Proceed", e);
}

// One line of the range grid: the control ids of its edit and its two count fields, and the label
// in front.
struct SRangeRow {
    int nEdit, nRows, nCols;
    const char* sLabel;
};

// The order matters: ShowCounts pairs row i with the data, sample name and variable name texts by
// position.
const SRangeRow kRows[] = {
    {IDC_WKS_DATA, IDC_WKS_DATA_ROWS, IDC_WKS_DATA_COLS, "&Data:"},
    {IDC_WKS_SAMNAMES, IDC_WKS_SAM_ROWS, IDC_WKS_SAM_COLS, "&Sample names (Rows) :"},
    {IDC_WKS_VARNAMES, IDC_WKS_VAR_ROWS, IDC_WKS_VAR_COLS, "&Variable names (Columns) :"},
};

} // namespace

CWorksheetDlgWx::CWorksheetDlgWx(wxWindow* pParent, CImportWorksheetModel& model)
    : CExtDialog(pParent, wxID_ANY, "Import Worksheet"), m_Model(model)
{
    auto id = [](int n) { return FormatCtrlId(n); };
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* sheetRow = new wxBoxSizer(wxHORIZONTAL);
    sheetRow->Add(new wxStaticText(this, wxID_ANY, "Sh&eet name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pSheet = new wxChoice(this, id(IDC_WKS_SHEET));
    for (const std::string& s : model.GetSheets())
        m_pSheet->Append(Wx(s));
    m_pSheet->SetSelection(model.GetSheetIndex());
    sheetRow->Add(m_pSheet, 1);
    top->Add(sheetRow, 0, wxEXPAND | wxALL, 8);
    // The named ranges, when the workbook has any: one chosen splits its cells as the boxes say.
    if (!model.GetNamedRanges().empty()) {
        auto* namedRow = new wxBoxSizer(wxHORIZONTAL);
        namedRow->Add(new wxStaticText(this, wxID_ANY, "N&amed range:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                      6);
        m_pNamed = new wxChoice(this, id(IDC_WKS_NAMED));
        m_pNamed->Append("(none)");
        for (const SNamedSheetRange& r : model.GetNamedRanges())
            m_pNamed->Append(Wx(r.sName));
        // "(none)" takes entry 0, so list positions are one above the model's index: range 0 is
        // entry 1, and -1 selects "(none)". The handler below subtracts the one again.
        m_pNamed->SetSelection(model.GetNamedRangeIndex() + 1);
        namedRow->Add(m_pNamed, 1);
        top->Add(namedRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        m_pNamed->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            try {
                m_Model.SelectNamedRange(m_pNamed->GetSelection() - 1);
                // The model may now be on another sheet. Setting the selection from code sends no
                // choice event, so the sheet handler does not run and clear the named range.
                m_pSheet->SetSelection(m_Model.GetSheetIndex());
                ShowRanges();
            } catch (const std::exception& e) {
                ReportStepFailure(e);
            }
        });
    }

    auto* grid = new wxFlexGridSizer(4, 4, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, ""));
    grid->Add(new wxStaticText(this, wxID_ANY, "Sheet &range:"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Rows"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Columns"));
    for (const SRangeRow& r : kRows) {
        grid->Add(new wxStaticText(this, wxID_ANY, r.sLabel), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new CExtEdit(this, id(r.nEdit), "", wxDefaultPosition, wxSize(160, -1));
        edit->SetMaxLength(63);
        edit->SetRequestOnLeave(false);
        grid->Add(edit, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, id(r.nRows), "", wxDefaultPosition, wxSize(50, -1)), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(this, id(r.nCols), "", wxDefaultPosition, wxSize(50, -1)), 0,
                  wxALIGN_CENTER_VERTICAL);
        // The handler runs long after this loop has ended, so it captures the id and the edit
        // pointer by value.
        const int nEdit = r.nEdit;
        edit->Bind(wxEVT_TEXT, [this, nEdit, edit](wxCommandEvent& e) {
            e.Skip();
            if (m_bUpdating)
                return;
            const std::string s = edit->GetValue().utf8_string();
            if (nEdit == IDC_WKS_DATA)
                m_Model.SetDataText(s);
            else if (nEdit == IDC_WKS_SAMNAMES)
                m_Model.SetSamNamesText(s);
            else
                m_Model.SetVarNamesText(s);
            // Only the counts are refreshed; ShowRanges would rewrite the edit under the user's
            // caret while typing.
            ShowCounts();
        });
    }
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* sam = new CExtCheckBox(this, id(IDC_WKS_FIRSTCOL_SAMNAMES), "First column is sample names");
    auto* var = new CExtCheckBox(this, id(IDC_WKS_FIRSTROW_VARNAMES), "First row is variable names");
    sam->SetValue(model.GetSamNamesFlag());
    var->SetValue(model.GetVarNamesFlag());
    top->Add(sam, 0, wxLEFT | wxTOP, 8);
    top->Add(var, 0, wxLEFT | wxTOP, 8);
    // Both boxes share this handler, and it passes both states, so the model gets the pair
    // whichever box was clicked.
    auto flags = [this, sam, var](wxCommandEvent&) {
        try {
            m_Model.SetNameFlags(sam->GetValue(), var->GetValue());
            ShowRanges();
        } catch (const std::exception& e) {
            // The edits are refreshed before the message appears, so they show what the model
            // holds after the failure.
            ShowRanges();
            ReportStepFailure(e);
        }
    };
    sam->Bind(wxEVT_CHECKBOX, flags);
    var->Bind(wxEVT_CHECKBOX, flags);
    m_pSheet->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        try {
            // GetSelection gives -1 when nothing is selected; that counts as the first sheet.
            m_Model.SelectSheet(std::max(m_pSheet->GetSelection(), 0));
            // The named range list exists only when the workbook has such ranges. Picking a sheet
            // by hand puts it back to "(none)".
            if (m_pNamed)
                m_pNamed->SetSelection(0);
            ShowRanges();
        } catch (const std::exception& e) {
            ShowRanges(); // a sheet that cannot be read offers no range
            ReportStepFailure(e);
        }
    });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    AddFormatHelpButton(this, buttons, HelpContextOfDialog(19001));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // This comes last because the fields are looked up by id and must exist by now.
    ShowRanges();
}

// Applies the same id mapping as at creation: an id of 40005 is looked up as 5, while one of 40000
// or less stays as it is.
wxWindow* CWorksheetDlgWx::Window(int nId) const
{
    return FindWindow(FormatCtrlId(nId));
}

void CWorksheetDlgWx::ShowRanges()
{
    // While this is set, the text handlers return early, so showing the model's texts cannot write
    // back into the model.
    m_bUpdating = true;
    // The texts are copied before the first edit is touched, so all three come from the same state
    // of the model.
    const std::pair<int, std::string> texts[] = {{IDC_WKS_DATA, m_Model.GetDataText()},
                                                 {IDC_WKS_SAMNAMES, m_Model.GetSamNamesText()},
                                                 {IDC_WKS_VARNAMES, m_Model.GetVarNamesText()}};
    for (const auto& [n, s] : texts)
        if (auto* t = dynamic_cast<wxTextCtrl*>(Window(n)))
            t->ChangeValue(Wx(s));
    m_bUpdating = false;
    // The handlers that normally refresh the counts are bypassed above, so it is done here.
    ShowCounts();
}

void CWorksheetDlgWx::ShowCounts()
{
    const std::string* texts[] = {&m_Model.GetDataText(), &m_Model.GetSamNamesText(),
                                  &m_Model.GetVarNamesText()};
    // The bound must match both the texts above and the rows of kRows.
    for (size_t i = 0; i < 3; ++i) {
        const auto counts = RangeCounts(*texts[i]);
        if (auto* t = dynamic_cast<wxStaticText*>(Window(kRows[i].nRows)))
            t->SetLabel(Wx(counts.first));
        if (auto* t = dynamic_cast<wxStaticText*>(Window(kRows[i].nCols)))
            t->SetLabel(Wx(counts.second));
    }
}

// wxWidgets calls this on OK before closing; returning false keeps the dialog open for a
// correction.
bool CWorksheetDlgWx::TransferDataFromWindow()
{
    try {
        if (m_Model.OnOK())
            return true;
        // The refused edit gets the focus with its text selected.
        const int nEdit = FirstRefusedRangeEdit(m_Model);
        // A result of 0 names no edit, so the focus then goes to the data range.
        if (auto* t = dynamic_cast<wxTextCtrl*>(Window(nEdit ? nEdit : IDC_WKS_DATA))) {
            t->SetFocus();
            t->SelectAll();
        }
        return false;
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
        return false;
    }
}

// The chosen ranges stay in the caller's model; the result tells only whether OK closed the
// dialog.
bool CWxWorksheetChooser::ChooseRanges(CImportWorksheetModel& dlg)
{
    CWorksheetDlgWx wnd(ActiveParent(), dlg);
    wnd.CentreOnParent();
    return wnd.ShowModal() == wxID_OK;
}

// The three output ranges are written only after OK; on the other paths they keep the caller's
// values.
int32_t CWxLotusRangeChooser::SelectRanges(const std::vector<SLotusSheet>& sheets,
                                           const std::vector<SLotusNamedRange>& named, CCellRange& data,
                                           CCellRange& varNames, CCellRange& samNames)
{
    // This also keeps the sheet lookup after the dialog within bounds.
    if (sheets.empty())
        return IMPEXP_NOTHING;
    // Names and sizes are filled in the order of the sheets, so the model's sheet index is also an
    // index into that vector.
    std::vector<std::string> names;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const SLotusSheet& s : sheets) {
        names.push_back(s.sName);
        sizes.emplace_back(s.nRows, s.nCols);
    }
    // No target here: the handler asks it once the ranges are chosen.
    CImportWorksheetModel model("", nullptr);
    model.InitializeFromSheets(names, sizes);
    // Must come before the window is made, since its constructor adds the named range list only if
    // the model already has ranges.
    model.SetNamedRanges(LotusNamedSheetRanges(sheets, named));
    CWorksheetDlgWx wnd(ActiveParent(), model);
    wnd.CentreOnParent();
    if (wnd.ShowModal() != wxID_OK)
        return IMPEXP_NOTHING;
    // The position in the list is turned into the sheet's own number: with index 1 and a second
    // sheet numbered 4, the ranges get 4. An index of -1 falls back to the first sheet.
    const int32_t nSheet = sheets[size_t(std::max(model.GetSheetIndex(), 0))].nNumber;
    // Works on a copy and leaves an empty range untouched, so a name range that was not chosen
    // gets no sheet number.
    auto onSheet = [nSheet](CCellRange r) {
        if (!r.IsEmpty())
            r.m_nFirstSheet = r.m_nLastSheet = nSheet;
        return r;
    };
    data = onSheet(model.GetDataRange());
    varNames = onSheet(model.GetVarNamesRange());
    samNames = onSheet(model.GetSamNamesRange());
    return 0;
}
