/*
 * Keeps the description of one variable (its types, levels and number format) and converts between
 * cell values, texts and level numbers. Unless the variable holds real values, a cell contains the
 * 0-based index of a level, so the order of the level list gives the cells their meaning. The data
 * type decides the class of the levels: CVarLevelCat for DT_CATEGORY, CVarLevelCont otherwise.
 * Numbers are formatted from what BuildFormatString last recorded; Initialize and the single
 * format setters call it. The record and the archive hold the same fields in a different order.
 */
#include "matrix/VarProps.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "numeric/Text.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

IMPLEMENT_SERIAL(CVarProps, CVectorProps, 1)

namespace {

/// Reads a number at the start of a text the way "%f" does (leading white space and a sign
/// allowed, the rest of the text ignored), in the C locale. False when no number starts there.
bool ScanLeadingFloat(const char* s, float& fOut)
{
    // std::from_chars skips no white space and takes no plus sign, so both are consumed here
    // first.
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v')
        ++s;
    bool bNeg = false;
    if (*s == '+' || *s == '-') {
        bNeg = *s == '-';
        ++s;
    }
    // from_chars accepts a minus sign itself, so without this test "--5" would be read as 5.
    if (*s == '+' || *s == '-')
        return false;
    const char* end = s + std::strlen(s);
    float f = 0.0f;
    auto [ptr, ec] = std::from_chars(s, end, f, std::chars_format::general);
    // Parsing stops at the first character that does not fit: " -2.5abc" gives -2.5. A number
    // outside the range of a float sets ec and counts as no number; fOut then stays untouched.
    if (ec != std::errc() || ptr == s)
        return false;
    fOut = bNeg ? -f : f;
    return true;
}

// Every type but DT_CATEGORY, mixture included, has 4-byte CVarLevelCont entries; a category entry
// takes 32 bytes.
int32_t LevelEntrySize(int32_t nDataType)
{
    return nDataType == DT_CATEGORY ? CVarLevelCat::STRUCT_SIZE : CVarLevelCont::STRUCT_SIZE;
}

/// The index of the first category level whose text equals sText (case ignored), or -1.
int32_t FindCatLevel(const CVarLevelList& levels, const char* sText)
{
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto* p = dynamic_cast<const CVarLevelCat*>(levels[i].get());
        if (p && plat::EqualsNoCase(p->GetTextValue(), sText))
            return static_cast<int32_t>(i);
    }
    return -1;
}

/// The index of the first continuous level of the value f, or -1.
int32_t FindContLevel(const CVarLevelList& levels, float f)
{
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto* p = dynamic_cast<const CVarLevelCont*>(levels[i].get());
        // The comparison is exact, without a tolerance: 0.1 and 0.1001 are two levels.
        if (p && p->GetValue() == f)
            return static_cast<int32_t>(i);
    }
    return -1;
}

/// A copy of the level as a T, or null after check sTag when it is not a T.
template <class T>
std::unique_ptr<T> CopyLevel(const CVarLevel* pLevel, const char* sTag)
{
    const auto* pSrc = dynamic_cast<const T*>(pLevel);
    if (!VCHECK(pSrc != nullptr, sTag))
        return nullptr;
    auto q = std::make_unique<T>();
    q->Initialize();
    *q = *pSrc;
    return q;
}

} // namespace

// Cuts a three-digit exponent with a leading zero to two digits: in "1.5e+005" the 'e' is fifth
// from the end and a '0' third from the end, which gives "1.5e+05". Texts such as "1.5e+05" and
// "1.5e+123" stay as they are.
void ShortenExponent(std::string& s)
{
    const size_t n = s.size();
    if (n >= 5 && s[n - 5] == 'e' && s[n - 3] == '0')
        s.erase(n - 3, 1);
}

CVarProps::CVarProps(const CVarProps& src) : CVectorProps(src)
{
    *this = src;
}

