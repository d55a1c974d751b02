// The numerical view of graph panes: vector, box and matrix tables, the identification line with
// the constant term, and the empty pane.

#include "../plotting/LayoutFixture.h"
#include "TableFixture.h"

#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "plotting/PaneFactories.h"
#include "tableplots/ResultTableLayouts.h"
#include "tableplots/TableLayout.h"
#include "tableplots/TablePlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using plotting_test::SDrawing;
using plotting_test::Vec;

// Value i is f0 + 0.5 * i, so Ramp(20, 10) runs from 10.0 to 19.5. Halves are exact in a float, so
// the tests can compare formatted texts for equality.
std::vector<float> Ramp(int32_t n, float f0)
{
    std::vector<float> v;
    for (int32_t i = 0; i < n; ++i)
        v.push_back(f0 + 0.5f * float(i));
    return v;
}

/// A line plot over objects first..last of a vector of 20 values.
std::unique_ptr<C1VPlot> LinePlot(int32_t first, int32_t last, int32_t nPlotNo)
{
    auto p = std::make_unique<C1VPlot>();
    // The vector holds 20 values whatever range is asked for; the range is set only by the two
    // indices below. The values start at 10 * nPlotNo, so plot 0 holds 0.0 to 9.5 and plot 1 holds
    // 10.0 to 19.5, and a cell tells which plot it came from.
    p->SetPlotVector(1, Vec(Ramp(20, float(10 * nPlotNo))));
    p->m_fFirstSetIdx = float(first);
    p->m_fLastSetIdx = float(last);
    p->m_nPlotNo = nPlotNo;
    return p;
}

struct NumericalViewTest : testing::Test {
    // The registry has to be filled before a test looks up an entry with FindLayoutEntry.
    // GoogleTest builds a new fixture for each test, so this call is repeated within one run.
    NumericalViewTest() { RegisterTablePlots(); }
    SDrawing d;
};

TEST_F(NumericalViewTest, LinePlotsOverDifferentObjectsLeaveBlanks)
{
    // The plots are owned here and d.plots holds bare pointers to them, so they have to live as
    // long as the layout draws.
    auto a = LinePlot(1, 10, 0), b = LinePlot(5, 20, 1);
    d.plots = {a.get(), b.get()};
    CTableLayout layout(PT_1V);
    d.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    const CViewerTable& t = layout.GetTable();
    // The rows cover both ranges together: 1..10 and 5..20 give objects 1..20. The columns are the
    // row name and one for each plot.
    ASSERT_EQ(t.GetRows(), 20);
    ASSERT_EQ(t.GetColumns(), 3);
    EXPECT_EQ(layout.m_nFirstObject, 1);
    EXPECT_EQ(layout.m_nLastObject, 20);
    for (int32_t r = 0; r < 20; ++r) {
        const int32_t o = r + 1;
        // Row r stands for object r + 1. Plot a has nothing after object 10 and plot b nothing
        // before object 5; those cells are blank, not marked as missing.
        EXPECT_EQ(t.GetCellText(r, 1).empty(), o > 10) << o;
        EXPECT_EQ(t.GetCellText(r, 2).empty(), o < 5) << o;
        if (o >= 5) {
            // A value is found by object number, not by its place in the plotted range. Object 5
            // is on row 4 and shows 10 + 0.5 * 4 = 12.0, the fifth value of the vector, though it
            // is the first one plotted.
            EXPECT_EQ(t.GetCellText(r, 2), FormatTableCell(10.0f + 0.5f * float(r)));
        }
    }
    // These vectors were given no sample names, so the object number serves as the row name.
    EXPECT_EQ(t.GetRowName(19), "20");
    // Each column takes the colour of its plot's curve, chosen by m_nPlotNo, so the table can be
    // matched with the graph.
    EXPECT_EQ(t.GetColumnColor(1), CUserDC::GetColor(CURVE_COLOR(0)));
    EXPECT_EQ(t.GetColumnColor(2), CUserDC::GetColor(CURVE_COLOR(1)));
}

