// A table loaded into memory with its values read ahead on other threads: the same bytes on one
// and four threads as without reading ahead, and the same failures for damaged files.

#include "TableFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "matrix/MatrixReadAhead.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

using namespace dt_test;

namespace {

constexpr int kVars = 2000;
constexpr int kSams = 4200; // 33.6 MB of values: four parts of 8 MB and more

/// A table whose values are bit patterns of every kind (missing values, infinities, subnormals).
std::unique_ptr<CRawData> MakeBigTable()
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (int v = 1; v <= kVars; ++v)
        vn.push_back(MakeName(Numbered("V", v)));
    for (int s = 1; s <= kSams; ++s)
        sn.push_back(MakeName(Numbered("S", s)));
    CVarProps vp;
    vp.Initialize();
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(kVars, kSams, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    float* p = m->GetDataBuf();
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < size_t(kVars) * kSams; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        std::memcpy(p + i, &x, 4);
    }
    return t;
}

std::vector<uint8_t> BlockBytes(const CRawData& t)
{
    const CMatrix* m = t.GetRawDataMatrix();
    const auto* p = reinterpret_cast<const uint8_t*>(m->GetDataBuf());
    return {p, p + 4 * size_t(m->GetNumElements())};
}

/// What a load of `path` into memory threw: its cause and path, or "none".
std::string LoadFailure(const std::string& path, bool bReadAhead)
{
    CRawData in;
    in.Initialize();
    try {
        CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        std::optional<CMatrixReadAhead> ra;
        if (bReadAhead)
            ra.emplace(f, 4);
        f.LoadObject(&in, MDS_MEMORY, false);
    } catch (const CExtFileException& e) {
        return "ext " + std::to_string(e.m_cause) + " " + e.m_sExtInfo;
    } catch (const CFileException& e) {
        return "file " + std::to_string(e.m_cause);
    } catch (const CException&) {
        return "other";
    }
    return "none";
}

} // namespace

TEST(TableReadAhead, TheSameBytesOnOneAndFourThreadsAsWithoutReadingAhead)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("big.00D");
    std::vector<uint8_t> saved;
    {
        auto t = MakeBigTable();
        saved = BlockBytes(*t);
        t->SaveToFile(path);
    }
    for (int nThreads : {1, 4}) {
        CRawData in;
        in.Initialize();
        CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        {
            CMatrixReadAhead ra(f, nThreads);
            EXPECT_EQ(ra.GetCount(), 1u) << nThreads;
            f.LoadObject(&in, MDS_MEMORY, false);
            EXPECT_EQ(ra.GetTakenCount(), 1u) << nThreads;
        }
        EXPECT_EQ(f.GetPosition(), f.GetLength()) << nThreads;
        EXPECT_TRUE(BlockBytes(in) == saved) << nThreads;
    }
    // The whole load, and a load that reads at its turn (scratch file, then into memory).
    CRawData whole;
    whole.Initialize();
    whole.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(BlockBytes(whole) == saved);
    EXPECT_TRUE(TableInvariants(whole));
    CRawData plain;
    plain.Initialize();
    {
        CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        f.LoadObject(&plain, MDS_MEMORY, false);
    }
    EXPECT_TRUE(BlockBytes(plain) == saved);
    // Another file object of the same file does not take the blocks read for the first.
    {
        CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        CKestStdFile other(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        CMatrixReadAhead ra(other, 4);
        CRawData in;
        in.Initialize();
        f.LoadObject(&in, MDS_MEMORY, false);
        EXPECT_EQ(ra.GetTakenCount(), 0u);
        EXPECT_TRUE(BlockBytes(in) == saved);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(TableReadAhead, DamagedFilesFailAsWithoutReadingAhead)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = dir.File("d.00D");
    MakeBigTable()->SaveToFile(path);
    const std::string good = test::ReadFileBytes(path);
    const auto* b = reinterpret_cast<const uint8_t*>(good.data());
    // The matrix record, then the head of its values.
    const size_t matrix = good.find(good.substr(340, 16), 768) + 16;
    const size_t values = good.find(good.substr(matrix + 260, 16), matrix + 264);
    ASSERT_NE(values, std::string::npos);
    ASSERT_EQ(rec::GetHead(b, values).nStructID, SID_FLOATS);
    struct Damage {
        const char* what;
        size_t off; // a 32-bit number put there, or
        size_t cut; // the file cut to this length
        int32_t value;
        const char* failure; // of the whole load
    };
    const std::string kDamaged = std::to_string(FE_NOT_KEST_FILE) + " " + path;
    const std::string kEnded = std::to_string(CFileException::endOfFile) + " " + path;
    const std::string kNoLink = std::to_string(FE_INVALID_SA_LINK) + " " + path;
    const Damage damages[] = {
        {"width one less", matrix + 172, 0, kVars - 1, kDamaged.c_str()},
        {"values one less in the matrix", matrix + 260 + 8, 0, kVars * kSams - 1, kDamaged.c_str()},
        {"values head of another kind", values, 0, SID_NAME, kNoLink.c_str()},
        {"start column 2", matrix + 184, 0, 2, kDamaged.c_str()},
        {"the values cut short", 0, values + 1000, 0, kEnded.c_str()},
        {"the last value cut short", 0, good.size() - 1, 0, kEnded.c_str()},
    };
    // What a read-ahead of the file at `path` holds (0 or 1 blocks).
    auto blocksReadAhead = [&] {
        CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        return CMatrixReadAhead(f, 4).GetCount();
    };
    EXPECT_EQ(blocksReadAhead(), 1u);
    for (const Damage& d : damages) {
        std::string bytes = good;
        if (d.cut != 0)
            bytes.resize(d.cut);
        else
            rec::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), d.off, d.value);
        test::WriteFileBytes(path, bytes);
        EXPECT_EQ(LoadFailure(path, true), LoadFailure(path, false)) << d.what;
        CRawData in;
        in.Initialize();
        try {
            in.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
            ADD_FAILURE() << d.what;
        } catch (const CExtFileException& e) {
            EXPECT_EQ(std::to_string(e.m_cause) + " " + e.m_sExtInfo, d.failure) << d.what;
        }
    }
    // A values record declaring twice the values the file holds: its directory is refused, so
    // nothing is allocated ahead, and the load fails as without reading ahead.
    {
        std::string bytes = good;
        rec::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), values + 8, 2 * kVars * kSams);
        test::WriteFileBytes(path, bytes);
        EXPECT_EQ(blocksReadAhead(), 0u);
        EXPECT_EQ(LoadFailure(path, true), LoadFailure(path, false));
        EXPECT_NE(LoadFailure(path, false), "none");
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}
