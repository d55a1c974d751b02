/*
 * Takes a viewer document from a result file or a ready result object to its first plot. Opening
 * loads the result into a fresh object, hands it to the document and locks companion files;
 * InitDocument then derives counts, variable ranges and lookups in DoInit before it asks for the
 * default plot. m_pResult owns the result and m_DocData.m_pResData is the plain pointer the
 * methods read, so replacing or dropping the result must update both. A failure in loading or in
 * DoInit releases the locks and drops the result, while one in the default plot is only reported.
 */
#include "viewer/PreViewerDoc.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "base/MatrixNames.h"
#include "base/MissingValue.h"
#include "kernels/Distributions.h"
#include "matrix/Matrix.h"
#include "numeric/Msg.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "plotting/PaneFactories.h"
#include "plotting/PlotTypes.h"
#include "results/Model.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "results/ResPredData.h"
#include "results/ResPxxData.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace {

bool IsRegular(const std::string& sPath)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(sPath, ec);
}

// Holds plain pointers, not owners: the constructor adds a document and the destructor removes it,
// so OpenViewers never hands out a destroyed one.
std::vector<CPreViewerDoc*>& Viewers()
{
    static std::vector<CPreViewerDoc*> v;
    return v;
}

} // namespace

// Rebuilds the range as the numbers 1 to n less the kept-out ones. With n = 5 and 1 and 3 kept
// out, the set is {2, 4, 5}, the count 3, the first 2 and the last 5. Gaps are possible, so code
// stepping from first to last must still ask the set.
void SVarRange::Fill(int32_t n, const CSet& keptOut)
{
    Clear();
    if (n < 1)
        return;
    CSet all(1, n);
    m_Set = all - keptOut;
    m_nCount = m_Set.GetSize();
    // With everything kept out there is no minimum or maximum to ask for.
    if (m_nCount < 1) {
        Clear();
        return;
    }
    m_nFirst = m_Set.GetMin();
    m_nLast = m_Set.GetMax();
}

CPreViewerDoc::CPreViewerDoc()
{
    CreateSubViews(false);
    m_XVarRange.Clear();
    m_YVarRange.Clear();
    Viewers().push_back(this);
}

CPreViewerDoc::~CPreViewerDoc()
{
    auto& v = Viewers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    UnlockAll();
    m_DocData.m_pResData = nullptr;
}

std::vector<CPreViewerDoc*> CPreViewerDoc::OpenViewers()
{
    return Viewers();
}

// Puts a fresh pane into every slot and resets the document's state. Only the plain result pointer
// is cleared; m_pResult keeps what it owns. Clearing m_bIsInitialized makes the next InitDocument
// run in full.
void CPreViewerDoc::CreateSubViews(bool /*bFlag*/)
{
    m_nNoOfSV = MAX_SUBVIEWS;
    m_nFirstSV = 0;
    m_nLastSV = 6;
    for (auto& p : m_apSubView)
        p = NewPane();
    m_DocData.m_pResData = nullptr;
    m_nDocType = PM_PREDEFINED;
    m_DocData.m_nDocumentType = PM_PREDEFINED;
    m_nResultClass = -1;
    m_bIsInitialized = false;
    m_bReadOnly = false;
    m_bSignifXMarked = false;
}

// Takes ownership and points m_DocData at the new result. A null argument fails the check and
// leaves the present result in place; DropResult is the way to clear it.
void CPreViewerDoc::SetResultDataPtr(std::unique_ptr<CResData> pResData)
{
    if (!VCHECK_EXPR(pResData != nullptr, "pResData != NULL", "CPreViewerDoc::SetResultDataPtr"))
        return;
    m_pResult = std::move(pResData);
    m_DocData.m_pResData = m_pResult.get();
}

void CPreViewerDoc::DropResult()
{
    m_DocData.m_pResData = nullptr;
    m_pResult.reset();
}

void CPreViewerDoc::UnlockAll()
{
    for (CFileLock* l : {&m_NotesLock, &m_LogLock, &m_ResultLock, &m_WarningsLock, &m_DefaultsLock})
        l->Unlock();
}

