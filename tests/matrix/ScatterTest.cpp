// Silent scatter correction of CMatrix: multiplicative scatter correction through the engine and
// extended scatter correction through the EMSC library with a model behind the loader interface.

#include "PretreatTestUtil.h"

#include "base/Exceptions.h"
#include "matrix/EMSCModelSource.h"
#include "matrix/Matrix.h"

#include <map>
#include <memory>

using namespace ptest;

namespace {

// Runs scatter correction on small tables whose results can be worked out by hand, and compares
// the cells, the returned status and, for the multiplicative correction, the reference array. One
// table of cases feeds three parametrized tests, so the same figures are checked on a plain table,
// on a scattered selection and in other layouts. The extended correction takes its model from a
// globally installed loader, which its tests replace with one that builds a fake in memory and put
// back afterwards. Calls that fail must return a status or report an error and leave the cells as
// they were.
struct MscCase {
    const char* name;
    int32_t nType;
    CSet testSams;
    CSet omitVars;
    Rows input;
    Rows expected;
    std::vector<float> reference; // as returned in mode 1
};

// clang-format off
const std::vector<MscCase>& MscCases()
{
    // In the first case row (2, 4, 6) has slope 4/3 against the mean (1.5, 3, 4.5), so dividing by
    // it gives the mean back. With an offset alone only the levels are matched: row 1 has mean 2
    // against 3 and rises by 1, row 2 has mean 4 and drops by 1. The set {4, 9} also names a
    // column beyond the four of its table, which must not matter.
    static const std::vector<MscCase> cases = {
        {"full: two proportional rows meet the reference", 1, CSet(), CSet(),
         {{1, 2, 3}, {2, 4, 6}}, {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}}, {1.5f, 3, 4.5f}},
        {"offset only", 2, CSet(), CSet(),
         {{1, 2, 3}, {2, 4, 6}}, {{2, 3, 4}, {1, 3, 5}}, {1.5f, 3, 4.5f}},
        {"slope only", 3, CSet(), CSet(),
         {{1, 2, 3}, {2, 4, 6}}, {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}}, {1.5f, 3, 4.5f}},
        // The left-out row is corrected but not averaged into the reference: fitted on (1.5, 3,
        // 4.5) it has slope -5/3 and offset 10.
        {"a left-out row", 1, SetOf({3}), CSet(),
         {{1, 2, 3}, {2, 4, 6}, {10, 0, 5}}, {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}, {0, 6, 3}}, {1.5f, 3, 4.5f}},
        // The left-out column follows the coefficients fitted on the others (slopes 2/3 and 4/3,
        // offsets 0); its reference entry is missing.
        {"a left-out column", 1, CSet(), SetOf({4, 9}),
         {{1, 2, 3, 100}, {2, 4, 6, 7}}, {{1.5f, 3, 4.5f, 150}, {1.5f, 3, 4.5f, 5.25f}}, {1.5f, 3, 4.5f, M}},
    };
    return cases;
}
// clang-format on

class MscCaseTest : public PretreatTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(MscCaseTest, ComputedReference)
{
    const MscCase& tc = MscCases()[GetParam()];
    const int32_t w = int32_t(tc.input[0].size()), h = int32_t(tc.input.size());
    auto m = MakeTable(tc.input);
    // No expected reference contains -1, so an entry that the call leaves unwritten shows up in
    // the comparison.
    std::vector<float> ref(size_t(w), -1.0f);
    // Mode 1, the fifth argument, computes the reference and writes it to the caller's array, one
    // entry per selected column including the left-out ones.
    ASSERT_EQ(m->DoSilentMSC(All(w), All(h), 1, tc.nType, 1, tc.testSams, tc.omitVars, 0.0f, ref.data()),
              CMatrix::PRETREAT_DONE)
        << tc.name;
    EXPECT_TRUE(SameCells(CellsOf(*m), tc.expected, 1e-5)) << tc.name;
    EXPECT_TRUE(SameValues(ref, tc.reference, 1e-6)) << tc.name;
}

