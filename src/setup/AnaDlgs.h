#pragma once
// The base of every two-way analysis set-up sheet, without windows: the sample set and the X, Y
// and Y-reference variable sets chosen among the table's sets (combos with "%s|[%i]" items), the
// members kept out beside them (keep-out edits showing positions within the chosen set), the
// sheet's working copies of the table's variable and sample properties and warning limits, the
// interaction and square terms of the X set, the pending validation of edited controls, and the
// write-back to the table on OK. Method sheets derive from it and supply their parts through the
// virtual operations; the window layer shows the pages by key and their control states.
//
// Page keys: 1 X variables, 2 Y variables, 3 Y-reference, 10 samples, 11 reference samples (keys
// below 4 are variable pages). Sets hold table numbers from 1; while the X set carries terms it
// also holds the members n+1 .. n+t (n variables in the table, t terms).

#include "datatable/RawData.h"
#include "matrix/ObjectWarnLimits.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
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
class CFloatArray;
class CResData;
class CWeightsDlg;

/// Page keys.
enum ESheetPageKey : int32_t {
    PAGE_XVARS = 1,
    PAGE_YVARS = 2,
    PAGE_YREF = 3,
    PAGE_SAMPLES = 10,
    PAGE_REFSAMPLES = 11,
};

/// Settings section of the sheets in the table's defaults.
inline constexpr const char* DIR_DIALOG_ANALYSIS = "DIALOG\\ANALYSIS";

class CAnaDlgs : public CAnaSheet {
public:
    /// Asks the user to pick members for a keep-out list: page key, the page's set, the members
    /// already kept out; true with the new kept-out members (table numbers) in the last argument.
    using KeepOutSelector = std::function<bool(CAnaDlgs&, int32_t nKey, const CSet& set, CSet& keptOut)>;
    static void SetKeepOutSelector(KeepOutSelector s);
    /// Lets the user choose the interaction and square terms of an X set (given without term
    /// members); true with the chosen terms in the set.
    using IntSquSelector = std::function<bool(CAnaDlgs&, CSet& xSet)>;
    static void SetIntSquSelector(IntSquSelector s);
    /// Runs the weights dialog over the page's variables (its model already opened on the sheet's
    /// working copies); true after OK, when the model has written the weights back.
    using WeightsEditor = std::function<bool(CAnaDlgs&, int32_t nKey, CWeightsDlg& dlg)>;
    static void SetWeightsEditor(WeightsEditor e);

    /// The table must be given ("CAnaDlgs::CAnaDlgs-1"); the application core's run-time context
    /// directory is used when there is one.
    CAnaDlgs(CRawData* pRawData, std::string sCaption, bool bUseDataDefaults, bool bSimpleMode,
             int32_t nSelectPage);
    ~CAnaDlgs() override;

    // --- what the manager reads after OK ---
    const CSet& GetSampleSet() const { return m_SamSet; }
    const CSet& GetXSet() const { return m_XSet; }
    virtual CSet GetYSet() const { return m_YSet; }
    virtual CSet GetKeptOutXSet() const { return m_KeptOutXSet; }
    virtual CSet GetKeptOutYSet() const { return m_KeptOutYSet; }
    virtual CSet GetKeptOutSampleSet() const { return m_KeptOutSamSet; }
    /// The reference samples kept out (the effects and response-surface sheets have one).
    virtual bool HasKeptOutRefSampleSet() const { return false; }
    virtual CSet GetKeptOutRefSampleSet() const { return CSet(); }

    // --- CSheetModel ---
    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;

