/*
 * Keeps a list of model descriptions inside a stored result and answers queries from one model
 * file at a time. OpenModel checks and loads the file behind a description; the loaded result and
 * its number then form the shared state that the matrix, name and run-code queries read until
 * CloseModel drops both. Those queries throw an internal error when no model is open.
 * ApplyModelEvents works without an open model, since it takes its events from the description and
 * reads just the format number from the file. File trouble met while opening a model, reading its
 * matrices or applying its events is also recorded in m_bModelFileError.
 */
#include "results/ResModelData.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Format.h"
#include "datatable/DataEventLog.h"
#include "datatable/InteractionArray.h"
#include "eventlog/StoredModelApply.h"
#include "numeric/FloatArray.h"
#include "platform/File.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <filesystem>
#include <system_error>

namespace {

// Builds the tag of a check that carries a number: base "CResModelData::OpenModel", number 3 and
// check 2 give "CResModelData::OpenModel(3)-2".
std::string Tag(const char* sBase, int32_t n, int nCheck)
{
    return StrFormat("%s(%ld)-%d", sBase, static_cast<long>(n), nCheck);
}

// Reports a failed check and hands the result back; it does not throw, so the caller decides how
// to stop. The reported source position is that of this helper, which leaves the tag to tell the
// checks apart.
bool Check(bool b, const char* sExpr, const std::string& sTag)
{
    if (!b)
        ReportAssertion(sExpr, sTag.c_str(), __FILE__, __LINE__);
    return b;
}

/// Used numbers 1..n minus a kept-out set.
CSet Used(int32_t n, const CSet& keptOut)
{
    // With n = 5 and 2 and 4 kept out the result is {1, 3, 5}. For n = 0 the loop does not run and
    // the set stays empty.
    CSet s;
    for (int32_t i = 1; i <= n; ++i)
        if (!keptOut.HasMember(i))
            s.Add(i);
    return s;
}

} // namespace

CResModelData::CResModelData() = default;
CResModelData::~CResModelData() = default;

void CResModelData::Initialize()
{
    CResData::Initialize();
}

// The base is asked with false because STRUCT_SIZE already covers its part of the record; passing
// bOwnRecord on would count that part twice.
int64_t CResModelData::GetChunkSize(bool bOwnRecord) const
{
    return (bOwnRecord ? STRUCT_SIZE : 0) + CResData::GetChunkSize(false) + GetListChunkSize(m_plModels);
}

void CResModelData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CResModelData::MakeChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResModelData::MakeChunk-2"))
        return;
    // The full-size record must exist before the base writes its part, as the list head goes into
    // the same block behind it. A record already supplied by the caller is kept.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    SaveListHead(*ApSAQueue, *AppChunk, CResData::STRUCT_SIZE, SID_MODEL, m_plModels, CModel::STRUCT_SIZE);
}

void CResModelData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CResModelData::UseChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResModelData::UseChunk-2"))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    // Emptied before loading, so that descriptions from an earlier load cannot survive into this
    // one.
    m_plModels.clear();
    // Files below format 14 have a shorter base part, so the list head sits at an earlier offset
    // there. Reading it at the current offset would take unrelated bytes for the list.
    const size_t off = ApSAQueue->GetFormatNumber() < 14 ? OLD_HEAD_OFFSET : CResData::STRUCT_SIZE;
    LoadListHead(*ApSAQueue, ApChunk, off, m_plModels);
}

void CResModelData::InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet,
                                 const CSet& rSelectedXVarSet, const CSet& rSelectedYVarSet,
                                 const CSet& rKeepOutSamSet, const CSet& rKeepOutXVarSet,
                                 const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet)
{
    CResData::InitAnalysis(pRawData, rSelectedSamSet, rSelectedXVarSet, rSelectedYVarSet, rKeepOutSamSet,
                           rKeepOutXVarSet, rKeepOutYVarSet, rKeepOutRefSamSet);
    SetObjWarnUsedNos(true);
}

