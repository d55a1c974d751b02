// The text form of sets: validation with error positions, parsing, writing with and without a
// length limit.

#include "base/Exceptions.h"
#include "sets/Set.h"

#include "SetTestUtil.h"

#include <gtest/gtest.h>

using settest::Tags;

namespace {

// A text, whether it is valid, and the zero-based index of the character where checking fails.
struct ValidCase {
    const char* text;
    bool valid;
    int32_t errPos; // -1 when valid
};

// Fixture with fresh hooks per test, so each test sees just its own reports.
class SetText : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(SetText, IsValidAndErrorPositions)
{
    // A number may have seven digits, so the eighth one, at index 7, is the error. A text that
    // ends where a number is due fails at its length, as "1-" does at 2. Blanks may surround
    // numbers but not separate them: in "1 2" the error is the 2 at index 2. Reversed and chained
    // ranges are accepted.
    const ValidCase cases[] = {
        {"", true, -1},        {"   ", true, -1},      {"12 - 15 , 20", true, -1}, {"1-2-3", true, -1},
        {"1234567", true, -1}, {"3-1", true, -1},      {"1-", false, 2},           {"1,", false, 2},
        {",1", false, 0},      {"12345678", false, 7}, {"1;2", false, 1},          {"1 2", false, 2},
        {"a", false, 0},       {"1,,2", false, 2},     {"5, x", false, 3},         {"\t7\n", true, -1},
    };
    for (const ValidCase& c : cases) {
        int32_t pos = -1;
        EXPECT_EQ(CSet::IsValid(c.text, &pos), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(pos, c.errPos) << '"' << c.text << '"';
    }
    // A bad text is an ordinary result here: IsValid returns false without an internal-error
    // report. A null pointer, tested next, is reported.
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(SetText, NullTextIsReported)
{
    hooks.SetContinueOnInternalError(true);
    EXPECT_FALSE(CSet::IsValid(static_cast<const char*>(nullptr)));
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::IsValid-1"});
}

// A text, the form it is written back in, and the resulting interval kind.
struct ParseCase {
    const char* text;
    const char* written;
    int32_t kind;
};

TEST_F(SetText, ParseAndWriteBack)
{
    // Parsing sorts and merges, so "1,2,3" becomes 1-3. In a chain such as "1-2-3" the last pair
    // wins, giving 2-3. Reversed bounds are swapped without a report.
    const ParseCase cases[] = {
        {"", "", 1},
        {"  ", "", 1},
        {"12 - 15 , 20", "12-15,20", 4},
        {"1-2-3", "2-3", 3},
        {"3-1", "1-3", 3},
        {"5,3", "3,5", 4},
        {"1,2,3", "1-3", 3},
        {"1-5,3-8,8", "1-8", 3},
        {"3-4", "3-4", 3},
        {"7", "7", 2},
        {"0", "0", 2},
        {"10-20,1,5", "1,5,10-20", 4},
        {"1234567", "1234567", 2},
    };
    for (const ParseCase& c : cases) {
        CSet s(c.text);
        EXPECT_EQ(s.GetIntervalString(), c.written) << c.text;
        EXPECT_EQ(s.GetIntervalKind(), c.kind) << c.text;
        // The computed length has to agree with the text that is really written, including 0 for
        // an empty set.
        EXPECT_EQ(s.GetIntervalStrLength(), static_cast<int64_t>(std::string(c.written).size())) << c.text;
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(SetText, InvalidTextIsReportedThenParsedAnyway)
{
    hooks.SetContinueOnInternalError(true);
    // After the report, the missing number between the commas is read as 0, so the members are 0,
    // 1 and 2, written as 0-2.
    CSet a("1,,2");
    EXPECT_EQ(a.GetIntervalString(), "0-2");
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::CSet-1"});

    hooks.internalErrors.clear();
    CSet b;
    b.SetInterval("x");
    EXPECT_EQ(b.GetIntervalString(), "0");
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CSet::SetInterval-1", "CSet::BuildParseTree-3"}));

    hooks.internalErrors.clear();
    CSet c;
    // The entry point reports first and the parser then reports the bad character itself. What was
    // read before the semicolon is lost, so 2 alone remains.
    c = "1;2";
    EXPECT_EQ(c.GetIntervalString(), "2");
    EXPECT_EQ(Tags(hooks), (std::vector<std::string>{"CSet::operator=-2", "CSet::BuildParseTree-3"}));
}

TEST_F(SetText, DecliningAnInvalidTextThrows)
{
    // Without permission to continue, the report ends in an exception instead of a repaired set.
    EXPECT_THROW((void)CSet("1;2"), CInternErrException);
}

TEST_F(SetText, OverlongNumbersInDamagedTextsSaturate)
{
    hooks.SetContinueOnInternalError(true);
    CSet s;
    // Calling the parser directly skips the seven-digit check. The value stops at the largest
    // 32-bit signed number instead of overflowing.
    s.BuildParseTree("99999999999999999999");
    EXPECT_EQ(s.GetIntervalString(), "2147483647");
}

// The members, the length limit and the text expected under that limit.
struct LimitCase {
    const char* members;
    int32_t limit;
    const char* written;
};

TEST_F(SetText, LimitedTextIsCutWithDotsAndKeepsTheLastInterval)
{
    // An interval with others after it stays when it, its comma and three dots fit. At 9, "1-5,7,"
    // takes 6 + 3 = 9 and stays, and the last interval is then written whole, making 10
    // characters. At 8 the 7 no longer fits and dots follow "1-5,". A lone interval is written in
    // full even at limit 1, and -1 means no limit.
    const LimitCase cases[] = {
        {"1-5,7,9-12", -1, "1-5,7,9-12"},
        {"1-5,7,9-12", 8, "1-5,..."},
        {"1-5,7,9-12", 9, "1-5,7,9-12"},
        {"1-5,7,9-12", 6, "..."},
        {"1-5,7,9-12", 100, "1-5,7,9-12"},
        {
            "100-200,300",
            1,
            "...",
        },
        {"100-200", 1, "100-200"},
        {"", 5, ""},
    };
    for (const LimitCase& c : cases) {
        CSet s(c.members);
        // The old content shows that the output string is replaced, not appended to.
        std::string out = "junk";
        s.BuildIntervalString(out, c.limit);
        EXPECT_EQ(out, c.written) << c.members << " / " << c.limit;
    }
    CSet s("1-5,7,9-12");
    EXPECT_EQ(s.GetIntervalStrLength(), 10);
}

TEST_F(SetText, ZeroLimitIsReported)
{
    hooks.SetContinueOnInternalError(true);
    CSet s("1-3");
    s.GetIntervalString(0);
    EXPECT_EQ(Tags(hooks), std::vector<std::string>{"CSet::BuildIntervalString-1"});
}

TEST_F(SetText, LargeSetsWriteAndParseLosslessly)
{
    // Every other number: 5000 intervals, a text of far more than 5000 characters.
    CSet s;
    // Steps of 2 leave a gap after each number, so nothing merges and each member stays an
    // interval of its own.
    for (int32_t n = 1; n <= 10000; n += 2) {
        s.Add(n);
    }
    const std::string text = s.GetIntervalString();
    EXPECT_GT(text.size(), 5000u);
    EXPECT_EQ(s.GetIntervalStrLength(), static_cast<int64_t>(text.size()));
    CSet back(text);
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.GetSize(), 5000);
}

} // namespace
