/*
 * Runs the dialog that assigns variables to the two or three axes of a surface plot and fixes the
 * remaining ones at a value or level. Initialize checks and takes over the setup, DoModal hands
 * the object to an installed runner, and OnInitDialog fills the controls. After that OnCommand
 * reacts to list choices, PerformCheck to fields being left, and OnOK does a last check and stores
 * the ranges. Ranges and settings are written straight into the caller's lists through pointers,
 * while names, properties and axis sets are copies. Variables are zero-based in the code but
 * one-based in a CSet and in the list items, so nearly every crossing adds or subtracts 1. Every
 * entry point after Initialize depends on m_bReady.
 */
#include "plotdlgs/RSurfConfigDlg.h"

#include "base/ErrorMsg.h"
#include "datatable/RawDesignData.h"
#include "matrix/VarProps.h"
#include "numeric/Text.h"
#include "plotselect/SelDesigned.h"

#include <algorithm>
#include <cmath>

namespace {

/// The text without blanks at either end.
std::string Trimmed(const std::string& s)
{
    // Only the blank character counts; tabs stay. A text of nothing but blanks gives an empty
    // string, which the level checks read as "no level".
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') + 1 - a);
}

} // namespace

// ---- "Configure" ------------------------------------------------------------------------------------

namespace {

CConfigVarsDlg::Runner& ConfigRunner()
{
    // A function-local static is built on first use, so a runner can be installed even while other
    // static objects are still being initialized.
    static CConfigVarsDlg::Runner r;
    return r;
}

} // namespace

// Returns the previous runner so that a caller can put it back when done. There is one runner for
// the whole program, not one per dialog.
CConfigVarsDlg::Runner CConfigVarsDlg::SetRunner(Runner runner)
{
    Runner old = std::move(ConfigRunner());
    ConfigRunner() = std::move(runner);
    return old;
}

CConfigVarsDlg::CConfigVarsDlg() : CPlotPageModel(IDD_CONFIGVARS, "Configure") {}

// Returns false on the first failed check and leaves m_bReady false, so a half-filled object
// cannot be run. The range and setting lists stay with the caller and must outlive the dialog, as
// must the objects the property pointers refer to.
bool CConfigVarsDlg::Initialize(const SConfigVarsSetup& s)
{
    // Cleared first, so that a failed second call does not leave the dialog usable with the data
    // of an earlier one.
    m_bReady = false;
    if (!VCHECK_EXPR(s.pUsedVars != nullptr, "ApUsedVars != NULL", "CConfigVarsDlg::Initialize"))
        return false;
    m_bLevelMode = s.bLevelMode;
    m_nSurfaceType = s.nSurfaceType;
    m_anAxisIdx = s.anAxisIdx;
    m_nVars = std::max(s.nVars, 0);
    m_fMixSum = s.fMixSum;
    m_bPercent = s.bPercent;
    m_Used = *s.pUsedVars;
    // Surface type 0 has three axes, every other type two.
    m_nAxes = m_nSurfaceType == 0 ? 3 : 2;
    if (!VCHECK_EXPR(s.pNames && s.pProps && s.pDesignRanges && s.pRanges && s.pSettings, "lists != NULL",
                     "CConfigVarsDlg::Initialize"))
        return false;
    m_names = *s.pNames;
    m_props = *s.pProps;
    m_pDesignRanges = s.pDesignRanges;
    m_pRanges = s.pRanges;
    m_pSettings = s.pSettings;
    // The tables must describe every variable the list may show.
    const size_t n = size_t(m_nVars);
    // Later code indexes these four lists with any variable below m_nVars without a further size
    // check. The names are not part of this test, which is why each use of m_names checks its own
    // index.
    if (!VCHECK_EXPR(m_pDesignRanges->size() >= n && m_pRanges->size() >= n && m_pSettings->size() >= n &&
                         m_props.size() >= n,
                     "tables", "CConfigVarsDlg::Initialize"))
        return false;
    CSet inRange;
    if (m_nVars > 0)
        inRange.SetInterval(1, m_nVars);
    // Drops numbers outside 1 to m_nVars: with 4 variables, {2, 4, 7} becomes {2, 4}. The list box
    // can then only offer variables that have table entries.
    m_Used = CSet::Intersection(m_Used, inRange);
    m_Mixture = CSet();
    for (int32_t i = 0; i < m_nVars; ++i)
        if (m_props[size_t(i)] && m_props[size_t(i)]->GetDataType() == DT_MIXTURE)
            m_Mixture += i + 1;
    if (!VCHECK_EXPR(s.apAxisVars[0] != nullptr, "ApAxis1Vars != NULL", "CConfigVarsDlg::Initialize") ||
        !VCHECK_EXPR(s.apAxisVars[1] != nullptr, "ApAxis2Vars != NULL", "CConfigVarsDlg::Initialize"))
        return false;
    m_AxisVars[0] = *s.apAxisVars[0];
    m_AxisVars[1] = *s.apAxisVars[1];
    if (m_nAxes == 3) {
        if (!VCHECK_EXPR(s.apAxisVars[2] != nullptr, "ApAxis3Vars != NULL", "CConfigVarsDlg::Initialize"))
            return false;
        m_AxisVars[2] = *s.apAxisVars[2];
    } else {
        m_AxisVars[2] = CSet();
        // With two axes the third index is pinned to -1, the same value RowVar treats as no
        // choice.
        m_anAxisIdx[2] = -1;
    }
    m_bReady = true;
    return true;
}

