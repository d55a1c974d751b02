// Bit sets: ranges, membership, runs, walks and the conversions to and from sets; the count, the
// first and last set number and the runs kept through every change, against a plain model.

#include "sets/BitSet.h"
#include "sets/Set.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using settest::S;
using settest::Tags;

namespace {

// Each test gets its own fixture object, so errors gathered by the hooks in one test cannot show
// up in another.
class BitSetTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(BitSetTest, FromASetAndBack)
{
    // The range comes from the set's first and last members, 3 and 10. The count is 5 for 3-7 plus
    // 1 for 10.
    CBitSet b(S("3-7,10"));
    EXPECT_EQ(b.GetMin(), 3);
    EXPECT_EQ(b.GetMax(), 10);
    EXPECT_EQ(b.GetNumSet(), 6);
    EXPECT_EQ(b.GetIntervalKind(), 4);
    EXPECT_EQ(CSet(b).GetIntervalString(), "3-7,10");

    // An empty set has no first or last member to take, so the range falls back to 1 to 2, the
    // same as for a default bit set.
    CBitSet e{CSet()};
    EXPECT_EQ(e.GetMin(), 1);
    EXPECT_EQ(e.GetMax(), 2);
    EXPECT_EQ(e.GetNumSet(), 0);
    EXPECT_TRUE(CSet(e).IsEmpty());

