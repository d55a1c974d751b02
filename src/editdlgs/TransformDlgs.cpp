/*
 * Runs the entry and validation of the editor's transformation dialogs: each one binds its edits,
 * radios and checks to members, corrects numbers as they are typed or spun, and decides in DoOK
 * whether the input can be used. DoOK methods return false to refuse and true once the members
 * hold the values to apply. They share the base dialog's steps: check the combos, take the set
 * names, look up the sets, test the cells. LookUpSets has to succeed before m_pVarSet is used,
 * since the limits and the conversion from position to variable number read that set. Spin
 * handling in several dialogs relies on nSpinDelta, which is set before a step and cleared after
 * it.
 */
#include "editdlgs/TransformDlgs.h"

#include "base/Assert.h"

#include <algorithm>

using editdlg::Format;

namespace {

// Top of the polynomial order's spin range; CheckWindow tests typed orders against the same
// number.
constexpr int32_t kMaxPoly = 12;
// Must stay odd: OddSegment applies this limit after its parity step, so an even limit would let
// an even segment through.
constexpr int32_t kMaxSegment = 32001;

/// Odd, at least 3, at most 32001.
int32_t OddSegment(int32_t n)
{
    // Raising to 3 comes first, so the even step can't go below it: 4 becomes 3, 2 and -7 also
    // become 3, and 8 becomes 7.
    if (n < 3)
        n = 3;
    if (n % 2 == 0)
        --n;
    if (n > kMaxSegment)
        n = kMaxSegment;
    return n;
}

} // namespace

// ---- Savitzky-Golay ----------------------------------------------------------------------------

CSGolayDlgBase::CSGolayDlgBase(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, int32_t nMaxPoints)
    : CEditScopeDlg(kind, nDialogId, sCaption, true), m_nMaxPoints(nMaxPoints)
{
    // The member takes the position in this list, 0 for symmetric and 1 for separate, so the order
    // of the ids matters. InitOwn and OnOwnClick write the same two numbers.
    BindRadio({IDC_SG_SYMMETRIC, IDC_SG_SEPARATE}, &m_nMode);
    BindLong(IDC_SG_POINTS, &nSmoothPoints);
    BindLong(IDC_SG_LEFT, &nLeftPoints);
    BindLong(IDC_SG_RIGHT, &nRightPoints);
    BindLong(IDC_SG_POLY, &nPolyOrder);
    AddSpin(IDC_SG_LEFT_SPIN, IDC_SG_LEFT, 0, nMaxPoints);
    AddSpin(IDC_SG_RIGHT_SPIN, IDC_SG_RIGHT, 0, nMaxPoints);
    AddSpin(IDC_SG_POINTS_SPIN, IDC_SG_POINTS, 3, nMaxPoints);
    AddSpin(IDC_SG_POLY_SPIN, IDC_SG_POLY, 0, kMaxPoly);
    AddStatic(IDC_SG_POINTS_TEXT);
}

// Shows the member and not the edit's text, so callers update nSmoothPoints first.
void CSGolayDlgBase::ShowPoints()
{
    SetText(IDC_SG_POINTS_TEXT, Format("The number of smoothing points is %ld", long(nSmoothPoints)));
}

void CSGolayDlgBase::InitOwn()
{
    // Each spin takes its edit's number (clamped); the rewritten text runs its handler.
    const int32_t spins[] = {IDC_SG_LEFT_SPIN, IDC_SG_RIGHT_SPIN, IDC_SG_POINTS_SPIN, IDC_SG_POLY_SPIN};
    // The order of the list matters: the left and right handlers first compute the total from the
    // two sides, then the points handler derives both sides from the total. The symmetric number
    // therefore wins, matching the mode set after the loop. The polynomial edit passes through
    // OnEditChange without effect.
    for (int32_t nSpin : spins) {
        const int32_t nEdit = Control(nSpin)->nBuddy;
        SetSpinPos(nSpin, GetSpinPos(nSpin));
        OnEditChange(nEdit);
    }
    // The dialog opens in symmetric mode whatever the member held, with the side edits disabled to
    // match.
    m_nMode = 0;
    UpdateData(false);
    Enable(IDC_SG_LEFT, false);
    Enable(IDC_SG_RIGHT, false);
    Enable(IDC_SG_POINTS, true);
    ShowPoints();
}

// Ends the step that OnSpinDelta began. Without this a later typed digit would be taken for a spin
// step and would be written back at once.
void CSGolayDlgBase::OnSpinScrolled(int32_t, int, int32_t)
{
    nSpinDelta = 0;
}

// Reads the edits before the step and remembers its direction for TakePoints. Just the symmetric
// points need this, because they must move by two; the left and right sides may take any number
// and go by the spin's single step.
int CSGolayDlgBase::OnSpinDelta(int32_t nSpinId, int nStep)
{
    ReadQuietly();
    if (nSpinId == IDC_SG_POINTS_SPIN)
        nSpinDelta = nStep;
    return nStep;
}

void CSGolayDlgBase::OnEditChange(int32_t nId)
{
    if (nId == IDC_SG_LEFT || nId == IDC_SG_RIGHT) {
        if (!ReadQuietly())
            return;
        // The centre point is counted besides the two sides: 4 left and 2 right give 7 points.
        nSmoothPoints = nLeftPoints + nRightPoints + 1;
        ShowPoints();
        UpdateData(false);
    } else if (nId == IDC_SG_POINTS) {
        // A spin step shows its number at once; typed digits keep their text until the field is
        // left (an 11 passes through 1), while the window and the text below follow them.
        TakePoints(nSpinDelta != 0);
    }
}

void CSGolayDlgBase::OnFieldLeft(int32_t nId)
{
    // In separate mode the total is derived from the sides, so it is not allowed to overwrite them
    // here.
    if (nId == IDC_SG_POINTS && !IsSeparate())
        TakePoints(true);
}

