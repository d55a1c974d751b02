// Level characters, level arrays, design points and the point arrays (worked examples as tables).

#include "DesignFixture.h"

#include "base/Exceptions.h"

using namespace dsg_test;

namespace {

// Two-level variables know five positions: low, high, centre, low star and high star. N-level
// variables know twenty, written 1 to 9 and then A to K, so level 9 is A and level 19 is K.
// Anything else is written as a dot.
TEST(Levels, CharactersBothWays)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    struct Case {
        int level;
        char c2L;
        char cNL;
    };
    for (const Case& c :
         {Case{0, '-', '1'}, Case{1, '+', '2'}, Case{2, '0', '3'}, Case{3, 's', '4'}, Case{4, 'S', '5'},
          Case{8, '.', '9'}, Case{9, '.', 'A'}, Case{19, '.', 'K'}, Case{20, '.', '.'}, Case{-1, '.', '.'}}) {
        EXPECT_EQ(Level2LINChar_2L(c.level), c.c2L) << c.level;
        EXPECT_EQ(Level2LINChar_NL(c.level), c.cNL) << c.level;
        // The way back is tested only for real characters. Many levels share the dot, so it cannot
        // be turned back into one of them and reads as -1.
        if (c.c2L != '.') {
            EXPECT_EQ(LINChar2Level_2L(c.c2L), c.level);
        }
        if (c.cNL != '.') {
            EXPECT_EQ(LINChar2Level_NL(c.cNL), c.level);
        }
    }
    // Out-of-range levels were reported: 8, 9, 19, 20 and -1 as two-level, 20 and -1 as N-level.
    EXPECT_EQ(hooks.internalErrors.size(), 7u);
    EXPECT_EQ(LINChar2Level_NL('.'), -1);
    // Letters are read in upper case only: A is level 9 but a is no level.
    EXPECT_EQ(LINChar2Level_NL('a'), -1);
    EXPECT_EQ(LINChar2Level_2L('x'), -1);
}

TEST(Levels, NotationOfAllTwoLevelCodes)
{
    test::ScriptedHooks hooks;
    CPtCoordNL c;
    c.Initialize(std::vector<int32_t>{0, 1, 2, 3, 4});
    EXPECT_EQ(c.GetValueString(), "12345");
    // The character depends on the kind of variable and not on the level alone. Position 2 is 0
    // for a two-level variable and 3 for an N-level one, which is why a type is passed for each
    // variable.
    EXPECT_EQ(c.GetLINXL(std::vector<int32_t>(5, LIA_TWO_LEVEL)), "-+0sS");
    CPtCoordNL d;
    d.Initialize(std::vector<int32_t>{1, 0, 2});
    EXPECT_EQ(d.GetLINXL({LIA_TWO_LEVEL, LIA_TWO_LEVEL, LIA_N_LEVEL}), "+-3");
}

// There is no zero digit, so aa follows z directly. For az the first letter counts 1 x 26 and the
// second adds 25, which gives 51; zz is 26 x 26 + 25 = 701.
TEST(Levels, ReplicateLettersContinuePastZ)
{
    struct Case {
        int r;
        const char* s;
    };
    for (const Case& c : {Case{0, "a"}, Case{1, "b"}, Case{25, "z"}, Case{26, "aa"}, Case{27, "ab"},
                          Case{51, "az"}, Case{52, "ba"}, Case{701, "zz"}, Case{702, "aaa"}}) {
        EXPECT_EQ(ReplicateLetters(c.r), c.s) << c.r;
        EXPECT_EQ(ParseReplicateLetters(c.s), c.r) << c.s;
    }
    // The brace is the character right after z and tests the upper bound. Eight letters stand for
    // a number beyond 32 bits, which must be refused and not wrapped. An empty text is refused
    // too.
    for (const char* bad : {"", "{", "a{", "A", "a1", "zzzzzzzz"})
        EXPECT_EQ(ParseReplicateLetters(bad), -1) << bad;
}

