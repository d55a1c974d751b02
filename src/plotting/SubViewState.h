#pragma once
// The state of one plot pane that its layouts read and fill while they draw: axis ranges (data,
// full and shown, per axis), the frame, the mode flags, titles and header, sample groups and marker
// names, and the browser list with one drawn-point record per identifiable point, bar or cell.
// The pane (plotting/SubView.h) owns one; layouts reach it through ILayoutPane::GetState() and ask
// the pane's rule-based questions through the ISubViewQueries members of ILayoutPane.

#include "base/MissingValue.h"
#include "numeric/FloatArray.h"
#include "numeric/FloatGeometry.h"
#include "plotting/AllowedCommands.h"
#include "plotting/PlotSurface.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {
class CArchive;
}

/// A pixel rectangle contains a point when left <= x < right and top <= y < bottom.
inline bool RectContains(const SDevRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class CPlot;

/// A record's text: no heap block while it is empty, so that a list of many records stays small.
class CBrowserText {
public:
    CBrowserText() = default;
    CBrowserText(const CBrowserText& o) { Assign(o.str()); }
    CBrowserText(CBrowserText&& o) noexcept : m_p(std::move(o.m_p))
    {
        if (m_p)
            CountTaken();
    }
    CBrowserText& operator=(const CBrowserText& o)
    {
        if (this != &o)
            Assign(o.str());
        return *this;
    }
    CBrowserText& operator=(CBrowserText&& o) noexcept
    {
        m_p = std::move(o.m_p);
        if (m_p)
            CountTaken();
        return *this;
    }
    CBrowserText& operator=(const std::string& s)
    {
        Assign(s);
        return *this;
    }
    CBrowserText& operator=(const char* s)
    {
        Assign(s);
        return *this;
    }
    ~CBrowserText() = default;

    const std::string& str() const { return m_p ? *m_p : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return !m_p || m_p->empty(); }
    size_t size() const { return m_p ? m_p->size() : 0; }
    size_t find(std::string_view s, size_t pos = 0) const { return str().find(s, pos); }
    void clear()
    {
        if (m_p)
            m_p->clear();
    }
    /// The text to write into.
    std::string& Buffer()
    {
        if (!m_p) {
            m_p = std::make_unique<std::string>();
            CountTaken();
        }
        return *m_p;
    }
    /// How many times a text has come to hold a heap block (made or moved in), in any thread:
    /// texts made before the count last changed hold none.
    static uint64_t TimesTaken() { return s_nTaken.load(std::memory_order_relaxed); }
    friend bool operator==(const CBrowserText& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& os, const CBrowserText& t) { return os << t.str(); }

private:
    void Assign(std::string_view s)
    {
        if (s.empty())
            clear();
        else
            Buffer().assign(s);
    }
    static const std::string& Empty()
    {
        static const std::string kEmpty;
        return kEmpty;
    }
    static void CountTaken() { s_nTaken.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<uint64_t> s_nTaken{0};
    std::unique_ptr<std::string> m_p;
};

/// Where point records read their names from: a plot, null once that plot is gone.
struct SBrowserTextSource {
    const CPlot* pPlot = nullptr;
};

/// The fields of a point record (CBrowserInfo).
struct SBrowserFields {
    int32_t m_nPointX = -1; ///< centre of the symbol, pixels
    int32_t m_nPointY = -1;
    SDevRect m_rcHit{}; ///< hit rectangle, pixels
    int32_t m_nSpare = -1;
    mutable CBrowserText m_sName;  ///< the element's name
    int32_t m_nElement = -1;       ///< element index; a matrix cell is row + column * 65536
    int32_t m_nPlotNo = -1;        ///< 1-based number of the plot in the pane's plot list
    mutable CBrowserText m_sLabel; ///< "%d: %s" of element and name
    bool m_bMarked = false;
    bool m_bHidden = false; ///< missing or not drawn
    bool m_bInside = false; ///< inside the drawn window
    int32_t m_nProperty = 0;
    /// The point in plot units as the layout drew it (points only; not part of the stored form).
    float m_fPlotX = fMissing;
    float m_fPlotY = fMissing;
};

/// One point, bar or cell of a drawn plot that the user can point at. Layouts fill it while they
/// draw; it is never stored with its pane. A drawn point's name and label may wait in a text
/// source until something reads the record through its list (CBrowserList::CSlot); a copy of a
/// record holds its texts.
class CBrowserInfo : public SBrowserFields {
public:
    CBrowserInfo() = default;
    CBrowserInfo(const CBrowserInfo& o) : SBrowserFields((o.SettleTexts(), o)) {}
    CBrowserInfo(CBrowserInfo&& o) : SBrowserFields((o.SettleTexts(), std::move(o))) {}
    CBrowserInfo& operator=(const CBrowserInfo& o)
    {
        o.SettleTexts();
        SBrowserFields::operator=(o);
        m_pPendingTexts = nullptr;
        return *this;
    }
    CBrowserInfo& operator=(CBrowserInfo&& o)
    {
        o.SettleTexts();
        SBrowserFields::operator=(std::move(o));
        m_pPendingTexts = nullptr;
        return *this;
    }
    ~CBrowserInfo() = default;

    /// The record on its own: ints as int32, the rectangle as four int32, strings as archive
    /// strings, flags as 32-bit BOOLs, in field order.
    void Serialize(plat::CArchive& ar);
    /// The matrix-cell element code (row + column * 65536).
    static int32_t CellElement(int32_t nRow, int32_t nCol) { return nRow + nCol * 65536; }
    /// Writes "<index>: <name>" into sOut, reusing its buffer.
    static void IndexLabel(std::string& sOut, int32_t nIdx, std::string_view sName);

    /// Name and label become the element's name in `src`'s plot and "<element>: <name>" when
    /// first read (texts a layout sets itself clear this).
    void SetPendingTexts(const SBrowserTextSource* src) { m_pPendingTexts = src; }
    bool HasPendingTexts() const { return m_pPendingTexts != nullptr; }
    /// Makes the pending texts now.
    void SettleTexts() const
    {
        if (m_pPendingTexts)
            MakeTexts();
    }

private:
    void MakeTexts() const;
    mutable const SBrowserTextSource* m_pPendingTexts = nullptr;
};

/// The browser list: records held by value in blocks that never move (one block per Append), each
/// reached through a slot that reads like an owning pointer. A slot may be empty.
///
/// ResetAll resets the records for a new drawing when they are next reached: through any accessor,
/// or not at all for those a run of points writes first (RunSlots / RunWritten). The records of
/// the last Append are likewise made when first reached; a run that reaches them leaves a short
/// point (SRunPoint) for each, from which the record is made then.
class CBrowserList {
public:
    /// What a run gives one record it reaches before the record is made.
    struct SRunPoint {
        int32_t nElement, nProperty;
        float fPlotX, fPlotY;
        int32_t nPointX, nPointY;
    };
    /// What the records of one run share.
    struct SRun {
        int32_t nPlotNo;
        int32_t nTolerance;                ///< half the side of a hit rectangle
        float fLeft, fRight, fLow, fHigh;  ///< a point within these is inside
        bool bTextsAllowed;                ///< a point inside gets its texts from pSource
        const SBrowserTextSource* pSource; ///< set by the run before a point needs it
    };
    class CSlot {
    public:
        CSlot() = default;
        explicit CSlot(CBrowserInfo* p) : m_p(p) {}
        /// The record with its texts made (see CBrowserInfo).
        CBrowserInfo* get() const
        {
            if (m_p)
                m_p->SettleTexts();
            return m_p;
        }
        CBrowserInfo* operator->() const { return get(); }
        CBrowserInfo& operator*() const { return *get(); }
        explicit operator bool() const { return m_p != nullptr; }
        /// The record as it is, its texts perhaps pending (for what reads no text).
        CBrowserInfo* Raw() const { return m_p; }

    private:
        CBrowserInfo* m_p = nullptr;
    };
    using iterator = std::vector<CSlot>::iterator;
    using const_iterator = std::vector<CSlot>::const_iterator;

    size_t size() const { return m_Slots.size(); }
    bool empty() const { return m_Slots.empty(); }
    void clear()
    {
        m_nResetFrom = kNoReset;
        m_nUnmadeFrom = kNoReset;
        DropPoints();
        m_Slots.clear();
        m_Blocks.clear();
        m_Owned.clear();
        m_TextSources.clear();
    }
    /// Every record becomes hidden and outside, with no point kind and no plot point.
    void ResetAll() { m_nResetFrom = 0; }
    /// The slots from `first` on, for a run that writes, in slot order, every field ResetAll sets
    /// of each record it reaches; then RunWritten(end) with the slot after the last one reached.
    /// The records from slot `unmade` on are not made: for slot i the run writes points[i - unmade]
    /// instead, and `run` holds what they share. Nothing else may reach the list in between.
    CSlot* RunSlots(size_t first, const SRun& run, size_t& unmade, SRunPoint*& points);
    /// The same for a run that writes the records themselves: every record is made.
    CSlot* RunSlots(size_t first)
    {
        if (m_nUnmadeFrom < m_Slots.size())
            MakeRange(m_Slots.size());
        if (m_nResetFrom < first) {
            ResetRange(m_nResetFrom, std::min(first, m_Slots.size()));
            m_nResetFrom = first;
        }
        return m_Slots.data();
    }
    /// The text source of the points of the current run (SRun::pSource).
    void SetRunSource(const SBrowserTextSource* p) { m_Runs.back().run.pSource = p; }
    void RunWritten(size_t end);
    /// Keeps a plot's text source for the records that wait on it; returns the source.
    const SBrowserTextSource* KeepTextSource(const std::shared_ptr<SBrowserTextSource>& p)
    {
        if (m_TextSources.empty() || m_TextSources.back() != p)
            KeepTextSourceSlow(p);
        return p.get();
    }
    /// Room for n slots in all.
    void reserve(size_t n) { m_Slots.reserve(n); }
    /// Appends n new records in one block (throws std::bad_alloc and adds nothing on failure).
    void Append(size_t n);
    /// Appends a record made elsewhere, taking it over.
    void push_back(std::unique_ptr<CBrowserInfo> p);
    /// Appends an empty slot.
    void emplace_back()
    {
        Settle();
        m_Slots.emplace_back();
    }

    CSlot& operator[](size_t i) { return (Settle(), m_Slots[i]); }
    const CSlot& operator[](size_t i) const { return (Settle(), m_Slots[i]); }
    CSlot& front() { return (Settle(), m_Slots.front()); }
    const CSlot& front() const { return (Settle(), m_Slots.front()); }
    CSlot& back() { return (Settle(), m_Slots.back()); }
    const CSlot& back() const { return (Settle(), m_Slots.back()); }
    iterator begin() { return (Settle(), m_Slots.begin()); }
    iterator end() { return (Settle(), m_Slots.end()); }
    const_iterator begin() const { return (Settle(), m_Slots.begin()); }
    const_iterator end() const { return (Settle(), m_Slots.end()); }

private:
    static constexpr size_t kNoReset = static_cast<size_t>(-1);
    /// Makes the records still unmade and does the reset still waiting.
    void Settle() const
    {
        if (m_nUnmadeFrom < m_Slots.size())
            MakeRange(m_Slots.size());
        m_nUnmadeFrom = kNoReset;
        if (m_nResetFrom < m_Slots.size())
            ResetRange(m_nResetFrom, m_Slots.size());
        m_nResetFrom = kNoReset;
    }
    void ResetRange(size_t first, size_t end) const;
    /// Makes the unmade records up to slot `end` at least and every one a run has left a point for.
    void MakeRange(size_t end) const;
    void DropPoints() const
    {
        m_pPoints.reset();
        m_nPoints = 0;
        m_Runs.clear();
    }
    void KeepTextSourceSlow(const std::shared_ptr<SBrowserTextSource>& p);

    /// Room for records in one piece, made in order from the first; those that never held a text
    /// are released without a pass.
    class CBlock {
    public:
        explicit CBlock(size_t n);
        CBlock(CBlock&& o) noexcept
            : m_p(std::exchange(o.m_p, nullptr)), m_n(std::exchange(o.m_n, 0)),
              m_nMade(std::exchange(o.m_nMade, 0)), m_nTaken(o.m_nTaken)
        {}
        CBlock& operator=(CBlock&&) = delete;
        ~CBlock();
        CBrowserInfo* get() const { return m_p; }
        size_t size() const { return m_n; }
        /// The records made: the first made() of the block.
        size_t made() const { return m_nMade; }
        void SetMade(size_t n) const { m_nMade = n; }

    private:
        CBrowserInfo* m_p;
        size_t m_n;
        mutable size_t m_nMade = 0; ///< the records made, from the first
        uint64_t m_nTaken;          ///< CBrowserText::TimesTaken() when made
    };
    /// The first record ResetAll has not reached yet (kNoReset: none waits).
    mutable size_t m_nResetFrom = kNoReset;
    /// The first slot whose record is not made yet, in the last block, which ends the slots
    /// (kNoReset: every record is made).
    mutable size_t m_nUnmadeFrom = kNoReset;
    /// The points runs have left for the unmade records from slot m_nUnmadeFrom on (m_nPoints of
    /// them), each run's from its nFirst on.
    struct SRunPart {
        size_t nFirst;
        SRun run;
    };
    mutable std::unique_ptr<SRunPoint[]> m_pPoints;
    mutable size_t m_nPoints = 0;
    mutable std::vector<SRunPart> m_Runs;
    std::vector<CSlot> m_Slots;
    std::vector<CBlock> m_Blocks;
    std::vector<std::unique_ptr<CBrowserInfo>> m_Owned;
    std::vector<std::shared_ptr<SBrowserTextSource>> m_TextSources;
};

/// The pane's data that layouts and the view read and write.
class CSubViewState {
public:
    // --- axis ranges, per axis x, y, z ---
    std::array<float, 3> m_fDataMin{}, m_fDataMax{}; ///< extent of the plotted data
    std::array<float, 3> m_fFullMin{}, m_fFullMax{}; ///< data extent widened by the draw objects
    std::array<float, 3> m_fCurMin{}, m_fCurMax{};   ///< shown range (zooming changes only these)

    // --- frame, written by the layout while it draws ---
    std::array<float, 4> m_DataFrame{};   ///< data coordinates at the frame's left, top, right, bottom
    SDevRect m_rcFrame{};                 ///< the plot frame in device pixels
    SDevRect m_rcZoomFrame{};             ///< the rectangle dragged after Scale > Frame / Exact Frame
    std::array<float, 2> m_fConvFactor{}; ///< x and y pixels per data unit of the last drawing
    std::array<float, 2> m_fDataOrigin{}; ///< data coordinates of the frame's left-top corner
    std::array<int32_t, 2> m_nDevOrigin{};
    int32_t m_nFontSize = 0; ///< point size the drawing context chose for the last drawing

    // --- flags ---
    bool m_bRotateMode = false;
    bool m_bFrameMode = false;
    bool m_bAutoScaled = false;
    bool m_bZoomed = false;
    bool m_bFullScreen = false;
    bool m_bGraphic = true;     ///< graphic (not the numeric table) shown
    bool m_bHasMarkers = false; ///< points picked by nearest point, not by area
    bool m_bIsInfluencePlot = false;
    bool m_bShowJKSegments = false;
    bool m_bShowJKLimits = false;
    bool m_bShowCorrLoadings = false;
    bool m_bShowHotEllipse = false;
    bool m_bDrawing = false;
    bool m_bUpdateSiblings = true;
    bool m_bRemark = false; ///< re-apply the document's marking at the next drawing
    /// m_rcZoomFrame waits to become the shown range at the next drawing (set by the view when a
    /// frame drag ends; the pane clears it after that drawing).
    bool m_bRangePending = false;
    bool m_bPriXVar = false, m_bSecXVar = false;

    int32_t m_nPlotIDVariant = 0;
    int32_t m_nPickTolerance = 8;
    int32_t m_nScaleMode = 1;     ///< 1 Frame, 2 Exact Frame
    int32_t m_nPrevScaleMode = 1; ///< the scale mode held when the last frame drag began
    int32_t m_nNoOfComp = 0;
    std::array<int32_t, 3> m_nAxisType{1, 1, 1};

    // --- titles ---
    int32_t m_ePlotID = 0;
    std::string m_sTitle;
    std::array<std::string, 3> m_asAxisTitle;
    int32_t m_nHeaderCode = 0;
    std::string m_sHeaderText;

    // --- overlays ---
    CFloatArray m_UncertaintyLimits;
    std::array<float, 4> m_afEllipse{}; ///< first x, first y, second x, second y extreme

    // --- sample groups and markers (empty arrays: none) ---
    std::vector<int32_t> m_SamGrIndex;
    std::vector<float> m_SamGrValues;
    std::vector<std::string> m_SamGrNames;
    int32_t m_nGroupFlag = 0;
    std::vector<std::string> m_MarkerNames;
    int32_t m_nMarkerFlag = 0;

    // --- browser list: one record per identifiable point, plot by plot; a slot may be empty only
    // after a failed record creation ---
    CBrowserList m_BrowserList;

    bool HasSamGrArrays() const { return !m_SamGrIndex.empty() && !m_SamGrValues.empty(); }
    /// Shown range equals the full range exactly on all three axes.
    bool IsAutoScaled() const { return m_fCurMin == m_fFullMin && m_fCurMax == m_fFullMax; }
    int32_t GetNoOfBrowserRecords() const { return static_cast<int32_t>(m_BrowserList.size()); }
    /// Record k (0-based) or null (outside the list or an empty slot).
    CBrowserInfo* BrowserAt(int64_t k) const
    {
        return k >= 0 && k < static_cast<int64_t>(m_BrowserList.size())
                   ? m_BrowserList[static_cast<size_t>(k)].get()
                   : nullptr;
    }
    /// BrowserAt with the texts perhaps pending (for what writes the record or reads no text).
    CBrowserInfo* RecordAt(int64_t k) const
    {
        return k >= 0 && k < static_cast<int64_t>(m_BrowserList.size())
                   ? m_BrowserList[static_cast<size_t>(k)].Raw()
                   : nullptr;
    }
};

/// The pane's questions that layouts ask while they draw (rules over the pane's state, options and
/// document). Defaults are those of a pane without a document; CSubView answers them all.
class ISubViewQueries {
public:
    virtual ~ISubViewQueries() = default;
    /// The pane's state record; null for a layout without a pane.
    virtual CSubViewState* GetState() { return nullptr; }
    /// Group name of sample i (0-based) for the current grouping mode; empty for no group.
    virtual std::string GetSamGrName(int32_t /*i*/) const { return {}; }
    virtual int32_t GetSamGrIndex(int32_t /*i*/) const { return 0; }
    virtual float GetSamGrValue(int32_t /*i*/) const { return fMissing; }
    /// Marker name of sample i when the pane has marker names.
    virtual std::string GetMarkerName(int32_t /*i*/) const { return {}; }
    virtual bool HasMarkerNames() const { return false; }
    /// Limits of grouping by the value of a variable; FALSE when not in effect.
    virtual bool GetValOfVarLimits(float* /*pMin*/, float* /*pMax*/) { return false; }
    virtual bool IsAllowed(int32_t /*nCmd*/) { return false; }
    virtual bool HasSignificanceLimits() const { return false; }
    virtual bool DrawConnectionLine() const { return false; }
    virtual bool AllowRegressionLine() const { return false; }
    virtual bool AllowTargetLine() const { return false; }
    /// The Hotelling T2 ellipse rectangle in data units; FALSE when none is shown.
    virtual bool GetHotEllipse(CFloatRect& /*r*/) const { return false; }
    /// The uncertainty limit of X-variable nX (from 1).
    virtual float GetUncertaintyLimit(int32_t /*nX*/) const { return 0.0f; }
    /// Axis title 0 to 2.
    virtual std::string GetVectorText(int32_t /*nAx*/) const { return {}; }
    /// Whether the plot belongs to a three-way result.
    virtual bool IsThreeWayResult() const { return false; }
};
