// Randomisation of the run order: the cases of the worked examples, a reproducible seed, and no
// repeat between two calls.

#include "DesignFixture.h"

#include "matrix/Matrix.h"

#include <algorithm>

using namespace dsg_test;

namespace {

/// A 2^3 full factorial, 2 centre samples and reference "R" with 2 replicates: 12 runs.
std::unique_ptr<CFullFactDsg> Twelve()
{
    return Make<CFullFactDsg>(TwoLevelVars(3), 2, RefPoints({{"R", 2}}), 1);
}

bool IsPermutation(std::vector<int32_t> v, int n)
{
    std::sort(v.begin(), v.end());
    for (int i = 0; i < n; ++i)
        if (size_t(i) >= v.size() || v[size_t(i)] != i + 1)
            return false;
    return int(v.size()) == n;
}

TEST(RunOrder, SeedReproducesAndCallsDoNotRepeat)
{
    test::ScriptedHooks hooks;
    auto d = Twelve();
    SetDesignRandomSeed(42);
    d->Randomize({}, false, false);
    const auto first = d->GetSamViewSequence();
    EXPECT_TRUE(IsPermutation(first, 12));
    d->ClearSamViewSequence(1);
    EXPECT_TRUE(d->GetSamViewSequence().empty());
    SetDesignRandomSeed(42);
    d->Randomize({}, false, false);
    EXPECT_EQ(d->GetSamViewSequence(), first);
    // Without a new seed the generator goes on: the next orders differ.
    std::vector<std::vector<int32_t>> orders{first};
    for (int i = 0; i < 5; ++i) {
        d->ClearSamViewSequence(1);
        d->Randomize({}, false, false);
        EXPECT_TRUE(IsPermutation(d->GetSamViewSequence(), 12));
        EXPECT_EQ(std::count(orders.begin(), orders.end(), d->GetSamViewSequence()), 0);
        orders.push_back(d->GetSamViewSequence());
    }
}

TEST(RunOrder, ReferenceSamplesKeptTogetherComeLast)
{
    test::ScriptedHooks hooks;
    auto d = Twelve();
    for (int i = 0; i < 10; ++i) {
        d->ClearSamViewSequence(1);
        d->Randomize({}, true, false);
        const auto& seq = d->GetSamViewSequence();
        ASSERT_TRUE(IsPermutation(seq, 12));
        std::vector<int32_t> last(seq.end() - 2, seq.end());
        std::sort(last.begin(), last.end());
        EXPECT_EQ(last, (std::vector<int32_t>{11, 12}));
    }
}

TEST(RunOrder, BlocksPerLevelOfAGroupingVariable)
{
    test::ScriptedHooks hooks;
    auto d = Twelve();
    d->Randomize({1}, false, false);
    const auto& seq = d->GetSamViewSequence();
    ASSERT_TRUE(IsPermutation(seq, 12));
    // Level of A in each run: low block (4 runs), high block (4), the centre samples, then R.
    std::vector<std::string> levels;
    for (int32_t s : seq)
        levels.push_back(d->GetSamPropsList()[size_t(s - 1)]->GetName().substr(0, 1));
    EXPECT_EQ(levels, (std::vector<std::string>{"-", "-", "-", "-", "+", "+", "+", "+", "0", "0", "R", "R"}));
}

TEST(RunOrder, AnExtensionKeepsTheOldPositions)
{
    test::ScriptedHooks hooks;
    auto d = Twelve();
    d->Randomize({}, false, false);
    const auto old = d->GetSamViewSequence();
    // Eight more runs: one more replicate of every cube point.
    d->ExtAddReplicates(1);
    d->AllocMissingSamples();
    ASSERT_EQ(d->GetNumSam(), 20);
    d->Randomize({}, false, false);
    const auto& seq = d->GetSamViewSequence();
    ASSERT_TRUE(IsPermutation(seq, 20));
    EXPECT_TRUE(std::equal(old.begin(), old.end(), seq.begin()));
    std::vector<int32_t> tail(seq.begin() + 12, seq.end());
    std::sort(tail.begin(), tail.end());
    EXPECT_EQ(tail, (std::vector<int32_t>{13, 14, 15, 16, 17, 18, 19, 20}));
    d->ClearSamViewSequence(13);
    EXPECT_EQ(d->GetSamViewSequence(), old);
    std::vector<int32_t> pool;
    CBaseDesign::MakeRandomSet(&pool, 0, 5);
    EXPECT_TRUE(pool.empty());
}

TEST(RunOrder, NotPerformedRunsAreDrawnAgain)
{
    test::ScriptedHooks hooks;
    auto d = Twelve();
    d->Randomize({}, false, false);
    const auto old = d->GetSamViewSequence();
    // Every run but those at positions 5 and 9 has a response value.
    CMatrix* m = d->GetRawDataMatrix();
    for (size_t p = 0; p < old.size(); ++p)
        if (p != 4 && p != 8)
            m->SetValue(1.0f, 4, old[p], m->GetStartPln());
    d->Randomize({}, false, true);
    const auto& seq = d->GetSamViewSequence();
    ASSERT_TRUE(IsPermutation(seq, 12));
    std::vector<int32_t> performed;
    for (size_t p = 0; p < old.size(); ++p)
        if (p != 4 && p != 8)
            performed.push_back(old[p]);
    EXPECT_TRUE(std::equal(performed.begin(), performed.end(), seq.begin()));
    std::vector<int32_t> tail(seq.begin() + 10, seq.end()), want{old[4], old[8]};
    std::sort(tail.begin(), tail.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(tail, want);
}

} // namespace
