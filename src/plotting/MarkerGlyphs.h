#pragma once
// The plot marker glyphs as text bitmaps, one per size (11, 17, 23 and 33 pixels).

inline constexpr int kNumMarkerSizes = 4;
extern const char* const kMarkerGlyphPbm[kNumMarkerSizes];
