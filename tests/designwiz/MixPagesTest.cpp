// The mixture road's page models, headless: the mixture page's region checks and bound
// tightening, the constraint check box, the model page's effect classes and completeness rules,
// the purpose page and the mixture design type with its candidate limit.

#include "designwiz/MixPages.h"
#include "base/Codes.h"
#include "design/DesignDlgs.h"
#include "designwiz/GenPage.h"
#include "designwiz/RunPages.h"
#include "designwiz/VarPages.h"
#include "matrix/VarLevel.h"
#include "sets/Set.h"
#include "sets/VarWord.h"
#include "support/ScriptedHooks.h"

#include <functional>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// This message reports a change and lets Next go on, while the two below go with a refusal. They
// are compared as whole strings, so the double spaces inside them count.
constexpr const char* kAdjusted = "One or more levels have been adjusted.";
constexpr const char* kRaiseUpper =
    "The mixture region defined by the upper and lower bounds is empty.  Try increasing the upper bounds.";
constexpr const char* kLowerLower =
    "The mixture region defined by the upper and lower bounds is empty.  Try decreasing the lower bounds.";

// A component keeps its lower and upper bound as its two levels, in this order; Bound relies on
// index 0 being the lower one. The id is zero-based and also gives the name, so id 2 is "C".
CVar Component(int32_t id, float lo, float hi)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_MIXTURE);
    v.SetVarLevelType(VL_REAL_VALUE);
    v.GetLevels().push_back(std::make_unique<CVarLevelCont>(lo));
    v.GetLevels().push_back(std::make_unique<CVarLevelCont>(hi));
    v.m_sName = std::string(1, char('A' + id));
    v.m_nVarIndex = id;
    return v;
}

// The name carries the zero-based id, which goes on counting after the components. With three
// components the first process variable is therefore "P3", although Pair calls it number 4.
CVar Process(int32_t id, int32_t nLevels, bool bCategory = false)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(bCategory ? DT_CATEGORY : DT_CONTINUOUS);
    // Two levels are marked as their own level type whether the variable is continuous or
    // category. The model page depends on this, as it leaves out the square of a two-level
    // variable.
    v.SetVarLevelType(nLevels == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (int32_t i = 0; i < nLevels; ++i) {
        if (bCategory)
            v.GetLevels().push_back(std::make_unique<CVarLevelCat>("L" + std::to_string(i)));
        else
            v.GetLevels().push_back(std::make_unique<CVarLevelCont>(float(i)));
    }
    v.m_sName = "P" + std::to_string(id);
    v.m_nVarIndex = id;
    return v;
}

float Bound(const CVar& v, size_t i)
{
    // The cast is to a reference, so a category level would throw std::bad_cast here instead of
    // giving a meaningless number.
    return dynamic_cast<const CVarLevelCont&>(*v.GetLevels()[i]).GetValue();
}

/// A mixture record with the components and process variables given, the model over all of them.
void Fill(CDesignDlgs& r, const std::vector<std::pair<float, float>>& comps,
          std::vector<int32_t> procLevels = {}, int32_t nType = IDCD_MIXTURE)
{
    // Ids run on from the components to the process variables, so the components take the lowest
    // numbers of the model. Three components and two process variables get the ids 0 to 4 and the
    // set 1 to 5.
    r.m_nDesignType = nType;
    int32_t id = 0;
    for (auto [lo, hi] : comps)
        r.m_MixAndDOptDes.m_MixVarArray.push_back(Component(id++, lo, hi));
    for (int32_t n : procLevels)
        r.m_DesVarArray.push_back(Process(id++, n));
    // The set counts variables from 1 while ids count from 0, so after the loops id is both the
    // number of variables and the last member. Without the guard an empty record would ask for the
    // interval from 1 to 0. The model starts with main effects and no interactions or squares.
    CSet all;
    if (id > 0)
        all.AddInterval(1, id);
    r.m_ModelTerms.Initialize(all, id);
}

CVarWord Pair(int32_t a, int32_t b)
{
    // Takes numbers from 1, as the model set does, and builds a word over zero-based positions.
    // Pair(1, 4) joins positions 0 and 3, which is A with P3 when there are three components.
    return CVarWord(a - 1) | CVarWord(b - 1);
}

