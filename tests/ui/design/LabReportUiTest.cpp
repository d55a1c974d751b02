// The lab report walked as a person does: "&Preview..." and "&Lab Report..." on the wizard's last page, and
// File > Print Lab Report... on a designed table in the editor, paged through and printed to a PDF file.

#include "../shell/ShellFixture.h"

#include "WizardWalk.h"
#include "datatable/RawDesignData.h"
#include "design/BaseDesign.h"
#include "design/DesignDlgs.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "support/TempDir.h"
#include "support/ui/PdfPrint.h"
#include "support/ui/UserWalk.h"
#include "tests/design/RecordFixture.h"
#include "ui/controls/PrintSupport.h"
#include "ui/design/LabReportDlgWx.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/editor/GridWnd.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/toplevel.h>
#include <wx/wizard.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace test {
namespace {

// Drives the lab report dialog through menus and buttons, then checks the state the dialog
// exposes, the pixels it paints and the PDF it prints. Each test registers its ModalAnswer
// handlers by window title before the menu choice, because the choice opens modal dialogs and the
// work has to happen inside their loops. The handlers write into locals of the test by reference,
// and the test body judges those after the handler is done. Three tests start from a design built
// in code and opened as an editor tab; the first walks the wizard instead.
class LabReportUiTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The wizard's "Preview..." is expected to arrive as a CEditorDlg, so this has to happen
        // before a test body can open the wizard.
        InstallEditorDlgWx();
    }
    /// The design opened in a new editor tab, its document (null when it did not open).
    CStdEditorDoc* OpenDesign(std::unique_ptr<CBaseDesign> design)
    {
        // The design is moved into the call, so the caller's pointer is empty afterwards. On
        // failure the null result stops the test at its ASSERT_NE.
        if (!core->NewEditorDocument(std::move(design)))
            return nullptr;
        PumpEvents();
        return frame->GetActiveEditorDoc();
    }
};

/// A full factorial of five variables (32 cube and 2 centre runs) with three responses.
std::unique_ptr<CBaseDesign> FiveVariables()
{
    CDesignDlgs r;
    rec_test::FillTwoLevel(r, IDCD_FULLFACT, 5);
    // The fill supplies the first response; these two make it three.
    r.m_NonDesVarArray.push_back(rec_test::Response("Y2"));
    r.m_NonDesVarArray.push_back(rec_test::Response("Y3"));
    // The default centre count is switched off so that the number on the next line counts: 2^5 =
    // 32 cube runs and 2 centre runs give 34 experiments, the highest number the PDF test looks
    // for.
    r.m_bDefaultCenter = false;
    r.m_nNumCenterNew = 2;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(r.CreateNewDesign(true));
    return r.TakeNewDesign();
}

/// Two variables whose values are as wide as their columns, and a response.
std::unique_ptr<CBaseDesign> WideValues()
{
    CDesignDlgs r;
    r.m_nDesignType = IDCD_FULLFACT;
    // Printed with four decimals these levels become "1000.5000" and "2000.2500", nine characters
    // each, which leaves no spare room in the column.
    for (const char* name : {"A", "B"})
        r.m_DesVarArray.push_back(rec_test::ContVar(name, {1000.5f, 2000.25f}));
    r.m_NonDesVarArray.push_back(rec_test::Response("Y"));
    EXPECT_TRUE(r.CreateNewDesign(true));
    return r.TakeNewDesign();
}

/// What the preview paints in a window of `client` pixels.
wxImage PreviewPicture(CLabReportDlg& dlg, const wxSize& client)
{
    wxBitmap bmp(client);
    {
        // The inner block ends the DC's life before the bitmap is read: a bitmap still selected
        // into a memory DC must not be converted.
        wxMemoryDC dc(bmp);
        dlg.DrawPreview(dc, client);
    }
    return bmp.ConvertToImage();
}