    // --- accessors for the derived sheets and tests ---
    CRawData* GetRawData() const { return m_pRawData; }
    bool IsDesign() const { return m_bIsDesign; }
    bool IsSimpleMode() const { return m_bSimpleMode; }
    bool UseDataDefaults() const { return m_bUseDataDefaults; }
    int32_t GetWeightsMode() const { return m_nWeightsMode; }
    int32_t GetXSelection() const { return m_nXSelection; }
    int32_t GetYSelection() const { return m_nYSelection; }
    int32_t GetSampleSelection() const { return m_nSamSelection; }
    const CSet& GetYRefSet() const { return m_YRefSet; }
    const CSet& GetCategoryVars() const { return m_CatVars; }
    const CSet& GetMultiLevelCategoryVars() const { return m_MultiLevelCatVars; }
    const CSet& GetDesignVars() const { return m_DesignVars; }
    const CSet& GetLevelledVars() const { return m_LevelledVars; }
    /// The working copies; X-set terms are appended to the variables as elements n+1 .. n+t.
    opt::CVarPropsList& GetVarProps() { return m_VarProps; }
    opt::CSamPropsList& GetSamProps() { return m_SamProps; }
    CObjectWarnLimits& GetWarnLimits() { return m_WarnLimits; }
    /// The number of variables of the table (n of the term members).
    int32_t GetNumTableVars() const;

    // --- page sets (Algorithms of the base) ---
    /// The item text of a set as the combo shows it (X sets with terms: "+t").
    std::string ComboItemText(int32_t nKey, const CSet& set) const override;
    virtual void FillXPage(bool bFill);
    virtual void ChooseXSet(int32_t nPredefined, bool bFill);
    virtual void FillYPage(bool bFill);
    virtual void ChooseYSet(int32_t nPredefined, bool bFill);
    virtual void FillSamplePage(int32_t nKey, bool bFill);
    virtual void ChooseSampleSet(int32_t nKey, int32_t nPredefined, bool bFill);
    /// Takes the set at the position for the page; true when its name differs from the old one.
    bool SetSelectedSet(int32_t nKey, int32_t nSelection) override;
    /// The combo's choice becomes the page's set.
    void ApplySetSelection(int32_t nKey, bool bRefreshItem) override;
    /// "&Define...": the set editor over the table (variable sets on the variable pages, sample
    /// sets otherwise, the page's set shown first); after OK every page's combo offers the sets
    /// anew, the page's own selects the set chosen there, and a change sets SHEET_SETS_CHANGED.
    void OnDefineSet(int32_t nKey) override;
    void RefreshKeepOutEdit(int32_t nKey);
    /// The page's set (the Y-reference page too), for keys 1, 2, 3 and 10.
    virtual bool GetPageSet(int32_t nKey, CSet*& pSet);
    /// Applies the page's keep-out edit: 1 applied, 0 refused (focus back on the edit).
    int ApplyKeepOutEdit(int32_t nKey, bool& bChanged) override;
    /// Empty set: the page's message; all kept out: the "All ... kept out" message.
    bool CheckSetSelection(int32_t nKey, const CSet& set, const CSet& keptOut);
    /// The first checks of a sheet with X and sample pages: their marks cleared, then both
    /// pages' choices checked (CheckSetSelection); true when both passed.
    bool CheckXAndSampleSets();
    /// Offers to keep out the (multi-level) category variables of the set: 1 done or none, 0
    /// cancelled.
    /// Asks to keep `found` out of the page's set (sMessage with the positions for "%s"); on OK
    /// adds it to keptOut and answers 2, else 0.
    int AskToKeepOut(int32_t nKey, const std::string& sMessage, CSet& keptOut, const CSet& found);
    int RemoveCatVariables(int32_t nKey, const CSet& set, CSet& keptOut, bool bAllowKeepOut,
                           bool bNLevelOnly);
    bool IsDesignVarSet(const CSet& set, bool bStrict) const;
    void KeepMainVariablesIn();
    /// On a design with fewer than nAtLeast non-design variables: tells "Unable to run ..." and
    /// ends the sheet with Cancel (true).
    bool RefuseTooFewNonDesignVars(int32_t nAtLeast);
    bool IsMixtureFileType() const { return m_nFileTypeCode >= 1060 && m_nFileTypeCode <= 1063; }
    /// The weight line of a variable page.
    void UpdateWeightSummary(int32_t nKey);
    /// The weight line of the used members of a variable page.
    virtual std::string WeightSummaryText(int32_t nKey, const CSet& used);