// Turns the points edit into an odd symmetric window and derives both sides from it. With
// bWriteBack the corrected number replaces the text; otherwise just the two sides are rewritten,
// so that typing is not disturbed. Text that can't be read leaves the window as it was but still
// ends a pending spin step.
void CSGolayDlgBase::TakePoints(bool bWriteBack)
{
    if (!ReadQuietly()) {
        nSpinDelta = 0;
        return;
    }
    int32_t n = std::max(nSmoothPoints, int32_t(3));
    // The spin has already moved the edit by one, and this second step reaches the next odd
    // number: from 11 the edit shows 12 and becomes 13, or shows 10 and becomes 9. Without it, 12
    // would fall back to 11 and the spin could not go up.
    if (nSpinDelta == 1)
        ++n;
    else if (nSpinDelta == -1)
        --n;
    if (n % 2 == 0)
        --n;
    nSmoothPoints = n;
    // Integer division drops the centre point: 7 points give 3 on each side, and 3 + 3 + 1 is 7
    // again.
    nLeftPoints = n / 2;
    nRightPoints = n / 2;
    // Cleared before the edits are rewritten, so a change handler run by the new text can't apply
    // the step a second time.
    nSpinDelta = 0;
    ShowPoints();
    if (bWriteBack) {
        UpdateData(false);
    } else {
        SetText(IDC_SG_LEFT, editdlg::LongText(nLeftPoints));
        SetText(IDC_SG_RIGHT, editdlg::LongText(nRightPoints));
    }
}

// Going to symmetric discards the separate sides and restarts from the smallest window, 3 points
// with 1 on each side. Going to separate keeps the current sides as the starting point, so a
// window of 7 opens with 3 and 3.
void CSGolayDlgBase::OnOwnClick(int32_t nId)
{
    if (nId == IDC_SG_SYMMETRIC) {
        Enable(IDC_SG_LEFT, false);
        Enable(IDC_SG_RIGHT, false);
        Enable(IDC_SG_POINTS, true);
        nSmoothPoints = 3;
        nLeftPoints = 1;
        nRightPoints = 1;
        m_nMode = 0;
        ShowPoints();
        UpdateData(false);
    } else if (nId == IDC_SG_SEPARATE) {
        Enable(IDC_SG_POINTS, false);
        Enable(IDC_SG_LEFT, true);
        Enable(IDC_SG_RIGHT, true);
        m_nMode = 1;
    }
}

// The checks common to smoothing and derivatives, run when the members are up to date. Each
// refusal shows its message and leads the user to the edit to change, which depends on the mode.
bool CSGolayDlgBase::CheckWindow()
{
    if (nPolyOrder < 0 || nPolyOrder > kMaxPoly) {
        Message(
            Format("The polynomial order must be between %ld and %ld. Please retype", 0L, long(kMaxPoly)));
        SelectAllIn(IDC_SG_POLY);
        return false;
    }
    // The sum of the sides is the number of points less one. A window of 5 has 2 + 2, so order 4
    // passes and order 5 is refused.
    if (nPolyOrder > nLeftPoints + nRightPoints) {
        Message(IsSeparate() ? "Order must be less than or equal the sum of left side and right side points. "
                               "Please retype"
                             : "Order must be less than smoothing points. Please retype");
        SelectAllIn(IDC_SG_POLY);
        return false;
    }
    const CSet* pVars = ChosenVarSet();
    // With no chosen set the count is 0, so a window of any valid size is refused below.
    const int32_t n = pVars ? pVars->GetSize() : 0;
    // The window must be strictly smaller than the number of variables: 3 + 3 + 1 = 7 points need
    // at least 8 variables.
    if (int64_t(nLeftPoints) + nRightPoints + 1 >= n) {
        if (IsSeparate()) {
            Message(
                Format("You have selected %ld variable(s).\nThe sum of left side and right side points + 1 "
                       "must be less than this number.\nPlease retype",
                       long(n)));
            SelectAllIn(IDC_SG_LEFT);
        } else {
            Message(Format("You have selected %ld variable(s).\nThe smoothing points must be less than this "
                           "number.\nPlease retype",
                           long(n)));
            FocusOn(IDC_SG_POINTS);
        }
        return false;
    }
    return true;
}

CDerivateSGolayDlg::CDerivateSGolayDlg()
    : CSGolayDlgBase(EEditDlgKind::DerivateSGolay, 9010, "Savitzky Golay Derivatives", 32000)
{
    AddList(IDC_SG_DERIV_ORDER, {"1st derivative", "2nd derivative", "3rd derivative", "4th derivative"}, 0);
    // A quadratic admits the 1st and 2nd derivatives; for the 3rd or 4th the user has to raise the
    // order, or DoOK refuses.
    nPolyOrder = 2;
}

bool CDerivateSGolayDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CDerivateSGolayDlg::OnOK-1"))
        return false;
    if (!CellTest(kDerivCellRefusal))
        return false;
    if (!UpdateData(true))
        return false;
    // A window still being typed is corrected as leaving the field does.
    if (!IsSeparate())
        TakePoints(true);
    // The list position is one less than the derivative order. With nothing selected the position
    // is negative and would give order 0, hence the check before it is used.
    const int nSel = GetCurSel(IDC_SG_DERIV_ORDER);
    if (!VCHECK(nSel >= 0, "CDerivateSGolayDlg::OnOK-2"))
        return false;
    nDerivOrder = nSel + 1;
    if (!CheckWindow())
        return false;
    // Tested after CheckWindow, when the polynomial order is known to fit the window. A 3rd
    // derivative with order 2 is refused, with order 3 it passes.
    if (nDerivOrder > nPolyOrder) {
        Message("Derivation order must be less than or equal the polynomial order. Please retype");
        SelectAllIn(IDC_SG_POLY);
        return false;
    }
    StoreDefaultSets();
    return UpdateData(true);
}

CSmoothSGolayDlg::CSmoothSGolayDlg()
    : CSGolayDlgBase(EEditDlgKind::SmoothSGolay, 9032, "Savitzky Golay Smoothing", 10000)
{}

bool CSmoothSGolayDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!UpdateData(true))
        return false;
    // Corrects the points before CheckWindow reads the sides derived from them: a typed 8 becomes
    // 7 with 3 on each side. Separate sides are taken as entered.
    if (!IsSeparate())
        TakePoints(true);
    if (!CheckWindow())
        return false;
    if (!LookUpSets("CSmoothSGolayDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells, missing data and/or levelled/mixture "
                  "variables.\nS.Golay smoothing can not be performed on such vectors"))
        return false;
    StoreDefaultSets();
    return UpdateData(true);
}

