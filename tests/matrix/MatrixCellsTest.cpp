// Operations over the cells of a column set and a row set, level conversions of a column, and
// the column-name operations.

#include "MatrixTestUtil.h"

#include "sets/Set.h"

#include <functional>

using namespace mtest;

namespace {

class MatrixCells : public MatrixTest {
protected:
    /// A one-column matrix (column 1, rows 1..n, plane 0) holding the values.
    static std::unique_ptr<CMatrix> Column(const std::vector<float>& values, int32_t storage = MDS_MEMORY)
    {
        auto m = std::make_unique<CMatrix>(1, int32_t(values.size()), 1, SEQ_COLUMNVISE, storage);
        // Initialize comes before SetValue because it provides the zeroed storage that the cells
        // are written to. The starts of 1 make cell numbers agree with the members of the sets.
        m->Initialize();
        m->SetStartCol(1);
        m->SetStartRow(1);
        // The vector counts from 0 and the rows from 1, so values[0] lands in row 1.
        for (size_t i = 0; i < values.size(); ++i)
            m->SetValue(values[i], 1, int32_t(i) + 1, 0);
        return m;
    }
    // Reads back what Column wrote and relies on its layout: column 1, plane 0 and rows starting
    // at 1.
    static std::vector<float> Values(const CMatrix& m)
    {
        std::vector<float> v;
        for (int32_t r = 1; r <= m.GetHeight(); ++r)
            v.push_back(m.GetValue(1, r, 0));
        return v;
    }
    // Selects the only column. It also serves as a row set where a test needs just row 1.
    const CSet col{"1"};
};

} // namespace

TEST_F(MatrixCells, Statistics)
{
    const float M = fMissing;
    struct Case {
        std::vector<float> values;
        float sum, min, max;
    };
    // Missing cells are left out, and a selection with nothing else gives missing and not 0. The
    // negative case catches a maximum that starts from 0: the answer must be -3. The sums are
    // exact in single precision, so they can be compared for equality.
    const Case cases[] = {
        {{1.5f, M, 2.5f}, 4.0f, 1.5f, 2.5f},
        {{-3.0f, M, -7.0f}, -10.0f, -7.0f, -3.0f},
        {{M, M}, M, M, M},
        {{0.0f}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Both storage modes run, as the cells are reached in memory in one and through a file in
        // the other.
        for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
            auto m = Column(c.values, storage);
            const CSet rows(1, int32_t(c.values.size()));
            EXPECT_EQ(m->GetSum(&col, &rows, 0), c.sum);
            EXPECT_EQ(m->GetMinValue(&col, &rows, 0), c.min);
            EXPECT_EQ(m->GetMaxValue(&col, &rows, 0), c.max);
        }
    }
}

TEST_F(MatrixCells, CountValueIsExact)
{
    auto m = Column({0.0f, -0.0f, 1.0f, fMissing, 0.0f});
    const CSet rows("1-5");
    // Negative zero compares equal to zero, so rows 1, 2 and 5 count. Missing is counted like any
    // other value when it is the one asked for.
    EXPECT_EQ(m->CountValue(0.0f, &col, &rows, 0), 3);
    EXPECT_EQ(m->CountValue(fMissing, &col, &rows, 0), 1);
    EXPECT_EQ(m->CountValue(2.0f, &col, &rows, 0), 0);
}

