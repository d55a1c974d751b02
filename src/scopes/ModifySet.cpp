/*
 * Holds the state and logic of a dialog for defining a variable or sample set, apart from any real
 * window. Handlers record control states, focus requests and beeps, which the installed runner can
 * read and show. The interval text is the central value: handlers that change it end in
 * OnKillFocusInterval, which trims it and brings the interaction terms and effects list into line.
 * OnInitDialog prepares the state before the other handlers, and OnOK makes the final checks.
 * Selecting effects goes through a second installed function.
 */
#include "scopes/ModifySet.h"

#include "base/Assert.h"
#include "base/Hourglass.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "scopes/ScopeInfo.h"
#include "scopes/SetEditorScope.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <limits>

namespace {

// The function-local static is created at first use, so a runner can be installed even while other
// static objects are being set up. It starts empty, and DoModal then answers as if cancelled.
CModifySetDlg::Runner& TheRunner()
{
    static CModifySetDlg::Runner r;
    return r;
}

CModifySetDlg::EffectsSelector& TheEffectsSelector()
{
    static CModifySetDlg::EffectsSelector s;
    return s;
}

/// Blanks around a text removed.
std::string Trim(const std::string& s)
{
    const char* ws = " \t\r\n\f\v";
    const size_t b = s.find_first_not_of(ws);
    // A text of blanks only has no first character to keep, and its positions must not reach
    // substr.
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

/// The text as an unsigned number, read as a whole-number field reads it; false for a text that is
/// none and for a negative one.
bool ReadUnsigned(const std::string& sText, int64_t& n)
{
    // Reads into a local first, so n keeps its old value when the text is rejected.
    int64_t v = 0;
    if (!ReadWholeNumber(sText, v) || v < 0)
        return false;
    n = v;
    return true;
}

std::string Num(int64_t n)
{
    return std::to_string(n);
}

} // namespace

void CModifySetDlg::SetRunner(Runner runner)
{
    TheRunner() = std::move(runner);
}

void CModifySetDlg::SetEffectsSelector(EffectsSelector selector)
{
    TheEffectsSelector() = std::move(selector);
}

void CModifySetDlg::Construct(CScopeInfo* ApScopeInfo, const char* AsCaption, bool AbIsVarSet, bool AbNewSet)
{
    // A failed check does not end the construction. A null caption becomes an empty text, and a
    // null scope is kept, which is why later code tests m_pScopeInfo before using it.
    VCHECK_EXPR(AsCaption != nullptr, "AsCaption != NULL", "CModifySetDlg::CModifySetDlg-1");
    VCHECK_EXPR(ApScopeInfo != nullptr, "ApScopeInfo != NULL", "CModifySetDlg::CModifySetDlg-2");
    m_sCaption = AsCaption ? AsCaption : "";
    m_pScopeInfo = ApScopeInfo;
    m_bIsVarSet = AbIsVarSet;
    m_bNewSet = AbNewSet;
}

CModifySetDlg::CModifySetDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, bool AbIsVarSet, bool AbNewSet,
                             void* /*pParent*/)
{
    Construct(ApScopeInfo, AsCaption, AbIsVarSet, AbNewSet);
    // The set type is left open here, which is what lets OnInitDialog enable the effects controls.
    // The limit for vector numbers is the full column or row count of the scope.
    m_bFixedSetType = false;
    m_nSetType = AbIsVarSet ? SET_ANYVARS : SET_ANYSAMS;
    if (m_pScopeInfo)
        m_nMaxVecNo = AbIsVarSet ? m_pScopeInfo->GetMaxCol() : m_pScopeInfo->GetMaxRow();
}

