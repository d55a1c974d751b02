#pragma once
// The analysis of effects of a multi-level design (a balanced full factorial on levels, possibly
// replicated): main effects and chosen first-order interactions by the decomposition of cell means
// into linear mean contrasts, the analysis of variance of every response, Tukey's multiple
// comparison limits for the level means, and a regression on the indicator-coded design for the
// fitted values, residuals and leverages.
//
// A subspace (cell) is one entry per design variable: its level when the variable is fixed, -1
// when it is free. The subspaces are the whole space, then per term every combination of its
// variables' levels, the lowest-numbered variable turning fastest.

#include "calc/BasicMLRArray.h"
#include "calc/RegressionCalc.h"
#include "numeric/FloatMatrix.h"
#include "results/ResAnOfEffData.h"
#include "sets/VarWord.h"

#include <cstdint>
#include <string>
#include <vector>

using CSubspace = std::vector<int32_t>;
using CSubspaceArray = std::vector<CSubspace>;

class CResAoENLCalc : public CDesignCalc<CResAnOfEffData> {
public:
    static constexpr int32_t VECSIZE_ANOVA = 5;

    /// The percent dialog "N-Level Analysis of Effects Progress"; every X variable unweighted.
    CResAoENLCalc();
    ~CResAoENLCalc() override;

    bool GenerateObjectWarnings() override;

    /// 0 success, 1 stopped, 6 or 7 failed decomposition, 8 condition number too high, 9 negative
    /// error sum of squares, 10 missing values, 11 kept-out samples, 12 unbalanced design (the
    /// last three refused before anything is computed).
    int32_t Calculate() override;
    /// Computes and stores "AnovaTab" and "AnovaSum"; fills the error table (nJ x 5). 0 or 9.
    int32_t CalcANOVA(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                      const std::vector<int32_t>& AranNumLevels, CFloatArray ArTSS,
                      CFloatMatrix* ApAnovaTabError);
    /// Computes and stores "MultCompNSamp", "MultCompMean" and "MultCompT".
    int32_t CalcMultComp(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                         const std::vector<int32_t>& AranNumLevels, const CFloatMatrix& ArAnovaTabError);
    const CVarWordSet& GetMainAndInt() const { return m_MainAndInt; }

    // --- the computations on arrays ----------------------------------------------------------------
    /// 1 + sum over the terms of the product of their level counts; *pnDF (may be null) the model's
    /// degrees of freedom.
    static int32_t CalcNumSubspaces(const CVarWordSet& terms, const std::vector<int32_t>& AranNumLevels,
                                    int32_t* pnDF = nullptr);
    static void GenerateSubspaces(CSubspaceArray* ApSubspaceArray, int32_t nD, const CVarWordSet& terms,
                                  const std::vector<int32_t>& AranNumLevels);
    /// Row s: the column means of the samples (rows of ArLevels, one level index per variable)
    /// in subspace s.
    static void CalcSubspaceMeans(const CSubspaceArray& subspaces, const CFloatArray& ArLevels,
                                  const CFloatArray& ArYRaw, CFloatMatrix* ApYMean);
    static void CalcSubspaceLMCs(const CSubspaceArray& subspaces, const CFloatArray& ArYMean,
                                 CFloatMatrix* ApLMC);
    static void CalcLMCSqrSum(const CSubspaceArray& subspaces, const CVarWord& term, const CFloatArray& ArLMC,
                              CFloatMatrix* ApLMCSqrSum);
    /// nR samples per full cell.
    static void CalcInteractionSSDF(const CSubspaceArray& subspaces, const CVarWordSet& terms,
                                    const CFloatArray& ArLMC, const std::vector<int32_t>& AranNumLevels,
                                    int32_t nR, CFloatMatrix* ApSS, CFloatMatrix* ApDF);
    /// The tables of every response: per term (SS, DF, MS, F, p), summary (model, error, total) and
    /// the error rows. Returns 0, or 9 (nothing filled) for a negative error sum of squares beyond
    /// the rounding tolerance.
    static int32_t AnovaTables(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                               const std::vector<int32_t>& AranNumLevels, const CVarWordSet& terms,
                               const CFloatArray& ArTSS, std::vector<CFloatMatrix>* pTabs,
                               std::vector<CFloatMatrix>* pSums, CFloatMatrix* pError);
    /// Samples per level (nD x 1), level means per response (nL x nD) and the comparison limits
    /// per significance level (nD x nJ).
    static void MultCompTables(const CFloatArray& ArYRaw, const CFloatArray& ArLevels,
                               const std::vector<int32_t>& AranNumLevels, int32_t nL,
                               const CFloatMatrix& ArAnovaTabError, CFloatMatrix* pNSamp,
                               std::vector<CFloatMatrix>* pMeans, std::vector<CFloatMatrix>* pT);
    /// Whether every combination of levels holds the same number (at least 1) of samples, every
    /// index a level of its variable; *pnR that number.
    static bool IsBalanced(const CFloatArray& ArLevels, const std::vector<int32_t>& AranNumLevels,
                           int32_t* pnR);

protected:
    CVarWordSet m_MainAndInt;
};