TEST(Levels, NumberedSampleNamesAndBinomials)
{
    struct Name {
        const char* prefix;
        int32_t n, r;
        const char* s;
    };
    // The number is padded to three digits, and XXX replaces one that is negative or above 999.
    // The replicate is a single character as far as 29, which is the tilde, 29 places after a; 30
    // is written with letters as ae. A negative replicate becomes a question mark.
    for (const Name& c :
         {Name{"Vert", 0, 0, "Vert000a"}, Name{"Axis", 42, 2, "Axis042c"}, Name{"Face", 999, 29, "Face999~"},
          Name{"Edge", 1000, 30, "EdgeXXXae"}, Name{"Cube", -1, -1, "CubeXXX?"}})
        EXPECT_EQ(NumberedSamName(c.prefix, c.n, c.r), c.s) << c.s;
    struct Count {
        int32_t n, k;
        int64_t c;
    };
    // A k below 0 or above n gives 0. The value for 36 over 18 is larger than 32 bits can hold, so
    // the result has to be 64 bits wide.
    for (const Count& c : {Count{5, 2, 10}, Count{5, 0, 1}, Count{5, 5, 1}, Count{5, 6, 0}, Count{5, -1, 0},
                           Count{36, 18, 9075135300}})
        EXPECT_EQ(Binomial(c.n, c.k), c.c) << c.n << " " << c.k;
}

