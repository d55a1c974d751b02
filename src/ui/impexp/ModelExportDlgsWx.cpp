/*
 * Builds the wxWidgets dialogs of the model exports over toolkit-free model objects. A chooser at
 * the end opens the model over the offer and the choice, then the dialog's constructor fills its
 * controls from the model. Controls are found again by their mapped ids, so building, reading and
 * refreshing share the ids instead of a pointer per field. Handlers first call Read() to copy what
 * the user typed into the model, then let the model act, and then show its new state. The shared
 * base supplies the rows, the PCs field with its check, the focus return and the reporting of
 * exceptions.
 */
#include "ui/impexp/ModelExportDlgsWx.h"

#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "scopes/ScopeDlgs.h"
#include "setup/SelectTransDlg.h"
#include "ui/controls/Controls.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/impexp/FormatHelpWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <type_traits>

namespace {

// The models keep their text in UTF-8, and Text() converts back with utf8_string(). Bytes that are
// not valid UTF-8 give an empty string here.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Controls are created and looked up through the same mapping. An unmapped id given to a control
// would leave Window() unable to find it.
int Id(int n)
{
    return FormatCtrlId(n);
}

CExtEdit* Edit(wxWindow* pParent, int nId, const std::string& s, int nMax, int nWidth = 220)
{
    // The limit first: a longer text given to the constructor would be cut to the default one.
    auto* e = new CExtEdit(pParent, Id(nId), "", wxDefaultPosition, wxSize(nWidth, -1));
    // A limit of zero or less means 255: the name field of the NSAS sheet passes 0 and so takes up
    // to 255 characters.
    e->SetMaxLength(static_cast<unsigned long>(nMax > 0 ? nMax : 255));
    // ChangeValue raises no text event, so filling the field does not look like typing.
    e->ChangeValue(Wx(s));
    e->SetRequestOnLeave(false);
    return e;
}

// For values the user may see and copy but not edit; the Read() methods leave these fields out.
wxTextCtrl* ReadOnly(wxWindow* pParent, int nId, const std::string& s)
{
    return new wxTextCtrl(pParent, Id(nId), Wx(s), wxDefaultPosition, wxSize(160, -1), wxTE_READONLY);
}

} // namespace

// ---- shared ---------------------------------------------------------------------------------------

CModelExportDlgWx::CModelExportDlgWx(wxWindow* pParent, const wxString& sTitle)
    : CExtDialog(pParent, wxID_ANY, sTitle)
{}

// The search goes down through nested children, so controls on notebook pages or inside a static
// box are found from the dialog itself.
wxWindow* CModelExportDlgWx::Window(int nId) const
{
    return FindWindow(Id(nId));
}

// A missing control, or one that is not a text control, reads as an empty string. Static labels
// therefore read as empty too, although ShowText() can write them.
std::string CModelExportDlgWx::Text(int nId) const
{
    auto* t = dynamic_cast<wxTextCtrl*>(Window(nId));
    return t ? t->GetValue().utf8_string() : std::string();
}

// Writes either an edit or a static label, whichever the id belongs to, and does nothing for an
// absent control. The edit is set without a text event, so showing a value does not start the PCs
// check bound in MakePCs().
void CModelExportDlgWx::ShowText(int nId, const std::string& s)
{
    if (auto* t = dynamic_cast<wxTextCtrl*>(Window(nId)))
        t->ChangeValue(Wx(s));
    else if (auto* l = dynamic_cast<wxStaticText*>(Window(nId)))
        l->SetLabel(Wx(s));
}

// Adds exactly two cells, label and field, which is what keeps the rows of a two-column grid
// aligned. A negative nLabelId gives an anonymous label; pass a real id when the label must later
// be hidden with its field.
void CModelExportDlgWx::AddRow(wxWindow* pParent, wxSizer* pGrid, const char* sLabel, wxWindow* pCtrl,
                               int nLabelId)
{
    auto* label = new wxStaticText(pParent, nLabelId < 0 ? wxID_ANY : Id(nLabelId), sLabel);
    // The control follows its label in the tab order (it was made first).
    pCtrl->MoveAfterInTabOrder(label);
    pGrid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(pCtrl, 1, wxEXPAND);
}

