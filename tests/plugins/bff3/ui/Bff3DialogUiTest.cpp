// "Brimrose Import" under the display: a folder of BFF-3 files listed by name with their axes, a
// file of another axis deselected at once and shown grey, OK handing over the chosen files; F1 and
// Help open its topic of the help book beside it, without the program's rules of dialogs (the
// helper process has none), and the help closes with the dialog. A PNG goes to build/test-screens/.

#include "../core/Bff3Fixture.h"

#include "plugins/bff3/ui/Bff3ImportDlg.h"

#include "support/TempDir.h"
#include "support/ui/HelpPageCheck.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/DialogRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace bff3;
using bff3_test::File;

namespace {

class Bff3DialogUiTest : public testing::Test {
protected:
    Bff3DialogUiTest()
    {
        ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        File other;
        other.firstX = 900;
        other.description = "other axis";
        bff3_test::Write(dir.File("MILK01.DAT"), File{}, 3);
        bff3_test::Write(dir.File("milk02.dat"), File{}, 4);
        bff3_test::Write(dir.File("WHEY.DAT"), other, 2);
    }
    ~Bff3DialogUiTest() override { ::unsetenv("XDG_CONFIG_HOME"); }
    /// Clicks row `i` with Ctrl held (adding it to the selection), as a user does.
    static void Select(wxListCtrl& list, long i)
    {
        wxRect r;
        ASSERT_TRUE(list.GetItemRect(i, r));
        wxUIActionSimulator sim;
        sim.MouseMove(list.ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2)));
        test::PumpEvents(3);
        sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        sim.KeyUp(WXK_CONTROL);
        test::PumpEvents(5);
    }
    test::TempDir dir;
};

} // namespace

TEST_F(Bff3DialogUiTest, AFileOfAnotherAxisIsDeselectedAndGrey)
{
    bool bChecked = false;
    test::ModalAnswer answer("Brimrose Import", [&](wxDialog& d) {
        auto& dlg = dynamic_cast<CBff3ImportDlg&>(d);
        test::PumpEvents(5);
        wxListCtrl& list = *dlg.List();
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetItemText(0).utf8_string(), "MILK01");
        EXPECT_EQ(list.GetItemText(1).utf8_string(), "milk02");
        EXPECT_EQ(list.GetItemText(2, 5).utf8_string(), "2");
        EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());

        Select(list, 0);
        EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled());
        Select(list, 2);
        EXPECT_EQ(list.GetItemState(2, wxLIST_STATE_SELECTED), 0);
        EXPECT_EQ(list.GetItemTextColour(2), wxColour(128, 128, 128));
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(IDC_BFF3_INFO))->GetValue().utf8_string(),
                  "File description:\nother axis");
        Select(list, 1);
        EXPECT_NE(list.GetItemState(0, wxLIST_STATE_SELECTED), 0);
        EXPECT_NE(list.GetItemState(1, wxLIST_STATE_SELECTED), 0);
        test::ClickLabel(dlg, "Add file name to sample name");
        test::PumpEvents(3);
        EXPECT_FALSE(test::SaveScreenshot("bff3-import-dialog").empty());
        bChecked = true;
        test::ClickLabel(dlg, "OK");
    });
    CBff3ImportDlg dlg(nullptr, dir.path().string());
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(bChecked);
    ASSERT_EQ(dlg.Chosen().size(), 2u);
    EXPECT_EQ(dlg.Chosen()[0].fileName, "MILK01.DAT");
    EXPECT_EQ(dlg.Chosen()[1].fileName, "milk02.dat");
    EXPECT_TRUE(dlg.AddFileName());
    // The folder confirmed is where the next dialog opens.
    EXPECT_EQ(LastFolder(), dir.path().string());
}

TEST_F(Bff3DialogUiTest, ATypedFolderIsListedOnReturnAndAMissingOneIsRefused)
{
    bool bWarned = false;
    test::ModalAnswer answer("Brimrose Import", [&](wxDialog& d) {
        auto& dlg = dynamic_cast<CBff3ImportDlg&>(d);
        test::PumpEvents(5);
        wxWindow& folder = *dlg.FindWindow(IDC_BFF3_FOLDER);
        {
            test::ModalAnswer warn("Warning", [&](wxDialog& box) {
                bWarned = true;
                test::EndDialog(box, true);
            });
            ASSERT_TRUE(test::TypeInto(folder, dir.File("none")));
            wxUIActionSimulator().Char(WXK_RETURN);
            test::PumpUntil([&] { return warn.Done(); });
        }
        test::PumpEvents(5);
        EXPECT_TRUE(bWarned);
        EXPECT_EQ(dlg.List()->GetItemCount(), 0);
        EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
        ASSERT_TRUE(test::TypeInto(folder, dir.path().string()));
        wxUIActionSimulator().Char(WXK_RETURN);
        test::PumpEvents(5);
        EXPECT_EQ(dlg.List()->GetItemCount(), 3);
        test::ClickLabel(dlg, "Cancel");
    });
    CBff3ImportDlg dlg(nullptr, dir.File("config"));
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(answer.Done());
}

