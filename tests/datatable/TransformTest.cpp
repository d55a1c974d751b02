// Transformations of a table in memory: one worked value per entry point on a small table of
// spectra, the refusal of a table whose values are not in memory, failures handed back through
// the status with the table unchanged, and the invariants after every transformation (shape,
// names, records and sets as they were; only the selected cells change).

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "matrix/FillMissingInterface.h"
#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace dt_test;

namespace {

// Four spectra of seven variables:
//   S1  1   2   4   8  16  32  64   (doubling)
//   S2  1   2   3   4   5   6   7   (slope 1)
//   S3  0   0   0   6   0   0   0   (one spike)
//   S4  .1  .2  .5  1  .25 .4  .8   (reflectances)
constexpr int kVars = 7;
constexpr int kSams = 4;
// Indexed [sample][variable] from 0, whereas the table is addressed (variable, sample) from 1, so
// variable 4 of sample 1 is kRows[0][3] = 8.
const float kRows[kSams][kVars] = {{1, 2, 4, 8, 16, 32, 64},
                                   {1, 2, 3, 4, 5, 6, 7},
                                   {0, 0, 0, 6, 0, 0, 0},
                                   {0.1f, 0.2f, 0.5f, 1.0f, 0.25f, 0.4f, 0.8f}};

// Writes the rows cell by cell through SetValue, so the same values can be put in a memory table
// or, with MDS_SCRATCHFILE, in one that the transformations refuse. The caller owns the table, and
// a test that needs untouched input has to make a new one.
std::unique_ptr<CRawData> MakeSpectra(int32_t nStorage = MDS_MEMORY)
{
    auto t = MakeTable(kVars, kSams, nStorage);
    CMatrix* m = t->GetRawDataMatrix();
    for (int s = 1; s <= kSams; ++s)
        for (int v = 1; v <= kVars; ++v)
            m->SetValue(kRows[s - 1][v - 1], v, s, m->GetStartPln());
    // Sets of every kind, so that an unchanged set list means something.
    AddUserSet(*t, true, "Odd", "1,3,5,7");
    AddUserSet(*t, false, "Top", "1-2");
    // The default set numbers are among the lines of ShapeAndSets, so a transformation that reset
    // this choice would show up as a difference.
    t->SetDefXVarSet("Odd");
    return t;
}

// Overwrites one cell, numbered from 1, in whichever storage the table has. The tests use it to
// plant missing values and do so before they take their snapshots, so that the planted cell counts
// as part of the starting state.
void SetCell(CRawData& t, int v, int s, float f)
{
    CMatrix* m = t.GetRawDataMatrix();
    m->SetValue(f, v, s, m->GetStartPln());
}

using Op = std::function<int32_t(CRawData&, const CSet&, const CSet&)>;

// One call with one cell worked out by hand. The sets are given as text and become CSet objects
// where they are used. The entry name must be spelled exactly like the method, because the storage
// test builds the expected report tag from it.
struct Worked {
    const char* entry; // the entry point, as in its check's tag
    const char* what;
    const char* vars;
    const char* sams;
    Op op;
    // Table coordinates, not positions in the selection: for the set "2,4,6" variable 4 is the
    // second member and is still written as 4. The cell has to lie inside vars and sams, or the
    // transformation would not touch it.
    int var, sam; // the cell whose value is worked out
    double expected;
};

// Each value worked out by hand from the rows above (derivative filters and smoothing windows
// from their coefficients; the Gaussian weights of three points are exp(-d^2 / (2 0.465^2))
// normalised).
const std::vector<Worked>& WorkedCases()
{
    // Built on the first call and shared afterwards. Three values need more than their text: the
    // Gaussian neighbours weigh exp(-2.312) = 0.0990, so the centre is 1 / 1.198 = 0.8347 and 6 x
    // 0.8347 = 5.008; the baseline at variable 4 is 1 + 63 x 3 / 6 = 32.5; standard deviations
    // divide by n - 1, so the column 1, 1, 0 has variance (2/3) / 2 = 1/3.
    static const std::vector<Worked> cases = {
        {"DerivateNorris", "unit slope gives 1", "1-7", "2",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.DerivateNorris(v, s, 3, 2); }, 4, 2, 1.0},
        {"DerivateNorrisGap", "order 1, gap 1: (16 - 4) / 2", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.DerivateNorrisGap(v, s, 1, 1); }, 4, 1,
         6.0},
        {"DerivateGapSegment", "order 1, gap 1, segment 2: (32 + 16 - 4 - 2) / 6", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.DerivateGapSegment(v, s, 1, 1, 2); }, 4, 1,
         7.0},
        {"DerivateSGolay", "first derivative, 5 points, quadratic: (-4 - 4 + 16 + 64) / 10", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.DerivateSGolay(v, s, 1, 2, 2, 2); }, 4, 1,
         7.2},
        {"DerivateSGolay", "the edge columns become 0", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.DerivateSGolay(v, s, 1, 2, 2, 2); }, 1, 1,
         0.0},
        {"NormalizeArea", "8 / 127", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.NormalizeArea(v, s); }, 4, 1, 8.0 / 127.0},
        {"NormalizeUnitVect", "8 / sqrt(5461)", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.NormalizeUnitVect(v, s); }, 4, 1,
         0.10825647924903024},
        {"NormalizeMean", "8 / (127 / 7)", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.NormalizeMean(v, s); }, 4, 1, 56.0 / 127.0},
        {"NormalizeMaximum", "8 / 64", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.NormalizeMaximum(v, s); }, 4, 1, 0.125},
        {"NormalizeRange", "8 / (64 - 1)", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.NormalizeRange(v, s); }, 4, 1, 8.0 / 63.0},
        {"NormalizePeak", "position 1 is the first member, variable 2: 8 / 2", "2,4,6", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.NormalizePeak(v, s, 1); }, 4, 1, 4.0},
        {"SpectroscopicAbs2Ref", "10^-0.1", "1", "4",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.SpectroscopicAbs2Ref(v, s); }, 1, 4,
         0.7943282347242815},
        {"SpectroscopicRef2Abs", "-log10(0.5)", "3", "4",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.SpectroscopicRef2Abs(v, s); }, 3, 4,
         0.3010299956639812},
        {"SpectroscopicRef2KM", "(1 - 0.5)^2 / (2 x 0.5)", "3", "4",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.SpectroscopicRef2KM(v, s); }, 3, 4, 0.25},
        {"SmoothSGolay", "5 points, quadratic: (-6 + 48 + 136 + 192 - 96) / 35", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.SmoothSGolay(v, s, 2, 2, 2); }, 4, 1,
         274.0 / 35.0},
        {"SmoothMovingAverage", "(0 + 0 + 6) / 3 beside the spike", "1-7", "3",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.SmoothMovingAverage(v, s, 3); }, 3, 3, 2.0},
        {"SmoothMedianFilter", "the spike is removed", "1-7", "3",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.SmoothMedianFilter(v, s, 3); }, 4, 3, 0.0},
        {"SmoothGaussianFilter", "6 x the centre weight", "1-7", "3",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.SmoothGaussianFilter(v, s, 3); }, 4, 3,
         5.008157367949429},
        {"BaselineOffset", "8 - 1", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.BaselineOffset(v, s); }, 4, 1, 7.0},
        {"LinearBaselineOffsetCorr", "8 minus the line from (1, 1) to (7, 64)", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.LinearBaselineOffsetCorr(v, s, 1, 7); }, 4,
         1, 8.0 - 32.5},
        {"CenterScale", "mode 0 centres: 1 - 2/3", "1", "1-3",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.CenterScale(v, s, 0); }, 1, 1, 1.0 / 3.0},
        {"CenterScale", "mode 1 scales without centring: 1 / sqrt(1/3)", "1", "1-3",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.CenterScale(v, s, 1); }, 1, 1,
         1.7320508075688774},
        {"CenterScale", "mode 2 centres and scales: (1/3) / sqrt(1/3)", "1", "1-3",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.CenterScale(v, s, 2); }, 1, 1,
         0.5773502691896257},
        {"StandardNormalVariate", "(8 - 127/7) / s", "1-7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.StandardNormalVariate(v, s); }, 4, 1,
         -0.44218954423824786},
        {"Compute", "V4 = V1 + V7", "1,4,7", "1",
         [](CRawData& t, const CSet& v, const CSet& s) { return t.Compute(v, s, "V4 = V1 + V7"); }, 4, 1,
         65.0},
    };
    return cases;
}