// ---- moving average ------------------------------------------------------------------------------

CSmoothMovAvgDlg::CSmoothMovAvgDlg()
    : CEditScopeDlg(EEditDlgKind::SmoothMovAvg, 9033, "Moving Average Smoothing", true)
{
    BindLong(IDC_SEGMENT, &nSegmentSize);
    AddSpin(IDC_SEGMENT_SPIN, IDC_SEGMENT, 3, kMaxSegment);
}

void CSmoothMovAvgDlg::InitOwn()
{
    SetSpinPos(IDC_SEGMENT_SPIN, GetSpinPos(IDC_SEGMENT_SPIN));
}

// Reads the edit, forces the segment to an allowed odd number and writes it back, so a typed 6
// shows as 5. When the text can't be read, the member and the edit are left alone.
void CSmoothMovAvgDlg::NormalizeSegment()
{
    if (!UpdateData(true))
        return;
    nSegmentSize = OddSegment(nSegmentSize);
    UpdateData(false);
}

void CSmoothMovAvgDlg::OnFieldLeft(int32_t nId)
{
    if (nId == IDC_SEGMENT)
        NormalizeSegment();
}

void CSmoothMovAvgDlg::OnSpinScrolled(int32_t, int nStep, int32_t)
{
    if (!UpdateData(true))
        return;
    // Adds a second step to the one the spin has made in the edit: 5 shows as 6, becomes 7 here
    // and stays 7. With a single step, 6 would be rounded back down to 5. At the ends OddSegment
    // brings the number back into range.
    nSegmentSize += nStep > 0 ? 1 : -1;
    UpdateData(false);
    NormalizeSegment();
}

bool CSmoothMovAvgDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CSmoothMovAvgDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells and/or levelled/mixture variables.\nMoving "
                  "average smoothing can not be performed on such vectors"))
        return false;
    // The segment is corrected silently here, unlike in the median and Gaussian filters, where an
    // even number is refused with a message.
    NormalizeSegment();
    StoreDefaultSets();
    return UpdateData(true);
}

// ---- median and Gaussian filters -----------------------------------------------------------------

CFilterSmoothDlg::CFilterSmoothDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption,
                                   const char* sCellRefusal, const char* sFewVars)
    : CEditScopeDlg(kind, nDialogId, sCaption, true), m_sCellRefusal(sCellRefusal), m_sFewVars(sFewVars)
{
    BindLong(IDC_FILTER_SEGMENT, &nSegmentSize);
    AddSpin(IDC_FILTER_SEGMENT_SPIN, IDC_FILTER_SEGMENT, 3, kMaxSegment);
}

void CFilterSmoothDlg::InitOwn()
{
    SetSpinPos(IDC_FILTER_SEGMENT_SPIN, GetSpinPos(IDC_FILTER_SEGMENT_SPIN));
}

// Steps by two so that an odd segment stays odd: 5 goes to 7 or 3. OnSpinScrolled then has work to
// do just when an even number was typed before, such as 6, which goes up to 8 and is shown as 7.
int CFilterSmoothDlg::OnSpinDelta(int32_t, int nStep)
{
    return nStep > 0 ? 2 : -2;
}

void CFilterSmoothDlg::OnSpinScrolled(int32_t, int, int32_t)
{
    if (!UpdateData(true))
        return;
    nSegmentSize = OddSegment(nSegmentSize);
    UpdateData(false);
}

void CFilterSmoothDlg::OnFieldLeft(int32_t)
{
    UpdateData(false);
}

bool CFilterSmoothDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CFilterSmoothDlg::OnOK-1"))
        return false;
    if (!CellTest(m_sCellRefusal))
        return false;
    // The count comes from the set that LookUpSets found, so this can't be moved ahead of it.
    const int32_t n = m_pVarSet->GetSize();
    if (n < 5) {
        Message(m_sFewVars);
        return false;
    }
    if (!UpdateData(true))
        return false;
    if (nSegmentSize < 3) {
        Message("The segment size should be grater than or equal to 3 ");
        return false;
    }
    if (nSegmentSize % 2 == 0) {
        Message("The segment size should be odd number");
        return false;
    }
    // With 20 variables the limit is 20 / 2 - 1 = 9, so 9 passes and 11 is refused. The smallest
    // segment, 3, is exempt, because small sets would otherwise rule it out: 6 variables give a
    // limit of 2.
    if (nSegmentSize > n / 2 - 1 && nSegmentSize != 3 && n != 5) {
        Message("The segment size should be less than or equal to (number of variables/2 - 1)");
        return false;
    }
    UpdateData(false);
    StoreDefaultSets();
    return UpdateData(true);
}

CMedianFilterDlg::CMedianFilterDlg()
    : CFilterSmoothDlg(EEditDlgKind::MedianFilter, 9104, "Median Filter Smoothing",
                       "The selected vector(s) contain locked cells, missing data  or levelled / mixture "
                       "variables.\nMedian Filter Smoothing can not be performed on such vectors",
                       "You must select at least 5 variables to perform Median Filter Smoothing")
{}

CGaussianFilterDlg::CGaussianFilterDlg()
    : CFilterSmoothDlg(EEditDlgKind::GaussianFilter, 9103, "Gaussian Filter Smoothing",
                       "The selected vector(s) contain locked cells and / or levelled / mixture variables.\n "
                       "Gaussian  Filter Smoothing can not be performed on such vectors",
                       "You must select at least 5 variables to perform Gaussian Filter Smoothing")
{}

// ---- Norris --------------------------------------------------------------------------------------

CDerivateNorrisDlg::CDerivateNorrisDlg()
    : CEditScopeDlg(EEditDlgKind::DerivateNorris, 9011, "Norris Derivatives", true)
{
    BindLong(IDC_SEGMENT, &nSegmentSize);
    BindLong(IDC_DIFFERENCE, &nDifference);
    AddSpin(IDC_SEGMENT_SPIN, IDC_SEGMENT, 3, kMaxSegment);
    // The range follows from the segment's: the difference is the segment less one, so 3 to 32001
    // gives 2 to 32000.
    AddSpin(IDC_DIFFERENCE_SPIN, IDC_DIFFERENCE, 2, 32000);
}

