/*
 * Builds category variables in two ways: from levels chosen or typed in a wizard, or by cutting
 * the range of a continuous variable into named intervals. In the wizard, the method on the name
 * page leads either to a list of disjoint sample sets or to a list of typed names, and the
 * finished list becomes the levels of the variable's properties. In the ranges dialog each
 * variable has a record that owns its levels; controls are read and checked first, then the record
 * changes, then the visible rows are rebuilt from it. Level counts are held to kMaxCatVarLevels in
 * both.
 */
#include "editdlgs/CatVarDlgs.h"

#include "appcore/ListEditState.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "matrix/VarLevel.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"
#include "sets/SetTypes.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

std::function<bool(CCatVarWizard&)>& WizardRunner()
{
    // A function-local static is constructed on first use, so a runner can be installed even
    // during the static initialization of another unit.
    static std::function<bool(CCatVarWizard&)> r;
    return r;
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast to unsigned char is required: tolower is undefined for negative char values,
        // which accented letters can have.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool ContainsNoCase(const std::vector<std::string>& v, const std::string& s)
{
    return std::any_of(v.begin(), v.end(), [&](const std::string& x) { return SameNoCase(x, s); });
}

void TooManyLevels()
{
    InformationMsg(kCvwTooMany, int(kMaxCatVarLevels));
}

std::string Bound(float f)
{
    return FormatFloat(f, 1, 3);
}

} // namespace

bool SameNoCase(const std::string& a, const std::string& b)
{
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from b as a has and would run past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// ---- name page ----------------------------------------------------------------------------------

void CCVWNamePage::OnCreate()
{
    // A repeated call returns here, so a name already typed is not reset to "*".
    if (m_bCreated)
        return;
    m_bCreated = true;
    m_sVarName = "*";
}

// ---- select sets page ---------------------------------------------------------------------------

CCVWSelSetsPage::CCVWSelSetsPage(CScopeInfo* ApScopeInfo) : m_pScopeInfo(ApScopeInfo) {}

std::vector<std::string> CCVWSelSetsPage::UserSamSetNames() const
{
    std::vector<std::string> v;
    if (!VCHECK_EXPR(m_pScopeInfo != nullptr, "m_pScopeInfo != NULL", "CCVWSelSetsPage::OnInitDialog-1"))
        return v;
    // Null entries, hidden sets and sets of other than user types are left out. The result is a
    // fresh list in the scope's order; sorting happens later, in Rows.
    for (const auto& s : m_pScopeInfo->GetSamSets())
        if (s && IsUserSetType(s->GetSetType()) && !s->IsHidden())
            v.push_back(s->GetSetName());
    return v;
}

void CCVWSelSetsPage::OnCreate()
{
    // The lists are filled on the first call only. Later calls keep the sets already moved between
    // the two lists; changes to the scope's sets come in through OnDefine.
    if (m_bCreated)
        return;
    m_bCreated = true;
    m_aAvailSetNames = UserSamSetNames();
    m_aSelSetNames.clear();
    m_nAvailSel = m_nSelSel = -1;
    m_bAddEnabled = m_bRemoveEnabled = false;
}

// Builds the sorted view of a name list without reordering the list itself. Each row keeps its
// name's position in nIndex: for the names "b", "A" the first row shows "A" with nIndex 1. A name
// with no set behind it gets an empty interval cell.
std::vector<SCvwRow> CCVWSelSetsPage::Rows(const std::vector<std::string>& names) const
{
    std::vector<SCvwRow> rows;
    for (size_t i = 0; i < names.size(); ++i) {
        const CSet* s = m_pScopeInfo ? m_pScopeInfo->GetSamSet(names[i]) : nullptr;
        rows.push_back({{names[i], s ? s->GetIntervalString(1000) : std::string()}, int32_t(i)});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SCvwRow& a, const SCvwRow& b) { return LessNoCase(a.cells[0], b.cells[0]); });
    return rows;
}

