#include "impexp/AsciiDialogs.h"

#include "base/Assert.h"
#include "impexp/FixedWidth.h"
#include "impexp/TextCells.h"
#include "impexp/Tokenizer.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/File.h"
#include "scopes/ScopeInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

bool ReadDlgCount(const std::string& sText, int32_t& n)
{
    int64_t v = 0;
    if (!ReadWholeNumber(sText, v))
        return false;
    n = static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return true;
}

int32_t ReadDlgInt(const std::string& sText)
{
    int32_t n = 0;
    return ReadDlgCount(sText, n) ? n : 0;
}

char QualifierOf(char c)
{
    return c == '"' || c == '\'' ? c : 0;
}

// --- import ----------------------------------------------------------------------------------------

CAsciiImportDlgModel::CAsciiImportDlgModel(CAsciiOptions* pOptions, const CAsciiOptions* pShown)
    : m_pOptions(pOptions), m_Shown(pShown ? *pShown : (pOptions ? *pOptions : CAsciiOptions()))
{
    const CAsciiOptions& o = m_Shown;
    m_sSamples = std::to_string(o.nNumSamples);
    m_sVars = std::to_string(o.nNumVars);
    m_sHeaderLines = std::to_string(o.nHeaderLines);
    m_bVarNames = o.bVarNames;
    m_bSamNames = o.bSamNames;
    m_cNameQualifier = QualifierOf(o.cNameQualifier);
    m_cNumQualifier = QualifierOf(o.cNumQualifier);
    for (char c : o.sDelimiters) {
        if (c == ',')
            m_bComma = true;
        else if (c == ';')
            m_bSemicolon = true;
        else if (c == ' ')
            m_bSpace = true;
        else {
            m_bOther = true;
            m_sOther += c;
        }
    }
    m_sMissing = o.sMissing;
    m_bStream = o.nLayout != ASCII_BLOCK;
}

bool CAsciiImportDlgModel::IsEnabled(int n) const
{
    if (n >= IDC_ASCII_HEADER_LABEL && n <= IDC_ASCII_NAMEQUAL_NONE)
        return !m_bStream;
    if (n >= IDC_ASCII_SAMPLES_LABEL && n <= IDC_ASCII_VARS_SPIN)
        return m_bStream;
    if (n == IDC_ASCII_OTHER_TEXT)
        return m_bOther;
    return true;
}

bool CAsciiImportDlgModel::Refuse(const std::string& sText, int nControl)
{
    InformationMsg("%s", sText.c_str());
    m_nFailed = nControl;
    return false;
}

bool CAsciiImportDlgModel::OnOK()
{
    m_nFailed = 0;
    CAsciiOptions o = m_Shown;
    o.nLayout = m_bStream ? ASCII_STREAM : ASCII_BLOCK;
    if (!m_bStream) {
        // A count that is no whole number is refused as such: read as 0, the header lines would
        // be imported as names and data.
        int32_t nHeader = 0;
        if (!ReadDlgCount(m_sHeaderLines, nHeader))
            return Refuse(WithWholeNumberCommaNote(
                              "The number of header lines must be a whole number larger than or equal to 0",
                              m_sHeaderLines),
                          IDC_ASCII_HEADER);
        if (nHeader < 0)
            return Refuse("The number of header lines must be larger than or equal to 0", IDC_ASCII_HEADER);
        o.nHeaderLines = nHeader;
        o.bVarNames = m_bVarNames;
        o.bSamNames = m_bSamNames;
        o.cNameQualifier = QualifierOf(m_cNameQualifier);
    } else {
        const int32_t nSamples = ReadDlgInt(m_sSamples);
        if (nSamples < 1)
            return Refuse(WithWholeNumberCommaNote("The number of samples must be larger than 0", m_sSamples),
                          IDC_ASCII_SAMPLES);
        const int32_t nVars = ReadDlgInt(m_sVars);
        if (nVars < 1)
            return Refuse(WithWholeNumberCommaNote("The number of variables must be larger than 0", m_sVars),
                          IDC_ASCII_VARS);
        o.nNumSamples = nSamples;
        o.nNumVars = nVars;
    }
    o.cNumQualifier = QualifierOf(m_cNumQualifier);
    std::string d = m_bOther ? m_sOther : std::string();
    if (m_bComma)
        d += ',';
    if (m_bSemicolon)
        d += ';';
    if (m_bSpace)
        d += ' ';
    o.sDelimiters = d;
    o.sMissing = m_sMissing;
    // The fixed places of a blank-aligned table, and single blanks that separate, hold while the
    // delimiters stay those shown.
    if (m_bStream || o.sDelimiters != m_Shown.sDelimiters)
        o.ClearBlankReading();
    if (m_pOptions)
        *m_pOptions = o;
    return true;
}

// --- export ----------------------------------------------------------------------------------------

CAsciiExportDlgModel::CAsciiExportDlgModel(CScopeInfo* pScope, CAsciiOptions* pOptions)
    : m_pScope(pScope), m_pOptions(pOptions),
      m_Shown(pOptions ? *pOptions : CAsciiOptions::FileExportDefaults())
{
    VCHECK(pScope != nullptr, "CAsciiExportDlg::CAsciiExportDlg-1");
    if (m_pScope) {
        m_pScope->FillSamSetCombo(&m_SamSets);
        m_pScope->FillVarSetCombo(&m_VarSets);
        m_pScope->SelectDefaultSamSet(&m_SamSets);
        m_pScope->SelectDefaultXVarSet(&m_VarSets);
    }
    const CAsciiOptions& o = m_Shown;
    m_bVarNames = o.bVarNames;
    m_bSamNames = o.bSamNames;
    const char c = o.sDelimiters.empty() ? ',' : o.sDelimiters[0];
    switch (c) {
    case '\t':
        m_nDelimiter = IDC_ASCII_DELIM_TAB;
        break;
    case '\n':
        m_nDelimiter = IDC_ASCII_DELIM_CRLF;
        break;
    case ' ':
        m_nDelimiter = IDC_ASCII_DELIM_SPACE;
        break;
    case ',':
        m_nDelimiter = IDC_ASCII_DELIM_COMMA;
        break;
    case ';':
        m_nDelimiter = IDC_ASCII_DELIM_SEMICOLON;
        break;
    default:
        m_nDelimiter = IDC_ASCII_DELIM_OTHER;
        m_sOtherDelimiter = std::string(1, c);
        break;
    }
    m_cNameQualifier = QualifierOf(o.cNameQualifier);
    m_cNumQualifier = QualifierOf(o.cNumQualifier);
    m_sMissing = o.sMissing;
    SetStream(o.nLayout != ASCII_BLOCK);
}

void CAsciiExportDlgModel::SetStream(bool bStream)
{
    m_bStream = bStream;
    if (!bStream && m_nDelimiter == IDC_ASCII_DELIM_CRLF)
        m_nDelimiter = IDC_ASCII_DELIM_COMMA;
}

bool CAsciiExportDlgModel::IsEnabled(int n) const
{
    switch (n) {
    case IDC_ASCII_EXP_VARNAMES:
    case IDC_ASCII_EXP_SAMNAMES:
    case IDC_ASCII_NAMEQUAL_GROUP:
    case IDC_ASCII_NAMEQUAL_DOUBLE:
    case IDC_ASCII_NAMEQUAL_SINGLE:
    case IDC_ASCII_NAMEQUAL_NONE:
        return !m_bStream;
    case IDC_ASCII_DELIM_CRLF:
        return m_bStream;
    case IDC_ASCII_DELIM_OTHER_TEXT:
        return m_nDelimiter == IDC_ASCII_DELIM_OTHER;
    case IDC_ASCII_SAMSET_DEFINE:
    case IDC_ASCII_VARSET_DEFINE:
        return static_cast<bool>(GetSetEditorRunner()); // sets are defined in the set editor
    default:
        return true;
    }
}

void CAsciiExportDlgModel::OnDefineSamSet()
{
    if (m_pScope && m_pScope->DefineSamSet(&m_SamSets))
        m_pScope->FillVarSetCombo(&m_VarSets);
}

void CAsciiExportDlgModel::OnDefineVarSet()
{
    if (m_pScope && m_pScope->DefineVarSet(&m_VarSets))
        m_pScope->FillSamSetCombo(&m_SamSets);
}

bool CAsciiExportDlgModel::Refuse(const char* sText, int nControl)
{
    InformationMsg("%s", sText);
    m_nFailed = nControl;
    return false;
}