// The caller fixes the set type, and the highest number allowed depends on it: for variables it
// may be a part of the columns only. For samples it is the row count whatever the type.
CModifySetDlg::CModifySetDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, bool AbIsVarSet, bool AbNewSet,
                             int32_t AnSetType, void* /*pParent*/)
{
    Construct(ApScopeInfo, AsCaption, AbIsVarSet, AbNewSet);
    m_bFixedSetType = true;
    m_nSetType = AnSetType;
    if (!m_pScopeInfo)
        return;
    if (!AbIsVarSet) {
        m_nMaxVecNo = m_pScopeInfo->GetMaxRow();
        return;
    }
    const bool bRaw3D = IsRaw3DScope(*m_pScopeInfo);
    // These limits must agree with the ranges in OnSelect; otherwise the editor could offer
    // numbers that IsValidSetInterval refuses.
    switch (AnSetType) {
    case SET_ANYPRIVARS:
        m_nMaxVecNo = ScopeNumPriVars(*m_pScopeInfo);
        break;
    case SET_ANYSECVARS:
        m_nMaxVecNo = bRaw3D ? m_pScopeInfo->GetMaxCol() : ScopeNumSecVars(*m_pScopeInfo);
        break;
    default:
        // The Y-variable sets of a three-way table; on any other scope its variables.
        m_nMaxVecNo = bRaw3D ? ScopeNumYVars(*m_pScopeInfo) : m_pScopeInfo->GetMaxCol();
        break;
    }
}

int CModifySetDlg::DoModal()
{
    const Runner& run = TheRunner();
    return run ? run(*this) : plat::IDCANCEL;
}

const CModifySetDlg::SCtrlState& CModifySetDlg::Ctrl(int nId) const
{
    // A control that was never changed reads as this shared default. Looking it up does not add an
    // entry to the map.
    static const SCtrlState kDefault;
    const auto it = m_ctrls.find(nId);
    return it == m_ctrls.end() ? kDefault : it->second;
}

void CModifySetDlg::SetText(int nId, std::string s)
{
    SCtrlState& c = State(nId);
    c.sText = std::move(s);
    // Marks that a text was set, so that an empty text can be told from none at all.
    c.bHasText = true;
}

void CModifySetDlg::Focus(int nId, int32_t nFrom, int32_t nTo)
{
    // One request is held at a time, and a later one replaces it.
    m_focus = SFocusRequest{nId, nFrom, nTo};
}

// Marks the single wrong character when its 0-based position is known: position 4 selects from 4
// to 5. A negative position means no particular character, and the field gets the focus without a
// chosen range.
void CModifySetDlg::FocusIntervalError(int32_t nErrPos)
{
    if (nErrPos >= 0)
        Focus(IDC_INTERVAL, nErrPos, nErrPos + 1);
    else
        Focus(IDC_INTERVAL);
}

// Hands the request over once and clears it, so the same focus change is not carried out twice.
// TakeBeep works in the same way.
CModifySetDlg::SFocusRequest CModifySetDlg::TakeFocusRequest()
{
    const SFocusRequest r = m_focus;
    m_focus = SFocusRequest();
    return r;
}

bool CModifySetDlg::TakeBeep()
{
    const bool b = m_bBeep;
    m_bBeep = false;
    return b;
}

// ---- opening -----------------------------------------------------------------------------------

