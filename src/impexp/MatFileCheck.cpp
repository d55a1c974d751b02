#include "impexp/MatFileCheck.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

namespace {

struct CBad {
    const char* sWhy;
};
[[noreturn]] void Bad(const char* sWhy)
{
    throw CBad{sWhy};
}

/// Bytes of the file or of an inflated element, read in order.
class CSource {
public:
    virtual ~CSource() = default;
    virtual void Read(unsigned char* p, uint64_t n) = 0;
    virtual void Skip(uint64_t n) = 0;
    /// Whether the bytes end here. A byte read to tell is lost: ask only where more bytes refuse
    /// what is read.
    virtual bool EndsHere() { return false; }
};

class CFileSource : public CSource {
public:
    CFileSource(std::ifstream& in, uint64_t nSize) : m_in(in), m_nLeft(nSize) {}
    void Read(unsigned char* p, uint64_t n) override
    {
        if (n > m_nLeft)
            Bad("an element runs past the end of the file");
        m_in.read(reinterpret_cast<char*>(p), std::streamsize(n));
        if (!m_in.good())
            Bad("the file cannot be read");
        m_nLeft -= n;
    }
    void Skip(uint64_t n) override
    {
        if (n > m_nLeft)
            Bad("an element runs past the end of the file");
        m_in.seekg(std::streamoff(n), std::ios::cur);
        if (!m_in.good())
            Bad("the file cannot be read");
        m_nLeft -= n;
    }
    uint64_t Left() const { return m_nLeft; }

private:
    std::ifstream& m_in;
    uint64_t m_nLeft;
};

/// The inflated bytes of a compressed element whose compressed bytes come from `file`.
class CInflateSource : public CSource {
public:
    CInflateSource(CFileSource& file, uint64_t nCompressed) : m_file(file), m_nIn(nCompressed)
    {
        if (inflateInit(&m_z) != Z_OK)
            Bad("a compressed element cannot be inflated");
    }
    ~CInflateSource() override { inflateEnd(&m_z); }
    CInflateSource(const CInflateSource&) = delete;
    CInflateSource& operator=(const CInflateSource&) = delete;

    void Read(unsigned char* p, uint64_t n) override
    {
        while (n > 0) {
            const uInt chunk = uInt(std::min<uint64_t>(n, 1u << 20));
            m_z.next_out = p;
            m_z.avail_out = chunk;
            while (m_z.avail_out > 0) {
                if (m_bEnded)
                    Bad("a compressed element ends early"); // before the array its tags describe
                Inflate();
            }
            p += chunk;
            n -= chunk;
        }
    }
    bool EndsHere() override
    {
        unsigned char c = 0;
        m_z.next_out = &c;
        m_z.avail_out = 1;
        while (m_z.avail_out > 0 && !m_bEnded)
            Inflate();
        return m_z.avail_out > 0;
    }
    void Skip(uint64_t n) override
    {
        std::vector<unsigned char> sink(size_t(std::min<uint64_t>(n, 1u << 16)));
        while (n > 0) {
            const uint64_t k = std::min<uint64_t>(n, sink.size());
            Read(sink.data(), k);
            n -= k;
        }
    }

    /// Inflates the rest of the element: at most nPadding more bytes, then the end of the stream,
    /// whose checksum zlib compares with what it inflated, at the end of the element's stored size
    /// (no writer leaves bytes behind it). Leaves the file at the element's end.
    void Finish(uint64_t nPadding)
    {
        unsigned char sink[64];
        for (;;) {
            if (m_z.avail_in == 0 && m_nIn > 0)
                Refill();
            m_z.next_out = sink;
            m_z.avail_out = sizeof sink;
            const int st = inflate(&m_z, Z_NO_FLUSH);
            const uint64_t nOut = sizeof sink - m_z.avail_out;
            if (nOut > nPadding)
                Bad(kDamaged); // more inflated bytes than the element's array
            nPadding -= nOut;
            if (st == Z_STREAM_END)
                break;
            // Z_BUF_ERROR: no input left before the end; the rest: a wrong code or checksum
            if (st != Z_OK)
                Bad(kDamaged);
        }
        if (m_z.avail_in + m_nIn > 0)
            Bad(kDamaged);
    }

private:
    static constexpr const char* kDamaged = "a compressed element is damaged";

