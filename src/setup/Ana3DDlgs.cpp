/*
 * Runs the setup sheet for an analysis of a three-way X table, with pages for primary and
 * secondary X variables, samples and the variables of a separately chosen Y table. The constructor
 * builds working property lists and registers each page's set and keep-out set, which the later
 * steps share. Picking a set refills both through SetSelectedSet; typing a keep-out goes through
 * ApplyKeepOutEdit, which also flags the properties. The Y page depends on LoadYTable having run
 * for the chosen table. The scans then look for missing or constant vectors, and separate calls
 * write defaults, properties and limits back to the tables.
 */
#include "setup/Ana3DDlgs.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "kernels/ColumnStats.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "scopes/Scope3DInfo.h"
#include "setup/AnaDlgs.h"
#include "setup/AnaSheetSteps.h"
#include "setup/SheetStrings.h"
#include "store/Directory.h"
#include "store/SmallRecords.h"

#include <algorithm>
#include <cctype>

namespace {

using anasheet::SetAt;
using anasheet::Trim;

// Holds the one selector shared by all sheets. The function-local static is created on first use,
// and returning a reference lets SetKeepOutSelector replace it in place.
CAna3DDlgs::KeepOutSelector& TheKeepOutSelector()
{
    static CAna3DDlgs::KeepOutSelector s;
    return s;
}

// Same arrangement as the keep-out selector: one shared chooser, empty until SetDataFileChooser
// installs one.
CAna3DDlgs::DataFileChooser& TheFileChooser()
{
    static CAna3DDlgs::DataFileChooser c;
    return c;
}

std::string Upper(std::string s)
{
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for characters beyond ASCII.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

} // namespace

// Installs the callback for every sheet, not for one instance. An empty function is accepted:
// OnSelectKeepOut tests it and then skips the picking step.
void CAna3DDlgs::SetKeepOutSelector(KeepOutSelector s)
{
    TheKeepOutSelector() = std::move(s);
}

// Installs the shared file chooser. With an empty one, OnBrowseButton returns without doing
// anything.
void CAna3DDlgs::SetDataFileChooser(DataFileChooser c)
{
    TheFileChooser() = std::move(c);
}

// A Y table passed in is kept only for a recalculation; otherwise m_pRawYData starts as null and
// is set by LoadYTable once the user picks a table. The X table must not be null, since nearly
// every method reads it without a further test.
CAna3DDlgs::CAna3DDlgs(CRaw3DData* pRawXData, CRawData* pRawYData, std::string sCaption, bool bRecalc,
                       int32_t nSelectPage)
    : CAnaSheet(std::move(sCaption), nSelectPage), m_pRawXData(pRawXData),
      m_pRawYData(bRecalc ? pRawYData : nullptr), m_bRecalc(bRecalc)
{
    CHourglass wait;
    if (!VCHECK_EXPR(m_pRawXData != nullptr, "pRawXData != NULL", "CAna3DDlgs::CAna3DDlgs 1"))
        throw CInternErrException();
    anasheet::ContextDirs(m_pRuntimeContextDir, m_pCurUserContextDir);
    CDirectory& defs = m_pRawXData->GetDataDefsDirectory();
    // Makes sure the sheet's own directory exists in the X table's definitions, creating it the
    // first time the table is used here.
    if (!defs.DirectoryExists(DIR_DIALOG_3DREG))
        defs.CreateDirectory(DIR_DIALOG_3DREG);
    m_nFileTypeCode = m_pRawXData->GetFileTypeCode();

    m_SamProps.MergeLists(&m_pRawXData->GetSamPropsList());
    // X data without secondary variables counts as having one, so the column arithmetic still
    // works. FindPriSecVars uses the same floor and has to stay in step with it.
    const int32_t nSec = std::max<int32_t>(m_pRawXData->GetNumSecVars(), 1);
    const int32_t nPri = m_pRawXData->GetNumPriVars();
    ::CVarPropsList sec, pri;
    // Columns 1 to nSec, the block of the first primary variable, stand for the secondary
    // variables. Each property object is copied, so changes made in the sheet do not reach the
    // table until SetPropertyLists.
    for (int32_t s = 1; s <= nSec; ++s)
        if (const CVarProps* p = m_pRawXData->GetXVarProps(s))
            sec.push_back(std::make_unique<CVarProps>(*p));
    // A primary variable covers a whole block of columns, so PriVar2Col supplies the one column
    // whose properties represent it.
    for (int32_t p = 1; p <= nPri; ++p)
        if (const CVarProps* vp = m_pRawXData->GetXVarProps(m_pRawXData->PriVar2Col(p)))
            pri.push_back(std::make_unique<CVarProps>(*vp));
    m_SecVarProps.MergeLists(&sec);
    m_PriVarProps.MergeLists(&pri);
    // Names can be taken from the matrix information only when the table has a matrix. Without one
    // the lists are still filled, just not given names here.
    if (m_pRawXData->GetRawDataMatrix()) {
        std::unique_ptr<CMatrixInfo> pMI = m_pRawXData->CreateMatrixInfo(0, false);
        if (VCHECK_EXPR(pMI != nullptr, "pMI != NULL", "CAna3DDlgs::CAna3DDlgs 3")) {
            m_SecVarProps.InitColNames(nSec, pMI.get());
            m_PriVarProps.InitPlnNames(pMI.get(), nSec);
            m_SamProps.InitRowNames(pMI.get());
        }
    }
    opt::GetVectorsWithCode(m_SecVarProps, 1, true, nullptr, m_CatVarSet);
    opt::GetVectorsWithCode(m_SecVarProps, VAR_DESIGNED, false, nullptr, m_DesignVarSet);
    // Category variables with three or more levels are collected separately: one with 2 levels
    // stays out of m_NLevelCatVarSet, one with 3 goes in. RemoveCatVariables can then treat just
    // these.
    opt::ForEachMember(m_CatVarSet, [&](int32_t v) {
        if (const CVarProps* p = m_SecVarProps.GetVarProps(v); p && p->GetNumLevels() >= 3)
            m_NLevelCatVarSet.Add(v);
    });
    // True when no design variable has three or more levels. It needs both sets complete, so it
    // has to follow the loop above.
    m_bNoNLevelDesignVars = CSet::Intersection(m_DesignVarSet, m_NLevelCatVarSet).IsEmpty();
    m_ObjectWarnLimits = m_pRawXData->GetObjectWarnLimits();
    m_bQuietHiddenEdits = true;
    m_bFirstItemNeedsItems = true;
    // Registers the members that GetPageSets later hands out for each page, so they must live as
    // long as the sheet. The Y page passes no position for a "selected" set, which is why
    // StoreDefaultSets treats it differently.
    AddSetPage(PAGE3D_YVARS, m_YVarSet, m_YKeepOut, m_YVarProps);
    AddSetPage(PAGE3D_PRIVARS, m_PriVarSet, m_PriKeepOut, m_PriVarProps, &m_nPriSelPos);
    AddSetPage(PAGE3D_SECVARS, m_SecVarSet, m_SecKeepOut, m_SecVarProps, &m_nSecSelPos);
    AddSetPage(PAGE3D_SAMPLES, m_SamSet, m_SamKeepOut, m_SamProps, &m_nSamSelPos);
}

CAna3DDlgs::~CAna3DDlgs()
{
    CHourglass wait;
    m_SamProps.RemoveAll();
    m_SecVarProps.RemoveAll();
    m_PriVarProps.RemoveAll();
    m_YVarProps.RemoveAll();
}

// --- the frame ------------------------------------------------------------------------------------

bool CAna3DDlgs::OnInitDialog()
{
    CSheetModel::OnInitDialog();
    CreateSheetButtons();
    // The regression sheet's OK waits for a Y table; the prediction sheet's does not.
    m_controls.Enable(0, SHEET_IDOK, m_nAnalysisKind == 9);
    return true;
}

// Creates and fills the controls of one page when it is first set up. Pages that AddSetPage did
// not register are ignored. In a recalculation the pages are filled but locked, because the sets
// come from the existing model.
void CAna3DDlgs::OnInitPage(int32_t nKey)
{
    if (!FindSetPage(nKey))
        return;
    for (int32_t id : {IDC3D_SET_COMBO, IDC3D_DEFINE, IDC3D_SELECT, IDC3D_KEEPOUT})
        m_controls.Create(nKey, id);
    if (nKey != PAGE3D_SAMPLES) {
        m_controls.Create(nKey, IDC3D_WEIGHT_TEXT);
        // The weights control exists but starts hidden; the page shows its weighting through the
        // text that ShowWeightText writes.
        m_controls.Create(nKey, IDC3D_WEIGHTS).bVisible = false;
        m_controls.Create(nKey, IDC3D_INCLUDE_WEIGHTS);
    }
    if (nKey == PAGE3D_PRIVARS || nKey == PAGE3D_SECVARS) {
        // The combo is filled before any keep-out text is handled, because ApplyKeepOutEdit checks
        // the text against the page's current set.
        FillPageCombo(nKey, true);
        const CSet& recalc = nKey == PAGE3D_PRIVARS ? m_RecalcPriKeepOut : m_RecalcSecKeepOut;
        if (m_bRecalc) {
            m_controls.SetText(nKey, IDC3D_KEEPOUT, recalc.GetIntervalString(-1));
            for (int32_t id : {IDC3D_KEEPOUT, IDC3D_SET_COMBO, IDC3D_SELECT, IDC3D_DEFINE})
                m_controls.Enable(nKey, id, false);
        } else {
            // Text remembered by LoadContext is put through the same check as typed text. It may
            // not fit the present data; if it is refused, ShowKeepOut brings the edit back to the
            // page's real keep-out. Blank text leaves the keep-out that came with the set.
            const std::string& s = nKey == PAGE3D_PRIVARS ? m_sPrimaryKeepOut : m_sSecondaryKeepOut;
            if (!Trim(s).empty()) {
                m_controls.SetText(nKey, IDC3D_KEEPOUT, s);
                bool bChanged = false;
                if (ApplyKeepOutEdit(nKey, bChanged) == 0)
                    ShowKeepOut(nKey);
            }
        }
        ShowWeightText(nKey);
    } else if (nKey == PAGE3D_YVARS) {
        m_controls.Create(nKey, IDC3D_YDATA);
        m_controls.Create(nKey, IDC3D_BROWSE);
        m_controls.Create(nKey, IDC3D_YFILE_LABEL);
        m_controls.Create(nKey, IDC3D_SET_LABEL);
        if (!m_bRecalc) {
            // The combo is filled first, then the change handler is called directly so that the
            // initial selection loads its table, or disables the page when "(none)" is selected.
            UpdateDatasheetCombo();
            OnSelChangeDataSheet();
        } else {
            m_controls.Enable(nKey, IDC3D_YDATA, false);
            // A recalculation already has its Y table from the constructor, so OK need not wait
            // for a choice.
            m_controls.Enable(0, SHEET_IDOK, true);
            if (m_pRawYData)
                LoadYTable(m_pRawYData);
            for (int32_t id : {IDC3D_BROWSE, IDC3D_SET_COMBO, IDC3D_KEEPOUT, IDC3D_DEFINE, IDC3D_SELECT,
                               IDC3D_YFILE_LABEL})
                m_controls.Enable(nKey, id, false);
        }
        ShowWeightText(nKey);
    } else {
        // Matching by row order is the starting choice. OnCommand keeps this control and the one
        // for names opposite to each other.
        m_controls.Create(nKey, IDC3D_MATCH_ROWS).nCheck = 1;
        m_controls.Create(nKey, IDC3D_MATCH_NAMES).nCheck = 0;
        FillPageCombo(nKey, true);
        if (m_bRecalc)
            for (int32_t id : {IDC3D_SET_COMBO, IDC3D_KEEPOUT, IDC3D_DEFINE, IDC3D_SELECT})
                m_controls.Enable(nKey, id, false);
    }
    // Puts the focus on the page the sheet was asked to open at. A select page of 0 means no page
    // was asked for, and the samples page then takes the focus.
    if (nKey == GetSelectPage() || (GetSelectPage() == 0 && nKey == PAGE3D_SAMPLES))
        GotoPageControl(IDC3D_SET_COMBO, nKey);
}

// Routes a control notification. Shared page commands are offered to OnSetPageCommand first, then
// this sheet's own controls are tried, and what remains goes to CSheetModel. Page 0 stands for
// controls on the frame itself, such as OK and the model name.
void CAna3DDlgs::OnCommand(int32_t nPage, int32_t nId, int32_t nNotify)
{
    if (OnSetPageCommand(nPage, nId, nNotify))
        return;
    if (nPage != 0) {
        if (nPage == PAGE3D_YVARS && nId == IDC3D_YDATA && nNotify == SN_SELCHANGE) {
            OnSelChangeDataSheet();
            return;
        }
        // An edit asks to be checked once the focus settles; a hidden one is not heard.
        if (nId == IDC3D_FROZEN_EDIT && nNotify == SN_CHANGE) {
            if (m_controls.IsVisible(nPage, nId))
                RequestAction(nPage, nId);
            return;
        }
        if (nNotify == SN_CLICKED) {
            switch (nId) {
            case IDC3D_BROWSE:
                if (nPage == PAGE3D_YVARS)
                    OnBrowseButton();
                return;
            case IDC3D_INCLUDE_WEIGHTS:
                ShowWeightText(nPage);
                return;
            case IDC3D_MATCH_ROWS:
                // The two matching controls are kept exclusive by hand: each click sets its own
                // check, even if it was already on, and clears the other, so one of them stays
                // checked.
                m_controls.SetCheck(nPage, IDC3D_MATCH_ROWS, 1);
                m_controls.SetCheck(nPage, IDC3D_MATCH_NAMES, 0);
                return;
            case IDC3D_MATCH_NAMES:
                m_controls.SetCheck(nPage, IDC3D_MATCH_NAMES, 1);
                m_controls.SetCheck(nPage, IDC3D_MATCH_ROWS, 0);
                // Runs after the checks are set, because it may have to put them back if the user
                // declines.
                OnMatchBySampleNames();
                return;
            default:
                break;
            }
        }
    } else if ((nId == IDC3D_NUM_PCS || nId == IDC3D_MODEL_NAME) && nNotify == SN_CHANGE) {
        if (m_controls.IsVisible(0, nId))
            RequestAction(0, nId);
        return;
    }
    CSheetModel::OnCommand(nPage, nId, nNotify);
}

// Accepts the sheet. Interaction and square terms are removed from the secondary set when the
// analysis does not use them, and interactions are dropped from the secondary and Y property
// lists, before EndDialog closes the dialog.
void CAna3DDlgs::OnOK()
{
    m_nResultFlags |= SHEET_CLOSED_OK;
    if (!UsesIntSquTerms() && m_SecVarSet.HasIntSquTerms())
        m_SecVarSet.RemoveIntSquTerms();
    m_SecVarProps.RemoveInteractions();
    m_YVarProps.RemoveInteractions();
    EndDialog(plat::IDOK);
}

// --- set combos -------------------------------------------------------------------------------------

const CSetList* CAna3DDlgs::PageSetList(int32_t nKey) const
{
    if (nKey >= 6)
        return &m_pRawXData->GetSamSets();
    if (nKey == PAGE3D_YVARS)
        return m_pRawYData ? &m_pRawYData->GetVarSets() : nullptr;
    return &m_pRawXData->GetVarSets();
}

// Limits the primary and secondary combos to set types that fit them; the other pages take every
// type. Recalculation changes the choice: the secondary page then refuses SET_ANYVARS but accepts
// one further type, and the primary page gains one as well.
bool CAna3DDlgs::IsTypeOffered(const CSet& set, int32_t nKey) const
{
    const int32_t t = set.GetSetType();
    if (nKey == PAGE3D_PRIVARS)
        return t == SET_ANYPRIVARS || t == SET_ALLPRIVARS || (m_bRecalc && t == 38);
    if (nKey == PAGE3D_SECVARS)
        return t == SET_ANYSECVARS || t == SET_ALLSECVARS || (!m_bRecalc && t == SET_ANYVARS) ||
               (m_bRecalc && t == 39);
    return true;
}

bool CAna3DDlgs::IsSetListed(const CSet& set, int32_t nKey)
{
    return IsTypeOffered(set, nKey) && IsSetAllowed(set, nKey);
}

// Remembers where the special "selected" and "original" sets stand in the list. SelectPageSet
// prefers these positions, and StoreDefaultSets uses them to avoid storing such a set as the
// table's default. The "original" names count only in a recalculation.
void CAna3DDlgs::NoteListedSet(int32_t nKey, const std::string& name, int32_t pos)
{
    if (name == "Selected Primary Variables") {
        if (nKey == PAGE3D_PRIVARS)
            m_nPriSelPos = pos;
        else if (nKey == PAGE3D_SECVARS)
            m_nSecSelPos = pos;
    } else if (m_bRecalc && name == "Original Pri-X Variables") {
        m_nPriSelPos = pos;
    } else if (m_bRecalc && name == "Original Sec-X Variables") {
        m_nSecSelPos = pos;
    } else if (name == "Selected Variables" && nKey == PAGE3D_SECVARS) {
        m_nSecSelPos = pos;
    } else if (name == "Selected Samples" && nKey == PAGE3D_SAMPLES) {
        m_nSamSelPos = pos;
    }
}

// Refills a page's set combo and chooses a set in it. The preferred position is reset first, so
// one noted for an earlier filling is not reused.
void CAna3DDlgs::FillPageCombo(int32_t nKey, bool bFill)
{
    ResetPreferred(nKey);
    const int32_t n = FillSetCombo(nKey, GetPreferredSetName(nKey), bFill);
    SelectPageSet(nKey, n, bFill);
}

// Collects three candidates for the page, namely the noted position, the table's stored default
// and the position from the filling, and leaves the choice to ChoosePageSet.
void CAna3DDlgs::SelectPageSet(int32_t nKey, int32_t nPos, bool bFill)
{
    int32_t nPreferred = 0, nDef = 0;
    switch (nKey) {
    case PAGE3D_PRIVARS:
        nPreferred = m_nPriSelPos;
        // The primary page reads its default from the same slot that StoreDefaultSets writes with
        // m_nPriSetNo. The two must be changed together.
        nDef = m_pRawXData->GetDefSecXVarSet();
        break;
    case PAGE3D_SECVARS:
        nPreferred = m_nSecSelPos;
        nDef = m_pRawXData->GetDefXVarSet();
        break;
    case PAGE3D_YVARS:
        nDef = m_pRawYData ? m_pRawYData->GetDefYVarSet() : 0;
        break;
    default:
        nPreferred = m_nSamSelPos;
        nDef = m_pRawXData->GetDefSamSet();
        break;
    }
    if (bFill && !HasPage(nKey))
        return;
    ChoosePageSet(nKey, {nPreferred, nDef, nPos}, bFill);
}

// Recognises design sets by their exact names, so a renamed set is no longer treated as one.
// SetSelectedSet uses this to start such a set with nothing kept out.
bool CAna3DDlgs::IsDesignVarSet(const CSet& set) const
{
    const std::string& n = set.GetSetName();
    return n == "Design Variables" || n == "Design Vars + Int" || n == "Design Vars + Squ" ||
           n == "Design Vars + Int + Squ" || n == "Design Def. Model";
}

// Copies set number nNo into the page and works out the keep-out set that goes with it. Returns
// true only if the set's name changed; false also covers an unknown number or page, where nothing
// is altered.
bool CAna3DDlgs::SetSelectedSet(int32_t nKey, int32_t nNo)
{
    CSet* pSet = nullptr;
    CSet* pKeepOut = nullptr;
    const CSetList* pList = PageSetList(nKey);
    const CSet* pNew = pList ? SetAt(*pList, nNo) : nullptr;
    if (!pNew || !GetPageSets(nKey, pSet, pKeepOut))
        return false;
    // Has to be worked out before the copy overwrites the old name. Choosing a set of the same
    // name still copies its members but reports no change.
    const bool bChanged = pSet->GetSetName() != pNew->GetSetName();
    *pSet = *pNew;
    if (nKey == PAGE3D_SECVARS)
        m_SecVarProps.RemoveInteractions();
    if (nKey == PAGE3D_SECVARS && IsDesignVarSet(*pSet)) {
        *pKeepOut = CSet();
    } else {
        CSet out;
        // The keep-out is rebuilt from flags in the property list. ApplyKeepOutEdit writes those
        // flags, so a variable kept out in one set remains kept out when another set containing it
        // is chosen.
        PagePropsOf(nKey)->GetKeepOutSet(*pSet, out);
        *pKeepOut = out;
    }
    switch (nKey) {
    case PAGE3D_PRIVARS:
        m_nPriSetNo = nNo;
        break;
    case PAGE3D_SECVARS:
        m_nSecSetNo = nNo;
        break;
    case PAGE3D_YVARS:
        m_nYSetNo = nNo;
        break;
    default:
        m_nSamSetNo = nNo;
        break;
    }
    return bChanged;
}

// Carries the combo's current choice into the page. Nothing happens for a page not yet loaded, an
// empty selection or an item whose data is -1. OnSetChanged is called only for a real change of
// set.
void CAna3DDlgs::ApplySetSelection(int32_t nKey, bool bRefreshItem)
{
    if (!IsPageLoaded(nKey))
        return;
    CHourglass wait;
    int32_t nNo = 0;
    if (!m_controls.GetCurSelData(nKey, IDC3D_SET_COMBO, nNo) || nNo == -1)
        return;
    const bool bChanged = SelectSetsForGivenPage(nKey, 0, nNo, 0);
    if (bRefreshItem)
        if (const CSetList* pList = PageSetList(nKey))
            if (const CSet* p = SetAt(*pList, nNo)) {
                const int32_t i = m_controls.GetCurSel(nKey, IDC3D_SET_COMBO);
                // The item is rewritten because its text may differ now that the set has been
                // applied; the selection is then set again on the same position.
                m_controls.SetItem(nKey, IDC3D_SET_COMBO, i, ComboItemText(nKey, *p), nNo);
                m_controls.SetCurSel(nKey, IDC3D_SET_COMBO, i);
            }
    ShowKeepOut(nKey);
    if (bChanged)
        OnSetChanged(nKey);
}

// --- keep-out edits ---------------------------------------------------------------------------------

int CAna3DDlgs::CheckSetSelection(const CSet& set, CSet& /*keepOut*/, bool bHasEdit, int32_t nKey,
                                  bool /*bEditing*/)
{
    if (!bHasEdit)
        return 1;
    CSet parsed;
    return ParseKeepOutText(nKey, set, parsed, true);
}

// Checks the keep-out text and, if it is accepted, takes it over. Returns 1 on success and also
// when the page has no sets or no keep-out edit; returns 0 when the text is refused, leaving the
// old keep-out in place.
int CAna3DDlgs::ApplyKeepOutEdit(int32_t nKey, bool& bChanged)
{
    bChanged = false;
    CSet* pSet = nullptr;
    CSet* pKeepOut = nullptr;
    if (!GetPageSets(nKey, pSet, pKeepOut) || !m_controls.Exists(nKey, IDC3D_KEEPOUT))
        return 1;
    const int r = CheckSetSelection(*pSet, *pKeepOut, true, nKey, true);
    if (r == 1) {
        // The old keep-out is kept as text so that bChanged reflects its members: retyping the
        // same members in another form is not a change.
        const std::string sOld = pKeepOut->GetIntervalString(-1);
        CSet parsed;
        if (ParseKeepOutText(nKey, *pSet, parsed, false) == 1)
            *pKeepOut = parsed;
        // Replaces what was typed with the standard form of the accepted keep-out. The modified
        // mark is cleared afterwards, since the edit now agrees with the set.
        m_controls.SetText(nKey, IDC3D_KEEPOUT, ConvertToIndexInterval(*pSet, *pKeepOut));
        m_controls.SetModified(nKey, IDC3D_KEEPOUT, false);
        bChanged = pKeepOut->GetIntervalString(-1) != sOld;
        // Records the result in the property list, where SetSelectedSet looks when another set is
        // chosen.
        PagePropsOf(nKey)->SetKeepOutFlags(*pSet, *pKeepOut);
        return 1;
    }
    // A result of 0 sends the user back to the edit; any other refusal leaves the focus where it
    // is.
    if (r == 0)
        GotoPageControl(IDC3D_KEEPOUT, nKey);
    return 0;
}

// Brings the edit in line after code, not the user, changed the keep-out, as ConfirmKeepOut does.
// Running the text through ApplyKeepOutEdit also updates the property flags. The mark is cleared
// last, so the work is done once per change.
void CAna3DDlgs::RefreshKeepOutEdit(int32_t nKey)
{
    if (!IsPageLoaded(nKey) || !IsKeepOutEditChanged(nKey))
        return;
    CSet* pSet = nullptr;
    CSet* pKeepOut = nullptr;
    if (GetPageSets(nKey, pSet, pKeepOut))
        m_controls.SetText(nKey, IDC3D_KEEPOUT, ConvertToIndexInterval(*pSet, *pKeepOut));
    bool bChanged = false;
    ApplyKeepOutEdit(nKey, bChanged);
    ClearKeepOutEditChanged(nKey);
}

bool CAna3DDlgs::CheckPageSet(int32_t nKey, const CSet& set, CSet& keepOut)
{
    return CheckPageChoice(
        nKey, set,
        nKey == PAGE3D_YVARS     ? "No y-variable set selected."
        : nKey == PAGE3D_PRIVARS ? "No primary x-varibale set selected"
        : nKey == PAGE3D_SECVARS ? "No secondary x-variable set slected"
                                 : "No sample set selected.",
        nKey == PAGE3D_YVARS     ? "All y-variables kept out of analysis."
        : nKey == PAGE3D_PRIVARS ? "All primary x-variables kept out of analysis."
        : nKey == PAGE3D_SECVARS ? "All secondary x-variable kept out of analysis."
                                 : "All samples kept out of analysis.",
        [&] { return CheckSetSelection(set, keepOut, false, nKey, false); },
        [&] { return !(set - keepOut).IsEmpty(); });
}

// Stores the chosen sets as the tables' defaults for the next sheet. A number of -1 means no set
// was chosen, and the noted "selected" positions are skipped. The Y page has no such position, so
// any chosen Y set is stored.
void CAna3DDlgs::StoreDefaultSets()
{
    if (m_nPriSetNo != -1 && m_nPriSetNo != m_nPriSelPos)
        m_pRawXData->SetDefSecXVarSet(m_nPriSetNo);
    if (m_nSecSetNo != -1 && m_nSecSetNo != m_nSecSelPos)
        m_pRawXData->SetDefXVarSet(m_nSecSetNo);
    if (m_nYSetNo != -1 && m_pRawYData)
        m_pRawYData->SetDefYVarSet(m_nYSetNo);
    if (m_nSamSetNo != -1 && m_nSamSetNo != m_nSamSelPos)
        m_pRawXData->SetDefSamSet(m_nSamSetNo);
}

// --- the Y table --------------------------------------------------------------------------------

void CAna3DDlgs::UpdateDatasheetCombo()
{
    m_controls.ResetContent(PAGE3D_YVARS, IDC3D_YDATA);
    m_yTables.clear();
    for (const SOpenDataTable& e : ListOpenDataTables()) {
        if (!e.pTable || e.pTable == m_pRawXData)
            continue;
        m_yTables.push_back(e);
        m_controls.AddItem(PAGE3D_YVARS, IDC3D_YDATA, e.sTitle, static_cast<int32_t>(m_yTables.size()) - 1);
    }
    const int32_t nNone = m_controls.AddItem(PAGE3D_YVARS, IDC3D_YDATA, Y_DATA_NONE, -1);
    // "(none)" comes last and is the fallback. With two tables it stands at position 2, so a
    // remembered selection of 0 or 1 is kept, while -1 or 3 becomes 2.
    if (m_nYDataSelection < 0 || m_nYDataSelection >= nNone)
        m_nYDataSelection = nNone;
    m_controls.SetCurSel(PAGE3D_YVARS, IDC3D_YDATA, m_nYDataSelection);
}

void CAna3DDlgs::ClearYVarPage()
{
    if (m_YVarProps.GetNumOfElements() > 0)
        m_YVarProps.RemoveAll();
    m_controls.ResetContent(PAGE3D_YVARS, IDC3D_SET_COMBO);
}

// Makes pY the Y table and rebuilds the page from it. The pointer is set first because PageSetList
// and SelectPageSet read it while the combo is filled at the end.
void CAna3DDlgs::LoadYTable(CRawData* pY)
{
    m_pRawYData = pY;
    ClearYVarPage();
    m_YVarProps.MergeLists(&pY->GetVarPropsList());
    if (pY->GetRawDataMatrix()) {
        std::unique_ptr<CMatrixInfo> pMI = pY->CreateMatrixInfo(0, false);
        if (VCHECK_EXPR(pMI != nullptr, "pMI != NULL", "CAna3DDlgs::OnSelChangeDataSheet-2"))
            m_YVarProps.InitColNames(pMI.get());
    }
    m_YVarSet = CSet();
    m_YKeepOut = CSet();
    // Set numbers belong to one table. Resetting to -1 keeps StoreDefaultSets from writing the
    // previous table's number into this one if no set gets chosen.
    m_nYSetNo = -1;
    FillPageCombo(PAGE3D_YVARS, true);
}

// Reacts to the Y table choice: a table is loaded and OK enabled, while "(none)" disables OK and
// the page's controls. m_pRawYData is not cleared in the second case, so it can still point to the
// last table.
void CAna3DDlgs::OnSelChangeDataSheet()
{
    if (!IsPageLoaded(PAGE3D_YVARS))
        return;
    CHourglass wait;
    const int32_t nSel = m_controls.GetCurSel(PAGE3D_YVARS, IDC3D_YDATA);
    int32_t nData = -1;
    m_controls.GetCurSelData(PAGE3D_YVARS, IDC3D_YDATA, nData);
    // nSel is a position in the combo and nData an index into m_yTables. "(none)" carries -1 and
    // fails the range test, as does an empty selection.
    const bool bTable = nSel >= 0 && nData >= 0 && nData < static_cast<int32_t>(m_yTables.size()) &&
                        m_yTables[static_cast<size_t>(nData)].pTable != nullptr;
    if (nSel >= 0)
        m_nYDataSelection = nSel;
    const int32_t aPageIds[] = {IDC3D_SET_COMBO, IDC3D_KEEPOUT,         IDC3D_DEFINE,   IDC3D_SELECT,
                                IDC3D_WEIGHTS,   IDC3D_INCLUDE_WEIGHTS, IDC3D_SET_LABEL};
    if (bTable) {
        LoadYTable(m_yTables[static_cast<size_t>(nData)].pTable);
        m_controls.Enable(0, SHEET_IDOK, true);
        for (int32_t id : aPageIds)
            if (id != IDC3D_SET_COMBO)
                m_controls.Enable(PAGE3D_YVARS, id, IsYIncluded());
        if (m_nAnalysisKind == 9)
            m_controls.Enable(0, 1233, true);
        OnSetChanged(PAGE3D_YVARS);
    } else {
        m_controls.Enable(0, SHEET_IDOK, false);
        if (m_nAnalysisKind == 9) {
            m_controls.SetText(0, IDC3D_MODEL_NAME, "");
            m_controls.SetText(0, IDC3D_NUM_PCS, "");
            m_controls.Enable(0, 1217, false);
            m_controls.Enable(0, 1237, false);
            m_controls.Show(0, 1217, false);
            m_controls.Enable(0, 1233, false);
        }
        m_controls.ResetContent(PAGE3D_YVARS, IDC3D_SET_COMBO);
        for (int32_t id : aPageIds)
            m_controls.Enable(PAGE3D_YVARS, id, false);
    }
}

// Lets the user open a Y table from a file, adds it to the combo and selects it. Cancelling, an
// empty path, a file that is not a two-way table or an exception leaves the combo as it was.
void CAna3DDlgs::OnBrowseButton()
{
    const DataFileChooser& choose = TheFileChooser();
    std::string sPath;
    if (!choose || !choose(*this, sPath) || sPath.empty())
        return;
    SOpenDataTable entry;
    try {
        if (!OpenDataTableFile(sPath, entry)) {
            SheetMessage(sPath + "\nThis file is not a two-way data table.",
                         plat::MB_OK | plat::MB_ICONINFORMATION);
            return;
        }
    } catch (...) {
        ReportCaughtException("Unable to open file", std::current_exception());
        return;
    }
    // A file that is already listed is recognised by its table pointer, so opening it again reuses
    // its entry instead of listing it twice.
    int32_t nIndex = -1;
    for (size_t i = 0; i < m_yTables.size(); ++i)
        if (m_yTables[i].pTable == entry.pTable)
            nIndex = static_cast<int32_t>(i);
    if (nIndex < 0) {
        // A newly opened table goes before "(none)".
        m_yTables.push_back(entry);
        // The items are copied before ResetContent empties the combo. They go back without
        // "(none)", which is added again after the new table, keeping it last as
        // UpdateDatasheetCombo does.
        std::vector<SComboItem> items;
        if (const SControlState* p = m_controls.Get(PAGE3D_YVARS, IDC3D_YDATA))
            items = p->items;
        m_controls.ResetContent(PAGE3D_YVARS, IDC3D_YDATA);
        for (const SComboItem& it : items)
            if (it.nData >= 0)
                m_controls.AddItem(PAGE3D_YVARS, IDC3D_YDATA, it.sText, it.nData);
        nIndex = m_controls.AddItem(PAGE3D_YVARS, IDC3D_YDATA, entry.sTitle,
                                    static_cast<int32_t>(m_yTables.size()) - 1);
        m_controls.AddItem(PAGE3D_YVARS, IDC3D_YDATA, Y_DATA_NONE, -1);
    } else {
        const SControlState* p = m_controls.Get(PAGE3D_YVARS, IDC3D_YDATA);
        for (size_t i = 0; p && i < p->items.size(); ++i)
            if (p->items[i].nData == nIndex)
                nIndex = static_cast<int32_t>(i);
    }
    m_controls.SetCurSel(PAGE3D_YVARS, IDC3D_YDATA, nIndex);
    OnSelChangeDataSheet();
}

// --- Define, Select -------------------------------------------------------------------------------

void CAna3DDlgs::OnDefineSet(int32_t nKey)
{
    if (PerformAction() == 0)
        return;
    CRaw3DDataScopeInfo scope(m_pRawXData, m_pRawYData);
    SSetEditorRequest request;
    request.pScope = &scope;
    request.nDefaultSetType = nKey >= 6                ? SET_ANYSAMS
                              : nKey == PAGE3D_PRIVARS ? SET_ANYPRIVARS
                              : nKey == PAGE3D_SECVARS ? SET_ANYSECVARS
                                                       : SET_ANYVARS;
    request.sDefaultSetName = m_controls.GetCurSelName(nKey, IDC3D_SET_COMBO);
    // A non-null m_pRawYData is not enough, because the pointer survives a switch to "(none)". The
    // combo text is compared as well, ignoring case and surrounding blanks.
    const bool bY = m_pRawYData != nullptr &&
                    Upper(Trim(m_controls.GetCurSelName(PAGE3D_YVARS, IDC3D_YDATA))) != Upper(Y_DATA_NONE);
    request.bYVarSetsEnabled = bY;
    SSetEditorAnswer answer;
    if (!DefineSets(request, nKey, {PAGE3D_SAMPLES, PAGE3D_PRIVARS, PAGE3D_SECVARS}, answer))
        return;
    if (bY)
        RefreshSetCombo(PAGE3D_YVARS, nKey == PAGE3D_YVARS ? answer.sChosenSetName : std::string());
}

// Lets the installed selector pick the members to keep out, starting from the page's current set.
// PerformAction then runs whether or not a selector is installed, so a requested check is still
// carried out.
void CAna3DDlgs::OnSelectKeepOut(int32_t nKey)
{
    CSet* pSet = nullptr;
    CSet* pKeepOut = nullptr;
    if (!VCHECK_EXPR(GetPageSets(nKey, pSet, pKeepOut), "FALSE", "CAna3DDlgs::OnSelectKeepOut"))
        return;
    if (const KeepOutSelector& sel = TheKeepOutSelector())
        TakePickedKeepOut(nKey, *pSet, *pKeepOut,
                          [&](const CSet& set, CSet& chosen) { return sel(*this, nKey, set, chosen); });
    PerformAction();
}

// --- weights and matching -------------------------------------------------------------------------

void CAna3DDlgs::ShowWeightText(int32_t nKey)
{
    if (nKey != PAGE3D_YVARS && nKey != PAGE3D_PRIVARS && nKey != PAGE3D_SECVARS)
        return;
    m_controls.SetText(nKey, IDC3D_WEIGHT_TEXT,
                       m_controls.GetCheck(nKey, IDC3D_INCLUDE_WEIGHTS) != 0 ? "All 1.0/SDev" : "All 1.0");
}

void CAna3DDlgs::ShowWeightTexts()
{
    for (int32_t k : {PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_YVARS})
        ShowWeightText(k);
}

// Tells whether two Y samples share a name, which makes matching by name ambiguous. Without a Y
// table, matrix or row names the answer is false.
bool CAna3DDlgs::HasDuplicateYSampleNames() const
{
    if (!m_pRawYData || !m_pRawYData->GetRawDataMatrix())
        return false;
    std::unique_ptr<CMatrixInfo> pMI = m_pRawYData->CreateMatrixInfo(0, false);
    if (!pMI || !pMI->GetRowNames())
        return false;
    std::vector<std::string> names;
    // A missing name is entered as an empty string, so two unnamed samples count as duplicates.
    for (const auto& p : *pMI->GetRowNames())
        names.push_back(p ? p->GetName() : std::string());
    // adjacent_find compares neighbours only, hence the sort: "A", "B", "A" becomes "A", "A", "B"
    // and the pair is found.
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// Asks the user only when Y sample names repeat. Answering No moves the check back to matching by
// rows; any other answer leaves the checks as OnCommand set them.
void CAna3DDlgs::OnMatchBySampleNames()
{
    if (!m_pRawYData || !HasDuplicateYSampleNames())
        return;
    if (SheetMessage(
            "Some sample names of the X-data do not have a match in the Y-data.\nMatching Y-samples by "
            "name is not possible. Matching Y-samples by order will be applied. Do you want to continue?",
            plat::MB_YESNO | plat::MB_ICONEXCLAMATION) == plat::IDNO) {
        m_controls.SetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_NAMES, 0);
        m_controls.SetCheck(PAGE3D_SAMPLES, IDC3D_MATCH_ROWS, 1);
    }
}

// --- context --------------------------------------------------------------------------------------

void CAna3DDlgs::LoadContext()
{
    m_sPrimaryKeepOut.clear();
    m_sSecondaryKeepOut.clear();
    if (!m_pRuntimeContextDir)
        return;
    m_pRuntimeContextDir->GetDirItemStr(DIR_DIALOG_3DREG, "sPrimaryKeepOut", m_sPrimaryKeepOut);
    m_pRuntimeContextDir->GetDirItemStr(DIR_DIALOG_3DREG, "sSecondaryKeepOut", m_sSecondaryKeepOut);
}

// Saves the two keep-out texts as they stand in the edits, for LoadContext to read later. Without
// a runtime context directory nothing is saved.
void CAna3DDlgs::SaveContext()
{
    if (!m_pRuntimeContextDir)
        return;
    if (!m_pRuntimeContextDir->DirectoryExists(DIR_DIALOG_3DREG))
        m_pRuntimeContextDir->CreateDirectory(DIR_DIALOG_3DREG);
    m_pRuntimeContextDir->SetDirItemStr(DIR_DIALOG_3DREG, "sPrimaryKeepOut",
                                        m_controls.GetText(PAGE3D_PRIVARS, IDC3D_KEEPOUT));
    m_pRuntimeContextDir->SetDirItemStr(DIR_DIALOG_3DREG, "sSecondaryKeepOut",
                                        m_controls.GetText(PAGE3D_SECVARS, IDC3D_KEEPOUT));
}

bool CAna3DDlgs::IsOtherDataFile(const std::string& sSection)
{
    return IsOtherContextFile(sSection, m_pRawXData->GetFileName(),
                              {PAGE3D_PRIVARS, PAGE3D_SECVARS, PAGE3D_YVARS, PAGE3D_SAMPLES});
}

// --- data scans -----------------------------------------------------------------------------------

bool CAna3DDlgs::GetMatrixData(int32_t nKind, bool bColumn, int32_t nVecNo, const CSet* pSubset,
                               std::vector<float>& out)
{
    out.clear();
    CRawData* pTable = nKind == 2 ? m_pRawYData : m_pRawXData;
    try {
        const CMatrix* pMatrix = pTable ? pTable->GetRawDataMatrix() : nullptr;
        // Thrown so that a missing matrix and a bad vector number end in the same handler as a
        // failed copy, which sets m_bReadFailed and reports.
        if (!pMatrix)
            throw CInternErrException();
        const int32_t nSize = bColumn ? pMatrix->GetHeight() : pMatrix->GetWidth();
        const int32_t nOther = bColumn ? pMatrix->GetWidth() : pMatrix->GetHeight();
        if (nVecNo < 1 || nVecNo > nOther)
            throw CInternErrException();
        std::vector<float> all(static_cast<size_t>(nSize));
        if (bColumn)
            pMatrix->CopyColVector(all.data(), nVecNo, nullptr, pMatrix->GetStartPln());
        else
            pMatrix->CopyRowVector(all.data(), nVecNo, nullptr, pMatrix->GetStartPln());
        if (!pSubset) {
            out = std::move(all);
        } else {
            // Set members count from 1 and the vector from 0. Passing nSize as the limit keeps
            // members beyond the vector's end from being used as an index.
            opt::ForEachMember(
                *pSubset, [&](int32_t n) { out.push_back(all[static_cast<size_t>(n - 1)]); }, nSize);
        }
        return true;
    } catch (...) {
        // A scan over partial data would pass checks it should fail: the read is told and fails.
        m_bReadFailed = true;
        out.clear();
        ReportCaughtException("Unable to read the data of the analysis", std::current_exception());
        return false;
    }
}

namespace {

// Judges a vector at the given positions, or at all of them when pPositions is null. For {missing,
// 2, missing} and positions {1, 3} the all-missing test is true; with no positions it is false,
// while the any-missing test is true.
bool Flagged(const std::vector<float>& v, const CSet* pPositions, bool bAllMissing)
{
    bool bAnyPresent = false, bAnyMissing = false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (pPositions && !pPositions->HasMember(static_cast<int32_t>(i) + 1))
            continue;
        if (IsMiss(v[i]))
            bAnyMissing = true;
        else
            bAnyPresent = true;
    }
    // With nothing examined the all-missing test would hold, so the callers return early for an
    // empty position set.
    return bAllMissing ? !bAnyPresent : bAnyMissing;
}

} // namespace

