/*
 * Keeps draw calls in one vector per kind, in call order, so a test can let the grid paint and
 * then query the result. Fills are stored cut to the current clip and texts with no visible part
 * are dropped, while lines and frames are kept as passed. Each PopClip needs an earlier PushClip,
 * as popping an empty stack is undefined.
 */
#pragma once
// A drawing surface that records what the grid draws, with a fixed-width measurer (6 pixels a
// character) and a clip stack.

#include "grid/GridController.h"

#include <string>
#include <vector>

namespace test {

class RecordingSurface : public IGridSurface {
public:
    struct Text {
        std::string text;
        SGridRect rect;
        EGridAlign align;
        EGridFont font;
        SGridColour colour;
    };
    struct Line {
        int32_t x1, y1, x2, y2;
        SGridColour colour;
    };
    struct Fill {
        SGridRect rect;
        SGridColour colour;
    };

    int32_t nCharWidth = 6;
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Fill> fills;
    std::vector<Fill> frames;

    int32_t TextWidth(const std::string& s, EGridFont) override
    {
        // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter measures 6, not 12.
        int32_t n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80)
                ++n;
        return n * nCharWidth;
    }
    void FillRect(const SGridRect& r, SGridColour c) override { fills.push_back({Clip(r), c}); }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SGridColour c) override
    {
        lines.push_back({x1, y1, x2, y2, c});
    }
    void DrawFrame(const SGridRect& r, SGridColour c, int32_t) override { frames.push_back({r, c}); }
    void DrawText(const std::string& s, const SGridRect& r, EGridAlign a, EGridFont f, SGridColour c,
                  int32_t = -1) override
    {
        if (!IsVisible(r))
            return;
        // Stores the uncut rectangle, so TextAt finds half-hidden text at the corner the caller
        // passed.
        texts.push_back({s, r, a, f, c});
    }
    bool IsVisible(const SGridRect& r) const override { return !Clip(r).IsEmpty(); }
    // Pushes the intersection with the current clip, so nesting only narrows and Clip needs just
    // the top entry.
    void PushClip(const SGridRect& r) override { clips.push_back(Clip(r)); }
    void PopClip() override { clips.pop_back(); }

    /// The texts drawn at a rectangle's top-left corner, the last one drawn first.
    const Text* TextAt(int32_t left, int32_t top) const
    {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if (it->rect.left == left && it->rect.top == top)
                return &*it;
        return nullptr;
    }
    // Returns the earliest match, unlike TextAt; both pointers go stale once DrawText records
    // again or Clear runs.
    const Text* FindText(const std::string& s) const
    {
        for (const Text& t : texts)
            if (t.text == s)
                return &t;
        return nullptr;
    }
    void Clear()
    {
        // The clip stack stays, so a Clear between push and pop keeps them paired.
        texts.clear();
        lines.clear();
        fills.clear();
        frames.clear();
    }

private:
    SGridRect Clip(SGridRect r) const
    {
        if (clips.empty())
            return r;
        const SGridRect& c = clips.back();
        // Without overlap the result is inverted: 0..10 against a clip of 20..30 gives left 20,
        // right 10.
        return {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                std::min(r.bottom, c.bottom)};
    }
    std::vector<SGridRect> clips;
};

} // namespace test
