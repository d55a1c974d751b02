#include "impexp/FixedWidth.h"

#include <algorithm>

namespace {

bool IsTrimBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10u;
}

/// A line of the look: its number, text, character offsets and runs of characters other than
/// blanks ([start, end) in characters).
struct SLookLine {
    int64_t nNumber = 0;
    std::string_view text;
    std::vector<size_t> offsets;
    std::vector<std::pair<int32_t, int32_t>> chunks;
    char At(int32_t c) const { return text[offsets[size_t(c)]]; }
};

/// Whether the run of a line from a to b goes across the place e where two numbers touch: before
/// e a fixed decimal (an optional sign, digits with one point at most, a digit last), and after it
/// a sign, or a fixed decimal of digits and a point (up to b, or the next edge) where the number
/// before has its point nPoint places before e as the numbers of the field that end at e have
/// theirs («12.500-123.456», «-45.1251234.567»; not the digits of one number in exponent form,
/// «2.0715862e-32»).
bool NumbersTouchAt(const SLookLine& l, int32_t a, int32_t e, int32_t b, int32_t nPoint)
{
    int32_t nPoints = 0;
    for (int32_t c = a; c < e; ++c) {
        const char ch = l.At(c);
        if (ch == '.')
            ++nPoints;
        else if (!IsDigit(ch) && !(c == a && (ch == '-' || ch == '+')))
            return false;
    }
    const char after = l.At(e);
    if (nPoints > 1 || !IsDigit(l.At(e - 1)))
        return false;
    if (after == '-' || after == '+')
        return true;
    if (!IsDigit(after) || nPoint <= 0 || e - nPoint < a || l.At(e - nPoint) != '.')
        return false;
    int32_t nAfterPoints = 0;
    for (int32_t c = e; c < b; ++c) {
        const char ch = l.At(c);
        if (ch == '.')
            ++nAfterPoints;
        else if (!IsDigit(ch))
            return false;
    }
    return nAfterPoints == 1;
}

/// The places before e at which the runs of the lines that end at e have their point, when they
/// all have one there; 0 otherwise.
int32_t PointBefore(const std::vector<SLookLine>& lines, int32_t e)
{
    int32_t nPoint = 0;
    for (const SLookLine& l : lines)
        for (const auto& [a, b] : l.chunks)
            if (b == e) {
                int32_t k = 0;
                for (int32_t c = b - 1; c >= a && k == 0; --c)
                    if (l.At(c) == '.')
                        k = e - c;
                if (k == 0 || (nPoint != 0 && k != nPoint))
                    return 0;
                nPoint = k;
            }
    return nPoint;
}

/// The widest line the look places (characters).
constexpr int32_t kMaxWidth = 1 << 16;

} // namespace

void CharacterOffsets(std::string_view line, std::vector<size_t>& offsets)
{
    offsets.clear();
    int nPending = 0; // continuation bytes the last lead byte announced
    for (size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<uint8_t>(line[i]);
        if ((b & 0xC0) == 0x80 && nPending > 0) {
            --nPending;
            continue;
        }
        offsets.push_back(i);
        nPending = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : 0;
    }
    offsets.push_back(line.size());
}

void CutFixedLine(std::string_view line, const std::vector<int32_t>& anStarts,
                  std::vector<std::pair<size_t, size_t>>& fields, std::vector<size_t>& offsets)
{
    fields.clear();
    CharacterOffsets(line, offsets);
    const size_t nChars = offsets.size() - 1;
    size_t nKeep = 0;
    for (size_t k = 0; k < anStarts.size(); ++k) {
        const size_t a = k == 0 ? 0 : size_t(std::max<int32_t>(anStarts[k], 0));
        if (a >= nChars)
            break;
        size_t b = k + 1 < anStarts.size() ? std::min(size_t(std::max<int32_t>(anStarts[k + 1], 0)), nChars)
                                           : nChars;
        b = std::max(a, b);
        size_t ba = offsets[a], bb = offsets[b];
        while (ba < bb && IsTrimBlank(line[ba]))
            ++ba;
        while (bb > ba && IsTrimBlank(line[bb - 1]))
            --bb;
        fields.emplace_back(ba, bb);
        if (bb > ba)
            nKeep = fields.size();
    }
    fields.resize(nKeep);
}