bool CAsciiExportDlgModel::OnOK()
{
    m_nFailed = 0;
    if (!m_pScope)
        return false;
    const CSet* pVars = m_pScope->GetVarSetFromCombo(&m_VarSets);
    if (!pVars)
        return Refuse("Please select or define a variable set", 0);
    const CSet* pSams = m_pScope->GetSamSetFromCombo(&m_SamSets);
    if (!pSams)
        return Refuse("Please select or define a sample set", 0);
    CAsciiOptions o = m_Shown;
    o.nLayout = m_bStream ? ASCII_STREAM : ASCII_BLOCK;
    if (!m_bStream) {
        o.bVarNames = m_bVarNames;
        o.bSamNames = m_bSamNames;
        o.cNameQualifier = QualifierOf(m_cNameQualifier);
    }
    o.cNumQualifier = QualifierOf(m_cNumQualifier);
    switch (m_nDelimiter) {
    case IDC_ASCII_DELIM_SPACE:
        o.sDelimiters = " ";
        break;
    case IDC_ASCII_DELIM_SEMICOLON:
        o.sDelimiters = ";";
        break;
    case IDC_ASCII_DELIM_TAB:
        o.sDelimiters = "\t";
        break;
    case IDC_ASCII_DELIM_CRLF:
        o.sDelimiters = "\n";
        break;
    case IDC_ASCII_DELIM_OTHER: {
        // One character, written as it is: a byte of its own (not a part of a longer character,
        // not a line end).
        const std::string& d = m_sOtherDelimiter;
        if (d.size() != 1 || static_cast<unsigned char>(d[0]) >= 0x80 || d[0] == '\r' || d[0] == '\n')
            return Refuse("Please specify a single character as delimiter", IDC_ASCII_DELIM_OTHER_TEXT);
        o.sDelimiters = d;
        break;
    }
    default:
        o.sDelimiters = ",";
        break;
    }
    if (m_sMissing.empty())
        return Refuse("You must provide one more characters for representing missing data",
                      IDC_ASCII_MISSING);
    o.sMissing = m_sMissing;
    // Every check passed: the record, then the chosen sets as the defaults.
    if (m_pOptions)
        *m_pOptions = o;
    m_sSamSet = pSams->GetSetName();
    m_sVarSet = pVars->GetSetName();
    m_pScope->StoreDefSamSet(&m_SamSets);
    m_pScope->StoreDefXVarSet(&m_VarSets);
    return true;
}

// --- the look at a text ----------------------------------------------------------------------------

namespace {

constexpr size_t kLookRecords = 50;
/// Past this many bytes the look ends at the next record end once it holds three records; it never
/// reads more than kLookLimit bytes.
constexpr size_t kLookEnough = size_t(1) << 20;
constexpr size_t kLookLimit = size_t(16) << 20;
constexpr size_t kLookChunk = 64 * 1024;

/// The bytes of the first whole records of the text at the file's current position (kept), after
/// nHeaderLines lines. A record ends at a line end outside a double-quoted item, so that a quoted
/// name may hold line breaks. A UTF-8 byte-order mark at the file's start is left out, and so is
/// everything from a NUL byte on.
std::string LookBytes(plat::CFile* pFile, int32_t nHeaderLines)
{
    const uint64_t nPos = pFile->GetPosition();
    std::string bytes;
    size_t at = 0, nStart = 0, nWhole = 0, nRecords = 0;
    int64_t nSkip = std::max<int32_t>(nHeaderLines, 0);
    bool bQuoted = false, bClosed = false, bItemStart = true, bContent = false, bAfterCR = false;
    bool bEnd = false, bInputEnded = false;
    while (!bEnd) {
        if (bytes.size() >= kLookLimit)
            break;
        const size_t nOld = bytes.size();
        bytes.resize(nOld + kLookChunk);
        const size_t nRead = pFile->Read(bytes.data() + nOld, kLookChunk);
        bytes.resize(nOld + nRead);
        if (nOld == 0 && nPos == 0 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            at = nStart = nWhole = 3;
        if (nRead == 0) {
            bInputEnded = true;
            break;
        }
        for (; at < bytes.size() && !bEnd; ++at) {
            const char c = bytes[at];
            if (c == 0) { // the text ends here for the import too
                bytes.resize(at);
                bInputEnded = bEnd = true;
                break;
            }
            const bool bLineEnd = (c == '\n' && !bAfterCR) || c == '\r';
            const bool bPairLF = c == '\n' && bAfterCR;
            if (nSkip > 0) {
                bAfterCR = c == '\r';
                if (bLineEnd && --nSkip == 0)
                    nStart = nWhole = at + 1;
                continue;
            }
            if (bQuoted) {
                if (c == '"') {
                    bQuoted = false;
                    bClosed = true;
                }
                continue;
            }
            if (c == '"' && bClosed) { // a doubled quote inside a quoted item
                bQuoted = true;
                bClosed = false;
                continue;
            }
            bClosed = false;
            bAfterCR = c == '\r';
            if (bPairLF) { // the line feed of a CR LF pair
                if (at == nStart)
                    nStart = at + 1;
                nWhole = at + 1;
                continue;
            }
            if (bLineEnd) {
                if (bContent)
                    ++nRecords;
                nWhole = at + 1;
                bContent = false;
                bItemStart = true;
                bEnd = nRecords >= kLookRecords || (nRecords >= 3 && at - nStart >= kLookEnough);
            } else if (c == '"' && bItemStart) {
                bQuoted = bContent = true;
                bItemStart = false;
            } else if (c == '\t' || c == ';' || c == ',' || c == ' ') {
                bItemStart = true;
                bContent = bContent || c == ';' || c == ',';
            } else {
                bItemStart = false;
                bContent = true;
            }
        }
    }
    pFile->Seek(static_cast<int64_t>(nPos), plat::CFile::begin);
    if (nSkip > 0)
        return std::string();
    const size_t nEnd = bInputEnded ? bytes.size() : nWhole;
    return nEnd > nStart ? bytes.substr(nStart, nEnd - nStart) : std::string();
}

/// An item as the look sees it: its text, whether it was quoted, and what it reads as.
struct SLookItem {
    std::string text;
    bool bQuoted = false;
    bool bBehindQuote = false; ///< it began right behind a closing quote, no delimiter between
    /// A number quoted in a comma text for the comma it holds («"46,4"»): its quotes say nothing of
    /// what it is, and it is judged as the same number unquoted in a text of other delimiters.
    bool bCommaQuoted = false;
    bool bNumber = false; ///< reads as a number (also one out of range)
    bool bValue = false;  ///< reads as a number within range: fValue
    bool bMissing = false;
    float fValue = 0;
    /// A number's shape as it reads: the digits before and after its decimal sign (-1 after for
    /// none) and whether it has an exponent.
    int nInt = 0, nFrac = -1;
    bool bExp = false;
    bool IsText() const { return !text.empty() && !bNumber && !bMissing; }
    /// Quoted by the writer's word: a text, or a number its writer quotes as a text.
    bool QuotedAsText() const { return bQuoted && !bCommaQuoted; }
};
using LookRows = std::vector<std::vector<SLookItem>>;

/// The texts R, pandas, numpy and the spreadsheets write for a missing value (pandas' list).
constexpr std::string_view kMissingTexts[] = {"NA",   "NaN",  "nan",      "-NaN",    "-nan",    "N/A",
                                              "n/a",  "#N/A", "#N/A N/A", "#NA",     "<NA>",    "NULL",
                                              "null", "None", "1.#IND",   "-1.#IND", "1.#QNAN", "-1.#QNAN"};

bool IsKnownMissingText(std::string_view s)
{
    return std::find(std::begin(kMissingTexts), std::end(kMissingTexts), s) != std::end(kMissingTexts);
}

/// Whether an unquoted item stands for a missing value: the record's text or one that R, pandas,
/// numpy and the spreadsheets write.
bool IsMissingText(std::string_view s, const std::string& sMissing)
{
    return s == sMissing || IsKnownMissingText(s);
}

/// How well a delimiter set splits the look's lines.
struct SSplit {
    size_t nRows = 0;    ///< lines with items
    size_t nSplit = 0;   ///< lines of more than one item
    size_t nAlike = 0;   ///< lines of the usual count (a first line of one item less too)
    size_t nExact = 0;   ///< lines of the usual count itself
    size_t nCount = 0;   ///< the usual count of the lines after the first
    size_t nItems = 0;   ///< items after the first line
    size_t nNumbers = 0; ///< of them numbers
    size_t nRemains = 0; ///< items that follow a closing qualifier without a delimiter between
    bool Usable() const { return nCount > 1 && 2 * nSplit >= nRows; }
    /// Every line holds the usual count (a names line one item less).
    bool EveryLineAlike() const { return Usable() && nAlike == nRows; }
    /// Better: usable, then fewer remains behind qualifiers (where a writer quoted its items, a
    /// set that leaves them is not the writer's), then more lines alike, then more lines of the
    /// usual count itself (a set that splits only items of the data leaves the names line one
    /// short), then more numbers.
    bool Beats(const SSplit& b) const
    {
        if (Usable() != b.Usable())
            return Usable();
        if (!Usable())
            return false;
        if (nRemains != b.nRemains)
            return nRemains < b.nRemains;
        auto ratio = [](size_t n, size_t d) { return d ? double(n) / double(d) : 0.0; };
        for (const auto& [mine, theirs] : {std::pair(ratio(nAlike, nRows), ratio(b.nAlike, b.nRows)),
                                           std::pair(ratio(nExact, nRows), ratio(b.nExact, b.nRows)),
                                           std::pair(ratio(nNumbers, nItems), ratio(b.nNumbers, b.nItems))})
            if (mine != theirs)
                return mine > theirs;
        return false;
    }
};

/// The items that the tokenizer, with these delimiters (the tab among them) and qualifiers, makes of
/// what follows a closing qualifier up to the next delimiter.
size_t QualifierRemains(std::string_view bytes, const std::string& delims, const std::string& quals)
{
    auto isDelim = [&](char c) { return delims.find(c) != std::string::npos; };
    size_t n = 0;
    bool bStart = true;
    char q = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (q) {
            if (c != q)
                continue;
            if (i + 1 < bytes.size() && bytes[i + 1] == q) { // a doubled qualifier
                ++i;
                continue;
            }
            q = 0;
            bStart = false;
            const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\n';
            if (!isDelim(next) && next != '\n' && next != '\r')
                ++n;
        } else if (c == '\n' || c == '\r' || isDelim(c)) {
            bStart = true;
        } else if (bStart && quals.find(c) != std::string::npos) {
            q = c;
        } else {
            bStart = false;
        }
    }
    return n;
}

/// The items of each line of the look as the import reads them with these delimiters and
/// qualifiers (a "# " before the first line read over), and how the delimiters split them.
/// *pbDoubleQuoted: an item opened with a double quote.
LookRows ReadLookRows(const std::string& bytes, const std::string& delims, const std::string& quals,
                      const std::string& sMissing, SSplit* pSplit, bool* pbDoubleQuoted,
                      const CAsciiOptions* pBlanks = nullptr)
{
    plat::CMemFile f{std::string_view(bytes)};
    CTokenizer tok(&f, delims.c_str(), quals.c_str());
    tok.SkipCommentMark();
    if (pBlanks) { // the lines as the import reads the blanks: at fixed places, or single blanks
        tok.SetFieldStarts(pBlanks->anFieldStarts, pBlanks->bFirstAtBlanks);
        tok.SetSingleBlanks(pBlanks->bSingleBlanks);
    }
    const bool bDecimalComma = delims.find(',') == std::string::npos;
    LookRows rows(1);
    std::string item;
    bool bDouble = false;
    for (;;) {
        const int32_t t = tok.GetToken(&item);
        if (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED)) {
            SLookItem& it = rows.back().emplace_back();
            it.bQuoted = (t & CTokenizer::TOKEN_QUALIFIED) != 0;
            it.bBehindQuote = tok.BehindQualifier();
            bDouble = bDouble || (it.bQuoted && tok.LastQualifier() == '"');
            SNumberForm form;
            const ENumberItem kind = ReadFloatItem(item, &it.fValue, bDecimalComma || it.bQuoted, &form);
            it.bCommaQuoted = it.bQuoted && !bDecimalComma && kind != ENumberItem::NOT_NUMBER &&
                              item.find(',') != std::string::npos;
            it.bNumber = kind != ENumberItem::NOT_NUMBER;
            it.nInt = form.nIntDigits;
            it.nFrac = form.nFracDigits;
            it.bExp = form.bExponent;
            it.bValue = kind == ENumberItem::NUMBER;
            it.bMissing = !it.bQuoted && !it.bNumber && IsMissingText(item, sMissing);
            it.text = std::move(item);
        }
        if ((t & (CTokenizer::TOKEN_EOL | CTokenizer::TOKEN_EOF)) && !rows.back().empty())
            rows.emplace_back();
        if (t & CTokenizer::TOKEN_EOF)
            break;
    }
    rows.pop_back();
    if (pbDoubleQuoted)
        *pbDoubleQuoted = bDouble;
    if (pSplit) {
        SSplit& sp = *pSplit;
        sp = SSplit();
        sp.nRows = rows.size();
        sp.nRemains = QualifierRemains(bytes, delims, quals);
        std::vector<size_t> later;
        for (size_t i = 0; i < rows.size(); ++i) {
            sp.nSplit += rows[i].size() > 1 ? 1 : 0;
            if (i > 0 || rows.size() == 1)
                later.push_back(rows[i].size());
            if (i > 0)
                for (const SLookItem& it : rows[i]) {
                    ++sp.nItems;
                    sp.nNumbers += it.bNumber ? 1 : 0;
                }
        }
        // The usual count: the most frequent one (the larger on a tie).
        std::sort(later.begin(), later.end());
        size_t nBest = 0;
        for (size_t i = 0; i < later.size();) {
            size_t j = i;
            while (j < later.size() && later[j] == later[i])
                ++j;
            if (j - i >= nBest) {
                nBest = j - i;
                sp.nCount = later[i];
            }
            i = j;
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            sp.nExact += rows[i].size() == sp.nCount ? 1 : 0;
            sp.nAlike += rows[i].size() == sp.nCount || (i == 0 && rows[i].size() + 1 == sp.nCount) ? 1 : 0;
        }
    }
    return rows;
}

