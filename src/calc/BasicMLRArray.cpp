// The regression array: loading, term expansion, centring, decomposition, coefficients,
// leverages, predictions with validation and the sums of squares.

#include "calc/BasicMLRArray.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "calc/RawStatsArray.h"
#include "datatable/InteractionArray.h"
#include "kernels/GuardedMath.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

IMPLEMENT_DYNAMIC(CBasicMLRArray, plat::CObject)

namespace {

// How near to 0 the value 1 - leverage may come before it is taken as exactly 0: a leverage of
// 0.999995 leaves 0.000005 and so counts as 1.
constexpr double kNearOne = 1.1920928955078125e-05; // 100 x single-precision epsilon
// The step between 1 and the next larger float; SetRawData multiplies it by the larger matrix
// dimension to get its limit for singular values.
constexpr double kFloatEps = 1.1920928955078125e-07;

/// rows x cols, every element v, valid.
void SizeFill(CFloatArray& a, int32_t nRows, int32_t nCols, float v)
{
    a.SetSize(nRows, nCols);
    for (int32_t c = 0; c < nCols; ++c)
        for (int32_t r = 0; r < nRows; ++r)
            a(r, c) = v;
    a.SetValid(true);
}

/// Column means of a (missing values skipped) into nCols x 1.
void ColumnMeans(const CFloatArray& a, CFloatArray& means)
{
    CRawStatsArray stats;
    stats.Share(a);
    CFloatMatrix sdev;
    // CalcMeanVar fills both outputs; the second is dropped because only the means are wanted.
    stats.CalcMeanVar(1, &means, &sdev);
    means.SetValid(true);
}

} // namespace

EMLRValidation MLRValidationFromModel(int32_t nModelMethod, bool* pbKnown)
{
    if (pbKnown)
        *pbKnown = true;
    switch (nModelMethod) {
    case 0:
        return EMLRValidation::None;
    case 1:
        return EMLRValidation::Leverage;
    case 2:
        return EMLRValidation::TestSet;
    case 3:
        return EMLRValidation::FullCross;
    default:
        // An unknown code and code 0 both return None, so only pbKnown tells them apart.
        if (pbKnown)
            *pbKnown = false;
        return EMLRValidation::None;
    }
}

// The reverse of MLRValidationFromModel: codes 0 to 3 survive the way there and back, and None or
// an unlisted value gives 0.
int32_t ModelValidationFromMLR(EMLRValidation eVal)
{
    switch (eVal) {
    case EMLRValidation::Leverage:
        return 1;
    case EMLRValidation::TestSet:
        return 2;
    case EMLRValidation::FullCross:
        return 3;
    default:
        return 0;
    }
}

CBasicMLRArray::CBasicMLRArray() : m_dB0Dispersion(fMissing) {}

CBasicMLRArray::~CBasicMLRArray() = default;

// The one list of result arrays, shared by SetResultsTransposed, FreeArrays and InvalidateResults.
// A new result array has to be added here, or it would still be marked valid, with old numbers,
// after new data are loaded.
template <class F>
void CBasicMLRArray::ForEachResult(F f)
{
    CFloatMatrix* arrays[] = {
        &m_B,           &m_B0,          &m_Hi,         &m_yPredCal,       &m_yPredVal,       &m_Fiy,
        &m_RSSCal,      &m_RSSVal,      &m_TSS,        &m_PercentileMeas, &m_PercentilePred, &m_MultCorrCal,
        &m_MultCorrVal, &m_ResYCalSamp, &m_ResYCalVar, &m_ResYCalTot,     &m_ResYValSamp,    &m_ResYValVar,
        &m_ResYValTot,  &m_RMSECal,     &m_RMSEVal,    &m_StudentRes,     &m_yPredSTDErr,    &m_BStdError,
        &m_BStdError0,  &m_tValues,     &m_FValues,    &m_pValues,        &m_tValues0,       &m_FValues0,
        &m_pValues0,    &m_AnovaSS,     &m_AnovaDF,    &m_AnovaMS,        &m_AnovaF,         &m_AnovaP,
        &m_AnovaSS0,    &m_AnovaDF0,    &m_AnovaMS0,   &m_AnovaF0,        &m_AnovaP0,        &m_AnovaSumSS,
        &m_AnovaSumDF,  &m_AnovaSumMS,  &m_AnovaSumF,  &m_AnovaSumP};
    for (CFloatMatrix* p : arrays)
        f(*p);
}

