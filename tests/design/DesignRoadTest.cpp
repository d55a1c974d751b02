// The creation road of the settings record: the object factory, building, completing and
// randomising every design type, keeping the run order on a rebuild, and the generation of
// D-optimal and combined mixture designs from candidate points.

#include "DesignFixture.h"
#include "RecordFixture.h"

#include "base/Codes.h"
#include "design/DoptDsg.h"
#include "design/Generators.h"
#include "design/SimplexDsg.h"

#include <algorithm>
#include <numeric>

using namespace rec_test;

namespace {

/// The run order is a permutation of the design samples 1..N.
::testing::AssertionResult IsPermutation(const CBaseDesign& d)
{
    // Works on a copy, so the design keeps its order. Comparing the sorted copy with 1..N catches
    // missing, repeated and out-of-range sample numbers in one step.
    std::vector<int32_t> seq = d.GetSamViewSequence();
    std::sort(seq.begin(), seq.end());
    std::vector<int32_t> want(size_t(d.GetNumSam()));
    std::iota(want.begin(), want.end(), 1);
    if (seq != want)
        return ::testing::AssertionFailure()
               << "run order of " << seq.size() << " entries for " << d.GetNumSam() << " samples";
    return ::testing::AssertionSuccess();
}

TEST(DesignFactory, ListsInTableOrder)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_MIXTURE;
    r.m_MixAndDOptDes.m_MixVarArray = {MixVar("M1", 0, 1), MixVar("M2", 0, 1)};
    r.m_DesVarArray = {ContVar("A"), ContVar("B"), ContVar("C")};
    r.m_NonDesVarArray = {Response("Y")};
    r.m_RefPointArray = {CDesRefPoint("R", 2, false, 5)};
    CVarPropsList props;
    std::vector<std::string> names;
    CRefPointList refs;
    // Fills all three lists from the record. Variables come as mixture components, then design
    // variables, then responses, here 2 + 3 + 1 = 6, and the names run in the same order as the
    // variables.
    r.CreateObListsForDesign(props, names, refs);
    ASSERT_EQ(props.size(), 6u);
    EXPECT_EQ(names, (std::vector<std::string>{"M1", "M2", "A", "B", "C", "Y"}));
    EXPECT_EQ(props[0]->GetDesignVarKind(), 1);
    EXPECT_EQ(props[1]->GetDesignVarKind(), 1);
    EXPECT_EQ(props[0]->GetDataType(), DT_MIXTURE);
    EXPECT_EQ(props[5]->GetVarType(), VAR_RESPONSE);
    // The centre level for the three automatic centre samples, no star levels.
    EXPECT_EQ(Levels(*props[2]), (std::vector<float>{10, 20, 15}));
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->GetName(), "R");
    EXPECT_EQ(refs[0]->GetNumber(), 2);

    CDesignDlgs f;
    FillTwoLevel(f, IDCD_FRACTFACT, 3);
    // The lists still hold the entries of the first record, and the call has to replace them: the
    // first variable is now A with its centre level, no longer M1. Its kind is 2, where a mixture
    // component has 1.
    f.CreateObListsForDesign(props, names, refs);
    EXPECT_EQ(Levels(*props[0]), (std::vector<float>{10, 20, 15}));
    EXPECT_EQ(props[0]->GetDesignVarKind(), 2);
}

TEST(DesignFactory, FractionGeneratorsAndRefusedRunCounts)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    FillTwoLevel(r, IDCD_FRACTFACT, 5);
    // Eight runs for five variables are 2^(5-2), so two variables must come from generators. The
    // design's generators are compared as texts with the entry of the built-in table.
    r.m_nNumCubeSamples = 8;
    ASSERT_TRUE(r.CreateNewDesign(true));
    CBaseDesign* d = r.GetNewDesign();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFileTypeCode(), FTC_DATA_DES_FRACFACTORIAL);
    CFracDsgGenerators table;
    table.Initialize();
    std::vector<std::string> want, got;
    table.GetGenerators(4, 2)->BuildGeneratorStrings(&want);
    CreateGeneratorSet(d->GetGenerators())->BuildGeneratorStrings(&got);
    EXPECT_EQ(got, want);
    EXPECT_EQ(d->GetNumCubeSam(), 8);
    EXPECT_TRUE(IsPermutation(*d));

    // Lets the factory return null after an internal error instead of leaving by an exception, so
    // that the result can be checked.
    hooks.SetContinueOnInternalError(true);
    // None of these counts is a usable fraction of five two-level variables: 1 leaves no variable
    // to build on, 256 exceeds the 2^5 = 32 combinations, and 12 is no power of two.
    for (int runs : {1, 256, 12}) {
        CDesignDlgs s;
        FillTwoLevel(s, IDCD_FRACTFACT, 5);
        s.m_nNumCubeSamples = runs;
        CVarPropsList props;
        std::vector<std::string> names;
        CRefPointList refs;
        s.CreateObListsForDesign(props, names, refs);
        EXPECT_EQ(s.CreateDesignFromScratch(props, names, refs), nullptr) << runs;
    }
    // No mixture kind chosen: no mixture design.
    CDesignDlgs m;
    m.m_nDesignType = IDCD_MIXTURE;
    m.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
    CVarPropsList props;
    std::vector<std::string> names;
    CRefPointList refs;
    m.CreateObListsForDesign(props, names, refs);
    EXPECT_EQ(m.CreateDesignFromScratch(props, names, refs), nullptr);
}

