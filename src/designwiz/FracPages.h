#pragma once
// The fraction page of a new fractional factorial design ("Design Type"): every fraction the
// generator table knows for the current variables, as rows of resolution and experiments, picked
// by resolution (radio buttons) or by size (spin button), with the generators and the confounding
// pattern of the pick. The pattern is computed on a later turn so the page shows first.

#include "designwiz/WizPage.h"

#include <array>
#include <cstdint>
#include <string>

/// Radio buttons of the fraction rows.
inline constexpr int32_t IDC_FRAC_PB = 1033, IDC_FRAC_RES3 = 1038, IDC_FRAC_RES4 = 1039, IDC_FRAC_RES5 = 1040,
                         IDC_FRAC_RESHIGH = 1043, IDC_FRAC_FULL = 1037;

/// Texts of the confounding pane.
inline constexpr const char* kCalculatingConfoundings = "Calculating confoundings...";
inline constexpr const char* kFullFactorialConfounding =
    "Full Factorial Design:\r\nAll main effects and all interactions of any order\r\nmay be estimated "
    "independently.";

class CFracFactTypeModel : public CGenPageModel {
public:
    struct SRow {
        /// 0 not offered, -1 full factorial, else the resolution of the fraction.
        int32_t nResolution = 0;
        int32_t nExperiments = 0;
        /// The radio button of the row, 0 when not offered.
        int32_t nRadio = 0;
    };
    static constexpr int32_t kRows = 8, kFullRow = 7;

    explicit CFracFactTypeModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    /// A resolution radio button: 3, 4, 5, or -1 for the full factorial.
    void SelectResolution(int32_t nResolution);
    /// The spin button moved to a position: the nearest offered row that way, else back.
    void OnSpin(int32_t nPos);
    /// The deferred pattern computation; does nothing unless one is pending.
    void ComputePattern();
    bool IsPatternPending() const { return m_bPending; }
    /// The first row with that resolution (0 after an internal error).
    int32_t GetIndexFromResolution(int32_t nResolution) const;

    const SRow& Row(int32_t i) const { return m_Rows[size_t(i)]; }
    int32_t GetSel() const { return m_nSel; }
    /// The radio button checked (0 without a selection).
    int32_t CheckedRadio() const { return m_nSel >= 0 ? Row(m_nSel).nRadio : 0; }
    /// Whether a radio button is enabled; the higher-resolution one only for the selected row.
    bool IsRadioEnabled(int32_t nId) const;
    /// The experiments of the selected row, 0 without a selection.
    int32_t Experiments() const { return m_nSel >= 0 ? Row(m_nSel).nExperiments : 0; }
    /// The Roman numeral beside the higher-resolution button, "..." when it is off.
    std::string m_sHigherLabel = "...";
    std::string m_sConfPatt;

private:
    void InitFractionTable();
    void Select(int32_t nIndex, int32_t nResolution, bool bByResolution);
    void ShowConfPattAndInfo();
    /// The number of design variables not marked deleted.
    int32_t NumVars() const;

    std::array<SRow, kRows> m_Rows{};
    int32_t m_nSel = -1;
    bool m_bPending = false;
    int32_t m_nCacheRes = 0, m_nCacheExp = 0, m_nCacheVars = 0;
    std::string m_sCache;
};