int32_t CBasicMLRArray::GetRank() const
{
    return m_XCentSVD.IsValid() ? m_nRank : 0;
}

// 0.0 stands for no decomposition as well as for a condition number that came out missing.
double CBasicMLRArray::GetConditionNumber() const
{
    return m_XCentSVD.IsValid() ? m_dConditionNumber : 0.0;
}

// Must succeed before Calculate. It sets the sample flags, expands and centres X, keeps the
// calibration rows with their means, and decomposes the centred X. Returns 0 or one of the RC_
// codes.
int32_t CBasicMLRArray::SetRawData(const CFloatArray& AafXRaw, const CFloatArray& AafYRaw,
                                   EMLRValidation eValMethod, const CDWordArray* ApanCalSpls,
                                   const CInteractionTermSet* ApIntTermSet, bool AbCentreX,
                                   bool AbCalcTermScaling)
{
    // Missing values would enter every sum: refuse them before anything is loaded.
    if (AafXRaw.CalcNumMissing() > 0 || AafYRaw.CalcNumMissing() > 0) {
        // Results of earlier data become invalid too, so that they cannot pass for results of the
        // refused data.
        InvalidateResults();
        m_XCentSVD.SetValid(false);
        return RC_MISSING_DATA;
    }
    m_nK = AafXRaw.Cols();
    m_nJ = AafYRaw.Cols();
    m_nI = AafXRaw.Rows();
    VCHECK_EXPR(AafYRaw.Rows() == m_nI, "AafYRaw.Rows() == m_nI", "CBasicMLRArray::SetRawData(),1");
    m_eValMethod = eValMethod;
    // Only the pointer is kept, and CalcFullCrossValidation hands it to every segment later, so
    // the term set must live until the calculation is over.
    m_pIntTermSet = ApIntTermSet;

    // Calibration split; flags are kept as 1 (calibration) and 0 (test).
    m_anCalSpls.SetSize(m_nI);
    m_nIc = m_nIpr = 0;
    if (eValMethod == EMLRValidation::TestSet) {
        const bool given = VCHECK_EXPR(ApanCalSpls != nullptr && ApanCalSpls->GetSize() == m_nI,
                                       "ApanCalSpls != NULL && ApanCalSpls->GetSize() == m_nI",
                                       "CBasicMLRArray::SetRawData(),2");
        for (int32_t i = 0; i < m_nI; ++i) {
            // Only the value 1 means calibration. Without a usable list every sample becomes a
            // test sample, and the check on m_nIc below fails.
            const bool cal = given && (*ApanCalSpls)[i] == 1;
            m_anCalSpls[i] = cal ? 1u : 0u;
            ++(cal ? m_nIc : m_nIpr);
        }
        VCHECK_EXPR(m_nIpr >= 1, "m_nIpr >= 1", "CBasicMLRArray::SetRawData(),3");
        VCHECK_EXPR(m_nIc >= 1, "m_nIc >= 1", "CBasicMLRArray::SetRawData(),4");
    } else {
        for (int32_t i = 0; i < m_nI; ++i)
            m_anCalSpls[i] = 1;
        m_nIc = m_nI;
    }
    // Marks the samples that get a validated prediction. With a test set and calibration flags 1,
    // 1, 0 this gives 0, 0, 1; leverage correction and full cross validation mark every sample,
    // and None marks none.
    m_anValSpls.SetSize(m_nI);
    for (int32_t i = 0; i < m_nI; ++i) {
        const bool noVal = eValMethod == EMLRValidation::None ||
                           (eValMethod == EMLRValidation::TestSet && m_anCalSpls[i] == 1);
        m_anValSpls[i] = noVal ? 0u : 1u;
    }

    // Has to come before the arrays are filled: it also clears the valid flags of m_XRaw, m_YRaw,
    // the means and the centred data, which are set again one by one below. Called later, it would
    // make the checks in the calculation steps fail.
    InvalidateResults();

    // Term expansion: main columns unchanged, term columns from autoscaled main columns.
    const bool bTerms = ApIntTermSet != nullptr && ApIntTermSet->GetNumTerms() > 0;
    if (!bTerms) {
        m_XRaw = AafXRaw;
        m_CentIS.SetValid(false);
        m_WeightIS.SetValid(false);
    } else {
        CInteractionArray expanded;
        if (AbCalcTermScaling) {
            // With a test set the calibration flags go along, so that the expansion can tell the
            // calibration rows from the test rows.
            expanded.ExpandQuadratic(AafXRaw, *ApIntTermSet,
                                     eValMethod == EMLRValidation::TestSet ? &m_anCalSpls : nullptr, nullptr,
                                     nullptr);
        } else {
            CFloatMatrix cent, weight;
            // Centre 0 and weight 1 leave a value as it is, so the terms are formed from the main
            // columns without scaling.
            SizeFill(cent, 1, m_nK, 0.0f);
            SizeFill(weight, 1, m_nK, 1.0f);
            expanded.ExpandQuadratic(AafXRaw, *ApIntTermSet, nullptr, &cent, &weight);
        }
        m_CentIS = expanded.GetCentIS();
        m_WeightIS = expanded.GetWeightIS();
        m_CentIS.SetValid(true);
        m_WeightIS.SetValid(true);
        m_XRaw = static_cast<const CFloatArray&>(expanded);
    }

    if (AbCentreX) {
        const int32_t nCols = m_XRaw.Cols();
        SizeFill(m_XRawMean, 1, nCols, 0.0f);
        CFloatMatrix means;
        ColumnMeans(m_XRaw, means);
        // Only the m_nK main columns get a mean; term columns keep the 0 filled in above and are
        // not shifted. With 2 main columns and 3 terms, columns 2 to 4 stay unchanged. The means
        // cover all rows, test samples included, unlike m_XMean further down.
        for (int32_t k = 0; k < std::min(m_nK, nCols); ++k)
            m_XRawMean(0, k) = means(k, 0);
        for (int32_t k = 0; k < nCols; ++k)
            for (int32_t i = 0; i < m_nI; ++i)
                m_XRaw(i, k) = SubtractMissing(m_XRaw(i, k), m_XRawMean(0, k));
        m_XRawMean.SetValid(true);
    } else {
        m_XRawMean.SetValid(false);
    }

    // Counts the columns after expansion, so 2 main columns and 3 terms give 5, while m_nK stays
    // 2.
    m_nKE = m_XRaw.Cols();
    m_YRaw = AafYRaw;
    m_XRaw.SetValid(true);
    m_YRaw.SetValid(true);

    // Calibration rows, their means and the centred calibration data.
    CFloatMatrix workX;
    if (eValMethod == EMLRValidation::TestSet) {
        workX.CopyRowVectors(m_XRaw, m_anCalSpls);
        m_YCal.CopyRowVectors(m_YRaw, m_anCalSpls);
    } else {
        workX = m_XRaw;
        m_YCal = m_YRaw;
    }
    m_YCal.SetValid(true);
    // These means come from the calibration rows alone and are stored as a column, (k, 0), whereas
    // m_XRawMean is a row, (0, k). CalcBCoeff needs them for the intercept, and CalcLeverage
    // measures each sample's distance from them.
    ColumnMeans(workX, m_XMean);
    ColumnMeans(m_YCal, m_YMean);
    m_XCentCal = workX;
    for (int32_t k = 0; k < m_XCentCal.Cols(); ++k)
        for (int32_t i = 0; i < m_XCentCal.Rows(); ++i)
            m_XCentCal(i, k) = SubtractMissing(m_XCentCal(i, k), m_XMean(k, 0));
    m_YCentCal = m_YCal;
    for (int32_t j = 0; j < m_YCentCal.Cols(); ++j)
        for (int32_t i = 0; i < m_YCentCal.Rows(); ++i)
            m_YCentCal(i, j) = SubtractMissing(m_YCentCal(i, j), m_YMean(j, 0));
    m_XCentCal.SetValid(true);
    m_YCentCal.SetValid(true);

    // Decomposition of a view of the centred calibration X.
    m_bDispersionDiagCurrent = false;
    // Cleared ahead of the early returns, so that a failed decomposition does not leave the rank
    // and condition number of the previous data behind.
    m_nRank = 0;
    m_dConditionNumber = 0.0;
    if (m_XCentCal.Rows() == 0 || m_XCentCal.Cols() == 0) {
        m_XCentSVD.SetValid(false);
        return RC_SVD_FAILED;
    }
    m_XCentSVD.SetArray(m_XCentCal.GetBuffer(), m_XCentCal.Rows(), m_XCentCal.Cols());
    const int status = m_XCentSVD.SetArray(true, false);
    if (status == 11)
        return RC_SVD_NOT_CONVERGED;
    if (status != 0)
        return RC_SVD_FAILED;
    // Read before small singular values are set to zero, so it describes the decomposition as it
    // was computed.
    const float cond = m_XCentSVD.GetConditionNumber();
    m_dConditionNumber = IsMiss(cond) ? 0.0 : double(cond);
    // Singular values that single precision cannot tell from zero carry no information.
    const double tol = kFloatEps * std::max(m_XCentCal.Rows(), m_XCentCal.Cols());
    m_XCentSVD.ZeroSmallSingularValues(static_cast<float>(tol));
    // The rank is read after the zeroing, so that it leaves out the directions just dropped.
    // CalcLeverage relies on this when it compares the rank with the number of samples.
    m_nRank = m_XCentSVD.GetRank();
    return 0;
}

