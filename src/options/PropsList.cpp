/*
 * Holds the properties of a matrix's variables or samples as one list numbered from 1, with
 * keep-out flags, weights and cross-validation segments set or collected over sets of numbers.
 * m_Elements lists every element, while m_Owned holds those the list must delete; the owned ones
 * come first, in the same order, and borrowed ones follow. The flag m_bVarProps tells which of the
 * two kinds the list is for, and merging and copying out check it. Lists are filled by merging
 * copies, by taking over another list or by loading from an archive. CPriVarPropsList is the
 * variable kind and adds a table of names cut from column names.
 */
#include "options/PropsList.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "matrix/MatrixInfo.h"
#include "platform/Archive.h"

#include <bit>

namespace opt {

IMPLEMENT_SERIAL(CPropsList, plat::CObject, 0)
IMPLEMENT_SERIAL(CPriVarPropsList, CPropsList, 0)

bool WeightCountsAsOne(float fA)
{
    // The marker is compared by its bits, so exactly that pattern matches, whatever float
    // comparison would say of it.
    return fA == 1.0f || std::bit_cast<uint32_t>(fA) == PASSIFY_MARKER_BITS;
}

CPropsList::CPropsList() = default;
CPropsList::~CPropsList() = default;

void CPropsList::RemoveAll()
{
    // The plain pointers go first, as they point to objects that the next line deletes.
    m_Elements.clear();
    m_Owned.clear();
    RemoveNameList();
}

std::string CPropsList::GetName(int32_t /*nVecNo*/) const
{
    return {};
}

void CPropsList::AppendOwned(std::unique_ptr<CVectorProps> p)
{
    // Owned elements always precede borrowed ones.
    VCHECK(m_Owned.size() == m_Elements.size(), "CPropsList::AppendOwned-1");
    // The pointer must be taken before the move, which leaves p null.
    m_Elements.push_back(p.get());
    m_Owned.push_back(std::move(p));
}

// The caller keeps ownership, and the object must outlive its place in this list. No AppendOwned
// may follow, since owned elements have to come first.
void CPropsList::AppendBorrowed(CVectorProps* p)
{
    m_Elements.push_back(p);
}

void CPropsList::TruncateElements(int32_t n)
{
    if (n < 0)
        n = 0;
    if (static_cast<size_t>(n) >= m_Elements.size())
        return;
    m_Elements.resize(static_cast<size_t>(n));
    // Owned objects are deleted only when the cut reaches them. With 5 owned and 2 borrowed, a cut
    // to 6 drops one borrowed pointer; a cut to 3 also deletes 2 owned objects.
    if (m_Owned.size() > m_Elements.size())
        m_Owned.resize(m_Elements.size());
}

// Appends copies to what is already there; the source list stays untouched. A null entry is
// skipped, so later ones move up: {A, null, B} adds two elements.
void CPropsList::MergeLists(const ::CVarPropsList* pList)
{
    if (!pList)
        return;
    if (!VCHECK(NameListRemoved(), "CPropsList::MergeLists-1"))
        return;
    if (!VCHECK(m_bVarProps != 0, "CPropsList::MergeLists-2"))
        return;
    for (const auto& src : *pList) {
        if (!VCHECK(src != nullptr, "CPropsList::MergeLists-3"))
            continue;
        auto p = std::make_unique<CVarProps>(*src);
        // Column data is handed over explicitly after the copy, and before the format string is
        // built.
        p->SetColData(src->GetColData());
        p->BuildFormatString();
        AppendOwned(std::move(p));
    }
}

void CPropsList::MergeLists(const ::CSamPropsList* pList)
{
    if (!pList)
        return;
    if (!VCHECK(NameListRemoved(), "CPropsList::MergeLists-1"))
        return;
    if (!VCHECK(m_bVarProps == 0, "CPropsList::MergeLists-2"))
        return;
    for (const auto& src : *pList) {
        if (!VCHECK(src != nullptr, "CPropsList::MergeLists-3"))
            continue;
        AppendOwned(std::make_unique<CSamProps>(*src));
    }
}

// Numbers start at 1. Zero or less fails the check, while a number past the end quietly gives
// null, so callers may probe beyond the list.
CVectorProps* CPropsList::GetProperty(int32_t nVecNo) const
{
    if (!VCHECK_EXPR(nVecNo > 0, "AnIndex > 0", "CPropsList::GetProperty-1"))
        return nullptr;
    if (static_cast<size_t>(nVecNo) > m_Elements.size())
        return nullptr;
    return m_Elements[static_cast<size_t>(nVecNo) - 1];
}

// Gives null both for a missing element and for one of the other kind.
CVarProps* CPropsList::GetVarProps(int32_t nVecNo) const
{
    return dynamic_cast<CVarProps*>(GetProperty(nVecNo));
}

CSamProps* CPropsList::GetSamProps(int32_t nVecNo) const
{
    return dynamic_cast<CSamProps*>(GetProperty(nVecNo));
}

void CPropsList::GetKeepOutSet(const CSet& rScope, CSet& rKeepOut) const
{
    // The result is overwritten before the scope is walked, so rScope and rKeepOut must be
    // different sets.
    rKeepOut.SetInterval("");
    ForEachMember(
        rScope,
        [&](int32_t n) {
            // The scope may name vectors the list does not have; they are skipped here, before the
            // number is used as an index.
            if (n < 1 || n > GetNumOfElements())
                return;
            const CVectorProps* p = m_Elements[static_cast<size_t>(n) - 1];
            if (p && p->IsKeptOut())
                rKeepOut.Add(n);
        },
        GetNumOfElements());
}

void CPropsList::SetKeepOutFlags(const CSet& rScope, const CSet& rKeepOut)
{
    ForEachMember(
        rScope,
        [&](int32_t n) {
            if (n < 1 || n > GetNumOfElements())
                return;
            // Flags are cleared as well as set. With scope 1-5 and keep-out 2 and 7, vector 2 is
            // kept out, 1, 3, 4 and 5 are released, and 7 is not touched.
            if (CVectorProps* p = m_Elements[static_cast<size_t>(n) - 1])
                p->SetKeptOut(rKeepOut.HasMember(n));
        },
        GetNumOfElements());
}

void CPropsList::SetWeights(const CSet& rScope, int32_t nCode, float fA, float fB)
{
    ForEachMember(
        rScope,
        [&](int32_t n) {
            if (n < 1 || n > GetNumOfElements())
                return;
            if (CVectorProps* p = m_Elements[static_cast<size_t>(n) - 1])
                p->SetWeight(CWeight(nCode, fA, fB));
        },
        GetNumOfElements());
}

// Compares each weight in scope that is not kept out with the first one found and sums them up in
// one code. It also has a side effect: when all agree on a constant or WC_SDEV weight, the list's
// weight constants are set from the last one seen. Constants of 1.0 throughout give WS_ALL_ONE,
// 2.0 throughout WS_ALL_CONSTANT, and a mix of both WS_INDIVIDUAL.
int32_t CPropsList::GetWeightSummary(const CSet& rScope, const CSet& rKeepOut)
{
    bool bAny = false;
    CWeight ref, last;
    bool bDiffer = false;
    ForEachMember(
        rScope,
        [&](int32_t n) {
            // Once a difference is found the remaining members are passed over, as the answer is
            // settled.
            if (bDiffer || n < 1 || n > GetNumOfElements() || rKeepOut.HasMember(n))
                return;
            const CVectorProps* p = m_Elements[static_cast<size_t>(n) - 1];
            if (!p)
                return;
            const CWeight& w = p->GetWeight();
            if (!bAny) {
                bAny = true;
                ref = w;
            } else if (w.GetCode() != ref.GetCode()) {
                bDiffer = true;
            } else if (ref.GetCode() == WC_CONSTANT) {
                // For a constant weight only A matters; B may differ and the weights still count
                // as equal.
                bDiffer = w.GetA() != ref.GetA();
            } else {
                bDiffer = w.GetA() != ref.GetA() || w.GetB() != ref.GetB();
            }
            last = w;
        },
        GetNumOfElements());
    // Must be tested first: with no weight seen, ref is only a default object and its code means
    // nothing.
    if (!bAny)
        return WS_NONE;
    if (bDiffer)
        return WS_INDIVIDUAL;
    switch (ref.GetCode()) {
    case WC_CONSTANT:
        SetWeightConstants(last.GetA(), last.GetB());
        return WeightCountsAsOne(ref.GetA()) ? WS_ALL_ONE : WS_ALL_CONSTANT;
    case WC_PASSIFIED:
        return WS_ALL_PASSIFIED;
    case WC_SDEV:
        SetWeightConstants(last.GetA(), last.GetB());
        return WS_ALL_SDEV;
    default:
        return WS_NONE;
    }
}

static bool SegmentCodeOk(int32_t nSegment)
{
    return VCHECK_EXPR(nSegment >= 1 || nSegment == SRC_FROZEN_CAL_SAMPLE,
                       "AnCVSSegment >= 1 || AnCVSSegment == SRC_FROZEN_CAL_SAMPLE",
                       "CPropsList::CrossValSegCode-1");
}

void CPropsList::GetCrossValSegCode(const CSet& rScope, CSet& rSamples, int32_t nSegment) const
{
    // Reset before the code is checked, so a refused segment does not leave the caller with old
    // samples.
    rSamples.SetInterval("");
    if (!SegmentCodeOk(nSegment))
        return;
    ForEachMember(
        rScope,
        [&](int32_t n) {
            if (n < 1 || n > GetNumOfElements())
                return;
            const auto* p = dynamic_cast<const CSamProps*>(m_Elements[static_cast<size_t>(n) - 1]);
            if (p && p->GetCrossValSegment() == nSegment)
                rSamples.Add(n);
        },
        GetNumOfElements());
}

void CPropsList::SetCrossValSegCode(const CSet& rScope, const CSet& rSamples, int32_t nSegment)
{
    if (!SegmentCodeOk(nSegment))
        return;
    // Walks the samples and uses the scope as a filter, so only numbers in both sets are changed.
    // Samples that already had this segment but are not in rSamples keep it.
    ForEachMember(
        rSamples,
        [&](int32_t n) {
            if (n < 1 || n > GetNumOfElements() || !rScope.HasMember(n))
                return;
            if (auto* p = dynamic_cast<CSamProps*>(m_Elements[static_cast<size_t>(n) - 1]))
                p->SetCrossValSegment(nSegment);
        },
        GetNumOfElements());
}

void CPropsList::CopyTo(::CVarPropsList& out) const
{
    // Emptied before the check, so a list of the wrong kind yields an empty result rather than the
    // old content.
    out.clear();
    if (!VCHECK(m_bVarProps != 0, "CPropsList::CopyTo-1"))
        return;
    // Goes through all elements, borrowed ones included; the output gets copies of its own.
    for (const CVectorProps* p : m_Elements) {
        const auto* v = dynamic_cast<const CVarProps*>(p);
        if (!v)
            continue;
        auto c = std::make_unique<CVarProps>(*v);
        c->SetColData(v->GetColData());
        c->BuildFormatString();
        out.push_back(std::move(c));
    }
}

void CPropsList::CopyTo(::CSamPropsList& out) const
{
    out.clear();
    if (!VCHECK(m_bVarProps == 0, "CPropsList::CopyTo-2"))
        return;
    for (const CVectorProps* p : m_Elements)
        if (const auto* s = dynamic_cast<const CSamProps*>(p))
            out.push_back(std::make_unique<CSamProps>(*s));
}

// The count must match exactly; a list that is too long is refused just like one that is too
// short.
void CPropsList::CheckElementCount(int32_t nVectors, const std::string& sPath) const
{
    if (GetNumOfElements() != nVectors)
        ThrowExtFileException(FE_NOT_KEST_FILE, sPath);
}

void CPropsList::TakeElements(CPropsList& other)
{
    // Moving the owning pointers does not move the objects, so the plain pointers stay valid.
    // Borrowed pointers come along too, and their owners must now outlive this list.
    m_Elements = std::move(other.m_Elements);
    m_Owned = std::move(other.m_Owned);
    m_bVarProps = other.m_bVarProps;
    other.m_Elements.clear();
    other.m_Owned.clear();
}

// Stores or loads the flag, the count, the objects and then the count once more as a signed
// number; both branches must keep this order. Loading fills a local list first, so an error while
// reading leaves the present elements as they were.
void CPropsList::SerializeBase(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        // Only the owned elements (the main vectors) are ever written.
        VCHECK(m_Owned.size() == m_Elements.size(), "CPropsList::Serialize-1");
        ar << m_bVarProps;
        ar.WriteCount(static_cast<uint32_t>(m_Owned.size()));
        for (const auto& p : m_Owned)
            ar.WriteObject(p.get());
        ar << static_cast<int32_t>(m_Owned.size());
        return;
    }
    int32_t bVarProps = 0;
    ar >> bVarProps;
    if (bVarProps != 0 && bVarProps != 1)
        ar.Throw(plat::CArchiveException::badIndex);
    const plat::CRuntimeClass* pClass = bVarProps ? RUNTIME_CLASS(CVarProps) : RUNTIME_CLASS(CSamProps);
    // An object reference takes at least two bytes.
    const uint32_t nCount = ar.ReadCount(2);
    std::vector<std::unique_ptr<CVectorProps>> loaded;
    // Reserving here also means that emplace_back below need not reallocate, which could throw
    // while the released pointer has no owner.
    loaded.reserve(nCount);
    for (uint32_t i = 0; i < nCount; ++i) {
        std::unique_ptr<plat::CObject> obj(ar.ReadNewObject(pClass));
        auto* p = dynamic_cast<CVectorProps*>(obj.get());
        // On a wrong class obj still owns the object and deletes it as the error leaves; it is
        // released only after this test.
        if (!p)
            ar.Throw(plat::CArchiveException::badClass);
        obj.release();
        loaded.emplace_back(p);
    }
    int32_t nNum = 0;
    ar >> nNum;
    // The second count guards against a shifted or damaged stream: 5 objects followed by a 4 are
    // refused. The sign is tested before the cast, which would turn a negative number into a large
    // one.
    if (nNum < 0 || static_cast<uint32_t>(nNum) != nCount)
        ar.Throw(plat::CArchiveException::badIndex);
    // Everything read: replace the elements.
    RemoveAll();
    m_bVarProps = bVarProps;
    for (auto& p : loaded) {
        // The format string is rebuilt after loading, as it is after each copy of a variable's
        // properties.
        if (auto* v = dynamic_cast<CVarProps*>(p.get()))
            v->BuildFormatString();
        AppendOwned(std::move(p));
    }
}

