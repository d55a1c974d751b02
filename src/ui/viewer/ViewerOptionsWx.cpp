/*
 * Shows the viewer's options dialog and applies its result to the active subview. RunViewerOptions
 * builds a model from the subview's options, runs the dialog over it and writes the result back
 * only after OK. Controls hold no state of their own: each event handler changes the model, then
 * ShowModel or ShowGrouping copies the model back into the controls. The flag m_bShowing is set
 * during that copying so that handlers ignore the events it causes. The Sample Grouping page is
 * built once and moved in and out of the notebook as the chosen plot layout requires.
 */
#include "ui/viewer/ViewerOptionsWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "grid/GridSelector.h"
#include "matrix/MatrixInfo.h"
#include "platform/UserHooks.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "sets/Set.h"
#include "store/UserDefs.h"
#include "ui/controls/ExtControls.h"
#include "ui/viewer/DlgPictureWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/ViewerDoc.h"
#include "viewing/ViewerView.h"

#include <memory>
#include <string>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr const char* kSegmentsQuestion = "There are more than 20 cross-validation segments in this model.\n"
                                          "Special symbols are not available in this situation.\n"
                                          "Groups will be separated with colors instead";

/// Fifteen name-part boxes in two rows inside their group, so that none reaches past its edge.
wxStaticBoxSizer* NamePartsBox(wxWindow* parent, std::map<int32_t, wxCheckBox*>& into)
{
    auto* parts = new wxStaticBoxSizer(wxVERTICAL, parent, "Name Parts");
    // Two rows of eight give sixteen cells, so the last cell stays empty.
    auto* grid = new wxGridSizer(2, 8, 2, 2);
    for (int32_t n = 0; n < 15; ++n) {
        // These boxes use their id as it stands, without OptionControlId. The General page's
        // checkbox handler therefore tests for them before it adds 40000.
        auto* b = new wxCheckBox(parts->GetStaticBox(), IDC_OPT_NAME_PART + n, wxEmptyString);
        // The tip counts from 1 while the index counts from 0, so the box with n = 2 shows "3".
        b->SetToolTip(wxString::Format("%d", n + 1));
        into[IDC_OPT_NAME_PART + n] = b;
        grid->Add(b, 0, wxALIGN_CENTER);
    }
    parts->Add(grid, 0, wxALL, 4);
    return parts;
}

} // namespace

// The dialog keeps references to the sheet and its two page models, so the sheet must outlive it.
// Pages are built and the first one selected before the page handler is bound, so this setup does
// not call ActivatePage.
COptionsSheetWx::COptionsSheetWx(wxWindow* pParent, COptionsSheetModel& sheet)
    : wxDialog(pParent, wxID_ANY, "Options"), m_Sheet(sheet), m_Page(sheet.General()),
      m_Group(sheet.Grouping())
{
    m_pBook = new wxNotebook(this, wxID_ANY);
    BindViewerDialogHelp(*this);
    m_pBook->AddPage(MakeGeneralPage(), "General", true);
    // Where grouping does not apply, the page is never made, and PlaceGroupingPage and
    // ShowGrouping return at once.
    if (m_Sheet.GroupingApplies())
        m_pGrouping = MakeGroupingPage();
    PlaceGroupingPage();
    // The sheet may ask to open on the grouping page, but that is possible only if the page has
    // just been put into the notebook.
    if (m_Sheet.FirstPage() == 1 && m_pBook->GetPageCount() == 2)
        m_pBook->SetSelection(1);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pBook, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    // Adding or removing the grouping page can also raise this event; m_bShowing keeps such a
    // change from being taken for the user's choice.
    m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        if (m_bShowing)
            return;
        const int nSel = e.GetSelection();
        // The page is recognised by its pointer, not its index, and anything else, including no
        // selection, counts as page 0.
        m_Sheet.ActivatePage(nSel >= 0 && m_pBook->GetPage(size_t(nSel)) == m_pGrouping ? 1 : 0);
        ShowModel();
    });
    // This replaces the dialog's standard handling of OK, which would close it at once. OnOk can
    // thus keep the dialog open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    ShowModel();
}