/// A copy of the delimiter set without the character c.
std::string Without(const std::string& delims, char c)
{
    std::string s = delims;
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    return s;
}

/// What the items of a text read without the comma as a delimiter tell of the comma, item by item
/// and line by line (CommaReadingAt).
///
/// Where every line is one pair of whole numbers around one comma, the digits after the commas
/// weigh (CCommaPairDigits): decimals where one begins with 0 and has more digits ("1,05"), or
/// where three lines or more of a whole part of 0 alone have parts after the comma of differing
/// lengths ("0,125" "0,25" "0,5"); a second column where one of two digits or more ends in 0
/// beside a part of another length ("3,10" beside "2,25"). A lone ",0" (a whole float as Python
/// writes it, a count of 0) and a whole part of 0 alone (an index from 0) tell nothing. Both or
/// neither: either reading.
///
/// Where every line is one number grouped once with a point after its group («1,293.15») or such a
/// pair («4,295», a whole value as Octave writes it), with one grouped number at least, the comma
/// groups thousands in one column or separates an index from its values: either reading, however
/// the digits fall (Grouped).
class CCommaItems {
public:
    /// An item (bNumber: it reads as a number with a decimal comma; bBehindQuote: it began right
    /// behind a closing quote); false once it shows the comma a delimiter.
    bool Item(std::string_view t, bool bQuoted, bool bNumber, bool bBehindQuote = false)
    {
        const size_t c = t.find(',');
        if (bQuoted || c == std::string_view::npos)
            return true;
        if (bBehindQuote && c == 0) { // a quote pair ends its item: «"0,25",58»
            m_bDelimiter = true;
            return false;
        }
        if (!bNumber && CommasAmongWords(t)) {
            m_bTextComma = m_bLineTextComma = true; // a remark's comma ("measured again, cloudy")
            return true;
        }
        if (!bNumber || c + 1 == t.size() || !IsDigit(t[c + 1])) {
            m_bDelimiter = true;
            return false;
        }
        ++m_nComma;
        m_bLine = true;
        if (m_examples.size() < 2)
            m_examples.emplace_back(t);
        const bool bSigned = t[0] == '-' || t[0] == '+';
        const std::string_view whole = t.substr(bSigned ? 1 : 0);
        const std::string_view before = whole.substr(0, whole.find(','));
        const std::string_view after = whole.substr(whole.find(',') + 1);
        const bool bZero = before.find_first_not_of('0') == std::string_view::npos;
        // One group of thousands before a point ("1,293.15"): a grouped number or an index beside
        // a value, which the lines tell together.
        if (!bSigned && IsGroupedOnce(before, after)) {
            ++m_nGrouped;
            m_Digits.AddWhole(before);
            m_bZeroWhole = m_bZeroWhole || bZero;
            return true;
        }
        // No pair of whole numbers ("1.234,5", "1,5e3"), or a signed 0 that no writer of whole
        // numbers gives ("-0,5").
        if (!Digits(before) || !Digits(after) || (bSigned && bZero)) {
            m_bShown = true;
            return true;
        }
        m_Digits.Add(before, after);
        m_bSigned = m_bSigned || bSigned;
        m_bZeroWhole = m_bZeroWhole || bZero;
        m_bNoGroup = m_bNoGroup || after.size() != 3;
        return true;
    }
    /// The end of a line of nItems items.
    void Line(size_t nItems)
    {
        if (nItems == 0)
            return;
        ++m_nLines;
        m_bSplit = m_bSplit || nItems > 1;
        m_bDelimiter = m_bDelimiter || (m_bLineTextComma && nItems == 1); // the line's one separator
        m_bLineTextComma = false;
        m_bShown = m_bShown || !m_bLine;
        m_bLine = false;
    }
    /// The comma is told without the digits after the commas: a delimiter, or a decimal sign that
    /// the lines or an item show.
    bool Decided() const { return m_bDelimiter || m_bSplit || m_bShown; }
    /// What the comma is; bLook: the items are those of a look at the text's start, where the
    /// digits after the commas decide only when it held the whole text (fewer lines than a look
    /// takes), else the text is read whole (EITHER). A comma among the words of a text separates
    /// nothing where the other delimiters split its line and numbers hold commas; elsewhere it is a
    /// delimiter.
    ECommaReading Reading(bool bLook = false) const
    {
        if (m_bDelimiter || m_nComma == 0 || (m_bTextComma && !m_bSplit))
            return ECommaReading::DELIMITER;
        if (m_bSplit || m_bShown || m_nLines == 1)
            return ECommaReading::DECIMAL;
        if (Grouped() || (bLook && m_nLines >= kLookRecords))
            return ECommaReading::EITHER;
        const bool bDecimal = m_Digits.ShowsDecimals(), bColumns = m_Digits.ShowsColumns();
        if (bDecimal != bColumns)
            return bDecimal ? ECommaReading::DECIMAL : ECommaReading::DELIMITER;
        return ECommaReading::EITHER;
    }
    const std::vector<std::string>& Examples() const { return m_examples; }
    /// Every line one number grouped once with a point after its group or a pair of whole numbers,
    /// one such grouped number at least.
    bool Grouped() const { return m_nGrouped > 0 && !Decided(); }
    /// Two columns are the likelier reading. Of pairs alone: their whole parts count the lines (a
    /// row index; CCommaPairDigits::CountsItems). Of grouped lines: the parts before the commas
    /// count the lines from 0 or 1, or one of them is 0, or a pair's part after its comma is no
    /// group of three digits: no grouped number is written so.
    bool ProposesColumns() const
    {
        if (!Grouped())
            return !m_bSigned && m_Digits.CountsItems();
        return GroupedColumnsWhy() != SCommaPairs::EColumnsWhy::NONE;
    }
    /// Of grouped lines, why two columns are the likelier reading.
    SCommaPairs::EColumnsWhy GroupedColumnsWhy() const
    {
        using W = SCommaPairs::EColumnsWhy;
        return m_Digits.CountsFromStart() ? W::COUNTS
               : m_bZeroWhole             ? W::ZERO
               : m_bNoGroup               ? W::UNGROUPED
                                          : W::NONE;
    }

private:
    static bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
    static bool Digits(std::string_view t) { return !t.empty() && std::all_of(t.begin(), t.end(), IsDigit); }
    /// One to three digits before the comma, three after it, a point and digits.
    static bool IsGroupedOnce(std::string_view before, std::string_view after)
    {
        return before.size() <= 3 && Digits(before) && after.size() >= 5 && after[3] == '.' &&
               Digits(after.substr(0, 3)) && Digits(after.substr(4));
    }
    /// Every comma of a text stands between words: no digit beside it, a letter before it.
    static bool CommasAmongWords(std::string_view t)
    {
        for (size_t c = t.find(','); c != std::string_view::npos; c = t.find(',', c + 1)) {
            const unsigned char before = c > 0 ? static_cast<unsigned char>(t[c - 1]) : 0;
            if (c == 0 || IsDigit(char(before)) || (c + 1 < t.size() && IsDigit(t[c + 1])) ||
                !(std::isalpha(before) || before >= 0x80))
                return false;
        }
        return true;
    }

