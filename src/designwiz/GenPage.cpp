/*
 * Generates the design points, either as all combinations of mixture and process levels or by
 * D-optimal selection. OnSetActive and OnFullFactorial settle the mode and end in Refresh, which
 * derives the point range from the model terms and decides which controls are enabled. OnGenerate
 * builds a candidate array, tries up to four neighbouring sizes and keeps the two selections with
 * the lowest condition numbers; OnSolution copies the chosen one into the shared CDesignDlgs. Back
 * discards the stored result.
 */
#include "designwiz/GenPage.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "design/DesignProgress.h"
#include "designwiz/DesVarDlg.h"
#include "designwiz/MixPages.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <memory>

namespace {
void MessageInfo(const std::string& s)
{
    plat::Hooks().MessageBox(s, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

std::string TooManyPoints(int64_t n)
{
    return "Too many design points.\r\nWhen combined with the process variables we get " + std::to_string(n) +
           " points.  The maximum number is " + std::to_string(MAX_CANDIDATE_POINTS) +
           ".\r\nTry to reduce number of design points or remove some process variables.";
}
} // namespace

CGenerateDesignModel::CGenerateDesignModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6040, "Generate Design", 6113)
{
    if (pMainObj && pMainObj->IsExtend()) {
        m_sPointsLabel = "New Design Points";
        m_sCenterLabel = "Number of New Center Points:";
    }
}

bool CGenerateDesignModel::IsClassicalMixture() const
{
    return m_pMainObj->GetDesignType() == IDCD_MIXTURE && !m_pMainObj->IsDOptimalDesign();
}

bool CGenerateDesignModel::IsFullFactorial() const
{
    return m_pMainObj->m_MixAndDOptDes.m_bAllCombinations;
}

int32_t CGenerateDesignModel::TotalCenter() const
{
    return m_pMainObj->GetNumCenterPoints(NUM_TOTAL, false);
}

// In an extension the existing samples are taken off, so 24 combinations with 10 existing samples
// leave 14. The result is negative when there are more samples than combinations; Refresh clamps
// it to 0 for display.
int64_t CGenerateDesignModel::CombinationCount() const
{
    CDesignDlgs& r = *m_pMainObj;
    int64_t n = CountMixtureCandidates(r, std::max(r.GetNumSimplexPoints(), 0));
    if (r.IsExtend())
        n -= r.m_nNumSamExisting;
    return n;
}

bool CGenerateDesignModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    CDesignDlgs& r = *m_pMainObj;
    m_sReplicates = "x " + std::to_string(r.GetNumReplicates(NUM_TOTAL)) + " Replicates";
    m_sCenter = std::to_string(r.GetNumCenterPoints(NUM_NEW, false));
    if (r.IsDOptimalDesign())
        r.m_MixAndDOptDes.m_bAllCombinations = false;
    OnFullFactorial(IsFullFactorial());
    return true;
}

void CGenerateDesignModel::OnFullFactorial(bool bFull)
{
    // The flag is set only for a classical mixture, so the code after this can take
    // IsFullFactorial as implying one.
    m_pMainObj->m_MixAndDOptDes.m_bAllCombinations = bFull && IsClassicalMixture();
    Refresh();
}

