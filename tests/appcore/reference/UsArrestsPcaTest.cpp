// One analysis run through the application core against R's prcomp: the PCA of the scaled
// USArrests data (tests/reference/appcore_usarrests_pca.R wrote the data and the references). The
// calculator layer is not there yet, so the result object calls the engine's calibration itself;
// the core is the engine's host, its progress dialog receives the status lines.

#include "appcore/AppCore.h"
#include "base/Codes.h"
#include "datatable/RawData.h"
#include "engine/Calibrat.h"
#include "engine/CsvExpect.h"
#include "engine/ResultStore.h"
#include "support/ScriptedHooks.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

test::SCsv Load(const std::string& name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

class CPcaResult : public CRunResult {
public:
    CPcaResult() { data.Initialize(); }
    CRawData data;
    test::CResultStore store{FTC_RES_PCA};
    test::SCsv x;
    int32_t status = -1;
    CCalStatusModel* dlg = nullptr;

    CData& GetResultData() override { return data; }
    int32_t GetFileTypeCode() const override { return FTC_RES_PCA; }
    void SaveResultMatrix(int32_t id, const float* d, int32_t ldRows, int32_t ldCols, int32_t rows,
                          int32_t cols, int32_t plane) override
    {
        store.SaveResultMatrix(id, d, ldRows, ldCols, rows, cols, plane);
    }
    bool IssueObjWarning(const SObjWarning& w) override { return store.IssueObjWarning(w); }
    void TruncateModel(int32_t n) override { store.TruncateModel(n); }
    int32_t GetNumUsedXVar() const override { return x.cols; }
    int32_t GetNumUsedMainXVar() const override { return x.cols; }
    int32_t GetNumTerms() const override { return 0; }

    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sName,
                                                                    int& nCtrlId) override
    {
        nCtrlId = IDCC_BUTTON_ABORT;
        auto d = std::make_unique<CCalStatusModel>();
        d->SetCaption("Principal Component Analysis", sName, false);
        d->m_nNumPCs = 4;
        dlg = d.get();
        return d;
    }
    void InitAnalysis(CData*, const CSet&, const CSet&, const CSet&, const CSet&, const CSet&, const CSet&,
                      const CSet&) override
    {
        x = Load("usarrests.csv");
    }
    int RunAnalysis() override
    {
        const int32_t n = x.rows, m = x.cols;
        std::vector<int32_t> codes(static_cast<size_t>(n), 1), wc(static_cast<size_t>(m), WC_SDEV);
        std::vector<float> wa(static_cast<size_t>(m), 1.0f), wb(static_cast<size_t>(m), 0.0f);
        int32_t kept = 0, suggested = 0;
        const float limits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};
        CALIBRAT(x.v.data(), nullptr, m, m, 0, n, limits, MC_MEAN, CAL_PCA, VAL_LEVERAGE, 0, 0, codes.data(),
                 4, kept, suggested, wc.data(), wa.data(), wb.data(), wc.data(), wa.data(), wb.data(), 0, 0,
                 nullptr, nullptr, 0, -1, status);
        return status == 0 ? 1 : 0;
    }
    void ExitAnalysis(int) override {}
};

class Manager : public CAnalInfoManager {
public:
    Manager(CPcaResult& r, CData& raw) : m_r(r)
    {
        m_pRawData = &raw;
        m_sRawDataName = "USArrests";
    }
    CRunResult* GetResData() override { return &m_r; }
    int LaunchAnalysisDialog() override { return plat::IDOK; }

private:
    CPcaResult& m_r;
};

TEST(UsArrestsPca, TheRunThroughTheCoreAgreesWithPrcomp)
{
    test::ScriptedHooks hooks;
    hooks.AnswerNextBox(plat::IDYES); // View
    CVeltraneCore core(50, false);
    pAppCore = &core;
    CRawData raw;
    raw.Initialize();
    CPcaResult result;
    Manager m(result, raw);
    core.DoAnalysis(&m);
    pAppCore = nullptr;
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(m.m_nRunStatus, 1);
    EXPECT_TRUE(m.m_bViewResult);
    EXPECT_EQ(core.GetCurRunResult(), nullptr);
    ASSERT_NE(result.dlg, nullptr);
    EXPECT_FALSE(result.store.matrices.empty());

    const test::SCsv T = Load("usarrests_scores.csv"), P = Load("usarrests_loadings.csv");
    const double tol = 2e-4;
    for (int32_t a = 1; a <= 4; ++a) {
        SCOPED_TRACE("component " + std::to_string(a));
        double dot = 0.0;
        for (int32_t i = 1; i <= 50; ++i)
            dot += result.store.At(30, a, i) * T.at(i - 1, a - 1);
        const double sign = dot < 0 ? -1.0 : 1.0;
        for (int32_t i = 1; i <= 50; ++i)
            EXPECT_NEAR(sign * result.store.At(30, a, i), T.at(i - 1, a - 1), tol * 3.0) << "score " << i;
        for (int32_t j = 1; j <= 4; ++j)
            EXPECT_NEAR(sign * result.store.At(27, a, j), P.at(j - 1, a - 1), tol) << "loading " << j;
    }
}

} // namespace
