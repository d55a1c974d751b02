// Component stepping: the rules, and the viewer side that gathers a pane and plots it again.

#include "predefplots/PCStep.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "plotselect/SelPreDefPlot.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

bool In(int32_t id, std::initializer_list<int32_t> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool Between(int32_t id, int32_t lo, int32_t hi)
{
    return id >= lo && id <= hi;
}

// The component is read from the range text, not from nIndex1, so code that changes one without
// the other makes the range checks and the plot disagree; SetPC writes both.
int32_t PCOf(const CVectorSpec& s)
{
    return LeadingNumber(s.sIndexRange1);
}

void SetPC(CVectorSpec& s, int32_t n)
{
    // Sixteen bytes hold the longest int32_t text, eleven characters with the sign, plus the
    // terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    s.sIndexRange1 = buf;
    s.nIndex1 = n;
}

// One flag serves all documents and panes, so a key held over one pane also blocks the step
// commands of another.
bool g_bStepKeyHeld = false;

/// Steps keep components within the pane's range.
class CStepper {
public:
    explicit CStepper(SStepPane& p) : m_P(p) {}
    int32_t Clamp(int32_t n) const
    {
        // std::clamp is undefined when the low bound exceeds the high one, so an empty range such
        // as 0 to -1 passes n through unchanged.
        if (m_P.nLo > m_P.nHi)
            return n;
        return std::clamp(n, m_P.nLo, m_P.nHi);
    }
    void Add(CVectorSpec& s, int32_t d) { SetPC(s, Clamp(PCOf(s) + d)); }
    // Bi-plot vectors are stepped from nIndex1, the same field GetCurrentPC reads for plot 82; the
    // other vectors go by their range text.
    void AddIndex(CVectorSpec& s, int32_t d) { SetPC(s, Clamp(s.nIndex1 + d)); }
    void Set(CVectorSpec& s, int32_t n) { SetPC(s, Clamp(n)); }
    int32_t Count(int32_t n) const { return Clamp(n); }

private:
    SStepPane& m_P;
};

/// Horizontal rules 1 to 10 (rule 5, the bi-plot, only for steps); bSet sets the value v instead
/// of adding it.
void Horizontal(SStepPane& p, int32_t v, bool bSet)
{
    // The first matching branch wins, so the order matters: the tests on result kind and plot
    // number come before the general ones on plot type. With bSet, v is a component number;
    // without it, v is the signed step, 1 or -1.
    CStepper st(p);
    auto& v1 = p.specs[0];
    auto& v2 = p.specs[1];
    const auto change = [&](CVectorSpec& s) {
        if (bSet)
            st.Set(s, v);
        else
            st.Add(s, v);
    };
    const auto count = [&](int32_t& n) { n = st.Count(bSet ? v : n + v); };
    if (p.nKind == 12 && In(p.idPlot, {89, 90, 91, 93, 94, 96})) {
        count(p.nNumComp);
        char buf[24];
        if (p.idPlot == 89 || p.idPlot == 90) {
            // The text covers the components from 0 up to the count less one: a count of 5 gives
            // "0-4".
            std::snprintf(buf, sizeof buf, "0-%d", p.nNumComp - 1);
            v1.sIndexRange1 = buf;
        } else {
            // The fixed index counts from 0, so a count of 5 selects index 4, while the range text
            // stays "0".
            v1.nFixedIndex = p.nNumComp - 1;
            v1.sIndexRange1 = "0";
        }
    } else if ((p.nKind == 10 || p.nKind == 11) && In(p.idPlot, {16, 18, 32, 33})) {
        // Only the count changes here and the vectors stay as they are; StepPane hands the new
        // count to the pane before it plots again.
        count(p.nNumComp);
    } else if (p.nPlotType == PT_3V) {
        // Each vector is clamped by itself: in a range of 1 to 9, components 1, 2, 3 become 2, 3,
        // 4 on a step forward.
        for (CVectorSpec& s : p.specs)
            change(s);
    } else if (p.nPlotType == PT_MAT) {
        if (p.idPlot == 53)
            count(p.nRSNumPC);
        else
            count(v1.nFixedIndex);
    } else if (p.idPlot == 82 && !bSet) {
        // Entries 0 and 2 are the x vectors of the two pairs and move together, so that both pairs
        // keep sharing the horizontal axis. Going back is not handled here: plot 82 is a component
        // plot, and StepPC sets its four vectors directly.
        st.AddIndex(p.bi[0], v);
        st.AddIndex(p.bi[2], v);
    } else if (p.idPlot == 31 || p.idPlot == 64) {
        // These two plots carry the component in their second vector, which is also where
        // GetCurrentPC looks for it.
        change(v2);
    } else if (p.idPlot == 43 || p.idPlot == 63) {
        change(v1);
        change(v2);
    } else if (p.nPlotType == PT_NUM_PREDICTION || p.nPlotType == PT_NUM_MEAS_PRED) {
        count(p.nTableComp);
    } else if (p.idPlot == 22 || p.idPlot == 23 || p.nPlotType == PT_CND) {
        change(v1);
        change(v2);
    } else {
        change(v1);
    }
}

} // namespace

