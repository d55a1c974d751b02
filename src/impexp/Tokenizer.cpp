/*
 * Splits the bytes of a text file into items and line ends, working from one 64 KB buffer over the
 * file. The constructor sorts all 256 byte values into tables: hard delimiters that each end a
 * field, a soft blank whose runs count once, and qualifiers that enclose text. GetToken,
 * GetTokenView and SkipToken all go through NextToken, which hands over to NextFixedToken once
 * field places are set. TakeShortNumber and SkipPlainItems are quicker routes straight over the
 * buffer; what they refuse is left in place for NextToken. All routes share the buffer position,
 * the pushed-back character and m_bAfterHard, so each must leave these as the others would.
 */
#include "impexp/Tokenizer.h"

#include "base/Assert.h"
#include "impexp/FixedWidth.h"
#include "impexp/TextCells.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr size_t kBufferSize = 64 * 1024;

bool IsTrimSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

// Reading starts at the file's current position, not necessarily at its beginning. A null argument
// throws.
CTokenizer::CTokenizer(plat::CFile* ApFile, const char* AsDelimiters, const char* AsQualifiers)
    : m_pFile(ApFile), m_aBuffer(kBufferSize)
{
    if (!VCHECK(ApFile && AsDelimiters && AsQualifiers, "CTokenizer::CTokenizer-1"))
        throw CInternErrException();
    m_nBufStart = m_pFile->GetPosition();
    m_bAtFileStart = m_nBufStart == 0;
    // Qualifiers go first because the delimiter loop checks them: a character given as both counts
    // as a qualifier. The casts to uint8_t keep characters above 127 from becoming negative
    // indexes.
    for (const char* p = AsQualifiers; *p; ++p)
        m_abQualifier[static_cast<uint8_t>(*p)] = true;
    for (const char* p = AsDelimiters; *p; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        if (m_abQualifier[c] || c == '\n' || c == '\r')
            continue;
        if (c == ' ')
            m_abSoft[c] = true;
        else
            m_abHard[c] = true;
    }
    // Qualifiers are left out of the stop table on purpose: inside an item that did not begin with
    // one, a quote is ordinary text, as in 5"x.
    for (size_t c = 0; c < 256; ++c)
        m_abStop[c] = m_abSoft[c] || m_abHard[c] || c == 0 || c == '\n' || c == '\r';
    for (size_t c = 0; c < 256; ++c) {
        m_anHard[c] = m_abHard[c] ? 1 : 0;
        // Marks the bytes that rule out counting a line's items by its hard delimiters alone; see
        // the whole-line path of SkipPlainItems.
        m_anSpecial[c] = m_abSoft[c] || m_abQualifier[c] || c == 0 || c == '\r' ? 1 : 0;
    }
    // Stays true while no character a number can hold is a delimiter or qualifier. With '-' as a
    // delimiter, 1-2 is two items, so TakeShortNumber must not read numbers straight from the
    // buffer.
    m_bNumbersPlain = true;
    for (const char* p = "0123456789.-+eE"; *p; ++p)
        m_bNumbersPlain = m_bNumbersPlain && !m_abStop[uint8_t(*p)] && !m_abQualifier[uint8_t(*p)];
}

// An empty vector switches back to delimiters. With bFirstAtBlanks the first line that yields
// fields is split at blanks rather than cut at the places. Fields left over from the current line
// are dropped.
void CTokenizer::SetFieldStarts(std::vector<int32_t> anStarts, bool bFirstAtBlanks)
{
    m_anFieldStarts = std::move(anStarts);
    m_bFixed = !m_anFieldStarts.empty();
    m_bFirstAtBlanks = m_bSplitPending = m_bFixed && bFirstAtBlanks;
    m_aFields.clear();
    m_nNextField = 0;
}

// Moves the blank between soft and hard: two blanks between a and b give two items while it is
// soft, and three, the middle one empty, while it is hard. The stop table needs no change, since
// it holds the blank either way.
void CTokenizer::SetSingleBlanks(bool bSingle)
{
    const uint8_t c = ' ';
    if (m_abQualifier[c] || !(m_abSoft[c] || m_abHard[c]))
        return; // the blank is no delimiter
    m_abSoft[c] = !bSingle;
    m_abHard[c] = bSingle;
    m_anHard[c] = bSingle ? 1 : 0;
    m_anSpecial[c] = bSingle ? 0 : 1;
}