void CDerivateNorrisDlg::InitOwn()
{
    SetSpinPos(IDC_SEGMENT_SPIN, GetSpinPos(IDC_SEGMENT_SPIN));
    SetSpinPos(IDC_DIFFERENCE_SPIN, GetSpinPos(IDC_DIFFERENCE_SPIN));
}

// The segment leads and the difference follows it: a typed segment of 8 becomes 7, and the
// difference becomes 6. Whatever the difference edit held is replaced.
void CDerivateNorrisDlg::NormalizeParams()
{
    if (!UpdateData(true))
        return;
    nSegmentSize = OddSegment(nSegmentSize);
    nDifference = nSegmentSize - 1;
    UpdateData(false);
}

void CDerivateNorrisDlg::OnFieldLeft(int32_t nId)
{
    if (nId == IDC_SEGMENT || nId == IDC_DIFFERENCE)
        NormalizeParams();
}

void CDerivateNorrisDlg::OnSpinScrolled(int32_t nSpinId, int nStep, int32_t)
{
    if (!UpdateData(true))
        return;
    // A reference, so that one piece of code steps the member belonging to the spin that was used.
    // NormalizeParams then reads both edits again, which is why the stepped value is written out
    // first.
    int32_t& n = nSpinId == IDC_SEGMENT_SPIN ? nSegmentSize : nDifference;
    n += nStep > 0 ? 1 : -1;
    UpdateData(false);
    NormalizeParams();
}

bool CDerivateNorrisDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CDerivateNorrisDlg::OnOK-1"))
        return false;
    const int32_t n = m_pVarSet->GetSize();
    // Refuses a small set before the cells are tested and before the segment limit is worked out
    // from the count.
    if (n < 5) {
        Message("You must select at least 5 variables to perform Norris derivation");
        return false;
    }
    if (!CellTest(kDerivCellRefusal))
        return false;
    if (nSegmentSize > n / 2 - 1) {
        Message("The segment size should be less than or equal to (number of variables/2 - 1)");
        return false;
    }
    NormalizeParams();
    StoreDefaultSets();
    return UpdateData(true);
}

// ---- the gap derivatives -------------------------------------------------------------------------

void CGapDerivDlgBase::AddOrderList()
{
    AddList(IDC_SG_DERIV_ORDER, {"1st Derivative", "2nd Derivative", "3rd Derivative", "4th Derivative"}, 1);
}

// List position plus one; 0 when nothing is selected. Callers that divide by the order have to
// rule out 0 first.
int32_t CGapDerivDlgBase::OrderFromCombo() const
{
    return GetCurSel(IDC_SG_DERIV_ORDER) + 1;
}

void CGapDerivDlgBase::OnEditChange(int32_t nId)
{
    if (nId != IDC_GAP && nId != IDC_SEGMENT)
        return;
    // A spin step is corrected at once, so the edit goes straight to an allowed number. Typed
    // digits are just read and keep their text until OnFieldLeft, since correcting a half-typed
    // number would get in the user's way.
    if (nSpinDelta != 0) {
        Correct(nId);
    } else {
        ReadQuietly();
    }
}

void CGapDerivDlgBase::OnFieldLeft(int32_t nId)
{
    if (nId == IDC_GAP || nId == IDC_SEGMENT)
        Correct(nId);
}

int CGapDerivDlgBase::OnSpinDelta(int32_t, int nStep)
{
    // Takes in what has been typed before the step, then records the direction for Correct, which
    // runs when the spin changes the edit's text.
    ReadQuietly();
    nSpinDelta = nStep;
    return nStep;
}

void CGapDerivDlgBase::OnSpinScrolled(int32_t, int, int32_t)
{
    nSpinDelta = 0;
    ReadQuietly();
}

// The limits on gap and segment depend on the derivative order as well as on the variable count,
// so a new order goes through the same code as a new variable set. The read afterwards brings the
// members in line with the reset edits.
void CGapDerivDlgBase::OnOwnComboSelect(int32_t nId)
{
    if (nId != IDC_SG_DERIV_ORDER)
        return;
    ReadQuietly();
    OnVarSetChanged();
    ReadQuietly();
}

CDerivateNorrisGapDlg::CDerivateNorrisGapDlg()
    : CGapDerivDlgBase(EEditDlgKind::DerivateNorrisGap, 9094, "Norris Gap Derivatives", true)
{
    AddOrderList();
    BindLong(IDC_GAP, &nGapSize);
    // The range is a placeholder: the top depends on the number of variables, which InitOwn and
    // OnVarSetChanged take into account.
    AddSpin(IDC_GAP_SPIN, IDC_GAP, 0, 0);
}

void CDerivateNorrisGapDlg::InitOwn()
{
    // A set of fewer than three variables would give a negative top: the range keeps 0.
    SetSpinRange(IDC_GAP_SPIN, 0, std::max(0, (GetLastVarIdx() - 3) / 2));
    SetSpinPos(IDC_GAP_SPIN, GetSpinPos(IDC_GAP_SPIN));
    Correct(IDC_GAP);
}

void CDerivateNorrisGapDlg::OnVarSetChanged()
{
    nDerivOrder = OrderFromCombo();
    // Order 0 means that nothing is selected in the list; leaving here also prevents a division by
    // zero.
    if (nDerivOrder < 1)
        return;
    // For order 3 and 20 variables this is 16 / 3 = 5. When the set is too small for any gap, an
    // even order gets a top of 0, while an odd order gets 1, the smallest gap Correct allows
    // there.
    int32_t nMax = (GetLastVarIdx() - nDerivOrder - 1) / nDerivOrder;
    if (nMax < 1)
        nMax = nDerivOrder % 2 == 0 ? 0 : 1;
    SetSpinRange(IDC_GAP_SPIN, 0, nMax);
    SetSpinPos(IDC_GAP_SPIN, 1);
    Correct(IDC_GAP);
}

