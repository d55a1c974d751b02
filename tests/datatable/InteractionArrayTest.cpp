// The expanded interaction array: term columns from autoscaled main variables, statistics passed
// back for prediction, the analysis matrix with terms, and the category level codings.

#include "datatable/InteractionArray.h"

#include "TableFixture.h"
#include "sets/InteractionTermSet.h"
#include "support/Blocks.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::NearOrMissing;
const float m = fMissing;

// The block helper lays its cells out column after column, so cell (r, c) is read at r + c * rows.
// The outer list holds the rows as they are written in the tests.
CFloatArray FromRows(const std::vector<std::vector<float>>& rows)
{
    auto b = test::SColumnBlock::FromRows(rows);
    CFloatArray a(b.rows, b.cols);
    for (int32_t c = 0; c < b.cols; ++c)
        for (int32_t r = 0; r < b.rows; ++r)
            a(r, c) = b.data[size_t(r) + size_t(c) * size_t(b.rows)];
    return a;
}

// Reads through the array's own indexing, so a transposed array gives its columns as seen, not as
// stored.
std::vector<float> Column(const CFloatArray& a, int32_t c)
{
    std::vector<float> v;
    for (int32_t r = 0; r < a.Rows(); ++r)
        v.push_back(a(r, c));
    return v;
}

std::vector<float> Row(const CFloatArray& a, int32_t r)
{
    std::vector<float> v;
    for (int32_t c = 0; c < a.Cols(); ++c)
        v.push_back(a(r, c));
    return v;
}

// A = (1..5), B = (2,4,1,3,5), C = (3,1,2,5,4).
CFloatArray WorkedX()
{
    // Each column is a permutation of 1 to 5: mean 3, squared deviations summing to 10, variance
    // 10 / 4 = 2.5, and a scale factor of 1 / sqrt(2.5) = 0.6324555. The expected values below
    // rest on these numbers.
    return FromRows({{1, 2, 3}, {2, 4, 1}, {3, 1, 2}, {4, 3, 5}, {5, 5, 4}});
}

// Cross terms AB and -AC, the square of C, over main variables 1-3.
CInteractionTermSet WorkedTerms()
{
    // The order matters to the tests: term columns follow the main variables with the cross terms
    // first, in list order, and then the squares. AB, -AC and CC thus land in columns 3, 4 and 5
    // of a full expansion.
    CInteractionTermSet t;
    t.Initialize(CSet("1-3"), 3);
    t.GetCrossTerms().AddTail(CVarWord("AB"));
    t.GetCrossTerms().AddTail(CVarWord("-AC"));
    t.AddSquareTerm(3);
    return t;
}

// Each value is (a - 3)(b - 3) / 2.5, the product of the two scaled factors. Row 1 gives (-2)(-1)
// / 2.5 = 0.8 and row 5 gives 2 * 2 / 2.5 = 1.6.
const std::vector<float> kAB = {0.8f, -0.4f, 0.0f, 0.0f, 1.6f};
// The leading minus of the term negates the product: row 2 has (-1)(-2) / 2.5 = 0.8 and so expects
// -0.8.
const std::vector<float> kMinusAC = {0.0f, -0.8f, 0.0f, -0.8f, -0.8f};
const std::vector<float> kCC = {0.0f, 1.6f, 0.4f, 1.6f, 0.4f};

