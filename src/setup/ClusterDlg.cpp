/*
 * Runs the K-means set-up from the table to a finished cluster value per sample. RunClusterSheet
 * prepares the document, shows CClusterDlg modally and copies the result out with FillOutcome.
 * Inside the sheet OnOK drives everything: CheckAll is repeated until the keep-outs settle, then
 * the edits and the combo are read and tested, and RunClustering calls the library and closes the
 * sheet. A refused step returns early and leaves the sheet open for another try. The used sets are
 * stored as table numbers before the keep-outs are converted, and that order must stay.
 */
#include "setup/ClusterDlg.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Format.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "plugins/cluster/ClusterInterface.h"
#include "setup/AnalysisTasks.h"
#include "setup/PreAnalysisScans.h"
#include "setup/SheetStrings.h"
#include "store/Directory.h"

#include <cmath>
#include <exception>

namespace {

// The position in this table is the combo index, the value saved with the settings and the index
// OnOK tests for the correlation types, so new types belong at the end.
constexpr SDistanceType kDistances[NUM_DISTANCE_TYPES] = {
    {"Euclidean", "Euclidean distance", 'e'},
    {"Manhattan", "City-block distance", 'b'},
    {"Correlation ", "Correlation distance", 'c'},
    {"Absolute correlation", "Absolute correlation distance", 'a'},
    {"Uncentered correlation ", "Uncentered correlation distance", 'u'},
    {"Absolute uncentered correlation", "Absolute uncentered correlation distance", 'x'},
    {"Kendall's tau", "Kendall's tau distance", 'k'},
};
constexpr SDistanceType kNoDistance = {" ", " ", 'e'};

// These limits serve both the ranges set on the controls and the tests in OnOK, where typed text
// is checked again.
constexpr int32_t kMaxIterations = 1000;
constexpr int32_t kMaxClusters = 65536;

// Null means the library's own VeltKMeanCluster; RunClustering makes the choice at each run.
CClusterDlg::KMeansFn g_pKMeans = nullptr;

// The runner lives in a function-local static, so it is constructed on first use and may be
// installed during static initialisation.
CClusterDisplayOptionDlg::Runner& OptionRunner()
{
    static CClusterDisplayOptionDlg::Runner r;
    return r;
}

/// The number in an edit's text; false when the text is not a whole number.
bool ReadNumber(const std::string& s, int32_t& n)
{
    return ReadWholeNumber32(s, n);
}

std::vector<int32_t> Members(const CSet& set)
{
    std::vector<int32_t> v;
    set.FillArray(v);
    return v;
}

} // namespace

// Returns a reference to constant data that stays valid for the whole run. An index of -1, which a
// combo without a selection reports, ends in kNoDistance.
const SDistanceType& DistanceType(int32_t nIndex)
{
    if (nIndex < 0 || nIndex >= NUM_DISTANCE_TYPES)
        return kNoDistance;
    return kDistances[nIndex];
}

// --- display-option dialog --------------------------------------------------------------------

void CClusterDisplayOptionDlg::SetRunner(Runner r)
{
    OptionRunner() = std::move(r);
}

bool CClusterDisplayOptionDlg::DoModal()
{
    return OptionRunner() ? OptionRunner()(*this) : false;
}

bool CClusterDisplayOptionDlg::OnOK()
{
    if (m_bContinuous || m_bDummyPerCluster)
        return true;
    SheetMessage("Select an option for displaying the results", plat::MB_OK | plat::MB_ICONINFORMATION);
    return false;
}

// With neither box checked this would answer CLUSTER_DISPLAY_CONTINUOUS; OnOK refuses that state,
// so a runner has to go through OnOK before it reports true.
int32_t CClusterDisplayOptionDlg::GetDisplayOption() const
{
    if (m_bContinuous && m_bDummyPerCluster)
        return CLUSTER_DISPLAY_BOTH;
    return m_bDummyPerCluster ? CLUSTER_DISPLAY_DUMMIES : CLUSTER_DISPLAY_CONTINUOUS;
}

// --- the sheet --------------------------------------------------------------------------------

void CClusterDlg::SetKMeansFunction(KMeansFn f)
{
    g_pKMeans = f;
}