// False means not initialized, no runner installed, or a runner that returned false; the caller
// cannot tell these apart.
bool CConfigVarsDlg::DoModal()
{
    if (!m_bReady)
        return false;
    const Runner& r = ConfigRunner();
    return r && r(*this);
}

const CVarProps* CConfigVarsDlg::Props(int32_t v) const
{
    return v >= 0 && size_t(v) < m_props.size() ? m_props[size_t(v)] : nullptr;
}

// Turns a row's list position into a zero-based variable. With the axis set {2, 4, 5} and index 1,
// member number 2 is variable 4, so the result is 3. The result is -1 for a row that is not in
// use, for no selection, or for a number outside the variables.
int32_t CConfigVarsDlg::RowVar(int32_t nRow) const
{
    if (nRow < 0 || nRow >= m_nAxes || m_anAxisIdx[size_t(nRow)] < 0)
        return -1;
    const int32_t n = m_AxisVars[size_t(nRow)].GetMemberFromIndex(m_anAxisIdx[size_t(nRow)] + 1);
    return n >= 1 && n <= m_nVars ? n - 1 : -1;
}

// Being a member of an axis set is not enough, since that set holds all candidates; the variable's
// position must also be the one currently selected in that row.
bool CConfigVarsDlg::IsOnAxis(int32_t v) const
{
    for (int32_t k = 0; k < m_nAxes; ++k)
        if (m_AxisVars[size_t(k)].HasMember(v + 1) &&
            m_AxisVars[size_t(k)].GetIndexFromMember(v + 1) == m_anAxisIdx[size_t(k)] + 1)
            return true;
    return false;
}

// Variables on an axis vary and so have no fixed value. For surface type 1 the mixture variables
// cannot be fixed either, and FixedLine shows dashes for them.
bool CConfigVarsDlg::IsFixable(int32_t v) const
{
    return !IsOnAxis(v) && !(m_nSurfaceType == 1 && IsMixture(v));
}

// Line i of the list box is member i + 1 of m_Used, in the order InitVarListBox adds them.
int32_t CConfigVarsDlg::SelectedVar() const
{
    if (m_nListIdx < 0 || m_nListIdx >= m_Used.GetSize())
        return -1;
    return m_Used.GetMemberFromIndex(m_nListIdx + 1) - 1;
}

// Builds the three columns name, level and value, separated by "|". In level mode a category
// variable Color at level 2 named Blue gives "Color|2|Blue". An index without settings still gives
// both separators, so the columns stay in place.
std::string CConfigVarsDlg::FixedLine(int32_t v) const
{
    const std::string sName = v >= 0 && size_t(v) < m_names.size() ? m_names[size_t(v)] : std::string();
    if (v < 0 || v >= m_nVars)
        return sName + "||";
    const CVarNameRec& set = (*m_pSettings)[size_t(v)];
    std::string sLevel;
    // An n1 of -1 means that the value matches no level, and the column stays empty.
    if (m_bLevelMode && !IsMixture(v) && set.n1 != -1)
        sLevel = NumText(set.n1);
    std::string sValue;
    if (m_nSurfaceType == 1 && IsMixture(v))
        sValue = "   ------   ";
    else if (set.n2 != 0)
        sValue = set.sName;
    else if (Percent(v))
        sValue = FormatFloat(SettingValue(set) * 100.0f, 1, 3) + "%";
    else
        sValue = FormatFloat(SettingValue(set), 1, 5);
    return sName + "|" + sLevel + "|" + sValue;
}

