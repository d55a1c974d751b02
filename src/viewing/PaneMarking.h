#pragma once
// Marking by mouse and by the Mark commands. One marking action of a pane collects what it marked
// and unmarked in viewer numbering (samples 1..S; X-variables 1..X and Y-variables X+1..X+Y; the
// Y-variables of three-way results 1..Y), merges that into the result document's marked sets,
// lets every pane take the marks and tells the linked documents. The pane and the document are
// reached through small interfaces, so that the rules run over fakes as well as over CSubView and
// the result viewer document.

#include "plotting/PlotSurface.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBrowserInfo;
class CSubView;
class CViewerDoc;

/// The orientation of a plot of a pane.
enum class EMarkOrient { None, Samples, XVars, YVars };

/// Three-way result kinds whose Y-variables are numbered 1..Y: three-way PLS and its prediction.
inline constexpr int32_t FTC_THREEWAY_PLS = 1044, FTC_THREEWAY_PRED = 1032;
inline bool IsThreeWayKind(int32_t nFTC)
{
    return nFTC == FTC_THREEWAY_PLS || nFTC == FTC_THREEWAY_PRED;
}

/// What marking reads and writes of a pane.
class IMarkPane {
public:
    virtual ~IMarkPane() = default;
    virtual bool HasPlot() const = 0;
    virtual bool IsGraphical() const = 0;
    virtual int32_t PlotID() const = 0;
    /// The orientation of plot k (1-based; 1 the first plot).
    virtual EMarkOrient PlotOrientation(int32_t nPlotNo) const = 0;
    virtual bool ShowsXVariables() const = 0;
    virtual bool ShowsYVariables() const = 0;
    /// The pane shows three-way variables; the X-variable mode (0 none, 1 primary, 2 secondary).
    virtual bool IsThreeWayFlag() const { return false; }
    virtual int32_t XVarMode() const { return 0; }
    virtual SDevRect PlotRect() const = 0;
    virtual int32_t NoOfRecords() const = 0;
    /// Record k (0-based) or null; its name and label may not be made yet (marking reads neither).
    virtual CBrowserInfo* Record(int32_t k) = 0;
    /// The record under a client point, or null (never for plot types 14 and 15).
    virtual CBrowserInfo* HitTest(int32_t x, int32_t y) = 0;
    virtual bool IsExcluded(const CBrowserInfo&) const { return false; }
    virtual bool IsTestSample(const CBrowserInfo&) const { return false; }
    /// Sets the marked flag of the records found in `marked`, clears it for those in `unmarked`;
    /// false when the pane's orientation differs.
    virtual bool UpdateMarking(const CSet& marked, const CSet& unmarked, bool bSamOri, bool bVarOri) = 0;
};

/// The link of a document to its dependants.
class IMarkLink {
public:
    virtual ~IMarkLink() = default;
    virtual bool HasDependency(int32_t nKind) const = 0;
    virtual void NotifyMarkingType(bool bVariables, bool bSamples) = 0;
    virtual void NotifyMarking(const CSet& marked) = 0;
};

/// What marking reads and writes of a viewer document.
class IMarkDocument {
public:
    virtual ~IMarkDocument() = default;
    /// PM_PREDEFINED, PM_GENERAL or PM_DATA.
    virtual int32_t DocType() const = 0;
    /// The result's file type code (0 without a result).
    virtual int32_t ResultType() const = 0;
    virtual int32_t NoOfSamples() const = 0;
    virtual int32_t NoOfX() const = 0;
    virtual int32_t NoOfY() const = 0;
    /// Primary X-variables of a three-way result.
    virtual int32_t NoOfPriX() const = 0;
    virtual CSet& MarkedSamples() = 0;
    virtual CSet& MarkedX() = 0;
    virtual CSet& MarkedY() = 0;
    virtual CSet& MarkedPriX() = 0;
    /// The flag that the marking holds the significant X-variables only.
    virtual void SetSignificantMarked(bool b) = 0;
    virtual bool IsSignificantMarked() const = 0;
    virtual int32_t FirstPane() const = 0;
    virtual int32_t LastPane() const = 0;
    virtual IMarkPane* Pane(int32_t n) = 0;
    /// Redraws one pane with a redraw state (4 draw, 3 copy and marks, 1 marks only).
    virtual void RedrawPane(int32_t n, int32_t nState) = 0;
    virtual IMarkLink* Link() { return nullptr; }
};

/// The marking of one pane view: its four collected sets and the operations on them.
class CPaneMarking {
public:
    CPaneMarking(IMarkDocument& doc, IMarkPane& pane) : m_Doc(doc), m_Pane(pane) {}

    /// Empties the four collected sets.
    void Clear();
    /// Not excluded, drawn, and in a bi-plot (plot identity 82) of the first plot.
    bool CanMark(const CBrowserInfo& r) const;
    /// Sets or clears the flag, collects the record (vector number above 0) and draws or erases
    /// its mark when it is drawn.
    void MarkRecord(CBrowserInfo& r, bool bMark);
    /// Collects a record's number in viewer numbering (result viewer only).
    void Add(const CBrowserInfo& r, bool bMark);

