// The models of the small option dialogs: uncertainty-test components, warning limits and the
// interaction and square effect selection.

#include "options/EditChecks.h"
#include "options/IntSqrEffects.h"
#include "options/JackKnifeDlg.h"
#include "options/WarningLimitDlg.h"

#include "base/Exceptions.h"
#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- field checks

struct FloatCase {
    const char* text;
    int decimals;
    // Both limits belong to the accepted range: 10 would pass for 2 to 10, and a case below takes
    // 3 within it.
    float min, max;
    bool ok;
    const char* shown;   // when ok
    const char* message; // start of the refusal text
};

// Rounding to the field's decimals applies to the limits, not to the typed number. 1.96 would show
// as 2.0 with one decimal, yet it is refused for 2 to 10 because it is neither in range nor typed
// as the limit is shown. Text that is no usable number gets its own message, without the range.
TEST(OptionFieldChecks, FloatFieldsAcceptRoundedLimitsAndRefuseTheRest)
{
    const FloatCase cases[] = {
        {"3", 1, 2, 10, true, "3.0", ""},
        {" 2.55 ", 2, 0.5f, 1, false, "", "The Input Value Is not Accepted:\n2.55"},
        {"0.75", 2, 0.5f, 1, true, "0.75", ""},
        {"", 1, 2, 10, false, "", "No number specified."},
        {"1,5", 1, 2, 10, false, "", "Illegal number specified."},
        {"3e38", 1, -1e30f, 1e30f, false, "", "Illegal number specified."},
        {"abc", 1, 2, 10, false, "", "Illegal number specified."},
        {"20", 0, 5, 90, true, "20", ""},
        {"1.96", 1, 2, 10, false, "",
         "The Input Value Is not Accepted:\n1.96\n\nThe value must lie between 2.0 and 10.0."},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh hooks for each case start with no recorded boxes, so the counts below belong to
        // this case alone.
        test::ScriptedHooks hooks;
        float f = 0;
        std::string shown;
        const bool ok = opt::CheckFloatField(c.text, c.decimals, c.min, c.max, &f, &shown);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(shown, c.shown);
            EXPECT_TRUE(hooks.boxes.empty());
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            // With a start position of 0, rfind can match only at the beginning, which makes this
            // a prefix test. The cases can then give just the start of a long refusal.
            EXPECT_EQ(hooks.boxes[0].text.rfind(c.message, 0), 0u) << hooks.boxes[0].text;
            EXPECT_EQ(hooks.boxes[0].type & plat::MB_ICONMASK, plat::MB_ICONINFORMATION);
        }
    }
}