// Takes an item only when it is a short number lying whole in the buffer with its end mark. On
// false nothing has been consumed, so the caller can read the same item by another route. The item
// is a view into the buffer and holds only until the buffer is refilled or moved.
bool CTokenizer::TakeShortNumber(std::string_view* pItem, double* pValue, int32_t* pKind)
{
    if (m_bFixed || !m_bNumbersPlain || m_nPushback != NO_CHAR || m_bEOF || m_bAfterCR ||
        m_nBufPos >= m_nBufLen)
        return false;
    const char* b = reinterpret_cast<const char*>(m_aBuffer.data());
    const char* p = b + m_nBufPos;
    const char* e = b + m_nBufLen;
    double d = 0;
    const char* q = ReadShortDecimal(p, e, &d);
    // The number must be the whole item: followed, within the buffer, by a line feed or a
    // delimiter that ends a field.
    if (!q || q == e || size_t(q - p) > MAX_ITEM_BYTES || !(*q == '\n' || m_abHard[uint8_t(*q)]))
        return false;
    *pValue = d;
    m_vItem = std::string_view(p, size_t(q - p));
    *pItem = m_vItem;
    // Steps over the line feed or delimiter too, as it has been examined already.
    m_nBufPos = size_t(q - b) + 1;
    m_bBehind = false;
    // A point where a grouped integer has it, tested without a branch on the item's length.
    const size_t n = size_t(q - p);
    // Unsigned arithmetic makes this one range test: lengths 5 to 8 give 0 to 3, shorter ones wrap
    // to huge values. These are the lengths from 1.234 to -123.456.
    const bool bPointAt = (n - 5 <= 3) & (p[n >= 4 ? n - 4 : 0] == '.');
    const int32_t note =
        bPointAt && IsGroupedPointShape(std::string_view(p, n)) ? TOKEN_NOTE_NUMBER : m_nNoteAll;
    if (*q == '\n') {
        ++m_nLine;
        m_bAfterHard = false;
        *pKind = TOKEN_ITEM | TOKEN_EOL | note;
    } else {
        m_bAfterHard = true;
        *pKind = TOKEN_ITEM | note;
    }
    return true;
}

bool CTokenizer::FillBuffer()
{
    // The old buffer's length is added before the read replaces it, so m_nBufStart remains the
    // file offset of the buffer's first byte.
    m_nBufStart += m_nBufLen;
    m_nBufLen = m_pFile->Read(m_aBuffer.data(), Readable(m_nBufStart, m_aBuffer.size()));
    m_nBufPos = 0;
    if (m_nBufLen == 0) {
        m_bEOF = true;
        return false;
    }
    if (m_bAtFileStart) {
        m_bAtFileStart = false;
        if (m_nBufLen >= 3 && m_aBuffer[0] == 0xEF && m_aBuffer[1] == 0xBB && m_aBuffer[2] == 0xBF)
            m_nBufPos = 3;
        // A file holding just the UTF-8 mark has nothing left here. The flag is already cleared,
        // so this second call cannot recurse again.
        if (m_nBufPos == m_nBufLen)
            return FillBuffer();
    }
    return true;
}

// Makes n bytes visible at the read position without consuming them, and returns how many there
// are, fewer than n only at the file's end. n must not exceed the buffer size. Moving the rest to
// the front invalidates views into the buffer.
size_t CTokenizer::Ahead(size_t n)
{
    if (m_nBufLen - m_nBufPos < n) {
        const size_t nRest = m_nBufLen - m_nBufPos;
        std::memmove(m_aBuffer.data(), m_aBuffer.data() + m_nBufPos, nRest);
        // Start and position change by the same amount in opposite directions, so the file offset
        // being read stays the same.
        m_nBufStart += m_nBufPos;
        m_nBufPos = 0;
        m_nBufLen = nRest;
        while (m_nBufLen < n) {
            const size_t nRead =
                m_pFile->Read(m_aBuffer.data() + m_nBufLen,
                              Readable(m_nBufStart + m_nBufLen, m_aBuffer.size() - m_nBufLen));
            if (nRead == 0)
                break;
            m_nBufLen += nRead;
        }
    }
    return m_nBufLen - m_nBufPos;
}