// nRow counts rows of the sorted view, not positions in the name array. Both have the same length,
// so the array's size can bound it; a row out of range clears the selection.
void CCVWSelSetsPage::OnSelectRow(int32_t nListId, int32_t nRow)
{
    if (nListId == IDC_CVW_AVAILABLE)
        m_nAvailSel = nRow >= 0 && size_t(nRow) < m_aAvailSetNames.size() ? nRow : -1;
    else if (nListId == IDC_CVW_SELECTED)
        m_nSelSel = nRow >= 0 && size_t(nRow) < m_aSelSetNames.size() ? nRow : -1;
    m_bAddEnabled = m_nAvailSel >= 0;
    m_bRemoveEnabled = m_nSelSel >= 0;
}

// Drops both selections after the lists have changed. Rows are sorted by name, so one name added
// or removed shifts the others, and an old row number could then point at a different set.
void CCVWSelSetsPage::AfterMove(int32_t nFocus)
{
    m_nAvailSel = m_nSelSel = -1;
    m_bAddEnabled = m_bRemoveEnabled = false;
    m_nFocus = nFocus;
}

void CCVWSelSetsPage::OnAdd()
{
    if (m_nAvailSel < 0) {
        m_bAddEnabled = m_bRemoveEnabled = false;
        InformationMsg("%s", kCvwSelectAdd);
        return;
    }
    const std::vector<SCvwRow> rows = AvailRows();
    // The selected row is translated through nIndex to a position in the unsorted array. The name
    // is copied, since the erase below would invalidate a reference to it.
    const std::string sName = m_aAvailSetNames[size_t(rows[size_t(m_nAvailSel)].nIndex)];
    if (!IsDisjointSet(sName, m_aSelSetNames)) {
        InformationMsg("%s", kCvwOverlap);
        return;
    }
    // Every selected set becomes one level, so the level limit also caps this list. The test comes
    // before either list is touched, so a refusal leaves the set where it was.
    if (m_aSelSetNames.size() >= size_t(kMaxCatVarLevels)) {
        TooManyLevels();
        return;
    }
    m_aAvailSetNames.erase(std::find(m_aAvailSetNames.begin(), m_aAvailSetNames.end(), sName));
    m_aSelSetNames.push_back(sName);
    AfterMove(IDC_CVW_SELECTED);
}

void CCVWSelSetsPage::OnRemove()
{
    if (m_nSelSel < 0) {
        m_bAddEnabled = m_bRemoveEnabled = false;
        InformationMsg("%s", kCvwSelectRemove);
        return;
    }
    const std::vector<SCvwRow> rows = SelRows();
    const std::string sName = m_aSelSetNames[size_t(rows[size_t(m_nSelSel)].nIndex)];
    // A name moves between the lists and is never in both, which is why it leaves one before it
    // enters the other.
    m_aSelSetNames.erase(std::find(m_aSelSetNames.begin(), m_aSelSetNames.end(), sName));
    m_aAvailSetNames.push_back(sName);
    AfterMove(IDC_CVW_AVAILABLE);
}

// Tests one set against all the named sets by intersecting their samples. One shared sample is
// enough for false, since that sample would belong to two levels. A set that can't be looked up
// also gives false.
bool CCVWSelSetsPage::IsDisjointSet(const std::string& sName, const std::vector<std::string>& names) const
{
    if (!VCHECK_EXPR(m_pScopeInfo != nullptr, "m_pScopeInfo != NULL", "CCVWSelSetsPage::IsDisjointSet-1"))
        return false;
    const CSet* pSet = m_pScopeInfo->GetSamSet(sName);
    if (!VCHECK_EXPR(pSet != nullptr, "pSet != NULL", "CCVWSelSetsPage::IsDisjointSet-2"))
        return false;
    for (const std::string& s : names) {
        // The set's own name is passed over, so OnDefine can test a selected set against the very
        // list that contains it.
        if (s == sName)
            continue;
        const CSet* pOther = m_pScopeInfo->GetSamSet(s);
        if (!VCHECK_EXPR(pOther != nullptr, "pSet != NULL", "CCVWSelSetsPage::IsDisjointSet-3"))
            return false;
        if (!CSet::Intersection(*pSet, *pOther).IsEmpty())
            return false;
    }
    return true;
}

