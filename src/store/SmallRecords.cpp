/*
 * Converts small value objects to and from fixed-size byte records, and some of them also to and
 * from an archive or a line of text. Each MakeChunk passes through PrepareRecord and then writes
 * its fields at fixed offsets, from which the matching UseChunk reads them. Names additionally
 * share a static hook and a counter, run around each change of text, so that code holding on to
 * name texts can tell when they are out of date.
 */
#include "store/SmallRecords.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "platform/Archive.h"
#include "store/SAQueue.h"

#include <charconv>

// These pair with DECLARE_SERIAL in the header; the other records here have no Serialize of their
// own.
IMPLEMENT_SERIAL(CName, CChunkable, 1)
IMPLEMENT_SERIAL(CWeight, CChunkable, 1)
IMPLEMENT_SERIAL(CRefPoint, CChunkable, 1)

namespace {

// Allocates the record when the caller gave none; false after a continued failed check.
bool PrepareRecord(uint8_t** AppChunk, int32_t nSize, const char* sTag)
{
    if (!VCHECK(AppChunk != nullptr, sTag))
        return false;
    // A caller's own buffer is filled in place and must have room for nSize bytes. Only a null
    // pointer leads to an allocation, which is handed back through *AppChunk.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(static_cast<size_t>(nSize));
    return true;
}

} // namespace

// --- CName -----------------------------------------------------------------------------------

CName& CName::operator=(const CName& src)
{
    // Assigning a name to itself runs neither the hook nor the counter.
    if (this != &src)
        SetName(src.m_sName);
    return *this;
}

void CName::SetName(const std::string& s)
{
    // The hook must run while the old text is still in place, and the count must move only after
    // the new text is set. With the count moved first, a reader could pair the old text with the
    // new count and take it for current.
    BeforeChange();
    Assign(s);
    Changed();
}

// Runs neither the hook nor the counter; that is left to the caller. SetName does both, while the
// copy constructor has no earlier text to announce and calls only Changed.
void CName::Assign(const std::string& s)
{
    // A text of at most 39 bytes has at most 39 units.
    m_sName = s.size() <= size_t(MAX_CHARS) ? s : rec::CutToUnits(s, MAX_CHARS);
}

bool CName::AcceptsStoredSize(int32_t nSize, int32_t /*nFormat*/) const
{
    return nSize == STRUCT_SIZE || nSize == STRUCT_SIZE_OLD;
}

void CName::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!PrepareRecord(AppChunk, STRUCT_SIZE, "CName::MakeChunk-1"))
        return;
    // m_sName may be longer than 39 characters here, because the string constructor and Serialize
    // set it uncut.
    rec::PutText(*AppChunk, 40, m_sName);
}

void CName::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK(ApChunk != nullptr, "CName::UseChunk-1"))
        return;
    // Without a queue the current layout is assumed. Format 13 reads 16 units (32 bytes), format
    // 14 reads 40 units (80 bytes).
    bool bOld = ApSAQueue && ApSAQueue->GetFormatNumber() < 14;
    BeforeChange();
    m_sName = rec::GetText(ApChunk, bOld ? 16 : 40);
    Changed();
}

void CName::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sName;
    } else {
        // Loading replaces the text directly, not through SetName, so it has to announce the
        // change itself.
        BeforeChange();
        ar >> m_sName;
        Changed();
    }
    // The base part follows the class's own fields both when storing and when loading. This order
    // is the archive layout, so changing it would make existing archives unreadable.
    CChunkable::Serialize(ar);
}

// --- CWeight ---------------------------------------------------------------------------------

void CWeight::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!PrepareRecord(AppChunk, STRUCT_SIZE, "CWeight::MakeChunk-1"))
        return;
    // Three four-byte fields at 0, 4 and 8 fill the 12 bytes of STRUCT_SIZE; UseChunk must keep
    // the same offsets.
    rec::PutI32(*AppChunk, 0, m_nCode);
    rec::PutF32(*AppChunk, 4, m_fA);
    rec::PutF32(*AppChunk, 8, m_fB);
}

void CWeight::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, "CWeight::UseChunk-1"))
        return;
    m_nCode = rec::GetI32(ApChunk, 0);
    m_fA = rec::GetF32(ApChunk, 4);
    m_fB = rec::GetF32(ApChunk, 8);
}

void CWeight::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nCode << m_fA << m_fB;
    else
        ar >> m_nCode >> m_fA >> m_fB;
    CChunkable::Serialize(ar);
}

// --- CMissingValue ---------------------------------------------------------------------------

CMissingValue::CMissingValue(const char* sFileType, const char* sMissingValue)
{
    // A std::string must not be assigned from a null pointer, so each text is tested first. The
    // tests are separate, so one null text does not lose the other.
    if (VCHECK(sFileType != nullptr, "CMissingValue::CMissingValue-1"))
        m_sFileType = sFileType;
    if (VCHECK(sMissingValue != nullptr, "CMissingValue::CMissingValue-2"))
        m_sMissingValue = sMissingValue;
}

