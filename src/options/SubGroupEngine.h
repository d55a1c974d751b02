#pragma once
// The sample sub-groups of a set-up: the variables whose level combinations split the samples,
// chosen in the "Sample Subgrouping" dialog. The engine holds the candidate variables, the group
// variables being edited and the two lists the dialog shows (entries in ascending variable
// number, each carrying its variable number), the live number of sub-groups and whether the choice
// may be accepted. The dialog shows the lists and passes the user's selections by list position.

#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CData;

namespace opt {

class CVarPropsList;

/// One list entry: the variable's column name and its number (from 1).
struct SSubGroupEntry {
    std::string sText;
    int32_t nVarNo = 0;
};

/// Most sub-groups a choice may give.
inline constexpr int32_t MAX_SUBGROUPS = 1000;

class CSubGroupEngine {
public:
    /// Checks "CSubGroupEngine::Initialize 1" to "4" (the arguments given); keeps a copy of the
    /// candidates, reads the group variables and fills both lists. False when a check failed.
    bool Initialize(const CSet* pVars, CSet* pGroupVars, CData* pData, CVarPropsList* pVarPropsList,
                    bool bGroupingOptional);

    /// Group list from the group variables, available list from the rest, then the count.
    void FillLists();
    /// Moves the entries at these positions of the available list into the group ("<<<" or a
    /// double click in the available list). Every selected entry moves.
    void AddToGroup(const std::vector<int32_t>& anSelected);
    /// Moves the entries at these positions of the group list back (">>>" or a double click).
    void RemoveFromGroup(const std::vector<int32_t>& anSelected);
    /// OK: the caller's group-variable set takes the choice.
    void Apply();
    /// The acceptance rule and the count text ("---" when the count cannot be computed or is
    /// above MAX_SUBGROUPS).
    void UpdateCount();

    const std::vector<SSubGroupEntry>& GetAvailableList() const { return m_available; }
    const std::vector<SSubGroupEntry>& GetGroupList() const { return m_group; }
    const std::string& GetCountText() const { return m_sCount; }
    bool IsOk() const { return m_bOk; }
    const CSet& GetGroupVars() const { return m_GroupVars; }
    bool IsGroupingOptional() const { return m_bGroupingOptional; }

private:
    void FillList(std::vector<SSubGroupEntry>& list, const CSet& set) const;
    /// The variable numbers at the positions, taken out of the list (last to first).
    CSet TakeSelection(std::vector<SSubGroupEntry>& list, const std::vector<int32_t>& anSelected) const;

    CSet m_Vars;
    CSet* m_pGroupVars = nullptr;
    CSet m_GroupVars;
    CData* m_pData = nullptr;
    CVarPropsList* m_pVarPropsList = nullptr;
    bool m_bGroupingOptional = true;
    bool m_bOk = false;
    std::vector<SSubGroupEntry> m_available;
    std::vector<SSubGroupEntry> m_group;
    std::string m_sCount = "0";
};

/// Runs the "Sample Subgrouping" dialog over an initialised engine (the window layer installs it;
/// tests script it): the dialog's answer, 1 OK (after Apply) or 2 Cancel. Without a runner: 2.
using SubGroupDialogRunner = std::function<int(CSubGroupEngine&)>;
void SetSubGroupDialogRunner(SubGroupDialogRunner runner);
int RunSubGroupDialog(CSubGroupEngine& engine);

} // namespace opt
