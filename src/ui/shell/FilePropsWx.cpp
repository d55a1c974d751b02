/*
 * Builds a tabbed property sheet over one shared CFileProps record and carries the user's edits
 * back in stages. ApplyChanges first lets the pages retrieve their fields, then has them copy
 * their modified flags into the record, and then calls UpdateProperties. Three entry points feed
 * the sheet: an open editor document, a result file loaded just for this, and a viewer's
 * SResultProps, for which CResultPropsTarget copies the flagged parts back. The pages and the
 * dialog hold only references, so the callers declare target and record before the dialog to make
 * them outlive it.
 */
#include "ui/shell/FilePropsWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "editing/EditorFileProps.h"
#include "editing/StdEditorDoc.h"
#include "numeric/Msg.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "setup/ModelSheet.h"
#include "setup/SelectTransDlg.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/UserDefs.h"
#include "ui/controls/WholeSpin.h"
#include "viewer/PreViewerDoc.h"
#include "viewer/ResultProps.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <unistd.h>

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string U(const wxString& s)
{
    return s.utf8_string();
}

// Falls back to percentages when there is no application core, no logged-in user or no user
// defaults. Only defaults that name another unit give false.
bool PercentUnit()
{
    const CUserDefs* d = pAppCore && !pAppCore->IsNoUserLogin() ? pAppCore->GetCurUserDefs() : nullptr;
    return !d || d->GetEdMixCompUnit() == MCU_PERCENTAGES;
}

} // namespace

// Base of the pages, holding a reference to the sheet's record and not a copy. The log and
// instrument pages change the record as the user acts, while the notes, model and constraints
// pages write their fields in Retrieve. In both cases the target hears of it only when
// ApplyChanges has turned m_bModified into a changed flag of the record.
class CFilePropertiesDlg::CPage : public wxPanel {
public:
    CPage(wxWindow* parent, CFileProps& props) : wxPanel(parent, wxID_ANY), m_props(props) {}
    /// The page's edits into the record; false (after a message) while a field is refused.
    virtual bool Retrieve() { return true; }
    /// The record's changed flag of this page.
    virtual void MarkChanged() {}
    // Set by the page's own handlers and cleared by ApplyChanges after a pass, so that the next
    // Apply reports only what was edited since.
    bool m_bModified = false;

protected:
    CFileProps& m_props;
};

namespace {

using CPage = CFilePropertiesDlg::CPage;

// Shows the record's descriptive values in read-only controls. It overrides neither Retrieve nor
// MarkChanged, so the inherited versions let it pass through ApplyChanges without effect.
class CGeneralPage : public CPage {
public:
    CGeneralPage(wxWindow* parent, CFileProps& p) : CPage(parent, p)
    {
        auto* grid = new wxFlexGridSizer(2, 4, 8);
        auto field = [&](const char* label, int id, const std::string& value) {
            grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxTextCtrl(this, id, W(value), wxDefaultPosition, wxSize(300, -1), wxTE_READONLY),
                      1, wxEXPAND);
        };
        field("", IDC_PROPS_NAME, p.GetName());
        field("Type:", IDC_PROPS_TYPE, p.GetType());
        field("Location:", IDC_PROPS_LOCATION, p.GetLocation());
        field("Size:", IDC_PROPS_SIZE, p.GetSize());
        field("Created:", IDC_PROPS_CREATED, p.GetCreated());
        field("Software Version:", IDC_PROPS_VERSION, p.GetSVersion());
        field("Creator:", IDC_PROPS_CREATOR, p.GetCreator());
        field("Access:", IDC_PROPS_ACCESS, p.GetAccess());
        // Column 1 holds the text fields, so they take the extra width and the labels keep theirs.
        grid->AddGrowableCol(1);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(grid, 0, wxEXPAND | wxALL, 8);
        top->Add(new wxStaticText(this, wxID_ANY, "Summary:"), 0, wxLEFT, 8);
        wxString summary;
        for (const auto& l : p.m_SummaryLines)
            summary += W(l) + "\n";
        top->Add(new wxTextCtrl(this, IDC_PROPS_SUMMARY, summary, wxDefaultPosition, wxSize(-1, 90),
                                wxTE_MULTILINE | wxTE_READONLY),
                 1, wxEXPAND | wxALL, 8);
        SetSizer(top);
    }
};

