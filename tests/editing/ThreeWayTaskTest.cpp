// The structural tasks of three-way tables: each changes the counts of its mode, and Undo gives
// back the values, the four counts of the table and those of the grid.

#include "EditorFixture.h"

#include "datatable/DataEventLog.h"
#include "datatable/Raw3DData.h"
#include "editing/EditTasks.h"
#include "matrix/Matrix.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace test {
namespace {

// Runs twelve structural edits of three-way tables through one parameterized test. A row of the
// table gives the starting layout, a factory for the task and the shape expected after it. The
// test creates and opens a document, numbers its cells, takes snapshots of values and counts, then
// submits the task, undoes it and redoes it. The snapshots must be taken after the cells are
// filled and before the task is submitted, because Undo is compared with them.
struct SThreeWayCase {
    const char* what;
    bool bOV2; ///< OV2: 3 primary x 2 secondary variables, 4 samples; else O2V: 2 x 3 samples, 3 variables
    // A factory rather than a task: submitting gives the task away as a unique_ptr, which could
    // not be moved out of this constant table.
    std::function<std::unique_ptr<CEditorTask>()> make;
    int32_t nCols, nRows; ///< after Do
    const char* sName;
};

CVarProps Var()
{
    CVarProps v;
    v.Initialize();
    return v;
}

CSamProps Sam()
{
    CSamProps s;
    s.Initialize();
    return s;
}

// The first two task arguments are the unfolded columns and rows before Do. Two primary variables
// appended to 3 x 2 add 2 x 2 columns, 6 to 10; one secondary variable adds one column per
// primary, 6 to 9. Deleting primaries 1 and 3 leaves 1 x 2 = 2 columns. Samples work alike on the
// 2 x 3 rows: two more secondary samples give 2 x 5 = 10.
const SThreeWayCase kCases[] = {
    {"append primary variables", true,
     [] { return std::make_unique<CTrans3DAppPriVarsTask>(6, 4, 2, Var()); }, 10, 4,
     "Append Primary Variable(s)"},
    {"append secondary variables", true,
     [] { return std::make_unique<CTrans3DAppSecVarsTask>(6, 4, 1, Var()); }, 9, 4,
     "Append Secondary Variable(s)"},
    {"insert a primary variable", true,
     [] { return std::make_unique<CTrans3DInsPriVarTask>(6, 4, 2, Var()); }, 8, 4, "Insert Primary Variable"},
    {"insert a secondary variable", true,
     [] { return std::make_unique<CTrans3DInsSecVarTask>(6, 4, 2, Var()); }, 9, 4,
     "Insert Secondary Variable"},
    {"delete primary variables", true,
     [] { return std::make_unique<CTrans3DDeletePriVarsTask>(6, 4, CSet("1,3")); }, 2, 4,
     "Delete Primary Variables"},
    {"delete a secondary variable", true,
     [] { return std::make_unique<CTrans3DDeleteSecVarsTask>(6, 4, CSet("2")); }, 3, 4,
     "Delete Secondary Variables"},
    {"append primary samples", false, [] { return std::make_unique<CTrans3DAppPriSamsTask>(3, 6, 1, Sam()); },
     3, 9, "Append Primary Sample(s)"},
    {"append secondary samples", false,
     [] { return std::make_unique<CTrans3DAppSecSamsTask>(3, 6, 2, Sam()); }, 3, 10,
     "Append Secondary Sample(s)"},
    {"insert a primary sample", false, [] { return std::make_unique<CTrans3DInsPriSamTask>(3, 6, 1, Sam()); },
     3, 9, "Insert Primary Sample"},
    {"insert a secondary sample", false,
     [] { return std::make_unique<CTrans3DInsSecSamTask>(3, 6, 3, Sam()); }, 3, 8, "Insert Secondary Sample"},
    {"delete a primary sample", false,
     [] { return std::make_unique<CTrans3DDeletePriSamsTask>(3, 6, CSet("2")); }, 3, 3,
     "Delete Primary Samples"},
    {"delete secondary samples", false,
     [] { return std::make_unique<CTrans3DDeleteSecSamsTask>(3, 6, CSet("1,3")); }, 3, 2,
     "Delete Secondary Samples"},
};

class ThreeWayTasks : public EditorFixture, public testing::WithParamInterface<SThreeWayCase> {
protected:
    // Reads the cells sample by sample at the table's present size, so a wrong shape also shows as
    // a vector of another length. Bit patterns are compared because float equality would let -0
    // pass for 0 and would fail on an unchanged NaN.
    std::vector<uint32_t> Bits(CStdEditorDoc* d) const
    {
        std::vector<uint32_t> out;
        const CRawData* t = d->GetRawData();
        const CMatrix* m = t->GetRawDataMatrix();
        for (int32_t i = 1; i <= t->GetNumSam(); ++i)
            for (int32_t j = 1; j <= t->GetNumVar(); ++j)
                out.push_back(std::bit_cast<uint32_t>(m->GetValue(j, i, m->GetStartPln())));
        return out;
    }
    // Ten counts in a fixed order: four of the table, the same four of the first subgrid, then the
    // grid's columns and rows. The document must hold a three-way table, as the cast relies on it.
    static std::vector<int32_t> Counts(CStdEditorDoc* d)
    {
        const auto* t = dynamic_cast<const CRaw3DData*>(d->GetRawData());
        const CGridData* g = d->GetGridData();
        const CSubGrid* s = g->GetSubGrid(0);
        return {t->GetNumPriVars(), t->GetNumSecVars(), t->GetNumPriSams(), t->GetNumSecSams(),
                s->GetNumPriVars(), s->GetNumSecVars(), s->GetNumPriSams(), s->GetNumSecSams(),
                g->GetNumCols(),    g->GetNumRows()};
    }
};

TEST_P(ThreeWayTasks, ChangeTheirModeAndUndoEverything)
{
    const SThreeWayCase& c = GetParam();
    auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
    // The zero is the secondary count of the mode that has none: 3 x 2 variables by 4 samples give
    // 6 columns and 4 rows, 3 variables by 2 x 3 samples give 3 columns and 6 rows.
    if (c.bOV2)
        doc->Create3DGridData(3, 2, 4, 0, false);
    else
        doc->Create3DGridData(3, 0, 2, 3, false);
    // The document returned by the open call is the one used from here on.
    doc = static_cast<CStdEditorDoc*>(tmpl.OpenDocumentFile(doc, "", nullptr, true));
    ASSERT_NE(doc, nullptr);
    CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    // Each cell gets a value of its own, such as 203 for sample 2, variable 3, so a row or column
    // put back in the wrong place is noticed.
    for (int32_t i = 1; i <= doc->GetRawData()->GetNumSam(); ++i)
        for (int32_t j = 1; j <= doc->GetRawData()->GetNumVar(); ++j)
            m->SetValue(float(100 * i + j), j, i, m->GetStartPln());
    const std::vector<uint32_t> before = Bits(doc);
    const std::vector<int32_t> counts = Counts(doc);

    ASSERT_TRUE(doc->SubmitTask(c.make(), "x")) << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), c.nCols);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), c.nRows);
    EXPECT_EQ(doc->GetGridData()->GetNumCols(), c.nCols);
    EXPECT_EQ(doc->GetGridData()->GetNumRows(), c.nRows);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), c.sName);
    EXPECT_EQ(doc->GetRawData()->GetEventLog().GetNumEvents(), 1);

    doc->OnModifyUndo();
    EXPECT_EQ(Bits(doc), before);
    // Needed besides the values: a table of 6 columns reads the same whether it is split 3 x 2 or
    // 2 x 3.
    EXPECT_EQ(Counts(doc), counts);
    EXPECT_EQ(doc->GetRawData()->GetEventLog().GetNumEvents(), 0);

    doc->OnModifyRedo();
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), c.nCols);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), c.nRows);
}

INSTANTIATE_TEST_SUITE_P(All, ThreeWayTasks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SThreeWayCase>& i) {
                             // The index is used because a test name may not hold the spaces and
                             // brackets of the descriptions.
                             return "case" + std::to_string(i.index);
                         });

} // namespace
} // namespace test
