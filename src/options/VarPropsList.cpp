/*
 * Keeps variable properties and a parallel list of column names in step, and appends cross and
 * square terms behind the main variables. The map m_ISEffVarPropsMap owns the term properties
 * while the element list borrows them, so terms must leave the list before the map is emptied.
 * With names attached, SelectInteractions turns a set's terms into keys, appends the property of
 * each key and adds the names. RemoveInteractions cuts both lists back to m_nNumOfMainVars, and
 * merging and archiving demand a list without appended terms.
 */
#include "options/VarPropsList.h"

#include "base/Assert.h"
#include "calc/SampleGroupInfo.h"
#include "datatable/RawData.h"
#include "matrix/MatrixInfo.h"
#include "options/IntSqrEffects.h"
#include "platform/Archive.h"
#include "sets/InteractionTermSet.h"

namespace opt {

IMPLEMENT_SERIAL(CVarPropsList, CPropsList, 0)

CVarPropsList::CVarPropsList()
{
    m_bVarProps = 1;
}

// The appended elements point into the map, which is destroyed before the base class part.
// Removing them first keeps the base destructor from meeting pointers to deleted properties.
CVarPropsList::~CVarPropsList()
{
    RemoveInteractions();
}

void CVarPropsList::ClearDefaults()
{
    m_ISEffVarPropsMap.clear();
}

// The order matters: borrowed term elements leave the list before ClearDefaults deletes what they
// point to, and m_nNumOfMainVars is reset last because RemoveInteractions truncates to it.
void CVarPropsList::RemoveAll()
{
    RemoveInteractions();
    ClearDefaults();
    CPropsList::RemoveAll();
    m_nNumOfMainVars = 0;
}

void CVarPropsList::RemoveNameList()
{
    m_pColNames.reset();
}

// All elements are counted as main variables at the end, which is right just while no terms are
// appended; otherwise the check fails and nothing is merged.
void CVarPropsList::MergeLists(const ::CVarPropsList* pList)
{
    if (!VCHECK(!m_bHasIntAndSquEffects, "CVarPropsList::MergeLists-1"))
        return;
    CPropsList::MergeLists(pList);
    m_nNumOfMainVars = GetNumOfElements();
}

void CVarPropsList::InitColNames(const CMatrixInfo* pMI)
{
    if (!VCHECK(!m_pColNames, "CVarPropsList::InitColNames-1"))
        return;
    if (!VCHECK(pMI != nullptr && pMI->GetColNames() != nullptr, "CVarPropsList::InitColNames-2"))
        return;
    auto names = std::make_unique<std::vector<std::string>>();
    // A null entry still adds an empty string, so that name n stays at index n - 1.
    for (const auto& p : *pMI->GetColNames())
        names->push_back(p ? p->GetName() : std::string());
    m_pColNames = std::move(names);
}

// The cut is at the first dash, so "Temp-Day-2" becomes "Day-2". With nCount of 0 or less an empty
// list is attached, which still counts as having names.
void CVarPropsList::InitColNames(int32_t nCount, const CMatrixInfo* pMI)
{
    if (!VCHECK(!m_pColNames, "CVarPropsList::InitColNames-1"))
        return;
    if (!VCHECK(pMI != nullptr && pMI->GetColNames() != nullptr, "CVarPropsList::InitColNames-2"))
        return;
    auto names = std::make_unique<std::vector<std::string>>();
    const CNameList& cols = *pMI->GetColNames();
    for (size_t k = 0; k < cols.size() && static_cast<int64_t>(k) < nCount; ++k) {
        const std::string s = cols[k] ? cols[k]->GetName() : std::string();
        const size_t dash = s.find('-');
        names->push_back(dash == std::string::npos ? s : s.substr(dash + 1));
    }
    m_pColNames = std::move(names);
}

void CVarPropsList::InitColNames(std::vector<std::string> names)
{
    if (!VCHECK(!m_pColNames, "CVarPropsList::InitColNames-1"))
        return;
    m_pColNames = std::make_unique<std::vector<std::string>>(std::move(names));
}

std::string CVarPropsList::GetColName(int32_t nVarNo) const
{
    if (!VCHECK(m_pColNames != nullptr, "CVarPropsList::GetColName-1"))
        return {};
    if (nVarNo < 1 || static_cast<size_t>(nVarNo) > m_pColNames->size())
        return {};
    return (*m_pColNames)[static_cast<size_t>(nVarNo) - 1];
}

// Numbers follow the list, not the set's size: with {2, 5} in a list of six, variable 2 gets 1 and
// variable 5 gets 2.
void CVarPropsList::SetVarNoInSubGroup(const CSet& rSubGroupVars, bool bResetOthers)
{
    int32_t k = 0;
    for (int32_t n = 1; n <= GetNumOfElements(); ++n) {
        CVarProps* p = GetVarProps(n);
        if (!VCHECK(p != nullptr, "CVarPropsList::SetVarNoInSubGroup-1"))
            continue;
        if (rSubGroupVars.HasMember(n))
            p->SetNumInSubGroup(++k);
        else if (bResetOthers)
            p->SetNumInSubGroup(0);
    }
}

// Numbers are given to copies, so counting leaves the sub-group numbers of the list itself
// unchanged. A member without a property uses up no number.
int32_t CVarPropsList::GetNumberOfSubGroups(const CSet& rVars, CData* pRawData) const
{
    CSampleGroupInfo::CVarPropsPtrList copies;
    int32_t k = 0;
    ForEachMember(
        rVars,
        [&](int32_t n) {
            const CVarProps* p = n >= 1 ? GetVarProps(n) : nullptr;
            if (!p)
                return;
            auto c = std::make_unique<CVarProps>(*p);
            c->SetNumInSubGroup(++k);
            copies.push_back(std::move(c));
        },
        GetNumOfElements());
    if (copies.empty())
        return 0;
    return CSampleGroupInfo(&copies, pRawData, nullptr).CalcNumSubgroups();
}

bool CVarPropsList::GetUsableTerms(const CSet& rXSet, CInteractionTermSet& terms)
{
    if (rXSet.IsEmpty() || !rXSet.HasIntSquTerms())
        return false;
    rXSet.GetIntSquTerms(&terms);
    return !terms.GetSubSet().IsEmpty() && terms.GetNumTerms() > 0;
}

// ISIndexToMainIndices yields positions within rXSet, hence the lookup: in the set {3, 8},
// position 2 is variable 8. Entry t of the result belongs to term t, with -1 holding the place of
// a term that can't be resolved; InsertDefInteractionProperties relies on this pairing.
std::vector<int32_t> CVarPropsList::TermKeys(const CInteractionTermSet& terms, const CSet& rXSet,
                                             int32_t nVars)
{
    std::vector<int32_t> keys;
    const int32_t nMain = terms.GetNumMainVars();
    for (int32_t t = 0; t < terms.GetNumTerms(); ++t) {
        int32_t p1 = 0, p2 = 0;
        terms.ISIndexToMainIndices(nMain + 1 + t, &p1, &p2);
        int32_t i = rXSet.GetMemberFromIndex(std::max(p1, 1));
        int32_t j = rXSet.GetMemberFromIndex(std::max(p2, 1));
        // The smaller number goes first, so a pair gives one key in either order: 7 and 2 become i
        // = 2, j = 7.
        if (i > j)
            std::swap(i, j);
        if (p1 < 1 || p2 < 1 || i < 1 || j > nVars) {
            keys.push_back(-1);
            continue;
        }
        keys.push_back(nVars + CIntAndSqrEffectsSelection::GetIntEffIndex(i, j, nVars, 0));
    }
    return keys;
}

// The result stays owned by the map. Appending adds a pointer to that same object, so changes made
// through the list are found again under the key after the term is removed. Repeats aren't tested:
// two appending calls with one key list the property twice.
CVarProps* CVarPropsList::InsertInteractionProperty(int32_t nKey, bool bDefaultOnly, const CVarProps* pFrom)
{
    CVarProps* p = nullptr;
    auto it = m_ISEffVarPropsMap.find(nKey);
    if (it != m_ISEffVarPropsMap.end()) {
        p = it->second.get();
    } else {
        auto made = pFrom ? std::make_unique<CVarProps>(*pFrom) : std::make_unique<CVarProps>();
        made->Initialize();
        p = made.get();
        m_ISEffVarPropsMap.emplace(nKey, std::move(made));
    }
    if (!bDefaultOnly)
        AppendBorrowed(p);
    return p;
}

CVarProps* CVarPropsList::GetDefInteractionProperty(int32_t nKey) const
{
    auto it = m_ISEffVarPropsMap.find(nKey);
    return it == m_ISEffVarPropsMap.end() ? nullptr : it->second.get();
}

// Needs m_pColNames, which SelectInteractions checks beforehand. Main names are collected in set
// order, with an empty string for a column without a name, so that later positions stay right.
void CVarPropsList::InsertInteractionNames(const CInteractionTermSet& terms, const CSet& rXSet,
                                           CRawData* pRawData)
{
    std::vector<std::string> mainNames;
    std::unique_ptr<CMatrixInfo> pMI = pRawData->CreateMatrixInfo(0, false);
    const CNameList* cols = pMI ? pMI->GetColNames() : nullptr;
    ForEachMember(rXSet, [&](int32_t n) {
        const bool ok = cols && n >= 1 && static_cast<size_t>(n) <= cols->size() && (*cols)[size_t(n) - 1];
        mainNames.push_back(ok ? (*cols)[size_t(n) - 1]->GetName() : std::string());
    });
    std::vector<std::string> termNames;
    terms.BuildInteractionNameList(&termNames, mainNames, 81, 4);
    // Forces one name per term, keeping names and elements equal in number.
    termNames.resize(static_cast<size_t>(terms.GetNumTerms()));
    for (auto& s : termNames) {
        CName cut;
        cut.SetName(s);
        m_pColNames->push_back(cut.GetName());
    }
}

// m_nNumOfMainVars must already equal the number of main elements, as RemoveInteractions cuts back
// to it. A failed check leaves the old terms in place, whereas a set without usable terms still
// removes them.
void CVarPropsList::SelectInteractions(const CSet& rXSet, CRawData* pRawData)
{
    if (!VCHECK(pRawData != nullptr, "CVarPropsList::SelectInteractions-1"))
        return;
    if (!VCHECK(m_pColNames && static_cast<int32_t>(m_pColNames->size()) == GetNumOfElements(),
                "CVarPropsList::SelectInteractions-2"))
        return;
    RemoveInteractions();
    CInteractionTermSet terms;
    if (!GetUsableTerms(rXSet, terms))
        return;
    const std::vector<int32_t> keys = TermKeys(terms, rXSet, pRawData->GetNumVar());
    for (int32_t key : keys)
        InsertInteractionProperty(key, false, nullptr);
    InsertInteractionNames(terms, rXSet, pRawData);
    m_bHasIntAndSquEffects = true;
}

// The properties stay in the map; the borrowed elements and their names go. RemoveNameList may
// have dropped the names meanwhile, hence the test before resizing.
void CVarPropsList::RemoveInteractions()
{
    if (!m_bHasIntAndSquEffects)
        return;
    TruncateElements(m_nNumOfMainVars);
    if (m_pColNames && static_cast<int32_t>(m_pColNames->size()) > m_nNumOfMainVars)
        m_pColNames->resize(static_cast<size_t>(m_nNumOfMainVars));
    m_bHasIntAndSquEffects = false;
}

void CVarPropsList::InsertDefInteractionProperties(const CSet& rXSet, const ::CVarPropsList& rFromList,
                                                   CRawData* pRawData)
{
    if (!VCHECK(pRawData != nullptr, "CVarPropsList::InsertDefInteractionProperties-1"))
        return;
    if (!rXSet.HasIntSquTerms())
        return;
    CInteractionTermSet terms;
    rXSet.GetIntSquTerms(&terms);
    // Keys and rFromList are paired by position, so a different count ends the call before
    // anything is inserted.
    if (!VCHECK_EXPR(static_cast<size_t>(terms.GetNumTerms()) == rFromList.size(),
                     "InteractionTermSet.GetNumTerms() == ArFromList.GetCount()",
                     "CVarPropsList::InsertDefInteractionProperties-2"))
        return;
    if (rXSet.IsEmpty() || terms.GetSubSet().IsEmpty() || terms.GetNumTerms() == 0)
        return;
    const std::vector<int32_t> keys = TermKeys(terms, rXSet, pRawData->GetNumVar());
    for (size_t t = 0; t < keys.size(); ++t)
        InsertInteractionProperty(keys[t], true, rFromList[t].get());
}

void CVarPropsList::CopyInteractionProperties(::CVarPropsList& rOut) const
{
    rOut.clear();
    if (!m_bHasIntAndSquEffects)
        return;
    for (int32_t n = m_nNumOfMainVars + 1; n <= GetNumOfElements(); ++n)
        if (const CVarProps* p = GetVarProps(n))
            rOut.push_back(std::make_unique<CVarProps>(*p));
}

// A list with appended terms is refused because the element count is stored as the number of main
// variables. Loading fills locals and a temporary list first, so an exception on the way leaves
// this list unchanged.
void CVarPropsList::Serialize(plat::CArchive& ar)
{
    if (!VCHECK_EXPR(!m_bHasIntAndSquEffects, "m_bHasIntAndSquEffects == FALSE",
                     "CVarPropsList::Serialize-1"))
        ar.Throw(plat::CArchiveException::genericException);
    if (ar.IsStoring()) {
        // The count and the loop share the cap of 65535, so the number read back matches the
        // records that follow.
        ar << static_cast<uint16_t>(std::min<size_t>(m_ISEffVarPropsMap.size(), 0xFFFF));
        size_t k = 0;
        for (const auto& [key, p] : m_ISEffVarPropsMap) {
            if (k++ >= 0xFFFF)
                break;
            ar.WriteObject(p.get());
            ar << key;
        }
        ar << int32_t{0} << GetNumOfElements() << int32_t{0} << int32_t{0};
        ar.WriteClass(RUNTIME_CLASS(CPropsList));
        SerializeBase(ar);
        return;
    }
    uint16_t nDefaults = 0;
    ar >> nDefaults;
    // An object reference and a key take at least six bytes.
    ar.CheckAvailable(uint64_t{nDefaults} * 6);
    std::map<int32_t, std::unique_ptr<CVarProps>> defaults;
    for (uint16_t i = 0; i < nDefaults; ++i) {
        // The guard frees the new object if the type test throws; ownership then passes to owned
        // before the key is read, so a failing read doesn't leak it.
        std::unique_ptr<plat::CObject> obj(ar.ReadNewObject(RUNTIME_CLASS(CVarProps)));
        auto* p = dynamic_cast<CVarProps*>(obj.get());
        if (!p)
            ar.Throw(plat::CArchiveException::badClass);
        obj.release();
        std::unique_ptr<CVarProps> owned(p);
        int32_t key = 0;
        ar >> key;
        // A repeated key is refused because emplace would silently drop its record.
        if (key < 0 || defaults.count(key))
            ar.Throw(plat::CArchiveException::badIndex);
        owned->BuildFormatString();
        defaults.emplace(key, std::move(owned));
    }
    int32_t bHasTerms = 0, nMain = 0, nEntries = 0, nCounter = 0;
    ar >> bHasTerms >> nMain >> nEntries >> nCounter;
    if (bHasTerms != 0)
        ar.Throw(plat::CArchiveException::badIndex);
    ar.SerializeClass(RUNTIME_CLASS(CPropsList));
    CVarPropsList loaded;
    loaded.SerializeBase(ar);
    // The stored number must agree with the elements read, since RemoveInteractions later
    // truncates to it.
    if (!loaded.IsVarProps() || nMain != loaded.GetNumOfElements())
        ar.Throw(plat::CArchiveException::badIndex);
    // Everything read: replace.
    RemoveAll();
    TakeElements(loaded);
    m_nNumOfMainVars = nMain;
    m_ISEffVarPropsMap = std::move(defaults);
}

// loaded must have no terms appended, because all its elements are counted as main variables here.
// The explicit clear is needed as a moved-from map isn't guaranteed to be empty.
void CVarPropsList::TakeLoaded(CVarPropsList& loaded)
{
    RemoveAll();
    TakeElements(loaded);
    m_nNumOfMainVars = GetNumOfElements();
    m_ISEffVarPropsMap = std::move(loaded.m_ISEffVarPropsMap);
    loaded.m_ISEffVarPropsMap.clear();
}

} // namespace opt
