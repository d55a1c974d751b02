#pragma once
// The parameter dialogs of Modify > Transform without windows: derivatives (Savitzky-Golay, Norris,
// Norris gap, gap-segment), smoothing (Savitzky-Golay, moving average, median and Gaussian filters),
// normalisation, noise, spectroscopic conversions, SNV, baseline and centre-and-scale. Each is the
// scope pattern of EditScopeDlg.h with its own fields; the public members are what the opener sets
// before and reads after OK.

#include "editdlgs/EditScopeDlg.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

/// Control ids of the transformation dialogs.
enum ETransDlgControl : int32_t {
    IDC_SG_DERIV_ORDER = 38029,
    IDC_SG_LEFT = 38061,
    IDC_SG_RIGHT = 38062,
    IDC_SG_POINTS = 38063,
    IDC_SG_POLY = 38066,
    IDC_SG_LEFT_SPIN = 38136,
    IDC_SG_RIGHT_SPIN = 38137,
    IDC_SG_POINTS_SPIN = 38138,
    IDC_SG_POLY_SPIN = 38140,
    IDC_SG_SYMMETRIC = 38800,
    IDC_SG_SEPARATE = 38801,
    IDC_SG_POINTS_TEXT = 44005,

    IDC_SEGMENT = 38073,
    IDC_SEGMENT_SPIN = 38143,
    IDC_DIFFERENCE = 38049,
    IDC_DIFFERENCE_SPIN = 38133,
    IDC_GAP = 39083,
    IDC_GAP_SPIN = 38501,
    IDC_FILTER_SEGMENT = 38420,
    IDC_FILTER_SEGMENT_SPIN = 38421,

    IDC_NORM_AREA = 35003,
    IDC_NORM_UNIT = 35004,
    IDC_NORM_MEAN = 38111,
    IDC_NORM_MAX = 38110,
    IDC_NORM_RANGE = 38118,
    IDC_NORM_PEAK = 35005,
    IDC_NORM_PEAK_SPIN = 38500,
    IDC_NORM_PEAK_VAR = 38501,
    IDC_NORM_PEAK_NAME = 38502,
    IDC_NORM_SELECT = 38299,

    IDC_NOISE_PROP = 38067,
    IDC_NOISE_ADD = 38072,

    IDC_SPEC_ABS_REFL = 38088,
    IDC_SPEC_REFL_ABS = 38119,
    IDC_SPEC_KUBELKA = 38120,
    IDC_SPEC_WN_NM = 38422,
    IDC_SPEC_NM_WN = 38423,
    IDC_SPEC_UNIT_IN_NAME = 38424,

    IDC_BASE_OFFSET = 38220,
    IDC_BASE_CORRECTION = 38221,
    IDC_BASE_GROUP = 38160,
    IDC_BASE_FIRST_LABEL = 38146,
    IDC_BASE_FIRST_VAR_LABEL = 38174,
    IDC_BASE_FIRST = 38041,
    IDC_BASE_FIRST_SPIN = 38129,
    IDC_BASE_FIRST_NAME = 38040,
    IDC_BASE_SECOND_LABEL = 38147,
    IDC_BASE_SECOND_VAR_LABEL = 38175,
    IDC_BASE_SECOND = 38043,
    IDC_BASE_SECOND_SPIN = 38130,
    IDC_BASE_SECOND_NAME = 38042,

    IDC_CS_MEAN = 39106,
    IDC_CS_SCALE = 39110,
};

inline constexpr const char* kDerivCellRefusal =
    "The selected vector(s) contain locked cells, missing data or "
    "levelled/mixture variables.\nDerivation can not be performed on "
    "such vectors";

// ---- Savitzky-Golay ----------------------------------------------------------------------------

/// The part both Savitzky-Golay dialogs share: a symmetric window of an odd number of points or
/// separate left and right counts, and the polynomial order.
class CSGolayDlgBase : public CEditScopeDlg {
public:
    int32_t nPolyOrder = 0;
    int32_t nLeftPoints = 1;
    int32_t nRightPoints = 1;
    int32_t nSmoothPoints = 3;
    int nSpinDelta = 0;

    /// Whether the separate counts (38801) are chosen.
    bool IsSeparate() const { return IsChecked(IDC_SG_SEPARATE); }

protected:
    CSGolayDlgBase(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, int32_t nMaxPoints);
    void InitOwn() override;
    void OnEditChange(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    int OnSpinDelta(int32_t nSpinId, int nStep) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    void OnOwnClick(int32_t nId) override;
    /// The checks of the polynomial order and the window (4, 5 and 6); false after a refusal.
    bool CheckWindow();
    void ShowPoints();
    /// The symmetric window of the smoothing-points field: at least 3, odd (an even number gives
    /// the one below), moved by a pending spin step; left and right half of it. With bWriteBack
    /// the field shows the number taken, else it keeps what is being typed.
    void TakePoints(bool bWriteBack);

    int32_t m_nMode = 0;
    int32_t m_nMaxPoints;
};

class CDerivateSGolayDlg : public CSGolayDlgBase {
public:
    CDerivateSGolayDlg();
    /// 1 to 4: the selected entry of 38029 plus 1, set on OK.
    int32_t nDerivOrder = 1;

protected:
    bool DoOK() override;
};

class CSmoothSGolayDlg : public CSGolayDlgBase {
public:
    CSmoothSGolayDlg();

protected:
    bool DoOK() override;
};

// ---- segment smoothing ---------------------------------------------------------------------------

class CSmoothMovAvgDlg : public CEditScopeDlg {
public:
    CSmoothMovAvgDlg();
    int32_t nSegmentSize = 3;
    /// Odd, 3 to 32001.
    void NormalizeSegment();

protected:
    void InitOwn() override;
    void OnFieldLeft(int32_t nId) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    bool DoOK() override;
};

/// The median and Gaussian filters (one behaviour, their own texts).
class CFilterSmoothDlg : public CEditScopeDlg {
public:
    int32_t nSegmentSize = 3;

protected:
    CFilterSmoothDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, const char* sCellRefusal,
                     const char* sFewVars);
    void InitOwn() override;
    int OnSpinDelta(int32_t nSpinId, int nStep) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    void OnFieldLeft(int32_t nId) override;
    bool DoOK() override;

