// The look that reads a whole text for its decimal sign (where the text's start leaves the sign
// open) is a read the user may stop: it shows the wait box that names the file, pumps as it reads,
// ends before the question that follows, and Stop imports nothing on every road.

#include "ImpExpSupport.h"

#include "impexp/AsciiHandler.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Scripted hooks that note whether a box came while the wait was still up.
class CWaitHooks : public test::ScriptedHooks {
public:
    int MessageBoxWithLabels(std::string_view text, unsigned type, std::string_view sYes,
                             std::string_view sNo) override
    {
        bBoxInWait = bBoxInWait || outsideWaitBegins > outsideWaitEnds;
        return ScriptedHooks::MessageBoxWithLabels(text, type, sYes, sNo);
    }
    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override
    {
        bBoxInWait = bBoxInWait || outsideWaitBegins > outsideWaitEnds;
        return ScriptedHooks::MessageBox(text, type, helpId);
    }
    bool bBoxInWait = false;
};

/// Counts beside whole numbers, a tab between them: 4 MB whose sign nothing settles, with a
/// decimal comma in the last line when bSettled.
std::string Counts(bool bSettled)
{
    std::string s;
    for (int i = 0; i < 300000; ++i)
        s += "1.234\t7\n999\t8\n";
    if (bSettled)
        s += "5\t0,5\n";
    return s;
}

} // namespace

TEST(TextLookStop, TheLookAtAWholeTextShowsItsWaitAndStopImportsNothing)
{
    test::TempDir dir;
    const std::string settled = dir.File("settled.txt"), open = dir.File("open.txt");
    plat::SafeSaveBytes(settled, Counts(true));
    plat::SafeSaveBytes(open, Counts(false));
    CAsciiOptions o;
    o.sDelimiters = "";

    // Read to its end: the wait names the file, is pumped as the read goes on (every 256 KiB of the
    // 3 MB past the first MiB) and once more at its end, and the text is imported by its sign.
    {
        CWaitHooks hooks;
        plat::CFile f(settled, plat::CFile::modeRead);
        CTableImportTarget target;
        CAsciiImpExpHandler handler;
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        EXPECT_EQ(hooks.outsideWaitTexts,
                  std::vector<std::string>{"Reading the whole text for its decimal sign:\n" + settled});
        EXPECT_EQ(hooks.outsideWaitEnds, 1);
        EXPECT_GE(hooks.pumpsInOutsideWait, 10);
        EXPECT_FALSE(handler.LastLookStopped());
        EXPECT_EQ(handler.LastDecimalSigns().sign, EDecimalSign::COMMA);
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(ie_test::Value(*t, 2, t->GetNumSam()), 0.5f);
    }
    // A question after the whole text comes once the wait has ended.
    {
        CWaitHooks hooks;
        hooks.AnswerNextBox(plat::IDYES);
        plat::CFile f(open, plat::CFile::modeRead);
        CTableImportTarget target;
        CAsciiImpExpHandler handler;
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        EXPECT_TRUE(handler.LastDecimalSigns().bAsked);
        EXPECT_EQ(hooks.outsideWaitEnds, 1);
        EXPECT_FALSE(hooks.bBoxInWait);
    }
    // Stop: nothing is asked, nothing imported, on the file, paste and drop roads.
    for (int32_t mode : {IMPORT_FILE, IMPORT_PASTE, IMPORT_DROP}) {
        SCOPED_TRACE(mode);
        CWaitHooks hooks;
        hooks.RequestStopAfterPolls(2);
        plat::CFile f(open, plat::CFile::modeRead);
        CAsciiImpExpHandler handler;
        if (mode == IMPORT_FILE) {
            CTableImportTarget target;
            EXPECT_EQ(handler.DoImport(&f, &target, o), IMPEXP_FAILED);
            EXPECT_EQ(target.TakeTable(), nullptr);
        } else if (mode == IMPORT_PASTE) {
            CSize size;
            ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
            f.SeekToBegin();
            EXPECT_FALSE(handler.ChoosePasteOptions(&f, &size));
        } else {
            CSize size;
            EXPECT_FALSE(handler.PrepareDrop(&f, &size));
        }
        EXPECT_TRUE(handler.LastLookStopped());
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        EXPECT_EQ(hooks.outsideWaitBegins, 1);
        EXPECT_EQ(hooks.outsideWaitEnds, 1);
        EXPECT_EQ(hooks.stopPolls, 3) << "asked once more after the stop: none";
    }
}

// A text whose start settles its sign is read without a wait.
TEST(TextLookStop, ATextWhoseStartSettlesItsSignShowsNoWait)
{
    std::string text = "5\t0,5\n" + Counts(false);
    CWaitHooks hooks;
    plat::CMemFile f{std::string_view(text)};
    CAsciiOptions o;
    o.sDelimiters = "";
    CTableImportTarget target;
    CAsciiImpExpHandler handler;
    ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
    EXPECT_EQ(hooks.outsideWaitBegins, 0);
}
