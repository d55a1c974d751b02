// The viewer's bars follow the tab in front: a table's tab hides them, a viewer's tab shows them,
// and switching between two viewers keeps them.

#include "ShellFixture.h"

#include "editing/StdEditorDoc.h"

#include <wx/docmdi.h>

namespace test {
namespace {

class ViewerBarsShellTest : public ShellFixture {
protected:
    bool Shown(CAppCore::CtrlBar n) { return frame->GetBars().GetPane(n).IsShown(); }
    wxMDIChildFrame* OpenResult(const std::string& name)
    {
        const std::string p = tmp.File(name);
        SmallPca()->SaveToFile(p);
        EXPECT_NE(frame->OpenFile(p), nullptr);
        PumpEvents();
        return frame->GetActiveChild();
    }
    void Activate(wxMDIChildFrame* child)
    {
        child->Activate();
        frame->OnChildActivated(child);
        PumpEvents();
    }
};

TEST_F(ViewerBarsShellTest, AViewersBarsGoWithATableAndStayBetweenViewers)
{
    wxMDIChildFrame* first = OpenResult("first.11D");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shown(CAppCore::VwMainToolBar));
    EXPECT_FALSE(Shown(CAppCore::EdMainToolBar));

    const std::string table = tmp.File("wine.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(3, 2, true);
        ASSERT_TRUE(doc.OnSaveDocument(table));
        doc.PrepareClose();
    }
    ASSERT_NE(frame->OpenFile(table), nullptr);
    PumpEvents();
    wxMDIChildFrame* editor = frame->GetActiveChild();
    ASSERT_NE(editor, first);
    EXPECT_FALSE(Shown(CAppCore::VwMainToolBar));
    EXPECT_TRUE(Shown(CAppCore::EdMainToolBar));

    wxMDIChildFrame* second = OpenResult("second.11D");
    ASSERT_NE(second, editor);
    EXPECT_TRUE(Shown(CAppCore::VwMainToolBar));
    EXPECT_FALSE(Shown(CAppCore::EdMainToolBar));
    // From one viewer to the other the bars stay; back to the table they go.
    Activate(first);
    EXPECT_EQ(frame->GetActiveChild(), first);
    EXPECT_TRUE(Shown(CAppCore::VwMainToolBar));
    Activate(editor);
    EXPECT_FALSE(Shown(CAppCore::VwMainToolBar));
    EXPECT_TRUE(Shown(CAppCore::EdMainToolBar));
    Activate(second);
    EXPECT_TRUE(Shown(CAppCore::VwMainToolBar));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ViewerBarsShellTest, ATabBroughtToTheFrontByTheToolkitBringsItsBars)
{
    wxMDIChildFrame* viewer = OpenResult("front.11D");
    ASSERT_NE(viewer, nullptr);
    const std::string table = tmp.File("front.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(3, 2, true);
        ASSERT_TRUE(doc.OnSaveDocument(table));
        doc.PrepareClose();
    }
    ASSERT_NE(frame->OpenFile(table), nullptr);
    PumpEvents();
    wxMDIChildFrame* editor = frame->GetActiveChild();
    // As a click on the tab does: the toolkit switches the page and the frames hear of it.
    viewer->Activate();
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild(), viewer);
    EXPECT_TRUE(Shown(CAppCore::VwMainToolBar));
    EXPECT_FALSE(Shown(CAppCore::EdMainToolBar));
    editor->Activate();
    PumpEvents();
    EXPECT_FALSE(Shown(CAppCore::VwMainToolBar));
    EXPECT_TRUE(Shown(CAppCore::EdMainToolBar));
}

} // namespace
} // namespace test
