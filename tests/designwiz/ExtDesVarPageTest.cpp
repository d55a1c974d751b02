// The delete-variable dialog and the design variable page of an extension, headless.

#include "designwiz/ExtDesVarPage.h"
#include "design/DesignDlgs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tests/design/RecordFixture.h"

#include <gtest/gtest.h>

namespace {

using rec_test::CatVar;
using rec_test::ContVar;

// m_KeepOutLevels holds level numbers from 1, while m_nSel is a row from 0 and means the level
// that stays. With {1} left out the dialog opens on row 1; choosing row 0 then keeps level 1 and
// replaces the list with {2}. With no level or both left out it opens on row 0.
TEST(DeleteDesVarDialog, OpensOnTheKeptLevelAndStoresTheOtherOne)
{
    test::ScriptedHooks hooks;
    struct Case {
        std::vector<int32_t> keptOut;
        int32_t nOpen;
        int32_t nChoose;
        std::vector<int32_t> stored;
    } cases[] = {
        {{}, 0, 0, {2}}, {{1}, 1, 0, {2}}, {{1}, 1, 1, {1}}, {{2}, 0, 1, {1}}, {{1, 2}, 0, 0, {2}},
    };
    for (const Case& c : cases) {
        CVar v = ContVar("A");
        v.m_KeepOutLevels = c.keptOut;
        CDeleteDesVarDlgModel dlg(&v);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_Rows, (std::vector<std::string>{"1|10.0000", "2|20.0000"}));
        EXPECT_EQ(dlg.m_nSel, c.nOpen) << c.keptOut.size();
        dlg.m_nSel = c.nChoose;
        EXPECT_TRUE(dlg.OnOK());
        EXPECT_EQ(v.m_KeepOutLevels, c.stored);
    }
    EXPECT_TRUE(hooks.boxes.empty());

    // A category variable shows its level names; a third row is no answer.
    CVar cat = CatVar("C", 3);
    cat.m_KeepOutLevels = {1};
    CDeleteDesVarDlgModel dlg(&cat);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_Rows, (std::vector<std::string>{"1|L1", "2|L2", "3|L3"}));
    // Storing "the other level" has a meaning for two levels; row 2 has no such counterpart, so OK
    // refuses it.
    dlg.m_nSel = 2;
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, kNoLevelSelected);
    // The list began as {1}, so an earlier choice does not survive a refused answer.
    EXPECT_TRUE(cat.m_KeepOutLevels.empty());
}

/// Saves a design of the type over the variables (and one response), and reads it into the record
/// for an extension of the kind into the new type.
void Extending(CDesignDlgs& r, const test::TempDir& dir, int32_t nExiType, std::vector<CVar> vars,
               int32_t nType, int32_t nKind)
{
    CDesignDlgs make;
    make.m_nDesignType = nExiType;
    make.m_DesVarArray = std::move(vars);
    make.m_NonDesVarArray.push_back(rec_test::Response("Y"));
    // Eight runs make a half fraction of four two-level variables (16 combinations) and a quarter
    // fraction of five (32).
    make.m_nNumCubeSamples = 8;
    // A failed ASSERT returns from this helper, not from the calling test, which is also why the
    // helper returns void.
    ASSERT_TRUE(make.CreateNewDesign(true));
    const std::string path = dir.File("existing.00D");
    make.TakeNewDesign()->SaveToFile(path);
    // The record is reset first, then told both types, the kind of extension and the path; reading
    // comes last, once these are in place.
    r.ResetSettings(false, true);
    r.m_nExiType = nExiType;
    r.m_nDesignType = nType;
    r.m_nExtend = nKind;
    r.m_sExistingDesign = path;
    ASSERT_TRUE(r.ReadExistingFile(false));
}

bool Red(const std::string& row)
{
    // With a start position of 0, rfind can match nowhere but at the beginning, so this is a
    // prefix test.
    return row.rfind("\\TEXTCOLOR(255)", 0) == 0;
}
// A row has one colour prefix at its start, so a row that passes here cannot also pass Red().
bool Grey(const std::string& row)
{
    return row.rfind("\\TEXTCOLOR(8421504)", 0) == 0;
}

