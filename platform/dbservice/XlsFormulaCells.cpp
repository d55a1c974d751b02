#include "platform/dbservice/XlsFormulaCells.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace VeltDBServiceNs {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;

uint16_t U16(std::string_view b, size_t pos)
{
    return pos + 2 <= b.size() ? uint16_t(uint8_t(b[pos]) | uint8_t(b[pos + 1]) << 8) : 0;
}

uint32_t U32(std::string_view b, size_t pos)
{
    return pos + 4 <= b.size() ? uint32_t(U16(b, pos)) | uint32_t(U16(b, pos + 2)) << 16 : 0;
}

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

/// A compound file's streams: sector chains through the allocation tables, small streams in the
/// mini stream. Any chain that leaves the file, loops or ends early makes the stream empty.
class CCompoundFile {
public:
    explicit CCompoundFile(std::string_view file) : m_file(file) {}

    bool Open()
    {
        static const unsigned char kSig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (m_file.size() < 512 || std::memcmp(m_file.data(), kSig, 8) != 0)
            return false;
        const uint16_t shift = U16(m_file, 0x1E), miniShift = U16(m_file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_nSector = size_t(1) << shift;
        const uint32_t nFat = U32(m_file, 0x2C);
        m_nMiniCutoff = U32(m_file, 0x38);
        // The allocation table's sectors: 109 in the header, the rest in a chain of list sectors.
        std::vector<uint32_t> fatSectors;
        for (uint32_t i = 0; i < 109 && fatSectors.size() < nFat; ++i)
            fatSectors.push_back(U32(m_file, 0x4C + 4 * i));
        uint32_t next = U32(m_file, 0x44);
        for (size_t guard = 0; fatSectors.size() < nFat && next < kEndOfChain; ++guard) {
            if (guard > SectorCount())
                return false;
            const std::string_view s = Sector(next);
            if (s.empty())
                return false;
            for (size_t i = 0; i + 1 < m_nSector / 4 && fatSectors.size() < nFat; ++i)
                fatSectors.push_back(U32(s, 4 * i));
            next = U32(s, m_nSector - 4);
        }
        if (fatSectors.size() < nFat || nFat > SectorCount())
            return false;
        for (uint32_t f : fatSectors) {
            const std::string_view s = Sector(f);
            if (s.empty())
                return false;
            for (size_t i = 0; i < m_nSector / 4; ++i)
                m_fat.push_back(U32(s, 4 * i));
        }
        m_dir = Chain(U32(m_file, 0x30), m_fat, SIZE_MAX, false);
        if (m_dir.size() < 128)
            return false;
        const uint32_t nMiniFat = U32(m_file, 0x40);
        if (nMiniFat > 0) {
            const std::string bytes = Chain(U32(m_file, 0x3C), m_fat, size_t(nMiniFat) * m_nSector, false);
            for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
                m_miniFat.push_back(U32(bytes, i));
        }
        m_mini = Chain(U32(m_dir, 0x74), m_fat, U32(m_dir, 0x78), false); // the root entry's stream
        return true;
    }

    /// The stream of a directory entry named `name` (ASCII, any case); empty when none or damaged.
    std::string Stream(const char* name) const
    {
        for (size_t e = 0; e + 128 <= m_dir.size(); e += 128) {
            const std::string_view entry(m_dir.data() + e, 128);
            if (entry[0x42] != 2) // a stream
                continue;
            const size_t nChars = std::min<size_t>(U16(entry, 0x40), 64) / 2;
            std::string n;
            for (size_t i = 0; i + 1 < nChars; ++i) {
                const uint16_t c = U16(entry, 2 * i);
                n += c < 0x80 ? char(c >= 'a' && c <= 'z' ? c - 32 : c) : '?';
            }
            std::string want(name);
            for (char& c : want)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 32);
            if (n != want)
                continue;
            const uint32_t size = U32(entry, 0x78), start = U32(entry, 0x74);
            return size < m_nMiniCutoff ? Chain(start, m_miniFat, size, true)
                                        : Chain(start, m_fat, size, false);
        }
        return {};
    }

private:
    size_t SectorCount() const { return m_file.size() / m_nSector; }
    std::string_view Sector(uint32_t n) const
    {
        const uint64_t off = (uint64_t(n) + 1) * m_nSector;
        if (n >= kEndOfChain - 16 || off + m_nSector > m_file.size())
            return {};
        return m_file.substr(size_t(off), m_nSector);
    }
    std::string Chain(uint32_t start, const std::vector<uint32_t>& table, size_t size, bool bMini) const
    {
        std::string out;
        uint32_t s = start;
        for (size_t guard = 0; s < kEndOfChain && out.size() < size; ++guard) {
            if (guard > table.size() || s >= table.size())
                return {};
            if (bMini) {
                const size_t off = size_t(s) * 64;
                if (off + 64 > m_mini.size())
                    return {};
                out.append(m_mini, off, 64);
            } else {
                const std::string_view b = Sector(s);
                if (b.empty())
                    return {};
                out.append(b);
            }
            s = table[s];
        }
        if (size != SIZE_MAX) {
            if (out.size() < size)
                return {};
            out.resize(size);
        }
        return out;
    }

