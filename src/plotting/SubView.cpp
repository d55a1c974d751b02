// The pane's construction, copy, clearing and stored image.

#include "plotting/SubView.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/RawData.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "plotting/DocData.h"
#include "plotting/PaneFactories.h"
#include "plotting/Plot.h"
#include "plotting/UserDC.h"
#include "results/ResData.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

IMPLEMENT_SERIAL(CSubView, plat::CObject, 0)

namespace {

// Shared by all panes and read only when one is constructed; 0 stands for no screen.
int32_t g_nScreenPpiX = 0;

constexpr uint32_t kMaxCount16 = 0xFFFFu;

/// The class tag and the fields of the smallest stored draw object.
constexpr uint64_t kMinDrawingBytes = 2 + 2 + 16 + 16 + 12;

// Callers count on this not returning: LoadFrom, for one, uses the plot pointer right after the
// null check that calls it.
void ThrowBad(plat::CArchive& ar)
{
    ar.Throw(plat::CArchiveException::badIndex);
}

/// A count stored as a 16-bit word; a larger one is refused before anything is written.
void CheckCount16(plat::CArchive& ar, uint64_t n)
{
    // 65535 still passes; 65536 would be stored as 0 and is refused.
    if (n > kMaxCount16)
        ar.Throw(plat::CArchiveException::genericException);
}

void WriteRect(plat::CArchive& ar, const SDevRect& r)
{
    // ReadRect takes the four edges in this same order; the two have to change together.
    ar << r.left << r.top << r.right << r.bottom;
}

SDevRect ReadRect(plat::CArchive& ar)
{
    SDevRect r;
    ar >> r.left >> r.top >> r.right >> r.bottom;
    return r;
}

} // namespace

void CSubView::SetScreenPpiX(int32_t nPpiX)
{
    // Panes that already exist keep the tolerance they were constructed with.
    g_nScreenPpiX = nPpiX;
}

CSubView::CSubView()
{
    // Integer division: 96 pixels per inch give a tolerance of 9.
    m_State.m_nPickTolerance = g_nScreenPpiX > 0 ? g_nScreenPpiX / 10 : 8;
}

CSubView::~CSubView()
{
    DeletePlots();
}

void CSubView::DeletePlots()
{
    for (CPlot* p : m_PlotList)
        delete p;
    m_PlotList.clear();
    // The current plot points into the list and owns nothing, so it has to go together with the
    // plots.
    m_pCurPlot = nullptr;
}

bool CSubView::IsResultDoc() const
{
    return m_pDocData && m_pDocData->GetDocType() == PM_PREDEFINED;
}

int32_t CSubView::ResultFTC() const
{
    // 0 means either no document or a document without results; callers cannot tell the two apart.
    if (!m_pDocData || !m_pDocData->ResData())
        return 0;
    return m_pDocData->ResData()->GetFileTypeCode();
}

bool CSubView::IsThreeWayResult() const
{
    return ResultFTC() == FTC_RES_3DPLS;
}

// Result documents count their own samples, others those of the raw data. A negative count becomes
// 0. LoadFrom compares stored sample groups with this number.
int32_t CSubView::DocSampleCount() const
{
    if (!m_pDocData)
        return 0;
    if (IsResultDoc())
        return std::max(0, m_pDocData->GetNumSam());
    if (const CRawData* pRaw = m_pDocData->RawData())
        return std::max(0, pRaw->GetNumSam());
    return 0;
}

void CSubView::BindLayout(CLayout& layout)
{
    // The layout receives the addresses of this pane's plot list and options, so it must be bound
    // again whenever it comes to belong to another pane.
    layout.Init(this, m_pDocData, &m_PlotList, &m_SubOpt);
    layout.m_nPlotType = m_nCurPlotType;
    // A layout whose constructor chose its own code keeps it; only a code of 0 is filled from the
    // options.
    if (layout.m_nLayout == 0)
        layout.m_nLayout = m_SubOpt.Get_nPlotLayout();
}

