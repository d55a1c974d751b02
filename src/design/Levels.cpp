/*
 * Translates design levels, replicate numbers and sample numbers to and from their short text
 * forms, and steps through combinations of levels. The character functions come in pairs that
 * share one string, so writing and reading agree by construction. CLevelArray serves as an
 * odometer: callers start from zeros, call IncrementLevels, and use IsZero to see that it has
 * wrapped. With -1 for a free entry, the same array also describes a sub-space of the design.
 */
#include "design/Levels.h"

#include "base/Assert.h"

#include <cstdio>

namespace {
// The position is the level number, in the order of the LVL_2L constants: '0' stands for the
// centre, level 2, and not for level 0.
constexpr std::string_view k2L = "-+0sS";
// Twenty characters, one for each level up to MAX_LEVELS_NL: level 0 is '1', level 9 is 'A' and
// level 19 is 'K'.
constexpr std::string_view kNL = "123456789ABCDEFGHIJK";
} // namespace

char Level2LINChar_2L(int32_t AnLevel)
{
    if (!VCHECK(AnLevel >= 0, "Level2LINChar_2L()") ||
        !VCHECK(AnLevel <= (MAX_LEVELS_2L - 1), "Level2LINChar_2L()"))
        return '.';
    return k2L[size_t(AnLevel)];
}

int32_t LINChar2Level_2L(char c)
{
    const size_t i = k2L.find(c);
    return i == std::string_view::npos ? -1 : int32_t(i);
}

char Level2LINChar_NL(int32_t AnLevel)
{
    if (!VCHECK(AnLevel >= 0, "Level2LINChar_NL()") ||
        !VCHECK(AnLevel <= (MAX_LEVELS_NL - 1), "Level2LINChar_NL()"))
        return '.';
    return kNL[size_t(AnLevel)];
}

int32_t LINChar2Level_NL(char c)
{
    const size_t i = kNL.find(c);
    return i == std::string_view::npos ? -1 : int32_t(i);
}

std::string ReplicateLetters(int32_t AnReplNo)
{
    if (AnReplNo < 0)
        return "?";
    // Bijective base 26 of AnReplNo + 1 with the digits a..z.
    int64_t n = int64_t(AnReplNo) + 1;
    std::string s;
    while (n > 0) {
        // The step down makes the digits run from 1 to 26 with no zero. Replicate 26 starts as n =
        // 27, gives 'a' and leaves 1, which gives another 'a', so the text is "aa".
        --n;
        s.insert(s.begin(), char('a' + n % 26));
        n /= 26;
    }
    return s;
}

int32_t ParseReplicateLetters(std::string_view s)
{
    // Seven letters are enough for every 32-bit number and still fit in 64 bits, so the sum below
    // cannot overflow. "ab" gives 1 * 26 + 2 = 28, less 1 is replicate 27.
    if (s.empty() || s.size() > 7)
        return -1;
    int64_t n = 0;
    for (char c : s) {
        if (c < 'a' || c > 'z')
            return -1;
        n = n * 26 + (c - 'a' + 1);
    }
    n -= 1;
    return n > INT32_MAX ? -1 : int32_t(n);
}

std::string NumberedSamName(const char* prefix, int32_t nNumber, int32_t AnReplNo)
{
    std::string s(prefix);
    if (nNumber >= 0 && nNumber <= 999) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%03d", int(nNumber));
        s += buf;
    } else {
        s += "XXX";
    }
    // '~' - 'a' is 29, so replicate 25 is 'z', 26 is '{' and 29 is '~'. From 30 on the letters
    // take over, starting with "ae".
    if (AnReplNo >= 0 && AnReplNo <= '~' - 'a')
        s += char('a' + AnReplNo);
    else
        s += ReplicateLetters(AnReplNo);
    return s;
}

