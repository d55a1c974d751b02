#pragma once
// The data plot viewer: plots selected rows or columns of an editor document's table (or one
// plane of a three-way table as a matrix) in one pane. It never opens or saves a file and stays
// linked to the editor document it plots: a change of the table's values, names, sets, size or
// title is re-read and plotted again, and the viewer closes itself when its data can no longer
// be plotted.

#include "appcore/DataViewerDoc.h"
#include "appcore/DocLinkHandler.h"
#include "appcore/DocTemplate.h"
#include "plotting/VectorSpec.h"
#include "sets/Set.h"
#include "viewer/ViewerDoc.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CDatViewerDoc;
class CEditorDoc;
class CRaw3DData;
class CRawData;

/// The link of a data viewer to the editor document whose table it plots (document id 6).
class CDatVwDocLinkHandler : public CDocLinkHandler {
public:
    explicit CDatVwDocLinkHandler(CDatViewerDoc& rDoc) : m_rDoc(rDoc) {}

    /// The viewer is retitled "%s - %s" after its mother, then the dependents hear of it.
    void NOTIFY_NewTitle(CDocLinkHandler* pSender, const std::string& sTitle) override;
    /// The table and sets are read again; data that no longer suit the plot close the viewer
    /// (after a message), and its hidden sets leave the mother.
    void NOTIFY_NewSize(CDocLinkHandler* pSender, int32_t nNumCols, int32_t nNumRows) override;
    void NOTIFY_SamChanged(CDocLinkHandler* pSender, int32_t nSamNo) override;
    void NOTIFY_VarChanged(CDocLinkHandler* pSender, int32_t nVarNo) override;
    void NOTIFY_ValueChanged(CDocLinkHandler* pSender, int32_t nSamNo, int32_t nVarNo) override;
    void NOTIFY_NewVarName(CDocLinkHandler* pSender, int32_t nVarNo, const std::string& sName) override;
    void NOTIFY_NewSamName(CDocLinkHandler* pSender, int32_t nSamNo, const std::string& sName) override;
    void NOTIFY_DataChanged(CDocLinkHandler* pSender) override;
    /// The mother's table is about to go: the viewer stops reading it.
    void OnMotherDetached() override;

private:
    CDatViewerDoc& m_rDoc;
};

/// Hints the data viewer sends its views.
inline constexpr int32_t HINT_DATVIEW_PLOT = 0, HINT_DATVIEW_TITLE = 200;

class CDatViewerDoc : public CViewerDoc, public CCoreDoc, public IDataViewerDoc {
public:
    CDatViewerDoc();
    ~CDatViewerDoc() override;

    /// Takes a two-way table to plot: the vectors of set 1 over the members of set 2 (labels are
    /// the names the caller gives). Checks "CDatViewerDoc::SetupRawDataInfo 1" to "3" (given), "4"
    /// (a plot type), "5" (set 1 a sample or a variable set) and "6" (as many vectors as the type
    /// plots, line and matrix plots aside); false after a failed check.
    bool SetupRawDataInfo(CRawData* pRawData, const CSet* pSelSet1, const std::string& sSetName1,
                          const CSet* pSelSet2, const std::string& sSetName2, int32_t nPlotType);
    /// Takes plane `nPlaneNo` (from 1) of a three-way table: a table of its own holds a copy of
    /// the plane. Checks "CDatViewerDoc::SetupRaw3DDataInfo 1" (given), "2" (a plane), "3" (a matrix
    /// plot), "4" (the plane exists) and "5" (it has cells).
    bool SetupRaw3DDataInfo(CRaw3DData* pRawData, int32_t nPlaneNo, int32_t nPlotType);