// Skips a '#' and the blanks after it, so that the rest of the line reads as items. Without a
// blank behind it, as in #5, the mark is left as text. At most 256 bytes are looked at, so a
// longer run of blanks is skipped in part.
bool CTokenizer::SkipCommentMark()
{
    if (m_nPushback != NO_CHAR || m_bEOF || m_bAfterCR || m_bFixed)
        return false;
    if (m_nBufPos == m_nBufLen && !FillBuffer())
        return false;
    const size_t n = Ahead(256);
    const uint8_t* b = m_aBuffer.data() + m_nBufPos;
    if (n < 2 || b[0] != '#' || b[1] != ' ')
        return false;
    size_t i = 2;
    while (i < n && b[i] == ' ')
        ++i;
    m_nBufPos += i;
    m_bAfterHard = false;
    return true;
}

// Clears all reading state but keeps the delimiter tables and field places. Line counting begins
// again at 0 from the new position, and a first line to be split at blanks is awaited again.
void CTokenizer::Restart(uint64_t nPosition)
{
    m_nBufStart = m_pFile->Seek(static_cast<int64_t>(nPosition), plat::CFile::begin);
    m_bAtFileStart = m_nBufStart == 0;
    m_bEOF = false;
    m_nBufPos = 0;
    m_nBufLen = 0;
    m_nLine = 0;
    m_nPushback = NO_CHAR;
    m_bAfterHard = false;
    m_bAfterCR = false;
    m_bQuoted = false;
    m_bBehind = m_bNextBehind = false;
    m_nNulLine = 0;
    m_nNulPos = 0;
    m_aFields.clear();
    m_nNextField = 0;
    m_bSplitPending = m_bFirstAtBlanks;
}

// Judges by the first 512 bytes at most and puts the file position back. An empty file counts as
// plain text.
int32_t CTokenizer::KindOfText(plat::CFile* pFile)
{
    const uint64_t pos = pFile->GetPosition();
    uint8_t b[512];
    const size_t n = pFile->Read(b, sizeof b);
    pFile->Seek(static_cast<int64_t>(pos), plat::CFile::begin);
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return TEXT_UTF16;
    // Text in UTF-16 without a mark has a NUL in every other byte of its ASCII characters.
    size_t anNul[2] = {0, 0}, nControl = 0;
    bool bNulBeforeData = false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = b[i];
        if (c == 0) {
            ++anNul[i % 2];
            continue;
        }
        if (anNul[0] + anNul[1] > 0)
            bNulBeforeData = true;
        if (c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A)
            ++nControl;
    }
    const size_t nNul = anNul[0] + anNul[1];
    // UTF-16 needs NULs in at least a quarter of the bytes, nearly all at even or all at odd
    // offsets. "abcd" in 8 bytes has 4 on one side and 0 on the other. A long NUL tail falls on
    // both sides about equally and fails the test.
    if (n >= 4 && nNul * 4 >= n && std::min(anNul[0], anNul[1]) * 10 <= std::max(anNul[0], anNul[1]))
        return TEXT_UTF16;
    // NUL bytes with data after them, or many control characters: not a text. NUL bytes at the
    // end only end the text.
    if (bNulBeforeData || nControl * 10 > n)
        return TEXT_BINARY;
    return TEXT_PLAIN;
}

// Returns the line feeds passed, so a last line without one is skipped but not counted.
int32_t CTokenizer::SkipLines(int32_t AnNumLines)
{
    if (!VCHECK(AnNumLines >= 0, "CTokenizer::SkipLines-1"))
        return 0;
    int32_t n = 0;
    while (n < AnNumLines) {
        int32_t c = ReadChar();
        if (c == CHAR_EOF)
            break;
        if (c == CHAR_LF)
            ++n;
    }
    // A delimiter seen before the skip must not make the next line end count as an empty trailing
    // field.
    m_bAfterHard = false;
    return n;
}

