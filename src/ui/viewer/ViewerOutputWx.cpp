/*
 * Takes a viewer's panes off the screen by four ways: clipboard, printer or preview, full-screen
 * window and image file. The drawing itself is left to shared routines such as DrawPanes,
 * PrintPanes and the view's OnDraw, which are given a bitmap, SVG, printer or memory surface to
 * draw on. Printing runs in a fixed order: the choice between one plot and all is stored in the
 * view, OnPreparePrinting turns it into geometry and a page count, and OnPrintPage relies on both.
 * The two questions put to the user can be replaced by installed handlers, kept in function-local
 * statics.
 */
#include "ui/viewer/ViewerOutputWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "platform/UserHooks.h"
#include "plotting/Layout.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "plotting/UserDC.h"
#include "results/ResData.h"
#include "tableplots/NumericLayout.h"
#include "tableplots/NumericPlot.h"
#include "tableplots/TableLayout.h"
#include "ui/controls/PrintSupport.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/viewer/ViewerTableWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/PaneOutput.h"
#include "viewing/PlotImage.h"
#include "viewing/ViewerTable.h"
#include "viewing/ViewerView.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/mdi.h>
#include <wx/mstream.h>
#include <wx/quantize.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

int32_t ScreenPpi()
{
    // Only the horizontal resolution is read, and callers use it for both axes. A display that
    // reports zero or less counts as 96, so later size calculations get a positive value.
    const int32_t ppi = wxGetDisplayPPI().x;
    return ppi > 0 ? ppi : 96;
}

/// The program counts as printing for a scope.
class CPrintingMark {
public:
    CPrintingMark()
    {
        if (pAppCore)
            pAppCore->SetPrinting(true);
    }
    ~CPrintingMark()
    {
        // The end passes false instead of restoring an earlier value, so one mark inside another
        // would announce the end of printing while the outer job still runs.
        if (pAppCore)
            pAppCore->SetPrinting(false);
    }
    // A copy would have its own destructor and announce the end of printing before the job is
    // over.
    CPrintingMark(const CPrintingMark&) = delete;
    CPrintingMark& operator=(const CPrintingMark&) = delete;
};

void TellClipboardFailed()
{
    plat::Hooks().MessageBox("The plot could not be copied: the clipboard is not available.",
                             plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
}

PrintChoiceAsker& Asker()
{
    // Built on first use and handed out by reference, so that SetPrintChoiceAsker can swap the
    // stored handler in place. An empty function means that AskPrintChoice shows the built-in
    // dialog.
    static PrintChoiceAsker asker;
    return asker;
}

/// The print choice, asked before the system's print dialog.
bool AskPrintChoiceDialog(wxWindow* pParent, bool& bAllPlots)
{
    wxDialog dlg(pParent, wxID_ANY, "Print");
    const wxString choices[] = {"Current plot", "All plots"};
    auto* box = new wxRadioBox(&dlg, wxID_ANY, "Print", wxDefaultPosition, wxDefaultSize, 2, choices, 1);
    // bAllPlots carries the earlier answer in and the new one out, with entry 0 for the current
    // plot and entry 1 for all. Cancel leaves it untouched.
    box->SetSelection(bAllPlots ? 1 : 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxALL | wxEXPAND, 10);
    sizer->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    dlg.SetSizerAndFit(sizer);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    bAllPlots = box->GetSelection() == 1;
    return true;
}

} // namespace

// ---- clipboard ---------------------------------------------------------------------------------------

