/*
 * Manages a fixed array of pane slots that share one CDocData, whose three vector slots carry the
 * current plot selection. Subclasses fill the pane slots; InitDocument then binds the panes that
 * exist at that moment to the data. Most methods check a pane number against m_nFirstSV and
 * m_nLastSV and also tolerate an empty slot. ProjectPlot ties the rest together: it copies a plot
 * to pane 4, and for each projection loads the vector slots, lets GetProjectedID prepare the
 * target pane and the default options, and only then plots.
 */
#include "viewer/ViewerDoc.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MatrixNames.h"
#include "datatable/Data.h"
#include "numeric/Msg.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "store/SubOpt.h"
#include "store/ViewerDefs.h"

namespace {
// A function-local static is built on first use, so a factory can be registered even from another
// file's static initialiser.
CViewerDoc::PaneFactory& Factory()
{
    static CViewerDoc::PaneFactory f;
    return f;
}
} // namespace

CViewerDoc::PaneFactory CViewerDoc::SetPaneFactory(PaneFactory f)
{
    // Returning the old factory lets a caller restore it; installing an empty one brings back the
    // CSubView panes of NewPane.
    PaneFactory old = std::move(Factory());
    Factory() = std::move(f);
    return old;
}

std::unique_ptr<IViewerPane> CViewerDoc::NewPane()
{
    // Without a factory of its own the document makes the library's plot panes.
    return Factory() ? Factory()() : std::make_unique<CSubView>();
}

CViewerDoc::CViewerDoc()
{
    m_MarkedSams.SetSetType(SET_ALLSAMS);
    // The set types are fixed here from the current file type, so that has to be set before the
    // document is constructed. Only with FTC_RES_3DPLS are X-variables split into primary and
    // secondary sets.
    if (ViewerCurFileTypeCode() == FTC_RES_3DPLS) {
        m_MarkedPriXVars.SetSetType(SET_ALLPRIVARS);
        m_MarkedXVars.SetSetType(SET_ALLSECVARS);
    } else {
        m_MarkedXVars.SetSetType(SET_ALLVARS);
    }
    m_MarkedYVars.SetSetType(SET_ALLVARS);
}

CViewerDoc::~CViewerDoc() = default;

bool CViewerDoc::InitDocument()
{
    m_DocData.ResetVectors();
    // Both limits apply, so a pane count above MAX_SUBVIEWS cannot run past the array. Empty slots
    // are skipped, and a pane added later is not bound by this call.
    for (int32_t i = 0; i < m_nNoOfSV && i < MAX_SUBVIEWS; ++i)
        if (m_apSubView[static_cast<size_t>(i)])
            m_apSubView[static_cast<size_t>(i)]->BindDocData(&m_DocData);
    return true;
}

void CViewerDoc::CreateSubViews(bool /*bFlag*/) {}

bool CViewerDoc::DoPlot(int32_t nPlotType, int32_t nSubView, bool bAdd)
{
    // Both a number out of range and an empty slot give false.
    IViewerPane* p = GetSubView(nSubView);
    return p ? p->DoPlot(nPlotType, bAdd, *this) : false;
}

void CViewerDoc::SetModifiedState(int32_t nKind, bool bFlag)
{
    // Outside a predefined-plot document kind 1 clears the flag even when bFlag is true, so the
    // result never becomes modified there through this call.
    if (nKind == 1)
        m_bResultModified = m_nDocType == PM_PREDEFINED ? bFlag : false;
    else if (nKind == 2)
        m_bModified = bFlag;
}

bool CViewerDoc::GetModifiedState(int32_t nKind) const
{
    if (nKind == 1)
        return m_bResultModified;
    if (nKind == 2)
        return m_bModified;
    return false;
}

IViewerPane* CViewerDoc::GetSubView(int32_t nSubNo) const
{
    if (!VCHECK_EXPR(nSubNo >= m_nFirstSV && nSubNo <= m_nLastSV && nSubNo < MAX_SUBVIEWS,
                     "m_nFirstSV <= nSubNo && nSubNo <= m_nLastSV", "CViewerDoc::GetSubView"))
        return nullptr;
    // A valid number can still give null, without a failed check, when no pane was put in the
    // slot; callers have to test the pointer.
    return m_apSubView[static_cast<size_t>(nSubNo)].get();
}