void CBasicMLRArray::Progress(const char* sText, double dFraction)
{
    if (!m_pProgress)
        return;
    m_pProgress->SetStatusText(sText);
    // The fraction is cut to a whole percentage: one third is shown as 33.
    m_pProgress->SetPercent(static_cast<int32_t>(dFraction * 100.0));
}

bool CBasicMLRArray::CheckAbort()
{
    return m_pProgress ? m_pProgress->CheckAbort() : false;
}

int32_t CBasicMLRArray::Calculate()
{
    return RunSteps(true);
}

int32_t CBasicMLRArray::CalculateWithoutTests()
{
    return RunSteps(false);
}

// Runs the steps in table order and stops at the first one that returns a code other than 0, or
// with RC_ABORTED when the user breaks off between two steps. Steps finished by then keep their
// results.
int32_t CBasicMLRArray::RunSteps(bool bWithTests)
{
    VCHECK_EXPR(m_XCentSVD.IsValid(), "m_XCentSVD.IsValid()", "CBasicMLRArray::Calculate(),1");
    struct SStep {
        int32_t (CBasicMLRArray::*pStep)();
        const char* sText;
        double dWith;
        double dWithout;
        bool bTest;
    };
    // The order follows the data: predictions need the coefficients and, for leverage correction,
    // the leverages, and the square sums need the predictions. The two numbers are the progress at
    // the start of a step with and without the tests; the 0.0 of the test steps is not read,
    // because those steps are skipped in that case.
    static const SStep steps[] = {
        {&CBasicMLRArray::CalcBCoeff, "Calculating B-coefficients...", 0.1, 0.1, false},
        {&CBasicMLRArray::CalcLeverage, "Calculating Leverages...", 0.15, 0.15, false},
        {&CBasicMLRArray::CalcYPredAndResidual, "Calculating Y-predicted and Residuals...", 0.2, 0.2, false},
        {&CBasicMLRArray::CalcSquareSums, "Calculating Square Sums...", 0.5, 0.5, false},
        {&CBasicMLRArray::CalcPercentiles, "Calculating Percentiles...", 0.55, 0.55, false},
        {&CBasicMLRArray::CalcMultCorr, "Calculating Multiple Correlation...", 0.6, 0.6, false},
        {&CBasicMLRArray::CalcResidualVariance, "Calculating Residual Variance...", 0.65, 0.7, false},
        {&CBasicMLRArray::CalcStudResidual, "Calculating Studentized Residuals...", 0.7, 0.8, false},
        {&CBasicMLRArray::CalcStdErrors, "Calculating Standard Errors...", 0.75, 0.85, false},
        {&CBasicMLRArray::CalcTFPValues, "Calculating t, F and p-values...", 0.8, 0.0, true},
        {&CBasicMLRArray::CalcANOVA, "Calculating ANOVA results...", 0.85, 0.0, true},
    };
    for (const SStep& s : steps) {
        if (s.bTest && !bWithTests)
            continue;
        Progress(s.sText, bWithTests ? s.dWith : s.dWithout);
        // Full cross validation inside this step reports its own progress from 0 upwards. The 0.3
        // is the distance from this step's 0.2 to the 0.5 of the next.
        const bool nested = s.pStep == &CBasicMLRArray::CalcYPredAndResidual && m_pProgress;
        if (nested)
            m_pProgress->PushProgress(0.3f);
        const int32_t rc = (this->*s.pStep)();
        // Undone before the return code is looked at, so a failed or aborted step does not leave
        // the nested range in place.
        if (nested)
            m_pProgress->PopProgress();
        if (rc != 0)
            return rc;
        if (CheckAbort())
            return RC_ABORTED;
    }
    Progress("Basic MLR calculations completed.", 0.9);
    return 0;
}

