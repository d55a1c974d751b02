#pragma once
// The scope: the one interface through which a dialog reaches the data table it works on, its
// sample and variable sets, its size, its three default sets, a few facts about the table and two
// interactive services (picking vectors in the grid selector, running the set editor). A scope is
// made on the stack of the command that opens a dialog and owns nothing: the table and every set
// stay the table's; a set appended to a list becomes the table's.
//
// Dialogs use it in one pattern: on opening fill a set combo (FillVarSetCombo, FillSamSetCombo)
// and pre-select the table's default (SelectDefault...); on "Define..." call DefineVarSet or
// DefineSamSet; on OK read the chosen set (Get...SetFromCombo: null means nothing usable is
// selected) and store it as the new default (StoreDef...).
//
// Set numbers are 1-based positions in the table's variable-set or sample-set list, counting every
// set (hidden and empty ones too). Set combos list a set as "%s|[%ld]" with its set number as item
// data; hidden sets (names of two or more characters within "$") and empty sets are never listed.
//
// The set editor and the grid selector are shown through runners that the window layer installs
// (tests install scripted ones); without a runner they answer "cancelled".

#include "datatable/RawData.h"
#include "scopes/SetComboModel.h"
#include "sets/Set.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CInteractionTermSet;
class CScopeInfo;

using CStringArrayPtr = std::unique_ptr<std::vector<std::string>>;

// ---- runners -------------------------------------------------------------------------------------

/// What the set editor ("Set Editor", dialog 9030) is opened with: the scope whose lists it edits
/// in place, the orientation shown first (SET_ANYVARS, SET_ANYSAMS, SET_ANYPRIVARS or
/// SET_ANYSECVARS), the set shown first (may be empty), whether "Y Variable Sets" are offered (a
/// three-way data-table scope with a Y table only) and the window it is modal to (may be null).
struct SSetEditorRequest {
    CScopeInfo* pScope = nullptr;
    int32_t nDefaultSetType = SET_ANYVARS;
    std::string sDefaultSetName;
    bool bYVarSetsEnabled = false;
    void* pParentWindow = nullptr;
};
/// What the set editor gives after OK: whether any set was added, removed or changed, and the
/// name of the set the user ended on (may be empty).
struct SSetEditorAnswer {
    bool bSetsChanged = false;
    std::string sChosenSetName;
};
/// Runs the set editor modally; true after OK (the answer filled), false after Cancel. Cancel
/// puts the lists back as they were when it opened. May throw; the scopes report it.
using SetEditorRunner = std::function<bool(const SSetEditorRequest&, SSetEditorAnswer&)>;
/// Installs the handler; returns the one it replaces.
SetEditorRunner SetSetEditorRunner(SetEditorRunner runner);
/// The installed runner (empty when none).
const SetEditorRunner& GetSetEditorRunner();
/// Runs the installed set editor; false without one.
bool RunSetEditorDialog(const SSetEditorRequest& request, SSetEditorAnswer& answer);

/// What the grid selector is opened with.
struct SGridSelectRequest {
    CScopeInfo* pScope = nullptr;
    /// The table shown (a three-way table in the three-way forms; the Y table for the Y
    /// candidates of a three-way data-table scope).
    CRawData* pTable = nullptr;
    bool bThreeWay = false;
    int32_t nCandidateSetType = SET_ANY; ///< the candidate set's type
    int32_t nOrientation = 1;            ///< 1 variables, 2 samples
    bool bMultiple = true;               ///< several vectors may be picked
    const CSet* pCandidates = nullptr;   ///< the vector numbers offered
    const CSet* pExcluded = nullptr;     ///< positions among the candidates not offered (may be null)
    bool bVecNumbers = true;             ///< the selection holds vector numbers (else positions)
    /// A designed table's run order (sample numbers), the order the rows are listed in; null for
    /// table order.
    const std::vector<int32_t>* pSamSequence = nullptr;
    bool bSeveralMatrices = false; ///< the grid shows two or more matrices side by side
    void* pParentWindow = nullptr;
};
/// Shows the grid selector; true when the user confirmed, with the picked vectors in `selection`
/// (in: the pre-selected ones).
using GridSelectorRunner = std::function<bool(const SGridSelectRequest&, CSet& selection)>;
/// Installs the handler; returns the one it replaces.
GridSelectorRunner SetGridSelectorRunner(GridSelectorRunner runner);
const GridSelectorRunner& GetGridSelectorRunner();
/// Runs the installed grid selector; false without one.
bool RunGridSelector(const SGridSelectRequest& request, CSet& selection);

/// The scope failure report of the interactive operations: the caught exception in the error
/// box under the action phrase ("Unable to launch editor dialog", "Unable to launch set editor").
void ReportScopeFailure(const char* sPhrase, std::exception_ptr pE);

// ---- the scope interface -------------------------------------------------------------------------

class CScopeInfo {
public:
    CScopeInfo() = default;
    CScopeInfo(const CScopeInfo&) = delete;
    CScopeInfo& operator=(const CScopeInfo&) = delete;
    virtual ~CScopeInfo() = default;

