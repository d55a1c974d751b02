/*
 * Drives a set editor without a window of its own: a runner installed from outside shows the
 * dialog and calls the handlers here. OnInitDialog copies the scope's set lists and default
 * places, then fills the rows; choosing an orientation or type refills them. Adding, modifying and
 * removing work directly on the scope's lists, so OnOK merely drops the copies while OnCancel
 * moves them back. Rows hold plain pointers to sets owned by those lists, which is why changes to
 * a list are followed by a refill and, where a set should stay current, by SelectSet.
 */
#include "scopes/SetEditor.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "scopes/ModifySet.h"
#include "scopes/ScopeInfo.h"
#include "scopes/SetEditorScope.h"

#include <algorithm>
#include <cctype>

namespace {

// The runner is shared by the dialogs of the whole program and stays empty until SetRunner is
// called. A static inside the function is built at first use, so the order in which source files
// are initialised does not matter.
CSetEditorDlg::Runner& TheRunner()
{
    static CSetEditorDlg::Runner r;
    return r;
}

std::function<bool()>& TheConfirmDeletion()
{
    static std::function<bool()> f;
    return f;
}

/// Case-insensitive order of two names (ASCII letters), as the list keeps its rows.
bool NameLess(const std::string& a, const std::string& b)
{
    // The casts matter: tolower on a negative char is undefined behaviour.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool SameNameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// The 1-based place of a set in its list; 0 when it is not there.
int32_t PlaceOf(const CSetList& list, const CSet* pSet)
{
    // Sets are compared by address, not by name, so two sets with equal names are kept apart.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == pSet)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

/// The 1-based place of the first set of the type; 0 when none.
int32_t PlaceOfType(const CSetList& list, int32_t nType)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->GetSetType() == nType)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

CSetList CopyList(const CSetList& list)
{
    CSetList copy;
    copy.reserve(list.size());
    // A deep copy, so later edits to the live sets do not reach it. An empty slot becomes a
    // default set, which keeps the 1-based places of the others unchanged.
    for (const auto& p : list)
        copy.push_back(std::make_unique<CSet>(p ? *p : CSet()));
    return copy;
}

const char* kVarSets = "Variable Sets";
const char* kSamSets = "Sample Sets";
const char* kPriSets = "Primary Variable Sets";
const char* kSecSets = "Secondary Variable Sets";
const char* kYSets = "Y Variable Sets";

} // namespace

void CSetEditorDlg::SetRunner(Runner runner)
{
    TheRunner() = std::move(runner);
}

void CSetEditorDlg::SetConfirmDeletion(std::function<bool()> confirm)
{
    TheConfirmDeletion() = std::move(confirm);
}

CSetEditorDlg::CSetEditorDlg(CScopeInfo* ApScopeInfo, int32_t AnDefaultSetType, const char* AsDefaultSetName,
                             void* pParent)
    : m_pParent(pParent)
{
    VCHECK_EXPR(AsDefaultSetName != nullptr, "AsDefaultSetName != NULL", "CSetEditorDlg::CSetEditorDlg-1");
    VCHECK_EXPR(ApScopeInfo != nullptr, "ApScopeInfo != NULL", "CSetEditorDlg::CSetEditorDlg-2");
    m_pScopeInfo = ApScopeInfo;
    m_nDefaultSetType = AnDefaultSetType;
    // A null name is stored as an empty one, which OnInitDialog takes as no wish for a preselected
    // row.
    m_sDefaultSetName = AsDefaultSetName ? AsDefaultSetName : "";
    m_bRaw3DScope = ApScopeInfo && IsRaw3DScope(*ApScopeInfo);
    m_bPriSecDefault = AnDefaultSetType == SET_ANYPRIVARS || AnDefaultSetType == SET_ANYSECVARS;
}

CSetEditorDlg::~CSetEditorDlg() = default;

int CSetEditorDlg::DoModal()
{
    // Without a runner the dialog counts as cancelled, and RunSetEditorModel then returns false.
    const Runner& run = TheRunner();
    return run ? run(*this) : plat::IDCANCEL;
}

// ---- combos --------------------------------------------------------------------------------------

int32_t CSetEditorDlg::GetShownSetOrientation() const
{
    // The -1 returned for a bad index is no known orientation: ListOf answers it with null, and
    // the fill functions leave the list empty.
    if (!VCHECK_EXPR(m_nOrientationSel >= 0 && m_nOrientationSel < static_cast<int>(m_Orientations.size()),
                     "iCurSel != CB_ERR", "CSetEditorDlg::GetShownSetOrientation-1"))
        return -1;
    return m_Orientations[static_cast<size_t>(m_nOrientationSel)].nData;
}

int32_t CSetEditorDlg::GetShownSetType() const
{
    if (!VCHECK_EXPR(m_nTypeSel >= 0 && m_nTypeSel < static_cast<int>(m_Types.size()), "iCurSel != CB_ERR",
                     "CSetEditorDlg::GetShownSetType-1"))
        return -1;
    return m_Types[static_cast<size_t>(m_nTypeSel)].nData;
}

// ---- opening -------------------------------------------------------------------------------------

void CSetEditorDlg::OnInitDialog()
{
    if (!m_pScopeInfo)
        return;
    // Three-way mode splits the variable sets into primary and secondary ones and may add Y sets;
    // otherwise there is one entry for variables and one for samples.
    const bool b3D = IsThreeWayMode();
    m_Orientations.clear();
    if (b3D) {
        m_Orientations.push_back({kPriSets, SET_ANYPRIVARS});
        m_Orientations.push_back({kSecSets, SET_ANYSECVARS});
        if (m_bYVarSetsEnabled)
            m_Orientations.push_back({kYSets, SET_ANYVARS});
    } else {
        m_Orientations.push_back({kVarSets, SET_ANYVARS});
    }
    m_Orientations.push_back({kSamSets, SET_ANYSAMS});
    // Sorting moves the entries: three-way mode shows Primary, Sample, Secondary, then Y. The
    // wanted entry is therefore looked up by its text below, not by the order of insertion.
    std::stable_sort(m_Orientations.begin(), m_Orientations.end(),
                     [](const SEntry& a, const SEntry& b) { return NameLess(a.sText, b.sText); });

    // The initial orientation; one the editor does not offer shows the first entry.
    std::string sWanted;
    if (m_nDefaultSetType == SET_ANYSAMS)
        sWanted = kSamSets;
    else if (!b3D)
        sWanted = kVarSets;
    else if (m_nDefaultSetType == SET_ANYPRIVARS)
        sWanted = kPriSets;
    else if (m_nDefaultSetType == SET_ANYSECVARS)
        sWanted = kSecSets;
    else if (m_nDefaultSetType == SET_ANYVARS)
        sWanted = kYSets;
    // Index 0 is the fallback. For example, SET_ANYVARS in three-way mode with Y sets disabled
    // finds no match and opens on the primary variable sets.
    m_nOrientationSel = 0;
    for (size_t i = 0; i < m_Orientations.size(); ++i)
        if (m_Orientations[i].sText == sWanted)
            m_nOrientationSel = static_cast<int>(i);

    m_Types = {{"Predefined", SET_PREDEF}, {"Userdefined", SET_USERDEF}};
    // Opens on "Userdefined", the type for which sets can be added and removed.
    m_nTypeSel = 1;

    // These copies must be taken before any handler can touch the live lists, as OnCancel has
    // nothing else to restore from.
    m_lSavedVarSets = CopyList(m_pScopeInfo->GetVarSets());
    m_lSavedSamSets = CopyList(m_pScopeInfo->GetSamSets());
    if (b3D && m_bYVarSetsEnabled)
        if (CSetList* y = ScopeYVarSets(*m_pScopeInfo))
            m_lSavedYVarSets = CopyList(*y);
    // The defaults are 1-based places in the lists, so they are only meaningful together with the
    // lists copied above.
    m_anSavedDefaults[0] = m_pScopeInfo->GetDefXVarSet();
    m_anSavedDefaults[1] = m_pScopeInfo->GetDefYVarSet();
    m_anSavedDefaults[2] = m_pScopeInfo->GetDefSamSet();
    m_anSavedDefaults[3] = ScopeDefPriXVarSet(*m_pScopeInfo);

    std::copy(std::begin(m_anInitColWidths), std::end(m_anInitColWidths), std::begin(m_anColWidths));
    // The marker -1 means that the data type column is visible. It and the widths must be set
    // before the next call, which may fold that column away.
    m_nHiddenColWidth = -1;
    OnSelChangeOrientation(m_nOrientationSel);

    // Only the rows just filled are searched, so the name of a predefined set is not found here
    // and nothing gets selected.
    if (!m_sDefaultSetName.empty())
        if (const int r = FindRow(m_sDefaultSetName); r >= 0)
            OnItemChanged(r);
}

void CSetEditorDlg::SetInitialColWidths(int nName, int nDataType, int nSize)
{
    m_anInitColWidths[0] = nName;
    m_anInitColWidths[1] = nDataType;
    m_anInitColWidths[2] = nSize;
}

void CSetEditorDlg::OnSelChangeType(int nSel)
{
    // An index outside the combo keeps the previous type, but the rows are still rebuilt.
    if (nSel >= 0 && nSel < static_cast<int>(m_Types.size()))
        m_nTypeSel = nSel;
    Refill();
}

void CSetEditorDlg::OnSelChangeOrientation(int nSel)
{
    if (nSel >= 0 && nSel < static_cast<int>(m_Orientations.size()))
        m_nOrientationSel = nSel;
    const int32_t o = GetShownSetOrientation();
    const bool bVar = o == SET_ANYVARS || o == SET_ANYPRIVARS || o == SET_ANYSECVARS;
    m_Rows.clear();
    if (bVar) {
        // Sample sets have no data type, so that column's width is lent to the name column. Widths
        // 100, 60, 40 become 160, 0, 40 for samples and return to 100, 60, 40 for variables.
        // Testing the marker keeps a second choice of the same kind from moving the width twice.
        if (m_nHiddenColWidth != -1) {
            m_anColWidths[1] = m_nHiddenColWidth;
            m_anColWidths[0] -= m_nHiddenColWidth;
            m_nHiddenColWidth = -1;
        }
    } else if (m_nHiddenColWidth == -1) {
        m_nHiddenColWidth = m_anColWidths[1];
        m_anColWidths[1] = 0;
        m_anColWidths[0] += m_nHiddenColWidth;
    }
    Refill();
}

// ---- the list ------------------------------------------------------------------------------------

CSetList* CSetEditorDlg::ListOf(int32_t nOrientation) const
{
    // Returns a pointer into the scope, not a copy, so callers change the live list. Null means no
    // scope, an unknown orientation or no Y list.
    if (!m_pScopeInfo)
        return nullptr;
    switch (nOrientation) {
    case SET_ANYSAMS:
        return &m_pScopeInfo->GetSamSets();
    case SET_ANYPRIVARS:
    // Primary and secondary sets share one list and differ only by set type; places in it
    // therefore count both kinds.
    case SET_ANYSECVARS:
        return &m_pScopeInfo->GetVarSets();
    case SET_ANYVARS:
        // The same orientation value means the Y list in three-way mode and the ordinary variable
        // list otherwise.
        return IsThreeWayMode() ? ScopeYVarSets(*m_pScopeInfo) : &m_pScopeInfo->GetVarSets();
    default:
        return nullptr;
    }
}

void CSetEditorDlg::Refill()
{
    if (IsThreeWayMode())
        Fill3dSetList();
    else
        FillSetList();
}

void CSetEditorDlg::SetRowsFrom(const CSetList& list, bool bVarCells,
                                const std::function<bool(const CSet&)>& listed)
{
    m_Rows.clear();
    for (const auto& p : list) {
        // Skipped entries and the sort below make a row number differ from the place in the list.
        // Code that needs the place goes through pSet and PlaceOf.
        if (!p || p->IsHidden() || !listed(*p))
            continue;
        SRow r;
        r.sName = p->GetSetName();
        // Borrowed pointer: it is valid only while the list still owns the set.
        r.pSet = p.get();
        if (bVarCells) {
            r.sDataType = p->GetSpectraFlag() == 1 ? "Spectra" : "Non-Spectra";
            // A set of 12 variables with 3 interaction or square terms shows "12+3"; without such
            // terms it shows "12".
            r.sSize = p->HasIntSquTerms()
                          ? std::to_string(p->GetSize()) + "+" + std::to_string(p->GetNumIntSquTerms())
                          : std::to_string(p->GetSize());
        } else {
            r.sDataType = "n/a";
            r.sSize = std::to_string(p->GetSize());
        }
        r.sInterval = p->GetIntervalString(4999);
        m_Rows.push_back(std::move(r));
    }
    std::stable_sort(m_Rows.begin(), m_Rows.end(),
                     [](const SRow& a, const SRow& b) { return NameLess(a.sName, b.sName); });
}

void CSetEditorDlg::FillSetList()
{
    CHourglass wait;
    m_Rows.clear();
    const int32_t o = GetShownSetOrientation();
    const bool bUser = GetShownSetType() == SET_USERDEF;
    // Outside three-way mode the orientation combo offers just these two values. A failed check
    // leaves the rows empty.
    if (VCHECK_EXPR(o == SET_ANYVARS || o == SET_ANYSAMS, "nSetOrientation is known",
                    "CSetEditorDlg::FillSetList-1"))
        SetRowsFrom(*ListOf(o), o == SET_ANYVARS,
                    [bUser](const CSet& s) { return IsUserSetType(s.GetSetType()) == bUser; });
    // Row numbers from before the refill mean nothing now, so the selection is dropped along with
    // the buttons that need one. Callers that want a row current must select it afterwards.
    m_nSelRow = -1;
    m_bAddEnabled = bUser;
    m_bRemoveEnabled = false;
    m_bPropertiesEnabled = false;
}

void CSetEditorDlg::Fill3dSetList()
{
    CHourglass wait;
    m_Rows.clear();
    const int32_t o = GetShownSetOrientation();
    const bool bUser = GetShownSetType() == SET_USERDEF;
    // An unknown orientation leaves this at -1, which keeps the list null and makes the check
    // below fail before any row is built.
    int32_t nPredef = -1;
    switch (o) {
    case SET_ANYPRIVARS:
        nPredef = SET_ALLPRIVARS;
        break;
    case SET_ANYSECVARS:
        nPredef = SET_ALLSECVARS;
        break;
    case SET_ANYVARS:
        nPredef = SET_ALLVARS;
        break;
    case SET_ANYSAMS:
        nPredef = SET_ALLSAMS;
        break;
    default:
        break;
    }
    CSetList* list = nPredef >= 0 ? ListOf(o) : nullptr;
    if (VCHECK_EXPR(list != nullptr, "plSetList != NULL", "CSetEditorDlg::Fill3dSetList-1"))
        SetRowsFrom(*list, o != SET_ANYSAMS, [&](const CSet& s) {
            const int32_t t = s.GetSetType();
            // User sets must carry exactly the shown orientation as their type, which is what
            // separates primary from secondary sets in their shared list. On the predefined side
            // the set of selected samples is let through next to the "all" set.
            return bUser ? t == o : (t == nPredef || t == SET_SELECTEDSAMS);
        });
    m_nSelRow = -1;
    m_bAddEnabled = bUser;
    m_bRemoveEnabled = false;
    m_bPropertiesEnabled = false;
}

int CSetEditorDlg::FindRow(const std::string& sName) const
{
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (SameNameNoCase(m_Rows[i].sName, sName))
            return static_cast<int>(i);
    return -1;
}

void CSetEditorDlg::SelectSet(const CSet* pSet)
{
    // Searching by address finds the right row even after sorting or renaming. A set that the
    // current filter does not list clears the selection.
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].pSet == pSet) {
            OnItemChanged(static_cast<int>(i));
            return;
        }
    OnItemChanged(-1);
}

