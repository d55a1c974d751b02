// Exports that cannot write their file say why and which file, all in the same words: a full disk
// (writes that /dev/full refuses, as a full disk does), no permission (a folder the system keeps
// read-only even for root, and a read-only file), and the old file stays as it was.

#include "ImpExpSupport.h"

#include "impexp/AsciiHandler.h"
#include "impexp/ExportFailure.h"
#include "impexp/Jcamp.h"
#include "impexp/MatlabHandler.h"
#include "impexp/MvaCdfHandler.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

using namespace ie_test;

namespace {

/// Writes stand in for a full disk while this lives: they go through a link in the test's folder
/// to /dev/full (a library that removes its unfinished file removes the link, never the device).
struct FullDisk {
    explicit FullDisk(const test::TempDir& dir) : sLink(dir.File("full-disk"))
    {
        // The link comes first, so that a throw here leaves no redirect behind: the destructor
        // does not run for an object whose constructor failed.
        std::filesystem::create_symlink("/dev/full", sLink);
        SetExportWriteRedirect(sLink);
    }
    // Undoes the two steps backwards, the redirect before the link, so that no write is sent to a
    // link that is already gone.
    ~FullDisk()
    {
        SetExportWriteRedirect("");
        std::error_code ec;
        // The overload with an error code does not throw, and a throw out of a destructor would
        // end the program. A link that the export has already removed is no error here.
        std::filesystem::remove(sLink, ec);
    }
    std::string sLink;
};

// Three variables and two samples; the variables are named 400, 402 and 404 (k = 0, 1, 2), evenly
// spaced like the axis of a spectrum.
std::unique_ptr<CRawData> SpectraTable()
{
    auto t = MakeTable(3, 2);
    // RunJcamp picks its sets by the names "All Samples" and "All Variables", so the predefined
    // sets are brought up to date before the table is handed out.
    t->UpdatePredefinedSets();
    CNameList& names = t->GetRawDataMatrix()->GetColNames();
    for (size_t k = 0; k < names.size(); ++k)
        names[k]->SetName(std::to_string(400 + 2 * k));
    return t;
}

struct Format {
    const char* sName; ///< as the message names it
    const char* sExt;
    // The runners build a new handler on every call, so a failed export leaves nothing in a
    // handler for the next one.
    std::function<int32_t(const std::string&, CRawData&)> run;
};

int32_t RunAscii(const std::string& path, CRawData& t)
{
    CAsciiImpExpHandler h;
    auto sink = h.GetExportInterface(emFileExport, nullptr);
    return h.DoExportFile(path, &t, sink.get());
}

int32_t RunJcamp(const std::string& path, CRawData& t)
{
    CJcampImpExpHandler h;
    CDirectSpectrumChooser chooser;
    chooser.SetOption("samples=All Samples");
    chooser.SetOption("xvars=All Variables");
    // The handler gets the chooser's address only, so the chooser has to live until DoExportFile
    // has returned.
    h.SetChooser(&chooser);
    auto sink = h.GetExportInterface(emFileExport, nullptr);
    return h.DoExportFile(path, &t, sink.get());
}

int32_t RunMvaCdf(const std::string& path, CRawData& t)
{
    CMVACDFImpExpHandler h;
    auto sink = h.GetExportInterface(emFileExport, nullptr);
    return h.DoExportFile(path, &t, sink.get());
}

int32_t RunMatlab(const std::string& path, CRawData& t)
{
    CMatlabImpExpHandler h;
    // No sink is passed here, unlike in the other three runners, which get theirs from
    // GetExportInterface.
    return h.DoExportFile(path, &t, nullptr);
}

const Format kFormats[] = {
    {"ASCII", ".csv", RunAscii},
    {"JCAMP-DX", ".jdx", RunJcamp},
    {"MVACDF", ".cdf", RunMvaCdf},
    {"Matlab", ".mat", RunMatlab},
};

// Counts what lies directly in the folder. The check follows links: a link to a regular file
// counts as one, a link to nothing or to a device does not. The counts expected below depend on
// this.
size_t FilesIn(const std::string& folder)
{
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

} // namespace

// The blocks for one format share a folder and a table, so the file counts build on what earlier
// blocks left there. The hooks are made anew in each block, so that the count of message boxes
// starts from none.
TEST(ExportFailure, EachExportSaysWhyAndWhichFile)
{
    const std::string kNoPermission =
        "There is no permission to write there: the folder or the file is read-only for this user";
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.sName);
        test::TempDir dir;
        auto t = SpectraTable();
        const std::string prefix = std::string("The export to ") + f.sName + " file ";
        const std::string because = " failed because of the following error:\n";
        {
            SCOPED_TRACE("the export writes");
            test::ScriptedHooks hooks;
            // This file stays in the folder: the next block compares sizes with it, and the later
            // counts include it.
            const std::string path = dir.File(std::string("out") + f.sExt);
            ASSERT_EQ(f.run(path, *t), IMPEXP_OK);
            EXPECT_TRUE(hooks.boxes.empty());
        }
        // The link's target gets a folder of its own, so that a leftover file beside the link or
        // beside the target shows in one of the two counts.
        test::TempDir elsewhere;
        {
            SCOPED_TRACE("a link of the user's, written through");
            test::ScriptedHooks hooks;
            const std::string real = elsewhere.File(std::string("real") + f.sExt);
            const std::string link = dir.File(std::string("linked") + f.sExt);
            test::WriteFileBytes(real, "old");
            std::filesystem::create_symlink(real, link);
            ASSERT_EQ(f.run(link, *t), IMPEXP_OK);
            EXPECT_TRUE(hooks.boxes.empty());
            // An export that renamed a finished file over the path would have put a plain file in
            // place of the link.
            EXPECT_TRUE(std::filesystem::is_symlink(link));
            // The export itself (of the same size as the first: some formats stamp the time).
            EXPECT_EQ(std::filesystem::file_size(real),
                      std::filesystem::file_size(dir.File(std::string("out") + f.sExt)));
            EXPECT_EQ(FilesIn(elsewhere.path().string()), 1u);
            EXPECT_EQ(FilesIn(dir.path().string()), 2u); // the first export and the link, nothing beside
            std::filesystem::remove(link);
        }
        {
            SCOPED_TRACE("a link that names nothing");
            test::ScriptedHooks hooks;
            const std::string link = dir.File(std::string("dangling") + f.sExt);
            std::filesystem::create_symlink(elsewhere.File("missing"), link);
            EXPECT_EQ(f.run(link, *t), IMPEXP_FAILED);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            // The message names the link the user chose, not the missing target.
            EXPECT_EQ(hooks.boxes[0].text, prefix + link + because +
                                               "The file is a symbolic link to a file that does not exist, "
                                               "and a save does not create it");
            EXPECT_FALSE(std::filesystem::exists(elsewhere.File("missing")));
            // Only the first export counts, as the link leads to no file.
            EXPECT_EQ(FilesIn(dir.path().string()), 1u);
            std::filesystem::remove(link);
        }
        {
            SCOPED_TRACE("a full disk");
            test::ScriptedHooks hooks;
            const std::string path = dir.File(std::string("full") + f.sExt);
            test::WriteFileBytes(path, "old");
            {
                // The inner scope ends the redirect before the checks below look at the folder and
                // the old file.
                FullDisk full(dir);
                EXPECT_EQ(f.run(path, *t), IMPEXP_FAILED);
            }
            // Shows that cleaning up after the failed write did not follow the link and take away
            // the device, which a run as root could do.
            ASSERT_TRUE(std::filesystem::is_character_file("/dev/full"));
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, prefix + path + because + "The disk is full");
            EXPECT_EQ(test::ReadFileBytes(path), "old");
            EXPECT_EQ(FilesIn(dir.path().string()), 2u); // no new file left behind
        }
        {
            SCOPED_TRACE("a read-only file");
            test::ScriptedHooks hooks;
            const std::string path = dir.File(std::string("kept") + f.sExt);
            test::WriteFileBytes(path, "old");
            // On Linux, mode 0444 does not keep root from opening the file for writing, so a run
            // as root passes only if the export itself heeds the mode.
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
            EXPECT_EQ(f.run(path, *t), IMPEXP_FAILED);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, prefix + path + because + kNoPermission);
            EXPECT_EQ(test::ReadFileBytes(path), "old");
        }
        // Skipped on systems without this folder, as the case cannot be set up in a temporary one:
        // root may write there whatever its mode.
        if (std::filesystem::is_directory("/sys/kernel")) {
            // A folder in which no one may make a file, root included.
            SCOPED_TRACE("a read-only folder");
            test::ScriptedHooks hooks;
            const std::string path = std::string("/sys/kernel/veltrane-export") + f.sExt;
            EXPECT_EQ(f.run(path, *t), IMPEXP_FAILED);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, prefix + path + because + kNoPermission);
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

TEST(ExportFailure, ReasonsOfTheSystemsErrors)
{
    EXPECT_EQ(SystemErrorReason(ENOSPC), "The disk is full");
    EXPECT_EQ(SystemErrorReason(EROFS), "The disk or folder is read-only");
    EXPECT_EQ(SystemErrorReason(0), "");
    EXPECT_EQ(FileFailureReason(plat::CFileException(plat::CFileException::diskFull, -1)),
              "The disk is full");
    // The cause may also be one of the export's own codes, which has a text like the system's
    // causes.
    EXPECT_EQ(FileFailureReason(plat::CFileException(IMPEXP_TEXT_NOT_WRITABLE, -1)),
              "A text holds the separator or a line end and cannot be written without a qualifier");
    test::TempDir dir;
    // The folder exists and can be written, so no particular reason is found and the general text
    // is given. In the next line the folder is missing, which is a reason of its own.
    EXPECT_EQ(WriteFailureReason(dir.File("x.mat")), "The file could not be written");
    EXPECT_EQ(WriteFailureReason(dir.File("no/such/x.mat")), "The file or its folder does not exist");
}
