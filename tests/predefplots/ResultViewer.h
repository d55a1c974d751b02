// A result viewer over one result, with the predefined plots, the plot-selection records and the
// table plots registered: what a user's viewer holds when a result is opened.

#pragma once

#include "ViewerFixture.h"

#include "plotselect/PlotSelRegistry.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "results/ResAnOfEffData.h"
#include "results/ResData.h"
#include "support/ScriptedHooks.h"
#include "tableplots/TablePlots.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace predef_test {

struct SResultViewer {
    explicit SResultViewer(std::unique_ptr<CResData> pRes)
    {
        RegisterPlotSelRecords();
        viewer_test::RegisterClasses();
        RegisterDesignResultClasses();
        RegisterTablePlots();
        doc.SetResultDataPtr(std::move(pRes));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    CSubView& Pane(int32_t k) { return dynamic_cast<CSubView&>(*doc.GetSubView(k)); }
    test::ScriptedHooks hooks;
    std::vector<CScopedRegistration> plots = ScopedPredefinedPlots();
    CPreViewerDoc doc;
};

} // namespace predef_test
