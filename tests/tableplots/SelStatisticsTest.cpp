// The statistics plot-selection record on statistics results of plain, levelled and designed
// tables.

#include "TableFixture.h"

#include "../calc/StatsTable.h"

#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"
#include "plotselect/SelStatistics.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

/// Statistics of a table whose first variable is continuous, with the given category variables.
std::unique_ptr<CResData> Stats(std::unique_ptr<CRawData> table,
                                const std::vector<std::vector<std::string>>& cats)
{
    // Entry i goes to table index i + 1, with y at index 0: in Levelled, {"lo", "hi"} lands on a
    // and {"p", "q", "r"} on b. An empty list leaves the table without category variables.
    for (size_t i = 0; i < cats.size(); ++i)
        calc_test::MakeCategory(*table, int(i + 1), cats[i]);
    const int32_t n = table->GetRawDataMatrix()->GetHeight();
    auto calc = std::make_unique<CResStatsCalc>();
    // Declared after calc, so it is destroyed first and the calculation it points to still exists
    // at that moment.
    CEngineRun host(calc.get());
    calc->Initialize();
    calc->SetNumGroups(calc_test::CountGroups(*table, false));
    // Variable 1 alone is analysed, over all n samples. The category variables stay out of the
    // variable set and show up in the result only as groups of rows.
    calc->InitAnalysis(table.get(), CSet("1-" + std::to_string(n)), CSet("1"), CSet(), CSet(), CSet(), CSet(),
                       CSet());
    EXPECT_TRUE(calc->RunAnalysis());
    calc->ExitAnalysis(true);
    return calc;
}

// Values cycle with a period of five: Column(12, 1.0f) gives 1, 2, 3, 4, 5, 1 and so on, ending in
// 1, 2.
std::vector<float> Column(int n, float f0)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        v.push_back(f0 + float(i % 5));
    return v;
}

/// Twelve samples: y, a (two levels) and b (three levels).
std::unique_ptr<CResData> Levelled()
{
    // The table is filled variable by variable, so all twelve y values come first, then a, then b.
    // Taking the index modulo 2 and modulo 3 puts two samples in each of the six level
    // combinations, so no group is empty.
    std::vector<float> v = Column(12, 1.0f);
    for (int i = 0; i < 12; ++i)
        v.push_back(float(i % 2));
    for (int i = 0; i < 12; ++i)
        v.push_back(float(i % 3));
    return Stats(calc_test::MakeTable(12, {"y", "a", "b"}, v), {{"lo", "hi"}, {"p", "q", "r"}});
}

/// Eight design samples: four design points, two centre samples and two reference samples.
std::unique_ptr<CResData> Designed(bool bRefs)
{
    std::vector<float> v = Column(8, 2.0f);
    // The first number of a pair is the kind of sample (1 design point, 2 reference, 4 centre) and
    // the second its number within the kind. With bRefs false the last two samples become centre
    // samples too, which makes four of them and no reference.
    std::vector<std::pair<int32_t, int32_t>> pts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1}, {4, 1}};
    pts.push_back(bRefs ? std::pair<int32_t, int32_t>{2, 1} : std::pair<int32_t, int32_t>{4, 1});
    pts.push_back(bRefs ? std::pair<int32_t, int32_t>{2, 2} : std::pair<int32_t, int32_t>{4, 1});
    return Stats(calc_test::MakeDesignTable(8, {"y"}, v, pts, 1), {});
}

struct SelStatisticsTest : testing::Test {
    // GoogleTest builds a new fixture object for each test, so the internal errors collected here
    // belong to the running test alone.
    test::ScriptedHooks hooks;
};

TEST_F(SelStatisticsTest, UndesignedDataDefaultsToAllSamples)
{
    auto r = table_test::MakeUsArrestsStats();
    CSelStatPlot rec;
    rec.ReInit("usarrests", r.get());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_FALSE(rec.m_bDesignData);
    EXPECT_EQ(rec.GetPageId(), IDD_STAT_GENERAL);
    EXPECT_EQ(rec.m_VarSet.GetIntervalString(), "1-4");
    EXPECT_FALSE(rec.m_bHasLevVars);
    // With no levelled variable the set reads "0" and not an empty text, and the four group-page
    // choices are 0 as well.
    EXPECT_EQ(rec.m_LevVarSet.GetIntervalString(), "0");
    EXPECT_EQ(rec.m_nGroupPageVar, (std::array<int32_t, 4>{0, 0, 0, 0}));
    for (const SStatGroups& g : {rec.m_Gen, rec.m_Comp}) {
        EXPECT_FALSE(g.bDesign);
        EXPECT_FALSE(g.bCenter);
        EXPECT_FALSE(g.bRef);
        EXPECT_TRUE(g.bAll);
    }
    EXPECT_TRUE(rec.m_bCorrTable && rec.m_bCorrMatrix);
    EXPECT_TRUE(rec.OffersCrossCorrelationPage());
    EXPECT_FALSE(rec.OffersGroupPage());

    struct Case {
        int32_t stored, valid;
    };
    // Pairs of the page stored in a selection and the page left after validation. For this result
    // 14020, 14021 and 0 fall back to 14018, while 14019 and 14067 are kept.
    for (const Case c :
         {Case{14020, 14018}, Case{14021, 14018}, Case{0, 14018}, Case{14019, 14019}, Case{14067, 14067}}) {
        SStatGenPage p;
        p.out.nTemplateId = c.stored;
        p.out.anPlotId = {34, 0, 0, 0};
        rec.SetPlotSel(p);
        rec.ValidatePage();
        EXPECT_EQ(rec.GetPageId(), c.valid) << c.stored;
    }
}

