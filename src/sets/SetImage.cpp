// The stored image of a set (native files) and its archive form.

#include "sets/Set.h"

#include "base/Assert.h"
#include "platform/Archive.h"
#include "sets/SetTypes.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <cstring>
#include <limits>

IMPLEMENT_SERIAL(CSet, CChunkable, 1)

namespace {

// Current layout (format 14 and above).
constexpr size_t kOffName = 0;
constexpr int32_t kNameUnits = 40;
constexpr size_t kOffType = 80;
constexpr size_t kOffSpectra = 84;
constexpr size_t kOffTermHead = 88;
constexpr size_t kOffText = 104;
constexpr size_t kTextField = 5000;
constexpr size_t kOffIntervalsHead = 5104; // in the reserved bytes: the intervals of a long text

// Older layout (format numbers below 14).
constexpr size_t kOffTextOld = 88;
constexpr size_t kTextFieldOld = 496;
constexpr size_t kOffTermHeadOld = 584;
constexpr int32_t kOldImageSize = 600;

constexpr int32_t kFirstCurrentFormat = 14;
constexpr int32_t kFirstFormatWithTerms = 6;

/// The text of a byte field: up to its first 0 byte, at most the field's length less one.
std::string_view FieldText(const uint8_t* p, size_t nField)
{
    const char* s = reinterpret_cast<const char*>(p);
    const size_t n = std::find(s, s + nField - 1, '\0') - s;
    return std::string_view(s, n);
}

std::unique_ptr<CChunkable> MakeSet()
{
    return std::make_unique<CSet>();
}

/// Makes the queue's factory create sets for both structure identifiers of set lists.
const bool kFactoriesRegistered = [] {
    RegisterStructFactory(SID_SET_OLD, &MakeSet);
    RegisterStructFactory(SID_SET, &MakeSet);
    return true;
}();

/// The term array of a set; on loading, terms that name positions the set lacks are dropped.
class CSetTermsQItem : public CSALongArrayQItem<std::vector<uint32_t>> {
public:
    CSetTermsQItem(const rec::SRecordHead& head, CSet* pSet)
        : CSALongArrayQItem(head, &pSet->GetVarInteractions().GetTermArray()), m_pSet(pSet)
    {}

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        CSALongArrayQItem::LoadData(file, nOffset, queue);
        m_pSet->DropTermsOutsideMembers();
    }

private:
    CSet* m_pSet;
};

} // namespace

/// The intervals of a set whose text does not fit the image: the start and end of each interval
/// as 32-bit values, in ascending order.
class CSetIntervalsQItem : public CSAQueueItem {
public:
    CSetIntervalsQItem(const rec::SRecordHead& head, CSet* pSet) : CSAQueueItem(head), m_pSet(pSet) {}

    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        if (nNumEntries < 0 || nStructSize != 4 || nNumEntries % 2 != 0) {
            store_detail::ThrowDamaged();
        }
        const store_detail::CPayload buf = store_detail::ReadPayload(file, nOffset, GetPayloadSize());
        queue.Tick(GetPayloadSize());
        std::vector<CSetItem> items;
        items.reserve(static_cast<size_t>(nNumEntries / 2));
        int64_t nPrevEnd = -2;
        for (int32_t i = 0; i < nNumEntries; i += 2) {
            const int32_t a = rec::GetI32(buf.data(), 4 * size_t(i));
            const int32_t b = rec::GetI32(buf.data(), 4 * size_t(i) + 4);
            // Ascending, non-overlapping intervals of numbers 0 and above, as a set writes them.
            if (a < 0 || b < a || a <= nPrevEnd) {
                store_detail::ThrowDamaged();
            }
            items.emplace_back(a, b);
            nPrevEnd = b;
        }
        m_pSet->ReplaceMembers(items);
    }

    void SaveData(CKestFile& file, CSAQueue& queue) override
    {
        const std::vector<CSetItem>& items = m_pSet->GetItems();
        if (!VCHECK(int64_t(items.size()) * 2 == nNumEntries && nStructSize == 4,
                    "CSetIntervalsQItem::SaveData-1")) {
            throw CInternErrException();
        }
        std::vector<uint8_t> buf(items.size() * 8);
        for (size_t i = 0; i < items.size(); ++i) {
            rec::PutI32(buf.data(), 8 * i, items[i].nStartVectorNo);
            rec::PutI32(buf.data(), 8 * i + 4, items[i].nEndVectorNo);
        }
        queue.Tick(GetPayloadSize());
        store_detail::WriteBytes(file, buf.data(), buf.size());
    }

private:
    CSet* m_pSet;
};

bool CSet::AcceptsStoredSize(int32_t nSize, int32_t nFormat) const
{
    return nSize == SET_STRUCT_SIZE || (nFormat < kFirstCurrentFormat && nSize == kOldImageSize);
}

int64_t CSet::GetChunkSize(bool bWithImage) const
{
    int64_t n = bWithImage ? SET_STRUCT_SIZE : 0;
    if (HasIntSquTerms()) {
        n += 16 + 4 * static_cast<int64_t>(m_VarInteractions.GetTermArray().size());
    }
    if (GetIntervalStrLength() > static_cast<int64_t>(kTextField) - 1) {
        n += 16 + 8 * static_cast<int64_t>(m_Items.size());
    }
    return n;
}