// Solves for the slopes on centred data, where no intercept is needed, and then derives the
// intercept from the means. With X means 2 and 3, slopes 0.5 and 1 and a Y mean of 10, it is 10 -
// (1 + 3) = 6.
int32_t CBasicMLRArray::CalcBCoeff()
{
    VCHECK_EXPR(m_XCentCal.IsValid() && m_YCentCal.IsValid() && m_XMean.IsValid() && m_YMean.IsValid() &&
                    m_XCentSVD.IsValid(),
                "m_XCentCal, m_YCentCal, m_XMean, m_YMean, m_XCentSVD valid",
                "CBasicMLRArray::CalcBCoeff(),1");
    m_XCentSVD.RMultiplyGenInv(m_YCentCal, &m_B);
    m_B.SetValid(true);
    m_B0.SetSize(m_nJ, 1);
    for (int32_t j = 0; j < m_nJ; ++j) {
        double s = 0.0;
        bool miss = false;
        for (int32_t k = 0; k < m_B.Rows(); ++k) {
            const float x = m_XMean(k, 0), b = m_B(k, j);
            if (IsMiss(x) || IsMiss(b))
                miss = true;
            else
                s += double(x) * b;
        }
        // One missing mean or slope makes the whole intercept missing, since a partial sum would
        // look like a real value.
        m_B0(j, 0) = miss ? fMissing : SubtractMissing(m_YMean(j, 0), ToFloatOrMissing(s));
    }
    m_B0.SetValid(true);
    return 0;
}