    /// One step of inflating into the room set, its input refilled first when it is used up.
    void Inflate()
    {
        if (m_z.avail_in == 0)
            Refill();
        const int st = inflate(&m_z, Z_NO_FLUSH);
        if (st == Z_STREAM_END)
            m_bEnded = true;
        else if (st != Z_OK)
            Bad(kDamaged);
    }

    void Refill()
    {
        if (m_nIn == 0)
            Bad(kDamaged); // the stream is cut off within the element's stored size
        const uint64_t k = std::min<uint64_t>(m_nIn, m_buf.size());
        m_file.Read(m_buf.data(), k);
        m_nIn -= k;
        m_z.next_in = m_buf.data();
        m_z.avail_in = uInt(k);
    }

    CFileSource& m_file;
    uint64_t m_nIn;
    bool m_bEnded = false;
    z_stream m_z{};
    std::array<unsigned char, 1 << 16> m_buf{};
};

enum : uint32_t {
    miINT8 = 1,
    miUINT8,
    miINT16,
    miUINT16,
    miINT32,
    miUINT32,
    miSINGLE,
    miDOUBLE = 9,
    miINT64 = 12,
    miUINT64,
    miMATRIX,
    miCOMPRESSED,
    miUTF8,
    miUTF16,
    miUTF32
};

/// The element types the library reads as numbers (not text, arrays or compressed data).
bool IsNumericType(uint32_t t)
{
    switch (t) {
    case miINT8:
    case miUINT8:
    case miINT16:
    case miUINT16:
    case miINT32:
    case miUINT32:
    case miSINGLE:
    case miDOUBLE:
    case miINT64:
    case miUINT64:
        return true;
    }
    return false;
}

uint64_t TypeSize(uint32_t t)
{
    switch (t) {
    case miINT8:
    case miUINT8:
    case miUTF8:
        return 1;
    case miINT16:
    case miUINT16:
    case miUTF16:
        return 2;
    case miINT32:
    case miUINT32:
    case miSINGLE:
    case miUTF32:
        return 4;
    case miDOUBLE:
    case miINT64:
    case miUINT64:
        return 8;
    }
    return 0;
}

constexpr int kMaxDepth = 64;

class CVersion5Walk {
public:
    explicit CVersion5Walk(bool bSwap) : m_bSwap(bSwap) {}

    /// One top-level element.
    void TopElement(CFileSource& file)
    {
        // No writer leaves bytes behind its last element: they are bytes that were inserted.
        if (file.Left() < 8)
            Bad("the file holds bytes behind its last element");
        uint32_t type = 0;
        uint64_t size = 0, nTag = 0;
        Tag(file, file.Left(), type, size, nTag);
        if (m_bSmall)
            return;
        if (type == miCOMPRESSED) {
            CInflateSource z(file, size);
            uint32_t innerType = 0;
            uint64_t innerSize = 0, innerTag = 0;
            Tag(z, std::numeric_limits<uint64_t>::max(), innerType, innerSize, innerTag);
            m_nShortBy = 0;
            if (!m_bSmall) {
                if (innerType == miMATRIX)
                    Variable(z, innerSize);
                else
                    z.Skip(innerSize); // other compressed content is not read as an array
            }
            if (m_nShortBy > 0) { // the stream has ended
                z.Finish(0);
                return;
            }
            // A deflate stream has no check of its own before its end: a damaged bit may inflate
            // to other values of the same length, which only the checksum at the end shows.
            z.Finish(m_bSmall ? 0 : innerTag - 8 - innerSize);
            return;
        }
        if (type == miMATRIX) {
            Variable(file, size);
            file.Skip(std::min<uint64_t>(Pad8(size) - size, file.Left()));
            return;
        }
        file.Skip(std::min<uint64_t>(Pad8(size), file.Left()));
    }

private:
    /// A variable: an array with its header. Only a cell's element may be empty: the library reads
    /// what follows a variable of no bytes as that variable's header.
    void Variable(CSource& src, uint64_t size)
    {
        if (size == 0)
            Bad("a variable holds no array");
        Matrix(src, size, 0);
    }

