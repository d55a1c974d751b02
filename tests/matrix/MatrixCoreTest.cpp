// The data matrix: construction, addressing, single cells, copying, emptying, resizing, storage
// changes, scratch files, cell texts and the stored image.

#include "MatrixTestUtil.h"

#include "numeric/FloatArray.h"
#include "platform/TempFiles.h"
#include "store/KestFile.h"

#include <cstdlib>
#include <filesystem>

using namespace mtest;

namespace {

class MatrixCore : public MatrixTest {};

// Each element equals its own position, so a value read through the matrix tells which place in
// the buffer was addressed.
std::vector<float> Iota(int n)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = float(i);
    return v;
}

/// A memory matrix owning a copy of `values`.
std::unique_ptr<CMatrix> OverValues(const std::vector<float>& values, int32_t w, int32_t h, int32_t d,
                                    int32_t seq)
{
    // The last constructor argument hands the buffer to the matrix, so it is taken from the
    // matrix's own allocator and not freed here. The caller must pass exactly w * h * d values;
    // nothing here compares the count with the sizes.
    float* p = CMatrix::AllocDataBuf(int64_t(values.size()));
    std::copy(values.begin(), values.end(), p);
    return std::make_unique<CMatrix>(p, w, h, d, seq, true);
}

} // namespace

TEST_F(MatrixCore, DefaultIsAnEmptyScratchMatrix)
{
    CMatrix m;
    // With no cells there is nothing to allocate, so Initialize leaves both the memory buffer and
    // the scratch file absent.
    m.Initialize();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetDataStorage(), MDS_SCRATCHFILE);
    EXPECT_EQ(m.GetDataSequence(), SEQ_COLUMNVISE);
    EXPECT_EQ(m.GetStartCol(), 0);
    EXPECT_EQ(m.GetFormatNumber(), 999);
    EXPECT_EQ(m.GetFileBuf(), nullptr);
    EXPECT_EQ(m.GetDataBuf(), nullptr);
    // The end is start + width - 1, which for an empty matrix is 0 + 0 - 1.
    EXPECT_EQ(m.GetEndCol(), -1);
}

TEST_F(MatrixCore, ConstructorChecks)
{
    struct Case {
        int32_t w, h, d, storage;
        const char* tag;
    };
    // Each case spoils one argument and keeps the rest valid, so the tag shows which check fired.
    // MDS_DEFAULT is not a mode a matrix can be built in.
    const Case cases[] = {
        {0, 2, 1, MDS_MEMORY, "CMatrix::CMatrix-1"},
        {2, 0, 1, MDS_MEMORY, "CMatrix::CMatrix-2"},
        {2, 2, -1, MDS_MEMORY, "CMatrix::CMatrix-3"},
        {2, 2, 1, MDS_DEFAULT, "CMatrix::CMatrix-4"},
    };
    for (const Case& c : cases)
        ExpectCheck(c.tag, [&] { CMatrix m(c.w, c.h, c.d, SEQ_COLUMNVISE, c.storage); });
    // Wrapping an existing buffer needs one: null fails a check even though the sizes are fine.
    ExpectCheck("CMatrix::CMatrix-1", [] { CMatrix m(nullptr, 2, 2, 1, SEQ_COLUMNVISE, false); });
}

// Sizes whose product leaves 64 bits (it would wrap to a small or negative count) are refused
// like any other too large matrix, before anything is multiplied.
TEST_F(MatrixCore, SizesBeyondTheLimitAreRefusedWithoutWrapping)
{
    struct Case {
        int32_t w, h, d;
    };
    // 2^48 fits in 64 bits and is refused for its size alone, and the limit itself is already too
    // large.
    const Case cases[] = {
        {1 << 21, 1 << 21, 1 << 21},            // 2^63
        {1 << 22, 1 << 22, 1 << 20},            // 2^64
        {INT32_MAX, INT32_MAX, INT32_MAX},      // about 2^93
        {1 << 16, 1 << 16, 1 << 16},            // 2^48
        {int32_t(CMatrix::MAX_ELEMENTS), 1, 1}, // exactly the limit
    };
    for (const Case& c : cases) {
        EXPECT_THROW(CMatrix(c.w, c.h, c.d, SEQ_COLUMNVISE, MDS_MEMORY), CMemoryException)
            << c.w << " x " << c.h << " x " << c.d;
        // The constructor that takes a buffer does not throw but leaves the matrix empty. One
        // element is enough here, since the sizes are refused before any cell is used. Ownership
        // still passes to the matrix.
        CMatrix over(CMatrix::AllocDataBuf(1), c.w, c.h, c.d, SEQ_COLUMNVISE, true);
        EXPECT_TRUE(over.IsEmpty()) << c.w << " x " << c.h << " x " << c.d;
    }
    // A large count below the limit is accepted, and the number of elements is computed in 64
    // bits.
    CMatrix under(1024, 1024, 1023, SEQ_COLUMNVISE, MDS_MEMORY);
    EXPECT_EQ(under.GetNumElements(), int64_t(1024) * 1024 * 1023);
}