TEST_F(LabReportUiTest, TheWizardsLastPageShowsTheReportWithoutNotes)
{
    DialogWatchdog watchdog(60000);
    bool bReport = false;
    int32_t nPreviewRows = 0;
    // The method sheet is a dialog of its own before the design type; it is passed with whatever
    // is preselected.
    ModalAnswer howToBuild("Design Wizard - Select Method to Use",
                           [&](wxDialog& w) { Click(*w.FindWindow(wxID_FORWARD)); });
    // The whole walk up to Finish runs inside this handler. A failing ASSERT leaves only the
    // lambda, so the test body still runs on and reports through bReport and nPreviewRows.
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseOption(w, "Full Factorial"));
        PumpEvents();
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
        for (int i = 0; i < 3; ++i) {
            // A fresh handler for each turn, since the same dialog title comes up three times. It
            // has to exist before "New..." is clicked.
            ModalAnswer add("Add Design Variable", [&](wxDialog& d) { Click(*d.FindWindow(wxID_OK)); });
            ASSERT_TRUE(ClickLabel(Page(w), "New..."));
            ASSERT_TRUE(PumpUntil([&] { return add.Done(); }));
            PumpEvents();
        }
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Non-design Variables"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Details"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Randomization Details (General)"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Last Checks"));
        PumpEvents();
        ModalAnswer report("Print Lab Report", [&](wxDialog& d) {
            PumpEvents(10);
            SaveScreenshot("labreport-1-from-wizard");
            auto* notes = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Notes"));
            ASSERT_NE(notes, nullptr);
            // The report opened from the wizard has no notes to print; opened from an editor tab
            // the same box is enabled, as the next test checks.
            EXPECT_FALSE(notes->IsEnabled());
            EXPECT_FALSE(FindByLabel(d, "Prev Page")->IsEnabled());
            auto* dlg = dynamic_cast<CLabReportDlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            // Three two-level variables give 2^3 = 8 cube runs, and 2 centre runs make 10 numbered
            // experiments.
            EXPECT_EQ(dlg->Report().m_ExpNum.GetNumYObjects(), 10);
            // Set after the fatal assertions, so it stays false when one of them ends the handler
            // early.
            bReport = true;
            Click(*d.FindWindow(wxID_CANCEL));
        });
        ASSERT_TRUE(ClickLabel(Page(w), "Lab Report..."));
        ASSERT_TRUE(PumpUntil([&] { return report.Done(); }));
        PumpEvents();
        ModalAnswer preview("Select Samples", [&](wxDialog& d) {
            auto* dlg = dynamic_cast<CEditorDlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            // The count is taken while the dialog is open, because its grid is only reached
            // through the dialog.
            nPreviewRows = dlg->GetEditorWnd()->GetGridRenderer()->GetNumRows();
            PumpEvents(10);
            SaveScreenshot("labreport-0-wizard-preview");
            Click(*d.FindWindow(wxID_CANCEL));
        });
        ASSERT_TRUE(ClickLabel(Page(w), "Preview..."));
        ASSERT_TRUE(PumpUntil([&] { return preview.Done(); }));
        PumpEvents();
        // On the last page the forward button is Finish.
        Click(*w.FindWindow(wxID_FORWARD));
    });
    // The advice comes up after Finish, but its handler must be waiting before the menu choice
    // that starts it all.
    ModalAnswer advice("Veltrane", [&](wxDialog& d) { d.EndModal(wxID_OK); });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    PumpUntil([&] { return road.Done() && advice.Done(); });
    EXPECT_TRUE(bReport);
    // "Preview..." lists the 8 cube and 2 centre experiments.
    EXPECT_EQ(nPreviewRows, 10);
    PumpEvents();
    if (CStdEditorDoc* doc = frame->GetActiveEditorDoc())
        doc->SetModifiedFlag(false);
}