// C is a category variable and has no place in a central composite design: its row is red and Next
// stays off until it is deleted. OnDelete works as a toggle, so the same call later brings the
// variable back.
TEST(ExtendDesignVariablePage, ToCentralCompositeDeletesWhatDoesNotFit)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CDesignDlgs r;
    Extending(r, dir, IDCD_FRACTFACT, {ContVar("A"), ContVar("B"), CatVar("C", 2), ContVar("D")},
              IDCD_CENCOMP, DES_EXT_TO_CCD);
    CExtDefDesVarsModel page(&r, false, 6013);
    int nAsked = 0;
    bool bAnswer = true;
    // Stands in for the dialog. It captures by reference, so changing bAnswer later changes the
    // reply, and it writes the level left out even when it answers false, as the cancelled round
    // below does.
    page.m_RunDeleteDlg = [&](CVar& v) {
        ++nAsked;
        v.m_KeepOutLevels = {2};
        return bAnswer;
    };
    ASSERT_TRUE(page.OnSetActive());
    EXPECT_FALSE(page.m_bNewShown);
    EXPECT_FALSE(page.m_bNewEnabled);
    EXPECT_FALSE(page.m_bDoubleClickOpens);
    ASSERT_EQ(page.m_Rows.size(), 4u);
    EXPECT_FALSE(Red(page.m_Rows[0]));
    EXPECT_TRUE(Red(page.m_Rows[2]));
    EXPECT_FALSE(page.m_bNextEnabled);
    EXPECT_FALSE(page.m_bDeleteEnabled);

    // Cancel in the dialog keeps the variable.
    page.OnSelectionChanged(2);
    EXPECT_TRUE(page.m_bDeleteEnabled);
    EXPECT_FALSE(page.m_bPropertiesEnabled);
    EXPECT_EQ(page.m_sDeleteText, "&Delete");
    bAnswer = false;
    page.OnDelete();
    EXPECT_EQ(nAsked, 1);
    // The page marks the variable on a true answer, not because the dialog touched its levels.
    EXPECT_FALSE(r.m_DesVarArray[2].m_bDelete);
    EXPECT_TRUE(Red(page.m_Rows[2]));
    bAnswer = true;
    page.OnDelete();
    EXPECT_EQ(nAsked, 2);
    EXPECT_TRUE(r.m_DesVarArray[2].m_bDelete);
    EXPECT_EQ(r.m_DesVarArray[2].m_KeepOutLevels, std::vector<int32_t>{2});
    // Grey takes the place of red: once marked, the variable no longer counts as a misfit, and
    // Next opens.
    EXPECT_TRUE(Grey(page.m_Rows[2]));
    EXPECT_EQ(page.m_sDeleteText, "Undelete");
    // Deleting the variable also decides that the existing centre samples are dropped as centres;
    // undeleting must take this back, as checked further down.
    EXPECT_TRUE(r.m_bDropExistingCenter);
    EXPECT_TRUE(page.m_bNextEnabled);
    // Passing true leaves the marked variable out of the count, 4 - 1 = 3, though it is still in
    // the array.
    EXPECT_EQ(r.GetNumDesVars(NUM_TOTAL, true), 3);
    EXPECT_NE(page.m_sInfo.find("Warning: Existing center samples will be converted to reference samples."),
              std::string::npos);

    // Undelete brings the row back as it was, without a dialog.
    page.OnDelete();
    EXPECT_EQ(nAsked, 2);
    EXPECT_FALSE(r.m_DesVarArray[2].m_bDelete);
    EXPECT_TRUE(Red(page.m_Rows[2]));
    EXPECT_EQ(page.m_sDeleteText, "&Delete");
    EXPECT_FALSE(r.m_bDropExistingCenter);
    EXPECT_FALSE(page.m_bNextEnabled);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty());

    // Back is possible while a red row blocks Next. The variable is deleted once more before Next
    // is tried.
    EXPECT_EQ(page.OnWizardBack(), 6026);
    page.OnDelete();
    EXPECT_EQ(page.OnWizardNext(), 6014);
}

