/*
 * Reads JCAMP-DX spectra into a table and writes a table back out as JCAMP-DX text. An import
 * takes two passes: a scan checks a file's header and records its sizes and axis, then the reading
 * pass requires the same sizes, decodes the data blocks in order into one float matrix and
 * delivers it to the target. Both passes go through an index of labels built when the text is
 * loaded, and they share the position of the current block, the line-end character and the last
 * error. Faults in a readable table are collected and put to the user as one question before any
 * cell is delivered. The export builds the whole text in memory, choosing a Y factor for each
 * sample, and touches the destination when that text is complete.
 */
#include "impexp/Jcamp.h"

#include "impexp/ExportFailure.h"
#include "impexp/JcampAsdf.h"
#include "impexp/TextCells.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/InstrumentInfo.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/SafeSave.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Indexed directly by the JCERR_ codes in Fail, so the order of the entries is fixed by those
// codes. The placeholders of an entry have to agree with the arguments its case in Fail passes; an
// entry without a case is shown as it stands.
const char* const kErrText[17] = {
    "General file IO error",
    "Label %s missing in block number %d",
    "General JCAMP format error",
    "Not enough memory to store the matrix",
    "Illegal character \"%c\" in line %d",
    "Unexpected end of file %s",
    "Illegal ##BLOCKS= value: %d",
    "Tabular data XYDATA or XYPOINTS required",
    "Unexpected label in line %d",
    "X names are required",
    "X name error: \"%s\" (must be number)",
    "First line too long in JCAMP-DX file",
    "Illegal number string \"%s\" in line %d",
    "Number string \"%s\" too long in line %d",
    "Illegal NPOINTS value in data block number %d",
    "JCAMP X-values are different from other files in group",
    "Format error in ##CONCENTRATIONS data",
};

// 2^28 is 268,435,456 cells, which at 4 bytes a float is a matrix of 1 GiB. The scan and the
// reading pass both test against it in 64-bit arithmetic before the matrix is allocated, so a
// large product of columns and blocks cannot wrap around: 1,000 columns in 300,000 blocks are
// refused.
constexpr int64_t kMaxCells = int64_t(1) << 28;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Line ends count as blanks here, so TrimRight and IsNumber drop a trailing CR or LF together with
// spaces and tabs.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A text is written as cp1252 when all of it fits, else as UTF-8 unchanged, never as a mixture.
// FileText is the counterpart on reading: it tries UTF-8 first and falls back to cp1252.
std::string ToFileText(const std::string& utf8)
{
    std::string out;
    return plat::Utf8ToCp1252(utf8, out) ? out : utf8;
}

/// The float nearest to d: up to half a unit above the largest float a value still rounds to it;
/// false beyond (or for NaN).
bool NearestFloat(double d, float* pf)
{
    // The negated comparison also refuses NaN, for which any comparison is false. Between FLT_MAX
    // and this bound the result is set to FLT_MAX with the sign of d instead of being converted,
    // because C++ leaves the conversion of a double beyond the float range undefined.
    if (!(std::fabs(d) < 3.4028235677973366e38))
        return false;
    *pf = std::fabs(d) > FLT_MAX ? std::copysign(FLT_MAX, float(d > 0 ? 1 : -1)) : float(d);
    return true;
}

