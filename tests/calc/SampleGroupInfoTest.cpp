/*
 * Checks how CSampleGroupInfo numbers and names groups of samples. Small helpers build variable
 * property records, which each test keeps in a list and passes by pointer, so the list is declared
 * first and outlives the object that reads it. One index runs through three blocks: the four
 * predefined groups, then a main group for each level of a levelled variable, then a sub-group for
 * each combination of levels of the variables with a sub-group number. The tests go from counts to
 * indices, and from indices back to levels and display names.
 */
#include "calc/SampleGroupInfo.h"
#include "base/Codes.h"
#include "matrix/VarProps.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// nSub is the variable's place among the sub-group variables, counted from 1; 0 leaves it out of
// them. Exactly two levels make a two-level variable, whose coded names are signs; another count
// gives VL_N_LEVEL.
std::unique_ptr<CVarProps> Category(std::vector<const char*> levels, int32_t nSub = 0)
{
    auto p = std::make_unique<CVarProps>();
    p->SetDataType(DT_CATEGORY);
    p->SetVarLevelType(levels.size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (const char* s : levels)
        p->AddCatLevel(s);
    p->SetNumInSubGroup(nSub);
    return p;
}

// The level type is passed in rather than derived from the count, because an empty list with
// VL_REAL_VALUE has to give a variable that forms no groups.
std::unique_ptr<CVarProps> Continuous(std::vector<float> levels, int32_t nLevelType, int32_t nSub = 0)
{
    auto p = std::make_unique<CVarProps>();
    p->SetDataType(DT_CONTINUOUS);
    p->SetVarLevelType(nLevelType);
    for (float v : levels)
        p->AddContLevel(v);
    p->SetNumInSubGroup(nSub);
    return p;
}

std::unique_ptr<CVarProps> Designed(int32_t nSub = 0)
{
    auto p = Continuous({10, 20}, VL_TWO_LEVEL, nSub);
    p->SetVarType(VAR_DESIGNED);
    return p;
}

TEST(SampleGroupInfo, NoLevelledVariablesGiveTheFourPredefinedGroups)
{
    CSampleGroupInfo::CVarPropsPtrList list;
    list.push_back(Continuous({}, VL_REAL_VALUE));
    CSampleGroupInfo sgi(&list, false, false, nullptr);
    EXPECT_EQ(sgi.CalcNumGroups(), 4);
    EXPECT_EQ(sgi.CalcNumMainGroups(), 0);
    EXPECT_EQ(sgi.CalcNumSubgroups(), 0);
    const char* names[] = {"All samples", "Design samples", "Center samples", "Reference spls"};
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(sgi.GetGroupName(g, true, true), names[g]);
    EXPECT_EQ(CSampleGroupInfo::PredefinedGroupName(7), "Unknown");
}

TEST(SampleGroupInfo, DesignedTwoLevelVariableCountsCentreAndStarLevels)
{
    CSampleGroupInfo::CVarPropsPtrList list;
    list.push_back(Designed());
    const std::pair<bool, bool> flags[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // The first flag adds one level and the second adds two to the low and high levels: 2, 2+1,
    // 2+2 and 2+1+2.
    const int expected[] = {2, 3, 4, 5};
    for (int k = 0; k < 4; ++k) {
        CSampleGroupInfo sgi(&list, flags[k].first, flags[k].second, nullptr);
        EXPECT_EQ(sgi.GetNumDefinedLevels(0), expected[k]);
        EXPECT_EQ(sgi.CalcNumGroups(), 4 + expected[k]);
    }
}

TEST(SampleGroupInfo, SubgroupIndicesAndBack)
{
    // A (3 levels, first in the sub-group), a real-valued variable, B (2 levels, second).
    CSampleGroupInfo::CVarPropsPtrList list;
    list.push_back(Category({"x", "y", "z"}, 1));
    list.push_back(Continuous({}, VL_REAL_VALUE));
    list.push_back(Category({"p", "q"}, 2));
    const std::vector<std::string> names = {"Alpha", "Real", "Beta"};
    CSampleGroupInfo sgi(&list, false, false, &names);
    const int32_t m = sgi.CalcNumMainGroups();
    EXPECT_EQ(m, 5);
    // Entry 0 is the number of sub-group variables. Entry k is the position of the k-th one among
    // the levelled variables only, so B is 1 here although it is entry 2 of the list.
    EXPECT_EQ(sgi.GetSGLookupTable()[0], 2);
    EXPECT_EQ(sgi.GetSGLookupTable()[1], 0);
    EXPECT_EQ(sgi.GetSGLookupTable()[2], 1);
    EXPECT_EQ(sgi.CalcNumSubgroups(), 6);
    // Levels count from 0 and -1 holds the place of the real-valued variable. The top level of
    // both variables is the last of the 3 * 2 combinations, so the index is 4 + 5 + 5 = 14.
    const int32_t idx = sgi.SGroup2GroupIndex({2, -1, 1});
    EXPECT_EQ(idx, 4 + m + 5);
    EXPECT_EQ(idx, sgi.CalcNumGroups() - 1);
    int32_t pre = -1, var = -1, level = -1;
    std::vector<int32_t> levels;
    EXPECT_EQ(sgi.GroupIndex2Group(idx, &pre, &var, &level, &levels), SGT_SUB);
    EXPECT_EQ(levels, (std::vector<int32_t>{2, -1, 1}));
    // Main groups: MGroup2GroupIndex skips the real-valued entry, CalcIndexRange counts it.
    EXPECT_EQ(sgi.MGroup2GroupIndex(1, 1), 4 + 3 + 1);
    int32_t first = 0, last = 0;
    // The range counts from the first main group, without the four predefined ones: A has 0 to 2
    // and B has 3 to 4.
    sgi.CalcIndexRange(2, &first, &last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(sgi.GroupIndex2Group(4 + 3 + 1, &pre, &var, &level, &levels), SGT_MAIN);
    EXPECT_EQ(var, 2);
    EXPECT_EQ(level, 1);
    // The letter follows the list position, so B, third in the list, shows as C. Level index 2 of
    // A shows as 3, counted from 1.
    EXPECT_EQ(sgi.GetGroupName(4 + 3 + 1, true, false), "C=+");
    EXPECT_EQ(sgi.GetGroupName(idx, true, false), "AC=3+");
    EXPECT_EQ(sgi.GetGroupName(idx, true, true), "z\u00B7q");
}

TEST(SampleGroupInfo, NamesCountCharactersAndUseUnicodeMarks)
{
    CSampleGroupInfo::CVarPropsPtrList list;
    list.push_back(Continuous({25.0f, -2.0f}, VL_N_LEVEL));
    list.push_back(Category({"-low", "high"}));
    list.push_back(Continuous({1, 2}, VL_TWO_LEVEL));
    const std::vector<std::string> names = {"Temperature", "Speed", "Pressure"};
    CSampleGroupInfo sgi(&list, false, false, &names);
    // Groups 4-5 belong to the first variable, 6-7 to the second and 8-9 to the third. A number's
    // minus sign becomes an en dash, while the hyphen in a category name is plain text and stays.
    EXPECT_EQ(sgi.GetGroupName(4, true, true), "Tempe=25.0");
    EXPECT_EQ(sgi.GetGroupName(5, false, true), "\u20132.0");
    EXPECT_EQ(sgi.GetGroupName(6, false, true), "-low");
    EXPECT_EQ(sgi.GetGroupName(8, true, false), "C=\u2013");
    EXPECT_EQ(sgi.GetGroupName(8, true, true), "Press=\u2013");

    std::string s;
    // The limit is 15 characters: the first pair needs 9 and stays whole, the second would need
    // 20, so both names are cut to five.
    CSampleGroupInfo::ConcatenateNames({"High", "Slow"}, 15, &s);
    EXPECT_EQ(s, "High\u00B7Slow");
    CSampleGroupInfo::ConcatenateNames({"Temperature", "Pressure"}, 15, &s);
    EXPECT_EQ(s, "Tempe\u00B7Press");
    CSampleGroupInfo::CombineVarLevelName("Temperature", "25.0", 15, &s);
    EXPECT_EQ(s, "Tempe=25.0");
    // The middle dot and the ellipsis count one character each; in files they are single bytes.
    CSampleGroupInfo::ConcatenateNames({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, 15, &s);
    // Nine letters and eight dots would be 17 characters. The ellipsis takes three bytes in UTF-8,
    // which is why the last three bytes are compared.
    EXPECT_EQ(Utf8CharCount(s), 15u);
    EXPECT_EQ(s.substr(s.size() - 3), "\u2026");
    std::string bytes;
    ASSERT_TRUE(plat::Utf8ToCp1252("High\u00B7Slow", bytes));
    EXPECT_EQ(bytes, "High\xB7Slow");
    ASSERT_TRUE(plat::Utf8ToCp1252("\u2013\u2026", bytes));
    EXPECT_EQ(bytes, "\x96\x85");
}

TEST(SampleGroupInfo, FourSubgroupVariablesLoseTheirLetters)
{
    CSampleGroupInfo::CVarPropsPtrList list;
    for (int k = 0; k < 4; ++k)
        list.push_back(Category({"u", "v"}, k + 1));
    CSampleGroupInfo sgi(&list, false, false, nullptr);
    EXPECT_EQ(sgi.CalcNumSubgroups(), 16);
    // The four variables give 8 main groups, so the 16 sub-groups run from 12 (all low) to 27 (all
    // high).
    const int32_t first = 4 + sgi.CalcNumMainGroups();
    EXPECT_EQ(sgi.GetGroupName(first, true, false), "\u2013\u2013\u2013\u2013");
    EXPECT_EQ(sgi.GetGroupName(first + 15, true, false), "++++");
}

} // namespace