    const char* m_sCellRefusal;
    const char* m_sFewVars;
};

class CMedianFilterDlg : public CFilterSmoothDlg {
public:
    CMedianFilterDlg();
};

class CGaussianFilterDlg : public CFilterSmoothDlg {
public:
    CGaussianFilterDlg();
};

// ---- Norris derivatives --------------------------------------------------------------------------

class CDerivateNorrisDlg : public CEditScopeDlg {
public:
    CDerivateNorrisDlg();
    int32_t nSegmentSize = 3;
    int32_t nDifference = 2;
    /// An odd segment size of 3 to 32001 and the difference one less.
    void NormalizeParams();

protected:
    void InitOwn() override;
    void OnFieldLeft(int32_t nId) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    bool DoOK() override;
};

/// The two gap derivatives: an order list and a gap (the gap-segment one a segment too).
class CGapDerivDlgBase : public CEditScopeDlg {
public:
    int32_t nDerivOrder = 2;
    int32_t nGapSize = 1;
    int nSpinDelta = 0;

protected:
    using CEditScopeDlg::CEditScopeDlg;
    /// A field's own correction runs on a spin step at once and on typed digits when the field is
    /// left (a typed 13 passes through 1).
    void OnEditChange(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    /// The correction of a gap (or segment) field.
    virtual void Correct(int32_t nId) = 0;
    int OnSpinDelta(int32_t nSpinId, int nStep) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    void OnOwnComboSelect(int32_t nId) override;
    int32_t OrderFromCombo() const;
    void AddOrderList();
};

class CDerivateNorrisGapDlg : public CGapDerivDlgBase {
public:
    CDerivateNorrisGapDlg();

protected:
    void InitOwn() override;
    void OnVarSetChanged() override;
    void Correct(int32_t nId) override;
    bool DoOK() override;
};

class CDerivateGapSegmentDlg : public CGapDerivDlgBase {
public:
    CDerivateGapSegmentDlg();
    int32_t nSegmentSize = 0;

protected:
    void InitOwn() override;
    void OnVarSetChanged() override;
    void Correct(int32_t nId) override;
    bool DoOK() override;
};

// ---- normalisation, noise, spectroscopic ---------------------------------------------------------

class CNormalizeDlg : public CEditScopeDlg {
public:
    CNormalizeDlg();
    int32_t nNormType = 0;
    /// A position within the chosen variable set (1: its first member).
    int32_t nPeakVar = 1;
    /// The table number of the peak variable, set on OK (0 beyond the set).
    int32_t nPeakVarNo = 0;
    /// The names of all variables of the table, in table order (the opener's).
    std::vector<std::string> cVarNames;
    void SetVariableNames();

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnVarSetChanged() override;
    void OnFieldLeft(int32_t nId) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    bool DoOK() override;
    void EnablePeak();
    void ClampPeak();
};

class CNoiseDlg : public CEditScopeDlg {
public:
    CNoiseDlg();
    float fPropNoise = 3.0f;
    float fAddNoiseSDev = 0.0f;

protected:
    void InitOwn() override;
    bool DoOK() override;
};

class CSpecTransDlg : public CEditScopeDlg {
public:
    CSpecTransDlg();
    int32_t nTransType = 0;
    bool bIncludeUnitInName = false;
    /// The chosen variables whose names are no wavenumbers or wavelengths (unit conversions).
    CSet cUnconvertedVars;

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    bool DoOK() override;
};

// ---- SNV, baseline, centre and scale -------------------------------------------------------------

class CSNVDlg : public CEditScopeDlg {
public:
    CSNVDlg();

protected:
    bool DoOK() override;
};

class CBaselineDlg : public CEditScopeDlg {
public:
    CBaselineDlg();
    bool m_bOffset = false;
    bool m_bCorrection = false;
    /// Positions within the chosen variable set.
    int32_t m_nFirstKey = 0;
    int32_t m_nSecondKey = 0;
    /// The table numbers at those positions, set on OK.
    int32_t m_nFirstVar = 0;
    int32_t m_nSecondVar = 0;
    std::vector<std::string> m_cVarNames;
    /// 2 both, 0 the offset, 1 the linear correction.
    int GetBaselineType() const;
    void SetVariableNames();

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    void OnVarSetChanged() override;
    bool DoOK() override;
    void ResetKeys();
    void EnableCorrection();
};

class CCenterScaleDlg : public CEditScopeDlg {
public:
    CCenterScaleDlg();
    bool m_bMeanCenter = false;
    bool m_bStdDeviationScale = false;
    /// 2 both, 0 mean centring, 1 scaling.
    int GetCenterScaleType() const;

protected:
    bool DoOK() override;
};
