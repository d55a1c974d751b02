// The settings tree: paths, case rules, the five field kinds, handle and path forms.

#include "store/Directory.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Exercises the in-memory settings tree through its two ways of access, a backslash path or a
// handle from `GetDirectoryHandle`. Names are matched without regard to case but keep the spelling
// they were created with, and setting a field requires that its directory exists already. Ordinary
// misses answer false, whereas broken preconditions go through the internal error report, which
// throws unless the hooks are told to continue. The last test covers `ParseDirPath`, which takes a
// path apart one component at a time.
TEST(Directory, CreatingAPathMakesEachComponentOnce)
{
    CDirectory d;
    d.Initialize();
    EXPECT_TRUE(d.CreateDirectory("A\\B\\C"));
    ASSERT_EQ(d.GetTopEntries().size(), 1u);
    EXPECT_TRUE(d.DirectoryExists("A\\B\\C"));
    EXPECT_TRUE(d.DirectoryExists("A\\B\\C\\")); // a trailing separator is ignored
    EXPECT_TRUE(d.CreateDirectory("a\\b\\c"));
    EXPECT_EQ(d.GetTopEntries().size(), 1u);
    EXPECT_EQ(d.GetTopEntries().front()->GetSubEntries().size(), 1u);
    EXPECT_EQ(d.GetTopEntries().front()->GetName(), "A"); // keeps the case of its creation
}

TEST(Directory, SettingNeverCreatesTheDirectory)
{
    CDirectory d;
    EXPECT_FALSE(d.SetDirItemInt("Nope\\Deeper", "nValue", 3));
    EXPECT_FALSE(d.DirectoryExists("Nope"));
    // A directory that does not exist counts as having no fields; it is not an error.
    EXPECT_EQ(d.GetNumFields("Nope"), 0);
}

TEST(Directory, FieldKindsAndSizes)
{
    CDirectory d;
    d.CreateDirectory("S");
    CDirHandle h = d.GetDirectoryHandle("S");
    ASSERT_FALSE(h.IsNull());
    EXPECT_TRUE(d.SetDirItemStr(h, "sText", "abc"));
    EXPECT_TRUE(d.SetDirItemInt(h, "nCount", -7));
    EXPECT_TRUE(d.SetDirItemBool(h, "bFlag", true));
    EXPECT_TRUE(d.SetDirItemFloat(h, "fMix", 0.25f));
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(d.SetDirItemBytes(h, "Selection", bytes, 8));

    // A text of n characters takes n + 5 - ((n + 5) mod 4) bytes.
    struct SizeCase {
        std::string text;
        // "abc" gives 3 + 5 = 8, already a multiple of 4, so 8. "ab" gives 7 - 3 = 4 and "abcdefg"
        // gives 12 - 0 = 12. The result is a multiple of 4 and at least two bytes longer than the
        // text.
        int32_t size;
    } sizes[] = {{"", 4}, {"ab", 4}, {"abc", 8}, {"abcdef", 8}, {"abcdefg", 12}, {"abcdefghij", 12}};
    for (const auto& c : sizes) {
        // The same field is rewritten with each text, so its size has to follow the new value.
        d.SetDirItemStr(h, "sSized", c.text);
        int32_t n = 0;
        EXPECT_TRUE(d.GetFieldSize(h, "sSized", n));
        EXPECT_EQ(n, c.size) << c.text;
    }

    // A field of another kind is not changed and answers false.
    EXPECT_FALSE(d.SetDirItemInt(h, "sText", 1));
    std::string s;
    EXPECT_TRUE(d.GetDirItemStr(h, "STEXT", s));
    EXPECT_EQ(s, "abc");
    int32_t size = 0;
    d.GetFieldSize(h, "sText", size);
    EXPECT_EQ(size, 8);
    // The 99 is a marker: a failed read must leave the caller's variable as it was.
    int32_t n = 99;
    EXPECT_FALSE(d.GetDirItemInt(h, "sText", n));
    EXPECT_EQ(n, 99);

    bool b = false;
    float f = 0;
    EXPECT_TRUE(d.GetDirItemInt(h, "ncount", n));
    EXPECT_EQ(n, -7);
    EXPECT_TRUE(d.GetDirItemBool(h, "bFlag", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(d.GetDirItemFloat(h, "fMix", f));
    // 0.25 is exact in binary, so an exact comparison is right here.
    EXPECT_EQ(f, 0.25f);

    std::vector<uint8_t> copy;
    EXPECT_TRUE(d.GetDirItemBytes(h, "Selection", copy));
    EXPECT_EQ(copy, std::vector<uint8_t>(bytes, bytes + 8));
    // This form hands out a pointer and a size instead of filling a vector, so the address must
    // differ from that of the copy made above.
    const uint8_t* own = nullptr;
    int32_t ownSize = 0;
    EXPECT_TRUE(d.GetDirItemBytesEx(h, "Selection", own, ownSize));
    EXPECT_EQ(ownSize, 8);
    EXPECT_NE(own, copy.data());
}

TEST(Directory, FieldsKeepTheirOrderOfCreation)
{
    CDirectory d;
    d.CreateDirectory("Startup");
    d.SetDirItemInt("startup", "nA", 1);
    d.SetDirItemInt("Startup", "nB", 2);
    d.SetDirItemInt("Startup", "nC", 3);
    // "NA" finds the field "nA": the value becomes 10, while the spelling and the position stay.
    d.SetDirItemInt("Startup", "NA", 10); // existing field keeps its place
    std::vector<std::string> names;
    for (int32_t i = 0; i < d.GetNumFields("Startup"); ++i) {
        std::string name;
        d.GetFieldName("Startup", i, name);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"nA", "nB", "nC"}));
    int32_t v = 0;
    d.GetDirItemInt("Startup", "nA", v);
    EXPECT_EQ(v, 10);
}