std::vector<uint8_t> PaletteBitmapFile(const wxImage& image)
{
    const CViewerPalette* pPalette = pAppCore ? pAppCore->GetViewerPalette() : nullptr;
    if (!pPalette || !image.IsOk())
        return {};
    // The colours are packed as 0xRRGGBB, the same layout the pixel callback below returns, so
    // that image and palette can be compared: red 0x12, green 0x34 and blue 0x56 give 0x123456.
    std::array<PlotColor, VIEWER_PALETTE_SIZE> colors{};
    for (size_t i = 0; i < colors.size(); ++i) {
        const SPaletteEntry& e = pPalette->entries[i];
        colors[i] = static_cast<PlotColor>(e.peRed) << 16 | static_cast<PlotColor>(e.peGreen) << 8 | e.peBlue;
    }
    const unsigned char* data = image.GetData();
    const int32_t W = image.GetWidth(), H = image.GetHeight();
    return BitmapFileBytes(
        CreatePaletteDIBSection(W, H, colors.data(), colors.size(), [data, W](int32_t x, int32_t y) {
            // wxImage stores three bytes a pixel, row by row from the top. In an image 10 wide,
            // pixel (3, 2) starts at byte 3 * (2 * 10 + 3) = 69. The casts to size_t keep the
            // product from overflowing 32 bits in a large picture.
            const unsigned char* p =
                data + 3 * (static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x));
            return static_cast<PlotColor>(p[0]) << 16 | static_cast<PlotColor>(p[1]) << 8 | p[2];
        }));
}

wxBitmap MakePanesBitmap(CViewerView& view, bool bAll, uint32_t nMask)
{
    const auto size = CopyPictureSize(view.GetDocument(), ScreenPpi(), ScreenPpi());
    CWxBitmapSurface surface(size[0], size[1], ScreenPpi());
    DrawPanes(surface, view.GetDocument(), size[0], size[1], bAll, nMask);
    return wxBitmap(surface.GetImage());
}

// The SVG surface writes to a file, so the text makes a detour through a temporary one. An empty
// result stands for failure, whether no file could be made or drawing threw, and
// CopyPanesToClipboard then reports that there is nothing to copy.
std::string MakePanesSvg(CViewerView& view, bool bAll, uint32_t nMask)
{
    const auto size = CopyPictureSize(view.GetDocument(), ScreenPpi(), ScreenPpi());
    const std::string path = wxFileName::CreateTempFileName("veltrane-copy").utf8_string();
    if (path.empty())
        return {};
    std::string text;
    try {
        CWxSvgSurface surface(path, size[0], size[1], ScreenPpi());
        DrawPanes(surface, view.GetDocument(), size[0], size[1], bAll, nMask);
        // The document has to be completed before it is read back, or the text would lack its end.
        surface.Finish();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    } catch (...) {
        // A picture cut short by an exception is dropped, so a caller never receives half a
        // document.
        text.clear();
    }
    // Reached after success and failure alike, since CreateTempFileName has already created the
    // file. The surface and the input stream went out of scope with the try block, and the error
    // code keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return text;
}

