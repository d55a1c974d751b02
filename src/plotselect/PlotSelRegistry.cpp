/*
 * Fills the result viewer's record table with a factory for each plot family. A call to
 * RegisterPlotSelRecords hands over the factories only; a record is built when its factory is run.
 * Most families go through one template that default-constructs the class, and the design and
 * statistics records are added by their own functions at the end.
 */
#include "plotselect/PlotSelRegistry.h"

#include "plotselect/SelDesigned.h"
#include "plotselect/SelStatistics.h"

#include <memory>

namespace {

template <class T>
void Register(ESelRecord eRecord)
{
    // The lambda captures nothing, so a factory depends on no state here and gives its caller sole
    // ownership of a new record at each call.
    RegisterSelRecord(eRecord, [] { return std::make_unique<T>(); });
}

} // namespace

void RegisterPlotSelRecords()
{
    using R = ESelRecord;
    Register<CSelScoresPlot>(R::Scores);
    RegisterSelRecord(R::Loadings, [] { return std::make_unique<CSelLoadPlot>(); });
    // Shares its class with Loadings, so the switch to weights has to happen inside the factory,
    // before anyone sees the record.
    RegisterSelRecord(R::LoadingWeights, [] {
        auto p = std::make_unique<CSelLoadPlot>();
        p->SetWeights(true);
        return p;
    });
    Register<CSelErrPlot>(R::ErrorMeasures);
    Register<CSelResidPlot>(R::Residuals);
    Register<CSelLevPlot>(R::Leverage);
    Register<CSelSampOutPlot>(R::SampleOutliers);
    Register<CSelPcaOviewPlot>(R::PcaOverview);
    Register<CSelScrLdPlot>(R::ScoresLoadings);
    Register<CSelMcrOviewPlot>(R::McrOverview);
    Register<CSelPvsMPlot>(R::PredMeas);
    Register<CSelRegCoefPlot>(R::RegCoef);
    Register<CSelRegPredPlot>(R::RegPred);
    Register<CSelRSOviewPlot>(R::RSOverview);
    Register<CSelPredPlot>(R::Prediction);
    Register<CSelClassPlot>(R::Classification);
    Register<CSelRegOviewPlot>(R::RegOverview);
    Register<CSelImpVarPlot>(R::ImportantVariables);
    Register<CSelResid3DPlot>(R::Residuals3D);
    Register<CSelLoadWtPlot>(R::LoadingWeights3D);
    Register<CSelRegOviewPlot3D>(R::RegOverview3D);
    Register<CSelImpVar3DPlot>(R::ImportantVariables3D);
    Register<CSelScrLdWtPlot>(R::ScoresLoadingWeights);
    Register<CSelRegCoefPlot3D>(R::RegCoef3D);
    RegisterDesignSelRecords();
    RegisterStatSelRecord();
}