// Each page carries its own row of buttons. Their events travel up from the panel to the dialog,
// so one handler there serves both pages.
void COptionsSheetWx::AddButtons(wxPanel* panel, wxSizer* pageSizer)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(panel, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(panel, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    buttons->Add(new wxButton(panel, wxID_HELP, "Help"), 0, wxALL, 4);
    pageSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
}

wxPanel* COptionsSheetWx::MakeGeneralPage()
{
    auto* panel = new wxPanel(m_pBook, wxID_ANY);
    auto* cols = new wxBoxSizer(wxHORIZONTAL);
    CGeneralOptionsModel& page = m_Page;

    // Builds one titled group, or nothing at all for an empty list. Only the first button gets
    // wxRB_GROUP: it starts a new group, and the buttons after it join that group, so choices in
    // different boxes do not cancel each other.
    auto radioGroup = [&](wxSizer* into, const char* sTitle, const std::vector<SOptionControl>& radios) {
        if (radios.empty())
            return;
        auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, sTitle);
        bool bFirst = true;
        for (const SOptionControl& c : radios) {
            // The widget carries the converted id, while m_Radios is keyed by the unconverted one.
            // The event handler adds 40000 to get from the first to the second.
            auto* r = new wxRadioButton(box->GetStaticBox(), OptionControlId(c.nId), c.sLabel,
                                        wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
            bFirst = false;
            m_Radios[c.nId] = r;
            box->Add(r, 0, wxALL, 2);
        }
        into->Add(box, 0, wxEXPAND | wxALL, 4);
    };

    auto* left = new wxBoxSizer(wxVERTICAL);
    radioGroup(left, "Plot Layout", page.LayoutRadios());
    // Without a Plot Layout group the page shows the plot's picture on a monitor.
    if (!page.HasPlotLayout())
        left->Add(new CPlotMonitorWx(panel, 13041, page.GetPictureID()), 0, wxALL, 4);
    auto* checks = new wxStaticBoxSizer(wxVERTICAL, panel, "Show");
    for (const SOptionControl& c : CGeneralOptionsModel::CheckBoxes()) {
        auto* b = new wxCheckBox(checks->GetStaticBox(), OptionControlId(c.nId), c.sLabel);
        m_Checks[c.nId] = b;
        checks->Add(b, 0, wxALL, 2);
    }
    left->Add(checks, 0, wxEXPAND | wxALL, 4);
    cols->Add(left, 0, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    radioGroup(right, "Labels Layout", page.LabelRadios());
    radioGroup(right, "Markers Layout", page.MarkerRadios());
    // The name parts serve both labels and markers, so one box appears when the plot has either.
    if (page.HasLabels() || page.HasMarkers())
        right->Add(NamePartsBox(panel, m_Checks), 0, wxEXPAND | wxALL, 4);
    if (page.HasLabels())
        radioGroup(right, "Orientation",
                   {{IDC_OPT_HORIZONTAL, "Horizontal"}, {IDC_OPT_VERTICAL, "Vertical"}});
    cols->Add(right, 1, wxEXPAND);

    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(cols, 1, wxEXPAND | wxALL, 4);
    AddButtons(panel, pageSizer);
    panel->SetSizer(pageSizer);

    panel->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        const int32_t nId = e.GetId();
        // The third box has the id IDC_OPT_NAME_PART + 2 and is reported as part 2. The Shift
        // state goes with the click, and the model decides which boxes end up set.
        if (nId >= IDC_OPT_NAME_PART && nId < IDC_OPT_NAME_PART + 15)
            m_Page.ClickNamePart(nId - IDC_OPT_NAME_PART, wxGetKeyState(WXK_SHIFT));
        else
            m_Page.SetCheck(nId + 40000, e.IsChecked());
        // One click may change the value or availability of other controls, so the whole page is
        // shown again.
        ShowModel();
    });
    // One handler serves all the radio groups of the page. The id's range tells the group and its
    // offset the index: IDC_OPT_LABEL_NAME + 2 sets label index 2.
    panel->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
        const int32_t nId = e.GetId() + 40000;
        if (nId >= IDC_OPT_CURVE && nId <= IDC_OPT_MAP)
            m_Page.SetLayoutIndex(nId - IDC_OPT_CURVE);
        else if (nId >= IDC_OPT_LABEL_NAME && nId < IDC_OPT_LABEL_NAME + 5)
            m_Page.SetLabelIndex(nId - IDC_OPT_LABEL_NAME);
        else if (nId == IDC_OPT_HORIZONTAL || nId == IDC_OPT_VERTICAL)
            m_Page.SetOrientationIndex(nId - IDC_OPT_HORIZONTAL);
        else if (nId >= IDC_OPT_MARKER_NAME && nId < IDC_OPT_MARKER_NAME + 5)
            m_Page.SetMarkerIndex(nId - IDC_OPT_MARKER_NAME);
        // The choice of layout can decide whether the grouping page is wanted, so the page is
        // placed before the controls are refreshed.
        PlaceGroupingPage();
        ShowModel();
    });
    return panel;
}

