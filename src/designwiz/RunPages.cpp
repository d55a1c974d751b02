/*
 * Takes the wizard from sample counts through randomisation to the final check. The page models
 * share one CDesignDlgs: setters write into it at once, and OnSetActive copies its values back
 * into the members a page shows. Within a page the order of refreshes matters, because the
 * information text is built from counts and flags that earlier calls have just set. OnWizardNext
 * and OnWizardBack pick the route from the kind of design and extension. The new design is built
 * on the way forward, and a failed build is reported as -1 instead of a page id.
 */
#include "designwiz/RunPages.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "datatable/RawDesignData.h"
#include "design/BaseDesign.h"
#include "platform/UserHooks.h"

#include <algorithm>

namespace {

/// Samples of the reference points that the design adds.
int64_t NewRefSamples(const CDesignDlgs& r)
{
    // An existing point counts with what was added to its original number, a new one in full. An
    // existing point that went from 3 to 5 and a new one with 4 give 2 + 4 = 6.
    int64_t n = 0;
    for (const CDesRefPoint& p : r.m_RefPointArray)
        n += p.GetNumber() - (p.m_bIsNew ? 0 : p.m_nOrgNumber);
    return n;
}

} // namespace

// ---- CDetailsModel ---------------------------------------------------------------------------------

CDetailsModel::CDetailsModel(CDesignDlgs* pMainObj, int32_t nTemplate)
    : CGenPageModel(pMainObj, nTemplate, "Design Details", nTemplate == 6017 ? 6122 : 6112)
{}

bool CDetailsModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    CDesignDlgs& r = *m_pMainObj;
    if (GetTemplateId() == 6017) {
        m_nRepMin = 0;
        // Existing and new replicates share the limit of 26, so 4 existing ones leave a range of 0
        // to 22 for the new.
        m_nRepMax = 26 - int32_t(r.GetNumReplicates(NUM_EXISTING));
        // Only the add-samples extension builds new replicates: any other keeps none.
        m_bRepEnabled = !r.IsExtend() || r.GetExtend() == DES_EXT_ADD_SAMPLES;
        if (!m_bRepEnabled)
            r.SetNumReplicates(0, NUM_NEW);
    } else {
        m_nRepMin = 1;
        m_nRepMax = 26;
    }
    // Read after the reset above, so that a disabled field shows 0 and not a count left from an
    // earlier choice.
    m_nReplicates = int32_t(r.GetNumReplicates(NUM_NEW));
    m_nCenterMin = r.GetNumCenterPoints(NUM_MIN, false);
    m_nCenterMax = r.GetNumCenterPoints(NUM_MAX, false);
    // Equal limits leave nothing to choose: the new centre samples are set to 0 and the field is
    // locked.
    if (m_nCenterMin == m_nCenterMax) {
        r.SetNumCenterPoints(0, NUM_NEW);
        m_nCenter = 0;
        m_bCenterEnabled = false;
    } else {
        // A total outside the limits, for instance after the variables changed, falls back to the
        // minimum. The new count is read afterwards, so the field shows the corrected setting.
        const int32_t nTotal = r.GetNumCenterPoints(NUM_TOTAL, false);
        if (nTotal < m_nCenterMin || nTotal > m_nCenterMax)
            r.SetNumCenterPoints(m_nCenterMin, NUM_TOTAL);
        m_nCenter = r.GetNumCenterPoints(NUM_NEW, false);
        m_bCenterEnabled = true;
    }
    ShowInfo();
    return true;
}

void CDetailsModel::ShowInfo()
{
    m_sInfo = std::string(GetTemplateId() == 6017 ? "New: " : "") + CountOf(m_nReplicates, "Replicate") +
              ", " + CountOf(m_nCenter, "Center Sample") + ", " +
              CountOf(NewRefSamples(*m_pMainObj), "Reference Sample");
}

// Ignores a value out of range or typed while the field is disabled; the page and the design then
// both keep the previous number.
void CDetailsModel::SetReplicates(int32_t n)
{
    if (!m_bRepEnabled || n < m_nRepMin || n > m_nRepMax)
        return;
    m_nReplicates = n;
    m_pMainObj->SetNumReplicates(n, NUM_NEW);
    ShowInfo();
}

