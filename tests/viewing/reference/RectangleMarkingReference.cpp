// The samples that marking with a rectangle puts into the document, against R: the scores of
// prcomp(X, scale. = TRUE) of the oliveoil data and which() of the rectangle's bounds
// (tests/reference/viewing_rectangle_marking.R). The rectangle is dragged over the scores pane in
// pixels made from its bounds in score units; a component whose sign R chose the other way round
// mirrors the bounds.

// The viewing tests' fakes and the viewer tests' results.
#include "../ViewingFakes.cpp"

#include "support/ScriptedHooks.h"
#include "viewing/PaneInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream ss(line);
    for (std::string f; std::getline(ss, f, ',');) {
        f.erase(0, f.find_first_not_of(' '));
        out.push_back(f);
    }
    return out;
}

double Num(const std::string& s)
{
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

std::vector<std::string> Lines(const char* sName)
{
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + sName);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            v.push_back(l);
    return v;
}

class CHost : public IPointerHost {
public:
    void CaptureMouse() override { b = true; }
    void ReleaseMouse() override { b = false; }
    bool HasCapture() const override { return b; }
    void SetCursor(int32_t) override {}
    void DrawBand(const SDevRect*, const SDevRect*) override {}
    void Repaint() override {}
    bool b = false;
};

TEST(RectangleMarkingReference, TheMarkedSamplesAreRsWhich)
{
    test::ScriptedHooks hooks;
    viewing_test::SViewerWindow w;
    w.Window(0).Paint();
    CSubView& pane = w.Pane(0);
    CHost host;
    CViewerMarkDocument doc(*w.doc, {});
    CPaneInteraction pi(w.View(0), host, doc);

    const auto scores = Lines("oliveoil_pca_scores.csv");
    ASSERT_EQ(scores.size(), 16u);
    std::array<std::vector<double>, 2> r;
    for (const std::string& l : scores) {
        const auto f = Fields(l);
        r[0].push_back(Num(f[0]));
        r[1].push_back(Num(f[1]));
    }
    // Our scores as drawn, by sample number; the sign of each component against R's.
    std::array<std::vector<double>, 2> ours{std::vector<double>(16), std::vector<double>(16)};
    for (const auto& rec : pane.m_State.m_BrowserList) {
        ASSERT_TRUE(rec && rec->m_nElement >= 1 && rec->m_nElement <= 16);
        ours[0][size_t(rec->m_nElement - 1)] = rec->m_fPlotX;
        ours[1][size_t(rec->m_nElement - 1)] = rec->m_fPlotY;
    }
    std::array<double, 2> sign{};
    for (size_t a = 0; a < 2; ++a) {
        double dot = 0;
        for (size_t i = 0; i < 16; ++i)
            dot += ours[a][i] * r[a][i];
        sign[a] = dot < 0 ? -1.0 : 1.0;
        for (size_t i = 0; i < 16; ++i)
            EXPECT_NEAR(ours[a][i], sign[a] * r[a][i], 1e-4) << a << " " << i;
    }

    const SDevRect f = pane.m_State.m_rcFrame;
    const auto& d = pane.m_State.m_DataFrame; // left, top, right, bottom
    auto px = [&](double x) { return f.left + (x - d[0]) / (d[2] - d[0]) * (f.right - f.left); };
    auto py = [&](double y) { return f.top + (d[1] - y) / (d[1] - d[3]) * (f.bottom - f.top); };
    auto inside = [&](double v, int32_t lo, int32_t hi) {
        return static_cast<int32_t>(std::clamp(std::lround(v), long(lo), long(hi - 1)));
    };
    const auto rects = Lines("oliveoil_rect_marked.csv");
    ASSERT_EQ(rects.size(), 4u);
    for (const std::string& l : rects) {
        const auto fld = Fields(l);
        double a = Num(fld[0]), b = Num(fld[1]), c = Num(fld[2]), e = Num(fld[3]);
        if (sign[0] < 0)
            std::tie(a, b) = std::pair(-b, -a);
        if (sign[1] < 0)
            std::tie(c, e) = std::pair(-e, -c);
        CSet expected;
        std::stringstream ss(fld.size() > 4 ? fld[4] : "");
        for (int n; ss >> n;)
            expected.Add(n);
        w.doc->GetMarkedSams() = "";
        ASSERT_TRUE(pi.RunMarkCommand(ID_MARK_RECTANGLE));
        // From the corner inside the frame to the other, which the band cuts at the frame.
        pi.OnLButtonDown(inside(px(a), f.left, f.right), inside(py(e), f.top, f.bottom), {});
        pi.OnMouseMove(static_cast<int32_t>(std::lround(px(b))), static_cast<int32_t>(std::lround(py(c))));
        pi.OnLButtonUp(static_cast<int32_t>(std::lround(px(b))), static_cast<int32_t>(std::lround(py(c))));
        EXPECT_EQ(w.doc->GetMarkedSams().GetIntervalString(), expected.GetIntervalString()) << l;
        pi.DisableSpecialFunctions();
    }
}

} // namespace