void CSetEditorDlg::OnItemChanged(int nRow)
{
    // An index outside the rows counts as no selection, so callers may pass -1.
    m_nSelRow = nRow >= 0 && nRow < static_cast<int>(m_Rows.size()) ? nRow : -1;
    const bool bSel = m_nSelRow >= 0;
    const bool bUser = GetShownSetType() == SET_USERDEF;
    // Add depends on the type alone, Remove needs a selected user set, and Properties works for
    // predefined sets too.
    m_bAddEnabled = bUser;
    m_bRemoveEnabled = bSel && bUser;
    m_bPropertiesEnabled = bSel;
    if (!bSel)
        return;
    const CSet* p = m_Rows[static_cast<size_t>(m_nSelRow)].pSet;
    if (!VCHECK_EXPR(p != nullptr, "Pos != NULL", "CSetEditorDlg::OnItemchangedListSets-1"))
        return;
    // The answer for the caller changes only for a non-empty set of the orientation that was asked
    // for. With SET_ANYVARS as default, clicking a sample set leaves the earlier chosen name in
    // place.
    if (GetShownSetOrientation() == m_nDefaultSetType && !p->IsEmpty())
        m_sChosenSetName = p->GetSetName();
}

// ---- editing one set -----------------------------------------------------------------------------

