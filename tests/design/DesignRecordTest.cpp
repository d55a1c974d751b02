// The design settings record: its initial state, variable queries, run counts, centre and star
// levels, the simplex adjustment of mixture bounds, and the model terms.

#include "RecordFixture.h"

#include "base/Codes.h"
#include "design/Generators.h"
#include "design/SimplexDsg.h"
#include "sets/VarWord.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rec_test;

namespace {

// Pins the state a record has before anything is set. The other tests fill in just the fields they
// need and lean on these defaults for the rest, so a changed default here also moves the counts
// they expect.
TEST(DesignRecord, FreshRecord)
{
    CDesignDlgs r;
    EXPECT_EQ(r.GetDesignType(), IDCD_FRACTFACT);
    EXPECT_EQ(r.m_nNumReplicates, 1);
    // A stored distance of -1 stands for "not chosen": GetStarDistance then answers with the
    // rotatable distance, which CubeAndStarPoints checks.
    EXPECT_EQ(r.m_fStarDistance, -1.0f);
    EXPECT_EQ(r.m_nUnconfoundVar, -1);
    EXPECT_EQ(r.GetExiType(), IDCD_FRACTFACT);
    EXPECT_TRUE(r.m_ProcVarNames.empty());
    EXPECT_TRUE(r.m_MixVarNames.empty());
    EXPECT_EQ(r.m_sCaption, "Design Wizard");
    EXPECT_TRUE(r.m_bDeleteNewDesign);
    EXPECT_EQ(r.m_nSlackVariable, -1);
    EXPECT_TRUE(r.m_MixAndDOptDes.m_bPercent);
    EXPECT_EQ(r.m_MixAndDOptDes.m_fMixSum, 1.0f);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nMixPurpose, 2);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nLatticeDegree, 2);
    EXPECT_EQ(r.GetNewDesign(), nullptr); // no variable: nothing is built
}