// Takes the interaction and square terms over from model 1, together with the properties and names
// of the extra X variables. It opens the model itself, so none may be open on entry, and it closes
// it again at the end. A file that cannot be opened shows up as an exception from OpenModel, not
// as a false return.
bool CResModelData::SetupIntSquFromModel(CInteractionTermSet& rTerms)
{
    OpenModel(1);
    CResData* pModel = m_pCurrentModel.get();
    if (!VCHECK_EXPR(pModel != nullptr, "pCurrentModel != NULL", "CResModelData::SetupIntSquFromModel-1"))
        return true;
    pModel->GetXVarSet().GetIntSquTerms(&rTerms);
    const CSet modelKeptX = pModel->GetKeepOutXVarSet();
    CSet exclusion;
    // Two cases: with no X variables kept out here, the model's kept-out variables are skipped
    // when the properties are copied below. Otherwise the model's kept-out set replaces this one
    // and the exclusion stays empty, so the extra variables are all copied.
    if (GetKeepOutXVarSet().IsEmpty())
        exclusion = modelKeptX;
    else
        m_KeepOutXVarSet = modelKeptX;
    m_IntTermSet = rTerms;
    int32_t nPos = 0;
    // The vector only borrows the model's property pointers, which is why the model has to stay
    // open during the loop and why copies are stored.
    for (CVarProps* p : [&] {
             std::vector<CVarProps*> v;
             for (auto& e : pModel->GetXVarPropsList())
                 v.push_back(e.get());
             return v;
         }()) {
        // nPos counts from 0 while set members count from 1. With 3 main variables and 5
        // properties, positions 0 to 2 are passed over and positions 3 and 4 (variables 4 and 5)
        // are copied unless excluded.
        if (nPos >= pModel->GetNumMainXVar() && !exclusion.HasMember(nPos + 1) && p)
            m_plXVarProps.push_back(std::make_unique<CVarProps>(*p));
        ++nPos;
    }
    VCHECK_EXPR(nPos == pModel->GetNumXVar(), "nPos == nNumXVar", "CResModelData::SetupIntSquFromModel-4");
    SetInteractionNames(&m_plCommonXVarNames, m_IntTermSet);
    // Without this the next OpenModel would fail its first check.
    CloseModel();
    return true;
}

// Rebuilds the list of plain pointers on each call and returns the member itself. The descriptions
// stay owned by m_plModels, so the list must not be used after that list changes.
const CBrokerModelList* CResModelData::BrokerModels()
{
    m_BrokerModels.clear();
    for (const auto& m : m_plModels)
        m_BrokerModels.push_back(m.get());
    return &m_BrokerModels;
}

// ---- the open model -----------------------------------------------------------------------------------

int32_t CResModelData::ModelFileType(int32_t nMethod)
{
    // Calibration methods are translated to their file type, whereas the two scatter-correction
    // models already carry the file type as their method and pass through. 0 means that no file
    // type belongs to the method, and OpenModel then refuses the file.
    switch (nMethod) {
    case CM_PCA:
        return FTC_RES_PCA;
    case CM_PCR:
        return FTC_RES_PCR;
    case CM_PLS1:
        return FTC_RES_PLS1;
    case CM_PLS2:
        return FTC_RES_PLS2;
    case CM_MLR:
        return FTC_RES_MLR;
    case FTC_RES_MSC:
    case FTC_RES_EMSC:
        return nMethod;
    default:
        return 0;
    }
}

