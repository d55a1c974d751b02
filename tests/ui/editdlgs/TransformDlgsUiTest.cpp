// The transformation dialogs in the main window, reached through the editor's menu bar by their
// labels: the Savitzky-Golay spins and refusal, every other dialog of Modify > Transform opened and
// cancelled, and SNV and Fill Missing applied by OK. A PNG of each step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "base/MissingValue.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "tests/ui/MenuDialogs.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/sets/SetDialogsWx.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Two kinds of test share this fixture: some only open, look and cancel, and then check that the
// editor has no task; others press OK and check the task or the cells it changed. In both, the
// ModalAnswer is set up before the menu call that opens its dialog. Boxes the program shows are
// collected in the fixture's hooks, where a refusal can be counted and its text compared.
class TransformDlgsUiTest : public EditDlgFixture {
protected:
    TransformDlgsUiTest()
    {
        InstallEditDialogsWx();
        InstallSetDialogsWx();
    }
    ~TransformDlgsUiTest() override
    {
        ClearEditDlgRunners();
        // Runs before the base fixture is taken down, while the frame can still name its active
        // document.
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// Opens a saved table of 12 variables and 6 samples, every value different.
    CStdEditorDoc* OpenTable(const std::string& name, bool bMissing = false)
    {
        return OpenSavedTable(
            name, 12, 6,
            [bMissing](int32_t j, int32_t i) {
                // With bMissing, one cell is left out: variable 3 of sample 2, which would
                // otherwise hold 2 * 3 + 3 * 3 = 15. The Fill Missing test looks up this same
                // cell, so the two places must agree.
                return bMissing && j == 3 && i == 2 ? fMissing : float(i * j + j * j);
            },
            false);
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("editdlgs-" + s).empty()); }
};

TEST_F(TransformDlgsUiTest, SGolaySpinsStepByTwoAndARefusalSelectsTheOrder)
{
    OpenTable("sgolay.00D");
    bool bSeen = false;
    ModalAnswer answer("Savitzky Golay Derivatives", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_NE(FindByLabel(d, "The number of smoothing points is 3"), nullptr);
        EXPECT_EQ(Text(d, IDC_SG_POINTS), "3");
        // The left count is shown but not open to typing; it follows from the number of points.
        EXPECT_FALSE(Dlg(d).Window(IDC_SG_LEFT)->IsEnabled());
        Shot("sgolay-1-open");
        wxWindow* spin = Dlg(d).Window(IDC_SG_POINTS_SPIN);
        ASSERT_NE(spin, nullptr);
        ClickArrow(*spin, true);
        // One click moves by 2, so the window stays odd and has a middle point. Five points leave
        // (5 - 1) / 2 = 2 on each side.
        EXPECT_EQ(Text(d, IDC_SG_POINTS), "5");
        EXPECT_EQ(Text(d, IDC_SG_LEFT), "2");
        EXPECT_EQ(Text(d, IDC_SG_RIGHT), "2");
        EXPECT_NE(FindByLabel(d, "The number of smoothing points is 5"), nullptr);
        Shot("sgolay-2-up");
        ClickArrow(*spin, false);
        EXPECT_EQ(Text(d, IDC_SG_POINTS), "3");
        Shot("sgolay-3-down");

        // Seven points and order 7: refused, the order's text selected.
        TypeInto(*Dlg(d).Window(IDC_SG_POINTS), "7");
        // Order 7 with 7 points is the nearest case that breaks the rule, since the order must be
        // strictly less than the points.
        TypeInto(*Dlg(d).Window(IDC_SG_POLY), "7");
        PumpEvents(5);
        // Counted before the click, so that the check below proves this OK brought exactly one new
        // box.
        const size_t n = hooks.boxes.size();
        ClickLabel(d, "OK");
        PumpEvents(10);
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text, "Order must be less than smoothing points. Please retype");
        auto* poly = dynamic_cast<wxTextCtrl*>(Dlg(d).Window(IDC_SG_POLY));
        EXPECT_EQ(wxWindow::FindFocus(), poly);
        long from = 0, to = 0;
        poly->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        // The selection runs from 0 to the last position, so the whole order is marked and the
        // next key typed replaces it.
        EXPECT_EQ(to, poly->GetLastPosition());
        Shot("sgolay-4-refused");
        // The refused dialog is still open and needs its own way out, or the menu call would not
        // come back.
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "Derivatives", "S. Golay..."}));
    EXPECT_TRUE(bSeen);
    // Neither the refused OK nor Cancel may leave a task behind.
    EXPECT_EQ(frame->GetActiveEditorDoc()->GetTaskManager()->GetNumTasks(), 0);
}