int32_t StepKindOfCommand(int32_t nCommand)
{
    switch (nCommand) {
    case ID_NEXT_HORIZONTAL_PC:
        return STEP_NEXT_H;
    case ID_PREV_HORIZONTAL_PC:
        return STEP_PREV_H;
    case ID_NEXT_VERTICAL_PC:
        return STEP_NEXT_V;
    case ID_PREV_VERTICAL_PC:
        return STEP_PREV_V;
    case ID_BACK_TO_FIRST_PC:
        return STEP_BACK;
    default:
        return 0;
    }
}

// The answer decides what a step may do: component plots go back to the lowest component and may
// step vertically, while for the others back means the suggested number and CanStepPC refuses both
// vertical kinds.
bool IsComponentPlot(int32_t id)
{
    if (Between(id, 16, 33))
        return false;
    return !In(id, {43, 45, 50, 51, 53, 54, 55, 63, 64, 81, 89, 90, 91, 93, 94, 96});
}

bool AllowsPCStep(int32_t id)
{
    return !(id == 3 || Between(id, 9, 15) || In(id, {20, 21, 45, 69, 73, 74}));
}

int32_t GetMatrixPC(const SStepPane& p, int32_t nKind)
{
    // The -1 for a missing plot or range is what CanStepPC tests to refuse the step before any
    // comparison.
    if (p.nPlots <= 0 || !p.bRange)
        return -1;
    switch (nKind) {
    case STEP_NEXT_H:
    case STEP_PREV_V:
        return p.nHi;
    case STEP_PREV_H:
    case STEP_NEXT_V:
        return p.nLo;
    case STEP_BACK:
        return IsComponentPlot(p.idPlot) ? p.nLo : p.nSuggested;
    default:
        return 0;
    }
}