// Loads model nModNo, counted from 1, as the current model. Wrong use (a model still open, a
// number out of range, a null description) throws an internal error before any state changes.
void CResModelData::OpenModel(int32_t nModNo)
{
    const char* sBase = "CResModelData::OpenModel";
    if (!Check(m_pCurrentModel == nullptr && m_nCurrentModelNo == -1, "pCurrentModel == NULL",
               Tag(sBase, nModNo, 1)) ||
        !Check(nModNo >= 1, "nModNo >= 1", Tag(sBase, nModNo, 2)) ||
        !Check(nModNo <= static_cast<int32_t>(m_plModels.size()), "nModNo <= nNumModels",
               Tag(sBase, nModNo, 3)))
        throw CInternErrException();
    const CModel* pDesc = m_plModels[static_cast<size_t>(nModNo - 1)].get();
    if (!Check(pDesc != nullptr, "pModel != NULL", Tag(sBase, nModNo, 4)))
        throw CInternErrException();
    // Set ahead of the load; each catch block below puts it back to -1 together with the pointer,
    // so a failed open leaves the object ready for another try.
    m_nCurrentModelNo = nModNo;
    try {
        // The path was read from a file: only a regular native file of the model's type is opened.
        const std::string& sPath = pDesc->GetName();
        // The overload with an error code does not throw: a path that cannot be queried yields
        // false and is reported as file not found.
        std::error_code ec;
        if (sPath.empty() || !std::filesystem::is_regular_file(sPath, ec))
            throw CExtFileException(plat::CFileException::fileNotFound, sPath);
        {
            // The inner block ends the life of this file object before RestoreFromFile goes to the
            // same path.
            CKestStdFile f(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
            std::unique_ptr<CFIB> pFIB = f.GetFIB();
            const int32_t nExpected = ModelFileType(pDesc->GetCalibrationMethod());
            if (!pFIB || nExpected == 0 || pFIB->GetFileTypeCode() != nExpected)
                throw CExtFileException(FE_WRONG_FILE_TYPE, sPath);
        }
        m_pCurrentModel = pDesc->RestoreFromFile();
        if (!m_pCurrentModel)
            throw CExtFileException(FE_NOT_RESULT_DATA_FILE, sPath);
    } catch (const CFileException&) {
        // Marks the failure as one of the model file. Exceptions of other kinds take the second
        // handler, which cleans up in the same way but leaves the flag alone.
        m_bModelFileError = true;
        m_pCurrentModel.reset();
        m_nCurrentModelNo = -1;
        throw;
    } catch (...) {
        m_pCurrentModel.reset();
        m_nCurrentModelNo = -1;
        throw;
    }
}

// Closing with nothing open is reported but does not throw, and the resets then change nothing of
// note. Pointers obtained from OpenResult become invalid here.
void CResModelData::CloseModel()
{
    VCHECK_EXPR(m_pCurrentModel != nullptr, "pCurrentModel != NULL", "CResModelData::CloseModel-1");
    m_pCurrentModel.reset();
    m_nCurrentModelNo = -1;
}

// Common gate of the queries: throws under the caller's tag when no model is open. The returned
// pointer is borrowed and lasts until CloseModel.
CResData* CResModelData::OpenResult(const std::string& sTag)
{
    if (!Check(m_pCurrentModel != nullptr, "pCurrentModel != NULL", sTag))
        throw CInternErrException();
    return m_pCurrentModel.get();
}

void CResModelData::LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount,
                                     int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol,
                                     int32_t plane, bool compactSamples, bool compactXVars, bool compactYVars)
{
    CResData* pModel = OpenResult(Tag("CResModelData::LoadResultMatrix", id, 1));
    // The request must lie inside the stored matrix: a model file that holds less than the model
    // record promises would leave the caller's buffer partly unwritten.
    int32_t r0 = 0, r1 = -1, c0 = 0, c1 = -1, p0 = 0, p1 = -1;
    // The ranges start out empty (0 to -1), so an index is accepted only against limits that this
    // call has filled in.
    pModel->LoadResultMatrixDim(id, r0, r1, c0, c1, p0, p1);
    CMatrix* pM = pModel->FindResultMatrix(id);
    // A single row (column) is read whatever row (column) is named, as the reader does.
    const bool bOneRow = pM && pM->GetHeight() == 1, bOneCol = pM && pM->GetWidth() == 1;
    // Rows 3 to 7 need a rowCount of at least 5 and must lie within r0 to r1; columns follow the
    // same rule. The plane number matters only when the matrix has two or more planes.
    const bool bFits = pM && rowCount > 0 && colCount > 0 && firstRow <= lastRow && firstCol <= lastCol &&
                       lastRow - firstRow + 1 <= rowCount && lastCol - firstCol + 1 <= colCount &&
                       (bOneRow ? lastRow == firstRow : (firstRow >= r0 && lastRow <= r1)) &&
                       (bOneCol ? lastCol == firstCol : (firstCol >= c0 && lastCol <= c1)) &&
                       (pM->GetDepth() < 2 || (plane >= p0 && plane <= p1));
    if (!bFits) {
        m_bModelFileError = true;
        throw CExtFileException(FE_NOT_RESULT_DATA_FILE,
                                m_nCurrentModelNo >= 1 ? m_plModels[size_t(m_nCurrentModelNo - 1)]->GetName()
                                                       : "");
    }
    try {
        pModel->LoadResultMatrix(id, buffer, rowCount, colCount, firstRow, lastRow, firstCol, lastCol, plane,
                                 compactSamples, compactXVars, compactYVars);
    } catch (const CFileException&) {
        m_bModelFileError = true;
        throw;
    }
}

void CResModelData::LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                                        int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane)
{
    OpenResult(Tag("CResModelData::LoadResultMatrixDim", id, 1))
        ->LoadResultMatrixDim(id, firstRow, lastRow, firstCol, lastCol, firstPlane, lastPlane);
}

