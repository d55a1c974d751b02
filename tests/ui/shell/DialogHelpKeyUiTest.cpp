// F1 in the dialogs that have a Help button, as a person asks for help: each dialog opened through
// the menus and buttons by their labels, F1 opens the topic its Help button opens (one key rule for
// every dialog, ui/controls/DialogRules.h), beside the dialog and with nothing from the toolkit on
// stderr. A PNG of each book goes to build/test-screens/.

#include "HelpWalk.h"
#include "ShellFixture.h"

#include "editing/StdEditorDoc.h"
#include "grid/GridSelector.h"
#include "matrix/Matrix.h"
#include "scopes/ScopeInfo.h"
#include "setup/AnaPCARegDlg.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/Sheet.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/notebook.h>

namespace test {
namespace {

class DialogHelpKeyUiTest : public ShellFixture {
protected:
    DialogHelpKeyUiTest()
    {
        InstallSetupSheetsWx();
        InstallEditorDlgWx();
        // As the program wires them: Help shows the book at the dialog's context.
        SetSheetHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
        SetEditorDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
        bNoticeWas = LeverageNoticeOff();
        LeverageNoticeOff() = true;
    }
    ~DialogHelpKeyUiTest() override
    {
        LeverageNoticeOff() = bNoticeWas;
        SetSheetHelp({});
        SetEditorDlgHelp({});
        SetGridDlgRunner({});
        SetGridSelectorRunner({});
        CSheetModel::SetRunner({});
    }
    /// A saved table of 12 samples and 4 variables.
    std::string TableFile()
    {
        return SaveNewTable("help.00D", 4, 12, [](CStdEditorDoc& doc) {
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 12; ++i)
                for (int32_t j = 1; j <= 4; ++j)
                    m->SetValue(float(i * j % 7 + j + 0.1 * i), j, i, m->GetStartPln());
        });
    }

    bool bNoticeWas = false;
    DialogWatchdog watchdog{180000};
};

// The option dialogs of the PCA sheet (none had F1 before) and the grid of the test set's
// "Select...": F1 and Help open the same topic.
TEST_F(DialogHelpKeyUiTest, TheSheetsOptionDialogsOpenTheTopicOfTheirHelpButtonByF1)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    struct SSeen {
        std::string sTitle, sF1, sHelp;
    };
    std::vector<SSeen> seen;
    // In dialog `d`: presses `button` (after `before`), and in the dialog titled `sTitle` asks for
    // help both ways, runs `inside` and cancels.
    const std::function<void(wxWindow&, const std::function<void()>&, const std::string&, const std::string&,
                             const std::string&, const std::function<void(wxDialog&)>&)>
        open = [&](wxWindow& d, const std::function<void()>& before, const std::string& sButton,
                   const std::string& sTitle, const std::string& sShot,
                   const std::function<void(wxDialog&)>& inside) {
            if (before)
                before();
            PumpEvents(5);
            wxWindow* button = EnabledButton(d, sButton);
            ASSERT_NE(button, nullptr) << sButton << " for " << sTitle;
            ModalAnswer answer(sTitle, [&](wxDialog& dlg) {
                const auto [f1, help] = HelpOf(*frame, dlg, sShot);
                seen.push_back({sTitle, f1, help});
                if (inside)
                    inside(dlg);
                ClickLabel(dlg, "Cancel");
            });
            EXPECT_TRUE(Click(*button));
            EXPECT_TRUE(PumpUntil([&] { return answer.Done(); })) << sTitle;
        };
    ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
        open(d, [&] { EXPECT_TRUE(ClickLabel(d, "Cross Validation")); }, "Setup...", "Cross Validation Setup",
             "help-key-cross-validation", {});
        open(
            d, [&] { EXPECT_TRUE(ClickLabel(d, "Test Set")); }, "Setup...", "Test Set Validation Setup",
            "help-key-test-set",
            [&](wxDialog& v) { open(v, {}, "Select...", "Select Samples", "help-key-grid-selector", {}); });
        open(d,
             [&] {
                 // The limits are open to change while the warnings are issued.
                 if (!EnabledButton(d, "Warning Limits...")) {
                     EXPECT_TRUE(ClickLabel(d, "Issue Warnings"));
                 }
             },
             "Warning Limits...", "Warning Limits", "help-key-warning-limits", {});
        open(d,
             [&] {
                 wxNotebook* book = FindNotebook(d);
                 ASSERT_NE(book, nullptr);
                 EXPECT_TRUE(ClickTab(*book, "Variables"));
             },
             "Weights...", "Set Weights", "help-key-weights", {});
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
    EXPECT_TRUE(PumpUntil([&] { return sheet.Done(); }));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Cross Validation Setup", "analyses.html#validation"},
        {"Test Set Validation Setup", "analyses.html#validation"},
        {"Select Samples", "editor.html#dialogs"},
        {"Warning Limits", "analyses.html#validation"},
        {"Set Weights", "analyses.html#validation"}};
    ASSERT_EQ(seen.size(), expected.size());
    // The grid's dialog closes before the test set's, which records after it.
    for (const auto& [sTitle, sPage] : expected) {
        const auto it =
            std::find_if(seen.begin(), seen.end(), [&](const SSeen& s) { return s.sTitle == sTitle; });
        ASSERT_NE(it, seen.end()) << sTitle;
        EXPECT_EQ(it->sF1, sPage) << sTitle << ": F1";
        EXPECT_EQ(it->sHelp, sPage) << sTitle << ": Help";
    }
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
    if (CStdEditorDoc* doc = frame->GetActiveEditorDoc())
        doc->ClearModified();
}

// File > System Setup... (it had no Help button): F1 and Help open the topic of the page shown.
TEST_F(DialogHelpKeyUiTest, SystemSetupOpensTheTopicOfThePageShownByF1AndByHelp)
{
    std::pair<std::string, std::string> pages;
    ModalAnswer setup("System Setup", [&](wxDialog& d) {
        pages = HelpOf(*frame, d, "help-key-system-setup");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "System Setup..."}));
    EXPECT_TRUE(PumpUntil([&] { return setup.Done(); }));
    EXPECT_EQ(pages.first, "commands.html#systemsetup") << "F1";
    EXPECT_EQ(pages.second, "commands.html#systemsetup") << "Help";
}

} // namespace
} // namespace test
