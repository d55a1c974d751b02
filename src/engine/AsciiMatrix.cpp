/*
 * Writes matrices as lines of text and reads them back. Output goes through numbered text units,
 * which gather lines in a buffer and commit the file only when closed with success; VASCIISAVE
 * runs that whole sequence for one or two matrices with their names. Input uses one shared reader
 * state, so one file is open at a time: VASCIIOPEN loads it whole and lists the matrix heads,
 * VASCIIREAD then fetches a matrix by its number in that list, and VASCIICLOSEREAD resets the
 * state. Line, cursor and current matrix persist between these calls, so helpers depend on where
 * the previous one left the cursor.
 */
#include "engine/AsciiMatrix.h"

#include "base/Assert.h"
#include "kernels/EngineSupport.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

// ---- text units -----------------------------------------------------------------------------------

namespace {

// An output file between TextUnitCreate and TextUnitClose. Lines wait in the buffer, so a write
// error may show up many lines after the one that caused it.
struct STextUnit {
    std::unique_ptr<plat::CSafeSave> save;
    std::string buffer;
    // The first failure stays here until the unit is closed; later writes return it without
    // touching the file.
    int32_t error = 0;
};

std::map<int32_t, STextUnit> g_textUnits;

// Falls back to 1000 plus the cause when there is no system error number, so cause 3 gives 1003
// and is not mistaken for the success value 0.
int32_t ErrorNumber(const CFileException& e)
{
    return e.m_lOsError != 0 ? static_cast<int32_t>(e.m_lOsError) : 1000 + static_cast<int32_t>(e.m_cause);
}

int32_t FlushUnit(STextUnit& u)
{
    // A chunk that failed may be partly on disk, so it is not tried again.
    if (u.error != 0)
        return u.error;
    try {
        u.save->File().Write(u.buffer.data(), u.buffer.size());
        u.buffer.clear();
    } catch (const CFileException& e) {
        u.error = ErrorNumber(e);
    } catch (...) {
        u.error = 1;
    }
    return u.error;
}

} // namespace

int32_t TextUnitCreate(int32_t unit, std::string_view path)
{
    // A unit still open under this number is dropped uncommitted. Without this, emplace would keep
    // the old entry and ignore the new one.
    TextUnitClose(unit, false);
    try {
        STextUnit u;
        u.save = std::make_unique<plat::CSafeSave>(std::string(path), false, plat::ELinkTarget::writeThrough);
        g_textUnits.emplace(unit, std::move(u));
        return 0;
    } catch (const CFileException& e) {
        return ErrorNumber(e);
    } catch (...) {
        return 1;
    }
}

int32_t TextUnitWriteLine(int32_t unit, std::string_view line)
{
    auto it = g_textUnits.find(unit);
    if (it == g_textUnits.end())
        return 1;
    STextUnit& u = it->second;
    if (u.error != 0)
        return u.error;
    u.buffer.append(line);
    u.buffer.append("\r\n");
    // The buffer is written once it holds 65536 bytes. A result of 0 below that size means
    // accepted, not yet written.
    return u.buffer.size() >= (1u << 16) ? FlushUnit(u) : 0;
}

// Closing an unknown unit counts as success. Otherwise the entry is erased whatever happens, and
// Commit is reached only when the caller asks for it and the last flush worked.
int32_t TextUnitClose(int32_t unit, bool commit)
{
    auto it = g_textUnits.find(unit);
    if (it == g_textUnits.end())
        return 0;
    int32_t st = 0;
    if (commit) {
        st = FlushUnit(it->second);
        if (st == 0) {
            try {
                it->second.save->Commit();
            } catch (const CFileException& e) {
                st = ErrorNumber(e);
            } catch (...) {
                st = 1;
            }
        }
    }
    g_textUnits.erase(it);
    return st;
}

bool TextUnitIsOpen(int32_t unit)
{
    return g_textUnits.count(unit) != 0;
}

// ---- number formats -------------------------------------------------------------------------------