void CGenerateDesignModel::Refresh()
{
    CDesignDlgs& r = *m_pMainObj;
    const bool F = IsFullFactorial();
    m_bGenerateEnabled = !F;
    if (r.IsDOptimalDesign()) {
        m_bFullEnabled = false;
        m_bCountEnabled = false;
        m_nCombination = -1;
        m_bDoptEnabled = true;
    } else {
        // An extension keeps the mode it came with, as only the option in force stays enabled. A
        // new design may switch between the two.
        m_bFullEnabled = !r.IsExtend() || F;
        m_bCountEnabled = true;
        m_bDoptEnabled = !(r.IsExtend() && F);
    }
    m_bSolutionsEnabled = !F;
    // The point range from the model's terms.
    const CInteractionTermSet& t = r.m_ModelTerms;
    // With 3 main variables and 6 further terms, some of them squares, nTerms is 9, which gives a
    // new design a minimum of 13 and a default of 15.
    int64_t nTerms = int64_t(t.GetNumMainVars()) + t.GetNumTerms();
    // Existing samples and centre points already count towards the model, so fewer new points are
    // needed: 9 terms less 8 existing and 2 centre samples is -1, and with square terms both
    // minimum and default become 3.
    if (r.IsExtend())
        nTerms -= int64_t(r.m_nNumSamExisting) + TotalCenter();
    int64_t nMin = 0, nDefault = 0;
    if (t.GetNumSquareTerms() > 0) {
        nMin = nTerms + 4;
        nDefault = r.IsExtend() ? nTerms + 4 : nTerms + 6;
    } else {
        nMin = nTerms + 1;
        nDefault = r.IsExtend() ? nTerms + 1 : nTerms + 4;
    }
    nMin = std::max<int64_t>(nMin, 1);
    nDefault = std::max<int64_t>(nDefault, 1);
    m_nPointsMin = int32_t(std::min<int64_t>(nMin, INT32_MAX));
    m_nPointsMax = int32_t(std::min<int64_t>(std::max<int64_t>(10000, nDefault), INT32_MAX));
    m_nPoints = int32_t(std::min<int64_t>(nDefault, INT32_MAX));
    if (IsClassicalMixture())
        m_nCombination = std::clamp<int64_t>(CombinationCount(), 0, 1000000);
    if (F) {
        // The full factorial needs no Generate step: the design is built here and an earlier
        // D-optimal result is dropped, so Next is available at once.
        r.GenerateDesignUsingFullFactorialCombinations();
        r.m_MixAndDOptDes.SetDoptResult(nullptr);
        m_bNextEnabled = true;
    } else {
        const bool bHave = r.m_MixAndDOptDes.m_pDoptResult != nullptr &&
                           !r.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints.empty();
        m_bNextEnabled = bHave;
        m_bSol1Enabled = bHave && !m_Sol[0].m_anPickedPoints.empty();
        m_bSol2Enabled = bHave && !m_Sol[1].m_anPickedPoints.empty();
    }
    ShowInfo();
}

void CGenerateDesignModel::ShowInfo()
{
    const bool bExt = m_pMainObj->IsExtend();
    if (IsFullFactorial()) {
        m_sInfo = "Full factorial combination: every mixture point with every level combination of the "
                  "process variables, " +
                  CountOf(std::max<int64_t>(m_nCombination, 0), bExt ? "new Design Point" : "Design Point") +
                  ".";
        return;
    }
    const std::string& sChosen = m_nChosen == 2 ? m_sSol2 : m_sSol1;
    if (m_pMainObj->m_MixAndDOptDes.m_pDoptResult && m_nChosen != 0 && !sChosen.empty()) {
        m_sInfo = (m_sPointsNote.empty() ? std::string() : m_sPointsNote + "\r\n") + "Chosen: " + sChosen +
                  ".\r\nThe lower the condition number, the better the points explore the region; Generate "
                  "again to look for a better one.";
        return;
    }
    m_sInfo = std::string("Enter the number of ") + (bExt ? "new " : "") +
              "design points and press Generate: the D-optimal selection runs for four neighbouring sizes "
              "and offers the two with the lowest condition numbers.";
}

std::vector<int32_t> CGenerateDesignModel::ForcedPoints(int32_t n, const CDoptArray& a,
                                                        const std::vector<int32_t>& fixed,
                                                        const std::vector<int32_t>& preferred) const
{
    std::vector<int32_t> forced = fixed;
    const CInteractionTermSet& t = m_pMainObj->m_ModelTerms;
    // Only a new design whose model has no cross or square terms gets extra forced points;
    // otherwise the selection is free beyond the fixed ones.
    if (m_pMainObj->IsExtend() || t.GetCrossTerms().GetCount() > 0 || t.GetNumSquareTerms() > 0)
        return forced;
    // The list is filled up to n: with n = 6 and 2 fixed points, a D-optimal design adds
    // candidates 0 to 3, and a mixture adds its first four preferred points.
    if (m_pMainObj->IsDOptimalDesign()) {
        for (int32_t i = 0; int32_t(forced.size()) < n && i < a.GetNumPoints(); ++i)
            forced.push_back(i);
    } else {
        for (size_t i = 0; int32_t(forced.size()) < n && i < preferred.size(); ++i)
            forced.push_back(preferred[i]);
    }
    return forced;
}

