/*
 * Builds the control templates of the statistics, design-analysis and curve-resolution sheets and
 * runs the sub-group dialog. InstallStatisticsSheetsWx is the entry: it registers the templates by
 * id, hands the set-up classes callbacks that open the wx dialogs, and registers the sheets.
 * CSubGroupDlgWx keeps no lists of its own: its buttons pass list positions to the engine, and
 * Sync then redraws the window from the engine. The dialog calls the engine's Apply on OK, so a
 * cancelled run ends without it.
 */
#include "ui/setup/StatSheetsWx.h"

#include "appcore/AppCommands.h"
#include "base/ErrorMsg.h"
#include "grid/GridSelector.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "options/SubGroupEngine.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "setup/AoEDlg.h"
#include "setup/MCRDlg.h"
#include "setup/RespSurfDlg.h"
#include "setup/StatDlg.h"
#include "ui/setup/MemberSelectWx.h"
#include "ui/setup/OptionDlgsWx.h"
#include "ui/setup/ReplicateDlgWx.h"
#include "ui/setup/Sheet.h"
#include "ui/setup/SheetTemplates.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

using K = STemplateItem;

// The id -1 marks a text that is not looked up by id; it is shown and hidden with the first
// control of its row that has one.
STemplateItem L(const char* s)
{
    return {K::Label, -1, s};
}

// bGroup keeps its default of false here, so a radio button that starts a group is spelled out in
// full, as `conc` is below.
STemplateItem I(K::Kind k, int id, const char* s = "")
{
    return {k, id, s};
}

// Row 0 holds the set and row 1 the kept-out members. Callers below append a button to row 0 by
// its index, so the order of the two rows matters.
STemplateBox SetBox(const char* sSetLabel)
{
    STemplateBox b{"", {}, 0};
    b.rows.push_back({{L(sSetLabel), I(K::SetCombo, IDC_SET_COMBO), I(K::Button, IDC_DEFINE, "&Define...")}});
    b.rows.push_back({{L("&Keep Out of Calculation:"), I(K::Edit, IDC_KEEPOUT_EDIT),
                       I(K::Button, IDC_SELECT_KEEPOUT, "&Select...")}});
    return b;
}