// Copies the state field by field and duplicates the plots, while the document pointer is shared.
// State fields not named here, such as m_bUpdateSiblings, are not assigned, so a new field has to
// be added to the list if it is to be copied.
CSubView& CSubView::operator=(const CSubView& src)
{
    // Without this test a self-assignment would delete the very plots it is about to duplicate.
    if (this == &src)
        return *this;
    CSubViewState& t = m_State;
    const CSubViewState& s = src.m_State;
    t.m_fDataMin = s.m_fDataMin;
    t.m_fDataMax = s.m_fDataMax;
    t.m_fFullMin = s.m_fFullMin;
    t.m_fFullMax = s.m_fFullMax;
    t.m_fCurMin = s.m_fCurMin;
    t.m_fCurMax = s.m_fCurMax;
    t.m_asAxisTitle = s.m_asAxisTitle;
    t.m_rcFrame = s.m_rcFrame;
    t.m_rcZoomFrame = s.m_rcZoomFrame;
    t.m_bRotateMode = s.m_bRotateMode;
    t.m_bFrameMode = s.m_bFrameMode;
    t.m_bAutoScaled = s.m_bAutoScaled;
    t.m_bZoomed = s.m_bZoomed;
    t.m_bFullScreen = s.m_bFullScreen;
    t.m_bHasMarkers = s.m_bHasMarkers;
    t.m_bIsInfluencePlot = s.m_bIsInfluencePlot;
    t.m_nPlotIDVariant = s.m_nPlotIDVariant;
    t.m_bShowJKSegments = s.m_bShowJKSegments;
    t.m_bShowJKLimits = s.m_bShowJKLimits;
    t.m_bShowHotEllipse = s.m_bShowHotEllipse;
    t.m_bShowCorrLoadings = s.m_bShowCorrLoadings;
    t.m_ePlotID = s.m_ePlotID;
    t.m_sTitle = s.m_sTitle;
    t.m_nHeaderCode = s.m_nHeaderCode;
    t.m_sHeaderText = s.m_sHeaderText;
    t.m_nPickTolerance = s.m_nPickTolerance;
    t.m_nScaleMode = s.m_nScaleMode;
    t.m_nGroupFlag = s.m_nGroupFlag;
    t.m_nMarkerFlag = s.m_nMarkerFlag;
    m_nCurPlotType = src.m_nCurPlotType;
    m_pDocData = src.m_pDocData;
    t.m_bGraphic = s.m_bGraphic;
    CopyBrowserList(src);

    DeletePlots();
    if (!src.m_PlotList.empty()) {
        if (s.HasSamGrArrays()) {
            AllocSamGrArrays();
            const size_t n = std::min({t.m_SamGrIndex.size(), s.m_SamGrIndex.size(), s.m_SamGrValues.size()});
            std::copy_n(s.m_SamGrIndex.begin(), n, t.m_SamGrIndex.begin());
            std::copy_n(s.m_SamGrValues.begin(), n, t.m_SamGrValues.begin());
            t.m_SamGrNames = s.m_SamGrNames;
        }
        t.m_MarkerNames = s.m_MarkerNames;
        for (const CPlot* p : src.m_PlotList) {
            CPlot* pNew = DuplicatePlot(p);
            // A plot that cannot be duplicated is skipped. If it was the source's current plot, no
            // current plot is set by this loop.
            if (!pNew)
                continue;
            m_PlotList.push_back(pNew);
            // The current plot is matched by address, so the copy points at its own duplicate and
            // not at the source's plot.
            if (p == src.m_pCurPlot)
                m_pCurPlot = pNew;
        }
        m_Drawings.clear();
        for (const auto& d : src.m_Drawings)
            AddDrawing(*d);
        // The options have to be in place before the layout is made and bound, since BindLayout
        // may read the layout code from them.
        m_SubOpt = src.m_SubOpt;
        m_AllowedCommands = src.m_AllowedCommands;
        m_pPlotLayout.reset();
        m_pNumLayout.reset();
        // Saved and put back around NewLayout, so the flag copied from the source holds whatever
        // creating the layout does to it.
        const bool bHasMarkers = t.m_bHasMarkers;
        m_pPlotLayout = NewLayout(m_nCurPlotType);
        t.m_bHasMarkers = bHasMarkers;
        if (m_pPlotLayout) {
            if (src.m_pPlotLayout)
                *m_pPlotLayout = *src.m_pPlotLayout;
            // Comes after the assignment so that the layout ends up working on this pane's plots
            // and options, whatever it took over from the source's layout.
            BindLayout(*m_pPlotLayout);
        }
        RecreateNumLayout();
        t.m_UncertaintyLimits = s.m_UncertaintyLimits;
        t.m_afEllipse = s.m_afEllipse;
    } else {
        m_pPlotLayout.reset();
        m_pNumLayout.reset();
    }
    // The ready state is not taken over from the source; Draw refuses until the state is set to
    // ready again.
    m_nDrawState = SV_DRAW_NONE;
    return *this;
}

