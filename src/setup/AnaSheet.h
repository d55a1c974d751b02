#pragma once
// The base of the two-way (AnaDlgs.h) and three-way (Ana3DDlgs.h) analysis sheets, without
// windows. It holds what both do the same way over their own page keys: the set pages as a table
// (each page's key, chosen set, kept-out members, the working property list that remembers them
// and whether a check added members), the set combo's offers and its first-allowed choice, the
// common cases of the page commands (set combo, keep-out edit, Define, Select, the warnings box),
// the checks of the edits every sheet has (components, name, kept-out and frozen samples),
// leaving a page, the keep-out parse against a page's edit, the result flags and the calculator.
// Each sheet fills the table and keeps its own pages, lists and texts.

#include "options/PropsList.h"
#include "scopes/ScopeInfo.h"
#include "sets/Set.h"
#include "setup/SheetModel.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CDirectory;
class CResData;

/// Control ids of the set pages and of the sheets' own part.
enum ESheetControlId : int32_t {
    IDC_SET_COMBO = 1155,
    IDC_DEFINE = 1156,
    IDC_SELECT_KEEPOUT = 1157,
    IDC_KEEPOUT_EDIT = 1158,
    IDC_WEIGHT_SUMMARY = 1159,
    IDC_WEIGHTS = 1160,
    IDC_ISSUE_WARNINGS = 1162,
    IDC_WARNING_LIMITS = 1235,
    IDC_INFO_EDIT = 1023,
    IDC_NUM_PCS = 1042,
    IDC_EXTRA_EDIT = 1089,
    IDC_INT_SQU = 1290,
    IDC_FROZEN_EDIT = 1294,
    IDC_FROZEN_SELECT = 1295,
    IDC_ESTIMATED_EFFECTS = 1195,
    IDC_INCLUDE_YREF = 1087,
};

/// Result flags the manager reads after the sheet closed.
inline constexpr int32_t SHEET_SETS_CHANGED = 0x0080;
inline constexpr int32_t SHEET_CLOSED_OK = 0x8000;

/// The set positions in `total` of the members of `subset`, as interval text ("1-3,7").
std::string ConvertToIndexInterval(const CSet& total, const CSet& subset);

/// Creates the section of the directory when it is missing.
void EnsureSection(CDirectory* pDir, const char* sSection);

/// The set page rows of a sheet.
struct SSetPage {
    int32_t nKey = 0;
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    opt::CPropsList* pProps = nullptr; ///< remembers the kept-out members of the page's sets
    int32_t* pPreferred = nullptr;     ///< the place of the page's "Selected ..." set, when it has one
    bool bEdited = false;              ///< a check added kept-out members the edit does not show yet
};

class CAnaSheet : public CSheetModel {
public:
    /// The Y-variable page and the first sample page: the same keys in both sheets.
    static constexpr int32_t kYPage = 2;
    static constexpr int32_t kSamplePage = 10;

    CAnaSheet(std::string sCaption, int32_t nSelectPage);
    ~CAnaSheet() override;

    // --- what the manager reads after OK ---
    CResData* GetCalculator() const { return m_pCalculator.get(); }
    /// Hands the calculator over (null before OK).
    std::unique_ptr<CResData> ReleaseCalculator() { return std::move(m_pCalculator); }
    int32_t GetResultFlags() const { return m_nResultFlags; }
    void SetResultFlag(int32_t n) { m_nResultFlags |= n; }
    int32_t GetMethod() const { return m_nMethod; }
    int32_t GetFileTypeCode() const { return m_nFileTypeCode; }
    CDirectory* GetRunTimeContextDir() const { return m_pRuntimeContextDir; }
    CDirectory* GetCurUserContextDir() const { return m_pCurUserContextDir; }

    // --- CSheetModel ---
    void OnCancel() override;

