// The pages of the "Statistics" sheet on statistics results of a plain and of a designed table:
// the sample groups offered, the count and the selection keys, the question when no group is
// chosen, the group lists, the scatter samples, the cross-correlation boxes, and the command
// with its layouts.

#include "PageHarness.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "../calc/StatsTable.h"

// The designed-experiment tables of the table-plot tests, with their data.
#undef VELTRANE_TEST_DATA_DIR
// The macro expands where it is used, so it has to be redefined before DesignFixture.h is
// included. Code in that header then reads its tables from the tableplots folder.
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../tableplots/DesignFixture.h"

#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"
#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/StatisticsDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelStatistics.h"
#include "plotting/ViewerContext.h"
#include "predefplots/DocHost.h"
#include "store/ViewerDefs.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>

using pdlg_test::SPageOn;

namespace {

// Runs the statistics calculation over samples 1 to n and hands it back as the result, since the
// calculation object is itself the result data. sVars is a set text with 1-based variable numbers.
// A failed run is recorded as a test failure, but the object is still returned.
std::unique_ptr<CResData> Run(CRawData& t, int n, const char* sVars)
{
    auto calc = std::make_unique<CResStatsCalc>();
    // The host gets a bare pointer. It is destroyed on return, when the returned pointer already
    // owns the calculation.
    CEngineRun host(calc.get());
    calc->Initialize();
    // The group count is read from the table at this moment, so a caller must finish its
    // categories and variable types before calling Run.
    calc->SetNumGroups(calc_test::CountGroups(t, false));
    calc->InitAnalysis(&t, CSet(1, n), CSet(sVars), CSet(), CSet(), CSet(), CSet(), CSet());
    EXPECT_TRUE(calc->RunAnalysis());
    calc->ExitAnalysis(true);
    return calc;
}

/// Four variables of 12 samples of a plain table.
std::unique_ptr<CResData> Plain()
{
    viewer_test::RegisterClasses();
    std::vector<float> v;
    // Values go in variable by variable, 12 samples each, 48 in all. The first sample of Fat is 10
    // + 3 sin(0) + 0 = 10, that of Protein 20 + 3 sin(1), about 22.5.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 12; ++i)
            v.push_back(float(10 * (j + 1) + 3.0 * std::sin(0.9 * i + j) + 0.5 * i));
    // Being static, the table is built on the first call and shared by later ones, and it outlives
    // the results made from it.
    static auto table = calc_test::MakeTable(12, {"Fat", "Protein", "Water", "Ash"}, v);
    return Run(*table, 12, "1-4");
}

/// The ToothGrowth lengths on their designed table: supp (2 levels) and dose (3) are levelled.
std::unique_ptr<CResData> Grouped()
{
    viewer_test::RegisterClasses();
    const auto data = design_test::ReadTable("toothgrowth_data.csv");
    std::vector<float> values;
    // The file gives rows, but the table takes whole columns, so the column loop is the outer one.
    for (size_t c = 0; c < 3; ++c)
        for (const auto& r : data)
            values.push_back(float(r[c]));
    const int n = int(data.size());
    CRawData& t = design_test::MultiLevelTable(n, {"supp", "dose", "len"}, values);
    calc_test::MakeCategory(t, 0, {"OJ", "VC"});
    calc_test::MakeCategory(t, 1, {"0.5", "1", "2"});
    // Category and property indexes count from 0, while the set text "3" passed to Run counts from
    // 1 and means len. The two designed factors are therefore not analysed themselves.
    t.GetVarPropsList()[0]->SetVarType(VAR_DESIGNED);
    t.GetVarPropsList()[1]->SetVarType(VAR_DESIGNED);
    return Run(t, n, "3");
}

using Page = SPageOn<CStatGroupsPage, CSelStatPlot>;
// The alternatives of one choice, passed to Choose along with the one to pick.
const std::initializer_list<int32_t> kStats{IDC_ST_MEAN, IDC_ST_SDEV, IDC_ST_MEANSDEV, IDC_ST_PERCENTILES,
                                            IDC_ST_PRECISION};
const std::initializer_list<int32_t> kTypes{IDC_ST_LINE, IDC_ST_MATRIX};

} // namespace

