/*
 * Checks the type and version header that CFileInfo puts in front of archived data. Headers and
 * arrays are written to a memory file or to a file in a temporary folder, then compared byte by
 * byte or read back. ReadArchiveFile has to settle type and version before it touches the target
 * array, so the refused cases also check that the target stays empty.
 */
#include "numeric/FileInfo.h"

#include "base/Exceptions.h"
#include "numeric/FloatArray.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(FileInfo, ArchiveForm)
{
    CFileInfo info("Data Event Log", 4);
    plat::CMemFile file;
    {
        plat::CArchive ar(&file, plat::CArchive::store);
        info.Serialize(ar);
        ar.Close();
    }
    // The prefix 0x0E is 14, the length of "Data Event Log"; the version follows as four
    // little-endian bytes. The explicit 4 keeps the zero bytes, at which a plain C string would
    // end.
    std::string expected = std::string("\x0E") + "Data Event Log" + std::string("\x04\x00\x00\x00", 4);
    EXPECT_EQ(file.Bytes(), expected);

    file.SeekToBegin();
    plat::CArchive ar(&file, plat::CArchive::load);
    CFileInfo back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetFileType(), "Data Event Log");
    EXPECT_EQ(back.GetVersion(), 4);
}

TEST(FileInfo, ClassRecordNamesTheClassWithItsSchema)
{
    plat::CMemFile file;
    {
        plat::CArchive ar(&file, plat::CArchive::store);
        WriteFileInfo(ar, "Viewer Color Schemes", 1);
        ar.Close();
    }
    // The literal is split because C and F are hex digits and would be read into the escape \x00.
    // Length 15 is 6 bytes of tag, schema 1 and name length 9, plus the 9 letters.
    std::string head("\xFF\xFF\x01\x00\x09\x00"
                     "CFileInfo",
                     15);
    EXPECT_EQ(file.Bytes().substr(0, head.size()), head);
}

TEST(FileInfo, FilesAreCheckedBeforeTheirContents)
{
    test::TempDir dir;
    float values[3] = {1, 2, 3};
    CFloatArray stored(values, 3, 1);
    std::string path = dir.File("log.00L");
    WriteArchiveFile(path, "Data Event Log", 4, stored);

    CFloatArray loaded;
    // The limit is exclusive: stored version 4 passes with limit 5 and is returned, while version
    // 5 with limit 5 ends in cause 109 below.
    EXPECT_EQ(ReadArchiveFile(path, "Data Event Log", 5, loaded), 4);
    EXPECT_EQ(loaded.Rows(), 3);
    EXPECT_EQ(loaded.ElementAt(2, 0), 3.0f);

    struct Case {
        const char* writtenType;
        int32_t writtenVersion;
        const char* expectedType;
        int32_t limit;
        int32_t cause;
    } cases[] = {
        {"Data Event Log", 5, "Data Event Log", 5, 109},
        {"Viewer Color Schemes", 1, "Data Event Log", 5, 206},
        {"Viewer Color Schemes", 2, "Viewer Color Schemes", 2, 109},
    };
    for (const auto& c : cases) {
        WriteArchiveFile(path, c.writtenType, c.writtenVersion, stored);
        CFloatArray untouched;
        try {
            ReadArchiveFile(path, c.expectedType, c.limit, untouched);
            ADD_FAILURE() << "no exception";
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_sExtInfo, path);
        }
        EXPECT_EQ(untouched.Rows(), 0);
    }
}

TEST(FileInfo, NullTypeIsReported)
{
    test::ScriptedHooks hooks;
    EXPECT_THROW(CFileInfo(nullptr, 1), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nCFileInfo::CFileInfo-1\n"), std::string::npos);
    CFileInfo info;
    EXPECT_THROW(info.SetFileType(nullptr), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nCFileInfo::SetFileType-1\n"), std::string::npos);
}
