/*
 * Lays a data table out over pages and draws them for the printer or a preview. A printout first
 * picks its renderer: the screen's own for the whole table, or a private one for a selection.
 * Preparation then cuts that renderer's grid into cell ranges, and page count and drawing both
 * read that list, so it must run first. Drawing goes through a controller belonging to the
 * printout, but with the screen's renderer it borrows the scroll position the window uses too.
 */
#include "ui/shell/TablePrintWx.h"

#include "appcore/AppCore.h"
#include "appcore/PrintLayout.h"
#include "base/ErrorMsg.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridController.h"
#include "numeric/Msg.h"
#include "sets/Set.h"
#include "ui/controls/PrintSupport.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include <wx/dc.h>
#include <wx/frame.h>

namespace {

/// 20 units for the header and 20 for the footer.
constexpr int32_t kBand = 20;

} // namespace

/// The controller's host for a printout: the editor's defaults, nothing else (and a rough measure
/// of texts when there is no grid window to measure them).
class CTablePrintout::CHost : public IGridHost, public IGridTextMeasurer {
public:
    explicit CHost(const SEditorDefaults& d) : m_defaults(d) {}
    SEditorDefaults GetDefaults() const override { return m_defaults; }
    // Counts 7 units per byte, so "Mass" measures 28; a UTF-8 character of several bytes counts
    // more than once.
    int32_t TextWidth(const std::string& s, EGridFont) override { return int32_t(s.size()) * 7; }

private:
    SEditorDefaults m_defaults;
};

// Asking for the selection when none exists falls back to the whole table on the screen's
// renderer.
CTablePrintout::CTablePrintout(CEditorWxView& view, bool bSelection)
    : wxPrintout(
          wxString::FromUTF8(view.GetModel() ? view.GetModel()->GetTitle() : std::string("Data Table"))),
      m_view(view), m_bSelection(bSelection)
{
    CGridRenderer* screen = view.GetRenderer();
    CEditorWnd* wnd = view.GetEditorWnd();
    m_pHost = std::make_unique<CHost>(wnd ? wnd->Controller().GetDefaults() : SEditorDefaults{});
    m_pRenderer = screen;
    if (screen && bSelection && screen->SelectionExists()) {
        // The selection by data numbers: the chosen columns for every row, or every column of the
        // chosen rows; each shows its own data number.
        CSet cols, rows;
        // Selected columns take precedence. With columns 2 and 4 chosen in a table of 100 rows,
        // cols holds 2 and 4 and rows runs from 1 to 100.
        if (screen->GetNumSelectedCols() > 0) {
            cols = *screen->GetSelectionSet();
            rows.SetInterval(1, screen->GetGridData()->GetNumRows());
        } else {
            cols.SetInterval(1, screen->GetGridData()->GetNumCols());
            rows = *screen->GetSelectionSet();
        }
        m_pOwnRenderer = std::make_unique<CGridPrnRenderer>(screen->GetGridData());
        m_pOwnRenderer->Initialize(cols, rows);
        m_pOwnRenderer->SetShowStoredNumbers(true);
        m_pOwnRenderer->SetRowHeight(screen->RowH());
        m_pRenderer = m_pOwnRenderer.get();
    }
    // Texts are measured as the grid window measures them.
    IGridTextMeasurer& measurer = wnd ? static_cast<IGridTextMeasurer&>(*wnd) : *m_pHost;
    m_pController = std::make_unique<CGridController>(*m_pHost, measurer);
    if (m_pRenderer)
        m_pController->SetGridRenderer(m_pRenderer);
}

CTablePrintout::~CTablePrintout()
{
    // The renderer may be the screen's, which stays in use by the view, so the controller lets go
    // of it before being destroyed.
    if (m_pController)
        m_pController->DetachRenderer();
}

void CTablePrintout::OnPreparePrinting()
{
    // Logical units of screen pixels: one grid pixel prints as one unit, fonts at their size.
    MapScreenSizeToPage();
    const wxRect page = GetLogicalPageRect();
    int ppiX = 96, ppiY = 96;
    GetPPIScreen(&ppiX, &ppiY);
    m_geo = GridPrintGeometry(page.width, page.height, ppiX, ppiY);
    m_pages.clear();
    if (m_pRenderer)
        m_pages = PaginateGrid(*m_pRenderer, m_geo.nPageW, m_geo.nPageH);
    // A table without cells still gets one page. Its inverted range makes the cell drawing skip
    // it, leaving just header and footer.
    if (m_pages.empty())
        m_pages.push_back({1, 1, 0, 0});
    m_nMaxPage = static_cast<int32_t>(m_pages.size());
}

void CTablePrintout::GetPageInfo(int* pMinPage, int* pMaxPage, int* pFrom, int* pTo)
{
    *pMinPage = 1;
    *pMaxPage = static_cast<int>(m_pages.size());
    *pFrom = 1;
    *pTo = static_cast<int>(m_pages.size());
}

bool CTablePrintout::OnBeginDocument(int nStartPage, int nEndPage)
{
    const int32_t n = static_cast<int32_t>(m_pages.size());
    // The full span counts as no range: of 10 pages, 1 to 10 gives false and 3 to 5 gives true.
    // The resulting last page becomes the total in the footer.
    const bool bRange = nStartPage != 1 || nEndPage != n;
    m_nMaxPage = GridPrintRange(n, bRange, nStartPage, nEndPage).nLast;
    // The base call starts the document on the DC; without it nothing would print.
    return wxPrintout::OnBeginDocument(nStartPage, nEndPage);
}

