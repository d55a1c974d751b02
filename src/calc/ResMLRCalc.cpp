/*
 * Runs a multiple linear regression and stores its results. Calculate gathers the used Y columns
 * and the preliminary X, hands both to one CBasicMLRArray, and passes that same fitted object on
 * to SaveResultMatrices and then CalcExtraVal. A nonzero code from a step ends the run at that
 * step, so nothing of the fit is stored unless the fit succeeded. GenerateObjectWarnings does not
 * see the fitted object: it looks the stored matrices up again by id, so it has something to judge
 * after the saving step has run. The numbers given to SaveResultMatrix and FindResultMatrix are
 * therefore a contract between these methods.
 */
#include "calc/ResMLRCalc.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "base/StringTable.h"
#include "calc/DesignCalcSupport.h"
#include "calc/ObjectWarner.h"
#include "engine/EngineHost.h"
#include "engine/ExtraVal.h"
#include "matrix/Matrix.h"
#include "matrix/SamProps.h"
#include "numeric/FloatMatrix.h"

#include <mutex>
#include <vector>

namespace {

constexpr SStringEntry kMLRStrings[] = {
    {11601, "Calculation completed."},
    {11602, "Loading data..."},
    {11604, "Saving results to file..."},
    {11605, "Generating Object Warnings..."},
    {11618, "Performing the MLR calibration..."},
    {11619, "Calculating extra validation results..."},
    {11740, "The selected data hold missing values, which a regression cannot use.\nFill them in, or "
            "leave out the samples or variables that hold them.\nThe results were not saved."},
};

// The once flag is local but static, so all calls share one flag for this table. The constructor
// passes the address of this function to the base class, so its signature has to stay a plain
// id-to-string function.
std::string Text(uint32_t nId)
{
    static std::once_flag once;
    return TableText(kMLRStrings, once, nId);
}

} // namespace

CResMLRCalc::~CResMLRCalc() = default;

// Has external linkage, unlike Text, so that another calculator can show the same wording for the
// same status.
std::string MissingDataStatusMessage()
{
    return Text(11740);
}

CResMLRCalc::CResMLRCalc() : CRegressionCalc(IDS_CAPTION_MLR, &Text) {}

// The codes with a wording of their own are tested first; the rest fall through to the frame's
// messages.
std::string CResMLRCalc::GetFrameStatusMessage(int32_t nStatus)
{
    if (nStatus == STATUS_MISSING_DATA)
        return MissingDataStatusMessage();
    // The wording depends on the model: with 0 terms the plain condition text is used, with 1 or
    // more the one that speaks of effects.
    if (nStatus == RS_CONDITION)
        return GetCalcString(GetIntTermSet().GetNumTerms() > 0 ? IDS_CALC_CONDITION_EFFECTS
                                                               : IDS_CALC_CONDITION);
    return CCalcFrame::GetFrameStatusMessage(nStatus);
}

