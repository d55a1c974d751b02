// The bitmap button, the buddy pair, the import-format combo box, the letter edit and the
// number-or-set edit in a dialog.

#include "ui/controls/ExtControlsMore.h"

#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

namespace test {
namespace {

// kCombo and kEdit are each passed to the other control's constructor, so the two ids must stay
// distinct and in step.
enum { kCombo = 1300, kEdit = 1301, kFormats = 1302, kLetters = 1303, kNumSet = 1304, kTool = 1305 };

wxBitmap Filled(const wxColour& c)
{
    wxBitmap b(16, 16);
    wxMemoryDC dc(b);
    dc.SetBackground(wxBrush(c));
    dc.Clear();
    return b;
}

// Samples pixel (8, 8), which exists in the 16 by 16 images made by Filled; a bitmap smaller than
// 9 by 9 would be read out of range. One pixel is enough because those images have a single
// colour.
wxColour CentreColour(const wxBitmap& b)
{
    const wxImage i = b.ConvertToImage();
    return wxColour(i.GetRed(8, 8), i.GetGreen(8, 8), i.GetBlue(8, 8));
}

// The controls are children of the dialog, which deletes them, so the pointers kept here are for
// access only and hold while the dialog lives.
class CMoreDlg : public CExtDialog {
public:
    CMoreDlg() : CExtDialog(nullptr, wxID_ANY, "More Controls")
    {
        auto* s = new wxBoxSizer(wxVERTICAL);
        auto* buddies = new wxBoxSizer(wxHORIZONTAL);
        // The pair is joined by ids, not pointers: the combo box names kEdit before that control
        // exists, and the edit names kCombo in turn.
        combo = new CExtComboBoxWBuddy(this, kCombo, kEdit, 1, wxDefaultPosition, wxSize(160, -1));
        for (const char* t : {"One|1", "Two|2", "Three|3", "Four|4", "Five|5"})
            combo->AddItem(t, 0);
        edit = new CNumEditWBuddy(this, kEdit, kCombo, 1, 1, 5, true, 1);
        buddies->Add(combo, 0, wxRIGHT, 6);
        buddies->Add(edit, 0);
        // The spin control is a window of its own beside the edit, so it needs its own place in
        // the sizer.
        buddies->Add(edit->GetUpDownCtrl(), 0);
        s->Add(buddies, 0, wxALL, 6);
        formats = new CImpExpComboBox(this, kFormats, wxDefaultPosition, wxSize(200, -1));
        s->Add(formats, 0, wxALL, 6);
        auto* letterRow = new wxBoxSizer(wxHORIZONTAL);
        letters = new CLetterEdit(this, kLetters, 2, true, "Y");
        letterRow->Add(letters, 0);
        letterRow->Add(letters->GetUpDownCtrl(), 0);
        s->Add(letterRow, 0, wxALL, 6);
        total = CSet("3,5,7,9");
        legal = CSet("5-9");
        numSet = new CNumSetEdit(this, kNumSet);
        // The edit gets the addresses of the two members, which is why they are members and not
        // locals of the constructor. Within 3,5,7,9 the legal members 5, 7 and 9 have the
        // positions 2, 3 and 4.
        numSet->SetPointerToSet(&total, &legal);
        numSet->SetIndexed(true);
        s->Add(numSet, 0, wxALL, 6);
        tool = new CExtBitmapButton(this, kTool, Filled(*wxRED), Filled(*wxBLACK), Filled(*wxBLUE),
                                    Filled(*wxBLACK));
        s->Add(tool, 0, wxALL, 6);
        s->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 6);
        SetSizerAndFit(s);
    }
    CExtComboBoxWBuddy* combo;
    CNumEditWBuddy* edit;
    CImpExpComboBox* formats;
    CLetterEdit* letters;
    CSet total, legal;
    CNumSetEdit* numSet;
    CExtBitmapButton* tool;
};

// SetSelection sends no event, so the event of a user's pick is built and sent by hand. Without
// it, handlers that react to a choice, such as the one that updates the buddy edit, would not run.
void ChooseEntry(CExtComboBox* c, int n)
{
    c->SetSelection(n);
    wxCommandEvent e(wxEVT_COMBOBOX, c->GetId());
    e.SetEventObject(c);
    e.SetInt(n);
    c->GetEventHandler()->ProcessEvent(e);
}

// Hands the character straight to the window's handlers, so the dialog need not be shown or have
// the focus. Both the Unicode character and the key code are filled in, so a handler may read
// either.
void TypeChar(wxWindow* w, int ch)
{
    wxKeyEvent e(wxEVT_CHAR);
    e.m_uniChar = static_cast<wxChar>(ch);
    e.m_keyCode = ch;
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

TEST(ExtControlsMore, BuddyComboAndEditKeepOneValue)
{
    ScriptedHooks hooks;
    CMoreDlg dlg;
    // Entries count from 0, so entry 3 is "Four|4" and the edit shows 4. The other direction is
    // the same sum reversed: 2 selects entry 1 and 5 selects entry 4.
    ChooseEntry(dlg.combo, 3);
    EXPECT_EQ(dlg.edit->GetText(), "4");
    dlg.edit->SetText("2");
    EXPECT_EQ(dlg.combo->GetSelection(), 1);
    dlg.edit->SetValue("5"); // as typed
    EXPECT_EQ(dlg.combo->GetSelection(), 4);
    // A number without an entry is an internal error and selects nothing new.
    hooks.SetContinueOnInternalError(true);
    dlg.edit->SetText("9");
    EXPECT_EQ(dlg.combo->GetSelection(), 4);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST(ExtControlsMore, ImportFormatsCarryTheirCommands)
{
    ScriptedHooks hooks;
    CMoreDlg dlg;
    dlg.formats->Initialize(1);
    EXPECT_EQ(dlg.formats->GetCount(), 15u);
    EXPECT_EQ(dlg.formats->GetSelection(), 1);
    EXPECT_EQ(dlg.formats->GetSelectedCommand(), 56209);
    // Entry 1 gave 56209 and entry 7 gives 56215, so the command follows the picked entry and not
    // the one chosen by Initialize.
    ChooseEntry(dlg.formats, 7);
    EXPECT_EQ(dlg.formats->GetSelectedCommand(), 56215);
    hooks.SetContinueOnInternalError(true);
    // Initialize replaces the earlier content: with this argument the 15 entries go, and with
    // nothing selected the command is -1.
    dlg.formats->Initialize(2);
    EXPECT_EQ(dlg.formats->GetCount(), 0u);
    EXPECT_EQ(dlg.formats->GetSelectedCommand(), -1);
}

TEST(ExtControlsMore, LetterEditTypesCapitalsStepsAndRefusesOthers)
{
    ScriptedHooks hooks;
    CMoreDlg dlg;
    EXPECT_EQ(dlg.letters->GetText(), "Y");
    // Stepping runs past the alphabet by adding a letter: Y, Z, AA. At ZZ a further step would
    // need a third letter, so the text stays, while a step down still works.
    dlg.letters->Step(1);
    EXPECT_EQ(dlg.letters->GetText(), "Z");
    dlg.letters->Step(1);
    EXPECT_EQ(dlg.letters->GetText(), "AA");
    dlg.letters->SetText("ZZ");
    dlg.letters->Step(1); // two letters at most
    EXPECT_EQ(dlg.letters->GetText(), "ZZ");
    dlg.letters->Step(-1);
    EXPECT_EQ(dlg.letters->GetText(), "ZY");

    dlg.letters->SetText("");
    dlg.letters->SetInsertionPointEnd();
    // The typed b is turned into a capital and the 7 is dropped on entry, which leaves B.
    TypeChar(dlg.letters, 'b');
    TypeChar(dlg.letters, '7');
    EXPECT_EQ(dlg.letters->GetText(), "B");
    EXPECT_EQ(dlg.letters->Validate(&dlg), 1);
    // SetText does not pass through the typing filter, so a digit can get in this way and the
    // check has to catch it. The message names only the offending character, 1, not the whole
    // text.
    dlg.letters->SetText("A1");
    EXPECT_EQ(dlg.letters->Validate(&dlg), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "1 \n is not allowed. \n Only letters is allowed.");
}

TEST(ExtControlsMore, NumberOrSetEditSwitchesModes)
{
    ScriptedHooks hooks;
    CMoreDlg dlg;
    dlg.numSet->SetSetMode();
    EXPECT_TRUE(dlg.numSet->IsSetMode());
    // The interval is given in members and shown as positions: 5 is the second member of 3,5,7,9
    // and 9 the fourth, so the text is 2,4. GetInterval turns it back.
    dlg.numSet->SetInterval("5,9");
    EXPECT_EQ(dlg.numSet->GetText(), "2,4"); // positions within 3,5,7,9
    EXPECT_EQ(dlg.numSet->GetInterval(), "5,9");
    EXPECT_EQ(dlg.numSet->Validate(&dlg), 1);
    EXPECT_TRUE(dlg.numSet->AcceptsChar(','));
    // Leaving the set mode keeps the first position of 2,4, as a number field holds one number.
    dlg.numSet->SetNumberMode();
    EXPECT_TRUE(dlg.numSet->IsNumberMode());
    EXPECT_EQ(dlg.numSet->GetText(), "2");
    // The number mode takes the comma too, and refuses a number typed with it.
    EXPECT_TRUE(dlg.numSet->AcceptsChar(','));
    dlg.numSet->SetMinMax(1, 3);
    EXPECT_EQ(dlg.numSet->Validate(&dlg), 1);
    dlg.numSet->SetText("2,5");
    EXPECT_EQ(dlg.numSet->Validate(&dlg), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Illegal number specified.");
    hooks.boxes.clear();
    // A plain number is put back so that a refused select-all can be seen to leave it alone.
    dlg.numSet->SetText("2");
    // Select-all belongs to the set mode.
    hooks.SetContinueOnInternalError(true);
    dlg.numSet->SelectAll();
    EXPECT_EQ(dlg.numSet->GetText(), "2");
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
    dlg.numSet->SetSetMode();
    // Selects the legal members 5, 7 and 9, not the whole set; as positions they are 2, 3 and 4,
    // written 2-4.
    dlg.numSet->SelectAll();
    EXPECT_EQ(dlg.numSet->GetText(), "2-4");
}

TEST(ExtControlsMore, BitmapButtonDrawsItsImagesAndClicks)
{
    ScriptedHooks hooks;
    CMoreDlg dlg;
    int clicks = 0;
    dlg.Bind(
        wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; }, kTool);
    dlg.Show();
    PumpEvents();
    EXPECT_EQ(CentreColour(dlg.tool->GetShownBitmap()), *wxRED);
    // While latched, the look follows SetPushed alone; the mouse events below must leave bPushed
    // as it is and yet send one click.
    dlg.tool->m_bLatched = true;
    dlg.tool->SetPushed(true);
    EXPECT_TRUE(dlg.tool->GetLook().bPushed);
    // The mouse does not change a latched button's look, but clicks it.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // The point lies inside the button, and the press and the release share it, so together they
    // make a click.
    down.SetPosition(wxPoint(5, 5));
    dlg.tool->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 5));
    dlg.tool->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dlg.tool->GetLook().bPushed);
    dlg.tool->SetPushed(false);
    EXPECT_FALSE(dlg.tool->GetLook().bPushed);
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("controls-more").empty());
    dlg.tool->Enable(false);
    EXPECT_EQ(CentreColour(dlg.tool->GetShownBitmap()), *wxBLUE);
    // The same two events are handed directly to the disabled button; the count staying at 1 shows
    // that it drops them.
    dlg.tool->GetEventHandler()->ProcessEvent(down);
    dlg.tool->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(clicks, 1);
    // Without an image of its own the disabled button shows the normal one.
    dlg.tool->SetBitmaps(Filled(*wxGREEN), Filled(*wxBLACK));
    EXPECT_EQ(CentreColour(dlg.tool->GetShownBitmap()), *wxGREEN);
    dlg.Hide();
}

} // namespace
} // namespace test