int32_t CViewerDoc::GetViewFormat() const
{
    // Zero, the initial value, means that no format was chosen, and the answer is then derived
    // from the last pane number.
    if (m_nViewFormat > 0)
        return m_nViewFormat;
    return m_nLastSV == 0 ? PV_SINGLE : PV_SINGLE + PV_DOUBLE + PV_QUAD;
}

namespace {
// Integer division truncates toward zero, so half of den is added with the sign of num: 5 over 2
// gives (5 + 1) / 2 = 3, and -5 over 2 gives (-5 - 1) / 2 = -3. This relies on a positive den.
int32_t RoundedRatio(int64_t num, int32_t den)
{
    // Half away from zero, in integers.
    return static_cast<int32_t>(num >= 0 ? (num + den / 2) / den : (num - den / 2) / den);
}
} // namespace

int32_t PixelsToHimetric(int32_t nPixels, int32_t nPpi)
{
    // Widening before the multiplication keeps a large pixel count from overflowing 32 bits. At 96
    // pixels per inch, 1 pixel gives (2540 + 48) / 96 = 26 units.
    return nPpi > 0 ? RoundedRatio(static_cast<int64_t>(nPixels) * 2540, nPpi) : 0;
}

int32_t HimetricToPixels(int32_t nHimetric, int32_t nPpi)
{
    // The way back from that example is (26 * 96 + 1270) / 2540 = 1 pixel.
    return RoundedRatio(static_cast<int64_t>(nHimetric) * nPpi, 2540);
}

void CViewerDoc::SetExtentFromClient(int32_t cx, int32_t cy, int32_t nPpiX, int32_t nPpiY)
{
    // One bad value rejects the whole call, so width and height never come from different calls.
    // For scale, 384 x 288 pixels at 96 per inch give 10160 x 7620, the initial extent.
    if (cx < 1 || cy < 1 || nPpiX < 1 || nPpiY < 1)
        return;
    m_nExtentX = PixelsToHimetric(cx, nPpiX);
    m_nExtentY = PixelsToHimetric(cy, nPpiY);
}

void CViewerDoc::NotifyChange(int32_t nKind, bool bFlag)
{
    if (nKind == 2)
        SetModifiedState(2, bFlag);
}

void CViewerDoc::SetActiveSubView(int32_t n)
{
    // The limit is the highest slot number, not m_nLastSV, so a number can be accepted here that
    // GetSubView refuses later.
    if (n >= 0 && n <= 6)
        m_nActiveSV = n;
}

void CViewerDoc::CopySubView(int32_t nFrom, int32_t nTo)
{
    if (!VCHECK_EXPR(nFrom >= m_nFirstSV && nFrom <= m_nLastSV, "nFrom in range",
                     "CViewerDoc::CopySubView 1") ||
        !VCHECK_EXPR(nTo >= m_nFirstSV && nTo <= m_nLastSV, "nTo in range", "CViewerDoc::CopySubView 2"))
        return;
    IViewerPane* pFrom = m_apSubView[static_cast<size_t>(nFrom)].get();
    IViewerPane* pTo = m_apSubView[static_cast<size_t>(nTo)].get();
    // Copying a pane onto itself is stopped here, before CopyPlotsFrom would have the same pane as
    // source and target.
    if (!pFrom || !pTo || pFrom == pTo)
        return;
    pTo->CopyPlotsFrom(*pFrom);
    const auto axes = pFrom->GetAxisTypes();
    pTo->SetAxisTypes(axes[0], axes[1], axes[2]);
    const int32_t id = pFrom->GetPlotID();
    if (CData* pData = m_DocData.m_pResData ? m_DocData.FileData() : nullptr) {
        const int32_t ftc = pData->GetFileTypeCode();
        // The extra value is copied only for these plot IDs of three-way and MCR results; for
        // other plots this method leaves the target's value alone.
        const bool b3D = (ftc == FTC_RES_3DPLS || ftc == FTC_RES_3DPREDICTION) &&
                         (id == 16 || id == 17 || id == 18 || id == 32 || id == 33);
        const bool bMcr =
            ftc == FTC_RES_MCR && (id == 89 || id == 90 || id == 91 || id == 93 || id == 94 || id == 96);
        if (b3D || bMcr)
            pTo->SetExtraValue(pFrom->GetExtraValue());
    }
    if (id == 82)
        pTo->SetBiPlotValues(pFrom->GetBiPlotValues());
    const CSubOpt& s = pFrom->GetSubOpt();
    CSubOpt& t = pTo->GetSubOpt();
    // Options are taken over one by one; those not listed here are not touched by this block.
    t.Set_bCorrLoadings(s.Get_bCorrLoadings());
    t.Set_bHotEllipse(s.Get_bHotEllipse());
    t.Set_bJackKnifeSegments(s.Get_bJackKnifeSegments());
    // The numeric display the user chose; a table's own display makes no plot of the copy numeric.
    t.Set_bNumeric(!pFrom->IsShowingLayout() && pFrom->CanShowLayout());
    // Only mode 1 survives the copy; another mode, such as 2, becomes 0.
    t.Set_nXVarMode(s.Get_nXVarMode() == 1 ? 1 : 0);
    t.Set_bSGEnable(s.Get_bSGEnable());
    t.Set_bSGSepWithColor(s.Get_bSGSepWithColor());
    t.Set_SGRange(s.Get_SGRange(false), s.Get_SGRange(true));
}