/// A text read from a file: valid UTF-8 as it is (the writer uses it for what cp1252 cannot hold),
/// else cp1252. A UTF-8 character cut by a length limit at the end is dropped.
std::string FileText(std::string_view s)
{
    if (IsValidUtf8(s))
        return std::string(s);
    // Steps back over the continuation bytes at the end, so that lead - 1 is the place of the byte
    // that opens the last character. For the bytes 61 C3 A9 C3 no step is taken, the last C3 is
    // that opening byte, and the text before it, "aé", is returned.
    size_t lead = s.size();
    while (lead > 0 && s.size() - lead < 4 && (static_cast<uint8_t>(s[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0 && static_cast<uint8_t>(s[lead - 1]) >= 0xC0) {
        const std::string_view head = s.substr(0, lead - 1);
        // The part before the cut must hold a non-ASCII character itself, since that is the
        // evidence for UTF-8. The cp1252 bytes of "café" end in E9, which also looks like the
        // start of a UTF-8 character; with plain ASCII "caf" before it the text goes to the cp1252
        // branch and keeps its last letter.
        if (IsValidUtf8(head) && std::any_of(head.begin(), head.end(), [](char c) { return c & 0x80; }))
            return std::string(head);
    }
    return plat::Cp1252ToUtf8(s);
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    return s;
}

int Ask(const std::string& text, unsigned type)
{
    return plat::Hooks().MessageBox(text, type, 0);
}

/// Why the value of a factor's label gives no factor (0, no number, out of range, a text that is
/// not wholly a number), naming the label, the data block (counted from 1) and what it would make
/// of the table; empty when it gives one.
std::string NoFactor(const char* label, int32_t nDataBlock, const std::string& sText, double d,
                     const char* what)
{
    const std::string t = spectrum::Trim(sText);
    const std::string sOf = StrFormat("The %s of data block number %d", label, int(nDataBlock));
    // The value d comes from the caller, who may have read it from the leading part of the text. A
    // usable d is therefore not enough: the whole text has to be a number too, or the refusal
    // quotes it.
    if (d != 0 && std::isfinite(d))
        return CJcampUtil::IsNumber(t) ? std::string() : sOf + ", \"" + FileText(t) + "\", is not a number.";
    // Separates a zero that was written from a number that merely came out as 0 or infinite.
    // "0.0E5" has no digit from 1 to 9 before its exponent and is reported as 0; "1E-400" has one
    // and is reported as giving no factor.
    const std::string_view mantissa = std::string_view(t).substr(0, t.find_first_of("eE"));
    const bool bZero =
        CJcampUtil::IsNumber(t) && mantissa.find_first_of("123456789") == std::string_view::npos;
    return sOf + (bZero ? std::string(" is 0: ") : ", \"" + FileText(t) + "\", gives no factor: ") + what;
}

/// A count of a header (##NPOINTS=, ##BLOCKS=) in *pn, saturated to 32 bits; when its text is no
/// whole number, why not (empty when it is one).
std::string NoCount(const std::string& sText, int32_t* pn)
{
    const std::string t = spectrum::Trim(sText);
    if (!CJcampUtil::IsNumber(t))
        return "is not a number";
    const double d = spectrum::LeadingDouble(t);
    // The test is on the value and not on the spelling: "100.0" and "1E2" both give 100, while
    // "12.5" is refused. *pn is written on success alone, and a count such as 3E9 is saturated
    // because converting it to 32 bits directly would be undefined.
    if (d != std::floor(d))
        return "is not a whole number";
    *pn = d >= double(INT32_MAX) ? INT32_MAX : d <= double(INT32_MIN) ? INT32_MIN : int32_t(d);
    return {};
}

/// The refusal of a data block's "##NPOINTS=" whose text is no whole number.
std::string NoPoints(int32_t nDataBlock, const std::string& sText, const std::string& why)
{
    return StrFormat("The ##NPOINTS= of data block number %d, \"", int(nDataBlock)) +
           FileText(spectrum::Trim(sText)) + "\", " + why + ".";
}

} // namespace

// Decides whether a file can join the group that ref opened; a null ref means that there is
// nothing to compare with yet. Counts, Y names and table form must be equal, while the two ends of
// the X axis may differ by a tolerance. For point tables ReadXYValues later compares the X values
// one by one as floats.
bool IsJcampCompatible(const CJcampFile* ref, const CJcampFile& f)
{
    if (!ref)
        return true;
    if (f.m_nNoOfX != ref->m_nNoOfX || f.m_nNoOfY != ref->m_nNoOfY || f.m_YVarNames != ref->m_YVarNames ||
        f.m_nDataFormat != ref->m_nDataFormat)
        return false;
    double step = ref->m_nNoOfX > 1 ? std::fabs(ref->m_dLastX - ref->m_dFirstX) / (ref->m_nNoOfX - 1) : 0;
    double scale = std::max({std::fabs(ref->m_dFirstX), std::fabs(ref->m_dLastX), 1e-30});
    // A thousandth of the step: with 101 points from 400 to 500 the step is 1 and the ends may
    // differ by 0.001. A single point, or equal ends, has no step, so a millionth of the larger
    // end is used instead, 0.0005 at X = 500; the floor of 1e-30 keeps that scale above zero when
    // both ends are 0.
    double tol = step > 0 && std::isfinite(step) ? 1e-3 * step : 1e-6 * scale;
    return std::fabs(f.m_dFirstX - ref->m_dFirstX) <= tol && std::fabs(f.m_dLastX - ref->m_dLastX) <= tol;
}

CJcampUtil::CJcampUtil() = default;

// Records the code and its formatted message and returns false in all cases, so a bool method can
// write "return Fail(...)". Methods that return an int, with 0 for success, write "Fail(...) ? 0 :
// 1", which therefore gives 1.
bool CJcampUtil::Fail(int32_t nCode, const std::string& s, int64_t n)
{
    m_nJcError = nCode;
    // The bound 16 repeats the size of kErrText, so the two have to change together. A code
    // outside the table borrows the general format text but is still stored in m_nJcError as it
    // came.
    const char* fmt = nCode >= 0 && nCode <= 16 ? kErrText[nCode] : kErrText[JCERR_FORMAT];
    switch (nCode) {
    case JCERR_LAB:
        m_sErrMsg = StrFormat(fmt, s.c_str(), int(n));
        break;
    case JCERR_CHAR:
        m_sErrMsg = StrFormat(fmt, s.empty() ? ' ' : s[0], int(n));
        break;
    case JCERR_EOF:
    case JCERR_XNAME:
        m_sErrMsg = StrFormat(fmt, s.c_str());
        break;
    case JCERR_BLOCKS:
    case JCERR_UNEXPLAB:
    case JCERR_NPOINTS:
        m_sErrMsg = StrFormat(fmt, int(n));
        break;
    case JCERR_NUMBER:
    case JCERR_NUMLEN:
        m_sErrMsg = StrFormat(fmt, s.c_str(), int(n));
        break;
    // Texts without placeholders are copied and not formatted. A new entry that has a placeholder
    // needs a case above, or its percent sign would appear in the message.
    default:
        m_sErrMsg = fmt;
    }
    return false;
}

// For messages that name the label and the text at fault more closely than the table of fixed
// texts can. It returns false as Fail does, so the two are interchangeable in a return statement.
bool CJcampUtil::FailWith(int32_t nCode, const std::string& sText)
{
    m_nJcError = nCode;
    m_sErrMsg = sText;
    return false;
}

// Sets how many bytes of scanned text may stay in memory between the scan and the reading pass.
// Zero drops what is held; a smaller budget above zero leaves the held texts alone and merely
// stops KeepText from adding more until there is room.
void CJcampUtil::KeepScannedTexts(size_t nBudget)
{
    m_nKeptBudget = nBudget;
    if (nBudget == 0) {
        m_Kept.clear();
        m_nKeptBytes = 0;
    }
}

void CJcampUtil::KeepText(const std::string& sPath)
{
    // The inner minimum keeps the unsigned subtraction from wrapping when more is held than the
    // budget now allows; the room left is then 0. With a budget of 100 and 70 bytes held, a text
    // of 40 bytes exceeds the 30 left and is not kept, so Open reads that file from disk again.
    if (m_nKeptBudget == 0 || m_sText.size() > m_nKeptBudget - std::min(m_nKeptBudget, m_nKeptBytes))
        return;
    SKeptText& k = m_Kept[sPath];
    // Takes off the size of a text already held under the same path before it is replaced; for a
    // new entry that size is 0. m_nKeptBytes thus stays the sum of the held texts' sizes, without
    // the labels.
    m_nKeptBytes -= k.sText.size();
    k.sText = std::move(m_sText);
    k.labels = std::move(m_Labels);
    k.cEol = m_cEol;
    m_nKeptBytes += k.sText.size();
    // A string that has been moved from holds an unspecified value, so both members are cleared to
    // be empty for certain.
    m_sText.clear();
    m_Labels.clear();
}

// Makes sPath the current text: its characters, its line-end character and its label index are set
// together, because the other methods use the three as one. The path is also kept for the question
// put to the user about faults.
bool CJcampUtil::Open(const std::string& sPath)
{
    m_sTextPath = sPath;
    m_nCountedPos = 0; // LineAt counts in the new text
    m_nCountedLine = 1;
    // A held text is used up by being opened: it is moved out, its size taken off the count and
    // its entry erased. A second Open of the same path reads the disk.
    if (auto it = m_Kept.find(sPath); it != m_Kept.end()) {
        // Scanned before: its text and labels as the scan found them.
        m_sText = std::move(it->second.sText);
        m_Labels = std::move(it->second.labels);
        m_cEol = it->second.cEol;
        m_nKeptBytes -= m_sText.size();
        m_Kept.erase(it);
        return true;
    }
    m_sText = spectrum::ReadRegularFile(sPath);
    m_cEol = 0;
    if (m_sText.empty())
        return Fail(JCERR_FORMAT);
    // The line end is what the last CR or LF of the first 1024 bytes makes with the byte after it.
    for (size_t i = std::min<size_t>(m_sText.size(), 1024); i-- > 0;) {
        const char c = m_sText[i];
        // Looks one byte past the 1024-byte window when necessary, so a CR LF pair split by the
        // window's edge is still recognised as a pair.
        const char next = i + 1 < m_sText.size() ? m_sText[i + 1] : 0;
        if (c == '\r' || c == '\n') {
            // Of a two-byte line end the second byte is chosen, so for CR LF it is LF. One byte
            // past m_cEol is then the first character of the next line, which is what ReadValue
            // and ReadNumber count on when they skip a comment.
            m_cEol = c == '\r' ? (next == '\n' ? '\n' : '\r') : (next == '\r' ? '\r' : '\n');
            break;
        }
    }
    if (m_cEol == 0)
        return Fail(JCERR_FIRSTLINE);
    // Has to follow the choice of m_cEol, since the index uses it to find where a comment ends.
    IndexLabels();
    return true;
}

// Counts from the start of the text at each call, which suits its use in errors that end the
// reading. LineAt gives the same number but remembers its place, for messages that come in series.
int32_t CJcampUtil::LineNumber(size_t nPos) const
{
    nPos = std::min(nPos, m_sText.size());
    return int32_t(std::count(m_sText.begin(), m_sText.begin() + std::ptrdiff_t(nPos), m_cEol) + 1);
}

// Fills m_Labels in ascending order of position, which FindLabel needs for its binary search.
// "##Data Type= X" is collected as "##DATATYPE=", so the labels passed to FindLabel must be
// written in that reduced form, in capitals and without blanks, "/", "-" or "_".
void CJcampUtil::IndexLabels()
{
    // One pass over the file: every "##" label and every "$$" pair with its collected text (blanks,
    // "/", "-" and "_" dropped, upper case, up to and including the first "="). A "##" after a
    // "$$" on the same line is part of a comment.
    m_Labels.clear();
    const std::string& t = m_sText;
    const size_t n = t.size();
    size_t i = 0;
    // The next "#" and the next "$" are remembered and searched for again only when i has passed
    // them. A file without any "$" is thus searched for it once and not again for each label.
    size_t nHash = t.find('#'), nDollar = t.find('$'); // the next of each from i on (npos: none)
    while (i + 1 < n) {
        if (nHash < i)
            nHash = t.find('#', i);
        if (nDollar < i)
            nDollar = t.find('$', i);
        i = std::min(nHash, nDollar);
        if (i == std::string::npos || i + 1 >= n)
            break;
        const char c = t[i];
        // A single "#" or "$" is ordinary text; a label or comment needs the character twice.
        if (t[i + 1] != c) {
            ++i;
            continue;
        }
        SLabel l;
        l.nPos = i;
        l.cKind = c;
        l.sColl.assign(2, c);
        size_t j = i + 2;
        // The limit of 127 characters stops a label that lacks its "=" from collecting the rest of
        // the file.
        while (j < n && l.sColl.size() < 127) {
            // A second pair of the same character before any "=" ends the label here, so that the
            // second pair is indexed as a label in its own right.
            if (j + 1 < n && t[j] == c && t[j + 1] == c)
                break;
            const char ch = t[j++];
            if (ch == ' ' || ch == '/' || ch == '-' || ch == '_')
                continue;
            l.sColl += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (ch == '=')
                break;
        }
        // The value starts here, directly after the "=" where there is one; ReadValue skips the
        // blanks that follow.
        l.nAfter = j;
        m_Labels.push_back(std::move(l));
        if (c == '$') { // a comment: on to its line end
            size_t e = t.find(m_cEol, i);
            if (e == std::string::npos)
                break;
            i = e;
        } else {
            i = j;
        }
    }
}

// Returns 0 when the label is found and 1 when it is not. The search starts at nStart and, unless
// bAcrossBlocks is set, stops at the next "##END=" or "##TITLE=", so a label missing from one
// block is not taken from the next. With bQuiet an absent label sets the code but leaves the
// message as it was.
int CJcampUtil::FindLabel(const char* sLabel, std::string* pValue, size_t nMaxLen, size_t nStart,
                          bool bAcrossBlocks, SFound* pFound, int32_t nBlockNo, bool bQuiet)
{
    const std::string_view label(sLabel);
    const char kind = label.starts_with("$$") ? '$' : '#';
    auto missing = [&]() {
        if (bQuiet) {
            m_nJcError = JCERR_LAB;
            return 1;
        }
        return Fail(JCERR_LAB, std::string(label), nBlockNo) ? 0 : 1;
    };
    auto it = std::lower_bound(m_Labels.begin(), m_Labels.end(), nStart,
                               [](const SLabel& l, size_t pos) { return l.nPos < pos; });
    for (; it != m_Labels.end(); ++it) {
        const SLabel& l = *it;
        // The match is tested before the end of the block is, so a search for "##TITLE=" finds one
        // although that label also ends a block. Comparing the beginning is enough to match the
        // whole name because both texts carry the "=" that closes it.
        if (l.cKind == kind && l.sColl.size() >= label.size() &&
            l.sColl.compare(0, label.size(), label) == 0) {
            if (pFound) {
                pFound->nLabelPos = l.nPos;
                pFound->nAfter = l.nAfter;
            }
            if (pValue)
                ReadValue(l.nAfter, nMaxLen, pValue);
            return 0;
        }
        if (l.cKind == '#' && !bAcrossBlocks &&
            (l.sColl.rfind("##END=", 0) == 0 || l.sColl.rfind("##TITLE=", 0) == 0))
            return missing();
    }
    // The end of the file ends a block as "##END=" does.
    if (!bAcrossBlocks)
        return missing();
    // Reached by searches across blocks alone. They report the end of the file and not a missing
    // label, which keeps the outcome apart from JCERR_LAB, the code FindOptional treats as
    // harmless.
    return Fail(JCERR_EOF, "") ? 0 : 1;
}

// Collects a value from just after its label up to the next "##", the length limit or a line that
// begins with "$". Line ends inside the value are dropped with nothing in their place: "abc" on
// one line and "def" on the next give "abcdef". Blanks at the end are cut after the limit has been
// applied.
void CJcampUtil::ReadValue(size_t pos, size_t nMaxLen, std::string* pValue) const
{
    const std::string& t = m_sText;
    const size_t n = t.size();
    std::string out;
    while (pos < n && (t[pos] == ' ' || t[pos] == '\t'))
        ++pos;
    while (pos < n && out.size() < nMaxLen) {
        const char ch = t[pos];
        if (ch == '#' && pos + 1 < n && t[pos + 1] == '#')
            break;
        if (ch == '$') {
            // With m_bIncludeSampleNo set the "$" itself is dropped and the text after it stays in
            // the value. Otherwise a "$", single or double, drops the rest of its line and reading
            // goes on with the next line.
            if (m_bIncludeSampleNo) {
                ++pos;
                continue;
            }
            size_t e = t.find(m_cEol, pos);
            if (e == std::string::npos)
                break;
            pos = e + 1;
            continue;
        }
        if (ch == '\r' || ch == '\n') {
            ++pos;
            continue;
        }
        out += ch;
        ++pos;
        // A line end followed by a line that begins with "$" ends the value.
        size_t q = pos;
        // Two different characters, CR LF or LF CR, are one line end, while two equal ones are
        // two. In the second case an empty line lies between and the test for "$" does not see
        // past it.
        if (q < n && (t[q] == '\r' || t[q] == '\n')) {
            char first = t[q++];
            if (q < n && (t[q] == '\r' || t[q] == '\n') && t[q] != first)
                ++q;
            if (q < n && t[q] == '$')
                break;
        }
    }
    *pValue = TrimRight(out);
}

// Searches the current block and has three outcomes: true when the label is found; false with
// *pbFailed false when it is absent; false with *pbFailed true for another error. An absent label
// counts as no error, so the code and the message are reset and the value is emptied, which lets
// callers use the value without looking at the result.
bool CJcampUtil::FindOptional(const char* sLabel, std::string* pValue, size_t nMaxLen, int32_t nBlockNo,
                              bool* pbFailed)
{
    *pbFailed = false;
    if (FindLabel(sLabel, pValue, nMaxLen, m_nBlockStart, false, nullptr, nBlockNo, true) == 0)
        return true;
    if (m_nJcError == JCERR_LAB) {
        m_nJcError = JCERR_OK;
        m_sErrMsg.clear();
        if (pValue)
            pValue->clear();
        return false;
    }
    *pbFailed = true;
    return false;
}

// Accepts a text that is a number from end to end, blanks around it aside: "5.", ".5" and
// "+1.5E-3" pass, while ".", "E5", "1E", "1.2.3" and "12a" do not. Words such as "inf" fail at the
// first character. A comma is refused as well, so callers that allow decimal commas replace it
// beforehand.
bool CJcampUtil::IsNumber(std::string_view s, bool* pbDecimals)
{
    if (pbDecimals)
        *pbDecimals = false;
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    if (a == b)
        return false;
    const char c0 = s[a];
    if (!(IsDigit((c0)) || c0 == '+' || c0 == '-' || c0 == '.'))
        return false;
    int nPoints = 0, nDigits = 0;
    size_t i = a;
    for (; i < b && s[i] != 'E' && s[i] != 'e'; ++i) {
        const char c = s[i];
        if (c == '.')
            ++nPoints;
        else if (IsDigit((c)))
            ++nDigits;
        else if (!(i == a && (c == '+' || c == '-')))
            return false;
    }
    // The digit has to be in the part before the exponent, which is what refuses a lone sign or
    // point.
    if (nPoints > 1 || nDigits == 0)
        return false;
    // An exponent: "E" or "e", a sign or none, digits.
    const bool bExp = i < b;
    if (bExp) {
        ++i;
        if (i < b && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (i == b)
            return false;
        for (; i < b; ++i)
            if (!IsDigit((s[i])))
                return false;
    }
    // An exponent counts as decimals even when the value is whole, so "1E3" sets the flag. It
    // stays false when the text is refused.
    if (pbDecimals)
        *pbDecimals = nPoints > 0 || bExp;
    return true;
}

/// The value of a token that IsNumber accepted.
static double TokenValue(std::string_view t)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, both of which IsNumber lets
    // through, so they are removed first.
    while (!t.empty() && IsBlank(t.front()))
        t.remove_prefix(1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    // When a number is out of range from_chars leaves d untouched, so d would still be 0 here. The
    // characters it matched are handed on instead and the result is decided from them.
    if (r.ec == std::errc::result_out_of_range)
        return jcamp::BeyondDouble(std::string_view(t.data(), size_t(r.ptr - t.data())));
    // Values are kept in single precision: the double narrows to the float nearest the text.
    return r.ec == std::errc() ? OffFloatTie(d, t.data(), r.ptr) : 0.0;
}

// Reads the next number of a table into tok and leaves pos behind it; 0 means success. Blanks,
// line ends, semicolons and comments are passed over, and commas too unless they are decimal
// points. A "?" is a valid token that stands for a missing value, so callers have to test for it
// before they convert tok.
int CJcampUtil::ReadNumber(size_t& pos, std::string& tok, bool bSkipLineStart, bool bDecimalComma)
{
    const std::string& t = m_sText;
    const size_t n = t.size();
    tok.clear();
    for (;;) {
        if (pos >= n)
            return Fail(JCERR_EOF, "") ? 0 : 1;
        const char ch = t[pos];
        if (IsDigit((ch)) || ch == '+' || ch == '-' || ch == '.' || ch == '?')
            break;
        const char next = pos + 1 < n ? t[pos + 1] : 0;
        if (ch == '$' && next == '$') {
            size_t e = t.find(m_cEol, pos);
            if (e == std::string::npos)
                return Fail(JCERR_EOF, "") ? 0 : 1;
            pos = e;
            // When line starts are to be skipped, pos stays on the line end so that the branch
            // below sees it and drops the first number of the next line. Otherwise the line end
            // has no further meaning and is passed.
            if (!bSkipLineStart)
                ++pos;
            continue;
        }
        // A label in the middle of the table means that fewer numbers are there than were asked
        // for. It is an error and pos stays on the label.
        if (ch == '#' && next == '#')
            return Fail(JCERR_UNEXPLAB, "", LineNumber(pos)) ? 0 : 1;
        if (ch == m_cEol && bSkipLineStart) {
            ++pos;
            std::string x;
            if (ReadNumber(pos, x, false, bDecimalComma) != 0)
                return 1;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ';' ||
            (ch == ',' && !bDecimalComma)) {
            ++pos;
            continue;
        }
        ++pos; // the caller may go on after the character
        return Fail(JCERR_CHAR, std::string(1, ch), LineNumber(pos - 1)) ? 0 : 1;
    }
    if (t[pos] == '?') {
        tok = "?";
        ++pos;
        return 0;
    }
    const size_t start = pos;
    while (pos < n) {
        const char ch = t[pos];
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ';' || (ch == ',' && !bDecimalComma))
            break;
        // A sign starts a new number unless it belongs to an exponent: "12-34" is read as "12" and
        // then "-34", while "1E-5" stays whole.
        if ((ch == '+' || ch == '-') && pos > start && t[pos - 1] != 'E' && t[pos - 1] != 'e')
            break;
        ++pos;
    }
    tok.assign(t, start, pos - start);
    // A token of 24 characters or more is refused, and the message shows its first 23. By now pos
    // is past the token, as it is when IsNumber refuses one below.
    if (tok.size() >= 24)
        return Fail(JCERR_NUMLEN, tok.substr(0, 23), LineNumber(start)) ? 0 : 1;
    if (bDecimalComma) {
        size_t c = tok.find(',');
        if (c != std::string::npos)
            tok[c] = '.';
    }
    if (!IsNumber(tok))
        return Fail(JCERR_NUMBER, tok, LineNumber(start)) ? 0 : 1;
    return 0;
}

// Makes a variable name from an X value: a whole number when m_bDecimalXNames is off, else fixed
// notation with fewer decimals as the value grows, and FormatFloat for what does not fit.
// ReadXAxis sets the flag before any name is made.
std::string CJcampUtil::FormatXName(double d) const
{
    if (!m_bDecimalXNames && std::fabs(d) <= 2147483647.0) {
        std::string s = StrFormat("%d", int(std::lround(d)));
        // Ten characters hold 2147483647 but not -1234567890, which has eleven with its sign and
        // is written by FormatFloat instead.
        if (s.size() <= 10)
            return s;
        return FormatFloat(float(d), 1, 3);
    }
    const double m = std::fabs(d);
    const char* fmt;
    if (d >= 0) {
        // The steps below keep a positive name at eight characters: 4000.5 gives "4000.500", 12.5
        // gives "12.50000" and 123456.7 gives "123456.7". Zero is under 0.0001 and so takes the
        // FormatFloat route too.
        if (m > 999999.9 || m < 0.0001)
            return FormatFloat(float(d), 1, 3);
        fmt = m > 99999.99   ? "%.1f"
              : m > 9999.999 ? "%.2f"
              : m > 999.9999 ? "%.3f"
              : m > 99.99999 ? "%.4f"
              : m > 9.999999 ? "%.5f"
                             : "%f";
    } else {
        // The limits are a tenth of those for positive values because the minus sign takes one
        // place: -4000.5 becomes "-4000.50", as long as "4000.500".
        if (m > 99999.9 || m < 0.0001)
            return FormatFloat(float(d), 1, 3);
        fmt = m > 9999.99   ? "%.1f"
              : m > 999.999 ? "%.2f"
              : m > 99.9999 ? "%.3f"
              : m > 9.99999 ? "%.4f"
                            : "%f";
    }
    return StrFormat(fmt, d);
}

// Finds the first data block and tells how many there are. m_nBlockTitle and m_nBlockStart are
// left at that block's title, before and after the label, and the searches that follow start from
// them. *pnBlocks is written on success alone.
bool CJcampUtil::ReadHeader(int32_t* pnBlocks)
{
    SFound f;
    if (FindLabel("##TITLE=", nullptr, 0, 0, true, &f, 1) != 0)
        return Fail(JCERR_FORMAT);
    m_nBlockTitle = f.nLabelPos;
    m_nBlockStart = f.nAfter;
    std::string v;
    if (FindLabel("##DATATYPE=", &v, 36, f.nAfter, false, nullptr, 1) != 0)
        return false;
    // A link block holds no data but announces the data blocks that come after it, so the position
    // moves on to the second "##TITLE=".
    if (v == "LINK") {
        std::string b;
        if (FindLabel("##BLOCKS=", &b, 8, f.nAfter, false, nullptr, 1) != 0)
            return false;
        int32_t n = 0;
        if (const std::string why = NoCount(b, &n); !why.empty())
            return FailWith(JCERR_BLOCKS, "The ##BLOCKS= of the link block, \"" +
                                              FileText(spectrum::Trim(b)) + "\", " + why + ".");
        // Every data block needs at least its "##TITLE=".
        if (n < 1 || uint64_t(n) > m_sText.size() / 8)
            return Fail(JCERR_BLOCKS, "", n);
        // The link block is number 1 in messages about labels, so the first data block is number
        // 2. Callers add m_nFirstBlockNo to a block index that starts at 0; messages that say
        // "data block" count the data blocks alone, from 1.
        m_nFirstBlockNo = 2;
        SFound g;
        if (FindLabel("##TITLE=", nullptr, 0, f.nAfter, true, &g, 2) != 0)
            return false;
        m_nBlockTitle = g.nLabelPos;
        m_nBlockStart = g.nAfter;
        *pnBlocks = n;
    } else {
        m_nFirstBlockNo = 1;
        *pnBlocks = 1;
    }
    return true;
}

namespace {

/// A value of a message: up to 10 significant digits.
std::string MessageNumber(double d)
{
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, d, std::chars_format::general, 10);
    return std::string(b, r.ptr);
}

/// The integer part of a value, saturated to 32 bits (0 for NaN).
int32_t IntPart(double d)
{
    // NaN is the one value that differs from itself. It is caught first because it would pass both
    // comparisons below and reach a conversion that is undefined for it.
    if (!(d == d))
        return 0;
    return d >= double(INT32_MAX) ? INT32_MAX : d <= double(INT32_MIN) ? INT32_MIN : int32_t(d);
}

/// An axis value of a block's header ("##FIRSTX=", "##LASTX=", "##DELTAX=", "##XFACTOR="): its
/// text, blanks trimmed, and the number where that text is wholly one (its first "," read as the
/// decimal point where the block reads decimal commas).
struct SHeaderX {
    bool bGiven = false; ///< the label is in the block
    bool bNumber = false;
    bool bDecimals = false; ///< the number has a point or an exponent
    double d = 0;
    std::string sText;   ///< as written
    std::string sNumber; ///< the number's text; empty when it is none
    // A label that is absent is not damaged. The difference matters in BlockAxis, where an absent
    // value is filled in from the first block without a word but a damaged one is reported.
    bool Damaged() const { return bGiven && !bNumber; }
};

SHeaderX HeaderX(std::string_view v, bool bComma)
{
    SHeaderX h;
    h.bGiven = true;
    h.sText = spectrum::Trim(v);
    std::string s = h.sText;
    // One comma is changed and no more: "4000,5" becomes 4000.5, while "4,000,5" becomes
    // "4.000,5", fails as a number and counts as damaged. sText keeps the original spelling for
    // messages.
    if (const size_t c = s.find(','); bComma && c != std::string::npos)
        s[c] = '.';
    if (CJcampUtil::IsNumber(s, &h.bDecimals)) {
        h.bNumber = true;
        h.d = spectrum::LeadingDouble(s);
        h.sNumber = std::move(s);
    }
    return h;
}

/// A point of a block's table that places its X axis: its index, its X (an equidistant line's
/// abscissa times the X factor, or a point table's X value), how far that may lie from the true
/// X, and where its line starts.
struct STableX {
    bool bHave = false;
    int64_t k = 0;
    double x = 0, dErr = 0;
    size_t nPos = 0;
};

/// The first and the last point among NPOINTS that a block's table places.
struct STableEnds {
    STableX first, last;
};

/// The lines of an equidistant table from nPos (the line end after its label) to its block's end
/// that start with an abscissa and hold an ordinate (or the Y check value) among the n points, as
/// the reading counts them: the first and the last.
STableEnds EquidistantEnds(const std::string& t, size_t nPos, bool bComma, int64_t n, double dFactor)
{
    // The decoder's state goes from line to line, since a line may continue from the last value of
    // the one before. The lines therefore have to be decoded in order from the start of the table,
    // including those that place no X.
    STableEnds out;
    jcamp::SAsdfState state;
    jcamp::SAsdfLine l;
    int64_t j = 0; // the points before the line
    for (bool bEnd = false; !bEnd && nPos < t.size();) {
        const size_t nStart = nPos;
        size_t e = nPos;
        while (e < t.size() && t[e] != '\r' && t[e] != '\n')
            ++e;
        std::string_view line(t.data() + nPos, e - nPos);
        nPos = e + 1;
        // Numbers before a "##" on the same line still belong to the table, so the line is cut
        // there and decoded as the last one.
        if (const size_t label = line.find("##"); label != std::string_view::npos) {
            line = line.substr(0, label);
            bEnd = true;
        }
        const int64_t j0 = j;
        jcamp::DecodeAsdfLine(line, bComma, j < n ? size_t(n - j) : 0, state, l);
        const int64_t nLine = int64_t(l.values.size()) + l.nBeyond;
        // Points beyond the expected count go on being counted, and the sum saturates instead of
        // overflowing, so that the index of a later line cannot wrap round into the valid range.
        j = j > INT64_MAX - nLine ? INT64_MAX : j + nLine;
        if (!l.bAbscissa || (l.values.empty() && !l.bCheckRead))
            continue;
        // A line that starts with the Y check value starts at the point before.
        const int64_t k = l.bCheckRead ? j0 - 1 : j0;
        const STableX x{true, k, l.dAbscissa * dFactor, l.dUnit * std::fabs(dFactor), nStart};
        if (k < 0 || k >= n || !std::isfinite(x.x))
            continue;
        if (!out.first.bHave)
            out.first = x;
        out.last = x;
    }
    return out;
}

/// What a block's X axis is taken from.
struct SAxisSources {
    // Several members are references, so the headers and the table's ends must outlive the
    // structure; ReadXAxis and BlockAxis keep them as locals beside it. Both fill it by position,
    // so the order of the members is part of the interface.
    const SHeaderX& first;
    const SHeaderX& last;
    const SHeaderX& delta; ///< equidistant tables only
    bool bEquidistant = true;
    int64_t n = 0;
    double dFactor = 1; ///< "##XFACTOR=" of an equidistant table
    const STableEnds& ends;
    int32_t nDataBlock = 1; ///< from 1
    bool bSeveral = false;  ///< the file has several data blocks: a fault names its own
    /// The first data block's values, for a later block whose table places none.
    bool bFirstOfFirst = false, bLastOfFirst = false;
    double dFirstOfFirst = 0, dLastOfFirst = 0;
};

/// The first and the last X of a block: "##FIRSTX=" and "##LASTX=" as written, or, for a value
/// that is not wholly a number, as the table places it (an equidistant table: the first line's
/// abscissa; the last X from the first by "##DELTAX=", else by the abscissas of the first and the
/// last line; a point table: its first and last X), else as the first data block took it. Each
/// value that is not a number (a "##DELTAX=" too) is a fault, and what stands in for it is said.
struct SAxisTaken {
    double f = 0, l = 0;
    bool bDecF = false, bDecL = false; ///< the value has decimals
    int32_t nIntF = 0, nIntL = 0;      ///< its integer part
    bool bFirstTaken = false;          ///< from elsewhere than its label
    bool bLastTaken = false;
    // Kept apart because a last X worked out from DELTAX says nothing that DELTAX has not said
    // already: BlockAxis does not use it as a second bound for the abscissas.
    bool bLastByDelta = false;          ///< the last X from the first by "##DELTAX="
    double dFirstErr = 0, dLastErr = 0; ///< how far a value taken from the lines may lie from the true one
    std::vector<std::string> faults, yes;
    std::string sRefused; ///< nothing gives the value: why the block is refused
};

SAxisTaken TakeAxis(const SAxisSources& in, const std::function<int32_t(size_t)>& lineAt)
{
    SAxisTaken u;
    const std::string sOf = in.bSeveral ? " of data block " + std::to_string(in.nDataBlock) : "";
    auto fault = [&](const char* label, const SHeaderX& h) {
        u.faults.push_back(std::string(label) + " \"" + FileText(h.sText) + "\"" + sOf + " is not a number.");
    };
    auto refuse = [&](const char* label, const SHeaderX& h, const char* why) {
        u.sRefused = StrFormat("The %s of data block number %d, \"", label, int(in.nDataBlock)) +
                     FileText(h.sText) + "\", is not a number, and " + why + ".";
    };
    auto line = [&](const STableX& x) { return std::to_string(lineAt(x.nPos)); };
    const STableX &a = in.ends.first, &b = in.ends.last;
    const bool bDelta = in.bEquidistant && in.delta.bNumber && in.delta.d != 0 && std::isfinite(in.delta.d);
    // NaN stands for "no step known from the lines". It spreads through the sums below, so their
    // isfinite tests reject a result that would have needed the step.
    double dLineStep = std::numeric_limits<double>::quiet_NaN();
    if (in.bEquidistant && a.bHave && b.bHave && b.k > a.k) {
        // Two lines that start at points 0 and 50 with abscissas 400 and 500 give a step of 2. A
        // step of 0 is left out, as it would place all the points on one X.
        const double s = (b.x - a.x) / double(b.k - a.k);
        if (std::isfinite(s) && s != 0)
            dLineStep = s;
    }
    const std::string sTimes = in.dFactor != 1 ? " times ##XFACTOR=" : "";

    if (in.first.bNumber) {
        u.f = in.first.d;
        u.bDecF = in.first.bDecimals;
        u.nIntF = spectrum::LeadingInt(in.first.sNumber);
    } else {
        fault("##FIRSTX=", in.first);
        // At point 0 no step is needed, and it is set to 0 because 0 times NaN would still be NaN.
        // Otherwise DELTAX goes before the step found from the lines.
        const double step = a.k == 0 ? 0 : bDelta ? in.delta.d : dLineStep;
        // Counts back from the first usable line: an abscissa of 420 at point 10 with a step of 2
        // puts the first X at 400. Without such a line a.x and a.k are 0 and f looks valid, which
        // is why a.bHave is tested as well.
        const double f = a.x - double(a.k) * step;
        if (a.bHave && std::isfinite(f)) {
            u.f = f;
            u.dFirstErr = a.dErr;
            u.yes.push_back((in.bEquidistant
                                 ? "##FIRSTX= will be taken from the abscissa of line " + line(a) + sTimes
                                 : std::string("##FIRSTX= will be taken from the table's first X")) +
                            ", " + MessageNumber(f));
        } else if (in.bFirstOfFirst) {
            u.f = in.dFirstOfFirst;
            u.yes.push_back("##FIRSTX= will be taken from data block 1, " + MessageNumber(u.f));
        } else {
            refuse("##FIRSTX=", in.first,
                   in.bEquidistant ? "no line of the table gives the first X" : "the table gives no first X");
            return u;
        }
        u.bFirstTaken = true;
        u.bDecF = u.f != std::floor(u.f);
        u.nIntF = IntPart(u.f);
    }

    if (in.last.bNumber) {
        u.l = in.last.d;
        u.bDecL = in.last.bDecimals;
        u.nIntL = spectrum::LeadingInt(in.last.sNumber);
    } else {
        fault("##LASTX=", in.last);
        // The last X is n - 1 steps from the first: from 400 with a step of 2 and 51 points it is
        // 500. The other candidate goes on from the last usable line and is NaN when the lines
        // give no step.
        const double dByDelta = u.f + double(in.n - 1) * in.delta.d;
        const double dByLines = b.x + double(in.n - 1 - b.k) * dLineStep;
        if (in.n == 1) {
            u.l = u.f;
            u.yes.push_back("##LASTX= will be taken as ##FIRSTX= (the table has one point), " +
                            MessageNumber(u.l));
        } else if (bDelta && std::isfinite(dByDelta)) {
            u.l = dByDelta;
            u.bLastByDelta = true;
            u.yes.push_back("##LASTX= will be taken from ##FIRSTX= and ##DELTAX=, " + MessageNumber(u.l));
        } else if (std::isfinite(dByLines)) {
            u.l = dByLines;
            // The last line's own uncertainty grows with the distance from it. With lines at
            // points 0 and 90, 101 points and 0.5 of doubt in each abscissa, ten more steps add 10
            // * 1 / 90, for about 0.61 in all. The divisor is above zero because the step exists
            // only when b.k is greater than a.k.
            u.dLastErr = b.dErr + double(in.n - 1 - b.k) * (a.dErr + b.dErr) / double(b.k - a.k);
            u.yes.push_back("##LASTX= will be taken from the abscissas of lines " + line(a) + " and " +
                            line(b) + sTimes + ", " + MessageNumber(u.l));
        } else if (!in.bEquidistant && b.bHave && b.k == in.n - 1) {
            u.l = b.x;
            u.yes.push_back("##LASTX= will be taken from the table's last X, " + MessageNumber(u.l));
        } else if (in.bLastOfFirst) {
            u.l = in.dLastOfFirst;
            u.yes.push_back("##LASTX= will be taken from data block 1, " + MessageNumber(u.l));
        } else {
            refuse("##LASTX=", in.last,
                   in.bEquidistant ? "neither a ##DELTAX= nor the abscissas of two lines give the last X"
                                   : "the table gives no last X");
            return u;
        }
        u.bLastTaken = true;
        u.bDecL = u.l != std::floor(u.l);
        u.nIntL = IntPart(u.l);
    }

    if (in.bEquidistant && in.delta.Damaged()) {
        fault("##DELTAX=", in.delta);
        // Where the last X stands in by the lines, or equals the first, its own words say the rest.
        if (!u.bLastTaken && !(in.n >= 2 && u.l == u.f))
            u.yes.push_back("the step will be taken from ##FIRSTX= and ##LASTX=");
    }
    return u;
}

} // namespace

// Appends n names to m_XVarNames, which ReadJcampFile empties beforehand. For 3 points from 400 to
// 500 the step is 50 and the names stand for 400, 450 and 500.
void CJcampUtil::MakeXNames(int32_t n, double f, double l)
{
    double step = 0;
    if (n >= 2) {
        step = (l - f) / (n - 1);
        // Refuses a step that is zero, infinite, NaN or too small for full precision. The names
        // then all come from f, apart from the last.
        if (!std::isnormal(step))
            step = 0;
    }
    m_XVarNames.reserve(size_t(n));
    // The last name is made from l itself and not from f plus the steps, so that rounding cannot
    // move it off the value in the header.
    for (int32_t k = 0; k < n; ++k)
        m_XVarNames.push_back(FormatXName(k == n - 1 && n > 1 ? l : f + k * step));
}

// Settles the form of the table and the first and last X of a block, and whether names get
// decimals. Called by the scan with bNames off and by the reading pass with it on for the first
// file. m_nNoOfX, m_dXFactor and m_bScaleX have to be set before the call.
bool CJcampUtil::ReadXAxis(int32_t nBlock, bool bNames, double* pFirst, double* pLast)
{
    const int32_t nBlockNo = nBlock + m_nFirstBlockNo;
    std::string sf, sl;
    if (FindLabel("##FIRSTX=", &sf, 255, m_nBlockStart, false, nullptr, nBlockNo) != 0 ||
        FindLabel("##LASTX=", &sl, 255, m_nBlockStart, false, nullptr, nBlockNo) != 0)
        return false;
    // A comma in LASTX decides for the whole block: FIRSTX, DELTAX and the numbers of an
    // equidistant table are then read with decimal commas as well.
    if (nBlock == 0)
        m_bFirstDecimalComma = sl.find(',') != std::string::npos;
    bool bFailed;
    // XYDATA is looked for first, so a block that has both labels is read as an equidistant table.
    // A block with neither is refused.
    if (FindOptional("##XYDATA=", nullptr, 0, nBlockNo, &bFailed))
        m_nDataFormat = JC_XYDATA;
    else if (bFailed)
        return false;
    else if (FindOptional("##XYPOINTS=", nullptr, 0, nBlockNo, &bFailed))
        m_nDataFormat = JC_XYPOINTS;
    else
        return bFailed ? false : Fail(JCERR_TABULAR);
    const bool bData = m_nDataFormat == JC_XYDATA;
    const int32_t n = m_nNoOfX;
    const bool bComma = m_bFirstDecimalComma;
    const SHeaderX hf = HeaderX(sf, bComma), hl = HeaderX(sl, bComma);
    SHeaderX hd;
    std::string sd;
    if (bData && FindOptional("##DELTAX=", &sd, 255, nBlockNo, &bFailed))
        hd = HeaderX(sd, bComma);
    m_nJcError = JCERR_OK; // an optional label that fails leaves the axis to the others
    m_sErrMsg.clear();

    // A value that is not wholly a number is not read from its first digits: the table places it.
    STableEnds ends;
    const double xf = m_dXFactor;
    // The table is searched for X values only when a header value is unreadable, so an intact file
    // does not pay for the extra pass.
    if (hf.Damaged() || hl.Damaged() || hd.Damaged()) {
        SFound tf;
        size_t pos = std::string::npos;
        if (FindLabel(bData ? "##XYDATA=" : "##XYPOINTS=", nullptr, 0, m_nBlockStart, false, &tf, nBlockNo,
                      true) == 0)
            pos = m_sText.find(m_cEol, tf.nAfter);
        if (pos != std::string::npos) {
            if (bData) {
                ends = EquidistantEnds(m_sText, pos, bComma, n, xf);
            } else {
                // A factor within 1e-4 of 1 is left out, by the same limit that sets m_bScaleX, so
                // an X found here equals the one the full reading will give that point.
                const bool bScale = std::fabs(xf - 1.0) >= 1e-4;
                std::string x, y;
                for (int64_t j = 0; j < n; ++j) {
                    const size_t at = pos;
                    // The Y value is read merely to move pos to the next pair. A failure ends this
                    // search without an error, because the full reading comes to the same place
                    // and reports it then; the error state is cleared below.
                    if (ReadNumber(pos, x, false, false) != 0 || x == "?" ||
                        ReadNumber(pos, y, false, false) != 0)
                        break;
                    const double v = TokenValue(x) * (bScale ? xf : 1.0);
                    if (!std::isfinite(v))
                        break;
                    const STableX p{true, j, v, 0, at};
                    if (j == 0)
                        ends.first = p;
                    ends.last = p;
                }
            }
        }
        m_nJcError = JCERR_OK;
        m_sErrMsg.clear();
    }
    const SAxisSources in{hf, hl, hd, bData, n, xf, ends, nBlock + 1, m_nReadBlocks > 1};
    const SAxisTaken u = TakeAxis(in, [this](size_t p) { return LineAt(p); });
    if (!u.sRefused.empty())
        return FailWith(JCERR_FORMAT, u.sRefused);
    for (const std::string& s : u.faults)
        AddFault(s);
    for (const std::string& s : u.yes)
        AddYes(nBlock, s);
    const double f = u.f, l = u.l;
    *pFirst = f;
    *pLast = l;
    // Point-table X values are scaled, so their names follow the factor; equidistant names are
    // FIRSTX and LASTX as given.
    bool bOff = !u.bDecF && !u.bDecL && std::fabs(l - f) > double(n - 1);
    // The scaled X values of a point table need not be whole even where the header's are, so their
    // names get decimals.
    if (!bData && m_bScaleX)
        bOff = false;
    // Whole-number names need a whole step. From 400 to 4000 with 1,801 points, 3,600 divides by
    // 1,800 and the names are integers; with 1,601 points it does not divide by 1,600 and they get
    // decimals. The difference is taken in 64 bits because two 32-bit values can lie further apart
    // than 32 bits hold.
    if (bData && n >= 2) {
        int64_t d = int64_t(u.nIntL) - u.nIntF;
        if (d % (n - 1) != 0)
            bOff = false;
    }
    m_bDecimalXNames = !bOff;
    if (bNames && nBlock == 0 && bData) {
        if (n >= 2 && l == f) {
            // LASTX equal to FIRSTX leaves no span for the points: a damaged header, named as the
            // other faults are; the names follow DELTAX where it gives a step.
            const double dDelta = hd.bNumber ? hd.d : 0;
            const std::string &tf = hf.sNumber, &tl = hl.sNumber, &td = hd.sNumber;
            const std::string sSame = "##LASTX= " + hl.sText + " is ##FIRSTX=, which leaves no span for " +
                                      std::to_string(n) + " points";
            // Within what the header's digits tell (few-digit forms, «4e+03» both) the two may
            // round alike.
            const double dSpan = std::fabs(double(n - 1) * dDelta);
            // Adds the rounding doubt of both ends as their digits show it. If the whole span by
            // DELTAX is no larger, the equal ends are explained by rounding and no fault is
            // raised.
            const double dErr =
                jcamp::HeaderValueError(tf, tl, {tl, td}) + jcamp::HeaderValueError(tl, tf, {tf, td});
            if (std::isnormal(dDelta) && dSpan <= dErr) {
                MakeXNames(n, f, l);
            } else if (std::isnormal(dDelta) && std::isfinite(f + double(n - 1) * dDelta)) {
                // With 101 points, both ends 4000 and a DELTAX of 2 the names run from 4000 to
                // 4200. The change is reported as a fault, so the user can decline it.
                const double dEnd = f + double(n - 1) * dDelta;
                AddFault(sSame + ".");
                AddYes(0, "the variables will be named from ##FIRSTX= by ##DELTAX=, " + FormatXName(f) +
                              " to " + FormatXName(dEnd));
                MakeXNames(n, f, dEnd);
            } else {
                AddFault(sSame + ", and no ##DELTAX= gives the step.");
                AddYes(0, "every variable will be named " + FormatXName(f));
                MakeXNames(n, f, l);
            }
        } else {
            MakeXNames(n, f, l);
        }
    }
    return true;
}

// Runs in two ways over the same text. With bCount it finds out how many concentrations the first
// data block has, and an absent label means 0; without it the count must equal the one found
// before. Both fill m_YVarNames.
bool CJcampUtil::GetYnames(bool bCount)
{
    const int32_t nBlockNo = m_nFirstBlockNo;
    if (!bCount && m_nNoOfY == 0)
        return true;
    SFound f;
    if (FindLabel("##CONCENTRATIONS=", nullptr, 0, m_nBlockStart, false, &f, nBlockNo, bCount) != 0) {
        if (bCount && m_nJcError == JCERR_LAB) {
            m_nNoOfY = 0;
            m_nJcError = JCERR_OK;
            m_sErrMsg.clear();
            return true;
        }
        return false;
    }
    const std::string& t = m_sText;
    size_t pos = f.nAfter;
    // Passes the form declaration in parentheses after the label, such as "(NCU)", so its "(" is
    // not counted as an entry. A new label before the ")" is a format error.
    while (pos < t.size() && t[pos] != ')') {
        if (t[pos] == '#' && pos + 1 < t.size() && t[pos + 1] == '#')
            return Fail(JCERR_CONC);
        ++pos;
    }
    if (pos >= t.size())
        return Fail(JCERR_EOF, "while reading Y names");
    ++pos;
    std::vector<std::string> names;
    std::string cur;
    bool bOpen = false;
    int32_t nCount = 0;
    for (; pos < t.size(); ++pos) { // the end of the file ends the block
        char c = t[pos];
        if (c == '#' && pos + 1 < t.size() && t[pos + 1] == '#')
            break;
        // An entry like "(<Fat>,3.2, %)" opens at "(", loses its "<" and gives the name "Fat" at
        // the ">". After that bOpen is off, so the value and the unit are passed over up to the
        // next "(".
        if (c == '(') {
            ++nCount;
            bOpen = true;
            cur.clear();
        } else if (c == ',' || c == '>') {
            if (bOpen)
                names.push_back(FileText(spectrum::Trim(cur)));
            bOpen = false;
        } else if (bOpen && c != '<' && cur.size() < 255) { // the table cuts a longer name and tells
            cur += c;
        }
    }
    // An entry that is still open when the block ends keeps what was read of its name.
    if (bOpen)
        names.push_back(FileText(spectrum::Trim(cur)));
    // A second "(" before a name was closed counts an entry without adding a name. Filling up with
    // empty names keeps the list as long as the count, which the code that delivers the names
    // relies on.
    names.resize(size_t(nCount));
    if (bCount) {
        m_nNoOfY = nCount;
    } else if (nCount != m_nNoOfY) {
        return Fail(JCERR_CONC);
    }
    m_YVarNames = std::move(names);
    return true;
}

// Stores one sample's concentrations in the columns after the X columns. The entries are taken by
// their order in the block and the names are not compared.
bool CJcampUtil::ReadYValues(int32_t nBlock, std::vector<float>& data, int32_t nSams)
{
    if (m_nNoOfY == 0)
        return true;
    const int32_t nBlockNo = nBlock + m_nFirstBlockNo;
    SFound f;
    if (FindLabel("##CONCENTRATIONS=", nullptr, 0, m_nBlockStart, false, &f, nBlockNo) != 0)
        return false;
    const std::string& t = m_sText;
    size_t pos = f.nAfter;
    auto skipTo = [&](char c) {
        while (pos < t.size() && t[pos] != c) {
            if (t[pos] == '#' && pos + 1 < t.size() && t[pos + 1] == '#')
                return Fail(JCERR_CONC);
            // A comment is jumped over as a whole, so a parenthesis or comma inside it is not
            // taken for part of an entry.
            if (t[pos] == '$' && pos + 1 < t.size() && t[pos + 1] == '$') {
                size_t e = t.find(m_cEol, pos);
                pos = e == std::string::npos ? t.size() : e;
                continue;
            }
            ++pos;
        }
        return pos < t.size() ? true : Fail(JCERR_EOF, "while reading Y values");
    };
    if (!skipTo(')'))
        return false;
    for (int32_t j = 0; j < m_nNoOfY; ++j) {
        // First the opening of the entry, then the comma behind its name; the value lies between
        // that comma and the next. It is cut at 64 characters.
        if (!skipTo('(') || !skipTo(','))
            return false;
        ++pos;
        std::string v;
        while (pos < t.size() && t[pos] != ',' && v.size() < 64)
            v += t[pos++];
        if (pos >= t.size())
            return Fail(JCERR_EOF, "while reading Y values");
        float x = fMissing;
        // A "?" or a text that yields no number becomes a missing value and does not fail the
        // file.
        if (v.find('?') == std::string::npos && !spectrum::LeadingFloat(v, &x))
            x = fMissing;
        // The matrix is stored column by column, so neighbouring samples lie side by side. With 3
        // samples and 100 X columns the second concentration of the first sample is at 101 * 3 =
        // 303.
        data[size_t(nBlock) + size_t(m_nNoOfX + j) * size_t(nSams)] = x;
    }
    return true;
}

// Adds exactly one name when it succeeds, which keeps m_SampleNames in step with the block index.
// The sources are tried in order: the sample number in a comment, the description, the title. An
// empty number or title becomes "*", while an empty description stays empty.
bool CJcampUtil::ReadSampleName(int32_t nBlock)
{
    const int32_t nBlockNo = nBlock + m_nFirstBlockNo;
    std::string v;
    // A name is read longer than a table's name holds: the table cuts it and tells how many it cut.
    constexpr size_t kNameBytes = 255;
    if (FindLabel("$$SAMPLEID=", &v, kNameBytes, m_nBlockStart, false, nullptr, nBlockNo, true) == 0) {
        m_SampleNames.push_back(v.empty() ? "*" : FileText(v));
        return true;
    }
    bool bFailed;
    if (FindOptional("##SAMPLEDESCRIPTION=", &v, kNameBytes, nBlockNo, &bFailed)) {
        m_SampleNames.push_back(FileText(v));
        return true;
    }
    if (bFailed)
        return false;
    // Starts at m_nBlockTitle, before the block's own title. A search from m_nBlockStart would
    // begin behind it and find the title of the next block.
    if (FindLabel("##TITLE=", &v, kNameBytes, m_nBlockTitle, false, nullptr, nBlockNo) != 0)
        return false;
    m_SampleNames.push_back(v.empty() ? "*" : FileText(v));
    return true;
}

// A later block goes by the comma in its own LASTX and, without that label, by the first block's.
// The first block's answer comes from ReadXAxis, which must have run.
bool CJcampUtil::DecimalCommaOfBlock(int32_t nBlock)
{
    if (nBlock == 0)
        return m_bFirstDecimalComma;
    std::string sl;
    bool bFailed;
    if (FindOptional("##LASTX=", &sl, 255, nBlock + m_nFirstBlockNo, &bFailed))
        return sl.find(',') != std::string::npos;
    m_nJcError = JCERR_OK;
    return m_bFirstDecimalComma;
}

// Counts on from the place asked for last, forwards or backwards, so a series of messages down a
// table costs about one pass over the text. m_nCountedPos and m_nCountedLine form a pair for one
// text, so Open sets both back whenever the text changes.
int32_t CJcampUtil::LineAt(size_t nPos)
{
    nPos = std::min(nPos, m_sText.size());
    const auto b = m_sText.begin();
    if (nPos >= m_nCountedPos)
        m_nCountedLine +=
            int32_t(std::count(b + std::ptrdiff_t(m_nCountedPos), b + std::ptrdiff_t(nPos), m_cEol));
    else
        m_nCountedLine -=
            int32_t(std::count(b + std::ptrdiff_t(nPos), b + std::ptrdiff_t(m_nCountedPos), m_cEol));
    m_nCountedPos = nPos;
    return m_nCountedLine;
}

void CJcampUtil::AddFault(const std::string& sText)
{
    // Eight texts are stored but all faults are counted. The question to the user shows the stored
    // ones and gives the rest as a number, so a badly damaged table cannot fill the screen.
    constexpr size_t kShown = 8;
    if (m_Faults.size() < kShown)
        m_Faults.push_back(sText);
    ++m_nFaults;
}

// Collects what an answer of Yes will do. The block is named when the file has several, which
// m_nReadBlocks tells; nBlock counts from 0 and is shown from 1.
void CJcampUtil::AddYes(int32_t nBlock, const std::string& sText)
{
    m_YesParts.push_back(m_nReadBlocks > 1 ? StrFormat("in data block %d, ", int(nBlock + 1)) + sText
                                           : sText);
}

namespace {

/// "point 5", "points 4 to 6", "points 5 and 9", "points 1, 4 to 6 and 9"; past six runs the
/// rest is counted.
std::string PointList(const std::vector<char>& marked)
{
    // Runs are half open and count from 0 but are printed from 1 with both ends included, so [3,
    // 6) reads "4 to 6". The caller passes a list with at least one mark.
    std::vector<std::pair<int64_t, int64_t>> runs; // [a, b)
    for (size_t k = 0; k < marked.size(); ++k)
        if (marked[k]) {
            if (!runs.empty() && runs.back().second == int64_t(k))
                ++runs.back().second;
            else
                runs.emplace_back(int64_t(k), int64_t(k) + 1);
        }
    constexpr size_t kShown = 6;
    std::vector<std::string> parts;
    int64_t nRest = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const auto [a, b] = runs[r];
        // From the seventh run on the points are added up and not the runs: a seventh run of five
        // points ends the list with "and 5 more".
        if (r >= kShown) {
            nRest += b - a;
            continue;
        }
        parts.push_back(b - a == 1 ? std::to_string(a + 1)
                                   : std::to_string(a + 1) + " to " + std::to_string(b));
    }
    if (nRest > 0)
        parts.push_back(std::to_string(nRest) + " more");
    std::string s = runs.size() == 1 && runs[0].second - runs[0].first == 1 ? "point " : "points ";
    for (size_t i = 0; i < parts.size(); ++i)
        s += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return s;
}

/// Whether a float below the normal range holds a value v (written as w times a factor) to the
/// significant digits of w (those of its shortest text): its writer's digits are all there.
bool HoldsWrittenDigits(float f, double w, double v)
{
    // Below the normal range a float loses digits gradually, so the test is against half a unit of
    // the last digit written. For 1.2e-40 that is 5e-42, far coarser than the float spacing of
    // about 1.4e-45, and the value holds; for 1.23456789e-40 it is 5e-49, finer than the spacing.
    // The factor just above 1 allows for rounding in pow. v must not be 0, because its logarithm
    // is taken.
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, w, std::chars_format::scientific);
    int nDigits = 0;
    for (const char* p = b; p != r.ptr && *p != 'e'; ++p)
        nDigits += IsDigit(*p) ? 1 : 0;
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - nDigits + 1);
    return std::fabs(double(f) - v) <= 0.5 * unit * (1 + 1e-9);
}