CVarProps& CVarProps::operator=(const CVarProps& src)
{
    if (this == &src)
        return *this;
    CVectorProps::operator=(src);
    m_nVarType = src.m_nVarType;
    m_nDataType = src.m_nDataType;
    m_nLevelType = src.m_nLevelType;
    m_nNumInSubGroup = src.m_nNumInSubGroup;
    m_nDesignVarKind = src.m_nDesignVarKind;
    m_nFormatType = src.m_nFormatType;
    m_nFormatWidth = src.m_nFormatWidth;
    m_nDecimals = src.m_nDecimals;
    m_nPixelWidth = src.m_nPixelWidth;
    std::copy(std::begin(src.m_nReserved), std::end(src.m_nReserved), std::begin(m_nReserved));

    // The copies are gathered in a local list, so an exception while copying leaves the old levels
    // in place. Their class follows m_nDataType, which therefore has to be assigned before this. A
    // level of the other class fails its check and is left out.
    CVarLevelList levels;
    levels.reserve(src.m_Levels.size());
    for (const auto& p : src.m_Levels) {
        std::unique_ptr<CVarLevel> q;
        if (m_nDataType == DT_CATEGORY)
            q = CopyLevel<CVarLevelCat>(p.get(), "CVarProps::operator=-1");
        else
            q = CopyLevel<CVarLevelCont>(p.get(), "CVarProps::operator=-2");
        if (q)
            levels.push_back(std::move(q));
    }
    m_Levels = std::move(levels);
    return *this;
}

const CVarLevel* CVarProps::GetLevel(int32_t nIdx) const
{
    if (nIdx < 0 || nIdx >= GetNumLevels())
        return nullptr;
    return m_Levels[static_cast<size_t>(nIdx)].get();
}

// Returns the 0-based index of the level, new or existing, or -1. Adding "RED" when "Red" is level
// 0 gives 0 and keeps the first spelling.
int32_t CVarProps::AddCatLevel(const char* sText)
{
    if (!VCHECK(sText != nullptr, "CVarProps::AddCatLevel-1"))
        return -1;
    if (!VCHECK(m_nDataType == DT_CATEGORY, "CVarProps::AddCatLevel-2"))
        return -1;
    // The search comes before the limit, so a known text still gets its index when the list is
    // full.
    if (const int32_t i = FindCatLevel(m_Levels, sText); i >= 0)
        return i;
    if (GetNumLevels() >= MAX_VAR_LEVELS)
        return -1;
    auto p = std::make_unique<CVarLevelCat>(sText);
    p->Initialize();
    m_Levels.push_back(std::move(p));
    return GetNumLevels() - 1;
}

int32_t CVarProps::AddContLevel(float fValue)
{
    // GetFloatFromValue answers with the marker when a cell has no value, so a level of that value
    // could not be told apart from none.
    if (!VCHECK(!IsMiss(fValue), "CVarProps::AddContLevel-1"))
        return -1;
    if (!VCHECK(m_nDataType == DT_CONTINUOUS, "CVarProps::AddContLevel-2"))
        return -1;
    if (const int32_t i = FindContLevel(m_Levels, fValue); i >= 0)
        return i;
    if (GetNumLevels() >= MAX_VAR_LEVELS)
        return -1;
    auto p = std::make_unique<CVarLevelCont>(fValue);
    p->Initialize();
    m_Levels.push_back(std::move(p));
    return GetNumLevels() - 1;
}

// Only a mixture variable has bounds of its own: the first of its exactly two levels is the
// minimum and the last the maximum, taken by position without comparing them. Other types get the
// limits of a float.
float CVarProps::GetMinValue() const
{
    if (m_nDataType != DT_MIXTURE)
        return std::numeric_limits<float>::lowest();
    if (!VCHECK(m_Levels.size() == 2, "CVarProps::GetMinValue-1"))
        return fMissing;
    const auto* p = dynamic_cast<const CVarLevelCont*>(m_Levels.front().get());
    return p ? p->GetValue() : fMissing;
}

float CVarProps::GetMaxValue() const
{
    if (m_nDataType != DT_MIXTURE)
        return std::numeric_limits<float>::max();
    if (!VCHECK(m_Levels.size() == 2, "CVarProps::GetMaxValue-1"))
        return fMissing;
    const auto* p = dynamic_cast<const CVarLevelCont*>(m_Levels.back().get());
    return p ? p->GetValue() : fMissing;
}

// --- format ----------------------------------------------------------------------------------

void CVarProps::SetFormatType(int32_t n)
{
    m_nFormatType = n;
    BuildFormatString();
}

void CVarProps::SetFormatWidth(int32_t n)
{
    m_nFormatWidth = n;
    BuildFormatString();
}

void CVarProps::SetFormatPrecision(int32_t n)
{
    m_nDecimals = n;
    BuildFormatString();
}