TEST(Levels, OdometerOverTwoAndThreeLevels)
{
    test::ScriptedHooks hooks;
    const std::vector<int32_t> nLevels{2, 3};
    const CVarWord w("AB");
    CLevelArray a(2, -1);
    a.SetAtLevel(w, 0);
    std::vector<std::vector<int32_t>> seen;
    // The loop counts like an odometer whose first variable turns fastest: after {1, 0} A returns
    // to 0 and B moves to 1. The start and the end are both all zeros, so the test must come after
    // the step; at the top it would stop at once.
    do {
        seen.push_back(a);
        a.IncrementLevels(nLevels, w);
    } while (!a.IsZero(w));
    EXPECT_EQ(seen, (std::vector<std::vector<int32_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
    EXPECT_EQ(CLevelArray::CalcNumPoints(nLevels, w), 6);
    EXPECT_EQ(CLevelArray::CalcNumPoints({2, 3, 4}, CVarWord("ABC")), 24);
    // An empty word gives the empty product, one point and not none.
    EXPECT_EQ(CLevelArray::CalcNumPoints({2, 3, 4}, CVarWord()), 1);
    // Outside the word nothing moves, not even a free entry.
    CLevelArray b{-1, 0};
    b.IncrementLevels(nLevels, CVarWord("B"));
    EXPECT_EQ(b, (CLevelArray{-1, 1}));
}

TEST(Levels, SuperspacesAndSubspaces)
{
    test::ScriptedHooks hooks;
    // An entry of -1 is free and stands for any level. Freeing each subset of the two fixed
    // entries gives four arrays; the walk ends when it returns to the start, so the start itself
    // is seen last.
    const CLevelArray sub{1, 0};
    CLevelArray a = sub;
    std::vector<CLevelArray> seen;
    do {
        a.NextSuperspace(sub);
        seen.push_back(a);
    } while (!(a == sub));
    EXPECT_EQ(seen, (std::vector<CLevelArray>{{-1, 0}, {1, -1}, {-1, -1}, {1, 0}}));
    // A space contains another when each of its fixed entries is the same there. {-1, 4} contains
    // {3, 4}, but {2, 4} does not, because 2 differs from 3.
    EXPECT_TRUE((CLevelArray{-1, -1}).IsSuperSpaceOf({3, 4}));
    EXPECT_TRUE((CLevelArray{-1, 4}).IsSuperSpaceOf({3, 4}));
    EXPECT_FALSE((CLevelArray{2, 4}).IsSuperSpaceOf({3, 4}));
    // With no variables in the word there is nothing to check, so the answer is true.
    EXPECT_TRUE((CLevelArray{-1, -1}).HasFixedVarLevels(CVarWord()));
    EXPECT_FALSE((CLevelArray{-1, -1}).HasFixedVarLevels(CVarWord("A")));
    EXPECT_TRUE((CLevelArray{2, -1}).HasFixedVarLevels(CVarWord("A")));
}

// A new level at position 1 moves higher levels up by one, so 2 becomes 3, and leaves lower ones
// alone. Deleting position 1 moves 3 back to 2. A point that sits on the deleted level has nowhere
// to go: it keeps its value and an error is reported. An unset value stays unset.
TEST(Points, CoordinateEdits)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    struct Case {
        const char* before;
        int op; // 0 AddLevel(0, 1), 1 DeleteLevel(0, 1)
        const char* after;
        size_t errors;
    };
    for (const Case& c : {Case{"2", 0, "3", 0}, Case{"1", 0, "1", 0}, Case{".", 0, ".", 0},
                          Case{"3", 1, "2", 0}, Case{"2", 1, "2", 1}}) {
        // Cleared for each case, because the number of errors is compared case by case.
        hooks.internalErrors.clear();
        CPtCoordNL p;
        p.Initialize(1);
        if (c.before[0] != '.')
            p.SetVarValue(0, LINChar2Level_NL(c.before[0]));
        if (c.op == 0)
            p.AddLevel(0, 1);
        else
            p.DeleteLevel(0, 1);
        EXPECT_EQ(p.GetValueString(), c.after) << c.before << c.op;
        EXPECT_EQ(hooks.internalErrors.size(), c.errors) << c.before << c.op;
    }
    CPtCoordNL q;
    q.Initialize(std::vector<int32_t>{1, 2});
    // The new variable goes in before index 1 with level 0, so levels 1, 2 become 1, 0, 2. An
    // index equal to the number of variables appends.
    q.AddVariable(1, 0);
    EXPECT_EQ(q.GetValueString(), "213");
    q.AddVariable(q.GetNumVars(), 4);
    EXPECT_EQ(q.GetValueString(), "2135");
    CPtCoordNL r;
    // Given a number instead of a vector, Initialize makes that many variables without a level,
    // each -1.
    r.Initialize(3);
    std::vector<int32_t> lv;
    r.GetLevelValue(&lv);
    EXPECT_EQ(lv, (std::vector<int32_t>{-1, -1, -1}));
    CPtCoordNL k;
    k.Initialize(std::vector<int32_t>{0, 19});
    EXPECT_EQ(k.GetValueString(), "1K");
}

TEST(Points, AbsorbKeepsReplicateOrder)
{
    test::ScriptedHooks hooks;
    CDsgPoint a, b;
    // Initialize sets how many replicates a point has, and AllocSample binds the next free one to
    // a sample. Absorbing adds the other point's replicates behind the own ones.
    a.Initialize(1);
    a.AllocSample(3);
    b.Initialize(2);
    b.AllocSample(7);
    b.AllocSample(9);
    a.AbsorbPoint(&b);
    a.AbsorbPoint(nullptr);
    ASSERT_EQ(a.GetNumReplicates(), 3);
    EXPECT_EQ(a.GetNumAllocSamples(), 3);
    EXPECT_EQ(a.GetSampleIdx(0), 3);
    EXPECT_EQ(a.GetSampleIdx(1), 7);
    EXPECT_EQ(a.GetSampleIdx(2), 9);
    // The absorbed point is left without replicates, so no sample belongs to two points. The null
    // pointer passed before changed nothing.
    EXPECT_EQ(b.GetNumReplicates(), 0);
    CDsgPoint e;
    e.Initialize(0);
    // With 0 replicates there is no free place to bind, which is an internal error.
    EXPECT_THROW(e.AllocSample(1), CInternErrException);
}

/// A full cube over the level counts with one replicate each, samples 1, 2, ... bound in order.
class CTestCube : public CFullCubePtAr {
public:
    CTestCube(const std::vector<int32_t>& levels, const std::vector<int32_t>& types, int nReps)
    {
        // Initialize comes first, since it creates the points that the replicates are then added
        // to.
        Initialize(levels, types);
        AddReplicates(nReps);
    }
};

TEST(PointArrays, DeletingAVariableMergesEqualPoints)
{
    test::ScriptedHooks hooks;
    CTestCube c({2, 2}, {LIA_TWO_LEVEL, LIA_TWO_LEVEL}, 1);
    ASSERT_EQ(Notations(c), (std::vector<std::string>{"--", "+-", "-+", "++"}));
    // Samples 1 to 4 are bound to the points in order, so the numbers show below which point
    // absorbed which. Points 0 and 2 differ only in B, as do 1 and 3.
    for (int p = 0; p < 4; ++p)
        c.GetPoint(p)->AllocSample(p + 1);
    c.DeleteVariable(1);
    ASSERT_EQ(c.GetNumPoints(), 2);
    EXPECT_EQ(c.GetCommonReplicates(), 2);
    EXPECT_EQ(Notations(c), (std::vector<std::string>{"-", "+"}));
    // Own sample first, then the absorbed point's.
    EXPECT_EQ(c.GetPoint(0)->GetSampleIdx(0), 1);
    EXPECT_EQ(c.GetPoint(0)->GetSampleIdx(1), 3);
    EXPECT_EQ(c.GetPoint(1)->GetSampleIdx(0), 2);
    EXPECT_EQ(c.GetPoint(1)->GetSampleIdx(1), 4);
}

TEST(PointArrays, CubeOfThreeByTwoLevelsAndAnAddedLevel)
{
    test::ScriptedHooks hooks;
    CTestCube c({3, 2}, {LIA_N_LEVEL, LIA_TWO_LEVEL}, 1);
    EXPECT_EQ(Notations(c), (std::vector<std::string>{"1-", "2-", "3-", "1+", "2+", "3+"}));
    CTestCube d({2, 2}, {LIA_TWO_LEVEL, LIA_TWO_LEVEL}, 1);
    // A becomes an N-level variable and is written with digits: its old high level, position 1, is
    // now position 2 and reads 3. Appending the new points keeps the indices of the old ones
    // valid.
    d.AddLevel(0, 1);
    // Old points move to level 2 of A; A at the new level 1 with B low and high is appended.
    EXPECT_EQ(Notations(d), (std::vector<std::string>{"1-", "3-", "1+", "3+", "2-", "2+"}));
}

TEST(PointArrays, NameNumbersAndCubeNames)
{
    test::ScriptedHooks hooks;
    struct Case {
        std::vector<int32_t> before, after;
    };
    // -1 means that no number is given yet. Free points get the numbers after the highest one in
    // use, or start at 1 if there is none. Gaps are not filled: with 5 taken the next are 6 and 7,
    // and not 1.
    for (const Case& c : {Case{{-1, 5, -1}, {6, 5, 7}}, Case{{-1, -1}, {1, 2}}, Case{{0, -1}, {0, 1}}}) {
        CTestCube cube({int32_t(c.before.size())}, {LIA_N_LEVEL}, 1);
        cube.PointNameNos() = c.before;
        cube.AssignPointNameNos();
        EXPECT_EQ(cube.GetPointNameNos(), c.after);
    }
    // 27 replicates are needed so that index 26, the first with two letters, exists.
    CTestCube cube({2, 2}, {LIA_TWO_LEVEL, LIA_TWO_LEVEL}, 27);
    cube.PointNameNos() = {7, 1000, -1, 12};
    EXPECT_EQ(cube.GetSamName(0, 1), "Cube007b");
    // A number of four digits and a missing one both become XXX, so such a name cannot be traced
    // back to its point.
    EXPECT_EQ(cube.GetSamName(1, 0), "CubeXXXa");
    EXPECT_EQ(cube.GetSamName(2, 25), "CubeXXXz");
    EXPECT_EQ(cube.GetSamName(3, 26), "Cube012aa");
    struct Parse {
        const char* name;
        int no, repl;
    };
    for (const Parse& p : {Parse{"Cube012c", 12, 2}, Parse{"Cube000a", 0, 0}, Parse{"Cube012aa", 12, 26},
                           Parse{"Cube00xa", -1, -1}, Parse{"cube012c", -1, -1}, Parse{"Cube12a", -1, -1},
                           Parse{"Cube012A", -1, -1}, Parse{"Cube012{", -1, -1}}) {
        // Both outputs start at 9 to show that a failed parse sets them to -1. The parser wants
        // Cube in exactly this case, three digits and lower-case letters; number 0 with replicate
        // 0 is valid.
        int32_t no = 9, repl = 9;
        EXPECT_EQ(ParseCubeSamName(p.name, &no, &repl), p.no >= 0) << p.name;
        EXPECT_EQ(no, p.no) << p.name;
        EXPECT_EQ(repl, p.repl) << p.name;
    }
}

TEST(PointArrays, CursorAndIndividualReplicates)
{
    test::ScriptedHooks hooks;
    CRefPtAr r;
    r.Initialize({"R1", "R2", "R3"});
    // Without replicates there is no sample to name, so the result is empty.
    EXPECT_EQ(r.GetSamName(0, 0), "");
    r.AddReplicates(0, 2);
    r.AddReplicates(1, 1);
    EXPECT_EQ(r.GetSamName(0, 0), "R1-a");
    EXPECT_EQ(r.GetSamName(0, 1), "R1-b");
    r.GetPoint(0)->AllocSample(5);
    int32_t p = -1, k = -1;
    r.ResetCursor();
    // Sample 5 already fills the first replicate of R1. The cursor therefore gives R1's second and
    // R2's only replicate, passes over R3, which has none, and then keeps returning null until it
    // is reset.
    ASSERT_NE(r.GetNextUnallocSample(&p, &k), nullptr);
    EXPECT_EQ(std::make_pair(p, k), std::make_pair(0, 1));
    ASSERT_NE(r.GetNextUnallocSample(&p, &k), nullptr);
    EXPECT_EQ(std::make_pair(p, k), std::make_pair(1, 0));
    EXPECT_EQ(r.GetNextUnallocSample(&p, &k), nullptr);
    EXPECT_EQ(r.GetNextUnallocSample(&p, &k), nullptr);
    // Whole names only.
    EXPECT_EQ(r.AllocSampleByLIN("R", 0, 9), -1);
    EXPECT_EQ(r.AllocSampleByLIN("R2", 0, 9), 1);

    CRefPtAr s;
    s.Initialize({"A", "B", "C"});
    // One count per point. B gets 0 and is removed, so C moves to index 1 and indices held from
    // before are no longer valid.
    s.SetIndividualReplicates({2, 0, 1}, 0, 1);
    ASSERT_EQ(s.GetNumPoints(), 2);
    EXPECT_EQ(s.GetNumReplicates(0), 2);
    EXPECT_EQ(s.GetNumReplicates(1), 1);
    EXPECT_EQ(s.GetLIN(1), "C");
}

TEST(PointArrays, CentreAndStarPoints)
{
    test::ScriptedHooks hooks;
    CStarPtAr s;
    s.Initialize(2);
    s.AddReplicates(1);
    // Each variable has a low star, s, followed by its high star, S, with the others at the
    // centre. The point index is twice the variable's index, plus 1 for the high star; index 3
    // below is the high star of B.
    EXPECT_EQ(Notations(s), (std::vector<std::string>{"s0", "S0", "0s", "0S"}));
    EXPECT_EQ(s.GetSamName(0, 0), "*L:A-a");
    EXPECT_EQ(s.GetSamName(1, 0), "*H:A-a");
    EXPECT_EQ(s.GetSamName(2, 0), "*L:B-a");
    EXPECT_EQ(s.GetSamName(3, 0), "*H:B-a");
    CStarPtAr t;
    t.Initialize(3);
    EXPECT_EQ(t.GetLIN(3), "0S0");
    CCentPtAr c;
    c.Initialize(3, dtLeveled, 0, 7);
    CCentPtAr o;
    o.Initialize(3, dtDOptimal, 0, 7);
    // Both centre arrays were given 7, but only the D-optimal one hands it out. The other reports
    // an error and returns -1.
    EXPECT_EQ(o.GetDoptIndex(0), 7);
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(c.GetDoptIndex(0), -1); // reported: not a D-optimal centre
    hooks.SetContinueOnInternalError(false);
    c.AddReplicates(3);
    EXPECT_EQ(c.GetLIN(0), "000");
    EXPECT_EQ(c.GetSamName(0, 2), "Cent-c");
    // A centre array consists of one point, and more runs are added as replicates. Adding points
    // throws, since errors no longer continue here.
    EXPECT_THROW(c.AddPoints(1), CInternErrException);
}

// Three mixture variables from 0 to 1 share the centre equally at 1/3, because their sum must be
// 1; midpoints of 0.5 would add up to 1.5. The continuous variable takes its midpoint, (10 + 20) /
// 2 = 15.
TEST(PointArrays, MixtureCentreValues)
{
    test::ScriptedHooks hooks;
    CCentPtAr c;
    c.Initialize(4, dtSimplex, 3, -1);
    std::vector<std::unique_ptr<CVarProps>> own;
    std::vector<const CVarProps*> props;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->AddContLevel(i < 3 ? 0.0f : 10.0f);
        p->AddContLevel(i < 3 ? 1.0f : 20.0f);
        p->SetDataType(i < 3 ? DT_MIXTURE : DT_CONTINUOUS);
        // The raw pointer is taken before the move. The own list keeps the objects alive and has
        // to outlast props.
        props.push_back(p.get());
        own.push_back(std::move(p));
    }
    std::vector<float> v(4, 0.0f);
    c.GetRealValue(v, 0, props);
    EXPECT_EQ(v, (std::vector<float>{1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f, 15.0f}));
}

} // namespace
