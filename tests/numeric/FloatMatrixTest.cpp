/*
 * Checks matrix arithmetic in which a marker value stands for missing elements: operators on two
 * numbers, sweeps, products, functions applied in place, comparisons and tests for a diagonal.
 * Matrices are built row by row with FromRows and read back as a flat list of rows through
 * ViewValues, so expected values are written in reading order. Tests of refused arguments install
 * ScriptedHooks and let execution continue after an internal error. They then look for the tag of
 * the failed check and, in several cases, confirm that the target kept its old contents.
 */
#include "numeric/FloatMatrix.h"

#include "ArrayRows.h"

#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using numeric_test::HasTag;
using numeric_test::ViewValues;

CFloatMatrix FromRows(std::initializer_list<std::initializer_list<float>> rows)
{
    return numeric_test::ArrayFromRows<CFloatMatrix>(rows);
}

// The marker is an ordinary number that equals itself, not a NaN, which is why EXPECT_EQ can
// compare results with it.
const float M = fMissing;

} // namespace

TEST(ElementOperators, MissingAndImpossibleResultsGiveTheMarker)
{
    // Results beyond the float range become the marker instead of infinity: 3e38 + 3e38 = 6e38
    // exceeds the largest float, about 3.4e38. An infinite operand and a divisor of either zero
    // end the same way.
    struct Case {
        const char* name;
        ElementOperator op;
        float a, b, result;
    } cases[] = {
        {"add", AddMissing, 1, 2, 3},
        {"add missing", AddMissing, M, 2, M},
        {"add overflow", AddMissing, 3e38f, 3e38f, M},
        {"sub", SubtractMissing, 1, 2, -1},
        {"sub missing", SubtractMissing, 1, M, M},
        {"mul", MultiplyMissing, 3, 2, 6},
        {"mul missing", MultiplyMissing, M, M, M},
        {"mul overflow", MultiplyMissing, 1e30f, 1e30f, M},
        {"div", DivideMissing, 1, 4, 0.25f},
        {"div by zero", DivideMissing, 1, 0, M},
        {"div by minus zero", DivideMissing, 1, -0.0f, M},
        {"div missing", DivideMissing, M, 1, M},
        {"div overflow", DivideMissing, 3e38f, 1e-5f, M},
        {"div inf", DivideMissing, std::numeric_limits<float>::infinity(), 1, M},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.op(c.a, c.b), c.result) << c.name;
}

TEST(FloatMatrix, SweepByShapeOfTheArgument)
{
    CFloatMatrix a = FromRows({{1, 2}, {M, 4}, {5, 6}});
    CFloatMatrix two = FromRows({{2}});
    // A 1 x 1 argument is applied to the whole matrix. The missing element stays missing instead
    // of being doubled.
    a.Sweep(two, MultiplyMissing);
    EXPECT_EQ(ViewValues(a), (std::vector<float>{2, 4, M, 8, 10, 12}));

    CFloatMatrix b = FromRows({{1, 2}, {3, 4}});
    // A single row supplies one operand per column: 1 * 10, 2 * 100, 3 * 10, 4 * 100.
    b.Sweep(FromRows({{10, 100}}), MultiplyMissing); // per column
    EXPECT_EQ(ViewValues(b), (std::vector<float>{10, 200, 30, 400}));
    // A single column supplies one operand per row: 1 is taken from the first row and 2 from the
    // second. The next sweep adds the same amounts back.
    b.Sweep(FromRows({{1}, {2}}), SubtractMissing); // per row
    EXPECT_EQ(ViewValues(b), (std::vector<float>{9, 199, 28, 398}));
    b.Sweep(FromRows({{1, 1}, {2, 2}}), AddMissing); // element by element
    EXPECT_EQ(ViewValues(b), (std::vector<float>{10, 200, 30, 400}));

    test::ScriptedHooks hooks;
    // Without this a failed check throws, and the checks on the tag and on the untouched matrix
    // would not be reached.
    hooks.SetContinueOnInternalError(true);
    // Each refused shape has its own tag: 3 for a full matrix of another size, 1 for a row of the
    // wrong length, 2 for a column of the wrong length. b must come through all three unchanged.
    b.Sweep(FromRows({{1, 2, 3}, {4, 5, 6}}), AddMissing);
    EXPECT_TRUE(HasTag(hooks, "CFloatMatrix::Sweep(),3"));
    b.Sweep(FromRows({{1, 2, 3}}), AddMissing);
    EXPECT_TRUE(HasTag(hooks, "CFloatMatrix::Sweep(),1"));
    b.Sweep(FromRows({{1}, {2}, {3}}), AddMissing);
    EXPECT_TRUE(HasTag(hooks, "CFloatMatrix::Sweep(),2"));
    EXPECT_EQ(ViewValues(b), (std::vector<float>{10, 200, 30, 400}));
}

