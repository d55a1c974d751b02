// The constraint grid and the multi-linear constraint page, headless: edits and keys of the grid,
// the stored form of lower and upper constraints, empty rows, inactive constraints removed on
// request, and levels clamped to the constrained region.

#include "designwiz/ConstrPages.h"
#include "design/DesignDlgs.h"
#include "design/DoptArray.h"
#include "matrix/VarLevel.h"
#include "sets/Set.h"
#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// Id 0 gives the name "A", id 1 gives "B", and the id is also stored as the variable's index, so
// the tests pass the position the variable takes in its array. Levels go in as given, unsorted,
// and as CVarLevelCont, the kind Levels() needs.
CVar Variable(int32_t id, std::vector<float> levels, int32_t nDataType = DT_CONTINUOUS)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(nDataType);
    v.SetVarLevelType(nDataType == DT_MIXTURE ? VL_REAL_VALUE : VL_N_LEVEL);
    for (float f : levels)
        v.GetLevels().push_back(std::make_unique<CVarLevelCont>(f));
    v.m_sName = std::string(1, char('A' + id));
    v.m_nVarIndex = id;
    return v;
}

// The cast is to a reference, so a level of another kind throws std::bad_cast and fails the test
// instead of yielding a wrong number.
std::vector<float> Levels(const CVar& v)
{
    std::vector<float> out;
    for (const auto& l : v.GetLevels())
        out.push_back(dynamic_cast<const CVarLevelCont&>(*l).GetValue());
    return out;
}

// Writes through SetText, bypassing OnChar and EndEdit, so rows filled here do not exercise the
// edit path. The tests create the row first; columns beyond the given cells keep their text.
void Row(CDataMatrixModel& g, int32_t r, std::vector<std::string> cells)
{
    for (size_t c = 0; c < cells.size(); ++c)
        g.SetText(r, int32_t(c), cells[c]);
}

std::vector<std::string> Cells(const CDataMatrixModel& g, int32_t r)
{
    std::vector<std::string> out;
    for (int32_t c = 0; c < g.GetNumCols(); ++c)
        out.push_back(g.GetText(r, c));
    return out;
}

// The error position is a zero-based offset into the text. For a bad character it is that
// character: 1 for the comma in "1,5", 3 for the second point in "1.2.3". For a number outside the
// range of a float it is the last character: 3 in "1e50", 4 in "1e-40". A leading space is
// accepted, a trailing one is not, except around the missing mark.
TEST(ConstraintGrid, ValuesAreNumbersOrTheMissingMark)
{
    struct SCase {
        const char* sText;
        bool bValid;
        int32_t nErrPos;
    } cases[] = {
        {"1.5", true, 0},    {" 5", true, 0},  {"", true, 0},       {" M ", true, 0},    {"-2.5e3", true, 0},
        {"1,5", false, 1},   {"5 ", false, 1}, {"1e50", false, 3},  {"1e-40", false, 4}, {"abc", false, 0},
        {"3.4e38", true, 0}, {"0", true, 0},   {"1.2.3", false, 3}, {"--1", false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sText);
        // No case expects -1, so a refusal that forgets to report its position fails the
        // comparison below.
        int32_t nPos = -1;
        EXPECT_EQ(CDataMatrixModel::IsValidValue(c.sText, &nPos), c.bValid);
        if (!c.bValid) {
            EXPECT_EQ(nPos, c.nErrPos);
        }
    }
}