std::string FormatE13(float value)
{
    // The result is 13 characters wide with seven digits after the point. 1234.5 comes from
    // to_chars as 1.234500e+03; its digits become 1234500 and the exponent goes up by one, giving
    // 0.1234500E+04.
    std::string out;
    if (std::isnan(value)) {
        out = "NaN";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-Infinity" : "Infinity";
    } else if (value == 0.0f) {
        out = std::signbit(value) ? "-.0000000E+00" : "0.0000000E+00";
    } else {
        // d.dddddde±x is 0.ddddddd times 10 to the x + 1
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::fabs(value)),
                                     std::chars_format::scientific, 6);
        const std::string s(buf, r.ptr);
        const size_t e = s.find('e');
        int exp = 0;
        // from_chars rejects a leading plus sign, so it is stepped over; a minus is parsed as part
        // of the number.
        std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
        exp += 1;
        const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
        // The minus sign takes the place of the leading zero, which keeps negative numbers at the
        // same width: -.1234500E+04.
        out = value < 0 ? "-." : "0.";
        out += digits;
        out += exp < 0 ? "E-" : "E+";
        const int a = exp < 0 ? -exp : exp;
        // Two exponent digits are enough: after the shift a float's exponent lies between -44 and
        // 39.
        out += static_cast<char>('0' + a / 10);
        out += static_cast<char>('0' + a % 10);
    }
    if (out.size() < 13)
        out.insert(0, 13 - out.size(), ' ');
    return out;
}

std::string FormatInt(int64_t value, int32_t width)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    // A number that does not fit is replaced by asterisks, so the columns after it do not move:
    // 123456 in width 5 gives *****.
    if (static_cast<int32_t>(s.size()) > width)
        return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

// ---- writing --------------------------------------------------------------------------------------

