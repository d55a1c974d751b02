// Every button of every tool bar of the program shows the picture of its command and the
// command's text as its tool tip: the main window's general bar, the editor's three bars, the
// viewer's bars and the result viewer's source bar.

#include "ShellFixture.h"

#include "editing/StdEditorDoc.h"
#include "ui/controls/ToolArt.h"
#include "ui/shell/ShellCommands.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/ViewCommands.h"

#include <wx/aui/auibar.h>
#include <wx/docmdi.h>

namespace test {
namespace {

std::string Pixels(const wxBitmap& b)
{
    const wxImage img = b.ConvertToImage();
    std::string s(reinterpret_cast<const char*>(img.GetData()), size_t(img.GetWidth()) * img.GetHeight() * 3);
    if (img.HasAlpha())
        s.append(reinterpret_cast<const char*>(img.GetAlpha()), size_t(img.GetWidth()) * img.GetHeight());
    return s;
}

class ToolBarsShellTest : public ShellFixture {
protected:
    /// Checks each button of a bar; `command` turns a tool id into the command it sends. Returns
    /// the number of buttons.
    int CheckAuiBar(CAppCore::CtrlBar n, int (*command)(int))
    {
        auto* bar = dynamic_cast<wxAuiToolBar*>(frame->GetBars().GetBar(n));
        EXPECT_NE(bar, nullptr);
        if (!bar)
            return 0;
        int buttons = 0;
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            wxAuiToolBarItem* t = bar->FindToolByIndex(int(i));
            if (t->GetKind() != wxITEM_NORMAL)
                continue;
            const int cmd = command(t->GetId());
            SCOPED_TRACE(cmd);
            ++buttons;
            EXPECT_EQ(t->GetShortHelp().utf8_string(), toolart::ToolTipText(cmd));
            EXPECT_FALSE(t->GetShortHelp().empty());
            EXPECT_EQ(Pixels(t->GetBitmapFor(bar)), Pixels(toolart::ToolBitmap(cmd)));
        }
        return buttons;
    }
    static int ShellCommand(int id) { return shell::CommandOfMenuId(id); }
    static int ViewerCommand(int id) { return id + 40000; }
};

TEST_F(ToolBarsShellTest, EveryButtonShowsItsCommandsPictureAndText)
{
    const struct {
        CAppCore::CtrlBar bar;
        int nButtons;
    } shellBars[] = {{CAppCore::GnToolBar, 4},
                     {CAppCore::EdGeneralToolBar, 11},
                     {CAppCore::EdMainToolBar, 10},
                     {CAppCore::EdPlotsToolBar, 6},
                     {CAppCore::VwGeneralToolBar, 11}};
    for (const auto& b : shellBars)
        EXPECT_EQ(CheckAuiBar(b.bar, &ShellCommand), b.nButtons);
    EXPECT_EQ(CheckAuiBar(CAppCore::VwMainToolBar, &ViewerCommand), 10);

    // A table's bars, then a result's bars with its source bar.
    const std::string table = tmp.File("wine.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(3, 2, true);
        ASSERT_TRUE(doc.OnSaveDocument(table));
        doc.PrepareClose();
    }
    ASSERT_NE(frame->OpenFile(table), nullptr);
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("tool-bars-editor").empty());

    const std::string result = tmp.File("wine.11D");
    SmallPca()->SaveToFile(result);
    ASSERT_NE(frame->OpenFile(result), nullptr);
    PumpEvents();
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* view = child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    // The main window's source bar takes the active pane's layout: the five PC buttons, then at
    // each position the pane names its button or a spacer in its place.
    EXPECT_GT(CheckAuiBar(CAppCore::VwSourceToolBar, &ViewerCommand), 5);
    auto* source = dynamic_cast<wxAuiToolBar*>(frame->GetBars().GetBar(CAppCore::VwSourceToolBar));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetToolCount(), 17u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(source->FindToolByIndex(i)->GetKind(), wxITEM_NORMAL) << i;
    const CToolPositions& layout = view->GetModel()->GetViewer().GetSourceToolBar();
    ASSERT_FALSE(layout.empty());
    int gaps = 0;
    for (const SToolPosition& p : layout) {
        wxAuiToolBarItem* t = source->FindToolByIndex(p.nPosition);
        ASSERT_NE(t, nullptr) << p.nPosition;
        if (p.IsGap()) {
            ++gaps;
            EXPECT_EQ(t->GetId(), wxID_ANY) << p.nPosition;
        } else {
            EXPECT_EQ(ViewerCommand(t->GetId()), p.nCommand) << p.nPosition;
        }
    }
    EXPECT_GT(gaps, 0);
    EXPECT_TRUE(frame->GetBars().GetPane(CAppCore::VwSourceToolBar).IsShown());
    EXPECT_EQ(child->FindWindowByName("viewerSourceToolBar"), nullptr) << "a second source bar in the tab";
    EXPECT_FALSE(SaveScreenshot("tool-bars-viewer").empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
} // namespace test
