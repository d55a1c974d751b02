// The details, randomisation and summary pages of the design wizard in wxWidgets.

#include "ui/design/DesignPageWx.h"

#include "design/BaseDesign.h"
#include "design/DesignDlgs.h"
#include "designwiz/RunPages.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/Set.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/WholeSpin.h"
#include "ui/design/LabReportDlgWx.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace designwx {
namespace {

// Builds the wizard pages for replicates, center and reference samples, for the variables kept out
// of the randomisation, and for the closing summary of counts. Handlers write into a page's model,
// then call Refresh to refill the controls, or ShowInfo alone where the fields must not be
// rewritten. On the details page the name and count edits belong to the selected reference sample,
// so CommitRef has to store them before the selection moves. The summary page shows numbers from
// its model and opens the preview and the lab report on the new design, which the main object
// supplies.
class CDetailsWx : public CDesPageWx {
public:
    CDetailsWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDesPageWx(w, std::make_unique<CDetailsModel>(&r, nTemplate))
    {
        auto* g = new wxFlexGridSizer(2, 4, 8);
        g->Add(new wxStaticText(this, wxID_ANY, "Number of &Replicates:"), 0, wxALIGN_CENTER_VERTICAL);
        // The limits 1 to 26 hold only until the first Refresh, which sets those of the model.
        m_pReps = new wxSpinCtrl(this, IDC_REPLICATES, "", wxDefaultPosition, wxSize(130, -1),
                                 wxSP_ARROW_KEYS, 1, 26, 1);
        TakeEveryKey(*m_pReps);
        g->Add(m_pReps);
        // The label has an id of its own so that Refresh can grey it together with its field.
        g->Add(new wxStaticText(this, 1095, "Number of &Center Samples:"), 0, wxALIGN_CENTER_VERTICAL);
        // With the range 0 to 0 the field accepts nothing but 0 until Refresh brings the model's
        // limits.
        m_pCenter = new wxSpinCtrl(this, IDC_CENTER, "", wxDefaultPosition, wxSize(130, -1), wxSP_ARROW_KEYS,
                                   0, 0, 0);
        TakeEveryKey(*m_pCenter);
        g->Add(m_pCenter);
        m_pBody->Add(g, 0, wxALL, 6);
        m_pBody->Add(new wxStaticText(this, wxID_ANY, "Reference Samples:"), 0, wxLEFT | wxTOP, 6);
        // The second heading changes for template 6017. Refresh shows just the added replicates
        // for samples that already existed.
        m_pBody->Add(
            Headings(this, {{"N&ame", 180}, {nTemplate == 6017 ? "New Replicates" : "Replicates", 100}}), 0,
            wxLEFT, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_pList = MakeList(this, IDC_REFLIST, {0, 180}, wxSize(300, 90));
        row->Add(m_pList, 0, wxALL, 3);
        auto* side = new wxBoxSizer(wxVERTICAL);
        AddButton(this, side, IDC_REF_NEW, "N&ew");
        AddButton(this, side, IDC_REF_DELETE, "&Delete");
        row->Add(side);
        m_pBody->Add(row);
        auto* edits = new wxBoxSizer(wxHORIZONTAL);
        m_pName = new wxTextCtrl(this, IDC_REFNAME, "", wxDefaultPosition, wxSize(180, -1));
        m_pName->SetMaxLength(15);
        // Unlike the two fields above, this one keeps the range 1 to 26: Refresh sets its value
        // but not its limits.
        m_pRefReps = new wxSpinCtrl(this, IDC_REFREPS, "", wxDefaultPosition, wxSize(130, -1),
                                    wxSP_ARROW_KEYS, 1, 26, 1);
        TakeEveryKey(*m_pRefReps);
        edits->Add(m_pName, 0, wxALL, 3);
        edits->Add(m_pRefReps, 0, wxALL, 3);
        m_pBody->Add(edits);
        // Arrow steps arrive here and typed digits in the text handler below. Both call ShowInfo
        // and not Refresh, which would set the field's value again under the user's hands.
        m_pReps->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
            M().SetReplicates(e.GetPosition());
            ShowInfo();
        });
        m_pReps->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            M().SetReplicates(m_pReps->GetValue());
            ShowInfo();
        });
        m_pCenter->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
            M().SetCenter(e.GetPosition());
            ShowInfo();
        });
        m_pCenter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            // Text that still gives the model's own number is no change and is not sent to the
            // model; the information is updated either way.
            if (m_pCenter->GetValue() != M().m_nCenter)
                M().SetCenter(m_pCenter->GetValue());
            ShowInfo();
        });
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                // The edits of the current sample are stored first, because a new one is about to
                // take over the fields. A refusal stops here and adds nothing.
                if (CommitFields()) {
                    Guard([this] { M().OnNewRef(); });
                    Refresh();
                    // This must follow Refresh, which enables the field and fills in the name.
                    // With the text selected, the user's first key replaces it.
                    m_pName->SetFocus();
                    m_pName->SelectAll();
                }
            },
            IDC_REF_NEW);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                // No commit beforehand: whatever stands in the edits belongs to the sample being
                // removed.
                Guard([this] { M().OnDeleteRef(); });
                Refresh();
            },
            IDC_REF_DELETE);
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            // The clicked row is read first, while m_nSel still names the old one. With row 0
            // being edited and row 2 clicked, CommitFields stores the edits in row 0, then m_nSel
            // becomes 2 and Refresh shows row 2. If the commit is refused, m_nSel stays 0 and
            // Refresh moves the highlight back.
            const int n = m_pList->GetSelection();
            if (CommitFields())
                M().m_nSel = n;
            Refresh();
        });
        // A reference point's name or replicates are checked, and shown in its line, as soon as
        // the user leaves the edit or steps the count.
        const auto onLeave = [this](wxFocusEvent& e) {
            // Skip lets the control finish its own focus handling, which wxWidgets requires for
            // focus events.
            e.Skip();
            // Put off until the focus change is complete, so that CommitRefEdits sees where the
            // focus really went and can move it again if the name is refused.
            CallAfter([this] { CommitRefEdits(); });
        };
        m_pName->Bind(wxEVT_KILL_FOCUS, onLeave);
        m_pRefReps->Bind(wxEVT_KILL_FOCUS, onLeave);
        m_pRefReps->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { CommitRefEdits(); });
    }
    // The lighter commit, for leaving a field or stepping the count. On success it redraws only
    // the list and leaves the edits alone, so the user can go on typing in the field just entered.
    void CommitRefEdits()
    {
        // A refused name has the focus back: it waits for the user's next change. A count whose
        // text is refused is told by its field itself and not taken.
        if (m_bChecking || M().m_nSel < 0 || (wxWindow::FindFocus() == m_pName && m_pName->IsModified()))
            return;
        // Keeps a second call out should events be handled while CommitRef is still at work, for
        // instance because the refusal moves the focus.
        m_bChecking = true;
        // Starts as false, so a commit that does not run to its end counts as refused and the list
        // is not redrawn.
        bool bOk = false;
        Guard([&] { bOk = CommitRef(false); });
        m_bChecking = false;
        if (bOk)
            FillList(m_pList, M().RefRows(), M().m_nSel);
    }
    CDetailsModel& M() { return static_cast<CDetailsModel&>(Model()); }
    bool CommitFields() override { return CommitRef(true); }
    /// The reference point's name and count into the model; a count whose text is refused is told
    /// with bTellCount, and not taken.
    bool CommitRef(bool bTellCount)
    {
        // A negative m_nSel means that no sample is selected; there is nothing to store, which
        // counts as success.
        if (M().m_nSel < 0)
            return true;
        // Only a name the user has touched is checked; one put there by Refresh through
        // ChangeValue is not marked as modified.
        if (m_pName->IsModified()) {
            if (!M().SetRefName(U(m_pName->GetValue()))) {
                // The name gets the focus and keeps its modified mark. CommitRefEdits looks for
                // just this pair and then waits instead of refusing the same name again.
                m_pName->SetFocus();
                return false;
            }
            // Cleared once the model has the name, so it is not submitted a second time even if
            // the count below is refused.
            m_pName->DiscardEdits();
        }
        // The two helpers answer in opposite senses: TakeWholeSpins returns true when the count is
        // good, while WholeSpinRefusal returns the reason for a refusal and is empty when the
        // count is good. By now the name is already stored, so a refused count does not undo it.
        if (bTellCount ? !TakeWholeSpins(*m_pRefReps) : !WholeSpinRefusal(*m_pRefReps).empty())
            return false;
        M().SetRefReplicates(m_pRefReps->GetValue());
        return true;
    }
    void Refresh() override
    {
        // Range before value, here and for the center samples. That field starts with 0 to 0, so a
        // value of 3 set before the range would lie outside it and be lost.
        m_pReps->SetRange(M().m_nRepMin, M().m_nRepMax);
        m_pReps->SetValue(M().m_nReplicates);
        m_pReps->Enable(M().m_bRepEnabled);
        m_pCenter->SetRange(M().m_nCenterMin, M().m_nCenterMax);
        m_pCenter->SetValue(M().m_nCenter);
        m_pCenter->Enable(M().m_bCenterEnabled);
        FindWindow(1095)->Enable(M().m_bCenterEnabled);
        FillList(m_pList, M().RefRows(), M().m_nSel);
        const bool bSel = M().m_nSel >= 0;
        m_pName->Enable(bSel);
        m_pRefReps->Enable(bSel);
        FindWindow(IDC_REF_DELETE)->Enable(bSel);
        if (bSel) {
            // The index is valid only behind the bSel test: a negative selection cast to size_t
            // would become a huge number.
            const CDesRefPoint& p = M().MainObj()->m_RefPointArray[size_t(M().m_nSel)];
            m_pName->ChangeValue(W(p.GetName()));
            // For a sample that already existed, only the replicates added to it are shown: a
            // total of 5 with 3 original ones gives 2. For a new sample the whole 5 is shown.
            m_pRefReps->SetValue(p.GetNumber() - (p.m_bIsNew ? 0 : p.m_nOrgNumber));
        } else {
            m_pName->ChangeValue("");
        }
        CDesPageWx::Refresh();
    }

