// The name box, the popup menus and the Edit commands in the editor's window.

#include "ui/editor/EditCommandsWx.h"

#include "EditorWindowFixture.h"

#include "appcore/AppCore.h"
#include "base/MissingValue.h"
#include "editdlgs/EditValueDlgs.h"
#include "editing/EditCommands.h"
#include "editing/NewTable.h"
#include "grid/GridCommands.h"
#include "sets/Set.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/controls/ExtControls.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Each test here starts with a two-way table already open in the frame, and view and wnd point at
// its window. A Google Test constructor cannot use ASSERT, so a failed setup leaves null pointers
// and the tests check them first.
class EditCommandsUiTest : public EditorWindowFixture {
protected:
    EditCommandsUiTest() : EditorWindowFixture(0)
    {
        // Answers File New without a dialog: 4 variables and 5 samples.
        SetNewTableAsker([](wxWindow*, SNewTableChoice& c) {
            c = {NEWTABLE_TWOWAY, 4, 0, 5, 0};
            return true;
        });
        EXPECT_NE(RunFileNew(frame, *core), nullptr);
        PumpEvents();
        view = ActiveView();
        EXPECT_NE(view, nullptr);
        // EXPECT does not stop the constructor, so a null view has to be carried on as a null wnd.
        wnd = view ? view->GetEditorWnd() : nullptr;
    }
    ~EditCommandsUiTest() override
    {
        // The asker and the runner are set through free functions and outlast the fixture, so they
        // are emptied to keep one test's answers out of the next.
        SetNewTableAsker({});
        SetEditDlgRunner<CFillDlg>({});
        ForgetChanges();
    }
    std::string ColName(int32_t c) const { return view->GetModel()->GetGridData()->GetColName(c)->GetName(); }
    // Middle of the name cell of column c, counted from 1. The renderer works in client pixels and
    // wxUIActionSimulator in screen pixels, hence the conversion.
    wxPoint ColNamePoint(int32_t c) const
    {
        const SGridRect rc = view->GetRenderer()->ColNameRangeToClientRect(c, c);
        return wnd->ClientToScreen(wxPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }

    CEditorWxView* view = nullptr;
    CEditorWnd* wnd = nullptr;
};

TEST_F(EditCommandsUiTest, AVariableIsRenamedInItsHeader)
{
    ASSERT_NE(wnd, nullptr);
    wxUIActionSimulator sim;
    sim.MouseMove(ColNamePoint(2));
    // The move has to be handled before the double click, which goes to wherever the pointer is.
    PumpEvents(3);
    sim.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return wnd->GetNameEdit() != nullptr; }));
    wxTextCtrl* box = wnd->GetNameEdit();
    EXPECT_EQ(box->GetValue(), "*");
    // The typed text takes the place of the "*" instead of following it, as the value checked
    // below shows.
    sim.Text("Protein");
    sim.Char(WXK_NUMPAD_DECIMAL);
    sim.Char(WXK_LEFT); // moves the caret, the box stays
    PumpEvents(10);
    // Comparing the pointer proves that Left did not close the box and open another.
    ASSERT_EQ(wnd->GetNameEdit(), box);
    EXPECT_EQ(box->GetValue(), "Protein.");
    EXPECT_FALSE(SaveScreenshot("editor-name-box").empty());
    sim.Char(WXK_RETURN); // stores it and goes on to the next name
    // The name is waited for first, because the box still open on column 2 would already satisfy
    // the wait for a box.
    ASSERT_TRUE(PumpUntil([&] { return ColName(2) == "Protein."; }));
    ASSERT_TRUE(PumpUntil([&] { return wnd->GetNameEdit() != nullptr; }));
    EXPECT_EQ(wnd->Controller().GetEditInfo()->nCol, 3);
    EXPECT_TRUE(view->GetModel()->GetGridData()->IsModified(MODIFY_NAMES));
    sim.Text("ignored");
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return wnd->GetNameEdit() == nullptr; }));
    // Escape drops "ignored", so column 3 keeps the name it had.
    EXPECT_EQ(ColName(3), "*");
}

