// Help in the editor's transformation, Fill Missing and Compute dialogs as a person asks for it:
// each dialog opened by its menu item over an open table, F1 and its Help button open the topic
// that tells what it computes, and the book leaves the dialog's controls free (also on the
// newcomer's 1600 x 1000 screen, as CTest runs it once more); a PNG of each page goes to
// build/test-screens/.

#include "HelpWalk.h"
#include "ShellFixture.h"

#include "base/MissingValue.h"
#include "editing/EditorCmdRules.h"
#include "setup/MSCAnalInfoManager.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/EditDlgWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/config.h>
#include <wx/control.h>
#include <wx/display.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class TransformHelpUiTest : public ShellFixture {
protected:
    TransformHelpUiTest()
    {
        InstallEditDialogsWx();
        RegisterMSCCommand();
        // As the program wires them: Help and F1 show the book at the dialog's context.
        SetEditDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    ~TransformHelpUiTest() override
    {
        SetEditDlgHelp({});
        CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, {});
    }

    DialogWatchdog watchdog{240000};
};

TEST_F(TransformHelpUiTest, EachFamilyOfDialogsOpensTheTopicOfWhatItComputes)
{
    // Twelve variables, one missing cell for Fill Missing.
    CStdEditorDoc* doc = OpenSavedTable(
        "spectra.00D", 12, 8, [](int32_t j, int32_t i) { return j == 3 && i == 2 ? fMissing : float(i * j); },
        true);
    ASSERT_NE(doc, nullptr);
    const struct {
        std::vector<std::string> menu;
        const char* sTitle;
        const char* sTopic;
        const char* sShot;
    } dialogs[] = {
        {{"Modify", "Transform", "Derivatives", "S. Golay..."},
         "Savitzky Golay Derivatives",
         "transform.html#sgolay",
         "help-transform-sgolay"},
        {{"Modify", "Transform", "Derivatives", "Gap-Segment..."},
         "Gap-Segment Derivatives",
         "transform.html#norris",
         "help-transform-gapsegment"},
        {{"Modify", "Transform", "Smoothing", "Median Filter..."},
         "Median Filter Smoothing",
         "transform.html#smoothing",
         "help-transform-median"},
        {{"Modify", "Transform", "Normalize..."},
         "Normalize",
         "transform.html#normalize",
         "help-transform-normalize"},
        {{"Modify", "Transform", "Center and scale..."},
         "Center and Scale",
         "transform.html#centerscale",
         "help-transform-centerscale"},
        {{"Modify", "Transform", "MSC/EMSC..."},
         "Multiplicative Scatter Correction",
         "transform.html#msc",
         "help-transform-msc"},
        {{"Edit", "Fill Missing..."}, "Fill Missing", "transform.html#fillmissing", "help-fillmissing"},
        {{"Modify", "Compute General..."}, "Compute", "compute.html#compute", "help-compute"},
    };
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.sTitle);
        std::pair<std::string, std::string> pages;
        ModalAnswer answer(c.sTitle, [&](wxDialog& d) {
            pages = HelpOf(*frame, d, c.sShot);
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, c.menu));
        EXPECT_TRUE(PumpUntil([&] { return answer.Done(); }));
        EXPECT_EQ(pages.first, c.sTopic) << "F1";
        EXPECT_EQ(pages.second, c.sTopic) << "Help";
    }
}