TEST(DesignRecord, VariableCounts)
{
    CDesignDlgs r;
    r.m_DesVarArray = {ContVar("A"), ContVar("B"), ContVar("C")};
    r.m_DesVarArray[1].m_bDelete = true;
    r.m_nNumDesVarsExisting = 1;
    r.m_NonDesVarArray = {Response("Y1"), Response("Y2")};
    r.m_nNumNonDesVarsExisting = 1;
    // Each case asks for a kind of count, with deleted variables skipped or not. Of three
    // variables B is deleted and one exists already, so NUM_NEW gives 3 - 1 - 1 = 1 when skipping
    // and 3 - 1 = 2 when not. The unknown kind 7 gives 0 instead of an error.
    struct Case {
        int kind;
        bool skip;
        int want;
    } cases[] = {{NUM_NEW, true, 1},      {NUM_TOTAL, true, 2}, {NUM_TOTAL, false, 3},
                 {NUM_EXISTING, true, 1}, {NUM_NEW, false, 2},  {7, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(r.GetNumDesVars(c.kind, c.skip), c.want) << c.kind << " " << c.skip;
    EXPECT_EQ(r.GetNumNonDesVars(NUM_NEW), 1);
    EXPECT_EQ(r.GetNumNonDesVars(NUM_TOTAL), 2);
    // Both points count in the total but just one as new, so the number of new points can't be
    // read off the size of the list.
    r.m_RefPointArray = {CDesRefPoint("R1", 2, false, 2), CDesRefPoint("R2", 1)};
    EXPECT_EQ(r.GetNumRefPoints(NUM_NEW), 1);
    EXPECT_EQ(r.GetNumRefPoints(NUM_TOTAL), 2);
}

TEST(DesignRecord, LevelAndSquareQueries)
{
    CDesignDlgs r;
    r.m_MixAndDOptDes.m_MixVarArray = {MixVar("M1", 0, 1), MixVar("M2", 0, 1)};
    r.m_DesVarArray = {ContVar("A", {1, 2, 3}), CatVar("B", 2), ContVar("C")};
    // Variables are numbered from 1 with the mixture components first: M1 and M2 are 1 and 2, A is
    // 3, B is 4, C is 5. A has three levels and can carry a square term; the category variable B
    // and the two-level C can't, hence 4-5.
    EXPECT_EQ(r.GetNoSquareTermVarSet().GetIntervalString(), "4-5");
    EXPECT_FALSE(r.AllDesVarsTwoLevel());
    EXPECT_FALSE(r.NoCategoryDesVars());
    // Both queries pass over deleted variables. With the three-level A and the category variable B
    // flagged, C alone decides, and both answers turn to true.
    r.m_DesVarArray[0].m_bDelete = true;
    r.m_DesVarArray[1].m_bDelete = true;
    EXPECT_TRUE(r.AllDesVarsTwoLevel());
    EXPECT_TRUE(r.NoCategoryDesVars());
}

TEST(DesignRecord, VarKeepOutLevelsAndAssignment)
{
    CVar v = ContVar("A", {1, 2, 3});
    // Keep-out levels behave as a set: adding 2 twice stores it once, and removing 7, which isn't
    // there, changes nothing.
    v.AddKeepOutLevel(2);
    v.AddKeepOutLevel(2);
    EXPECT_EQ(v.m_KeepOutLevels, std::vector<int32_t>{2});
    v.RemoveKeepOutLevel(7);
    EXPECT_EQ(v.m_KeepOutLevels, std::vector<int32_t>{2});
    EXPECT_TRUE(v.IsKeepOutLevel(2));
    v.m_NewLevelFlags = {0, 1, 1};
    EXPECT_EQ(v.CountNewLevels(), 2);
    // Assigning a variable to itself keeps its level arrays and its levels.
    CVar* self = &v;
    // Source and target are one object here, so an assignment that cleared its own arrays before
    // copying would lose the data it is about to read.
    v = *self;
    EXPECT_EQ(v.m_KeepOutLevels, std::vector<int32_t>{2});
    EXPECT_EQ(v.m_NewLevelFlags, (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(Levels(v), (std::vector<float>{1, 2, 3}));
    CVar w;
    w = v;
    EXPECT_EQ(w.m_sName, "A");
    EXPECT_EQ(w.m_KeepOutLevels, v.m_KeepOutLevels);
    EXPECT_EQ(Levels(w), Levels(v));
}

TEST(DesignRecord, SmallFunctions)
{
    test::ScriptedHooks hooks;
    // LOG2 rounds down, so 9 gives 3 just as 8 does. Zero has no logarithm and raises an internal
    // error.
    EXPECT_EQ(LOG2(1), 0);
    EXPECT_EQ(LOG2(8), 3);
    EXPECT_EQ(LOG2(9), 3);
    EXPECT_EQ(POW2(3), 8);
    // The exponent wraps at 32: 33 gives the same as 1, which is 2. Larger powers have to be
    // counted in 64 bits, as ManyVariablesCountInSixtyFourBits expects of the run counts.
    EXPECT_EQ(POW2(33), 2);
    // With the hooks as constructed, an internal error leaves the call as an exception. Tests that
    // call SetContinueOnInternalError(true) let the code go on and check the value it falls back
    // to.
    EXPECT_THROW(LOG2(0), CInternErrException);
    // The mapping can't be turned round: lattice and D-optimal mixture files both lead to
    // IDCD_MIXTURE. A code without a design type gives 0.
    struct Case {
        int32_t code, type;
    } cases[] = {{FTC_DATA_DES_FULLFACTORIAL, IDCD_FULLFACT},
                 {FTC_DATA_DES_FRACFACTORIAL, IDCD_FRACTFACT},
                 {FTC_DATA_DES_PLACKETTBURMAN, IDCD_PLACKETTBURMAN},
                 {FTC_DATA_DES_CENTRALCOMPOSITE, IDCD_CENCOMP},
                 {FTC_DATA_DES_BOXBEHNKEN, IDCD_BOXBEHNKEN},
                 {FTC_DATA_DES_DOPTIMAL, IDCD_D_OPTIMAL_NON_MIX},
                 {FTC_DATA_DES_LATTICE, IDCD_MIXTURE},
                 {FTC_DATA_DES_DOPTMIXTURE, IDCD_MIXTURE},
                 {1003, 0},
                 {1000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FileTypeToDesignType(c.code), c.type) << c.code;
    CMixAndDOptDes m;
    // From three components on, the degree falls as the count grows, which keeps the lattice
    // small. A lattice of degree m in q components has C(q+m-1, m) points, so the limits 5, 4, 3
    // and 2 give 21, 35, 35 and 21. Two components stand outside that pattern with a limit of 2.
    for (auto [n, want] : std::vector<std::pair<int, int>>{{2, 2}, {3, 5}, {4, 4}, {5, 3}, {6, 2}}) {
        m.m_MixVarArray.assign(size_t(n), MixVar("M", 0, 1));
        EXPECT_EQ(m.GetMaxLatticeDegree(), want) << n;
    }
}

// --- run counts
// ----------------------------------------------------------------------------------------------

TEST(DesignCounts, CubeAndStarPoints)
{
    test::ScriptedHooks hooks;
    {
        CDesignDlgs r;
        r.m_nDesignType = IDCD_FULLFACT;
        r.m_DesVarArray = {ContVar("A"), ContVar("B", {1, 2, 3}), ContVar("C", {1, 2, 3, 4})};
        // The runs of a full factorial are the product of the level counts, 2 * 3 * 4 = 24.
        // Deleting B takes its factor of 3 out and leaves 2 * 4 = 8.
        EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), 24);
        r.m_DesVarArray[1].m_bDelete = true;
        EXPECT_EQ(r.GetNumCubePoints(NUM_NEW), 8);
    }
    {
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_CENCOMP, 3);
        EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), 8);
        // Each variable adds two star points, one on either side of the centre: 2 * 3 = 6.
        EXPECT_EQ(r.GetNumStarPoints(NUM_TOTAL), 6);
        EXPECT_EQ(r.GetNumStarPoints(NUM_NEW), 6);
        // Star distances 2^(k/4) for 2 to 6 variables, in single precision.
        const float want[] = {1.4142135f, 1.6817929f, 2.0f, 2.3784142f, 2.8284271f};
        for (int k = 2; k <= 6; ++k) {
            CDesignDlgs s;
            FillTwoLevel(s, IDCD_CENCOMP, k);
            EXPECT_FLOAT_EQ(s.GetRotatableStarDistance(0), want[k - 2]) << k;
            // The stored distance is still the default, so the effective distance falls back to
            // the rotatable one.
            EXPECT_FLOAT_EQ(s.GetStarDistance(0), want[k - 2]);
        }
        // Pairs of a stored distance and the one in effect for three variables. 1.0 and 1.5 are
        // taken as they stand, 2.0 lies beyond the rotatable 1.68 and is cut back to it, and -1 is
        // replaced by it.
        for (auto [stored, want3] : std::vector<std::pair<float, float>>{
                 {1.0f, 1.0f}, {2.0f, 1.6817929f}, {-1.0f, 1.6817929f}, {1.5f, 1.5f}}) {
            r.m_fStarDistance = stored;
            EXPECT_FLOAT_EQ(r.GetStarDistance(0), want3) << stored;
        }
    }
    {
        CDesignDlgs r;
        // Plackett-Burman runs come in multiples of four and must exceed the number of variables,
        // so 11 variables need 12. A count of 0 means that no such design is offered, which is the
        // answer for an extending record and for three variables.
        FillTwoLevel(r, IDCD_PLACKETTBURMAN, 11);
        EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), 12);
        r.m_bExtend = true;
        EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), 0);
        CDesignDlgs s;
        FillTwoLevel(s, IDCD_PLACKETTBURMAN, 3);
        EXPECT_EQ(s.GetNumCubePoints(NUM_TOTAL), 0);
    }
    // Expected values start at three variables for Box-Behnken and at two for central composite,
    // hence the index offsets below. Box-Behnken crosses pairs of variables for up to five of
    // them, 4 * C(5,2) = 40, but triples for six: 6 blocks of 8 runs make 48.
    const int bbCube[] = {12, 24, 40, 48}, bbCentre[] = {3, 3, 6, 6}, ccCentre[] = {5, 6, 7, 10, 15};
    for (int k = 3; k <= 6; ++k) {
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_BOXBEHNKEN, k);
        EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), bbCube[k - 3]);
        EXPECT_EQ(r.GetDefaultNumCenterPoints(false), bbCentre[k - 3]);
    }
    for (int k = 2; k <= 6; ++k) {
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_CENCOMP, k);
        // This call has to come before the next one: with true it leaves its number in the record,
        // where GetNumCenterPoints finds it. Without it, CentrePoints gets a single new centre
        // sample for the same design with three variables.
        EXPECT_EQ(r.GetDefaultNumCenterPoints(true), ccCentre[k - 2]);
        EXPECT_EQ(r.GetNumCenterPoints(NUM_TOTAL, true), ccCentre[k - 2]); // stored
    }
    {
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_FRACTFACT, 5);
        // A fraction takes its run count from this field, not from the 2^5 = 32 combinations of
        // its variables.
        r.m_nNumCubeSamples = 16;
        EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), 16);
        // This record extends nothing, and asking it for existing runs is an internal error whose
        // text names the method. The extending record in FractionExtension answers the same
        // question with 8.
        EXPECT_THROW(r.GetNumCubePoints(NUM_EXISTING), CInternErrException);
        EXPECT_NE(hooks.LastInternalError().find("CDesignDlgs::GetNumCubePoints"), std::string::npos);
    }
}

