/*
 * Builds the results that the plot-selection tests read, by running calculators on small tables
 * with known contents. The usual path is to register the classes, build a table, choose samples
 * and variables, run the calculation and hand the finished result to the caller, who owns it. The
 * inputs are fixed formulas or number lists, so the tests can expect exact ranges and names. Curve
 * resolution differs: there a scripted library answers with made-up solutions.
 */
#include "SelFixture.h"

// The viewer's fixtures (oliveoil table, PCA set-up) and the calculators' table and run helpers.
#include "../viewer/ViewerFixture.cpp"

#include "../calc/StatsTable.h"
#include "tests/predefplots/CalibrationRuns.h"
#include "tests/results/ThreeWayFixture.h"

#include "calc/McrCalc.h"
#include "calc/ResMLRCalc.h"
#include "calc/ResRSCalc.h"
#include "datatable/Raw3DData.h"
#include "engine/EngineHost.h"
#include "plotselect/SelOverviews.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "results/McrLibrary.h"
#include "results/Res3DPLSData.h"
#include "results/Res3DPredData.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace psel_test {

namespace {

/// Column-major values of n samples by m variables: a few smooth factors and a little structure
/// per variable, so that every component count up to m is defined.
std::vector<float> Values(int n, int m)
{
    // The outer loop goes over the variables, so sample i of variable j, both from 1, lies at (j -
    // 1) * n + i - 1, and RegressionTable depends on this layout. The term with j % 3 gives a
    // variable a drift of 0, 0.1 or 0.2 per sample.
    std::vector<float> v;
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; ++i)
            v.push_back(static_cast<float>(std::sin(0.37 * i * j) + 0.5 * std::cos(1.3 * i + j) +
                                           0.1 * i * (j % 3) + 0.05 * j));
    return v;
}

/// 20 samples, 6 X variables and nY responses made from them.
std::unique_ptr<CRawData> RegressionTable(int nY = 2)
{
    const int n = 20;
    // The offsets 0, 2n and 4n pick X variables 1, 3 and 5. Response k, from 0, is 2 * x1 - x3 +
    // (k + 1) * x5 plus at most 0.04, so x5 counts once in the first response and twice in the
    // second. The responses follow as columns 7 and up, and the reads stay within the six X
    // columns while v grows.
    std::vector<float> v = Values(n, 6);
    for (int k = 0; k < nY; ++k)
        for (int i = 0; i < n; ++i)
            v.push_back(2.0f * v[size_t(i)] - v[size_t(2 * n + i)] + (k + 1) * v[size_t(4 * n + i)] +
                        0.01f * float((i * (k + 3)) % 5));
    return calc_test::MakeTable(n, 6 + nY, v);
}

calc_test::SSel RegressionSel(int32_t nY)
{
    // Made for one or two responses: 1 takes column 7, other numbers take 7-8. MakeWidePls2 writes
    // its own range for more.
    calc_test::SSel s;
    s.sams = CSet("1-20");
    s.xvars = CSet("1-6");
    s.yvars = CSet(nY == 1 ? "7" : "7-8");
    return s;
}

// TCalc and nMethod must belong to the same method; they are passed separately and not compared
// here. The table has two responses even when nY is 1, so weighting covers all 8 columns. The
// tests' last component 3 comes from the default of nPCs.
template <class TCalc>
std::unique_ptr<CResData> Calibrate(int32_t nMethod, int32_t nY, bool bWeighted, int32_t nPCs = 3)
{
    viewer_test::RegisterClasses();
    auto table = RegressionTable();
    if (bWeighted)
        for (int v = 1; v <= 8; ++v)
            calc_test::SetWeight(*table, v, WC_SDEV);
    const calc_test::SSel s = RegressionSel(nY);
    return predef_test::LeverageCalibration<TCalc>(nMethod, nPCs, *table, s.sams, s.xvars, s.yvars,
                                                   bWeighted ? 2 : 1);
}

} // namespace

std::unique_ptr<CResData> MakePca(int32_t nPCs)
{
    viewer_test::RegisterClasses();
    auto table = calc_test::MakeTable(30, 12, Values(30, 12));
    return predef_test::LeverageCalibration<CResPCACalc>(CM_PCA, nPCs, *table, "1-30", "1-12", "");
}

std::unique_ptr<CResData> MakePls(int32_t nY, bool bWeighted)
{
    if (nY == 1)
        return Calibrate<CResPLS1Calc>(CM_PLS1, 1, bWeighted);
    return Calibrate<CResPLS2Calc>(CM_PLS2, nY, bWeighted);
}

