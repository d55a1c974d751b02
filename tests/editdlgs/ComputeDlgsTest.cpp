// Compute General without windows: the compiler's messages, the builder's buttons and its name
// display and Undo, the Compute dialog's check through the engine, its history and the number check
// before the builder opens.

#include "editdlgs/ComputeDlgs.h"

#include "EditDlgsFixture.h"
#include "store/Directory.h"

using namespace editdlgs_test;

// Codes 1 to 40 each have a text, and 7 shares the one of code 2. A code outside the table comes
// back as its own digits, as 41 does here, so comparing against to_string finds any gap in the
// table.
TEST_F(EditDlgs, CompilerCodesGiveTheirTexts)
{
    EXPECT_EQ(compexpr::ErrorText(2), "Undefined variable");
    EXPECT_EQ(compexpr::ErrorText(7), compexpr::ErrorText(2));
    EXPECT_EQ(compexpr::ErrorText(40), "Specified sample has to be in selected sample set");
    EXPECT_EQ(compexpr::ErrorText(41), "41");
    for (int32_t n = 1; n <= 40; ++n)
        EXPECT_NE(compexpr::ErrorText(n), std::to_string(n)) << n;
    // The second argument is the character after the word. "SIN" before "(" is the function, but
    // before "H" it is only the start of SINH. Case matters as well: "e" is a keyword and "E" is
    // not.
    EXPECT_TRUE(compexpr::IsKeyword("SIN", '('));
    EXPECT_FALSE(compexpr::IsKeyword("SIN", 'H'));
    EXPECT_TRUE(compexpr::IsKeyword("e", 0));
    EXPECT_FALSE(compexpr::IsKeyword("E", 0));
    // The six runs are S1, =, SINH, (, S12 and ). SINH and S12 must come out whole, not as SIN or
    // S1 with a rest.
    const auto runs = compexpr::Runs("S1=SINH(S12)");
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[2].sText, "SINH");
    EXPECT_EQ(runs[4].sText, "S12");
    // The two entries come from X2 and 1.5. The X before "=" has no digits and gives no entry.
    const auto nums = compexpr::Numbers("X=X2*1.5:");
    ASSERT_EQ(nums.size(), 2u);
    EXPECT_EQ(nums[0].cLetter, 'X');
    EXPECT_EQ(nums[1].sDigits, "1.5");
}

namespace {

/// A builder over the scope, all samples and variables chosen.
struct Builder {
    // The dialog is built on the raw scope pointer, and MakeTable destroys the scope it replaces.
    // A test that wants another table must therefore call MakeTable before it makes a Builder.
    explicit Builder(CScopeInfo* s, std::string sStart = {}, bool bNumbers = true) : d(s)
    {
        d.sSamSetName = "All Samples";
        d.sVarSetName = "All Variables";
        d.aSamNames = {"Alpha", "Beta", "Gamma", "Delta", "Eps", "Zeta"};
        d.aVarNames = test::Numbered("V", 10);
        d.sDisplay = std::move(sStart);
        d.bShowNumbers = bNumbers;
        // This runs last because it works on the fields set above: with bNumbers false it turns a
        // start text such as "S3=S1+LN(S2)" into sample names.
        d.OnInitDialog();
    }
    CGuidedExpnDlg d;
};

} // namespace

