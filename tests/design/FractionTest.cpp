// Fraction generators, the built-in generator table and the fractional factorial design.

#include "DesignFixture.h"

#include "base/Codes.h"
#include "sets/InteractionTermSet.h"

#include <Eigen/Dense>

using namespace dsg_test;

namespace {

/// The cube as +-1 levels, one row per point.
std::vector<std::vector<int>> PlusMinus(const CDsgPointArray& a)
{
    // Only the high level becomes +1; whatever else the point holds becomes -1. The result is
    // meaningful for pure two-level points, since a centre or star level would also come out as
    // -1.
    std::vector<std::vector<int>> out;
    for (int32_t p = 0; p < a.GetNumPoints(); ++p) {
        std::vector<int32_t> lv;
        a.GetLevelValue(&lv, p);
        std::vector<int> row;
        for (int32_t l : lv)
            row.push_back(l == LVL_2L_HIGH ? 1 : -1);
        out.push_back(row);
    }
    return out;
}

// Accepts each form that CVarWord reads, such as D=AB, ABD or -ABCD, and keeps the order of the
// texts.
CGeneratorSet Gens(std::initializer_list<const char*> texts)
{
    CGeneratorSet g;
    for (const char* t : texts)
        g.AddTail(CVarWord(t));
    return g;
}

size_t Utf8Length(const std::string& s)
{
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. A three-byte character
    // such as E2 80 A6 adds 1, so the limits below are in characters and not bytes.
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

TEST(Generators, TextsGeneratedVariablesAndRelation)
{
    test::ScriptedHooks hooks;
    // A word and its equation say the same thing: ABD means D=AB, with the last letter as the
    // generated variable.
    const CGeneratorSet g = Gens({"ABD", "ACE"});
    std::vector<std::string> s;
    g.BuildGeneratorStrings(&s);
    EXPECT_EQ(s, (std::vector<std::string>{"D=AB", "E=AC"}));
    EXPECT_EQ(g.GetGeneratedVars().GetVarString(), "DE");
    // The defining relation is ABD, ACE and their product BCDE, in which A cancels. The shortest
    // word has three letters, so the resolution is 3.
    EXPECT_EQ(g.CalcResolution(), 3);
    Gens({"ABCD"}).BuildGeneratorStrings(&s);
    EXPECT_EQ(s, (std::vector<std::string>{"D=ABC"}));
    Gens({"-ABCD"}).BuildGeneratorStrings(&s);
    EXPECT_EQ(s, (std::vector<std::string>{"D=-ABC"}));
    const CGeneratorSet none;
    // The vector still holds D=-ABC from the call before. An empty set must clear it and not
    // merely add nothing.
    none.BuildGeneratorStrings(&s);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(none.CalcResolution(), 0);
    EXPECT_EQ(Gens({"C=AB"}).CreateDefRelationSet()->GetHead().GetVarString(), "ABC");
}

// From the words ABD, ACE and BCDE only those without the deleted variable survive, and the later
// letters move up. Deleting E leaves ABD. Deleting A leaves BCDE, now called ABCD, so D=ABC and
// the resolution rises to 4. Deleting D leaves ACE, now ACD, so D=AC.
TEST(Generators, DeletingVariables)
{
    test::ScriptedHooks hooks;
    struct Case {
        const char* var;
        std::vector<std::string> after;
        int resolution;
    };
    for (const Case& c : {Case{"E", {"D=AB"}, 3}, Case{"A", {"D=ABC"}, 4}, Case{"D", {"D=AC"}, 3}}) {
        CGeneratorSet g = Gens({"D=AB", "E=AC"});
        g.DeleteVariable(CVarWord(c.var));
        std::vector<std::string> s;
        g.BuildGeneratorStrings(&s);
        EXPECT_EQ(s, c.after) << c.var;
        EXPECT_EQ(g.CalcResolution(), c.resolution) << c.var;
    }
}

TEST(Generators, EveryCellOfTheTable)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CFracDsgGenerators t;
    t.Initialize();
    int nCells = 0;
    for (int n = 1; n <= MAX_FRAC_DVARS; ++n)
        for (int k = 0; k < MAX_FRAC_LOGSAMPLES; ++k) {
            // The first index is the number of variables less 1, and the second stands for 2, 4, 8
            // ... runs. An empty cell returns null with resolution 0 and is no error.
            const CGeneratorSet* g = t.GetGenerators(n - 1, k);
            if (!g) {
                EXPECT_EQ(t.GetResolution(n - 1, k), 0);
                continue;
            }
            ++nCells;
            const int runs = 2 << k;
            // Each generator halves the number of runs. With 9 variables and k = 3 there are 16
            // runs, so the cell must hold 5 generators: 2^(9-5) = 16.
            EXPECT_EQ(runs, 1 << (n - g->GetCount())) << n << " " << runs;
            EXPECT_EQ(t.GetResolution(n - 1, k), g->CreateDefRelationSet()->GetMinLength())
                << n << " " << runs;
            EXPECT_EQ(g->GetGeneratedVars().GetLength(), g->GetCount()) << n << " " << runs;
            EXPECT_EQ(g->GetSuperVarSet().GetLength(), n) << n << " " << runs;
            // The generated variables are the last ones, the base variables run in the cube.
            EXPECT_EQ(g->GetGeneratedVars(), CVarWord(n - g->GetCount(), n - 1)) << n << " " << runs;
        }
    EXPECT_EQ(nCells, 43);
    EXPECT_EQ(t.GetGenerators(2, 2), nullptr); // 3 variables in 8 runs: a full factorial
    // Checked before the next two calls, which are out of range on purpose and report one error
    // each. Without the continue setting at the top they would throw.
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_EQ(t.GetGenerators(15, 0), nullptr);
    EXPECT_EQ(t.GetResolution(0, 7), 0);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST(Generators, ConfoundingPatternToOrderTwo)
{
    test::ScriptedHooks hooks;
    // An effect times ABCD gives its alias: AB becomes CD, while A becomes BCD. With the order
    // limited to 2 the three-letter aliases are left out, so the main effects stand alone.
    auto patt = Gens({"ABCD"}).CalcConfPattern(4, 2);
    std::vector<std::string> lines;
    patt->GetRelationStrings(&lines, -1);
    EXPECT_EQ(lines, (std::vector<std::string>{"D", "C", "B", "A", "AB=CD", "AC=BD", "AD=BC"}));
    // An effect equal to a defining word is aliased with the mean and leaves the pattern.
    auto full = Gens({"ABC"}).CalcConfPattern(3, 0);
    full->GetRelationStrings(&lines, -1);
    EXPECT_EQ(lines, (std::vector<std::string>{"C=AB", "B=AC", "A=BC"}));
}

TEST(Fraction, FiveVariablesInEightRuns)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFracFactDsg>(TwoLevelVars(5), 0, {}, 1, Gens({"D=AB", "E=AC"}));
    ASSERT_TRUE(d);
    ASSERT_EQ(d->GetGenerators().size(), 2u);
    // The design stores the word and not the equation it was given: D=AB comes back as ABD.
    EXPECT_EQ(d->GetGenerators()[0]->GetText(), "ABD");
    EXPECT_EQ(d->GetGenerators()[1]->GetText(), "ACE");
    EXPECT_EQ(d->GetReduction(), 2);
    EXPECT_EQ(d->GetResolution(), 3);
    const auto rows = PlusMinus(*d->GetCubePoints());
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& r : rows) {
        // The generators must hold in the runs themselves: column D is the product of A and B,
        // column E that of A and C.
        EXPECT_EQ(r[3], r[0] * r[1]);
        EXPECT_EQ(r[4], r[0] * r[2]);
    }
    EXPECT_TRUE(d->AssertValidDesign());
    // One two-factor interaction per alias chain that a two-factor interaction leads.
    CInteractionTermSet t;
    t.Initialize(CSet("1-5"), 5);
    d->GetAllowedInteractions(&t);
    // Of the ten pairs, six are aliased with a main effect, such as AB with D. The other four form
    // the chains BC=DE and BE=CD, and one pair from each is allowed.
    EXPECT_EQ(t.GetCrossTerms().GetCount(), 2);
    EXPECT_EQ(t.GetNumSquareTerms(), 0);

    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_EQ(Rows(*x), Rows(*d));
    EXPECT_TRUE(EveryRowBound(*x));
    EXPECT_TRUE(x->AssertValidDesign());
}

