// The cross-validation and test-set set-up dialogs' models over their schemes.

#include "options/CrossValSetupDlg.h"
#include "options/OptionsFixture.h"
#include "options/TestSetValSetupDlg.h"

#include "base/Codes.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using opt_test::Lists;
using opt_test::MakeTable;

/// A table of nSams samples and two variables (the second a category variable when asked), a
/// sheet's lists and the sets a sheet hands to the dialogs.
struct Bench {
    // The table precedes the lists because the constructor builds the lists from it, and members
    // are initialized in this order.
    std::unique_ptr<CRawData> t;
    std::unique_ptr<Lists> l;
    CSet all, keepOut, selected, catVars, desVars;

    explicit Bench(int nSams, bool bCategory = false)
        : t(MakeTable(nSams, {"x", "group"})), l(std::make_unique<Lists>(*t)), all(1, nSams),
          selected(1, nSams)
    {
        // Codes repeat 0, 1, 2, so level a has samples 1, 4, 7 and so on. The lists are built a
        // second time because the first ones were made before the variable became a category.
        if (bCategory) {
            std::vector<float> codes;
            for (int s = 0; s < nSams; ++s) {
                codes.push_back(static_cast<float>(s % 3));
            }
            opt_test::MakeCategory(*t, 2, {"a", "b", "c"}, codes);
            l = std::make_unique<Lists>(*t);
            l->vars.InitColNames(std::vector<std::string>{"x", "group"});
            catVars.Add(2);
        }
    }
    // Initializes the scheme before giving it the samples. The dialog is passed addresses of the
    // bench's members, so the bench has to be declared before the dialog in a test and thus be
    // destroyed after it.
    std::unique_ptr<CCrossValSetupDlg> CrossVal()
    {
        auto d = std::make_unique<CCrossValSetupDlg>(t.get(), &all, &keepOut, &selected, &l->sams, &catVars,
                                                     &l->vars);
        d->m_CrossVal.Initialize(t.get(), &l->vars, &l->sams);
        d->m_CrossVal.SetSamSet(selected, keepOut);
        return d;
    }
    // The same steps for the test-set dialog, which also gets the design variables but not the
    // sample list; that list reaches it through the scheme's Initialize.
    std::unique_ptr<CTestSetValSetupDlg> TestSet()
    {
        auto d = std::make_unique<CTestSetValSetupDlg>(t.get(), &all, &keepOut, &selected, &catVars, &desVars,
                                                       &l->vars);
        d->m_TestSetVal.Initialize(t.get(), &l->vars, &l->sams);
        d->m_TestSetVal.SetSamSet(selected);
        return d;
    }
};

std::vector<std::string> Texts(const std::vector<CCrossValSetupDlg::SItem>& items)
{
    std::vector<std::string> v;
    for (const auto& i : items) {
        v.push_back(i.sText);
    }
    return v;
}

// ---------------------------------------------------------------- cross validation

TEST(CrossValSetupDlg, OpeningChoosesByTheSampleCountWithoutAStoredMethod)
{
    // The two rows sit on either side of the limit: 19 samples open with full cross validation, 20
    // with random segments. The category entry is listed only when there is a category variable,
    // and it moves Manual from index 4 to 5. Later tests select by these indexes.
    struct Case {
        int n;
        bool bCategory;
        const char* method;
        std::vector<std::string> items;
    } const cases[] = {
        {19,
         false,
         "Full Cross Validation",
         {"Full Cross Validation", "Random", "Systematic 123123123", "Systematic 111222333", "Manual"}},
        {20,
         true,
         "Random",
         {"Full Cross Validation", "Random", "Systematic 123123123", "Systematic 111222333",
          "Category Variable", "Manual"}},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        Bench s(c.n, c.bCategory);
        auto d = s.CrossVal();
        ASSERT_TRUE(d->OnInitDialog());
        EXPECT_EQ(Texts(d->GetMethodItems()), c.items);
        // The selection is an index into the list, so it is compared through the text to stay
        // correct when the list grows.
        EXPECT_EQ(d->GetMethodItems()[static_cast<size_t>(d->GetMethodSel())].sText, c.method);
        EXPECT_FALSE(d->IsShown(CCrossValSetupDlg::IDC_CATVAR));
    }
}