TEST(Directory, DeleteAndEmpty)
{
    CDirectory d;
    d.CreateDirectory("X\\Y");
    d.SetDirItemInt("X", "nA", 1);
    // Emptying removes fields and subdirectories but leaves the directory itself; deleting removes
    // that too, so a second delete answers false.
    EXPECT_TRUE(d.EmptyDirectory("X"));
    EXPECT_TRUE(d.DirectoryExists("X"));
    EXPECT_FALSE(d.DirectoryExists("X\\Y"));
    EXPECT_EQ(d.GetNumFields("X"), 0);
    EXPECT_FALSE(d.DeleteField("X", "nA"));
    EXPECT_TRUE(d.DeleteDirectory("X"));
    EXPECT_FALSE(d.DeleteDirectory("X"));
}

TEST(Directory, CopiesAreDeep)
{
    CDirectory a;
    a.CreateDirectory("P\\Q");
    a.SetDirItemStr("P\\Q", "sName", "one");
    CDirectory b(a);
    // Changing the copy's nested field must not show in the original, which would happen if the
    // two shared their entries.
    b.SetDirItemStr("P\\Q", "sName", "two");
    std::string s;
    a.GetDirItemStr("P\\Q", "sName", s);
    EXPECT_EQ(s, "one");
    a = a; // self-assignment keeps everything
    EXPECT_TRUE(a.DirectoryExists("P\\Q"));
}

TEST(Directory, PreconditionsAreReported)
{
    test::ScriptedHooks hooks;
    CDirectory d;
    d.CreateDirectory("A");
    struct Case {
        const char* what;
        // The calls are stored and run later in the loop, so each throw is caught by its own
        // EXPECT and reported under its name.
        std::function<void()> call;
    } cases[] = {
        {"empty path", [&] { d.CreateDirectory(""); }},
        {"leading separator", [&] { d.CreateDirectory("\\A"); }},
        {"doubled separator", [&] { d.CreateDirectory("A\\\\B"); }},
        {"path of 256 characters", [&] { d.CreateDirectory(std::string(256, 'p')); }},
        {"field name of 40 characters", [&] { d.SetDirItemInt("A", std::string(40, 'f'), 1); }},
        {"null handle", [&] { d.SetDirItemInt(CDirHandle(), "n", 1); }},
        {"index out of range",
         [&] {
             // "A" has no fields at this point, so even index 0 is out of range.
             std::string s;
             d.GetFieldName("A", 0, s);
         }},
        {"bytes not a multiple of 4",
         [&] {
             const uint8_t b[3] = {};
             d.SetDirItemBytes("A", "Bytes", b, 3);
         }},
    };
    for (auto& c : cases)
        EXPECT_THROW(c.call(), CInternErrException) << c.what;
    // The longest names that are accepted, one character below the rejected 256 and 40.
    EXPECT_TRUE(d.CreateDirectory(std::string(255, 'p')));
    EXPECT_TRUE(d.SetDirItemInt("A", std::string(39, 'f'), 1));
}

TEST(Directory, AfterAContinuedReportNothingIsTouched)
{
    test::ScriptedHooks hooks;
    // With reports continued, the broken calls return instead of throwing, so they must answer
    // false or 0 and leave the tree unchanged.
    hooks.SetContinueOnInternalError(true);
    CDirectory d;
    EXPECT_FALSE(d.CreateDirectory("\\bad"));
    EXPECT_TRUE(d.GetTopEntries().empty());
    EXPECT_FALSE(d.SetDirItemStr(CDirHandle(), "s", "x"));
    EXPECT_EQ(d.GetNumFields(CDirHandle()), 0);
}

TEST(ParseDirPath, SplitsTheFirstComponent)
{
    std::string path = "General\\Sub\\Leaf", first;
    // The path is changed in place to what follows the first separator. Repeating the call walks
    // down the tree until the rest is empty.
    ParseDirPath(path, first);
    EXPECT_EQ(first, "General");
    EXPECT_EQ(path, "Sub\\Leaf");
    path = "Leaf";
    ParseDirPath(path, first);
    EXPECT_EQ(first, "Leaf");
    EXPECT_EQ(path, "");
}

} // namespace