// Keeps the gap odd for the 1st and 3rd derivatives; for even orders the number stays as entered,
// and 0 is allowed. Order 0, with nothing selected, also skips the block, so its division never
// sees a zero.
void CDerivateNorrisGapDlg::Correct(int32_t nId)
{
    if (nId != IDC_GAP)
        return;
    nDerivOrder = OrderFromCombo();
    if (nDerivOrder % 2 == 1 && ReadQuietly()) {
        // The second half of a spin step: from 5 the edit shows 6 and becomes 7, or shows 4 and
        // becomes 3. Typed numbers have a delta of 0 and are just rounded up, 4 to 5.
        nGapSize += nSpinDelta;
        if (nGapSize % 2 == 0)
            ++nGapSize;
        if (nGapSize < 1)
            nGapSize = 1;
        if (nGapSize > (GetLastVarIdx() - nDerivOrder - 1) / nDerivOrder) {
            // Steps back to the previous odd number once. For order 1 and 20 variables the limit
            // is 18, so 19 becomes 17. A typed 31 becomes 29, which is still too large and is left
            // for DoOK to refuse.
            nGapSize -= 2;
            if (nGapSize < 1)
                nGapSize = 1;
        }
        UpdateData(false);
    }
    nSpinDelta = 0;
}

bool CDerivateNorrisGapDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CDerivateNorrisGapDlg::OnOK-1"))
        return false;
    const int32_t n = m_pVarSet->GetSize();
    if (n < 5) {
        Message("You must select at least 5 variables to perform Norris-Gap derivation");
        return false;
    }
    if (!CellTest(kDerivCellRefusal))
        return false;
    if (!UpdateData(true))
        return false;
    // Guards the division by the order further down: a valid selection makes it at least 1.
    if (!VCHECK(GetCurSel(IDC_SG_DERIV_ORDER) >= 0, "CDerivateNorrisGapDlg::OnOK-2"))
        return false;
    // A gap still being typed is corrected as leaving the field does.
    Correct(IDC_GAP);
    nDerivOrder = OrderFromCombo();
    // The limit uses the count of the set that was looked up. For order 2 and 20 variables it is
    // 8, so a gap of 8 passes and 9 is refused.
    if (nGapSize > (n - nDerivOrder - 1) / nDerivOrder) {
        Message("The Gap size should be less than or equal to \"(Number of Variables - Derivative Order - "
                "1)/Derivative Order\"");
        return false;
    }
    StoreDefaultSets();
    return UpdateData(true);
}

CDerivateGapSegmentDlg::CDerivateGapSegmentDlg()
    : CGapDerivDlgBase(EEditDlgKind::DerivateGapSegment, 9093, "Gap-Segment Derivatives", true)
{
    AddOrderList();
    BindLong(IDC_GAP, &nGapSize);
    BindLong(IDC_SEGMENT, &nSegmentSize);
    AddSpin(IDC_GAP_SPIN, IDC_GAP, 0, 0);
    AddSpin(IDC_SEGMENT_SPIN, IDC_SEGMENT, 1, 1);
}

void CDerivateGapSegmentDlg::InitOwn()
{
    // The limit variables / (order + 1) for order 2: 20 variables give 6.
    const int32_t nTop = GetLastVarIdx() / 3;
    SetSpinRange(IDC_GAP_SPIN, 0, nTop);
    SetSpinRange(IDC_SEGMENT_SPIN, 1, nTop);
    SetSpinPos(IDC_GAP_SPIN, GetSpinPos(IDC_GAP_SPIN));
    Correct(IDC_GAP);
    SetSpinPos(IDC_SEGMENT_SPIN, GetSpinPos(IDC_SEGMENT_SPIN));
    Correct(IDC_SEGMENT);
    // Brings both members in line with the edits after the ranges and corrections have been
    // applied.
    ReadQuietly();
}

void CDerivateGapSegmentDlg::OnVarSetChanged()
{
    nDerivOrder = OrderFromCombo();
    if (nDerivOrder < 1)
        return;
    // Gap and segment share this top: 20 variables give 10 for the 1st derivative and 4 for the
    // 4th. Each spin may reach it alone; DoOK limits their sum.
    int32_t nMax = GetLastVarIdx() / (nDerivOrder + 1);
    SetSpinRange(IDC_GAP_SPIN, 0, nMax);
    SetSpinPos(IDC_GAP_SPIN, 1);
    Correct(IDC_GAP);
    // A segment has at least one point, so its range can't end at 0 as the gap's can.
    nMax = std::max(nMax, int32_t(1));
    SetSpinRange(IDC_SEGMENT_SPIN, 1, nMax);
    SetSpinPos(IDC_SEGMENT_SPIN, 1);
    Correct(IDC_SEGMENT);
}

void CDerivateGapSegmentDlg::Correct(int32_t nId)
{
    if (nId != IDC_GAP && nId != IDC_SEGMENT)
        return;
    nDerivOrder = OrderFromCombo();
    const bool bOdd = nDerivOrder % 2 == 1;
    // The gap stays odd for the odd orders, the segment for the even ones.
    if ((nId == IDC_GAP) == bOdd && ReadQuietly()) {
        // The pending spin step is added to whichever field is being corrected, so 3 that the spin
        // moved to 4 ends at 5.
        int32_t& n = nId == IDC_GAP ? nGapSize : nSegmentSize;
        n += nSpinDelta;
        if (n % 2 == 0)
            ++n;
        if (n < 1)
            n = 1;
        UpdateData(false);
    }
    nSpinDelta = 0;
    // Also takes in the field that needed no correction, whose number would otherwise stay unread
    // in the edit.
    ReadQuietly();
}

bool CDerivateGapSegmentDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CDerivateGapSegmentDlg::OnOK-1"))
        return false;
    const int32_t n = m_pVarSet->GetSize();
    if (n < 5) {
        Message("You must select at least 5 variables to perform Gap-Segment derivation");
        return false;
    }
    if (!CellTest(kDerivCellRefusal))
        return false;
    if (!VCHECK(GetCurSel(IDC_SG_DERIV_ORDER) >= 0, "CDerivateGapSegmentDlg::OnOK-2"))
        return false;
    // A field still being typed in is corrected as leaving it does.
    Correct(IDC_GAP);
    // Each call corrects one field and reads the edits, so both members are current when the sum
    // is tested below.
    Correct(IDC_SEGMENT);
    nDerivOrder = OrderFromCombo();
    // For order 2 and 20 variables the limit is 6: segment 5 with gap 1 passes, with gap 2 it is
    // refused. The sum is formed in 64 bits, so large typed numbers can't overflow and slip under
    // the limit.
    if (int64_t(nSegmentSize) + nGapSize > n / (nDerivOrder + 1)) {
        Message(
            "The Segment size + Gap size should be less than or equal to \"(Number of Variables/(Derivative "
            "Order  + 1))\"");
        return false;
    }
    if (!UpdateData(true))
        return false;
    StoreDefaultSets();
    return UpdateData(true);
}

