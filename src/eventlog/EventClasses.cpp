/*
 * Ties the event classes to the runtime class registry, so that reading a log can create an event
 * from the class name stored in it. The function gathers the runtime class of each listed event in
 * one table, registers them in a loop, then looks up each name of DataEventCatalogue() to see that
 * the two lists agree. It has to run before the first log is read, and a new event class needs an
 * entry both in the table here and in the catalogue.
 */
#include "eventlog/EventClasses.h"

#include "base/Assert.h"
#include "datatable/DataEventLog.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/EditEvents.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ReorgEvents.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/UserDefEvent.h"
#include "eventlog/ValueTransEvents.h"

// Base classes such as CDataEvent and CDataEditEvent are listed too, because a stored event also
// holds the class record of its base. CDataEditNumEvent and CDataEditDelEvent have no
// DECLARE_SERIAL, hence no runtime class to name here.
void RegisterDataEventClasses()
{
    // Naming each class keeps its registration in the program.
    static const plat::CRuntimeClass* const s_classes[] = {
        RUNTIME_CLASS(CDataEvent),
        RUNTIME_CLASS(CDataEditEvent),
        RUNTIME_CLASS(CDataEditInsVarEvent),
        RUNTIME_CLASS(CDataEditInsCatVarEvent),
        RUNTIME_CLASS(CDataEditSplitCatVarEvent),
        RUNTIME_CLASS(CDataEditInsSamEvent),
        RUNTIME_CLASS(CDataEditAppVarEvent),
        RUNTIME_CLASS(CDataEditAppCatVarEvent),
        RUNTIME_CLASS(CDataEditAppSamEvent),
        RUNTIME_CLASS(CDataEditDelVarEvent),
        RUNTIME_CLASS(CDataEditDelSamEvent),
        RUNTIME_CLASS(CDataTransEvent),
        RUNTIME_CLASS(CDataTransDerivNorEvent),
        RUNTIME_CLASS(CDataTransDerivNorGapEvent),
        RUNTIME_CLASS(CTransDerivGapSegmentEvent),
        RUNTIME_CLASS(CDataTransDerivSGoEvent),
        RUNTIME_CLASS(CDataTransNoiseEvent),
        RUNTIME_CLASS(CDataTransNormMeanEvent),
        RUNTIME_CLASS(CDataTransNormAreaEvent),
        RUNTIME_CLASS(CDataTransNormUintVectEvent),
        RUNTIME_CLASS(CDataTransNormPeakEvent),
        RUNTIME_CLASS(CDataTransNormMaxEvent),
        RUNTIME_CLASS(CDataTransNormRangeEvent),
        RUNTIME_CLASS(CDataTransSpectAbs2RefEvent),
        RUNTIME_CLASS(CDataTransSpectRef2AbsEvent),
        RUNTIME_CLASS(CDataTransSpectRef2KMEvent),
        RUNTIME_CLASS(CDataTransSmoothSGoEvent),
        RUNTIME_CLASS(CDataTransSmoothMFEvent),
        RUNTIME_CLASS(CDataTransSmoothGaussianEvent),
        RUNTIME_CLASS(CDataTransSmoothMAvEvent),
        RUNTIME_CLASS(CDataTransComputeEvent),
        RUNTIME_CLASS(CDataTransMSCEvent),
        RUNTIME_CLASS(CDataTransEMSCEvent),
        RUNTIME_CLASS(CDataTransBaselineEvent),
        RUNTIME_CLASS(CDataTransSNVEvent),
        RUNTIME_CLASS(CDataFillMissingEvent),
        RUNTIME_CLASS(CDataTransCenterScaleEvent),
        RUNTIME_CLASS(CDataTransTransposeEvent),
        RUNTIME_CLASS(CDataTransRedVarsEvent),
        RUNTIME_CLASS(CDataTransRedSamsEvent),
        RUNTIME_CLASS(CDataTransSortSamsOnNameEvent),
        RUNTIME_CLASS(CDataTransSortSamsOnValueEvent),
        RUNTIME_CLASS(CDataTransSortSamsBySetsEvent),
        RUNTIME_CLASS(CDataTransSortVarsBySetsEvent),
        RUNTIME_CLASS(CDataTransShiftVarsUpEvent),
        RUNTIME_CLASS(CDataTransShiftVarsDownEvent),
        RUNTIME_CLASS(CDataTransUserDefEvent),
        RUNTIME_CLASS(CDataTransSwap3DLayoutEvent),
        RUNTIME_CLASS(CDataTransRevSamOrderEvent),
        RUNTIME_CLASS(CDataTransRevVarOrderEvent),
        RUNTIME_CLASS(CDataAnalEvent),
        RUNTIME_CLASS(CDataAnalPCAEvent),
        RUNTIME_CLASS(CDataAnalMCREvent),
        RUNTIME_CLASS(CDataAnalPCREvent),
        RUNTIME_CLASS(CDataAnalPLS1Event),
        RUNTIME_CLASS(CDataAnalPLS2Event),
        RUNTIME_CLASS(CDataAnal3DPLSEvent),
        RUNTIME_CLASS(CDataAnalMLREvent),
        RUNTIME_CLASS(CDataAnalAnaOfEffEvent),
        RUNTIME_CLASS(CDataAnalRespSurfEvent),
        RUNTIME_CLASS(CDataAnalClassEvent),
        RUNTIME_CLASS(CDataAnalPredEvent),
        RUNTIME_CLASS(CDataAnalStatsEvent),
        RUNTIME_CLASS(CDataTransSpectWN2NMEvent),
        RUNTIME_CLASS(CDataTransSpectNM2WNEvent),
        RUNTIME_CLASS(CDataAnalClusterEvent),
    };
    // Registration has to finish before the check below, which finds classes by name in the
    // registry filled here.
    for (const plat::CRuntimeClass* p : s_classes)
        plat::RegisterRuntimeClass(p);
    // The test runs one way only: a catalogue name without a registered class trips it, while a
    // class in the table that the catalogue lacks goes unnoticed. An event added to the catalogue
    // but forgotten above is therefore caught at start-up and not when a log holding it is read.
    for (const SDataEventClassInfo& info : DataEventCatalogue())
        VCHECK(plat::CRuntimeClass::FromName(info.sClassName) != nullptr, "RegisterDataEventClasses-1");
}