std::string CConfigVarsDlg::VariedLine(int32_t v) const
{
    const std::string sName = v >= 0 && size_t(v) < m_names.size() ? m_names[size_t(v)] : std::string();
    return sName + "| |(Varied)";
}

// Compares exactly, without tolerance, and returns a one-based level number or -1. If two levels
// hold the same value, the last one wins. The variable must be continuous.
int32_t CConfigVarsDlg::CheckForLevelMatch(float x, int32_t v) const
{
    const CVarProps* p = Props(v);
    if (!VCHECK_EXPR(p != nullptr, "pVarProps", "CConfigVarsDlg::CheckForLevelMatch") ||
        !VCHECK_EXPR(p->GetDataType() == DT_CONTINUOUS, "DT_CONTINUOUS",
                     "CConfigVarsDlg::CheckForLevelMatch"))
        return -1;
    int32_t nFound = -1;
    const auto& levels = p->GetLevels();
    for (size_t i = 0; i < levels.size(); ++i)
        if (const auto* c = dynamic_cast<const CVarLevelCont*>(levels[i].get()); c && c->GetValue() == x)
            nFound = static_cast<int32_t>(i) + 1;
    return nFound;
}

const CConfigVarsDlg::SDecField* CConfigVarsDlg::DecField(int32_t nId) const
{
    const auto it = m_dec.find(nId);
    return it == m_dec.end() ? nullptr : &it->second;
}

void CConfigVarsDlg::SetDec(int32_t nId, float fMin, float fMax, int nDec)
{
    m_dec[nId] = SDecField{fMin, fMax, nDec};
}

// Returns 1 when the field may be left and 0 when the focus has to stay. For an unknown field, or
// while the message of another check is open, it returns 1 without touching fValue, so callers
// initialize that variable.
int CConfigVarsDlg::ValidateDec(int32_t nId, float& fValue)
{
    // Showing the message can itself move the focus and start another check. The flag stops that
    // nested check, and being static it does so across all dialogs of this class.
    static bool s_bBusy = false;
    const SDecField* f = DecField(nId);
    if (!VCHECK_EXPR(f != nullptr && Controls().Exists(0, nId), "pDlgItem", "CDecEdit::Validate") || s_bBusy)
        return 1;
    const std::string sText = Trimmed(Controls().GetText(0, nId));
    float v = 0.0f;
    int nPos = 0;
    const bool bNumber = !sText.empty() && String2Float(sText.c_str(), &v, &nPos);
    // A bound typed as the field shows it passes.
    const double tol = 0.5 * std::pow(10.0, -f->nDec);
    if (bNumber && double(v) >= double(f->fMin) - tol && double(v) <= double(f->fMax) + tol) {
        fValue = std::clamp(v, f->fMin, f->fMax);
        return 1;
    }
    float proposed = bNumber ? v : 0.0f;
    s_bBusy = true;
    bool bOk = false;
    try {
        bOk = PlotDlgRequests().DecimalError(f->fMin, f->fMax, proposed, f->nDec);
    } catch (...) {
        // The flag must be cleared on this path too; otherwise every later check would pass
        // unexamined.
        s_bBusy = false;
        throw;
    }
    s_bBusy = false;
    // An accepted proposal only replaces the text. The method still returns 0, so nothing is
    // stored until the field is checked again.
    if (bOk)
        Controls().SetText(0, nId, FormatFloat(proposed, 1, f->nDec));
    Focus(nId);
    return 0;
}

void CConfigVarsDlg::CreateControls()
{
    // All three rows are created even for two axes; OnInitDialog hides the third. Code that loops
    // over kConfigRows can therefore count on every control existing.
    for (const SConfigRow& r : kConfigRows)
        for (int32_t id : {r.nList, r.nMin, r.nMax, r.nPercent})
            Make(id);
    for (int32_t id : {IDC_CV_LABEL3, IDC_CV_GROUP, IDC_CV_MINHEAD, IDC_CV_MAXHEAD, IDC_CV_VARHEAD,
                       IDC_CV_LEVELHEAD, IDC_CV_VALUEHEAD, IDC_CV_LIST, IDC_CV_FIXGROUP, IDC_CV_VARLABEL,
                       IDC_CV_LEVEL, IDC_CV_VALUE, IDC_CV_LEVELLIST, IDC_CV_VALUEPCT})
        Make(id);
}

