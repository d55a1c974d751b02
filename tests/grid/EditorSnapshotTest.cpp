// The clipboard snapshot of a grid's selection: what it captures and in which order, how it feeds
// an export interface, and the sets that travel with it.

#include "grid/EditorSnapshot.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "grid/GridRenderer.h"
#include "support/ScriptedHooks.h"
#include "tests/grid/GridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

/// An export interface that records its calls as short texts.
class RecordingExport : public CExportInterface {
public:
    // A nonzero nRefuse becomes the result of InitExport, which lets a test play an export that
    // declines to start; with 0 the base class decides.
    explicit RecordingExport(int32_t nRefuse = 0)
        : CExportInterface(emClipboardExport, "Rec"), m_nRefuse(nRefuse)
    {}
    // The call is recorded before the refusal is decided, so a refused export still leaves exactly
    // one entry. The text reads name, rows x columns, kind, as in "Init Doc.00D 2x7 2".
    int32_t InitExport(plat::CFile* f, const char* id, int32_t rows, int32_t cols, int32_t kind) override
    {
        calls.push_back("Init " + std::string(id) + " " + std::to_string(rows) + "x" + std::to_string(cols) +
                        " " + std::to_string(kind));
        return m_nRefuse ? m_nRefuse : CExportInterface::InitExport(f, id, rows, cols, kind);
    }
    void ExitExport() override
    {
        calls.push_back("Exit");
        CExportInterface::ExitExport();
    }
    // Values are cut to int to keep the expected texts short, so a test that looks at them has to
    // use whole numbers; 11.0 is recorded as "V0,0=11".
    void PutValue(int32_t i, int32_t j, double d) override { Put("V", i, j, std::to_string(int(d))); }
    void PutLevelledValue(int32_t i, int32_t j, float f, const CVarProps&) override
    {
        Put("L", i, j, std::to_string(int(f)));
    }
    void PutText(int32_t i, int32_t j, const char* s) override { Put("T", i, j, s); }
    void PutMissing(int32_t i, int32_t j) override { Put("M", i, j, ""); }
    // Variable and sample properties leave no entry, so the recorded calls say nothing about
    // whether or when they were passed.
    void PutVarProps(int32_t, const CVarProps&) override {}
    void PutSamProps(int32_t, const CSamProps&) override {}
    void PutVarName(int32_t j, const CName& n) override
    {
        calls.push_back("VN" + std::to_string(j) + " " + n.GetName());
    }
    void PutSamName(int32_t i, const CName& n) override
    {
        calls.push_back("SN" + std::to_string(i) + " " + n.GetName());
    }
    void PutInstrumentInfo(const CInstrumentInfo&) override { calls.push_back("Instr"); }
    void PutSets(const CSetList& s) override { calls.push_back("Sets " + std::to_string(s.size())); }

    std::vector<std::string> calls;

private:
    // Builds kind, row, comma, column and, unless the value is empty, "=value". Both indices are
    // recorded as passed in, counted from 0: the missing cell in the second row of the first
    // column gives "M1,0".
    void Put(const char* k, int32_t i, int32_t j, const std::string& v)
    {
        calls.push_back(std::string(k) + std::to_string(i) + "," + std::to_string(j) +
                        (v.empty() ? "" : "=" + v));
    }
    int32_t m_nRefuse;
};

std::unique_ptr<CSet> UserSet(const char* sMembers, int32_t nType, const char* sName)
{
    auto s = std::make_unique<CSet>(sMembers);
    s->SetSetType(nType);
    s->SetSetName(sName);
    return s;
}

class EditorSnapshotTest : public testing::Test {
protected:
    // The grid has 7 columns and 4 rows. The renderer keeps working on f.grid, so f must stay
    // declared before r: members are built in declaration order and destroyed in reverse.
    EditorSnapshotTest() : f(7, 4), r(&f.grid) { r.Initialize(); }
    ScriptedHooks hooks;
    GridFixture f;
    CGridRenderer r;
};

// The expected numbers show how the fixture fills its cells: 10 x column + row, both from 1.
// Column 2 therefore holds 21 to 24 and column 5 holds 51 to 54, while the snapshot's own indices
// start at 0.
TEST_F(EditorSnapshotTest, TwoVariablesOfFourSamplesAreTwoWholeColumns)
{
    r.SelectCol(2, SEL_ADD);
    r.SelectCol(5, SEL_ADD);
    CEditorSnapshot s;
    s.Initialize(r, "Doc.00D", CInstrumentInfo(), {});
    ASSERT_TRUE(s.IsCaptured());
    EXPECT_EQ(s.GetNumCols(), 2);
    EXPECT_EQ(s.GetNumRows(), 4);
    EXPECT_EQ(s.GetOrientation(), 1);
    EXPECT_EQ(s.GetVarName(1).GetName(), "v5");
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(s.GetSamName(i).GetName(), "s" + std::to_string(i + 1));
    // Column-major: row i of column j is element i + j x rows.
    EXPECT_EQ(s.GetCellData(), (std::vector<float>{21, 22, 23, 24, 51, 52, 53, 54}));
}

