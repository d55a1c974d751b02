// "Define..." of the exports' set dialogs ("Export Veltrane ASCII", "Export MVACDF", "Export
// Matlab", the JCAMP-DX Sets page): the scope's set editor opens on the combo's kind and set; the
// new set is selected in the pressed combo while the other keeps its set; Cancel changes nothing;
// without a scope the buttons are disabled. Also the Matlab dialog's hidden file format list.

#include "impexpdlg/ExportSets.h"
#include "impexpdlg/JcampExportDlg.h"
#include "impexpdlg/MatlabDlgs.h"
#include "impexpdlg/MvaCdfExportDlg.h"
#include "impexpdlg/OldExportDlg.h"

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/Set.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Takes four export dialogs through the same steps over one small table, with a callback in place
// of the set editor. The table supplies a default variable set "Pair", the scripted editor answers
// a press of "Define..." by adding a set to the scope, and the walk then compares the request the
// editor saw and the names both combos show. The editor object installs the callback when built
// and removes it when destroyed, so it has to outlive the dialogs that use it. The later tests
// build no such object and therefore see the buttons without a set editor.
std::unique_ptr<CRawData> Table()
{
    // Four names are numbers and the fifth is a word, so a set with member 5 can serve as a Y set
    // but not as a JCAMP-DX X set.
    const std::vector<std::string> names = {"1100", "1102", "1104", "1106", "Fat"};
    std::vector<float> cells(names.size() * 5, 1.0f);
    auto t = test::ContinuousTable(names, 5, cells);
    t->SetupVarDataBufs();
    t->UpdatePredefinedSets();
    auto p = std::make_unique<CSet>("1-2");
    p->SetSetType(SET_ANYVARS);
    p->SetSetName("Pair");
    t->AddVarSet(std::move(p));
    // The default is given by name, so the set is added first. The walk expects the variable combo
    // to open on it.
    t->SetDefXVarSet("Pair");
    return t;
}

/// A set editor that adds the set named here to the scope's list of the asked kind.
struct SScriptedSetEditor {
    bool bOk = true;
    std::string sName, sMembers;
    int nRuns = 0;
    int32_t nType = 0;
    std::string sShown;
    SScriptedSetEditor()
    {
        // The callback captures this object's address, so the object must stay where it is until
        // the destructor takes the callback out.
        SetSetEditorRunner([this](const SSetEditorRequest& r, SSetEditorAnswer& a) {
            ++nRuns;
            nType = r.nDefaultSetType;
            sShown = r.sDefaultSetName;
            // The request is recorded before this return, so a cancelled run can still be checked
            // for the kind and set it was opened on, while the scope's lists stay untouched.
            if (!bOk)
                return false;
            auto p = std::make_unique<CSet>(sMembers.c_str());
            // Every kind other than SET_ANYSAMS is stored as a variable set, matching the list
            // chosen below.
            p->SetSetType(nType == SET_ANYSAMS ? SET_ANYSAMS : SET_ANYVARS);
            p->SetSetName(sName);
            (nType == SET_ANYSAMS ? r.pScope->GetSamSets() : r.pScope->GetVarSets()).push_back(std::move(p));
            a.bSetsChanged = true;
            // The answer carries only the name; the set itself already sits in the scope's list.
            a.sChosenSetName = sName;
            return true;
        });
    }
    ~SScriptedSetEditor() { SetSetEditorRunner({}); }
};

template <class D>
std::string Sel(const D& d, int nCombo)
{
    // The branch not taken is not instantiated, so a dialog type needs only the members its own
    // branch calls.
    if constexpr (std::is_same_v<D, CJcampExportSheet>)
        return d.GetText(nCombo);
    else
        return SetNameAt(d.GetSets(nCombo), d.GetSelection(nCombo));
}

// Control ids of one dialog's two combos and their "Define..." buttons, which let a single walk
// serve dialogs with different ids.
struct SIds {
    int nSam, nVar, nDefSam, nDefVar;
};