// The leverage of a sample is 1 / m_nIc plus a quadratic form of its distance from the calibration
// means. It is worked out for every sample, test samples included.
int32_t CBasicMLRArray::CalcLeverage()
{
    VCHECK_EXPR(m_XRaw.IsValid() && m_nIc > 0 && m_XMean.IsValid() && m_XCentSVD.IsValid(),
                "m_XRaw, m_XMean, m_XCentSVD valid, m_nIc > 0", "CBasicMLRArray::CalcLeverage(),1");
    m_Hi.SetSize(m_nI, 1);
    // With 4 calibration samples and rank 3, the mean and the slopes use up all the samples and
    // the model passes through each of them. Their leverage is then 1 by theory, so it is set
    // directly and not left to rounding.
    if (m_nIc - GetRank() == 1) {
        for (int32_t i = 0; i < m_nI; ++i)
            m_Hi(i, 0) = 1.0f;
    } else {
        CFloatMatrix v(1, m_nKE);
        for (int32_t i = 0; i < m_nI; ++i) {
            for (int32_t k = 0; k < m_nKE; ++k)
                v(0, k) = SubtractMissing(m_XRaw(i, k), m_XMean(k, 0));
            const double h = 1.0 / m_nIc + m_XCentSVD.LRMultiplyDispersion(v);
            m_Hi(i, 0) = ToFloatOrMissing(h);
        }
    }
    m_Hi.SetValid(true);
    return 0;
}