class Transform : public ::testing::Test {
protected:
    // A new fixture object is made for each test, so reports recorded by one test do not reach the
    // next. Within a test they accumulate unless cleared.
    test::ScriptedHooks hooks;
};

// Runs each worked case on a table of its own, so that no result feeds the next case. Three things
// are compared: the worked cell with its expected value, the cells outside the selection with
// their earlier values, and the shape with its snapshot.
TEST_F(Transform, EachEntryPointTransformsTheSelectedCellsOnly)
{
    for (const Worked& c : WorkedCases()) {
        SCOPED_TRACE(std::string(c.entry) + ": " + c.what);
        auto t = MakeSpectra();
        const std::vector<std::string> shape = ShapeAndSets(*t);
        const std::vector<float> before = AllValues(*t);
        const CSet vars{std::string_view(c.vars)}, sams{std::string_view(c.sams)};
        // A wrong status ends the whole test here, since the cell checks below mean nothing
        // without a completed transformation; the later cases are then not run.
        ASSERT_EQ(c.op(*t, vars, sams), CMatrix::PRETREAT_DONE);
        EXPECT_TRUE(test::NearRel(Value(*t, c.var, c.sam), c.expected, 1e-5, 1e-6));
        const std::vector<float> after = AllValues(*t);
        for (int v = 1; v <= kVars; ++v)
            for (int s = 1; s <= kSams; ++s)
                if (!vars.HasMember(v) || !sams.HasMember(s)) {
                    // AllValues lists variable after variable, so each variable takes kSams
                    // consecutive places: variable 4, sample 2 is at 3 x 4 + 1 = 13.
                    const size_t i = size_t(v - 1) * kSams + size_t(s - 1);
                    EXPECT_EQ(after[i], before[i]) << "variable " << v << ", sample " << s;
                }
        EXPECT_TRUE(TransformInvariants(shape, *t));
        EXPECT_TRUE(hooks.internalErrors.empty());
    }
}