namespace {

/// The significant part of a name with blanks and control characters made underscores; "_" when
/// empty.
std::string Underscored(std::string_view name, size_t maxLen)
{
    const int32_t len = LENTEXT(name.data(), static_cast<int32_t>(std::min(name.size(), maxLen)));
    std::string s(name.substr(0, static_cast<size_t>(len)));
    // A blank inside a name would split it into two tokens on reading, so "Sample 1" is written as
    // Sample_1. The unsigned cast leaves bytes above 127 alone where char is signed.
    for (char& c : s)
        if (static_cast<unsigned char>(c) <= 32)
            c = '_';
    return s.empty() ? "_" : s;
}

// Gives exactly n characters, cutting a longer text and filling a shorter one with blanks.
std::string Padded(std::string_view s, size_t n)
{
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

/// Number of items on the last line of a run of n items, `per` to a line.
int32_t LastLineCount(int32_t n, int32_t per)
{
    // 12 items at 5 to a line give 2, after two full lines. An exact multiple above one line gives
    // 0: 10 items make two full lines and then a blank one, which the reader skips as separators.
    return n <= per ? n : n % per;
}

} // namespace

// The matrix is stored by columns, with ld elements from one column to the next, but is written
// row by row. The first failing line ends the output and its status is returned.
void VASCIIWRITE(int32_t unit, const float* values, int32_t ld, int32_t nc, int32_t nl, std::string_view name,
                 std::string_view text, int32_t mode, int32_t& status)
{
    status = 0;
    // An unknown mode is reported and then written as mode 1.
    if (mode < 1 || mode > 3) {
        ReportInternalError("VASCIIWRITE");
        mode = 1;
    }
    std::string head;
    if (mode == 2) {
        head = Padded("%" + std::string(name.substr(0, std::min<size_t>(name.size(), 15))), 16) +
               FormatInt(nl, 9) + FormatInt(nc, 9);
    } else {
        // Modes 1 and 3 put the counts first, the order IsHead parses, and differ in field width.
        // Underscored turns an empty name into "_", so that HeadParse, which skips blanks before
        // the name, does not run on into the text.
        const int32_t w = mode == 1 ? 9 : 5;
        head = "%  " + FormatInt(nl, w) + FormatInt(nc, w) + "  " + Padded(Underscored(name, 6), 6) +
               Padded(text, 60);
    }
    if ((mode == 1 || mode == 3) && (status = TextUnitWriteLine(unit, "")) != 0)
        return;
    if (mode == 3 && (status = TextUnitWriteLine(unit, "")) != 0)
        return;
    if ((status = TextUnitWriteLine(unit, head)) != 0)
        return;
    const int32_t last = LastLineCount(nc, 5);
    for (int32_t i = 0; i < nl; ++i) {
        // The column index runs on across the lines of one matrix row, and each new row starts a
        // new line.
        int32_t j = 0;
        auto line = [&](int32_t k) {
            std::string l(80, ' ');
            for (int32_t f = 0; f < k; ++f, ++j) {
                const float v =
                    values[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(ld)];
                // A missing value becomes a right-aligned m, which Elem turns back into a missing
                // value.
                const std::string cell = ISMISS(v) ? std::string(12, ' ') + "m" : FormatE13(v);
                // Fields start at offsets 1, 16, 31, 46 and 61, so the fifth ends within the 80
                // columns and blanks separate neighbours.
                l.replace(static_cast<size_t>(1 + 15 * f), 13, cell);
            }
            return TextUnitWriteLine(unit, l);
        };
        for (int32_t full = 0; full < (nc - last) / 5; ++full)
            if ((status = line(5)) != 0)
                return;
        if ((status = line(last)) != 0)
            return;
    }
}

void VASCIINAMESW(int32_t unit, char which, const char* names, int32_t count, int32_t& status)
{
    status = 0;
    // The results of these two writes can be ignored: the unit keeps its first error, so the next
    // line written returns it.
    TextUnitWriteLine(unit, "");
    TextUnitWriteLine(unit, std::string("#") + which);
    const int32_t last = LastLineCount(count, 8);
    int32_t k = 0;
    auto line = [&](int32_t n) {
        std::string l(80, ' ');
        // Names sit in slots of 16 bytes, of which the first 8 are written. Fields start at offset
        // 2, so no name stands in column 1, where NamesRead would take a # or % for a new block or
        // head.
        for (int32_t f = 0; f < n; ++f, ++k)
            l.replace(static_cast<size_t>(2 + 10 * f), 8,
                      Padded(Underscored(std::string_view(names + static_cast<size_t>(k) * 16, 8), 8), 8));
        return TextUnitWriteLine(unit, l);
    };
    for (int32_t full = 0; full < (count - last) / 8; ++full)
        if ((status = line(8)) != 0)
            return;
    status = line(last);
}

void VASCIISAVE(std::string_view name, const float* x, const float* y, int32_t nS, int32_t nX, int32_t nY,
                const char* sampleNames, const char* xNames, const char* yNames, std::string_view xName,
                std::string_view yName, int32_t& status)
{
    const int32_t len = LENTEXT(name.data(), static_cast<int32_t>(std::min<size_t>(name.size(), 256)));
    // When the unit cannot be created there is nothing to close, hence the early return.
    if (TextUnitCreate(kUnitAsciiSave, name.substr(0, static_cast<size_t>(len))) != 0) {
        status = 1;
        return;
    }
    const std::string blanks(60, ' ');
    int32_t st = 0;
    VASCIIWRITE(kUnitAsciiSave, x, nS, nX, nS, xName.substr(0, std::min<size_t>(xName.size(), 6)), blanks, 1,
                st);
    if (st == 0)
        VASCIINAMESW(kUnitAsciiSave, 'L', sampleNames, nS, st);
    if (st == 0)
        VASCIINAMESW(kUnitAsciiSave, 'C', xNames, nX, st);
    // The second matrix is optional. It repeats the sample names, since each matrix in the file
    // carries its own name blocks.
    if (st == 0 && nY > 0) {
        VASCIIWRITE(kUnitAsciiSave, y, nS, nY, nS, yName.substr(0, std::min<size_t>(yName.size(), 6)), blanks,
                    1, st);
        if (st == 0)
            VASCIINAMESW(kUnitAsciiSave, 'L', sampleNames, nS, st);
        if (st == 0)
            VASCIINAMESW(kUnitAsciiSave, 'C', yNames, nY, st);
    }
    // Commits only if every part was written; otherwise the unit is closed without a commit. All
    // failures reach the caller as status 1.
    if (st == 0)
        st = TextUnitClose(kUnitAsciiSave, true);
    else
        TextUnitClose(kUnitAsciiSave, false);
    status = st == 0 ? 0 : 1;
}

// ---- reading --------------------------------------------------------------------------------------

namespace {

constexpr int32_t kLineLen = 130;
// A cursor one past the last column means that the current line is used up and the next token must
// come from a new line.
constexpr int32_t kNoLine = 131;
/// Largest row or column count a head may give.
constexpr int64_t kMaxHeadCount = 99999999;

// Position and parsing state of the input file. Columns are counted from 1, and the line is kept
// blank-filled at exactly 130 characters so that Col can index any of them.
struct SReader {
    // Also marks the reader as open: VASCIIOPEN and VASCIICLOSEREAD test it.
    std::unique_ptr<plat::CFile> file;
    std::string data; // the whole file
    size_t pos = 0;
    std::string line = std::string(kLineLen, ' ');
    int32_t cursor = kNoLine;
    int32_t lineCount = 0;
    // Whether Token may go on to the next line. It is off while a head is parsed, as a head must
    // fit on one line, and on for values and names.
    bool cont = false;
    int32_t listed = 0;
    // Number of the matrix whose head was parsed last by VASCIIREAD, 0 before the first.
    int32_t current = 0;
    int32_t nl = 0, nc = 0;
};

SReader g_rd;

void Message(const std::string& text)
{
    plat::Hooks().MessageBox(text, plat::MB_OK, 0);
}

int32_t NextLine()
{
    ++g_rd.lineCount;
    if (g_rd.pos >= g_rd.data.size())
        return -1;
    size_t end = g_rd.pos;
    while (end < g_rd.data.size() && g_rd.data[end] != '\r' && g_rd.data[end] != '\n')
        ++end;
    // Characters beyond column 130 are dropped.
    g_rd.line.assign(kLineLen, ' ');
    g_rd.line.replace(0, std::min<size_t>(end - g_rd.pos, kLineLen), g_rd.data, g_rd.pos,
                      std::min<size_t>(end - g_rd.pos, kLineLen));
    g_rd.pos = end;
    // CR, LF and the pair CR LF each end one line.
    if (g_rd.pos < g_rd.data.size() && g_rd.data[g_rd.pos] == '\r')
        ++g_rd.pos;
    if (g_rd.pos < g_rd.data.size() && g_rd.data[g_rd.pos] == '\n')
        ++g_rd.pos;
    g_rd.cursor = 1;
    return 0;
}

void Rewind()
{
    g_rd.pos = 0;
    g_rd.lineCount = 0;
    g_rd.cursor = kNoLine;
}

char Col(int32_t c)
{
    return g_rd.line[static_cast<size_t>(c - 1)];
}

// Runs of separators count as one, so "1,,2" holds two tokens, not an empty one between them.
bool IsSep(char c)
{
    return static_cast<unsigned char>(c) <= 32 || c == ',';
}

// Gives the first and last column of the next token, both inclusive: "  12,7" yields 3 and 4, then
// 6 and 6. A token ends at the end of its line even when continuation is on.
int32_t Token(int32_t& first, int32_t& last)
{
    for (;;) {
        if (g_rd.cursor > kLineLen) {
            if (!g_rd.cont || NextLine() != 0)
                return -1;
            continue;
        }
        if (IsSep(Col(g_rd.cursor))) {
            ++g_rd.cursor;
            continue;
        }
        break;
    }
    first = g_rd.cursor;
    while (g_rd.cursor <= kLineLen && !IsSep(Col(g_rd.cursor)))
        ++g_rd.cursor;
    last = g_rd.cursor - 1;
    return 0;
}

/// The next token as an integer; false when there is none or it is not one.
bool Int(int64_t& value)
{
    int32_t f = 0, l = 0;
    if (Token(f, l) != 0)
        return false;
    std::string_view t(g_rd.line.data() + f - 1, static_cast<size_t>(l - f + 1));
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    if (t.empty() || t.size() > 20)
        return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole token must be a number, so "12a" is refused.
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Tests whether the current line is a matrix head and, if so, leaves the cursor behind the % for
// HeadParse to read the counts again. A refused head shows a message, and NextHead then moves on
// to the following line.
bool IsHead()
{
    if (g_rd.cursor > kLineLen || Col(1) != '%')
        return false;
    g_rd.cont = false;
    g_rd.cursor = 2;
    int64_t a = 0, b = 0;
    if (!Int(a) || !Int(b) || a < 0 || b < 0 || a > kMaxHeadCount || b > kMaxHeadCount) {
        Message("Syntax error in matrix head");
        g_rd.cont = true;
        return false;
    }
    int64_t c = 0, d = 0;
    // Four leading integers mark the old format. "% 3 4 12 spectra" still passes, because its
    // fourth token is not an integer.
    if (Int(c) && Int(d)) {
        Message("You are using old file format. Use: \"% NL NC NAME TEXT\"");
        g_rd.cont = true;
        return false;
    }
    g_rd.cont = true;
    g_rd.cursor = 2;
    return true;
}

void HeadParse(std::string& name, std::string& text)
{
    const bool cont = g_rd.cont;
    g_rd.cont = false;
    int64_t a = 0, b = 0;
    Int(a);
    Int(b);
    g_rd.cont = cont;
    g_rd.nl = static_cast<int32_t>(a);
    g_rd.nc = static_cast<int32_t>(b);
    while (g_rd.cursor <= kLineLen && (Col(g_rd.cursor) == ' ' || Col(g_rd.cursor) == ','))
        ++g_rd.cursor;
    name.assign(6, ' ');
    text.assign(60, ' ');
    if (g_rd.cursor <= kLineLen) {
        const size_t c = static_cast<size_t>(g_rd.cursor - 1);
        name = Padded(g_rd.line.substr(c, 6), 6);
        // substr throws when its start lies beyond the end of the string, so a name close to the
        // end of the line gets a blank text.
        text = c + 6 < kLineLen ? Padded(g_rd.line.substr(c + 6, 60), 60) : std::string(60, ' ');
    }
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 32)
            ch = ' ';
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < 32)
            ch = ' ';
    // The values begin on the line after the head, and the same head must not match again in the
    // next search.
    g_rd.cursor = kNoLine;
}

int32_t NextHead(std::string& name, std::string& text)
{
    for (;;) {
        // The current line is tested before a new one is fetched, because FindBlock may have
        // stopped on the next matrix's head.
        if (IsHead()) {
            HeadParse(name, text);
            return 0;
        }
        if (NextLine() != 0)
            return -1;
    }
}

// Fills a fixed field of n bytes: at most n - 1 characters, a terminating zero, then blanks. "abc"
// in 16 bytes leaves 12 blanks after the zero.
void CutTo(char* dest, std::string_view s, int32_t n)
{
    std::memset(dest, ' ', static_cast<size_t>(n));
    const int32_t len = std::min(LENTEXT(s.data(), static_cast<int32_t>(s.size())), n - 1);
    std::memcpy(dest, s.data(), static_cast<size_t>(len));
    dest[len] = '\0';
}

bool Elem(float& v)
{
    int32_t f = 0, l = 0;
    if (Token(f, l) != 0)
        return false;
    const std::string tok = g_rd.line.substr(static_cast<size_t>(f - 1), static_cast<size_t>(l - f + 1));
    if (tok == "M" || tok == "m") {
        v = MISSVAL();
        return true;
    }
    int32_t st = 1;
    // The code array holds 30 entries; a longer token keeps status 1 and is reported as an error.
    if (tok.size() <= 30) {
        int32_t codes[30];
        for (size_t k = 0; k < tok.size(); ++k)
            codes[k] = static_cast<unsigned char>(tok[k]);
        st = CODESTOREAL(v, codes, static_cast<int32_t>(tok.size()));
        // Status 2 is accepted as a missing value and status 3 as zero; any other non-zero status
        // stops the reading.
        if (st == 2) {
            v = MISSVAL();
            st = 0;
        } else if (st == 3) {
            v = 0.0f;
            st = 0;
        }
    }
    if (st != 0) {
        char num[16];
        const auto r = std::to_chars(num, num + sizeof num, g_rd.lineCount);
        Message("Error in real value \"" + tok + "\" at line: " + std::string(num, r.ptr));
        return false;
    }
    return true;
}

/// 'L', 'C' or 0 when no block follows.
char FindBlock()
{
    for (;;) {
        if (g_rd.cursor > kLineLen || (Col(1) != '%' && Col(1) != '#')) {
            if (NextLine() != 0)
                return 0;
            continue;
        }
        if (Col(1) == '%') {
            // The head belongs to the next matrix, so the line stays current for NextHead.
            g_rd.cursor = 1;
            return 0;
        }
        char up = 0;
        UPPERCH(up, Col(2));
        if (up == 'L' || up == 'C') {
            // Names may start right behind the letter, on the same line.
            g_rd.cursor = 3;
            return up;
        }
        Message("Naming error \"" + g_rd.line.substr(0, 2) + "\" ?");
        return 0;
    }
}

void NamesRead(int32_t nl, int32_t nc, char* rowNames, char* colNames)
{
    static const char kNone[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                   ' ', ' ', ' ', ' ', ' ', ' ', ' ', '\0'};
    // Blank names are set first, so that names the file does not give are still valid, terminated
    // strings.
    for (int32_t i = 0; i < nl; ++i)
        std::memcpy(rowNames + static_cast<size_t>(i) * 16, kNone, 16);
    for (int32_t i = 0; i < nc; ++i)
        std::memcpy(colNames + static_cast<size_t>(i) * 16, kNone, 16);
    // Up to two blocks are taken, in either order; the letter decides which array a block fills.
    for (int pass = 0; pass < 2; ++pass) {
        const char which = FindBlock();
        if (which == 0)
            return;
        const int32_t n = which == 'C' ? nc : nl;
        char* slots = which == 'C' ? colNames : rowNames;
        bool broken = false;
        for (int32_t k = 0; k < n && !broken; ++k) {
            int32_t f = 0, l = 0;
            if (Token(f, l) != 0) {
                Message("Syntax error in Sample or Variable names");
                return;
            }
            // A # or % in column 1 means that the block holds fewer names than expected. Names
            // already read are kept and the search for the second block goes on.
            if (f == 1 && (Col(1) == '#' || Col(1) == '%')) {
                // the line is seen again by the next block search
                g_rd.cursor = 1;
                Message("Syntax error in Sample or Variable names");
                broken = true;
                break;
            }
            CutTo(slots + static_cast<size_t>(k) * 16,
                  g_rd.line.substr(static_cast<size_t>(f - 1), std::min(8, l - f + 1)), 16);
        }
        if (!broken)
            g_rd.cursor = kNoLine;
    }
}

} // namespace