// CanStepPC compares this value with the range before StepPC moves anything, so a case changed
// here needs its counterpart in Horizontal, or the check looks at another field than the step.
int32_t GetCurrentPC(const SStepPane& p, int32_t nKind)
{
    if (p.nPlots <= 0)
        return -1;
    const bool bH = nKind == STEP_NEXT_H || nKind == STEP_PREV_H || nKind == STEP_BACK;
    const bool bCount3D = In(p.nFTC, {FTC_RES_3DPLS, FTC_RES_3DPREDICTION, FTC_RES_MCR});
    switch (p.nPlotType) {
    case PT_1V:
    case PT_3V:
    case PT_CND:
        // A plot without a vertical component reports 0, which differs from the -1 that refuses
        // every step.
        if (!bH)
            return 0;
        if (!IsComponentPlot(p.idPlot) && bCount3D && In(p.idPlot, {16, 18, 32, 33, 89, 90, 91, 93, 94, 96}))
            return p.nNumComp;
        return PCOf(p.specs[0]);
    case PT_2V:
        if (bH) {
            if (p.idPlot == 82)
                return p.bi[0].nIndex1;
            return (p.idPlot == 31 || p.idPlot == 64) ? PCOf(p.specs[1]) : PCOf(p.specs[0]);
        }
        // A vertical step moves bi[1] and bi[3] by the same amount; bi[3] is the one checked
        // against the range.
        return p.idPlot == 82 ? p.bi[3].nIndex1 : PCOf(p.specs[1]);
    case PT_MAT:
        if (!bH)
            return 0;
        if (p.nFTC == FTC_RES_3DPLS || (p.nFTC == FTC_RES_3DPREDICTION && In(p.idPlot, {16, 18, 32, 33})))
            return p.nNumComp;
        if (p.idPlot == 53)
            return p.nRSNumPC;
        return p.specs[0].nFixedIndex;
    case PT_PWD:
        return bH ? PCOf(p.specs[0]) : 0;
    case PT_NUM_PREDICTION:
    case PT_NUM_MEAS_PRED:
        // The same number answers for both axes. A stored -1 reads as no plot, and CanStepPC then
        // offers no step.
        return p.nTableComp;
    default:
        return 0;
    }
}

bool CanStepPC(const SStepPane& p, int32_t k)
{
    if (!p.bResultViewer)
        return false;
    if (p.nKind == 12 && (p.bInitialGuess || p.idPlot == 92 || p.idPlot == 95 || k == 3 || k == 4))
        return false;
    if (!In(p.nKind, {1, 2, 3, 8, 10, 11, 12}) || !AllowsPCStep(p.idPlot))
        return false;
    const int32_t cur = GetCurrentPC(p, k);
    if (cur == -1)
        return false;
    const int32_t n = p.nPlots;
    // The upper bound also shows an empty component list: MatrixRange gives 0 - 1 = -1 for it, and
    // the test below refuses it just like a missing range.
    const int32_t hi = GetMatrixPC(p, STEP_NEXT_H);
    // Without the pane's matrix no step is offered.
    if (hi < 0)
        return false;
    // Where the range starts at 0, hi + 1 is the number of components: with a range of 0 to 4 and
    // five plots in the pane, each component is already drawn and there is nothing to step to.
    if ((Between(p.idPlot, 16, 21) || p.idPlot == 25 || p.idPlot == 26) && n >= hi + 1)
        return false;
    // Only equality counts: with hi = 3, three plots in the pane block the step, but two do not.
    if (p.nKind != 12 && n == hi && p.idPlot != 25 && p.idPlot != 26)
        return false;
    const int32_t lo = GetMatrixPC(p, STEP_PREV_H);
    if (!IsComponentPlot(p.idPlot)) {
        switch (k) {
        case 1:
            return cur < hi;
        case 2:
            return lo < cur;
        case 5:
            // Back is offered only when there is a suggestion and it differs from what is shown:
            // with 3 suggested, a pane at 2 can go back and a pane at 3 cannot.
            return p.nSuggested >= 1 && GetMatrixPC(p, 5) != cur;
        default:
            return false;
        }
    }
    switch (k) {
    case 1:
        return cur < hi;
    case 2:
        return lo < cur;
    case 3:
        return p.nPlotType != PT_1V && GetCurrentPC(p, 3) < hi;
    case 4:
        return p.nPlotType != PT_1V && lo < GetCurrentPC(p, 4);
    case 5:
        if (p.nPlotType == PT_1V)
            return GetMatrixPC(p, 5) != GetCurrentPC(p, 5);
        // Back is refused only when both axes already stand at the start. With a range of 1 to 5,
        // the pair 1 and 2 has nothing to go back to, while 1 and 3 does; with a single component
        // both axes stand at 1.
        if (p.nPlotType == PT_2V)
            return !(GetCurrentPC(p, 3) == (lo == hi ? 1 : 2) && GetMatrixPC(p, 5) == GetCurrentPC(p, 5));
        return true;
    default:
        return false;
    }
}