TEST(StatGenPage, PlainDataOffersOnlyAllSamples)
{
    Page o(Plain(), true);
    o.Open();
    EXPECT_EQ(o.C().GetText(0, IDC_ST_BY_VARS), kStatByCategoryVarText);
    const std::pair<int32_t, bool> boxes[] = {
        {IDC_ST_DESIGN, false}, {IDC_ST_CENTER, false}, {IDC_ST_REFERENCE, false}, {IDC_ST_ALL, true}};
    // For each of these boxes one flag gives both states: on this table a box that is ticked is
    // also enabled, and one that is clear is also disabled.
    for (const auto& [nId, bOn] : boxes) {
        EXPECT_EQ(o.C().GetCheck(0, nId) != 0, bOn) << nId;
        EXPECT_EQ(o.C().IsEnabled(0, nId), bOn) << nId;
    }
    for (int32_t id : {IDC_ST_BY_VARS, IDC_ST_SUBGROUPS, IDC_ST_GROUP_VARS, IDC_ST_PRECISION})
        EXPECT_FALSE(o.C().IsEnabled(0, id)) << id;
    for (int32_t id : {IDC_ST_VAR_BOX, IDC_ST_VARS, IDC_ST_VAR_ALL})
        EXPECT_FALSE(o.C().IsVisible(0, id)) << id;
    // The record's start: mean and deviation of the one group.
    EXPECT_EQ(o.C().GetCheck(0, IDC_ST_MEANSDEV), 1);
    // Line against matrix is no choice while mean and deviation are shown together; picking the
    // mean alone opens it below.
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_ST_LINE));
    EXPECT_EQ(o.C().GetText(0, IDC_ST_COUNT), "Groups: 1");
    EXPECT_EQ(o.page.Util().GetPlotID(0), 38);
    // Mean as a matrix counts every group row and leaves the groups.
    o.Choose(IDC_ST_MEAN, kStats);
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_ST_LINE));
    o.Choose(IDC_ST_MATRIX, kTypes);
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_ST_ALL));
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_ST_COUNT));
    EXPECT_EQ(o.page.Util().GetPlotID(0), 35);
    ASSERT_TRUE(o.page.OnOK());
    int32_t nPane = 0, n1V = 0, nMat = 0;
    o.page.GetSelection(o.opt, o.dep, nPane, n1V, nMat);
    EXPECT_EQ(n1V, PL_1V_BARS);
    EXPECT_EQ(nMat, PL_MAT_BARS);
    o.page.TakeOver(o.rec);
    EXPECT_EQ(o.rec.GetPageId(), IDD_STAT_GENERAL);
    EXPECT_EQ(o.rec.m_nGenPlot, 0);
    EXPECT_EQ(o.rec.m_nGenPT, PT_MAT);
}

TEST(StatGenPage, GroupsChooseTheKeyAndNoneAsks)
{
    Page o(Grouped(), true);
    o.Open();
    ASSERT_TRUE(o.page.m_bDesign);
    // The result has no subgroups: their choice is off.
    EXPECT_EQ(o.page.m_nSubgroups, 0);
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_ST_SUBGROUPS));
    EXPECT_EQ(o.C().GetText(0, IDC_ST_BY_VARS), kStatByDesignVarText);
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_ST_GROUP_VARS));
    o.Choose(IDC_ST_MEAN, kStats);
    o.Choose(IDC_ST_LINE, kTypes);
    // One user action with the count and plot id expected after it.
    struct SStep {
        const char* what;
        std::function<void()> act;
        const char* sCount;
        int32_t nPlotId;
    };
    // The steps build on each other. Variable 1 gives two levels plus the design box, 3 groups;
    // unticking the box leaves 2, and clearing the text leaves 0 and no plot. The last step clears
    // the text again so that the OK checks below start without a group.
    const SStep steps[] = {
        {"supp's two levels", [&] { o.C().UserSetText(0, IDC_ST_GROUP_VARS, "1"); }, "Groups: 3", 1034},
        {"no design box", [&] { o.Toggle(IDC_ST_DESIGN); }, "Groups: 2", 1034},
        {"no variables", [&] { o.C().UserSetText(0, IDC_ST_GROUP_VARS, ""); }, "Groups: 0", 0},
        {"dose's three levels", [&] { o.C().UserSetText(0, IDC_ST_GROUP_VARS, "2"); }, "Groups: 3", 1034},
        {"none again", [&] { o.C().UserSetText(0, IDC_ST_GROUP_VARS, ""); }, "Groups: 0", 0},
    };
    for (const SStep& s : steps) {
        s.act();
        // An edited text takes effect through a requested action that is then performed; a return
        // of 1 means the text was accepted.
        o.page.RequestAction(IDC_ST_GROUP_VARS);
        EXPECT_EQ(o.page.PerformAction(), 1) << s.what;
        EXPECT_EQ(o.C().GetText(0, IDC_ST_COUNT), s.sCount) << s.what;
        EXPECT_EQ(o.page.Util().GetPlotID(0), s.nPlotId) << s.what;
    }
    // No group: Cancel keeps the page on "All"; OK plots the All Samples group.
    o.hooks.AnswerNextBox(plat::IDCANCEL);
    // The answer must be queued before OnOK, because the question is asked inside that call.
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.Boxes().back(), kStatNoGroupsText);
    EXPECT_EQ(o.view.nFocus, IDC_ST_ALL);
    o.hooks.AnswerNextBox(plat::IDOK);
    ASSERT_TRUE(o.page.OnOK());
    EXPECT_EQ(o.C().GetCheck(0, IDC_ST_ALL), 1);
    // This is 34 and not 1034: the thousand comes with grouping variables, and the All Samples
    // group has none.
    EXPECT_EQ(o.page.Util().GetPlotID(0), 34);
    o.page.TakeOver(o.rec);
    EXPECT_TRUE(o.rec.m_Gen.bAll);
    EXPECT_EQ(o.rec.m_MeanSpec[0].sIndexRange1, "1");
    // A grouping text of no levelled variable is refused.
    Page p(Grouped(), false);
    p.Open();
    // With this flag false the scripted number and set dialogs answer as cancelled, so the refusal
    // stands. Left true, they would report OK.
    p.req.bNumberOk = false;
    p.C().UserSetText(0, IDC_ST_GROUP_VARS, "7");
    EXPECT_FALSE(p.page.OnOK());
    EXPECT_EQ(p.view.nFocus, IDC_ST_GROUP_VARS);
}