int32_t CBasicMLRArray::CalcYPredAndResidual()
{
    VCHECK_EXPR(m_XRaw.IsValid() && m_YRaw.IsValid() && m_B.IsValid() && m_B0.IsValid(),
                "m_XRaw, m_YRaw, m_B, m_B0 valid", "CBasicMLRArray::CalcYPredAndResidual(),1");
    m_yPredCal.MultiplyPlain(m_XRaw, m_B);
    for (int32_t j = 0; j < m_nJ; ++j)
        for (int32_t i = 0; i < m_nI; ++i)
            m_yPredCal(i, j) = AddMissing(m_yPredCal(i, j), m_B0(j, 0));
    // The residuals are taken for all samples before the switch below, because with a test set it
    // blanks the calibration predictions of the test samples.
    m_Fiy.SetSize(m_nI, m_nJ);
    for (int32_t j = 0; j < m_nJ; ++j)
        for (int32_t i = 0; i < m_nI; ++i)
            m_Fiy(i, j) = SubtractMissing(m_YRaw(i, j), m_yPredCal(i, j));
    m_Fiy.SetValid(true);

    SizeFill(m_yPredVal, m_nI, m_nJ, fMissing);
    switch (m_eValMethod) {
    case EMLRValidation::None:
        break;
    // Estimates what the model would predict for a sample had it been left out, without refitting:
    // the residual is divided by 1 - leverage. With y = 10, a fitted value of 9 and leverage 0.5,
    // the residual 1 becomes 2 and the validated prediction is 8.
    case EMLRValidation::Leverage:
        VCHECK_EXPR(m_Hi.IsValid(), "m_Hi.IsValid()", "CBasicMLRArray::CalcYPredAndResidual(),2");
        for (int32_t i = 0; i < m_nI; ++i) {
            const float h = m_Hi(i, 0);
            if (IsMiss(h))
                continue;
            float d = 1.0f - h;
            // A tiny remainder is only rounding noise and would blow the residual up to a huge
            // number. As an exact 0 it is left to SAFEDIVIDE, and the prediction is missing unless
            // that reports a quotient.
            if (std::fabs(double(d)) < kNearOne)
                d = 0.0f;
            for (int32_t j = 0; j < m_nJ; ++j) {
                int32_t ok = 0;
                const float q = SAFEDIVIDE(m_Fiy(i, j), d, ok);
                m_yPredVal(i, j) = ok ? SubtractMissing(m_YRaw(i, j), q) : fMissing;
            }
        }
        break;
    case EMLRValidation::FullCross: {
        const int32_t rc = CalcFullCrossValidation();
        if (rc != 0)
            return rc;
        break;
    }
    case EMLRValidation::TestSet:
        for (int32_t i = 0; i < m_nI; ++i) {
            if (m_anCalSpls[i] != 0)
                continue;
            for (int32_t j = 0; j < m_nJ; ++j) {
                // The prediction of a test sample moves to the validated array, so each sample has
                // its value in just one of the two.
                m_yPredVal(i, j) = m_yPredCal(i, j);
                m_yPredCal(i, j) = fMissing;
            }
        }
        break;
    default:
        VCHECK_EXPR(false, "valid validation code", "CBasicMLRArray::CalcYPredAndResidual(),3");
    }
    m_yPredCal.SetValid(true);
    m_yPredVal.SetValid(true);
    return 0;
}

