/*
 * Checks that the four values of a CUDIDllProps survive both of its stored forms. The chunk form
 * is a fixed image of 1620 bytes that cuts long texts; the archive form is written to and read
 * from a file in memory. Images come from MakeChunk and end with std::free, called by RoundTrip or
 * by the caller that asked for the image.
 */
#include "store/UDIDllProps.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Writes a record's image and reads it into a record made as the factory makes it.
CUDIDllProps RoundTrip(CUDIDllProps& src, uint8_t** image = nullptr)
{
    uint8_t* p = nullptr;
    src.MakeChunk(&p, nullptr);
    CUDIDllProps back;
    back.UseChunk(p, nullptr);
    if (image)
        *image = p;
    else
        std::free(p);
    return back;
}

} // namespace

TEST(UDIDllProps, TextsAreCutAtTheirFieldsAndTheImageIs1620Bytes)
{
    // The limits are 39, 255 and 511 characters. The second row sits exactly on the path and
    // description limits and loses nothing; in the third a path of 256 drops one character.
    struct Case {
        size_t name, path, description;
        size_t keptName, keptPath, keptDescription;
    } cases[] = {
        {50, 10, 10, 39, 10, 10},
        {5, 255, 511, 5, 255, 511},
        {5, 256, 600, 5, 255, 511},
    };
    for (const Case& c : cases) {
        CUDIDllProps rec(std::string(c.name, 'n').c_str(), std::string(c.path, 'p').c_str(),
                         std::string(c.description, 'd').c_str(), false);
        CUDIDllProps back = RoundTrip(rec);
        EXPECT_EQ(back.GetName(), std::string(c.keptName, 'n'));
        EXPECT_EQ(back.GetPath(), std::string(c.keptPath, 'p'));
        EXPECT_EQ(back.GetDescription(), std::string(c.keptDescription, 'd'));
        EXPECT_FALSE(back.IsSystemUDI());
    }
    EXPECT_TRUE(IsStructIDRegistered(SID_UDIDLLPROPS));
    CUDIDllProps empty;
    EXPECT_EQ(empty.GetStructSize(), 1620);
    EXPECT_EQ(empty.GetChunkSize(true), 1620);
    EXPECT_EQ(empty.GetChunkSize(false), 0);
    uint8_t* image = nullptr;
    RoundTrip(empty, &image);
    for (int i = 0; i < 1620; ++i)
        ASSERT_EQ(image[i], 0) << i;
    // The flag fills the last four bytes, 1616 to 1619, so this single change to an all-zero image
    // makes a system record.
    rec::PutI32(image, 1616, 1);
    CUDIDllProps sys;
    sys.UseChunk(image, nullptr);
    EXPECT_TRUE(sys.IsSystemUDI());
    std::free(image);
}

TEST(UDIDllProps, ArchiveFormKeepsAllFourValues)
{
    CUDIDllProps a("Lab reader", "/opt/lab/libreader.so", "Reads the lab's files", true);
    plat::CMemFile f;
    {
        plat::CArchive ar(&f, plat::CArchive::store);
        a.Serialize(ar);
        // Closed before the rewind, so the load finds a finished file.
        ar.Close();
    }
    f.SeekToBegin();
    CUDIDllProps b;
    {
        plat::CArchive ar(&f, plat::CArchive::load);
        b.Serialize(ar);
    }
    EXPECT_EQ(b.GetName(), "Lab reader");
    EXPECT_EQ(b.GetPath(), "/opt/lab/libreader.so");
    EXPECT_EQ(b.GetDescription(), "Reads the lab's files");
    EXPECT_TRUE(b.IsSystemUDI());
}