TEST(CrossValSetupDlg, TooFewSamplesEndTheDialog)
{
    test::ScriptedHooks hooks;
    // Two samples are below the minimum. The dialog reports this once and does not open.
    Bench s(2);
    auto d = s.CrossVal();
    EXPECT_FALSE(d->OnInitDialog());
    ASSERT_EQ(hooks.boxes.size(), 1u);
}

TEST(CrossValSetupDlg, ThreeSamplesLimitTheFields)
{
    test::ScriptedHooks hooks;
    Bench s(3);
    auto d = s.CrossVal();
    ASSERT_TRUE(d->OnInitDialog());
    d->OnSelChangeMethod(1); // Random
    struct Case {
        int id;
        const char* text;
        bool ok;
    } const cases[] = {{CCrossValSetupDlg::IDC_NUMSEG, "4", false},
                       {CCrossValSetupDlg::IDC_NUMSEG, "1", false},
                       {CCrossValSetupDlg::IDC_NUMSEG, "3", true},
                       {CCrossValSetupDlg::IDC_SAMPERSEG, "2", false},
                       {CCrossValSetupDlg::IDC_SAMPERSEG, "1", true}};
    // The rows run one after another on the same dialog. Three samples can form 2 or 3 segments at
    // most, so 4 and 1 are refused, and the last accepted entry, one sample per segment, leaves
    // three segments.
    for (const Case& c : cases) {
        d->SetText(c.id, c.text);
        const bool ok =
            c.id == CCrossValSetupDlg::IDC_NUMSEG ? d->OnNumSegChanged() : d->OnSamPerSegChanged();
        EXPECT_EQ(ok, c.ok) << c.id << " " << c.text;
    }
    EXPECT_EQ(d->GetSegmentCount(), 3);
}

TEST(CrossValSetupDlg, SegmentsOfTheMethodsAndTheirLines)
{
    test::ScriptedHooks hooks;
    Bench s(10);
    auto d = s.CrossVal();
    ASSERT_TRUE(d->OnInitDialog());
    EXPECT_EQ(d->GetSelectedMethod(), SS_FULL);
    // Full cross validation makes one segment per sample.
    EXPECT_EQ(d->GetSegmentCount(), 10);
    EXPECT_EQ(d->GetText(CCrossValSetupDlg::IDC_SAMPERSEG), "1"); // kept while disabled
    EXPECT_FALSE(d->IsEnabled(CCrossValSetupDlg::IDC_NUMSEG));
    d->OnSelChangeMethod(2); // 123123123
    d->SetText(CCrossValSetupDlg::IDC_NUMSEG, "3");
    ASSERT_TRUE(d->OnNumSegChanged());
    // Ten samples in three segments give 3 when rounded down; the remaining sample goes to the
    // first segment, which has 4.
    EXPECT_EQ(d->GetText(CCrossValSetupDlg::IDC_SAMPERSEG), "3");
    ASSERT_EQ(d->GetSegmentCount(), 3);
    // A line consists of the segment number, its size and its samples. The index passed in counts
    // from 0, the printed number from 1.
    EXPECT_EQ(d->GetSegmentLine(0), "1|4|1,4,7,10");
    d->OnSelChangeMethod(3); // 111222333
    // The same three segments taken as blocks: 1-4, 5-7 and 8-10.
    EXPECT_EQ(d->GetSegmentLine(0), "1|4|1-4");
    d->OnSelChangeMethod(4); // Manual: the shown segments become the manual ones
    EXPECT_EQ(d->GetSelectedMethod(), SS_MANUALLY);
    EXPECT_EQ(d->GetSegmentLine(2), "3|3|8-10");
    EXPECT_TRUE(d->IsEnabled(CCrossValSetupDlg::IDC_CURSEG));
    // Changing to manual empties this field, while the segment field becomes available for typing.
    EXPECT_EQ(d->GetText(CCrossValSetupDlg::IDC_SAMPERSEG), "");
}