TEST(StatCompPage, TwoPanesByTheCount)
{
    // False here, where the general page's test passes true, gives the same page class in its
    // two-pane form.
    Page o(Grouped(), false);
    o.Open();
    EXPECT_EQ(o.page.Util().GetPlotFormat(), PV_DOUBLE);
    // Grouping by both factors adds 1000 to the id of each pane: 39 becomes 1039 and 38 becomes
    // 1038.
    const std::pair<const char*, std::array<int32_t, 2>> cases[] = {{"", {39, 38}}, {"1-2", {1039, 1038}}};
    for (const auto& [sVars, ids] : cases) {
        o.C().UserSetText(0, IDC_ST_GROUP_VARS, sVars);
        o.page.RequestAction(IDC_ST_GROUP_VARS);
        o.page.PerformAction();
        o.page.MapSelToPlot();
        EXPECT_EQ(o.page.Util().GetPlotID(0), ids[0]) << sVars;
        EXPECT_EQ(o.page.Util().GetPlotID(1), ids[1]) << sVars;
    }
}

TEST(StatGroupPage, FourListsOfTheLevelledVariables)
{
    SPageOn<CStatGroupPage, CSelStatPlot> o(Grouped());
    o.Open();
    EXPECT_EQ(o.page.Util().GetPlotFormat(), PV_QUAD);
    EXPECT_EQ(o.C().GetItemCount(0, IDC_ST_LIST1), 2);
    EXPECT_EQ(o.C().GetText(0, IDC_ST_COUNT), "Groups: 9"); // supp, dose, supp, supp
    // List positions count from 0, so this puts dose in the third list: 2 + 3 + 3 + 2 = 10 groups.
    o.Pick(IDC_ST_LIST3, 1);
    EXPECT_EQ(o.C().GetText(0, IDC_ST_COUNT), "Groups: 10");
    EXPECT_EQ(o.page.Util().GetPlotID(0), 1038);
    ASSERT_TRUE(o.page.OnOK());
    o.page.TakeOver(o.rec);
    // The array index counts lists from 0, but the stored value is the 1-based variable number, 2
    // for dose.
    EXPECT_EQ(o.rec.m_nGroupPageVar[2], 2);
}

TEST(StatScatPage, SamplesMustBeUsable)
{
    SPageOn<CStatScatPage, CSelStatPlot> o(Plain());
    o.Open();
    EXPECT_EQ(o.C().GetText(0, IDC_SC_SAMPLES), "1");
    EXPECT_EQ(o.page.Util().GetPlotID(0), 78);
    // Blanks count as an empty selection and bring the same error as no text.
    o.C().UserSetText(0, IDC_SC_SAMPLES, "  ");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.req.Last(), "14505 At least one sample must be selected.");
    EXPECT_EQ(o.view.nFocus, IDC_SC_SAMPLES);
    o.req.bNumberOk = false;
    // The table has 12 samples, so 13 is illegal. The dialog is offered the legal part, 11-12, and
    // the cancelled answer keeps OK refused.
    o.C().UserSetText(0, IDC_SC_SAMPLES, "11-13");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.req.Last(), "set 11-13 of 1-12 proposed 11-12");
    o.page.OnCommand(IDC_SC_ALL);
    EXPECT_EQ(o.C().GetText(0, IDC_SC_SAMPLES), "1-12");
    ASSERT_TRUE(o.page.OnOK());
    int32_t nPane = 0, n1V = 0, nMat = 0;
    o.page.GetSelection(o.opt, o.dep, nPane, n1V, nMat);
    EXPECT_EQ(o.dep.GetSamples(), "1-12");
}