std::string CGenerateDesignModel::RaisedNote(int32_t nTyped, int32_t nFirst, int32_t nLast) const
{
    // The page's least is the least number it generates around, a margin over the model's terms,
    // not a number of points: the points are those of the sizes run around it.
    const CDesignDlgs& r = *m_pMainObj;
    const CInteractionTermSet& t = r.m_ModelTerms;
    const int64_t nTerms = int64_t(t.GetNumMainVars()) + t.GetNumTerms();
    const bool bSquares = t.GetNumSquareTerms() > 0;
    std::string s = "Generated around " + std::to_string(m_nPointsMin) + " instead of " +
                    std::to_string(nTyped) + ", the least number this page takes for this model (its " +
                    std::to_string(nTerms) +
                    (bSquares ? " terms with square terms and 4 more" : " terms and 1 more");
    if (r.IsExtend())
        s += ", less the " + std::to_string(r.m_nNumSamExisting) + " existing design points and " +
             std::to_string(TotalCenter()) + " centre samples";
    s += "): the selection ran for " + std::to_string(nFirst) +
         (nLast > nFirst ? " to " + std::to_string(nLast) : std::string()) + (r.IsExtend() ? " new" : "") +
         " design points.";
    return s;
}

std::string CGenerateDesignModel::SolutionText(const CDoptResult& s) const
{
    // The selection size includes the centre points, so 12 picks with 2 centre points read as 10
    // Design Points.
    return std::to_string(int64_t(s.m_anPickedPoints.size()) - TotalCenter()) +
           " Design Points, Condition No.:" + FormatDec(s.m_fConditionNo, 2);
}