// Collects the vectors that are wholly or partly missing. Vectors are read in full and filtered by
// position in Flagged, so positions stay real row or column numbers. One that cannot be read is
// not added; m_bReadFailed tells of it instead.
bool CAna3DDlgs::FindMissingVectors(int32_t nKind, bool bColumns, bool bAllMissing, const CSet& vectors,
                                    CSet& result, const CSet* pPositions)
{
    result = CSet();
    if (pPositions && pPositions->IsEmpty())
        return false;
    std::vector<float> v;
    opt::ForEachMember(vectors, [&](int32_t n) {
        if (GetMatrixData(nKind, bColumns, n, nullptr, v) && Flagged(v, pPositions, bAllMissing))
            result.Add(n);
    });
    return !result.IsEmpty();
}

// The same test for primary or secondary variables, each of which covers several X columns. The
// lambda judges a single column and FindPriSecVars combines the answers.
bool CAna3DDlgs::FindMissingPriSecVars(int32_t nKind, bool bAllMissing, const CSet& priSet,
                                       const CSet& secSet, CSet& result, const CSet* pSamples)
{
    result = CSet();
    if (pSamples && pSamples->IsEmpty())
        return false;
    std::vector<float> v;
    return FindPriSecVars(nKind, priSet, secSet, result, [&](int32_t nCol) {
        return GetMatrixData(0, true, nCol, nullptr, v) && Flagged(v, pSamples, bAllMissing);
    });
}

