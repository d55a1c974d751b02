// The text form of a set: validation, parsing and writing.

#include "sets/Set.h"

#include "base/Assert.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

/// White space as the C library classifies it in the "C" locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void SkipSpace(std::string_view s, size_t& i)
{
    while (i < s.size() && IsSpace(s[i])) {
        ++i;
    }
}

// A minus sign counts as a character too. Even the longest 64-bit number fits the buffer, so no
// error check is needed.
int32_t DigitCount(int64_t n)
{
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return static_cast<int32_t>(res.ptr - buf);
}

void AppendNumber(std::string& out, int32_t n)
{
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

// Must match what BuildIntervalString writes for one item, comma excluded: 1 for "5", 5 for
// "10-12". The limit test there and GetIntervalStrLength both rely on it.
int64_t PieceLength(const CSetItem& item)
{
    if (item.nStartVectorNo == item.nEndVectorNo) {
        return DigitCount(item.nStartVectorNo);
    }
    return DigitCount(item.nStartVectorNo) + 1 + DigitCount(item.nEndVectorNo);
}

} // namespace

bool CSet::IsValid(const char* sInterval, int32_t* pnErrPos)
{
    if (!VCHECK_EXPR(sInterval != nullptr, "sInterval != NULL", "CSet::IsValid-1")) {
        return false;
    }
    return IsValid(std::string_view(sInterval), pnErrPos);
}

// Checks only the form: numbers of up to seven digits with one ',' or '-' between neighbours.
// Range order and chains such as "1-2-3" are left to IsValidStoredText. On failure pnErrPos gets a
// 0-based offset, equal to the text length when the last number is missing: "1," gives 2. On
// success it is not written.
bool CSet::IsValid(std::string_view s, int32_t* pnErrPos)
{
    auto fail = [pnErrPos](size_t i) {
        if (pnErrPos != nullptr) {
            *pnErrPos = static_cast<int32_t>(std::min<size_t>(i, std::numeric_limits<int32_t>::max()));
        }
        return false;
    };
    size_t i = 0;
    SkipSpace(s, i);
    if (i == s.size()) {
        return true; // an empty or blank text stands for the empty set
    }
    for (;;) {
        SkipSpace(s, i);
        if (i == s.size() || !IsDigit(s[i])) {
            return fail(i);
        }
        int nDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            // The eighth digit is the error position: "12345678" reports 7.
            if (nDigits == 7) {
                return fail(i);
            }
            ++nDigits;
            ++i;
        }
        SkipSpace(s, i);
        if (i == s.size()) {
            return true;
        }
        if (s[i] != ',' && s[i] != '-') {
            return fail(i);
        }
        ++i;
    }
}

// Limits the value of a number, not its digit count, so leading zeros are accepted. It also tracks
// open ranges: "7-3" and "1-2-3" fail, "4-4" passes.
bool CSet::IsValidStoredText(std::string_view s)
{
    size_t i = 0;
    SkipSpace(s, i);
    if (i == s.size()) {
        return true;
    }
    bool bRangeOpen = false;
    int64_t nRangeStart = 0;
    for (;;) {
        SkipSpace(s, i);
        if (i == s.size() || !IsDigit(s[i])) {
            return false;
        }
        int64_t number = 0;
        while (i < s.size() && IsDigit(s[i])) {
            number = number * 10 + (s[i] - '0');
            // Tested after each digit, so the 64-bit value stays within about ten times the limit,
            // however long the run of digits is.
            if (number > std::numeric_limits<int32_t>::max()) {
                return false;
            }
            ++i;
        }
        if (bRangeOpen && number < nRangeStart) {
            return false;
        }
        SkipSpace(s, i);
        if (i == s.size()) {
            return true;
        }
        if (s[i] == '-') {
            if (bRangeOpen) {
                return false; // "a-b-c" is no interval
            }
            bRangeOpen = true;
            nRangeStart = number;
        } else if (s[i] == ',') {
            bRangeOpen = false;
        } else {
            return false;
        }
        ++i;
    }
}

// Does not validate. A '-' keeps its number as a pending start, and the next number that a ',' or
// the end follows completes the item: "3-7,9" inserts 3-7, then 9. Blank text leaves the set
// empty.
void CSet::BuildParseTree(std::string_view s)
{
    m_Items.clear();
    size_t i = 0;
    SkipSpace(s, i);
    if (i == s.size()) {
        return;
    }
    bool bRangeOpen = false;
    int32_t nPendingStart = 0;
    for (;;) {
        SkipSpace(s, i);
        int64_t number = 0;
        while (i < s.size() && IsDigit(s[i])) {
            // Damaged texts may hold long digit runs: saturate instead of overflowing.
            number = std::min<int64_t>(number * 10 + (s[i] - '0'), std::numeric_limits<int32_t>::max());
            ++i;
        }
        const int32_t n = static_cast<int32_t>(number);
        SkipSpace(s, i);
        // bEnd, not the '\0', marks the end, since the text may itself hold a zero character.
        // Consuming the separator makes each pass advance, so the loop also ends on damaged text.
        const bool bEnd = i >= s.size();
        const char sep = bEnd ? '\0' : s[i++];
        if (!bEnd && sep == '-') {
            nPendingStart = n;
            bRangeOpen = true;
        } else if (bEnd || sep == ',') {
            if (bRangeOpen) {
                InsertSetItem(CSetItem(nPendingStart, n));
                bRangeOpen = false;
            } else {
                InsertSetItem(CSetItem(n));
            }
        } else {
            VCHECK_EXPR(false, "FALSE", "CSet::BuildParseTree-3");
        }
        if (bEnd) {
            break;
        }
    }
}

void CSet::BuildIntervalString(std::string& out, int32_t nMaxLength) const
{
    VCHECK_EXPR((nMaxLength == -1) || (nMaxLength > 0), "( nMaxLength == -1 ) || ( nMaxLength > 0 )",
                "CSet::BuildIntervalString-1");
    out.clear();
    const bool bLimit = nMaxLength != -1;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const CSetItem& item = m_Items[i];
        const bool bLast = i + 1 == m_Items.size();
        // Keeps room for the dots. With items 1-3, 5 and 7-9 and a limit of 7, "1-3" passes (0 + 3
        // + 3 < 7), then "5" does not (4 + 1 + 3 >= 7), which gives "1-3,...", exactly 7
        // characters.
        if (bLimit && !bLast &&
            static_cast<int64_t>(out.size()) + PieceLength(item) + 3 >= static_cast<int64_t>(nMaxLength)) {
            out += "...";
            return;
        }
        AppendNumber(out, item.nStartVectorNo);
        if (item.nStartVectorNo != item.nEndVectorNo) {
            out += '-';
            AppendNumber(out, item.nEndVectorNo);
        }
        if (!bLast) {
            out += ',';
        }
    }
}

std::string CSet::GetIntervalString(int32_t nMaxLength) const
{
    std::string s;
    BuildIntervalString(s, nMaxLength);
    return s;
}

// Gives the length of the unlimited text without building it. Items 1-3, 5 and 7-9 need 3 + 1 + 3
// characters plus 2 commas, 9 in all.
int64_t CSet::GetIntervalStrLength() const
{
    int64_t n = 0;
    for (const CSetItem& item : m_Items) {
        n += PieceLength(item);
    }
    if (!m_Items.empty()) {
        n += static_cast<int64_t>(m_Items.size()) - 1;
    }
    return n;
}