void CPropsList::Serialize(plat::CArchive& ar)
{
    SerializeBase(ar);
}

// Collects the variables whose data type (bLevelType true) or variable type (false) equals nCode,
// and returns how many matched. A null scope means the whole list. rOut is reset first, so it must
// not be the scope set itself.
int32_t GetVectorsWithCode(const CPropsList& list, int32_t nCode, bool bLevelType, const CSet* pScope,
                           CSet& rOut)
{
    rOut.SetInterval("");
    int32_t nFound = 0;
    auto visit = [&](int32_t n) {
        // Numbers below 1 are stopped here because GetProperty would fail its check on them; those
        // past the end simply come back null.
        const CVarProps* p = (n >= 1) ? list.GetVarProps(n) : nullptr;
        if (!p)
            return;
        const int32_t v = bLevelType ? p->GetDataType() : p->GetVarType();
        if (v == nCode) {
            rOut.Add(n);
            ++nFound;
        }
    };
    if (pScope)
        ForEachMember(*pScope, visit, list.GetNumOfElements());
    else
        for (int32_t n = 1; n <= list.GetNumOfElements(); ++n)
            visit(n);
    return nFound;
}

// ---- CPriVarPropsList

CPriVarPropsList::CPriVarPropsList()
{
    // Set from the start, so variable lists can be merged in at once and sample lists are refused.
    m_bVarProps = 1;
}

