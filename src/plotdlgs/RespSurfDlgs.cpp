/*
 * Lets the user set up a response surface plot: which response, how many components, which
 * X-variables vary along the axes and at what values the others are held. CRSurfaceDlg owns two
 * tabs, m_general and m_xvars, and passes commands, checks and data exchange on to them; the
 * response chosen on the first decides the default axes of the second. The X tab opens
 * CConfigVarsDlg on a working copy of the record's ranges and settings and hands the copy back
 * after a confirmed dialog. OK checks the fields, then the axes, the mixture sum and the
 * multi-linear constraints before the choice is confirmed. CRSOviewDlg is a separate, smaller
 * dialog that picks a response for a fixed set of four plots. Variable and response sets number
 * their members from 1, while the tables and axis variables count from 0, so many lines shift by
 * one.
 */
#include "plotdlgs/RespSurfDlgs.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "datatable/RawDesignData.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotting/ResDepOpt.h"
#include "plotting/ViewerContext.h"
#include "store/SubOpt.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace {

// Builds the place name for an internal error about a control id that a check does not know; class
// "CRSurfaceDlg" and id 7 give "CRSurfaceDlg::OnPerformAction(7)".
std::string PerformTag(const char* sClass, int32_t nId)
{
    return std::string(sClass) + "::OnPerformAction(" + NumText(nId) + ")";
}

/// The text without blanks at either end.
std::string Trimmed(const std::string& s)
{
    // Blanks alone are stripped, not tabs. A text of nothing but blanks finds no first character
    // and gives an empty text.
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    // The second argument is a length, not an end position: for " 12 " the first non-blank is at 1
    // and the last at 2, so 2 + 1 - 1 = 2 characters are taken.
    return s.substr(a, s.find_last_not_of(' ') + 1 - a);
}

/// The response a dialog opens on: the first member of the options' Y-variables; a kept-out or
/// unknown response gives the first used one.
std::string StartYVar(const CResDepOpt& dep, int32_t nFirst, int32_t nLast, const CSet& used)
{
    // The options may name several responses, so the text is cut to its first member before the
    // number is read.
    std::string s = dep.GetYVariables();
    CPlotUtil::FirstInRange(s, 1);
    const int32_t n = LeadingNumber(s);
    // An empty used set means that no response is ruled out, and the range alone decides. With
    // used responses {1, 2, 5}, an option of 4 is not a member and gives the lowest used one, 1;
    // with an empty set the fallback is the first response, but at least 1.
    if (n < nFirst || n > nLast || (!used.IsEmpty() && !used.HasMember(n)))
        s = NumText(used.IsEmpty() ? std::max(nFirst, 1) : used.GetMin());
    return s;
}

/// The used responses of a record: first..last without the kept-out ones.
CSet UsedYVars(int32_t nFirst, int32_t nLast, const CSet& keptOut)
{
    CSet all;
    // A reversed or negative range leaves the set empty instead of asking for an impossible
    // interval. Callers read an empty result as "no restriction", so they must test for it before
    // they look up a member.
    if (nLast >= nFirst && nFirst >= 0)
        all.SetInterval(nFirst, nLast);
    return all - keptOut;
}

} // namespace

// ---- the mixture sum ------------------------------------------------------------------------------

bool MixtureSumDiffers(float fSum, float fMixSum)
{
    // Values typed with 4 decimals differ from their float form by a few units of the last place.
    const double tol = 0.0001 + 4.0 * FLT_EPSILON * std::max(1.0, std::fabs(double(fMixSum)));
    // The tolerance grows with the size of the mixture sum: for a sum of 1 it is just above
    // 0.0001, for a sum of 100 about 0.00015. The comparison is made in double so that the
    // subtraction adds no float rounding of its own.
    return std::fabs(double(fSum) - double(fMixSum)) > tol;
}

// Scales the values in proportion until they add up to the mixture sum, holding at its bound each
// one that would leave its range. Values 0.2 and 0.6 for a sum of 1 get the factor 1.25 and become
// 0.25 and 0.75; if the second may be at most 0.7, it is held there and the next pass scales the
// first by 0.3 / 0.2 = 1.5 to 0.3.
bool CorrectMixtureSum(std::vector<SMixFixed>& values, float fMixSum)
{
    double fSum = 0.0;
    for (const SMixFixed& v : values)
        fSum += v.fValue;
    // A zero sum has no proportions to keep and would give no usable factor. An empty list ends
    // here too.
    if (fSum == 0.0)
        return false;
    // Values held at a bound leave the scaling; the rest share what is left of the mixture sum.
    std::vector<bool> pinned(values.size(), false);
    std::vector<double> result(values.size(), 0.0);
    // A pass that does not end the loop has pinned at least one more value, so after as many
    // passes as there are values nothing is left free. The extra pass lets the loop reach its own
    // exit in that case.
    for (size_t pass = 0; pass <= values.size(); ++pass) {
        double fPinned = 0.0, fFree = 0.0;
        for (size_t i = 0; i < values.size(); ++i) {
            if (pinned[i])
                fPinned += result[i];
            else
                fFree += values[i].fValue;
        }
        // Everything is pinned, or the free values are all zero; the division below would be by
        // zero. The results so far then go to the check of the total.
        if (fFree == 0.0)
            break;
        // What the pinned values leave of the mixture sum, shared among the free ones. The
        // original values are scaled afresh in each pass, so the factors of earlier passes do not
        // pile up.
        const double f = (double(fMixSum) - fPinned) / fFree;
        bool bNewPin = false;
        for (size_t i = 0; i < values.size(); ++i) {
            if (pinned[i])
                continue;
            const double scaled = values[i].fValue * f;
            if (scaled > values[i].fHigh) {
                result[i] = values[i].fHigh;
                pinned[i] = bNewPin = true;
            } else if (scaled < values[i].fLow) {
                result[i] = values[i].fLow;
                pinned[i] = bNewPin = true;
            } else {
                result[i] = scaled;
            }
        }
        // Without a new pin the factor just used fits all free values, and another pass would
        // repeat it.
        if (!bNewPin)
            break;
    }
    double fTotal = 0.0;
    for (double r : result)
        fTotal += r;
    // The bounds may leave no way to reach the mixture sum. The total is tested before anything is
    // written, so a failure leaves the caller's values as they were.
    if (MixtureSumDiffers(static_cast<float>(fTotal), fMixSum))
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        values[i].fValue = static_cast<float>(result[i]);
    return true;
}

bool MixtureRegionEmpty(float fLowSum, float fHighSum, float fMixSum)
{
    return fLowSum > fMixSum - 0.001f || fHighSum < fMixSum + 0.001f;
}

// Percentages are a matter of display: the limits are stored as fractions, so 0.25 is multiplied
// to 25 before it is formatted.
std::string RSurfRangeText(float fLow, float fHigh, bool bPercent)
{
    if (bPercent)
        return FormatFloat(fLow * 100.0f, 1, 1) + "% to " + FormatFloat(fHigh * 100.0f, 1, 1) + "%";
    return FormatFloat(fLow, 1, 1) + " to " + FormatFloat(fHigh, 1, 1);
}

// The record keeps a float in an integer field as its bit pattern, so the bits are reinterpreted,
// not converted: 1.0 is stored as 0x3F800000, and an ordinary cast would read that as 1065353216.
// SetSettingValue is the exact inverse, and the field should be read and written through this
// pair.
float SettingValue(const CVarNameRec& r)
{
    return std::bit_cast<float>(r.nBits);
}

void SetSettingValue(CVarNameRec& r, float f)
{
    r.nBits = std::bit_cast<uint32_t>(f);
}

// ---- "Configure" ------------------------------------------------------------------------------------

namespace {

// The runner lives inside the function so that it is constructed on first use, whatever the order
// in which the program's other statics are set up.
CConfigVarsDlg::Runner& ConfigRunner()
{
    static CConfigVarsDlg::Runner r;
    return r;
}

} // namespace

// Installs what DoModal calls to show the dialog and returns the runner it replaces, so a caller
// can put the old one back afterwards.
CConfigVarsDlg::Runner CConfigVarsDlg::SetRunner(Runner runner)
{
    Runner old = std::move(ConfigRunner());
    ConfigRunner() = std::move(runner);
    return old;
}

