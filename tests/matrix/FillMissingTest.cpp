// Filling missing values of a matrix selection: through the real fill-missing library, and
// through a scripted object behind the same interface for what the library hands back and the
// ways it can fail.

#include "PretreatTestUtil.h"

#include "matrix/FillMissingInterface.h"
#include "matrix/Matrix.h"

#include <cstring>
#include <stdexcept>

using namespace ptest;

namespace {

// A scripted estimation object: records what it was given and answers as told.
class CScriptedFill : public VeltFillMissingNs::VeltFillMissing {
public:
    // How Run() ends. FillWith swaps each cell equal to the marker for fFill, FailButWrite
    // delivers a block together with nFailStatus, WrongSize reports success with one column too
    // many, and Throw leaves by an exception.
    enum class EAnswer { FillWith, FailButWrite, WrongSize, Throw };

    EAnswer answer = EAnswer::FillWith;
    float fFill = 7.0f;
    int32_t nFailStatus = VeltFillMissingNs::kFillMissingFailed;

    // What the last Run() was given. Each call overwrites these, and only nRuns adds up.
    int nRuns = 0;
    std::vector<float> input;
    int32_t nCols = 0, nRows = 0, nPages = 0, nMethod = 0;
    float fMarker = 0.0f;
    bool bScale = false, bCenter = false;

    // Records the arguments before it looks at the answer, so a test can inspect them even when
    // the scripted call fails or throws.
    int32_t Run(const FloatMatrixBlock* in, float missingMarker, int32_t method, bool scale, bool center,
                FloatMatrixBlock* filled, FloatMatrixBlock* /*reserved*/,
                FloatMatrixBlock* /*errorCode*/) override
    {
        ++nRuns;
        nCols = in->nCols;
        nRows = in->nRows;
        nPages = in->nPages;
        nMethod = method;
        fMarker = missingMarker;
        bScale = scale;
        bCenter = center;
        const size_t n = size_t(in->nCols) * size_t(in->nRows);
        // A copy, so the test can still compare the values once the caller's block is gone. It
        // takes nCols * nRows values, one page's worth.
        input.assign(in->pData, in->pData + n);
        switch (answer) {
        case EAnswer::Throw:
            throw std::runtime_error("scripted failure");
        case EAnswer::FailButWrite:
            // A faulty library: a block of values, and a status that says they are not a result.
            *filled = Block(in->nCols, in->nRows, n, -5.0f);
            return nFailStatus;
        // The array is as large as the stated size, so only the shape is wrong: a 4 by 4 input
        // comes back as 5 columns of 4 rows, 20 values.
        case EAnswer::WrongSize:
            *filled = Block(in->nCols + 1, in->nRows, n + size_t(in->nRows), fFill);
            return VeltFillMissingNs::kFillMissingOk;
        case EAnswer::FillWith:
            break;
        }
        *filled = Block(in->nCols, in->nRows, n, 0.0f);
        // Holes are found by exact comparison with the marker, so the marker must be an ordinary
        // number; a NaN would never match.
        for (size_t k = 0; k < n; ++k)
            filled->pData[k] = in->pData[k] == missingMarker ? fFill : in->pData[k];
        return VeltFillMissingNs::kFillMissingOk;
    }

private:
    // Allocates the values with new[] and hands them over inside the block. The scripted object
    // keeps no pointer to them, so releasing them is up to whoever receives the block.
    static FloatMatrixBlock Block(int32_t nC, int32_t nR, size_t n, float v)
    {
        FloatMatrixBlock b;
        b.nCols = nC;
        b.nRows = nR;
        b.nPages = 1;
        b.pData = new float[n];
        std::fill(b.pData, b.pData + n, v);
        return b;
    }
};

// The factory takes plain function pointers, which carry no context, so the two functions below
// reach the current test's object and counters through these globals.
CScriptedFill* g_pFill = nullptr;
bool g_bGiveNothing = false;
int g_nCreates = 0;
int g_nDestroys = 0;

// Lends out the fixture's object rather than making one. The call is counted even when it gives
// null, so creates and destroys can be compared in that case too.
VeltFillMissingNs::VeltFillMissing* ScriptedCreate()
{
    ++g_nCreates;
    return g_bGiveNothing ? nullptr : g_pFill;
}

// Only counts. The object is a member of the fixture and must not be deleted here.
void ScriptedDestroy()
{
    ++g_nDestroys;
}

class FillMissingTest : public PretreatTest {
protected:
    // A fixture is built anew for each test, so counts and the null switch do not carry over from
    // the test before.
    FillMissingTest()
    {
        g_pFill = &fill;
        g_bGiveNothing = false;
        g_nCreates = g_nDestroys = 0;
    }
    ~FillMissingTest() override { g_pFill = nullptr; }