bool StepPC(SStepPane& p, int32_t k)
{
    // The check comes before any change, so a refused step leaves the caller's state as it was.
    // Only the snapshot p is changed here, not the viewer.
    if (!CanStepPC(p, k))
        return false;
    CStepper st(p);
    switch (k) {
    case STEP_NEXT_H:
    case STEP_PREV_H:
        Horizontal(p, k == STEP_NEXT_H ? 1 : -1, false);
        break;
    case STEP_NEXT_V:
    case STEP_PREV_V: {
        const int32_t d = k == STEP_NEXT_V ? 1 : -1;
        if (p.idPlot == 82) {
            st.AddIndex(p.bi[1], d);
            st.AddIndex(p.bi[3], d);
        } else {
            st.Add(p.specs[1], d);
        }
        break;
    }
    default: {
        if (!IsComponentPlot(p.idPlot)) {
            // The suggested number passes through the clamp, so 7 suggested in a range of 1 to 5
            // sets 5.
            Horizontal(p, p.nSuggested, true);
            break;
        }
        const int32_t lo = GetMatrixPC(p, STEP_PREV_H), hi = GetMatrixPC(p, STEP_NEXT_H);
        // The vertical axis takes the component after the lowest: a range of 1 to 5 gives 2, and a
        // range of 1 to 1 gives 1 on both axes.
        const int32_t second = lo < hi ? lo + 1 : (lo == hi ? lo : 0);
        if (p.nPlotType == PT_1V) {
            SetPC(p.specs[0], lo);
        } else if (p.nPlotType == PT_2V) {
            if (p.idPlot == 82) {
                SetPC(p.bi[0], lo);
                SetPC(p.bi[2], lo);
                SetPC(p.bi[1], second);
                SetPC(p.bi[3], second);
            } else {
                SetPC(p.specs[0], lo);
                SetPC(p.specs[1], second);
            }
        }
        break;
    }
    }
    return true;
}

bool IsStepKeyHeld()
{
    return g_bStepKeyHeld;
}

void SetStepKeyHeld(bool b)
{
    g_bStepKeyHeld = b;
}

// The key codes are known only at run time and so cannot be case labels; if two of them were
// equal, the earlier test would win.
int32_t StepKindOfKey(int32_t nKeyCode, const SStepKeys& keys)
{
    if (nKeyCode == keys.nRight)
        return STEP_NEXT_H;
    if (nKeyCode == keys.nLeft)
        return STEP_PREV_H;
    if (nKeyCode == keys.nUp)
        return STEP_NEXT_V;
    if (nKeyCode == keys.nDown)
        return STEP_PREV_V;
    if (nKeyCode == keys.nKeypadMultiply)
        return STEP_BACK;
    return 0;
}

// ---- the viewer side ----------------------------------------------------------------------------

