/*
 * Carries a set-up sheet from the table's stored choices to the write-back on OK. The constructor
 * copies properties and warning limits and sorts the variables into category, design and levelled
 * sets. Filling a page then leads through SetSelectedSet, which copies the chosen set and reads
 * its kept-out members from the property copies. Keep-out edits travel the other way:
 * ApplyKeepOutEdit parses the text, stores the members and marks the properties. The table's
 * properties and default sets change only through the closing methods, while SelectIntSquEff
 * writes the chosen terms into the table's set list at once.
 */
#include "setup/AnaDlgs.h"

#include "base/Assert.h"
#include "base/Hourglass.h"
#include "datatable/InteractionArray.h"
#include "datatable/RawDesignData.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"
#include "options/PropsListWeights.h"
#include "options/WeightsDlg.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/InteractionTermSet.h"
#include "setup/AnaSheetSteps.h"
#include "setup/SheetStrings.h"
#include "store/Directory.h"

#include <algorithm>
#include <bit>
#include <cctype>

namespace {

using anasheet::SetAt;
using anasheet::Trim;

// Holds the one selector shared by all sheets. The function-local static is built on first use, so
// SetKeepOutSelector can be called at any point of start-up. Until then the function object is
// empty, and OnSelectKeepOut returns without a change.
CAnaDlgs::KeepOutSelector& TheKeepOutSelector()
{
    static CAnaDlgs::KeepOutSelector s;
    return s;
}

std::vector<int32_t> Members(const CSet& set)
{
    std::vector<int32_t> v;
    set.FillArray(v);
    return v;
}

} // namespace

void CAnaDlgs::SetKeepOutSelector(KeepOutSelector s)
{
    TheKeepOutSelector() = std::move(s);
}

namespace {

CAnaDlgs::IntSquSelector& TheIntSquSelector()
{
    static CAnaDlgs::IntSquSelector s;
    return s;
}

} // namespace

void CAnaDlgs::SetIntSquSelector(IntSquSelector s)
{
    TheIntSquSelector() = std::move(s);
}

namespace {

CAnaDlgs::WeightsEditor& TheWeightsEditor()
{
    static CAnaDlgs::WeightsEditor e;
    return e;
}

} // namespace

void CAnaDlgs::SetWeightsEditor(WeightsEditor e)
{
    TheWeightsEditor() = std::move(e);
}

// Without an installed selector, or when the selector answers false, the method leaves before it
// has touched the flags or the table. After a yes, the edited copy replaces the entry that
// m_nXSelection names, and the X combo is refreshed so that its item text shows the new number of
// terms.
bool CAnaDlgs::SelectIntSquEff()
{
    const IntSquSelector& sel = TheIntSquSelector();
    if (!sel)
        return false;
    // The selector expects a set without term members, but m_XSet holds them while terms are
    // active. They are taken out of a copy, so a cancelled choice leaves the page's set as it was.
    CSet copy = m_XSet;
    RemoveTermMembers(copy);
    if (!sel(*this, copy))
        return false;
    m_nResultFlags |= SHEET_SETS_CHANGED;
    CSetList& list = m_pRawData->GetVarSets();
    // Selections count from 1 and the list from 0, so selection 3 addresses entry 2. The start
    // value -1, meaning nothing chosen yet, fails this check and never reaches the index.
    if (!VCHECK(m_nXSelection >= 1 && m_nXSelection <= static_cast<int32_t>(list.size()) &&
                    list[static_cast<size_t>(m_nXSelection - 1)] != nullptr,
                "CAnaDlgs::SelectIntSquEff-1"))
        return false;
    *list[static_cast<size_t>(m_nXSelection - 1)] = copy;
    RefreshSetCombo(PAGE_XVARS, "");
    return true;
}

