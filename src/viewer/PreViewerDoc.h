#pragma once
// The viewer of one analysis result. A result reaches it from a finished analysis (handed over in
// memory) or from a result file; the document owns it from then on, knows which variables the
// result kept, guards the result's companion files against other writers while it is open and
// prepares what the predefined plots need.

#include "base/FileLock.h"
#include "platform/Archive.h"
#include "plotting/ResDepOpt.h"
#include "store/KeptWork.h"
#include "store/SubOpt.h"
#include "viewer/PlotDispatch.h"
#include "viewer/RespSurf.h"
#include "viewer/ResultProps.h"
#include "viewer/ViewerDoc.h"
#include "viewer/ViewerMenus.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDataEventLog;
class CDirectory;
class CFloatArray;
class CMatrixInfo;
class CRaw3DData;
class CRawData;
class CResData;
class CSubView;

/// A variable range: the used members, their count and the smallest and largest one (an empty
/// range is (empty, 0, -1, -1)).
struct SVarRange {
    CSet m_Set;
    int32_t m_nCount = 0;
    int32_t m_nFirst = -1;
    int32_t m_nLast = -1;
    /// The members 1..n minus the kept-out set; a count below 1 gives the empty range.
    void Fill(int32_t n, const CSet& keptOut);
    void Clear() { *this = SVarRange(); }
};

class CPreViewerDoc : public CViewerDoc {
public:
    CPreViewerDoc();
    ~CPreViewerDoc() override;

    /// The document takes the result over (a null result fails "CPreViewerDoc::SetResultDataPtr").
    void SetResultDataPtr(std::unique_ptr<CResData> pResData);
    CResData* GetResult() const { return m_DocData.m_pResData; }

    /// A result from memory titled sTitle: never written, warnings locked, then InitDocument.
    bool OnNewDocument(const std::string& sTitle);
    /// Opens a result file; false (after telling the user, or after the user's No) when it cannot.
    /// Nothing of a failed open remains: no result, no lock.
    bool OnOpenDocument(const std::string& sPath);
    /// Once: counts, variable ranges, look-ups, result options, panes. A failure is reported
    /// ("Initialization of document failed") and the result deleted.
    bool InitDocument() override;
    /// The first plot of a PCA, PCR, PLS1 or PLS2 result: pane 0 shows the scores of the scores
    /// record's general choice (without a record, components 1 and 2) with the sample names; false
    /// when the result has no such plot or it failed.
    bool MakeFirstPlot();
    /// Releases every companion file.
    void OnCloseDocument();
    void CreateSubViews(bool bFlag) override;
    bool IsReadOnly() const override { return m_bReadOnly; }
    int32_t GetNumXVar() const { return m_DocData.m_nNumXVar; }

    /// The viewer's own stored fields: the file type code and the result class, both as 32-bit
    /// integers (a class of -1 comes back as -1). Loading changes nothing unless both were read.
    void SerializeViewerFields(plat::CArchive& ar);
    void SetResultClass(int32_t n) { m_nResultClass = n; }

    bool IsInitialized() const { return m_bIsInitialized; }
    int32_t GetFTC() const { return m_nFTC; }
    int32_t GetResultClass() const { return m_nResultClass; }
    int32_t GetNoOfY() const { return m_nNoOfY; }
    bool HasAnovaTable() const { return m_bHasAnovaTable; }
    const SVarRange& GetXVarRange() const { return m_XVarRange; }
    const SVarRange& GetYVarRange() const { return m_YVarRange; }
    const SVarRange& GetPriXVarRange() const { return m_PriXVarRange; }
    const SVarRange& GetXVarRange3D() const { return m_XVarRange3D; }
    CResDepOpt& GetResDepOpt() { return m_ResDepOpt; }
    CSubOpt& GetSubOpt() { return m_SubOpt; }
    const CFileLock& GetNotesLock() const { return m_NotesLock; }
    const CFileLock& GetLogLock() const { return m_LogLock; }
    const CFileLock& GetResultLock() const { return m_ResultLock; }
    const CFileLock& GetWarningsLock() const { return m_WarningsLock; }
    const CFileLock& GetDefaultsLock() const { return m_DefaultsLock; }
    /// Lets go of the notes and log files for the time of a file dialog that may open them: the
    /// locks held are released; the answer names them (bit 1 notes, bit 2 log) for
    /// RetakeNotesAndLogLocks.
    uint32_t ReleaseNotesAndLogLocks();
    /// Takes the released locks again, those not held by then; false when one could not be taken
    /// (another program holds the file now).
    bool RetakeNotesAndLogLocks(uint32_t nReleased);
    /// Lets go of the companion locks held on any of `files` (the same file by canonical path) for
    /// the time of a save by another document; the answer names them (bit 1 notes, 2 log, 4 result,
    /// 8 warnings, 16 defaults) for RetakeLocks.
    uint32_t ReleaseLocksOn(const std::vector<std::string>& files);
    /// Takes the locks named by `nReleased` again, those not held by then; false when one could not
    /// be taken.
    bool RetakeLocks(uint32_t nReleased);