// Makes the PCs edit and its up-down and ties them together in both directions. The returned sizer
// belongs to nobody until the caller adds it to another one.
wxSizer* CModelExportDlgWx::MakePCs(wxWindow* pParent, int32_t nMin, int32_t nMax)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* edit = new CExtEdit(pParent, Id(IDC_MEXP_PCS), "", wxDefaultPosition, wxSize(60, -1));
    edit->SetLegalChars("0123456789", true);
    auto* spin = new wxSpinButton(pParent, Id(IDC_MEXP_PCS_SPIN), wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS | wxSP_WRAP);
    // Keeps the range from being inverted when the offer has fewer components than the minimum:
    // nMin 1 with nMax 0 gives the range 1 to 1.
    spin->SetRange(nMin, std::max(nMin, nMax));
    // An up-down takes no focus: Tab goes on to the next field, whose focus runs the check.
    spin->SetCanFocus(false);
    row->Add(edit, 0);
    row->Add(spin, 0, wxEXPAND);
    // ChangeValue keeps an arrow click from coming back through the text handler below.
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& e) { edit->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    edit->Bind(wxEVT_TEXT, [this, edit, spin](wxCommandEvent& e) {
        long n = 0;
        // Only a number within the range moves the up-down. With a range of 1 to 10, typing "12"
        // sets it to 1 after the first digit and leaves it there after the second.
        if (edit->GetValue().ToLong(&n) && n >= spin->GetMin() && n <= spin->GetMax())
            spin->SetValue(int(n));
        // The id handed on is already the mapped one, which is why PerformAction() compares with
        // Id(IDC_MEXP_PCS) and not with the bare constant.
        OnRequestAction(edit, edit->GetId());
        e.Skip();
    });
    return row;
}

CExtComboBox* CModelExportDlgWx::MakeNameCombo(wxWindow* pParent, int nId, const ComboEntries& entries,
                                               int nSel)
{
    auto* c = new CExtComboBox(pParent, Id(nId), wxDefaultPosition, wxSize(220, -1));
    c->SetColumnPos(0);
    c->SetColumnPos(170);
    c->SetLastRightAdjust(true);
    for (const auto& [text, data] : entries)
        c->AddItem(text, data);
    // An index of -1 or one past the end leaves the selection untouched, so an empty list of
    // entries is accepted.
    if (nSel >= 0 && unsigned(nSel) < c->GetCount())
        c->SetSelection(nSel);
    return c;
}

// Two columns with gaps of 6 and 8 pixels; the second column, that of the fields, takes the extra
// width when the dialog is wider than needed.
wxFlexGridSizer* CModelExportDlgWx::FieldGrid()
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    return grid;
}

// On refusal the focus goes back to the folder field and the caller must stop; the folder result
// is meant for use only after true.
bool CModelExportDlgWx::ExportFolderOk(const std::string& sFolder, std::string& folder)
{
    if (CheckExportFolder(sFolder, folder))
        return true;
    FocusBack(IDC_MEXP_FOLDER);
    return false;
}

// Returns the Browse button so that the dialog can bind its own action to it. The button has one
// fixed id, so a dialog can hold only one such row if lookups are to stay unambiguous.
wxWindow* CModelExportDlgWx::AddBrowseRow(wxWindow* pParent, wxSizer* pGrid, const char* sLabel, int nId,
                                          const std::string& s, int nMax, int nWidth)
{
    // Each label before its field: the label's mnemonic and Tab go on to the field.
    pGrid->Add(new wxStaticText(pParent, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Edit(pParent, nId, s, nMax, nWidth), 1);
    auto* browse = new CExtButton(pParent, Id(IDC_MEXP_BROWSE), "&Browse...");
    row->Add(browse, 0, wxLEFT, 6);
    pGrid->Add(row, 1, wxEXPAND);
    return browse;
}

// The PCs row is added by hand because MakePCs() gives a sizer and AddRow() takes a window. Both
// labels get ids of their own so that the dialogs can hide them together with their fields.
void CModelExportDlgWx::AddPCsAndY(wxWindow* pParent, wxSizer* pGrid, int32_t nMin, int32_t nMax,
                                   const ComboEntries& yVars, int nYIndex)
{
    pGrid->Add(new wxStaticText(pParent, Id(IDC_MEXP_PCS_LABEL), "&PCs:"), 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(MakePCs(pParent, nMin, nMax));
    AddRow(pParent, pGrid, "&Y-variable:", MakeNameCombo(pParent, IDC_MEXP_YVAR, yVars, nYIndex),
           IDC_MEXP_YVAR_LABEL);
}

void CModelExportDlgWx::ShowPCs(const std::string& s, int32_t nMin)
{
    ShowText(IDC_MEXP_PCS, s);
    // An empty or non-numeric text counts as 0 and is raised to nMin for the up-down only: with
    // nMin 1, "" leaves the edit empty and the arrows start from 1.
    if (auto* spin = dynamic_cast<wxSpinButton*>(Window(IDC_MEXP_PCS_SPIN)))
        spin->SetValue(std::max(nMin, std::atoi(s.c_str())));
}

// Exceptions from the action are reported here and do not travel out through the event loop. The
// caption is kept as a bare pointer, so it must outlive the button; string literals do.
void CModelExportDlgWx::OnClick(wxWindow* pButton, std::function<void()> f, const char* sCaption)
{
    pButton->Bind(wxEVT_BUTTON, [f = std::move(f), sCaption](wxCommandEvent&) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportCaughtException(sCaption, e);
        }
    });
}

