#pragma once
// The "Interaction and Square Effects Selection": which cross terms and squares of the main
// variables of an X-variable set go into a model. Effects are numbered by effect index over the n
// main variables of the shown subset: the cross term (i, j), i < j, in the order (1, 2), (1, 3)
// ... (n - 1, n) from 0, then the square of i at n(n - 1)/2 + i - 1. Both lists hold effect
// indices in ascending order; OK writes the selection into the set.

#include "sets/InteractionTermSet.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CIntAndSqrEffectsSelection {
public:
    static constexpr int IDD = 10025;
    static constexpr int IDC_SELECTED = 1282, IDC_ADD = 1234, IDC_REMOVE = 1236, IDC_ADDALL = 1277,
                         IDC_ADDINT = 1278, IDC_ADDSQU = 1279, IDC_REMOVEALL = 1280, IDC_AVAILABLE = 1283,
                         IDC_SUBSETLABEL = 1285, IDC_SUBSET = 1284, IDC_SELECTSUBSET = 1281;
    /// Bytes of text reserved per list item.
    static constexpr int NAME_LIMIT = 81;

    CIntAndSqrEffectsSelection() = default;

    /// The plain initialisation over the X-variable set: asSetNames[k - 1] is the name of the set's
    /// k-th member; bIsDesign when the data set is a designed table. Reads the set's selection;
    /// without a subset the subset becomes the first min(size, 62) members. Check
    /// "nNumMainVars <= MAXNUM_INTSQU_MAINVARS".
    void Initialize(CSet* ApSet, std::vector<std::string> asSetNames, bool bIsDesign);
    /// Main variables 1..n are mixture variables (designs with mixture variables).
    void SetNumMixVars(int32_t n) { m_nNumMixVars = n; }

    /// Effect index of the term of main variables AnVarNo1 <= AnVarNo2 (from 1) among
    /// AnNumMainVars; AnNumCrossTerms 0 stands for AnNumMainVars(AnNumMainVars - 1)/2.
    static int32_t GetIntEffIndex(int32_t AnVarNo1, int32_t AnVarNo2, int32_t AnNumMainVars,
                                  int32_t AnNumCrossTerms);
    /// The insert position that keeps a list ascending by item data (a bisection).
    static int32_t FindPosInListIfSortedByItemData(const std::vector<int32_t>& aItemData, int32_t nItemData);

    /// The available terms: every effect of the subset that is not selected.
    void FindAvailableIteSquEffects();

    /// The subset controls are enabled only for a non-design set of 63 or more members.
    bool IsSubSetEnabled() const { return !m_bIsDesign && m_pSet != nullptr && m_pSet->GetSize() >= 63; }
    /// The subset as an interval text of positions in the set.
    std::string GetSubSetText() const { return m_SubSet.GetIntervalString(); }
    /// The set the subset is taken from (null before Initialize).
    const CSet* GetSet() const { return m_pSet; }
    /// "Select Sub Set...": the grid selector of the set's members (table numbers), `chosen`
    /// preselected; true after OK with the pick in `chosen`. Set by the opener that has the table;
    /// without it the members are offered in a list.
    std::function<bool(const CSet& members, CSet& chosen)> chooseSubSet;
    const CSet& GetSubSet() const { return m_SubSet; }
    /// The number of members of the set and the name of the member at a position (from 1).
    int32_t GetSetSize() const { return m_pSet != nullptr ? m_pSet->GetSize() : 0; }
    std::string GetSetName(int32_t nPos) const
    {
        return nPos >= 1 && static_cast<size_t>(nPos) <= m_asSetNames.size()
                   ? m_asSetNames[static_cast<size_t>(nPos) - 1]
                   : std::string();
    }
    /// Effect indices of the two lists, ascending.
    const std::vector<int32_t>& GetSelectedEffects() const { return m_anSelected; }
    const std::vector<int32_t>& GetAvailableEffects() const { return m_anAvailable; }
    /// The name of an effect ("" when there is none).
    std::string GetEffectName(int32_t nEffect) const;
    int32_t GetNumCrossEffects() const { return m_nMaxNumInteractionEffects; }
    const CInteractionTermSet& GetSelectedTerms() const { return m_InteractionSelectedTermSet; }
    const CInteractionTermSet& GetAvailableTerms() const { return m_InteractionAvailableTermSet; }

    /// Moves the effects (item data of the selected list items) from "Available Effects" to
    /// "Selected Effects" and back.
    void OnAdd(const std::vector<int32_t>& anEffects) { Move(anEffects, true); }
    void OnRemove(const std::vector<int32_t>& anEffects) { Move(anEffects, false); }
    void OnAddAll();
    void OnAddInt();
    void OnAddSqu();
    void OnRemoveAll();

    /// The check of the subset field: syntax and positions; then 1..62 members (message 10131);
    /// a changed subset keeps the selected terms among it and rebuilds names and lists.
    bool ValidateSubSet(const std::string& sText);

    /// OK: the mixture rules (messages 10167, 10168; false keeps the dialog open), then the
    /// selection is written into the set.
    bool OnOK();

private:
    /// The subset indices (0-based) of an effect; b == a for a square.
    void EffectToPair(int32_t nEffect, int32_t* pa, int32_t* pb) const;
    int32_t PairToEffect(int32_t a, int32_t b) const;
    void Move(const std::vector<int32_t>& anEffects, bool bToSelected);
    void BuildEffectNames();
    void FillLists();
    /// Whether the term set holds the cross term or square of subset indices a <= b.
    static bool Has(const CInteractionTermSet& set, int32_t a, int32_t b);

    bool m_bIsDesign = false;
    int32_t m_nNumMixVars = 0;
    int32_t m_nMaxNumInteractionEffects = 0;
    CSet* m_pSet = nullptr;
    CSet m_SubSet;
    std::vector<std::string> m_asSetNames;
    std::vector<std::string> m_asEffectNames;
    CInteractionTermSet m_InteractionSelectedTermSet;
    CInteractionTermSet m_InteractionAvailableTermSet;
    std::vector<int32_t> m_anSelected;
    std::vector<int32_t> m_anAvailable;
};