private:
    wxSpinCtrl* m_pReps;
    wxSpinCtrl* m_pCenter;
    CExtListBox* m_pList;
    wxTextCtrl* m_pName;
    wxSpinCtrl* m_pRefReps;
    // True while CommitRefEdits has a commit under way.
    bool m_bChecking = false;
};

// Two lists of names over two vectors of variable numbers in the model. Row i of a list stands for
// element i of its vector, and both directions of the move depend on that.
class CRandDetailsWx : public CDesPageWx {
public:
    CRandDetailsWx(CCommonWizard* w, CDesignDlgs& r) : CDesPageWx(w, std::make_unique<CRandDetailsModel>(&r))
    {
        m_pKeepRef = new wxCheckBox(this, IDC_KEEPREF, "Keep Reference Samples &Together");
        m_pBody->Add(m_pKeepRef, 0, wxALL, 6);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        left->Add(new wxStaticText(this, wxID_ANY, "Do N&ot Randomize on:"));
        m_pKept =
            new wxListBox(this, IDC_KEPT, wxDefaultPosition, wxSize(180, 120), 0, nullptr, wxLB_EXTENDED);
        left->Add(m_pKept);
        auto* mid = new wxBoxSizer(wxVERTICAL);
        AddButton(this, mid, IDC_SELECT, "<<<");
        AddButton(this, mid, IDC_UNSELECT, ">>>");
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(this, wxID_ANY, "&Available Variables:"));
        m_pAvail = new wxListBox(this, IDC_AVAILABLE, wxDefaultPosition, wxSize(180, 120), 0, nullptr,
                                 wxLB_EXTENDED);
        right->Add(m_pAvail);
        row->Add(left, 0, wxALL, 4);
        row->Add(mid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        row->Add(right, 0, wxALL, 4);
        m_pBody->Add(row);
        auto* groups = new wxBoxSizer(wxHORIZONTAL);
        groups->Add(new wxStaticText(this, 1114, "Number of Sub-groups:"), 0, wxALL, 4);
        m_pGroups = new wxStaticText(this, 1115, "0", wxDefaultPosition, wxSize(60, -1));
        groups->Add(m_pGroups, 0, wxALL, 4);
        m_pBody->Add(groups);
        // Moves the highlighted rows from one list to the other. bSelect must fit the list passed
        // in: true goes with the available variables, false with the kept ones.
        auto move = [this](wxListBox* from, bool bSelect) {
            wxArrayInt sel;
            from->GetSelections(sel);
            const std::vector<int32_t>& src = bSelect ? M().m_Available : M().m_Kept;
            // Row numbers become variable numbers: with 4, 7 and 9 available and rows 0 and 2
            // highlighted, idx holds 4 and 9. It is a separate copy, so the model can change its
            // own vectors while reading it.
            std::vector<int32_t> idx;
            for (int i : sel)
                if (i >= 0 && size_t(i) < src.size())
                    idx.push_back(src[size_t(i)]);
            Guard([&] { bSelect ? M().Select(idx) : M().UnSelect(idx); });
            Refresh();
        };
        Bind(
            wxEVT_BUTTON, [this, move](wxCommandEvent&) { move(m_pAvail, true); }, IDC_SELECT);
        Bind(
            wxEVT_BUTTON, [this, move](wxCommandEvent&) { move(m_pKept, false); }, IDC_UNSELECT);
        // A double click does the same as the button and so takes all highlighted rows, not just
        // the one clicked.
        m_pAvail->Bind(wxEVT_LISTBOX_DCLICK, [this, move](wxCommandEvent&) { move(m_pAvail, true); });
        m_pKept->Bind(wxEVT_LISTBOX_DCLICK, [this, move](wxCommandEvent&) { move(m_pKept, false); });
        m_pKeepRef->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
            M().SetKeepRefTogether(e.IsChecked());
            ShowInfo();
        });
    }
    CRandDetailsModel& M() { return static_cast<CRandDetailsModel&>(Model()); }
    void Refresh() override
    {
        // Appends the names in the order of the vector. Sorting the list box would break the link
        // from row to variable.
        auto fill = [this](wxListBox* l, const std::vector<int32_t>& v) {
            l->Clear();
            for (int32_t i : v)
                l->Append(W(M().VarName(i)));
        };
        fill(m_pKept, M().m_Kept);
        fill(m_pAvail, M().m_Available);
        m_pKeepRef->SetValue(M().m_bKeepRefTogether);
        m_pKeepRef->Enable(M().m_bRefCheckEnabled);
        m_pGroups->SetLabel(W(M().m_sSubGroups));
        // The model decides whether the user may go on from this page.
        EnableWizardButton(wxID_FORWARD, M().m_bNextEnabled);
        CDesPageWx::Refresh();
    }

