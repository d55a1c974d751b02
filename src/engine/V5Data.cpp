/*
 * Reads and writes data files on top of the record-file routines, translating between their
 * records and fixed-width byte fields. A reader calls V5FILEOPEN for a unit and a directory, uses
 * that unit for values and names, and ends with V5FILECLOSE. WRITEV5DATA does a whole file in one
 * call and commits it last. CutField gives names and directory entries the same field form, which
 * SlotName turns back into text.
 */
#include "engine/V5Data.h"

#include "engine/RecordFile.h"
#include "kernels/EngineSupport.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes the low byte first whatever the byte order of the machine: 258 becomes 2, 1, 0, 0. The
// shifts work on an unsigned copy, so negative values keep their two's complement bytes.
void PutInt(char* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<char>(u >> (8 * b));
}

/// `text` cut at its significant length, then a NUL, blank-filled to `n` bytes.
void CutField(char* dest, std::string_view text, int32_t n)
{
    std::memset(dest, ' ', static_cast<size_t>(n));
    // One byte is kept back for the NUL, so n must be at least 1. In a 16-byte field a
    // 20-character name keeps 15 characters, with the NUL in the last byte.
    const int32_t len =
        std::min(LENTEXT(text.data(), static_cast<int32_t>(text.size())), static_cast<int32_t>(n - 1));
    std::memcpy(dest, text.data(), static_cast<size_t>(len));
    dest[len] = '\0';
}

std::string Limit(std::string_view s, size_t n)
{
    const int32_t len = LENTEXT(s.data(), static_cast<int32_t>(std::min(s.size(), n)));
    return std::string(s.substr(0, static_cast<size_t>(len)));
}

} // namespace

void V5FILEOPEN(std::string_view name, int32_t& unit, char* comment, int32_t& count, char* directory,
                int32_t& status)
{
    status = VFOPEN(unit, Limit(name, 256), 1);
    if (status != 0)
        return;
    std::string c;
    VFGETCOMMENT(unit, c);
    std::memcpy(comment, c.data(), 256);
    // A comment that fills all 256 bytes loses its last character to the NUL.
    comment[std::min(LENTEXT(c.data(), 256), 255)] = '\0';
    int32_t nNames = 0;
    VFGETCOUNTS(unit, count, nNames);
    // The directory stops at kDirEntries entries, but count still gives the number in the file, so
    // a caller must not walk the directory by count alone.
    for (int32_t m = 1; m <= count && m <= kDirEntries; ++m) {
        SRecMatrix d;
        VFGETMAT(unit, m, d);
        int32_t kind = 0;
        VFGETKIND(unit, m, kind);
        // Entry layout: seven integers take bytes 0 to 27, the name 28 to 39 and the blank tail 40
        // to 119, which adds up to kDirEntryBytes.
        char* e = directory + static_cast<size_t>(m - 1) * kDirEntryBytes;
        const int32_t ints[7] = {d.rows, d.cols, d.a1, d.a2, d.a3, d.a4, kind};
        for (int k = 0; k < 7; ++k)
            PutInt(e + 4 * k, ints[k]);
        CutField(e + 28, d.name, 12);
        std::memset(e + 40, ' ', 80);
        e[40] = '\0';
    }
    status = 0;
}

void V5FILEREAD(int32_t unit, int32_t m, float* values, int32_t rows, int32_t cols, int32_t& status)
{
    status = IVFRMTRB(unit, m, values, rows, cols, 1, rows, 1, cols);
}

void V5FILENAMES(int32_t unit, int32_t m, int32_t kind, int32_t n, char* slots, int32_t& status)
{
    SRecMatrix d;
    status = VFGETMAT(unit, m, d);
    if (status != 0)
        return;
    const int32_t q = kind == 1 ? d.rowNames : d.colNames;
    for (int32_t j = 1; j <= n; ++j) {
        std::string name;
        status = VFRNAME(unit, q, j, name);
        // Stops at the first name that fails; the slots before it are already filled.
        if (status != 0)
            return;
        CutField(slots + static_cast<size_t>(j - 1) * kNameSlot, name, kNameSlot);
    }
    status = 0;
}

void V5FILECLOSE(int32_t unit, int32_t& status)
{
    status = 0;
    VFQCLOSE(unit);
}

void WRITEV5DATA(std::string_view name, std::string_view comment, const float* x, const float* y, int32_t nS,
                 int32_t nX, int32_t nY, const char* sampleNames, const char* xNames, const char* yNames,
                 std::string_view xName, std::string_view yName, int32_t& status)
{
    CRecordFileSet set;
    int32_t unit = 0;
    status = VFOPEN(unit, Limit(name, 256), 0);
    if (status != 0)
        return;
    int32_t q = 0, m = 0;
    // Each action runs only while st is 0, so the first error is the one returned. The variable q
    // is used again for every name set, so a set's names must be written before the next one is
    // defined.
    auto step = [&]() -> int32_t {
        int32_t st = VFSETCOMMENT(unit, comment);
        if (st == 0 && (st = VFDEFNAMES(unit, q, nS)) == 0)
            st = VFWNAMES(unit, q, nS, sampleNames);
        if (st == 0 && (st = VFDEFNAMES(unit, q, nX)) == 0)
            st = VFWNAMES(unit, q, nX, xNames);
        if (st == 0 && nY > 0 && (st = VFDEFNAMES(unit, q, nY)) == 0)
            st = VFWNAMES(unit, q, nY, yNames);
        if (st == 0 && (st = VFDEFMAT(unit, m, xName, nS, nX, 1, 1, 1, 2, 1, 2, 'L')) == 0)
            st = VFWMAT(unit, m, x, nS, nX);
        if (st == 0 && nY > 0 && (st = VFDEFMAT(unit, m, yName, nS, nY, 1, 1, 1, 3, 1, 2, 'L')) == 0)
            st = VFWMAT(unit, m, y, nS, nY);
        return st;
    };
    const int32_t st = step();
    // The unit is closed even after a failed step, and the error of the step takes precedence over
    // that of the close.
    const int32_t cl = IVFCLOSE(unit);
    status = st != 0 ? st : cl;
    // The commit comes only after an error-free close; on the other paths the function returns
    // without it.
    if (status == 0 && !set.Commit())
        status = -1;
}

std::vector<char> MakeNameSlots(const std::vector<std::string>& utf8)
{
    std::vector<char> slots(utf8.size() * kNameSlot, ' ');
    for (size_t i = 0; i < utf8.size(); ++i) {
        std::string cp;
        // Converted before the cut, so the limit counts Windows-1252 bytes: fifteen accented
        // letters, 30 bytes in UTF-8, still fit whole.
        plat::Utf8ToCp1252(utf8[i], cp);
        CutField(slots.data() + i * kNameSlot, cp, kNameSlot);
    }
    return slots;
}

std::string SlotName(const char* slots, int32_t i)
{
    const char* s = slots + static_cast<size_t>(i) * kNameSlot;
    return plat::Cp1252ToUtf8(std::string_view(s, static_cast<size_t>(LENTEXT(s, kNameSlot))));
}