    // --- the thirty operations, in their order ---

    /// 1, 2: the first variable set whose name equals the argument, letter case ignored; null
    /// when none.
    virtual CSet* GetVarSet(const std::string& sName) = 0;
    virtual const CSet* GetVarSet(const std::string& sName) const = 0;
    /// 3, 4: the same over the sample sets.
    virtual CSet* GetSamSet(const std::string& sName) = 0;
    virtual const CSet* GetSamSet(const std::string& sName) const = 0;
    /// 5, 6: the table's variable-set list (callers may append, never delete the list).
    virtual CSetList& GetVarSets() = 0;
    virtual const CSetList& GetVarSets() const = 0;
    /// 7, 8: the table's sample-set list.
    virtual CSetList& GetSamSets() = 0;
    virtual const CSetList& GetSamSets() const = 0;
    /// 9: the grid selector restricted to the candidates. Orientation 1 variables, 2 samples;
    /// `pExcluded` holds positions among the candidates that are not offered; with bVecNumbers
    /// the selection holds vector numbers, else positions among the candidates; mode 1 lists a
    /// designed table's samples in its run order. True when the user confirmed (the selection
    /// then holds the picked vectors); false when cancelled or failed (failures are reported
    /// "Unable to launch editor dialog").
    virtual bool SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates,
                                     CSet& selection, const CSet* pExcluded, bool bVecNumbers,
                                     int32_t nMode) = 0;
    /// 10: runs the set editor on this scope showing `nDefaultSetType` and the set `rsSetName`
    /// (may be empty) first. True after OK, with the chosen set's name in `rsSetName`; false
    /// after Cancel or a failure ("Unable to launch set editor"), `rsSetName` unchanged.
    virtual bool RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName) = 0;
    /// 11: whether a set with these members can be stored: its interval text, rebuilt from the
    /// members, is shorter than 5000 characters.
    virtual bool CanSaveSetInterval(const char* AsSetInterval) const = 0;
    /// 12: every cell of the table in these variables and samples passes the checks the flags
    /// do not lift.
    virtual bool IsValidScope(const CSet& vars, const CSet& sams, bool bAllowMissing, bool bAllowLevelled,
                              bool bAllowMixture, bool bAllowLocked) = 0;
    /// 13: every variable name of the set reads wholly as a number above 0; the others are added
    /// to `result`.
    virtual bool IsValidColName(const CSet& vars, const CSet& sams, CSet& result) = 0;
    /// 14, 15: the numbers of variables and samples.
    virtual int32_t GetMaxCol() const = 0;
    virtual int32_t GetMaxRow() const = 0;
    /// 16: a new set of the vectors selected in the editor's grid; null where there is no grid.
    virtual std::unique_ptr<CSet> CreateSelectionSet() = 0;
    /// 17: a table is attached.
    virtual bool HasData() const = 0;
    /// 18: the table's file type code is 1001 to 1007 or 1060 to 1063.
    virtual bool IsDesignDataSet() const = 0;
    /// 19: the number of design variables of a designed table; 0 for any other.
    virtual int32_t GetNumDesignVars() const = 0;
    /// 20: the names of the model terms from the names of the set's variables; null without a
    /// table.
    virtual CStringArrayPtr BuildInteractionNameList(const CSet& vars, const CInteractionTermSet& terms,
                                                     int32_t nMaxLen, int32_t nMaxSubLen) = 0;
    /// 21: the effect names of a designed table's model terms (nMaxLen -1: no limit); null when
    /// the table is not designed.
    virtual CStringArrayPtr BuildEffectNameList(const CInteractionTermSet& terms, int32_t nMaxLen) = 0;
    /// 22: one entry "%s (%d)" (name, variable number) per category variable in variable order,
    /// each number added to `pResult` when given; null when there is no category variable.
    virtual CStringArrayPtr GetCatVarNameList(CSet* pResult) = 0;
    /// 23: appends one sample set per level of the category variable `AnCatVarNo` (1-based): the
    /// samples whose value is that level. A name already in the list gets the first free form
    /// "Level (2)", "Level (3)", ...
    virtual void CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo) = 0;
    /// 24: false here; true in the three-way scopes (and in the editor scope of a three-way table).
    virtual bool Is3D() const { return false; }
    /// 25 to 27: the default set numbers.
    virtual int32_t GetDefXVarSet() const = 0;
    virtual int32_t GetDefYVarSet() const = 0;
    virtual int32_t GetDefSamSet() const = 0;
    /// 28 to 30: store a default set number.
    virtual void SetDefXVarSet(int32_t n) = 0;
    virtual void SetDefYVarSet(int32_t n) = 0;
    virtual void SetDefSamSet(int32_t n) = 0;

    // --- three-way counts the set dialogs ask of any scope ---
    /// The numbers of primary and secondary variables of a three-way table, where the scope
    /// answers them (the three-way scopes the primary count, an editor scope over a three-way
    /// table both); 0 otherwise.
    virtual int32_t GetNumPriVars() const { return 0; }
    virtual int32_t GetNumSecVars() const { return 0; }

    // --- the set combo operations (ApComboBox must be given: "ApComboBox != NULL") ---

    /// Fills the combo with the variable sets: remembers the current set name, empties it, adds
    /// every listed set (hidden and empty sets never; in a two-way scope not the all-primary and
    /// all-secondary sets) with its set number, then selects the entry beginning with the
    /// remembered name, else entry 0.
    void FillVarSetCombo(CSetComboModel* ApComboBox);
    void FillSamSetCombo(CSetComboModel* ApComboBox);
    /// Runs the set editor for a new set (SET_ANYVARS / SET_ANYSAMS, no set shown first). False
    /// when it was cancelled or failed, the combo unchanged; else refills the combo, selects the
    /// set the editor returned (or the one selected before) and returns true.
    bool DefineVarSet(CSetComboModel* ApComboBox);
    bool DefineSamSet(CSetComboModel* ApComboBox);
    /// The set named by the combo's current entry (found by name, not by item data); null when
    /// nothing is selected or no such set exists.
    CSet* GetVarSetFromCombo(const CSetComboModel* ApComboBox);
    const CSet* GetVarSetFromCombo(const CSetComboModel* ApComboBox) const;
    CSet* GetSamSetFromCombo(const CSetComboModel* ApComboBox);
    const CSet* GetSamSetFromCombo(const CSetComboModel* ApComboBox) const;
    /// Selects "Selected Variables" when the grid has a non-empty variable selection, else the
    /// default X-variable set when its number lies in the list and it has members, else "All
    /// Variables"; the combo keeps its selection when no entry begins with that name.
    void SelectDefaultXVarSet(CSetComboModel* ApComboBox);
    void SelectDefaultVarSet(CSetComboModel* ApComboBox) { SelectDefaultXVarSet(ApComboBox); }
    void SelectDefaultYVarSet(CSetComboModel* ApComboBox);
    /// The same over the sample sets ("Selected Samples", "All Samples").
    void SelectDefaultSamSet(CSetComboModel* ApComboBox);
    /// The combo's set becomes the default (its place in the list, found by identity); nothing
    /// when the combo has no set.
    void StoreDefXVarSet(const CSetComboModel* ApComboBox);
    void StoreDefXVarSetByIndex(const CSetComboModel* ApComboBox) { StoreDefXVarSet(ApComboBox); }
    void StoreDefYVarSet(const CSetComboModel* ApComboBox);
    void StoreDefSamSet(const CSetComboModel* ApComboBox);

    // --- the window the interactive services are modal to ---
    void SetParentWindow(void* p) { m_pParentWindow = p; }
    void* GetParentWindow() const { return m_pParentWindow; }

    /// 1 in the three-way scopes (read by the combo fillers).
    int32_t Get3DFlag() const { return m_n3DFlag; }

