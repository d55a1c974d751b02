// Numbers refused where a person types them, walked through the menu bar of the program with its
// own message boxes: a whole-number spin given 2,5 and Return (Task > MCR...'s sensitivity, the
// design wizard's number of center samples) keeps its dialog where it was, with the text typed and
// the reason, and nothing runs or turns; the number of components given a letter, a sign or nothing
// is refused at Return instead of becoming the largest; Warning Limits is reached by Tab and ended
// by Return; an empty Low Cube of Add Design Variable and a header line count of 2,5 in Import ASCII
// are refused naming why. The toolkit complains of nothing meanwhile. A PNG of each step goes to
// build/test-screens/mainroad-NN-numbers-*.png.

#include "MainRoad.h"
#include "MessageBoxAnswer.h"

#include "../design/WizardWalk.h"

#include "setup/AnaPCARegDlg.h"
#include "support/EnvScope.h"
#include "support/ui/UiTest.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/shell/MainFrame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

/// "2,5" read with the decimal comma of the desktop, whose language settings the walk sets.
const std::string kCommaRefusal =
    "Illegal number specified.\n\nOnly whole numbers are taken here: 2,5 is 2.5 with "
    "the decimal comma of your desktop's language settings.";

class NumberRefusalWalk : public MainRoad {
protected:
    NumberRefusalWalk() : m_desktop("de_DE.UTF-8") {}

    void SetUp() override
    {
        if (!LocaleInstalled("de_DE.UTF-8"))
            GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
        m_nWarnings = GtkWarningCount();
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            EXPECT_EQ(GtkWarningCount() - m_nWarnings, 0) << "the toolkit complained";
        }
    }

    /// The table of MainRoad::SaveSmallTable, opened in front.
    bool OpenSmallTable()
    {
        const std::string path = tmp.File("small.00D");
        SaveSmallTable(path);
        return OpenInFront(path);
    }

    /// Types `sText` into `field` and presses `nKey` there; the message box that comes is read and
    /// answered with OK (its picture taken as `sShot`). Its text, or "(no box)".
    std::string RefusedByKey(wxWindow& field, const std::string& sText, int nKey, const std::string& sShot)
    {
        std::string sBox = "(no box)";
        MessageBoxAnswer box([&](wxMessageDialog& b) {
            sBox = b.GetMessage().utf8_string();
            Shot(sShot);
        });
        if (!TypeInto(field, sText))
            return "(not typed)";
        wxUIActionSimulator().Char(nKey);
        PumpUntil([&] { return box.Closed(); });
        PumpEvents(10);
        return sBox;
    }

private:
    CDesktopLocaleScope m_desktop;
    int m_nWarnings = 0;
};

std::string TextOf(wxWindow& w)
{
    if (auto* s = dynamic_cast<wxSpinCtrl*>(&w))
        return s->GetTextValue().utf8_string();
    if (auto* t = dynamic_cast<wxTextCtrl*>(&w))
        return t->GetValue().utf8_string();
    return "(no field)";
}

} // namespace

TEST_F(NumberRefusalWalk, TheMcrSensitivityRefusedAtReturnKeepsTheSheetAndRunsNothing)
{
    ASSERT_TRUE(OpenSmallTable());
    bool bWalked = false;
    ModalAnswer sheet("Multivariate Curve Resolution (MCR)", [&](wxDialog& d) {
        PumpEvents(10);
        wxWindow* field = FieldAfterLabel(d, "Sensitivity to pure components:");
        auto* spin = dynamic_cast<wxSpinCtrl*>(field);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetValue(), 100);
        for (const char* typed : {"2,5", "x"}) {
            SCOPED_TRACE(typed);
            const std::string sBox = RefusedByKey(*spin, typed, WXK_RETURN, "numbers-mcr-refused");
            EXPECT_EQ(sBox, std::string(typed) == "x" ? "Illegal number specified." : kCommaRefusal);
            EXPECT_TRUE(d.IsShown()) << "the sheet closed";
            EXPECT_EQ(TextOf(*spin), typed) << "the text typed stays";
            EXPECT_EQ(wxWindow::FindFocus(), spin) << "the field has the focus";
        }
        Shot("numbers-mcr-stays");
        bWalked = true;
        ClickLabel(d, "Cancel");
    });
    // A run would show its progress dialog, which no answer awaits: the watch fails the test.
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "MCR..."}));
    ASSERT_TRUE(PumpUntil([&] { return sheet.Done(); }));
    PumpEvents(10);
    EXPECT_TRUE(bWalked);
    EXPECT_EQ(ActiveViewer(), nullptr) << "a result came";
}