    size_t m_nComma = 0, m_nLines = 0;
    bool m_bDelimiter = false, m_bSplit = false, m_bShown = false, m_bLine = false;
    bool m_bTextComma = false, m_bLineTextComma = false;
    CCommaPairDigits m_Digits;           // of the pairs of whole numbers
    bool m_bSigned = false;              // one of them with a sign
    std::vector<std::string> m_examples; // the first items that hold a comma
    // The numbers grouped once ("1,293.15"); a part of 0 before a comma, a pair whose part after the
    // comma is no group of three.
    size_t m_nGrouped = 0;
    bool m_bZeroWhole = false, m_bNoGroup = false;
};

/// What the comma is where the look's text is read at the delimiters `other` (the tab among them)
/// instead: every unquoted item that holds a comma (one at least) reads as a number with a decimal
/// comma inside it, and the lines show it (DECIMAL): `other` splits them (the commas lie inside
/// their fields), or, one item to a line, a line holds no comma (a name above the column, a whole
/// value in it), the text is a single value, or an item is no pair of whole numbers around one
/// comma (a mark between groups, an exponent, a signed 0). Where every line is such a pair, the
/// digits after the commas decide (CCommaItems); where they tell nothing, or both, the text reads
/// both ways (EITHER). Else the comma separates (DELIMITER): an item that ends with its comma
/// ("1, 2") was ended by it.
ECommaReading CommaReadingAt(const std::string& bytes, const std::string& other, const std::string& quals,
                             const std::string& sMissing, CCommaItems* pItems = nullptr)
{
    CCommaItems own;
    CCommaItems& items = pItems ? *pItems : own;
    for (const std::vector<SLookItem>& r :
         ReadLookRows(bytes, other + "\t", quals, sMissing, nullptr, nullptr)) {
        for (const SLookItem& it : r)
            if (!items.Item(it.text, it.bQuoted, it.bNumber, it.bBehindQuote))
                return ECommaReading::DELIMITER;
        items.Line(r.size());
    }
    return items.Reading(true);
}

/// What the comma of a delimiter set is (CommaReadingAt) read without it, or read at one of the
/// other sets (the look's candidates without a comma: a semicolon or a blank that splits the lines
/// where the comma lies inside their items): DECIMAL where one of them shows it, else EITHER where
/// one of them reads both ways.
ECommaReading CommaReading(const std::string& bytes, const std::string& delims, const std::string& quals,
                           const std::string& sMissing, const std::vector<std::string>& others = {})
{
    const std::string without = Without(delims, ',');
    ECommaReading reading = CommaReadingAt(bytes, without, quals, sMissing);
    for (const std::string& o : others) {
        if (reading == ECommaReading::DECIMAL)
            break;
        if (o == without)
            continue;
        const ECommaReading at = CommaReadingAt(bytes, o, quals, sMissing);
        if (at != ECommaReading::DELIMITER)
            reading = at;
    }
    return reading;
}

/// Whether a blank added to the delimiters `narrow` would only cut items, not the table: `narrow`
/// (its rows, `split` how it splits them), leaving nothing behind closing qualifiers, gives every
/// line one count, so that a blank inside its items is part of them ("Sample 1", "1.234,50 €"); or
/// the blank cuts no item of the lines of its usual count and splits only lines that hold more
/// texts than numbers (titles above the table).
bool BlankCutsOnlyItems(const LookRows& rows, const SSplit& split, bool bDecimalComma)
{
    if (!split.Usable() || split.nRemains > 0)
        return false;
    if (split.EveryLineAlike())
        return true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<SLookItem>& r = rows[i];
        size_t nNum = 0, nText = 0;
        bool bCut = false;
        auto count = [&](std::string_view piece) {
            float f = 0;
            (ReadFloatItem(piece, &f, bDecimalComma) != ENumberItem::NOT_NUMBER ? nNum : nText) += 1;
        };
        for (const SLookItem& it : r) {
            if (it.bQuoted || it.text.find(' ') == std::string::npos) {
                count(it.text);
                continue;
            }
            bCut = true;
            for (size_t b = 0; b < it.text.size();) {
                const size_t e = std::min(it.text.find(' ', b), it.text.size());
                if (e > b)
                    count(std::string_view(it.text).substr(b, e - b));
                b = e + 1;
            }
        }
        const bool bTableRow = r.size() == split.nCount || (i == 0 && r.size() + 1 == split.nCount);
        if (bCut && (bTableRow || nNum >= nText))
            return false;
    }
    return true;
}

/// Whether the delimiters hold one that separates the items otherwise than as blanks do.
bool HoldsHardDelimiter(const std::string& delims)
{
    return delims.find_first_not_of(" \t") != std::string::npos;
}

/// The rows of the look read with a candidate set of delimiters as the import would read them:
/// with the tab, except that for a set of a hard delimiter (a comma, a semicolon, a character of
/// its own) a tab is a delimiter only where the lines hold tabs and split at least as well with it
/// as without it (a tab inside a note of a comma text is part of that note). *pbTab: the tab
/// separates.
LookRows CandidateRows(const std::string& bytes, const std::string& delims, const std::string& quals,
                       const std::string& sMissing, SSplit* pSplit, bool* pbTab = nullptr)
{
    SSplit with;
    LookRows rows = ReadLookRows(bytes, delims + "\t", quals, sMissing, &with, nullptr);
    bool bTab = true;
    if (delims.find('\t') == std::string::npos && HoldsHardDelimiter(delims) &&
        bytes.find('\t') != std::string::npos) {
        SSplit without;
        LookRows plain = ReadLookRows(bytes, delims, quals, sMissing, &without, nullptr);
        if (without.Beats(with)) {
            rows = std::move(plain);
            with = without;
            bTab = false;
        }
    }
    if (pSplit)
        *pSplit = with;
    if (pbTab)
        *pbTab = bTab;
    return rows;
}

/// The delimiters of the look: of the record's own set, tab, semicolon, comma and blank (in this
/// order on a tie), the one that splits the lines best (SSplit::Beats) read as the import reads
/// them (CandidateRows: a tab inside the fields of a comma or semicolon text is part of them),
/// leaving out a set whose comma cuts decimal-comma numbers, and a set with the blank where the
/// set without it reads the lines and the blank only cuts items (BlankCutsOnlyItems); the record's
/// set when none splits them (without its comma when that cuts numbers).
std::string ChooseDelimiters(const std::string& bytes, const CAsciiOptions& record, const std::string& quals)
{
    std::vector<std::string> candidates;
    const std::string sRecord = Without(record.sDelimiters, '\t');
    if (sRecord != "" && sRecord != ";" && sRecord != "," && sRecord != " ")
        candidates.push_back(sRecord);
    for (const char* c : {"", ";", ",", " "})
        candidates.emplace_back(c);
    std::vector<std::string> withoutComma;
    for (const std::string& c : candidates)
        if (c.find(',') == std::string::npos)
            withoutComma.push_back(c);
    auto commaCuts = [&](const std::string& c) {
        return c.find(',') != std::string::npos &&
               CommaReading(bytes, c, quals, record.sMissing, withoutComma) == ECommaReading::DECIMAL;
    };
    const std::string* pBest = nullptr;
    SSplit best;
    bool bCommaCuts = false;
    for (const std::string& c : candidates) {
        if (commaCuts(c)) {
            bCommaCuts = true;
            continue;
        }
        if (c.find(' ') != std::string::npos) {
            const std::string narrow = Without(c, ' ');
            SSplit split;
            const LookRows rows = CandidateRows(bytes, narrow, quals, record.sMissing, &split);
            if (!commaCuts(narrow) && BlankCutsOnlyItems(rows, split, narrow.find(',') == std::string::npos))
                continue;
        }
        SSplit split;
        CandidateRows(bytes, c, quals, record.sMissing, &split);
        if (split.Beats(best)) {
            best = split;
            pBest = &c;
        }
    }
    if (pBest)
        return *pBest;
    return bCommaCuts ? Without(record.sDelimiters, ',') : record.sDelimiters;
}

