#include "calc/DesignCalcSupport.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "base/StringTable.h"
#include "calc/CalcFrame.h"
#include "calc/ObjectWarner.h"
#include "calc/ResMLRCalc.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "numeric/MathUtils.h"
#include "results/ProgressModel.h"
#include "results/ResData.h"

#include <cmath>
#include <mutex>

namespace design_calc {

namespace {

constexpr SStringEntry kDesignStrings[] = {
    {11600, "Starting Analysis..."},
    {11601, "Calculation completed."},
    {11602, "Loading data..."},
    {11605, "Generating Object Warnings..."},
    {11622, "Calculating Effects..."},
    {11623, "Calculating Curvature..."},
    {11624, "Calculating Significance Testing Results..."},
    {11632, "Calculating ANOVA Results..."},
    {11633, "Calculating Multiple Comparison Results..."},
    {11645, "Saving results for MLR part of analysis to file..."},
    {11760, "Calculating..."},
    {11761, "Calculating final results and saving to file..."},
    {11762, "Calculating B0 for the Uncentered Linear Model..."},
    {11763, "Calculating Stationary Points..."},
    {11764, "Calculating Model Check..."},
    {11765, "Calculating Lack of Fit..."},
    {11766, "Design samples (cube, star or other design points) are kept out of the analysis.\nInclude "
            "them, or leave them out of the data table.\nThe results were not saved."},
    {11767, "The levels of the design variables are not balanced: every combination of levels must "
            "occur equally often.\nThe results were not saved."},
};

} // namespace

std::string Text(uint32_t nId)
{
    static std::once_flag once;
    return TableText(kDesignStrings, once, nId);
}

std::string OwnStatusMessage(int32_t nStatus)
{
    switch (nStatus) {
    case STATUS_KEPT_OUT_DESIGN:
        return Text(11766);
    case STATUS_UNBALANCED:
        return Text(11767);
    default:
        return {};
    }
}

std::string DesignStatusMessage(int32_t nStatus, bool bInteractionTerms, uint32_t nOwnFailureId)
{
    if (nStatus == STATUS_MISSING_DATA)
        return MissingDataStatusMessage();
    if (std::string s = OwnStatusMessage(nStatus); !s.empty())
        return s;
    if (nStatus == RS_CONDITION)
        return GetCalcString(bInteractionTerms ? IDS_CALC_CONDITION_EFFECTS : IDS_CALC_CONDITION);
    if (nStatus == RS_OWN_FAILURE)
        return GetCalcString(nOwnFailureId);
    return {};
}

CProgressDlgModel* NestingDialog()
{
    CEngineHost* pHost = EngineHost();
    return pHost ? dynamic_cast<CProgressDlgModel*>(pHost->GetAbortDlg()) : nullptr;
}

void ApplyUnitXWeights(CResData& res)
{
    res.SetXWeightCode(1);
    for (auto& p : res.GetXVarPropsList()) {
        if (!p)
            continue;
        CWeight& w = p->GetWeight();
        w.SetCode(1);
        w.SetA(1.0f);
        w.SetB(0.0f);
    }
}

CSet UsedNumbers(int32_t n, const CSet& kept)
{
    CSet s;
    for (int32_t i = 1; i <= n; ++i)
        if (!kept.HasMember(i))
            s.Add(i);
    return s;
}

CSet ToMatrixRows(const CMatrix& m, const CSet& numbers)
{
    CSet s;
    for (SETPOS pos = numbers.GetHeadPosition(); int32_t n = numbers.GetNext(pos);)
        s.Add(m.GetStartRow() + n - 1);
    return s;
}

CSet ToMatrixCols(const CMatrix& m, const CSet& numbers)
{
    CSet s;
    for (SETPOS pos = numbers.GetHeadPosition(); int32_t n = numbers.GetNext(pos);)
        s.Add(m.GetStartCol() + n - 1);
    return s;
}

CSet UsedYCols(const CMatrix& yRaw, const CSet& keptY)
{
    CSet s;
    for (int32_t c = yRaw.GetStartCol(); c < yRaw.GetStartCol() + yRaw.GetWidth(); ++c)
        if (!keptY.HasMember(c - yRaw.GetStartCol() + 1))
            s.Add(c);
    return s;
}

CSet UsedMainXVars(CResData& res)
{
    CSet keptMain;
    for (SETPOS pos = res.GetKeepOutXVarSet().GetHeadPosition();
         int32_t n = res.GetKeepOutXVarSet().GetNext(pos);)
        if (n <= res.GetNumMainXVar())
            keptMain.Add(n);
    return UsedNumbers(res.GetNumMainXVar(), keptMain);
}

CFloatMatrix AsRow(const CFloatArray& col)
{
    CFloatMatrix row(1, col.Rows());
    for (int32_t i = 0; i < col.Rows(); ++i)
        row(0, i) = col(i, 0);
    row.SetValid(true);
    return row;
}

CFloatMatrix Transposed(const CFloatArray& a)
{
    CFloatMatrix t(a.Cols(), a.Rows());
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t r = 0; r < a.Rows(); ++r)
            t(c, r) = a(r, c);
    t.SetValid(true);
    return t;
}

