// Matrices, property records and warning limits through native files, for every storage mode
// the loader can ask for, and damaged matrix images.

#include "MatrixTestUtil.h"

#include "store/KestFile.h"

#include <filesystem>

#include <sys/stat.h>

using namespace mtest;

namespace {

// Fixture for the file tests. Each test builds a document with MakeDoc, saves it, loads it back
// (or expects the load to fail) and, where cells matter, compares through ExpectSame. The tests
// reach the matrices by position, so the order in which MakeDoc appends them is part of the
// contract.
class MatrixFile : public MatrixTest {
protected:
    /// A document of three matrices: a filled column-wise one with names, a filled row-wise one
    /// of three planes with plane names, and an empty one that kept a column name.
    std::unique_ptr<CMatrixDoc> MakeDoc(int32_t nStorage)
    {
        auto doc = std::make_unique<CMatrixDoc>();
        doc->Initialize();
        // Five columns by four rows gives 20 numbers. The damaged-image test relies on these
        // sizes: it looks for the 5 in the saved bytes and replaces the count with 19.
        auto a = MakeFilled(5, 4, 1, SEQ_COLUMNVISE, nStorage);
        a->SetMatrixId(1);
        a->SetName("xRaw");
        a->SetTitle("the values");
        a->SetMatrixCategory(1);
        a->SetValidationType(5);
        a->SetColKind(27);
        a->SetRowKind(3);
        auto b = MakeFilled(3, 2, 3, SEQ_ROWVISE, nStorage, false);
        b->SetMatrixId(39);
        // Planes of this matrix are numbered from 1, so a cell of its first plane is addressed as
        // (1, 1, 1), and a loader that lost the start plane would fail in ExpectSame.
        b->SetStartPln(1);
        for (int i = 1; i <= 3; ++i)
            b->GetPlnNames().push_back(MakeName("PC_" + std::to_string(i)));
        // No sizes are set here, yet the name list has one entry, so the file must carry names
        // that no column backs.
        auto c = std::make_unique<CMatrix>();
        c->Initialize();
        c->GetColNames().push_back(MakeName("kept"));
        // The locals are null after these moves. Index 0 is the column-wise matrix, 1 the one with
        // planes, 2 the empty one.
        doc->matrices.push_back(std::move(a));
        doc->matrices.push_back(std::move(b));
        doc->matrices.push_back(std::move(c));
        return doc;
    }

    // Takes the expected matrix first, since its ranges drive the cell loops. Header fields use
    // EXPECT, so one run reports each difference; cells use ASSERT, which stops at the first wrong
    // one instead of flooding the log. That ASSERT leaves only this function, not the calling
    // test, and it requires the void return type.
    static void ExpectSame(const CMatrix& a, const CMatrix& b)
    {
        EXPECT_EQ(a.GetMatrixId(), b.GetMatrixId());
        EXPECT_EQ(a.GetName(), b.GetName());
        EXPECT_EQ(a.GetTitle(), b.GetTitle());
        EXPECT_EQ(a.GetMatrixCategory(), b.GetMatrixCategory());
        EXPECT_EQ(a.GetValidationType(), b.GetValidationType());
        EXPECT_EQ(a.GetWidth(), b.GetWidth());
        EXPECT_EQ(a.GetHeight(), b.GetHeight());
        EXPECT_EQ(a.GetDepth(), b.GetDepth());
        EXPECT_EQ(a.GetStartCol(), b.GetStartCol());
        EXPECT_EQ(a.GetStartPln(), b.GetStartPln());
        EXPECT_EQ(a.GetColKind(), b.GetColKind());
        EXPECT_EQ(a.GetRowKind(), b.GetRowKind());
        EXPECT_EQ(a.GetDataSequence(), b.GetDataSequence());
        EXPECT_EQ(Names(a.GetColNames()), Names(b.GetColNames()));
        EXPECT_EQ(Names(a.GetRowNames()), Names(b.GetRowNames()));
        EXPECT_EQ(Names(a.GetPlnNames()), Names(b.GetPlnNames()));
        // The names are already compared at this point, which is what covers the empty matrix with
        // its kept column name. It has no cells to read.
        if (a.IsEmpty())
            return;
        for (int32_t p = a.GetStartPln(); p <= a.GetEndPln(); ++p)
            for (int32_t c = a.GetStartCol(); c <= a.GetEndCol(); ++c)
                for (int32_t r = a.GetStartRow(); r <= a.GetEndRow(); ++r)
                    ASSERT_EQ(a.GetValue(c, r, p), b.GetValue(c, r, p)) << c << "," << r << "," << p;
    }
};

} // namespace

