// Runs of values into the import targets: the same cells, counts and progress as the single calls.

#include "ImpExpSupport.h"

#include "impexp/DataCntrImpInterface.h"
#include "impexp/TableImportTarget.h"

#include "base/MissingValue.h"
#include "base/ProgressIndicator.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A table of 7s (5 x 4 unless given): variable 2 a category variable of three levels, variable 3
/// a mixture variable between 0 and 1.
std::unique_ptr<CRawData> Table(int32_t nVars = 5, int32_t nSams = 4)
{
    auto t = ie_test::FilledTable(nVars, nSams, 7.0f);
    CVarProps& cat = *t->GetVarPropsList()[1];
    cat.SetDataType(DT_CATEGORY);
    cat.SetVarLevelType(VL_N_LEVEL);
    cat.GetLevels().clear();
    for (const char* l : {"a", "b", "c"})
        cat.AddCatLevel(l);
    CVarProps& mix = *t->GetVarPropsList()[2];
    mix.SetVarLevelType(VL_REAL_VALUE);
    mix.AddContLevel(0.0f);
    mix.AddContLevel(1.0f);
    mix.SetDataType(DT_MIXTURE);
    return t;
}

std::vector<uint32_t> Bits(CRawData& t)
{
    std::vector<uint32_t> out;
    const CMatrix* m = t.GetRawDataMatrix();
    for (int32_t c = 1; c <= t.GetNumVar(); ++c)
        for (int32_t r = 1; r <= t.GetNumSam(); ++r)
            out.push_back(std::bit_cast<uint32_t>(m->GetValue(c, r, m->GetStartPln())));
    return out;
}

struct SRun {
    int32_t nRow, nCol;
    bool bColumn;
    std::vector<double> values;
    bool bCells = false; ///< delivered cell by cell in both ways
};

/// Values that each column kind takes, changes or refuses.
const std::vector<SRun>& Runs()
{
    static const std::vector<SRun> runs = {
        {0, 0, false, {1.5, 2.0, 0.5, 3.0, 1e39, 9.0, 8.0}}, // past the table's last column
        {1, 0, false, {kNaN, 1.25, 2.0, -1.0, double(fMissing)}},
        {2, 0, false, {3.4028235e38, 5.0, 1.0, 2.0, -1e39}},
        {0, 4, true, {0.25, kNaN, 1e-45, 4.0, 5.0, 6.0}}, // past the table's last row
        {1, 1, true, {1.0, 2.0, kNaN}},
        {1, 2, true, {0.0, 1.5, 1.0}},
        {3, 5, false, {1.0, 2.0}}, // wholly outside
        {9, 0, true, {1.0}},
    };
    return runs;
}

struct SOutcome {
    std::vector<uint32_t> bits;
    int64_t nReplaced = 0;
    int nTicks = 0;
};

/// Whole rows one below the other, which the target holds and writes column by column, mixed with
/// runs and cells that make it write them first, over a 40 x 12 table.
const std::vector<SRun>& RowRuns()
{
    static const std::vector<SRun> runs = [] {
        std::vector<SRun> out;
        auto row = [&out](int32_t r, int32_t c0, int32_t c1) {
            SRun run{r, c0, false, {}};
            for (int32_t c = c0; c < c1; ++c) {
                const int32_t k = r * 41 + c * 7;
                run.values.push_back(k % 11 == 0 ? kNaN : k % 17 == 0 ? 1e39 : double(k % 13) - 3.25);
            }
            out.push_back(run);
        };
        for (int32_t r = 0; r < 4; ++r)
            row(r, 20, 40);                                // held
        out.push_back({2, 25, false, {-8.5, kNaN}, true}); // cells of a held row
        for (int32_t r = 4; r < 6; ++r)
            row(r, 20, 40);
        row(6, 0, 40); // the category and mixture columns: written at once
        for (int32_t r = 7; r < 10; ++r)
            row(r, 22, 47); // past the last column
        out.push_back({0, 30, true, {1.0, kNaN, 2.5, 1e39, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0}});
        for (int32_t r = 10; r < 14; ++r)
            row(r, 16, 40); // past the last row
        return out;
    }();
    return runs;
}