// The lambda holds references: `tc` has to live in the static table, and `ref` has to outlive the
// returned Case.
Case AsCase(const MscCase& tc, std::vector<float>& ref)
{
    // Refilling with -1 wipes the values of an earlier run, so a second check on the same `ref`
    // cannot pass on old results.
    ref.assign(tc.input[0].size(), -1.0f);
    return {tc.name,
            [&tc, &ref](CMatrix& m, const CSet& c, const CSet& r, int32_t p) {
                return m.DoSilentMSC(c, r, p, tc.nType, 1, tc.testSams, tc.omitVars, 0.0f, ref.data());
            },
            tc.input, tc.expected, 1e-5};
}

// The same case in the odd rows and columns of plane 2 of a larger table.
TEST_P(MscCaseTest, ScatteredSelectionOfOnePlane)
{
    std::vector<float> ref;
    // The left-out sets are passed unchanged, so they count positions within the selection: {3}
    // means the third selected row, which is row 5 of the larger table, not row 3.
    CheckScatteredSelection(AsCase(MscCases()[GetParam()], ref));
}

// The same case as a run of columns with every row, and on a row-wise table.
TEST_P(MscCaseTest, OtherLayouts)
{
    std::vector<float> ref;
    CheckColumnRunOfAllRows(AsCase(MscCases()[GetParam()], ref));
    // Has to precede the next AsCase, which overwrites `ref`.
    EXPECT_TRUE(SameValues(ref, MscCases()[GetParam()].reference, 1e-6));
    CheckRowWiseTable(AsCase(MscCases()[GetParam()], ref));
    EXPECT_TRUE(SameValues(ref, MscCases()[GetParam()].reference, 1e-6));
}

// The end of the range is exclusive, so the indexes follow the size of the table and a new case is
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Msc, MscCaseTest, ::testing::Range<size_t>(0, MscCases().size()));

// Mode 2 reads the reference from the array instead of computing it. Row (2, 4, 6) has slope 2 and
// offset 0 against (1, 2, 3) and so becomes (1, 2, 3); the first row already equals it.
TEST_F(PretreatTest, MscWithAGivenReferenceLeavesItAlone)
{
    auto m = MakeTable({{1, 2, 3}, {2, 4, 6}});
    std::vector<float> ref = {1, 2, 3};
    ASSERT_EQ(m->DoSilentMSC(All(3), All(2), 1, 1, 2, CSet(), CSet(), 2.0f, ref.data()),
              CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2, 3}, {1, 2, 3}}, 1e-6));
    EXPECT_EQ(ref, (std::vector<float>{1, 2, 3}));
}

TEST_F(PretreatTest, MscThatCannotFitSaysSoAndChangesNothing)
{
    // A reference without spread gives no slope: status 8 from the engine.
    auto m = MakeTable({{1, 2, 3}, {2, 4, 6}});
    std::vector<float> flat = {2, 2, 2};
    EXPECT_EQ(m->DoSilentMSC(All(3), All(2), 1, 1, 2, CSet(), CSet(), 2.0f, flat.data()), 8);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2, 3}, {2, 4, 6}}));

    // Computing the reference from flat rows fails alike, and the caller's array is not written.
    auto f = MakeTable({{2, 2, 2}, {2, 2, 2}});
    std::vector<float> ref = {-1, -1, -1};
    EXPECT_EQ(f->DoSilentMSC(All(3), All(2), 1, 1, 1, CSet(), CSet(), 0.0f, ref.data()), 8);
    EXPECT_TRUE(SameCells(CellsOf(*f), {{2, 2, 2}, {2, 2, 2}}));
    EXPECT_EQ(ref, (std::vector<float>{-1, -1, -1}));
}