// What may follow depends on the end of the text. After "^" or "=" an operand is due, so ABS or a
// minus is taken and a plus is refused; after a finished operand such as S2, ABS needs an operator
// first. A refused press leaves the display as it was.
TEST_F(EditDlgs, BuildExpressionButtonsRefuseWhatCannotFollow)
{
    const struct {
        const char* start;
        int32_t button;
        const char* display; // after the press
        const char* message; // "" none
    } cases[] = {
        {"S1=S2^", IDC_GE_ABS, "S1=S2^ABS(", ""},
        {"S1=S2^", 38352, "S1=S2^", "Enter an arithmetic operator before adding operator SINE here"},
        {"S1=", IDC_GE_MINUS, "S1=-", ""},
        {"S1=", IDC_GE_PLUS, "S1=", "Enter an operand here"},
        {"S1=S2", IDC_GE_ABS, "S1=S2", "Enter an arithmetic operator before adding ABS"},
        {"S1=(", IDC_GE_CLOSE, "S1=(", "Cannot enter operator \")\" here"},
        {"S1=S2)", IDC_GE_DIGIT1 + 2, "S1=S2)", ""}, // a digit after ")" does nothing
        {"S1=S2", IDC_GE_COMMA, "S1=S2", "Can only be used with Minimum,Maximum or Arc Tangent"},
        {"S1=MIN(S2", IDC_GE_COMMA, "S1=MIN(S2,", ""},
        {"S1=S2*", IDC_GE_E, "S1=S2*e", ""},
        {"S1", IDC_GE_EQUAL, "S1=", ""},
        {"", IDC_GE_POINT, "", "Select a Sample or Variable"},
        {"S1", IDC_GE_POINT, "S1",
         "Computations are done on single set block...Cannot Compute for multiple sets"},
    };
    for (const auto& c : cases) {
        Builder b(scope.get(), c.start);
        // The count is taken after the builder is set up, so only boxes raised by the press itself
        // are compared.
        const size_t n = Boxes();
        b.d.OnClicked(c.button);
        EXPECT_EQ(b.d.sDisplay, c.display) << c.start << " " << c.button;
        // An empty message means that no box may appear; otherwise the press must raise exactly
        // one.
        if (*c.message) {
            ASSERT_EQ(Boxes(), n + 1) << c.start << " " << c.button;
            EXPECT_EQ(LastBox(), c.message);
        } else {
            EXPECT_EQ(Boxes(), n) << c.start << " " << c.button;
        }
    }
}

// Builds a whole expression by presses alone, starting from an empty display, and follows which
// buttons are enabled on the way.
TEST_F(EditDlgs, BuildExpressionMakesSampleExpressionsFromTheElementList)
{
    Builder b(scope.get());
    EXPECT_FALSE(b.d.IsEnabled(IDC_GE_SAMPLE));
    EXPECT_FALSE(b.d.IsEnabled(IDC_GE_PLUS));
    b.d.OnClicked(IDC_GE_NUMBERS);
    b.d.OnClicked(IDC_GE_SAMPLE);
    // Six samples give seven entries. Entry 0 is not a sample, so index n picks sample n.
    ASSERT_EQ(b.d.Control(IDC_GE_ELEMENTS)->items.size(), 7u);
    EXPECT_EQ(b.d.Control(IDC_GE_ELEMENTS)->items[2], "S2   (2)");
    // The first pick on an empty display is the target of the expression, so "=" is added with it.
    b.d.OnComboSelect(IDC_GE_ELEMENTS, 1);
    EXPECT_EQ(b.d.sDisplay, "S1=");
    EXPECT_TRUE(b.d.IsEnabled(IDC_GE_PLUS));
    // The "=" is already there, so its button is off while the operators are on.
    EXPECT_FALSE(b.d.IsEnabled(IDC_GE_EQUAL));
    // The same entry now counts as an operand. The text grows from "S1=" to "S1=S1", "S1=S1*",
    // "S1=S1*LN(" and "S1=S1*LN(S2"; the function button brings its own opening parenthesis, but
    // the closing one has to be pressed.
    b.d.OnComboSelect(IDC_GE_ELEMENTS, 1);
    b.d.OnClicked(IDC_GE_TIMES);
    b.d.OnClicked(IDC_GE_LN);
    b.d.OnComboSelect(IDC_GE_ELEMENTS, 2);
    b.d.OnClicked(IDC_GE_CLOSE);
    EXPECT_EQ(b.d.sDisplay, "S1=S1*LN(S2)");
    EXPECT_EQ(b.d.sExpression, "S1=S1*LN(S2)");
    EXPECT_EQ(b.d.GetText(IDC_GE_DISPLAY), "S1=S1*LN(S2)");
    // Clear empties the expression but leaves the choice of numbers over names alone.
    b.d.OnClicked(IDC_GE_CLEAR);
    EXPECT_EQ(b.d.sDisplay, "");
    EXPECT_TRUE(b.d.IsChecked(IDC_GE_NUMBERS));
    b.d.OnClicked(IDC_GE_MORE);
    EXPECT_EQ(b.d.GetText(IDC_GE_MORE), "Less <<");
    EXPECT_TRUE(b.d.Control(IDC_GE_SIGN)->bVisible);
}