// One continuous session: each step starts from the cell, text and edit state the previous one
// left, so steps cannot be reordered or dropped singly.
TEST(ConstraintGrid, EditsStartOnNumberKeysAndMoveTheCurrentCell)
{
    CDataMatrixModel g;
    // Makes column 0 an ordinary data cell; the 7 typed below lands there.
    g.SetFirstColumnData(true);
    g.SetNumCols(3);
    g.SetNumRows(2);
    Row(g, 0, {"m", "0.00", "1.00"});
    std::string s;
    // 7 on "m" opens empty; a letter other than e does nothing.
    EXPECT_FALSE(g.OnChar('x', s));
    ASSERT_TRUE(g.OnChar('7', s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(g.EndEdit(true, "7", GRID_MOVE_ENTER));
    EXPECT_EQ(g.GetText(0, 0), "7");
    // Enter moves to the right within the row, from column 0 to 1, not down.
    EXPECT_EQ(g.GetCurCol(), 1);
    // E starts with a capital (alone it is no number) and is stored small.
    ASSERT_TRUE(g.OnChar('e', s));
    EXPECT_EQ(s, "E");
    // The refusal leaves the edit open, which is why the next EndEdit follows without another
    // OnChar.
    EXPECT_FALSE(g.EndEdit(true, "E", GRID_MOVE_NONE));
    EXPECT_TRUE(g.EndEdit(true, "2E3", GRID_MOVE_NONE));
    EXPECT_EQ(g.GetText(0, 1), "2e3");
    // A refused text keeps the edit open; Esc keeps the old text.
    ASSERT_TRUE(g.OnChar('1', s));
    int32_t nPos = -1;
    EXPECT_FALSE(g.EndEdit(true, "1,5", GRID_MOVE_ENTER, &nPos));
    EXPECT_EQ(nPos, 1);
    EXPECT_TRUE(g.IsEditing());
    EXPECT_TRUE(g.EndEdit(false, "9", GRID_MOVE_ENTER));
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.GetText(0, 1), "2e3");
    // Tab and the arrows; Enter on the last column stays there.
    g.OnKey(EGridKey::Tab);
    EXPECT_EQ(g.GetCurCol(), 2);
    ASSERT_TRUE(g.OnChar('2', s));
    EXPECT_TRUE(g.EndEdit(true, " M ", GRID_MOVE_ENTER));
    EXPECT_EQ(g.GetCurCol(), 2);
    // The missing mark is stored small like the exponent, but its surrounding spaces are kept.
    EXPECT_EQ(g.GetText(0, 2), " m ");
    g.OnKey(EGridKey::Down);
    // The grid has two rows, so this second Down has nowhere to go and the current row stays 1.
    g.OnKey(EGridKey::Down);
    EXPECT_EQ(g.GetCurRow(), 1);
    g.OnKey(EGridKey::ShiftTab);
    EXPECT_EQ(g.GetCurCol(), 1);
    // A read-only grid starts nothing.
    g.m_bEditable = false;
    EXPECT_FALSE(g.OnChar('5', s));
}

// On a desktop of the decimal comma, a comma typed first opens the cell's edit (dropped, 0,5 would
// become 5), and the refusal of 0,5 says that the point is the decimal sign there; the cell keeps
// its old text.
TEST(ConstraintGrid, ACommaOnACommaDesktopGoesInAndItsRefusalSaysWhy)
{
    if (!test::LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
    test::CDesktopLocaleScope comma("de_DE.UTF-8");
    test::ScriptedHooks hooks;
    CDataMatrixModel g;
    g.SetFirstColumnData(true);
    g.SetNumCols(2);
    g.SetNumRows(1);
    Row(g, 0, {"0.00", "1.00"});
    std::string s;
    // Remembered before the edit because an accepted Enter may move the current column away from
    // the edited cell.
    const int32_t nCol = g.GetCurCol();
    ASSERT_TRUE(g.OnChar(',', s));
    EXPECT_EQ(s, ",");
    // This refusal raises a box as well, so the message for 0,5 is the second one, at index 1.
    EXPECT_FALSE(g.EndEdit(true, ",5", GRID_MOVE_ENTER));
    EXPECT_FALSE(g.EndEdit(true, "0,5", GRID_MOVE_ENTER));
    EXPECT_TRUE(g.IsEditing());
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[1].text,
              "The decimal sign of numbers here is the point, not the comma of your desktop's "
              "language settings: type 0.5 for 0,5.");
    EXPECT_TRUE(g.EndEdit(true, "0.5", GRID_MOVE_ENTER));
    EXPECT_EQ(g.GetText(0, nCol), "0.5");
    EXPECT_EQ(hooks.boxes.size(), 2u);
}

TEST(ConstraintPage, LowerAndUpperRowsAreStoredInOneFormAndShownAgain)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_MIXTURE;
    // With percent on, bounds are typed and shown as percentages but stored as fractions: 50
    // becomes 0.5.
    r.m_MixAndDOptDes.m_bPercent = true;
    for (int32_t i = 0; i < 3; ++i)
        r.m_MixAndDOptDes.m_MixVarArray.push_back(Variable(i, {0.0f, 1.0f}, DT_MIXTURE));
    CDefMultiLinearConstModel page(&r, true);
    ASSERT_TRUE(page.OnSetActive());
    // Three coefficient columns, one for each component, and a last column for the bound.
    EXPECT_EQ(page.m_Lower.GetNumCols(), 4);
    EXPECT_EQ(page.m_Lower.GetColumnHeading(0), "A1");
    EXPECT_EQ(page.m_Lower.GetColumnHeading(3), "A0 (%)");
    EXPECT_FALSE(page.m_bDeleteLowerEnabled);
    page.OnNewLower();
    Row(page.m_Lower, 0, {"1", "1", "0", "50"});
    page.OnNewUpper();
    Row(page.m_Upper, 0, {"-1", "-1", "0", "-50"});
    page.OnNewUpper(); // left at 0.00: dropped on Back
    EXPECT_EQ(page.m_nNumConstraints, 3);
    EXPECT_EQ(page.OnWizardBack(), 0);
    // Each column is one constraint, read as coefficients times components plus the constant in
    // the last row >= 0. The lower row A + B >= 50 % becomes 1, 1, 0, -0.5. The upper row -A - B
    // <= -50 % is negated on the way in and becomes the same column.
    const CFloatArray& a = r.m_MixAndDOptDes.GetConstrArray();
    ASSERT_EQ(a.Rows(), 4);
    ASSERT_EQ(a.Cols(), 2);
    for (int32_t c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(a(0, c), 1.0f);
        EXPECT_FLOAT_EQ(a(1, c), 1.0f);
        EXPECT_FLOAT_EQ(a(2, c), 0.0f);
        EXPECT_FLOAT_EQ(a(3, c), -0.5f);
    }
    // Both stored columns are alike, so their values cannot tell a lower constraint from an upper
    // one; this count records that one of them is lower.
    EXPECT_EQ(r.m_nNumLowerMixConstraints, 1);
    EXPECT_EQ(page.m_nNumConstraints, 2);
    EXPECT_EQ(r.GetLowerConstraintLines(), "\r\n1 * A + 1 * B + 0 * C >= 50");

    CDefMultiLinearConstModel again(&r, true);
    ASSERT_TRUE(again.OnSetActive());
    EXPECT_EQ(Cells(again.m_Lower, 0), (std::vector<std::string>{"1.00", "1.00", "0.00", "50.00"}));
    // Shown again, the upper constraint gets its signs turned back. The zero coefficient must read
    // 0.00, not -0.00, after the sign changes.
    EXPECT_EQ(Cells(again.m_Upper, 0), (std::vector<std::string>{"-1.00", "-1.00", "0.00", "-50.00"}));
    EXPECT_EQ(r.GetUpperConstraintLines(), "\r\n-1.00 * A + -1.00 * B <= -50.00");
    // New stops at twenty rows.
    for (int i = 0; i < 25; ++i)
        again.OnNewLower();
    // One row was loaded from the record, so the 25 calls overshoot the limit; the surplus calls
    // add nothing.
    EXPECT_EQ(again.m_Lower.GetNumRows(), MAX_CONSTRAINT_ROWS);
    EXPECT_FALSE(again.m_bNewLowerEnabled);
}