TEST_F(MatrixCells, ChangingCells)
{
    const float M = fMissing;
    // Each case applies one operation to a whole column and compares every cell afterwards, so
    // cells that must stay untouched are checked too.
    struct Case {
        const char* what;
        std::function<void(CMatrix&, const CSet&, const CSet&)> op;
        std::vector<float> before, after;
    };
    // Missing stays missing when multiplied or compared with a limit, and multiplying by missing
    // makes the other cells missing. Replace matches exactly, so 1.0001 is not taken for 1.
    const Case cases[] = {
        {"multiply",
         [](CMatrix& m, const CSet& c, const CSet& r) { m.MultiplyConstant(&c, &r, 0, 100.0f); },
         {0.25f, M, -1.0f},
         {25.0f, M, -100.0f}},
        {"multiply by missing",
         [](CMatrix& m, const CSet& c, const CSet& r) { m.MultiplyConstant(&c, &r, 0, fMissing); },
         {2.0f},
         {M}},
        {"replace",
         [](CMatrix& m, const CSet& c, const CSet& r) { m.Replace(&c, &r, 0, 1.0f, 9.0f); },
         {1.0f, 1.0001f, M, 1.0f},
         {9.0f, 1.0001f, M, 9.0f}},
        {"replace never selects missing",
         [](CMatrix& m, const CSet& c, const CSet& r) { m.Replace(&c, &r, 0, fMissing, 0.0f); },
         {M, 1.0f},
         {M, 1.0f}},
        {"replace above",
         [](CMatrix& m, const CSet& c, const CSet& r) { m.ReplaceAbove(&c, &r, 0, 1.0f, 1.0f); },
         {1.0f, 1.0001f, 0.5f, M},
         {1.0f, 1.0f, 0.5f, M}},
        {"replace below",
         [](CMatrix& m, const CSet& c, const CSet& r) { m.ReplaceBelow(&c, &r, 0, 0.0f, 0.0f); },
         {-0.5f, 0.0f, 3.0f, M},
         {0.0f, 0.0f, 3.0f, M}},
    };
    for (const Case& c : cases) {
        for (int32_t storage : {MDS_MEMORY, MDS_SCRATCHFILE}) {
            // The operation changes the matrix in place, so each storage mode gets its own copy of
            // the starting values.
            auto m = Column(c.before, storage);
            c.op(*m, col, CSet(1, int32_t(c.before.size())));
            EXPECT_EQ(Values(*m), c.after) << c.what;
        }
    }
    // The matrix has plane 0 only. Plane -1 fails the check for the lower bound and plane 1 the
    // one for the upper bound.
    auto m = Column({1.0f});
    ExpectCheck("CMatrix::Replace-1", [&] { m->Replace(&col, &col, -1, 1.0f, 2.0f); });
    ExpectCheck("CMatrix::MultiplyConstant-2", [&] { m->MultiplyConstant(&col, &col, 1, 2.0f); });
    ExpectCheck("CMatrix::ReplaceAbove-2", [&] { m->ReplaceAbove(&col, &col, 1, 2.0f, 0.0f); });
}

TEST_F(MatrixCells, TheWalkCoversTheSelectionOnly)
{
    auto m = MakeFilled(4, 4, 2, SEQ_ROWVISE, MDS_MEMORY);
    // Two columns by two rows in one plane make 4 selected cells out of 32. The selected columns
    // are not adjacent, so a walk that treats the selection as one run of cells would hit column
    // 3.
    const CSet cols("2,4"), rows("1-2");
    m->MultiplyConstant(&cols, &rows, 1, 0.0f);
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t r = 1; r <= 4; ++r) {
            const bool bSel = (c == 2 || c == 4) && r <= 2;
            // CellValue takes positions from 0, while columns and rows are numbered from 1 here.
            EXPECT_EQ(m->GetValue(c, r, 1), bSel ? 0.0f : CellValue(c - 1, r - 1, 1));
            // The other plane must keep all its values, including those at the selected columns
            // and rows.
            EXPECT_EQ(m->GetValue(c, r, 0), CellValue(c - 1, r - 1, 0));
        }
}

