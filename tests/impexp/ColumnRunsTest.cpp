// Whole columns of values at once into the import targets: the same cells, counts and progress as
// single cells, whatever the number of threads.

#include "impexp/DataCntrImpInterface.h"
#include "impexp/TableImportTarget.h"

#include "base/MissingValue.h"
#include "base/ProgressIndicator.h"
#include "datatable/RawData.h"
#include "engine/Threads.h"
#include "matrix/Matrix.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The cases further down depend on these sizes: columns 100 to 129 run past 120, and 713 rows run
// past 700.
constexpr int32_t kVars = 120;
constexpr int32_t kSams = 700;

/// A table of 7s; with bCategory variable 3 a category variable of three levels.
std::unique_ptr<CRawData> Table(bool bCategory)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CVarProps v;
    v.Initialize();
    CSamProps s;
    s.Initialize();
    t->CreateMatrix(kVars, kSams, v, s, {}, {});
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    // The fill makes untouched cells recognisable: a value written outside the delivered block
    // replaces a 7 and shows up in the comparison.
    for (int32_t c = 1; c <= kVars; ++c)
        for (int32_t r = 1; r <= kSams; ++r)
            m->SetValue(7.0f, c, r, m->GetStartPln());
    t->SetupVarDataBufs();
    if (bCategory) {
        // This list counts from 0, so index 2 is variable 3.
        CVarProps& cat = *t->GetVarPropsList()[2];
        cat.SetDataType(DT_CATEGORY);
        cat.SetVarLevelType(VL_N_LEVEL);
        cat.GetLevels().clear();
        for (const char* l : {"a", "b", "c"})
            cat.AddCatLevel(l);
    }
    return t;
}

/// Values at the edges of what a cell keeps, each of them in every position of a group of four.
std::vector<double> Values(int32_t nRows, int32_t nCols)
{
    const double kMiss = fMissing;
    // The entries sit on both sides of each limit: where a double stops fitting a float, where a
    // value is near enough to the missing value, and where tiny numbers round to zero or to the
    // smallest float.
    const std::vector<double> edges = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        1e39,
        -1e39,
        3.4028235677973366e38, // the first value that no longer rounds to a float
        3.4028235677973362e38,
        -3.4028235677973362e38,
        double(FLT_MAX),
        -double(FLT_MAX),
        3.4028235e38,
        kMiss,
        kMiss + 4e19,
        kMiss - 4e19,
        kMiss + 6e19,
        std::nextafter(kMiss + 5e19, 0.0),
        -9.9735e23,
        1e-45,
        -1e-46,
        1.4e-45,
        1e-300,
        -0.0,
        0.0,
        0.1,
        1.0 / 3.0,
        -2.5,
        1.00000005960464478, // halfway between two floats
        16777217.0,
        2.0,
    };
    std::vector<double> v(size_t(nRows) * size_t(nCols));
    // Every third value is an ordinary multiple of 0.125, exact as a float; the others walk
    // through the edges. Index 0 gives -20, index 3 gives -19.625, and index 4 takes edge (1 + 4)
    // % 30 = 5, which is -1e39.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = i % 3 == 0 ? double(i % 1000) * 0.125 - 20.0 : edges[(i / 3 + i % 5) % edges.size()];
    return v;
}

struct SOutcome {
    // Cells are kept as bit patterns because float comparison would call 0.0 and -0.0 equal and a
    // NaN unequal to itself.
    std::vector<uint32_t> bits;
    int64_t nReplaced = 0;
    int nTicks = 0;
};

/// Rows from 0 of the columns from nFirstCol, as one call of columns or as single cells.
SOutcome Deliver(bool bColumns, bool bCategory, int32_t nFirstCol, int32_t nRows, int32_t nCols)
{
    test::ScriptedHooks hooks;
    auto t = Table(bCategory);
    const CSize start{0, 0};
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), &start, 0);
    // Scripted before CanImport, so that the answer is ready when the question comes.
    hooks.AnswerNextBox(plat::IDYES); // the data beyond the table are left out
    EXPECT_TRUE(target.CanImport(CCellRange(0, nRows - 1, 0, nFirstCol + nCols - 1), {}, {}));
    target.InitImport();
    const std::vector<double> v = Values(nRows, nCols);
    if (bColumns) {
        target.PutColumnRuns(0, nFirstCol, v.data(), nRows, nCols);
    } else {
        for (int32_t c = 0; c < nCols; ++c)
            for (int32_t r = 0; r < nRows; ++r) {
                // The buffer holds one column after another, so row r of column c is at c * nRows
                // + r, the layout PutColumnRuns is handed above.
                const double x = v[size_t(c) * size_t(nRows) + size_t(r)];
                // Single cells deliver a NaN as a blank; a run can only carry it as a value, so
                // PutColumnRuns has to treat NaN the same way for the outcomes to match.
                if (std::isnan(x))
                    target.PutBlank(r, nFirstCol + c);
                else
                    target.PutValue(r, nFirstCol + c, x);
            }
    }
    SOutcome out;
    // Ticks and the replaced count are read while the import is still open. Without an indicator
    // the count is -1, which can't be confused with no ticks.
    out.nTicks = target.GetProgressIndicator() ? target.GetProgressIndicator()->GetNumTicks() : -1;
    out.nReplaced = target.GetNumReplacedWithMissing();
    target.ExitImport();
    EXPECT_TRUE(hooks.internalErrors.empty());
    const CMatrix* m = t->GetRawDataMatrix();
    // The whole table is collected, not just the delivered block, so stray writes are caught too.
    for (int32_t c = 1; c <= kVars; ++c)
        for (int32_t r = 1; r <= kSams; ++r)
            out.bits.push_back(std::bit_cast<uint32_t>(m->GetValue(c, r, m->GetStartPln())));
    return out;
}

