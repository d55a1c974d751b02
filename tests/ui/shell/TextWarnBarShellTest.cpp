// The text-warnings bar docked in the main window: it shows a result's text warnings, steps
// through them with its buttons, and its right-click "&Close" hides it and records that the user
// no longer wants it; a PNG goes to build/test-screens/.

#include "ShellFixture.h"

#include "calc/CalibrationCalc.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/ShellBars.h"
#include "ui/viewer/WarningListsWx.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/stattext.h>

namespace test {
namespace {

class TextWarnBarShellTest : public ShellFixture {};

TEST_F(TextWarnBarShellTest, TheDockedBarStepsThroughAResultsWarningsAndClosesFromItsPopup)
{
    ASSERT_NE(core->NewViewerDocument(SmallPca(), "source"), nullptr);
    PumpEvents();
    auto* bar = dynamic_cast<CTextWarnBarWx*>(frame->GetBars().GetBar(CAppCore::VwTextWarningsBar));
    ASSERT_NE(bar, nullptr);
    auto pca = std::make_unique<CResPCACalc>();
    pca->Initialize();
    pca->SetWarningsOn(true);
    pca->SetWarningsInMemory(true);
    for (int32_t id : {102, 121}) {
        OBJWARNING w;
        w.nWarning = id;
        w.nSamNo = 2;
        w.fValue = 1;
        w.fValue2 = 0;
        pca->AddObjWarning(&w);
    }
    CCtrlBarInfo& info = core->GetCtrlBar(CAppCore::VwTextWarningsBar);
    info.Enable();
    frame->UpdateContextBars();
    frame->GetBars().GetPane(CAppCore::VwTextWarningsBar).Show();
    frame->GetBars().Update();
    bar->SetResData(pca.get(), 1, 1);
    PumpEvents(5);
    ASSERT_TRUE(bar->IsShownOnScreen());
    auto* counter = dynamic_cast<wxStaticText*>(bar->FindWindow(1254));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetLabel(), "Warning 1 of 2");
    EXPECT_TRUE(ClickLabel(*bar, ">>"));
    PumpEvents(3);
    EXPECT_EQ(counter->GetLabel(), "Warning 2 of 2");
    EXPECT_FALSE(SaveScreenshot("shell-text-warnings-bar").empty());

    PopupAnswer popup([&](wxMenu& m) { ChoosePopupItem(m, {"Close"}); });
    Click(*counter, 3);
    PumpUntil([&] { return popup.Done(); });
    PumpEvents(10);
    EXPECT_FALSE(info.IsEnabled());
    EXPECT_FALSE(frame->GetBars().GetPane(CAppCore::VwTextWarningsBar).IsShown());
    bar->SetResData(nullptr, 0, 1);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
} // namespace test