// Every storage of the saved matrices combined with every storage the loader asks for.
TEST_F(MatrixFile, RoundTripInEveryStorageMode)
{
    // Six combinations in all. The document and its loaded copy die at the end of each pass, so no
    // loaded matrix still refers to round.11D when the next pass writes that path again.
    for (int32_t saved : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        for (int32_t loaded : {MDS_MEMORY, MDS_SCRATCHFILE, MDS_DATAFILE}) {
            SCOPED_TRACE(std::to_string(saved) + " -> " + std::to_string(loaded));
            auto doc = MakeDoc(saved);
            const std::string path = dir.File("round.11D");
            Save(*doc, path);
            // The size the document computes for itself must equal the bytes really written, so a
            // record that writes more or less than it announces is noticed here.
            EXPECT_EQ(int64_t(std::filesystem::file_size(path)), doc->GetChunkSize(true));
            auto back = Load(path, loaded);
            // ASSERT rather than EXPECT, because the loop below indexes three matrices.
            ASSERT_EQ(back->matrices.size(), 3u);
            for (size_t i = 0; i < 3; ++i) {
                ExpectSame(*doc->matrices[i], *back->matrices[i]);
                EXPECT_EQ(back->matrices[i]->GetDataStorage(), loaded);
            }
            const CMatrix& a = *back->matrices[0];
            if (loaded == MDS_MEMORY) {
                EXPECT_NE(a.GetDataBuf(), nullptr);
            }
            if (loaded == MDS_SCRATCHFILE) {
                // A scratch file holds the numbers from its very start. In data-file storage they
                // lie behind other records of the document, hence the offset above 0 expected
                // further down.
                EXPECT_EQ(a.GetFileOffset(), 0);
                EXPECT_TRUE(std::filesystem::exists(a.GetScratchFileName()));
                // A loaded empty image in scratch storage still has its (empty) scratch file.
                EXPECT_TRUE(std::filesystem::exists(back->matrices[2]->GetScratchFileName()));
            }
            if (loaded == MDS_DATAFILE) {
                // In this mode the numbers stay in the saved file: no memory buffer, only a file
                // object and an offset into it.
                EXPECT_EQ(a.GetDataBuf(), nullptr);
                EXPECT_GT(a.GetFileOffset(), 0);
                EXPECT_EQ(a.GetFileBuf()->GetFilePath(), std::filesystem::absolute(path).string());
            }
        }
    }
}

// After a round trip a matrix name keeps 15 characters (20 were set) and a title 59 (70 were set).
// The column name of 39 characters comes back whole, so name objects have a longer field than
// matrix names.
TEST_F(MatrixFile, TextsAreCutToTheirFields)
{
    auto doc = MakeDoc(MDS_MEMORY);
    doc->matrices[0]->SetName(std::string(20, 'N'));
    doc->matrices[0]->SetTitle(std::string(70, 'T'));
    doc->matrices[0]->GetColNames()[0]->SetName(std::string(39, 'c'));
    const std::string path = dir.File("texts.11D");
    Save(*doc, path);
    auto back = Load(path, MDS_MEMORY);
    EXPECT_EQ(back->matrices[0]->GetName(), std::string(15, 'N'));
    EXPECT_EQ(back->matrices[0]->GetTitle(), std::string(59, 'T'));
    EXPECT_EQ(back->matrices[0]->GetColNames()[0]->GetName(), std::string(39, 'c'));
}