/// A text cut to its first 23 characters, as long numbers are shown.
std::string Shown(const std::string& s)
{
    return s.size() > 23 ? s.substr(0, 23) : s;
}

} // namespace

// Puts together what the abscissas of an equidistant block are checked against: first X, last X,
// step, factor and the uncertainty of each. The first block's values are saved in m_FirstAxis for
// later blocks to fall back on, so the blocks must be handled in order, starting with 0.
jcamp::SAsdfAxis CJcampUtil::BlockAxis(int32_t nBlock, bool bComma)
{
    const int32_t nBlockNo = nBlock + m_nFirstBlockNo;
    auto header = [&](const char* label, bool bCommaPoint) {
        std::string v;
        bool bFailed = false;
        SHeaderX h;
        // Problems with these labels only weaken the check, so the error state is cleared after
        // each of them and does not fail the block.
        if (FindOptional(label, &v, 255, nBlockNo, &bFailed))
            h = HeaderX(v, bCommaPoint);
        m_nJcError = JCERR_OK;
        m_sErrMsg.clear();
        return h;
    };
    SHeaderX hf = header("##FIRSTX=", bComma), hl = header("##LASTX=", bComma),
             hd = header("##DELTAX=", bComma);
    double dFactor = m_dXFactor;
    if (nBlock > 0) {
        // A later block without a label of its own takes the first block's value.
        auto standIn = [](SHeaderX& h, bool bHave, double d, const std::string& s) {
            // Fills a label that is absent. A damaged one is left as it is: TakeAxis tries the
            // block's own table first and falls back on the first block after that.
            if (h.bGiven || !bHave)
                return;
            h.bGiven = h.bNumber = true;
            h.d = d;
            h.sText = h.sNumber = s;
        };
        standIn(hf, m_FirstAxis.bFirst, m_FirstAxis.dFirst, m_FirstAxis.sFirst);
        standIn(hl, m_FirstAxis.bLast, m_FirstAxis.dLast, m_FirstAxis.sLast);
        standIn(hd, m_FirstAxis.bDelta, m_FirstAxis.dDelta, m_FirstAxis.sDelta);
        // Later blocks may bring their own X factor, and it is used for this check alone;
        // m_dXFactor keeps the value of the first block.
        const SHeaderX x = header("##XFACTOR=", true);
        if (x.bNumber) {
            dFactor = x.d;
        } else if (x.bGiven) {
            AddFault("##XFACTOR= \"" + FileText(x.sText) + "\" of data block " + std::to_string(nBlock + 1) +
                     " is not a number.");
            AddYes(nBlock, "the abscissas will be checked by the ##XFACTOR= of data block 1");
        }
    }
    const int32_t n = m_nNoOfX;
    STableEnds ends;
    if (hf.Damaged() || hl.Damaged() || hd.Damaged()) {
        SFound tf;
        if (FindLabel("##XYDATA=", nullptr, 0, m_nBlockStart, false, &tf, nBlockNo, true) == 0)
            if (const size_t pos = m_sText.find(m_cEol, tf.nAfter); pos != std::string::npos)
                ends = EquidistantEnds(m_sText, pos, bComma, n, dFactor);
        m_nJcError = JCERR_OK;
        m_sErrMsg.clear();
    }
    SAxisSources in{hf, hl, hd, true, n, dFactor, ends, nBlock + 1, m_nReadBlocks > 1};
    if (nBlock > 0) {
        in.bFirstOfFirst = m_FirstAxis.bFirst;
        in.bLastOfFirst = m_FirstAxis.bLast;
        in.dFirstOfFirst = m_FirstAxis.dFirst;
        in.dLastOfFirst = m_FirstAxis.dLast;
    }
    const SAxisTaken u = TakeAxis(in, [this](size_t p) { return LineAt(p); });
    // ReadXAxis has already reported the first block's faults from the same header, so repeating
    // them here would list each one twice.
    if (nBlock > 0) { // the first block's are said where its names are made
        for (const std::string& s : u.faults)
            AddFault(s);
        for (const std::string& s : u.yes)
            AddYes(nBlock, s);
    }
    const bool bFirst = u.sRefused.empty();
    // The last X counts as known when it was written as a number or taken from a source other than
    // DELTAX.
    const bool bLast = bFirst && (hl.bNumber || (u.bLastTaken && !u.bLastByDelta));
    if (nBlock == 0) {
        m_FirstAxis.bFirst = bFirst;
        m_FirstAxis.bLast = bLast;
        m_FirstAxis.bDelta = hd.bNumber;
        m_FirstAxis.dFirst = u.f;
        m_FirstAxis.dLast = u.l;
        m_FirstAxis.dDelta = hd.d;
        m_FirstAxis.sFirst = hf.sNumber;
        m_FirstAxis.sLast = hl.sNumber;
        m_FirstAxis.sDelta = hd.sNumber;
    }
    const std::string &sF = hf.sNumber, &sL = hl.sNumber, &sD = hd.sNumber;
    jcamp::SAsdfAxis axis;
    const double lastStep = bLast && n >= 2 ? (u.l - u.f) / (n - 1) : 0;
    double step = lastStep;
    axis.bDelta = false;
    // DELTAX goes before the step worked out from the two ends, and its uncertainty is passed
    // along with it. Without a usable DELTAX dStep is (last - first) / (n - 1), or 0 when the last
    // X is not known.
    if (hd.bNumber && hd.d != 0 && std::isfinite(hd.d)) {
        step = hd.d;
        axis.bDelta = true;
        axis.dStepErr = jcamp::HeaderValueError(sD, {}, {sF, sL});
    }
    axis.dFirst = u.f;
    // A value read from the header is as uncertain as its digits show; one taken from the table
    // carries the doubt of the lines it came from.
    axis.dFirstErr = u.bFirstTaken ? u.dFirstErr : jcamp::HeaderValueError(sF, sL, {sL, sD});
    axis.bLast = bLast && n >= 2 && std::isfinite(u.l);
    axis.dLast = u.l;
    axis.dLastErr = u.bLastTaken ? u.dLastErr : jcamp::HeaderValueError(sL, sF, {sF, sD});
    axis.nLastPoint = n - 1;
    axis.dStep = step;
    axis.dFactor = dFactor;
    // The check needs a known first X, a finite step and a factor other than 0. A step of 0 is
    // accepted for a single point alone, where no second X depends on it.
    axis.bCheck = bFirst && std::isfinite(u.f) && std::isfinite(step) && std::isfinite(dFactor) &&
                  dFactor != 0 && (step != 0 || n == 1);
    return axis;
}