void CConfigVarsDlg::ExchangeData(bool bSave)
{
    CControlSupport& c = Controls();
    if (bSave) {
        for (size_t k = 0; k < 3; ++k) {
            // Only rows in use are read, so the third index keeps its -1 on a surface with two
            // axes.
            if (int(k) < m_nAxes)
                m_anAxisIdx[k] = c.GetCurSel(0, kConfigRows[k].nList);
            m_asMin[k] = c.GetText(0, kConfigRows[k].nMin);
            m_asMax[k] = c.GetText(0, kConfigRows[k].nMax);
        }
        m_sLevel = c.GetText(0, IDC_CV_LEVEL);
        m_sValue = c.GetText(0, IDC_CV_VALUE);
        m_nListIdx = c.GetCurSel(0, IDC_CV_LIST);
        return;
    }
    for (size_t k = 0; k < 3; ++k) {
        if (int(k) < m_nAxes)
            c.SetCurSel(0, kConfigRows[k].nList, m_anAxisIdx[k]);
        c.SetText(0, kConfigRows[k].nMin, m_asMin[k]);
        c.SetText(0, kConfigRows[k].nMax, m_asMax[k]);
    }
    c.SetText(0, IDC_CV_VARLABEL, m_sVarLabel);
    c.SetText(0, IDC_CV_LEVEL, m_sLevel);
    c.SetText(0, IDC_CV_VALUE, m_sValue);
    c.SetCurSel(0, IDC_CV_LIST, m_nListIdx);
}

void CConfigVarsDlg::InitVarListBox()
{
    CControlSupport& c = Controls();
    c.ResetContent(0, IDC_CV_LIST);
    SETPOS pos = m_Used.GetHeadPosition();
    for (int32_t i = 0; i < m_Used.GetSize(); ++i) {
        const int32_t n = m_Used.GetNext(pos);
        // The item data is the one-based variable number. Lines follow the order of m_Used, which
        // SetLine relies on to find a line by its position in the set.
        c.AddItem(0, IDC_CV_LIST, FixedLine(n - 1), n);
    }
}

// Rewrites a single line and does nothing if the variable is not in m_Used. Callers put the
// selection back afterwards with RestoreListSelection.
void CConfigVarsDlg::SetLine(int32_t v, bool bAxis)
{
    const int32_t nPos = m_Used.GetIndexFromMember(v + 1) - 1;
    if (nPos < 0)
        return;
    Controls().SetItem(0, IDC_CV_LIST, nPos, bAxis ? VariedLine(v) : FixedLine(v), v + 1);
}

// Shows the range of the row's variable and sets the limits for typing. The limits come from the
// design range; outside level mode the text shows the user's own range instead.
void CConfigVarsDlg::SetAxisRange(int32_t nRow)
{
    const SConfigRow& r = kConfigRows[size_t(nRow)];
    const int32_t v = RowVar(nRow);
    CControlSupport& c = Controls();
    if (v < 0 || (*m_pSettings)[size_t(v)].n2 != 0) {
        // A category variable has no range.
        for (int32_t id : {r.nMin, r.nMax, r.nPercent})
            c.Show(0, id, false);
        return;
    }
    c.Show(0, r.nMin, true);
    c.Show(0, r.nMax, true);
    const CVarValueRec& design = (*m_pDesignRanges)[size_t(v)];
    const CVarValueRec& shown = m_bLevelMode ? design : (*m_pRanges)[size_t(v)];
    // Percent variables are stored as fractions and shown times 100, so 0.2 appears as 20. The
    // limits are scaled the same way, since ValidateDec compares them with the typed number.
    const float k = Percent(v) ? 100.0f : 1.0f;
    m_asMin[size_t(nRow)] = FormatFloat(shown.f1 * k, 1, 3);
    m_asMax[size_t(nRow)] = FormatFloat(shown.f2 * k, 1, 3);
    c.Show(0, r.nPercent, Percent(v));
    SetDec(r.nMin, design.f1 * k, design.f2 * k, 3);
    SetDec(r.nMax, design.f1 * k, design.f2 * k, 3);
    c.SetText(0, r.nMin, m_asMin[size_t(nRow)]);
    c.SetText(0, r.nMax, m_asMax[size_t(nRow)]);
}

