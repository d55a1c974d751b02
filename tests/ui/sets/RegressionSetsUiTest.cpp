// Task > Regression on a table that has only its predefined sets: the X set and the Y set are
// defined from the sheet's "&Define..." buttons in the set editor, each is selected on its page at
// once, and PLS1 runs. The menu is walked by its labels; the buttons are clicked with the mouse and
// the fields typed into; a PNG of each step goes to build/test-screens/.

#include "../shell/ShellFixture.h"
#include "SetsUiSteps.h"

#include "editing/StdEditorDoc.h"
#include "platform/UserHooks.h"
#include "results/ProgressModel.h"
#include "scopes/ModifySet.h"
#include "scopes/SetEditor.h"
#include "setup/AnaDlgs.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/RegDlg.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/ExtListCtrl.h"
#include "ui/sets/ModifySetWx.h"
#include "ui/sets/SetDialogsWx.h"
#include "ui/sets/SetDlgIds.h"
#include "ui/sets/SetEditorWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/Sheet.h"
#include "ui/shell/Dialogs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

namespace test {
namespace {

using sets_ui::Click;
using sets_ui::CScript;
using sets_ui::FindTop;
using sets_ui::Key;
using sets_ui::Type;
using E = CSetEditorDlg;
using M = CModifySetDlg;

// DefineSet and ChooseMenuItem carry the walk. A test first queues the whole script, with
// DefineSet adding the steps of one set, then sends the menu keys and pumps events until the
// script is done. The sheet pointer is filled by the first step and read by the later ones, so
// that step must come before any DefineSet. After each DefineSet the test adds its own step, which
// waits for the editor to close and the sheet to show the set.
class RegressionSetsUiTest : public ShellFixture {
protected:
    RegressionSetsUiTest()
    {
        InstallSetupSheetsWx();
        InstallSetDialogsWx();
        // The notice switch is shared state reached by reference, so its former value is kept here
        // and put back by the destructor.
        bNoticeWas = LeverageNoticeOff();
        LeverageNoticeOff() = true;
    }
    ~RegressionSetsUiTest() override
    {
        LeverageNoticeOff() = bNoticeWas;
        SetSetEditorRunner({});
        CSheetModel::SetRunner({});
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// 20 samples of 9 variables, the last one a function of the others; no sets of the user's.
    std::string TableFile(const std::string& name)
    {
        // The table has 9 variables and 20 samples; the callback fills it in that index order.
        return SaveNewTable(name, 9, 20, [](CStdEditorDoc& doc) {
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 20; ++i) {
                double y = 0;
                for (int32_t j = 1; j <= 8; ++j) {
                    // The sine varies with sample and variable, and 0.2 * j lifts each variable to
                    // a level of its own.
                    const double v = std::sin(0.37 * i * j) + 0.2 * j;
                    // The weights run from 0.4 for variable 1 to 1.1 for variable 8.
                    y += v * (0.3 + 0.1 * j);
                    m->SetValue(float(v), j, i, m->GetStartPln());
                }
                // Variable 9 is the weighted sum plus a ripple of at most 0.01, so variables 1-8
                // explain it almost fully and the regression has a real relation to find.
                m->SetValue(float(y + 0.01 * std::cos(3.0 * i)), 9, i, m->GetStartPln());
            }
        });
    }
    /// The text of a set combo's current entry on a page of the sheet.
    static std::string ComboText(CAnaSheetWnd* sheet, int32_t nPage)
    {
        auto* c = sheet ? dynamic_cast<CExtComboBox*>(sheet->FindControl(nPage, IDC_SET_COMBO)) : nullptr;
        return c ? c->GetSelectedText() : std::string("<none>");
    }
    static void ShowPage(CAnaSheetWnd* sheet, int32_t nPage)
    {
        // The page is found by comparing windows, because a page id is not its index in the
        // notebook. Without a match the current page stays.
        wxNotebook* nb = sheet->GetNotebook();
        for (size_t i = 0; i < nb->GetPageCount(); ++i)
            if (nb->GetPage(i) == sheet->GetPageById(nPage))
                nb->SetSelection(i);
    }
    /// The steps of one "&Define...": the set editor, Add, the set's name and interval, OK, OK.
    void DefineSet(CScript& script, CAnaSheetWnd*& sheet, int32_t nPage, const char* sName,
                   const char* sMembers, const std::string& sShot)
    {
        // The sheet is captured by reference because it is still null when the steps are queued.
        // The other arguments are captured by value, as they must outlast this call.
        script.Add([&sheet, nPage] { return sheet && sheet->FindControl(nPage, IDC_DEFINE) != nullptr; },
                   [&sheet, nPage] { Click(sheet->FindControl(nPage, IDC_DEFINE)); });
        // The dialogs are looked up afresh in each step, since no local of this function exists
        // any more when the steps run.
        script.Add([] { return FindTop<CSetEditorDlgWx>() != nullptr; },
                   [] { Click(FindTop<CSetEditorDlgWx>()->FindWindow(WinId(E::IDC_ADD))); });
        script.Add([] { return FindTop<CModifySetDlgWx>() != nullptr; },
                   [sName, sMembers] {
                       // The name field has the focus with its proposal selected: typing replaces it.
                       Type(sName);
                       Click(FindTop<CModifySetDlgWx>()->FindWindow(WinId(M::IDC_INTERVAL)));
                       Type(sMembers);
                       Key(WXK_TAB);
                   });
        // The field must read exactly as typed, so sMembers has to be given in its simplest form:
        // "1-8" works, while "1-5,3-8" would be rewritten and the step would never come due.
        script.Add(
            [sMembers] {
                auto* m = FindTop<CModifySetDlgWx>();
                auto* t = m ? dynamic_cast<wxTextCtrl*>(m->FindWindow(WinId(M::IDC_INTERVAL))) : nullptr;
                return t && t->GetValue() == sMembers;
            },
            [sShot] {
                EXPECT_FALSE(SaveScreenshot(sShot + "-modify").empty());
                Click(FindTop<CModifySetDlgWx>()->FindWindow(wxID_OK));
            });
        // Waits until the Modify dialog has gone and the editor beneath it is still there, so that
        // OK goes to the editor.
        script.Add(
            [] { return FindTop<CModifySetDlgWx>() == nullptr && FindTop<CSetEditorDlgWx>() != nullptr; },
            [sShot] {
                EXPECT_FALSE(SaveScreenshot(sShot + "-editor").empty());
                Click(FindTop<CSetEditorDlgWx>()->FindWindow(wxID_OK));
            });
    }
    void ChooseMenuItem(const wxString& sMenu, const wxString& sItem)
    {
        // Brings the enabled states up to date before they are read; the count of key presses
        // below depends on them.
        frame->DoMenuUpdates();
        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        int nMenu = wxNOT_FOUND;
        // The labels are compared without their mnemonic marks, so the caller passes the plain
        // visible text.
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (wxMenuItem::GetLabelText(bar->GetMenuLabel(i)) == sMenu)
                nMenu = int(i);
        ASSERT_NE(nMenu, wxNOT_FOUND) << sMenu;
        wxMenu* menu = bar->GetMenu(size_t(nMenu));
        // Counts the Down presses from the first selectable item. With an enabled item, a
        // separator and a disabled item before the target, the count is 1.
        int nSteps = 0;
        bool bFound = false;
        for (wxMenuItem* it : menu->GetMenuItems()) {
            if (it->GetItemLabelText() == sItem) {
                // A disabled target ends the walk here; the arrow keys would pass over it and
                // Return would choose another item.
                ASSERT_TRUE(it->IsEnabled()) << sItem;
                bFound = true;
                break;
            }
            if (it->IsEnabled() && !it->IsSeparator())
                ++nSteps;
        }
        ASSERT_TRUE(bFound) << sItem;
        const wxString sLabel = bar->GetMenuLabel(size_t(nMenu));
        // The menu is opened by its mnemonic, so a label without an ampersand cannot be walked.
        const int at = sLabel.Find('&');
        ASSERT_NE(at, wxNOT_FOUND);
        wxUIActionSimulator sim;
        // The letter after the ampersand is sent in lower case with Alt: "&Task" gives Alt+t.
        sim.Char(int(wxTolower(sLabel[size_t(at) + 1])), wxMOD_ALT);
        PumpEvents(10);
        // Home puts the highlight on the first item, the point from which nSteps was counted.
        sim.Char(WXK_HOME);
        for (int k = 0; k < nSteps; ++k)
            sim.Char(WXK_DOWN);
        PumpEvents(10);
        EXPECT_FALSE(SaveScreenshot("sets-reg-0-menu").empty());
        // The function ends after sending the key; the window it leads to is handled by the script
        // while the caller pumps events.
        sim.Char(WXK_RETURN);
    }