bool CSetEditorDlg::EditSet(CSet* ApSet, bool bReadOnly, const char* AsCaption, bool bNewSet,
                            int32_t nSetType, bool b3D)
{
    // Shared by the two-way and three-way editors. The set's values are copied into a dialog and
    // written back only after OK, so a plain cancel leaves the set untouched. True means that
    // ApSet was written.
    if (!VCHECK_EXPR(ApSet != nullptr, "ApSet != NULL",
                     b3D ? "CSetEditorDlg::DoEdit3dSet-1" : "CSetEditorDlg::DoEditSet-1") ||
        !VCHECK_EXPR(AsCaption != nullptr, "AsCaption != NULL",
                     b3D ? "CSetEditorDlg::DoEdit3dSet-2" : "CSetEditorDlg::DoEditSet-2"))
        return false;
    const int32_t o = GetShownSetOrientation();
    std::unique_ptr<CModifySetDlg> dlg =
        b3D ? std::make_unique<CModifySetDlg>(m_pScopeInfo, AsCaption, o != SET_ANYSAMS, bNewSet, nSetType)
            : std::make_unique<CModifySetDlg>(m_pScopeInfo, AsCaption, o == SET_ANYVARS, bNewSet);
    if (bReadOnly)
        dlg->SetReadOnly();
    {
        // The block ends the hourglass before the modal dialog opens.
        CHourglass wait;
        dlg->m_sSetName = ApSet->GetSetName();
        dlg->m_sInterval = ApSet->GetIntervalString();
        dlg->m_nDataType = ApSet->GetSpectraFlag();
        if (!b3D)
            dlg->m_VarInteractions = ApSet->GetVarInteractions();
    }
    if (dlg->DoModal() != plat::IDOK)
        return false;
    CHourglass wait;
    // Here the dialog asked for new sample sets instead of an edit of ApSet. False makes AddSet
    // discard its new set and ModifySet keep the old contents, so the refill and the changed flag
    // have to be handled here.
    if (dlg->m_bCreateCatVarSets) {
        m_pScopeInfo->CreateSamSetsFromCatVarLevels(dlg->m_nCatVarNo);
        Refill();
        m_bSetsChanged = true;
        return false;
    }
    ApSet->SetSetName(dlg->m_sSetName);
    ApSet->SetInterval(dlg->m_sInterval);
    ApSet->SetSpectraFlag(dlg->m_nDataType);
    if (!b3D) {
        ApSet->GetVarInteractions() = dlg->m_VarInteractions;
    } else if (ApSet->IsPriVarSet()) {
        // The default type follows the edited set. The callers select that set next, and
        // OnItemChanged takes its name as the choice only when the shown orientation equals the
        // default type.
        m_nDefaultSetType = SET_ANYPRIVARS;
    } else if (ApSet->IsSecVarSet()) {
        m_nDefaultSetType = SET_ANYSECVARS;
    }
    return true;
}

