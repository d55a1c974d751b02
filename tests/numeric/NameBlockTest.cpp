// Names kept in one block and the row-name column that shares a block or holds texts of its own.

#include "numeric/NameBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(NameBlock, NamesReadBackAsTheyWereAdded)
{
    const std::vector<std::string> texts{"", "S1", "", std::string(300, 'x'), "\xC3\xA9t\xC3\xA9", " "};
    const CNameBlock block(texts);
    ASSERT_EQ(block.Size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(block[i], texts[i]) << i;
    CNameBlock grown;
    EXPECT_TRUE(grown.Empty());
    for (const std::string& s : texts)
        grown.Append(s);
    ASSERT_EQ(grown.Size(), texts.size());
    EXPECT_EQ(grown[3], texts[3]);
    EXPECT_EQ(grown[5], " ");
}

TEST(NameBlock, AColumnOfABlockChangesOnlyItself)
{
    const std::vector<std::string> texts{"a", "b", "c"};
    const auto block = std::make_shared<const CNameBlock>(texts);
    CNameColumn col(block);
    const CNameColumn copy = col;
    EXPECT_EQ(col.size(), 3u);
    EXPECT_EQ(col, texts);
    EXPECT_EQ(col, copy);
    EXPECT_EQ(col.Block(), block);
    EXPECT_EQ(copy.Block(), block);
    // Read as strings, then changed: the block and the copy keep the old names.
    const CNameColumn& ccol = col;
    EXPECT_EQ(ccol[1], "b");
    EXPECT_EQ(std::vector<std::string>(ccol), texts);
    col[1] = "B";
    col.push_back("d");
    EXPECT_EQ(col, (std::vector<std::string>{"a", "B", "c", "d"}));
    EXPECT_EQ((*block)[1], "b");
    EXPECT_EQ(copy, texts);
    EXPECT_FALSE(col == copy);
    // A column of its own texts gives them as a new block.
    const std::shared_ptr<const CNameBlock> own = col.Block();
    ASSERT_EQ(own->Size(), 4u);
    EXPECT_EQ((*own)[1], "B");
    col = {"x"};
    EXPECT_EQ(col.View(0), "x");
    EXPECT_EQ((*own)[0], "a");
    CNameColumn none(nullptr);
    EXPECT_TRUE(none.empty());
    none.swap(col);
    EXPECT_EQ(none, std::vector<std::string>{"x"});
    EXPECT_TRUE(col.empty());
}