CConfigVarsDlg::CConfigVarsDlg() : CPlotPageModel(IDD_CONFIGVARS, "Configure") {}

// The flag is static, so it is shared by all dialogs of this class rather than kept per instance.
bool& CConfigVarsDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

// Takes over the setup and checks it before the dialog may be used. m_bReady is cleared first and
// set only at the very end, so a failed check leaves a dialog that DoModal, OnCommand and OnOK
// refuse. The range and setting tables are kept by address: they must outlive the dialog, and the
// edits are written straight into the caller's tables.
bool CConfigVarsDlg::Initialize(const SConfigVarsSetup& s)
{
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
    // Surface type 0 is drawn over three mixture axes; the other types use two axes.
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
    if (!VCHECK_EXPR(m_pDesignRanges->size() >= n && m_pRanges->size() >= n && m_pSettings->size() >= n &&
                         m_props.size() >= n,
                     "tables", "CConfigVarsDlg::Initialize"))
        return false;
    CSet inRange;
    if (m_nVars > 0)
        inRange.SetInterval(1, m_nVars);
    // Members above m_nVars would index past the tables, so the used set is cut to 1..m_nVars.
    // SelectedVar and the list filling rely on this.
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
        // The third set is demanded and read only for three axes; the caller may pass null for it
        // otherwise.
        m_AxisVars[2] = *s.apAxisVars[2];
    } else {
        m_AxisVars[2] = CSet();
        m_anAxisIdx[2] = -1;
    }
    m_bReady = true;
    return true;
}

// Without a runner the answer is false, the same as a cancelled dialog, so the caller discards the
// changes.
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

// Turns a row's list position into a variable index, or -1 for no choice. The position counts from
// 0, set indexes and members from 1, the result from 0: for an axis set {2, 3, 5}, position 2 asks
// for the third member, 5, and returns 4.
int32_t CConfigVarsDlg::RowVar(int32_t nRow) const
{
    if (nRow < 0 || nRow >= m_nAxes || m_anAxisIdx[size_t(nRow)] < 0)
        return -1;
    const int32_t n = m_AxisVars[size_t(nRow)].GetMemberFromIndex(m_anAxisIdx[size_t(nRow)] + 1);
    return n >= 1 && n <= m_nVars ? n - 1 : -1;
}

// Compares positions instead of variables: the variable's index in the axis's set against the
// chosen position plus 1. An axis without a choice holds -1 and so compares with 0, which no
// member's index equals.
bool CConfigVarsDlg::IsOnAxis(int32_t v) const
{
    for (int32_t k = 0; k < m_nAxes; ++k)
        if (m_AxisVars[size_t(k)].HasMember(v + 1) &&
            m_AxisVars[size_t(k)].GetIndexFromMember(v + 1) == m_anAxisIdx[size_t(k)] + 1)
            return true;
    return false;
}

// A variable on an axis is varied, so it has no fixed value. On a surface of type 1 the mixture
// variables cannot be fixed one by one either, even those not on an axis.
bool CConfigVarsDlg::IsFixable(int32_t v) const
{
    return !IsOnAxis(v) && !(m_nSurfaceType == 1 && IsMixture(v));
}

// The list shows the used variables in the order of the set, so a row position is also a position
// in m_Used. InitVarListBox must keep that order. Returns -1 when no row is selected.
int32_t CConfigVarsDlg::SelectedVar() const
{
    if (m_nListIdx < 0 || m_nListIdx >= m_Used.GetSize())
        return -1;
    return m_Used.GetMemberFromIndex(m_nListIdx + 1) - 1;
}

