#include "viewing/PaneInteraction.h"

#include "base/Assert.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "viewer/ViewerDoc.h"
#include "viewing/ViewerView.h"

CPaneInteraction::CPaneInteraction(CViewerView& view, IPointerHost& host, IMarkDocument& doc)
    : m_View(view), m_Host(host), m_Doc(doc), m_MarkPane([&view] { return view.GetSubView(); }),
      m_Marking(doc, m_MarkPane)
{
    // A general or data viewer's marks live in the pane only: each change repaints it.
    m_Marking.m_OnDrawMark = [this](const CBrowserInfo&, bool) {
        if (m_Doc.DocType() != PM_PREDEFINED) {
            Pane().m_nDrawState = REDRAW_COPY;
            m_Host.Repaint();
        }
    };
}

CSubView& CPaneInteraction::Pane() const
{
    return *m_View.GetSubView();
}

bool CPaneInteraction::InPlotRect(int32_t x, int32_t y) const
{
    return RectContains(Pane().m_State.m_rcFrame, x, y);
}

EPointerMode CPaneInteraction::Mode() const
{
    const CSubViewState& s = Pane().m_State;
    if (s.m_bRotateMode)
        return EPointerMode::Rotate;
    if (s.m_bFrameMode)
        return EPointerMode::Frame;
    if (m_bMarkOneByOne)
        return EPointerMode::MarkOneByOne;
    if (m_bMarkWithRectangle)
        return EPointerMode::MarkRectangle;
    return EPointerMode::None;
}

void CPaneInteraction::StartRotation()
{
    DisableSpecialFunctions();
    Pane().m_State.m_bRotateMode = true;
    m_Host.CaptureMouse();
}

void CPaneInteraction::StartFrame(int32_t nScaleMode)
{
    DisableSpecialFunctions();
    CSubViewState& s = Pane().m_State;
    s.m_nPrevScaleMode = s.m_nScaleMode;
    s.m_nScaleMode = nScaleMode;
    s.m_bFrameMode = true;
    m_Host.CaptureMouse();
}

void CPaneInteraction::StartMarkWithRectangle()
{
    DisableSpecialFunctions();
    m_bMarkWithRectangle = true;
    m_Host.CaptureMouse();
}

void CPaneInteraction::StartMarkOneByOne()
{
    DisableSpecialFunctions();
    m_bMarkOneByOne = true;
    m_Host.CaptureMouse();
}

void CPaneInteraction::DisableSpecialFunctions()
{
    if (m_bTracking)
        EndTrack(false);
    CSubViewState& s = Pane().m_State;
    const bool bAny = IsInSpecialMode();
    if (s.m_bRotateMode) {
        s.m_bRotateMode = false;
        m_Host.Repaint();
    } else if (s.m_bFrameMode) {
        s.m_bFrameMode = false;
    } else if (m_bMarkOneByOne) {
        m_bMarkOneByOne = false;
    } else if (m_bMarkWithRectangle) {
        m_bMarkWithRectangle = false;
    }
    if (bAny && m_Host.HasCapture())
        m_Host.ReleaseMouse();
    VCHECK_EXPR(!s.m_bFrameMode, "!m_pDocSubView->m_bFrameScaling", "CViewerView::DisableSpecialFunctions 1");
    VCHECK_EXPR(!m_bMarkOneByOne, "!m_bMarkOneByOne", "CViewerView::DisableSpecialFunctions 2");
    VCHECK_EXPR(!m_bMarkWithRectangle, "!m_bMarkWithRectangle", "CViewerView::DisableSpecialFunctions 3");
    VCHECK_EXPR(!s.m_bRotateMode, "!m_pDocSubView->m_bRotating", "CViewerView::DisableSpecialFunctions 5");
}

void CPaneInteraction::OnCaptureLost()
{
    if (m_bTracking)
        EndTrack(false);
    CSubViewState& s = Pane().m_State;
    if (s.m_bRotateMode)
        m_Host.Repaint();
    s.m_bRotateMode = s.m_bFrameMode = false;
    m_bMarkOneByOne = m_bMarkWithRectangle = false;
}

void CPaneInteraction::OnContextMenu()
{
    DisableSpecialFunctions();
    m_Host.Repaint();
}

void CPaneInteraction::EndRotation()
{
    if (m_Host.HasCapture())
        m_Host.ReleaseMouse();
    Pane().m_State.m_bRotateMode = false;
    m_View.InvalidatePane();
}