TEST(FloatMatrix, CentringColumnsBySweep)
{
    CFloatMatrix x = FromRows({{1, 10}, {3, 30}});
    // The swept row holds the column means, (1 + 3) / 2 = 2 and (10 + 30) / 2 = 20, so both
    // columns of the result sum to zero.
    x.Sweep(FromRows({{2, 20}}), SubtractMissing);
    EXPECT_EQ(ViewValues(x), (std::vector<float>{-1, -10, 1, 10}));
}

TEST(FloatMatrix, Products)
{
    CFloatMatrix p;
    // Multiply leaves out terms with a missing factor: 1 * 2 remains and M * 3 is dropped. An
    // element whose terms are all dropped becomes missing, as the next product shows.
    p.Multiply(FromRows({{1, M}}), FromRows({{2}, {3}}));
    EXPECT_EQ(p.ElementAt(0, 0), 2.0f);
    p.Multiply(FromRows({{M, M}}), FromRows({{2}, {3}}));
    EXPECT_EQ(p.ElementAt(0, 0), M);
    // MultiplyPlain does not look for the marker and uses it as a number, so it suits only factors
    // without missing elements.
    p.MultiplyPlain(FromRows({{1, M}}), FromRows({{2}, {3}}));
    ExpectNearRel(p.ElementAt(0, 0), 2.0 + 3.0 * M, 1e-6);

    // A (2 x 3) times B (3 x 2), checked by hand.
    CFloatMatrix a = FromRows({{1, 2, 3}, {4, 5, 6}});
    CFloatMatrix b = FromRows({{7, 8}, {9, 10}, {11, 12}});
    p.Multiply(a, b);
    EXPECT_EQ(ViewValues(p), (std::vector<float>{58, 64, 139, 154}));
    // Forming a product does not mark the result as valid, even when its elements are complete.
    EXPECT_FALSE(p.IsValid());

    // A'A of a 3 x 2 matrix, through a transposed view.
    CFloatMatrix c = FromRows({{1, 2}, {3, 4}, {5, 6}});
    CFloatMatrix ctc;
    ctc.CalcCrossProduct(c);
    EXPECT_EQ(ViewValues(ctc), (std::vector<float>{35, 44, 44, 56}));

    // This as a factor: copied first.
    CFloatMatrix s = FromRows({{1, 2}, {3, 4}});
    // The result overwrites its own factors, so writing into s directly would spoil elements still
    // needed: the first is 1 * 1 + 2 * 3 = 7, and the second still needs the old 1.
    s.Multiply(s, s);
    EXPECT_EQ(ViewValues(s), (std::vector<float>{7, 10, 15, 22}));
    // Here the target also changes shape, from 3 x 2 to 2 x 2, while being the source.
    c.CalcCrossProduct(c);
    EXPECT_EQ(ViewValues(c), (std::vector<float>{35, 44, 44, 56}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Two 2 x 3 factors do not fit, 3 columns against 2 rows. The earlier product must survive the
    // refusal.
    p.Multiply(a, a);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Multiply(),1"));
    EXPECT_EQ(ViewValues(p), (std::vector<float>{58, 64, 139, 154}));
}

// Every combination of stored and transposed factors, with odd sizes, against sums formed in
// double from the views element by element.
TEST(FloatMatrix, ProductsOfTransposedViews)
{
    // Three different sizes make a mix-up of rows, columns or inner length show up as a wrong
    // shape or value.
    const int32_t n = 7, inner = 5, m = 6;
    for (bool ta : {false, true})
        for (bool tb : {false, true}) {
            // A factor to be viewed transposed is stored with its dimensions swapped, so after
            // SetTransposed both cases present n x inner and inner x m.
            CFloatMatrix a(ta ? inner : n, ta ? n : inner), b(tb ? m : inner, tb ? inner : m);
            // The elements are small multiples of 1/4, and those of b multiples of 1/2. Products
            // are then multiples of 1/8 and sums of five are exact in float, so the exact
            // comparison below holds whatever the order of summation.
            for (int32_t i = 0; i < a.GetNumElements(); ++i)
                a.GetBuffer()[i] = 0.25f * float((i * 7) % 11) - 1.0f;
            for (int32_t i = 0; i < b.GetNumElements(); ++i)
                b.GetBuffer()[i] = 0.5f * float((i * 5) % 13) - 2.0f;
            a.SetTransposed(ta);
            b.SetTransposed(tb);
            // No element is missing, so the skipping and the plain product must agree.
            for (bool skip : {false, true}) {
                CFloatMatrix p;
                if (skip)
                    p.Multiply(a, b);
                else
                    p.MultiplyPlain(a, b);
                ASSERT_EQ(p.Rows(), n);
                ASSERT_EQ(p.Cols(), m);
                for (int32_t i = 0; i < n; ++i)
                    for (int32_t j = 0; j < m; ++j) {
                        double sum = 0.0;
                        for (int32_t k = 0; k < inner; ++k)
                            sum += double(a.ElementAt(i, k)) * b.ElementAt(k, j);
                        EXPECT_EQ(p.ElementAt(i, j), float(sum)) << ta << tb << skip << " " << i << "," << j;
                    }
            }
        }
}

TEST(FloatMatrix, ElementFunctions)
{
    CFloatMatrix a = FromRows({{4, 0, M, -0.5f}});
    // The functions work in place, hence one copy for each.
    CFloatMatrix r(a), s(a), q(a);
    // Zero has no reciprocal and -0.5 no real square root, so both give the marker, while the root
    // of zero stays 0.
    r.Reciprocal();
    EXPECT_EQ(ViewValues(r), (std::vector<float>{0.25f, M, M, -2}));
    s.SquareRoot();
    EXPECT_EQ(ViewValues(s), (std::vector<float>{2, 0, M, M}));
    q.Square();
    EXPECT_EQ(ViewValues(q), (std::vector<float>{16, 0, M, 0.25f}));
    CFloatMatrix big = FromRows({{1e30f}});
    big.Square();
    EXPECT_EQ(big.ElementAt(0, 0), M);

    CFloatMatrix i = FromRows({{2, 1, 0}, {1, M, 0}});
    // Non-square matrices are accepted: 1 is taken from (0, 0), the missing (1, 1) stays missing
    // and the third column is left alone.
    i.SubtractIdentity();
    EXPECT_EQ(ViewValues(i), (std::vector<float>{1, 1, 0, 1, M, 0}));
}

TEST(FloatMatrix, RebuildFromSingularValueDecomposition)
{
    // X = U diag(W) V' with U = I(2x2), W = (3, 2, 0), V rows as below; the zero weight is skipped.
    CFloatMatrix u = FromRows({{1, 0, 5}, {0, 1, 5}});
    CFloatMatrix w = FromRows({{3}, {2}, {0}});
    CFloatMatrix v = FromRows({{1, 0, 7}, {0, 1, 7}, {1, 1, 7}});
    CFloatMatrix x;
    // V is passed before the weights. Element (i, j) sums U(i, k) * W(k) * V(j, k), so (1, 2) is 1
    // * 2 * 1 = 2, and the result has the rows of U by the rows of V.
    x.MultiplyUVW_NM(u, v, w);
    EXPECT_EQ(x.Rows(), 2);
    EXPECT_EQ(x.Cols(), 3);
    EXPECT_EQ(ViewValues(x), (std::vector<float>{3, 0, 3, 0, 2, 2}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Two weights cannot serve three columns of U; x keeps its shape.
    x.MultiplyUVW_NM(u, v, FromRows({{1}, {1}}));
    EXPECT_TRUE(HasTag(hooks, "CFloatMatrix::MultiplyUVW_NM(),1"));
    EXPECT_EQ(x.Cols(), 3);
}

TEST(FloatMatrix, CompareUpToSign)
{
    CFloatMatrix v = FromRows({{1}, {-2}, {3}});
    CFloatMatrix mv = FromRows({{-1}, {2}, {-3}});
    CFloatMatrix z = FromRows({{0}, {0}, {0}});
    float rms = -1;
    // The result is 1 for equal matrices, -1 when one is the negative of the other and 0
    // otherwise. The rms belongs to the better sign, hence 0 here. Against zeros it is sqrt((1 + 4
    // + 9) / 3).
    EXPECT_EQ(v.Compare(mv, &rms), -1);
    EXPECT_EQ(rms, 0.0f);
    EXPECT_EQ(v.Compare(v, &rms), 1);
    EXPECT_EQ(rms, 0.0f);
    EXPECT_EQ(v.Compare(z, &rms), 0);
    ExpectNearRel(rms, std::sqrt(14.0 / 3.0), 1e-6);
    // The rms is optional. The cast picks the overload, since a bare nullptr would fit the one
    // taking a CFloatMatrixCompareInfo pointer as well.
    EXPECT_EQ(v.Compare(v, static_cast<float*>(nullptr)), 1);

    // Stored layouts are compared: a transposed view of v against v.
    CFloatMatrix vt;
    vt.Share(v);
    vt.SetTransposed(true);
    EXPECT_EQ(vt.Compare(v, &rms), 1);

    CFloatMatrix empty(0, 0);
    // Nothing to compare counts as equal with an rms of 0, not as a division by a count of zero.
    EXPECT_EQ(empty.Compare(CFloatMatrix(0, 0), &rms), 1);
    EXPECT_EQ(rms, 0.0f);

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    v.Compare(FromRows({{1}, {M}, {3}}), &rms);
    EXPECT_TRUE(HasTag(hooks, "CFloatMatrix::Compare(),3"));
    v.Compare(FromRows({{1, 2}}), &rms);
    EXPECT_TRUE(HasTag(hooks, "CFloatMatrix::Compare(),1"));
}

TEST(FloatMatrix, CompareInDetail)
{
    CFloatMatrixCompareInfo info;
    CFloatMatrix a = FromRows({{1, 2}, {3, 4}});
    EXPECT_TRUE(a.Compare(CFloatMatrix(a), &info));
    EXPECT_EQ(info.m_nNumCompared, 4);
    EXPECT_EQ(info.m_nNumDiffer, 0);
    // With no differing element the difference fields hold the marker, not 0.
    EXPECT_EQ(info.m_fMaxAbsDiff, M);
    EXPECT_EQ(info.m_fRMSRelDiffB, M);

    CFloatMatrix x = FromRows({{1, 0}});
    CFloatMatrix y = FromRows({{2, 0}});
    EXPECT_FALSE(x.Compare(y, &info));
    EXPECT_TRUE(info.m_bZeroInA);
    EXPECT_TRUE(info.m_bZeroInB);
    EXPECT_EQ(info.m_nNumCompared, 2);
    EXPECT_EQ(info.m_nNumDiffer, 1);
    // The largest difference keeps its sign, A minus B: 1 - 2 = -1. Relative to A it is -1 / 1,
    // relative to B -1 / 2.
    EXPECT_EQ(info.m_fMaxAbsDiff, -1.0f);
    ExpectNearRel(info.m_fRMSDiff, std::sqrt(1.0 / 2.0), 1e-6);
    EXPECT_EQ(info.m_fMaxRelDiffA, -1.0f);
    ExpectNearRel(info.m_fRMSRelDiffA, std::sqrt(1.0 / 2.0), 1e-6); // divisor counts the zero of A
    EXPECT_EQ(info.m_fMaxRelDiffB, -0.5f);
    ExpectNearRel(info.m_fRMSRelDiffB, 0.5, 1e-6); // divisor leaves the zero of B out

    EXPECT_FALSE(a.Compare(FromRows({{1, 2, 3}}), &info));
    EXPECT_TRUE(info.m_bDimDiffer);

    // An element missing on one side is not compared, which leaves three equal pairs. The result
    // is still false, so a count of 0 differences alone does not mean equality.
    EXPECT_FALSE(a.Compare(FromRows({{1, M}, {3, 4}}), &info));
    EXPECT_TRUE(info.m_bMissDiffer);
    EXPECT_EQ(info.m_nNumCompared, 3);
    EXPECT_EQ(info.m_nNumDiffer, 0);
}

TEST(FloatMatrix, Diagonal)
{
    // Small off-diagonal elements are tolerated: 1e-5 passes beside 1000 and 1, 0.01 beside 1 does
    // not. A zero diagonal fails in the 2 x 2 case, but a single element passes even when it is 0.
    struct Case {
        const char* name;
        CFloatMatrix m;
        bool diagonal;
    } cases[] = {
        {"identity", FromRows({{1, 0}, {0, 1}}), true},
        {"tiny off-diagonal", FromRows({{1000, 1e-5f}, {0, 1}}), true},
        {"off-diagonal", FromRows({{1, 0.01f}, {0, 1}}), false},
        {"zero diagonal", FromRows({{0, 0}, {0, 0}}), false},
        {"one element", FromRows({{0}}), true},
        {"not square", FromRows({{1, 0, 0}}), false},
        {"missing", FromRows({{1, M}, {0, 1}}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m.IsDiagonal(), c.diagonal) << c.name;

    CFloatMatrix d = FromRows({{1, 2}, {3, 4}});
    d.Diagonalize();
    EXPECT_EQ(ViewValues(d), (std::vector<float>{1, 0, 0, 4}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CFloatMatrix r = FromRows({{1, 2, 3}, {4, 5, 6}});
    // A matrix that is not square is refused and keeps its off-diagonal elements.
    r.Diagonalize();
    EXPECT_TRUE(HasTag(hooks, "CFloatMatrix::Diagonalize(),1"));
    EXPECT_EQ(r.ElementAt(0, 1), 2.0f);
}
