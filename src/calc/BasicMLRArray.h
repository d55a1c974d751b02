#pragma once
// The least-squares engine of the regression-based calculators: multiple linear regression of one
// or more responses on a set of X columns (main variables, optionally with cross and square terms
// formed from autoscaled main variables), computed through the singular value decomposition of the
// centred calibration X, with validation by leverage correction, full cross validation (one
// sample out at a time) or a test set, and the statistics built on the fit: percentiles,
// correlations, residual variances, studentised residuals, standard errors, t, F and p values and
// the analysis of variance.
//
// Notation: I samples, Ic calibration samples, Ip test samples, J responses, K main X columns, KE
// expanded X columns, r the rank of the centred calibration X, D = (Xc'Xc)+. Every matrix is single
// precision; the dispersion products and leverages are formed in double. A value that cannot be
// formed is the missing value in that element only.
//
// Rank: singular values below KE-or-Ic times the single-precision epsilon, relative to the largest,
// are treated as zero, so an X with dependent columns gets the minimum-norm solution and a rank
// below KE. The condition number reported (and judged by IsWellConditioned) is that of the
// decomposition before this cut.
//
// Use: SetRawData, then Calculate (or CalculateWithoutTests, or single steps), then read the
// results through the GetM_ accessors.

#include "numeric/FloatMatrix.h"
#include "numeric/SvdArray.h"
#include "numeric/TypedArray.h"

#include "platform/Object.h"

#include <cstdint>
#include <string>

class CInteractionTermSet;

/// Validation of the regression array (its own numbering, distinct from the model's).
enum class EMLRValidation : int32_t { None = 0, Leverage = 1, FullCross = 2, TestSet = 3 };

/// The array's validation for a model validation method (0 none, 1 leverage correction, 2 test
/// set, 3 cross validation); *pbKnown (may be null) is false for any other method, which gives None.
EMLRValidation MLRValidationFromModel(int32_t nModelMethod, bool* pbKnown = nullptr);
/// The model's validation method for the array's validation.
int32_t ModelValidationFromMLR(EMLRValidation eVal);

/// An optional receiver of the array's progress (no calculator attaches one).
class IMLRProgressSink {
public:
    virtual ~IMLRProgressSink() = default;
    virtual void SetStatusText(const std::string& sText) = 0;
    virtual void SetPercent(int32_t nPercent) = 0;
    virtual bool CheckAbort() = 0;
    virtual void PushProgress(float /*fRange*/) {}
    virtual void PopProgress() {}
};

class CBasicMLRArray : public plat::CObject {
    DECLARE_DYNAMIC(CBasicMLRArray)

public:
    /// Return codes beside 0: stopped by the user, failed decomposition, non-convergent
    /// decomposition, missing values in X or Y.
    static constexpr int32_t RC_ABORTED = 1, RC_SVD_FAILED = 6, RC_SVD_NOT_CONVERGED = 7,
                             RC_MISSING_DATA = 10;
    /// Below this condition number (10000 / single-precision epsilon) the X is usable.
    static constexpr double MAX_CONDITION_NUMBER = 10000.0 / 1.1920928955078125e-07;

    CBasicMLRArray();
    ~CBasicMLRArray() override;
    CBasicMLRArray(const CBasicMLRArray&) = delete;
    CBasicMLRArray& operator=(const CBasicMLRArray&) = delete;

    /// Loads X (I x K) and Y (I x J), splits calibration and test samples (flags required for the
    /// test set: 1 calibration, anything else test), expands the terms (scaling computed from the
    /// calibration rows when bCalcTermScaling, else plain products), optionally centres the main
    /// columns, centres the calibration rows and decomposes them. Returns 0, RC_MISSING_DATA (X or
    /// Y hold a missing value; nothing is loaded), RC_SVD_NOT_CONVERGED or RC_SVD_FAILED.
    int32_t SetRawData(const CFloatArray& AafXRaw, const CFloatArray& AafYRaw, EMLRValidation eValMethod,
                       const CDWordArray* ApanCalSpls, const CInteractionTermSet* ApIntTermSet,
                       bool AbCentreX, bool AbCalcTermScaling);

