/*
 * Checks the message box functions by recording the boxes they show in ScriptedHooks instead of
 * displaying them. The tables pair each function with its button and icon flags, once for
 * printf-style texts and once for texts looked up by number. An answer can be scripted for the
 * next box; without one the default button is returned. Unknown numbers and very long texts cover
 * the failure paths.
 */
#include "numeric/Msg.h"

#include "base/Exceptions.h"
#include "base/StringTable.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(MessageBoxes, TypesAndFormattedTexts)
{
    struct Case {
        const char* name;
        // The names are overloaded, and the type of this pointer selects the printf-style version;
        // the table in the next test selects the one taking a number.
        int (*show)(const char*, ...);
        unsigned type;
    } cases[] = {
        {"InformationMsg", InformationMsg, MB_OK | MB_ICONINFORMATION},
        {"InformationCancelMsg", InformationCancelMsg, MB_OKCANCEL | MB_ICONINFORMATION},
        {"ExclamationMsg", ExclamationMsg, MB_YESNO | MB_ICONEXCLAMATION},
        {"ExclamationCancelMsg", ExclamationCancelMsg, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
        {"ExclamationNoMsg", ExclamationNoMsg, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2},
        {"ExclamationNoCancelMsg", ExclamationNoCancelMsg,
         MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2},
        {"StopMsg", StopMsg, MB_RETRYCANCEL | MB_ICONSTOP},
    };
    for (const auto& c : cases) {
        // Fresh hooks for each case start with no recorded boxes, so the count of 1 belongs to
        // this call.
        test::ScriptedHooks hooks;
        // IDCANCEL is no button of an OK or Yes/No box, so getting it back shows that the answer
        // is passed on unchanged. It serves one box only.
        hooks.AnswerNextBox(IDCANCEL);
        EXPECT_EQ(c.show("%d samples, %.2f %s", 3, 0.5, "left"), IDCANCEL) << c.name;
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.name;
        EXPECT_EQ(hooks.boxes[0].text, "3 samples, 0.50 left") << c.name;
        EXPECT_EQ(hooks.boxes[0].type, c.type) << c.name;
        EXPECT_EQ(hooks.boxes[0].helpId, 0u) << c.name;
        // Unanswered: the default button of the type.
        EXPECT_EQ(c.show("x"), DefaultButton(c.type)) << c.name;
    }
}

TEST(MessageBoxes, StringTableVariants)
{
    static const SStringEntry strings[] = {{910001, "Done: 100%% of the file"}};
    RegisterStrings(strings);
    struct Case {
        const char* tag;
        int (*show)(uint32_t);
        unsigned type;
    } cases[] = {
        {"InformationMsg-1", InformationMsg, MB_OK | MB_ICONINFORMATION},
        {"InformationCancelMsg-1", InformationCancelMsg, MB_OKCANCEL | MB_ICONINFORMATION},
        {"ExclamationMsg-1", ExclamationMsg, MB_YESNO | MB_ICONEXCLAMATION},
        {"ExclamationCancelMsg-1", ExclamationCancelMsg, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
        {"ExclamationNoMsg-1", ExclamationNoMsg, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2},
        {"ExclamationNoCancelMsg-1", ExclamationNoCancelMsg,
         MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2},
        {"StopMsg-1", StopMsg, MB_RETRYCANCEL | MB_ICONSTOP},
    };
    for (const auto& c : cases) {
        test::ScriptedHooks hooks;
        c.show(910001u);
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.tag;
        // Table texts go through the formatter even without arguments, so a literal percent sign
        // must be doubled in the table.
        EXPECT_EQ(hooks.boxes[0].text, "Done: 100% of the file") << c.tag;
        EXPECT_EQ(hooks.boxes[0].type, c.type) << c.tag;

        // An unregistered number raises an internal error naming the function. The newlines in the
        // search below make the tag match as a whole line.
        EXPECT_THROW(c.show(910002u), CInternErrException) << c.tag;
        EXPECT_NE(hooks.LastInternalError().find(std::string("\n") + c.tag + "\n"), std::string::npos);
    }
}

TEST(MessageBoxes, PlainAndLongTexts)
{
    test::ScriptedHooks hooks;
    EXPECT_EQ(PlainMsg("File does not exist !"), IDOK);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "File does not exist !");
    // The type is MB_OK alone, with no icon flag.
    EXPECT_EQ(hooks.boxes[0].type, MB_OK);

    // A text far beyond its format's length is shown whole, by every formatted box, and raises no
    // internal error (which would end the import or command that shows it).
    std::string big;
    // Builds at least 100,000 characters, far more than the short format string suggests.
    for (int i = 0; big.size() < 100000; ++i)
        big += "column " + std::to_string(i) + ": 7.25 has a decimal point\n";
    using Show = int (*)(const char*, ...);
    // The conversion to Show picks the printf-style overload of each name.
    for (Show show : {Show(InformationMsg), Show(ExclamationNoMsg), Show(StopMsg)}) {
        // The hooks are shared by the three calls, so earlier boxes must go before counting.
        hooks.boxes.clear();
        show("Doubts:\n%s\n%s", big.c_str(), "end");
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Doubts:\n" + big + "\nend");
    }
    EXPECT_EQ(hooks.LastInternalError(), "");
}
