#include "CoreFixture.h"

#include "appcore/ViewerToolbars.h"

#include <gtest/gtest.h>

#include <map>

namespace test {
namespace {

/// A bar that records how it was last shown.
class CFakeBar : public ICtrlBar {
public:
    void ShowBar(bool bShow, bool bDelay) override
    {
        bShown = bShow;
        delays.push_back(bDelay);
    }
    bool IsBarVisible() const override { return bShown; }
    bool bShown = false;
    std::vector<bool> delays;
};

class ViewerToolbars : public CoreFixture {
protected:
    void SetUp() override
    {
        StartCore();
        for (const SViewerToolbarRow& r : ViewerToolbarRows())
            core->GetCtrlBar(r.nBar).SetControlBar(&bars[r.nBar]);
    }
    void TearDown() override
    {
        for (const SViewerToolbarRow& r : ViewerToolbarRows())
            core->GetCtrlBar(r.nBar).ReleaseControlBar();
    }
    std::map<CAppCore::CtrlBar, CFakeBar> bars;
};

} // namespace

TEST_F(ViewerToolbars, TicksTheShownBarsAndTogglesOneAtOnce)
{
    bars[CAppCore::VwMainToolBar].bShown = true;
    bars[CAppCore::VwDrawToolBar].bShown = true;
    CViewerToolbarsModel m(*core);
    ASSERT_EQ(m.GetCount(), 6u);
    const bool ticked[] = {false, true, false, false, false, true};
    for (size_t i = 0; i < m.GetCount(); ++i)
        EXPECT_EQ(m.IsChecked(i), ticked[i]) << ViewerToolbarRows()[i].sText;
    EXPECT_STREQ(ViewerToolbarRows()[5].sText, "&Draw Toolbar");
    EXPECT_EQ(ViewerToolbarRows()[4].nControl, 43906);

    // Unticking the draw bar hides it now and records that the user wants it off.
    CCtrlBarInfo& draw = core->GetCtrlBar(CAppCore::VwDrawToolBar);
    m.Toggle(5);
    EXPECT_FALSE(bars[CAppCore::VwDrawToolBar].bShown);
    EXPECT_EQ(bars[CAppCore::VwDrawToolBar].delays, std::vector<bool>{false});
    EXPECT_FALSE(m.IsChecked(5));
    EXPECT_FALSE(draw.IsEnabled());
    EXPECT_TRUE(draw.IsHiddenByProgram());
    // Ticking it again shows it.
    m.Toggle(5);
    EXPECT_TRUE(bars[CAppCore::VwDrawToolBar].bShown);
    EXPECT_TRUE(m.IsChecked(5));
    EXPECT_TRUE(draw.IsEnabled());
    EXPECT_FALSE(draw.IsHiddenByProgram());
    // The other bars are left alone; a row past the end changes nothing.
    m.Toggle(6);
    EXPECT_TRUE(bars[CAppCore::VwMainToolBar].bShown);
    EXPECT_TRUE(bars[CAppCore::VwPlotsToolBar].delays.empty());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace test