// On a desktop of the decimal comma, a float field's refusal of a number typed with it says that
// the point is the decimal sign there, and an integer field's that it takes whole numbers only.
TEST(OptionFieldChecks, ANumberWithTheDesktopsCommaIsRefusedSayingWhy)
{
    // The wording under test appears only where the desktop's decimal sign is a comma, so the test
    // is skipped on a machine that lacks such a locale.
    if (!test::LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
    test::CDesktopLocaleScope comma("de_DE.UTF-8");
    // One hooks object collects all three refusals, so the box indices below follow the order of
    // the calls.
    test::ScriptedHooks hooks;
    float f = 7;
    std::string shown;
    EXPECT_FALSE(opt::CheckFloatField(" 1,5", 1, 0, 10, &f, &shown));
    int64_t n = 7;
    // 2,5 has a fraction and can only be explained, while 3,0 is a whole number written with a
    // decimal sign, so its message can suggest typing 3.
    EXPECT_FALSE(opt::CheckLongField("2,5", 1, 12, &n));
    EXPECT_FALSE(opt::CheckLongField("3,0", 1, 12, &n));
    ASSERT_EQ(hooks.boxes.size(), 3u);
    EXPECT_EQ(hooks.boxes[0].text,
              "Illegal number specified.\n\nThe decimal sign of numbers here is the point, "
              "not the comma of your desktop's language settings: type 1.5 for 1,5.");
    EXPECT_EQ(hooks.boxes[1].text,
              "Illegal number specified.\n\nOnly whole numbers are taken here: 2,5 is 2.5 "
              "with the decimal comma of your desktop's language settings.");
    EXPECT_EQ(hooks.boxes[2].text,
              "Illegal number specified.\n\nOnly whole numbers are taken here, without a decimal sign: "
              "type 3 for 3,0.");
    // The 7 put in before the calls is still there: a refused field leaves the caller's value
    // untouched.
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(n, 7);
}

TEST(OptionFieldChecks, ValueTypedAsTheShownLimitIsTakenAsTheLimit)
{
    test::ScriptedHooks hooks;
    float f = 0;
    std::string shown;
    // 0.15 shows as 0.2 with one decimal: 0.2 typed is accepted and clamped to 0.15.
    ASSERT_TRUE(opt::CheckFloatField("0.2", 1, 0.05f, 0.15f, &f, &shown));
    EXPECT_FLOAT_EQ(f, 0.15f);
}

// The range 1 to 12 includes both ends, so 0 and 13 are the nearest refused values. Blanks around
// a number are ignored, but 1.5 is refused rather than rounded.
TEST(OptionFieldChecks, IntegerFields)
{
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    } const cases[] = {{"3", true, 3},    {" 12 ", true, 12}, {"0", false, 0}, {"13", false, 0},
                       {"1.5", false, 0}, {"", false, 0},     {"x", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::ScriptedHooks hooks;
        int64_t n = -7;
        EXPECT_EQ(opt::CheckLongField(c.text, 1, 12, &n), c.ok);
        if (c.ok) {
            EXPECT_EQ(n, c.value);
        }
        // A refusal shows exactly one box, whether the text is empty, unreadable or out of range.
        EXPECT_EQ(hooks.boxes.size(), c.ok ? 0u : 1u);
    }
}

// ---------------------------------------------------------------- uncertainty test

TEST(JackKnifeDlg, OpeningChoices)
{
    // The field after is the caller's number once the dialog has been constructed, before any OK.
    // A start of 0 is already turned into -1 there, so cancelling leaves -1, whereas a start
    // within 1 to max stays as it was.
    struct Case {
        int start, max;
        bool optimal;
        const char* edit;
        int after;
    } const cases[] = {
        {-1, 5, true, "5", -1}, {0, 5, true, "5", -1}, {3, 5, false, "3", 3}, {5, 5, false, "5", 5}};
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        int n = c.start;
        CJackKnifeDlg dlg(&n, c.max);
        EXPECT_EQ(dlg.IsOptimal(), c.optimal);
        EXPECT_EQ(dlg.IsEditEnabled(), !c.optimal);
        // In the optimal state the disabled edit shows the maximum, here 5, rather than the
        // caller's -1 or 0.
        EXPECT_EQ(dlg.GetEditText(), c.edit);
        EXPECT_EQ(n, c.after); // what Cancel leaves
        EXPECT_TRUE(hooks.internalErrors.empty());
    }
}

// The dialog keeps the pointer to n and writes through it in OnOK, so n must outlive the dialog.
// The value -1 stands for the optimal choice.
TEST(JackKnifeDlg, OkWritesOptimalOrTheCheckedNumber)
{
    test::ScriptedHooks hooks;
    int n = 3;
    CJackKnifeDlg dlg(&n, 5);
    dlg.SetEditText("4");
    // The optimal choice wins over the typed 4, so OK writes -1.
    dlg.SetOptimal(true);
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(n, -1);

    n = 3;
    CJackKnifeDlg dlg2(&n, 5);
    // 6 exceeds the maximum of 5: OnOK returns false, shows one box and leaves n at 3. The same
    // dialog then accepts a corrected text.
    dlg2.SetEditText("6");
    EXPECT_FALSE(dlg2.OnOK());
    EXPECT_EQ(n, 3);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    dlg2.SetEditText("4");
    ASSERT_TRUE(dlg2.OnOK());
    EXPECT_EQ(n, 4);
}