// Besides the codes listed in the header it returns 4 when the raw Y matrix or the preliminary X
// is absent. The order matters: flags and set-up need the sample set, saving needs the fit, and
// the extra validation values are computed last from the same fit.
int32_t CResMLRCalc::Calculate()
{
    if (StepStopped(Text(11602), 0.0))
        return 1;
    CMatrix* pYRaw = FindResultMatrix(2);
    if (!VCHECK_EXPR(pYRaw != nullptr, "pYRaw != NULL", "CResMLRCalc::Calculate,1"))
        return 4;
    const CSet samples = design_calc::UsedNumbers(GetNumSam(), GetKeepOutSamSet());
    // The keep-out set holds variable numbers from 1, while the copy needs matrix columns counted
    // from the start column. With start column 1, width 3 and variable 2 kept out, the loop adds
    // columns 1 and 3.
    CSet yCols;
    for (int32_t c = pYRaw->GetStartCol(); c < pYRaw->GetStartCol() + pYRaw->GetWidth(); ++c)
        if (!GetKeepOutYVarSet().HasMember(c - pYRaw->GetStartCol() + 1))
            yCols.Add(c);
    CFloatMatrix Y;
    pYRaw->CopyToArray(&Y, 0, &samples, &yCols);

    const CFloatArray* pX = GetPreliminaryXRaw();
    if (!VCHECK_EXPR(pX != nullptr, "m_pafPreliminaryXRaw != NULL", "CResMLRCalc::Calculate,2"))
        return 4;
    // K counts main variables, without the cross and square columns, which come in through the
    // term set given to SetRawData. J is taken from the copied matrix and then compared with the
    // model's own count.
    const int32_t I = GetNumUsedSam(), K = GetNumUsedMainXVar(), J = Y.Cols();
    VCHECK_EXPR(pX->Cols() == K, "m_pafPreliminaryXRaw->Cols() == K", "CResMLRCalc::Calculate,3");
    VCHECK_EXPR(J == GetNumUsedYVar(), "J == GetNumUsedYVar()", "CResMLRCalc::Calculate,4");

    bool bKnown = true;
    const EMLRValidation eVal = MLRValidationFromModel(m_Model.GetValidationMethod(), &bKnown);
    VCHECK_EXPR(bKnown, "known validation method", "CResMLRCalc::Calculate,5");

    // One flag per used sample, in the order of the rows of X and Y: 1 for calibration, 0 for
    // test. They start at 1, so with a method other than a test set all samples count as
    // calibration samples.
    CDWordArray flags;
    flags.SetSize(I);
    for (int32_t i = 0; i < I; ++i)
        flags[i] = 1;
    if (eVal == EMLRValidation::TestSet) {
        int32_t k = 0, nCal = 0, nTest = 0, n = 0;
        // Two counters run here: n numbers all samples from 1 and k indexes the used ones from 0.
        // With five samples and number 2 kept out, n = 1, 3, 4, 5 fill flags 0, 1, 2, 3. Counting
        // n before the skip keeps it equal to the sample number.
        for (const auto& p : GetSamPropsList()) {
            ++n;
            if (!samples.HasMember(n) || k >= I)
                continue;
            const int32_t code = p->GetTestSampleCode();
            if (code == 1) {
                flags[k] = 1;
                ++nCal;
            } else if (code == SRC_TEST_SAMPLE) {
                flags[k] = 0;
                ++nTest;
            } else {
                VCHECK_EXPR(false, "test-sample code 1 or -1", "CResMLRCalc::Calculate,6");
                flags[k] = 0;
            }
            ++k;
        }
        VCHECK_EXPR(nCal + nTest == I, "nCal + nTest == I", "CResMLRCalc::Calculate,7");
        VCHECK_EXPR(nCal == m_Model.GetNumCalSam(), "nCal == GetNumCalSam()", "CResMLRCalc::Calculate,8");
        VCHECK_EXPR(nTest == m_Model.GetNumTestSam(), "nTest == GetNumTestSam()", "CResMLRCalc::Calculate,9");
    }

    if (StepStopped(Text(11618), 0.1))
        return 1;

    CBasicMLRArray mlr;
    // Set-up and fit are passed as two callables. They capture by reference, so X, Y and the flags
    // must outlive this call. A nonzero result returns before any matrix of the fit is saved.
    int32_t rc = design_calc::FitNested(
        0.75f, mlr, STATUS_CONDITION,
        [&] { return mlr.SetRawData(*pX, Y, eVal, &flags, &GetIntTermSet(), false, true); },
        [&] { return mlr.Calculate(); });
    if (rc != 0)
        return rc;
    design_calc::WarnFit(*this, mlr, 205, ToFloatOrMissing(mlr.GetConditionNumber()));
    // Under full cross validation the rank of every segment's model should equal that of the whole
    // model. With rank 4 and segment ranks 4, 4, 3, 4 the third one raises warning 230 and the
    // loop ends, so the warning is issued at most once.
    if (eVal == EMLRValidation::FullCross) {
        const int32_t r = mlr.GetRank();
        const CDWordArray& ranks = mlr.GetM_anSegmentRank();
        for (int32_t s = 0; s < ranks.GetSize(); ++s) {
            if (static_cast<int32_t>(ranks[s]) != r) {
                tOBJWARNING w;
                w.nWarning = 230;
                IssueObjectWarning(w);
                break;
            }
        }
    }

    // Stopping here discards the fit with nothing saved from it; stopping at the next test leaves
    // the result matrices stored without the extra validation values.
    if (StepStopped(Text(11604), 0.9))
        return 1;
    SaveResultMatrices(mlr);
    if (StepStopped(Text(11619), 0.97))
        return 1;
    CalcExtraVal(mlr);
    return FinishRun(0.98);
}