void CSubView::CopyPlotsFrom(const IViewerPane& src)
{
    // A pane of another class is ignored without a report and leaves this one unchanged.
    if (const auto* p = dynamic_cast<const CSubView*>(&src))
        *this = *p;
}

// Empties the pane but leaves its document, options, pick tolerance and scale mode alone here. The
// siblings are told last, when the state is already cleared.
void CSubView::RemoveAllPlots()
{
    DeletePlots();
    m_Drawings.clear();
    m_State.m_BrowserList.clear();
    m_pPlotLayout.reset();
    m_pNumLayout.reset();
    m_nCurPlotType = 0;
    m_nDrawState = SV_DRAW_NONE;
    CSubViewState& t = m_State;
    t.m_fDataMin = t.m_fDataMax = t.m_fFullMin = t.m_fFullMax = t.m_fCurMin =
        t.m_fCurMax = {0.0f, 0.0f, 0.0f};
    t.m_asAxisTitle = {};
    t.m_sTitle.clear();
    t.m_sHeaderText.clear();
    t.m_bRotateMode = t.m_bFrameMode = t.m_bAutoScaled = t.m_bZoomed = t.m_bFullScreen = false;
    t.m_bHasMarkers = t.m_bIsInfluencePlot = false;
    t.m_nPlotIDVariant = 0;
    t.m_bShowJKSegments = t.m_bShowJKLimits = t.m_bShowHotEllipse = t.m_bShowCorrLoadings = false;
    t.m_ePlotID = 0;
    t.m_nHeaderCode = 0;
    m_AllowedCommands.Clear();
    UpdateSiblings(0, nullptr);
}

bool CSubView::Draw(IPlotSurface& surface, bool bPrinter)
{
    // GetDrawState also gives 0 when the layout or the current plot is absent, so this one test
    // covers those cases.
    if (GetDrawState() != SV_DRAW_READY)
        return false;
    COutDeviceScope scope(bPrinter ? ODEV_PRINTER : ODEV_SCREEN);
    CUserDC dc(surface, bPrinter, surface.Width(), surface.Height(), 1, 0);
    if (DrawThrough(dc) != EDrawResult::Done)
        return false;
    // The user's objects go on top of the finished plot; after a stopped or failed drawing they
    // are not drawn.
    DrawDrawings(surface);
    return true;
}

CSubView::EDrawResult CSubView::DrawThrough(CUserDC& dc, void* pView, int32_t* pTimer)
{
    CLayout* pLayout = FindLayout();
    if (!pLayout)
        return EDrawResult::Failed;
    m_State.m_bDrawing = true;
    // Read before the layout draws, because the flag is needed afterwards to decide whether a
    // dragged range has become the shown one.
    const bool bPending = HasPendingRange();
    // Detaches the pane's text extents on each way out, an exception included, so that the
    // caller's context does not keep a pointer into this pane.
    struct SExtentScope {
        CUserDC& dc;
        ~SExtentScope() { dc.SetExtentCache(nullptr); }
    } extents{dc};
    dc.SetExtentCache(&m_TextExtents);
    const bool bOk = pLayout->DrawPlot(&dc, pView, pTimer);
    m_State.m_bDrawing = false;
    // Done for a failed or stopped drawing too: the pending range is used up either way, and
    // zoomed is set as the opposite of auto-scaled.
    if (bPending) {
        // The dragged rectangle is now the shown range.
        m_State.m_bRangePending = false;
        m_State.m_bAutoScaled = IsAutoScaled();
        m_State.m_bZoomed = !m_State.m_bAutoScaled;
    }
    // Failure is tested before the abort flag, so a layout that returns false counts as failed
    // even if it was also aborted.
    if (!bOk)
        return EDrawResult::Failed;
    return pLayout->m_bAborted ? EDrawResult::Stopped : EDrawResult::Done;
}

