// "&Define..." of the set-up sheets: the set editor over the table, and the new sets offered and
// selected at once. On a table with nothing but its predefined sets this is the only way to give
// a regression separate X and Y sets.

#include "PcaRegFixture.h"
#include "SetupFixture.h"

#include "base/Codes.h"
#include "scopes/ScopeInfo.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/RegDlg.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace setup_test;

namespace {

using pcareg_test::CoreScope;

/// Installs a set editor that appends one set per run (kind by the orientation asked for) and
/// ends on it; records each request.
class SetEditor {
public:
    // One run of the editor. With bOk false the run counts as cancelled and the name and members
    // are not used.
    struct Step {
        const char* sName;
        const char* sMembers;
        bool bOk = true;
    };
    explicit SetEditor(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        // The runner holds this object's address, so the editor must stay where it was built, and
        // the destructor clears the runner before that address goes stale.
        SetSetEditorRunner([this](const SSetEditorRequest& r, SSetEditorAnswer& a) {
            requests.push_back(r);
            // The request is recorded before this test, so a run beyond the script is still
            // counted; it ends like a cancel.
            if (m_next >= m_steps.size())
                return false;
            const Step& st = m_steps[m_next++];
            if (!st.bOk)
                return false;
            const bool bSams = r.nDefaultSetType == SET_ANYSAMS;
            auto p = std::make_unique<CSet>(st.sMembers);
            p->SetSetType(bSams ? SET_ANYSAMS : SET_ANYVARS);
            p->SetSetName(st.sName);
            (bSams ? r.pScope->GetSamSets() : r.pScope->GetVarSets()).push_back(std::move(p));
            // The set is already in the scope's list at this point. The answer tells the sheet
            // that the lists changed and which set to select.
            a.bSetsChanged = true;
            a.sChosenSetName = st.sName;
            return true;
        });
    }
    ~SetEditor() { SetSetEditorRunner({}); }
    std::vector<SSetEditorRequest> requests;

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

// Repeatable values, column after column with the sample running fastest. Sample 1 of variable 1
// is 10 + 0.1 + 1 = 11.1; the remainders make the values vary within a column.
std::vector<float> Varied(int nSams, int nVars)
{
    std::vector<float> v;
    for (int c = 1; c <= nVars; ++c)
        for (int s = 1; s <= nSams; ++s)
            v.push_back(float((s * 7 + c * 3) % 11) + 0.1f * float(c * s % 5) + float(c));
    return v;
}

// Sends the click alone. A check box or radio button needs its state set beforehand with
// UserSetCheck.
void Click(CAnaDlgs& s, int32_t nPage, int32_t nId)
{
    s.OnCommand(nPage, nId, SN_CLICKED);
}

} // namespace

TEST(DefineSet, RegressionOnOneImportedTableGetsItsXAndYSetsFromTheSheet)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(12, 9, Varied(12, 9));
    // The steps are used up in order, so the X page must be defined before the Y page. The two
    // sets share no variable.
    SetEditor editor({{"X", "1-8"}, {"Y", "9"}});
    CRegDlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    s.Controls().UserSetCheck(0, IDC_PLS1, 1);
    Click(s, 0, IDC_PLS1);
    s.SetActivePage(PAGE_XVARS);
    ASSERT_TRUE(s.Controls().IsEnabled(PAGE_XVARS, IDC_DEFINE));
    Click(s, PAGE_XVARS, IDC_DEFINE);
    ASSERT_EQ(editor.requests.size(), 1u);
    EXPECT_EQ(editor.requests[0].nDefaultSetType, SET_ANYVARS);
    // The editor is opened on the predefined set of all variables.
    EXPECT_EQ(editor.requests[0].sDefaultSetName, "All Variables");
    EXPECT_EQ(s.Controls().GetCurSelName(PAGE_XVARS, IDC_SET_COMBO), "X");
    EXPECT_EQ(s.GetXSet().GetIntervalString(), "1-8");