bool CSetEditorDlg::DoEditSet(CSet* ApSet, bool bReadOnly, const char* AsCaption, bool bNewSet)
{
    // The set type 0 is a filler: EditSet passes nSetType on only in three-way mode.
    return EditSet(ApSet, bReadOnly, AsCaption, bNewSet, 0, false);
}

bool CSetEditorDlg::DoEdit3dSet(CSet* ApSet, bool bReadOnly, const char* AsCaption, bool bNewSet,
                                int32_t nSetType)
{
    return EditSet(ApSet, bReadOnly, AsCaption, bNewSet, nSetType, true);
}

// ---- the buttons ---------------------------------------------------------------------------------

bool CSetEditorDlg::HasSetNamed(int32_t nOrientation, const std::string& sName) const
{
    if (!m_pScopeInfo)
        return false;
    // Names are checked within one kind only, so a variable set and a sample set may share a name.
    if (!IsThreeWayMode())
        return nOrientation == SET_ANYVARS ? m_pScopeInfo->GetVarSet(sName) != nullptr
                                           : m_pScopeInfo->GetSamSet(sName) != nullptr;
    switch (nOrientation) {
    case SET_ANYPRIVARS:
        return ScopePriVarSet(*m_pScopeInfo, sName) != nullptr;
    case SET_ANYSECVARS:
        return m_pScopeInfo->GetVarSet(sName) != nullptr;
    case SET_ANYVARS:
        // Without a three-way data-table scope the first name is taken unchecked.
        return m_bRaw3DScope && ScopeYVarSet(*m_pScopeInfo, sName) != nullptr;
    default:
        return m_pScopeInfo->GetSamSet(sName) != nullptr;
    }
}

