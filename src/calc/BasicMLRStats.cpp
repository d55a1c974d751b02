// The regression array's statistics: percentiles, correlations, residual variances, studentised
// residuals, standard errors, t, F and p values and the analysis of variance.

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "calc/BasicMLRArray.h"
#include "calc/DesignCalcSupport.h"
#include "calc/RawStatsArray.h"
#include "kernels/GuardedMath.h"
#include "numeric/MathUtils.h"

#include <cmath>

namespace {

// Tolerance on 1 - leverage in CalcStudResidual, 100 times the single-precision epsilon. A
// leverage this close to 1 counts as exactly 1.
constexpr double kNearOne = 1.1920928955078125e-05;

// Marking the filled array valid matters as much as the value: a result that does not apply is
// filled with missing values and still passes the validity checks of later steps.
void SizeFill(CFloatArray& a, int32_t nRows, int32_t nCols, float v)
{
    a.SetSize(nRows, nCols);
    for (int32_t c = 0; c < nCols; ++c)
        for (int32_t r = 0; r < nRows; ++r)
            a(r, c) = v;
    a.SetValid(true);
}

/// The guarded quotient, the missing value when it fails.
float Div(float a, float b)
{
    int32_t ok = 0;
    const float q = SAFEDIVIDE(a, b, ok);
    return ok ? q : fMissing;
}

/// The F test: F = a / b and p = 1 - F(F; df1, df2), with the rules for missing, negative and zero
/// mean squares. With `scale` > 0 (the response's variance) a mean square is zero when it is
/// negligible beside it, whatever the response's units.
void FTest(float a, int32_t df1, float b, int32_t df2, float& f, float& p, double scale = 0.0)
{
    design_calc::FTest(a, df1, b, df2, &f, &p, scale);
}

// Gives the missing value for missing or negative input, so that no NaN from the square root gets
// into a result.
float Sqrt(float x)
{
    return IsMiss(x) || x < 0.0f ? fMissing : std::sqrt(x);
}

} // namespace

// The diagonal is formed on first use and shared by CalcStdErrors and CalcANOVA. The flag ties it
// to the current decomposition and the validity test to the array itself; if either fails it is
// formed again, so a diagonal of earlier data is not reused. The reference points into m_XCentSVD
// and must not be held across a new decomposition.
const CFloatMatrix& CBasicMLRArray::DispersionDiag()
{
    if (!m_bDispersionDiagCurrent || !m_XCentSVD.GetDispersionDiag().IsValid()) {
        m_XCentSVD.CalcDispersionDiag();
        m_bDispersionDiagCurrent = true;
    }
    return m_XCentSVD.GetDispersionDiag();
}

// The measured percentiles are taken over the whole of m_YRaw, test samples included, the
// predicted ones over the rows selected by m_anCalSpls.
int32_t CBasicMLRArray::CalcPercentiles()
{
    VCHECK_EXPR(m_YRaw.IsValid() && m_yPredCal.IsValid(), "m_YRaw, m_yPredCal valid",
                "CBasicMLRArray::CalcPercentiles(),1");
    CRawStatsArray meas;
    meas.Share(m_YRaw);
    meas.CalcPercentiles(1, &m_PercentileMeas);
    CRawStatsArray pred;
    pred.CopyRowVectors(m_yPredCal, m_anCalSpls);
    pred.CalcPercentiles(1, &m_PercentilePred);
    m_PercentileMeas.SetValid(true);
    m_PercentilePred.SetValid(true);
    return 0;
}

// Correlates measured with predicted Y, once for the calibration rows and once for the validation
// rows. Both sides of a pair are cut with the same flags, which keeps their rows matched sample by
// sample.
int32_t CBasicMLRArray::CalcMultCorr()
{
    VCHECK_EXPR(m_YRaw.IsValid() && m_yPredCal.IsValid() && m_yPredVal.IsValid(),
                "m_YRaw, m_yPredCal, m_yPredVal valid", "CBasicMLRArray::CalcMultCorr(),1");
    {
        CRawStatsArray y;
        y.CopyRowVectors(m_YRaw, m_anCalSpls);
        CFloatMatrix p;
        p.CopyRowVectors(m_yPredCal, m_anCalSpls);
        y.CalcCorrelation(p, &m_MultCorrCal);
    }
    if (m_eValMethod == EMLRValidation::None) {
        SizeFill(m_MultCorrVal, m_nJ, 1, fMissing);
    } else {
        CRawStatsArray y;
        y.CopyRowVectors(m_YRaw, m_anValSpls);
        CFloatMatrix v;
        v.CopyRowVectors(m_yPredVal, m_anValSpls);
        y.CalcCorrelation(v, &m_MultCorrVal);
    }
    m_MultCorrCal.SetValid(true);
    m_MultCorrVal.SetValid(true);
    return 0;
}

