/*
 * Prints documents page by page with a common header, footer and rules. PrintDocument wraps a
 * CPrintSupport job in a CPageStepPrintout and hands it to wxPrinter. The adapter first scales the
 * page to screen units, then calls Measure and CountPages, and afterwards PrintPage for each page
 * wanted. PrintPage draws the frame and leaves the middle to the job's PrintBody, which relies on
 * the metrics from Measure. The printer settings are shared by all jobs through AppPrintData.
 */
#include "ui/controls/PrintSupport.h"

#include "appcore/AppCore.h"
#include "store/User.h"

#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/printdlg.h>

#include <algorithm>

using namespace printlayout;

namespace {

wxString U(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Empty when there is no application core, no login or no current user; the supervisor has fixed
// initials.
std::string CurrentInitials()
{
    if (!pAppCore || pAppCore->IsNoUserLogin())
        return "";
    if (pAppCore->UserIsSupervisor())
        return CAppCore::SUPERVISOR_INITIALS;
    return pAppCore->GetCurUser() ? pAppCore->GetCurUser()->GetInitials() : "";
}

// Fifty characters long, so its width divided by 25 is twice the average character width.
constexpr const char* kRatioText = "This is just a test string used to calculate ratio";

} // namespace

// One object for the whole run: what is chosen in PrinterSetup or in a print prompt becomes the
// start for the next job.
wxPrintData& AppPrintData()
{
    static wxPrintData data;
    return data;
}

bool PrinterSetup(wxWindow* pParent)
{
    wxPrintDialogData dd(AppPrintData());
    dd.EnableSelection(false);
    dd.EnablePageNumbers(false);
    dd.EnablePrintToFile(false);
    wxPrintDialog dlg(pParent, &dd);
    // Cancelling leaves the shared settings untouched.
    if (dlg.ShowModal() != wxID_OK)
        return false;
    AppPrintData() = dlg.GetPrintDialogData().GetPrintData();
    return true;
}

// ---- CPrintSupport ------------------------------------------------------------------------------

CPrintSupport::CPrintSupport(std::string sTitle, std::string sDocumentType, int32_t nFileTypeCode,
                             bool bProportionalFont)
    : m_sTitle(std::move(sTitle)), m_sDocumentType(std::move(sDocumentType)), m_nFileTypeCode(nFileTypeCode),
      m_bProportionalFont(bProportionalFont)
{}

void CPrintSupport::SelectHeaderFont(wxDC& dc)
{
    dc.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName("Liberation Sans")));
}

void CPrintSupport::SelectBodyFont(wxDC& dc) const
{
    if (m_bProportionalFont)
        dc.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName("Liberation Sans")));
    else
        dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("Liberation Mono")));
}

// Must run before pages are counted or printed. Default arguments take the size and resolution
// from the device itself; a caller that has scaled the device passes its own.
void CPrintSupport::Measure(wxDC& dc, wxSize size, wxSize ppi)
{
    if (size == wxDefaultSize)
        size = dc.GetSize();
    if (ppi == wxDefaultSize)
        ppi = dc.GetPPI();
    m_metrics.nPageWidth = size.x;
    m_metrics.nPageHeight = size.y;
    m_metrics.nDpiX = ppi.x;
    m_metrics.nDpiY = ppi.y;
    SelectHeaderFont(dc);
    // Heights are at least 1, so the page arithmetic has no zero line height to deal with.
    m_metrics.nHeaderHeight = std::max(1, dc.GetCharHeight());
    SelectBodyFont(dc);
    m_metrics.nLineHeight = std::max(1, dc.GetCharHeight());
    // Comes last because the body area is worked out from the metrics set above.
    m_body = PageBody(m_metrics);
}