// Sets up the edit area for the selected line: a list of levels for a category variable, a value
// field for the others, and a level field as well for a continuous variable with levels. A
// variable that is on an axis, or a mixture variable of surface type 1, gets none of them.
void CConfigVarsDlg::SetVarEditBox()
{
    CControlSupport& c = Controls();
    const int32_t v = SelectedVar();
    const CVarProps* p = Props(v);
    bool bLevel = false, bCombo = false, bValue = false;
    if (v >= 0 && VCHECK_EXPR(p != nullptr, "pVarProps", "CConfigVarsDlg::SetVarEditBox") && !IsOnAxis(v) &&
        !(m_nSurfaceType == 1 && p->GetDataType() == DT_MIXTURE)) {
        bCombo = p->GetDataType() == DT_CATEGORY;
        bValue = !bCombo;
        bLevel = p->GetDataType() == DT_CONTINUOUS && p->GetVarLevelType() != VL_REAL_VALUE &&
                 p->GetNumLevels() > 0;
    }
    m_sVarLabel = v >= 0 && size_t(v) < m_names.size() ? m_names[size_t(v)] : std::string();
    c.SetText(0, IDC_CV_VARLABEL, m_sVarLabel);
    const CVarNameRec* set = v >= 0 && v < m_nVars ? &(*m_pSettings)[size_t(v)] : nullptr;

    c.Show(0, IDC_CV_LEVEL, bLevel);
    if (bLevel) {
        c.SetRange(0, IDC_CV_LEVEL, 1, p->GetNumLevels());
        // The two blanks stand for "no level"; ActionKillFocusLevel trims them to an empty text
        // and stores -1 again.
        m_sLevel = set->n1 == -1 ? "  " : NumText(set->n1);
    }
    c.Show(0, IDC_CV_LEVELLIST, bCombo);
    if (bCombo) {
        c.ResetContent(0, IDC_CV_LEVELLIST);
        int32_t i = 0;
        for (const auto& l : p->GetLevels()) {
            std::string s;
            if (l)
                l->GetStrValue(&s);
            c.AddItem(0, IDC_CV_LEVELLIST, s, ++i);
        }
        // A category variable has no number to fall back on, so it must have a level. The level
        // counts from 1, the list from 0.
        if (VCHECK_EXPR(set->n1 != -1, "(m_pVarSetup[nIndexA].m_nLevel != -1)",
                        "CConfigVarsDlg::SetVarEditBox"))
            c.SetCurSel(0, IDC_CV_LEVELLIST, set->n1 - 1);
    }
    c.Show(0, IDC_CV_VALUE, bValue);
    c.Show(0, IDC_CV_VALUEPCT, bValue && Percent(v));
    if (bValue) {
        const CVarValueRec& design = (*m_pDesignRanges)[size_t(v)];
        const float k = Percent(v) ? 100.0f : 1.0f;
        SetDec(IDC_CV_VALUE, design.f1 * k, design.f2 * k, 5);
        m_sValue = FormatFloat(SettingValue(*set) * k, 1, 5);
    }
    c.SetText(0, IDC_CV_LEVEL, m_sLevel);
    c.SetText(0, IDC_CV_VALUE, m_sValue);
}

void CConfigVarsDlg::RestoreListSelection()
{
    Controls().SetCurSel(0, IDC_CV_LIST, m_nListIdx);
}

void CConfigVarsDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    if (!m_bReady)
        return;
    CControlSupport& c = Controls();
    for (const SConfigRow& r : kConfigRows) {
        // Wide placeholder limits give each decimal field an entry in m_dec, without which
        // ValidateDec reports a failed check. SetAxisRange and SetVarEditBox replace them with the
        // real limits.
        SetDec(r.nMin, -2e38f, 2e38f, 0);
        SetDec(r.nMax, -2e38f, 2e38f, 0);
        c.Show(0, r.nPercent, false);
    }
    SetDec(IDC_CV_VALUE, -2e38f, 2e38f, 0);
    c.Show(0, IDC_CV_VALUEPCT, false);
    c.SetRange(0, IDC_CV_LEVEL, 0, 0);
    if (m_nAxes == 2)
        for (int32_t id : {IDC_CV_LABEL3, IDC_CV_AXIS3, IDC_CV_MIN3, IDC_CV_MAX3, IDC_CV_PCT3})
            c.Show(0, id, false);
    if (m_bLevelMode) {
        for (const SConfigRow& r : kConfigRows) {
            c.Enable(0, r.nMin, false);
            c.Enable(0, r.nMax, false);
        }
    } else {
        c.Show(0, IDC_CV_LEVELHEAD, false);
        c.Show(0, IDC_CV_LEVEL, false);
    }
    CSet all;
    if (!m_names.empty())
        all.SetInterval(1, static_cast<int32_t>(m_names.size()));
    for (int32_t k = 0; k < m_nAxes; ++k) {
        const CSet& vars = m_AxisVars[size_t(k)];
        // A missing choice of -1 falls back to the first member of the axis set. The last argument
        // names the variables that are not candidates for this axis, and the index read back
        // afterwards is used by RowVar as a position in the axis set.
        CPlotUtil::InitVarNameList(c, 0, kConfigRows[size_t(k)].nList, 1, m_names,
                                   vars.GetMemberFromIndex(std::max(m_anAxisIdx[size_t(k)], 0) + 1),
                                   all - vars);
        m_anAxisIdx[size_t(k)] = c.GetCurSel(0, kConfigRows[size_t(k)].nList);
    }
    // Every line is first written as fixed; the loop below then marks the variables on the axes as
    // varied. The axis indices must be settled before that, since RowVar depends on them.
    InitVarListBox();
    for (int32_t k = 0; k < m_nAxes; ++k) {
        SetAxisRange(k);
        if (const int32_t v = RowVar(k); v >= 0)
            SetLine(v, true);
    }
    m_nListIdx = m_Used.IsEmpty() ? -1 : 0;
    RestoreListSelection();
    SetVarEditBox();
    ShowMembers();
}

void CConfigVarsDlg::OnCommand(int32_t nId)
{
    if (!m_bReady)
        return;
    for (int32_t k = 0; k < m_nAxes; ++k)
        if (nId == kConfigRows[size_t(k)].nList) {
            OnAxisChanged(k);
            return;
        }
    if (nId == IDC_CV_LIST) {
        m_nListIdx = Controls().GetCurSel(0, IDC_CV_LIST);
        SetVarEditBox();
        ShowMembers();
    } else if (nId == IDC_CV_LEVELLIST) {
        OnLevelListChanged();
    }
}

void CConfigVarsDlg::OnAxisChanged(int32_t nRow)
{
    // The old variable has to be read before the index is replaced, as its line may need to go
    // back to showing a fixed value.
    const int32_t a = RowVar(nRow);
    m_anAxisIdx[size_t(nRow)] = Controls().GetCurSel(0, kConfigRows[size_t(nRow)].nList);
    const int32_t b = RowVar(nRow);
    int32_t c = -1, d = -1;
    for (int32_t k = 0; k < m_nAxes; ++k) {
        if (k == nRow)
            continue;
        (c < 0 ? c : d) = RowVar(k);
    }
    m_nListIdx = Controls().GetCurSel(0, IDC_CV_LIST);
    SetAxisRange(nRow);
    // The old variable becomes fixed again only if no other row still shows it. With a = 2 and the
    // other rows on 0 and 2, its line stays "(Varied)".
    if (a >= 0 && a != c && a != d)
        SetLine(a, false);
    if (b >= 0)
        SetLine(b, true);
    RestoreListSelection();
    SetVarEditBox();
    ShowMembers();
}

void CConfigVarsDlg::OnLevelListChanged()
{
    const int32_t v = SelectedVar();
    const int32_t nEntry = Controls().GetCurSel(0, IDC_CV_LEVELLIST);
    if (v < 0 || v >= m_nVars || nEntry < 0)
        return;
    CVarNameRec& set = (*m_pSettings)[size_t(v)];
    set.sName = Controls().GetCurSelName(0, IDC_CV_LEVELLIST);
    set.n1 = nEntry + 1;
    SetLine(v, false);
    // The selection goes back before TakeControls, because saving the controls reads m_nListIdx
    // from the list.
    RestoreListSelection();
    TakeControls();
    SetVarEditBox();
    ShowMembers();
}