TEST_F(NumberRefusalWalk, TheCenterSamplesRefusedAtReturnKeepTheWizardPageAndAnEmptyLowCubeIsRefused)
{
    DialogWatchdog longer(90000);
    bool bDetails = false;
    ModalAnswer method("Design Wizard - Select Method to Use",
                       [&](wxDialog& w) { Click(*w.FindWindow(wxID_FORWARD)); });
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseThenNext(w, "Full Factorial", "Design Wizard - Define Design Variables"));
        // Add Design Variable: an emptied Low Cube is refused at OK, and the dialog stays.
        ASSERT_TRUE(AddVariables(w, 2, "Add Design Variable", [&](wxDialog& d, int i) {
            if (i == 0) {
                wxWindow* low = d.FindWindow(1081);
                ASSERT_NE(low, nullptr);
                std::string sBox = "(no box)";
                {
                    MessageBoxAnswer box([&](wxMessageDialog& b) {
                        sBox = b.GetMessage().utf8_string();
                        Shot("numbers-low-cube-refused");
                    });
                    ASSERT_TRUE(TypeInto(*low, ""));
                    ASSERT_TRUE(Click(*d.FindWindow(wxID_OK)));
                    PumpUntil([&] { return box.Closed(); });
                    PumpEvents(10);
                }
                EXPECT_EQ(sBox, "No number specified.\n\nEnter a number between -2e+38 and 2e+38.");
                EXPECT_TRUE(d.IsShown()) << "the dialog closed";
                EXPECT_EQ(TextOf(*low), "");
                ASSERT_TRUE(TypeInto(*low, "1"));
            }
            Click(*d.FindWindow(wxID_OK));
        }));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Non-design Variables"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Design Details"));
        EXPECT_TRUE(InfoBecomes(w, "1 Replicate, 2 Center Samples, 0 Reference Samples"));
        wxWindow* field = FieldAfterLabel(Page(w), "Number of Center Samples:");
        auto* center = dynamic_cast<wxSpinCtrl*>(field);
        ASSERT_NE(center, nullptr);
        const std::string sBox = RefusedByKey(*center, "2,5", WXK_RETURN, "numbers-center-refused");
        EXPECT_EQ(sBox, kCommaRefusal);
        EXPECT_EQ(Title(w), "Design Wizard - Design Details") << "the page turned";
        EXPECT_EQ(TextOf(*center), "2,5") << "the text typed stays";
        EXPECT_EQ(wxWindow::FindFocus(), center);
        // Next with the mouse is refused alike.
        {
            std::string sNext = "(no box)";
            MessageBoxAnswer box([&](wxMessageDialog& b) { sNext = b.GetMessage().utf8_string(); });
            ASSERT_TRUE(Click(*w.FindWindow(wxID_FORWARD)));
            PumpUntil([&] { return box.Closed(); });
            PumpEvents(10);
            EXPECT_EQ(sNext, kCommaRefusal);
        }
        EXPECT_EQ(Title(w), "Design Wizard - Design Details") << "Next turned the page";
        EXPECT_TRUE(InfoBecomes(w, "1 Replicate, 2 Center Samples, 0 Reference Samples"));
        Shot("numbers-center-stays");
        // A whole number goes on.
        ASSERT_TRUE(TypeInto(*center, "3"));
        EXPECT_TRUE(InfoBecomes(w, "1 Replicate, 3 Center Samples, 0 Reference Samples"));
        ASSERT_TRUE(NextTo(w, "Design Wizard - Randomization Details (General)"));
        bDetails = true;
        w.EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    ASSERT_TRUE(PumpUntil([&] { return road.Done(); }));
    PumpEvents(10);
    EXPECT_TRUE(method.Done());
    EXPECT_TRUE(bDetails);
}

