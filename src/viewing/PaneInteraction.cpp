/*
 * Turns a pane's mouse and key events into rotation, zoom frames, marks and draw item edits. A
 * command starts a mode, which takes the mouse capture; a press then acts at once or begins a
 * drag, moves update its outline, and the release applies it. A band drag lives in m_bTracking and
 * m_rcTrack, an item drag in m_DrawTrack, and the latter runs with no mode on. The rotate and
 * frame flags belong to the pane's state, the other modes to this object, so Mode() reads both.
 * The Start methods call DisableSpecialFunctions before setting their own flag, which keeps modes
 * from overlapping.
 */
#include "viewing/PaneInteraction.h"

#include "base/Assert.h"
#include "plotting/Graph3DLayout.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "viewer/ViewerDoc.h"
#include "viewing/ViewerView.h"

// The lambda asks the view for its sub view on each call, so m_MarkPane follows the view when the
// pane is replaced. m_Marking is handed m_MarkPane, which is declared before it in the class and
// therefore already constructed.
CPaneInteraction::CPaneInteraction(CViewerView& view, IPointerHost& host, IMarkDocument& doc)
    : m_View(view), m_Host(host), m_Doc(doc), m_MarkPane([&view] { return view.GetSubView(); }),
      m_Marking(doc, m_MarkPane)
{
    // A general or data viewer's marks live in the pane only: each change repaints it.
    m_Marking.m_OnDrawMark = [this](const CBrowserInfo&, bool) {
        // A predefined document is left out because there UpdateAllPanes asks for the redraws once
        // the changes of an operation have been collected.
        if (m_Doc.DocType() != PM_PREDEFINED) {
            Pane().m_nDrawState = REDRAW_COPY;
            m_Host.Repaint();
        }
    };
    // The view keeps a plain pointer to a member of this object, so the destructor has to take it
    // back.
    view.SetMarking(&m_Marking);
    // The last index that the pane reports is dropped: MarkSignificantVariables takes its limit
    // from the length of the flags.
    m_SignificantXVars = [this] {
        std::vector<uint8_t> flags;
        int32_t nLast = 0;
        Pane().GetJKSignificantXVars(&nLast, &flags);
        return flags;
    };
}

CPaneInteraction::~CPaneInteraction()
{
    // Another object may have registered its own marking since; only our pointer is taken away.
    if (m_View.GetMarking() == &m_Marking)
        m_View.SetMarking(nullptr);
}

CSubView& CPaneInteraction::Pane() const
{
    // Fetched anew for each caller and not tested, so the view must have a sub view whenever an
    // event or command arrives here.
    return *m_View.GetSubView();
}

bool CPaneInteraction::InPlotRect(int32_t x, int32_t y) const
{
    return RectContains(Pane().m_State.m_rcFrame, x, y);
}

// The order of the tests decides which mode counts if two flags were on, and it matches the order
// in which DisableSpecialFunctions ends them. As two of the flags sit in the pane, the answer
// belongs to the view's current pane.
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
    if (m_eNewDrawObjectType != drawNone)
        return EPointerMode::DrawItem;
    return EPointerMode::None;
}

void CPaneInteraction::StartRotation()
{
    // Has to run before the flag is set, since it would clear the new flag and give the capture
    // away again.
    DisableSpecialFunctions();
    Pane().m_State.m_bRotateMode = true;
    m_Host.CaptureMouse();
}