// Constraints are numbered through both grids, lower rows first, so the upper rows here are 3 to
// 5. Removal has to run from the highest number down: taking out 2 first would turn 5 into 4.
TEST(ConstraintPage, InactiveConstraintsAreRemovedOnRequestFromTheLastOne)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_MIXTURE;
    r.m_MixAndDOptDes.m_bPercent = false;
    r.m_bMixConstraints = r.m_MixAndDOptDes.m_bUseConstraints = true;
    for (int32_t i = 0; i < 3; ++i)
        r.m_MixAndDOptDes.m_MixVarArray.push_back(Variable(i, {0.0f, 1.0f}, DT_MIXTURE));
    CDefMultiLinearConstModel page(&r, true);
    ASSERT_TRUE(page.OnSetActive());
    // 1: A >= 0.1 and 2: A >= -1 (never binding); 3: B <= 0.8, 4: C <= 0.7, 5: A + B + C <= 2.
    for (int i = 0; i < 2; ++i)
        page.OnNewLower();
    for (int i = 0; i < 3; ++i)
        page.OnNewUpper();
    Row(page.m_Lower, 0, {"1", "0", "0", "0.1"});
    // Components are never negative, so A >= -1 cannot bind; they sum to 1, so A + B + C <= 2
    // cannot either.
    Row(page.m_Lower, 1, {"1", "0", "0", "-1"});
    Row(page.m_Upper, 0, {"0", "1", "0", "0.8"});
    Row(page.m_Upper, 1, {"0", "0", "1", "0.7"});
    Row(page.m_Upper, 2, {"1", "1", "1", "2"});
    // The answer is queued before Next, since the question is asked and answered inside that call.
    hooks.AnswerNextBox(plat::IDYES);
    EXPECT_EQ(page.OnWizardNext(), 0);
    ASSERT_GE(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The following constraint(s) are inactive and must be changed or removed: 2,5\n"
              "Do you want them to be removed automatically?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes[0].type), plat::IDNO) << "Return keeps the constraints";
    ASSERT_EQ(page.m_Lower.GetNumRows(), 1);
    ASSERT_EQ(page.m_Upper.GetNumRows(), 2);
    EXPECT_EQ(page.m_Lower.GetText(0, 3), "0.1");
    // Row 1 of the upper grid is still C <= 0.7, which shows that the last row went and not a
    // neighbour.
    EXPECT_EQ(page.m_Upper.GetText(1, 3), "0.7");
    EXPECT_EQ(r.m_nNumMixConstraints, 3);
    EXPECT_EQ(r.m_MixAndDOptDes.GetConstrArray().Cols(), 3);
    // The mixture bounds follow the region.
    EXPECT_NEAR(Levels(r.m_MixAndDOptDes.m_MixVarArray[0])[0], 0.1f, 1e-5);

    // A refused removal keeps the page.
    CDefMultiLinearConstModel again(&r, true);
    ASSERT_TRUE(again.OnSetActive());
    again.OnNewUpper();
    // The two surviving upper constraints were loaded into rows 0 and 1, so the new one is row 2.
    Row(again.m_Upper, 2, {"1", "1", "1", "2"});
    hooks.boxes.clear();
    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_EQ(again.OnWizardNext(), -1);
    EXPECT_EQ(again.m_Upper.GetNumRows(), 3);
}