// Builds a list row of three columns parted by "|": name, level, value. A category variable
// "Catalyst" at level 3, called "B", gives "Catalyst|3|B" in level mode and "Catalyst||B"
// otherwise. An index outside the tables still gives a row with empty columns.
std::string CConfigVarsDlg::FixedLine(int32_t v) const
{
    const std::string sName = v >= 0 && size_t(v) < m_names.size() ? m_names[size_t(v)] : std::string();
    if (v < 0 || v >= m_nVars)
        return sName + "||";
    const CVarNameRec& set = (*m_pSettings)[size_t(v)];
    std::string sLevel;
    if (m_bLevelMode && !IsMixture(v) && set.n1 != -1)
        sLevel = NumText(set.n1);
    std::string sValue;
    // The order of these cases matters: the mixture variables of a type 1 surface show dashes
    // whatever their record holds, and a nonzero n2 marks a category variable, whose nBits must
    // not be shown as a number.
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

// Finds the design level whose value equals x and returns its number from 1, or -1. With levels
// 10, 20 and 30, a value of 20 gives 2 and 20.001 gives -1, since the comparison is exact. If
// several levels share a value, the last one is returned. The variable must be continuous; another
// kind is reported as an internal error.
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

// Sets the limits that ValidateDec applies to a field, in the units the field shows, so
// percentages must be scaled by the caller. It is called again whenever the field shows another
// variable.
void CConfigVarsDlg::SetDec(int32_t nId, float fMin, float fMax, int nDec)
{
    m_dec[nId] = SDecField{fMin, fMax, nDec};
}

// Checks a decimal field: 1 with the number in fValue, or 0 with a message and the focus back in
// the field. The static flag covers all fields: a check that starts while the message is open
// returns 1 at once and leaves fValue untouched, so messages do not stack up.
int CConfigVarsDlg::ValidateDec(int32_t nId, float& fValue)
{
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
    // The flag must be cleared on an exception as well; if it stayed set, all later checks would
    // answer 1 without looking at the field.
    try {
        bOk = PlotDlgRequests().DecimalError(f->fMin, f->fMax, proposed, f->nDec);
    } catch (...) {
        s_bBusy = false;
        throw;
    }
    s_bBusy = false;
    // Even when the proposed value is accepted and put into the field, the answer stays 0: the
    // user sees the new number and the next check takes it.
    if (bOk)
        Controls().SetText(0, nId, FormatFloat(proposed, 1, f->nDec));
    Focus(nId);
    return 0;
}

void CConfigVarsDlg::CreateControls()
{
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
            // With two axes the third list is not read, so the -1 that Initialize stored for it
            // survives.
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

// Writes all rows as fixed values; OnInitDialog afterwards replaces the rows of the axis variables
// with their varied form.
void CConfigVarsDlg::InitVarListBox()
{
    CControlSupport& c = Controls();
    c.ResetContent(0, IDC_CV_LIST);
    SETPOS pos = m_Used.GetHeadPosition();
    for (int32_t i = 0; i < m_Used.GetSize(); ++i) {
        const int32_t n = m_Used.GetNext(pos);
        c.AddItem(0, IDC_CV_LIST, FixedLine(n - 1), n);
    }
}

void CConfigVarsDlg::SetLine(int32_t v, bool bAxis)
{
    // A variable that is not among the used ones has no row, and the call does nothing.
    const int32_t nPos = m_Used.GetIndexFromMember(v + 1) - 1;
    if (nPos < 0)
        return;
    Controls().SetItem(0, IDC_CV_LIST, nPos, bAxis ? VariedLine(v) : FixedLine(v), v + 1);
}

// Shows the limits of a row's variable, or hides the fields when the row has no variable or a
// category one. OnOK takes the visibility of the minimum field as the sign that the row has limits
// to check.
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
    // In level mode the limits shown are those of the design; otherwise they are the ranges the
    // user may narrow.
    const CVarValueRec& shown = m_bLevelMode ? design : (*m_pRanges)[size_t(v)];
    const float k = Percent(v) ? 100.0f : 1.0f;
    m_asMin[size_t(nRow)] = FormatFloat(shown.f1 * k, 1, 3);
    m_asMax[size_t(nRow)] = FormatFloat(shown.f2 * k, 1, 3);
    c.Show(0, r.nPercent, Percent(v));
    // Both fields are bounded by the design range, not by the range currently shown, so a narrowed
    // range can be widened again. For a mixture variable designed from 0.1 to 0.6 and shown in
    // percent, the limits are 10 and 60.
    SetDec(r.nMin, design.f1 * k, design.f2 * k, 3);
    SetDec(r.nMax, design.f1 * k, design.f2 * k, 3);
    c.SetText(0, r.nMin, m_asMin[size_t(nRow)]);
    c.SetText(0, r.nMax, m_asMax[size_t(nRow)]);
}

// Chooses the editors for the selected variable: a list of level names for a category variable, a
// number for the others, and a level number beside it for a continuous variable with levels. A
// variable that is varied gets none of them.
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
    // The pointer is null without a selection. It is read below only under the three flags, which
    // need a selected variable, and the used set lies within the tables.
    const CVarNameRec* set = v >= 0 && v < m_nVars ? &(*m_pSettings)[size_t(v)] : nullptr;

    c.Show(0, IDC_CV_LEVEL, bLevel);
    if (bLevel) {
        c.SetRange(0, IDC_CV_LEVEL, 1, p->GetNumLevels());
        // Two blanks stand for a value that matches no level; ActionKillFocusLevel trims them to
        // an empty text and so keeps -1.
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
            // The entries follow the levels in order, including a missing one as an empty name, so
            // level n sits at position n - 1.
            c.AddItem(0, IDC_CV_LEVELLIST, s, ++i);
        }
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

// Fills the controls from the setup; the order below matters, as later steps read back what
// earlier ones put into the lists.
void CConfigVarsDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    if (!m_bReady)
        return;
    CControlSupport& c = Controls();
    // ValidateDec requires an entry for the field it checks, so all decimal fields start with a
    // very wide range. SetAxisRange and SetVarEditBox narrow it once a variable is shown.
    for (const SConfigRow& r : kConfigRows) {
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
    // In level mode the axis limits belong to the design and are shown but not editable.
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
    // Each axis list offers the members of its own set, so everything else is passed as the names
    // to leave out. A list position then equals a position in the set, which RowVar depends on. An
    // axis without a choice starts on its first variable.
    for (int32_t k = 0; k < m_nAxes; ++k) {
        const CSet& vars = m_AxisVars[size_t(k)];
        CPlotUtil::InitVarNameList(c, 0, kConfigRows[size_t(k)].nList, 1, m_names,
                                   vars.GetMemberFromIndex(std::max(m_anAxisIdx[size_t(k)], 0) + 1),
                                   all - vars);
        m_anAxisIdx[size_t(k)] = c.GetCurSel(0, kConfigRows[size_t(k)].nList);
    }
    InitVarListBox();
    // This follows the filling of the list, since SetLine rewrites existing rows.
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

// Moves an axis to another variable and updates the two list rows concerned. The old variable has
// to be read before the new position is stored, because RowVar looks at the stored position.
void CConfigVarsDlg::OnAxisChanged(int32_t nRow)
{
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
    // The old variable becomes fixed again unless another axis still holds it. If axis 1 leaves a
    // variable that axis 2 also shows, its row must stay marked as varied.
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
    // A category setting keeps both the level's name, which the list row shows, and its number
    // from 1: the second entry, at position 1, is stored as level 2.
    CVarNameRec& set = (*m_pSettings)[size_t(v)];
    set.sName = Controls().GetCurSelName(0, IDC_CV_LEVELLIST);
    set.n1 = nEntry + 1;
    SetLine(v, false);
    // The row is selected again before the controls are read, because saving takes the list's
    // current row into m_nListIdx.
    RestoreListSelection();
    TakeControls();
    SetVarEditBox();
    ShowMembers();
}

// Tells whether a new value leaves room for the rest of the mixture. The other mixture variables
// count with their fixed value, or with the low end of their range if they are on an axis. With a
// mixture sum of 1 and two axes starting at 0.1 and 0.2, a value of 0.7 fits and 0.8 gives 1.1 and
// is refused. A sum that is too small passes here.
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

// Takes a typed level number and sets the value that belongs to it. Returns 0 only for a number
// outside the field's range; internal errors are reported and answer 1, so the user is not held in
// the field.
int CConfigVarsDlg::ActionKillFocusLevel()
{
    const int32_t v = SelectedVar();
    const CVarProps* p = Props(v);
    if (v < 0 || v >= m_nVars ||
        !VCHECK_EXPR(p != nullptr, "pVarProps", "CConfigVarsDlg::ActionKillFocusLevel"))
        return 1;
    CVarNameRec& set = (*m_pSettings)[size_t(v)];
    const std::string sText = Trimmed(Controls().GetText(0, IDC_CV_LEVEL));
    // An emptied level field detaches the setting from the levels but keeps its value.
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
        // The value follows from the level here; in ActionKillFocusValue the level follows from
        // the value. Both fields are updated so that they do not contradict each other.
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

// Takes a typed value in steps that depend on each other: the check in the units shown, the change
// to a fraction, the test against the mixture sum, and then the storing. A refusal at any step
// leaves the setting unchanged.
int CConfigVarsDlg::ActionKillFocusValue()
{
    const int32_t v = SelectedVar();
    if (v < 0 || v >= m_nVars)
        return 1;
    float f = 0.0f;
    if (!ValidateDec(IDC_CV_VALUE, f))
        return 0;
    // The tables and MixtureFits work with fractions, so 25 typed as a percentage becomes 0.25
    // first.
    if (Percent(v))
        f /= 100.0f;
    if (!MixtureFits(v, f)) {
        KestErrorMsg(nullptr, kMixSumExceeded);
        Focus(IDC_CV_VALUE);
        return 0;
    }
    CVarNameRec& set = (*m_pSettings)[size_t(v)];
    SetSettingValue(set, f);
    // The level edit is shown for continuous variables alone, which is what CheckForLevelMatch
    // demands; for others no level is recorded.
    set.n1 = Controls().IsVisible(0, IDC_CV_LEVEL) ? CheckForLevelMatch(f, v) : -1;
    SetLine(v, false);
    RestoreListSelection();
    SetVarEditBox();
    ShowMembers();
    return 1;
}

// Stores one end of an axis range as soon as its field is left. Whether the minimum lies below the
// maximum is left to OnOK, since the user may still be about to change the other end.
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
        // Two axes can hold the same variable, so all rows are refreshed, not just the edited one.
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
    VCHECK_EXPR(false, "nId", PerformTag("CConfigVarsDlg", nId).c_str());
    return 1;
}

bool CConfigVarsDlg::OnOK()
{
    m_nRequestId = 0;
    if (!m_bReady)
        return false;
    // The last edited field may not have been left before OK, so the fields are read and checked
    // again here.
    TakeControls();
    if (!m_bLevelMode) {
        // The limits are collected and checked for all rows before any is written by the loop
        // below, so a bad third row does not leave the first two half applied.
        std::array<float, 3> afMin{}, afMax{};
        for (int32_t k = 0; k < m_nAxes; ++k) {
            const SConfigRow& r = kConfigRows[size_t(k)];
            if (!Controls().IsVisible(0, r.nMin))
                continue;
            if (!ValidateDec(r.nMin, afMin[size_t(k)]) || !ValidateDec(r.nMax, afMax[size_t(k)]))
                return false;
            // Equal limits are refused too, since 10 to 10 gives an axis without length.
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
    const int32_t v = SelectedVar();
    // The selected variable's editors are taken over here; the variables edited before it were
    // stored when their fields were left. Varied variables have no setting to take.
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

// ---- "Response Surface": General ----------------------------------------------------------------------

void CRSurfGeneralTab::Initialize(const CSelRSurfPlot& rec, const CResDepOpt& dep, int32_t& nLayoutMat)
{
    // The layout argument goes in and out: the matrix layouts drawn as bars, map or contour all
    // become a contour plot, any other becomes a landscape, and the result is given back to the
    // caller.
    m_bUsesPCs = rec.m_bUsesPCs;
    m_nMaxPCs = rec.m_nNumPCs;
    // The current number is kept within the model's components.
    m_nCurPCs = m_bUsesPCs ? std::clamp(rec.m_nNoPCs, 1, std::max(m_nMaxPCs, 1)) : 0;
    m_nFirstYVar = rec.m_nFirstYVar;
    m_nLastYVar = rec.m_nLastYVar;
    m_UsedY = UsedYVars(m_nFirstYVar, m_nLastYVar, rec.m_KeepOutYVarSet);
    m_YNames = rec.m_lYVarNames;
    if (nLayoutMat == PL_MAT_BARS || nLayoutMat == PL_MAT_MAP || nLayoutMat == PL_MAT_CONTOUR) {
        nLayoutMat = PL_MAT_CONTOUR;
        m_nLayout = 0;
    } else {
        nLayoutMat = PL_MAT_LANDSCAPE;
        m_nLayout = 1;
    }
    m_dlg.Util().SetLayoutMat(nLayoutMat);
    m_sYVar = StartYVar(dep, m_nFirstYVar, m_nLastYVar, m_UsedY);
    m_sNoPCs = NumText(m_nCurPCs);
}

void CRSurfGeneralTab::CreateControls()
{
    for (int32_t id :
         {IDC_RS_CONTOUR, IDC_RS_LANDSCAPE, IDC_RS_YVAR, IDC_RS_YLIST, IDC_RS_PCS, IDC_RS_SUGGESTED})
        m_dlg.Controls().Create(0, id);
}

void CRSurfGeneralTab::OnInitDialog()
{
    CControlSupport& c = m_dlg.Controls();
    // No names are left out, so kept-out responses are listed as well and a list position is the
    // response number minus the first one. ReplaceKeptOut deals with the choice of such a
    // response.
    CPlotUtil::InitVarNameList(c, 0, IDC_RS_YLIST, m_nFirstYVar, m_YNames, m_sYVar, CSet());
    c.SetRange(0, IDC_RS_YVAR, m_nFirstYVar, m_nLastYVar);
    if (m_bUsesPCs) {
        c.Enable(0, IDC_RS_PCS, true);
        c.SetRange(0, IDC_RS_PCS, 1, std::max(m_nMaxPCs, 1));
        m_sNoPCs = NumText(m_nCurPCs);
        m_sSuggested = "Suggested no. of PCs is " + NumText(m_nCurPCs);
    } else {
        c.Enable(0, IDC_RS_PCS, false);
        m_sNoPCs = "0";
        m_sSuggested.clear();
    }
    if (m_nLayout != 0 && m_nLayout != 1) {
        VCHECK_EXPR(false, "0", "CRSurfaceDlg::OnInitDialog,2");
        m_nLayout = 0;
    }
    // The members must be in the controls before SetLayout, as that call draws the preview.
    ExchangeData(false);
    SetLayout(m_nLayout);
}

void CRSurfGeneralTab::ExchangeData(bool bSave)
{
    CControlSupport& c = m_dlg.Controls();
    if (bSave) {
        m_nLayout = c.GetCheck(0, IDC_RS_LANDSCAPE) ? 1 : 0;
        m_sYVar = c.GetText(0, IDC_RS_YVAR);
        m_sNoPCs = c.GetText(0, IDC_RS_PCS);
        return;
    }
    c.SetCheck(0, IDC_RS_CONTOUR, m_nLayout == 0 ? 1 : 0);
    c.SetCheck(0, IDC_RS_LANDSCAPE, m_nLayout == 1 ? 1 : 0);
    c.SetText(0, IDC_RS_YVAR, m_sYVar);
    c.SetText(0, IDC_RS_PCS, m_sNoPCs);
    // The label keeps its place when there is no suggestion.
    c.SetText(0, IDC_RS_SUGGESTED, m_sSuggested.empty() ? " " : m_sSuggested);
}

void CRSurfGeneralTab::SetLayout(int32_t n)
{
    m_nLayout = n;
    m_dlg.Util().SetLayoutMat(n == 0 ? PL_MAT_CONTOUR : PL_MAT_LANDSCAPE);
    m_dlg.UpdatePreview();
}

// Replaces a kept-out response with a used one. ValidateUsedVector changes n when it refuses it,
// so n holds the replacement afterwards. With an empty used set there is nothing to compare with
// and the number stays.
void CRSurfGeneralTab::ReplaceKeptOut()
{
    int32_t n = LeadingNumber(m_sYVar);
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY))
        m_sYVar = NumText(n);
}

// Returns true when the command belongs to this tab; CRSurfaceDlg offers the others to the X tab.
bool CRSurfGeneralTab::OnCommand(int32_t nId)
{
    CControlSupport& c = m_dlg.Controls();
    if (nId == IDC_RS_CONTOUR || nId == IDC_RS_LANDSCAPE) {
        ExchangeData(true);
        SetLayout(nId == IDC_RS_LANDSCAPE ? 1 : 0);
        return true;
    }
    if (nId != IDC_RS_YLIST)
        return false;
    const int32_t nSel = c.GetCurSel(0, IDC_RS_YLIST);
    if (nSel < 0)
        return true;
    // List positions count from 0: with the first response numbered 1, position 2 is response 3. A
    // kept-out choice may be replaced next, so number and list are both set again.
    m_sYVar = NumText(m_nFirstYVar + nSel);
    ReplaceKeptOut();
    c.SetText(0, IDC_RS_YVAR, m_sYVar);
    c.SetCurSel(0, IDC_RS_YLIST, LeadingNumber(m_sYVar) - m_nFirstYVar);
    return true;
}

// Checks the response when its field is left, when the tab changes and during OK. A number out of
// range is refused with the focus back; a kept-out response is replaced and the answer is still
// true, which is why OnOK tests for that case itself.
bool CRSurfGeneralTab::ActionKillFocusVar()
{
    if (!m_dlg.ValidateNumber(IDC_RS_YVAR)) {
        m_dlg.Focus(IDC_RS_YVAR);
        return false;
    }
    ExchangeData(true);
    const std::string sBefore = m_sYVar;
    ReplaceKeptOut();
    if (m_sYVar != sBefore)
        m_dlg.Controls().SetText(0, IDC_RS_YVAR, m_sYVar);
    const int32_t nIndex = LeadingNumber(m_sYVar) - m_nFirstYVar;
    if (VCHECK_EXPR(nIndex >= 0 && nIndex < m_dlg.Controls().GetItemCount(0, IDC_RS_YLIST),
                    "(nErr != CB_ERR)", "CRSurfGeneralTabDlg::ActionKillFocusVar - combo box error"))
        m_dlg.Controls().SetCurSel(0, IDC_RS_YLIST, nIndex);
    return true;
}

// A model without components has the field disabled at "0", which lies outside the valid numbers
// and must not be checked.
bool CRSurfGeneralTab::ActionKillFocusPCs()
{
    if (!m_bUsesPCs)
        return true;
    if (m_dlg.ValidateNumber(IDC_RS_PCS))
        return true;
    m_dlg.Focus(IDC_RS_PCS);
    return false;
}

void CRSurfGeneralTab::GetSelections(std::string& sYVariable, int32_t& nNoPCs) const
{
    sYVariable = m_sYVar;
    nNoPCs = m_bUsesPCs ? LeadingNumber(m_sNoPCs) : 0;
}

int32_t CRSurfGeneralTab::GetYVariableIndex() const
{
    return LeadingNumber(m_sYVar) - m_nFirstYVar;
}

// ---- "Response Surface": X-variables --------------------------------------------------------------------

void CRSurfXTab::Initialize(CSelRSurfPlot& rec, const CResDepOpt& dep, bool bPercent)
{
    // The record is kept by address and changed later by the configuration and the mixture
    // correction, so it must live as long as the tab is used.
    m_pRec = &rec;
    m_bDesignVars = rec.m_bDesignVars;
    m_bPercent = bPercent;
    m_nFirstXVar = rec.m_nFirstXVar;
    m_nLastMainXVar = rec.m_nLastMainXVar;
    m_nLastXVar = rec.m_nLastXVar;
    // The main variables not kept out, and among them the mixture and the process variables.
    m_Mixture = CSet();
    m_Process = CSet();
    m_Used = CSet();
    // A variable without properties counts as used but is offered on no axis; the same holds for
    // category variables. When the design variables are plotted, a continuous variable must also
    // be a designed one to become a process variable.
    for (int32_t v = m_nFirstXVar; v <= m_nLastMainXVar; ++v) {
        const size_t i = size_t(v - m_nFirstXVar);
        if (rec.m_KeepOutXVarSet.HasMember(v))
            continue;
        m_Used += v;
        const CVarProps* p = i < rec.m_xVarProps.size() ? rec.m_xVarProps[i] : nullptr;
        if (!p)
            continue;
        if (p->GetDataType() == DT_MIXTURE)
            m_Mixture += v;
        else if (p->GetDataType() == DT_CONTINUOUS && (!m_bDesignVars || p->GetVarType() == VAR_DESIGNED))
            m_Process += v;
    }
    const CSet usedY = UsedYVars(rec.m_nFirstYVar, rec.m_nLastYVar, rec.m_KeepOutYVarSet);
    m_nYIndex = LeadingNumber(StartYVar(dep, rec.m_nFirstYVar, rec.m_nLastYVar, usedY)) - rec.m_nFirstYVar;
    m_nSurfaceType = rec.m_nSurfaceType >= 0 && rec.m_nSurfaceType <= 2 ? rec.m_nSurfaceType : 2;
    // A type the variables cannot give falls back to one they can.
    if (m_nSurfaceType != 2 && m_Mixture.IsEmpty())
        m_nSurfaceType = 2;
    if (m_nSurfaceType != 0 && m_Process.IsEmpty() && !m_Mixture.IsEmpty())
        m_nSurfaceType = 0;
    std::array<int32_t, 3> axes{rec.m_nAxis1, rec.m_nAxis2, rec.m_nAxis3};
    const std::array<int32_t, 3> def = DefaultAxes();
    // An axis the record leaves open takes the default for its place; the others keep the recorded
    // variable.
    for (size_t k = 0; k < 3; ++k)
        if (axes[k] < 0)
            axes[k] = def[k];
    SetAxes(axes);
}

// The variables an axis may hold: for type 0 the mixture on all three, for type 1 the mixture on
// the first and the process variables on the second, for type 2 the process variables on both.
// Positions in m_anPos refer to these sets and lose their meaning when the surface type changes.
CSet CRSurfXTab::Candidates(int32_t k) const
{
    switch (m_nSurfaceType) {
    case 0:
        return m_Mixture;
    case 1:
        return k == 0 ? m_Mixture : (k == 1 ? m_Process : CSet());
    case 2:
        return k < 2 ? m_Process : CSet();
    default:
        return CSet();
    }
}

std::array<int32_t, 3> CRSurfXTab::DefaultAxes() const
{
    return m_pRec ? m_pRec->DefaultAxes(m_nSurfaceType, m_nYIndex) : std::array<int32_t, 3>{-1, -1, -1};
}

// Translates variables counted from 0 into positions in the candidate sets. With candidates {2, 4,
// 5}, variable 3 is member 4, the second one, and gets position 1. A variable that is no candidate
// for its axis gives -1 and is filled in below.
void CRSurfXTab::SetAxes(const std::array<int32_t, 3>& axes)
{
    for (int32_t k = 0; k < 3; ++k) {
        const CSet cand = Candidates(k);
        m_anPos[size_t(k)] =
            k < NumAxes() && axes[size_t(k)] >= 0 ? cand.GetIndexFromMember(axes[size_t(k)] + 1) - 1 : -1;
    }
    // An axis without a known variable takes the first of its variables that no other axis holds.
    for (int32_t k = 0; k < NumAxes(); ++k) {
        if (m_anPos[size_t(k)] >= 0)
            continue;
        const CSet cand = Candidates(k);
        for (int32_t p = 0; p < cand.GetSize() && m_anPos[size_t(k)] < 0; ++p) {
            const int32_t v = cand.GetMemberFromIndex(p + 1);
            bool bTaken = false;
            for (int32_t j = 0; j < NumAxes(); ++j)
                if (j != k && m_anPos[size_t(j)] >= 0 &&
                    Candidates(j).GetMemberFromIndex(m_anPos[size_t(j)] + 1) == v)
                    bTaken = true;
            if (!bTaken)
                m_anPos[size_t(k)] = p;
        }
        // When other axes hold all candidates, the first is taken twice, so the list still shows
        // something. ValidateConfiguration then refuses the plot because two axes are the same.
        if (m_anPos[size_t(k)] < 0 && cand.GetSize() > 0)
            m_anPos[size_t(k)] = 0;
    }
}

// The inverse of SetAxes: positions back to variables counted from 0, with -1 for an unused or
// empty axis.
std::array<int32_t, 3> CRSurfXTab::GetAxesUsed2All() const
{
    std::array<int32_t, 3> axes{-1, -1, -1};
    for (int32_t k = 0; k < NumAxes(); ++k) {
        const int32_t p = m_anPos[size_t(k)];
        if (p >= 0)
            axes[size_t(k)] = Candidates(k).GetMemberFromIndex(p + 1) - 1;
    }
    return axes;
}

void CRSurfXTab::GetSelections(int32_t& nSurfaceType, int32_t& nAxis1, int32_t& nAxis2, int32_t& nAxis3) const
{
    const std::array<int32_t, 3> a = GetAxesUsed2All();
    nSurfaceType = m_nSurfaceType;
    nAxis1 = a[0];
    nAxis2 = a[1];
    nAxis3 = a[2];
}

void CRSurfXTab::CreateControls()
{
    for (int32_t id : {IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC, IDC_RS_CONFIGURE})
        m_dlg.Controls().Create(0, id);
    for (size_t k = 0; k < 3; ++k) {
        m_dlg.Controls().Create(0, kRSurfAxisIds[k]);
        m_dlg.Controls().Create(0, kRSurfRangeIds[k]);
    }
}

void CRSurfXTab::ExchangeData(bool bSave)
{
    CControlSupport& c = m_dlg.Controls();
    const std::array<int32_t, 3> radios{IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC};
    if (bSave) {
        // The radios are read before the lists because the surface type decides how many axes are
        // read.
        for (int32_t k = 0; k < 3; ++k)
            if (c.GetCheck(0, radios[size_t(k)]))
                m_nSurfaceType = k;
        for (int32_t k = 0; k < NumAxes(); ++k)
            m_anPos[size_t(k)] = c.GetCurSel(0, kRSurfAxisIds[size_t(k)]);
        return;
    }
    for (int32_t k = 0; k < 3; ++k)
        c.SetCheck(0, radios[size_t(k)], k == m_nSurfaceType ? 1 : 0);
    for (int32_t k = 0; k < 3; ++k) {
        if (k < NumAxes())
            c.SetCurSel(0, kRSurfAxisIds[size_t(k)], m_anPos[size_t(k)]);
        // A label keeps its place while it has nothing to say.
        c.SetText(0, kRSurfRangeIds[size_t(k)], m_asRange[size_t(k)].empty() ? " " : m_asRange[size_t(k)]);
    }
}

void CRSurfXTab::OnInitDialog()
{
    CControlSupport& c = m_dlg.Controls();
    InitAxisLists();
    if (m_Mixture.IsEmpty()) {
        for (int32_t id : {IDC_RS_MIX, IDC_RS_MIXPROC, IDC_RS_PROC})
            c.Enable(0, id, false);
    } else {
        c.Enable(0, IDC_RS_PROC, m_Process.GetSize() >= 2);
        // A surface over the process variables needs two of them, the mixed one needs a single
        // one. Without process variables all three radios end up disabled, as Initialize has then
        // already settled on type 0.
        c.Enable(0, IDC_RS_MIXPROC, !m_Process.IsEmpty());
        // Three mixture components make a triangle.
        c.Enable(0, IDC_RS_MIX, !m_Process.IsEmpty() && m_Mixture.GetSize() >= 3);
    }
}

// Fills the lists again for the current surface type. The chosen variables are read first, and the
// positions are taken from the lists afterwards, since a position can differ from one type to the
// next.
void CRSurfXTab::InitAxisLists()
{
    CControlSupport& c = m_dlg.Controls();
    CSet all;
    if (m_nLastXVar >= m_nFirstXVar)
        all.SetInterval(m_nFirstXVar, m_nLastXVar);
    const CSet nonMix = all - m_Mixture, nonProc = all - m_Process;
    const std::array<int32_t, 3> axes = GetAxesUsed2All();
    const std::vector<std::string>& names = m_pRec ? m_pRec->m_lXVarNames : std::vector<std::string>{};
    const bool bMix = m_nSurfaceType == 0;
    c.Enable(0, IDC_RS_AXIS3, bMix);
    c.Show(0, IDC_RS_RANGE3, bMix);
    // The third list and its range text are emptied when the surface has two axes, so nothing of
    // an earlier type 0 stays visible.
    if (!bMix) {
        c.SetCurSel(0, IDC_RS_AXIS3, -1);
        m_asRange[2].clear();
    }
    for (int32_t k = 0; k < NumAxes(); ++k) {
        const bool bMixAxis = m_nSurfaceType == 0 || (m_nSurfaceType == 1 && k == 0);
        CPlotUtil::InitVarNameList(c, 0, kRSurfAxisIds[size_t(k)], 1, names, axes[size_t(k)] + 1,
                                   bMixAxis ? nonMix : nonProc);
        m_anPos[size_t(k)] = c.GetCurSel(0, kRSurfAxisIds[size_t(k)]);
    }
    FormatRanges();
}

std::string CRSurfXTab::FormatRange(int32_t v) const
{
    // An axis without a variable, or a table too short for it, gives an empty text, which is shown
    // as a blank.
    if (!m_pRec || v < 0 || v >= m_nLastXVar - m_nFirstXVar + 1)
        return {};
    // The design's own values are shown for design variables, the adjustable ranges otherwise;
    // percentages apply to mixture variables only.
    const std::vector<CVarValueRec>& table = m_bDesignVars ? m_pRec->m_pVarValues : m_pRec->m_pVarRanges;
    if (size_t(v) >= table.size())
        return {};
    return RSurfRangeText(table[size_t(v)].f1, table[size_t(v)].f2, m_bPercent && m_Mixture.HasMember(v + 1));
}

void CRSurfXTab::FormatRanges()
{
    const std::array<int32_t, 3> axes = GetAxesUsed2All();
    for (int32_t k = 0; k < 3; ++k)
        m_asRange[size_t(k)] = k < NumAxes() ? FormatRange(axes[size_t(k)]) : std::string();
    ExchangeData(false);
}

bool CRSurfXTab::OnCommand(int32_t nId)
{
    // Saving reads the old lists, but their positions do not count: the new type starts from its
    // own default axes. SetAxes must run after the type is set, since it asks for the candidates.
    if (nId == IDC_RS_MIX || nId == IDC_RS_MIXPROC || nId == IDC_RS_PROC) {
        ExchangeData(true);
        // This relies on the three radio ids being consecutive in the order of the surface types.
        m_nSurfaceType = nId - IDC_RS_MIX;
        SetAxes(DefaultAxes());
        InitAxisLists();
        return true;
    }
    if (nId == IDC_RS_AXIS1 || nId == IDC_RS_AXIS2 || nId == IDC_RS_AXIS3) {
        ExchangeData(true);
        FormatRanges();
        return true;
    }
    if (nId == IDC_RS_CONFIGURE) {
        OnConfigure();
        return true;
    }
    return false;
}

// The defaults depend on the response, so a new one resets the axes. The early return keeps the
// user's axes when the tabs are changed without choosing another response.
void CRSurfXTab::SetYVariable(int32_t nYIndex)
{
    if (nYIndex == m_nYIndex)
        return;
    m_nYIndex = nYIndex;
    SetAxes(DefaultAxes());
    ExchangeData(false);
    FormatRanges();
}

void CRSurfXTab::OnConfigure()
{
    if (!m_pRec)
        return;
    ExchangeData(true);
    const int32_t n = NumMain();
    // The dialog writes into this copy. A failed set-up or a cancelled dialog returns before
    // TakeConfigure, so the record keeps its ranges and settings.
    SRSurfConfigure copy = m_pRec->BeginConfigure();
    const std::array<CSet, 3> cand{Candidates(0), Candidates(1), Candidates(2)};
    SConfigVarsSetup s;
    s.bLevelMode = m_bDesignVars;
    s.nSurfaceType = m_nSurfaceType;
    s.anAxisIdx = m_anPos;
    s.nVars = n;
    s.pUsedVars = &m_Used;
    // The third set is handed over for type 0 alone, where the dialog requires it.
    s.apAxisVars = {&cand[0], &cand[1], m_nSurfaceType == 0 ? &cand[2] : nullptr};
    s.pNames = &m_pRec->m_lXVarNames;
    s.pProps = &m_pRec->m_xVarProps;
    s.pDesignRanges = &m_pRec->m_pVarValues;
    s.pRanges = &copy.ranges;
    s.pSettings = &copy.settings;
    s.fMixSum = m_pRec->m_fMixSum;
    s.bPercent = m_bPercent;
    CConfigVarsDlg dlg;
    if (!dlg.Initialize(s) || !dlg.DoModal())
        return;
    const std::array<int32_t, 3> pos = dlg.GetAxisIndexes();
    // The dialog worked on the same candidate sets, so its positions can be taken without
    // translation.
    for (int32_t k = 0; k < NumAxes(); ++k)
        m_anPos[size_t(k)] = pos[size_t(k)];
    ExchangeData(false);
    m_pRec->TakeConfigure(copy);
    FormatRanges();
}

bool CRSurfXTab::OnAxis(int32_t v, const std::array<int32_t, 3>& axes) const
{
    for (int32_t k = 0; k < NumAxes(); ++k)
        if (axes[size_t(k)] == v)
            return true;
    return false;
}

// Decides whether the surface can be plotted, in the order axes, mixture sum, constraints, and
// tells the user the first reason against it. It is more than a test: with the user's consent it
// rewrites the fixed mixture values in the record.
bool CRSurfXTab::ValidateConfiguration()
{
    if (!m_pRec)
        return false;
    ExchangeData(true);
    const std::array<int32_t, 3> axes = GetAxesUsed2All();
    const int32_t n = NumMain();
    for (int32_t k = 0; k < NumAxes(); ++k)
        if (axes[size_t(k)] < 0) {
            KestErrorMsg(nullptr, ("There is no X-variable to put on axis " + NumText(k + 1) +
                                   ".\nThe response surface cannot be plotted.")
                                      .c_str());
            return false;
        }
    if (axes[0] == axes[1] || (NumAxes() == 3 && (axes[0] == axes[2] || axes[1] == axes[2]))) {
        KestErrorMsg(nullptr, kRSurfSameAxes);
        return false;
    }
    std::vector<CVarValueRec>& ranges = m_pRec->m_pVarRanges;
    std::vector<CVarNameRec>& settings = m_pRec->m_pVarSettings;
    // A variable outside the tables is passed over in the sums below rather than read.
    const auto inTables = [&](int32_t i) {
        return i >= 0 && i < n && size_t(i) < ranges.size() && size_t(i) < settings.size();
    };
    if (!m_Mixture.IsEmpty()) {
        double fLowSum = 0.0, fHighSum = 0.0;
        std::vector<int32_t> fixed;
        SETPOS pos = m_Mixture.GetHeadPosition();
        for (int32_t j = 0; j < m_Mixture.GetSize(); ++j) {
            const int32_t i = m_Mixture.GetNext(pos) - 1;
            if (!inTables(i))
                continue;
            // An axis variable contributes its low and high ends, a fixed one the same value to
            // both sums. Three axes from 0 to 0.5 and a fixed 0.2 give 0.2 and 1.7, so a mixture
            // sum of 1 can be reached.
            if (OnAxis(i, axes)) {
                fLowSum += ranges[size_t(i)].f1;
                fHighSum += ranges[size_t(i)].f2;
            } else {
                const float f = SettingValue(settings[size_t(i)]);
                fLowSum += f;
                fHighSum += f;
                fixed.push_back(i);
            }
        }
        const float fMixSum = m_pRec->m_fMixSum;
        // On a type 2 surface the axes are process variables, so the whole mixture is fixed and
        // the low sum is its actual total. That total has to equal the mixture sum; if it does
        // not, the user is asked before the values are scaled.
        if (m_nSurfaceType == 2 && MixtureSumDiffers(static_cast<float>(fLowSum), fMixSum)) {
            if (plat::Hooks().MessageBox(kRSurfMixQuestion, plat::MB_YESNO | plat::MB_ICONEXCLAMATION, 0) !=
                plat::IDYES)
                return false;
            std::vector<SMixFixed> values;
            for (int32_t i : fixed)
                values.push_back(
                    {SettingValue(settings[size_t(i)]), ranges[size_t(i)].f1, ranges[size_t(i)].f2});
            if (!CorrectMixtureSum(values, fMixSum)) {
                KestErrorMsg(nullptr, kRSurfMixUncorrectable);
                return false;
            }
            // The values were collected in the order of the fixed list, so the same index leads
            // back to the variable. The scaled value is no longer tied to a design level, hence
            // the -1.
            for (size_t k = 0; k < fixed.size(); ++k) {
                SetSettingValue(settings[size_t(fixed[k])], values[k].fValue);
                settings[size_t(fixed[k])].n1 = -1;
            }
        } else if (m_nSurfaceType == 0 &&
                   MixtureRegionEmpty(static_cast<float>(fLowSum), static_cast<float>(fHighSum), fMixSum)) {
            KestErrorMsg(nullptr, kRSurfRegionEmpty);
            return false;
        }
    }
    // Each column is one constraint: rows 0 to n - 1 hold the coefficients of the main variables
    // and row n the constant. That is why the height has to be n + 1.
    const CMatrix* ml = m_pRec->m_pMLConstraints;
    if (ml && !ml->IsEmpty()) {
        if (!VCHECK_EXPR(ml->GetHeight() == n + 1, "m_pMLConstraints->GetHeight() == n + 1",
                         "CRSurfXTabDlg::ValidateConfiguration,1"))
            return false;
        // This set holds variables counted from 0, unlike m_Mixture. For type 1 the whole mixture
        // counts as varied, because its values are not fixed one by one.
        CSet varied;
        for (int32_t k = 0; k < NumAxes(); ++k)
            varied += axes[size_t(k)];
        if (m_nSurfaceType == 1) {
            SETPOS pos = m_Mixture.GetHeadPosition();
            for (int32_t j = 0; j < m_Mixture.GetSize(); ++j)
                varied += m_Mixture.GetNext(pos) - 1;
        }
        const int32_t r0 = ml->GetStartRow(), pln = ml->GetStartPln();
        for (int32_t col = ml->GetStartCol(); col < ml->GetStartCol() + ml->GetWidth(); ++col) {
            bool bVaried = false;
            for (int32_t i = 0; i < n && !bVaried; ++i)
                bVaried = varied.HasMember(i) && ml->GetValue(col, r0 + i, pln) != 0.0f;
            // A constraint with a varied variable can hold in one part of the surface and fail in
            // another, so the fixed values alone cannot decide it.
            if (bVaried)
                continue;
            double value = ml->GetValue(col, r0 + n, pln);
            for (int32_t i = 0; i < n; ++i)
                if (inTables(i))
                    value += double(ml->GetValue(col, r0 + i, pln)) * SettingValue(settings[size_t(i)]);
            // The constraint holds when the sum is not negative, with a little room for rounding.
            // Coefficients 1 and 1 with the constant -1 and fixed values 0.3 and 0.5 give -0.2,
            // and the plot is refused.
            if (value < -0.0001) {
                const CUserDefs* u = ViewerCurUserDefs();
                const std::string s =
                    "The fixed variable values are inconsistent with the following\nmulti-linear "
                    "constraint:\n\n" +
                    CRawDesignData::BuildMLConstraintString(*ml, col, u ? u->GetEdMixCompUnit() : 0) +
                    "\n\nClick Configure to edit the fixed values";
                KestErrorMsg(nullptr, s.c_str());
                return false;
            }
        }
    }
    return true;
}

// ---- "Response Surface" -------------------------------------------------------------------------------

CRSurfaceDlg::CRSurfaceDlg() : CPlotPageModel(IDD_RSURF, "Response Surface") {}

bool& CRSurfaceDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CRSurfaceDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                              int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    auto* r = dynamic_cast<CSelRSurfPlot*>(pRecord);
    // The dialog counts as not ready until the record has the right type and both tabs are set up;
    // commands and OK do nothing before that.
    m_bReady = false;
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CRSurfaceDlg::Initialize"))
        return;
    // Percent is the default when no user settings are available, and it also stays in force when
    // the unit is unknown, which is reported.
    m_bPercent = true;
    if (const CUserDefs* u = ViewerCurUserDefs()) {
        const int32_t nUnit = u->GetEdMixCompUnit();
        if (nUnit == MCU_FRACTIONS)
            m_bPercent = false;
        else
            VCHECK_EXPR(nUnit == MCU_PERCENTAGES, "0", "CRSurfaceDlg::Initialize,1");
    }
    m_xvars.Initialize(*r, dep, m_bPercent);
    // The General tab adjusts the layout it is given, so it works on a copy; the result reaches
    // the plot helper inside the tab.
    int32_t nMat = nLayoutMat;
    m_general.Initialize(*r, dep, nMat);
    m_sYVariable = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVariable, 1);
    // Complete without a window: the tabs' current choice.
    m_xvars.GetSelections(m_nSurfaceType, m_nAxis1, m_nAxis2, m_nAxis3);
    m_general.GetSelections(m_sYVariable, m_nNoPCs);
    m_bIncludeTables = false;
    m_bReady = true;
}

void CRSurfaceDlg::TakeOver(IPlotSelRecord& record)
{
    auto* r = dynamic_cast<CSelRSurfPlot*>(&record);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CSelRSurfPlot::SetPlotSel"))
        return;
    r->SetPlotSel(Choice());
}

SRSurfaceDlg CRSurfaceDlg::Choice() const
{
    SRSurfaceDlg d;
    d.out = Outcome();
    d.nSurfaceType = m_nSurfaceType;
    d.bIncTable = m_bIncludeTables;
    d.nAxis1 = m_nAxis1;
    d.nAxis2 = m_nAxis2;
    d.nAxis3 = m_nAxis3;
    d.nNoPCs = m_nNoPCs;
    d.sYVar = m_sYVariable;
    return d;
}

void CRSurfaceDlg::InitSelTable()
{
    m_plotUtil.AddSelItem(1, PV_SINGLE, 53, 0, 0, 0);
    m_plotUtil.AddSelItem(2, PV_SINGLE, 54, 0, 0, 0);
    m_plotUtil.AddSelItem(5, PV_DOUBLE, 53, 50, 0, 0);
    m_plotUtil.AddSelItem(6, PV_DOUBLE, 54, 50, 0, 0);
}

// Takes row 5 of the table, a double view, when tables are included and row 1, a single view,
// otherwise. InitSelTable must have added the rows first.
void CRSurfaceDlg::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(m_bIncludeTables ? 5 : 1);
}

