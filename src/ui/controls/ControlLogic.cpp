#include "ui/controls/ControlLogic.h"

#include "base/Assert.h"
#include "numeric/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace ctl {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool AcceptsChar(int nDataType, int ch, std::string_view sLegal, std::string_view sIllegal)
{
    if (ch >= 0 && ch < 256 && sLegal.find(static_cast<char>(ch)) != std::string_view::npos)
        return true;
    switch (nDataType) {
    case EXT_EDIT_FILENAME:
        if (ch == kBackspace)
            return true;
        if (ch <= ' ')
            return false;
        return ch >= 256 || sIllegal.find(static_cast<char>(ch)) == std::string_view::npos;
    default:
        return true;
    }
}

int32_t TextToLong(std::string_view sText)
{
    int64_t n = 0;
    if (!ReadWholeNumber(sText, n))
        n = LeadingWholeNumber(sText);
    return static_cast<int32_t>(
        std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsLongText(std::string_view sText)
{
    int64_t n = 0;
    return ReadWholeNumber(sText, n);
}

std::string LongText(int64_t n)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

std::string FloatText(double v, int nDec)
{
    if (nDec < 1) {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
        return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
    }
    return FormatFloat(static_cast<float>(v), 1, nDec);
}

bool ReadDouble(std::string_view sText, double& v)
{
    std::string_view t = Trim(sText);
    if (t.empty()) {
        v = 0;
        return true;
    }
    bool bNeg = false;
    if (t.front() == '+' || t.front() == '-') {
        bNeg = t.front() == '-';
        t.remove_prefix(1);
    }
    // Digits, a point and an exponent only: no "inf", "nan" or hexadecimal forms.
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.'))
        return false;
    double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d))
        return false;
    v = bNeg ? -d : d;
    return true;
}

SDecCheck CheckDecText(std::string_view sText, float fMin, float fMax, int nDec, double fLimit)
{
    SDecCheck res;
    // A field of blanks only is as empty as it looks: read as 0, it would be a number never typed.
    if (IsBlankNumberText(sText)) {
        res.kind = SDecCheck::NoNumber;
        return res;
    }
    std::string lower(sText);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    double v = 0;
    if (!ReadDouble(lower, v) || std::fabs(v) > fLimit) {
        res.kind = SDecCheck::Illegal;
        return res;
    }
    res.value = static_cast<float>(v);
    double dMinShown = fMin, dMaxShown = fMax;
    ReadDouble(FloatText(fMin, nDec), dMinShown);
    ReadDouble(FloatText(fMax, nDec), dMaxShown);
    const double lo = std::min<double>(fMin, dMinShown);
    const double hi = std::max<double>(fMax, dMaxShown);
    if (res.value < lo || res.value > hi) {
        res.kind = SDecCheck::Outside;
        return res;
    }
    res.value = std::clamp(res.value, fMin, fMax);
    res.sShown = FloatText(res.value, nDec);
    return res;
}

SSetCheck CheckSetText(std::string_view sText, const CSet& legal)
{
    SSetCheck res;
    int32_t nPos = 0;
    if (!CSet::IsValid(sText, &nPos)) {
        res.bSyntaxOk = false;
        res.nErrPos = nPos;
        return res;
    }
    CSet entered(sText);
    CSet outside;
    res.bInside = ContainsSet(legal, entered, outside);
    if (!res.bInside)
        SubtractSet(entered, outside);
    res.sProposal = entered.GetIntervalString();
    return res;
}

// ---- columns ---------------------------------------------------------------------------------

void CColumnLayout::SetAllEnds(int nEnd)
{
    for (int& e : m_nEnd)
        e = nEnd;
}

bool CColumnLayout::AppendColumn(int nPos)
{
    if (!VCHECK(nPos >= 0, "CExtComboBox::SetColumnPos-1") ||
        !VCHECK(m_nNumCol < kMaxColumns, "CExtComboBox::SetColumnPos-2"))
        return false;
    if (m_nNumCol > 0 && !VCHECK(nPos >= m_nPos[m_nNumCol - 1], "CExtComboBox::SetColumnPos-3"))
        return false;
    m_nPos[m_nNumCol] = nPos;
    if (m_nNumCol > 0 && m_nEnd[m_nNumCol - 1] >= nPos)
        m_nEnd[m_nNumCol - 1] = nPos - 5;
    ++m_nNumCol;
    return true;
}

bool CColumnLayout::SetColumnEnd(int nCol, int nPos)
{
    if (!VCHECK(ValidColumn(nCol), "CExtComboBox::SetColumnEndPos-1") ||
        !VCHECK(nPos >= m_nPos[nCol], "CExtComboBox::SetColumnEndPos-2"))
        return false;
    m_nEnd[nCol] = nPos;
    m_bEndSet[nCol] = true;
    return true;
}