TEST(DesignFactory, FullResolutionFractionIsAFullFactorial)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    FillTwoLevel(r, IDCD_FRACTFACT, 3);
    // Asking for this resolution turns the fraction into all 2^3 = 8 combinations. The design then
    // carries the full factorial's file code while the record keeps the type that was chosen, so
    // the two can differ.
    r.m_nResolution = FULL_FACT_RESOLUTION;
    ASSERT_TRUE(r.CreateNewDesign(true));
    EXPECT_EQ(r.GetNewDesign()->GetFileTypeCode(), FTC_DATA_DES_FULLFACTORIAL);
    EXPECT_EQ(r.GetNewDesign()->GetNumCubeSam(), 8);
    EXPECT_EQ(r.GetDesignType(), IDCD_FRACTFACT);
}

TEST(DesignRoad, EveryTypeIsBuiltCompletedAndRandomised)
{
    test::ScriptedHooks hooks;
    // The expected totals are written as sums of cube, star and centre samples. Mixture cases have
    // no design variables but three components; a lattice of degree 2 then has C(4,2) = 6 points,
    // plus three centre samples.
    struct Case {
        const char* what;
        int32_t type;
        int nVars;
        int mixKind;
        int32_t code;
        int nSamples;
    } cases[] = {
        {"full factorial", IDCD_FULLFACT, 3, 0, FTC_DATA_DES_FULLFACTORIAL, 8 + 2},
        {"fraction", IDCD_FRACTFACT, 4, 0, FTC_DATA_DES_FRACFACTORIAL, 8 + 2},
        {"central composite", IDCD_CENCOMP, 3, 0, FTC_DATA_DES_CENTRALCOMPOSITE, 8 + 6 + 1},
        {"Plackett-Burman", IDCD_PLACKETTBURMAN, 5, 0, FTC_DATA_DES_PLACKETTBURMAN, 8 + 2},
        {"Box-Behnken", IDCD_BOXBEHNKEN, 3, 0, FTC_DATA_DES_BOXBEHNKEN, 12 + 1},
        {"lattice", IDCD_MIXTURE, 0, MIXDES_LATTICE, FTC_DATA_DES_LATTICE, 6 + 3},
        {"centroid", IDCD_MIXTURE, 0, MIXDES_CENTROID, FTC_DATA_DES_CENTROID, 9 + 3},
        {"axial", IDCD_MIXTURE, 0, MIXDES_AXIAL, FTC_DATA_DES_AXIAL, 9 + 3},
    };
    for (const Case& c : cases) {
        CDesignDlgs r;
        FillTwoLevel(r, c.type, c.nVars);
        // Set for each type, but the four-variable fraction needs it: 8 = 2^(4-1). Box-Behnken
        // with 12 runs and the lattice with 6 show that those types count for themselves.
        r.m_nNumCubeSamples = 8;
        if (c.type == IDCD_MIXTURE) {
            r.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
            r.m_MixAndDOptDes.m_nMixDesignKind = c.mixKind;
        }
        ASSERT_TRUE(r.CreateNewDesign(true)) << c.what << ": " << hooks.LastInternalError();
        CBaseDesign* d = r.GetNewDesign();
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->GetFileTypeCode(), c.code) << c.what;
        EXPECT_EQ(d->GetNumSam(), c.nSamples) << c.what;
        EXPECT_TRUE(IsPermutation(*d)) << c.what;
        // The flag marks a build in progress and has to be down again once the build is done.
        EXPECT_FALSE(r.m_bDesignCreationStarted);
        // The record owns the design until it is taken.
        auto taken = r.TakeNewDesign();
        // Ownership moves to the caller without a copy. The taken pointer keeps the first design
        // alive, so d can still be compared while the record builds itself another one.
        EXPECT_EQ(taken.get(), d);
        EXPECT_EQ(r.GetNewDesign() != nullptr, true); // built again on demand
    }
}