// Fills codes for the open model. With 5 samples and 2 and 4 kept out, usedOnly needs count = 3
// and returns the codes of samples 1, 3 and 5; otherwise count must be 5 and positions 2 and 4
// receive 0.
void CResModelData::GetSampleRunCodes(int32_t* codes, int32_t count, bool usedOnly)
{
    CResData* pModel = OpenResult("CResModelData::GetSampleRunCodes-1");
    const CSet used = Used(pModel->GetNumSam(), pModel->GetKeepOutSamSet());
    if (usedOnly) {
        if (!VCHECK_EXPR(count == used.GetSize(), "nNumSams == UsedSams.GetSize()",
                         "CResModelData::GetSampleRunCodes-2"))
            throw CInternErrException();
    } else if (!VCHECK_EXPR(count == pModel->GetNumSam(), "nNumSams == nNumModelSams",
                            "CResModelData::GetSampleRunCodes-3")) {
        throw CInternErrException();
    }
    // A number of -1 turns into a huge unsigned index here, which the range check that follows
    // rejects.
    const size_t idx = static_cast<size_t>(m_nCurrentModelNo - 1);
    if (!VCHECK(idx < m_plModels.size(), "CResModelData::GetSampleRunCodes-4") ||
        !VCHECK(m_plModels[idx] != nullptr, "CResModelData::GetSampleRunCodes-5"))
        throw CInternErrException();
    const int32_t nValidation = m_plModels[idx]->GetValidationMethod();
    int32_t n = 0, nSam = 0;
    for (const auto& p : pModel->GetSamPropsList()) {
        ++nSam;
        if (used.HasMember(nSam)) {
            // n keeps counting past count without writing, so a property list of unexpected length
            // cannot overrun the buffer and is caught by the final check.
            if (n < count)
                codes[n] = p ? p->GetSampleRunCode(nValidation) : 0;
            ++n;
        } else if (!usedOnly) {
            if (n < count)
                codes[n] = 0;
            ++n;
        }
    }
    if (!VCHECK_EXPR(n == count, "nIdx == nNumSams", "CResModelData::GetSampleRunCodes-6"))
        throw CInternErrException();
}

std::string CResModelData::GetModelTransformationString(int32_t n)
{
    CResData* pModel = OpenResult("CResModelData::GetModelTransformationString-1");
    if (!VCHECK(n >= 1, "CResModelData::GetModelTransformationString-2"))
        throw CInternErrException();
    // n counts from 1, the event log from 0.
    const CDataEvent* pEvent = pModel->GetEventLog().GetEvent(static_cast<size_t>(n - 1));
    if (!VCHECK(pEvent != nullptr, "CResModelData::GetModelTransformationString-3"))
        throw CInternErrException();
    return pEvent->GetLogText();
}

std::string CResModelData::GetModelInstrParamString(int32_t n)
{
    CResData* pModel = OpenResult("CResModelData::GetModelInstrParamString-1");
    const CInstrumentInfo& info = pModel->GetDataSetInfo().GetInstrumentInfo();
    if (!VCHECK(n >= 1 && n <= info.GetNumInstrParams(), "CResModelData::GetModelInstrParamString-2"))
        throw CInternErrException();
    return info.GetFullInstrParam(n);
}

// n counts the used variables only. If variable 2 is kept out, n = 2 leads to variable 3, whose
// name is at index 2 of the list.
std::string CResModelData::GetModelXVarName(int32_t n)
{
    CResData* pModel = OpenResult("CResModelData::GetModelXVarName-1");
    const CSet used = Used(pModel->GetNumXVar(), pModel->GetKeepOutXVarSet());
    if (!VCHECK(n >= 1, "CResModelData::GetModelXVarName-2") ||
        !VCHECK(n <= used.GetSize(), "CResModelData::GetModelXVarName-3"))
        throw CInternErrException();
    const size_t v = static_cast<size_t>(used.GetMemberFromIndex(n) - 1);
    const CNameList& names = pModel->GetXVarNameList();
    if (!VCHECK(v < names.size() && names[v], "CResModelData::GetModelXVarName-4"))
        throw CInternErrException();
    return names[v]->GetName();
}

// Numbers the Y variables as GetModelXVarName does the X variables, skipping those kept out.
std::string CResModelData::GetModelYVarName(int32_t n)
{
    CResData* pModel = OpenResult("CResModelData::GetModelYVarName-1");
    const CSet used = Used(pModel->GetNumYVar(), pModel->GetKeepOutYVarSet());
    if (!VCHECK(n >= 1, "CResModelData::GetModelYVarName-2") ||
        !VCHECK(n <= used.GetSize(), "CResModelData::GetModelYVarName-3"))
        throw CInternErrException();
    const size_t v = static_cast<size_t>(used.GetMemberFromIndex(n) - 1);
    const CNameList& names = pModel->GetYVarNameList();
    if (!VCHECK(v < names.size() && names[v], "CResModelData::GetModelYVarName-4"))
        throw CInternErrException();
    return names[v]->GetName();
}