TEST(StatCorrPage, OneBoxStaysTicked)
{
    SPageOn<CStatCorrPage, CSelStatPlot> o(Plain());
    ASSERT_TRUE(o.rec.OffersCrossCorrelationPage());
    o.Open();
    struct SStep {
        int32_t nClick; ///< 0: as opened
        bool bTable, bMatrix;
        int32_t nFormat, nPlot0, nPlot1;
    };
    // The matrix is plot 45 and the table plot 40; with both ticked the matrix takes the first
    // pane. In the third step the click would clear the last ticked box, so the page ticks the
    // other one instead.
    const SStep steps[] = {{0, true, true, PV_DOUBLE, 45, 40},
                           {IDC_CC_MATRIX, true, false, PV_SINGLE, 40, 0},
                           {IDC_CC_TABLE, false, true, PV_SINGLE, 45, 0},
                           {IDC_CC_TABLE, true, true, PV_DOUBLE, 45, 40}};
    for (const SStep& s : steps) {
        if (s.nClick != 0)
            o.Toggle(s.nClick);
        EXPECT_EQ(o.C().GetCheck(0, IDC_CC_TABLE) != 0, s.bTable) << s.nClick;
        EXPECT_EQ(o.C().GetCheck(0, IDC_CC_MATRIX) != 0, s.bMatrix) << s.nClick;
        EXPECT_EQ(o.page.Util().GetPlotFormat(), s.nFormat) << s.nClick;
        EXPECT_EQ(o.page.Util().GetPlotID(0), s.nPlot0) << s.nClick;
        EXPECT_EQ(o.page.Util().GetPlotID(1), s.nPlot1) << s.nClick;
    }
}

TEST(StatisticsCommand, PagesOfTheSheetAndTheUsersLayouts)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    const PlotDialogMaker oldMaker = InstallPlotDialogs();
    CViewerDefs& defs = ViewerCurViewerDefs();
    // These layouts differ from the bars that the general page selects, so the checks at the end
    // would notice if the command overwrote the user's defaults.
    defs.SetDefaultLayout(PL_1V_CURVE, PT_1V);
    defs.SetDefaultLayout(PL_MAT_MAP, PT_MAT);
    struct SCase {
        // A function rather than a finished result, so that each case builds its own when its turn
        // comes and the document can take ownership.
        std::function<std::unique_ptr<CResData>()> make;
        std::vector<std::string> tabs;
        int32_t nPage, nPlotId;
    };
    // The Group tab appears only for the table with levelled variables, and that case presses OK
    // on it. The sub-view is expected to report 38, although the page itself used 1038 for its
    // grouped plot.
    const SCase cases[] = {
        {Plain, {"General", "Compressed", "Scatter", "Cross-Correlation"}, 0, 38},
        {Grouped, {"General", "Compressed", "Group", "Scatter", "Cross-Correlation"}, 2, 38},
    };
    for (const SCase& k : cases) {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(k.make());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        std::vector<std::string> tabs;
        int32_t n1V = -1;
        // The runner stands in for the user while RunPlotCommand has the sheet open, so it must be
        // set before that call. It holds references to this iteration's locals and is therefore
        // replaced by the old one straight after.
        const auto oldRunner = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
            for (int32_t i = 0; i < s.GetPageCount(); ++i)
                tabs.push_back(s.Page(i).GetCaption());
            s.OnInitDialog();
            EXPECT_TRUE(s.ChangePage(k.nPage));
            s.ActivePage().OnOK();
            return s.GetResult();
        });
        SPlotCommandCall call;
        call.nCommand = 42607;
        call.nViewPane = 3;
        const SPlotCommandResult r = RunPlotCommand(doc, call);
        CPlotSheetModel::SetRunner(oldRunner);
        EXPECT_EQ(tabs, k.tabs);
        // The sub-view number is used below, so the test stops here if the command did not run.
        ASSERT_TRUE(r.bRun);
        EXPECT_EQ(doc.GetSubView(r.nSubView)->GetPlotID(), k.nPlotId);
        // A matching id alone would not show that the sub-view holds any plots.
        EXPECT_GT(doc.GetSubView(r.nSubView)->GetNumPlots(), 0);
        n1V = defs.GetDefaultLayout(PT_1V);
        EXPECT_EQ(n1V, PL_1V_CURVE) << "the user's layout stays";
        EXPECT_EQ(defs.GetDefaultLayout(PT_MAT), PL_MAT_MAP);
    }
    SetPlotDialogMaker(oldMaker);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
