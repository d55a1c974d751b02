// Task > MCR walked through the main window's menu bar with the initial guess on: two samples as
// spectra, their copy on the samples page, the sensitivity given back when the guess goes off and
// on again, then OK runs the resolution and View opens the result; the sheet keeps its size while
// a guess is chosen and typed. A PNG of each step goes to build/test-screens/.

#include "../shell/ShellFixture.h"

#include "editing/StdEditorDoc.h"
#include "setup/MCRDlg.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/viewer/ViewerWx.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class McrSheetUiTest : public ShellFixture {
protected:
    McrSheetUiTest() { InstallSetupSheetsWx(); }
    ~McrSheetUiTest() override { CSheetModel::SetRunner({}); }

    /// 20 mixtures of two pure spectra over 30 channels.
    std::string TableFile(const std::string& name)
    {
        return SaveNewTable(name, 30, 20, [](CStdEditorDoc& doc) {
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 20; ++i)
                for (int32_t j = 1; j <= 30; ++j) {
                    const double c1 = 0.05 * i, c2 = 1.0 - 0.04 * i;
                    const double s1 = std::exp(-0.5 * std::pow((j - 10) / 3.0, 2));
                    const double s2 = std::exp(-0.5 * std::pow((j - 20) / 4.0, 2));
                    m->SetValue(float(c1 * s1 + c2 * s2 + 0.001 * j), j, i, m->GetStartPln());
                }
        });
    }
};

TEST_F(McrSheetUiTest, InitialGuessOfTwoSpectraRunsAndViews)
{
    ASSERT_NE(frame->OpenFile(TableFile("mixtures.00D")), nullptr);
    PumpEvents();
    {
        ModalAnswer sheet("Multivariate Curve Resolution (MCR)", [&](wxDialog& d) {
            auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
            ASSERT_NE(wnd, nullptr);
            auto* model = dynamic_cast<CMCRDlg*>(&wnd->GetModel());
            ASSERT_NE(model, nullptr);
            auto* spin = dynamic_cast<wxSpinCtrl*>(wnd->FindControl(0, IDC_MCR_SENSITIVITY));
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->GetValue(), 100);
            EXPECT_EQ(spin->GetIncrement(), 10);
            EXPECT_FALSE(SaveScreenshot("setup-mcr-1-opened").empty());
            ASSERT_TRUE(ClickLabel(d, "Enable Initial Guess"));
            PumpEvents(5);
            EXPECT_TRUE(model->GetInitialGuess());
            EXPECT_FALSE(spin->IsEnabled());
            ASSERT_TRUE(ClickLabel(d, "Spectra (Samples)"));
            PumpEvents(5);
            EXPECT_TRUE(model->GetSpectra());
            wxWindow* edit = wnd->FindControl(0, IDC_MCR_GUESS_SAMS);
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->IsShownOnScreen());
            EXPECT_FALSE(wnd->FindControl(0, IDC_MCR_GUESS_VARS)->IsShownOnScreen());
            ASSERT_TRUE(TypeInto(*edit, "1,20"));
            wxUIActionSimulator().Char(WXK_TAB);
            PumpEvents(10);
            EXPECT_FALSE(SaveScreenshot("setup-mcr-2-guess").empty());
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "Samples"));
            PumpEvents(5);
            auto* copy = dynamic_cast<wxTextCtrl*>(wnd->FindControl(PAGE_SAMPLES, IDC_MCR_GUESS_SAMS_COPY));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetValue(), "1,20");
            EXPECT_FALSE(copy->IsEnabled());
            EXPECT_FALSE(SaveScreenshot("setup-mcr-3-samples-copy").empty());
            ClickLabel(d, "OK");
        });
        ModalAnswer progress(
            "MCR Progress",
            [&](wxDialog& d) {
                EXPECT_FALSE(SaveScreenshot("setup-mcr-4-finished").empty());
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "MCR..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewerDoc() != nullptr; });
    }
    ASSERT_NE(ActiveViewerDoc(), nullptr);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("setup-mcr-5-viewed").empty());
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

// Choosing the kind of guess and typing a long list of guess samples (then of guess variables)
// leaves the sheet at its size and its buttons where they were: once it widened when the samples
// field came while the variables field was still there, moving the buttons under the pointer.
TEST_F(McrSheetUiTest, TheSheetKeepsItsSizeWhileAGuessIsChosenAndTyped)
{
    ASSERT_NE(frame->OpenFile(TableFile("mixtures.00D")), nullptr);
    PumpEvents();
    const auto walk = [&](wxDialog& d) {
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        wxWindow* ok = FindByLabel(d, "OK");
        ASSERT_NE(ok, nullptr);
        PumpEvents(5);
        // The sheet's size and where its OK button is, as "w x h at x, y".
        const auto place = [&] {
            const wxSize s = d.GetSize();
            const wxPoint p = ok->GetScreenPosition();
            return std::to_string(s.x) + " x " + std::to_string(s.y) + " at " + std::to_string(p.x) + ", " +
                   std::to_string(p.y);
        };
        const std::string opened = place();
        const auto unmoved = [&](const char* step) {
            PumpEvents(10);
            EXPECT_EQ(place(), opened) << step;
        };
        ASSERT_TRUE(ClickLabel(d, "Enable Initial Guess"));
        unmoved("guess enabled");
        ASSERT_TRUE(ClickLabel(d, "Spectra (Samples)"));
        unmoved("spectra chosen");
        wxWindow* samples = wnd->FindControl(0, IDC_MCR_GUESS_SAMS);
        ASSERT_NE(samples, nullptr);
        ASSERT_TRUE(TypeInto(*samples,
                             "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,1-3,5-7,9-11,13-15,"
                             "17-19,2,4,6,8,10,12,14,16,18,20"));
        unmoved("a long list of guess samples typed");
        EXPECT_FALSE(SaveScreenshot("setup-mcr-6-long-guess").empty());
        ASSERT_TRUE(ClickLabel(d, "Concentrations (Variables)"));
        unmoved("concentrations chosen");
        wxWindow* variables = wnd->FindControl(0, IDC_MCR_GUESS_VARS);
        ASSERT_NE(variables, nullptr);
        ASSERT_TRUE(TypeInto(*variables,
                             "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,"
                             "27,28,29,30,1-5,6-10,11-15,16-20"));
        unmoved("a long list of guess variables typed");
        EXPECT_FALSE(SaveScreenshot("setup-mcr-7-long-guess-variables").empty());
        ClickLabel(d, "Cancel");
    };
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"Task", "MCR..."}, "Multivariate Curve Resolution (MCR)", walk));
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace
} // namespace test