SOutcome Deliver(int32_t nCompareMode, bool bRuns, bool bRowRuns = false)
{
    test::ScriptedHooks hooks;
    auto t = bRowRuns ? Table(40, 12) : Table();
    const CSize start{0, 0};
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), &start, nCompareMode);
    hooks.AnswerNextBox(plat::IDYES); // the compare question (when comparing)
    hooks.AnswerNextBox(plat::IDYES); // the data beyond the table are left out
    EXPECT_TRUE(target.CanImport(bRowRuns ? CCellRange(0, 13, 0, 46) : CCellRange(0, 9, 0, 6), {}, {}));
    target.InitImport();
    for (const SRun& r : bRowRuns ? RowRuns() : Runs()) {
        if (bRuns && !r.bCells) {
            target.PutValueRun(r.nRow, r.nCol, r.bColumn, r.values.data(), int32_t(r.values.size()));
            continue;
        }
        for (size_t i = 0; i < r.values.size(); ++i) {
            const int32_t row = r.bColumn ? r.nRow + int32_t(i) : r.nRow;
            const int32_t col = r.bColumn ? r.nCol : r.nCol + int32_t(i);
            if (std::isnan(r.values[i]))
                target.PutBlank(row, col);
            else
                target.PutValue(row, col, r.values[i]);
        }
    }
    SOutcome out;
    out.nTicks = target.GetProgressIndicator() ? target.GetProgressIndicator()->GetNumTicks() : -1;
    out.nReplaced = target.GetNumReplacedWithMissing();
    target.ExitImport();
    EXPECT_TRUE(hooks.internalErrors.empty());
    out.bits = Bits(*t);
    return out;
}

} // namespace

TEST(ValueRun, StoresWhatSingleCellsStore)
{
    for (int32_t nMode : {0, 1, 2}) {
        const SOutcome single = Deliver(nMode, false);
        const SOutcome run = Deliver(nMode, true);
        EXPECT_EQ(run.bits, single.bits) << nMode;
        EXPECT_EQ(run.nReplaced, single.nReplaced) << nMode;
        EXPECT_EQ(run.nTicks, single.nTicks) << nMode;
        EXPECT_GT(single.nReplaced, 0) << nMode;
    }
}

TEST(ValueRun, RowsOneBelowTheOtherStoreWhatSingleCellsStore)
{
    for (int32_t nMode : {0, 1, 2}) {
        const SOutcome single = Deliver(nMode, false, true);
        const SOutcome run = Deliver(nMode, true, true);
        EXPECT_EQ(run.bits, single.bits) << nMode;
        EXPECT_EQ(run.nReplaced, single.nReplaced) << nMode;
        EXPECT_EQ(run.nTicks, single.nTicks) << nMode;
        EXPECT_GT(single.nReplaced, 0) << nMode;
    }
}

TEST(ValueRun, ReplacesTextsTheTableTargetHolds)
{
    auto deliver = [](bool bRuns) {
        test::ScriptedHooks hooks;
        CTableImportTarget t;
        EXPECT_TRUE(t.CanImport(CCellRange(0, 1, 0, 2), {}, {}));
        t.InitImport();
        EXPECT_TRUE(t.PutText(0, 0, "word"));
        EXPECT_TRUE(t.PutText(1, 0, "other"));
        const double row[] = {4.0, kNaN, 1e39};
        if (bRuns) {
            t.PutValueRun(0, 0, false, row, 3);
        } else {
            t.PutValue(0, 0, row[0]);
            t.PutBlank(0, 1);
            t.PutValue(0, 2, row[2]);
        }
        const double second[] = {2.0, 3.0};
        t.PutValueRun(1, 1, false, second, 2);
        t.ExitImport();
        auto table = t.TakeTable();
        EXPECT_NE(table, nullptr);
        struct {
            std::vector<uint32_t> bits;
            int64_t nDropped;
            bool bCategory;
        } out{table ? Bits(*table) : std::vector<uint32_t>{}, t.GetNumCellsDropped(),
              table && table->GetXVarProps(1)->IsCategoryVar()};
        return out;
    };
    const auto single = deliver(false);
    const auto run = deliver(true);
    EXPECT_EQ(run.bits, single.bits);
    EXPECT_EQ(run.nDropped, single.nDropped);
    EXPECT_EQ(run.bCategory, single.bCategory);
    ASSERT_EQ(single.bits.size(), 6u);
    EXPECT_EQ(single.bits[0], std::bit_cast<uint32_t>(4.0f)); // the value replaced the text
}
