#pragma once
// Splits delimited text into items, one call at a time, telling the caller with every item
// whether it ended a line or the input.
//
// Reading starts at the file's current position; the file is borrowed. A line feed, a carriage
// return and the pair of both end a line, a NUL byte ends the input (the tokenizer notes where:
// NulLine, NulPosition), and a UTF-8 byte-order mark at the start of the file is skipped. Items
// are trimmed of white space and keep at most MAX_ITEM_BYTES bytes, cut on a character boundary
// (the rest of a longer item is read and dropped).
//
// Delimiters: a blank in the delimiter set is soft: runs of blanks (and blanks around another
// delimiter) are one separator, and they never make an empty item. Every other delimiter, the tab
// included, ends one field, so two of them in a row, one at the start of a line or one at the end
// of a line give an empty item («1,,3» gives «1», «», «3»; «1\t\t3» gives «1», «», «3»; «a,b,»
// gives «a», «b», «»).
//
// Qualifiers: an item that begins with a qualifier runs to the same qualifier; inside it every
// character is taken as it is, and a doubled qualifier stands for one («"say ""hi"""» gives
// «say "hi"»). Line feeds and carriage returns inside are part of the item: a qualified item ends
// at its closing qualifier or at the end of the input. Characters after the closing
// qualifier up to the next delimiter form an item of their own.
//
// Lines may instead be cut at fixed places (SetFieldStarts, a blank-aligned table), each single
// blank may separate (SetSingleBlanks, an empty field between two blanks), and the input may end before the
// file does (SetEnd, before a record a NUL byte cuts).

#include "platform/File.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTokenizer {
public:
    enum : int32_t { CHAR_EOF = -1, CHAR_LF = 10, CHAR_CR = 13 };
    /// TOKEN_TRAILING, with TOKEN_ITEM: the empty item after a delimiter that ends its line
    /// («a,b,»); of SkipPlainItems, the last item it counted was one.
    enum : int32_t { TOKEN_EOL = 1, TOKEN_EOF = 2, TOKEN_QUALIFIED = 4, TOKEN_ITEM = 8, TOKEN_TRAILING = 32 };
    /// Of TakeShortNumber: the number asks for a second look, since it has the shape of a grouped
    /// integer with a point («1.234», IsGroupedPointShape) or every short number is flagged
    /// (FlagShortNumbers).
    enum : int32_t { TOKEN_NOTE_NUMBER = 16 };
    static constexpr size_t MAX_ITEM_BYTES = 511;

    /// Checks "CTokenizer::CTokenizer-1" (a file and both texts).
    CTokenizer(plat::CFile* ApFile, const char* AsDelimiters, const char* AsQualifiers);
    virtual ~CTokenizer() = default;

    /// The next item into *pItem (left as it was when the call finds no item); the bits above.
    /// Checks "CTokenizer::GetToken-1" (an output).
    int32_t GetToken(std::string* pItem);
    /// The same with a view of the item, valid until the next call.
    int32_t GetToken(std::string_view* pItem)
    {
        int32_t kind = 0;
        if (pItem && TakePlainItem(&kind)) {
            *pItem = m_vItem;
            return kind;
        }
        return GetTokenView(pItem);
    }
    /// The next item when it is a plain item of a number that ReadShortDecimal reads whole: the
    /// item as GetToken would give it, its value and the bits (TOKEN_NOTE_NUMBER among them);
    /// false, with nothing read, otherwise.
    bool TakeShortNumber(std::string_view* pItem, double* pValue, int32_t* pKind);
    /// The same without the item (the bits only).
    int32_t SkipToken();
    /// Reads over the items SkipToken would give while each is plain (no qualifier, no blanks at
    /// its ends) and lies whole in the buffer, adding their number to nItems. TOKEN_EOL when the
    /// last of them ended a line (with TOKEN_TRAILING when that was the empty item after a
    /// delimiter that ends it), 0 when the next item needs SkipToken.
    int32_t SkipPlainItems(int64_t& nItems);
    /// The same, setting nFilled to nItems as it is after the last item read that is not empty
    /// (left as it was where none is).
    int32_t SkipPlainItems(int64_t& nItems, int64_t& nFilled);
    /// Reads over the rest of the line, counting its items as SkipToken gives them into *pnItems
    /// (the empty item after a delimiter that ends the line among them: «a,b,» holds three) and,
    /// into *pnFilled, those up to its last item that is not empty («a,,b,,» holds five, three of
    /// them up to «b»). The bits of the line's end: TOKEN_EOL, or TOKEN_EOF where the input ended
    /// (with or without items).
    int32_t SkipLine(int64_t* pnItems, int64_t* pnFilled);
    /// Skips AnNumLines line feeds (or to the end of the input); the number passed
    /// ("CTokenizer::SkipLines-1" for a negative count).
    int32_t SkipLines(int32_t AnNumLines);
    /// The file position of the next unread byte.
    uint64_t GetPosition() const { return m_nBufStart + m_nBufPos; }
    /// Moves to a byte position from the file's start and reads from there afresh.
    void Restart(uint64_t nPosition);
    /// Cuts every line at fixed places from here on (FixedWidth.h: the character each field
    /// starts at; empty: items are delimited): a line gives the fields up to its last one that is
    /// not blank, each trimmed (an empty item for a blank field); qualifiers have no meaning. Kept
    /// by Restart. bFirstAtBlanks: the first line that holds items (from here on, or from a
    /// Restart) is split at its runs of blanks instead (a names line that lies across the fields).
    void SetFieldStarts(std::vector<int32_t> anStarts, bool bFirstAtBlanks = false);
    /// Each single blank separates (bSingle: two blanks in a row hold an empty field, a blank at a
    /// line's start or end one before or after it), or runs of blanks are one separator. Kept by
    /// Restart.
    void SetSingleBlanks(bool bSingle);
    /// TakeShortNumber flags every number it takes with TOKEN_NOTE_NUMBER (bAll), or only those of
    /// a grouped integer's shape.
    void FlagShortNumbers(bool bAll) { m_nNoteAll = bAll ? TOKEN_NOTE_NUMBER : 0; }
    /// Ends the input at the file position nEnd (kept by Restart): nothing from there on is read.
    void SetEnd(uint64_t nEnd) { m_nEnd = nEnd; }
    /// Line ends read since construction or the last Restart.
    int64_t GetLineCount() const { return m_nLine; }
    /// The qualifier that opened the last item returned with TOKEN_QUALIFIED.
    char LastQualifier() const { return static_cast<char>(m_nOpened); }
    /// The last item returned began right behind a closing qualifier, no delimiter between
    /// («"0,25",58» read without the comma gives «0,25», then «,58» behind its quote).
    bool BehindQualifier() const { return m_bBehind; }
    /// At the start of a line: a '#' followed by blanks, the comment mark numpy writes before the
    /// names of its header, is read over with its blanks. True when there was one.
    bool SkipCommentMark();
    /// The line (from 1, counted from construction or the last Restart) and the file position of
    /// the NUL byte that ended the input; 0 for both while none was met.
    int64_t NulLine() const { return m_nNulLine; }
    uint64_t NulPosition() const { return m_nNulPos; }

    enum : int32_t { TEXT_PLAIN = 0, TEXT_UTF16 = 1, TEXT_BINARY = 2 };
    /// What the first bytes at the file's current position hold (the position is kept):
    /// TEXT_UTF16 after a UTF-16 byte-order mark or when NUL bytes fill every other byte;
    /// TEXT_BINARY when NUL bytes are followed by other bytes or more than a tenth of the bytes
    /// are control characters; TEXT_PLAIN otherwise (NUL bytes at the end only end the text).
    static int32_t KindOfText(plat::CFile* pFile);

