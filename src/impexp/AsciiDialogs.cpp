#include "impexp/AsciiDialogs.h"

#include "base/Assert.h"
#include "impexp/TextCells.h"
#include "impexp/Tokenizer.h"
#include "numeric/Msg.h"
#include "platform/File.h"
#include "scopes/ScopeInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

int32_t ReadDlgInt(const std::string& sText)
{
    const size_t b = sText.find_first_not_of(" \t");
    if (b == std::string::npos)
        return 0;
    const size_t e = sText.find_last_not_of(" \t") + 1;
    const char* p = sText.data() + b;
    const char* end = sText.data() + e;
    if (*p == '+')
        ++p;
    int32_t n = 0;
    auto r = std::from_chars(p, end, n);
    if (r.ec != std::errc() || r.ptr != end)
        return 0;
    return n;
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

bool CAsciiImportDlgModel::Refuse(const char* sText, int nControl)
{
    InformationMsg("%s", sText);
    m_nFailed = nControl;
    return false;
}

bool CAsciiImportDlgModel::OnOK()
{
    m_nFailed = 0;
    CAsciiOptions o = m_Shown;
    o.nLayout = m_bStream ? ASCII_STREAM : ASCII_BLOCK;
    if (!m_bStream) {
        const int32_t nHeader = ReadDlgInt(m_sHeaderLines);
        if (nHeader < 0)
            return Refuse("The number of header lines must be larger than or equal to 0", IDC_ASCII_HEADER);
        o.nHeaderLines = nHeader;
        o.bVarNames = m_bVarNames;
        o.bSamNames = m_bSamNames;
        o.cNameQualifier = QualifierOf(m_cNameQualifier);
    } else {
        const int32_t nSamples = ReadDlgInt(m_sSamples);
        if (nSamples < 1)
            return Refuse("The number of samples must be larger than 0", IDC_ASCII_SAMPLES);
        const int32_t nVars = ReadDlgInt(m_sVars);
        if (nVars < 1)
            return Refuse("The number of variables must be larger than 0", IDC_ASCII_VARS);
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

constexpr size_t kLookBytes = 64 * 1024;
constexpr size_t kLookLines = 50;

/// The non-blank lines of the bytes (a line ends at LF, CR LF or a CR alone, as the import reads
/// them; a line cut by the end of a full buffer left out).
std::vector<std::string> LookLines(std::string_view bytes, bool bCut)
{
    size_t at = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::vector<std::string> lines;
    std::string line;
    bool bBlank = true;
    for (; at < bytes.size() && lines.size() < kLookLines; ++at) {
        const char c = bytes[at];
        if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r') {
            if (!bBlank)
                lines.push_back(line);
            line.clear();
            bBlank = true;
        } else {
            line.push_back(c);
            bBlank = bBlank && (c == ' ' || c == '\t');
        }
    }
    if (!bCut && !bBlank && lines.size() < kLookLines)
        lines.push_back(line);
    return lines;
}

/// How often `c` occurs in the line outside double-quoted parts.
size_t CountOutsideQuotes(const std::string& line, char c)
{
    size_t n = 0;
    bool bQuoted = false;
    for (char ch : line) {
        if (ch == '"')
            bQuoted = !bQuoted;
        else if (ch == c && !bQuoted)
            ++n;
    }
    return n;
}

/// The delimiter the lines use: one found in every line the same number of times first, then one
/// found in every line, then the most frequent; tab before semicolon before comma on a tie. 0
/// when none of them occurs.
char FindDelimiter(const std::vector<std::string>& lines)
{
    char best = 0;
    int nBestRank = -1;
    size_t nBestTotal = 0;
    for (char c : {'\t', ';', ','}) {
        size_t nTotal = 0, nFirst = 0;
        bool bEveryLine = true, bSameCount = true;
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t n = CountOutsideQuotes(lines[i], c);
            if (i == 0)
                nFirst = n;
            bEveryLine = bEveryLine && n > 0;
            bSameCount = bSameCount && n == nFirst;
            nTotal += n;
        }
        if (nTotal == 0)
            continue;
        const int nRank = bEveryLine ? (bSameCount ? 2 : 1) : 0;
        if (nRank > nBestRank || (nRank == nBestRank && nRank == 0 && nTotal > nBestTotal)) {
            best = c;
            nBestRank = nRank;
            nBestTotal = nTotal;
        }
    }
    return best;
}

/// Whether the values run strictly up or strictly down in steps of like size (no step more than
/// twice another), as an axis of wavelengths, wavenumbers or times does: three values at least.
bool IsAxis(const std::vector<float>& values)
{
    if (values.size() < 3)
        return false;
    const double first = double(values[1]) - double(values[0]);
    double lo = std::fabs(first), hi = lo;
    for (size_t i = 1; i < values.size(); ++i) {
        const double d = double(values[i]) - double(values[i - 1]);
        if (!(d * first > 0))
            return false;
        lo = std::min(lo, std::fabs(d));
        hi = std::max(hi, std::fabs(d));
    }
    return hi <= 2 * lo;
}

bool StartsQuotedItem(const std::string& line, char cDelim)
{
    bool bItemStart = true;
    for (char ch : line) {
        if (bItemStart && ch == '"')
            return true;
        if (ch == cDelim || ch == '\t')
            bItemStart = true;
        else if (ch != ' ')
            bItemStart = false;
    }
    return false;
}

} // namespace