TEST(DesignRoad, RecordBuildsTheSameRowsAsTheDesignClass)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    FillTwoLevel(r, IDCD_FULLFACT, 3);
    r.m_nNumReplicates = 2;
    r.m_RefPointArray = {CDesRefPoint("R", 2)};
    ASSERT_TRUE(r.CreateNewDesign(true));
    // The design class gets the same input by hand: three two-level variables, two replicates, the
    // reference point R and two centre samples, the automatic number for a full factorial.
    auto direct =
        dsg_test::Make<CFullFactDsg>(dsg_test::TwoLevelVars(3), 2, dsg_test::RefPoints({{"R", 2}}), 2);
    ASSERT_TRUE(direct);
    EXPECT_EQ(dsg_test::Rows(*r.GetNewDesign()), dsg_test::Rows(*direct));
    EXPECT_TRUE(dsg_test::EveryRowBound(*r.GetNewDesign()));
}

TEST(DesignRoad, RebuildKeepsTheRunOrderWhileTheSizesStay)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    FillTwoLevel(r, IDCD_FULLFACT, 4);
    r.m_nNumReplicates = 2;
    ASSERT_TRUE(r.CreateNewDesign(true));
    const auto first = r.GetNewDesign()->GetSamViewSequence();
    for (int i = 0; i < 3; ++i) {
        // With true the run order of the previous design is carried over to the new one, provided
        // the number of samples is the same.
        ASSERT_TRUE(r.CreateNewDesign(true));
        EXPECT_EQ(r.GetNewDesign()->GetSamViewSequence(), first);
    }
    // The saved order is a hand-over between two builds. It has to be gone afterwards, or a later
    // design could pick up an order that isn't its own.
    EXPECT_TRUE(r.m_SavedRunOrder.empty());
    // Another replicate count: another number of samples, a new order.
    r.m_nNumReplicates = 3;
    ASSERT_TRUE(r.CreateNewDesign(true));
    // 16 combinations times 3 replicates plus 2 centre samples make 50. An order of 34 entries
    // can't cover them, so a new one is drawn.
    EXPECT_EQ(r.GetNewDesign()->GetSamViewSequence().size(), 16u * 3 + 2);
    EXPECT_TRUE(IsPermutation(*r.GetNewDesign()));
    // Without keeping the order a rebuild draws anew (a 34-sample order repeats by chance only).
    r.m_nNumReplicates = 2;
    ASSERT_TRUE(r.CreateNewDesign(true));
    const auto second = r.GetNewDesign()->GetSamViewSequence();
    ASSERT_TRUE(r.CreateNewDesign(false));
    EXPECT_NE(r.GetNewDesign()->GetSamViewSequence(), second);
}

TEST(DesignRoad, NoRandomiseVariables)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_MIXTURE;
    r.m_bRestrictRandom = true;
    r.m_MixAndDOptDes.m_MixVarArray = {MixVar("M1", 0, 1), MixVar("M2", 0, 1)};
    r.m_DesVarArray = {ContVar("A"), ContVar("B"), ContVar("C")};
    r.m_DesVarArray[0].m_bNoRandomize = true;
    r.m_DesVarArray[1].m_bDelete = true;
    r.m_DesVarArray[2].m_bNoRandomize = true;
    CSet set;
    std::vector<int32_t> vars;
    r.GetNoRandomizeVars(set, vars);
    // The numbers count the components first and leave out deleted variables: A is 3, B has no
    // number, and C is 4 rather than 5.
    EXPECT_EQ(vars, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(set.GetIntervalString(), "3-4");
    // Both outputs still hold the result of the first call. Without the restriction they have to
    // be emptied, not left as they were.
    r.m_bRestrictRandom = false;
    r.GetNoRandomizeVars(set, vars);
    EXPECT_TRUE(vars.empty());
    EXPECT_TRUE(set.IsEmpty());

    // A restricted order is stored with the design.
    CDesignDlgs f;
    FillTwoLevel(f, IDCD_FULLFACT, 3);
    f.m_bRestrictRandom = true;
    f.m_bKeepRefTogether = true;
    f.m_DesVarArray[0].m_bNoRandomize = true;
    ASSERT_TRUE(f.CreateNewDesign(true));
    EXPECT_EQ(f.GetNewDesign()->GetRandomizeSet().GetIntervalString(), "1");
    EXPECT_EQ(f.GetNewDesign()->GetRandomizeOption(), 1);
    // Samples of one level of A stay together in the run order.
    const auto& seq = f.GetNewDesign()->GetSamViewSequence();
    const CMatrix* m = f.GetNewDesign()->GetRawDataMatrix();
    std::vector<float> aInOrder;
    // Sample numbers start at 1, hence the s - 1 for both the sample list and the matrix row.
    // Centre samples are left out because their value of A lies between the two levels and would
    // add changes.
    for (int32_t s : seq)
        if (f.GetNewDesign()->GetSamPropsList()[size_t(s - 1)]->GetSampleType() == DPT_CUBE)
            aInOrder.push_back(m->GetValue(m->GetStartCol(), m->GetStartRow() + s - 1, m->GetStartPln()));
    int changes = 0;
    for (size_t i = 1; i < aInOrder.size(); ++i)
        changes += aInOrder[i] != aInOrder[i - 1];
    // Two levels, each in one unbroken block, give exactly one change of value over the whole run
    // order.
    EXPECT_EQ(changes, 1);
}

