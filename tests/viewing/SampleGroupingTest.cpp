// Sample grouping for plots: design groups by level combinations that have samples, and each
// sample's value of a variable with its text; a variable number outside the matrix groups nothing.

#include "../datatable/TableFixture.cpp"

#include "ViewingFakes.h"

#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "plotting/SampleGrouping.h"
#include "results/ResData.h"

#include <gtest/gtest.h>

namespace {

/// Variable v of the table becomes a levelled variable with these levels and cells.
void MakeLevels(CRawData& t, int v, int32_t nDataType, const std::vector<const char*>& cats,
                const std::vector<float>& conts, const std::vector<float>& cells)
{
    CVarProps* p = t.GetXVarProps(v);
    p->SetDataType(nDataType);
    p->SetVarLevelType(VL_N_LEVEL);
    for (const char* c : cats)
        p->AddCatLevel(c);
    for (float f : conts)
        p->AddContLevel(f);
    CMatrix* m = t.GetRawDataMatrix();
    for (size_t s = 0; s < cells.size(); ++s)
        m->SetValue(cells[s], v, int32_t(s) + 1, m->GetStartPln());
}

TEST(SampleGrouping, GroupsOfLevelCombinationsWithSamples)
{
    test::ScriptedHooks hooks;
    auto t = dt_test::MakeTable(3, 5);
    // Two design variables: A (a, b) and B (x, y, z); no sample has B = z.
    MakeLevels(*t, 1, DT_CATEGORY, {"a", "b"}, {}, {0, 1, 0, 1, 0});
    MakeLevels(*t, 2, DT_CATEGORY, {"x", "y", "z"}, {}, {0, 0, 1, 1, 0});
    CVarPropsList l;
    for (int v : {1, 2}) {
        l.push_back(std::make_unique<CVarProps>(*t->GetXVarProps(v)));
        l.back()->SetNumInSubGroup(v);
    }
    std::vector<int32_t> groups;
    std::vector<std::string> names{"old"};
    MakeSampleGroups(l, groups, names, *t);
    // (a,x) 1 and 5, (a,y) 3, (b,x) 2, (b,y) 4: four groups numbered without gaps.
    EXPECT_EQ(groups, (std::vector<int32_t>{0, 2, 1, 3, 0}));
    ASSERT_EQ(names.size(), 4u);
    // Named by the level texts.
    EXPECT_NE(names[0].find("a"), std::string::npos) << names[0];
    EXPECT_NE(names[0].find("x"), std::string::npos) << names[0];
    // Only the first variable chosen: two groups.
    l[1]->SetNumInSubGroup(0);
    MakeSampleGroups(l, groups, names, *t);
    EXPECT_EQ(groups, (std::vector<int32_t>{0, 1, 0, 1, 0}));
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGrouping, ValuesAndTheirTexts)
{
    test::ScriptedHooks hooks;
    auto t = dt_test::MakeTable(3, 3);
    CMatrix* m = t->GetRawDataMatrix();
    m->SetValue(12.5f, 3, 1, m->GetStartPln());
    m->SetValue(fMissing, 3, 2, m->GetStartPln());
    // Variable 2 has real-valued levels 0.5 and 2 whose cells are the level indices.
    MakeLevels(*t, 2, DT_CONTINUOUS, {}, {0.5f, 2.0f}, {1, 0, 1});
    MakeLevels(*t, 1, DT_CATEGORY, {"low", "high"}, {}, {0, 1, 1});
    std::vector<float> values;
    std::vector<std::string> names;
    bool bCategory = true;
    ASSERT_TRUE(MakeValOfVarNames(SGV_X, 3, values, names, bCategory, *t));
    EXPECT_EQ(names, (std::vector<std::string>{"12.500", "m", "303.000"}));
    EXPECT_FLOAT_EQ(values[0], 12.5f);
    EXPECT_FALSE(bCategory);
    ASSERT_TRUE(MakeValOfVarNames(SGV_X, 2, values, names, bCategory, *t));
    EXPECT_EQ(values, (std::vector<float>{2.0f, 0.5f, 2.0f}));
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_FALSE(bCategory);
    ASSERT_TRUE(MakeValOfVarNames(SGV_X, 1, values, names, bCategory, *t));
    EXPECT_EQ(names, (std::vector<std::string>{"low", "high", "high"}));
    EXPECT_TRUE(bCategory);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(SampleGrouping, ANumberOutsideTheMatrixGroupsNothing)
{
    test::ScriptedHooks hooks;
    auto t = dt_test::MakeTable(3, 3);
    viewing_test::SViewerWindow w;
    CResData& res = *w.doc->GetResult();
    const int32_t nX = res.GetNumXVar();
    for (int32_t n : {0, -1, 4, 1000}) {
        std::vector<float> values{1.0f};
        std::vector<std::string> names{"old"};
        bool bCategory = true;
        EXPECT_FALSE(MakeValOfVarNames(SGV_X, n, values, names, bCategory, *t)) << n;
        EXPECT_EQ(values, std::vector<float>(3, fMissing));
        EXPECT_TRUE(names.empty());
        EXPECT_FALSE(bCategory);
        EXPECT_FALSE(MakeValOfVarNames(SGV_X, n == 4 ? nX + 1 : n, values, names, bCategory, res)) << n;
        EXPECT_TRUE(names.empty());
    }
    // A result's X-variable: its numbers.
    std::vector<float> values;
    std::vector<std::string> names;
    bool bCategory = false;
    ASSERT_TRUE(MakeValOfVarNames(SGV_X, nX, values, names, bCategory, res));
    EXPECT_EQ(static_cast<int32_t>(names.size()), res.GetNumSam());
    EXPECT_EQ(names[0].find(' '), std::string::npos);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // A kind a table does not have is reported.
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(MakeValOfVarNames(SGV_Y, 1, values, names, bCategory, *t));
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

} // namespace