// Counts what follows the last pair that was read, up to the next label or the end of the text,
// leaving comments out. Two tokens make a point and an odd one counts as a started point, so 5
// tokens give 3. *pFirst is written only when the result is above 0.
int64_t CJcampUtil::CountPointsPast(size_t pos, size_t* pFirst) const
{
    const std::string& t = m_sText;
    const size_t n = t.size();
    int64_t nTokens = 0;
    while (pos < n) {
        const char c = t[pos];
        const char next = pos + 1 < n ? t[pos + 1] : 0;
        if (c == '#' && next == '#')
            break;
        if (c == '$' && next == '$') {
            const size_t e = t.find(m_cEol, pos);
            pos = e == std::string::npos ? n : e;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ',') {
            ++pos;
            continue;
        }
        if (nTokens++ == 0)
            *pFirst = pos;
        while (pos < n &&
               !(t[pos] == ' ' || t[pos] == '\t' || t[pos] == '\r' || t[pos] == '\n' || t[pos] == ';' ||
                 t[pos] == ',' || (t[pos] == '#' && pos + 1 < n && t[pos + 1] == '#')))
            ++pos;
    }
    return (nTokens + 1) / 2;
}

// Decodes one block's table into its row of the matrix. 0 means done, 1 an error that ends the
// import, and 3 that the file is refused while the import may go on. An equidistant table gets
// past damaged lines by making their points missing and collecting faults; a point table stops at
// the first token it cannot read.
int CJcampUtil::ReadXYValues(int32_t nBlock, std::vector<float>& data, int32_t nSams, bool bFirstFile)
{
    const int32_t nBlockNo = nBlock + m_nFirstBlockNo;
    const bool bData = m_nDataFormat == JC_XYDATA;
    SFound f;
    if (FindLabel(bData ? "##XYDATA=" : "##XYPOINTS=", nullptr, 0, m_nBlockStart, false, &f, nBlockNo) != 0)
        return 1;
    // In a point table a comma separates numbers, so decimal commas are considered for the
    // equidistant form alone.
    const bool bComma = bData && DecimalCommaOfBlock(nBlock);
    // The table begins after the line of its label, so the form declaration there is not read as
    // data.
    size_t pos = m_sText.find(m_cEol, f.nAfter);
    if (pos == std::string::npos)
        return Fail(JCERR_EOF, "") ? 0 : 1;
    auto storeValue = [&](int64_t j, double dValue) {
        float& x = data[size_t(nBlock) + size_t(j) * size_t(nSams)];
        // The comparison with both limits lets ordinary values through at once. Zeros, tiny or
        // huge values and NaN fail it and go to OutOfNormalRange, which counts those it has to
        // report.
        const double d = dValue * m_dYFactor, a = std::fabs(d);
        if (a >= FLT_MIN && a <= FLT_MAX) [[likely]]
            x = float(d);
        else
            x = OutOfNormalRange(d, dValue);
    };
    auto store = [&](int32_t j, const std::string& tok) {
        if (tok == "?")
            data[size_t(nBlock) + size_t(j) * size_t(nSams)] = fMissing;
        else
            storeValue(j, TokenValue(tok));
    };
    const int64_t nN = m_nNoOfX;
    const std::string sTable =
        nSams > 1 ? StrFormat("The table of data block %d", int(nBlock + 1)) : "The table";
    // Records the fault and returns the matching text for the answer Yes, so that the two forms of
    // table word it alike.
    auto past = [&](int64_t nPast, size_t nAt) {
        const std::string sPoints = nPast == 1 ? "1 point" : std::to_string(nPast) + " points";
        AddFault(sTable + " holds " + sPoints + " past its ##NPOINTS= of " + std::to_string(nN) +
                 ", from line " + std::to_string(LineAt(nAt)) + " on.");
        return (nPast == 1 ? "the point past ##NPOINTS= will be dropped and the first "
                           : "the " + sPoints + " past ##NPOINTS= will be dropped and the first ") +
               std::to_string(nN) + " imported";
    };
    std::string tok;
    if (bData) {
        const std::string& t = m_sText;
        jcamp::SAsdfState state;
        jcamp::SAsdfLine l;
        jcamp::SAsdfAxis axis = BlockAxis(nBlock, bComma);
        std::vector<char> marked; // the points that a fault makes missing
        // The range is cut at NPOINTS because lines past the end are decoded too. The list of
        // marks gets its size at the first mark, so an empty list means that no point was made
        // missing.
        auto mark = [&](int64_t a, int64_t b) {
            b = std::min(b, nN);
            if (a >= b)
                return;
            marked.resize(size_t(nN));
            for (int64_t k = a; k < b; ++k) {
                marked[size_t(k)] = 1;
                data[size_t(nBlock) + size_t(k) * size_t(nSams)] = fMissing;
            }
        };
        int64_t j = 0; // the points read, past NPOINTS too
        int64_t nPast = 0;
        size_t nPastAt = 0;
        // The last line with ordinates: where it starts and the points it keeps.
        size_t nPrevAt = 0;
        int64_t nPrevA = 0, nPrevB = 0;
        bool bPrev = false;
        bool bEnd = false;
        while (!bEnd && pos < t.size()) {
            // A line of plain numbers is read as its end is looked for; any other goes by forms.
            const size_t nLineStart = pos;
            // Copied before the line is decoded, because a failed Y check is explained with the
            // last value of the line before.
            const jcamp::SAsdfState before = state;
            // The columns still free in this block. storeValue makes no range check of its own, so
            // this limit has to keep the decoded values inside the matrix; what goes beyond it
            // arrives as a count in nBeyond.
            const size_t nRoom = j < nN ? size_t(nN - j) : 0;
            // Tells the decoder which point the line starts with, from which the abscissa due
            // there follows.
            axis.nPoint = j;
            const char* pEnd = nullptr;
            if (jcamp::DecodePlainAsdfLine(t.data() + pos, t.data() + t.size(), nRoom, state, l, &pEnd,
                                           &axis)) {
                pos = size_t(pEnd - t.data()) + 1;
            } else {
                size_t e = pos;
                while (e < t.size() && t[e] != '\r' && t[e] != '\n')
                    ++e;
                std::string_view line(t.data() + pos, e - pos);
                pos = e + 1;
                const size_t label = line.find("##");
                if (label != std::string_view::npos) {
                    line = line.substr(0, label);
                    bEnd = true;
                }
                jcamp::DecodeAsdfLine(line, bComma, nRoom, state, l, &axis);
            }
            jcamp::TakeFittedLine(axis, l);
            const int64_t j0 = j;
            // Values are stored first and marked afterwards, so a fault found for the whole line
            // overwrites what the loop has put there. Kinds other than VALUE and BAD only move the
            // index on, which leaves their cells missing.
            for (const jcamp::SAsdfValue& v : l.values) { // the block's values start missing
                if (v.nKind == jcamp::SAsdfValue::VALUE)
                    storeValue(j, v.d);
                else if (v.nKind == jcamp::SAsdfValue::BAD)
                    mark(j, j + 1);
                ++j;
            }
            j = j > INT64_MAX - l.nBeyond ? INT64_MAX : j + l.nBeyond;
            const int64_t nKeptEnd = std::min(j, nN);
            const bool bKept = nKeptEnd > j0;
            if (j > std::max(j0, nN)) {
                if (nPast == 0)
                    nPastAt = nLineStart;
                // Counts this line's points past the end without counting earlier ones twice. With
                // 100 points expected, a line that starts at 95 and holds 8 adds 3; the next line
                // starts at 103, already past the end, and adds all of its own.
                const int64_t n = j - std::max(j0, nN);
                nPast = nPast > INT64_MAX - n ? INT64_MAX : nPast + n;
            }
            auto line = [&](size_t at) { return "line " + std::to_string(LineAt(at)); };
            if (l.eBad != jcamp::EAsdfBad::NONE) {
                const std::string w = "\"" + Shown(l.sBad) + "\"";
                switch (l.eBad) {
                case jcamp::EAsdfBad::CUT_OFF:
                    AddFault(line(nLineStart) + ": " + w + " is a cut-off number.");
                    break;
                case jcamp::EAsdfBad::NO_VALUE_BEFORE:
                    AddFault(line(nLineStart) + ": " + w + " has no value before it to go on from.");
                    break;
                case jcamp::EAsdfBad::TOO_LONG:
                    AddFault(line(nLineStart) + ": " + w + " is a number of 64 characters or more.");
                    break;
                default:
                    AddFault(line(nLineStart) + ": " + w + " is not a number of any table form.");
                }
            }
            // A wrong or absent abscissa means that the place of the line's points is in doubt, so
            // all the points the line keeps become missing. A line wholly past NPOINTS keeps none
            // and raises no fault here.
            if (l.bAbscissaOff && bKept) {
                AddFault(line(nLineStart) + ": " +
                         (l.bAbscissa ? "the abscissa " + MessageNumber(l.dAbscissa) + " is not the " +
                                            MessageNumber(l.dDue) + " due there."
                                      : "the line starts with no abscissa (" + MessageNumber(l.dDue) +
                                            " is due there)."));
                mark(j0, nKeptEnd);
            }
            if (l.bCheckFailed && bPrev && nPrevB > nPrevA) {
                // One of the two lines is wrong: the values of both are doubtful.
                const std::string sPrev = line(nPrevAt), sThis = line(nLineStart);
                std::string what;
                // The numbers in these messages are multiplied by the Y factor, so they compare
                // with the imported values and not with the integers in the file.
                if (!before.bHaveLast)
                    what = "the Y check value has no value at the end of " + sPrev + " to repeat.";
                else if (!l.bCheckNumber)
                    what = "the Y check value is no number (the last value of " + sPrev + " is " +
                           MessageNumber(before.dLast * m_dYFactor) + ").";
                else
                    what = "the Y check value " + MessageNumber(l.dCheck * m_dYFactor) +
                           " is not the last value " + MessageNumber(before.dLast * m_dYFactor) + " of " +
                           sPrev + ".";
                AddFault(sThis + ": " + what);
                mark(nPrevA, nPrevB);
                mark(j0, nKeptEnd);
            }
            // Lines without any of these, such as empty ones, are not remembered. The check value
            // of the next line then still refers to the last line that had content.
            if (!l.values.empty() || l.nBeyond > 0 || l.bCheckRead || l.bAbscissa) {
                bPrev = true;
                nPrevAt = nLineStart;
                nPrevA = j0;
                nPrevB = nKeptEnd;
            }
        }
        // Points that the table never reached are still missing from the start; marking them puts
        // them into the list shown to the user.
        if (j < nN) {
            AddFault(sTable + " ends after " + std::to_string(j) + " of its " + std::to_string(nN) +
                     " points.");
            mark(j, nN);
        }
        std::vector<std::string> yes;
        if (!marked.empty())
            yes.push_back("missing values will be imported for " + PointList(marked));
        if (nPast > 0)
            yes.push_back(past(nPast, nPastAt));
        for (const std::string& y : yes)
            AddYes(nBlock, y);
        m_nJcError = JCERR_OK;
        return 0;
    }
    int64_t nXBelow = 0, nXBeyond = 0; // X values the X factor takes out of single precision
    for (int32_t j = 0; j < m_nNoOfX; ++j) {
        if (ReadNumber(pos, tok, false, false) != 0)
            return 1;
        bool bDec = false;
        // ReadNumber also lets "?" through, and an X value must not be missing. This test refuses
        // it and finds out at the same time whether the number has decimals.
        if (!IsNumber(tok, &bDec))
            return Fail(JCERR_NUMBER, tok, LineNumber(pos)) ? 0 : 1;
        // The X values are taken from the first block. In later blocks they have to be readable
        // numbers, but they are not compared.
        if (nBlock == 0) {
            if (bDec)
                m_bDecimalXNames = true;
            double x = TokenValue(tok);
            if (m_bScaleX) {
                x *= m_dXFactor;
                if (x != 0 && std::fabs(x) < FLT_MIN)
                    ++nXBelow;
                else if (std::fabs(x) > FLT_MAX)
                    ++nXBeyond;
            }
            // The first file defines the X values and the names made from them. Later files must
            // match each X exactly in single precision, with no tolerance, after their own factor
            // has been applied.
            if (bFirstFile) {
                m_XValues[size_t(j)] = float(x);
                m_XVarNames.push_back(FormatXName(x));
            } else if (m_XValues.size() != size_t(m_nNoOfX) || float(x) != m_XValues[size_t(j)]) {
                return Fail(JCERR_XVALUES) ? 0 : 1;
            }
        }
        if (ReadNumber(pos, tok, false, false) != 0)
            return 1;
        store(j, tok);
    }
    // Checked after the table is complete, so one message covers all the X values the factor
    // ruins. The result 3 lets the user go on with the other files.
    if (const int64_t nOut = nXBelow + nXBeyond; nOut > 0) {
        // The X values name the points and are compared between files in single precision.
        const bool bOne = nOut == 1;
        std::string why = "The ##XFACTOR= of data block number 1, \"" + spectrum::Trim(m_sXFactorText) +
                          "\", takes " + (bOne ? "1 X value" : std::to_string(nOut) + " X values");
        if (nXBeyond == 0)
            why += " below the single-precision range (under 1.2e-38): " + std::string(bOne ? "it" : "they") +
                   " would be named 0 or with digits " + (bOne ? "it does" : "they do") + " not hold.";
        else if (nXBelow == 0)
            why += " beyond the single-precision range (over 3.4e38): " + std::string(bOne ? "it" : "they") +
                   " would be named inf.";
        else
            why += " out of the single-precision range (under 1.2e-38 or over 3.4e38): they would be named "
                   "0, inf "
                   "or with digits they do not hold.";
        FailWith(JCERR_FORMAT, why);
        return 3;
    }
    size_t nFirst = 0;
    if (const int64_t nPast = CountPointsPast(pos, &nFirst))
        AddYes(nBlock, past(nPast, nFirst));
    return 0;
}

