#pragma once
// The response-surface analysis of a table: a regression of the responses on the centred main X
// variables and the chosen cross and square terms, then, per response, the canonical analysis of
// the fitted quadratic surface (stationary point, its kind, eigenvalues and canonical directions),
// the model check of nested models and the lack-of-fit test against the pure error of replicates.

#include "calc/BasicMLRArray.h"
#include "calc/RegressionCalc.h"
#include "numeric/FloatMatrix.h"
#include "numeric/TypedArray.h"
#include "results/ResRespSurfData.h"

#include <cstdint>
#include <string>

/// The canonical analysis of one response y = b0 + u'b + u'Theta u (u the centred main variables,
/// m their means).
struct SStationaryPoint {
    int32_t nCode = 0;        ///< 1 minimum, 2 maximum, 3 saddle point, 0 none
    CFloatMatrix Coord;       ///< 1 x K, uncentred units
    float fYPred = 0.0f;      ///< prediction at the point
    CFloatMatrix EigenValues; ///< K x 1, in the order of the decomposition
    CFloatMatrix Canon;       ///< K x K, row k the direction of eigenvalue k
    float fCondNo = 0.0f;     ///< condition number of Theta (0 when not decomposed)
};

class CResRSCalc : public CDesignCalc<CResRespSurfData> {
public:
    /// The percent dialog "Response Surface Progress"; every X variable unweighted.
    CResRSCalc();
    ~CResRSCalc() override;

    bool GenerateObjectWarnings() override;

    /// 0 success, 1 stopped, 6 failed decomposition or model step, 7 non-convergent
    /// decomposition, 8 condition number too high, 9 the stationary points could not be computed,
    /// 10 missing values, 11 kept-out cube or star samples (refused before anything is computed).
    int32_t Calculate() override;
    void SaveResultMatrices(CBasicMLRArray& mlr);
    int32_t CalcB0UnCentLinMod(CBasicMLRArray& mlr);
    int32_t CalcStationaryPoints(int32_t nE, CBasicMLRArray& mlr);
    /// The calibration residual sums of squares (J x 1) of a fit of the given model; 0, 6 or the
    /// code of a failing step.
    int32_t CalcModel(const CFloatArray& X, const CFloatArray& Y, const CInteractionTermSet* pTerms,
                      CFloatMatrix* pRSS);
    int32_t CalcModCheck(const CFloatArray& X, const CFloatArray& Y, CBasicMLRArray& mlr);
    int32_t CalcLackOfFit(CBasicMLRArray& mlr, const CDWordArray& anPointNos);

    /// Whether X (main columns first, then the term columns) has full column rank once the main
    /// columns are centred (in place).
    static bool IsFullRank(CFloatArray& X, int32_t nMain);
    /// The canonical analysis of Theta (K x K symmetric) with the linear coefficients b (K x 1),
    /// intercept b0 and means m (1 x K). Returns 0, or 6 when a decomposition fails.
    static int32_t StationaryPoint(const CFloatMatrix& Theta, const CFloatMatrix& b, float b0,
                                   const CFloatMatrix& m, SStationaryPoint* pOut);
    /// The 5 x 5 model-check table; a missing residual sum of squares (a failed sub-model) makes
    /// the rows that depend on it missing. dScale > 0 (the response's variance) judges the F tests'
    /// mean squares beside it, whatever the response's units.
    static void ModCheckTable(float fTSS, float fRSSFull, float fRSSLin, float fRSSInt, float fRSSSqu,
                              int32_t nK, int32_t nCross, int32_t nSqu, int32_t nDFErr, CFloatMatrix* pTab,
                              double dScale = 0.0);
    /// The 3 x 5 lack-of-fit table; dScale as for the model check.
    static void LackOfFitTable(float fPureSS, int32_t nPureDF, float fRSS, int32_t nResDF, CFloatMatrix* pTab,
                               double dScale = 0.0);

protected:
    bool IsDesignedTable() const;
};
