#pragma once
// The user's draw objects of a plot pane: lines and texts placed with the mouse (and ellipses read
// from stored panes). Each keeps its position in the plot's units and a device rectangle in pixels
// recomputed from it through the pane's mapping, draws itself on a plot surface after the plot,
// hit-tests a point and is moved or sized by a drag whose rectangle CDrawTrack keeps within the
// plot frame. The property dialogs are reached through IDrawItemDialogs.

#include "platform/Object.h"
#include "plotting/PlotSurface.h"

#include <cstdint>
#include <string>

/// Kinds of draw objects; 2 and 4 make nothing.
inline constexpr int32_t drawNone = 0, drawEllipse = 1, drawRectangle = 2, drawLine = 3, drawFree = 4,
                         drawText = 5;

/// Text anchoring flags: right, centred horizontally (with right), bottom, centred vertically.
inline constexpr int32_t DRAW_ALIGN_RIGHT = 2, DRAW_ALIGN_HCENTER = 6, DRAW_ALIGN_BOTTOM = 8,
                         DRAW_ALIGN_VCENTER = 24;

/// Pen styles of lines: solid, dash, dot, dash dot, dash dot dot.
inline constexpr int32_t kNoOfDrawLineStyles = 5;
/// Colour indices 0 ... 42 of the scheme.
inline constexpr int32_t kNoOfDrawColors = 43;
inline constexpr int32_t kMinDrawLineWidth = 1, kMaxDrawLineWidth = 20;

/// A position in plot units: x1, x2 map onto left, right and y1, y2 onto top, bottom.
struct SWorldRect {
    float x1 = 0.0f, y1 = 1.0f, x2 = 1.0f, y2 = 0.0f;
    bool operator==(const SWorldRect&) const = default;
};

/// What the text dialog edits.
struct STextProps {
    std::string sText;
    int32_t nSizeStep = 0;
    int32_t nAlign = 0;
    int32_t nColor = 0;
    std::string sFace;
};

/// What the line dialog edits.
struct SLineProps {
    int32_t nColor = 0;
    int32_t nStyle = 0;
    int32_t nWidth = 1;
};

/// The property dialogs; each returns true after OK with the values changed in place.
class IDrawItemDialogs {
public:
    virtual ~IDrawItemDialogs() = default;
    virtual bool TextProperties(STextProps& p) = 0;
    virtual bool LineProperties(SLineProps& p) = 0;
};

/// The pen of a line style (0 ... 4) in a colour and pixel width.
SPen DrawPen(int32_t nStyle, PlotColor color, int32_t nWidth);

class CDrawObject : public plat::CObject {
    DECLARE_SERIAL(CDrawObject)

public:
    CDrawObject() = default;
    explicit CDrawObject(int32_t nKind) : m_nObjectType(nKind) {}
    ~CDrawObject() override = default;

    int32_t GetObjectType() const { return m_nObjectType; }
    /// Copies everything but the erasing guard.
    virtual void CopyFrom(const CDrawObject& src);
    void Serialize(plat::CArchive& ar) override;

    /// Opens the object's dialog; true when the user confirmed a change.
    virtual bool SelectProperties(IDrawItemDialogs* pDialogs);
    /// 0 miss, 1 the body, above 1 a handle.
    virtual int32_t HitTest(int32_t x, int32_t y) const;
    /// The device point that stays fixed while the handle is dragged.
    virtual SDevPoint AnchorPoint(int32_t nCode) const;
    /// Draws the object (when shown); a text measures itself first when it must.
    virtual void Draw(IPlotSurface& surface);
    /// Pixels per unit, device origin, plot origin and the pane's font size (texts only).
    virtual void SetMapping(float fPixPerUnitX, float fPixPerUnitY, int32_t nDevOrgX, int32_t nDevOrgY,
                            float fOrgX, float fOrgY, int32_t nBaseSize);

    /// The device rectangle, the world rectangle computed from it (kept when a scale is zero).
    void SetDeviceRect(const SDevRect& r);
    /// The device rectangle computed from the world rectangle.
    void WorldToDevice();
    /// The keyboard move: by at most (dx, dy) with the normalised rectangle kept inside bounds.
    void MoveBy(const SDevRect& bounds, int32_t dx, int32_t dy);
    /// The device rectangle with left <= right and top <= bottom.
    SDevRect NormalDevRect() const;
    /// Whether a drag of this object draws a line (else a rectangle).
    bool TracksAsLine() const { return m_nObjectType == drawLine; }