/// Whether the numbers of a row run as an even axis: six at least, every step of one sign and a
/// whole multiple of the smallest (a gap), most steps that smallest one, within a unit of the last
/// digit written (nFrac digits after the decimal sign; integers exactly) and the float's own
/// precision.
bool IsEvenRun(const std::vector<double>& v, int nFrac)
{
    if (v.size() < 6)
        return false;
    double dMin = HUGE_VAL, dMax = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const double d = v[i] - v[i - 1];
        if (d == 0 || (d > 0) != (v[1] > v[0]))
            return false;
        dMin = std::min(dMin, std::fabs(d));
    }
    for (double x : v)
        dMax = std::max(dMax, std::fabs(x));
    const double tol = (nFrac > 0 ? 1.01 * std::pow(10.0, -nFrac) : 0) + 1e-6 * dMax;
    if (dMin <= tol)
        return false;
    size_t nSmallest = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const double d = std::fabs(v[i] - v[i - 1]);
        const double k = std::round(d / dMin);
        if (std::fabs(d - k * dMin) > tol * (k + 1))
            return false;
        nSmallest += k == 1 ? 1 : 0;
    }
    return 2 * nSmallest > v.size() - 1;
}

/// The numbers of a row from item `from` on, and the most digits after a decimal sign among them;
/// false when one of them is no number within range.
bool NumbersOf(const std::vector<SLookItem>& r, size_t from, std::vector<double>& v, int* pnFrac)
{
    v.clear();
    *pnFrac = -1;
    for (size_t j = from; j < r.size(); ++j) {
        if (!r[j].bValue)
            return false;
        v.push_back(double(r[j].fValue));
        *pnFrac = std::max(*pnFrac, r[j].nFrac);
    }
    return true;
}

/// A first row of three numbers at least (after a corner item that is no number) that differs
/// from the rows below in a way they never show: other digits (in every column the numbers below,
/// two at least, agree on their count of digits before or after the decimal sign or on an
/// exponent, and the first row's number has another: wavelengths above absorbances, numpy's names
/// above its %.18e), or an even axis that no row below follows (IsEvenRun: wavelengths,
/// wavenumbers, times, with gaps). Above a single row, both beginning with a text (a sample name
/// under a corner), numbers that run one way with other digits than the number below each (a
/// spectrum of one sample under its wavelengths). A first row that merely runs one way, or stands
/// apart in magnitude, is data.
bool IsAxisRow(const LookRows& rows)
{
    if (rows.size() < 2 || rows[0].empty())
        return false;
    const std::vector<SLookItem>& first = rows[0];
    const size_t c0 = first[0].bNumber ? 0 : 1;
    std::vector<double> axis;
    int nFrac = -1;
    if (!NumbersOf(first, c0, axis, &nFrac) || axis.size() < 3)
        return false;
    // The rows below begin with a name where the first row has a corner or where they do.
    auto fromOf = [&](const std::vector<SLookItem>& r) {
        return !r.empty() && (c0 == 1 || !r[0].bNumber) ? 1 : 0;
    };
    // One row below, a sample name beside its numbers as the first row has a text: the numbers of
    // the first row run one way.
    const bool bOneSample = rows.size() == 2 && c0 == 1 && first[0].IsText() && !rows[1].empty() &&
                            rows[1][0].IsText() && rows[1].size() == first.size() &&
                            std::adjacent_find(axis.begin(), axis.end(), [&](double a, double b) {
                                return (b > a) != (axis[1] > axis[0]) || a == b;
                            }) == axis.end();
    const size_t nBelow = bOneSample ? 1 : 2;
    bool bOtherDigits = true;
    for (size_t j = c0; j < first.size() && bOtherDigits; ++j) {
        const SLookItem& f = first[j];
        std::vector<const SLookItem*> below;
        for (size_t i = 1; i < rows.size(); ++i)
            if (j < rows[i].size() && j >= size_t(fromOf(rows[i])) && rows[i][j].bValue)
                below.push_back(&rows[i][j]);
        auto agreeApart = [&](auto part) {
            return std::all_of(below.begin(), below.end(),
                               [&](const SLookItem* d) { return part(*d) == part(*below[0]); }) &&
                   part(f) != part(*below[0]);
        };
        bOtherDigits = below.size() >= nBelow && (agreeApart([](const SLookItem& d) { return d.nInt; }) ||
                                                  agreeApart([](const SLookItem& d) { return d.nFrac; }) ||
                                                  agreeApart([](const SLookItem& d) { return d.bExp; }));
    }
    if (bOtherDigits)
        return true;
    if (!IsEvenRun(axis, nFrac))
        return false;
    std::vector<double> row;
    for (size_t i = 1; i < rows.size(); ++i) {
        std::vector<SLookItem> numbers;
        for (size_t j = size_t(fromOf(rows[i])); j < rows[i].size(); ++j)
            if (rows[i][j].bValue)
                numbers.push_back(rows[i][j]);
        int n = -1;
        if (NumbersOf(numbers, 0, row, &n) && IsEvenRun(row, n))
            return false;
    }
    return true;
}

/// Every row below the first holds one item more than the first (R's names line above rows that
/// begin with their row names), unless that item is an empty last one in every row (a delimiter
/// that ends each line).
bool NamesOneShort(const LookRows& rows)
{
    if (rows.size() < 2 || rows[0].empty())
        return false;
    const size_t n = rows[0].size();
    bool bTrailing = true;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].size() != n + 1)
            return false;
        bTrailing = bTrailing && rows[i].back().text.empty() && !rows[i].back().bQuoted;
    }
    return !bTrailing;
}

/// An empty corner above a first column that counts the rows from 0 or 1 (pandas' index).
bool CornerAboveIndex(const LookRows& rows)
{
    if (rows.size() < 2 || rows[0].size() < 2 || !rows[0][0].text.empty() || rows[1].empty())
        return false;
    const float fFirst = rows[1][0].fValue;
    if (!rows[1][0].bValue || (fFirst != 0 && fFirst != 1))
        return false;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].empty() || !rows[i][0].bValue ||
            double(rows[i][0].fValue) != double(fFirst) + double(i - 1))
            return false;
    return true;
}

/// Whether any item of the rows [b, e) is a number.
bool AnyNumber(LookRows::const_iterator b, LookRows::const_iterator e)
{
    return std::any_of(b, e, [](const std::vector<SLookItem>& r) {
        return std::any_of(r.begin(), r.end(), [](const SLookItem& it) { return it.bNumber; });
    });
}

/// Whether any item of the rows below the first is a number.
bool NumbersBelow(const LookRows& rows)
{
    return AnyNumber(rows.begin() + (rows.empty() ? 0 : 1), rows.end());
}

/// A table of texts (no number below the first row) whose first row holds, in two columns at least,
/// a text in every column that no row below holds in that column: names above their values.
bool NamesAboveTexts(const LookRows& rows)
{
    if (rows.size() < 2 || rows[0].size() < 2 || NumbersBelow(rows))
        return false;
    const std::vector<SLookItem>& first = rows[0];
    for (size_t j = 0; j < first.size(); ++j) {
        if (!first[j].IsText())
            return false;
        for (size_t i = 1; i < rows.size(); ++i)
            if (j < rows[i].size() && rows[i][j].text == first[j].text)
                return false;
    }
    return true;
}

/// "First row is variable names" for the rows.
bool LookVarNames(const LookRows& rows)
{
    if (rows.size() < 2)
        return false;
    const std::vector<SLookItem>& first = rows[0];
    auto rowsBelow = [&](auto pred) {
        return std::any_of(rows.begin() + 1, rows.end(), [&](const std::vector<SLookItem>& r) {
            return std::any_of(r.begin(), r.end(), pred);
        });
    };
    // One item short of every row below (R's rule).
    if (NamesOneShort(rows))
        return true;
    // A quoted first row above numbers that are not quoted: texts by their writer's word.
    if (std::all_of(first.begin(), first.end(), [](const SLookItem& it) { return it.QuotedAsText(); }) &&
        rowsBelow([](const SLookItem& it) { return it.bNumber && !it.QuotedAsText(); }))
        return true;
    // A text above a column whose other lines hold numbers; where the first row holds numbers too,
    // only when no line below holds a text among numbers (a value written as a text, "<0.1", is of
    // the data's own shape).
    auto numbersIn = [&](size_t j) {
        return std::any_of(rows.begin() + 1, rows.end(),
                           [&](const std::vector<SLookItem>& r) { return j < r.size() && r[j].bNumber; });
    };
    const bool bFirstNumbers =
        std::any_of(first.begin(), first.end(), [](const SLookItem& it) { return it.bNumber; });
    const bool bTextsAmongNumbers =
        std::any_of(rows.begin() + 1, rows.end(), [&](const std::vector<SLookItem>& r) {
            for (size_t j = 0; j < r.size(); ++j)
                if (r[j].IsText() && numbersIn(j))
                    return true;
            return false;
        });
    if (!bFirstNumbers || !bTextsAmongNumbers)
        for (size_t j = 0; j < first.size(); ++j)
            if (first[j].IsText() && numbersIn(j))
                return true;
    // An empty corner above a column of texts, or above an index that counts the rows.
    if (!first.empty() && first[0].text.empty() &&
        std::all_of(rows.begin() + 1, rows.end(),
                    [](const std::vector<SLookItem>& r) { return !r.empty() && r[0].IsText(); }))
        return true;
    if (CornerAboveIndex(rows) || NamesAboveTexts(rows))
        return true;
    return IsAxisRow(rows);
}