TEST(CrossValSetupDlg, ManualSegmentsAndOk)
{
    test::ScriptedHooks hooks;
    Bench s(10);
    auto d = s.CrossVal();
    ASSERT_TRUE(d->OnInitDialog());
    d->OnSelChangeMethod(3); // 111222333
    // Five blocks of two: 1-2, 3-4, 5-6, 7-8 and 9-10. They become the starting point for the
    // manual segments.
    d->SetText(CCrossValSetupDlg::IDC_NUMSEG, "5");
    ASSERT_TRUE(d->OnNumSegChanged());
    d->OnSelChangeMethod(4); // Manual
    // Dropping segments 4 and 5 does not spread their samples over the others; 7-10 turn up as not
    // found and block OK.
    d->SetText(CCrossValSetupDlg::IDC_NUMSEG, "3");
    ASSERT_TRUE(d->OnNumSegChanged());
    EXPECT_EQ(d->GetText(CCrossValSetupDlg::IDC_NOTFOUND), "7-10");
    EXPECT_FALSE(d->OnOK()); // 10080
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text.rfind("Some of the samples are not inserted", 0), 0u);

    // Samples typed into segment 2 leave segment 1 and the not-found set.
    d->OnSelChangeSegment(1);
    EXPECT_EQ(d->GetText(CCrossValSetupDlg::IDC_CURSEG), "3-4");
    // Segment 2 held 3-4. Sample 2 has to leave segment 1, since a sample belongs to one segment,
    // and 7-10 leave the not-found set.
    d->SetText(CCrossValSetupDlg::IDC_CURSEG, "2-4,7-10");
    ASSERT_TRUE(d->OnCurSegChanged());
    EXPECT_EQ(d->GetSegmentLine(0), "1|1|1");
    EXPECT_EQ(d->GetSegmentLine(1), "2|7|2-4,7-10");
    EXPECT_EQ(d->GetText(CCrossValSetupDlg::IDC_NOTFOUND), "");
    // The set-up has ten samples, so 11 is refused. The segment keeps its earlier samples, as the
    // codes at the end of the test show.
    d->SetText(CCrossValSetupDlg::IDC_CURSEG, "2-4,11");
    EXPECT_FALSE(d->OnCurSegChanged()); // not a sample of the set-up

    // An empty segment: asked once; Cancel stays, OK removes it.
    d->SetText(CCrossValSetupDlg::IDC_NUMSEG, "4");
    ASSERT_TRUE(d->OnNumSegChanged());
    // The answer has to be queued before OnOK, which asks its question during the call.
    hooks.AnswerNextBox(plat::IDCANCEL);
    EXPECT_FALSE(d->OnOK());
    EXPECT_EQ(d->GetSegmentCount(), 4);
    hooks.AnswerNextBox(plat::IDOK);
    ASSERT_TRUE(d->OnOK());
    // The empty fourth segment is gone, and the three others keep their numbers.
    EXPECT_EQ(d->GetSegmentCount(), 3);
    EXPECT_EQ(d->m_CrossVal.GetMethod(), SS_MANUALLY);
    EXPECT_EQ(d->m_CrossVal.m_nMethodUsed, SS_MANUALLY);
    int32_t nStored = 0;
    // OK also stores the method in the table's directory, under both analysis keys.
    EXPECT_TRUE(s.t->GetDataDefsDirectory().GetDirItemInt("DIALOG\\ANALYSIS", "nCVSMethod", nStored));
    EXPECT_EQ(nStored, SS_MANUALLY);
    EXPECT_TRUE(s.t->GetDataDefsDirectory().GetDirItemInt("DIALOG\\3DREG_ANALYSIS", "nCVSMethod", nStored));
    // The segment codes are in the sample property list.
    const std::pair<int32_t, const char*> segs[] = {{1, "1"}, {2, "2-4,7-10"}, {3, "5-6"}};
    // Segment numbers double as sample codes starting at 1. Reading each code back over all ten
    // samples shows that the segments do not overlap and that nothing is left out.
    for (const auto& [k, text] : segs) {
        CSet in;
        s.l->sams.GetCrossValSegCode(CSet(1, 10), in, k);
        EXPECT_EQ(in.GetIntervalString(), text) << k;
    }
}