// Typed as a person types, the number of smoothing points keeps its digits: 11 and 25 stay as
// typed (a 1 or 2 alone is no longer made 3 on the way), the text below and the left and right
// counts follow the keys, and OK takes an even number as the odd one below.
TEST_F(TransformDlgsUiTest, SGolaySmoothingPointsAreTypedAsNumbersOfTwoDigits)
{
    OpenTable("sgolay-typed.00D");
    bool bSeen = false;
    ModalAnswer answer("Savitzky Golay Smoothing", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        wxWindow* points = Dlg(d).Window(IDC_SG_POINTS);
        ASSERT_NE(points, nullptr);
        // Each half is (window - 1) / 2, and an even number counts as the odd one below it: 10 is
        // taken as 9 with 4 on each side, 12 as 11 with 5. The field itself keeps the typed
        // digits, so typed and window differ in those cases.
        struct Case {
            const char* typed;
            const char* window; ///< the window the text below shows
            const char* half;
        } cases[] = {{"25", "25", "12"}, {"10", "9", "4"}, {"11", "11", "5"}, {"12", "11", "5"}};
        // All cases run in one dialog, each typed over the one before. The last one is what OK
        // gets, so the list has to end with a window that fits 12 variables; 25 would not.
        for (const Case& c : cases) {
            // Names the typed number in every failure inside the loop, where the lines are the
            // same for all cases.
            SCOPED_TRACE(c.typed);
            ASSERT_TRUE(TypeInto(*points, c.typed));
            EXPECT_EQ(Text(d, IDC_SG_POINTS), c.typed) << "the digits stay as they are typed";
            EXPECT_NE(FindByLabel(d, std::string("The number of smoothing points is ") + c.window), nullptr);
            EXPECT_EQ(Text(d, IDC_SG_LEFT), c.half);
            EXPECT_EQ(Text(d, IDC_SG_RIGHT), c.half);
            Shot(std::string("sgolay-smoothing-typed-") + c.typed);
        }
        // Twelve variables take a window of 11 points, not one of 12 or more.
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "Smoothing", "S. Golay..."}));
    // The checks below rely on what the lambda did, so events are pumped until the answer reports
    // that it is done.
    PumpUntil([&] { return answer.Done(); });
    EXPECT_TRUE(bSeen);
    ExpectNoMessage();
    // One task means that OK accepted the 12 still in the field and ran.
    EXPECT_EQ(frame->GetActiveEditorDoc()->GetTaskManager()->GetNumTasks(), 1) << "smoothed with 11 points";
}

TEST_F(TransformDlgsUiTest, EveryTransformDialogOpensFromTheMenuBar)
{
    OpenTable("all.00D");
    // Each entry holds the menu path, the title the dialog must show, and the name used for its
    // picture. The Savitzky-Golay derivatives, SNV and Reduce are missing from the list because
    // other tests open them.
    const std::vector<SMenuDialog> items = {
        {{"Modify", "Transform", "Smoothing", "Moving Average..."}, "Moving Average Smoothing", "movavg"},
        {{"Modify", "Transform", "Smoothing", "S. Golay..."}, "Savitzky Golay Smoothing", "sgolay-smoothing"},
        {{"Modify", "Transform", "Smoothing", "Median Filter..."}, "Median Filter Smoothing", "median"},
        {{"Modify", "Transform", "Smoothing", "Gaussian Filter... "},
         "Gaussian Filter Smoothing",
         "gaussian"},
        {{"Modify", "Transform", "Normalize..."}, "Normalize", "normalize"},
        {{"Modify", "Transform", "Spectroscopic..."}, "Spectroscopic Transformation", "spectroscopic"},
        {{"Modify", "Transform", "Noise..."}, "Noise", "noise"},
        {{"Modify", "Transform", "Derivatives", "Norris..."}, "Norris Derivatives", "norris"},
        {{"Modify", "Transform", "Derivatives", "Norris Gap..."}, "Norris Gap Derivatives", "norris-gap"},
        {{"Modify", "Transform", "Derivatives", "Gap-Segment..."}, "Gap-Segment Derivatives", "gap-segment"},
        {{"Modify", "Transform", "Baseline..."}, "Transform Baseline", "baseline"},
        {{"Modify", "Transform", "Center and scale..."}, "Center and Scale", "center-scale"},
    };
    // A fatal failure inside the helper would end only the helper; the macro makes it end this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(OpenAndCancelEach(*frame, items, "Define...", Shot));
    EXPECT_EQ(frame->GetActiveEditorDoc()->GetTaskManager()->GetNumTasks(), 0);
    ExpectNoMessage();
}

