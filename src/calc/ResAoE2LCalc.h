#pragma once
// The analysis of effects of a two-level design: a regression of every response on the coded
// design variables (low -1, high +1) and the chosen interactions over the cube samples; an effect
// is twice its coefficient. Every effect is tested by the methods the design allows: COSCIND for a
// saturated design, the residual of the model (higher-order interactions, HOIE), and the pure
// error of replicated reference samples, of replicated centre samples and of both. A curvature
// test compares the cube mean with the centre mean.

#include "calc/BasicMLRArray.h"
#include "calc/RegressionCalc.h"
#include "numeric/FloatMatrix.h"
#include "numeric/TypedArray.h"
#include "results/ResAnOfEffData.h"

#include <cstdint>
#include <string>

class CResAoE2LCalc : public CDesignCalc<CResAnOfEffData> {
public:
    /// The percent dialog "2-Level Analysis of Effects Progress"; every X variable unweighted.
    CResAoE2LCalc();
    ~CResAoE2LCalc() override;

    bool GenerateObjectWarnings() override;

    /// 0 success, 1 stopped, 6 or 7 failed decomposition, 8 condition number too high, 10 missing
    /// values, 11 kept-out cube samples (refused before anything is computed).
    int32_t Calculate() override;
    /// Effects (KE x J) = 2 x coefficients; stores their transpose as "Effects".
    int32_t CalcEffects(CBasicMLRArray& mlr, CFloatMatrix& Effects);
    void SaveResultMatrices(CBasicMLRArray& mlr, const CDWordArray& anCubeFlags);

    /// Runs the significance methods in the order 1, 2, 4, 3, 5, stores "FValEff", "pValEff" and
    /// "SigLevelEff" and sets the five method flags.
    int32_t CalcValidation(int32_t nK, CBasicMLRArray& mlr, const CFloatMatrix& Effects,
                           const CFloatMatrix& YRawCenter, const CFloatMatrix& YRawRef,
                           const CFloatMatrix& YRawCenterAndRef, const CDWordArray& AanCenterPtNos,
                           const CDWordArray& AanRefPtNos, const CDWordArray& AanCenterAndRefPtNos);
    /// The curvature tests of the methods with replicates; stores "tValCurv" and "pValCurv".
    int32_t CalcCurvature(const CFloatMatrix& YCube, const CFloatMatrix& YRawCenter,
                          const CFloatMatrix& YRawRef, const CFloatMatrix& YRawCenterAndRef,
                          const CDWordArray& AanCenterPtNos, const CDWordArray& AanRefPtNos,
                          const CDWordArray& AanCenterAndRefPtNos);

    // The tests themselves, on arrays (F and p J x KE, limits J x 6).
    /// Each effect against the sum of squares of the smaller effects of its response.
    static int32_t CalcValCOSCIND(const CFloatMatrix& ArEffects, CFloatMatrix* pF, CFloatMatrix* pP,
                                  CFloatMatrix* pLimits);
    /// Each effect against the residual of the model (AnI samples); the limits are the widest
    /// over the effects.
    static int32_t CalcValHOIE(int32_t AnI, int32_t AnKE, int32_t AnJ, const CFloatMatrix& ArB,
                               const CFloatMatrix& ArResYCalVar, const CFloatMatrix& ArDispDiag,
                               CFloatMatrix* pF, CFloatMatrix* pP, CFloatMatrix* pLimits);
    /// Each effect against the pure error of replicates; the limits are the widest over the
    /// effects.
    static int32_t CalcValReplicates(int32_t AnKE, int32_t AnJ, const CFloatMatrix& ArB,
                                     const CFloatMatrix& ArDispDiag, const CFloatMatrix& ArSqrSum,
                                     const CDWordArray& AanDegFdm, CFloatMatrix* pF, CFloatMatrix* pP,
                                     CFloatMatrix* pLimits);
    /// Column AnValMethod of t and p: cube mean against centre mean with the pure error of YRC.
    /// pnCenterCounts (one per response, may be null) gives the centre values each mean was taken
    /// over when some are missing; AnIO is used otherwise.
    static int32_t CalcCurvReplicates(const CFloatMatrix& YCubeMean, int32_t AnIB,
                                      const CFloatMatrix& YCenterMean, int32_t AnIO, const CFloatMatrix& YRC,
                                      const CDWordArray& AanPtNos, int32_t AnValMethod,
                                      CFloatMatrix* ApTValCurv, CFloatMatrix* ApPValCurv,
                                      const CDWordArray* pnCenterCounts = nullptr);
    /// Whether some point number occurs twice.
    static bool HasReplicates(const CDWordArray& AanPtNos);

    const CFloatMatrix& GetXRawInt() const { return XRawInt; }

protected:
    CFloatMatrix XRawInt;

private:
    int32_t m_nIB = 0, m_nIO = 0, m_nIE = 0;
};