TEST(CrossValSetupDlg, CategoryMethodAndStoredChoice)
{
    test::ScriptedHooks hooks;
    Bench s(12, true);
    auto d = s.CrossVal();
    ASSERT_TRUE(d->OnInitDialog());
    ASSERT_EQ(d->GetCategoryItems().size(), 1u);
    EXPECT_EQ(d->GetCategoryItems()[0].sText, "group");
    // With a category variable in the list, index 4 is the category method and no longer Manual.
    d->OnSelChangeMethod(4);
    EXPECT_EQ(d->GetSelectedMethod(), SS_CATVAR);
    EXPECT_TRUE(d->IsShown(CCrossValSetupDlg::IDC_CATVAR));
    EXPECT_EQ(d->GetSegmentCount(), 3);
    // There is one segment per level. Level b has code 1, which the bench gave to samples 2, 5, 8
    // and 11.
    EXPECT_EQ(d->GetSegmentLine(1), "2|4|2,5,8,11");
    ASSERT_TRUE(d->OnOK());
    // The scheme receives the variable number 2, not the position 0 in the dialog's list.
    EXPECT_EQ(d->m_CrossVal.GetCategoryVar(), 2);

    // Reopened over the stored choice (two-way: the scheme's method used).
    auto again = s.CrossVal();
    again->m_CrossVal.m_nMethodUsed = SS_CATVAR;
    // The list has one entry, so index 7 must fall back to the first entry while the stored method
    // is still honoured.
    again->m_CrossVal.m_nCatVarIndex = 7; // outside the list: ignored
    ASSERT_TRUE(again->OnInitDialog());
    EXPECT_EQ(again->GetSelectedMethod(), SS_CATVAR);
    EXPECT_EQ(again->GetCategorySel(), 0);
}

// ---------------------------------------------------------------- test set

TEST(TestSetValSetupDlg, OpeningAndFields)
{
    test::ScriptedHooks hooks;
    Bench s(12);
    auto d = s.TestSet();
    // The scheme asks for a group selection, but the bench has no variables to group by, so the
    // dialog opens with manual selection and the group choice disabled.
    d->m_TestSetVal.SetMethod(TSV_GROUP);
    d->m_TestSetVal.SetNumOfSamples(11);
    ASSERT_TRUE(d->OnInitDialog());
    EXPECT_EQ(d->GetTotalText(), "12");
    EXPECT_EQ(d->GetChoice(), CTestSetValSetupDlg::IDC_MANUAL); // no group variables
    EXPECT_FALSE(d->IsEnabled(CTestSetValSetupDlg::IDC_GROUP));
    // The total of 12 has two digits, and so has the longest useful entry.
    EXPECT_EQ(d->GetNumSamplesTextLimit(), 2);
    d->SetChoice(CTestSetValSetupDlg::IDC_RANDOM);
    // The scheme came with 11. Two of the 12 samples must stay out of the test set, so the field
    // shows 10, and typing 11 is refused below.
    EXPECT_EQ(d->GetText(CTestSetValSetupDlg::IDC_NUMSAM), "10");
    EXPECT_EQ(d->GetText(CTestSetValSetupDlg::IDC_TESTSAMPLES), "");
    d->SetText(CTestSetValSetupDlg::IDC_NUMSAM, "11");
    EXPECT_FALSE(d->ValidateNumSamples());
    d->SetText(CTestSetValSetupDlg::IDC_NUMSAM, "4");
    ASSERT_TRUE(d->OnOK());
    EXPECT_EQ(d->m_TestSetVal.GetMethod(), TSV_RANDOM);
    EXPECT_EQ(d->m_TestSetVal.GetNumOfSamples(), 4);
}