void CRSurfaceDlg::UpdatePreview()
{
    MapSelToPlot();
    RedrawPreview();
}

void CRSurfaceDlg::CreateControls()
{
    Make(IDC_RS_INCTABLES);
    Make(IDC_RS_TABS);
    m_general.CreateControls();
    m_xvars.CreateControls();
}

void CRSurfaceDlg::ExchangeData(bool bSave)
{
    // An exchange may be asked for before the controls exist, and then there is nothing to read or
    // write.
    if (!Controls().Exists(0, IDC_RS_TABS))
        return;
    if (bSave) {
        m_bIncludeTables = Controls().GetCheck(0, IDC_RS_INCTABLES) != 0;
        m_general.ExchangeData(true);
        m_xvars.ExchangeData(true);
        return;
    }
    Controls().SetCheck(0, IDC_RS_INCTABLES, m_bIncludeTables ? 1 : 0);
    Controls().SetCurSel(0, IDC_RS_TABS, m_nTab);
    m_general.ExchangeData(false);
    m_xvars.ExchangeData(false);
}

void CRSurfaceDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    // The plot table is filled even when the dialog is not ready, because the mapping that follows
    // needs its rows.
    InitSelTable();
    if (!m_bReady) {
        MapSelToPlot();
        return;
    }
    for (int32_t i = 0; i < 2; ++i)
        Controls().AddItem(0, IDC_RS_TABS, i == 0 ? "General" : "X-variables", i);
    m_nTab = 0;
    // Both tabs are set up before ShowMembers, which writes the members of the two at once and
    // needs the filled lists.
    m_xvars.OnInitDialog();
    m_general.OnInitDialog();
    ShowMembers();
    MapSelToPlot();
}