CAnaDlgs::CAnaDlgs(CRawData* pRawData, std::string sCaption, bool bUseDataDefaults, bool bSimpleMode,
                   int32_t nSelectPage)
    : CAnaSheet(std::move(sCaption), nSelectPage), m_pRawData(pRawData), m_bUseDataDefaults(bUseDataDefaults),
      m_bSimpleMode(bSimpleMode)
{
    CHourglass wait;
    if (!VCHECK_EXPR(m_pRawData != nullptr, "pRawData != NULL", "CAnaDlgs::CAnaDlgs-1"))
        throw CInternErrException();
    anasheet::ContextDirs(m_pRuntimeContextDir, m_pCurUserContextDir);
    CDirectory& defs = m_pRawData->GetDataDefsDirectory();
    if (!defs.DirectoryExists(DIR_DIALOG_ANALYSIS))
        defs.CreateDirectory(DIR_DIALOG_ANALYSIS);

    // The type code decides whether the table is a design. The second range is the one
    // IsMixtureFileType tests, so a mixture table always counts as a design too.
    m_nFileTypeCode = m_pRawData->GetFileTypeCode();
    m_bIsDesign = (m_nFileTypeCode >= 1001 && m_nFileTypeCode <= 1007) ||
                  (m_nFileTypeCode >= 1060 && m_nFileTypeCode <= 1063);
    m_SamProps.MergeLists(&m_pRawData->GetSamPropsList());
    m_VarProps.MergeLists(&m_pRawData->GetVarPropsList());
    if (m_pRawData->GetRawDataMatrix()) {
        if (std::unique_ptr<CMatrixInfo> pMI = m_pRawData->CreateMatrixInfo(0, false)) {
            m_VarProps.InitColNames(pMI.get());
            m_SamProps.InitRowNames(pMI.get());
        }
    }

    // Property elements are numbered from 1, like the table's variables, so v can go straight into
    // the sets. Terms are appended only later, in OnInitDialog or SetSelectedSet, so none is
    // sorted here.
    const int32_t n = m_VarProps.GetNumOfElements();
    for (int32_t v = 1; v <= n; ++v) {
        const CVarProps* pVP = m_VarProps.GetVarProps(v);
        if (!pVP)
            continue;
        const CVarProps& vp = *pVP;
        if (vp.GetDataType() == DT_CATEGORY) {
            m_CatVars.Add(v);
            // A category variable with two levels goes into m_CatVars only; one with three goes
            // into both sets. RemoveCatVariables chooses between them with bNLevelOnly.
            if (vp.GetNumLevels() > 2)
                m_MultiLevelCatVars.Add(v);
        }
        if (m_bIsDesign && vp.GetVarType() == VAR_DESIGNED)
            m_DesignVars.Add(v);
        if (vp.GetVarLevelType() != VL_REAL_VALUE)
            m_LevelledVars.Add(v);
    }
    if (m_bIsDesign) {
        m_bNoCatDesignVars = CSet::Intersection(m_DesignVars, m_CatVars).IsEmpty();
    }
    // On a table that is not a design m_DesignVars is still empty here, so this flag becomes true,
    // while m_bNoCatDesignVars keeps its initial false. Read the latter only together with
    // m_bIsDesign.
    m_bNoMultiLevelCatDesignVars = CSet::Intersection(m_DesignVars, m_MultiLevelCatVars).IsEmpty();
    if (!m_bSimpleMode)
        m_WarnLimits = m_pRawData->GetObjectWarnLimits();
    AddSetPage(PAGE_XVARS, m_XSet, m_KeptOutXSet, m_VarProps, &m_nPreferredXSelection);
    AddSetPage(PAGE_YVARS, m_YSet, m_KeptOutYSet, m_VarProps);
    AddSetPage(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet, m_SamProps, &m_nPreferredSamSelection);
}

CAnaDlgs::~CAnaDlgs()
{
    CHourglass wait;
    m_VarProps.RemoveAll();
    m_SamProps.RemoveAll();
}

int32_t CAnaDlgs::GetNumTableVars() const
{
    return m_pRawData->GetNumVar();
}

// --- initialisation -----------------------------------------------------------------------------

bool CAnaDlgs::OnInitDialog()
{
    CSheetModel::OnInitDialog();
    const CSet& intSet = m_pRawData->GetIntVarSet();
    // UsesIntSquEffects is virtual, and a call from the constructor would reach this class's own
    // version, which answers false; here the method sheet's answer counts. The stored term
    // properties are matched to the stored terms by number, so they are inserted only if both
    // counts agree: 3 terms with 2 property entries insert nothing.
    if (UsesIntSquEffects() && intSet.HasIntSquTerms() &&
        static_cast<int32_t>(m_pRawData->GetIntVarPropsList().size()) == intSet.GetNumIntSquTerms())
        m_VarProps.InsertDefInteractionProperties(intSet, m_pRawData->GetIntVarPropsList(), m_pRawData);
    CreateSheetButtons();
    return true;
}

void CAnaDlgs::OnInitPage(int32_t nKey)
{
    if (nKey != PAGE_XVARS && nKey != PAGE_YVARS && nKey != PAGE_SAMPLES)
        return;
    for (int32_t id : {IDC_SET_COMBO, IDC_DEFINE, IDC_SELECT_KEEPOUT, IDC_KEEPOUT_EDIT})
        m_controls.Create(nKey, id);
    // Mode 1 gives weight controls to the X page alone, mode 2 to the X and Y pages. Other modes
    // create none, and UpdateWeightSummary then returns early because the control does not exist.
    const bool bWeights = (nKey == PAGE_XVARS && (m_nWeightsMode == 1 || m_nWeightsMode == 2)) ||
                          (nKey == PAGE_YVARS && m_nWeightsMode == 2);
    if (bWeights) {
        m_controls.Create(nKey, IDC_WEIGHT_SUMMARY).sText = "All 1.0";
        m_controls.Create(nKey, IDC_WEIGHTS);
    }
    if (nKey == PAGE_XVARS) {
        FillXPage(true);
        GotoPageControl(IDC_SET_COMBO, nKey);
    } else if (nKey == PAGE_YVARS) {
        FillYPage(true);
    } else {
        FillSamplePage(nKey, true);
    }
    ShowKeepOut(nKey);
}

// --- set combos ---------------------------------------------------------------------------------

std::string CAnaDlgs::ComboItemText(int32_t nKey, const CSet& set) const
{
    if (nKey == PAGE_XVARS && UsesIntSquEffects() && set.HasIntSquTerms())
        return set.GetSetName() + "|[" + std::to_string(set.GetSize()) + "+" +
               std::to_string(set.GetNumIntSquTerms()) + "]";
    return set.GetSetName() + "|[" + std::to_string(set.GetSize()) + "]";
}

const CSetList* CAnaDlgs::PageSetList(int32_t nKey) const
{
    return nKey < 4 ? &m_pRawData->GetVarSets() : &m_pRawData->GetSamSets();
}

