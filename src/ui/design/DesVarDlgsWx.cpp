// The design variable dialog (list mode and two-level mode) and the non-design variable dialog,
// shown over their models; every field is committed before OK.

#include "base/ErrorMsg.h"
#include "design/DesignDlgs.h"
#include "designwiz/DesVarDlg.h"
#include "ui/controls/ExtControls.h"
#include "ui/design/DesignHelpWx.h"
#include "ui/design/DesignPageWx.h"
#include "ui/design/DesignWizardWx.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using designwx::U;
using designwx::W;

// Many controls have no member and are reached through FindWindow with these ids, so an id must
// stay unique within its dialog. IDC_ADD and IDC_ADD_LEVEL are separate buttons, one for each
// mode, that run the same AddLevel.
enum : int {
    IDC_NAME = 1025,
    IDC_CONT = 1070,
    IDC_CAT = 1071,
    IDC_LEVELS = 1074,
    IDC_LEVEL_NO = 1078,
    IDC_VALUE = 1077,
    IDC_LEVEL_NAME = 1091,
    IDC_ADD = 1047,
    IDC_DELETE_LEVEL = 1048,
    IDC_UP = 1049,
    IDC_DOWN = 1050,
    IDC_ADD_LEVEL = 1135,
    IDC_LOW = 1081,
    IDC_HIGH = 1082,
    IDC_CENTER_VALUE = 1088,
    IDC_LOW_STAR = 1089,
    IDC_HIGH_STAR = 1090,
};