    CScriptedFill fill;
};

// Row r holds r times 1, 2, 3, 4, except for two holes: column 2 of row 2 and column 4 of row 3.
// GetValue() takes the column first, then the row.
const Rows kTable = {{1, 2, 3, 4}, {2, M, 6, 8}, {3, 6, 9, M}, {4, 8, 12, 16}};

TEST_F(FillMissingTest, LibraryFillsTheSelectionOnly)
{
    auto m = MakeTable(kTable);
    // Columns 1 to 3 of rows 1 to 3: the one hole at (2, 2) is filled; (4, 3) is outside.
    ASSERT_EQ(m->FillMissing(All(3), All(3), 1, 1, 0, 1), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(m->isSuccess());
    EXPECT_NE(m->GetValue(2, 2, 1), M);
    EXPECT_TRUE(std::isfinite(m->GetValue(2, 2, 1)));
    Rows expected = kTable;
    // The library's own estimate is not known beforehand, so it is taken over into the expected
    // table. The comparison without tolerance then covers the other 15 cells, the hole outside the
    // selection included.
    expected[1][1] = m->GetValue(2, 2, 1);
    EXPECT_TRUE(SameCells(CellsOf(*m), expected, 0.0));
}

TEST_F(FillMissingTest, LibraryFillOfAFullSelectionChangesNothing)
{
    auto m = MakeTable(kTable);
    // Set beforehand, so that the false from isSuccess() below cannot simply be the starting
    // state. The selected cells 1, 3, 4 and 12 contain no hole.
    m->SetFillChanged(true);
    ASSERT_EQ(m->FillMissing(SetOf({1, 3}), SetOf({1, 4}), 1, 2, 1, 0), CMatrix::PRETREAT_DONE);
    EXPECT_FALSE(m->isSuccess());
    EXPECT_TRUE(SameCells(CellsOf(*m), kTable, 0.0));
}

TEST_F(FillMissingTest, HandsTheSelectionOverAndWritesTheResultBack)
{
    fillmissing::CScopedFactory scope({&ScriptedCreate, &ScriptedDestroy});
    // Two planes with the same cells. Only plane 2 is treated, so plane 1 shows whether anything
    // was written to the wrong plane.
    auto m = MakeTable(kTable, 2);
    ASSERT_EQ(m->FillMissing(SetOf({2, 4}), SetOf({2, 3}), 2, 1, 1, 0), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(m->isSuccess());
    // The block: rows 2 and 3, columns 2 and 4, column by column.
    EXPECT_EQ(fill.nCols, 2);
    EXPECT_EQ(fill.nRows, 2);
    EXPECT_EQ(fill.nPages, 1);
    // Column 2 gives M, 6 and column 4 gives 8, M. Row by row it would be M, 8, 6, M, so this pins
    // the order of the block.
    EXPECT_TRUE(SameValues(fill.input, {M, 6, 8, M}, 0.0));
    EXPECT_EQ(fill.fMarker, M);
    EXPECT_EQ(fill.nMethod, 1);
    EXPECT_TRUE(fill.bScale);
    EXPECT_TRUE(fill.bCenter); // centring is always asked for
    EXPECT_EQ(g_nCreates, 1);
    EXPECT_EQ(g_nDestroys, 1);
    EXPECT_TRUE(SameCells(CellsOf(*m, 2), {{1, 2, 3, 4}, {2, 7, 6, 8}, {3, 6, 9, 7}, {4, 8, 12, 16}}, 0.0));
    EXPECT_TRUE(SameCells(CellsOf(*m, 1), kTable, 0.0));
}

TEST_F(FillMissingTest, ServesAScratchFileMatrix)
{
    fillmissing::CScopedFactory scope({&ScriptedCreate, &ScriptedDestroy});
    auto m = MakeTable(kTable, 1, SEQ_ROWVISE, MDS_SCRATCHFILE);
    // Rows 2 and 4 are selected with all columns: the hole in row 2 becomes 7, while the one in
    // row 3 stays missing.
    ASSERT_EQ(m->FillMissing(All(4), SetOf({2, 4}), 1, 1, 0, 0), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(m->isSuccess());
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2, 3, 4}, {2, 7, 6, 8}, {3, 6, 9, M}, {4, 8, 12, 16}}, 0.0));
}

