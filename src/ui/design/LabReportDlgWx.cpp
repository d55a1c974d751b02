/*
 * Shows a lab report page by page in a dialog and prints it. The design comes from a file, and is
 * then owned by the dialog, or from the caller; it must be set before ShowModal, which initializes
 * the report and has Paginate lay it out. Paginate measures the paper and the page body in screen
 * pixels, and both the preview and the print job draw through the same canvas class with these
 * measures. Changing the printer setup or the notes lays the report out again from its first page,
 * while the page buttons only move within the existing layout.
 */
#include "ui/design/LabReportDlgWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "datatable/RawDesignData.h"
#include "design/DesignClasses.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"
#include "store/UserDefs.h"
#include "ui/controls/PrintSupport.h"
#include "ui/design/DesignHelpWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/paper.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <cmath>
#include <vector>

namespace {

/// The canvas of the report over a device context: fonts by point size, clipped texts, lines
/// and rectangles in black.
class CWxLabCanvas : public ILabCanvas {
public:
    // The canvas keeps a reference to the device context, which must outlive it. The font found in
    // the context is remembered as the one to fall back on.
    CWxLabCanvas(wxDC& dc, int32_t nDpi) : m_dc(dc), m_nDpi(nDpi), m_original(dc.GetFont()) {}
    int32_t LogPixelsY() const override { return m_nDpi; }
    int32_t CreateFont(const std::string& sFace, int32_t nHeight) override
    {
        // The height is in pixels and its sign is dropped: -16 at 96 dpi becomes 16 * 72 / 96 = 12
        // points. The result is at least 1 point, and a resolution of 0 cannot cause a division by
        // zero.
        const double pt = std::max(1.0, std::abs(double(nHeight)) * 72.0 / std::max(1, m_nDpi));
        wxFont f(wxFontInfo(pt).FaceName(wxString::FromUTF8(sFace)));
        if (!f.IsOk())
            return -1;
        // The handle of a font is its index in the list; -1 reports a font that could not be made.
        m_fonts.push_back(f);
        return int32_t(m_fonts.size()) - 1;
    }
    // Fonts stay in the list until the canvas is destroyed. Removing one would shift the indexes
    // that serve as handles for those after it.
    void DeleteFont(int32_t) override {}
    int32_t SelectFont(int32_t n) override
    {
        // The previous handle is returned so that the caller can select it again later. A handle
        // of -1, or one outside the list, selects the font the context had at the start.
        const int32_t old = m_nCur;
        m_nCur = n;
        m_dc.SetFont(n >= 0 && size_t(n) < m_fonts.size() ? m_fonts[size_t(n)] : m_original);
        return old;
    }
    SLabSize TextExtent(const std::string& s) override
    {
        wxCoord w = 0, h = 0;
        m_dc.GetTextExtent(wxString::FromUTF8(s), &w, &h);
        return {int32_t(w), int32_t(h)};
    }
    void DrawClippedText(int32_t x, int32_t y, const SLabRect& clip, const std::string& s,
                         bool bCenter) override
    {
        if (clip.IsEmpty())
            return;
        // The clipping region lasts until the end of this method and is then lifted, so the next
        // text is not cut by this cell.
        wxDCClipper keep(m_dc, wxRect(clip.left, clip.top, clip.Width(), clip.Height()));
        const wxString t = wxString::FromUTF8(s);
        m_dc.SetTextForeground(*wxBLACK);
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // For centred text x is the middle: with x = 100 and a text 40 wide, drawing starts at 80.
        m_dc.DrawText(t, bCenter ? x - m_dc.GetTextExtent(t).GetWidth() / 2 : x, y);
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        m_dc.SetPen(*wxBLACK_PEN);
        m_dc.DrawLine(x1, y1, x2, y2);
    }
    void DrawRectangle(const SLabRect& r, int32_t nPenWidth, bool bButtonFace) override
    {
        // A pen width of 0 or less is drawn as 1. Without the button face the brush is
        // transparent, so what lies under the rectangle stays visible.
        m_dc.SetPen(wxPen(*wxBLACK, std::max(1, nPenWidth)));
        m_dc.SetBrush(bButtonFace ? wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))
                                  : *wxTRANSPARENT_BRUSH);
        m_dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
    }

