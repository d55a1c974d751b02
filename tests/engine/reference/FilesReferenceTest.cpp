// The engine's version-5 data file against one built byte by byte in R from the file layout
// (tests/reference/v5_datafile.R).

#include "engine/EngineClock.h"
#include "engine/V5Data.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes a small data set with fixed contents through WRITEV5DATA and compares the resulting file
// with the reference, byte for byte. The clock is fixed so that any time the writer takes from it
// is the same on each run. Sizes are compared first, which keeps the byte loop within both
// strings.
TEST(FilesReference, DataFileEqualsTheOneBuiltFromTheLayout)
{
    test::TempDir dir;
    CFixedEngineClock clock({12, 34, 56, 7, 8, 9, 2006});
    std::vector<std::string> s, v;
    std::vector<float> x(40);
    for (int i = 1; i <= 10; ++i) {
        s.push_back("S" + std::to_string(i));
        // Samples run fastest: i = 3, j = 2 puts 3.5 at index 12. Quarters are exact in binary
        // floating point, so no rounding blurs the byte comparison.
        for (int j = 1; j <= 4; ++j)
            x[static_cast<size_t>((i - 1) + 10 * (j - 1))] =
                static_cast<float>(i) + static_cast<float>(j) / 4.0f;
    }
    for (int j = 1; j <= 4; ++j)
        v.push_back("X" + std::to_string(j));
    const std::vector<char> sn = MakeNameSlots(s), xn = MakeNameSlots(v);
    int32_t status = 1;
    WRITEV5DATA(dir.File("v5.dat"), "first comment", x.data(), nullptr, 10, 4, 0, sn.data(), xn.data(),
                nullptr, "Xmat", "", status);
    ASSERT_EQ(status, 0);
    const std::string mine = test::ReadFileBytes(dir.path() / "v5.dat");
    const std::string ref = test::ReadFileBytes(std::string(VELTRANE_TEST_DATA_DIR) + "/v5_10x4.dat");
    ASSERT_EQ(mine.size(), ref.size());
    for (size_t k = 0; k < ref.size(); ++k)
        ASSERT_EQ(mine[k], ref[k]) << "byte " << k;
}

} // namespace
