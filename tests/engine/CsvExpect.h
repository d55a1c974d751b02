#pragma once
// A test's reference CSV read as an expectation: a file that cannot be read fails the test.

#include "engine/Csv.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

/// The CSV `name` of the folder `dir` (a test's data folder); when it cannot be read the test fails
/// with the reason and the table is empty.
inline SCsv ExpectCsv(const std::string& dir, const std::string& name)
{
    SCsv c;
    std::string error;
    EXPECT_TRUE(ReadCsv(dir + "/" + name, c, error)) << error;
    return c;
}

} // namespace test