std::unique_ptr<CResData> MakeWidePls2(int32_t nY, int32_t nPCs)
{
    viewer_test::RegisterClasses();
    auto table = RegressionTable(nY);
    return predef_test::LeverageCalibration<CResPLS2Calc>(CM_PLS2, nPCs, *table, "1-20", "1-6",
                                                          "7-" + std::to_string(6 + nY));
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

std::unique_ptr<CResData> MakeResponseSurface(bool bQuadratic, ERsBatch batch)
{
    viewer_test::RegisterClasses();
    // The first four rows are the corners, the next five the centre and the last four the axial
    // points of a central composite design in two variables. With s2 = sqrt(2) the axial points
    // lie as far from the centre as the corners, since 1 * 1 + 1 * 1 = 2.
    const float s2 = std::sqrt(2.0f);
    std::vector<float> values = {
        -1, -1, 1,  1, 0, 0, 0, 0, 0, s2, -s2, 0,  0,   // x1
        -1, 1,  -1, 1, 0, 0, 0, 0, 0, 0,  0,   s2, -s2, // x2
    };
    std::vector<std::string> names = {"x1", "x2"};
    if (batch != ERsBatch::None) {
        names.push_back("batch");
        for (int32_t i = 0; i < 13; ++i)
            values.push_back(float(100 + 7 * i));
    }
    names.push_back("y");
    for (float f :
         {76.5f, 77.0f, 78.0f, 79.5f, 79.9f, 80.3f, 80.0f, 79.7f, 79.8f, 78.4f, 75.6f, 78.5f, 77.0f})
        values.push_back(f);
    // One pair per row, in the row order of the values above: a first number 1 goes with the
    // corners, 4 with the centre and 3 with the axial points. Reordering one list without the
    // other would label the wrong rows.
    const std::vector<std::pair<int32_t, int32_t>> pts = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {4, 1},
                                                          {4, 1}, {4, 1}, {4, 1}, {4, 1}, {3, 1},
                                                          {3, 2}, {3, 3}, {3, 4}};
    auto table = calc_test::MakeDesignTable(13, names, values, pts, 1);
    CSet x("1-2");
    if (bQuadratic) {
        // Two design variables give one cross term and two squares, hence the three term columns
        // added to the table. The terms travel inside the X set; without them it names just the
        // two linear effects.
        CInteractionTermSet terms;
        terms.Initialize(CSet("1-2"), 2);
        terms.AddAllCrossTerms();
        terms.AddSquareTerm(1);
        terms.AddSquareTerm(2);
        calc_test::AddTermColumns(*table, 3);
        x.SetIntSquTerms(terms);
    }
    auto calc = std::make_unique<CResRSCalc>();
    calc->Initialize();
    calc->SetWarningsInMemory(true);
    bool ok = false;
    {
        CEngineRun host(calc.get());
        const CSet ys(batch != ERsBatch::None ? "3-4" : "3");
        calc->InitAnalysis(table.get(), CSet("1-13"), x, ys, CSet(), CSet(),
                           batch == ERsBatch::KeptOut ? CSet("1") : CSet(), CSet());
        ok = calc->RunAnalysis();
    }
    calc->ExitAnalysis(ok);
    EXPECT_TRUE(ok) << calc->GetMsg();
    return calc;
}

// The chosen response must agree in three places: the record, the document data and the plots in
// panes 3 and 4. A failed ASSERT leaves this helper but not the test that called it, so sWhat is
// needed to tell the calls apart.
void ExpectOverviewOfResponse(CPreViewerDoc& doc, int32_t nY, const std::string& sY, const std::string& sWhat)
{
    const auto* r = dynamic_cast<const CSelRSOviewPlot*>(doc.GetSelRecord(ESelRecord::RSOverview));
    ASSERT_NE(r, nullptr) << sWhat;
    EXPECT_EQ(r->GetYVar(), nY) << sWhat;
    EXPECT_EQ(doc.m_DocData.m_nSelYVar, nY) << sWhat;
    EXPECT_EQ(doc.m_DocData.m_nYVarRS, nY) << sWhat;
    EXPECT_EQ(doc.m_DocData.m_sYNameRS, sY) << sWhat;
    for (const int32_t n : {3, 4}) {
        const auto* pane = dynamic_cast<CSubView*>(doc.GetSubView(n));
        ASSERT_NE(pane, nullptr) << sWhat << " pane " << n;
        const CPlot* p = pane->GetFirstPlot();
        ASSERT_NE(p, nullptr) << sWhat << " pane " << n;
        std::string sName;
        p->GetSelYVarName(sName, 1);
        EXPECT_EQ(sName, sY) << sWhat << " pane " << n;
    }
}

std::unique_ptr<CResData> MakePrediction(test::TempDir& dir)
{
    // Two components instead of the usual three. The calibration is saved into the caller's
    // directory before its model is taken over, and cal itself is gone when the function returns.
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
    return viewer_test::MakeOliveOilClassification(dir.path().string(), nModels);
}