void RegisterTemplates()
{
    RegisterSheetTemplate(
        10023,
        {{STemplateBox{"", {{{I(K::Check, IDC_CROSS_CORRELATION, "Calculate Cross-Correlation")}}}, 0}}});
    SSheetTemplate samples{{SetBox("S&ample Set:")}};
    // These texts have ids, unlike those made with L, so the sheet can change each of them; the
    // digits are just starting texts.
    samples.boxes.push_back(
        {"",
         {{{I(K::Text, IDC_SUBGROUPS_LABEL, "Subgroups:"), I(K::Text, IDC_SUBGROUP_VARS, "9999"),
            I(K::Text, IDC_VARIABLES_LABEL, "Variables,"), I(K::Text, IDC_SUBGROUP_COUNT, "999"),
            I(K::Text, IDC_GROUPS_LABEL, "Groups"), I(K::Button, IDC_DEFINE_GROUPS, "D&efine...")}}},
         0});
    RegisterSheetTemplate(10101, samples);
    RegisterSheetTemplate(10102, {{SetBox("V&ariable Set:")}});

    // The design-analysis sheets (analysis of effects, response surface): the warning controls (or the
    // information box in simple mode), the reference samples' page and the X page with the estimated effects.
    const STemplateBox warnings{"",
                                {{{I(K::Check, IDC_ISSUE_WARNINGS, "&Issue Warnings"),
                                   I(K::Button, IDC_WARNING_LIMITS, "Warnin&g Limits...")}}},
                                0};
    const STemplateBox info{"In&formation", {{{I(K::Info, IDC_INFO_EDIT)}}}, 0};
    RegisterSheetTemplate(10006, {{warnings}});
    RegisterSheetTemplate(10007, {{info}});
    RegisterSheetTemplate(10103, {{SetBox("S&ample Set:")}});
    STemplateBox x = SetBox("V&ariable Set:");
    // The doubled ampersand shows as one on the button; a single one would mark a shortcut letter.
    x.rows[0].items.push_back(I(K::Button, IDC_INT_SQU, "I && S ..."));
    STemplateItem list{K::List, IDC_ESTIMATED_EFFECTS, ""};
    // The first column is 60 pixels wide at 96 dpi, since it starts at 0 and the second at 60.
    list.columns = {0, 60};
    // the main, interaction and square effects of three design variables
    list.nLines = 9;
    x.rows.push_back({{I(K::Text, IDC_EFFECTS_LABEL, "&Estimated Effects:"),
                       I(K::Text, IDC_EFFECTS_HEADER, "Full names")}});
    x.rows.push_back({{list}});
    x.rows.push_back({{I(K::Radio, IDC_MAIN_AND_INT, "Mai&n and 2-variable Interaction Effects"),
                       I(K::Radio, IDC_MAIN_ONLY, "&Main Effects Only")}});
    RegisterSheetTemplate(10104, {{x}});
    RegisterSheetTemplate(10008, {{warnings}});
    RegisterSheetTemplate(10009, {{info}});
    RegisterSheetTemplate(10107, {{SetBox("S&ample Set:")}});
    STemplateBox plainX = SetBox("V&ariable Set:");
    plainX.rows[0].items.push_back(I(K::Button, IDC_INT_SQU, "I && S ..."));
    RegisterSheetTemplate(10111, {{plainX}});

    // The curve-resolution sheet: the initial guess, the constraints and the sensitivity below
    // the tabs; each page shows a copy of its guess.
    STemplateBox guess{"", {}, 0};
    guess.rows.push_back({{I(K::Check, IDC_MCR_ENABLE_GUESS, "Enable Initial Guess")}});
    // The last value opens a radio group, which the spectra button in the same row joins.
    STemplateItem conc{K::Radio, IDC_MCR_CONCENTRATIONS, "Concentrations (Variables)", true};
    guess.rows.push_back({{conc, I(K::Radio, IDC_MCR_SPECTRA, "Spectra (Samples)")}});
    guess.rows.push_back({{I(K::Edit, IDC_MCR_GUESS_VARS), I(K::Edit, IDC_MCR_GUESS_SAMS),
                           I(K::Button, IDC_MCR_SELECT_GUESS, "&Select...")}});
    // Column 1 puts this box to the right of the guess, which is in column 0.
    STemplateBox constraints{"Constraints Setting", {}, 1};
    for (const auto& [id, label] :
         {std::pair{IDC_MCR_NONNEG_CONC, "Non-negative Concentrations (Variables)"},
          std::pair{IDC_MCR_NONNEG_SPECTRA, "Non-negative Spectra (Samples)"},
          std::pair{IDC_MCR_CLOSURE, "Closure"}, std::pair{IDC_MCR_UNIMODALITY, "Unimodality"}})
        constraints.rows.push_back({{I(K::Check, id, label)}});
    STemplateItem spin{K::Spin, IDC_MCR_SENSITIVITY, ""};
    // One click of an arrow moves the value by 10, for example from 50 to 60.
    spin.nStep = 10;
    constraints.rows.push_back(
        {{I(K::Text, IDC_MCR_SENSITIVITY_LABEL, "Sensitivity to pure components:"), spin}});
    RegisterSheetTemplate(16058, {{guess, constraints}});
    SSheetTemplate mcrSamples{{SetBox("S&ample Set:")}};
    // A TextEdit takes any text, while an Edit is checked when it is left; this field shows a copy
    // of the guess entered in template 16058.
    mcrSamples.boxes[0].rows.push_back({{I(K::Text, IDC_MCR_GUESS_SAMS_LABEL, "Initial Guess Samples:"),
                                         I(K::TextEdit, IDC_MCR_GUESS_SAMS_COPY)}});
    RegisterSheetTemplate(16060, mcrSamples);
    SSheetTemplate mcrVars{{SetBox("V&ariable Set:")}};
    mcrVars.boxes[0].rows.push_back({{I(K::Text, IDC_MCR_GUESS_VARS_LABEL, "Initial Guess Variables:"),
                                      I(K::TextEdit, IDC_MCR_GUESS_VARS_COPY)}});
    RegisterSheetTemplate(16061, mcrVars);
}

// The active window can be null, for example while another program is in front; the application's
// top window is used then. The result is the frame or dialog around the window found, so that a
// new dialog is owned by a whole window and not by a control. With neither window it is null.
wxWindow* StatParent()
{
    wxWindow* w = wxGetActiveWindow();
    if (!w && wxTheApp)
        w = wxTheApp->GetTopWindow();
    return w ? wxGetTopLevelParent(w) : nullptr;
}

} // namespace