// --- stored image ---

void CSubView::Serialize(plat::CArchive& ar)
{
    Serialize(ar, m_pDocData);
}

void CSubView::Serialize(plat::CArchive& ar, CDocData* pDocData)
{
    if (ar.IsStoring()) {
        StoreTo(ar);
        return;
    }
    // Read into a new pane; this one changes only when the whole image was read.
    CSubView tmp;
    // The temporary pane must not update the viewer's siblings; SwapContents later gives this pane
    // its own flag back.
    tmp.m_State.m_bUpdateSiblings = false;
    tmp.LoadFrom(ar, pDocData);
    // After the swap the temporary pane holds the old contents and deletes the old plots when it
    // goes out of scope. If LoadFrom throws instead, it deletes the plots read so far.
    SwapContents(tmp);
}

// The order of the writes is the stored format, and LoadFrom reads in the same order. Layouts are
// not written; they are rebuilt from the plot type on loading.
void CSubView::StoreTo(plat::CArchive& ar) const
{
    const CSubViewState& s = m_State;
    // Every count and 16-bit value is checked before the first byte is written.
    const bool bGroups = s.HasSamGrArrays();
    CheckCount16(ar, s.m_BrowserList.size());
    CheckCount16(ar, bGroups ? s.m_SamGrIndex.size() : 0);
    CheckCount16(ar, bGroups ? s.m_SamGrNames.size() : 0);
    CheckCount16(ar, s.m_MarkerNames.size());
    CheckCount16(ar, m_PlotList.size());
    // Both codes are written as unsigned 16-bit words. Unchecked, 70000 would come back as 70000 -
    // 65536 = 4464.
    if (s.m_ePlotID < 0 || s.m_ePlotID > static_cast<int32_t>(kMaxCount16) || s.m_nHeaderCode < 0 ||
        s.m_nHeaderCode > static_cast<int32_t>(kMaxCount16))
        ar.Throw(plat::CArchiveException::genericException);

    // Serialize serves both directions and so is not const, which is why the cast is needed in
    // this const method.
    const_cast<CAllowedCommands&>(m_AllowedCommands).Serialize(ar);
    for (size_t a = 0; a < 3; ++a) {
        ar << s.m_fDataMin[a] << s.m_fDataMax[a] << s.m_fFullMin[a] << s.m_fFullMax[a] << s.m_fCurMin[a]
           << s.m_fCurMax[a];
        ar << s.m_asAxisTitle[a];
    }
    WriteRect(ar, s.m_rcFrame);
    WriteRect(ar, s.m_rcZoomFrame);
    for (bool b : {s.m_bRotateMode, s.m_bFrameMode, s.m_bAutoScaled, s.m_bZoomed, s.m_bFullScreen,
                   s.m_bHasMarkers, s.m_bIsInfluencePlot})
        ar.WriteBool32(b);
    ar << s.m_nPlotIDVariant;
    for (bool b : {s.m_bShowJKSegments, s.m_bShowJKLimits, s.m_bShowHotEllipse, s.m_bShowCorrLoadings})
        ar.WriteBool32(b);
    ar << static_cast<uint16_t>(s.m_ePlotID) << s.m_sTitle;
    ar << static_cast<uint16_t>(s.m_nHeaderCode) << s.m_sHeaderText;
    ar << s.m_nPickTolerance << s.m_nScaleMode << s.m_nGroupFlag << s.m_nMarkerFlag;
    // Elements 1 and 2 are stored in exchanged order; LoadFrom makes the same exchange, so the
    // array comes back unchanged.
    ar << s.m_afEllipse[0] << s.m_afEllipse[2] << s.m_afEllipse[1] << s.m_afEllipse[3];
    ar << m_nCurPlotType;
    // Only the number of browser records is stored. LoadFrom passes it to CreateBrowserList once
    // the plots are read.
    ar << static_cast<uint16_t>(s.m_BrowserList.size());
    if (bGroups) {
        const size_t n = std::min(s.m_SamGrIndex.size(), s.m_SamGrValues.size());
        ar << static_cast<uint16_t>(n);
        for (size_t i = 0; i < n; ++i)
            ar << s.m_SamGrIndex[i] << s.m_SamGrValues[i];
        ar << static_cast<uint16_t>(s.m_SamGrNames.size());
        for (const std::string& name : s.m_SamGrNames)
            ar << name;
    } else {
        // A single zero stands for no groups, with no count of names after it; the reader asks for
        // names only after a nonzero count.
        ar << uint16_t{0};
    }
    ar << static_cast<uint16_t>(s.m_MarkerNames.size());
    for (const std::string& name : s.m_MarkerNames)
        ar << name;
    ar << static_cast<uint16_t>(m_PlotList.size());
    // The options are stored only along with plots, and LoadFrom applies the same condition;
    // otherwise the later fields would be read from the wrong place.
    if (!m_PlotList.empty()) {
        for (const CPlot* p : m_PlotList)
            ar.WriteObject(p);
        const_cast<CSubOpt&>(m_SubOpt).Serialize(ar);
    }
    WriteDrawings(ar);
    const_cast<CFloatArray&>(s.m_UncertaintyLimits).Serialize(ar);
}

