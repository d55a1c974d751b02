// A new table is measured against the memory it needs and the memory the computer has left: a tall
// narrow table that fits is made, one that does not is refused naming both, and one very long line
// is refused whatever the memory, for the records of its variables.

#include "ImpExpSupport.h"

#include "impexp/AsciiHandler.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "platform/Memory.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint64_t kMB = uint64_t(1) << 20;

/// The computer's memory as the test says, for the scope.
struct SInjectedMemory {
    explicit SInjectedMemory(uint64_t n) { plat::SetAvailableMemoryForTests(n); }
    ~SInjectedMemory() { plat::SetAvailableMemoryForTests(std::nullopt); }
};

} // namespace

TEST(TableMemory, ATableIsMeasuredAgainstTheMemoryItNeedsAndTheComputerHas)
{
    struct Case {
        const char* what;
        int64_t nRows, nCols;
        uint64_t nAvailable;
        const char* sEnd; // what the refusal ends with after the size ("" where the table is made)
    };
    const Case cases[] = {
        // 300 MB of text that pandas reads in 1.1 GB, on a computer of 23 GB.
        {"tall and narrow", 6'200'000, 5, 23'000 * kMB, ""},
        {"tall and narrow on a small computer", 6'200'000, 5, 1'000 * kMB,
         " MB of memory; this computer has 1000 MB available."},
        {"nothing tells the memory", 6'200'000, 5, 0, ""},
        {"a square table", 20'000, 20'000, 23'000 * kMB, ""},
        {"one very long line", 1, 3'000'000, 23'000 * kMB,
         " MB of memory, most of it for the records of its variables; it is too large to import."},
        {"a few long lines", 3, 3'000'000, 23'000 * kMB,
         " MB of memory, most of it for the records of its variables; it is too large to import."},
        {"long lines of many rows", 100, 3'000'000, 23'000 * kMB, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string s = NewTableMemoryRefusal(c.nRows, c.nCols, c.nAvailable);
        if (*c.sEnd == 0) {
            EXPECT_EQ(s, "");
            continue;
        }
        const std::string start = "A data table of " + std::to_string(c.nRows) + " rows by " +
                                  std::to_string(c.nCols) + " columns needs about ";
        ASSERT_EQ(s.rfind(start, 0), 0u) << s;
        const std::string end = c.sEnd;
        ASSERT_GT(s.size(), start.size() + end.size()) << s;
        EXPECT_EQ(s.substr(s.size() - end.size()), end);
        // The size in whole MB between them: more than the values alone.
        const std::string mb = s.substr(start.size(), s.size() - start.size() - end.size());
        EXPECT_GT(std::stod(mb), double(c.nRows) * double(c.nCols) * 4 / double(kMB)) << mb;
    }
}

// A real import of a moderately tall table: made where the memory holds it, refused before anything
// is made where the computer has too little left.
TEST(TableMemory, ATallTextImportsWhereTheMemoryHoldsIt)
{
    std::string text = "a,b,c,d,e\n";
    constexpr int kRows = 200'000;
    for (int i = 0; i < kRows; ++i)
        text += std::to_string(i) + ",0.5," + std::to_string(i % 97) + ",1.25,-3\n";
    for (const uint64_t nAvailable : {uint64_t(20) * kMB, uint64_t(0)}) {
        SCOPED_TRACE(nAvailable);
        std::optional<SInjectedMemory> injected;
        if (nAvailable > 0)
            injected.emplace(nAvailable);
        test::ScriptedHooks hooks;
        plat::CMemFile f{std::string_view(text)};
        CAsciiOptions o;
        o.bVarNames = true;
        CTableImportTarget target;
        CAsciiImpExpHandler handler;
        const int32_t code = handler.DoImport(&f, &target, o);
        auto t = target.TakeTable();
        if (nAvailable > 0) {
            EXPECT_EQ(code, IMPEXP_FAILED);
            EXPECT_EQ(t, nullptr);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text.rfind("A data table of 200000 rows by 5 columns needs about", 0),
                      0u)
                << hooks.boxes[0].text;
            EXPECT_NE(hooks.boxes[0].text.find("this computer has 20 MB available"), std::string::npos);
            continue;
        }
        EXPECT_EQ(code, IMPEXP_OK);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetNumSam(), kRows);
        EXPECT_EQ(t->GetNumVar(), 5);
        EXPECT_EQ(ie_test::Value(*t, 1, kRows), float(kRows - 1));
        EXPECT_EQ(ie_test::Value(*t, 3, kRows), float((kRows - 1) % 97));
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    }
}