TEST(DesignCounts, ManyVariablesCountInSixtyFourBits)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    FillTwoLevel(r, IDCD_CENCOMP, 40);
    // The cast comes before the shift because 1 << 40 doesn't fit an int. A 32-bit count would
    // wrap, and a huge design could then pass for a small one in the comparison with
    // MAX_DESIGN_SAMPLES.
    EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), int64_t(1) << 40);
    EXPECT_EQ(r.GetNumStarPoints(NUM_TOTAL), 80);
    EXPECT_GT(r.GetNumPlannedSamples(), MAX_DESIGN_SAMPLES);
    CDesignDlgs f;
    FillTwoLevel(f, IDCD_FULLFACT, 21);
    EXPECT_GT(f.GetNumCubePoints(NUM_TOTAL), MAX_DESIGN_SAMPLES);
    EXPECT_GT(f.GetNumPlannedSamples(), MAX_DESIGN_SAMPLES);
    // The core refuses such a design: nothing is made.
    hooks.AnswerNextBox(plat::IDCANCEL);
    // The cancel for the next message box has to be queued before this call, which would otherwise
    // meet the box without a scripted answer.
    EXPECT_FALSE(f.CreateNewDesign(true));
    // GetNewDesign can build on demand, yet it too hands back null for a design of this size.
    EXPECT_EQ(f.GetNewDesign(), nullptr);
    CDesignDlgs s;
    FillTwoLevel(s, IDCD_FULLFACT, 3);
    EXPECT_EQ(s.GetNumPlannedSamples(), 8 + 2);
}