CPriVarPropsList::~CPriVarPropsList() = default;

// Must run before the names can be built again, since InitPlnNames refuses to replace an existing
// table.
void CPriVarPropsList::RemoveNameList()
{
    m_pPlnNames.reset();
}

void CPriVarPropsList::InitPlnNames(const CMatrixInfo* pMI, int32_t nStep)
{
    if (!VCHECK(!m_pPlnNames, "CPriVarPropsList::InitPlnNames-1"))
        return;
    if (!VCHECK(pMI != nullptr && pMI->GetColNames() != nullptr, "CPriVarPropsList::InitPlnNames-2"))
        return;
    // A step of 0 would never move the loop below forward.
    if (!VCHECK(nStep >= 1, "CPriVarPropsList::InitPlnNames-3"))
        return;
    auto names = std::make_unique<std::vector<std::string>>();
    const CNameList& cols = *pMI->GetColNames();
    // Takes the first column of each group of nStep: 7 columns with step 3 use indexes 0, 3 and 6
    // and give 3 names.
    for (size_t k = 0; k < cols.size(); k += static_cast<size_t>(nStep)) {
        const std::string s = cols[k] ? cols[k]->GetName() : std::string();
        const size_t dash = s.find('-');
        CName cut;
        // Keeps the text before the first dash, so "12-4" gives "12". A name without a dash gives
        // an empty entry rather than none, which keeps the numbering in step with the groups.
        // Going through CName stores the text in the form CName gives it.
        cut.SetName(dash == std::string::npos ? std::string() : s.substr(0, dash));
        names->push_back(cut.GetName());
    }
    m_pPlnNames = std::move(names);
}

// Numbers start at 1. Asking before InitPlnNames fails the check; a number outside the table just
// gives an empty name.
std::string CPriVarPropsList::GetPlnName(int32_t nPlnNo) const
{
    if (!VCHECK(m_pPlnNames != nullptr, "CPriVarPropsList::GetPlnName-1"))
        return {};
    if (nPlnNo < 1 || static_cast<size_t>(nPlnNo) > m_pPlnNames->size())
        return {};
    return (*m_pPlnNames)[static_cast<size_t>(nPlnNo) - 1];
}

int32_t CPriVarPropsList::GetVectorsWithCode(int32_t nCode, bool bLevelType, const CSet* pScope,
                                             CSet& rOut) const
{
    return opt::GetVectorsWithCode(*this, nCode, bLevelType, pScope, rOut);
}

void CPriVarPropsList::Serialize(plat::CArchive& ar)
{
    // The base class record comes before the data in both directions. The base's own Serialize
    // does not write it, so the call goes to SerializeBase and the order here must stay.
    ar.SerializeClass(RUNTIME_CLASS(CPropsList));
    SerializeBase(ar);
}

} // namespace opt
