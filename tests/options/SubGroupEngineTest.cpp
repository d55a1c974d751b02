// The sub-group engine of the "Sample Subgrouping" dialog: the acceptance rule, the live count,
// the list order and moving selections.

#include "OptionsFixture.h"

#include "matrix/VarLevel.h"
#include "options/SubGroupEngine.h"
#include "options/VarPropsList.h"
#include "support/ContinuousTable.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

/// A table whose variables are category variables with the given numbers of levels, V1.. .
struct LevelTable {
    // Builds the table, turns each variable into a category variable with levels L0, L1 and so on,
    // and then merges the finished variables into props. Merging has to come last so that the list
    // gets the types and levels. The data are all zero, as the tests use the number of levels and
    // not the values.
    explicit LevelTable(const std::vector<int32_t>& levels)
    {
        table = test::ContinuousTable(test::Numbered("V", int(levels.size())), 4,
                                      std::vector<float>(levels.size() * 4, 0.0f));
        for (size_t v = 0; v < levels.size(); ++v) {
            CVarProps& p = *table->GetVarPropsList()[v];
            p.SetDataType(DT_CATEGORY);
            p.SetVarLevelType(levels[v] == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
            for (int32_t l = 0; l < levels[v]; ++l)
                p.GetLevels().push_back(std::make_unique<CVarLevelCat>("L" + std::to_string(l)));
        }
        props.MergeLists(&table->GetVarPropsList());
        std::vector<std::string> names;
        for (size_t v = 0; v < levels.size(); ++v)
            names.push_back("V" + std::to_string(v + 1));
        props.InitColNames(names);
    }
    std::unique_ptr<CRawData> table;
    opt::CVarPropsList props;
};

// Reduces entries to their variable numbers and keeps the list order, which the tests compare.
std::vector<int32_t> Numbers(const std::vector<opt::SSubGroupEntry>& list)
{
    std::vector<int32_t> v;
    for (const auto& e : list)
        v.push_back(e.nVarNo);
    return v;
}

// The count is the product of the level numbers: positions 0 and 1 give 2 x 5 = 10, and 0 to 2
// give 20. When optional, an empty group passes but a single variable does not; otherwise one is
// enough and none is refused. Positions 1 and 3 give 5 x 20 = 100, which is still accepted.
TEST(SubGroupEngine, AcceptanceRuleAndCount)
{
    struct Case {
        bool bOptional;
        std::vector<int32_t> moved; // available-list positions moved into the group
        bool bOk;
        const char* sCount;
    } cases[] = {
        {true, {}, true, "0"},           {true, {0}, false, "2"}, {true, {0, 1}, true, "10"},
        {false, {}, false, "0"},         {false, {0}, true, "2"}, {false, {0, 1, 2}, true, "20"},
        {true, {1, 3, 4}, false, "---"}, // 5 x 20 x 20 = 2000 sub-groups
        {true, {1, 3}, true, "100"},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        LevelTable t({2, 5, 2, 20, 20});
        const CSet vars("1-5");
        CSet groups;
        opt::CSubGroupEngine e;
        // Fatal, because the following calls need an engine that has taken its arguments.
        ASSERT_TRUE(e.Initialize(&vars, &groups, t.table.get(), &t.props, c.bOptional));
        e.AddToGroup(c.moved);
        EXPECT_EQ(e.IsOk(), c.bOk) << c.sCount;
        EXPECT_EQ(e.GetCountText(), c.sCount);
    }
}

// Selections are positions in the list as shown, not variable numbers, and they may arrive in any
// order.
TEST(SubGroupEngine, ListsStayInAscendingOrderAndOkWritesTheCallersSet)
{
    test::ScriptedHooks hooks;
    LevelTable t({2, 3, 2, 2, 3});
    const CSet vars("1-5");
    CSet groups("4");
    opt::CSubGroupEngine e;
    ASSERT_TRUE(e.Initialize(&vars, &groups, t.table.get(), &t.props, true));
    EXPECT_EQ(Numbers(e.GetGroupList()), (std::vector<int32_t>{4}));
    EXPECT_EQ(Numbers(e.GetAvailableList()), (std::vector<int32_t>{1, 2, 3, 5}));
    EXPECT_EQ(e.GetAvailableList()[1].sText, "V2");
    // Available is {1, 2, 3, 5}, so positions 3 and 0 refer to the list before either entry has
    // moved.
    e.AddToGroup({3, 0}); // variables 5 and 1
    EXPECT_EQ(Numbers(e.GetGroupList()), (std::vector<int32_t>{1, 4, 5}));
    EXPECT_EQ(Numbers(e.GetAvailableList()), (std::vector<int32_t>{2, 3}));
    e.RemoveFromGroup({1}); // variable 4
    EXPECT_EQ(Numbers(e.GetAvailableList()), (std::vector<int32_t>{2, 3, 4}));
    // Variables 1 and 5 remain in the group, with 2 and 3 levels.
    EXPECT_EQ(e.GetCountText(), "6");
    EXPECT_EQ(groups.GetIntervalString(), "4"); // untouched until OK
    e.Apply();
    EXPECT_EQ(groups.GetIntervalString(), "1,5");
}

TEST(SubGroupEngine, EverySelectedEntryMovesEvenPastAThousand)
{
    test::ScriptedHooks hooks;
    LevelTable t(std::vector<int32_t>(1200, 2));
    const CSet vars("1-1200");
    CSet groups;
    opt::CSubGroupEngine e;
    ASSERT_TRUE(e.Initialize(&vars, &groups, t.table.get(), &t.props, false));
    // Every position from 0 to 1199 is selected at once. The same list serves for the way back,
    // since the group then holds all 1200 entries.
    std::vector<int32_t> all(1200);
    for (int32_t i = 0; i < 1200; ++i)
        all[size_t(i)] = i;
    e.AddToGroup(all);
    EXPECT_EQ(e.GetGroupList().size(), 1200u);
    EXPECT_TRUE(e.GetAvailableList().empty());
    EXPECT_EQ(e.GetCountText(), "---"); // 2^1200 sub-groups cannot be counted
    EXPECT_FALSE(e.IsOk());
    e.RemoveFromGroup(all);
    EXPECT_EQ(e.GetAvailableList().size(), 1200u);
}

TEST(SubGroupEngine, MissingArgumentsAreInternalErrors)
{
    test::ScriptedHooks hooks;
    LevelTable t({2, 2});
    const CSet vars("1-2");
    CSet groups;
    opt::CSubGroupEngine e;
    EXPECT_THROW(e.Initialize(nullptr, &groups, t.table.get(), &t.props, true), CInternErrException);
    EXPECT_THROW(e.Initialize(&vars, &groups, nullptr, &t.props, true), CInternErrException);
    // Reading the last element of an empty vector is undefined, so the test stops here if nothing
    // was recorded. The message checked next comes from the second call, the one without a table.
    ASSERT_FALSE(hooks.internalErrors.empty());
    EXPECT_NE(hooks.internalErrors.back().find("CSubGroupEngine::Initialize 3"), std::string::npos);
}

} // namespace
