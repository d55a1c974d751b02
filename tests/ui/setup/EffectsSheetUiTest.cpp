// Task > Analysis of Effects walked through the main window's menu bar: refused on a plain table,
// then on a half fraction of four variables the sheet preselects "Cube & Center Samples", lists the
// estimated effects with their aliases once "Design Vars + Int" is chosen, runs and views; on a
// two-factor design the computed effects A, B and AB are R's; a PNG of each step goes to
// build/test-screens/.

#include "../../setup/DesignSheetFixture.h"
#include "../shell/ShellFixture.h"

#include "../design/WizardWalk.h"
#include "appcore/ProgramClasses.h"
#include "datatable/RawDesignData.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "plotting/Layout.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "setup/AoEDlg.h"
#include "setup/RespSurfDlg.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ExtControls.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/wizard.h>

#include <cmath>
#include <functional>

namespace test {
namespace {

#include "EffectsInteractionReference.inc"

/// Puts the walk's response into Y1 (the column after the design variables A and B, which hold
/// level indices) of every sample, by its design point.
void SetEffectsWalkResponse(CBaseDesign& d)
{
    CMatrix* m = d.GetRawDataMatrix();
    const int32_t c0 = m->GetStartCol(), r0 = m->GetStartRow(), p0 = m->GetStartPln();
    // One flag per reference point, because centre samples share the same levels. With two of
    // them, the first takes the first matching point and marks it used; the second skips that one
    // and takes the next, so each gets its own response.
    std::vector<bool> used(std::size(kEffectsWalkPoints), false);
    for (int32_t s = 0; s < d.GetNumSam(); ++s) {
        const float a = m->GetValue(c0, r0 + s, p0), b = m->GetValue(c0 + 1, r0 + s, p0);
        size_t i = 0;
        // The levels are compared exactly, without a tolerance, which suits level indices. The
        // test of `used` comes first in the condition, and the loop ends at used.size() when
        // nothing is left that matches.
        while (i < used.size() && (used[i] || kEffectsWalkPoints[i].a != a || kEffectsWalkPoints[i].b != b))
            ++i;
        ASSERT_LT(i, used.size()) << "no response for sample " << s << " at " << a << ", " << b;
        used[i] = true;
        // Column c0 holds A and c0 + 1 holds B, so c0 + 2 is Y1. The write goes straight into the
        // design's matrix.
        m->SetValue(kEffectsWalkPoints[i].y, c0 + 2, r0 + s, p0);
    }
}

std::vector<std::string> Tabs(wxNotebook& book)
{
    std::vector<std::string> v;
    for (size_t i = 0; i < book.GetPageCount(); ++i)
        v.push_back(book.GetPageText(i).utf8_string());
    return v;
}

class EffectsSheetUiTest : public ShellFixture {
protected:
    EffectsSheetUiTest() { InstallSetupSheetsWx(); }
    // The runner is static, so it is taken out again here and does not carry over from one test to
    // the next.
    ~EffectsSheetUiTest() override { CSheetModel::SetRunner({}); }

