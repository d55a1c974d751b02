#include "base/FileLock.h"

#include "base/Exceptions.h"

#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(FileLock, SharedLockLetsOthersReadButNotWrite)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "a.00D", "data");
    CFileLock lock(dir.File("a.00D").c_str(), false);
    EXPECT_FALSE(lock.IsLocked());
    ASSERT_TRUE(lock.Lock());
    EXPECT_TRUE(lock.IsLocked());

    plat::CFile reader;
    EXPECT_TRUE(reader.Open(dir.File("a.00D"), plat::CFile::modeRead | plat::CFile::shareDenyNone));
    reader.Close();
    plat::CFile writer;
    plat::CFileException error;
    EXPECT_FALSE(writer.Open(dir.File("a.00D"), plat::CFile::modeWrite | plat::CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, plat::CFileException::sharingViolation);

    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(writer.Open(dir.File("a.00D"), plat::CFile::modeWrite | plat::CFile::shareDenyNone));
}

TEST(FileLock, ExclusiveLockKeepsEveryoneOut)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "a.11D", "data");
    {
        CFileLock lock;
        lock.SetFileName(dir.File("a.11D").c_str());
        lock.SetExclusive(true);
        ASSERT_TRUE(lock.Lock());
        plat::CFile reader;
        EXPECT_FALSE(reader.Open(dir.File("a.11D"), plat::CFile::modeRead | plat::CFile::shareDenyNone));
    }
    // Released by the destructor.
    plat::CFile reader;
    EXPECT_TRUE(reader.Open(dir.File("a.11D"), plat::CFile::modeRead | plat::CFile::shareDenyNone));
}

TEST(FileLock, FailuresAndChecks)
{
    test::TempDir dir;
    CFileLock missing(dir.File("none.00D").c_str(), false);
    EXPECT_FALSE(missing.Lock()); // only the result tells

    test::WriteFileBytes(dir.path() / "b.00D", "x");
    CFileLock lock(dir.File("b.00D").c_str(), false);
    ASSERT_TRUE(lock.Lock());
    test::ScriptedHooks hooks;
    EXPECT_THROW(lock.Lock(), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nCFileLock::Lock-1\n"), std::string::npos);
    EXPECT_TRUE(lock.IsLocked());

    EXPECT_THROW(CFileLock(nullptr, true), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nCFileLock::CFileLock-1\n"), std::string::npos);
    EXPECT_THROW(lock.SetFileName(nullptr), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nCFileLock::SetFileName-1\n"), std::string::npos);
}
