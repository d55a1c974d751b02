// The help topic every plot dialog opens by its Help button and F1: each Plot command's sheet on
// each kind of result, walked page by page as the command makes it, and the dialogs the pages ask
// besides, open the result viewer's topic. A template outside the contexts the book knows would
// open its front page (the fault of the plot sheets, whose 0x20000 + template fell outside them).

#include "SelFixture.h"
#include "SheetHarness.h"

#include "appcore/AppCommands.h"
#include "plotdlgs/PlotUtil.h"
#include "plotdlgs/RSurfConfigDlg.h"
#include "plotdlgs/SampleSelDlg.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

using pdlg_test::SSheetOn;

TEST(PlotHelpTopics, EveryPageOfEveryPlotSheetOpensTheResultViewersTopic)
{
    test::TempDir dir;
    const struct {
        const char* sKind;
        std::function<std::unique_ptr<CResData>()> make;
    } results[] = {
        {"PCA", [] { return psel_test::MakePca(3); }},
        {"PLS2", [] { return psel_test::MakePls(2, false); }},
        {"PCR", [] { return psel_test::MakePcr(); }},
        {"MLR", [] { return psel_test::MakeMlr(); }},
        {"response surface", [] { return psel_test::MakeResponseSurface(true); }},
        {"prediction", [&] { return psel_test::MakePrediction(dir); }},
        {"classification", [&] { return psel_test::MakeClassification(dir, 2); }},
        {"three-way PLS", [] { return psel_test::Make3DPls(4, 3, 1); }},
        {"three-way prediction", [&] { return psel_test::Make3DPrediction(dir); }},
        {"MCR", [] { return psel_test::MakeMcr(); }},
    };
    std::set<int32_t> walked;
    for (const auto& r : results) {
        SSheetOn on;
        ASSERT_TRUE(on.OpenResult(r.make())) << r.sKind;
        for (int32_t nCommand = 42600; nCommand <= 42628; ++nCommand) {
            if (!IsPlotCommandEnabled(on.doc, nCommand))
                continue;
            const SPlotSheet sheet = PlotSheetOf(on.doc, nCommand);
            const std::unique_ptr<IPlotDialogUI> dlg = MakePlotDialog(sheet);
            auto* model = dynamic_cast<CPlotSheetModel*>(dlg.get());
            if (!model)
                continue; // a family without a dialog: no Help to press
            for (int32_t i = 0; i < model->GetPageCount(); ++i) {
                const int32_t nTemplate = model->Page(i).GetTemplate();
                walked.insert(nTemplate);
                EXPECT_STREQ(appcmd::HelpPageOfContext(PlotDialogHelpContext(nTemplate)), "viewer.html")
                    << r.sKind << ", command " << nCommand << ": " << model->Page(i).GetCaption() << " ("
                    << nTemplate << ")";
            }
        }
    }
    // The walk reached the families' pages, not a few of them.
    EXPECT_GE(walked.size(), 30u);
    // The dialogs the pages and Mark ask besides: "Sample Selection", the response surface's
    // "Configure" and the selection errors.
    std::set<int32_t> others = {IDD_SAMPLE_SELECTION, IDD_CONFIGVARS};
    others.insert(std::begin(kPlotErrorTemplates), std::end(kPlotErrorTemplates));
    for (const int32_t nTemplate : others)
        EXPECT_STREQ(appcmd::HelpPageOfContext(PlotDialogHelpContext(nTemplate)), "viewer.html") << nTemplate;
}

} // namespace
