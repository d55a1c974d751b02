/*
 * Runs the part of an analysis sheet that is the same for its set pages: choosing a set, keeping
 * members out, and checking both before a page is left or OK is accepted. A table of rows links a
 * page key to the sets and properties held elsewhere, and the methods work through those pointers.
 * Edits are not checked at once but put in a request that PerformAction settles later. Checks
 * answer with numbers: 0 stops, 1 passes, and 2 makes the OK loop run them again. The remaining
 * methods keep the set combos current after the set editor and remember the context file.
 */
#include "setup/AnaSheet.h"

#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "setup/AnaSheetSteps.h"
#include "setup/SheetStrings.h"
#include "store/Directory.h"

#include <algorithm>
#include <cctype>
#include <optional>

// Turns the members of subset into their positions within total and writes them as intervals. The
// numbers shown in edits and messages are therefore positions in the chosen set, not table
// numbers.
std::string ConvertToIndexInterval(const CSet& total, const CSet& subset)
{
    return total.MembersToIndices(subset).GetIntervalString(-1);
}

void EnsureSection(CDirectory* pDir, const char* sSection)
{
    // A null directory is skipped, so callers can pass one that was not set; an existing section
    // is left as it is.
    if (pDir && !pDir->DirectoryExists(sSection))
        pDir->CreateDirectory(sSection);
}

CAnaSheet::CAnaSheet(std::string sCaption, int32_t nSelectPage)
    : CSheetModel(std::move(sCaption), nSelectPage)
{}

CAnaSheet::~CAnaSheet() = default;

void CAnaSheet::SetCalculator(std::unique_ptr<CResData> p)
{
    // The sheet takes ownership, and a calculator set before is destroyed.
    m_pCalculator = std::move(p);
}

void CAnaSheet::EnsureContextSections(const char* sSection)
{
    for (CDirectory* pDir : {m_pRuntimeContextDir, m_pCurUserContextDir})
        EnsureSection(pDir, sSection);
}

void CAnaSheet::OnCancel()
{
    EndDialog(plat::IDCANCEL);
}

void CAnaSheet::CreateSheetButtons()
{
    // Key 0 addresses the sheet's own controls, outside the pages.
    for (int32_t id : {SHEET_IDOK, SHEET_IDCANCEL, SHEET_IDHELP})
        m_controls.Create(0, id);
}

// --- the table ------------------------------------------------------------------------------------

void CAnaSheet::AddSetPage(int32_t nKey, CSet& set, CSet& keptOut, opt::CPropsList& props,
                           int32_t* pPreferred)
{
    // The row keeps addresses, not copies, so the sets and the property list must live as long as
    // the table is used. pPreferred may be null, and a page starts as not edited.
    m_setPages.push_back(SSetPage{nKey, &set, &keptOut, &props, pPreferred, false});
}

SSetPage* CAnaSheet::FindRow(int32_t nKey)
{
    auto it =
        std::find_if(m_setPages.begin(), m_setPages.end(), [&](const SSetPage& r) { return r.nKey == nKey; });
    return it == m_setPages.end() ? nullptr : &*it;
}

const SSetPage* CAnaSheet::FindSetPage(int32_t nKey) const
{
    auto it =
        std::find_if(m_setPages.begin(), m_setPages.end(), [&](const SSetPage& r) { return r.nKey == nKey; });
    return it == m_setPages.end() ? nullptr : &*it;
}

opt::CPropsList* CAnaSheet::PagePropsOf(int32_t nKey) const
{
    const SSetPage* p = FindSetPage(nKey);
    return p ? p->pProps : nullptr;
}

// For a page without a row the result is false and both pointers stay untouched, so callers have
// to test the result before using them.
bool CAnaSheet::GetPageSets(int32_t nKey, CSet*& pSet, CSet*& pKeptOut)
{
    const SSetPage* p = FindSetPage(nKey);
    if (!p)
        return false;
    pSet = p->pSet;
    pKeptOut = p->pKeptOut;
    return true;
}