CDWordArray FlagsOf(const CSet& rows, const CSet& subset)
{
    CDWordArray f;
    for (SETPOS pos = rows.GetHeadPosition(); int32_t n = rows.GetNext(pos);)
        f.Add(subset.HasMember(n) ? 1u : 0u);
    return f;
}

bool HasMissing(const CFloatArray& a)
{
    return a.CalcNumMissing() > 0;
}

namespace {

CFloatMatrix Widen(const CFloatArray& a, const CDWordArray* widen)
{
    CFloatMatrix w;
    if (!widen) {
        w.CopyExpand(a.Rows(), a.Cols(), a);
        w.SetValid(true);
        return w;
    }
    w.CopyRowsExpand(a, *widen);
    w.SetValid(true);
    return w;
}

} // namespace

void SaveCommonRegressionMatrices(CResData& res, CBasicMLRArray& mlr, const CDWordArray* widen)
{
    mlr.SetResultsTransposed(false);
    res.SaveResultMatrix(33, AsRow(Widen(mlr.GetM_Hi(), widen)), 0);
    res.SaveResultMatrix(45, Widen(mlr.GetM_yPredCal(), widen), 0);
    res.SaveResultMatrix(38, Widen(mlr.GetM_Fiy(), widen), 0);
    res.SaveResultMatrix(74, mlr.GetM_PercentileMeas(), 0);
    res.SaveResultMatrix(73, mlr.GetM_PercentilePred(), 0);
    res.SaveResultMatrix(52, AsRow(mlr.GetM_MultCorrCal()), 0);
    res.SaveResultMatrix(21, AsRow(Widen(mlr.GetM_ResYCalSamp(), widen)), 0);
    res.SaveResultMatrix(17, AsRow(mlr.GetM_ResYCalVar()), 0);
    res.SaveResultMatrix(13, AsRow(mlr.GetM_ResYCalTot()), 0);
    res.SaveResultMatrix(50, Widen(mlr.GetM_StudentRes(), widen), 0);
}

void SaveRegressionAnova(CResData& res, CBasicMLRArray& mlr)
{
    mlr.SetResultsTransposed(false);
    const int32_t J = mlr.GetNumYVars(), KE = mlr.GetNumXColumns();
    CMatrixBroker* pBroker = res.GetMatrixBroker();
    const int32_t s75 = pBroker ? pBroker->GetStartPln(75) : 1;
    const int32_t s89 = pBroker ? pBroker->GetStartPln(89) : 1;
    const CFloatMatrix* cols[5] = {&mlr.GetM_AnovaSS(), &mlr.GetM_AnovaDF(), &mlr.GetM_AnovaMS(),
                                   &mlr.GetM_AnovaF(), &mlr.GetM_AnovaP()};
    const CFloatMatrix* sums[5] = {&mlr.GetM_AnovaSumSS(), &mlr.GetM_AnovaSumDF(), &mlr.GetM_AnovaSumMS(),
                                   &mlr.GetM_AnovaSumF(), &mlr.GetM_AnovaSumP()};
    for (int32_t j = 0; j < J; ++j) {
        CFloatMatrix tab(KE, 5), sum(3, 5);
        for (int32_t c = 0; c < 5; ++c) {
            for (int32_t k = 0; k < KE; ++k)
                tab(k, c) = cols[c]->Rows() > k && cols[c]->Cols() > j ? (*cols[c])(k, j) : fMissing;
            for (int32_t r = 0; r < 3; ++r)
                sum(r, c) = sums[c]->Rows() > r && sums[c]->Cols() > j ? (*sums[c])(r, j) : fMissing;
        }
        tab.SetValid(true);
        sum.SetValid(true);
        res.SaveResultMatrix(75, tab, s75 + j);
        res.SaveResultMatrix(89, sum, s89 + j);
    }
}

int32_t FitNested(float fRange, const CBasicMLRArray& mlr, int32_t nConditionStatus,
                  const std::function<int32_t()>& setRaw, const std::function<int32_t()>& fit)
{
    CProgressDlgModel* pNest = NestingDialog();
    if (pNest)
        pNest->PushProgress(fRange);
    int32_t rc = setRaw();
    if (rc == 0) {
        if (!mlr.IsWellConditioned()) {
            if (pNest)
                pNest->PopProgress();
            return nConditionStatus;
        }
        rc = fit();
    }
    if (pNest)
        pNest->PopProgress();
    return rc;
}