void VASCIIOPEN(std::string_view name, int32_t& unit, int32_t& count, char* directory, int32_t capacity,
                int32_t& status)
{
    unit = kUnitAsciiRead;
    if (g_rd.file) {
        ReportInternalError("GETFILE");
        g_rd = SReader();
    }
    Rewind();
    const int32_t len = LENTEXT(name.data(), static_cast<int32_t>(std::min<size_t>(name.size(), 256)));
    const std::string path(name.substr(0, static_cast<size_t>(len)));
    status = 0;
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            status = 2;
        } else {
            auto f = std::make_unique<plat::CFile>();
            CFileException e;
            if (!f->Open(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite, &e)) {
                status = ErrorNumber(e);
            } else {
                // The contents are read into a local first, so a failed read does not leave the
                // reader marked as open.
                std::string data(static_cast<size_t>(f->GetLength()), '\0');
                f->ReadExact(data.data(), data.size());
                g_rd.file = std::move(f);
                g_rd.data = std::move(data);
            }
        }
    } catch (const CFileException& e) {
        status = ErrorNumber(e);
    } catch (const std::bad_alloc&) {
        status = 12;
    }
    // Every failure resets the reader and shows the same message; count and directory are left
    // untouched, and the status tells the cases apart.
    if (status != 0) {
        g_rd = SReader();
        Message("File does not exist !");
        return;
    }
    count = 0;
    std::string n, t;
    // Lists heads until the file ends or the directory is full. Matrices beyond capacity are not
    // listed, and VASCIIREAD refuses their numbers.
    while (count < capacity && NextHead(n, t) == 0) {
        char* e = directory + static_cast<size_t>(count) * 120;
        // A directory entry takes 120 bytes: seven integers, low byte first (28), the name (12)
        // and the text (80).
        const int32_t ints[7] = {g_rd.nl, g_rd.nc, 1, 1, 0, 0, 0};
        for (int k = 0; k < 7; ++k)
            for (int b = 0; b < 4; ++b)
                e[4 * k + b] = static_cast<char>(static_cast<uint32_t>(ints[k]) >> (8 * b));
        CutTo(e + 28, n, 12);
        CutTo(e + 40, t, 80);
        ++count;
    }
    status = 0;
    // The listing ran through the file, so reading has to start again from the top.
    Rewind();
    g_rd.listed = count;
    g_rd.current = 0;
}