// Returns the locks that were really held as a mask, 1 for the notes and 2 for the log. Passing it
// to RetakeNotesAndLogLocks keeps a lock that was free before from being taken afterwards.
uint32_t CPreViewerDoc::ReleaseNotesAndLogLocks()
{
    uint32_t n = 0;
    for (auto [bit, lock] : {std::pair{1u, &m_NotesLock}, std::pair{2u, &m_LogLock}})
        if (lock->IsLocked()) {
            lock->Unlock();
            n |= bit;
        }
    return n;
}

bool CPreViewerDoc::RetakeNotesAndLogLocks(uint32_t nReleased)
{
    bool bAll = true;
    for (auto [bit, lock] : {std::pair{1u, &m_NotesLock}, std::pair{2u, &m_LogLock}})
        if ((nReleased & bit) && !lock->IsLocked())
            bAll = lock->Lock() && bAll;
    return bAll;
}

// Gives up only held locks whose file is in the list. Releasing those of the notes and the result,
// for instance, returns 1 + 4 = 5. RetakeLocks must use the same bit for the same lock, so the two
// tables change together.
uint32_t CPreViewerDoc::ReleaseLocksOn(const std::vector<std::string>& files)
{
    uint32_t n = 0;
    for (auto [bit, lock] :
         {std::pair{1u, &m_NotesLock}, std::pair{2u, &m_LogLock}, std::pair{4u, &m_ResultLock},
          std::pair{8u, &m_WarningsLock}, std::pair{16u, &m_DefaultsLock}})
        if (lock->IsLocked() && std::any_of(files.begin(), files.end(), [&](const std::string& f) {
                return plat::IsSamePath(f, lock->GetLockFileName());
            })) {
            lock->Unlock();
            n |= bit;
        }
    return n;
}

// Takes back the locks named in the mask and returns true if no attempt failed. Lock() stands
// before the && so that one failure does not skip the remaining files. A lock already held again
// is passed over and counts as no failure.
bool CPreViewerDoc::RetakeLocks(uint32_t nReleased)
{
    bool bAll = true;
    for (auto [bit, lock] :
         {std::pair{1u, &m_NotesLock}, std::pair{2u, &m_LogLock}, std::pair{4u, &m_ResultLock},
          std::pair{8u, &m_WarningsLock}, std::pair{16u, &m_DefaultsLock}})
        if ((nReleased & bit) && !lock->IsLocked())
            bAll = lock->Lock() && bAll;
    return bAll;
}

bool CPreViewerDoc::ShowsResultFile(const std::string& sPath) const
{
    const CResData* pRes = m_DocData.m_pResData;
    return pRes &&
           plat::IsSamePath(pRes->GetFileName().empty() ? m_DocData.m_sFileName : pRes->GetFileName(), sPath);
}

// Copies a new event log into the loaded result and, when a selection is given, the selection too.
// A null pSelTrans stops after the log, without a flush. The input variable count reaches only a
// CResPxxData result.
void CPreViewerDoc::TakeRewrittenTransformations(const CDataEventLog& log, const CSet* pSelTrans,
                                                 int32_t nNumInputVars)
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return;
    pRes->GetEventLog() = log;
    if (!pSelTrans)
        return;
    pRes->GetSelTransSet() = *pSelTrans;
    if (auto* pModel = dynamic_cast<CResPxxData*>(pRes))
        pModel->GetModel().SetNumInputVars(nNumInputVars);
    // The defaults a later save writes: the flush takes the selection and count anew.
    pRes->FlushResultDefaults();
}

// Tries the exact name first, then scans the directory for a regular file whose name differs only
// in letter case, so "run.log" also finds "RUN.LOG". With several such files the directory's order
// decides. An empty return means no match, an empty name or a directory that could not be read.
std::string CPreViewerDoc::FindCompanionFile(const std::string& sExactName)
{
    if (sExactName.empty())
        return {};
    if (IsRegular(sExactName))
        return sExactName;
    const std::filesystem::path p(sExactName);
    const std::string name = p.filename().string();
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string other = it->path().filename().string();
        if (other.size() == name.size() &&
            std::equal(other.begin(), other.end(), name.begin(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }) &&
            IsRegular(it->path().string()))
            return it->path().string();
    }
    return {};
}

