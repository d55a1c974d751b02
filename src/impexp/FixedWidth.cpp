#include "impexp/FixedWidth.h"

#include "impexp/Tokenizer.h"
#include "platform/File.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

bool IsTrimBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10u;
}

/// A line of the look: its number, text, runs of characters other than blanks ([start, end) in
/// characters), whether a qualifier in it may give items other than its runs (a run holds one that
/// does not open and close it), and the byte offset of each character where it holds a byte past
/// ASCII.
struct SLookLine {
    int64_t nNumber = 0;
    std::string_view text;
    std::vector<std::pair<int32_t, int32_t>> chunks;
    bool bQuoted = false;
    bool bAscii = true;
    std::vector<size_t> offsets;
    char At(int32_t c) const { return bAscii ? text[size_t(c)] : text[offsets[size_t(c)]]; }
};

/// Whether the characters of a line from a to b are asterisks (at least one): a field that
/// overflowed, as Fortran writes a number too wide for its FORMAT.
bool AllStars(const SLookLine& l, int32_t a, int32_t b)
{
    for (int32_t c = a; c < b; ++c)
        if (l.At(c) != '*')
            return false;
    return b > a;
}

/// Whether the run of a line from a to b goes across the place e where two numbers touch: before
/// e a fixed decimal (an optional sign, digits with one point at most, a digit last), and after it
/// a sign, or a fixed decimal of digits and a point (up to b, or the next edge) where the number
/// before has its point nPoint places before e as the numbers of the field that end at e have
/// theirs («12.500-123.456», «-45.1251234.567»; not the digits of one number in exponent form,
/// «2.0715862e-32»). A field of asterisks (an overflow) touches what stands beside it
/// («1.500**********», «**********-12.000»).
bool NumbersTouchAt(const SLookLine& l, int32_t a, int32_t e, int32_t b, int32_t nPoint)
{
    const char after = l.At(e);
    if (AllStars(l, a, e))
        return after == '*' || after == '-' || after == '+' || after == '.' || IsDigit(after);
    int32_t nPoints = 0;
    for (int32_t c = a; c < e; ++c) {
        const char ch = l.At(c);
        if (ch == '.')
            ++nPoints;
        else if (!IsDigit(ch) && !(c == a && (ch == '-' || ch == '+')))
            return false;
    }
    if (nPoints > 1 || !IsDigit(l.At(e - 1)))
        return false;
    if (after == '-' || after == '+')
        return true;
    if (after == '*')
        return AllStars(l, e, b);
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

/// The places before the end of a run at which its last point stands (0: none, or a run that ends
/// in an asterisk, which has no number's point).
int32_t PointDistance(const SLookLine& l, int32_t a, int32_t b)
{
    if (l.At(b - 1) == '*')
        return -1;
    for (int32_t c = b - 1; c >= a; --c)
        if (l.At(c) == '.')
            return b - c;
    return 0;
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

void SplitAtBlanks(std::string_view line, std::vector<std::pair<size_t, size_t>>& fields)
{
    fields.clear();
    for (size_t i = 0; i < line.size();) {
        if (IsTrimBlank(line[i])) {
            ++i;
            continue;
        }
        const size_t a = i;
        while (i < line.size() && !IsTrimBlank(line[i]))
            ++i;
        fields.emplace_back(a, i);
    }
}

namespace {

/// The end of the line that starts at nFrom (its first CR or LF, or the end of s); nextLF keeps
/// the place of the next LF found (npos: to be looked for), so that a text of CR line ends is not
/// searched to its end for each line.
size_t LineEnd(std::string_view s, size_t nFrom, size_t& nextLF)
{
    if (nextLF == std::string_view::npos || nextLF < nFrom) {
        const void* lf = std::memchr(s.data() + nFrom, '\n', s.size() - nFrom);
        nextLF = lf ? size_t(static_cast<const char*>(lf) - s.data()) : s.size();
    }
    const void* cr = std::memchr(s.data() + nFrom, '\r', nextLF - nFrom);
    return cr ? size_t(static_cast<const char*>(cr) - s.data()) : nextLF;
}

/// The lines of a file from its position at construction (kept: the file is back there after each
/// pass and at destruction), past nHeader lines, without their line ends (LF, CR or CR LF), a UTF-8
/// byte-order mark at the file's start left out, up to a NUL byte (where the text ends for the
/// import). A line longer than kMaxLineBytes ends the text and sets TooLong. Rewind reads afresh.
class CFileLines {
public:
    static constexpr size_t kMaxLineBytes = size_t(1) << 20;
    CFileLines(plat::CFile* pFile, int32_t nHeader)
        : m_pFile(pFile), m_nStart(pFile->GetPosition()), m_nHeader(std::max<int32_t>(nHeader, 0))
    {
        Rewind();
    }
    ~CFileLines()
    {
        try {
            m_pFile->Seek(static_cast<int64_t>(m_nStart), plat::CFile::begin);
        } catch (...) { // the file's own failure was met while reading
        }
    }
    CFileLines(const CFileLines&) = delete;
    CFileLines& operator=(const CFileLines&) = delete;
    void Rewind();
    /// The next line; false at the end of the text.
    bool Next(std::string_view& line);
    bool TooLong() const { return m_bTooLong; }
    /// The line (from 1, past the header lines) that ends where a NUL byte ends the text (a record
    /// the NUL cuts), once Next has given it; 0: none.
    int64_t CutLine() const { return m_bNul && m_bUnended ? m_nLines : 0; }

private:
    bool Fill();
    plat::CFile* m_pFile;
    uint64_t m_nStart;
    int32_t m_nHeader;
    std::string m_Buf;
    size_t m_nAt = 0;
    size_t m_nNextLF = std::string::npos;
    int64_t m_nLines = 0; // the lines given past the header lines
    bool m_bInputEnded = false;
    bool m_bNul = false;
    bool m_bAfterCR = false;
    bool m_bTooLong = false;
    bool m_bUnended = false;
};

void CFileLines::Rewind()
{
    m_pFile->Seek(static_cast<int64_t>(m_nStart), plat::CFile::begin);
    m_Buf.clear();
    m_nAt = 0;
    m_nNextLF = std::string::npos;
    m_bInputEnded = m_bNul = m_bAfterCR = m_bTooLong = m_bUnended = false;
    if (m_nStart == 0) {
        Fill();
        if (m_Buf.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_nAt = 3;
    }
    std::string_view line;
    for (int32_t n = 0; n < m_nHeader && Next(line); ++n) {
    }
    m_nLines = 0;
}

bool CFileLines::Fill()
{
    if (m_bInputEnded)
        return false;
    if (m_nAt > 0) {
        m_Buf.erase(0, m_nAt);
        m_nAt = 0;
        m_nNextLF = std::string::npos;
    }
    constexpr size_t kChunk = size_t(1) << 20;
    const size_t nOld = m_Buf.size();
    m_Buf.resize(nOld + kChunk);
    const size_t nRead = m_pFile->Read(m_Buf.data() + nOld, kChunk);
    m_Buf.resize(nOld + nRead);
    if (const size_t nNul = m_Buf.find('\0', nOld); nNul != std::string::npos) {
        m_Buf.resize(nNul); // the text ends here for the import too
        m_bInputEnded = m_bNul = true;
    }
    if (nRead == 0)
        m_bInputEnded = true;
    m_nNextLF = std::string::npos;
    return nRead > 0;
}

bool CFileLines::Next(std::string_view& line)
{
    for (;;) {
        if (m_bAfterCR && m_nAt < m_Buf.size()) { // the line feed of a CR LF pair
            m_bAfterCR = false;
            if (m_Buf[m_nAt] == '\n')
                ++m_nAt;
        }
        const size_t e = LineEnd(m_Buf, m_nAt, m_nNextLF);
        if (e - m_nAt > kMaxLineBytes) {
            m_bTooLong = true;
            return false;
        }
        if (e < m_Buf.size()) {
            line = std::string_view(m_Buf).substr(m_nAt, e - m_nAt);
            m_bAfterCR = m_Buf[e] == '\r';
            m_nAt = e + 1;
            ++m_nLines;
            return true;
        }
        if (!Fill()) {
            if (m_nAt >= m_Buf.size())
                return false;
            line = std::string_view(m_Buf).substr(m_nAt); // the last line, without a line end
            m_nAt = m_Buf.size();
            m_bUnended = true;
            ++m_nLines;
            return true;
        }
    }
}

/// The kinds of the bytes of a line for the look: a blank, a byte that stops it (a tab, another
/// delimiter), a qualifier, a byte past ASCII.
enum : uint8_t { kPlain = 0, kBlank = 1, kStop = 2, kQuote = 4, kHigh = 8 };
struct SByteKinds {
    uint8_t of[256] = {};
    SByteKinds(std::string_view sStop, std::string_view sQuotes)
    {
        for (int b = 0x80; b < 256; ++b)
            of[b] = kHigh;
        for (char c : sQuotes)
            of[uint8_t(c)] = kQuote;
        for (char c : sStop)
            of[uint8_t(c)] = kStop;
        of[uint8_t('\t')] = kStop;
        of[uint8_t(' ')] = kBlank;
    }
};

/// How a line, or a pass over the lines, ended the look: read, a byte that stops it, a line too
/// wide to place.
enum class ELook { READ, STOPPED, TOO_WIDE };

/// The line's runs (and offsets where it needs them) into l.
ELook MakeLookLine(std::string_view text, int64_t nNumber, const SByteKinds& kinds, SLookLine& l)
{
    l.nNumber = nNumber;
    l.text = text;
    l.chunks.clear();
    l.bQuoted = false;
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    uint8_t all = 0;
    for (size_t i = 0; i < n;) {
        if (p[i] == ' ') {
            ++i;
            continue;
        }
        const size_t a = i;
        uint8_t run = 0;
        for (uint8_t k; i < n && (k = kinds.of[p[i]]) != kBlank; ++i)
            run |= k;
        l.chunks.emplace_back(int32_t(a), int32_t(i));
        all |= run;
        if ((run & kQuote) &&
            !(i - a >= 2 && p[i - 1] == p[a] && kinds.of[p[a]] == kQuote &&
              std::none_of(p + a + 1, p + i - 1, [&](uint8_t c) { return kinds.of[c] == kQuote; })))
            l.bQuoted = true;
    }
    if (all & kStop)
        return ELook::STOPPED;
    l.bAscii = (all & kHigh) == 0;
    if (l.bAscii)
        return n > size_t(kMaxWidth) ? ELook::TOO_WIDE : ELook::READ;
    CharacterOffsets(text, l.offsets);
    if (l.offsets.size() - 1 > size_t(kMaxWidth))
        return ELook::TOO_WIDE;
    // A run starts after a blank and ends before one: at a character's first byte.
    auto charAt = [&](int32_t b) {
        return int32_t(std::lower_bound(l.offsets.begin(), l.offsets.end(), size_t(b)) - l.offsets.begin());
    };
    for (auto& [a, b] : l.chunks) {
        a = charAt(a);
        b = charAt(b);
    }
    return ELook::READ;
}

/// One pass: f(line, bFirst) for each line that holds more than blanks, while f returns true.
template <class F>
ELook EachLine(CFileLines& src, const SByteKinds& kinds, SLookLine& l, F&& f)
{
    src.Rewind();
    std::string_view text;
    int64_t n = 0;
    bool bFirst = true;
    while (src.Next(text)) {
        ++n;
        if (const ELook e = MakeLookLine(text, n, kinds, l); e != ELook::READ)
            return e;
        if (l.chunks.empty())
            continue;
        if (!f(l, bFirst))
            return ELook::READ;
        bFirst = false;
    }
    return src.TooLong() ? ELook::TOO_WIDE : ELook::READ;
}

/// Per count of items, the lines (from 1) that split into it: how many, and the first of them.
struct SCounts {
    struct SOf {
        int64_t nLines = 0;
        std::vector<int64_t> anFirst;
    };
    std::map<int64_t, SOf> of;
    int64_t nFirst = -1; ///< the first line's count
    /// Counted by the look: it read every line; a line held a qualifier that may give items other
    /// than its runs.
    bool bRead = false, bQuoted = false;
    void Add(int64_t nLine, int64_t nItems)
    {
        if (nFirst < 0) {
            nFirst = nItems; // a names line may differ: not counted
            return;
        }
        SOf& s = of[nItems];
        ++s.nLines;
        if (s.anFirst.size() < SFixedLook::kNamedLines)
            s.anFirst.push_back(nLine);
    }
    /// The count most lines below the first split into (the larger on a tie).
    int64_t Usual() const
    {
        int64_t nBest = 0, nUsual = 0;
        for (const auto& [n, s] : of)
            if (s.nLines >= nBest) {
                nBest = s.nLines;
                nUsual = n;
            }
        return nUsual;
    }
};

/// The field (from 0) of the character c, where each field ends at its edge (the last field takes
/// what lies past the last edge).
size_t FieldOf(const std::vector<int32_t>& edges, int32_t c)
{
    return std::min(size_t(std::upper_bound(edges.begin(), edges.end(), c) - edges.begin()),
                    edges.size() - 1);
}

/// The look at the lines of src. pRuns: the count of runs of each line (its items split at runs
/// of blanks) from the first pass.
SFixedLook LookAtLines(CFileLines& src, const SByteKinds& kinds, SCounts* pRuns = nullptr)
{
    SFixedLook out;
    SLookLine l;

    // Pass 1: columns that no line below the first fills separate the fields (the first may be a
    // line of names wider than the values, which must then fit the fields); runs ending at one
    // place in most lines mark a right edge inside a run of filled columns, where numbers touch.
    // The count of runs of each line, and whether the lines below the first have one.
    int64_t nLines = 0;
    int64_t nRunsBelow = -1; // the count of runs of the lines below the first, -2 when they differ
    bool bQuoted = false;
    int32_t nWidth = 0;
    std::string sFirst;
    std::vector<uint8_t> abFilled;
    std::vector<int64_t> anEnds;
    std::vector<int32_t> anPoint; // the point distance of the runs below the first ending there
    auto grow = [&](int32_t w) {
        if (size_t(w) + 1 > anEnds.size()) {
            abFilled.resize(size_t(w) + 1, 0);
            anEnds.resize(size_t(w) + 1, 0);
            anPoint.resize(size_t(w) + 1, -1);
        }
    };
    constexpr int32_t kUnseen = -1, kNoPoint = 0;
    const ELook end = EachLine(src, kinds, l, [&](const SLookLine& line, bool bFirst) {
        ++nLines;
        const int64_t nRuns = int64_t(line.chunks.size());
        if (pRuns && line.nNumber != src.CutLine()) // a record a NUL byte cuts is not counted
            pRuns->Add(line.nNumber, nRuns);
        bQuoted = bQuoted || line.bQuoted;
        if (!bFirst)
            nRunsBelow = nRunsBelow == -1 || nRunsBelow == nRuns ? nRuns : -2;
        const int32_t w = line.chunks.back().second;
        nWidth = std::max(nWidth, w);
        grow(w);
        if (bFirst)
            sFirst = std::string(line.text);
        for (const auto& [a, b] : line.chunks) {
            ++anEnds[size_t(b)];
            if (bFirst)
                continue;
            std::fill(abFilled.begin() + a, abFilled.begin() + b, uint8_t(1));
            const int32_t k = PointDistance(line, a, b);
            int32_t& p = anPoint[size_t(b)];
            if (k >= 0)
                p = p == kUnseen ? (k > 0 ? k : kNoPoint) : (p == k ? p : kNoPoint);
        }
        return true;
    });
    if (pRuns) {
        pRuns->bRead = end == ELook::READ;
        pRuns->bQuoted = bQuoted;
    }
    out.bStopped = end == ELook::STOPPED;
    if (end != ELook::READ || nLines < 3)
        return out; // two lines below the first at least
    auto pointAt = [&](int32_t e) { return std::max(anPoint[size_t(e)], 0); };

    // The runs of filled columns, and the places inside them where runs end in many lines.
    std::vector<std::pair<int32_t, int32_t>> spans;
    std::vector<int32_t> anSpanOf(size_t(nWidth) + 1, -1);
    for (int32_t c = 0; c < nWidth;) {
        if (!abFilled[size_t(c)]) {
            ++c;
            continue;
        }
        const int32_t a = c;
        while (c < nWidth && abFilled[size_t(c)])
            anSpanOf[size_t(c++)] = int32_t(spans.size());
        spans.emplace_back(a, c);
    }
    if (spans.empty())
        return out;
    std::vector<uint8_t> abCandidate(size_t(nWidth) + 1, 0);
    for (const auto& [a, b] : spans)
        for (int32_t e = a + 1; e < b; ++e)
            abCandidate[size_t(e)] = anEnds[size_t(e)] >= 2 ? 1 : 0;

    // Pass 2: the lines that hold a run in each span; the runs below the first that go across a
    // candidate edge, and whether all of them are numbers that touch there (an edge that no run
    // goes across is ends that line up by chance). It ends once no candidate is left (the spans'
    // counts serve only the candidates).
    std::vector<int64_t> anInSpan(spans.size(), 0), anSeenIn(spans.size(), -1);
    std::vector<int64_t> anAcross(size_t(nWidth) + 1, 0);
    std::vector<uint8_t> abNumbers(size_t(nWidth) + 1, 1);
    int64_t nLine = 0;
    int64_t nCandidates = std::count(abCandidate.begin(), abCandidate.end(), uint8_t(1));
    if (nCandidates > 0)
        EachLine(src, kinds, l, [&](const SLookLine& line, bool bFirst) {
            for (const auto& [a, b] : line.chunks) {
                for (int32_t c = a; c < b && c < nWidth; ++c) {
                    const int32_t s = anSpanOf[size_t(c)];
                    if (s >= 0 && anSeenIn[size_t(s)] != nLine) {
                        anSeenIn[size_t(s)] = nLine;
                        ++anInSpan[size_t(s)];
                    }
                }
                if (bFirst)
                    continue;
                for (int32_t e = a + 1; e < b; ++e)
                    if (abCandidate[size_t(e)]) {
                        ++anAcross[size_t(e)];
                        if (abNumbers[size_t(e)] && !NumbersTouchAt(line, a, e, b, pointAt(e))) {
                            abNumbers[size_t(e)] = 0;
                            --nCandidates;
                        }
                    }
            }
            ++nLine;
            return nCandidates > 0;
        });
    std::vector<int32_t> anEdges;  // the right edge of each field
    std::vector<int32_t> anPoints; // where its numbers have their points
    std::vector<int32_t> anGapEnd; // how far right the edge may move (the next span's start)
    for (size_t s = 0; s < spans.size(); ++s) {
        const auto [a, b] = spans[s];
        for (int32_t e = a + 1; e < b; ++e) {
            const int64_t nEnds = anEnds[size_t(e)];
            if (!abCandidate[size_t(e)] || 2 * nEnds < anInSpan[s])
                continue;
            if (abNumbers[size_t(e)] && anAcross[size_t(e)] > 0 && anAcross[size_t(e)] <= nEnds) {
                anEdges.push_back(e);
                anPoints.push_back(pointAt(e));
                anGapEnd.push_back(e);
            }
        }
        anEdges.push_back(b);
        anPoints.push_back(pointAt(b));
        anGapEnd.push_back(s + 1 < spans.size() ? spans[s + 1].first : b);
    }

    // Pass 3: two neighbouring fields that no line below the first has items in both of are one
    // column whose items stand a place apart (numbers of other lengths between blanks, written
    // from the left), not two: their edge goes. For each field, the nearest field before it that a
    // line with an item in it has an item in too. It ends once each field's is the one just
    // before it.
    std::vector<int64_t> anPrevHit(anEdges.size(), -1);
    size_t nUnsettled = anEdges.size() - 1;
    EachLine(src, kinds, l, [&](const SLookLine& line, bool bFirst) {
        if (bFirst)
            return true;
        int64_t nLast = -1;
        for (const auto& [a, b] : line.chunks) {
            const size_t fa = FieldOf(anEdges, a), fb = FieldOf(anEdges, b - 1);
            for (size_t f = fa; f <= fb; ++f)
                if (int64_t(f) > nLast) {
                    if (nLast == int64_t(f) - 1 && anPrevHit[f] != nLast)
                        --nUnsettled;
                    anPrevHit[f] = std::max(anPrevHit[f], nLast);
                    nLast = int64_t(f);
                }
        }
        return nUnsettled > 0;
    });
    {
        std::vector<int32_t> edges, points, gaps;
        int64_t nGroup = 0; // the first field of the column being gathered
        for (size_t j = 1; j < anEdges.size(); ++j) {
            if (anPrevHit[j] >= nGroup) {
                edges.push_back(anEdges[j - 1]);
                points.push_back(anPoints[j - 1]);
                gaps.push_back(anGapEnd[j - 1]);
                nGroup = int64_t(j);
            }
        }
        edges.push_back(anEdges.back());
        points.push_back(anPoints.back());
        gaps.push_back(anGapEnd.back());
        anEdges = std::move(edges);
        anPoints = std::move(points);
        anGapEnd = std::move(gaps);
    }
    if (anEdges.size() < 2)
        return out;

    // A names line wider than the values fits the fields where each of its runs that goes across
    // an edge ends in the blank columns after it (a corner name wider than the sample names): the
    // edge moves to the run's end.
    SLookLine first;
    MakeLookLine(sFirst, 1, kinds, first);
    for (size_t k = 0; k + 1 < anEdges.size(); ++k)
        for (const auto& [a, b] : first.chunks)
            if (a < anEdges[k] && b > anEdges[k] && b <= anGapEnd[k] &&
                !NumbersTouchAt(first, a, anEdges[k], b, anPoints[k]))
                anEdges[k] = b;

    // Pass 4. In a table of fixed places the items of a field stand aligned: each line below the
    // first that has one there begins it at one place (written from the left) or ends it at one
    // place (from the right); items of other lengths between blanks, whose ends only seem to line
    // up, are no such table. Each line below the first holds at most one run in a field; the
    // first line's runs (names, which may hold blanks) each lie in one field, unless they are
    // numbers that touch at edges, or the line is a names line that lies across the fields. Splitting
    // at blanks reads a line otherwise when a run goes across an edge, or when a field of a line
    // below the first before its last filled one is blank (the first line, which may be names above
    // a blank corner, reads alike both ways). Where every line below the first holds as many runs
    // as there are fields, each of them either reads alike both ways or holds two runs in a field
    // (no table): the first line alone decides.
    const size_t nFields = anEdges.size();
    const bool bFirstDecides = nRunsBelow == int64_t(nFields);
    std::vector<int32_t> anLeft(nFields, -1), anRight(nFields, -1);
    std::vector<uint8_t> abLeft(nFields, 1), abRight(nFields, 1);
    std::vector<int32_t> anRuns(nFields, 0);
    bool bNone = false, bFirstAcross = false;
    EachLine(src, kinds, l, [&](const SLookLine& line, bool bFirst) {
        std::fill(anRuns.begin(), anRuns.end(), 0);
        bool bOther = false;
        for (const auto& [a, b] : line.chunks) {
            const size_t fa = FieldOf(anEdges, a), fb = FieldOf(anEdges, b - 1);
            for (size_t f = fa; f < fb && bFirst && !bFirstAcross; ++f)
                if (!NumbersTouchAt(line, f == fa ? a : anEdges[f - 1], anEdges[f],
                                    std::min(b, anEdges[f + 1]), anPoints[f]) ||
                    b != anEdges[fb])
                    bFirstAcross = true; // names across the fields
            bOther = bOther || fa != fb;
            for (size_t f = fa; f <= fb; ++f) {
                ++anRuns[f];
                if (bFirst)
                    continue;
                const int32_t fs = f == 0 ? 0 : anEdges[f - 1], fe = anEdges[f];
                const int32_t pa = std::max(a, fs), pb = std::min(b, fe);
                if (pa >= pb)
                    continue;
                abLeft[f] = abLeft[f] && (anLeft[f] < 0 || anLeft[f] == pa);
                abRight[f] = abRight[f] && (anRight[f] < 0 || anRight[f] == pb);
                anLeft[f] = pa;
                anRight[f] = pb;
            }
        }
        if (bFirst) {
            // Names that lie several in a field while a field after the first has none are a
            // names line single-spaced above its columns (R's write.table of formatted columns):
            // across the fields too. Names across the fields are read at their blanks: no more of
            // them than fields.
            const bool bCrowded =
                std::any_of(anRuns.begin(), anRuns.end(), [](int32_t n) { return n > 1; }) &&
                std::any_of(anRuns.begin() + 1, anRuns.end(), [](int32_t n) { return n == 0; });
            if (bCrowded && !bOther)
                bFirstAcross = true;
            if (bFirstAcross && line.chunks.size() > nFields) {
                bNone = true;
                return false;
            }
            if (bOther && !bFirstAcross) { // numbers that touch: a line of data
                out.anLines.push_back(line.nNumber);
                ++out.nLines;
            }
            return !bFirstDecides || out.nLines > 0;
        }
        const size_t nLast = FieldOf(anEdges, line.chunks.back().second - 1);
        for (size_t f = 0; f <= nLast; ++f) {
            if (anRuns[f] > 1) {
                bNone = true; // not in columns
                return false;
            }
            bOther = bOther || anRuns[f] == 0;
        }
        if (bOther) {
            if (out.anLines.size() < SFixedLook::kNamedLines)
                out.anLines.push_back(line.nNumber);
            ++out.nLines;
        }
        return true;
    });
    for (size_t f = 0; f < nFields && !bNone; ++f)
        bNone = !abLeft[f] && !abRight[f];
    if (bNone || out.nLines == 0) {
        out = SFixedLook(); // the blanks split every line into its columns, or no table
        return out;
    }
    out.anStarts.assign(nFields, 0);
    for (size_t k = 1; k < nFields; ++k)
        out.anStarts[k] = anEdges[k - 1];
    out.bFirstAtBlanks = bFirstAcross;
    return out;
}

/// The count of items of each line with items past nHeader lines, as the tokenizer splits them with
/// the options' delimiters and the qualifiers sQuotes (each single blank separating with bSingle).
SCounts CountItems(plat::CFile* pFile, const CAsciiOptions& o, const std::string& sQuotes, bool bSingle)
{
    const uint64_t nPos = pFile->GetPosition();
    CTokenizer tok(pFile, o.sDelimiters.c_str(), sQuotes.c_str());
    const int64_t nSkipped = tok.SkipLines(std::max<int32_t>(o.nHeaderLines, 0));
    tok.SetSingleBlanks(bSingle);
    SCounts counts;
    int64_t nLine = 1;
    for (;;) {
        // Every item: a delimiter that ends a line ends a field of its own (R's empty last field).
        int64_t nItems = 0, nWidth = 0;
        const int32_t t = tok.SkipLine(&nItems, &nWidth);
        if (nItems > 0 && !((t & CTokenizer::TOKEN_EOF) && tok.NulLine() > 0)) // a record a NUL byte cuts
            counts.Add(nLine, nItems);
        if (t & CTokenizer::TOKEN_EOL)
            nLine = tok.GetLineCount() - nSkipped + 1;
        if (t & CTokenizer::TOKEN_EOF)
            break;
    }
    pFile->Seek(static_cast<int64_t>(nPos), plat::CFile::begin);
    return counts;
}

} // namespace

SFixedLook LookForFixedPlaces(std::string_view bytes)
{
    plat::CMemFile f{bytes};
    CFileLines lines(&f, 0);
    return LookAtLines(lines, SByteKinds("\t", ""));
}

SBlankLook LookAtBlanks(plat::CFile* pFile, const CAsciiOptions& o)
{
    SBlankLook look;
    if (!pFile || o.nLayout != ASCII_BLOCK || o.sDelimiters.find(' ') == std::string::npos)
        return look;
    std::string sStop = "\t";
    for (char c : o.sDelimiters)
        if (c != ' ' && c != '\t')
            sStop += c;
    std::string sQuotes;
    for (char q : {o.cNameQualifier, o.cNumQualifier})
        if (q && sQuotes.find(q) == std::string::npos)
            sQuotes += q;
    // The first pass counts the runs of each line too: the tokenizer's items where it read every
    // line and no qualifier joins or splits them (every one opens and closes a run).
    SCounts runs;
    {
        CFileLines lines(pFile, o.nHeaderLines);
        look.fixed = LookAtLines(lines, SByteKinds(sStop, sQuotes), &runs);
        if (!look.fixed.anStarts.empty()) {
            look.kind = SBlankLook::PLACES;
            look.anLines = look.fixed.anLines;
            look.nLines = look.fixed.nLines;
            return look;
        }
        if (look.fixed.bStopped)
            return look;   // a byte of another delimiter in the text: its delimiters are those
        if (!runs.bRead) { // a line too wide to place: the rest as the tokenizer reads it
            std::string_view line;
            while (lines.Next(line))
                if (line.find_first_of(sStop) != std::string_view::npos)
                    return look;
        }
    }
    if (!runs.bRead || runs.bQuoted)
        runs = CountItems(pFile, o, sQuotes, false);
    if (runs.of.size() <= 1)
        return look; // one count below the first line
    const SCounts single = CountItems(pFile, o, sQuotes, true);
    const int64_t nSingle = single.of.size() == 1 ? single.of.begin()->first : 0;
    if (nSingle >= 2 && (single.nFirst == nSingle || single.nFirst + 1 == nSingle)) {
        look.kind = SBlankLook::SINGLE;
        look.nSingle = nSingle;
    } else {
        look.kind = SBlankLook::OTHER;
    }
    // The lines that splitting at runs reads otherwise: those that hold an empty field at single
    // blanks, or those of another count than most.
    look.nUsual = runs.Usual();
    const int64_t nRight = look.kind == SBlankLook::SINGLE ? look.nSingle : look.nUsual;
    for (const auto& [n, s] : runs.of)
        if (n != nRight) {
            look.nLines += s.nLines;
            look.anLines.insert(look.anLines.end(), s.anFirst.begin(), s.anFirst.end());
        }
    std::sort(look.anLines.begin(), look.anLines.end());
    if (look.anLines.size() > SFixedLook::kNamedLines)
        look.anLines.resize(SFixedLook::kNamedLines);
    return look;
}

void ApplyBlankLook(const SBlankLook& look, CAsciiOptions& o)
{
    o.ClearBlankReading();
    if (look.kind == SBlankLook::PLACES) {
        o.anFieldStarts = look.fixed.anStarts;
        o.bFirstAtBlanks = look.fixed.bFirstAtBlanks;
    } else if (look.kind == SBlankLook::SINGLE) {
        o.bSingleBlanks = true;
    }
}

std::string NamedLines(const std::vector<int64_t>& anLines, int64_t nLines, int64_t nAdd)
{
    constexpr size_t kNamed = 5;
    std::string s;
    const size_t nShown = std::min(anLines.size(), kNamed);
    const int64_t nMore = nLines - int64_t(nShown);
    for (size_t i = 0; i < nShown; ++i) {
        if (i > 0)
            s += i + 1 == nShown && nMore <= 0 ? " and " : ", ";
        s += std::to_string(anLines[i] + nAdd);
    }
    if (nMore > 0)
        s += " and " + std::to_string(nMore) + " more";
    return s;
}