    CBitSet d;
    EXPECT_EQ(d.GetMin(), 1);
    EXPECT_EQ(d.GetMax(), 2);
}

TEST_F(BitSetTest, IntervalKinds)
{
    // The kind goes from 1 for no members, through 2 for one number and 3 for a single longer run,
    // to 4 for several runs.
    CBitSet b(1, 10);
    EXPECT_EQ(b.GetIntervalKind(), 1);
    b.Set(10);
    EXPECT_EQ(b.GetIntervalKind(), 2);
    // Setting 5 next to the lone 10 makes two runs for a while; they join into 5-10 only when 9 is
    // set, so the kind is read after the loop.
    for (int32_t n = 5; n <= 9; ++n) {
        b.Set(n);
    }
    EXPECT_EQ(b.GetIntervalKind(), 3);
    b.Set(1);
    EXPECT_EQ(b.GetIntervalKind(), 4);
}

TEST_F(BitSetTest, SetResetCountAcrossWords)
{
    CBitSet b(1, 100);
    // The pairs 32, 33 and 64, 65 lie on either side of a multiple of 32, where a wrong shift or
    // word index would show.
    for (int32_t n : {1, 31, 32, 33, 64, 65, 100}) {
        b.Set(n);
        b.Set(n); // a second time does not count
    }
    EXPECT_EQ(b.GetNumSet(), 7);
    // Only the first call changes the count. Clearing 32 again and clearing 2, which was never
    // set, must leave it at 6.
    b.Reset(32);
    b.Reset(32);
    b.Reset(2);
    EXPECT_EQ(b.GetNumSet(), 6);
    EXPECT_FALSE(b.HasMember(32));
    EXPECT_TRUE(b.HasMember(33));
    // Numbers just below and just above the range simply answer false.
    EXPECT_FALSE(b.HasMember(0));
    EXPECT_FALSE(b.HasMember(101));
    EXPECT_EQ(CSet(b).GetIntervalString(), "1,31,33,64-65,100");
}

TEST_F(BitSetTest, OutOfRangeIsReportedAndChangesNothing)
{
    // The hooks let the code run on after an internal error, so the reports can be collected and
    // compared in order.
    hooks.SetContinueOnInternalError(true);
    CBitSet b(5, 10);
    // 4 and 11 are the nearest numbers outside 5 to 10. Each call leaves one report and sets no
    // bit.
    b.Set(4);
    b.Set(11);
    b.Reset(11);
    EXPECT_EQ(b.GetNumSet(), 0);
    EXPECT_EQ(Tags(hooks),
              (std::vector<std::string>{"CBitSet::Set-1", "CBitSet::Set-1", "CBitSet::Reset-1"}));

    // Emptied so that the next comparison sees the constructor's report alone.
    hooks.internalErrors.clear();
    // The maximum lies below the minimum. After the report the object can still be asked and
    // filled, but it has no numbers to hold, so even SetAll leaves the count at 0.
    CBitSet bad(5, 2);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CBitSet::CBitSet-3"});
    EXPECT_FALSE(bad.HasMember(3));
    bad.SetAll();
    EXPECT_EQ(bad.GetNumSet(), 0);
}

TEST_F(BitSetTest, NextRunAndWalk)
{
    CBitSet b(1, 20);
    for (int32_t n : {5, 6, 7, 8, 12}) {
        b.Set(n);
    }
    CSetItem item;
    // The position goes in as a member to start from and comes back as the start of the next run,
    // or 0 when there is none: 5 gives 5-8 and 12, then 12 gives 12-12 and 0.
    int32_t pos = 5;
    b.GetNextSetItem(item, pos);
    EXPECT_EQ(item, CSetItem(5, 8));
    EXPECT_EQ(pos, 12);
    b.GetNextSetItem(item, pos);
    EXPECT_EQ(item, CSetItem(12, 12));
    EXPECT_EQ(pos, 0);

    std::vector<int32_t> walked;
    // GetNext returns the current number and moves the position on. It becomes null after the last
    // member, so the loop needs no step of its own.
    for (SETPOS p = b.GetHeadPosition(); !p.IsNull();) {
        walked.push_back(b.GetNext(p));
    }
    EXPECT_EQ(walked, (std::vector<int32_t>{5, 6, 7, 8, 12}));
    EXPECT_EQ(b.GetFirst(), 5);
    // Without members the walk has no start, and GetFirst answers 0 for "none".
    EXPECT_TRUE(CBitSet(1, 9).GetHeadPosition().IsNull());
    EXPECT_EQ(CBitSet(1, 9).GetFirst(), 0);
}

TEST_F(BitSetTest, WalkEndChecks)
{
    hooks.SetContinueOnInternalError(true);
    CBitSet b(1, 3);
    // A default position is already at the end. Asking for more from it is reported and returns 0;
    // a run position of 0 is reported as well.
    SETPOS end;
    EXPECT_EQ(b.GetNext(end), 0);
    CSetItem item;
    int32_t pos = 0;
    b.GetNextSetItem(item, pos);
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CBitSet::GetNext-1", "CBitSet::GetNextSetItem-1"}));
}

TEST_F(BitSetTest, AssignmentsKeepTheRange)
{
    CBitSet b(10, 20);
    // Members outside 10 to 20 are dropped and the range does not grow, so 11 numbers remain.
    b = S("1-100");
    EXPECT_EQ(b.GetNumSet(), 11);
    EXPECT_EQ(b.GetMin(), 10);
    EXPECT_EQ(b.GetMax(), 20);
    // Only 15 to 20 of the removed interval can be present, so six numbers go and 11 becomes 5.
    b -= S("15-30");
    EXPECT_EQ(b.GetNumSet(), 5);
    EXPECT_EQ(CSet(b).GetIntervalString(), "10-14");

    CBitSet wide(1, 40);
    wide.SetAll();
    EXPECT_EQ(wide.GetNumSet(), 40);
    CBitSet narrow(30, 35);
    // Assignment between bit sets keeps the target's range too: of the 40 numbers, just 30 to 35
    // arrive.
    narrow = wide;
    EXPECT_EQ(narrow.GetNumSet(), 6);
    EXPECT_EQ(narrow.GetMin(), 30);

    // The copy constructor, unlike assignment, takes over the range together with the members.
    CBitSet copy(wide);
    EXPECT_EQ(copy.GetMax(), 40);
    EXPECT_EQ(copy.GetNumSet(), 40);

    // A new range drops all members, even 3 and 4, which were set before and lie in the new range.
    copy.SetRange(3, 4);
    EXPECT_EQ(copy.GetNumSet(), 0);
    copy.Set(4);
    copy.ResetAll();
    EXPECT_EQ(copy.GetNumSet(), 0);
    EXPECT_FALSE(copy.HasMember(4));
}

/// What a bit set should hold: its range and its members, one flag per number of the range.
struct SModel {
    // These defaults match a default bit set: range 1 to 2 with nothing set.
    int32_t nMin = 1;
    int32_t nMax = 2;
    std::vector<bool> bits = std::vector<bool>(2, false);