void CPaneInteraction::StartFrame(int32_t nScaleMode)
{
    DisableSpecialFunctions();
    CSubViewState& s = Pane().m_State;
    // Saved before the next line overwrites it: going from mode 0 to Exact Frame leaves 0 here and
    // 2 in m_nScaleMode.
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

void CPaneInteraction::StartDrawItem(int32_t nKind)
{
    DisableSpecialFunctions();
    m_eNewDrawObjectType = nKind;
    // Tool tips stay off while an item waits to be placed. EndNewDrawObject turns them on again,
    // so each way out of this mode has to pass through it.
    m_View.ActivateToolTip(false);
    m_Host.CaptureMouse();
}

// Shared end of the placing mode, whether an item came of it or not. False stands for a cancelled
// or failed creation and also runs the pane's UpdateFullRange; a click outside the plot frame
// passes true and skips that.
void CPaneInteraction::EndNewDrawObject(bool bCreated)
{
    if (!bCreated)
        Pane().UpdateFullRange(false);
    m_eNewDrawObjectType = drawNone;
    m_View.ActivateToolTip(true);
}

void CPaneInteraction::DisableSpecialFunctions()
{
    // Drags end before the modes, because EndTrack and EndDrawTrack still have an outline to take
    // off the screen. With false nothing is applied: the band is dropped, a moved item keeps its
    // old place and a new line is deleted.
    if (m_bTracking)
        EndTrack(false);
    if (m_DrawTrack)
        EndDrawTrack(false, 0, 0);
    CSubViewState& s = Pane().m_State;
    // Read before the flags are cleared; afterwards IsInSpecialMode would answer false and the
    // capture would be kept.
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
    } else if (m_eNewDrawObjectType != drawNone) {
        EndNewDrawObject(false);
    }
    // The flags are already off here, so if the release comes back as OnCaptureLost, that call
    // finds no mode left to end.
    if (bAny && m_Host.HasCapture())
        m_Host.ReleaseMouse();
    // Just one branch above runs, so these checks report the case of two modes having been on at
    // once. With frame scaling and one by one both set, the frame flag is cleared and the second
    // check fails.
    VCHECK_EXPR(!s.m_bFrameMode, "!m_pDocSubView->m_bFrameScaling", "CViewerView::DisableSpecialFunctions 1");
    VCHECK_EXPR(!m_bMarkOneByOne, "!m_bMarkOneByOne", "CViewerView::DisableSpecialFunctions 2");
    VCHECK_EXPR(!m_bMarkWithRectangle, "!m_bMarkWithRectangle", "CViewerView::DisableSpecialFunctions 3");
    VCHECK_EXPR(m_eNewDrawObjectType == drawNone, "m_eNewDrawObjectType == drawNone",
                "CViewerView::DisableSpecialFunctions 4");
    VCHECK_EXPR(!s.m_bRotateMode, "!m_pDocSubView->m_bRotating", "CViewerView::DisableSpecialFunctions 5");
}

void CPaneInteraction::OnCaptureLost()
{
    // The same clean-up as in DisableSpecialFunctions, but it clears all flags instead of the
    // first one found and does not release the capture for a mode, since that is already gone.
    if (m_bTracking)
        EndTrack(false);
    if (m_DrawTrack)
        EndDrawTrack(false, 0, 0);
    // Goes through EndNewDrawObject rather than just resetting the kind, so that the tool tips
    // come back.
    if (m_eNewDrawObjectType != drawNone)
        EndNewDrawObject(false);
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
    // If the release comes back as OnCaptureLost, that call still sees the rotate flag, asks for a
    // repaint and clears it; clearing it once more below changes nothing.
    if (m_Host.HasCapture())
        m_Host.ReleaseMouse();
    Pane().m_State.m_bRotateMode = false;
    m_View.InvalidatePane();
}

SViewAngles CPaneInteraction::GetAngles() const
{
    // Sources in order: a matrix plot's own angles, then those of a three-dimensional layout, then
    // m_Angles. A pane without a plot gives the cast a null pointer, which fails it and moves on
    // to the layout.
    if (const auto* m = dynamic_cast<const CMatPlot*>(Pane().HasPlot() ? Pane().GetFirstPlot() : nullptr))
        return {m->m_nUpAngle, m->m_nRightAngle};
    if (const auto* l = dynamic_cast<const C3DGraphLayout*>(Pane().m_pPlotLayout.get()))
        return {l->GetUpAngle(), l->GetRightAngle()};
    return m_Angles;
}

void CPaneInteraction::SetAngles(const SViewAngles& a)
{
    // Written to all the places GetAngles may read, so the next GetAngles returns these values
    // whichever source it picks, and a later plot without angles starts from the last viewpoint.
    m_Angles = a;
    if (auto* m = dynamic_cast<CMatPlot*>(Pane().HasPlot() ? Pane().GetFirstPlot() : nullptr)) {
        m->m_nUpAngle = a.nUp;
        m->m_nRightAngle = a.nRight;
    }
    // The box layouts draw from their own angles (and keep a matrix plot's).
    if (auto* l = dynamic_cast<C3DGraphLayout*>(Pane().m_pPlotLayout.get())) {
        l->SetRightAngle(a.nRight);
        l->SetUpAngle(a.nUp);
    }
}