// Adds the proposed value to the smallest amounts the other used mixture variables can take: the
// range minimum for those on an axis, the setting for fixed ones. With a mixture sum of 1.0 and
// two axis minimums of 0.2 and 0.3, a value of 0.5 fits and 0.51 does not.
bool CConfigVarsDlg::MixtureFits(int32_t v, float fValue) const
{
    if (!IsMixture(v))
        return true;
    double fSum = fValue;
    SETPOS pos = m_Used.GetHeadPosition();
    for (int32_t i = 0; i < m_Used.GetSize(); ++i) {
        const int32_t u = m_Used.GetNext(pos) - 1;
        if (u == v || !IsMixture(u) || u >= m_nVars)
            continue;
        fSum += IsOnAxis(u) ? (*m_pRanges)[size_t(u)].f1 : SettingValue((*m_pSettings)[size_t(u)]);
    }
    // Rounding of values that sum exactly to the mixture sum is not an excess.
    return fSum <= double(m_fMixSum) + 0.0001;
}

// Stores the typed level and, for a continuous variable, also the value belonging to it, so that
// the two fields agree. An empty field clears the level but keeps the value. Returns 0 only when
// the number fails its range check.
int CConfigVarsDlg::ActionKillFocusLevel()
{
    const int32_t v = SelectedVar();
    const CVarProps* p = Props(v);
    if (v < 0 || v >= m_nVars ||
        !VCHECK_EXPR(p != nullptr, "pVarProps", "CConfigVarsDlg::ActionKillFocusLevel"))
        return 1;
    CVarNameRec& set = (*m_pSettings)[size_t(v)];
    const std::string sText = Trimmed(Controls().GetText(0, IDC_CV_LEVEL));
    if (sText.empty()) {
        set.n1 = -1;
        return 1;
    }
    if (!ValidateNum(IDC_CV_LEVEL)) {
        Focus(IDC_CV_LEVEL);
        return 0;
    }
    const int32_t lvl = LeadingNumber(sText);
    const auto& levels = p->GetLevels();
    if (!VCHECK_EXPR(lvl >= 1 && lvl <= static_cast<int32_t>(levels.size()) && levels[size_t(lvl - 1)],
                     "pVarLevel", "CConfigVarsDlg::ActionKillFocusLevel"))
        return 1;
    const CVarLevel& level = *levels[size_t(lvl - 1)];
    if (p->GetDataType() == DT_CATEGORY) {
        level.GetStrValue(&set.sName);
        set.n1 = lvl;
        Controls().SetCurSel(0, IDC_CV_LEVELLIST, lvl - 1);
    } else if (const auto* c = dynamic_cast<const CVarLevelCont*>(&level);
               c && p->GetDataType() == DT_CONTINUOUS) {
        SetSettingValue(set, c->GetValue());
        set.n1 = lvl;
        m_sValue = FormatFloat(c->GetValue(), 1, 5);
        Controls().SetText(0, IDC_CV_VALUE, m_sValue);
    } else {
        VCHECK_EXPR(false, "0", "CConfigVarsDlg::ActionKillFocusLevel");
        return 1;
    }
    SetLine(v, false);
    RestoreListSelection();
    SetVarEditBox();
    return 1;
}

int CConfigVarsDlg::ActionKillFocusValue()
{
    const int32_t v = SelectedVar();
    if (v < 0 || v >= m_nVars)
        return 1;
    float f = 0.0f;
    if (!ValidateDec(IDC_CV_VALUE, f))
        return 0;
    // Back to a fraction before the mixture test and the storing, which both work in stored units:
    // 25 becomes 0.25.
    if (Percent(v))
        f /= 100.0f;
    // Tested before anything is stored, so a refused value leaves the old setting in place.
    if (!MixtureFits(v, f)) {
        KestErrorMsg(nullptr, kMixSumExceeded);
        Focus(IDC_CV_VALUE);
        return 0;
    }
    CVarNameRec& set = (*m_pSettings)[size_t(v)];
    SetSettingValue(set, f);
    // A typed value may happen to equal a design level, and then that level number is shown with
    // it. Without a visible level field there is nothing to match, and -1 is stored.
    set.n1 = Controls().IsVisible(0, IDC_CV_LEVEL) ? CheckForLevelMatch(f, v) : -1;
    SetLine(v, false);
    RestoreListSelection();
    SetVarEditBox();
    ShowMembers();
    return 1;
}