// Turns squared residuals into variances by sample, by response and in total, and then into RMSE
// values. Calibration figures are based on the residual degrees of freedom, validation figures on
// sample counts. CalcStudResidual and CalcStdErrors scale by the m_RMSECal set here, so this step
// has to run before them.
int32_t CBasicMLRArray::CalcResidualVariance()
{
    VCHECK_EXPR(m_YRaw.IsValid() && m_yPredVal.IsValid() && m_Fiy.IsValid() && m_RSSCal.IsValid() &&
                    m_RSSVal.IsValid(),
                "m_YRaw, m_yPredVal, m_Fiy, m_RSSCal, m_RSSVal valid",
                "CBasicMLRArray::CalcResidualVariance(),1");
    // The mean takes one degree of freedom and the fit takes r: with Ic = 10 and r = 3, 10 - 3 - 1
    // = 6 remain. Counting the rank rather than KE keeps dependent columns from being charged
    // twice. A saturated fit gives 0.
    const int32_t dfRes = m_nIc - GetRank() - 1;

    m_ResYCalSamp.SetSize(m_nI, 1);
    for (int32_t i = 0; i < m_nI; ++i) {
        if (m_anCalSpls[i] == 0) {
            m_ResYCalSamp(i, 0) = fMissing;
            continue;
        }
        float s = 0.0f;
        for (int32_t j = 0; j < m_nJ; ++j) {
            const float e = m_Fiy(i, j);
            VCHECK_EXPR(!IsMiss(e), "!IsMiss(m_Fiy(i, j))", "CBasicMLRArray::CalcResidualVariance(),2");
            s = AddMissing(s, MultiplyMissing(e, e));
        }
        m_ResYCalSamp(i, 0) = s;
    }
    // Zero passes on purpose: it is the saturated case, and the guarded division below then makes
    // the sample variances missing. The 64-bit product cannot overflow.
    VCHECK_EXPR(int64_t(m_nJ) * dfRes >= 0, "m_nJ * dfRes >= 0", "CBasicMLRArray::CalcResidualVariance(),3");
    // Ic / (J * dfRes) scales the samples so that their mean over the calibration set equals the
    // total variance, given that m_RSSCal sums the same squares. With Ic = 10, J = 2 and dfRes = 6
    // the factor is 10 / 12 = 0.833.
    const float q = Div(float(m_nIc), float(int64_t(m_nJ) * dfRes));
    for (int32_t i = 0; i < m_nI; ++i)
        m_ResYCalSamp(i, 0) = MultiplyMissing(m_ResYCalSamp(i, 0), q);
    m_ResYCalSamp.SetValid(true);

    const float inv = Div(1.0f, float(dfRes));
    m_ResYCalVar.SetSize(m_nJ, 1);
    float tot = 0.0f;
    for (int32_t j = 0; j < m_nJ; ++j) {
        m_ResYCalVar(j, 0) = MultiplyMissing(m_RSSCal(j, 0), inv);
        tot = AddMissing(tot, m_ResYCalVar(j, 0));
    }
    m_ResYCalVar.SetValid(true);
    SizeFill(m_ResYCalTot, 1, 1, Div(tot, float(m_nJ)));
    m_RMSECal.SetSize(m_nJ, 1);
    for (int32_t j = 0; j < m_nJ; ++j)
        m_RMSECal(j, 0) = Sqrt(m_ResYCalVar(j, 0));
    m_RMSECal.SetValid(true);

    // The calibration figures are complete at this point. The validation results get their usual
    // shapes, so a reader finds missing values rather than an unset matrix.
    if (m_eValMethod == EMLRValidation::None) {
        SizeFill(m_ResYValSamp, m_nI, 1, fMissing);
        SizeFill(m_ResYValVar, m_nJ, 1, fMissing);
        SizeFill(m_ResYValTot, 1, 1, fMissing);
        SizeFill(m_RMSEVal, m_nJ, 1, fMissing);
        return 0;
    }
    // A sample's validation variance is its plain mean square over the responses: residuals of 0.3
    // and 0.1 give (0.09 + 0.01) / 2 = 0.05.
    const float invJ = Div(1.0f, float(m_nJ));
    m_ResYValSamp.SetSize(m_nI, 1);
    for (int32_t i = 0; i < m_nI; ++i) {
        float s = 0.0f;
        if (m_anValSpls[i] == 0) {
            s = fMissing;
        } else {
            for (int32_t j = 0; j < m_nJ && !IsMiss(s); ++j) {
                const float v = m_yPredVal(i, j);
                // One missing prediction makes the whole sample missing, since a sum over fewer
                // responses would not compare with the other samples.
                if (IsMiss(v)) {
                    s = fMissing;
                    break;
                }
                const float d = m_YRaw(i, j) - v;
                s += d * d;
            }
        }
        m_ResYValSamp(i, 0) = MultiplyMissing(s, invJ);
    }
    m_ResYValSamp.SetValid(true);

    // Leverage correction divides by n - 1; with a single sample that is 0 and the guarded
    // division leaves the variances missing.
    const int32_t nVal = GetNumValSamples();
    const int32_t n = m_eValMethod == EMLRValidation::Leverage ? nVal - 1 : nVal;
    // The count is tested before dividing because leverage correction turns 0 samples into n = -1,
    // which would divide without failing and give a negative factor. For 10 samples n is 9 with
    // leverage correction and 10 otherwise.
    const float invN = nVal < 1 ? fMissing : Div(1.0f, float(n));
    m_ResYValVar.SetSize(m_nJ, 1);
    float vtot = 0.0f;
    for (int32_t j = 0; j < m_nJ; ++j) {
        m_ResYValVar(j, 0) = MultiplyMissing(m_RSSVal(j, 0), invN);
        vtot = AddMissing(vtot, m_ResYValVar(j, 0));
    }
    m_ResYValVar.SetValid(true);
    SizeFill(m_ResYValTot, 1, 1, Div(vtot, float(m_nJ)));
    m_RMSEVal.SetSize(m_nJ, 1);
    for (int32_t j = 0; j < m_nJ; ++j)
        m_RMSEVal(j, 0) = Sqrt(m_ResYValVar(j, 0));
    m_RMSEVal.SetValid(true);
    return 0;
}