// Builds the page without adding it to the notebook, which PlaceGroupingPage does. Controls are
// filed by id in m_SGChecks, m_SGRadios and m_SG, and ShowGrouping later walks these maps, so a
// control left out of them is not refreshed that way.
wxPanel* COptionsSheetWx::MakeGroupingPage()
{
    auto* panel = new wxPanel(m_pBook, wxID_ANY);
    CSamGroupOptionsModel& g = m_Group;
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    auto* enable = new wxCheckBox(panel, OptionControlId(IDC_SG_ENABLE), "Enable Sample Grouping");
    m_SGChecks[IDC_SG_ENABLE] = enable;
    pageSizer->Add(enable, 0, wxALL, 6);

    // A button goes straight into the box unless a row is given, which is used where more controls
    // stand beside it.
    auto radio = [&](wxStaticBoxSizer* box, int32_t nId, const char* sLabel, bool bFirst,
                     wxSizer* into = nullptr) {
        auto* r = new wxRadioButton(box->GetStaticBox(), OptionControlId(nId), sLabel, wxDefaultPosition,
                                    wxDefaultSize, bFirst ? wxRB_GROUP : 0);
        m_SGRadios[nId] = r;
        if (into)
            into->Add(r, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        else
            box->Add(r, 0, wxALL, 2);
        return r;
    };
    // Push buttons keep their id as it stands, unlike the radio buttons, and OnGroupingCommand
    // compares it without adding 40000.
    auto button = [&](wxStaticBoxSizer* box, int32_t nId, const char* sLabel, wxSizer* into) {
        auto* b = new wxButton(box->GetStaticBox(), nId, sLabel);
        m_SG[nId] = b;
        into->Add(b, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    };
    // The kind combo, the number and "Select..." of a variable field.
    auto variableRow = [&](wxStaticBoxSizer* box, wxSizer* row, int32_t nType, int32_t nVar, int32_t nSelect,
                           bool bMarker) {
        // The row serves both the grouping and the marker variable. bMarker picks the member
        // pointers here and the model's variable in the handlers.
        auto* c = new wxChoice(box->GetStaticBox(), nType);
        for (const std::string& s : g.TypeNames(bMarker))
            c->Append(s);
        m_SG[nType] = c;
        (bMarker ? m_pMarkerType : m_pGroupType) = c;
        row->Add(c, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        auto* e = new CNumEdit(box->GetStaticBox(), nVar, 1, 2, false, 1, wxDefaultPosition, wxSize(50, -1));
        m_SG[nVar] = e;
        (bMarker ? m_pMarkerVar : m_pGroupVar) = e;
        row->Add(e, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        button(box, nSelect, "Select...", row);
        // Each keystroke is offered to the model, and the page is refreshed only when the model
        // takes the text. Anything it refuses stays as typed and is dealt with when the field
        // loses the focus.
        e->Bind(wxEVT_TEXT, [this, bMarker, e](wxCommandEvent&) {
            if (!m_bShowing && m_Group.SetVarText(bMarker, e->GetValue().ToStdString()))
                ShowGrouping();
        });
        // Leaving the field has three outcomes: a blank text is left to the model, an accepted
        // number needs nothing more, and a refused text brings up the error dialog.
        e->Bind(wxEVT_KILL_FOCUS, [this, bMarker, e](wxFocusEvent& ev) {
            // The control needs the focus event for its own work, so it must be skipped in every
            // case.
            ev.Skip();
            const SSGVariable& v = bMarker ? m_Group.MarkerVar() : m_Group.GroupVar();
            if (e->GetValue().IsEmpty()) {
                m_Group.VarFieldLeft(bMarker);
                // The refresh waits until the focus change is over, so that controls are not
                // altered in the middle of it.
                CallAfter([this] { ShowGrouping(); });
            } else if (!m_Group.SetVarText(bMarker, e->GetValue().ToStdString())) {
                // The limit is copied because the queued call runs after this handler, when the
                // reference v no longer exists.
                const int32_t nMax = v.nMax;
                CallAfter([this, bMarker, e, nMax] {
                    // The range error dialog until the number is one of the variables; a text that
                    // is no whole number is refused saying so and stays in the field, which takes
                    // the focus back.
                    while (e->ValidateNum(this, 1, nMax) == 0) {
                        // Returning here leaves the loop. Asking again about a text that cannot be
                        // a number would never give the user the chance to correct it.
                        if (!ctl::IsLongText(e->GetText())) {
                            e->SetFocus();
                            return;
                        }
                        if (m_Group.SetVarText(bMarker, e->GetValue().ToStdString()))
                            break;
                    }
                    // When ValidateNum ends the loop, the model has not yet been given the final
                    // text, so it is handed over here before the refresh.
                    m_Group.SetVarText(bMarker, e->GetValue().ToStdString());
                    ShowGrouping();
                });
            }
        });
    };

    auto* sep = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Separate with");
    radio(sep, IDC_SG_COLORS, "Colors", true);
    radio(sep, IDC_SG_SYMBOLS, "Special Symbols", false);
    pageSizer->Add(sep, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* by = new wxStaticBoxSizer(wxVERTICAL, panel, "Group By");
    bool bFirst = true;
    // Two of the choices share a row with further controls: the design choice with its "Groups..."
    // button, the variable choice with its combo, number and "Select...".
    for (const SOptionControl& c : CSamGroupOptionsModel::GroupByRadios()) {
        if (c.nId == IDC_SG_DESIGN) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            radio(by, c.nId, c.sLabel, bFirst, row);
            button(by, IDC_SG_GROUPS, "Groups...", row);
            by->Add(row);
        } else if (c.nId == IDC_SG_VALOFVAR) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            radio(by, c.nId, c.sLabel, bFirst, row);
            variableRow(by, row, IDC_SG_GROUP_TYPE, IDC_SG_GROUP_VAR, IDC_SG_GROUP_SELECT, false);
            by->Add(row);
        } else {
            radio(by, c.nId, c.sLabel, bFirst);
        }
        // Cleared after the first choice whatever its kind, so the Group By buttons form a single
        // group.
        bFirst = false;
    }
    auto* count = new wxBoxSizer(wxHORIZONTAL);
    auto* countLabel = new wxStaticText(by->GetStaticBox(), 10064, "Number Of Groups");
    count->Add(countLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    m_pNumGroups = new CNumEdit(by->GetStaticBox(), OptionControlId(IDC_SG_NUM_GROUPS), 1, 10, true, 5,
                                wxDefaultPosition, wxSize(50, -1));
    // Two characters are enough for the largest limit, 10.
    m_pNumGroups->SetMaxLength(2);
    m_SG[IDC_SG_NUM_GROUPS] = m_pNumGroups;
    count->Add(m_pNumGroups, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    if (wxSpinButton* spin = m_pNumGroups->GetUpDownCtrl()) {
        // The spin button goes into a sizer of the static box, so it has to be a child of that box
        // like the field next to it.
        spin->Reparent(by->GetStaticBox());
        count->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    }
    by->Add(count);
    pageSizer->Add(by, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    m_pNumGroups->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // A text that is no whole number (2, of 2,5) is left as typed until the field is left.
        if (m_bShowing || m_pNumGroups->GetValue().IsEmpty() || !ctl::IsLongText(m_pNumGroups->GetText()))
            return;
        // The model may keep another number than the one typed. If 9 is typed and the model holds
        // 5, the texts differ and the field is refreshed; the refresh is queued so the text is not
        // replaced inside its own change event.
        m_Group.SetNumberOfGroupsText(m_pNumGroups->GetValue().ToStdString());
        const wxString shown = wxString::Format("%d", m_Group.NumberOfGroups());
        if (m_pNumGroups->GetValue() != shown)
            CallAfter([this] { ShowGrouping(); });
    });
    // The number the field had when it took the focus: the one a refused text leaves.
    auto numberBefore = std::make_shared<int32_t>(0);
    // The number lives in a shared pointer because two handlers use it after this method has
    // returned: this one writes it and the one for leaving the field reads it.
    m_pNumGroups->Bind(wxEVT_SET_FOCUS, [this, numberBefore](wxFocusEvent& ev) {
        ev.Skip();
        *numberBefore = m_Group.NumberOfGroups();
    });
    m_pNumGroups->Bind(wxEVT_KILL_FOCUS, [this, numberBefore](wxFocusEvent& ev) {
        ev.Skip();
        // A whole number was already passed to the model by the text handler, so there is nothing
        // left to do.
        if (ctl::IsLongText(m_pNumGroups->GetText()))
            return;
        // A blank field or a text that is no whole number is refused saying so; the field shows
        // again the number it had before the typing began.
        CallAfter([this, numberBefore] {
            // The message comes first, while the refused text is still in the field. Then the old
            // number is restored and shown, and last the focus returns to the field.
            m_pNumGroups->ValidateNum(this, m_pNumGroups->GetMin(), m_pNumGroups->GetMax());
            m_Group.SetNumberOfGroupsText(std::to_string(*numberBefore));
            ShowGrouping();
            m_pNumGroups->SetFocus();
        });
    });

    if (g.HasMarkers()) {
        auto* markers = new wxStaticBoxSizer(wxVERTICAL, panel, "Markers Layout");
        const std::vector<SOptionControl> radios = g.MarkerRadios();
        for (size_t i = 0; i < radios.size(); ++i) {
            // The position in the list decides here, so the order of MarkerRadios must agree with
            // SGM_VALOFVAR.
            if (i == SGM_VALOFVAR) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                radio(markers, radios[i].nId, radios[i].sLabel, false, row);
                variableRow(markers, row, IDC_SG_MARKER_TYPE, IDC_SG_MARKER_VAR, IDC_SG_MARKER_SELECT, true);
                markers->Add(row);
            } else {
                // The first marker button opens a group of its own. Without that, choosing a
                // marker would clear the choice under Group By.
                radio(markers, radios[i].nId, radios[i].sLabel, i == 0);
            }
        }
        markers->Add(NamePartsBox(markers->GetStaticBox(), m_SGChecks), 0, wxEXPAND | wxALL, 2);
        pageSizer->Add(markers, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    }
    pageSizer->AddStretchSpacer();
    AddButtons(panel, pageSizer);
    panel->SetSizer(pageSizer);

    panel->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        const int32_t nId = e.GetId();
        if (nId >= IDC_SG_NAME_PART && nId < IDC_SG_NAME_PART + 15)
            m_Group.ClickNamePart(nId - IDC_SG_NAME_PART, wxGetKeyState(WXK_SHIFT));
        else if (nId + 40000 == IDC_SG_ENABLE)
            m_Group.SetEnable(e.IsChecked());
        ShowGrouping();
    });
    // Handles the three radio groups of the page. Group By ids are looked up in the list to find
    // their index, whereas separation and marker indexes are offsets from the first id of their
    // group.
    panel->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
        const int32_t nId = e.GetId() + 40000;
        const std::vector<SOptionControl> by = CSamGroupOptionsModel::GroupByRadios();
        for (size_t i = 0; i < by.size(); ++i)
            if (by[i].nId == nId)
                m_Group.SetGroupByIndex(int32_t(i));
        if (nId == IDC_SG_COLORS || nId == IDC_SG_SYMBOLS)
            m_Group.SetSeparationIndex(nId - IDC_SG_COLORS);
        if (nId >= IDC_SG_MARKER_NAME && nId < IDC_SG_MARKER_NAME + 6)
            m_Group.SetMarkerIndex(nId - IDC_SG_MARKER_NAME);
        ShowGrouping();
    });
    panel->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // Both kind combos arrive here, and the id tells whether the marker or the grouping
        // variable is meant.
        m_Group.SetTypeIndex(e.GetId() == IDC_SG_MARKER_TYPE, e.GetSelection());
        ShowGrouping();
    });
    // The panel also sees clicks on its OK, Cancel and Help buttons, since they are its children.
    panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnGroupingCommand(e); });
    return panel;
}

