#include "SelFixture.h"

// The viewer's fixtures (oliveoil table, PCA set-up) and the calculators' table and run helpers.
#include "../viewer/ViewerFixture.cpp"

#include "calc/McrCalc.h"
#include "calc/ResMLRCalc.h"
#include "datatable/Raw3DData.h"
#include "engine/EngineHost.h"
#include "results/McrLibrary.h"
#include "results/Res3DPLSData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace psel_test {

namespace {

/// Column-major values of n samples by m variables: a few smooth factors and a little structure
/// per variable, so that every component count up to m is defined.
std::vector<float> Values(int n, int m)
{
    std::vector<float> v;
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; ++i)
            v.push_back(static_cast<float>(std::sin(0.37 * i * j) + 0.5 * std::cos(1.3 * i + j) +
                                           0.1 * i * (j % 3) + 0.05 * j));
    return v;
}

/// 20 samples, 6 X variables and 2 responses made from them.
std::unique_ptr<CRawData> RegressionTable()
{
    const int n = 20;
    std::vector<float> v = Values(n, 6);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < n; ++i)
            v.push_back(2.0f * v[size_t(i)] - v[size_t(2 * n + i)] + (k + 1) * v[size_t(4 * n + i)] +
                        0.01f * float((i * (k + 3)) % 5));
    return calc_test::MakeTable(n, 8, v);
}

calc_test::SSel RegressionSel(int32_t nY)
{
    calc_test::SSel s;
    s.sams = CSet("1-20");
    s.xvars = CSet("1-6");
    s.yvars = CSet(nY == 1 ? "7" : "7-8");
    return s;
}

template <class TCalc>
std::unique_ptr<CResData> Calibrate(int32_t nMethod, int32_t nY, bool bWeighted, int32_t nPCs = 3)
{
    viewer_test::RegisterClasses();
    auto table = RegressionTable();
    if (bWeighted)
        for (int v = 1; v <= 8; ++v)
            calc_test::SetWeight(*table, v, WC_SDEV);
    auto calc = std::make_unique<TCalc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(nMethod);
    calc->GetModel().SetNumPCs(nPCs);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    // The weight summary the set-up records: 2 for scaled variables.
    calc->SetXWeightCode(bWeighted ? 2 : 1);
    calc->SetYWeightCode(bWeighted ? 2 : 1);
    EXPECT_TRUE(calc_test::Drive(*calc, *table, RegressionSel(nY)));
    return calc;
}

} // namespace

std::unique_ptr<CResData> MakePca(int32_t nPCs)
{
    viewer_test::RegisterClasses();
    auto table = calc_test::MakeTable(30, 12, Values(30, 12));
    auto calc = std::make_unique<CResPCACalc>();
    calc->Initialize();
    calc->GetModel().SetCalibrationMethod(CM_PCA);
    calc->GetModel().SetNumPCs(nPCs);
    calc->GetModel().SetCenteringMethod(MC_MEAN);
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-30");
    s.xvars = CSet("1-12");
    s.yvars = CSet("");
    EXPECT_TRUE(calc_test::Drive(*calc, *table, s));
    return calc;
}

std::unique_ptr<CResData> MakePls(int32_t nY, bool bWeighted)
{
    if (nY == 1)
        return Calibrate<CResPLS1Calc>(CM_PLS1, 1, bWeighted);
    return Calibrate<CResPLS2Calc>(CM_PLS2, nY, bWeighted);
}

std::unique_ptr<CResData> MakePcr()
{
    return Calibrate<CResPCRCalc>(CM_PCR, 1, false);
}

std::unique_ptr<CResData> MakeMlr()
{
    viewer_test::RegisterClasses();
    auto table = RegressionTable();
    auto calc = std::make_unique<CResMLRCalc>();
    calc->Initialize();
    calc->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
    calc->SetWarningsInMemory(true);
    EXPECT_TRUE(calc_test::Drive(*calc, *table, RegressionSel(1)));
    return calc;
}