TEST(JackKnifeDlg, ArgumentsOutsideTheirRangeAreInternalErrors)
{
    test::ScriptedHooks hooks;
    // Without this switch the test could not rely on getting past the first reported error to
    // examine what was recorded.
    hooks.SetContinueOnInternalError(true);
    int n = 7;
    CJackKnifeDlg dlg(&n, 5);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CJackKnifeDlg::CJackKnifeDlg()-3"), std::string::npos);
    // The null pointer and the maximum of 0 are reported separately, which brings the count from
    // one to three.
    CJackKnifeDlg dlg2(nullptr, 0);
    EXPECT_EQ(hooks.internalErrors.size(), 3u); // -1 and -4
}

// ---------------------------------------------------------------- warning limits

std::vector<int> ShownLimits(const CWarningLimitDlg& dlg)
{
    std::vector<int> v;
    for (int r : dlg.GetShownRows()) {
        v.push_back(CWarningLimitDlg::Rows()[static_cast<size_t>(r)].nLimit);
    }
    return v;
}

TEST(WarningLimitDlg, MasksChooseTheRowsInTheirFixedOrder)
{
    test::ScriptedHooks hooks;
    CObjectWarnLimits limits;
    // Bit i of the mask shows limit i, but the display order comes from the row table and not from
    // the bits. 0x2121 has bits 0, 5, 8 and 13 set and shows 0, 8, 13, 5.
    struct Case {
        unsigned mask;
        std::vector<int> limits;
    } const cases[] = {
        {0x0001, {0}},
        {0x2121, {0, 8, 13, 5}},
        {0x3FB3, {0, 7, 8, 12, 13, 9, 10, 5, 4, 11, 1}},
        {0x3FFF, {0, 7, 8, 12, 13, 9, 10, 2, 6, 5, 3, 4, 11, 1}},
    };
    for (const Case& c : cases) {
        CWarningLimitDlg dlg(c.mask, 0, &limits);
        EXPECT_EQ(ShownLimits(dlg), c.limits);
        // Shown and hidden rows together make the 14 rows of the table, so a mask with four bits
        // set hides ten.
        EXPECT_EQ(dlg.GetHiddenRowCount(), 14 - static_cast<int>(c.limits.size()));
    }
}

TEST(WarningLimitDlg, ResetShowsDefaultsAndCancelKeepsTheLimits)
{
    test::ScriptedHooks hooks;
    CObjectWarnLimits limits;
    limits.SetObjectWarnLimit(5, 33);
    limits.SetObjectWarnLimit(3, 100);
    limits.SetObjectWarnLimit(11, 0.9f);
    limits.SetObjectWarnLimit(8, 4);
    const CObjectWarnLimits before(limits);
    // The second mask disables rows by the same bit numbering: 0x0100 is bit 8, so limit 8 is
    // shown but cannot be edited.
    CWarningLimitDlg dlg(0x3FFF, 0x0100, &limits);
    // Texts are addressed by row index, which differs from the limit number, so each limit is
    // looked up first. The full mask shows all 14 limits, and the -1 for a row not shown does not
    // arise here.
    auto rowOf = [&](int limit) {
        for (int r : dlg.GetShownRows()) {
            if (CWarningLimitDlg::Rows()[static_cast<size_t>(r)].nLimit == limit) {
                return r;
            }
        }
        return -1;
    };
    EXPECT_EQ(dlg.GetText(rowOf(5)), "33");
    EXPECT_EQ(dlg.GetText(rowOf(11)), "0.90");
    EXPECT_FALSE(dlg.IsRowEnabled(rowOf(8)));
    EXPECT_TRUE(dlg.IsRowEnabled(rowOf(0)));
    // Reset changes the displayed texts only. The limits object is written by OnOK, which the
    // comparison with the earlier copy relies on.
    dlg.OnReset();
    // The number of decimals belongs to the row: limit 5 shows 20, limit 4 shows 0.5 and limit 11
    // shows 0.75.
    const std::pair<int, const char*> expected[] = {{5, "20"},    {3, "50"},  {8, "2.6"},
                                                    {11, "0.75"}, {4, "0.5"}, {0, "3.0"}};
    for (const auto& [limit, text] : expected) {
        EXPECT_EQ(dlg.GetText(rowOf(limit)), text) << limit;
    }
    // Cancel: nothing was written.
    for (int i = 0; i <= 13; ++i) {
        EXPECT_EQ(limits.GetObjectWarnLimit(i), before.GetObjectWarnLimit(i)) << i;
    }
    // OK writes the shown limits, the disabled one included.
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(5), 20);
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(8), 2.6f);
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(11), 0.75f);
}