// Edits the notes in a control that is replaced whenever word wrap is toggled, so code outside
// Make must go through m_pEdit and not keep an older pointer.
class CNotesPage : public CPage {
public:
    CNotesPage(wxWindow* parent, CFileProps& p) : CPage(parent, p)
    {
        m_pTop = new wxBoxSizer(wxVERTICAL);
        // Has to exist before Make runs, because Make reads its state to choose the wrap style. It
        // still appears below the edit, since it enters the sizer later.
        m_pWrap = new wxCheckBox(this, IDC_PROPS_WORDWRAP, "&Word wrap");
        Make(p.NotesText(), false);
        m_pTop->Add(m_pWrap, 0, wxALL, 6);
        SetSizer(m_pTop);
        m_pWrap->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // The text is taken from the old control before Make destroys it. Layout then gives
            // the new control its place, as a replaced sizer item has no size yet.
            const wxString text = m_pEdit->GetValue();
            Make(U(text), true);
            Layout();
        });
    }
    bool Retrieve() override
    {
        // Untouched notes are not written back, so the stored text doesn't make a round trip
        // through the control and its conversions.
        if (m_bModified)
            m_props.SetNotesText(U(m_pEdit->GetValue()));
        return true;
    }
    void MarkChanged() override { m_props.m_bNotesChanged = m_bModified; }

private:
    /// The edit again with or without wrapping (the text and the modified state kept).
    void Make(const std::string& text, bool bReplace)
    {
        // Wrapping is chosen by creation style, which is why a toggle builds a new control.
        // Without wrapping, long lines get a horizontal scroll bar instead.
        const long style = wxTE_MULTILINE |
                           (m_pWrap->GetValue() ? wxTE_WORDWRAP : wxHSCROLL | wxTE_DONTWRAP) |
                           (m_props.NotesEditable() ? 0 : wxTE_READONLY);
        auto* edit =
            new wxTextCtrl(this, IDC_PROPS_NOTES, W(text), wxDefaultPosition, wxSize(360, 200), style);
        if (bReplace) {
            // The sizer must let go of the old control before that is destroyed. m_pEdit still
            // names the old one in both lines and moves on only afterwards.
            m_pTop->Replace(m_pEdit, edit);
            m_pEdit->Destroy();
        } else {
            m_pTop->Add(edit, 1, wxEXPAND | wxALL, 6);
        }
        m_pEdit = edit;
        // Each new control needs its own binding, since the old one went with its control. Binding
        // after creation keeps the initial text from counting as an edit, and m_bModified belongs
        // to the page, so a toggle doesn't lose it.
        m_pEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_bModified = true; });
    }
    wxBoxSizer* m_pTop;
    wxTextCtrl* m_pEdit = nullptr;
    wxCheckBox* m_pWrap;
};

// Lists the log, with an Empty button for editor documents or a Select button and a count for
// results. Both buttons change the record's log at once, but without Apply or OK the change goes
// no further than the record.
class CLogPage : public CPage {
public:
    CLogPage(wxWindow* parent, CFileProps& p) : CPage(parent, p)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pList = new wxListCtrl(this, IDC_PROPS_LOG, wxDefaultPosition, wxSize(420, 200), wxLC_REPORT);
        m_pList->AppendColumn("Action", wxLIST_FORMAT_LEFT, 130);
        m_pList->AppendColumn("User", wxLIST_FORMAT_LEFT, 40);
        m_pList->AppendColumn("Time", wxLIST_FORMAT_LEFT, 90);
        m_pList->AppendColumn("Parameters", wxLIST_FORMAT_LEFT, 300);
        top->Add(m_pList, 1, wxEXPAND | wxALL, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        if (p.IsEditor()) {
            auto* empty = new wxButton(this, IDC_PROPS_EMPTY, "&Empty");
            const CUser* u = pAppCore && !pAppCore->IsNoUserLogin() ? pAppCore->GetCurUser() : nullptr;
            // Emptying needs an editable log with at least one event and a logged-in user whose
            // flag is not zero. With nobody logged in, u is null and the button stays off.
            empty->Enable(p.LogEditable() && p.m_Log.GetNumEvents() > 0 && u && u->GetUserFlag() != 0);
            row->Add(empty, 0);
            empty->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
                if (ExclamationNoMsg("Are you sure you want to empty the log?") != plat::IDYES)
                    return;
                m_props.m_Log.RemoveAll();
                m_bModified = true;
                Fill();
            });
        } else {
            // A result: the transformations that prediction and classification re-apply to new
            // data before they use the model.
            auto* select = new wxButton(this, IDC_PROPS_SELECT, "&Select...");
            select->Enable(p.LogEditable() && p.m_Log.GetNumReapplicable() > 0);
            row->Add(select, 0, wxRIGHT, 8);
            m_pCount = new wxStaticText(this, IDC_PROPS_COUNT, W(p.SelectionCountText()));
            row->Add(m_pCount, 0, wxALIGN_CENTER_VERTICAL);
            select->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Select(); });
        }
        top->Add(row, 0, wxALL, 6);
        if (!p.IsEditor())
            top->Add(
                new wxStaticText(this, IDC_PROPS_EXPLAIN,
                                 "Prediction and classification apply the selected transformations to new "
                                 "data before they use the model."),
                0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
        SetSizer(top);
        Fill();
    }
    void MarkChanged() override { m_props.m_bLogChanged = m_bModified; }