/// A scatter plot of objects 1, 2, ... with these names, the vectors' rows of kind nVecType; the
/// first vector holds f0 + 1, f0 + 2, ..., the second their negatives.
std::unique_ptr<C2VPlot> NamedPlot(const std::vector<std::string>& names, float f0, int32_t nVecType,
                                   int32_t nPlotNo)
{
    std::vector<plotting_test::SSample> samples;
    std::vector<float> x, y;
    for (size_t i = 0; i < names.size(); ++i) {
        samples.push_back({names[i]});
        x.push_back(f0 + float(i + 1));
        y.push_back(-(f0 + float(i + 1)));
    }
    auto p = std::make_unique<C2VPlot>();
    for (int32_t k = 1; k <= 2; ++k) {
        CPlotVector* v = Vec(k == 1 ? x : y, samples);
        // The kind is set through the stored form: the vector is written to bytes, the four bytes
        // at offset 16 are replaced, and the same vector is loaded from the result. A change in
        // the order of the stored fields would make this patch hit another field.
        std::vector<uint8_t> bytes = plotting_test::Store(*v);
        std::memcpy(bytes.data() + 16, &nVecType, 4); // the kind of the rows
        plat::CMemFile f(bytes);
        plat::CArchive ar(&f, plat::CArchive::load);
        v->Serialize(ar);
        p->SetPlotVector(k, v);
    }
    // The set indices count from 1 and include the last object, so three names give the range 1 to
    // 3.
    p->m_fFirstSetIdx = 1.0f;
    p->m_fLastSetIdx = float(names.size());
    p->m_nPlotNo = nPlotNo;
    return p;
}

