// The analysis-of-effects sheet and its design-analysis base: pages and preselections by design,
// the calculator OK makes, the confounding in the estimated-effects list, the stored number of
// effects, the refusals of designs and the missing-value offers.

#include "DesignSheetFixture.h"
#include "PcaRegFixture.h"
#include "SetupFixture.h"

#include "base/MissingValue.h"
#include "calc/ResAoE2LCalc.h"
#include "calc/ResAoENLCalc.h"
#include "matrix/VarLevel.h"
#include "platform/UserHooks.h"
#include "setup/AoEDlg.h"
#include "store/Directory.h"
#include "support/ContinuousTable.h"

#include <gtest/gtest.h>

using namespace setup_test;
using namespace design_sheet_test;

namespace {

// Collects the captions in page order, so one comparison covers the number, the order and the
// wording of the tabs.
std::vector<std::string> Captions(const CSheetModel& s)
{
    std::vector<std::string> v;
    for (const SSheetPage& p : s.GetPages())
        v.push_back(p.sCaption);
    return v;
}

void ChooseSet(CSheetModel& s, int32_t nKey, int32_t nPosition)
{
    // Picks the entry by the set position stored with it and not by its place in the combo. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(s.Controls().SelectByData(nKey, IDC_SET_COMBO, nPosition));
    s.OnCommand(nKey, IDC_SET_COMBO, SN_SELCHANGE);
}

void TypeKeepOut(CSheetModel& s, int32_t nKey, const std::string& sText)
{
    s.Controls().UserSetText(nKey, IDC_KEEPOUT_EDIT, sText);
    s.OnCommand(nKey, IDC_KEEPOUT_EDIT, SN_CHANGE);
    // Moving the focus to the OK button makes the sheet check the text; OK itself is not pressed.
    s.OnFocus(0, SHEET_IDOK);
}

TEST(AoEDlg, DesignsChooseTheirSamplesPagesAndCalculator)
{
    // Each case gives a design with the sample set, the kind of calculator and the tabs it should
    // lead to. The second case adds one reference sample to the first: this brings a fourth page,
    // and the captions become shorter.
    struct Case {
        SDesignRequest design;
        const char* sSamples;
        bool bTwoLevel;
        std::vector<std::string> tabs;
    } cases[] = {
        {{IDCD_FULLFACT, 3, 0, 2, 0, 0},
         "Cube & Center Samples",
         true,
         {"Samples", "X-variables", "Y-variables"}},
        {{IDCD_FULLFACT, 3, 0, 2, 1, 0}, "Cube & Center Samples", true, {"Sam", "Ref Sam", "X-var", "Y-var"}},
        {{IDCD_FULLFACT, 2, 0, 0, 0, 1}, "Design Samples", false, {"Samples", "X-variables", "Y-variables"}},
    };
    for (const Case& c : cases) {
        // Each case gets new hooks and a new core, so boxes, errors and the run-time directory
        // start empty.
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        auto d = MakeDesign(c.design);
        ASSERT_NE(d, nullptr) << hooks.LastInternalError();
        CAoEDlg s(d.get(), false, false, 0);
        EXPECT_EQ(Captions(s), c.tabs);
        EXPECT_EQ(s.GetMainTemplate(), 10006);
        // The state of the controls is checked inside the runner, while the sheet is open and
        // before OK ends it. The design fixes the samples, so neither their combo nor the define
        // buttons may be used.
        ScriptedRunner runner([&](CSheetModel& m) {
            EXPECT_FALSE(m.Controls().IsEnabled(PAGE_SAMPLES, IDC_SET_COMBO));
            EXPECT_FALSE(m.Controls().IsEnabled(PAGE_SAMPLES, IDC_DEFINE));
            EXPECT_FALSE(m.Controls().IsEnabled(PAGE_XVARS, IDC_DEFINE));
            EXPECT_EQ(m.Controls().GetCheck(0, IDC_ISSUE_WARNINGS), 1);
            m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        });
        ASSERT_EQ(s.DoModal(), plat::IDOK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        EXPECT_EQ(s.GetSampleSet().GetSetName(), c.sSamples);
        EXPECT_EQ(s.GetXSet().GetSetName(), "Design Variables");
        EXPECT_EQ(s.GetYSet().GetSetName(), "Cont Non-Design Vars");
        EXPECT_EQ(s.IsTwoLevel(), c.bTwoLevel);
        CResData* calc = s.GetCalculator();
        // The two casts are checked as opposites: a two-level design must give the one calculator
        // and not the other, and any other design the reverse.
        EXPECT_EQ(dynamic_cast<CResAoE2LCalc*>(calc) != nullptr, c.bTwoLevel);
        EXPECT_EQ(dynamic_cast<CResAoENLCalc*>(calc) != nullptr, !c.bTwoLevel);
        auto* aoe = dynamic_cast<CResAnOfEffData*>(calc);
        ASSERT_NE(aoe, nullptr);
        EXPECT_EQ(aoe->GetIsTwoLevelDesign(), c.bTwoLevel);
        EXPECT_EQ(aoe->GetAnalysedEffects(), 1); // no interaction or square effects
        // Without reference samples the set stays unnamed.
        EXPECT_EQ(s.GetRefSampleSet().GetSetName(), c.design.nRefs > 0 ? "Reference Samples" : "");
        std::string sFile = "?";
        // Only the presence of the item is tested; its text is not compared.
        EXPECT_TRUE(core.core.GetRunTimeContextDir()->GetDirItemStr(DIR_AOE_ANALYSIS, "sFileName", sFile));
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    }
}

TEST(AoEDlg, TheEffectsListShowsTheConfounding)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    // A half fraction of four variables (resolution IV): two-variable interactions are aliased.
    auto d = MakeDesign({IDCD_FRACTFACT, 4, 8, 0, 0, 0});
    ASSERT_NE(d, nullptr) << hooks.LastInternalError();
    ASSERT_EQ(d->GetFileTypeCode(), 1001);
    CAoEDlg s(d.get(), false, false, 0);
    s.OnInitDialog();
    // Each line is the label, a bar and the name. In this design the main effects are aliased with
    // no other main effect or two-variable interaction, so their labels stand alone.
    EXPECT_EQ(s.GetEffectLines(), (std::vector<std::string>{"A|A", "B|B", "C|C", "D|D"}));
    const int32_t nInt = SetPosition(d->GetVarSets(), SET_DESIGNINTVARS);
    // Positions start at 1, and 0 would mean that the design has no such set.
    ASSERT_GT(nInt, 0);
    ChooseSet(s, PAGE_XVARS, nInt);
    std::vector<std::string> lines = s.GetEffectLines();
    ASSERT_GE(lines.size(), 5u);
    // The first four lines are the main effects; the interactions start at index 4.
    for (size_t i = 4; i < lines.size(); ++i) {
        // Six characters, as in "AB=CD|": two letters, the equals sign, two letters and the bar,
        // with nothing after it.
        EXPECT_EQ(lines[i].size(), 6u) << lines[i];
        EXPECT_EQ(lines[i][2], '=') << lines[i];
        EXPECT_EQ(lines[i].back(), '|') << lines[i]; // an aliased interaction carries no name
    }
    // The combo must hold the same lines as the list the sheet computes.
    EXPECT_EQ(s.Controls().GetItemCount(PAGE_XVARS, IDC_ESTIMATED_EFFECTS), int32_t(lines.size()));
    // The predefined X set offers no "I && S ...".
    EXPECT_FALSE(s.Controls().IsEnabled(PAGE_XVARS, IDC_INT_SQU));
}

TEST(AoEDlg, AResolutionThreeFractionAliasesMainEffects)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    // Five variables in eight runs: main effects are aliased with two-variable interactions.
    auto d = MakeDesign({IDCD_FRACTFACT, 5, 8, 0, 0, 0});
    ASSERT_NE(d, nullptr) << hooks.LastInternalError();
    CAoEDlg s(d.get(), false, false, 0);
    s.OnInitDialog();
    // One kind of effect is all this design can estimate, because its main effects are already
    // mixed with interactions.
    EXPECT_EQ(s.GetEffects(), 1);
    const std::vector<std::string> mains = s.GetEffectLines();
    ASSERT_EQ(mains.size(), 5u);
    for (size_t i = 0; i < mains.size(); ++i) {
        // However many aliases follow, a line starts with the letter of its own variable: index 0
        // gives A and index 4 gives E.
        EXPECT_EQ(mains[i][0], char('A' + i)) << mains[i];
        EXPECT_EQ(mains[i][1], '=') << mains[i]; // an aliased label
        // Unlike an aliased interaction, a main effect keeps its name after the bar, so the first
        // line ends in "|A".
        EXPECT_EQ(mains[i].substr(mains[i].find('|')), "|" + std::string(1, char('A' + i)));
    }
    // The design may come without the set of interactions, so this part runs only when there is
    // one. Its first five lines are the main effects, and the loop starts behind them.
    if (const int32_t nInt = SetPosition(d->GetVarSets(), SET_DESIGNINTVARS); nInt > 0) {
        ChooseSet(s, PAGE_XVARS, nInt);
        const std::vector<std::string> lines = s.GetEffectLines();
        for (size_t i = 5; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i][2], '=') << lines[i];
            EXPECT_EQ(lines[i].back(), '|') << lines[i];
        }
    }
}

