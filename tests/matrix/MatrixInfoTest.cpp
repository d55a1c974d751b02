// The matrix seen with its names and property records: lookups by number with and without
// indexes, owned and borrowed property lists, column data pointers, and matrix descriptions.

#include "MatrixTestUtil.h"

#include "engine/Threads.h"
#include "matrix/MatrixDesc.h"
#include "matrix/MatrixInfo.h"

#include <functional>

using namespace mtest;

namespace {

// Fixture with a small matrix of three columns and two rows and one property record per column and
// row. The views under test are built on pointers to these members, so the tests can change a list
// directly and see what the view makes of it. The plane name list stays empty and also serves
// wherever a test needs a name list without entries.
class MatrixInfo : public MatrixTest {
protected:
    MatrixInfo() : m(MakeFilled(3, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY))
    {
        for (int i = 0; i < 3; ++i) {
            auto v = std::make_unique<CVarProps>();
            // Raw numbers run from 1 to 3 and the sample names are S1 and S2, matching the
            // one-based numbers the lookups take.
            v->SetRawVecNo(i + 1);
            vars.push_back(std::move(v));
        }
        for (int i = 0; i < 2; ++i) {
            auto s = std::make_unique<CSamProps>();
            s->SetName("S" + std::to_string(i + 1));
            sams.push_back(std::move(s));
        }
    }
    std::unique_ptr<CMatrix> m;
    CNameList plns;
    CVarPropsList vars;
    CSamPropsList sams;
};

} // namespace

TEST_F(MatrixInfo, LookupsByNumberWithAndWithoutIndex)
{
    // The two trailing flags say whether the view owns the column and row property lists. Both are
    // false here, since the lists are fixture members.
    CMatrixInfo mi(m.get(), &m->GetColNames(), &m->GetRowNames(), &plns, &vars, &sams, false, false);
    // The same lookups run without indexes and then with them and must agree. Numbers count from
    // 1, so column 3 is vars[2].
    for (bool bIndex : {false, true}) {
        mi.IndexColProps(bIndex);
        mi.IndexRowProps(bIndex);
        mi.IndexColNames(bIndex);
        EXPECT_EQ(mi.GetColProps(1), vars[0].get());
        EXPECT_EQ(mi.GetColProps(3), vars[2].get());
        EXPECT_EQ(mi.GetRowProps(2)->GetName(), "S2");
        EXPECT_EQ(mi.GetColName(2), "C2");
        EXPECT_EQ(mi.GetRowName(1), "R1");
        // Calling through a const reference picks the const overload, which has its own checks, as
        // the separate labels below show.
        const CMatrixInfo& cmi = mi;
        EXPECT_EQ(cmi.GetColProps(2), vars[1].get());
    }
    // The view holds a pointer to the matrix's own name list, so a name set through it must appear
    // in the matrix.
    mi.SetColName(3, "third");
    EXPECT_EQ(m->GetColNames()[2]->GetName(), "third");
    // The property indexes are still on from the last pass, so these out-of-range numbers are
    // tested against indexed lookups: 0 lies below the first column and 4 above the third.
    ExpectCheck("CMatrixInfo::GetColProps-2", [&] { mi.GetColProps(0); });
    ExpectCheck("CMatrixInfo::GetColProps-3", [&] { mi.GetColProps(4); });
    ExpectCheck("CMatrixInfo::GetColProps-6", [&] { static_cast<const CMatrixInfo&>(mi).GetColProps(4); });
    ExpectCheck("CMatrixInfo::GetRowNameObj-2", [&] { mi.GetRowNameObj(3); });
    ExpectCheck("CMatrixInfo::GetPlnNameObj-3",
                [&] { static_cast<const CMatrixInfo&>(mi).GetPlnNameObj(-1); });
    ExpectCheck("CMatrixInfo::SetColName-1", [&] { mi.SetColName(1, nullptr); });
}