    int32_t m_nObjectType = drawNone;
    float m_fPixPerUnitX = 1.0f, m_fPixPerUnitY = 1.0f;
    int32_t m_nDevOrgX = 0, m_nDevOrgY = 0;
    float m_fOrgX = 0.0f, m_fOrgY = 0.0f;
    SWorldRect m_WorldRect;
    SDevRect m_DevRect{0, 0, 1, 1};
    int32_t m_nLineWidth = 1;
    int32_t m_nLineStyle = 0;
    int32_t m_nColorIndex = 1;
    bool m_bShown = true;
    bool m_bSelected = false;

protected:
    int32_t ToDevX(float x) const;
    int32_t ToDevY(float y) const;
    /// The selection square about (x, y).
    static void DrawMarker(IPlotSurface& surface, int32_t x, int32_t y);
    /// Reads and checks the fields every kind stores.
    void SerializeBase(plat::CArchive& ar);
};

class CDrawText : public CDrawObject {
    DECLARE_SERIAL(CDrawText)

public:
    CDrawText() : CDrawObject(drawText) {}
    void CopyFrom(const CDrawObject& src) override;
    void Serialize(plat::CArchive& ar) override;
    bool SelectProperties(IDrawItemDialogs* pDialogs) override;
    int32_t HitTest(int32_t x, int32_t y) const override;
    SDevPoint AnchorPoint(int32_t nCode) const override;
    void Draw(IPlotSurface& surface) override;
    void SetMapping(float fPixPerUnitX, float fPixPerUnitY, int32_t nDevOrgX, int32_t nDevOrgY, float fOrgX,
                    float fOrgY, int32_t nBaseSize) override;
    /// Fits the world rectangle to the text's extent on the surface, keeping the anchored edge
    /// (or centre); a zero scale keeps the world rectangle.
    void RecalculateSize(IPlotSurface& surface);
    /// The font at the surface's vertical resolution.
    SFontSpec Font(const IPlotSurface& surface) const;
    int32_t PointSize() const { return m_nBaseSize + 2 * m_nSizeStep; }

    int32_t m_nAlign = 0;
    std::string m_strText;
    std::string m_strFontName = "Arial";
    int32_t m_nSizeStep = 0;
    int32_t m_nBaseSize = 0;
    bool m_bRecalc = false;
};

class CDrawLine : public CDrawObject {
    DECLARE_SERIAL(CDrawLine)

public:
    CDrawLine() : CDrawObject(drawLine) {}
    void Serialize(plat::CArchive& ar) override;
    bool SelectProperties(IDrawItemDialogs* pDialogs) override;
    /// 2 near the first end, 32 near the second, 1 on the line.
    int32_t HitTest(int32_t x, int32_t y) const override;
    SDevPoint AnchorPoint(int32_t nCode) const override;
    void Draw(IPlotSurface& surface) override;
    /// The pen width in pixels at a horizontal resolution.
    int32_t PenWidth(int32_t nPpiX) const;
};

/// An ellipse inscribed in its device rectangle; stored as a plain draw object of kind 1. It is
/// selected inside its outline, moved by its body and sized by its first or last corner.
class CDrawEllipse : public CDrawObject {
public:
    CDrawEllipse() : CDrawObject(drawEllipse) {}
    bool SelectProperties(IDrawItemDialogs*) override { return true; }
    /// 2 near the first corner, 32 near the last (of the normalised rectangle), 1 inside.
    int32_t HitTest(int32_t x, int32_t y) const override;
    /// The opposite corner of a corner; the last corner for the body.
    SDevPoint AnchorPoint(int32_t nCode) const override;
    void Draw(IPlotSurface& surface) override;
};

/// A drag that moves or sizes a draw object: the feedback rectangle for each mouse position and,
/// at the end, the object's new device rectangle.
class CDrawTrack {
public:
    /// A move from the grab point.
    static CDrawTrack Move(const CDrawObject& obj, const SDevRect& bounds, SDevPoint grab);
    /// A resize whose fixed corner is the anchor.
    static CDrawTrack Size(const CDrawObject& obj, const SDevRect& bounds, SDevPoint anchor);
    /// The rectangle shown for the mouse at (x, y), not normalised (a line runs left-top to right-bottom).
    SDevRect Adjust(int32_t x, int32_t y) const;
    bool IsSize() const { return m_bSize; }
    bool AsLine() const { return m_bLine; }

private:
    bool m_bSize = false;
    bool m_bLine = false;
    SDevRect m_Bounds{};
    SDevPoint m_Size{};   ///< width and height, signed for a line
    SDevPoint m_Offset{}; ///< grab point less the first corner
    SDevPoint m_Anchor{};
};
