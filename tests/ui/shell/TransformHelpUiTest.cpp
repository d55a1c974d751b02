// Help in the editor's transformation, Fill Missing and Compute dialogs as a person asks for it:
// each dialog opened by its menu item over an open table, F1 and its Help button open the topic
// that tells what it computes; a PNG of each page goes to build/test-screens/.

#include "HelpWalk.h"
#include "ShellFixture.h"

#include "base/MissingValue.h"
#include "editing/EditorCmdRules.h"
#include "setup/MSCAnalInfoManager.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/EditDlgWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test {
namespace {

class TransformHelpUiTest : public ShellFixture {
protected:
    TransformHelpUiTest()
    {
        InstallEditDialogsWx();
        RegisterMSCCommand();
        // As the program wires them: Help and F1 show the book at the dialog's context.
        SetEditDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    ~TransformHelpUiTest() override
    {
        SetEditDlgHelp({});
        CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, {});
    }

    DialogWatchdog watchdog{240000};
};

TEST_F(TransformHelpUiTest, EachFamilyOfDialogsOpensTheTopicOfWhatItComputes)
{
    // Twelve variables, one missing cell for Fill Missing.
    CStdEditorDoc* doc = OpenSavedTable(
        "spectra.00D", 12, 8, [](int32_t j, int32_t i) { return j == 3 && i == 2 ? fMissing : float(i * j); },
        true);
    ASSERT_NE(doc, nullptr);
    const struct {
        std::vector<std::string> menu;
        const char* sTitle;
        const char* sTopic;
        const char* sShot;
    } dialogs[] = {
        {{"Modify", "Transform", "Derivatives", "S. Golay..."},
         "Savitzky Golay Derivatives",
         "transform.html#sgolay",
         "help-transform-sgolay"},
        {{"Modify", "Transform", "Derivatives", "Gap-Segment..."},
         "Gap-Segment Derivatives",
         "transform.html#norris",
         "help-transform-gapsegment"},
        {{"Modify", "Transform", "Smoothing", "Median Filter..."},
         "Median Filter Smoothing",
         "transform.html#smoothing",
         "help-transform-median"},
        {{"Modify", "Transform", "Normalize..."},
         "Normalize",
         "transform.html#normalize",
         "help-transform-normalize"},
        {{"Modify", "Transform", "Center and scale..."},
         "Center and Scale",
         "transform.html#centerscale",
         "help-transform-centerscale"},
        {{"Modify", "Transform", "MSC/EMSC..."},
         "Multiplicative Scatter Correction",
         "transform.html#msc",
         "help-transform-msc"},
        {{"Edit", "Fill Missing..."}, "Fill Missing", "transform.html#fillmissing", "help-fillmissing"},
        {{"Modify", "Compute General..."}, "Compute", "compute.html#compute", "help-compute"},
    };
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.sTitle);
        std::pair<std::string, std::string> pages;
        ModalAnswer answer(c.sTitle, [&](wxDialog& d) {
            pages = HelpOf(*frame, d, c.sShot);
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, c.menu));
        EXPECT_TRUE(PumpUntil([&] { return answer.Done(); }));
        EXPECT_EQ(pages.first, c.sTopic) << "F1";
        EXPECT_EQ(pages.second, c.sTopic) << "Help";
    }
}

} // namespace
} // namespace test