// Brings one list in line with the scope after sets were edited. With bAddNew, user sets found in
// neither list are appended; names whose set no longer exists are then dropped.
void CCVWSelSetsPage::UpdateAllSetNames(std::vector<std::string>& names, bool bAddNew,
                                        const std::vector<std::string>& other) const
{
    if (bAddNew)
        for (const std::string& s : UserSamSetNames())
            if (std::find(names.begin(), names.end(), s) == names.end() &&
                std::find(other.begin(), other.end(), s) == other.end())
                names.push_back(s);
    std::erase_if(names, [this](const std::string& s) { return m_pScopeInfo->GetSamSet(s) == nullptr; });
}

void CCVWSelSetsPage::OnDefine()
{
    if (!VCHECK_EXPR(m_pScopeInfo != nullptr, "m_pScopeInfo != NULL", "CCVWSelSetsPage::OnButtonDefine-1"))
        return;
    std::string sName;
    if (!m_pScopeInfo->RunSetEditor(SET_ANYSAMS, sName))
        return;
    // New sets go to the available list only. The selected list is passed as the other one, so a
    // set already selected is not offered a second time.
    UpdateAllSetNames(m_aAvailSetNames, true, m_aSelSetNames);
    UpdateAllSetNames(m_aSelSetNames, false, m_aAvailSetNames);
    // Editing can make selected sets overlap, so each is tested again. An overlapping set goes
    // back to the available list and i stays put, because the erase moved the next name into its
    // place. If A and B overlap, A is tested first and leaves, after which B passes and stays.
    for (size_t i = 0; i < m_aSelSetNames.size();) {
        if (!IsDisjointSet(m_aSelSetNames[i], m_aSelSetNames)) {
            m_aAvailSetNames.push_back(m_aSelSetNames[i]);
            m_aSelSetNames.erase(m_aSelSetNames.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    AfterMove(IDC_CVW_AVAILABLE);
}

int32_t CCVWSelSetsPage::TakeFocusRequest()
{
    // Reading the request also clears it, so one request moves the focus once.
    return std::exchange(m_nFocus, 0);
}

// ---- specify levels page ------------------------------------------------------------------------

std::vector<SCvwRow> CCVWLevelsPage::Rows() const
{
    std::vector<SCvwRow> rows;
    for (size_t i = 0; i < m_aLevelNames.size(); ++i)
        rows.push_back({{std::to_string(i + 1), m_aLevelNames[i]}, int32_t(i)});
    return rows;
}

void CCVWLevelsPage::UpdateButtons()
{
    // With three levels, row 0 allows only Down, row 2 only Up and row 1 both. A selection of -1
    // disables both buttons. The signed count keeps n - 1 at -1 for an empty list, where an
    // unsigned one would wrap.
    const int32_t n = int32_t(m_aLevelNames.size());
    m_bUpEnabled = m_nSel > 0 && m_nSel < n;
    m_bDownEnabled = m_nSel >= 0 && m_nSel < n - 1;
}

void CCVWLevelsPage::OnSelectRow(int32_t nRow)
{
    m_nSel = nRow >= 0 && size_t(nRow) < m_aLevelNames.size() ? nRow : -1;
    UpdateButtons();
}

void CCVWLevelsPage::OnAdd()
{
    std::string sName = Trimmed(m_sLevelName);
    if (m_aLevelNames.size() >= size_t(kMaxCatVarLevels)) {
        TooManyLevels();
        return;
    }
    // An empty or already used name is not refused but replaced by a generated one, so Add always
    // appends a level while there is room.
    if (sName.empty() || ContainsNoCase(m_aLevelNames, sName)) {
        // The search starts one past the current count and goes on until a number is free. With
        // "<New Level 1>" and "<New Level 3>" present it tries 3, finds it taken and settles on 4.
        // It must end, as the list holds only a limited number of names.
        for (size_t n = m_aLevelNames.size() + 1;; ++n) {
            sName = "<New Level " + std::to_string(n) + ">";
            if (!ContainsNoCase(m_aLevelNames, sName))
                break;
        }
    }
    m_aLevelNames.push_back(sName);
    m_nSel = -1;
    UpdateButtons();
    m_nFocus = IDC_CVW_LEVELNAME;
    // Together with the focus request this asks for the field's text to be selected, so typing the
    // next name replaces the old one.
    m_bSelectFieldText = true;
}

void CCVWLevelsPage::OnRemove()
{
    if (m_nSel < 0) {
        plat::Hooks().MessageBox(kCvwNoLevelToRemove, plat::MB_OK, 0);
        return;
    }
    m_aLevelNames.erase(m_aLevelNames.begin() + m_nSel);
    m_nSel = -1;
    UpdateButtons();
}

void CCVWLevelsPage::OnMoveUp()
{
    if (m_nSel < 0) {
        plat::Hooks().MessageBox(kCvwNoLevelToMove, plat::MB_OK, 0);
        return;
    }
    m_nFocus = IDC_CVW_LEVELS;
    if (m_nSel == 0) {
        m_bUpEnabled = false;
        return;
    }
    std::swap(m_aLevelNames[size_t(m_nSel)], m_aLevelNames[size_t(m_nSel - 1)]);
    // The selection follows the moved name, so repeated clicks carry the same level further up.
    --m_nSel;
    UpdateButtons();
}

void CCVWLevelsPage::OnMoveDown()
{
    if (m_nSel < 0) {
        plat::Hooks().MessageBox(kCvwNoLevelToMove, plat::MB_OK, 0);
        m_nFocus = IDC_CVW_LEVELS;
        m_bDownEnabled = false;
        return;
    }
    m_nFocus = IDC_CVW_LEVELS;
    // m_nSel isn't negative here, so the cast can't wrap. On the last row there is nothing to swap
    // with.
    if (size_t(m_nSel) + 1 >= m_aLevelNames.size()) {
        UpdateButtons();
        return;
    }
    std::swap(m_aLevelNames[size_t(m_nSel)], m_aLevelNames[size_t(m_nSel + 1)]);
    ++m_nSel;
    UpdateButtons();
}

// Stores an in-place edit and returns the row to edit next, or -1 to stop editing. With three
// rows, Tab on row 0 returns 1 and Tab on row 2 returns -1. Cancel leaves the name as it was.
int32_t CCVWLevelsPage::OnEndEdit(int32_t nRow, const std::string& sText, int32_t nAction)
{
    const int32_t n = int32_t(m_aLevelNames.size());
    if (nAction == listedit::LE_CANCEL || nRow < 0 || nRow >= n)
        return -1;
    const std::string s = Trimmed(sText);
    // The in-place editor refuses these; a text that slipped through leaves the name.
    bool bTaken = false;
    // The edited row is left out of the comparison, so a name may change only in case, such as
    // "low" to "Low".
    for (int32_t i = 0; i < n; ++i)
        bTaken = bTaken || (i != nRow && SameNoCase(m_aLevelNames[size_t(i)], s));
    if (!s.empty() && !bTaken)
        m_aLevelNames[size_t(nRow)] = s;
    // The move to the next row does not depend on the text having been accepted.
    switch (nAction) {
    case listedit::LE_SHIFT_TAB:
    case listedit::LE_UP:
        return nRow > 0 ? nRow - 1 : -1;
    case listedit::LE_TAB:
    case listedit::LE_DOWN:
        return nRow + 1 < n ? nRow + 1 : -1;
    default:
        return -1;
    }
}

int32_t CCVWLevelsPage::TakeFocusRequest()
{
    return std::exchange(m_nFocus, 0);
}

// ---- the wizard ---------------------------------------------------------------------------------

CCatVarWizard::CCatVarWizard(CScopeInfo* ApScopeInfo, std::string sCaption, void* pParentWindow,
                             int nFirstPage)
    : m_SelSetsPage(ApScopeInfo), m_sCaption(std::move(sCaption)), m_pParentWindow(pParentWindow),
      m_nFirstPage(nFirstPage)
{
    VCHECK_EXPR(ApScopeInfo != nullptr, "ApScopeInfo != NULL", "CCatVarWizard::CCatVarWizard-1");
}

// The name page branches on the chosen method; 0 means that no page follows, as both level pages
// are last.
int32_t CCatVarWizard::GetNextPage(int32_t nPage) const
{
    if (nPage == IDD_CVW_NAME)
        return m_NamePage.m_nMethod == 1 ? IDD_CVW_SELSETS : IDD_CVW_LEVELS;
    return 0;
}

int32_t CCatVarWizard::GetPrevPage(int32_t nPage) const
{
    // Both level pages lead back to the name page, whichever method was chosen.
    return nPage == IDD_CVW_NAME ? 0 : IDD_CVW_NAME;
}

bool CCatVarWizard::OnWizardFinish(int32_t nPage)
{
    // Only the list of the page being finished counts. Names typed on the levels page don't help
    // when the wizard ends on the sets page with nothing selected.
    const bool bEmpty =
        nPage == IDD_CVW_SELSETS ? m_SelSetsPage.m_aSelSetNames.empty() : m_LevelsPage.m_aLevelNames.empty();
    if (bEmpty) {
        InformationMsg("%s", kCvwNoLevel);
        return false;
    }
    return true;
}

// The name is taken from the page at each call, so the returned reference shows the text as of the
// latest call.
const CName& CCatVarWizard::GetVarName()
{
    m_VarName.SetName(m_NamePage.m_sVarName);
    return m_VarName;
}

const CVarProps& CCatVarWizard::GetVarProps()
{
    // The properties are rebuilt from nothing on each call. Without the clear, a second call would
    // append the levels again.
    m_VarProps.GetLevels().clear();
    m_VarProps.Initialize();
    m_VarProps.SetDataType(DT_CATEGORY);
    m_VarProps.SetVarLevelType(VL_N_LEVEL);
    const std::vector<std::string>& names =
        IsSetBased() ? m_SelSetsPage.m_aSelSetNames : m_LevelsPage.m_aLevelNames;
    // One level per name, in list order: the order of selection for sets, or the order arranged
    // with Move Up and Move Down for typed names.
    for (const std::string& s : names)
        m_VarProps.GetLevels().push_back(std::make_unique<CVarLevelCat>(s.c_str()));
    m_VarProps.SetCellFormat(m_nEdFormat, 1, m_nEdDecimals);
    m_VarProps.BuildFormatString();
    m_VarProps.SetPixelWidth(75);
    return m_VarProps;
}

void SetCatVarWizardRunner(std::function<bool(CCatVarWizard&)> runner)
{
    WizardRunner() = std::move(runner);
}

bool RunCatVarWizard(CCatVarWizard& w)
{
    // Without an installed runner the result is false, the same as when the runner itself returns
    // false.
    return WizardRunner() && WizardRunner()(w);
}

// ---- level and variable records -----------------------------------------------------------------

CCatVarLevelInfo::CCatVarLevelInfo(const std::string& AlpszLevelName, float fFrom, float fTo)
    : m_sLevelName(AlpszLevelName), m_fFromValue(fFrom), m_fToValue(fTo)
{
    VCHECK_EXPR(!m_sLevelName.empty(), "!m_sLevelName.IsEmpty()", "CCatVarLevelInfo::CCatVarLevelInfo-1");
    VCHECK_EXPR(m_fFromValue <= m_fToValue, "m_fFromValue <= m_fToValue",
                "CCatVarLevelInfo::CCatVarLevelInfo-2");
}

void CCatVarLevelInfo::SetLevelName(const std::string& AlpszLevelName)
{
    // An empty name fails the check and the former name stays.
    if (VCHECK_EXPR(!AlpszLevelName.empty(), "!m_sLevelName.IsEmpty()", "CCatVarLevelInfo::SetLevelName-1"))
        m_sLevelName = AlpszLevelName;
}

// Intervals are half open, so a value on a shared limit belongs to one level: with 0 to 5 and 5 to
// 10, the value 5 falls in the second. The last level has no successor to take its upper limit, so
// it includes that limit and accepts values up to 1.0 above it.
bool CCatVarLevelInfo::IsInRange(float fValue, bool bLastLevel) const
{
    if (bLastLevel)
        return m_fFromValue <= fValue && fValue <= m_fToValue + 1.0f;
    return m_fFromValue <= fValue && fValue < m_fToValue;
}

CContToCatVarInfo::CContToCatVarInfo(int32_t nVarNo, const std::string& AlpszVarName, int32_t nNumDiffValues,
                                     float fMinValue, float fMaxValue)
    : m_nVarNo(nVarNo), m_sVarName(AlpszVarName), m_nNumDiffValues(nNumDiffValues), m_fMinValue(fMinValue),
      m_fMaxValue(fMaxValue)
{
    VCHECK_EXPR(!m_sVarName.empty(), "!m_sVarName.IsEmpty()", "CContToCatVarInfo::CContToCatVarInfo-1");
    // Both limits may be missing together; otherwise the minimum must not exceed the maximum.
    VCHECK_EXPR((IsMiss(fMinValue) && IsMiss(fMaxValue)) || m_fMinValue <= m_fMaxValue,
                "m_fMinValue <= m_fMaxValue", "CContToCatVarInfo::CContToCatVarInfo-2");
}

// Replaces all levels with n of equal width, named "Level 1" onwards. A minimum of 0, a maximum of
// 10 and n = 4 give steps of 2.5, with the last level running from 7.5 to 10. Edited names and
// limits are lost, so callers should call it only when a rebuild is wanted. A count below 1 leaves
// the list empty.
void CContToCatVarInfo::SetNumLevels(int32_t n)
{
    m_LevelList.clear();
    if (n < 1)
        return;
    const float w = (m_fMaxValue - m_fMinValue) / float(n);
    float fFrom = m_fMinValue;
    for (int32_t i = 1; i <= n; ++i) {
        // Single-precision steps can fall short of a large maximum: the last level ends there.
        const float fTo = i == n ? m_fMaxValue : std::min(fFrom + w, m_fMaxValue);
        // std::max keeps the upper limit from falling below the lower one, which the level's
        // constructor checks.
        m_LevelList.emplace_back("Level " + std::to_string(i), fFrom, std::max(fFrom, fTo));
        // Each level starts exactly where the one before it ends, so the generated levels have
        // neither gaps nor overlaps.
        fFrom = m_LevelList.back().GetToValue();
    }
}

bool CContToCatVarInfo::IsUniqueLevelName(const std::string& AlpszLevelName, int32_t nSkip) const
{
    // nSkip names the level being renamed, so its own present name doesn't count as a duplicate; a
    // negative value compares against all levels.
    for (size_t i = 0; i < m_LevelList.size(); ++i)
        if (int32_t(i) != nSkip && SameNoCase(m_LevelList[i].GetLevelName(), AlpszLevelName))
            return false;
    return true;
}

// Returns the first level that holds the value, or -1. Manual limits can leave gaps: with levels 0
// to 5 and 6 to 10, the value 5.5 has no level. A level before the last whose two limits are equal
// holds nothing.
int32_t CContToCatVarInfo::FindLevel(float fValue) const
{
    for (size_t i = 0; i < m_LevelList.size(); ++i)
        if (m_LevelList[i].IsInRange(fValue, i + 1 == m_LevelList.size()))
            return int32_t(i);
    return -1;
}

// ---- method dialog ------------------------------------------------------------------------------

CContToCatVarDlg::CContToCatVarDlg()
    : CEditScopeDlg(EEditDlgKind::ContToCatVar, IDD_CONTTOCAT, "Convert to Category Variable(s)", false,
                    false, false)
{
    BindRadio({IDC_CTC_INDIVIDUAL, IDC_CTC_RANGES}, &m_nMethod);
}

// ---- ranges dialog ------------------------------------------------------------------------------

CCatVarRangesDlg::CCatVarRangesDlg()
    : CEditScopeDlg(EEditDlgKind::CatVarRanges, IDD_CATRANGES, "Define Ranges for Category Variable Levels",
                    false, false, false)
{
    AddList(IDC_CVR_VARIABLE, {}, -1);
    AddStatic(IDC_CVR_NUMDIFF);
    AddStatic(IDC_CVR_MIN);
    AddStatic(IDC_CVR_MAX);
    BindLong(IDC_CVR_NUMLEVELS, &m_nNumLevels);
    AddSpin(IDC_CVR_NUMLEVELS_SPIN, IDC_CVR_NUMLEVELS, 1, kMaxCatVarLevels);
    // The button's place in this list is the stored value, 0 for equal and 1 for manual.
    // OnOwnClick and the tests for 1 elsewhere depend on that order.
    BindRadio({IDC_CVR_EQUAL, IDC_CVR_MANUAL}, &m_nRangeMethod);
    AddStatic(IDC_CVR_LEVELS);
}

// Goes from the combo row through m_itemData to the record, because the combo is sorted and the
// records are not. Gives nullptr when nothing is selected or an index is out of range; callers
// must test for it.
CContToCatVarInfo* CCatVarRangesDlg::Selected()
{
    const int n = GetCurSel(IDC_CVR_VARIABLE);
    if (n < 0 || size_t(n) >= m_itemData.size() || m_itemData[size_t(n)] >= m_aVarInfos.size())
        return nullptr;
    return m_aVarInfos[m_itemData[size_t(n)]].get();
}

void CCatVarRangesDlg::InitOwn()
{
    // A sorted combo: each entry carries its record's index.
    std::vector<std::pair<std::string, size_t>> entries;
    for (size_t i = 0; i < m_aVarInfos.size(); ++i) {
        const CContToCatVarInfo& r = *m_aVarInfos[i];
        // The number is padded to three places so that sorting by text also sorts by number up to
        // 999: "  2 - B" comes before " 10 - A".
        entries.emplace_back(editdlg::Format("%3ld - %s", long(r.GetVarNo()), r.GetVarName().c_str()), i);
        // Each variable starts with a single level over its whole range, so there is a level to
        // show before any count is entered.
        m_aVarInfos[i]->SetNumLevels(1);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> items;
    m_itemData.clear();
    for (const auto& [sText, nIndex] : entries) {
        items.push_back(sText);
        m_itemData.push_back(nIndex);
    }
    Ctl(IDC_CVR_VARIABLE).items = items;
    Ctl(IDC_CVR_VARIABLE).nCurSel = items.empty() ? -1 : 0;
    ShowSelected();
    // Set last, since OnEditChange ignores edits until the dialog is open and its records have
    // been prepared.
    m_bOpen = true;
}

// Rebuilds the visible rows from the selected record. The rows are copies, so this must run after
// every change to the levels. Columns are number, name, lower limit and upper limit, the positions
// OnLevelEdit relies on.
void CCatVarRangesDlg::FillList()
{
    m_rows.clear();
    const CContToCatVarInfo* p = Selected();
    if (!p)
        return;
    long n = 0;
    for (const CCatVarLevelInfo& l : p->GetLevelList())
        m_rows.push_back(
            {editdlg::Format("%2ld", ++n), l.GetLevelName(), Bound(l.GetFromValue()), Bound(l.GetToValue())});
}

void CCatVarRangesDlg::ShowSelected()
{
    const CContToCatVarInfo* p = Selected();
    if (!p) {
        FillList();
        return;
    }
    SetText(IDC_CVR_NUMDIFF, editdlg::Format("%ld", long(p->GetNumDiffValues())));
    SetText(IDC_CVR_MIN, Bound(p->GetMinValue()));
    SetText(IDC_CVR_MAX, Bound(p->GetMaxValue()));
    m_nRangeMethod = p->GetRangeMethod();
    // The members are loaded from the record before UpdateData(false), which writes them to the
    // controls.
    m_nNumLevels = std::max<int32_t>(1, int32_t(p->GetLevelList().size()));
    UpdateData(false);
    FillList();
    // A variable without values has no range to divide, so its level controls are disabled. The
    // level list also needs the manual method.
    const bool bValues = p->GetNumDiffValues() > 0;
    Enable(IDC_CVR_NUMLEVELS, bValues);
    Enable(IDC_CVR_EQUAL, bValues);
    Enable(IDC_CVR_MANUAL, bValues);
    Enable(IDC_CVR_LEVELS, bValues && m_nRangeMethod == 1);
}

// Reads the controls into the members and accepts only a level count in range. On failure the
// former count is restored, so m_nNumLevels stays usable. bQuietNonNumber is for reading while the
// user types, when the field may briefly be empty; a number out of range brings a message in
// either mode.
bool CCatVarRangesDlg::ReadChecked(bool bQuietNonNumber)
{
    const int32_t nBefore = m_nNumLevels;
    if (bQuietNonNumber ? !ReadQuietly() : !UpdateData(true)) {
        m_nNumLevels = nBefore;
        return false;
    }
    if (m_nNumLevels < 1 || m_nNumLevels > kMaxCatVarLevels) {
        m_nNumLevels = nBefore;
        Message(editdlg::Format("Please enter an integer between 1 and %d.", int(kMaxCatVarLevels)));
        SelectAllIn(IDC_CVR_NUMLEVELS);
        return false;
    }
    return true;
}

void CCatVarRangesDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId == IDC_CVR_VARIABLE)
        ShowSelected();
}

void CCatVarRangesDlg::OnEditChange(int32_t nId)
{
    if (nId != IDC_CVR_NUMLEVELS || !m_bOpen)
        return;
    // The former count must be saved before ReadChecked overwrites the member with the new one.
    const int32_t nBefore = m_nNumLevels;
    CContToCatVarInfo* p = Selected();
    if (!ReadChecked(true) || !p)
        return;
    // Rebuilding discards edited names and limits, so it happens only when the count differs from
    // the former one or from the record's list.
    if (m_nNumLevels != nBefore || int32_t(p->GetLevelList().size()) != m_nNumLevels) {
        p->SetNumLevels(m_nNumLevels);
        FillList();
    }
}

void CCatVarRangesDlg::OnOwnClick(int32_t nId)
{
    if (nId != IDC_CVR_EQUAL && nId != IDC_CVR_MANUAL)
        return;
    CContToCatVarInfo* p = Selected();
    const int32_t nMethodBefore = p ? p->GetRangeMethod() : 0;
    // ReadChecked restores the count but not the method, so a failed read has to put the member
    // and both radios back.
    if (!ReadChecked(false) || !p) {
        // The radios show the method the record keeps.
        m_nRangeMethod = nMethodBefore;
        SetCheck(IDC_CVR_EQUAL, nMethodBefore == 0);
        SetCheck(IDC_CVR_MANUAL, nMethodBefore == 1);
        return;
    }
    p->SetRangeMethod(m_nRangeMethod);
    // A click rebuilds equal levels even when the method stays the same, so manual limits and
    // names start afresh.
    p->SetNumLevels(m_nNumLevels);
    FillList();
    Enable(IDC_CVR_LEVELS, p->GetNumDiffValues() > 0 && m_nRangeMethod == 1);
}

// Applies an edit of one cell directly to the record. False means the text was refused with a
// message; an edit that can't apply to a cell is ignored and returns true.
bool CCatVarRangesDlg::OnLevelEdit(int32_t nRow, int32_t nCol, const std::string& sText)
{
    CContToCatVarInfo* p = Selected();
    if (!p || !CanEditColumn(nCol) || nRow < 0 || size_t(nRow) >= p->GetLevelList().size())
        return true;
    std::vector<CCatVarLevelInfo>& levels = p->GetLevelList();
    CCatVarLevelInfo& l = levels[size_t(nRow)];
    if (nCol == 1) {
        const std::string s = Trimmed(sText);
        if (s.empty() || !p->IsUniqueLevelName(s, nRow)) {
            Message("Please enter a unique level name");
            return false;
        }
        l.SetLevelName(s);
    } else {
        float lo = 0, hi = 0;
        // A limit may move only between its neighbours, so levels stay in order and never overlap.
        // With 0 to 5 and 5 to 10, the first level can't be extended to 6 until the second one
        // starts at 6. Moving the second start first leaves a gap from 5 to 6 in the meantime.
        if (nCol == 2) {
            lo = nRow == 0 ? p->GetMinValue() : levels[size_t(nRow - 1)].GetToValue();
            hi = l.GetToValue();
        } else {
            lo = l.GetFromValue();
            hi = size_t(nRow) + 1 == levels.size() ? p->GetMaxValue()
                                                   : levels[size_t(nRow + 1)].GetFromValue();
        }
        float f = 0;
        int nErr = 0;
        const std::string s = Trimmed(sText);
        if (s.empty() || !String2Float(s.c_str(), &f, &nErr) || f < lo || f > hi) {
            Message(WithDecimalCommaNote(editdlg::Format("Please enter a number between %s and %s",
                                                         Bound(lo).c_str(), Bound(hi).c_str()),
                                         s));
            return false;
        }
        if (nCol == 2)
            l.SetFromValue(f);
        else
            l.SetToValue(f);
    }
    FillList();
    return true;
}

bool CCatVarRangesDlg::DoOK()
{
    // Only the controls need a last check; level edits are already in the records.
    return ReadChecked(false);
}