// Takes the description of the spectra from the first data block, both for the members and as
// parameters of the target. Title, version, units and data type must be there; origin, owner and
// the four labels at the end may be absent. A required label that is missing fails the file.
bool CJcampUtil::ReadHeaderParams(CImportInterface* pTarget)
{
    const int32_t nb = m_nFirstBlockNo;
    // A parameter is a label and a value: a value that is blank up to a NUL byte is none.
    auto put = [pTarget](const char* tag, const std::string& v) {
        const std::string text = v.substr(0, v.find('\0'));
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return !std::isspace(static_cast<unsigned char>(c)); }))
            pTarget->PutInstrParam((std::string(tag) + text).c_str());
    };
    std::string v;
    bool bFailed;
    // Searched from m_nBlockTitle, because m_nBlockStart lies behind the title.
    if (FindLabel("##TITLE=", &v, 28, m_nBlockTitle, false, nullptr, nb) != 0)
        return false;
    m_sTitle = FileText(v);
    put("##TITLE=", m_sTitle);
    if (FindLabel("##JCAMPDX=", &v, 28, m_nBlockStart, false, nullptr, nb) != 0)
        return false;
    put("##JCAMP-DX=", FileText(v));
    // The result is not needed: an absent label leaves v empty, and put passes no empty value on.
    // Another error is seen through bFailed.
    FindOptional("##ORIGIN=", &v, 28, nb, &bFailed);
    if (bFailed)
        return false;
    m_sOrigin = FileText(v);
    put("##ORIGIN=", m_sOrigin);
    FindOptional("##OWNER=", &v, 24, nb, &bFailed);
    if (bFailed)
        return false;
    m_sOwner = FileText(v);
    put("##OWNER=", m_sOwner);
    if (FindLabel("##XUNITS=", &v, 16, m_nBlockStart, false, nullptr, nb) != 0)
        return false;
    m_sXUnits = FileText(v);
    put("##XUNITS=", m_sXUnits);
    if (FindLabel("##YUNITS=", &v, 24, m_nBlockStart, false, nullptr, nb) != 0)
        return false;
    m_sYUnits = FileText(v);
    put("##YUNITS=", m_sYUnits);
    if (FindLabel("##DATATYPE=", &v, 39, m_nBlockStart, false, nullptr, nb) != 0)
        return false;
    m_sDataType = FileText(v);
    for (const char* l : {"##AVERAGE=", "##GAIN=", "##BASELINEC=", "##APCOM="}) {
        if (FindOptional(l, &v, 64, nb, &bFailed))
            put(l, FileText(v));
        else if (bFailed)
            return false;
    }
    return true;
}