bool CTablePrintout::HasPage(int nPage)
{
    return nPage >= 1 && nPage <= static_cast<int>(m_pages.size());
}

bool CTablePrintout::OnPrintPage(int nPage)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(nPage))
        return false;
    try {
        MapScreenSizeToPage();
        const wxRect page = GetLogicalPageRect();
        const int32_t w = page.width - m_geo.nLeftMargin, h = page.height - m_geo.nTopMargin;
        // A negative origin shifts the drawing inwards: with a left margin of 40, logical x 0
        // lands 40 units from the edge.
        dc->SetLogicalOrigin(-m_geo.nLeftMargin, -m_geo.nTopMargin);
        const CStdEditorDoc* doc = m_view.GetModel();
        const int32_t code = doc && doc->GetRawData() ? doc->GetRawData()->GetFileTypeCode() : 0;
        const printlayout::SRect rect{0, 0, w, h};
        CPrintSupport::PrintPageHeader(*dc, doc ? doc->GetTitle() : std::string(), "Data Table", code, rect,
                                       "");
        dc->SetPen(*wxBLACK_PEN);
        dc->DrawLine(0, kBand - 3, w, kBand - 3);
        // The total is never below the page number: page 7 with a maximum of 5 is given a total of
        // 7.
        CPrintSupport::PrintPageFooter(*dc, nPage, std::max(m_nMaxPage, nPage), rect);
        // With h at 700 this line lies at 682, just below the grid's band, which runs from 20 to
        // 680.
        dc->DrawLine(0, h - kBand + 2, w, h - kBand + 2);

        const SGridRect& p = m_pages[static_cast<size_t>(nPage - 1)];
        if (m_pRenderer && p.right >= p.left && p.bottom >= p.top) {
            // The page's first column and row stand where the screen's first stand (the screen's
            // own position is back afterwards).
            const SGridPos scroll = m_pRenderer->GetScrollPos();
            m_pRenderer->SetScrollPos({p.left, p.top});
            const SGridFonts fonts = SGridFonts::ForWindow(m_view.GetEditorWnd());
            // Moves the origin down by the header band, so the grid can draw from 0,0 as it does
            // in a window.
            dc->SetLogicalOrigin(-m_geo.nLeftMargin, -m_geo.nTopMargin - kBand);
            // Set after the origin because it is in logical units. Cells reaching past the band
            // are cut off instead of running into the footer.
            dc->SetClippingRegion(0, 0, w, h - 2 * kBand);
            CDCGridSurface surface(*dc, fonts);
            m_pController->SetClientSize(w, h - 2 * kBand);
            m_pController->DrawGrid(surface, SGridPalette::Print(), p.left, p.top, p.right, p.bottom, true);
            m_pRenderer->SetScrollPos(scroll);
            dc->DestroyClippingRegion();
        }
        // The margins must not carry over to whatever is drawn on this DC next.
        dc->SetLogicalOrigin(0, 0);
        return true;
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        // Returning false makes the print framework cancel the rest of the job.
        return false;
    }
}

bool CanPrintSelection(const CEditorWxView& view)
{
    const CGridRenderer* r = view.GetRenderer();
    return r && r->SelectionExists();
}

bool PrintTable(wxWindow* pParent, CEditorWxView& view, bool bSelection, bool bPrompt, int32_t* pnPages)
{
    // A second print started while one is running is refused without a message.
    if (pAppCore && pAppCore->IsPrinting())
        return false;
    try {
        CPrintingScope printing;
        wxPrintDialogData dd(AppPrintData());
        wxPrinter printer(&dd);
        CTablePrintout printout(view, bSelection);
        const bool ok = printer.Print(pParent, &printout, bPrompt);
        // Filled in after a failed or cancelled print too; the count is 0 if the pages were never
        // laid out.
        if (pnPages)
            *pnPages = static_cast<int32_t>(printout.GetPages().size());
        // Settings changed in the dialog are kept for the next print only after success, so
        // cancelling leaves the old ones.
        if (ok)
            AppPrintData() = printer.GetPrintDialogData().GetPrintData();
        // Printing the whole table moved the scroll position of the renderer the window paints
        // from, so the window is redrawn.
        if (view.GetEditorWnd())
            view.GetEditorWnd()->Refresh();
        return ok;
    } catch (...) {
        ReportCaughtException("Unable to print", std::current_exception());
        return false;
    }
}

void PreviewTable(wxWindow* pParent, CEditorWxView& view)
{
    try {
        wxPrintDialogData dd(AppPrintData());
        // One printout draws the preview, the other serves its Print button. The preview owns
        // both, so deleting it on failure frees them as well.
        auto* preview =
            new wxPrintPreview(new CTablePrintout(view, false), new CTablePrintout(view, false), &dd);
        if (!preview->IsOk()) {
            delete preview;
            InformationMsg("%s", "There was a problem with the printer settings: no preview can be shown.");
            return;
        }
        auto* frame =
            new wxPreviewFrame(preview, pParent, "Print Preview", wxDefaultPosition, wxSize(900, 700));
        frame->SetName("printpreview");
        // Builds the preview's canvas and control bar, and so has to come before Show. From here
        // the frame owns the preview and frees it on closing.
        frame->Initialize();
        frame->Show();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}
