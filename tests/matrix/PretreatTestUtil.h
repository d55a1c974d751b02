#pragma once
// Shared pieces of the pre-treatment tests: small memory tables built from rows, sets from lists,
// and readers of rows and columns.

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "sets/Set.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace ptest {

inline constexpr float M = fMissing;

using Rows = std::vector<std::vector<float>>;

/// A one-plane (or nPlanes) memory matrix holding `rows` in every plane, start numbers 1, 1, 1.
inline std::unique_ptr<CMatrix> MakeTable(const Rows& rows, int32_t nPlanes = 1,
                                          int32_t nSeq = SEQ_COLUMNVISE, int32_t nStorage = MDS_MEMORY)
{
    const int32_t h = int32_t(rows.size());
    const int32_t w = h > 0 ? int32_t(rows[0].size()) : 0;
    auto m = std::make_unique<CMatrix>(w, h, nPlanes, nSeq, nStorage);
    m->Initialize();
    m->SetStartCol(1);
    m->SetStartRow(1);
    m->SetStartPln(1);
    for (int32_t p = 1; p <= nPlanes; ++p)
        for (int32_t r = 1; r <= h; ++r)
            for (int32_t c = 1; c <= w; ++c)
                m->SetValue(rows[size_t(r - 1)][size_t(c - 1)], c, r, p);
    return m;
}

/// The set of the listed numbers.
inline CSet SetOf(std::initializer_list<int32_t> members)
{
    CSet s;
    for (int32_t n : members)
        s.Add(n);
    return s;
}

/// The set 1 .. n.
inline CSet All(int32_t n)
{
    return CSet(1, n);
}

/// Row r (1-based) of plane p.
inline std::vector<float> RowOf(const CMatrix& m, int32_t r, int32_t p = 1)
{
    std::vector<float> v;
    for (int32_t c = 1; c <= m.GetWidth(); ++c)
        v.push_back(m.GetValue(c, r, p));
    return v;
}

/// Column c (1-based) of plane p.
inline std::vector<float> ColOf(const CMatrix& m, int32_t c, int32_t p = 1)
{
    std::vector<float> v;
    for (int32_t r = 1; r <= m.GetHeight(); ++r)
        v.push_back(m.GetValue(c, r, p));
    return v;
}

/// Every cell of plane p, row by row.
inline Rows CellsOf(const CMatrix& m, int32_t p = 1)
{
    Rows v;
    for (int32_t r = 1; r <= m.GetHeight(); ++r)
        v.push_back(RowOf(m, r, p));
    return v;
}

/// Element-wise comparison in which the marker must meet the marker exactly and numbers agree
/// within a relative tolerance (absolute below 1e-6).
inline ::testing::AssertionResult SameValues(const std::vector<float>& actual,
                                             const std::vector<float>& expected, double relTol = 2e-6)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "sizes differ: " << actual.size() << " vs " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        const bool am = actual[i] == fMissing, em = expected[i] == fMissing;
        if (am != em)
            return ::testing::AssertionFailure()
                   << "at " << i << ": " << (am ? "missing" : std::to_string(actual[i])) << " vs "
                   << (em ? "missing" : std::to_string(expected[i]));
        if (!am) {
            auto r = test::NearRel(actual[i], expected[i], relTol, 1e-6);
            if (!r)
                return r << " at " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

/// SameValues over every row.
inline ::testing::AssertionResult SameCells(const Rows& actual, const Rows& expected, double relTol = 2e-6)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "row counts differ";
    for (size_t r = 0; r < actual.size(); ++r) {
        auto res = SameValues(actual[r], expected[r], relTol);
        if (!res)
            return res << " in row " << r + 1;
    }
    return ::testing::AssertionSuccess();
}

/// A fixture with the scripted user interface (failed checks throw).
class PretreatTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;

    /// Runs f, which must fail the check `tag`.
    template <class F>
    void ExpectCheck(const std::string& tag, F f)
    {
        EXPECT_THROW(f(), CInternErrException) << tag;
        EXPECT_NE(hooks.LastInternalError().find(tag), std::string::npos)
            << "expected " << tag << ", got: " << hooks.LastInternalError();
    }
};

/// A transformation of a selection (columns, rows, plane) and its outcome.
using Op = std::function<int32_t(CMatrix&, const CSet&, const CSet&, int32_t)>;

/// One worked case: the transformation of `input` (all of it selected) gives `expected`.
struct Case {
    const char* name;
    Op op;
    Rows input;
    Rows expected;
    double tol = 2e-6;
};

