// Painting one visible page of a 10,000 x 2,000 table into a bitmap through the grid controller,
// against a baseline in the same run that draws the same cell texts at the same places with plain
// DrawText. The grid should stay within about twice the baseline. Needs a display: `make bench`
// runs it under xvfb-run.

#include "datatable/RawData.h"
#include "grid/GridController.h"
#include "matrix/SamProps.h"
#include "ui/editor/GridWnd.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSams = 10000;
constexpr int kVars = 2000;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

struct Table {
    Table()
    {
        RegisterDataTableClasses();
        t = std::make_unique<CRawData>();
        t->Initialize();
        CVarProps v;
        v.Initialize();
        CSamProps s;
        s.Initialize();
        CNameList vn, sn;
        for (int i = 1; i <= kVars; ++i)
            vn.push_back(MakeName("Var" + std::to_string(i)));
        for (int i = 1; i <= kSams; ++i)
            sn.push_back(MakeName("Sample" + std::to_string(i)));
        t->CreateMatrix(kVars, kSams, v, s, std::move(vn), std::move(sn));
        // Memory storage is chosen before the buffer is asked for, since the loop below writes the
        // whole table through that one pointer.
        t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
        float* buf = t->GetRawDataMatrix()->GetDataBuf();
        // The index is 64 bits wide because i * 7919 reaches about 1.6e11. The remainder runs from
        // 0 to 20010, so the values lie between -1000 and about 1858.57; i = 1 gives 7919 / 7 -
        // 1000, about 131.29.
        for (int64_t i = 0; i < int64_t(kVars) * kSams; ++i)
            buf[i] = float((i * 7919) % 20011) / 7.0f - 1000.0f;
        t->SetupVarDataBufs();
        grid = std::make_unique<CGridData>(4, 1);
        grid->Initialize();
        grid->AddSubGrid(t->CreateMatrixInfo(0, false), "");
        grid->UpdateDataPointers();
        renderer = std::make_unique<CGridRenderer>(grid.get());
        renderer->Initialize();
        // The page starts in the middle of the table, at column 1000 and row 5000, with the cursor
        // one cell further in each direction.
        renderer->SetScrollPos({kVars / 2, kSams / 2});
        renderer->SetCursorPos({kVars / 2 + 1, kSams / 2 + 1});
    }
    // The renderer is built on a plain pointer to the grid, and the grid on the table's matrix.
    // Members are destroyed in reverse order, so this order takes the users down before what they
    // use.
    std::unique_ptr<CRawData> t;
    std::unique_ptr<CGridData> grid;
    std::unique_ptr<CGridRenderer> renderer;
};

// Built on the first call and then shared. main makes that call before the benchmarks run, which
// keeps filling 20 million cells out of the timings.
Table& TheTable()
{
    static Table t;
    return t;
}

class NullHost : public IGridHost {};

// Mean seconds per pass of the plain drawing, left here for BM_GridPaint; zero means no baseline
// has run.
double g_baselineSeconds = 0;

/// The cells of the page: their texts and where the grid puts them.
struct PageCell {
    wxString text;
    int x, y;
};

// The controller must already have its renderer and client size. Texts are formatted and converted
// to wxString here, ahead of the timed loop, so the baseline measures drawing alone.
std::vector<PageCell> PageCells(CGridController& c, IGridTextMeasurer& m)
{
    std::vector<PageCell> cells;
    CGridRenderer& r = *TheTable().renderer;
    const SGridPos sp = r.GetScrollPos();
    const int nc = r.CalcNumVisibleCols(kWidth, false), nr = r.CalcNumVisibleRows(kHeight, false);
    for (int col = sp.x; col < sp.x + nc; ++col)
        for (int row = sp.y; row < sp.y + nr; ++row) {
            // The text is right-aligned with a 2-pixel margin: a cell whose right edge is at 100
            // and whose text is 30 wide gets x = 68.
            const SGridRect rc = r.GridRectToClientRect({col, row, col, row});
            const std::string t = c.CellText(col, row);
            cells.push_back(
                {wxString::FromUTF8(t), rc.right - 2 - m.TextWidth(t, EGridFont::Cell), rc.top + 2});
        }
    return cells;
}

void BM_PlainDrawTextBaseline(benchmark::State& state)
{
    wxBitmap bmp(kWidth, kHeight, 24);
    wxMemoryDC dc(bmp);
    const SGridFonts fonts = SGridFonts::ForWindow(nullptr);
    CDCGridSurface surface(dc, fonts);
    NullHost host;
    CGridController c(host, surface);
    c.SetGridRenderer(TheTable().renderer.get());
    c.SetClientSize(kWidth, kHeight);
    const std::vector<PageCell> cells = PageCells(c, surface);
    // Must be the font the text widths were measured with, or the right-aligned positions would
    // not fit the drawn texts.
    dc.SetFont(fonts.cell);
    double seconds = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Clearing the bitmap is part of the timed pass.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (const PageCell& p : cells)
            dc.DrawText(p.text, p.x, p.y);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++n;
    }
    g_baselineSeconds = n ? seconds / double(n) : 0;
    state.counters["cells"] = double(cells.size());
}

void BM_GridPaint(benchmark::State& state)
{
    wxBitmap bmp(kWidth, kHeight, 24);
    wxMemoryDC dc(bmp);
    const SGridFonts fonts = SGridFonts::ForWindow(nullptr);
    CDCGridSurface surface(dc, fonts);
    NullHost host;
    CGridController c(host, surface);
    c.SetGridRenderer(TheTable().renderer.get());
    c.SetClientSize(kWidth, kHeight);
    const SGridPalette pal;
    double seconds = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Whatever Paint does to fetch, format and place the texts is timed, whereas the baseline
        // has its strings and positions ready.
        c.Paint(surface, pal);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++n;
    }
    const double per = n ? seconds / double(n) : 0;
    // Skipped when a filter has left out the baseline, which also avoids a division by zero. The
    // line is printed on each call of this function, so it can appear more than once in a run.
    if (g_baselineSeconds > 0) {
        state.counters["ratio_to_baseline"] = per / g_baselineSeconds;
        std::printf("grid page paint: %.3f ms, plain DrawText baseline: %.3f ms, ratio %.2f\n", per * 1e3,
                    g_baselineSeconds * 1e3, per / g_baselineSeconds);
    }
}

// The baseline is registered first because BM_GridPaint reads its result.
BENCHMARK(BM_PlainDrawTextBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMillisecond);

} // namespace

// A hand-written main is needed because wxWidgets must be running before the table, the fonts and
// the bitmaps are made.
int main(int argc, char** argv)
{
    // Runs before wxWidgets sees the arguments, since it removes the benchmark library's own flags
    // from argv.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    // CallOnInit is reached only if the start succeeded; a failure of either ends the program with
    // exit code 1 before anything is measured.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    TheTable();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    // Comes last: it deletes the application object, so wxTheApp must not be used afterwards.
    wxEntryCleanup();
    return 0;
}