void COptionsSheetWx::OnGroupingCommand(wxCommandEvent& e)
{
    switch (e.GetId()) {
    case IDC_SG_GROUP_SELECT:
        SelectVariable(false);
        break;
    case IDC_SG_MARKER_SELECT:
        SelectVariable(true);
        break;
    case IDC_SG_GROUPS:
        ChooseDesignGroups();
        break;
    default:
        // Without Skip, OK, Cancel and Help on this page would never reach the dialog. The early
        // return leaves out a refresh that nothing calls for.
        e.Skip();
        return;
    }
    ShowGrouping();
}

// Exceptions are caught and reported here, so a failure in the selector leaves the dialog open
// with the variable it had.
void COptionsSheetWx::SelectVariable(bool bMarker)
{
    try {
        // The grid selector over the variables of the field's kind, the current one preselected.
        std::unique_ptr<CMatrixInfo> pMatrix = m_Group.VariableMatrix(bMarker);
        if (!pMatrix)
            return;
        const SSGVariable& v = bMarker ? m_Group.MarkerVar() : m_Group.GroupVar();
        // The sets tell the selector what may be picked and what is marked at first: with nVar 3,
        // chosen holds just "3".
        const CSet allowed(v.Range());
        const CSet chosen(std::to_string(v.nVar));
        const CSet none;
        CDlgSelector selector(1, 1, &allowed, &chosen, &none, true);
        selector.InstallMatrix(*pMatrix, "");
        CSet picked;
        // The variable changes only if the selector was confirmed with exactly one member picked.
        // Members are counted from 1, so index 1 is that single one.
        if (selector.Launch(&picked, false, this) && picked.GetSize() == 1)
            m_Group.SetVar(bMarker, picked.GetMemberFromIndex(1));
    } catch (...) {
        ReportCaughtException("Unable to launch editor dialog", std::current_exception());
    }
}

