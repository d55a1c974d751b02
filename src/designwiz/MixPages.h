#pragma once
// The pages of mixture and D-optimal designs after the variables: the model ("Define Model": the
// interaction and square classes as three-state boxes and the term list), the design purpose and
// the classical mixture design type with its number of mixture points.

#include "designwiz/WizPage.h"

#include <functional>
#include <string>
#include <vector>

class CSet;

/// Box ids of the effect classes.
inline constexpr int32_t IDC_MIX_INT_SQU = 1207, IDC_PROC_INT = 1208, IDC_PROC_SQU = 1209,
                         IDC_MIX_PROC_INT = 1210;
/// Three-state box states.
inline constexpr int32_t BOX_UNCHECKED = 0, BOX_CHECKED = 1, BOX_INDETERMINATE = 2;
/// The largest candidate count of a constrained or combined design.
inline constexpr int64_t MAX_CANDIDATE_POINTS = 10000;

/// Runs the term selection over a set of main variables 1..n carrying the model's terms (the
/// names of the variables, the number of mixture components first): true on OK, the set then
/// holds the chosen terms.
using TermDlgRunner = std::function<bool(CSet&, const std::vector<std::string>&, int32_t)>;

/// Whether the record's model holds a mixture interaction or square.
bool HasMixtureModelTerms(const CDesignDlgs& r);
/// Mixture points times the level count of every process variable not deleted, in 64 bits and
/// saturated (the product of many level counts passes any fixed width).
int64_t CountMixtureCandidates(const CDesignDlgs& r, int64_t nMixPoints);

class CDefineModelModel : public CGenPageModel {
public:
    explicit CDefineModelModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    /// A click on a class box.
    void OnEffectClass(int32_t nBox) { EffectClass(nBox, false, false); }
    void OnModify();
    void UpdateModelControls();

    /// State and enable of a box (1207..1210).
    int32_t BoxState(int32_t nBox) const { return m_anState[size_t(Slot(nBox))]; }
    bool BoxEnabled(int32_t nBox) const { return m_abEnabled[size_t(Slot(nBox))]; }
    /// The model's terms by name, cross terms first.
    std::vector<std::string> m_Terms;
    bool m_bSquaresAllowed = true;
    TermDlgRunner m_RunTermDlg;

private:
    static int32_t Slot(int32_t nBox)
    {
        return nBox >= IDC_MIX_INT_SQU && nBox <= IDC_MIX_PROC_INT ? nBox - 1207 : 0;
    }
    void EffectClass(int32_t nBox, bool bForceOn, bool bForceOff);
    void ShowIntSquEffects();
    /// The model's terms in numbers and what the boxes do.
    void ShowInfo();
    /// Counts the terms of a class: those in the model and all of them.
    void CountClass(int32_t nBox, int32_t& nSelected, int32_t& nTotal) const;
    bool IsMixProcComplete() const;
    int32_t NumMix() const;
    int32_t NumProc() const;

    int32_t m_anState[4] = {0, 0, 0, 0};
    bool m_abEnabled[4] = {true, true, true, true};
};

/// Purposes of a mixture design.
inline constexpr int32_t MIXPURPOSE_COVERAGE = 1, MIXPURPOSE_SCREENING = 2, MIXPURPOSE_OPTIMIZATION = 3;
inline constexpr int32_t IDC_PURPOSE_COVERAGE = 1212, IDC_PURPOSE_SCREENING = 1213,
                         IDC_PURPOSE_OPTIMIZATION = 1215;

class CDesignPurposeModel : public CGenPageModel {
public:
    explicit CDesignPurposeModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;

    void OnCoverage();
    void OnScreening();
    void OnOptimization();
    /// The purpose the buttons show (1..3; another value leaves them as they are).
    int32_t Purpose() const;

    bool m_bCoverageEnabled = true;
    bool m_bOptimizationEnabled = true;
    /// The model state last applied: -99 none yet, 0 no mixture interactions, 1 some.
    int32_t m_nLastApplied = -99;

private:
    /// What the chosen purpose gives and why a purpose is off.
    void ShowInfo();
    bool m_bFirst = true;
};

inline constexpr int32_t IDC_MIXTYPE_LATTICE = 1217, IDC_MIXTYPE_CENTROID = 1219, IDC_MIXTYPE_AXIAL = 1220;

class CMixDesTypeModel : public CGenPageModel {
public:
    explicit CMixDesTypeModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    void OnLattice();
    void OnCentroid();
    void OnAxial();
    void OnInterior(bool b);
    void OnEndPoints(bool b);
    /// The degree edit changed: 1..5 becomes the lattice degree.
    void OnDegree(int32_t n);
    /// The spin button moved to a position.
    void OnSpin(int32_t nPos);
    void OnReset();
    void Refresh();

    int32_t Kind() const;
    std::string m_sRecommended;
    int32_t m_nPoints = 0;
    int32_t m_nDegreeMin = 1, m_nDegreeMax = 5;
    int32_t m_nSpinMin = 0, m_nSpinMax = 4, m_nSpinPos = 0;
    bool m_bLatticeEnabled = true, m_bDegreeEnabled = true, m_bCentroidEnabled = true,
         m_bInteriorEnabled = true, m_bAxialEnabled = true, m_bEndPointsEnabled = true, m_bSpinEnabled = true;

private:
    void UpdatePoints();
    /// The chosen design with its points and the recommendation.
    void ShowInfo();
    bool NewOrModified() const;
};