    // Takes the table over, writes it through a document of its own and returns the path, so that
    // the tests can open it from disk through the main window. The temporary document is closed
    // before the path is handed back.
    std::string Save(std::unique_ptr<CRawData> table, const std::string& name)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(std::move(table));
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    /// Task > `sMenu`: `onSheet` answers the sheet titled `sTitle` (and presses its OK), then View
    /// of the progress window `sProgress` opens the result; `sFinishedShot` names its screenshot.
    void RunAndView(const char* sMenu, const char* sTitle, const char* sProgress,
                    const std::function<void(wxDialog&)>& onSheet, const char* sFinishedShot = nullptr)
    {
        // Both answers are set up before the menu command that leads to their dialogs. They refer
        // to this function's parameters and locals, so the function must not return before the
        // dialogs are done; the PumpUntil at its end sees to that.
        ModalAnswer sheet(sTitle, [&](wxDialog& d) { onSheet(d); });
        ModalAnswer progress(
            sProgress,
            [&](wxDialog& d) {
                // A null name means that no picture is wanted; View is pressed either way.
                if (sFinishedShot) {
                    EXPECT_FALSE(SaveScreenshot(sFinishedShot).empty());
                }
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", sMenu}));
        // The outcome of the wait is not checked here. Callers assert ActiveViewerDoc()
        // themselves, and a run that never got to the viewer shows up there.
        PumpUntil([&] { return progress.Done() && ActiveViewerDoc() != nullptr; });
    }
    /// The X-variables tab of an effects sheet with the set `sSet` chosen: its estimated effects.
    static std::vector<std::string> EffectsOfXSet(wxDialog& d, const char* sSet)
    {
        // The function returns a value, so googletest's ASSERT macros can't be used in it. Each
        // lookup is an EXPECT followed by an early return, and the caller then gets an empty list
        // and fails on its size.
        std::vector<std::string> effects;
        auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
        wxNotebook* book = FindNotebook(d);
        EXPECT_NE(wnd, nullptr);
        EXPECT_NE(book, nullptr);
        if (!wnd || !book || !ClickTab(*book, "X-variables"))
            return effects;
        PumpEvents(5);
        // Looked up below the current page and not in the whole sheet, since the samples page has
        // a control with the same id.
        wxWindow* combo = book->GetCurrentPage()->FindWindow(IDC_SET_COMBO);
        EXPECT_NE(combo, nullptr);
        if (!combo)
            return effects;
        // The set is chosen through the combo box as a user would do it, so the list read below is
        // the one the sheet itself filled in response.
        EXPECT_TRUE(ChooseListEntry(*combo, sSet));
        PumpEvents(5);
        auto* list = dynamic_cast<CExtListBox*>(wnd->FindControl(PAGE_XVARS, IDC_ESTIMATED_EFFECTS));
        EXPECT_NE(list, nullptr);
        if (list) {
            EXPECT_TRUE(list->IsShownOnScreen());
            for (int i = 0; i < int(list->GetCount()); ++i)
                effects.push_back(list->GetString(i));
            // every effect in sight without scrolling (an overlay scroll bar shows only on hover)
            if (list->GetCount() > 0) {
                // Only the last entry is measured, as those above it end higher up. The empty
                // rectangle is ruled out first: with y and height 0 its bottom is -1, which would
                // pass the comparison with the client height.
                const wxRect last = list->GetItemRect(list->GetCount() - 1);
                EXPECT_FALSE(last.IsEmpty()) << sSet;
                EXPECT_LE(last.GetBottom(), list->GetClientSize().y) << sSet;
            }
        }
        return effects;
    }
};

TEST_F(EffectsSheetUiTest, RefusedOnAPlainTable)
{
    CStdEditorDoc doc;
    doc.CreateGridData(2, 5, false);
    std::unique_ptr<CRawData> plain;
    {
        const std::string p = tmp.File("plain.00D");
        // The table is saved and opened again, because the menu command works on the document that
        // is active in the main window, not on the local one.
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        ASSERT_NE(frame->OpenFile(p), nullptr);
    }
    PumpEvents();
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Analysis of Effects..."}));
    PumpEvents();
    // Guards the call of back() below, which is undefined on an empty container.
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Analysis of Effects can't be run on a non-design data table");
}

TEST_F(EffectsSheetUiTest, HalfFractionRunsAndViews)
{
    // Four variables at two levels have 2 x 2 x 2 x 2 = 16 corners; the half fraction keeps 8 of
    // them. That is what makes effects share their estimates in the list checked below.
    auto design = design_sheet_test::MakeDesign({IDCD_FRACTFACT, 4, 8, 2, 0, 0});
    ASSERT_NE(design, nullptr);
    ASSERT_NE(frame->OpenFile(Save(std::move(design), "fraction.01D")), nullptr);
    PumpEvents();
    // Fetched while the table is the active document. The viewer opens later in the same main
    // window, and the pointer is needed again after that.
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    ASSERT_NE(pDoc, nullptr);
    RunAndView(
        "Analysis of Effects...", "Analysis of Effects", "2-Level Analysis of Effects Progress",
        [&](wxDialog& d) {
            auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
            ASSERT_NE(wnd, nullptr);
            auto* model = dynamic_cast<CAoEDlg*>(&wnd->GetModel());
            ASSERT_NE(model, nullptr);
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(Tabs(*book), (std::vector<std::string>{"Samples", "X-variables", "Y-variables"}));
            EXPECT_EQ(model->GetSampleSet().GetSetName(), "Cube & Center Samples");
            EXPECT_FALSE(SaveScreenshot("setup-aoe-1-opened").empty());
            const std::vector<std::string> effects = EffectsOfXSet(d, "Design Vars + Int");
            // Entry 4 is read below, so at least five must be there: the four main effects come
            // first, at 0 to 3, and the interactions follow.
            ASSERT_GE(effects.size(), 5u);
            EXPECT_EQ(effects[0], "A|A");
            // In this half fraction AB can't be told from CD, so both share one entry. The six
            // characters compared are the effect names up to and including the bar; what follows
            // it is left open.
            EXPECT_EQ(effects[4].substr(0, 6), "AB=CD|");
            EXPECT_FALSE(SaveScreenshot("setup-aoe-2-effects").empty());
            ClickLabel(d, "OK");
        },
        "setup-aoe-3-finished");
    ASSERT_NE(ActiveViewerDoc(), nullptr);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("setup-aoe-4-viewed").empty());
    // No message is expected on this path, and each one that came is reported with its text, which
    // says more than a wrong count.
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
    // Starts at 0, which is not the expected 2, so an entry that was not written can't pass. The
    // value is read from the table's own directory, where the setup leaves it with the data.
    int32_t n = 0;
    EXPECT_TRUE(pDoc->GetRawData()->GetDataDefsDirectory().GetDirItemInt("DIALOG\\ANALYSIS", "nEffects", n));
    EXPECT_EQ(n, 2);
    // Marks the table as unchanged, so that closing it afterwards leaves nothing to ask about
    // saving.
    pDoc->ClearModified();
}

TEST_F(EffectsSheetUiTest, TheInteractionOfAFullFactorialIsEstimatedThroughTheXSetChoice)
{
    // Two factors and two centre samples, as File > New Design makes them: "Design Vars + Int" on
    // the X-variables tab adds AB to the estimated effects, and the run keeps the centre samples.
    auto design = design_sheet_test::MakeDesign({IDCD_FULLFACT, 2, 0, 2, 0, 0});
    ASSERT_NE(design, nullptr);
    // Two factors at two levels give 4 corners, and the two centre samples make 6. The responses
    // below are dealt out by sample, so the count is settled first.
    ASSERT_EQ(design->GetNumSam(), 6);
    // Has to come before Save, which takes the design over; the responses then reach the main
    // window through the file.
    SetEffectsWalkResponse(*design);
    ASSERT_NE(frame->OpenFile(Save(std::move(design), "twofactor.02D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    ASSERT_NE(pDoc, nullptr);
    // Kept outside the answer because the names are checked after the run, and also label the
    // numbers that fail in the last loop.
    std::vector<std::string> effects;
    RunAndView("Analysis of Effects...", "Analysis of Effects", "2-Level Analysis of Effects Progress",
               [&](wxDialog& d) {
                   auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
                   ASSERT_NE(wnd, nullptr);
                   auto* model = dynamic_cast<CAoEDlg*>(&wnd->GetModel());
                   ASSERT_NE(model, nullptr);
                   EXPECT_EQ(model->GetSampleSet().GetSetName(), "Cube & Center Samples");
                   effects = EffectsOfXSet(d, "Design Vars + Int");
                   EXPECT_FALSE(SaveScreenshot("setup-aoe-full-effects").empty());
                   ClickLabel(d, "OK");
               });
    ASSERT_NE(ActiveViewerDoc(), nullptr);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("setup-aoe-full-viewed").empty());
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
    // Asserted, not just expected, as the entries are indexed here and again in the loop below.
    // They must be A, B and AB, in the order of the reference values.
    ASSERT_EQ(effects.size(), 3u) << testing::PrintToString(effects);
    EXPECT_EQ(effects[0].substr(0, 2), "A|");
    EXPECT_EQ(effects[1].substr(0, 2), "B|");
    // The bar follows AB directly: all four corners are present, so the interaction shares its
    // estimate with no other effect, unlike "AB=CD|" in the half fraction.
    EXPECT_EQ(effects[2].substr(0, 3), "AB|");
    // The effects of Y1 that the run computed, AB among them, are R's.
    CResData* res = ActiveViewerDoc()->GetModel()->GetViewer().GetResult();
    ASSERT_NE(res, nullptr);
    const CMatrix* eff = res->FindResultMatrix(67);
    ASSERT_NE(eff, nullptr);
    // Both column bounds are inclusive, hence the + 1: columns 1 to 3 would give 3 - 1 + 1 = 3,
    // one for each effect.
    ASSERT_EQ(eff->GetEndCol() - eff->GetStartCol() + 1, 3);
    // Column k belongs to the k-th listed effect, and the first row is read. The tolerance is
    // relative to the reference: an effect of 5 may be off by 0.0005, one of 50 by 0.005.
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_NEAR(eff->GetValue(eff->GetStartCol() + k, eff->GetStartRow(), eff->GetStartPln()),
                    kEffectsWalkEffects[k], 1e-4 * std::abs(kEffectsWalkEffects[k]))
            << effects[size_t(k)];
    pDoc->ClearModified();
}

TEST_F(EffectsSheetUiTest, ResponseSurfaceOnAFullFactorialRunsAndViews)
{
    // Three variables at two levels: 8 corners, with centre samples added. With only two levels
    // per variable, the quadratic set chosen below can offer no square terms.
    auto design = design_sheet_test::MakeDesign({IDCD_FULLFACT, 3, 0, 3, 0, 0});
    ASSERT_NE(design, nullptr);
    ASSERT_NE(frame->OpenFile(Save(std::move(design), "factorial.02D")), nullptr);
    PumpEvents();
    {
        ModalAnswer sheet("Response Surface", [&](wxDialog& d) {
            auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
            ASSERT_NE(wnd, nullptr);
            auto* model = dynamic_cast<CRespSurfDlg*>(&wnd->GetModel());
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->GetSampleSet().GetSetName(), "Design Samples");
            // The choice of samples is locked here: the response surface takes the design's
            // samples, and the user can't select another set.
            EXPECT_FALSE(wnd->FindControl(PAGE_SAMPLES, IDC_SET_COMBO)->IsEnabled());
            EXPECT_FALSE(SaveScreenshot("setup-rs-1-opened").empty());
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "X-variables"));
            PumpEvents(5);
            EXPECT_EQ(model->GetXSet().GetSetName(), "Design Variables");
            EXPECT_FALSE(SaveScreenshot("setup-rs-2-x").empty());
            // the main and interaction effects all show (two levels have no squares); the run
            // keeps the linear model
            EXPECT_EQ(EffectsOfXSet(d, "Design Vars + Int + Squ").size(), 6u);
            EXPECT_FALSE(SaveScreenshot("setup-rs-2-quadratic").empty());
            // Besides checking the count, this puts the set back to the main effects. It has to be
            // the last choice before OK, since the run takes what is chosen then.
            EXPECT_EQ(EffectsOfXSet(d, "Design Variables").size(), 3u);
            ClickLabel(d, "OK");
        });
        ModalAnswer progress(
            "Response Surface Progress",
            [&](wxDialog& d) {
                EXPECT_FALSE(SaveScreenshot("setup-rs-3-finished").empty());
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Response Surface..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewerDoc() != nullptr; });
    }
    ASSERT_NE(ActiveViewerDoc(), nullptr);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(EffectsSheetUiTest, ANewCentralCompositeDesignGetsItsResponseSurface)
{
    // Declared ahead of the answers, so it is destroyed after them and covers the whole walk,
    // nested dialogs included.
    DialogWatchdog watchdog(90000);
    // The viewer's plots, as the program registers them at its start.
    RegisterProgramClasses();
    // File > New Design: a central composite design of two variables and one response.
    ModalAnswer method("Design Wizard - Select Method to Use", [&](wxDialog& w) {
        EXPECT_FALSE(SaveScreenshot("rs-walk-01-method").empty());
        Click(*w.FindWindow(wxID_FORWARD));
    });
    // An ASSERT that fails inside an answer leaves only that function, not the test. The flag is
    // set just before the last Next, so the test can tell whether the walk got that far.
    bool bFinished = false;
    // The remaining pages are all walked inside this one answer, because they belong to the same
    // dialog `w` and differ by title. Dialogs opened from a page get answers of their own, nested
    // in here.
    ModalAnswer road("Design Wizard - Select Design Type", [&](wxDialog& w) {
        ASSERT_TRUE(ChooseOption(w, "Central Composite"));
        PumpEvents();
        EXPECT_FALSE(SaveScreenshot("rs-walk-02-type").empty());
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Design Variables"));
        for (int i = 0; i < 2; ++i) {
            // A fresh answer for each of the two variables, set up before "New..." is clicked. The
            // variable is accepted with the values the dialog proposes.
            ModalAnswer add("Add Design Variable", [&](wxDialog& d) { Click(*d.FindWindow(wxID_OK)); });
            ASSERT_TRUE(ClickLabel(Page(w), "New..."));
            ASSERT_TRUE(PumpUntil([&] { return add.Done(); }));
            PumpEvents();
        }
        EXPECT_FALSE(SaveScreenshot("rs-walk-03-design-variables").empty());
        ASSERT_TRUE(NextTo(w, "Design Wizard - Define Non-design Variables"));
        {
            // The name typed here is the one the viewer is asked for at the end of the test, so it
            // is followed from the wizard through the table and the run.
            ModalAnswer add("Add Non-design Variable", [&](wxDialog& d) {
                wxWindow* name = FieldAfterLabel(d, "Name:");
                ASSERT_NE(name, nullptr);
                EXPECT_TRUE(TypeInto(*name, "Yield"));
                Click(*d.FindWindow(wxID_OK));
            });
            ASSERT_TRUE(ClickLabel(Page(w), "New..."));
            ASSERT_TRUE(PumpUntil([&] { return add.Done(); }));
            PumpEvents();
        }
        EXPECT_FALSE(SaveScreenshot("rs-walk-04-response").empty());
        // Next through the remaining pages, a picture of each, up to the last checks.
        for (int step = 5; step < 12 && Title(w) != "Design Wizard - Last Checks"; ++step) {
            const std::string before = Title(w);
            wxWindow* next = w.FindWindow(wxID_FORWARD);
            ASSERT_TRUE(next && next->IsEnabled()) << before;
            Click(*next);
            // The change of title is the sign that the next page has come, so the old title must
            // be read before the click.
            ASSERT_TRUE(PumpUntil([&] { return Title(w) != before; })) << before;
            PumpEvents();
            // A leading zero below 10, as in "rs-walk-07-wizard-page" and then
            // "rs-walk-10-wizard-page", keeps the pictures in the order of the steps when sorted
            // by name.
            EXPECT_FALSE(SaveScreenshot("rs-walk-" + std::string(step < 10 ? "0" : "") +
                                        std::to_string(step) + "-wizard-page")
                             .empty());
        }
        ASSERT_EQ(Title(w), "Design Wizard - Last Checks");
        bFinished = true;
        Click(*w.FindWindow(wxID_FORWARD));
    });
    // A further dialog is expected after the wizard, and the test waits for it to be answered
    // before it looks at the outcome. Like the other answers, it is in place before the menu is
    // used.
    ModalAnswer advice("Veltrane", [&](wxDialog& d) { d.EndModal(wxID_OK); });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "New Design..."}));
    PumpUntil([&] { return advice.Done(); });
    ASSERT_TRUE(bFinished);
    ASSERT_TRUE(WaitFor("the new design's tab", [&] { return frame->GetActiveEditorDoc() != nullptr; }));
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    auto* design = dynamic_cast<CRawDesignData*>(pDoc->GetRawData());
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetNumDesignVar(), 2);
    // The measured response, as the experimenter types it in.
    CMatrix* m = design->GetRawDataMatrix();
    // Counts from 1, so that 0 can mean "no response found". If the response were third in the
    // list, nY would be 3 and its column the start column + 2.
    int32_t nY = 0;
    for (size_t v = 0; v < design->GetVarPropsList().size(); ++v)
        if (design->GetVarPropsList()[v]->GetVarType() == VAR_RESPONSE)
            nY = int32_t(v) + 1;
    ASSERT_GT(nY, 0);
    // Computed from the sample number alone, so the values are the same in each run, and they
    // neither stay constant nor follow a straight line. Sample 1 gets 10 + 3 sin(1.7) + 0.2, about
    // 13.17.
    for (int32_t r = 1; r <= design->GetNumSam(); ++r)
        m->SetValue(float(10.0 + 3.0 * std::sin(1.7 * r) + 0.2 * r * r), m->GetStartCol() + nY - 1,
                    m->GetStartRow() + r - 1, m->GetStartPln());
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("rs-walk-12-table").empty());

    // Task > Response Surface...: the sheet, the run, View.
    {
        // The sheet is accepted as it opens, so this run uses the settings the program proposes
        // for a new central composite design.
        ModalAnswer sheet("Response Surface", [&](wxDialog& d) {
            EXPECT_FALSE(SaveScreenshot("rs-walk-13-sheet").empty());
            ClickLabel(d, "OK");
        });
        ModalAnswer progress(
            "Response Surface Progress",
            [&](wxDialog& d) {
                EXPECT_FALSE(SaveScreenshot("rs-walk-14-finished").empty());
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Response Surface..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewerDoc() != nullptr; });
    }
    ASSERT_NE(ActiveViewerDoc(), nullptr);
    PumpEvents(20);
    // The viewer is reached through the active child window. Without such a child, `view` becomes
    // null, and the ASSERT below stops the test before it is used.
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* view = child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(SaveScreenshot("rs-walk-15-surfaces").empty());
    EXPECT_EQ(view->GetViewer()->m_DocData.m_sYNameRS, "Yield");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
    // The overview's lower panes draw the surface as contours and as a landscape.
    for (const int32_t n : {5, 6}) {
        auto* pane = dynamic_cast<CSubView*>(view->GetViewer()->GetSubView(n));
        ASSERT_NE(pane, nullptr) << n;
        EXPECT_TRUE(pane->HasPlot()) << n;
        EXPECT_EQ(pane->GetPlotID(), 53) << n;
        // The layout is compared only where the pane has one; the plot itself is required above in
        // either case.
        if (pane->GetLayout()) {
            EXPECT_EQ(pane->GetLayout()->m_nLayout, n == 5 ? PL_MAT_CONTOUR : PL_MAT_LANDSCAPE) << n;
        }
    }
    // The responses were written and the analysis was run on this table; it is marked unchanged so
    // that it can be closed without a question about saving.
    pDoc->SetModifiedFlag(false);
}

} // namespace
} // namespace test
