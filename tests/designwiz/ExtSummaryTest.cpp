// "Last Checks" of an extended design, headless: a design is built and saved, read back for an
// extension as the wizard does, extended, and the page's counts compared with counts worked out
// by hand and with the extended table.

#include "design/DesignDlgs.h"
#include "designwiz/GenPage.h"
#include "designwiz/RunPages.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "tests/design/RecordFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using rec_test::CatVar;
using rec_test::ContVar;
using rec_test::FillTwoLevel;
using rec_test::MixVar;
using rec_test::Response;

/// What the page shows.
struct SCounts {
    std::string sCubeLabel;
    int64_t nCube, nStar;
    bool bStar;
    int64_t nCenter;
    bool bCenter;
    int64_t nTotalExp, nRef, nTotalSam, nAll;
};

struct SCase {
    const char* what;
    /// Fills the record of the existing design (built from scratch).
    std::function<void(CDesignDlgs&)> existing;
    int32_t nExiType, nType, nKind;
    /// The choices of the extension's pages before "Design Details".
    std::function<void(CDesignDlgs&)> extension;
    /// New replicates typed on "Design Details" (-1: none typed).
    int32_t nTypedReps;
    /// New centre samples typed there (-1: none typed).
    int32_t nTypedCenter;
    SCounts want;
    /// Samples of the existing design the extension drops.
    int64_t nDropped;
};

/// A two-level full factorial of n variables with the replicates and centre samples typed.
std::function<void(CDesignDlgs&)> Full(int n, int32_t nReps, int32_t nCenter)
{
    return [=](CDesignDlgs& r) {
        FillTwoLevel(r, IDCD_FULLFACT, n);
        r.m_nNumReplicates = nReps;
        r.m_bDefaultCenter = false;
        r.SetNumCenterPoints(nCenter, NUM_NEW);
    };
}

void ExpectCounts(const CExtSummaryModel& p, const SCounts& w)
{
    EXPECT_EQ(p.m_sCubeLabel, w.sCubeLabel);
    EXPECT_EQ(p.m_nCube, w.nCube);
    EXPECT_EQ(p.m_nStar, w.nStar);
    EXPECT_EQ(p.m_bStarEnabled, w.bStar);
    EXPECT_EQ(p.m_nCenter, w.nCenter);
    EXPECT_EQ(p.m_bCenterEnabled, w.bCenter);
    EXPECT_EQ(p.m_nTotalExp, w.nTotalExp);
    EXPECT_EQ(p.m_nRef, w.nRef);
    EXPECT_EQ(p.m_nTotalSam, w.nTotalSam);
    EXPECT_EQ(p.m_nAllSamples, w.nAll);
}

