// Vectors and blocks between matrices, buffers and float arrays in every storage mode and both
// data sequences; fills, name ranges, keep-out and replacing a memory matrix's content.

#include "MatrixTestUtil.h"

#include "numeric/FloatArray.h"
#include "sets/Set.h"

#include <functional>

using namespace mtest;

namespace {

// Adds to the common fixture a supply of equal matrices in different storages, so one set of
// expectations can be run over all of them.
class MatrixTransfer : public MatrixTest {
protected:
    /// Every storage a matrix can be read from, with both sequences: memory, scratch file, and
    /// read in place from a native file.
    std::vector<std::unique_ptr<CMatrix>> AllKinds(int32_t w, int32_t h, int32_t d)
    {
        std::vector<std::unique_ptr<CMatrix>> v;
        for (int32_t seq : {SEQ_COLUMNVISE, SEQ_ROWVISE}) {
            // The two sequences with three storages each give six matrices, all holding the same
            // values, so expected results do not depend on the kind.
            v.push_back(MakeFilled(w, h, d, seq, MDS_MEMORY));
            v.push_back(MakeFilled(w, h, d, seq, MDS_SCRATCHFILE));
            // A matrix read in place comes from a file, so one is first saved in a small document
            // and then loaded again.
            auto doc = std::make_unique<CMatrixDoc>();
            doc->Initialize();
            doc->matrices.push_back(MakeFilled(w, h, d, seq, MDS_MEMORY));
            // The counter gives each document its own path. The matrices returned earlier still
            // read from their files, which must not be overwritten.
            const std::string path = dir.File("kinds" + std::to_string(m_nFiles++) + ".11D");
            Save(*doc, path);
            auto back = Load(path, MDS_DATAFILE);
            // The matrix is moved out and outlives the loaded document, which goes at the end of
            // this pass.
            v.push_back(std::move(back->matrices[0]));
        }
        return v;
    }
    // Names the failing kind in messages as storage/sequence, both as numbers.
    static std::string Kind(const CMatrix& m)
    {
        return std::to_string(m.GetDataStorage()) + "/" + std::to_string(m.GetDataSequence());
    }
    int m_nFiles = 0;
};

// A label source producing A1, A2 and so on. Reading a label does not move it on; Advance does, so
// a caller that forgets to advance would repeat one name.
class Labels : public CLabelIterator {
public:
    void GetLabel(std::string& s) const override { s = "A" + std::to_string(m_n); }
    void Advance(int32_t n) override
    {
        m_n += n;
        ++advances;
    }
    // Counts calls, not steps: one Advance(3) adds 1 here but moves the label by 3.
    int advances = 0;

private:
    int m_n = 1;
};

} // namespace