void CSet::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CSet::MakeChunk-1")) {
        return;
    }
    if (!VCHECK(ApSAQueue != nullptr, "CSet::MakeChunk-2")) {
        return;
    }
    // Only the current layout is written; a file stamped with an older format number would be
    // read in the older layout, so such a save is refused before anything is written.
    if (!VCHECK(ApSAQueue->GetFormatNumber() >= kFirstCurrentFormat, "CSet::MakeChunk-3")) {
        return;
    }
    const std::string text = GetIntervalString(-1);
    if (*AppChunk == nullptr) {
        *AppChunk = rec::AllocZeroed(SET_STRUCT_SIZE);
    }
    CChunkable::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;

    String2WideChars(p + kOffName, m_sName, kNameUnits);
    rec::PutI32(p, kOffType, m_nSetType);
    rec::PutI32(p, kOffSpectra, m_nSpectraFlag);

    if (text.size() <= kTextField - 1) {
        std::memcpy(p + kOffText, text.data(), text.size());
        p[kOffText + text.size()] = 0;
    } else {
        // The text does not fit: the field stays empty and the intervals go into a record.
        p[kOffText] = 0;
        const rec::SRecordHead h{SID_LONGS, ApSAQueue->NextKey(), static_cast<int32_t>(m_Items.size() * 2),
                                 4};
        rec::PutHead(p, kOffIntervalsHead, h);
        ApSAQueue->Push(std::make_unique<CSetIntervalsQItem>(h, this));
    }

    std::vector<uint32_t>& terms = m_VarInteractions.GetTermArray();
    if (!terms.empty()) {
        const rec::SRecordHead h{SID_LONGS, ApSAQueue->NextKey(), static_cast<int32_t>(terms.size()), 4};
        rec::PutHead(p, kOffTermHead, h);
        ApSAQueue->Push(std::make_unique<CSALongArrayQItem<std::vector<uint32_t>>>(h, &terms));
    }
}

void CSet::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CSet::UseChunk-1")) {
        return;
    }
    if (!VCHECK(ApSAQueue != nullptr, "CSet::UseChunk-2")) {
        return;
    }
    CChunkable::UseChunk(ApChunk, ApSAQueue);
    const int32_t nFormat = ApSAQueue->GetFormatNumber();
    const bool bCurrent = nFormat >= kFirstCurrentFormat;

    const std::string_view text = bCurrent ? FieldText(ApChunk + kOffText, kTextField)
                                           : FieldText(ApChunk + kOffTextOld, kTextFieldOld);
    if (!IsValidStoredText(text)) {
        store_detail::ThrowDamaged();
    }
    const int32_t nType = rec::GetI32(ApChunk, kOffType);
    if (!IsKnownSetType(nType)) {
        store_detail::ThrowDamaged();
    }

    WideChars2String(m_sName, ApChunk + kOffName, kNameUnits);
    m_nSetType = nType;
    m_nSpectraFlag = rec::GetI32(ApChunk, kOffSpectra);
    BuildParseTree(text);
    m_VarInteractions.RemoveAll();

    if (bCurrent) {
        const rec::SRecordHead intervals = rec::GetHead(ApChunk, kOffIntervalsHead);
        if (!intervals.IsEmpty()) {
            ApSAQueue->Push(std::make_unique<CSetIntervalsQItem>(intervals, this));
        }
    }
    if (nFormat >= kFirstFormatWithTerms) {
        const rec::SRecordHead terms = rec::GetHead(ApChunk, bCurrent ? kOffTermHead : kOffTermHeadOld);
        if (!terms.IsEmpty()) {
            ApSAQueue->Push(std::make_unique<CSetTermsQItem>(terms, this));
        }
    }
}

void CSet::DropTermsOutsideMembers()
{
    const int32_t nSize = GetSize();
    if (nSize < 1) {
        m_VarInteractions.RemoveAll();
        return;
    }
    std::vector<uint32_t>& terms = m_VarInteractions.GetTermArray();
    terms = m_VarInteractions.GetSubSet(1, nSize).GetTermArray();
}

void CSet::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sName;
        ar << m_nSetType;
        ar << m_nSpectraFlag;
        ar << GetIntervalString(-1);
        ar.SerializeClass(RUNTIME_CLASS(CVarInteractions));
        m_VarInteractions.Serialize(ar);
        ar.SerializeClass(RUNTIME_CLASS(CChunkable));
        CChunkable::Serialize(ar);
        return;
    }
    std::string name;
    int32_t nType = 0;
    int32_t nSpectra = 0;
    std::string text;
    ar >> name;
    ar >> nType;
    ar >> nSpectra;
    ar >> text;
    if (!IsKnownSetType(nType) || !IsValidStoredText(text)) {
        ar.Throw(CArchiveException::genericException);
    }
    CVarInteractions terms;
    ar.SerializeClass(RUNTIME_CLASS(CVarInteractions));
    terms.Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CChunkable));
    CChunkable::Serialize(ar);

    m_sName = std::move(name);
    m_nSetType = nType;
    m_nSpectraFlag = nSpectra;
    BuildParseTree(text);
    m_VarInteractions.GetTermArray() = std::move(terms.GetTermArray());
    DropTermsOutsideMembers();
}