// CheckLevels changes the variable in place and returns 0 when nothing changed, 3 when levels were
// both moved and removed, and -1 for a range without width. In the first case 0.1 moves to 0.15,
// while 0.9 and 0.95 both move to 0.8 and one of the two is dropped. When every level lands on the
// same end, the other end is added so that two levels remain.
TEST(ConstraintPage, LevelsOutsideTheRegionAreClampedOrRemovedAndTwoEndsStay)
{
    struct SCase {
        const char* sName;
        std::vector<float> levels;
        int32_t nResult;
        std::vector<float> after;
    } cases[] = {
        {"inside and beyond both ends", {0.1f, 0.2f, 0.9f, 0.95f}, 3, {0.15f, 0.2f, 0.8f}},
        {"all inside", {0.2f, 0.5f}, 0, {0.2f, 0.5f}},
        {"on the ends", {0.15f, 0.8f}, 0, {0.15f, 0.8f}},
        // Both beyond the upper end: the low end of the range comes back as a level.
        {"two beyond one end", {0.9f, 0.95f}, 3, {0.15f, 0.8f}},
        {"two below the low end", {0.0f, 0.1f}, 3, {0.15f, 0.8f}},
    };
    // Here a row is a corner point of the region and a column a variable, so the allowed range is
    // the span of column 0, from 0.15 to 0.8. The vertex count has to cover both rows.
    CDoptArray a(2, 1);
    a(0, 0) = 0.15f;
    a(1, 0) = 0.8f;
    a.Counts()[CDoptArray::GRP_VERTEX] = 2;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        CVar v = Variable(0, c.levels);
        EXPECT_EQ(CDefMultiLinearConstModel::CheckLevels(a, v, 0), c.nResult);
        const std::vector<float> got = Levels(v);
        ASSERT_EQ(got.size(), c.after.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.after[i], 1e-6);
    }
    // An empty range is refused.
    CDoptArray flat(2, 1);
    flat(0, 0) = flat(1, 0) = 0.5f;
    flat.Counts()[CDoptArray::GRP_VERTEX] = 2;
    CVar v = Variable(0, {0.1f, 0.9f});
    EXPECT_EQ(CDefMultiLinearConstModel::CheckLevels(flat, v, 0), -1);
}

} // namespace

