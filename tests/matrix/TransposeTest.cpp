// Transposition of one-plane matrices: both data sequences, memory and scratch-file storage, the
// in-place path for large blocks, name lists, and the refusals.

#include "PretreatTestUtil.h"

#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/PretreatKernels.h"

#include <numeric>

using namespace ptest;

namespace {

// Every cell (c, r) of the old matrix is cell (r, c) of the new one.
::testing::AssertionResult IsTransposeOf(const CMatrix& t, const Rows& old)
{
    // `old` is a list of rows, so its length is the old height and must turn up as the new width.
    // The sizes are compared first to keep the cell lookups below within the matrix.
    const int32_t h = int32_t(old.size()), w = int32_t(old[0].size());
    if (t.GetWidth() != h || t.GetHeight() != w)
        return ::testing::AssertionFailure() << "sizes " << t.GetWidth() << " x " << t.GetHeight();
    // GetValue takes the column first, so passing the old row there reads the transposed cell.
    // Values are only moved, never computed, which is why the comparison is exact.
    for (int32_t r = 1; r <= h; ++r)
        for (int32_t c = 1; c <= w; ++c)
            if (t.GetValue(r, c, 1) != old[size_t(r - 1)][size_t(c - 1)])
                return ::testing::AssertionFailure() << "cell " << c << "," << r;
    return ::testing::AssertionSuccess();
}

// Each value tells where it came from: zero-based column 2 of row 1 holds 1002. The values stay
// distinct up to 1000 columns.
Rows Numbered(int32_t w, int32_t h)
{
    Rows rows(static_cast<size_t>(h), std::vector<float>(static_cast<size_t>(w)));
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            rows[size_t(r)][size_t(c)] = float(c + 1000 * r);
    return rows;
}

CNameList NamesOf(std::initializer_list<const char*> texts)
{
    CNameList l;
    for (const char* t : texts)
        l.push_back(MakeName(t));
    return l;
}

// The list holds pointers, so names are compared by their text.
std::vector<std::string> Texts(const CNameList& l)
{
    std::vector<std::string> v;
    for (const auto& p : l)
        v.push_back(p->GetName());
    return v;
}

TEST_F(PretreatTest, TransposesTheWorkedExample)
{
    // Two columns, three rows, column by column: a b c | d e f.
    const float a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    auto m = MakeTable({{a, d}, {b, e}, {c, f}});
    ASSERT_EQ(m->Transpose(), CMatrix::PRETREAT_DONE);
    ASSERT_EQ(m->GetWidth(), 3);
    ASSERT_EQ(m->GetHeight(), 2);
    // Reads the buffer directly, because GetValue would hide a wrong order of the cells in memory.
    const float* p = m->GetDataBuf();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<float>(p, p + 6), (std::vector<float>{a, d, b, e, c, f}));
}

TEST_F(PretreatTest, TransposesEverySequenceAndStorage)
{
    // The last two shapes are a single column and a single row, where the cells keep their order
    // in memory and only the sizes swap.
    struct {
        int32_t nSeq;
        int32_t nStorage;
        int32_t w, h;
    } const cases[] = {
        {SEQ_COLUMNVISE, MDS_MEMORY, 4, 3},      {SEQ_ROWVISE, MDS_MEMORY, 4, 3},
        {SEQ_COLUMNVISE, MDS_SCRATCHFILE, 5, 2}, {SEQ_ROWVISE, MDS_SCRATCHFILE, 2, 5},
        {SEQ_COLUMNVISE, MDS_MEMORY, 1, 6},      {SEQ_ROWVISE, MDS_SCRATCHFILE, 7, 1},
    };
    for (const auto& tc : cases) {
        const Rows old = Numbered(tc.w, tc.h);
        auto m = MakeTable(old, 1, tc.nSeq, tc.nStorage);
        ASSERT_EQ(m->Transpose(), CMatrix::PRETREAT_DONE);
        // The transposed matrix must keep its storage kind and sequence; the data are rearranged,
        // not merely relabelled as the other sequence.
        EXPECT_EQ(m->GetDataStorage(), tc.nStorage);
        EXPECT_EQ(m->GetDataSequence(), tc.nSeq);
        EXPECT_TRUE(IsTransposeOf(*m, old)) << tc.nSeq << " " << tc.nStorage << " " << tc.w << "x" << tc.h;
        // Twice gives the original back.
        ASSERT_EQ(m->Transpose(), CMatrix::PRETREAT_DONE);
        EXPECT_TRUE(SameCells(CellsOf(*m), old, 0.0));
    }
}