private:
    /// The transformation selection for automatic pretreatment over a copy of the log.
    void Select()
    {
        CSelectTransDlg dlg;
        // The dialog is filled from the record and read back only after OK, so cancelling leaves
        // log, selection and input variable count as they were.
        FillSelectTransDlg(dlg, m_props.m_Log, m_props.m_SelTransSet, m_props.m_nNumInputVars);
        if (dlg.DoModal() != plat::IDOK)
            return;
        const STransChoice c = ReadSelectTransDlg(dlg);
        m_props.m_nNumInputVars = c.nNumInputVars;
        ApplyScatterPaths(m_props.m_Log, c);
        // Only a different selection can alter the count text, so the label is left alone
        // otherwise. The page still counts as modified after OK, because the paths or the number
        // of input variables may have changed without the selection.
        if (!(c.selTrans == m_props.m_SelTransSet)) {
            m_props.m_SelTransSet = c.selTrans;
            m_pCount->SetLabel(W(m_props.SelectionCountText()));
            Layout();
        }
        m_bModified = true;
        Fill();
    }
    void Fill()
    {
        m_pList->DeleteAllItems();
        // GetFont returns a font object of its own, so making it bold doesn't affect the list's
        // default font, which the unselected rows keep.
        wxFont bold = m_pList->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        for (const SLogRow& r : m_props.LogRows()) {
            const long i = m_pList->InsertItem(m_pList->GetItemCount(), W(r.sAction));
            m_pList->SetItem(i, 1, W(r.sUser));
            m_pList->SetItem(i, 2, W(r.sTime));
            m_pList->SetItem(i, 3, W(r.sParameters));
            // a selected transformation stands out
            if (r.nImage & 2)
                m_pList->SetItemFont(i, bold);
        }
        // The button exists only for editor documents, hence the lookup. Its present state is part
        // of the condition, so Fill can switch it off when the log runs empty but can't switch it
        // on against the permissions checked in the constructor.
        if (FindWindow(IDC_PROPS_EMPTY))
            FindWindow(IDC_PROPS_EMPTY)
                ->Enable(FindWindow(IDC_PROPS_EMPTY)->IsEnabled() && m_props.m_Log.GetNumEvents() > 0);
    }
    wxListCtrl* m_pList;
    wxStaticText* m_pCount = nullptr;
};