TEST(ExtendedLastChecks, TheNewSamplesAndTheSamplesOfTheExtendedTable)
{
    const SCase cases[] = {
        // 3 variables, 2 replicates, 3 centre samples, W twice: 21 samples. One more replicate
        // (8 cube), 2 more centre samples, W once more and a new reference sample.
        {"full factorial, one more replicate",
         [](CDesignDlgs& r) {
             Full(3, 2, 3)(r);
             r.m_RefPointArray.emplace_back("W", 2);
         },
         IDCD_FULLFACT,
         IDCD_FULLFACT,
         DES_EXT_ADD_SAMPLES,
         [](CDesignDlgs& r) {
             r.m_RefPointArray[0].SetNumber(3);
             r.m_RefPointArray.emplace_back("New", 1);
         },
         1,
         2,
         {"New Cube Experiments:", 8, 0, false, 2, true, 10, 2, 12, 33},
         0},
        // 2 variables with 2 centre samples: 6 samples. To a central composite design: 4 star
        // samples, the recommended 5 centre samples of which 3 are new.
        {"full factorial to central composite",
         Full(2, 1, 2),
         IDCD_FULLFACT,
         IDCD_CENCOMP,
         DES_EXT_TO_CCD,
         {},
         -1,
         -1,
         {"New Cube Experiments:", 0, 4, true, 3, true, 7, 0, 7, 13},
         0},
        // Only the add-samples extension builds new replicates: one left from an earlier visit
        // and one typed are both refused, and the counts stay those of the table.
        {"central composite, a replicate refused",
         Full(2, 1, 2),
         IDCD_FULLFACT,
         IDCD_CENCOMP,
         DES_EXT_TO_CCD,
         [](CDesignDlgs& r) { r.SetNumReplicates(1, NUM_NEW); },
         1,
         -1,
         {"New Cube Experiments:", 0, 4, true, 3, true, 7, 0, 7, 13},
         0},
        // A fraction of 4 variables in 8 runs with the 2 default centre samples; D deleted with
        // its low level kept: 4 cube samples stay, 4 go. The existing centre samples become
        // reference samples, so the new centre samples are the default 2.
        {"centre samples converted to reference samples",
         [](CDesignDlgs& r) {
             FillTwoLevel(r, IDCD_FRACTFACT, 4);
             r.m_nNumCubeSamples = 8;
         },
         IDCD_FRACTFACT,
         IDCD_FULLFACT,
         DES_EXT_TO_FULL,
         [](CDesignDlgs& r) {
             r.m_DesVarArray[3].m_bDelete = true;
             r.m_DesVarArray[3].AddKeepOutLevel(2);
             r.SetUseSelectLevel(true);
             r.m_bDropExistingCenter = true;
         },
         -1,
         -1,
         {"New Cube Experiments:", 4, 0, false, 2, true, 6, 0, 6, 12},
         4},
        // A category variable: no centre samples, the line disabled with 0.
        {"category design variable",
         [](CDesignDlgs& r) {
             r.m_nDesignType = IDCD_FULLFACT;
             r.m_DesVarArray = {ContVar("A"), CatVar("B", 3)};
             r.m_NonDesVarArray = {Response("Y")};
         },
         IDCD_FULLFACT,
         IDCD_FULLFACT,
         DES_EXT_ADD_SAMPLES,
         {},
         1,
         2,
         {"New Cube Experiments:", 6, 0, false, 0, false, 6, 0, 6, 12},
         0},
        // A lattice of degree 2 over 3 components (6 points, no centre samples) once more; an
        // extended mixture design takes at least 2 centre samples.
        {"mixture lattice, one more replicate",
         [](CDesignDlgs& r) {
             r.m_nDesignType = IDCD_MIXTURE;
             for (const char* n : {"A", "B", "C"})
                 r.m_MixAndDOptDes.m_MixVarArray.push_back(MixVar(n, 0, 1));
             r.m_NonDesVarArray = {Response("Y")};
             r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
             r.m_MixAndDOptDes.m_nLatticeDegree = 2;
             r.m_bDefaultCenter = false;
         },
         IDCD_MIXTURE,
         IDCD_MIXTURE,
         DES_EXT_ADD_SAMPLES,
         {},
         1,
         -1,
         {"New Main Experiments:", 6, 0, false, 2, true, 8, 0, 8, 14},
         0},
        // The lattice raised to degree 4: 15 points, 9 of them new, and the 2 centre samples.
        {"mixture lattice of a higher degree",
         [](CDesignDlgs& r) {
             r.m_nDesignType = IDCD_MIXTURE;
             for (const char* n : {"A", "B", "C"})
                 r.m_MixAndDOptDes.m_MixVarArray.push_back(MixVar(n, 0, 1));
             r.m_NonDesVarArray = {Response("Y")};
             r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
             r.m_MixAndDOptDes.m_nLatticeDegree = 2;
             r.m_bDefaultCenter = false;
         },
         IDCD_MIXTURE,
         IDCD_MIXTURE,
         DES_EXT_INC_LATTICE_DEGREE,
         [](CDesignDlgs& r) { r.m_MixAndDOptDes.m_nLatticeDegree = 4; },
         -1,
         -1,
         {"New Main Experiments:", 9, 0, false, 2, true, 11, 0, 11, 17},
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedHooks hooks;
        test::TempDir dir;
        const std::string path = dir.File("existing.des");
        int64_t nExisting = 0;
        {
            CDesignDlgs b;
            c.existing(b);
            ASSERT_TRUE(b.CreateNewDesign(true)) << hooks.LastInternalError();
            std::unique_ptr<CBaseDesign> d = b.TakeNewDesign();
            nExisting = d->GetNumSam();
            d->SaveToFile(path);
        }
        CDesignDlgs r;
        r.ResetSettings(false, true);
        r.m_nExiType = c.nExiType;
        r.m_nDesignType = c.nType;
        r.m_nExtend = c.nKind;
        r.m_sExistingDesign = path;
        ASSERT_TRUE(r.ReadExistingFile(false)) << hooks.LastInternalError();
        if (c.extension)
            c.extension(r);
        CDetailsModel details(&r, 6017);
        ASSERT_TRUE(details.OnSetActive());
        EXPECT_EQ(details.m_bRepEnabled, c.nKind == DES_EXT_ADD_SAMPLES);
        if (c.nTypedReps >= 0)
            details.SetReplicates(c.nTypedReps);
        if (c.nTypedCenter >= 0)
            details.SetCenter(c.nTypedCenter);
        ASSERT_TRUE(r.CreateNewDesign(true)) << hooks.LastInternalError();
        CExtSummaryModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_EQ(page.m_sNextText, "&Finish");
        ExpectCounts(page, c.want);
        // The extended table holds the existing samples it keeps and the new ones.
        EXPECT_EQ(page.m_nAllSamples, nExisting - c.nDropped + page.m_nTotalSam);
        EXPECT_EQ(page.m_sInfo, page.m_sDesignName + ": " + std::to_string(c.want.nTotalSam) +
                                    " New Samples (" + std::to_string(c.want.nTotalExp) + " Experiments, " +
                                    std::to_string(c.want.nRef) + " Reference Samples" +
                                    "), in random order; the extended table holds " +
                                    std::to_string(c.want.nAll) + " Samples. Finish creates the table.");
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    }
}

/// Three components in a lattice of degree 2 (6 points) with a two-level process variable.
void FillMixtureWithProcess(CDesignDlgs& r)
{
    r.m_nDesignType = IDCD_MIXTURE;
    for (const char* n : {"A", "B", "C"})
        r.m_MixAndDOptDes.m_MixVarArray.push_back(MixVar(n, 0, 1));
    r.m_DesVarArray = {ContVar("P")};
    r.m_NonDesVarArray = {Response("Y")};
    r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    r.m_MixAndDOptDes.m_nLatticeDegree = 2;
    CSet all;
    all.AddInterval(1, 4);
    r.m_ModelTerms.Initialize(all, 4);
}

TEST(ExtendedLastChecks, AMixtureWithAProcessVariableExtendedThroughTheGeneratePage)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("mixture.des");
    int64_t nExisting = 0;
    {
        // Every mixture point at both process levels: 12 experiments.
        CDesignDlgs b;
        FillMixtureWithProcess(b);
        b.m_bDefaultCenter = false;
        ASSERT_TRUE(b.IsDoptArrayUsed());
        CGenerateDesignModel gen(&b);
        ASSERT_TRUE(gen.OnSetActive());
        gen.OnFullFactorial(true);
        ASSERT_EQ(gen.OnWizardNext(), 6029);
        ASSERT_TRUE(b.CreateNewDesign(true)) << hooks.LastInternalError();
        std::unique_ptr<CBaseDesign> d = b.TakeNewDesign();
        nExisting = d->GetNumSam();
        ASSERT_EQ(nExisting, 12);
        d->SaveToFile(path);
    }
    CDesignDlgs r;
    r.ResetSettings(false, true);
    r.m_nExiType = r.m_nDesignType = IDCD_MIXTURE;
    r.m_nExtend = DES_EXT_ADD_SAMPLES;
    r.m_sExistingDesign = path;
    ASSERT_TRUE(r.ReadExistingFile(false)) << hooks.LastInternalError();
    ASSERT_EQ(r.m_DesVarArray.size(), 1u);
    CDetailsModel details(&r, 6017);
    ASSERT_TRUE(details.OnSetActive());
    details.SetReplicates(1);
    ASSERT_EQ(details.OnWizardNext(), 6040);
    CGenerateDesignModel gen(&r);
    ASSERT_TRUE(gen.OnSetActive());
    gen.OnFullFactorial(true);
    ASSERT_EQ(gen.OnWizardNext(), 6029);
    ASSERT_TRUE(r.CreateNewDesign(true)) << hooks.LastInternalError();
    CExtSummaryModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    // The 12 experiments once more and the extended mixture design's 2 centre samples, which come
    // with the combined points (none is added beside them).
    EXPECT_EQ(page.m_sCubeLabel, "New Main Experiments:");
    EXPECT_EQ(page.m_nCube, 12);
    EXPECT_EQ(page.m_nCenter, 2);
    EXPECT_EQ(page.m_nTotalExp, 14);
    EXPECT_EQ(page.m_nTotalSam, 14);
    EXPECT_EQ(page.m_nAllSamples, nExisting + page.m_nTotalSam);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(ExtendedLastChecks, BackGoesToThePageBeforeTheDesignWasBuilt)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    r.ResetSettings(false, true);
    r.m_nDesignType = r.m_nExiType = IDCD_FULLFACT;
    CExtSummaryModel page(&r);
    EXPECT_EQ(page.GetHelpId(), 6124);
    EXPECT_EQ(page.OnWizardBack(), 6029);
    r.m_bHasEmptyResponses = true;
    EXPECT_EQ(page.OnWizardBack(), 0);
    r.m_nDesignType = IDCD_D_OPTIMAL_NON_MIX;
    EXPECT_EQ(page.OnWizardBack(), 6017);
    CSummaryModel fresh(&r, 6027);
    EXPECT_EQ(fresh.OnWizardBack(), 6040);
}

} // namespace
