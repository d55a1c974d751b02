#pragma once
// The main window over result viewers, for the walks through the plot dialogs: the program's
// classes registered, a result opened in a viewer tab that takes the keyboard, pictures named
// with the walk's prefix, a plot sheet chosen from the menus and answered, and the plot a pane
// shows.

#include "../shell/ShellFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotting/ViewerInterfaces.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <wx/docmdi.h>

namespace test {

class PlotSheetFixture : public ShellFixture {
protected:
    /// Pictures are named `sShotPrefix` + their name.
    explicit PlotSheetFixture(std::string sShotPrefix) : m_sShotPrefix(std::move(sShotPrefix))
    {
        RegisterProgramClasses();
    }

    /// The viewer tab in front, or null.
    CViewerWxView* View() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    /// The viewer document of the tab in front, or null.
    CPreViewerDoc* Viewer() const
    {
        CViewerWxView* v = View();
        return v ? &v->GetModel()->GetViewer() : nullptr;
    }
    /// Opens `result` in a viewer tab named sName; the window takes the keyboard as after a click
    /// on its title. The tab in front then, or null.
    CViewerWxView* OpenView(std::unique_ptr<CResData> result, const char* sName)
    {
        EXPECT_NE(core->NewViewerDocument(std::move(result), sName), nullptr);
        PumpEvents(10);
        frame->Raise();
        frame->SetFocus();
        PumpEvents(5);
        return View();
    }
    /// The same, the viewer document of the tab.
    CPreViewerDoc* OpenViewer(std::unique_ptr<CResData> result, const char* sName)
    {
        CViewerWxView* v = OpenView(std::move(result), sName);
        return v ? &v->GetModel()->GetViewer() : nullptr;
    }
    /// A picture of the screen once the events have settled.
    void Shot(const std::string& name)
    {
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot(m_sShotPrefix + name).empty());
    }
    /// Chooses `menu` and answers the plot sheet titled sTitle with f (which ends with the click
    /// that closes it); with bRaise the sheet is raised and its events settle first.
    void AnswerSheet(const char* sTitle, const std::vector<std::string>& menu,
                     const std::function<void(CPlotSheetWnd&)>& f, bool bRaise = true)
    {
        ModalAnswer dlg(sTitle, [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            if (bRaise) {
                d.Raise();
                PumpEvents(5);
            }
            f(*s);
        });
        ASSERT_TRUE(ChooseMenu(*frame, menu));
        PumpUntil([&] { return dlg.Done(); });
        PumpEvents(10);
    }
    /// The plot pane nPane of the viewer shows (-1: no such pane).
    static int32_t PlotIn(CPreViewerDoc& doc, int32_t nPane)
    {
        IViewerPane* p = doc.GetSubView(nPane);
        return p ? p->GetPlotID() : -1;
    }
    static int32_t PlotOf(CViewerWxView& v, int32_t nPane)
    {
        return PlotIn(v.GetModel()->GetViewer(), nPane);
    }

private:
    std::string m_sShotPrefix;
};

} // namespace test
