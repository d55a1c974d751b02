// The term columns and indicator blocks against R (tests/reference/interaction_array.R: scale()
// with missing values and model.matrix() with full indicator coding).

#include "datatable/InteractionArray.h"

#include "RefCsv.h"
#include "sets/InteractionTermSet.h"
#include "support/Blocks.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The first row fixes the column count: at() throws on a shorter later row instead of reading past
// its end, while a file that cannot be read gives a 0 x 0 array and a failed EXPECT.
CFloatArray Load(const char* name)
{
    bool ok = false;
    dt_ref::Rows rows = dt_ref::ReadTable(name, ok);
    EXPECT_TRUE(ok) << name;
    CFloatArray a(static_cast<int32_t>(rows.size()), rows.empty() ? 0 : static_cast<int32_t>(rows[0].size()));
    for (int32_t r = 0; r < a.Rows(); ++r)
        for (int32_t c = 0; c < a.Cols(); ++c)
            a(r, c) = rows[size_t(r)].at(size_t(c));
    return a;
}

// Walks column by column, so a block can be compared with the same columns of a table that has
// more or fewer of them, at another offset.
std::vector<float> Block(const CFloatArray& a, int32_t c0, int32_t nCols)
{
    std::vector<float> v;
    for (int32_t c = c0; c < c0 + nCols; ++c)
        for (int32_t r = 0; r < a.Rows(); ++r)
            v.push_back(a(r, c));
    return v;
}

// AB, ACD, -BD, then the squares of A and D, over main variables 1-4.
CInteractionTermSet Terms()
{
    CInteractionTermSet t;
    t.Initialize(CSet("1-4"), 4);
    t.GetCrossTerms().AddTail(CVarWord("AB"));
    t.GetCrossTerms().AddTail(CVarWord("ACD"));
    t.GetCrossTerms().AddTail(CVarWord("-BD"));
    t.AddSquareTerm(1);
    t.AddSquareTerm(4);
    return t;
}

TEST(InteractionReference, TermColumnsAgreeWithR)
{
    test::ScriptedHooks hooks;
    const CFloatArray x = Load("interaction_x.csv");
    const CFloatArray stats = Load("interaction_stats.csv");
    const CFloatArray terms = Load("interaction_terms.csv");
    const CFloatArray termsCal = Load("interaction_terms_cal.csv");

    CInteractionArray a;
    a.ExpandQuadratic(x, Terms(), nullptr, nullptr, nullptr);
    // Four main columns, three cross terms and two squares give 4 + 3 + 2 = 9. The terms start at
    // the 0-based column 4, after main columns that must come out unchanged.
    ASSERT_EQ(a.Cols(), 9);
    EXPECT_TRUE(test::NearOrMissing(Block(a, 0, 4), Block(x, 0, 4), 0.0, 0.0));
    EXPECT_TRUE(test::NearOrMissing(Block(a, 4, 5), Block(terms, 0, 5), 1e-5, 1e-6));
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_NEAR(a.GetCentIS()(0, c), stats(0, c), 1e-6 * std::fabs(stats(0, c))) << c;
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_NEAR(a.GetWeightIS()(0, c), stats(1, c), 1e-6 * stats(1, c)) << c;

    // Rows 0, 1, 3, 5 and 6 are marked here, but the term columns are compared over all rows, with
    // a reference table of their own.
    CDWordArray cal;
    cal.SetSize(x.Rows());
    for (int32_t r : {0, 1, 3, 5, 6})
        cal[r] = 1;
    CInteractionArray b;
    b.ExpandQuadratic(x, Terms(), &cal, nullptr, nullptr);
    EXPECT_TRUE(test::NearOrMissing(Block(b, 4, 5), Block(termsCal, 0, 5), 1e-5, 1e-6));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(InteractionReference, IndicatorBlocksAgreeWithR)
{
    test::ScriptedHooks hooks;
    const CFloatArray levels = Load("dummies_levels.csv");
    const CFloatArray main = Load("dummies_main.csv");
    const CFloatArray products = Load("dummies_products.csv");
    CDWordArray counts;
    // A variable with two levels takes one column, the others one per level: 3 + 1 + 4 = 8
    // columns.
    counts.SetSize(3);
    counts[0] = 3;
    counts[1] = 2;
    counts[2] = 4;
    CInteractionArray d;
    d.CopyDummies(levels, counts);
    ASSERT_EQ(d.Cols(), 8);
    EXPECT_EQ(Block(d, 0, 8), Block(main, 0, 8));

    CInteractionTermSet t;
    t.Initialize(CSet("1-3"), 3);
    t.GetCrossTerms().AddTail(CVarWord("AC"));
    t.GetCrossTerms().AddTail(CVarWord("BC"));
    CInteractionArray e;
    e.ExpandIntFromDummies(d, t, counts);
    // AC multiplies 3 by 4 columns and BC 1 by 4, so 12 + 4 = 16 product columns follow the 8 main
    // ones.
    ASSERT_EQ(e.Cols(), 24);
    EXPECT_EQ(Block(e, 0, 8), Block(main, 0, 8));
    EXPECT_EQ(Block(e, 8, 16), Block(products, 0, 16));
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