// Leaves out each sample in turn, fits a model to the others and predicts the one left out. With 3
// samples the flags run 0 1 1, then 1 0 1, then 1 1 0. The caller has already filled m_yPredVal
// with missing values.
int32_t CBasicMLRArray::CalcFullCrossValidation()
{
    m_anSegmentRank.SetSize(m_nI);
    for (int32_t i = 0; i < m_nI; ++i)
        m_anSegmentRank[i] = 0;
    // One sample leaves nothing to calibrate on: no validated values.
    if (m_nI < 2)
        return 0;
    // Only the main columns are copied, because each segment expands the terms again from its own
    // calibration rows.
    CFloatMatrix workX(m_nI, m_nK);
    workX.CopySubmatrix(0, 0, m_XRaw, 0, 0, m_nI, m_nK);
    CDWordArray flags;
    flags.SetSize(m_nI);
    for (int32_t i = 0; i < m_nI; ++i)
        flags[i] = 1;
    CBasicMLRArray segment;
    char text[96];
    for (int32_t s = 0; s < m_nI; ++s) {
        std::snprintf(text, sizeof text, "Starting Cross Validation Segment no. %ld of %ld", long(s + 1),
                      long(m_nI));
        Progress(text, double(s) / m_nI);
        flags[s] = 0;
        const int32_t rc =
            segment.SetRawData(workX, m_YRaw, EMLRValidation::TestSet, &flags, m_pIntTermSet, false, true);
        if (rc != 0)
            return rc;
        segment.CalcBCoeff();
        segment.CalcYPredAndResidual();
        VCHECK_EXPR(segment.m_yPredVal.IsValid(), "segment m_yPredVal valid",
                    "CBasicMLRArray::CalcYPredAndResidual(),4");
        for (int32_t j = 0; j < m_nJ; ++j)
            m_yPredVal(s, j) = segment.m_yPredVal(s, j);
        // The rank can fall below that of the full model: a column holding 0, 0, 0, 1 becomes
        // constant when the last sample is left out.
        m_anSegmentRank[s] = static_cast<uint32_t>(segment.GetRank());
        // Puts the sample back before the next round; otherwise the left-out samples would pile
        // up.
        flags[s] = 1;
        if (CheckAbort())
            return RC_ABORTED;
    }
    return 0;
}

int32_t CBasicMLRArray::CalcSquareSums()
{
    VCHECK_EXPR(m_YRaw.IsValid() && m_YMean.IsValid() && m_yPredCal.IsValid() && m_yPredVal.IsValid(),
                "m_YRaw, m_YMean, m_yPredCal, m_yPredVal valid", "CBasicMLRArray::CalcSquareSums(),1");
    SizeFill(m_RSSCal, m_nJ, 1, 0.0f);
    SizeFill(m_RSSVal, m_nJ, 1, 0.0f);
    SizeFill(m_TSS, m_nJ, 1, 0.0f);
    const bool testSet = m_eValMethod == EMLRValidation::TestSet;
    for (int32_t j = 0; j < m_nJ; ++j) {
        for (int32_t i = 0; i < m_nI; ++i) {
            const float y = m_YRaw(i, j);
            const float p = m_yPredCal(i, j);
            // With a test set the calibration predictions of test samples are missing, which keeps
            // those samples out of this sum.
            if (!IsMiss(p)) {
                const float d = y - p;
                m_RSSCal(j, 0) += d * d;
            }
            const bool cal = m_anCalSpls[i] != 0;
            if (!cal || !testSet) {
                const float v = m_yPredVal(i, j);
                // A single missing prediction makes the sum for this Y-variable missing, and it
                // stays so for the remaining samples, because a sum over fewer samples would look
                // too small.
                if (!IsMiss(v) && !IsMiss(m_RSSVal(j, 0))) {
                    const float d = y - v;
                    m_RSSVal(j, 0) += d * d;
                } else {
                    m_RSSVal(j, 0) = fMissing;
                }
            }
            // The total is taken about the calibration mean, and over calibration samples only.
            if (cal) {
                const float d = y - m_YMean(j, 0);
                m_TSS(j, 0) += d * d;
            }
        }
    }
    // Without validation there is no sum to give, and a 0 would read as a perfect fit.
    if (m_eValMethod == EMLRValidation::None)
        SizeFill(m_RSSVal, m_nJ, 1, fMissing);
    return 0;
}