TEST_F(MatrixCells, LevelIndices)
{
    CVarLevelList levels;
    for (float f : {10.0f, 20.0f, 30.0f})
        levels.push_back(std::make_unique<CVarLevelCont>(f));
    // Indices count from 0, so 0 turns into the first level, 10, and 2 into the third, 30. A
    // missing index stays missing.
    auto m = Column({0.0f, 2.0f, fMissing});
    m->LevelIndexToValue(levels, 1, 0);
    EXPECT_EQ(Values(*m), (std::vector<float>{10.0f, 30.0f, fMissing}));

    // Three ways an index can be bad, each with its own check: not a whole number, below 0, and
    // past the last of the three levels.
    for (auto [value, tag] :
         {std::pair{1.5f, "CMatrix::LevelIndexToValue-2"}, std::pair{-1.0f, "CMatrix::LevelIndexToValue-3"},
          std::pair{3.0f, "CMatrix::LevelIndexToValue-4"}}) {
        auto bad = Column({value});
        ExpectCheck(tag, [&] { bad->LevelIndexToValue(levels, 1, 0); });
    }
    // A category level has no number to put in the cell, so even the valid index 0 fails.
    CVarLevelList cats;
    cats.push_back(std::make_unique<CVarLevelCat>("a"));
    auto cat = Column({0.0f});
    ExpectCheck("CMatrix::LevelIndexToValue-5", [&] { cat->LevelIndexToValue(cats, 1, 0); });

    auto codes = Column({0.0f, 1.0f, 2.0f, 0.0f});
    ExpectCheck("CMatrix::LevelIndexToCatCode-1", [&] { codes->LevelIndexToCatCode(1, 0); });
    // With errors continued past, the conversion runs to the end: 0 becomes -1 while 1 and 2 keep
    // their value. A second matrix is used because the first call was interrupted.
    hooks.SetContinueOnInternalError(true);
    auto codes2 = Column({0.0f, 1.0f, 2.0f, 0.0f});
    codes2->LevelIndexToCatCode(1, 0);
    EXPECT_EQ(Values(*codes2), (std::vector<float>{-1.0f, 1.0f, 2.0f, -1.0f}));
}

TEST_F(MatrixCells, ColumnNamesFromAReversedList)
{
    auto m = MakeFilled(3, 1, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    CNameList reversed;
    for (const char* s : {"C", "B", "A"})
        reversed.push_back(MakeName(s));
    // The last entry of the list names the first column.
    m->SetColNamesFromList(reversed);
    EXPECT_EQ(Names(m->GetColNames()), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(MatrixCells, SpectroscopicColumnNames)
{
    struct Case {
        bool bAppend;
        int32_t unit;
        const char* name;
        const char* result;
    };
    // Units 3 and 4 both divide 1e7 by the number: 1e7 / 2000 = 5000.00, and 1e7 / 4000.5 rounds
    // to 2499.69. A leading blank and trailing text are ignored. Zero, or a text without a number,
    // gives "0.000000" with no unit even when one is asked for, and unit 7 leaves the name alone.
    const Case cases[] = {
        {true, 3, "1000", "10000.00nm"},   {true, 4, "2000", "5000.00cm-1"},  {false, 3, "1000", "10000.00"},
        {true, 3, "0", "0.000000"},        {true, 3, "abc", "0.000000"},      {true, 7, "1000", "1000"},
        {true, 3, "1000nm", "10000.00nm"}, {false, 4, " 4000.5x", "2499.69"},
    };
    for (const Case& c : cases) {
        auto m = MakeFilled(3, 1, 1, SEQ_COLUMNVISE, MDS_MEMORY);
        // Names are indexed from 0 and columns from 1, so [1] is column 2, which is converted, and
        // [2] is column 3, which is in the excluded set.
        m->GetColNames()[1]->SetName(c.name);
        m->GetColNames()[2]->SetName(c.name);
        m->ConvertSpectroscopicColNames(CSet("1-3"), CSet("1"), 0, c.bAppend, c.unit, CSet("3"));
        EXPECT_EQ(m->GetColNames()[1]->GetName(), c.result) << c.name;
        EXPECT_EQ(m->GetColNames()[2]->GetName(), c.name); // excluded
    }
}
