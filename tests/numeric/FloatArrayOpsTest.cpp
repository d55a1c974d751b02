/*
 * Checks the CFloatArray operations that copy, join, fill, search and summarise elements. Small
 * arrays are built from rows, run through one operation and read back with ViewValues, which goes
 * through the view, so expected lists are row by row whatever the storage order. Many tests end by
 * installing ScriptedHooks with continuing switched on: a bad call must then record its tag and,
 * where checked, leave the target as it was. That part comes last because the hooks would
 * otherwise be active during the normal calls.
 */
#include "numeric/FloatArray.h"

#include "ArrayRows.h"

#include "base/Exceptions.h"

#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

using numeric_test::HasTag;
using numeric_test::ViewValues;

// A plain array from rows given as lists, valid.
CFloatArray FromRows(std::initializer_list<std::initializer_list<float>> rows)
{
    CFloatArray a = numeric_test::ArrayFromRows<CFloatArray>(rows);
    // A freshly sized array is not valid, and writing its elements does not change that, so the
    // flag is set by hand.
    a.SetValid(true);
    return a;
}

// A one-column array, one row per value. Unlike FromRows it leaves the valid flag unset, so use it
// where that flag does not matter.
CFloatArray Column(std::initializer_list<float> values)
{
    CFloatArray a(static_cast<int32_t>(values.size()), 1);
    int32_t r = 0;
    for (float v : values)
        a.ElementAt(r++, 0) = v;
    return a;
}

// One flag per row of the full array; non-zero selects the row.
CDWordArray Flags(std::initializer_list<uint32_t> f)
{
    CDWordArray a;
    for (uint32_t x : f)
        a.Add(x);
    return a;
}

// The missing-value marker, short enough to stand inside the expected lists.
const float M = fMissing;

} // namespace