    /// The result viewers that exist in this process (user-interface thread only).
    static std::vector<CPreViewerDoc*> OpenViewers();
    /// Whether the result shown is the one of the file `sPath` (the same file by canonical path).
    bool ShowsResultFile(const std::string& sPath) const;
    /// The result file's event log, and with `pSelTrans` its selected transformations and the
    /// number of input variables, were rewritten by a model sheet: the result takes them, so that
    /// its later saves write what the file holds. The result's changed state stays as it was.
    void TakeRewrittenTransformations(const CDataEventLog& log, const CSet* pSelTrans, int32_t nNumInputVars);

    /// Chooses the significance level (0 none, 1 to 6: 0.1, 0.5, 1, 5, 10, 25 %); a classification
    /// result's class limits are computed anew.
    void SetSignificanceLevel(int32_t nLevel);
    /// The class limits of a classification result at the chosen level, one row per class model in
    /// the result's order: leverage limit, residual-distance limit and that limit relative to the
    /// model's S0 (missing when S0 is 0).
    void CalcClassSignificance();

    /// The existing file of a name, found ignoring the letter case of its last component; "" when
    /// there is none.
    static std::string FindCompanionFile(const std::string& sExactName);

    // --- plot dispatch and preparation ---
    /// Makes plot idPlot (1 to 29) by its registered builder with nSubView as the chosen pane;
    /// nPlotFormat receives the builder's format. Then the View menu follows the pane and the plot
    /// identity of every pane is recorded in the result's defaults. False when no plot was made.
    bool PerformPlot(int32_t idPlot, int32_t nSubView, bool bAdd, int32_t& nPlotFormat);
    /// Prepares pane nSubView for a default plot with the user's defaults and makes it the
    /// document's plot pane; the default line-plot and matrix-plot layouts come back.
    void SetupDefaultPlot(int32_t nSubView, int32_t& nLayout1V, int32_t& nLayoutMat);
    /// The result class, the two allowed flags and the records that apply, re-initialised.
    void InitPlotDlgStructs();
    void ReadExplainedVariance();
    void PrepareSampleGrouping();
    /// The record of a family, or null when none is registered (valid after InitPlotDlgStructs).
    IPlotSelRecord* GetSelRecord(ESelRecord eRecord) const;
    /// The families re-initialised for the result, in their order.
    const std::vector<ESelRecord>& GetActiveSelRecords() const { return m_ActiveRecords; }
    bool IsXAllowed() const { return m_bXAllowed; }
    bool IsYAllowed() const { return m_bYAllowed; }
    /// The pane a default plot or a restore chose.
    int32_t GetPlotSV() const { return m_nPlotSV; }
    /// Builds the pane's plot of a plot type from up to three vector descriptions (none for table
    /// plots) with bAdd; with bFinal the failed plots are reported (CheckDonePlots).
    bool DoPrePlot(int32_t nPlotType, const CVectorSpec* pSpecs, int32_t nSpecs, int32_t nSubView, bool bAdd,
                   bool bFinal);
    /// Redraws one pane after a change of components (nothing is recorded in the defaults).
    void ReplotSubView(int32_t nPlotType, const std::array<CVectorSpec, 3>& specs, int32_t nSubView,
                       bool bAdd);