void CRSurfaceDlg::OnCommand(int32_t nId)
{
    if (!m_bReady)
        return;
    if (nId == IDC_RS_INCTABLES) {
        TakeControls();
        UpdatePreview();
        return;
    }
    if (!m_general.OnCommand(nId))
        m_xvars.OnCommand(nId);
}

// Brings a tab to the front without the checks of OnTabChanging. OnOK uses it to show the field it
// refuses.
void CRSurfaceDlg::ActivateTab(int32_t nTab)
{
    m_nTab = nTab == 1 ? 1 : 0;
    Controls().SetCurSel(0, IDC_RS_TABS, m_nTab);
}

bool CRSurfaceDlg::OnTabChanging(int32_t nTab)
{
    if (nTab == m_nTab)
        return true;
    // The field being left is checked first, and a refusal keeps the user on the tab.
    if (PerformAction() == 0)
        return false;
    if (nTab == 1) {
        // The X tab needs a valid, used response, since its default axes depend on it; the
        // response is therefore checked again before it is handed over.
        if (!m_general.ActionKillFocusVar())
            return false;
        m_xvars.SetYVariable(m_general.GetYVariableIndex());
    }
    m_nTab = nTab == 1 ? 1 : 0;
    Controls().SetCurSel(0, IDC_RS_TABS, m_nTab);
    return true;
}