// Remembers where the sets of the currently selected variables or samples stand in the list. The
// Choose methods offer these positions as candidates, and ApplyRawDataChoices uses them to keep
// such a set from becoming the table's default.
void CAnaDlgs::NoteListedSet(int32_t /*nKey*/, const std::string& sName, int32_t nPos)
{
    if (sName == SetTypeDisplayName(SET_SELECTEDVARS))
        m_nPreferredXSelection = nPos;
    else if (sName == SetTypeDisplayName(SET_SELECTEDSAMS))
        m_nPreferredSamSelection = nPos;
}

void CAnaDlgs::FillXPage(bool bFill)
{
    std::string sName;
    GetPredefinedSetName(PAGE_XVARS, sName);
    // Cleared before the combo is filled, because NoteListedSet assigns a position only when it
    // meets the set. Without the reset, a position from an earlier fill would survive after the
    // set had gone from the list.
    m_nPreferredXSelection = 0;
    const int32_t nPos = FillSetCombo(PAGE_XVARS, sName, bFill);
    ChooseXSet(nPos, bFill);
}

void CAnaDlgs::ChooseXSet(int32_t nPredefined, bool bFill)
{
    ChoosePageSet(PAGE_XVARS, {m_nPreferredXSelection, m_pRawData->GetDefXVarSet(), nPredefined}, bFill);
}

void CAnaDlgs::FillYPage(bool bFill)
{
    std::string sName;
    GetPredefinedSetName(PAGE_YVARS, sName);
    const int32_t nPos = FillSetCombo(PAGE_YVARS, sName, bFill);
    ChooseYSet(nPos, bFill);
}

void CAnaDlgs::ChooseYSet(int32_t nPredefined, bool bFill)
{
    ChoosePageSet(PAGE_YVARS, {m_pRawData->GetDefYVarSet(), nPredefined}, bFill);
}

void CAnaDlgs::FillSamplePage(int32_t nKey, bool bFill)
{
    std::string sName;
    GetPredefinedSetName(nKey, sName);
    if (nKey == PAGE_SAMPLES)
        m_nPreferredSamSelection = 0;
    const int32_t nPos = FillSetCombo(nKey, sName, bFill);
    ChooseSampleSet(nKey, nPos, bFill);
}

void CAnaDlgs::ChooseSampleSet(int32_t nKey, int32_t nPredefined, bool bFill)
{
    const int32_t nPreferred = nKey == PAGE_SAMPLES ? m_nPreferredSamSelection : 0;
    ChoosePageSet(nKey, {nPreferred, m_pRawData->GetDefSamSet(), nPredefined}, bFill);
}

// Rebuilds the page's kept-out list from the flags in the property copies, limited to members of
// the page's set. SetKeepOutMarks does the reverse, so a keep-out applied on one set shows up
// again when another set with the same variable is chosen.
void CAnaDlgs::ReadKeptOutFromProps(int32_t nKey)
{
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    if (!GetPageSets(nKey, pSet, pKeptOut))
        return;
    CSet out;
    if (nKey < 4)
        m_VarProps.GetKeepOutSet(*pSet, out);
    else
        m_SamProps.GetKeepOutSet(*pSet, out);
    *pKeptOut = out.GetIntervalString(-1);
}

void CAnaDlgs::SetKeepOutMarks(int32_t nKey)
{
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    if (!GetPageSets(nKey, pSet, pKeptOut))
        return;
    if (nKey < 4)
        m_VarProps.SetKeepOutFlags(*pSet, *pKeptOut);
    else
        m_SamProps.SetKeepOutFlags(*pSet, *pKeptOut);
}

// Copies the listed set into the page, so later changes to the page's set leave the list alone. A
// position without a set, or an unknown page key, changes nothing and returns false. The
// Y-reference page has no kept-out list, so only its set and selection are stored.
bool CAnaDlgs::SetSelectedSet(int32_t nKey, int32_t nSelection)
{
    const CSet* pChosen = SetAt(*PageSetList(nKey), nSelection);
    if (!pChosen)
        return false;
    std::string sOld;
    switch (nKey) {
    case PAGE_SAMPLES:
        sOld = m_SamSet.GetSetName();
        m_SamSet = *pChosen;
        m_nSamSelection = nSelection;
        ReadKeptOutFromProps(nKey);
        break;
    case PAGE_XVARS: {
        sOld = m_XSet.GetSetName();
        m_XSet = *pChosen;
        m_nXSelection = nSelection;
        if (!UsesIntSquEffects() || !pChosen->HasIntSquTerms()) {
            // Without terms in use, the property copies must drop elements n+1 and up, which an
            // earlier X set may have appended. A design variable set then starts with nothing kept
            // out, whatever the flags say.
            m_VarProps.RemoveInteractions();
            if (IsDesignVarSet(m_XSet, false)) {
                m_KeptOutXSet = CSet();
            } else {
                ReadKeptOutFromProps(nKey);
            }
        } else {
            // The order matters: the term properties must exist and the term members must be in
            // m_XSet before the kept-out flags are read, or kept-out terms would be missed.
            m_VarProps.SelectInteractions(*pChosen, m_pRawData);
            AddTermMembers(m_XSet);
            ReadKeptOutFromProps(nKey);
            if (IsDesignVarSet(m_XSet, false)) {
                CSet main = m_XSet;
                RemoveTermMembers(main);
                // In a design set the main variables must stay in, so only term members may remain
                // kept out. With 10 table variables and {3, 12} read from the flags, 3 is dropped
                // and 12 stays.
                m_KeptOutXSet -= main;
            }
            // Comes last, once the kept-out main variables are final: terms are added only for
            // variables that are still kept out.
            AddTermsOfKeptOutMainVars(m_XSet, m_KeptOutXSet);
        }
        break;
    }
    case PAGE_YVARS:
        sOld = m_YSet.GetSetName();
        m_YSet = *pChosen;
        // Terms belong to the X set only. A listed set that carries some can still be chosen for
        // Y, but the page's copy loses them.
        m_YSet.RemoveIntSquTerms();
        m_nYSelection = nSelection;
        ReadKeptOutFromProps(nKey);
        break;
    case PAGE_YREF:
        sOld = m_YRefSet.GetSetName();
        m_YRefSet = *pChosen;
        m_nYRefSelection = nSelection;
        break;
    default:
        return false;
    }
    // The comparison is by name, so choosing a set again after its members were edited under the
    // same name reports no change, although the new members have been copied.
    return sOld != pChosen->GetSetName();
}