// The builder keeps two texts in step: sDisplay with the names the user sees and sExpression with
// the numbers. Each press and each Undo has to change both.
TEST_F(EditDlgs, NameDisplayAndUndoOfAName)
{
    // S12 needs a table with twelve samples. The call replaces the scope, so it comes before the
    // Builder.
    MakeTable(12, 10);
    Builder b(scope.get(), "S3=S1+LN(S2)", false);
    EXPECT_EQ(b.d.sDisplay, "Gamma=Alpha+LN(Beta)");
    EXPECT_EQ(b.d.sExpression, "S3=S1+LN(S2)");
    b.d.OnClicked(IDC_GE_PLUS);
    // The names of samples 7 to 11 stay empty; only the twelfth is picked below.
    b.d.aSamNames.resize(12);
    b.d.aSamNames[11] = "Twelve";
    b.d.OnClicked(IDC_GE_SAMPLE);
    b.d.OnComboSelect(IDC_GE_ELEMENTS, 12);
    EXPECT_EQ(b.d.sDisplay, "Gamma=Alpha+LN(Beta)+Twelve");
    EXPECT_EQ(b.d.sExpression, "S3=S1+LN(S2)+S12");
    // One Undo takes back the whole element: six characters of "Twelve" in the display but three
    // of "S12" in the expression. Removing one character, or the same length from both, would put
    // the two texts out of step.
    b.d.OnClicked(IDC_GE_UNDO);
    EXPECT_EQ(b.d.sDisplay, "Gamma=Alpha+LN(Beta)+");
    EXPECT_EQ(b.d.sExpression, "S3=S1+LN(S2)+");

    // A bare X or S without a number works on the whole block, so there is no single element to
    // pick and the list is disabled. The block field shows the letter alone.
    Builder x(scope.get(), "X=LN(ABS(X))-e");
    EXPECT_FALSE(x.d.IsEnabled(IDC_GE_ELEMENTS));
    EXPECT_FALSE(x.d.IsEnabled(IDC_GE_SAMPLE));
    EXPECT_EQ(x.d.GetText(IDC_GE_BLOCK), "X");
    Builder s(scope.get(), "S=S*2");
    EXPECT_EQ(s.d.GetText(IDC_GE_BLOCK), "S");
    EXPECT_FALSE(s.d.IsEnabled(IDC_GE_ELEMENTS));
}

namespace {

// The dialogs of one test share the directory, so a history stored by one dialog's OK is there
// when the next one opens. Each test starts with an empty directory, since the fixture is made
// anew.
class ComputeDlgs : public EditDlgs {
protected:
    // A runner may capture locals of its test by reference, as the builder's does below, so it
    // must not stay registered after the test.
    ~ComputeDlgs() override { ClearEditDlgRunners(); }
    // This hides the fixture's Open for derived tests. The fields are filled before OnInitDialog,
    // and the name counts match the default table of 6 samples and 10 variables. A failed ASSERT
    // leaves only this function; the calling test goes on.
    void Open(CComputeDlg& d)
    {
        d.pScopeInfo = scope.get();
        d.pExprScopeInfo = scope.get();
        d.pContextDir = &dir;
        d.aSamNames = test::Numbered("s", 6);
        d.aVarNames = test::Numbered("V", 10);
        ASSERT_TRUE(d.OnInitDialog());
    }
    // Reads the entries in the order of their numbers, from 1. Absent ones are skipped, so index 0
    // is "Expression1" only if that entry exists. Asking up to 12 also shows an entry beyond the
    // eleven a test expects.
    std::vector<std::string> History() const
    {
        std::vector<std::string> out;
        for (int n = 1; n <= 12; ++n) {
            std::string s;
            if (dir.GetDirItemStr(CComputeDlg::kHistorySection, "Expression" + std::to_string(n), s))
                out.push_back(s);
        }
        return out;
    }
    CDirectory dir;
};

} // namespace