// Serialize calls this on a temporary pane, so it may throw at any point without undoing what it
// has set. Counts and codes are tested as they arrive, and layouts are built only after the last
// stored field.
void CSubView::LoadFrom(plat::CArchive& ar, CDocData* pDocData)
{
    m_pDocData = pDocData;
    CSubViewState& s = m_State;
    m_AllowedCommands.Serialize(ar);
    for (size_t a = 0; a < 3; ++a) {
        ar >> s.m_fDataMin[a] >> s.m_fDataMax[a] >> s.m_fFullMin[a] >> s.m_fFullMax[a] >> s.m_fCurMin[a] >>
            s.m_fCurMax[a];
        ar >> s.m_asAxisTitle[a];
    }
    s.m_rcFrame = ReadRect(ar);
    s.m_rcZoomFrame = ReadRect(ar);
    s.m_bRotateMode = ar.ReadBool32();
    s.m_bFrameMode = ar.ReadBool32();
    s.m_bAutoScaled = ar.ReadBool32();
    s.m_bZoomed = ar.ReadBool32();
    s.m_bFullScreen = ar.ReadBool32();
    s.m_bHasMarkers = ar.ReadBool32();
    s.m_bIsInfluencePlot = ar.ReadBool32();
    ar >> s.m_nPlotIDVariant;
    s.m_bShowJKSegments = ar.ReadBool32();
    s.m_bShowJKLimits = ar.ReadBool32();
    s.m_bShowHotEllipse = ar.ReadBool32();
    s.m_bShowCorrLoadings = ar.ReadBool32();
    uint16_t w = 0;
    ar >> w >> s.m_sTitle;
    s.m_ePlotID = w;
    // The code comes from an unsigned word and cannot be negative, so the upper bound is the only
    // test needed.
    if (s.m_ePlotID >= pidNoOfPlots)
        ThrowBad(ar);
    ar >> w >> s.m_sHeaderText;
    s.m_nHeaderCode = w;
    ar >> s.m_nPickTolerance >> s.m_nScaleMode >> s.m_nGroupFlag >> s.m_nMarkerFlag;
    ar >> s.m_afEllipse[0] >> s.m_afEllipse[2] >> s.m_afEllipse[1] >> s.m_afEllipse[3];
    ar >> m_nCurPlotType;
    if (!IsValidPT(m_nCurPlotType) || s.m_nPickTolerance < 0 || s.m_nScaleMode < 1 || s.m_nScaleMode > 2)
        ThrowBad(ar);

    uint16_t nBrowser = 0;
    ar >> nBrowser;
    s.m_BrowserList.clear();

    s.m_SamGrIndex.clear();
    s.m_SamGrValues.clear();
    s.m_SamGrNames.clear();
    s.m_MarkerNames.clear();
    uint16_t nSam = 0;
    ar >> nSam;
    if (nSam != 0) {
        // The groups belong to the document's samples: another count is a damaged pane.
        if (pDocData && nSam != DocSampleCount())
            ThrowBad(ar);
        // Checked before the arrays are sized, so a damaged count cannot cause a large allocation.
        // A sample takes 8 bytes, an index and a value: 1000 samples need 8000 bytes.
        ar.CheckAvailable(uint64_t{nSam} * 8);
        s.m_SamGrIndex.resize(nSam);
        s.m_SamGrValues.resize(nSam);
        for (size_t i = 0; i < nSam; ++i)
            ar >> s.m_SamGrIndex[i] >> s.m_SamGrValues[i];
        uint16_t nNames = 0;
        ar >> nNames;
        // A stored string takes at least one byte, so a count above the bytes left cannot be
        // right.
        ar.CheckAvailable(nNames);
        for (uint16_t i = 0; i < nNames; ++i)
            s.m_SamGrNames.push_back(ar.ReadString());
    }
    uint16_t nMarkers = 0;
    ar >> nMarkers;
    ar.CheckAvailable(nMarkers);
    for (uint16_t i = 0; i < nMarkers; ++i)
        s.m_MarkerNames.push_back(ar.ReadString());

    uint16_t nPlots = 0;
    ar >> nPlots;
    if (nPlots != 0) {
        for (uint16_t i = 0; i < nPlots; ++i) {
            // The object stays owned here until it has proved to be a plot, so one of another
            // class is deleted when ThrowBad leaves. After that the plot list owns it.
            std::unique_ptr<plat::CObject> pObj(ar.ReadNewObject());
            CPlot* p = dynamic_cast<CPlot*>(pObj.get());
            if (!p)
                ThrowBad(ar);
            pObj.release();
            p->m_pDocData = m_pDocData;
            m_PlotList.push_back(p);
            // Which plot was current is not stored; the last one read takes that place.
            m_pCurPlot = p;
        }
        m_SubOpt.Serialize(ar);
    }
    m_Drawings = ReadDrawings(ar);
    s.m_UncertaintyLimits.Serialize(ar);

    CreateBrowserList(nBrowser);
    if (!m_PlotList.empty()) {
        // A valid plot type without an implementation is not an error: the pane keeps its plots
        // but has no plot layout and does not become ready.
        if (IsPlotTypeImplemented(m_nCurPlotType)) {
            m_pPlotLayout = NewLayout(m_nCurPlotType);
            VCHECK_EXPR(m_pPlotLayout != nullptr, "m_pPlotLayout != NULL", "CSubView::Serialize 1");
        }
        // The graphic display is shown whenever it is allowed; otherwise the numeric one is
        // expected to be.
        s.m_bGraphic = IsAllowed(CMD_VIEW_GRAPHIC);
        if (!s.m_bGraphic)
            VCHECK_EXPR(IsAllowed(CMD_VIEW_NUMERIC), "IsAllowed( CMD_VIEW_NUMERIC )",
                        "CSubView::Serialize 2");
        if (m_pPlotLayout)
            BindLayout(*m_pPlotLayout);
        RecreateNumLayout();
        m_nDrawState = m_pPlotLayout ? SV_DRAW_READY : SV_DRAW_NONE;
    } else {
        m_nDrawState = SV_DRAW_NONE;
        m_pCurPlot = nullptr;
    }
}

