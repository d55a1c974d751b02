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

#include <map>

namespace test {
namespace {

class TextWarnBarShellTest : public ShellFixture {
protected:
    /// A small PCA in a viewer of its own, in front, whose object warnings are those given (on
    /// sample 2); the result stays the viewer's.
    CResData* OpenPca(std::initializer_list<int32_t> warnings, const char* sName)
    {
        auto r = SmallPca();
        r->SetWarningsInMemory(true);
        AddSampleTwoWarnings(*r, warnings);
        CResData* p = r.get();
        EXPECT_NE(core->NewViewerDocument(std::move(r), sName), nullptr);
        PumpEvents(10);
        m_frames[p] = frame->GetActiveChild();
        return p;
    }
    void BringToFront(CResData* r)
    {
        m_frames[r]->Activate();
        PumpEvents(10);
        ASSERT_EQ(frame->GetActiveChild(), m_frames[r]);
    }
    std::map<CResData*, wxMDIChildFrame*> m_frames;
};

TEST_F(TextWarnBarShellTest, TheDockedBarStepsThroughAResultsWarningsAndClosesFromItsPopup)
{
    ASSERT_NE(core->NewViewerDocument(SmallPca(), "source"), nullptr);
    PumpEvents();
    auto* bar = dynamic_cast<CTextWarnBarWx*>(frame->GetBars().GetBar(CAppCore::VwTextWarningsBar));
    ASSERT_NE(bar, nullptr);
    auto pca = std::make_unique<CResPCACalc>();
    pca->Initialize();
    pca->SetWarningsInMemory(true);
    AddSampleTwoWarnings(*pca, {102, 121});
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

TEST_F(TextWarnBarShellTest, TheBarFollowsTheResultInFrontAndStaysAwayFromOneWithoutWarnings)
{
    // Regression: the bar kept the warning of the result shown before (and its "Outliers..." that
    // result's list) when another result came to the front.
    CResData* saturated = OpenPca({220}, "saturated");
    CResData* outlying = OpenPca({121}, "outlying");
    CResData* clean = OpenPca({}, "clean");
    auto* bar = dynamic_cast<CTextWarnBarWx*>(frame->GetBars().GetBar(CAppCore::VwTextWarningsBar));
    ASSERT_NE(bar, nullptr);
    CCtrlBarInfo& info = core->GetCtrlBar(CAppCore::VwTextWarningsBar);
    BringToFront(saturated);
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Warning List"}));
    PumpEvents(10);
    ASSERT_TRUE(bar->IsShownOnScreen());
    EXPECT_EQ(bar->GetModel().GetResData(), saturated);
    EXPECT_NE(bar->GetModel().GetText().find("(TW520)"), std::string::npos) << bar->GetModel().GetText();

    struct {
        CResData* front;
        bool bShown;
        const char* sWarning; // nullptr: the bar holds no result
    } steps[] = {
        {outlying, true, "(TW100)"}, {clean, false, nullptr},     {saturated, true, "(TW520)"},
        {clean, false, nullptr},     {outlying, true, "(TW100)"},
    };
    int nStep = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(nStep++);
        BringToFront(s.front);
        PumpEvents(5);
        EXPECT_EQ(bar->IsShownOnScreen(), s.bShown);
        EXPECT_EQ(bar->GetModel().GetResData(), s.sWarning ? s.front : nullptr);
        if (s.sWarning) {
            EXPECT_NE(bar->GetModel().GetText().find(s.sWarning), std::string::npos)
                << bar->GetModel().GetText();
        }
        // A result without warnings hides the bar; the user's wish to see it stays.
        EXPECT_TRUE(info.IsEnabled());
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
} // namespace test