int CConfigVarsDlg::ActionKillFocusRange(int32_t nId)
{
    for (int32_t k = 0; k < m_nAxes; ++k) {
        const SConfigRow& r = kConfigRows[size_t(k)];
        if (nId != r.nMin && nId != r.nMax)
            continue;
        float f = 0.0f;
        if (!ValidateDec(nId, f))
            return 0;
        const int32_t v = RowVar(k);
        if (v < 0)
            return 1;
        if (Percent(v))
            f /= 100.0f;
        (nId == r.nMin ? (*m_pRanges)[size_t(v)].f1 : (*m_pRanges)[size_t(v)].f2) = f;
        // All rows are refreshed, because another axis may show the same variable and would
        // otherwise keep the old range.
        for (int32_t j = 0; j < m_nAxes; ++j)
            SetAxisRange(j);
        ShowMembers();
        return 1;
    }
    return 1;
}

int CConfigVarsDlg::PerformCheck(int32_t nId)
{
    if (!m_bReady)
        return 1;
    if (nId == IDC_CV_LEVEL)
        return ActionKillFocusLevel();
    if (nId == IDC_CV_VALUE)
        return ActionKillFocusValue();
    for (const SConfigRow& r : kConfigRows)
        if (nId == r.nMin || nId == r.nMax)
            return ActionKillFocusRange(nId);
    return UnknownControl("CConfigVarsDlg", nId);
}

bool CConfigVarsDlg::OnOK()
{
    m_nRequestId = 0;
    if (!m_bReady)
        return false;
    TakeControls();
    if (!m_bLevelMode) {
        std::array<float, 3> afMin{}, afMax{};
        // This loop only checks, and the next one stores. A bad entry in a later row therefore
        // leaves the caller's ranges as they were before OnOK.
        for (int32_t k = 0; k < m_nAxes; ++k) {
            const SConfigRow& r = kConfigRows[size_t(k)];
            if (!Controls().IsVisible(0, r.nMin))
                continue;
            if (!ValidateDec(r.nMin, afMin[size_t(k)]) || !ValidateDec(r.nMax, afMax[size_t(k)]))
                return false;
            // Equal bounds are refused as well: 5 to 5 spans no axis.
            if (!(afMin[size_t(k)] < afMax[size_t(k)])) {
                PlotDlgRequests().MinMaxError();
                Focus(r.nMin);
                return false;
            }
        }
        for (int32_t k = 0; k < m_nAxes; ++k) {
            const int32_t v = RowVar(k);
            if (v < 0 || !Controls().IsVisible(0, kConfigRows[size_t(k)].nMin))
                continue;
            const float d = Percent(v) ? 100.0f : 1.0f;
            (*m_pRanges)[size_t(v)].f1 = afMin[size_t(k)] / d;
            (*m_pRanges)[size_t(v)].f2 = afMax[size_t(k)] / d;
        }
    }
    // The edit fields of the selected line are read here too, so a value typed just before OK
    // counts even if its field was never left.
    const int32_t v = SelectedVar();
    if (v >= 0 && v < m_nVars && IsFixable(v)) {
        CVarNameRec& set = (*m_pSettings)[size_t(v)];
        if (m_bLevelMode && Controls().IsVisible(0, IDC_CV_LEVEL)) {
            const std::string sLevel = Trimmed(Controls().GetText(0, IDC_CV_LEVEL));
            if (sLevel.empty()) {
                set.n1 = -1;
            } else {
                if (!ValidateNum(IDC_CV_LEVEL)) {
                    Focus(IDC_CV_LEVEL);
                    return false;
                }
                set.n1 = LeadingNumber(sLevel);
            }
        }
        // An n2 other than 0 marks a category variable, whose setting is a level name and has no
        // number to check.
        if (set.n2 == 0 && Controls().IsVisible(0, IDC_CV_VALUE)) {
            float f = 0.0f;
            if (!ValidateDec(IDC_CV_VALUE, f))
                return false;
            if (Percent(v))
                f /= 100.0f;
            SetSettingValue(set, f);
            set.n1 = Controls().IsVisible(0, IDC_CV_LEVEL) ? CheckForLevelMatch(f, v) : -1;
        }
    }
    if (m_nAxes == 2)
        m_anAxisIdx[2] = -1;
    return Confirm();
}
