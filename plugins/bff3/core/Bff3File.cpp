/*
 * Reads BFF-3 files at fixed byte offsets and forms the texts made from them. ReadHeader fills the
 * listing data; ReadProblem and ReadData both read the header again through Problem, so one set of
 * checks gives the reason shown and guards the full read. ReadData relies on those checks for its
 * buffer bounds and hands over its result only when the last record is in.
 */
#include "plugins/bff3/core/Bff3File.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

namespace bff3 {

namespace {

int16_t I16(const unsigned char* p)
{
    // Built from single bytes, so the host's byte order does not matter; FE FF gives 0xFFFE, which
    // is -2.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

float F32(const unsigned char* p)
{
    // Each byte is widened before its shift, as a top byte of 128 or more shifted by 24 would
    // overflow int. Bytes 00 00 80 3F give 0x3F800000, which is 1.0.
    const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// A text field: up to its first zero byte or its end.
std::string Text(const unsigned char* p, std::size_t bytes)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, bytes));
}

bool ReadAt(std::ifstream& in, int64_t offset, unsigned char* dst, std::size_t n)
{
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    // A short read leaves the stream's fail bit set, so later reads on the same stream fail too.
    return static_cast<std::size_t>(in.gcount()) == n;
}

} // namespace

bool ReadHeader(CBff3FileInfo& info)
{
    std::ifstream in(info.path, std::ios::binary);
    if (!in)
        return true;
    unsigned char h[kHeaderBytes];
    if (!ReadAt(in, 0, h, sizeof h))
        return false;
    info.description = Text(h + 34, 50);
    info.firstX = I16(h + 84);
    info.lastX = I16(h + 86);
    info.stepX = I16(h + 88);
    info.nX = I16(h + 90);
    info.nSamples = I16(h + 94);
    // The two counts are single unsigned bytes, 0 to 255, so Problem tests them only against an
    // upper limit.
    info.nIngredients = h[486];
    info.nSensors = h[787];
    info.bOpened = true;
    return true;
}

namespace {

/// The checks before a full read, on the header as it reads now (into `fresh`); "" when they pass.
std::string Problem(std::ifstream& in, CBff3FileInfo& fresh, const CBff3FileInfo* pFirst)
{
    if (!in)
        return "it cannot be opened";
    if (!ReadHeader(fresh) || !fresh.bOpened)
        return "its header is incomplete";
    const int32_t ni = fresh.nIngredients, ns = fresh.nSensors, nX = fresh.nX;
    // These limits keep later reads in bounds: 20 names of 15 bytes fill the 300-byte buffer in
    // ReadData, and 20 values from record offset 54 end at 134, where the sensors begin.
    if (ni > kMaxIngredients)
        return "its header names " + std::to_string(ni) + " ingredients, more than the " +
               std::to_string(kMaxIngredients) + " the format holds";
    if (ns > kMaxSensors)
        return "its header names " + std::to_string(ns) + " sensor values, more than the " +
               std::to_string(kMaxSensors) + " the format holds";
    if (nX < 0 || fresh.nSamples < 0)
        return "its header gives a negative number of spectral points or samples";
    // The counts are compared one by one: rows of 2+1+100 and 1+2+100 values are both 103 wide,
    // yet their columns would not line up. The axis is not compared here; Compatible does that.
    if (pFirst && (ni != pFirst->nIngredients || ns != pFirst->nSensors || nX != pFirst->nX))
        return "its samples hold " + std::to_string(ni + ns + nX) + " values, those of \"" +
               pFirst->fileName + "\" " +
               std::to_string(pFirst->nIngredients + pFirst->nSensors + pFirst->nX);
    in.seekg(0, std::ios::end);
    // Needs 64 bits: the largest 16-bit counts ask for over 4 GB. With 100 points and 10 samples,
    // 850 + 552 * 10 = 6370 bytes. A longer file passes; a failed tellg gives -1 and is refused.
    const int64_t size = static_cast<int64_t>(in.tellg()),
                  need = kHeaderBytes + RecordBytes(nX) * fresh.nSamples;
    if (size < need)
        return "it is shorter than its header says: " + std::to_string(fresh.nSamples) +
               (fresh.nSamples == 1 ? " sample needs " : " samples need ") + std::to_string(need) +
               " bytes, the file has " + std::to_string(size < 0 ? 0 : size);
    return {};
}

} // namespace

std::string ReadProblem(const CBff3FileInfo& info, const CBff3FileInfo* pFirst)
{
    std::ifstream in(info.path, std::ios::binary);
    // Works on a copy, so the caller's listing entry stays as it was.
    CBff3FileInfo fresh = info;
    return Problem(in, fresh, pFirst);
}