TEST_F(EditCommandsUiTest, ThePopupOfACellAndItsCommands)
{
    ASSERT_NE(wnd, nullptr);
    CGridRenderer* r = view->GetRenderer();
    r->SelectCols(2, 2, SEL_REPLACE);
    // The entry with command 0 takes a position of its own, so Fill is found at position 4 and the
    // menu counts 5 items.
    const GridMenu items = {{gridcmd::Cut, "Cut", true, false},
                            {gridcmd::Copy, "Copy", true, false},
                            {gridcmd::Paste, "Paste", false, false},
                            {0, "", true, false},
                            {gridcmd::Fill, "Fill...", true, false}};
    std::unique_ptr<wxMenu> menu(wnd->BuildPopupMenu(items));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), 5u);
    const wxMenuItem* paste = menu->FindItemByPosition(2);
    EXPECT_FALSE(paste->IsEnabled());
    // A disabled item gives 0 instead of its command, while the enabled Fill gives its own.
    EXPECT_EQ(CEditorWnd::PopupCommandOf(items, paste->GetId()), 0);
    EXPECT_EQ(CEditorWnd::PopupCommandOf(items, menu->FindItemByPosition(4)->GetId()), gridcmd::Fill);

    // The real popup of a cell in the selection, pictured while it is open.
    const SGridRect cell = r->GridRectToClientRect({2, 3, 2, 3});
    bool bShot = false;
    wxTimer shot;
    // The timer is set up before the popup is shown, because the menu holds the calling code until
    // it closes. The Escape sent here closes it, and bShot then tells whether the picture was
    // taken.
    shot.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        bShot = !SaveScreenshot("editor-cell-popup").empty();
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    shot.StartOnce(400);
    wnd->ShowPopupAt(cell.left + 10, cell.top + 5);
    PumpEvents();
    EXPECT_TRUE(bShot);
    EXPECT_EQ(r->GetNumSelectedCols(), 1); // inside the selection it stays

    // Fill chosen from the popup runs the document's command through the frame.
    SetEditDlgRunner<CFillDlg>([](CFillDlg& d) {
        // The runner works on the dialog object without a window, in the order a user would cause:
        // initialise, enter the value, confirm.
        d.OnInitDialog();
        d.OnTextChanged(IDC_FILL_VALUE, "4.5");
        return d.OnOK(true);
    });
    EXPECT_TRUE(wnd->Controller().OnCommand(gridcmd::Fill));
    // Index 4 is the fifth and last sample, so the fill reached the bottom of the column.
    ASSERT_TRUE(
        PumpUntil([&] { return view->GetModel()->GetGridData()->GetColProps(2)->GetColData()[4] == 4.5f; }));
    // Column 1 is outside the selection and must stay missing.
    EXPECT_TRUE(IsMiss(view->GetModel()->GetGridData()->GetColProps(1)->GetColData()[0]));
}

// Presses OK by sending the button's own event, so the dialog's handling of OK runs as for a
// click. The dialog must be running modally: without an OK button it is ended with Cancel, or the
// caller would wait in it forever.
void PressOk(wxDialog* d)
{
    wxWindow* ok = d->FindWindow(wxID_OK);
    if (!ok) {
        ADD_FAILURE() << "no OK button";
        d->EndModal(wxID_CANCEL);
        return;
    }
    wxCommandEvent e(wxEVT_BUTTON, wxID_OK);
    e.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(e);
}