/// "First column is sample names" for the rows, the first of them names when bVarNames.
bool LookSamNames(const LookRows& rows, bool bVarNames)
{
    const size_t nFirst = bVarNames ? 1 : 0;
    if (rows.size() <= nFirst)
        return false;
    const auto data = std::vector<std::vector<SLookItem>>(rows.begin() + std::ptrdiff_t(nFirst), rows.end());
    if (!std::all_of(data.begin(), data.end(), [](const std::vector<SLookItem>& r) { return r.size() >= 2; }))
        return false;
    // A names line one item short of every row: the rows begin with their names.
    if (bVarNames && NamesOneShort(rows))
        return true;
    // Quoted first items beside numbers that are not quoted, under a quoted corner (or a names line
    // without a corner): texts by their writer's word.
    const bool bPlainBeside = std::any_of(data.begin(), data.end(), [](const std::vector<SLookItem>& r) {
        return std::any_of(r.begin() + 1, r.end(),
                           [](const SLookItem& it) { return it.bNumber && !it.QuotedAsText(); });
    });
    const bool bQuotedFirst = std::all_of(
        data.begin(), data.end(), [](const std::vector<SLookItem>& r) { return r[0].QuotedAsText(); });
    const bool bCornerQuoted =
        !bVarNames || rows[0].empty() || rows[0][0].bQuoted || rows[0].size() + 1 == data[0].size();
    // Quoted numbers first under a name of their own are a column of codes (R's character column
    // "1.1"); row names stand under an empty corner.
    const bool bNamedCodes =
        bVarNames && !rows[0].empty() && !rows[0][0].text.empty() && rows[0].size() == data[0].size() &&
        std::all_of(data.begin(), data.end(), [](const std::vector<SLookItem>& r) { return r[0].bNumber; });
    if (bQuotedFirst && bPlainBeside && bCornerQuoted && !bNamedCodes)
        return true;
    // An empty corner above a column of names (row numbers, as pandas and spreadsheets write them).
    if (bVarNames && !rows[0].empty() && rows[0][0].text.empty() && rows[0].size() >= 2 &&
        std::all_of(data.begin(), data.end(),
                    [](const std::vector<SLookItem>& r) { return !r[0].text.empty(); }))
        return true;
    // First items that are no numbers, texts among them; in a table of texts only when no two are
    // alike (else the first column is one of its categories).
    if (!AnyNumber(data.begin(), data.end())) {
        std::vector<std::string_view> first;
        for (const std::vector<SLookItem>& r : data)
            first.push_back(r[0].text);
        std::sort(first.begin(), first.end());
        if (std::adjacent_find(first.begin(), first.end()) != first.end())
            return false;
    }
    return std::none_of(data.begin(), data.end(),
                        [](const std::vector<SLookItem>& r) { return r[0].bNumber; }) &&
           std::any_of(data.begin(), data.end(),
                       [](const std::vector<SLookItem>& r) { return r[0].IsText(); });
}

/// A code of NA's own shape: two capital letters (a country's code), of which "NA" is one
/// (Namibia). Beside codes of one letter ("M", "F"; "A", "B", "O") or of other lengths, NA is R's
/// missing value.
bool IsTwoLetterCode(std::string_view s)
{
    return s.size() == 2 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

/// Whether the rows' columns of unquoted texts (every column but those of numbers or quoted texts,
/// and the sample names) hold R's bare NA as a missing value: where the text is laid out as R
/// writes it (a names line one item short of every row, or an empty corner above an index that
/// counts the rows from 1); or, in a text that holds numbers beside its sample names, where NA
/// stands in a column alone or beside other texts that are not all codes of its own shape
/// (IsTwoLetterCode). bVarNames: the first row is the names, which are no items of their columns.
bool BareNaAmongTexts(const LookRows& rows, const std::vector<bool>& numeric, bool bVarNames, bool bSamNames)
{
    const size_t nFirst = bVarNames ? 1 : 0;
    const bool bRLayout =
        bVarNames && (NamesOneShort(rows) || (CornerAboveIndex(rows) && rows[1][0].fValue == 1));
    const size_t nFrom = bSamNames ? 1 : 0;
    const bool bNumbers =
        std::any_of(rows.begin() + std::ptrdiff_t(std::min(nFirst, rows.size())), rows.end(),
                    [&](const std::vector<SLookItem>& r) {
                        return std::any_of(r.begin() + std::ptrdiff_t(std::min(nFrom, r.size())), r.end(),
                                           [](const SLookItem& it) { return it.bNumber; });
                    });
    struct SColumn {
        size_t nNa = 0;
        bool bOtherTexts = false, bNonCode = false;
    };
    std::vector<SColumn> columns;
    for (size_t i = nFirst; i < rows.size(); ++i)
        for (size_t j = nFrom; j < rows[i].size(); ++j) {
            const SLookItem& it = rows[i][j];
            if ((j < numeric.size() && numeric[j]) || it.bQuoted || it.text.empty())
                continue;
            columns.resize(std::max(columns.size(), j + 1));
            SColumn& c = columns[j];
            if (it.text == "NA") {
                ++c.nNa;
            } else if (it.IsText()) {
                c.bOtherTexts = true;
                c.bNonCode = c.bNonCode || !IsTwoLetterCode(it.text);
            }
        }
    return std::any_of(columns.begin(), columns.end(), [&](const SColumn& c) {
        return c.nNa > 0 && (bRLayout || (bNumbers && (!c.bOtherTexts || c.bNonCode)));
    });
}

/// The text of a missing value where the rows hold one unquoted in a column of numbers or of
/// quoted texts (R quotes every text and writes NA bare): the record's own when they hold it so,
/// else the text of R, pandas or a spreadsheet they hold so most often; else "NA" where R's bare NA
/// stands among unquoted texts (BareNaAmongTexts); the record's when they hold none.
std::string LookMissingText(const LookRows& rows, const std::string& sMissing, bool bVarNames, bool bSamNames)
{
    std::vector<bool> numeric;
    for (const std::vector<SLookItem>& r : rows)
        for (size_t j = 0; j < r.size(); ++j)
            if (r[j].bValue || (r[j].bQuoted && r[j].IsText())) {
                numeric.resize(std::max(numeric.size(), j + 1));
                numeric[j] = true;
            }
    std::vector<std::pair<std::string_view, size_t>> uses;
    for (const std::vector<SLookItem>& r : rows)
        for (size_t j = 0; j < r.size() && j < numeric.size(); ++j) {
            const SLookItem& it = r[j];
            if (!numeric[j] || it.bQuoted)
                continue;
            if (!sMissing.empty() && it.text == sMissing)
                return sMissing;
            if (!IsKnownMissingText(it.text))
                continue;
            auto u =
                std::find_if(uses.begin(), uses.end(), [&](const auto& p) { return p.first == it.text; });
            if (u == uses.end())
                uses.emplace_back(it.text, 1);
            else
                ++u->second;
        }
    if (uses.empty())
        return BareNaAmongTexts(rows, numeric, bVarNames, bSamNames) ? std::string("NA") : sMissing;
    return std::string(std::max_element(uses.begin(), uses.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                       })->first);
}

// --- the lines above the table ---

/// Title lines are looked for among this many lines.
constexpr size_t kTitleLines = 20;

/// The lines of the look (a line feed, a carriage return or the pair ends one), each with the
/// offset of its first byte.
std::vector<std::pair<size_t, std::string_view>> LookLines(std::string_view bytes)
{
    std::vector<std::pair<size_t, std::string_view>> lines;
    size_t b = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (i < bytes.size() || i > b)
            lines.emplace_back(b, bytes.substr(b, i - b));
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++i;
        b = i + 1;
    }
    return lines;
}

/// A record of the look: its bytes and the line (from 0) it begins on.
struct SLookRecord {
    std::string_view text;
    size_t nLine = 0;
};

/// The records of the look: a line end inside an item that a double quote opens (at the start of
/// the record or after a tab, semicolon, comma or blank) is part of the record, as the tokenizer
/// reads it.
std::vector<SLookRecord> LookRecords(std::string_view bytes)
{
    std::vector<SLookRecord> records;
    size_t b = 0, nLine = 0, nFirst = 0;
    bool bQuoted = false, bItemStart = true;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool bEnd = c == '\n' || c == '\r';
        const size_t nEndLen = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        if (bQuoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"')
                ++i;
            else if (c == '"')
                bQuoted = false;
            else if (bEnd) {
                i += nEndLen - 1;
                ++nLine;
            }
            continue;
        }
        if (bEnd) {
            records.push_back({bytes.substr(b, i - b), nFirst});
            i += nEndLen - 1;
            b = i + 1;
            nFirst = ++nLine;
            bItemStart = true;
        } else if (c == '"' && bItemStart) {
            bQuoted = true;
            bItemStart = false;
        } else {
            bItemStart = c == '\t' || c == ';' || c == ',' || c == ' ';
        }
    }
    if (b < bytes.size())
        records.push_back({bytes.substr(b), nFirst});
    return records;
}

/// The delimiter of a spreadsheet's first line "sep=X", or 0.
char SepLineDelimiter(std::string_view line)
{
    if (line.size() < 5 || line.substr(0, 4) != "sep=")
        return 0;
    const char c = line[4];
    const bool bRest = line.find_first_not_of(" \t", 5) == std::string_view::npos;
    const bool bFit = c != '"' && c != '\'' && c != '\0' && !std::isalnum(static_cast<unsigned char>(c));
    return bRest && bFit ? c : 0;
}

