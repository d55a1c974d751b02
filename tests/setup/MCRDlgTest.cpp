// The curve-resolution sheet: the variable limit, the sensitivity, the initial guess and what OK
// gives the calculator.

#include "PcaRegFixture.h"
#include "SetupFixture.h"

#include "base/Codes.h"
#include "calc/McrCalc.h"
#include "matrix/VarLevel.h"
#include "numeric/FloatArray.h"
#include "platform/UserHooks.h"
#include "setup/MCRDlg.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace setup_test;

namespace {

// Gives nSams * nVars cells, one variable after another, each with its samples in order. The sine
// keeps them between 1 and 3, so they are positive, and the values vary along both samples and
// variables.
std::vector<float> Varied(int nSams, int nVars)
{
    std::vector<float> v;
    for (int c = 1; c <= nVars; ++c)
        for (int s = 1; s <= nSams; ++s)
            v.push_back(float(2.0 + std::sin(0.3 * s + 0.01 * c)));
    return v;
}

// The control gets its new state before the command is sent, so a handler that reads the control
// finds the new value and not the old one.
void Click(CSheetModel& s, int32_t nId, int32_t nCheck)
{
    s.Controls().UserSetCheck(0, nId, nCheck);
    s.OnCommand(0, nId, SN_CLICKED);
}

// Sets the text and reports the change, but does not leave the field; a test that needs the focus
// to move has to say so itself.
void Type(CSheetModel& s, int32_t nId, const std::string& sText)
{
    s.Controls().UserSetText(0, nId, sText);
    s.OnCommand(0, nId, SN_CHANGE);
}

// Members are built in this order and destroyed in reverse, so the table goes first and the core
// and the hooks outlive it.
struct SMcr {
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    std::unique_ptr<CRawData> table;
    // The default of 6 samples by 8 variables is relied on below, where the size of the initial
    // guess is checked.
    explicit SMcr(int nSams = 6, int nVars = 8) : table(MakeTable(nSams, nVars, Varied(nSams, nVars))) {}
    // Shows the sheet, lets the script act on it and then presses OK. When OK is refused the
    // script has nothing more to press, and the tests see IDCANCEL as the result.
    int Run(CMCRDlg& s, const std::function<void(CSheetModel&)>& script)
    {
        ScriptedRunner runner([&](CSheetModel& m) {
            script(m);
            m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        });
        return s.DoModal();
    }
};

// The two counts sit on either side of the limit: 5000 still runs and 5001 does not. Three samples
// keep the tables small.
TEST(MCRDlg, MoreThanFiveThousandVariablesAreRefused)
{
    for (const int nVars : {5001, 5000}) {
        SMcr r(3, nVars);
        CMCRDlg s(r.table.get(), false, false, 0);
        const int nResult = r.Run(s, [](CSheetModel&) {});
        if (nVars == 5001) {
            EXPECT_EQ(nResult, plat::IDCANCEL);
            ASSERT_EQ(r.hooks.boxes.size(), 1u);
            EXPECT_EQ(r.hooks.boxes[0].text, "Unable to Run MCR on more than 5000 variables");
        } else {
            // The text of the first box is added to a failure report. The check for an empty list
            // is needed because indexing an empty vector is undefined.
            EXPECT_EQ(nResult, plat::IDOK) << (r.hooks.boxes.empty() ? "" : r.hooks.boxes[0].text);
        }
    }
}

// A category variable typed into the keep-out just before OK is out of the resolution, not a
// reason to refuse it.
TEST(MCRDlg, AKeepOutTypedJustBeforeOkCounts)
{
    // The second, empty keep-out is the counter-check: with the same table and the category
    // variable left in, the run must be refused. Without it the first case could pass because
    // category variables were never looked at.
    for (const char* sKeepOut : {"1", ""}) {
        SMcr r;
        // The list counts from 0 and the typed sets count from 1, so this entry is the variable
        // that "1" keeps out.
        CVarProps& p = *r.table->GetVarPropsList()[0];
        p.SetDataType(DT_CATEGORY);
        p.SetVarLevelType(VL_TWO_LEVEL);
        for (const char* sLevel : {"A", "B"})
            p.GetLevels().push_back(std::make_unique<CVarLevelCat>(sLevel));
        CMCRDlg s(r.table.get(), false, false, 0);
        const int nResult = r.Run(s, [&](CSheetModel& m) {
            // No focus change follows the typing, so the press of OK itself must bring the text
            // into the set before the variables are checked.
            m.Controls().UserSetText(PAGE_XVARS, IDC_KEEPOUT_EDIT, sKeepOut);
            m.OnCommand(PAGE_XVARS, IDC_KEEPOUT_EDIT, SN_CHANGE);
        });
        if (*sKeepOut) {
            EXPECT_EQ(nResult, plat::IDOK) << (r.hooks.boxes.empty() ? "" : r.hooks.boxes[0].text);
            EXPECT_TRUE(r.hooks.boxes.empty());
        } else {
            EXPECT_EQ(nResult, plat::IDCANCEL);
            ASSERT_FALSE(r.hooks.boxes.empty());
            EXPECT_EQ(r.hooks.boxes[0].text, "Unable to Run MCR on Design/Category Variables");
        }
    }
}

// The valid values are the tens from 10 to 190. 95 lies in the range but is no multiple, while 200
// is a multiple but lies above the range, and both get the same message. Text that is no number
// and an empty field each have their own message.
TEST(MCRDlg, SensitivityMustBeAMultipleOfTen)
{
    const std::string kTens = "Sensitivity to pure components must be multiples of 10";
    struct Case {
        const char* sText;
        bool bOk;
        std::string sBox; ///< the refusal
    } cases[] = {{"95", false, kTens},
                 {"100", true, ""},
                 {"190", true, ""},
                 {"200", false, kTens},
                 {"abc", false, "Illegal number specified."},
                 {"", false, "No number specified."}};
    for (const Case& c : cases) {
        SMcr r;
        CMCRDlg s(r.table.get(), false, false, 0);
        const int nResult = r.Run(s, [&](CSheetModel& m) {
            // The default and the limits are read before anything is typed, while the sheet is
            // still as it opened.
            EXPECT_EQ(m.Controls().GetText(0, IDC_MCR_SENSITIVITY), "100");
            EXPECT_EQ(m.Controls().Get(0, IDC_MCR_SENSITIVITY)->nMin, 10);
            EXPECT_EQ(m.Controls().Get(0, IDC_MCR_SENSITIVITY)->nMax, 190);
            Type(m, IDC_MCR_SENSITIVITY, c.sText);
        });
        EXPECT_EQ(nResult == plat::IDOK, c.bOk) << c.sText;
        if (!c.bOk) {
            ASSERT_EQ(r.hooks.boxes.size(), 1u);
            EXPECT_EQ(r.hooks.boxes[0].text, c.sBox) << c.sText;
        } else {
            // The calculator is examined only after an accepted OK. Besides the typed sensitivity,
            // the values checked are those of an untouched sheet: both non-negativity constraints
            // on, closure off and no initial guess.
            auto* calc = dynamic_cast<CResMCRCalc*>(s.GetCalculator());
            ASSERT_NE(calc, nullptr);
            EXPECT_EQ(calc->GetSensitivity(), std::stoi(c.sText));
            EXPECT_EQ(calc->GetNonNegConc(), 1);
            EXPECT_EQ(calc->GetNonNegSpectra(), 1);
            EXPECT_EQ(calc->GetClosure(), 0);
            EXPECT_EQ(calc->GetInitGuess(), 0);
        }
    }
}

// A list ("2,5") and a range ("3-4") both count as two entries. One entry is too few for either
// kind, and an empty field gets a message of its own. A null message marks the cases that must be
// accepted.
TEST(MCRDlg, TheInitialGuessNeedsTwoSpectraOrConcentrations)
{
    struct Case {
        bool bSpectra;
        const char* sGuess;
        const char* sMessage;
    } cases[] = {
        {true, "2,5", nullptr},
        {false, "3-4", nullptr},
        {true, "2", "At least 2 Spectra/Concentrations are required for initial guess"},
        {false, "4", "At least 2 Spectra/Concentrations are required for initial guess"},
        {false, "", "Initial Guess Samples/Variables is empty"},
    };
    for (const Case& c : cases) {
        SMcr r;
        CMCRDlg s(r.table.get(), false, false, 0);
        const int nResult = r.Run(s, [&](CSheetModel& m) {
            // Switching the guess on disables the sensitivity and selects concentrations, so only
            // the spectra cases need another click.
            Click(m, IDC_MCR_ENABLE_GUESS, 1);
            EXPECT_FALSE(m.Controls().IsEnabled(0, IDC_MCR_SENSITIVITY));
            EXPECT_EQ(m.Controls().GetCheck(0, IDC_MCR_CONCENTRATIONS), 1);
            if (c.bSpectra)
                Click(m, IDC_MCR_SPECTRA, 1);
            Type(m, c.bSpectra ? IDC_MCR_GUESS_SAMS : IDC_MCR_GUESS_VARS, c.sGuess);
            // Moving the focus to OK leaves the edit field before the button is pressed, as a
            // user's click on the button would.
            m.OnFocus(0, SHEET_IDOK);
        });
        if (c.sMessage) {
            EXPECT_EQ(nResult, plat::IDCANCEL);
            ASSERT_EQ(r.hooks.boxes.size(), 1u) << c.sGuess;
            EXPECT_EQ(r.hooks.boxes[0].text, c.sMessage);
            continue;
        }
        ASSERT_EQ(nResult, plat::IDOK) << (r.hooks.boxes.empty() ? "" : r.hooks.boxes[0].text);
        auto* calc = dynamic_cast<CResMCRCalc*>(s.GetCalculator());
        ASSERT_NE(calc, nullptr);
        EXPECT_EQ(calc->GetInitGuess(), 1);
        // Kind 0 stands for spectra and 1 for concentrations.
        EXPECT_EQ(calc->GetInitGuessKind(), c.bSpectra ? 0 : 1);
        EXPECT_EQ(c.bSpectra ? calc->GetInitGuessSamples() : calc->GetInitGuessVars(), c.sGuess);
        const CFloatArray& g = c.bSpectra ? calc->GetSpectraGuess() : calc->GetConcGuess();
        // Spectra: the two samples over the 8 variables; concentrations: the 6 samples over two.
        EXPECT_EQ(g.Rows(), c.bSpectra ? 2 : 6);
        EXPECT_EQ(g.Cols(), c.bSpectra ? 8 : 2);
        // The guess must hold the table's own cells. For "2,5" its first cell is variable 1 of
        // sample 2, one row past the start; for "3-4" it is variable 3 of sample 1, two columns
        // past the start.
        const CMatrix* m = r.table->GetRawDataMatrix();
        const float first = c.bSpectra
                                ? m->GetValue(m->GetStartCol(), m->GetStartRow() + 1, m->GetStartPln())
                                : m->GetValue(m->GetStartCol() + 2, m->GetStartRow(), m->GetStartPln());
        EXPECT_EQ(g(0, 0), first);
    }
}

// The sheet is initialised directly and not run modally, so it stays open and each click can be
// checked before the next. The variables typed on the first page are mirrored in a copy on the X
// variables page, and both must be emptied together, or the copy would show a set that no longer
// counts.
TEST(MCRDlg, SwitchingToSpectraEmptiesTheVariablesAndTheirCopy)
{
    SMcr r;
    CMCRDlg s(r.table.get(), false, false, 0);
    s.OnInitDialog();
    Click(s, IDC_MCR_ENABLE_GUESS, 1);
    EXPECT_TRUE(s.Controls().IsVisible(0, IDC_MCR_GUESS_VARS));
    EXPECT_FALSE(s.Controls().IsVisible(0, IDC_MCR_GUESS_SAMS));
    Type(s, IDC_MCR_GUESS_VARS, "1-3");
    EXPECT_EQ(s.Controls().GetText(PAGE_XVARS, IDC_MCR_GUESS_VARS_COPY), "1-3");
    Click(s, IDC_MCR_SPECTRA, 1);
    EXPECT_EQ(s.Controls().GetText(0, IDC_MCR_GUESS_VARS), "");
    EXPECT_EQ(s.Controls().GetText(PAGE_XVARS, IDC_MCR_GUESS_VARS_COPY), "");
    EXPECT_FALSE(s.Controls().IsVisible(0, IDC_MCR_GUESS_VARS));
    EXPECT_TRUE(s.Controls().IsVisible(0, IDC_MCR_GUESS_SAMS));
    EXPECT_TRUE(s.GetSpectra());
    EXPECT_FALSE(s.GetConcentrations());
    // Switching the guess off empties both and gives the sensitivity back.
    Type(s, IDC_MCR_GUESS_SAMS, "1,2");
    // The samples were just typed as "1,2", so the empty copy on the samples page shows that
    // switching off clears text that was really there.
    Click(s, IDC_MCR_ENABLE_GUESS, 0);
    EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_MCR_GUESS_SAMS_COPY), "");
    EXPECT_TRUE(s.Controls().IsEnabled(0, IDC_MCR_SENSITIVITY));
    EXPECT_FALSE(s.Controls().IsEnabled(0, IDC_MCR_SELECT_GUESS));
}

} // namespace