TEST_F(LabReportUiTest, FilePrintLabReportPagesAndPrintsToPdf)
{
    DialogWatchdog watchdog(90000);
    TempDir dir;
    CStdEditorDoc* doc = OpenDesign(FiveVariables());
    ASSERT_NE(doc, nullptr);
    const std::string pdf = dir.File("labreport.pdf");
    // The shared print settings are pointed at the file before the dialog opens, so the later OK
    // prints there.
    ASSERT_TRUE(PrintToPdf(AppPrintData(), pdf));
    int32_t nPages = 0;
    bool bAccepted = false;
    ModalAnswer report("Print Lab Report", [&](wxDialog& d) {
        PumpEvents(10);
        SaveScreenshot("labreport-2-first-page");
        auto* dlg = dynamic_cast<CLabReportDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        // Pages count from 0: a last page of 1 means 2 pages. The number is kept to compare with
        // the PDF.
        nPages = dlg->Report().GetLastPage() + 1;
        ASSERT_GE(nPages, 2);
        EXPECT_TRUE(FindByLabel(d, "Notes")->IsEnabled());
        EXPECT_FALSE(FindByLabel(d, "Prev Page")->IsEnabled());
        ASSERT_TRUE(ClickLabel(d, "Next Page"));
        // The second page has index 1.
        ASSERT_TRUE(PumpUntil([&] { return dlg->Report().GetCurPage() == 1; }));
        PumpEvents(5);
        SaveScreenshot("labreport-3-second-page");
        EXPECT_TRUE(FindByLabel(d, "Prev Page")->IsEnabled());
        // The accepter must exist before OK is clicked, as that click brings up the print dialog,
        // and it must live through the wait below.
        PrintDialogAccepter accept;
        Click(*d.FindWindow(wxID_OK));
        PumpUntil([&] { return !d.IsShown(); }, std::chrono::minutes(2));
        bAccepted = accept.Accepted();
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "Print Lab Report..."}));
    ASSERT_TRUE(PumpUntil([&] { return report.Done(); }, std::chrono::minutes(2)));
    EXPECT_TRUE(bAccepted);
    // The file may be finished after the dialog has closed, so the test waits until pages can be
    // counted in it.
    ASSERT_TRUE(PumpUntil([&] { return PdfPages(pdf) > 0; }, std::chrono::minutes(2)));
    EXPECT_EQ(PdfPages(pdf), nPages);
    const std::string text = PdfText(pdf);
    for (const char* s :
         {"Comments:", "Exp", "Design Variables", "Full Factorial Design with 2 center samples"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text.substr(0, 2000);
    // The spaces on both sides keep 1 from being found inside 10 or 2 inside 32. 34 is the last
    // experiment, so finding it shows that the table was printed to its end.
    for (int n : {1, 2, 34})
        EXPECT_NE(text.find(" " + std::to_string(n) + " "), std::string::npos) << n;
    EXPECT_FALSE(core->IsPrinting());
    // The first page has ink on it.
    RunCommandOutput("pdftoppm -png -r 30 -f 1 -l 1 '" + pdf + "' '" + dir.File("page") + "'");
    // LoadFile needs a PNG handler, and another test in the same process may already have added
    // one. wxImage owns the handler it is given.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage img;
    wxString png = wxString::FromUTF8(dir.File("page-1.png"));
    // pdftoppm pads the page number to the digits of the page count: "page-1.png" below ten pages,
    // "page-01.png" from ten on.
    if (!wxFileExists(png))
        png = wxString::FromUTF8(dir.File("page-01.png"));
    ASSERT_TRUE(img.LoadFile(png, wxBITMAP_TYPE_PNG)) << png.utf8_str().data();
    // The red channel alone is enough to tell dark print from white paper.
    int nDark = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            nDark += img.GetRed(x, y) < 128 ? 1 : 0;
    EXPECT_GT(nDark, 100);
    // The printed first page beside the screenshots.
    std::string shot = SaveScreenshot("labreport-4-printed-page-1");
    // The four characters of the extension are cut off because pdftoppm adds ".png" itself. The
    // size check also covers an empty path, for which nothing is rendered.
    if (shot.size() > 4)
        RunCommandOutput("pdftoppm -singlefile -png -r 60 -f 1 -l 1 '" + pdf + "' '" +
                         shot.substr(0, shot.size() - 4) + "'");
    doc->SetModifiedFlag(false);
}

TEST_F(LabReportUiTest, ThePreviewShowsAReadablePageAndAClickShowsItsPrintedSize)
{
    DialogWatchdog watchdog(60000);
    CStdEditorDoc* doc = OpenDesign(FiveVariables());
    ASSERT_NE(doc, nullptr);
    double fFit = 0, fActual = 0, fBack = 0;
    bool bScrolls = false;
    ModalAnswer report("Print Lab Report", [&](wxDialog& d) {
        PumpEvents(10);
        auto* dlg = dynamic_cast<CLabReportDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        SaveScreenshot("labreport-preview-fitted");
        fFit = dlg->PreviewScale();
        // The same click works both ways: fitted to printed size here, and back again further
        // down.
        ASSERT_TRUE(Click(*dlg->GetPreview()));
        PumpUntil([&] { return dlg->IsActualSize(); });
        PumpEvents(10);
        SaveScreenshot("labreport-preview-printed-size");
        fActual = dlg->PreviewScale();
        auto* scroller = dynamic_cast<wxScrolledWindow*>(dlg->GetPreview()->GetParent());
        ASSERT_NE(scroller, nullptr);
        // The page at its printed size is taller than the window, so there has to be something to
        // scroll.
        bScrolls = scroller->GetVirtualSize().y > scroller->GetClientSize().y;
        ASSERT_TRUE(Click(*dlg->GetPreview()));
        PumpUntil([&] { return !dlg->IsActualSize(); });
        fBack = dlg->PreviewScale();
        ClickLabel(d, "Cancel");
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "Print Lab Report..."}));
    ASSERT_TRUE(PumpUntil([&] { return report.Done(); }, std::chrono::minutes(2)));
    // Fitted, a page shows at more than half its printed size (its text can be read).
    EXPECT_GT(fFit, 0.5);
    EXPECT_EQ(fActual, 1.0);
    EXPECT_TRUE(bScrolls);
    // The fitted scale is worked out in floating point, so the comparison allows for the last
    // bits.
    EXPECT_DOUBLE_EQ(fBack, fFit);
    doc->SetModifiedFlag(false);
}