    // --- interaction and square terms ---
    /// Adds or removes the members n+1 .. n+t of the set's terms.
    void AddTermMembers(CSet& set) const;
    void RemoveTermMembers(CSet& set) const;
    /// The values of the X set's terms, one row per sample of the table and one column per term;
    /// null without terms.
    std::unique_ptr<CFloatArray> CreateMatrixWithIntSquEffectsOnly() const;
    /// One sample row (bColumn false) or one variable column of the table; variable numbers above
    /// the table's width address the columns of `pExt`. `pRestrict` limits the positions.
    std::vector<float> GetMatrixData(const CFloatArray* pExt, bool bColumn, int32_t nNumber,
                                     const CSet* pRestrict) const;
    /// Adds the terms that use a kept-out main variable; true when any was added.
    bool AddTermsOfKeptOutMainVars(const CSet& set, CSet& keptOut) const;
    void ExtendKeepOutWithTerms(const CSet& set, int32_t nKey, bool bSilent);
    /// "I && S...": the chosen terms replace the table's X set (flag 0x0080) and the page takes
    /// the set again; false when cancelled (nothing changes).
    bool SelectIntSquEff();

    // --- OK ---
    /// The table's default sets follow the choices.
    void ApplyRawDataChoices();
    /// The table's properties become the sheet's copies.
    void SetPropertyLists();
    /// Warning limits into the table and the calculator.
    void SetWarningLimit(CResData& calc);
    /// Ends the sheet with OK: flag 0x8000, the interaction set and properties into the table.
    void FinishOk();
    /// Whether the named section of the run-time context remembers another table.
    bool IsContextFromOtherFile(const std::string& sSection);
    /// The table's defaults directory.
    CDirectory& GetDataDefsDir() { return m_pRawData->GetDataDefsDirectory(); }

protected:
    // --- CSheetModel ---
    void OnInitPage(int32_t nKey) override;
    const CSetList* PageSetList(int32_t nKey) const override;
    void NoteListedSet(int32_t nKey, const std::string& sName, int32_t nPos) override;

    // --- what method sheets supply ---
    virtual bool GetPredefinedSetName(int32_t /*nKey*/, std::string& sName)
    {
        sName.clear();
        return false;
    }
    /// 1 accepted; bEditing: while the user edits (not from the final checks).
    virtual int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing);
    virtual bool UsesIntSquEffects() const { return false; }
    /// One flag per member of the sample set: 1 calibration, 0 not.
    virtual std::vector<int32_t> GetCalibrationFlags();
    /// "&Select..." of a page (1157).
    void OnSelectKeepOut(int32_t nKey) override;
    /// "&Weights..." of a variable page (1160): the used members' weights in the working copies.
    void OnWeights(int32_t nKey);

    void SetMethod(int32_t n) { m_nMethod = n; }
    void SetWeightsMode(int32_t n) { m_nWeightsMode = n; }
    void SetMLRRestrictions(bool b) { m_bMLRRestrictions = b; }
    bool HasMLRRestrictions() const { return m_bMLRRestrictions; }

    CRawData* m_pRawData;
    CSet m_CatVars;
    CSet m_MultiLevelCatVars;
    CSet m_DesignVars;
    CSet m_LevelledVars;
    bool m_bNoCatDesignVars = false;
    bool m_bNoMultiLevelCatDesignVars = true;
    CSet m_XSet;
    int32_t m_nXSelection = -1;
    CSet m_YRefSet;
    int32_t m_nYRefSelection = -1;
    CSet m_YSet;
    int32_t m_nYSelection = -1;
    CSet m_SamSet;
    int32_t m_nSamSelection = -1;
    CSet m_KeptOutXSet;
    CSet m_KeptOutYSet;
    CSet m_KeptOutSamSet;
    opt::CVarPropsList m_VarProps;
    opt::CSamPropsList m_SamProps;
    CObjectWarnLimits m_WarnLimits;
    int32_t m_nPreferredXSelection = 0;
    int32_t m_nPreferredSamSelection = 0;

    bool m_bUseDataDefaults;
    int32_t m_nWeightsMode = 0;
    bool m_bIsDesign = false;
    bool m_bSimpleMode;
    bool m_bMLRRestrictions = false;

private:
    void ReadKeptOutFromProps(int32_t nKey);
    void SetKeepOutMarks(int32_t nKey);
};