/// The delimiter set of a "sep=" line (the tab is always one).
std::string SepLineSet(char c)
{
    return c == '\t' ? std::string() : std::string(1, c);
}

/// What the look finds above the table.
struct SHead {
    int32_t nLines = 0;         ///< lines to skip
    char cSep = 0;              ///< the delimiter of a "sep=" first line
    bool bCommentNames = false; ///< the line after them, a comment, holds the names
    bool bNoNames = false;      ///< the names were skipped with a line below them
};

/// The records of the text below the lines already skipped, read line by line as the table is.
class CHeadRecords {
public:
    CHeadRecords(const std::string& rest, const std::string& delims, const std::string& quals,
                 const std::string& sMissing, size_t nCount)
        : m_Records(LookRecords(rest)), m_sDelims(delims), m_sQuals(quals), m_sMissing(sMissing), n(nCount)
    {}
    size_t Size() const { return m_Records.size(); }
    /// The line (from 0) record k begins on.
    size_t Line(size_t k) const { return m_Records[k].nLine; }
    bool Blank(size_t k) const
    {
        return m_Records[k].text.find_first_not_of(" \t") == std::string_view::npos;
    }
    /// The first record after k that is not blank (Size() for none).
    size_t Next(size_t k) const
    {
        size_t j = k + 1;
        while (j < Size() && Blank(j))
            ++j;
        return j;
    }
    std::vector<SLookItem> Items(size_t k) const
    {
        LookRows r =
            ReadLookRows(std::string(m_Records[k].text), m_sDelims, m_sQuals, m_sMissing, nullptr, nullptr);
        return r.empty() ? std::vector<SLookItem>() : std::move(r[0]);
    }
    /// The records from k on that are not blank.
    LookRows From(size_t k) const
    {
        LookRows from;
        for (size_t j = k; j < Size(); ++j)
            if (!Blank(j))
                from.push_back(Items(j));
        return from;
    }
    static bool NumberLike(const SLookItem& it) { return it.bNumber || it.bMissing; }
    static size_t Count(const std::vector<SLookItem>& r, bool (*pred)(const SLookItem&))
    {
        return size_t(std::count_if(r.begin(), r.end(), pred));
    }
    /// Of the table's count of items (or one less) and no number.
    bool NoNumberInShape(const std::vector<SLookItem>& r) const
    {
        return (r.size() == n || r.size() + 1 == n) && Count(r, NumberLike) == 0;
    }
    /// A text or two padded to the table's shape: no number, texts in half of it at most.
    bool Padded(const std::vector<SLookItem>& r) const
    {
        return NoNumberInShape(r) && 2 * Count(r, [](const SLookItem& it) { return !it.text.empty(); }) <= n;
    }
    /// An upper level of names above the names (pandas' MultiIndex columns): no number, a name
    /// that spans two columns side by side.
    bool Spans(const std::vector<SLookItem>& r) const
    {
        if (!NoNumberInShape(r))
            return false;
        for (size_t j = 2; j < r.size(); ++j)
            if (!r[j].text.empty() && r[j].text == r[j - 1].text)
                return true;
        return false;
    }
    /// A line of names: no number, a name past the first item.
    bool Names(const std::vector<SLookItem>& r) const
    {
        return NoNumberInShape(r) &&
               std::any_of(r.begin() + std::min<ptrdiff_t>(1, ptrdiff_t(r.size())), r.end(),
                           [](const SLookItem& it) { return !it.text.empty(); });
    }
    /// The name of the index alone (its other items empty), as pandas writes it below the names.
    bool IndexName(const std::vector<SLookItem>& r) const
    {
        return !r.empty() && r.size() <= n && r[0].IsText() &&
               std::all_of(r.begin() + 1, r.end(),
                           [](const SLookItem& it) { return it.text.empty() && !it.bQuoted; });
    }

private:
    std::vector<SLookRecord> m_Records;
    const std::string& m_sDelims;
    const std::string& m_sQuals;
    const std::string& m_sMissing;

public:
    const size_t n; ///< the table's count of items
};

/// Whether record k of the head, one of the table's count (or one less), is a title: a text or two
/// padded to the table's shape above the names or above another line of no number, over more such
/// padded lines.
bool IsPaddedTitle(const CHeadRecords& h, size_t k, const std::vector<SLookItem>& r)
{
    if (!h.Padded(r))
        return false;
    size_t j = h.Next(k);
    while (j < h.Size() && h.Padded(h.Items(j)))
        j = h.Next(j);
    if (j >= h.Size())
        return false;
    const std::vector<SLookItem> below = h.Items(j);
    if (std::none_of(below.begin(), below.end(),
                     [](const SLookItem& it) { return CHeadRecords::NumberLike(it) || it.text.empty(); }))
        return true;
    return r.size() == h.n && LookVarNames(h.From(j));
}

/// Whether the items of a line are numbers (or missing values) where those of another line are, as
/// far as both go; an empty item is a missing value beside either («s2,,1.02» below «s1,12.5»).
bool KindsAlike(const std::vector<SLookItem>& a, const std::vector<SLookItem>& b)
{
    auto empty = [](const SLookItem& it) { return it.text.empty() && !it.bQuoted; };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!empty(a[i]) && !empty(b[i]) && CHeadRecords::NumberLike(a[i]) != CHeadRecords::NumberLike(b[i]))
            return false;
    return true;
}

/// Whether record k of the head, one item longer than the table's count, is of the table: a line
/// of names with no number over a line of data (a last name over no value, a remark column), or a
/// line whose items are numbers where those of the line below are (a remark past its values). The
/// line of data below holds a number and is as wide as the table or wider, or narrower with its
/// items of the kinds of the next line as wide as the table (a line whose last values are left
/// off).
bool LongerLineOfTable(const CHeadRecords& h, size_t k, const std::vector<SLookItem>& r)
{
    const size_t j = h.Next(k);
    if (r.size() != h.n + 1 || j >= h.Size())
        return false;
    const std::vector<SLookItem> below = h.Items(j);
    const size_t nBelow = CHeadRecords::Count(below, CHeadRecords::NumberLike);
    if (nBelow == 0)
        return false;
    if (below.size() < h.n) { // the first line below that holds the table's count tells
        size_t next = h.Next(j);
        while (next < h.Size() && h.Items(next).size() < h.n)
            next = h.Next(next);
        if (next >= h.Size() || !KindsAlike(below, h.Items(next)))
            return false;
    }
    if (CHeadRecords::Count(r, CHeadRecords::NumberLike) == 0)
        return std::any_of(r.begin(), r.end(), [](const SLookItem& it) { return it.IsText(); });
    return KindsAlike(below, r);
}

/// The head from the names line k on: upper levels of names above it (CHeadRecords::Spans) are
/// skipped, and the last line of names above the table holds the names. A line that names the index
/// alone below the names cannot be skipped apart from them: after levels of names, or below a names
/// line one item short in which it is the only item (pandas' to_string), the names are skipped with
/// it. The count of lines to skip (from the start of the records) and whether the names went too.
std::pair<size_t, bool> LinesAboveTable(const CHeadRecords& h, size_t k)
{
    size_t names = k;
    for (size_t j = h.Next(names); j < h.Size() && h.Spans(h.Items(names)) && h.Names(h.Items(j));
         j = h.Next(names))
        names = j;
    const size_t j = h.Next(names);
    if (j < h.Size() && h.Next(j) < h.Size()) {
        const std::vector<SLookItem> index = h.Items(j);
        const bool bShort = h.Items(names).size() + 1 == h.n && index.size() == 1;
        if (h.IndexName(index) && (names > k || bShort))
            return {h.Line(h.Next(j)), true};
    }
    return {h.Line(names), false};
}

/// TabSeparatesItems for the look's bytes and delimiters that hold no tab and a hard delimiter.
bool TabSeparatesBytes(const std::string& bytes, const std::string& delims, const std::string& quals,
                       const std::string& sMissing)
{
    if (bytes.find('\t') == std::string::npos)
        return false;
    bool bTab = true;
    CandidateRows(bytes, delims, quals, sMissing, nullptr, &bTab);
    return bTab;
}

/// The delimiters the rows of the look are read with: the proposal's, with the tab where it
/// separates their items.
std::string ReadingDelimiters(const std::string& bytes, const std::string& delims, const std::string& quals,
                              const std::string& sMissing)
{
    if (delims.find('\t') != std::string::npos)
        return delims;
    if (!HoldsHardDelimiter(delims) || TabSeparatesBytes(bytes, delims, quals, sMissing))
        return delims + "\t";
    return delims;
}