// With cells of 10 x column + row, a value tells where it came from: 13 is column 1 of data row 3,
// and 71 is column 7 of data row 1. Data order would have put 11 first.
TEST_F(EditorSnapshotTest, RowsFollowTheScreenOrderNotTheDataOrder)
{
    ASSERT_TRUE(r.SetRowMap({3, 1, 4, 2}));
    // Screen rows 1 and 2 show data rows 3 and 1.
    r.SelectRows(1, 2, SEL_ADD);
    CEditorSnapshot s;
    s.Initialize(r, "Doc.00D", CInstrumentInfo(), {});
    EXPECT_EQ(s.GetOrientation(), 2);
    ASSERT_EQ(s.GetNumRows(), 2);
    EXPECT_EQ(s.GetNumCols(), 7);
    EXPECT_EQ(s.GetSamName(0).GetName(), "s3");
    EXPECT_EQ(s.GetSamName(1).GetName(), "s1");
    EXPECT_EQ(s.GetValue(0, 0), 13.0f);
    EXPECT_EQ(s.GetValue(1, 6), 71.0f);
}

// Column 2 becomes a category variable with two levels, so its cells must arrive as "L" calls,
// while column 1 delivers one plain and one missing value. A level value of 0 has to come through
// as a value too, not as missing.
TEST_F(EditorSnapshotTest, RendersMissingAndLevelledValuesThroughTheirCalls)
{
    CVarProps* cat = f.grid.GetColProps(2);
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_N_LEVEL);
    cat->AddCatLevel("lo");
    cat->AddCatLevel("hi");
    f.Cell(2, 1) = 1.0f;
    f.Cell(2, 2) = 0.0f;
    f.Cell(1, 2) = fMissing;
    r.SelectRows(1, 2, SEL_ADD);
    CEditorSnapshot s;
    s.Initialize(r, "Doc.00D", CInstrumentInfo(), {});
    // The snapshot never looks at the grid again.
    f.Cell(1, 1) = 99.0f;
    RecordingExport x;
    plat::CMemFile file;
    ASSERT_TRUE(s.Render(&file, x));
    const auto has = [&](const std::string& c) {
        return std::find(x.calls.begin(), x.calls.end(), c) != x.calls.end();
    };
    // Two selected rows across all seven columns; Init has to be the first call and Exit the last,
    // with the cells in between.
    EXPECT_EQ(x.calls.front(), "Init Doc.00D 2x7 2");
    EXPECT_TRUE(has("V0,0=11"));
    EXPECT_TRUE(has("M1,0"));
    EXPECT_TRUE(has("L0,1=1"));
    EXPECT_TRUE(has("L1,1=0"));
    EXPECT_EQ(x.calls.back(), "Exit");

    // After a refused InitExport, Render returns false and makes no further call, neither for
    // cells nor ExitExport; the single recorded entry is the Init itself.
    RecordingExport refusing(3001);
    EXPECT_FALSE(s.Render(&file, refusing));
    EXPECT_EQ(refusing.calls.size(), 1u);
}

// Without a selection Initialize reports error 2 and leaves the object uncaptured, so the same
// object can still capture once a column is selected. A further call reports error 1 and keeps the
// first capture, name "x" included.
TEST_F(EditorSnapshotTest, ASecondCaptureAndNoSelectionAreRefused)
{
    CEditorSnapshot s;
    hooks.SetContinueOnInternalError(true);
    s.Initialize(r, "x", CInstrumentInfo(), {});
    EXPECT_FALSE(s.IsCaptured());
    EXPECT_NE(hooks.LastInternalError().find("CEditorSnapshot::Initialize-2"), std::string::npos);
    r.SelectCol(1, SEL_ADD);
    s.Initialize(r, "x", CInstrumentInfo(), {});
    ASSERT_TRUE(s.IsCaptured());
    s.Initialize(r, "y", CInstrumentInfo(), {});
    EXPECT_EQ(s.GetName(), "x");
    EXPECT_NE(hooks.LastInternalError().find("CEditorSnapshot::Initialize-1"), std::string::npos);
}

// Columns 3, 5 and 7 become 1, 2 and 3 of the copied block. "Mine" holds 2, 3 and 7: member 2 is
// not copied and drops out, 3 becomes 1 and 7 becomes 3, hence "1,3". The set of all variables
// stays behind although its members are copied, and so does "Apart", which has no member among the
// copied columns.
TEST_F(EditorSnapshotTest, UserSetsTravelRenumberedToTheCopiedBlock)
{
    CSetList vars;
    vars.push_back(UserSet("2-3,7", SET_ANYVARS, "Mine"));
    vars.push_back(UserSet("1-7", SET_ALLVARS, "All Variables"));
    vars.push_back(UserSet("1-2", SET_ANYVARS, "Apart"));
    r.SelectCol(3, SEL_ADD);
    r.SelectCol(5, SEL_ADD);
    r.SelectCol(7, SEL_ADD);
    CSetList out = CreateClipboardSetInfo(r, vars, {});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->GetSetName(), "Mine");
    EXPECT_EQ(out[0]->GetSetType(), SET_ANYVARS);
    EXPECT_EQ(out[0]->GetIntervalString(), "1,3");
}

// The all-samples set is left out here as well, so one set of the two travels.
TEST_F(EditorSnapshotTest, TravellingSampleSetsCountInScreenOrder)
{
    ASSERT_TRUE(r.SetRowMap({3, 1, 4, 2}));
    CSetList sams;
    sams.push_back(UserSet("3", SET_ANYSAMS, "Third"));
    sams.push_back(UserSet("1-4", SET_ALLSAMS, "All Samples"));
    r.SelectRows(1, 2, SEL_ADD);
    CSetList out = CreateClipboardSetInfo(r, {}, sams);
    ASSERT_EQ(out.size(), 1u);
    // Data row 3 is the first captured row (screen row 1), though the second in data order.
    EXPECT_EQ(out[0]->GetIntervalString(), "1");
}

} // namespace
} // namespace test