TEST(WarningLimitDlg, OkRefusesAFieldOutOfRangeAndWritesNothing)
{
    test::ScriptedHooks hooks;
    CObjectWarnLimits limits;
    CWarningLimitDlg dlg(0x2121, 0, &limits);
    // Mask 0x2121 shows limits 0, 8, 13, 5 in that order, so position 0 holds limit 0 and position
    // 3 holds limit 5.
    const int rowLev = dlg.GetShownRows()[0];
    const int rowVar = dlg.GetShownRows()[3]; // total explained variance, 5..90
    dlg.SetText(rowLev, "4");
    dlg.SetText(rowVar, "95");
    EXPECT_FALSE(dlg.OnOK());
    // The 4 typed for limit 0 is valid but is not stored, because the 95 in another field fails.
    // The fields must all pass before the first one is written, or a refused OK would leave the
    // limits half changed.
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(0), 3);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("between 5 and 90"), std::string::npos) << hooks.boxes[0].text;
    // 90 is the upper limit itself and is accepted. The 4 typed earlier is still in its field and
    // is written by this OK.
    dlg.SetText(rowVar, "90");
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(0), 4);
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(5), 90);
    // Limits not shown keep their values.
    EXPECT_FLOAT_EQ(limits.GetObjectWarnLimit(7), CObjectWarnLimits::GetDefObjectWarnLimit(7));
}

// ---------------------------------------------------------------- interaction and square effects

TEST(IntAndSqrEffects, EffectIndexAndListPositions)
{
    using S = CIntAndSqrEffectsSelection;
    // Each row holds two variables, the fourth argument and the expected index, for 4 variables.
    // Pairs come first, row by row: (1,2) is 0, (1,4) is 2, (2,3) is 3, (3,4) is 5. Squares follow
    // the 6 pairs, so (1,1) is 6. A nonzero fourth argument replaces that start: with 10, (2,2)
    // gives 10 + 1 = 11.
    const int idx[][4] = {{1, 2, 0, 0}, {1, 4, 0, 2}, {2, 3, 0, 3},  {3, 4, 0, 5},
                          {1, 1, 0, 6}, {4, 4, 0, 9}, {2, 2, 10, 11}};
    for (const auto& c : idx) {
        EXPECT_EQ(S::GetIntEffIndex(c[0], c[1], 4, c[2]), c[3]) << c[0] << "," << c[1];
    }
    // The result is the insertion position that keeps the list sorted, which is the number of
    // smaller entries. For 7 in 2, 5, 9 it is 2; an empty list gives 0, and a value above the last
    // gives the list size.
    EXPECT_EQ(S::FindPosInListIfSortedByItemData({}, 4), 0);
    const std::vector<int32_t> list = {2, 5, 9};
    EXPECT_EQ(S::FindPosInListIfSortedByItemData(list, 7), 2);
    EXPECT_EQ(S::FindPosInListIfSortedByItemData(list, 1), 0);
    EXPECT_EQ(S::FindPosInListIfSortedByItemData(list, 12), 3);
    EXPECT_EQ(S::FindPosInListIfSortedByItemData(list, 3), 1);
    // Every position over a longer list.
    std::vector<int32_t> even;
    for (int i = 0; i < 20; ++i) {
        even.push_back(2 * i);
    }
    // Odd values are never in the even list, so each probe falls between two entries or beyond an
    // end: -1 gives 0 and 39 gives 20, the position after the last entry.
    for (int v = -1; v < 41; v += 2) {
        EXPECT_EQ(S::FindPosInListIfSortedByItemData(even, v), (v + 1) / 2) << v;
    }
}

std::vector<std::string> Names(int n)
{
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) {
        v.push_back("V" + std::to_string(i));
    }
    return v;
}