// Regression: plots whose object numbers name different objects (the calibration samples of two
// class models beside the classified samples) shared rows by number, so a value stood on the row
// of another object.
TEST_F(NumericalViewTest, PlotsOverDifferentObjectsPutEachValueOnItsObjectsRow)
{
    // a and b share no name, yet both number their objects from 1. Object 1 is A1 in one plot and
    // B1 in the other, so rows matched by number would mix them.
    const std::vector<std::string> a{"A1", "A2", "A3"}, b{"B1", "B2"}, all{"A1", "A2", "A3", "B1", "B2"};
    constexpr int32_t kModelSamples = 10;
    struct SPlotCase {
        const std::vector<std::string>* names;
        int32_t nVecType;
    };
    // A plot of kind VEC_SAMPLES decides the row order wherever it stands in the list. Without
    // one, names are added in the order the plots bring them, so b before a gives B1, B2, A1, A2,
    // A3.
    const struct {
        const char* sName;
        std::vector<SPlotCase> plots;
        std::vector<std::string> rows;
    } cases[] = {
        {"first model first", {{&a, kModelSamples}, {&b, kModelSamples}, {&all, VEC_SAMPLES}}, all},
        // The rows follow the samples, whichever model comes first.
        {"second model first", {{&b, kModelSamples}, {&a, kModelSamples}, {&all, VEC_SAMPLES}}, all},
        {"no samples", {{&b, kModelSamples}, {&a, kModelSamples}}, {"B1", "B2", "A1", "A2", "A3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sName);
        std::vector<std::unique_ptr<C2VPlot>> plots;
        // The plots of the previous case were destroyed with its loop turn, so their pointers have
        // to leave the drawing before new ones go in.
        d.plots.clear();
        for (const SPlotCase& pc : c.plots) {
            // The arguments are evaluated before the new plot is added, so size() is the new
            // plot's index. Plot 0 holds values from 1, plot 1 from 11 and plot 2 from 21.
            plots.push_back(
                NamedPlot(*pc.names, 10.0f * float(plots.size()), pc.nVecType, int32_t(plots.size())));
            d.plots.push_back(plots.back().get());
        }
        CTableLayout layout(PT_2V);
        d.Bind(layout);
        EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
        const CViewerTable& t = layout.GetTable();
        ASSERT_EQ(t.GetColumns(), 1 + 2 * int32_t(c.plots.size()));
        std::vector<std::string> rows;
        for (int32_t r = 0; r < t.GetRows(); ++r)
            rows.push_back(t.GetRowName(r));
        // The row names have to match before the cells are read, because the loops below use them
        // to work out each expected value.
        ASSERT_EQ(rows, c.rows);
        for (size_t p = 0; p < c.plots.size(); ++p) {
            const std::vector<std::string>& names = *c.plots[p].names;
            for (int32_t r = 0; r < t.GetRows(); ++r) {
                const auto it = std::find(names.begin(), names.end(), rows[size_t(r)]);
                // Each plot takes two columns after the name column, so plots 0, 1 and 2 begin at
                // columns 1, 3 and 5.
                const int32_t c1 = 1 + 2 * int32_t(p);
                if (it == names.end()) {
                    EXPECT_TRUE(t.GetCellText(r, c1).empty()) << rows[size_t(r)] << " " << p;
                    EXPECT_TRUE(t.GetCellText(r, c1 + 1).empty()) << rows[size_t(r)] << " " << p;
                    continue;
                }
                // The expected value comes from the name's place in the plot's own list. In plot
                // 2, B1 is the fourth name, so its row shows 20 + 4 = 24 and, in the next column,
                // -24.
                const float f = 10.0f * float(p) + float(it - names.begin() + 1);
                EXPECT_EQ(t.GetCellText(r, c1), FormatTableCell(f)) << rows[size_t(r)] << " " << p;
                EXPECT_EQ(t.GetCellText(r, c1 + 1), FormatTableCell(-f)) << rows[size_t(r)] << " " << p;
            }
        }
    }
}

TEST_F(NumericalViewTest, BoxPlotsFiveColumnsEachAndFewerBoxesStayEmpty)
{
    auto make = [](int32_t nBoxes, const char* name) {
        auto p = std::make_unique<CBoxPlot>();
        p->SetPlotVector(1, Vec(Ramp(nBoxes, 1.0f)));
        (void)name;
        p->m_fFirstSetIdx = 1.0f;
        p->m_fLastSetIdx = float(nBoxes);
        for (CFloatArray* a : {&p->m_PercMin, &p->m_Perc25, &p->m_PercMedium, &p->m_Perc75, &p->m_PercMax})
            a->SetSize(nBoxes, 1);
        // Box i gets i, i + 0.25, i + 0.5, i + 0.75 and i + 1, so the five columns of a row all
        // differ and a swapped percentile shows up.
        for (int32_t i = 0; i < nBoxes; ++i) {
            p->m_PercMin(i, 0) = float(i);
            p->m_Perc25(i, 0) = float(i) + 0.25f;
            p->m_PercMedium(i, 0) = float(i) + 0.5f;
            p->m_Perc75(i, 0) = float(i) + 0.75f;
            p->m_PercMax(i, 0) = float(i) + 1.0f;
        }
        return p;
    };
    auto a = make(4, "a"), b = make(2, "b");
    d.plots = {a.get(), b.get()};
    CTableLayout layout(PT_BOX);
    d.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    const CViewerTable& t = layout.GetTable();
    ASSERT_EQ(t.GetRows(), 4);
    // One name column and five columns for each of the two plots: a fills 1 to 5 and b fills 6 to
    // 10.
    ASSERT_EQ(t.GetColumns(), 11);
    const char* suffix[] = {" (Min)", " (25%)", " (Medium)", " (75%)", " (Max)"};
    for (int32_t k = 0; k < 5; ++k) {
        const std::string& h = t.GetColumnName(k + 1);
        // Only the end of the heading is compared. A heading shorter than its suffix would make
        // the unsigned start position wrap, and substr would throw.
        EXPECT_EQ(h.substr(h.size() - std::strlen(suffix[k])), suffix[k]);
        EXPECT_EQ(t.GetColumnInfo(k + 1).nVecType, 1);
        EXPECT_EQ(t.GetColumnInfo(k + 6).nVecType, 1);
    }
    // Column 3 is the median of a, for box 3 at 3.5. Column 10 is the maximum of b, for box 1 at
    // 2.0.
    EXPECT_EQ(t.GetCellText(3, 3), FormatTableCell(3.5f));
    EXPECT_EQ(t.GetCellText(1, 10), FormatTableCell(2.0f));
    // b has two boxes only, so its five columns are blank on rows 2 and 3, which exist because of
    // a.
    for (int32_t c = 6; c <= 10; ++c) {
        EXPECT_TRUE(t.GetCellText(2, c).empty()) << c;
        EXPECT_TRUE(t.GetCellText(3, c).empty()) << c;
    }
}

TEST_F(NumericalViewTest, WithoutPlotsTheTableIsEmpty)
{
    CTableLayout layout(PT_1V);
    d.Bind(layout);
    EXPECT_EQ(layout.GetTable().GetRows(), 0);
    EXPECT_EQ(layout.m_nRows, 0);
    // Asking for the table of an empty pane is allowed, but asking for its plot is an internal
    // error. With continuing switched on, the error is recorded and GetPlot returns null.
    d.hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(layout.GetPlot(), nullptr);
    ASSERT_EQ(d.hooks.internalErrors.size(), 1u);
    EXPECT_NE(d.hooks.internalErrors[0].find("CTableLayout::GetPlot"), std::string::npos);
}

TEST_F(NumericalViewTest, RegressionCoefficientsEndWithTheConstantTerm)
{
    auto result = psel_test::MakePls(1, false);
    const CMatrix* b0 = result->FindResultMatrix(40);
    ASSERT_TRUE(b0);
    auto p = LinePlot(1, 6, 0);
    // The matrix name marks the plotted vector as regression coefficients, the case in which the
    // layout adds the constant term.
    p->m_aSelVector[0].m_Spec.MatrixName = "B";
    d.plots = {p.get()};
    d.doc.m_pResData = result.get();
    d.opt.Set_bShowPlotID(true);
    d.pane.plotID = 32;
    CTableLayout layout(PT_1V);
    d.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    char buf[64];
    // The text carries six decimals, as %f gives them: a constant of 1.5 reads "B0 = 1.500000".
    std::snprintf(buf, sizeof buf, "%f",
                  double(b0->GetValue(b0->GetStartCol(), b0->GetStartRow(), b0->GetStartPln())));
    const std::string want = std::string("B0 = ") + buf;
    EXPECT_EQ(layout.m_sB0Text, want);
    bool bFound = false;
    // The constant term has to end one of the drawn texts, whatever stands before it. The length
    // is tested first because the subtraction is unsigned and would wrap for a shorter text.
    for (const auto& r : d.Texts())
        bFound =
            bFound || (r.text.size() >= want.size() && r.text.substr(r.text.size() - want.size()) == want);
    EXPECT_TRUE(bFound);
    SDevRect rc;
    ASSERT_TRUE(layout.GetTableRect(rc));
    // With the identification line shown, the table's rectangle stops before 297, while its left
    // edge keeps the margin of 3.
    EXPECT_LT(rc.bottom, 300 - 3);
    EXPECT_EQ(rc.left, 3);
}

TEST_F(NumericalViewTest, PanesOfGraphPlotsGetTheNumericalView)
{
    const SLayoutEntry* e = FindLayoutEntry(PT_TABLE, PL_TAB);
    ASSERT_TRUE(e && e->make);
    std::unique_ptr<CLayout> l = e->make();
    // The registry's maker returns a base pointer, so the cast is what shows which class was
    // really made.
    EXPECT_NE(dynamic_cast<CTableLayout*>(l.get()), nullptr);
    EXPECT_EQ(l->m_nLayout, PL_TAB);
}

TEST_F(NumericalViewTest, PrintingBuildsAgainForTheScreen)
{
    SDrawing paper(800, 1000, true);
    auto a = LinePlot(1, 10, 0);
    paper.plots = {a.get()};
    CTableLayout layout(PT_1V);
    paper.Bind(layout);
    layout.SetPrintPaging(1, 20, 4);
    const uint32_t v0 = layout.GetTableVersion();
    EXPECT_TRUE(layout.DrawPlot(&paper.dc, nullptr, nullptr));
    EXPECT_TRUE(paper.HasText("1"));
    // Drawing on paper leaves no table that counts as built, so the next drawing on the screen has
    // to build its own.
    EXPECT_FALSE(layout.IsTableBuilt());
    const uint32_t v1 = layout.GetTableVersion();
    EXPECT_NE(v1, v0);
    d.plots = {a.get()};
    d.Bind(layout);
    EXPECT_TRUE(layout.DrawPlot(&d.dc, nullptr, nullptr));
    // Printing and the screen drawing each move the build number on. Whoever remembers v0 or v1
    // can therefore tell that the table is another one.
    EXPECT_NE(layout.GetTableVersion(), v1);
    EXPECT_NE(layout.GetTableVersion(), v0);
}

TEST_F(NumericalViewTest, ALayoutMadeWhereAnotherWasNeverRepeatsItsBuildNumber)
{
    auto a = LinePlot(1, 10, 0);
    d.plots = {a.get()};
    // An optional keeps its object inside itself, so a second emplace puts the new layout at the
    // address of the old one.
    std::optional<CTableLayout> layout;
    layout.emplace(PT_1V);
    d.Bind(*layout);
    EXPECT_TRUE(layout->DrawPlot(&d.dc, nullptr, nullptr));
    const uint32_t v = layout->GetTableVersion();
    EXPECT_NE(v, 0u);
    // A new layout at the same address: its build number tells its table from the old one.
    layout.reset();
    layout.emplace(PT_1V);
    d.Bind(*layout);
    EXPECT_TRUE(layout->DrawPlot(&d.dc, nullptr, nullptr));
    // The address is the same, so only the number can differ. A counter starting afresh in each
    // layout would give both tables the same number after one build.
    EXPECT_NE(layout->GetTableVersion(), v);
    EXPECT_NE(layout->GetTableVersion(), 0u);
}

} // namespace
