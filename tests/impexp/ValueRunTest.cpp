// Runs of values into the import targets: the same cells, counts and progress as the single calls.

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

/// A 5 x 4 table of 7s: variable 2 a category variable of three levels, variable 3 a mixture
/// variable between 0 and 1.
std::unique_ptr<CRawData> Table()
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CVarProps v;
    v.Initialize();
    CSamProps s;
    s.Initialize();
    CNameList vn, sn;
    for (int32_t i = 0; i < 5; ++i)
        vn.push_back(MakeName("v" + std::to_string(i + 1)));
    for (int32_t i = 0; i < 4; ++i)
        sn.push_back(MakeName("s" + std::to_string(i + 1)));
    t->CreateMatrix(5, 4, v, s, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int32_t c = 1; c <= 5; ++c)
        for (int32_t r = 1; r <= 4; ++r)
            m->SetValue(7.0f, c, r, m->GetStartPln());
    t->SetupVarDataBufs();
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

SOutcome Deliver(int32_t nCompareMode, bool bRuns)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    const CSize start{0, 0};
    CRawDataImpInterface target(IMPORT_PASTE, t.get(), &start, nCompareMode);
    hooks.AnswerNextBox(plat::IDYES); // the compare question (when comparing)
    hooks.AnswerNextBox(plat::IDYES); // the data beyond the table are left out
    EXPECT_TRUE(target.CanImport(CCellRange(0, 9, 0, 6), {}, {}));
    target.InitImport();
    for (const SRun& r : Runs()) {
        if (bRuns) {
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