// --- generation
// ---------------------------------------------------------------------------------------------------

TEST(DesignGeneration, CombinedConstraints)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_MIXTURE;
    r.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
    r.m_DesVarArray = {ContVar("P")};
    // A reference, so the values go straight into the record. A constraint takes one column, with
    // one coefficient per variable and the constant in the last row: three components make four
    // rows.
    CFloatArray& mix = r.m_MixAndDOptDes.GetConstrArray();
    mix.SetSize(4, 1);
    for (int i = 0; i < 4; ++i)
        mix.ElementAt(i, 0) = float(i + 1); // 1A + 2B + 3C + 4 >= 0
    r.m_ConstrArray.SetSize(2, 1);
    r.m_ConstrArray.ElementAt(0, 0) = -1.0f; // -P + 18 >= 0
    r.m_ConstrArray.ElementAt(1, 0) = 18.0f;
    // The combined array has 3 + 1 variable rows and one row of constants, and a column for each
    // of the two constraints. Either constraint gets 0 for the variables it doesn't know, and the
    // mixture's constant 4 moves from the fourth row to the fifth.
    const CFloatArray c = r.CombineConstraints();
    // The sizes are asserted before the loops, which would otherwise index outside a smaller
    // array.
    ASSERT_EQ(c.Rows(), 5);
    ASSERT_EQ(c.Cols(), 2);
    const float want[5][2] = {{1, 0}, {2, 0}, {3, 0}, {0, -1}, {4, 18}};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(c.ElementAt(i, j), want[i][j]) << i << "," << j;
}