namespace {

// A vector that starts with a missing value is not taken as constant; the others are decided by
// CONSTVARTEST.
bool IsConstant(const std::vector<float>& v)
{
    // An empty row subset makes nothing constant.
    if (v.empty() || IsMiss(v[0]))
        return false;
    return CONSTVARTEST(v.data(), static_cast<int32_t>(v.size())) == 1;
}

} // namespace

// Finds columns that do not vary over the given rows. The rows are applied while reading, unlike
// in the missing-value scans, so values outside them cannot affect the test.
bool CAna3DDlgs::FindConstantVectors(int32_t nKind, const CSet& vectors, CSet& result, const CSet& rows)
{
    result = CSet();
    std::vector<float> v;
    opt::ForEachMember(vectors, [&](int32_t n) {
        if (GetMatrixData(nKind, true, n, &rows, v) && IsConstant(v))
            result.Add(n);
    });
    return !result.IsEmpty();
}

bool CAna3DDlgs::FindConstantPriSecVars(int32_t nKind, const CSet& priSet, const CSet& secSet, CSet& result,
                                        const CSet& rows)
{
    result = CSet();
    std::vector<float> v;
    return FindPriSecVars(nKind, priSet, secSet, result, [&](int32_t nCol) {
        return GetMatrixData(0, true, nCol, &rows, v) && IsConstant(v);
    });
}