    // Value of the notice switch before the test, for the destructor.
    bool bNoticeWas = false;
};

TEST_F(RegressionSetsUiTest, XAndYSetsDefinedFromTheSheetAndPls1Runs)
{
    ASSERT_NE(frame->OpenFile(TableFile("nine.00D")), nullptr);
    PumpEvents();
    // Simulated keys go to the window that has the focus, so the main window takes it before the
    // menu is walked.
    frame->Raise();
    frame->SetFocus();
    PumpEvents();
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    ASSERT_NE(pDoc, nullptr);
    CScript script;
    CAnaSheetWnd* sheet = nullptr;
    CRegDlg* model = nullptr;
    bool bRan = false;
    script.Add([&] { return (sheet = FindTop<CAnaSheetWnd>()) != nullptr; },
               [&] {
                   // The model is kept for the later steps, which compare its sets with what the
                   // pages show.
                   model = dynamic_cast<CRegDlg*>(&sheet->GetModel());
                   ASSERT_NE(model, nullptr);
                   EXPECT_EQ(model->GetSelectedMethod(), METHOD_PLS1);
                   // Turns to the X page now; the next step waits until that page has its Define
                   // button.
                   ShowPage(sheet, PAGE_XVARS);
               });
    script.Add([&] { return sheet->FindControl(PAGE_XVARS, IDC_DEFINE) != nullptr; },
               [&] {
                   // Before a set is defined, the page offers all 9 variables.
                   EXPECT_EQ(ComboText(sheet, PAGE_XVARS), "All Variables|[9]");
                   EXPECT_FALSE(SaveScreenshot("sets-reg-1-x-page").empty());
               });
    DefineSet(script, sheet, PAGE_XVARS, "X", "1-8", "sets-reg-2-x");
    // The editor must be closed and the combo must show the new set with its 8 members; only then
    // is the model asked for its X set.
    script.Add(
        [&] { return FindTop<CSetEditorDlgWx>() == nullptr && ComboText(sheet, PAGE_XVARS) == "X|[8]"; },
        [&] {
            EXPECT_EQ(model->GetXSet().GetIntervalString(), "1-8");
            EXPECT_FALSE(SaveScreenshot("sets-reg-3-x-selected").empty());
            ShowPage(sheet, PAGE_YVARS);
        });
    DefineSet(script, sheet, PAGE_YVARS, "Y", "9", "sets-reg-4-y");
    script.Add(
        [&] { return FindTop<CSetEditorDlgWx>() == nullptr && ComboText(sheet, PAGE_YVARS) == "Y|[1]"; },
        [&] {
            EXPECT_EQ(model->GetYSet().GetIntervalString(), "9");
            // Defining the Y set must leave the choice on the X page as it was.
            EXPECT_EQ(ComboText(sheet, PAGE_XVARS), "X|[8]");
            EXPECT_FALSE(SaveScreenshot("sets-reg-5-y-selected").empty());
            Click(sheet->FindWindow(wxID_OK));
        });
    // The abort button doubles as the sign of completion: once it is shown, enabled and labelled
    // "&View", the calculation has finished. A missing window or button just means waiting on.
    script.Add(
        [] {
            CProgressDlgWnd* p = FindTop<CProgressDlgWnd>();
            wxWindow* b = p ? p->FindWindow(IDCC_BUTTON_ABORT) : nullptr;
            return b && b->IsShown() && b->IsEnabled() && b->GetLabel() == "&View";
        },
        [&] {
            EXPECT_FALSE(SaveScreenshot("sets-reg-6-pls1-finished").empty());
            bRan = true;
            // The answer has to be in place before OnClose, which raises the question about saving
            // the result.
            hooks.AnswerNextBox(plat::IDNO);
            FindTop<CProgressDlgWnd>()->GetModel().OnClose();
        });
    ChooseMenuItem("Task", "Regression...");
    // Pumps until the last step has run, for at most a minute; the short sleep keeps the loop from
    // spinning.
    PumpUntil(
        [&] {
            wxMilliSleep(5);
            return script.Done();
        },
        std::chrono::minutes(1));
    EXPECT_TRUE(script.Done());
    // Tells a finished calculation from a walk that stopped earlier.
    EXPECT_TRUE(bRan);
    ASSERT_FALSE(hooks.boxes.empty());
    // The last box must be the question about saving, which also names the method that ran.
    EXPECT_EQ(hooks.boxes.back().text, "Do you want to save your PLS1 result?");
    ASSERT_NE(pDoc->GetRawData()->GetVarSet("X"), nullptr);
    EXPECT_EQ(pDoc->GetRawData()->GetVarSet("Y")->GetIntervalString(), "9");
    pDoc->ClearModified();
}

TEST_F(RegressionSetsUiTest, PcaSampleSetDefinedFromTheSheetIsSelectedAtOnce)
{
    ASSERT_NE(frame->OpenFile(TableFile("pca.00D")), nullptr);
    PumpEvents();
    frame->Raise();
    frame->SetFocus();
    PumpEvents();
    CScript script;
    CAnaSheetWnd* sheet = nullptr;
    // The table has no sample sets of the user's yet, so the sheet starts on all 20 samples.
    script.Add([&] { return (sheet = FindTop<CAnaSheetWnd>()) != nullptr; },
               [&] { EXPECT_EQ(ComboText(sheet, PAGE_SAMPLES), "All Samples|[20]"); });
    DefineSet(script, sheet, PAGE_SAMPLES, "Calibration", "1-12", "sets-pca");
    script.Add(
        [&] {
            // The set's 12 members must show in the combo without any choice made on the sheet
            // itself.
            return FindTop<CSetEditorDlgWx>() == nullptr &&
                   ComboText(sheet, PAGE_SAMPLES) == "Calibration|[12]";
        },
        [&] {
            auto* model = dynamic_cast<CAnaDlgs*>(&sheet->GetModel());
            ASSERT_NE(model, nullptr);
            // The model has to hold the same set that the combo shows.
            EXPECT_EQ(model->GetSampleSet().GetIntervalString(), "1-12");
            EXPECT_FALSE(SaveScreenshot("sets-pca-3-calibration-selected").empty());
            Click(sheet->FindWindow(wxID_CANCEL));
        });
    ChooseMenuItem("Task", "PCA...");
    PumpUntil(
        [&] {
            wxMilliSleep(5);
            // The last step only clicks Cancel, so the wait goes on until the sheet has
            // disappeared as well.
            return script.Done() && FindTop<CAnaSheetWnd>() == nullptr;
        },
        std::chrono::minutes(1));
    EXPECT_TRUE(script.Done());
    // The set stays the table's after Cancel of the sheet.
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    const CSet* p = frame->GetActiveEditorDoc()->GetRawData()->GetSamSet("Calibration");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetIntervalString(), "1-12");
}

} // namespace
} // namespace test
