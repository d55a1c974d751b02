/*
 * Lays out the designs possible for the current variables as eight rows of resolution and run
 * count and keeps one of them picked. Activating the page rebuilds the rows and finds the earlier
 * choice again through the resolution and cube sample count in the shared CDesignDlgs. Radio
 * buttons and the spin button both end in Select, which stores the resolution at once, while the
 * run count is stored when the page is left. Picking a fraction only marks its pattern as pending;
 * ComputePattern fills in the generators and the confounding text later.
 */
#include "designwiz/FracPages.h"

#include "base/Assert.h"
#include "base/Hourglass.h"
#include "design/Generators.h"
#include "matrix/VarLevel.h"
#include "numeric/MathUtils.h"
#include "sets/VarWord.h"

#include <algorithm>

CFracFactTypeModel::CFracFactTypeModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6007, "Design Type", 6111)
{}

int32_t CFracFactTypeModel::NumVars() const
{
    return m_pMainObj->GetNumDesVars(NUM_TOTAL, true);
}

bool CFracFactTypeModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    InitFractionTable();
    return true;
}

void CFracFactTypeModel::InitFractionTable()
{
    CDesignDlgs& r = *m_pMainObj;
    m_Rows = {};
    m_nSel = -1;
    m_bPending = false;
    m_sHigherLabel = "...";
    const int32_t n = NumVars();
    if (r.AllDesVarsTwoLevel()) {
        if (n <= 2) {
            // The full factorial of the two-level variables.
            m_Rows[kFullRow] = {-1, int32_t(1) << std::max(n, 0), 0};
        } else if (n <= MAX_FRAC_DVARS) {
            CFracDsgGenerators table;
            table.Initialize();
            bool bHasResV = false;
            // Row i stands for 2^(i+1) runs, so row 3 is the 16-run fraction. ComputePattern reads
            // the generators back with the same pair of indices, n - 1 and i, so the rows must
            // keep this order and stay below kFullRow.
            for (int32_t i = 0; i < MAX_FRAC_LOGSAMPLES; ++i) {
                m_Rows[size_t(i)] = {table.GetResolution(n - 1, i), int32_t(1) << (i + 1), 0};
                bHasResV = bHasResV || m_Rows[size_t(i)].nResolution == 5;
            }
            if (n <= 7 && !bHasResV)
                m_Rows[kFullRow] = {-1, int32_t(1) << n, 0};
        }
        // More variables than the generator table holds: nothing is offered and Next stays off.
    } else {
        // The cap is applied after each factor, so the product cannot overflow and the later cast
        // to int32_t stays in range. Levels of 2, 3 and 4 give 24 runs; a level count below 1
        // counts as 1.
        int64_t prod = 1;
        for (const CVar& v : r.m_DesVarArray)
            if (!v.m_bDelete)
                prod = std::min<int64_t>(prod * std::max(v.GetNumLevels(), 1), MAX_DESIGN_SAMPLES + 1);
        m_Rows[kFullRow] = {-1, int32_t(prod), 0};
    }
    for (SRow& row : m_Rows) {
        switch (row.nResolution) {
        case 0:
            break;
        case 3:
            row.nRadio = IDC_FRAC_RES3;
            break;
        case 4:
            row.nRadio = IDC_FRAC_RES4;
            break;
        case 5:
            row.nRadio = IDC_FRAC_RES5;
            break;
        case -1:
            row.nRadio = IDC_FRAC_FULL;
            break;
        default:
            row.nRadio = IDC_FRAC_RESHIGH;
            break;
        }
    }
    // The stored choice: the row with its resolution and size, else the first with its
    // resolution, else the first offered row.
    const int32_t R = r.m_nResolution, E = r.m_nNumCubeSamples;
    int32_t nExact = -1, nFirstRes = -1, nFirst = -1;
    for (int32_t i = 0; i < kRows; ++i) {
        const SRow& row = m_Rows[size_t(i)];
        if (row.nResolution == 0)
            continue;
        if (nFirst < 0)
            nFirst = i;
        if (row.nResolution == R && nFirstRes < 0)
            nFirstRes = i;
        if (row.nResolution == R && row.nExperiments == E && nExact < 0)
            nExact = i;
    }
    // m_nSel was reset to -1 above, so whichever Select runs here sees a changed row and refreshes
    // the pattern, even with bByResolution true.
    if (nExact >= 0)
        Select(nExact, R, false);
    else if (nFirstRes >= 0)
        Select(nFirstRes, R, true);
    else if (nFirst >= 0)
        Select(nFirst, m_Rows[size_t(nFirst)].nResolution, true);
    else {
        m_sConfPatt.clear();
        m_sInfo.clear();
    }
    m_bNextEnabled = m_nSel >= 0;
}

int32_t CFracFactTypeModel::GetIndexFromResolution(int32_t nResolution) const
{
    // 0 marks rows that are not offered, so a search for it would return an unusable row; -1 is
    // valid and finds the full factorial.
    if (!VCHECK_EXPR(nResolution != 0, "nResolution != 0", "CFracFactType::GetIndexFromResolution 1"))
        return 0;
    for (int32_t i = 0; i < kRows; ++i)
        if (m_Rows[size_t(i)].nResolution == nResolution)
            return i;
    VCHECK_EXPR(false, "FALSE", "CFracFactType::GetIndexFromResolution 2");
    return 0;
}