/// The case on a table that is all selection.
inline void CheckWholeTable(const Case& tc)
{
    auto m = MakeTable(tc.input);
    ASSERT_EQ(tc.op(*m, All(m->GetWidth()), All(m->GetHeight()), 1), CMatrix::PRETREAT_DONE) << tc.name;
    EXPECT_TRUE(SameCells(CellsOf(*m), tc.expected, tc.tol)) << tc.name;
}

/// The case's table sits in the odd columns and odd rows of plane 2 of a larger two-plane table
/// (one column and one row more on each side of every selected one); every other cell holds a
/// sentinel that must survive.
inline void CheckScatteredSelection(const Case& tc)
{
    const int32_t w = int32_t(tc.input[0].size()), h = int32_t(tc.input.size());
    const float kSentinel = 123.5f;
    auto m = MakeTable(Rows(size_t(2 * h + 1), std::vector<float>(size_t(2 * w + 1), kSentinel)), 2);
    CSet cols, rows;
    for (int32_t c = 1; c <= w; ++c)
        cols.Add(2 * c - 1);
    for (int32_t r = 1; r <= h; ++r) {
        rows.Add(2 * r - 1);
        for (int32_t c = 1; c <= w; ++c)
            m->SetValue(tc.input[size_t(r - 1)][size_t(c - 1)], 2 * c - 1, 2 * r - 1, 2);
    }
    ASSERT_EQ(tc.op(*m, cols, rows, 2), CMatrix::PRETREAT_DONE) << tc.name;
    for (int32_t r = 1; r <= 2 * h + 1; ++r) {
        for (int32_t c = 1; c <= 2 * w + 1; ++c) {
            EXPECT_EQ(m->GetValue(c, r, 1), kSentinel) << tc.name << " plane 1 at " << c << "," << r;
            const bool bSelected = (c % 2 == 1) && (r % 2 == 1) && c < 2 * w + 1 && r < 2 * h + 1;
            if (!bSelected) {
                EXPECT_EQ(m->GetValue(c, r, 2), kSentinel) << tc.name << " at " << c << "," << r;
                continue;
            }
            const float e = tc.expected[size_t((r - 1) / 2)][size_t((c - 1) / 2)];
            EXPECT_TRUE(SameValues({m->GetValue(c, r, 2)}, {e}, tc.tol))
                << tc.name << " at " << c << "," << r;
        }
    }
}

/// The case on a row-wise table (the selection is copied through the matrix's general transfer).
inline void CheckRowWiseTable(const Case& tc)
{
    auto m = MakeTable(tc.input, 1, SEQ_ROWVISE);
    ASSERT_EQ(tc.op(*m, All(m->GetWidth()), All(m->GetHeight()), 1), CMatrix::PRETREAT_DONE) << tc.name;
    EXPECT_TRUE(SameCells(CellsOf(*m), tc.expected, tc.tol)) << tc.name;
}

/// The case's table as the columns 2 .. w + 1 of plane 2 of a two-plane table with a sentinel
/// column on each side: every row and one run of columns (worked on in place).
inline void CheckColumnRunOfAllRows(const Case& tc)
{
    const int32_t w = int32_t(tc.input[0].size()), h = int32_t(tc.input.size());
    const float kSentinel = -77.25f;
    auto m = MakeTable(Rows(size_t(h), std::vector<float>(size_t(w + 2), kSentinel)), 2);
    for (int32_t r = 1; r <= h; ++r)
        for (int32_t c = 1; c <= w; ++c)
            m->SetValue(tc.input[size_t(r - 1)][size_t(c - 1)], c + 1, r, 2);
    ASSERT_EQ(tc.op(*m, CSet(2, w + 1), All(h), 2), CMatrix::PRETREAT_DONE) << tc.name;
    for (int32_t r = 1; r <= h; ++r) {
        std::vector<float> row = RowOf(*m, r, 2);
        EXPECT_EQ(row.front(), kSentinel) << tc.name;
        EXPECT_EQ(row.back(), kSentinel) << tc.name;
        EXPECT_TRUE(SameValues(std::vector<float>(row.begin() + 1, row.end() - 1), tc.expected[size_t(r - 1)],
                               tc.tol))
            << tc.name << " row " << r;
        for (float v : RowOf(*m, r, 1))
            EXPECT_EQ(v, kSentinel) << tc.name;
    }
}

} // namespace ptest