    /// Every step in order; 0 or the first non-zero code.
    int32_t Calculate();
    /// The steps without CalcTFPValues and CalcANOVA.
    int32_t CalculateWithoutTests();

    int32_t CalcBCoeff();
    int32_t CalcLeverage();
    int32_t CalcYPredAndResidual();
    int32_t CalcSquareSums();
    int32_t CalcPercentiles();
    int32_t CalcMultCorr();
    int32_t CalcResidualVariance();
    int32_t CalcStudResidual();
    int32_t CalcStdErrors();
    int32_t CalcTFPValues();
    int32_t CalcANOVA();

    bool IsCalSample(int32_t AnSamNo) const;
    bool ValResultsExist(int32_t AnSamNo) const;
    int32_t GetNumValSamples() const;
    int32_t GetNumSamples() const { return m_nI; }
    int32_t GetNumCalSamples() const { return m_nIc; }
    int32_t GetNumTestSamples() const { return m_nIpr; }
    int32_t GetNumXColumns() const { return m_nKE; }
    int32_t GetNumMainXColumns() const { return m_nK; }
    int32_t GetNumYVars() const { return m_nJ; }
    EMLRValidation GetValMethod() const { return m_eValMethod; }
    /// The rank r (0 when the decomposition is not valid).
    int32_t GetRank() const;
    bool HasFullRank() const { return GetRank() == m_nKE; }
    /// The condition number of the decomposition (0 when it is not valid).
    double GetConditionNumber() const;
    bool IsWellConditioned() const { return IsWellConditioned(GetConditionNumber()); }
    static bool IsWellConditioned(double dConditionNumber) { return dConditionNumber < MAX_CONDITION_NUMBER; }
    /// Ic = r + 1: no residual degrees of freedom.
    bool IsSaturated() const { return m_nIc - GetRank() == 1; }

    void SetResultsTransposed(bool bTransposed);
    virtual void FreeArrays();
    void InvalidateResults();
    void SetProgressSink(IMLRProgressSink* pSink) { m_pProgress = pSink; }

#define VELT_MLR_GET(name)                                                                                   \
    CFloatMatrix& GetM_##name()                                                                              \
    {                                                                                                        \
        return m_##name;                                                                                     \
    }                                                                                                        \
    const CFloatMatrix& GetM_##name() const                                                                  \
    {                                                                                                        \
        return m_##name;                                                                                     \
    }
    VELT_MLR_GET(XRaw)
    VELT_MLR_GET(YRaw)
    VELT_MLR_GET(XRawMean)
    VELT_MLR_GET(CentIS)
    VELT_MLR_GET(WeightIS)
    VELT_MLR_GET(YCal)
    VELT_MLR_GET(XMean)
    VELT_MLR_GET(YMean)
    VELT_MLR_GET(XCentCal)
    VELT_MLR_GET(YCentCal)
    VELT_MLR_GET(B)
    VELT_MLR_GET(B0)
    VELT_MLR_GET(Hi)
    VELT_MLR_GET(yPredCal)
    VELT_MLR_GET(yPredVal)
    VELT_MLR_GET(Fiy)
    VELT_MLR_GET(RSSCal)
    VELT_MLR_GET(RSSVal)
    VELT_MLR_GET(TSS)
    VELT_MLR_GET(PercentileMeas)
    VELT_MLR_GET(PercentilePred)
    VELT_MLR_GET(MultCorrCal)
    VELT_MLR_GET(MultCorrVal)
    VELT_MLR_GET(ResYCalSamp)
    VELT_MLR_GET(ResYCalVar)
    VELT_MLR_GET(ResYCalTot)
    VELT_MLR_GET(ResYValSamp)
    VELT_MLR_GET(ResYValVar)
    VELT_MLR_GET(ResYValTot)
    VELT_MLR_GET(RMSECal)
    VELT_MLR_GET(RMSEVal)
    VELT_MLR_GET(StudentRes)
    VELT_MLR_GET(yPredSTDErr)
    VELT_MLR_GET(BStdError)
    VELT_MLR_GET(BStdError0)
    VELT_MLR_GET(tValues)
    VELT_MLR_GET(FValues)
    VELT_MLR_GET(pValues)
    VELT_MLR_GET(tValues0)
    VELT_MLR_GET(FValues0)
    VELT_MLR_GET(pValues0)
    VELT_MLR_GET(AnovaSS)
    VELT_MLR_GET(AnovaDF)
    VELT_MLR_GET(AnovaMS)
    VELT_MLR_GET(AnovaF)
    VELT_MLR_GET(AnovaP)
    VELT_MLR_GET(AnovaSS0)
    VELT_MLR_GET(AnovaDF0)
    VELT_MLR_GET(AnovaMS0)
    VELT_MLR_GET(AnovaF0)
    VELT_MLR_GET(AnovaP0)
    VELT_MLR_GET(AnovaSumSS)
    VELT_MLR_GET(AnovaSumDF)
    VELT_MLR_GET(AnovaSumMS)
    VELT_MLR_GET(AnovaSumF)
    VELT_MLR_GET(AnovaSumP)
#undef VELT_MLR_GET
    const CDWordArray& GetM_anCalSpls() const
    {
        return m_anCalSpls;
    }
    const CDWordArray& GetM_anValSpls() const
    {
        return m_anValSpls;
    }
    const CDWordArray& GetM_anSegmentRank() const
    {
        return m_anSegmentRank;
    }
    double GetM_dB0Dispersion() const
    {
        return m_dB0Dispersion;
    }
    CSVDArray& GetM_XCentSVD()
    {
        return m_XCentSVD;
    }

protected:
    void Progress(const char* sText, double dFraction);
    bool CheckAbort();
    int32_t RunSteps(bool bWithTests);
    /// The diagonal of D, computed on first use.
    const CFloatMatrix& DispersionDiag();
    int32_t CalcFullCrossValidation();