private:
    wxDC& m_dc;
    int32_t m_nDpi;
    wxFont m_original;
    std::vector<wxFont> m_fonts;
    int32_t m_nCur = -1;
};

/// The paper of the program's printer settings in screen pixels (A4 when none is set).
wxSize PaperPixels(const wxSize& ppi)
{
    wxPrintData& pd = AppPrintData();
    wxSize mm = pd.GetPaperSize();
    if (mm.x <= 0 || mm.y <= 0) {
        // Printer settings may name a paper without giving its size, so the size is looked up by
        // the paper's id before A4 is assumed.
        const wxPrintPaperType* t =
            wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(pd.GetPaperId()) : nullptr;
        mm = t ? t->GetSizeMM() : wxSize(210, 297);
    }
    // The size is taken as that of the upright sheet, so width and height change places for
    // landscape.
    if (pd.GetOrientation() == wxLANDSCAPE)
        std::swap(mm.x, mm.y);
    // Millimetres become pixels by way of inches: at 96 dpi, A4 is 210 / 25.4 * 96 = 794 by 297 /
    // 25.4 * 96 = 1123 pixels, both rounded.
    return {int(std::lround(mm.x / 25.4 * ppi.x)), int(std::lround(mm.y / 25.4 * ppi.y))};
}

std::string BaseName(const std::string& sPath)
{
    // Drops the folder and the extension, so that "data/run1.abc" gives "run1".
    return std::string(wxFileName(wxString::FromUTF8(sPath)).GetName().utf8_str());
}

enum : int {
    IDC_FRAME = 1166,
    IDC_SETUP = 1169,
    IDC_NEXT = 1060,
    IDC_PREV = 1167,
    IDC_NOTES = 1168,
    IDC_WND = 1170
};

} // namespace