TEST(ExtendDesignVariablePage, ManyLevelsAreRedWhenAFullFactorialBecomesCentralComposite)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CDesignDlgs r;
    // D has three levels, which is what makes it a misfit here; A and B have two and stay
    // uncoloured.
    Extending(r, dir, IDCD_FULLFACT, {ContVar("A"), ContVar("B"), ContVar("D", {1.0f, 2.0f, 3.0f})},
              IDCD_CENCOMP, DES_EXT_TO_CCD);
    CExtDefDesVarsModel page(&r, false, 6013);
    int nAsked = 0;
    // Counts the call and answers true, so a dialog opened by mistake shows up in nAsked.
    page.m_RunDeleteDlg = [&](CVar&) { return ++nAsked, true; };
    page.OnSetActive();
    ASSERT_EQ(page.m_Rows.size(), 3u);
    EXPECT_TRUE(Red(page.m_Rows[2]));
    EXPECT_FALSE(Red(page.m_Rows[1]));
    EXPECT_FALSE(page.m_bNextEnabled);
    page.OnSelectionChanged(2);
    page.OnDelete();
    EXPECT_EQ(nAsked, 0); // only a fraction asks which level stays
    EXPECT_TRUE(Grey(page.m_Rows[2]));
    EXPECT_TRUE(page.m_bNextEnabled);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(ExtendDesignVariablePage, UndeleteRefusedWithCentreSamplesAndNewVariablesGoForGood)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CDesignDlgs r;
    Extending(r, dir, IDCD_FRACTFACT,
              {ContVar("A"), ContVar("B"), ContVar("C"), ContVar("D"), CatVar("E", 2)}, IDCD_FRACTFACT,
              DES_EXT_HIGHER_RES);
    // The default is switched off so that the two new centre samples set next are the number in
    // force.
    r.m_bDefaultCenter = false;
    r.m_nNumCenterNew = 2;
    CExtDefDesVarsModel page(&r, false, 6013);
    int nAsked = 0;
    page.m_RunDeleteDlg = [&](CVar&) { return ++nAsked, true; };
    page.OnSetActive();
    // Deleting needs no dialog here; the record's resolution follows.
    page.OnSelectionChanged(4);
    page.OnDelete();
    EXPECT_EQ(nAsked, 0);
    EXPECT_TRUE(r.m_DesVarArray[4].m_bDelete);
    // Compared with a fresh calculation, so a resolution left over from five variables would be
    // caught.
    EXPECT_EQ(r.m_nResolution, r.CalculateResolution());
    // The refusal below depends on this: E may not return while the design has centre samples.
    ASSERT_GT(r.GetNumCenterPoints(NUM_TOTAL, false), 0);
    page.OnDelete();
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "It is not possible to undelete this category variable because the design now "
              "contains center samples. ");
    EXPECT_TRUE(r.m_DesVarArray[4].m_bDelete);
    EXPECT_TRUE(Grey(page.m_Rows[4]));

    // A variable added during the extension is removed, not marked.
    CVar added = ContVar("New");
    // This flag decides between the two kinds of delete: E, read from the file, stays in the array
    // with a mark, while a new variable is erased.
    added.m_bIsNew = true;
    added.m_nVarIndex = 5;
    r.m_DesVarArray.push_back(added);
    // The variable was pushed straight into the record, so the page is activated again to build
    // its row before the row is selected.
    page.OnSetActive();
    page.OnSelectionChanged(5);
    page.OnDelete();
    EXPECT_EQ(r.m_DesVarArray.size(), 5u);
    EXPECT_EQ(page.m_Rows.size(), 5u);
    // Row 5 is gone, so the selection falls back to the last remaining row.
    EXPECT_EQ(page.m_nSel, 4);
}

TEST(ExtendDesignVariablePage, MixtureExtensionsKeepDeleteOff)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.ResetSettings(false, true);
    r.m_nExiType = r.m_nDesignType = IDCD_MIXTURE;
    r.m_nExtend = DES_EXT_ADD_LEVELS;
    for (const char* n : {"A", "B", "C"})
        r.m_MixAndDOptDes.m_MixVarArray.push_back(rec_test::MixVar(n, 0, 1));
    CVar p = CatVar("P", 2);
    // No file is read in this test, so the variable is made an existing one by hand, together with
    // the count of existing variables below.
    p.m_bIsNew = false;
    r.m_DesVarArray.push_back(p);
    r.m_nNumDesVarsExisting = 1;
    CExtDefDesVarsModel page(&r, false, 6013);
    page.OnSetActive();
    page.OnSelectionChanged(0);
    // Delete stays off even with a row selected, while Properties is on: the reverse of the
    // extension to a central composite design.
    EXPECT_FALSE(page.m_bDeleteEnabled);
    EXPECT_TRUE(page.m_bPropertiesEnabled);
    EXPECT_TRUE(page.m_bNextEnabled);
    EXPECT_EQ(page.GetHelpId(), 6118);
}

} // namespace
