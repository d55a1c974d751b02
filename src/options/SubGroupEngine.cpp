/*
 * Edits a private copy of the group variables and hands it back only on Apply, so leaving the
 * dialog by Cancel keeps the caller's set as it was. Initialize must come first, since it stores
 * the pointers and fills both lists. Each move takes entries out of one list, updates m_GroupVars,
 * rebuilds the other list from it and refreshes the count and the acceptance flag.
 */
#include "options/SubGroupEngine.h"

#include "base/Assert.h"
#include "options/VarPropsList.h"

#include <algorithm>

namespace opt {

namespace {

SubGroupDialogRunner& TheRunner()
{
    // A function-local static is constructed at first use, so a runner can be installed even
    // during the start-up of other static objects.
    static SubGroupDialogRunner r;
    return r;
}

} // namespace

void SetSubGroupDialogRunner(SubGroupDialogRunner runner)
{
    TheRunner() = std::move(runner);
}

int RunSubGroupDialog(CSubGroupEngine& engine)
{
    return TheRunner() ? TheRunner()(engine) : 2;
}

bool CSubGroupEngine::Initialize(const CSet* pVars, CSet* pGroupVars, CData* pData,
                                 CVarPropsList* pVarPropsList, bool bGroupingOptional)
{
    if (!VCHECK_EXPR(pVars != nullptr, "ApVar != NULL", "CSubGroupEngine::Initialize 1") ||
        !VCHECK_EXPR(pGroupVars != nullptr, "ApGroupVars != NULL", "CSubGroupEngine::Initialize 2") ||
        !VCHECK_EXPR(pData != nullptr, "ApData != NULL", "CSubGroupEngine::Initialize 3") ||
        !VCHECK_EXPR(pVarPropsList != nullptr, "ApVarPropsList != NULL", "CSubGroupEngine::Initialize 4"))
        return false;
    m_Vars = *pVars;
    // The pointers are kept, not the objects behind them: the group set, the data and the property
    // list must outlive the engine's use.
    m_pGroupVars = pGroupVars;
    m_pData = pData;
    m_pVarPropsList = pVarPropsList;
    m_bGroupingOptional = bGroupingOptional;
    m_bOk = false;
    m_GroupVars = *pGroupVars;
    // Runs last because the lists need the column names, and the count needs the data and the
    // optional flag set above.
    FillLists();
    return true;
}

void CSubGroupEngine::FillList(std::vector<SSubGroupEntry>& list, const CSet& set) const
{
    list.clear();
    std::vector<int32_t> members;
    set.FillArray(members);
    for (const int32_t n : members)
        list.push_back({m_pVarPropsList ? m_pVarPropsList->GetColName(n) : std::string(), n});
}

void CSubGroupEngine::FillLists()
{
    FillList(m_group, m_GroupVars);
    FillList(m_available, m_Vars - m_GroupVars);
    UpdateCount();
}

CSet CSubGroupEngine::TakeSelection(std::vector<SSubGroupEntry>& list,
                                    const std::vector<int32_t>& anSelected) const
{
    std::vector<int32_t> positions;
    for (const int32_t i : anSelected)
        if (i >= 0 && i < static_cast<int32_t>(list.size()))
            positions.push_back(i);
    // Sorting and removing duplicates lets the loop erase from the back, so positions still to
    // come stay valid. A selection of {2, 0, 2} becomes {0, 2}; entry 2 goes first, then entry 0.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    CSet taken;
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        const int32_t n = list[static_cast<size_t>(*it)].nVarNo;
        if (n != -1)
            taken.Add(n);
        list.erase(list.begin() + *it);
    }
    return taken;
}

void CSubGroupEngine::AddToGroup(const std::vector<int32_t>& anSelected)
{
    const CSet taken = TakeSelection(m_available, anSelected);
    if (taken.IsEmpty())
        return;
    m_GroupVars += taken;
    // TakeSelection has already removed the entries from the available list, so only the group
    // list is rebuilt, which puts the newcomers in number order.
    FillList(m_group, m_GroupVars);
    UpdateCount();
}

void CSubGroupEngine::RemoveFromGroup(const std::vector<int32_t>& anSelected)
{
    const CSet taken = TakeSelection(m_group, anSelected);
    if (taken.IsEmpty())
        return;
    m_GroupVars -= taken;
    FillList(m_available, m_Vars - m_GroupVars);
    UpdateCount();
}

void CSubGroupEngine::Apply()
{
    if (m_pGroupVars)
        *m_pGroupVars = m_GroupVars;
}

void CSubGroupEngine::UpdateCount()
{
    const int32_t nVars = m_GroupVars.GetSize();
    m_bOk = m_bGroupingOptional ? nVars != 1 : nVars >= 1;
    const int32_t n = m_pVarPropsList ? m_pVarPropsList->GetNumberOfSubGroups(m_GroupVars, m_pData) : -1;
    // The count can only withdraw the acceptance decided above, so this test has to come second. A
    // count of 1000 is still shown; 1001 gives "---" and blocks OK.
    if (n == -1 || n > MAX_SUBGROUPS) {
        m_sCount = "---";
        m_bOk = false;
    } else {
        m_sCount = std::to_string(n);
    }
}

} // namespace opt
