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

namespace {

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

int Id(int n)
{
    return FormatCtrlId(n);
}

CExtEdit* Edit(wxWindow* pParent, int nId, const std::string& s, int nMax, int nWidth = 220)
{
    // The limit first: a longer text given to the constructor would be cut to the default one.
    auto* e = new CExtEdit(pParent, Id(nId), "", wxDefaultPosition, wxSize(nWidth, -1));
    e->SetMaxLength(static_cast<unsigned long>(nMax > 0 ? nMax : 255));
    e->ChangeValue(Wx(s));
    e->SetRequestOnLeave(false);
    return e;
}

wxTextCtrl* ReadOnly(wxWindow* pParent, int nId, const std::string& s)
{
    return new wxTextCtrl(pParent, Id(nId), Wx(s), wxDefaultPosition, wxSize(160, -1), wxTE_READONLY);
}

} // namespace

// ---- shared ---------------------------------------------------------------------------------------

CModelExportDlgWx::CModelExportDlgWx(wxWindow* pParent, const wxString& sTitle)
    : CExtDialog(pParent, wxID_ANY, sTitle)
{}

wxWindow* CModelExportDlgWx::Window(int nId) const
{
    return FindWindow(Id(nId));
}

std::string CModelExportDlgWx::Text(int nId) const
{
    auto* t = dynamic_cast<wxTextCtrl*>(Window(nId));
    return t ? t->GetValue().utf8_string() : std::string();
}

void CModelExportDlgWx::ShowText(int nId, const std::string& s)
{
    if (auto* t = dynamic_cast<wxTextCtrl*>(Window(nId)))
        t->ChangeValue(Wx(s));
    else if (auto* l = dynamic_cast<wxStaticText*>(Window(nId)))
        l->SetLabel(Wx(s));
}

void CModelExportDlgWx::AddRow(wxWindow* pParent, wxSizer* pGrid, const char* sLabel, wxWindow* pCtrl,
                               int nLabelId)
{
    auto* label = new wxStaticText(pParent, nLabelId < 0 ? wxID_ANY : Id(nLabelId), sLabel);
    // The control follows its label in the tab order (it was made first).
    pCtrl->MoveAfterInTabOrder(label);
    pGrid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(pCtrl, 1, wxEXPAND);
}