    // --- response surfaces ---
    /// Copies the response-surface choices into the document data: those of the plot, or with
    /// bOverview the response of the result's options (response 1, told to the user, when the
    /// text names none) with the overview's axes, ranges and centre values.
    void SetupParametersRS(const SRSurfChoices& sel, bool bOverview);
    /// Lays out the grid of the surface type and evaluates the model at its 625 nodes; false
    /// (no values) when the constraints leave no region, which the user is told.
    bool MakeResponseSurface2D();
    /// The grid builders: the main columns of the used main X variables, the missing mask, ranges,
    /// transform, border (one vertex per row) and the fixed variables in the header; false when
    /// the region is empty.
    bool CreateRSProcessCoords(CFloatArray& grid, const CSet& usedMainXVars, int32_t nX1, int32_t nX2);
    bool CreateRSMixtureCoords(CFloatArray& grid, const CSet& usedMainXVars, int32_t nX1, int32_t nX2,
                               int32_t nX3);
    bool CreateRSMixProcCoords(CFloatArray& grid, const CSet& usedMainXVars, int32_t nX1, int32_t nX2);
    /// Reverses the border when its first three vertices turn counter-clockwise or lie on a line.
    void CheckConstraintsBorder();
    /// The choices of the last SetupParametersRS (the overview's axes filled in).
    const SRSurfChoices& GetRSurfChoices() const { return m_RSurf; }
    bool HasRSurfParameters() const { return m_bRSurfSet; }

    // --- saving and closing ---
    /// The Save As file dialog: takes the default name and folder, gives the chosen path; false
    /// when the user cancelled. Installed by the program; without one Save As saves nothing.
    using SaveAsPrompt = std::function<bool(const std::string& sDefaultName, const std::string& sDefaultDir,
                                            std::string& sPath)>;
    /// Installs the program's dialog and what follows a Save As to a new path (the notice to the
    /// program's windows); each returns the previous one.
    static SaveAsPrompt SetSaveAsPrompt(SaveAsPrompt f);
    static std::function<void(CPreViewerDoc&)> SetAfterSaveAs(std::function<void(CPreViewerDoc&)> f);
    /// File > Save: Save As for a result never saved, else the silent save. False when nothing
    /// was saved.
    bool OnFileSave();
    /// Save is offered while the document may be written and holds what its files do not.
    bool CanFileSave() const;
    /// Whether the viewer holds what its files do not: a result modified since its last save, or,
    /// in a document that may be written, panes that differ from those it opened with or last saved.
    bool HasUnsavedChanges() const;
    /// File > Save As; true after a save under a new path.
    bool OnFileSaveAs();
    /// The full save: the result file with its companions under sPath; the companions are locked
    /// again (the new ones after success, the old ones after a failure).
    bool OnSaveDocument(const std::string& sPath);
    /// Rewrites the notes, log and defaults companions of a saved result when it is modified;
    /// never for a read-only document. False after a failure (told to the user).
    bool SilentSave();
    /// Asked before the viewer closes: false keeps it open (Cancel, a cancelled Save As, a failed
    /// silent save).
    bool SaveModified();
    /// Before a close that cannot be refused (the end of the session): a modified result is saved
    /// without a question or a file dialog, one with a file silently, one never saved under a free
    /// name taken exclusively (TakeFreeFileName) of the name and folder Save As proposes. A result
    /// that could not be kept stays modified. Afterwards SaveModified asks nothing. With `sFolder`
    /// a result never saved goes there.
    SKeptWork KeepForForcedClose(const std::string& sFolder);
    /// The lowest format number that can hold the result: 16 (20 for a Micro model) raised by the
    /// events of its log.
    int32_t ComputeFormatNumber() const;
    /// The result file's title, or for a result never saved the document's title.
    std::string GetTitle() const;

    // --- result properties, outliers and marking ---
    /// A new properties record of the result: its notes and log, the counts shown, and edit
    /// permissions only for a document that may be written.
    std::unique_ptr<SResultProps> CreateFileProps() const;
    /// Takes the accepted changes back into the result (nothing for a read-only document).
    void UpdateFromFileProps(const SResultProps& props);
    /// Shows the properties sheet modally on a page with a title; true when the user accepted.
    using FilePropsEditor =
        std::function<bool(SResultProps& props, int32_t nPage, const std::string& sTitle)>;
    /// Installs the program's properties sheet; returns the previous one.
    static FilePropsEditor SetFilePropsEditor(FilePropsEditor f);
    /// File > Notes: the properties sheet on its Notes page.
    void OnFileNotes();
    /// The outliers of the result's object warnings within the components considered; each set
    /// may be null. No warnings give empty sets; a damaged warnings file is told to the user.
    void GetOutlierSets(CSet* pXSet, CSet* pYSet, CSet* pSamSet, CSet* pXIndSet, CSet* pYIndSet);
    /// Marks the outlying samples and the badly described variables.
    void MarkOutliers();
    /// The marking of the data table's editor: the document's marking sets follow it, and every
    /// pane with a plot but nSkipPane takes it; `changed` receives the panes whose marks changed.
    void UpdateMarkingFromLink(const CSet& marked, CSet& changed, int32_t nSkipPane);

