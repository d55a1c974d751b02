/*
 * Shows the import and export options of delimited text in two modal dialogs, each working on a
 * model it holds by reference. A constructor fills its controls from the model; later ReadControls
 * copies them back, and UpdateEnabling then asks the model which controls apply. OK goes through
 * AcceptOK, which closes the dialog only when the model takes the values. The controls are not
 * kept as members but looked up by a window id computed from their number, so creation and reading
 * must agree on number and class. The chooser at the end builds model and dialog for each request
 * and reports whether the user pressed OK.
 */
#include "ui/editor/AsciiDlgsWx.h"

#include "base/ErrorMsg.h"
#include "base/HelpHook.h"
#include "impexp/AsciiHandler.h"
#include "scopes/ScopeDlgs.h"
#include "scopes/ScopeInfo.h"
#include "ui/controls/Controls.h"
#include "ui/controls/ExtControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <exception>
#include <utility>

namespace {

// Gives null when no child has the id or when the child is of another class than T. The functions
// that read values use the result directly, so the constructor must have created each control they
// ask for, with the class they name.
template <class T>
T* Ctrl(wxWindow* w, int nControl)
{
    return dynamic_cast<T*>(w->FindWindow(AsciiCtrlId(nControl)));
}

// The models hold their strings as UTF-8. The way back from a control is utf8_string(), so text
// outside ASCII survives the round trip.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// A count: its label, its edit and a spin button that writes the edit.
void AddCount(wxWindow* parent, wxFlexGridSizer* grid, int idLabel, const char* sLabel, int idEdit,
              int idSpin, const std::string& sValue, int nMax)
{
    grid->Add(new wxStaticText(parent, AsciiCtrlId(idLabel), sLabel), 0, wxALIGN_CENTER_VERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* edit = new wxTextCtrl(parent, AsciiCtrlId(idEdit), Wx(sValue), wxDefaultPosition, wxSize(80, -1));
    auto* spin = new wxSpinButton(parent, AsciiCtrlId(idSpin), wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(0, nMax);
    // The spin button must start inside its range, while the edit keeps its text as it came. If
    // ReadDlgInt gives 250 and nMax is 100, the button starts at 100 and the edit is left alone.
    spin->SetValue(std::clamp(ReadDlgInt(sValue), 0, nMax));
    // ChangeValue sends no wxEVT_TEXT, where SetValue would. The click therefore does not come
    // back through the edit's handler below, which would set the spin button again.
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& e) { edit->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    // Keeps the button level with typed text, so that the next click steps from the typed number
    // and not from the last clicked one. A number out of range is clamped for the button only; the
    // text stays as typed until the model judges it. Skip lets other handlers of the edit see the
    // event too.
    edit->Bind(wxEVT_TEXT, [spin, nMax](wxCommandEvent& e) {
        spin->SetValue(std::clamp(ReadDlgInt(e.GetString().utf8_string()), 0, nMax));
        e.Skip();
    });
    row->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    // Clear of the frame of the box around it.
    row->AddSpacer(parent->FromDIP(6));
    // Label and row each take one cell, so the grid must have two columns. The second is the
    // growable one in the callers, which gives spare width to the edit.
    grid->Add(row, 0, wxEXPAND);
}

/// A qualifier group: double quote, single quote, none.
wxStaticBoxSizer* QualifierGroup(wxWindow* parent, int idBox, const char* sTitle, int idFirst,
                                 const char* const labels[3], char cShown)
{
    // wxID_ANY is passed on unconverted: it is -1, and AsciiCtrlId would turn it into -40001, an
    // ordinary id instead of "choose one".
    auto* box = new wxStaticBox(parent, idBox == wxID_ANY ? wxID_ANY : AsciiCtrlId(idBox), sTitle);
    auto* s = new wxStaticBoxSizer(box, wxVERTICAL);
    // The order ties three things together: the labels, the control numbers counted up from
    // idFirst, and the tests in QualifierFromRadios. The single quote, for example, is index 1 and
    // so the control idFirst + 1. Zero stands for no qualifier.
    const char qualifiers[3] = {'"', '\'', 0};
    for (int i = 0; i < 3; ++i) {
        // wxRB_GROUP on the first radio opens a new group that the next two join. Without it the
        // name and numeric qualifiers could end up in one group, and choosing one would clear the
        // other.
        auto* r = new wxRadioButton(box, AsciiCtrlId(idFirst + i), labels[i], wxDefaultPosition,
                                    wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        r->SetValue(qualifiers[i] == cShown);
        s->Add(r, 0, wxALL, 3);
    }
    return s;
}

// The inverse of the selection made in QualifierGroup. The third radio is not asked: when neither
// quote is selected, the answer is none.
char QualifierFromRadios(wxWindow* w, int idFirst)
{
    if (Ctrl<wxRadioButton>(w, idFirst)->GetValue())
        return '"';
    if (Ctrl<wxRadioButton>(w, idFirst + 1)->GetValue())
        return '\'';
    return 0;
}

// Both dialogs and SetAsciiDlgHelp share this one hook. It is created on the first call and lives
// until the program ends, so it can be set before a dialog exists.
CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

/// OK, Cancel and, when help is installed, Help with the dialog's context (which F1 presses, as in
/// every dialog).
wxSizer* Buttons(wxDialog* d, int32_t nDialogId)
{
    auto* s = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(d, wxID_OK, "OK");
    // Enter presses the default button.
    ok->SetDefault();
    s->AddButton(ok);
    s->AddButton(new wxButton(d, wxID_CANCEL, "Cancel"));
    // Tested while the dialog is being built, so help that is installed later shows up only in
    // dialogs created after that.
    if (Help().IsSet()) {
        s->AddButton(new wxButton(d, wxID_HELP, "Help"));
        // The handler runs long after this function has returned, so it takes the dialog id by
        // value. The hook is asked for again at the click rather than captured.
        d->Bind(
            wxEVT_BUTTON, [nDialogId](wxCommandEvent&) { Help().Show(HelpContextOfDialog(nDialogId)); },
            wxID_HELP);
    }
    // Puts the added buttons in the order the platform uses, and so has to follow the last
    // AddButton.
    s->Realize();
    return s;
}

/// Selects and focuses the text of a refused edit.
void SelectEdit(wxWindow* w, int id)
{
    // The refused control need not be a text edit. For any other kind, or for a number without a
    // window, the lookup gives null and the focus stays where it is.
    if (auto* e = Ctrl<wxTextCtrl>(w, id)) {
        e->SetFocus();
        e->SelectAll();
    }
}

/// The layout radios of the file format box, "Flat ASCII (stream)" and "Wide ASCII (block)".
std::pair<wxRadioButton*, wxRadioButton*> LayoutRadios(wxWindow* box, bool bStream)
{
    // The two radios form a group because they are created one right after the other, the first
    // with wxRB_GROUP. Their place in the sizers does not matter: the import dialog puts the count
    // fields between them. A radio created between these two would join the group.
    auto* stream = new wxRadioButton(box, AsciiCtrlId(IDC_ASCII_STREAM), "&Flat ASCII (stream)",
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* block = new wxRadioButton(box, AsciiCtrlId(IDC_ASCII_BLOCK), "&Wide ASCII (block)");
    stream->SetValue(bStream);
    block->SetValue(!bStream);
    return {stream, block};
}

/// The name and numeric qualifier groups side by side.
wxSizer* QualifierGroups(wxWindow* parent, char cNameQualifier, char cNumQualifier)
{
    static const char* const kName[3] = {"&Double quote", "S&ingle quote", "&None"};
    static const char* const kNum[3] = {"D&ouble quote", "Sin&gle quote", "Non&e"};
    auto* qualifiers = new wxBoxSizer(wxHORIZONTAL);
    qualifiers->Add(QualifierGroup(parent, IDC_ASCII_NAMEQUAL_GROUP, "Name qualifier",
                                   IDC_ASCII_NAMEQUAL_DOUBLE, kName, cNameQualifier),
                    1, wxEXPAND | wxRIGHT, 6);
    // This box gets no control number, unlike the one for names. Enabling by number therefore
    // reaches the box and radios of the name qualifier, while the frame of this group stays as it
    // is.
    qualifiers->Add(
        QualifierGroup(parent, wxID_ANY, "Numeric qualifier", IDC_ASCII_NUMQUAL_DOUBLE, kNum, cNumQualifier),
        1, wxEXPAND);
    return qualifiers;
}

/// The file format box on the left, the qualifiers over the delimiters on the right.
wxSizer* FormatColumns(wxSizer* format, wxSizer* qualifiers, wxSizer* delims)
{
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(qualifiers, 0, wxEXPAND | wxBOTTOM, 6);
    right->Add(delims, 0, wxEXPAND);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(format, 0, wxEXPAND | wxRIGHT, 8);
    // Proportion 1 gives the spare width to the right column; the format box keeps its own width.
    columns->Add(right, 1, wxEXPAND);
    return columns;
}

/// The label and edit of the text that stands for a missing value.
wxSizer* MissingRow(wxWindow* parent, const char* sLabel, const std::string& sMissing)
{
    auto* missing = new wxBoxSizer(wxHORIZONTAL);
    missing->Add(new wxStaticText(parent, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    missing->Add(new wxTextCtrl(parent, AsciiCtrlId(IDC_ASCII_MISSING), Wx(sMissing)), 1);
    return missing;
}

/// OK: the model from the controls; the dialog ends when the model takes them, else the refused
/// edit is selected.
template <class Model>
void AcceptOK(wxDialog* d, Model& model, const std::function<void()>& readControls, const char* sFailure)
{
    // Covers the reading as well as the check, so an exception does not leave the event handler.
    // It is reported under sFailure and the dialog stays open with the user's entries.
    try {
        // OnOK looks at the model and not at the controls, so the latest entries have to be copied
        // first.
        readControls();
        if (model.OnOK())
            d->EndModal(wxID_OK);
        else
            SelectEdit(d, model.FailedControl());
    } catch (...) {
        ReportCaughtException(sFailure, std::current_exception());
    }
}

} // namespace

// --- import ---------------------------------------------------------------------------------------

CAsciiImportDlg::CAsciiImportDlg(wxWindow* pParent, CAsciiImportDlgModel& model)
    : wxDialog(pParent, wxID_ANY, "Import ASCII"), m_Model(model)
{
    // Building the dialog only reads the model; the const reference makes the compiler hold to
    // that.
    const CAsciiImportDlgModel& m = model;

    // File format: the layout, its counts and the names.
    auto* formatBox = new wxStaticBox(this, wxID_ANY, "File format");
    auto* format = new wxStaticBoxSizer(formatBox, wxVERTICAL);
    auto [stream, block] = LayoutRadios(formatBox, m.IsStream());
    format->Add(stream, 0, wxALL, 3);
    auto* counts = new wxFlexGridSizer(2, 4, 8);
    counts->AddGrowableCol(1);
    // The label has a control number too, so that UpdateEnabling can grey it together with its
    // edit and spin button.
    AddCount(formatBox, counts, IDC_ASCII_SAMPLES_LABEL, "No. of &samples:", IDC_ASCII_SAMPLES,
             IDC_ASCII_SAMPLES_SPIN, m.m_sSamples, ASCII_MAX_SAMPLES);
    AddCount(formatBox, counts, IDC_ASCII_VARS_LABEL, "No. of &variables:", IDC_ASCII_VARS,
             IDC_ASCII_VARS_SPIN, m.m_sVars, ASCII_MAX_VARS);
    format->Add(counts, 0, wxEXPAND | wxLEFT | wxBOTTOM, 20);
    format->Add(block, 0, wxALL, 3);
    auto* header = new wxFlexGridSizer(2, 4, 8);
    header->AddGrowableCol(1);
    AddCount(formatBox, header, IDC_ASCII_HEADER_LABEL, "&Header lines to skip:", IDC_ASCII_HEADER,
             IDC_ASCII_HEADER_SPIN, m.m_sHeaderLines, ASCII_MAX_HEADER_LINES);
    format->Add(header, 0, wxEXPAND | wxLEFT, 20);
    auto* varNames =
        new wxCheckBox(formatBox, AsciiCtrlId(IDC_ASCII_VARNAMES), "First &row is variable names");
    auto* samNames =
        new wxCheckBox(formatBox, AsciiCtrlId(IDC_ASCII_SAMNAMES), "First &column is sample names");
    varNames->SetValue(m.m_bVarNames);
    samNames->SetValue(m.m_bSamNames);
    auto* names = new wxBoxSizer(wxVERTICAL);
    names->Add(varNames, 0, wxTOP, 8);
    names->Add(samNames, 0, wxTOP | wxBOTTOM, 4);
    format->Add(names, 0, wxLEFT, 20);

    // The qualifiers and the delimiters.
    wxSizer* qualifiers = QualifierGroups(this, m.m_cNameQualifier, m.m_cNumQualifier);
    auto* delimBox = new wxStaticBox(this, wxID_ANY, "Item delimiters");
    auto* delims = new wxStaticBoxSizer(delimBox, wxVERTICAL);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    // The checkboxes are children of the static box, not of the dialog. FindWindow searches nested
    // children, so Ctrl still finds them from the dialog.
    auto check = [&](int id, const char* label, bool b) {
        auto* c = new wxCheckBox(delimBox, AsciiCtrlId(id), label);
        c->SetValue(b);
        checks->Add(c, 0, wxALL, 3);
        return c;
    };
    check(IDC_ASCII_COMMA, "Co&mma", m.m_bComma);
    check(IDC_ASCII_SEMICOLON, "Semico&lon", m.m_bSemicolon);
    check(IDC_ASCII_SPACE, "Sp&ace", m.m_bSpace);
    delims->Add(checks, 0);
    auto* otherRow = new wxBoxSizer(wxHORIZONTAL);
    auto* other = new wxCheckBox(delimBox, AsciiCtrlId(IDC_ASCII_OTHER), "Ot&her(s):");
    other->SetValue(m.m_bOther);
    otherRow->Add(other, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    otherRow->Add(new wxTextCtrl(delimBox, AsciiCtrlId(IDC_ASCII_OTHER_TEXT), Wx(m.m_sOther)), 1,
                  wxALIGN_CENTER_VERTICAL | wxALL, 3);
    delims->Add(otherRow, 0, wxEXPAND);
    delims->Add(new wxStaticText(delimBox, wxID_ANY,
                                 "A tab separates items too, except inside the fields of\na text of commas, "
                                 "semicolons or other delimiters."),
                0, wxALL, 3);

    wxSizer* columns = FormatColumns(format, qualifiers, delims);
    wxSizer* missing = MissingRow(this, "String re&presentation of missing data:", m.m_sMissing);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 1, wxEXPAND | wxALL, 10);
    top->Add(missing, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(Buttons(this, ASCII_IMPORT_DIALOG), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    // Command events travel up from a control to its parents, so the dialog can catch them by id
    // although the radios are children of the box. The layout and the "other" checkbox trigger a
    // new enabling at once; the remaining fields are picked up by the next ReadControls.
    for (int id : {IDC_ASCII_STREAM, IDC_ASCII_BLOCK})
        Bind(
            wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); }, AsciiCtrlId(id));
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); }, AsciiCtrlId(IDC_ASCII_OTHER));
    // Takes the place of the standard handling in wxDialog, which would close the dialog. Since
    // the event is not skipped, the dialog ends only through AcceptOK.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // Has to come after the last control is created, because it reads them all through
    // ReadControls. It also brings the first display in line with the model.
    UpdateEnabling();
    CentreOnParent();
}

// Copies the state of the controls into the model without checking it: the counts go over as text,
// even half typed. It runs at each change of enabling as well as at OK, so it must stay free of
// messages and of conditions that could refuse.
void CAsciiImportDlg::ReadControls()
{
    CAsciiImportDlgModel& m = m_Model;
    auto text = [this](int id) { return Ctrl<wxTextCtrl>(this, id)->GetValue().utf8_string(); };
    auto checked = [this](int id) { return Ctrl<wxCheckBox>(this, id)->GetValue(); };
    m.SetStream(Ctrl<wxRadioButton>(this, IDC_ASCII_STREAM)->GetValue());
    m.m_sSamples = text(IDC_ASCII_SAMPLES);
    m.m_sVars = text(IDC_ASCII_VARS);
    m.m_sHeaderLines = text(IDC_ASCII_HEADER);
    m.m_bVarNames = checked(IDC_ASCII_VARNAMES);
    m.m_bSamNames = checked(IDC_ASCII_SAMNAMES);
    // Passes the number of the group's first radio; the other two are found by counting up from
    // it.
    m.m_cNameQualifier = QualifierFromRadios(this, IDC_ASCII_NAMEQUAL_DOUBLE);
    m.m_cNumQualifier = QualifierFromRadios(this, IDC_ASCII_NUMQUAL_DOUBLE);
    m.m_bComma = checked(IDC_ASCII_COMMA);
    m.m_bSemicolon = checked(IDC_ASCII_SEMICOLON);
    m.m_bSpace = checked(IDC_ASCII_SPACE);
    m.m_bOther = checked(IDC_ASCII_OTHER);
    m.m_sOther = text(IDC_ASCII_OTHER_TEXT);
    m.m_sMissing = text(IDC_ASCII_MISSING);
}

// The model is brought up to date first, since IsEnabled is asked of the model. Without that the
// controls would be enabled by the choice before the click.
void CAsciiImportDlg::UpdateEnabling()
{
    ReadControls();
    // Walks the whole run of numbers from the samples label to the last name qualifier. Numbers in
    // the run without a window are passed over. A control given a number inside this run is
    // enabled by the model without further code, and one outside it needs a line of its own, as
    // the edit below has.
    for (int id = IDC_ASCII_SAMPLES_LABEL; id <= IDC_ASCII_NAMEQUAL_NONE; ++id)
        if (wxWindow* w = FindWindow(AsciiCtrlId(id)))
            w->Enable(m_Model.IsEnabled(id));
    FindWindow(AsciiCtrlId(IDC_ASCII_OTHER_TEXT))->Enable(m_Model.IsEnabled(IDC_ASCII_OTHER_TEXT));
}

void CAsciiImportDlg::OnOK()
{
    AcceptOK(
        this, m_Model, [this] { ReadControls(); }, "Unable to import");
}

// --- export ---------------------------------------------------------------------------------------

namespace {

// One choice of delimiter: the number that serves both as control and as the model's value, and
// the text of its radio.
struct SDelimiterRadio {
    int nControl;
    const char* sLabel;
};
// This table drives the creation, the event binding, the reading and the refreshing of the radios,
// so a new delimiter is one more entry. The order is the order on screen, three to a row: comma,
// space and semicolon, then tab, CR/LF and other. The first entry opens the radio group.
constexpr SDelimiterRadio kDelimiters[] = {
    {IDC_ASCII_DELIM_COMMA, "&Comma"},         {IDC_ASCII_DELIM_SPACE, "S&pace"},
    {IDC_ASCII_DELIM_SEMICOLON, "Se&micolon"}, {IDC_ASCII_DELIM_TAB, "&Tab"},
    {IDC_ASCII_DELIM_CRLF, "C&R/LF"},          {IDC_ASCII_DELIM_OTHER, "Ot&her:"},
};

} // namespace

CAsciiExportDlg::CAsciiExportDlg(wxWindow* pParent, CAsciiExportDlgModel& model)
    : wxDialog(pParent, wxID_ANY, "Export ASCII"), m_Model(model)
{
    const CAsciiExportDlgModel& m = model;

    // The sets.
    auto* setsBox = new wxStaticBox(this, wxID_ANY, "Sets");
    auto* sets = new wxStaticBoxSizer(setsBox, wxVERTICAL);
    auto* setGrid = new wxFlexGridSizer(3, 6, 8);
    setGrid->AddGrowableCol(1);
    auto setRow = [&](const char* sLabel, int idCombo, int idDefine, CSetComboModel& combo) {
        setGrid->Add(new wxStaticText(setsBox, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
        auto* c = new CSetComboBox(setsBox, AsciiCtrlId(idCombo), wxDefaultPosition, wxSize(280, -1));
        c->InitColumns();
        // The combo works directly on the set model inside the dialog's model and holds a pointer
        // to it. That is why ReadControls has nothing to fetch for the sets, and why the model
        // must outlive the dialog.
        c->BindModel(&combo);
        setGrid->Add(c, 1, wxEXPAND);
        setGrid->Add(new wxButton(setsBox, AsciiCtrlId(idDefine), "Define..."), 0);
    };
    setRow("&Sample set:", IDC_ASCII_SAMSET, IDC_ASCII_SAMSET_DEFINE, model.m_SamSets);
    setRow("&Variable set:", IDC_ASCII_VARSET, IDC_ASCII_VARSET_DEFINE, model.m_VarSets);
    sets->Add(setGrid, 0, wxEXPAND | wxALL, 4);

    // File format.
    auto* formatBox = new wxStaticBox(this, wxID_ANY, "File format");
    auto* format = new wxStaticBoxSizer(formatBox, wxVERTICAL);
    auto [stream, block] = LayoutRadios(formatBox, m.IsStream());
    auto* varNames =
        new wxCheckBox(formatBox, AsciiCtrlId(IDC_ASCII_EXP_VARNAMES), "I&nclude variable names");
    auto* samNames = new wxCheckBox(formatBox, AsciiCtrlId(IDC_ASCII_EXP_SAMNAMES), "Incl&ude sample names");
    varNames->SetValue(m.m_bVarNames);
    samNames->SetValue(m.m_bSamNames);
    format->Add(stream, 0, wxALL, 3);
    format->Add(block, 0, wxALL, 3);
    format->Add(varNames, 0, wxLEFT | wxTOP, 20);
    format->Add(samNames, 0, wxLEFT | wxTOP | wxBOTTOM, 20);

    // Qualifiers and the delimiter.
    wxSizer* qualifiers = QualifierGroups(this, m.m_cNameQualifier, m.m_cNumQualifier);
    auto* delimBox = new wxStaticBox(this, wxID_ANY, "Item delimiter");
    auto* delims = new wxStaticBoxSizer(delimBox, wxVERTICAL);
    auto* radios = new wxFlexGridSizer(3, 4, 12);
    bool bFirst = true;
    for (const SDelimiterRadio& d : kDelimiters) {
        auto* r = new wxRadioButton(delimBox, AsciiCtrlId(d.nControl), d.sLabel, wxDefaultPosition,
                                    wxDefaultSize, bFirst ? wxRB_GROUP : 0);
        bFirst = false;
        r->SetValue(m.GetDelimiter() == d.nControl);
        // This radio and its edit share one cell of the grid. Added separately, the edit would
        // take a cell of its own and start a third row.
        if (d.nControl == IDC_ASCII_DELIM_OTHER) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(r, 0, wxALIGN_CENTER_VERTICAL);
            row->Add(new wxTextCtrl(delimBox, AsciiCtrlId(IDC_ASCII_DELIM_OTHER_TEXT),
                                    Wx(m.m_sOtherDelimiter), wxDefaultPosition, wxSize(50, -1)),
                     0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
            radios->Add(row, 0, wxALIGN_CENTER_VERTICAL);
        } else {
            radios->Add(r, 0, wxALIGN_CENTER_VERTICAL);
        }
    }
    delims->Add(radios, 0, wxALL, 4);
    wxSizer* columns = FormatColumns(format, qualifiers, delims);

    wxSizer* missing = MissingRow(this, "String representation of missing d&ata:", m.m_sMissing);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(sets, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    top->Add(columns, 1, wxEXPAND | wxALL, 10);
    top->Add(missing, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(Buttons(this, ASCII_EXPORT_DIALOG), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    // Wraps an action into an event handler that reports an exception instead of letting it out
    // into the event loop. The action is copied into the handler, because the local variables of
    // the constructor are gone when it runs.
    auto guarded = [](auto f) {
        return [f](wxCommandEvent&) {
            try {
                f();
            } catch (...) {
                ReportCaughtException("Unable to export", std::current_exception());
            }
        };
    };
    for (int id : {IDC_ASCII_STREAM, IDC_ASCII_BLOCK})
        Bind(wxEVT_RADIOBUTTON, guarded([this] { UpdateEnabling(); }), AsciiCtrlId(id));
    for (const SDelimiterRadio& d : kDelimiters)
        Bind(wxEVT_RADIOBUTTON, guarded([this] { UpdateEnabling(); }), AsciiCtrlId(d.nControl));
    // The controls are read first, so that the model holds the current entries when the set
    // definition starts from it.
    Bind(wxEVT_BUTTON, guarded([this] {
             ReadControls();
             m_Model.OnDefineSamSet();
         }),
         AsciiCtrlId(IDC_ASCII_SAMSET_DEFINE));
    Bind(wxEVT_BUTTON, guarded([this] {
             ReadControls();
             m_Model.OnDefineVarSet();
         }),
         AsciiCtrlId(IDC_ASCII_VARSET_DEFINE));
    // Needs no guard, as AcceptOK catches what is thrown.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    UpdateEnabling();
    CentreOnParent();
}

// The set combos are not read here because they work on the model themselves. All other entries
// are copied unchecked, as in the import dialog.
void CAsciiExportDlg::ReadControls()
{
    CAsciiExportDlgModel& m = m_Model;
    auto checked = [this](int id) { return Ctrl<wxCheckBox>(this, id)->GetValue(); };
    // The delimiter before the layout: block layout moves CR/LF to the comma.
    for (const SDelimiterRadio& d : kDelimiters)
        if (Ctrl<wxRadioButton>(this, d.nControl)->GetValue())
            m.SelectDelimiter(d.nControl);
    // With CR/LF selected and block just clicked, the loop first passes CR/LF and this call then
    // moves the model to the comma. In the opposite order the radio, still on CR/LF, would be
    // passed to the model again after the move.
    m.SetStream(Ctrl<wxRadioButton>(this, IDC_ASCII_STREAM)->GetValue());
    m.m_bVarNames = checked(IDC_ASCII_EXP_VARNAMES);
    m.m_bSamNames = checked(IDC_ASCII_EXP_SAMNAMES);
    m.m_cNameQualifier = QualifierFromRadios(this, IDC_ASCII_NAMEQUAL_DOUBLE);
    m.m_cNumQualifier = QualifierFromRadios(this, IDC_ASCII_NUMQUAL_DOUBLE);
    m.m_sOtherDelimiter = Ctrl<wxTextCtrl>(this, IDC_ASCII_DELIM_OTHER_TEXT)->GetValue().utf8_string();
    m.m_sMissing = Ctrl<wxTextCtrl>(this, IDC_ASCII_MISSING)->GetValue().utf8_string();
}

// Data go both ways here: controls to model, then the delimiter back to the radios, then the
// enabling. Setting a radio in code sends no event, so the handler does not call itself.
void CAsciiExportDlg::UpdateEnabling()
{
    ReadControls();
    // The model may have moved the delimiter (CR/LF in block layout becomes the comma).
    for (const SDelimiterRadio& d : kDelimiters)
        Ctrl<wxRadioButton>(this, d.nControl)->SetValue(m_Model.GetDelimiter() == d.nControl);
    // The controls that depend on a choice are listed one by one, since their numbers are not
    // taken as one run here. A new control of that kind must be added to the list.
    for (int id :
         {IDC_ASCII_EXP_VARNAMES, IDC_ASCII_EXP_SAMNAMES, IDC_ASCII_NAMEQUAL_GROUP, IDC_ASCII_NAMEQUAL_DOUBLE,
          IDC_ASCII_NAMEQUAL_SINGLE, IDC_ASCII_NAMEQUAL_NONE, IDC_ASCII_DELIM_CRLF,
          IDC_ASCII_DELIM_OTHER_TEXT, IDC_ASCII_SAMSET_DEFINE, IDC_ASCII_VARSET_DEFINE})
        if (wxWindow* w = FindWindow(AsciiCtrlId(id)))
            w->Enable(m_Model.IsEnabled(id));
}

void CAsciiExportDlg::OnOK()
{
    AcceptOK(
        this, m_Model, [this] { ReadControls(); }, "Unable to export");
}

// --- the chooser -----------------------------------------------------------------------------------

namespace {

// Holds no state of its own, so one instance serves all requests, one after the other or nested.
class CWxAsciiChooser : public CAsciiOptionsChooser {
public:
    bool ChooseImportOptions(CAsciiOptions& options, int, const CAsciiOptions* pProposal) override
    {
        // Declared before the dialog and so destroyed after it, which the dialog's reference to it
        // requires. The model gets a pointer to the caller's options.
        CAsciiImportDlgModel model(&options, pProposal);
        CAsciiImportDlg dlg(ActiveParent(), model);
        return dlg.ShowModal() == wxID_OK;
    }
    bool ChooseExportOptions(CAsciiOptions& options, CScopeInfo& scope, std::string& sSamSet,
                             std::string& sVarSet) override
    {
        CAsciiExportDlgModel model(&scope, &options);
        CAsciiExportDlg dlg(ActiveParent(), model);
        void* pOldParent = scope.GetParentWindow();
        // While the dialog is open it is the parent window of the scope. The scope stores a void
        // pointer, so the address is converted to wxWindow* first: whoever casts it back to
        // wxWindow* must get the same base address.
        scope.SetParentWindow(static_cast<wxWindow*>(&dlg));
        const int rc = dlg.ShowModal();
        // Restored before the result is looked at, so that Cancel too leaves no pointer to the
        // dialog, which is destroyed on return.
        scope.SetParentWindow(pOldParent);
        if (rc != wxID_OK)
            return false;
        // The caller's set names are written only after OK; a cancelled dialog leaves them as they
        // were.
        sSamSet = model.GetSamSetName();
        sVarSet = model.GetVarSetName();
        return true;
    }
};

} // namespace

// Call this before a dialog is opened, as the Help button is decided while the dialog is built.
void SetAsciiDlgHelp(std::function<void(int32_t nContext)> help)
{
    Help().Set(std::move(help));
}

void InstallAsciiDialogs()
{
    // The registration keeps a pointer, so the object has to live until the program ends. A second
    // call installs the same object again.
    static CWxAsciiChooser chooser;
    SetAsciiOptionsChooser(&chooser);
}