int32_t CViewerDoc::CheckDonePlots(int32_t nNoOfPlots, int32_t nSubView)
{
    if (!VCHECK_EXPR(nSubView >= m_nFirstSV && nSubView <= m_nLastSV, "nSubView in range",
                     "CViewerDoc::CheckDonePlots 1"))
        return nNoOfPlots;
    IViewerPane* p = m_apSubView[static_cast<size_t>(nSubView)].get();
    if (!p)
        return nNoOfPlots;
    const int32_t nFailed = p->GetNumFailedPlots();
    // A failure count above the number of plots made is inconsistent, so no plot is counted as
    // done.
    if (!VCHECK_EXPR(nFailed <= nNoOfPlots, "nFailed <= nNoOfPlots", "CViewerDoc::CheckDonePlots 2"))
        return 0;
    if (nFailed == 0)
        return nNoOfPlots;
    const int32_t reason = p->GetFailReason();
    // Reason 1 is never announced, and m_bShowPlotMessages silences the others; the returned count
    // is the same either way.
    if (reason != 1 && m_bShowPlotMessages) {
        // Users see panes numbered from 1, so pane 3 is reported as view 4. The messages for
        // reasons 2 and 4 leave the number out for pane 0, the whole viewer.
        const int32_t v = nSubView + 1;
        const bool bWhole = nSubView == 0;
        if (reason == 2 && nNoOfPlots == 1) {
            if (bWhole)
                InformationMsg("All elements are missing");
            else
                InformationMsg("All elements are missing (View no.%d)", v);
        } else if (reason == 2) {
            if (bWhole)
                InformationMsg("All elements were missing in %d out of %d plots", nFailed, nNoOfPlots);
            else
                InformationMsg("All elements were missing in %d out of %d plots (View no.%d)", nFailed,
                               nNoOfPlots, v);
        } else if (reason == 4) {
            if (bWhole)
                InformationMsg(
                    "Multiple comparisons acceptance value is\nmissing for current significance level");
            else
                InformationMsg(
                    "Multiple comparisons acceptance value is\nmissing for current significance level "
                    "(View no.%d)",
                    v);
        } else {
            InformationMsg("%d out of %d plot(s) failed (View no.%d)", nFailed, nNoOfPlots, v);
        }
    }
    // With 5 plots made and 2 failed the result is 3.
    return nNoOfPlots - nFailed;
}