void CFracFactTypeModel::Select(int32_t nIndex, int32_t nResolution, bool bByResolution)
{
    const int32_t nOld = m_nSel;
    m_nSel = nIndex;
    const SRow& row = m_Rows[size_t(nIndex)];
    if (row.nRadio == IDC_FRAC_RESHIGH)
        m_sHigherLabel = GetRomanNumber(row.nResolution);
    else
        m_sHigherLabel = "...";
    m_pMainObj->m_nResolution = nResolution;
    // The same row picked again by resolution keeps its text, while an exact pick restarts the
    // pattern even if the row has not changed.
    if (m_nSel != nOld || !bByResolution)
        ShowConfPattAndInfo();
}

void CFracFactTypeModel::SelectResolution(int32_t nResolution)
{
    // Checking first keeps GetIndexFromResolution from reaching its failing check. When several
    // fractions share the resolution, the one with the fewest runs is taken, because sizes grow
    // with the index.
    const bool bOffered = std::any_of(m_Rows.begin(), m_Rows.end(),
                                      [&](const SRow& row) { return row.nResolution == nResolution; });
    if (!bOffered)
        return; // the button is disabled
    Select(GetIndexFromResolution(nResolution), nResolution, true);
}

void CFracFactTypeModel::OnSpin(int32_t nPos)
{
    if (m_nSel < 0 || nPos == m_nSel || nPos < 0 || nPos >= kRows)
        return;
    // The search continues in the direction of the move and skips rows that are not offered: from
    // row 2, a move to an empty row 3 lands on row 4 if that one is offered.
    const int32_t nStep = nPos > m_nSel ? 1 : -1;
    for (int32_t i = nPos; i >= 0 && i < kRows; i += nStep)
        if (m_Rows[size_t(i)].nResolution != 0) {
            Select(i, m_Rows[size_t(i)].nResolution, false);
            return;
        }
    // No row that way: the spin stays at the selected row.
}

bool CFracFactTypeModel::IsRadioEnabled(int32_t nId) const
{
    if (nId == IDC_FRAC_RESHIGH)
        return CheckedRadio() == IDC_FRAC_RESHIGH;
    if (nId == IDC_FRAC_PB)
        return false;
    return std::any_of(m_Rows.begin(), m_Rows.end(), [&](const SRow& row) { return row.nRadio == nId; });
}

void CFracFactTypeModel::ShowConfPattAndInfo()
{
    m_sConfPatt.clear();
    if (m_nSel >= 0 && m_nSel < kFullRow) {
        m_sConfPatt = kCalculatingConfoundings;
        m_sInfo.clear();
        m_bPending = true;
    } else if (m_nSel == kFullRow) {
        m_sConfPatt = kFullFactorialConfounding;
        m_sInfo.clear();
        m_bPending = false;
    }
}

void CFracFactTypeModel::ComputePattern()
{
    if (!m_bPending)
        return;
    m_bPending = false;
    if (m_nSel < 0 || m_nSel >= kFullRow)
        return;
    CHourglass wait;
    const int32_t n = NumVars();
    const SRow& row = m_Rows[size_t(m_nSel)];
    CFracDsgGenerators table;
    table.Initialize();
    const CGeneratorSet* pGens = table.GetGenerators(n - 1, m_nSel);
    if (!pGens)
        return;
    std::vector<std::string> gens;
    pGens->BuildGeneratorStrings(&gens);
    m_sInfo = "Generators:\r\n";
    for (const std::string& g : gens)
        m_sInfo += g + "\r\n";
    // The cached text holds only for the same resolution, run count and number of variables. The
    // generator list above is rebuilt each time because only the pattern is cached.
    if (m_nCacheRes == row.nResolution && m_nCacheExp == row.nExperiments && m_nCacheVars == n &&
        !m_sCache.empty()) {
        m_sConfPatt = m_sCache;
        return;
    }
    std::string sText;
    if (std::unique_ptr<CConfPatt> patt = pGens->CalcConfPattern(n, row.nResolution == 3 ? 2 : 3)) {
        std::vector<std::string> lines;
        patt->GetRelationStrings(&lines, -1);
        for (size_t i = 0; i < lines.size(); ++i)
            sText += std::to_string(i + 1) + ": " + lines[i] + "\r\n";
    }
    m_sConfPatt = sText;
    m_sCache = sText;
    m_nCacheRes = row.nResolution;
    m_nCacheExp = row.nExperiments;
    m_nCacheVars = n;
}

int32_t CFracFactTypeModel::OnWizardNext()
{
    if (m_nSel < 0)
        return -1;
    m_pMainObj->m_nNumCubeSamples = Experiments();
    return 0;
}

int32_t CFracFactTypeModel::OnWizardBack()
{
    // The size is stored on the way back too, so that InitFractionTable can find the exact row
    // again; the resolution alone would lead to the first row that has it.
    if (m_nSel >= 0)
        m_pMainObj->m_nNumCubeSamples = Experiments();
    return 6004;
}