// Scans a file without delivering anything: it checks the header, fills in the sizes, axis and
// names in file and leaves m_nNoOfX and m_nNoOfY set, which ReadJcampFile compares with the file
// it is given.
int32_t CJcampUtil::CheckJcampFile(CJcampFile& file)
{
    m_YVarNames.clear();
    m_nJcError = JCERR_OK;
    m_sErrMsg.clear();
    try {
        if (!Open(file.m_sFileName))
            return m_nJcError;
        int32_t nBlocks = 0;
        if (!ReadHeader(&nBlocks))
            return m_nJcError;
        const int32_t nb = m_nFirstBlockNo;
        std::string v, sOrigin, sOwner, sf, sl;
        bool bFailed;
        if (FindLabel("##TITLE=", &v, 28, m_nBlockTitle, false, nullptr, nb) != 0)
            return m_nJcError;
        FindOptional("##ORIGIN=", &sOrigin, 28, nb, &bFailed);
        if (bFailed)
            return m_nJcError;
        FindOptional("##OWNER=", &sOwner, 24, nb, &bFailed);
        if (bFailed)
            return m_nJcError;
        std::string np;
        if (FindLabel("##NPOINTS=", &np, 8, m_nBlockStart, false, nullptr, nb) != 0)
            return m_nJcError;
        if (const std::string why = NoCount(np, &m_nNoOfX); !why.empty())
            return FailWith(JCERR_NPOINTS, NoPoints(1, np, why)), m_nJcError;
        // A count larger than the number of bytes in the file is refused here, before it can size
        // any array.
        if (m_nNoOfX < 1 || uint64_t(m_nNoOfX) > m_sText.size())
            return Fail(JCERR_NPOINTS, "", 1), m_nJcError;
        if (!GetYnames(true))
            return m_nJcError;
        double f = 0, l = 0;
        m_bScaleX = false;
        // The X factor places a table's abscissas where the axis is taken from them.
        m_dXFactor = 1.0;
        // A factor that is absent, 0 or no number leaves 1 in place and passes the scan.
        // ReadJcampFile looks at the same label again and refuses it with a message of its own.
        if (std::string xf; FindOptional("##XFACTOR=", &xf, 32, nb, &bFailed)) {
            const SHeaderX h = HeaderX(xf, true);
            if (h.bNumber && h.d != 0 && std::isfinite(h.d))
                m_dXFactor = h.d;
        }
        m_nJcError = JCERR_OK;
        m_sErrMsg.clear();
        if (!ReadXAxis(0, false, &f, &l))
            return m_nJcError;
        if ((int64_t(m_nNoOfX) + m_nNoOfY) * nBlocks > kMaxCells)
            return Fail(JCERR_MEMORY), m_nJcError;
        file.m_nNoOfX = m_nNoOfX;
        file.m_nNoOfY = m_nNoOfY;
        file.m_nNoOfSam = nBlocks;
        file.m_nDataFormat = m_nDataFormat;
        file.m_dFirstX = f;
        file.m_dLastX = l;
        // Read a second time as text because ReadXAxis hands back doubles, while the integer parts
        // are taken from the digits as written.
        FindLabel("##FIRSTX=", &sf, 255, m_nBlockStart, false, nullptr, nb);
        FindLabel("##LASTX=", &sl, 255, m_nBlockStart, false, nullptr, nb);
        // A value that is not a number: the integer part of the X taken for it.
        file.m_nFirstX = HeaderX(sf, m_bFirstDecimalComma).bNumber ? spectrum::LeadingInt(sf) : IntPart(f);
        file.m_nLastX = HeaderX(sl, m_bFirstDecimalComma).bNumber ? spectrum::LeadingInt(sl) : IntPart(l);
        file.m_sTitle = FileText(v);
        file.m_sOrigin = FileText(sOrigin);
        file.m_sOwner = FileText(sOwner);
        file.m_YVarNames = m_YVarNames;
        m_nJcError = JCERR_OK;
        // Has to come after the last search, since it moves the text and the labels out of the
        // object when they fit the budget.
        KeepText(file.m_sFileName);
        return JCERR_OK;
    } catch (const CExtFileException& e) {
        m_sErrMsg = StrFormat("Failed to access file %s\nImporting interrupted", e.m_sExtInfo.c_str());
        m_nJcError = JCERR_IO;
        return 0;
    }
}

// Handles what storeValue could not convert directly; d is the value after the Y factor and dValue
// the one written. Beyond the float range the cell becomes missing, and below it the nearest float
// is kept. The counters feed RangeNotice.
float CJcampUtil::OutOfNormalRange(double d, double dValue)
{
    float x = 0;
    if (!NearestFloat(d, &x)) {
        ++m_nOutOfRange;
        return fMissing;
    }
    // Nothing is lost, and nothing counted, when a zero was written, when rounding led back into
    // the normal range, or when the small float still holds all the digits written.
    if (dValue == 0 || std::fabs(x) >= FLT_MIN || (x != 0 && HoldsWrittenDigits(x, dValue, d)))
        return x;
    ++(x == 0 ? m_nBelowZero : m_nBelowFewer);
    // Remembers whether a value was already too small as written, so that the notice does not put
    // it down to the Y factor.
    m_bBelowAsWritten = m_bBelowAsWritten || std::fabs(dValue) < FLT_MIN;
    return x;
}