// The recalculation flag and the variant are accepted but ignored. The total distance starts as
// missing because no clustering has run yet.
CClusterDlg::CClusterDlg(CRawData* pRawData, bool /*bRecalculate*/, int32_t /*nVariant*/, int32_t nSelectPage)
    : CAnaDlgs(pRawData, kCaption, false, true, nSelectPage), m_fTotalDistance(fMissing)
{
    SetMainTemplate(16064);
    AddPage(10103, PAGE_SAMPLES, "Samples");
    AddPage(10102, PAGE_XVARS, "Variables");
}

bool CClusterDlg::OnInitDialog()
{
    // When the design variables number as many as the table's variables, nothing is left to
    // cluster on, so the sheet cancels itself before the base class sets up its pages.
    if (m_bIsDesign && m_DesignVars.GetSize() >= GetNumTableVars()) {
        SheetMessage("Unable to run PCA, MCR, PLS1, PLS2, PCR, MLR, RS, AoE, Clustering and Statistics on a "
                     "design with no non-design variables.",
                     plat::MB_OK | plat::MB_ICONINFORMATION);
        EndDialog(plat::IDCANCEL);
        return false;
    }
    CAnaDlgs::OnInitDialog();
    SControlState& it = m_controls.Create(0, IDC_NUM_ITERATIONS);
    it.nMin = 1;
    it.nMax = kMaxIterations;
    it.sText = "50";
    SControlState& cl = m_controls.Create(0, IDC_NUM_CLUSTERS);
    cl.nMin = 1;
    cl.nMax = kMaxClusters;
    cl.sText = "2";
    m_controls.Create(0, IDC_DISTANCE_TYPE);
    // The item data equals the item index here, and the items must be in place before SetCurSel,
    // which turns an index beyond the list into -1.
    for (int32_t i = 0; i < NUM_DISTANCE_TYPES; ++i)
        m_controls.AddItem(0, IDC_DISTANCE_TYPE, kDistances[i].sItem, i);
    m_controls.SetCurSel(0, IDC_DISTANCE_TYPE, 0);
    LoadPage(PAGE_XVARS);
    SetActivePage(PAGE_SAMPLES);
    GotoPageControl(IDC_SET_COMBO, PAGE_SAMPLES);
    // Comes after the controls are created, because setting the text of a control that does not
    // exist does nothing. The stored values replace the "50" and "2" set above.
    LoadContext();
    return false;
}

bool CClusterDlg::IsSetAllowed(const CSet& set, int32_t nKey)
{
    if (set.IsEmpty() || set.IsHidden())
        return false;
    // Design variables are taken to hold the first variable numbers. With 3 of them, a set whose
    // lowest member is 3 is refused and one that starts at 4 is allowed.
    if (nKey == PAGE_XVARS && m_bIsDesign && set.GetMin() <= m_DesignVars.GetSize())
        return false;
    return true;
}

void CClusterDlg::LoadContext()
{
    // Each value is read on its own and falls back to its default when it is not stored, so a
    // partly filled section still loads.
    CDirectory& defs = GetDataDefsDir();
    int32_t n = 0;
    m_nNumIterations = defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumIterations", n) ? n : 50;
    m_nNumClusters = defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumClusters", n) ? n : 2;
    m_nDistanceType = defs.GetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nDistanceType", n) ? n : 0;
    m_controls.SetText(0, IDC_NUM_ITERATIONS, std::to_string(m_nNumIterations));
    m_controls.SetText(0, IDC_NUM_CLUSTERS, std::to_string(m_nNumClusters));
    // A stored index outside the table selects the first distance type. The member keeps the
    // stored number until OnOK reads the combo again.
    m_controls.SetCurSel(0, IDC_DISTANCE_TYPE,
                         m_nDistanceType >= 0 && m_nDistanceType < NUM_DISTANCE_TYPES ? m_nDistanceType : 0);
}

// Called from RunClustering after a successful run, so a cancelled or failed run leaves the stored
// settings as they were.
void CClusterDlg::SaveContext()
{
    CDirectory& defs = GetDataDefsDir();
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumIterations", m_nNumIterations);
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nNumClusters", m_nNumClusters);
    defs.SetDirItemInt(DIR_DIALOG_ANALYSIS, "m_nDistanceType", m_nDistanceType);
}