void COptionsSheetWx::ChooseDesignGroups()
{
    try {
        m_Group.OnSetGroups();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// Compares whether the page is wanted with whether it is in, and acts only on a difference, so it
// may be called after every radio click.
void COptionsSheetWx::PlaceGroupingPage()
{
    if (!m_pGrouping)
        return;
    const bool bWanted = m_Sheet.HasGroupingPage();
    // The General page always stays in the notebook, so a count of 2 means that the grouping page
    // is in.
    const bool bIn = m_pBook->GetPageCount() == 2;
    if (bWanted == bIn) {
        // A page made while out of the notebook stays hidden until it goes in.
        if (!bIn)
            m_pGrouping->Hide();
        return;
    }
    // Set around the change because the notebook may report a new selection while pages come and
    // go.
    m_bShowing = true;
    if (bWanted) {
        m_pBook->AddPage(m_pGrouping, "Sample Grouping", false);
        m_pGrouping->Show();
    } else {
        // RemovePage only takes the page out, while DeletePage would destroy it and leave
        // m_pGrouping and the control maps pointing at deleted windows. The page must then be
        // hidden, as it still exists as a window.
        m_pBook->RemovePage(1);
        m_pGrouping->Hide();
    }
    m_bShowing = false;
    // The sheet keeps room for the taller page.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
}

// Copies the model into every control of the General page, then has ShowGrouping do the same for
// the other page. It reads no control, so it can be called at any time after the pages are built.
void COptionsSheetWx::ShowModel()
{
    m_bShowing = true;
    for (auto& [nId, b] : m_Checks) {
        b->Enable(m_Page.IsEnabled(nId));
        if (nId >= IDC_OPT_NAME_PART && nId < IDC_OPT_NAME_PART + 15)
            b->SetValue(m_Page.NameParts()[static_cast<size_t>(nId - IDC_OPT_NAME_PART)]);
        else
            b->SetValue(m_Page.IsChecked(nId));
    }
    for (auto& [nId, r] : m_Radios) {
        r->Enable(m_Page.IsEnabled(nId));
        // Works out which id of this button's own group should be on. With label index 2 that is
        // IDC_OPT_LABEL_NAME + 2, and the other label buttons do not match.
        int32_t nOn = -1;
        if (nId >= IDC_OPT_CURVE && nId <= IDC_OPT_MAP)
            nOn = IDC_OPT_CURVE + m_Page.LayoutIndex();
        else if (nId >= IDC_OPT_LABEL_NAME && nId < IDC_OPT_LABEL_NAME + 5)
            nOn = IDC_OPT_LABEL_NAME + m_Page.LabelIndex();
        else if (nId == IDC_OPT_HORIZONTAL || nId == IDC_OPT_VERTICAL)
            nOn = IDC_OPT_HORIZONTAL + m_Page.OrientationIndex();
        else
            nOn = IDC_OPT_MARKER_NAME + m_Page.MarkerIndex();
        // Only the chosen button is set; the others in its group are cleared by the toolkit.
        if (nId == nOn)
            r->SetValue(true);
    }
    // Cleared before the next call because ShowGrouping sets and clears the same flag itself; it
    // is a plain switch, not a counter.
    m_bShowing = false;
    ShowGrouping();
}

void COptionsSheetWx::ShowGrouping()
{
    if (!m_pGrouping)
        return;
    m_bShowing = true;
    CSamGroupOptionsModel& g = m_Group;
    for (auto& [nId, b] : m_SGChecks) {
        if (nId == IDC_SG_ENABLE) {
            // The enabling box is left out of the availability test below, so grouping can still
            // be switched on after it was switched off.
            b->SetValue(g.IsGroupingOn());
            continue;
        }
        b->Enable(g.IsEnabled(nId));
        b->SetValue(g.NameParts()[size_t(nId - IDC_SG_NAME_PART)]);
    }
    const std::vector<SOptionControl> by = CSamGroupOptionsModel::GroupByRadios();
    for (auto& [nId, r] : m_SGRadios) {
        r->Enable(g.IsEnabled(nId));
        bool bOn = false;
        if (nId == IDC_SG_COLORS || nId == IDC_SG_SYMBOLS)
            bOn = nId - IDC_SG_COLORS == g.SeparationIndex();
        else if (nId >= IDC_SG_MARKER_NAME && nId < IDC_SG_MARKER_NAME + 6)
            bOn = nId - IDC_SG_MARKER_NAME == g.MarkerIndex();
        else
            bOn = g.GroupByIndex() >= 0 && by[size_t(g.GroupByIndex())].nId == nId;
        if (bOn)
            r->SetValue(true);
    }
    for (auto& [nId, w] : m_SG)
        w->Enable(g.IsEnabled(nId));
    const auto showVar = [&](wxChoice* c, CNumEdit* e, const SSGVariable& v) {
        // The marker controls do not exist on a page built without the markers group, so null is
        // expected here.
        if (!c || !e)
            return;
        c->SetSelection(v.nIndex);
        e->SetMinMax(1, v.nMax);
        const wxString s = wxString::Format("%d", v.nVar);
        // A field being typed in is not overwritten, or the cursor and the unfinished text would
        // be lost. ChangeValue raises no text event, unlike SetValue.
        if (e->GetValue() != s && !e->HasFocus())
            e->ChangeValue(s);
        e->SetToolTip(v.Range());
    };
    showVar(m_pGroupType, m_pGroupVar, g.GroupVar());
    showVar(m_pMarkerType, m_pMarkerVar, g.MarkerVar());
    if (m_pNumGroups) {
        // Separating with symbols allows up to 10 groups, with colors up to 5. The limit is set on
        // both the spin button and the field so that they agree.
        const bool bSymbols = g.SeparationIndex() == 1;
        if (wxSpinButton* spin = m_pNumGroups->GetUpDownCtrl()) {
            // The range goes first, because a value set under the old, smaller range could fall
            // outside it.
            spin->SetRange(1, bSymbols ? 10 : 5);
            spin->SetValue(g.NumberOfGroups());
            spin->Enable(g.IsEnabled(IDC_SG_NUM_GROUPS));
        }
        m_pNumGroups->SetMinMax(1, bSymbols ? 10 : 5);
        const wxString s = wxString::Format("%d", g.NumberOfGroups());
        if (m_pNumGroups->GetValue() != s)
            m_pNumGroups->ChangeValue(s);
    }
    m_bShowing = false;
}

void COptionsSheetWx::OnOk()
{
    // The question about the number of segments comes up only when OK is pressed with the grouping
    // page in front. Without an application core the count is taken as 0.
    if (m_pBook->GetSelection() >= 0 && m_pBook->GetPage(size_t(m_pBook->GetSelection())) == m_pGrouping &&
        m_Sheet.AsksAboutSegments(pAppCore ? pAppCore->GetLastNumSegments() : 0)) {
        if (plat::Hooks().MessageBox(kSegmentsQuestion, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION, 0) !=
            plat::IDOK)
            return;
        // Accepting switches the model to colors before the dialog ends, so the caller applies the
        // corrected choice.
        m_Group.SeparateWithColors();
        ShowGrouping();
    }
    EndModal(wxID_OK);
}

// Returns true only when options were applied. Without a subview or a plot there is nothing to set
// and no dialog appears; leaving the dialog by anything but OK returns before Apply.
bool RunViewerOptions(wxWindow* pParent, CViewerView& view)
{
    CSubView* sv = view.GetSubView();
    if (!sv || !sv->HasPlot())
        return false;
    CSubOpt& o = sv->GetSubOpt();
    COptionsSheetModel sheet(o, ReadOptionsInputs(*sv));
    // The sheet is declared before the dialog, so it is destroyed after it, as the dialog's
    // references require.
    COptionsSheetWx dlg(pParent, sheet);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The user's defaults may be missing, in which case Apply receives null for them.
    CUserDefs* user = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
    SSampleGroups groups;
    const bool bLayout = sheet.Apply(o, groups, user ? &user->GetViewerDefs() : nullptr);
    // The groups are filled by Apply, so they can be handed over only after it. They are moved,
    // and must not be used again below.
    if (sheet.HasGroupingPage())
        GiveSampleGroups(*sv, std::move(groups));
    // The layout is changed before the pane is invalidated, so the repaint shows the new layout.
    if (bLayout)
        sv->ChangeLayout();
    view.InvalidatePane();
    view.GetDocument().SetModifiedState(2, true);
    return true;
}