// The data object is built completely before the clipboard is opened, so the clipboard is not held
// during drawing and a failed drawing leaves its contents alone. A null pData after the switch
// means that the chosen format produced nothing.
bool CopyPanesToClipboard(CViewerView& view, bool bAll, wxClipboard* pClipboard)
{
    wxClipboard& clipboard = pClipboard ? *pClipboard : *wxTheClipboard;
    CSubView* pane = view.GetSubView();
    if (!pane || !pane->HasPlot())
        return false;
    const ECopyFormat format = CopyFormat(bAll, pane->m_State.m_bGraphic, UserClipboardFormat());
    // One bit stands for each pane: copying pane 2 alone gives 1 << 2 = 4. The pane number must
    // therefore stay below 32.
    const uint32_t mask = bAll ? CopyAllMask(view.GetSubViewNo()) : (1u << view.GetSubViewNo());
    wxDataObject* pData = nullptr;
    switch (format) {
    case ECopyFormat::Bitmap:
        // The clipboard takes bitmaps as PNG.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (const wxBitmap bmp = MakePanesBitmap(view, bAll, mask); bmp.IsOk()) {
            // Beside the picture, its 8-bit form over the viewer palette as a bitmap file.
            auto* composite = new wxDataObjectComposite;
            // The flag marks the full-colour bitmap as the preferred format, and the composite
            // owns the objects added to it.
            composite->Add(new wxBitmapDataObject(bmp), true);
            if (const std::vector<uint8_t> bytes = PaletteBitmapFile(bmp.ConvertToImage()); !bytes.empty()) {
                auto* o = new wxCustomDataObject(wxDataFormat(kBmpClipboardFormat));
                // wxCustomDataObject makes its own copy of the bytes, so the local vector may go
                // out of scope.
                o->SetData(bytes.size(), bytes.data());
                composite->Add(o);
            }
            pData = composite;
        }
        break;
    case ECopyFormat::Svg:
        if (const std::string svg = MakePanesSvg(view, bAll, mask); !svg.empty()) {
            auto* o = new wxCustomDataObject(wxDataFormat(kSvgClipboardFormat));
            o->SetData(svg.size(), svg.data());
            pData = o;
        }
        break;
    case ECopyFormat::Text:
        if (CViewerTable* t = PaneTable(*pane))
            pData = new wxTextDataObject(wxString::FromUTF8(t->FormatClipboardData()));
        break;
    case ECopyFormat::None:
        break;
    }
    if (!pData) {
        plat::Hooks().MessageBox("There is nothing to copy in this format.",
                                 plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return false;
    }
    if (!clipboard.Open()) {
        delete pData;
        TellClipboardFailed();
        return false;
    }
    const bool bPlaced = clipboard.SetData(pData);
    if (!bPlaced)
        delete pData;
    // Flush asks for the data to stay available after the program has ended.
    clipboard.Flush();
    clipboard.Close();
    if (!bPlaced)
        TellClipboardFailed();
    return bPlaced;
}

// ---- printing -----------------------------------------------------------------------------------------

PrintChoiceAsker SetPrintChoiceAsker(PrintChoiceAsker f)
{
    // The old handler is returned so that a caller can put it back later. Passing an empty
    // function brings the built-in dialog back.
    return std::exchange(Asker(), std::move(f));
}

bool AskPrintChoice(wxWindow* pParent, CViewerView& view)
{
    // The question starts from the view's last answer and works on a copy, so Cancel leaves the
    // view as it was. OnPreparePrinting and OnPrintPage read the stored flag, which is why the
    // choice must be settled before a job starts.
    bool bAll = view.m_bPrintAllPanes;
    const bool bOk = Asker() ? Asker()(pParent, bAll) : AskPrintChoiceDialog(pParent, bAll);
    if (bOk)
        view.m_bPrintAllPanes = bAll;
    return bOk;
}

CViewerPrintout::CViewerPrintout(CViewerView& view)
    : wxPrintout(wxString::FromUTF8(view.GetDocument().m_DocData.m_sFileName)), m_View(view)
{}