// Returns 0 when the page has no set or the user cancels, and 2 once the found vectors are kept
// out, which makes OnOK check again.
int CClusterDlg::AskToKeepOut(int32_t nKey, const char* sMessage, CSet& used, CSet& keptOut,
                              const CSet& found)
{
    CSet* pPageSet = nullptr;
    if (!GetPageSet(nKey, pPageSet) || pPageSet == nullptr)
        return 0;
    std::string sText = sMessage;
    // Replaces just the first "%s", by hand, so other text in the message is not treated as a
    // format.
    if (const size_t n = sText.find("%s"); n != std::string::npos)
        sText.replace(n, 2, ConvertToIndexInterval(*pPageSet, found));
    if (SheetMessage(sText, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
        return 0;
    // Both sets change together: the kept-out set is the sheet's lasting state, while the used set
    // lets CheckAll go on in the same pass with the reduced selection.
    keptOut += found;
    used -= found;
    MarkKeepOutEditChanged(nKey);
    ShowKeepOut(nKey);
    return 2;
}

// The order is selection, category variables, wholly missing samples or else wholly missing
// variables, then constant samples. Keeping out a sample can leave a variable with no values, and
// the reverse, which is why a 2 leads to a complete new pass.
int CClusterDlg::CheckAll()
{
    int nResult = 0;
    if (CheckSetSelection(PAGE_XVARS, m_XSet, m_KeptOutXSet) &&
        CheckSetSelection(PAGE_SAMPLES, m_SamSet, m_KeptOutSamSet)) {
        CSet usedSams = m_SamSet - m_KeptOutSamSet;
        CSet usedVars = m_XSet - m_KeptOutXSet;
        nResult = RemoveCatVariables(PAGE_XVARS, m_XSet, m_KeptOutXSet, true, false) ? 1 : 0;
        if (nResult != 0) {
            const setup::CTableVectorSource src(*m_pRawData);
            CSet found;
            // Missing samples are looked for over the used variables alone. The variables get
            // their turn in this pass if no such sample was found, otherwise in the next one.
            if (setup::FindMissingVectors(src, setup::AXIS_SAMPLES, true, usedSams, found, &usedVars)) {
                nResult =
                    AskToKeepOut(PAGE_SAMPLES,
                                 "The selected sample set contains samples with all values missing.\n\n The "
                                 "following samples will be kept out:\n    %s",
                                 usedSams, m_KeptOutSamSet, found);
            } else if (setup::FindMissingVectors(src, setup::AXIS_VARIABLES, true, usedVars, found,
                                                 &usedSams)) {
                nResult = AskToKeepOut(PAGE_XVARS,
                                       "The selected x-variable set contains variables with all values "
                                       "missing.\n\nThe following variables will be kept out:\n    %s",
                                       usedVars, m_KeptOutXSet, found);
            }
            // A sample is constant only over two variables or more.
            if (nResult != 0) {
                // Takes out what has joined m_KeptOutXSet since usedVars was formed, so that the
                // size test below counts the variables that remain.
                usedVars -= m_KeptOutXSet;
                // If nothing constant is found, nResult keeps its 1 or 2. A cancel here turns an
                // earlier 2 into 0 and stops OK, but the keep-outs already agreed to stay.
                if (usedVars.GetSize() >= 2 &&
                    setup::FindConstantVectors(src, setup::AXIS_SAMPLES, true, usedSams, found, &usedVars))
                    nResult = AskToKeepOut(PAGE_SAMPLES,
                                           "The selected sample set contains samples with all constant "
                                           "values.\n\n The following samples will be kept out:\n    %s",
                                           usedSams, m_KeptOutSamSet, found);
            }
        }
    }
    // Done on every normal way out, also after a refusal, so both pages show the current
    // keep-outs.
    ShowKeepOut(PAGE_XVARS);
    ShowKeepOut(PAGE_SAMPLES);
    return nResult;
}

// Scans the start plane and stops at the first missing value. Without a matrix it answers true,
// which makes OnOK refuse the run.
bool CClusterDlg::AnyMissing(const CSet& sams, const CSet& vars) const
{
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    if (!pMatrix)
        return true;
    const int32_t nPln = pMatrix->GetStartPln();
    for (const int32_t v : Members(vars))
        for (const int32_t s : Members(sams))
            if (IsMiss(pMatrix->GetValue(v, s, nPln)))
                return true;
    return false;
}

void CClusterDlg::OnOK()
{
    try {
        GotoDlgItem(SHEET_IDOK);
        if (PerformAction() == 0)
            return;
        // Starting at 2 makes the loop run at least once; it ends with 1 to go on or 0 to stop.
        int r = 2;
        while (r == 2)
            r = CheckAll();
        if (r == 0)
            return;
        if (!VCHECK_EXPR(m_pRawData != nullptr, "pRawData != NULL", "CClusterDlg::OnOk-1"))
            return;
        const CSet usedVars = m_XSet - GetKeptOutXSet();
        const CSet usedSams = m_SamSet - GetKeptOutSampleSet();

        int32_t n = 0;
        // Text that is not a whole number and a number outside 1 to 1000 are handled alike: the
        // focus goes to the edit and the sheet stays open.
        if (!ReadNumber(m_controls.GetText(0, IDC_NUM_ITERATIONS), n) || n < 1 || n > kMaxIterations) {
            GotoDlgItem(IDC_NUM_ITERATIONS);
            return;
        }
        m_nNumIterations = n;
        if (!ReadNumber(m_controls.GetText(0, IDC_NUM_CLUSTERS), n) || n < 1 || n > kMaxClusters) {
            GotoDlgItem(IDC_NUM_CLUSTERS);
            return;
        }
        m_nNumClusters = n;
        m_nDistanceType = m_controls.GetCurSel(0, IDC_DISTANCE_TYPE);
        // Taken through DistanceType rather than the table, so a combo without a selection (-1)
        // yields the code 'e'.
        m_cDistance = DistanceType(m_nDistanceType).cCode;

        if (usedVars.IsEmpty()) {
            SheetMessage("All x-variables kept out of analysis", plat::MB_OK | plat::MB_ICONINFORMATION);
            return;
        }
        if (usedSams.IsEmpty()) {
            SheetMessage("All samples are kept out of analysis", plat::MB_OK | plat::MB_ICONINFORMATION);
            return;
        }
        // CheckAll keeps out just the vectors that are missing altogether; a single missing value
        // inside the remaining block still stops the run here.
        if (AnyMissing(usedSams, usedVars)) {
            SheetMessage("The selected vector(s) contain missing data",
                         plat::MB_OK | plat::MB_ICONINFORMATION);
            return;
        }
        // Every cluster needs at least one sample: 5 samples allow 5 clusters, while 6 are
        // refused.
        if (m_nNumClusters > usedSams.GetSize()) {
            SheetMessage("Number of clusters should be less than or equal to number of samples", plat::MB_OK);
            GotoDlgItem(IDC_NUM_CLUSTERS);
            return;
        }
        // Indexes 2 and 3 are the two centred correlation types. Over a single variable the
        // centred values are all zero and the correlation would be 0/0.
        if ((m_nDistanceType == 2 || m_nDistanceType == 3) && usedVars.GetSize() < 2) {
            SheetMessage(StrFormat("Number of variables for %s type\nmust be >= 2",
                                   DistanceType(m_nDistanceType).sName),
                         plat::MB_OK);
            return;
        }
        // With 20 clusters the result becomes a category variable without a question; 21 opens the
        // option dialog, and Cancel there returns to the sheet.
        if (m_nNumClusters <= MAX_CATEGORY_CLUSTERS) {
            m_nDisplayOption = CLUSTER_DISPLAY_CATEGORY;
        } else {
            CClusterDisplayOptionDlg dlg;
            if (!dlg.DoModal())
                return;
            m_nDisplayOption = dlg.GetDisplayOption();
        }
        // Stored once all checks have passed; RunClustering and FillOutcome work from these
        // copies.
        m_UsedVars = usedVars;
        m_UsedSams = usedSams;
        RunClustering();
    } catch (...) {
        ReportCaughtException("Cluster analysis failed", std::current_exception());
    }
}

void CClusterDlg::RunClustering()
{
    const int32_t nVars = m_UsedVars.GetSize();
    const int32_t nSams = m_UsedSams.GetSize();
    const CMatrix* pMatrix = m_pRawData->GetRawDataMatrix();
    if (!VCHECK_EXPR(pMatrix != nullptr, "pRawDataMatrix != NULL", "CClusterDlg::OnOk-2"))
        return;
    // Column-major: every used sample of the first used variable, then the next variable.
    std::vector<float> values;
    // Each count is widened before the product: 50000 variables by 50000 samples is 2.5 billion,
    // more than an int32_t holds.
    values.reserve(static_cast<size_t>(nVars) * static_cast<size_t>(nSams));
    const int32_t nPln = pMatrix->GetStartPln();
    const std::vector<int32_t> sams = Members(m_UsedSams);
    for (const int32_t v : Members(m_UsedVars))
        for (const int32_t s : sams)
            values.push_back(pMatrix->GetValue(v, s, nPln));
    // The block only points into values, which must stay alive and unchanged in size through the
    // call. With 3 samples, values[4] is the second sample of the second used variable.
    FloatMatrixBlock block;
    block.nCols = nVars;
    block.nRows = nSams;
    block.nPages = 1;
    block.pData = values.data();
    std::vector<int32_t> ids(static_cast<size_t>(nSams), 0);
    float fTotal = fMissing;

    CHourglass wait;
    const KMeansFn pRun = g_pKMeans ? g_pKMeans : &VeltKMeanCluster;
    const int32_t rc = pRun(m_nNumClusters, &block, m_nNumIterations, 'a', m_cDistance, ids.data(), &fTotal);
    m_fTotalDistance = fTotal;
    if (rc != 0) {
        SheetMessage("Cluster analysis failed", plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    // Written as a negation so that NaN is refused too; a test for fTotal < 0 would let it pass.
    if (!(fTotal >= 0)) {
        SheetMessage(StrFormat("Avoid using %s type for this\ndata set", DistanceType(m_nDistanceType).sName),
                     plat::MB_OK);
        return;
    }
    // The library's ids count from 0. Id 4 stays 4 in a category variable and becomes 5 in the
    // other forms.
    const float fOffset = m_nDisplayOption == CLUSTER_DISPLAY_CATEGORY ? 0.0f : 1.0f;
    m_ClusterIds.assign(ids.size(), 0.0f);
    for (size_t i = 0; i < ids.size(); ++i)
        m_ClusterIds[i] = static_cast<float>(ids[i]) + fOffset;

    // From here on the keep-outs are no longer table numbers, so subtracting them from the
    // selected sets would give wrong members. This waits until the run has succeeded, because
    // after a failure the sheet stays open and CheckAll subtracts them again.
    m_KeptOutSamSet = m_SamSet.MembersToIndices(m_KeptOutSamSet);
    m_KeptOutXSet = m_XSet.MembersToIndices(m_KeptOutXSet);
    SaveContext();
    FinishOk();
}

void CClusterDlg::FillOutcome(SClusterOutcome& out) const
{
    out.vars = m_UsedVars;
    out.sams = m_UsedSams;
    out.nClusters = m_nNumClusters;
    out.nForm = m_nDisplayOption;
    out.nDistance = m_nDistanceType;
    out.values = m_ClusterIds;
    out.fSumOfDistances = m_fTotalDistance;
}

bool RunClusterSheet(CStdEditorDoc& doc, SClusterOutcome& out)
{
    if (!PrepareRawDataForAnalysis(doc))
        return false;
    CRawData* pRawData = doc.GetRawData();
    if (!VCHECK_EXPR(pRawData != nullptr, "m_pRawData != NULL", "CStdEditorDoc::OnTaskClustering-1"))
        return false;
    CClusterDlg dlg(pRawData, false, 0, 0);
    const int nResult = dlg.DoModal();
    // As after the other sheets: the document learns what the sheet changed, and a changed set
    // ends the undo history.
    doc.SetModified(static_cast<uint32_t>(dlg.GetResultFlags()));
    // Tested before the OK result, so sets changed in a sheet that was then cancelled also end the
    // undo history.
    if ((dlg.GetResultFlags() & SHEET_SETS_CHANGED) != 0 && doc.GetTaskManager())
        doc.GetTaskManager()->DeleteAll();
    if (nResult != plat::IDOK)
        return false;
    dlg.FillOutcome(out);
    // The values stay empty unless a clustering succeeded, so an OK without a result still counts
    // as false.
    return !out.values.empty();
}

void RegisterClusterSheet()
{
    CStdEditorDoc::SetClusterSheet(RunClusterSheet);
}