void CDetailsModel::SetCenter(int32_t n)
{
    if (!m_bCenterEnabled || n < m_nCenterMin || n > m_nCenterMax)
        return;
    // A count entered here replaces the default one, so the default flag is cleared before the
    // count is stored.
    m_pMainObj->m_bDefaultCenter = false;
    m_pMainObj->SetNumCenterPoints(n, NUM_NEW);
    m_nCenter = n;
    ShowInfo();
}

// Rows have the form "name|added samples", with the same subtraction as NewRefSamples: an existing
// point with 2 original samples and 5 now shows 3.
std::vector<std::string> CDetailsModel::RefRows() const
{
    std::vector<std::string> out;
    for (const CDesRefPoint& p : m_pMainObj->m_RefPointArray) {
        const int32_t nExi = p.m_bIsNew ? 0 : p.m_nOrgNumber;
        out.push_back(p.GetName() + "|" + std::to_string(p.GetNumber() - nExi));
    }
    return out;
}

void CDetailsModel::OnNewRef()
{
    const int32_t k = m_pMainObj->GetNextNewRefNumber();
    m_pMainObj->m_RefPointArray.emplace_back("<New Ref " + std::to_string(k) + ">", 1, true, 0);
    // The point was appended, so the last index selects it for the name and replicate edits that
    // follow.
    m_nSel = int32_t(m_pMainObj->m_RefPointArray.size()) - 1;
    ShowInfo();
}

void CDetailsModel::OnDeleteRef()
{
    auto& a = m_pMainObj->m_RefPointArray;
    if (m_nSel < 0 || m_nSel >= int32_t(a.size()))
        return;
    a.erase(a.begin() + m_nSel);
    // The selection stays at the same position, which now holds the next point. Deleting the last
    // of three rows moves it from 2 to 1, and deleting the sole row leaves -1, which means no
    // selection.
    if (m_nSel >= int32_t(a.size()))
        m_nSel = int32_t(a.size()) - 1;
    ShowInfo();
}

bool CDetailsModel::SetRefName(const std::string& s)
{
    auto& a = m_pMainObj->m_RefPointArray;
    // Without a selected point there is no name to check, so the answer is true and no message
    // appears.
    if (m_nSel < 0 || m_nSel >= int32_t(a.size()))
        return true;
    if (s.empty()) {
        plat::Hooks().MessageBox("No name selected for the reference point.",
                                 plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    // The selected point is left out of the comparison, otherwise confirming its unchanged name
    // would count as a duplicate.
    for (size_t i = 0; i < a.size(); ++i)
        if (int32_t(i) != m_nSel && a[i].GetName() == s) {
            plat::Hooks().MessageBox("The reference point name is not unique.",
                                     plat::MB_OK | plat::MB_ICONWARNING, 0);
            return false;
        }
    a[size_t(m_nSel)].SetName(s.substr(0, 15));
    return true;
}

// Here n is the number of added samples, as shown by RefRows, and must lie in 1 to 26. The stored
// number includes the originals: n = 3 on an existing point with 2 original samples stores 5.
// Without a selection the result is false, unlike in SetRefName.
bool CDetailsModel::SetRefReplicates(int32_t n)
{
    auto& a = m_pMainObj->m_RefPointArray;
    if (m_nSel < 0 || m_nSel >= int32_t(a.size()) || n < 1 || n > 26)
        return false;
    CDesRefPoint& p = a[size_t(m_nSel)];
    p.SetNumber(n + (p.m_bIsNew ? 0 : p.m_nOrgNumber));
    ShowInfo();
    return true;
}

// An extended D-optimal design without a picked point array skips randomisation, so it has to be
// built here before the summary at 6028. The other routes leave building to a later page.
int32_t CDetailsModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    if (r.IsDoptArrayUsed())
        return 6040;
    if (!r.IsExtend() || !r.IsDOptimalDesign())
        return 6029;
    return r.CreateNewDesign(true) ? 6028 : -1;
}

int32_t CDetailsModel::OnWizardBack()
{
    CDesignDlgs& r = *m_pMainObj;
    if (GetTemplateId() == 6017) {
        switch (r.GetExtend()) {
        case DES_EXT_ADD_SAMPLES:
        case DES_EXT_ADD_ENDPOINTS:
        case DES_EXT_ADD_INTPOINTS:
            return 6026;
        case DES_EXT_INC_LATTICE_DEGREE:
        case DES_EXT_TO_CENTROID:
        case DES_EXT_TO_LATTICE:
            return 6039;
        default:
            return r.GetDesignType() == IDCD_FRACTFACT ? 6019 : 6014;
        }
    }
    // The D-optimal test must precede the mixture test, since a mixture design can be D-optimal as
    // well and then belongs to 6037, not 6039.
    if (r.IsDOptimalDesign())
        return 6037;
    if (r.GetDesignType() == IDCD_MIXTURE)
        return 6039;
    if (r.GetDesignType() == IDCD_FRACTFACT)
        return 6007;
    return 6004;
}

// ---- CRandDetailsModel ------------------------------------------------------------------------------

CRandDetailsModel::CRandDetailsModel(CDesignDlgs* pMainObj)
    : CGenPageModel(pMainObj, 6029, "Randomization Details (General)", 6114)
{}

std::string CRandDetailsModel::VarName(int32_t i) const
{
    const auto& v = m_pMainObj->m_DesVarArray;
    return i >= 0 && i < int32_t(v.size()) ? v[size_t(i)].m_sName : std::string();
}

// The lists hold indices into m_DesVarArray, not list positions, and deleted variables appear in
// neither. With variables 0 to 3, where 1 is deleted and 2 is kept, m_Kept is {2} and m_Available
// is {0, 3}.
void CRandDetailsModel::Fill()
{
    m_Kept.clear();
    m_Available.clear();
    const auto& v = m_pMainObj->m_DesVarArray;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].m_bDelete)
            continue;
        (v[i].m_bNoRandomize ? m_Kept : m_Available).push_back(int32_t(i));
    }
}