    static uint64_t Pad8(uint64_t n) { return (n + 7) / 8 * 8; }
    uint32_t U32(const unsigned char* b) const
    {
        return m_bSwap ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                       : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    }

    /// Reads a tag (small or full) within `left` bytes: its type, the size of its data, and the
    /// bytes the tag and data take in all (padded), without the data read.
    void Tag(CSource& src, uint64_t left, uint32_t& type, uint64_t& size, uint64_t& total)
    {
        if (left < 8)
            Bad("an element runs past its parent");
        unsigned char b[8];
        src.Read(b, 8);
        const uint32_t w = U32(b);
        if ((w >> 16) != 0) { // small element: the data sit in the tag
            type = w & 0xFFFF;
            size = w >> 16;
            if (size > 4)
                Bad("a small element is larger than four bytes");
            m_small.assign(b + 4, b + 4 + size);
            total = 8;
            m_bSmall = true;
            return;
        }
        m_bSmall = false;
        type = w;
        size = U32(b + 4);
        total = 8 + Pad8(size);
        if (size > left - 8)
            Bad("an element runs past its parent");
    }

    /// The data of a sub-element just tagged: read when `out` is given, else skipped, with its padding.
    void Data(CSource& src, uint64_t size, std::vector<unsigned char>* out)
    {
        if (m_bSmall) {
            if (out)
                *out = m_small;
            return;
        }
        if (out) {
            out->resize(size_t(size));
            src.Read(out->data(), size);
            src.Skip(Pad8(size) - size);
        } else {
            src.Skip(Pad8(size));
        }
    }

    /// A sub-element of a matrix: its tag and data within `left`; `left` shrinks by what it took.
    uint32_t Sub(CSource& src, uint64_t& left, uint64_t& size, std::vector<unsigned char>* out,
                 uint64_t nReadLimit = 1u << 20)
    {
        uint32_t type = 0;
        uint64_t total = 0;
        Tag(src, left, type, size, total);
        if (total > left)
            Bad("an element runs past its parent");
        if (out && !m_bSmall && size > nReadLimit)
            Bad("an array header is too large");
        Data(src, size, out);
        left -= total;
        return type;
    }