void CViewerDoc::ProjectPlot(int32_t nSubView)
{
    if (!VCHECK_EXPR(nSubView >= m_nFirstSV && nSubView <= m_nLastSV, "nSubView in range",
                     "CViewerDoc::ProjectPlot 1") ||
        !VCHECK_EXPR(m_nLastSV == 6, "m_nLastSV == 6", "CViewerDoc::ProjectPlot 2"))
        return;
    IViewerPane* pSrc = m_apSubView[static_cast<size_t>(nSubView)].get();
    if (!VCHECK_EXPR(pSrc && pSrc->GetCurPlotType() == PT_3V, "GetCurPlotType() == PT_3V",
                     "CViewerDoc::ProjectPlot 3"))
        return;
    // All four target panes are required before the first change, so a missing one cannot leave
    // the projection half drawn.
    for (int32_t i = 3; i <= 6; ++i)
        if (!m_apSubView[static_cast<size_t>(i)])
            return;
    // From here on pane 4 is the source for everything, including the options GetProjectedID
    // reads, so the copy has to come first.
    if (nSubView != 4)
        CopySubView(nSubView, 4);
    IViewerPane& p4 = *m_apSubView[4];
    const int32_t idPlot = p4.GetPlotID();
    const int32_t n = p4.GetNumPlots();
    for (int32_t k = 0; k < n; ++k) {
        if (!VCHECK_EXPR(k < p4.GetNumPlots(), "k < GetCount()", "CViewerDoc::ProjectPlot 4"))
            break;
        // Held in locals, the vectors keep their values while the document's slots are overwritten
        // for each projection below.
        const CSelVector v1 = p4.GetPlotSelVector(k, 1);
        const CSelVector v2 = p4.GetPlotSelVector(k, 2);
        const CSelVector v3 = p4.GetPlotSelVector(k, 3);
        const struct {
            int32_t pane;
            const CSelVector *a, *b;
        } proj[] = {{3, &v1, &v2}, {5, &v1, &v3}, {6, &v2, &v3}};
        for (const auto& pr : proj) {
            // The null third vector leaves the document's third slot as it was. The slots and the
            // pane's plot ID must be set before DoPlot, which receives only the plot type and this
            // document.
            SetPlotSel(pr.a, pr.b, nullptr);
            GetProjectedID(idPlot, pr.pane);
            // The first plot replaces what the pane showed and later ones are added, so two source
            // plots end up as two in each projection.
            m_apSubView[static_cast<size_t>(pr.pane)]->DoPlot(PT_2V, k > 0, *this);
        }
    }
    // Scaling waits until the last plot has been added; done earlier, it would miss the later
    // ones.
    for (int32_t i = 3; i <= 6; ++i)
        m_apSubView[static_cast<size_t>(i)]->AutoScale();
}

// Nothing is returned: the ID derived from the three-dimensional plot is set on the target pane,
// along with its influence flag, menu and the options for the next plot.
void CViewerDoc::GetProjectedID(int32_t idPlot, int32_t nSubView)
{
    IViewerPane* pT = GetSubView(nSubView);
    if (!pT)
        return;
    if (m_nDocType != PM_PREDEFINED) {
        // A document without predefined plots needs only ID 0; flag, menu and default options stay
        // as they are.
        pT->SetPlotID(0);
        return;
    }
    IViewerPane* p4 = m_apSubView[4].get();
    if (!p4)
        return;
    const CSubOpt& s = p4->GetSubOpt();
    const bool bCal = s.Get_bCalibration(), bVal = s.Get_bValidation();
    bool bX = s.Get_bXVariables(), bY = s.Get_bYVariables();
    const int32_t nVariance = s.Get_nVariance(), nResiduals = s.Get_nResiduals(),
                  nXVarMode = s.Get_nXVarMode();
    SPaneMenuSetup menu = p4->GetMenuSetup();
    // Cleared first because the pane may still have it set from an earlier plot 24; just two cases
    // below turn it on again.
    pT->SetInfluenceFlag(false);
    int32_t id = 1;
    switch (idPlot) {
    case 3:
        id = 2;
        break;
    case 9:
        id = 6;
        break;
    case 10:
        id = 7;
        break;
    case 11:
        id = 8;
        break;
    // Plot 24 gives a different plot in each pane: 22 with X-variables only in pane 3, 23 with
    // Y-variables only in pane 5, and 83 in pane 6 with the first menu entry excluded.
    case 24:
        if (nSubView == 3) {
            id = 22;
            pT->SetInfluenceFlag(true);
            bX = true;
            bY = false;
        } else if (nSubView == 5) {
            id = 23;
            pT->SetInfluenceFlag(true);
            bX = false;
            bY = true;
        } else {
            id = 83;
            menu.m_abIncluded[0] = false;
        }
        break;
    case 73:
        id = 71;
        break;
    case 74:
        id = 72;
        break;
    default:
        // An unlisted plot fails the check but still goes on with ID 1.
        VCHECK_EXPR(false, "FALSE", "CViewerDoc::GetProjectedID");
        id = 1;
        break;
    }
    pT->SetPlotID(id);
    CViewerDefs& defs = ViewerCurViewerDefs();
    CSubOpt opt;
    // The two-vector defaults are loaded, overlaid with pane 4's choices and stored again. That
    // changes state outside this document, and nothing here puts the old defaults back.
    defs.GetDefaultOptions(opt, PT_2V, true, true);
    opt.Set_bCalibration(bCal);
    opt.Set_bValidation(bVal);
    opt.Set_bXVariables(bX);
    opt.Set_bYVariables(bY);
    opt.Set_nVariance(nVariance);
    opt.Set_nResiduals(nResiduals);
    opt.Set_nXVarMode(nXVarMode);
    defs.SetDefaultOptions(opt, PT_2V, true, false, false, false);
    pT->SetMenuSetup(menu);
}