TEST(InteractionArray, WorkedExampleExpandQuadratic)
{
    test::ScriptedHooks hooks;
    CFloatArray x = WorkedX();
    CInteractionArray a;
    // With no statistics passed in, the centres and factors are computed from x and kept in the
    // array, where GetCentIS and GetWeightIS find them.
    a.ExpandQuadratic(x, WorkedTerms(), nullptr, nullptr, nullptr);
    ASSERT_EQ(a.Rows(), 5);
    ASSERT_EQ(a.Cols(), 6);
    // The main columns come out with their raw values; autoscaling only feeds the terms.
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_EQ(Column(a, c), Column(x, c)) << c;
    EXPECT_TRUE(NearOrMissing(Column(a, 3), kAB, 1e-6, 1e-6));
    EXPECT_TRUE(NearOrMissing(Column(a, 4), kMinusAC, 1e-6, 1e-6));
    EXPECT_TRUE(NearOrMissing(Column(a, 5), kCC, 1e-6, 1e-6));
    for (int32_t j = 0; j < 3; ++j) {
        EXPECT_FLOAT_EQ(a.GetCentIS()(0, j), 3.0f);
        EXPECT_NEAR(a.GetWeightIS()(0, j), 0.6324555f, 1e-7);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(InteractionArray, MissingCellAndStatisticsPassedBack)
{
    test::ScriptedHooks hooks;
    CFloatArray x = WorkedX();
    // B keeps 2, 1, 3, 5: mean 11 / 4 = 2.75, squared deviations summing to 8.75, variance 8.75 /
    // 3 and factor 0.58554. The divisor follows the number of values present, not the number of
    // rows.
    x(1, 1) = m;
    CInteractionArray a;
    a.ExpandQuadratic(x, WorkedTerms(), nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(a.GetCentIS()(0, 1), 2.75f);
    EXPECT_NEAR(a.GetWeightIS()(0, 1), 0.5855400f, 1e-7);
    // Row 1 is (-2 * 0.6324555) * (-0.75 * 0.58554) = 0.555492. The row with the missing factor
    // has no product, while the other rows stay usable.
    EXPECT_TRUE(NearOrMissing(Column(a, 3), {0.555492f, m, 0.0f, 0.092582f, 1.666476f}, 1e-5, 1e-6));
    EXPECT_TRUE(IsMiss(a(1, 1)));

    // The stored statistics give identical terms, in both expansion forms.
    CFloatMatrix cent(a.GetCentIS()), weight(a.GetWeightIS());
    CInteractionArray b;
    b.ExpandQuadratic(x, WorkedTerms(), nullptr, &cent, &weight);
    CInteractionArray c;
    // ExpandFromThis works on main variables already in the array, so the array must first be
    // given its full width: 3 main columns plus 3 terms.
    c.CopyExpand(5, 6, x);
    c.ExpandFromThis(WorkedTerms(), &cent, &weight, nullptr);
    for (int32_t j = 0; j < 6; ++j) {
        // The comparison is exact, without a tolerance, so prediction must repeat the same
        // arithmetic as the first expansion. It also covers the missing cell, which works only
        // because the marker compares equal to itself, as a NaN would not.
        EXPECT_EQ(Column(b, j), Column(a, j)) << j;
        EXPECT_EQ(Column(c, j), Column(a, j)) << j;
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(InteractionArray, ColumnStatisticsEdgeCases)
{
    test::ScriptedHooks hooks;
    // Constant column, single value, no value, and statistics from marked rows only.
    CFloatArray x = FromRows({{7, m, m, 1}, {7, 4, m, 2}, {7, m, m, 3}, {7, m, m, 10}});
    CDWordArray rows;
    rows.SetSize(4);
    // The fourth row stays unmarked. Its value 10 would move the last column's mean from 2 to 4 if
    // it were counted.
    rows[0] = rows[1] = rows[2] = 1;
    CInteractionArray a;
    // Scales x in place and keeps the statistics in the array, so both are checked afterwards.
    a.CentNormXRaw(&x, &rows);
    const CFloatMatrix& cent = a.GetCentIS();
    const CFloatMatrix& w = a.GetWeightIS();
    EXPECT_EQ(cent(0, 0), 7.0f);
    // Where no spread can be had (a constant column, one value or none), the factor is 1, so
    // scaling only centres and never divides by zero.
    EXPECT_EQ(w(0, 0), 1.0f);
    EXPECT_EQ(cent(0, 1), 4.0f);
    EXPECT_EQ(w(0, 1), 1.0f);
    EXPECT_TRUE(IsMiss(cent(0, 2)));
    EXPECT_EQ(w(0, 2), 1.0f);
    EXPECT_EQ(cent(0, 3), 2.0f);
    EXPECT_EQ(w(0, 3), 1.0f); // rows 1-3 only: variance 1
    EXPECT_EQ(Column(x, 0), std::vector<float>(4, 0.0f));
    EXPECT_TRUE(NearOrMissing(Column(x, 1), {m, 0.0f, m, m}));
    EXPECT_TRUE(NearOrMissing(Column(x, 2), {m, m, m, m}));
    EXPECT_EQ(Column(x, 3), (std::vector<float>{-1, 0, 1, 8})); // every row scaled

    // A variance beyond single precision: the column's statistics fail as a whole.
    CFloatArray huge = FromRows({{3e38f}, {-3e38f}, {0}});
    // The mean is 0, but the variance is about 9e76, far above the largest float. The centre is
    // then marked missing too, although it could be represented, and the whole column becomes
    // missing.
    a.CentNormXRaw(&huge, nullptr);
    EXPECT_TRUE(IsMiss(a.GetCentIS()(0, 0)));
    EXPECT_EQ(a.GetWeightIS()(0, 0), 1.0f);
    EXPECT_TRUE(NearOrMissing(Column(huge, 0), {m, m, m}));
}

TEST(InteractionArray, TermsWithoutVariablesOrSourceAndExtraColumns)
{
    test::ScriptedHooks hooks;
    // By default a reported internal error ends in an exception; continuing lets the test look at
    // what the array holds after the report.
    hooks.SetContinueOnInternalError(true);
    CFloatArray src = FromRows({{1, 2}, {3, m}});
    CInteractionTermSet t;
    t.Initialize(CSet("1-2"), 2);
    t.GetCrossTerms().AddTail(CVarWord());      // no variables: missing column
    t.GetCrossTerms().AddTail(CVarWord("-AB")); // a missing factor stays missing
    CInteractionArray a;
    a.CopyExpand(2, 4, CFloatArray(2, 4));
    // Terms are written from column 1 on, leaving column 0 alone. The source is used as it is,
    // without autoscaling: -AB in row 1 is -(1 * 2) = -2. The column left over after the two terms
    // is filled with 1.
    a.CalcIntTerms(src, t, 1);
    EXPECT_TRUE(NearOrMissing(Row(a, 0), {0.0f, m, -2.0f, 1.0f}));
    EXPECT_TRUE(NearOrMissing(Row(a, 1), {0.0f, m, m, 1.0f}));
    EXPECT_TRUE(hooks.internalErrors.empty());

    // A variable beyond the source reports and makes its term missing.
    CFloatArray narrow = FromRows({{1}, {3}});
    // Only -AB needs the second variable, so there is one report; the term without variables is
    // missing without one.
    a.CalcIntTerms(narrow, t, 1);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_TRUE(NearOrMissing(Column(a, 2), {m, m}));
}

TEST(InteractionArray, RefusalsLeaveTheArray)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CFloatArray x = WorkedX();
    CInteractionArray a;
    // The terms need 3 + 3 = 6 columns. The last column is remembered to show that the refusal
    // comes before anything is written.
    a.CopyExpand(5, 5, x); // one column short
    std::vector<float> before = Column(a, 4);
    a.ExpandFromThis(WorkedTerms(), nullptr, nullptr, nullptr);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_EQ(Column(a, 4), before);

    CInteractionArray b;
    b.CopyExpand(5, 6, x);
    // Two entries cannot serve three main variables. The error list is not cleared within this
    // test, so the expected counts run on from 1 to 4.
    CFloatMatrix shortCent(1, 2), shortW(1, 2);
    b.ExpandFromThis(WorkedTerms(), &shortCent, &shortW, nullptr); // statistics too short
    EXPECT_EQ(hooks.internalErrors.size(), 2u);

    // Centres without factors: reported, then computed.
    CFloatMatrix cent(1, 3);
    // A centre is of no use without its factor, so the lone list is ignored and both are computed
    // from the data. The result is kAB, as without statistics.
    b.ExpandFromThis(WorkedTerms(), &cent, nullptr, nullptr);
    EXPECT_EQ(hooks.internalErrors.size(), 3u);
    EXPECT_TRUE(NearOrMissing(Column(b, 3), kAB, 1e-6, 1e-6));

    CInteractionArray c;
    // The terms use variable 3 but the source has two columns. The call is refused as a whole with
    // one report, not one per term, and the array stays empty.
    c.CalcIntAndSquares(FromRows({{1, 2}}), WorkedTerms());
    EXPECT_EQ(hooks.internalErrors.size(), 4u);
    EXPECT_EQ(c.Cols(), 0);
}

TEST(InteractionArray, TransposedViewsAreReadAsSeen)
{
    test::ScriptedHooks hooks;
    CFloatArray stored(3, 5); // the transpose of the worked X, seen transposed
    CFloatArray x = WorkedX();
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 3; ++c)
            stored(c, r) = x(r, c);
    // Set only after the cells are filled: from here on the indexes are read as (row, column) of
    // the 5 x 3 view, while the loop above writes by storage position.
    stored.SetTransposed(true);
    CInteractionArray a;
    // Gives the term columns alone, without the main variables, hence 3 columns and AB in column
    // 0.
    a.CalcIntAndSquares(stored, WorkedTerms());
    ASSERT_EQ(a.Rows(), 5);
    ASSERT_EQ(a.Cols(), 3);
    EXPECT_TRUE(NearOrMissing(Column(a, 0), kAB, 1e-6, 1e-6));
    EXPECT_TRUE(NearOrMissing(Column(a, 1), kMinusAC, 1e-6, 1e-6));
    EXPECT_TRUE(NearOrMissing(Column(a, 2), kCC, 1e-6, 1e-6));

    // ExpandQuadFast scales a transposed source in place, as seen.
    CInteractionArray b;
    b.CopyExpand(5, 6, x);
    // The caller's source is changed: its first cell goes from 1 to (1 - 3) * 0.6324555. Pass only
    // data whose raw values are no longer needed.
    b.ExpandQuadFast(stored, WorkedTerms(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(NearOrMissing(Column(b, 3), kAB, 1e-6, 1e-6));
    EXPECT_NEAR(stored(0, 0), -2.0f * 0.6324555f, 1e-6);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// --- the analysis matrix of a table --------------------------------------------------------------

std::unique_ptr<CRawData> WorkedTable(bool bMissing)
{
    auto t = dt_test::MakeTable(3, 5);
    CFloatArray x = WorkedX();
    CMatrix* mx = t->GetRawDataMatrix();
    // The matrix counts variables and samples from 1 and takes the variable first; the array
    // counts from 0 and takes the row first.
    for (int v = 1; v <= 3; ++v)
        for (int s = 1; s <= 5; ++s)
            mx->SetValue(x(s - 1, v - 1), v, s, mx->GetStartPln());
    if (bMissing)
        mx->SetValue(m, 2, 2, mx->GetStartPln());
    return t;
}

std::vector<float> MatrixColumn(const CMatrix& mx, int32_t c)
{
    std::vector<float> v;
    for (int32_t r = 1; r <= mx.GetHeight(); ++r)
        v.push_back(mx.GetValue(c, r, 0));
    return v;
}

TEST(InteractionArray, AnalysisMatrixComputesTheTermColumns)
{
    test::ScriptedHooks hooks;
    struct Case {
        bool bMissing;
        std::vector<float> ab, cc;
    };
    // The missing cell lies in B, so it changes A*B, with the same values as in the direct
    // expansion, but leaves the square of C as it was.
    const std::vector<Case> cases = {
        {false, kAB, kCC},
        {true, {0.555492f, m, 0.0f, 0.092582f, 1.666476f}, kCC},
    };
    for (const Case& k : cases) {
        auto t = WorkedTable(k.bMissing);
        CSet x("1-3");
        // Each term is a run of variable numbers, counted from 1 and closed by a 0. A square is
        // written by naming its variable twice.
        x.GetVarInteractions().GetTermArray() = {1, 2, 0, 3, 3, 0}; // A*B, C**2
        auto mx = t->CreateXRawIntMatrix(CSet("1-5"), x);
        ASSERT_NE(mx, nullptr);
        ASSERT_EQ(mx->GetWidth(), 5);
        EXPECT_EQ(MatrixColumn(*mx, 1), (std::vector<float>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(NearOrMissing(MatrixColumn(*mx, 4), k.ab, 1e-5, 1e-6)) << k.bMissing;
        EXPECT_TRUE(NearOrMissing(MatrixColumn(*mx, 5), k.cc, 1e-5, 1e-6)) << k.bMissing;
        EXPECT_EQ(mx->GetColNames()[3]->GetName(), "V1*V2");

        // Without computing, the marker; with row flags, statistics from the flagged rows.
        auto marked = t->CreateXRawIntMatrix(CSet("1-5"), x, false);
        // The term columns still exist, so the matrix keeps its width; only their values are left
        // as missing.
        EXPECT_TRUE(NearOrMissing(MatrixColumn(*marked, 4), std::vector<float>(5, m)));
    }
    auto t = WorkedTable(false);
    CSet x("1-3");
    x.GetVarInteractions().GetTermArray() = {3, 3, 0};
    CDWordArray rows;
    rows.SetSize(5);
    rows[1] = rows[2] = rows[3] = 1; // C = 1, 2, 5: mean 8/3, variance 13/3
    auto mx = t->CreateXRawIntMatrix(CSet("1-5"), x, true, &rows);
    const double c = 8.0 / 3.0, v = 13.0 / 3.0;
    std::vector<float> want;
    // All five rows get a value although only three give the statistics. The first is (3 - 8/3)^2
    // / (13/3), about 0.0256.
    for (double cv : {3.0, 1.0, 2.0, 5.0, 4.0})
        want.push_back(float((cv - c) * (cv - c) / v));
    EXPECT_TRUE(NearOrMissing(MatrixColumn(*mx, 4), want, 1e-5, 1e-6));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// --- level codings ---------------------------------------------------------------------------------

TEST(LevelCodings, NormalizedLevels)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CInteractionArray a;
    // Level 0 becomes -1, level 1 becomes 1 and level 2 the middle value 0. A value close to an
    // index counts as that index (0.05 as 0), a missing one stays missing, and 3 is out of range:
    // missing and reported.
    a.CopyExpand(1, 6, FromRows({{0, 1, 2, m, 0.05f, 3}}));
    a.LevelIdx2Normalized();
    EXPECT_TRUE(NearOrMissing(Row(a, 0), {-1, 1, 0, m, -1, m}));
    EXPECT_EQ(hooks.internalErrors.size(), 1u); // the index 3
}

TEST(LevelCodings, DummiesAndTheirProducts)
{
    test::ScriptedHooks hooks;
    CFloatArray lv = FromRows({{0, -1, 0}, {2, 1, 3}, {1, 1, 1}});
    CDWordArray levels;
    levels.SetSize(3);
    levels[0] = 3;
    levels[1] = 2;
    levels[2] = 4;
    CInteractionArray d;
    // A variable of two levels keeps one column with its -1 or 1; one with more levels gets a 0/1
    // column per level, counted from 0. The widths are 3 + 1 + 4 = 8.
    d.CopyDummies(lv, levels);
    ASSERT_EQ(d.Cols(), 8);
    EXPECT_EQ(Row(d, 0), (std::vector<float>{1, 0, 0, -1, 1, 0, 0, 0}));
    EXPECT_EQ(Row(d, 1), (std::vector<float>{0, 0, 1, 1, 0, 0, 0, 1}));

    CInteractionTermSet t;
    t.Initialize(CSet("1-3"), 3);
    t.GetCrossTerms().AddTail(CVarWord("AC"));
    t.GetCrossTerms().AddTail(CVarWord("BC"));
    CInteractionArray e;
    // Each cross term multiplies every column of one variable with every column of the other, the
    // second running fastest: AC takes 3 * 4 = 12 columns from 8 on, BC takes 1 * 4 = 4 from 20
    // on.
    e.ExpandIntFromDummies(d, t, levels);
    ASSERT_EQ(e.Cols(), 8 + 12 + 4);
    // Row 2: levels 2 and 3 of the first and third variables meet in product column 2 x 4 + 3.
    std::vector<float> want(24, 0.0f);
    for (int32_t j = 0; j < 8; ++j)
        want[size_t(j)] = d(1, j);
    want[8 + 2 * 4 + 3] = 1.0f;
    want[20 + 3] = 1.0f;
    EXPECT_EQ(Row(e, 1), want);
    EXPECT_TRUE(hooks.internalErrors.empty());

    // Without cross terms: a copy.
    CInteractionTermSet none;
    none.Initialize(CSet("1-3"), 3);
    // The array still holds 24 columns from the call before, so this also shows that it is sized
    // anew.
    e.ExpandIntFromDummies(d, none, levels);
    EXPECT_EQ(e.Cols(), 8);
    EXPECT_EQ(Row(e, 2), Row(d, 2));
}

TEST(LevelCodings, MissingAndOutOfRangeLevelsStayInside)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CFloatArray lv = FromRows({{m, 1}, {1, 5}, {-1, 0}, {0, 0}});
    CDWordArray levels;
    levels.SetSize(2);
    levels[0] = 2;
    levels[1] = 3;
    CInteractionArray d;
    d.CopyDummies(lv, levels);
    ASSERT_EQ(d.Cols(), 4);
    EXPECT_TRUE(NearOrMissing(Row(d, 0), {m, 0, 1, 0}));
    // The refused level spoils only its own variable's three columns; the first variable keeps its
    // 1. The missing level in the row above causes no report.
    EXPECT_TRUE(NearOrMissing(Row(d, 1), {1, m, m, m})); // level 5 of 3: refused
    EXPECT_EQ(hooks.internalErrors.size(), 1u);

    CInteractionTermSet t;
    t.Initialize(CSet("1-2"), 2);
    t.GetCrossTerms().AddTail(CVarWord("AB"));
    CInteractionArray e;
    e.ExpandIntFromDummies(d, t, levels);
    ASSERT_EQ(e.Cols(), 7);
    // A missing factor makes the product missing even where the other factor is 0.
    EXPECT_TRUE(NearOrMissing(Row(e, 0), {m, 0, 1, 0, m, m, m}));
    EXPECT_TRUE(NearOrMissing(Row(e, 3), {0, 1, 0, 0, 0, 0, 0}));

    // A level count list that does not fit the columns is refused.
    CDWordArray wrong;
    // One level count for two columns: the call reports once and leaves the array without columns.
    wrong.SetSize(1);
    wrong[0] = 3;
    CInteractionArray f;
    f.CopyDummies(lv, wrong);
    EXPECT_EQ(f.Cols(), 0);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

} // namespace
