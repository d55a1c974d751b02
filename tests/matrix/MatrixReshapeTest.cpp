// Growing, shrinking, inserting and deleting vectors in every storage path (memory, memory
// through the disk buffer, scratch file) and both data sequences, with the checks, the name
// lists, the missing-value marker in new cells, and the matrix left unchanged when an operation
// fails.

#include "MatrixTestUtil.h"

#include "platform/TempFiles.h"
#include "sets/Set.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace mtest;

namespace {

using Map = std::vector<int32_t>;

// The base of the expected maps: position i holds old index i. Since it counts up from 0, Range(w
// - 1) describes a matrix that lost its last column, and n = 0 gives an empty map.
Map Range(int32_t n)
{
    Map m;
    for (int32_t i = 0; i < n; ++i)
        m.push_back(i);
    return m;
}

/// The identity of n indices with `count` new ones (-1) before index a.
Map Inserted(int32_t n, int32_t a, int32_t count)
{
    // Position a is counted in the old numbering and may be equal to n, which appends. Inserted(5,
    // 2, 3) gives 0, 1, -1, -1, -1, 2, 3, 4. An a outside 0..n would put the iterator outside the
    // vector.
    Map m = Range(n);
    m.insert(m.begin() + a, size_t(count), -1);
    return m;
}

/// The identity of n indices without the listed ones.
Map Without(int32_t n, std::vector<int32_t> out)
{
    // The survivors keep their ascending order, so Without(5, {1, 3, 4}) gives 0, 2. A listed
    // index that is not below n has no effect.
    Map m;
    for (int32_t i = 0; i < n; ++i)
        if (std::find(out.begin(), out.end(), i) == out.end())
            m.push_back(i);
    return m;
}

// One reshaping operation with the outcome expected of it. The map functions receive the size
// before the operation, so the same case serves matrices of different sizes.
struct Case {
    const char* name;
    // Positions inside op are matrix numbers starting at 1, while the maps hold 0-based indices:
    // InsertColVectors(3, "n", 3) pairs with Inserted(w, 2, 3).
    std::function<void(CMatrix&)> op;
    // Expected maps (new index -> old index, -1 new) for a matrix of W x H x D.
    std::function<Map(int32_t)> cols, rows, plns;
    // The name expected on new columns. It is read just for map entries of -1, so cases that add
    // no columns can leave it empty.
    const char* colText = "";
    const char* rowText = "";
};

// For the axes an operation must leave alone.
auto Same = [](int32_t n) { return Range(n); };

/// Column numbers start at 1, rows at 1, planes at 0.
std::vector<Case> Cases()
{
    // The positions used here set the smallest matrix that fits: the column set reaches column 5,
    // the row set row 3, and Shrink takes two rows and one plane. A size that falls to 0 has rules
    // of its own, which these maps do not express; EmptyResults covers them.
    return {
        {"ExpandWidth", [](CMatrix& m) { m.ExpandWidth(2, "x"); },
         [](int32_t w) { return Inserted(w, w, 2); }, Same, Same, "x"},
        {"ExpandHeight", [](CMatrix& m) { m.ExpandHeight(3, "y"); }, Same,
         [](int32_t h) { return Inserted(h, h, 3); }, Same, "", "y"},
        {"ExpandDepth", [](CMatrix& m) { m.ExpandDepth(2, "z"); }, Same, Same,
         [](int32_t d) { return Inserted(d, d, 2); }},
        {"Shrink", [](CMatrix& m) { m.Shrink(1, 2, 1); }, [](int32_t w) { return Range(w - 1); },
         [](int32_t h) { return Range(h - 2); }, [](int32_t d) { return Range(d - 1); }},
        {"ShrinkPlanesOnly", [](CMatrix& m) { m.Shrink(0, 0, 1); }, Same, Same,
         [](int32_t d) { return Range(d - 1); }},
        {"InsertColsFirst", [](CMatrix& m) { m.InsertColVectors(1, "n", 2); },
         [](int32_t w) { return Inserted(w, 0, 2); }, Same, Same, "n"},
        {"InsertColsMiddle", [](CMatrix& m) { m.InsertColVectors(3, "n", 3); },
         [](int32_t w) { return Inserted(w, 2, 3); }, Same, Same, "n"},
        {"InsertColBeforeLast", [](CMatrix& m) { m.InsertColVector(m.GetEndCol(), "n"); },
         [](int32_t w) { return Inserted(w, w - 1, 1); }, Same, Same, "n"},
        {"InsertRowsMiddle", [](CMatrix& m) { m.InsertRowVectors(2, "m", 2); }, Same,
         [](int32_t h) { return Inserted(h, 1, 2); }, Same, "", "m"},
        {"InsertRowFirst", [](CMatrix& m) { m.InsertRowVector(1, "m"); }, Same,
         [](int32_t h) { return Inserted(h, 0, 1); }, Same, "", "m"},
        {"DeleteFirstCol", [](CMatrix& m) { m.DeleteColVector(1); },
         [](int32_t w) { return Without(w, {0}); }, Same, Same},
        {"DeleteMiddleCol", [](CMatrix& m) { m.DeleteColVector(3); },
         [](int32_t w) { return Without(w, {2}); }, Same, Same},
        {"DeleteLastCol", [](CMatrix& m) { m.DeleteColVector(m.GetEndCol()); },
         [](int32_t w) { return Without(w, {w - 1}); }, Same, Same},
        {"DeleteLastRow", [](CMatrix& m) { m.DeleteRowVector(m.GetEndRow()); }, Same,
         [](int32_t h) { return Without(h, {h - 1}); }, Same},
        {"DeleteColSet", [](CMatrix& m) { m.DeleteColVectors(CSet("2,4-5")); },
         [](int32_t w) {
             // The set "2,4-5" counts from 1, so it removes indices 1, 3 and 4. Of five columns,
             // the old first and third remain.
             return Without(w, {1, 3, 4});
         },
         Same, Same},
        {"DeleteRowSet", [](CMatrix& m) { m.DeleteRowVectors(CSet("1,3")); }, Same,
         [](int32_t h) {
             // Rows 1 and 3 are indices 0 and 2. With four rows, old indices 1 and 3 move up to
             // rows 1 and 2.
             return Without(h, {0, 2});
         },
         Same},
    };
}

// Runs the case table against a chosen size and storage. ExpectMapped is also used on its own,
// with identity maps, to show that a refused or failed operation changed nothing.
class MatrixReshape : public MatrixTest {
protected:
    /// Checks sizes, every cell and the names against the maps.
    void ExpectMapped(const CMatrix& m, const Map& cols, const Map& rows, const Map& plns, const Case& c,
                      bool bNames)
    {
        // The sizes come first because ASSERT_EQ leaves this helper on a mismatch, so the loops
        // below never ask for cells the matrix does not have. It leaves just this helper; the
        // caller carries on with its next statement.
        ASSERT_EQ(m.GetWidth(), int32_t(cols.size()));
        ASSERT_EQ(m.GetHeight(), int32_t(rows.size()));
        ASSERT_EQ(m.GetDepth(), int32_t(plns.size()));
        for (size_t p = 0; p < plns.size(); ++p)
            for (size_t ci = 0; ci < cols.size(); ++ci)
                for (size_t r = 0; r < rows.size(); ++r) {
                    // Columns and rows are numbered from 1 and planes from 0, the start numbers
                    // MakeFilled sets. A matrix with other start numbers cannot be checked here.
                    const float v = m.GetValue(int32_t(ci) + 1, int32_t(r) + 1, int32_t(p));
                    // A cell is new as soon as one of its three coordinates is new. Otherwise it
                    // must hold the value Fill gave it at its old position, which shows that data
                    // moved together with its column, row and plane.
                    if (cols[ci] < 0 || rows[r] < 0 || plns[p] < 0)
                        ASSERT_EQ(v, fMissing) << c.name << " new cell " << ci << "," << r << "," << p;
                    else
                        ASSERT_EQ(v, CellValue(cols[ci], rows[r], plns[p]))
                            << c.name << " cell " << ci << "," << r << "," << p;
                }
        // A matrix without names must stay without them, even when the operation passes a text for
        // new vectors.
        if (!bNames) {
            EXPECT_TRUE(m.GetColNames().empty());
            EXPECT_TRUE(m.GetRowNames().empty());
        } else {
            // Names must travel with their vectors and not be renumbered. Inserting three columns
            // before column 3 of five gives C1, C2, n, n, n, C3, C4, C5.
            std::vector<std::string> colNames, rowNames;
            for (int32_t i : cols)
                colNames.push_back(i < 0 ? c.colText : "C" + std::to_string(i + 1));
            for (int32_t i : rows)
                rowNames.push_back(i < 0 ? c.rowText : "R" + std::to_string(i + 1));
            EXPECT_EQ(Names(m.GetColNames()), colNames) << c.name;
            EXPECT_EQ(Names(m.GetRowNames()), rowNames) << c.name;
        }
        EXPECT_TRUE(m.GetPlnNames().empty()) << c.name; // an empty list stays empty
    }