void CModelExportDlgWx::AddButtons(wxSizer* pTop, int32_t nTemplate)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new CExtButton(this, wxID_CANCEL, "Cancel"), 0);
    AddFormatHelpButton(this, buttons, HelpContextOfDialog(nTemplate));
    pTop->Add(buttons, 0, wxEXPAND | wxALL, 8);
}

// The focus is set after the current event is done, because a change made while the focus is still
// moving would be overridden by that move. The call is queued on the control itself, so it is
// dropped if the control is destroyed first.
void CModelExportDlgWx::FocusBack(int nId)
{
    if (auto* w = Window(nId))
        w->CallAfter([w]() {
            w->SetFocus();
            if (auto* t = dynamic_cast<wxTextCtrl*>(w))
                t->SelectAll();
        });
}

// Handles only the PCs check and leaves other actions to the base class. It returns 1 when the
// value is accepted and 0 when it is refused.
int CModelExportDlgWx::PerformAction(int nActionId, bool& bHandled)
{
    if (nActionId != Id(IDC_MEXP_PCS))
        return CExtDialog::PerformAction(nActionId, bHandled);
    bHandled = true;
    try {
        if (CheckPCs())
            return 1;
    } catch (const std::exception& e) {
        // An exception counts as a refusal: after the report, control falls through to the focus
        // return below.
        ReportCaughtException("Cannot Proceed", e);
    }
    FocusBack(IDC_MEXP_PCS);
    return 0;
}

// ---- Export ASCII-MOD -------------------------------------------------------------------------------