// Random noise has no value to work out by hand, so the test checks where cells change rather than
// what they become.
TEST_F(Transform, NoiseChangesTheSelectionOnly)
{
    auto t = MakeSpectra();
    const std::vector<std::string> shape = ShapeAndSets(*t);
    const std::vector<float> before = AllValues(*t);
    // With both levels zero the call must succeed and leave the bits alone. The second call
    // therefore still starts from kRows, which the loop below relies on for its comparison.
    ASSERT_EQ(t->AddNoise(CSet("1-7"), CSet("2"), 0.0f, 0.0f), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameValues(before, AllValues(*t))); // no noise asked for
    ASSERT_EQ(t->AddNoise(CSet("1-7"), CSet("2"), 10.0f, 1.0f), CMatrix::PRETREAT_DONE);
    // Counts changed cells of sample 2. One is enough, because a random change may be too small to
    // alter a particular float.
    int nChanged = 0;
    for (int v = 1; v <= kVars; ++v)
        for (int s = 1; s <= kSams; ++s) {
            const float was = kRows[s - 1][v - 1];
            if (s == 2)
                nChanged += Value(*t, v, s) != was ? 1 : 0;
            else
                EXPECT_EQ(Value(*t, v, s), was);
        }
    EXPECT_GT(nChanged, 0);
    EXPECT_TRUE(TransformInvariants(shape, *t));
}