TEST_F(PretreatTest, LargeBlocksTransposeInPlaceAlike)
{
    // Above the in-memory limit: the elements move within the one block.
    const int32_t w = 1009, h = 992;
    // 1009 * 992 = 1,000,928. Should the limit be raised above that, this stops the test instead
    // of letting it pass on the other path.
    ASSERT_GT(int64_t(w) * h, CMatrix::INMEMORY_LIMIT);
    for (int32_t nSeq : {SEQ_COLUMNVISE, SEQ_ROWVISE}) {
        auto m = std::make_unique<CMatrix>(w, h, 1, nSeq, MDS_MEMORY);
        m->Initialize();
        float* p = m->GetDataBuf();
        // The numbers stay far below 2^24, so each is exact in a float and no two cells are equal.
        std::iota(p, p + int64_t(w) * h, 0.0f);
        std::vector<float> before(p, p + int64_t(w) * h);
        const float* pOld = p;
        ASSERT_EQ(m->Transpose(), CMatrix::PRETREAT_DONE);
        // The same address shows that the block was reused.
        EXPECT_EQ(m->GetDataBuf(), pOld);
        ASSERT_EQ(m->GetWidth(), h);
        bool bSame = true;
        // Steps of 7 and 3 sample the million cells, and the first mismatch ends both loops.
        for (int32_t r = 0; r < h && bSame; r += 7)
            for (int32_t c = 0; c < w && bSame; c += 3) {
                // Position of the old cell, with `r` and `c` from 0 since no start numbers were
                // set on this matrix. For r = 7, c = 3 it is 7 + 992 * 3 = 2983 column by column,
                // or 3 + 1009 * 7 = 7066 row by row.
                const int64_t k = nSeq == SEQ_COLUMNVISE ? r + int64_t(h) * c : c + int64_t(w) * r;
                bSame = m->GetValue(r, c, 0) == before[size_t(k)];
            }
        EXPECT_TRUE(bSame) << nSeq;
    }
}

TEST_F(PretreatTest, InPlaceTranspositionOfManyShapes)
{
    // The shapes include single rows and columns, squares, and sizes with and without a common
    // factor.
    for (int64_t rows : {1, 2, 3, 5, 8, 13}) {
        for (int64_t cols : {1, 2, 4, 7, 12}) {
            std::vector<float> block(size_t(rows * cols));
            std::iota(block.begin(), block.end(), 0.0f);
            std::vector<float> expected(block.size());
            // The kernel takes the sizes from before the move and a block stored column by column.
            // With 2 rows and 4 columns, the cell at r = 1, c = 2 goes from 1 + 2 * 2 = 5 to 2 + 4
            // * 1 = 6.
            for (int64_t c = 0; c < cols; ++c)
                for (int64_t r = 0; r < rows; ++r)
                    expected[size_t(c + cols * r)] = block[size_t(r + rows * c)];
            pretreat::TransposeInPlace(block.data(), rows, cols);
            EXPECT_EQ(block, expected) << rows << " x " << cols;
        }
    }
}

TEST_F(PretreatTest, NameListsFollowTheirVectors)
{
    // Different list lengths, 2 and 3, make it plain whether the lists really changed sides.
    auto both = std::make_unique<CMatrix>(2, 3, 1, SEQ_COLUMNVISE, MDS_MEMORY, NamesOf({"V1", "V2"}),
                                          NamesOf({"S1", "S2", "S3"}));
    both->Initialize();
    ASSERT_EQ(both->Transpose(), CMatrix::PRETREAT_DONE);
    EXPECT_EQ(Texts(both->GetColNames()), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(Texts(both->GetRowNames()), (std::vector<std::string>{"V1", "V2"}));

    // Names on one dimension only move with it.
    auto one = std::make_unique<CMatrix>(2, 3, 1, SEQ_COLUMNVISE, MDS_MEMORY, NamesOf({"V1", "V2"}));
    one->Initialize();
    ASSERT_EQ(one->Transpose(), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(one->GetColNames().empty());
    EXPECT_EQ(Texts(one->GetRowNames()), (std::vector<std::string>{"V1", "V2"}));

    // Without names, transposing must not invent any.
    auto none = MakeTable(Numbered(2, 3));
    ASSERT_EQ(none->Transpose(), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(none->GetColNames().empty());
    EXPECT_TRUE(none->GetRowNames().empty());
}

// Only a matrix with exactly one plane can be transposed: two planes and a default-constructed
// matrix are refused by separate checks.
TEST_F(PretreatTest, TranspositionRefusals)
{
    auto two = MakeTable(Numbered(2, 2), 2);
    ExpectCheck("CMatrix::Transpose-2", [&] { (void)two->Transpose(); });
    EXPECT_EQ(two->GetWidth(), 2);
    CMatrix empty;
    ExpectCheck("CMatrix::Transpose-1", [&] { (void)empty.Transpose(); });
}

} // namespace