// Edits the instrument parameters directly in the record's m_InstrumentInfo and rebuilds the list
// after each change, which keeps list rows and parameters in step. Text typed into the two fields
// counts only once Add has accepted it; Apply and OK don't read them.
class CInstrumentPage : public CPage {
public:
    CInstrumentPage(wxWindow* parent, CFileProps& p) : CPage(parent, p)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, 4, 8);
        m_pParam = new wxTextCtrl(this, IDC_PROPS_PARAM, "", wxDefaultPosition, wxSize(220, -1));
        m_pParam->SetMaxLength(39);
        m_pValue = new wxTextCtrl(this, IDC_PROPS_VALUE, "", wxDefaultPosition, wxSize(220, -1));
        m_pValue->SetMaxLength(255);
        grid->Add(new wxStaticText(this, wxID_ANY, "&Parameter:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pParam, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, "&Value:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pValue, 1, wxEXPAND);
        top->Add(grid, 0, wxEXPAND | wxALL, 6);
        m_pList = new wxListBox(this, IDC_PROPS_PARAMS, wxDefaultPosition, wxSize(-1, 140));
        top->Add(m_pList, 1, wxEXPAND | wxALL, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_pAdd = new wxButton(this, IDC_PROPS_ADD, "&Add");
        m_pRemove = new wxButton(this, IDC_PROPS_REMOVE, "&Remove");
        m_pRemoveAll = new wxButton(this, IDC_PROPS_REMOVEALL, "R&emove All");
        for (wxButton* b : {m_pAdd, m_pRemove, m_pRemoveAll})
            row->Add(b, 0, wxRIGHT, 6);
        top->Add(row, 0, wxALL, 6);
        SetSizer(top);
        // Only the fields and Add are set here, as their state doesn't change later. The two
        // remove buttons also depend on the list, so Update looks after them.
        const bool edit = p.InstrParamsEditable();
        m_pParam->Enable(edit);
        m_pValue->Enable(edit);
        m_pAdd->Enable(edit);
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { Update(); });
        m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Add(); });
        m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const int sel = m_pList->GetSelection();
            if (sel == wxNOT_FOUND)
                return;
            // List rows count from 0 and parameters from 1, as in Fill, so choosing the first row
            // (0) removes parameter 1.
            m_props.m_InstrumentInfo.RemoveInstrParam(sel + 1);
            m_bModified = true;
            Fill();
        });
        m_pRemoveAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_props.m_InstrumentInfo.RemoveAll();
            m_bModified = true;
            Fill();
        });
        // Comes last because Fill ends in Update, which uses the list and both remove buttons.
        Fill();
    }
    void MarkChanged() override { m_props.m_bInstrParamsChanged = m_bModified; }

private:
    // Strips spaces and tabs at both ends and keeps inner ones: for two spaces, "a b" and a tab, b
    // is 2 and e is 4, so three characters from position 2 remain. Text made of blanks alone gives
    // an empty string, which Add then refuses.
    static std::string Trim(const std::string& s)
    {
        const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    }
    // Checks the name first, then the value, then for a duplicate name, and stops at the first
    // failure with its message, the focus in the field concerned and the typed text kept. Only an
    // accepted pair clears the fields. An equals sign is refused in the name as well as in the
    // value.
    void Add()
    {
        const std::string name = Trim(U(m_pParam->GetValue())), value = Trim(U(m_pValue->GetValue()));
        auto refuse = [](wxTextCtrl* t, const char* msg, long from, long to) {
            InformationMsg("%s", msg);
            t->SetFocus();
            t->SetSelection(from, to);
        };
        if (name.empty())
            return refuse(m_pParam, "You have not specified a Parameter", 0, 0);
        if (const auto eq = U(m_pParam->GetValue()).find('='); eq != std::string::npos)
            return refuse(m_pParam, "You have specified an invalid Parameter", long(eq), long(eq) + 1);
        if (value.empty())
            return refuse(m_pValue, "You have not specified a Value", 0, 0);
        if (const auto eq = U(m_pValue->GetValue()).find('='); eq != std::string::npos)
            return refuse(m_pValue, "You have specified an invalid Value", long(eq), long(eq) + 1);
        // The trimmed name is compared, so blanks around it don't get a duplicate through. The
        // selection from -1 to -1 marks the whole text, ready to be typed over.
        if (m_props.m_InstrumentInfo.HasInstrParam(name.c_str()))
            return refuse(m_pParam, "The specified Parameter already exists", -1, -1);
        m_pParam->Clear();
        m_pValue->Clear();
        m_props.m_InstrumentInfo.AddInstrParam(name.c_str(), value.c_str());
        m_bModified = true;
        Fill();
    }
    void Fill()
    {
        m_pList->Clear();
        for (int32_t i = 1; i <= m_props.m_InstrumentInfo.GetNumInstrParams(); ++i)
            m_pList->Append(W(m_props.m_InstrumentInfo.GetFullInstrParam(i)));
        Update();
    }
    // Clearing the list in Fill also drops the selection, so after each change Remove stays off
    // until the user picks a row again.
    void Update()
    {
        const bool edit = m_props.InstrParamsEditable();
        m_pRemove->Enable(edit && m_pList->GetSelection() != wxNOT_FOUND);
        m_pRemoveAll->Enable(edit && m_pList->GetCount() > 0);
    }
    wxTextCtrl *m_pParam, *m_pValue;
    wxListBox* m_pList;
    wxButton *m_pAdd, *m_pRemove, *m_pRemoveAll;
};