TEST_F(MatrixFile, ADataFileMatrixFollowsItsDocumentToTheNewFile)
{
    auto doc = MakeDoc(MDS_MEMORY);
    const std::string first = dir.File("first.11D"), second = dir.File("second.11D");
    Save(*doc, first);
    auto back = Load(first, MDS_DATAFILE);
    // The reference stays valid through the save below, because the document keeps owning the same
    // matrix object; only the file behind it changes.
    CMatrix& m = *back->matrices[1];
    // The loader's file is read-only: writing a cell fails with a file error.
    EXPECT_THROW(m.SetValue(1.0f, 1, 1, 1), CFileException);
    Save(*back, second);
    // The matrix now reads the file just written (the same file, whatever name its object has).
    struct stat stOpen {
    }, stSecond{};
    // Equal cells alone would not show which file is read: both files hold the same numbers, and
    // on POSIX an open handle goes on reading a file whose path was removed. Comparing the inode
    // of the open handle with that of the new path settles it.
    ASSERT_EQ(fstat(m.GetFileBuf()->GetHandle(), &stOpen), 0);
    ASSERT_EQ(stat(second.c_str(), &stSecond), 0);
    EXPECT_EQ(stOpen.st_ino, stSecond.st_ino);
    ExpectSame(*doc->matrices[1], m);
    std::filesystem::remove(first);
    ExpectSame(*doc->matrices[1], m);
    // To memory: independent of the data file, which stays.
    m.SetDataStorage(MDS_MEMORY);
    // Dropping the file object proves that the numbers were copied out, so the comparison that
    // follows reads memory.
    EXPECT_EQ(m.GetFileBuf(), nullptr);
    ExpectSame(*doc->matrices[1], m);
    EXPECT_TRUE(std::filesystem::exists(second));
}

TEST_F(MatrixFile, PropertiesAndLimitsTravelWithTheDocument)
{
    auto doc = MakeDoc(MDS_MEMORY);
    auto s = std::make_unique<CSamProps>();
    s->Initialize();
    s->SetName("sample one");
    s->SetTestSampleCode(SRC_TEST_SAMPLE);
    s->SetCrossValSegment(SRC_FROZEN_CAL_SAMPLE);
    s->SetSelected(true);
    s->SetKeptOut(true);
    s->SetRawVecNo(7);
    s->GetWeight().SetCode(2);
    s->GetWeight().SetA(0.5f);
    doc->samProps.push_back(std::move(s));
    auto v = std::make_unique<CVarProps>();
    v->Initialize();
    v->SetDataType(DT_CATEGORY);
    v->SetVarLevelType(VL_N_LEVEL);
    v->AddCatLevel("low");
    v->AddCatLevel(std::string(20, 'h').c_str());
    v->SetNumInSubGroup(3);
    v->SetDesignVarKind(2);
    v->SetCellFormat(2, 8, 3);
    v->SetPixelWidth(90);
    doc->varProps.push_back(std::move(v));
    auto w = std::make_unique<CVarProps>();
    w->Initialize();
    w->AddContLevel(10.0f);
    w->AddContLevel(20.0f);
    doc->varProps.push_back(std::move(w));
    // Only limit 8 is changed. Limit 7 is read back as well, to show that its neighbour keeps the
    // value 3.0.
    doc->limits.SetObjectWarnLimit(8, 4.5f);

    const std::string path = dir.File("props.11D");
    Save(*doc, path);
    EXPECT_EQ(int64_t(std::filesystem::file_size(path)), doc->GetChunkSize(true));
    auto back = Load(path, MDS_MEMORY);
    ASSERT_EQ(back->samProps.size(), 1u);
    const CSamProps& s2 = *back->samProps[0];
    EXPECT_EQ(s2.GetName(), "sample one");
    EXPECT_EQ(s2.GetTestSampleCode(), SRC_TEST_SAMPLE);
    EXPECT_EQ(s2.GetCrossValSegment(), SRC_FROZEN_CAL_SAMPLE);
    EXPECT_TRUE(s2.IsSelected());
    EXPECT_TRUE(s2.IsKeptOut());
    EXPECT_EQ(s2.GetRawVecNo(), 7);
    // Only the code and the first factor were set, so the third argument, 1.0, is the value an
    // initialized weight holds by itself and must also survive the file.
    EXPECT_EQ(s2.GetWeight(), CWeight(2, 0.5f, 1.0f));
    ASSERT_EQ(back->varProps.size(), 2u);
    const CVarProps& v2 = *back->varProps[0];
    EXPECT_EQ(v2.GetDataType(), DT_CATEGORY);
    ASSERT_EQ(v2.GetNumLevels(), 2);
    // For a category variable the value is a zero-based level number: 0.0 gives "low" and 1.0 the
    // second level, whose 20 letters were cut to 15.
    EXPECT_EQ(v2.GetStringFromValue(0.0f), "low");
    EXPECT_EQ(v2.GetStringFromValue(1.0f), std::string(15, 'h'));
    EXPECT_EQ(v2.GetNumInSubGroup(), 3);
    EXPECT_EQ(v2.GetDesignVarKind(), 2);
    EXPECT_EQ(v2.GetFormatType(), 2);
    EXPECT_EQ(v2.GetFormatWidth(), 8);
    EXPECT_EQ(v2.GetFormatPrecision(), 3);
    EXPECT_EQ(v2.GetPixelWidth(), 90);
    // Level 1 of this variable holds 20.0, so getting 1.0 back shows that the value is not taken
    // as a level number here.
    EXPECT_EQ(back->varProps[1]->GetFloatFromValue(1.0f), 1.0f); // real values stay
    ASSERT_EQ(back->varProps[1]->GetNumLevels(), 2);
    // The cast to a reference throws if the level came back as another type, which fails the test.
    EXPECT_EQ(dynamic_cast<const CVarLevelCont&>(*back->varProps[1]->GetLevel(1)).GetValue(), 20.0f);
    EXPECT_EQ(back->limits.GetObjectWarnLimit(8), 4.5f);
    EXPECT_EQ(back->limits.GetObjectWarnLimit(7), 3.0f);
}