int CRSurfaceDlg::PerformCheck(int32_t nId)
{
    if (nId == IDC_RS_YVAR)
        return m_general.ActionKillFocusVar() ? 1 : 0;
    if (nId == IDC_RS_PCS)
        return m_general.ActionKillFocusPCs() ? 1 : 0;
    // These controls have nothing to check, so leaving them is accepted without an internal error.
    if (nId == PLOT_IDOK || nId == IDC_RS_INCTABLES || nId == IDC_RS_YLIST)
        return 1;
    VCHECK_EXPR(false, "nId", PerformTag("CRSurfaceDlg", nId).c_str());
    return 1;
}

bool CRSurfaceDlg::OnOK()
{
    m_nRequestId = 0;
    if (!m_bReady)
        return false;
    TakeControls();
    // The response and the number of components are checked here too: a field left by a change
    // of tab has not been checked.
    if (!ValidateNum(IDC_RS_YVAR)) {
        ActivateTab(0);
        Focus(IDC_RS_YVAR);
        return false;
    }
    if (!m_general.IsUsedY(LeadingNumber(Controls().GetText(0, IDC_RS_YVAR)))) {
        // The kept-out message and the first used response; the user looks again.
        ActivateTab(0);
        m_general.ActionKillFocusVar();
        Focus(IDC_RS_YVAR);
        return false;
    }
    if (!m_general.ActionKillFocusPCs()) {
        ActivateTab(0);
        Focus(IDC_RS_PCS);
        return false;
    }
    // The checks may have rewritten fields, so the controls are read again before the choice is
    // taken from the tabs.
    TakeControls();
    m_xvars.GetSelections(m_nSurfaceType, m_nAxis1, m_nAxis2, m_nAxis3);
    m_general.GetSelections(m_sYVariable, m_nNoPCs);
    // The axes, the mixture and the constraints belong to the X tab, so a refusal brings that tab
    // to the front.
    if (!m_xvars.ValidateConfiguration()) {
        ActivateTab(1);
        return false;
    }
    // The correction may have changed the record's values, not the choice.
    m_xvars.GetSelections(m_nSurfaceType, m_nAxis1, m_nAxis2, m_nAxis3);
    MapSelToPlot();
    return Confirm();
}