TEST(DesignCounts, CentrePoints)
{
    test::ScriptedHooks hooks;
    // The automatic number of centre samples depends on the design type. The same numbers come
    // back as the last summand of the sample totals, such as 8 + 2 for a full factorial or 12 + 1
    // for Box-Behnken.
    struct Case {
        int32_t type;
        int nNew;
    } autos[] = {{IDCD_FULLFACT, 2},          {IDCD_FRACTFACT, 2}, {IDCD_PLACKETTBURMAN, 2},
                 {IDCD_D_OPTIMAL_NON_MIX, 3}, {IDCD_MIXTURE, 3},   {IDCD_BOXBEHNKEN, 1}};
    for (const Case& c : autos) {
        CDesignDlgs r;
        FillTwoLevel(r, c.type, 3);
        EXPECT_EQ(r.GetNumCenterPoints(NUM_NEW, false), c.nNew) << c.type;
    }
    {
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_FRACTFACT, 3);
        // With the automatic centre off, the number comes from m_nNumCenterNew, which nothing has
        // raised here.
        r.m_bDefaultCenter = false;
        EXPECT_EQ(r.GetNumCenterPoints(NUM_NEW, false), 0);
    }
    {
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_CENCOMP, 3);
        // With true as the second argument the automatic number is also written to
        // m_nNumCenterNew, which the next line reads back. The queries below pass false.
        EXPECT_EQ(r.GetNumCenterPoints(NUM_NEW, true), 1);
        EXPECT_EQ(r.m_nNumCenterNew, 1);
        EXPECT_EQ(r.GetNumCenterPoints(NUM_MIN, false), 1);
        EXPECT_EQ(r.GetNumCenterPoints(NUM_MAX, false), 26);
    }
    {
        // A category variable: no centre sample at all.
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_CENCOMP, 2);
        r.m_DesVarArray.push_back(CatVar("K", 2));
        // A category has no midpoint between its levels. The limits have to be 0 as well, or a
        // centre sample could still be asked for.
        for (int kind : {NUM_NEW, NUM_EXISTING, NUM_TOTAL, NUM_MIN, NUM_MAX})
            EXPECT_EQ(r.GetNumCenterPoints(kind, false), 0) << kind;
    }
    {
        CDesignDlgs r;
        FillTwoLevel(r, IDCD_FULLFACT, 2);
        r.m_bExtend = true;
        r.m_nNumCenterExisting = 6;
        // A total is turned into new samples by taking off the existing ones, and 4 - 6 is held at
        // 0. Once the existing centres are dropped they count as 0, and the same request gives six
        // new samples, as many as were dropped.
        r.SetNumCenterPoints(4, NUM_TOTAL);
        EXPECT_EQ(r.m_nNumCenterNew, 0);
        r.m_bDropExistingCenter = true;
        r.SetNumCenterPoints(4, NUM_TOTAL);
        EXPECT_EQ(r.m_nNumCenterNew, 6);
        EXPECT_EQ(r.GetNumCenterPoints(NUM_EXISTING, true), 0);
    }
}