// Applies a column test to whole primary variables when nKind is 3, or to secondary variables
// otherwise, and adds a variable to the result when all nInner of its columns are flagged. Columns
// outside either set are not read.
bool CAna3DDlgs::FindPriSecVars(int32_t nKind, const CSet& priSet, const CSet& secSet, CSet& result,
                                const std::function<bool(int32_t nCol)>& flagged)
{
    const int32_t nPri = m_pRawXData->GetNumPriVars();
    const int32_t nSec = std::max<int32_t>(m_pRawXData->GetNumSecVars(), 1);
    const int32_t nOuter = nKind == 3 ? nPri : nSec, nInner = nKind == 3 ? nSec : nPri;
    for (int32_t a = 1; a <= nOuter; ++a) {
        int32_t nCount = 0;
        for (int32_t b = 1; b <= nInner; ++b) {
            const int32_t p = nKind == 3 ? a : b, s = nKind == 3 ? b : a;
            if (!priSet.HasMember(p) || !secSet.HasMember(s))
                continue;
            // Secondary variables run fastest within the unfolded columns. With nSec = 4, primary
            // 3 and secondary 2 give (3 - 1) * 4 + 2 = 10, and primary 3 as a whole covers columns
            // 9 to 12.
            if (flagged((p - 1) * nSec + s))
                ++nCount;
        }
        if (nCount == nInner)
            result.Add(a);
    }
    return !result.IsEmpty();
}

