#pragma once
// What a pane view does with the mouse and the keys: the special modes (rotation, frame scaling,
// marking with a rectangle or one by one), each holding the mouse capture while it is on and ended
// by Esc, a click outside the plot frame, a lost capture or the context menu; the rubber band of
// frames and marking rectangles, cut at the plot frame; rotation by zone and key; object
// information and full screen on a click; and the Mark commands. The window gives the capture,
// cursors, the band's drawing and the pop-ups through IPointerHost.

#include "plotting/DrawObjects.h"
#include "viewing/PaneMarking.h"
#include "viewing/PointerRules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CSubView;
class CViewerView;

class IPointerHost {
public:
    virtual ~IPointerHost() = default;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetCursor(int32_t nCursor) = 0;
    /// The band's outline moves: the old one (if any) is taken away, the new one (if any) shown.
    virtual void DrawBand(const SDevRect* pOld, const SDevRect* pNew) = 0;
    /// The object information pop-up for a client point with its name and value lines.
    virtual void ShowObjectInfo(int32_t /*x*/, int32_t /*y*/, const std::vector<std::string>& /*lines*/) {}
    /// Shows the pane full screen; false when nothing was shown (a numerical pane).
    virtual bool ShowFullScreen() { return false; }
    /// The window is painted again (without erasing).
    virtual void Repaint() = 0;
    /// The outline of a draw item being moved or sized (a line, or a rectangle; dashed while
    /// sizing), or none.
    virtual void DrawItemFeedback(const SDevRect* /*pRect*/, bool /*bLine*/, bool /*bDashed*/) {}
};

/// The modifier keys of a click or key.
struct SPointerKeys {
    bool bShift = false;
    bool bCtrl = false;
    bool bAlt = false;
};

enum class EPointerMode { None, Rotate, Frame, MarkRectangle, MarkOneByOne, DrawItem };

/// Draw-item command ids.
inline constexpr int32_t ID_DRAW_LINE = 42409, ID_DRAW_TEXT = 42411, ID_DRAW_DELETE = 42412,
                         ID_DRAW_PROPERTIES = 42413;

/// Mark command ids.
inline constexpr int32_t ID_MARK_OUTLIERS = 42415, ID_MARK_RECTANGLE = 42416, ID_MARK_ONE_BY_ONE = 42418,
                         ID_MARK_TEST_SAMPLES = 42419, ID_MARK_EVENLY = 42420, ID_MARK_SIGNIFICANT = 42421,
                         ID_UNMARK_ALL = 42422, ID_REVERSE_MARKING = 42426;

class CPaneInteraction {
public:
    CPaneInteraction(CViewerView& view, IPointerHost& host, IMarkDocument& doc);
    ~CPaneInteraction();
    CPaneInteraction(const CPaneInteraction&) = delete;
    CPaneInteraction& operator=(const CPaneInteraction&) = delete;

    // --- modes ---
    void StartRotation();
    /// Frame (mode 1) or Exact Frame (mode 2): the mode before the frame is kept.
    void StartFrame(int32_t nScaleMode);
    void StartMarkWithRectangle();
    void StartMarkOneByOne();
    /// The next click in the plot frame places an item of the kind (3 line, 5 text).
    void StartDrawItem(int32_t nKind);
    EPointerMode Mode() const;
    bool IsInSpecialMode() const { return Mode() != EPointerMode::None; }
    /// Ends the first mode that is on (rotation, frame, one by one, rectangle, new draw item),
    /// releasing the capture; a band or item being dragged is dropped.
    void DisableSpecialFunctions();

    // --- pointer and keys ---
    void OnLButtonDown(int32_t x, int32_t y, SPointerKeys keys);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonUp(int32_t x, int32_t y);
    /// The capture went elsewhere: every mode ends.
    void OnCaptureLost();
    /// Before the context menu opens: every mode ends and the window is painted again.
    void OnContextMenu();
    /// True when the key was taken (Esc, rotation keys while rotating, Delete and the arrows with a
    /// selected draw item).
    bool OnKeyDown(int32_t nKey, SPointerKeys keys);
    /// A double click: the selected draw item's properties.
    void OnLButtonDblClk(int32_t x, int32_t y);

