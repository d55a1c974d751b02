// The copy of a selection out of a column-wise memory matrix and back: rows one by one when the
// runs are short, as blocks when they are long; the cells outside the selection stay.

#include "matrix/Matrix.h"
#include "matrix/PretreatFrame.h"
#include "sets/Set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(SelectionBlock, CopiesTheSelectedCellsOutAndBack)
{
    const int32_t rows = 41, cols = 5;
    struct Case {
        const char* what;
        CSet rows;
    };
    CSet mixed(3, 9);
    mixed.Add(12);
    mixed.Add(15);
    mixed.AddInterval(20, 38);
    const Case cases[] = {
        {"every other row", CSet(2, 1, rows)},
        {"every third row from the second", CSet(3, 2, rows)},
        {"single rows and long runs", mixed},
        {"one long run", CSet(4, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = std::make_unique<CMatrix>(cols, rows, 1, SEQ_COLUMNVISE, MDS_MEMORY);
        m->Initialize();
        m->SetStartCol(1);
        m->SetStartRow(1);
        m->SetStartPln(1);
        float* buf = m->GetDataBuf();
        for (int32_t k = 0; k < rows * cols; ++k)
            buf[k] = static_cast<float>(k);
        const CSet selCols(2, 4);
        pretreat::CSelectionBlock block(*m, selCols, c.rows, 1);
        ASSERT_TRUE(block.Load(false));
        ASSERT_EQ(block.Rows(), c.rows.GetSize());
        ASSERT_EQ(block.Cols(), 3);
        // the block holds the selected cells column by column, rows in order
        std::vector<int32_t> members;
        for (const CSetItem& it : c.rows.GetItems())
            for (int64_t r = it.nStartVectorNo; r <= it.nEndVectorNo; ++r)
                members.push_back(static_cast<int32_t>(r));
        float* data = block.Data();
        size_t k = 0;
        for (int32_t j = 2; j <= 4; ++j)
            for (int32_t r : members) {
                EXPECT_EQ(data[k], static_cast<float>((r - 1) + (j - 1) * rows))
                    << "row " << r << " column " << j;
                data[k] = -data[k] - 1.0f;
                ++k;
            }
        block.Store();
        // the selected cells changed, every other cell is as it was
        for (int32_t j = 1; j <= cols; ++j)
            for (int32_t r = 1; r <= rows; ++r) {
                const float before = static_cast<float>((r - 1) + (j - 1) * rows);
                const bool selected =
                    j >= 2 && j <= 4 && std::find(members.begin(), members.end(), r) != members.end();
                EXPECT_EQ(buf[(r - 1) + (j - 1) * rows], selected ? -before - 1.0f : before)
                    << "row " << r << " column " << j;
            }
    }
}

} // namespace