    void RunAll(int32_t w, int32_t h, int32_t d, int32_t storage, bool bNames)
    {
        // The sequence decides which vectors lie next to each other in the data, so the same
        // operation moves different stretches of numbers in each of the two runs.
        for (int32_t seq : {SEQ_COLUMNVISE, SEQ_ROWVISE}) {
            for (const Case& c : Cases()) {
                SCOPED_TRACE(std::string(c.name) + (seq == SEQ_COLUMNVISE ? " column-wise" : " row-wise"));
                // Each case starts from a newly filled matrix, because the maps describe a single
                // operation on the original sizes.
                auto m = MakeFilled(w, h, d, seq, storage, bNames);
                const std::string scratch = m->GetScratchFileName();
                // Counted after the matrix exists, so its own scratch file is part of the base
                // count and any extra file afterwards comes from the operation.
                const size_t nFiles = CountFiles(plat::TempFolder());
                c.op(*m);
                // Going through a temporary file on the way must not change the storage mode the
                // matrix ends up in.
                EXPECT_EQ(m->GetDataStorage(), storage);
                ExpectMapped(*m, c.cols(w), c.rows(h), c.plns(d), c, bNames);
                EXPECT_TRUE(m->GetDiskBufferFileName().empty());
                EXPECT_EQ(CountFiles(plat::TempFolder()), nFiles); // no disk buffer left behind
                if (storage == MDS_SCRATCHFILE) {
                    // The operation may build its result elsewhere, but afterwards the matrix must
                    // be found under the same scratch file name as before.
                    EXPECT_EQ(m->GetScratchFileName(), scratch);
                    // The file holds exactly the numbers, four bytes each. The 5 x 4 x 3 matrix
                    // has 60 of them, 240 bytes; after ShrinkPlanesOnly, 40 remain and the file
                    // must have shrunk to 160 bytes. A stale tail would show up here.
                    EXPECT_EQ(std::filesystem::file_size(scratch), uintmax_t(m->GetNumElements()) * 4);
                }
            }
        }
    }
};

} // namespace