// Array element (i, j) holds the cell at the i-th selected row and the j-th selected column.
TEST_F(MatrixTransfer, CopyToArraySelectsRowsAndColumns)
{
    // The texts are sets counted from 1, and the vectors hold the same selection as 0-based
    // indices.
    struct Case {
        const char* rows;
        const char* cols;
        std::vector<int32_t> rowIdx, colIdx;
    };
    // A null text stands for no set at all, which selects everything. "2-3,6" picks indices 1, 2
    // and 5.
    const Case cases[] = {
        {nullptr, nullptr, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
        {"2-3,6", "2,5", {1, 2, 5}, {1, 4}},
        {"1", "1-5", {0}, {0, 1, 2, 3, 4}},
        {"4-6", nullptr, {3, 4, 5}, {0, 1, 2, 3, 4}},
    };
    for (auto& m : AllKinds(5, 6, 2)) {
        for (const Case& c : cases) {
            std::unique_ptr<CSet> rows(c.rows ? new CSet(c.rows) : nullptr);
            std::unique_ptr<CSet> cols(c.cols ? new CSet(c.cols) : nullptr);
            // Starts without a shape; CopyToArray has to size it to the selection.
            CFloatArray a;
            m->CopyToArray(&a, 1, rows.get(), cols.get());
            ASSERT_TRUE(a.IsValid()) << Kind(*m);
            ASSERT_EQ(a.Rows(), int32_t(c.rowIdx.size()));
            ASSERT_EQ(a.Cols(), int32_t(c.colIdx.size()));
            // Gaps in the selection close up in the array. With rows "2-3,6" and columns "2,5",
            // element (2, 1) is row 6, column 5 of plane 1, so 4 + 5000 + 1000000 + 0.25.
            for (size_t i = 0; i < c.rowIdx.size(); ++i)
                for (size_t j = 0; j < c.colIdx.size(); ++j)
                    EXPECT_EQ(a(int32_t(i), int32_t(j)), CellValue(c.colIdx[j], c.rowIdx[i], 1))
                        << Kind(*m) << " " << (c.rows ? c.rows : "all") << " " << i << "," << j;
        }
    }
}

TEST_F(MatrixTransfer, SetMembersArePositionsWhateverTheStartNumber)
{
    auto m = MakeFilled(6, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    CSet cols("2,5");
    CFloatArray a;
    m->CopyToArray(&a, 0, nullptr, &cols);
    EXPECT_EQ(a(0, 0), CellValue(1, 0, 0));
    EXPECT_EQ(a(0, 1), CellValue(4, 0, 0));
    // Renumbering the columns from 0 must not shift the selection: member 2 still means the second
    // column, although that one is now numbered 1.
    m->SetStartCol(0);
    m->CopyToArray(&a, 0, nullptr, &cols);
    EXPECT_EQ(a(0, 0), CellValue(1, 0, 0)); // matrix column 1 = index 1
    EXPECT_EQ(a(0, 1), CellValue(4, 0, 0));
}

TEST_F(MatrixTransfer, PlaneRules)
{
    // One plane: its only plane whatever the argument.
    auto one = MakeFilled(2, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    CFloatArray a;
    // With a single plane, even 17 is accepted.
    one->CopyToArray(&a, 17, nullptr, nullptr);
    EXPECT_EQ(a(1, 1), CellValue(1, 1, 0));
    // Planes numbered from 1: plane 0 stands for the first.
    auto m = MakeFilled(2, 2, 3, SEQ_ROWVISE, MDS_MEMORY);
    m->SetStartPln(1);
    m->CopyToArray(&a, 0, nullptr, nullptr);
    EXPECT_EQ(a(0, 1), CellValue(1, 0, 0));
    // Counting from 1, plane 3 is the last of three, index 2. Plane 4 is therefore the first
    // number to be refused below.
    m->CopyToArray(&a, 3, nullptr, nullptr);
    EXPECT_EQ(a(0, 1), CellValue(1, 0, 2));
    float buf[2];
    // The vector methods follow the same rule for plane 0 as the array methods.
    m->CopyColVector(buf, 2, nullptr, 0);
    EXPECT_EQ(buf[1], CellValue(1, 1, 0));
    ExpectCheck("CMatrix::CopyToArray-4", [&] { m->CopyToArray(&a, 4, nullptr, nullptr); });
}

TEST_F(MatrixTransfer, NothingSelectedGivesAnInvalidArray)
{
    auto m = MakeFilled(3, 4, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    CSet none;
    // Given a shape and marked valid beforehand, so the test notices if the call simply leaves the
    // array as it was.
    CFloatArray a(2, 2);
    a.SetValid(true);
    // An empty set is not the same as null: it selects no rows, whereas the null column set
    // selects all three columns. The result has 0 rows but still 3 columns.
    m->CopyToArray(&a, 0, &none, nullptr);
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.Rows(), 0);
    EXPECT_EQ(a.Cols(), 3);
}

TEST_F(MatrixTransfer, UpdateFromArrayIsTheReverse)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        for (int32_t seq : {SEQ_COLUMNVISE, SEQ_ROWVISE}) {
            auto m = MakeFilled(5, 6, 2, seq, storage);
            CSet rows("1,3-4"), cols("2-3,5");
            CFloatArray a(3, 3);
            // The values run from 0 down to -22, while each cell made by Fill is at least 0.25, so
            // a cell that was not written cannot pass for a written one.
            for (int32_t i = 0; i < 3; ++i)
                for (int32_t j = 0; j < 3; ++j)
                    a(i, j) = -float(10 * i + j);
            // The array is as large as the selection, three by three, and not as large as the
            // matrix.
            m->UpdateFromArray(&a, 1, &rows, &cols);
            CFloatArray b;
            m->CopyToArray(&b, 1, &rows, &cols);
            for (int32_t i = 0; i < 3; ++i)
                for (int32_t j = 0; j < 3; ++j)
                    EXPECT_EQ(b(i, j), a(i, j));
            // Cells outside the selection and the other plane are untouched.
            EXPECT_EQ(m->GetValue(1, 1, 1), CellValue(0, 0, 1));
            // Column 2 is selected but row 2 is not, so the cell keeps its value.
            EXPECT_EQ(m->GetValue(2, 2, 1), CellValue(1, 1, 1));
            // Here row and column are both selected, and just the plane differs.
            EXPECT_EQ(m->GetValue(2, 1, 0), CellValue(1, 0, 0));
        }
    }
}

TEST_F(MatrixTransfer, VectorsWithSets)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        for (int32_t seq : {SEQ_COLUMNVISE, SEQ_ROWVISE}) {
            auto m = MakeFilled(4, 7, 3, seq, storage);
            // Rows 2, 3 and 6 of column 3 in plane 1 from three consecutive floats.
            const float src[3] = {-1.0f, -2.0f, -3.0f};
            CSet rows("2-3,6");
            // The source is packed: its floats go to rows 2, 3 and 6 in turn, and the rows in
            // between are skipped without using up a value.
            m->UpdateColVector(src, 3, &rows, 1);
            for (int32_t r = 1; r <= 7; ++r) {
                const float expected = r == 2   ? -1.0f
                                       : r == 3 ? -2.0f
                                       : r == 6 ? -3.0f
                                                : CellValue(2, r - 1, 1);
                EXPECT_EQ(m->GetValue(3, r, 1), expected) << r;
            }
            float got[3];
            m->CopyColVector(got, 3, &rows, 1);
            EXPECT_EQ(got[2], -3.0f);

            CSet cols("1,4");
            const float rsrc[2] = {5.0f, 6.0f};
            // The same packing along a row: 5 goes to column 1 and 6 to column 4, leaving columns
            // 2 and 3 alone.
            m->UpdateRowVector(rsrc, 7, &cols, 2);
            EXPECT_EQ(m->GetValue(1, 7, 2), 5.0f);
            EXPECT_EQ(m->GetValue(2, 7, 2), CellValue(1, 6, 2));
            EXPECT_EQ(m->GetValue(4, 7, 2), 6.0f);
            float row[4];
            m->CopyRowVector(row, 7, nullptr, 2);
            EXPECT_EQ(row[0], 5.0f);
            EXPECT_EQ(row[2], CellValue(2, 6, 2));

            const float psrc[3] = {7.0f, 8.0f, 9.0f};
            // Writes one float per plane at column 2, row 5, three in all.
            m->UpdatePlnVector(psrc, 2, 5);
            float pln[3];
            m->CopyPlnVector(pln, 2, 5, nullptr);
            EXPECT_EQ(pln[2], 9.0f);
            CSet plns("1,3");
            // Members count planes from 1 although the planes are numbered from 0, so "1,3" reads
            // the first and third. The second slot still held 8 from the copy before, so finding 9
            // there proves it was rewritten.
            m->CopyPlnVector(pln, 2, 5, &plns);
            EXPECT_EQ(pln[0], 7.0f);
            EXPECT_EQ(pln[1], 9.0f);
        }
    }
}