CAsciiModDlgWx::CAsciiModDlgWx(wxWindow* pParent, CExportAsciiModDlg& model, const SAsciiModOffer& offer)
    : CModelDlgWx(pParent, "Export ASCII-MOD", model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = FieldGrid();
    wxWindow* browse =
        AddBrowseRow(this, grid, "&Name:", IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 255, 300);
    auto* type = new CExtComboBox(this, Id(IDC_AMO_TYPE), wxDefaultPosition, wxSize(120, -1));
    for (const auto& [text, data] : model.GetTypes())
        type->AddItem(text, data);
    type->SetSelection(model.GetTypeIndex());
    AddRow(this, grid, "&Type:", type);
    AddPCsAndY(this, grid, offer.nMinPCs, offer.nMaxPCs, model.GetYVars(), model.GetYIndex());
    auto* selRow = new wxBoxSizer(wxHORIZONTAL);
    auto* select = new CExtButton(this, Id(IDC_AMO_SELECT), "&Select...");
    selRow->Add(select, 0, wxRIGHT, 8);
    selRow->Add(new wxStaticText(this, Id(IDC_AMO_SELCOUNT), Wx(model.GetText(IDC_AMO_SELCOUNT))), 0,
                wxALIGN_CENTER_VERTICAL);
    // The button and the count sit in a sizer, which AddRow() cannot take. An empty text fills the
    // field cell of this row and another the label cell of the next, so that selRow lands in the
    // second column.
    AddRow(this, grid, "Transformations:", new wxStaticText(this, wxID_ANY, ""));
    grid->Add(new wxStaticText(this, wxID_ANY, ""));
    grid->Add(selRow);
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    top->Add(new CExtCheckBox(this, Id(IDC_AMO_OLDFORM), "Export in The Veltrane\n9.1 Format"), 0, wxLEFT, 8);
    AddButtons(top, 19005);
    SetSizerAndFit(top);

    ShowPCs(model.GetText(IDC_MEXP_PCS), offer.nMinPCs);
    // The model decides what applies to this export. This runs after the first fit, so the
    // Layout() and Fit() at the end are needed to close up the room of the hidden controls.
    for (int id : {IDC_MEXP_YVAR, IDC_MEXP_YVAR_LABEL, IDC_MEXP_PCS, IDC_MEXP_PCS_SPIN, IDC_MEXP_PCS_LABEL,
                   IDC_AMO_OLDFORM, IDC_AMO_SELECT})
        if (wxWindow* w = Window(id)) {
            w->Show(model.IsShown(id));
            w->Enable(model.IsEnabled(id));
        }
    // The typed values go to the model first, so that it does not work on stale ones. The layout
    // is redone because the new count text may have another width.
    OnClick(select, [this] {
        Read();
        m_Model.OnSelect();
        ShowText(IDC_AMO_SELCOUNT, m_Model.GetText(IDC_AMO_SELCOUNT));
        Layout();
    });
    OnClick(browse, [this] {
        Read();
        std::string sPath;
        if (ChooseFileToWrite(this, "Ascii-Mod", "Ascii-Mod files", "*.AMO", m_Model.GetText(IDC_MEXP_NAME),
                              sPath)) {
            // The name field of this dialog takes the whole path, so model and edit are both set
            // to it directly; the other dialogs pass a browsed path to TakeBrowsed().
            m_Model.SetText(IDC_MEXP_NAME, sPath);
            ShowText(IDC_MEXP_NAME, sPath);
        }
    });
    Layout();
    Fit();
}

void CAsciiModDlgWx::Read()
{
    m_Model.SetText(IDC_MEXP_NAME, Text(IDC_MEXP_NAME));
    m_Model.SetText(IDC_MEXP_PCS, Text(IDC_MEXP_PCS));
    if (auto* c = dynamic_cast<CExtComboBox*>(Window(IDC_AMO_TYPE)))
        m_Model.SetTypeIndex(c->GetSelection());
    if (auto* c = dynamic_cast<CExtComboBox*>(Window(IDC_MEXP_YVAR)))
        m_Model.SetYIndex(c->GetSelection());
    // A hidden box counts as not ticked, even if its value is still set.
    if (auto* b = dynamic_cast<wxCheckBox*>(Window(IDC_AMO_OLDFORM)))
        m_Model.SetOldForm(b->IsShown() && b->GetValue());
}

// ---- Export V5 Model ----------------------------------------------------------------------------------

CV5ModDlgWx::CV5ModDlgWx(wxWindow* pParent, CExportV5ModDlg& model)
    : CModelDlgWx(pParent, "Export V5 Model", model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = FieldGrid();
    wxWindow* browse =
        AddBrowseRow(this, grid, "&Folder:", IDC_MEXP_FOLDER, model.GetText(IDC_MEXP_FOLDER), 250, 300);
    AddRow(this, grid, "&Model name:", Edit(this, IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 5, 80));
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    auto* res = new CExtCheckBox(this, Id(IDC_V5M_RESIDUALS), "&Include residuals");
    res->Enable(model.IsEnabled(IDC_V5M_RESIDUALS));
    top->Add(res, 0, wxLEFT, 8);
    AddButtons(top, 19017);
    SetSizerAndFit(top);
    // The folder is checked before the file dialog opens; a refused one puts the focus back on its
    // field and ends the action.
    OnClick(browse, [this] {
        Read();
        std::string folder;
        if (!ExportFolderOk(m_Model.GetText(IDC_MEXP_FOLDER), folder))
            return;
        std::string sPath;
        if (ChooseFileToWrite(this, "Veltrane 5", "V5 Model", "C00*.VTM", m_Model.GetFirstFilePath(), sPath))
            TakeBrowsed(sPath);
    });
}

void CV5ModDlgWx::Read()
{
    m_Model.SetText(IDC_MEXP_FOLDER, Text(IDC_MEXP_FOLDER));
    m_Model.SetText(IDC_MEXP_NAME, Text(IDC_MEXP_NAME));
    if (auto* b = dynamic_cast<wxCheckBox*>(Window(IDC_V5M_RESIDUALS)))
        m_Model.SetResiduals(b->GetValue());
}