void CModifySetDlg::OnInitDialog()
{
    CHourglass wait;
    // Keeps the starting interval as the set to which the interaction terms belong.
    // OnKillFocusInterval needs it to carry the terms over at the first change.
    m_CurSet.SetInterval(m_sInterval);
    SetText(IDC_INTERVAL_GROUP, "Interval (valid range is 1 through " + Num(m_nMaxVecNo) + ")");
    if (m_bIsVarSet) {
        SetText(IDC_ALL, "&All variables");
        SetText(IDC_SELECTED, "Sele&cted variables in the currently active Editor");
        SetText(IDC_FROM_LABEL, "variables, counting &from");
    } else {
        SetText(IDC_ALL, "&All samples");
        SetText(IDC_SELECTED, "Sele&cted samples in the currently active Editor");
        SetText(IDC_FROM_LABEL, "samples, counting &from");
    }
    Focus(IDC_NAME);

    if (m_bIsVarSet) {
        Show(IDC_CATVARSETS, false);
        Show(IDC_CATVAR, false);
        // Effects can be chosen only while the set type is open.
        Enable(IDC_EFFECTS, !m_bFixedSetType);
        Enable(IDC_SELECT_EFFECTS, !m_bFixedSetType);
    } else {
        SetText(IDC_EFFECTS_GROUP, "Advanced");
        Enable(IDC_CATVARSETS, m_bNewSet);
        Enable(IDC_CATVAR, false);
        Show(IDC_DATATYPE, false);
        Show(IDC_DATATYPE_LABEL, false);
        Show(IDC_EFFECTS, false);
        Show(IDC_SELECT_EFFECTS, false);
    }

    bool bSelection = false;
    if (m_pScopeInfo) {
        if (std::unique_ptr<CSet> sel = m_pScopeInfo->CreateSelectionSet(); sel && !sel->IsEmpty()) {
            // The sign of the type is ignored. The selection button is enabled only if the
            // selection is of the dialog's own kind: a selection of type 25 counts in a sample
            // dialog but not in a variable dialog.
            const int32_t t = std::abs(sel->GetSetType());
            bSelection = m_bIsVarSet ? (t >= 1 && t <= 20) : (t >= 21 && t <= 37);
        }
    }
    Enable(IDC_SELECTED, bSelection);

    m_sEvery = "2";
    m_sFrom = "1";
    // These stay disabled until OnRadio is called with a choice. The -1 below stands for no choice
    // made.
    for (int id : {IDC_EVERY, IDC_EVERY_SPIN, IDC_FROM, IDC_FROM_SPIN, IDC_UPDATE})
        Enable(id, false);
    m_nSpecialInterval = -1;

    m_DataTypes.clear();
    if (m_bIsVarSet) {
        m_DataTypes = {{"Non-Spectra", 0}, {"Spectra", 1}};
        // A data type other than 1 is shown as the first entry.
        m_nDataTypeSel = m_nDataType == 1 ? 1 : 0;
        FillEffectsList();
    } else {
        m_DataTypes = {{"n/a", 0}};
        m_nDataTypeSel = 0;
    }

    m_CatVars.clear();
    m_nCatVarSel = -1;
    if (!m_bIsVarSet && m_pScopeInfo) {
        CSet numbers;
        std::unique_ptr<std::vector<std::string>> names = m_pScopeInfo->GetCatVarNameList(&numbers);
        if (names) {
            // Names count from 0 and set members from 1, so the name at index 1 belongs to the
            // second member. Both must come from the same call to stay paired.
            for (size_t i = 0; i < names->size(); ++i)
                m_CatVars.push_back({(*names)[i], numbers.GetMemberFromIndex(static_cast<int32_t>(i) + 1)});
            if (!m_CatVars.empty())
                m_nCatVarSel = 0;
        } else {
            Enable(IDC_CATVARSETS, false);
        }
    }

    // Must come after the settings above, because it overrides some of them, such as an enabled
    // selection button.
    if (m_bReadOnly) {
        for (int id : {IDC_DATATYPE, IDC_SELECT, IDC_ALL, IDC_SELECTED, IDC_EVERY_RADIO, IDC_FROM_LABEL,
                       IDC_SELECT_EFFECTS})
            Enable(id, false);
        Show(IDC_OK, false);
        SetText(IDC_CANCEL, "Close");
    }
}

// ---- special intervals ---------------------------------------------------------------------------

void CModifySetDlg::OnRadio(int nSpecial)
{
    m_nSpecialInterval = nSpecial;
    // The spacing fields matter only for choice 2, every n-th number. The update button needs one
    // of the choices 0 to 2.
    const bool bEvery = nSpecial == 2;
    for (int id : {IDC_EVERY, IDC_EVERY_SPIN, IDC_FROM, IDC_FROM_SPIN})
        Enable(id, bEvery);
    Enable(IDC_UPDATE, nSpecial >= 0 && nSpecial <= 2);
}

// Replaces the interval text by the chosen special interval: everything, the current selection, or
// every n-th number. Any other choice clears it.
void CModifySetDlg::OnUpdate()
{
    switch (m_nSpecialInterval) {
    case 0:
        // A limit of 12 gives "1-12", a limit of 1 just "1", and a limit below 1 an empty text.
        m_sInterval = m_nMaxVecNo == 1 ? "1" : (m_nMaxVecNo < 1 ? "" : "1-" + Num(m_nMaxVecNo));
        break;
    case 1: {
        std::unique_ptr<CSet> sel = m_pScopeInfo ? m_pScopeInfo->CreateSelectionSet() : nullptr;
        m_sInterval = sel ? sel->GetIntervalString() : std::string();
        break;
    }
    case 2: {
        int64_t n = 0, m = 0;
        if (!ReadUnsigned(m_sEvery, n) || !ReadUnsigned(m_sFrom, m)) {
            // Unreadable input only asks for a beep. The return skips the code below, so the
            // interval stays as it was.
            m_bBeep = true;
            return;
        }
        std::string s;
        // Every 3 from 2 with a limit of 10 gives "2,5,8". A step below 2 or above the limit gives
        // an empty interval.
        if (n > 1 && n <= m_nMaxVecNo) {
            s = Num(m);
            for (int64_t v = m + n; v <= m_nMaxVecNo; v += n)
                s += "," + Num(v);
        }
        m_sInterval = s;
        break;
    }
    default:
        m_sInterval.clear();
        break;
    }
    // The new text takes the same path as typed text, so it is cut to the valid range and the
    // effects follow it.
    OnKillFocusInterval();
}