TEST_F(Bff3DialogUiTest, OkNamesAChosenFileThatIsShorterThanItsHeaderAndStaysOpen)
{
    // MILK01.DAT loses its last sample record after it was listed
    std::string warning;
    test::ModalAnswer answer("Brimrose Import", [&](wxDialog& d) {
        auto& dlg = dynamic_cast<CBff3ImportDlg&>(d);
        test::PumpEvents(5);
        Select(*dlg.List(), 0);
        const std::string bytes = bff3_test::Bytes(File{}, 3);
        std::ofstream(dir.File("MILK01.DAT"), std::ios::binary) << bytes.substr(0, bytes.size() - 100);
        {
            test::ModalAnswer warn("Warning", [&](wxDialog& box) {
                for (wxWindow* w : box.GetChildren())
                    if (auto* t = dynamic_cast<wxStaticText*>(w))
                        warning = t->GetLabel().utf8_string();
                // (the box wraps its text at blanks)
                std::replace(warning.begin(), warning.end(), '\n', ' ');
                EXPECT_FALSE(test::SaveScreenshot("bff3-import-short-file").empty());
                test::EndDialog(box, true);
            });
            test::ClickLabel(dlg, "OK");
            test::PumpUntil([&] { return warn.Done(); });
        }
        test::PumpEvents(5);
        EXPECT_TRUE(dlg.IsShown());
        EXPECT_TRUE(dlg.Chosen().empty());
        test::ClickLabel(dlg, "Cancel");
    });
    CBff3ImportDlg dlg(nullptr, dir.path().string());
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(warning,
              "The file \"MILK01.DAT\" cannot be imported: it is shorter than its header says: 3 samples "
              "need 1342 bytes, the file has 1242.");
}

namespace {

/// The help window of `dlg` once it shows its page and has settled (a few rounds after it first
/// does: the page is laid out and held at its anchor), or null.
CBff3HelpFrame* SettledHelp(CBff3ImportDlg& dlg)
{
    int nShown = 0;
    test::PumpUntil([&] {
        CBff3HelpFrame* h = dlg.HelpWindow();
        return h && h->IsShown() && !h->Page()->GetOpenedPage().empty() && ++nShown > 5;
    });
    test::PumpEvents(5);
    return dlg.HelpWindow();
}

/// What the help window shows for `dlg`: "page#anchor" with the heading's text, once its checks
/// passed (the heading at the top of the view, the window whole on the dialog's display and off
/// the dialog's controls, no message of the toolkit meanwhile); a PNG named `sShot`.
std::string ShownTopic(CBff3ImportDlg& dlg, int nToolkitLines, const std::string& sShot)
{
    CBff3HelpFrame* help = SettledHelp(dlg);
    if (!help) {
        ADD_FAILURE() << sShot << ": no help window";
        return {};
    }
    EXPECT_FALSE(test::SaveScreenshot(sShot).empty());
    CBff3HelpPage& page = *help->Page();
    for (const std::string& fault : test::PageFaults(page, help->GetScreenRect(), &dlg))
        ADD_FAILURE() << sShot << ": " << fault;
    const int n = wxDisplay::GetFromWindow(&dlg);
    const wxRect area = wxDisplay(n == wxNOT_FOUND ? 0u : unsigned(n)).GetClientArea();
    const wxRect r = help->GetScreenRect();
    EXPECT_TRUE(area.Contains(r)) << sShot << ": the help at " << r.x << "," << r.y << " " << r.width << "x"
                                  << r.height << " is not whole on its display";
    EXPECT_TRUE(help->GetTitle().StartsWith("Veltrane Help")) << help->GetTitle();
    EXPECT_EQ(test::GtkWarningCount() - nToolkitLines, 0) << sShot << ": the toolkit's messages on stderr";
    return (page.GetOpenedPage().AfterLast(':').AfterLast('/') + "#" + page.GetOpenedAnchor()).utf8_string() +
           " " + test::HeadingText(page);
}

/// The program's rules of dialogs left out for the length of a test, as in the helper process.
struct WithoutDialogRules {
    WithoutDialogRules() { RemoveDialogRules(); }
    ~WithoutDialogRules() { InstallDialogRules(); }
};

} // namespace