// Starts from a result already handed over through SetResultDataPtr, with sTitle as the document's
// file name. The only lock taken here is that of the warnings file, if warnings are on and the
// file exists.
bool CPreViewerDoc::OnNewDocument(const std::string& sTitle)
{
    CHourglass wait;
    if (!VCHECK_EXPR(m_DocData.m_pResData != nullptr, "m_DocData.m_pResData != NULL",
                     "CPreViewerDoc::OnNewDocument"))
        return false;
    m_DocData.m_sFileName = sTitle;
    m_nFTC = m_pResult->GetFileTypeCode();
    SetModifiedState(1, true);
    if (m_pResult->GetWarningsOn()) {
        const std::string w = m_pResult->GetObjWarnFileName();
        if (!w.empty() && IsRegular(w)) {
            m_WarningsLock.SetFileName(w.c_str());
            m_WarningsLock.Lock();
        }
    }
    return InitDocument();
}

bool CPreViewerDoc::OnOpenDocument(const std::string& sPath)
{
    CHourglass wait;
    try {
        if (!DoOpen(sPath)) {
            // DoOpen can refuse after it has stored the result, as for a Minimum model, so a plain
            // false needs the same clean-up as an exception.
            UnlockAll();
            DropResult();
            return false;
        }
    } catch (...) {
        UnlockAll();
        DropResult();
        ReportCaughtException("Could not open document", std::current_exception());
        return false;
    }
    return InitDocument();
}

// Loads the file and locks its companions. It returns false when the user declines read-only
// access or the model is too small to plot, and throws on a file error; OnOpenDocument undoes what
// was done up to then.
bool CPreViewerDoc::DoOpen(const std::string& sPath)
{
    // The file information block of a regular file: a file without one, or of a type without a
    // result class, is a file error before anything is built.
    const std::unique_ptr<CFIB> pFIB = CKestStdFile::ReadFIB(sPath);
    if (!pFIB || !IsResultFileType(pFIB->GetFileTypeCode()))
        throw CExtFileException(FE_NOT_KEST_FILE, sPath);
    const int32_t code = pFIB->GetFileTypeCode();

    // Another instance holds the file, or it may not be written: offer it read-only.
    m_bReadOnly = !CKestStdFile::CanWrite(sPath);
    if (m_bReadOnly && !CKestStdFile::AcceptReadOnly(sPath))
        return false;
    m_DocData.m_sFileName = sPath;

    // The result is loaded into a new object and becomes the document's only when complete.
    std::unique_ptr<CFIB> pObj = CQORAStdFile::NewFileableObject(code);
    // pObj stays the owner during the load, so an exception destroys the half-filled object and
    // the document never sees it.
    auto* pRes = dynamic_cast<CResData*>(pObj.get());
    if (!pRes)
        throw CExtFileException(FE_NOT_KEST_FILE, sPath);
    pRes->Initialize();
    pRes->FastLoadFromFile(sPath.c_str(), 3, true, true, true);
    m_nFTC = code;
    pObj.release();
    SetResultDataPtr(std::unique_ptr<CResData>(pRes));

    const int32_t size = m_pResult->GetModelSize();
    if (size == MS_MINIMUM || size == MS_MICRO) {
        InformationMsg(
            size == MS_MINIMUM
                ? "A Minimum model does not contain the necessary data to display plots in the Viewer"
                : "A Micro model does not contain the necessary data to display plots in the Viewer");
        return false;
    }
    if (!m_bReadOnly) {
        m_ResultLock.SetFileName(sPath.c_str());
        // Locks the companion under the name found on disk, whatever its letter case; one that
        // does not exist gets no lock.
        auto lock = [](CFileLock& l, const std::string& sName) {
            const std::string found = FindCompanionFile(sName);
            if (found.empty())
                return;
            l.SetFileName(found.c_str());
            l.Lock();
        };
        lock(m_NotesLock, CFIB::GetNotesFileName(sPath));
        lock(m_LogLock, CFIB::GetLogFileName(sPath));
        lock(m_DefaultsLock, CFIB::GetDefaultsFileName(sPath));
        if (m_pResult->GetWarningsOn())
            lock(m_WarningsLock, CFIB::GetObjWarnFileName(sPath));
    }
    return true;
}