// Unlike the three setters above, this leaves the built string alone: as long as that string is
// not empty, FormatReal goes on with the earlier type, width and decimals until BuildFormatString
// runs.
void CVarProps::SetCellFormat(int32_t nType, int32_t nWidth, int32_t nDecimals)
{
    m_nFormatType = nType;
    m_nFormatWidth = nWidth;
    m_nDecimals = nDecimals;
}

// CFT_NORMAL with width 8 and 3 decimals gives "%8.3f", CFT_SCIENTIFIC "%8.3e"; another type gives
// an empty string, which sends FormatReal to FormatFloat. The three numbers are recorded beside
// the string because SetCellFormat, assignment and loading change the current ones without a
// rebuild.
void CVarProps::BuildFormatString()
{
    m_nBuiltType = m_nFormatType;
    m_nBuiltWidth = m_nFormatWidth;
    m_nBuiltDecimals = m_nDecimals;
    if (m_nFormatType == CFT_NORMAL)
        m_sFormatString = StrFormat("%%%d.%df", m_nFormatWidth, m_nDecimals);
    else if (m_nFormatType == CFT_SCIENTIFIC)
        m_sFormatString = StrFormat("%%%d.%de", m_nFormatWidth, m_nDecimals);
    else
        m_sFormatString.clear();
}

std::string CVarProps::FormatReal(float fValue) const
{
    // A zero shows without a sign (a negative zero left by a subtraction included).
    if (fValue == 0.0f)
        fValue = 0.0f;
    std::string s;
    if (m_sFormatString.empty()) {
        s = FormatFloat(fValue, 1, std::clamp(m_nDecimals, 0, 64));
    } else {
        // The built string is "%<w>.<d>f" or "%<w>.<d>e" of the values it was built from.
        const int w = std::clamp(m_nBuiltWidth, -256, 256);
        // In printf a negative precision counts as not given and means six decimals, so -1 is kept
        // distinct from 0, which shows none. A negative width aligns to the left.
        const int d = std::clamp(m_nBuiltDecimals, -1, 64);
        if (m_nBuiltType == CFT_SCIENTIFIC)
            s = StrFormat("%*.*e", w, d, static_cast<double>(fValue));
        else
            s = StrFormat("%*.*f", w, d, static_cast<double>(fValue));
    }
    ShortenExponent(s);
    return s;
}

// Turns a cell value into its level. A fraction or a negative number fails a check, and so does
// NaN, which never equals its floor; an index past the end gives null without a check. Callers
// deal with the missing marker first.
const CVarLevel* CVarProps::LevelAt(float fValue, const char* sTag1, const char* sTag2) const
{
    if (!VCHECK_EXPR(fValue == std::floor(fValue), "AfValue == floor( AfValue )", sTag1))
        return nullptr;
    if (!VCHECK_EXPR(fValue >= 0.0f, "AfValue == fabs( AfValue )", sTag2))
        return nullptr;
    // Compared as a float before the cast, because converting a value too large for size_t is
    // undefined.
    if (fValue >= static_cast<float>(m_Levels.size()))
        return nullptr;
    return m_Levels[static_cast<size_t>(fValue)].get();
}

// Writes the text into sOut and returns a pointer into it, valid until sOut changes. With category
// levels "Low" and "High", 1 gives "High", while 1.5 and 2 each fail a check and leave the "m" set
// at the start. With bLevelNumbers the index itself is printed, before any test that such a level
// exists.
const char* CVarProps::FormatCellValue(float fValue, std::string& sOut, int32_t nMixUnit,
                                       bool bLevelNumbers) const
{
    sOut.assign(1, 'm');
    if (IsMiss(fValue))
        return sOut.c_str();
    if (m_nLevelType == VL_REAL_VALUE) {
        float v = fValue;
        // For percentages a mixture value is scaled by 100 for display only: 0.25 is shown as 25.
        if (m_nDataType == DT_MIXTURE && nMixUnit == MCU_PERCENTAGES)
            v *= 100.0f;
        sOut = FormatReal(v);
        return sOut.c_str();
    }
    if (!VCHECK_EXPR(fValue == std::floor(fValue), "AfValue == floor( AfValue )",
                     "CVarProps::FormatCellValue-1"))
        return sOut.c_str();
    if (!VCHECK_EXPR(fValue >= 0.0f, "AfValue >= 0", "CVarProps::FormatCellValue-2"))
        return sOut.c_str();
    if (bLevelNumbers) {
        sOut = StrFormat("%.0f", static_cast<double>(fValue));
        return sOut.c_str();
    }
    const CVarLevel* pLevel =
        fValue < static_cast<float>(m_Levels.size()) ? m_Levels[static_cast<size_t>(fValue)].get() : nullptr;
    if (!VCHECK_EXPR(pLevel != nullptr, "pLevel != NULL", "CVarProps::FormatCellValue-3"))
        return sOut.c_str();
    if (m_nDataType == DT_CATEGORY) {
        const auto* pCat = dynamic_cast<const CVarLevelCat*>(pLevel);
        if (VCHECK_EXPR(pCat != nullptr, "pCatLevel != NULL", "CVarProps::FormatCellValue-5"))
            sOut = pCat->GetTextValue();
        return sOut.c_str();
    }
    // Continuous levels (and the two bounds of a mixture variable) are numbers.
    const auto* pCont = dynamic_cast<const CVarLevelCont*>(pLevel);
    if (!VCHECK_EXPR(pCont != nullptr, "pContLevel != NULL", "CVarProps::FormatCellValue-4"))
        return sOut.c_str();
    float v = pCont->GetValue();
    if (m_nDataType == DT_MIXTURE && nMixUnit == MCU_PERCENTAGES)
        v *= 100.0f;
    sOut = FormatReal(v);
    return sOut.c_str();
}

