// The Options sheet with its Sample Grouping page: which pages a pane gets and which comes first,
// the page's rules (separation, number of groups, segments question, data viewers), the marker
// layout shared with the General page, and OK filling the pane's groups; the matrices a data
// viewer's page adds to the table leave it on every way out; a stored variable number is held
// to the variables the result has.

#include "../datatable/TableFixture.h"

#include "../viewer/ViewerFixture.h"
#include "ViewingFakes.h"

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "options/SubGroupEngine.h"
#include "platform/UserHooks.h"
#include "plotting/Layout.h"
#include "plotting/SampleGrouping.h"
#include "results/ResData.h"
#include "store/ViewerDefs.h"
#include "viewing/OptionsSheet.h"

#include <gtest/gtest.h>

namespace {

// Drives the Options sheet's models without a window, on a PCA result of 16 samples and 5
// X-variables or on a small data table. A sheet is built from stored options and a set of inputs,
// ActivatePage carries shared settings from one page to the other, and Apply writes the choices to
// the options, the computed groups and, if given, the user's defaults. Building a model can
// already correct the stored options it was handed. The last two tests go past the sheet to the
// pane, which takes ready groups or computes them from its own options.
SOptionsInputs ResultInputs(CResData* pRes, int32_t nType, int32_t nPlots = 1)
{
    SOptionsInputs in;
    in.nPlotType = nType;
    in.nDocType = PM_PREDEFINED;
    in.nPlots = nPlots;
    in.bSamples = true;
    in.bConnLine = true;
    in.pRes = pRes;
    in.allows.SetAllowed(SG_CAL_VAL, true);
    in.allows.SetAllowed(SG_VALOFVAR, true);
    return in;
}

// Inputs for a data viewer. There is no result behind them, and grouping by a variable's value is
// the one kind allowed. The table is held by plain pointer, so the caller must keep it alive while
// a sheet uses it.
SOptionsInputs TableInputs(CRawData* pTable, int32_t nType)
{
    SOptionsInputs in;
    in.nPlotType = nType;
    in.nDocType = PM_DATA;
    in.nPlots = 1;
    in.bSamples = true;
    in.pTable = pTable;
    in.nBarGrouping = 1;
    in.allows.SetAllowed(SG_VALOFVAR, true);
    return in;
}

TEST(SampleGroupingPage, WhichPanesGetThePage)
{
    test::ScriptedHooks hooks;
    auto res = viewer_test::MakeOliveOilPca();
    auto table = dt_test::MakeTable(3, 4);
    struct Row {
        SOptionsInputs in;
        bool bShown;
        const char* sCase;
    };
    // This and the next variant each change one field of a scatter that does get the page, so that
    // field alone explains the refusal.
    SOptionsInputs general = ResultInputs(res.get(), PT_2V);
    general.nDocType = PM_GENERAL;
    SOptionsInputs variables = ResultInputs(res.get(), PT_2V);
    variables.bSamples = false;
    // The number of plots matters by type: a scatter of three keeps the page, while a line plot
    // loses it at two.
    for (const Row& r : {Row{ResultInputs(res.get(), PT_2V, 3), true, "scatter of three plots"},
                         Row{ResultInputs(res.get(), PT_3V), true, "3-D scatter"},
                         Row{ResultInputs(res.get(), PT_1V, 1), true, "line plot of one plot"},
                         Row{ResultInputs(res.get(), PT_1V, 2), false, "line plot of two plots"},
                         Row{ResultInputs(res.get(), PT_MAT), false, "matrix plot"},
                         Row{ResultInputs(res.get(), PT_HIS), false, "histogram"},
                         Row{general, false, "general viewer"}, Row{variables, false, "points are variables"},
                         Row{TableInputs(table.get(), PT_2V), true, "data viewer scatter"},
                         Row{TableInputs(table.get(), PT_1V), true, "data viewer line plot"},
                         Row{TableInputs(table.get(), PT_HIS), false, "data viewer histogram"}})
        EXPECT_EQ(SampleGroupingApplies(r.in), r.bShown) << r.sCase;

    // A line plot keeps the page only for Symbols (or bars when they may be grouped).
    CSubOpt o;
    o.Set_nPlotLayout(PL_1V_SYMBOLS);
    o.Set_bSGEnable(true);
    COptionsSheetModel line(o, ResultInputs(res.get(), PT_1V));
    EXPECT_TRUE(line.HasGroupingPage());
    // Grouping is on and the layout is Symbols, so the page exists and is the one in front.
    EXPECT_EQ(line.FirstPage(), 1);
    // The page follows the layout currently chosen on General, without rebuilding the sheet:
    // indices 0 and 1 remove it, 3 brings it back.
    line.General().SetLayoutIndex(0);
    EXPECT_FALSE(line.HasGroupingPage());
    line.General().SetLayoutIndex(1);
    EXPECT_FALSE(line.HasGroupingPage());
    line.General().SetLayoutIndex(3);
    EXPECT_TRUE(line.HasGroupingPage());
    // Grouping on but the layout Curve: the sheet opens on General.
    o.Set_nPlotLayout(PL_1V_CURVE);
    // The layout is read when the sheet is built, so the changed option needs a new sheet.
    COptionsSheetModel curve(o, ResultInputs(res.get(), PT_1V));
    EXPECT_FALSE(curve.HasGroupingPage());
    EXPECT_EQ(curve.FirstPage(), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGroupingPage, SeparationCountsAndTheSegmentsQuestion)
{
    test::ScriptedHooks hooks;
    auto res = viewer_test::MakeOliveOilPca();
    CSubOpt o;
    o.Set_bSGEnable(true);
    o.Set_bSGSepWithColor(true);
    // Two plots: special symbols, and no choice.
    CSamGroupOptionsModel two(PT_2V);
    // The second argument is the number of plots. With two, the stored wish for colours is
    // overruled and both choices are disabled.
    two.Initialize(o, 2, res.get(), ResultInputs(res.get(), PT_2V).allows, false);
    EXPECT_EQ(two.SeparationIndex(), 1);
    EXPECT_FALSE(two.IsEnabled(IDC_SG_COLORS));
    EXPECT_FALSE(two.IsEnabled(IDC_SG_SYMBOLS));

    CSamGroupOptionsModel m(PT_2V);
    SOptionsInputs in = ResultInputs(res.get(), PT_2V);
    // Segments are not among the kinds ResultInputs allows, so they are added for the question
    // below.
    in.allows.SetAllowed(SG_CVS, true);
    m.Initialize(o, 1, res.get(), in.allows, false);
    EXPECT_EQ(m.SeparationIndex(), 0);
    EXPECT_TRUE(m.IsEnabled(IDC_SG_SYMBOLS));
    struct Count {
        int32_t nSeparation;
        const char* sText;
        int32_t nShown;
    };
    // Colours allow 1 to 5 groups and special symbols 1 to 10. Input outside the range becomes the
    // maximum, also from below: "0" gives 5 with colours and "-2" gives 10 with symbols.
    for (const Count& c : {Count{0, "3", 3}, Count{0, "0", 5}, Count{0, "7", 5}, Count{1, "11", 10},
                           Count{1, "10", 10}, Count{1, "4", 4}, Count{1, "-2", 10}}) {
        // The separation comes first because it sets the limit the number is held to.
        m.SetSeparationIndex(c.nSeparation);
        m.SetNumberOfGroupsText(c.sText);
        EXPECT_EQ(m.NumberOfGroups(), c.nShown) << c.sText;
    }
    // Segments in special symbols: more than 20 ask, and OK's answer takes colours.
    m.SetGroupByIndex(1);
    // The question depends on the kind of grouping, so index 1 must really have chosen segments.
    ASSERT_EQ(m.GroupBy(), SG_CVS);
    m.SetSeparationIndex(1);
    EXPECT_FALSE(m.AsksAboutSegments(20));
    EXPECT_TRUE(m.AsksAboutSegments(21));
    // With colours the question no longer arises, even for 21 segments.
    m.SeparateWithColors();
    EXPECT_FALSE(m.AsksAboutSegments(21));
    // A kind the document does not allow falls back to calibration and validation.
    CSubOpt r;
    r.Set_nSGGroupBy(SG_REFERENCE);
    CSamGroupOptionsModel ref(PT_2V);
    ref.Initialize(r, 1, res.get(), ResultInputs(res.get(), PT_2V).allows, false);
    // Initialize wrote the replacement back into the options it was given, not just into the
    // model.
    EXPECT_EQ(r.Get_nSGGroupBy(), SG_CAL_VAL);
    EXPECT_EQ(ref.GroupByIndex(), 0);
    EXPECT_FALSE(ref.IsEnabled(IDC_SG_REFERENCE));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGroupingPage, ByALevelledCategoryVariableTheSamplesGetTheirLevels)
{
    test::ScriptedHooks hooks;
    auto res = viewer_test::MakeOliveOilPcaByOrigin();
    // The second variable type offered below rests on this one levelled variable.
    ASSERT_EQ(res->GetNumLVar(), 1);
    CSubOpt o;
    o.Set_nMarkerLayout(1);
    o.Set_MarkerName(CNameDisplay::Full());
    COptionsSheetModel sheet(o, ResultInputs(res.get(), PT_2V));
    ASSERT_TRUE(sheet.HasGroupingPage());
    sheet.ActivatePage(1);
    CSamGroupOptionsModel& g = sheet.Grouping();
    // The kinds of grouping can't be chosen until grouping itself is switched on.
    EXPECT_FALSE(g.IsEnabled(IDC_SG_VALOFVAR));
    g.SetEnable(true);
    g.SetGroupByIndex(4);
    ASSERT_EQ(g.GroupBy(), SG_VALOFVAR);
    const std::vector<std::string> types = g.TypeNames(false);
    ASSERT_EQ(types, (std::vector<std::string>{"X-variables", "Levelled Variables"}));
    g.SetTypeIndex(false, 1);
    // The range follows the chosen type. With one levelled variable it is "1-1", so "2" is refused
    // below and "1" accepted.
    EXPECT_EQ(g.GroupVar().Range(), "1-1");
    EXPECT_FALSE(g.SetVarText(false, "2"));
    EXPECT_TRUE(g.SetVarText(false, "1"));
    // A category variable's groups are its levels: no number of groups to choose.
    EXPECT_FALSE(g.IsEnabled(IDC_SG_NUM_GROUPS));
    SSampleGroups out;
    CViewerDefs defs;
    // One call fills all three targets: the pane's options, the computed groups and the user's
    // defaults.
    sheet.Apply(o, out, &defs);
    EXPECT_TRUE(o.Get_bSGEnable());
    EXPECT_EQ(o.Get_nSGGroupBy(), SG_VALOFVAR);
    EXPECT_EQ(o.Get_SGValOfVarGroupKind(), SGV_LEVELLED);
    EXPECT_EQ(o.Get_SGValOfVarGroupNumber(), 1);
    EXPECT_TRUE(out.bCategory);
    ASSERT_EQ(out.afValues.size(), 16u);
    // The values are level numbers counted from 0, one per sample: sample 0 has level 0, sample 7
    // level 1 and sample 15 level 2. The names run in parallel, also one per sample.
    EXPECT_EQ(out.afValues[0], 0.0f);
    EXPECT_EQ(out.afValues[7], 1.0f);
    EXPECT_EQ(out.afValues[15], 2.0f);
    ASSERT_EQ(out.asGroupNames.size(), 16u);
    EXPECT_EQ(out.asGroupNames[0], "G");
    EXPECT_EQ(out.asGroupNames[15], "S");
    // OK rewrote the user's defaults for the plot type with the grouping.
    EXPECT_TRUE(defs.GetOptions(PT_2V).Get_bSGEnable());
    EXPECT_EQ(defs.GetOptions(PT_2V).Get_nSGGroupBy(), SG_VALOFVAR);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGroupingPage, AStoredVariableNumberIsHeldToTheResult)
{
    test::ScriptedHooks hooks;
    auto res = viewer_test::MakeOliveOilPca();
    // The result has five X-variables, so 1000 becomes 5, while 0 and -7 become 1.
    for (int32_t nStored : {1000, 0, -7}) {
        CSubOpt o;
        o.Set_bSGEnable(true);
        o.Set_nSGGroupBy(SG_VALOFVAR);
        // The group variable and the marker variable are stored separately, and both are held to
        // the range.
        o.Set_SGValOfVarGroup(SGV_X, nStored);
        o.Set_SGValOfVarMarker(SGV_X, nStored);
        CSamGroupOptionsModel m(PT_2V);
        m.Initialize(o, 1, res.get(), ResultInputs(res.get(), PT_2V).allows, false);
        EXPECT_EQ(m.GroupVar().nVar, nStored > 0 ? 5 : 1) << nStored;
        EXPECT_EQ(m.MarkerVar().nVar, nStored > 0 ? 5 : 1) << nStored;
        SSampleGroups out;
        // Writes the corrected number back to the options, so a bad stored number doesn't survive
        // OK.
        m.GetOptions(o, out);
        // The page corrects the number and leaves grouping on, whereas PrepareSampleGroups,
        // checked at the end, switches it off.
        EXPECT_TRUE(o.Get_bSGEnable());
        EXPECT_EQ(o.Get_SGValOfVarGroupNumber(), nStored > 0 ? 5 : 1);
        EXPECT_EQ(out.afValues.size(), 16u);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGroupingPage, ADataViewerGroupsByVariableOneAndTheTableLosesWhatThePageAdded)
{
    test::ScriptedHooks hooks;
    auto t = dt_test::MakeTable(3, 4);
    // Makes one variable a category with two levels, so the table also holds a variable that is
    // not plainly numeric.
    CVarProps* p = t->GetXVarProps(2);
    p->SetDataType(DT_CATEGORY);
    p->SetVarLevelType(VL_N_LEVEL);
    p->AddCatLevel("a");
    p->AddCatLevel("b");
    // Kept to check afterwards that the table still has the same matrix object, not merely one of
    // the same name.
    const CMatrix* raw = t->GetRawDataMatrix();
    const size_t nBefore = t->GetMatrixList().size();
    // Reads the list anew at each call, so it can be compared before and after a sheet.
    const auto names = [&] {
        std::vector<std::string> v;
        for (const auto& m : t->GetMatrixList())
            v.push_back(m->GetName());
        return v;
    };
    const std::vector<std::string> before = names();
    // Cancel runs first, then OK, on the same table. The count of nBefore + 2 in the second round
    // would be wrong if the first had left anything behind.
    for (const bool bOk : {false, true}) {
        CSubOpt o;
        // Neither stored choice fits: this kind is not allowed for a table, and the page offers no
        // levelled type there. The page replaces both with X-variable 1.
        o.Set_nSGGroupBy(SG_CAL_VAL);
        o.Set_SGValOfVarGroup(SGV_LEVELLED, 3);
        {
            // The sheet lives in its own block, because the matrices it adds must be gone once it
            // is destroyed.
            COptionsSheetModel sheet(o, TableInputs(t.get(), PT_2V));
            ASSERT_TRUE(sheet.HasGroupingPage());
            // Building the sheet already adds two matrices, before any page is opened.
            EXPECT_EQ(t->GetMatrixList().size(), nBefore + 2);
            CSamGroupOptionsModel& g = sheet.Grouping();
            EXPECT_EQ(o.Get_nSGGroupBy(), SG_VALOFVAR);
            EXPECT_EQ(g.GroupVar().Type(), SGV_X);
            EXPECT_EQ(g.GroupVar().nVar, 1);
            EXPECT_EQ(g.TypeNames(false), std::vector<std::string>{"Variables"});
            if (bOk) {
                g.SetEnable(true);
                SSampleGroups out;
                // No defaults are passed, so just the options and the groups are filled.
                sheet.Apply(o, out, nullptr);
                EXPECT_EQ(out.afValues.size(), 4u);
                EXPECT_EQ(out.asGroupNames.size(), 4u);
            }
        }
        // Cancel and OK alike: the table holds its own matrices only.
        EXPECT_EQ(names(), before) << bOk;
        // The same object as before, so pointers to the raw data taken earlier still match.
        EXPECT_EQ(t->GetRawDataMatrix(), raw);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGroupingPage, TheMarkerLayoutGoesWithThePageInFront)
{
    test::ScriptedHooks hooks;
    auto res = viewer_test::MakeOliveOilPca();
    CSubOpt o;
    o.Set_nMarkerLayout(1);
    o.Set_MarkerName(CNameDisplay::Full());
    COptionsSheetModel sheet(o, ResultInputs(res.get(), PT_2V));
    sheet.General().SetMarkerIndex(1);
    // Changing pages is what carries the marker choice over: index 1 on General arrives as
    // SGM_NUMBER.
    sheet.ActivatePage(1);
    EXPECT_EQ(sheet.Grouping().MarkerIndex(), SGM_NUMBER);
    sheet.Grouping().SetEnable(true);
    sheet.Grouping().SetMarkerIndex(SGM_POSITION);
    sheet.ActivatePage(0);
    // The two pages number their choices differently, so position is 4 here.
    EXPECT_EQ(sheet.General().MarkerIndex(), 4);
    // Value Of Variable stays on the grouping page; the General page keeps its own.
    sheet.ActivatePage(1);
    // This choice has no counterpart on General, so going back leaves General's index at 4.
    sheet.Grouping().SetMarkerIndex(SGM_VALOFVAR);
    EXPECT_TRUE(sheet.Grouping().IsEnabled(IDC_SG_MARKER_VAR));
    sheet.ActivatePage(0);
    EXPECT_EQ(sheet.General().MarkerIndex(), 4);
    SSampleGroups out;
    sheet.Apply(o, out, nullptr);
    // Each page's choice goes to its own option. General's index 4 is stored as 5, and the
    // grouping page's choice is kept although General is in front.
    EXPECT_EQ(o.Get_nMarkerLayout(), 5);
    EXPECT_EQ(o.Get_nSGMarkerLayout(), ML_VALUE_OF_VAR);
    EXPECT_EQ(out.asMarkerNames.size(), 16u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGroupingPage, GroupsOpensTheSubgroupingDialogAndSelectOffersTheVariablesMatrix)
{
    test::ScriptedHooks hooks;
    auto res = viewer_test::MakeOliveOilPcaByOrigin();
    ASSERT_EQ(res->GetNumLVar(), 1);
    // Turns the levelled variable into a design variable, so the dialog has "Origin" to list.
    res->GetLVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    CSubOpt o;
    o.Set_SGGroupVars("");
    SOptionsInputs in = ResultInputs(res.get(), PT_2V);
    in.bDesign = true;
    in.allows.SetAllowed(SG_DESIGN, true);
    COptionsSheetModel sheet(o, in);
    ASSERT_TRUE(sheet.HasGroupingPage());
    sheet.ActivatePage(1);
    CSamGroupOptionsModel& g = sheet.Grouping();
    g.SetEnable(true);
    g.SetGroupByIndex(2);
    ASSERT_EQ(g.GroupBy(), SG_DESIGN);
    EXPECT_TRUE(g.IsEnabled(IDC_SG_GROUPS));

    // "Groups...": the dialog lists the design variable by its name; Cancel changes nothing,
    // OK with it in the group makes its levels the groups.
    std::vector<std::string> available, group;
    // Captured by reference, so one runner plays Cancel on the first call and OK on the second.
    bool bOk = false;
    // Takes the place of the dialog: it gets the engine the dialog would work on and returns the
    // button that closed it.
    opt::SetSubGroupDialogRunner([&](opt::CSubGroupEngine& e) {
        // The runner is called twice, so the names from the first call must not pile up. The group
        // list is filled on the OK call alone.
        available.clear();
        for (const auto& a : e.GetAvailableList())
            available.push_back(a.sText);
        if (!bOk)
            return plat::IDCANCEL;
        // Index 0 of the available list, which is "Origin".
        e.AddToGroup({0});
        for (const auto& a : e.GetGroupList())
            group.push_back(a.sText);
        EXPECT_EQ(e.GetCountText(), "3");
        EXPECT_TRUE(e.IsOk());
        // Has to come before IDOK is returned, since the chosen variables are read back from the
        // page afterwards.
        e.Apply();
        return plat::IDOK;
    });
    EXPECT_FALSE(g.OnSetGroups());
    EXPECT_EQ(available, (std::vector<std::string>{"Origin"}));
    EXPECT_EQ(g.DesignGroupVars(), "");
    bOk = true;
    EXPECT_TRUE(g.OnSetGroups());
    // The runner holds references to locals of this test and would outlive them if it stayed set.
    opt::SetSubGroupDialogRunner({});
    EXPECT_EQ(group, (std::vector<std::string>{"Origin"}));
    // The choice is kept as the variable's number, not its name. Its three levels become the group
    // names, matching the dialog's count of "3".
    EXPECT_EQ(g.DesignGroupVars(), "1");
    EXPECT_EQ(g.DesignGroupNames().size(), 3u);

    // "Select..." of the group variable: the X-variables' matrix with a column per variable.
    g.SetGroupByIndex(4);
    g.SetTypeIndex(false, 0);
    // The caller owns the returned matrix. It has one column for each of the five X-variables, in
    // line with the range "1-5".
    std::unique_ptr<CMatrixInfo> m = g.VariableMatrix(false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMatrix().GetWidth(), 5);
    EXPECT_EQ(g.GroupVar().Range(), "1-5");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(SampleGroupingPage, ThePaneTakesTheGroups)
{
    test::ScriptedHooks hooks;
    viewing_test::SViewerWindow w;
    CSubView& sv = w.Pane(0);
    SSampleGroups g;
    // Two values for a pane of 16 samples, to see how a short list is filled up.
    g.afValues = {1.0f, 2.0f};
    g.asGroupNames = {"a", "b"};
    g.bCategory = true;
    // The groups are moved into the pane, so g should not be read after this.
    GiveSampleGroups(sv, std::move(g));
    // The values are extended to one per sample, and those not given are missing. The names are
    // not extended and stay at two.
    ASSERT_EQ(sv.m_State.m_SamGrValues.size(), 16u);
    EXPECT_EQ(sv.m_State.m_SamGrValues[1], 2.0f);
    EXPECT_TRUE(IsMiss(sv.m_State.m_SamGrValues[2]));
    // Every sample starts with index -1.
    EXPECT_EQ(sv.m_State.m_SamGrIndex, std::vector<int32_t>(16, -1));
    EXPECT_EQ(sv.m_State.m_nGroupFlag, 1);
    EXPECT_EQ(sv.m_State.m_SamGrNames.size(), 2u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGroupingPage, APaneComputesItsGroupsFromItsOptions)
{
    test::ScriptedHooks hooks;
    viewing_test::SViewerWindow w;
    CSubView& sv = w.Pane(0);
    // A reference to the pane's own options, so the changes below are what PrepareSampleGroups
    // works from.
    CSubOpt& o = sv.GetSubOpt();
    o.Set_bSGEnable(true);
    o.Set_nSGGroupBy(SG_VALOFVAR);
    o.Set_nSGMarkerLayout(ML_VALUE_OF_VAR);
    o.Set_SGValOfVarMarker(SGV_X, 1);
    struct Row {
        int32_t nVar;
        bool bGrouped;
    };
    // Numbers as a result file may hold them: only the result's five X-variables group.
    for (const Row& r : {Row{2, true}, Row{5, true}, Row{6, false}, Row{1000, false}, Row{0, false}}) {
        // Switched on again in each round, because a number outside the five variables switches it
        // off: after 6 the next row would otherwise start without grouping.
        o.Set_bSGEnable(true);
        o.Set_SGValOfVarGroup(SGV_X, r.nVar);
        sv.PrepareSampleGroups();
        EXPECT_EQ(o.Get_bSGEnable(), r.bGrouped) << r.nVar;
        ASSERT_EQ(sv.m_State.m_SamGrValues.size(), 16u);
        // A refused variable leaves all 16 places in the list, with the first value missing, and
        // no group names.
        EXPECT_EQ(IsMiss(sv.m_State.m_SamGrValues[0]), !r.bGrouped) << r.nVar;
        EXPECT_EQ(sv.m_State.m_SamGrNames.size(), r.bGrouped ? 16u : 0u) << r.nVar;
        // The marker variable is a setting of its own, so the marker names are there even when the
        // group variable is refused.
        EXPECT_EQ(sv.m_State.m_MarkerNames.size(), 16u);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
