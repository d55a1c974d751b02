#include "ui/viewer/PlotCommandsWx.h"

#include "plotting/SubView.h"
#include "predefplots/PCStep.h"
#include "predefplots/PlotCommands.h"
#include "ui/viewer/ViewerToolBarWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/event.h>

namespace {

constexpr int32_t kFirstPlotCommand = 42600, kLastPlotCommand = 42628;
constexpr int32_t kFirstMcrCommand = 42706, kLastMcrCommand = 42709;

const SStepKeys& Keys()
{
    static const SStepKeys k{WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN, WXK_NUMPAD_MULTIPLY};
    return k;
}

/// After a step the active pane shows its table or its graph as its Numeric option says, and the
/// visible panes are drawn again.
void AfterStep(CSplitWnd& split)
{
    if (CPaneWnd* a = split.GetActivePaneWnd()) {
        CViewerView& v = a->GetView();
        CSubView* p = v.GetSubView();
        if (p && p->GetSubOpt().Get_bNumeric())
            v.OnNumerical();
        else
            v.OnGraphical();
    }
    split.GetUtil().RedrawVisibleSubviews(REDRAW_DRAW);
}

} // namespace

void BindPlotCommands(wxWindow& target, CSplitWnd& split, CPreViewerDoc& doc)
{
    CSplitWnd* pSplit = &split;
    const auto plot = [&doc, pSplit](wxCommandEvent& e) {
        const int32_t nCommand = static_cast<int32_t>(e.GetId()) + 40000;
        SPlotCommandCall call;
        call.nCommand = nCommand;
        call.nViewPane = pSplit->GetUtil().ActivePane();
        call.nActiveSplitPane = call.nViewPane;
        call.redraw = [pSplit](int32_t nSubView, bool bAll, int32_t nKind) {
            pSplit->GetUtil().GotoAndRedraw(nSubView, bAll, nKind);
        };
        RunPlotCommand(doc, call);
        // The classification table needs a level: the tool bar's box follows the pane's plot.
        if (nCommand == 42614)
            RefreshSignificanceChoice();
    };
    target.Bind(wxEVT_MENU, plot, ViewerMenuId(kFirstPlotCommand), ViewerMenuId(kLastPlotCommand));
    // The curve-resolution commands have no update rule: enabled while the menu shows them.
    target.Bind(wxEVT_MENU, plot, ViewerMenuId(kFirstMcrCommand), ViewerMenuId(kLastMcrCommand));
    target.Bind(
        wxEVT_UPDATE_UI,
        [&doc](wxUpdateUIEvent& e) {
            e.Enable(IsPlotCommandEnabled(doc, static_cast<int32_t>(e.GetId()) + 40000));
        },
        ViewerMenuId(kFirstPlotCommand), ViewerMenuId(kLastPlotCommand));

    target.Bind(
        wxEVT_MENU,
        [&doc, pSplit](wxCommandEvent& e) {
            const int32_t nKind = StepKindOfCommand(static_cast<int32_t>(e.GetId()) + 40000);
            const int32_t nPane = pSplit->GetUtil().ActivePane();
            if (nKind != 0 && OnStepCommand(doc, nPane, nKind))
                AfterStep(*pSplit);
        },
        ViewerMenuId(ID_PREV_HORIZONTAL_PC), ViewerMenuId(ID_BACK_TO_FIRST_PC));
    target.Bind(
        wxEVT_UPDATE_UI,
        [&doc, pSplit](wxUpdateUIEvent& e) {
            const int32_t nKind = StepKindOfCommand(static_cast<int32_t>(e.GetId()) + 40000);
            e.Enable(nKind != 0 && CanStepPane(doc, pSplit->GetUtil().ActivePane(), nKind));
        },
        ViewerMenuId(ID_PREV_HORIZONTAL_PC), ViewerMenuId(ID_BACK_TO_FIRST_PC));

    // The step keys of the panes; auto-repeat sends key-downs without key-ups, so the held-key
    // flag lives in the step rules, not in a window.
    for (int32_t n = 0; n <= 6; ++n) {
        CPaneWnd* w = split.GetPaneWnd(n);
        if (!w)
            continue;
        w->Bind(wxEVT_KEY_DOWN, [&doc, pSplit, w](wxKeyEvent& e) {
            const int32_t nKind = StepKindOfKey(e.GetKeyCode(), Keys());
            const CSubView* pPane = w->GetView().GetSubView();
            if (nKind == 0 || pPane == nullptr || pPane->m_State.m_bRotateMode) {
                e.Skip();
                return;
            }
            if (OnStepKeyDown(doc, w->GetPane(), nKind))
                AfterStep(*pSplit);
        });
        w->Bind(wxEVT_KEY_UP, [](wxKeyEvent& e) {
            OnStepKeyUp();
            e.Skip();
        });
    }
}