TEST(MixturePage, TheRegionIsCheckedAndTheBoundsTightenedOnNext)
{
    // The components must add up to 1. In the second row C takes at least 0.5, so A and B can
    // reach 1 - 0.5 = 0.5 at most and their upper bounds drop to it. In the third row the uppers
    // add up to 0.6, which is below 1, and in the fourth the lowers add up to 1.5, which is above
    // 1, so no mixture exists.
    struct SCase {
        const char* sName;
        std::vector<std::pair<float, float>> comps;
        int32_t nAnswer;
        const char* sMessage;
        std::vector<std::pair<float, float>> after;
    } cases[] = {
        {"loose third bound stays", {{0, 1}, {0, 1}, {0, 0.2f}}, 6003, nullptr, {{0, 1}, {0, 1}, {0, 0.2f}}},
        {"a high lower bound pulls both uppers down",
         {{0, 1}, {0, 1}, {0.5f, 0.6f}},
         6003,
         kAdjusted,
         {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.6f}}},
        {"uppers too small",
         {{0, 0.2f}, {0, 0.2f}, {0, 0.2f}},
         -1,
         kRaiseUpper,
         {{0, 0.2f}, {0, 0.2f}, {0, 0.2f}}},
        {"lowers too large",
         {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
         -1,
         kLowerLower,
         {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        // Made inside the loop, so the box count below belongs to this row alone.
        test::ScriptedHooks hooks;
        CDesignDlgs r;
        Fill(r, c.comps);
        // The flag selects the mixture variables; the process page further down is built with
        // false.
        CDefDesVarsModel page(&r, true, 6033);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_EQ(page.OnWizardNext(), c.nAnswer);
        if (c.sMessage) {
            // ASSERT guards the index on the next line: with no box shown, boxes[0] would read
            // past the end of an empty vector.
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.sMessage);
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
        // After a refusal the bounds must be the ones typed, so these rows repeat their input. The
        // tolerance is needed because the tightened bounds are results of float arithmetic.
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_NEAR(Bound(r.m_MixAndDOptDes.m_MixVarArray[i], 0), c.after[i].first, 1e-6);
            EXPECT_NEAR(Bound(r.m_MixAndDOptDes.m_MixVarArray[i], 1), c.after[i].second, 1e-6);
        }
    }
}

TEST(MixturePage, TotalInPercentSimplexAdjustmentAndTheConstraintBox)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    // Per cent is a matter of display. The record keeps fractions, so a sum shown as 100 is stored
    // as 1, and the bounds 0.5 and 0.6 appear as 50.0% and 60.0%.
    r.m_MixAndDOptDes.m_bPercent = true;
    Fill(r, {{0, 1}, {0, 1}, {0.5f, 0.6f}});
    CDefDesVarsModel page(&r, true, 6033);
    ASSERT_TRUE(page.OnSetActive());
    EXPECT_TRUE(page.m_bMixSumShown);
    EXPECT_FLOAT_EQ(page.GetMixSumShown(), 100.0f);
    // A total above 100 per cent is refused and the stored sum keeps its old value, while exactly
    // 100 is accepted.
    EXPECT_FALSE(page.SetMixSum(150.0f));
    EXPECT_FLOAT_EQ(r.m_MixAndDOptDes.m_fMixSum, 1.0f);
    EXPECT_TRUE(page.SetMixSum(100.0f));
    // A mixture row shows its bounds in per cent in the LB and UB columns.
    EXPECT_EQ(page.m_Rows[2], "C|C |50.0%|60.0%");

    // Adjust and undo: the text follows and the bounds come back.
    page.OnAdjustSimplex();
    EXPECT_EQ(page.m_sAdjustText, "Undo Adjust");
    // The return value 0 confirms the adjusted region as a simplex. The upper bound of A has to
    // fall below 1 for this, since C already takes at least half of the mixture.
    EXPECT_EQ(r.m_MixAndDOptDes.TestSimplexRegion(), 0);
    EXPECT_LT(Bound(r.m_MixAndDOptDes.m_MixVarArray[0], 1), 1.0f);
    EXPECT_NE(page.m_Rows[0], "A|A |0.0%|100.0%");
    page.OnAdjustSimplex();
    EXPECT_EQ(page.m_sAdjustText, "Adjust to &Simplex");
    // The second call of the same method undoes the first, so the bounds from before the
    // adjustment must be kept until then and not be worked out from the adjusted ones.
    EXPECT_NEAR(Bound(r.m_MixAndDOptDes.m_MixVarArray[0], 1), 1.0f, 1e-6);
    EXPECT_EQ(page.m_Rows[0], "A|A |0.0%|100.0%");

    // The constraint box shows for mixture designs; ticked, Next goes to the constraint page.
    EXPECT_TRUE(page.m_bConstraintShown);
    EXPECT_TRUE(page.m_bConstraintEnabled);
    page.OnConstraintCheck(true);
    // With the box ticked Next answers 0 instead of the 6003 of the plain mixture road above, and
    // it marks the constraints as used in two places, the record and its mixture part.
    EXPECT_EQ(page.OnWizardNext(), 0);
    EXPECT_TRUE(r.m_bMixConstraints);
    EXPECT_TRUE(r.m_MixAndDOptDes.m_bUseConstraints);

    // A D-optimal process page: off with one variable, refused with a category variable.
    CDesignDlgs d;
    // No components and one process variable of three levels. A constraint ties several variables
    // together, so the box is shown but stays disabled until a second variable exists.
    Fill(d, {}, {3}, IDCD_D_OPTIMAL_NON_MIX);
    CDefDesVarsModel proc(&d, false, 6003);
    ASSERT_TRUE(proc.OnSetActive());
    EXPECT_TRUE(proc.m_bConstraintShown);
    EXPECT_FALSE(proc.m_bConstraintEnabled);
    d.m_DesVarArray.push_back(Process(1, 2, true));
    // The variable was added to the record directly, so the page has to be told to work out its
    // controls again.
    proc.EnableControls();
    EXPECT_TRUE(proc.m_bConstraintEnabled);
    hooks.boxes.clear();
    // The category variable does not disable the box. The refusal comes on the click, which shows
    // one message, takes the tick back and leaves the record without constraints.
    proc.OnConstraintCheck(true);
    EXPECT_FALSE(proc.m_bConstraintChecked);
    EXPECT_FALSE(d.m_bProcConstraints);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(
        hooks.boxes[0].text,
        "It is not possible to use multi-linear constraints in a design containing category variables.");
}