CLabReportDlg::CLabReportDlg(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, "Print Lab Report", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // A page-shaped preview of most of the screen's height, so that the report can be read.
    const wxSize paper = PaperPixels(wxSize(96, 96));
    // GetFromWindow gives -1 when the window is on no display; the first display is used then.
    const int nScreenH = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(pParent))))
                             .GetClientArea()
                             .height;
    const int h = std::max(332, nScreenH * 7 / 10);
    // The width follows from the height by the shape of the paper. A usable screen height of 1040
    // gives h = 728, and for upright A4 w = 728 * 794 / 1123 = 515.
    const int w = std::max(240, int(std::lround(double(h) * paper.x / std::max(1, paper.y))));
    m_pScroller = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(w, h), wxBORDER_SUNKEN);
    m_pPreview = new wxPanel(m_pScroller, IDC_WND, wxDefaultPosition, wxSize(w, h));
    // DrawPreview fills the whole background itself, so no separate erase is needed.
    m_pPreview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pPreview->SetToolTip("Click to see the page at its printed size; click again to fit it");
    m_pPreview->SetCursor(wxCursor(wxCURSOR_MAGNIFIER));
    top->Add(m_pScroller, 1, wxEXPAND | wxALL, 8);
    auto* side = new wxBoxSizer(wxVERTICAL);
    auto add = [&](int id, const char* label) {
        auto* b = new wxButton(this, id, label);
        side->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
        return b;
    };
    add(wxID_OK, "OK")->SetDefault();
    add(wxID_CANCEL, "Cancel");
    add(wxID_HELP, "Help");
    side->AddSpacer(20);
    add(IDC_SETUP, "&Setup...");
    side->AddSpacer(20);
    m_pNext = add(IDC_NEXT, "&Next Page");
    m_pPrev = add(IDC_PREV, "Pre&v Page");
    side->AddStretchSpacer();
    m_pNotes = new wxCheckBox(this, IDC_NOTES, "Not&es");
    side->Add(m_pNotes, 0, wxTOP, 8);
    top->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    m_pPreview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaintPreview(); });
    m_pPreview->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // The scale of a fitted page depends on the size of the panel, so a new size needs a full
        // repaint and not just one of the newly exposed strip.
        m_pPreview->Refresh();
        e.Skip();
    });
    // Fitted, the page fills the preview; at its printed size the preview scrolls over it.
    m_pScroller->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // The mode stays the same, but the panel has to be fitted again to the new client area.
        SetActualSize(m_bActualSize);
    });
    m_pPreview->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { SetActualSize(!m_bActualSize); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { ShowDesignHelp(DesignDialogHelpContext(6020)); }, wxID_HELP);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Busy() || !PrinterSetup(this))
                return;
            // The new paper may give fewer pages than before, so the report goes back to its first
            // page before it is laid out again.
            m_report.GoToPage(0);
            Paginate();
        },
        IDC_SETUP);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Busy())
                return;
            // Besides a page index from 0, GoToPage takes -1 for one page on and, as the other
            // button uses it, -2 for one page back.
            m_report.GoToPage(-1);
            if (m_report.GetCurPage() >= m_report.GetLastPage())
                m_pPrev->SetFocus();
            UpdatePageButtons();
            m_pPreview->Refresh();
        },
        IDC_NEXT);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Busy())
                return;
            m_report.GoToPage(-2);
            if (m_report.GetCurPage() <= 0)
                m_pNext->SetFocus();
            UpdatePageButtons();
            m_pPreview->Refresh();
        },
        IDC_PREV);
    m_pNotes->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (Busy()) {
            // The box has already changed its tick when this event arrives, so it is set back to
            // what the report really shows.
            m_pNotes->SetValue(m_report.m_bShowNotes);
            return;
        }
        // The flag must be set before Paginate, as the pages are laid out with or without the
        // notes.
        m_report.m_bShowNotes = m_pNotes->GetValue();
        m_report.GoToPage(0);
        Paginate();
    });
}

CLabReportDlg::~CLabReportDlg() = default;

bool CLabReportDlg::Busy() const
{
    // While a print job runs, the dialog's actions return early, because printing draws from the
    // same report object that they would change. Without an application core, nothing counts as
    // printing.
    return pAppCore && pAppCore->IsPrinting();
}

bool CLabReportDlg::SetFileName(const std::string& sFileName)
{
    // A dialog takes one design only; once it has one, further files are refused.
    if (m_pRawDesignData)
        return false;
    try {
        // The design classes are registered before an object is asked for by its type code. A code
        // that yields no object is reported as a wrong file type.
        RegisterDesignClasses();
        std::unique_ptr<CBaseDesign> d = NewDesignObject(CKestStdFile::GetFileTypeCode(sFileName));
        if (!d)
            throw CExtFileException(FE_WRONG_FILE_TYPE, sFileName);
        d->Initialize();
        d->FastLoadFromFile(sFileName.c_str(), MDS_MEMORY, true, true, false);
        if (d->GetRefuseOpen())
            throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
        // The plain pointer is taken before the move, which leaves d empty. Both members are set
        // only after the load has succeeded, so a failed file leaves the dialog without a design.
        m_pRawDesignData = d.get();
        m_pOwned = std::move(d);
        return true;
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
        return false;
    }
}

void CLabReportDlg::SetRawDesignData(CRawDesignData* pRawDesignData)
{
    // The design stays the caller's and must outlive the dialog. If a design is already set, the
    // new one is ignored.
    if (!m_pRawDesignData)
        m_pRawDesignData = pRawDesignData;
}

