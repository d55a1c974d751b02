/*
 * Tests that a chosen table layout is checked for size, opened as an untitled document and, for a
 * three-way table, filled from a source table. The size test needs no editor; the others run on
 * EditorFixture, whose core creates documents and whose hooks record message boxes. Source()
 * builds the input for the two shaping tests, with cell values that tell their own column and row.
 */
#include "EditorFixture.h"

#include "base/MissingValue.h"
#include "editing/NewTable.h"
#include "sets/Set.h"

namespace test {
namespace {

TEST(NewTableChoice, SizesAreCheckedIn64Bits)
{
    // An empty result means the choice is accepted. The limit applies to the product along an
    // unfolded axis: 999 x 1001 = 999999 columns pass, 1000 x 1000 do not.
    const struct {
        SNewTableChoice c;
        bool ok;
    } cases[] = {
        {{NEWTABLE_TWOWAY, 3, 0, 2, 0}, true},
        {{NEWTABLE_TWOWAY, 999999, 77, 999999, 88}, true}, // secondary numbers ignored
        {{NEWTABLE_TWOWAY, 0, 0, 2, 0}, false},
        {{NEWTABLE_TWOWAY, 1000000, 0, 2, 0}, false},
        {{NEWTABLE_OV2, 4, 2, 5, 99}, true},
        {{NEWTABLE_OV2, 4, 0, 5, 0}, false},
        {{NEWTABLE_OV2, 1000, 1000, 5, 0}, false},     // 1000000 columns
        {{NEWTABLE_OV2, 999999, 999999, 5, 0}, false}, // the product passes 32 bits
        {{NEWTABLE_OV2, 999, 1001, 5, 0}, true},
        {{NEWTABLE_O2V, 4, 0, 70000, 70000}, false},
        {{NEWTABLE_O2V, 4, 0, 5, -1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNewTableChoice(c.c).empty(), c.ok)
            << c.c.nLayout << ": " << c.c.nPriVars << " " << c.c.nSecVars << " " << c.c.nPriSams << " "
            << c.c.nSecSams;
}

using NewTableTest = EditorFixture;

TEST_F(NewTableTest, FileNewOpensAnUntitledTableOfTheChosenShape)
{
    CStdEditorDoc* a = CreateNewDataTable(*core, {NEWTABLE_TWOWAY, 3, 0, 2, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTitle(), "DATA1");
    EXPECT_EQ(a->GetGridData()->GetNumCols(), 3);
    EXPECT_EQ(a->GetGridData()->GetNumRows(), 2);
    EXPECT_EQ(core->GetFrameIconId(), 2207u);
    EXPECT_FALSE(a->IsModified()) << "an empty new table holds nothing to save";
    // Secondary variables do not count in this layout, so the 9 is ignored: the table gets 4
    // columns and 5 x 2 = 10 rows.
    CStdEditorDoc* b = CreateNewDataTable(*core, {NEWTABLE_O2V, 4, 9, 5, 2});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTitle(), "DATA2");
    EXPECT_EQ(b->GetGridData()->GetNumCols(), 4);
    EXPECT_EQ(b->GetGridData()->GetNumRows(), 10);
    EXPECT_EQ(b->GetGridData()->GetRowName(10)->GetName(), "*-*");
    EXPECT_EQ(b->GetFileTypeCode(), 1070);
    EXPECT_EQ(tmpl.GetDocuments().size(), 2u);
}

} // namespace
} // namespace test

namespace test {
namespace {

/// A source table of 5 variables named by `names` and 6 samples; cell (c, r) holds 10 c + r.
std::unique_ptr<CStdEditorDoc> Source(const std::vector<std::string>& names)
{
    auto doc = std::make_unique<CStdEditorDoc>();
    doc->CreateGridData(5, 6, true);
    CGridData* g = doc->GetGridData();
    for (int c = 1; c <= 5; ++c) {
        g->GetColName(c)->SetName(names[size_t(c - 1)]);
        for (int r = 1; r <= 6; ++r)
            g->GetColProps(c)->GetColData()[r - 1] = float(10 * c + r);
    }
    return doc;
}

TEST_F(NewTableTest, AThreeWayTableShapedFromASourceGetsTheBlockTopLeft)
{
    auto src = Source({"a-1", "a-2", "b-1", "b-2", "plain"});
    CStdEditorDoc doc;
    // Samples 2, 4 and 5 of variables 1 and 3 make a block of 2 columns by 3 rows. It fills 6 of
    // the 40 cells, so 34 stay missing. Column 1, row 3 is sample 5 of variable 1: 15.
    const CSet sams("2,4-5"), vars("1,3");
    doc.Create3DGridData(src->GetRawData(), &sams, &vars, 2, 2, 10, 0, true);
    CGridData* g = doc.GetGridData();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetNumCols(), 4);
    ASSERT_EQ(g->GetNumRows(), 10);
    EXPECT_TRUE(hooks.boxes.empty());
    // Names reach beyond the chosen variables: column 4 is named although it holds no values.
    EXPECT_EQ(g->GetColName(4)->GetName(), "b-2");
    EXPECT_EQ(g->GetRowName(10)->GetName(), "");
    int missing = 0;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 10; ++r)
            missing += IsMiss(g->GetColProps(c)->GetColData()[r - 1]);
    EXPECT_EQ(missing, 34);
    EXPECT_EQ(g->GetColProps(1)->GetColData()[0], 12.0f);
    EXPECT_EQ(g->GetColProps(1)->GetColData()[2], 15.0f);
    EXPECT_EQ(g->GetColProps(2)->GetColData()[1], 34.0f);
    EXPECT_TRUE(IsMiss(g->GetColProps(3)->GetColData()[0]));
    EXPECT_EQ(g->GetModified(), 0xFFFFu);
}

TEST_F(NewTableTest, UnfoldedNamesWithoutTheirDashAreReplaced)
{
    // One name without a dash among the first four is enough to replace all four. With false as
    // the last argument cell (1, 1) stays missing, although the source holds 11 there.
    auto src = Source({"a-1", "a2", "b-1", "b-2", "c-1"});
    CStdEditorDoc doc;
    doc.Create3DGridData(src->GetRawData(), nullptr, nullptr, 2, 2, 6, 0, false);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The variable names are not built with the required structure for OV\u00b2 tables: "
              "*-*.\nThe variable names will be lost.");
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(doc.GetGridData()->GetColName(c)->GetName(), "*-*");
    EXPECT_TRUE(IsMiss(doc.GetGridData()->GetColProps(1)->GetColData()[0]));
}

} // namespace
} // namespace test
