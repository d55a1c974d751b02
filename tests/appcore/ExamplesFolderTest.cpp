// The example tables a start copies into the data root's EXAMPLES folder: only into an empty or
// missing folder, never over a user's file, from the folder found beside the program.

#include "CoreFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>

namespace test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

void Write(const fs::path& p, const std::string& bytes)
{
    // An ofstream creates no folders and reports nothing here when it fails to open, so without
    // this step the file would be missing in silence.
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // code under test looks for them.
    std::ofstream(p, std::ios::binary) << bytes;
}

/// Every entry of a folder with its bytes (folders as "<dir>").
Files Read(const fs::path& dir)
{
    Files out;
    // With an error code, a missing folder gives an empty map rather than an exception. A test
    // that needs the folder to exist has to check that separately.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        // A new stream for each entry: inserting the buffer of an empty file, such as .keep below,
        // sets the failbit, and a shared stream would then drop the bytes of later entries.
        std::ostringstream s;
        if (e.is_directory())
            s << "<dir>";
        else
            s << std::ifstream(e.path(), std::ios::binary).rdbuf();
        // Hidden names are listed too, so a temporary file left by a copy makes a comparison fail.
        // The map's order makes the folder's own order irrelevant.
        out[e.path().filename().string()] = s.str();
    }
    return out;
}

const Files kSource = {{"Spectra.00D", "table"}, {"Spectra.00P", "defaults"}, {"Spectra.00T", "notes\n"}};

struct SFillCase {
    const char* what;
    std::optional<Files> before; ///< the EXAMPLES folder before; nullopt: there is none
    Files after;
    int nCopied;
    bool bLinkElsewhere = false; ///< the EXAMPLES folder is a link to an empty folder elsewhere
};

class FillExamplesTest : public testing::TestWithParam<SFillCase> {};

TEST_P(FillExamplesTest, CopiesOnlyIntoAnEmptyFolderAndKeepsTheUsersFiles)
{
    const SFillCase& c = GetParam();
    TempDir tmp;
    const fs::path source = tmp.path() / "source", examples = tmp.path() / "root" / "EXAMPLES";
    for (const auto& [name, bytes] : kSource)
        Write(source / name, bytes);
    // Neither this hidden file nor the subfolder is in kSource: copying either would break the
    // expected count of 3 and the comparison of contents.
    Write(source / ".hidden", "not an example");
    fs::create_directories(source / "folder");
    // Only the parent is made, so EXAMPLES stays absent for the "missing" case and its name is
    // free for the link.
    fs::create_directories(examples.parent_path());
    const fs::path elsewhere = tmp.path() / "elsewhere";
    if (c.bLinkElsewhere) {
        fs::create_directories(elsewhere);
        fs::create_directory_symlink(elsewhere, examples);
    }
    if (c.before) {
        fs::create_directories(examples);
        for (const auto& [name, bytes] : *c.before)
            Write(examples / name, bytes);
    }
    EXPECT_EQ(FillExamplesFolder(examples.string(), source.string()), c.nCopied);
    // Read follows a link, so in the link case this looks into the folder elsewhere and shows that
    // nothing landed there.
    EXPECT_EQ(Read(examples), c.after);
    if (c.bLinkElsewhere) {
        EXPECT_TRUE(fs::is_symlink(examples)) << "the link stays";
    }
}