TEST(ModelPage, EffectClassesFollowTheVariablesAndTheBoxesShowTheModel)
{
    test::ScriptedHooks hooks;
    {
        // Three components and two process variables, one of them two-level: its square is left out.
        CDesignDlgs r;
        // The variables are A, B, C, P3 with two levels and P4 with three, at the positions 0 to
        // 4. With two components or more and two process variables, each of the four effect
        // classes has something to offer.
        Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {2, 3});
        CDefineModelModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        for (int32_t id : {IDC_MIX_INT_SQU, IDC_PROC_INT, IDC_PROC_SQU, IDC_MIX_PROC_INT}) {
            EXPECT_TRUE(page.BoxEnabled(id)) << id;
            EXPECT_EQ(page.BoxState(id), BOX_UNCHECKED) << id;
        }
        page.OnEffectClass(IDC_PROC_SQU);
        // Position 4 is P4. P3 has two levels, which cannot show curvature, so the class holds one
        // square and is fully checked with that one alone.
        EXPECT_EQ(r.m_ModelTerms.GetSquareTerms(), CVarWord(4));
        EXPECT_EQ(page.BoxState(IDC_PROC_SQU), BOX_CHECKED);
        ASSERT_EQ(page.m_Terms.size(), 1u);
        EXPECT_EQ(page.m_Terms[0], "P4**2");
        // A box shown indeterminate becomes checked; a checked box unchecked.
        r.m_ModelTerms.GetCrossTerms().AddSorted(Pair(1, 2));
        // The interaction was put into the model directly, so the boxes must be refreshed by hand.
        // A with B is one of the six terms of this class, three interactions and three squares,
        // hence the indeterminate state.
        page.UpdateModelControls();
        EXPECT_EQ(page.BoxState(IDC_MIX_INT_SQU), BOX_INDETERMINATE);
        page.OnEffectClass(IDC_MIX_INT_SQU);
        EXPECT_EQ(page.BoxState(IDC_MIX_INT_SQU), BOX_CHECKED);
        // Completing the class must not add A with B a second time: three components have exactly
        // three pairs.
        EXPECT_EQ(r.m_ModelTerms.GetCrossTerms().GetCount(), 3);
        // Positions 0 to 2 are the squares of A, B and C. Position 4 is the square of P4 from the
        // earlier click, which belongs to another class and must stay.
        EXPECT_EQ(r.m_ModelTerms.GetSquareTerms(), CVarWord(0, 2) | CVarWord(4));
        page.OnEffectClass(IDC_MIX_INT_SQU);
        EXPECT_EQ(page.BoxState(IDC_MIX_INT_SQU), BOX_UNCHECKED);
        EXPECT_EQ(r.m_ModelTerms.GetCrossTerms().GetCount(), 0);
        EXPECT_EQ(page.OnWizardNext(), 6038);
    }
    {
        // Seven variables: no squares, and their classes are emptied on activation.
        CDesignDlgs r;
        // The process variables have three levels here, so it is the number of variables, 3 + 4 =
        // 7, that rules the squares out and not their levels.
        Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {3, 3, 3, 3});
        r.m_ModelTerms.AddSquareTerm(1);
        r.m_ModelTerms.AddSquareTerm(5);
        CDefineModelModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_FALSE(page.BoxEnabled(IDC_MIX_INT_SQU));
        EXPECT_FALSE(page.BoxEnabled(IDC_PROC_SQU));
        EXPECT_TRUE(page.BoxEnabled(IDC_PROC_INT));
        EXPECT_TRUE(page.BoxEnabled(IDC_MIX_PROC_INT));
        // One square of a component and one of a process variable were put in before. Disabling
        // the boxes alone would leave both in the model with no box to remove them, so activation
        // has to clear them.
        EXPECT_EQ(r.m_ModelTerms.GetNumSquareTerms(), 0);
    }
    {
        // Ten variables of a D-optimal design: main effects only, every box off.
        CDesignDlgs r;
        Fill(r, {}, std::vector<int32_t>(10, 3), IDCD_D_OPTIMAL_NON_MIX);
        // An interaction left in the model on purpose, which activation must remove at ten
        // variables.
        r.m_ModelTerms.GetCrossTerms().AddSorted(Pair(1, 2));
        CDefineModelModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        for (int32_t id : {IDC_MIX_INT_SQU, IDC_PROC_INT, IDC_PROC_SQU, IDC_MIX_PROC_INT})
            EXPECT_FALSE(page.BoxEnabled(id)) << id;
        // The count covers interactions and squares, not main effects, so 0 is right for a model
        // that still has its ten main effects.
        EXPECT_EQ(r.m_ModelTerms.GetNumTerms(), 0);
        // Without components Next goes to 6008, while the mixture records in this test and the
        // next one go to 6038.
        EXPECT_EQ(page.OnWizardNext(), 6008);
    }
}

TEST(ModelPage, IncompleteMixtureTermsKeepThePageAndModifyWritesTheChosenTerms)
{
    // The terms among components are taken together or not at all. The rule covers squares as well
    // as interactions, so three interactions without squares still break it.
    const std::string k6123 =
        "If one or more of the selected interaction and square effects contains mixture variables,  then all "
        "interactions and squares effects made from mixture variables must be included.";
    // The rule for mixed interactions works per process variable: once one component interacts
    // with it, the remaining components must too.
    const std::string k6124 =
        "At least one of the selected interaction effects is an interaction between a mixture variable and a "
        "process variable.  When this is the case all interactions between this process variable and all "
        "other "
        "mixture variables must be included.";
    // With three components the complete mixture part is three pairs and three squares. Process
    // variable 4 needs the pairs with 1, 2 and 3, so two of them are refused, but it needs no
    // mixture squares.
    struct SCase {
        const char* sName;
        std::vector<CVarWord> cross;
        bool bMixSquares;
        int32_t nAnswer;
        std::string sMessage;
    } cases[] = {
        {"one mixture interaction", {Pair(1, 2)}, false, -1, k6123},
        {"all mixture interactions, no squares", {Pair(1, 2), Pair(1, 3), Pair(2, 3)}, false, -1, k6123},
        {"all mixture terms", {Pair(1, 2), Pair(1, 3), Pair(2, 3)}, true, 6038, ""},
        {"process 4 with two of three components", {Pair(1, 4), Pair(2, 4)}, false, -1, k6124},
        {"process 4 with all components", {Pair(1, 4), Pair(2, 4), Pair(3, 4)}, false, 6038, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        test::ScriptedHooks hooks;
        CDesignDlgs r;
        Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {3});
        // The terms are in the model before the page is activated. With four variables activation
        // leaves them alone, so an incomplete choice is found by Next and not earlier.
        for (const CVarWord& w : c.cross)
            r.m_ModelTerms.GetCrossTerms().AddSorted(w);
        if (c.bMixSquares)
            r.m_ModelTerms.GetSquareTerms() = CVarWord(0, 2);
        CDefineModelModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_EQ(page.OnWizardNext(), c.nAnswer);
        if (c.sMessage.empty()) {
            EXPECT_TRUE(hooks.boxes.empty());
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.sMessage);
        }
    }

    // Modify: the dialog sees the names and the mixture count, OK writes back, Cancel does not.
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {3});
    CDefineModelModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    bool bOk = false;
    // Stands in for the modal dialog. It captures bOk by reference, so one callback plays Cancel
    // on the first call and OK on the second.
    page.m_RunTermDlg = [&](CSet& set, const std::vector<std::string>& names, int32_t nMix) {
        // Names come with the components first, so nMix tells the dialog that the first three
        // belong to the mixture and the rest are process variables.
        EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "P3"}));
        EXPECT_EQ(nMix, 3);
        CInteractionTermSet t;
        set.GetIntSquTerms(&t);
        t.GetCrossTerms().AddSorted(Pair(1, 4));
        t.GetCrossTerms().AddSorted(Pair(2, 4));
        t.GetCrossTerms().AddSorted(Pair(3, 4));
        // The set is changed even when the answer will be Cancel. The model staying empty after
        // the first OnModify therefore proves that the page decides by the result and not by what
        // the dialog did to its set.
        set.SetIntSquTerms(t);
        return bOk;
    };
    page.OnModify();
    EXPECT_EQ(r.m_ModelTerms.GetNumTerms(), 0);
    bOk = true;
    page.OnModify();
    EXPECT_EQ(r.m_ModelTerms.GetCrossTerms().GetCount(), 3);
    // The three pairs with P3 are the whole class of mixture and process interactions here, so OK
    // must also refresh the box to fully checked.
    EXPECT_EQ(page.BoxState(IDC_MIX_PROC_INT), BOX_CHECKED);
    EXPECT_EQ(page.m_Terms.size(), 3u);
}