void CPaneInteraction::RotateByKey(int32_t nKey, bool bCtrl)
{
    // The key works on a copy, and only Stepped writes it back. An ignored key therefore costs
    // neither a change nor a repaint.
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

// The order of the branches is the priority of a click: an item drag left open is dropped first,
// then rotation, frame, full screen, the marking modes and placing, and only a click that none of
// them takes can grab an item or show object information.
void CPaneInteraction::OnLButtonDown(int32_t x, int32_t y, SPointerKeys keys)
{
    CSubView& pane = Pane();
    // A click drops the selection of a draw item.
    m_pDrawObject = pane.LocateDrawing(m_pDrawObject);
    if (m_pDrawObject && m_pDrawObject->m_bSelected) {
        m_pDrawObject->m_bSelected = false;
        RepaintItems();
    }
    // Forgotten even if the click falls on the same item; GrabDrawItem below then selects it
    // again.
    m_pDrawObject = nullptr;
    if (m_DrawTrack)
        EndDrawTrack(false, 0, 0);
    if (pane.m_State.m_bRotateMode) {
        if (!InPlotRect(x, y)) {
            EndRotation();
            return;
        }
        // The zone is the one stored by the last OnMouseMove, not worked out from this click. A
        // zone may give several keys, and each of them steps on from the angles the one before it
        // left.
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
    // Tested after rotation and frame, so Shift changes nothing in those modes, but before the
    // marking and placing modes, which it ends.
    if (keys.bShift && pane.HasPlot()) {
        DisableSpecialFunctions();
        const bool bShown = m_Host.ShowFullScreen();
        // The pane is painted again when nothing was shown full screen, and for table plots even
        // when it was.
        if (!bShown || IsTablePlotType(pane.GetFirstPlot()->m_nPlotType))
            m_View.InvalidatePane();
        return;
    }
    if (m_bMarkWithRectangle) {
        if (!InPlotRect(x, y)) {
            DisableSpecialFunctions();
            return;
        }
        // Empties the change sets so that this drag merges only its own records; marks made
        // earlier stay on their records.
        m_Marking.Clear();
        BeginTrack(x, y);
        return;
    }
    if (m_bMarkOneByOne) {
        if (!InPlotRect(x, y)) {
            DisableSpecialFunctions();
            return;
        }
        // The mode stays on after the click, so each further click toggles another record, and
        // each needs empty change sets. A click that hits nothing leaves them empty, and the merge
        // then changes no marks.
        m_Marking.Clear();
        m_Marking.ToggleAt(x, y);
        AfterMouseMarking();
        return;
    }
    if (m_eNewDrawObjectType != drawNone) {
        PlaceDrawItem(x, y);
        return;
    }
    // Window managers take Alt with a drag: a plain click on an item selects it too.
    if (GrabDrawItem(x, y))
        return;
    // Reached with no mode on and no item grabbed. Holding Ctrl suppresses the pop-up, as does an
    // answer without lines.
    if (m_bObjectInfo && !keys.bCtrl && pane.HasPlot() && pane.FindLayout()) {
        int32_t px = x, py = y;
        std::vector<std::string> lines;
        if (pane.GetObjectInfo(px, py, &lines) && !lines.empty())
            m_Host.ShowObjectInfo(px, py, lines);
    }
}

void CPaneInteraction::OnMouseMove(int32_t x, int32_t y)
{
    // Tested before the modes because PlaceDrawItem and GrabDrawItem leave no mode on during an
    // item drag; the IsInSpecialMode test below would end the method.
    if (m_DrawTrack) {
        const SDevRect r = m_DrawTrack->Adjust(x, y);
        m_Host.DrawItemFeedback(&r, m_DrawTrack->AsLine(), m_DrawTrack->IsSize());
        return;
    }
    if (m_bTracking) {
        // The start corner is read back from m_rcTrack at each move, so left and top must go on
        // holding the press point. A drag up and left from (50, 40) to (20, 10) gives {50, 40, 20,
        // 10}; EndTrack puts the sides in order.
        const SDevRect r = ClampToBound({m_rcTrack.left, m_rcTrack.top, x, y}, m_rcBound);
        const SDevRect old = m_Shown.value_or(SDevRect{});
        m_rcTrack = r;
        // On the first move m_Shown is empty and the old outline is passed as null, so the host
        // does not take away a band that was never drawn.
        m_Host.DrawBand(m_Shown ? &old : nullptr, &m_rcTrack);
        m_Shown = m_rcTrack;
        return;
    }
    if (!IsInSpecialMode())
        return;
    if (!m_Host.HasCapture())
        m_Host.CaptureMouse();
    const auto size = m_View.GetWindow().ClientSize();
    // Tests the client area, not the plot frame, with the far edges excluded: in a window 200 wide
    // x = 199 is inside and 200 is not. The cursor can thus show a mark or place shape where a
    // click would still end the mode.
    const bool bInside = x >= 0 && y >= 0 && x < size[0] && y < size[1];
    if (Mode() == EPointerMode::Rotate) {
        const SRotationZone z = RotationZoneAt(size[0], size[1], x, y);
        // Kept for the next click, which rotates by this zone.
        m_nRotateZone = z.nZone;
        m_Host.SetCursor(z.nCursor);
        return;
    }
    if (Mode() == EPointerMode::DrawItem) {
        m_Host.SetCursor(bInside ? CURSOR_PLACE : CURSOR_NO);
        return;
    }
    m_Host.SetCursor(bInside ? CURSOR_MARK : CURSOR_NO);
}

void CPaneInteraction::BeginTrack(int32_t x, int32_t y)
{
    // The frame is copied once, so the whole drag is cut at the same bounds. The band starts with
    // no size, and nothing is drawn until the first move.
    m_rcBound = Pane().m_State.m_rcFrame;
    m_rcTrack = {x, y, x, y};
    m_Shown.reset();
    m_bTracking = true;
    if (!m_Host.HasCapture())
        m_Host.CaptureMouse();
}

void CPaneInteraction::EndTrack(bool bApply)
{
    // Cleared first, so a nested call that tests m_bTracking does not end the band a second time.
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
        // Nothing is scaled here: the frame is stored, m_bRangePending is raised and a paint with
        // REDRAW_DRAW is requested.
        pane.m_State.m_rcZoomFrame = r;
        pane.m_State.m_bRangePending = true;
        pane.m_nDrawState = REDRAW_DRAW;
        m_View.GetWindow().Invalidate(false);
        return;
    }
    if (m_bMarkWithRectangle) {
        // The mode stays on, so another rectangle can be dragged at once. A press and release on
        // one point gives a rectangle of no size, which still marks the records exactly there, as
        // MarkInRect includes its borders.
        m_Marking.MarkInRect(r);
        AfterMouseMarking();
    }
}

void CPaneInteraction::OnLButtonUp(int32_t x, int32_t y)
{
    if (m_DrawTrack) {
        EndDrawTrack(true, x, y);
        return;
    }
    if (!m_bTracking)
        return;
    // Takes the release point into the band, since no move need have been reported for it;
    // EndTrack works from m_rcTrack and gets no point of its own.
    OnMouseMove(x, y);
    EndTrack(true);
}

bool CPaneInteraction::OnKeyDown(int32_t nKey, SPointerKeys keys)
{
    if (nKey == KEY_ESCAPE) {
        // Not taken when there is nothing to end, so the caller can give Esc another use.
        if (!IsInSpecialMode() && !m_bTracking)
            return false;
        DisableSpecialFunctions();
        return true;
    }
    if (Pane().m_State.m_bRotateMode) {
        RotateByKey(nKey, keys.bCtrl);
        // While rotating, a key that ApplyRotationKey ignores counts as taken too, which keeps it
        // from reaching the item handling below.
        return true;
    }
    // A selected item takes Delete and the arrows; the arrows then do not step the components.
    CSubView& pane = Pane();
    CDrawObject* p = pane.SelectedDrawing();
    // An item being dragged is not moved or deleted by keys, as m_DrawTrack was built from it.
    if (!p || m_DrawTrack)
        return false;
    int32_t dx = 0, dy = 0;
    switch (nKey) {
    case KEY_DELETE:
        pane.DeleteDrawing(p);
        // The deleted item must not stay behind as the view's last selected one.
        m_pDrawObject = nullptr;
        RepaintItems();
        return true;
    case KEY_LEFT:
        dx = -1;
        break;
    case KEY_RIGHT:
        dx = 1;
        break;
    case KEY_UP:
        // Up is negative because device coordinates grow downwards.
        dy = -1;
        break;
    case KEY_DOWN:
        dy = 1;
        break;
    default:
        return false;
    }
    p->MoveBy(pane.m_State.m_rcFrame, dx, dy);
    RepaintItems();
    return true;
}

void CPaneInteraction::OnLButtonDblClk(int32_t, int32_t)
{
    // The first press of the double click has already selected the item under the mouse through
    // GrabDrawItem, and the selection outlasts the release, so the command finds it.
    if (CanRunDrawCommand(ID_DRAW_PROPERTIES))
        RunDrawCommand(ID_DRAW_PROPERTIES);
}

// --- draw items ---

CDrawObject* CPaneInteraction::DrawObject() const
{
    return Pane().LocateDrawing(m_pDrawObject);
}

bool CPaneInteraction::DrawAllowed() const
{
    CSubView& pane = Pane();
    return pane.HasPlot() && pane.m_State.m_bGraphic && pane.IsAllowed(CMD_DRAW);
}

void CPaneInteraction::RepaintItems()
{
    // Erasing is painting again: the image copy, the marks, then the items.
    CSubView& pane = Pane();
    // Raises the state and does not lower it: a full redraw already pending would otherwise shrink
    // to a copy of the old picture.
    if (pane.m_nDrawState < REDRAW_COPY)
        pane.m_nDrawState = REDRAW_COPY;
    m_Host.Repaint();
}

void CPaneInteraction::PlaceDrawItem(int32_t x, int32_t y)
{
    bool bCreated = true;
    CSubView& pane = Pane();
    if (!InPlotRect(x, y)) {
        if (m_Host.HasCapture())
            m_Host.ReleaseMouse();
        // No item was made, yet true is passed, which leaves out the UpdateFullRange of a failed
        // creation.
        EndNewDrawObject(bCreated);
        return;
    }
    const int32_t nKind = m_eNewDrawObjectType;
    CDrawObject* p = pane.AddDrawing(nKind);
    if (!p) {
        EndNewDrawObject(false);
        return;
    }
    m_pDrawObject = p;
    // Starts without size at the click; for a line the drag gives it its extent, in EndDrawTrack.
    p->SetDeviceRect({x, y, x, y});
    if (nKind == drawText) {
        // The capture goes before the dialog opens, which needs the mouse for itself.
        if (m_Host.HasCapture())
            m_Host.ReleaseMouse();
        // The mode ends before the dialog: Esc in the dialog ends nothing else.
        m_eNewDrawObjectType = drawNone;
        if (!p->SelectProperties(m_pDrawDialogs)) {
            pane.DeleteDrawing(p);
            m_pDrawObject = nullptr;
            bCreated = false;
        }
        RepaintItems();
    } else {
        if (!m_Host.HasCapture())
            m_Host.CaptureMouse();
        // Hidden while the outline stands in for it; EndDrawTrack shows it again once the line is
        // kept.
        p->m_bShown = false;
        // The press point is the fixed end, and the first outline, drawn below, has both ends
        // there.
        m_DrawTrack = CDrawTrack::Size(*p, pane.m_State.m_rcFrame, SDevPoint{x, y});
        m_bNewLine = true;
        const SDevRect r = m_DrawTrack->Adjust(x, y);
        m_Host.DrawItemFeedback(&r, m_DrawTrack->AsLine(), true);
    }
    // For a line this ends the placing mode while the drag goes on in m_DrawTrack, so one command
    // places one item. It is also why EndDrawTrack finds no mode on and releases the capture.
    EndNewDrawObject(bCreated);
}

bool CPaneInteraction::GrabDrawItem(int32_t x, int32_t y)
{
    if (!DrawAllowed())
        return false;
    CSubView& pane = Pane();
    CDrawObject* p = pane.HitTestDrawing(x, y);
    if (!p)
        return false;
    m_pDrawObject = p;
    p->m_bSelected = true;
    // Code 1 moves the whole item; another code resizes it against the fixed point that
    // AnchorPoint gives for it.
    const int32_t nCode = p->HitTest(x, y);
    const SDevRect& bounds = pane.m_State.m_rcFrame;
    if (nCode == 1)
        m_DrawTrack = CDrawTrack::Move(*p, bounds, SDevPoint{x, y});
    else
        m_DrawTrack = CDrawTrack::Size(*p, bounds, p->AnchorPoint(nCode));
    // Marks the item as an existing one, so EndDrawTrack does not delete it when it is dropped
    // where it was or the drag is cancelled.
    m_bNewLine = false;
    // A text is sized by moving it.
    if (p->GetObjectType() == drawText && m_DrawTrack->IsSize())
        m_DrawTrack = CDrawTrack::Move(*p, bounds, SDevPoint{x, y});
    if (!m_Host.HasCapture())
        m_Host.CaptureMouse();
    RepaintItems();
    return true;
}

void CPaneInteraction::EndDrawTrack(bool bApply, int32_t x, int32_t y)
{
    // Callers must have tested m_DrawTrack. It is copied and reset before the release below, so an
    // OnCaptureLost caused by that release finds no drag and does not end it twice.
    const CDrawTrack track = *m_DrawTrack;
    m_DrawTrack.reset();
    m_Host.DrawItemFeedback(nullptr, false, false);
    // While a mode is on the capture belongs to that mode and is kept.
    if (m_Host.HasCapture() && !IsInSpecialMode())
        m_Host.ReleaseMouse();
    CSubView& pane = Pane();
    // The item may have left the pane during the drag, so the pointer is looked up again before
    // use.
    CDrawObject* p = pane.LocateDrawing(m_pDrawObject);
    // Moved to a local so that the early returns below leave the member false too.
    const bool bNewLine = m_bNewLine;
    m_bNewLine = false;
    if (!p)
        return;
    if (bApply) {
        // Both ends must coincide for the line to be dropped: {30, 30, 30, 30} is deleted, while
        // the level line {30, 30, 80, 30} is kept.
        const SDevRect r = track.Adjust(x, y);
        // A line placed without a drag has no length: it is not kept.
        if (bNewLine && r.left == r.right && r.top == r.bottom) {
            pane.DeleteDrawing(p);
            m_pDrawObject = nullptr;
            RepaintItems();
            return;
        }
        p->SetDeviceRect(r);
    } else if (bNewLine) {
        // A cancelled new line goes altogether. A cancelled move or resize falls through instead
        // and keeps its old rectangle, because SetDeviceRect runs only on apply.
        pane.DeleteDrawing(p);
        m_pDrawObject = nullptr;
        RepaintItems();
        return;
    }
    p->m_bShown = true;
    RepaintItems();
}

bool CPaneInteraction::CanRunDrawCommand(int32_t nId) const
{
    if (!DrawAllowed())
        return false;
    switch (nId) {
    case ID_DRAW_LINE:
    case ID_DRAW_TEXT:
        return true;
    case ID_DRAW_DELETE:
    case ID_DRAW_PROPERTIES:
        return Pane().SelectedDrawing() != nullptr;
    default:
        return false;
    }
}

bool CPaneInteraction::RunDrawCommand(int32_t nId)
{
    // Also guarantees a selected item for Delete and Properties, which is why the pointers below
    // are used without a test.
    if (!CanRunDrawCommand(nId))
        return false;
    CSubView& pane = Pane();
    switch (nId) {
    case ID_DRAW_LINE:
        StartDrawItem(drawLine);
        return true;
    case ID_DRAW_TEXT:
        StartDrawItem(drawText);
        return true;
    case ID_DRAW_DELETE: {
        CDrawObject* p = pane.SelectedDrawing();
        pane.DeleteDrawing(p);
        m_pDrawObject = nullptr;
        RepaintItems();
        return true;
    }
    case ID_DRAW_PROPERTIES: {
        CDrawObject* p = pane.SelectedDrawing();
        m_pDrawObject = p;
        if (p->SelectProperties(m_pDrawDialogs))
            RepaintItems();
        return true;
    }
    default:
        return false;
    }
}

void CPaneInteraction::AfterMouseMarking()
{
    // Marks set by hand need no longer match the significant variables, so the document's flag is
    // dropped.
    m_Doc.SetSignificantMarked(false);
    m_Marking.Apply(false);
}

// Commands that change marks break out of the switch and reach AfterMarking; those that only start
// a mode, are cancelled or are refused return from their case.
bool CPaneInteraction::RunMarkCommand(int32_t nId)
{
    CSubView& pane = Pane();
    const bool bGraphical = pane.m_State.m_bGraphic;
    // A numerical pane refuses all Mark commands, whatever IsAllowed says.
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
        // True forces the picture to be copied again even if the change only adds marks.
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
        // A cancelled selection counts as a handled command, but no mark is touched.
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
        // MarkOutliers updates the panes itself, once for samples and once for variables, so no
        // Apply follows.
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
        // The callback set in the constructor runs for drawn records only; this repaint comes even
        // if the command changed none of those.
        Pane().m_nDrawState = REDRAW_COPY;
        m_Host.Repaint();
    }
}