SViewAngles CPaneInteraction::GetAngles() const
{
    if (const auto* m = dynamic_cast<const CMatPlot*>(Pane().HasPlot() ? Pane().GetFirstPlot() : nullptr))
        return {m->m_nUpAngle, m->m_nRightAngle};
    return m_Angles;
}

void CPaneInteraction::SetAngles(const SViewAngles& a)
{
    m_Angles = a;
    if (auto* m = dynamic_cast<CMatPlot*>(Pane().HasPlot() ? Pane().GetFirstPlot() : nullptr)) {
        m->m_nUpAngle = a.nUp;
        m->m_nRightAngle = a.nRight;
    }
}

void CPaneInteraction::RotateByKey(int32_t nKey, bool bCtrl)
{
    SViewAngles a = GetAngles();
    switch (ApplyRotationKey(nKey, bCtrl, a)) {
    case ERotationKey::Ended:
        EndRotation();
        break;
    case ERotationKey::Stepped:
        SetAngles(a);
        m_View.InvalidatePane();
        break;
    case ERotationKey::Ignored:
        break;
    }
}

void CPaneInteraction::OnLButtonDown(int32_t x, int32_t y, SPointerKeys keys)
{
    CSubView& pane = Pane();
    if (pane.m_State.m_bRotateMode) {
        if (!InPlotRect(x, y)) {
            EndRotation();
            return;
        }
        for (int32_t nKey : RotationZoneKeys(m_nRotateZone))
            RotateByKey(nKey, keys.bCtrl);
        return;
    }
    if (pane.m_State.m_bFrameMode) {
        if (!InPlotRect(x, y)) {
            DisableSpecialFunctions();
            return;
        }
        BeginTrack(x, y);
        return;
    }
    if (keys.bShift && pane.HasPlot()) {
        DisableSpecialFunctions();
        const bool bShown = m_Host.ShowFullScreen();
        if (!bShown || IsTablePlotType(pane.GetFirstPlot()->m_nPlotType))
            m_View.InvalidatePane();
        return;
    }
    if (m_bMarkWithRectangle) {
        if (!InPlotRect(x, y)) {
            DisableSpecialFunctions();
            return;
        }
        m_Marking.Clear();
        BeginTrack(x, y);
        return;
    }
    if (m_bMarkOneByOne) {
        if (!InPlotRect(x, y)) {
            DisableSpecialFunctions();
            return;
        }
        m_Marking.Clear();
        m_Marking.ToggleAt(x, y);
        AfterMouseMarking();
        return;
    }
    if (m_bObjectInfo && !keys.bCtrl && pane.HasPlot() && pane.FindLayout()) {
        int32_t px = x, py = y;
        std::vector<std::string> lines;
        if (pane.GetObjectInfo(px, py, &lines) && !lines.empty())
            m_Host.ShowObjectInfo(px, py, lines);
    }
}

void CPaneInteraction::OnMouseMove(int32_t x, int32_t y)
{
    if (m_bTracking) {
        const SDevRect r = ClampToBound({m_rcTrack.left, m_rcTrack.top, x, y}, m_rcBound);
        const SDevRect old = m_Shown.value_or(SDevRect{});
        m_rcTrack = r;
        m_Host.DrawBand(m_Shown ? &old : nullptr, &m_rcTrack);
        m_Shown = m_rcTrack;
        return;
    }
    if (!IsInSpecialMode())
        return;
    if (!m_Host.HasCapture())
        m_Host.CaptureMouse();
    const auto size = m_View.GetWindow().ClientSize();
    const bool bInside = x >= 0 && y >= 0 && x < size[0] && y < size[1];
    if (Mode() == EPointerMode::Rotate) {
        const SRotationZone z = RotationZoneAt(size[0], size[1], x, y);
        m_nRotateZone = z.nZone;
        m_Host.SetCursor(z.nCursor);
        return;
    }
    m_Host.SetCursor(bInside ? CURSOR_MARK : CURSOR_NO);
}

void CPaneInteraction::BeginTrack(int32_t x, int32_t y)
{
    m_rcBound = Pane().m_State.m_rcFrame;
    m_rcTrack = {x, y, x, y};
    m_Shown.reset();
    m_bTracking = true;
    if (!m_Host.HasCapture())
        m_Host.CaptureMouse();
}

