#pragma once
// The base of the set-up sheets over a three-way table, without windows: the X table (samples x
// primary x secondary variables, column (p - 1) * nSec + s), an optional two-way Y table chosen
// among the open data tables (by document, not by title), the sample, primary, secondary and Y
// sets chosen in combos ("%s|[%i]", item data = the set's place in its list) with their kept-out
// members (keep-out edits showing positions within the chosen set), working copies of the
// properties and warning limits, the data scans of the OK checks and the write-back on OK.
//
// Page keys: 2 Y variables, 3 primary, 4 secondary variables, 10 samples.

#include "appcore/OpenDataTables.h"
#include "datatable/Raw3DData.h"
#include "matrix/ObjectWarnLimits.h"
#include "options/PropsList.h"
#include "options/SamPropsList.h"
#include "options/VarPropsList.h"
#include "sets/Set.h"
#include "setup/AnaSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDirectory;
class CResData;

enum E3DPageKey : int32_t {
    PAGE3D_YVARS = 2,
    PAGE3D_PRIVARS = 3,
    PAGE3D_SECVARS = 4,
    PAGE3D_SAMPLES = 10,
};

/// Control ids of the three-way pages (the set combo, Define, Select, keep-out edit, weights line
/// and Weights button are those of the two-way pages: 1155 to 1160).
inline constexpr int32_t IDC3D_SET_COMBO = IDC_SET_COMBO;
inline constexpr int32_t IDC3D_DEFINE = IDC_DEFINE;
inline constexpr int32_t IDC3D_SELECT = IDC_SELECT_KEEPOUT;
inline constexpr int32_t IDC3D_KEEPOUT = IDC_KEEPOUT_EDIT;
inline constexpr int32_t IDC3D_WEIGHT_TEXT = IDC_WEIGHT_SUMMARY;
inline constexpr int32_t IDC3D_WEIGHTS = IDC_WEIGHTS;
/// page 2: the Y data-table combo
inline constexpr int32_t IDC3D_YDATA = 1161;
/// the sheet's own part of the regression sheet: "C&enter Data"
inline constexpr int32_t IDC3D_CENTER = 1161;
inline constexpr int32_t IDC3D_BROWSE = 1230;
inline constexpr int32_t IDC3D_INCLUDE_WEIGHTS = 1318;
inline constexpr int32_t IDC3D_MATCH_ROWS = 1320;
inline constexpr int32_t IDC3D_MATCH_NAMES = 1321;
inline constexpr int32_t IDC3D_YFILE_LABEL = 1019;
inline constexpr int32_t IDC3D_SET_LABEL = 1017;
inline constexpr int32_t IDC3D_NUM_PCS = IDC_NUM_PCS;
inline constexpr int32_t IDC3D_MODEL_NAME = IDC_EXTRA_EDIT;
inline constexpr int32_t IDC3D_FROZEN_EDIT = IDC_FROZEN_EDIT;
inline constexpr int32_t IDC3D_FROZEN_SELECT = IDC_FROZEN_SELECT;
inline constexpr int32_t IDC3D_ISSUE_WARNINGS = IDC_ISSUE_WARNINGS;
inline constexpr int32_t IDC3D_WARNING_LIMITS = IDC_WARNING_LIMITS;

inline constexpr const char* DIR_DIALOG_3DREG = "DIALOG\\3DREG_ANALYSIS";
inline constexpr const char* Y_DATA_NONE = "(none)";

class CAna3DDlgs : public CAnaSheet {
public:
    /// Picks kept-out members of a page's set (the set's members as the table numbers them); true
    /// with the new choice in `keptOut`.
    using KeepOutSelector = std::function<bool(CAna3DDlgs&, int32_t nKey, const CSet& set, CSet& keptOut)>;
    static void SetKeepOutSelector(KeepOutSelector s);
    /// "&Browse...": asks for a data file; true with its path.
    using DataFileChooser = std::function<bool(CAna3DDlgs&, std::string& sPath)>;
    static void SetDataFileChooser(DataFileChooser c);

    /// The X table must be given ("CAna3DDlgs::CAna3DDlgs 1"); the Y table only when the viewer
    /// recalculates (bRecalc).
    CAna3DDlgs(CRaw3DData* pRawXData, CRawData* pRawYData, std::string sCaption, bool bRecalc,
               int32_t nSelectPage);
    ~CAna3DDlgs() override;