// Works out m_Geometry, the header height and m_nPages, which the page methods below depend on.
// wxWidgets calls it before it asks for the page range. Without a device context the defaults
// stay, with a count of one page.
void CViewerPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (!dc)
        return;
    // Makes one logical unit equal one pixel of the printed page, in a preview as well, where the
    // device context is smaller than the page. The measurements below and the drawing in
    // OnPrintPage then share the same units.
    MapScreenSizeToDevice();
    int ppiX = 0, ppiY = 0, w = 0, h = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    GetPageSizePixels(&w, &h);
    SPrinterMetrics m;
    m.nHorzRes = w;
    m.nVertRes = h;
    m.nPpiX = ppiX;
    {
        // The printer's text measured as the pages draw it: in printer pixels at its resolution.
        CWxPrinterSurface surface(*dc, ppiX, ppiY);
        COutDeviceScope device(ODEV_PRINTER);
        CUserDC udc(surface, true, w, h, GetFgColor(), GetBkColor());
        float cw = 0.0f, ch = 0.0f;
        udc.SetTextFont(cw, ch, 10);
        int32_t cx = 0, cy = 0;
        udc.GetDeviceTextExtent("-0.000e+000", cx, cy);
        m.nNumberWidth = cx;
        m.nCharHeight = cy;
        udc.GetDeviceTextExtent("abcdefghijklmnopqrstuvwxyz", cx, cy);
        // The average width comes from the whole alphabet in integer division: 530 pixels for 26
        // letters give 20.
        m.nAveCharWidth = cx / 26;
    }
    // The font must be selected before GetCharHeight, since that height is reserved for the header
    // and footer and used again by OnPrintPage to place the body.
    CPrintSupport::SelectHeaderFont(*dc);
    m_nHeader = m_nFooter = dc->GetCharHeight();
    m.nHeaderHeight = m_nHeader;
    m.nFooterHeight = m_nFooter;
    m.bPortrait = w <= h;
    CSubView* pane = m_View.GetSubView();
    const bool bGraphical = pane && pane->m_State.m_bGraphic;
    m_Geometry = PrintGeometry(m, bGraphical || m_View.m_bPrintAllPanes);
    // A graphic pane, or all panes together, fills exactly one page. Only a table printed alone
    // can raise the count.
    m_nPages = 1;
    if (pane && !bGraphical && !m_View.m_bPrintAllPanes) {
        // A table plot counts its own pages (its header takes lines of the page).
        auto* pLayout = dynamic_cast<CNumericLayout*>(pane->FindLayout());
        // The page count comes from the numeric plot only when the layout is not a CTableLayout,
        // taking the layout's own plot first and the pane's first plot otherwise. In the remaining
        // cases pPlot is null and the pane's table is counted instead.
        auto* pPlot =
            pLayout && !dynamic_cast<CTableLayout*>(pLayout)
                ? dynamic_cast<CNumericPlot*>(pLayout->GetPlot() ? pLayout->GetPlot() : pane->GetFirstPlot())
                : nullptr;
        if (pPlot)
            m_nPages = pPlot->GetNoOfPages(m_Geometry.nLinesPerPage, m_Geometry.nColsPerPage);
        else if (CViewerTable* t = PaneTable(*pane))
            m_nPages = TablePageCount(*t, m_Geometry.nLinesPerPage, m_Geometry.nColsPerPage);
    }
}

void CViewerPrintout::GetPageInfo(int* pMinPage, int* pMaxPage, int* pFrom, int* pTo)
{
    *pMinPage = *pFrom = 1;
    *pMaxPage = *pTo = m_nPages;
}

bool CViewerPrintout::HasPage(int nPage)
{
    // Pages are numbered from 1, so with three pages 1 to 3 exist while 0 and 4 do not.
    return nPage >= 1 && nPage <= m_nPages;
}