    // --- set pages ---
    /// The page's set and kept-out set (the rows of the table); false for other keys.
    virtual bool GetPageSets(int32_t nKey, CSet*& pSet, CSet*& pKeptOut);
    /// Marks of a page whose kept-out members a check has grown.
    void MarkKeepOutEditChanged(int32_t nKey);
    bool IsKeepOutEditChanged(int32_t nKey) const;
    void ClearKeepOutEditChanged(int32_t nKey);
    /// The item text of a set as the page's combo shows it.
    virtual std::string ComboItemText(int32_t nKey, const CSet& set) const;
    /// Fills the page's set combo (bFill) with the listed sets of its list and answers the place
    /// of the set named sPreferredName (0 when absent); the combo is enabled with two or more.
    int32_t FillSetCombo(int32_t nKey, const std::string& sPreferredName, bool bFill);
    /// Takes the first allowed set among the places n1, n2, n3 and 1; false when none (else the
    /// answer of SetSelectedSet).
    bool SelectSetsForGivenPage(int32_t nKey, int32_t n1, int32_t n2, int32_t n3);
    /// The set at the place becomes the page's; true when its name changed.
    virtual bool SetSelectedSet(int32_t nKey, int32_t nPos) = 0;
    /// The combo's choice becomes the page's set.
    virtual void ApplySetSelection(int32_t nKey, bool bRefreshItem) = 0;
    /// Offers the page's sets anew and selects the one named sName (the current one when empty).
    void RefreshSetCombo(int32_t nKey, const std::string& sName);
    /// Applies the page's keep-out edit: 1 applied, 0 refused (focus back on the edit).
    virtual int ApplyKeepOutEdit(int32_t nKey, bool& bChanged) = 0;
    /// The keep-out edit's text (trimmed) read against the page's set: 1 valid (kept-out members
    /// in `keptOut`), 0 refused (told when bTell).
    int ParseKeepOutText(int32_t nKey, const CSet& set, CSet& keptOut, bool bTell);
    /// Writes the kept-out set into the page's edit as positions within the page's set (with
    /// m_bQuietHiddenEdits not into a hidden edit).
    void ShowKeepOut(int32_t nKey);
    /// "&Define..." of a page.
    virtual void OnDefineSet(int32_t nKey) = 0;
    /// "&Select..." of a page.
    virtual void OnSelectKeepOut(int32_t nKey) = 0;

protected:
    // --- CSheetModel ---
    bool CanLeavePage() override;
    int PerformCheck(int32_t nPage, int32_t nId) override;

    // --- the table ---
    void AddSetPage(int32_t nKey, CSet& set, CSet& keptOut, opt::CPropsList& props,
                    int32_t* pPreferred = nullptr);
    const SSetPage* FindSetPage(int32_t nKey) const;
    /// The property list of the page's row (null for other keys).
    opt::CPropsList* PagePropsOf(int32_t nKey) const;
    /// The set list a page chooses from (null when it has none).
    virtual const CSetList* PageSetList(int32_t nKey) const = 0;

    // --- what the sheets supply ---
    virtual bool IsSetAllowed(const CSet& /*set*/, int32_t /*nKey*/) { return true; }
    /// Whether the page's combo lists the set (allowed ones by default).
    virtual bool IsSetListed(const CSet& set, int32_t nKey) { return IsSetAllowed(set, nKey); }
    /// The page's combo lists the set at nPos (the sheet notes its "Selected ..." sets).
    virtual void NoteListedSet(int32_t /*nKey*/, const std::string& /*sName*/, int32_t /*nPos*/) {}
    virtual bool CanChooseYSet() { return true; }
    virtual void OnSetChanged(int32_t /*nKey*/) {}
    virtual bool ValidateNumPCs() { return true; }
    virtual bool ValidateExtraEdit() { return true; }
    virtual bool ValidateFrozenSamples() { return true; }