// A hidden file alone does not decide the outcome: .keep blocks the fill, while the leftover named
// .Spectra.00D.examples-copy does not and is gone afterwards, leaving the three source files.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillExamplesTest,
    testing::Values(SFillCase{"empty", Files{}, kSource, 3}, SFillCase{"missing", std::nullopt, kSource, 3},
                    SFillCase{"user file", Files{{"mine.00D", "mine"}}, Files{{"mine.00D", "mine"}}, 0},
                    SFillCase{"user file of an example's name", Files{{"Spectra.00D", "mine"}},
                              Files{{"Spectra.00D", "mine"}}, 0},
                    SFillCase{"hidden user file", Files{{".keep", ""}}, Files{{".keep", ""}}, 0},
                    SFillCase{"leftover of an interrupted copy", Files{{".Spectra.00D.examples-copy", "tab"}},
                              kSource, 3},
                    // Nothing is written through a link at the folder's name.
                    SFillCase{"a link to an empty folder elsewhere", Files{}, Files{}, 0, true}),
    [](const testing::TestParamInfo<SFillCase>& i) {
        std::string s = i.param.what;
        // GoogleTest takes no spaces or punctuation in these names, which must also stay distinct:
        // "user file" becomes user_file.
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

TEST(FillExamples, WithoutASourceTheFolderStaysEmptyAndNothingIsShown)
{
    ScriptedHooks hooks;
    TempDir tmp;
    const fs::path examples = tmp.path() / "EXAMPLES";
    fs::create_directories(examples);
    EXPECT_EQ(FillExamplesFolder(examples.string(), ""), 0);
    EXPECT_EQ(FillExamplesFolder(examples.string(), (tmp.path() / "nowhere").string()), 0);
    EXPECT_TRUE(Read(examples).empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(FillExamples, AReadOnlySourceGivesCopiesTheUserMayChange)
{
    TempDir tmp;
    const fs::path source = tmp.path() / "source", examples = tmp.path() / "EXAMPLES";
    Write(source / "Spectra.00D", "table");
    fs::permissions(source / "Spectra.00D",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(FillExamplesFolder(examples.string(), source.string()), 1);
    // The permission bit is read instead of opening the file for writing, which would succeed for
    // the superuser even on a read-only file.
    const fs::perms p = fs::status(examples / "Spectra.00D").permissions();
    EXPECT_NE(p & fs::perms::owner_write, fs::perms::none);
}

/// A core whose program sits in <tmp>/bin, with the examples in <tmp>/share/veltrane/examples.
class ExamplesCore : public TestCore {
public:
    explicit ExamplesCore(std::string sProgram) : m_sProgram(std::move(sProgram)) {}
    std::string GetProgramPath() const override { return m_sProgram; }

private:
    std::string m_sProgram;
};

// Lays the examples out beside the program's path and lets a test start the program repeatedly on
// one data root, so EXAMPLES carries over from start to start.
class ExamplesStartTest : public CoreFixture {
protected:
    ExamplesStartTest()
    {
        for (const auto& [name, bytes] : kSource)
            Write(tmp.path() / "share" / "veltrane" / "examples" / name, bytes);
    }
    void Start()
    {
        // The old core is destroyed before the new one is built; the assignment below alone would
        // have both alive at once.
        core.reset();
        core = std::make_unique<ExamplesCore>((tmp.path() / "bin" / "veltrane").string());
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
    }
    fs::path Examples() const { return fs::path(root) / "EXAMPLES"; }
};

TEST_F(ExamplesStartTest, TheFirstStartFillsTheFolderALaterStartOnlyWhenItIsEmpty)
{
    Start();
    EXPECT_EQ(Read(Examples()), kSource);
    EXPECT_TRUE(hooks.boxes.empty());

    // The user's changes stay: nothing comes back while the folder holds anything.
    fs::remove(Examples() / "Spectra.00T");
    Write(Examples() / "Spectra.00D", "changed by the user");
    Write(Examples() / "mine.00D", "mine");
    // Holds the changed Spectra.00D, the untouched Spectra.00P and mine.00D; the removed
    // Spectra.00T must not return.
    Files kept = Read(Examples());
    Start();
    EXPECT_EQ(Read(Examples()), kept);

    // Files are removed one by one so the folder itself remains, and the next start meets an empty
    // folder, not a missing one.
    for (const auto& [name, bytes] : kept)
        fs::remove(Examples() / name);
    Start();
    EXPECT_EQ(Read(Examples()), kSource);
}

TEST_F(ExamplesStartTest, AProgramWithoutExamplesBesideItStartsWithAnEmptyFolder)
{
    fs::remove_all(tmp.path() / "share");
    Start();
    // Needed beside the next check, since Read gives an empty map for a missing folder as well.
    EXPECT_TRUE(fs::is_directory(Examples()));
    EXPECT_TRUE(Read(Examples()).empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

} // namespace
} // namespace test
