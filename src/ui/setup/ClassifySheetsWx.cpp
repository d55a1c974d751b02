/*
 * Describes the pages of the classification and clustering sheets as data and gives dialog models
 * the wxWidgets windows they need. InstallClassifySheetsWx is the entry: it registers the
 * templates under their numbers, hands the runner functions to the model classes and then
 * registers the two sheets. The display-option and selection runners fill their controls from a
 * model the caller owns, write the input back on OK and close only when the model's OnOK accepts
 * it. The return value tells just whether the user confirmed; the choice itself travels in the
 * model or in the path list.
 */
#include "ui/setup/ClassifySheetsWx.h"

#include "appcore/AppCommands.h"
#include "platform/UserHooks.h"
#include "setup/ClassDlg.h"
#include "setup/ClusterDlg.h"
#include "setup/SelectDlg.h"
#include "ui/controls/ExtControls.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/setup/OptionDlgsWx.h"
#include "ui/setup/PredSheetsWx.h"
#include "ui/setup/Sheet.h"
#include "ui/setup/SheetTemplates.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

using K = STemplateItem;

// Fields other than these three keep their defaults, so a caller can set bNumber or columns on the
// returned copy.
STemplateItem Item(K::Kind k, int id, const char* s = "")
{
    STemplateItem it;
    it.kind = k;
    it.id = id;
    it.sLabel = s;
    return it;
}

// Carries the id -1 and so no identity of its own; a text that needs one is made with K::Text and
// an id instead.
STemplateItem Label(const char* s)
{
    return Item(K::Label, -1, s);
}

STemplateItem Number(int id)
{
    STemplateItem it = Item(K::Edit, id);
    it.bNumber = true;
    return it;
}

/// A set page: set combo with "&Define...", keep-out edit with "&Select...".
SSheetTemplate SetPage(const char* sSetLabel)
{
    // The ids 1155 to 1158 come back in the templates 10108 and 16052, so the same control has the
    // same number on whichever page it stands.
    STemplateBox b;
    b.rows.push_back({{Label(sSetLabel), Item(K::SetCombo, 1155), Item(K::Button, 1156, "&Define...")}});
    b.rows.push_back(
        {{Label("&Keep Out of Calculation:"), Item(K::Edit, 1158), Item(K::Button, 1157, "&Select...")}});
    return SSheetTemplate{{b}};
}

void RegisterTemplates()
{
    RegisterSheetTemplate(10103, SetPage("S&ample Set:"));
    RegisterSheetTemplate(10102, SetPage("V&ariable Set:"));
    STemplateBox cluster{"Cluster Parameters", {}, 0};
    cluster.rows.push_back({{Label("Number of clusters:"), Number(IDC_NUM_CLUSTERS)}});
    cluster.rows.push_back({{Label("Number of iterations:"), Number(IDC_NUM_ITERATIONS)}});
    cluster.rows.push_back({{Label("Distance type:"), Item(K::Combo, IDC_DISTANCE_TYPE)}});
    RegisterSheetTemplate(16064, SSheetTemplate{{cluster}});
    {
        STemplateBox models{"", {}, 0};
        models.rows.push_back({{Item(K::Check, IDC_CENTERED_MODELS, "Centered Models")}});
        STemplateItem list = Item(K::List, IDC_CLASS_MODEL_LIST, "&Model|Method|Max|Sugg.|Use|#Pret");
        // One start for each title between the bars above: Model at 0, Method at 130, up to #Pret
        // at 315. A title added to the text needs a start added here as well.
        list.columns = {0, 130, 190, 230, 275, 315};
        models.rows.push_back({{list}});
        models.rows.push_back({{Item(K::Text, IDC_CLASS_MODEL_LABEL, " "), Label("Number of PCs to &Use"),
                                Number(IDC_NUM_PCS)}});
        models.rows.push_back(
            {{Item(K::Button, IDC_ADD_MODEL, "Add Mode&l..."),
              Item(K::Button, IDC_REMOVE_MODEL, "&Remove Model"),
              Item(K::Button, IDC_VARIANCE, "&Variance..."), Item(K::Button, IDC_PRETREAT, "Pretreat...")}});
        models.rows.push_back({{Item(K::Text, IDC_NUM_PRETREAT_VARS_LABEL, "Num Of Pretreatment Vars:"),
                                Number(IDC_CLASS_INPUT_VARS)}});
        STemplateBox picture{"", {{{Item(K::Picture, IDC_PICTURE)}}}, 1};
        RegisterSheetTemplate(10011, SSheetTemplate{{models, picture}});
        // SetPage does not fit here: the set label needs an id, and the edit for what the models
        // keep out stands between the two usual rows.
        STemplateBox x;
        x.rows.push_back({{Item(K::Text, IDC_SET_LABEL, "V&ariable Set:"), Item(K::SetCombo, 1155),
                           Item(K::Button, 1156, "&Define...")}});
        x.rows.push_back({{Label("Kept out by the models:"), Item(K::Edit, IDC_MODEL_KEEPOUT)}});
        x.rows.push_back(
            {{Label("&Keep Out of Calculation:"), Item(K::Edit, 1158), Item(K::Button, 1157, "&Select...")}});
        RegisterSheetTemplate(10108, SSheetTemplate{{x}});
        STemplateBox pre;
        pre.rows.push_back({{Item(K::Text, IDC_SET_LABEL, "V&ariable Set:"), Item(K::SetCombo, 1155),
                             Item(K::Button, 1156, "&Define...")}});
        RegisterSheetTemplate(16052, SSheetTemplate{{pre}});
    }
}