// ---- Export Tracker Model -----------------------------------------------------------------------------

CTrackerModDlgWx::CTrackerModDlgWx(wxWindow* pParent, CExportTrackerModDlg& model, const STrackerOffer& offer)
    : CModelDlgWx(pParent, "Export Tracker Model", model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = FieldGrid();
    wxWindow* browse =
        AddBrowseRow(this, grid, "&Folder:", IDC_MEXP_FOLDER, model.GetText(IDC_MEXP_FOLDER), 250, 300);
    AddRow(this, grid, "&Model name:", Edit(this, IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 200, 200));
    AddPCsAndY(this, grid, offer.nMinPCs, offer.nMaxPCs, model.GetYVars(), model.GetYIndex());
    AddRow(this, grid, "Type:", ReadOnly(this, IDC_TRK_TYPE, model.GetText(IDC_TRK_TYPE)));
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    AddButtons(top, 19019);
    SetSizerAndFit(top);
    ShowPCs(model.GetText(IDC_MEXP_PCS), offer.nMinPCs);
    // No null check is needed, as AddPCsAndY() above has just made both controls.
    for (int id : {IDC_MEXP_YVAR, IDC_MEXP_YVAR_LABEL})
        Window(id)->Show(model.IsShown(id));
    OnClick(browse, [this] {
        Read();
        std::string folder;
        if (!ExportFolderOk(m_Model.GetText(IDC_MEXP_FOLDER), folder))
            return;
        std::string sPath;
        // The suggested path uses the folder returned by the check, not the typed text: "D:/exp"
        // and the name "wheat" give "D:/exp/wheat.INP".
        if (ChooseFileToWrite(this, "Tracker model", "Tracker models", "*.INP",
                              folder + "/" + m_Model.GetText(IDC_MEXP_NAME) + ".INP", sPath))
            TakeBrowsed(sPath);
    });
    Layout();
    Fit();
}

void CTrackerModDlgWx::Read()
{
    m_Model.SetText(IDC_MEXP_FOLDER, Text(IDC_MEXP_FOLDER));
    m_Model.SetText(IDC_MEXP_NAME, Text(IDC_MEXP_NAME));
    m_Model.SetText(IDC_MEXP_PCS, Text(IDC_MEXP_PCS));
    if (auto* c = dynamic_cast<CExtComboBox*>(Window(IDC_MEXP_YVAR)))
        m_Model.SetYIndex(c->GetSelection());
}

// ---- NSAS / Vision export sheet -----------------------------------------------------------------------