void CAnaSheet::MarkKeepOutEditChanged(int32_t nKey)
{
    // A page without a row cannot be marked, and IsKeepOutEditChanged then answers false for it.
    if (SSetPage* p = FindRow(nKey))
        p->bEdited = true;
}

bool CAnaSheet::IsKeepOutEditChanged(int32_t nKey) const
{
    const SSetPage* p = FindSetPage(nKey);
    return p && p->bEdited;
}

void CAnaSheet::ClearKeepOutEditChanged(int32_t nKey)
{
    if (SSetPage* p = FindRow(nKey))
        p->bEdited = false;
}

void CAnaSheet::ResetPreferred(int32_t nKey)
{
    // Zero stands for no preference: set positions start at 1, and ChoosePageSet skips a zero
    // candidate when it fills the combo.
    if (const SSetPage* p = FindSetPage(nKey); p && p->pPreferred)
        *p->pPreferred = 0;
}

// --- set combos -----------------------------------------------------------------------------------

std::string CAnaSheet::ComboItemText(int32_t /*nKey*/, const CSet& set) const
{
    // A set named "All" with 12 members is shown as "All|[12]".
    return set.GetSetName() + "|[" + std::to_string(set.GetSize()) + "]";
}

// Returns the position of the first listed set with the preferred name, or 0 when there is none or
// no name was given. With bFill false it only searches and leaves the combo alone.
int32_t CAnaSheet::FillSetCombo(int32_t nKey, const std::string& sPreferredName, bool bFill)
{
    if (bFill)
        m_controls.ResetContent(nKey, IDC_SET_COMBO);
    const CSetList* pList = PageSetList(nKey);
    int32_t nFound = 0;
    int32_t nListed = 0;
    if (pList)
        for (int32_t pos = 1; pos <= static_cast<int32_t>(pList->size()); ++pos) {
            const CSet* p = anasheet::SetAt(*pList, pos);
            if (!p || !IsSetListed(*p, nKey))
                continue;
            ++nListed;
            // Listed sets are reported in both modes, so a search without filling also passes them
            // on.
            NoteListedSet(nKey, p->GetSetName(), pos);
            if (!sPreferredName.empty() && nFound == 0 && p->GetSetName() == sPreferredName)
                nFound = pos;
            // The item carries the set's position in the whole list, not its row in the combo. If
            // the second of three sets is not listed, the two items carry 1 and 3.
            if (bFill)
                m_controls.AddItem(nKey, IDC_SET_COMBO, ComboItemText(nKey, *p), pos);
        }
    // With fewer than two sets there is nothing to choose, so the combo is disabled. The Y page
    // must also be allowed to change its set.
    if (bFill)
        m_controls.Enable(nKey, IDC_SET_COMBO, nListed >= 2 && (nKey != kYPage || CanChooseYSet()));
    return nFound;
}

// Tries the three positions in order and then the first set, and takes the first one allowed on
// the page. The result is that of SetSelectedSet, so false does not prove that no set was found.
bool CAnaSheet::SelectSetsForGivenPage(int32_t nKey, int32_t n1, int32_t n2, int32_t n3)
{
    const CSetList* pList = PageSetList(nKey);
    if (!pList)
        return false;
    for (int32_t pos : {n1, n2, n3, 1}) {
        const CSet* p = anasheet::SetAt(*pList, pos);
        if (p && IsSetAllowed(*p, nKey))
            return SetSelectedSet(nKey, pos);
    }
    return false;
}

void CAnaSheet::SelectFirstItem(int32_t nKey)
{
    // With the flag set an empty combo keeps its selection as it is; otherwise the first row is
    // selected without looking.
    if (!m_bFirstItemNeedsItems || m_controls.GetItemCount(nKey, IDC_SET_COMBO) > 0)
        m_controls.SetCurSel(nKey, IDC_SET_COMBO, 0);
}