TEST_F(SelStatisticsTest, GroupRowsOfTheChoices)
{
    auto r = Levelled();
    CSelStatPlot rec;
    rec.ReInit("levelled", r.get());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    ASSERT_TRUE(rec.m_bHasLevVars);
    EXPECT_EQ(rec.m_LevVarSet.GetIntervalString(), "1-2");
    EXPECT_EQ(rec.m_lLevVarNames, (std::vector<std::string>{"a", "b"}));
    // The four plots of the group page start on variables 1, 2, 1, 1: just the second plot takes
    // the second levelled variable.
    EXPECT_EQ(rec.m_nGroupPageVar, (std::array<int32_t, 4>{1, 2, 1, 1}));
    struct Case {
        SStatGroups g;
        const char* rows;
    };
    // Row 1 is the whole set, row 2 the design samples and row 4 the reference samples; the level
    // rows follow, 5-6 for a and 7-9 for b. So the last case, with the third and fourth flags and
    // variables 1-2, gives "1,4-9".
    const Case cases[] = {
        {{true, false, false, true, 1, ""}, nullptr}, // all subgroups: checked below
        {{false, false, false, false, 0, "2"}, "7-9"}, {{false, false, false, false, 0, "1"}, "5-6"},
        {{true, false, false, true, 0, ""}, "1-2"},    {{false, false, true, true, 0, "1-2"}, "1,4-9"},
    };
    for (const Case& c : cases) {
        const std::string rows = rec.GroupRows(c.g).GetIntervalString();
        if (c.rows) {
            EXPECT_EQ(rows, c.rows) << c.g.sGroupVars;
        }
    }
    // Percentiles always take the five kinds.
    SStatCompPage comp;
    comp.groups = {false, false, false, true, 0, "2"};
    rec.SetPlotSel(comp);
    EXPECT_EQ(rec.GetMode(), 1);
    EXPECT_EQ(rec.m_PercentileSpec.sIndexRange3, "1-5");
    EXPECT_EQ(rec.m_PercentileSpec.nElementType3, VEC_PERCENTILES);
    EXPECT_EQ(rec.m_PercentileSpec.sIndexRange1, "1,7-9");
    // The means must cover the same rows as the percentiles, or the two would describe different
    // groups: row 1 for all samples and 7-9 for the levels of b.
    EXPECT_EQ(rec.m_MeanSpec[0].sIndexRange1, "1,7-9");
    EXPECT_EQ(rec.m_MeanSpec[0].MatrixName, "StatMean");
    // A mean matrix spans every group row.
    SStatGenPage gen;
    gen.nPlotType = 1;
    gen.out.anPlotId = {35, 0, 0, 0};
    rec.SetPlotSel(gen);
    EXPECT_EQ(rec.m_nGenPT, PT_MAT);
    EXPECT_EQ(rec.m_MeanSpec[0].sIndexRange1, rec.m_GroupRowSet.GetIntervalString());
    // The group page: the main groups of each plot's variable.
    SStatGroupPage group;
    // Each plot reads its own entry: the first shows variable 2 (rows 7-9), the second variable 1
    // (rows 5-6). Row 1 is not added here, unlike on the percentile page above.
    group.anVar = {2, 1, 2, 1};
    rec.SetPlotSel(group);
    EXPECT_EQ(rec.m_MeanSpec[0].sIndexRange1, "7-9");
    EXPECT_EQ(rec.m_SDevSpec[1].sIndexRange1, "5-6");
    // The cross-correlation page keeps its boxes.
    SStatCorrPage corr;
    // Just the matrix box is cleared, so the table box must still be on afterwards.
    corr.bMatrix = false;
    rec.SetPlotSel(corr);
    EXPECT_EQ(rec.GetMode(), 5);
    EXPECT_TRUE(rec.m_bCorrTable);
    EXPECT_FALSE(rec.m_bCorrMatrix);
    EXPECT_EQ(rec.m_CorrSpec.MatrixName, "StatCorr");
    EXPECT_EQ(rec.m_CorrSpec.nFixedIndex, 1);
}

TEST_F(SelStatisticsTest, DesignedDataDefaults)
{
    struct Case {
        bool bRefs;
        SStatGroups gen, comp;
    };
    // With reference samples the general page starts with every kind ticked and the comparison
    // page with all samples alone. Without them, the general page starts on design and centre
    // samples and the comparison page on design samples.
    const Case cases[] = {
        {true, {true, true, true, true, 0, ""}, {false, false, false, true, 0, ""}},
        {false, {true, true, false, false, 0, ""}, {true, false, false, false, 0, ""}},
    };
    for (const Case& c : cases) {
        auto r = Designed(c.bRefs);
        CSelStatPlot rec;
        rec.ReInit("design", r.get());
        EXPECT_TRUE(rec.m_bDesignData);
        EXPECT_TRUE(rec.m_bHasCenterSams);
        EXPECT_EQ(rec.m_bHasRefSams, c.bRefs);
        EXPECT_EQ(rec.m_Gen.bDesign, c.gen.bDesign) << c.bRefs;
        EXPECT_EQ(rec.m_Gen.bCenter, c.gen.bCenter) << c.bRefs;
        EXPECT_EQ(rec.m_Gen.bRef, c.gen.bRef) << c.bRefs;
        EXPECT_EQ(rec.m_Gen.bAll, c.gen.bAll) << c.bRefs;
        EXPECT_EQ(rec.m_Comp.bDesign, c.comp.bDesign) << c.bRefs;
        EXPECT_EQ(rec.m_Comp.bAll, c.comp.bAll) << c.bRefs;
    }
}

} // namespace
