#pragma once
// One plot command's sheet on a real result, as the command makes it: the records, plots and
// plot dialogs installed, the result in a viewer document, the sheet made from the command,
// initialised on its record with the options the test set, its pages reporting to a view, and
// shown; the error dialogs and message boxes scripted.

#include "PageHarness.h"
#include "ScriptedRequests.h"

#include "plotdlgs/PlotSheet.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/ResDepOpt.h"
#include "predefplots/DocHost.h"
#include "predefplots/PlotCommands.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace pdlg_test {

struct SSheetOn {
    /// Which pages of the sheet report to `view`.
    enum class EViews { All, First, None };

    SSheetOn()
    {
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        oldMaker = InstallPlotDialogs();
    }
    ~SSheetOn() { SetPlotDialogMaker(oldMaker); }
    SSheetOn(const SSheetOn&) = delete;
    SSheetOn& operator=(const SSheetOn&) = delete;

    /// The result in the viewer document; false when the document did not take it.
    bool OpenResult(std::unique_ptr<CResData> res)
    {
        doc.SetResultDataPtr(std::move(res));
        return doc.OnNewDocument("RESULT1");
    }
    /// The sheet of plot command nCommand made and initialised on its record (`pRecord`), its page
    /// captions in `sPages`; OnInitDialog when bShow.
    void MakeSheet(int32_t nCommand, EViews eViews = EViews::All, bool bShow = true)
    {
        const SPlotSheet s = PlotSheetOf(doc, nCommand);
        for (const SPlotPageInfo& p : s.pages)
            sPages += (sPages.empty() ? "" : "|") + p.sCaption;
        auto p = MakePlotDialog(s);
        sheet.reset(dynamic_cast<CPlotSheetModel*>(p.release()));
        if (!sheet) {
            ADD_FAILURE() << "no sheet";
            return;
        }
        int32_t nPane = 0, n1V = PL_1V_CURVE, nMat = PL_MAT_MAP;
        pRecord = doc.GetSelRecord(s.eRecord);
        sheet->Initialize(pRecord, opt, dep, nPane, n1V, nMat);
        const int32_t nViews = eViews == EViews::All     ? sheet->GetPageCount()
                               : eViews == EViews::First ? 1
                                                         : 0;
        for (int32_t i = 0; i < nViews; ++i)
            sheet->Page(i).AttachView(&view);
        if (bShow)
            sheet->OnInitDialog();
    }
    CPlotPageModel& Page(int32_t n) { return sheet->Page(n); }

    test::ScriptedHooks hooks;
    ScriptedRequests req;
    PlotDialogMaker oldMaker;
    CPreViewerDoc doc;
    CSubOpt opt;
    CResDepOpt dep;
    SPageView view;
    IPlotSelRecord* pRecord = nullptr;
    std::string sPages;
    std::unique_ptr<CPlotSheetModel> sheet;
};

/// Runs plot command nCommand on `doc` with its sheet answered by `runner`; the runner set before
/// comes back after.
inline SPlotCommandResult RunCommandWith(CPreViewerDoc& doc, int32_t nCommand, CPlotSheetModel::Runner runner)
{
    const auto old = CPlotSheetModel::SetRunner(std::move(runner));
    SPlotCommandCall call;
    call.nCommand = nCommand;
    const SPlotCommandResult r = RunPlotCommand(doc, call);
    CPlotSheetModel::SetRunner(old);
    return r;
}

} // namespace pdlg_test