bool CPrintSupport::PrintPage(wxDC& dc, int32_t nPage, int32_t nMaxPage)
{
    const SRect rect = HeaderFooterRect(m_metrics);
    PrintPageHeader(dc, m_sTitle, m_sDocumentType, m_nFileTypeCode, rect, m_sHeaderPrefix);
    dc.SetPen(*wxBLACK_PEN);
    const int32_t yHead = HeaderRuleY(m_metrics);
    dc.DrawLine(rect.left, yHead, m_metrics.nPageWidth, yHead);
    // The header puts back the font it found, so the body font is chosen here, right before the
    // body is drawn.
    SelectBodyFont(dc);
    const bool bOk = PrintBody(dc, nPage);
    PrintPageFooter(dc, nPage, nMaxPage, rect);
    // PrintBody may have left another pen selected. The footer and its rule are drawn even when
    // the body reports failure; that result is still returned.
    dc.SetPen(*wxBLACK_PEN);
    const int32_t yFoot = FooterRuleY(m_metrics);
    dc.DrawLine(rect.left, yFoot, m_metrics.nPageWidth, yFoot);
    return bOk;
}

void CPrintSupport::PrintPageHeader(wxDC& dc, const std::string& sTitle, const std::string& sDocumentType,
                                    int32_t nFileTypeCode, const SRect& rect, const std::string& sPrefix)
{
    const wxFont old = dc.GetFont();
    SelectHeaderFont(dc);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    const int avg = dc.GetCharWidth();
    dc.DrawText(U(HeaderText(sPrefix, nFileTypeCode, sTitle)), rect.left + avg, rect.top);
    const wxSize t = dc.GetTextExtent(U(sDocumentType));
    // The document type is right-aligned, ending 12 units before the right edge.
    dc.DrawText(U(sDocumentType), rect.right - 12 - t.x, rect.top);
    dc.SetFont(old);
}

void CPrintSupport::PrintPageFooter(wxDC& dc, int32_t nPage, int32_t nMaxPage, const SRect& rect)
{
    const wxFont old = dc.GetFont();
    SelectHeaderFont(dc);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    const int avg = dc.GetCharWidth();
    // The text hangs from its top, so it starts one character height above the bottom edge.
    const int y = rect.bottom - dc.GetCharHeight();
    dc.DrawText(U(FooterAppText("Veltrane", kPrintCompanyLine)), rect.left + avg, y);
    const wxString page = U(FooterPageText(nPage, nMaxPage));
    // Centred: between 0 and 600, a text 100 wide starts at 250.
    dc.DrawText(page, (rect.left + rect.right) / 2 - dc.GetTextExtent(page).x / 2, y);
    const wxString right =
        U(FooterRightText(wxDateTime::Now().Format("%Y-%m-%d %H:%M").utf8_string(), CurrentInitials()));
    dc.DrawText(right, rect.right - avg - dc.GetTextExtent(right).x, y);
    dc.SetFont(old);
}

// Measures with the font now selected in `dc`, so select the font before calling.
std::string CPrintSupport::FitText(wxDC& dc, const std::string& s, int32_t nMaxWidth)
{
    return FitWithEllipsis(s, nMaxWidth, [&dc](const std::string& t) { return dc.GetTextExtent(U(t)).x; });
}

// ---- CPrintNotes --------------------------------------------------------------------------------

CPrintNotes::CPrintNotes(std::string sTitle, std::vector<std::string> lines, int32_t nFileTypeCode)
    : CPrintSupport(std::move(sTitle), "Extracted Info", nFileTypeCode, false), m_lines(std::move(lines))
{}

int32_t CPrintNotes::GetLinesPerPage() const
{
    return LinesPerPage(GetBody(), GetLineHeight());
}

int32_t CPrintNotes::CountPages(wxDC&)
{
    return PageCount(static_cast<int64_t>(m_lines.size()), GetLinesPerPage());
}

// Pages count from 1. With 60 lines to a page and 130 lines, page 3 covers indexes 120 to 129. A
// page past the end draws nothing.
bool CPrintNotes::PrintBody(wxDC& dc, int32_t nPage)
{
    const int64_t per = GetLinesPerPage();
    const int64_t first = (int64_t{nPage} - 1) * per;
    const int64_t end = std::min<int64_t>(first + per, static_cast<int64_t>(m_lines.size()));
    int32_t y = GetBody().top;
    for (int64_t i = std::max<int64_t>(0, first); i < end; ++i) {
        if (!m_lines[static_cast<size_t>(i)].empty())
            dc.DrawText(U(m_lines[static_cast<size_t>(i)]), GetBody().left, y);
        // An empty line draws nothing but still takes its height, which keeps the spacing of the
        // notes.
        y += GetLineHeight();
    }
    return true;
}

