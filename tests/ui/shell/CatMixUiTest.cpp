// The category and mixture variable commands in the main window, walked by the menus' labels: a
// column picked by a click on its number, Edit > Convert to Category Variable... through its form,
// Edit > Append > Category Variable... and Edit > Insert > Mixture Variables... through theirs. A
// PNG of each step goes to build/test-screens/.

#include "ShellFixture.h"

#include "editing/CatMixCommands.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/editor/CatMixCommandsWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

namespace test {
namespace {

// Drives the real main frame with simulated clicks, typing and menu choices, then reads the active
// document back to see what each command did. TableFile saves a small table to disk, the tests
// open it through the frame, and Doc and Grid look up the active document and its grid window
// afresh at each call, so they follow the tab in front. Each dialog handler is put in place before
// the action that opens its dialog, because its steps run while that dialog is up. The second test
// is one long sequence: the append and the mixture insertion build on the table the earlier steps
// left.
class CatMixUiTest : public ShellFixture {
protected:
    CatMixUiTest()
    {
        // Both sets of dialogs have to be installed before a menu command is chosen. The base
        // fixture is built by then, so the frame already exists.
        InstallCatMixDialogsWx();
        InstallEditDialogsWx();
    }
    ~CatMixUiTest() override
    {
        // The frame is still alive here, since the base fixture is destroyed after this body. The
        // changes are marked as dealt with so that closing the document has nothing unsaved to ask
        // about.
        ClearEditDlgRunners();
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    // Returns the path of a saved table of 3 variables and 6 samples. Column 1 counts up from 1 to
    // 6 and column 3 counts down from 6 to 1.
    std::string TableFile()
    {
        const std::string p = tmp.File("levels.00D");
        CStdEditorDoc doc;
        doc.CreateGridData(3, 6, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        // Three distinct values, each twice, so a conversion must merge duplicates into three
        // levels. The 10 is there to tell an order by text from an order by number.
        const float col2[] = {1, 2, 10, 2, 1, 10};
        for (int32_t i = 1; i <= 6; ++i) {
            m->SetValue(float(i), 1, i, m->GetStartPln());
            // The matrix counts columns and rows from 1, the array from 0, hence i - 1.
            m->SetValue(col2[i - 1], 2, i, m->GetStartPln());
            m->SetValue(float(7 - i), 3, i, m->GetStartPln());
        }
        EXPECT_TRUE(doc.OnSaveDocument(p));
        // This document belongs to no tab, so the function closes it itself before it goes out of
        // scope.
        doc.PrepareClose();
        return p;
    }
    CStdEditorDoc* Doc() const { return frame->GetActiveEditorDoc(); }
    CEditorWnd* Grid() const
    {
        // Yields null when no tab is open or the active one is not an editor; callers test the
        // result before they use it.
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        return view ? view->GetEditorWnd() : nullptr;
    }
    /// Clicks the number of a screen column.
    void ClickColumnNumber(int32_t nCol)
    {
        CEditorWnd* w = Grid();
        ASSERT_NE(w, nullptr);
        CGridRenderer* r = w->GetGridRenderer();
        const SGridRect cell = r->GridRectToClientRect({nCol, 1, nCol, 1});
        // The middle of the column across, and the middle of the second row-height band down: with
        // rows 20 pixels high, y is 20 + 10 = 30.
        const wxPoint pt((cell.left + cell.right) / 2, r->RowH() + r->RowH() / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(w->ClientToScreen(pt));
        // The move is handled before the button goes down, so the click meets a grid that already
        // knows where the pointer is.
        PumpEvents();
        sim.MouseClick();
        PumpEvents(5);
    }
    // The level texts of column c, counted from 1, in stored order. A column without variable
    // properties gives an empty list, because the loop tests p before it asks for the count.
    std::vector<std::string> Levels(int32_t c)
    {
        std::vector<std::string> v;
        const CVarProps* p = Doc()->GetRawData()->GetXVarProps(c);
        for (int32_t i = 0; p && i < p->GetNumLevels(); ++i) {
            std::string s;
            p->GetLevel(i)->GetStrValue(&s);
            v.push_back(s);
        }
        return v;
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("catmix-" + s).empty()); }
    DialogWatchdog watchdog;
};

TEST_F(CatMixUiTest, AColumnHeadersCategoryItemsOpenTheirDialogs)
{
    // Right-clicked on a variable's number, each category item opens what the Edit menu's opens.
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    CEditorWnd* w = Grid();
    ASSERT_NE(w, nullptr);
    CGridRenderer* r = w->GetGridRenderer();
    const SGridRect cell = r->GridRectToClientRect({2, 1, 2, 1});
    const wxPoint at((cell.left + cell.right) / 2, r->RowH() + r->RowH() / 2);
    const struct {
        const char* sItem;
        const char* sTitle;
    } kCases[] = {
        {"Insert Category Variable...",
         "Insert Category Variable - Category Variable Wizard - Enter Variable Name and Choosing Method"},
        {"Append Category Variable...",
         "Append Category Variable - Category Variable Wizard - Enter Variable Name and Choosing Method"},
        {"Convert to Category Variable...", "Convert to Category Variable(s)"},
    };
    for (const auto& k : kCases) {
        // The title begins with the command's own name, which is what tells the insert wizard from
        // the append wizard; a command that opened the other one would leave this handler waiting.
        ModalAnswer dialog(k.sTitle, [&](wxDialog& d) {
            Shot(std::string("popup-") + (k.sItem[0] == 'C'   ? "convert"
                                          : k.sItem[0] == 'I' ? "insert"
                                                              : "append"));
            d.EndModal(wxID_CANCEL);
        });
        {
            // The answer must be waiting before the popup is shown. The inner block ends it before
            // the wait for the dialog starts.
            PopupAnswer popup([&](wxMenu& m) { EXPECT_TRUE(ChoosePopupItem(m, {k.sItem})); });
            w->ShowPopupAt(at.x, at.y);
            PumpEvents();
        }
        EXPECT_TRUE(PumpUntil([&] { return dialog.Done(); })) << k.sItem;
    }
    // Every dialog was cancelled, so the table must still have its three variables.
    EXPECT_EQ(Doc()->GetRawData()->GetNumVar(), 3);
}

TEST_F(CatMixUiTest, ConvertAppendAndInsertThroughTheEditMenu)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    ASSERT_NE(Doc(), nullptr);
    ClickColumnNumber(2);
    // The conversion works on the selection, so the click must have selected exactly one column
    // before the menu is used.
    ASSERT_EQ(Grid()->GetGridRenderer()->GetNumSelectedCols(), 1);
    {
        ModalAnswer answer("Convert to Category Variable(s)", [&](wxDialog& d) {
            Shot("1-convert-form");
            EXPECT_TRUE(ClickLabel(d, "OK"));
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Convert to Category Variable..."}));
        PumpUntil([&] { return answer.Done(); });
    }
    PumpEvents(5);
    // The levels come out sorted as text with three decimals: "10.000" stands before "2.000"
    // because '1' sorts before '2', although the column holds 1, 2, 10 in that order.
    EXPECT_EQ(Levels(2), (std::vector<std::string>{"1.000", "10.000", "2.000"}));
    Shot("2-converted");

    {
        ModalAnswer answer(
            "Append Category Variable - Category Variable Wizard - Enter Variable Name and Choosing Method",
            [&](wxDialog& d) {
                // Asked again at each use, because Next > changes the wizard's current page and a
                // page kept from before would be the wrong one to search.
                auto page = [&d] { return dynamic_cast<wxWizard&>(d).GetCurrentPage(); };
                wxWindow* name = page()->FindWindow("38081");
                ASSERT_NE(name, nullptr);
                EXPECT_TRUE(TypeInto(*name, "Group"));
                PumpEvents(5);
                EXPECT_TRUE(ClickLabel(d, "Next >"));
                PumpEvents(8);
                wxWindow* level = page()->FindWindow("38056");
                ASSERT_NE(level, nullptr);
                // one level added by its button, one by Return in the field
                EXPECT_TRUE(TypeInto(*level, "low"));
                EXPECT_TRUE(ClickLabel(*page(), "Add"));
                PumpEvents(5);
                EXPECT_TRUE(TypeInto(*level, "high"));
                // The simulated Return goes to whichever window has the focus, so the field must
                // have it, and the focus change must be handled, before the key is sent.
                level->SetFocus();
                PumpEvents(3);
                wxUIActionSimulator().Char(WXK_RETURN);
                PumpEvents(8);
                // Return in the field must add the level and not press the wizard's default
                // button, so the dialog has to be still running.
                EXPECT_TRUE(d.IsModal());
                Shot("3-append-form");
                EXPECT_TRUE(ClickLabel(d, "Finish"));
            });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Append", "Category Variable..."}));
        PumpUntil([&] { return answer.Done(); });
    }
    PumpEvents(5);
    ASSERT_EQ(Doc()->GetRawData()->GetNumVar(), 4);
    // Typed levels keep the order of entry; sorted as text, "high" would come first.
    EXPECT_EQ(Levels(4), (std::vector<std::string>{"low", "high"}));
    // Column names are indexed from 0, so [3] is the same variable as column 4 above.
    EXPECT_EQ(Doc()->GetRawData()->GetRawDataMatrix()->GetColNames()[3]->GetName(), "Group");
    Shot("4-appended");

    {
        ModalAnswer answer("Insert Mixture Variables", [&](wxDialog& d) {
            Shot("5-mixture-form");
            EXPECT_TRUE(ClickLabel(d, "OK"));
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Insert", "Mixture Variables..."}));
        PumpUntil([&] { return answer.Done(); });
    }
    PumpEvents(5);
    // The four variables from before plus three mixture variables.
    EXPECT_EQ(Doc()->GetRawData()->GetNumVar(), 7);
    EXPECT_EQ(Doc()->GetRawData()->GetNumMixVars(), 3);
    Shot("6-mixtures-inserted");
    // Lists the text of each unexpected message, which says more than a failed count would.
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace
} // namespace test