TEST_F(MatrixReshape, InMemory)
{
    // Five columns and four rows are enough for each position in the table, and three planes leave
    // two after a shrink.
    RunAll(5, 4, 3, MDS_MEMORY, true);
}

TEST_F(MatrixReshape, InScratchFiles)
{
    RunAll(5, 4, 3, MDS_SCRATCHFILE, true);
}

TEST_F(MatrixReshape, WithoutNameLists)
{
    // Two planes are the fewest that still leave one after the cases that shrink the depth by one.
    RunAll(5, 4, 2, MDS_MEMORY, false);
}

// Above the in-memory limit the numbers go through the disk buffer.
TEST_F(MatrixReshape, LargeMatricesThroughTheDiskBuffer)
{
    const int32_t w = 1001, h = 500, d = 2;
    // Guards the purpose of the test: 1001 x 500 x 2 is 1,001,000 cells. If the limit were raised
    // above that, the cases would still pass, but without touching the disk buffer. The 64-bit
    // product rules out overflow.
    ASSERT_GT(int64_t(w) * h * d, CMatrix::INMEMORY_LIMIT);
    RunAll(w, h, d, MDS_MEMORY, true);
}

TEST_F(MatrixReshape, EmptyResults)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        auto m = MakeFilled(1, 3, 1, SEQ_COLUMNVISE, storage);
        // Removing the sole column leaves an empty matrix without column names or buffer, not an
        // error.
        m->DeleteColVector(1);
        EXPECT_TRUE(m->IsEmpty());
        EXPECT_EQ(m->GetWidth(), 0);
        EXPECT_TRUE(m->GetColNames().empty());
        EXPECT_EQ(m->GetFileBuf(), nullptr);

        auto all = MakeFilled(4, 3, 1, SEQ_ROWVISE, storage);
        // Deleting all columns through a set takes away just the width; the height stays at 3.
        // Shrink to nothing, further down, behaves differently and zeroes all three sizes.
        all->DeleteColVectors(CSet("1-4"));
        EXPECT_EQ(all->GetWidth(), 0);
        EXPECT_EQ(all->GetHeight(), 3);

        // Shrinking to nothing: sizes 0, the lists keep what was not removed.
        auto s = MakeFilled(4, 3, 2, SEQ_COLUMNVISE, storage);
        // MakeFilled gives no plane names, so two are added by hand to see whether the shrink
        // keeps them.
        s->GetPlnNames().push_back(MakeName("P0"));
        s->GetPlnNames().push_back(MakeName("P1"));
        // The name is noted before the shrink, since afterwards it is needed to look for a file
        // the matrix no longer uses.
        const std::string scratch = s->GetScratchFileName();
        // Taking all three rows sets width, height and depth to 0, yet only the row names go: four
        // column names and two plane names stay. The lists are therefore longer than the sizes in
        // this state.
        s->Shrink(0, 3, 0);
        EXPECT_EQ(s->GetWidth(), 0);
        EXPECT_EQ(s->GetHeight(), 0);
        EXPECT_EQ(s->GetDepth(), 0);
        EXPECT_EQ(s->GetColNames().size(), 4u);
        EXPECT_TRUE(s->GetRowNames().empty());
        EXPECT_EQ(s->GetPlnNames().size(), 2u);
        EXPECT_EQ(s->GetDataBuf(), nullptr);
        if (storage == MDS_SCRATCHFILE) {
            EXPECT_FALSE(std::filesystem::exists(scratch));
        }
    }
}

