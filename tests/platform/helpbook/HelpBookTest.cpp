// The help book's place: beside the program, then beside its folder, then the fallback; only a
// regular file counts. The running test finds the build's book.

#include "platform/helpbook/HelpBook.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(HelpBook, BesideTheProgramThenBesideItsFolderThenTheFallback)
{
    const struct {
        const char* name;
        bool bBeside, bAbove, bBesideIsFolder;
        const char* expected; // relative to the temporary folder, or "fallback"
    } cases[] = {
        {"beside", true, false, false, "app/help/veltrane.zip"},
        {"beside before above", true, true, false, "app/help/veltrane.zip"},
        {"above", false, true, false, "help/veltrane.zip"},
        {"a folder of the book's name beside", false, true, true, "help/veltrane.zip"},
        {"none", false, false, false, "fallback"},
        {"a folder of the book's name alone", false, false, true, "fallback"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        fs::create_directories(dir.path() / "app" / "help");
        fs::create_directories(dir.path() / "help");
        if (c.bBeside)
            test::WriteFileBytes(dir.path() / "app/help/veltrane.zip", "PK");
        if (c.bBesideIsFolder)
            fs::create_directories(dir.path() / "app/help/veltrane.zip");
        if (c.bAbove)
            test::WriteFileBytes(dir.path() / "help/veltrane.zip", "PK");
        const std::string want =
            std::string(c.expected) == "fallback" ? "/nowhere/veltrane.zip" : dir.File(c.expected);
        EXPECT_EQ(plat::HelpBookPathFor(dir.path() / "app" / "veltrane-plughost", "/nowhere/veltrane.zip"),
                  want)
            << c.name;
    }
}

TEST(HelpBook, TheTestFindsTheBuildsBook)
{
    // The test program lies in neither place: the build's book, which the build zipped.
    const fs::path book = plat::HelpBookPath();
    EXPECT_EQ(book.filename(), "veltrane.zip");
    EXPECT_EQ(book.parent_path().filename(), "help");
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(book, ec)) << book;
}