TEST_F(PretreatTest, MscChecksAndTheEnginesReport)
{
    auto m = MakeTable({{1, 2, 3}, {2, 4, M}});
    // Both argument checks must report before the engine sees the missing value in row 2, which is
    // there for the third call.
    ExpectCheck("CMatrix::DoSilentMSC-5",
                [&] { (void)m->DoSilentMSC(All(3), All(2), 1, 1, 1, CSet(), CSet(), 0.0f, nullptr); });
    std::vector<float> ref(3, 0.0f);
    // Planes count from 1, so 0 is refused; the array is valid this time, which leaves the plane
    // as the reason.
    ExpectCheck("CMatrix::DoSilentMSC-3",
                [&] { (void)m->DoSilentMSC(All(3), All(2), 0, 1, 1, CSet(), CSet(), 0.0f, ref.data()); });
    // A missing value in a used cell is the engine's internal error; declining leaves the table.
    ExpectCheck("DOMSC 3",
                [&] { (void)m->DoSilentMSC(All(3), All(2), 1, 1, 1, CSet(), CSet(), 0.0f, ref.data()); });
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2, 3}, {2, 4, M}}));
}

// ---- EMSC ------------------------------------------------------------------------------------

class CFakeEMSCModel : public CEMSCModelSource {
public:
    // The fake owns its matrices; FindResultMatrix lends out a plain pointer that is good only as
    // long as the model lives.
    std::map<int32_t, std::unique_ptr<CMatrix>> matrices;
    SEMSCOptions options;
    CSet testSams;
    CSet omitted;

    CMatrix* FindResultMatrix(int32_t nMatrixId) override
    {
        auto it = matrices.find(nMatrixId);
        return it == matrices.end() ? nullptr : it->second.get();
    }
    SEMSCOptions GetEMSCOptions() const override { return options; }
    CSet& GetTestSamSet(CSet& out) const override
    {
        out = testSams;
        return out;
    }
    // Returns an empty set, not null, when nothing is omitted.
    const CSet* GetVarSet() const override { return &omitted; }
};

// Installs a loader that hands out copies of the model made by `make` and records the names it
// was asked for.
class CScopedLoader {
public:
    // The installed lambda captures `this`, so the object must stay in place while its loader is
    // active. It is declared in a test's scope and restores the previous loader on leaving, also
    // when an assertion ends the test early.
    explicit CScopedLoader(std::function<std::unique_ptr<CFakeEMSCModel>()> make)
        : m_previous(
              SetEMSCModelLoader([this, make](const std::string& sName) -> std::unique_ptr<CEMSCModelSource> {
                  // Recorded before `make` runs, so the name is kept even if `make` throws.
                  names.push_back(sName);
                  return make();
              }))
    {}
    ~CScopedLoader() { SetEMSCModelLoader(m_previous); }
    std::vector<std::string> names;

private:
    EMSCModelLoader m_previous;
};

// An empty reference stores no matrix, so the lookup of kEMSCRefSpectrumId gives null and the
// correction has to compute the reference from the rows.
std::unique_ptr<CFakeEMSCModel> OffsetSlopeModel(const std::vector<float>& reference)
{
    auto model = std::make_unique<CFakeEMSCModel>();
    if (!reference.empty())
        model->matrices[kEMSCRefSpectrumId] = MakeTable({reference});
    model->options.nOffsetTerm = 1;
    model->options.nSlopeTerm = 1;
    model->options.fBadSpectraWeight = 1.0f;
    return model;
}

TEST_F(PretreatTest, EmscWithOffsetAndSlopeIsMsc)
{
    CScopedLoader loader([] { return OffsetSlopeModel({1.5f, 3, 4.5f}); });
    auto m = MakeTable({{1, 2, 3}, {2, 4, 6}});
    ASSERT_EQ(m->DoSilentEMSC(All(3), All(2), 1, 0, 0, "model.51D"), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}}, 1e-5));
    // Comparing the whole list also proves that the loader was asked exactly once, with the name
    // unaltered.
    EXPECT_EQ(loader.names, std::vector<std::string>{"model.51D"});
}

