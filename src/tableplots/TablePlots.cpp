/*
 * Runs the registration functions of the table plots one time per process, however often and from
 * wherever it is asked, behind a single once flag.
 */
#include "tableplots/TablePlots.h"

#include "tableplots/DesignPlot.h"
#include "tableplots/DesignTables.h"
#include "tableplots/EffectLayouts.h"
#include "tableplots/EffectPlots.h"
#include "tableplots/ResultTableLayouts.h"
#include "tableplots/TableLayout.h"

#include <mutex>

void RegisterTablePlots()
{
    static std::once_flag once;
    // A second thread that arrives during the first run waits here until the registrations are
    // finished.
    std::call_once(once, [] {
        // Each table plot adds its registration here as it lands.
        RegisterDesignTables();
        RegisterDesignPlot();
        RegisterEffectPlots();
        RegisterEffectLayouts();
        RegisterResultTablePlots();
        RegisterTableLayout();
    });
}