TEST_F(Bff3DialogUiTest, F1AndHelpOpenTheTopicBesideTheDialogAndTheHelpClosesWithIt)
{
    WithoutDialogRules rules;
    const std::string topic = std::string("exchange.html#brimrose") + " Brimrose Import";
    ASSERT_EQ(std::string(kHelpTopic), "exchange.html#brimrose");
    test::ModalAnswer answer("Brimrose Import", [&](wxDialog& d) {
        auto& dlg = dynamic_cast<CBff3ImportDlg&>(d);
        test::PumpEvents(5);
        const int nToolkitLines = test::GtkWarningCount();
        // F1 with the keyboard in the list
        Select(*dlg.List(), 0);
        wxUIActionSimulator().Char(WXK_F1);
        EXPECT_EQ(ShownTopic(dlg, nToolkitLines, "bff3-help-f1"), topic);
        // The help takes the mouse and keys while the dialog is modal: a click into its page, Esc.
        CBff3HelpFrame* help = dlg.HelpWindow();
        ASSERT_NE(help, nullptr);
        test::ClickAt(*help->Page(), 40, 40);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.HelpWindow() == nullptr; })) << "Esc left the help open";
        EXPECT_TRUE(dlg.IsShown());
        // the Help button; the help's Close closes it
        ASSERT_TRUE(test::Click(*dlg.FindWindow(wxID_HELP)));
        EXPECT_EQ(ShownTopic(dlg, nToolkitLines, "bff3-help-button"), topic);
        ASSERT_NE(dlg.HelpWindow(), nullptr);
        ASSERT_TRUE(test::ClickLabel(*dlg.HelpWindow(), "Close"));
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.HelpWindow() == nullptr; }))
            << "Close left the help open";
        // Help again, then Cancel with the help open
        ASSERT_TRUE(test::Click(*dlg.FindWindow(wxID_HELP)));
        ASSERT_NE(SettledHelp(dlg), nullptr);
        EXPECT_FALSE(dlg.HelpWindow()->Page()->HistoryCanBack());
        test::ClickLabel(dlg, "Cancel");
    });
    {
        CBff3ImportDlg dlg(nullptr, dir.path().string());
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(answer.Done());
        EXPECT_EQ(dlg.HelpWindow(), nullptr);
    }
    test::PumpEvents(5);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<CBff3HelpFrame*>(w), nullptr) << w->GetLabel() << " outlived the dialog";
}

TEST_F(Bff3DialogUiTest, HelpWithoutItsBookNamesTheBookInAWarningAndTheDialogStays)
{
    WithoutDialogRules rules;
    test::WriteFileBytes(dir.path() / "noise.zip", "not a zip archive");
    for (const std::string& book : {dir.File("none/veltrane.zip"), dir.File("noise.zip")}) {
        std::string warning;
        test::ModalAnswer answer("Brimrose Import", [&](wxDialog& d) {
            auto& dlg = dynamic_cast<CBff3ImportDlg&>(d);
            dlg.SetHelpBook(book);
            test::PumpEvents(5);
            {
                test::ModalAnswer warn("Warning", [&](wxDialog& box) {
                    for (wxWindow* w : box.GetChildren())
                        if (auto* t = dynamic_cast<wxStaticText*>(w))
                            warning = t->GetLabel().utf8_string();
                    test::EndDialog(box, true);
                });
                ASSERT_TRUE(test::Click(*dlg.FindWindow(wxID_HELP)));
                test::PumpUntil([&] { return warn.Done(); });
            }
            test::PumpEvents(5);
            EXPECT_TRUE(dlg.IsShown());
            EXPECT_EQ(dlg.HelpWindow(), nullptr);
            test::ClickLabel(dlg, "Cancel");
        });
        CBff3ImportDlg dlg(nullptr, dir.path().string());
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
        // (the box wraps its text at blanks)
        std::replace(warning.begin(), warning.end(), '\n', ' ');
        EXPECT_EQ(warning, "Unable to start the help. " + book);
    }
}