// Deletes once a generated variable, E, and once a base variable, A. Both leave four variables in
// eight different runs, so no points merge and no rows are added, and the stored generators,
// reduction and resolution must be brought into line.
TEST(Fraction, DeletingAVariableKeepsTheDescription)
{
    test::ScriptedHooks hooks;
    struct Case {
        int var;
        std::vector<std::string> gens;
        int vars, runs, reduction, resolution;
    };
    for (const Case& c : {Case{4, {"D=AB"}, 4, 8, 1, 3}, Case{0, {"D=ABC"}, 4, 8, 1, 4}}) {
        auto d = Make<CFracFactDsg>(TwoLevelVars(5), 0, {}, 1, Gens({"D=AB", "E=AC"}));
        ASSERT_TRUE(d);
        d->DeleteVar(c.var + 1);
        d->ExtDeleteVariable(c.var);
        d->AllocMissingSamples();
        // The texts kept by the design are turned back into a generator set, so what is checked is
        // what would be saved.
        auto gens = CreateGeneratorSet(d->GetGenerators());
        std::vector<std::string> s;
        gens->BuildGeneratorStrings(&s);
        EXPECT_EQ(s, c.gens) << c.var;
        EXPECT_EQ(d->CountDesignVars(), c.vars);
        EXPECT_EQ(d->GetCubePoints()->GetNumPoints(), c.runs);
        EXPECT_EQ(d->GetReduction(), c.reduction);
        EXPECT_EQ(d->GetResolution(), c.resolution);
        EXPECT_EQ(d->GetNumSam(), 8);
        test::TempDir dir;
        auto x = SaveAndLoad(*d, dir);
        EXPECT_EQ(Rows(*x), Rows(*d));
        EXPECT_TRUE(EveryRowBound(*x));
        EXPECT_TRUE(x->AssertValidDesign());
    }
}