std::unique_ptr<CResData> MakePrediction(test::TempDir& dir)
{
    auto cal = Calibrate<CResPLS1Calc>(CM_PLS1, 1, false, 2);
    auto* pxx = dynamic_cast<CResPxxData*>(cal.get());
    const std::string path = dir.File("pls.41D");
    cal->SaveToFile(path);
    auto pred = std::make_unique<CResPredictionCalc>();
    pred->Initialize();
    pred->GetModelUsed().SetFromResult(*cal, pxx->GetModel());
    pred->GetModelUsed().SetNumPCsUsed(2);
    pred->SetSkipPretreatment(true);
    pred->SetWarningsInMemory(true);
    auto table = RegressionTable();
    calc_test::SSel s;
    s.sams = CSet("16-20");
    s.xvars = CSet("1-6");
    s.yvars = CSet("");
    EXPECT_TRUE(calc_test::Drive(*pred, *table, s));
    return pred;
}

std::unique_ptr<CResData> MakeClassification(test::TempDir& dir, int32_t nModels)
{
    viewer_test::RegisterClasses();
    auto table = viewer_test::OliveOilTable();
    auto cls = std::make_unique<CResClassificationCalc>();
    cls->Initialize();
    const char* samples[] = {"1-5", "6-10", "11-16"};
    for (int32_t k = 0; k < nModels; ++k) {
        CResPCACalc cal;
        viewer_test::StartPca(cal, VAL_METHOD_LEVERAGE);
        calc_test::SSel s;
        s.sams = CSet(samples[k]);
        s.xvars = CSet("1-5");
        s.yvars = CSet("");
        EXPECT_TRUE(calc_test::Drive(cal, *table, s));
        cal.SaveToFile(dir.File("class" + std::to_string(k + 1) + ".11D"));
        auto m = std::make_unique<CModel>();
        m->SetFromResult(cal, cal.GetModel());
        m->SetNumPCsUsed(2);
        cls->GetModelList().push_back(std::move(m));
    }
    cls->SetSkipPretreatment(true);
    cls->SetWarningsInMemory(true);
    calc_test::SSel s;
    s.sams = CSet("1-16");
    s.xvars = CSet("1-5");
    s.yvars = CSet("");
    EXPECT_TRUE(calc_test::Drive(*cls, *table, s));
    return cls;
}

