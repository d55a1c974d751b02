// The pages of the modify and extend roads, headless: the existing-design page over saved design
// files, the extension-type page's offers by existing design, the fraction page of an extension
// by deleted variables and the randomisation page of an extension.

#include "designwiz/ExtendPages.h"
#include "design/DesignDlgs.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tests/design/RecordFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using rec_test::CatVar;
using rec_test::ContVar;
using rec_test::FillTwoLevel;
using rec_test::MixVar;

/// Builds a design of the type over n two-level variables and saves it; the file's path.
std::string SaveDesign(const test::TempDir& dir, const std::string& name, int32_t nType, int n, int nCube = 8)
{
    // The cube sample count has to be set before CreateNewDesign builds the design. With the
    // default of 8, four variables give a half fraction of their 16 combinations, and five give a
    // quarter of their 32.
    CDesignDlgs r;
    FillTwoLevel(r, nType, n);
    r.m_nNumCubeSamples = nCube;
    EXPECT_TRUE(r.CreateNewDesign(true)) << name;
    std::unique_ptr<CBaseDesign> d = r.TakeNewDesign();
    const std::string path = dir.File(name);
    // EXPECT_TRUE records a failure but does not leave the function, so a failed build can reach
    // this point with no design. The path is returned even then, and the file behind it does not
    // exist.
    if (d)
        d->SaveToFile(path);
    return path;
}

// Keeps the order in which the boxes were shown, so comparing the whole vector checks their
// number, order and wording in one step.
std::vector<std::string> Texts(const test::ScriptedHooks& h)
{
    std::vector<std::string> out;
    for (const auto& b : h.boxes)
        out.push_back(b.text);
    return out;
}

// GoogleTest makes a new fixture object for each test, so the hooks, the directory and the context
// start empty. The records point to the context and are locals of the test bodies, so they are
// gone before the context is.
class ExistingDesignPage : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CDirectory context;

    /// A record in the road's mode, as the build-mode sheet leaves it.
    std::unique_ptr<CDesignDlgs> Record(bool bExtend)
    {
        // Records made by one test share the fixture's context through this session, which is how
        // a second record can find the file name a first one left. The two flags of ResetSettings
        // are opposites here, modify first and extend second, and the entry kind is set after it
        // so that the reset cannot overwrite the value.
        SDesignSession s;
        s.pContextDir = &context;
        auto r = std::make_unique<CDesignDlgs>(s);
        r->ResetSettings(!bExtend, bExtend);
        r->m_nEntryKind = 1;
        return r;
    }
};

