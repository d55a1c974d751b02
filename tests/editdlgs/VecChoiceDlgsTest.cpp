// The vector choice dialogs: "n/a" while a number outside the vectors is typed, the number
// brought into range on leaving, the spin that covers every vector, the kind change of the convert
// dialog and the questions and refusals of its OK.

#include "EditDlgsFixture.h"

#include "editdlgs/VecChoiceDlgs.h"

namespace editdlgs_test {
namespace {

class VecChoice : public ::testing::Test {
protected:
    // Numbers the names from 1, so vector n carries the name prefix + n. The expected names in the
    // tests rely on this.
    static std::vector<std::string> Names(const char* sPrefix, int n)
    {
        std::vector<std::string> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(sPrefix + std::to_string(i));
        return v;
    }
    // Changes the text as typing does, without leaving the field. The number is corrected only by
    // a separate OnLeaveField, so both stages can be checked.
    static void Type(CEditScopeDlg& d, const char* s) { d.OnTextChanged(IDC_VEC_NO, s); }
    test::ScriptedHooks hooks;
};

TEST_F(VecChoice, TypingShowsTheNameOrNotAvailableAndLeavingBringsTheNumberIntoRange)
{
    const std::vector<std::string> names = Names("S", 40);
    struct SCase {
        const char* sTyped;
        const char* sWhileTyping;
        const char* sAfterText;
        const char* sAfterName;
    };
    // Text without a number ("" or "x") falls back to the starting 7. A number outside 1 to 40
    // goes to the nearer end: 0 becomes 1 and 41 becomes 40. "99999999999" does not fit in 32 bits
    // and must still end at 40 instead of wrapping round. Blanks around a number are ignored.
    const SCase cases[] = {
        {"", "n/a", "7", "S7"},     {"0", "n/a", "1", "S1"}, {"41", "n/a", "40", "S40"},
        {"12", "S12", "12", "S12"}, {"x", "n/a", "7", "S7"}, {"99999999999", "n/a", "40", "S40"},
        {" 3 ", "S3", "3", "S3"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sTyped);
        // A new dialog for every case, so that the fallback number is 7 each time.
        CPlot3DMatrixChoice d(true, 7, 40, &names);
        ASSERT_TRUE(d.OnInitDialog());
        EXPECT_EQ(d.GetText(IDC_VEC_NAME), "S7");
        Type(d, c.sTyped);
        EXPECT_EQ(d.GetText(IDC_VEC_NAME), c.sWhileTyping);
        EXPECT_TRUE(d.OnLeaveField(IDC_VEC_NO));
        EXPECT_EQ(d.GetText(IDC_VEC_NO), c.sAfterText);
        EXPECT_EQ(d.GetText(IDC_VEC_NAME), c.sAfterName);
    }
}

TEST_F(VecChoice, MatrixPlotTextsFollowTheLayoutAndTheSpinCoversEveryVector)
{
    // More vectors than a signed 16-bit number can count (32767), so a spin limited to that range
    // would fail this test.
    const std::vector<std::string> names = Names("V", 40000);
    CPlot3DMatrixChoice d(false, 32767, 40000, &names);
    ASSERT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.GetText(IDC_VEC_LABEL), "&Variable:");
    EXPECT_EQ(d.GetText(IDC_VEC_EXPLAIN),
              "You are currently using the O\u00b2V layout for your 3-D data table. By selecting a variable "
              "below, a matrix plot is displayed from the corresponding sample plane.");
    EXPECT_EQ(d.Control(IDC_VEC_SPIN)->nMax, 40000);
    // The spin goes on past 32767 and stops at the last variable.
    d.OnSpin(IDC_VEC_SPIN, +1);
    EXPECT_EQ(d.GetText(IDC_VEC_NO), "32768");
    EXPECT_EQ(d.GetText(IDC_VEC_NAME), "V32768");
    Type(d, "39999");
    EXPECT_EQ(d.GetText(IDC_VEC_NAME), "V39999");
    // The first step goes from 39999 to 40000; the second has to stay there.
    d.OnSpin(IDC_VEC_SPIN, +1);
    d.OnSpin(IDC_VEC_SPIN, +1);
    EXPECT_EQ(d.GetText(IDC_VEC_NO), "40000");
    EXPECT_TRUE(d.OnOK(true));
    // The member is read after OnOK has accepted the number.
    EXPECT_EQ(d.m_nVecNo, 40000);
}

TEST_F(VecChoice, ConvertKindChangeKeepsOrLowersTheNumberAndTakesTheKindsSize)
{
    const std::vector<std::string> vars = Names("V", 4), sams = Names("S", 10);
    // Opens on kind 1, "Row", at number 7. A row holds one value for each of the 4 variables,
    // which is why the samples field starts at 4; a column holds 10, one for each sample.
    CConvertVectorDlg d(1, 7, 1, 10, 1, 4, 4, 10, &vars, &sams);
    ASSERT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.Control(IDC_VEC_KIND)->items, (std::vector<std::string>{"Column", "Row"}));
    EXPECT_EQ(d.GetCurSel(IDC_VEC_KIND), 1);
    EXPECT_EQ(d.GetText(IDC_VEC_NAME), "S7");
    EXPECT_EQ(d.GetText(IDC_CV_SAMS), "4");
    // The same upper limit that the refusal text of OK names.
    EXPECT_EQ(d.Control(IDC_CV_VARS_SPIN)->nMax, 999999);
    // Only 4 variables: the number drops to 4.
    d.OnComboSelect(IDC_VEC_KIND, 0);
    EXPECT_EQ(d.GetText(IDC_VEC_NO), "4");
    EXPECT_EQ(d.GetText(IDC_VEC_NAME), "V4");
    EXPECT_EQ(d.GetText(IDC_CV_SAMS), "10");
    EXPECT_EQ(d.Control(IDC_VEC_SPIN)->nMax, 4);
    d.OnComboSelect(IDC_VEC_KIND, 1);
    // Going back to rows does not bring back the earlier 7. The lowered 4 is valid for 10 samples
    // and stays.
    EXPECT_EQ(d.GetText(IDC_VEC_NO), "4");
    EXPECT_EQ(d.GetText(IDC_VEC_NAME), "S4");
}