TEST_F(LabReportUiTest, TheFittedPreviewIsThePrintedPageReduced)
{
    DialogWatchdog watchdog(60000);
    CStdEditorDoc* doc = OpenDesign(WideValues());
    ASSERT_NE(doc, nullptr);
    double fTable = -1, fHeading = -1;
    ModalAnswer report("Print Lab Report", [&](wxDialog& d) {
        PumpEvents(10);
        auto* dlg = dynamic_cast<CLabReportDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        const wxSize fitted = dlg->GetPreview()->GetClientSize();
        // The scale must be read while the preview is still fitted, since it becomes 1.0 once the
        // actual size is set.
        const double s = dlg->PreviewScale();
        const wxImage fit = PreviewPicture(*dlg, fitted);
        dlg->SetActualSize(true);
        const wxSize page = dlg->GetPreview()->GetClientSize();
        const wxImage full = PreviewPicture(*dlg, page);
        dlg->SetActualSize(false);
        // The page at its printed size, reduced to the fitted page's size by averaging.
        const int w = int(page.x * s), h = int(page.y * s);
        const wxImage reduced = full.Scale(w, h, wxIMAGE_QUALITY_BOX_AVERAGE);
        // The fitted page sits in the middle of its window. For a page of 800 x 1000 at 0.6 in a
        // window of 500 x 600, w is 480, h is 600 and the picture starts at (10, 0).
        const int x0 = (fitted.x - w) / 2, y0 = (fitted.y - h) / 2;
        // The mean difference of grey levels over a block of the report.
        auto diff = [&](const SLabRect& r) {
            double sum = 0;
            int n = 0;
            // The block's rectangle is in pixels of the full-size page, so its edges are
            // multiplied by the scale. The limits h and w keep the reads inside the reduced
            // picture.
            for (int y = int(r.top * s); y < int(r.bottom * s) && y < h; ++y)
                for (int x = int(r.left * s); x < int(r.right * s) && x < w; ++x, ++n)
                    sum += std::abs(int(fit.GetRed(x0 + x, y0 + y)) - int(reduced.GetRed(x, y)));
            // An empty block gives -1, which the checks for at least 0 refuse; a plain 0 would
            // pass as a perfect match.
            return n ? sum / n : -1.0;
        };
        fTable = diff(dlg->Report().m_DesVars.GetPageRect(0));
        fHeading = diff(dlg->Report().m_Heading.GetPageRect(0));
        SaveScreenshot("labreport-preview-wide-values");
        ClickLabel(d, "Cancel");
    });
    EXPECT_TRUE(ChooseMenu(*frame, {"File", "Print Lab Report..."}));
    ASSERT_TRUE(PumpUntil([&] { return report.Done(); }, std::chrono::minutes(2)));
    // Drawn on a scaled context instead, small fonts came out wider than the layout measured, and
    // the cells of values as wide as their columns ("1000.5000", "2000.2500") cut digits off
    // (a mean difference near 28 grey levels in the table).
    EXPECT_GE(fTable, 0.0);
    // The limit leaves room for the different smoothing of small text and of a reduced picture,
    // yet lies far below the 28 of cut digits.
    EXPECT_LT(fTable, 6.0);
    EXPECT_GE(fHeading, 0.0);
    EXPECT_LT(fHeading, 6.0);
    doc->SetModifiedFlag(false);
}
} // namespace
} // namespace test