std::string CAna3DDlgs::PageWord(int32_t nKey) const
{
    switch (nKey) {
    case PAGE3D_YVARS:
        return "y-";
    case PAGE3D_PRIVARS:
        return "primary x-";
    case PAGE3D_SECVARS:
        return "secondary x-";
    default:
        return "";
    }
}

// Asks about category variables that are in the set and not yet kept out. With set 1-6, categories
// {2, 5} and keep-out {2}, only 5 is asked about. Returns true without asking when none are left.
bool CAna3DDlgs::RemoveCatVariables(int32_t nKey, const CSet& set, CSet& keepOut, bool bAllowKeepOut,
                                    bool bNLevelOnly)
{
    const CSet& cats = bNLevelOnly ? m_NLevelCatVarSet : m_CatVarSet;
    const CSet x = CSet::Intersection(set, cats);
    if (x.IsEmpty())
        return true;
    VCHECK_EXPR(bAllowKeepOut, "bAllowKeepOut == TRUE", "CAna3DDlgs::RemoveCatVariables");
    const CSet y = x - keepOut;
    if (y.IsEmpty())
        return true;
    return AskKeepOutCategories(nKey, set, y, keepOut, PageWord(nKey), bNLevelOnly);
}

// Offers to keep the found members out. Returns 2 if the user agrees, 1 for No when that button is
// offered, and 0 for a cancel; the sets change only for 2.
int CAna3DDlgs::ConfirmKeepOut(int32_t nKey, const std::string& sMessage, CSet& shrink, CSet& keepOut,
                               const CSet& found, bool bYesNoCancel)
{
    CSet* pSet = nullptr;
    CSet* pKeepOut = nullptr;
    // Uses the same conversion as the keep-out edit, so the numbers in the message match those on
    // the page. The plain numbers serve when the page has no sets.
    const std::string sText = GetPageSets(nKey, pSet, pKeepOut) ? ConvertToIndexInterval(*pSet, found)
                                                                : found.GetIntervalString(-1);
    const std::string s = WithText(sMessage, sText);
    const int r =
        SheetMessage(s, (bYesNoCancel ? plat::MB_YESNOCANCEL : plat::MB_OKCANCEL) | plat::MB_ICONEXCLAMATION);
    if (bYesNoCancel && r == plat::IDNO)
        return 1;
    if (r != plat::IDYES && r != plat::IDOK)
        return 0;
    // Both of the caller's sets are updated together, so a member moved to the keep-out is no
    // longer in shrink. The mark lets RefreshKeepOutEdit show the new keep-out later.
    keepOut += found;
    shrink -= found;
    MarkKeepOutEditChanged(nKey);
    return 2;
}