// ---- CPrintObjectWarnings -----------------------------------------------------------------------

CPrintObjectWarnings::CPrintObjectWarnings(std::string sTitle, std::vector<std::vector<std::string>> rows,
                                           bool bNoPCsColumn, int32_t nFileTypeCode)
    : CPrintSupport(std::move(sTitle), "Object Warnings", nFileTypeCode, true), m_rows(std::move(rows)),
      m_bNoPCsColumn(bNoPCsColumn), m_titles(WarnTableTitles(bNoPCsColumn))
{}

// Widths come from sample texts, not from the cells, so they don't depend on the data; FitText
// shortens a cell that is wider.
int32_t CPrintObjectWarnings::GetColumnWidth(wxDC& dc, int32_t nColumn, int32_t nCellMargin) const
{
    const std::string& t = m_titles[static_cast<size_t>(nColumn)];
    const char* sample = "0000";
    if (t == "Spl" || t == "Var")
        sample = "00000";
    else if (t == "Limit" || t == "Value")
        sample = "-0.0E-00";
    return dc.GetTextExtent(sample).x + nCellMargin;
}

// The description column takes what the others leave: in a body 600 wide with 350 used it gets
// 250. It does not shrink below its own title plus the margin, so the columns together can be
// wider than the body.
void CPrintObjectWarnings::LayOut(wxDC& dc)
{
    SelectBodyFont(dc);
    // Two average characters: half of it is kept free on each side of a cell's text.
    m_nCellMargin = dc.GetTextExtent(kRatioText).x / 25;
    m_widths.assign(m_titles.size(), 0);
    int32_t others = 0;
    size_t desc = 0;
    for (size_t c = 0; c < m_titles.size(); ++c) {
        if (m_titles[c] == "Description") {
            desc = c;
            continue;
        }
        m_widths[c] = GetColumnWidth(dc, static_cast<int32_t>(c), m_nCellMargin);
        others += m_widths[c];
    }
    m_widths[desc] = std::max(GetBody().Width() - others, dc.GetTextExtent("Description").x + m_nCellMargin);
    // Splits the columns into groups and the rows into pages; each printed page shows one group of
    // columns.
    m_layout = LayoutWarnTable(static_cast<int64_t>(m_rows.size()), m_widths, GetBody(), GetLineHeight());
}

int32_t CPrintObjectWarnings::CountPages(wxDC& dc)
{
    LayOut(dc);
    return m_layout.PageCount();
}

bool CPrintObjectWarnings::PrintBody(wxDC& dc, int32_t nPage)
{
    // Lets a page be drawn even if CountPages has not run. Measure must have run in either case.
    if (m_widths.empty())
        LayOut(dc);
    // WarnTablePage counts pages from 0, PrintBody from 1.
    const SWarnPage page = WarnTablePage(m_layout, static_cast<int64_t>(m_rows.size()), nPage - 1);
    if (page.nGroup >= static_cast<int32_t>(m_layout.groups.size()))
        return false;
    const std::vector<int32_t>& cols = m_layout.groups[static_cast<size_t>(page.nGroup)];
    const int32_t lh = GetLineHeight(), p = m_nCellMargin;
    const int32_t y = GetBody().top;
    // One line for the titles, one for the gap below them and one for each row: 10 rows at a line
    // height of 12 give 146.
    const int32_t height = 2 + (page.nItems + 2) * lh;
    int32_t x = GetBody().left;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (int32_t c : cols) {
        const int32_t w = m_widths[static_cast<size_t>(c)];
        dc.DrawLine(x + w, y, x + w, y + height);
        dc.DrawText(U(FitText(dc, m_titles[static_cast<size_t>(c)], w - p)), x + p / 2, y);
        x += w;
    }
    // A rectangle's outline covers its width less one, so the added 1 puts the right side on the
    // last column's line and the bottom where the column lines end.
    dc.DrawRectangle(GetBody().left, y, x - GetBody().left + 1, height + 1);
    dc.DrawLine(GetBody().left, y + 2 + lh, x, y + 2 + lh);
    int32_t rowY = y + 2 * lh;
    for (int32_t r = 0; r < page.nItems; ++r, rowY += lh) {
        const std::vector<std::string>& row = m_rows[static_cast<size_t>(page.nFirstItem + r)];
        int32_t cx = GetBody().left;
        for (int32_t c : cols) {
            const int32_t w = m_widths[static_cast<size_t>(c)];
            // A row with fewer cells than columns prints the missing ones empty.
            const std::string cell = static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : "";
            const wxString text = U(FitText(dc, cell, w - p));
            if (m_titles[static_cast<size_t>(c)] == "Description")
                dc.DrawText(text, cx + p / 2, rowY);
            else
                dc.DrawText(text, cx + w - p / 2 - dc.GetTextExtent(text).x, rowY);
            cx += w;
        }
    }
    return true;
}