bool CRandDetailsModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    // The order counts: the sub-group number is computed from m_Kept, and the information text
    // needs both that list and m_bNextEnabled. The stored reference choice is loaded before
    // UpdateRefCheck, which leaves it alone where the user may decide.
    Fill();
    m_bKeepRefTogether = m_pMainObj->m_bKeepRefTogether;
    WriteNumberOfSubGroups();
    UpdateRefCheck();
    ShowInfo();
    return true;
}

// Takes variable indices as found in m_Available and skips those out of range. The lists are
// rebuilt from the flags, so they stay in variable order whatever the order of the selection.
void CRandDetailsModel::Select(const std::vector<int32_t>& indices)
{
    for (int32_t i : indices)
        if (i >= 0 && i < int32_t(m_pMainObj->m_DesVarArray.size()))
            m_pMainObj->m_DesVarArray[size_t(i)].m_bNoRandomize = true;
    Fill();
    WriteNumberOfSubGroups();
    UpdateRefCheck();
    ShowInfo();
}

void CRandDetailsModel::UnSelect(const std::vector<int32_t>& indices)
{
    for (int32_t i : indices)
        if (i >= 0 && i < int32_t(m_pMainObj->m_DesVarArray.size()))
            m_pMainObj->m_DesVarArray[size_t(i)].m_bNoRandomize = false;
    Fill();
    WriteNumberOfSubGroups();
    UpdateRefCheck();
    ShowInfo();
}

// Multiplies the numbers of levels the kept variables can take in the design. Centre samples add
// one level to a non-category variable and star points add two. A two-level continuous variable
// with both has 2 + 1 + 2 = 5 levels, a category variable with 3 keeps 3, and together they make
// 15 sub-groups.
int32_t CRandDetailsModel::CalcNumSubgroups() const
{
    if (m_Kept.empty())
        return 0;
    CDesignDlgs& r = *m_pMainObj;
    const bool bCenter = r.GetNumCenterPoints(NUM_TOTAL, false) > 0;
    const bool bStar = r.GetNumStarPoints(NUM_TOTAL) > 0;
    int64_t n = 1;
    for (int32_t i : m_Kept) {
        const CVar& v = r.m_DesVarArray[size_t(i)];
        int64_t k = v.GetVarLevelType() == VL_TWO_LEVEL ? 2 : v.GetNumLevels();
        if (v.GetDataType() != DT_CATEGORY) {
            if (bCenter)
                k += 1;
            if (bStar)
                k += 2;
        }
        // A variable without levels counts as 1, so it cannot turn the product into 0. Testing
        // after each factor keeps the 64-bit product from overflowing before the limit is noticed.
        n *= std::max<int64_t>(k, 1);
        if (n > INT32_MAX)
            return -1;
    }
    return int32_t(n);
}