TEST(PurposePage, ThePurposeFollowsTheModel)
{
    const std::string k6126 = "Sorry, your choice of purpose is inconsistent with the model you specified in "
                              "the previous dialog.  To "
                              "fix this, you may either:\n- select \"Optimization\" as purpose\n- or go back "
                              "to the Define Model dialog "
                              "and remove the Mixture interactions and squares from your model.";
    // Shared by the blocks below. The refusal in the third block expects exactly one box, so the
    // two blocks before it must not show any.
    test::ScriptedHooks hooks;
    {
        // Two components alone: nothing changes.
        CDesignDlgs r;
        // With two components the page applies no purpose, so the design kind keeps the 0 it had
        // before.
        Fill(r, {{0, 1}, {0, 1}});
        CDesignPurposeModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_EQ(r.m_MixAndDOptDes.m_nMixDesignKind, 0);
    }
    {
        // Seven variables: optimisation off, screening applied (axial without end points).
        CDesignDlgs r;
        // Three components and four process variables reach the limit of seven, although the model
        // itself has no interactions or squares.
        Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {3, 3, 3, 3});
        CDesignPurposeModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_FALSE(page.m_bOptimizationEnabled);
        EXPECT_EQ(page.Purpose(), MIXPURPOSE_SCREENING);
        EXPECT_EQ(r.m_MixAndDOptDes.m_nMixDesignKind, MIXDES_AXIAL);
        EXPECT_FALSE(r.m_MixAndDOptDes.m_bEndPoints);
    }
    {
        // Mixture interactions: optimisation first; screening is refused and changes nothing.
        CDesignDlgs r;
        Fill(r, {{0, 1}, {0, 1}, {0, 1}});
        // Three pairs and three squares make the mixture part of the model complete. An axial
        // screening design does not fit such a model, which is why OnScreening is refused below.
        r.m_ModelTerms.AddAllCrossTerms();
        r.m_ModelTerms.GetSquareTerms() = CVarWord(0, 2);
        CDesignPurposeModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_EQ(page.Purpose(), MIXPURPOSE_OPTIMIZATION);
        EXPECT_EQ(r.m_MixAndDOptDes.m_nMixDesignKind, MIXDES_CENTROID);
        EXPECT_TRUE(r.m_MixAndDOptDes.m_bInteriorPoints);
        page.OnScreening();
        // The refusal leaves the purpose as it was, so the user sees the message and the old
        // choice together.
        EXPECT_EQ(page.Purpose(), MIXPURPOSE_OPTIMIZATION);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, k6126);
        // Uniform coverage is always there below 16 variables: the recommended lattice.
        page.OnCoverage();
        EXPECT_EQ(r.m_MixAndDOptDes.m_nMixDesignKind, MIXDES_LATTICE);
        // Choosing a purpose also applies its recommended design to the record. For coverage with
        // three components that is a lattice of degree 5.
        EXPECT_EQ(r.m_MixAndDOptDes.m_nLatticeDegree, 5);
    }
    {
        // Sixteen variables with coverage stored: coverage off and the purpose chosen anew.
        CDesignDlgs r;
        Fill(r, std::vector<std::pair<float, float>>(16, {0.0f, 1.0f}));
        r.m_MixAndDOptDes.m_nMixPurpose = MIXPURPOSE_COVERAGE;
        // Purpose and kind are stored as if coverage had been chosen earlier with fewer
        // components. With sixteen the page must not keep a purpose whose button is disabled, and
        // it falls back to screening.
        r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
        CDesignPurposeModel page(&r);
        page.m_nLastApplied = 0;
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_FALSE(page.m_bCoverageEnabled);
        EXPECT_EQ(page.Purpose(), MIXPURPOSE_SCREENING);
    }
}