bool CLabReportDlg::Paginate()
{
    m_ppi = wxGetDisplayPPI();
    if (m_ppi.x <= 0 || m_ppi.y <= 0)
        m_ppi = wxSize(96, 96);
    m_pageSize = PaperPixels(m_ppi);
    // The body of a printed page, measured as the print job measures it.
    CPrintPages job("", "Lab Report", 1, {});
    // A memory context needs a bitmap selected before it can measure text; one pixel is enough, as
    // nothing is drawn on it.
    wxBitmap bmp(1, 1);
    wxMemoryDC mdc(bmp);
    job.Measure(mdc, m_pageSize, m_ppi);
    const printlayout::SRect& b = job.GetBody();
    m_rcPage = {b.left, b.top, b.right, b.bottom};
    CWxLabCanvas canvas(mdc, m_ppi.y);
    const bool bOk = m_report.InitPages(canvas, m_rcPage);
    UpdatePageButtons();
    // The page size may have changed, so the current view is applied again with the new measures.
    SetActualSize(m_bActualSize);
    return bOk;
}

void CLabReportDlg::SetActualSize(bool bActual)
{
    // The printed size can be shown only once Paginate has set a page size; until then the request
    // falls back to the fitted view.
    m_bActualSize = bActual && m_pageSize.x > 0 && m_pageSize.y > 0;
    const wxSize client = m_pScroller->GetClientSize();
    if (m_bActualSize) {
        m_pPreview->SetSize(m_pageSize);
        m_pScroller->SetVirtualSize(m_pageSize);
        m_pScroller->SetScrollRate(16, 16);
    } else {
        m_pScroller->SetScrollRate(0, 0);
        m_pScroller->Scroll(0, 0);
        // Fitted, the scrolled area is exactly the client area, so there is nothing to scroll
        // over.
        m_pScroller->SetVirtualSize(client);
        m_pPreview->SetSize(client);
    }
    m_pPreview->Refresh();
}

double CLabReportDlg::PreviewScale() const
{
    if (m_pageSize.x <= 0 || m_pageSize.y <= 0)
        return 1.0;
    if (m_bActualSize)
        return 1.0;
    const wxSize c = m_pPreview->GetClientSize();
    // The smaller ratio is taken so that the whole page fits. A page of 794 by 1123 in a panel of
    // 400 by 561 gives 0.504 and 0.4996, and the height decides.
    return std::min(double(c.x) / m_pageSize.x, double(c.y) / m_pageSize.y);
}

wxWindow* CLabReportDlg::GetPreview() const
{
    return m_pPreview;
}

void CLabReportDlg::UpdatePageButtons()
{
    // Pages count from 0, so a report of one page has 0 as both current and last page, and both
    // buttons are disabled.
    m_pNext->Enable(m_report.GetCurPage() < m_report.GetLastPage());
    m_pPrev->Enable(m_report.GetCurPage() > 0);
}

int CLabReportDlg::ShowModal()
{
    // Without a design there is nothing to show, and the call ends as if the user had cancelled.
    if (!m_pRawDesignData)
        return wxID_CANCEL;
    try {
        const int32_t nCode = m_pRawDesignData->GetFileTypeCode();
        int32_t nMixUnit = 0;
        if (pAppCore)
            if (CUserDefs* d = pAppCore->GetCurUserDefs())
                nMixUnit = d->GetEdMixCompUnit();
        // The report must know its design before Paginate can lay it out. The mixture unit stays 0
        // when there are no user settings to read it from.
        m_report.Initialize(m_pRawDesignData, nCode, nMixUnit);
        // The notes start switched off each time the dialog is shown, in the report and in the
        // check box alike.
        m_report.m_bShowNotes = false;
        m_pNotes->SetValue(false);
        // A report that cannot be laid out ends the call before the dialog appears.
        if (!Paginate())
            return wxID_CANCEL;
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
        return wxID_CANCEL;
    }
    // The flag is read only here, so it has to be set before ShowModal is called.
    m_pNotes->Enable(!m_bNotesDisabled);
    CentreOnParent();
    return wxDialog::ShowModal();
}