TEST(DesignCounts, ReplicatesAndReferenceNumbers)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nNumReplicatesExisting = 2;
    // The total is split on the way in: 5 less the 2 existing replicates stores 3 new ones.
    r.SetNumReplicates(5, NUM_TOTAL);
    EXPECT_EQ(r.m_nNumReplicates, 3);
    EXPECT_EQ(r.GetNumReplicates(NUM_NEW), 3);
    EXPECT_EQ(r.GetNumReplicates(NUM_TOTAL), 5);
    r.m_RefPointArray = {CDesRefPoint("<new ref 3>", 1), CDesRefPoint("<New Ref 10>", 1),
                         CDesRefPoint("Water", 2)};
    // The number is parsed from names of the form "<New Ref n>" whatever their case, and compared
    // as a number, so 10 beats 3 and the next is 11. A name without the closing bracket doesn't
    // count, which leaves 1.
    EXPECT_EQ(r.GetNextNewRefNumber(), 11);
    r.m_RefPointArray = {CDesRefPoint("<New Ref 4", 1), CDesRefPoint("R", 1)};
    EXPECT_EQ(r.GetNextNewRefNumber(), 1);
}

/// A record extending a fraction of `n` variables with the given generator texts.
void ExtendFraction(CDesignDlgs& r, int n, std::vector<std::string> gens)
{
    FillTwoLevel(r, IDCD_FRACTFACT, n);
    r.m_bExtend = true;
    r.m_nExiType = IDCD_FRACTFACT;
    r.m_nExtend = DES_EXT_ADD_SAMPLES;
    r.m_pGeneratorList = std::make_unique<CGeneratorList>();
    // A generator text gives a variable as a product of others: E=ABC sets the level of E in a run
    // to that of A * B * C. The list owns the generators, hence the move.
    for (const auto& g : gens) {
        auto p = std::make_unique<CGenerator>();
        p->SetText(g);
        r.m_pGeneratorList->push_back(std::move(p));
    }
}

TEST(DesignCounts, FractionExtension)
{
    test::ScriptedHooks hooks;
    {
        CDesignDlgs r;
        ExtendFraction(r, 7, {"E=ABC", "F=BCD", "G=ACD"});
        r.m_nNumCubeExisting = 8;
        // Seven variables less three generators give 2^(7-3) = 16 runs, of which 8 exist and 8 are
        // new.
        EXPECT_EQ(r.GetNumCubePoints(NUM_TOTAL), 16);
        EXPECT_EQ(r.GetNumCubePoints(NUM_NEW), 8);
        EXPECT_EQ(r.GetNumCubePoints(NUM_EXISTING), 8);
        // The resolution is the length of the shortest defining word. ABCE, BCDF, ACDG and their
        // products, such as ABCE * BCDF = ADEF, all have four letters.
        EXPECT_EQ(r.CalculateResolution(), 4);
    }
    {
        // C is in no generator: deleting it doubles the existing runs; deleting A removes D=AB.
        CDesignDlgs r;
        ExtendFraction(r, 4, {"D=AB"});
        r.m_nNumReplicatesExisting = 1;
        r.m_nNumReplicates = 1;
        EXPECT_EQ(r.GetNumReplicates(NUM_TOTAL), 2);
        r.m_DesVarArray[2].m_bDelete = true;
        // The reduction is an exponent: without C each existing run appears 2^1 = 2 times, so one
        // existing replicate counts as two and the new one makes three.
        EXPECT_EQ(r.GetReduction(1), 1);
        EXPECT_EQ(r.GetNumReplicates(NUM_TOTAL), 1 + 2 * 1);
        r.m_DesVarArray[2].m_bDelete = false;
        r.m_DesVarArray[0].m_bDelete = true;
        // Deleting A costs a generator instead of doubling runs, so the reduction moves from kind
        // 1 to kind 2. The 8 runs now cover B, C and D once, and the replicates stay at 1 + 1.
        EXPECT_EQ(r.GetReduction(1), 0);
        EXPECT_EQ(r.GetReduction(2), 1);
        EXPECT_EQ(r.GetNumReplicates(NUM_TOTAL), 2);
        // No defining word left: the fraction is a full factorial.
        EXPECT_EQ(r.CalculateResolution(), FULL_FACT_RESOLUTION);
    }
}