TEST_F(MatrixReshape, GrowingAnEmptyMatrix)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        // No rows: nothing happens, not even to the width or the names.
        CMatrix noRows(2, 1, 1, SEQ_COLUMNVISE, storage);
        noRows.Initialize();
        // Brings all three sizes to 0 by removing the one row.
        noRows.Shrink(0, 1, 0);
        // A name present beforehand shows that ExpandWidth leaves the list alone too, instead of
        // adding three names to a matrix that stays empty.
        noRows.GetColNames().push_back(MakeName("a"));
        noRows.ExpandWidth(3, "x");
        EXPECT_EQ(noRows.GetWidth(), 0);
        EXPECT_EQ(noRows.GetColNames().size(), 1u);

        // Width 0 with rows and planes: the new columns exist, every cell missing.
        auto m = MakeFilled(1, 2, 2, SEQ_ROWVISE, storage, false);
        // Unlike a shrink to nothing, this leaves two rows and two planes, so the matrix can grow
        // columns again.
        m->DeleteColVector(1);
        m->ExpandWidth(3, "x");
        ASSERT_EQ(m->GetWidth(), 3);
        for (int32_t p = 0; p < 2; ++p)
            for (int32_t c = 1; c <= 3; ++c)
                for (int32_t r = 1; r <= 2; ++r)
                    EXPECT_EQ(m->GetValue(c, r, p), fMissing);
        // A matrix that was empty for a while must have its scratch file on disk again once it has
        // cells.
        if (storage == MDS_SCRATCHFILE) {
            EXPECT_TRUE(std::filesystem::exists(m->GetScratchFileName()));
        }
    }
}