/// The variable's number or letter and its name field, added to `top` with `nBorder` around.
wxTextCtrl* AddNameRow(wxDialog* d, wxSizer* top, const char* sIdLabel, const wxString& sId,
                       const std::string& sName, int nWidth, int nBorder)
{
    auto* g = new wxFlexGridSizer(2, 4, 8);
    g->Add(new wxStaticText(d, 1064, sIdLabel));
    g->Add(new wxStaticText(d, 1045, sId));
    g->Add(new wxStaticText(d, 1019, "&Name:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* name = new wxTextCtrl(d, IDC_NAME, W(sName), wxDefaultPosition, wxSize(nWidth, -1));
    name->SetMaxLength(39);
    g->Add(name);
    top->Add(g, 0, wxALL, nBorder);
    return name;
}

/// OK, Cancel and Help at the right of a row added to `top`.
void AddOkCancelHelp(wxDialog* d, wxSizer* top)
{
    auto* ok = new wxBoxSizer(wxHORIZONTAL);
    ok->AddStretchSpacer();
    ok->Add(new wxButton(d, wxID_OK, "OK"), 0, wxALL, 4);
    // Neither dialog handles Cancel itself: wxDialog ends the modal loop with wxID_CANCEL, which
    // RunDesignVarDialog turns into false.
    ok->Add(new wxButton(d, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    ok->Add(new wxButton(d, wxID_HELP, "Help"), 0, wxALL, 4);
    top->Add(ok, 0, wxEXPAND | wxALL, 4);
}

// The controls of both modes are created once, and Refresh shows the set that fits the model's
// state. Typed text reaches the model through CommitLevel and CommitBound, when the focus leaves a
// field and again before a level is added or OK is accepted; Refresh then writes the model's
// values back into the fields.
class CDesVarDlgWx : public wxDialog {
public:
    CDesVarDlgWx(wxWindow* pParent, CDesignDlgs& r, CVar& v, bool bAdd, int32_t nTemplate)
        : wxDialog(pParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
          m(&r, &v, bAdd, nTemplate)
    {
        SetTitle(W(m.GetTitle()));
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pName = AddNameRow(this, top, "ID:", wxString(m.GetIdLetter()), m.m_sName, 220, 8);
        auto* types = new wxBoxSizer(wxHORIZONTAL);
        // wxRB_GROUP starts a group, so this button and the next exclude each other. For a mixture
        // it is only a label for the type: it is disabled and its partner hidden.
        m_pCont = new wxRadioButton(this, IDC_CONT, m.IsMixture() ? "Mixture" : "Con&tinuous",
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pCat = new wxRadioButton(this, IDC_CAT, "Categor&y");
        types->Add(m_pCont, 0, wxALL, 4);
        types->Add(m_pCat, 0, wxALL, 4);
        top->Add(types, 0, wxLEFT, 8);

        // List mode.
        m_pListPanel = new wxBoxSizer(wxHORIZONTAL);
        auto* listCol = new wxBoxSizer(wxVERTICAL);
        auto* heads = new wxBoxSizer(wxHORIZONTAL);
        heads->Add(new wxStaticText(this, 1075, "&Level", wxDefaultPosition, wxSize(50, -1)));
        heads->Add(new wxStaticText(this, 1076, "Value"));
        listCol->Add(heads);
        m_pList = new CExtListBox(this, IDC_LEVELS, wxDefaultPosition, wxSize(220, 130), wxBORDER_SUNKEN);
        m_pList->SetColumnPos(0);
        // The second column starts at 50 to line up with the heading above, whose \"&Level\" text
        // is 50 wide.
        m_pList->SetColumnPos(50);
        listCol->Add(m_pList);
        auto* edit = new wxBoxSizer(wxHORIZONTAL);
        edit->Add(new wxStaticText(this, 1080, "Level:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        m_pLevelNo = new wxStaticText(this, IDC_LEVEL_NO, "", wxDefaultPosition, wxSize(24, -1));
        edit->Add(m_pLevelNo, 0, wxALIGN_CENTER_VERTICAL);
        // The value and the level name share one row; Refresh shows the name for a categorical
        // variable and the value otherwise.
        m_pValue = new wxTextCtrl(this, IDC_VALUE, "", wxDefaultPosition, wxSize(100, -1));
        m_pValue->SetMaxLength(11);
        m_pLevelName = new wxTextCtrl(this, IDC_LEVEL_NAME, "", wxDefaultPosition, wxSize(140, -1));
        m_pLevelName->SetMaxLength(15);
        edit->Add(m_pValue, 0, wxLEFT, 4);
        edit->Add(m_pLevelName, 0, wxLEFT, 4);
        listCol->Add(edit, 0, wxTOP, 4);
        m_pListPanel->Add(listCol, 0, wxALL, 4);
        auto* listButtons = new wxBoxSizer(wxVERTICAL);
        for (auto [id, label] : {std::pair<int, const char*>{IDC_ADD, "&Add"},
                                 {IDC_DELETE_LEVEL, "D&elete"},
                                 {IDC_UP, "Move &Up"},
                                 {IDC_DOWN, "Move &Down"}})
            listButtons->Add(new wxButton(this, id, label), 0, wxALL, 2);
        m_pListPanel->Add(listButtons);
        top->Add(m_pListPanel, 0, wxLEFT, 8);

        // Two-level mode.
        m_pTwoPanel = new wxFlexGridSizer(4, 4, 8);
        m_pTwoPanel->Add(new wxStaticText(this, 1083, m.IsMixture() ? "&Lower Bound:" : "Low Cube"));
        m_pTwoPanel->Add(new wxStaticText(this, 1084, m.IsMixture() ? "&Upper Bound:" : "High Cube"));
        m_pTwoPanel->Add(new wxStaticText(this, 1087, "Center"));
        m_pTwoPanel->Add(new wxStaticText(this, 1085, "Low Star"));
        m_pLow = new wxTextCtrl(this, IDC_LOW, "", wxDefaultPosition, wxSize(100, -1));
        m_pHigh = new wxTextCtrl(this, IDC_HIGH, "", wxDefaultPosition, wxSize(100, -1));
        m_pLow->SetMaxLength(11);
        m_pHigh->SetMaxLength(11);
        m_pTwoPanel->Add(m_pLow);
        m_pTwoPanel->Add(m_pHigh);
        // The letters here and in the two star texts are replaced by ShowDerivedValues before
        // two-level mode is shown.
        m_pTwoPanel->Add(new wxStaticText(this, IDC_CENTER_VALUE, "c", wxDefaultPosition, wxSize(70, -1)));
        m_pTwoPanel->Add(new wxStaticText(this, IDC_LOW_STAR, "l", wxDefaultPosition, wxSize(70, -1)));
        m_pTwoPanel->Add(new wxButton(this, IDC_ADD_LEVEL, "&Add Level"));
        // This fills the second column, so that the high star caption lands in the third.
        m_pTwoPanel->AddSpacer(1);
        m_pTwoPanel->Add(new wxStaticText(this, 1086, "High Star"));
        m_pTwoPanel->Add(new wxStaticText(this, IDC_HIGH_STAR, "h", wxDefaultPosition, wxSize(70, -1)));
        top->Add(m_pTwoPanel, 0, wxALL, 8);

        AddOkCancelHelp(this, top);
        SetSizer(top);

        m_pCont->SetValue(!m.IsCategory());
        m_pCat->SetValue(m.IsCategory());
        m_pCont->Enable(m.m_bContEnabled && !m.IsMixture());
        m_pCat->Enable(m.m_bCatEnabled);
        m_pCat->Show(!m.IsMixture());
        Bind(
            wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Act([this] { m.OnContData(); }); }, IDC_CONT);
        Bind(
            wxEVT_RADIOBUTTON,
            [this](wxCommandEvent&) {
                Act([this] {
                    // When the model declines the change to categories, the button already shows
                    // it, so the selection is put back. SetValue sends no event and OnContData
                    // does not run.
                    if (!m.OnCatData())
                        m_pCont->SetValue(true);
                });
            },
            IDC_CAT);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { AddLevel(); }, IDC_ADD);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { AddLevel(); }, IDC_ADD_LEVEL);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m.OnDeleteLevel(); }); }, IDC_DELETE_LEVEL);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m.OnMoveLevelUp(); }); }, IDC_UP);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m.OnMoveLevelDown(); }); }, IDC_DOWN);
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            const int n = m_pList->GetSelection();
            // The text belongs to the level selected until now, so it is committed before the
            // selection moves. If it is refused, the model keeps its selection and Refresh moves
            // the highlight back to it.
            if (CommitLevel())
                m.Select(n);
            Refresh();
        });
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
        // The help topic is the template's.
        Bind(
            wxEVT_BUTTON,
            [nTemplate](wxCommandEvent&) { ShowDesignHelp(DesignDialogHelpContext(nTemplate)); }, wxID_HELP);
        // A bound is ordered when the focus leaves it for anything but its partner; one that a
        // check (OK's) refused meanwhile has the focus back and is not checked again.
        for (wxTextCtrl* e : {m_pLow, m_pHigh})
            e->Bind(wxEVT_KILL_FOCUS, [this, e](wxFocusEvent& ev) {
                ev.Skip();
                // The check is deferred because the new focus is not settled while the old field
                // is still losing it.
                CallAfter([this, e] {
                    wxWindow* f = FindFocus();
                    if (f == e || m_bChecking)
                        return;
                    // Leaving Low for High makes this true; leaving Low for the name field makes
                    // it false.
                    const bool bPartner = f == (e == m_pLow ? m_pHigh : m_pLow);
                    CommitBound(e == m_pHigh, bPartner);
                });
            });
        for (wxTextCtrl* e : {m_pValue, m_pLevelName})
            e->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& ev) {
                ev.Skip();
                CallAfter([this] {
                    // Not for Cancel, nor for a field that a check refused meanwhile, which has
                    // the focus back.
                    if (wxWindow* f = FindFocus();
                        f && (f->GetId() == wxID_CANCEL || f == m_pValue || f == m_pLevelName))
                        return;
                    CommitLevel();
                    Refresh();
                });
            });
        Refresh();
        Fit();
        CentreOnParent();
        m_pName->SetFocus();
    }