TEST_F(MatrixCore, InitializeGivesZerosInEveryMode)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        CMatrix m(3, 2, 2, SEQ_COLUMNVISE, storage);
        m.Initialize();
        for (int32_t p = 0; p < 2; ++p)
            for (int32_t c = 0; c < 3; ++c)
                for (int32_t r = 0; r < 2; ++r)
                    EXPECT_EQ(m.GetValue(c, r, p), 0.0f) << storage;
        if (storage == MDS_SCRATCHFILE) {
            ASSERT_NE(m.GetFileBuf(), nullptr);
            // 3 * 2 * 2 cells of 4 bytes make 48; the file has its full size from Initialize on.
            EXPECT_EQ(std::filesystem::file_size(m.GetScratchFileName()), 48u);
            EXPECT_EQ(m.GetDataBuf(), nullptr);
        } else {
            EXPECT_NE(m.GetDataBuf(), nullptr);
        }
    }
    // The constructor accepts MDS_DATAFILE, but Initialize does not provide storage for that mode.
    CMatrix d(2, 2, 1, SEQ_COLUMNVISE, MDS_DATAFILE);
    ExpectCheck("CMatrix::Initialize-1", [&] { d.Initialize(); });
}

TEST_F(MatrixCore, ScratchFileGoesWithTheMatrix)
{
    std::string path;
    {
        auto m = MakeFilled(4, 3, 1, SEQ_COLUMNVISE, MDS_SCRATCHFILE);
        // The name is copied out because it is needed after the matrix is gone; the inner block
        // ends the matrix's life before the last check.
        path = m->GetScratchFileName();
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(plat::TempFolder()));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Element positions of a 3 x 2 x 1 matrix numbered from 1 (the buffer holds 0, 1, 2, ...).
TEST_F(MatrixCore, CellAddressingFollowsTheSequence)
{
    struct Case {
        int32_t seq, col, row;
        float index;
    };
    // Column by column the position is (col - 1) * 2 + (row - 1), so column 2, row 1 is element 2.
    // Row by row it is (row - 1) * 3 + (col - 1), so the same cell is element 1. The last cell is
    // element 5 either way.
    const Case cases[] = {
        {SEQ_COLUMNVISE, 2, 1, 2.0f}, {SEQ_ROWVISE, 2, 1, 1.0f},    {SEQ_COLUMNVISE, 3, 2, 5.0f},
        {SEQ_ROWVISE, 3, 2, 5.0f},    {SEQ_COLUMNVISE, 1, 1, 0.0f}, {SEQ_ROWVISE, 1, 2, 3.0f},
        {SEQ_COLUMNVISE, 1, 2, 1.0f},
    };
    for (const Case& c : cases) {
        auto m = OverValues(Iota(6), 3, 2, 1, c.seq);
        // The wrapped matrix is renumbered to start at 1 for columns and rows; the buffer itself
        // is not touched.
        m->SetStartCol(1);
        m->SetStartRow(1);
        m->SetStartPln(0);
        EXPECT_EQ(m->GetValue(c.col, c.row, 0), c.index) << c.seq << " " << c.col << "," << c.row;
    }
}

TEST_F(MatrixCore, ScratchCellsLieAtFourTimesTheirIndex)
{
    for (int32_t seq : {SEQ_COLUMNVISE, SEQ_ROWVISE}) {
        CMatrix m(3, 2, 2, seq, MDS_SCRATCHFILE);
        m.Initialize();
        m.SetValue(7.5f, 1, 0, 1); // column 1, row 0, plane 1
        // Column by column this gives 0 + 2 * 4 = 8, byte 32 of the file; row by row 1 + 3 * 2 =
        // 7, byte 28.
        const int64_t index = seq == SEQ_COLUMNVISE ? 0 + 2 * (1 + 3 * 1) : 1 + 3 * (0 + 2 * 1);
        // The bytes are read from the file while the matrix still has it open, so a value held
        // back in a buffer would show up here as a failure.
        std::string bytes = test::ReadFileBytes(m.GetScratchFileName());
        ASSERT_EQ(bytes.size(), 48u);
        EXPECT_EQ(rec::GetF32(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(4 * index)), 7.5f);
        EXPECT_EQ(m.GetValue(1, 0, 1), 7.5f);
    }
}

TEST_F(MatrixCore, CellChecks)
{
    auto m = MakeFilled(3, 2, 2, SEQ_COLUMNVISE, MDS_MEMORY);
    struct Case {
        int32_t c, r, p;
        const char* get;
        const char* set;
    };
    // Columns run 1..3, rows 1..2 and planes 0..1, so each case lies just outside one of them.
    // Reading and writing check the same bounds under their own tags.
    const Case cases[] = {
        {0, 1, 0, "CMatrix::GetValue-2", "CMatrix::SetValue-2"},
        {4, 1, 0, "CMatrix::GetValue-2", "CMatrix::SetValue-2"},
        {1, 3, 0, "CMatrix::GetValue-3", "CMatrix::SetValue-3"},
        {1, 1, 2, "CMatrix::GetValue-4", "CMatrix::SetValue-4"},
    };
    for (const Case& c : cases) {
        ExpectCheck(c.get, [&] { m->GetValue(c.c, c.r, c.p); });
        ExpectCheck(c.set, [&] { m->SetValue(1.0f, c.c, c.r, c.p); });
    }
    // An empty matrix fails a check of its own before any bound is looked at.
    CMatrix empty;
    ExpectCheck("CMatrix::GetValue-1", [&] { empty.GetValue(0, 0, 0); });
    // Continued past: the neutral value, nothing written.
    hooks.SetContinueOnInternalError(true);
    // Once errors are continued past, a read outside the matrix returns missing, and a write there
    // has to return without touching memory.
    EXPECT_TRUE(IsMiss(m->GetValue(9, 9, 9)));
    m->SetValue(1.0f, 9, 9, 9);
}

TEST_F(MatrixCore, CopiesTakeEverything)
{
    auto src = MakeFilled(4, 3, 2, SEQ_ROWVISE, MDS_MEMORY);
    src->SetMatrixId(33);
    src->SetName("Hi");
    src->SetTitle("leverage");
    src->SetMatrixCategory(5);
    src->SetValidationType(6);
    src->SetMatrixFlag(1);
    src->SetColKind(4);
    src->SetRowKind(3);
    src->SetPlnKind(0);
    // A long name shows that the copies keep the full text and do not cut it to a fixed length.
    src->GetColNames()[0]->SetName(std::string(39, 'a'));

    // The copy constructor and the assignment are separate paths and must give the same result, so
    // both targets go through the same checks.
    CMatrix copy(*src);
    CMatrix assigned;
    assigned = *src;
    for (const CMatrix* m : {&copy, &assigned}) {
        EXPECT_EQ(m->GetDataStorage(), MDS_MEMORY);
        EXPECT_EQ(m->GetMatrixId(), 33);
        EXPECT_EQ(m->GetName(), "Hi");
        EXPECT_EQ(m->GetTitle(), "leverage");
        EXPECT_EQ(m->GetMatrixCategory(), 5);
        EXPECT_EQ(m->GetValidationType(), 6);
        EXPECT_EQ(m->GetMatrixFlag(), 1);
        EXPECT_EQ(m->GetColKind(), 4);
        EXPECT_EQ(m->GetRowKind(), 3);
        EXPECT_EQ(m->GetStartCol(), 1);
        EXPECT_EQ(m->GetDataSequence(), SEQ_ROWVISE);
        EXPECT_EQ(Names(m->GetColNames()), Names(src->GetColNames()));
        EXPECT_EQ(Names(m->GetRowNames()), Names(src->GetRowNames()));
        // The copy has a buffer of its own; a shared one would be released twice and would let
        // changes in one matrix show in the other.
        EXPECT_NE(m->GetDataBuf(), src->GetDataBuf());
        for (int32_t p = 0; p < 2; ++p)
            for (int32_t c = 1; c <= 4; ++c)
                for (int32_t r = 1; r <= 3; ++r)
                    EXPECT_EQ(m->GetValue(c, r, p), src->GetValue(c, r, p));
    }
}

TEST_F(MatrixCore, CopyFromAScratchMatrixIsReportedAndStillCorrect)
{
    auto src = MakeFilled(3, 2, 1, SEQ_COLUMNVISE, MDS_SCRATCHFILE);
    CMatrix target;
    // The check fires before the target is changed, so the target is still empty afterwards.
    ExpectCheck("CMatrix::operator=-1", [&] { target = *src; });
    EXPECT_TRUE(target.IsEmpty());
    hooks.SetContinueOnInternalError(true);
    // When the error is continued past, the copy is carried out after all, with the numbers in
    // memory and not in a second scratch file.
    target = *src;
    EXPECT_EQ(target.GetDataStorage(), MDS_MEMORY);
    EXPECT_EQ(target.GetValue(3, 2, 0), CellValue(2, 1, 0));
}

TEST_F(MatrixCore, EmptyReleasesNumbersAndNames)
{
    auto m = MakeFilled(3, 2, 1, SEQ_COLUMNVISE, MDS_SCRATCHFILE);
    // The path has to be read before Empty, which deletes the file.
    const std::string path = m->GetScratchFileName();
    m->Empty();
    EXPECT_TRUE(m->IsEmpty());
    EXPECT_EQ(m->GetWidth(), 0);
    EXPECT_TRUE(m->GetColNames().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    // Only the contents go; the storage mode is kept for a later Resize or Initialize.
    EXPECT_EQ(m->GetDataStorage(), MDS_SCRATCHFILE);

    // An empty matrix keeps its names.
    CMatrix e;
    e.GetColNames().push_back(MakeName("kept"));
    e.Empty();
    EXPECT_EQ(Names(e.GetColNames()), std::vector<std::string>{"kept"});
}

TEST_F(MatrixCore, ResizeGivesZerosAndNamesOnlyToAnEmptyMatrixWithNames)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        auto m = MakeFilled(3, 2, 1, SEQ_COLUMNVISE, storage);
        // The labels passed here are not used: the filled matrix is emptied first, names included,
        // and an axis without names gets none.
        m->Resize(2, 4, 1, "c", "r", "p");
        EXPECT_EQ(m->GetWidth(), 2);
        EXPECT_EQ(m->GetHeight(), 4);
        EXPECT_TRUE(m->GetColNames().empty()); // a filled matrix loses its names
        EXPECT_EQ(m->GetValue(2, 4, 0), 0.0f);
        EXPECT_EQ(m->GetDataStorage(), storage);

        CMatrix e(1, 1, 1, SEQ_COLUMNVISE, storage);
        e.Initialize();
        // After Empty the matrix has no names, so the single column name added next is what makes
        // Resize label the columns. The rows have none and stay unnamed.
        e.Empty();
        e.GetColNames().push_back(MakeName("old"));
        e.Resize(3, 1, 1, "new", "r", "p");
        // The label is repeated as it stands for each of the three columns, without a number.
        EXPECT_EQ(Names(e.GetColNames()), (std::vector<std::string>{"new", "new", "new"}));
        EXPECT_TRUE(e.GetRowNames().empty());
    }
    // A refused Resize must leave the matrix as it was. The arguments are checked first, which is
    // why the width is still 2 at the end.
    auto m = MakeFilled(2, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    ExpectCheck("CMatrix::Resize-1", [&] { m->Resize(0, 1, 1, "", "", ""); });
    ExpectCheck("CMatrix::Resize-4", [&] { m->Resize(1, 1, 1, nullptr, "", ""); });
    ExpectCheck("CMatrix::Resize-6", [&] { m->Resize(1, 1, 1, "", "", nullptr); });
    EXPECT_EQ(m->GetWidth(), 2);
}

TEST_F(MatrixCore, StorageChangesKeepTheNumbers)
{
    auto m = MakeFilled(5, 4, 2, SEQ_ROWVISE, MDS_MEMORY);
    // Moving to the scratch file writes all cells out and gives up the memory buffer; moving back
    // reads them in and deletes the file.
    m->SetDataStorage(MDS_SCRATCHFILE);
    EXPECT_EQ(m->GetDataStorage(), MDS_SCRATCHFILE);
    EXPECT_EQ(m->GetDataBuf(), nullptr);
    const std::string path = m->GetScratchFileName();
    EXPECT_EQ(std::filesystem::file_size(path), 5u * 4 * 2 * 4);
    // The last cell is read through the file, which would go wrong if the sequence of the cells
    // changed on the way.
    EXPECT_EQ(m->GetValue(5, 4, 1), CellValue(4, 3, 1));
    m->SetDataStorage(MDS_MEMORY);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(m->GetDataBuf(), nullptr);
    for (int32_t p = 0; p < 2; ++p)
        for (int32_t c = 1; c <= 5; ++c)
            for (int32_t r = 1; r <= 4; ++r)
                EXPECT_EQ(m->GetValue(c, r, p), CellValue(c - 1, r - 1, p));

    // Neither mode can be switched to: MDS_DEFAULT names no storage, and MDS_DATAFILE is refused
    // by a check of its own.
    ExpectCheck("CMatrix::SetDataStorage", [&] { m->SetDataStorage(MDS_DEFAULT); });
    ExpectCheck("CMatrix::SetDataStorage-1", [&] { m->SetDataStorage(MDS_DATAFILE); });

    // An empty matrix only records the mode; Initialize then allocates in it.
    CMatrix e;
    e.SetDataStorage(MDS_MEMORY);
    EXPECT_EQ(e.GetDataStorage(), MDS_MEMORY);
    EXPECT_EQ(e.GetDataBuf(), nullptr);
}

TEST_F(MatrixCore, CollectedScratchMatricesShareOneFile)
{
    auto a = MakeFilled(3, 2, 1, SEQ_COLUMNVISE, MDS_SCRATCHFILE);
    // The second matrix has another shape and the other sequence, so mixing up the two parts of
    // the shared file would give wrong values.
    auto b = MakeFilled(2, 2, 2, SEQ_ROWVISE, MDS_SCRATCHFILE);
    const std::string oldA = a->GetScratchFileName();
    const std::string collect = CKestFile::MakeTempFileName(true);
    {
        CKestFile file(collect, plat::CFile::modeCreate | plat::CFile::modeReadWrite);
        // Four bytes ahead of the first matrix make its offset non-zero. a then takes 6 cells of 4
        // bytes, so b starts at 4 + 24 = 28.
        file.Write("head", 4);
        a->CollectScratchFile(file);
        b->CollectScratchFile(file);
        file.ClearDuplicate();
    }
    // Once its cells are in the shared file, the matrix no longer needs its own scratch file and
    // removes it.
    EXPECT_FALSE(std::filesystem::exists(oldA));
    EXPECT_EQ(a->GetScratchFileName(), collect);
    EXPECT_EQ(a->GetFileOffset(), 4);
    EXPECT_EQ(b->GetFileOffset(), 4 + 24);
    EXPECT_EQ(a->GetFileBuf(), b->GetFileBuf());
    // The file object of the block above is gone by now, and both matrices must still read their
    // cells.
    EXPECT_EQ(a->GetValue(3, 2, 0), CellValue(2, 1, 0));
    EXPECT_EQ(b->GetValue(2, 1, 1), CellValue(1, 0, 1));
    // The shared file lives as long as one matrix uses it: it survives the end of a and goes with
    // b.
    a.reset();
    EXPECT_TRUE(std::filesystem::exists(collect));
    EXPECT_EQ(b->GetValue(1, 2, 0), CellValue(0, 1, 0));
    b.reset();
    EXPECT_FALSE(std::filesystem::exists(collect));
}

TEST_F(MatrixCore, CellStrings)
{
    struct Case {
        float v;
        int32_t w, d, fmt;
        const char* text;
    };
    // The width is a minimum: 1 cuts nothing off, and 6 pads 2.50 with two blanks. The digits are
    // decimals in the normal and scientific forms but significant digits in the best fit, hence
    // 1.235e+04 against 1.23e+04.
    const Case cases[] = {
        {12345.679f, 1, 3, CFT_NORMAL, "12345.679"},    {12345.679f, 1, 3, CFT_SCIENTIFIC, "1.235e+04"},
        {12345.679f, 1, 3, CFT_BEST_FIT, "1.23e+04"},   {2.5f, 6, 2, CFT_NORMAL, "  2.50"},
        {-0.00125f, 1, 2, CFT_SCIENTIFIC, "-1.25e-03"},
    };
    std::string s;
    for (const Case& c : cases)
        EXPECT_STREQ(CMatrix::GetCellString(c.v, c.w, c.d, c.fmt, s), c.text);
    // 7 is not one of the formats, which fails a check.
    ExpectCheck("CMatrix::GetCellString-1", [&] { CMatrix::GetCellString(1.0f, 1, 1, 7, s); });
}

TEST_F(MatrixCore, ImageFields)
{
    CNameList pln;
    pln.push_back(MakeName("P0"));
    pln.push_back(MakeName("P1"));
    // Only the planes get names, so the image shows both cases: a filled list of names and two
    // empty ones.
    CMatrix m(3, 2, 2, SEQ_ROWVISE, MDS_MEMORY, {}, {}, std::move(pln));
    m.Initialize();
    m.SetMatrixId(42);
    // Both texts are longer than their fields in the image. The name is cut to 15 characters and
    // the title to 59, leaving room for the closing zero in 16 and 60 bytes.
    m.SetName(std::string(20, 'n'));
    m.SetTitle(std::string(70, 't'));
    m.SetMatrixCategory(9);
    m.SetValidationType(2);
    m.SetMatrixFlag(1);
    m.SetStartCol(1);
    m.SetStartRow(1);
    m.SetStartPln(1);
    m.SetColKind(27);
    m.SetRowKind(2);
    m.SetPlnKind(4);
    CSAQueue q(MDS_SCRATCHFILE, 999);
    uint8_t* raw = nullptr;
    // MakeChunk allocates the fixed part of the image and queues the names and numbers to follow
    // it. The chunk belongs to the caller, so it goes straight into a ChunkPtr.
    m.MakeChunk(&raw, &q);
    rec::ChunkPtr chunk(raw);
    const uint8_t* p = raw;
    EXPECT_EQ(rec::GetI32(p, 0), 42);
    EXPECT_EQ(rec::GetText(p + 4, 16), std::string(15, 'n'));
    EXPECT_EQ(rec::GetText(p + 36, 60), std::string(59, 't'));
    EXPECT_EQ(rec::GetI32(p, 156), 9);
    EXPECT_EQ(rec::GetI32(p, 160), 2);
    EXPECT_EQ(rec::GetI32(p, 164), 1);
    EXPECT_EQ(rec::GetI32(p, 168), 0);
    EXPECT_EQ(rec::GetI32(p, 172), 3);
    EXPECT_EQ(rec::GetI32(p, 176), 2);
    EXPECT_EQ(rec::GetI32(p, 180), 2);
    EXPECT_EQ(rec::GetI32(p, 184), 1);
    EXPECT_EQ(rec::GetI32(p, 196), 27);
    EXPECT_EQ(rec::GetI32(p, 204), 4);
    EXPECT_TRUE(rec::GetHead(p, 208).IsEmpty());
    EXPECT_TRUE(rec::GetHead(p, 224).IsEmpty());
    // Two names of 80 bytes each. The identifiers continue from the 999 given to the queue, so the
    // names get 1000 and the numbers 1001.
    EXPECT_EQ(rec::GetHead(p, 240), (rec::SRecordHead{SID_NAME, 1000, 2, 80}));
    EXPECT_EQ(rec::GetI32(p, 256), SEQ_ROWVISE);
    EXPECT_EQ(rec::GetHead(p, 260), (rec::SRecordHead{SID_FLOATS, 1001, 12, 4}));
    EXPECT_EQ(q.GetCount(), 2u);
    EXPECT_EQ(m.GetStructSize(), 276);
    // The fixed part is 276 bytes. Each queued block adds a head of 16 to its data: 2 * 80 for the
    // names and 12 * 4 for the numbers, 516 in all. Passing false leaves out the fixed part,
    // giving 240.
    EXPECT_EQ(m.GetChunkSize(true), 276 + (16 + 160) + (16 + 48));
    EXPECT_EQ(m.GetChunkSize(false), (16 + 160) + (16 + 48));

    CMatrix empty;
    CSAQueue q2(MDS_SCRATCHFILE, 999);
    uint8_t* raw2 = nullptr;
    empty.MakeChunk(&raw2, &q2);
    rec::ChunkPtr chunk2(raw2);
    // Without numbers or names nothing is queued, the head for the numbers stays empty and the
    // image is just the fixed part.
    EXPECT_TRUE(rec::GetHead(raw2, 260).IsEmpty());
    EXPECT_EQ(q2.GetCount(), 0u);
    EXPECT_EQ(empty.GetChunkSize(true), 276);
}