std::string CVarProps::FormatCellValue(float fValue, int32_t nMixUnit, bool bLevelNumbers) const
{
    std::string s;
    FormatCellValue(fValue, s, nMixUnit, bLevelNumbers);
    return s;
}

// Goes from a typed text back to a cell value: the number itself for real values, otherwise the
// index of the matching level. With continuous levels 10, 20 and 30, "20" gives 1 and "25" gives
// fMissing.
float CVarProps::GetValueFromString(const char* sText) const
{
    if (!VCHECK(sText != nullptr, "CVarProps::GetValueFromString-1"))
        return fMissing;
    float f = 0.0f;
    if (m_nLevelType == VL_REAL_VALUE)
        return ScanLeadingFloat(sText, f) ? f : fMissing;
    if (!VCHECK(!m_Levels.empty(), "CVarProps::GetValueFromString-2"))
        return fMissing;
    int32_t i = -1;
    if (m_nDataType != DT_CONTINUOUS)
        i = FindCatLevel(m_Levels, sText);
    else if (ScanLeadingFloat(sText, f))
        i = FindContLevel(m_Levels, f);
    return i >= 0 ? static_cast<float>(i) : fMissing;
}

// An empty result means the variable has no category texts to show; "m" means the cell is missing
// or its index has no category level.
std::string CVarProps::GetStringFromValue(float fValue) const
{
    if (m_nLevelType == VL_REAL_VALUE || m_nDataType != DT_CATEGORY)
        return {};
    if (IsMiss(fValue))
        return "m";
    const CVarLevel* p =
        LevelAt(fValue, "CVarProps::GetStringFromValue-1", "CVarProps::GetStringFromValue-2");
    const auto* pCat = dynamic_cast<const CVarLevelCat*>(p);
    return pCat ? pCat->GetTextValue() : std::string("m");
}

// With continuous levels 10, 20 and 30, the cell value 2 gives 30.
float CVarProps::GetFloatFromValue(float fValue) const
{
    if (m_nLevelType == VL_REAL_VALUE)
        return fValue;
    if (m_nDataType != DT_CONTINUOUS)
        return fMissing;
    if (IsMiss(fValue))
        return fValue;
    const CVarLevel* p = LevelAt(fValue, "CVarProps::GetFloatFromValue-1", "CVarProps::GetFloatFromValue-2");
    const auto* pCont = dynamic_cast<const CVarLevelCont*>(p);
    return pCont ? pCont->GetValue() : fMissing;
}

// --- stored forms ----------------------------------------------------------------------------

void CVarProps::Initialize()
{
    CVectorProps::Initialize();
    BuildFormatString();
}

// Three category levels add 16 + 3 x 32 = 112 bytes, three continuous ones 16 + 3 x 4 = 28. An
// empty list adds nothing, not even the 16.
int64_t CVarProps::GetChunkSize(bool bOwnRecord) const
{
    int64_t n = bOwnRecord ? STRUCT_SIZE : 0;
    if (!m_Levels.empty())
        n += 16 + int64_t(m_Levels.size()) * LevelEntrySize(m_nDataType);
    return n;
}