    // --- what the manager reads after OK ---
    const CSet& GetSamSet() const { return m_SamSet; }
    const CSet& GetPriVarSet() const { return m_PriVarSet; }
    const CSet& GetSecVarSet() const { return m_SecVarSet; }
    virtual const CSet& GetYVarSet() const { return m_YVarSet; }
    virtual const CSet& GetSecKeepOut() const { return m_SecKeepOut; }
    virtual const CSet& GetPriKeepOut() const { return m_PriKeepOut; }
    virtual const CSet& GetYKeepOut() const { return m_YKeepOut; }
    virtual const CSet& GetSamKeepOut() const { return m_SamKeepOut; }
    CRaw3DData* GetRawXData() const { return m_pRawXData; }
    CRawData* GetRawYData() const { return m_pRawYData; }
    /// The Y table the analysis uses (the prediction sheet's only with its Y-reference included).
    virtual CRawData* GetAnalysisYData() const { return m_pRawYData; }
    int32_t GetAnalysisKind() const { return m_nAnalysisKind; }
    int32_t GetYDataSelection() const { return m_nYDataSelection; }
    const CSet& GetCatVarSet() const { return m_CatVarSet; }
    const CSet& GetNLevelCatVarSet() const { return m_NLevelCatVarSet; }
    const CSet& GetDesignVarSet() const { return m_DesignVarSet; }
    CObjectWarnLimits& GetWarnLimits() { return m_ObjectWarnLimits; }
    opt::CSamPropsList& GetSamProps() { return m_SamProps; }
    opt::CVarPropsList& GetSecVarProps() { return m_SecVarProps; }
    opt::CPriVarPropsList& GetPriVarProps() { return m_PriVarProps; }
    opt::CVarPropsList& GetYVarProps() { return m_YVarProps; }
    /// The open tables the Y combo offers, in its order.
    const std::vector<SOpenDataTable>& GetOfferedYTables() const { return m_yTables; }
    /// Keep-out sets the viewer hands over before a recalculation.
    void SetRecalcPriKeepOut(CSet set) { m_RecalcPriKeepOut = std::move(set); }
    void SetRecalcSecKeepOut(CSet set) { m_RecalcSecKeepOut = std::move(set); }

    // --- CSheetModel ---
    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    /// Ends with OK: flag 0x8000, unused terms dropped, IDOK.
    void OnOK() override;

    // --- pages and sets ---
    void FillPageCombo(int32_t nKey, bool bFill);
    void SelectPageSet(int32_t nKey, int32_t nPos, bool bFill);
    /// The set at the position becomes the page's; its kept-out members come from the page's
    /// property list. True when the set's name changed.
    bool SetSelectedSet(int32_t nKey, int32_t nNo) override;
    /// The combo's choice becomes the page's set.
    void ApplySetSelection(int32_t nKey, bool bRefreshItem) override;
    /// Applies the page's keep-out text: 1 applied, 0 refused (focus back on the edit).
    int ApplyKeepOutEdit(int32_t nKey, bool& bChanged) override;
    void RefreshKeepOutEdit(int32_t nKey);
    /// An empty set or one entirely kept out is told and refused (focus on the page).
    bool CheckPageSet(int32_t nKey, const CSet& set, CSet& keepOut);
    /// The chosen set positions become the tables' defaults.
    void StoreDefaultSets();
    /// Refills the Y data-table combo from the open tables.
    virtual void UpdateDatasheetCombo();
    /// The Y combo's entry becomes the Y table (or none).
    void OnSelChangeDataSheet();
    /// "&Define...", "&Select..." and "&Browse..." of the active page.
    void OnDefineSet(int32_t nKey) override;
    void OnSelectKeepOut(int32_t nKey) override;
    void OnBrowseButton();
    bool IsDesignVarSet(const CSet& set) const;

