// The flag array, the named-set helper, hexadecimal texts and the replicate checks of sample lists.

#include "options/OptionFiles.h"
#include "options/OptionsFixture.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// Checks a flag array stored in words, the helper that adds named sets to a list, hexadecimal
// texts and the rules on which replicate samples may be kept out. The replicate tests build a
// six-sample table, give its samples types and names, and pass in a callback that plays the user's
// choice. Results are read from the changed keep-out set and from the message boxes collected by
// the hooks.
TEST(BitMark, FlagsByWordAndBit)
{
    test::ScriptedHooks hooks;
    CBitMark m(32);
    EXPECT_EQ(m.GetNumWords(), 2);
    m.SetFlag(31);
    m.SetFlag(5);
    // The result is the masked bit and not 1: flag 31 gives 0x80000000 and flag 5 gives 32.
    // Callers must test it against zero.
    EXPECT_EQ(m.IsFlagSet(31), 0x80000000u);
    EXPECT_EQ(m.IsFlagSet(5), 32u);
    EXPECT_EQ(m.IsFlagSet(0), 0u);
    m.ClearFlag(5);
    m.ClearFlag(6);
    EXPECT_EQ(m.IsFlagSet(5), 0u);
    EXPECT_EQ(m.IsFlagSet(6), 0u);
    m.SetNumFlags(40);
    EXPECT_EQ(m.IsFlagSet(31), 0u) << "all off after SetNumFlags";

    hooks.SetContinueOnInternalError(true);
    // With 40 flags the last valid index is 39, so 40 and -1 each report an internal error.
    EXPECT_EQ(m.IsFlagSet(40), 0u);
    m.SetFlag(-1);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST(OptionHelpers, AddSetToListRefusesAnExactName)
{
    test::ScriptedHooks hooks;
    std::vector<std::unique_ptr<CSet>> list;
    CSet a("1-3");
    a.SetSetName("Temp");
    // The return value is the number of sets after adding, or 0 when the name is refused.
    EXPECT_EQ(AddSetToList(list, a), 1);
    list.push_back(nullptr);
    EXPECT_EQ(AddSetToList(list, a), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Set already exists.\nTemp");
    // Names are compared with case, so "temp" is accepted beside "Temp".
    a.SetSetName("temp");
    EXPECT_EQ(AddSetToList(list, a), 2) << "null entries are not counted";
    EXPECT_EQ(list.back()->GetSetType(), SET_ANYVARS);
    EXPECT_EQ(list.back()->GetIntervalString(), "1-3");
}

TEST(OptionHelpers, HexText)
{
    EXPECT_EQ(UIntToHexString(31), "0000001F");
    EXPECT_EQ(UIntToHexString(0xDEADBEEF), "DEADBEEF");
}

class ReplicateTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    // The table must be declared before the lists, because members are initialized in this order
    // and l is built from *t.
    std::unique_ptr<CRawData> t = opt_test::MakeTable(6, {"x"});
    opt_test::Lists l{*t};

    void Sample(int n, int type, const char* name)
    {
        l.sams.GetSamProps(n)->SetSampleType(type);
        l.sams.GetSamProps(n)->SetName(name);
    }
};

TEST_F(ReplicateTest, CenterSamples)
{
    for (int n = 1; n <= 6; ++n)
        Sample(n, n <= 3 ? DPT_CENTER : DPT_CUBE, "c");
    const CSet sel("1-6"), centres("1-3");
    bool changed = true;

    // Three centre samples, all kept out: the user takes sample 2 back.
    CSet keep("1-3,5");
    int asked = 0;
    // The callback receives the whole group and returns in stay the samples that remain out.
    // Choosing 1,3 returns sample 2 to the analysis, and sample 5, outside the group, stays kept
    // out.
    opt::ReplicateChooser choose = [&](const CSet& group, CSet& stay) {
        ++asked;
        EXPECT_EQ(group.GetIntervalString(), "1-3");
        stay = CSet("1,3");
        return true;
    };
    EXPECT_TRUE(l.sams.CheckForCenterReplicates(&sel, &keep, &centres, choose, &changed));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(keep.GetIntervalString(), "1,3,5");
    EXPECT_EQ(hooks.boxes.at(0).text.rfind("All center samples are kept out of analysis.", 0), 0u);

    // Cancel keeps the dialog open and the keep-out as it was.
    keep = CSet("1-3");
    EXPECT_FALSE(l.sams.CheckForCenterReplicates(
        &sel, &keep, &centres, [](const CSet&, CSet&) { return false; }, &changed));
    EXPECT_EQ(keep.GetIntervalString(), "1-3");

    // One centre sample selected and kept out: taken back with a message naming it.
    const CSet sel1("3-6");
    keep = CSet("3");
    // Only centre sample 3 lies in the selection, so there is nothing to choose and a null chooser
    // is enough.
    EXPECT_TRUE(l.sams.CheckForCenterReplicates(&sel1, &keep, &centres, nullptr, &changed));
    EXPECT_TRUE(keep.IsEmpty());
    EXPECT_NE(hooks.boxes.back().text.find("    3"), std::string::npos);

    // No centre sample selected.
    const CSet sel2("4-6");
    EXPECT_FALSE(l.sams.CheckForCenterReplicates(&sel2, &keep, &centres, nullptr, &changed));
    EXPECT_EQ(hooks.boxes.back().text,
              "At least one center sample must be included in the selected sample set.");
}

TEST_F(ReplicateTest, CubeReplicatesInVectorOrder)
{
    Sample(1, DPT_CUBE, "A");
    Sample(2, DPT_CUBE, "B");
    Sample(3, DPT_CUBE, "A");
    Sample(4, DPT_STAR, "C");
    Sample(5, DPT_CUBE, "D");
    Sample(6, DPT_CUBE, "D");
    CSet keep("1-3,5");
    std::vector<std::string> groups;
    // Samples 1 and 3 share the name A and are both kept out, so the choice is offered for them.
    // Keeping the smallest number out leaves 1 and returns 3.
    opt::ReplicateChooser choose = [&](const CSet& group, CSet& stay) {
        groups.push_back(group.GetIntervalString());
        stay = CSet(std::to_string(group.GetMin()));
        return true;
    };
    EXPECT_TRUE(l.sams.CheckForReplicates(&keep, choose, DPT_CUBE));
    EXPECT_EQ(groups, (std::vector<std::string>{"1,3"})) << "D has a replicate that stays in";
    EXPECT_EQ(keep.GetIntervalString(), "1,5") << "3 back in by choice, B (no replicate) by rule";
    EXPECT_EQ(hooks.boxes.back().text.rfind("You are not allowed to keep cube samples", 0), 0u);
    EXPECT_NE(hooks.boxes.back().text.find("    2"), std::string::npos);
}

} // namespace