    // --- shared steps ---
    /// Creates the OK, Cancel and Help buttons of the sheet's own part.
    void CreateSheetButtons();
    /// The common cases of OnCommand; true when handled. With m_bQuietHiddenEdits a hidden
    /// keep-out edit's change is not heard.
    bool OnSetPageCommand(int32_t nPage, int32_t nId, int32_t nNotify);
    /// Forgets the place of the page's "Selected ..." set.
    void ResetPreferred(int32_t nKey);
    /// The page's set after its combo was filled (bFill: the first of the candidates the combo
    /// holds, else its first item) or without the combo (the first allowed candidate; a variable
    /// page tells OnSetChanged when the set changed).
    void ChoosePageSet(int32_t nKey, std::initializer_list<int32_t> candidates, bool bFill);
    /// Selects the combo's first item (with m_bFirstItemNeedsItems only when it has items).
    void SelectFirstItem(int32_t nKey);
    /// The members the user picked (`pick` over the set and a copy of its kept-out members) go
    /// into the page's edit, which asks for its check.
    void TakePickedKeepOut(int32_t nKey, const CSet& set, const CSet& keptOut,
                           const std::function<bool(const CSet&, CSet&)>& pick);
    /// Asks to keep the category variables `notYet` of the set out ("Only 2-level ..." or "Only
    /// continuous ..." with the page's word); false when cancelled, else they join keptOut.
    bool AskKeepOutCategories(int32_t nKey, const CSet& set, const CSet& notYet, CSet& keptOut,
                              const std::string& sWhich, bool bNLevelOnly);
    /// The OK check of a page's choice: an empty set tells sNoSet (focus on the combo); else
    /// `validate` checks the kept-out members (1 passed) and, when nothing is left (`anyLeft`),
    /// sAllKeptOut is told; a failure puts the focus on the keep-out edit.
    bool CheckPageChoice(int32_t nKey, const CSet& set, const char* sNoSet, const char* sAllKeptOut,
                         const std::function<int()>& validate, const std::function<bool()>& anyLeft);
    /// Runs `check` again while it answers 2 (it kept members out and wants a fresh pass); its
    /// last answer.
    static int RunChecksUntilSettled(const std::function<int()>& check);
    /// OK's checks: the pending check of an edit, then `check` until it settles; true when both
    /// passed.
    bool OkChecksPass(const std::function<int()>& check);
    /// Runs the set editor; after OK the pages of `keys` offer the sets anew (the page of the
    /// button selects the chosen set) and a change sets SHEET_SETS_CHANGED. False when cancelled.
    bool DefineSets(const SSetEditorRequest& request, int32_t nKey, std::initializer_list<int32_t> keys,
                    SSetEditorAnswer& answer);
    /// Whether the section of the run-time context remembers a file other than sFile (compared
    /// without case); then the pages of `keys` are told their sets changed.
    bool IsOtherContextFile(const std::string& sSection, const std::string& sFile,
                            std::initializer_list<int32_t> keys);
    /// The section of the run-time context remembers sFile (when there is a run-time context).
    void RememberContextFile(const char* sSection, const std::string& sFile);
    void SetCalculator(std::unique_ptr<CResData> p);
    /// Creates the section in the run-time and the current user's context folders where missing.
    void EnsureContextSections(const char* sSection);

    std::unique_ptr<CResData> m_pCalculator;
    int32_t m_nResultFlags = 0;
    int32_t m_nFileTypeCode = 0;
    int32_t m_nMethod = 0;
    CDirectory* m_pRuntimeContextDir = nullptr;
    CDirectory* m_pCurUserContextDir = nullptr;
    /// Hidden edits are not heard and do not show the kept-out members (the three-way sheets).
    bool m_bQuietHiddenEdits = false;
    /// An empty combo is not told to select its first item (the three-way sheets).
    bool m_bFirstItemNeedsItems = false;

private:
    SSetPage* FindRow(int32_t nKey);
    std::vector<SSetPage> m_setPages;
};