    std::string_view m_file;
    size_t m_nSector = 512;
    uint32_t m_nMiniCutoff = 4096;
    std::vector<uint32_t> m_fat, m_miniFat;
    std::string m_dir, m_mini;
};

/// A BIFF string of cch characters at pos: a flags byte (bit 0: two bytes a character) in BIFF8,
/// one byte a character (cp1252 taken as Latin-1) before.
std::string BiffText(std::string_view b, size_t pos, size_t cch, bool bBiff8)
{
    std::string out;
    bool bWide = false;
    if (bBiff8) {
        if (pos >= b.size())
            return out;
        bWide = (uint8_t(b[pos]) & 1) != 0;
        ++pos;
    }
    for (size_t i = 0; i < cch; ++i) {
        if (bWide) {
            if (pos + 2 > b.size())
                break;
            const uint16_t c = U16(b, pos);
            pos += 2;
            AppendUtf8(out, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
        } else {
            if (pos >= b.size())
                break;
            AppendUtf8(out, uint8_t(b[pos++]));
        }
    }
    return out;
}

struct SRecord {
    uint16_t nType = 0;
    std::string_view data;
};

/// The record at pos, or false when the stream ends or the record runs past it.
bool NextRecord(std::string_view s, size_t& pos, SRecord& r)
{
    if (pos + 4 > s.size())
        return false;
    r.nType = U16(s, pos);
    const size_t len = U16(s, pos + 2);
    if (pos + 4 + len > s.size())
        return false;
    r.data = s.substr(pos + 4, len);
    pos += 4 + len;
    return true;
}

std::string NumberText(double d)
{
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, d);
    return std::string(b, r.ptr);
}

FormulaCells SheetFormulas(std::string_view s, size_t pos, bool bBiff8)
{
    FormulaCells cells;
    SRecord r;
    if (!NextRecord(s, pos, r) || (r.nType != 0x0809 && r.nType != 0x0409 && r.nType != 0x0209))
        return cells;
    bool bStringPending = false;
    std::pair<uint32_t, uint32_t> pending;
    while (NextRecord(s, pos, r) && r.nType != 0x000A) {
        if (r.nType == 0x0207 && bStringPending) { // the text result of the formula before
            bStringPending = false;
            cells[pending] = BiffText(r.data, 2, U16(r.data, 0), bBiff8);
            continue;
        }
        if (r.nType == 0x04BC || r.nType == 0x0221 || r.nType == 0x0236)
            continue; // a shared, array or table formula's record comes before the text result
        bStringPending = false;
        if (r.nType != 0x0006 || r.data.size() < 14)
            continue;
        const std::pair<uint32_t, uint32_t> at{U16(r.data, 0), U16(r.data, 2)};
        const std::string_view res = r.data.substr(6, 8);
        if (uint8_t(res[6]) == 0xFF && uint8_t(res[7]) == 0xFF) {
            switch (uint8_t(res[0])) {
            case 0:
                bStringPending = true;
                pending = at;
                break;
            case 1:
                cells[at] = std::string(1, res[2] ? '1' : '0');
                break;
            default: // an error value or an empty text: no value
                break;
            }
            continue;
        }
        double d;
        std::memcpy(&d, res.data(), 8);
        if (d == d && d - d == 0) // finite
            cells[at] = NumberText(d);
    }
    return cells;
}

} // namespace

std::map<std::string, FormulaCells> ReadFormulaResults(std::string_view file)
{
    std::map<std::string, FormulaCells> out;
    CCompoundFile cf(file);
    if (!cf.Open())
        return out;
    std::string s = cf.Stream("Workbook");
    if (s.empty())
        s = cf.Stream("Book");
    size_t pos = 0;
    SRecord r;
    if (!NextRecord(s, pos, r) || r.nType != 0x0809 || r.data.size() < 2)
        return out;
    const bool bBiff8 = U16(r.data, 0) == 0x0600;
    std::vector<std::pair<std::string, uint32_t>> sheets;
    while (NextRecord(s, pos, r) && r.nType != 0x000A) {
        if (r.nType != 0x0085 || r.data.size() < 8)
            continue;
        if (uint8_t(r.data[5]) != 0) // worksheets only
            continue;
        sheets.emplace_back(BiffText(r.data, 7, uint8_t(r.data[6]), bBiff8), U32(r.data, 0));
    }
    for (const auto& [name, offset] : sheets)
        if (offset < s.size())
            out[name] = SheetFormulas(s, offset, bBiff8);
    return out;
}

} // namespace VeltDBServiceNs