// ---- normalisation -------------------------------------------------------------------------------

CNormalizeDlg::CNormalizeDlg() : CEditScopeDlg(EEditDlgKind::Normalize, 9022, "Normalize", false)
{
    // The position in this list becomes nNormType, and EnablePeak relies on peak being the sixth
    // entry, number 5. Reordering the ids would change what the stored type means.
    BindRadio({IDC_NORM_AREA, IDC_NORM_UNIT, IDC_NORM_MEAN, IDC_NORM_MAX, IDC_NORM_RANGE, IDC_NORM_PEAK},
              &nNormType);
    BindLong(IDC_NORM_PEAK_VAR, &nPeakVar);
    AddSpin(IDC_NORM_PEAK_SPIN, IDC_NORM_PEAK_VAR, 1, 1, true);
    AddStatic(IDC_NORM_PEAK_NAME);
    AddButton(IDC_NORM_SELECT);
}

void CNormalizeDlg::EnablePeak()
{
    const bool b = nNormType == 5;
    Enable(IDC_NORM_PEAK_VAR, b);
    Enable(IDC_NORM_SELECT, b);
}

void CNormalizeDlg::InitOwn()
{
    SetText(IDC_NORM_PEAK_VAR, editdlg::LongText(nPeakVar));
    SetSpinRange(IDC_NORM_PEAK_SPIN, 1, std::max(1, GetLastVarIdx()));
    SetSpinPos(IDC_NORM_PEAK_SPIN, 1);
    SetVariableNames();
    EnablePeak();
}

// nPeakVar is a position within the chosen set, counted from 1, and not a variable number. For a
// set of 10-20, position 3 is variable 12, whose name is at index 11 of the list. Without a set
// the position itself serves as the number. A number outside the list clears the shown name.
void CNormalizeDlg::SetVariableNames()
{
    if (!VCHECK(pScopeInfo != nullptr, "pScopeInfo != NULL"))
        return;
    ReadQuietly();
    const CSet* pSet = ChosenVarSet();
    const int32_t nNo = pSet ? pSet->GetMemberFromIndex(nPeakVar) : nPeakVar;
    std::string sName;
    if (VCHECK(nNo >= 1 && size_t(nNo) <= cVarNames.size(), "Pos != NULL"))
        sName = cVarNames[size_t(nNo - 1)];
    SetText(IDC_NORM_PEAK_NAME, sName);
}

void CNormalizeDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_NORM_SELECT) {
        CSet* pSet = pScopeInfo->GetVarSetFromCombo(&VarCombo());
        if (!pSet) {
            Message(kEdlgNoVarSet);
            return;
        }
        // The picker shows the chosen set's variables and answers one position within it.
        CSet picked;
        // Opens the picker with the current variable marked; a position with no member in the set
        // leaves the marking empty.
        if (const int32_t n = pSet->GetMemberFromIndex(nPeakVar))
            picked.Add(n);
        if (!pScopeInfo->SelectFromEditorDlg(1, false, *pSet, picked, nullptr, true, 0) || picked.IsEmpty())
            return;
        // The picker answers with variable numbers, while the edit holds a position, so the lowest
        // picked number is converted back: variable 12 in 10-20 gives 3. SetVariableNames then
        // reads the edit, which updates nPeakVar.
        const int32_t nPos = pSet->GetIndexFromMember(picked.GetMin());
        if (nPos < 1)
            return;
        SetText(IDC_NORM_PEAK_VAR, editdlg::LongText(nPos));
        SetVariableNames();
        return;
    }
    // Reached by the radio buttons: the read updates nNormType, which EnablePeak tests.
    ReadQuietly();
    EnablePeak();
}

// A position in the old set means another variable in the new one, so the peak goes back to the
// first variable.
void CNormalizeDlg::OnVarSetChanged()
{
    SetSpinRange(IDC_NORM_PEAK_SPIN, 1, std::max(1, GetLastVarIdx()));
    SetSpinPos(IDC_NORM_PEAK_SPIN, 1);
    nPeakVar = 1;
    SetVariableNames();
}

// Keeps the position within the set: with 20 variables, 25 becomes 20 and 0 becomes 1. The name is
// refreshed last, from the corrected number.
void CNormalizeDlg::ClampPeak()
{
    if (!UpdateData(true))
        return;
    const int32_t n = GetLastVarIdx();
    if (nPeakVar <= 0)
        nPeakVar = 1;
    else if (nPeakVar > n)
        nPeakVar = n;
    UpdateData(false);
    SetVariableNames();
}

void CNormalizeDlg::OnFieldLeft(int32_t nId)
{
    if (nId == IDC_NORM_PEAK_VAR)
        ClampPeak();
}

void CNormalizeDlg::OnSpinScrolled(int32_t, int, int32_t)
{
    ClampPeak();
}

bool CNormalizeDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CNormalizeDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells and/or levelled/mixture variables.\nNormalize "
                  "can not be performed on such vectors"))
        return false;
    if (!UpdateData(true))
        return false;
    StoreDefaultSets();
    // Turns the position into the variable number while the looked-up set is at hand. A position
    // outside the set gives 0, which is no variable number.
    nPeakVarNo =
        nPeakVar >= 1 && nPeakVar <= m_pVarSet->GetSize() ? m_pVarSet->GetMemberFromIndex(nPeakVar) : 0;
    return UpdateData(true);
}

// ---- noise ---------------------------------------------------------------------------------------

CNoiseDlg::CNoiseDlg() : CEditScopeDlg(EEditDlgKind::Noise, 9000, "Noise", false)
{
    BindFloat(IDC_NOISE_PROP, &fPropNoise);
    BindFloat(IDC_NOISE_ADD, &fAddNoiseSDev);
}

void CNoiseDlg::InitOwn()
{
    m_nInitialFocus = IDC_NOISE_PROP;
}