// With bFill the combo is the source: the first nonzero candidate it contains is selected, else
// the first item, and the selection is then applied. Without it the set is chosen directly and the
// combo is not consulted.
void CAnaSheet::ChoosePageSet(int32_t nKey, std::initializer_list<int32_t> candidates, bool bFill)
{
    if (bFill) {
        bool bDone = false;
        for (int32_t cand : candidates)
            if (cand != 0 && m_controls.SelectByData(nKey, IDC_SET_COMBO, cand)) {
                bDone = true;
                break;
            }
        if (!bDone)
            SelectFirstItem(nKey);
        ApplySetSelection(nKey, false);
        return;
    }
    int32_t a[3] = {0, 0, 0};
    // The direct way takes three candidates at most; further ones are ignored, and missing ones
    // stay 0.
    std::copy_n(candidates.begin(), std::min<size_t>(candidates.size(), 3), a);
    // OnSetChanged follows only when the choice reported a change and the key lies below the
    // sample page.
    if (SelectSetsForGivenPage(nKey, a[0], a[1], a[2]) && nKey < kSamplePage)
        OnSetChanged(nKey);
}

void CAnaSheet::RefreshSetCombo(int32_t nKey, const std::string& sName)
{
    if (!IsPageLoaded(nKey))
        return;
    // The current name has to be read before FillSetCombo empties the combo. It is looked up again
    // by name because positions may have shifted in the meantime.
    const std::string sSetName = sName.empty() ? m_controls.GetCurSelName(nKey, IDC_SET_COMBO) : sName;
    ResetPreferred(nKey);
    const int32_t nPos = FillSetCombo(nKey, sSetName, true);
    // If the name is no longer listed, nPos is 0 and the first item takes its place. The selection
    // is applied either way, so the page's set follows the combo.
    if (!m_controls.SelectByData(nKey, IDC_SET_COMBO, nPos))
        SelectFirstItem(nKey);
    ApplySetSelection(nKey, false);
}

// --- keep-out edits -------------------------------------------------------------------------------

void CAnaSheet::ShowKeepOut(int32_t nKey)
{
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    // In quiet mode the text of a hidden edit is not written; the kept-out set itself is
    // unaffected.
    if (GetPageSets(nKey, pSet, pKeptOut) && m_controls.Exists(nKey, IDC_KEEPOUT_EDIT) &&
        (!m_bQuietHiddenEdits || m_controls.IsVisible(nKey, IDC_KEEPOUT_EDIT)))
        m_controls.SetText(nKey, IDC_KEEPOUT_EDIT, ConvertToIndexInterval(*pSet, *pKeptOut));
}

// Parses the trimmed text against the set into keptOut. When the parser supplies a corrected text
// it replaces the one in the edit, whatever the answer is.
int CAnaSheet::ParseKeepOutText(int32_t nKey, const CSet& set, CSet& keptOut, bool bTell)
{
    std::optional<std::string> sFixed;
    const int r = anasheet::ParseKeepOut(anasheet::Trim(m_controls.GetText(nKey, IDC_KEEPOUT_EDIT)), set,
                                         keptOut, bTell, sFixed);
    if (sFixed)
        m_controls.SetText(nKey, IDC_KEEPOUT_EDIT, *sFixed);
    return r;
}

// The picker works on a copy, so cancelling changes nothing. Its choice is not stored in keptOut
// here but written to the edit and checked like typed text, which leaves a single way into the
// set.
void CAnaSheet::TakePickedKeepOut(int32_t nKey, const CSet& set, const CSet& keptOut,
                                  const std::function<bool(const CSet&, CSet&)>& pick)
{
    CSet chosen = keptOut;
    if (pick(set, chosen)) {
        // Picked members outside the set are dropped first, since they have no position in it.
        m_controls.SetText(nKey, IDC_KEEPOUT_EDIT,
                           ConvertToIndexInterval(set, CSet::Intersection(set, chosen)));
        // The mark makes CanLeavePage check the text even when the focus is elsewhere.
        m_controls.SetModified(nKey, IDC_KEEPOUT_EDIT, true);
        RequestAction(nKey, IDC_KEEPOUT_EDIT);
    }
}