// A vector read whole, by runs of a set, or past the matrix's end holds cell by cell what
// GetValue gives (missing past the end), in every storage and sequence.
TEST_F(MatrixTransfer, VectorReadsAreTheCellsInEveryKind)
{
    const int32_t w = 5, h = 9, d = 2; // planes 0 and 1
    struct SCase {
        const char* sRows; ///< null: every row
        std::vector<int32_t> rows;
    };
    // The cases cover a whole column without a set, the same rows named by a set, runs with gaps,
    // the last row alone, and a set reaching past the end. In the last one rows 10 and 11 do not
    // exist and must read as missing rather than fail a check.
    const std::vector<SCase> cases = {
        {nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1-9", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"2-4,7", {2, 3, 4, 7}},
        {"9", {9}},
        {"3,5-6,8-11", {3, 5, 6, 8, 9, 10, 11}},
    };
    for (auto& m : AllKinds(w, h, d)) {
        for (const SCase& c : cases) {
            // The set is a local of its own because pSet points to it and must stay valid through
            // the loops.
            const CSet set = c.sRows ? CSet(c.sRows) : CSet();
            const CSet* pSet = c.sRows ? &set : nullptr;
            for (int32_t col = 1; col <= w; ++col)
                for (int32_t p = m->GetStartPln(); p <= m->GetEndPln(); ++p) {
                    // No cell made by Fill is 0, so a slot the copy skipped for an existing row is
                    // caught.
                    std::vector<float> got(c.rows.size(), 0.0f);
                    m->CopyColVector(got.data(), col, pSet, p);
                    for (size_t i = 0; i < c.rows.size(); ++i) {
                        // GetValue is asked just for rows that exist; past the end the missing
                        // marker is the expected answer.
                        const float want = c.rows[i] <= h ? m->GetValue(col, c.rows[i], p) : fMissing;
                        EXPECT_EQ(got[i], want) << Kind(*m) << " col " << col << " row " << c.rows[i];
                    }
                }
        }
        const CSet cols("2,4-5");
        float row[3];
        const int32_t p = m->GetEndPln();
        // A row read with a set, checked in the last plane so that the offset of the plane counts
        // as well.
        m->CopyRowVector(row, 6, &cols, p);
        EXPECT_EQ(row[0], m->GetValue(2, 6, p)) << Kind(*m);
        EXPECT_EQ(row[1], m->GetValue(4, 6, p)) << Kind(*m);
        EXPECT_EQ(row[2], m->GetValue(5, 6, p)) << Kind(*m);
    }
}

TEST_F(MatrixTransfer, ArraysAcrossPlanes)
{
    for (auto& m : AllKinds(4, 3, 3)) {
        CSet rows("1,3"), cols("2,4"), plns("1,3");
        CFloatArray a;
        m->CopyToArray3D(&a, &rows, &cols, &plns);
        ASSERT_TRUE(a.IsValid());
        ASSERT_EQ(a.Rows(), 2);
        // Two planes times two columns: the planes stand side by side in one array.
        ASSERT_EQ(a.Cols(), 4);
        // Column planeOrdinal x nCols + columnOrdinal.
        EXPECT_EQ(a(1, 0), CellValue(1, 2, 0)) << Kind(*m);
        // Column 3 is plane ordinal 1 x 2 + column ordinal 1, which is column 4 of the third
        // plane.
        EXPECT_EQ(a(0, 3), CellValue(3, 0, 2)) << Kind(*m);

        // Kind 0: row 2 of each plane; kind 1: column 3 of each plane; kind 2: each row of plane 1.
        CFloatArray r(4, 3), c(3, 3), p(4, 3);
        // The result has one row per matrix column and one column per plane, so r(3, 2) is column
        // 4 in the third plane.
        m->CopySubMatrix(&r, 0, 2, nullptr, nullptr, nullptr);
        EXPECT_EQ(r(3, 2), CellValue(3, 1, 2));
        // Here the rows run down the matrix and the columns over the planes: c(1, 0) is row 2 of
        // the first plane.
        m->CopySubMatrix(&c, 1, 3, nullptr, nullptr, nullptr);
        EXPECT_EQ(c(1, 0), CellValue(2, 1, 0));
        // Kind 2 turns the plane round: the first index is the matrix column and the second the
        // matrix row, so p(0, 2) is column 1, row 3.
        m->CopySubMatrix(&p, 2, 1, nullptr, nullptr, nullptr);
        EXPECT_EQ(p(0, 2), CellValue(0, 2, 1));

        CFloatArray v(3, 1);
        // Kind 2 reads across the planes at column 4, row 3; kind 0 below reads down column 1 of
        // plane 2.
        m->CopyVector(&v, 2, 4, 3, 0, nullptr);
        EXPECT_EQ(v(2, 0), CellValue(3, 2, 2));
        m->CopyVector(&v, 0, 1, 0, 2, nullptr);
        EXPECT_EQ(v(1, 0), CellValue(0, 1, 2));
    }
    auto m = MakeFilled(4, 3, 3, SEQ_COLUMNVISE, MDS_MEMORY);
    // Too small for the 4 x 3 result of kind 2 and for a vector of three planes. The kinds 3 and 9
    // are refused as unknown, each under a tag of its own.
    CFloatArray wrong(2, 2);
    ExpectCheck("CMatrix::CopySubMatrix-4",
                [&] { m->CopySubMatrix(&wrong, 2, 0, nullptr, nullptr, nullptr); });
    ExpectCheck("CMatrix::CopySubMatrix-6",
                [&] { m->CopySubMatrix(&wrong, 3, 0, nullptr, nullptr, nullptr); });
    ExpectCheck("CMatrix::CopyVector-4", [&] { m->CopyVector(&wrong, 2, 1, 1, 0, nullptr); });
    ExpectCheck("CMatrix::CopyVector-5", [&] { m->CopyVector(&wrong, 9, 1, 1, 0, nullptr); });
}

TEST_F(MatrixTransfer, Fills)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        auto m = MakeFilled(5, 4, 2, SEQ_ROWVISE, storage);
        // Covers columns 2 to 3 and rows 2 to 4 of plane 1. The next lines check two opposite
        // corners, the cell just right of the block, and the same position in the other plane.
        m->FillSubMatrix(-1.0f, 2, 3, 2, 2, 1);
        EXPECT_EQ(m->GetValue(2, 2, 1), -1.0f);
        EXPECT_EQ(m->GetValue(3, 4, 1), -1.0f);
        EXPECT_EQ(m->GetValue(4, 2, 1), CellValue(3, 1, 1));
        EXPECT_EQ(m->GetValue(2, 2, 0), CellValue(1, 1, 0));
        m->FillColVector(-2.0f, 5, 0);
        EXPECT_EQ(m->GetValue(5, 4, 0), -2.0f);
        m->FillRowVector(-3.0f, 1, 0);
        EXPECT_EQ(m->GetValue(3, 1, 0), -3.0f);
        EXPECT_EQ(m->GetValue(3, 2, 0), CellValue(2, 1, 0));
    }
    auto m = MakeFilled(5, 4, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    // This block would run to column 6 of five, and the one after it to row 5 of four.
    ExpectCheck("CMatrix::FillSubMatrix-7", [&] { m->FillSubMatrix(0.0f, 3, 1, 4, 1, 0); });
    ExpectCheck("CMatrix::FillSubMatrix-6", [&] { m->FillSubMatrix(0.0f, 1, 5, 1, 1, 0); });
    ExpectCheck("CMatrix::FillColVector-2", [&] { m->FillColVector(0.0f, 6, 0); });
}