TEST(MixtureTypePage, PointsFollowTheTypeAndTheCandidateLimitCountsInSixtyFourBits)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}});
    r.m_MixAndDOptDes.m_nMixPurpose = MIXPURPOSE_COVERAGE;
    r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    // Stored on purpose below the recommended degree 5, so the page has to keep the stored choice
    // and name the recommendation separately.
    r.m_MixAndDOptDes.m_nLatticeDegree = 2;
    CMixDesTypeModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    EXPECT_EQ(page.m_sRecommended, "Lattice design of degree 5");
    // A linear model: lattice and axial, no centroid.
    EXPECT_TRUE(page.m_bLatticeEnabled);
    EXPECT_FALSE(page.m_bCentroidEnabled);
    EXPECT_TRUE(page.m_bAxialEnabled);
    // A lattice of degree 2 over three components has 6 points: the three pure components and the
    // three half-and-half blends.
    EXPECT_EQ(page.m_nPoints, 6);
    // Spin positions count from 0 and degrees from 1, so position 1 is degree 2, and moving to
    // position 2 gives degree 3.
    EXPECT_EQ(page.m_nSpinPos, 1);
    page.OnSpin(2);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nLatticeDegree, 3);
    EXPECT_EQ(page.m_nPoints, r.GetNumSimplexPoints());
    EXPECT_GT(page.m_nPoints, 6);
    // A degree outside the page's range is ignored, and the last accepted one stays in the record.
    page.OnDegree(9);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nLatticeDegree, 3);
    // The handler is called directly, so it runs although the button is off for this linear model.
    // The degree has no meaning for a centroid, hence its control goes off.
    page.OnCentroid();
    EXPECT_EQ(page.m_nPoints, r.GetNumSimplexPoints());
    EXPECT_FALSE(page.m_bDegreeEnabled);
    page.OnReset();
    EXPECT_EQ(page.Kind(), MIXDES_LATTICE);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nLatticeDegree, 5);
    // Degree 5 over three components gives 7 * 6 / 2 = 21 points. The overall centroid needs
    // thirds, which fifths cannot form, so no point is set aside as a centre sample.
    EXPECT_EQ(page.m_nPoints, 21);
    EXPECT_EQ(page.OnWizardNext(), 6008);
    EXPECT_TRUE(hooks.boxes.empty());

    // Candidates: exactly the limit passes, one level combination more does not.
    CDesignDlgs c;
    // Two process variables of 20 levels have 400 combinations. With 25 mixture points that makes
    // 25 * 400 = 10000 candidates, the limit itself, and with 26 it makes 10400.
    Fill(c, {{0, 1}, {0, 1}, {0, 1}}, {20, 20});
    EXPECT_EQ(CountMixtureCandidates(c, 25), 10000);
    EXPECT_EQ(CountMixtureCandidates(c, 26), 10400);

    // Sixteen four-level process variables: 4^16 wraps a 32-bit count to 0; it is refused.
    CDesignDlgs big;
    Fill(big, {{0, 1}, {0, 1}, {0, 1}}, std::vector<int32_t>(16, 4));
    big.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_AXIAL;
    big.m_MixAndDOptDes.m_bEndPoints = false;
    // Held in 64 bits because the expected message shifts it left by 32, which multiplies it by
    // 4^16 = 2^32. In a 32-bit type that shift would be undefined.
    const int64_t nPoints = big.GetNumSimplexPoints();
    ASSERT_GT(nPoints, 0);
    // Activation does not count the candidates as an error. The limit is applied by Next, so the
    // boxes are cleared in between to tie the single message to that call.
    CMixDesTypeModel bigPage(&big);
    ASSERT_TRUE(bigPage.OnSetActive());
    hooks.boxes.clear();
    EXPECT_EQ(bigPage.OnWizardNext(), -1);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Too many candiate points: " + std::to_string(nPoints << 32) +
                  ".\r\nThe maximum number of candidate points is 10000.\r\nTry to reduce "
                  "number of points by removing some process variables or reducing the "
                  "lattice order.");
}

} // namespace

namespace {
TEST(MixtureRoad, TheSummaryCountsTheMixturePointsWithoutCubeCounts)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}});
    r.m_MixAndDOptDes.m_nMixPurpose = MIXPURPOSE_COVERAGE;
    r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    r.m_MixAndDOptDes.m_nLatticeDegree = 2;
    CSummaryModel s(&r, 6027);
    // Activating the summary has to work for a mixture without an internal error, and afterwards
    // the record holds a new design, as the last check confirms.
    ASSERT_TRUE(s.OnSetActive());
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_EQ(s.m_sDesignName, "Lattice Design");
    EXPECT_EQ(s.m_sCubeLabel, "Main Experiments:");
    // The field normally used for cube samples carries the 6 points of the degree 2 lattice here,
    // which is why its label reads "Main Experiments:".
    EXPECT_EQ(s.m_nCube, 6);
    EXPECT_EQ(s.m_nMixVars, 3);
    EXPECT_EQ(s.m_sDesVarsLabel, "Process Variables:");
    ASSERT_NE(r.GetNewDesign(), nullptr);
}
} // namespace

namespace {
TEST(GeneratePage, PointRangeGenerationOfferAndNext)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {}, {2, 2, 2}, IDCD_D_OPTIMAL_NON_MIX);
    // Fill marks variables of two levels as two-level, so the type is changed afterwards. The loop
    // takes references, since a copy would leave the record as it was.
    for (CVar& v : r.m_DesVarArray)
        v.SetVarLevelType(VL_REAL_VALUE);
    CGenerateDesignModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    // Three main terms, no squares: 4 to 10000, default 7; no combination for a D-optimal design.
    EXPECT_EQ(page.m_nPointsMin, 4);
    EXPECT_EQ(page.m_nPointsMax, 10000);
    EXPECT_EQ(page.m_nPoints, 7);
    EXPECT_FALSE(page.m_bFullEnabled);
    // Here -1 stands for no combination at all, in step with the disabled full factorial choice.
    // Next stays off because nothing has been generated yet.
    EXPECT_EQ(page.m_nCombination, -1);
    EXPECT_FALSE(page.m_bNextEnabled);

    page.OnGenerate(page.m_nPoints);
    // The streamed boxes[0] is evaluated just when the assertion fails, which means a box exists,
    // so the index is valid.
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    // The status bar said what was going on and has its idle text back.
    EXPECT_NE(std::find(hooks.statusTexts.begin(), hooks.statusTexts.end(), "Generating design..."),
              hooks.statusTexts.end());
    ASSERT_FALSE(hooks.statusTexts.empty());
    EXPECT_EQ(hooks.statusTexts.back(), "For Help, press F1");
    ASSERT_TRUE(page.m_bNextEnabled);
    EXPECT_TRUE(page.m_bSol1Enabled);
    EXPECT_EQ(page.m_nChosen, 1);
    ASSERT_NE(r.m_MixAndDOptDes.m_pDoptResult, nullptr);
    const size_t nPicked = r.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints.size();
    // The selection runs for one size below the entered number up to two above it, so 7 gives the
    // sizes 6 to 9 and the chosen one has at least 6 points.
    EXPECT_GE(nPicked, 6u);
    EXPECT_NE(page.m_sSol1.find(" Design Points, Condition No.:"), std::string::npos) << page.m_sSol1;
    // The text is compared up to the number, because the reference value behind it is calculated.
    EXPECT_EQ(
        page.m_sConditionRef.rfind("Condition Number to correctly explore the experimental region:   ", 0),
        0u);
    // Copied as a value before the second run, because that run writes its result into the same
    // record. A lower condition number is the better one.
    const float fBest = r.m_MixAndDOptDes.m_DoptPoints.m_fConditionNo;
    // A second run of the same size never makes the offer worse.
    page.OnGenerate(page.m_nPoints);
    EXPECT_LE(r.m_MixAndDOptDes.m_DoptPoints.m_fConditionNo, fBest);

    // Next turns the chosen points into a new design in the record, and the file type code below
    // shows that it is a D-optimal one.
    EXPECT_EQ(page.OnWizardNext(), 6027);
    ASSERT_NE(r.m_pNewDesign, nullptr);
    EXPECT_EQ(r.m_pNewDesign->GetFileTypeCode(), FTC_DATA_DES_DOPTIMAL);
    // Back drops the candidates.
    EXPECT_EQ(page.OnWizardBack(), 0);
    EXPECT_EQ(r.m_MixAndDOptDes.m_pDoptResult, nullptr);
}