namespace {

// Null stands for a number outside the document's panes as well as for a pane of another class;
// callers treat both as no pane.
CSubView* PaneOf(CPreViewerDoc& doc, int32_t n)
{
    if (n < doc.GetFirstSV() || n > doc.GetLastSV())
        return nullptr;
    return dynamic_cast<CSubView*>(doc.GetSubView(n));
}

/// The component range of a pane's matrix (rule 1 of the range); false when the result has no
/// such matrix.
bool MatrixRange(CPreViewerDoc& doc, int32_t code, int32_t idPlot, int32_t& lo, int32_t& hi)
{
    CResData* pRes = doc.GetResult();
    if (!pRes)
        return false;
    const int32_t ftc = doc.GetFTC();
    if (ftc == FTC_RES_MCR) {
        // Curve resolution starts at two components. The maximum keeps the range from being empty:
        // 1 suggested gives 2 to 2, and 4 suggested gives 2 to 4.
        lo = 2;
        hi = std::max(2, pRes->GetSuggestedNumPCs());
        return true;
    }
    const bool bTwoWay = In(ftc, {FTC_RES_PCA, FTC_RES_PCR, FTC_RES_PLS1, FTC_RES_PLS2, FTC_RES_PREDICTION,
                                  FTC_RES_3DPREDICTION}) ||
                         (ftc == FTC_RES_3DPLS && !In(code, {37, 39, 42}));
    if (bTwoWay) {
        const bool bPlanes = (code == 37 || code == 38) && ftc != FTC_RES_3DPLS &&
                             !(ftc == FTC_RES_3DPREDICTION && code == 37) && Between(idPlot, 16, 21);
        // Components lie along the planes only for the plots picked out by bPlanes; otherwise
        // matrix 30 is asked for and its rows are counted.
        std::unique_ptr<CMatrixInfo> pMI = pRes->CreateMatrixInfo(bPlanes ? code : 30, false);
        if (!VCHECK_EXPR(pMI != nullptr, "pMI", "CViewerView::GetMatrixPC - null CMatrixInfo"))
            return false;
        const CMatrix* m = &pMI->GetMatrix();
        if (bPlanes) {
            lo = m->GetStartPln();
            // Both ends are inclusive: a start of 1 and a depth of 4 give 1 to 4.
            hi = lo + m->GetDepth() - 1;
        } else {
            lo = m->GetStartRow();
            hi = lo + m->GetHeight() - 1;
        }
        return true;
    }
    const auto* p3 = dynamic_cast<const CRes3DData*>(pRes);
    if (!p3)
        return false;
    if (code == 39 || code == 42) {
        // Three list entries give 1 to 3 here but 0 to 2 for code 37 below, whose list also has an
        // entry for component 0.
        lo = 1;
        hi = static_cast<int32_t>((code == 39 ? p3->GetRegCoefList() : p3->GetRegCoefWList()).size());
        return true;
    }
    if (code == 37) {
        lo = 0;
        hi = static_cast<int32_t>(p3->GetXResList().size()) - 1;
        return true;
    }
    return false;
}

} // namespace

SStepPane GatherStepPane(CPreViewerDoc& doc, int32_t nSubView)
{
    SStepPane s;
    s.bResultViewer = doc.m_DocData.GetDocType() == PM_PREDEFINED;
    s.nKind = doc.GetResultClass();
    s.nFTC = doc.GetFTC();
    CSubView* p = PaneOf(doc, nSubView);
    // Without a pane the snapshot keeps nPlots at 0, which is enough for CanStepPC to refuse each
    // kind of step.
    if (!p)
        return s;
    s.idPlot = p->GetPlotID();
    s.nPlotType = p->GetCurPlotType();
    s.nPlots = p->GetNoOfPlots();
    s.nNumComp = p->GetExtraValue();
    // The prediction tables' component lives in the document, not in the pane, so StepPane has to
    // write it back there.
    s.nTableComp = doc.m_DocData.m_anPlotParam[1];
    if (const CResData* r = doc.GetResult())
        s.nSuggested = r->GetSuggestedNumPCs();
    if (const CPlot* first = p->HasPlot() ? p->GetFirstPlot() : nullptr) {
        for (int32_t k = 0; k < 3; ++k)
            s.specs[static_cast<size_t>(k)] = first->GetVectorSpec(k + 1);
        if (s.idPlot == 51)
            if (const CPlot* last = p->GetPlot(s.nPlots))
                s.specs[2] = last->GetVectorSpec(1);
    }
    if (s.idPlot == 82) {
        CDocData& d = doc.m_DocData;
        for (int32_t part = 1; part <= 2; ++part) {
            // The part is set before its vectors are fetched. They arrive as raw pointers and are
            // owned here, so a missing partner still frees the other one. Part 1 fills entries 0
            // and 1, part 2 entries 2 and 3.
            d.SetBiPlotState(part);
            CPlotVector *x = nullptr, *y = nullptr;
            d.GetBiPlotVector(x, y);
            std::unique_ptr<CPlotVector> ox(x), oy(y);
            if (ox && oy) {
                s.bi[static_cast<size_t>(2 * (part - 1))] = ox->GetVectorSpec();
                s.bi[static_cast<size_t>(2 * (part - 1) + 1)] = oy->GetVectorSpec();
            }
        }
    }
    // This has to come last, since the range depends on the matrix code of the vectors gathered
    // above.
    if (s.nPlots > 0)
        s.bRange = MatrixRange(doc, s.idPlot == 82 ? s.bi[0].MatrixCode : s.specs[0].MatrixCode, s.idPlot,
                               s.nLo, s.nHi);
    return s;
}