// At most 62 variables take part at once. A larger set starts with its first 62 and an editable
// subset; a set of 40 is taken whole with the subset field disabled.
TEST(IntAndSqrEffects, SubsetAtStartFollowsTheSetSize)
{
    test::ScriptedHooks hooks;
    struct Case {
        int size;
        const char* subset;
        bool enabled;
    } const cases[] = {{80, "1-62", true}, {40, "1-40", false}, {63, "1-62", true}};
    for (const Case& c : cases) {
        CSet set(1, c.size);
        CIntAndSqrEffectsSelection dlg;
        dlg.Initialize(&set, Names(c.size), false);
        EXPECT_EQ(dlg.GetSubSetText(), c.subset);
        EXPECT_EQ(dlg.IsSubSetEnabled(), c.enabled);
        const int n = dlg.GetSubSet().GetSize();
        // n variables give n(n-1)/2 pairs and n squares. For 62 that is 1891 + 62 = 1953 effects,
        // for 40 it is 780 + 40 = 820.
        EXPECT_EQ(dlg.GetAvailableEffects().size(), static_cast<size_t>(n * (n - 1) / 2 + n));
        EXPECT_TRUE(dlg.GetSelectedEffects().empty());
    }
    CSet set(1, 80);
    CIntAndSqrEffectsSelection design;
    // With the last argument true the subset stays disabled even for 80 variables, which would
    // enable it otherwise.
    design.Initialize(&set, Names(80), true);
    EXPECT_FALSE(design.IsSubSetEnabled());
}

TEST(IntAndSqrEffects, NamesMovesAndWriteBack)
{
    test::ScriptedHooks hooks;
    CSet set(1, 4);
    CIntAndSqrEffectsSelection dlg;
    dlg.Initialize(&set, {"Temp", "Pres", "Time", "Flow"}, false);
    // Effects are numbered from 0, with the pairs of four variables at 0-5 and the squares at 6-9.
    // Number 8 is therefore the square of the third variable.
    EXPECT_EQ(dlg.GetEffectName(0), "Temp*Pres");
    EXPECT_EQ(dlg.GetEffectName(3), "Pres*Time");
    EXPECT_EQ(dlg.GetEffectName(8), "Time**2");
    dlg.OnAdd({8, 4});
    // Both lists stay sorted by effect number, whatever the order in which effects were added: 8
    // and 4 come out as 4, 8.
    EXPECT_EQ(dlg.GetSelectedEffects(), (std::vector<int32_t>{4, 8}));
    EXPECT_EQ(dlg.GetAvailableEffects(), (std::vector<int32_t>{0, 1, 2, 3, 5, 6, 7, 9}));
    const CSet before(set);
    EXPECT_FALSE(set.HasIntSquTerms()); // nothing written before OK
    ASSERT_TRUE(dlg.OnOK());
    CInteractionTermSet terms;
    set.GetIntSquTerms(&terms);
    // Of the two selected effects, 4 is the pair (2,4) and 8 is the square of 3, so there is one
    // cross term.
    ASSERT_EQ(terms.GetCrossTerms().GetCount(), 1);
    int32_t p = 0;
    int32_t q = 0;
    terms.ISIndexToMainIndices(5, &p, &q); // first term after the 4 main variables
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 4);
    terms.ISIndexToMainIndices(6, &p, &q);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(q, 3);

    // Reopened, the selection is there; remove and add all.
    CIntAndSqrEffectsSelection again;
    // A new dialog object takes its selection from the set, which shows that OK stored the terms
    // there and not just in the first dialog.
    again.Initialize(&set, {"Temp", "Pres", "Time", "Flow"}, false);
    EXPECT_EQ(again.GetSelectedEffects(), (std::vector<int32_t>{4, 8}));
    // Adding all interactions fills in the missing pairs of 0-5 without duplicating 4, and leaves
    // the selected square 8 alone.
    again.OnAddInt();
    EXPECT_EQ(again.GetSelectedEffects(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 8}));
    again.OnAddSqu();
    EXPECT_EQ(again.GetSelectedEffects().size(), 10u);
    EXPECT_TRUE(again.GetAvailableEffects().empty());
    again.OnRemove({0, 9});
    EXPECT_EQ(again.GetAvailableEffects(), (std::vector<int32_t>{0, 9}));
    again.OnRemoveAll();
    EXPECT_TRUE(again.GetSelectedEffects().empty());
    EXPECT_EQ(again.GetAvailableEffects().size(), 10u);
    // Cancel: the set keeps the earlier selection.
    CInteractionTermSet kept;
    set.GetIntSquTerms(&kept);
    EXPECT_EQ(kept.GetNumTerms(), 2);
}