void CSetEditorDlg::AddSet(int32_t o)
{
    const bool b3D = IsThreeWayMode();
    auto set = std::make_unique<CSet>();
    set->Initialize();
    std::string sName;
    // Takes the lowest free number: if "<New Set 1>" exists and "<New Set 2>" does not, the new
    // set is number 2, even when 3 is taken.
    for (int64_t n = 1;; ++n) {
        sName = "<New Set " + std::to_string(n) + ">";
        if (!HasSetNamed(o, sName))
            break;
    }
    set->SetSetName(sName);
    // In three-way mode the orientation itself becomes the set type, which Fill3dSetList later
    // compares to list the set.
    set->SetSetType(b3D ? o : (o == SET_ANYVARS ? SET_ANYVARS : SET_ANYSAMS));
    set->RemoveIntSquTerms();
    const char* sCaption = "New Sample Set";
    if (o == SET_ANYVARS)
        sCaption = b3D ? "New Y Variable Set" : "New Variable Set";
    else if (o == SET_ANYPRIVARS)
        sCaption = "New Primary Variable Set";
    else if (o == SET_ANYSECVARS)
        sCaption = "New Secondary Variable Set";
    // The set is not in the list yet and still belongs to this function, so a cancel or an
    // exception destroys it without touching the scope.
    const bool bOk =
        b3D ? DoEdit3dSet(set.get(), false, sCaption, true, o) : DoEditSet(set.get(), false, sCaption, true);
    if (!bOk)
        return;
    CSetList* list = ListOf(o);
    if (!VCHECK_EXPR(list != nullptr, "plSetList != NULL", "CSetEditorDlg::Add3dSet-1"))
        return;
    // The address is kept because moving the owner into the list empties `set`, while the set
    // itself stays where it is in memory.
    CSet* p = set.get();
    list->push_back(std::move(set));
    Refill();
    m_bSetsChanged = true;
    // Has to follow Refill, which builds the new row and clears the selection.
    SelectSet(p);
}