int64_t Binomial(int32_t n, int32_t k)
{
    if (k < 0 || k > n)
        return 0;
    int64_t c = 1;
    for (int32_t i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

void CLevelArray::SetAtLevel(const CVarWord& AVarWord, int32_t AnLevel)
{
    if (!VCHECK(GetSize() >= AVarWord.GetLastVarNo() + 1, "CLevelArray::SetAtLevel,1"))
        return;
    for (int32_t v = -1; AVarWord.GetNextVar(&v);)
        (*this)[size_t(v)] = AnLevel;
}

bool CLevelArray::IsZero(const CVarWord& AVarWord) const
{
    if (!VCHECK(GetSize() >= AVarWord.GetLastVarNo() + 1, "CLevelArray::IsZero(),1"))
        return true;
    for (int32_t v = -1; AVarWord.GetNextVar(&v);)
        if ((*this)[size_t(v)] != 0)
            return false;
    return true;
}

int64_t CLevelArray::CalcNumPoints(const std::vector<int32_t>& AranNumLevels, const CVarWord& AVarWord)
{
    if (!VCHECK(int32_t(AranNumLevels.size()) > AVarWord.GetLastVarNo(), "CLevelArray::CalcNumPoints(),1"))
        return 0;
    int64_t n = 1;
    for (int32_t v = -1; AVarWord.GetNextVar(&v);) {
        n *= AranNumLevels[size_t(v)];
        // Stopping here keeps the product within 64 bits, as 2^40 times at most 20 levels still
        // fits. The value returned is then only a partial product.
        if (n > (int64_t(1) << 40))
            return n; // far beyond any design; the caller refuses it
    }
    return n;
}

void CLevelArray::IncrementLevels(const std::vector<int32_t>& AranNumLevels, const CVarWord& AVarWord)
{
    if (!VCHECK(size() == AranNumLevels.size(), "CLevelArray::IncrementLevels(),1") ||
        !VCHECK(GetSize() >= AVarWord.GetLastVarNo() + 1, "CLevelArray::IncrementLevels(),2"))
        return;
    // The carry moves on only while entries wrap. With 2 and 3 levels, (1, 0) becomes (0, 1), and
    // the last combination (1, 2) returns to (0, 0) without any signal.
    bool bCarry = true;
    for (int32_t v = -1; bCarry && AVarWord.GetNextVar(&v);) {
        int32_t& e = (*this)[size_t(v)];
        e += 1;
        if (e >= AranNumLevels[size_t(v)])
            e = 0;
        else
            bCarry = false;
    }
}

void CLevelArray::NextSuperspace(const CLevelArray& ArSubSpace)
{
    if (!VCHECK(GetSize() == ArSubSpace.GetSize(), "CLevelArray::NextSuperspace(),1"))
        return;
    for (size_t i = 0; i < size(); ++i) {
        if (ArSubSpace[i] < 0)
            continue;
        // A fixed place counts as digit 0 and a free one as digit 1. From the sub-space (0, 1)
        // itself the steps are (-1, 1), (0, -1), (-1, -1) and back to (0, 1).
        if ((*this)[i] < 0) {
            (*this)[i] = ArSubSpace[i];
        } else {
            (*this)[i] = -1;
            return;
        }
    }
}

bool CLevelArray::HasFixedVarLevels(const CVarWord& AVarWord) const
{
    const int32_t nD = GetSize();
    if (!VCHECK(nD >= AVarWord.GetLastVarNo() + 1, "CLevelArray::HasFixedVarLevels(),1"))
        return false;
    for (int32_t i = 0; i < nD; ++i) {
        // The test for 64 avoids a shift by the full width of the mask, which is undefined.
        // Entries from 64 on count as outside the word and must be free.
        const bool bInWord = i < 64 && (AVarWord.GetMask() >> i & 1u);
        if (bInWord != ((*this)[size_t(i)] >= 0))
            return false;
    }
    return true;
}

bool CLevelArray::IsSuperSpaceOf(const CLevelArray& ArSubSpace) const
{
    if (!VCHECK(ArSubSpace.GetSize() == GetSize(), "CLevelArray::IsSuperSpaceOf,1"))
        return false;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] >= 0 && (*this)[i] != ArSubSpace[i])
            return false;
    return true;
}