// ---- "Response Surface Overview" ------------------------------------------------------------------------

CRSOviewDlg::CRSOviewDlg() : CYVarPlotDlg(IDD_RSOVIEW, "Response Surface Overview") {}

bool& CRSOviewDlg::BusyFlag()
{
    static bool s_bBusy = false;
    return s_bBusy;
}

void CRSOviewDlg::Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane,
                             int32_t nLayout1V, int32_t nLayoutMat)
{
    CPlotPageModel::Initialize(pRecord, opt, dep, nPane, nLayout1V, nLayoutMat);
    const auto* r = dynamic_cast<const CSelRSOviewPlot*>(pRecord);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CRSOviewDlg::Initialize"))
        return;
    m_nFirstYVar = r->GetFirstYVar();
    m_nLastYVar = r->GetLastYVar();
    m_YVarSet = r->GetYVarSet();
    // The kept-out responses are taken out of the used set but stay in m_YVarSet.
    m_UsedY = m_YVarSet - r->GetKeepOutYVarSet();
    m_YNames = r->GetYVarNames();
    // A kept-out response named by the options is caught by OK.
    m_sYVarNo = dep.GetYVariables();
    CPlotUtil::FirstInRange(m_sYVarNo, 1);
}

void CRSOviewDlg::TakeOver(IPlotSelRecord& record)
{
    auto* r = dynamic_cast<CSelRSOviewPlot*>(&record);
    if (!VCHECK_EXPR(r != nullptr, "pSel", "CSelRSOviewPlot::SetPlotSel"))
        return;
    r->SetPlotSel(SRSOviewDlg{Outcome(), m_sYVarNo});
}