// Used for the pane's full image and for StoreDrawings alike, so a change of the format here
// affects both.
void CSubView::WriteDrawings(plat::CArchive& ar) const
{
    CheckCount16(ar, m_Drawings.size());
    ar << static_cast<uint16_t>(m_Drawings.size());
    for (const auto& d : m_Drawings)
        ar.WriteObject(d.get());
}

// Builds a separate list and returns it whole, so an exception part way leaves the caller's
// objects untouched.
std::list<std::unique_ptr<CDrawObject>> CSubView::ReadDrawings(plat::CArchive& ar)
{
    std::list<std::unique_ptr<CDrawObject>> list;
    uint16_t nDrawings = 0;
    ar >> nDrawings;
    // Each object takes at least its class tag and the fields every kind stores.
    ar.CheckAvailable(uint64_t{nDrawings} * kMinDrawingBytes);
    for (uint16_t i = 0; i < nDrawings; ++i) {
        std::unique_ptr<plat::CObject> pObj(ar.ReadNewObject(RUNTIME_CLASS(CDrawObject)));
        auto* p = dynamic_cast<CDrawObject*>(pObj.get());
        if (!p)
            ThrowBad(ar);
        pObj.release();
        std::unique_ptr<CDrawObject> pDraw(p);
        // An ellipse is stored as a plain object of kind 1.
        if (pDraw->GetObjectType() == drawEllipse && !dynamic_cast<CDrawEllipse*>(p)) {
            auto pEllipse = std::make_unique<CDrawEllipse>();
            // The new ellipse takes over the fields just read, and the move below deletes the
            // plain object it replaces.
            pEllipse->CopyFrom(*pDraw);
            pDraw = std::move(pEllipse);
        }
        list.push_back(std::move(pDraw));
    }
    return list;
}