TEST_F(MatrixInfo, AnIndexIsASnapshot)
{
    CMatrixInfo mi(m.get(), &m->GetColNames(), &m->GetRowNames(), &plns, &vars, &sams, false, false);
    mi.IndexColProps(true);
    CVarProps* first = vars[0].get();
    // Inserting in front moves the old first record to position 1. The record object itself does
    // not move, so the raw pointer taken above stays valid.
    vars.insert(vars.begin(), std::make_unique<CVarProps>());
    mi.IndexColProps(true); // an existing index stays
    EXPECT_EQ(mi.GetColProps(1), first);
    // Only switching the index off and on again rebuilds it. Code that changes a property list
    // must do the same, or numbered lookups keep answering from the old order.
    mi.IndexColProps(false);
    mi.IndexColProps(true);
    EXPECT_EQ(mi.GetColProps(1), vars[0].get());
}

namespace {

// Counts destroyed records. It outlives a single test, so a test using it has to reset it first.
int g_nDeleted = 0;

class CCountedVarProps : public CVarProps {
public:
    ~CCountedVarProps() override { ++g_nDeleted; }
};

} // namespace

TEST_F(MatrixInfo, OwnedPropertyListsGoWithTheView)
{
    g_nDeleted = 0;
    // Allocated with new because the view takes the list over and deletes it. The test must not
    // touch this pointer once the view's scope has ended.
    auto* owned = new CVarPropsList;
    owned->push_back(std::make_unique<CCountedVarProps>());
    owned->push_back(std::make_unique<CCountedVarProps>());
    {
        // Columns are owned, and rows have no list at all. A null list is a legal state that
        // HasRowProps reports, while asking for a row record then trips a check.
        CMatrixInfo mi(m.get(), &m->GetColNames(), &m->GetRowNames(), &plns, owned, nullptr, true, false);
        EXPECT_TRUE(mi.HasColProps());
        EXPECT_FALSE(mi.HasRowProps());
        ExpectCheck("CMatrixInfo::GetRowProps-1", [&] { mi.GetRowProps(1); });
    }
    EXPECT_EQ(g_nDeleted, 2);
    CVarPropsList borrowed;
    borrowed.push_back(std::make_unique<CCountedVarProps>());
    {
        CMatrixInfo mi(m.get(), &m->GetColNames(), &m->GetRowNames(), &plns, &borrowed, &sams, false, false);
    }
    // Still 2: destroying the view left the borrowed record alone. That record goes with its local
    // list at the end of the test, after this comparison.
    EXPECT_EQ(g_nDeleted, 2);
    EXPECT_EQ(borrowed.size(), 1u);
}

TEST_F(MatrixInfo, ConstructorChecks)
{
    // Each case spoils one argument and names the check expected to catch it: no matrix, a matrix
    // without cells, no plane name list. Null property lists are passed throughout and are not the
    // reason for refusal.
    ExpectCheck("CMatrixInfo::CMatrixInfo-1",
                [&] { CMatrixInfo mi(nullptr, &plns, &plns, &plns, nullptr, nullptr, false, false); });
    CMatrix empty;
    ExpectCheck("CMatrixInfo::CMatrixInfo-2",
                [&] { CMatrixInfo mi(&empty, &plns, &plns, &plns, nullptr, nullptr, false, false); });
    ExpectCheck("CMatrixInfo::CMatrixInfo-5",
                [&] { CMatrixInfo mi(m.get(), &plns, &plns, nullptr, nullptr, nullptr, false, false); });
}

TEST_F(MatrixInfo, ColumnDataPointers)
{
    CMatrixInfo mi(m.get(), &m->GetColNames(), &m->GetRowNames(), &plns, &vars, &sams, false, false);
    mi.SetupColDataBufs();
    // Column-wise numbers lie column after column, so the third column starts after two columns of
    // two rows, 4 entries into the buffer.
    EXPECT_EQ(vars[2]->GetColData(), m->GetDataBuf() + 2 * 2);
    // Entry 1 of the second column is its second row; CellValue takes zero-based column, row and
    // plane.
    EXPECT_EQ(vars[1]->GetColData()[1], CellValue(1, 1, 0));
    auto s = MakeFilled(2, 2, 1, SEQ_COLUMNVISE, MDS_SCRATCHFILE);
    // The empty name lists and the three records for two columns pass the constructor, so the
    // check that fires below concerns the storage: column pointers lead into a memory buffer, and
    // this matrix lives in a scratch file.
    CMatrixInfo ms(s.get(), &plns, &plns, &plns, &vars, nullptr, false, false);
    ExpectCheck("CMatrixInfo::SetupColDataBufs-2", [&] { ms.SetupColDataBufs(); });
}