bool CPreViewerDoc::InitDocument()
{
    if (m_bIsInitialized)
        return true;
    CViewerDoc::InitDocument();
    try {
        DoInit();
    } catch (...) {
        ReportCaughtException("Initialization of document failed", std::current_exception());
        UnlockAll();
        DropResult();
        return false;
    }
    // Set before the default plot, so a failure there leaves the document open and a further call
    // does not initialise it again.
    m_bIsInitialized = true;
    try {
        DoDefaultPlot();
    } catch (...) {
        ReportCaughtException("Initialization of document failed", std::current_exception());
    }
    return true;
}

// Draws the opening scores plot in the first pane for PCA, PCR and PLS results and returns false
// where that does not apply. The selection comes from the registered scores record if there is
// one, otherwise straight from the result matrix. It does nothing while remembered plots are being
// restored.
bool CPreViewerDoc::MakeFirstPlot()
{
    CResData* pRes = m_DocData.m_pResData;
    if (m_bRestoringPlots || !pRes)
        return false;
    const int32_t ftc = pRes->GetFileTypeCode();
    if (ftc != FTC_RES_PCA && ftc != FTC_RES_PCR && ftc != FTC_RES_PLS1 && ftc != FTC_RES_PLS2)
        return false;
    IViewerPane* pPane = m_apSubView[0].get();
    if (!pPane)
        return false;
    // The scores record's general choice; without a record, the scores of components 1 and 2.
    std::vector<CVectorSpec> vectors;
    int32_t nType = PT_2V;
    IPlotSelRecord* pScores = GetSelRecord(ESelRecord::Scores);
    // A record must yield at least one vector and no more than m_aSelVector has slots. This is
    // checked before a slot is touched, so a refusal keeps the old selection.
    if (pScores && (!pScores->ConfirmDefault(vectors, nType) || vectors.empty() ||
                    vectors.size() > m_DocData.m_aSelVector.size()))
        return false;
    // The automatic plot waits silently for its layout.
    if (!IsPlotTypeImplemented(nType))
        return false;
    if (pScores) {
        for (size_t i = 0; i < m_DocData.m_aSelVector.size(); ++i) {
            CSelVector& sel = m_DocData.m_aSelVector[i];
            // Slots past the supplied vectors are reset too, so that no earlier selection stays
            // behind; with two vectors, only slots 0 and 1 are marked complete.
            sel.Reset(i > 0);
            if (i < vectors.size()) {
                sel.m_Spec = vectors[i];
                sel.m_bComplete = true;
            }
        }
    } else if (!FirstScoresFromMatrix()) {
        return false;
    }
    // The scores plots of one, two and three vectors have the plot ids 1 to 3.
    pPane->SetPlotID(nType + 1);
    if (!pPane->DoPlot(nType, false, *this))
        return false;
    // Sample names at the points.
    pPane->GetSubOpt().Set_nMarkerLayout(1);
    // The Source choices of a scores pane: calibration and validation, explained and residual
    // variance (and the components).
    SPaneMenuSetup menu;
    menu.m_abIncluded = {false, true, true, false};
    pPane->SetMenuSetup(menu);
    SetModifiedState(2, false);
    return true;
}

// Fills the first two selection slots with components 1 and 2 of result matrix 30. Samples and
// components are recognised by the kind of each dimension, not by its position, so the matrix may
// be stored in either orientation. Returns false if the matrix or one of these dimensions is
// absent.
bool CPreViewerDoc::FirstScoresFromMatrix()
{
    const CMatrix* m = m_DocData.m_pResData->FindResultMatrix(30);
    if (!m)
        return false;
    auto kind = [m](int32_t d) {
        return d == M_ROW ? m->GetRowKind() : d == M_COL ? m->GetColKind() : m->GetPlnKind();
    };
    for (int32_t pc = 1; pc <= 2; ++pc) {
        CSelVector& sel = m_DocData.m_aSelVector[static_cast<size_t>(pc - 1)];
        sel.Reset(pc > 1);
        CVectorSpec& s = sel.m_Spec;
        s.FileName = m_DocData.m_sFileName;
        s.nFileType = FT_RESULT;
        s.MatrixCode = 30;
        s.MatrixName = MatrixID2Name(30);
        s.matSelType = MST_VECTOR;
        for (int32_t d = M_ROW; d <= M_PLN; ++d) {
            if (kind(d) == VEC_SAMPLES)
                s.nDim2 = d;
            else if (kind(d) == VEC_PCS)
                s.nDim1 = d;
        }
        if (s.nDim1 < 0 || s.nDim2 < 0)
            return false;
        // The three dimension codes add up to 3, so with 0 and 1 in use the one left is 2.
        s.nFixedDim = 3 - s.nDim1 - s.nDim2;
        s.nFixedIndex = m->GetStartPln();
        s.nIndex1 = pc;
        s.nLength1 = 1;
        s.nElementType1 = VEC_PCS;
        s.nElementType2 = VEC_SAMPLES;
        s.nLength2 = 1;
        sel.m_bComplete = true;
    }
    return true;
}

