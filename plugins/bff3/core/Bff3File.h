#pragma once
// BFF-3 instrument files: the header of a file (shown when a folder is listed) and the full read
// of one chosen file (names and values). All numbers little-endian; values IEEE single precision.

#include <cstdint>
#include <string>
#include <vector>

namespace bff3 {

/// The missing-value marker as the files store it.
inline constexpr float kMissing = static_cast<float>(-9.973e23);
inline constexpr int32_t kMaxIngredients = 20;
inline constexpr int32_t kMaxSensors = 4;
/// Bytes of the header before the first sample record.
inline constexpr int64_t kHeaderBytes = 850;

/// Result codes of the reader's protocol.
inline constexpr int32_t kOk = 0, kGeneral = 4096, kNoFile = 4097, kNothing = 4100, kRange = 4103,
                         kNullAddress = 4105, kNoReader = 4176, kBadHandle = 4177, kTableFull = 4178;

/// One file found in a folder.
struct CBff3FileInfo {
    std::string path;     // full path
    std::string fileName; // name with extension, as listed
    std::string description;
    int32_t firstX = 0, lastX = 0, stepX = 0;
    int32_t nX = 0; // spectral points per sample
    int32_t nSamples = 0;
    int32_t nIngredients = 0, nSensors = 0;
    /// False when the file could not be opened when it was listed (all numbers 0).
    bool bOpened = false;
};

/// Bytes of one sample record of a file with `nX` spectral points.
inline int64_t RecordBytes(int32_t nX)
{
    return 152 + 4 * static_cast<int64_t>(nX);
}

/// Reads the header into `info`: a file that cannot be opened leaves it unchanged and answers
/// true; a short header answers false.
bool ReadHeader(CBff3FileInfo& info);

/// The names and values of one file: each value row is the ingredients, sensors and spectrum.
struct CBff3FileData {
    std::vector<std::string> sampleNames;
    std::vector<std::string> variableNames;
    std::vector<float> values;
};

/// Why a listed file cannot be read in full (its header read again first), "" when it can: it
/// cannot be opened, its header is incomplete, its counts are beyond the format's, (`pFirst`
/// given) its rows differ in width from the first chosen file's, or it is shorter than its header
/// says. The text continues "The file ... cannot be imported: ".
std::string ReadProblem(const CBff3FileInfo& info, const CBff3FileInfo* pFirst);

/// The full read of a chosen file (its header read again first): kOk, or kGeneral when it cannot
/// be opened, its counts are out of the format's range, it is shorter than its header claims, or
/// (`pFirst` given) its row differs in width from the first chosen file's.
int32_t ReadData(CBff3FileInfo& info, bool bAddFileName, const CBff3FileInfo* pFirst, CBff3FileData& data);

/// The text of a list row: name without extension, then "|%ld" of nX, first, last, step, samples.
std::string ListText(const CBff3FileInfo& info);
/// Same number of spectral points and the same axis.
bool Compatible(const CBff3FileInfo& a, const CBff3FileInfo& b);

/// The text a value is handed over as: "m" for the marker or a value that is not a number, else
/// nine decimals; a value whose fixed form would not fit `bytes - 1` characters takes the
/// exponent form. Never more than `bytes - 1` characters.
std::string ValueText(float value, std::size_t bytes = 30);

} // namespace bff3