// The engine is held by reference and has to outlive the dialog.
CSubGroupDlgWx::CSubGroupDlgWx(wxWindow* pParent, opt::CSubGroupEngine& engine)
    : wxDialog(pParent, wxID_ANY, "Sample Subgrouping", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_engine(engine)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, 1110, "&Group on Variables:"), 0, wxBOTTOM, 3);
    // Extended selection lets several entries move in one step, which is why Move collects a list
    // of positions.
    m_pGroup = new wxListBox(this, 1116, wxDefaultPosition, FromDIP(wxSize(200, 180)), 0, nullptr,
                             wxLB_EXTENDED | wxLB_NEEDED_SB);
    left->Add(m_pGroup, 1, wxEXPAND);
    lists->Add(left, 1, wxEXPAND | wxALL, 6);
    auto* mid = new wxBoxSizer(wxVERTICAL);
    mid->AddStretchSpacer();
    auto* add = new wxButton(this, 1119, "<<<");
    auto* remove = new wxButton(this, 1118, ">>>");
    mid->Add(add, 0, wxEXPAND | wxBOTTOM, 6);
    mid->Add(remove, 0, wxEXPAND);
    mid->AddStretchSpacer();
    lists->Add(mid, 0, wxEXPAND | wxALL, 6);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, 1112, "&Available Variables:"), 0, wxBOTTOM, 3);
    m_pAvailable = new wxListBox(this, 1117, wxDefaultPosition, FromDIP(wxSize(200, 180)), 0, nullptr,
                                 wxLB_EXTENDED | wxLB_NEEDED_SB);
    right->Add(m_pAvailable, 1, wxEXPAND);
    lists->Add(right, 1, wxEXPAND | wxALL, 6);
    top->Add(lists, 1, wxEXPAND);
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, 1114, "Number of Sub-groups:"), 0, wxRIGHT, 6);
    m_pCount = new wxStaticText(this, 1115, "0");
    countRow->Add(m_pCount, 0);
    top->Add(countRow, 0, wxLEFT | wxRIGHT, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | (HasSheetHelp() ? wxHELP : 0)), 0, wxEXPAND | wxALL,
             8);
    SetSizerAndFit(top);
    BindSheetHelp(FindWindow(wxID_HELP), appcmd::HELP_CONTEXT_SUBGROUPS);

    // Keeps an exception from leaving an event handler: it is reported and the dialog stays open.
    // The lambda captures nothing, so the handlers can hold copies of it after the constructor has
    // returned.
    const auto guarded = [](auto f) {
        try {
            f();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
    };
    add->Bind(wxEVT_BUTTON, [this, guarded](wxCommandEvent&) { guarded([this] { Move(true); }); });
    remove->Bind(wxEVT_BUTTON, [this, guarded](wxCommandEvent&) { guarded([this] { Move(false); }); });
    m_pAvailable->Bind(wxEVT_LISTBOX_DCLICK,
                       [this, guarded](wxCommandEvent&) { guarded([this] { Move(true); }); });
    m_pGroup->Bind(wxEVT_LISTBOX_DCLICK,
                   [this, guarded](wxCommandEvent&) { guarded([this] { Move(false); }); });
    Bind(
        wxEVT_BUTTON,
        [this, guarded](wxCommandEvent&) {
            guarded([this] {
                // Repeats the test behind the button's enabled state at the moment of use, so
                // Apply runs on an accepted choice.
                if (!m_engine.IsOk())
                    return;
                // Apply comes before EndModal: if it throws, the dialog stays open and the caller
                // does not get wxID_OK.
                m_engine.Apply();
                EndModal(wxID_OK);
            });
        },
        wxID_OK);
    // Comes last because it fills the lists and looks up the OK button created above.
    Sync();
}

// Adds the entries in the engine's order, so a position in a list box is also a position in the
// engine's list. Clearing the boxes drops the user's selection.
void CSubGroupDlgWx::Sync()
{
    const auto fill = [](wxListBox* list, const std::vector<opt::SSubGroupEntry>& entries) {
        list->Clear();
        for (const auto& e : entries)
            list->Append(wxString::FromUTF8(e.sText));
    };
    fill(m_pGroup, m_engine.GetGroupList());
    fill(m_pAvailable, m_engine.GetAvailableList());
    m_pCount->SetLabel(wxString::FromUTF8(m_engine.GetCountText()));
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(m_engine.IsOk());
    Layout();
}

// Reads the selection of the list that the entries leave. With the first and third available
// variables marked, AddToGroup gets {0, 2}. Sync has to follow, because the old positions no
// longer fit the engine's lists after a move.
void CSubGroupDlgWx::Move(bool bToGroup)
{
    wxListBox* list = bToGroup ? m_pAvailable : m_pGroup;
    wxArrayInt selections;
    list->GetSelections(selections);
    std::vector<int32_t> positions(selections.begin(), selections.end());
    if (bToGroup)
        m_engine.AddToGroup(positions);
    else
        m_engine.RemoveFromGroup(positions);
    Sync();
}

// The templates go in first, since the sheets find them by id. The callbacks capture nothing, so
// they can run long after this function has returned.
void InstallStatisticsSheetsWx()
{
    RegisterTemplates();
    opt::SetSubGroupDialogRunner([](opt::CSubGroupEngine& engine) {
        CSubGroupDlgWx dlg(StatParent(), engine);
        // The set-up code works with the platform's codes, so wxID_OK becomes IDOK and every other
        // result IDCANCEL.
        return dlg.ShowModal() == wxID_OK ? plat::IDOK : plat::IDCANCEL;
    });
    CAnaRSAoEDlg::SetWarningLimitsRunner([](unsigned nMask, unsigned nOptions, CObjectWarnLimits& limits) {
        return ShowWarningLimitDlg(StatParent(), nMask, nOptions, &limits) == wxID_OK ? plat::IDOK
                                                                                      : plat::IDCANCEL;
    });
    RegisterStatisticsSheet();
    CRespSurfDlg::SetReplicateChooser(ReplicateChooserWx());
    RegisterEffectsSheet();
    RegisterResponseSurfaceSheet();
    CMCRDlg::SetGuessSelector([](CMCRDlg& dlg, bool bVariables, const CSet& offered, CSet& chosen) {
        CRawData* t = dlg.GetRawData();
        // Kind 1 selects variables and 2 samples. Without a raw table no selector opens, the
        // result is false and `chosen` stays as it was.
        return t && SelectTableVectors(*t, bVariables ? 1 : 2, offered, chosen);
    });
    RegisterMcrSheet();
}