TEST_F(TransformDlgsUiTest, TheNormalizeFormulasShowWholeInsideTheirFrame)
{
    OpenTable("norm.00D");
    // Collects a line for each label that does not fit, so all of them are reported after the
    // dialog has closed.
    std::vector<std::string> cut;
    // Guards against an empty pass: if no label matched the search text, the list of cut labels
    // would be empty too.
    int nFormulas = 0;
    ModalAnswer answer("Normalize", [&](wxDialog& d) {
        PumpEvents(5);
        Shot("normalize-formulas");
        // A std::function, because the lambda calls itself by name to go down the window tree,
        // which a plain auto lambda cannot do.
        std::function<void(wxWindow&)> walk = [&](wxWindow& w) {
            for (wxWindow* c : w.GetChildren()) {
                // Children are visited before the label test, so the continue below skips only
                // this window and not what lies under it.
                walk(*c);
                auto* t = dynamic_cast<wxStaticText*>(c);
                if (!t || t->GetLabel().Find("X(i,k)") == wxNOT_FOUND)
                    continue;
                ++nFormulas;
                // The whole text fits its label, and the label stays clear of its frame's edge.
                const wxRect r = t->GetScreenRect();
                // Both rectangles are in screen coordinates, so the label and its parent can be
                // compared directly.
                const wxRect frameRect = t->GetParent()->GetScreenRect();
                const int need = t->GetTextExtent(t->GetLabel()).x;
                // A label fails if it is narrower than its text or ends less than 6 scaled pixels
                // before the frame's right edge. At normal scale, a label ending at 195 in a frame
                // ending at 200 fails, as 195 + 6 is 201; one ending at 194 passes.
                if (r.width < need || r.GetRight() + t->FromDIP(6) > frameRect.GetRight())
                    cut.push_back(t->GetLabel().utf8_string() + ": width " + std::to_string(r.width) +
                                  " of " + std::to_string(need) + ", " +
                                  std::to_string(frameRect.GetRight() - r.GetRight()) + " px from the frame");
            }
        };
        walk(d);
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "Normalize..."}));
    EXPECT_EQ(nFormulas, 3);
    // ADD_FAILURE does not stop the test, so each cut label gets its own message.
    for (const std::string& c : cut)
        ADD_FAILURE() << c;
}

TEST_F(TransformDlgsUiTest, SnvAndFillMissingApplyOnOk)
{
    CStdEditorDoc* doc = OpenTable("apply.00D", true);
    ASSERT_NE(doc, nullptr);
    {
        // The braces end this answer before the next one is made, so only one is waiting at a
        // time.
        ModalAnswer answer("Standard Normal Variate", [&](wxDialog& d) {
            Shot("snv");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "SNV..."}));
    }
    // Checked between the two dialogs, because the undo name belongs to the latest task and Fill
    // Missing adds another.
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "SNV");
    {
        ModalAnswer answer("Fill Missing", [&](wxDialog& d) {
            PumpEvents(5);
            EXPECT_NE(FindByLabel(d, "Scale data before estimating missing values"), nullptr);
            Shot("fill-missing");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Fill Missing..."}));
    }
    // Fetched only after both tasks have run, so it is the matrix as they left it.
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    // Variable first, then sample: the one cell that OpenTable left missing must now hold a
    // number.
    EXPECT_FALSE(IsMiss(m->GetValue(3, 2, m->GetStartPln())));
    ExpectNoMessage();
}

} // namespace
} // namespace test
