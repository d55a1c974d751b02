// The viewer's Options sheet as a user opens it on a PCA result: Edit > Options... on the scores,
// Grid ticked and OK (the pane and the user's defaults take it), then the pane's right-click menu
// Options..., Grid unticked and Cancel (nothing changes). A picture of each step.

#include "MainRoad.h"

#include "../../viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "store/UserDefs.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/ViewerOptionsWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>

namespace test {
namespace {

class ViewerOptionsWalk : public MainRoad {
protected:
    CSubView* Pane() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetUtil().GetSubView(v->GetSplit()->GetUtil().ActivePane()) : nullptr;
    }
    CPaneWnd* Wnd() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetActivePaneWnd() : nullptr;
    }
    bool DefaultGrid(int32_t nType) const
    {
        return pAppCore->GetCurUserDefs()->GetViewerDefs().GetOptions(nType).Get_bGrid();
    }
};

} // namespace

TEST_F(ViewerOptionsWalk, OkTakesTheGeneralPageAndCancelChangesNothing)
{
    viewer_test::RegisterClasses();
    const std::string path = tmp.File("oliveoil-options.11D");
    {
        auto res = viewer_test::MakeOliveOilPca();
        ASSERT_TRUE(res);
        res->SaveToFile(path);
    }
    ASSERT_NE(core->OpenDocument(path), nullptr);
    PumpEvents(20);
    // The window takes the keyboard as after a click on its title.
    frame->Raise();
    frame->SetFocus();
    PumpEvents(5);
    PumpUntil([&] { return Pane() && Pane()->HasPlot() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
    ASSERT_NE(Pane(), nullptr);
    ASSERT_NE(pAppCore->GetCurUserDefs(), nullptr);
    const int32_t nType = Pane()->GetFirstPlot()->GetType();
    const bool bGrid = Pane()->GetSubOpt().Get_bGrid();

    // Edit > Options...: one page, "General", whose Grid is ticked and taken with OK.
    ModalAnswer ok("Options", [&](wxDialog& d) {
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetPageCount(), 1u);
        EXPECT_EQ(book->GetPageText(0), "General");
        auto* grid = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Grid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetValue(), bGrid);
        Click(*grid);
        PumpEvents(5);
        EXPECT_EQ(grid->GetValue(), !bGrid);
        Shot("options-general-grid");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
    PumpUntil([&] { return ok.Done(); });
    PumpEvents(10);
    EXPECT_EQ(Pane()->GetSubOpt().Get_bGrid(), !bGrid);
    EXPECT_EQ(DefaultGrid(nType), !bGrid);
    Shot("options-after-ok");

    // The pane's right-click menu, Edit > Options..., opens it too; Cancel leaves the pane and the defaults.
    ModalAnswer cancel("Options", [&](wxDialog& d) {
        auto* grid = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Grid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetValue(), !bGrid);
        Click(*grid);
        PumpEvents(5);
        Shot("options-general-before-cancel");
        ClickLabel(d, "Cancel");
    });
    PopupAnswer popup([&](wxMenu& m) { ChoosePopupItem(m, {"Edit", "Options..."}); });
    ASSERT_NE(Wnd(), nullptr);
    Click(*Wnd(), 3);
    PumpUntil([&] { return popup.Done() && cancel.Done(); });
    PumpEvents(10);
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(Pane()->GetSubOpt().Get_bGrid(), !bGrid);
    EXPECT_EQ(DefaultGrid(nType), !bGrid);
}

} // namespace test