// Needs the result and m_nFTC set beforehand, since the type code chooses the branch. An exception
// ends in InitDocument, which drops the result.
void CPreViewerDoc::DoInit()
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        throw CInternErrException();
    CDocData& d = m_DocData;
    const bool b3D = m_nFTC == FTC_RES_3DPLS || m_nFTC == FTC_RES_3DPREDICTION;
    d.m_nNumXVar = pRes->GetNumXVar();
    d.m_nNumMainXVar = pRes->GetNumMainXVar();
    d.m_nNumSam = pRes->GetNumSam();
    d.m_nValidation = pRes->GetValidationMethod();
    d.m_bHasPCs = pRes->IsPCResult();
    m_nNoOfY = pRes->GetNumYVar();
    m_bXAllowed = d.m_nNumXVar > 0;
    m_bYAllowed = m_nNoOfY > 0;
    // Three-way results fill m_PriXVarRange and m_XVarRange3D instead of m_XVarRange, and pass
    // over the design, Anova and significance fields.
    if (b3D) {
        // A three-way result's main X variables are its secondary ones; the primary ones are its own.
        if (auto* p3 = dynamic_cast<CRes3DData*>(pRes)) {
            d.m_nNumPriXVar = p3->GetNumPriXVar();
            d.m_KeepOutPriXSet = p3->GetKeepOutPriXVarSet();
        } else {
            d.m_nNumPriXVar = pRes->GetNumMainXVar();
            d.m_KeepOutPriXSet = pRes->GetKeepOutMainXVarSet();
        }
        m_PriXVarRange.Fill(d.m_nNumPriXVar, d.m_KeepOutPriXSet);
        m_XVarRange3D.Fill(d.m_nNumXVar, pRes->GetKeepOutXVarSet());
        m_YVarRange.Fill(m_nNoOfY, pRes->GetKeepOutYVarSet());
        d.m_MatrixLookUp.Init3D(pRes, d.m_nNumXVar, d.m_nNumPriXVar, m_nNoOfY);
        d.m_PlotLookUp.Init3D(pRes, d.m_nNumXVar, d.m_nNumPriXVar, m_nNoOfY);
        m_ResDepOpt.Initialize(pRes);
    } else {
        const CResDataSetInfo& info = pRes->GetDataSetInfo();
        d.m_bIsDesign = IsDesignFileType(info.GetFileTypeCode());
        d.m_nNumRefSam = info.GetNumRefSamReplicates();
        d.m_bHasRefSam = d.m_bIsDesign && d.m_nNumRefSam > 0;
        d.m_nNumDesignVar = info.GetNumDesignVar1() + info.GetNumDesignVar2();
        m_XVarRange.Fill(d.m_nNumXVar, pRes->GetKeepOutXVarSet());
        m_YVarRange.Fill(m_nNoOfY, pRes->GetKeepOutYVarSet());
        m_bHasAnovaTable = pRes->FindResultMatrix(75) != nullptr;
        d.m_MatrixLookUp.Init(pRes, d.m_nNumXVar, m_nNoOfY);
        d.m_PlotLookUp.Init(pRes, d.m_nNumXVar, m_nNoOfY);
        m_ResDepOpt.Initialize(pRes);
        // Must follow Initialize, which sets up the options this level is read from.
        d.m_nSignificanceLevel = m_ResDepOpt.Get_nSignificanceLevelType();
        if (m_nFTC == FTC_RES_CLASSIFICATION)
            CalcClassSignificance();
    }
    InitPlotDlgStructs();
    ReadExplainedVariance();
    PrepareSampleGrouping();
}