/// The walk every dialog takes: a new sample set, a cancelled editor, a new variable set.
template <class D>
void DefineWalk(D& dlg, const SIds& ids, SScriptedSetEditor& editor)
{
    ASSERT_TRUE(dlg.IsEnabled(ids.nDefSam));
    ASSERT_TRUE(dlg.IsEnabled(ids.nDefVar));
    // Both names are copied before any step runs, because the table below keeps a pointer into
    // sSam while the combo moves on to another set.
    const std::string sSam = Sel(dlg, ids.nSam), sVar = Sel(dlg, ids.nVar);
    ASSERT_FALSE(sSam.empty());
    EXPECT_EQ(sVar, "Pair");
    // The second step is cancelled, so "Gone" must not show up, and the third step must still open
    // at "Pair".
    const struct {
        int nDefine;
        bool bOk;
        const char *name, *members;
        int32_t type;      // the kind the editor was opened on
        const char* shown; // the set it was opened at
        const char *sam, *var;
    } steps[] = {
        {ids.nDefSam, true, "Odd", "1,3,5", SET_ANYSAMS, sSam.c_str(), "Odd", "Pair"},
        {ids.nDefVar, false, "Gone", "1", SET_ANYVARS, "Pair", "Odd", "Pair"},
        {ids.nDefVar, true, "Last", "3-4", SET_ANYVARS, "Pair", "Odd", "Last"},
    };
    // Counts from zero, so the editor's own counter has to be zero on entry; the callers reset it
    // after a walk.
    int nRuns = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        editor.bOk = s.bOk;
        editor.sName = s.name;
        editor.sMembers = s.members;
        // Define returns true for the cancelled step as well: it tells that the editor was run,
        // not that a set was made.
        EXPECT_TRUE(dlg.Define(s.nDefine));
        EXPECT_EQ(editor.nRuns, ++nRuns);
        EXPECT_EQ(editor.nType, s.type);
        EXPECT_EQ(editor.sShown, s.shown);
        EXPECT_EQ(Sel(dlg, ids.nSam), s.sam);
        EXPECT_EQ(Sel(dlg, ids.nVar), s.var);
    }
}

