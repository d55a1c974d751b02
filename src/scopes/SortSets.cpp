/*
 * Lets the user pick sets of a scope that do not overlap, in the order they are added. Two name
 * lists, available and selected, hold the state; adding or removing moves a name between them, and
 * the displayed rows are rebuilt from both lists after each change. OnInitDialog has to run first,
 * because it fills the lists and decides whether names are looked up among sample or variable
 * sets. OnOK hands out copies of the selected sets.
 */
#include "scopes/SortSets.h"

#include "base/Assert.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "scopes/ScopeInfo.h"

#include <algorithm>

namespace {

CSortSamSetsDlg::Runner& TheRunner()
{
    // A function-local static is built on first use, so a runner can be installed even during
    // static initialisation. All dialogs share it.
    static CSortSamSetsDlg::Runner r;
    return r;
}

bool Contains(const std::vector<std::string>& names, const std::string& s)
{
    return std::find(names.begin(), names.end(), s) != names.end();
}

} // namespace

void CSortSamSetsDlg::SetRunner(Runner runner)
{
    TheRunner() = std::move(runner);
}

CSortSamSetsDlg::CSortSamSetsDlg(CScopeInfo* ApScopeInfo, int32_t AnSetType, const char* AsCaption,
                                 void* /*pParent*/)
{
    VCHECK_EXPR(AsCaption != nullptr, "AsCaption != NULL", "CSortSamSetsDlg::CSortSamSetsDlg-1");
    VCHECK_EXPR(ApScopeInfo != nullptr, "ApScopeInfo != NULL", "CSortSamSetsDlg::CSortSamSetsDlg-2");
    m_pScopeInfo = ApScopeInfo;
    m_nSetType = AnSetType;
    // A null caption becomes an empty string; a null scope is stored as it is, which is why later
    // methods test m_pScopeInfo again.
    m_sCaption = AsCaption ? AsCaption : "";
}

int CSortSamSetsDlg::DoModal()
{
    const Runner& run = TheRunner();
    return run ? run(*this) : plat::IDCANCEL;
}

// Sets are looked up afresh by name instead of being held by pointer, since the set editor can
// delete or replace them between calls.
const CSet* CSortSamSetsDlg::FindSet(const std::string& sName) const
{
    if (!m_pScopeInfo)
        return nullptr;
    return m_bSamSets ? m_pScopeInfo->GetSamSet(sName) : m_pScopeInfo->GetVarSet(sName);
}

void CSortSamSetsDlg::OnInitDialog()
{
    if (!VCHECK_EXPR(m_pScopeInfo != nullptr, "m_pScopeInfo != NULL", "CSortSamSetsDlg::OnInitDialog-1"))
        return;
    m_bSamSets = m_nSetType == SET_ANYSAMS;
    m_aAvailSetNames.clear();
    m_aSelSetNames.clear();
    for (const auto& p : m_bSamSets ? m_pScopeInfo->GetSamSets() : m_pScopeInfo->GetVarSets())
        if (p && IsUserSetType(p->GetSetType()) && !p->IsHidden())
            m_aAvailSetNames.push_back(p->GetSetName());
    Refill();
}

// Each row goes in at the front, so rows run opposite to the names: A, B, C gives rows C, B, A
// with nNameIndex 2, 1, 0. Handlers must go through nNameIndex to get from a row to its name. A
// name whose set is not found still gets a row, with an empty interval.
std::vector<CSortSamSetsDlg::SRow> CSortSamSetsDlg::RowsOf(const std::vector<std::string>& names) const
{
    std::vector<SRow> rows;
    for (size_t i = 0; i < names.size(); ++i) {
        SRow r;
        r.sName = names[i];
        r.nNameIndex = static_cast<int>(i);
        const CSet* p = FindSet(names[i]);
        if (VCHECK_EXPR(p != nullptr, "pSet != NULL", "CSortSamSetsDlg::FillSetList-1"))
            r.sInterval = p->GetIntervalString(kMaxIntervalText);
        rows.insert(rows.begin(), std::move(r));
    }
    return rows;
}

void CSortSamSetsDlg::Refill()
{
    m_AvailRows = RowsOf(m_aAvailSetNames);
    m_SelRows = RowsOf(m_aSelSetNames);
    // The old row numbers mean nothing after a rebuild, so both selections are dropped and both
    // buttons go off until a row is chosen again.
    m_nAvailSel = -1;
    m_nSelSel = -1;
    m_bAddEnabled = false;
    m_bRemoveEnabled = false;
}

int CSortSamSetsDlg::IntervalColumnWidth(const std::function<int(const std::string&)>& measure) const
{
    // The text width counts as at least 70, then 20 is added: empty lists give 90, and a widest
    // interval of 130 gives 150.
    int w = 70;
    for (const auto* rows : {&m_AvailRows, &m_SelRows})
        for (const SRow& r : *rows)
            w = std::max(w, measure(r.sInterval));
    return w + 20;
}

int CSortSamSetsDlg::TakeFocusRequest()
{
    // Reading the request clears it, so each one is acted on once; 0 means none is pending.
    const int n = m_nFocus;
    m_nFocus = 0;
    return n;
}

// The set's own name is skipped, so a set can be tested against a list that already contains it. A
// name in the list without a set is ignored, but if sName itself has no set the answer is false.
bool CSortSamSetsDlg::IsDisjointSet(const std::string& sName, const std::vector<std::string>& names) const
{
    const CSet* p = FindSet(sName);
    if (!VCHECK_EXPR(p != nullptr, "pSet != NULL", "CSortSamSetsDlg::IsDisjointSet-1"))
        return false;
    for (const std::string& other : names) {
        if (other == sName)
            continue;
        const CSet* q = FindSet(other);
        if (q && !CSet::Intersection(*p, *q).IsEmpty())
            return false;
    }
    return true;
}