TEST(IntAndSqrEffects, SubsetChecks)
{
    test::ScriptedHooks hooks;
    CSet set(1, 80);
    CIntAndSqrEffectsSelection dlg;
    dlg.Initialize(&set, Names(80), false);
    dlg.OnAdd({0}); // V1*V2
    // One variable above the limit of 62 is refused, and the previous subset remains in force.
    EXPECT_FALSE(dlg.ValidateSubSet("1-63"));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The number of variables selected must be greater than 0 and less than or equal to "
              "62.  You have selected 63 variables.");
    EXPECT_EQ(dlg.GetSubSetText(), "1-62");
    // An unfinished interval and a variable beyond the set's 80 are refused too, each with its own
    // box.
    EXPECT_FALSE(dlg.ValidateSubSet("1-"));
    EXPECT_FALSE(dlg.ValidateSubSet("79-81"));
    EXPECT_EQ(hooks.boxes.size(), 3u);
    // A new subset keeps the selected terms among it, renumbered.
    ASSERT_TRUE(dlg.ValidateSubSet("2-4,80"));
    // Variable 1 is not in the new subset, so the selected V1*V2 is dropped.
    EXPECT_TRUE(dlg.GetSelectedEffects().empty());
    ASSERT_TRUE(dlg.ValidateSubSet("1,2,80"));
    // The subset 1, 2, 80 numbers its pairs (1,2), (1,80), (2,80) as 0, 1, 2. Effect numbers thus
    // depend on the subset and mean something else after it changes.
    EXPECT_EQ(dlg.GetEffectName(2), "V2*V80");
    dlg.OnAdd({2});
    ASSERT_TRUE(dlg.OnOK());
    CInteractionTermSet terms;
    set.GetIntSquTerms(&terms);
    int32_t p = 0;
    int32_t q = 0;
    // Stored terms use the variable numbers of the whole set. With 80 main variables the first
    // term has index 81, and it returns 2 and 80 instead of the subset positions 2 and 3.
    terms.ISIndexToMainIndices(81, &p, &q);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 80);
}

// Variables 1-3 are mixture variables and 4 is a process variable. One mixture term alone is
// refused while all six pass; likewise one product with the process variable is refused while all
// three pass. The square of the process variable may stand alone.
TEST(IntAndSqrEffects, MixtureRules)
{
    CSet set(1, 4);
    struct Case {
        std::vector<int32_t> add;
        const char* message; // "" when OK closes
    } const cases[] = {
        {{2}, "At least one of the selected interaction effects"},           // (1,4)
        {{0}, "One or more of the selected interaction and square effects"}, // (1,2)
        {{0, 1, 3, 6, 7, 8}, ""},                                            // every mixture term
        {{2, 4, 5}, ""},                                                     // (1,4),(2,4),(3,4)
        {{9}, ""},                                                           // square of the process variable
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        // The cases share one set, so terms stored by an accepted case are removed first.
        // Otherwise the next dialog would open with them selected, and the check after a refusal
        // would find them.
        set.RemoveIntSquTerms();
        CIntAndSqrEffectsSelection dlg;
        dlg.Initialize(&set, Names(4), true);
        dlg.SetNumMixVars(3);
        dlg.OnAdd(c.add);
        const bool ok = dlg.OnOK();
        EXPECT_EQ(ok, std::string(c.message).empty()) << c.message;
        if (!ok) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text.rfind(c.message, 0), 0u);
            // The rules are checked before anything is written, so a refused OK leaves the set
            // without terms.
            EXPECT_FALSE(set.HasIntSquTerms());
        }
    }
}

} // namespace
