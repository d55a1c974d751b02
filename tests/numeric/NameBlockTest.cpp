// Names kept in one block and the row-name column that shares a block or holds texts of its own.

#include "numeric/NameBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Stores the same six texts twice, through the vector constructor and through one Append per text.
// Empty texts are names too: those at index 0 and 2 must keep their places, or the later indices
// would shift.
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

// Texts taken as strings, whatever their length and where the string keeps them (in place, or
// on the heap with a short text after a long one), read back as they were, across the block's
// growth and after single appends.
TEST(NameBlock, StringsOfEveryLengthReadBackAcrossGrowth)
{
    std::vector<std::string> texts;
    // Lengths 14 to 17 lie around 15, the most that common 64-bit standard libraries keep inside
    // the string object itself.
    for (size_t n : {0, 1, 14, 15, 16, 17, 39, 40, 300})
        texts.push_back(std::string(n, char('a' + n % 26)));
    // Assigning a short text normally keeps the buffer of the 100 characters, so "ab" lies on the
    // heap although its length alone suggests storage in place.
    std::string shrunk(100, 'z');
    shrunk = "ab";
    texts.push_back(shrunk);
    texts.push_back("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    for (int i = 0; i < 2000; ++i)
        texts.push_back("S" + std::to_string(i * 7919 % 100003) + std::string(size_t(i % 23), '-'));
    // With 0 the texts all come through AppendStrings, with 3 both ways are mixed, and with
    // texts.size() AppendStrings is asked for no texts at all.
    for (size_t nFirst : {size_t(0), size_t(3), texts.size()}) {
        CNameBlock block;
        // Far below what the 2011 texts need, so the block has to grow while it is being filled.
        block.Reserve(2, 8);
        for (size_t i = 0; i < nFirst; ++i)
            block.Append(std::string_view(texts[i]));
        // The callback counts from 0 within this call, hence the offset by nFirst.
        block.AppendStrings(texts.size() - nFirst,
                            [&](size_t i) -> const std::string& { return texts[nFirst + i]; });
        ASSERT_EQ(block.Size(), texts.size()) << nFirst;
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(block[i], texts[i]) << nFirst << " " << i;
        // One more append must neither disturb the end of the text before it nor start in the
        // wrong place.
        block.Append("last");
        EXPECT_EQ(block[texts.size()], "last");
        EXPECT_EQ(block[texts.size() - 1], texts.back());
    }
    const CNameBlock made(texts);
    ASSERT_EQ(made.Size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(made[i], texts[i]) << i;
}

// A column made from a block shares it until the column is changed; from then on it holds strings
// of its own, and neither the block nor a copied column sees the change.
TEST(NameBlock, AColumnOfABlockChangesOnlyItself)
{
    const std::vector<std::string> texts{"a", "b", "c"};
    const auto block = std::make_shared<const CNameBlock>(texts);
    CNameColumn col(block);
    const CNameColumn copy = col;
    EXPECT_EQ(col.size(), 3u);
    EXPECT_EQ(col, texts);
    EXPECT_EQ(col, copy);
    // Compares pointers: the column hands back the very block it was given, not an equal one.
    EXPECT_EQ(col.Block(), block);
    EXPECT_EQ(copy.Block(), block);
    // Read as strings, then changed: the block and the copy keep the old names.
    const CNameColumn& ccol = col;
    // Read through a const reference, so that the reading operator[] is chosen and not the one
    // that allows writing.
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
    // `own` stays alive through its shared pointer, so giving the column new texts leaves its
    // first name at "a".
    col = {"x"};
    EXPECT_EQ(col.View(0), "x");
    EXPECT_EQ((*own)[0], "a");
    // A null block makes an empty column, and the swap then moves "x" into it and leaves `col`
    // empty.
    CNameColumn none(nullptr);
    EXPECT_TRUE(none.empty());
    none.swap(col);
    EXPECT_EQ(none, std::vector<std::string>{"x"});
    EXPECT_TRUE(col.empty());
}

// A deferred block knows its size at once but runs its fill function at the first read of a name,
// or earlier through RealizeDeferred.
TEST(NameBlock, ADeferredBlockReadsItsTextsOnceWhenFirstAsked)
{
    struct SCase {
        const char* what;
        size_t nNames;
        std::vector<std::string> given;
        bool bRealizeAll;
    } const cases[] = {
        {"all given, read by index", 3, {"a", "", "a longer name than sixteen"}, false},
        {"fewer given: the rest empty", 4, {"x", "y"}, false},
        {"more given: cut to the count", 2, {"p", "q", "r"}, false},
        {"all deferred blocks read at once", 3, {"one", "two", "three"}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        int nFills = 0;
        std::vector<std::string> source = c.given;
        // The function captures the counter and the source by reference, so both must live until
        // the block has been read.
        const std::shared_ptr<const CNameBlock> block = CNameBlock::Deferred(c.nNames, [&](CNameBlock& into) {
            ++nFills;
            for (const std::string& s : source)
                into.Append(s);
        });
        EXPECT_TRUE(block->IsDeferred());
        EXPECT_TRUE(CNameBlock::AnyDeferred());
        EXPECT_EQ(block->Size(), c.nNames);
        EXPECT_EQ(nFills, 0);
        if (c.bRealizeAll) {
            CNameBlock::RealizeDeferred();
            EXPECT_EQ(nFills, 1);
        }
        // Changes the texts but not their number. What the block returns afterwards shows whether
        // it was filled before or after this line.
        source.assign(source.size(), "changed later");
        // This read fills the block if nothing has done so yet. The view is compared again below,
        // after the other names have been read.
        const std::string_view first = (*block)[0];
        EXPECT_EQ(nFills, 1);
        EXPECT_FALSE(block->IsDeferred());
        // The promised count holds whatever the function appended: 2 texts for 4 names still give
        // 4, and 3 texts for 2 names give 2.
        EXPECT_EQ(block->Size(), c.nNames);
        for (size_t i = 0; i < c.nNames; ++i) {
            // read when realized: before the source changed, or after it when first asked
            const std::string want = i >= c.given.size() ? "" : c.bRealizeAll ? c.given[i] : "changed later";
            EXPECT_EQ((*block)[i], want) << i;
        }
        EXPECT_EQ(first, (*block)[0]);
        EXPECT_EQ(nFills, 1);
        const CNameColumn column(block);
        EXPECT_EQ(column.size(), c.nNames);
        EXPECT_EQ(column.View(c.nNames - 1), (*block)[c.nNames - 1]);
    }
    // The question covers the whole process, so a block left unread elsewhere would show up here
    // as well.
    EXPECT_FALSE(CNameBlock::AnyDeferred());
}

TEST(NameBlock, AppendingADeferredBlockReadsItFirst)
{
    CNameBlock kept;
    kept.Append("kept");
    std::shared_ptr<const CNameBlock> deferred = CNameBlock::Deferred(2, [](CNameBlock& into) {
        into.Append("d1");
        into.Append("d2");
    });
    CNameBlock joined;
    joined.Append(kept);
    joined.Append(*deferred);
    // The joined block must hold the characters itself, since the source block is released before
    // they are read.
    deferred.reset();
    ASSERT_EQ(joined.Size(), 3u);
    EXPECT_EQ(joined[0], "kept");
    EXPECT_EQ(joined[2], "d2");
    EXPECT_FALSE(CNameBlock::AnyDeferred());
}