TEST_F(NumberRefusalWalk, TheComponentCountRefusedAtReturnAndWarningLimitsByTabAndReturn)
{
    ASSERT_TRUE(OpenSmallTable());
    bool bWalked = false;
    ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
        PumpEvents(10);
        wxWindow* pcs = FieldAfterLabel(d, "Num PCs:");
        ASSERT_NE(pcs, nullptr);
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        auto* model = dynamic_cast<CAnaPCARegDlg*>(&wnd->GetModel());
        ASSERT_NE(model, nullptr);
        const std::string sLimit = std::to_string(model->GetComputedPCLimit());
        const std::string sRange =
            "The Input Value Is not Accepted:\n-3\n\nThe value must lie between 1 and " + sLimit + ".";
        const std::pair<const char*, std::string> cases[] = {{"x", "Illegal number specified."},
                                                             {"-3", sRange},
                                                             {"", "No number specified."},
                                                             {"2,5", kCommaRefusal}};
        for (const auto& [typed, want] : cases) {
            SCOPED_TRACE(typed);
            EXPECT_EQ(RefusedByKey(*pcs, typed, WXK_RETURN, "numbers-pcs-refused"), want);
            EXPECT_TRUE(d.IsShown()) << "the analysis ran";
            EXPECT_EQ(TextOf(*pcs), typed) << "the text became another";
        }
        ASSERT_TRUE(TypeInto(*pcs, "1"));
        // Warning Limits: Tab from the first field reaches OK, and Return ends it.
        bool bLimits = false;
        ModalAnswer limits("Warning Limits", [&](wxDialog& w) {
            PumpEvents(10);
            Shot("numbers-warning-limits");
            wxWindow* ok = w.FindWindow(wxID_OK);
            ASSERT_NE(ok, nullptr);
            int nTabs = 0;
            std::string sPassed;
            while (wxWindow::FindFocus() != ok && nTabs < 40) {
                wxUIActionSimulator().Char(WXK_TAB);
                PumpEvents(3);
                ++nTabs;
                wxWindow* f = wxWindow::FindFocus();
                sPassed += (f ? std::to_string(f->GetId()) + "(" +
                                    wxString(f->GetClassInfo()->GetClassName()).utf8_string() + ")"
                              : "none") +
                           " ";
            }
            EXPECT_EQ(wxWindow::FindFocus(), ok) << "OK not reached by " << nTabs << " Tabs: " << sPassed;
            bLimits = true;
            // Return in a field ends the dialog by its default button.
            wxWindow* first = FieldAfterLabel(w, "Leverage Limit");
            if (first)
                first->SetFocus();
            PumpEvents(3);
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        ASSERT_TRUE(ClickLabel(d, "Warning Limits..."));
        EXPECT_TRUE(PumpUntil([&] { return limits.Done(); }));
        EXPECT_TRUE(bLimits);
        EXPECT_TRUE(PumpUntil([&] { return !ModalDialog() || ModalDialog() == &d; }))
            << "Return left it open";
        bWalked = true;
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
    ASSERT_TRUE(PumpUntil([&] { return sheet.Done(); }));
    PumpEvents(10);
    EXPECT_TRUE(bWalked);
    EXPECT_EQ(ActiveViewer(), nullptr) << "a result came";
}

TEST_F(NumberRefusalWalk, AHeaderLineCountOfTwoCommaFiveIsRefusedNamingTheField)
{
    const std::string path = tmp.File("two-headers.txt");
    std::ofstream(path) << "Run of 3 May\nOperator: K\n1 2 3\n4 5 6\n";
    bool bWalked = false;
    std::optional<ModalAnswer> again;
    ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
    ModalAnswer options("Import ASCII", [&](wxDialog& d) {
        PumpEvents(10);
        wxWindow* header = FieldAfterLabel(d, "Header lines to skip:");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(
            RefusedByKey(*header, "2,5", WXK_RETURN, "numbers-header-refused"),
            "The number of header lines must be a whole number larger than or equal to 0\n\nOnly whole "
            "numbers are taken here: 2,5 is 2.5 with the decimal comma of your desktop's language settings.");
        EXPECT_TRUE(d.IsShown()) << "the import went on";
        EXPECT_EQ(TextOf(*header), "2,5");
        bWalked = true;
        // Cancel goes back to the choice of the file, which is left with Esc.
        again.emplace("Import", [&](wxDialog&) {
            PumpEvents(5);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
    ASSERT_TRUE(PumpUntil([&] { return options.Done(); }));
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(PumpUntil([&] { return again->Done(); }));
    PumpEvents(10);
    EXPECT_TRUE(bWalked);
    EXPECT_EQ(ActiveTable(), nullptr) << "a table came";
}

} // namespace test