TEST(DesignGeneration, DOptimalCentrePointsAreFixedAndTheDesignIsBuilt)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_D_OPTIMAL_NON_MIX;
    r.m_DesVarArray = {ContVar("A"), ContVar("B")};
    r.m_NonDesVarArray = {Response("Y")};
    // Turns off the automatic number, so that the two centre samples set next are the ones used.
    r.m_bDefaultCenter = false;
    r.m_nNumCenterNew = 2;
    ASSERT_TRUE(r.IsDoptArrayUsed());
    auto cand = std::make_unique<CDoptArray>();
    std::vector<int32_t> fixed;
    CBaseDesign* pDsg = nullptr;
    ASSERT_TRUE(r.GenerateDOPTarray(cand.get(), &fixed, &pDsg, nullptr)) << hooks.LastInternalError();
    // The design pointer stays null: a plain D-optimal design needs no underlying design at this
    // stage, just the candidate points.
    EXPECT_EQ(pDsg, nullptr);
    const int32_t last = cand->GetNumPoints() - 1;
    // The centre is a single candidate, the last one. It appears in the fixed list once per centre
    // sample, so the selection has to take it twice.
    EXPECT_EQ(fixed, (std::vector<int32_t>{last, last}));
    EXPECT_EQ(cand->GetNumVertices(), 4);
    CDoptResult res;
    // Picks six points in all, the two fixed ones among them, and returns 0 on success. That is
    // why the finished design has 6 samples and not 6 + 2.
    ASSERT_EQ(cand->CalcDOptimal(6, &res, &fixed), 0);
    r.m_MixAndDOptDes.m_DoptPoints = res;
    // The picked points are indices into this candidate array, so the record needs both. The array
    // is handed over, and cand is empty from here on.
    r.m_MixAndDOptDes.SetDoptResult(std::move(cand));
    r.m_nDoptOption1 = 7;
    r.m_nDoptOption2 = 9;
    ASSERT_TRUE(r.CreateNewDesign(true));
    CBaseDesign* d = r.GetNewDesign();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFileTypeCode(), FTC_DATA_DES_DOPTIMAL);
    EXPECT_EQ(d->GetNumCenterSam(), 2);
    EXPECT_EQ(d->GetNumSam(), 6);
    EXPECT_TRUE(IsPermutation(*d));
    EXPECT_EQ(d->GetResInfoValue(), 7);
    EXPECT_EQ(d->GetDesignSetting(), 9);
    // Without centre points the fixed list stays as given.
    CDesignDlgs s;
    s.m_nDesignType = IDCD_D_OPTIMAL_NON_MIX;
    s.m_DesVarArray = {ContVar("A", {1, 2, 3}), ContVar("B", {1, 2, 3})};
    CDoptArray c2;
    // The list starts with an entry of the caller's, which shows that generation leaves it in
    // place when there is no centre point to add.
    std::vector<int32_t> fixed2{0};
    ASSERT_TRUE(s.GenerateDOPTarray(&c2, &fixed2, nullptr, nullptr));
    EXPECT_EQ(fixed2, std::vector<int32_t>{0});
    EXPECT_EQ(c2.GetNumCenterPts(), 0);
    EXPECT_GT(c2.GetNumCubePoints(), 0);
}

TEST(DesignGeneration, FullCandidateArrayIsReported)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_D_OPTIMAL_NON_MIX;
    // Four variables with twenty levels each make 20^4 = 160000 combinations, more than the
    // candidate array takes.
    std::vector<float> twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(float(i));
    for (const char* n : {"A", "B", "C", "D"})
        r.m_DesVarArray.push_back(ContVar(n, twenty));
    CDoptArray cand;
    std::vector<int32_t> fixed;
    // Running out of room is an expected outcome: the call returns false and tells the user, and
    // no exception is thrown.
    EXPECT_FALSE(r.GenerateDOPTarray(&cand, &fixed, nullptr, nullptr));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Unable to create D-Optimal Array.  Too many points.");
    // The type also carries the button bits, so the mask singles out the icon before comparing.
    EXPECT_EQ(hooks.boxes.back().type & plat::MB_ICONMASK, unsigned(plat::MB_ICONINFORMATION));
    // The progress display has to be closed on the failing path too, or it would stay open behind
    // the message.
    EXPECT_EQ(hooks.progressLabels.back(), "<end>");
}