void CRSOviewDlg::SetResDepOpt(CResDepOpt& dep)
{
    // The chosen response goes back into the shared options, from which Initialize reads its
    // starting response.
    CPlotUtil::SetResDepYVariables(dep, m_sYVarNo);
}

void CRSOviewDlg::InitSelTable()
{
    m_plotUtil.AddSelItem(0, PV_QUAD, 41, 29, 4001, 4002);
}

void CRSOviewDlg::MapSelToPlot()
{
    m_plotUtil.SetPlotsFromSelTable(0);
}

void CRSOviewDlg::ExchangeData(bool bSave)
{
    if (bSave)
        m_sYVarNo = Controls().GetText(0, IDC_REG_YVAR);
    else
        Controls().SetText(0, IDC_REG_YVAR, m_sYVarNo);
}

void CRSOviewDlg::OnInitDialog()
{
    CPlotPageModel::OnInitDialog();
    InitYControls();
    ShowMembers();
    InitSelTable();
    MapSelToPlot();
}

void CRSOviewDlg::OnCommand(int32_t nId)
{
    CYVarPlotDlg::OnCommand(nId);
    if (nId != IDC_REG_YLIST)
        return;
    int32_t n = LeadingNumber(m_sYVarNo);
    // The base class has handled the list by now. A kept-out response is replaced by the one
    // ValidateUsedVector leaves in n, and both the number and the list are set to it.
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
        Controls().SetCurSel(0, IDC_REG_YLIST, n - m_nFirstYVar);
    }
}

// Checks the response when its field is left. A number out of range holds the focus; a kept-out
// response is replaced and accepted, whereas OnOK stops in that case.
int CRSOviewDlg::PerformCheck(int32_t nId)
{
    if (nId != IDC_REG_YVAR) {
        VCHECK_EXPR(false, "nId", PerformTag("CRSOviewDlg", nId).c_str());
        return 1;
    }
    if (!ValidateNum(IDC_REG_YVAR)) {
        Focus(IDC_REG_YVAR);
        return 0;
    }
    TakeControls();
    int32_t n = LeadingNumber(m_sYVarNo);
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
    }
    // The position is computed after a possible replacement, so the list follows the number that
    // is actually shown.
    const int32_t nIndex = LeadingNumber(m_sYVarNo) - m_nFirstYVar;
    if (VCHECK_EXPR(nIndex >= 0 && nIndex < Controls().GetItemCount(0, IDC_REG_YLIST), "(nErr != CB_ERR)",
                    "CRSOviewDlg::ActionKillFocusVariables - combo box error"))
        Controls().SetCurSel(0, IDC_REG_YLIST, nIndex);
    return 1;
}

bool CRSOviewDlg::OnOK()
{
    m_nRequestId = 0;
    TakeControls();
    if (!ValidateNum(IDC_REG_YVAR)) {
        Focus(IDC_REG_YVAR);
        return false;
    }
    TakeControls();
    int32_t n = LeadingNumber(m_sYVarNo);
    // A replaced response keeps the dialog open, so the user sees the new number before confirming
    // it with another OK.
    if (!m_UsedY.IsEmpty() && !CPlotUtil::ValidateUsedVector(2, n, m_UsedY)) {
        m_sYVarNo = NumText(n);
        ShowMembers();
        Controls().SetCurSel(0, IDC_REG_YLIST, n - m_nFirstYVar);
        Focus(IDC_REG_YVAR);
        return false;
    }
    MapSelToPlot();
    return Confirm();
}