bool CNoiseDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CNoiseDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells and/or levelled/mixture variables.\nNoise can "
                  "not be added on such vectors"))
        return false;
    if (!UpdateData(true))
        return false;
    // Both ends are allowed, so 0 and 100 pass.
    if (fPropNoise < 0.0f || fPropNoise > 100.0f) {
        Message(Format("Please enter a proportional noise value between %5.1f and %5.1f", 0.0, 100.0));
        SelectAllIn(IDC_NOISE_PROP);
        return false;
    }
    // Zero passes and means no additive part; there is no upper limit.
    if (fAddNoiseSDev < 0.0f) {
        Message(Format("Please enter a SDev value for additive noise above %5.1f", 0.0));
        SelectAllIn(IDC_NOISE_ADD);
        return false;
    }
    StoreDefaultSets();
    return UpdateData(true);
}

// ---- spectroscopic -------------------------------------------------------------------------------

CSpecTransDlg::CSpecTransDlg()
    : CEditScopeDlg(EEditDlgKind::SpecTrans, 9035, "Spectroscopic Transformation", false)
{
    // The list position becomes nTransType. The last two entries, 3 and 4, are the unit
    // conversions, and the tests for those numbers in OnOwnClick and DoOK depend on this order.
    BindRadio({IDC_SPEC_ABS_REFL, IDC_SPEC_REFL_ABS, IDC_SPEC_KUBELKA, IDC_SPEC_WN_NM, IDC_SPEC_NM_WN},
              &nTransType);
    BindCheck(IDC_SPEC_UNIT_IN_NAME, &bIncludeUnitInName);
    Ctl(IDC_EDLG_SAMSET_COMBO);
    Ctl(IDC_EDLG_DEFINE_SAMSET);
}

void CSpecTransDlg::InitOwn()
{
    Enable(IDC_SPEC_UNIT_IN_NAME, false);
}

void CSpecTransDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_SPEC_UNIT_IN_NAME) {
        ReadQuietly();
        return;
    }
    ReadQuietly();
    // Unit conversions work on the variable names, so the sample set has no part in them and its
    // controls are disabled. The unit check is the reverse: it is switched on with a conversion,
    // and cleared and disabled with the other types. The last read carries the new check state
    // into bIncludeUnitInName.
    const bool bUnits = nTransType == 3 || nTransType == 4;
    Enable(IDC_SPEC_UNIT_IN_NAME, bUnits);
    SetCheck(IDC_SPEC_UNIT_IN_NAME, bUnits);
    Enable(IDC_EDLG_SAMSET_COMBO, !bUnits);
    Enable(IDC_EDLG_DEFINE_SAMSET, !bUnits);
    ReadQuietly();
}

bool CSpecTransDlg::DoOK()
{
    // Read first, because nTransType decides below which tests apply.
    if (!UpdateData(true))
        return false;
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CSpecTransDlg::OnOK-1"))
        return false;
    const bool bUnits = nTransType == 3 || nTransType == 4;
    // The cells are tested just for the types that change values.
    if (!bUnits && !CellTest("The selected vector(s) contain locked cells and/or levelled/mixture "
                             "variables.\nSpectroscopic transformation can not be performed on such vectors"))
        return false;
    // What a refused OK found is not kept: each OK lists the names it finds.
    cUnconvertedVars = CSet();
    if (bUnits && !pScopeInfo->IsValidColName(*m_pVarSet, *m_pSamSet, cUnconvertedVars)) {
        // Refused only when no name at all could be converted. With a set of 1-5 where variable 3
        // is not recognized, the message lists 3 and OK goes on; with all five unrecognized the
        // dialog stays open.
        if (cUnconvertedVars == *m_pVarSet) {
            Message("The selected vector(s) were not recognized as valid wavenumbers/wavelengths.\nUnit "
                    "Conversion can not be performed on such vectors");
            return false;
        }
        Message(Format("One or more variable names were not recognized as possible\nwavenumbers and "
                       "wavelengths. Unit Conversion applies on \n numerical values for wavenumbers or "
                       "wavelengths.\n\nThe following variable names were not modified:\n%s.",
                       cUnconvertedVars.GetIntervalString().c_str()));
    }
    StoreDefaultSets();
    return UpdateData(true);
}

// ---- SNV -----------------------------------------------------------------------------------------

CSNVDlg::CSNVDlg() : CEditScopeDlg(EEditDlgKind::SNV, 9091, "Standard Normal Variate", false) {}

// There are no parameters of its own to read or check, so the sets and their cells decide alone.
bool CSNVDlg::DoOK()
{
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CSNVDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected vector(s) contain locked cells and/or levelled/mixture variables.\nSNV "
                  "Transformation can not be performed on such vectors"))
        return false;
    StoreDefaultSets();
    return true;
}

// ---- baseline ------------------------------------------------------------------------------------

CBaselineDlg::CBaselineDlg() : CEditScopeDlg(EEditDlgKind::Baseline, 9055, "Transform Baseline", true)
{
    BindCheck(IDC_BASE_OFFSET, &m_bOffset);
    BindCheck(IDC_BASE_CORRECTION, &m_bCorrection);
    AddStatic(IDC_BASE_GROUP, "Baseline correction variables");
    AddVarKey({IDC_BASE_FIRST_LABEL, "&1st:", IDC_BASE_FIRST_VAR_LABEL, IDC_BASE_FIRST, IDC_BASE_FIRST_SPIN,
               IDC_BASE_FIRST_NAME, &m_nFirstKey});
    AddVarKey({IDC_BASE_SECOND_LABEL, "&2nd:", IDC_BASE_SECOND_VAR_LABEL, IDC_BASE_SECOND,
               IDC_BASE_SECOND_SPIN, IDC_BASE_SECOND_NAME, &m_nSecondKey});
}

// Offset alone is 0, linear correction alone is 1, both are 2. With neither, the check fails and
// the answer is 0, the same as for offset, so call this after a successful DoOK, which rules that
// case out.
int CBaselineDlg::GetBaselineType() const
{
    if (!VCHECK_EXPR(m_bOffset || m_bCorrection, "m_bOffset || m_bCorrection",
                     "CBaselineDlg::GetBaselineType()-1"))
        return 0;
    return m_bOffset && m_bCorrection ? 2 : m_bOffset ? 0 : 1;
}