// Writes the fitted results under their matrix ids. The last argument of SaveResultMatrix is the
// plane: 0 for the results saved in one piece, and the start plane plus an offset for those spread
// over several planes.
void CResMLRCalc::SaveResultMatrices(CBasicMLRArray& mlr)
{
    // Must come before the reads below, which index the tables as (X column, response).
    mlr.SetResultsTransposed(false);
    const int32_t I = mlr.GetNumSamples(), J = mlr.GetNumYVars(), KE = mlr.GetNumXColumns();
    SaveResultMatrix(1, mlr.GetM_XRaw(), 0);
    // Holds when some used X variables are not main variables; otherwise matrices 102 and 103 are
    // not written.
    if (GetNumUsedMainXVar() < GetNumUsedXVar()) {
        SaveResultMatrix(103, mlr.GetM_CentIS(), 0);
        SaveResultMatrix(102, mlr.GetM_WeightIS(), 0);
    }
    SaveResultMatrix(40, mlr.GetM_B0(), 0);
    // The coefficients come with a row per X column and a column per response, and are stored the
    // other way round, a row per response.
    SaveResultMatrix(39, design_calc::Transposed(mlr.GetM_B()), 0);
    // Vectors are stored as rows because GenerateObjectWarnings takes its values along a row, for
    // matrix 33 as for 17, 18, 21, 22, 52 and 53.
    SaveResultMatrix(33, design_calc::AsRow(mlr.GetM_Hi()), 0);
    SaveResultMatrix(45, mlr.GetM_yPredCal(), 0);
    SaveResultMatrix(46, mlr.GetM_yPredVal(), 0);
    SaveResultMatrix(38, mlr.GetM_Fiy(), 0);
    SaveResultMatrix(74, mlr.GetM_PercentileMeas(), 0);
    SaveResultMatrix(73, mlr.GetM_PercentilePred(), 0);
    SaveResultMatrix(52, design_calc::AsRow(mlr.GetM_MultCorrCal()), 0);
    SaveResultMatrix(53, design_calc::AsRow(mlr.GetM_MultCorrVal()), 0);
    SaveResultMatrix(21, design_calc::AsRow(mlr.GetM_ResYCalSamp()), 0);
    SaveResultMatrix(17, design_calc::AsRow(mlr.GetM_ResYCalVar()), 0);
    SaveResultMatrix(13, mlr.GetM_ResYCalTot(), 0);
    SaveResultMatrix(22, design_calc::AsRow(mlr.GetM_ResYValSamp()), 0);
    SaveResultMatrix(18, design_calc::AsRow(mlr.GetM_ResYValVar()), 0);
    SaveResultMatrix(14, mlr.GetM_ResYValTot(), 0);
    SaveResultMatrix(47, design_calc::AsRow(mlr.GetM_RMSECal()), 0);
    SaveResultMatrix(48, design_calc::AsRow(mlr.GetM_RMSEVal()), 0);
    SaveResultMatrix(50, mlr.GetM_StudentRes(), 0);
    SaveResultMatrix(51, mlr.GetM_yPredSTDErr(), 0);
    SaveResultMatrix(54, mlr.GetM_BStdError(), 0);
    SaveResultMatrix(55, mlr.GetM_BStdError0(), 0);
    CMatrixBroker* pBroker = GetMatrixBroker();
    // Matrix 56 takes three consecutive planes in the order t, F, p: a start plane of 1 gives 1, 2
    // and 3. Without a broker the start falls back to 1. Matrix 57 follows the same layout.
    const int32_t s56 = pBroker ? pBroker->GetStartPln(56) : 1;
    SaveResultMatrix(56, mlr.GetM_tValues(), s56);
    SaveResultMatrix(56, mlr.GetM_FValues(), s56 + 1);
    SaveResultMatrix(56, mlr.GetM_pValues(), s56 + 2);
    const int32_t s57 = pBroker ? pBroker->GetStartPln(57) : 1;
    SaveResultMatrix(57, mlr.GetM_tValues0(), s57);
    SaveResultMatrix(57, mlr.GetM_FValues0(), s57 + 1);
    SaveResultMatrix(57, mlr.GetM_pValues0(), s57 + 2);
    const int32_t s75 = pBroker ? pBroker->GetStartPln(75) : 1;
    const int32_t s76 = pBroker ? pBroker->GetStartPln(76) : 1;
    const int32_t s89 = pBroker ? pBroker->GetStartPln(89) : 1;
    // The regression keeps one matrix per quantity for all responses, while the stored form is one
    // table per response with the columns SS, DF, MS, F, P. With KE = 4 the second response (j =
    // 1) gets a 4 x 5 table in plane s75 + 1.
    for (int32_t j = 0; j < J; ++j) {
        CFloatMatrix tab(KE, 5), tab0(1, 5), sum(3, 5);
        const CFloatMatrix* cols[5] = {&mlr.GetM_AnovaSS(), &mlr.GetM_AnovaDF(), &mlr.GetM_AnovaMS(),
                                       &mlr.GetM_AnovaF(), &mlr.GetM_AnovaP()};
        const CFloatMatrix* cols0[5] = {&mlr.GetM_AnovaSS0(), &mlr.GetM_AnovaDF0(), &mlr.GetM_AnovaMS0(),
                                        &mlr.GetM_AnovaF0(), &mlr.GetM_AnovaP0()};
        const CFloatMatrix* sums[5] = {&mlr.GetM_AnovaSumSS(), &mlr.GetM_AnovaSumDF(), &mlr.GetM_AnovaSumMS(),
                                       &mlr.GetM_AnovaSumF(), &mlr.GetM_AnovaSumP()};
        for (int32_t c = 0; c < 5; ++c) {
            for (int32_t k = 0; k < KE; ++k)
                tab(k, c) = (*cols[c])(k, j);
            // These matrices have the response as their row, unlike the other two groups, where it
            // is the column.
            tab0(0, c) = (*cols0[c])(j, 0);
            for (int32_t row = 0; row < 3; ++row)
                sum(row, c) = (*sums[c])(row, j);
        }
        SaveResultMatrix(75, tab, s75 + j);
        SaveResultMatrix(76, tab0, s76 + j);
        SaveResultMatrix(89, sum, s89 + j);
    }
    (void)I;
}