protected:
    /// Fills a combo from a list; `bVar` chooses the tag of the checks.
    void FillCombo(CSetComboModel* ApComboBox, const CSetList& list, const char* sTag);
    /// Algorithms of the default selections; `nDefault` the stored number.
    void SelectDefault(CSetComboModel* ApComboBox, const CSetList& list, int32_t nDefault, bool bSamples,
                       const char* sTag);
    /// Refills and selects after the set editor; `bSamples` chooses the list.
    bool DefineSet(CSetComboModel* ApComboBox, bool bSamples, const char* sTag);
    /// The position (from 1) of the very set object in the list; 0 when absent.
    static int32_t PlaceOf(const CSetList& list, const CSet* pSet);

    int32_t m_n3DFlag = 0;

private:
    void* m_pParentWindow = nullptr;
};

// ---- helpers shared by the scope classes -----------------------------------------------------------

namespace scope {

/// The first set of the list whose name equals `sName`, letter case ignored; null when none.
CSet* FindSet(const CSetList& list, const std::string& sName);
/// `sBase` when no set of the list has that name (letter case ignored), else the first free
/// "sBase (2)", "sBase (3)", ...
std::string FreeSetName(const CSetList& list, const std::string& sBase);
/// The interval text rebuilt from the members is shorter than 5000 characters.
bool IntervalFits(const char* AsSetInterval);
/// Appends one sample set per level of the table's category column `nCol` (1-based): members
/// the samples whose value equals the level's index; each a free name (FreeSetName).
void AppendLevelSets(CRawData& table, int32_t nCol, CSetList& samSets);
/// "%s (%d)" per category variable of the table's columns 1..nCols, numbers added to pResult.
CStringArrayPtr CatVarNames(CRawData& table, int32_t nCols, CSet* pResult);
/// The names of the model terms over the set's variables of the table's data matrix.
CStringArrayPtr InteractionNames(CRawData& table, const CSet& vars, const CInteractionTermSet& terms,
                                 int32_t nMaxLen, int32_t nMaxSubLen);
/// The effect identifiers of the terms of a designed table (null when not designed).
CStringArrayPtr EffectNames(CRawData& table, const CInteractionTermSet& terms, int32_t nMaxLen);
/// The number of design variables of a designed table; 0 for any other.
int32_t NumDesignVars(const CRawData& table);

} // namespace scope
