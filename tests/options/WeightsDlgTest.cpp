// The weighting dialog's model: rows and their texts, picking, the kinds, passifying and OK.

#include "options/WeightsDlg.h"

#include "base/MissingValue.h"
#include "sets/InteractionTermSet.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

/// A property list of weights and names, variables 1..n.
class WeightList : public IWeightsSource {
public:
    std::vector<CWeight> weights;
    std::vector<std::string> names;
    int32_t GetNumOfElements() const override { return static_cast<int32_t>(weights.size()); }
    // Elements are numbered from 1, so element n lives at index n - 1. A number outside 1..size
    // gives nullptr, whereas GetName below does no range check and needs a valid n.
    CWeight* GetWeight(int32_t n) override
    {
        return n >= 1 && static_cast<size_t>(n) <= weights.size() ? &weights[static_cast<size_t>(n) - 1]
                                                                  : nullptr;
    }
    std::string GetName(int32_t n) const override { return names[static_cast<size_t>(n) - 1]; }
};

/// Four columns Temp, Pres, Time, Flow (variances 1, 4, 9 and 0.075 with a missing cell in
/// Flow), and two terms: Temp*Pres (5) and Time**2 (6).
struct Fixture {
    // Flow's six present values lie 0.25 either side of their mean 0.75, so the variance is 6 *
    // 0.0625 / 5 = 0.075. That stays below the other three, so Flow never supplies the largest
    // variance in the passifying cases.
    std::vector<std::vector<float>> cols = {
        {1, 2, 3}, {2, 4, 6}, {3, 6, 9}, {0.5f, 1.0f, fMissing, 1.0f, 0.5f, 1.0f, 0.5f}};
    std::vector<int32_t> tableCodes = {1, 1, 1, 1};
    WeightList list;
    CSet set{1, 6};
    CSet keepOut;
    CSet selected{1, 6};
    CDirectory context;

    Fixture()
    {
        list.names = {"Temp", "Pres", "Time", "Flow", "Temp*Pres", "Time**2"};
        list.weights.assign(6, CWeight(1, 1.0f, 0.0f));
        CInteractionTermSet terms;
        terms.Initialize(CSet(1, 4), 6);
        // Cross terms take zero-based variable bits, while AddSquareTerm takes a one-based number.
        // Bits 0 and 1 are therefore Temp and Pres, and 3 is Time, matching the names given to
        // elements 5 and 6.
        terms.GetCrossTerms().AddSorted(CVarWord(0) | CVarWord(1));
        terms.AddSquareTerm(3);
        set.SetIntSquTerms(terms);
        selected.SetIntSquTerms(terms);
    }
    SWeightsTable Table()
    {
        SWeightsTable t;
        // The two terms are elements of the list but not columns of the table, so cols and
        // tableCodes hold four entries and their lookups are valid for 1 to 4.
        t.nNumVar = 4;
        // The callbacks capture this, so the fixture must outlive any dialog built from the table
        // and must not be moved.
        t.colName = [this](int32_t n) { return list.names[static_cast<size_t>(n) - 1]; };
        t.colWeightCode = [this](int32_t n) { return tableCodes[static_cast<size_t>(n) - 1]; };
        t.column = [this](int32_t n) { return cols[static_cast<size_t>(n) - 1]; };
        return t;
    }
    // The dialog gets pointers to the fixture's own members. What OnOK writes can therefore be
    // read from list and context, and a second call opens a dialog on the same state.
    CWeightsDlg Dialog() { return CWeightsDlg(Table(), &set, &keepOut, &selected, &list, &context, 1); }
};

TEST(WeightsDlg, ANewUserStartsWithOneAndTheDefaultConstants)
{
    test::ScriptedHooks hooks;
    Fixture f;
    CWeightsDlg dlg = f.Dialog();
    // The context started empty, so the section exists here because opening the dialog created it.
    EXPECT_TRUE(f.context.DirectoryExists(CWeightsDlg::CONTEXT_SECTION));
    EXPECT_EQ(dlg.GetMethod(), CWeightsDlg::M_ONE);
    EXPECT_EQ(dlg.GetEditText(CWeightsDlg::IDC_EDIT_A), "1.00");
    EXPECT_EQ(dlg.GetEditText(CWeightsDlg::IDC_EDIT_B), "0.00");
    EXPECT_EQ(dlg.GetEditText(CWeightsDlg::IDC_EDIT_CONST), "1.00");
    // With M_ONE chosen the constant A has no part in the weight, so its field is disabled; M_SDEV
    // enables it.
    EXPECT_FALSE(dlg.IsEditEnabled(CWeightsDlg::IDC_EDIT_A));
    ASSERT_EQ(dlg.GetRowCount(), 6);
    EXPECT_EQ(dlg.GetRowText(0), "1|Temp|1.00");
    EXPECT_EQ(dlg.GetRowText(5), "6|Time**2|1.00");
}