// The fourth column does not influence the slopes 2/3 and 4/3 but is still corrected with them:
// 100 / (2/3) = 150 and 7 / (4/3) = 5.25.
TEST_F(PretreatTest, EmscLeavesOmittedVariablesOutOfTheFit)
{
    CScopedLoader loader([] {
        auto model = OffsetSlopeModel({1.5f, 3, 4.5f, 10});
        model->omitted = SetOf({4, 9});
        return model;
    });
    auto m = MakeTable({{1, 2, 3, 100}, {2, 4, 6, 7}});
    ASSERT_EQ(m->DoSilentEMSC(All(4), All(2), 1, 1, 1, "m"), CMatrix::PRETREAT_DONE);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1.5f, 3, 4.5f, 150}, {1.5f, 3, 4.5f, 5.25f}}, 1e-5));
}

// Same figures as the MSC case with a left-out row: (10, 0, 5) is kept out of the mean, yet
// corrected with slope -5/3 and offset 10 to (0, 6, 3).
TEST_F(PretreatTest, EmscComputesItsReferenceWithoutTheTestSamples)
{
    CScopedLoader loader([] {
        auto model = OffsetSlopeModel({});
        model->testSams = SetOf({3});
        return model;
    });
    CheckScatteredSelection({"EMSC, computed reference",
                             [](CMatrix& m, const CSet& c, const CSet& r, int32_t p) {
                                 return m.DoSilentEMSC(c, r, p, 1, 1, "m");
                             },
                             {{1, 2, 3}, {2, 4, 6}, {10, 0, 5}},
                             {{1.5f, 3, 4.5f}, {1.5f, 3, 4.5f}, {0, 6, 3}},
                             1e-5});
}

TEST_F(PretreatTest, EmscFailureSaysSoAndChangesNothing)
{
    CScopedLoader loader([] {
        auto model = OffsetSlopeModel({1.5f, 3, 4.5f});
        model->options.nChannelTerm = 5; // not an option the library knows
        return model;
    });
    auto m = MakeTable({{1, 2, 3}, {2, 4, 6}});
    // The failure comes back as a status, not as an exception.
    EXPECT_EQ(m->DoSilentEMSC(All(3), All(2), 1, 1, 1, "m"), 3);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2, 3}, {2, 4, 6}}));
}

TEST_F(PretreatTest, EmscModelThatCannotBeReadPassesItsError)
{
    // The return type is spelled out because the body has no return statement; it would be deduced
    // as void and not fit the loader's signature.
    CScopedLoader loader([]() -> std::unique_ptr<CFakeEMSCModel> { ThrowExtFileException(2, "gone.51D"); });
    auto m = MakeTable({{1, 2, 3}, {2, 4, 6}});
    EXPECT_THROW((void)m->DoSilentEMSC(All(3), All(2), 1, 1, 1, "gone.51D"), CExtFileException);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2, 3}, {2, 4, 6}}));
}

TEST_F(PretreatTest, EmscWithoutALoaderIsAnInternalError)
{
    const EMSCModelLoader previous = SetEMSCModelLoader({});
    auto m = MakeTable({{1, 2, 3}, {2, 4, 6}});
    ExpectCheck("CMatrix::DoSilentEMSC-7", [&] { (void)m->DoSilentEMSC(All(3), All(2), 1, 1, 1, "m"); });
    // With this hook set, the same check no longer stops the call, which then returns a status.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(m->DoSilentEMSC(All(3), All(2), 1, 1, 1, "m"), CMatrix::PRETREAT_NOT_AVAILABLE);
    EXPECT_TRUE(SameCells(CellsOf(*m), {{1, 2, 3}, {2, 4, 6}}));
    // Restored by hand, since no CScopedLoader is used here; a failed EXPECT does not leave the
    // test, so this line is still reached.
    SetEMSCModelLoader(previous);
}

} // namespace