TEST_F(TransformHelpUiTest, TheBookOpensWholeOnTheDisplayOfTheDialogThatAsks)
{
    ASSERT_NE(OpenSavedTable(
                  "spectra.00D", 12, 8, [](int32_t j, int32_t i) { return float(i * j); }, true),
              nullptr);
    wxConfigBase* config = wxConfigBase::Get();
    ASSERT_NE(config, nullptr);
    const wxString place = "wxWindows/wxHtmlHelpController";
    // Help in "Normalize"; the book's and the dialog's rectangles on the screen and the area of the
    // dialog's display. The dialog is moved to `corner` first when given.
    struct SSeen {
        wxRect book, dialog, area;
    };
    const auto helpOfNormalize = [&](const std::string& sShot, bool bCorner) {
        SSeen seen;
        ModalAnswer answer("Normalize", [&](wxDialog& d) {
            PumpEvents(5);
            seen.area = wxDisplay(unsigned(std::max(0, wxDisplay::GetFromWindow(&d)))).GetClientArea();
            if (bCorner) {
                const wxRect r = d.GetScreenRect();
                d.Move(seen.area.GetRight() + 1 - r.width, seen.area.GetBottom() + 1 - r.height);
                PumpEvents(10);
            }
            seen.dialog = d.GetScreenRect();
            wxWindow* help = d.FindWindow(wxID_HELP);
            ASSERT_NE(help, nullptr);
            Click(*help);
            wxHtmlHelpController* h = frame->GetHelp().GetController();
            ASSERT_TRUE(PumpUntil([&] { return h && h->GetFrame() && h->GetFrame()->IsShown(); }));
            PumpEvents(10);
            seen.book = h->GetFrame()->GetScreenRect();
            SaveScreenshot(sShot);
            h->GetFrame()->Close();
            PumpEvents(5);
            ClickLabel(d, "Cancel");
        });
        EXPECT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "Normalize..."}));
        EXPECT_TRUE(PumpUntil([&] { return answer.Done(); }));
        return seen;
    };

    // A place remembered from another screen, partly below this one: the book comes back whole.
    config->Write(place + "/hcX", 300L);
    config->Write(place + "/hcY", long(wxGetDisplaySize().y) - 200);
    config->Write(place + "/hcW", 698L);
    config->Write(place + "/hcH", 459L);
    const SSeen remembered = helpOfNormalize("help-book-remembered-place", false);
    EXPECT_TRUE(remembered.area.Contains(remembered.book))
        << remembered.book.y << "+" << remembered.book.height;
    EXPECT_EQ(remembered.book.x, 300);

    // No place remembered, the dialog in the display's lower right corner: the book opens whole
    // beside it, not over it.
    config->DeleteGroup(place);
    const SSeen beside = helpOfNormalize("help-book-beside-dialog", true);
    EXPECT_TRUE(beside.area.Contains(beside.book)) << beside.book.x << "," << beside.book.y;
    EXPECT_FALSE(beside.book.Intersects(beside.dialog))
        << beside.book.x << "," << beside.book.y << " " << beside.book.width << "x" << beside.book.height
        << " / " << beside.dialog.x << "," << beside.dialog.y << " " << beside.dialog.width << "x"
        << beside.dialog.height;
}