struct SCase {
    const char* sWhat;
    bool bCategory;
    int32_t nFirstCol, nRows, nCols;
};

} // namespace

TEST(ColumnRuns, StoreWhatSingleCellsStoreOnOneThreadAndOnFour)
{
    const SCase cases[] = {
        {"every column, every row", false, 0, kSams, kVars},
        {"some columns, fewer rows", false, 5, 301, 77},
        {"rows past the last one", false, 0, kSams + 13, 40},
        {"columns past the last one", false, 100, 50, 30},
        {"a category column among them", true, 0, kSams, kVars},
    };
    for (const SCase& c : cases) {
        // The thread count outlives the call, so it is set before each delivery and put back to 0
        // at the end of every case.
        SetEngineThreads(1);
        const SOutcome single = Deliver(false, c.bCategory, c.nFirstCol, c.nRows, c.nCols);
        const SOutcome one = Deliver(true, c.bCategory, c.nFirstCol, c.nRows, c.nCols);
        SetEngineThreads(4);
        const SOutcome four = Deliver(true, c.bCategory, c.nFirstCol, c.nRows, c.nCols);
        SetEngineThreads(0);
        EXPECT_EQ(one.bits, single.bits) << c.sWhat;
        EXPECT_EQ(four.bits, single.bits) << c.sWhat;
        EXPECT_EQ(one.nReplaced, single.nReplaced) << c.sWhat;
        EXPECT_EQ(four.nReplaced, single.nReplaced) << c.sWhat;
        EXPECT_EQ(one.nTicks, single.nTicks) << c.sWhat;
        EXPECT_EQ(four.nTicks, single.nTicks) << c.sWhat;
        // Without this, equal counts of zero would satisfy the comparisons above and prove nothing
        // about replacement.
        EXPECT_GT(single.nReplaced, 0) << c.sWhat;
    }
}

TEST(ColumnRuns, TheTableTargetTakesColumnsAsSingleCells)
{
    // The table built from whole columns equals the one built cell by cell, texts of cells
    // delivered before included.
    const int32_t nRows = 90, nCols = 800;
    const std::vector<double> v = Values(nRows, nCols);
    auto build = [&](bool bColumns, bool bText) {
        test::ScriptedHooks hooks;
        CTableImportTarget target;
        EXPECT_TRUE(target.CanImport(CCellRange(0, nRows - 1, 0, nCols - 1), {}, {}));
        target.InitImport();
        // Both routes later deliver to this same cell: row 4 of column 2 is index 2 * 90 + 4 =
        // 184, which holds the edge -1e39. The column route thus also meets a column that already
        // contains a text.
        if (bText)
            target.PutText(4, 2, "abc");
        if (bColumns) {
            target.PutColumnRuns(0, 0, v.data(), nRows, nCols);
        } else {
            for (int32_t c = 0; c < nCols; ++c)
                for (int32_t r = 0; r < nRows; ++r) {
                    const double x = v[size_t(c) * size_t(nRows) + size_t(r)];
                    if (std::isnan(x))
                        target.PutBlank(r, c);
                    else
                        target.PutValue(r, c, x);
                }
        }
        const int64_t nReplaced = target.GetNumReplacedWithMissing();
        target.ExitImport();
        auto t = target.TakeTable();
        std::vector<uint32_t> bits;
        const CMatrix* m = t->GetRawDataMatrix();
        // The loops use the size of the finished table, so tables of different size give vectors
        // of different length and can't compare equal.
        for (int32_t c = 1; c <= t->GetNumVar(); ++c)
            for (int32_t r = 1; r <= t->GetNumSam(); ++r)
                bits.push_back(std::bit_cast<uint32_t>(m->GetValue(c, r, m->GetStartPln())));
        // The replaced count travels as the last element, so one comparison covers both cells and
        // count.
        bits.push_back(uint32_t(nReplaced));
        return bits;
    };
    for (bool bText : {false, true}) {
        SetEngineThreads(4);
        // Only the column route runs with four threads; the cell-by-cell table it is compared with
        // is built after the setting is back at 0.
        const std::vector<uint32_t> columns = build(true, bText);
        SetEngineThreads(0);
        EXPECT_EQ(columns, build(false, bText)) << bText;
    }
}
