// One set-up from sheet to stored result, against R (tests/reference/setup_pca_pls1.R wrote the
// table and the references): the PCA sheet and the regression sheet over a 30 x 9 table with
// samples 3 and 7 and X variable 2 kept out, run by the application core through the analysis
// information manager. PCA: prcomp's explained variance and scores (up to sign); PLS1 with full
// cross validation: pls's cross-validated predictions and RMSECV.

#include "../PcaRegFixture.cpp"
#include "../SetupFixture.h"

#include "base/MissingValue.h"
#include "matrix/DimensionKinds.h"
#include "platform/UserHooks.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/RegDlg.h"
#include "setup/StdAnalInfoManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace setup_test;

namespace {

const std::string kData = VELTRANE_TEST_DATA_DIR;
// The 28 samples left when 3 and 7 are kept out. The reference files have a row for these only,
// while the result matrices are read by the original sample number: reference row 2, counted from
// 0, belongs to sample kUsed[2] = 4.
const int32_t kUsed[] = {1,  2,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

/// The value of a result matrix at the given positions (from 1) of two of its dimension kinds;
/// the third dimension at `nOther` (from 1).
float At(const CMatrix& m, int32_t kindA, int32_t ia, int32_t kindB, int32_t ib, int32_t nOther = 1)
{
    // Makes the reading independent of which dimension is stored as columns, rows or planes. With
    // components in the columns and samples in the rows, sample 4 and component 2 give idx {2, 4,
    // 1}.
    int32_t idx[3] = {nOther, nOther, nOther};
    const int32_t kinds[3] = {m.GetColKind(), m.GetRowKind(), m.GetPlnKind()};
    bool bA = false;
    for (int d = 0; d < 3; ++d) {
        // The first dimension of kind A takes ia and is then closed, so when both kinds are the
        // same the next match takes ib.
        if (!bA && kinds[d] == kindA) {
            idx[d] = ia;
            bA = true;
        } else if (kinds[d] == kindB) {
            idx[d] = ib;
        }
    }
    return m.GetValue(m.GetStartCol() + idx[0] - 1, m.GetStartRow() + idx[1] - 1,
                      m.GetStartPln() + idx[2] - 1);
}

// Holds all that one run needs, in an order that matters: members are built from top to bottom and
// destroyed in reverse, so the core reference follows the scope it points into and the hooks
// outlive the core.
struct SRun {
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope scope;
    CVeltraneCore& core = scope.core;
    std::unique_ptr<CRawData> table;
    std::unique_ptr<CResData> result;
    // Stays at -1 when Run stops at a failed assertion, which only leaves Run itself; the tests
    // therefore check for 1 before they use the result.
    int32_t nRunStatus = -1;
    int32_t nXSet = 0, nYSet = 0;

    /// Runs the sheet with the X set 1-8 (variable 2 kept out), samples 3 and 7 kept out, four
    /// components and the validation radio given; `extra` adds the sheet's own choices.
    void Run(CAnaDlgs& sheet, int32_t nValidationRadio, const std::function<void(CAnaDlgs&)>& extra)
    {
        // Has to exist before the launch below, which opens the sheet and hands it to this script.
        // A failed assertion inside leaves the script only.
        ScriptedRunner runner([&](CSheetModel& m) {
            auto& s = static_cast<CAnaDlgs&>(m);
            s.SetActivePage(PAGE_XVARS);
            ASSERT_TRUE(s.Controls().SelectByData(PAGE_XVARS, IDC_SET_COMBO, nXSet));
            s.OnCommand(PAGE_XVARS, IDC_SET_COMBO, SN_SELCHANGE);
            s.Controls().UserSetText(PAGE_XVARS, IDC_KEEPOUT_EDIT, "2");
            // The text alone does not reach the sheet's data here; the change notification that
            // follows makes the sheet read it. The same pairing is used for each control below.
            s.OnCommand(PAGE_XVARS, IDC_KEEPOUT_EDIT, SN_CHANGE);
            ASSERT_TRUE(s.ChangePage(PAGE_SAMPLES));
            s.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "3,7");
            s.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
            s.OnFocus(0, nValidationRadio);
            s.Controls().UserSetCheck(0, nValidationRadio, 1);
            s.OnCommand(0, nValidationRadio, SN_CLICKED);
            // The extra choices have to come before OK, which ends the sheet.
            if (extra)
                extra(s);
            s.Controls().UserSetText(0, IDC_NUM_PCS, "4");
            s.OnCommand(0, IDC_NUM_PCS, SN_CHANGE);
            s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        });
        // Queued before the analysis runs and used in the order in which the questions come.
        hooks.AnswerNextBox(plat::IDNO); // do not view the result
        hooks.AnswerNextBox(plat::IDNO); // nor save it
        CStdAnalInfoManager manager(&sheet, table.get(), "reference");
        ASSERT_EQ(manager.LaunchAnalysisDialog(), plat::IDOK)
            << (hooks.boxes.empty() ? std::string() : hooks.boxes.back().text);
        core.DoAnalysis(&manager);
        nRunStatus = manager.m_nRunStatus;
        // The manager is local to this function, so the result is taken out of it before it goes
        // away.
        result = manager.ReleaseResult();
    }
};

// Returns a run without a table when the reference data cannot be read; the sets are then skipped
// and the tests stop at their null check.
std::unique_ptr<SRun> Prepare()
{
    auto r = std::make_unique<SRun>();
    r->table = pcareg_test::ReferenceTable(kData);
    if (r->table) {
        r->table->UpdatePredefinedSets();
        // Variable 2 is part of the set and is removed on the sheet, so the analysis uses seven X
        // variables. The returned value is what the sheet's combo box is later searched for.
        r->nXSet = AddSet(*r->table, true, "X", "1-8");
        r->nYSet = AddSet(*r->table, true, "y", "9");
    }
    return r;
}

// Compares scores for each component and sample, then the explained variance for 0 to 4
// components.
TEST(PCARegReference, PcaFromTheSheetToTheStoredResultAgreesWithPrcomp)
{
    auto r = Prepare();
    ASSERT_NE(r->table, nullptr);
    CPCADlg sheet(r->table.get(), false, false, 0);
    r->Run(sheet, IDC_LEVERAGE, {});
    ASSERT_EQ(r->nRunStatus, 1) << (r->hooks.boxes.empty() ? "" : r->hooks.boxes.back().text);
    ASSERT_NE(r->result, nullptr);
    const CMatrix* pT = r->result->FindResultMatrix(30);
    ASSERT_NE(pT, nullptr);
    const auto scores = pcareg_test::ReadCsv(kData + "/pca_scores.csv");
    ASSERT_EQ(scores.size(), 28u);
    for (int32_t a = 1; a <= 4; ++a) {
        // The direction of a principal component is arbitrary, so a whole score column may come
        // out negated. The sign of its product with the reference column decides once per
        // component, so single samples with a wrong sign still fail.
        double dot = 0.0;
        for (size_t i = 0; i < 28; ++i)
            dot += At(*pT, DK_SAMPLES, kUsed[i], DK_PCS, a) * scores[i][size_t(a - 1)];
        const double sign = dot < 0 ? -1.0 : 1.0;
        for (size_t i = 0; i < 28; ++i)
            EXPECT_NEAR(sign * At(*pT, DK_SAMPLES, kUsed[i], DK_PCS, a), scores[i][size_t(a - 1)],
                        2e-4 * std::max(1.0, std::fabs(scores[i][size_t(a - 1)])))
                << "sample " << kUsed[i] << ", component " << a;
    }
    const CMatrix* pE = r->result->FindMatrix(-11);
    ASSERT_NE(pE, nullptr);
    const auto explained = pcareg_test::ReadCsv(kData + "/pca_explained.csv");
    ASSERT_EQ(explained.size(), 5u);
    for (int32_t a = 0; a <= 4; ++a)
        EXPECT_NEAR(pE->GetValue(pE->GetStartCol(), pE->GetStartRow() + a, pE->GetStartPln()),
                    explained[size_t(a)][0], 1e-3 * std::max(1.0, explained[size_t(a)][0]))
            << a << " components";
}

// Full cross validation leaves out one sample at a time, so the 28 samples used must give 28
// segments.
TEST(PCARegReference, Pls1WithFullCrossValidationAgreesWithPls)
{
    auto r = Prepare();
    ASSERT_NE(r->table, nullptr);
    CRegDlg sheet(r->table.get(), false, false, 0);
    // A copy for the lambda, which then does not need the run object it is passed to.
    const int32_t nY = r->nYSet;
    r->Run(sheet, IDC_CROSSVAL, [nY](CAnaDlgs& s) {
        s.Controls().UserSetCheck(0, IDC_PLS1, 1);
        s.OnCommand(0, IDC_PLS1, SN_CLICKED);
        s.SetActivePage(PAGE_YVARS);
        ASSERT_TRUE(s.Controls().SelectByData(PAGE_YVARS, IDC_SET_COMBO, nY));
        s.OnCommand(PAGE_YVARS, IDC_SET_COMBO, SN_SELCHANGE);
        static_cast<CAnaPCARegDlg&>(s).GetCrossValidation().SetMethod(SS_FULL);
    });
    ASSERT_EQ(r->nRunStatus, 1) << (r->hooks.boxes.empty() ? "" : r->hooks.boxes.back().text);
    ASSERT_NE(r->result, nullptr);
    // The cast to a reference throws if the result is of another class, which the test framework
    // reports as a failure.
    const CModel& model = dynamic_cast<CResPxxData&>(*r->result).GetModel();
    EXPECT_EQ(model.GetNumCVS(), 28);
    EXPECT_EQ(model.GetSegmentSelection(), SS_FULL);
    const CMatrix* pCV = r->result->FindResultMatrix(46);
    const CMatrix* pRmse = r->result->FindResultMatrix(48);
    ASSERT_NE(pCV, nullptr);
    ASSERT_NE(pRmse, nullptr);
    const auto pred = pcareg_test::ReadCsv(kData + "/pls1_cvpred.csv");
    const auto rmse = pcareg_test::ReadCsv(kData + "/pls1_rmsecv.csv");
    ASSERT_EQ(pred.size(), 28u);
    ASSERT_EQ(rmse.size(), 4u);
    for (int32_t a = 1; a <= 4; ++a) {
        for (size_t i = 0; i < 28; ++i)
            EXPECT_NEAR(At(*pCV, DK_SAMPLES, kUsed[i], DK_PCS, a), pred[i][size_t(a - 1)],
                        2e-4 * std::max(1.0, std::fabs(pred[i][size_t(a - 1)])))
                << "sample " << kUsed[i] << ", component " << a;
        // Component a is at position a from 1 in the matrix and in line a - 1 of the file. The
        // tolerance is purely relative here, 0.02 percent of the reference error.
        EXPECT_NEAR(At(*pRmse, DK_PCS, a, DK_YVARS, 1), rmse[size_t(a - 1)][0], 2e-4 * rmse[size_t(a - 1)][0])
            << a << " components";
    }
}

} // namespace