    void Matrix(CSource& src, uint64_t size, int depth)
    {
        if (depth > kMaxDepth)
            Bad("arrays are nested too deeply");
        if (size == 0)
            return; // an empty array
        uint64_t left = size;
        uint64_t n = 0;
        std::vector<unsigned char> buf;
        if (Sub(src, left, n, &buf) != miUINT32 || n < 8)
            Bad("an array has no flags");
        const uint32_t cls = U32(buf.data()) & 0xFF;
        const bool bComplex = (U32(buf.data()) & 0x800) != 0;
        if (Sub(src, left, n, &buf) != miINT32 || n < 8 || n % 4 != 0)
            Bad("an array has no dimensions");
        uint64_t count = 1;
        for (uint64_t k = 0; k < n / 4; ++k) {
            const uint32_t d = U32(buf.data() + 4 * k);
            if (d > uint32_t(std::numeric_limits<int32_t>::max()))
                Bad("an array has a negative dimension");
            if (d != 0 && count > std::numeric_limits<uint64_t>::max() / 16 / d)
                Bad("an array has more elements than can be");
            count *= d;
        }
        Sub(src, left, n, nullptr); // the name
        switch (cls) {
        case 1:  // cell
        case 16: // function handle: the library reads its elements as a cell's
            Children(src, left, count, depth);
            break;
        case 2: // structure
        case 3: // object
        {
            if (cls == 3)
                Sub(src, left, n, nullptr); // the class name
            if (Sub(src, left, n, &buf) != miINT32 || n != 4)
                Bad("a structure has no field name length");
            const uint32_t nameLength = U32(buf.data());
            if (nameLength == 0 || nameLength > 4096)
                Bad("a structure's field name length is impossible");
            Sub(src, left, n, nullptr);
            const uint64_t nFields = n / nameLength;
            if (nFields != 0 && count > std::numeric_limits<uint64_t>::max() / 16 / nFields)
                Bad("a structure has more fields than can be");
            Children(src, left, count * nFields, depth);
            break;
        }
        case 5: // sparse: row indices, column starts, values
            // The library reads each part's tag where the part before it ended, and leaves the
            // bytes of a part of no numeric type unread: it would take them for the next tag.
            for (int part = 0; part < (bComplex ? 4 : 3); ++part)
                if (left < 8 || !IsNumericType(Sub(src, left, n, nullptr)))
                    Bad("a sparse array lacks numeric indices or values");
            break;
        case 4: // text
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: {
            uint64_t nLastBytes = 0; // of the last part's data
            bool bLastSmall = false;
            for (int part = 0; part < (bComplex ? 2 : 1) && (count > 0 || left > 0); ++part) {
                const uint64_t before = left;
                const uint64_t nValues = cls == 4 ? TextPart(src, left, count) : NumericPart(src, left);
                if (nValues < count)
                    Bad("an array holds fewer values than its dimensions ask for");
                if (nValues > count)
                    Bad("an array holds more values than its dimensions ask for");
                bLastSmall = m_bSmall;
                nLastBytes = before - left - 8;
            }
            // matio sizes a compressed text array of UTF-8 bytes as if they were twice as many,
            // and its stream ends behind the bytes it holds.
            const bool bMatioText = cls == 4 && depth == 0 && !bLastSmall && m_bLastUtf8 &&
                                    left == Pad8(2 * m_nLastTextBytes) - nLastBytes && src.EndsHere();
            if (left > 0 && !bMatioText)
                Bad("an array holds bytes behind its values");
            if (bMatioText) {
                m_nShortBy = left;
                return;
            }
            break;
        }
        default:
            break; // other classes are not read as arrays
        }
        src.Skip(left);
    }

    /// A numeric array's real or imaginary part: the number of its values.
    uint64_t NumericPart(CSource& src, uint64_t& left)
    {
        uint64_t n = 0;
        const uint32_t t = Sub(src, left, n, nullptr);
        // (as for a sparse array's parts: the imaginary part's tag follows the real values)
        if (!IsNumericType(t))
            Bad("a numeric array holds values of no numeric type");
        if (n % TypeSize(t) != 0)
            Bad("an array's values end within a value");
        return n / TypeSize(t);
    }