private:
    wxCheckBox* m_pKeepRef;
    wxListBox* m_pKept;
    wxListBox* m_pAvail;
    wxStaticText* m_pGroups;
};

/// The summary model of a template: the extension's counts its new samples.
std::unique_ptr<CGenPageModel> MakeSummaryModel(CDesignDlgs& r, int nTemplate)
{
    // CSummaryWx tests for the same number to set m_bExt, and its Refresh casts to
    // CExtSummaryModel on the strength of that flag. The two tests must stay alike.
    if (nTemplate == 6028)
        return std::make_unique<CExtSummaryModel>(&r);
    return std::make_unique<CSummaryModel>(&r, nTemplate);
}

// Shows the counts as rows of label and value. An extension and a new design have different rows,
// so the constructor and Refresh must branch on m_bExt in the same way.
class CSummaryWx : public CDesPageWx {
public:
    CSummaryWx(CCommonWizard* w, CDesignDlgs& r, int nTemplate)
        : CDesPageWx(w, MakeSummaryModel(r, nTemplate)), m_bExt(nTemplate == 6028)
    {
        m_pType = new wxStaticText(this, 1186, "", wxDefaultPosition, wxSize(400, -1));
        m_pBody->Add(m_pType, 0, wxALL, 6);
        auto* g = new wxFlexGridSizer(2, 3, 16);
        // The value gets the id after its label's: label 1106 has its number in 1107, which
        // Refresh fills with Set. A new row therefore needs two free ids in succession.
        auto add = [&](int idLabel, const char* label) {
            auto* l = new wxStaticText(this, idLabel, label);
            auto* v = new wxStaticText(this, idLabel + 1, "0", wxDefaultPosition, wxSize(60, -1));
            g->Add(l);
            g->Add(v);
        };
        if (m_bExt) {
            add(1106, "New Cube Experiments:");
            add(1108, "New Star Experiments:");
            add(1110, "New Center Experiments:");
            add(1112, "Total New Experiments:");
            add(1114, "New Reference Samples:");
            add(1116, "Total New Samples:");
            add(1143, "Total Samples:");
        } else {
            add(1106, "Cube Experiments:");
            add(1108, "Star Experiments:");
            add(1110, "Center Experiments:");
            add(1112, "Total Experiments:");
            add(1114, "Reference Samples:");
            add(1116, "Total Samples:");
            add(1228, "Mixture Variables:");
            add(1118, "Design Variables:");
            add(1120, "Non-design Variables:");
        }
        add(1181, "Number of variables sorted on:");
        m_pBody->Add(g, 0, wxALL, 6);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        AddButton(this, buttons, IDC_RERANDOMIZE, "&Re-randomize");
        AddButton(this, buttons, IDC_LABREPORT, "&Lab Report...");
        AddButton(this, buttons, IDC_PREVIEW, "&Preview...");
        m_pBody->Add(buttons, 0, wxALL, 6);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { OnPreview(); }); }, IDC_PREVIEW);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                Guard([this] {
                    // Without a new design the button does nothing. The report works on the main
                    // object's design and not on a copy; the last argument turns the notes choice
                    // off.
                    if (CBaseDesign* d = M().MainObj()->GetNewDesign())
                        RunLabReportDialog(this, *d, true);
                });
            },
            IDC_LABREPORT);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Guard([this] { M().OnRerandomize(); }); },
            IDC_RERANDOMIZE);
    }
    CSummaryModel& M() { return static_cast<CSummaryModel&>(Model()); }
    /// The experiments of the new design in its run order, in the grid dialog.
    void OnPreview()
    {
        // Without a design, or with one that has no samples, it returns quietly: the set below
        // runs from 1 to the number of samples and needs at least one.
        CBaseDesign* d = M().MainObj()->GetNewDesign();
        if (!d || d->GetNumSam() < 1)
            return;
        CRawDataScopeInfo scope(d);
        scope.SetParentWindow(this);
        const CSet all(1, d->GetNumSam());
        const CSet excluded("");
        // The call needs a set to work on, but this one is local and nothing is read back from it
        // afterwards.
        CSet selection("");
        scope.SelectFromEditorDlg(2, true, all, selection, &excluded, true, d->IsDesignDataSet() ? 1 : 0);
    }
    // The id must belong to a static text that exists on this page, as neither the search nor the
    // cast is checked.
    void Set(int id, int64_t n)
    {
        static_cast<wxStaticText*>(FindWindow(id))->SetLabel(W(std::to_string(n)));
    }
    void Refresh() override
    {
        m_pType->SetLabel(W(M().m_sDesignName));
        // The model supplies this label, replacing the constructor's text.
        static_cast<wxStaticText*>(FindWindow(1106))->SetLabel(W(M().m_sCubeLabel));
        Set(1107, M().m_nCube);
        Set(1109, M().m_nStar);
        FindWindow(1108)->Enable(M().m_bStarEnabled);
        FindWindow(1109)->Enable(M().m_bStarEnabled);
        Set(1111, M().m_nCenter);
        FindWindow(1110)->Enable(M().m_bCenterEnabled);
        FindWindow(1111)->Enable(M().m_bCenterEnabled);
        Set(1113, M().m_nTotalExp);
        Set(1115, M().m_nRef);
        Set(1117, M().m_nTotalSam);
        // Each branch touches only rows its own constructor branch created; for the others
        // FindWindow would find nothing.
        if (m_bExt) {
            Set(1144, static_cast<CExtSummaryModel&>(M()).m_nAllSamples);
        } else {
            // Label and value are hidden as a pair when the model has no mixture variables to
            // show.
            FindWindow(1228)->Show(M().m_bMixShown);
            FindWindow(1229)->Show(M().m_bMixShown);
            Set(1229, M().m_nMixVars);
            static_cast<wxStaticText*>(FindWindow(1118))->SetLabel(W(M().m_sDesVarsLabel));
            Set(1119, M().m_nDesVars);
            Set(1121, M().m_nNonDesVars);
        }
        Set(1182, M().m_nSortedOn);
        // Rows may have appeared or vanished and labels changed their length, so the positions are
        // worked out again.
        Layout();
        CDesPageWx::Refresh();
    }

private:
    wxStaticText* m_pType;
    bool m_bExt;
};

} // namespace

// MakePage serves both kinds of constructor used here: with the template number, and without it as
// for the randomisation page.
const PageMaker NewDetailsPage = MakePage<CDetailsWx>;
const PageMaker NewRandDetailsPage = MakePage<CRandDetailsWx>;
const PageMaker NewSummaryPage = MakePage<CSummaryWx>;

} // namespace designwx