void CSortSamSetsDlg::OnAvailItemChanged(int nRow)
{
    // An out-of-range row becomes -1, so a non-negative selection is a valid index into the rows.
    m_nAvailSel = nRow >= 0 && nRow < static_cast<int>(m_AvailRows.size()) ? nRow : -1;
    m_bAddEnabled = m_nAvailSel >= 0;
}

void CSortSamSetsDlg::OnSelItemChanged(int nRow)
{
    m_nSelSel = nRow >= 0 && nRow < static_cast<int>(m_SelRows.size()) ? nRow : -1;
    m_bRemoveEnabled = m_nSelSel >= 0;
}

void CSortSamSetsDlg::OnAdd()
{
    if (m_nAvailSel < 0) {
        m_bAddEnabled = m_bRemoveEnabled = false;
        InformationMsg("%s", "Select a set to add first!");
        return;
    }
    const int nIdx = m_AvailRows[static_cast<size_t>(m_nAvailSel)].nNameIndex;
    if (nIdx < 0 || nIdx >= static_cast<int>(m_aAvailSetNames.size()))
        return;
    // Has to be a copy: the erase below would shift or destroy the string a reference pointed to.
    const std::string sName = m_aAvailSetNames[static_cast<size_t>(nIdx)];
    if (!IsDisjointSet(sName, m_aSelSetNames)) {
        InformationMsg("%s", "This set overlaps one or more already selected sets");
        return;
    }
    m_aAvailSetNames.erase(std::find(m_aAvailSetNames.begin(), m_aAvailSetNames.end(), sName));
    // Appending keeps the order of adding, which is the order OnOK delivers the sets in.
    m_aSelSetNames.push_back(sName);
    Refill();
    m_nFocus = IDC_SELECTED;
}

void CSortSamSetsDlg::OnRemove()
{
    if (m_nSelSel < 0) {
        m_bAddEnabled = m_bRemoveEnabled = false;
        InformationMsg("%s", "Select a set to remove first!");
        return;
    }
    const int nIdx = m_SelRows[static_cast<size_t>(m_nSelSel)].nNameIndex;
    if (nIdx < 0 || nIdx >= static_cast<int>(m_aSelSetNames.size()))
        return;
    const std::string sName = m_aSelSetNames[static_cast<size_t>(nIdx)];
    m_aSelSetNames.erase(m_aSelSetNames.begin() + nIdx);
    m_aAvailSetNames.push_back(sName);
    Refill();
    m_nFocus = IDC_AVAILABLE;
}

void CSortSamSetsDlg::UpdateAllSetNames(std::vector<std::string>& names, bool bAddNew,
                                        const std::vector<std::string>& other)
{
    if (!m_pScopeInfo)
        return;
    // A set already in either list is not added again. A selected set renamed from A to X
    // therefore turns up as X among the available ones, while A is dropped from the selected list
    // by the erase below.
    if (bAddNew)
        for (const auto& p : m_bSamSets ? m_pScopeInfo->GetSamSets() : m_pScopeInfo->GetVarSets())
            if (p && IsUserSetType(p->GetSetType()) && !p->IsHidden() && !Contains(names, p->GetSetName()) &&
                !Contains(other, p->GetSetName()))
                names.push_back(p->GetSetName());
    std::erase_if(names, [this](const std::string& s) { return FindSet(s) == nullptr; });
}

// Each set is tested against those still selected, so the later one of an overlapping pair stays.
// With A = 1-5, B = 4-8 and C = 7-9, A leaves because of B, then B because of C, and C remains.
bool CSortSamSetsDlg::MoveOverlappingSets(std::vector<std::string>& selected,
                                          std::vector<std::string>& available)
{
    bool bNoneMoved = true;
    for (size_t i = 0; i < selected.size();) {
        // After a removal the next name slides into place i, so i advances only when a set stays.
        if (!IsDisjointSet(selected[i], selected)) {
            available.push_back(selected[i]);
            selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
            bNoneMoved = false;
        } else {
            ++i;
        }
    }
    return bNoneMoved;
}

void CSortSamSetsDlg::OnDefine()
{
    if (!m_pScopeInfo)
        return;
    std::string sName;
    if (!m_pScopeInfo->RunSetEditor(m_nSetType, sName))
        return;
    // Order matters: names without a set must be gone before the overlap test, which would count
    // them as overlapping and move them to the available list.
    UpdateAllSetNames(m_aAvailSetNames, true, m_aSelSetNames);
    UpdateAllSetNames(m_aSelSetNames, false, m_aAvailSetNames);
    MoveOverlappingSets(m_aSelSetNames, m_aAvailSetNames);
    Refill();
    m_nFocus = IDC_AVAILABLE;
}

bool CSortSamSetsDlg::OnOK()
{
    if (m_aSelSetNames.empty()) {
        InformationMsg("%s", "You must select atleast one set to sort");
        return false;
    }
    m_plSelectedSets = std::make_unique<std::vector<std::unique_ptr<CSet>>>();
    // The copies belong to the dialog, so later changes to the scope's sets do not reach them. A
    // name that no longer has a set is left out.
    for (const std::string& s : m_aSelSetNames)
        if (const CSet* p = FindSet(s))
            m_plSelectedSets->push_back(std::make_unique<CSet>(*p));
    return true;
}
