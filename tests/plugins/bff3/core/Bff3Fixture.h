#pragma once
// Writes BFF-3 files for the reader's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace bff3_test {

struct Sample {
    std::string name;
    std::vector<float> values; // ingredients, sensors, spectrum
};

struct File {
    std::string description = "test file";
    int16_t firstX = 1100, lastX = 1104, stepX = 2;
    int16_t nX = 3;
    int ni = 2, ns = 1;
    std::vector<std::string> ingredients = {"Fat", "Protein"};
    std::vector<std::string> sensors = {"Temp"};
    std::vector<Sample> samples;
    int16_t headerSamples = -1; // -1: the number of samples
};

/// The file's bytes; `nSamples` samples named S1, S2 ... with values 10 s + v unless given.
std::string Bytes(File f, int nSamples = 0);
void Write(const std::string& path, const File& f, int nSamples = 0);

} // namespace bff3_test