TEST(DesignGeneration, AllCombinationsTakeEveryCandidate)
{
    test::ScriptedHooks hooks;
    // The points of the design, then its centre point once per centre sample.
    CDesignDlgs r;
    r.m_nDesignType = IDCD_MIXTURE;
    r.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
    r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    r.m_MixAndDOptDes.m_nLatticeDegree = 3;
    r.m_NonDesVarArray = {Response("Y")};
    // Without process variables the centre number of a mixture is the automatic 3, which sets how
    // often the last point is repeated below.
    ASSERT_EQ(r.GetNumCenterPoints(NUM_TOTAL, false), 3);
    ASSERT_TRUE(r.GenerateDesignUsingFullFactorialCombinations()) << hooks.LastInternalError();
    // Reads the member directly because GetNewDesign could build the design on demand. A lattice
    // of degree 3 in three components has C(5,3) = 10 points: 3 corners, 6 on the edges and 1 in
    // the middle.
    const int32_t n = r.m_pNewDesign->GetNumDesignPoints();
    EXPECT_EQ(n, 10);
    std::vector<int32_t> want(size_t(n - 1));
    std::iota(want.begin(), want.end(), 0);
    // Inserts the index n - 1 three times. The picked points are then 0 to 8 and 9, 9, 9, twelve
    // in all.
    want.insert(want.end(), 3, n - 1);
    EXPECT_EQ(r.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints, want);

    // With a process variable every blend is crossed with its two levels; the centre samples sit
    // at the process variable's centre.
    CDesignDlgs p;
    p.m_nDesignType = IDCD_MIXTURE;
    p.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
    p.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_AXIAL;
    p.m_MixAndDOptDes.m_bEndPoints = true;
    p.m_MixAndDOptDes.m_bAllCombinations = true;
    p.m_DesVarArray = {ContVar("P")};
    p.m_NonDesVarArray = {Response("Y")};
    // In this mode the candidates have to be generated first and CreateNewDesign then turns them
    // into rows, so the order of the two calls below matters.
    ASSERT_TRUE(p.IsDesignCreatedInTwoSteps());
    ASSERT_TRUE(p.GenerateDesignUsingFullFactorialCombinations()) << hooks.LastInternalError();
    const int32_t np = p.m_pNewDesign->GetNumDesignPoints();
    // Nine blends at both levels of P make 18 points, and the centre at the middle of P is one
    // more. The picks are therefore 0 to 17 followed by 18 three times.
    EXPECT_EQ(np, 9 * 2 + 1);
    std::vector<int32_t> all(size_t(np - 1));
    std::iota(all.begin(), all.end(), 0);
    all.insert(all.end(), 3, np - 1);
    EXPECT_EQ(p.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints, all);
    // The second half builds the rows of every combination.
    ASSERT_TRUE(p.CreateNewDesign(true)) << hooks.LastInternalError();
    EXPECT_EQ(p.GetNewDesign()->GetNumSam(), 18 + 3);
    EXPECT_EQ(p.GetNewDesign()->GetNumCenterSam(), 3);
    EXPECT_TRUE(IsPermutation(*p.GetNewDesign()));
    test::TempDir dir;
    auto back = dsg_test::SaveAndLoad(*p.GetNewDesign(), dir, "mp.62D");
    // A round trip through a file must bring back the same rows, crossed process variable
    // included.
    EXPECT_EQ(dsg_test::Rows(*back), dsg_test::Rows(*p.GetNewDesign()));
    EXPECT_TRUE(p.GetNewDesign()->GetPredefinedSetsFlag());
}

TEST(DesignGeneration, LevelsBoundsAndSimplexPoints)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_D_OPTIMAL_NON_MIX;
    r.m_DesVarArray = {CatVar("K", 3), ContVar("A", {2, 4, 8, 16}), ContVar("B", {1, 2})};
    r.m_DesVarArray[1].m_bDelete = true;
    // A has four levels but is deleted, so the three categories of K set the maximum.
    EXPECT_EQ(r.GetMaxNumLevels(r.m_DesVarArray), 3);
    std::vector<int32_t> counts;
    CFloatArray levels(2, 3);
    // The fill value shows which cells the next call writes: B has two levels, and its third cell
    // must still be -1 afterwards.
    levels.Fill(-1.0f);
    r.GetVariableLevels(r.m_DesVarArray, &counts, levels, 0);
    // The deleted A leaves no gap, so B takes the second row. Categories appear as the codes 0, 1,
    // 2, continuous variables with their own level values.
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 2}));
    const float want[2][3] = {{0, 1, 2}, {1, 2, -1}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(levels.ElementAt(i, j), want[i][j]) << i << "," << j;
    CFloatArray up, lo;
    // The counts are passed along because a row may end in unused cells; they tell how many
    // entries of each row are levels. K runs from 0 to 2 and B ends at 2.
    r.GetVariableBounds(counts, levels, &up, &lo);
    EXPECT_EQ(lo.ElementAt(0, 0), 0.0f);
    EXPECT_EQ(up.ElementAt(0, 0), 2.0f);
    EXPECT_EQ(up.ElementAt(1, 0), 2.0f);
    // The simplex design's point count, -1 without a kind.
    CDesignDlgs m;
    m.m_nDesignType = IDCD_MIXTURE;
    m.m_MixAndDOptDes.m_MixVarArray = {MixVar("A", 0, 1), MixVar("B", 0, 1), MixVar("C", 0, 1)};
    EXPECT_EQ(m.GetNumSimplexPoints(), -1);
    m.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    // The degree is the default 2, which gives C(4,2) = 6 points for three components.
    EXPECT_EQ(m.GetNumSimplexPoints(), 6);
    m.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_AXIAL;
    EXPECT_EQ(m.GetNumSimplexPoints(), 9);
    // The mixture cube count: twice the components plus the model's terms.
    m.m_MixAndDOptDes.m_nMixDesignKind = 0;
    // Counting without a mixture kind raises an internal error, and going on lets the fallback
    // count through. The model is empty here, so it is 2 * 3 + 0 = 6.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(m.GetNumCubePoints(NUM_TOTAL), 6);
}

} // namespace