// Runs the transformations selected in the model's description on new data. True means they were
// done or there was nothing to do; false means a failed check, an unreadable model file or a
// transformation that did not finish.
bool CResModelData::ApplyModelEvents(float* data, int32_t rows, int32_t cols, int32_t nModelNo)
{
    if (m_bSkipPretreatment)
        return true;
    if (!VCHECK(nModelNo >= 1, "CResModelData::ApplyModelEvents-1") ||
        !VCHECK(nModelNo <= static_cast<int32_t>(m_plModels.size()), "CResModelData::ApplyModelEvents-2"))
        return false;
    const CModel* pDesc = m_plModels[static_cast<size_t>(nModelNo - 1)].get();
    if (!VCHECK(pDesc != nullptr, "CResModelData::ApplyModelEvents-3"))
        return false;
    if (!VCHECK(data != nullptr, "CResModelData::ApplyModelEvents-4") ||
        !VCHECK(rows > 0, "CResModelData::ApplyModelEvents-5"))
        return false;
    // Decided before the file is touched, so a missing model file does no harm when no
    // transformation is selected.
    if (!GetApplyModelTrans() || pDesc->GetSelTransSet().IsEmpty())
        return true;
    // An unreadable model file has no format number to follow: nothing is applied.
    const int32_t nFormat = GetFileFormatNumber(pDesc->GetName());
    if (nFormat < 0) {
        m_bModelFileError = true;
        return false;
    }
    if (!VCHECK(pDesc->GetNumInputVars() == cols, "CResModelData::ApplyModelEvents-8"))
        return false;

    CDataEventLog selected;
    const CDataEventLog& log = pDesc->GetDataEventLog();
    const CSet& sel = pDesc->GetSelTransSet();
    // Set members are event numbers from 1: a selection of {2, 5} takes log entries 1 and 4.
    // Copies go into the temporary log, so the description keeps its own events.
    for (int32_t i = 1; i <= sel.GetSize(); ++i) {
        const int32_t t = sel.GetMemberFromIndex(i);
        const CDataEvent* pEvent = t >= 1 ? log.GetEvent(static_cast<size_t>(t - 1)) : nullptr;
        if (!VCHECK(pEvent != nullptr, "CResModelData::ApplyModelEvents-7"))
            return false;
        selected.AddEvent(CopyDataEvent(*pEvent));
    }
    // The width comes before the height in this constructor, the reverse of this method's own
    // parameters.
    CMatrix work(data, cols, rows, 1, SEQ_COLUMNVISE, false);
    work.SetFormatNumber(nFormat);
    work.SetStartCol(1);
    work.SetStartRow(1);
    return ApplyStoredTransformations(selected, work, CSet(1, cols)) == CMatrix::PRETREAT_DONE;
}

// Adds the interaction and square columns behind the m0 main columns of x, which must have room
// for n rows and mTot columns; cent and weight need m0 values each. With mTot equal to m0 there is
// nothing to add.
void CResModelData::ExpandFromThis(float* x, int32_t n, int32_t m0, int32_t mTot, const float* cent,
                                   const float* weight)
{
    if (mTot <= m0 || n <= 0)
        return;
    CInteractionArray a;
    a.SetArray(x, n, mTot);
    // CFloatArray takes a pointer to non-const floats, hence the casts.
    CFloatArray c(const_cast<float*>(cent), 1, m0), w(const_cast<float*>(weight), 1, m0);
    a.ExpandFromThis(m_IntTermSet, &c, &w, nullptr);
}

bool CResModelData::EMSCMatrixExists(int32_t nID)
{
    return OpenResult("CResModelData::EMSCMatrixExists-1")->FindResultMatrix(nID) != nullptr;
}

// Exceptions derived from std::exception are reported here and turned into -1, so callers test for
// a negative number instead of catching.
int32_t CResModelData::GetFileFormatNumber(const std::string& sPath)
{
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(sPath, ec))
            throw CExtFileException(plat::CFileException::fileNotFound, sPath);
        CKestStdFile f(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        std::unique_ptr<CFIB> pFIB = f.GetFIB();
        if (!pFIB)
            throw CExtFileException(FE_NOT_KEST_FILE, sPath);
        return pFIB->GetFormatNumber();
    } catch (const CExtFileException& e) {
        // Carries cause, system error and extra information over into the platform's plain file
        // exception, which is the one reported.
        plat::CFileException plain(e.m_cause, e.m_lOsError, e.m_sExtInfo);
        ReportCaughtException("Unable to open file", plain);
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to open file", e);
    }
    return -1;
}