TEST(TestSetValSetupDlg, ManualSelection)
{
    test::ScriptedHooks hooks;
    Bench s(12);
    auto d = s.TestSet();
    ASSERT_TRUE(d->OnInitDialog());
    d->SetChoice(CTestSetValSetupDlg::IDC_MANUAL);
    // An empty manual selection is refused. The focus goes to the field to be corrected, and the
    // dialog stays usable for the second attempt.
    d->SetText(CTestSetValSetupDlg::IDC_TESTSAMPLES, "");
    EXPECT_FALSE(d->OnOK()); // 10036
    EXPECT_EQ(d->GetFocusId(), CTestSetValSetupDlg::IDC_TESTSAMPLES);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "No test samples selected.");
    d->SetText(CTestSetValSetupDlg::IDC_TESTSAMPLES, "2,5-6");
    ASSERT_TRUE(d->OnOK());
    EXPECT_EQ(d->m_TestSetVal.GetMethod(), TSV_MANUAL);
    // The selection is read twice: through the scheme, and below through the codes in the sample
    // list, where OK must have written it.
    CSet test;
    d->m_TestSetVal.GetManualTestSamples(&test);
    EXPECT_EQ(test.GetIntervalString(), "2,5-6");
    CSet coded;
    s.l->sams.GetTestSamples(CSet(1, 12), coded);
    EXPECT_EQ(coded.GetIntervalString(), "2,5-6");
}

TEST(TestSetValSetupDlg, GroupSelectionListsLevels)
{
    test::ScriptedHooks hooks;
    Bench s(12, true);
    // Index 0 is variable 1. It gets two continuous levels in the table itself, which is why the
    // lists have to be built and named again afterwards.
    CVarProps& design = *s.t->GetVarPropsList()[0];
    design.GetLevels().clear();
    design.GetLevels().push_back(std::make_unique<CVarLevelCont>(1.0f));
    design.GetLevels().push_back(std::make_unique<CVarLevelCont>(1.5f));
    s.l = std::make_unique<Lists>(*s.t);
    s.l->vars.InitColNames(std::vector<std::string>{"x", "group"});
    // Variable 2 is now in both the category and the design set, yet it must be offered once,
    // giving two entries.
    s.desVars.Add(1);
    s.desVars.Add(2);
    auto d = s.TestSet();
    ASSERT_TRUE(d->OnInitDialog());
    ASSERT_EQ(d->GetGroupVarItems().size(), 2u);
    EXPECT_EQ(d->GetGroupVarItems()[0].sText, "group"); // category first
    EXPECT_EQ(d->GetGroupVarItems()[1].sText, "x");
    d->SetChoice(CTestSetValSetupDlg::IDC_GROUP);
    d->OnSelChangeGroupVariable(0);
    ASSERT_EQ(d->GetLevelItems().size(), 3u);
    EXPECT_EQ(d->GetLevelItems()[2].sText, "c");
    // A newly chosen variable starts on its second level, index 1.
    EXPECT_EQ(d->GetLevelSel(), 1); // the second level
    d->OnSelChangeGroupVariable(1);
    ASSERT_EQ(d->GetLevelItems().size(), 2u);
    // Levels of a continuous variable appear as numbers with two decimals.
    EXPECT_EQ(d->GetLevelItems()[1].sText, "1.50");
    // Going back to the first variable rebuilds the level list and the selection, so OK must store
    // level 1 of the category variable.
    d->OnSelChangeGroupVariable(0);
    d->SetOperationSel(0);
    ASSERT_TRUE(d->OnOK());
    EXPECT_EQ(d->m_TestSetVal.GetMethod(), TSV_GROUP);
    int32_t op = -1;
    int32_t level = -1;
    // The result is the variable number 2, although the choice was made at list position 0.
    EXPECT_EQ(d->m_TestSetVal.GetGroup(&s.catVars, &s.desVars, &op, &level), 2);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(level, 1);
}

} // namespace