TEST_F(MatrixReshape, Checks)
{
    // The tag is the text the internal error must contain. Two entries may share one, as positions
    // below and above the valid range do.
    struct CheckCase {
        const char* tag;
        std::function<void(CMatrix&)> op;
    };
    // The arguments are chosen for a 5 x 4 x 1 matrix numbered from 1. Inserting needs an existing
    // vector to go before, so column 6 and row 5 are refused although they directly follow the
    // last ones; appending is the work of the Expand methods. A set is refused even if just part
    // of it lies outside, as "3-6" does.
    const CheckCase cases[] = {
        {"CMatrix::ExpandWidth-1", [](CMatrix& m) { m.ExpandWidth(1, nullptr); }},
        {"CMatrix::ExpandWidth-3", [](CMatrix& m) { m.ExpandWidth(0, "x"); }},
        {"CMatrix::ExpandHeight-3", [](CMatrix& m) { m.ExpandHeight(-1, "x"); }},
        {"CMatrix::ExpandDepth-1", [](CMatrix& m) { m.ExpandDepth(1, nullptr); }},
        {"CMatrix::Shrink-3", [](CMatrix& m) { m.Shrink(-1, 0, 0); }},
        {"CMatrix::Shrink-5", [](CMatrix& m) { m.Shrink(0, 0, -2); }},
        {"CMatrix::InsertColVectors-3", [](CMatrix& m) { m.InsertColVectors(0, "x", 1); }},
        {"CMatrix::InsertColVectors-3", [](CMatrix& m) { m.InsertColVectors(6, "x", 1); }},
        {"CMatrix::InsertColVectors-4", [](CMatrix& m) { m.InsertColVectors(2, "x", 0); }},
        {"CMatrix::InsertRowVectors-3", [](CMatrix& m) { m.InsertRowVectors(5, "x", 1); }},
        {"CMatrix::DeleteColVector-3", [](CMatrix& m) { m.DeleteColVector(6); }},
        {"CMatrix::DeleteRowVector-3", [](CMatrix& m) { m.DeleteRowVector(0); }},
        {"CMatrix::DeleteColVectors-2", [](CMatrix& m) { m.DeleteColVectors(CSet()); }},
        {"CMatrix::DeleteColVectors-4", [](CMatrix& m) { m.DeleteColVectors(CSet("3-6")); }},
        {"CMatrix::DeleteRowVectors-4", [](CMatrix& m) { m.DeleteRowVectors(CSet("0-1")); }},
    };
    for (const CheckCase& c : cases) {
        auto m = MakeFilled(5, 4, 1, SEQ_COLUMNVISE, MDS_MEMORY);
        ExpectCheck(c.tag, [&] { c.op(*m); });
        // The refusal must come before any change. With identity maps no entry is negative, so the
        // empty texts and map functions of this Case are never used.
        ExpectMapped(*m, Range(5), Range(4), Range(1), Case{c.tag, {}, {}, {}, {}}, true);
    }
    // A matrix without any content fails the first check of each operation, before its arguments
    // matter.
    CMatrix empty;
    ExpectCheck("CMatrix::Shrink-1", [&] { empty.Shrink(1, 0, 0); });
    ExpectCheck("CMatrix::InsertColVectors-1", [&] { empty.InsertColVector(0, "x"); });
    ExpectCheck("CMatrix::DeleteRowVectors-1", [&] { empty.DeleteRowVectors(CSet("1")); });
}