// Divides a residual by its own standard error, RMSECal * sqrt(1 - h), where h is the sample's
// leverage. A residual of 0.3 with RMSECal = 0.5 and h = 0.64 gives 0.3 / (0.5 * 0.6) = 1.0.
// Samples outside the calibration set keep the missing value.
int32_t CBasicMLRArray::CalcStudResidual()
{
    VCHECK_EXPR(m_Hi.IsValid() && m_Fiy.IsValid() && m_RMSECal.IsValid(), "m_Hi, m_Fiy, m_RMSECal valid",
                "CBasicMLRArray::CalcStudResidual(),1");
    SizeFill(m_StudentRes, m_nI, m_nJ, fMissing);
    if (IsSaturated())
        return 0;
    for (int32_t i = 0; i < m_nI; ++i) {
        if (m_anCalSpls[i] == 0)
            continue;
        const float h = m_Hi(i, 0);
        float s = fMissing;
        if (!IsMiss(h)) {
            const float d = 1.0f - h;
            // Rounding can leave 1 - h slightly off 0 on either side. With s set to 0 the quotient
            // below becomes missing instead of a huge number. A leverage clearly above 1 leaves s
            // missing, and the sample is skipped.
            if (std::fabs(double(d)) < kNearOne)
                s = 0.0f;
            else if (d >= 0.0f)
                s = static_cast<float>(std::sqrt(double(d)));
        }
        if (IsMiss(s))
            continue;
        for (int32_t j = 0; j < m_nJ; ++j)
            m_StudentRes(i, j) = Div(m_Fiy(i, j), MultiplyMissing(m_RMSECal(j, 0), s));
    }
    return 0;
}

