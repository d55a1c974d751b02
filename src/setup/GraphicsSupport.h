#pragma once
// The thumbnail of a model's explained variance that dialogs show for a result file or a result
// in memory: the validation variance against the number of components as a small curve, a dot
// at the suggested number of components and the number calculated in tiny digits, over a
// background of four tiles. It draws on a surface interface (the window layer paints it on a
// device context; tests record it) and remembers the last picture so that repainting the same
// file or result only copies it.

#include <cstdint>
#include <string>
#include <vector>

class CResData;

struct SThumbRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

/// Colours as 0xRRGGBB.
inline constexpr uint32_t THUMB_RED = 0xFF0000, THUMB_GREEN = 0x00FF00, THUMB_BLACK = 0x000000;

/// Background tiles: 60 x 50 pixels each.
enum EThumbTile : int32_t {
    TILE_TOP_LEFT = 0,
    TILE_TOP_RIGHT = 1,
    TILE_BOTTOM_LEFT = 2,
    TILE_BOTTOM_RIGHT = 3
};
inline constexpr int32_t THUMB_TILE_WIDTH = 60, THUMB_TILE_HEIGHT = 50;
/// Digit glyphs: 3 x 5 pixels, 4 pixels apart in their strip.
inline constexpr int32_t THUMB_DIGIT_WIDTH = 3, THUMB_DIGIT_HEIGHT = 5, THUMB_DIGIT_PITCH = 4;

/// The glyph of a digit: five rows of three bits (bit 2 the left pixel); 0 for other values.
uint8_t ThumbDigitRow(int32_t nDigit, int32_t nRow);

/// What a thumbnail draws on.
class IThumbSurface {
public:
    virtual ~IThumbSurface() = default;
    /// The tile's pixels from (sx, sy), w x h of them, at (x, y) through the tile's mask.
    virtual void DrawTile(int32_t nTile, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                          int32_t sy) = 0;
    /// The glyph of the digit with its top-left pixel at (x, y), through the strip's mask.
    virtual void DrawDigit(int32_t nDigit, int32_t x, int32_t y) = 0;
    virtual void SetPixel(int32_t x, int32_t y, uint32_t nColour) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    /// A line from the current position to (x, y), which becomes the current position.
    virtual void LineTo(int32_t x, int32_t y, uint32_t nColour) = 0;
    /// A filled ellipse in the rectangle (outline and fill in the colour).
    virtual void Ellipse(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t nColour) = 0;
    /// Keeps the rectangle's pixels as the cached picture (replacing an earlier one); false when
    /// that failed (no cache then).
    virtual bool SaveCache(const SThumbRect& rect) = 0;
    /// Copies the cached picture to the rectangle.
    virtual void PaintCache(const SThumbRect& rect) = 0;
};

/// The numbers a thumbnail shows.
struct SExplainedVariance {
    /// Explained validation variance by number of components (row k = k components).
    std::vector<float> values;
    int32_t nCalculated = 0; ///< components calculated
    int32_t nSuggested = 0;  ///< suggested number of components
};

/// The result's explained validation variance (total X for PCA, total Y otherwise) and its model
/// numbers; false for another kind of result. Values stay empty when the result lacks the matrix.
bool GetExplainedVariance(CResData& res, SExplainedVariance& out);
/// The same read from a result file (only a regular file of a PCA, PLS1, PLS2, PCR or three-way
/// PLS result is read); file errors pass on.
bool ReadExplainedVariance(const std::string& sPath, SExplainedVariance& out);

class CGraphicsSupport {
public:
    /// Thumbnail of a result file: from the cache when the same path was drawn last (names that
    /// differ in letter case are other files), otherwise the background and, for a model result,
    /// its curve.
    void DrawExplainedVariance(const std::string& sPath, IThumbSurface& s, const SThumbRect& rect);
    /// Thumbnail of a result in memory (null: the background); from the cache when the result's
    /// creation time equals that of the cached one.
    void DrawExplainedVariance(CResData* pRes, IThumbSurface& s, const SThumbRect& rect);
    /// The curve part: digits, curve and dot within the rectangle.
    static void DrawExplainedVariancePlot(const SExplainedVariance& ev, IThumbSurface& s,
                                          const SThumbRect& rect);
    /// The four background tiles meeting the rectangle's corners.
    static void DrawEmptyPicture(IThumbSurface& s, const SThumbRect& rect);

    bool HasCache() const { return m_bCached; }
    const std::string& GetCachedFileName() const { return m_sFileName; }

private:
    bool CacheDrawing(IThumbSurface& s, const SThumbRect& rect);

    bool m_bCached = false;
    std::string m_sFileName;
    int64_t m_tCreated = 0;
};