    /// Marks every markable record whose point lies in the rectangle; the count marked.
    int32_t MarkInRect(const SDevRect& rect);
    /// Toggles the record under a point; false when there is none (or it cannot be marked).
    bool ToggleAt(int32_t x, int32_t y);
    /// The working parts of the Mark commands (each clears the sets first).
    void MarkTestSamplesOnly();
    /// Marks the samples whose selection entry is set; records past the selection are skipped.
    void MarkSamplesAdvanced(const std::vector<uint8_t>& selected);
    /// Marks the significant X-variables by their flags; records past the flags are skipped.
    void MarkSignificantVariables(const std::vector<uint8_t>& flags);
    void UnmarkAll();
    void ReverseMarking();
    /// Outliers Only with the result's outlier sets (Y-variables numbered after the X-variables).
    void MarkOutliers(const CSet& samples, const CSet& xVars, const CSet& yVars);

    /// Merge into the document, update every pane and pass the marking on.
    void Apply(bool bForceCopy);
    /// Update every pane and pass the marking on, without merging.
    void ApplyForOrientation(bool bSamOri, bool bVarOri);
    void Merge();
    void UpdateAllPanes(bool bSamOri, bool bVarOri, bool bForceCopy);
    void PassOn();
    /// The pane takes the document's marks (after its plot was rebuilt) and passes them on.
    void TakeFromDocument();

    const CSet& JustMarked() const { return m_JustMarked; }
    const CSet& JustUnmarked() const { return m_JustUnmarked; }
    const CSet& JustMarkedY() const { return m_JustMarkedY; }
    const CSet& JustUnmarkedY() const { return m_JustUnmarkedY; }
    IMarkPane& GetPane() const { return m_Pane; }
    IMarkDocument& GetDoc() const { return m_Doc; }

    /// Draws (true) or erases (false) the mark of a drawn record; none by default.
    std::function<void(const CBrowserInfo&, bool)> m_OnDrawMark;

private:
    bool IsResult() const;
    EMarkOrient FirstOrientation() const { return m_Pane.PlotOrientation(1); }

    IMarkDocument& m_Doc;
    IMarkPane& m_Pane;
    CSet m_JustMarked, m_JustUnmarked, m_JustMarkedY, m_JustUnmarkedY;
};

/// A CSubView seen by marking.
class CSubViewMarkPane : public IMarkPane {
public:
    explicit CSubViewMarkPane(CSubView& pane) : m_Get([p = &pane] { return p; }) {}
    /// The pane found anew at each call (a view's pane comes with its initialisation).
    explicit CSubViewMarkPane(std::function<CSubView*()> get) : m_Get(std::move(get)) {}
    bool HasPlot() const override;
    bool IsGraphical() const override;
    int32_t PlotID() const override;
    EMarkOrient PlotOrientation(int32_t nPlotNo) const override;
    bool ShowsXVariables() const override;
    bool ShowsYVariables() const override;
    bool IsThreeWayFlag() const override;
    int32_t XVarMode() const override;
    SDevRect PlotRect() const override;
    int32_t NoOfRecords() const override;
    CBrowserInfo* Record(int32_t k) override;
    CBrowserInfo* HitTest(int32_t x, int32_t y) override;
    bool IsTestSample(const CBrowserInfo& r) const override;
    bool UpdateMarking(const CSet& marked, const CSet& unmarked, bool bSamOri, bool bVarOri) override;
    CSubView* Get() const { return m_Get(); }

private:
    std::function<CSubView*()> m_Get;
};

/// A viewer document seen by marking; its panes are CSubViews. Redraws go to `redraw`.
class CViewerMarkDocument : public IMarkDocument {
public:
    CViewerMarkDocument(CViewerDoc& doc, std::function<void(int32_t, int32_t)> redraw,
                        IMarkLink* pLink = nullptr);
    ~CViewerMarkDocument() override;
    int32_t DocType() const override;
    int32_t ResultType() const override;
    int32_t NoOfSamples() const override;
    int32_t NoOfX() const override;
    int32_t NoOfY() const override;
    int32_t NoOfPriX() const override;
    CSet& MarkedSamples() override;
    CSet& MarkedX() override;
    CSet& MarkedY() override;
    CSet& MarkedPriX() override;
    void SetSignificantMarked(bool b) override;
    bool IsSignificantMarked() const override;
    int32_t FirstPane() const override;
    int32_t LastPane() const override;
    IMarkPane* Pane(int32_t n) override;
    void RedrawPane(int32_t n, int32_t nState) override;
    IMarkLink* Link() override { return m_pLink; }
    void SetLink(IMarkLink* p) { m_pLink = p; }

private:
    CViewerDoc& m_Doc;
    std::function<void(int32_t, int32_t)> m_Redraw;
    IMarkLink* m_pLink;
    std::vector<std::unique_ptr<CSubViewMarkPane>> m_Panes;
};
