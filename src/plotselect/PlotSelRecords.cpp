/*
 * Decides which plot families a result offers and prepares the selection record of each one.
 * InitPlotDlgStructs picks a fixed list by the result's file type code, remembers it through
 * m_pActive and re-initialises the listed records through Get. IsActive later answers from that
 * same list, so its answers hold for the result passed last.
 */
#include "plotselect/PlotSelRecords.h"

#include "base/Codes.h"
#include "results/ResData.h"

#include <algorithm>

namespace {

using F = EPlotFamily;

// Stands for "no families", so that m_pActive can be dereferenced without a null check.
const std::vector<F> kNone;
const std::vector<F> kPca = {F::Scores,    F::Loadings,       F::Variance,    F::Residuals,
                             F::Leverage,  F::SampleOutliers, F::PcaOverview, F::ScoresLoadings};
const std::vector<F> kMcr = {F::McrOverview};
const std::vector<F> kEffects = {F::Residuals, F::PredVsMeas};
const std::vector<F> kRespSurf = {F::Residuals, F::Leverage, F::PredVsMeas,
                                  F::RegCoef,   F::RegPred,  F::RSOverview};
const std::vector<F> kPrediction = {F::Prediction};
const std::vector<F> kClassification = {F::Classification};
const std::vector<F> kMlr = {F::Residuals, F::Leverage, F::PredVsMeas, F::RegCoef, F::RegPred};
const std::vector<F> kPls = {F::Scores,      F::Loadings,       F::Variance, F::Residuals,     F::Leverage,
                             F::PredVsMeas,  F::RegCoef,        F::LoadingWeights, F::RegPred,
                             F::RegOverview, F::SampleOutliers, F::ImpVar,   F::ScoresLoadings};
// The PLS list without LoadingWeights: 12 families against 13.
const std::vector<F> kPcr = {F::Scores,     F::Loadings, F::Variance,    F::Residuals,      F::Leverage,
                             F::PredVsMeas, F::RegCoef,  F::RegPred,     F::RegOverview,    F::SampleOutliers,
                             F::ImpVar,     F::ScoresLoadings};
// Three-way results swap several families for their 3D forms but share others, such as Scores and
// Variance, with the two-way lists.
const std::vector<F> kPls3D = {F::Scores,           F::Variance,      F::Residuals3D,          F::Leverage,
                               F::PredVsMeas,       F::LoadingWeights3D, F::RegPred,           F::RegOverview3D,
                               F::SampleOutliers,   F::ImpVar3D,      F::ScoresLoadingWeights, F::RegCoef3D};

} // namespace

CPlotSelRecords::CPlotSelRecords() : m_pActive(&kNone)
{
    m_LoadingWeights.SetWeights(true);
}

// The reference is to a constant list of this file, so callers may keep its address. An unlisted
// code gives the empty list.
const std::vector<EPlotFamily>& CPlotSelRecords::FamiliesOf(int32_t nFTC)
{
    switch (nFTC) {
    case FTC_RES_PCA:
        return kPca;
    case FTC_RES_MCR:
        return kMcr;
    case FTC_RES_ANALYSIS_OF_EFFECTS:
        return kEffects;
    case FTC_RES_RESPONSE_SURFACE:
        return kRespSurf;
    case FTC_RES_PREDICTION:
    case FTC_RES_3DPREDICTION:
        return kPrediction;
    case FTC_RES_CLASSIFICATION:
        return kClassification;
    case FTC_RES_MLR:
        return kMlr;
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
        return kPls;
    case FTC_RES_PCR:
        return kPcr;
    case FTC_RES_3DPLS:
        return kPls3D;
    default:
        return kNone;
    }
}

void CPlotSelRecords::InitPlotDlgStructs(const std::string& sName, CResData* pRes)
{
    // Reset first, so that after a null result IsActive is false for every family; the records
    // themselves stay untouched.
    m_pActive = &kNone;
    if (!pRes)
        return;
    // Both flags are put in place before the loop re-initialises the records.
    m_Loadings.SetWeights(false);
    m_LoadingWeights.SetWeights(true);
    m_pActive = &FamiliesOf(pRes->GetFileTypeCode());
    // Records outside the list keep what an earlier result left in them: after PLS and then PCR,
    // m_LoadingWeights still holds the PLS setup.
    for (const EPlotFamily f : *m_pActive)
        Get(f).ReInit(sName, pRes);
}

bool CPlotSelRecords::IsActive(EPlotFamily f) const
{
    return std::find(m_pActive->begin(), m_pActive->end(), f) != m_pActive->end();
}

// Does not look at the active list; ask IsActive first if the record must belong to the current
// result.
CSelPreDefPlot& CPlotSelRecords::Get(EPlotFamily f)
{
    switch (f) {
    case F::Scores:
        return m_Scores;
    case F::Loadings:
        return m_Loadings;
    case F::LoadingWeights:
        return m_LoadingWeights;
    case F::Variance:
        return m_Variance;
    case F::Residuals:
        return m_Residuals;
    case F::Residuals3D:
        return m_Residuals3D;
    case F::Leverage:
        return m_Leverage;
    case F::PredVsMeas:
        return m_PredVsMeas;
    case F::RegCoef:
        return m_RegCoef;
    case F::RegCoef3D:
        return m_RegCoef3D;
    case F::RegPred:
        return m_RegPred;
    case F::Prediction:
        return m_Prediction;
    case F::Classification:
        return m_Classification;
    case F::PcaOverview:
        return m_PcaOverview;
    case F::RegOverview:
        return m_RegOverview;
    case F::RegOverview3D:
        return m_RegOverview3D;
    case F::RSOverview:
        return m_RSOverview;
    case F::SampleOutliers:
        return m_SampleOutliers;
    case F::ImpVar:
        return m_ImpVar;
    case F::ImpVar3D:
        return m_ImpVar3D;
    case F::LoadingWeights3D:
        return m_LoadingWeights3D;
    case F::ScoresLoadings:
        return m_ScoresLoadings;
    case F::ScoresLoadingWeights:
        return m_ScoresLoadingWeights;
    case F::McrOverview:
        return m_McrOverview;
    }
    // Reached only by a value without a case. A new family needs its own case above, or the loop
    // in InitPlotDlgStructs would re-initialise m_Scores in its place.
    return m_Scores;
}