void VASCIIREAD(int32_t m, float* values, int32_t rows, int32_t cols, char* rowNames, char* colNames,
                int32_t& status)
{
    if (m > g_rd.listed || m < 1) {
        ReportInternalError("VASCIIREAD 1");
        status = -1;
        return;
    }
    // Heads are searched forwards only. After matrix 3, matrix 4 is found by going on, while 3 or
    // 2 needs a restart from the top.
    if (m <= g_rd.current) {
        Rewind();
        g_rd.current = 0;
    }
    std::string n, t;
    while (g_rd.current < m) {
        if (NextHead(n, t) != 0) {
            ReportInternalError("VASCIIREAD 2");
            status = -1;
            return;
        }
        ++g_rd.current;
    }
    // The caller's buffers hold rows x cols values and names: other counts would overrun them.
    if (g_rd.nl != rows || g_rd.nc != cols) {
        ReportInternalError("VASCIIREAD 3");
        status = -3;
        return;
    }
    // Values may be broken over lines at any point; only their order counts. They come row by row
    // and are stored by columns, so with 2 rows element (1,2) goes to index 2.
    g_rd.cont = true;
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = 1; j <= cols; ++j)
            if (!Elem(values[static_cast<size_t>(i - 1) +
                             static_cast<size_t>(j - 1) * static_cast<size_t>(rows)])) {
                char a[16], b[16];
                const auto ra = std::to_chars(a, a + sizeof a, i);
                const auto rb = std::to_chars(b, b + sizeof b, j);
                Message("Error occurred in matrix element (" + std::string(a, ra.ptr) + "," +
                        std::string(b, rb.ptr) + ")");
                Message("Syntax error on file");
                // Values read before the error remain in the caller's array, and the name arrays
                // have not been filled.
                status = -2;
                return;
            }
    // Trouble in the name blocks only shows a message: the status is still 0 and the names not
    // read stay blank.
    NamesRead(rows, cols, rowNames, colNames);
    status = 0;
}

void VASCIICLOSEREAD(int32_t /*unit*/)
{
    if (!g_rd.file) {
        ReportInternalError("VASCIICLOSEREAD");
        return;
    }
    // Assigning a fresh state releases the file and the loaded text and clears the list count, so
    // VASCIIREAD refuses every number until the next open.
    g_rd = SReader();
}