void CViewerDoc::SetPlotSel(const CSelVector* vec1, const CSelVector* vec2, const CSelVector* vec3)
{
    if (!VCHECK_EXPR(vec1 != nullptr, "vec1 != NULL", "CViewerDoc::SetPlotSel"))
        return;
    m_DocData.m_aSelVector[0] = *vec1;
    if (vec2)
        m_DocData.m_aSelVector[1] = *vec2;
    if (vec3)
        m_DocData.m_aSelVector[2] = *vec3;
    // Names are derived again from the matrix codes in all three slots, including those not passed
    // in, so code and name cannot drift apart.
    for (auto& v : m_DocData.m_aSelVector)
        v.m_Spec.MatrixName = MatrixID2Name(v.m_Spec.MatrixCode);
}

void CViewerDoc::GetPlotSel(CSelVector* vec1, CSelVector* vec2, CSelVector* vec3)
{
    auto& s = m_DocData.m_aSelVector;
    if (vec1)
        *vec1 = s[0];
    // An undefined slot is first filled from the one before, keeping its own linked flag.
    if (vec2) {
        // Filling a slot changes the document, so the copy remains for later calls. If only the
        // first slot is complete and all three are asked for, each returns the first selection,
        // apart from the linked flags.
        if (!s[1].m_bComplete) {
            const bool bLinked = s[1].m_bLinked;
            s[1] = s[0];
            s[1].m_bLinked = bLinked;
        }
        *vec2 = s[1];
    }
    if (vec3) {
        if (!s[2].m_bComplete) {
            const bool bLinked = s[2].m_bLinked;
            s[2] = s[1];
            s[2].m_bLinked = bLinked;
        }
        *vec3 = s[2];
    }
}

void CViewerDoc::SetVectorIndex(int32_t nVecNo, int32_t nIndex)
{
    if (!VCHECK_EXPR(nVecNo >= 1 && nVecNo <= 3, "nVecNo >= 1 && nVecNo <= 3",
                     "CViewerDoc::SetVectorIndex 1"))
        return;
    // Vector numbers count from 1 and slots from 0, so nVecNo 2 addresses slot 1.
    CVectorSpec& spec = m_DocData.m_aSelVector[static_cast<size_t>(nVecNo - 1)].m_Spec;
    // The range text is validated before a set is built from it. An index outside that set fails
    // the next check and leaves the selection unchanged.
    if (!VCHECK_EXPR(CSet::IsValid(spec.sIndexRange1), "CSet::IsValid", "CViewerDoc::SetVectorIndex 2"))
        return;
    CSet range(spec.sIndexRange1);
    if (!VCHECK_EXPR(range.HasMember(nIndex), "HasMember", "CViewerDoc::SetVectorIndex 3"))
        return;
    // The vector's own row or column; the fixed index is the plane and stays.
    spec.nIndex1 = nIndex;
}