// ---- CPrintPages --------------------------------------------------------------------------------

CPrintPages::CPrintPages(std::string sTitle, std::string sDocumentType, int32_t nPages, PageDrawer draw)
    : CPrintSupport(std::move(sTitle), std::move(sDocumentType), 0, true), m_nPages(std::max(1, nPages)),
      m_draw(std::move(draw))
{}

bool CPrintPages::PrintBody(wxDC& dc, int32_t nPage)
{
    // Without a drawer the page has just its header and footer and counts as printed.
    return m_draw ? m_draw(dc, GetBody(), nPage) : true;
}

// ---- the wxPrintout adapter ---------------------------------------------------------------------

CPageStepPrintout::CPageStepPrintout(CPrintSupport& job)
    : wxPrintout(wxString::FromUTF8(job.GetTitle().substr(0, 31))), m_job(job)
{}

// Makes one logical unit one screen pixel, so layouts come out at the same proportions on any
// printer. It is repeated for each page, as the scale may not carry over to the next one.
void CPageStepPrintout::MapPage()
{
    MapScreenSizeToPage();
    SetLogicalOrigin(0, 0);
}

void CPageStepPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (!dc)
        return;
    MapPage();
    const wxRect page = GetLogicalPageRect();
    int ppiX = 0, ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    // The page is mapped to screen units, so the screen's resolution goes with it, not the
    // printer's.
    m_job.Measure(*dc, page.GetSize(), wxSize(ppiX, ppiY));
    // An empty job still prints one page.
    m_nPages = std::max(1, m_job.CountPages(*dc));
}

void CPageStepPrintout::GetPageInfo(int* pMinPage, int* pMaxPage, int* pFrom, int* pTo)
{
    *pMinPage = 1;
    *pMaxPage = m_nPages;
    *pFrom = 1;
    *pTo = m_nPages;
}

bool CPageStepPrintout::HasPage(int nPage)
{
    return nPage >= 1 && nPage <= m_nPages;
}

// Returning false makes wxWidgets stop the job.
bool CPageStepPrintout::OnPrintPage(int nPage)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(nPage))
        return false;
    MapPage();
    return m_job.PrintPage(*dc, nPage, m_nPages);
}

CPrintingScope::CPrintingScope()
{
    if (pAppCore)
        pAppCore->SetPrinting(true);
}

// Clears the flag outright instead of restoring an earlier value, so scopes must not be nested.
CPrintingScope::~CPrintingScope()
{
    if (pAppCore)
        pAppCore->SetPrinting(false);
}

bool PrintDocument(wxWindow* pParent, CPrintSupport& job, bool bPrompt)
{
    // Holds the printing flag until the function returns, whichever way Print ends.
    CPrintingScope printing;
    wxPrintDialogData dd(AppPrintData());
    wxPrinter printer(&dd);
    CPageStepPrintout printout(job);
    const bool bOk = printer.Print(pParent, &printout, bPrompt);
    // The user may have changed the settings in the prompt; they are kept only when the job went
    // through.
    if (bOk)
        AppPrintData() = printer.GetPrintDialogData().GetPrintData();
    return bOk;
}