CAsciiOptions ProposeAsciiImportOptions(plat::CFile* pFile, const CAsciiOptions& record)
{
    if (!pFile || CTokenizer::KindOfText(pFile) != CTokenizer::TEXT_PLAIN)
        return record;
    const uint64_t nPos = pFile->GetPosition();
    std::string bytes(kLookBytes, '\0');
    const size_t nRead = pFile->Read(bytes.data(), bytes.size());
    pFile->Seek(static_cast<int64_t>(nPos), plat::CFile::begin);
    bytes.resize(nRead);
    const std::vector<std::string> lines = LookLines(bytes, nRead == kLookBytes);
    if (lines.empty())
        return record;

    CAsciiOptions o = record;
    const char cDelim = FindDelimiter(lines);
    if (cDelim == '\t')
        o.sDelimiters.clear(); // a tab always separates
    else if (cDelim)
        o.sDelimiters = std::string(1, cDelim);
    else if (std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
                 const size_t b = l.find_first_not_of(" \t"), e = l.find_last_not_of(" \t");
                 return l.substr(b, e - b + 1).find(' ') != std::string::npos;
             }))
        o.sDelimiters.assign(1, ' ');
    if (std::any_of(lines.begin(), lines.end(),
                    [&](const std::string& l) { return StartsQuotedItem(l, cDelim); }))
        o.cNameQualifier = '"';

    // The items of each line as the import will read them.
    std::string sample;
    for (const std::string& l : lines)
        sample += l + "\n";
    plat::CMemFile f{std::string_view(sample)};
    std::string delims = o.sDelimiters + "\t";
    std::string quals;
    if (o.cNameQualifier)
        quals += o.cNameQualifier;
    if (o.cNumQualifier && o.cNumQualifier != o.cNameQualifier)
        quals += o.cNumQualifier;
    CTokenizer tok(&f, delims.c_str(), quals.c_str());
    std::vector<std::vector<std::string>> rows(1);
    std::string item;
    for (;;) {
        const int32_t t = tok.GetToken(&item);
        if (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED))
            rows.back().push_back(item);
        if ((t & (CTokenizer::TOKEN_EOL | CTokenizer::TOKEN_EOF)) && !rows.back().empty())
            rows.emplace_back();
        if (t & CTokenizer::TOKEN_EOF)
            break;
    }
    if (rows.back().empty())
        rows.pop_back();
    if (rows.empty())
        return record;

    // A number with a decimal comma is a number too here, and so is one out of range: it is no name.
    float f0 = 0;
    auto isNumber = [&](const std::string& s) {
        return ReadFloatItem(s, &f0, true) != ENumberItem::NOT_NUMBER;
    };
    auto isText = [&](const std::string& s) { return !s.empty() && s != o.sMissing && !isNumber(s); };

    // Names in the first row: a text above a column whose other lines hold numbers, or an empty
    // corner above a column of texts.
    bool bVarNames = false;
    if (rows.size() >= 2) {
        const std::vector<std::string>& first = rows[0];
        for (size_t j = 0; j < first.size() && !bVarNames; ++j)
            bVarNames = isText(first[j]) && std::any_of(rows.begin() + 1, rows.end(), [&](const auto& r) {
                            return j < r.size() && isNumber(r[j]);
                        });
        if (!bVarNames && !first.empty() && first[0].empty())
            bVarNames = std::all_of(rows.begin() + 1, rows.end(), [&](const std::vector<std::string>& r) {
                return !r.empty() && isText(r[0]);
            });
    }
    // A label above the sample names beside a numeric axis (the wavelengths of exported spectra):
    // a first row of a text and an axis of numbers, above rows that start with texts. Rows below
    // that all run as such an axis too make it a first row of data like them.
    if (!bVarNames && rows.size() >= 2) {
        auto axisOf = [&](const std::vector<std::string>& r, std::vector<float>& values) {
            values.clear();
            for (size_t j = 1; j < r.size(); ++j) {
                float f = 0;
                if (ReadFloatItem(r[j], &f, true) != ENumberItem::NUMBER)
                    return false;
                values.push_back(f);
            }
            return IsAxis(values);
        };
        std::vector<float> values;
        bVarNames = isText(rows[0][0]) && axisOf(rows[0], values) &&
                    std::all_of(rows.begin() + 1, rows.end(),
                                [&](const std::vector<std::string>& r) {
                                    return r.size() >= 2 && !isNumber(r[0]);
                                }) &&
                    std::any_of(rows.begin() + 1, rows.end(),
                                [&](const std::vector<std::string>& r) { return isText(r[0]); }) &&
                    !std::all_of(rows.begin() + 1, rows.end(),
                                 [&](const std::vector<std::string>& r) { return axisOf(r, values); });
    }
    // Sample names: the first items of the data lines are texts, none of them a number, on lines
    // that hold more than the name.
    const size_t nFirstData = bVarNames ? 1 : 0;
    bool bSamNames = rows.size() > nFirstData;
    bool bAnyText = false;
    for (size_t i = nFirstData; i < rows.size() && bSamNames; ++i) {
        const std::vector<std::string>& r = rows[i];
        if (r.size() < 2 || isNumber(r[0]))
            bSamNames = false;
        else
            bAnyText = bAnyText || isText(r[0]);
    }
    o.bVarNames = bVarNames;
    o.bSamNames = bSamNames && bAnyText;
    o.nLayout = ASCII_BLOCK;
    return o;
}