// Images whose sizes, name counts and number record do not fit together are refused as damaged.
TEST_F(MatrixFile, DamagedImagesAreRefused)
{
    auto doc = MakeDoc(MDS_MEMORY);
    const std::string path = dir.File("good.11D");
    Save(*doc, path);
    const std::string good = test::ReadFileBytes(path);
    // The first matrix's image follows the document's record and the head of the matrix list.
    const size_t img = CMatrixDoc::STRUCT_SIZE + 16;
    // Guards the offsets used below. If the layout of the image moved, the test would stop here
    // instead of damaging unrelated bytes and passing for the wrong reason.
    ASSERT_EQ(rec::GetI32(reinterpret_cast<const uint8_t*>(good.data()), img + 172), 5);
    struct Case {
        const char* what;
        size_t off;
        int32_t value;
    };
    // Each case replaces one 32-bit value, so a single field disagrees with the rest. Width 6 with
    // 4 rows would need 24 numbers, but 20 are stored. The huge width, 2^30 times 4 rows, is 2^32
    // cells, a product that wraps to 0 in 32 bits and could then look like an empty matrix.
    const Case cases[] = {
        {"width without matching names and numbers", 172, 6},
        {"negative height", 176, -4},
        {"huge sizes", 172, 0x40000000},
        {"column-name record of another kind", 208, SID_WEIGHT},
        {"numbers of another entry size", 260 + 12, 8},
        {"numbers of another count", 260 + 8, 19},
        {"numbers of another kind", 260, SID_LONGS},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        rec::PutI32(reinterpret_cast<uint8_t*>(bad.data()), img + c.off, c.value);
        const std::string badPath = dir.File("bad.11D");
        test::WriteFileBytes(badPath, bad);
        // Refusal must not depend on whether the numbers are read into memory, copied to a scratch
        // file or left in place.
        for (int32_t mode : {MDS_MEMORY, MDS_SCRATCHFILE, MDS_DATAFILE}) {
            // A plain try block instead of EXPECT_THROW, because the cause inside the exception is
            // examined too. The failure line is reached only when the load returns normally.
            try {
                Load(badPath, mode);
                ADD_FAILURE() << c.what << " was accepted";
            } catch (const CFileException& e) {
                EXPECT_TRUE(e.m_cause == FE_NOT_KEST_FILE || e.m_cause == FE_INVALID_SA_LINK ||
                            e.m_cause == CFileException::endOfFile)
                    << c.what << ": cause " << e.m_cause;
            }
        }
    }
}

TEST_F(MatrixFile, ATruncatedFileIsAFileError)
{
    auto doc = MakeDoc(MDS_MEMORY);
    const std::string path = dir.File("short.11D");
    Save(*doc, path);
    std::string bytes = test::ReadFileBytes(path);
    bytes.resize(bytes.size() - 40);
    test::WriteFileBytes(path, bytes);
    // With the last 40 bytes gone, the load itself must fail in all three modes, also in data-file
    // storage, where the error could otherwise wait until a cell is read.
    for (int32_t mode : {MDS_MEMORY, MDS_SCRATCHFILE, MDS_DATAFILE})
        EXPECT_THROW(Load(path, mode), CFileException);
}