private:
    int32_t ReadChar()
    {
        if (m_nPushback != NO_CHAR) {
            int32_t c = m_nPushback;
            m_nPushback = NO_CHAR;
            return c;
        }
        for (;;) {
            if (m_bEOF)
                return CHAR_EOF;
            if (m_nBufPos == m_nBufLen && !FillBuffer())
                return CHAR_EOF;
            int32_t c = m_aBuffer[m_nBufPos++];
            if (m_bAfterCR) { // the line feed of a CR LF pair that the buffer's end cut
                m_bAfterCR = false;
                if (c == CHAR_LF)
                    continue;
            }
            if (c == CHAR_LF)
                ++m_nLine;
            if (c == CHAR_CR && !m_bQuoted) {
                // A carriage return ends a line, alone or with the line feed after it.
                ++m_nLine;
                if (m_nBufPos < m_nBufLen) {
                    if (m_aBuffer[m_nBufPos] == CHAR_LF)
                        ++m_nBufPos;
                } else {
                    m_bAfterCR = true;
                }
                return CHAR_LF;
            }
            if (c == 0) {
                m_bEOF = true;
                m_nNulLine = m_nLine + 1;
                m_nNulPos = m_nBufStart + m_nBufPos - 1;
                return CHAR_EOF;
            }
            return c;
        }
    }
    bool FillBuffer();
    /// Of n bytes wanted from the file position nAt, the number before the end set by SetEnd.
    size_t Readable(uint64_t nAt, size_t n) const
    {
        return nAt >= m_nEnd ? 0 : size_t(std::min<uint64_t>(n, m_nEnd - nAt));
    }
    /// Moves the unread bytes to the buffer's start and reads on until n of them are there or the
    /// file ends; the number there.
    size_t Ahead(size_t n);
    int32_t GetTokenView(std::string_view* pItem);
    /// An unquoted item that starts and ends without blanks and is followed by a delimiter or a
    /// line feed within the buffer, taken where it lies into m_vItem; false when the next item is
    /// not of that kind.
    bool TakePlainItem(int32_t* pKind)
    {
        if (m_nPushback != NO_CHAR || m_bEOF || m_bAfterCR || m_nBufPos >= m_nBufLen || m_bFixed)
            return false;
        const uint8_t* b = m_aBuffer.data();
        const size_t nStart = m_nBufPos;
        if (m_abStop[b[nStart]] || m_abQualifier[b[nStart]] || IsBlank(b[nStart]))
            return false;
        size_t i = nStart + 1;
        while (i < m_nBufLen && !m_abStop[b[i]])
            ++i;
        if (i >= m_nBufLen || i - nStart > MAX_ITEM_BYTES || IsBlank(b[i - 1]) ||
            !(b[i] == CHAR_LF || m_abHard[b[i]]))
            return false;
        m_vItem = std::string_view(reinterpret_cast<const char*>(b + nStart), i - nStart);
        m_nBufPos = i + 1;
        m_bBehind = false; // no qualifier closed right before it (that leaves a pushed-back character)
        if (b[i] == CHAR_LF) {
            ++m_nLine;
            m_bAfterHard = false;
            *pKind = TOKEN_ITEM | TOKEN_EOL;
        } else {
            m_bAfterHard = true;
            *pKind = TOKEN_ITEM;
        }
        return true;
    }
    static bool IsBlank(uint8_t c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }
    /// The item into m_sItem; bItem tells whether the call found one.
    int32_t NextToken(bool& bItem);
    /// NextToken where lines are cut at fixed places.
    int32_t NextFixedToken(bool& bItem);
    /// Takes the bytes of an unquoted item up to the next byte that needs a look (a delimiter,
    /// a line end, a carriage return or NUL) from the buffer at once.
    void ScanPlain();
    bool IsSoft(int32_t c) const { return c >= 0 && m_abSoft[size_t(c)]; }
    bool IsHard(int32_t c) const { return c >= 0 && m_abHard[size_t(c)]; }
    bool IsQualifier(int32_t c) const { return c >= 0 && m_abQualifier[size_t(c)]; }
    /// After an item: skips soft delimiters and consumes one hard delimiter; returns the character
    /// that ended the field (a hard delimiter, CHAR_LF or CHAR_EOF) or pushes back the next one and
    /// returns 0.
    int32_t EndField(int32_t c);
    void AddItemChar(int32_t c)
    {
        if (m_bDiscard)
            return;
        if (m_sItem.size() < MAX_ITEM_BYTES)
            m_sItem.push_back(static_cast<char>(c));
        else
            m_bCut = true;
    }
    void TerminateItem();

    static constexpr int32_t NO_CHAR = -2;

    plat::CFile* m_pFile;
    uint64_t m_nBufStart = 0;
    uint64_t m_nEnd = UINT64_MAX; // nothing from this file position on is read
    int32_t m_nNoteAll = 0;       // TOKEN_NOTE_NUMBER for every short number
    bool m_bEOF = false;
    bool m_bAtFileStart = false;
    std::vector<uint8_t> m_aBuffer;
    size_t m_nBufPos = 0;
    size_t m_nBufLen = 0;
    std::string m_sItem;
    std::string_view m_vItem; // the last item: in the buffer or in m_sItem
    bool m_bCut = false;
    int64_t m_nLine = 0;
    int64_t m_nNulLine = 0;
    uint64_t m_nNulPos = 0;
    int32_t m_nOpened = 0;      // the qualifier of the last qualified item
    bool m_bBehind = false;     // the last item began right behind a closing qualifier
    bool m_bNextBehind = false; // the next one does
    int32_t m_nPushback = NO_CHAR;
    bool m_bAfterHard = false; // the last item ended at a hard delimiter: a field is pending
    bool m_bAfterCR = false;   // a line ended at a carriage return that was the buffer's last byte
    bool m_bQuoted = false;    // inside a qualified item: a carriage return is one of its characters
    bool m_abSoft[256] = {};
    bool m_abHard[256] = {};
    bool m_abQualifier[256] = {};
    bool m_abStop[256] = {};
    bool m_bDiscard = false;       // items are read over, not kept
    bool m_bNumbersPlain = false;  // no character of a number is a delimiter, a qualifier or a blank
    uint8_t m_anHard[256] = {};    // 1 for a hard delimiter
    uint8_t m_anSpecial[256] = {}; // 1 for a byte a line must not hold to be counted at once
    // Lines cut at fixed places: the places, the line read, its fields and the next one to give.
    bool m_bFixed = false;
    bool m_bFirstAtBlanks = false; // the first line with items is split at blanks
    bool m_bSplitPending = false;  // that line is still to come
    std::vector<int32_t> m_anFieldStarts;
    std::string m_sLine;
    std::vector<std::pair<size_t, size_t>> m_aFields;
    std::vector<size_t> m_anOffsets;
    size_t m_nNextField = 0;
    int32_t m_nLineEnd = 0; // TOKEN_EOL or TOKEN_EOF after the line's last field
};