TEST_F(ComputeDlgs, OkChecksTheExpressionAndSelectsTheBadCharacter)
{
    // Sample 2 exists in the table but not in this set, which is what makes S2 an error below.
    AddSamSet("Odd", "1,3,5");
    CComputeDlg d;
    Open(d);
    EXPECT_EQ(d.GetText(IDC_COMPUTE_EXPRESSION), "");
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "Please enter an expression");
    d.SamCombo().SelectString(-1, "Odd|");
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, "S1=S1*LN(S2)");
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "Specified sample has to be in selected sample set");
    EXPECT_EQ(d.GetFocusRequest(), IDC_COMPUTE_EXPRESSION);
    EXPECT_EQ(d.GetFocusSelTo() - d.GetFocusSelFrom(), 1);
    // In "S1=S1*LN(S2)" the operand S2 takes positions 9 and 10, counted from 0.
    EXPECT_GE(d.GetFocusSelFrom(), 9); // within "S2"

    // 79 characters reach the check; 80 are refused before it.
    std::string s79 = "V1=V1";
    // Five characters and 37 times "+1" make exactly 79, so the resize below changes nothing.
    while (s79.size() < 79)
        s79 += "+1";
    s79.resize(79);
    d.SamCombo().SelectString(-1, "All Samples|");
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, s79);
    // The result is left open on purpose: only the length message must not appear.
    d.OnOK(true);
    EXPECT_NE(LastBox(), "The expression can not be longer than 79 characters");
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, s79 + "1");
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "The expression can not be longer than 79 characters");
    // Position 79 is the first character past the limit, so the selection starts at the excess.
    EXPECT_EQ(d.GetFocusSelFrom(), 79);

    // The text refused under "Odd" passes now that all samples are chosen.
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, "S1=S1*LN(S2)");
    EXPECT_TRUE(d.OnOK(true));
    EXPECT_EQ(d.sExpression, "S1=S1*LN(S2)");
    // Only the accepted expression is stored; the attempts before it left no entry.
    EXPECT_EQ(History(), std::vector<std::string>{"S1=S1*LN(S2)"});
}

// The field takes 79 characters and no more: when it refuses the rest, the user is told the
// limit, and an OK that the compiler refuses on what the field kept names the limit again.
TEST_F(ComputeDlgs, TextTheFieldRefusesIsNamedWithTheLimit)
{
    CComputeDlg d;
    Open(d);
    const std::string sNote =
        "The expression can not be longer than 79 characters: the field did not take the "
        "text that would have made it longer.";
    // 80 characters typed: the 80th, "8", is refused
    const std::string sKept =
        "V1 = V1 / 2 + SIN( V8 / V9 ) + V2 * 3 + V3 * 4 + V4 * 5 + V5 * 6 + V6 * 7 + V7*";
    // The cuts below depend on this length: 79 characters end in "V7*", 75 end in "+" and 74 end
    // after the complete "V6 * 7".
    ASSERT_EQ(sKept.size(), 79u);
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, sKept);
    // Without a window nothing reports the refused character, so the test makes the call itself.
    d.OnExpressionCut();
    EXPECT_EQ(LastBox(), sNote);
    // The kept text ends in an operator without an operand. The compiler's message comes first,
    // then the note after a blank line.
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "Syntax error\n\n" + sNote);
    // changed since: the compiler's message alone
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, sKept.substr(0, 75));
    // The text still fails, now at the "+", but the edit has ended the link to the cut, so the
    // note is gone.
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "Syntax error");
    // Set directly, 80 characters get past the field, and OK's own length check refuses them
    // before the compiler.
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, sKept + "8");
    EXPECT_FALSE(d.OnOK(true));
    EXPECT_EQ(LastBox(), "The expression can not be longer than 79 characters");
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, sKept.substr(0, 74));
    EXPECT_TRUE(d.OnOK(true));
}