// A number below the page's least is raised to it, and the note says one thing: the least is the
// least number the page generates around (a margin over the model's terms), never a number of
// points, and the points are the sizes run around it (one below it, unless the model takes more,
// to two above), so that a solution one below it is offered as it is.
TEST(GeneratePage, ATooSmallNumberOfPointsIsRaisedToThePagesLeastAndSaysWhatRan)
{
    // nMin is terms plus margin, where the margin is 4 with squares and 1 without. Three variables
    // have 3 main effects, 3 interactions and 3 squares, so 9 + 4 = 13, and the sizes run are 12
    // to 15. Two variables have 2 + 1 + 2 = 5 terms, so 9 and the sizes 8 to 11. The linear model
    // has 3 + 1 = 4; size 3 would be fewer points than its 4 parameters, so its sizes are 4 to 6.
    struct SCase {
        const char* sName;
        std::vector<CVarWord> cross;
        bool bSquares;
        int32_t nVars;
        int32_t nTyped;
        int32_t nMin;
        const char* sNote;
    } cases[] = {
        {"a quadratic model of three variables",
         {Pair(1, 2), Pair(1, 3), Pair(2, 3)},
         true,
         3,
         10,
         13,
         "Generated around 13 instead of 10, the least number this page takes for this model (its 9 terms "
         "with square terms and 4 more): the selection ran for 12 to 15 design points."},
        {"a quadratic model of two variables, 8 typed",
         {Pair(1, 2)},
         true,
         2,
         8,
         9,
         "Generated around 9 instead of 8, the least number this page takes for this model (its 5 terms with "
         "square terms and 4 more): the selection ran for 8 to 11 design points."},
        {"the least of a linear model, without centre points", {}, false, 3, 4, 4, ""},
        {"below the least of a linear model",
         {},
         false,
         3,
         2,
         4,
         "Generated around 4 instead of 2, the least number this page takes for this model (its 3 terms and "
         "1 "
         "more): the selection ran for 4 to 6 design points."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        test::ScriptedHooks hooks;
        CDesignDlgs r;
        // Three-level variables: squares are possible and the design has no centre points.
        Fill(r, {}, std::vector<int32_t>(size_t(c.nVars), 3), IDCD_D_OPTIMAL_NON_MIX);
        for (CVar& v : r.m_DesVarArray)
            v.SetVarLevelType(VL_REAL_VALUE);
        for (CVarWord w : c.cross)
            r.m_ModelTerms.GetCrossTerms().AddSorted(w);
        if (c.bSquares) {
            // A single number makes a word with that one position, so this starts with variable 1
            // at position 0 and the loop adds the rest. For three variables the result covers the
            // positions 0, 1 and 2.
            CVarWord all(0);
            for (int32_t i = 1; i < c.nVars; ++i)
                all = all | CVarWord(i);
            r.m_ModelTerms.GetSquareTerms() = all;
        }
        // The minimums in the table are those of a design without centre points, so the row stops
        // here if the record has some.
        ASSERT_EQ(r.GetNumCenterPoints(NUM_NEW, false), 0);
        CGenerateDesignModel page(&r);
        ASSERT_TRUE(page.OnSetActive());
        EXPECT_EQ(page.m_nPointsMin, c.nMin);
        // A number below the minimum is no error: the page generates with the minimum and explains
        // it in the note, without a box. In the row that types exactly the minimum the note stays
        // empty.
        page.OnGenerate(c.nTyped);
        ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        EXPECT_TRUE(hooks.internalErrors.empty());
        // The page shows the number it generated with, and why when that is not the one typed.
        EXPECT_EQ(page.m_nPointsUsed, c.nMin);
        EXPECT_EQ(page.m_sPointsNote, c.sNote);
        // Tests the first character, so an empty note skips the check. With a note, it must come
        // first in the information text, before the chosen solution.
        if (*c.sNote) {
            EXPECT_EQ(page.m_sInfo.rfind(std::string(c.sNote) + "\r\nChosen: ", 0), 0u) << page.m_sInfo;
        }
        ASSERT_TRUE(page.m_bNextEnabled);
        // Each offered solution has as many points as the model has parameters and one of the sizes run.
        const int32_t nParams = int32_t(c.nVars + c.cross.size() + (c.bSquares ? c.nVars : 0)) + 1;
        // The second solution may be empty. Each solution text starts with its number of points,
        // and stoi reads those digits and stops at the words after them. For the first row the
        // number must lie between 12 and 15, which is also above the 10 parameters of that model.
        for (const std::string& s : {page.m_sSol1, page.m_sSol2}) {
            if (!s.empty()) {
                EXPECT_GE(std::stoi(s), nParams) << s;
                EXPECT_GE(std::stoi(s), c.nMin - 1) << s;
                EXPECT_LE(std::stoi(s), c.nMin + 2) << s;
            }
        }
        // The points stored in the record are checked separately from the offered texts, because
        // Next works from the record.
        EXPECT_GE(int32_t(r.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints.size()), nParams);
    }
}

TEST(GeneratePage, ClassicalMixtureWithProcessVariablesCombinesEveryLevel)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {3});
    r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    r.m_MixAndDOptDes.m_nLatticeDegree = 2;
    // Makes sure that the record takes the way over a candidate list, without which the page under
    // test would not apply.
    ASSERT_TRUE(r.IsDoptArrayUsed());
    CGenerateDesignModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    EXPECT_TRUE(page.m_bFullEnabled);
    // The lattice has 6 points and the process variable 3 levels, so the full combination has 18
    // runs. The product is taken in 64 bits because many process variables can exceed 32.
    EXPECT_EQ(page.m_nCombination, int64_t(r.GetNumSimplexPoints()) * 3);
    page.OnFullFactorial(true);
    // The full combination needs no selection, so Next opens without a run and Generate is
    // switched off.
    EXPECT_TRUE(page.m_bNextEnabled);
    EXPECT_FALSE(page.m_bGenerateEnabled);
    // The mixture goes on to 6029, while the D-optimal design without components goes to 6027.
    EXPECT_EQ(page.OnWizardNext(), 6029);
    EXPECT_TRUE(hooks.boxes.empty());
}
} // namespace