// Finds the Y table's category variables with the same query the constructor uses for X. It works
// on a temporary list, so the page's own Y properties are untouched.
bool CAna3DDlgs::FindYCatVars(CSet& out) const
{
    out = CSet();
    if (!m_pRawYData)
        return false;
    opt::CVarPropsList tmp;
    tmp.MergeLists(&m_pRawYData->GetVarPropsList());
    opt::GetVectorsWithCode(tmp, 1, true, nullptr, out);
    tmp.RemoveAll();
    return !out.IsEmpty();
}

// Writes the sheet's properties back into the tables. Objects are overwritten in place, so
// pointers to them stay valid, and entries pair by position: dst[0] takes variable 1. Copying
// stops at the end of the shorter list, and null entries are skipped.
void CAna3DDlgs::SetPropertyLists()
{
    auto copyVars = [](::CVarPropsList& dst, opt::CVarPropsList& src) {
        for (size_t i = 0; i < dst.size() && static_cast<int32_t>(i) < src.GetNumOfElements(); ++i)
            if (CVarProps* p = src.GetVarProps(static_cast<int32_t>(i) + 1); p && dst[i])
                *dst[i] = *p;
    };
    copyVars(m_pRawXData->GetVarPropsList(), m_SecVarProps);
    ::CSamPropsList& sams = m_pRawXData->GetSamPropsList();
    for (size_t i = 0; i < sams.size() && static_cast<int32_t>(i) < m_SamProps.GetNumOfElements(); ++i)
        if (CSamProps* p = m_SamProps.GetSamProps(static_cast<int32_t>(i) + 1); p && sams[i])
            *sams[i] = *p;
    if (VCHECK_EXPR(m_pRawYData != nullptr, "pDesObList != NULL", "CAna3DDlgs::SetPropertyLists"))
        copyVars(m_pRawYData->GetVarPropsList(), m_YVarProps);
}

// The limits go to the X table first and from there to the result, so both end up with the values
// held by the sheet.
void CAna3DDlgs::SetWarningLimit(CResData& res)
{
    m_pRawXData->GetObjectWarnLimits() = m_ObjectWarnLimits;
    res.GetObjectWarnLimits() = m_pRawXData->GetObjectWarnLimits();
}

// Returns one flag for each member of the sample set, in set order: 1 if used, 0 if kept out. With
// samples {3, 5, 8, 9} and keep-out {5}, the kept members stand at places 1, 3 and 4, giving 1, 0,
// 1, 1.
std::vector<int32_t> CAna3DDlgs::GetCalibrationSampleFlags()
{
    const CSet kept = m_SamSet - m_SamKeepOut;
    std::vector<int32_t> flags(static_cast<size_t>(m_SamSet.GetSize()), 0);
    opt::ForEachMember(m_SamSet.MembersToIndices(kept), [&](int32_t i) {
        if (i >= 1 && i <= static_cast<int32_t>(flags.size()))
            flags[static_cast<size_t>(i - 1)] = 1;
    });
    return flags;
}