TEST_F(Transform, UnitConversionRenamesTheColumnsAndKeepsTheValues)
{
    auto t = MakeSpectra();
    // A reference to the matrix's own name list, so renaming here changes the table. The list
    // counts from 0: names[0] belongs to variable 1.
    CNameList& names = t->GetRawDataMatrix()->GetColNames();
    names[0]->SetName("2500");
    names[1]->SetName("4000");
    const std::vector<float> before = AllValues(*t);
    // Variable 1 goes from 2500 to 10^7 / 2500 = 4000, written with two decimals and the unit.
    // Variable 2 is in the selection too, but the last set takes it out again and its name stays.
    t->SpectroscopicUnitConv(CSet("1-2"), CSet("1-4"), true, 3, CSet("2"));
    EXPECT_EQ(VarName(*t, 1), "4000.00nm");
    EXPECT_EQ(VarName(*t, 2), "4000"); // excluded
    EXPECT_TRUE(SameValues(before, AllValues(*t)));
    // TransformInvariants would fail here, because its snapshot includes the names that this
    // conversion changes; the table's own invariants still have to hold.
    EXPECT_TRUE(TableInvariants(*t));
}

// Every entry point, for the check of its storage.
struct Entry {
    const char* entry;
    Op op;
};

// Brings the entry points to one signature. The worked cases come first, so a method with several
// cases, such as CenterScale, appears several times; the three without a worked value are added by
// hand.
std::vector<Entry> AllEntries()
{
    std::vector<Entry> all;
    for (const Worked& c : WorkedCases())
        all.push_back({c.entry, [c](CRawData& t, const CSet&, const CSet&) {
                           // The sets passed in are ignored in favour of the case's own, which
                           // suit its arguments. The lambda holds a copy of the case and so does
                           // not depend on the loop variable.
                           return c.op(t, CSet(std::string_view(c.vars)), CSet(std::string_view(c.sams)));
                       }});
    all.push_back(
        {"AddNoise", [](CRawData& t, const CSet& v, const CSet& s) { return t.AddNoise(v, s, 1, 1); }});
    all.push_back({"FillMissing", [](CRawData& t, const CSet& v, const CSet& s) {
                       return t.FillMissing(v, s, 0, false, 1);
                   }});
    all.push_back({"SpectroscopicUnitConv", [](CRawData& t, const CSet& v, const CSet& s) {
                       t.SpectroscopicUnitConv(v, s, false, 4, CSet());
                       // The conversion returns no status, so one is supplied to fit Op. It is
                       // reached only when the call did not throw.
                       return CMatrix::PRETREAT_DONE;
                   }});
    return all;
}

// With the default hooks an internal error ends in an exception. Each entry point must raise
// exactly one, from the table's own check, and leave values and shape as they were.
TEST_F(Transform, ATableNotInMemoryIsRefusedBeforeAnythingIsComputed)
{
    for (const Entry& e : AllEntries()) {
        SCOPED_TRACE(e.entry);
        auto t = MakeSpectra(MDS_SCRATCHFILE);
        const std::vector<std::string> shape = ShapeAndSets(*t);
        const std::vector<float> before = AllValues(*t);
        // The hooks serve the whole loop; without clearing, the second entry would find two
        // reports and fail the count below.
        hooks.internalErrors.clear();
        EXPECT_THROW((void)e.op(*t, CSet("1-7"), CSet("1-4")), CInternErrException);
        ASSERT_EQ(hooks.internalErrors.size(), 1u);
        // The tag is made from the entry name, for example "CRawData::NormalizeArea-1", which
        // shows that the table refused and not the matrix beneath it.
        EXPECT_NE(hooks.LastInternalError().find(std::string("CRawData::") + e.entry + "-1"),
                  std::string::npos)
            << hooks.LastInternalError();
        EXPECT_TRUE(SameValues(before, AllValues(*t)));
        EXPECT_TRUE(TransformInvariants(shape, *t));
    }
}