// Draws header and footer first, then the body in one of three ways: through the numeric layout,
// through the table, or as a picture of the panes. Returning false tells wxWidgets to stop the
// job, which happens here only without a device context or a pane.
bool CViewerPrintout::OnPrintPage(int nPage)
{
    wxDC* dc = GetDC();
    CSubView* pane = m_View.GetSubView();
    if (!dc || !pane)
        return false;
    MapScreenSizeToDevice();
    int w = 0, h = 0, ppiX = 0, ppiY = 0;
    GetPageSizePixels(&w, &h);
    GetPPIPrinter(&ppiX, &ppiY);
    const SPrintGeometry& g = m_Geometry;
    // The page header and footer of the program's print jobs.
    int32_t nType = 0;
    // Only a CPreViewerDoc with a result supplies a file type; other documents pass 0 to the
    // header.
    if (auto* pre = dynamic_cast<CPreViewerDoc*>(&m_View.GetDocument()); pre && pre->GetResult())
        nType = pre->GetResult()->GetFileTypeCode();
    const CLayout* pLayout = pane->FindLayout();
    const std::string sType = GetStrPlotType(pLayout ? pLayout->m_nPlotType : pane->m_nCurPlotType);
    // The right and bottom margins are distances from the page's edges, while the rectangle holds
    // coordinates: a page 2400 wide with a right margin of 100 ends at 2300.
    const printlayout::SRect rect{g.nLeft, g.nTop, w - g.nRight, h - g.nBottom};
    CPrintSupport::PrintPageHeader(*dc, GetTitle().utf8_string(), sType, nType, rect, "");
    CPrintSupport::PrintPageFooter(*dc, nPage, m_nPages, rect);
    try {
        CWxPrinterSurface surface(*dc, ppiX, ppiY);
        // The body starts two header heights below the top margin: a margin of 100 and a height of
        // 40 give 180.
        const int32_t x0 = g.nLeft, y0 = g.nTop + 2 * m_nHeader;
        CViewerTable* table =
            !pane->m_State.m_bGraphic && !m_View.m_bPrintAllPanes ? PaneTable(*pane) : nullptr;
        // This pointer hides the outer pLayout on purpose of the branches below: it is null unless
        // a table is printed alone, whereas the outer one only named the plot type for the header.
        auto* pLayout = table ? dynamic_cast<CNumericLayout*>(pane->FindLayout()) : nullptr;
        if (pLayout) {
            // The table layout prints its header, the page of its table and the identification line.
            COutDeviceScope device(ODEV_PRINTER);
            CUserDC udc(surface, true, g.nPrintWidth, g.nPrintHeight, GetFgColor(), GetBkColor());
            udc.SetOrigin(x0, y0);
            // Two lines and one column are taken off the page's capacity, but at least one of each
            // remains: 40 lines by 9 columns become 38 by 8, and 2 lines become 1.
            pLayout->SetPrintPaging(nPage, std::max(1, g.nLinesPerPage - 2), std::max(1, g.nColsPerPage - 1));
            pLayout->DrawPlot(&udc, nullptr, nullptr);
        } else if (table) {
            COutDeviceScope device(ODEV_PRINTER);
            CUserDC udc(surface, true, g.nPrintWidth, g.nPrintHeight, GetFgColor(), GetBkColor());
            udc.SetOrigin(x0, y0);
            table->PrintTable(udc, CFloatRect(0.0f, 0.0f, 1.0f, 1.0f), nPage,
                              std::max(1, g.nLinesPerPage - 2), std::max(1, g.nColsPerPage - 1), false);
        } else {
            PrintPanes(surface, m_View, x0, y0, g.nPrintWidth, g.nPrintHeight);
        }
    } catch (...) {
        // The exception is reported here and does not travel through the print loop of wxWidgets.
        // The page still counts as printed, so the job goes on.
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    return true;
}

bool PrintViewerPane(wxWindow* pParent, CViewerView& view, bool bPrompt)
{
    if (bPrompt && !AskPrintChoice(pParent, view))
        return false;
    // Set only after the choice was confirmed, and declared outside the try block so that it still
    // holds while a caught exception is reported.
    CPrintingMark printing;
    try {
        wxPrintDialogData data(AppPrintData());
        wxPrinter printer(&data);
        CViewerPrintout printout(view);
        const bool bOk = printer.Print(pParent, &printout, bPrompt);
        // The settings of the print dialog are kept for later jobs only when printing succeeded.
        // With bPrompt false the job uses the stored settings and the view's last choice.
        if (bOk)
            AppPrintData() = printer.GetPrintDialogData().GetPrintData();
        return bOk;
    } catch (...) {
        ReportCaughtException("Unable to print", std::current_exception());
    }
    return false;
}

wxWindow* PreviewViewerPane(wxWindow* pParent, CViewerView& view)
{
    if (!AskPrintChoice(pParent, view))
        return nullptr;
    wxPrintDialogData data(AppPrintData());
    // The preview needs two printouts, one to show and one for printing from its window, and it
    // owns and deletes both. Each holds a reference to the view, which must therefore outlive the
    // preview.
    auto* preview = new wxPrintPreview(new CViewerPrintout(view), new CViewerPrintout(view), &data);
    if (!preview->IsOk()) {
        delete preview;
        plat::Hooks().MessageBox("The print preview could not be made: is a printer set up?",
                                 plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return nullptr;
    }
    auto* frame = new wxPreviewFrame(preview, pParent, "Print Preview", wxDefaultPosition, wxSize(800, 700));
    frame->SetName("viewerPrintPreview");
    // The program's ten tool bars stay out of the preview's way; afterwards the editor's are
    // hidden and the viewer's shown as their users want them.
    static constexpr CAppCore::CtrlBar kBars[] = {
        CAppCore::GnToolBar,        CAppCore::EdGeneralToolBar, CAppCore::EdMainToolBar,
        CAppCore::EdPlotsToolBar,   CAppCore::VwGeneralToolBar, CAppCore::VwMainToolBar,
        CAppCore::VwPlotsToolBar,   CAppCore::VwSourceToolBar,  CAppCore::VwDrawToolBar,
        CAppCore::VwMarkingToolBar,
    };
    if (pAppCore)
        for (const CAppCore::CtrlBar n : kBars)
            pAppCore->GetCtrlBar(n).SetHiddenByProgram(true);
    frame->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) {
        // Lets the frame's own close handler run as well; without it the window would not be
        // destroyed.
        e.Skip();
        if (!pAppCore)
            return;
        for (const CAppCore::CtrlBar n : kBars) {
            CCtrlBarInfo& bar = pAppCore->GetCtrlBar(n);
            if (!bar.GetControlBar())
                continue;
            // The comparison relies on the order of the CtrlBar values: those up to EdPlotsToolBar
            // are hidden, and those after it are shown only if enabled. A new value placed on the
            // wrong side would get the wrong treatment.
            if (n <= CAppCore::EdPlotsToolBar)
                bar.Hide();
            else
                bar.Show(bar.IsEnabled());
        }
    });
    // Initialize creates the preview's canvas and controls, so it has to come before Show.
    frame->Initialize();
    frame->Show();
    return frame;
}