TEST_F(VecChoice, ConvertOkAsksWhenTheSizeDoesNotFitAndRefusesAnEmptyTable)
{
    const std::vector<std::string> vars = Names("V", 3), sams = Names("S", 10);
    struct SCase {
        const char* sVars;
        const char* sSams;
        // Answer queued for the box; it plays no part where sBox is null.
        int nAnswer;
        const char* sBox; // null: no box
        bool bOk;
    };
    // The selected column holds 10 values. 2 x 5 fits exactly and asks nothing, 3 x 3 leaves one
    // value over, and 4 x 3 has two cells too many. Both misfits are questions that Cancel can
    // stop, whereas a size of 0 is refused even though the answer is OK.
    const SCase cases[] = {
        {"2", "5", plat::IDOK, nullptr, true},
        {"3", "3", plat::IDOK,
         "The selected vector contains more data than can fit in the specified data table. The redundant "
         "cells "
         "will not be copied to the new data table.",
         true},
        {"4", "3", plat::IDOK,
         "The specified data table can hold more data than is found in the selected vector. The extra cells "
         "are filled with missing.",
         true},
        {"4", "3", plat::IDCANCEL,
         "The specified data table can hold more data than is found in the selected vector. The extra cells "
         "are filled with missing.",
         false},
        {"0", "10", plat::IDOK, "The numbers of variables and samples must be between 1 and 999999", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.sVars) + " x " + c.sSams);
        hooks.boxes.clear();
        CConvertVectorDlg d(0, 2, 1, 10, 1, 3, 3, 10, &vars, &sams);
        ASSERT_TRUE(d.OnInitDialog());
        d.OnTextChanged(IDC_CV_VARS, c.sVars);
        d.OnTextChanged(IDC_CV_SAMS, c.sSams);
        // Queued only when a box is expected, so that no unused answer is left for the next case.
        if (c.sBox)
            hooks.AnswerNextBox(c.nAnswer);
        EXPECT_EQ(d.OnOK(true), c.bOk);
        EXPECT_EQ(hooks.boxes.empty() ? "" : hooks.boxes[0].text, c.sBox ? c.sBox : "");
        if (!c.bOk) {
            // Whenever OK does not go through, the dialog must ask for the focus to be put on some
            // control.
            EXPECT_NE(d.GetFocusRequest(), 0);
        }
    }
}

} // namespace
} // namespace editdlgs_test