    // --- Task commands from the marking of the active pane ---
    /// Where an extracted table goes (the application core's new editor document).
    using TableOpener = std::function<void(std::unique_ptr<CRawData> pTable)>;
    /// Opens the set-up sheet of the result's analysis on a rebuilt table and runs it.
    using RecalcRunner = std::function<void(CPreViewerDoc& doc, CRawData& table)>;
    static TableOpener SetTableOpener(TableOpener f);
    static RecalcRunner SetRecalcRunner(RecalcRunner f);
    /// Opens the three-way sheet of the result's analysis on a rebuilt X table (and the Y table
    /// when the path passes one) with the primary and secondary X-variables to keep out, and runs it.
    using Recalc3DRunner = std::function<void(CPreViewerDoc& doc, CRaw3DData& xTable, CRawData* pYTable,
                                              const CSet& keepOutPri, const CSet& keepOutSec)>;
    static Recalc3DRunner SetRecalc3DRunner(Recalc3DRunner f);
    /// Task > Extract Data From Marked / Unmarked: a new table of the chosen items.
    void OnTaskExtractMarked();
    void OnTaskExtractUnmarked();
    /// Task > Recalculate With / Without Marked: the analysis sheet on the whole table with the
    /// unmarked (or marked) items kept out.
    void OnTaskRecalcWithMarked();
    void OnTaskRecalcWithoutMarked();
    /// Commands 970 and 971: the analysis again with the marked (unmarked) variables passified.
    void OnTaskRecalcWithPassifiedMarked();
    void OnTaskRecalcWithPassifiedUnmarked();

    // --- default plot and remembered panes ---
    /// Fills the panes of a freshly initialised viewer: the default plot of its class, or for
    /// PCA, PLS1 and PLS2 results of a user who remembers plot settings the remembered panes.
    void DoDefaultPlot();
    /// Rebuilds the seven panes from the stored state; false (nothing changed) when no stored pane
    /// that fits the result can be rebuilt. A stored pane that does not fit is left out alone: the
    /// default plot shows in its place.
    bool RestoreViewerSettings();
    /// Writes the stored state of every pane that holds a plot (PCA, PLS1 and PLS2 results); the
    /// result counts as modified when the panes differ from what the viewer showed or last saved.
    void SaveViewerSettings();
    /// Whether a stored pane's numbers fit the result (components, variables, samples, panes).
    bool CheckStoredPane(const SStoredPane& p) const;
    /// The vectors and record values that the rebuild of a stored pane sets directly.
    void DeriveRebuild(SStoredPane& p) const;
    /// What would be stored for pane n; false for a pane without a plot.
    bool CollectPane(int32_t n, SStoredPane& p) const;

    // --- menus and tool bar ---
    /// The Plot menu of the result's kind.
    CMenuItems SetupPlotMenu() const { return PlotMenuItems(m_nResultClass); }
    /// The Source popup of a pane (empty after the check "CPreViewerDoc::BuildSourceMenu" for a pane
    /// outside the document's).
    CMenuItems BuildSourceMenu(int32_t nSubView) const;
    /// Rebuilds the Source popup and the source tool bar for a pane and tells the listener.
    void SetupViewMenu(int32_t nSubView);
    void UpdateSourceToolBar(int32_t nSubView);
    const CMenuItems& GetSourceMenu() const { return m_SourceMenu; }
    const CToolPositions& GetSourceToolBar() const { return m_SourceToolBar; }
    /// What the viewer frame does when the Source popup or tool bar of the document changed.
    using MenuListener = std::function<void(CPreViewerDoc&)>;
    void SetMenuListener(MenuListener f) { m_MenuListener = std::move(f); }
    /// The shared Window sub-menus were handed over: from then on no result viewer reports them.
    static void ReleaseSharedMenus();
    static bool HasSharedMenus();

private:
    /// The active pane as a plot pane (null when it is none).
    CSubView* ActivePane() const;
    void RunExtraction(bool bMarked);
    void RunRecalculation(bool bKeepMarked);
    /// The three-way forms of the extractions and recalculations (results 1044 and 1032).
    void ExtractMarked3D(bool bMarked);
    void RecalcWithMarked3D(bool bWithMarked);
    bool IsThreeWayMarkingResult() const;
    void RunPassifiedRecalculation(bool bUnmarked);
    /// The scores of components 1 and 2 into the first two vector slots, from the matrix itself.
    bool FirstScoresFromMatrix();
    bool DoOpen(const std::string& sPath);
    void DoInit();
    void UnlockAll();
    void DropResult();
    /// Save As with the path `choose` gives for the proposed name and folder.
    bool SaveAsChosen(const SaveAsPrompt& choose);