    /// A character array's part: the number of its characters (UTF-8 ones of one to four bytes,
    /// or one byte each, as the library reads bytes that do not decode).
    uint64_t TextPart(CSource& src, uint64_t& left, uint64_t count)
    {
        uint32_t t = 0;
        uint64_t n = 0, total = 0;
        Tag(src, left, t, n, total);
        if (total > left)
            Bad("an element runs past its parent");
        left -= total;
        const uint64_t each = TypeSize(t);
        if (each == 0)
            Bad("a character array holds values of no known type");
        if (n % each != 0)
            Bad("an array's values end within a value");
        m_bLastUtf8 = t == miUTF8;
        m_nLastTextBytes = n;
        if (t != miUTF8) {
            Data(src, n, nullptr);
            return n / each;
        }
        // Bytes that do not continue a character each start one.
        std::vector<unsigned char> buf;
        uint64_t nLead = 0;
        if (m_bSmall) {
            buf = m_small;
        } else {
            buf.resize(size_t(std::min<uint64_t>(n, 1u << 16)));
            for (uint64_t rest = n; rest > 0;) {
                const uint64_t k = std::min<uint64_t>(rest, buf.size());
                src.Read(buf.data(), k);
                nLead += uint64_t(std::count_if(buf.begin(), buf.begin() + ptrdiff_t(k),
                                                [](unsigned char c) { return (c & 0xC0) != 0x80; }));
                rest -= k;
            }
            src.Skip(Pad8(n) - n);
            buf.clear();
        }
        nLead += uint64_t(
            std::count_if(buf.begin(), buf.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
        return n == count ? n : nLead;
    }

    void Children(CSource& src, uint64_t& left, uint64_t count, int depth)
    {
        if (count > left / 8)
            Bad("an array has more elements than its bytes can hold");
        for (uint64_t i = 0; i < count; ++i) {
            uint32_t type = 0;
            uint64_t size = 0, total = 0;
            Tag(src, left, type, size, total);
            if (type != miMATRIX || m_bSmall)
                Bad("an element of a cell or structure is not an array");
            left -= 8;
            if (Pad8(size) > left)
                Bad("an element runs past its parent");
            Matrix(src, size, depth + 1);
            src.Skip(Pad8(size) - size);
            left -= Pad8(size);
        }
    }

    bool m_bSwap;
    bool m_bSmall = false;
    std::vector<unsigned char> m_small;
    bool m_bLastUtf8 = false;      // the last text part was of UTF-8 bytes
    uint64_t m_nLastTextBytes = 0; // of its data
    uint64_t m_nShortBy = 0;       // bytes of a compressed array that its stream does not hold
};

/// Version 4: a sequence of matrices, each a 20-byte header, a name and the values. A file whose
/// first header holds no type, precision and complex flag of a matrix is no MAT-file.
void WalkVersion4(CFileSource& file)
{
    for (bool bFirst = true; file.Left() > 0; bFirst = false) {
        unsigned char h[20];
        file.Read(h, 20);
        auto le = [&](int k) {
            return uint32_t(h[4 * k]) | uint32_t(h[4 * k + 1]) << 8 | uint32_t(h[4 * k + 2]) << 16 |
                   uint32_t(h[4 * k + 3]) << 24;
        };
        auto be = [&](int k) {
            return uint32_t(h[4 * k]) << 24 | uint32_t(h[4 * k + 1]) << 16 | uint32_t(h[4 * k + 2]) << 8 |
                   uint32_t(h[4 * k + 3]);
        };
        const bool bBig = le(0) > 9999;
        auto word = [&](int k) { return bBig ? be(k) : le(k); };
        // The type's digits: byte order (the one its words are read in), 0, precision, and
        // numbers, text or sparse.
        const uint32_t type = word(0);
        const uint32_t precision = type / 10 % 10;
        const bool bType =
            type <= 9999 && type / 1000 == (bBig ? 1u : 0u) && type / 100 % 10 == 0 && type % 10 <= 2;
        if (bFirst && (!bType || precision > 5 || word(3) > 1))
            Bad("it is not a MAT-file");
        if (!bType)
            Bad("a version 4 matrix has an unknown type");
        static const uint64_t kSizes[6] = {8, 4, 4, 2, 2, 1};
        if (precision > 5)
            Bad("a version 4 matrix has an unknown precision");
        if (word(3) > 1)
            Bad("a version 4 matrix has an unknown complex flag");
        const uint64_t rows = word(1), cols = word(2), imag = word(3) + 1, nameLength = word(4);
        if (nameLength > file.Left())
            Bad("a version 4 name runs past the end of the file");
        if (nameLength == 0)
            Bad("a version 4 matrix has no name");
        file.Skip(nameLength - 1);
        unsigned char nul = 0;
        file.Read(&nul, 1);
        if (nul != 0)
            Bad("a version 4 name does not end where its length says");
        const uint64_t each = kSizes[precision] * imag;
        if (rows > file.Left() || cols > file.Left() || (rows != 0 && cols > file.Left() / rows / each))
            Bad("a version 4 matrix holds fewer values than its dimensions ask for");
        file.Skip(rows * cols * each);
    }
}

/// An HDF5-based MAT-file: the HDF5 superblock (searched at 0, 512, 1024, ... as the library does)
/// must be there and the file must reach the end of file address it records.
void CheckHdf5Size(std::ifstream& in, uint64_t nSize)
{
    static const unsigned char kSignature[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1A, '\n'};
    for (uint64_t at = 0; at + 8 <= nSize; at = at == 0 ? 512 : at * 2) {
        unsigned char sb[96] = {};
        const uint64_t n = std::min<uint64_t>(sizeof sb, nSize - at);
        in.clear();
        in.seekg(std::streamoff(at));
        in.read(reinterpret_cast<char*>(sb), std::streamsize(n));
        if (!in.good())
            Bad("the file cannot be read");
        if (std::memcmp(sb, kSignature, 8) != 0)
            continue;
        // Versions 0 and 1 keep the sizes at 13 and 14 and the addresses after 24 (28) bytes;
        // versions 2 and 3 the sizes at 9 and 10 and the addresses after 12 bytes.
        const unsigned version = sb[8];
        if (version > 3)
            return; // a later layout: left to the library
        const unsigned nOffset = version <= 1 ? sb[13] : sb[9];
        const uint64_t nFirst = version == 0 ? 24 : version == 1 ? 28 : 12;
        if (nOffset != 2 && nOffset != 4 && nOffset != 8)
            Bad("the HDF5 superblock is damaged");
        if (nFirst + 3 * nOffset > n)
            Bad("the file is truncated");
        auto address = [&](uint64_t k) {
            uint64_t v = 0;
            for (unsigned b = 0; b < nOffset; ++b)
                v |= uint64_t(sb[nFirst + k * nOffset + b]) << (8 * b);
            return v;
        };
        // Base address, then (free space or extension), then the end of file address, which
        // the library compares with the whole file's size.
        if (address(2) > nSize)
            Bad("the file is truncated");
        return;
    }
    Bad("the HDF5 part of the file is missing");
}

/// The version of a version 5 or 7.3 header (0x0100, 0x0200) with its byte order, 0 without its
/// byte order mark.
unsigned HeaderVersion(const unsigned char (&h)[128], bool& bBig)
{
    const bool bLittle = h[126] == 'I' && h[127] == 'M';
    bBig = h[126] == 'M' && h[127] == 'I';
    if (!bLittle && !bBig)
        return 0;
    return bLittle ? unsigned(h[124]) | unsigned(h[125]) << 8 : unsigned(h[124]) << 8 | unsigned(h[125]);
}

} // namespace

std::string CheckMatFileStructure(const std::string& sFileName)
{
    std::ifstream in(sFileName, std::ios::binary);
    if (!in.is_open())
        return ""; // the library reports what keeps the file from opening
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (!in.good() || size < 0)
        return "the file cannot be read";
    if (size == 0)
        return "the file is empty";
    in.seekg(0);
    CFileSource file(in, uint64_t(size));
    try {
        if (size >= 128) {
            unsigned char h[128];
            file.Read(h, 128);
            bool bBig = false;
            const unsigned version = HeaderVersion(h, bBig);
            if (version == 0x0200) {
                CheckHdf5Size(in, uint64_t(size)); // the rest is read in a child process
                return "";
            }
            if (version == 0x0100) {
                CVersion5Walk walk(bBig);
                while (file.Left() > 0)
                    walk.TopElement(file);
                return "";
            }
        }
        in.clear();
        in.seekg(0);
        // Octave's text form (save -text) begins with a comment line that names Octave.
        static const char kOctaveText[] = "# Created by Octave";
        char head[sizeof kOctaveText - 1] = {};
        if (in.read(head, sizeof head) && std::memcmp(head, kOctaveText, sizeof head) == 0)
            return "it is not a MAT-file but Octave's text form (save -text; Octave writes a MAT-file with "
                   "save -v7)";
        in.clear();
        in.seekg(0);
        CFileSource whole(in, uint64_t(size));
        WalkVersion4(whole);
        return "";
    } catch (const CBad& bad) {
        return bad.sWhy;
    }
}

bool IsHdf5MatFile(const std::string& sFileName)
{
    std::ifstream in(sFileName, std::ios::binary);
    unsigned char h[128];
    bool bBig = false;
    return in.read(reinterpret_cast<char*>(h), sizeof h) && HeaderVersion(h, bBig) == 0x0200;
}