    // A maximum below the minimum gives no flags at all. Has and Put stay valid then, since no
    // number can pass both of their range tests.
    void Range(int32_t a, int32_t b)
    {
        nMin = a;
        nMax = b;
        bits.assign(b >= a ? size_t(b - a + 1) : 0, false);
    }
    // The range tests must come before the lookup: for n one below the minimum the difference is
    // -1, which turns into a huge index.
    bool Has(int32_t n) const { return n >= nMin && n <= nMax && bits[size_t(n - nMin)]; }
    // Numbers outside the range are ignored, so a step may offer any number without checking it
    // first.
    void Put(int32_t n, bool b)
    {
        if (n >= nMin && n <= nMax)
            bits[size_t(n - nMin)] = b;
    }
    /// The members as a set's text ("3-7,10").
    std::string Text() const
    {
        // The text is built by CSet itself, so the two sides of a comparison are formatted alike
        // and can differ only in members.
        CSet s;
        for (int32_t n = nMin; n <= nMax; ++n)
            if (Has(n))
                s.Add(n);
        return s.GetIntervalString();
    }
};

/// Everything the bit set answers about its members, each against the model.
void ExpectLike(const CBitSet& b, const SModel& m, const std::string& where)
{
    SCOPED_TRACE(where);
    std::vector<int32_t> members;
    for (int32_t n = m.nMin; n <= m.nMax; ++n)
        if (m.Has(n))
            members.push_back(n);
    // A member starts a run when it is not one more than the member before it. For 3-7,10 that
    // happens at 3 and at 10, giving two runs.
    int32_t nRuns = 0;
    for (size_t i = 0; i < members.size(); ++i)
        if (i == 0 || members[i] != members[i - 1] + 1)
            ++nRuns;
    // The tests go from none to several runs to a longer run, so the last case left is a single
    // number.
    const int32_t nKind = members.empty() ? 1 : nRuns > 1 ? 4 : members.size() > 1 ? 3 : 2;

    EXPECT_EQ(b.GetMin(), m.nMin);
    EXPECT_EQ(b.GetMax(), m.nMax);
    EXPECT_EQ(b.GetNumSet(), int32_t(members.size()));
    EXPECT_EQ(b.GetFirst(), members.empty() ? 0 : members.front());
    EXPECT_EQ(b.GetLast(), members.empty() ? 0 : members.back());
    EXPECT_EQ(b.GetIntervalKind(), nKind);
    EXPECT_EQ(CSet(b).GetIntervalString(), m.Text()); // the runs, through FindSet and FindClear
    std::vector<int32_t> walked;
    for (SETPOS p = b.GetHeadPosition(); !p.IsNull();)
        walked.push_back(b.GetNext(p));
    EXPECT_EQ(walked, members);
    // The loop goes one number past each end of the range to check the false answers there. ASSERT
    // leaves only this function, not the test that called it.
    for (int32_t n = m.nMin - 1; n <= m.nMax + 1; ++n)
        ASSERT_EQ(b.HasMember(n), m.Has(n)) << n;
}

/// One change of the set and the same change of the model.
struct SStep {
    // The text labels the trace, so a failure names the change after which the two sides differ.
    std::string what;
    std::function<void(CBitSet&, SModel&)> apply;
};

// The number is captured by value because the step is run long after this call has returned.
SStep Set(int32_t n)
{
    return {"Set " + std::to_string(n), [n](CBitSet& b, SModel& m) {
                b.Set(n);
                m.Put(n, true);
            }};
}
SStep Reset(int32_t n)
{
    return {"Reset " + std::to_string(n), [n](CBitSet& b, SModel& m) {
                b.Reset(n);
                m.Put(n, false);
            }};
}
SStep SetAll()
{
    return {"SetAll", [](CBitSet& b, SModel& m) {
                b.SetAll();
                m.bits.assign(m.bits.size(), true);
            }};
}
SStep ResetAll()
{
    return {"ResetAll", [](CBitSet& b, SModel& m) {
                b.ResetAll();
                m.bits.assign(m.bits.size(), false);
            }};
}
SStep SetRange(int32_t a, int32_t z)
{
    // Both sides forget their members here, so the model is rebuilt and not cut down to the new
    // range.
    return {"SetRange " + std::to_string(a) + "-" + std::to_string(z), [a, z](CBitSet& b, SModel& m) {
                b.SetRange(a, z);
                m.Range(a, z);
            }};
}
SStep Assign(const char* text)
{
    // The lambda keeps the pointer and not the characters, so the text must outlive the step;
    // string literals do.
    return {std::string("= ") + text, [text](CBitSet& b, SModel& m) {
                const CSet s(text);
                b = s;
                // Assignment replaces the members, so old flags are cleared before those of the
                // set that fall in the range are put in.
                m.bits.assign(m.bits.size(), false);
                for (int32_t n = m.nMin; n <= m.nMax; ++n)
                    m.Put(n, s.HasMember(n));
            }};
}
SStep Subtract(const char* text)
{
    return {std::string("-= ") + text, [text](CBitSet& b, SModel& m) {
                const CSet s(text);
                b -= s;
                for (int32_t n = m.nMin; n <= m.nMax; ++n)
                    if (s.HasMember(n))
                        m.Put(n, false);
            }};
}
/// Takes the bits of a set of the range a..z holding `text` (the range stays).
SStep AssignBits(int32_t a, int32_t z, const char* text)
{
    // For a target range of 30 to 90, taking bits from 1 to 100 holding "1-35,88-100" gives
    // 30-35,88-90.
    return {"= bits " + std::string(text), [a, z, text](CBitSet& b, SModel& m) {
                CBitSet other(a, z);
                other = CSet(text);
                b = other;
                // Numbers of the target outside the source's range end up clear, not kept. The
                // loop therefore needs to visit only the overlap of the two ranges.
                m.bits.assign(m.bits.size(), false);
                for (int32_t n = std::max(a, m.nMin); n <= std::min(z, m.nMax); ++n)
                    m.Put(n, CSet(text).HasMember(n));
            }};
}
/// A copy of the set answers as the set does; the set takes the copy's bits back.
SStep Copy()
{
    // The model is taken as const: copying and assigning back within the same range must leave
    // every answer as it was.
    return {"copy", [](CBitSet& b, const SModel& m) {
                const CBitSet copy(b);
                ExpectLike(copy, m, "the copy");
                b = copy;
            }};
}

struct SBookkeepingCase {
    const char* name;
    int32_t nMin, nMax;
    std::vector<SStep> steps;
};

TEST_F(BitSetTest, CountFirstLastAndRunsFollowEveryChange)
{
    // In the first case, clearing 3 must move the first number to 150, several words on. Clearing
    // 150 then empties the set, and both ends become 0 until 7 starts them anew.
    const std::vector<SBookkeepingCase> cases = {
        {"the first cleared: the next one words above",
         1,
         200,
         {Set(3), Set(150), Reset(3), Reset(150), Set(7)}},
        {"the last cleared: the next one words below",
         1,
         200,
         {Set(190), Set(2), Reset(190), Set(64), Reset(64)}},
        {"word edges",
         1,
         130,
         {Set(32), Set(33), Set(64), Set(65), Reset(33), Reset(32), Reset(65), Set(1), Set(130)}},
        {"one run grows at both ends, splits, joins",
         1,
         100,
         {Set(40), Set(41), Set(39), Set(42), Reset(40), Set(40), Reset(39), Reset(42)}},
        {"a range not from 1, its last number at a word's end",
         5,
         68,
         {Set(68), Set(5), Set(36), Set(37), Reset(68), Reset(5), Reset(36), Reset(37), Set(68)}},
        {"clearing what is not set", 1, 50, {Set(10), Reset(11), Reset(9), Reset(10), Reset(10)}},
        {"all set, then thinned from both ends",
         1,
         70,
         {SetAll(), Reset(1), Reset(70), Reset(35), Set(1), ResetAll(), Set(50)}},
        {"a new range forgets everything",
         1,
         300,
         {Set(299), Set(4), SetRange(10, 20), Set(15), SetRange(1, 1), Set(1)}},
        {"from sets: inside and over the range",
         10,
         100,
         {Assign("1-12,50,99-200"), Subtract("11-50"), Subtract("99-100"), Assign("40-60"),
          Subtract("1-39,61-90")}},
        {"from another range's bits",
         30,
         90,
         {Set(31), AssignBits(1, 100, "1-35,88-100"), AssignBits(50, 60, "55")}},
        {"a copy keeps the bookkeeping",
         1,
         400,
         {Set(5), Set(300), Copy(), Reset(5), Copy(), Reset(300), Copy(), Set(1)}},
        {"one number", 7, 7, {Set(7), Reset(7), SetAll(), ResetAll()}},
    };
    for (const SBookkeepingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBitSet b(c.nMin, c.nMax);
        SModel m;
        m.Range(c.nMin, c.nMax);
        // The comparison runs before the first step and after each one, since a wrong count or end
        // could be put right by a later change and go unseen.
        ExpectLike(b, m, "new");
        for (const SStep& step : c.steps) {
            step.apply(b, m);
            ExpectLike(b, m, step.what);
        }
    }
}

TEST_F(BitSetTest, RandomChangesKeepTheBookkeeping)
{
    // Sparse and dense phases over a range of many words: the first and last numbers move far.
    std::mt19937 gen(20240104);
    // The generator's seed is fixed, so with the same library a failing step comes back at the
    // same index.
    CBitSet b(3, 1000);
    SModel m;
    m.Range(3, 1000);
    for (int32_t i = 0; i < 3000; ++i) {
        // Phases last 500 steps and alternate: 0-499 is sparse, 500-999 dense, and so on, three of
        // each.
        const bool bDense = (i / 500) % 2 == 1;
        std::uniform_int_distribution<int32_t> pick(0, 99), number(3, 1000);
        const int32_t p = pick(gen);
        // A sparse phase clears its first or last number most often, a dense one any number.
        const int32_t nEnd = p % 2 ? b.GetFirst() : b.GetLast();
        // Out of 100, a dense phase sets 60 times and clears 37, a sparse one sets 35 and clears
        // 62; copy, subtraction and full reset get one each. An empty set has an end of 0, which
        // lies outside 3 to 1000, so a random number is cleared instead.
        SStep step = p < (bDense ? 60 : 35) ? Set(number(gen))
                     : p < 97               ? Reset(bDense || nEnd == 0 ? number(gen) : nEnd)
                     : p < 98               ? Copy()
                     : p < 99               ? Subtract("100-400")
                                            : ResetAll();
        step.apply(b, m);
        ExpectLike(b, m, std::to_string(i) + ": " + step.what);
        // Once the set and the model differ, later steps would mostly repeat the same failure, so
        // the loop stops at the first.
        if (HasFailure())
            break;
    }
}

} // namespace