void CGenerateDesignModel::OnGenerate(int32_t nPoints)
{
    CDesignDlgs& r = *m_pMainObj;
    if (IsFullFactorial())
        return;
    // A number below the page's least is raised to it; the page says so.
    const int32_t nTyped = nPoints;
    nPoints = std::max(nPoints, m_nPointsMin);
    const int32_t nCenter = r.GetNumCenterPoints(NUM_NEW, false);
    // The selection works on total runs, so centre points and, in an extension, existing samples
    // are added to the number entered: 10 points and 2 new centre points give n = 12. The sum is
    // 64-bit so that a large entry cannot overflow before the limit check.
    const int64_t nOffset = r.IsExtend() ? int64_t(r.m_nNumSamExisting) + TotalCenter() : int64_t(nCenter);
    const int64_t n64 = nOffset + nPoints;
    if (nPoints < 1 || nPoints > m_nPointsMax || n64 > MAX_CANDIDATE_POINTS) {
        MessageInfo("Enter a number between " + std::to_string(m_nPointsMin) + " and " +
                    std::to_string(m_nPointsMax) + ".");
        return;
    }
    const int32_t n = int32_t(n64);
    m_nPointsUsed = nPoints;
    m_sPointsNote.clear();
    if (IsClassicalMixture()) {
        const int64_t nCand = CountMixtureCandidates(r, std::max(r.GetNumSimplexPoints(), 0));
        if (nCand > MAX_CANDIDATE_POINTS) {
            MessageInfo(TooManyPoints(nCand));
            return;
        }
    }
    auto pArray = std::make_unique<CDoptArray>();
    std::vector<int32_t> fixed, preferred;
    if (!r.GenerateDOPTarray(pArray.get(), &fixed, nullptr, &preferred))
        return;
    CDesignProgress progress;
    pArray->SetProgress(&progress);
    plat::Hooks().ProgressBegin("Calculation progress: New design");
    plat::Hooks().SetStatusText("Generating design...");
    // Detaches the progress object, which is local to this call, while the array may live on in
    // m_MixAndDOptDes. The guard holds a raw pointer because pArray is empty after the move, and
    // being declared after both objects it is destroyed before them.
    struct SEnd {
        CDoptArray* a;
        ~SEnd()
        {
            a->SetProgress(nullptr);
            plat::Hooks().ProgressEnd();
            plat::Hooks().RestoreStatusText();
        }
    } end{pArray.get()};
    try {
        // The sizes n - 1 to n + 2, but none with fewer runs than the model has parameters.
        const int32_t nFirst = std::max(n - 1, std::max(pArray->GetNumModelParams(), 1));
        CDoptResult sol[4];
        int32_t nOk = 0;
        // With n = 12 and 9 model parameters the sizes are 11 to 14; with 13 parameters only 13
        // and 14 are tried.
        for (int32_t i = 0; i < 4 && nFirst + i <= n + 2; ++i) {
            const int32_t nSize = nFirst + i;
            progress.SetPercentComplete(i * 25);
            progress.PushProgress(0.25f);
            const std::vector<int32_t> forced = ForcedPoints(nSize, *pArray, fixed, preferred);
            int32_t rc = pArray->CalcDOptimal(nSize, &sol[i], &forced);
            // Leading candidates that leave the model singular (the first vertices of a box lie
            // on one face) give way to a free selection around the fixed points.
            if (rc == 3 && forced.size() > fixed.size())
                rc = pArray->CalcDOptimal(nSize, &sol[i], &fixed);
            progress.PopProgress();
            if (rc != 0) {
                // A failure at the first size ends the run and leaves the stored solutions as they
                // were. A later failure only ends the loop, and the sizes already solved are used.
                // Code 4 ends the run without a message.
                if (i == 0) {
                    if (rc != 4)
                        MessageInfo("Unable to create D-Optimal Array (Error number: " + std::to_string(rc) +
                                    " ).  You may try to generate it again.");
                    return;
                }
                break;
            }
            ++nOk;
        }
        progress.SetComplete();
        // The sizes that gave a selection: from the first to the one before the first that failed.
        if (nTyped != nPoints)
            m_sPointsNote =
                RaisedNote(nTyped, int32_t(nFirst - nOffset), int32_t(nFirst + nOk - 1 - nOffset));
        {
            // A 500-run selection gives the reference condition number; if it fails, the earlier
            // reference text stays.
            CDoptResult ref;
            const std::vector<int32_t> forced = ForcedPoints(500, *pArray, fixed, preferred);
            if (pArray->CalcDOptimal(500, &ref, &forced) == 0)
                m_sConditionRef = "Condition Number to correctly explore the experimental region:   " +
                                  FormatDec(ref.m_fConditionNo, 2);
        }
        // The lowest condition number comes first, and on a tie the stable sort leaves the smaller
        // size ahead.
        std::stable_sort(sol, sol + nOk, [](const CDoptResult& a, const CDoptResult& b) {
            return !a.m_anPickedPoints.empty() && !b.m_anPickedPoints.empty() &&
                   a.m_fConditionNo < b.m_fConditionNo;
        });
        // Generating again with the same n replaces the stored pair only when it is better:
        // against 3.20 and 3.50, a new 3.20 and 3.40 is accepted, while 3.30 and 3.40 is dropped.
        // Another n, or no stored result, accepts the new pair.
        const bool bAccept = r.m_MixAndDOptDes.m_pDoptResult == nullptr || n != m_nLastN ||
                             sol[0].m_fConditionNo < m_Sol[0].m_fConditionNo ||
                             (nOk >= 2 && sol[0].m_fConditionNo == m_Sol[0].m_fConditionNo &&
                              sol[1].m_fConditionNo < m_Sol[1].m_fConditionNo);
        if (!bAccept) {
            ShowInfo();
            return;
        }
        // The array must be in place before OnSolution runs, since ShowInfo describes the chosen
        // solution only when m_pDoptResult is set.
        r.m_MixAndDOptDes.SetDoptResult(std::move(pArray));
        m_nLastN = n;
        m_Sol[0] = sol[0];
        m_sSol1 = SolutionText(sol[0]);
        // When only one size was solved the second slot is emptied, so that no selection made from
        // an earlier array remains in it.
        m_Sol[1] = nOk >= 2 ? sol[1] : CDoptResult();
        m_sSol2 = nOk >= 2 ? SolutionText(sol[1]) : std::string();
        OnSolution(1);
        m_bSol1Enabled = true;
        m_bSol2Enabled = nOk >= 2;
        m_bNextEnabled = true;
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CGenerateDesignModel::OnSolution(int32_t n)
{
    if (n != 1 && n != 2)
        return;
    m_nChosen = n;
    // m_Sol keeps both selections, so the user can switch between them; Refresh looks at
    // m_DoptPoints when it decides whether Next is enabled.
    m_pMainObj->m_MixAndDOptDes.m_DoptPoints = m_Sol[n - 1];
    ShowInfo();
}

int32_t CGenerateDesignModel::OnWizardBack()
{
    // Without a stored result, Refresh keeps Next off in D-optimal mode until Generate succeeds
    // again, and that new result is accepted without comparison.
    m_pMainObj->m_MixAndDOptDes.SetDoptResult(nullptr);
    return CGenPageModel::OnWizardBack();
}

int32_t CGenerateDesignModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    // OnGenerate returns early in this mode, so its limit check never ran; the number of
    // combinations is checked here before the page is left.
    if (IsFullFactorial()) {
        const int64_t n = CombinationCount();
        if (n > MAX_CANDIDATE_POINTS) {
            MessageInfo(TooManyPoints(n));
            return -1;
        }
    }
    // A classical mixture moves on without creating the design here; for the others both flags are
    // cleared and the design is created before leaving.
    if (IsClassicalMixture())
        return 6029;
    r.m_bKeepRefTogether = false;
    r.m_bRestrictRandom = false;
    r.CreateNewDesign(false);
    return r.IsExtend() ? 6028 : 6027;
}