class CModelPage : public CPage {
public:
    CModelPage(wxWindow* parent, CFileProps& p) : CPage(parent, p)
    {
        // The label beside its field, both at the top of the page.
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "Number of PCs used:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        // A model size of 3 shows the full number of PCs instead of the stored one. With 7 PCs of
        // which 4 are used, the field starts at 4, or at 7 when the size is 3. The range runs from
        // 0 to the number of PCs.
        const int pos = p.m_nModelSize == 3 ? p.m_nNumPCs : p.m_nNumPCsUsed;
        m_pSpin = new wxSpinCtrl(this, IDC_PROPS_NUMPCS, "", wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 0, p.m_nNumPCs, pos);
        TakeEveryKey(*m_pSpin);
        m_pSpin->Enable(p.ModelEditable());
        row->Add(m_pSpin, 0, wxALIGN_CENTER_VERTICAL);
        top->Add(row, 0, wxALL, 8);
        SetSizer(top);
        m_pSpin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { m_bModified = true; });
    }
    bool Retrieve() override
    {
        // Stored whether or not the user touched the field. The change flag is separate, so
        // CResultPropsTarget takes the number over only after an edit.
        m_props.m_nNumPCsUsed = m_pSpin->GetValue();
        return true;
    }
    void MarkChanged() override { m_props.m_bModelChanged = m_bModified; }

private:
    wxSpinCtrl* m_pSpin;
};

// Shows the constraints read-only and lets the mix sum be edited where the record allows it. This
// is the one page whose Retrieve can refuse, which stops ApplyChanges and keeps the sheet open.
class CConstraintsPage : public CPage {
public:
    CConstraintsPage(wxWindow* parent, CFileProps& p) : CPage(parent, p)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(new wxStaticText(this, wxID_ANY, "&Multi-linear constraints:"), 0, wxLEFT | wxTOP, 8);
        top->Add(new wxTextCtrl(this, IDC_PROPS_CONSTRAINTS, W(p.ConstraintsText()), wxDefaultPosition,
                                wxSize(360, 140), wxTE_MULTILINE | wxTE_READONLY),
                 1, wxEXPAND | wxALL, 8);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "Mix&Sum:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        const bool percent = PercentUnit();
        char buf[64];
        // The record holds the sum as a fraction, so 1.0 appears as "100.00" with percentages and
        // as "1.00" otherwise. Retrieve passes the same unit choice to CheckMixSum so that the
        // text is read the way it was shown.
        std::snprintf(buf, sizeof buf, "%1.2f", double(p.m_fMixSum) * (percent ? 100.0 : 1.0));
        m_pSum = new wxTextCtrl(this, IDC_PROPS_MIXSUM, buf, wxDefaultPosition, wxSize(80, -1),
                                p.MixSumEditable() ? 0 : wxTE_READONLY);
        row->Add(m_pSum, 0);
        if (percent)
            row->Add(new wxStaticText(this, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        top->Add(row, 0, wxALL, 8);
        SetSizer(top);
        m_pSum->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_bModified = true; });
    }
    bool Retrieve() override
    {
        // The field shows two decimals, so reading back an untouched one would round the record:
        // 0.33333 appears as "33.33" in percent and would lose its last digits.
        if (!m_bModified)
            return true;
        float v = 0;
        const std::string err = m_props.CheckMixSum(U(m_pSum->GetValue()), PercentUnit(), v);
        if (!err.empty()) {
            // Nothing is stored while the text is refused.
            InformationMsg("%s", err.c_str());
            m_pSum->SetFocus();
            m_pSum->SelectAll();
            return false;
        }
        m_props.m_fMixSum = v;
        return true;
    }
    void MarkChanged() override { m_props.m_bMixSumChanged = m_bModified; }

private:
    wxTextCtrl* m_pSum;
};

} // namespace