    s.SetActivePage(PAGE_YVARS);
    ASSERT_TRUE(s.Controls().IsEnabled(PAGE_YVARS, IDC_DEFINE));
    Click(s, PAGE_YVARS, IDC_DEFINE);
    ASSERT_EQ(editor.requests.size(), 2u);
    EXPECT_EQ(s.Controls().GetCurSelName(PAGE_YVARS, IDC_SET_COMBO), "Y");
    EXPECT_EQ(s.GetYSet().GetIntervalString(), "9");
    // The X page keeps its set.
    EXPECT_EQ(s.Controls().GetCurSelName(PAGE_XVARS, IDC_SET_COMBO), "X");

    // Boxes shown while the sets were defined are dropped; any box from here on comes from OK and
    // is reported with its text before the assertion below ends the test.
    hooks.boxes.clear();
    s.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << b.text;
    ASSERT_TRUE(s.IsEnded());
    ASSERT_NE(dynamic_cast<CResPLS1Calc*>(s.GetCalculator()), nullptr);
    EXPECT_EQ(s.GetXSet().GetIntervalString(), "1-8");
    EXPECT_EQ(s.GetYSet().GetIntervalString(), "9");
    // The flag is one bit of the result, hence the mask; it tells the caller that the table's sets
    // were changed from the sheet.
    EXPECT_NE(s.GetResultFlags() & SHEET_SETS_CHANGED, 0);
}

TEST(DefineSet, ANewSampleSetIsSelectedOnItsPageAndCancelChangesNothing)
{
    test::ScriptedHooks hooks;
    CoreScope core;
    auto t = MakeTable(10, 4, Varied(10, 4));
    // The first click uses up the cancelled step and the second one adds the set.
    SetEditor editor({{"", "", false}, {"Calibration", "1-6"}});
    CPCADlg s(t.get(), false, false, 0);
    s.OnInitDialog();
    s.SetActivePage(PAGE_SAMPLES);
    ASSERT_TRUE(s.Controls().IsEnabled(PAGE_SAMPLES, IDC_DEFINE));
    // Counted before the cancelled run, so that the cancel can be shown to add nothing and the
    // accepted run exactly one entry.
    const int32_t nItems = s.Controls().GetItemCount(PAGE_SAMPLES, IDC_SET_COMBO);
    Click(s, PAGE_SAMPLES, IDC_DEFINE); // cancelled
    ASSERT_EQ(editor.requests.size(), 1u);
    EXPECT_EQ(editor.requests[0].nDefaultSetType, SET_ANYSAMS);
    EXPECT_EQ(s.Controls().GetItemCount(PAGE_SAMPLES, IDC_SET_COMBO), nItems);
    EXPECT_EQ(s.GetResultFlags() & SHEET_SETS_CHANGED, 0);

    Click(s, PAGE_SAMPLES, IDC_DEFINE);
    EXPECT_EQ(s.Controls().GetItemCount(PAGE_SAMPLES, IDC_SET_COMBO), nItems + 1);
    EXPECT_EQ(s.Controls().GetCurSelName(PAGE_SAMPLES, IDC_SET_COMBO), "Calibration");
    EXPECT_TRUE(s.Controls().IsEnabled(PAGE_SAMPLES, IDC_SET_COMBO));
    EXPECT_EQ(s.GetSampleSet().GetIntervalString(), "1-6");
    EXPECT_NE(s.GetResultFlags() & SHEET_SETS_CHANGED, 0);

    // A failure inside the set editor is reported and changes nothing.
    SetSetEditorRunner(
        [](const SSetEditorRequest&, SSetEditorAnswer&) -> bool { throw std::runtime_error("x"); });
    // This follows an accepted definition, so the selection to be kept is the new set and not the
    // default one.
    hooks.boxes.clear();
    Click(s, PAGE_SAMPLES, IDC_DEFINE);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to launch set editor"), std::string::npos);
    EXPECT_EQ(s.Controls().GetCurSelName(PAGE_SAMPLES, IDC_SET_COMBO), "Calibration");
}