    /// The title becomes the vectors' file name; the vectors are built, the grouping prepared and
    /// the plot made. True when it was.
    bool InitDocument() override;
    void CreateSubViews(bool bReinit) override;
    /// Plots anew in the one pane: "Not Implemented" for a type the viewer does not draw.
    bool PerformPlot();
    /// Builds the vector descriptions of the plot from the two sets.
    void FormatPlotVectors();
    bool RePlot();
    /// A change of the mother's table: kind 0 the whole table, 1 sample, 2 variable, 3 one cell,
    /// 4 a sample's name, 5 a variable's name. The plot is made again when the change touches it.
    void EdDocChanged(int32_t nKind, int32_t nSamNo, int32_t nVarNo);
    /// The mother's current table (a three-way plane is copied again).
    void UpdateRawData();
    /// The two sets read again from the mother by their names (emptied when gone).
    void UpdateScope();
    /// Whether the sets still suit the plot type.
    bool IsValidScope() const;
    /// Copies plane `nPlaneNo` of a three-way table into a two-way table of its size.
    static void Copy3DData(int32_t nPlaneNo, const CRaw3DData* pSrcData, CRawData* pDstData);
    /// The plane as a set of one sample (plane of a sample) or one variable.
    CSet GetPlaneSet() const;
    /// The title as the vectors' file name.
    const std::string& GetNameText() const { return m_DocData.m_sFileName; }
    /// The editor document plotted, or null.
    CEditorDoc* GetMotherDoc() const;
    /// Removes the viewer's hidden sets from the mother.
    void RemoveScopesFromMother();

    int32_t GetPlotType() const { return m_nPlotType; }
    const CSet& GetVectorSet1() const { return m_EdVectorSet1; }
    const CSet& GetVectorSet2() const { return m_EdVectorSet2; }
    const std::string& GetLabel(int32_t n) const { return m_asLabel[static_cast<size_t>(n - 1)]; }
    int32_t GetNoOfVec() const { return m_nNoOfVec; }
    int32_t GetNumEdVectors() const { return m_nEdVectors; }
    bool OwnsData() const { return m_pOwnData != nullptr; }
    int32_t Get3DMode() const { return m_n3DMode; }
    int32_t GetPlaneNo() const { return m_nPlaneNo; }
    CRawData* GetPlotData() const { return m_DocData.m_pRawData; }
    CDatVwDocLinkHandler& GetLink() { return m_Link; }
    /// "Data Plot Viewer".
    static const char* GetTypeText() { return "Data Plot Viewer"; }

    /// What the views do on a hint (the window layer installs it).
    void SetViewUpdater(std::function<void(int32_t)> f) { m_ViewUpdater = std::move(f); }
    void UpdateViews(int32_t nHint);

    // --- CCoreDoc ---
    /// The first plot; a plot that fails leaves the viewer open with an empty pane.
    bool OnNewDocument() override;
    /// Detaches from the mother, closing the dependents.
    void PrepareClose() override;
    /// PrepareClose, then the template closes the document and its frame.
    void OnCloseDocument() override;
    void OnTitleChanged() override { UpdateViews(HINT_DATVIEW_TITLE); }

    // --- IDataViewerDoc ---
    bool AttachToMother(CCoreDoc* pMotherDoc, CRawData* pRawData, const CSet& rSelection, const CSet& rScope,
                        int32_t nPlotType) override;
    bool AttachToMother3D(CCoreDoc* pMotherDoc, CRaw3DData* pRawData, int32_t nPlaneNo,
                          int32_t nPlotType) override;

private:
    friend class CDatVwDocLinkHandler;
    bool DoDatPlot();
    /// The mother editor document; null after a failed check (tags `sTag` " 1" and " 2").
    CEditorDoc* CheckedMotherDoc(const char* sTag) const;
    /// Drops the borrowed table (the mother goes).
    void DropBorrowedData();
    /// Points the first vector at one member of set 1 (line plots draw one curve per member).
    bool SetCurveIndex(int32_t nMember);

    int32_t m_nPlotType = 0;
    CSet m_EdVectorSet1;
    CSet m_EdVectorSet2;
    std::array<std::string, 4> m_asLabel;
    int32_t m_nEdVectors = 0;
    int32_t m_nNoOfVec = 1;
    std::array<CVectorSpec, 3> m_aVecSpec;
    int32_t m_nSubView = 0;
    std::unique_ptr<CRawData> m_pOwnData;
    int32_t m_n3DMode = 0;
    int32_t m_nPlaneNo = 0;
    std::function<void(int32_t)> m_ViewUpdater;
    // Last: it detaches first when the document goes.
    CDatVwDocLinkHandler m_Link;
};

/// The template of the data viewers.
class CDatViewerDocTemplate : public CKestMultiDocTemplate {
public:
    explicit CDatViewerDocTemplate(std::string sDocString = "Dataset Plot")
        : CKestMultiDocTemplate(std::move(sDocString))
    {}

protected:
    std::unique_ptr<CCoreDoc> NewDocument() override { return std::make_unique<CDatViewerDoc>(); }
};