TEST(ExportSetDefine, EachDialogSelectsTheNewSetAndKeepsTheOther)
{
    test::ScriptedHooks hooks;
    SScriptedSetEditor editor;
    {
        SCOPED_TRACE("Veltrane ASCII");
        auto t = Table();
        CRawDataScopeInfo scope(t.get());
        SOldExportChoice choice;
        CExportVAsciiDlg dlg("Export Veltrane ASCII", "Name: out", *t, &scope, choice);
        dlg.Open();
        DefineWalk(dlg, {IDC_VEXP_SAMSET, IDC_VEXP_XSET, IDC_VEXP_DEFINE_SAM, IDC_VEXP_DEFINE_X}, editor);
        // The Y set's "Define..." follows "&Export Y matrix".
        EXPECT_FALSE(dlg.IsEnabled(IDC_VEXP_DEFINE_Y));
        dlg.SetExportY(true);
        EXPECT_TRUE(dlg.IsEnabled(IDC_VEXP_DEFINE_Y));
        ASSERT_TRUE(dlg.Ok());
        EXPECT_EQ(choice.sSamSet, "Odd");
        EXPECT_EQ(choice.sXVarSet, "Last");
        editor.nRuns = 0;
    }
    {
        SCOPED_TRACE("MVACDF");
        auto t = Table();
        CRawDataScopeInfo scope(t.get());
        SMvaCdfExportChoice choice;
        CMvaCdfExportDlg dlg(*t, &scope, choice);
        dlg.Open();
        DefineWalk(dlg, {IDC_MCDF_SAMSET, IDC_MCDF_VARSET, IDC_MCDF_DEFINE_SAM, IDC_MCDF_DEFINE_VAR}, editor);
        editor.nRuns = 0;
    }
    {
        SCOPED_TRACE("Matlab");
        auto t = Table();
        CRawDataScopeInfo scope(t.get());
        std::string sam, var;
        bool bNames = true;
        CMatlabExportDlg dlg(*t, &scope, sam, var, bNames);
        dlg.Open();
        DefineWalk(dlg, {IDC_MLX_SAMSET, IDC_MLX_VARSET, IDC_MLX_DEFINE_SAM, IDC_MLX_DEFINE_VAR}, editor);
        // The dialog holds references to the two strings, and they are checked once Ok has
        // succeeded.
        ASSERT_TRUE(dlg.Ok());
        EXPECT_EQ(sam, "Odd");
        EXPECT_EQ(var, "Last");
        editor.nRuns = 0;
    }
    {
        SCOPED_TRACE("JCAMP-DX");
        auto t = Table();
        CRawDataScopeInfo scope(t.get());
        CJcampExportChoice choice;
        // Here the starting X set is given through the choice, so that the sheet also opens on
        // "Pair".
        choice.sXVarSet = "Pair";
        CJcampExportSheet sheet(*t, &scope, choice);
        ASSERT_TRUE(sheet.Open());
        DefineWalk(sheet, {IDC_JXP_SAMSET, IDC_JXP_XSET, IDC_JXP_DEFINE_SAM, IDC_JXP_DEFINE_X}, editor);
        // A set with a word-named variable is no X set: the X list keeps its set, the Y list takes it.
        editor.sName = "WithFat";
        // Members 4-5 are "1106" and "Fat". The editor adds the set on each of the two presses
        // below, so the checks go by its name and not by its position.
        editor.sMembers = "4-5";
        EXPECT_TRUE(sheet.Define(IDC_JXP_DEFINE_X));
        EXPECT_EQ(Sel(sheet, IDC_JXP_XSET), "Last");
        EXPECT_TRUE(sheet.Define(IDC_JXP_DEFINE_Y));
        EXPECT_EQ(Sel(sheet, IDC_JXP_YSET), "WithFat");
        ASSERT_TRUE(sheet.Ok());
        EXPECT_EQ(choice.sYVarSet, "WithFat");
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(ExportSetDefine, WithoutAScopeOrASetEditorDefineIsDisabled)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    CRawDataScopeInfo scope(t.get());
    // The first pass has no scope at all. The second has one, but no callback is installed in this
    // test, and either lack is enough to disable the buttons.
    for (CScopeInfo* pScope : {static_cast<CScopeInfo*>(nullptr), static_cast<CScopeInfo*>(&scope)}) {
        SCOPED_TRACE(pScope ? "no set editor" : "no scope");
        SMvaCdfExportChoice m;
        CMvaCdfExportDlg mva(*t, pScope, m);
        mva.Open();
        EXPECT_FALSE(mva.IsEnabled(IDC_MCDF_DEFINE_SAM));
        // Calling Define directly must fail too, so the rule does not rest on the button's state
        // alone.
        EXPECT_FALSE(mva.Define(IDC_MCDF_DEFINE_SAM));
        SOldExportChoice o;
        CExportVAsciiDlg old("Export Veltrane ASCII", "Name: out", *t, pScope, o);
        old.Open();
        EXPECT_FALSE(old.IsEnabled(IDC_VEXP_DEFINE_X));
        CJcampExportChoice j;
        CJcampExportSheet sheet(*t, pScope, j);
        ASSERT_TRUE(sheet.Open());
        EXPECT_FALSE(sheet.IsEnabled(IDC_JXP_DEFINE_SAM));
        EXPECT_FALSE(sheet.Define(IDC_JXP_DEFINE_SAM));
    }
    // The refusal is silent: no message box is raised.
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(MatlabExportDlg, TheFileFormatListIsHiddenOnVersionFive)
{
    auto t = Table();
    std::string sam, var;
    bool bNames = true;
    CMatlabExportDlg dlg(*t, nullptr, sam, var, bNames);
    dlg.Open();
    EXPECT_EQ(CMatlabExportDlg::FileFormats(), (std::vector<std::string>{"Matlab v4", "Matlab v5"}));
    // The index counts from 0, so 1 is "Matlab v5".
    EXPECT_EQ(dlg.GetFileFormat(), 1);
    for (int id : {IDC_MLX_FORMAT, IDC_MLX_FORMAT_LABEL, IDC_MLX_CONTENTS})
        EXPECT_FALSE(dlg.IsShown(id));
    EXPECT_TRUE(dlg.IsShown(IDC_MLX_NAMES));
    EXPECT_FALSE(dlg.IsEnabled(IDC_MLX_DEFINE_VAR));
}

} // namespace