TEST_F(ComputeDlgs, TheHistoryKeepsTheNewestFirstWithoutDuplicates)
{
    // The comma makes both calls the body of the loop. Entry 1 counts as the newest.
    for (int n = 1; n <= 10; ++n)
        dir.CreateDirectory(CComputeDlg::kHistorySection),
            dir.SetDirItemStr(CComputeDlg::kHistorySection, "Expression" + std::to_string(n),
                              "V1=V1+" + std::to_string(n));
    CComputeDlg d;
    Open(d);
    EXPECT_EQ(d.GetText(IDC_COMPUTE_EXPRESSION), "V1=V1+1");
    EXPECT_EQ(d.Control(IDC_COMPUTE_EXPRESSION)->items.size(), 10u);
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, "V2=V2*2");
    ASSERT_TRUE(d.OnOK(true));
    const auto h = History();
    // The new entry moves the ten old ones down by one, and the last of them is still kept at
    // index 10.
    ASSERT_EQ(h.size(), 11u);
    EXPECT_EQ(h[0], "V2=V2*2");
    EXPECT_EQ(h[10], "V1=V1+10");

    CComputeDlg again;
    Open(again);
    // The list now starts with "V2=V2*2" at index 0, so "V1=V1+3" is at index 3.
    again.OnComboSelect(IDC_COMPUTE_EXPRESSION, 3);
    EXPECT_EQ(again.GetText(IDC_COMPUTE_EXPRESSION), "V1=V1+3");
    ASSERT_TRUE(again.OnOK(true));
    const auto h2 = History();
    EXPECT_EQ(h2[0], "V1=V1+3");
    // An expression used again is moved to the front, not copied there.
    EXPECT_EQ(std::count(h2.begin(), h2.end(), "V1=V1+3"), 1);
}

TEST_F(ComputeDlgs, BuildExpressionChecksTheNumbersFirst)
{
    AddSamSet("Odd", "1,3,5");
    int nBuilds = 0;
    // The runner takes the place of showing the builder. It gets the dialog as Compute prepared
    // it, has to call OnInitDialog itself, and its result counts as the user's OK. The counter
    // tells whether Compute got this far.
    SetEditDlgRunner<CGuidedExpnDlg>([&](CGuidedExpnDlg& b) {
        ++nBuilds;
        b.OnInitDialog();
        EXPECT_EQ(b.sSamSetName, "Odd");
        b.OnClicked(IDC_GE_NUMBERS);
        b.OnClicked(IDC_GE_SAMPLE);
        b.OnComboSelect(IDC_GE_ELEMENTS, 1);
        b.OnComboSelect(IDC_GE_ELEMENTS, 1);
        b.OnClicked(IDC_GE_TIMES);
        b.OnClicked(IDC_GE_LN);
        // The list holds only the members of "Odd", 1, 3 and 5, so index 2 is S3.
        b.OnComboSelect(IDC_GE_ELEMENTS, 2);
        b.OnClicked(IDC_GE_CLOSE);
        return b.OnOK(true);
    });
    CComputeDlg d;
    Open(d);
    d.SamCombo().SelectString(-1, "Odd|");
    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, "X=X2");
    d.OnClicked(IDC_COMPUTE_BUILD);
    EXPECT_EQ(nBuilds, 0);
    EXPECT_EQ(LastBox(), "Variable Number is invalid. Clear the combo box before using Build Expression");

    d.OnTextChanged(IDC_COMPUTE_EXPRESSION, "S1=S2");
    // S2 is not in "Odd", so the user is asked whether to clear the text. No keeps it and the
    // builder stays closed.
    hooks.AnswerNextBox(plat::IDNO);
    d.OnClicked(IDC_COMPUTE_BUILD);
    EXPECT_EQ(nBuilds, 0);
    EXPECT_EQ(LastBox(), "Sample Number is invalid. Clear the combo box before using Build Expression");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes.back().type), plat::IDNO) << "Return keeps the expression";
    EXPECT_EQ(d.GetText(IDC_COMPUTE_EXPRESSION), "S1=S2");

    hooks.AnswerNextBox(plat::IDYES);
    d.OnClicked(IDC_COMPUTE_BUILD);
    EXPECT_EQ(nBuilds, 1);
    // Nothing of "S1=S2" is left, so after Yes the builder started from an empty text.
    EXPECT_EQ(d.GetText(IDC_COMPUTE_EXPRESSION), "S1=S1*LN(S3)");
    // The built expression heads the list before Compute's own OK is pressed.
    EXPECT_EQ(d.Control(IDC_COMPUTE_EXPRESSION)->items.front(), "S1=S1*LN(S3)");
    EXPECT_TRUE(d.OnOK(true));
}