// A matrix read in place from its file is never reshaped: continuing past the storage check
// reports once more and changes nothing.
TEST_F(MatrixReshape, DataFileMatricesAreNotReshaped)
{
    CMatrixDoc doc;
    doc.Initialize();
    doc.matrices.push_back(MakeFilled(3, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY));
    const std::string path = dir.File("data.11D");
    Save(doc, path);
    // Loading with MDS_DATAFILE is what gives a matrix read in place. The document owns it, so
    // back has to live as long as the reference m.
    auto back = Load(path, MDS_DATAFILE);
    CMatrix& m = *back->matrices[0];
    ExpectCheck("CMatrix::ExpandWidth-2", [&] { m.ExpandWidth(1, "x"); });
    ExpectCheck("CMatrix::DeleteColVectors-3", [&] { m.DeleteColVectors(CSet("1")); });
    // From here on a failed check reports and lets the operation run on instead of throwing, which
    // lets it reach the second check.
    hooks.SetContinueOnInternalError(true);
    // Drops earlier reports so that the count below covers the insertion alone.
    hooks.internalErrors.clear();
    m.InsertRowVector(1, "x");
    // An ASSERT, because the next two lines index both reports.
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    // Inserting a single row reports under the tag of the plural method.
    EXPECT_NE(hooks.internalErrors[0].find("CMatrix::InsertRowVectors-2"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("CMatrix::InsertRowVectors-5"), std::string::npos);
    EXPECT_EQ(m.GetHeight(), 2);
    // The last cell still holds 2 + 1000 + 0.25 = 1002.25.
    EXPECT_EQ(m.GetValue(3, 2, 0), CellValue(2, 1, 0));
}

// Every operation on a matrix read in place, continued past both reports: the not-in-place check,
// then the storage check, each with its own tag, and nothing changes.
TEST_F(MatrixReshape, DataFileChecksNameTheirOperation)
{
    // The first tag belongs to the check that refuses a matrix read in place, the second to the
    // one reached when the operation is continued.
    struct TagCase {
        const char* first;
        const char* second;
        std::function<void(CMatrix&)> op;
    };
    // All arguments are valid for the 3 x 2 x 1 matrix, so the argument checks numbered between
    // the two tags stay silent. ExpandHeight, for example, goes from 2 to 4, as 3 reports a bad
    // count.
    const TagCase cases[] = {
        {"CMatrix::ExpandWidth-2", "CMatrix::ExpandWidth-3", [](CMatrix& m) { m.ExpandWidth(1, "x"); }},
        {"CMatrix::ExpandHeight-2", "CMatrix::ExpandHeight-4", [](CMatrix& m) { m.ExpandHeight(2, "x"); }},
        {"CMatrix::ExpandDepth-2", "CMatrix::ExpandDepth-4", [](CMatrix& m) { m.ExpandDepth(1, "x"); }},
        {"CMatrix::Shrink-2", "CMatrix::Shrink-6", [](CMatrix& m) { m.Shrink(1, 0, 0); }},
        {"CMatrix::InsertColVectors-2", "CMatrix::InsertColVectors-5",
         [](CMatrix& m) { m.InsertColVectors(3, "x", 2); }},
        {"CMatrix::InsertRowVectors-2", "CMatrix::InsertRowVectors-5",
         [](CMatrix& m) { m.InsertRowVectors(2, "x", 1); }},
        {"CMatrix::DeleteColVector-2", "CMatrix::DeleteColVector-4",
         [](CMatrix& m) { m.DeleteColVector(2); }},
        {"CMatrix::DeleteRowVector-2", "CMatrix::DeleteRowVector-4",
         [](CMatrix& m) { m.DeleteRowVector(1); }},
        {"CMatrix::DeleteColVectors-3", "CMatrix::DeleteColVectors-5",
         [](CMatrix& m) { m.DeleteColVectors(CSet("1-2")); }},
        {"CMatrix::DeleteRowVectors-3", "CMatrix::DeleteRowVectors-5",
         [](CMatrix& m) { m.DeleteRowVectors(CSet("2")); }},
    };
    CMatrixDoc doc;
    doc.Initialize();
    doc.matrices.push_back(MakeFilled(3, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY));
    const std::string path = dir.File("tags.11D");
    Save(doc, path);
    auto back = Load(path, MDS_DATAFILE);
    CMatrix& m = *back->matrices[0];
    hooks.SetContinueOnInternalError(true);
    for (const TagCase& c : cases) {
        hooks.internalErrors.clear();
        // All cases share one matrix, which works because none may change it. The full comparison
        // after each case pins a change on the operation that made it.
        c.op(m);
        ASSERT_EQ(hooks.internalErrors.size(), 2u) << c.first;
        EXPECT_NE(hooks.internalErrors[0].find(c.first), std::string::npos) << hooks.internalErrors[0];
        EXPECT_NE(hooks.internalErrors[1].find(c.second), std::string::npos) << hooks.internalErrors[1];
        EXPECT_EQ(m.GetDataStorage(), MDS_DATAFILE);
        ExpectMapped(m, Range(3), Range(2), Range(1), Case{c.first, {}, {}, {}, {}}, true);
    }
}

TEST_F(MatrixReshape, ATooLargeResultLeavesTheMatrixAsItWas)
{
    auto m = MakeFilled(5, 4, 3, SEQ_COLUMNVISE, MDS_MEMORY);
    // The new width, 2147483392 + 5, still fits in 32 bits, but times 4 rows and 3 planes it makes
    // over 25 billion cells. The request must end in a memory exception and not in a size that
    // wrapped round.
    EXPECT_THROW(m->ExpandWidth(0x7FFFFF00, "x"), CMemoryException);
    ExpectMapped(*m, Range(5), Range(4), Range(3), Case{"too large", {}, {}, {}, {}}, true);
}

namespace {

/// Limits the size of files this process writes while it lives (writes beyond fail with EFBIG
/// instead of raising a signal).
class FileSizeLimit {
public:
    // The signal is ignored before the limit is set, so no write can meet the limit while SIGXFSZ
    // would still end the process. Both settings hold for the whole process, not just the calling
    // thread.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_old;
        // Lowers the soft limit alone. The hard limit stays, which is what allows the destructor
        // to raise the soft one again without privileges.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // Undoes the steps in reverse: the limit goes first, and only then does the signal get its old
    // handling back.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST_F(MatrixReshape, AFailedWriteLeavesTheMatrixAsItWas)
{
    for (int32_t storage : {MDS_SCRATCHFILE, MDS_MEMORY}) {
        SCOPED_TRACE(storage);
        // Scratch: the new file cannot be written. Memory above the limit: the disk buffer
        // cannot be written.
        const int32_t w = storage == MDS_MEMORY ? 1001 : 5, h = storage == MDS_MEMORY ? 1000 : 4;
        // Created before the limit applies, since its own scratch file would not fit. For memory
        // storage it has 1,001,000 cells, as many as the test above that asserts it is over the
        // in-memory limit.
        auto m = MakeFilled(w, h, 1, SEQ_ROWVISE, storage);
        const std::string scratch = m->GetScratchFileName();
        const size_t nFiles = CountFiles(plat::TempFolder());
        {
            // Sixteen bytes hold four numbers. Even the smallest result, 5 x 3 cells after the row
            // deletion, needs 60, so both operations fail while writing.
            FileSizeLimit limit(16);
            EXPECT_THROW(m->InsertColVectors(2, "x", 1), CFileException);
            // The second operation runs on the matrix the first one failed on, so it also shows
            // that the matrix is still usable.
            EXPECT_THROW(m->DeleteRowVectors(CSet("1")), CFileException);
        }
        // The partly written file must be gone, and the matrix must still use its old scratch
        // file.
        EXPECT_EQ(CountFiles(plat::TempFolder()), nFiles);
        EXPECT_EQ(m->GetScratchFileName(), scratch);
        EXPECT_EQ(m->GetDataStorage(), storage);
        ExpectMapped(*m, Range(w), Range(h), Range(1), Case{"failed write", {}, {}, {}, {}}, true);
    }
}

namespace {

size_t AddressSpaceInUse()
{
    // The first number in statm is the total size of the process in pages, so it is multiplied by
    // the page size. If the file cannot be read, pages stays 0.
    std::ifstream f("/proc/self/statm");
    size_t pages = 0;
    f >> pages;
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

} // namespace

// Memory runs out after the old block was given up for the disk buffer: the old block comes back.
// Runs in a fresh process, whose heap holds no free blocks that could serve the new one.
TEST_F(MatrixReshape, MemoryRunningOutInTheDiskBufferRestoresTheOldBlock)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "limits the address space, in which the address sanitizer cannot run";
#endif
    // In this style the child process starts the test program afresh instead of going on from a
    // fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child alone. It captures nothing, so it sets up its own hooks rather than using
    // those of the fixture.
    auto body = [] {
        RegisterMatrixStructs();
        test::ScriptedHooks hooks;
        // Large blocks from fresh mappings only, so that the address-space limit below decides.
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);
        const int32_t w = 1000, h = 1000;
        auto m = MakeFilled(w, h, 1, SEQ_COLUMNVISE, MDS_MEMORY);
        rlimit old{};
        getrlimit(RLIMIT_AS, &old);
        rlimit r = old;
        // Leaves 6 MB of room. Even with the old 4 MB given back, about 10 MB is too little for
        // the 12 MB result, while the old block still fits when it has to be restored.
        r.rlim_cur = AddressSpaceInUse() + (6u << 20);
        setrlimit(RLIMIT_AS, &r);
        // The exit code tells the parent what happened: 2 if the expansion succeeded, 3 if storage
        // or sizes changed, 4 if a cell differs, and 0 if the matrix came back whole.
        int code = 1;
        try {
            m->ExpandWidth(2 * w, "x"); // 12 MB new against 4 MB old
            code = 2;
        } catch (const CMemoryException&) {
            code = 0;
        }
        // Lifted before the checks, so that they do not run short of memory themselves.
        setrlimit(RLIMIT_AS, &old);
        if (code == 0 && (m->GetDataStorage() != MDS_MEMORY || m->GetWidth() != w || m->GetHeight() != h))
            code = 3;
        // The code is part of the loop condition because break leaves just the inner loop.
        for (int32_t c = 1; code == 0 && c <= w; ++c)
            for (int32_t r2 = 1; r2 <= h; ++r2)
                if (m->GetValue(c, r2, 0) != CellValue(c - 1, r2 - 1, 0)) {
                    code = 4;
                    break;
                }
        // Ends the child at once with the code, without running destructors or exit handlers.
        std::_Exit(code);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}
