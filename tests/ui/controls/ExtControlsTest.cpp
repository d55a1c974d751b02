/*
 * Checks how number, decimal and set fields judge their text when a dialog asks them to, and how
 * the error dialog, the check box and the set combo box behave beside them. OnRequestAction notes
 * a field's id as pending, and OnPerformAction or a focus change then runs its check; a result of
 * 1 lets the user go on and 0 holds them back. Message boxes are collected in hooks.boxes, while a
 * modal error dialog is driven by a callback that must be set with OnNextModal before the check
 * starts. The fixture makes a new dialog for each test, and some tests add further controls to it.
 */
#include "ui/controls/ExtControls.h"

#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include <functional>

namespace test {
namespace {

// Holds one field of each kind, a button and a read-only text control to move the focus to, and
// keeps a record of the checks that were run.
class CTestDlg : public CExtDialog {
public:
    CTestDlg() : CExtDialog(nullptr, wxID_ANY, "Checks")
    {
        auto* s = new wxBoxSizer(wxVERTICAL);
        // The limits 1 and 99 are what the tests below lean on: 150 is outside and is corrected to
        // 99, while 5 and 7 are inside.
        num = new CNumEdit(this, 1042, 1, 99);
        dec = new CDecEdit(this, 1043, 2, 0.333f, 1.0f);
        total = CSet("3,5,7,9");
        legal = CSet("1-10");
        set = new CSetEdit(this, 1158, &legal, &legal, false);
        other = new CExtButton(this, 1160, "&Weights...");
        plain = new wxTextCtrl(this, 1161, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
        s->Add(num, 0, wxALL, 4);
        s->Add(dec, 0, wxALL, 4);
        s->Add(set, 0, wxALL, 4);
        s->Add(other, 0, wxALL, 4);
        s->Add(plain, 0, wxALL, 4);
        s->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 4);
        SetSizerAndFit(s);
    }
    int PerformAction(int nId, bool& bHandled) override
    {
        // The id is noted before it is judged, so the record covers checks the dialog answers
        // itself as well as those passed on.
        performed.push_back(nId);
        if (nId == 77) {
            // Setting bHandled marks 77 as answered by the dialog, and returning 0 refuses. The
            // base class is not reached, so the control is not asked.
            bHandled = true;
            return 0;
        }
        return CExtDialog::PerformAction(nId, bHandled);
    }
    // Gives the tests a view of the pending id without running it; 0 means that nothing waits.
    int Pending() const { return m_actions.GetPendingAction(); }
    CNumEdit* num;
    CDecEdit* dec;
    CSetEdit* set;
    CExtButton* other;
    wxTextCtrl* plain;
    CSet total, legal;
    std::vector<int> performed;
};

class ExtControlsTest : public testing::Test {
protected:
    ExtControlsTest()
    {
        // On the heap because Destroy deletes a top-level window later, from the event loop.
        dlg = new CTestDlg;
        dlg->Show();
        PumpEvents();
    }
    ~ExtControlsTest() override
    {
        dlg->Destroy();
        // Lets the delayed deletion happen now, while hooks still exists and before the next test
        // opens its own dialog.
        PumpEvents();
    }
    ScriptedHooks hooks;
    CTestDlg* dlg;
};

TEST_F(ExtControlsTest, NothingPendingPassesAndOnlyTheLastRequestRuns)
{
    EXPECT_EQ(dlg->OnPerformAction(), 1);
    EXPECT_TRUE(dlg->performed.empty());
    // 150 is left in the number field on purpose: if the first request still ran, it would be
    // refused. The second request replaces it, so only 1043 is recorded.
    dlg->num->SetText("150");
    dlg->dec->SetText("0.5");
    dlg->OnRequestAction(dlg->num, 1042);
    dlg->OnRequestAction(dlg->dec, 1043);
    EXPECT_EQ(dlg->OnPerformAction(), 1);
    EXPECT_EQ(dlg->performed, (std::vector<int>{1043}));
    // A passed check also rewrites the text with the field's two decimals, so 0.5 becomes 0.50.
    EXPECT_EQ(dlg->dec->GetText(), "0.50");
    EXPECT_EQ(dlg->OnPerformAction(), 1); // taken once
}

TEST_F(ExtControlsTest, APlainControlTakingTheFocusRunsThePendingCheckButCancelDoesNot)
{
    // Focus events need the dialog to have the input focus (no window manager gives it).
    dlg->Raise();
    PumpEvents();
    dlg->num->SetText("5");
    dlg->num->SetFocus();
    PumpEvents();
    dlg->OnRequestAction(dlg->num, 1042);
    // The Cancel button takes the focus without starting the check, and the request stays pending,
    // so it can still run when another control gets the focus.
    dlg->FindWindow(wxID_CANCEL)->SetFocus();
    PumpEvents();
    EXPECT_TRUE(dlg->performed.empty());
    EXPECT_EQ(dlg->Pending(), 1042);
    // The read-only control has no check of its own, yet its taking the focus runs the pending
    // one. 5 lies within 1 to 99, so no error dialog opens and the request is used up.
    dlg->plain->SetFocus();
    PumpEvents();
    EXPECT_EQ(dlg->performed, (std::vector<int>{1042}));
    EXPECT_EQ(dlg->Pending(), 0);
}

TEST_F(ExtControlsTest, DialogOwnCheckKeepsTheControlOut)
{
    // The request names the number field but carries the id the dialog answers itself. The field's
    // 150 would open the error dialog if the field were asked.
    dlg->OnRequestAction(dlg->num, 77);
    dlg->num->SetText("150");
    EXPECT_EQ(dlg->OnPerformAction(), 0);
    EXPECT_EQ(ModalDialog(), nullptr); // the number field was not asked
}

TEST_F(ExtControlsTest, NumberOutsideProposesTheBoundAndKeepsTheFocus)
{
    dlg->num->SetText("150");
    dlg->OnRequestAction(dlg->num, 1042);
    std::string proposed;
    // Set before the check, since the modal loop runs inside OnPerformAction and would otherwise
    // have nobody to end it.
    OnNextModal([&](wxDialog* d) {
        auto* err = dynamic_cast<CErrorDlg*>(d);
        ASSERT_NE(err, nullptr);
        proposed = err->GetNewEdit()->GetText();
        SaveScreenshot("controls-error-dialog");
        // The proposal is accepted unchanged; the dialog closes only if its own check takes the
        // value.
        if (err->TransferDataFromWindow())
            err->EndModal(wxID_OK);
    });
    // The focus is moved away first, so that finding it on the number field afterwards shows that
    // the check brought it back.
    dlg->other->SetFocus();
    // The result is 0 even though the value has been corrected to 99: the user stays in the field
    // to see the new value, and the next request passes.
    EXPECT_EQ(dlg->OnPerformAction(), 0);
    EXPECT_EQ(proposed, "99");
    EXPECT_EQ(dlg->num->GetText(), "99");
    PumpEvents();
    EXPECT_EQ(wxWindow::FindFocus(), dlg->num);
    // Leaving it again passes.
    dlg->OnRequestAction(dlg->num, 1042);
    EXPECT_EQ(dlg->OnPerformAction(), 1);
}

TEST_F(ExtControlsTest, ErrorDialogRefusesAValueBelowTheMinimum)
{
    int32_t v = 150;
    // The dialog gets the address of v and writes the accepted number there.
    CErrorDlg err(dlg, 1, 99, &v);
    err.GetNewEdit()->SetText("0");
    EXPECT_FALSE(err.TransferDataFromWindow());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Not a valid number.\nThe minimum value is 1.");
    err.GetNewEdit()->SetText("42");
    EXPECT_TRUE(err.TransferDataFromWindow());
    EXPECT_EQ(v, 42);
}

TEST_F(ExtControlsTest, FloatErrorDialogAcceptsTheShownMaximum)
{
    float v = 5;
    // With two decimals the maximum 0.996 is shown as 1.00. Typing what is shown must be accepted
    // although 1.00 is greater than 0.996, and the value stored is then the true maximum. 1.01 is
    // above the shown one too and is refused.
    CErrorDlg err(dlg, 0.0f, 0.996f, &v, 2);
    EXPECT_EQ(err.GetNewEdit()->GetText(), "1.00");
    EXPECT_TRUE(err.TransferDataFromWindow());
    EXPECT_FLOAT_EQ(v, 0.996f);
    err.GetNewEdit()->SetText("1.01");
    EXPECT_FALSE(err.TransferDataFromWindow());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Not a valid number.\nThe maximum value is 1.00");
}

TEST_F(ExtControlsTest, SetOutsideTheLegalSetProposesItsLegalPart)
{
    // The legal set is 1-10, so 11 and 12 fall out of 5-12 and the proposal is 5-10.
    dlg->set->SetText("5-12");
    dlg->OnRequestAction(dlg->set, 1158);
    std::string shown, proposed;
    OnNextModal([&](wxDialog* d) {
        auto* err = dynamic_cast<CErrorDlg*>(d);
        ASSERT_NE(err, nullptr);
        proposed = err->GetNewEdit()->GetText();
        if (err->TransferDataFromWindow())
            err->EndModal(wxID_OK);
    });
    EXPECT_EQ(dlg->OnPerformAction(), 0);
    EXPECT_EQ(proposed, "5-10");
    EXPECT_EQ(dlg->set->GetText(), "5-10");
    dlg->OnRequestAction(dlg->set, 1158);
    EXPECT_EQ(dlg->OnPerformAction(), 1);
}

TEST_F(ExtControlsTest, SetSyntaxErrorPutsTheCaretThere)
{
    // The semicolon is at index 3, after the characters 1, - and 5. The selection is empty there,
    // from 3 to 3, which makes it a caret. A syntax error is shown in a message box, with no
    // corrected value to offer.
    dlg->set->SetText("1-5;8");
    dlg->OnRequestAction(dlg->set, 1158);
    EXPECT_EQ(dlg->OnPerformAction(), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Syntax error:\n1-5;8");
    PumpEvents();
    EXPECT_EQ(wxWindow::FindFocus(), dlg->set);
    long from = 0, to = 0;
    dlg->set->GetSelection(&from, &to);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 3);
}

TEST_F(ExtControlsTest, ErrorDialogSetFormAsksBeforeRemovingAndDemandsOneLess)
{
    std::string sOld = "1-3", sNew = "1-3";
    const CSet legal("1-3");
    // The last argument demands that the new set lose at least one member of the old one. Both
    // start as 1-3, so accepting without an edit is refused.
    CErrorDlg err(dlg, &sOld, &sNew, &legal, true);
    EXPECT_FALSE(err.TransferDataFromWindow());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "At least one of the members must be removed from the set.\n1-3");
    err.GetNewEdit()->SetText("2-5");
    // The answer is queued before the transfer, which asks whether the members outside the legal
    // set may go. 4 and 5 are removed from 2-5, and as 1 is gone too, the demand for one less is
    // met by 2-3.
    hooks.AnswerNextBox(plat::IDOK);
    EXPECT_TRUE(err.TransferDataFromWindow());
    EXPECT_EQ(sNew, "2-3");
}

TEST_F(ExtControlsTest, IndexedSetEditShowsPositions)
{
    const CSet total("3,5,7,9"), legal("5-9");
    auto* e = new CSetEdit(dlg, 1200, &total, &legal, true);
    // Members go in and positions are shown: 5 is second and 9 fourth in 3,5,7,9.
    e->SetInterval("5,9");
    EXPECT_EQ(e->GetText(), "2,4");
    EXPECT_EQ(e->GetInterval(), "5,9");
    // The legal members 5-9 are positions 2-4.
    e->SetText("2-4");
    EXPECT_EQ(e->Validate(dlg), 1);
    // Position 1 stands for the member 3, which is not in 5-9, so the error dialog opens.
    // Cancelling it refuses the text without changing it.
    e->SetText("1");
    OnNextModal([](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    EXPECT_EQ(e->Validate(dlg), 0);
    EXPECT_EQ(e->GetText(), "1");
    // The edit holds the addresses of total and legal, which are locals, so it goes before they
    // do; the dialog itself lives on until the fixture ends.
    e->Destroy();
}

TEST_F(ExtControlsTest, DecimalFieldMessages)
{
    struct Case {
        const char* text;
        const char* message;
        int result;
    };
    // An empty message means that no box may appear. 0.33 is below the 0.333 the field was built
    // with, yet it passes, since 0.333 reads 0.33 at two decimals.
    const Case cases[] = {{"", "No number specified.", 0},
                          {"1,5", "Illegal number specified.", 0},
                          {"3e38", "Illegal number specified.", 0},
                          {"0.33", "", 1}};
    for (const Case& c : cases) {
        // Boxes pile up in hooks, so they are cleared for each case to let the count of one belong
        // to it.
        hooks.boxes.clear();
        dlg->dec->SetText(c.text);
        EXPECT_EQ(dlg->dec->Validate(dlg), c.result) << c.text;
        if (*c.message) {
            ASSERT_EQ(hooks.boxes.size(), 1u) << c.text;
            EXPECT_EQ(hooks.boxes[0].text, c.message);
        } else {
            EXPECT_TRUE(hooks.boxes.empty()) << c.text;
        }
    }
    EXPECT_EQ(dlg->dec->GetText(), "0.33");
}

TEST_F(ExtControlsTest, BlankWhileDisabledKeepsTheText)
{
    dlg->num->SetBlankWhenDisabled(true);
    dlg->num->Enable(false);
    // GetValue is what the control displays and GetText what the field holds. Text set while the
    // field is disabled is kept unseen and appears once it is enabled.
    dlg->num->SetText("7");
    EXPECT_EQ(dlg->num->GetValue(), "");
    EXPECT_EQ(dlg->num->GetText(), "7");
    dlg->num->Enable(true);
    EXPECT_EQ(dlg->num->GetValue(), "7");
}

TEST_F(ExtControlsTest, CheckBoxKeepsItsStateWhileDisabled)
{
    auto* c = new CExtCheckBox(dlg, 1318, "Include Weights");
    c->SetUncheckWhenDisabled(true);
    c->SetCheck(true);
    c->Enable(false);
    EXPECT_FALSE(c->GetValue());
    EXPECT_TRUE(c->GetCheck());
    // Changes made while disabled go to the kept state, and the last one is what the box shows
    // when it is enabled again.
    c->SetCheck(false);
    c->SetCheck(true);
    c->Enable(true);
    EXPECT_TRUE(c->GetValue());
    c->Destroy();
}

// A number field takes every character typed (one dropped would leave another number: 2,5 as 25,
// 2.5 as 25, 0,5 as 5); its check refuses what is not its number, saying so, and leaves the text.
TEST_F(ExtControlsTest, NumberFieldsTakeEveryCharacterAndTheirChecksRefuseWhatIsNoNumber)
{
    for (int ch : {'-', ',', '.', 'x', ';', ' '}) {
        EXPECT_TRUE(dlg->num->AcceptsChar(ch)) << char(ch);
        EXPECT_TRUE(dlg->dec->AcceptsChar(ch)) << char(ch);
        EXPECT_TRUE(dlg->set->AcceptsChar(ch)) << char(ch);
    }
    const struct {
        CExtEdit* edit;
        const char* text;
        const char* box; ///< the refusal's start
    } refused[] = {
        {dlg->num, "2,5", "Illegal number specified."},
        {dlg->num, "2.5", "Illegal number specified."},
        {dlg->num, "1x", "Illegal number specified."},
        {dlg->num, "-", "Illegal number specified."},
        {dlg->dec, "0,5", "Illegal number specified."},
        {dlg->dec, "0.5x", "Illegal number specified."},
        {dlg->set, "1;2", "Syntax error:"},
    };
    // The two fields and the set field are checked through their common base, so each refusal must
    // come from the field's own Validate.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        hooks.boxes.clear();
        r.edit->SetText(r.text);
        EXPECT_EQ(r.edit->Validate(dlg), 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        // rfind with position 0 tests for a prefix. Only the start is compared because a message
        // may go on, as the set field's does with the faulty text.
        EXPECT_EQ(hooks.boxes[0].text.rfind(r.box, 0), 0u) << hooks.boxes[0].text;
        EXPECT_EQ(r.edit->GetText(), r.text);
    }
    // A whole number with blanks between its groups is one, as it always read.
    dlg->num->SetText(" 1 2 ");
    EXPECT_EQ(dlg->num->Validate(dlg), 1);
    EXPECT_EQ(dlg->num->GetLong(), 12);
    // The value-error dialog's integer form refuses a comma alike.
    int32_t v = 150;
    CErrorDlg err(dlg, 1, 99, &v);
    err.GetNewEdit()->SetText("4,5");
    hooks.boxes.clear();
    EXPECT_FALSE(err.TransferDataFromWindow());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Illegal number specified.");
    // A refused transfer must leave the caller's number untouched.
    EXPECT_EQ(v, 150);
}

// On a desktop of the decimal comma the refusal of a number typed with it says why: the point is
// the decimal sign of a float field, and an integer field takes whole numbers only. On a desktop of
// the point the comma goes in alike and is refused without that note.
TEST_F(ExtControlsTest, TheDesktopsDecimalCommaGoesInAndItsRefusalSaysWhy)
{
    // Both locales are needed, and they are looked for before either is set, so a machine without
    // them skips the test as a whole and does not fail halfway.
    if (!LocaleInstalled("de_DE.UTF-8") || !LocaleInstalled("en_US.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 and en_US.UTF-8 are needed (scripts/install-deps.sh installs them)";
    {
        // The comma desktop holds until the block closes, so the error dialog is built and asked
        // within it as well.
        CDesktopLocaleScope comma("de_DE.UTF-8");
        EXPECT_TRUE(dlg->dec->AcceptsChar(','));
        EXPECT_TRUE(dlg->num->AcceptsChar(','));
        dlg->dec->SetText("0,5");
        EXPECT_EQ(dlg->dec->Validate(dlg), 0);
        dlg->num->SetText("2,5");
        EXPECT_EQ(dlg->num->Validate(dlg), 0);
        int32_t v = 150;
        CErrorDlg err(dlg, 1, 99, &v);
        err.GetNewEdit()->SetText("4,0");
        EXPECT_FALSE(err.TransferDataFromWindow());
        // The boxes stand in the order of the three refusals: the float field, the integer field
        // and the error dialog. 0,5 has a valid form and is told it; 2,5 is no whole number, so
        // the note explains how it was read; 4,0 is whole, so the note offers 4.
        ASSERT_EQ(hooks.boxes.size(), 3u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "Illegal number specified.\n\nThe decimal sign of numbers here is the "
                  "point, not the comma of your desktop's language settings: type 0.5 for 0,5.");
        EXPECT_EQ(hooks.boxes[1].text,
                  "Illegal number specified.\n\nOnly whole numbers are taken here: 2,5 is "
                  "2.5 with the decimal comma of your desktop's language settings.");
        EXPECT_EQ(hooks.boxes[2].text,
                  "Illegal number specified.\n\nOnly whole numbers are taken here, without a decimal sign: "
                  "type 4 for 4,0.");
        EXPECT_EQ(dlg->num->GetText(), "2,5");
    }
    // Opened after the first scope has ended, so the two desktop settings do not overlap.
    CDesktopLocaleScope point("en_US.UTF-8");
    EXPECT_TRUE(dlg->dec->AcceptsChar(','));
    hooks.boxes.clear();
    dlg->num->SetText("2,5");
    EXPECT_EQ(dlg->num->Validate(dlg), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Illegal number specified.");
}

TEST_F(ExtControlsTest, SetComboOffersSetsWithTheirSizes)
{
    auto* combo = new CSetComboBox(dlg, 1155, wxDefaultPosition, wxSize(260, -1));
    dlg->GetSizer()->Prepend(combo, 0, wxALL, 4);
    dlg->Fit();
    combo->InitColumns();
    CSet all("1-30"), hidden("1"), sel("2,4-6");
    all.SetSetName("All Samples");
    hidden.SetSetName("$x$");
    sel.SetSetName("Selected Samples");
    // The set named $x$ is left out, so two of the three are listed. Each entry keeps its place in
    // the given list, counted from 1, as its data: All Samples has 1 and Selected Samples 3, and
    // looking for 2 finds nothing and gives -1.
    combo->AddSets({&all, &hidden, &sel}, true, false);
    ASSERT_EQ(combo->GetCount(), 2u);
    // The number in brackets is the size of the set: 2,4-6 has the members 2, 4, 5 and 6.
    EXPECT_EQ(combo->GetString(1), "Selected Samples|[4]");
    EXPECT_EQ(combo->SelectItemData(3), 1);
    EXPECT_EQ(combo->GetSelectedSetName(), "Selected Samples");
    EXPECT_EQ(combo->SelectSet(-1, all), 0);
    EXPECT_EQ(combo->GetItemData(0), 1);
    EXPECT_EQ(combo->SelectItemData(2), -1);
    combo->Popup();
    PumpEvents();
    SaveScreenshot("controls-set-combo");
    combo->Dismiss();
    PumpEvents();
}

/// A set combo whose entries can be drawn by a test.
class CDrawnSetCombo : public CSetComboBox {
public:
    using CSetComboBox::CSetComboBox;
    void Draw(wxDC& dc, const wxRect& rect, int item) const
    {
        // This flag tells the drawing code that it paints the closed control and not a row of the
        // popup list.
        OnDrawItem(dc, rect, item, wxODCB_PAINTING_CONTROL);
    }
};

TEST_F(ExtControlsTest, ANarrowSetComboGivesTheNameTheRoomItsCountsLeave)
{
    auto* combo = new CDrawnSetCombo(dlg, 1157, wxDefaultPosition, wxSize(260, -1));
    dlg->GetSizer()->Prepend(combo, 0, wxALL, 4);
    dlg->Fit();
    combo->InitColumns();
    CSet main("1-2"), model("1-2");
    main.SetSetName("Design Variables");
    model.SetSetName("Design Vars + Int + Squ");
    combo->AddSets({&main, &model}, true, false);
    ASSERT_EQ(combo->GetCount(), 2u);
    wxBitmap bmp(400, 30);
    wxMemoryDC dc(bmp);
    // The text must be measured in the combo box's own font, or the widths would not match those
    // it draws with.
    dc.SetFont(combo->GetFont());
    const int nameW = dc.GetTextExtent("Design Vars + Int + Squ").GetWidth();
    const int countW = dc.GetTextExtent("[2]").GetWidth();
    // just wide enough for the name, a gap and the entries' own counts
    const wxRect rect(0, 0, nameW + 5 + std::max(countW, dc.GetTextExtent("[99]").GetWidth()) + 6 + 2, 24);
    // The column positions are read after this call because drawing into the narrow rectangle is
    // what fits them to it.
    combo->Draw(dc, rect, 1);
    EXPECT_GE(combo->Columns().GetColumnEndPos(0), nameW);
    EXPECT_LE(combo->Columns().GetColumnEndPos(1), rect.width);
    EXPECT_GT(combo->Columns().GetColumnPos(1), combo->Columns().GetColumnEndPos(0));
}

TEST_F(ExtControlsTest, SetComboShowsItsModelAndWritesTheChoiceBack)
{
    auto* combo = new CSetComboBox(dlg, 1156, wxDefaultPosition, wxSize(260, -1));
    dlg->GetSizer()->Prepend(combo, 0, wxALL, 4);
    dlg->Fit();
    CSetComboModel model;
    model.AddString("beta|[2]", 4);
    combo->BindModel(&model);
    // One entry is added before the binding and one after, so both the first fill and later
    // changes must arrive. Alpha is sorted ahead of beta, which moves beta to index 1 with its
    // data 4.
    model.AddString("Alpha|[3]", 2);
    model.SetCurSel(1);
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(0), "Alpha|[3]");
    EXPECT_EQ(combo->GetItemData(1), 4);
    EXPECT_EQ(combo->GetSelection(), 1);
    // The user's choice reaches the model.
    combo->SetSelection(0);
    wxCommandEvent e(wxEVT_COMBOBOX, combo->GetId());
    e.SetEventObject(combo);
    e.SetInt(0);
    combo->GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(model.GetSelectedSetName(), "Alpha");
    // The model is a local and the combo box lives until the fixture destroys the dialog, so the
    // tie is cut first. Emptying the model afterwards no longer reaches the combo box, which keeps
    // its two entries.
    combo->BindModel(nullptr);
    model.ResetContent();
    EXPECT_EQ(combo->GetCount(), 2u);
}

} // namespace
} // namespace test
