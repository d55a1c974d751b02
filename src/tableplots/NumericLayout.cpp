/*
 * Draws a table plot in two parts: texts go straight into the drawing context, the numbers into a
 * viewer table kept between paints. DrawPlot depends on the order of its steps: InitPlotView,
 * where the subclass calls InitTableView, sets the heights and rectangles that PlotIDLine and Plot
 * then use. Plot and GetTable both reach FillTable through BuildTable, so a copy can build the
 * table without a drawing. m_bTableBuilt and m_bFailed tell the next paint whether to reuse the
 * table, build it or show the failure text.
 */
#include "tableplots/NumericLayout.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "plotting/Plot.h"
#include "plotting/SubViewState.h"
#include "plotting/UserDC.h"
#include "store/SubOpt.h"
#include "tableplots/NumericPlot.h"

#include <algorithm>
#include <atomic>
#include <sstream>

namespace {

constexpr const char* kDrawPhrase = "Unable to complete drawing";

// Window y grows upwards and device y may run the other way, so a converted rectangle can arrive
// reversed: top 500 and bottom 20 come out as 20 and 500.
SDevRect Ordered(SDevRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

} // namespace

CNumericLayout::CNumericLayout() : m_rcPrint(0.0f, 0.0f, 0.0f, 0.0f) {}

CNumericLayout::~CNumericLayout() = default;

bool CNumericLayout::IsFullScreen() const
{
    const CSubViewState* s = m_pSV ? m_pSV->GetState() : nullptr;
    return s && s->m_bFullScreen;
}

// Clears the flags and the text but keeps the m_pTable object, so a reference from GetTable stays
// valid; BuildTable replaces its contents later.
void CNumericLayout::ResetTable()
{
    m_bTableBuilt = false;
    m_bFailed = false;
    m_sFailText.clear();
}

void CNumericLayout::Fail(const std::string& sText)
{
    m_bFailed = true;
    m_sFailText = sText;
}

bool CNumericLayout::DrawPlot(CUserDC* pDC, void* pViewerView, int32_t* pTimerID)
{
    m_bAborted = false;
    m_pViewerView = pViewerView;
    m_pTimerID = pTimerID;
    // A full-screen switch puts the table into another window; the subclass may ask for a rebuild.
    if (m_bTableBuilt && (m_bFullScreenAtBuild != IsFullScreen() || NeedsRebuild()))
        ResetTable();
    if (m_bFailed) {
        // Told before: the pane shows what went wrong until the state changes.
        if (pDC) {
            m_pDC = pDC;
            DrawFailText();
            m_pDC = nullptr;
        }
        m_bAborted = true;
        return false;
    }
    // A printout leaves the table's place on the screen as it was.
    struct SScreenRect {
        CNumericLayout& l;
        bool bPrinter;
        SDevRect rc;
        bool bHave;
        // Runs on every way out of DrawPlot from here on, exceptions included. The old values were
        // copied before m_rcTable is overwritten; for a screen drawing bPrinter is false and the
        // new rectangle stays.
        ~SScreenRect()
        {
            if (bPrinter) {
                l.m_rcTable = rc;
                l.m_bHaveRect = bHave;
            }
        }
    } keep{*this, pDC && pDC->IsPrinter(), m_rcTable, m_bHaveRect};
    try {
        // A check that returns here leaves m_bFailed false, so the next paint tries again instead
        // of showing a failure text.
        if (!VCHECK_EXPR(pDC != nullptr, "pDC != NULL", "CNumericLayout::DrawPlot 1"))
            return false;
        m_rcTable = SDevRect{0, 0, pDC->DevWidth(), pDC->DevHeight()};
        m_nNoOfPlots = m_pPlotList ? static_cast<int32_t>(m_pPlotList->size()) : 0;
        if (!VCHECK_EXPR(m_nNoOfPlots > 0, "m_nNoOfPlots > 0", "CNumericLayout::DrawPlot 2"))
            return false;
        m_pDC = pDC;
        m_nColor = GetFgColor();
        m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
        m_pDC->SetViewport(GetFullViewport());
        m_pDC->EraseWindow(true);
        // A table is drawn in one pass: no Esc test between the steps.
        InitPlotView();
        m_bHaveRect = true;
        PlotIDLine();
        Plot();
        m_pDC = nullptr;
        return !m_bFailed;
    } catch (const CInternErrException& e) {
        // The failure is recorded before it is reported: a paint arriving during the report finds
        // m_bFailed set and draws the text instead of building again.
        Fail(CaughtExceptionText(kDrawPhrase, e));
        ReportCaughtException(kDrawPhrase, e);
    } catch (const std::exception& e) {
        Fail(CaughtExceptionText(kDrawPhrase, e));
        ReportCaughtException(kDrawPhrase, e);
    } catch (...) {
        Fail(kDrawPhrase);
        ReportCaughtException(kDrawPhrase, std::current_exception());
    }
    if (m_pDC) {
        try {
            DrawFailText();
        } catch (...) {
        }
    }
    m_pDC = nullptr;
    m_bAborted = true;
    return false;
}

// Needs m_pDC set by the caller. Lines go down from y = 0.6 in steps of 1.2 text heights: with h =
// 0.05 they stand at 0.60, 0.54 and 0.48. An empty line writes nothing but keeps its gap.
void CNumericLayout::DrawFailText()
{
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->EraseWindow(true);
    float w = 0.0f, h = 0.0f;
    m_pDC->SetTextFont(w, h, 1);
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    m_pDC->SetTextAlign(UDC_CENTER, UDC_TOP);
    std::istringstream lines(m_sFailText);
    std::string line;
    float y = 0.6f;
    while (std::getline(lines, line)) {
        if (!line.empty())
            m_pDC->TextOut(CFloatPoint(0.5f, y), line);
        y -= 1.2f * h;
    }
}

void CNumericLayout::PlotIDLine()
{
    if (!m_pSubOpt || !m_pSubOpt->Get_bShowPlotID())
        return;
    const CFloatRect band(0.0f, 0.0f, 1.0f, m_fPIDHeight);
    m_pDC->SetViewport(band);
    m_pDC->SetWindow(band);
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
    if (!m_pDC->IsPrinter())
        m_pDC->DrawWindowFrame(true, false, false, false);
    m_pDC->SetTextAlign(UDC_LEFT, UDC_BOTTOM);
    std::string sPrefix;
    // When GetIDSyntax returns true nothing more is written here; otherwise the prefix goes out in
    // the foreground colour and the plot's text in the curve colour of its number.
    if (!GetIDSyntax(sPrefix, 0.0f, m_fPIDHeight, 1.0f, 0.0f)) {
        float x = 0.0f;
        WriteIDText(sPrefix, x, 0.0f, m_nColor);
        if (const CPlot* p = GetPlot())
            WriteIDText(GetPlotID(p, true, true), x, 0.0f, CURVE_COLOR(p->m_nPlotNo));
    }
    m_nColor = GetFgColor();
    m_pDC->SetColor(m_nColor, CUserDC::GetCurBkColor());
}

// Tells whether the front of m_pPlotList may be used, not whether the check held: no plots give
// false, while three are reported but give true, and FirstPlotAs goes on with the first.
bool CNumericLayout::CheckOnePlot(const char* sTag)
{
    m_nNoOfPlots = m_pPlotList ? static_cast<int32_t>(m_pPlotList->size()) : 0;
    if (!VCHECK_EXPR(m_nNoOfPlots == 1, "m_nNoOfPlots == 1", sTag))
        return m_nNoOfPlots > 0;
    return true;
}

void CNumericLayout::InitTableView(const std::vector<std::string>& header)
{
    m_pDC->SetWindow(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDC->SetViewport(GetFullViewport());
    m_pDC->SetTextFont(m_fCharWidth, m_fCharHeight, 1);
    m_fPIDHeight = m_pSubOpt && m_pSubOpt->Get_bShowPlotID() ? 1.1f * m_fCharHeight : 0.0f;
    const float fLine = 1.1f * m_fCharHeight;
    m_pDC->SetColor(GetFgColor(), CUserDC::GetCurBkColor());
    m_pDC->SetTextAlign(UDC_LEFT, UDC_TOP);
    float y = 1.0f;
    for (const std::string& s : header) {
        if (!s.empty())
            m_pDC->TextOut(CFloatPoint(m_fCharWidth, y), s);
        y -= fLine;
    }
    // With a text height of 0.04, two header lines and the identification line shown, m_fPIDHeight
    // is 0.044, y ends at 1 - 2 * 0.044 = 0.912 and fTop is 0.912 - 0.012 = 0.9. The max keeps a
    // long header from pushing the top below the identification line.
    const float fTop = std::max(m_fPIDHeight, y - (header.empty() ? 0.0f : 0.3f * m_fCharHeight));
    m_rcPrint = CFloatRect(0.0f, m_fPIDHeight, 1.0f, fTop);
    m_rcTable = Ordered(m_pDC->WindowToDevice(m_rcPrint));
}

bool CNumericLayout::StartTable(CViewerTable& table, const CNumericPlot& plot, bool bNoRowNames)
{
    if (!table.IsCreated())
        // a new table takes the names with its rows
        return table.Initialize(plot.m_nRows, plot.m_nCols, plot.m_ColNames, bNoRowNames,
                                plot.m_RowNames.Block());
    if (!table.Initialize(plot.m_nRows, plot.m_nCols, plot.m_ColNames, bNoRowNames))
        return false;
    // Row i is inserted with ordinal i, so values can be stored by row number. If the plot has
    // fewer names than rows, the remaining rows get empty names.
    const CNameColumn& names = plot.m_RowNames;
    for (int32_t i = 0; i < plot.m_nRows; ++i)
        VCHECK_EXPR(table.InsertItem(i,
                                     static_cast<size_t>(i) < names.size()
                                         ? std::string(names.View(static_cast<size_t>(i)))
                                         : std::string(),
                                     i) != -1,
                    "m_pTable->InsertRow( &lvI ) != -1", "CNumericLayout::StartTable");
    return true;
}

CLayout& CNumericLayout::AssignLayout(const CLayout& src, int32_t nLayoutCode, const char* sTag)
{
    if (!VCHECK_EXPR(src.m_nLayout == nLayoutCode, "ASrc.GetLayoutType() == PL_...", sTag))
        return *this;
    if (this != &src) {
        CLayout::operator=(src);
        ResetTable();
    }
    return *this;
}

namespace {

/// Build numbers shared by all table layouts: a layout made at the address of a freed one never
/// repeats its number, so a window cannot take the new table for the old (0 is never given).
uint32_t NextTableVersion()
{
    static std::atomic<uint32_t> s_nLast{0};
    uint32_t n = ++s_nLast;
    // After 4294967295 the increment wraps to 0, so one more is taken and the result is 1.
    while (n == 0)
        n = ++s_nLast;
    return n;
}

} // namespace

bool CNumericLayout::BuildTable()
{
    if (m_bTableBuilt)
        return true;
    if (!m_pTable)
        m_pTable = std::make_unique<CViewerTable>();
    // The table is refilled in place: a window showing it keeps a valid model until it is made anew.
    *m_pTable = CViewerTable();
    m_nTableVersion = NextTableVersion();
    FillTable(*m_pTable);
    // Set after the filling: if FillTable throws, the flag stays false and the exception goes on
    // to the caller. The full-screen state is kept for the comparison in the next DrawPlot.
    m_bTableBuilt = true;
    m_bFullScreenAtBuild = IsFullScreen();
    return true;
}

void CNumericLayout::Plot()
{
    BuildTable();
    // On the screen the model is enough, as the pane's window shows it. A plot that is null or no
    // CNumericPlot gives 0 rows and columns a page; the others give the counts GetNoOfPages set,
    // also 0 until it has run.
    if (m_pDC && m_pDC->IsPrinter()) {
        const auto* p = dynamic_cast<const CNumericPlot*>(GetPlot());
        const int32_t nRpp = p ? p->GetRowsPerPage() : 0, nCpp = p ? p->GetColsPerPage() : 0;
        m_pTable->PrintTable(*m_pDC, m_rcPrint, m_nPrintPage, nRpp, nCpp, m_bPrintColors);
    }
}

CViewerTable& CNumericLayout::GetTable()
{
    // A recorded failure is not tried again until ResetTable, and without plots nothing is built;
    // in both cases the caller still gets a table object.
    if (!m_bTableBuilt && !m_bFailed && m_pPlotList && !m_pPlotList->empty()) {
        try {
            BuildTable();
        } catch (const std::exception& e) {
            Fail(CaughtExceptionText(kDrawPhrase, e));
            ReportCaughtException(kDrawPhrase, e);
        }
    }
    if (!m_pTable)
        m_pTable = std::make_unique<CViewerTable>();
    return *m_pTable;
}

bool CNumericLayout::GetTableRect(SDevRect& rc) const
{
    // A failed table shows its text in the pane, and the place below the header lines is known
    // only once they are drawn: no table window until then.
    rc = m_bFailed || !m_bHaveRect ? SDevRect{} : m_rcTable;
    return true;
}

std::string CNumericLayout::FormatClipboardData()
{
    return GetTable().FormatClipboardData();
}

int64_t CNumericLayout::GetClipboardDataSize() const
{
    if (!VCHECK_EXPR(m_pTable != nullptr && m_bTableBuilt, "m_pTable != NULL",
                     "CNumericLayout::GetClipboardDataSize"))
        return 0;
    // The row count is widened first, so the product is 64-bit: 100000 rows by 400 columns by 64
    // is 2560000000, beyond a 32-bit int.
    return int64_t{m_pTable->GetRows()} * m_pTable->GetColumns() * 64;
}

// Stores the pointer, not a copy: sClass has to outlive the layout, as a string literal does.
CTaggedNumericLayout::CTaggedNumericLayout(int32_t nPlotType, int32_t nLayout, const char* sClass)
    : m_sClass(sClass)
{
    m_nPlotType = nPlotType;
    m_nLayout = nLayout;
}

std::string CTaggedNumericLayout::Tag(const char* sSuffix) const
{
    return std::string(m_sClass) + "::" + sSuffix;
}

CLayout& CTaggedNumericLayout::operator=(const CLayout& src)
{
    return AssignLayout(src, m_nLayout, Tag("operator=").c_str());
}