void CSetEditorDlg::OnButtonAdd()
{
    try {
        AddSet(GetShownSetOrientation());
    } catch (...) {
        // Exceptions end here, so they do not pass through the runner that called the handler.
        ReportCaughtException("Unable to add set", std::current_exception());
    }
}

void CSetEditorDlg::AdjustDefaultsAfterRemoval(const CSetList* pList, int32_t nPlace)
{
    // Expects to be called after the erase, with the place the set had before it.
    if (!m_pScopeInfo || !pList || nPlace < 1)
        return;
    const CSetList* pVar = &m_pScopeInfo->GetVarSets();
    const CSetList* pSam = &m_pScopeInfo->GetSamSets();
    // Outside three-way data the X and Y defaults both point into the variable list, so one
    // removal can move both.
    const CSetList* pY = m_bRaw3DScope ? ScopeYVarSets(*m_pScopeInfo) : pVar;
    auto follow = [&](int32_t n, int32_t nAllType, const std::function<void(int32_t)>& set) {
        // With place 3 removed, a default of 5 becomes 4 and one of 2 stays. A default of 3 goes
        // to the "all" set, looked up in the shortened list so that its place is already the new
        // one; if there is none, the default is left alone.
        if (n > nPlace)
            set(n - 1);
        else if (n == nPlace)
            if (const int32_t all = PlaceOfType(*pList, nAllType); all > 0)
                set(all);
    };
    CScopeInfo& s = *m_pScopeInfo;
    if (pList == pVar)
        follow(s.GetDefXVarSet(), SET_ALLVARS, [&](int32_t n) { s.SetDefXVarSet(n); });
    if (pList == pY)
        follow(s.GetDefYVarSet(), SET_ALLVARS, [&](int32_t n) { s.SetDefYVarSet(n); });
    if (pList == pSam)
        follow(s.GetDefSamSet(), SET_ALLSAMS, [&](int32_t n) { s.SetDefSamSet(n); });
    // The primary default points into the same variable list as the X default and has to follow
    // separately.
    if (pList == pVar && s.Is3D())
        follow(ScopeDefPriXVarSet(s), SET_ALLPRIVARS, [&](int32_t n) { ScopeSetDefPriXVarSet(s, n); });
}