void CAnaDlgs::ApplySetSelection(int32_t nKey, bool bRefreshItem)
{
    if (!IsPageLoaded(nKey))
        return;
    CHourglass wait;
    int32_t nData = 0;
    if (!m_controls.GetCurSelData(nKey, IDC_SET_COMBO, nData))
        return;
    const bool bChanged = SelectSetsForGivenPage(nKey, nData, 0, 0);
    if (bRefreshItem) {
        if (const CSet* p = SetAt(*PageSetList(nKey), nData)) {
            const int32_t nSel = m_controls.GetCurSel(nKey, IDC_SET_COMBO);
            m_controls.SetItem(nKey, IDC_SET_COMBO, nSel, ComboItemText(nKey, *p), nData);
            // The item was replaced to refresh its count, so the selection is set once more on the
            // same row.
            m_controls.SetCurSel(nKey, IDC_SET_COMBO, nSel);
        }
    }
    if (nKey != PAGE_YREF)
        ShowKeepOut(nKey);
    if (m_nWeightsMode == 1 || m_nWeightsMode == 2)
        UpdateWeightSummary(nKey);
    if (bChanged)
        OnSetChanged(nKey);
}

// --- keep-out edits -----------------------------------------------------------------------------

bool CAnaDlgs::GetPageSet(int32_t nKey, CSet*& pSet)
{
    CSet* pKeptOut = nullptr;
    if (nKey == PAGE_YREF) {
        pSet = &m_YRefSet;
        return true;
    }
    return GetPageSets(nKey, pSet, pKeptOut);
}

// The base version only tests whether the text can be parsed; the parsed members are dropped and
// ApplyKeepOutEdit reads them itself. Final checks (bEditing false) and pages without the edit
// control are accepted at once. Method sheets override this to add their own rules.
int CAnaDlgs::ValidateKeepOut(const CSet& set, CSet& /*keptOut*/, int32_t nKey, bool bEditing)
{
    if (!bEditing || !m_controls.Exists(nKey, IDC_KEEPOUT_EDIT))
        return 1;
    CSet parsed;
    return ParseKeepOutText(nKey, set, parsed, true);
}

int CAnaDlgs::ApplyKeepOutEdit(int32_t nKey, bool& bChanged)
{
    bChanged = false;
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    if (!GetPageSets(nKey, pSet, pKeptOut))
        return 0;
    const int r = ValidateKeepOut(*pSet, *pKeptOut, nKey, true);
    if (r == 1) {
        // Old and new lists are compared as positions within the set, the form the edit shows.
        // With the set {4, 7, 9} and 7 kept out, the text is "2".
        const std::string sOld = ConvertToIndexInterval(*pSet, *pKeptOut);
        CSet parsed;
        // The text is read again after validation, so if an override has rewritten the edit, as
        // KeepMainVariablesIn and ExtendKeepOutWithTerms do, the rewritten text is what gets
        // stored.
        if (ParseKeepOutText(nKey, *pSet, parsed, false) == 1)
            *pKeptOut = parsed;
        const std::string sNew = ConvertToIndexInterval(*pSet, *pKeptOut);
        m_controls.SetText(nKey, IDC_KEEPOUT_EDIT, sNew);
        bChanged = sNew != sOld;
        SetKeepOutMarks(nKey);
        if (m_nWeightsMode == 1 || m_nWeightsMode == 2)
            UpdateWeightSummary(nKey);
        return 1;
    }
    // Only 0 sends the focus back to the edit. Any other result than 1, such as the 2 from
    // AskToKeepOut, also ends in a return of 0 but leaves the focus alone.
    if (r == 0)
        GotoPageControl(IDC_KEEPOUT_EDIT, nKey);
    return 0;
}

void CAnaDlgs::RefreshKeepOutEdit(int32_t nKey)
{
    if (!IsPageLoaded(nKey) || !IsKeepOutEditChanged(nKey))
        return;
    ShowKeepOut(nKey);
    bool bChanged = false;
    ApplyKeepOutEdit(nKey, bChanged);
    ClearKeepOutEditChanged(nKey);
}

void CAnaDlgs::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (OnSetPageCommand(nPage, nId, nNotify))
        return;
    if (nPage != 0 && nId == IDC_WEIGHTS && nNotify == SN_CLICKED) {
        OnWeights(nPage);
        return;
    }
    CSheetModel::OnCommand(nPage, nId, nNotify);
}

