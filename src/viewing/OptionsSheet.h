#pragma once
// Edit > Options of a viewer without its windows: what the sheet reads of the active pane and its
// document, which pages it shows and which comes first, the marker layout and name parts the two
// pages share, and OK, which writes both pages into the pane's options, gives the pane its sample
// groups and stores the options as the user's defaults for the plot type.

#include "plotting/PlotTypes.h"
#include "viewing/SampleGroupingPage.h"
#include "viewing/ViewerOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMatrix;
class CRawData;
class CResData;
class CSubView;
class CViewerDefs;

/// What the sheet reads of the pane and its document.
struct SOptionsInputs {
    int32_t nPlotType = 0;
    int32_t nDocType = 0;
    int32_t nPlots = 0;
    bool bSamples = false;  ///< the first plot's points are samples
    bool bDesign = false;   ///< a result computed from a designed table
    bool bRespSurf = false; ///< a matrix plot of a response surface
    bool bConnLine = false;
    int32_t nBarGrouping = 0; ///< 1: bars of a line plot may be grouped
    CResData* pRes = nullptr;
    CRawData* pTable = nullptr;
    tagSGAllows allows;
};

/// The inputs of the pane (which must hold a plot).
SOptionsInputs ReadOptionsInputs(CSubView& sv);
/// Whether the Sample Grouping page belongs in the sheet of such a pane.
bool SampleGroupingApplies(const SOptionsInputs& in);

class COptionsSheetModel {
public:
    /// Builds and initialises the pages over the pane's options `o` (the pages may adjust it).
    /// A data viewer's table gets the matrices that grouping by a variable reads, until the sheet
    /// goes.
    COptionsSheetModel(CSubOpt& o, const SOptionsInputs& in);
    /// The matrices added to a data viewer's table leave it, whatever way the sheet ended.
    ~COptionsSheetModel();
    COptionsSheetModel(const COptionsSheetModel&) = delete;
    COptionsSheetModel& operator=(const COptionsSheetModel&) = delete;

    CGeneralOptionsModel& General() { return m_General; }
    CSamGroupOptionsModel& Grouping() { return m_Grouping; }
    /// The pane's plot can show sample groups: the sheet has a Sample Grouping page.
    bool GroupingApplies() const { return m_bGroupingShown; }
    /// The Sample Grouping page is in the sheet now (a line plot's layout takes it out and back).
    bool HasGroupingPage() const;
    /// 1 (Sample Grouping) when grouping is on, the page is shown and the layout is not Curve.
    int32_t FirstPage() const { return m_nFirstPage; }
    int32_t ActivePage() const { return m_nActive; }
    /// Another page comes to the front: the marker layout and Name parts go with it.
    void ActivatePage(int32_t nPage);
    /// OK would first ask about special symbols for more than 20 segments.
    bool AsksAboutSegments(int32_t nSegments) const;
    /// OK of the sheet: both pages into the pane's options `o` and the pane's groups into `out`;
    /// `o` stored as the user's defaults for the plot type (when `pDefs`). True when the plot
    /// layout changed, so that the pane changes its layout.
    bool Apply(CSubOpt& o, SSampleGroups& out, CViewerDefs* pDefs);

private:
    SOptionsInputs m_In;
    CGeneralOptionsModel m_General;
    CSamGroupOptionsModel m_Grouping;
    bool m_bGroupingShown = false;
    int32_t m_nLayoutBefore = 0;
    int32_t m_nFirstPage = 0, m_nActive = 0;
    std::vector<const CMatrix*> m_Added;
};

/// The pane takes the groups that OK computed (arrays of the pane's sample count).
void GiveSampleGroups(CSubView& sv, SSampleGroups&& groups);
