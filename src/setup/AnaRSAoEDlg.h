#pragma once
// The base of the two sheets that analyse designed experiments (analysis of effects, response
// surface) without windows: the page of the design's reference samples with its own set and
// keep-out, the cube samples, the list of estimated effects with the design's confounding on the
// X page, the warning buttons, and the refusal of designs these analyses cannot handle.

#include "setup/AnaDlgs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CObjectWarnLimits;

/// Control ids of the design-analysis sheets.
enum EDesignSheetControlId : int32_t {
    IDC_EFFECTS_LABEL = 1289,
    IDC_EFFECTS_HEADER = 1201,
    IDC_MAIN_AND_INT = 1084,
    IDC_MAIN_ONLY = 1083,
};

/// Sample kinds of a design's samples.
inline constexpr int32_t SAMKIND_CUBE = 1, SAMKIND_REFERENCE = 2, SAMKIND_STAR = 3, SAMKIND_CENTER = 4;

/// The sheets' name of the application in their messages.
inline constexpr const char* SHEET_APP_NAME = "Veltrane";

class CAnaRSAoEDlg : public CAnaDlgs {
public:
    /// The warning-limit dialog over the sheet's limits: the limits offered (mask), option flags;
    /// IDOK when the limits were changed in place. Installed by the window layer.
    using WarningLimitsRunner = std::function<int(unsigned nMask, unsigned nOptions, CObjectWarnLimits&)>;
    static void SetWarningLimitsRunner(WarningLimitsRunner r);

    CAnaRSAoEDlg(CRawData* pRawData, std::string sCaption, bool bUseDataDefaults, bool bSimpleMode,
                 int32_t nSelectPage);
    ~CAnaRSAoEDlg() override;

    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    int ApplyKeepOutEdit(int32_t nKey, bool& bChanged) override;
    bool GetPageSets(int32_t nKey, CSet*& pSet, CSet*& pKeptOut) override;
    bool GetPageSet(int32_t nKey, CSet*& pSet) override;
    bool SetSelectedSet(int32_t nKey, int32_t nSelection) override;
    bool HasKeptOutRefSampleSet() const override { return true; }
    CSet GetKeptOutRefSampleSet() const override { return m_KeptOutRefSamSet; }

    bool HasRefSamples() const { return m_bHasRefSamples; }
    const CSet& GetRefSampleSet() const { return m_RefSamSet; }
    const CSet& GetCubeSamples() const { return m_CubeSamples; }
    /// The number of design variables of the table (0 on a plain table).
    int32_t GetNumDesignVars() const;
    /// The lines of the estimated-effects list ("label|name").
    std::vector<std::string> GetEffectLines() const;
    /// Rebuilds the estimated-effects list.
    void NotifySetSelectChange();
    /// The confounding pattern's labels: main effects first (by variable), then interactions.
    std::vector<std::string> ConfoundingLabels() const;

protected:
    void OnInitPage(int32_t nKey) override;
    void OnSetChanged(int32_t nKey) override;
    bool UsesIntSquEffects() const override { return true; }
    /// The reference page's controls, filled (the subclasses call it for page 11).
    void InitRefPage();
    /// A design sheet's page: the reference page filled and focused, else the base's page; with
    /// bLockDesignSets the sample set and both pages' Define are fixed.
    void InitDesignPage(int32_t nKey, bool bLockDesignSets);
    /// Shows the reference keep-out after a change of it.
    void RefreshRefKeepOut();
    void OnWarningLimits(unsigned nMask);
    /// Offers to take the samples of `kind` out of the sample keep-out (sMessage with the program's
    /// name and their positions); false when the user cancels.
    bool RefuseKeptOut(const CSet& set, const CSet& kind, const char* sMessage);
    /// Offers to keep out the used Y variables that are constant (or uncontrolled too); false when
    /// the user cancels.
    bool KeepOutConflictingYVars(const CSet& set, bool bUncontrolledToo, const char* sMessage);
    /// The refusals at opening; true when the sheet ended.
    bool RefuseDesign();
    /// The pages of a design sheet: samples (nSamTemplate), the reference samples when there are,
    /// X and Y variables (with reference samples the short captions and the design X page, else
    /// nXTemplate).
    void AddDesignPages(int32_t nSamTemplate, int32_t nXTemplate);
    /// The set checks of the X, Y and sample pages and, when there are, the reference samples.
    bool CheckDesignSets();
    /// The members in use: samples, reference samples (none without), X and Y variables.
    struct SUsedSets {
        CSet sam, ref, x, y;
    };
    SUsedSets UsedDesignSets() const;
    /// Asks to keep out the X (page 1) or Y (page 2) variables with all values missing.
    int KeepOutAllMissingVars(int32_t nKey, const CSet& found);
    /// Asks to keep out the (reference) samples with missing data; sMethod names the analysis in
    /// "... cannot handle missing data" (AskToKeepOut's answer).
    int KeepOutMissingRefSamples(const std::string& sMethod, const CSet& found);
    int KeepOutMissingSamples(const std::string& sMethod, const CSet& found);
    /// OK of a design analysis with its calculator: the choices, warning limits and properties
    /// into the table, the kept-out members as positions (no reference set without reference
    /// samples, the X set without its terms), the context written, then FinishOk.
    void FinishDesignOk(std::unique_ptr<CResData> calc);
    /// The sheet's context into the run-time directory.
    virtual void WriteContextDir() {}

    CSet m_RefSamSet;
    CSet m_KeptOutRefSamSet;
    int32_t m_nRefSelection = -1;
    CSet m_CubeSamples;
    bool m_bHasRefSamples = false;
};