void CSetEditorDlg::DeleteSet(int32_t o)
{
    if (!VCHECK_EXPR(m_nSelRow != -1, "iCurSel != -1", "CSetEditorDlg::OnButtonDelete-1"))
        return;
    CSet* p = m_Rows[static_cast<size_t>(m_nSelRow)].pSet;
    CSetList* list = ListOf(o);
    if (!VCHECK_EXPR(list != nullptr, "plSetList != NULL", "CSetEditorDlg::OnButtonDelete-2"))
        return;
    // Rows are filtered and sorted, so the place in the list has to be found through the address.
    const int32_t nPlace = PlaceOf(*list, p);
    if (!VCHECK_EXPR(nPlace > 0, "Pos != NULL", "CSetEditorDlg::OnButtonDelete-3"))
        return;
    const auto& confirm = TheConfirmDeletion();
    // An unset hook means that the question is asked. A hook returning false skips the question
    // and the set is removed at once.
    if (!confirm || confirm()) {
        const char* sWhat = "sample";
        if (o == SET_ANYVARS)
            sWhat = IsThreeWayMode() ? "y variable" : "variable";
        else if (o == SET_ANYPRIVARS)
            sWhat = "primary variable";
        else if (o == SET_ANYSECVARS)
            sWhat = "secondary variable";
        if (ExclamationNoMsg("Are you sure you want to remove %s set %s?", sWhat, p->GetSetName().c_str()) !=
            plat::IDYES)
            return;
    }
    // This destroys the set, so `p` and its row dangle from here until Refill; the name was read
    // for the question before. The defaults are adjusted after the erase because they need the
    // shortened list.
    list->erase(list->begin() + (nPlace - 1));
    AdjustDefaultsAfterRemoval(list, nPlace);
    // The chosen name is cleared whichever set was removed, so the answer stays empty until
    // another suitable row is selected.
    m_sChosenSetName.clear();
    m_bSetsChanged = true;
    Refill();
}

void CSetEditorDlg::OnButtonDelete()
{
    try {
        DeleteSet(GetShownSetOrientation());
    } catch (...) {
        ReportCaughtException("Unable to remove set", std::current_exception());
    }
}

void CSetEditorDlg::ModifySet(int32_t o)
{
    if (!VCHECK_EXPR(m_nSelRow != -1, "iCurSel != -1", "CSetEditorDlg::OnButtonModify-1"))
        return;
    CSet* p = m_Rows[static_cast<size_t>(m_nSelRow)].pSet;
    CSetList* list = ListOf(o);
    if (!VCHECK_EXPR(list != nullptr, "plSetList != NULL", "CSetEditorDlg::OnButtonModify-2"))
        return;
    const int32_t nPlace = PlaceOf(*list, p);
    if (!VCHECK_EXPR(nPlace > 0, "Pos != NULL", "CSetEditorDlg::OnButtonModify-3"))
        return;
    // Predefined sets go through the same dialog, but only for viewing.
    const bool bReadOnly = GetShownSetType() == SET_PREDEF;
    const bool b3D = IsThreeWayMode();
    const char* sCaption = nullptr;
    switch (o) {
    case SET_ANYPRIVARS:
        sCaption = bReadOnly ? "Primary Variable Set Properties" : "Modify Primary Variable Set";
        break;
    case SET_ANYSECVARS:
        sCaption = bReadOnly ? "Secondary Variable Set Properties" : "Modify Secondary Variable Set";
        break;
    case SET_ANYVARS:
        if (b3D)
            sCaption = bReadOnly ? "Y Variable Set Properties" : "Modify Y Variable Set";
        else
            sCaption = bReadOnly ? "Variable Set Properties" : "Modify Variable Set";
        break;
    default:
        sCaption = bReadOnly ? "Sample Set Properties" : "Modify Sample Set";
        break;
    }
    // A user set leaves its list while it is edited, so that the name check does not meet it, and
    // goes back to its own place afterwards. A predefined set is only shown and stays where it is
    // (taking it out would let the list refresh make a second one).
    std::unique_ptr<CSet> out;
    // The neighbour marks the place to return to, by address, because the edit can add sample sets
    // and shift the numbers. It stays null for the last set.
    const CSet* pNext = nullptr;
    if (!bReadOnly) {
        if (static_cast<size_t>(nPlace) < list->size())
            pNext = (*list)[static_cast<size_t>(nPlace)].get();
        // Ownership moves out first, so the erase removes an empty slot and `p` remains valid.
        out = std::move((*list)[static_cast<size_t>(nPlace) - 1]);
        list->erase(list->begin() + (nPlace - 1));
    }
    // Holds the contents from before the edit, for going back after a cancel or an exception.
    const CSet copy(*p);
    auto putBack = [&]() {
        // Does nothing for a predefined set, which never left the list.
        if (!out)
            return;
        // In A, B, C with B taken out, C is now at place 2, so B goes in at index 1. Without a
        // neighbour the old index is used, cut to the list's size so that the insertion stays
        // within it.
        const int32_t nNext = pNext ? PlaceOf(*list, pNext) : 0;
        const size_t at = nNext > 0 ? static_cast<size_t>(nNext - 1)
                                    : std::min(list->size(), static_cast<size_t>(nPlace - 1));
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(out));
    };
    bool bOk = false;
    try {
        bOk = b3D ? DoEdit3dSet(p, bReadOnly, sCaption, false, o) : DoEditSet(p, bReadOnly, sCaption, false);
    } catch (...) {
        *p = copy;
        // Without this, `out` would destroy the set while the exception unwinds and the list would
        // lose it. The rows are rebuilt before the exception goes on to OnButtonModify.
        putBack();
        Refill();
        throw;
    }
    if (!bOk)
        *p = copy;
    // Must come before Refill: otherwise the set has no row and SelectSet clears the selection.
    putBack();
    if (bOk && !bReadOnly)
        m_bSetsChanged = true;
    Refill();
    // Selects the set after a cancel as well, and finds it under a new name because it goes by
    // address.
    SelectSet(p);
}