void CAnaDlgs::OnDefineSet(int32_t nKey)
{
    // A keep-out edit waiting for its check decides first.
    if (PerformAction() == 0)
        return;
    CRawDataScopeInfo scope(m_pRawData);
    SSetEditorRequest request;
    request.pScope = &scope;
    request.nDefaultSetType = nKey < 4 ? SET_ANYVARS : SET_ANYSAMS;
    request.sDefaultSetName = m_controls.GetCurSelName(nKey, IDC_SET_COMBO);
    SSetEditorAnswer answer;
    DefineSets(request, nKey, {PAGE_SAMPLES, PAGE_REFSAMPLES, PAGE_XVARS, PAGE_YVARS, PAGE_YREF}, answer);
}

void CAnaDlgs::OnSelectKeepOut(int32_t nKey)
{
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    if (!VCHECK(GetPageSets(nKey, pSet, pKeptOut), "CAnaDlgs::OnSelectKeepOut-1"))
        return;
    const KeepOutSelector& sel = TheKeepOutSelector();
    if (!sel)
        return;
    TakePickedKeepOut(nKey, *pSet, *pKeptOut,
                      [&](const CSet& set, CSet& chosen) { return sel(*this, nKey, set, chosen); });
    // The picked members go through the same pending check as typed ones, here at once instead of
    // at the user's next action.
    PerformAction();
}

void CAnaDlgs::OnWeights(int32_t nKey)
{
    // The pending keep-out edit decides which members are used.
    if (PerformAction() == 0)
        return;
    if (nKey > PAGE_YREF || !m_controls.Exists(nKey, IDC_WEIGHTS))
        return;
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    if (!GetPageSets(nKey, pSet, pKeptOut) || pSet->IsEmpty())
        return;
    const WeightsEditor& edit = TheWeightsEditor();
    if (!edit || !VCHECK(m_pCurUserContextDir != nullptr, "CAnaDlgs::OnWeights-1"))
        return;
    // The dialog model receives the addresses of these copies and of the weight source, so they
    // are declared before it and outlive it. The weights it writes back land in m_VarProps, which
    // is why the summary line is rebuilt after OK.
    const CSet set = *pSet;
    const CSet keptOut = *pKeptOut;
    const CSet used = set - keptOut;
    CPropsListWeights source(m_VarProps);
    CWeightsDlg dlg(SWeightsTable::FromRawData(*m_pRawData), &set, &keptOut, &used, &source,
                    m_pCurUserContextDir, 1);
    if (edit(*this, nKey, dlg))
        UpdateWeightSummary(nKey);
}

// --- checks -------------------------------------------------------------------------------------

bool CAnaDlgs::CheckSetSelection(int32_t nKey, const CSet& set, const CSet& keptOut)
{
    // What the checks add to the keep-out (category variables the user agreed to keep out) goes
    // into the page's own list, which the calculation reads.
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    CSet kept = keptOut;
    // With a set and a page list, the checks work directly on that list, and the keptOut argument
    // is not consulted. Otherwise they use a local copy and additions are discarded. The lambdas
    // below capture this reference, so the test for remaining members sees what validation added.
    // The reference sample page passes even with all its samples kept out.
    CSet& effective = !set.IsEmpty() && GetPageSets(nKey, pSet, pKeptOut) ? *pKeptOut : kept;
    return CheckPageChoice(
        nKey, set,
        nKey == PAGE_XVARS     ? "No x-variable set selected."
        : nKey == PAGE_YVARS   ? "No y-variable set selected."
        : nKey == PAGE_SAMPLES ? "No sample set selected."
                               : "No reference sample set selected.",
        nKey == PAGE_XVARS   ? "All x-variables kept out of analysis."
        : nKey == PAGE_YVARS ? "All y-variables kept out of analysis."
                             : "All samples kept out of analysis.",
        [&] {
            const int r = ValidateKeepOut(set, effective, nKey, false);
            if (r == 1 && &effective != &kept)
                ShowKeepOut(nKey);
            return r;
        },
        [&] { return !(set - effective).IsEmpty() || nKey == PAGE_REFSAMPLES; });
}

bool CAnaDlgs::CheckXAndSampleSets()
{
    ClearKeepOutEditChanged(PAGE_XVARS);
    ClearKeepOutEditChanged(PAGE_SAMPLES);
    // The sample page is checked only after the X page has passed, so the user meets one refusal
    // at a time.
    return CheckSetSelection(PAGE_XVARS, m_XSet, m_KeptOutXSet) &&
           CheckSetSelection(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet);
}