/// "Warning ": how to show more than 20 clusters.
bool RunDisplayOptionDlg(CClusterDisplayOptionDlg& m)
{
    // With no hint ModalParent falls back to the active window and then to the application's top
    // window.
    wxDialog dlg(optwx::ModalParent(nullptr), wxID_ANY, CClusterDisplayOptionDlg::kCaption);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8(CClusterDisplayOptionDlg::kText)), 0, wxALL,
             10);
    auto* cont = new wxCheckBox(&dlg, IDC_ONE_CONTINUOUS, "One continuous variable");
    auto* dummy = new wxCheckBox(&dlg, IDC_DUMMY_PER_CLUSTER, "One dummy variable per cluster");
    cont->SetValue(m.m_bContinuous);
    dummy->SetValue(m.m_bDummyPerCluster);
    top->Add(cont, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(dummy, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    dlg.SetSizerAndFit(top);
    // The handler does not skip the event, so wxDialog's own OK handling does not close the
    // window. The boxes are copied before OnOK is called, because it judges the model and not the
    // controls; when it refuses, the dialog stays open as the user left it.
    dlg.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            m.m_bContinuous = cont->GetValue();
            m.m_bDummyPerCluster = dummy->GetValue();
            if (m.OnOK())
                dlg.EndModal(wxID_OK);
        },
        wxID_OK);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}

/// "Select one Model": the candidates in two columns, OK takes the selected line.
int RunSelectDlg(CSelectDlg& m)
{
    // Comes first because the lines and the current selection are read from the model while the
    // list is built.
    m.OnInitDialog();
    wxDialog dlg(optwx::ModalParent(nullptr), wxID_ANY, CSelectDlg::kCaption);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&dlg, 1213, CSelectDlg::kPrompt), 0, wxALL, 10);
    // Column headers at the list's column starts.
    const int nTypeColumn = dlg.FromDIP(210);
    auto* heads = new wxWindow(&dlg, wxID_ANY);
    auto* name = new wxStaticText(heads, 1088, "Model &Name", wxPoint(2, 0));
    new wxStaticText(heads, 1215, "Type", wxPoint(nTypeColumn + 2, 0));
    // The two texts are placed by hand without a sizer, so the window would get no useful height
    // from them. The name's height is set as the minimum; -1 leaves the width to wxEXPAND.
    heads->SetMinSize(wxSize(-1, name->GetBestSize().GetHeight()));
    top->Add(heads, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* list = new CExtListBox(&dlg, CSelectDlg::IDC_MODEL_LIST, wxDefaultPosition,
                                 wxSize(dlg.FromDIP(320), dlg.FromDIP(120)));
    list->SetColumnPos(0);
    list->SetColumnPos(nTypeColumn);
    for (const std::string& s : m.GetLines())
        list->AddString(s);
    // A negative selection stands for none, and the list then opens without a marked line.
    if (m.GetCurSel() >= 0)
        list->SetSelection(m.GetCurSel());
    top->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    // Its Help and F1 open the prediction sheet's topic, which asks for it.
    top->Add(OptionDlgButtons(dlg, appcmd::HELP_CONTEXT_PREDICTION), 0, wxEXPAND | wxALL, 10);
    dlg.SetSizerAndFit(top);
    // The OK button and a double click share this path, so both meet the same check. The selected
    // line goes to the model first, as -1 when there is none; a refusal sounds the bell and leaves
    // the list open for another choice.
    auto onOk = [&] {
        m.SetCurSel(list->GetSelection() == wxNOT_FOUND ? -1 : list->GetSelection());
        if (m.OnOK())
            dlg.EndModal(wxID_OK);
        else
            wxBell();
    };
    dlg.Bind(
        wxEVT_BUTTON, [&](wxCommandEvent&) { onOk(); }, wxID_OK);
    list->Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent&) { onOk(); });
    dlg.CentreOnParent();
    // Callers of the runner compare with the platform ids, whose values differ from wxID_OK and
    // wxID_CANCEL, so the result is translated.
    return dlg.ShowModal() == wxID_OK ? plat::IDOK : plat::IDCANCEL;
}

/// "Add Model...": stored models of the four kinds, several at once, from the sheet's model folder.
int RunAddModelsDialog(const std::string& sTitle, const std::string& sFolder, const SModelPrefs& prefs,
                       std::vector<std::string>& paths)
{
    // The chooser takes the preferences before the folder, the reverse of this function's order,
    // which has to suit the function slot of CClassDlg. The chosen files come back in paths.
    return ChooseModelFiles(optwx::ModalParent(nullptr), sTitle, prefs, sFolder, paths) ? plat::IDOK
                                                                                        : plat::IDCANCEL;
}

} // namespace

void InstallClassifySheetsWx()
{
    // Templates and runners are put in place before the sheets are registered, so that a sheet
    // finds them as soon as it can be opened.
    RegisterTemplates();
    CClassDlg::SetDialogs({RunAddModelsDialog});
    CClusterDisplayOptionDlg::SetRunner(RunDisplayOptionDlg);
    CSelectDlg::SetRunner(RunSelectDlg);
    RegisterClusterSheet();
    RegisterClassifySheet();
}
