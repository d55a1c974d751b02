#pragma once
// The common base of the viewer documents: the document data, up to seven plot panes (0 the whole
// viewer, 1 and 2 the halves, 3 to 6 the quarters), the marking of samples and variables and two
// modified states. The subclasses choose how plots are made.

#include "plotting/DocData.h"
#include "plotting/ViewerInterfaces.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/// Plot formats: how many panes a predefined plot occupies.
inline constexpr int32_t PV_SINGLE = 1, PV_DOUBLE = 2, PV_QUAD = 4;
inline constexpr int32_t MAX_SUBVIEWS = 7;

/// HIMETRIC units (2540 an inch) and pixels at a resolution, each rounded to the nearest whole
/// number (halves away from zero); a resolution below 1 gives 0 pixels per inch.
int32_t PixelsToHimetric(int32_t nPixels, int32_t nPpi);
int32_t HimetricToPixels(int32_t nHimetric, int32_t nPpi);

class CViewerDoc : public IViewerDocument {
public:
    /// Makes the panes of a document (the plot panes register a factory; tests give fakes).
    using PaneFactory = std::function<std::unique_ptr<IViewerPane>()>;
    /// Installs the factory of new panes; returns the previous one.
    static PaneFactory SetPaneFactory(PaneFactory f);

    CViewerDoc();
    ~CViewerDoc() override;
    CViewerDoc(const CViewerDoc&) = delete;
    CViewerDoc& operator=(const CViewerDoc&) = delete;

    // --- own virtual operations ---
    /// Resets the three vector selections and binds every pane to the document data.
    virtual bool InitDocument();
    virtual void CreateSubViews(bool bFlag);
    virtual bool IsReadOnly() const { return true; }
    virtual std::string GetExtraTitle() const { return {}; }
    /// Forwards to pane nSubView.
    virtual bool DoPlot(int32_t nPlotType, int32_t nSubView, bool bAdd);

    // --- IViewerDocument ---
    /// Kind 1 only while the document is a result viewer; kind 2 the document's modified flag.
    void SetModifiedState(int32_t nKind, bool bFlag) override;
    bool GetModifiedState(int32_t nKind) const override;
    bool IsRestoringPlots() const override { return m_bRestoringPlots; }
    CDocData& GetDocData() override { return m_DocData; }

    /// Checks m_nFirstSV <= n <= m_nLastSV ("CViewerDoc::GetSubView"); null then.
    IViewerPane* GetSubView(int32_t nSubNo) const;
    /// 0 to 6; another number changes nothing.
    void SetActiveSubView(int32_t n);
    int32_t GetActiveSubView() const { return m_nActiveSV; }
    void CopySubView(int32_t nFrom, int32_t nTo);
    /// The plots that succeeded of nNoOfPlots made in a pane; tells the user why others failed.
    int32_t CheckDonePlots(int32_t nNoOfPlots, int32_t nSubView);
    /// Shows a three-dimensional plot in pane 4 and its projections in panes 3, 5 and 6.
    void ProjectPlot(int32_t nSubView);
    void GetProjectedID(int32_t idPlot, int32_t nSubView);
    /// Copies the given vectors into the document data's slots (vec1 required).
    void SetPlotSel(const CSelVector* vec1, const CSelVector* vec2, const CSelVector* vec3);
    void GetPlotSel(CSelVector* vec1, CSelVector* vec2, CSelVector* vec3);
    /// The row or column (dimension 1) of slot nVecNo, a member of its index range.
    void SetVectorIndex(int32_t nVecNo, int32_t nIndex);

    // --- the window's arrangement ---
    int32_t GetFirstSV() const { return m_nFirstSV; }
    int32_t GetLastSV() const { return m_nLastSV; }
    /// The pane arrangements the window offers: a sum of PV_SINGLE, PV_DOUBLE and PV_QUAD (7 with
    /// seven panes, 1 with pane 0 alone, unless a document chose otherwise).
    int32_t GetViewFormat() const;
    void SetViewFormat(int32_t n) { m_nViewFormat = n; }
    /// Panes shown: bit k pane k; 0x80 halves or quarters stacked, 0x100 side by side.
    uint32_t GetPaneMask() const { return m_nPaneMask; }
    void SetPaneMask(uint32_t n) { m_nPaneMask = n; }
    /// The pane the window goes to when it opens.
    int32_t GetInitialSV() const { return m_nInitialSV; }
    void SetInitialSV(int32_t n) { m_nInitialSV = n; }
    /// The embedding extent in HIMETRIC units (2540 an inch).
    int32_t GetExtentX() const { return m_nExtentX; }
    int32_t GetExtentY() const { return m_nExtentY; }
    /// The extent becomes cx x cy screen pixels at the given pixels per inch (rounded to the
    /// nearest unit); sizes below 1 change nothing.
    void SetExtentFromClient(int32_t cx, int32_t cy, int32_t nPpiX, int32_t nPpiY);
    /// Kind 2 marks the document modified; kind 1 changes nothing here.
    void NotifyChange(int32_t nKind, bool bFlag);

    int32_t GetDocType() const { return m_nDocType; }
    int32_t GetNoOfSV() const { return m_nNoOfSV; }
    CSet& GetMarkedSams() { return m_MarkedSams; }
    CSet& GetMarkedXVars() { return m_MarkedXVars; }
    CSet& GetMarkedYVars() { return m_MarkedYVars; }
    CSet& GetMarkedPriXVars() { return m_MarkedPriXVars; }
    void SetShowPlotMessages(bool b) { m_bShowPlotMessages = b; }
    void SetRestoringPlots(bool b) { m_bRestoringPlots = b; }

    CDocData m_DocData;
    int32_t m_nFrameValue = 0;
    bool m_bSignifXMarked = false;

protected:
    std::array<std::unique_ptr<IViewerPane>, MAX_SUBVIEWS> m_apSubView;
    int32_t m_nFirstSV = 0, m_nLastSV = 0, m_nNoOfSV = 0, m_nActiveSV = 0;
    int32_t m_nDocType = 0;
    int32_t m_nPlotSV = 0;
    bool m_bResultModified = false;
    bool m_bModified = false;
    bool m_bShowPlotMessages = true;
    int32_t m_nViewFormat = 0;
    uint32_t m_nPaneMask = 1;
    int32_t m_nInitialSV = 0;
    int32_t m_nExtentX = 10160, m_nExtentY = 7620;
    bool m_bRestoringPlots = false;
    CSet m_MarkedSams, m_MarkedXVars, m_MarkedYVars, m_MarkedPriXVars;

    /// A new pane from the factory (null without one).
    static std::unique_ptr<IViewerPane> NewPane();
};