void CMissingValue::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!PrepareRecord(AppChunk, STRUCT_SIZE, "CMissingValue::MakeChunk-1"))
        return;
    rec::PutText(*AppChunk, 16, m_sFileType);
    // The first field takes 16 units of two bytes, so the second starts at byte 32 and ends at 64,
    // the record size.
    rec::PutText(*AppChunk + 32, 16, m_sMissingValue);
}

void CMissingValue::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, "CMissingValue::UseChunk-1"))
        return;
    m_sFileType = rec::GetText(ApChunk, 16);
    m_sMissingValue = rec::GetText(ApChunk + 32, 16);
}

// --- CTextLineRecord (CGenerator, CConfPattern) ---------------------------------------------------------

void CTextLineRecord::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    // The tag is put together at run time because the derived classes share this code. The
    // temporary string lives until the call returns, which keeps its c_str() valid throughout.
    if (!PrepareRecord(AppChunk, GetStructSize(), (std::string(m_sClass) + "::MakeChunk-1").c_str()))
        return;
    rec::PutText(*AppChunk, m_nUnits, m_sText);
}

void CTextLineRecord::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, (std::string(m_sClass) + "::UseChunk-1").c_str()))
        return;
    m_sText = rec::GetText(ApChunk, m_nUnits);
}

// --- CRefPoint -------------------------------------------------------------------------------

void CRefPoint::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!PrepareRecord(AppChunk, STRUCT_SIZE, "CRefPoint::MakeChunk-1"))
        return;
    rec::PutText(*AppChunk, 16, m_sName);
    // The number follows the 32 bytes of the name and ends the record at byte 36.
    rec::PutI32(*AppChunk, 32, m_nNumber);
}

void CRefPoint::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, "CRefPoint::UseChunk-1"))
        return;
    m_sName = rec::GetText(ApChunk, 16);
    m_nNumber = rec::GetI32(ApChunk, 32);
}

void CRefPoint::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_sName << m_nNumber;
    else
        ar >> m_sName >> m_nNumber;
    CChunkable::Serialize(ar);
}

// --- COptimumValue ---------------------------------------------------------------------------

void COptimumValue::MakeChunk(uint8_t** AppChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!PrepareRecord(AppChunk, STRUCT_SIZE, "COptimumValue::MakeChunk-1"))
        return;
    rec::PutI32(*AppChunk, 0, m_nOptValueType);
    rec::PutF32(*AppChunk, 4, m_fOptValue);
    rec::PutI32(*AppChunk, 8, m_nRefPointNo);
}

void COptimumValue::UseChunk(const uint8_t* ApChunk, CSAQueue* /*ApSAQueue*/)
{
    if (!VCHECK(ApChunk != nullptr, "COptimumValue::UseChunk-1"))
        return;
    m_nOptValueType = rec::GetI32(ApChunk, 0);
    m_fOptValue = rec::GetF32(ApChunk, 4);
    m_nRefPointNo = rec::GetI32(ApChunk, 8);
}

std::string COptimumValue::GetDefaultsString() const
{
    // Six decimals can round the value: 0.1234567 is written as 0.123457 and reads back as that.
    return StrFormat("%d,%f,%d", m_nOptValueType, static_cast<double>(m_fOptValue), m_nRefPointNo);
}

// Reads the fields from left to right and stores each one as soon as it is read, stopping at the
// first that fails. "2,3.5" therefore sets the type to 2 and the value to 3.5, keeps the reference
// point and fails the final check with nRead at 2.
bool COptimumValue::UseDefaultsString(const char* sText)
{
    if (!VCHECK(sText != nullptr, "COptimumValue::UseDefaultsString-1"))
        return false;
    std::string_view s(sText);
    size_t pos = 0;
    auto skipSpace = [&] {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
            ++pos;
    };
    auto expectComma = [&] {
        // White space is skipped before a number but not before a comma: "2, 3.5,4" is read whole,
        // while "2 ,3.5,4" stops after the type.
        if (pos < s.size() && s[pos] == ',') {
            ++pos;
            return true;
        }
        return false;
    };
    // A whole or a floating-point number, after white space and an optional '+'.
    auto readNumber = [&](auto& out) {
        skipSpace();
        if (pos < s.size() && s[pos] == '+')
            ++pos;
        // from_chars accepts neither leading white space nor a plus sign, hence the steps above. A
        // number out of range for the type of out also sets r.ec and ends the reading.
        auto r = std::from_chars(s.data() + pos, s.data() + s.size(), out);
        if (r.ec != std::errc())
            return false;
        // r.ptr is the first character not used, where the comma is expected next. For the
        // whole-number type, "3.5" yields 3 and stops at the point, so expectComma then fails.
        pos = size_t(r.ptr - s.data());
        return true;
    };
    int nRead = 0;
    int32_t type = 0;
    float value = 0;
    int32_t ref = 0;
    if (readNumber(type)) {
        m_nOptValueType = type;
        ++nRead;
        if (expectComma() && readNumber(value)) {
            m_fOptValue = value;
            ++nRead;
            if (expectComma() && readNumber(ref)) {
                m_nRefPointNo = ref;
                ++nRead;
            }
        }
    }
    return VCHECK(nRead == 3, "COptimumValue::UseDefaultsString-2");
}