// The message shows the found members as positions within the page's set, matching the keep-out
// edit. After OK the caller's list has grown and the page is marked for another check; the answer
// 2 tells this apart from a plain acceptance, 1.
int CAnaDlgs::AskToKeepOut(int32_t nKey, const std::string& sMessage, CSet& keptOut, const CSet& found)
{
    CSet* pSet = nullptr;
    if (!GetPageSet(nKey, pSet) || !pSet)
        return 0;
    if (SheetMessage(WithText(sMessage.c_str(), ConvertToIndexInterval(*pSet, found)),
                     plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
        return 0;
    keptOut += found;
    MarkKeepOutEditChanged(nKey);
    return 2;
}

int CAnaDlgs::RemoveCatVariables(int32_t nKey, const CSet& set, CSet& keptOut, bool bAllowKeepOut,
                                 bool bNLevelOnly)
{
    const CSet& cand = bNLevelOnly ? m_MultiLevelCatVars : m_CatVars;
    const CSet found = CSet::Intersection(set, cand);
    if (found.IsEmpty())
        return 1;
    VCHECK(bAllowKeepOut, "CAnaDlgs::RemoveCatVariables-1");
    // Asks only about members not yet kept out. With category variables {2, 3} in the set and 2
    // already kept out, the question names 3 alone; with both kept out there is no question and
    // the answer is 1.
    const CSet notYet = found - keptOut;
    if (notYet.IsEmpty())
        return 1;
    // The "x-" prefix is used only where the sheet also has a Y page; on a sheet with X variables
    // alone the word needs no distinction.
    const std::string sWhich = nKey == PAGE_YVARS                            ? "y-"
                               : (nKey == PAGE_XVARS && HasPage(PAGE_YVARS)) ? "x-"
                                                                             : "";
    return AskKeepOutCategories(nKey, set, notYet, keptOut, sWhich, bNLevelOnly) ? 1 : 0;
}

bool CAnaDlgs::RefuseTooFewNonDesignVars(int32_t nAtLeast)
{
    if (!IsDesign())
        return false;
    // A count by subtraction is the fallback: 8 table variables with 6 designed leave 2. A
    // CRawDesignData table supplies its own number instead. If the result is below nAtLeast, the
    // dialog is already ended when true comes back, so the caller must stop there.
    int32_t nNonDesign = GetNumTableVars() - GetDesignVars().GetSize();
    if (const auto* pDesign = dynamic_cast<const CRawDesignData*>(m_pRawData))
        nNonDesign = pDesign->GetNumNonDesignVar();
    if (nNonDesign >= nAtLeast)
        return false;
    SheetMessage(
        "Unable to run PCA, MCR, PLS1, PLS2, PCR, MLR, RS, AoE, Clustering and Statistics on a design "
        "with no non-design variables.",
        plat::MB_OK | plat::MB_ICONINFORMATION);
    EndDialog(plat::IDCANCEL);
    return true;
}

// Recognises design sets by their display name, never by their members. The strict form accepts
// the plain design set and the one with interactions; the loose form also accepts the sets with
// squares and the default model.
bool CAnaDlgs::IsDesignVarSet(const CSet& set, bool bStrict) const
{
    const std::string& s = set.GetSetName();
    if (s == SetTypeDisplayName(SET_DESIGNVARS) || s == SetTypeDisplayName(SET_DESIGNINTVARS))
        return true;
    if (bStrict)
        return false;
    return s == SetTypeDisplayName(SET_DESIGNSQUVARS) || s == SetTypeDisplayName(SET_DESIGNINTSQUVARS) ||
           s == SetTypeDisplayName(SET_DESIGNDEFMODVARS);
}

// Changes only the text of the edit and marks it as changed; m_KeptOutXSet follows when
// ApplyKeepOutEdit next takes the text. Does nothing unless the sheet uses terms and a design
// variable set is chosen. Text that cannot be parsed is left for validation to report.
void CAnaDlgs::KeepMainVariablesIn()
{
    if (!m_bIsDesign || !IsDesignVarSet(m_XSet, false) || !UsesIntSquEffects())
        return;
    CSet parsed;
    if (ParseKeepOutText(PAGE_XVARS, m_XSet, parsed, false) != 1)
        return;
    CSet mains = parsed;
    RemoveTermMembers(mains);
    const int32_t n = GetNumTableVars();
    CSet onlyMains;
    for (const int32_t m : Members(parsed)) {
        // Numbers 1 to n are the table's own variables and larger ones are terms. With n = 10 and
        // {3, 12} parsed, 3 goes back into the analysis and 12 stays kept out.
        if (m >= 1 && m <= n)
            onlyMains.Add(m);
    }
    if (onlyMains.IsEmpty())
        return;
    SheetMessage("Main variables can not be kept out when this x-variable set is selected.  Removing these "
                 "variables from the keep out set.",
                 plat::MB_OK | plat::MB_ICONINFORMATION);
    parsed -= onlyMains;
    m_controls.SetText(PAGE_XVARS, IDC_KEEPOUT_EDIT, ConvertToIndexInterval(m_XSet, parsed));
    MarkKeepOutEditChanged(PAGE_XVARS);
}

void CAnaDlgs::UpdateWeightSummary(int32_t nKey)
{
    if (nKey > 3 || !m_controls.Exists(nKey, IDC_WEIGHT_SUMMARY))
        return;
    CSet* pSet = nullptr;
    CSet* pKeptOut = nullptr;
    if (!GetPageSets(nKey, pSet, pKeptOut))
        return;
    const CSet used = *pSet - *pKeptOut;
    if (used.IsEmpty()) {
        m_controls.SetText(nKey, IDC_WEIGHT_SUMMARY, "");
        return;
    }
    m_controls.SetText(nKey, IDC_WEIGHT_SUMMARY, WeightSummaryText(nKey, used));
}

std::string CAnaDlgs::WeightSummaryText(int32_t nKey, const CSet& used)
{
    // Under the MLR restrictions the line is fixed, whatever weights the property copies hold.
    if (m_bMLRRestrictions)
        return "All 1.0";
    if (nKey > 3)
        return {};
    const int32_t nCode = m_VarProps.GetWeightSummary(used, CSet());
    return WeightSummaryLine(nCode, m_VarProps.GetWeightConstA(), m_VarProps.GetWeightConstB());
}

std::vector<int32_t> CAnaDlgs::GetCalibrationFlags()
{
    std::vector<int32_t> flags;
    // The flags follow the members of the sample set, not the table rows: the set {3, 4, 7} with 4
    // kept out gives 1, 0, 1.
    for (const int32_t m : Members(m_SamSet)) {
        flags.push_back(m_KeptOutSamSet.HasMember(m) ? 0 : 1);
    }
    return flags;
}

// --- interaction and square terms ---------------------------------------------------------------

void CAnaDlgs::AddTermMembers(CSet& set) const
{
    // With 10 table variables and 3 terms, the members 11, 12 and 13 are added. The membership
    // test lets the method run again on a set that already holds them.
    const int32_t t = set.GetNumIntSquTerms();
    const int32_t n = GetNumTableVars();
    for (int32_t k = 1; k <= t; ++k)
        if (!set.HasMember(n + k))
            set.Add(n + k);
}

// Takes out only the members n+1 to n+t; the term definitions stay in the set. Callers rely on
// this when they ask the reduced set for its terms afterwards.
void CAnaDlgs::RemoveTermMembers(CSet& set) const
{
    const int32_t t = set.GetNumIntSquTerms();
    const int32_t n = GetNumTableVars();
    for (int32_t k = t; k >= 1; --k)
        if (set.HasMember(n + k))
            set.Remove(n + k);
}

// Copies the main variables for every sample, kept out or not, so the result has one row per table
// row. GetMatrixData needs exactly this height when the result is passed to it as pExt.
std::unique_ptr<CFloatArray> CAnaDlgs::CreateMatrixWithIntSquEffectsOnly() const
{
    if (!m_XSet.HasIntSquTerms())
        return nullptr;
    CSet main = m_XSet;
    RemoveTermMembers(main);
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    if (!VCHECK_EXPR(pMatrix != nullptr, "pRawDataMatrix != NULL",
                     "CAnaDlgs::CreateMatrixWithIntSquEffectsOnly-1"))
        return nullptr;
    CFloatArray src;
    pMatrix->CopyToArray(&src, 0, nullptr, &main);
    CInteractionTermSet terms;
    main.GetIntSquTerms(&terms);
    auto out = std::make_unique<CInteractionArray>();
    out->CalcIntAndSquares(src, terms);
    return out;
}

// Joins the table and the term columns into one numbering. With a width of 10, number 12 means
// column index 1 of pExt (12 - 10 - 1). For a row, pRestrict lists variables; for a column, it
// lists samples. A number out of range or a failed check gives an empty vector.
std::vector<float> CAnaDlgs::GetMatrixData(const CFloatArray* pExt, bool bColumn, int32_t nNumber,
                                           const CSet* pRestrict) const
{
    std::vector<float> out;
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    if (!VCHECK_EXPR(pMatrix != nullptr, "pRawDataMatrix != NULL", "CAnaDlgs::GetMatrixData-1"))
        return out;
    const int32_t nWidth = pMatrix->GetWidth();
    const int32_t nHeight = pMatrix->GetHeight();
    if (pExt &&
        !VCHECK_EXPR(pExt->Rows() == nHeight, "ApExtMatrix->GetHeight() == pRawDataMatrix->GetHeight()",
                     "CAnaDlgs::GetMatrixData-2"))
        return out;
    CFloatArray a;
    if (!bColumn) {
        if (nNumber < 1 || nNumber > nHeight)
            return out;
        const CSet row(nNumber, nNumber);
        CSet cols;
        if (pRestrict) {
            for (const int32_t m : Members(*pRestrict)) {
                if (m >= 1 && m <= nWidth)
                    cols.Add(m);
            }
        }
        // A restriction that names only term members leaves cols empty. The table copy is then
        // skipped, and the term values still follow below.
        if (!pRestrict || !cols.IsEmpty()) {
            pMatrix->CopyToArray(&a, 0, &row, pRestrict ? &cols : nullptr);
            for (int32_t j = 0; j < a.Cols(); ++j)
                out.push_back(a(0, j));
        }
        if (pExt) {
            if (!pRestrict) {
                for (int32_t j = 0; j < pExt->Cols(); ++j)
                    out.push_back((*pExt)(nNumber - 1, j));
            } else {
                for (const int32_t m : Members(*pRestrict)) {
                    // Members beyond the last term column are passed over silently. For the
                    // restriction {2, 5, 12} at width 10, the row holds table columns 2 and 5,
                    // then the second term column.
                    if (m > nWidth && m - nWidth <= pExt->Cols())
                        out.push_back((*pExt)(nNumber - 1, m - nWidth - 1));
                }
            }
        }
        return out;
    }
    if (nNumber > nWidth) {
        if (!VCHECK_EXPR(pExt != nullptr, "ApExtMatrix != NULL", "CAnaDlgs::GetMatrixData-3") ||
            nNumber - nWidth > pExt->Cols())
            return out;
        for (int32_t i = 1; i <= nHeight; ++i)
            if (!pRestrict || pRestrict->HasMember(i))
                out.push_back((*pExt)(i - 1, nNumber - nWidth - 1));
        return out;
    }
    if (nNumber < 1)
        return out;
    const CSet col(nNumber, nNumber);
    if (pRestrict && pRestrict->IsEmpty())
        return out;
    pMatrix->CopyToArray(&a, 0, pRestrict, &col);
    for (int32_t i = 0; i < a.Rows(); ++i)
        out.push_back(a(i, 0));
    return out;
}

// Keeps a term from staying in the analysis when a variable it is built from is out. keptOut is
// replaced only if it really grows, so a second call on the result returns false.
bool CAnaDlgs::AddTermsOfKeptOutMainVars(const CSet& set, CSet& keptOut) const
{
    if (!set.HasIntSquTerms())
        return false;
    CSet main = set;
    RemoveTermMembers(main);
    CInteractionTermSet terms;
    main.GetIntSquTerms(&terms);
    // Terms refer to main variables by position in the set, so members are turned into positions
    // and back. In the set {2, 5, 11} with n = 10, keeping out 5 gives position 2; if the term
    // uses that position, position 3 is added and the result is {5, 11}.
    CSet positions = set.MembersToIndices(keptOut);
    const int32_t nBefore = positions.GetSize();
    terms.AddDependentTerms(positions);
    if (positions.GetSize() <= nBefore)
        return false;
    CSet grown = set.IndicesToMembers(positions);
    if (grown.GetSize() <= keptOut.GetSize())
        return false;
    keptOut = grown;
    return true;
}

// Applies the rule of AddTermsOfKeptOutMainVars to the text being edited rather than to the stored
// list. The message appears only when terms were really added and bSilent is false.
void CAnaDlgs::ExtendKeepOutWithTerms(const CSet& set, int32_t nKey, bool bSilent)
{
    if (nKey != PAGE_XVARS || !m_controls.Exists(nKey, IDC_KEEPOUT_EDIT) || !UsesIntSquEffects() ||
        !set.HasIntSquTerms())
        return;
    CSet parsed;
    if (ParseKeepOutText(nKey, set, parsed, false) != 1)
        return;
    if (!AddTermsOfKeptOutMainVars(set, parsed))
        return;
    if (!bSilent)
        SheetMessage("Some interaction and square effects were added to the keep out set because their "
                     "corresponding main variables were kept out.",
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    m_controls.SetText(nKey, IDC_KEEPOUT_EDIT, ConvertToIndexInterval(set, parsed));
    // The control's modified state and the page's changed mark are both set, because text written
    // by the program must go through the same check as typed text.
    m_controls.SetModified(nKey, IDC_KEEPOUT_EDIT, true);
    MarkKeepOutEditChanged(nKey);
}

// --- OK -----------------------------------------------------------------------------------------

void CAnaDlgs::ApplyRawDataChoices()
{
    // A selection of -1 means the page never took a set, so the table's default stays. The set of
    // currently selected variables is passed over as well, since it stands for a momentary
    // selection; Y has no such preferred position.
    if (m_nXSelection != -1 && m_nXSelection != m_nPreferredXSelection)
        m_pRawData->SetDefXVarSet(m_nXSelection);
    if (m_nYSelection != -1)
        m_pRawData->SetDefYVarSet(m_nYSelection);
    if (m_nSamSelection != -1 && m_nSamSelection != m_nPreferredSamSelection)
        m_pRawData->SetDefSamSet(m_nSamSelection);
}

void CAnaDlgs::SetPropertyLists()
{
    CVarPropsList& vars = m_pRawData->GetVarPropsList();
    // Vector index i belongs to property element i + 1. The loop ends with the table's own
    // variables, so appended term elements are not written here; FinishOk copies them into their
    // separate list.
    for (size_t i = 0; i < vars.size(); ++i)
        if (const CVarProps* p = m_VarProps.GetVarProps(static_cast<int32_t>(i) + 1); p && vars[i])
            *vars[i] = *p;
    CSamPropsList& sams = m_pRawData->GetSamPropsList();
    for (size_t i = 0; i < sams.size(); ++i)
        if (const CSamProps* p = m_SamProps.GetSamProps(static_cast<int32_t>(i) + 1); p && sams[i])
            *sams[i] = *p;
}

void CAnaDlgs::SetWarningLimit(CResData& calc)
{
    // The table is updated first, because the calculator takes its limits from the table below. In
    // simple mode the sheet never loaded the limits, so the table's own values are kept, and
    // warnings are on without reading the check box.
    if (!m_bSimpleMode)
        m_pRawData->GetObjectWarnLimits() = m_WarnLimits;
    calc.SetWarningsOn(m_bSimpleMode || m_controls.GetCheck(0, IDC_ISSUE_WARNINGS) != 0);
    calc.GetObjectWarnLimits() = m_pRawData->GetObjectWarnLimits();
}

// Settles the terms before anything is stored: a sheet without term support strips them from the X
// set, and a set without terms clears the term properties. The stored set and property list
// therefore describe the same terms, which OnInitDialog compares by count when a sheet is opened
// again.
void CAnaDlgs::FinishOk()
{
    m_nResultFlags |= SHEET_CLOSED_OK;
    if (!UsesIntSquEffects() && m_XSet.HasIntSquTerms())
        m_XSet.RemoveIntSquTerms();
    if (!UsesIntSquEffects() || !m_XSet.HasIntSquTerms())
        m_VarProps.RemoveInteractions();
    m_VarProps.CopyInteractionProperties(m_pRawData->GetIntVarPropsList());
    // The whole X set is stored, even without terms, so terms left from an earlier analysis are
    // replaced too.
    m_pRawData->GetIntVarSet() = m_XSet;
    EndDialog(plat::IDOK);
}

bool CAnaDlgs::IsContextFromOtherFile(const std::string& sSection)
{
    return IsOtherContextFile(sSection, m_pRawData->GetFileName(),
                              {PAGE_XVARS, PAGE_YVARS, PAGE_SAMPLES, PAGE_REFSAMPLES});
}