// The errors are RMSECal times a square root: sqrt(1 + h) for predictions, sqrt(1/Ic + xbar D
// xbar') for the intercept and sqrt(D(k,k)) for coefficient k. Without valid leverages the
// prediction errors are missing, but the other two are still formed.
int32_t CBasicMLRArray::CalcStdErrors()
{
    VCHECK_EXPR(m_XMean.IsValid() && m_RMSECal.IsValid(), "m_XMean, m_RMSECal valid",
                "CBasicMLRArray::CalcStdErrors(),1");
    if (IsSaturated()) {
        SizeFill(m_yPredSTDErr, m_nI, m_nJ, fMissing);
        SizeFill(m_BStdError0, m_nJ, 1, fMissing);
        SizeFill(m_BStdError, m_nJ, m_nKE, fMissing);
        return 0;
    }
    const CFloatMatrix& diag = DispersionDiag();
    m_yPredSTDErr.SetSize(m_nI, m_nJ);
    for (int32_t i = 0; i < m_nI; ++i) {
        const float h = m_Hi.IsValid() ? m_Hi(i, 0) : fMissing;
        float f = fMissing;
        // The 1 stands for the scatter of a new observation and h for the uncertainty of the fit:
        // h = 0.44 gives sqrt(1.44) = 1.2.
        if (!IsMiss(h) && 1.0 + h >= 0.0)
            f = static_cast<float>(std::sqrt(1.0 + h));
        for (int32_t j = 0; j < m_nJ; ++j)
            m_yPredSTDErr(i, j) = MultiplyMissing(m_RMSECal(j, 0), f);
    }
    m_yPredSTDErr.SetValid(true);

    CFloatMatrix xbar(1, m_nKE);
    for (int32_t k = 0; k < m_nKE; ++k)
        xbar(0, k) = m_XMean(k, 0);
    // Kept in a member because CalcANOVA needs the same figure for the intercept, so this step has
    // to run before it.
    m_dB0Dispersion = m_XCentSVD.LRMultiplyDispersion(xbar);
    // With Ic = 10 and a dispersion of 0.15, f0 is 0.25, and the intercept's standard error is
    // half of RMSECal.
    const double f0 = 1.0 / m_nIc + m_dB0Dispersion;
    m_BStdError0.SetSize(m_nJ, 1);
    for (int32_t j = 0; j < m_nJ; ++j)
        m_BStdError0(j, 0) =
            f0 < 0.0 ? fMissing : MultiplyMissing(m_RMSECal(j, 0), static_cast<float>(std::sqrt(f0)));
    m_BStdError0.SetValid(true);

    m_BStdError.SetSize(m_nJ, m_nKE);
    for (int32_t k = 0; k < m_nKE; ++k) {
        const float dd = k < diag.Rows() ? diag(k, 0) : fMissing;
        for (int32_t j = 0; j < m_nJ; ++j)
            m_BStdError(j, k) =
                IsMiss(dd) || dd < 0.0f ? fMissing : MultiplyMissing(m_RMSECal(j, 0), std::sqrt(dd));
    }
    m_BStdError.SetValid(true);
    return 0;
}

int32_t CBasicMLRArray::CalcTFPValues()
{
    VCHECK_EXPR(m_B0.IsValid() && m_B.IsValid() && m_BStdError0.IsValid() && m_BStdError.IsValid(),
                "m_B0, m_B, m_BStdError0, m_BStdError valid", "CBasicMLRArray::CalcTFPValues(),1");
    for (CFloatMatrix* p : {&m_tValues0, &m_FValues0, &m_pValues0})
        SizeFill(*p, m_nJ, 1, fMissing);
    for (CFloatMatrix* p : {&m_tValues, &m_FValues, &m_pValues})
        SizeFill(*p, m_nJ, m_nKE, fMissing);
    // With a rank below KE the minimum-norm solution is one of many that fit equally well, so
    // single coefficients cannot be tested. The results stay missing, but sized and valid.
    if (IsSaturated() || !HasFullRank())
        return 0;
    // Full rank makes KE equal to r here, so this is the same count as dfRes in CalcANOVA.
    const int32_t dfRest = m_nIc - m_nKE - 1;
    if (!VCHECK_EXPR(dfRest > 0, "dfRest > 0", "CBasicMLRArray::CalcTFPValues(),2"))
        return 0;
    // For b = 3 and se = 1.5, t = 2 and F = t * t = 4; the denominator 1.0 leaves the ratio as it
    // is. If the division fails, t is missing and the raw squares go to FTest, whose own rules for
    // zero and missing mean squares then settle F and p.
    auto test = [dfRest](float b, float se, float& t, float& f, float& p) {
        int32_t ok = 0;
        t = SAFEDIVIDE(b, se, ok);
        if (ok) {
            FTest(t * t, 1, 1.0f, dfRest, f, p);
        } else {
            t = fMissing;
            FTest(MultiplyMissing(b, b), 1, MultiplyMissing(se, se), dfRest, f, p);
        }
    };
    for (int32_t j = 0; j < m_nJ; ++j)
        test(m_B0(j, 0), m_BStdError0(j, 0), m_tValues0(j, 0), m_FValues0(j, 0), m_pValues0(j, 0));
    // m_B is stored KE x J, the errors and test results J x KE, hence the swapped indices.
    for (int32_t k = 0; k < m_nKE; ++k)
        for (int32_t j = 0; j < m_nJ; ++j)
            test(m_B(k, j), m_BStdError(j, k), m_tValues(j, k), m_FValues(j, k), m_pValues(j, k));
    return 0;
}

