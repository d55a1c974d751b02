/*
 * Lets the user pick matrices from a report list, together with how to combine them, which planes
 * or components to take and how to name the result. User input goes to the model first, and
 * ShowState then redraws the controls from the model, so the model's answer wins over what a
 * control showed. m_bApplying is set during that redraw to keep the resulting events from being
 * taken as input. The plane text has a separate check in PerformAction, while
 * TransferDataFromWindow hands the components over and asks the model for the final word.
 * CWxMatrixChooser opens the model, builds the dialog over it and runs it.
 */
#include "ui/impexp/MatrixSelectDlgWx.h"

#include "base/ErrorMsg.h"
#include "scopes/ScopeDlgs.h"
#include "ui/impexp/FormatHelpWx.h"
#include "ui/impexp/ReportListWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>

namespace {

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Cuts a model entry into its column texts at each bar. "A|3|4" gives "A", "3" and "4"; "A|" gives
// "A" and an empty text, and an empty string gives one empty text, so the result has at least one
// element.
std::vector<std::string> Split(const std::string& s)
{
    std::vector<std::string> v;
    size_t at = 0;
    for (;;) {
        const size_t bar = s.find('|', at);
        // Without a further bar the count is npos, which takes the rest of the string. For "A|3|4"
        // the first pass has at 0 and bar 1 and takes one character; the next starts at 2.
        v.push_back(s.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos)
            return v;
        at = bar + 1;
    }
}

} // namespace