TEST(Fraction, StoredGeneratorsReadInBothForms)
{
    test::ScriptedHooks hooks;
    auto d = Make<CFracFactDsg>(TwoLevelVars(5), 2, {}, 1, Gens({"D=AB", "E=AC"}));
    ASSERT_TRUE(d);
    const auto want = Rows(*d);
    // Replaces the stored word ABD by the equation form before saving. Loading must get the same
    // fraction from either form, or the rows would no longer match their points.
    d->GetGenerators()[0]->SetText("D=AB");
    d->GetGenerators()[1]->SetText("E=AC");
    test::TempDir dir;
    auto x = SaveAndLoad(*d, dir);
    EXPECT_EQ(Rows(*x), want);
    EXPECT_TRUE(EveryRowBound(*x));
}

TEST(Fraction, AliasLinesAreCutWithAnEllipsis)
{
    test::ScriptedHooks hooks;
    CFracDsgGenerators t;
    t.Initialize();
    for (int n = 3; n <= MAX_FRAC_DVARS; ++n)
        for (int k = 0; k < MAX_FRAC_LOGSAMPLES; ++k) {
            const CGeneratorSet* g = t.GetGenerators(n - 1, k);
            // Skips the empty cells and the fractions with more than 11 variables.
            if (!g || n > 11)
                continue;
            auto d = Make<CFracFactDsg>(TwoLevelVars(n, 0, false), 0, {}, 1, *g);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->GetResolution(), t.GetResolution(n - 1, k));
            for (const auto& line : d->GetConfPattern())
                EXPECT_LE(Utf8Length(line->GetText()), 99u) << line->GetText();
        }
    // All orders of the 9-variable fraction in 16 runs make chains far longer than a line.
    auto patt = t.GetGenerators(8, 3)->CalcConfPattern(9, 0);
    bool bCut = false;
    for (auto it = patt->begin(); it != patt->end(); ++it) {
        const std::string line = patt->GetRelationString(it, 99);
        EXPECT_LE(Utf8Length(line), 99u);
        bCut = bCut || line.ends_with(kWordSetEllipsis);
    }
    // Makes sure that at least one line was really shortened; otherwise the length checks in the
    // loop would prove nothing about cutting.
    EXPECT_TRUE(bCut);
}

TEST(Fraction, MainEffectsOfTheSevenFactorSaturatedFraction)
{
    // 2^(7-4) with D=AB, E=AC, F=BC, G=ABC: X'X = 8 I, det = 8^8.
    test::ScriptedHooks hooks;
    auto d = Make<CFracFactDsg>(TwoLevelVars(7, 0, false), 0, {}, 1, Gens({"D=AB", "E=AC", "F=BC", "G=ABC"}));
    ASSERT_TRUE(d);
    const auto rows = PlusMinus(*d->GetCubePoints());
    Eigen::MatrixXd X(8, 8);
    for (int i = 0; i < 8; ++i) {
        // Column 0 is the constant term, which moves the seven variables to columns 1 to 7. Eight
        // columns on eight runs leave no run to spare, so the product is diagonal only if all
        // columns are orthogonal, including the generated ones.
        X(i, 0) = 1;
        for (int j = 0; j < 7; ++j)
            X(i, j + 1) = rows[size_t(i)][size_t(j)];
    }
    const Eigen::MatrixXd XtX = X.transpose() * X;
    EXPECT_TRUE(XtX.isApprox(8 * Eigen::MatrixXd::Identity(8, 8)));
    // 8^8 is 16777216. The tolerance is relative, as the determinant is computed in floating
    // point.
    EXPECT_NEAR(XtX.determinant(), 16777216.0, 1e-6 * 16777216.0);
}

} // namespace