std::unique_ptr<CResData> Make3DPls(int32_t nPri, int32_t nSec, int32_t nY)
{
    RegisterDataTableClasses();
    Register3DResultClasses();
    const int32_t n = 12;
    auto value = [&](int p, int s, int i) {
        const double a = std::sin(i * 1.3) + 2, b = std::cos(i * 0.7);
        return static_cast<float>(a * (s + 1) * (p + 0.5) + b * (nSec + 1 - s) * (nPri + 1 - p) +
                                  0.01 * std::sin(i * s * p));
    };
    auto x = std::make_unique<CRaw3DData>();
    x->Initialize();
    CNameList vn, sn;
    for (int p = 1; p <= nPri; ++p)
        for (int s = 1; s <= nSec; ++s)
            vn.push_back(MakeName("P" + std::to_string(p) + "-S" + std::to_string(s)));
    for (int i = 1; i <= n; ++i)
        sn.push_back(MakeName("s" + std::to_string(i)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    x->CreateMatrix(nPri, nSec, n, 0, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = x->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    for (int p = 1; p <= nPri; ++p)
        for (int s = 1; s <= nSec; ++s)
            for (int i = 1; i <= n; ++i)
                m->SetValue(value(p, s, i), (p - 1) * nSec + s, i, m->GetStartPln());
    x->SetupVarDataBufs();
    std::vector<float> yv;
    for (int k = 1; k <= nY; ++k)
        for (int i = 1; i <= n; ++i)
            yv.push_back(static_cast<float>(3 * k * (std::sin(i * 1.3) + 2) - std::cos(i * 0.7) + 10));
    auto y = calc_test::MakeTable(n, nY, yv);
    auto r = std::make_unique<CRes3DPLSData>();
    r->Initialize();
    r->GetModel().SetCalibrationMethod(CM_3DPLS);
    r->GetModel().SetNumPCs(3);
    r->GetModel().SetValidationMethod(VAL_METHOD_CROSS);
    r->GetModel().SetCenteringMethod(MC_MEAN);
    r->GetModel().SetNumCVS(n);
    r->InitAnalysis(x.get(), y.get(), CSet(1, n), CSet(1, nSec), CSet(1, nPri), CSet(1, nY), CSet(), CSet(),
                    CSet(), CSet(), CSet());
    for (size_t i = 0; i < r->GetSamPropsList().size(); ++i)
        r->GetSamPropsList()[i]->SetCrossValSegment(int32_t(i) + 1);
    bool ok = false;
    {
        CEngineProgressDlg dlg;
        CEngineRun run(r.get(), &dlg);
        ok = r->RunAnalysis();
    }
    r->ExitAnalysis(ok);
    EXPECT_TRUE(ok);
    return r;
}

namespace {

/// A curve-resolution library that answers with count solutions whose values tell the entry.
class CScriptedMcr : public VeltMCRNs::VeltMCR {
public:
    static FloatMatrixBlock Block(int32_t rows, int32_t cols, int32_t pages, float base)
    {
        FloatMatrixBlock b;
        b.nRows = rows;
        b.nCols = cols;
        b.nPages = pages;
        b.pData = new float[size_t(rows) * cols * pages];
        for (int32_t i = 0; i < rows * cols * pages; ++i)
            b.pData[i] = base + float(i);
        return b;
    }
    int32_t Run(const FloatMatrixBlock* data, const FloatMatrixBlock*, const FloatMatrixBlock*, int32_t,
                int32_t, int32_t, int32_t, int32_t, FloatMatrixBlock** conc, FloatMatrixBlock** spec,
                FloatMatrixBlock* r1, FloatMatrixBlock* r2, FloatMatrixBlock* r3, FloatMatrixBlock* r4,
                FloatMatrixBlock* r5, FloatMatrixBlock* r6, int32_t* count, void*,
                FloatMatrixBlock* errorCode, const VeltMCRNs::McrTextList*, const ProgressCallbacks*) override
    {
        const int32_t rows = data->nRows, cols = data->nCols;
        *errorCode = Block(1, 1, 1, 0.0f);
        errorCode->pData[0] = 0.0f;
        *count = kCount;
        *conc = new FloatMatrixBlock[size_t(kCount)];
        *spec = new FloatMatrixBlock[size_t(kCount)];
        for (int32_t k = 1; k <= kCount; ++k) {
            (*conc)[k - 1] = Block(rows, k, 1, 100.0f * k);
            (*spec)[k - 1] = Block(cols, k, 1, 100.0f * k);
        }
        *r1 = Block(1, rows, kCount, 0.0f);
        *r2 = Block(1, cols, kCount, 0.0f);
        *r3 = Block(1, kCount, 1, 0.0f);
        *r4 = Block(1, rows, kCount, 0.5f);
        *r5 = Block(1, cols, kCount, 0.5f);
        *r6 = Block(1, kCount, 1, 0.5f);
        return 0;
    }
    static constexpr int32_t kCount = 6;
};

CScriptedMcr g_mcr;
VeltMCRNs::VeltMCR* ScriptedMcr()
{
    return &g_mcr;
}

} // namespace

std::unique_ptr<CResData> MakeMcr()
{
    RegisterMCRResultClasses();
    mcrlib::CScopedFactory factory(&ScriptedMcr);
    auto table = calc_test::MakeTable(10, 8, Values(10, 8));
    auto r = std::make_unique<CResMCRCalc>();
    r->Initialize();
    r->SetClosure(1);
    calc_test::SSel s;
    s.sams = CSet("1-10");
    s.xvars = CSet("1-8");
    s.yvars = CSet("");
    EXPECT_TRUE(calc_test::Drive(*r, *table, s));
    // As a stored resolution that suggests fewer components than it computed.
    r->GetMCRModel().SetSuggestedNumPCs(3);
    return r;
}

} // namespace psel_test