namespace {
TEST(GeneratePage, ClassicalMixtureWithAProcessVariableSelectsDOptimalPoints)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {3});
    r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    r.m_MixAndDOptDes.m_nLatticeDegree = 2;
    CGenerateDesignModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    // The same record as in the previous test, but the page starts with the D-optimal selection,
    // and the full combination has to be asked for.
    EXPECT_FALSE(page.IsFullFactorial());
    page.OnGenerate(page.m_nPoints);
    ASSERT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    // The status bar said what was going on and has its idle text back.
    EXPECT_NE(std::find(hooks.statusTexts.begin(), hooks.statusTexts.end(), "Generating design..."),
              hooks.statusTexts.end());
    // Needed before back(), which has undefined behaviour on an empty vector.
    ASSERT_FALSE(hooks.statusTexts.empty());
    EXPECT_EQ(hooks.statusTexts.back(), "For Help, press F1");
    ASSERT_TRUE(page.m_bNextEnabled);
    EXPECT_FALSE(r.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints.empty());
    // The selected points lead to the same page as the full combination does.
    EXPECT_EQ(page.OnWizardNext(), 6029);
}
} // namespace

namespace {
TEST(MixtureTypePage, AnExtendedLatticeOfDegreeTwoIsRaisedToFour)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}});
    // The extension is set up through its fields alone: the existing degree says what is being
    // extended, and m_nLatticeDegree starts at the same value, which is no increase yet.
    r.m_bExtend = true;
    r.m_nExtend = DES_EXT_INC_LATTICE_DEGREE;
    r.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    r.m_MixAndDOptDes.m_nExiLatticeDegree = 2;
    r.m_MixAndDOptDes.m_nLatticeDegree = 2;
    CMixDesTypeModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    // The new lattice has to contain the points already run. Degree 2 uses the proportions 0, 1/2
    // and 1; quarters include them, thirds have no 1/2. So degree 3 is skipped, and the range
    // closes to 4 alone.
    EXPECT_EQ(r.m_MixAndDOptDes.m_nLatticeDegree, 4);
    EXPECT_EQ(page.m_nDegreeMin, 4);
    EXPECT_EQ(page.m_nDegreeMax, 4);
    EXPECT_TRUE(page.m_bLatticeEnabled);
    EXPECT_FALSE(page.m_bCentroidEnabled);
    EXPECT_FALSE(page.m_bAxialEnabled);
    // The degree is refused even though it is higher than the existing one, since it lies outside
    // the range from 4 to 4.
    page.OnDegree(3);
    EXPECT_EQ(r.m_MixAndDOptDes.m_nLatticeDegree, 4);
    // On the extend road both neighbours differ: Back goes to the extension-type page and Next to
    // 6017 instead of 6008.
    EXPECT_EQ(page.OnWizardBack(), 6026);
    EXPECT_EQ(page.OnWizardNext(), 6017);
}
} // namespace

namespace {
// The ending of the model page's text as long as squares can be added; the texts for seven and for
// ten variables below have endings of their own.
const char* kBoxes =
    "\r\nCheck a box to add every effect of its class, clear it to remove them, or choose single "
    "effects with Modify.";
const char* kPurposeTail = "\r\nThe purpose must agree with the model of the previous page; the next page "
                           "proposes the mixture design.";

TEST(InformationPanes, TheModelPageCountsItsTermsAndSaysWhyBoxesAreOff)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}}, {2, 3});
    CDefineModelModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    // The steps build on each other, and the first does nothing so that the text after activation
    // is checked as well. Three components bring 3 interactions and 3 squares, the pair of process
    // variables adds a fourth interaction, and the second click on the mixture class takes its six
    // terms away. That leaves 1 interaction, which also checks the singular word.
    const std::pair<std::function<void()>, std::string> steps[] = {
        {[] {}, "The model: the main effects of 5 Variables, 0 Interactions, 0 Squares."},
        {[&] { page.OnEffectClass(IDC_MIX_INT_SQU); },
         "The model: the main effects of 5 Variables, 3 Interactions, 3 Squares."},
        {[&] { page.OnEffectClass(IDC_PROC_INT); },
         "The model: the main effects of 5 Variables, 4 Interactions, 3 Squares."},
        {[&] { page.OnEffectClass(IDC_MIX_INT_SQU); },
         "The model: the main effects of 5 Variables, 1 Interaction, 0 Squares."},
    };
    for (const auto& [step, sInfo] : steps) {
        step();
        EXPECT_EQ(page.m_sInfo, sInfo + kBoxes);
    }
    CDesignDlgs seven;
    Fill(seven, {{0, 1}, {0, 1}, {0, 1}}, {3, 3, 3, 3});
    CDefineModelModel noSquares(&seven);
    ASSERT_TRUE(noSquares.OnSetActive());
    EXPECT_EQ(noSquares.m_sInfo,
              "The model: the main effects of 7 Variables, 0 Interactions, 0 Squares.\r\nWith 7 "
              "or more variables no squares can be added. Check a box to add its "
              "interactions, or choose single effects with Modify.");
    CDesignDlgs ten;
    Fill(ten, {}, std::vector<int32_t>(10, 3), IDCD_D_OPTIMAL_NON_MIX);
    // Put in so that the 0 Interactions in the text shows the model after the clean-up on
    // activation and not the one that was handed in.
    ten.m_ModelTerms.GetCrossTerms().AddSorted(Pair(1, 2));
    CDefineModelModel mainOnly(&ten);
    ASSERT_TRUE(mainOnly.OnSetActive());
    EXPECT_EQ(mainOnly.m_sInfo,
              "The model: the main effects of 10 Variables, 0 Interactions, 0 Squares.\r\nWith "
              "10 or more variables the model keeps the main effects only.");
}