void CRandDetailsModel::WriteNumberOfSubGroups()
{
    const int32_t n = CalcNumSubgroups();
    // Both 0 (nothing kept) and 1000 let the user go on; 1001 and the overflow value -1 block Next
    // and show dashes.
    m_bNextEnabled = !(n < 0 || n > 1000);
    m_sSubGroups = m_bNextEnabled ? std::to_string(n) : "---";
}

// The user may choose only when no variable is kept and there are new reference points. Otherwise
// the answer is forced: on when kept variables and new points both exist, off when there is no new
// point. The forced path ends in ShowInfo, so m_bNextEnabled must be up to date before this call.
void CRandDetailsModel::UpdateRefCheck()
{
    int32_t r = 0;
    for (const CDesRefPoint& p : m_pMainObj->m_RefPointArray)
        if (p.m_bIsNew)
            ++r;
    const int32_t k = int32_t(m_Kept.size());
    if (k <= 0 && r != 0) {
        m_bRefCheckEnabled = true;
        return;
    }
    m_bRefCheckEnabled = false;
    SetKeepRefTogether(k > 0 && r > 0);
}

void CRandDetailsModel::SetKeepRefTogether(bool b)
{
    m_bKeepRefTogether = b;
    m_pMainObj->m_bKeepRefTogether = b;
    ShowInfo();
}

void CRandDetailsModel::ShowInfo()
{
    if (m_Kept.empty()) {
        m_sInfo = "Randomized over all experiments";
    } else {
        m_sInfo = "Not randomized on ";
        for (size_t i = 0; i < m_Kept.size(); ++i)
            m_sInfo += (i ? ", " : "") + VarName(m_Kept[i]);
        m_sInfo += m_bNextEnabled ? ": randomized within " + CountOf(CalcNumSubgroups(), "Sub-group")
                                  : ": more than 1000 Sub-groups, keep fewer variables";
    }
    if (m_bKeepRefTogether)
        m_sInfo += "; Reference Samples kept together";
}

int32_t CRandDetailsModel::OnWizardBack()
{
    CDesignDlgs& r = *m_pMainObj;
    if (r.IsDoptArrayUsed())
        return 6040;
    return r.IsExtend() ? 6017 : 6008;
}

// Randomisation counts as restricted when reference samples stay together or at least one variable
// that is not deleted is kept. The flag is stored before the design is built. An extension with
// empty responses leaves before that step.
int32_t CRandDetailsModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    bool bGroups = r.m_bKeepRefTogether;
    for (const CVar& v : r.m_DesVarArray)
        bGroups = bGroups || (!v.m_bDelete && v.m_bNoRandomize);
    r.m_bRestrictRandom = bGroups;
    if (r.IsExtend() && r.m_bHasEmptyResponses)
        return 0;
    if (!r.CreateNewDesign(true))
        return -1;
    return r.IsExtend() ? 6028 : 0;
}

// ---- CSummaryModel -----------------------------------------------------------------------------------

CSummaryModel::CSummaryModel(CDesignDlgs* pMainObj, int32_t nTemplate)
    : CGenPageModel(pMainObj, nTemplate, "Last Checks", nTemplate == 6028 ? 6124 : 6115)
{
    if (pMainObj) {
        m_ProcNames = pMainObj->m_ProcVarNames;
        m_MixNames = pMainObj->m_MixVarNames;
    }
}

bool CSummaryModel::OnSetActive()
{
    if (!CGenPageModel::OnSetActive())
        return false;
    m_sNextText = "&Finish";
    ShowSummary();
    return true;
}

// The pointer can be null, which leaves the name empty; the extended summary tests it before
// reading counts from the design.
CBaseDesign* CSummaryModel::ShowDesignName()
{
    CBaseDesign* pDesign = m_pMainObj->GetNewDesign();
    m_sDesignName.clear();
    if (pDesign)
        FTC2Str(pDesign->GetFileTypeCode(), m_sDesignName);
    return pDesign;
}