// Returns false for a number out of range, just as for a test sample. The size test also catches a
// call after FreeArrays, which empties the flags but leaves m_nI as it was.
bool CBasicMLRArray::IsCalSample(int32_t AnSamNo) const
{
    if (!VCHECK_EXPR(AnSamNo >= 0 && AnSamNo < m_nI && m_anCalSpls.GetSize() == m_nI, "0 <= AnSamNo < m_nI",
                     "CBasicMLRArray::IsCalSample(),1"))
        return false;
    return m_anCalSpls[AnSamNo] != 0;
}

bool CBasicMLRArray::ValResultsExist(int32_t AnSamNo) const
{
    if (!VCHECK_EXPR(AnSamNo >= 0 && AnSamNo < m_nI && m_anValSpls.GetSize() == m_nI, "0 <= AnSamNo < m_nI",
                     "CBasicMLRArray::ValResultsExist(),1"))
        return false;
    return m_anValSpls[AnSamNo] != 0;
}

// Agrees with the number of samples marked in m_anValSpls: none, the test samples, or all of them
// for leverage correction and full cross validation.
int32_t CBasicMLRArray::GetNumValSamples() const
{
    switch (m_eValMethod) {
    case EMLRValidation::None:
        return 0;
    case EMLRValidation::TestSet:
        return m_nIpr;
    default:
        return m_nI;
    }
}

// Covers the input data, their means and all results, but not m_XRawMean, m_CentIS and m_WeightIS.
void CBasicMLRArray::SetResultsTransposed(bool bTransposed)
{
    for (CFloatMatrix* p : {&m_XRaw, &m_YRaw, &m_XCentCal, &m_YCentCal, &m_YCal, &m_XMean, &m_YMean})
        p->SetTransposed(bTransposed);
    ForEachResult([bTransposed](CFloatMatrix& a) { a.SetTransposed(bTransposed); });
}

// Releases the data as well as the results, so SetRawData has to run again before the next
// calculation.
void CBasicMLRArray::FreeArrays()
{
    for (CFloatMatrix* p : {&m_XRaw, &m_YRaw, &m_XRawMean, &m_CentIS, &m_WeightIS, &m_XCentCal, &m_YCentCal,
                            &m_YCal, &m_XMean, &m_YMean})
        p->FreeArray();
    ForEachResult([](CFloatMatrix& a) { a.FreeArray(); });
    m_anCalSpls.RemoveAll();
    m_anValSpls.RemoveAll();
    m_anSegmentRank.RemoveAll();
    InvalidateResults();
}

// Clears only the valid flags; FreeArrays is what gives up the memory. The decomposition is not in
// this list, so SetRawData marks m_XCentSVD itself.
void CBasicMLRArray::InvalidateResults()
{
    for (CFloatMatrix* p :
         {&m_XRaw, &m_YRaw, &m_CentIS, &m_WeightIS, &m_XCentCal, &m_YCentCal, &m_YCal, &m_XMean, &m_YMean})
        p->SetValid(false);
    ForEachResult([](CFloatMatrix& a) { a.SetValid(false); });
    m_dB0Dispersion = fMissing;
}