// Brings the step to a usable value: with a limit of 20, "50" becomes "20", while "1" or a text
// that is no number becomes "2".
void CModifySetDlg::OnKillFocusEvery()
{
    int64_t n = 0;
    if (ReadUnsigned(m_sEvery, n) && n > 1)
        m_sEvery = Num(std::min<int64_t>(n, m_nMaxVecNo));
    else
        m_sEvery = "2";
}

void CModifySetDlg::OnKillFocusFrom()
{
    int64_t m = 0;
    // Unlike the step, the start may be 1. Zero and unreadable texts fall back to it, and larger
    // numbers are cut to the limit.
    if (ReadUnsigned(m_sFrom, m) && m > 0)
        m_sFrom = Num(std::min<int64_t>(m, m_nMaxVecNo));
    else
        m_sFrom = "1";
}

// ---- the interval ----------------------------------------------------------------------------------

void CModifySetDlg::OnKillFocusInterval()
{
    // An invalid text is left as typed, without a message, so that it can be corrected. The
    // message comes from IsValidSetInterval when the user goes on.
    if (!CSet::IsValid(m_sInterval))
        return;
    CHourglass wait("Simplifying set interval...");
    const CSet parsed(m_sInterval);
    // Numbers outside the range are dropped silently: with a limit of 10, "8-14" becomes "8-10".
    CSet within = m_nMaxVecNo >= 1 ? parsed.GetSubSet(1, m_nMaxVecNo) : CSet();
    m_sInterval = within.GetIntervalString();
    if (!m_bIsVarSet)
        return;
    // Terms without variables have no meaning, so both the terms and the remembered set are
    // emptied.
    if (within.IsEmpty()) {
        m_VarInteractions.RemoveAll();
        m_CurSet = CSet();
    } else {
        // Carries the terms from the old set to the new one. m_CurSet must still be the old set
        // here, so it is replaced only further down.
        if (!m_CurSet.IsEmpty())
            m_VarInteractions = m_VarInteractions.MapBetweenSets(m_CurSet, within);
        // The subset counts positions in the set, not variable numbers: for the interval "3,7,9"
        // it is 1 to 3. Above the size limit, only variables that already occur in terms are kept
        // in it.
        if (within.GetSize() <= MAXNUM_INTSQU_MAINVARS)
            m_VarInteractions.SetSelectionSubSet(CSet(1, within.GetSize()));
        else
            m_VarInteractions.SetSelectionSubSet(m_VarInteractions.GetTermVariables());
        m_CurSet = within;
        m_CurSet.RemoveIntSquTerms();
    }
    FillEffectsList();
}

// Checks the syntax first, then the range, and tells the user which one failed. pnErrPos gets a
// position only for a syntax error and is -1 otherwise. An empty interval passes, so callers that
// need members must test for that themselves.
bool CModifySetDlg::IsValidSetInterval(const char* AsInterval, int32_t* pnErrPos)
{
    if (!VCHECK_EXPR(AsInterval != nullptr, "AsInterval != NULL", "CModifySetDlg::IsValidSetInterval-1"))
        return false;
    CHourglass wait("Validating set interval...");
    if (pnErrPos)
        *pnErrPos = -1;
    int32_t nErr = -1;
    if (!CSet::IsValid(AsInterval, &nErr)) {
        if (pnErrPos)
            *pnErrPos = nErr;
        InformationMsg("%s", "You have specified an invalid set interval. Please retype");
        return false;
    }
    const CSet set(AsInterval);
    // The emptiness test comes first so that the smallest and largest members are read only from a
    // set that has some.
    if (!set.IsEmpty() && (set.GetMin() < 1 || set.GetMax() > m_nMaxVecNo)) {
        InformationMsg("Set interval must be within the range 1 - %ld.\nPlease retype",
                       static_cast<long>(m_nMaxVecNo));
        return false;
    }
    return true;
}