void WarnFit(CResData& res, const CBasicMLRArray& mlr, int32_t nConditionWarning, float fConditionValue)
{
    res.SetObjWarnUsedNos(true);
    res.SetObjWarnUnique(false);
    if (nConditionWarning != 0) {
        const int32_t r = mlr.GetRank();
        if (mlr.GetConditionNumber() > res.GetObjectWarnLimits().GetObjectWarnLimit(3)) {
            tOBJWARNING w;
            w.nWarning = nConditionWarning;
            w.fValue = fConditionValue;
            res.IssueObjectWarning(w);
        }
        if (r != mlr.GetNumXColumns()) {
            tOBJWARNING w;
            w.nWarning = 210;
            w.nExtra = r;
            res.IssueObjectWarning(w);
        }
    }
    if (mlr.IsSaturated()) {
        tOBJWARNING w;
        w.nWarning = 220;
        res.IssueObjectWarning(w);
    }
}

void FTest(float ms, int32_t df, float msErr, int32_t dfErr, float* pF, float* pP, double dScale)
{
    if (dScale > 0.0 && std::isfinite(dScale) && !IsMiss(ms) && !IsMiss(msErr)) {
        FisherFTest(static_cast<float>(ms / dScale), df, static_cast<float>(msErr / dScale), dfErr, pF, pP);
        return;
    }
    FisherFTest(ms, df, msErr, dfErr, pF, pP);
}

double ResponseVariance(float fTSS, int32_t n)
{
    if (IsMiss(fTSS) || n < 2)
        return 0.0;
    const double v = double(fTSS) / (n - 1);
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

CFloatMatrix RowOver(CMatrix& m, const CSet& items)
{
    const CSet cols = ToMatrixCols(m, items);
    CFloatMatrix a;
    m.CopyToArray(&a, 0, nullptr, &cols);
    return a;
}

CFloatMatrix WholeOf(CMatrix& m)
{
    CFloatMatrix a;
    m.CopyToArray(&a, 0, nullptr, nullptr);
    return a;
}

CFloatMatrix SampleValues(CMatrix& m, const CSet& samples, const CSet& yvars)
{
    const CSet rows = ToMatrixRows(m, samples), cols = ToMatrixCols(m, yvars);
    CFloatMatrix e;
    m.CopyToArray(&e, 0, &rows, &cols);
    return e;
}

std::vector<const CSamProps*> UsedSamProps(CResData& res, const CSet& samples)
{
    std::vector<const CSamProps*> props;
    int32_t n = 0;
    for (const auto& p : res.GetSamPropsList())
        if (samples.HasMember(++n))
            props.push_back(p.get());
    return props;
}

bool GenerateDesignWarnings(CResData& res, ESampleWarnings eSamples)
{
    CObjectWarner warner(&res, true, true);
    res.SetObjWarnUsedNos(true);
    res.SetObjWarnUnique(false);
    const CSet samples = UsedNumbers(res.GetNumSam(), res.GetKeepOutSamSet());
    const CSet yvars = UsedNumbers(res.GetNumYVar(), res.GetKeepOutYVarSet());
    CMatrix *pTot = res.FindResultMatrix(13), *pVar = res.FindResultMatrix(17),
            *pSamp = res.FindResultMatrix(21), *pHi = res.FindResultMatrix(33),
            *pFiy = res.FindResultMatrix(38);
    const CObjectWarnLimits& lim = res.GetObjectWarnLimits();
    if (pSamp && pTot && (pHi || eSamples == ESampleWarnings::Residual)) {
        if (eSamples == ESampleWarnings::Leverage) {
            warner.CalcOW10x_102_123(101, RowOver(*pHi, samples), lim.GetObjectWarnLimit(0),
                                     RowOver(*pSamp, samples), WholeOf(*pTot), 0, lim.GetObjectWarnLimit(7));
        } else {
            tOBJWARNING t;
            t.nWarning = 123;
            warner.CalcOWSqrtRatio(t, EOWNumberField::Sample, RowOver(*pSamp, samples), WholeOf(*pTot), 0,
                                   lim.GetObjectWarnLimit(7));
        }
    }
    if (pFiy && pVar && yvars.GetSize() > 1) {
        const CFloatMatrix e = SampleValues(*pFiy, samples, yvars);
        tOBJWARNING t;
        t.nWarning = 140;
        warner.CalcOWAbsSqrtRatio(t, EOWNumberField::YVar, e, RowOver(*pVar, yvars), 0,
                                  lim.GetObjectWarnLimit(12), res.GetValidationMethod(),
                                  UsedSamProps(res, samples), 1);
    }
    if (pVar && pTot) {
        tOBJWARNING t;
        t.nWarning = 160;
        warner.CalcOWSqrtRatio(t, EOWNumberField::YVar, RowOver(*pVar, yvars), WholeOf(*pTot),
                               pVar->GetStartRow(), lim.GetObjectWarnLimit(9));
    }
    return true;
}

} // namespace design_calc