// Puts the counters of one file into words, and returns an empty text when no value was affected.
// Values too large and values too small get a paragraph each.
std::string CJcampUtil::RangeNotice(const std::string& sPath) const
{
    std::string text;
    const auto n = [](int64_t k) { return std::to_string(k); };
    if (m_nOutOfRange == 1)
        text = "1 value of the file " + sPath +
               " is out of range (its size exceeds the single-precision limit "
               "of 3.4e38) and was imported as a missing value.";
    else if (m_nOutOfRange > 1)
        text = n(m_nOutOfRange) + " values of the file " + sPath +
               " are out of range (their size exceeds the "
               "single-precision limit of 3.4e38) and were imported as missing values.";
    const int64_t nBelow = m_nBelowZero + m_nBelowFewer;
    if (nBelow == 0)
        return text;
    const bool bOne = nBelow == 1;
    const std::string sBecame =
        m_nBelowZero > 0 && m_nBelowFewer > 0
            ? n(m_nBelowZero) + " were imported as 0 and " + n(m_nBelowFewer) + " with fewer digits."
            : std::string(bOne ? "it was" : "they were") +
                  (m_nBelowZero > 0 ? " imported as 0." : " imported with fewer digits.");
    text += (text.empty() ? "" : "\n\n") + (bOne ? "1 value" : n(nBelow) + " values") + " of the file " +
            sPath + (bOne ? " is" : " are") + " below the single-precision range" +
            (m_bBelowAsWritten ? ""
             : bOne            ? " after its ##YFACTOR="
                               : " after their ##YFACTOR=") +
            (bOne ? " (its" : " (their") +
            " size is under 1.2e-38, the smallest single precision holds in full): " + sBecame;
    return text;
}

// Reads a scanned file completely and then delivers it, so a file refused for its data puts no
// cells into the target. *pbFirstFile is cleared after a delivery and not before; when the first
// file is refused, the next one supplies the names and the X values.
int32_t CJcampUtil::ReadJcampFile(const CJcampFile& file, CImportInterface* pTarget, bool* pbFirstFile)
{
    if (!VCHECK(pTarget && pbFirstFile && file.m_nNoOfX == m_nNoOfX && file.m_nNoOfY == m_nNoOfY,
                "CJcampUtil::ReadJcampFile-1"))
        return IMPEXP_FAILED;
    // The object serves one file after another, so names, errors, faults and counters of the
    // previous file have to go. The fault lists may also hold entries from the scan, which calls
    // ReadXAxis as well.
    m_SampleNames.clear();
    m_XVarNames.clear();
    m_YVarNames.clear();
    m_nJcError = JCERR_OK;
    m_sErrMsg.clear();
    m_dFirstYFactor = 1.0;
    m_bDelivered = false;
    m_nOutOfRange = m_nBelowZero = m_nBelowFewer = 0;
    m_bBelowAsWritten = false;
    m_Faults.clear();
    m_nFaults = 0;
    m_YesParts.clear();
    m_nCountedPos = 0;
    m_nCountedLine = 1;
    m_nReadBlocks = file.GetMatrixHeight();
    const bool bFirst = *pbFirstFile;
    const int32_t nSams = file.GetMatrixHeight();
    try {
        std::vector<float> data;
        // The result decides what happens next: 0 delivers the file, 1 offers to go on without it,
        // 2 ends the import with a message, and 3 ends it because the user declined. The lambda
        // gives these outcomes a single exit, so the text is released in one place.
        auto body = [&]() -> int {
            if (!Open(file.m_sFileName))
                return 1;
            if ((int64_t(m_nNoOfX) + m_nNoOfY) * nSams > kMaxCells || nSams < 1)
                return Fail(JCERR_MEMORY) ? 0 : 1;
            // The matrix starts out missing, and the table reader depends on that: cells it skips
            // are not written again.
            data.assign(size_t(m_nNoOfX + m_nNoOfY) * size_t(nSams), fMissing);
            int32_t nBlocks = 0;
            if (!ReadHeader(&nBlocks))
                return 1;
            // The count of blocks was taken during the scan and the matrix is sized by it. A file
            // that now announces another number is not read.
            if (nBlocks != nSams)
                return Fail(JCERR_BLOCKS, "", nBlocks) ? 0 : 1;
            const int32_t nb = m_nFirstBlockNo;
            if (bFirst && !ReadHeaderParams(pTarget))
                return 1;
            std::string v;
            if (FindLabel("##NPOINTS=", &v, 8, m_nBlockStart, false, nullptr, nb) != 0)
                return 1;
            int32_t nPoints = 0;
            if (const std::string why = NoCount(v, &nPoints); !why.empty())
                return FailWith(JCERR_NPOINTS, NoPoints(1, v, why)) ? 0 : 1;
            if (nPoints != m_nNoOfX)
                return Fail(JCERR_NPOINTS, "", 1) ? 0 : 1;
            if (FindLabel("##XFACTOR=", &v, 32, m_nBlockStart, false, nullptr, nb) != 0)
                return 1;
            m_sXFactorText = v;
            // As in "##YFACTOR=", the first "," is the decimal point.
            if (const size_t c = v.find(','); c != std::string::npos)
                v[c] = '.';
            m_dXFactor = spectrum::LeadingDouble(v);
            // A factor such as 0.99995 lies within 1e-4 of 1 and counts as 1, so the X values of a
            // point table stay as written.
            m_bScaleX = std::fabs(m_dXFactor - 1.0) >= 1e-4;
            if (std::string why = NoFactor("##XFACTOR=", 1, v, m_dXFactor, "every X would be 0.");
                !why.empty())
                return FailWith(JCERR_FORMAT, why) ? 0 : 1;
            for (int32_t i = 0; i < nSams; ++i) {
                const int32_t nBlockNo = i + nb;
                bool bFailed;
                if (FindOptional("##YFACTOR=", &v, 32, nBlockNo, &bFailed)) {
                    size_t c = v.find(',');
                    if (c != std::string::npos)
                        v[c] = '.';
                    m_dYFactor = spectrum::LeadingDouble(v);
                    if (std::string why = NoFactor("##YFACTOR=", i + 1, v, m_dYFactor,
                                                   "every value would be imported as 0.");
                        !why.empty())
                        return FailWith(JCERR_FORMAT, why) ? 0 : 1;
                } else if (bFailed || i == 0) {
                    if (!bFailed)
                        Fail(JCERR_LAB, "##YFACTOR=", nBlockNo);
                    return 1;
                } else {
                    m_dYFactor = m_dFirstYFactor;
                }
                if (i == 0)
                    m_dFirstYFactor = m_dYFactor;
                // The count of the first block was compared above. A later block may leave it out,
                // but one that is given must agree, since all the blocks share the same columns.
                if (i > 0) {
                    if (FindOptional("##NPOINTS=", &v, 8, nBlockNo, &bFailed)) {
                        int32_t nPoints = 0;
                        if (const std::string why = NoCount(v, &nPoints); !why.empty())
                            return FailWith(JCERR_NPOINTS, NoPoints(i + 1, v, why)) ? 0 : 1;
                        if (nPoints != m_nNoOfX)
                            return Fail(JCERR_NPOINTS, "", i + 1) ? 0 : 1;
                    } else if (bFailed) {
                        return 1;
                    }
                }
                if (!ReadSampleName(i))
                    return 1;
                if (i == 0) {
                    if (bFirst && !GetYnames(false))
                        return 1;
                    double f, l;
                    if (!ReadXAxis(0, bFirst, &f, &l))
                        return 1;
                    // Sized here because ReadXYValues writes the X values by index.
                    if (bFirst && m_nDataFormat == JC_XYPOINTS)
                        m_XValues.assign(size_t(m_nNoOfX), 0.0f);
                }
                if (!ReadYValues(i, data, nSams))
                    return 1;
                if (const int rv = ReadXYValues(i, data, nSams, bFirst))
                    return rv == 3 ? 1 : 2; // 3: the file is refused, and the import may go on
                if (i + 1 < nSams) {
                    SFound g;
                    // Searches across the end of the present block, starting behind its own title
                    // so that the same title is not found again. Both positions then move on
                    // together.
                    if (FindLabel("##TITLE=", nullptr, 0, m_nBlockStart, true, &g, nBlockNo + 1) != 0)
                        return 1;
                    m_nBlockTitle = g.nLabelPos;
                    m_nBlockStart = g.nAfter;
                }
            }
            // Once for the file: what is wrong and where, and what going on imports.
            if (m_nFaults > 0 || !m_YesParts.empty()) {
                std::string text = "The file " + m_sTextPath + " is invalid:\n";
                for (const std::string& sFault : m_Faults)
                    text += sFault + "\n";
                if (m_nFaults > int64_t(m_Faults.size()))
                    text += "And " + std::to_string(m_nFaults - int64_t(m_Faults.size())) + " more faults.\n";
                text += "\nDo you still want to continue the import?\nYes: ";
                for (size_t k = 0; k < m_YesParts.size(); ++k)
                    text += (k ? "; " : "") + m_YesParts[k];
                text += ".\nNo: the import ends.";
                // No is the preselected button. At this point no cell has been delivered, so
                // declining leaves the data as they were.
                if (Ask(text, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2) != plat::IDYES)
                    return 3;
            }
            return 0;
        };
        int r = body();
        // The numbers are all in the matrix by now, so the text is given back before the target
        // needs memory for the cells.
        m_sText.clear();
        m_sText.shrink_to_fit();
        if (r == 3) // the user declined to go on
            return IMPEXP_FAILED;
        if (r == 2) {
            const std::string text = "Reading file " + file.m_sFileName + ":\n" + m_sErrMsg;
            KestErrorMsg(nullptr, text.c_str());
            return IMPEXP_FAILED;
        }
        if (r == 1) {
            std::string text = "Reading file " + file.m_sFileName + ":\n" + m_sErrMsg +
                               "\n\nImport will continue without data from this file!";
            // OK reports success although nothing was delivered. m_bDelivered is still false then,
            // which tells the two cases apart.
            return Ask(text, plat::MB_OKCANCEL | plat::MB_ICONWARNING) == plat::IDOK ? IMPEXP_OK
                                                                                     : IMPEXP_FAILED;
        }
        // Deliver the file.
        const int32_t nRow0 = m_DataRange.m_nFirstRow;
        const int32_t nCols = m_nNoOfX + m_nNoOfY;
        pTarget->m_nFocus = FOCUS_DATA;
        // Column after column as runs (a file of one sample as its one row), missing cells as NaN;
        // a NaN among the values goes cell by cell.
        const bool bNaN = std::any_of(data.begin(), data.end(), [](float x) { return std::isnan(x); });
        auto asRun = [](const float* p, size_t n, std::vector<double>& out) {
            out.resize(n);
            std::transform(p, p + n, out.begin(), [](float x) {
                return IsMiss(x) ? std::numeric_limits<double>::quiet_NaN() : double(x);
            });
        };
        std::vector<double> run;
        // With one sample the column-wise matrix is at the same time the sample's row, so a single
        // run covers it.
        if (!bNaN && nSams == 1) {
            asRun(data.data(), data.size(), run);
            pTarget->PutValueRun(nRow0, 0, false, run.data(), nCols);
        } else if (!bNaN) {
            for (int32_t c = 0; c < nCols; ++c) {
                asRun(data.data() + size_t(c) * size_t(nSams), size_t(nSams), run);
                pTarget->PutValueRun(nRow0, c, true, run.data(), nSams);
            }
        } else {
            for (int32_t c = 0; c < nCols; ++c)
                for (int32_t i = 0; i < nSams; ++i) {
                    float x = data[size_t(i) + size_t(c) * size_t(nSams)];
                    if (IsMiss(x))
                        pTarget->PutBlank(nRow0 + i, c);
                    else
                        pTarget->PutValue(nRow0 + i, c, double(x));
                }
        }
        if (bFirst) {
            pTarget->m_nFocus = FOCUS_VARNAMES;
            // Names go out for the first file alone, since the later ones share its variables. The
            // Y names follow the X names, as the columns do.
            for (int32_t c = 0; c < m_nNoOfX && size_t(c) < m_XVarNames.size(); ++c)
                pTarget->PutText(0, c, m_XVarNames[size_t(c)].c_str());
            for (int32_t c = 0; c < m_nNoOfY && size_t(c) < m_YVarNames.size(); ++c)
                pTarget->PutText(0, m_nNoOfX + c, m_YVarNames[size_t(c)].c_str());
            // The numbers of a set count from 1: with 100 X variables and 2 concentrations the
            // spectrum is 1 to 100 and the concentrations are 101 to 102.
            pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, m_sDataType, 1, m_nNoOfX, true));
            if (m_nNoOfY > 0)
                pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYVARS, "Concentrations", m_nNoOfX + 1,
                                                        m_nNoOfX + m_nNoOfY, false));
        }
        pTarget->m_nFocus = FOCUS_SAMNAMES;
        for (int32_t m = 0; m < nSams && size_t(m) < m_SampleNames.size(); ++m)
            pTarget->PutText(m_SamNameRange.m_nFirstRow + m, 0, m_SampleNames[size_t(m)].c_str());
        pTarget->PutSetUpdate(spectrum::MakeSet(SET_ANYSAMS, spectrum::BaseName(file.m_sFileName),
                                                m_SamNameRange.m_nFirstRow + 1,
                                                m_SamNameRange.m_nFirstRow + nSams, false));
        pTarget->m_nFocus = FOCUS_DATA;
        *pbFirstFile = false;
        m_bDelivered = true;
        if (std::string text = RangeNotice(file.m_sFileName); !text.empty())
            InformationMsg("%s", text.c_str());
        return IMPEXP_OK;
    } catch (const CExtFileException& e) {
        m_sText.clear();
        std::string s = StrFormat("Failed to access file %s\nImporting interrupted", e.m_sExtInfo.c_str());
        KestErrorMsg(&e, s.c_str());
        return IMPEXP_FAILED;
    } catch (const CInternErrException& e) {
        m_sText.clear();
        KestErrorMsg(&e, "Importing interrupted");
        return IMPEXP_FAILED;
    }
}

// --- writing -------------------------------------------------------------------------------------

std::string CJcampUtil::SetDefaultParam(const char* sLabel, const char* sDefault) const
{
    if (!VCHECK(m_pInstrPars != nullptr && sLabel, "CJcampUtil::SetDefaultParam-1"))
        return sDefault ? sDefault : "";
    std::string name(sLabel);
    // The parameters are looked up without the "=", so "##OWNER=" is asked for as "##OWNER". A
    // label without "=" is used whole.
    name = name.substr(0, name.find('='));
    if (m_pInstrPars->HasInstrParam(name.c_str()))
        return m_pInstrPars->GetInstrParam(name.c_str());
    return sDefault ? sDefault : "";
}