// When the hooks let execution go on after a report, the table's check no longer stops the call.
// The matrix then makes a second report, and the refusal comes back as a status instead of an
// exception.
TEST_F(Transform, AContinuedStorageReportLeavesTheRefusalToTheMatrix)
{
    hooks.SetContinueOnInternalError(true);
    auto t = MakeSpectra(MDS_SCRATCHFILE);
    const std::vector<float> before = AllValues(*t);
    EXPECT_EQ(t->NormalizeArea(CSet("1-7"), CSet("1")), CMatrix::PRETREAT_REFUSED);
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[0].find("CRawData::NormalizeArea-1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("CMatrix::NormalizeArea-5"), std::string::npos);
    EXPECT_TRUE(SameValues(before, AllValues(*t)));
}

// The table is in memory, so its storage check passes and the single report comes from the matrix.
// Continuing after the report is what lets the test see the returned status.
TEST_F(Transform, ARefusedArgumentIsReportedByTheMatrixAndChangesNothing)
{
    hooks.SetContinueOnInternalError(true);
    auto t = MakeSpectra();
    const std::vector<float> before = AllValues(*t);
    EXPECT_EQ(t->DerivateNorris(CSet("1-7"), CSet("1-4"), 4, 4), CMatrix::PRETREAT_REFUSED); // even segment
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.LastInternalError().find("CMatrix::DerivateNorris-6"), std::string::npos);
    EXPECT_TRUE(SameValues(before, AllValues(*t)));
}

// A bad expression is a user's error, not an internal one: it comes back as a positive code
// different from PRETREAT_DONE, with no exception, and no cell is written.
TEST_F(Transform, AFailedExpressionGivesItsErrorCodeAndChangesNothing)
{
    auto t = MakeSpectra();
    const std::vector<float> before = AllValues(*t);
    const int32_t n = t->Compute(CSet("1-7"), CSet("1-4"), "X = NOSUCHFUNCTION(X)");
    EXPECT_GT(n, 0);
    EXPECT_NE(n, CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameValues(before, AllValues(*t)));
}

// ---- filling missing values through a scripted library ------------------------------------------

class CScriptedFill : public VeltFillMissingNs::VeltFillMissing {
public:
    // Set by a test before the call to choose the outcome; a value other than kFillMissingOk makes
    // Run fail with that same value.
    int32_t nStatus = VeltFillMissingNs::kFillMissingOk;
    float fFill = 7.0f;
    int nRuns = 0;
    // Starts at -1, which no test passes as a method, so a method that never arrived can be told
    // from method 0.
    int32_t nMethod = -1;
    bool bScale = false;

    // Stands in for the library: records the arguments the tests look at, then either fails with
    // an empty block or returns a copy of the input with fFill in place of each marker.
    int32_t Run(const FloatMatrixBlock* in, float missingMarker, int32_t method, bool scale, bool /*center*/,
                FloatMatrixBlock* filled, FloatMatrixBlock* /*reserved*/,
                FloatMatrixBlock* /*errorCode*/) override
    {
        ++nRuns;
        nMethod = method;
        bScale = scale;
        if (nStatus != VeltFillMissingNs::kFillMissingOk) {
            *filled = FloatMatrixBlock{};
            return nStatus;
        }
        const size_t n = size_t(in->nCols) * size_t(in->nRows);
        filled->nCols = in->nCols;
        filled->nRows = in->nRows;
        filled->nPages = 1;
        // The new block is handed over through filled; this object keeps no pointer to it.
        filled->pData = new float[n];
        // The marker is found with ==, so it must be a value that equals itself; a NaN would match
        // nothing and be copied through.
        for (size_t k = 0; k < n; ++k)
            filled->pData[k] = in->pData[k] == missingMarker ? fFill : in->pData[k];
        return VeltFillMissingNs::kFillMissingOk;
    }
};

// The factory's lambda captures nothing, so it reaches the running test's object through this
// pointer. It is null outside a FillMissing fixture.
CScriptedFill* g_pFill = nullptr;