// Needs m_nTotalExp from the caller, because the total of samples is that number plus the added
// reference samples.
void CSummaryModel::ShowRefAndSortedOn()
{
    m_nRef = NewRefSamples(*m_pMainObj);
    m_nTotalSam = m_nTotalExp + m_nRef;
    m_nSortedOn = 0;
    for (const CVar& v : m_pMainObj->m_DesVarArray)
        if (!v.m_bDelete && v.m_bNoRandomize)
            ++m_nSortedOn;
}

// Reads the totals and m_nSortedOn, so ShowRefAndSortedOn has to run first; otherwise the text
// describes the previous settings.
void CSummaryModel::ShowInfo(const std::string& sSamples, const std::string& sTail)
{
    m_sInfo = (m_sDesignName.empty() ? "" : m_sDesignName + ": ") + CountOf(m_nTotalSam, sSamples) + " (" +
              CountOf(m_nTotalExp, "Experiment") + ", " + CountOf(m_nRef, "Reference Sample") + ")" +
              (m_nSortedOn > 0 ? ", randomized within the Sub-groups" : ", in random order") + sTail +
              ". Finish creates the table.";
}

void CSummaryModel::ShowSummary()
{
    CDesignDlgs& r = *m_pMainObj;
    ShowDesignName();
    const int64_t R = r.GetNumReplicates(NUM_NEW);
    const int64_t C = r.GetNumCenterPoints(NUM_NEW, false);
    const int64_t S = r.GetNumStarPoints(NUM_NEW);
    const int32_t nType = r.GetDesignType();
    // Cube points are counted for the classical designs only.
    const int64_t K =
        nType == IDCD_MIXTURE || nType == IDCD_D_OPTIMAL_NON_MIX ? 0 : r.GetNumCubePoints(NUM_NEW);
    if (r.IsDoptArrayUsed()) {
        // The picked points include the centre samples, which are not replicated. With 20 picked,
        // 3 of them centre samples, and 2 replicates, there are 17 * 2 = 34 main experiments and
        // 37 in total.
        const int64_t P = int64_t(r.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints.size());
        m_sCubeLabel = "Main Experiments:";
        m_nCube = (P - C) * R;
        m_nTotalExp = (P - C) * R + C;
    } else if (nType == IDCD_MIXTURE) {
        const int64_t M = r.GetNumSimplexPoints();
        m_sCubeLabel = "Main Experiments:";
        m_nCube = R * M;
        m_nTotalExp = M * R + C;
    } else {
        m_sCubeLabel = "Cube Experiments:";
        m_nCube = R * K;
        // Replicates repeat cube and star points but not centre samples: 8 cube points, 6 star
        // points, 2 replicates and 3 centre samples give 2 * 14 + 3 = 31.
        m_nTotalExp = R * (K + S) + C;
    }
    m_bStarEnabled = S > 0;
    m_nStar = S > 0 ? R * S : 0;
    m_bCenterEnabled = r.NoCategoryDesVars();
    m_nCenter = m_bCenterEnabled ? C : 0;
    ShowRefAndSortedOn();
    m_bMixShown = nType == IDCD_MIXTURE;
    m_nMixVars = int32_t(r.m_MixAndDOptDes.m_MixVarArray.size());
    m_nDesVars = r.GetNumDesVars(NUM_TOTAL, true);
    m_sDesVarsLabel =
        nType == IDCD_MIXTURE || nType == IDCD_D_OPTIMAL_NON_MIX ? "Process Variables:" : "Design Variables:";
    m_nNonDesVars = r.GetNumNonDesVars(NUM_TOTAL);
    ShowInfo("Sample", "");
}

void CSummaryModel::OnRerandomize()
{
    // Tests the member directly instead of asking for the design, so this command does not cause
    // one to be built.
    if (m_pMainObj->m_pNewDesign)
        m_pMainObj->Rerandomize();
}

int32_t CSummaryModel::OnWizardBack()
{
    return m_pMainObj->IsDOptimalDesign() ? 6040 : 0;
}