    bool m_bHasAnovaTable = false;
    SVarRange m_XVarRange, m_PriXVarRange, m_XVarRange3D, m_YVarRange;
    int32_t m_nResultClass = -1;
    int32_t m_nFTC = 0;
    CResDepOpt m_ResDepOpt;
    CSubOpt m_SubOpt;
    int32_t m_nNoOfY = 0;
    bool m_bXAllowed = false, m_bYAllowed = false;
    bool m_bIsInitialized = false;
    CFileLock m_NotesLock, m_LogLock, m_ResultLock, m_WarningsLock, m_DefaultsLock;
    bool m_bReadOnly = false;
    /// The end of the session has taken what could be kept: the close asks nothing.
    bool m_bKeptForForcedClose = false;
    CSet m_WorkSet1, m_WorkSet2;
    std::array<std::unique_ptr<IPlotSelRecord>, NUM_SEL_RECORDS> m_apSelRecord;
    std::vector<ESelRecord> m_ActiveRecords;
    std::unique_ptr<CResData> m_pResult;
    CMenuItems m_SourceMenu;
    CToolPositions m_SourceToolBar;
    MenuListener m_MenuListener;
    /// The panes' state as shown after opening or as last saved.
    std::string m_sShownState;
    std::string ShownStateDigest() const;
    /// Gives pane n the draw items stored with it (a damaged field is told and left out).
    void RestoreDrawings(const CDirectory& dir, int32_t n);
    /// Draw items stored with a pane for a plot it does not show: kept, per pane, with the plot
    /// they belong to, given back when the pane shows that plot and saved until then.
    struct SKeptDrawings {
        int32_t nPlotID = 0;
        std::vector<uint8_t> items;
    };
    std::array<std::vector<SKeptDrawings>, MAX_SUBVIEWS> m_aKeptDrawings;
    /// Reads the kept draw items of pane n and, when nOwnPlotID is not 0 (the plot the pane was
    /// saved with, not shown again), the pane's own items as that plot's.
    void KeepStoredDrawings(const CDirectory& dir, int32_t n, int32_t nOwnPlotID);
    /// Gives pane n the kept draw items of the plot it shows, when it has none of its own.
    void GiveBackKeptDrawings(int32_t n);
    /// The default plot of the result's class in its pane (the document's plot pane then).
    void MakeDefaultPlot();
    /// The draw items of pane n after a default plot: its own when it shows nStoredID, the plot it
    /// was stored with, again; kept with their plot otherwise.
    void SettleDefaultDrawings(const CDirectory& dir, int32_t n, int32_t nStoredID);

    /// One ", name = value" entry of a fixed variable (nListed entries before it).
    void AppendFixedHeaderRS(int32_t nListed, int32_t v, bool bLetter, const CMatrixInfo* pXRaw);
    /// The fixed used main variables' columns (coded from -1 to 1 with bCoded) and header entries.
    void FillFixedColumnsRS(CFloatArray& grid, const CSet& used, const std::vector<bool>& varied,
                            bool bCoded);
    SRSurfChoices m_RSurf;
    bool m_bRSurfSet = false;

    void StampFormatNumber();
    /// Locks the result file and its existing companions under a path (old locks released).
    void LockCompanions(const std::string& sPath);
    /// Writes "SubView", "PlotID" and "ActiveView" of the seven pane directories.
    void WritePaneIDs(int32_t nActive);
};