TEST(AoEDlg, AKeptOutMainVariableDropsItsLineOnly)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto d = MakeDesign({IDCD_FULLFACT, 3, 0, 0, 0, 0});
    ASSERT_NE(d, nullptr);
    CAoEDlg s(d.get(), false, false, 0);
    s.OnInitDialog();
    const int32_t nInt = SetPosition(d->GetVarSets(), SET_DESIGNINTVARS);
    ASSERT_GT(nInt, 0);
    ChooseSet(s, PAGE_XVARS, nInt);
    const std::vector<std::string> all = s.GetEffectLines();
    // Three main effects and the interactions AB, AC and BC. A full design confounds nothing, so
    // no label has an equals sign.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[3].substr(0, 3), "AB|");
    EXPECT_EQ(all[5].substr(0, 3), "BC|");
    // Keeping out an interaction (position 4, AB) removes its line; the others keep their labels.
    TypeKeepOut(s, PAGE_XVARS, "4");
    const std::vector<std::string> kept = s.GetEffectLines();
    // Position 4 is index 3, so only that line is missing. The rest must match the old lines
    // exactly, which shows that the labels do not move up.
    EXPECT_EQ(kept, (std::vector<std::string>{all[0], all[1], all[2], all[4], all[5]}));
}

TEST(AoEDlg, StoredNumberOfEffectsAndResolutionThree)
{
    // The stored number goes in before the sheet is made, and the expected one is what the sheet
    // uses and writes back. 1 and 2 are accepted as they are, 7 falls back to 2, and the half
    // fraction of three variables is held to 1 although 2 is stored.
    struct Case {
        SDesignRequest design;
        int32_t nStored;
        int32_t nExpected;
    } cases[] = {
        {{IDCD_FULLFACT, 3, 0, 0, 0, 0}, 2, 2},
        {{IDCD_FULLFACT, 3, 0, 0, 0, 0}, 1, 1},
        {{IDCD_FULLFACT, 3, 0, 0, 0, 0}, 7, 2},  // not a number of effects: the default
        {{IDCD_FRACTFACT, 3, 4, 0, 0, 0}, 2, 1}, // resolution III
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        auto d = MakeDesign(c.design);
        ASSERT_NE(d, nullptr) << hooks.LastInternalError();
        // The section has to exist before the item can be put in, and the sheet must find both
        // when it is constructed.
        d->GetDataDefsDirectory().CreateDirectory(DIR_DIALOG_ANALYSIS);
        d->GetDataDefsDirectory().SetDirItemInt(DIR_DIALOG_ANALYSIS, "nEffects", c.nStored);
        CAoEDlg s(d.get(), false, false, 0);
        ScriptedRunner runner([](CSheetModel& m) { m.OnCommand(0, SHEET_IDOK, SN_CLICKED); });
        ASSERT_EQ(s.DoModal(), plat::IDOK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        EXPECT_EQ(s.GetEffects(), c.nExpected);
        // Starts at 0, which no case expects, so a failed read cannot pass as a match.
        int32_t n = 0;
        EXPECT_TRUE(d->GetDataDefsDirectory().GetDirItemInt(DIR_DIALOG_ANALYSIS, "nEffects", n));
        // OK stores the number that was used, so an unusable 7 is replaced by 2 in the table.
        EXPECT_EQ(n, c.nExpected);
    }
}

TEST(AoEDlg, MissingResponsesAndConflictingVariables)
{
    // The first two cases differ only in where the value is missing: in a cube sample the
    // y-variable is given up, in a centre sample the sample is. The last two share a conflicting
    // variable type and differ only in bSimple. A null message means that OK goes through without
    // a question.
    struct Case {
        bool bSimple;
        int32_t nResponseType;          // variable type of Y2
        std::vector<int32_t> missingY1; // samples with Y1 missing
        const char* sMessage;
    } cases[] = {
        {false,
         VAR_RESPONSE,
         {1},
         "Some of the selected cube samples contain missing data.\nAoE cannot handle missing data.\n\nThe "
         "following corresponding y-variables will be kept out:\n    1."},
        {false,
         VAR_RESPONSE,
         {9},
         "The selected sample set contains missing data.\nAoE cannot handle missing data.\n\nThe following "
         "offending samples will be kept out:\n    9"},
        {true,
         VAR_NONCONTROLLABLE,
         {},
         "Only response variables can be in the selected variable set.\n\nThe following conflicting "
         "variables "
         "will be kept out:\n    2"},
        {false, VAR_NONCONTROLLABLE, {}, nullptr},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        auto d = MakeDesign({IDCD_FULLFACT, 3, 0, 2, 0, 0});
        ASSERT_NE(d, nullptr);
        // 2^3 = 8 cube samples and 2 centre samples.
        ASSERT_EQ(d->GetNumSam(), 10);
        // Index 4 is the fifth variable, Y2, behind the three design variables and Y1.
        d->GetVarPropsList()[4]->SetVarType(c.nResponseType);
        CMatrix* m = d->GetRawDataMatrix();
        // Sample numbers by kind: the sample of the given kind at the given order.
        std::vector<int32_t> cubes, centres;
        // The samples are sorted by kind first, because their order in the table cannot be
        // assumed; a fixed row might hit the wrong kind.
        for (int32_t i = 1; i <= d->GetNumSam(); ++i)
            (d->GetSamPropsList()[size_t(i - 1)]->GetSampleType() == SAMKIND_CUBE ? cubes : centres)
                .push_back(i);
        ASSERT_EQ(cubes.size(), 8u);
        for (const int32_t k : c.missingY1) {
            // Numbers 1 to 8 pick a cube sample and higher ones a centre sample: 1 is cubes[0] and
            // 9 is centres[0].
            const int32_t sam = k <= 8 ? cubes[size_t(k - 1)] : centres[size_t(k - 9)];
            // Column offset 3 is the fourth column, Y1, behind the three design variables.
            m->SetValue(fMissing, m->GetStartCol() + 3, m->GetStartRow() + sam - 1, m->GetStartPln());
        }
        CAoEDlg s(d.get(), false, c.bSimple, 0);
        // Cancel declines the offer, so OK does not complete and the run ends as cancelled.
        hooks.AnswerNextBox(plat::IDCANCEL);
        ScriptedRunner runner([](CSheetModel& m2) { m2.OnCommand(0, SHEET_IDOK, SN_CLICKED); });
        const int nResult = s.DoModal();
        if (!c.sMessage) {
            EXPECT_EQ(nResult, plat::IDOK);
            EXPECT_TRUE(hooks.boxes.empty());
            continue;
        }
        EXPECT_EQ(nResult, plat::IDCANCEL);
        ASSERT_FALSE(hooks.boxes.empty());
        std::string sText = hooks.boxes[0].text;
        if (c.missingY1.size() == 1 && c.missingY1[0] == 9) {
            // The centre sample's position within "Cube & Center Samples".
            const size_t at = sText.rfind("    ");
            // The last number depends on where the centre sample stands in its set. It is replaced
            // by 9, so that the rest of the message can be compared word for word.
            sText = sText.substr(0, at + 4) + "9";
        }
        EXPECT_EQ(sText, c.sMessage);
    }
}

TEST(AoEDlg, TooFewSamplesForTheModelAreRefusedAndTheSheetStays)
{
    // Six x-columns need 6 + 1 = 7 samples, so 6 is just too few and 7 is just enough.
    for (const int32_t nSamples : {6, 7}) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        // A 2^3 design; X "Design Vars + Int" has three main and three interaction columns.
        auto d = MakeDesign({IDCD_FULLFACT, 3, 0, 0, 0, 0});
        ASSERT_NE(d, nullptr);
        const int32_t nInt = SetPosition(d->GetVarSets(), SET_DESIGNINTVARS);
        ASSERT_GT(nInt, 0);
        const int32_t nCubeCenter = SetPosition(d->GetSamSets(), SET_CUBECENTER);
        ASSERT_GT(nCubeCenter, 0);
        // Cuts the predefined sample set down to its first members before the sheet reads it. Set
        // positions start at 1, hence the - 1 for the index.
        d->GetSamSets()[size_t(nCubeCenter - 1)]->SetInterval(1, nSamples);
        CAoEDlg s(d.get(), false, false, 0);
        ScriptedRunner runner([&](CSheetModel& m) {
            ChooseSet(m, PAGE_XVARS, nInt);
            m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
        });
        const int nResult = s.DoModal();
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        if (nSamples == 6) {
            // The refused OK did not end the sheet, so a run that stops there counts as cancelled.
            EXPECT_EQ(nResult, plat::IDCANCEL); // the sheet stayed open
            EXPECT_EQ(s.GetCalculator(), nullptr);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Number of selected samples (=6) must be at least the number of "
                                           "selected x-variables + 1 (=7).");
        } else {
            EXPECT_EQ(nResult, plat::IDOK) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
            auto* aoe = dynamic_cast<CResAnOfEffData*>(s.GetCalculator());
            ASSERT_NE(aoe, nullptr);
            EXPECT_EQ(aoe->GetAnalysedEffects(), 3);
            // The six columns are split: three main variables stay as members and the three
            // interactions are counted as terms. The limit in the message above counts both, which
            // gives 3 + 3 + 1 = 7.
            EXPECT_EQ(s.GetXSet().GetSize(), 3); // the term members left the set
            EXPECT_EQ(s.GetXSet().GetNumIntSquTerms(), 3);
        }
    }
}