// --- levels
// ---------------------------------------------------------------------------------------------------

TEST(DesignLevels, CentreAndStarLevels)
{
    test::ScriptedHooks hooks;
    // Levels are appended behind the variable's own 10 and 20: first the centre 15, then the low
    // and the high star. For three variables the stars lie at 15 - 5 * 1.6817929 = 6.591 and 15 +
    // 5 * 1.6817929 = 23.409. With distance 1 they fall on 10 and 20 and are still added as levels
    // of their own.
    struct Case {
        const char* what;
        int32_t type;
        float star;
        bool bDefaultCentre;
        std::vector<float> want;
    } cases[] = {
        {"central composite", IDCD_CENCOMP, -1.0f, true, {10, 20, 15, 6.5910358f, 23.408964f}},
        {"star distance 1", IDCD_CENCOMP, 1.0f, true, {10, 20, 15, 10, 20}},
        {"full factorial with centre", IDCD_FULLFACT, -1.0f, true, {10, 20, 15}},
        {"full factorial without centre", IDCD_FULLFACT, -1.0f, false, {10, 20}},
    };
    for (const Case& c : cases) {
        CDesignDlgs r;
        FillTwoLevel(r, c.type, 3);
        r.m_fStarDistance = c.star;
        r.m_bDefaultCenter = c.bDefaultCentre;
        // The method appends to the variable it is given, so it gets a copy and the record's own
        // variable keeps its two levels.
        CVarProps p = r.m_DesVarArray[0];
        r.InsertStarAndCenterSamples(&p);
        const auto got = Levels(p);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.want[i]) << c.what << " level " << i;
    }
}

TEST(DesignLevels, AdjustToSimplexAndBack)
{
    test::ScriptedHooks hooks;
    CMixAndDOptDes m;
    m.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0.5f, 1)};
    CVarPropsList ref = m.GetVarsAsOblist();
    // C takes at least 0.5 of a total of 1, so A and B can reach 0.5 at most and their upper bound
    // of 1 can't stand. This direct adjustment is the yardstick for the record's own method.
    CSimplexDsg::AdjustToSimplex(ref, 1.0f);
    m.AdjustToSimplex();
    EXPECT_TRUE(m.IsAdjusted());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Levels(m.m_MixVarArray[i]), Levels(*ref[i])) << i;
    EXPECT_NE(Levels(m.m_MixVarArray[0]), (std::vector<float>{0, 1}));
    // The bounds have to come back exactly as entered, which is why they are compared without a
    // tolerance.
    m.UndoAdjust();
    EXPECT_EQ(Levels(m.m_MixVarArray[0]), (std::vector<float>{0, 1}));
    EXPECT_EQ(Levels(m.m_MixVarArray[2]), (std::vector<float>{0.5f, 1}));
    EXPECT_FALSE(m.IsAdjusted());
    // Two components: nothing to adjust.
    CMixAndDOptDes two;
    two.m_MixVarArray = {MixVar("A", 0.2f, 0.9f), MixVar("B", 0.1f, 0.8f)};
    two.AdjustToSimplex();
    EXPECT_EQ(Levels(two.m_MixVarArray[0]), (std::vector<float>{0.2f, 0.9f}));
    // Undoing when nothing was adjusted leaves the levels alone, so a caller can pair the two
    // calls whatever the number of components.
    two.UndoAdjust();
    EXPECT_EQ(Levels(two.m_MixVarArray[1]), (std::vector<float>{0.1f, 0.8f}));
}