// Compares measured with validated predicted values, one response at a time, and stores nine
// statistics per response as one row in its own plane of matrix 25.
void CResMLRCalc::CalcExtraVal(CBasicMLRArray& mlr)
{
    const CFloatMatrix& yp = mlr.GetM_yPredVal();
    const CFloatMatrix& ym = mlr.GetM_YRaw();
    const int32_t I = mlr.GetNumSamples(), J = mlr.GetNumYVars();
    // The loop reads ym without bounds tests, so a matrix of another shape ends the step with
    // nothing stored.
    if (!VCHECK_EXPR(ym.Rows() == I && ym.Cols() == J, "Ym is I x J", "CResMLRCalc::CalcExtraVal,1"))
        return;
    CMatrixBroker* pBroker = GetMatrixBroker();
    const int32_t s = pBroker ? pBroker->GetStartPln(25) : 1;
    std::vector<float> ref(static_cast<size_t>(I)), val(static_cast<size_t>(I));
    for (int32_t j = 0; j < J; ++j) {
        for (int32_t i = 0; i < I; ++i) {
            ref[size_t(i)] = ym(i, j);
            val[size_t(i)] = yp.Rows() > i && yp.Cols() > j ? yp(i, j) : fMissing;
        }
        CFloatMatrix row(1, 9);
        // Statistics that EXTRAVAL does not set stay missing.
        row.Fill(fMissing);
        EXTRAVAL(ref.data(), val.data(), I, row.GetBuffer(), 1, 1, 1);
        SaveResultMatrix(25, row, s + j);
    }
}