bool CModifySetDlg::IsValidSetName(const char* AsName)
{
    if (!VCHECK_EXPR(AsName != nullptr, "AsName != NULL", "CModifySetDlg::IsValidSetName-1"))
        return false;
    const std::string sName = AsName;
    const CSet* existing = nullptr;
    // Only sets of the dialog's own kind are searched, so a variable set and a sample set may
    // share a name as far as this check goes.
    if (m_pScopeInfo)
        existing = m_bIsVarSet ? m_pScopeInfo->GetVarSet(sName) : m_pScopeInfo->GetSamSet(sName);
    if (existing) {
        InformationMsg("%s set %s already exists.\nPlease use a different name",
                       m_bIsVarSet ? "Variable" : "Sample", sName.c_str());
        return false;
    }
    if (sName.find('|') != std::string::npos) {
        InformationMsg("%s", "The set name contains an invalid character, \"|\". Please retype");
        return false;
    }
    return true;
}

void CModifySetDlg::FillEffectsList()
{
    if (!VCHECK(m_bIsVarSet, "CModifySetDlg::FillEffectsList-1"))
        return;
    // The list is emptied before the tests below, so that an early return cannot leave names from
    // an earlier interval on show.
    m_Effects.clear();
    if (!CSet::IsValid(m_sInterval) || !m_pScopeInfo)
        return;
    const CSet set(m_sInterval);
    if (set.IsEmpty() || m_VarInteractions.IsEmpty())
        return;
    CInteractionTermSet terms;
    // The terms are read by position for a set of this size, and the set then supplies the
    // variables for their names. Both steps must therefore use the same set.
    m_VarInteractions.ReadSelectedInteractions(set.GetSize(), &terms);
    if (std::unique_ptr<std::vector<std::string>> names =
            m_pScopeInfo->BuildInteractionNameList(set, terms, 81, -1))
        m_Effects = *names;
}

// ---- the category-level sets ---------------------------------------------------------------------

void CModifySetDlg::OnCreateCatVarSets(bool bChecked)
{
    m_bCreateCatVarSets = bChecked;
    Enable(IDC_CATVAR, bChecked);
    // The name and interval are not used in this mode, because OnOK returns before it checks them.
    for (int id : {IDC_NAME, IDC_INTERVAL, IDC_SELECT, IDC_ALL, IDC_SELECTED, IDC_EVERY_RADIO, IDC_FROM_LABEL,
                   IDC_EVERY, IDC_EVERY_SPIN, IDC_FROM, IDC_FROM_SPIN, IDC_UPDATE})
        Enable(id, !bChecked);
}

// ---- the grid selection and the effects ----------------------------------------------------------

void CModifySetDlg::OnSelect()
{
    if (!m_pScopeInfo)
        return;
    int32_t nErr = -1;
    // The text is checked before it is parsed into the current selection, and a failed check
    // returns before the editor is opened.
    if (!IsValidSetInterval(m_sInterval.c_str(), &nErr)) {
        FocusIntervalError(nErr);
        return;
    }
    CSet range;
    CSet current(m_sInterval);
    CSet excluded;
    int nOrientation = 2;
    if (m_bIsVarSet) {
        nOrientation = 1;
        current.SetSetType(SET_ANYVARS);
        const bool bRaw3D = IsRaw3DScope(*m_pScopeInfo);
        int32_t nMax = 0;
        // The range offered follows the set type, as in the constructor. The SET_ALL types share
        // the limits of their SET_ANY partners.
        switch (m_nSetType) {
        case SET_ANYPRIVARS:
        case SET_ALLPRIVARS:
            nMax = ScopeNumPriVars(*m_pScopeInfo);
            break;
        case SET_ANYSECVARS:
        case SET_ALLSECVARS:
            nMax = bRaw3D ? m_pScopeInfo->GetMaxCol() : ScopeNumSecVars(*m_pScopeInfo);
            break;
        default:
            nMax = bRaw3D ? ScopeNumYVars(*m_pScopeInfo) : m_pScopeInfo->GetMaxCol();
            break;
        }
        // With nothing to offer, the range is left without an interval, which avoids one running
        // from 1 to 0.
        if (nMax >= 1)
            range.SetInterval(1, nMax);
        range.SetSetType(m_nSetType);
    } else {
        current.SetSetType(SET_ANYSAMS);
        range.SetSetType(SET_ANYSAMS);
        if (m_pScopeInfo->GetMaxRow() >= 1)
            range.SetInterval(1, m_pScopeInfo->GetMaxRow());
    }
    // The interval is taken over only when the selection reports success, but the clean-up below
    // runs in both cases.
    if (m_pScopeInfo->SelectFromEditorDlg(nOrientation, true, range, current, &excluded, false, 0))
        m_sInterval = current.GetIntervalString();
    OnKillFocusInterval();
    Focus(IDC_INTERVAL);
}