TEST_F(ExistingDesignPage, EachRoadTakesTheDesignsItCanUse)
{
    // The designs are saved once and each is then opened on the road or roads named in the table,
    // so a difference between two rows of the same file comes from the road alone.
    const std::string pb = SaveDesign(dir, "pb.05D", IDCD_PLACKETTBURMAN, 5);
    const std::string bb = SaveDesign(dir, "bb.06D", IDCD_BOXBEHNKEN, 3);
    const std::string frac = SaveDesign(dir, "frac.01D", IDCD_FRACTFACT, 4);
    const std::string other = dir.File("other.00D");
    // This file exists and can be opened but holds 300 zero bytes. It is refused with a message,
    // while the missing file in the last row is refused without one.
    test::WriteFileBytes(other, std::string(300, '\0'));
    // An nType of 0 means the file must be refused and Next stay off. A null sMessage means that
    // no box may appear, which holds for accepted files and for the missing one.
    struct Case {
        const char* what;
        std::string path;
        bool bExtend;
        int32_t nType;
        const char* sMessage;
    } cases[] = {
        {"Plackett-Burman, extend", pb, true, 0, "It is not possible to extend a Plackett-Burman design."},
        {"Plackett-Burman, modify", pb, false, IDCD_PLACKETTBURMAN, nullptr},
        {"Box-Behnken, extend", bb, true, 0, "It is not possible to extend a Box Behnken design."},
        {"Box-Behnken, modify", bb, false, IDCD_BOXBEHNKEN, nullptr},
        {"fraction, extend", frac, true, IDCD_FRACTFACT, nullptr},
        {"not a design, modify", other, false, 0, "The selected file is not a design."},
        {"not a design, extend", other, true, 0, "The selected file is not a design."},
        {"missing file", dir.File("gone.01D"), true, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The hooks are shared by all rows, so boxes of the previous row would otherwise be
        // counted in this one.
        hooks.boxes.clear();
        auto r = Record(c.bExtend);
        CSelExiDesignModel page(r.get());
        page.m_bFirstInSheet = true;
        page.OnInitDialog();
        EXPECT_EQ(page.m_sInstruction,
                  c.bExtend
                      ? "Type in the name of the existing design you wish to extend, or click Browse."
                      : "Type in the name of the existing design you wish to modify from, or click Browse.");
        page.OnSetActive();
        // No row presses Next, and a name accepted in an earlier row must not fill in the new
        // page. If it did, Next would be on here before anything was typed.
        EXPECT_FALSE(page.m_bNextEnabled) << c.what;
        page.OnFileEdited(c.path);
        // Next is the page's sign of acceptance. The type is compared just for accepted files,
        // because nothing is promised about it after a refusal.
        EXPECT_EQ(page.m_bNextEnabled, c.nType != 0) << c.what;
        if (c.nType != 0) {
            EXPECT_EQ(page.m_nExiType, c.nType) << c.what;
        }
        EXPECT_EQ(Texts(hooks),
                  c.sMessage ? std::vector<std::string>{c.sMessage} : std::vector<std::string>{})
            << c.what;
        // The same check on activation is quiet.
        hooks.boxes.clear();
        page.OnSetActive();
        EXPECT_TRUE(hooks.boxes.empty()) << c.what;
    }
}

TEST_F(ExistingDesignPage, SummaryNextKindsAndTheRememberedFile)
{
    const std::string frac = SaveDesign(dir, "frac.01D", IDCD_FRACTFACT, 4);
    auto r = Record(true);
    // Adding levels is not among the offers for a fraction, so Next has to replace this kind. It
    // becomes DES_EXT_TO_FULL below, the default for a fraction.
    r->m_nExtend = DES_EXT_ADD_LEVELS; // left from a full factorial
    CSelExiDesignModel page(r.get());
    page.m_bFirstInSheet = true;
    page.OnInitDialog();
    EXPECT_TRUE(page.m_sDesignFile.empty());
    page.OnSetActive();
    EXPECT_TRUE(page.m_bBackEnabled);
    page.OnBrowsed(frac);
    EXPECT_EQ(page.m_sType, "Fractional Factorial Design");
    EXPECT_EQ(page.m_sDesVars, "4");
    EXPECT_EQ(page.m_sNonDesVars, "1");
    // SaveDesign asked for 8 cube samples, so 10 shows that the summary counts the samples of the
    // whole design and not just its cube part.
    EXPECT_EQ(page.m_sSamples, "10");
    // A positive result is the number of the page to go to. Next also does the reading: the kind,
    // the types, the four variables and the remembered file checked below are its results.
    EXPECT_EQ(page.OnWizardNext(), 6026);
    EXPECT_EQ(r->GetExtend(), DES_EXT_TO_FULL);
    EXPECT_EQ(r->GetExiType(), IDCD_FRACTFACT);
    EXPECT_EQ(r->GetDesignType(), IDCD_FRACTFACT);
    ASSERT_EQ(r->m_DesVarArray.size(), 4u);
    std::string remembered;
    EXPECT_TRUE(context.GetDirItemStr(kExistingDesignSection, kExistingDesignField, remembered));
    EXPECT_EQ(remembered, frac);

    // Nothing changed: the record is not read again (its edit stays).
    r->m_DesVarArray[0].m_sName = "Edited";
    // The changed name serves as a marker. Reading the file again would bring back the saved name,
    // so its survival proves that the second Next used the record as it was.
    EXPECT_EQ(page.OnWizardNext(), 6026);
    EXPECT_EQ(r->m_DesVarArray[0].m_sName, "Edited");
    // A kind valid for a fraction stays.
    r->m_nExtend = DES_EXT_HIGHER_RES;
    // Unlike the adding of levels above, a higher resolution is among a fraction's offers, so Next
    // must not put the default in its place.
    EXPECT_EQ(page.OnWizardNext(), 6026);
    EXPECT_EQ(r->GetExtend(), DES_EXT_HIGHER_RES);
    EXPECT_EQ(r->m_DesVarArray[0].m_sName, "Edited");
    // The same path in other letters is not checked again.
    std::string upper = frac;
    // The cast to unsigned char is needed because toupper has undefined behaviour for negative
    // char values, which a path with non-ASCII letters can contain.
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // Where file names are case-sensitive, the upper-case path would usually name no file. Next
    // staying on with no box shows that the names are compared without regard to case before the
    // disk is touched.
    page.OnFileEdited(upper);
    EXPECT_TRUE(page.m_bNextEnabled);
    EXPECT_TRUE(hooks.boxes.empty());

    // A later run starts from the remembered file, checked quietly.
    auto next = Record(false);
    // This record is new but shares the fixture's context, the one place from which it can learn
    // the file name. It is also on the modify road, so the name is remembered across both roads.
    next->m_nEntryKind = 5;
    CSelExiDesignModel again(next.get());
    again.OnInitDialog();
    EXPECT_EQ(again.m_sDesignFile, frac);
    // OnInitDialog puts the remembered name into the record as well as into the page, before any
    // activation or Next.
    EXPECT_EQ(next->m_sExistingDesign, frac);
    again.OnSetActive();
    EXPECT_TRUE(again.m_bNextEnabled);
    EXPECT_FALSE(again.m_bBackEnabled);
    // The same fraction leads to 6026 on the extend road and to 6003 on the modify road, since
    // modifying has no extension type to choose.
    EXPECT_EQ(again.OnWizardNext(), 6003);
    EXPECT_TRUE(next->IsModify());
    EXPECT_EQ(next->m_DesVarArray.size(), 4u);
    // Back hands the typed name to the record and ends the sheet.
    again.m_bFirstInSheet = true;
    again.OnFileEdited(dir.File("gone.01D"));
    EXPECT_FALSE(again.m_bNextEnabled);
    // Back does not need a valid file: the name of a missing one is still stored. On the first
    // page of a sheet the result is -1, and m_nEndCode tells the caller that the sheet ended
    // through Back.
    EXPECT_EQ(again.OnWizardBack(), -1);
    EXPECT_EQ(again.m_nEndCode, WIZ_BACK);
    EXPECT_EQ(next->m_sExistingDesign, dir.File("gone.01D"));
    EXPECT_TRUE(hooks.boxes.empty());
}

// One row of the offers table: the existing design, the kind stored in the record on entry, and
// what the page must then show, enable and check. nChecked is the option of nKind where that
// option is enabled and the adding of samples otherwise. For the lattice of degree 2,
// DES_EXT_TO_CENTROID is shown but disabled, so ADD is checked.
struct SExtCase {
    const char* what;
    int32_t nExiType;
    int32_t nMixKind;
    int32_t nLatticeDegree;
    int nMix;
    int nProc;
    // Decides whether adding levels is enabled for a mixture: the rows with category process
    // variables enable it, and the row with a continuous one shows it disabled.
    bool bCategoryProc;
    int32_t nKind;
    std::set<int32_t> shown;
    std::set<int32_t> enabled;
    int32_t nChecked;
    const char* sTitle;
};

TEST(ExtensionTypePage, OffersFollowTheExistingDesign)
{
    test::ScriptedHooks hooks;
    // The one option that every row both shows and enables, which makes it the fallback when the
    // stored kind cannot be used.
    const int32_t ADD = IDC_EXT_ADD_SAMPLES;
    // The three plain lattice rows differ in degree alone. Degree 1 can be increased or turned
    // into a centroid, degree 2 can just be increased, and degree 3 can do neither. With a process
    // variable in the design both of these options are disabled, even at degree 1.
    const SExtCase cases[] = {
        {"fraction",
         IDCD_FRACTFACT,
         0,
         0,
         0,
         4,
         false,
         DES_EXT_TO_FULL,
         {IDC_EXT_TO_FULL, IDC_EXT_HIGHER_RES, ADD, IDC_EXT_TO_CCD_FRAC},
         {IDC_EXT_TO_FULL, IDC_EXT_HIGHER_RES, ADD, IDC_EXT_TO_CCD_FRAC},
         IDC_EXT_TO_FULL,
         "Extend a Fractional Factorial Design"},
        {"full factorial",
         IDCD_FULLFACT,
         0,
         0,
         0,
         3,
         false,
         DES_EXT_TO_CCD,
         {ADD, IDC_EXT_ADD_LEVELS_FULL, IDC_EXT_TO_CCD_FULL},
         {ADD, IDC_EXT_ADD_LEVELS_FULL, IDC_EXT_TO_CCD_FULL},
         IDC_EXT_TO_CCD_FULL,
         "Extend a Full Factorial Design"},
        {"central composite",
         IDCD_CENCOMP,
         0,
         0,
         0,
         3,
         false,
         DES_EXT_ADD_SAMPLES,
         {ADD},
         {ADD},
         ADD,
         "Extend a Central Composite Design"},
        {"D-optimal",
         IDCD_D_OPTIMAL_NON_MIX,
         0,
         0,
         0,
         3,
         false,
         DES_EXT_ADD_SAMPLES,
         {ADD},
         {ADD},
         ADD,
         "Extend a D-Optimal Non-Mixture Design"},
        {"lattice of degree 1",
         IDCD_MIXTURE,
         MIXDES_LATTICE,
         1,
         3,
         0,
         false,
         DES_EXT_INC_LATTICE_DEGREE,
         {IDC_EXT_ADD_LEVELS_MIX, ADD, IDC_EXT_INC_LATTICE, IDC_EXT_TO_CENTROID},
         {ADD, IDC_EXT_INC_LATTICE, IDC_EXT_TO_CENTROID},
         IDC_EXT_INC_LATTICE,
         "Extend a Lattice Design"},
        {"lattice of degree 2",
         IDCD_MIXTURE,
         MIXDES_LATTICE,
         2,
         3,
         0,
         false,
         DES_EXT_TO_CENTROID,
         {IDC_EXT_ADD_LEVELS_MIX, ADD, IDC_EXT_INC_LATTICE, IDC_EXT_TO_CENTROID},
         {ADD, IDC_EXT_INC_LATTICE},
         ADD,
         "Extend a Lattice Design"},
        {"lattice of degree 3",
         IDCD_MIXTURE,
         MIXDES_LATTICE,
         3,
         3,
         0,
         false,
         DES_EXT_INC_LATTICE_DEGREE,
         {IDC_EXT_ADD_LEVELS_MIX, ADD, IDC_EXT_INC_LATTICE, IDC_EXT_TO_CENTROID},
         {ADD},
         ADD,
         "Extend a Lattice Design"},
        {"lattice with a category process variable",
         IDCD_MIXTURE,
         MIXDES_LATTICE,
         1,
         3,
         1,
         true,
         DES_EXT_ADD_LEVELS,
         {IDC_EXT_ADD_LEVELS_MIX, ADD, IDC_EXT_INC_LATTICE, IDC_EXT_TO_CENTROID},
         {IDC_EXT_ADD_LEVELS_MIX, ADD},
         IDC_EXT_ADD_LEVELS_MIX,
         "Extend a Lattice Design"},
        {"add levels without a category process variable",
         IDCD_MIXTURE,
         MIXDES_CENTROID,
         0,
         3,
         1,
         false,
         DES_EXT_ADD_LEVELS,
         {IDC_EXT_ADD_LEVELS_MIX, ADD, IDC_EXT_ADD_INTPOINTS},
         {ADD},
         ADD,
         "Extend a Centroid Design"},
        {"axial of 5 + 2",
         IDCD_MIXTURE,
         MIXDES_AXIAL,
         0,
         5,
         2,
         true,
         DES_EXT_TO_CENTROID,
         {IDC_EXT_ADD_LEVELS_MIX, ADD, IDC_EXT_ADD_ENDPOINTS, IDC_EXT_TO_CENTROID},
         {IDC_EXT_ADD_LEVELS_MIX, ADD},
         ADD,
         "Extend an Axial Design"},
        {"D-optimal mixture",
         IDCD_MIXTURE,
         4,
         0,
         3,
         0,
         false,
         DES_EXT_ADD_SAMPLES,
         {ADD},
         {ADD},
         ADD,
         "Extend a D-Optimal Mixture Design"},
    };
    for (const SExtCase& c : cases) {
        CDesignDlgs r;
        r.ResetSettings(false, true);
        r.m_nEntryKind = 1;
        // No file is read here. The existing type and the new type are set by hand to the same
        // value, as they are before an extension kind changes the latter.
        r.m_nExiType = r.m_nDesignType = c.nExiType;
        r.m_nExtend = c.nKind;
        auto& mx = r.m_MixAndDOptDes;
        mx.m_nExiMixDesignKind = c.nMixKind;
        mx.m_nExiLatticeDegree = c.nLatticeDegree;
        mx.m_bExiEndPoints = false;
        for (int i = 0; i < c.nMix; ++i)
            mx.m_MixVarArray.push_back(MixVar(std::string(1, char('A' + i)), 0, 1));
        // Components and process variables live in separate arrays of the record. Both count
        // towards the size of the design, so the axial row has 5 + 2 = 7 variables.
        for (int i = 0; i < c.nProc; ++i)
            r.m_DesVarArray.push_back(c.bCategoryProc ? CatVar("P" + std::to_string(i), 2)
                                                      : ContVar("P" + std::to_string(i)));
        CTypeOfExtendModel page(&r);
        ASSERT_TRUE(page.OnSetActive()) << c.what;
        std::set<int32_t> shown, enabled;
        // Scanning a whole range of ids, instead of asking for the expected ones, also catches an
        // option that is shown by mistake. A new option needs an id from 1130 to 1239 to be seen
        // by this loop.
        for (int32_t id = 1130; id < 1240; ++id) {
            if (page.IsShown(id))
                shown.insert(id);
            if (page.IsEnabled(id))
                enabled.insert(id);
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(enabled, c.enabled) << c.what;
        EXPECT_EQ(page.CheckedOption(), c.nChecked) << c.what;
        EXPECT_EQ(page.GetTitle(), c.sTitle) << c.what;
        EXPECT_FALSE(page.m_sInfo.empty()) << c.what;
        EXPECT_TRUE(page.m_bBackEnabled);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(ExtensionTypePage, NextPagesByKindAndTheReadingOnlyAfterAChange)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string frac = SaveDesign(dir, "frac.01D", IDCD_FRACTFACT, 4);
    CDesignDlgs r;
    r.ResetSettings(false, true);
    // With this entry kind the extension-type page has Back disabled, while the table test above
    // uses kind 1 and finds it enabled.
    r.m_nEntryKind = 4;
    CSelExiDesignModel first(&r);
    first.OnInitDialog();
    first.OnSetActive();
    first.OnBrowsed(frac);
    // ASSERT and not EXPECT, because the rest of the test works on the design that this Next reads
    // into the record.
    ASSERT_EQ(first.OnWizardNext(), 6026);

    CTypeOfExtendModel page(&r);
    page.OnSetActive();
    EXPECT_FALSE(page.m_bBackEnabled);
    EXPECT_EQ(page.CheckedOption(), IDC_EXT_TO_FULL);
    EXPECT_EQ(page.m_sInfo, "Adds all necessary cube samples so that the design becomes a full factorial.");
    // The rows run on one record, each starting from what the previous one left, so their order
    // matters: the last row leaves the adding of samples chosen for the check after the loop.
    // nType is the type of the design to be made; the existing type must stay a fraction
    // throughout.
    struct Case {
        int32_t nOption;
        int32_t nNext;
        int32_t nKind;
        int32_t nType;
    } cases[] = {
        {IDC_EXT_TO_FULL, 6013, DES_EXT_TO_FULL, IDCD_FULLFACT},
        {IDC_EXT_HIGHER_RES, 6013, DES_EXT_HIGHER_RES, IDCD_FRACTFACT},
        {IDC_EXT_TO_CCD_FRAC, 6013, DES_EXT_TO_CCD, IDCD_CENCOMP},
        {IDC_EXT_ADD_SAMPLES, 6017, DES_EXT_ADD_SAMPLES, IDCD_FRACTFACT},
    };
    for (const Case& c : cases) {
        page.Choose(c.nOption);
        EXPECT_EQ(page.OnWizardNext(), c.nNext) << c.nOption;
        EXPECT_EQ(r.GetExtend(), c.nKind);
        EXPECT_EQ(r.GetDesignType(), c.nType);
        EXPECT_EQ(r.GetExiType(), IDCD_FRACTFACT);
        EXPECT_EQ(r.m_DesVarArray.size(), 4u);
    }
    // Without a change the design is not read again.
    r.m_DesVarArray[1].m_sName = "Edited";
    // The option is still the one of the last row, so nothing has changed since the last Next and
    // the edited name survives. Choosing another option below makes Next read the file again, and
    // the edit is lost.
    EXPECT_EQ(page.OnWizardNext(), 6017);
    EXPECT_EQ(r.m_DesVarArray[1].m_sName, "Edited");
    page.Choose(IDC_EXT_TO_FULL);
    EXPECT_EQ(page.OnWizardNext(), 6013);
    EXPECT_NE(r.m_DesVarArray[1].m_sName, "Edited");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(ExtensionFractionPage, RemainingGeneratorsResolutionAndSize)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // Five variables in 8 runs are a quarter of the 32 combinations, so the design has two
    // generators. This is where the "of 2" in the texts below comes from.
    const std::string frac = SaveDesign(dir, "frac.01D", IDCD_FRACTFACT, 5, 8);
    CDesignDlgs r;
    r.ResetSettings(false, true);
    r.m_nExiType = r.m_nDesignType = IDCD_FRACTFACT;
    r.m_nExtend = DES_EXT_HIGHER_RES;
    r.m_sExistingDesign = frac;
    ASSERT_TRUE(r.ReadExistingFile(false));
    ASSERT_EQ(r.m_DesVarArray.size(), 5u);

    // One variable deleted: one generator goes, resolution III stays over four variables.
    r.m_DesVarArray[4].m_bDelete = true;
    // The deletion is written straight into the record, so the resolution has to be recalculated
    // by hand before the page is activated. The same holds for the second deletion below.
    r.m_nResolution = r.CalculateResolution();
    CExtFracFactTypeModel page(&r);
    page.OnSetActive();
    EXPECT_EQ(page.m_sInfo, "1 of 5 Variables deleted.\r\n1 of 2 Generators deleted.\r\n");
    EXPECT_EQ(page.m_sConfPatt, "Calculating confoundings...");
    // Activation shows a placeholder and leaves the confounding pattern for later. ComputePattern
    // then fills in the pattern and adds the remaining generators to the information text, while
    // the number of experiments is known at once.
    EXPECT_TRUE(page.IsPatternPending());
    EXPECT_EQ(page.m_nExperiments, 8);
    page.ComputePattern();
    EXPECT_EQ(page.m_sResolution, "III");
    EXPECT_NE(page.m_sInfo.find("Remaining generators are:\r\n"), std::string::npos);
    EXPECT_EQ(page.m_sConfPatt.rfind("1: ", 0), 0u) << page.m_sConfPatt;

    // Two deleted: the rest is a full factorial of three variables.
    r.m_DesVarArray[3].m_bDelete = true;
    r.m_nResolution = r.CalculateResolution();
    page.OnSetActive();
    EXPECT_EQ(page.m_sInfo, "2 of 5 Variables deleted.\r\n2 of 2 Generators deleted.\r\nThe result is a Full "
                            "Factorial Design.\r\n");
    // Three variables are left and 2^3 = 8 is the number of runs, so nothing is confounded. The
    // page therefore has no pattern to wait for.
    EXPECT_EQ(page.m_sResolution, "Full");
    EXPECT_EQ(page.m_nExperiments, 8);
    EXPECT_FALSE(page.IsPatternPending());
    EXPECT_EQ(r.m_nResolution, FULL_FACT_RESOLUTION);
    EXPECT_EQ(page.OnWizardBack(), 6014);
    EXPECT_EQ(page.OnWizardNext(), 0);
}

TEST(ExtensionRandomisationPage, IncludeFlagAndBack)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.ResetSettings(false, true);
    // Set after the reset and before the activation, because the page takes its check box from the
    // record when it is activated.
    r.m_bRerandomizeOld = true;
    CRandDetailsExtModel page(&r);
    page.OnSetActive();
    EXPECT_TRUE(page.m_bInclude);
    // The box writes through to the record at once, without waiting for Next, so Back does not
    // lose the choice.
    page.SetInclude(false);
    EXPECT_FALSE(r.m_bRerandomizeOld);
    EXPECT_EQ(page.OnWizardBack(), 6029);
    EXPECT_EQ(page.GetTitle(), "Randomization Details (Extended Design)");
}

TEST(ExtensionRandomisationPage, TheInformationSaysWhatTheCheckBoxDoes)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.ResetSettings(false, true);
    // The text about experiments without responses depends on this flag; the check box then
    // selects which of the two endings follows the common first sentence.
    r.m_bHasEmptyResponses = true;
    CRandDetailsExtModel page(&r);
    const std::string kHead = "Some experiments of the existing design have no responses yet.\r\n";
    const std::string kKept = kHead + "They keep their places in the run order; the new experiments are "
                                      "randomized after them. Check the box to randomize them together with "
                                      "the new ones.";
    const std::string kAgain = kHead + "They are randomized again together with the new experiments.";
    page.OnSetActive();
    EXPECT_EQ(page.m_sInfo, kKept);
    page.SetInclude(true);
    EXPECT_EQ(page.m_sInfo, kAgain);
    page.SetInclude(false);
    EXPECT_EQ(page.m_sInfo, kKept);
    // Changed in the record behind the page's back, so the text follows after the next activation
    // and not before.
    r.m_bRerandomizeOld = true;
    page.OnSetActive();
    EXPECT_EQ(page.m_sInfo, kAgain);
}

} // namespace