void CTokenizer::TerminateItem()
{
    if (m_bDiscard)
        return;
    if (m_bCut) {
        // Drop a character whose bytes were cut.
        size_t n = m_sItem.size();
        // Walks back over UTF-8 continuation bytes to the lead byte, which tells the character's
        // length. If the item ends in E2 82, the lead asks for 3 bytes and 2 are there, so both
        // go.
        size_t lead = n;
        while (lead > 0 && (static_cast<uint8_t>(m_sItem[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead > 0) {
            uint8_t b = static_cast<uint8_t>(m_sItem[lead - 1]);
            size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (n - (lead - 1) < need)
                m_sItem.resize(lead - 1);
        }
    }
    // Qualified items come through here as well, so blanks just inside the quotes are trimmed too.
    size_t a = 0, b = m_sItem.size();
    while (a < b && IsTrimSpace(m_sItem[a]))
        ++a;
    while (b > a && IsTrimSpace(m_sItem[b - 1]))
        --b;
    if (a > 0 || b < m_sItem.size())
        m_sItem = m_sItem.substr(a, b - a);
}

// Finishes a field once its text is over. Blanks before a hard delimiter belong to it, so "a ,b"
// has no empty field between. Any other character starts the next item: it is pushed back, and 0
// says that neither a delimiter nor a line end closed this one.
int32_t CTokenizer::EndField(int32_t c)
{
    while (IsSoft(c))
        c = ReadChar();
    if (IsHard(c) || c == CHAR_LF || c == CHAR_EOF)
        return c;
    m_nPushback = c;
    return 0;
}

// *pItem is left as it was when the token carries no item, as at the end of a blank line.
int32_t CTokenizer::GetToken(std::string* pItem)
{
    if (!VCHECK(pItem != nullptr, "CTokenizer::GetToken-1"))
        return TOKEN_EOF;
    bool bItem = false;
    const int32_t kind = NextToken(bItem);
    if (bItem)
        pItem->assign(m_vItem);
    return kind;
}

// Spares the copy of GetToken; the view points into the tokenizer's own storage and is valid only
// until the next read.
int32_t CTokenizer::GetTokenView(std::string_view* pItem)
{
    if (!VCHECK(pItem != nullptr, "CTokenizer::GetToken-1"))
        return TOKEN_EOF;
    bool bItem = false;
    const int32_t kind = NextToken(bItem);
    if (bItem)
        *pItem = m_vItem;
    return kind;
}

int32_t CTokenizer::SkipToken()
{
    m_bDiscard = true;
    bool bItem = false;
    const int32_t kind = NextToken(bItem);
    m_bDiscard = false;
    return kind;
}

int32_t CTokenizer::SkipPlainItems(int64_t& nItems)
{
    int64_t nFilled = 0;
    return SkipPlainItems(nItems, nFilled);
}

// Adds the items it passes to nItems and sets nFilled to the number of the last non-empty one, so
// both must be carried through a line. A result of 0 means the line is not finished and NextToken
// must go on; items passed until then are already counted.
int32_t CTokenizer::SkipPlainItems(int64_t& nItems, int64_t& nFilled)
{
    if (m_nPushback != NO_CHAR || m_bEOF || m_bAfterCR || m_bFixed)
        return 0;
    const uint8_t* b = m_aBuffer.data();
    const size_t nLen = m_nBufLen;
    size_t nPos = m_nBufPos;
    // A whole line from its start that holds no blank delimiter, qualifier, carriage return or NUL:
    // each hard delimiter ends an item, and the line feed ends one more unless the line is empty.
    if (nPos > 0 && nPos < nLen && b[nPos - 1] == CHAR_LF && !m_bAfterHard) {
        if (const void* pLF = std::memchr(b + nPos, CHAR_LF, nLen - nPos)) {
            const uint8_t* p = b + nPos;
            const uint8_t* e = static_cast<const uint8_t*>(pLF);
            uint64_t nHard = 0;
            uint8_t nSpecial = 0;
            for (; p != e; ++p) {
                nHard += m_anHard[*p];
                nSpecial |= m_anSpecial[*p];
            }
            if (nSpecial == 0) {
                // The line "a,,b,," has 4 delimiters and so 5 items. Walking back over the last
                // two delimiters gives nEmpty 2, hence nFilled 3, the place of b.
                const int64_t nLine = int64_t(nHard) + (e != b + nPos ? 1 : 0);
                // The empty items at the line's end: the delimiters after its last character that
                // is neither a delimiter nor a blank.
                const uint8_t* q = e;
                int64_t nEmpty = 0;
                while (q != b + nPos && (m_abHard[q[-1]] || IsTrimSpace(char(q[-1])))) {
                    nEmpty += m_anHard[q[-1]];
                    --q;
                }
                if (q != b + nPos)
                    nFilled = nItems + nLine - nEmpty;
                nItems += nLine;
                ++m_nLine;
                m_nBufPos = size_t(e - b) + 1;
                return e != b + nPos && m_abHard[e[-1]] ? TOKEN_EOL | TOKEN_TRAILING : TOKEN_EOL;
            }
        }
    }
    int32_t kind = 0;
    while (nPos < nLen) {
        const uint8_t c = b[nPos];
        if (m_abStop[c] || m_abQualifier[c] || IsTrimSpace(char(c)))
            break;
        size_t i = nPos + 1;
        while (i < nLen && !m_abStop[b[i]])
            ++i;
        // An item running to the buffer's end may continue in the next read, and one with a blank
        // before its end needs trimming, so both are left to NextToken.
        if (i >= nLen || IsTrimSpace(char(b[i - 1])) || !(b[i] == CHAR_LF || m_abHard[b[i]]))
            break;
        nFilled = ++nItems; // a plain item starts and ends with a character that is not blank
        nPos = i + 1;
        if (b[i] == CHAR_LF) {
            ++m_nLine;
            m_bAfterHard = false;
            kind = TOKEN_EOL;
            break;
        }
        m_bAfterHard = true;
    }
    // Stands at the start of the first item not taken, even if part of it was scanned.
    m_nBufPos = nPos;
    return kind;
}

// Counts the items of one line, and the place of its last non-empty one, by alternating the quick
// route with NextToken for each item that route refuses.
int32_t CTokenizer::SkipLine(int64_t* pnItems, int64_t* pnFilled)
{
    int64_t nItems = 0, nFilled = 0;
    for (;;) {
        int32_t t = SkipPlainItems(nItems, nFilled);
        if (!(t & TOKEN_EOL)) {
            bool bItem = false;
            t = NextToken(bItem); // the item itself: whether it is empty
            if (bItem && ++nItems > 0 && !m_vItem.empty())
                nFilled = nItems;
        }
        if (t & (TOKEN_EOL | TOKEN_EOF)) {
            *pnItems = nItems;
            *pnFilled = nFilled;
            return t & (TOKEN_EOL | TOKEN_EOF);
        }
    }
}

// Appends a run of ordinary characters in one go. A pushed-back character precedes the buffer's
// bytes, so with one waiting the caller must read it first.
void CTokenizer::ScanPlain()
{
    if (m_nPushback != NO_CHAR || m_bEOF || m_bAfterCR)
        return;
    const uint8_t* b = m_aBuffer.data();
    size_t i = m_nBufPos;
    while (i < m_nBufLen && !m_abStop[b[i]])
        ++i;
    const size_t n = i - m_nBufPos;
    if (m_bDiscard) {
        m_nBufPos = i;
        return;
    }
    // The inner min keeps the subtraction from wrapping below 0 when the item is already at its
    // limit. Characters beyond the limit are still consumed, and m_bCut has TerminateItem mend the
    // end.
    const size_t nTake = std::min(n, MAX_ITEM_BYTES - std::min(m_sItem.size(), MAX_ITEM_BYTES));
    m_sItem.append(reinterpret_cast<const char*>(b + m_nBufPos), nTake);
    if (nTake < n)
        m_bCut = true;
    m_nBufPos = i;
}

int32_t CTokenizer::NextFixedToken(bool& bItem)
{
    bItem = false;
    if (m_nNextField >= m_aFields.size()) {
        // The next line, whole: its fields at the places.
        m_sLine.clear();
        int32_t c = ReadChar();
        for (; c != CHAR_EOF && c != CHAR_LF; c = ReadChar())
            m_sLine.push_back(static_cast<char>(c));
        m_nLineEnd = c == CHAR_LF ? TOKEN_EOL : TOKEN_EOF;
        if (m_bSplitPending) {
            SplitAtBlanks(m_sLine, m_aFields);
            // Blank lines at the top yield no fields, so the split waits for the first line that
            // has some.
            m_bSplitPending = m_aFields.empty();
        } else {
            CutFixedLine(m_sLine, m_anFieldStarts, m_aFields, m_anOffsets);
        }
        m_nNextField = 0;
        if (m_aFields.empty())
            return m_nLineEnd; // a blank line
    }
    // Fields are handed out one per call, and the last carries the line end noted when the line
    // was read.
    auto [a, b] = m_aFields[m_nNextField++];
    if (b - a > MAX_ITEM_BYTES) { // cut on a character boundary
        b = a + MAX_ITEM_BYTES;
        // b is the first byte dropped; while it is a continuation byte, the cut would split a
        // character.
        while (b > a && (static_cast<uint8_t>(m_sLine[b]) & 0xC0) == 0x80)
            --b;
    }
    m_vItem = std::string_view(m_sLine).substr(a, b - a);
    bItem = true;
    return TOKEN_ITEM | (m_nNextField == m_aFields.size() ? m_nLineEnd : 0);
}

int32_t CTokenizer::NextToken(bool& bItem)
{
    // The flag set behind a closing qualifier describes the token after it, so it is moved over
    // here and cleared for the next.
    m_bBehind = std::exchange(m_bNextBehind, false);
    if (m_bFixed)
        return NextFixedToken(bItem);
    bItem = false;
    if (int32_t plain = 0; TakePlainItem(&plain)) {
        bItem = true;
        return plain;
    }
    m_vItem = std::string_view();
    m_sItem.clear();
    m_bCut = false;
    int32_t c = ReadChar();
    while (IsSoft(c))
        c = ReadChar();
    if (c == CHAR_LF || c == CHAR_EOF) {
        const int32_t end = c == CHAR_LF ? TOKEN_EOL : TOKEN_EOF;
        if (m_bAfterHard) { // «a,b,» ends with an empty field
            m_bAfterHard = false;
            bItem = true;
            return TOKEN_ITEM | TOKEN_TRAILING | end;
        }
        return end;
    }
    int32_t kind = TOKEN_ITEM;
    int32_t ended;
    if (IsHard(c)) {
        ended = c; // an empty field
    } else if (IsQualifier(c)) {
        kind = TOKEN_QUALIFIED;
        const int32_t q = c;
        m_nOpened = q;
        m_bQuoted = true;
        for (;;) {
            // Delimiters and line feeds are text until the qualifier closes. If the file ends
            // first, what was collected still becomes an item.
            c = ReadChar();
            if (c == CHAR_EOF)
                break;
            if (c == q) {
                m_bQuoted = false; // a carriage return behind the closing qualifier ends the line
                c = ReadChar();
                if (c == q) { // a doubled qualifier is one character
                    AddItemChar(c);
                    m_bQuoted = true;
                    continue;
                }
                // In "a"b the b touches the closing quote: it becomes an item of its own, marked
                // as standing directly behind.
                m_bNextBehind = !(IsSoft(c) || IsHard(c) || c == CHAR_LF || c == CHAR_EOF);
                c = EndField(c);
                break;
            }
            AddItemChar(c);
        }
        m_bQuoted = false;
        ended = c;
    } else {
        AddItemChar(c);
        for (;;) {
            ScanPlain();
            c = ReadChar();
            if (c == CHAR_EOF || c == CHAR_LF || IsHard(c))
                break;
            if (IsSoft(c)) {
                c = EndField(c);
                break;
            }
            AddItemChar(c);
        }
        ended = c;
    }
    TerminateItem();
    bItem = true;
    // Set after TerminateItem, which may replace the string this view points into.
    m_vItem = m_sItem;
    // Remembers that a field is still due: in "a," the line end that follows then yields an empty
    // item.
    m_bAfterHard = IsHard(ended);
    if (ended == CHAR_LF)
        kind |= TOKEN_EOL;
    else if (ended == CHAR_EOF)
        kind |= TOKEN_EOF;
    return kind;
}