void CModifySetDlg::OnSelectEffects()
{
    if (!m_pScopeInfo)
        return;
    int32_t nErr = -1;
    if (!IsValidSetInterval(m_sInterval.c_str(), &nErr)) {
        FocusIntervalError(nErr);
        return;
    }
    CSet set(m_sInterval);
    // Effects are built from the variables of the set, so an empty interval, which the check above
    // accepts, is refused here.
    if (set.IsEmpty()) {
        InformationMsg("%s", "You must enter a set interval before selecting interaction and square effects");
        Focus(IDC_INTERVAL);
        return;
    }
    const int32_t nDesignVars = m_pScopeInfo->GetNumDesignVars();
    if (nDesignVars > 0) {
        int32_t nIn = 0;
        // Design variables are the numbers 1 to nDesignVars. With three of them, the interval
        // "2-5" contains two, 2 and 3, and is refused.
        for (int32_t v = 1; v <= nDesignVars; ++v)
            nIn += set.HasMember(v) ? 1 : 0;
        if (nIn > 0) {
            InformationMsg(
                "The current set interval contains %ld design variable(s).\nYou are not allowed to "
                "select effects on sets with design variables",
                static_cast<long>(nIn));
            Focus(IDC_INTERVAL);
            return;
        }
    }
    CHourglass wait;
    // The selector works on the terms inside the local set. They are copied back only if it
    // returns true, so cancelling, or having no selector installed, leaves the dialog's terms as
    // they were.
    set.GetVarInteractions() = m_VarInteractions;
    const EffectsSelector& select = TheEffectsSelector();
    if (select && select(*m_pScopeInfo, set)) {
        m_VarInteractions = set.GetVarInteractions();
        FillEffectsList();
    }
}

// ---- OK ------------------------------------------------------------------------------------------

bool CModifySetDlg::OnOK()
{
    // Returns true only when the dialog may close with its values accepted. A read-only dialog
    // never accepts, even if this is called without a visible button.
    if (m_bReadOnly)
        return false;
    CHourglass wait;
    // Blanks are removed first, so a name of blanks only counts as missing and the name check sees
    // the final text.
    m_sSetName = Trim(m_sSetName);
    if (m_bCreateCatVarSets) {
        // The index is tested because it is -1 when there are no category variables to choose
        // from.
        if (m_nCatVarSel < 0 || m_nCatVarSel >= static_cast<int>(m_CatVars.size())) {
            InformationMsg("%s", "No category variable is selected");
            return false;
        }
        // Hands back the variable's number in place of its position in the list. The name and
        // interval are deliberately not checked on this path.
        m_nCatVarNo = m_CatVars[static_cast<size_t>(m_nCatVarSel)].nData;
        return true;
    }
    if (m_sSetName.empty()) {
        InformationMsg("%s", "No set name specified");
        Focus(IDC_NAME);
        return false;
    }
    // The checks stop at the first failure and move the focus to the field at fault, so the user
    // sees one message at a time.
    if (!IsValidSetName(m_sSetName.c_str())) {
        Focus(IDC_NAME);
        return false;
    }
    int32_t nErr = -1;
    if (!IsValidSetInterval(m_sInterval.c_str(), &nErr)) {
        FocusIntervalError(nErr);
        return false;
    }
    // A long interval is kept whole when the table is saved, so there is nothing to warn about.
    if (m_bIsVarSet && m_nDataTypeSel >= 0 && m_nDataTypeSel < static_cast<int>(m_DataTypes.size()))
        m_nDataType = m_DataTypes[static_cast<size_t>(m_nDataTypeSel)].nData;
    return true;
}