void CPaneInteraction::EndTrack(bool bApply)
{
    m_bTracking = false;
    if (m_Shown) {
        const SDevRect old = *m_Shown;
        m_Host.DrawBand(&old, nullptr);
        m_Shown.reset();
    }
    if (!bApply)
        return;
    const SDevRect r = NormalizedRect(m_rcTrack);
    CSubView& pane = Pane();
    if (pane.m_State.m_bFrameMode) {
        // A frame without width or height would give the axes no range: it is not taken.
        if (r.IsEmpty())
            return;
        pane.m_State.m_rcZoomFrame = r;
        pane.m_State.m_bRangePending = true;
        pane.m_nDrawState = REDRAW_DRAW;
        m_View.GetWindow().Invalidate(false);
        return;
    }
    if (m_bMarkWithRectangle) {
        m_Marking.MarkInRect(r);
        AfterMouseMarking();
    }
}

void CPaneInteraction::OnLButtonUp(int32_t x, int32_t y)
{
    if (!m_bTracking)
        return;
    OnMouseMove(x, y);
    EndTrack(true);
}

bool CPaneInteraction::OnKeyDown(int32_t nKey, SPointerKeys keys)
{
    if (nKey == KEY_ESCAPE) {
        if (!IsInSpecialMode() && !m_bTracking)
            return false;
        DisableSpecialFunctions();
        return true;
    }
    if (Pane().m_State.m_bRotateMode) {
        RotateByKey(nKey, keys.bCtrl);
        return true;
    }
    return false;
}

void CPaneInteraction::AfterMouseMarking()
{
    m_Doc.SetSignificantMarked(false);
    m_Marking.Apply(false);
}

bool CPaneInteraction::RunMarkCommand(int32_t nId)
{
    CSubView& pane = Pane();
    const bool bGraphical = pane.m_State.m_bGraphic;
    auto allowed = [&](int32_t nCode) { return bGraphical && pane.IsAllowed(nCode); };
    switch (nId) {
    case ID_MARK_RECTANGLE:
        if (!allowed(CMD_MARK))
            return false;
        StartMarkWithRectangle();
        return true;
    case ID_MARK_ONE_BY_ONE:
        if (!allowed(CMD_MARK))
            return false;
        StartMarkOneByOne();
        return true;
    case ID_UNMARK_ALL:
        if (!allowed(CMD_MARK))
            return false;
        m_Marking.UnmarkAll();
        m_Marking.Apply(false);
        break;
    case ID_REVERSE_MARKING:
        if (!allowed(CMD_MARK))
            return false;
        m_Marking.ReverseMarking();
        m_Marking.Apply(true);
        break;
    case ID_MARK_TEST_SAMPLES:
        if (!allowed(CMD_MARK_TEST_SAMPLES) ||
            !VCHECK_EXPR(m_Doc.DocType() == PM_PREDEFINED, "GetDocument()->GetDocType() == PM_PREDEFINED",
                         "CViewerView::OnEditMarkTestSamplesOnly 2"))
            return false;
        m_Marking.MarkTestSamplesOnly();
        m_Marking.Apply(false);
        break;
    case ID_MARK_EVENLY: {
        if (!allowed(CMD_MARK_EVENLY) || !m_SelectSamples)
            return false;
        std::vector<uint8_t> sel;
        if (!m_SelectSamples(sel))
            return true;
        m_Marking.MarkSamplesAdvanced(sel);
        m_Marking.Apply(true);
        break;
    }
    case ID_MARK_SIGNIFICANT:
        if (!allowed(CMD_MARK_SIGN_VARS) || !m_SignificantXVars)
            return false;
        m_Marking.MarkSignificantVariables(m_SignificantXVars());
        m_Marking.Apply(true);
        break;
    case ID_MARK_OUTLIERS: {
        if (!allowed(CMD_MARK_OUTLIERS) || !m_OutlierSets)
            return false;
        CSet s, x, y;
        m_OutlierSets(s, x, y);
        m_Marking.MarkOutliers(s, x, y);
        break;
    }
    default:
        return false;
    }
    AfterMarking();
    return true;
}

void CPaneInteraction::AfterMarking()
{
    // Outside the result viewer no pane is redrawn by the marking: this one shows its marks anew.
    if (m_Doc.DocType() != PM_PREDEFINED) {
        Pane().m_nDrawState = REDRAW_COPY;
        m_Host.Repaint();
    }
}