TEST_F(MatrixTransfer, FillNamesFromLabels)
{
    auto m = MakeFilled(5, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    Labels labels;
    // Replaces three names starting at column 2; C1 and C5 around them stay.
    m->FillColNames(2, 3, &labels);
    EXPECT_EQ(Names(m->GetColNames()), (std::vector<std::string>{"C1", "A1", "A2", "A3", "C5"}));
    // One call to Advance per name, so each name takes the next label.
    EXPECT_EQ(labels.advances, 3);
    // Three names from column 4 would need a column 6.
    ExpectCheck("CMatrix::FillColNames-4", [&] { m->FillColNames(4, 3, &labels); });
    ExpectCheck("CMatrix::FillRowNames-1", [&] { m->FillRowNames(1, 1, nullptr); });
    auto noNames = MakeFilled(2, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY, false);
    // A matrix without row names has no entries to replace, so the fill is refused instead of
    // creating a list.
    ExpectCheck("CMatrix::FillRowNames-5", [&] { noNames->FillRowNames(1, 1, &labels); });
}

TEST_F(MatrixTransfer, KeepOut)
{
    for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
        for (int32_t id : {1, 39}) {
            auto m = MakeFilled(4, 3, 2, SEQ_COLUMNVISE, storage);
            m->SetMatrixId(id);
            // Member 9 lies beyond the four columns and is passed over without a report, unlike in
            // the deleting methods, which refuse such a set.
            m->KeepOutColVectors(CSet("2,9"));
            m->KeepOutRowVectors(CSet("3"));
            // A matrix with id 39 gets 0 in kept-out columns instead of the missing marker. Rows
            // and planes get the marker for either id.
            const float colFill = id == 39 ? 0.0f : fMissing;
            for (int32_t p = 0; p < 2; ++p) {
                EXPECT_EQ(m->GetValue(2, 1, p), colFill);
                EXPECT_EQ(m->GetValue(1, 3, p), fMissing);
                // The cell where both meet shows the order: the rows were kept out last, so their
                // marker replaces the 0 of the column.
                EXPECT_EQ(m->GetValue(2, 3, p), fMissing);
                EXPECT_EQ(m->GetValue(3, 2, p), CellValue(2, 1, p));
            }
            // Member 1 strikes the plane numbered 1, which is the second one here. CopyPlnVector
            // above counts differently and takes member 1 as the first plane. Member 5 is passed
            // over.
            m->KeepOutPlanes(CSet("1,5"));
            EXPECT_EQ(m->GetValue(3, 2, 1), fMissing);
            EXPECT_EQ(m->GetValue(3, 2, 0), CellValue(2, 1, 0));
        }
    }
}