private:
    // An exception from the model is reported here and does not leave the event handler. Refresh
    // runs either way, so the controls show whatever state the model is in after a failure.
    void Act(const std::function<void()>& f)
    {
        try {
            f();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        Refresh();
    }
    void AddLevel()
    {
        // Pending text is committed first, because the Refresh inside Act writes the fields anew
        // from the model and would lose it. A refused text stops the addition.
        if (!CommitAll(false))
            return;
        Act([this] { m.OnAddLevel(); });
        if (!m.IsCategory() && m.m_nSel >= 0) {
            m_pValue->SetFocus();
            m_pValue->SelectAll();
            // Text set by the program does not count as modified. Marking it makes CommitLevel
            // check the value even if the user leaves it as it is; a level name gets no such mark.
            m_pValue->MarkDirty();
        } else if (m.IsCategory()) {
            m_pLevelName->SetFocus();
            m_pLevelName->SelectAll();
        }
    }
    // False means that a numeric value was refused and has the focus back. A categorical name does
    // not hold up the caller: the result is true whatever was typed.
    bool CommitLevel()
    {
        if (m.IsCategory()) {
            if (m_pLevelName->IsModified())
                m.ValidateLevelName(U(m_pLevelName->GetValue()));
            m_pLevelName->DiscardEdits();
            return true;
        }
        // Text the user has not touched is not sent back to the model, so the formatted number on
        // show does not replace the stored one.
        if (!m_pValue->IsModified())
            return true;
        if (!m.ValidateLevel(U(m_pValue->GetValue()))) {
            m_pValue->SetFocus();
            return false;
        }
        m_pValue->DiscardEdits();
        return true;
    }
    bool CommitBound(bool bHigh, bool bPartner)
    {
        wxTextCtrl* e = bHigh ? m_pHigh : m_pLow;
        // In list mode the bounds do not apply and count as accepted, which lets CommitAll use the
        // same sequence in both modes.
        if (!e->IsModified() || !(m.IsTwoLevel() || m.IsMixture()))
            return true;
        // The flag covers the time of the check: focus changes during it, such as those caused by
        // a message, do not start a second check from the deferred handler.
        m_bChecking = true;
        const bool bOk = m.ValidateBound(bHigh, U(e->GetValue()), bPartner);
        m_bChecking = false;
        if (!bOk) {
            e->SetFocus();
            return false;
        }
        e->DiscardEdits();
        // Typing 10 in Low and moving to High checks Low with bPartner true and marks High as
        // modified. Leaving High for the name field then checks High with bPartner false, even if
        // its text was not touched. A full Refresh here would overwrite the field the user has
        // just entered.
        if (bPartner) {
            // The partner's text stays as typed; the derived values follow the accepted bound.
            (bHigh ? m_pLow : m_pHigh)->MarkDirty();
            ShowDerivedValues();
        } else {
            Refresh();
        }
        return true;
    }
    void ShowDerivedValues()
    {
        // The casts hold because the constructor creates these three ids as static texts.
        static_cast<wxStaticText*>(FindWindow(IDC_CENTER_VALUE))->SetLabel(W(m.GetCenterText()));
        static_cast<wxStaticText*>(FindWindow(IDC_LOW_STAR))->SetLabel(W(m.GetLowStarText()));
        static_cast<wxStaticText*>(FindWindow(IDC_HIGH_STAR))->SetLabel(W(m.GetHighStarText()));
    }
    // The checks stop at the first refusal, so the focus stays on that field and later ones raise
    // no further messages.
    bool CommitAll(bool) { return CommitLevel() && CommitBound(false, false) && CommitBound(true, false); }
    void OnOK()
    {
        if (!CommitAll(true))
            return;
        bool bOk = false;
        try {
            // The dialog closes only when the model accepts the name and the variable. A false
            // result or an exception leaves bOk false and the dialog open for correction.
            bOk = m.OnOK(U(m_pName->GetValue()));
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        if (bOk)
            EndModal(wxID_OK);
    }
    void Refresh()
    {
        // A mixture variable uses the two-level controls whatever IsTwoLevel says, with its bounds
        // in place of the cube values.
        const bool bTwo = m.IsTwoLevel() || m.IsMixture();
        const bool bList = !bTwo;
        // ShowItems acts on every item of a sizer, so it has to come before the Show calls below
        // that hide single controls again.
        m_pListPanel->ShowItems(bList);
        m_pTwoPanel->ShowItems(bTwo);
        if (bList) {
            std::vector<std::string> rows = m.GetRows();
            // The list is rebuilt from the model on each refresh, so the selection has to be set
            // again after the rows are in.
            m_pList->DeleteAll();
            for (const std::string& r : rows)
                m_pList->AddString(r);
            m_pList->SetSelection(m.m_nSel);
            m_pList->Refresh();
            m_pValue->Show(!m.IsCategory());
            m_pLevelName->Show(m.IsCategory());
            const bool bEdit = m.IsLevelEditEnabled();
            m_pValue->Enable(bEdit && !m.IsCategory());
            m_pLevelName->Enable(bEdit && m.IsCategory());
            if (m.m_nSel >= 0) {
                // The selection counts from 0 and the label from 1: m_nSel 0 shows \"1\". A
                // negative m_nSel means no selection and empties the number and both fields.
                m_pLevelNo->SetLabel(W(std::to_string(m.m_nSel + 1)));
                if (m.IsCategory())
                    m_pLevelName->ChangeValue(W(m.CatLevels()[size_t(m.m_nSel)]));
                else
                    m_pValue->ChangeValue(W(FormatDec(m.ContLevels()[size_t(m.m_nSel)], 4)));
            } else {
                m_pLevelNo->SetLabel("");
                m_pValue->ChangeValue("");
                m_pLevelName->ChangeValue("");
            }
            FindWindow(IDC_ADD)->Enable(m.CanAddLevel());
            FindWindow(IDC_DELETE_LEVEL)->Enable(m.IsDeleteEnabled());
            FindWindow(IDC_UP)->Enable(m.IsMoveUpEnabled());
            FindWindow(IDC_DOWN)->Enable(m.IsMoveDownEnabled());
        } else {
            // ChangeValue sends no text event. It replaces whatever was typed with the model's
            // bound, so pending text must be committed before Refresh is called.
            m_pLow->ChangeValue(W(m.GetBoundText(false)));
            m_pHigh->ChangeValue(W(m.GetBoundText(true)));
            m_pLow->Enable(m.AreBoundsEnabled());
            m_pHigh->Enable(m.AreBoundsEnabled());
            const bool bCenter = m.HasCenter(), bStars = m.HasStars();
            // The caption and its value are shown or hidden together; the star loop below does the
            // same for two pairs. The casts to int give the list a single element type.
            for (int id : {1087, int(IDC_CENTER_VALUE)})
                FindWindow(id)->Show(bCenter);
            for (int id : {1085, 1086, int(IDC_LOW_STAR), int(IDC_HIGH_STAR)})
                FindWindow(id)->Show(bStars);
            ShowDerivedValues();
            FindWindow(IDC_ADD_LEVEL)->Show(!m.IsMixture());
            FindWindow(IDC_ADD_LEVEL)->Enable(m.CanAddLevel());
        }
        FindWindow(wxID_OK)->Enable(m.IsOkEnabled());
        Layout();
        // The two modes differ in size, so the dialog is fitted again after its controls are shown
        // or hidden.
        Fit();
    }

    // The model is constructed before the constructor body runs, which already needs it for the
    // title, the captions and the choice of controls.
    CDesVarDlgModel m;
    wxTextCtrl* m_pName;
    wxRadioButton* m_pCont;
    wxRadioButton* m_pCat;
    wxBoxSizer* m_pListPanel;
    wxFlexGridSizer* m_pTwoPanel;
    CExtListBox* m_pList;
    wxStaticText* m_pLevelNo;
    wxTextCtrl* m_pValue;
    wxTextCtrl* m_pLevelName;
    wxTextCtrl* m_pLow;
    wxTextCtrl* m_pHigh;
    bool m_bChecking = false; ///< a bound's check is telling its refusal
};

// This dialog edits just the name. OK hands the text to the model and closes at once, with no
// check that could keep the dialog open.
class CNonDesVarDlgWx : public wxDialog {
public:
    CNonDesVarDlgWx(wxWindow* pParent, CVar& v, bool bAdd) : wxDialog(pParent, wxID_ANY, ""), m(&v, bAdd)
    {
        SetTitle(W(m.GetTitle()));
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_pName = AddNameRow(this, top, "No:", W(m.GetNumberText()), m.m_sName, 240, 10);
        AddOkCancelHelp(this, top);
        SetSizerAndFit(top);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                m.OnOK(U(m_pName->GetValue()));
                EndModal(wxID_OK);
            },
            wxID_OK);
        Bind(
            wxEVT_BUTTON, [](wxCommandEvent&) { ShowDesignHelp(DesignDialogHelpContext(6018)); }, wxID_HELP);
        CentreOnParent();
        m_pName->SetFocus();
    }

private:
    CNonDesVarDlgModel m;
    wxTextCtrl* m_pName;
};

} // namespace

bool RunDesignVarDialog(wxWindow* pParent, CDesignDlgs& r, CVar& v, bool bAdd, int32_t nTemplate)
{
    // Template 6006 selects the non-design dialog, which does not need r; any other number opens
    // the design variable dialog and also picks its help topic. The result is true only when the
    // dialog was ended with OK.
    if (nTemplate == 6006) {
        CNonDesVarDlgWx dlg(pParent, v, bAdd);
        return dlg.ShowModal() == wxID_OK;
    }
    CDesVarDlgWx dlg(pParent, r, v, bAdd, nTemplate);
    return dlg.ShowModal() == wxID_OK;
}
