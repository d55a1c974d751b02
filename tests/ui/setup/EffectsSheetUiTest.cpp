// Task > Analysis of Effects walked through the main window's menu bar: refused on a plain table,
// then on a half fraction of four variables the sheet preselects "Cube & Center Samples", lists the
// estimated effects with their aliases once "Design Vars + Int" is chosen, runs and views; a PNG of
// each step goes to build/test-screens/.

#include "../../setup/DesignSheetFixture.h"
#include "../shell/ShellFixture.h"

#include "editing/StdEditorDoc.h"
#include "setup/AoEDlg.h"
#include "setup/RespSurfDlg.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ExtControls.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/viewer/ViewerWx.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>

namespace test {
namespace {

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
    ~EffectsSheetUiTest() override { CSheetModel::SetRunner({}); }

    std::string Save(std::unique_ptr<CRawData> table, const std::string& name)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(std::move(table));
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    CViewerWxDoc* ActiveViewerDoc() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxDoc*>(child->GetDocument()) : nullptr;
    }
};

TEST_F(EffectsSheetUiTest, RefusedOnAPlainTable)
{
    CStdEditorDoc doc;
    doc.CreateGridData(2, 5, false);
    std::unique_ptr<CRawData> plain;
    {
        const std::string p = tmp.File("plain.00D");
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        ASSERT_NE(frame->OpenFile(p), nullptr);
    }
    PumpEvents();
    ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Analysis of Effects..."}));
    PumpEvents();
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Analysis of Effects can't be run on a non-design data table");
}

TEST_F(EffectsSheetUiTest, HalfFractionRunsAndViews)
{
    auto design = design_sheet_test::MakeDesign({IDCD_FRACTFACT, 4, 8, 2, 0, 0});
    ASSERT_NE(design, nullptr);
    ASSERT_NE(frame->OpenFile(Save(std::move(design), "fraction.01D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    ASSERT_NE(pDoc, nullptr);
    {
        ModalAnswer sheet("Analysis of Effects", [&](wxDialog& d) {
            auto* wnd = dynamic_cast<CAnaSheetWnd*>(&d);
            ASSERT_NE(wnd, nullptr);
            auto* model = dynamic_cast<CAoEDlg*>(&wnd->GetModel());
            ASSERT_NE(model, nullptr);
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(Tabs(*book), (std::vector<std::string>{"Samples", "X-variables", "Y-variables"}));
            EXPECT_EQ(model->GetSampleSet().GetSetName(), "Cube & Center Samples");
            EXPECT_FALSE(SaveScreenshot("setup-aoe-1-opened").empty());
            ASSERT_TRUE(ClickTab(*book, "X-variables"));
            PumpEvents(5);
            wxWindow* combo = book->GetCurrentPage()->FindWindow(IDC_SET_COMBO);
            ASSERT_NE(combo, nullptr);
            EXPECT_TRUE(ChooseListEntry(*combo, "Design Vars + Int"));
            PumpEvents(5);
            auto* list = dynamic_cast<CExtListBox*>(wnd->FindControl(PAGE_XVARS, IDC_ESTIMATED_EFFECTS));
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(list->IsShownOnScreen());
            ASSERT_GE(list->GetCount(), 5);
            EXPECT_EQ(list->GetString(0), "A|A");
            EXPECT_EQ(list->GetString(4).substr(0, 6), "AB=CD|");
            EXPECT_FALSE(SaveScreenshot("setup-aoe-2-effects").empty());
            ClickLabel(d, "OK");
        });
        ModalAnswer progress(
            "2-Level Analysis of Effects Progress",
            [&](wxDialog& d) {
                EXPECT_FALSE(SaveScreenshot("setup-aoe-3-finished").empty());
                ClickLabel(d, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Analysis of Effects..."}));
        PumpUntil([&] { return progress.Done() && ActiveViewerDoc() != nullptr; });
    }
    ASSERT_NE(ActiveViewerDoc(), nullptr);
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("setup-aoe-4-viewed").empty());
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
    int32_t n = 0;
    EXPECT_TRUE(pDoc->GetRawData()->GetDataDefsDirectory().GetDirItemInt("DIALOG\\ANALYSIS", "nEffects", n));
    EXPECT_EQ(n, 2);
    pDoc->ClearModified();
}

TEST_F(EffectsSheetUiTest, ResponseSurfaceOnAFullFactorialRunsAndViews)
{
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
            EXPECT_FALSE(wnd->FindControl(PAGE_SAMPLES, IDC_SET_COMBO)->IsEnabled());
            EXPECT_FALSE(SaveScreenshot("setup-rs-1-opened").empty());
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "X-variables"));
            PumpEvents(5);
            EXPECT_EQ(model->GetXSet().GetSetName(), "Design Variables");
            EXPECT_FALSE(SaveScreenshot("setup-rs-2-x").empty());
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

} // namespace
} // namespace test