int32_t ReadData(CBff3FileInfo& info, bool bAddFileName, const CBff3FileInfo* pFirst, CBff3FileData& data)
{
    std::ifstream in(info.path, std::ios::binary);
    CBff3FileInfo fresh = info;
    if (!Problem(in, fresh, pFirst).empty())
        return kGeneral;
    const int32_t ni = fresh.nIngredients, ns = fresh.nSensors, nX = fresh.nX;
    // From here on the caller's entry holds the fresh header, even if a later read fails.
    info = fresh;

    CBff3FileData d;
    unsigned char names[300];
    if (!ReadAt(in, 487, names, sizeof names))
        return kGeneral;
    for (int32_t i = 0; i < ni; ++i)
        d.variableNames.push_back(Text(names + 15 * i, 15));
    if (!ReadAt(in, 788, names, 60))
        return kGeneral;
    for (int32_t i = 0; i < ns; ++i)
        d.variableNames.push_back(Text(names + 15 * i, 15));
    // Only the first file names its spectral columns; for later files variableNames ends after the
    // sensors. First 1100 and step 2 give "1106" for i = 3.
    if (!pFirst)
        for (int32_t i = 0; i < nX; ++i) {
            // 32-bit arithmetic as the axis is defined; wrapping is kept well defined.
            const int32_t x =
                static_cast<int32_t>(static_cast<uint32_t>(info.firstX) +
                                     static_cast<uint32_t>(i) * static_cast<uint32_t>(info.stepX));
            d.variableNames.push_back(std::to_string(x));
        }

    const std::size_t rowValues = static_cast<std::size_t>(ni + ns + nX);
    d.values.reserve(rowValues * static_cast<std::size_t>(info.nSamples));
    std::vector<unsigned char> rec(static_cast<std::size_t>(RecordBytes(nX)));
    for (int32_t s = 0; s < info.nSamples; ++s) {
        // Every record is sought from the start of the file: with 100 points, sample 2 begins at
        // 850 + 552 * 2 = 1954.
        if (!ReadAt(in, kHeaderBytes + RecordBytes(nX) * s, rec.data(), rec.size()))
            return kGeneral;
        const std::string name = Text(rec.data() + 4, 50);
        d.sampleNames.push_back(bAddFileName ? name + "_" + info.fileName : name);
        for (int32_t i = 0; i < ni; ++i)
            d.values.push_back(F32(rec.data() + 54 + 4 * i));
        for (int32_t i = 0; i < ns; ++i)
            d.values.push_back(F32(rec.data() + 134 + 4 * i));
        for (int32_t i = 0; i < nX; ++i)
            d.values.push_back(F32(rec.data() + 152 + 4 * static_cast<std::size_t>(i)));
    }
    // Replaces what `data` held; an earlier return leaves it untouched.
    data = std::move(d);
    return kOk;
}

std::string ListText(const CBff3FileInfo& info)
{
    std::string name = info.fileName;
    // Only the last extension goes: "a.b.bff" with 100 points from 1100 to 1298 by 2 and 10
    // samples gives "a.b|100|1100|1298|2|10".
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    for (int32_t n : {info.nX, info.firstX, info.lastX, info.stepX, info.nSamples})
        name += "|" + std::to_string(n);
    return name;
}

bool Compatible(const CBff3FileInfo& a, const CBff3FileInfo& b)
{
    return a.nX == b.nX && a.firstX == b.firstX && a.lastX == b.lastX && a.stepX == b.stepX;
}

std::string ValueText(float value, std::size_t bytes)
{
    // Exact comparison works because F32 keeps the stored bits; NaN equals nothing, so isfinite
    // has to catch it.
    if (value == kMissing || !std::isfinite(value))
        return "m";
    char buf[64];
    const double d = value;
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 9);
    // With 30 bytes, 19 integer digits still fit, as 19 + 1 + 9 = 29; a value near 1e20 needs 31
    // characters and takes the exponent form. `bytes` must be at least 1, or `bytes - 1` wraps.
    if (r.ec != std::errc() || static_cast<std::size_t>(r.ptr - buf) > bytes - 1)
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 9);
    if (r.ec != std::errc())
        return "m";
    // The cut matters only for a small `bytes`; the exponent form of a float takes at most 16
    // characters.
    return std::string(buf, std::min(static_cast<std::size_t>(r.ptr - buf), bytes - 1));
}

} // namespace bff3