std::vector<uint8_t> CSubView::StoreDrawings() const
{
    // No objects give an empty vector, not an image holding a count of zero.
    if (m_Drawings.empty())
        return {};
    plat::CMemFile f;
    {
        plat::CArchive ar(&f, plat::CArchive::store);
        WriteDrawings(ar);
        // The archive is closed and leaves scope before Detach, so that what it has buffered is in
        // the memory file when the bytes are taken.
        ar.Close();
    }
    return f.Detach();
}

bool CSubView::LoadDrawings(const std::vector<uint8_t>& bytes)
{
    try {
        plat::CMemFile f(bytes);
        plat::CArchive ar(&f, plat::CArchive::load);
        // Read into a local list first: an exception during reading returns false with the pane's
        // present objects still in place.
        auto list = ReadDrawings(ar);
        m_Drawings = std::move(list);
        UpdateFullRange(true);
        return true;
    } catch (const plat::CException&) {
        return false;
    }
}

void CSubView::SwapContents(CSubView& o)
{
    std::swap(m_State, o.m_State);
    std::swap(m_PlotList, o.m_PlotList);
    std::swap(m_nCurPlotType, o.m_nCurPlotType);
    std::swap(m_pCurPlot, o.m_pCurPlot);
    std::swap(m_pPlotLayout, o.m_pPlotLayout);
    std::swap(m_pNumLayout, o.m_pNumLayout);
    std::swap(m_nDrawState, o.m_nDrawState);
    std::swap(m_pDocData, o.m_pDocData);
    // The options' assignment keeps some fields of the target: exchange them whole.
    {
        // Copy construction in place goes around the assignment operator. The copy in mine holds
        // this pane's options while their storage is rebuilt from the other pane's, and then
        // supplies the other side.
        CSubOpt mine(m_SubOpt);
        std::destroy_at(&m_SubOpt);
        std::construct_at(&m_SubOpt, o.m_SubOpt);
        std::destroy_at(&o.m_SubOpt);
        std::construct_at(&o.m_SubOpt, mine);
    }
    std::swap(m_AllowedCommands, o.m_AllowedCommands);
    std::swap(m_Drawings, o.m_Drawings);
    // The sibling flag and the saved size state stay with the pane.
    std::swap(m_State.m_bUpdateSiblings, o.m_State.m_bUpdateSiblings);
    // The layouts changed panes but still hold the addresses of the other pane's plot list and
    // options. Both sides are bound again, because in Serialize one of the two panes is destroyed
    // right after.
    for (CSubView* p : {this, &o}) {
        if (p->m_pPlotLayout)
            p->BindLayout(*p->m_pPlotLayout);
        if (p->m_pNumLayout)
            p->BindLayout(*p->m_pNumLayout);
    }
}