namespace {

/// The X and Y tables of the three-way fixtures: 12 samples, nPri x nSec X variables, nY responses.
struct S3DTables {
    std::unique_ptr<CRaw3DData> x;
    std::unique_ptr<CRawData> y;
    int32_t n = 12, nPri = 0, nSec = 0, nY = 0;
};

S3DTables Make3DTables(int32_t nPri, int32_t nSec, int32_t nY)
{
    RegisterDataTableClasses();
    Register3DResultClasses();
    S3DTables t;
    t.nPri = nPri;
    t.nSec = nSec;
    t.nY = nY;
    const int32_t n = t.n;
    t.x = test::ThreeWayTable(
        nPri, nSec, n, test::ThreeWayVarName, [](int i) { return "s" + std::to_string(i); },
        [&](int p, int s, int i) { return three_way_test::TrilinearValueIn(nPri, nSec, p, s, i); });
    std::vector<float> yv;
    for (int k = 1; k <= nY; ++k)
        for (int i = 1; i <= n; ++i)
            yv.push_back(three_way_test::TrilinearY(i, k));
    t.y = calc_test::MakeTable(n, nY, yv);
    return t;
}

bool Run3D(CResData& r)
{
    bool ok = false;
    {
        // The run object is given the address of the dialog, so the dialog is declared first and
        // destroyed last. Both are gone before ExitAnalysis is called.
        CEngineProgressDlg dlg;
        CEngineRun run(&r, &dlg);
        ok = r.RunAnalysis();
    }
    r.ExitAnalysis(ok);
    return ok;
}

std::unique_ptr<CRes3DPLSData> Calibrate3D(const S3DTables& t)
{
    auto r = std::make_unique<CRes3DPLSData>();
    r->Initialize();
    r->GetModel().SetCalibrationMethod(CM_3DPLS);
    r->GetModel().SetNumPCs(3);
    r->GetModel().SetValidationMethod(VAL_METHOD_CROSS);
    r->GetModel().SetCenteringMethod(MC_MEAN);
    // As many segments as samples, and the loop below puts the sample at index i into segment i +
    // 1, so each of the 12 samples is left out once.
    r->GetModel().SetNumCVS(t.n);
    r->InitAnalysis(t.x.get(), t.y.get(), CSet(1, t.n), CSet(1, t.nSec), CSet(1, t.nPri), CSet(1, t.nY),
                    CSet(), CSet(), CSet(), CSet(), CSet());
    for (size_t i = 0; i < r->GetSamPropsList().size(); ++i)
        r->GetSamPropsList()[i]->SetCrossValSegment(int32_t(i) + 1);
    EXPECT_TRUE(Run3D(*r));
    return r;
}

} // namespace

std::unique_ptr<CResData> Make3DPls(int32_t nPri, int32_t nSec, int32_t nY)
{
    return Calibrate3D(Make3DTables(nPri, nSec, nY));
}

std::unique_ptr<CResData> Make3DPrediction(test::TempDir& dir)
{
    const S3DTables t = Make3DTables(10, 6, 1);
    const std::string path = dir.File("npls.44D");
    // The model goes through a file: it is calibrated, saved, loaded into a new object and
    // assigned to the model the prediction holds. Of its three components the prediction uses two.
    Calibrate3D(t)->SaveToFile(path);
    t.y->SetFileName(dir.File("y.00D"));
    CRes3DPLSData model;
    model.Initialize();
    model.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    auto p = std::make_unique<CRes3DPredData>();
    p->Initialize();
    p->GetModelUsed() = model;
    p->SetIncludeYRef(true);
    p->SetNumPredPCs(2);
    p->InitAnalysis(t.x.get(), t.y.get(), CSet(1, t.n), CSet(1, t.nSec), CSet(1, t.nPri), CSet(1, t.nY),
                    CSet(), CSet(), CSet(), CSet(), CSet());
    EXPECT_TRUE(Run3D(*p)) << p->GetRunMessage();
    return p;
}

namespace {

/// A curve-resolution library that answers with count solutions whose values tell the entry.
class CScriptedMcr : public VeltMCRNs::VeltMCR {
public:
    // The elements are base, base + 1 and so on, so a value tells which block it came from. The
    // memory comes from new[] and goes with the block to its receiver.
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
        // Just the size of the data is used, not its values. Solution k has k columns and starts
        // at 100 * k: with 10 rows the sixth concentration block holds 600 to 659, so the values
        // of two solutions do not overlap. Blocks r1 to r3 start at 0 and r4 to r6 at 0.5, which
        // keeps the two groups apart.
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
    // Must be in place before the calculation runs. As a local object it lasts until this function
    // returns.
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