void CSetEditorDlg::OnButtonModify()
{
    try {
        ModifySet(GetShownSetOrientation());
    } catch (...) {
        ReportCaughtException("Unable to modify set", std::current_exception());
    }
}

// ---- closing ------------------------------------------------------------------------------------

int CSetEditorDlg::OnOK()
{
    // The edits are already in the scope, so accepting them only means freeing the copies.
    m_lSavedVarSets.clear();
    m_lSavedSamSets.clear();
    m_lSavedYVarSets.clear();
    return plat::IDOK;
}

int CSetEditorDlg::OnCancel()
{
    if (!m_pScopeInfo)
        return plat::IDCANCEL;
    // The list object stays and only its contents are replaced. The live sets are destroyed and
    // the copies take their places, so pointers to sets obtained before the cancel are no longer
    // valid.
    auto restore = [](CSetList& list, CSetList& saved) {
        list.clear();
        for (auto& p : saved)
            list.push_back(std::move(p));
        saved.clear();
    };
    restore(m_pScopeInfo->GetVarSets(), m_lSavedVarSets);
    restore(m_pScopeInfo->GetSamSets(), m_lSavedSamSets);
    if (IsThreeWayMode() && m_bYVarSetsEnabled)
        if (CSetList* y = ScopeYVarSets(*m_pScopeInfo))
            restore(*y, m_lSavedYVarSets);
    CScopeInfo& s = *m_pScopeInfo;
    // The lists come first because the saved places refer to them. A setter is called only when
    // the value differs, and a saved place below 1 is not written back here.
    if (s.GetDefXVarSet() != m_anSavedDefaults[0] && m_anSavedDefaults[0] >= 1)
        s.SetDefXVarSet(m_anSavedDefaults[0]);
    if (s.GetDefYVarSet() != m_anSavedDefaults[1] && m_anSavedDefaults[1] >= 1)
        s.SetDefYVarSet(m_anSavedDefaults[1]);
    if (s.GetDefSamSet() != m_anSavedDefaults[2] && m_anSavedDefaults[2] >= 1)
        s.SetDefSamSet(m_anSavedDefaults[2]);
    if (s.Is3D() && ScopeDefPriXVarSet(s) != m_anSavedDefaults[3])
        ScopeSetDefPriXVarSet(s, m_anSavedDefaults[3]);
    // The rows still point to the sets that were just destroyed.
    m_Rows.clear();
    m_nSelRow = -1;
    return plat::IDCANCEL;
}

bool RunSetEditorModel(const SSetEditorRequest& request, SSetEditorAnswer& answer)
{
    CSetEditorDlg dlg(request.pScope, request.nDefaultSetType, request.sDefaultSetName.c_str(),
                      request.pParentWindow);
    dlg.SetYVarSetsEnabled(request.bYVarSetsEnabled);
    // After a cancel the answer is left as the caller passed it in.
    if (dlg.DoModal() != plat::IDOK)
        return false;
    answer.bSetsChanged = dlg.m_bSetsChanged;
    answer.sChosenSetName = dlg.GetChosenSetName();
    return true;
}