bool CanStepPane(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind)
{
    return CanStepPC(GatherStepPane(doc, nSubView), nKind);
}

bool StepPane(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind)
{
    SStepPane s = GatherStepPane(doc, nSubView);
    CSubView* p = PaneOf(doc, nSubView);
    if (!p)
        return false;
    // Plotting again may change the pane's options, so the equal-scale choice is read before the
    // step and put back at the end.
    const bool bEqualScale = p->GetSubOpt().Get_bEqualScale();
    // StepPC works on the snapshot, so a refusal returns before the pane or the document is
    // touched.
    if (!StepPC(s, nKind))
        return false;
    // The counts are stored before the plot because DoPrePlot is handed only vectors and would
    // otherwise work with the old numbers.
    p->SetExtraValue(s.nNumComp);
    doc.m_DocData.m_anPlotParam[1] = s.nTableComp;
    if (s.idPlot == 82) {
        doc.m_DocData.m_bBiPlot = true;
        p->DoBiPlot(s.bi[0], s.bi[1], s.bi[2], s.bi[3], doc);
        p->AutoScale();
    } else {
        doc.m_DocData.m_bBiPlot = false;
        // The pane is plotted again through the frame, which keeps its source options.
        CDocHost host(doc);
        CPlotFrame frame(host);
        if (s.idPlot == 51) {
            // Plot 51 is drawn in two calls, one vector each; the last plot's vector was kept in
            // the third entry for this.
            frame.DoPrePlot(PT_1V, &s.specs[0], 1, nSubView, false, true);
            frame.DoPrePlot(PT_1V, &s.specs[2], 1, nSubView, true, true);
        } else if (s.nPlotType >= PT_NUM_ANOVA && s.nPlotType <= PT_NUM_CROSSCORR) {
            // Numeric tables are plotted without vectors. The test relies on the table types being
            // numbered in one run from PT_NUM_ANOVA to PT_NUM_CROSSCORR.
            frame.DoPrePlot(s.nPlotType, nullptr, 0, nSubView, false, true);
        } else {
            frame.DoPrePlot(s.nPlotType, s.specs.data(), 3, nSubView, false, true);
        }
    }
    // The refresh after a step.
    if (p->HasPlot() && p->GetSubOpt().Get_bCorrLoadings() && p->AllowCorrelationLoadings())
        p->m_State.m_bShowCorrLoadings = true;
    if (p->HasPlot() && p->GetSubOpt().Get_bHotEllipse() && p->AllowHotEllipse())
        p->UpdateHotellingT2Ellipse();
    p->GetSubOpt().Set_bEqualScale(bEqualScale);
    return true;
}

bool OnStepCommand(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind)
{
    if (IsStepKeyHeld())
        return false;
    return StepPane(doc, nSubView, nKind);
}

bool OnStepKeyDown(CPreViewerDoc& doc, int32_t nSubView, int32_t nKind)
{
    bool bDone = false;
    // The step goes to StepPane and not through OnStepCommand, which would refuse it while the
    // flag is set. Repeated key-downs therefore keep stepping, while a command that arrives for
    // the same held key is ignored and does not step twice.
    if (CanStepPane(doc, nSubView, nKind))
        bDone = StepPane(doc, nSubView, nKind);
    SetStepKeyHeld(true);
    return bDone;
}

void OnStepKeyUp()
{
    SetStepKeyHeld(false);
}