TEST_F(MatrixTransfer, UpdateReplacesTheContent)
{
    auto m = MakeFilled(2, 2, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    float* p = CMatrix::AllocDataBuf(6);
    for (int i = 0; i < 6; ++i)
        p[i] = float(i);
    CNameList cols, rows, plns;
    for (const char* s : {"a", "b", "c"})
        cols.push_back(MakeName(s));
    m->Update(p, 3, 2, 1, &cols, &rows, &plns);
    EXPECT_EQ(m->GetWidth(), 3);
    // The buffer is read in the column-wise sequence of the matrix: column 3, row 2 is element 2 x
    // 2 + 1 = 5.
    EXPECT_EQ(m->GetValue(3, 2, 0), 5.0f);
    EXPECT_EQ(Names(m->GetColNames()), (std::vector<std::string>{"a", "b", "c"}));
    // The old names R1 and R2 are gone because the list passed in was empty; names are replaced,
    // not merged.
    EXPECT_TRUE(m->GetRowNames().empty());
    // The names were moved into the matrix, which leaves the caller's list empty.
    EXPECT_TRUE(cols.empty());
    EXPECT_EQ(m->GetStartCol(), 1);

    auto s = MakeFilled(2, 2, 1, SEQ_COLUMNVISE, MDS_SCRATCHFILE);
    // Replacing the content is for memory matrices, so a scratch-file matrix refuses it.
    ExpectCheck("Update-1", [&] { s->Update(p, 1, 1, 1, &cols, &rows, &plns); });
    ExpectCheck("CMatrix::Update-6", [&] { m->Update(p, 1, 1, 1, nullptr, &rows, &plns); });
}

TEST_F(MatrixTransfer, Checks)
{
    auto m = MakeFilled(3, 3, 2, SEQ_COLUMNVISE, MDS_MEMORY);
    float buf[3];
    CFloatArray a;
    // Reaches past each dimension of the 3 x 3 x 2 matrix, so it can be used for rows, columns and
    // planes alike.
    CSet big("1-4");
    ExpectCheck("CMatrix::UpdateColVector-2", [&] { m->UpdateColVector(buf, 4, nullptr, 0); });
    // Two planes numbered from 0 end at 1, so plane 2 is the first one outside.
    ExpectCheck("CMatrix::UpdateColVector-3", [&] { m->UpdateColVector(buf, 1, nullptr, 2); });
    ExpectCheck("CMatrix::UpdateColVector-4", [&] { m->UpdateColVector(nullptr, 1, nullptr, 0); });
    // The two plane-vector checks differ in which position is wrong: column 0 here, row 0 in the
    // next line.
    ExpectCheck("CMatrix::UpdatePlnVector-3", [&] { m->UpdatePlnVector(buf, 0, 1); });
    ExpectCheck("CMatrix::UpdatePlnVector-2", [&] { m->UpdatePlnVector(buf, 1, 0); });
    ExpectCheck("CMatrix::CopyRowVector-2", [&] { m->CopyRowVector(buf, 4, nullptr, 0); });
    ExpectCheck("CMatrix::CopyPlnVector-4", [&] { m->CopyPlnVector(nullptr, 1, 1, nullptr); });
    ExpectCheck("CMatrix::CopyToArray-1", [&] { m->CopyToArray(nullptr, 0, nullptr, nullptr); });
    ExpectCheck("CMatrix::CopyToArray-2", [&] { m->CopyToArray(&a, 0, &big, nullptr); });
    ExpectCheck("CMatrix::CopyToArray-3", [&] { m->CopyToArray(&a, 0, nullptr, &big); });
    CFloatArray full(3, 3);
    ExpectCheck("CMatrix::UpdateFromArray-3", [&] { m->UpdateFromArray(&full, 5, nullptr, nullptr); });
    ExpectCheck("CMatrix::CopyToArray3D-2", [&] { m->CopyToArray3D(&a, nullptr, nullptr, &big); });
    CMatrix empty;
    // With no content at all, the first check answers before the column number is looked at.
    ExpectCheck("CMatrix::CopyColVector-1", [&] { empty.CopyColVector(buf, 0, nullptr, 0); });
    ExpectCheck("CMatrix::KeepOutRowVectors-1", [&] { empty.KeepOutRowVectors(CSet("1")); });
    // An array too small for the selection is refused before anything is read from it.
    CFloatArray small(2, 2);
    // The tag comes from the array and not the matrix: the selection needs 3 x 3 elements, and the
    // array's own bounds check refuses the 2 x 2 one.
    ExpectCheck("CFloatArray::Offset(), 1", [&] { m->UpdateFromArray(&small, 0, nullptr, nullptr); });
}