    // --- data scans (all numbers from 1) ---
    /// One column (bColumn) or row of the X (nKind != 2) or Y table's matrix, restricted to the
    /// positions of `pSubset` when given. A failure to read is told and answers false.
    bool GetMatrixData(int32_t nKind, bool bColumn, int32_t nVecNo, const CSet* pSubset,
                       std::vector<float>& out);
    /// Whether a scan since the last ClearReadFailure could not read its data.
    bool HasReadFailure() const { return m_bReadFailed; }
    void ClearReadFailure() { m_bReadFailed = false; }
    bool FindMissingVectors(int32_t nKind, bool bColumns, bool bAllMissing, const CSet& vectors, CSet& result,
                            const CSet* pPositions);
    /// Primary (nKind 3) or secondary (4) variables whose every column is flagged.
    bool FindMissingPriSecVars(int32_t nKind, bool bAllMissing, const CSet& priSet, const CSet& secSet,
                               CSet& result, const CSet* pSamples);
    /// Columns constant over the rows (the first considered value present); an empty row subset
    /// makes no vector constant.
    bool FindConstantVectors(int32_t nKind, const CSet& vectors, CSet& result, const CSet& rows);
    bool FindConstantPriSecVars(int32_t nKind, const CSet& priSet, const CSet& secSet, CSet& result,
                                const CSet& rows);
    /// Primary (nKind 3) or secondary (4) variables of the sets whose every column of the sets is
    /// flagged (added to result; true when it holds any).
    bool FindPriSecVars(int32_t nKind, const CSet& priSet, const CSet& secSet, CSet& result,
                        const std::function<bool(int32_t nCol)>& flagged);
    /// Offers to keep out the (N-level) category variables of the set: false when cancelled.
    bool RemoveCatVariables(int32_t nKey, const CSet& set, CSet& keepOut, bool bAllowKeepOut,
                            bool bNLevelOnly);
    /// Asks to keep out `found`: 2 applied, 1 declined (Yes/No/Cancel), 0 cancelled.
    int ConfirmKeepOut(int32_t nKey, const std::string& sMessage, CSet& shrink, CSet& keepOut,
                       const CSet& found, bool bYesNoCancel);
    /// The Y table's category variables.
    bool FindYCatVars(CSet& out) const;
    /// The sheet's properties into the tables (the primary list stays).
    void SetPropertyLists();
    void SetWarningLimit(CResData& res);
    /// One flag per member of the sample set: 1 calibration sample, 0 not.
    virtual std::vector<int32_t> GetCalibrationSampleFlags();
    /// Whether the section remembers another data file (then pages 3, 4, 2 and 10 are re-announced).
    bool IsOtherDataFile(const std::string& sSection);

protected:
    void OnInitPage(int32_t nKey) override;
    const CSetList* PageSetList(int32_t nKey) const override;
    bool IsSetListed(const CSet& set, int32_t nKey) override;
    void NoteListedSet(int32_t nKey, const std::string& sName, int32_t nPos) override;
    bool CanChooseYSet() override { return IsYIncluded(); }

    // --- what the derived sheets supply ---
    virtual std::string GetPreferredSetName(int32_t /*nKey*/) { return {}; }
    virtual bool IsYIncluded() const { return true; }
    /// With bHasEdit the page's keep-out text is validated; 1 passed.
    virtual int CheckSetSelection(const CSet& set, CSet& keepOut, bool bHasEdit, int32_t nKey, bool bEditing);
    virtual bool UsesIntSquTerms() const { return false; }
    virtual void LoadContext();
    virtual void SaveContext();
    /// The weight text of page 2, 3 or 4 from its "Include Weights" box.
    void ShowWeightText(int32_t nKey);
    void ShowWeightTexts();
    bool HasDuplicateYSampleNames() const;
    void OnMatchBySampleNames();

    bool IsTypeOffered(const CSet& set, int32_t nKey) const;
    void ClearYVarPage();
    void LoadYTable(CRawData* pY);
    std::string PageWord(int32_t nKey) const;
    const std::string& ContextSection() const { return m_sContextSection; }

    CRaw3DData* m_pRawXData;
    CRawData* m_pRawYData;
    bool m_bRecalc;
    int32_t m_nAnalysisKind = 0;
    CSet m_CatVarSet;
    CSet m_NLevelCatVarSet;
    CSet m_DesignVarSet;
    bool m_bNoNLevelDesignVars = true;
    CSet m_SecVarSet;
    int32_t m_nSecSetNo = -1;
    CSet m_PriVarSet;
    int32_t m_nPriSetNo = -1;
    CSet m_YVarSet;
    int32_t m_nYSetNo = -1;
    CSet m_SamSet;
    int32_t m_nSamSetNo = -1;
    CSet m_SecKeepOut;
    CSet m_PriKeepOut;
    CSet m_YKeepOut;
    CSet m_SamKeepOut;
    opt::CPriVarPropsList m_PriVarProps;
    opt::CVarPropsList m_SecVarProps;
    opt::CVarPropsList m_YVarProps;
    opt::CSamPropsList m_SamProps;
    CObjectWarnLimits m_ObjectWarnLimits;
    int32_t m_nPriSelPos = 0;
    int32_t m_nSecSelPos = 0;
    int32_t m_nSamSelPos = 0;
    int32_t m_nYDataSelection = -1;
    std::vector<SOpenDataTable> m_yTables;
    CSet m_RecalcPriKeepOut;
    CSet m_RecalcSecKeepOut;
    std::string m_sPrimaryKeepOut;
    std::string m_sSecondaryKeepOut;
    std::string m_sContextSection = DIR_DIALOG_3DREG;

private:
    bool m_bReadFailed = false;
};
