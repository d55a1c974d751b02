// A pane drawn again after a change draws what a pane drawn for the first time after the same change
// draws: the texts it measured before (kept across its drawings) never stand in for new ones.

#include "ViewerFixture.h"

#include "plotting/Graph2DLayout.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "plotting/SubViewState.h"
#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace viewer_test;

namespace {

// A document opened on the PCA result, whose pane 0 is drawn. Two of these built alike start from
// the same state, which lets a test compare a used pane with an unused one. The hooks are declared
// first so that they outlive the document.
struct SViewer {
    SViewer()
    {
        doc.SetResultDataPtr(MakeOliveOilPca());
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    CSubView& Pane() { return dynamic_cast<CSubView&>(*doc.GetSubView(0)); }
    test::ScriptedHooks hooks;
    CPreViewerDoc doc;
};

/// Every primitive of a drawing, one line each.
std::vector<std::string> Drawing(CSubView& pane, int32_t w, int32_t h, int32_t ppi = 96)
{
    // Any resolution other than 96 is drawn as a printer page, so the 300 ppi cases need no flag
    // of their own.
    const bool bPrinter = ppi != 96;
    CRecordingSurface surface(w, h, ppi, bPrinter);
    EXPECT_TRUE(pane.Draw(surface, bPrinter));
    std::vector<std::string> out;
    for (const auto& r : surface.records) {
        // Colours, rectangle, font height, text and points go into the line, so a difference in
        // any of them makes two drawings unequal, and a failing comparison prints readable text.
        std::ostringstream s;
        s << static_cast<int>(r.kind) << ' ' << r.color << ' ' << r.pen.color << ' ' << r.brush.color << ' '
          << r.rect.left << ',' << r.rect.top << ',' << r.rect.right << ',' << r.rect.bottom << ' '
          << r.font.height << ' ' << r.text;
        for (const auto& p : r.pts)
            s << ' ' << p.x << ',' << p.y;
        out.push_back(s.str());
    }
    return out;
}

/// Puts the colour table back as it was.
struct SColorTableGuard {
    void Restore() const { CUserDC::GetColorTable() = saved; }
    // Runs on leaving the scope, also when a failed assertion returns early, so a changed table
    // cannot reach another test.
    ~SColorTableGuard() { Restore(); }
    // Copied when the guard is made, so the guard must come before any change to the table.
    const std::array<PlotColor, NUM_TABLE_COLORS> saved = CUserDC::GetColorTable();
};

/// One element's value moved and the pane's range brought up to date.
void MoveFirstScore(CSubView& pane)
{
    CPlotVector* v = pane.GetFirstPlot()->m_pVector1;
    // The data is taken as a copy, changed and set back. A score of 2 becomes 7; the first score
    // would stay the same only at -0.5.
    CFloatArray a = v->GetData();
    a(0, 0) = a(0, 0) * 3.0f + 1.0f;
    v->SetData(a);
    pane.UpdateFullRange(true);
}

} // namespace

TEST(PaneRedraw, EachChangeRedrawsAsAFreshPaneDraws)
{
    constexpr int32_t kW = 800, kH = 600;
    // Each case changes one thing that drawing depends on. Where the change function is empty, the
    // size or resolution of the second drawing is the change; ppi stays 96 unless a case names it.
    const struct Case {
        const char* what;
        std::function<void(CSubView&)> change;
        int32_t w, h, ppi = 96;
    } cases[] = {
        {"data", MoveFirstScore, kW, kH},
        {"scaling", [](CSubView& p) { p.SetCurRange(-10.0f, 10.0f, -5.0f, 5.0f, 0.0f, 0.0f); }, kW, kH},
        {"zoom", [](CSubView& p) { p.ZoomIn(); }, kW, kH},
        {"labels off", [](CSubView& p) { p.GetSubOpt().Set_nMarkerLayout(3); }, kW, kH},
        {"numbers for names", [](CSubView& p) { p.GetSubOpt().Set_nMarkerLayout(5); }, kW, kH},
        {"colours",
         [](CSubView&) {
             auto& t = CUserDC::GetColorTable();
             const auto& dark = CUserDC::GetDarkScheme();
             std::copy(dark.begin(), dark.end(), t.begin());
         },
         kW, kH},
        {"window size", [](CSubView&) {}, 400, 300},
        // A printer page: markers and fonts in the page's pixels.
        {"marker and font size", [](CSubView&) {}, 2400, 1800, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The colour table is shared by both viewers, so it is saved before either is built.
        SColorTableGuard colours;
        SViewer warm;
        CSubView& pane = warm.Pane();
        pane.GetSubOpt().Set_nMarkerLayout(1);
        // This first drawing fills the pane's store of text extents; without it the second drawing
        // would have nothing old to reuse and the test would prove nothing.
        const std::vector<std::string> before = Drawing(pane, kW, kH);
        ASSERT_GT(pane.TextExtents().Size(), 16u); // the names and the scales were measured
        c.change(pane);
        const std::vector<std::string> after = Drawing(pane, c.w, c.h, c.ppi);

        // The colour case has altered the shared table by now. It is put back so that the fresh
        // viewer starts as the warm one did and goes through the same change.
        colours.Restore();
        SViewer fresh;
        CSubView& first = fresh.Pane();
        first.GetSubOpt().Set_nMarkerLayout(1);
        c.change(first);
        // Shows that the comparison pane really starts with nothing measured, even after the
        // change.
        EXPECT_EQ(first.TextExtents().Size(), 0u);
        const std::vector<std::string> expected = Drawing(first, c.w, c.h, c.ppi);

        // The change has to be visible in the drawing; otherwise a pane that ignored it would also
        // pass the equality below.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, expected);
        EXPECT_TRUE(warm.hooks.internalErrors.empty()) << warm.hooks.LastInternalError();
    }
}

TEST(PaneRedraw, ExtentsAreKeptByFontAndForgottenOnAnotherKindOfSurface)
{
    /// Measures a character 7 or 9 pixels wide by its surface.
    class CWideSurface : public CRecordingSurface {
    public:
        using CRecordingSurface::CRecordingSurface;
        void TextExtent(std::string_view text, const SFontSpec&, int32_t& cx, int32_t& cy) override
        {
            // The width depends on the length alone, so "G12" is 27 here, and the call counter
            // shows whether an answer came from the surface or from the cache.
            cx = 9 * static_cast<int32_t>(text.size());
            cy = 15;
            ++calls;
        }
        int calls = 0;
    };
    COutDeviceScope scope(ODEV_SCREEN);
    CTextExtentCache cache;
    CWideSurface wide(200, 100);
    CRecordingSurface narrow(200, 100);
    SFontSpec small, large;
    large.height = 30;
    int32_t cx = 0, cy = 0;
    {
        CUserDC dc(wide, false, 200, 100, 1, 0);
        dc.SetExtentCache(&cache);
        // Asked twice, but the surface is called once: the second answer comes from the cache.
        dc.GetDeviceTextExtent("G12", cx, cy);
        dc.GetDeviceTextExtent("G12", cx, cy);
        EXPECT_EQ(wide.calls, 1);
        EXPECT_EQ(cx, 27);
    }
    EXPECT_TRUE(cache.Find(SFontSpec{}, "G12", cx, cy));
    EXPECT_FALSE(cache.Find(large, "G12", cx, cy)); // another font is measured anew
    // Stored beside the entry of the default font, not over it: the same text gives 54 for the
    // large font and still 27 for the small one.
    cache.Store(large, "G12", 54, 30);
    EXPECT_TRUE(cache.Find(large, "G12", cx, cy));
    EXPECT_EQ(cx, 54);
    EXPECT_TRUE(cache.Find(small, "G12", cx, cy));
    EXPECT_EQ(cx, 27);
    {
        // The recorder measures 7 pixels a character: nothing of the wide surface's is used.
        CUserDC dc(narrow, false, 200, 100, 1, 0);
        dc.SetExtentCache(&cache);
        // The store is emptied as soon as it is attached to a context on a surface of another
        // type, before anything is measured. Had the old entry stayed, the width below would be 27
        // instead of 3 times 7.
        EXPECT_EQ(cache.Size(), 0u);
        dc.GetDeviceTextExtent("G12", cx, cy);
        EXPECT_EQ(cx, 21);
    }
}

TEST(PaneRedraw, EveryStoredExtentIsFoundAgainAsTheTableGrows)
{
    CTextExtentCache cache;
    SFontSpec font;
    // Awkward keys come first: an empty text, a single character, a long one, and "S1", which is
    // also the beginning of "S10".
    std::vector<std::string> texts = {"", "a", std::string(40, 'x'), "S1", "S10"};
    for (int32_t i = 0; i < 2000; ++i)
        texts.push_back("Sample " + std::to_string(i));
    // The width stored is the text's own position in the list, so an entry returned for the wrong
    // text shows up as a wrong number.
    for (size_t i = 0; i < texts.size(); ++i)
        cache.Store(font, texts[i], static_cast<int32_t>(i), static_cast<int32_t>(texts[i].size()));
    // "S1" is at position 3, so the loop below expects 3 and not 99. The size stays at 2005: five
    // texts and the 2000 samples.
    cache.Store(font, "S1", 99, 99); // the first extent of a text stays
    EXPECT_EQ(cache.Size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        // Started at -1, a value that was not stored, so a Find that reports success without
        // filling them in is noticed.
        int32_t cx = -1, cy = -1;
        ASSERT_TRUE(cache.Find(font, texts[i], cx, cy)) << texts[i];
        EXPECT_EQ(cx, static_cast<int32_t>(i)) << texts[i];
        EXPECT_EQ(cy, static_cast<int32_t>(texts[i].size()));
    }
    int32_t cx = 0, cy = 0;
    // Near misses: the number after the last one stored, and the long text with one more
    // character. Neither may match a stored neighbour.
    EXPECT_FALSE(cache.Find(font, "Sample 2000", cx, cy));
    EXPECT_FALSE(cache.Find(font, std::string(41, 'x'), cx, cy));
}

namespace {

/// Every field of every point record, its texts made.
std::vector<std::string> Records(CSubView& pane)
{
    std::vector<std::string> out;
    const CSubViewState& st = *pane.GetState();
    for (int32_t i = 0; i < st.GetNoOfBrowserRecords(); ++i) {
        const CBrowserInfo* r = st.BrowserAt(i);
        // An empty place gets a line of its own, so the records after it keep their positions in
        // the comparison.
        if (!r) {
            out.emplace_back("none");
            continue;
        }
        // Names and labels stand in brackets, so an empty one or one with spaces cannot be
        // confused with the fields next to it.
        std::ostringstream s;
        s << r->m_nPointX << ' ' << r->m_nPointY << ' ' << r->m_rcHit.left << ',' << r->m_rcHit.top << ','
          << r->m_rcHit.right << ',' << r->m_rcHit.bottom << ' ' << r->m_nSpare << " [" << r->m_sName << "] "
          << r->m_nElement << ' ' << r->m_nPlotNo << " [" << r->m_sLabel << "] " << r->m_bMarked
          << r->m_bHidden << r->m_bInside << ' ' << r->m_nProperty << ' ' << r->m_fPlotX << ' '
          << r->m_fPlotY;
        out.push_back(s.str());
    }
    return out;
}

} // namespace

TEST(PaneRedraw, APointRunDrawsAndRecordsWhatThePointByPointPathDoes)
{
    // Builds a name mask of length 15 that shows just the listed positions; an empty list shows
    // none of the name.
    const auto mask = [](std::initializer_list<int> shown) {
        CNameDisplay d;
        d.nLength = 15;
        for (int i : shown)
            d.bPos[static_cast<size_t>(i)] = true;
        return d;
    };
    const struct Case {
        const char* what;
        std::function<void(CSubView&)> change;
        int32_t w, h, ppi = 96;
        // Two cases set this to false: numbers for names and the printer page. They are drawn
        // point by point even with runs allowed, and must still give equal results.
        bool bRun = true; ///< whether the points go in a run
    } cases[] = {
        {"names", [](CSubView&) {}, 800, 600},
        {"labels off", [](CSubView& p) { p.GetSubOpt().Set_nMarkerLayout(3); }, 800, 600},
        {"numbers for names", [](CSubView& p) { p.GetSubOpt().Set_nMarkerLayout(5); }, 800, 600, 96, false},
        {"names cut by the mask",
         [&](CSubView& p) {
             p.GetSubOpt().Set_MarkerName(mask({0, 2, 3}));
         },
         800, 600},
        {"no name shown", [&](CSubView& p) { p.GetSubOpt().Set_MarkerName(mask({})); }, 800, 600},
        // Points beyond the frame, labels turned at its right edge.
        {"zoomed", [](CSubView& p) { p.SetCurRange(-2.0f, 1.0f, -1.0f, 1.5f, 0.0f, 0.0f); }, 800, 600},
        {"small window", [](CSubView&) {}, 240, 180},
        {"a missing score",
         [](CSubView& p) {
             CPlotVector* v = p.GetFirstPlot()->m_pVector2;
             CFloatArray a = v->GetData();
             // Row 3 counts from 0, so the fourth sample loses its value on the second vector. It
             // still has to keep its record.
             a(3, 0) = fMissing;
             v->SetData(a);
             p.UpdateFullRange(true);
         },
         800, 600},
        {"printer page", [](CSubView&) {}, 2400, 1800, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> drawn[2], records[2];
        for (int32_t pass = 0; pass < 2; ++pass) {
            // Each pass has its own viewer, so the second cannot profit from texts or records left
            // by the first.
            SViewer v;
            CSubView& pane = v.Pane();
            pane.GetSubOpt().Set_nMarkerLayout(1);
            c.change(pane);
            auto* layout = dynamic_cast<C2DGraphLayout*>(pane.GetLayout());
            ASSERT_NE(layout, nullptr);
            // Pass 0 allows runs and pass 1 forbids them. The switch must be set before the
            // drawing, which reads it.
            layout->m_bPointRuns = pass == 0;
            drawn[pass] = Drawing(pane, c.w, c.h, c.ppi);
            records[pass] = Records(pane);
            // The counter proves which path was taken. Without it, a layout that never drew a run
            // would compare the slow path with itself and pass.
            EXPECT_EQ(layout->m_nPointRunsDrawn > 0, pass == 0 && c.bRun);
            EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
        }
        // One record for each sample is expected in every case, also for points outside the zoomed
        // frame and for the missing score.
        EXPECT_EQ(records[0].size(), 16u); // the samples
        EXPECT_EQ(drawn[0], drawn[1]);
        EXPECT_EQ(records[0], records[1]);
    }
}

// A label of ASCII characters that the widest of them could not carry past the right edge is
// placed without its extent: the same drawing as when every label is measured (also zoomed, with
// labels turned at the right edge, and in a small window, with labels at the clip's edges), with
// fewer texts measured.
TEST(PaneRedraw, LabelsPlacedWithoutTheirExtentDrawAsMeasuredOnes)
{
    /// The recording surface that counts its measurements and may tell its widest ASCII character.
    class CBoundSurface : public CRecordingSurface {
    public:
        CBoundSurface(int32_t w, int32_t h, bool bBound) : CRecordingSurface(w, h), m_bBound(bBound) {}
        void TextExtent(std::string_view text, const SFontSpec& font, int32_t& cx, int32_t& cy) override
        {
            // Counts the request and leaves the measuring to the recorder, so the counting has no
            // effect on the drawing.
            ++measured;
            CRecordingSurface::TextExtent(text, font, cx, cy);
        }
        SFontMetrics FontMetrics(const SFontSpec& font) override
        {
            SFontMetrics m = CRecordingSurface::FontMetrics(font);
            // A width of 0 stands for a surface that does not tell its widest ASCII character, so
            // labels cannot be placed by that bound. Otherwise the widest character of the font
            // serves, which is never too small.
            m.asciiWidth = m_bBound ? m.maxCharWidth : 0;
            return m;
        }
        int32_t measured = 0;

    private:
        bool m_bBound;
    };
    const struct Case {
        const char* what;
        std::function<void(CSubView&)> change;
        int32_t w, h;
    } cases[] = {
        {"names", [](CSubView&) {}, 800, 600},
        {"zoomed", [](CSubView& p) { p.SetCurRange(-2.0f, 1.0f, -1.0f, 1.5f, 0.0f, 0.0f); }, 800, 600},
        {"small window", [](CSubView&) {}, 240, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> drawn[2];
        int32_t measured[2] = {};
        for (int32_t pass = 0; pass < 2; ++pass) {
            SViewer v;
            CSubView& pane = v.Pane();
            pane.GetSubOpt().Set_nMarkerLayout(1);
            c.change(pane);
            // Pass 0 draws without the bound and is the reference; pass 1 gives the bound.
            // Everything else is the same for both.
            CBoundSurface surface(c.w, c.h, pass == 1);
            EXPECT_TRUE(pane.Draw(surface, false));
            for (const auto& r : surface.records) {
                std::ostringstream s;
                s << static_cast<int>(r.kind) << ' ' << r.color << ' ' << r.rect.left << ',' << r.rect.top
                  << ',' << r.rect.right << ',' << r.rect.bottom << ' ' << r.text;
                for (const auto& p : r.pts)
                    s << ' ' << p.x << ',' << p.y;
                drawn[pass].push_back(s.str());
            }
            measured[pass] = surface.measured;
            EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
        }
        EXPECT_EQ(drawn[1], drawn[0]);
        // Must be strictly fewer: equal drawings alone would also result if the bound were never
        // used.
        EXPECT_LT(measured[1], measured[0]);
    }
}