// Works on the stored matrices alone. A block whose matrices are not all there is skipped, and the
// method returns true either way.
bool CResMLRCalc::GenerateObjectWarnings()
{
    CObjectWarner warner(this, true, true);
    SetObjWarnUsedNos(true);
    SetObjWarnUnique(false);
    const CSet samples = design_calc::UsedNumbers(GetNumSam(), GetKeepOutSamSet());
    const CSet yvars = design_calc::UsedNumbers(GetNumYVar(), GetKeepOutYVarSet());
    CSet one;
    one.Add(1);
    auto find = [this](int32_t id) { return FindResultMatrix(id); };
    CMatrix *pResYCalTot = find(13), *pResYValTot = find(14), *pResYCalVar = find(17),
            *pResYValVar = find(18), *pResYCalSamp = find(21), *pResYValSamp = find(22), *pHi = find(33),
            *pFiy = find(38), *pMultCal = find(52), *pMultVal = find(53);
    // Row vectors over the used items (matrix numbering from the start column).
    auto rowOver = [](CMatrix* m, const CSet& items) { return design_calc::RowOver(*m, items); };
    auto total = [](CMatrix* m) { return design_calc::WholeOf(*m); };
    const CObjectWarnLimits& lim = GetObjectWarnLimits();
    const int32_t hiStart = pHi ? pHi->GetStartRow() : 0;
    // Calibration residuals of the samples are set against the calibration total (21 with 13),
    // validation residuals against the validation total (22 with 14).
    if (pHi && pResYCalSamp && pResYValSamp && pResYCalTot && pResYValTot) {
        warner.CalcOW10x_102_123(101, rowOver(pHi, samples), lim.GetObjectWarnLimit(0),
                                 rowOver(pResYCalSamp, samples), total(pResYCalTot), hiStart,
                                 lim.GetObjectWarnLimit(7));
        tOBJWARNING t;
        t.nWarning = 124;
        warner.CalcOWSqrtRatio(t, EOWNumberField::Sample, rowOver(pResYValSamp, samples), total(pResYValTot),
                               hiStart, lim.GetObjectWarnLimit(8));
    }
    // Needs two or more used responses. The same sample values e are judged twice, against the
    // calibration variances with 1 as the last argument, then against the validation variances
    // with -1.
    if (pFiy && pResYCalVar && pResYValVar && yvars.GetSize() > 1) {
        const CFloatMatrix e = design_calc::SampleValues(*pFiy, samples, yvars);
        const std::vector<const CSamProps*> props = design_calc::UsedSamProps(*this, samples);
        tOBJWARNING t;
        t.nWarning = 140;
        warner.CalcOWAbsSqrtRatio(t, EOWNumberField::YVar, e, rowOver(pResYCalVar, yvars), 0,
                                  lim.GetObjectWarnLimit(12), GetValidationMethod(), props, 1);
        t.nWarning = 141;
        warner.CalcOWAbsSqrtRatio(t, EOWNumberField::YVar, e, rowOver(pResYValVar, yvars), 0,
                                  lim.GetObjectWarnLimit(13), GetValidationMethod(), props, -1);
    }
    if (pResYCalVar && pResYCalTot) {
        tOBJWARNING t;
        t.nWarning = 160;
        warner.CalcOWSqrtRatio(t, EOWNumberField::YVar, rowOver(pResYCalVar, yvars), total(pResYCalTot),
                               pResYCalVar->GetStartRow(), lim.GetObjectWarnLimit(9));
    }
    if (pResYValVar && pResYValTot) {
        tOBJWARNING t;
        t.nWarning = 161;
        warner.CalcOWSqrtRatio(t, EOWNumberField::YVar, rowOver(pResYValVar, yvars), total(pResYValTot),
                               pResYValVar->GetStartRow(), lim.GetObjectWarnLimit(10));
    }
    // The same two totals are compared in both directions, each with its own limit: 13 against 14
    // for warning 171, 14 against 13 for warning 173.
    if (pResYCalTot && pResYValTot) {
        tOBJWARNING t;
        t.nWarning = 171;
        warner.CalcOWRatioLT(t, total(pResYCalTot), total(pResYValTot), pResYCalTot->GetStartRow(),
                             lim.GetObjectWarnLimit(4));
        t.nWarning = 173;
        warner.CalcOWRatioLT(t, total(pResYValTot), total(pResYCalTot), pResYCalTot->GetStartRow(),
                             lim.GetObjectWarnLimit(11));
    }
    // Again a pair tested both ways, here response by response, with the greater-than test.
    if (pMultCal && pMultVal) {
        tOBJWARNING t;
        t.nWarning = 190;
        warner.CalcOWRatioGT(t, rowOver(pMultCal, yvars), rowOver(pMultVal, yvars), pMultCal->GetStartRow(),
                             lim.GetObjectWarnLimit(2));
        t.nWarning = 191;
        warner.CalcOWRatioGT(t, rowOver(pMultVal, yvars), rowOver(pMultCal, yvars), pMultCal->GetStartRow(),
                             lim.GetObjectWarnLimit(6));
    }
    return true;
}