TEST_F(FillMissingTest, ScaleFlagOnlyForOne)
{
    fillmissing::CScopedFactory scope({&ScriptedCreate, &ScriptedDestroy});
    auto m = MakeTable(kTable);
    // The scale argument is 2 here and gives false, where the 1 of an earlier test gave true: it
    // is not read as "anything but zero".
    ASSERT_EQ(m->FillMissing(All(4), All(4), 1, 2, 2, 1), CMatrix::PRETREAT_DONE);
    EXPECT_FALSE(fill.bScale);
    EXPECT_EQ(fill.nMethod, 2);
}

TEST_F(FillMissingTest, FailuresLeaveTheTableAndAreReported)
{
    // Each case fails at another point: the status, the shape of the result, the creation, or an
    // exception, which has to come back as a return value. With no object the scripted answer
    // plays no part.
    struct {
        const char* name;
        CScriptedFill::EAnswer answer;
        bool bNoObject;
        int32_t nExpected;
    } const cases[] = {
        {"failure with values written", CScriptedFill::EAnswer::FailButWrite, false,
         VeltFillMissingNs::kFillMissingFailed},
        {"success with a table of another size", CScriptedFill::EAnswer::WrongSize, false,
         fillmissing::kFillMissingWrongResult},
        {"no object", CScriptedFill::EAnswer::FillWith, true, fillmissing::kFillMissingNoObject},
        {"an exception", CScriptedFill::EAnswer::Throw, false, CMatrix::PRETREAT_EXCEPTION},
    };
    fillmissing::CScopedFactory scope({&ScriptedCreate, &ScriptedDestroy});
    for (const auto& tc : cases) {
        fill.answer = tc.answer;
        g_bGiveNothing = tc.bNoObject;
        g_nCreates = g_nDestroys = 0;
        // Emptied for each case, so that exactly one message box must come from this call.
        hooks.boxes.clear();
        auto m = MakeTable(kTable);
        m->SetFillChanged(true);
        EXPECT_EQ(m->FillMissing(All(4), All(4), 1, 1, 0, 1), tc.nExpected) << tc.name;
        EXPECT_FALSE(m->isSuccess()) << tc.name;
        EXPECT_TRUE(SameCells(CellsOf(*m), kTable, 0.0)) << tc.name;
        ASSERT_EQ(hooks.boxes.size(), 1u) << tc.name;
        EXPECT_NE(hooks.boxes[0].text.find("Fill Missing failed"), std::string::npos) << tc.name;
        EXPECT_EQ(g_nCreates, 1) << tc.name;
        EXPECT_EQ(g_nDestroys, 1) << tc.name; // destroyed on every path
    }
}

TEST_F(FillMissingTest, RunFillMissingReleasesAndChecksTheResult)
{
    fillmissing::CScopedFactory scope({&ScriptedCreate, &ScriptedDestroy});
    const std::vector<float> block = {1, M, 3, 4, 5, M};
    // Starts with a stale value, to show that a result replaces the content instead of being
    // appended. The block is 3 columns of 2 rows, column by column.
    std::vector<float> filled = {42};
    EXPECT_EQ(fillmissing::RunFillMissing(block.data(), 3, 2, 1, false, true, filled),
              VeltFillMissingNs::kFillMissingOk);
    EXPECT_EQ(filled, (std::vector<float>{1, 7, 3, 4, 5, 7}));
    fill.answer = CScriptedFill::EAnswer::FailButWrite;
    EXPECT_EQ(fillmissing::RunFillMissing(block.data(), 3, 2, 1, false, true, filled),
              VeltFillMissingNs::kFillMissingFailed);
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(fillmissing::RunFillMissing(nullptr, 3, 2, 1, false, true, filled),
              VeltFillMissingNs::kFillMissingBadArgument);
    // Holds whether or not the call with the null block got as far as creating an object.
    EXPECT_EQ(g_nCreates, g_nDestroys);
}

TEST_F(FillMissingTest, TheLibraryFactoryIsBackAfterAScope)
{
    {
        fillmissing::CScopedFactory scope({&ScriptedCreate, &ScriptedDestroy});
        EXPECT_EQ(fillmissing::CurrentFactory().pfnCreate, &ScriptedCreate);
    }
    EXPECT_EQ(fillmissing::CurrentFactory().pfnCreate, fillmissing::LibraryFactory().pfnCreate);
}

} // namespace