// ---- full screen -------------------------------------------------------------------------------------

CFullScreenDlg::CFullScreenDlg(wxWindow* pParent, CViewerView& view)
    : wxDialog(pParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP | wxBORDER_NONE),
      m_View(view)
{
    SetName("viewerFullScreen");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window covers the display its parent is on. When no display can be determined, display 0
    // is used.
    const int n = wxDisplay::GetFromWindow(pParent ? pParent : this);
    const wxRect r = wxDisplay(n == wxNOT_FOUND ? 0u : static_cast<unsigned>(n)).GetGeometry();
    SetSize(r);
    Bind(wxEVT_PAINT, &CFullScreenDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { EndModal(wxID_OK); });
    // F1: the help of the pane's plot, else the dialog's own.
    Bind(wxEVT_HELP, [this](wxHelpEvent& e) {
        if (!ShowViewerHelp(m_View))
            e.Skip();
    });
    // The hook sees keys before the focused child does. Keys other than Esc are skipped so that
    // they continue on their normal way.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            EndModal(wxID_CANCEL);
        else
            e.Skip();
    });
    // The keyboard goes to the window once it shows: through a child of one pixel, since the
    // window itself has no control that could take it.
    m_pKeys = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
    // Mouse clicks do not travel from a child to its parent, so the one pixel under this window
    // needs its own handler.
    m_pKeys->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { EndModal(wxID_OK); });
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        e.Skip();
        // Deferred until the event in progress is finished, so that the dialog's own
        // initialisation does not take the focus away again.
        CallAfter([this] { m_pKeys->SetFocus(); });
    });
}

wxSize CFullScreenDlg::GetDrawSize() const
{
    const wxSize s = GetClientSize();
    const auto d = FullScreenDrawSize(s.x, s.y);
    return {d[0], d[1]};
}

void CFullScreenDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    // The whole window is cleared because the plot is drawn slightly smaller than the client area
    // and the background style leaves erasing to this handler.
    dc.Clear();
    const wxSize d = GetDrawSize();
    if (d.x < 1 || d.y < 1)
        return;
    CWxDCSurface surface(dc, d.x, d.y, ScreenPpi(), ScreenPpi(), false, false);
    PaintFullScreen(surface, m_View, d.x, d.y);
    // A table pane's layout has built its table for this window while it drew.
    CallAfter([this] { SyncTable(); });
}

// Runs after each paint and brings the table window in line with what the layout has just built. A
// pane without a usable table rectangle only hides the window, so it can be shown again later.
void CFullScreenDlg::SyncTable()
{
    CSubView* pane = m_View.GetSubView();
    ITableLayout* l = pane && pane->HasPlot() && !pane->m_State.m_bGraphic ? PaneTableLayout(*pane) : nullptr;
    SDevRect rc;
    if (!l || !l->GetTableRect(rc) || rc.IsEmpty()) {
        if (m_pTable)
            m_pTable->Hide();
        return;
    }
    CViewerTable& t = l->GetTable();
    // One window per build of a table (the build number, never the address, tells them apart).
    if (m_pTable && m_nTableVersion != l->GetTableVersion()) {
        m_pTable->Destroy();
        m_pTable = nullptr;
    }
    if (!m_pTable) {
        m_pTable = new CViewerTableWnd(this, t);
        m_nTableVersion = l->GetTableVersion();
    }
    const wxRect r(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    // Resized only when the rectangle differs, so repeated paints of an unchanged table do not
    // cause needless size events.
    if (m_pTable->GetRect() != r)
        m_pTable->SetSize(r);
    m_pTable->Show();
}

void ShowFullScreen(wxWindow* pParent, CViewerView& view)
{
    const bool bShown = RunFullScreen(view, [&] {
        // The dialog exists only within this callback, and ShowModal keeps it there until a click
        // or Esc. Its return code is not used, so both ways of closing have the same effect.
        CFullScreenDlg dlg(pParent, view);
        dlg.ShowModal();
    });
    view.AfterFullScreen(bShown);
}

// ---- Save Plot ----------------------------------------------------------------------------------

namespace {

class CWxImageEncoder : public IPlotImageEncoder {
public:
    bool Encode(EPlotImageFormat f, const SPlotPicture& pic, std::vector<uint8_t>& out) override
    {
        wxBitmapType type = wxBITMAP_TYPE_PNG;
        switch (f) {
        case EPlotImageFormat::Jpeg:
            type = wxBITMAP_TYPE_JPEG;
            break;
        case EPlotImageFormat::Gif:
            type = wxBITMAP_TYPE_GIF;
            break;
        case EPlotImageFormat::Tiff:
            type = wxBITMAP_TYPE_TIFF;
            break;
        case EPlotImageFormat::Png:
            break;
        case EPlotImageFormat::Bmp:
            return false;
        }
        // SaveFile finds its encoder among the registered handlers, so they must be in place
        // first.
        EnsureHandlers();
        // The buffer is left uncleared because the loop overwrites it. This requires exactly cx *
        // cy entries in pic.pixels: fewer would leave stray bytes in the image, more would write
        // past its end.
        wxImage img(pic.cx, pic.cy, false);
        unsigned char* rgb = img.GetData();
        for (size_t i = 0; i < pic.pixels.size(); ++i) {
            // Unpacks 0xRRGGBB, the reverse of SavePanePicture: 0x123456 becomes the bytes 0x12,
            // 0x34 and 0x56.
            rgb[3 * i] = static_cast<unsigned char>(pic.pixels[i] >> 16);
            rgb[3 * i + 1] = static_cast<unsigned char>(pic.pixels[i] >> 8);
            rgb[3 * i + 2] = static_cast<unsigned char>(pic.pixels[i]);
        }
        if (f == EPlotImageFormat::Gif) {
            // GIF holds up to 256 colours: the plot's are reduced to a palette first.
            wxImage reduced;
            if (!wxQuantize::Quantize(img, reduced, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE))
                return false;
            img = reduced;
        }
        wxMemoryOutputStream s;
        if (!img.SaveFile(s, type))
            return false;
        out.resize(s.GetSize());
        s.CopyTo(out.data(), out.size());
        return !out.empty();
    }

private:
    static void EnsureHandlers()
    {
        // Each handler is looked up first, so repeated calls do not register it twice. wxImage
        // owns the handlers it is given.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
            wxImage::AddHandler(new wxGIFHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF))
            wxImage::AddHandler(new wxTIFFHandler);
    }
};

SavePlotAsker& PlotAsker()
{
    static SavePlotAsker f;
    return f;
}

std::string AskSavePlotPath(wxWindow* pParent, int& nFilter)
{
    // A tab's frame is no window of its own on the screen: the dialog belongs to the main window.
    if (auto* child = dynamic_cast<wxMDIChildFrame*>(pParent))
        pParent = child->GetMDIParent();
    // The filter's pairs of "Name (patterns)" and patterns, in the order of the formats.
    std::vector<SWriteType> types;
    std::istringstream parts(kSavePlotFilter);
    for (std::string sName, sPatterns;
         std::getline(parts, sName, '|') && std::getline(parts, sPatterns, '|');) {
        // An entry such as "Picture (*.abc)" is cut at the bracket and loses its trailing space,
        // leaving "Picture". A name without a bracket stays whole, and a last name without
        // patterns ends the loop and is not added.
        sName = sName.substr(0, sName.find('('));
        while (!sName.empty() && sName.back() == ' ')
            sName.pop_back();
        types.push_back({sName, sPatterns});
    }
    // A proposed name: GTK's chooser answers Return only once its name field was filled.
    int32_t nType = 0;
    std::string sPath;
    if (!ChooseFileToWrite(pParent, kSavePlotTitle, types, nType, "plot.bmp", sPath))
        return {};
    // Written only after a file was chosen; on Cancel the empty path is the signal and nFilter
    // keeps its value.
    nFilter = nType;
    return sPath;
}

} // namespace