// Adds the pages that suit the record, with General always first and Notes second when there is
// data. The book control is the parent of the pages and destroys them; m_pages only points to
// them, in the order of the tabs.
CFilePropertiesDlg::CFilePropertiesDlg(CFileProps& props, const std::string& sCaption, wxWindow* pParent,
                                       int nStartPage)
    : m_props(props)
{
    Create(pParent, wxID_ANY, W(sCaption));
    CreateButtons(wxOK | wxCANCEL | (props.CanUpdate() ? wxAPPLY : 0));
    wxBookCtrlBase* book = GetBookCtrl();
    auto add = [&](CPage* p, const char* caption) {
        m_pages.push_back(p);
        book->AddPage(p, caption);
    };
    add(new CGeneralPage(book, props), "General");
    if (props.HasData()) {
        add(new CNotesPage(book, props), "Notes");
        add(new CLogPage(book, props), props.IsEditor() ? "Log" : "Transformations");
        if (props.IsEditor()) {
            add(new CInstrumentPage(book, props), "Instrument");
            add(new CConstraintsPage(book, props), "Constraints");
        }
        if (props.IsModel())
            add(new CModelPage(book, props), "Model");
    }
    LayoutDialog();
    // A start page that doesn't exist is ignored. A record without data has only General, so
    // asking for page 1 still opens on General.
    if (nStartPage >= 0 && size_t(nStartPage) < m_pages.size())
        book->SetSelection(size_t(nStartPage));
    // A spin whose text is refused keeps the sheet where it is: nothing takes its old number.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (TakeWholeSpins(*this))
                ApplyChanges();
        },
        wxID_APPLY);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // This handler doesn't skip the event, so the dialog's default OK handling doesn't
            // close the sheet. It closes only when the spins and the pages have accepted their
            // values.
            if (TakeWholeSpins(*this) && ApplyChanges())
                EndModal(wxID_OK);
        },
        wxID_OK);
}

std::vector<std::string> CFilePropertiesDlg::PageCaptions() const
{
    std::vector<std::string> out;
    wxBookCtrlBase* book = const_cast<CFilePropertiesDlg*>(this)->GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        out.push_back(U(book->GetPageText(i)));
    return out;
}