/// The lines above the table: a spreadsheet's "sep=" line; lines that begin with '#' (the last of
/// them the names when it holds the table's count of items, as numpy writes its header); title
/// lines; upper levels of names and a line of the index's name (LinesAboveTable). A title line of
/// another count of items than the table's (or one less) holds more texts than numbers and is no
/// line of the table one item longer (LongerLineOfTable); one of the table's count (or one less) is
/// padded (IsPaddedTitle). Title lines are looked for only above a table of numbers, and a line of
/// the table's shape that holds a number, or a line of names, is never one. The lines are read as
/// the table's rows are: a tab inside the fields of a comma text separates nothing.
SHead LookHead(const std::string& bytes, const CAsciiOptions& record, const std::string& quals)
{
    SHead head;
    const auto lines = LookLines(bytes);
    size_t at = 0;
    if (!lines.empty() && (head.cSep = SepLineDelimiter(lines[0].second)) != 0)
        at = 1;
    size_t nComments = 0;
    while (at + nComments < lines.size() && !lines[at + nComments].second.empty() &&
           lines[at + nComments].second[0] == '#')
        ++nComments;
    if (at + nComments >= lines.size())
        nComments = 0; // no table below them
    const size_t nTop = at + nComments;
    if (nTop >= lines.size())
        return head;
    const std::string rest = bytes.substr(lines[nTop].first);
    const std::string delims =
        ReadingDelimiters(rest, head.cSep ? SepLineSet(head.cSep) : ChooseDelimiters(rest, record, quals),
                          quals, record.sMissing);
    SSplit split;
    const LookRows table = ReadLookRows(rest, delims, quals, record.sMissing, &split, nullptr);
    const CHeadRecords h(rest, delims, quals, record.sMissing, split.nCount);
    const size_t n = h.n;
    if (nComments > 0 && n > 0) {
        const LookRows comment = ReadLookRows(std::string(lines[nTop - 1].second), delims, quals,
                                              record.sMissing, nullptr, nullptr);
        if (!comment.empty() && comment[0].size() == n) {
            head.nLines = int32_t(nTop - 1);
            head.bCommentNames = true;
            return head;
        }
    }
    head.nLines = int32_t(nTop);
    if (n < 1 || !NumbersBelow(table))
        return head;
    for (size_t k = 0; k < h.Size() && h.Line(k) < kTitleLines; ++k) {
        if (h.Blank(k))
            continue;
        if (h.Next(k) >= h.Size())
            break;
        const std::vector<SLookItem> r = h.Items(k);
        const size_t nNum = CHeadRecords::Count(r, CHeadRecords::NumberLike),
                     nText = CHeadRecords::Count(r, [](const SLookItem&it) { return it.IsText(); });
        const bool bTitle = r.size() != n && r.size() + 1 != n
                                ? (nNum == 0 || nNum < nText) && !LongerLineOfTable(h, k, r)
                                : IsPaddedTitle(h, k, r);
        if (!bTitle) {
            const auto [nLines, bNoNames] = LinesAboveTable(h, k);
            head.nLines = int32_t(nTop + nLines);
            head.bNoNames = bNoNames;
            return head;
        }
    }
    return head; // no line of the table in reach: nothing more is skipped
}

} // namespace

bool TabSeparatesItems(plat::CFile* pFile, const CAsciiOptions& o)
{
    if (o.sDelimiters.find('\t') != std::string::npos || !HoldsHardDelimiter(o.sDelimiters))
        return true;
    if (!pFile || CTokenizer::KindOfText(pFile) != CTokenizer::TEXT_PLAIN)
        return true;
    std::string quals;
    for (char q : {o.cNameQualifier, o.cNumQualifier})
        if (q && quals.find(q) == std::string::npos)
            quals += q;
    const std::string bytes = LookBytes(pFile, o.nLayout == ASCII_BLOCK ? o.nHeaderLines : 0);
    return TabSeparatesBytes(bytes, o.sDelimiters, quals, o.sMissing);
}

SCommaPairs LookAtCommaPairs(plat::CFile* pFile, const CAsciiOptions& o)
{
    SCommaPairs pairs;
    if (!pFile || o.nLayout != ASCII_BLOCK || o.sDelimiters.find(',') == std::string::npos ||
        !o.anFieldStarts.empty() || CTokenizer::KindOfText(pFile) != CTokenizer::TEXT_PLAIN)
        return pairs;
    std::string quals = "\"";
    for (char q : {o.cNameQualifier, o.cNumQualifier})
        if (q && quals.find(q) == std::string::npos)
            quals += q;
    const std::string other = Without(o.sDelimiters, ',');
    CCommaItems look;
    pairs.reading = CommaReadingAt(LookBytes(pFile, o.nHeaderLines), other, quals, o.sMissing, &look);
    if (pairs.reading != ECommaReading::EITHER)
        return pairs;
    // The look holds the first records: a line past them may show what the comma is.
    CCommaItems all;
    const uint64_t nPos = pFile->GetPosition();
    {
        CTokenizer tok(pFile, (other + "\t").c_str(), quals.c_str());
        tok.SkipLines(std::max<int32_t>(o.nHeaderLines, 0));
        size_t nItems = 0;
        std::string_view item;
        for (bool bGo = true; bGo && !all.Decided();) {
            const int32_t t = tok.GetToken(&item);
            if (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED)) {
                ++nItems;
                float f = 0;
                bGo =
                    all.Item(item, (t & CTokenizer::TOKEN_QUALIFIED) != 0,
                             ReadFloatItem(item, &f, true) != ENumberItem::NOT_NUMBER, tok.BehindQualifier());
            }
            if (t & (CTokenizer::TOKEN_EOL | CTokenizer::TOKEN_EOF)) {
                all.Line(nItems);
                nItems = 0;
            }
            bGo = bGo && !(t & CTokenizer::TOKEN_EOF);
        }
    }
    pFile->Seek(static_cast<int64_t>(nPos), plat::CFile::begin);
    pairs.reading = all.Reading();
    if (pairs.reading == ECommaReading::EITHER) {
        pairs.examples = look.Examples();
        pairs.bGrouped = all.Grouped();
        pairs.bIndex = all.ProposesColumns();
        if (pairs.bGrouped)
            pairs.why = all.GroupedColumnsWhy();
    }
    return pairs;
}

CAsciiOptions ProposeAsciiImportOptions(plat::CFile* pFile, const CAsciiOptions& record)
{
    if (!pFile || CTokenizer::KindOfText(pFile) != CTokenizer::TEXT_PLAIN)
        return record;
    CAsciiOptions o = record;
    std::string bytes = LookBytes(pFile, 0);
    if (bytes.empty())
        return record;

    // The qualifiers the import will know, with the double quote.
    std::string quals = "\"";
    for (char q : {record.cNameQualifier, record.cNumQualifier})
        if (q && quals.find(q) == std::string::npos)
            quals += q;
    // Block layout: the lines above the table, then the look at the table below them.
    SHead head;
    if (record.nLayout == ASCII_BLOCK) {
        head = LookHead(bytes, record, quals);
        o.nHeaderLines = head.nLines;
        if (head.nLines > 0)
            bytes = LookBytes(pFile, head.nLines);
        if (bytes.empty())
            return o;
    }
    o.sDelimiters = head.cSep ? SepLineSet(head.cSep) : ChooseDelimiters(bytes, record, quals);
    // The rows as the import reads them: a tab inside the fields of a comma or semicolon text
    // separates nothing.
    const std::string reading = ReadingDelimiters(bytes, o.sDelimiters, quals, record.sMissing);
    bool bDoubleQuoted = false;
    const LookRows rows = ReadLookRows(bytes, reading, quals, record.sMissing, nullptr, &bDoubleQuoted);
    if (rows.empty()) {
        o.sDelimiters = record.sDelimiters;
        return o;
    }
    if (bDoubleQuoted) {
        o.cNameQualifier = '"';
        // A writer that quotes numbers which need no quotes quotes its missing values too (R's
        // quoted row names aside).
        if (std::any_of(rows.begin() + 1, rows.end(), [](const std::vector<SLookItem>& r) {
                return std::any_of(r.begin() + std::min<ptrdiff_t>(1, ptrdiff_t(r.size())), r.end(),
                                   [](const SLookItem& it) {
                                       return it.bQuoted && it.bNumber &&
                                              it.text.find_first_of(",;\t ") == std::string::npos;
                                   });
            }))
            o.cNumQualifier = '"';
    }
    o.bVarNames = !head.bNoNames && (head.bCommentNames || LookVarNames(rows));
    o.bSamNames = LookSamNames(rows, o.bVarNames);
    o.sMissing = LookMissingText(rows, record.sMissing, o.bVarNames, o.bSamNames);
    // Blanks that every line of the text shows to separate otherwise than as runs: the names are
    // looked for in the lines as they read so (a first line of numbers that touch is no line of
    // names one item short).
    const SBlankLook look = LookAtBlanks(pFile, o);
    ApplyBlankLook(look, o);
    if ((look.kind == SBlankLook::PLACES || look.kind == SBlankLook::SINGLE) && o.nHeaderLines > 0 &&
        !head.bNoNames && !head.bCommentNames) {
        // A line above the table taken for a title, whose count of items split at runs of blanks
        // is not the usual one of lines with blank fields, is its names line when it fits the
        // fields, or splits at single blanks as every line does (one item short: R's names).
        CAsciiOptions up = o;
        --up.nHeaderLines;
        const SBlankLook above = LookAtBlanks(pFile, up);
        const bool bFits = look.kind == SBlankLook::PLACES
                               ? above.kind == SBlankLook::PLACES && !above.fixed.bFirstAtBlanks &&
                                     above.fixed.anStarts.size() == look.fixed.anStarts.size()
                               : above.kind == SBlankLook::SINGLE && above.nSingle == look.nSingle;
        if (bFits) {
            ApplyBlankLook(above, up);
            o = up;
            bytes = LookBytes(pFile, o.nHeaderLines);
        }
    }
    if (!o.anFieldStarts.empty() || o.bSingleBlanks) {
        const LookRows read = ReadLookRows(bytes, reading, quals, record.sMissing, nullptr, nullptr, &o);
        if (!read.empty()) {
            o.bVarNames = !head.bNoNames && (head.bCommentNames || LookVarNames(read));
            o.bSamNames = LookSamNames(read, o.bVarNames);
        }
    }
    return o;
}