    // --- draw items ---
    /// Runs a draw-item command (ids above); false when it is not one or not enabled.
    bool RunDrawCommand(int32_t nId);
    /// Whether the draw-item command may run now.
    bool CanRunDrawCommand(int32_t nId) const;
    /// The property dialogs of the draw items (none: Item Properties does nothing, a new text is
    /// removed).
    void SetDrawDialogs(IDrawItemDialogs* p) { m_pDrawDialogs = p; }
    int32_t NewDrawObjectType() const { return m_eNewDrawObjectType; }
    /// The item the view last placed or selected, while it is still the pane's.
    CDrawObject* DrawObject() const;
    bool IsDraggingItem() const { return m_DrawTrack.has_value(); }

    bool IsTracking() const { return m_bTracking; }
    const SDevRect& TrackRect() const { return m_rcTrack; }
    int32_t RotateZone() const { return m_nRotateZone; }
    /// The viewpoint of the pane's three-dimensional plot.
    SViewAngles GetAngles() const;
    void SetAngles(const SViewAngles& a);

    // --- Mark commands ---
    /// Runs a Mark command (ids above); false when it is not one or not enabled.
    bool RunMarkCommand(int32_t nId);
    CPaneMarking& Marking() { return m_Marking; }
    CViewerView& View() const { return m_View; }
    /// The selection of the evenly distributed samples (false: cancelled).
    std::function<bool(std::vector<uint8_t>&)> m_SelectSamples;
    /// The jack-knife significance flags of the X-variables.
    std::function<std::vector<uint8_t>()> m_SignificantXVars;
    /// The result's outlier sets: samples, X-variables, Y-variables (after the X-variables).
    std::function<void(CSet&, CSet&, CSet&)> m_OutlierSets;

    /// Whether the view shows object information on a click (off with too few tool tips).
    bool m_bObjectInfo = true;

private:
    CSubView& Pane() const;
    bool InPlotRect(int32_t x, int32_t y) const;
    void EndRotation();
    void RotateByKey(int32_t nKey, bool bCtrl);
    void BeginTrack(int32_t x, int32_t y);
    void EndTrack(bool bApply);
    void AfterMouseMarking();
    void AfterMarking();
    void PlaceDrawItem(int32_t x, int32_t y);
    void EndNewDrawObject(bool bCreated);
    /// Selects the item under the point and starts its move or resize; false when none is there.
    bool GrabDrawItem(int32_t x, int32_t y);
    void EndDrawTrack(bool bApply, int32_t x, int32_t y);
    /// The pane's items are painted again over the image copy.
    void RepaintItems();
    bool DrawAllowed() const;

    CViewerView& m_View;
    IPointerHost& m_Host;
    IMarkDocument& m_Doc;
    CSubViewMarkPane m_MarkPane;
    CPaneMarking m_Marking;
    bool m_bMarkWithRectangle = false;
    bool m_bMarkOneByOne = false;
    int32_t m_nRotateZone = 0;
    bool m_bTracking = false;
    SDevRect m_rcBound{};
    SDevRect m_rcTrack{};
    std::optional<SDevRect> m_Shown;
    /// The viewpoint of a pane whose plot keeps none of its own.
    SViewAngles m_Angles;
    int32_t m_eNewDrawObjectType = 0;
    CDrawObject* m_pDrawObject = nullptr;
    std::optional<CDrawTrack> m_DrawTrack;
    /// The drag places a new line (removed again when it has no length).
    bool m_bNewLine = false;
    IDrawItemDialogs* m_pDrawDialogs = nullptr;
};
