#include "appcore/ProgramClasses.h"

#include "calc/ScatterCalc.h"
#include "design/DesignClasses.h"
#include "eventlog/EventClasses.h"
#include "plotselect/PlotSelRegistry.h"
#include "predefplots/DocHost.h"
#include "results/Res3DPLSData.h"
#include "results/ResAnOfEffData.h"
#include "results/ResMCRData.h"
#include "results/ResMLRData.h"
#include "results/ResMSCData.h"
#include "results/ResPredData.h"
#include "results/ResPxxData.h"
#include "tableplots/TablePlots.h"

void RegisterProgramClasses()
{
    // Tables' histories are read by class name.
    RegisterDataEventClasses();
    // Designed tables open as their design class, which knows how to extend and rebuild them.
    RegisterDesignClasses();
    RegisterCalibrationResultClasses();
    RegisterModelResultClasses();
    RegisterMLRAndStatsResultClasses();
    // Analyses of effects and response surfaces.
    RegisterDesignResultClasses();
    // Scatter-correction models also install the loaders through which re-applied corrections
    // reach saved models.
    RegisterScatterResultClasses();
    RegisterMCRResultClasses();
    Register3DResultClasses();
    RegisterScatterCalcStrings();
    // The result viewer's plot-selection records.
    RegisterPlotSelRecords();
    // The panes' table plots: plot and layout makers and their stored classes.
    RegisterTablePlots();
    // The result viewer's Plot-menu builders, default plots and the rebuild of remembered panes.
    RegisterPredefinedPlots();
}