// The summary tables have the rows regression (0), residual (1) and total (2) and a column for
// each response. With TSS = 100, RSS = 40, Ic = 10 and r = 3, the regression mean square is 60 / 3
// = 20, the residual one 40 / 6 = 6.67, and F = 3.
int32_t CBasicMLRArray::CalcANOVA()
{
    VCHECK_EXPR(m_RSSCal.IsValid() && m_TSS.IsValid() && m_B0.IsValid() && m_B.IsValid(),
                "m_RSSCal, m_TSS, m_B0, m_B valid", "CBasicMLRArray::CalcANOVA(),1");
    const int32_t r = GetRank();
    const int32_t dfRes = m_nIc - r - 1;
    const bool saturated = IsSaturated();
    for (CFloatMatrix* p : {&m_AnovaSumSS, &m_AnovaSumDF, &m_AnovaSumMS, &m_AnovaSumF, &m_AnovaSumP})
        SizeFill(*p, 3, m_nJ, fMissing);
    for (int32_t j = 0; j < m_nJ; ++j) {
        const float tss = m_TSS(j, 0);
        m_AnovaSumSS(2, j) = tss;
        m_AnovaSumDF(2, j) = float(m_nIc - 1);
        m_AnovaSumMS(2, j) = Div(tss, float(m_nIc - 1));

        if (!saturated)
            VCHECK_EXPR(dfRes > 0, "dfRes > 0", "CBasicMLRArray::CalcANOVA(),2");
        // A saturated fit goes through its calibration samples, so the residual sum is entered as
        // exactly 0 instead of rounding noise. Its 0 degrees of freedom leave the mean square
        // missing.
        const float rss = saturated ? 0.0f : m_RSSCal(j, 0);
        m_AnovaSumSS(1, j) = rss;
        m_AnovaSumDF(1, j) = float(dfRes);
        m_AnovaSumMS(1, j) = Div(rss, float(dfRes));

        const float ssr = SubtractMissing(tss, m_RSSCal(j, 0));
        m_AnovaSumSS(0, j) = ssr;
        m_AnovaSumDF(0, j) = float(r);
        m_AnovaSumMS(0, j) = Div(ssr, float(r));
        FTest(m_AnovaSumMS(0, j), r, m_AnovaSumMS(1, j), dfRes, m_AnovaSumF(0, j), m_AnovaSumP(0, j),
              design_calc::ResponseVariance(tss, m_nIc));
    }

    for (CFloatMatrix* p : {&m_AnovaSS, &m_AnovaDF, &m_AnovaMS, &m_AnovaF, &m_AnovaP})
        SizeFill(*p, m_nKE, m_nJ, fMissing);
    for (CFloatMatrix* p : {&m_AnovaSS0, &m_AnovaDF0, &m_AnovaMS0, &m_AnovaF0, &m_AnovaP0})
        SizeFill(*p, m_nJ, 1, fMissing);
    if (saturated || r != m_nKE)
        return 0;
    const CFloatMatrix& diag = DispersionDiag();
    for (int32_t j = 0; j < m_nJ; ++j) {
        const float resMS = m_AnovaSumMS(1, j);
        const double scale = design_calc::ResponseVariance(m_TSS(j, 0), m_nIc);
        for (int32_t k = 0; k < m_nKE; ++k) {
            const float b = m_B(k, j);
            // The sum of squares that is lost when term k alone is dropped: b = 2 with D(k,k) =
            // 0.5 gives 4 / 0.5 = 8. Divided by the residual mean square it equals the squared t
            // value of CalcTFPValues.
            const float ss = Div(MultiplyMissing(b, b), k < diag.Rows() ? diag(k, 0) : fMissing);
            m_AnovaSS(k, j) = ss;
            m_AnovaDF(k, j) = 1.0f;
            m_AnovaMS(k, j) = ss;
            FTest(ss, 1, resMS, dfRes, m_AnovaF(k, j), m_AnovaP(k, j), scale);
        }
        const float b0 = m_B0(j, 0);
        // The same divisor as f0 in CalcStdErrors, which keeps the intercept's F in line with its
        // t value.
        const float div =
            IsMiss(m_dB0Dispersion) ? fMissing : ToFloatOrMissing(1.0 / m_nIc + m_dB0Dispersion);
        const float ss0 = Div(MultiplyMissing(b0, b0), div);
        m_AnovaSS0(j, 0) = ss0;
        m_AnovaDF0(j, 0) = 1.0f;
        m_AnovaMS0(j, 0) = ss0;
        FTest(ss0, 1, resMS, dfRes, m_AnovaF0(j, 0), m_AnovaP0(j, 0), scale);
    }
    return 0;
}