bool CColumnLayout::SetRightAdjust(int nCol, bool b)
{
    if (!VCHECK(ValidColumn(nCol), "CExtComboBox::SetRightAdjust-1"))
        return false;
    m_bRight[nCol] = b;
    return true;
}

void CColumnLayout::EnsureOneColumn()
{
    if (m_nNumCol == 0)
        AppendColumn(0);
}

int CColumnLayout::GetColumnPos(int nCol) const
{
    return VCHECK(ValidColumn(nCol), "CExtComboBox::GetColumnPos-1") ? m_nPos[nCol] : 0;
}

int CColumnLayout::GetColumnEndPos(int nCol) const
{
    return VCHECK(ValidColumn(nCol), "CExtComboBox::GetColumnEndPos-1") ? m_nEnd[nCol] : 0;
}

bool CColumnLayout::IsRightAdjust(int nCol) const
{
    return ValidColumn(nCol) && m_bRight[nCol];
}

bool CColumnLayout::IsEndSet(int nCol) const
{
    return ValidColumn(nCol) && m_bEndSet[nCol];
}

std::vector<std::string> SplitEntry(std::string_view sText)
{
    std::string s(sText);
    if (!s.empty() && s.front() == '|')
        s.insert(s.begin(), ' ');
    for (size_t p = s.find("||"); p != std::string::npos; p = s.find("||", p))
        s.insert(p + 1, " ");
    std::vector<std::string> pieces;
    if (s.empty())
        return pieces;
    size_t start = 0;
    for (;;) {
        const size_t bar = s.find('|', start);
        pieces.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return pieces;
}

bool ReadBarPercent(std::string_view sPiece, double& percent)
{
    static constexpr std::string_view kTag = "\\BAR:";
    const size_t p = sPiece.find(kTag);
    if (p == std::string_view::npos)
        return false;
    const std::string_view rest = sPiece.substr(p + kTag.size());
    double v = 0;
    if (rest.empty() || !ReadDouble(rest, v) || Trim(rest).size() != rest.size())
        return false;
    percent = std::min(v, 100.0);
    return true;
}

size_t FitCharacters(std::string_view sPiece, int nWidth, const std::function<int(size_t)>& measure)
{
    const size_t len = sPiece.size();
    if (len == 0 || nWidth <= 0)
        return 0;
    const int total = measure(len);
    if (total < nWidth)
        return len;
    const int avg = std::max(1, total / static_cast<int>(len));
    size_t n = std::min(len, static_cast<size_t>(nWidth / avg));
    if (measure(n) < nWidth) {
        while (n < len && measure(n + 1) < nWidth)
            ++n;
    } else {
        while (n > 0 && measure(n) > nWidth)
            --n;
    }
    return n;
}

std::string FormatSetItem(std::string_view sName, int64_t nSize)
{
    return std::string(sName) + "|[" + LongText(nSize) + "]";
}

std::vector<SSetOffer> SetOffers(const std::vector<const CSet*>& sets, bool bSkipEmpty, bool bSkipAllSets)
{
    std::vector<SSetOffer> offers;
    int32_t nPlace = 0;
    for (const CSet* s : sets) {
        ++nPlace;
        if (!s || s->IsHidden() || (bSkipEmpty && s->IsEmpty()) || (bSkipAllSets && s->IsAllPriSecSet()))
            continue;
        offers.push_back({FormatSetItem(s->GetSetName(), s->GetSize()), nPlace});
    }
    return offers;
}

std::string Item2SetName(std::string_view sItem)
{
    const size_t bar = sItem.find('|');
    if (!VCHECK(bar != std::string_view::npos, "CSetComboBox::Item2SetName-1"))
        return {};
    std::string_view name = sItem.substr(0, bar);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    return std::string(name);
}

int64_t LetterToNumber(std::string_view sLetters)
{
    int64_t n = 0;
    for (char c : Trim(sLetters)) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u < 'A' || u > 'Z')
            continue;
        if (n > (int64_t{1} << 50))
            break;
        n = n * 26 + (u - 'A');
    }
    return n;
}

