#pragma once
// A drawing surface that draws nothing and logs every primitive in device coordinates, with fixed
// text metrics: 7 x 13 pixels a character, ascent 10. For tests of the drawing context and layouts.

#include "plotting/PlotSurface.h"

#include <string>
#include <vector>

class CRecordingSurface : public IPlotSurface {
public:
    enum class EKind { Line, Polygon, Rectangle, Ellipse, RoundRect, Text, Pixel };
    struct SRecord {
        EKind kind;
        std::vector<SDevPoint> pts; ///< line ends, polygon corners, a pixel, the text's top left
        SDevRect rect;              ///< rectangle, ellipse, round rectangle; the clip of a text
        SPen pen;
        SBrush brush;
        PlotColor color = 0; ///< pixel and text colour
        std::string text;
        SFontSpec font;
    };

    CRecordingSurface(int32_t nWidth, int32_t nHeight, int32_t nPpi = 96, bool bPrinter = false)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_nPpi(nPpi), m_bPrinter(bPrinter)
    {}

    int32_t Width() const override { return m_nWidth; }
    int32_t Height() const override { return m_nHeight; }
    int32_t PpiX() const override { return m_nPpi; }
    int32_t PpiY() const override { return m_nPpi; }
    bool IsPrinter() const override { return m_bPrinter; }

    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen) override;
    void Polygon(const SDevPoint* pts, size_t n, const SPen& pen, const SBrush& brush) override;
    void Rectangle(const SDevRect& r, const SPen& pen, const SBrush& brush) override;
    void Ellipse(const SDevRect& r, const SPen& pen, const SBrush& brush) override;
    void RoundRect(const SDevRect& r, int32_t cornerW, int32_t cornerH, const SPen& pen,
                   const SBrush& brush) override;
    void Text(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
              const SDevRect& clip) override;
    void TextExtent(std::string_view text, const SFontSpec& font, int32_t& cx, int32_t& cy) override;
    SFontMetrics FontMetrics(const SFontSpec& font) override;
    void Pixels(const SDevPoint* pts, size_t n, PlotColor color) override;

    /// Records of one kind, in order.
    std::vector<SRecord> Of(EKind kind) const;

    std::vector<SRecord> records;

private:
    int32_t m_nWidth, m_nHeight, m_nPpi;
    bool m_bPrinter;
};