// Works through the pages in order and stops at the first refusal, before a flag is set or the
// target is called. Pages before it may already have written to the record, but they stay
// modified, so the next attempt reports them again.
bool CFilePropertiesDlg::ApplyChanges()
{
    for (CPage* p : m_pages)
        if (!p->Retrieve())
            return false;
    try {
        // For a read-only record, or one that can't be updated, the flags are not passed on and
        // UpdateProperties is not called, yet the result is true and OK can close the sheet.
        if (!m_props.IsReadOnly() && m_props.CanUpdate()) {
            for (CPage* p : m_pages)
                p->MarkChanged();
            m_props.UpdateProperties();
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    for (CPage* p : m_pages)
        p->m_bModified = false;
    return true;
}

void ShowDataTableProperties(wxWindow* pParent, CStdEditorDoc& doc, int nStartPage)
{
    try {
        CEditorFilePropsTarget target(doc);
        // Without a record there is nothing to show, and the command ends without a message. The
        // target is declared earlier so that it is destroyed after the record that uses it.
        std::unique_ptr<CFileProps> props = CreateFileProps(doc, target);
        if (!props)
            return;
        CFilePropertiesDlg dlg(*props, doc.GetShownTitle() + " - Properties", pParent, nStartPage);
        dlg.ShowModal();
    } catch (...) {
        ReportCaughtException(nStartPage == 1 ? "Unable to show file notes" : "Unable to proceed",
                              std::current_exception());
    }
}

namespace {

/// The result of a file, loaded on its own; null after telling the user (or when the user declined
/// the read-only open). `bReadOnly` tells whether the file may be written.
std::unique_ptr<CResData> LoadResultFile(const std::string& sPath, bool& bReadOnly)
{
    try {
        CHourglass wait;
        // The file's information block is read first because its type code decides which class of
        // object to create for the load.
        const std::unique_ptr<CFIB> pFIB = CKestStdFile::ReadFIB(sPath);
        if (!pFIB)
            throw CExtFileException(FE_NOT_KEST_FILE, sPath);
        bReadOnly = !CKestStdFile::CanWrite(sPath);
        if (bReadOnly && !CKestStdFile::AcceptReadOnly(sPath))
            return nullptr;
        std::unique_ptr<CFIB> pObj = CQORAStdFile::NewFileableObject(pFIB->GetFileTypeCode());
        // Also covers a type code for which no object was created, since the cast of a null
        // pointer gives null. A file of another kind ends in the same error.
        auto* pRes = dynamic_cast<CResData*>(pObj.get());
        if (!pRes)
            throw CExtFileException(FE_NOT_KEST_FILE, sPath);
        pRes->Initialize();
        pRes->FastLoadFromFile(sPath.c_str(), 3, true, true, true);
        // pObj owns the object until the load has succeeded, so an exception on the way deletes
        // it. Ownership then passes to the returned pointer under the derived type.
        pObj.release();
        return std::unique_ptr<CResData>(pRes);
    } catch (...) {
        ReportCaughtException("Could not open document", std::current_exception());
        return nullptr;
    }
}

} // namespace

void ShowResultFileProperties(wxWindow* pParent, const std::string& sPath)
{
    try {
        bool bReadOnly = false;
        std::unique_ptr<CResData> pRes = LoadResultFile(sPath, bReadOnly);
        if (!pRes)
            return;
        // The record gets a plain pointer to the result, which pRes goes on owning until the
        // dialog and the record are gone.
        CFileProps props(pRes.get(), bReadOnly, sPath);
        props.m_bCanEditNotes = props.m_bCanEditLog = props.m_bCanEditModel = !bReadOnly;
        props.m_SummaryLines.push_back("Number of Samples:\t\t\t" + std::to_string(pRes->GetNumSam()));
        props.m_SummaryLines.push_back("Number of X-variables:\t\t" + std::to_string(pRes->GetNumXVar()));
        props.m_SummaryLines.push_back("Number of Y-variables:\t\t" + std::to_string(pRes->GetNumYVar()));
        CFilePropertiesDlg dlg(props, CKestFile::SplitTitle(sPath) + " - Properties", pParent);
        dlg.ShowModal();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

namespace {

/// Gathers what the sheet applies into the viewer's record, which the viewer then takes back.
class CResultPropsTarget : public IFilePropsTarget {
public:
    explicit CResultPropsTarget(SResultProps& record) : m_record(record) {}
    // Copies only the parts whose flags are set, and sets flags in the viewer's record without
    // clearing them. Notes applied first and a log applied later in the same sheet therefore both
    // reach the viewer.
    void UpdateFileProps(CFileProps& props) override
    {
        if (props.m_bNotesChanged) {
            m_record.bNotesChanged = true;
            m_record.notes = props.m_Notes;
        }
        if (props.m_bLogChanged) {
            m_record.bPretreatmentChanged = true;
            m_record.log = props.m_Log;
            m_record.autoPretreatment = props.m_SelTransSet;
            m_record.nNumInputVars = props.m_nNumInputVars;
        }
        if (props.m_bModelChanged) {
            m_record.bPCsChanged = true;
            m_record.nNumPCsUsed = props.m_nNumPCsUsed;
            // The number of input variables travels with the log as well as with the model, so
            // either change alone brings it along.
            m_record.nNumInputVars = props.m_nNumInputVars;
        }
    }
    bool Applied() const
    {
        return m_record.bNotesChanged || m_record.bPretreatmentChanged || m_record.bPCsChanged;
    }

private:
    SResultProps& m_record;
};

} // namespace

bool ShowResultProperties(wxWindow* pParent, SResultProps& record, int nPage, const std::string& sCaption)
{
    if (!record.pResult)
        return false;
    CResultPropsTarget target(record);
    CFileProps props(&target, record.pResult, record.bReadOnly, record.sName);
    props.m_bCanEditNotes = record.bEditNotes;
    props.m_bCanEditLog = record.bEditPretreatment;
    props.m_bCanEditModel = record.bEditModel;
    props.m_SummaryLines.assign(record.infoLines.begin(), record.infoLines.end());
    CFilePropertiesDlg dlg(props, sCaption, pParent, nPage);
    // The dialog's own result is not used: after Apply followed by Cancel the record already
    // carries the change, and the function returns true.
    dlg.ShowModal();
    return target.Applied();
}

void InstallResultPropertiesSheet(std::function<wxWindow*()> parent)
{
    CPreViewerDoc::SetFilePropsEditor(
        [parent](SResultProps& record, int32_t nPage, const std::string& sCaption) {
            // The parent is asked for each time a sheet opens, so the window current at that
            // moment is used. An empty function gives a sheet without a parent.
            return ShowResultProperties(parent ? parent() : nullptr, record, nPage, sCaption);
        });
}