// Spreads the two keys over the whole set, from its first position to its last, so 20 variables
// give 1 and 20. The top is at least 1 to keep the ranges valid for an empty set.
void CBaselineDlg::ResetKeys()
{
    const int32_t n = std::max(1, GetLastVarIdx());
    SetSpinRange(IDC_BASE_FIRST_SPIN, 1, n);
    SetSpinRange(IDC_BASE_SECOND_SPIN, 1, n);
    SetSpinPos(IDC_BASE_FIRST_SPIN, 1);
    SetSpinPos(IDC_BASE_SECOND_SPIN, n);
    SetVariableNames();
}

void CBaselineDlg::InitOwn()
{
    ResetKeys();
    EnableCorrection();
}

void CBaselineDlg::SetVariableNames()
{
    if (!VCHECK(pScopeInfo != nullptr, "CBaselineDlg::SetVariableNames()-1"))
        return;
    ReadQuietly();
    const CSet* pSet = ChosenVarSet();
    // The keys are positions in the chosen set, turned into variable numbers and then into list
    // indexes counted from 0. The tag tells the two keys apart when the check fails, and the name
    // is then left empty.
    auto nameAt = [&](int32_t nKey, const char* sTag) {
        const int32_t nNo = pSet ? pSet->GetMemberFromIndex(nKey) : nKey;
        if (!VCHECK_EXPR(nNo >= 1 && size_t(nNo) <= m_cVarNames.size(), "Pos != NULL", sTag))
            return std::string();
        return m_cVarNames[size_t(nNo - 1)];
    };
    SetText(IDC_BASE_FIRST_NAME, nameAt(m_nFirstKey, "CBaselineDlg::SetVariableNames-1"));
    SetText(IDC_BASE_SECOND_NAME, nameAt(m_nSecondKey, "CBaselineDlg::SetVariableNames-2"));
}

void CBaselineDlg::EnableCorrection()
{
    // The read has to come first, since the click changes the check box and m_bCorrection still
    // holds the old state.
    ReadQuietly();
    for (int32_t n : {IDC_BASE_GROUP, IDC_BASE_FIRST_LABEL, IDC_BASE_FIRST_VAR_LABEL, IDC_BASE_FIRST,
                      IDC_BASE_SECOND_LABEL, IDC_BASE_SECOND_VAR_LABEL, IDC_BASE_SECOND})
        Enable(n, m_bCorrection);
}

void CBaselineDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_BASE_CORRECTION)
        EnableCorrection();
    else
        ReadQuietly();
}

void CBaselineDlg::OnFieldLeft(int32_t nId)
{
    if (nId != IDC_BASE_FIRST && nId != IDC_BASE_SECOND)
        return;
    const int32_t n = GetLastVarIdx();
    // The upper bound is raised to 1 for an empty set, because std::clamp requires that the low
    // bound does not exceed the high one.
    m_nFirstKey = std::clamp(m_nFirstKey, int32_t(1), std::max(1, n));
    m_nSecondKey = std::clamp(m_nSecondKey, int32_t(1), std::max(1, n));
    UpdateData(false);
    SetVariableNames();
}

void CBaselineDlg::OnSpinScrolled(int32_t, int, int32_t)
{
    SetVariableNames();
}

void CBaselineDlg::OnVarSetChanged()
{
    ResetKeys();
}

bool CBaselineDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    if (!m_bOffset && !m_bCorrection) {
        Message("You have to select at least one transformation");
        return false;
    }
    // Both combos are needed: the variable set is looked up below.
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CBaselineDlg::OnOK-1"))
        return false;
    if (!CellTest("The selected sample(s) contain locked cells or levelled/mixture variables.\nBaseline "
                  "transformation cannot be performed on such data"))
        return false;
    StoreDefaultSets(false, true);
    // A line needs two different points, so equal positions are refused; for offset alone the keys
    // don't matter.
    if (m_bCorrection && m_nFirstKey == m_nSecondKey) {
        Message("Variable 1 and 2 have to be different to do a linear baseline correction");
        return false;
    }
    // Two or more items mean a set with gaps, such as 1-5,10-20, where one line would run across
    // variables outside the set. This is a question and not a refusal: Cancel returns to the
    // dialog, OK goes on.
    if (m_bCorrection && m_pVarSet->GetItems().size() >= 2 &&
        !AskOkCancel(
            "The variable set divides the variables into two or more groups of variables. Proceed with "
            "linear baseline correction anyway ?"))
        return false;
    // Converted at the end from positions to variable numbers: in a set of 10-20, keys 1 and 11
    // give variables 10 and 20.
    m_nFirstVar = m_pVarSet->GetMemberFromIndex(m_nFirstKey);
    m_nSecondVar = m_pVarSet->GetMemberFromIndex(m_nSecondKey);
    return true;
}

// ---- centre and scale ----------------------------------------------------------------------------

CCenterScaleDlg::CCenterScaleDlg() : CEditScopeDlg(EEditDlgKind::CenterScale, 9102, "Center and Scale", true)
{
    BindCheck(IDC_CS_MEAN, &m_bMeanCenter);
    BindCheck(IDC_CS_SCALE, &m_bStdDeviationScale);
}

// Centering alone is 0, scaling alone is 1, both are 2. With neither chosen the check fails and 0
// comes back, so the answer is meaningful after DoOK has accepted the choice.
int CCenterScaleDlg::GetCenterScaleType() const
{
    if (!VCHECK_EXPR(m_bMeanCenter || m_bStdDeviationScale, "m_bMeanCenter || m_bStdDeviationScale",
                     "CCenterScaleDlg::GetCenterScaleType()-1"))
        return 0;
    return m_bMeanCenter && m_bStdDeviationScale ? 2 : m_bMeanCenter ? 0 : 1;
}

bool CCenterScaleDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    // Tested before the sets are looked up, so an empty choice is reported without the cost of
    // testing cells.
    if (!m_bMeanCenter && !m_bStdDeviationScale) {
        Message("You have to select at least one transformation");
        return false;
    }
    if (!CheckCombos())
        return false;
    TakeSetNames();
    if (!LookUpSets("CCenterScaleDlg::OnOK-1"))
        return false;
    if (!CellTest(
            "The selected sample(s) contain locked cells or levelled/mixture variables.\nCenter and Scale "
            "transformation cannot be performed on such data"))
        return false;
    return true;
}