SFixedLook LookForFixedPlaces(std::string_view bytes)
{
    SFixedLook out;
    if (bytes.find('\t') != std::string_view::npos)
        return out;
    // The lines that hold more than blanks, with their runs of characters.
    std::vector<SLookLine> lines;
    int64_t nNumber = 0;
    int32_t nWidth = 0;
    for (size_t i = 0; i < bytes.size();) {
        size_t j = i;
        while (j < bytes.size() && bytes[j] != '\n' && bytes[j] != '\r')
            ++j;
        ++nNumber;
        SLookLine line;
        line.nNumber = nNumber;
        line.text = bytes.substr(i, j - i);
        CharacterOffsets(line.text, line.offsets);
        const int32_t nChars = int32_t(std::min<size_t>(line.offsets.size() - 1, size_t(kMaxWidth) + 1));
        if (nChars > kMaxWidth)
            return out;
        for (int32_t c = 0; c < nChars;) {
            if (line.At(c) == ' ') {
                ++c;
                continue;
            }
            const int32_t a = c;
            while (c < nChars && line.At(c) != ' ')
                ++c;
            line.chunks.emplace_back(a, c);
        }
        if (!line.chunks.empty()) {
            nWidth = std::max(nWidth, line.chunks.back().second);
            lines.push_back(std::move(line));
        }
        i = j < bytes.size() && bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n' ? j + 2
                                                                                                 : j + 1;
    }
    if (lines.size() < 3)
        return out; // two lines below the first at least

    // Columns that no line below the first fills separate the fields (the first may be a line of
    // names wider than the values, which must then fit the fields); runs of characters ending at
    // one place in most lines mark a right edge inside a run of filled columns, where numbers touch.
    const std::vector<SLookLine> below(lines.begin() + 1, lines.end());
    std::vector<int32_t> anFilled(size_t(nWidth) + 1, 0), anEnds(size_t(nWidth) + 1, 0);
    for (const SLookLine& l : lines)
        for (const auto& [a, b] : l.chunks) {
            if (&l != &lines[0])
                for (int32_t c = a; c < b; ++c)
                    ++anFilled[size_t(c)];
            ++anEnds[size_t(b)];
        }
    std::vector<int32_t> anEdges;  // the right edge of each field
    std::vector<int32_t> anPoints; // where its numbers have their points (PointBefore)
    for (int32_t c = 0; c < nWidth;) {
        if (anFilled[size_t(c)] == 0) {
            ++c;
            continue;
        }
        const int32_t a = c;
        while (c < nWidth && anFilled[size_t(c)] > 0)
            ++c;
        const int32_t b = c;
        int32_t nInSpan = 0;
        for (const SLookLine& l : lines)
            nInSpan += std::any_of(l.chunks.begin(), l.chunks.end(),
                                   [&](const auto& k) { return k.first < b && k.second > a; })
                           ? 1
                           : 0;
        for (int32_t e = a + 1; e < b; ++e) {
            if (anEnds[size_t(e)] < 2 || 2 * anEnds[size_t(e)] < nInSpan)
                continue;
            // The runs that go across the edge are numbers that touch: a digit or point before
            // it, a sign or digit after it; and no more than those that end there.
            int32_t nAcross = 0;
            bool bNumbers = true;
            const int32_t nPoint = PointBefore(below, e);
            for (const SLookLine& l : below)
                for (const auto& [ka, kb] : l.chunks)
                    if (ka < e && kb > e) {
                        ++nAcross;
                        bNumbers = bNumbers && NumbersTouchAt(l, ka, e, kb, nPoint);
                    }
            if (bNumbers && nAcross <= anEnds[size_t(e)]) {
                anEdges.push_back(e);
                anPoints.push_back(nPoint);
            }
        }
        anEdges.push_back(b);
        anPoints.push_back(PointBefore(below, b));
    }
    auto fieldOf = [&](int32_t c) {
        return size_t(std::upper_bound(anEdges.begin(), anEdges.end(), c) - anEdges.begin());
    };
    // Two neighbouring fields that no line below the first has items in both of are one column
    // whose items stand a place apart (numbers of other lengths between blanks, written from the
    // left), not two: their edge goes.
    for (size_t k = 0; k + 1 < anEdges.size();) {
        const bool bBoth = std::any_of(below.begin(), below.end(), [&](const SLookLine& l) {
            bool bLeft = false, bRight = false;
            for (const auto& [a, b] : l.chunks) {
                const size_t fa = fieldOf(a), fb = fieldOf(b - 1);
                bLeft = bLeft || (fa <= k && k <= fb);
                bRight = bRight || (fa <= k + 1 && k + 1 <= fb);
            }
            return bLeft && bRight;
        });
        if (bBoth) {
            ++k;
        } else {
            anEdges.erase(anEdges.begin() + std::ptrdiff_t(k));
            anPoints.erase(anPoints.begin() + std::ptrdiff_t(k));
        }
    }
    if (anEdges.size() < 2)
        return out;
    // In a table of fixed places the items of a field stand aligned: each line below the first
    // that has one there begins it at one place (written from the left) or ends it at one place
    // (from the right). Items of other lengths between blanks, whose ends only seem to line up,
    // are no such table.
    for (size_t f = 0; f < anEdges.size(); ++f) {
        const int32_t fs = f == 0 ? 0 : anEdges[f - 1], fe = anEdges[f];
        int32_t nLeft = -1, nRight = -1;
        bool bLeft = true, bRight = true;
        for (const SLookLine& l : below)
            for (const auto& [a, b] : l.chunks) {
                const int32_t pa = std::max(a, fs), pb = std::min(b, fe);
                if (pa >= pb)
                    continue;
                bLeft = bLeft && (nLeft < 0 || nLeft == pa);
                bRight = bRight && (nRight < 0 || nRight == pb);
                nLeft = pa;
                nRight = pb;
            }
        if (!bLeft && !bRight)
            return out;
    }
    std::vector<int32_t> anStarts(anEdges.size(), 0);
    for (size_t k = 1; k < anEdges.size(); ++k)
        anStarts[k] = anEdges[k - 1];

    // Each line below the first holds at most one run in a field; the first line's runs (names,
    // which may hold blanks) each lie in one field, unless they are numbers that touch at edges.
    // Splitting at blanks reads a line below the first otherwise when a run goes across an edge,
    // or when a field before its last filled one is blank (the first line, which may be names
    // above a blank corner, reads alike both ways).
    for (size_t i = 0; i < lines.size(); ++i) {
        const SLookLine& l = lines[i];
        std::vector<int32_t> anRuns(anEdges.size(), 0);
        bool bOther = false;
        for (const auto& [a, b] : l.chunks) {
            const size_t nFields = anEdges.size();
            const size_t fa = std::min(fieldOf(a), nFields - 1), fb = std::min(fieldOf(b - 1), nFields - 1);
            for (size_t f = fa; f < fb && i == 0; ++f)
                if (!NumbersTouchAt(l, f == fa ? a : anEdges[f - 1], anEdges[f], std::min(b, anEdges[f + 1]),
                                    anPoints[f]) ||
                    b != anEdges[fb])
                    return out; // names across the fields
            bOther = bOther || fa != fb;
            for (size_t f = fa; f <= fb; ++f)
                ++anRuns[f];
        }
        if (i == 0)
            continue;
        const size_t nLast = std::min(fieldOf(l.chunks.back().second - 1), anEdges.size() - 1);
        for (size_t f = 0; f <= nLast; ++f) {
            if (anRuns[f] > 1)
                return out; // not in columns
            bOther = bOther || anRuns[f] == 0;
        }
        if (bOther)
            out.anLines.push_back(l.nNumber);
    }
    if (out.anLines.empty())
        return out; // the blanks split every line into its columns
    out.anStarts = std::move(anStarts);
    return out;
}

std::vector<int32_t> ProposeFieldStarts(std::string_view bytes, const CAsciiOptions& o)
{
    if (o.nLayout != ASCII_BLOCK || o.sDelimiters != " ")
        return {};
    return LookForFixedPlaces(bytes).anStarts;
}