TEST_F(EditCommandsUiTest, AThreeWayTableGoesToAPrimaryAndSecondaryVariableAndAsksForTwoPartNames)
{
    // Samples x 2 primary x 3 secondary variables: columns 1-A, 1-B, 1-C, 2-A, 2-B, 2-C.
    SetNewTableAsker([](wxWindow*, SNewTableChoice& c) {
        c = {NEWTABLE_OV2, 2, 3, 4, 0};
        return true;
    });
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    // The new table is the active child now; view and wnd of the fixture still belong to the first
    // table.
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* v3 = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(v3, nullptr);
    CEditorWnd* w3 = v3->GetEditorWnd();
    ASSERT_EQ(v3->GetRenderer()->GetNumCols(), 6);

    // Goto: the cursor's column as primary 1, secondary 2; primary 2, secondary 1 is column 4.
    v3->GetRenderer()->SetCursorPos({2, 1});
    int nPri = 0, nSec = 0, nColumnShown = 0;
    std::string shot;
    // Queued before the command, since OnCommand does not return until the modal dialog is closed;
    // the queued call runs inside the dialog's event loop. The locals captured by reference are
    // still alive then.
    wxTheApp->CallAfter([&] {
        wxDialog* d = WaitForModalDialog("Goto");
        if (!d) {
            ADD_FAILURE() << "no Goto dialog";
            return;
        }
        auto* pri = dynamic_cast<wxSpinCtrl*>(d->FindWindow("primary"));
        auto* sec = dynamic_cast<wxSpinCtrl*>(d->FindWindow("secondary"));
        auto* col = dynamic_cast<wxSpinCtrl*>(d->FindWindow("column"));
        if (!pri || !sec || !col) {
            ADD_FAILURE() << "no primary, secondary or column field";
            d->EndModal(wxID_CANCEL);
            return;
        }
        nPri = pri->GetValue();
        nSec = sec->GetValue();
        pri->SetValue(2);
        sec->SetValue(1);
        // SetValue on a spin control sends no event, so one is sent by hand once both numbers are
        // in place. The column then shown is (2 - 1) x 3 + 1 = 4.
        wxSpinEvent e(wxEVT_SPINCTRL, sec->GetId());
        e.SetEventObject(sec);
        sec->GetEventHandler()->ProcessEvent(e);
        nColumnShown = col->GetValue();
        shot = SaveScreenshot("editor-goto-three-way");
        PressOk(d);
    });
    w3->Controller().OnCommand(gridcmd::GoTo);
    EXPECT_EQ(nPri, 1);
    EXPECT_EQ(nSec, 2);
    EXPECT_EQ(nColumnShown, 4);
    EXPECT_EQ(v3->GetRenderer()->GetCursorPos(), (SGridPos{4, 1}));
    EXPECT_FALSE(shot.empty());

    // A name without "-" asks for its two parts.
    const SGridRect rc = v3->GetRenderer()->ColNameRangeToClientRect(5, 5);
    // The controller takes client pixels, so this point is not converted to the screen.
    w3->Controller().OnLButtonDblClk((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ASSERT_TRUE(PumpUntil([&] { return w3->GetNameEdit() != nullptr; }));
    std::string sOffered;
    shot.clear();
    wxTheApp->CallAfter([&] {
        wxDialog* d = WaitForModalDialog("Invalid Format");
        if (!d) {
            ADD_FAILURE() << "no Invalid Format dialog";
            return;
        }
        auto* pri = dynamic_cast<wxTextCtrl*>(d->FindWindow("38382"));
        auto* sec = dynamic_cast<wxTextCtrl*>(d->FindWindow("38383"));
        if (!pri || !sec) {
            ADD_FAILURE() << "no name parts";
            // Ending the dialog lets EndNameEdit return, so the test fails instead of hanging.
            d->EndModal(wxID_CANCEL);
            return;
        }
        sOffered = (pri->GetValue() + "|" + sec->GetValue()).utf8_string();
        pri->ChangeValue("Fat");
        sec->ChangeValue("NIR");
        shot = SaveScreenshot("editor-invalid-format");
        PressOk(d);
    });
    // "Fat" has no "-", so this call opens the dialog answered above and returns after its OK.
    EXPECT_TRUE(w3->Controller().EndNameEdit(true, 0, "Fat", true));
    PumpEvents();
    EXPECT_FALSE(shot.empty());
    const CGridData* g = v3->GetModel()->GetGridData();
    // Column 5 is primary 2, secondary 2: the primary part names columns 4-6, the secondary
    // part columns 2 and 5.
    EXPECT_EQ(g->GetColName(4)->GetName(), "Fat-*");
    EXPECT_EQ(g->GetColName(5)->GetName(), "Fat-NIR");
    EXPECT_EQ(g->GetColName(2)->GetName(), "*-NIR");
    // Column 1 is primary 1, secondary 1 and shares neither part with column 5.
    EXPECT_EQ(g->GetColName(1)->GetName(), "*-*");
    EXPECT_FALSE(sOffered.empty());
}

TEST_F(EditCommandsUiTest, VariablePropertiesShowTheTypesAndEditTheLevelList)
{
    ASSERT_NE(view, nullptr);
    InstallEditorEditDialogs();
    CGridData* g = view->GetModel()->GetGridData();
    CVarProps* v = g->GetColProps(2);
    v->SetDataType(DT_CATEGORY);
    v->SetVarLevelType(2);
    v->AddCatLevel("Low");
    v->AddCatLevel("High");
    // The selected column decides which variable the dialog shows, hence "Variable 2" in its
    // caption.
    view->GetRenderer()->SelectCols(2, 2, SEL_REPLACE);
    std::vector<std::string> entries;
    std::string sType, sData, sNew, shot;
    bool bAddFirst = false;
    wxTheApp->CallAfter([&] {
        wxDialog* d = WaitForModalDialog("Variable 2 - Properties");
        if (!d) {
            ADD_FAILURE() << "no Variable Properties";
            return;
        }
        auto* list = dynamic_cast<CExtListBox*>(d->FindWindow("38084"));
        auto* type = dynamic_cast<wxStaticText*>(d->FindWindow("38177"));
        auto* data = dynamic_cast<wxStaticText*>(d->FindWindow("38153"));
        auto* value = dynamic_cast<wxTextCtrl*>(d->FindWindow("38047"));
        wxWindow* add = d->FindWindow("38001");
        if (!list || !type || !data || !value || !add) {
            ADD_FAILURE() << "controls missing";
            d->EndModal(wxID_CANCEL);
            return;
        }
        // The entries are read before the add button is pressed, so they hold just the two levels
        // made above.
        for (int i = 0; i < list->GetCount(); ++i)
            entries.push_back(list->GetString(i));
        sType = type->GetLabel().utf8_string();
        sData = data->GetLabel().utf8_string();
        bAddFirst = add->IsEnabled();
        wxCommandEvent e(wxEVT_BUTTON, add->GetId());
        e.SetEventObject(add);
        add->GetEventHandler()->ProcessEvent(e);
        sNew = value->GetValue().utf8_string();
        value->ChangeValue("Mid");
        // ChangeValue sends no text event and leaves the box unmodified, so the box is marked as
        // edited by hand.
        value->MarkDirty();
        PumpEvents();
        shot = SaveScreenshot("editor-variable-properties");
        PressOk(d);
    });
    OnModifyProperties(*view->GetModel());
    // The level number is right-aligned to 8 characters and a "|" parts it from the name.
    EXPECT_EQ(entries, (std::vector<std::string>{"       1|Low", "       2|High"}));
    EXPECT_EQ(sType, "Non-design");
    EXPECT_EQ(sData, "Category");
    EXPECT_TRUE(bAddFirst);
    EXPECT_EQ(sNew, "<New Level 3>");
    ASSERT_EQ(v->GetNumLevels(), 3);
    // Levels are counted from 0 here, so index 2 is the added one.
    const auto* third = dynamic_cast<const CVarLevelCat*>(v->GetLevel(2));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetTextValue(), "Mid");
    EXPECT_FALSE(shot.empty());
}

} // namespace
} // namespace test
