#pragma once
// The plot-selection records a result viewer holds, one per family, and the families each kind of
// result re-initialises when the viewer takes it.

#include "plotselect/SelBiPlots.h"
#include "plotselect/SelComponents.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelPrediction.h"
#include "plotselect/SelRegression.h"
#include "plotselect/SelResiduals.h"
#include "plotselect/SelVariance.h"

#include <cstdint>
#include <string>
#include <vector>

class CResData;

enum class EPlotFamily {
    Scores,
    Loadings,
    LoadingWeights, ///< two-way: a loadings record switched to weights
    Variance,
    Residuals,
    Residuals3D,
    Leverage,
    PredVsMeas,
    RegCoef,
    RegCoef3D,
    RegPred,
    Prediction,
    Classification,
    PcaOverview,
    RegOverview,
    RegOverview3D,
    RSOverview,
    SampleOutliers,
    ImpVar,
    ImpVar3D,
    LoadingWeights3D,
    ScoresLoadings,
    ScoresLoadingWeights,
    McrOverview,
};

class CPlotSelRecords {
public:
    CPlotSelRecords();

    /// The families a result of that file type code re-initialises, in the order they are
    /// re-initialised; none for codes without plot families here.
    static const std::vector<EPlotFamily>& FamiliesOf(int32_t nFTC);
    /// Re-initialises the families of the result's kind from the result (null: nothing).
    void InitPlotDlgStructs(const std::string& sName, CResData* pRes);
    /// The families the last InitPlotDlgStructs re-initialised.
    const std::vector<EPlotFamily>& GetActiveFamilies() const { return *m_pActive; }
    bool IsActive(EPlotFamily f) const;
    /// The record of a family.
    CSelPreDefPlot& Get(EPlotFamily f);

    CSelScoresPlot m_Scores;
    CSelLoadPlot m_Loadings;
    CSelLoadPlot m_LoadingWeights;
    CSelErrPlot m_Variance;
    CSelResidPlot m_Residuals;
    CSelResid3DPlot m_Residuals3D;
    CSelLevPlot m_Leverage;
    CSelPvsMPlot m_PredVsMeas;
    CSelRegCoefPlot m_RegCoef;
    CSelRegCoefPlot3D m_RegCoef3D;
    CSelRegPredPlot m_RegPred;
    CSelPredPlot m_Prediction;
    CSelClassPlot m_Classification;
    CSelPcaOviewPlot m_PcaOverview;
    CSelRegOviewPlot m_RegOverview;
    CSelRegOviewPlot3D m_RegOverview3D;
    CSelRSOviewPlot m_RSOverview;
    CSelSampOutPlot m_SampleOutliers;
    CSelImpVarPlot m_ImpVar;
    CSelImpVar3DPlot m_ImpVar3D;
    CSelLoadWtPlot m_LoadingWeights3D;
    CSelScrLdPlot m_ScoresLoadings;
    CSelScrLdWtPlot m_ScoresLoadingWeights;
    CSelMcrOviewPlot m_McrOverview;

private:
    const std::vector<EPlotFamily>* m_pActive;
};
