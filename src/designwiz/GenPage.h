#pragma once
// The generate-design page of D-optimal designs and of classical mixture designs with process
// variables: the full factorial combination of the mixture points with the process levels, or a
// D-optimal selection of a requested number of points, run for four neighbouring sizes of which
// the two with the lowest condition numbers are offered.

#include "design/DoptArray.h"
#include "designwiz/WizPage.h"

#include <string>

inline constexpr int32_t IDC_GEN_FULLFACT = 1240, IDC_GEN_DOPT = 1241, IDC_GEN_SOL1 = 1225,
                         IDC_GEN_SOL2 = 1226;

class CGenerateDesignModel : public CGenPageModel {
public:
    explicit CGenerateDesignModel(CDesignDlgs* pMainObj);
    bool OnSetActive() override;
    int32_t OnWizardNext() override;
    int32_t OnWizardBack() override;

    /// The two radios: the full factorial combination (true) or the D-optimal selection.
    void OnFullFactorial(bool bFull);
    /// Runs the selection for the number of points the edit holds.
    void OnGenerate(int32_t nPoints);
    /// One of the offered solutions (1 or 2) becomes the chosen one.
    void OnSolution(int32_t n);
    void Refresh();

    bool IsFullFactorial() const;
    bool m_bFullEnabled = true, m_bDoptEnabled = true, m_bGenerateEnabled = true;
    bool m_bCountEnabled = true, m_bSolutionsEnabled = false;
    bool m_bSol1Enabled = false, m_bSol2Enabled = false;
    int32_t m_nChosen = 0;
    int32_t m_nPointsMin = 1, m_nPointsMax = 10000, m_nPoints = 1;
    /// The combination's count, -1 when the edit is empty.
    int64_t m_nCombination = -1;
    std::string m_sReplicates, m_sCenterLabel = "Number of Center Points:", m_sCenter;
    std::string m_sPointsLabel = "Design Points", m_sSol1, m_sSol2, m_sConditionRef;
    /// The number of points the last Generate ran with (the typed one, or the least the model
    /// takes when fewer were typed) and, when it differs from the typed one, why.
    int32_t m_nPointsUsed = 0;
    std::string m_sPointsNote;

private:
    /// The combination's size, what Generate does or the chosen solution.
    void ShowInfo();
    bool IsClassicalMixture() const;
    int64_t CombinationCount() const;
    int32_t TotalCenter() const;
    /// The forced rows of a run of size n.
    std::vector<int32_t> ForcedPoints(int32_t n, const CDoptArray& a, const std::vector<int32_t>& fixed,
                                      const std::vector<int32_t>& preferred) const;
    std::string SolutionText(const CDoptResult& s) const;
    /// Why a typed number below the page's least (the least number it generates around) was
    /// raised, with the sizes the selection ran (nFirst to nLast points).
    std::string RaisedNote(int32_t nTyped, int32_t nFirst, int32_t nLast) const;

    CDoptResult m_Sol[2];
    int32_t m_nLastN = 0;
};
