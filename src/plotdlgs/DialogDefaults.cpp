#include "plotdlgs/DialogDefaults.h"

#include "plotdlgs/PlotSheet.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "predefplots/PlotFrame.h"
#include "viewer/PreViewerDoc.h"

namespace {

/// The default plot of a class through page nPage of its command's sheet.
DefaultPlotMaker Through(int32_t nCommand, int32_t nPlot, int32_t nPage)
{
    return [nCommand, nPlot, nPage](CPreViewerDoc& doc, int32_t nSubView, int32_t nLayout1V,
                                    int32_t nLayoutMat) {
        const SPlotSheet sheet = PlotSheetOf(doc, nCommand);
        IPlotSelRecord* r = sheet.bHasRecord ? doc.GetSelRecord(sheet.eRecord) : nullptr;
        auto pages = MakePlotPages(sheet);
        if (r && nPage < static_cast<int32_t>(pages.size())) {
            CPlotPageModel& page = *pages[static_cast<size_t>(nPage)];
            CSubOpt opt = doc.GetSubOpt();
            CResDepOpt dep = doc.GetResDepOpt();
            page.Initialize(r, opt, dep, nSubView, nLayout1V, nLayoutMat);
            page.InitSelTable();
            page.MapSelToPlot();
            page.TakeOver(*r);
        } else if (r) {
            TakeRecordChoice(*r, sheet, nPage);
        }
        CDocHost host(doc);
        CPlotFrame frame(host);
        const int32_t nFormat = FindPredefBuilder(nPlot)(frame, nSubView, false);
        doc.SetInitialSV(nSubView);
        return nFormat;
    };
}

} // namespace

void RegisterDialogDefaultPlots()
{
    // PCR, PLS and three-way PLS open on their regression overview, MLR on regression and
    // prediction, response surfaces on their overview (its table and its surfaces of the one
    // response the options name), predictions on their predictions with the table,
    // classifications on their plot.
    struct SDefault {
        int32_t nClass, nCommand, nPlot;
    };
    constexpr SDefault kDefaults[] = {{2, 42623, 22}, {3, 42623, 22}, {4, 42621, 20},  {7, 42624, 23},
                                      {8, 42613, 16}, {9, 42614, 17}, {10, 42623, 22}, {11, 42613, 16}};
    for (const SDefault& d : kDefaults)
        RegisterDefaultPlot(d.nClass, Through(d.nCommand, d.nPlot, 0));
}
