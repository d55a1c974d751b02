/*
 * Turns a page's choice into plot ids, a target pane and preview pictures, and carries the checks
 * of a page's entries with their messages. A page first enters rows in the selection table;
 * SetPlotsFromSelTable then copies one row's format and ids, which GetActiveSV, GetPlotID and
 * PreviewPlaces read. The set-text, list and option helpers are static and work on their arguments
 * alone. Most refusals go to PlotDlgRequests, which hands out the installed answerer or a built-in
 * one that shows a message box and cancels. The installed pointer and the busy flags of the checks
 * are unlocked statics shared by the whole process, so the code counts on being called from one
 * thread.
 */
#include "plotdlgs/PlotUtil.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "plotdlgs/PlotPage.h"
#include "plotselect/SelPreDefPlot.h"
#include "plotting/ResDepOpt.h"
#include "sets/Set.h"
#include "setup/ControlSupport.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

#include <cstdio>

namespace {

/// Tells through the message-box hook and answers Cancel.
class CHeadlessRequests : public IPlotDlgRequests {
public:
    // Both references stay untouched and the answer is Cancel, so ValidateCalVal keeps the flags
    // it had and refuses the entry.
    bool CalValError(bool&, bool&) override
    {
        plat::Hooks().MessageBox(kCalValErrText, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return false;
    }
    void VarSelError(const std::string& s) override
    {
        plat::Hooks().MessageBox(s + "\n" + kVarSelErrHint, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    }
    void MinMaxError() override
    {
        plat::Hooks().MessageBox(std::string(kMinMaxErrText1) + "\n" + kMinMaxErrText2,
                                 plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    }
    void AtLeastOneError(const std::string& s) override
    {
        plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    }
    // The unnamed last parameter is the refused value. It is left as it was, and false tells the
    // caller that there is no replacement to take.
    bool NumberError(int32_t nMin, int32_t nMax, int32_t&) override
    {
        plat::Hooks().MessageBox("The value must be between " + NumText(nMin) + " and " + NumText(nMax) + ".",
                                 plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return false;
    }
    // The replacement text stays unset, which the Cancel answer allows: it counts only after OK.
    bool SetError(const std::string& sText, const CSet& legal, std::string&) override
    {
        plat::Hooks().MessageBox("The set " + sText + " is not among " + legal.GetIntervalString(-1) + ".",
                                 plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        return false;
    }
};

} // namespace

// This one is not pure, so an answerer that does not override it, such as CHeadlessRequests, gets
// this message and Cancel. It stands between the two unnamed namespaces because a member of
// IPlotDlgRequests has to be defined in a namespace that encloses the class.
bool IPlotDlgRequests::DecimalError(float fMin, float fMax, float& /*fValue*/, int nDecimals)
{
    plat::Hooks().MessageBox("The value must be between " + FormatFloat(fMin, 1, nDecimals) + " and " +
                                 FormatFloat(fMax, 1, nDecimals) + ".",
                             plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    return false;
}

namespace {

// Returns a reference to the pointer itself, so that SetPlotDlgRequests can assign through it.
IPlotDlgRequests*& Installed()
{
    static IPlotDlgRequests* p = nullptr;
    return p;
}

/// The members of a typed set text; a text that is no set has none.
CSet SetOf(const std::string& s)
{
    return CSet::IsValid(std::string_view(s)) ? CSet(s) : CSet();
}

// Strips spaces and tabs at both ends: "  ab " gives a = 2 and b = 3, so two characters from
// position 2. Blank text returns early, hence b is a valid position whenever it is computed.
std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

// The pointer is stored without taking ownership: the caller keeps the object alive while it is
// installed, and can pass the returned pointer back in to restore the earlier answerer.
IPlotDlgRequests* SetPlotDlgRequests(IPlotDlgRequests* p)
{
    IPlotDlgRequests* old = Installed();
    Installed() = p;
    return old;
}

IPlotDlgRequests& PlotDlgRequests()
{
    // Built at the first call and kept until exit, so the returned reference stays valid. The
    // installed pointer is looked up anew at each call, and a change therefore applies from the
    // next request on.
    static CHeadlessRequests headless;
    return Installed() ? *Installed() : headless;
}

std::string VarSelErrText(bool bX)
{
    return bX ? "No X-variables have been selected" : "No Y-variables have been selected";
}

std::string AtLeastOneErrText(const std::string& sWhat)
{
    return "At least one " + sWhat + " must be selected.";
}

std::string SuggestedPCsText(int32_t nSuggested)
{
    return nSuggested > 0 ? "Suggested no. of components is " + NumText(nSuggested) : "No PC is validated.";
}

// ---- outcome ------------------------------------------------------------------------------------

int32_t CPlotUtil::GetActiveSV() const
{
    switch (m_plotFormat) {
    case PV_SINGLE:
        // The pane starts at -1 and is passed on unchecked here, so SetCurPane has to come before
        // this result is used with the flag on.
        return m_bUseCurPane ? m_nCurPane : 0;
    case PV_DOUBLE:
        return 1;
    case PV_QUAD:
        return 3;
    default:
        VCHECK_EXPR(false, "m_plotFormat", "CPlotUtil::GetActiveSV");
        return 0;
    }
}

int32_t CPlotUtil::GetPlotID(int32_t nIndex) const
{
    // The check also keeps a negative index from becoming a huge one in the cast to size_t below.
    if (!VCHECK_EXPR(nIndex >= 0 && nIndex < 4, "nIndex", "CPlotUtil::GetPlotID"))
        return 0;
    return m_anPlotId[static_cast<size_t>(nIndex)];
}

void CPlotUtil::SetPlotsFromSelTable(int32_t nKey)
{
    // The entry is copied, not referred to. After rows change, the choice stays as it was until
    // this is called again.
    const SSelItem* p = m_selTable.FindItem(nKey);
    if (!p)
        return;
    m_plotFormat = p->nFormat;
    m_anPlotId = p->anId;
}

// ---- preview ------------------------------------------------------------------------------------

bool CPlotUtil::TogglePreviewPane(int32_t x, int32_t y)
{
    // The upper bounds are exclusive: x equal to kPreviewWidth is already outside.
    if (x < 0 || y < 0 || x >= kPreviewWidth || y >= kPreviewHeight)
        return false;
    // The flag matters for a single plot alone; GetActiveSV and PreviewPlaces do not read it for
    // two or four plots.
    m_bUseCurPane = !m_bUseCurPane;
    return true;
}

std::vector<SPreviewPlace> CPlotUtil::PreviewPlaces() const
{
    struct SAt {
        int32_t nSize, x, y;
    };
    // The order within these arrays is the pane order, because the index picks both the place and,
    // further down, the plot id. Quarter places lie 73 apart across and 54 down.
    static constexpr SAt kFull{PIC_FULL, 19, 19};
    static constexpr SAt kHalf[2] = {{PIC_HALF, 19, 19}, {PIC_HALF, 19, 73}};
    static constexpr SAt kQuarter[4] = {
        {PIC_QUARTER, 19, 19}, {PIC_QUARTER, 92, 19}, {PIC_QUARTER, 19, 73}, {PIC_QUARTER, 92, 73}};
    std::vector<SAt> at;
    switch (m_plotFormat) {
    case PV_SINGLE:
        // Panes 0, 1 to 2 and 3 to 6 number the full, half and quarter places in one sequence.
        // Pane 5, for example, takes kQuarter[2], the place at (19, 73).
        if (!m_bUseCurPane || m_nCurPane == 0)
            at = {kFull};
        else if (m_nCurPane == 1 || m_nCurPane == 2)
            at = {kHalf[m_nCurPane - 1]};
        else if (m_nCurPane >= 3 && m_nCurPane <= 6)
            at = {kQuarter[m_nCurPane - 3]};
        else
            VCHECK_EXPR(false, "m_nCurPane", "CPlotUtil::DrawPreview");
        break;
    case PV_DOUBLE:
        at.assign(std::begin(kHalf), std::end(kHalf));
        break;
    case PV_QUAD:
        at.assign(std::begin(kQuarter), std::end(kQuarter));
        break;
    default:
        VCHECK_EXPR(false, "m_plotFormat", "CPlotUtil::DrawPreview");
        break;
    }
    std::vector<SPreviewPlace> out;
    // Place i goes with plot id i, so a single plot uses id 0 whatever its pane. There are at most
    // four places, as many as there are ids; after a failed check there are none and the result is
    // empty.
    for (size_t i = 0; i < at.size(); ++i)
        out.push_back({PlotPictures().GetPictureNo(m_anPlotId[i], m_nLayout1V, m_nLayoutMat), at[i].nSize,
                       at[i].x, at[i].y});
    return out;
}

// ---- set texts ----------------------------------------------------------------------------------

void CPlotUtil::FirstInRange(std::string& sSet, int32_t nUseIfEmpty)
{
    // A text with members 3, 4 and 7 becomes "3". Invalid text counts as empty and is replaced by
    // the fallback.
    const CSet set = SetOf(sSet);
    if (!set.IsEmpty()) {
        sSet = NumText(set.GetMin());
        return;
    }
    // The check just reports: a negative fallback is still written as text.
    VCHECK_EXPR(nUseIfEmpty >= 0, "AnUseIfEmpty >= 0", "CPlotUtil::FirstInRange");
    sSet = NumText(nUseIfEmpty);
}

void CPlotUtil::EnsureNonEmpty(std::string& sSet, int32_t nUseIfEmpty)
{
    // Unlike FirstInRange, this leaves a text that has members exactly as it was typed.
    if (!SetOf(sSet).IsEmpty())
        return;
    VCHECK_EXPR(nUseIfEmpty >= 0, "AnUseIfEmpty >= 0", "CPlotUtil::EnsureNonEmpty");
    sSet = NumText(nUseIfEmpty);
}

std::string CPlotUtil::FirstMemberOr0(const std::string& sSet)
{
    if (!CSet::IsValid(std::string_view(sSet)))
        return "0";
    const CSet set(sSet);
    return NumText(set.IsEmpty() ? 0 : set.GetMin());
}

void CPlotUtil::SetNextComponent(const std::string& sFirst, std::string& sSecond, bool bKeep, int32_t nWrapTo,
                                 int32_t nMax)
{
    if (bKeep)
        return;
    // With nMax 5 and nWrapTo 1, "3" gives "4", "5" wraps to "1", and "6" leaves sSecond alone.
    const int32_t n = LeadingNumber(Trimmed(sFirst));
    if (n > nMax)
        return;
    sSecond = NumText(n + 1 > nMax ? nWrapTo : n + 1);
}

// ---- lists --------------------------------------------------------------------------------------

void CPlotUtil::InitVarNameList(CControlSupport& c, int32_t nPage, int32_t nComboId, int32_t nFirstNo,
                                const std::vector<std::string>& names, int32_t nCurrent, const CSet& keptOut)
{
    if (!VCHECK_EXPR(c.Exists(nPage, nComboId), "pBox != NULL", "CPlotUtil::InitVarNameList,1"))
        return;
    c.ResetContent(nPage, nComboId);
    int32_t nSel = -1, nPos = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // The number belongs to the name's index, while nPos counts the entries really added. With
        // names A, B, C from number 1, number 2 kept out and 3 current, C is stored with data 3 at
        // position 1, and position 1 is selected.
        const int32_t nNo = nFirstNo + static_cast<int32_t>(i);
        if (keptOut.HasMember(nNo))
            continue;
        c.AddItem(nPage, nComboId, names[i], nNo);
        if (nNo == nCurrent)
            nSel = nPos;
        ++nPos;
    }
    if (nPos == 0)
        return;
    c.SetCurSel(nPage, nComboId, nSel >= 0 ? nSel : 0);
}

void CPlotUtil::InitVarNameList(CControlSupport& c, int32_t nPage, int32_t nComboId, int32_t nFirstNo,
                                const std::vector<std::string>& names, const std::string& sCurrent,
                                const CSet& keptOut)
{
    std::string s = sCurrent;
    const CSet set = SetOf(s);
    // A current text without members is passed as -1. That matches no entry when the numbers start
    // at 0 or above, so the first entry is selected.
    InitVarNameList(c, nPage, nComboId, nFirstNo, names, set.IsEmpty() ? -1 : set.GetMin(), keptOut);
}

bool CPlotUtil::GetMatIndexFromName(const CControlSupport& c, int32_t nPage, int32_t nComboId, int32_t nFirst,
                                    int32_t& nIndex)
{
    if (!VCHECK_EXPR(c.Exists(nPage, nComboId), "pDlgItem", "CPlotUtil::GetMatIndexFromName"))
        return false;
    const int32_t nSel = c.GetCurSel(nPage, nComboId);
    if (nSel < 0)
        return false;
    // The entries leave out kept-out numbers: the entry's number is its item data.
    int32_t nData = 0;
    // With number 2 of 1 to 3 kept out, the second entry has position 1 and data 3; position plus
    // nFirst would give 2, the number left out. The sum serves only an entry without data.
    nIndex = c.GetCurSelData(nPage, nComboId, nData) ? nData : nSel + nFirst;
    return true;
}

// ---- options ------------------------------------------------------------------------------------

void CPlotUtil::SetSubOptCalVal(CSubOpt& opt, bool bCal, bool bVal)
{
    opt.Set_bCalibration(bCal);
    opt.Set_bValidation(bVal);
}

void CPlotUtil::SetSubOptXY(CSubOpt& opt, bool bX, bool bY)
{
    opt.Set_bXVariables(bX);
    opt.Set_bYVariables(bY);
}

void CPlotUtil::SetSubOptXYVars(CSubOpt& opt, int32_t n)
{
    if (!VCHECK_EXPR(n >= 0 && n <= 3, "nXYVars", "CScoresGenUtil::SetSubOpt - invalid x & y vars"))
        return;
    // X is set for 0 and 2, Y for 1, 2 and 3, so 1 and 3 have the same effect.
    SetSubOptXY(opt, n == 0 || n == 2, n != 0);
}

void CPlotUtil::SetSubOptXVarMode(CSubOpt& opt, int32_t n)
{
    if (!VCHECK_EXPR(n == 0 || n == 1, "nXVarMode", "CLoadWt2D2Page::SetSubOpt - invalid X Variable Mode"))
        return;
    // The page counts its choices from 0 and the option from 1, so 0 is stored as 1 and 1 as 2.
    // The variance and residual setters below shift in the same way.
    opt.Set_nXVarMode(n + 1);
}

void CPlotUtil::SetSubOptVariance(CSubOpt& opt, int32_t n)
{
    if (!VCHECK_EXPR(n == 0 || n == 1, "nVariance", "CScoresGenUtil::SetSubOpt - invalid variance"))
        return;
    opt.Set_nVariance(n + 1);
}

void CPlotUtil::SetSubOptResiduals(CSubOpt& opt, int32_t n)
{
    if (!VCHECK_EXPR(n == 0 || n == 1, "nResiduals", "CScoresGenUtil::SetSubOpt - invalid residuals"))
        return;
    opt.Set_nResiduals(n + 1);
}

void CPlotUtil::SetResDepXVariables(CResDepOpt& opt, const std::string& sSet)
{
    opt.m_sXVariables = sSet;
}

void CPlotUtil::SetResDepYVariables(CResDepOpt& opt, const std::string& sSet)
{
    opt.m_sYVariables = sSet;
}

// ---- checks -------------------------------------------------------------------------------------

bool CPlotUtil::ValidateCalVal(CPlotPageModel& page, bool& bCal, bool& bVal)
{
    // Set while the dialog is open. If showing it sets off this check again, for instance through
    // a loss of focus, the inner call passes instead of opening a second dialog.
    static bool s_bBusy = false;
    if (s_bBusy || bCal || bVal)
        return true;
    s_bBusy = true;
    bool bCalNew = false, bValNew = false;
    const bool bOk = PlotDlgRequests().CalValError(bCalNew, bValNew);
    s_bBusy = false;
    if (bOk) {
        // The flags have to be taken before the page shows its members and maps them, and the
        // preview is drawn from the mapped result. The references should therefore be the page's
        // own members.
        bCal = bCalNew;
        bVal = bValNew;
        page.ShowMembers();
        page.MapSelToPlot();
        page.RedrawPreview();
    }
    // False even after OK with a box ticked: the corrected choice is on the page, and the user
    // confirms again.
    return false;
}

bool CPlotUtil::ValidateVars(bool bTotal, const std::string& sSet, bool bX)
{
    static bool s_bBusy = false;
    // With the Total box ticked the set is not looked at, so it may be empty. The busy flag works
    // as in ValidateCalVal but is a separate one.
    if (s_bBusy || bTotal || !sSet.empty())
        return true;
    s_bBusy = true;
    PlotDlgRequests().VarSelError(VarSelErrText(bX));
    s_bBusy = false;
    return false;
}

bool CPlotUtil::ValidateAtLeastOneSel(std::string& sSet, const std::string& sWhat)
{
    static bool s_bBusy = false;
    if (s_bBusy)
        return true;
    // The trimmed text goes back to the caller even when the check passes, so " 2 " is kept as
    // "2".
    sSet = Trimmed(sSet);
    if (!sSet.empty())
        return true;
    s_bBusy = true;
    PlotDlgRequests().AtLeastOneError(AtLeastOneErrText(sWhat));
    s_bBusy = false;
    return false;
}

bool CPlotUtil::ValidateUsedVector(int32_t nKind, int32_t& nNo, const CSet& allowed)
{
    if (allowed.HasMember(nNo))
        return true;
    // With nothing allowed there is no member to propose, so this returns before GetMin and leaves
    // nNo unchanged.
    if (!VCHECK_EXPR(!allowed.IsEmpty(), "!AAllowedSet.IsEmpty()", "CPlotUtil::ValidateUsedVector,3"))
        return false;
    std::string sOne, sMany;
    VectorKind2Str(nKind, sOne, false);
    VectorKind2Str(nKind, sMany, true);
    const std::string s = "The selected " + sOne + ", no. " + NumText(nNo) +
                          ", was kept out of the analysis.\n" + "The selected " + sOne +
                          " must be among the used " + sMany + " (" + allowed.GetIntervalString(-1) + ").";
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    // The caller gets the replacement together with false: it has to show the new number, and the
    // user decides whether to go on with it.
    nNo = allowed.GetMin();
    return false;
}