// Keeps the option and its copy in m_DocData equal. The class limits depend on the level, so a
// classification result has them worked out again.
void CPreViewerDoc::SetSignificanceLevel(int32_t nLevel)
{
    m_ResDepOpt.Set_nSignificanceLevelType(nLevel);
    m_DocData.m_nSignificanceLevel = nLevel;
    if (m_nFTC == FTC_RES_CLASSIFICATION)
        CalcClassSignificance();
}

// Works out, model by model, the limits in m_SMax and m_HiMax at the chosen significance level,
// and in m_SiS0Max the first of them divided by the model's S0. Models count from 1 in the loop
// but from 0 in the arrays, so model 3 is stored at index 2.
void CPreViewerDoc::CalcClassSignificance()
{
    if (!VCHECK_EXPR(m_nFTC == FTC_RES_CLASSIFICATION, "m_nFTC == FTC_RES_CLASSIFICATION",
                     "CPreViewerDoc::CalcClassSignificance 1"))
        return;
    auto* pRes = dynamic_cast<CResModelData*>(m_DocData.m_pResData);
    // A failed cast and an absent S0 matrix both end as null here, so the check below also covers
    // pRes.
    const CMatrix* pS0 = pRes ? pRes->FindResultMatrix(RM_S0) : nullptr;
    if (!VCHECK_EXPR(pS0 != nullptr, "pMI != NULL", "CPreViewerDoc::CalcClassSignificance 2"))
        return;
    const CModelList& models = pRes->GetModelList();
    const int32_t nModels = static_cast<int32_t>(models.size());
    CDocData& d = m_DocData;
    for (CFloatArray* p : {&d.m_HiMax, &d.m_SMax, &d.m_SiS0Max})
        p->SetSize(nModels, 1);
    d.m_nSignificanceLevel = m_ResDepOpt.Get_nSignificanceLevelType();
    const float fLevel = SignificanceLevel(d.m_nSignificanceLevel);
    for (int32_t k = 1; k <= nModels; ++k) {
        const CModel& m = *models[static_cast<size_t>(k - 1)];
        // S0 of model k in the k-th row; a row beyond the matrix reads as missing.
        const float s0 = k <= pS0->GetHeight() ? pS0->GetValue(pS0->GetStartCol(), pS0->GetStartRow() + k - 1,
                                                               pS0->GetStartPln())
                                               : fMissing;
        const int32_t npc = m.GetNumPCsUsed(), nsam = m.GetNumUsedSam(), ntest = m.GetNumTestSam();
        const int32_t cent = m.GetCenteringMethod(), valid = m.GetValidationMethod();
        float limit = d.m_SMax(k - 1, 0), levlim = d.m_HiMax(k - 1, 0);
        SIGLIMCLAS(&limit, &levlim, &npc, m.GetNumUsedXVar(), &nsam, &ntest, 1, fLevel, &s0, &cent, &valid);
        // Without an S0 the product the engine forms is no distance: the limit is missing.
        if (IsMiss(s0))
            limit = fMissing;
        d.m_SMax(k - 1, 0) = limit;
        d.m_HiMax(k - 1, 0) = levlim;
        // A zero S0 cannot be divided by and a missing value must not enter the quotient, so
        // either gives a missing ratio. A limit of 3.0 with an S0 of 2.0 gives 1.5.
        d.m_SiS0Max(k - 1, 0) = (s0 == 0.0f || IsMiss(s0) || IsMiss(limit)) ? fMissing : limit / s0;
    }
}

// Stores or reads the file type code and then the result class. Both branches must keep this
// order, or an archive is read back with the two exchanged.
void CPreViewerDoc::SerializeViewerFields(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nFTC << m_nResultClass;
        return;
    }
    int32_t ftc = 0, cls = -1;
    ar >> ftc >> cls;
    m_nFTC = ftc;
    m_nResultClass = cls;
}

// Releases the locks only; the result stays owned until DropResult or the destructor. The
// destructor unlocks again, so UnlockAll has to bear repeated calls.
void CPreViewerDoc::OnCloseDocument()
{
    UnlockAll();
}