void CLabReportDlg::OnPaintPreview()
{
    // The paint context is created even if no page can be drawn, since a paint handler has to make
    // one to mark the area as painted.
    wxPaintDC dc(m_pPreview);
    DrawPreview(dc, m_pPreview->GetClientSize());
}

void CLabReportDlg::DrawPreview(wxDC& dc, const wxSize& client)
{
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    if (m_pageSize.x <= 0 || m_pageSize.y <= 0)
        return;
    try {
        // The whole page scaled into the window (or at its printed size), centred.
        const double s = PreviewScale();
        // Each side is at least 1 pixel, so that a tiny window cannot ask for an empty picture
        // when the page is rescaled.
        const int w = std::max(1, int(m_pageSize.x * s)), h = std::max(1, int(m_pageSize.y * s));
        const int x0 = (client.x - w) / 2, y0 = (client.y - h) / 2;
        dc.SetPen(*wxGREY_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(x0, y0, w, h);
        if (m_bActualSize) {
            // With the origin moved to the corner of the sheet, the report can draw in page
            // coordinates, as it does for the printer.
            dc.SetDeviceOrigin(x0, y0);
            CWxLabCanvas canvas(dc, m_ppi.y);
            m_report.DrawPage(m_report.GetCurPage(), canvas, m_rcPage);
            return;
        }
        // Fitted, the page is drawn at the size it was laid out at and shrunk as a picture: small
        // fonts on a scaled context are wider than the layout measured, and their cells would cut
        // off their first digits.
        wxBitmap page(m_pageSize);
        {
            wxMemoryDC mdc(page);
            mdc.SetBackground(*wxWHITE_BRUSH);
            mdc.Clear();
            CWxLabCanvas canvas(mdc, m_ppi.y);
            m_report.DrawPage(m_report.GetCurPage(), canvas, m_rcPage);
        }
        // The inner block has ended the memory context by now, which releases the bitmap before it
        // is read.
        wxImage img = page.ConvertToImage();
        img.Rescale(w, h, wxIMAGE_QUALITY_HIGH);
        dc.DrawBitmap(wxBitmap(img), x0, y0);
    } catch (...) {
        // A page that cannot be drawn stays blank; the report is still printable.
    }
}

void CLabReportDlg::OnOK()
{
    if (Busy())
        return;
    try {
        const std::string sTitle = BaseName(m_pRawDesignData->GetFileName());
        // The last page is an index from 0, so the number of pages is one more.
        const int32_t nPages = m_report.GetLastPage() + 1;
        const int32_t nDpi = m_ppi.y;
        const SLabRect rc = m_rcPage;
        CPrintPages job(sTitle, "Lab Report", nPages,
                        [this, nDpi, rc](wxDC& dc, const printlayout::SRect&, int32_t nPage) {
                            CWxLabCanvas canvas(dc, nDpi);
                            // The print job counts pages from 1 and the report from 0. The body
                            // rectangle handed in is ignored in favour of the one from Paginate,
                            // because the report was divided into pages for that one.
                            m_report.DrawPage(nPage - 1, canvas, rc);
                            return true;
                        });
        job.m_sHeaderPrefix = m_sHeaderPrefix;
        // If the document is not printed, the dialog stays open, so the user can change the setup
        // or try again.
        if (!PrintDocument(this, job, true))
            return;
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
        return;
    }
    EndModal(wxID_OK);
}

void RunLabReportDialog(wxWindow* pParent, CRawDesignData& design, bool bNotesDisabled)
{
    // The dialog lives only for this call and ShowModal returns after it has closed, so the
    // borrowed design is not used beyond it. The caller is not told whether the report was
    // printed.
    CLabReportDlg dlg(pParent);
    dlg.SetRawDesignData(&design);
    dlg.m_bNotesDisabled = bNotesDisabled;
    dlg.ShowModal();
}