TEST(WeightsDlg, WeightTexts)
{
    // The arguments are code, A and B. For code 2, B = 0 drops the parentheses and A = 1 with B =
    // 0 shortens the text to 1/SDev. Code 1 prints A, yet this one exact bit pattern reads as
    // Passified although its code is not 4. Code 4 is Passified whatever this A is, and the
    // unlisted code 9 gives 0.
    const std::pair<CWeight, const char*> cases[] = {
        {CWeight(2, 1, 0), "1/SDev"},         {CWeight(2, 2, 0.5f), "2.00/(SDev+0.50)"},
        {CWeight(2, 2, 0), "2.00/SDev"},      {CWeight(1, std::bit_cast<float>(0x33D6BF95u), 0), "Passified"},
        {CWeight(1, 1, 0), "1.00"},           {CWeight(3, 1, 0), "???"},
        {CWeight(4, 0.001f, 0), "Passified"}, {CWeight(9, 1, 0), "0"},
    };
    for (const auto& [w, text] : cases) {
        EXPECT_EQ(CWeightsDlg::WeightText(w), text);
    }
}

TEST(WeightsDlg, UpdateChangesThePickedCopiesAndOkWritesThemWithTheContext)
{
    test::ScriptedHooks hooks;
    Fixture f;
    // Must be set before the dialog is built, as the rows start as copies of the list's weights.
    // It makes Pres differ from the default, so the update below has something to change.
    f.list.weights[1] = CWeight(2, 1, 0);
    CWeightsDlg dlg = f.Dialog();
    dlg.SetPickText("2-3");
    ASSERT_TRUE(dlg.OnUpdate());
    // The pick text counts variables from 1 and rows count from 0, so 2-3 becomes rows 1 and 2.
    EXPECT_EQ(dlg.GetPickedRows(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(dlg.GetRowText(1), "2|Pres|1.00");
    EXPECT_EQ(f.list.weights[1], CWeight(2, 1, 0)); // nothing written before OK (Cancel)

    dlg.SetMethod(CWeightsDlg::M_SDEV);
    dlg.SetEditText(CWeightsDlg::IDC_EDIT_A, "2");
    dlg.SetEditText(CWeightsDlg::IDC_EDIT_B, "0.5");
    // Selecting in the list replaces the pick text: row 3 gives 4. The next update therefore
    // touches Flow alone, and rows 1 and 2 keep the weight from the first update.
    dlg.OnListSelection({3});
    EXPECT_EQ(dlg.GetPickText(), "4");
    ASSERT_TRUE(dlg.OnUpdate());
    EXPECT_EQ(dlg.GetRowText(3), "4|Flow|2.00/(SDev+0.50)");
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(f.list.weights[1], CWeight(1, 1, 0));
    EXPECT_EQ(f.list.weights[2], CWeight(1, 1, 0));
    EXPECT_EQ(f.list.weights[3], CWeight(2, 2, 0.5f));
    // Temp was never picked, so OK must leave its weight as it was.
    EXPECT_EQ(f.list.weights[0], CWeight(1, 1, 0));

    int32_t nMethod = 0;
    float fA = 0;
    ASSERT_TRUE(f.context.GetDirItemInt(CWeightsDlg::CONTEXT_SECTION, "nWeightingMethod", nMethod));
    ASSERT_TRUE(f.context.GetDirItemFloat(CWeightsDlg::CONTEXT_SECTION, "fConstA", fA));
    // The method is stored as a number, and M_SDEV is stored as 2.
    EXPECT_EQ(nMethod, 2);
    EXPECT_FLOAT_EQ(fA, 2);
    // The next opening starts from the stored choice.
    CWeightsDlg again = f.Dialog();
    EXPECT_EQ(again.GetMethod(), CWeightsDlg::M_SDEV);
    EXPECT_EQ(again.GetEditText(CWeightsDlg::IDC_EDIT_B), "0.50");
    EXPECT_TRUE(again.IsEditEnabled(CWeightsDlg::IDC_EDIT_A));
}

TEST(WeightsDlg, RefusedFieldsKeepTheDialogOpen)
{
    test::ScriptedHooks hooks;
    Fixture f;
    CWeightsDlg dlg = f.Dialog();
    dlg.SetMethod(CWeightsDlg::M_CONST);
    // The constant is out of the accepted range, so OK is refused although no update was asked
    // for.
    dlg.SetEditText(CWeightsDlg::IDC_EDIT_CONST, "200000");
    EXPECT_FALSE(dlg.OnOK());
    dlg.SetEditText(CWeightsDlg::IDC_EDIT_CONST, "3");
    // There are six elements, so 7 names none of them. The constant is valid again by now, which
    // leaves the pick text as the reason for the next two refusals.
    dlg.SetPickText("7");
    EXPECT_FALSE(dlg.OnUpdate());
    EXPECT_FALSE(dlg.OnOK());
    // One message for each of the three refused calls. The check after it shows that a refused OK
    // stores no method in the context.
    EXPECT_EQ(hooks.boxes.size(), 3u);
    EXPECT_FALSE(f.context.FieldExists(CWeightsDlg::CONTEXT_SECTION, "nWeightingMethod"));
}

// Passifying a variable also passifies the terms built from it, but passifying a term leaves its
// variables alone. The weight is 0.0001 divided by the largest variance among the variables that
// stay active.
TEST(WeightsDlg, PassifyingFollowsTheTermsByTheirVariables)
{
    struct Case {
        const char* pick;
        std::vector<int32_t> passified; // rows
        float largestVariance;
    } const cases[] = {
        {"1", {0, 4}, 9},      // Temp and Temp*Pres; largest of Pres, Time, Flow
        {"3", {2, 5}, 4},      // Time and Time**2
        {"5", {4}, 9},         // the term alone
        {"2,6", {1, 4, 5}, 9}, // Pres, its term and Time**2; Time itself stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        test::ScriptedHooks hooks;
        Fixture f;
        CWeightsDlg dlg = f.Dialog();
        dlg.SetMethod(CWeightsDlg::M_PASSIFY);
        dlg.SetPickText(c.pick);
        ASSERT_TRUE(dlg.OnUpdate());
        for (int32_t r = 0; r < dlg.GetRowCount(); ++r) {
            const bool bExpected = std::find(c.passified.begin(), c.passified.end(), r) != c.passified.end();
            EXPECT_EQ(dlg.GetRowWeight(r).GetCode() == 4, bExpected) << r;
            if (bExpected) {
                // Picking Temp leaves Pres 4, Time 9 and Flow 0.075, so A is 0.0001 / 9. Picking
                // Time removes the 9, and A becomes 0.0001 / 4 = 0.000025.
                EXPECT_FLOAT_EQ(dlg.GetRowWeight(r).GetA(), static_cast<float>(0.0001 / c.largestVariance));
                EXPECT_EQ(dlg.GetRowText(r).substr(dlg.GetRowText(r).rfind('|')), "|Passified");
            }
        }
    }
}

// Two refusals are told apart by their message: no element would stay active, or those that stay
// all have zero variance and give nothing to divide by.
TEST(WeightsDlg, PassifyingIsRefusedWhenNothingUsableStays)
{
    struct Case {
        const char* pick;
        std::vector<int32_t> alreadyPassified;
        bool zeroVariances;
        const char* message;
    } const cases[] = {
        {"1-6", {}, false, "It is not possible to passify all Variables"},
        {"1-4", {4, 5}, false, "It is not possible to passify all Variables"},
        {"1", {}, true, "It is not possible to passify the selected Variables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        test::ScriptedHooks hooks;
        Fixture f;
        for (int32_t r : c.alreadyPassified) {
            // Rows 4 and 5 are the two terms. With them passified beforehand, picking variables
            // 1-4 leaves no active element.
            f.list.weights[static_cast<size_t>(r)] = CWeight(4, 0.01f, 0);
        }
        if (c.zeroVariances) {
            for (auto& col : f.cols) {
                // A constant column has variance 0. Keeping the size also overwrites the missing
                // cell in Flow, so no column can offer a usable variance.
                col.assign(col.size(), 2.0f);
            }
        }
        CWeightsDlg dlg = f.Dialog();
        dlg.SetMethod(CWeightsDlg::M_PASSIFY);
        dlg.SetPickText(c.pick);
        EXPECT_FALSE(dlg.OnUpdate());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        // rfind with position 0 can match at the start alone, so this checks that the message
        // begins with the expected text and allows more after it.
        EXPECT_EQ(hooks.boxes[0].text.rfind(c.message, 0), 0u) << hooks.boxes[0].text;
        for (int32_t r = 0; r < dlg.GetRowCount(); ++r) {
            // A refused update must leave the rows equal to the list, including those passified
            // beforehand.
            EXPECT_EQ(dlg.GetRowWeight(r), f.list.weights[static_cast<size_t>(r)]);
        }
    }
}

TEST(WeightsDlg, TheWholeIntervalTextIsRead)
{
    test::ScriptedHooks hooks;
    CSet set(1, 400);
    CSet keepOut;
    WeightList list;
    list.weights.assign(400, CWeight(1, 1.0f, 0.0f));
    for (int i = 1; i <= 400; ++i) {
        list.names.push_back("V" + std::to_string(i));
    }
    CDirectory context;
    SWeightsTable table;
    table.nNumVar = 400;
    CWeightsDlg dlg(table, &set, &keepOut, &set, &list, &context, 1);
    std::string text;
    // The odd numbers 1 to 399 give 200 entries: 545 digits and 199 commas, 744 characters in all.
    // If the text were cut short, the count or the last row below would be wrong; 399 is row 398.
    for (int i = 1; i <= 399; i += 2) {
        text += (text.empty() ? "" : ",") + std::to_string(i);
    }
    ASSERT_GT(text.size(), 500u);
    dlg.SetPickText(text);
    ASSERT_TRUE(dlg.OnUpdate());
    EXPECT_EQ(dlg.GetPickedRows().size(), 200u);
    EXPECT_EQ(dlg.GetPickedRows().back(), 398);
}

} // namespace