CNsasSheetWx::CNsasSheetWx(wxWindow* pParent, CNsasExportSheet& model, const SNsasOffer& offer)
    : CModelDlgWx(pParent, Wx(model.GetTitle()), model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pBook = new wxNotebook(this, wxID_ANY);

    // General
    auto* general = new wxPanel(m_pBook);
    auto* gGrid = FieldGrid();
    wxWindow* browse =
        AddBrowseRow(general, gGrid, "&Name:", IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 0, 120);
    AddRow(general, gGrid,
           "Folder:", Edit(general, IDC_MEXP_FOLDER, model.GetText(IDC_MEXP_FOLDER), 250, 260));
    // At least one component is offered, so an offer with nMaxPCs 0 still gives the valid range 1
    // to 1.
    AddPCsAndY(general, gGrid, 1, std::max(offer.nMaxPCs, 1), model.GetYVars(), model.GetYIndex());
    AddRow(general, gGrid, "&Comments:",
           new wxTextCtrl(general, Id(IDC_NSAS_COMMENTS), Wx(model.GetText(IDC_NSAS_COMMENTS)),
                          wxDefaultPosition, wxSize(260, 60), wxTE_MULTILINE));
    auto* gTop = new wxBoxSizer(wxVERTICAL);
    gTop->Add(gGrid, 1, wxEXPAND | wxALL, 8);
    general->SetSizer(gTop);
    m_pBook->AddPage(general, "General");

    // Instrument Parameters
    auto* instr = new wxPanel(m_pBook);
    auto* iGrid = new wxFlexGridSizer(2, 6, 8);
    AddRow(instr, iGrid,
           "&Sample name:", Edit(instr, IDC_NSAS_SAMPLE, model.GetText(IDC_NSAS_SAMPLE), 10, 120));
    const std::pair<int, const char*> shown[] = {{IDC_NSAS_MODEL, "Instrument model:"},
                                                 {IDC_NSAS_AMP, "Amp type:"},
                                                 {IDC_NSAS_CELL, "Cell type:"},
                                                 {IDC_NSAS_VOLUME, "Volume:"},
                                                 {IDC_NSAS_SCANS, "Number of scans:"}};
    for (const auto& [id, label] : shown)
        AddRow(instr, iGrid, label, ReadOnly(instr, id, model.GetText(id)));
    auto* iTop = new wxBoxSizer(wxVERTICAL);
    iTop->Add(iGrid, 0, wxALL, 8);
    const std::pair<int, const char*> checks[] = {
        {IDC_NSAS_TRANSPORT, "&Instrument has a sample transport"},
        {IDC_NSAS_REFPOS, "&Reference acquired in reference position"},
        {IDC_NSAS_SAMPOS, "S&ample acquired in sample position"},
        {IDC_NSAS_ONLINE, "O&nline instrument"}};
    // The handler below copies the id with "id = id", since a structured binding cannot be
    // captured by its plain name before C++20.
    for (const auto& [id, label] : checks) {
        auto* b = new wxCheckBox(instr, Id(id), label);
        b->SetValue(model.GetCheck(id));
        b->Enable(model.IsEnabled(id));
        // The boxes show what the sheet found; a click changes nothing.
        b->Bind(wxEVT_CHECKBOX, [this, b, id = id](wxCommandEvent&) { b->SetValue(m_Model.GetCheck(id)); });
        iTop->Add(b, 0, wxLEFT | wxBOTTOM, 8);
    }
    instr->SetSizer(iTop);
    m_pBook->AddPage(instr, "Instrument Parameters");

    // Math
    auto* math = new wxPanel(m_pBook);
    auto* mTop = new wxBoxSizer(wxVERTICAL);
    const char* groups[] = {"&1st NSAS transformation", "&2nd NSAS transformation",
                            "&3rd NSAS transformation"};
    for (int g = 0; g < 3; ++g) {
        const SNsasMathIds& ids = kNsasMathIds[g];
        auto* box = new wxStaticBoxSizer(new wxStaticBox(math, Id(ids.nGroup), groups[g]), wxVERTICAL);
        // The controls of a group are children of its static box, not of the page, so hiding the
        // box hides them as well.
        wxWindow* pBox = box->GetStaticBox();
        // Hidden fields keep their room, so that the page does not move as the type changes.
        auto* row = new wxFlexGridSizer(2, 4, 6);
        const int keep = wxRESERVE_SPACE_EVEN_IF_HIDDEN;
        row->Add(new wxStaticText(pBox, Id(ids.nTypeLabel), "Math type:"), 0, wxALIGN_CENTER_VERTICAL);
        auto* list = new CExtComboBox(pBox, Id(ids.nList), wxDefaultPosition, wxSize(230, -1));
        for (const auto& [text, code] : model.GetMathTypes(g))
            list->AddItem(text, code);
        // Selected by the stored type code, not by position, so the order of the list may change
        // freely.
        list->SelectItemData(model.GetMathType(g));
        row->Add(list, 0, wxEXPAND);
        // A size field: its label, the edit and its up-down from nMin to 100 writing the model.
        const auto addSize = [&](int nLabel, const char* sLabel, int nEdit, int nSpin, int nMin) {
            row->Add(new wxStaticText(pBox, Id(nLabel), sLabel), 0, wxALIGN_CENTER_VERTICAL | keep);
            auto* edit = Edit(pBox, nEdit, model.GetText(nEdit), 6, 70);
            edit->SetLegalChars("0123456789", true);
            auto* spin = new wxSpinButton(pBox, Id(nSpin), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
            spin->SetRange(nMin, 100);
            spin->SetCanFocus(false);
            auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
            sizeRow->Add(edit, 0, keep);
            sizeRow->Add(spin, 0, wxEXPAND | keep);
            row->Add(sizeRow);
            // Since ChangeValue raises no event, the model is written here directly. Typed digits
            // reach it only later, through Read().
            spin->Bind(wxEVT_SPIN, [this, edit, nEdit](wxSpinEvent& e) {
                edit->ChangeValue(wxString::Format("%d", e.GetPosition()));
                m_Model.SetText(nEdit, edit->GetValue().utf8_string());
            });
        };
        // A segment is at least 1 and a gap may be 0. ShowMath() clamps with the same bounds, so
        // change both places together.
        addSize(ids.nSegLabel, "Segm. size (nm/#):", ids.nSegment, ids.nSegSpin, 1);
        addSize(ids.nGapLabel, "Gap size (nm):", ids.nGap, ids.nGapSpin, 0);
        box->Add(row, 0, wxALL, 4);
        mTop->Add(box, 0, wxEXPAND | wxALL, 6);
        list->Bind(wxEVT_COMBOBOX, [this, g, list](wxCommandEvent&) {
            try {
                // Sizes typed but not yet stored must reach the model first, because ShowMath()
                // rewrites the size fields of all three groups from it.
                Read();
                m_Model.SelectMathType(g, static_cast<int32_t>(list->GetItemData(list->GetSelection())));
                ShowMath();
            } catch (const std::exception& e) {
                ReportCaughtException("Cannot Proceed", e);
            }
        });
    }
    auto* log = new CExtButton(math, Id(IDC_NSAS_LOG), "&Log...");
    log->Enable(model.IsEnabled(IDC_NSAS_LOG));
    OnClick(
        log, [this] { m_Model.OnLog(); }, "Unable to display Log");
    mTop->Add(log, 0, wxALL, 6);
    math->SetSizer(mTop);
    m_pBook->AddPage(math, "Math");

    top->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
    AddButtons(top, 19015);
    // Only sets the sizer; the fit waits until ShowMath() has settled which fields are visible.
    SetSizer(top);
    ShowText(IDC_MEXP_PCS, model.GetText(IDC_MEXP_PCS));
    for (int id : {IDC_MEXP_PCS, IDC_MEXP_PCS_SPIN, IDC_MEXP_PCS_LABEL})
        Window(id)->Show(model.IsShown(id));
    ShowMath();
    LayOutBookPages(*m_pBook);
    Fit();

    OnClick(browse, [this] {
        Read();
        std::string sPath;
        if (ChooseFileToWrite(
                this, m_Model.GetTitle() == "Vision Export" ? "Vision" : "NSAS", "Calibration files", "*.CA",
                m_Model.GetText(IDC_MEXP_FOLDER) + m_Model.GetText(IDC_MEXP_NAME) + ".CA", sPath))
            TakeBrowsed(sPath);
    });
}

// Brings the three transformation groups in line with the model: visibility, enabling, texts and
// up-downs. It overwrites the size edits, so call Read() first when the user may have typed in
// them.
void CNsasSheetWx::ShowMath()
{
    for (int g = 0; g < 3; ++g) {
        const SNsasMathIds& ids = kNsasMathIds[g];
        for (int id : {ids.nGroup, ids.nList, ids.nTypeLabel, ids.nSegment, ids.nSegLabel, ids.nSegSpin,
                       ids.nGap, ids.nGapLabel, ids.nGapSpin})
            if (wxWindow* w = Window(id)) {
                w->Show(m_Model.IsShown(id));
                // A hidden control is left enabled; only a shown one can be greyed. Shown and not
                // enabled in the model gives disabled, hidden gives enabled whatever the model
                // says.
                w->Enable(m_Model.IsEnabled(id) || !m_Model.IsShown(id));
            }
        ShowText(ids.nSegLabel, m_Model.GetText(ids.nSegLabel));
        ShowText(ids.nSegment, m_Model.GetText(ids.nSegment));
        ShowText(ids.nGap, m_Model.GetText(ids.nGap));
        // Only the up-down is clamped, the edit keeps its text: "" becomes 0 and then 1, and "250"
        // becomes 100.
        if (auto* s = dynamic_cast<wxSpinButton*>(Window(ids.nSegSpin)))
            s->SetValue(std::clamp(std::atoi(m_Model.GetText(ids.nSegment).c_str()), 1, 100));
        if (auto* s = dynamic_cast<wxSpinButton*>(Window(ids.nGapSpin)))
            s->SetValue(std::clamp(std::atoi(m_Model.GetText(ids.nGap).c_str()), 0, 100));
    }
    // Fields shown again take their place on the page.
    for (size_t i = 0; m_pBook && i < m_pBook->GetPageCount(); ++i)
        m_pBook->GetPage(i)->Layout();
    Layout();
}

// The math types are missing here on purpose of the design above: the list handler passes them to
// the model at once. The check boxes are not read either, as they only mirror the model.
void CNsasSheetWx::Read()
{
    for (int id : {IDC_MEXP_NAME, IDC_MEXP_FOLDER, IDC_MEXP_PCS, IDC_NSAS_COMMENTS, IDC_NSAS_SAMPLE})
        m_Model.SetText(id, Text(id));
    for (const SNsasMathIds& ids : kNsasMathIds) {
        m_Model.SetText(ids.nSegment, Text(ids.nSegment));
        m_Model.SetText(ids.nGap, Text(ids.nGap));
    }
    if (auto* c = dynamic_cast<CExtComboBox*>(Window(IDC_MEXP_YVAR)))
        m_Model.SetYIndex(c->GetSelection());
}

void CNsasSheetWx::ShowRefused()
{
    // The model's page number serves directly as the notebook index, so the pages must keep their
    // order: 0 General, 1 Instrument Parameters, 2 Math.
    m_pBook->SetSelection(static_cast<size_t>(m_Model.GetPage()));
}

// ---- choosers -----------------------------------------------------------------------------------------

namespace {

/// The model over the offer and the choice, opened, shown in its dialog D; true on OK.
template <class M, class D, class O, class C>
bool ShowModelDialog(const O& offer, C& choice)
{
    // Declared before the dialog, so it is destroyed after it; the dialog keeps using the model
    // while it is shown.
    M model(offer, choice);
    // Must come before the dialog is made, whose constructor already reads texts, lists and states
    // from the model.
    model.Open();
    const auto show = [](D& dlg) {
        dlg.CentreOnParent();
        return dlg.ShowModal() == wxID_OK;
    };
    // Chosen at compile time, as the dialogs differ in their constructors: the V5 dialog takes
    // only parent and model, the others also need the offer for their PCs range.
    if constexpr (std::is_constructible_v<D, wxWindow*, M&, const O&>) {
        D dlg(ActiveParent(), model, offer);
        return show(dlg);
    } else {
        D dlg(ActiveParent(), model);
        return show(dlg);
    }
}

} // namespace

bool CWxAsciiModChooser::ChooseAsciiMod(const SAsciiModOffer& offer, SAsciiModChoice& choice)
{
    return ShowModelDialog<CExportAsciiModDlg, CAsciiModDlgWx>(offer, choice);
}

bool CWxV5ModChooser::ChooseV5Mod(const SV5ModOffer& offer, SV5ModChoice& choice)
{
    return ShowModelDialog<CExportV5ModDlg, CV5ModDlgWx>(offer, choice);
}

bool CWxNsasChooser::ChooseNsas(const SNsasOffer& offer, SNsasChoice& choice)
{
    return ShowModelDialog<CNsasExportSheet, CNsasSheetWx>(offer, choice);
}

bool CWxTrackerChooser::ChooseTracker(const STrackerOffer& offer, STrackerChoice& choice)
{
    return ShowModelDialog<CExportTrackerModDlg, CTrackerModDlgWx>(offer, choice);
}

// The given selection is the starting state of the dialog. On cancel the function returns false
// and leaves both sel and nFirstMSC as they were.
bool RunTransSelectionWx(const std::string& sCaption, const CDataEventLog& log, bool bViewOnly, CSet& sel,
                         int32_t& nFirstMSC)
{
    CSelectTransDlg dlg;
    dlg.m_sCaption = sCaption;
    dlg.m_Log = log;
    dlg.m_SelTransSet = sel;
    dlg.m_bViewOnly = bViewOnly;
    if (dlg.DoModal() != plat::IDOK)
        return false;
    sel = dlg.m_SelTransSet;
    nFirstMSC = dlg.m_nFirstMSCEvent;
    return true;
}

// Also registers the transformation selection runner, so taking the choosers from here puts it in
// place. The choosers are function statics, made on the first call, and the returned pointers stay
// valid until the program ends; the caller must not delete them.
SModelExportChoosers ModelExportDialogs()
{
    SetTransSelectionRunner(RunTransSelectionWx);
    static CWxAsciiModChooser ascii;
    static CWxV5ModChooser v5;
    static CWxNsasChooser nsas;
    static CWxTrackerChooser tracker;
    return {&ascii, &v5, &nsas, &tracker};
}