namespace {

/// The "##YFACTOR=" text of 10^e: " 1" and e zeros and ".0", or " 0." and -e - 1 zeros and "1";
/// beyond 18 places " 1.0E" and the signed exponent.
std::string YFactorText(int32_t e)
{
    // For example e = 3 gives " 1000.0", e = -3 gives " 0.001" and e = 18 gives " 1.0E+18".
    if (e > 17 || e < -18)
        return StrFormat(" 1.0E%+d", int(e));
    if (e >= 0)
        return " 1" + std::string(size_t(e), '0') + ".0";
    return " 0." + std::string(size_t(-e - 1), '0') + "1";
}

double YFactorValue(int32_t e)
{
    // Parses the very text that will be written, so the integers are scaled by the same double a
    // reader gets from the file. The leading blank is cut because from_chars does not accept it.
    const std::string t = YFactorText(e).substr(1);
    double d = 1.0;
    std::from_chars(t.data(), t.data() + t.size(), d);
    return d;
}

bool Writable(float x)
{
    return !IsMiss(x) && std::isfinite(x);
}

constexpr double kMaxYInteger = 1e15; // exact in a double, and in every reader's numbers

/// The integer that stands for x under the factor, when it reads back as x.
bool ScaledInteger(float x, double dFactor, double* pq)
{
    // Under a factor of 0.01 the value 0.25 gives 25 and reads back as 0.25. Under 0.1 it rounds
    // to 3 and reads back as 0.3, so that factor is refused.
    const double q = std::round(double(x) / dFactor);
    float back = 0;
    if (!(std::fabs(q) <= kMaxYInteger) || !NearestFloat(q * dFactor, &back) || back != x)
        return false;
    *pq = q;
    return true;
}

/// A value in free format when no factor makes integers of all: the shortest text that reads back
/// as the float; in an equidistant table without an exponent (readers take a letter there for a
/// squeezed digit), in a point table with "E" and a signed exponent.
std::string FreeFormatValue(float x, bool bExponent)
{
    char b[400];
    auto r = bExponent ? std::to_chars(b, b + sizeof b, x)
                       : std::to_chars(b, b + sizeof b, x, std::chars_format::fixed);
    std::string s(b, r.ptr);
    double d = 0;
    float f = 0;
    auto back = std::from_chars(s.data(), s.data() + s.size(), d);
    // A reader may parse the text as a double and round that to a float, which is not always the
    // float the shortest text was made for. If that happens the digits of the exact double are
    // written instead.
    if (back.ec != std::errc() || !NearestFloat(d, &f) || f != x) {
        r = bExponent ? std::to_chars(b, b + sizeof b, double(x))
                      : std::to_chars(b, b + sizeof b, double(x), std::chars_format::fixed);
        s.assign(b, r.ptr);
    }
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

} // namespace

// Finds the Y factor of one sample, sets m_dYFactor and m_bIntegerY from it and returns its
// exponent for YFactorText. It has to run before the sample's values are written, because they are
// scaled by those two members. Missing and infinite values are left out; a sample of zeros gets
// the factor 1.
int32_t CJcampUtil::ComputeYFactor(const float* p, int64_t n)
{
    double M = 0;
    for (int64_t i = 0; i < n; ++i)
        if (Writable(p[i]))
            M = std::max(M, std::fabs(double(p[i])));
    m_dYFactor = 1.0;
    m_bIntegerY = true;
    if (M == 0)
        return 0;
    // The coarsest power of ten under which every value is an integer that reads back as itself.
    const int32_t eTop = int32_t(std::floor(std::log10(M)));
    // For 1.5 and 0.25 the search starts at 10^0 and settles on 10^-2, where they become 150 and
    // 25. Fourteen steps below the largest value its integer has at most 15 digits, which is the
    // limit of kMaxYInteger.
    for (int32_t e = eTop; e >= eTop - 14; --e) {
        const double f = YFactorValue(e);
        if (!(f > 0) || !std::isfinite(f))
            continue;
        bool bAll = true;
        double q;
        for (int64_t i = 0; i < n && bAll; ++i)
            bAll = !Writable(p[i]) || ScaledInteger(p[i], f, &q);
        if (bAll) {
            m_dYFactor = f;
            return e;
        }
    }
    m_bIntegerY = false; // too wide a range for one factor: free format numbers
    return 0;
}

// Builds the complete file in out or returns false with m_sErrMsg set. pX and pY hold the samples
// column by column, as the import does. More than one sample makes a link block followed by one
// data block each.
bool CJcampUtil::BuildJcampText(std::string& out, const float* pX, const float* pY, bool bUseSampleNames,
                                const std::string& sSampleText)
{
    m_sErrMsg.clear();
    const int32_t nS = m_nNoOfSam, nX = m_nNoOfX, nY = m_nNoOfY;
    if (!VCHECK(!bUseSampleNames || m_SampleNames.size() == size_t(nS), "CJcampUtil::WriteJcampFile-1") ||
        !VCHECK(m_XVarNames.size() == size_t(nX), "CJcampUtil::WriteJcampFile-2") ||
        !VCHECK(nY <= 0 || m_YVarNames.size() == size_t(nY), "CJcampUtil::WriteJcampFile-3") ||
        !VCHECK(m_nDataFormat == JC_XYDATA || m_nDataFormat == JC_XYPOINTS, "CJcampUtil::WriteJcampFile-4") ||
        !VCHECK(pX != nullptr && (nY <= 0 || pY != nullptr), "CJcampUtil::WriteJcampFile-5")) {
        m_sErrMsg = kErrText[JCERR_FORMAT];
        return false;
    }
    if (nS < 1 || nX < 1) {
        m_sErrMsg = nS < 1 ? "There are no samples to export" : kErrText[JCERR_XNAMES];
        return false;
    }
    // Every X name the file will carry is checked before anything is written. An axis whose
    // numbers are not evenly spaced goes out as a point table: the equidistant table names only
    // its first and last X.
    std::vector<std::string> xn(static_cast<size_t>(nX));
    std::vector<bool> abNumber(static_cast<size_t>(nX));
    bool bAllNumbers = true;
    for (int32_t p = 0; p < nX; ++p) {
        xn[size_t(p)] = TrimRight(m_XVarNames[size_t(p)]);
        abNumber[size_t(p)] = IsNumber(xn[size_t(p)]);
        bAllNumbers = bAllNumbers && abNumber[size_t(p)];
    }
    bool bData = m_nDataFormat == JC_XYDATA;
    // The names are compared with the line between the first and the last, to a thousandth of the
    // step. For 400, 402, 404.1 and 406 the third is 0.1 off where 0.002 is allowed, so the file
    // becomes a point table. Up to two points are even in any case.
    if (bData && bAllNumbers && nX > 2) {
        const double x0 = TokenValue(xn.front()), step = (TokenValue(xn.back()) - x0) / (nX - 1);
        for (int32_t p = 1; p < nX - 1 && bData; ++p)
            bData =
                std::fabs(TokenValue(xn[size_t(p)]) - (x0 + p * step)) <= 1e-3 * std::fabs(step) && step != 0;
    }
    for (int32_t p = 0; p < nX; ++p) {
        // An equidistant table needs numbers at its two ends alone; a name in between that is no
        // number is accepted, and no line is started at it. A point table writes every name, so
        // all must be numbers.
        const bool bUsed = !bData || p == 0 || p == nX - 1;
        if (bUsed && !abNumber[size_t(p)])
            return Fail(JCERR_XNAME, m_XVarNames[size_t(p)]);
    }

    out.clear();
    // A guess at the size, ten bytes a value and 600 for a header, that saves repeated growth; a
    // longer text is still possible.
    out.reserve(size_t(nS) * (size_t(nX) * 10 + 600));
    auto line = [&out](const char* label, const std::string& text) {
        out += label;
        out += ToFileText(text);
        out += "\r\n";
    };
    auto optional = [&]() {
        const std::pair<const char*, const std::string*> opt[] = {{"##AVERAGE=", &m_sAverage},
                                                                  {"##GAIN=", &m_sGain},
                                                                  {"##BASELINEC=", &m_sBaselineC},
                                                                  {"##APCOM=", &m_sApcom}};
        for (const auto& [l, s] : opt)
            if (!s->empty())
                line(l, *s);
    };
    // The first, smallest and largest value, as the values: the shortest text of each float.
    auto headerNumber = [](float x) {
        if (!Writable(x))
            return std::string(" ?");
        return " " + FreeFormatValue(x, true);
    };
    // Values are integers under the block's Y factor where one factor makes every value an integer
    // that reads back as the same float, else free format numbers.
    auto valueText = [&](float x, int nWidth) {
        // An empty result means a missing value, and the tables below write a "?" followed by a
        // semicolon for it.
        if (!Writable(x))
            return std::string();
        double q = 0;
        if (m_bIntegerY && ScaledInteger(x, m_dYFactor, &q))
            return StrFormat("%*lld", nWidth, static_cast<long long>(q));
        return StrFormat("%*s", nWidth, FreeFormatValue(x, !bData).c_str());
    };
    std::vector<float> sample(static_cast<size_t>(nX));
    // The count written here is the number of data blocks without the link block itself, as
    // ReadHeader expects it.
    if (nS > 1) {
        line("##TITLE=", m_sTitle);
        line("##JCAMP-DX=", m_sJcampVersion);
        line("##DATA TYPE=", " LINK");
        line("##ORIGIN=", m_sOrigin);
        line("##OWNER=", m_sOwner);
        line("##BLOCKS=", StrFormat("%d", nS));
        optional();
    }
    for (int32_t s = 0; s < nS; ++s) {
        auto X = [&](int32_t p) { return pX[size_t(s) + size_t(p) * size_t(nS)]; };
        for (int32_t p = 0; p < nX; ++p)
            sample[size_t(p)] = X(p);
        // Done for each sample before its header, since every block carries a factor of its own.
        const std::string yf = YFactorText(ComputeYFactor(sample.data(), nX));
        line("##TITLE=", m_sTitle);
        line("##JCAMP-DX=", m_sJcampVersion);
        line("##DATA TYPE=", m_sDataType);
        if (nS > 1) // the block's number in the link block's list, by which readers follow the links
            line("##BLOCK_ID=", StrFormat("%d", int(s + 1)));
        line("##ORIGIN=", m_sOrigin);
        line("##OWNER=", m_sOwner);
        optional();
        line("##SAMPLE DESCRIPTION=", bUseSampleNames ? m_SampleNames[size_t(s)] : sSampleText);
        line("##SAMPLING PROCEDURE=", m_sSamplingProc);
        line("##DATA PROCESSING=", m_sDataProcessing);
        line("##XUNITS=", m_sXUnits);
        line("##YUNITS=", m_sYUnits);
        // The X names are written exactly as they stand, so the factor has to be 1.
        line("##XFACTOR=", " 1.0");
        line("##YFACTOR=", yf);
        line("##FIRSTX=", m_XVarNames.front());
        line("##LASTX=", m_XVarNames.back());
        bool bAny = false;
        for (int32_t p = 0; p < nX; ++p) {
            float x = X(p);
            if (IsMiss(x) || !std::isfinite(x))
                continue;
            // The first usable value sets both limits. When there is none they still belong to an
            // earlier sample, so bAny decides below whether they are written.
            if (!bAny)
                m_dMinY = m_dMaxY = x;
            else if (x > m_dMaxY)
                m_dMaxY = x;
            else if (x < m_dMinY)
                m_dMinY = x;
            bAny = true;
        }
        line("##FIRSTY=", headerNumber(X(0)));
        line("##MINY=", bAny ? headerNumber(float(m_dMinY)) : " ?");
        line("##MAXY=", bAny ? headerNumber(float(m_dMaxY)) : " ?");
        line("##NPOINTS=", StrFormat("%d", nX));
        if (nY > 0) {
            line("##CONCENTRATIONS=", " (NCU)");
            for (int32_t j = 0; j < nY; ++j) {
                // Each value as the shortest text that reads back as the same float.
                const float y = pY[size_t(s) + size_t(j) * size_t(nS)];
                const std::string v = Writable(y) ? FreeFormatValue(y, true) : std::string("?");
                out += "(<" + ToFileText(m_YVarNames[size_t(j)]) + ">," + v + ", %)\r\n";
            }
        }
        if (bData) {
            // Lines of at most 80 characters where the next X name can start one.
            out += "##XYDATA= (X++(Y..Y))\r\n";
            size_t nLine = 0;
            for (int32_t p = 0; p < nX; ++p) {
                std::string v = valueText(X(p), 8);
                v = v.empty() ? std::string("        ?; ") : v + " ";
                // A new line has to open with its X, so it starts only at a name that is a number.
                // Otherwise the present line runs on past 80 characters.
                if (nLine > 0 && nLine + v.size() > 80 && abNumber[size_t(p)]) {
                    out += "\r\n";
                    nLine = 0;
                }
                if (nLine == 0) {
                    out += " " + xn[size_t(p)] + " ";
                    // The 2 stands for the blanks on either side of the X.
                    nLine = xn[size_t(p)].size() + 2;
                }
                out += v;
                nLine += v.size();
            }
            out += "\r\n";
        } else {
            out += "##XYPOINTS= (XY..XY)\r\n";
            for (int32_t p = 0; p < nX; ++p) {
                out += "  " + xn[size_t(p)] + ",";
                std::string v = valueText(X(p), 9);
                out += v.empty() ? std::string("        ?; ") : v + "; ";
                // Four pairs go on a line, and the last pair closes its line in any case.
                if ((p + 1) % 4 == 0 || p == nX - 1)
                    out += "\r\n";
            }
        }
        out += "##END=\r\n";
    }
    // The link block was opened first and is closed last, after all the data blocks.
    if (nS > 1)
        out += "##END=\r\n";
    return true;
}

int32_t CJcampUtil::WriteJcampFile(const std::string& sPath, const float* pX, const float* pY,
                                   bool bUseSampleNames, const std::string& sSampleText)
{
    std::string text;
    // The text is finished before the destination is opened, so an axis that cannot be exported
    // leaves an existing file untouched.
    if (!BuildJcampText(text, pX, pY, bUseSampleNames, sSampleText)) {
        KestErrorMsg(nullptr, m_sErrMsg.c_str());
        return IMPEXP_FAILED;
    }
    try {
        plat::CSafeSave save(sPath, false, plat::ELinkTarget::writeThrough);
        std::unique_ptr<plat::CFile> redirected;
        ExportWriteFile(save, redirected).Write(text.data(), text.size());
        // Comes after the write has succeeded; a CFileException thrown before it leads to the
        // failure message with the commit skipped.
        save.Commit();
    } catch (const plat::CFileException& e) {
        m_sErrMsg = ExportFailureText("JCAMP-DX", sPath, FileFailureReason(e));
        KestErrorMsg(nullptr, m_sErrMsg.c_str());
        return IMPEXP_FAILED;
    }
    return IMPEXP_OK;
}