void CVarProps::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(AppChunk != nullptr, "CVarProps::MakeChunk-1"))
        return;
    // The result is kept because the level list needs the queue: without one, bytes 40 to 55 are
    // not written here.
    const bool bQueue = VCHECK(ApSAQueue != nullptr, "CVarProps::MakeChunk-2");
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(static_cast<size_t>(GetStructSize()));
    CVectorProps::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, 28, m_nVarType);
    rec::PutI32(p, 32, m_nDataType);
    rec::PutI32(p, 36, m_nLevelType);
    if (bQueue)
        SaveListHead(*ApSAQueue, p, 40, m_nDataType == DT_CATEGORY ? SID_VARLEVELCAT : SID_VARLEVELCONT,
                     m_Levels, LevelEntrySize(m_nDataType));
    rec::PutI32(p, 56, m_nNumInSubGroup);
    rec::PutI32(p, 60, m_nDesignVarKind);
    rec::PutI32(p, 64, m_nFormatType);
    rec::PutI32(p, 68, m_nFormatWidth);
    rec::PutI32(p, 72, m_nDecimals);
    rec::PutI32(p, 76, m_nPixelWidth);
    for (int i = 0; i < 3; ++i)
        rec::PutI32(p, 80 + 4 * size_t(i), m_nReserved[i]);
}

void CVarProps::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CVarProps::UseChunk-1"))
        return;
    const bool bQueue = VCHECK(ApSAQueue != nullptr, "CVarProps::UseChunk-2");
    CVectorProps::UseChunk(ApChunk, ApSAQueue);
    m_nVarType = rec::GetI32(ApChunk, 28);
    m_nDataType = rec::GetI32(ApChunk, 32);
    m_nLevelType = rec::GetI32(ApChunk, 36);
    m_nNumInSubGroup = rec::GetI32(ApChunk, 56);
    m_nDesignVarKind = rec::GetI32(ApChunk, 60);
    m_nFormatType = rec::GetI32(ApChunk, 64);
    m_nFormatWidth = rec::GetI32(ApChunk, 68);
    m_nDecimals = rec::GetI32(ApChunk, 72);
    m_nPixelWidth = rec::GetI32(ApChunk, 76);
    for (int i = 0; i < 3; ++i)
        m_nReserved[i] = rec::GetI32(ApChunk, 80 + 4 * size_t(i));
    if (bQueue)
        LoadListHead(*ApSAQueue, ApChunk, 40, m_Levels);
}

void CVarProps::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nVarType << m_nDataType << m_nLevelType;
        ar << static_cast<int32_t>(m_Levels.size());
        for (const auto& p : m_Levels) {
            ar.WriteClass(p->GetRuntimeClass());
            p->Serialize(ar);
        }
        ar << m_nNumInSubGroup << m_nDesignVarKind << m_nFormatType << m_nFormatWidth << m_nDecimals
           << m_nPixelWidth << m_nReserved[0] << m_nReserved[1] << m_nReserved[2];
    } else {
        // m_nDataType has to be read before the levels, since it picks the class built for each of
        // them.
        ar >> m_nVarType >> m_nDataType >> m_nLevelType;
        int32_t n = 0;
        // The count is tested before anything is built from it, and in 64 bits, because a product
        // such as 2,000,000,000 x 4 does not fit in 32.
        ar >> n;
        // Every level takes at least a class reference and its data.
        if (n < 0 || uint64_t(n) * 4 > ar.BytesLeft())
            ar.Throw(plat::CArchiveException::endOfFile);
        CVarLevelList levels;
        for (int32_t i = 0; i < n; ++i) {
            // Moves the archive past the stored class reference; the object made below follows
            // m_nDataType, not the class read here.
            ar.ReadClass(RUNTIME_CLASS(CVarLevel));
            std::unique_ptr<CVarLevel> p;
            if (m_nDataType == DT_CATEGORY)
                p = std::make_unique<CVarLevelCat>();
            else
                p = std::make_unique<CVarLevelCont>();
            p->Initialize();
            p->Serialize(ar);
            levels.push_back(std::move(p));
        }
        // The list is replaced only after every level has been read, so an exception before this
        // point leaves the old levels in place.
        m_Levels = std::move(levels);
        ar >> m_nNumInSubGroup >> m_nDesignVarKind >> m_nFormatType >> m_nFormatWidth >> m_nDecimals >>
            m_nPixelWidth >> m_nReserved[0] >> m_nReserved[1] >> m_nReserved[2];
    }
    ar.SerializeClass(RUNTIME_CLASS(CVectorProps));
    CVectorProps::Serialize(ar);
}