TEST_F(MatrixInfo, Descriptions)
{
    m->SetMatrixId(30);
    m->SetColKind(4);
    m->SetRowKind(3);
    const CMatrixDesc d(*m);
    EXPECT_EQ(d.GetMatrixId(), 30);
    EXPECT_EQ(d.GetName(), "Tai");
    EXPECT_EQ(d.GetColKind(), 4);
    EXPECT_EQ(d.GetRowKind(), 3);
    EXPECT_EQ(d.GetStartCol(), 1);
    EXPECT_EQ(d.GetWidth(), 3);
    EXPECT_EQ(d.GetHeight(), 2);
    EXPECT_EQ(d.GetDepth(), 1);
    // A number given to the constructor takes the place of the matrix's own id, 30.
    EXPECT_EQ(CMatrixDesc(*m, 1100).GetMatrixId(), 1100);
}

TEST_F(MatrixInfo, ABlockOfRowNamesIsTheirTextsWhenTaken)
{
    // Long enough for blocks to be kept for the next reader; each case changes the names in place
    // after a first block was taken and reads again: the new block has the new texts, the first
    // keeps the old ones.
    constexpr int32_t kRows = 300;
    // A change gets both the matrix and the view, so it can go through the view or alter the name
    // list behind its back.
    struct Case {
        const char* what;
        std::function<void(CMatrix&, CMatrixInfo&)> change;
    };
    // The cases differ in what a kept block could miss. Swapping changes only the order of the
    // pointers, not a text or an object. Replacing frees the old name first, so the new object may
    // land at the same address and a comparison of pointers would see no change. Setting R10 on
    // row 10 leaves the text as it was.
    const Case cases[] = {
        {"nothing", [](CMatrix&, CMatrixInfo&) {}},
        {"renamed", [](CMatrix&, CMatrixInfo& mi) { mi.SetRowName(7, "renamed"); }},
        {"swapped", [](CMatrix& m, CMatrixInfo&) { std::swap(m.GetRowNames()[0], m.GetRowNames()[1]); }},
        {"replaced",
         [](CMatrix& m, CMatrixInfo&) {
             m.GetRowNames()[4].reset();
             m.GetRowNames()[4] = MakeName("new object");
         }},
        {"same text set", [](CMatrix& m, CMatrixInfo&) { m.GetRowNames()[9]->SetName("R10"); }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CMatrix> big = MakeFilled(2, kRows, 1, SEQ_COLUMNVISE, MDS_MEMORY);
        CMatrixInfo mi(big.get(), &big->GetColNames(), &big->GetRowNames(), &plns, nullptr, nullptr, false,
                       false);
        for (bool bIndex : {false, true}) {
            mi.IndexRowNames(bIndex);
            // Taken anew in each pass, because the second pass starts from names the first has
            // already changed; swapping twice, for example, restores the original order.
            const std::vector<std::string> before = Names(big->GetRowNames());
            const std::shared_ptr<const CNameBlock> first = mi.RowNameBlock(1, kRows);
            c.change(*big, mi);
            // An index is a snapshot of the list, so after a swap or a replacement it would still
            // lead to the old name objects. Off and on rebuilds it when the pass uses an index,
            // and just leaves it off otherwise.
            mi.IndexRowNames(false);
            mi.IndexRowNames(bIndex);
            const std::shared_ptr<const CNameBlock> again = mi.RowNameBlock(1, kRows);
            const std::vector<std::string> after = Names(big->GetRowNames());
            ASSERT_EQ(first->Size(), size_t(kRows)) << c.what;
            ASSERT_EQ(again->Size(), size_t(kRows)) << c.what;
            for (int32_t r = 0; r < kRows; ++r) {
                EXPECT_EQ((*first)[size_t(r)], before[size_t(r)]) << c.what << " " << r;
                EXPECT_EQ((*again)[size_t(r)], after[size_t(r)]) << c.what << " " << r;
            }
            // A part of the rows, and rows the matrix does not have (no name).
            const std::shared_ptr<const CNameBlock> part = mi.RowNameBlock(2, 3);
            ASSERT_EQ(part->Size(), 3u);
            EXPECT_EQ((*part)[0], after[1]) << c.what;
            // Two rows from row 300 on would need row 301, which the matrix does not have, so the
            // check fires instead of a shorter block coming back.
            ExpectCheck("CMatrixInfo::GetRowNameObj-4", [&] { mi.RowNameBlock(kRows, 2); });
        }
    }
}

TEST_F(MatrixInfo, ABlockOfManyRowNamesKeepsTheTextsOfWhenItWasTakenThoughReadLater)
{
    // Many names: the block's texts are read when first asked for. Whatever happens to the names in
    // between, it reads what they were when it was taken.
    constexpr int32_t kRows = 300;
    struct Case {
        const char* what;
        std::function<void(CMatrix&, CMatrixInfo&)> change;
    };
    // Assignment changes the text while the name object stays the same, whereas the last three
    // cases destroy name objects the block may not have read yet. Cutting the list to 10 entries
    // removes 290 of them.
    const Case cases[] = {
        {"renamed", [](CMatrix&, CMatrixInfo& mi) { mi.SetRowName(7, "renamed"); }},
        {"assigned", [](CMatrix& m, CMatrixInfo&) { *m.GetRowNames()[3] = CName("assigned"); }},
        {"gone and replaced",
         [](CMatrix& m, CMatrixInfo&) {
             m.GetRowNames()[4].reset();
             m.GetRowNames()[4] = MakeName("new object");
         }},
        {"list cut", [](CMatrix& m, CMatrixInfo&) { m.GetRowNames().resize(10); }},
        {"matrix gone", [](CMatrix& m, CMatrixInfo&) { m.GetRowNames().clear(); }},
    };
    for (const Case& c : cases) {
        auto big = MakeFilled(2, kRows, 1, SEQ_COLUMNVISE, MDS_MEMORY);
        const std::vector<std::string> before = Names(big->GetRowNames());
        // Declared outside the inner scope so that it outlives the view and, after the reset
        // below, the matrix too.
        std::shared_ptr<const CNameBlock> block;
        {
            CMatrixInfo mi(big.get(), &big->GetColNames(), &big->GetRowNames(), &plns, nullptr, nullptr,
                           false, false);
            block = mi.RowNameBlock(1, kRows);
            ASSERT_EQ(block->Size(), size_t(kRows)) << c.what;
            // Makes sure the case tests what it claims: the texts are still unread when the names
            // change.
            EXPECT_TRUE(block->IsDeferred()) << c.what;
            c.change(*big, mi);
        }
        big.reset();
        ASSERT_EQ(block->Size(), size_t(kRows)) << c.what;
        // This loop reads the texts after the names, the view and the matrix are gone, so the
        // block can no longer depend on any of them.
        for (int32_t r = 0; r < kRows; ++r)
            EXPECT_EQ((*block)[size_t(r)], before[size_t(r)]) << c.what << " " << r;
    }
}

// A deferred block of many names read while one thread and then four are set: the same texts.
TEST_F(MatrixInfo, ADeferredBlockOfManyRowNamesReadsTheSameOnOneAndFourThreads)
{
    constexpr int32_t kRows = 70000;
    const std::unique_ptr<CMatrix> big = MakeFilled(1, kRows, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    CNameList& names = big->GetRowNames();
    // Mixes lengths so that parts of the block differ in size: row index 0 and 89 are empty, 3
    // gets a long text and 1 becomes "S1".
    for (int32_t r = 0; r < kRows; ++r)
        names[size_t(r)]->SetName(r % 89 == 0  ? std::string()
                                  : r % 3 == 0 ? "a longer sample name number " + std::to_string(r)
                                               : "S" + std::to_string(r));
    CMatrixInfo mi(big.get(), &big->GetColNames(), &names, &plns, nullptr, nullptr, false, false);
    std::vector<std::shared_ptr<const CNameBlock>> blocks;
    for (int32_t nThreads : {1, 4}) {
        SetEngineThreads(nThreads);
        MakeName("another name"); // no block kept from the read before
        blocks.push_back(mi.RowNameBlock(1, kRows));
        ASSERT_TRUE(blocks.back()->IsDeferred()) << nThreads;
        // A static call, not tied to one block. It forces the reading to happen now, under the
        // thread count just set, rather than at the first comparison after the loop.
        CNameBlock::RealizeDeferred(); // read on this thread count
        ASSERT_FALSE(blocks.back()->IsDeferred()) << nThreads;
    }
    SetEngineThreads(0);
    // Two distinct objects prove that the second read did not simply return the first block, which
    // would make the comparison between thread counts meaningless.
    ASSERT_NE(blocks[0], blocks[1]);
    ASSERT_EQ(blocks[0]->Size(), size_t(kRows));
    ASSERT_EQ(blocks[1]->Size(), size_t(kRows));
    EXPECT_EQ(blocks[0]->Chars(), blocks[1]->Chars());
    for (int32_t r = 0; r < kRows; ++r) {
        ASSERT_EQ((*blocks[0])[size_t(r)], names[size_t(r)]->GetName()) << r;
        ASSERT_EQ((*blocks[1])[size_t(r)], names[size_t(r)]->GetName()) << r;
    }
}

// Many names are read in parts on several threads: one thread and four give the same block, and
// it holds every row's name (long texts, empty ones, and "" for rows past the name list).
TEST_F(MatrixInfo, ABlockOfManyRowNamesIsTheSameOnOneAndFourThreads)
{
    constexpr int32_t kRows = 70000;
    const std::unique_ptr<CMatrix> big = MakeFilled(1, kRows, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    CNameList& names = big->GetRowNames();
    // Empty texts, long ones and short ones again alternate, here at indexes such as 0, 5 and 1,
    // so the parts read by different threads need unequal space.
    for (int32_t r = 0; r < kRows; ++r)
        names[size_t(r)]->SetName(r % 97 == 0  ? std::string()
                                  : r % 5 == 0 ? "a sample name of some length " + std::to_string(r)
                                               : "S" + std::to_string(r));
    // The full list comes first because the second pass shortens the same list to 68766 names and
    // destroys the rest. The matrix keeps its 70000 rows, so the last 1234 have no name object.
    for (size_t nListed : {size_t(kRows), size_t(kRows - 1234)}) {
        names.resize(nListed);
        CMatrixInfo mi(big.get(), &big->GetColNames(), &names, &plns, nullptr, nullptr, false, false);
        for (bool bIndex : {false, true}) {
            mi.IndexRowNames(bIndex);
            std::vector<std::shared_ptr<const CNameBlock>> blocks;
            for (int32_t nThreads : {1, 4}) {
                SetEngineThreads(nThreads);
                MakeName("another name"); // no block kept from the read before
                blocks.push_back(mi.RowNameBlock(1, kRows));
            }
            SetEngineThreads(0);
            ASSERT_NE(blocks[0], blocks[1]);
            ASSERT_EQ(blocks[0]->Size(), size_t(kRows));
            ASSERT_EQ(blocks[1]->Size(), size_t(kRows));
            EXPECT_EQ(blocks[0]->Chars(), blocks[1]->Chars());
            for (int32_t r = 0; r < kRows; ++r) {
                // The size test comes first so that rows past the list are never looked up in it;
                // for them an empty text is expected.
                const std::string want = size_t(r) < nListed ? names[size_t(r)]->GetName() : std::string();
                ASSERT_EQ((*blocks[0])[size_t(r)], want) << nListed << " " << bIndex << " " << r;
                ASSERT_EQ((*blocks[1])[size_t(r)], want) << nListed << " " << bIndex << " " << r;
            }
        }
    }
}