int32_t CSummaryModel::OnWizardNext()
{
    CDesignDlgs& r = *m_pMainObj;
    r.m_ProcVarNames = m_ProcNames;
    r.m_MixVarNames = m_MixNames;
    // Finish hands the built design over, so it must no longer be marked for deletion when the
    // sheet ends.
    r.m_bDeleteNewDesign = false;
    r.m_ProcVarNames.clear();
    r.m_MixVarNames.clear();
    r.m_nNumLowerProcConstraints = 0;
    r.m_nNumLowerMixConstraints = 0;
    return EndSheet(WIZ_FINISHED);
}

// ---- CExtSummaryModel --------------------------------------------------------------------------------

CExtSummaryModel::CExtSummaryModel(CDesignDlgs* pMainObj) : CSummaryModel(pMainObj, 6028)
{
    m_sCubeLabel = "New Cube Experiments:";
}

// Points that are new need every replicate (Rt), while points that already exist need only the
// added ones (R). The branches below apply this rule to the different kinds of design.
void CExtSummaryModel::ShowSummary()
{
    CDesignDlgs& r = *m_pMainObj;
    const CBaseDesign* pDesign = ShowDesignName();
    const int64_t R = r.GetNumReplicates(NUM_NEW);
    const int64_t Rt = r.GetNumReplicates(NUM_TOTAL);
    const int64_t Re = r.GetNumReplicates(NUM_EXISTING);
    // New centre samples: the default counts only where the existing ones became reference
    // samples (the record leaves it out otherwise).
    const int64_t C = r.GetNumCenterPoints(NUM_NEW, false);
    const int64_t Ct = r.GetNumCenterPoints(NUM_TOTAL, false);
    // The existing design's points of one replicate.
    const int64_t E = r.m_MixAndDOptDes.m_nExiPointsPerReplicate;
    const int32_t nType = r.GetDesignType();
    const bool bMain = r.IsDoptArrayUsed() || nType == IDCD_MIXTURE || nType == IDCD_D_OPTIMAL_NON_MIX;
    const int64_t Snew = r.GetNumStarPoints(NUM_NEW), Sexi = r.GetNumStarPoints(NUM_EXISTING);
    if (bMain) {
        m_sCubeLabel = "New Main Experiments:";
        if (r.IsDoptArrayUsed()) {
            const int64_t P = int64_t(r.m_MixAndDOptDes.m_DoptPoints.m_anPickedPoints.size());
            // The picked points hold existing, centre and new points. With P = 20, E = 10, Ct = 2,
            // Rt = 2 and R = 1, the 8 new points need 16 samples and the existing ones 10,
            // together 26.
            m_nCube = Rt * (P - E - Ct) + R * E;
        } else {
            // Here the built design is the source: its cube samples less those already present. 30
            // samples with 2 existing replicates of 10 points leave 10 new ones; without a design
            // the count is 0.
            m_nCube = pDesign ? int64_t(pDesign->GetNumCubeSam()) - Re * E : 0;
        }
        m_nTotalExp = m_nCube + C;
    } else {
        m_sCubeLabel = "New Cube Experiments:";
        const int64_t Knew = r.GetNumCubePoints(NUM_NEW), Kexi = r.GetNumCubePoints(NUM_EXISTING);
        m_nCube = Rt * Knew + R * Kexi;
        // With 4 new and 4 existing cube points, 6 new star points, Rt = 2, R = 1 and 3 new centre
        // samples this is 2 * 10 + 1 * 4 + 3 = 27.
        m_nTotalExp = Rt * (Knew + Snew) + R * (Kexi + Sexi) + C;
    }
    m_bStarEnabled = r.GetNumStarPoints(NUM_TOTAL) > 0;
    m_nStar = m_bStarEnabled ? Rt * Snew + R * Sexi : 0;
    m_bCenterEnabled = r.NoCategoryDesVars();
    m_nCenter = m_bCenterEnabled ? C : 0;
    ShowRefAndSortedOn();
    m_nAllSamples = pDesign ? pDesign->GetNumSam() : 0;
    ShowInfo("New Sample", "; the extended table holds " + CountOf(m_nAllSamples, "Sample"));
}

int32_t CExtSummaryModel::OnWizardBack()
{
    CSummaryModel::OnWizardBack();
    // Mirrors the way here: CDetailsModel can send an extended D-optimal design straight to this
    // page, without the randomisation page in between.
    if (m_pMainObj->IsDOptimalDesign())
        return 6017;
    return m_pMainObj->m_bHasEmptyResponses ? 0 : 6029;
}