// F1 in Fill Missing opens the book at the topic's heading, and the heading stays at the top of the
// page while the book is placed and framed: a window manager that fits the book to the display (it
// comes out narrower, then lower) keeps it in view at the top.
TEST_F(TransformHelpUiTest, TheTopicsHeadingStaysAtTheTopOfTheBookAsTheBookIsFitted)
{
    ASSERT_NE(OpenSavedTable(
                  "spectra.00D", 12, 8,
                  [](int32_t j, int32_t i) { return j == 3 && i == 2 ? fMissing : float(i * j); }, true),
              nullptr);
    std::vector<std::string> faults;
    ModalAnswer answer("Fill Missing", [&](wxDialog& d) {
        PumpEvents(5);
        wxHtmlHelpController* h = frame->GetHelp().GetController();
        d.Raise();
        PumpEvents(3);
        wxUIActionSimulator().Char(WXK_F1);
        ASSERT_TRUE(WaitFor("the book", [&] { return h && h->GetFrame() && h->GetFrame()->IsShown(); }));
        PumpEvents(10);
        for (const wxSize size : {wxSize(460, 480), wxSize(460, 330), wxSize(900, 330)}) {
            h->GetFrame()->SetSize(size);
            PumpEvents(10);
            const std::string shot =
                "help-heading-fillmissing-" + std::to_string(size.x) + "x" + std::to_string(size.y);
            SaveScreenshot(shot);
            for (const std::string& f : BookFaults(*h, nullptr))
                faults.push_back(shot + ": " + f);
        }
        h->GetFrame()->Close();
        PumpEvents(5);
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Fill Missing..."}));
    EXPECT_TRUE(PumpUntil([&] { return answer.Done(); }));
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// F1 in one dialog after another, as a newcomer asks on a screen of any size: the book lies on the
// display and covers none of the dialog's controls (its fields, groups and buttons), where the book
// opens the first time and where it comes back after it was closed, also when the place it comes
// back to covered nothing of the dialog before (Sort Samples' Keys and Fill Missing's Scale box
// lie lower than the buttons of the dialogs before them).
TEST_F(TransformHelpUiTest, TheBookLeavesTheControlsOfTheDialogThatAsksFree)
{
    ASSERT_NE(OpenSavedTable(
                  "spectra.00D", 40, 8,
                  [](int32_t j, int32_t i) { return j == 3 && i == 2 ? fMissing : float(i * j); }, true),
              nullptr);
    wxConfigBase::Get()->DeleteGroup("wxWindows/wxHtmlHelpController");
    // Where a window manager puts the main window of a new user: in the middle of the screen.
    frame->Centre();
    PumpEvents(5);
    const wxSize screen = wxGetDisplaySize();
    const std::string size = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    const struct {
        std::vector<std::string> menu;
        const char* sTitle;
        const char* sShot;
    } dialogs[] = {
        {{"Modify", "Transform", "Normalize..."}, "Normalize", "help-free-normalize"},
        {{"Edit", "Fill Missing..."}, "Fill Missing", "help-free-fillmissing"},
        {{"Modify", "Sort Samples..."}, "Sort Samples", "help-free-sortsamples"},
        {{"Edit", "Fill Missing..."}, "Fill Missing", "help-free-fillmissing-again"},
        {{"Modify", "Transform", "Derivatives", "S. Golay..."},
         "Savitzky Golay Derivatives",
         "help-free-sgolay"},
        {{"Modify", "Sort Samples..."}, "Sort Samples", "help-free-sortsamples-again"},
        {{"Modify", "Transform", "Normalize..."}, "Normalize", "help-free-normalize-again"},
    };
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.sTitle);
        ModalAnswer answer(c.sTitle, [&](wxDialog& d) {
            PumpEvents(5);
            const std::vector<std::pair<std::string, wxRect>> controls = ControlsOf(d);
            ASSERT_NE(d.FindWindow(wxID_HELP), nullptr);
            const wxRect area =
                wxDisplay(unsigned(std::max(0, wxDisplay::GetFromWindow(&d)))).GetClientArea();
            wxHtmlHelpController* h = frame->GetHelp().GetController();
            d.Raise();
            PumpEvents(3);
            wxUIActionSimulator().Char(WXK_F1);
            ASSERT_TRUE(WaitFor("the book", [&] { return h && h->GetFrame() && h->GetFrame()->IsShown(); }));
            PumpEvents(10);
            const wxRect book = h->GetFrame()->GetScreenRect();
            SaveScreenshot(std::string(c.sShot) + "-" + size);
            EXPECT_TRUE(area.Contains(book))
                << book.x << "," << book.y << " " << book.width << "x" << book.height;
            for (const auto& [name, r] : controls)
                EXPECT_FALSE(book.Intersects(r))
                    << "\"" << name << "\" at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                    << " under the book at " << book.x << "," << book.y << " " << book.width << "x"
                    << book.height;
            h->GetFrame()->Close();
            PumpEvents(5);
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, c.menu));
        EXPECT_TRUE(PumpUntil([&] { return answer.Done(); }));
    }
}

} // namespace
} // namespace test