namespace {
TEST(ConstraintPage, AProcessRegionClampsTheLevelsWithOneMessage)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.m_nDesignType = IDCD_D_OPTIMAL_NON_MIX;
    r.m_bProcConstraints = r.m_bUseConstraints = true;
    r.m_DesVarArray.push_back(Variable(0, {0.1f, 0.2f, 0.9f, 0.95f}));
    r.m_DesVarArray.push_back(Variable(1, {0.0f, 1.0f}));
    CDefMultiLinearConstModel page(&r, false);
    ASSERT_TRUE(page.OnSetActive());
    page.OnNewLower();
    page.OnNewUpper();
    // Two process variables give two coefficients and the bound, three cells in all. The pair of
    // rows limits A to 0.15 to 0.8 and leaves B free.
    Row(page.m_Lower, 0, {"1", "0", "0.15"});
    Row(page.m_Upper, 0, {"1", "0", "0.8"});
    // Unlike the question about inactive constraints, this message only informs: Next goes on
    // without an answer.
    EXPECT_EQ(page.OnWizardNext(), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "One or more levels have been removed because they were outside the region "
              "defined by the constraints.  At the same time one or more levels have been "
              "adjusted to fit the same constraints.");
    const std::vector<float> got = Levels(r.m_DesVarArray[0]);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 0.15f, 1e-5);
    EXPECT_NEAR(got[1], 0.2f, 1e-5);
    EXPECT_NEAR(got[2], 0.8f, 1e-5);
    EXPECT_TRUE(r.m_bProcConstraints);
    EXPECT_EQ(r.m_nNumLowerProcConstraints, 1);

    // Both grids emptied: Next clears the constraint choice.
    CDefMultiLinearConstModel again(&r, false);
    ASSERT_TRUE(again.OnSetActive());
    // The record gave each grid one row back, so a single delete in each empties both.
    again.OnDeleteLower();
    again.OnDeleteUpper();
    EXPECT_EQ(again.OnWizardNext(), 0);
    EXPECT_FALSE(r.m_bProcConstraints);
    EXPECT_EQ(r.GetConstrArray().Cols(), 0);
}
} // namespace