wxSizer* CModelExportDlgWx::MakePCs(wxWindow* pParent, int32_t nMin, int32_t nMax)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* edit = new CExtEdit(pParent, Id(IDC_MEXP_PCS), "", wxDefaultPosition, wxSize(60, -1));
    edit->SetLegalChars("0123456789", true);
    auto* spin = new wxSpinButton(pParent, Id(IDC_MEXP_PCS_SPIN), wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS | wxSP_WRAP);
    spin->SetRange(nMin, std::max(nMin, nMax));
    // An up-down takes no focus: Tab goes on to the next field, whose focus runs the check.
    spin->SetCanFocus(false);
    row->Add(edit, 0);
    row->Add(spin, 0, wxEXPAND);
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& e) { edit->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    edit->Bind(wxEVT_TEXT, [this, edit, spin](wxCommandEvent& e) {
        long n = 0;
        if (edit->GetValue().ToLong(&n) && n >= spin->GetMin() && n <= spin->GetMax())
            spin->SetValue(int(n));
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
    if (nSel >= 0 && unsigned(nSel) < c->GetCount())
        c->SetSelection(nSel);
    return c;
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

void CModelExportDlgWx::FocusBack(int nId)
{
    if (auto* w = Window(nId))
        w->CallAfter([w]() {
            w->SetFocus();
            if (auto* t = dynamic_cast<wxTextCtrl*>(w))
                t->SelectAll();
        });
}

int CModelExportDlgWx::PerformAction(int nActionId, bool& bHandled)
{
    if (nActionId != Id(IDC_MEXP_PCS))
        return CExtDialog::PerformAction(nActionId, bHandled);
    bHandled = true;
    try {
        if (CheckPCs())
            return 1;
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    FocusBack(IDC_MEXP_PCS);
    return 0;
}

// ---- Export ASCII-MOD -------------------------------------------------------------------------------

CAsciiModDlgWx::CAsciiModDlgWx(wxWindow* pParent, CExportAsciiModDlg& model, const SAsciiModOffer& offer)
    : CModelExportDlgWx(pParent, "Export ASCII-MOD"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    // Each label before its field: the label's mnemonic and Tab go on to the field.
    grid->Add(new wxStaticText(this, wxID_ANY, "&Name:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(Edit(this, IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 255, 300), 1);
    auto* browse = new CExtButton(this, Id(IDC_MEXP_BROWSE), "&Browse...");
    nameRow->Add(browse, 0, wxLEFT, 6);
    grid->Add(nameRow, 1, wxEXPAND);
    auto* type = new CExtComboBox(this, Id(IDC_AMO_TYPE), wxDefaultPosition, wxSize(120, -1));
    for (const auto& [text, data] : model.GetTypes())
        type->AddItem(text, data);
    type->SetSelection(model.GetTypeIndex());
    AddRow(this, grid, "&Type:", type);
    grid->Add(new wxStaticText(this, Id(IDC_MEXP_PCS_LABEL), "&PCs:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(MakePCs(this, offer.nMinPCs, offer.nMaxPCs));
    AddRow(this, grid,
           "&Y-variable:", MakeNameCombo(this, IDC_MEXP_YVAR, model.GetYVars(), model.GetYIndex()),
           IDC_MEXP_YVAR_LABEL);
    auto* selRow = new wxBoxSizer(wxHORIZONTAL);
    auto* select = new CExtButton(this, Id(IDC_AMO_SELECT), "&Select...");
    selRow->Add(select, 0, wxRIGHT, 8);
    selRow->Add(new wxStaticText(this, Id(IDC_AMO_SELCOUNT), Wx(model.GetText(IDC_AMO_SELCOUNT))), 0,
                wxALIGN_CENTER_VERTICAL);
    AddRow(this, grid, "Transformations:", new wxStaticText(this, wxID_ANY, ""));
    grid->Add(new wxStaticText(this, wxID_ANY, ""));
    grid->Add(selRow);
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    top->Add(new CExtCheckBox(this, Id(IDC_AMO_OLDFORM), "Export in The Veltrane\n9.1 Format"), 0, wxLEFT, 8);
    AddButtons(top, 19005);
    SetSizerAndFit(top);

    ShowText(IDC_MEXP_PCS, model.GetText(IDC_MEXP_PCS));
    if (auto* s = dynamic_cast<wxSpinButton*>(Window(IDC_MEXP_PCS_SPIN)))
        s->SetValue(std::max(offer.nMinPCs, std::atoi(model.GetText(IDC_MEXP_PCS).c_str())));
    for (int id : {IDC_MEXP_YVAR, IDC_MEXP_YVAR_LABEL, IDC_MEXP_PCS, IDC_MEXP_PCS_SPIN, IDC_MEXP_PCS_LABEL,
                   IDC_AMO_OLDFORM, IDC_AMO_SELECT})
        if (wxWindow* w = Window(id)) {
            w->Show(model.IsShown(id));
            w->Enable(model.IsEnabled(id));
        }
    select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        try {
            Read();
            m_Model.OnSelect();
            ShowText(IDC_AMO_SELCOUNT, m_Model.GetText(IDC_AMO_SELCOUNT));
            Layout();
        } catch (const std::exception& e) {
            ReportCaughtException("Cannot Proceed", e);
        }
    });
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        try {
            Read();
            std::string sPath;
            if (ChooseFileToWrite(this, "Ascii-Mod", "Ascii-Mod files", "*.AMO",
                                  m_Model.GetText(IDC_MEXP_NAME), sPath)) {
                m_Model.SetText(IDC_MEXP_NAME, sPath);
                ShowText(IDC_MEXP_NAME, sPath);
            }
        } catch (const std::exception& e) {
            ReportCaughtException("Cannot Proceed", e);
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
    if (auto* b = dynamic_cast<wxCheckBox*>(Window(IDC_AMO_OLDFORM)))
        m_Model.SetOldForm(b->IsShown() && b->GetValue());
}

bool CAsciiModDlgWx::CheckPCs()
{
    m_Model.SetText(IDC_MEXP_PCS, Text(IDC_MEXP_PCS));
    return m_Model.ValidatePCs();
}

bool CAsciiModDlgWx::TransferDataFromWindow()
{
    try {
        Read();
        if (m_Model.Ok())
            return true;
        FocusBack(m_Model.GetFocus());
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

// ---- Export V5 Model ----------------------------------------------------------------------------------

CV5ModDlgWx::CV5ModDlgWx(wxWindow* pParent, CExportV5ModDlg& model)
    : CModelExportDlgWx(pParent, "Export V5 Model"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Folder:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(Edit(this, IDC_MEXP_FOLDER, model.GetText(IDC_MEXP_FOLDER), 250, 300), 1);
    auto* browse = new CExtButton(this, Id(IDC_MEXP_BROWSE), "&Browse...");
    folderRow->Add(browse, 0, wxLEFT, 6);
    grid->Add(folderRow, 1, wxEXPAND);
    AddRow(this, grid, "&Model name:", Edit(this, IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 5, 80));
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    auto* res = new CExtCheckBox(this, Id(IDC_V5M_RESIDUALS), "&Include residuals");
    res->Enable(model.IsEnabled(IDC_V5M_RESIDUALS));
    top->Add(res, 0, wxLEFT, 8);
    AddButtons(top, 19017);
    SetSizerAndFit(top);
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        try {
            Read();
            std::string folder;
            if (!CheckExportFolder(m_Model.GetText(IDC_MEXP_FOLDER), folder)) {
                FocusBack(IDC_MEXP_FOLDER);
                return;
            }
            std::string sPath;
            if (ChooseFileToWrite(this, "Veltrane 5", "V5 Model", "C00*.VTM", m_Model.GetFirstFilePath(),
                                  sPath)) {
                m_Model.TakeBrowsedFile(sPath);
                ShowText(IDC_MEXP_FOLDER, m_Model.GetText(IDC_MEXP_FOLDER));
                ShowText(IDC_MEXP_NAME, m_Model.GetText(IDC_MEXP_NAME));
            }
        } catch (const std::exception& e) {
            ReportCaughtException("Cannot Proceed", e);
        }
    });
}

void CV5ModDlgWx::Read()
{
    m_Model.SetText(IDC_MEXP_FOLDER, Text(IDC_MEXP_FOLDER));
    m_Model.SetText(IDC_MEXP_NAME, Text(IDC_MEXP_NAME));
    if (auto* b = dynamic_cast<wxCheckBox*>(Window(IDC_V5M_RESIDUALS)))
        m_Model.SetResiduals(b->GetValue());
}

bool CV5ModDlgWx::TransferDataFromWindow()
{
    try {
        Read();
        if (m_Model.Ok())
            return true;
        FocusBack(m_Model.GetFocus());
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

// ---- Export Tracker Model -----------------------------------------------------------------------------

CTrackerModDlgWx::CTrackerModDlgWx(wxWindow* pParent, CExportTrackerModDlg& model, const STrackerOffer& offer)
    : CModelExportDlgWx(pParent, "Export Tracker Model"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Folder:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(Edit(this, IDC_MEXP_FOLDER, model.GetText(IDC_MEXP_FOLDER), 250, 300), 1);
    auto* browse = new CExtButton(this, Id(IDC_MEXP_BROWSE), "&Browse...");
    folderRow->Add(browse, 0, wxLEFT, 6);
    grid->Add(folderRow, 1, wxEXPAND);
    AddRow(this, grid, "&Model name:", Edit(this, IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 200, 200));
    grid->Add(new wxStaticText(this, Id(IDC_MEXP_PCS_LABEL), "&PCs:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(MakePCs(this, offer.nMinPCs, offer.nMaxPCs));
    AddRow(this, grid,
           "&Y-variable:", MakeNameCombo(this, IDC_MEXP_YVAR, model.GetYVars(), model.GetYIndex()),
           IDC_MEXP_YVAR_LABEL);
    AddRow(this, grid, "Type:", ReadOnly(this, IDC_TRK_TYPE, model.GetText(IDC_TRK_TYPE)));
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    AddButtons(top, 19019);
    SetSizerAndFit(top);
    ShowText(IDC_MEXP_PCS, model.GetText(IDC_MEXP_PCS));
    if (auto* s = dynamic_cast<wxSpinButton*>(Window(IDC_MEXP_PCS_SPIN)))
        s->SetValue(std::max(offer.nMinPCs, std::atoi(model.GetText(IDC_MEXP_PCS).c_str())));
    for (int id : {IDC_MEXP_YVAR, IDC_MEXP_YVAR_LABEL})
        Window(id)->Show(model.IsShown(id));
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        try {
            Read();
            std::string folder;
            if (!CheckExportFolder(m_Model.GetText(IDC_MEXP_FOLDER), folder)) {
                FocusBack(IDC_MEXP_FOLDER);
                return;
            }
            std::string sPath;
            if (ChooseFileToWrite(this, "Tracker model", "Tracker models", "*.INP",
                                  folder + "/" + m_Model.GetText(IDC_MEXP_NAME) + ".INP", sPath)) {
                m_Model.TakeBrowsedFile(sPath);
                ShowText(IDC_MEXP_FOLDER, m_Model.GetText(IDC_MEXP_FOLDER));
                ShowText(IDC_MEXP_NAME, m_Model.GetText(IDC_MEXP_NAME));
            }
        } catch (const std::exception& e) {
            ReportCaughtException("Cannot Proceed", e);
        }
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

bool CTrackerModDlgWx::CheckPCs()
{
    m_Model.SetText(IDC_MEXP_PCS, Text(IDC_MEXP_PCS));
    return m_Model.ValidatePCs();
}

bool CTrackerModDlgWx::TransferDataFromWindow()
{
    try {
        Read();
        if (m_Model.Ok())
            return true;
        FocusBack(m_Model.GetFocus());
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

// ---- NSAS / Vision export sheet -----------------------------------------------------------------------

CNsasSheetWx::CNsasSheetWx(wxWindow* pParent, CNsasExportSheet& model, const SNsasOffer& offer)
    : CModelExportDlgWx(pParent, Wx(model.GetTitle())), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pBook = new wxNotebook(this, wxID_ANY);

    // General
    auto* general = new wxPanel(m_pBook);
    auto* gGrid = new wxFlexGridSizer(2, 6, 8);
    gGrid->AddGrowableCol(1);
    gGrid->Add(new wxStaticText(general, wxID_ANY, "&Name:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(Edit(general, IDC_MEXP_NAME, model.GetText(IDC_MEXP_NAME), 0, 120), 1);
    auto* browse = new CExtButton(general, Id(IDC_MEXP_BROWSE), "&Browse...");
    nameRow->Add(browse, 0, wxLEFT, 6);
    gGrid->Add(nameRow, 1, wxEXPAND);
    AddRow(general, gGrid,
           "Folder:", Edit(general, IDC_MEXP_FOLDER, model.GetText(IDC_MEXP_FOLDER), 250, 260));
    gGrid->Add(new wxStaticText(general, Id(IDC_MEXP_PCS_LABEL), "&PCs:"), 0, wxALIGN_CENTER_VERTICAL);
    gGrid->Add(MakePCs(general, 1, std::max(offer.nMaxPCs, 1)));
    AddRow(general, gGrid,
           "&Y-variable:", MakeNameCombo(general, IDC_MEXP_YVAR, model.GetYVars(), model.GetYIndex()),
           IDC_MEXP_YVAR_LABEL);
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
        wxWindow* pBox = box->GetStaticBox();
        // Hidden fields keep their room, so that the page does not move as the type changes.
        auto* row = new wxFlexGridSizer(2, 4, 6);
        const int keep = wxRESERVE_SPACE_EVEN_IF_HIDDEN;
        row->Add(new wxStaticText(pBox, Id(ids.nTypeLabel), "Math type:"), 0, wxALIGN_CENTER_VERTICAL);
        auto* list = new CExtComboBox(pBox, Id(ids.nList), wxDefaultPosition, wxSize(230, -1));
        for (const auto& [text, code] : model.GetMathTypes(g))
            list->AddItem(text, code);
        list->SelectItemData(model.GetMathType(g));
        row->Add(list, 0, wxEXPAND);
        row->Add(new wxStaticText(pBox, Id(ids.nSegLabel), "Segm. size (nm/#):"), 0,
                 wxALIGN_CENTER_VERTICAL | keep);
        auto* seg = Edit(pBox, ids.nSegment, model.GetText(ids.nSegment), 6, 70);
        seg->SetLegalChars("0123456789", true);
        auto* segSpin =
            new wxSpinButton(pBox, Id(ids.nSegSpin), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        segSpin->SetRange(1, 100);
        segSpin->SetCanFocus(false);
        auto* segRow = new wxBoxSizer(wxHORIZONTAL);
        segRow->Add(seg, 0, keep);
        segRow->Add(segSpin, 0, wxEXPAND | keep);
        row->Add(segRow);
        row->Add(new wxStaticText(pBox, Id(ids.nGapLabel), "Gap size (nm):"), 0,
                 wxALIGN_CENTER_VERTICAL | keep);
        auto* gap = Edit(pBox, ids.nGap, model.GetText(ids.nGap), 6, 70);
        gap->SetLegalChars("0123456789", true);
        auto* gapSpin =
            new wxSpinButton(pBox, Id(ids.nGapSpin), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        gapSpin->SetRange(0, 100);
        gapSpin->SetCanFocus(false);
        auto* gapRow = new wxBoxSizer(wxHORIZONTAL);
        gapRow->Add(gap, 0, keep);
        gapRow->Add(gapSpin, 0, wxEXPAND | keep);
        row->Add(gapRow);
        box->Add(row, 0, wxALL, 4);
        mTop->Add(box, 0, wxEXPAND | wxALL, 6);
        auto spinTo = [this](wxTextCtrl* edit, int nId) {
            return [this, edit, nId](wxSpinEvent& e) {
                edit->ChangeValue(wxString::Format("%d", e.GetPosition()));
                m_Model.SetText(nId, edit->GetValue().utf8_string());
            };
        };
        segSpin->Bind(wxEVT_SPIN, spinTo(seg, ids.nSegment));
        gapSpin->Bind(wxEVT_SPIN, spinTo(gap, ids.nGap));
        list->Bind(wxEVT_COMBOBOX, [this, g, list](wxCommandEvent&) {
            try {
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
    log->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        try {
            m_Model.OnLog();
        } catch (const std::exception& e) {
            ReportCaughtException("Unable to display Log", e);
        }
    });
    mTop->Add(log, 0, wxALL, 6);
    math->SetSizer(mTop);
    m_pBook->AddPage(math, "Math");

    top->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
    AddButtons(top, 19015);
    SetSizer(top);
    ShowText(IDC_MEXP_PCS, model.GetText(IDC_MEXP_PCS));
    for (int id : {IDC_MEXP_PCS, IDC_MEXP_PCS_SPIN, IDC_MEXP_PCS_LABEL})
        Window(id)->Show(model.IsShown(id));
    ShowMath();
    LayOutBookPages(*m_pBook);
    Fit();

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        try {
            Read();
            std::string sPath;
            if (ChooseFileToWrite(this, m_Model.GetTitle() == "Vision Export" ? "Vision" : "NSAS",
                                  "Calibration files", "*.CA",
                                  m_Model.GetText(IDC_MEXP_FOLDER) + m_Model.GetText(IDC_MEXP_NAME) + ".CA",
                                  sPath)) {
                m_Model.TakeBrowsedFile(sPath);
                ShowText(IDC_MEXP_FOLDER, m_Model.GetText(IDC_MEXP_FOLDER));
                ShowText(IDC_MEXP_NAME, m_Model.GetText(IDC_MEXP_NAME));
            }
        } catch (const std::exception& e) {
            ReportCaughtException("Cannot Proceed", e);
        }
    });
}

void CNsasSheetWx::ShowMath()
{
    for (int g = 0; g < 3; ++g) {
        const SNsasMathIds& ids = kNsasMathIds[g];
        for (int id : {ids.nGroup, ids.nList, ids.nTypeLabel, ids.nSegment, ids.nSegLabel, ids.nSegSpin,
                       ids.nGap, ids.nGapLabel, ids.nGapSpin})
            if (wxWindow* w = Window(id)) {
                w->Show(m_Model.IsShown(id));
                w->Enable(m_Model.IsEnabled(id) || !m_Model.IsShown(id));
            }
        ShowText(ids.nSegLabel, m_Model.GetText(ids.nSegLabel));
        ShowText(ids.nSegment, m_Model.GetText(ids.nSegment));
        ShowText(ids.nGap, m_Model.GetText(ids.nGap));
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

bool CNsasSheetWx::CheckPCs()
{
    m_Model.SetText(IDC_MEXP_PCS, Text(IDC_MEXP_PCS));
    return m_Model.ValidatePCs();
}

bool CNsasSheetWx::TransferDataFromWindow()
{
    try {
        Read();
        if (m_Model.Ok())
            return true;
        m_pBook->SetSelection(static_cast<size_t>(m_Model.GetPage()));
        FocusBack(m_Model.GetFocus());
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

// ---- choosers -----------------------------------------------------------------------------------------

bool CWxAsciiModChooser::ChooseAsciiMod(const SAsciiModOffer& offer, SAsciiModChoice& choice)
{
    CExportAsciiModDlg model(offer, choice);
    model.Open();
    CAsciiModDlgWx dlg(ActiveParent(), model, offer);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}

bool CWxV5ModChooser::ChooseV5Mod(const SV5ModOffer& offer, SV5ModChoice& choice)
{
    CExportV5ModDlg model(offer, choice);
    model.Open();
    CV5ModDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}

bool CWxNsasChooser::ChooseNsas(const SNsasOffer& offer, SNsasChoice& choice)
{
    CNsasExportSheet model(offer, choice);
    model.Open();
    CNsasSheetWx dlg(ActiveParent(), model, offer);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}

bool CWxTrackerChooser::ChooseTracker(const STrackerOffer& offer, STrackerChoice& choice)
{
    CExportTrackerModDlg model(offer, choice);
    model.Open();
    CTrackerModDlgWx dlg(ActiveParent(), model, offer);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}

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

SModelExportChoosers ModelExportDialogs()
{
    SetTransSelectionRunner(RunTransSelectionWx);
    static CWxAsciiModChooser ascii;
    static CWxV5ModChooser v5;
    static CWxNsasChooser nsas;
    static CWxTrackerChooser tracker;
    return {&ascii, &v5, &nsas, &tracker};
}