wxImage CapturePaneImage(CPaneWnd& wnd)
{
    const wxSize s = wnd.GetClientSize();
    if (s.x <= 0 || s.y <= 0)
        return wxImage();
    wxBitmap bmp(s.x, s.y, 24);
    {
        wxMemoryDC dc(bmp);
        CWxPaneScreen screen(dc, s.x, s.y);
        wnd.GetView().OnDraw(screen);
        // The bitmap has to be released by the device context before it is converted, hence the
        // inner block as well.
        dc.SelectObject(wxNullBitmap);
    }
    return bmp.ConvertToImage();
}

IPlotImageEncoder& WxPlotImageEncoder()
{
    static CWxImageEncoder e;
    return e;
}

void SetSavePlotAsker(SavePlotAsker f)
{
    PlotAsker() = std::move(f);
}

bool SavePanePicture(wxWindow* pParent, CPaneWnd& wnd)
{
    // The picture is taken before the file name is asked for, so the file shows the pane as it was
    // when the command was given. An empty pane window yields an invalid image and leaves pic
    // without pixels.
    const wxImage img = CapturePaneImage(wnd);
    SPlotPicture pic;
    if (img.IsOk()) {
        pic.cx = img.GetWidth();
        pic.cy = img.GetHeight();
        pic.pixels.resize(size_t(pic.cx) * size_t(pic.cy));
        const unsigned char* rgb = img.GetData();
        for (size_t i = 0; i < pic.pixels.size(); ++i)
            pic.pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    int nFilter = 0;
    const std::string sPath = PlotAsker() ? PlotAsker()(pParent, nFilter) : AskSavePlotPath(pParent, nFilter);
    return SavePlotImage(sPath, nFilter, pic, WxPlotImageEncoder()) == ESavePlot::Saved;
}