CMatrixSelectDlgWx::CMatrixSelectDlgWx(wxWindow* pParent, CMatrixSelectDlg& model)
    : CExtDialog(pParent, wxID_ANY, Wx(model.GetCaption()), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Model(model)
{
    auto id = [](int n) { return FormatCtrlId(n); };
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, id(IDC_MSEL_NAME_LABEL), "Name:"), 0, wxRIGHT, 6);
    nameRow->Add(new wxStaticText(this, id(IDC_MSEL_FILENAME), Wx(model.GetText(IDC_MSEL_FILENAME))), 1);
    top->Add(nameRow, 0, wxEXPAND | wxALL, 8);

    m_pList = new wxListCtrl(this, id(IDC_MSEL_LIST), wxDefaultPosition, wxSize(460, 180),
                             wxLC_REPORT | wxBORDER_SUNKEN);
    m_pList->AppendColumn("Matrix name:", wxLIST_FORMAT_LEFT, 180);
    m_pList->AppendColumn("Rows:", wxLIST_FORMAT_RIGHT, 60);
    m_pList->AppendColumn("Cols:", wxLIST_FORMAT_RIGHT, 60);
    // The last two columns depend on the model and are settled here once, so the list has three to
    // five columns. ShowState goes by the actual column count.
    if (model.IsShown(IDC_MSEL_HEAD_PLNS))
        m_pList->AppendColumn(Wx(model.GetText(IDC_MSEL_HEAD_PLNS)), wxLIST_FORMAT_RIGHT, 70);
    if (model.IsShown(IDC_MSEL_HEAD_SELPLN))
        m_pList->AppendColumn(Wx(model.GetText(IDC_MSEL_HEAD_SELPLN)), wxLIST_FORMAT_RIGHT, 70);
    for (size_t i = 0; i < model.GetCount(); ++i)
        InsertReportRow(*m_pList, long(i), Split(model.GetEntryText(i)));
    top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* combine = new wxBoxSizer(wxHORIZONTAL);
    combine->Add(new wxStaticText(this, id(IDC_MSEL_COMBINE), "Combine:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    auto* rows =
        new wxRadioButton(this, id(IDC_MSEL_ROWS), "&Rows", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* columns = new wxRadioButton(this, id(IDC_MSEL_COLUMNS), "&Columns");
    // A starting value; the ShowState at the end sets both radios from the model.
    columns->SetValue(true);
    combine->Add(rows, 0, wxRIGHT, 8);
    combine->Add(columns, 0);
    top->Add(combine, 0, wxALL, 8);

    auto* planes = new wxBoxSizer(wxHORIZONTAL);
    // Both labels are created in the same row, and ShowState shows or hides each as the model
    // says.
    planes->Add(new wxStaticText(this, id(IDC_MSEL_PLANE_LABEL), "Selected &plane:"), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    planes->Add(new wxStaticText(this, id(IDC_MSEL_PC_LABEL), "Selected &PC:"), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pPlane =
        new CExtEdit(this, id(IDC_MSEL_PLANE), "", wxDefaultPosition, wxSize(140, -1), wxTE_PROCESS_ENTER);
    m_pPlane->SetMaxLength(255);
    m_pPlane->SetLegalChars("0123456789,- ", true);
    planes->Add(m_pPlane, 0, wxRIGHT, 12);
    planes->Add(new wxStaticText(this, id(IDC_MSEL_PCS_LABEL), "PCs:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                6);
    m_pComps = new CExtEdit(this, id(IDC_MSEL_PCS), "", wxDefaultPosition, wxSize(60, -1));
    m_pComps->SetLegalChars("0123456789", true);
    planes->Add(m_pComps, 0);
    m_pSpin = new wxSpinButton(this, id(IDC_MSEL_PCS_SPIN), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    planes->Add(m_pSpin, 0, wxEXPAND);
    top->Add(planes, 0, wxLEFT | wxRIGHT, 8);

    auto* names = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> checks[] = {{IDC_MSEL_INSERTNAMES, "&Insert row and column names"},
                                                  {IDC_MSEL_ADDROWNAMES, "&Add matrix name to row name"},
                                                  {IDC_MSEL_ADDCOLNAMES, "A&dd matrix name to column name"}};
    for (const auto& [n, label] : checks) {
        auto* box = new CExtCheckBox(this, id(n), label);
        names->Add(box, 0, wxTOP, 4);
        // The id is captured by copy because the checks array is gone once the constructor
        // returns.
        box->Bind(wxEVT_CHECKBOX, [this, n](wxCommandEvent& e) {
            m_Model.SetCheck(n, e.IsChecked());
            ShowState();
        });
    }
    top->Add(names, 0, wxALL, 8);

    auto* dims = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> numbers[] = {
        {IDC_MSEL_NUMROWS, "Rows:"}, {IDC_MSEL_NUMCOLS, "Columns:"}, {IDC_MSEL_NUMELEMS, "Elements:"}};
    for (const auto& [n, label] : numbers) {
        dims->Add(new wxStaticText(this, wxID_ANY, label), 0, wxRIGHT, 4);
        dims->Add(new wxStaticText(this, id(n), "0", wxDefaultPosition, wxSize(60, -1)), 0, wxRIGHT, 12);
    }
    top->Add(dims, 0, wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    AddFormatHelpButton(this, buttons, HelpContextOfDialog(19002));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    // Both radios share this handler, and the id of the sender tells which way to combine.
    auto combineClick = [this](wxCommandEvent& e) {
        try {
            m_Model.SetCombineColumns(e.GetId() == FormatCtrlId(IDC_MSEL_COLUMNS));
            ShowState();
        } catch (...) {
            ReportCaughtException("Cannot Proceed", std::current_exception());
        }
    };
    rows->Bind(wxEVT_RADIOBUTTON, combineClick);
    columns->Bind(wxEVT_RADIOBUTTON, combineClick);
    // The destructor undoes this binding with the same arguments.
    BindReportSelection(*m_pList, &CMatrixSelectDlgWx::OnSelection, this);
    m_pList->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        PostPerformAction(m_pList);
        e.Skip();
    });
    // The plane text is checked when the focus leaves it, and also on Enter and before OK.
    m_pPlane->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        // Text events that arrive while ShowState runs are ignored. For the user's typing, the raw
        // text goes to the model and a check is requested under the field's id; PerformAction
        // carries it out.
        if (!m_bApplying) {
            m_Model.SetPlaneText(m_pPlane->GetValue().utf8_string());
            OnRequestAction(m_pPlane, m_pPlane->GetId());
        }
        e.Skip();
    });
    m_pPlane->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        // Enter requests the check and performs it at once, without waiting for the focus to move.
        OnRequestAction(m_pPlane, m_pPlane->GetId());
        OnPerformAction();
    });
    // The dimensions shown follow the components entered.
    auto takeComponents = [this]() {
        try {
            m_Model.SetComponentsText(m_pComps->GetValue().utf8_string());
            ShowState();
        } catch (...) {
            ReportCaughtException("Cannot Proceed", std::current_exception());
        }
    };
    m_pSpin->Bind(wxEVT_SPIN, [this, takeComponents](wxSpinEvent& e) {
        // ChangeValue sends no text event, so the components have to be taken explicitly in the
        // next step.
        m_pComps->ChangeValue(wxString::Format("%d", e.GetPosition()));
        takeComponents();
    });
    m_pComps->Bind(wxEVT_TEXT, [this, takeComponents](wxCommandEvent& e) {
        if (!m_bApplying)
            takeComponents();
        e.Skip();
    });
    // Comes last because ShowState uses the list, both edits and the spin button without testing
    // them for null.
    ShowState();
}

wxWindow* CMatrixSelectDlgWx::Window(int nId) const
{
    return FindWindow(FormatCtrlId(nId));
}

// The base destructor destroys the child controls after this class's part is gone. Unbinding here
// keeps a late selection event of the list from reaching a member function of a half-destroyed
// dialog.
CMatrixSelectDlgWx::~CMatrixSelectDlgWx()
{
    BindReportSelection(*m_pList, &CMatrixSelectDlgWx::OnSelection, this, false);
}

// The selection is not read in the event itself; SyncSelection is handed to SyncAfterListEvents
// together with the two flags.
void CMatrixSelectDlgWx::OnSelection(wxListEvent& e)
{
    e.Skip();
    SyncAfterListEvents(*this, m_bApplying, m_bSyncPending, [this]() { SyncSelection(); });
}

// Moves the list's selection into the model, then redraws, so rows the model did not accept as
// selected are shown as the model has them.
void CMatrixSelectDlgWx::SyncSelection()
{
    try {
        TakeReportSelection(*m_pList, m_Model);
        ShowState();
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
}

// Writes the whole state of the model into the controls: rows, visibility, checks, texts, spin
// range, dimensions and the OK button. It is called after each change handed to the model, apart
// from plain typing in the plane field.
void CMatrixSelectDlgWx::ShowState()
{
    m_bApplying = true;
    const SReportRowColours colours;
    for (long i = 0; i < m_pList->GetItemCount(); ++i) {
        ShowReportRow(*m_pList, i, m_Model.IsItemSelected(size_t(i)), m_Model.IsGrey(size_t(i)), colours);
        const std::vector<std::string> cols = Split(m_Model.GetEntryText(size_t(i)));
        // Column 0 keeps the name inserted at the start, so refreshing begins at 1. Missing texts
        // blank their cells: three texts in a list of five columns leave columns 3 and 4 empty.
        for (size_t c = 1; c < size_t(m_pList->GetColumnCount()); ++c)
            m_pList->SetItem(i, int(c), c < cols.size() ? Wx(cols[c]) : wxString());
    }
    for (int n : {IDC_MSEL_ROWS, IDC_MSEL_COLUMNS, IDC_MSEL_COMBINE, IDC_MSEL_ADDROWNAMES,
                  IDC_MSEL_ADDCOLNAMES, IDC_MSEL_PLANE, IDC_MSEL_PLANE_LABEL, IDC_MSEL_PC_LABEL,
                  IDC_MSEL_PCS_LABEL, IDC_MSEL_PCS, IDC_MSEL_PCS_SPIN}) {
        if (wxWindow* w = Window(n)) {
            w->Show(m_Model.IsShown(n));
            w->Enable(m_Model.IsEnabled(n));
        }
    }
    for (int n : {IDC_MSEL_INSERTNAMES, IDC_MSEL_ADDROWNAMES, IDC_MSEL_ADDCOLNAMES})
        if (auto* box = dynamic_cast<wxCheckBox*>(Window(n)))
            box->SetValue(m_Model.GetCheck(n));
    if (auto* r = dynamic_cast<wxRadioButton*>(Window(IDC_MSEL_COLUMNS)))
        r->SetValue(m_Model.GetCheck(IDC_MSEL_COLUMNS));
    if (auto* r = dynamic_cast<wxRadioButton*>(Window(IDC_MSEL_ROWS)))
        r->SetValue(m_Model.GetCheck(IDC_MSEL_ROWS));
    // An empty label in the model falls back to the default wording.
    const std::string label = m_Model.GetText(IDC_MSEL_PLANE_LABEL);
    if (auto* l = dynamic_cast<wxStaticText*>(Window(IDC_MSEL_PLANE_LABEL)))
        l->SetLabel(label.empty() ? wxString("Selected &plane:") : Wx(label));
    // The field is written when the text differs and not otherwise, since replacing an equal text
    // would disturb the caret while the user types. The components field below follows the same
    // rule.
    if (m_pPlane->GetValue().utf8_string() != m_Model.GetText(IDC_MSEL_PLANE))
        m_pPlane->ChangeValue(Wx(m_Model.GetText(IDC_MSEL_PLANE)));
    if (m_pComps->GetValue().utf8_string() != m_Model.GetText(IDC_MSEL_PCS))
        m_pComps->ChangeValue(Wx(m_Model.GetText(IDC_MSEL_PCS)));
    if (m_Model.IsShown(IDC_MSEL_PCS_SPIN)) {
        // The range is set before the value so that the value is judged against the current
        // limits. Text that is not a number, such as an empty field, leaves the spin position
        // alone.
        m_pSpin->SetRange(m_Model.GetSpinLow(), m_Model.GetSpinHigh());
        long n = 0;
        if (m_pComps->GetValue().ToLong(&n))
            m_pSpin->SetValue(int(n));
    }
    for (int n : {IDC_MSEL_NUMROWS, IDC_MSEL_NUMCOLS, IDC_MSEL_NUMELEMS})
        if (auto* t = dynamic_cast<wxStaticText*>(Window(n)))
            t->SetLabel(Wx(m_Model.GetText(n)));
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(m_Model.IsEnabled(IDC_MSEL_OK));
    m_bApplying = false;
    // Showing and hiding controls changes the space they need, so the sizers are run again.
    Layout();
}

// Handles the plane field's check and leaves other ids to the base class. The result is 1 when the
// planes are valid and 0 when they are refused.
int CMatrixSelectDlgWx::PerformAction(int nActionId, bool& bHandled)
{
    if (nActionId != FormatCtrlId(IDC_MSEL_PLANE))
        return CExtDialog::PerformAction(nActionId, bHandled);
    bHandled = true;
    m_Model.SetPlaneText(m_pPlane->GetValue().utf8_string());
    const bool bOk = m_Model.ValidatePlanes();
    // Runs before the caret is placed, because it may replace the field's text.
    ShowState();
    if (!bOk) {
        // A negative position means the model has no particular place to point at, and the caret
        // is left alone.
        const int nCaret = m_Model.GetCaretAfterRefusal();
        if (nCaret >= 0)
            m_pPlane->SetCaretAfterFocus(nCaret);
        // The focus may be on its way to another control while this runs, so returning it is
        // postponed until the current events are done. The lambda captures the field's pointer and
        // not the dialog.
        m_pPlane->CallAfter([p = m_pPlane]() { p->SetFocus(); });
    }
    return bOk ? 1 : 0;
}

bool CMatrixSelectDlgWx::TransferDataFromWindow()
{
    try {
        // The components are handed over once more so that Ok judges the text now in the field;
        // the plane text is already in the model from its change events.
        m_Model.SetComponentsText(m_pComps->GetValue().utf8_string());
        return m_Model.Ok();
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
        return false;
    }
}

bool CWxMatrixChooser::ChooseMatrices(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items,
                                      SMatrixChoice& choice)
{
    // With nothing to choose from, the answer is the same false as for a cancel.
    if (items.empty())
        return false;
    CMatrixSelectDlg model(setup, items, choice);
    // Open must precede the dialog, whose constructor already reads the caption, the columns and
    // the entries from the model.
    model.Open();
    CMatrixSelectDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}