class FillMissing : public Transform {
protected:
    FillMissing() { g_pFill = &fill; }
    // Runs before the members are destroyed, so the pointer is cleared while fill still exists.
    ~FillMissing() override { g_pFill = nullptr; }

    CScriptedFill fill;
    // The release function does nothing because fill is a member of the fixture and must not be
    // deleted. Declared after fill, the factory is destroyed before it.
    fillmissing::CScopedFactory factory{
        {[]() -> VeltFillMissingNs::VeltFillMissing* { return g_pFill; }, []() {}}};
};

// Of two missing cells, the one in sample 2 is filled with 7 and the one in sample 4, outside the
// set 1-3, stays missing. Method and scale flag must reach the library unchanged.
TEST_F(FillMissing, TheLibraryFillsTheSelectionAndTheTableReportsSuccess)
{
    auto t = MakeSpectra();
    SetCell(*t, 3, 2, fMissing);
    SetCell(*t, 5, 4, fMissing); // outside the selection
    const std::vector<std::string> shape = ShapeAndSets(*t);
    ASSERT_EQ(t->FillMissing(CSet("1-7"), CSet("1-3"), 1, true, 1), CMatrix::PRETREAT_DONE);
    EXPECT_EQ(fill.nMethod, 1);
    EXPECT_TRUE(fill.bScale);
    EXPECT_EQ(Value(*t, 3, 2), 7.0f);
    EXPECT_TRUE(IsMiss(Value(*t, 5, 4)));
    EXPECT_TRUE(t->isSuccess());
    EXPECT_TRUE(TransformInvariants(shape, *t));
}

// Status and success are separate answers: the library is still run once and the status is
// PRETREAT_DONE, but isSuccess is false because no cell was missing.
TEST_F(FillMissing, NothingToFillIsNoSuccess)
{
    auto t = MakeSpectra();
    ASSERT_EQ(t->FillMissing(CSet("1-7"), CSet("1-4"), 0, false, 1), CMatrix::PRETREAT_DONE);
    EXPECT_EQ(fill.nRuns, 1);
    EXPECT_FALSE(t->isSuccess());
}

// The library's own status comes back to the caller unchanged, a message box tells the user, and
// the missing cell stays missing.
TEST_F(FillMissing, AFailingLibraryIsReportedToTheCallerAndChangesNothing)
{
    fill.nStatus = VeltFillMissingNs::kFillMissingFailed;
    auto t = MakeSpectra();
    SetCell(*t, 3, 2, fMissing);
    const std::vector<std::string> shape = ShapeAndSets(*t);
    const std::vector<float> before = AllValues(*t);
    EXPECT_EQ(t->FillMissing(CSet("1-7"), CSet("1-4"), 1, false, 1), VeltFillMissingNs::kFillMissingFailed);
    EXPECT_FALSE(t->isSuccess());
    EXPECT_TRUE(SameValues(before, AllValues(*t)));
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Fill Missing failed"), std::string::npos);
    EXPECT_TRUE(TransformInvariants(shape, *t));
}

// Unlike NormalizeArea, the matrix makes no second report here: once the table's report is passed
// over, the fill goes through on the scratch file and the cell becomes 7.
TEST_F(FillMissing, AContinuedStorageReportFillsAScratchTable)
{
    hooks.SetContinueOnInternalError(true);
    auto t = MakeSpectra(MDS_SCRATCHFILE);
    SetCell(*t, 3, 2, fMissing);
    EXPECT_EQ(t->FillMissing(CSet("1-7"), CSet("1-4"), 1, false, 1), CMatrix::PRETREAT_DONE);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.LastInternalError().find("CRawData::FillMissing-1"), std::string::npos);
    EXPECT_EQ(Value(*t, 3, 2), 7.0f);
    // Emptied so that the tag checked below can only come from isSuccess, which reports the
    // storage as well and still answers true.
    hooks.internalErrors.clear();
    EXPECT_TRUE(t->isSuccess());
    EXPECT_NE(hooks.LastInternalError().find("CRawData::isSuccess-1"), std::string::npos);
}

} // namespace