TEST(InformationPanes, ThePurposeAndTypePagesDescribeTheChosenDesign)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {{0, 1}, {0, 1}, {0, 1}});
    // A complete mixture part in the model makes optimization the purpose chosen on activation,
    // which is the text expected first.
    r.m_ModelTerms.AddAllCrossTerms();
    r.m_ModelTerms.GetSquareTerms() = CVarWord(0, 2);
    CDesignPurposeModel purpose(&r);
    ASSERT_TRUE(purpose.OnSetActive());
    const std::string kOptimization =
        "Optimization: a simplex-centroid design with interior points; the model "
        "includes the mixture interactions and squares.";
    EXPECT_EQ(purpose.m_sInfo, kOptimization + kPurposeTail);
    // A refused purpose leaves the text of the one kept.
    purpose.OnScreening();
    EXPECT_EQ(purpose.m_sInfo, kOptimization + kPurposeTail);
    // The purpose page leaves coverage and its lattice in the record r, and the type page below
    // takes its recommendation from there.
    purpose.OnCoverage();
    EXPECT_EQ(purpose.m_sInfo,
              std::string("Uniform coverage: a simplex-lattice design spreads the samples evenly "
                          "over the mixture region, as a calibration needs.") +
                  kPurposeTail);
    CDesignDlgs seven;
    Fill(seven, {{0, 1}, {0, 1}, {0, 1}}, {3, 3, 3, 3});
    CDesignPurposeModel screening(&seven);
    ASSERT_TRUE(screening.OnSetActive());
    // The last line about optimization appears because seven variables switch it off. The pages
    // above have three variables and no such line.
    EXPECT_EQ(screening.m_sInfo,
              std::string("Screening: an axial design shows which mixture variables matter; "
                          "the model has no mixture interactions or squares.") +
                  kPurposeTail + "\r\nOptimization needs 6 variables or fewer.");

    // The coverage purpose recommends the lattice of degree 5; a lattice of degree 2 is chosen.
    r.m_MixAndDOptDes.m_nLatticeDegree = 2;
    CMixDesTypeModel type(&r);
    ASSERT_TRUE(type.OnSetActive());
    const std::string kRecommended =
        "\r\nRecommended for the purpose: Lattice design of degree 5; Reset goes back to it.";
    EXPECT_EQ(type.m_sInfo, "Simplex-Lattice Design of degree 2: 6 Mixture Points." + kRecommended);
    // Degree 3 has 10 lattice points in theory. The blend of one third each is left out of the
    // count, which gives 9.
    type.OnDegree(3);
    // The centroid of the components is a centre sample, not a mixture point.
    EXPECT_EQ(type.m_sInfo, "Simplex-Lattice Design of degree 3: 9 Mixture Points." + kRecommended);
    type.OnCentroid();
    // Without interior points the centroid design keeps the three pure components and the three
    // half-and-half blends, so 6 points remain.
    type.OnInterior(false);
    EXPECT_EQ(type.m_sInfo, "Simplex-Centroid Design without interior points: " +
                                std::to_string(type.m_nPoints) + " Mixture Points." + kRecommended);
    EXPECT_EQ(type.m_nPoints, 6);
    // Reset brings back kind and degree together, from the centroid to the recommended lattice of
    // degree 5.
    type.OnReset();
    EXPECT_EQ(type.m_sInfo, "Simplex-Lattice Design of degree 5: 21 Mixture Points." + kRecommended);
}

TEST(InformationPanes, TheGeneratePageSaysWhatGenerateDoesAndWhatWasChosen)
{
    test::ScriptedHooks hooks;
    CDesignDlgs r;
    Fill(r, {}, {2, 2, 2}, IDCD_D_OPTIMAL_NON_MIX);
    for (CVar& v : r.m_DesVarArray)
        v.SetVarLevelType(VL_REAL_VALUE);
    CGenerateDesignModel page(&r);
    ASSERT_TRUE(page.OnSetActive());
    // The text before any run. The four neighbouring sizes are 6 to 9 for the default of 7 points.
    EXPECT_EQ(page.m_sInfo, "Enter the number of design points and press Generate: the D-optimal selection "
                            "runs for four neighbouring sizes and offers the two with the lowest condition "
                            "numbers.");
    page.OnGenerate(page.m_nPoints);
    // Stops here when nothing was generated, since an empty solution would make the expected text
    // below meaningless.
    ASSERT_FALSE(page.m_sSol1.empty());
    const std::string kTail =
        ".\r\nThe lower the condition number, the better the points explore the region; "
        "Generate again to look for a better one.";
    EXPECT_EQ(page.m_sInfo, "Chosen: " + page.m_sSol1 + kTail);
    // A second solution is not guaranteed, so choosing it is tested when there is one. The text
    // must then follow the choice.
    if (!page.m_sSol2.empty()) {
        page.OnSolution(2);
        EXPECT_EQ(page.m_sInfo, "Chosen: " + page.m_sSol2 + kTail);
    }

    CDesignDlgs mix;
    Fill(mix, {{0, 1}, {0, 1}, {0, 1}}, {3});
    mix.m_MixAndDOptDes.m_nMixDesignKind = MIXDES_LATTICE;
    mix.m_MixAndDOptDes.m_nLatticeDegree = 2;
    CGenerateDesignModel full(&mix);
    ASSERT_TRUE(full.OnSetActive());
    // The text changes with the box alone, without a run. The number is 6 lattice points times 3
    // levels, or 18.
    full.OnFullFactorial(true);
    EXPECT_EQ(full.m_sInfo, "Full factorial combination: every mixture point with every level combination of "
                            "the process variables, " +
                                std::to_string(int64_t(mix.GetNumSimplexPoints()) * 3) + " Design Points.");
    // Turning the full combination off brings back the prompt, since no selection has been made on
    // this page.
    full.OnFullFactorial(false);
    EXPECT_EQ(full.m_sInfo.rfind("Enter the number of design points", 0), 0u) << full.m_sInfo;
}
} // namespace