bool CAnaSheet::AskKeepOutCategories(int32_t nKey, const CSet& set, const CSet& notYet, CSet& keptOut,
                                     const std::string& sWhich, bool bNLevelOnly)
{
    std::string text = bNLevelOnly
                           ? "Only 2-level category variables can be in the selected %svariable set.\n\n"
                             "The following N-level category variables will be kept out:\n    %s"
                           : "Only continuous variables can be in the selected %svariable set.\n\n"
                             "The following non-continuous variables will be kept out:\n    %s";
    // The first text stands directly before "variable", so it must bring its own hyphen: "x-"
    // gives "the selected x-variable set", and an empty text gives "the selected variable set".
    text = WithText(WithText(text, sWhich), ConvertToIndexInterval(set, notYet));
    if (SheetMessage(text, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
        return false;
    // After OK the set and the edited mark change, but the text of the edit does not; showing the
    // new keep-out is left to the caller.
    keptOut += notYet;
    MarkKeepOutEditChanged(nKey);
    return true;
}

// --- leaving a page and the checks ----------------------------------------------------------------

bool CAnaSheet::CanLeavePage()
{
    const int32_t nKey = GetActivePageId();
    int r = 1;
    const bool bOnEdit = GetFocusPage() == nKey && GetFocusId() == IDC_KEEPOUT_EDIT;
    // An edit that has the focus is checked even if it is not marked as modified.
    if (bOnEdit || m_controls.IsModified(nKey, IDC_KEEPOUT_EDIT)) {
        bool bChanged = false;
        r = ApplyKeepOutEdit(nKey, bChanged);
        // The edit has just been checked, so a waiting request for the same edit is cleared.
        // Otherwise PerformAction would check it a second time.
        if (r == 1 && m_pending.IsPending() && m_pending.GetPendingPage() == nKey &&
            m_pending.GetPendingId() == IDC_KEEPOUT_EDIT)
            m_pending.Clear();
    }
    if (r == 1)
        r = PerformAction();
    // Zero keeps the user on the page and any positive answer lets go. The waiting action runs
    // only after a 1.
    return r > 0;
}

// The yes or no of the validators becomes 1 or 0, while the keep-out check passes its own answer
// through. Controls without a check count as passed.
int CAnaSheet::PerformCheck(int32_t nPage, int32_t nId)
{
    switch (nId) {
    case IDC_NUM_PCS:
        return ValidateNumPCs() ? 1 : 0;
    case IDC_EXTRA_EDIT:
        return ValidateExtraEdit() ? 1 : 0;
    case IDC_KEEPOUT_EDIT: {
        bool bChanged = false;
        return ApplyKeepOutEdit(nPage, bChanged);
    }
    case IDC_FROZEN_EDIT:
        return ValidateFrozenSamples() ? 1 : 0;
    default:
        return 1;
    }
}

// True means the notification was dealt with here; false leaves it to the caller.
bool CAnaSheet::OnSetPageCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (nPage == 0) {
        if (nId != IDC_ISSUE_WARNINGS || nNotify != SN_CLICKED)
            return false;
        m_controls.Enable(0, IDC_WARNING_LIMITS, m_controls.GetCheck(0, IDC_ISSUE_WARNINGS) != 0);
        return true;
    }
    switch (nId) {
    // On entering the combo a waiting check is settled before another set can be chosen. Every
    // other notification of the combo is swallowed too.
    case IDC_SET_COMBO:
        if (nNotify == SN_SETFOCUS)
            PerformAction();
        else if (nNotify == SN_SELCHANGE)
            ApplySetSelection(nPage, false);
        return true;
    case IDC_KEEPOUT_EDIT:
        if (nNotify != SN_CHANGE)
            return false;
        // An edit asks to be checked once the focus settles.
        if (!m_bQuietHiddenEdits || m_controls.IsVisible(nPage, nId))
            RequestAction(nPage, nId);
        return true;
    case IDC_SELECT_KEEPOUT:
        if (nNotify != SN_CLICKED)
            return false;
        OnSelectKeepOut(nPage);
        return true;
    case IDC_DEFINE:
        if (nNotify != SN_CLICKED)
            return false;
        OnDefineSet(nPage);
        return true;
    default:
        return false;
    }
}

int CAnaSheet::RunChecksUntilSettled(const std::function<int()>& check)
{
    int r = 0;
    // A check answers 2 when it has to be run again. Answers of 2, 2, 1 mean three runs and the
    // result 1. The check must reach another answer at some point, or the loop does not end.
    while ((r = check()) == 2) {
    }
    return r;
}

bool CAnaSheet::OkChecksPass(const std::function<int()>& check)
{
    // A waiting check that answers 0 refuses OK before the sheet's own checks start.
    if (PerformAction() == 0)
        return false;
    return RunChecksUntilSettled(check) == 1;
}

// Passes only if there is a set, it validates with exactly 1, and something remains in use. An
// empty set sends the user to the combo, the other failures to the keep-out edit.
bool CAnaSheet::CheckPageChoice(int32_t nKey, const CSet& set, const char* sNoSet, const char* sAllKeptOut,
                                const std::function<int()>& validate, const std::function<bool()>& anyLeft)
{
    if (set.IsEmpty()) {
        SheetMessage(sNoSet, plat::MB_OK | plat::MB_ICONINFORMATION);
        GotoPageControl(IDC_SET_COMBO, nKey);
        return false;
    }
    // Validation comes before the count of what is left, because it can change the keep-out. When
    // it fails, no message is shown here.
    if (validate() == 1) {
        if (anyLeft())
            return true;
        SheetMessage(sAllKeptOut, plat::MB_OK | plat::MB_ICONINFORMATION);
    }
    GotoPageControl(IDC_KEEPOUT_EDIT, nKey);
    return false;
}

// --- set editor and context -----------------------------------------------------------------------

bool CAnaSheet::DefineSets(const SSetEditorRequest& request, int32_t nKey,
                           std::initializer_list<int32_t> keys, SSetEditorAnswer& answer)
{
    // If the editor does not deliver an answer, flags and combos stay as they were.
    if (!anasheet::RunSetEditorGuarded(request, answer))
        return false;
    // The flag is added to those already set, so earlier results survive.
    if (answer.bSetsChanged)
        m_nResultFlags |= SHEET_SETS_CHANGED;
    // Every page offers the sets as they are now; the page of the button selects the chosen one.
    for (int32_t k : keys)
        RefreshSetCombo(k, k == nKey ? answer.sChosenSetName : std::string());
    return true;
}

void CAnaSheet::RememberContextFile(const char* sSection, const std::string& sFile)
{
    if (m_pRuntimeContextDir)
        m_pRuntimeContextDir->SetDirItemStr(sSection, "sFileName", sFile);
}

// Answers true as well when no directory or no earlier file name is there, but then without
// calling OnSetChanged. Only a name that really differs reports the change to the pages in keys.
bool CAnaSheet::IsOtherContextFile(const std::string& sSection, const std::string& sFile,
                                   std::initializer_list<int32_t> keys)
{
    std::string sKept;
    if (!m_pRuntimeContextDir || !m_pRuntimeContextDir->GetDirItemStr(sSection, "sFileName", sKept))
        return true;
    const bool bSame =
        sKept.size() == sFile.size() &&
        std::equal(sKept.begin(), sKept.end(), sFile.begin(), [](char a, char b) {
            // The names are compared without regard to case. The cast is needed because toupper is
            // undefined for negative char values.
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        });
    if (bSame)
        return false;
    for (int32_t nKey : keys)
        OnSetChanged(nKey);
    return true;
}