TEST(FloatArrayOps, SwapRows)
{
    CFloatArray a = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    a.SwapRows(0, 2);
    EXPECT_EQ(ViewValues(a), (std::vector<float>{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
    // Swapping a row with itself must not disturb it.
    a.SwapRows(1, 1);
    EXPECT_EQ(ViewValues(a), (std::vector<float>{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Both indexes are outside the three rows, and both tags are expected from this one call: the
    // first failed check does not keep the second from being made.
    a.SwapRows(-1, 3);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::SwapRows(),1"));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::SwapRows(),4"));
    EXPECT_EQ(a.ElementAt(0, 0), 9.0f);
}

TEST(FloatArrayOps, CopyRowAndColumnVectors)
{
    CFloatArray a(2, 2);
    a.Fill(0.0f);
    CFloatArray src = FromRows({{1, 2}, {3, 4}});
    a.CopyColVector(1, src, 0);
    // The order matters for the result: the column copy gives {0,1},{0,3}, then row 0 is
    // overwritten with {3,4}, so the 1 is lost and the 3 in row 1 stays.
    a.CopyRowVector(0, src, 1);
    EXPECT_EQ(ViewValues(a), (std::vector<float>{3, 4, 0, 3}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    CFloatArray tall(3, 1);
    a.CopyColVector(0, tall, 0);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopyColVector(),5"));
    a.CopyRowVector(0, src, 2);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopyRowVector(),4"));
    EXPECT_EQ(ViewValues(a), (std::vector<float>{3, 4, 0, 3}));
}

TEST(FloatArrayOps, SelectRowsAndExpandThemBack)
{
    CFloatArray src = FromRows({{1, 2}, {3, 4}, {5, 6}});
    CDWordArray flags = Flags({1, 0, 1});
    CFloatArray sel;
    sel.CopyRowVectors(src, flags);
    EXPECT_EQ(sel.Rows(), 2);
    EXPECT_EQ(ViewValues(sel), (std::vector<float>{1, 2, 5, 6}));

    CFloatArray back;
    // The inverse of the selection: rows of sel go back to the flagged places and the unflagged
    // row 1 is filled with the marker.
    back.CopyRowsExpand(sel, flags);
    EXPECT_EQ(ViewValues(back), (std::vector<float>{1, 2, M, M, 5, 6}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Three flags set for two source rows: the source runs out, tag 1.
    back.CopyRowsExpand(sel, Flags({1, 1, 1}));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopyRowsExpand(),1"));
    hooks.internalErrors.clear();
    // One flag set for two source rows: rows are left over, tag 2. The list is cleared before so
    // that the absence of tag 1 says something about this call alone.
    back.CopyRowsExpand(sel, Flags({1, 0, 0}));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopyRowsExpand(),2"));
    EXPECT_FALSE(HasTag(hooks, "CFloatArray::CopyRowsExpand(),1"));
    hooks.internalErrors.clear();
    // Two flags for three rows: the flag count has to match the rows of the source.
    sel.CopyRowVectors(src, Flags({1, 0}));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopyRowVectors(),1"));
}

TEST(FloatArrayOps, SubmatrixAndExpand)
{
    CFloatArray a(3, 3);
    a.Fill(0.0f);
    CFloatArray src = FromRows({{1, 2}, {3, 4}});
    // Target position first, then source position, then the size of the block: the 2x2 source
    // lands in the lower right corner of the 3x3 array.
    a.CopySubmatrix(1, 1, src, 0, 0, 2, 2);
    EXPECT_EQ(ViewValues(a), (std::vector<float>{0, 0, 0, 0, 1, 2, 0, 3, 4}));

    CFloatArray e;
    e.CopyExpand(3, 4, src);
    EXPECT_EQ(e.Rows(), 3);
    EXPECT_EQ(e.Cols(), 4);
    EXPECT_EQ(e.ElementAt(1, 1), 4.0f);

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Starting at 2, two rows and two columns would reach index 3 of a 3x3 array, so both
    // directions are reported and element (2,2) keeps its 4.
    a.CopySubmatrix(2, 2, src, 0, 0, 2, 2);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopySubmatrix(),1"));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopySubmatrix(),2"));
    EXPECT_EQ(a.ElementAt(2, 2), 4.0f);
    hooks.internalErrors.clear();
    // The new size may not be smaller than the source: one row cannot hold two.
    e.CopyExpand(1, 4, src);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopyExpand(),1"));
}

TEST(FloatArrayOps, CopyTransposed)
{
    CFloatArray a = FromRows({{1, 2, 3}, {4, 5, 6}});
    CFloatArray t;
    t.CopyTransposed(a);
    EXPECT_FALSE(t.IsTransposed());
    EXPECT_EQ(t.Rows(), 3);
    EXPECT_EQ(ViewValues(t), (std::vector<float>{1, 4, 2, 5, 3, 6}));

    // Of a transposed view: that same view, copied.
    CFloatArray v;
    v.Share(a);
    v.SetTransposed(true);
    CFloatArray u;
    u.CopyTransposed(v);
    EXPECT_EQ(ViewValues(u), ViewValues(v));

    // Source and target are the same object here, so the elements must be read before the array is
    // resized or overwritten.
    a.CopyTransposed(a); // into itself
    EXPECT_EQ(ViewValues(a), (std::vector<float>{1, 4, 2, 5, 3, 6}));
}

TEST(FloatArrayOps, CopyNonMissing)
{
    CFloatArray a = FromRows({{1, M}, {M, 2}, {3, 4}});
    CFloatArray nm;
    // With true the index names a column: column 1 holds M, 2, 4, and the marker is dropped to
    // leave two rows.
    a.CopyNonMissing(true, 1, &nm);
    EXPECT_EQ(nm.Rows(), 2);
    EXPECT_EQ(nm.Cols(), 1);
    EXPECT_EQ(ViewValues(nm), (std::vector<float>{2, 4}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // The row direction is refused even though row 0 exists, and the target keeps the two rows of
    // the call before.
    a.CopyNonMissing(false, 0, &nm);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CopyNonMissing(),1"));
    EXPECT_EQ(nm.Rows(), 2);
}

TEST(FloatArrayOps, Concatenation)
{
    CFloatArray a = FromRows({{1, 2, 3}, {4, 5, 6}});
    CFloatArray c;
    c.ConcatenateCols(a, a);
    EXPECT_EQ(c.Rows(), 2);
    EXPECT_EQ(c.Cols(), 6);
    EXPECT_EQ(ViewValues(c), (std::vector<float>{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));

    CFloatArray b = FromRows({{7}, {8}});
    c = a;
    // The target is also the left operand. Its elements have to be saved before it takes on the
    // wider size.
    c.ConcatenateCols(c, b); // uses the old contents of c
    EXPECT_EQ(ViewValues(c), (std::vector<float>{1, 2, 3, 7, 4, 5, 6, 8}));

    // Rows of two transposed views equal rows of their plain copies.
    CFloatArray v1, v2;
    v1.Share(a);
    v1.SetTransposed(true);
    CFloatArray bb = FromRows({{9, 10, 11}, {12, 13, 14}});
    v2.Share(bb);
    v2.SetTransposed(true);
    CFloatArray r1, r2;
    r1.ConcatenateRows(v1, v2);
    // The copy constructor resolves the transposed view into plain storage, so r2 is the reference
    // for joining views directly.
    r2.ConcatenateRows(CFloatArray(v1), CFloatArray(v2));
    EXPECT_EQ(r1.Rows(), 6);
    EXPECT_EQ(ViewValues(r1), ViewValues(r2));
    EXPECT_EQ(ViewValues(r1), (std::vector<float>{1, 4, 2, 5, 3, 6, 9, 12, 10, 13, 11, 14}));

    CFloatArray cc;
    // Each view is 3x2, so the result is 3x4; its first row is 1, 4 from v1 followed by 9, 12 from
    // v2.
    cc.ConcatenateCols(v1, b.Rows() == 2 ? v2 : v1); // transposed operands, element by element
    EXPECT_EQ(ViewValues(cc), (std::vector<float>{1, 4, 9, 12, 2, 5, 10, 13, 3, 6, 11, 14}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Two rows cannot stand beside three; in the next call three columns cannot stand above one.
    c.ConcatenateCols(a, Column({1, 2, 3}));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::ConcatenateCols(),1"));
    c.ConcatenateRows(a, b);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::ConcatenateRows(),1"));
}

TEST(FloatArrayOps, Fill)
{
    CFloatArray a(2, 2);
    // The arguments are start value, first row and column, increment, row step and column step.
    // Values run down the columns, 1, 2 then 3, 4, which reads 1, 3, 2, 4 row by row.
    a.Fill(1, 0, 0, 1, 1, 1);
    EXPECT_EQ(ViewValues(a), (std::vector<float>{1, 3, 2, 4}));

    CFloatArray b(4, 2);
    b.Fill(0.0f);
    // Increment 0 keeps the value at 5, and row step 2 from row 1 reaches rows 1 and 3.
    b.Fill(5, 1, 0, 0, 2, 1);
    EXPECT_EQ(ViewValues(b), (std::vector<float>{0, 0, 5, 5, 0, 0, 5, 5}));

    CFloatArray i(2, 3);
    // The array need not be square: the ones stop at the shorter side.
    i.SetIdentity();
    EXPECT_EQ(ViewValues(i), (std::vector<float>{1, 0, 0, 0, 1, 0}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    b.Fill(1, 4, 0);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Fill(),1"));
    b.Fill(1, 0, 0, 0, 0, 1); // a zero step would never end
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Fill(),3"));
    EXPECT_EQ(b.ElementAt(0, 0), 0.0f);
}

TEST(FloatArrayOps, RandomFills)
{
    std::srand(12345);
    CFloatArray a(50, 20);
    a.FillRandomUniform(-2.0f, 3.0f);
    std::set<float> seen;
    for (float v : ViewValues(a)) {
        EXPECT_GE(v, -2.0f);
        // The upper bound is excluded, the lower one is not.
        EXPECT_LT(v, 3.0f);
        seen.insert(v);
    }
    // Of 1000 elements more than half must differ, so one value repeated over the array would not
    // pass.
    EXPECT_GT(seen.size(), 500u);

    a.FillRandomInteger(3);
    std::vector<float> values = ViewValues(a);
    std::set<float> ints(values.begin(), values.end());
    // The limit itself is not drawn, and in 1000 draws each of 0, 1 and 2 has to turn up.
    EXPECT_EQ(ints, (std::set<float>{0, 1, 2}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    // Equal bounds leave no value to draw, and neither does an integer limit of 0.
    a.FillRandomUniform(1.0f, 1.0f);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::FillRandomUniform(),1"));
    a.FillRandomInteger(0);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::FillRandomInteger(),1"));
}

TEST(FloatArrayOps, CountsAndExtremes)
{
    // The marker counts as non-zero: M and 2 make two. CalcNumMissing counts the markers alone.
    EXPECT_EQ(Column({0, M, 2}).CalcNumNonZero(), 2);
    EXPECT_EQ(Column({0, M, 2, M}).CalcNumMissing(), 2);

    // MinAbs and MaxAbs compare magnitudes but return the element with its sign: {-5, 4} gives 4
    // and -5. MinAbsNonZero also passes over zeros, so {0, -2, 3} gives -2. With nothing left to
    // compare the answer is M.
    struct Case {
        const char* name;
        CFloatArray a;
        float min, max, minAbs, maxAbs, minAbsNonZero;
    } cases[] = {
        {"only markers", Column({M, M}), M, M, M, M, M},
        {"ties keep the first", Column({3, M, 1, 1}), 1, 3, 1, 3, 1},
        {"signs", Column({-5, 4}), -5, 4, 4, -5, 4},
        {"zero", Column({0, -2, 3}), -2, 3, 0, 3, -2},
        {"empty", CFloatArray(0, 0), M, M, M, M, M},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Min(), c.min) << c.name;
        EXPECT_EQ(c.a.Max(), c.max) << c.name;
        EXPECT_EQ(c.a.MinAbs(), c.minAbs) << c.name;
        EXPECT_EQ(c.a.MaxAbs(), c.maxAbs) << c.name;
        EXPECT_EQ(c.a.MinAbsNonZero(), c.minAbsNonZero) << c.name;
    }
    // Ties keep the earliest element: -3 and 3 have the same magnitude.
    EXPECT_EQ(Column({-3, 3}).MaxAbs(), -3.0f);
    EXPECT_EQ(Column({3, -3}).MinAbs(), 3.0f);

    CFloatArray a = FromRows({{1, M, 7}, {-2, 5, M}});
    // False picks a row and true a column. The four-number form takes first and last row, then
    // first and last column, all inclusive: rows 0 to 1 and columns 1 to 2 hold 7 and 5, so the
    // minimum is 5.
    EXPECT_EQ(a.Min(false, 0), 1.0f);
    EXPECT_EQ(a.Max(false, 1), 5.0f);
    EXPECT_EQ(a.Min(true, 1), 5.0f);
    EXPECT_EQ(a.Max(true, 0), 1.0f);
    EXPECT_EQ(a.Min(0, 1, 1, 2), 5.0f);
    EXPECT_EQ(a.Max(0, 1, 0, 1), 5.0f);
    float lo = 0, hi = 0;
    a.MinMax(&lo, &hi);
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, 7.0f);
    // Markers are left out of the sum, so a column of markers has norm 0.
    ExpectNearRel(a.Norm(), std::sqrt(1.0 + 49 + 4 + 25), 1e-6);
    EXPECT_EQ(Column({M}).Norm(), 0.0f);

    CFloatArray counts;
    // False counts the non-missing elements of each row, true those of each column; the result
    // array is resized to fit.
    a.CalcNumElements(false, &counts);
    EXPECT_EQ(ViewValues(counts), (std::vector<float>{2, 2}));
    a.CalcNumElements(true, &counts);
    EXPECT_EQ(ViewValues(counts), (std::vector<float>{2, 1, 1}));

    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(a.Min(false, 2), M);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Min 1"));
    EXPECT_EQ(a.Max(true, 3), M);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Max 2"));
    // The rows run backwards and column 3 does not exist; both are reported and M comes back
    // instead of a number.
    EXPECT_EQ(a.Min(1, 0, 0, 3), M);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Min 3"));
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Min 6"));
    EXPECT_EQ(a.Max(0, 2, 0, 0), M);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::Max 4"));
    a.MinMax(nullptr, &hi);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::MinMax,1"));
    a.CalcNumElements(true, nullptr);
    EXPECT_TRUE(HasTag(hooks, "CFloatArray::CalcNumElements()"));
}

TEST(FloatArrayOps, FindValueInAscendingColumn)
{
    // The fraction is the position between the two rows: 3 lies at (3-2)/(4-2) = 0.5 between rows
    // 1 and 2. The value 2 belongs to the interval that starts with it, and the last value 4 to
    // the one it ends. Outside the column both rows name the nearest end and the fraction is M.
    CFloatArray a = Column({1, 2, 4});
    struct Case {
        float value;
        int32_t low, high;
        float fraction;
    } cases[] = {
        {3, 1, 2, 0.5f}, {4, 1, 2, 1.0f}, {1, 0, 1, 0.0f}, {2, 1, 2, 0.0f}, {0.5f, 0, 0, M}, {5, 2, 2, M},
    };
    for (const auto& c : cases) {
        // The -9 is no possible row, so an output left unwritten shows up.
        int32_t lo = -9, hi = -9;
        EXPECT_EQ(a.FindValue(c.value, &lo, &hi, 0), c.fraction) << c.value;
        EXPECT_EQ(lo, c.low) << c.value;
        EXPECT_EQ(hi, c.high) << c.value;
    }
    CFloatArray flat = Column({2, 2, 2});
    int32_t lo = 0, hi = 0;
    // Equal neighbours would make the plain formula 0/0; the result must be 1 instead.
    EXPECT_EQ(flat.FindValue(2, &lo, &hi, 0), 1.0f);
    // Fewer than two rows: never a row outside the column.
    CFloatArray one = Column({1});
    for (float v : {0.0f, 1.0f, 2.0f}) {
        // For a single row the test looks at the row numbers and leaves the returned fraction
        // open.
        one.FindValue(v, &lo, &hi, 0);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 0);
    }
}

TEST(FloatArrayOps, DifferenceRows)
{
    CFloatArray a = FromRows({{1, 10}, {4, 20}, {9, 25}});
    // Each row loses the original row above it, 9-4 = 5 and not 9-3, so the old values must still
    // be there when they are needed. The first row becomes zero.
    a.DifferenceRows();
    EXPECT_EQ(ViewValues(a), (std::vector<float>{0, 0, 3, 10, 5, 5}));
}

TEST(FloatArrayOps, FormatWithMissing)
{
    // The text is fitted to the width in the format: 5 leaves room for "m", 10 for the whole word,
    // both right-aligned.
    EXPECT_EQ(FormatWithMissing(M, "%5.2f"), "    m");
    EXPECT_EQ(FormatWithMissing(M, "%10.3f"), "   missing");
    EXPECT_EQ(FormatWithMissing(1.5f, "%6.2f"), "  1.50");
}

TEST(FloatArrayOps, RandomNoiseLeavesMissingValuesAndClearsTheView)
{
    CFloatArray a = FromRows({{1, M, 3}, {4, 5, 6}});
    a.SetTransposed(true);
    // Zero noise isolates the side effect: the values stay, while the transposed flag is cleared
    // and the stored 2x3 shape returns.
    a.AddRandomNoise(0.0f, 0.0f);
    EXPECT_FALSE(a.IsTransposed());
    EXPECT_EQ(ViewValues(a), (std::vector<float>{1, M, 3, 4, 5, 6}));

    a.AddRandomNoise(0.5f, 10.0f);
    EXPECT_EQ(a.ElementAt(0, 1), M);
    int changed = 0;
    for (float v : ViewValues(a))
        if (v != M && v != 1 && v != 3 && v != 4 && v != 5 && v != 6)
            ++changed;
    // Five elements are not missing. Asking for four allows one to stay as it was or to land on
    // another of the listed numbers.
    EXPECT_GE(changed, 4);
}
