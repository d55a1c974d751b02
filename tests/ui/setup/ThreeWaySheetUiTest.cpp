// Task > Regression on a three-way table in the main window, walked through the menu bar: the
// three-way PLS sheet opens with "(none)" as Y table and OK disabled, the open two-way table is
// chosen on the Y-variables tab, OK runs the analysis with its progress dialog and Close offers the
// result for saving; a PNG of each step goes to build/test-screens/.

#include "../shell/ShellFixture.h"

#include "datatable/DataEventLog.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "setup/Ana3DRegDlg.h"
#include "setup/Pred3DDlg.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/shell/MainFrame.h"

#include <cmath>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>

namespace test {
namespace {

wxNotebook* FindBook(wxWindow& w)
{
    for (wxWindow* child : w.GetChildren()) {
        if (auto* nb = dynamic_cast<wxNotebook*>(child))
            return nb;
        if (wxNotebook* inner = FindBook(*child))
            return inner;
    }
    return nullptr;
}

class ThreeWaySheetUiTest : public ShellFixture {
protected:
    ThreeWaySheetUiTest() { InstallSetupSheetsWx(); }
    ~ThreeWaySheetUiTest() override { CSheetModel::SetRunner({}); }

    /// 12 samples of 3 primary by 4 secondary variables of full rank; y follows the first primary variable.
    void SaveTables(const std::string& sCube, const std::string& sY)
    {
        CStdEditorDoc cube;
        cube.Create3DGridData(3, 4, 12, 0, false);
        CMatrix* m = cube.GetRawData()->GetRawDataMatrix();
        std::vector<float> y(12);
        for (int n = 1; n <= 12; ++n) {
            for (int p = 1; p <= 3; ++p)
                for (int s = 1; s <= 4; ++s)
                    m->SetValue(float(std::sin(0.9 * n + p) * s + 0.3 * n * p + 0.1 * s * s +
                                      0.05 * ((n * 7 + p * 3 + s * 5) % 11)),
                                (p - 1) * 4 + s, n, m->GetStartPln());
            y[size_t(n - 1)] = float(2.0 * std::sin(0.9 * n + 1) + 0.6 * n);
        }
        ASSERT_TRUE(cube.OnSaveDocument(sCube));
        cube.PrepareClose();
        CStdEditorDoc ydoc;
        ydoc.CreateGridData(1, 12, false);
        CMatrix* ym = ydoc.GetRawData()->GetRawDataMatrix();
        for (int n = 1; n <= 12; ++n)
            ym->SetValue(y[size_t(n - 1)], 1, n, ym->GetStartPln());
        ASSERT_TRUE(ydoc.OnSaveDocument(sY));
        ydoc.PrepareClose();
    }
};

TEST_F(ThreeWaySheetUiTest, RegressionOnAThreeWayTableTakesItsYTableFromTheOpenTables)
{
    const std::string sCube = tmp.File("cube.70D"), sY = tmp.File("density.00D");
    SaveTables(sCube, sY);
    ASSERT_NE(frame->OpenFile(sY), nullptr);
    ASSERT_NE(frame->OpenFile(sCube), nullptr);
    PumpEvents();
    CStdEditorDoc* pCube = frame->GetActiveEditorDoc();
    ASSERT_NE(pCube, nullptr);
    ASSERT_TRUE(pCube->GetRawData()->Is3DDataSet());
    const int32_t nEvents = pCube->GetRawData()->GetEventLog().GetNumEvents();

    CAna3DRegDlg* model = nullptr;
    bool bOkWasDisabled = false, bOkEnabledAfterY = false;
    ModalAnswer sheet("Regression (Three-Way PLS)", [&](wxDialog& d) {
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        model = dynamic_cast<CAna3DRegDlg*>(&wnd->GetModel());
        ASSERT_NE(model, nullptr);
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot("setup-3dreg-1-opened").empty());
        wxWindow* ok = FindByLabel(d, "OK");
        ASSERT_NE(ok, nullptr);
        bOkWasDisabled = !ok->IsEnabled();
        wxNotebook* book = FindBook(d);
        ASSERT_NE(book, nullptr);
        // A page filled as it first shows is laid out at its size, then the sheet grows to it.
        const int nWarnings = GtkWarningCount();
        ASSERT_TRUE(ClickTab(*book, "Y-variables"));
        PumpEvents(5);
        EXPECT_EQ(GtkWarningCount() - nWarnings, 0);
        wxWindow* page = book->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        auto* files = dynamic_cast<wxOwnerDrawnComboBox*>(page->FindWindow(IDC3D_YDATA));
        ASSERT_NE(files, nullptr);
        ASSERT_EQ(files->GetCount(), 2u); // the two-way table and "(none)", never the cube itself
        EXPECT_EQ(files->GetString(1), "(none)");
        EXPECT_EQ(files->GetString(static_cast<unsigned>(files->GetSelection())), "(none)");
        EXPECT_TRUE(ChooseListEntry(*files, files->GetString(0).utf8_string()));
        PumpEvents(5);
        bOkEnabledAfterY = ok->IsEnabled();
        EXPECT_FALSE(SaveScreenshot("setup-3dreg-2-y-table").empty());
        ASSERT_TRUE(ClickTab(*book, "Pri. X-vars"));
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot("setup-3dreg-3-primary").empty());
        ASSERT_TRUE(ClickTab(*book, "Samples"));
        PumpEvents(5);
        EXPECT_TRUE(ClickLabel(d, "Cross Validation"));
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot("setup-3dreg-4-samples").empty());
        ClickLabel(d, "OK");
    });
    // The run's progress dialog offers View once done; Close asks whether to save, No deletes it.
    ModalAnswer progress(
        "Three-Way PLS Regression Progress",
        [&](wxDialog& d) {
            EXPECT_FALSE(SaveScreenshot("setup-3dreg-5-finished").empty());
            hooks.AnswerNextBox(plat::IDNO);
            ClickLabel(d, "Close");
        },
        [](wxDialog& d) {
            wxWindow* view = FindByLabel(d, "View");
            return view && view->IsEnabled();
        });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Regression..."}));
    PumpUntil([&] { return sheet.Done() && progress.Done(); });
    EXPECT_TRUE(sheet.Done());
    EXPECT_TRUE(progress.Done());
    EXPECT_TRUE(bOkWasDisabled);
    EXPECT_TRUE(bOkEnabledAfterY);
    std::string sBoxes;
    for (const auto& b : hooks.boxes)
        sBoxes += b.text + "\n";
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Do you want to save your"), std::string::npos) << sBoxes;
    EXPECT_EQ(hooks.boxes.size(), 1u) << sBoxes;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(pCube->GetRawData()->GetEventLog().GetNumEvents(), nEvents); // nothing saved, nothing logged
    EXPECT_FALSE(SaveScreenshot("setup-3dreg-6-after").empty());
    pCube->ClearModified();
}

TEST_F(ThreeWaySheetUiTest, PredictOnAThreeWayTableOpensTheThreeWayPredictionSheet)
{
    const std::string sCube = tmp.File("cube.70D"), sY = tmp.File("density.00D");
    SaveTables(sCube, sY);
    ASSERT_NE(frame->OpenFile(sCube), nullptr);
    PumpEvents();
    bool bSeen = false;
    ModalAnswer sheet("Prediction (Three Way PLS)", [&](wxDialog& d) {
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        ASSERT_NE(wnd, nullptr);
        EXPECT_NE(dynamic_cast<CPred3DDlg*>(&wnd->GetModel()), nullptr);
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot("setup-3dpred-1-opened").empty());
        wxNotebook* book = FindBook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(ClickTab(*book, "Y-reference"));
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot("setup-3dpred-2-y-reference").empty());
        // OK without a model names what is missing and keeps the sheet.
        ClickLabel(d, "OK");
        PumpEvents(5);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text, "No 3DModel selected.");
        bSeen = true;
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Predict..."}));
    PumpUntil([&] { return sheet.Done(); });
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
} // namespace test