// --- model terms
// ------------------------------------------------------------------------------------------------

CInteractionTermSet Model(int n)
{
    // Builds a model with the main variables 1 to n; the tests add cross and square terms
    // themselves.
    CInteractionTermSet t;
    CSet all;
    all.AddInterval(1, n);
    t.Initialize(all, n);
    return t;
}

TEST(DesignModel, RemovingAVariableRenumbersTheRest)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    FillTwoLevel(r, IDCD_D_OPTIMAL_NON_MIX, 3);
    r.m_ModelTerms = Model(3);
    // Words count variables from 0 while the model and RemoveVariableFromModel count from 1:
    // CVarWord(0) | CVarWord(1) is the cross term of variables 1 and 2.
    r.m_ModelTerms.GetCrossTerms().AddSorted(CVarWord(0) | CVarWord(1));
    r.m_ModelTerms.GetCrossTerms().AddSorted(CVarWord(0) | CVarWord(2));
    r.m_ModelTerms.GetCrossTerms().AddSorted(CVarWord(1) | CVarWord(2));
    r.m_ModelTerms.AddSquareTerm(1);
    // Variable 1 takes its square and its cross terms with 2 and 3 along. The term of 2 and 3
    // survives and is renumbered to 1 and 2, since the variables behind the removed one move up.
    r.RemoveVariableFromModel(1);
    EXPECT_EQ(r.m_ModelTerms.GetNumMainVars(), 2);
    ASSERT_EQ(r.m_ModelTerms.GetCrossTerms().GetCount(), 1);
    EXPECT_EQ(r.m_ModelTerms.GetCrossTerms().GetHead(), CVarWord(0) | CVarWord(1));
    EXPECT_EQ(r.m_ModelTerms.GetNumSquareTerms(), 0);
    // A variable without terms still leaves the model.
    r.RemoveVariableFromModel(2);
    // The last cross term goes with variable 2, and one main variable is left.
    EXPECT_EQ(r.m_ModelTerms.GetNumMainVars(), 1);
    EXPECT_EQ(r.m_ModelTerms.GetCrossTerms().GetCount(), 0);
}

TEST(DesignModel, CollectingTerms)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    FillTwoLevel(r, IDCD_D_OPTIMAL_NON_MIX, 3);
    r.m_ModelTerms = Model(3);
    r.m_ModelTerms.GetCrossTerms().AddSorted(CVarWord(0) | CVarWord(1));
    // The term 1-2 is in the model and 1-3 isn't. Each flag that is set leaves out one of the two
    // groups, so both together leave nothing. The list is new in every round because collecting
    // adds to it.
    for (auto [held, notHeld, want] : std::vector<std::tuple<bool, bool, int>>{
             {false, false, 2}, {true, true, 0}, {false, true, 1}, {true, false, 1}}) {
        CVarWordSet l;
        r.CollectCrossTerm(1, 2, &l, held, notHeld);
        r.CollectCrossTerm(1, 3, &l, held, notHeld);
        EXPECT_EQ(l.GetCount(), want) << held << notHeld;
    }
    // A simplex mixture with a two-level process variable P: P has no square term there.
    CDesignDlgs m;
    m.m_nDesignType = IDCD_MIXTURE;
    m.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
    m.m_DesVarArray = {ContVar("P")};
    m.m_ModelTerms = Model(4);
    ASSERT_FALSE(m.IsDOptimalDesign());
    CVarWord sq;
    m.CollectSquareTerm(4, sq, false, false, false);
    EXPECT_EQ(sq.GetLength(), 0);
    // The last argument overrides the rule and collects the square anyway. P is variable 4 behind
    // the three components, hence CVarWord(3).
    m.CollectSquareTerm(4, sq, false, false, true);
    EXPECT_EQ(sq, CVarWord(3));
    // A D-optimal mixture takes it by the normal rule.
    m.m_MixAndDOptDes.m_bUseConstraints = true;
    ASSERT_TRUE(m.IsDOptimalDesign());
    // A second word is needed, since the first one already holds the expected value and would hide
    // a call that collects nothing.
    CVarWord sq2;
    m.CollectSquareTerm(4, sq2, false, false, false);
    EXPECT_EQ(sq2, CVarWord(3));
}

} // namespace