    int32_t m_nKE = 0;
    int32_t m_nK = 0;
    int32_t m_nJ = 0;
    int32_t m_nI = 0;
    int32_t m_nIc = 0;
    int32_t m_nIpr = 0;
    EMLRValidation m_eValMethod = EMLRValidation::None;

    CFloatMatrix m_XRaw, m_YRaw, m_XRawMean, m_CentIS, m_WeightIS;
    CDWordArray m_anCalSpls, m_anValSpls, m_anSegmentRank;
    CFloatMatrix m_YCal, m_XMean, m_YMean, m_XCentCal, m_YCentCal;
    CSVDArray m_XCentSVD;
    int32_t m_nRank = 0;
    double m_dConditionNumber = 0.0;
    /// The decomposition's dispersion diagonal belongs to the current decomposition.
    bool m_bDispersionDiagCurrent = false;

    CFloatMatrix m_B, m_B0, m_Hi, m_yPredCal, m_yPredVal, m_Fiy, m_RSSCal, m_RSSVal, m_TSS;
    double m_dB0Dispersion;

    CFloatMatrix m_PercentileMeas, m_PercentilePred, m_MultCorrCal, m_MultCorrVal;
    CFloatMatrix m_ResYCalSamp, m_ResYCalVar, m_ResYCalTot, m_ResYValSamp, m_ResYValVar, m_ResYValTot;
    CFloatMatrix m_RMSECal, m_RMSEVal, m_StudentRes, m_yPredSTDErr, m_BStdError, m_BStdError0;
    CFloatMatrix m_tValues, m_FValues, m_pValues, m_tValues0, m_FValues0, m_pValues0;
    CFloatMatrix m_AnovaSS, m_AnovaDF, m_AnovaMS, m_AnovaF, m_AnovaP;
    CFloatMatrix m_AnovaSS0, m_AnovaDF0, m_AnovaMS0, m_AnovaF0, m_AnovaP0;
    CFloatMatrix m_AnovaSumSS, m_AnovaSumDF, m_AnovaSumMS, m_AnovaSumF, m_AnovaSumP;

    const CInteractionTermSet* m_pIntTermSet = nullptr;
    IMLRProgressSink* m_pProgress = nullptr;

private:
    /// Every result array (for the valid and transposed flags).
    template <class F>
    void ForEachResult(F f);
};
