#include "EditorFixture.h"

#include "editing/NewTable.h"

namespace test {
namespace {

TEST(NewTableChoice, SizesAreCheckedIn64Bits)
{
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