std::string NumberToLetter(int64_t n)
{
    if (n <= 0)
        return "A";
    std::string s;
    while (n > 0) {
        s.insert(s.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    }
    return s;
}

std::string StepLetters(std::string_view sLetters, int64_t nSteps, int nMaxLength)
{
    // Bijective base 26: A = 1 ... Z = 26, AA = 27.
    constexpr int64_t kLimit = int64_t{1} << 52;
    int64_t n = 0;
    for (char c : sLetters) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u < 'A' || u > 'Z')
            continue;
        n = std::min(n * 26 + (u - 'A' + 1), kLimit);
    }
    n = std::clamp<int64_t>(n + std::clamp<int64_t>(nSteps, -kLimit, kLimit), 1, kLimit);
    std::string s;
    for (; n > 0; n = (n - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    if (nMaxLength > 0 && static_cast<int64_t>(s.size()) > nMaxLength)
        s.assign(static_cast<size_t>(nMaxLength), 'Z');
    return s;
}

bool LetterEditAccepts(int ch, std::string_view sLegal)
{
    if (ch == kBackspace)
        return true;
    const int up = (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
    return up > 0 && up < 128 && sLegal.find(static_cast<char>(up)) != std::string_view::npos;
}

size_t FirstIllegalChar(std::string_view sText, std::string_view sLegal)
{
    for (size_t i = 0; i < sText.size(); ++i)
        if (sLegal.find(sText[i]) == std::string_view::npos)
            return i;
    return std::string_view::npos;
}

std::string LetterRefusal(std::string_view sWhat)
{
    return std::string(sWhat) + " \n is not allowed. \n Only letters is allowed.";
}

std::string BuddyTextForSelection(int nSel, int nBase)
{
    if (nSel < 0)
        return {};
    return LongText(int64_t{nSel} + nBase);
}

int BuddySelectionForText(std::string_view sText, int nBase, int nCount)
{
    const std::string_view t = Trim(sText);
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+'))
        return -1;
    const int64_t n = int64_t{TextToLong(t)} - nBase;
    return n >= 0 && n < nCount ? static_cast<int>(n) : -1;
}

const std::vector<SImportFormat>& ImportFormats()
{
    static const std::vector<SImportFormat> formats = {
        {"Pathwise Results...", 56208},
        {"Pathwise Data...", 56209},
        {"V5 Results...", 56210},
        {"V5 Data...", 56211},
        {"Veltrane ASCII...", 56212},
        {"ASCII...", 56213},
        {"Lotus...", 56214},
        {"Excel...", 56215},
        {"JCAMP-DX...", 56216},
        {"Tracker...", 56217},
        {"NSAS..", 56218},
        {"APC...", 56219},
        {"GRAMS...", 56220},
        {"Matlab...", 56221},
        {"MVACDF...", 56222},
    };
    return formats;
}

std::string SetTextToNumberText(std::string_view sSetText)
{
    const std::string_view t = Trim(sSetText);
    if (t.empty() || !CSet::IsValid(t))
        return "0";
    return LongText(CSet(t).GetMin());
}

SBitmapButtonLook BitmapButtonLook(bool bLatched, bool bLatchedPushed, bool bMouseDown, bool bFocused,
                                   bool bEnabled, bool bHasDisabledImage)
{
    SBitmapButtonLook look;
    look.bPushed = bLatched ? bLatchedPushed : (bMouseDown && bEnabled);
    look.bFocused = bFocused && bEnabled;
    look.bDisabledImage = !bEnabled && bHasDisabledImage;
    return look;
}

} // namespace ctl

// ---- set operations ----------------------------------------------------------------------------

bool SubtractSet(CSet& a, const CSet& b)
{
    const CSet common = CSet::Intersection(a, b);
    if (common.IsEmpty())
        return false;
    a -= common;
    return true;
}

bool ContainsSet(const CSet& a, const CSet& b, CSet& out)
{
    out = b - a;
    return out.IsEmpty();
}

bool IntersectSets(const CSet& a, const CSet& b, CSet& out)
{
    out = CSet::Intersection(a, b);
    return !out.IsEmpty();
}

int32_t CopySetToArray(const CSet& s, std::vector<int32_t>& out)
{
    s.FillArray(out);
    return static_cast<int32_t>(out.size());
}

int32_t FindSetPosition(const CSet& s, int32_t n)
{
    return s.GetIndexFromMember(n);
}

bool CExtSet::ConvertToIndexInterval(const CSet* ApTotSet, const CSet* pLegalSet, std::string& sText)
{
    if (!VCHECK(ApTotSet != nullptr, "CExtSet::ConvertToIndexInterval 1") ||
        !VCHECK(CSet::IsValid(sText), "CExtSet::ConvertToIndexInterval"))
        return false;
    CSet members(sText);
    const int32_t nRead = members.GetSize();
    if (pLegalSet) {
        CSet outside;
        if (!ContainsSet(*pLegalSet, members, outside))
            SubtractSet(members, outside);
    }
    const CSet positions = ApTotSet->MembersToIndices(members);
    sText = positions.GetIntervalString();
    return positions.GetSize() == nRead;
}

bool CExtSet::ConvertFromIndexInterval(const CSet* ApTotSet, const CSet* pLegalSet, std::string& sText)
{
    if (!VCHECK(ApTotSet != nullptr, "CExtSet::ConvertFromIndexInterval 1") ||
        !VCHECK(CSet::IsValid(sText), "CExtSet::ConvertFromIndexInterval"))
        return false;
    const CSet positions(sText);
    CSet members = ApTotSet->IndicesToMembers(positions);
    if (pLegalSet) {
        CSet outside;
        if (!ContainsSet(*pLegalSet, members, outside))
            SubtractSet(members, outside);
    }
    sText = members.GetIntervalString();
    return members.GetSize() == positions.GetSize();
}