/// A designed table of any file type code: one design variable and one response.
class CCodedDesign : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

TEST(AoEDlg, DesignsTheseAnalysesCannotHandleAreRefused)
{
    // The file type code alone decides the first two refusals, since those tables do have a
    // response. The third is refused for having only its design variable, and the same code with
    // one response is accepted.
    struct Case {
        int32_t nCode;
        int32_t nResponses;
        const char* sMessage;
    } cases[] = {
        {1007, 1, "Unable to run RS or  AoE on mixture designs and D-optimal designs."},
        {1060, 1, "Unable to run RS or  AoE on mixture designs and D-optimal designs."},
        {1002, 0,
         "Unable to run PCA, MCR, PLS1, PLS2, PCR, MLR, RS, AoE, Clustering and Statistics on a design with "
         "no "
         "non-design variables."},
        {1002, 1, nullptr},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        pcareg_test::CoreScope core;
        RegisterDataTableClasses();
        CCodedDesign t;
        t.Initialize();
        t.SetFileTypeCode(c.nCode);
        // One design variable plus the responses, so the case without responses has a single
        // column.
        const int nVars = 1 + c.nResponses;
        test::FillContinuousTable(t, test::Numbered("V", nVars), 4,
                                  std::vector<float>(size_t(4 * nVars), 1.0f));
        CVarProps& dv = *t.GetVarPropsList()[0];
        // The first variable is turned into a design variable with the levels -1 and 1, which fits
        // the two-level type. This happens before the buffers are set up and the vectors counted,
        // so that both see the final types.
        dv.SetVarType(VAR_DESIGNED);
        dv.SetVarLevelType(VL_TWO_LEVEL);
        for (float f : {-1.0f, 1.0f})
            dv.GetLevels().push_back(std::make_unique<CVarLevelCont>(f));
        t.SetupVarDataBufs();
        t.RecountVectors();
        CAoEDlg s(&t, false, false, 0);
        s.OnInitDialog();
        // The refusal comes when the sheet opens, not at OK: it has already ended as cancelled,
        // after one box. The accepted table leaves the sheet open.
        EXPECT_EQ(s.IsEnded(), c.sMessage != nullptr) << c.nCode;
        if (c.sMessage) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.sMessage);
            EXPECT_EQ(s.GetResult(), plat::IDCANCEL);
        }
    }
}

} // namespace
