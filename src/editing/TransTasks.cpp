/*
 * Runs value transformations on a block of the data table so that they can be undone and performed
 * again. Do copies the block, has the derived task build an event, lets Apply change the table and
 * logs the event only on success; a failure after the copy puts the block back and is passed on.
 * Undo writes the copy back, releases it and takes back the log entry. The held copy marks a task
 * as done, so Do and Undo must alternate. Many tasks supply little more than MakeEvent, because
 * the event does the work; noise, fill and MSC bring their own Apply.
 */
#include "editing/TransTasks.h"

#include "base/Assert.h"
#include "base/Hourglass.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "matrix/Matrix.h"
#include "numeric/FloatArray.h"

#include <ctime>

// ---- the family ---------------------------------------------------------------------------------

CEdTransTask::CEdTransTask(const CSet& ArVarSet, const CSet& ArSamSet)
    : m_VarSet(ArVarSet), m_SamSet(ArSamSet)
{}

CEdTransTask::~CEdTransTask() = default;

// A null document and a document without a table both come back as null after the check, so
// callers still have to test the result. The tag names the calling place.
CRawData* CEdTransTask::TableOf(CStdEditorDoc* pDoc, const char* sTag)
{
    CRawData* t = pDoc ? pDoc->GetRawData() : nullptr;
    VCHECK(t != nullptr, sTag);
    return t;
}

void CEdTransTask::PrepUndoData(CStdEditorDoc* pDoc)
{
    CHourglass wait("Storing undo information...");
    CRawData* t = TableOf(pDoc, "CEdTransTask::PrepUndoData-1");
    // A copy already held is left alone: taking another now would record transformed values as the
    // originals.
    if (!t || !VCHECK(m_pOriginalRawData == nullptr, "CEdTransTask::PrepUndoData-2"))
        return;
    // KeepsColNames is asked again when the block goes back, so a task must give the same answer
    // from Do until Undo.
    if (KeepsColNames()) {
        m_plOriginalColNames = std::make_unique<CNameList>();
        m_pOriginalRawData = t->MakeTransformationBuffer(m_VarSet, m_SamSet, m_plOriginalColNames.get());
    } else {
        m_plOriginalColNames.reset();
        m_pOriginalRawData = t->MakeTransformationBuffer(m_VarSet, m_SamSet, nullptr);
    }
    VCHECK(m_pOriginalRawData != nullptr, "CEdTransTask::PrepUndoData-3");
}

// Called from the handler in Do, so with nothing to restore it returns quietly instead of raising
// a second error over the first. Unlike Undo it leaves the log alone.
void CEdTransTask::RestoreBlock(CStdEditorDoc* pDoc)
{
    CRawData* t = pDoc ? pDoc->GetRawData() : nullptr;
    if (!t || !m_pOriginalRawData)
        return;
    t->UseTransformationBuffer(m_pOriginalRawData.get(), m_VarSet, m_SamSet,
                               KeepsColNames() ? m_plOriginalColNames.get() : nullptr);
    // Releasing the copy lets the same task be tried again, since PrepUndoData insists on finding
    // none.
    m_pOriginalRawData.reset();
}

int32_t CEdTransTask::Apply(CRawData& rTable, CDataEvent* pEvent)
{
    // A missing event counts as a refusal, so a task whose MakeEvent returns null has to override
    // Apply.
    return pEvent ? pEvent->ApplyOn(&rTable) : CMatrix::PRETREAT_REFUSED;
}

void CEdTransTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CEdTransTask::Do-1");
    if (!t)
        throw CInternErrException();
    // The copy must come before anything touches the table. Up to here an error needs no
    // restoring, which is why these throws stand outside the try block.
    PrepUndoData(pDoc);
    if (!m_pOriginalRawData)
        throw CInternErrException();
    try {
        std::unique_ptr<CDataEvent> pEvent = MakeEvent();
        const int32_t nStatus = Apply(*t, pEvent.get());
        // Any status but PRETREAT_DONE is thrown into the handler below, so a refusal restores the
        // block just as an exception does. The caller gets both the number and the text.
        if (nStatus != CMatrix::PRETREAT_DONE)
            throw CTaskStatusException(nStatus, RefusalText(nStatus));
        // Logged last, so a failed operation is not entered as done. The event is given away here;
        // a task that works without one simply adds no entry.
        if (pEvent)
            DoLogEntry(pDoc, std::move(pEvent));
    } catch (...) {
        // Whatever the operation changed before it failed goes back.
        RestoreBlock(pDoc);
        // Rethrowing keeps the original exception and its type for the caller.
        throw;
    }
}

void CEdTransTask::Undo(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CEdTransTask::Undo-1");
    if (!t || !VCHECK(m_pOriginalRawData != nullptr, "CEdTransTask::Undo-2"))
        throw CInternErrException();
    // The block goes back while the copy still exists, and only then is the copy dropped.
    // Performing the task again makes a fresh one.
    t->UseTransformationBuffer(m_pOriginalRawData.get(), m_VarSet, m_SamSet,
                               KeepsColNames() ? m_plOriginalColNames.get() : nullptr);
    m_pOriginalRawData.reset();
    UndoLogEntry(pDoc);
}

void CEdTransTask::UpdateViews(CStdEditorDoc* pDoc)
{
    // The hint carries only the task's variable set, so views learn which columns changed, not
    // which rows.
    if (pDoc)
        pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &m_VarSet);
}

// ---- members ------------------------------------------------------------------------------------

namespace {
// Read each time an event is built. As Do builds a new event on every run, a task performed again
// is stamped with the time of that run.
std::time_t Now()
{
    return std::time(nullptr);
}
} // namespace

// For tasks that need nothing beyond the two sets. The class must declare both methods itself; the
// macro only defines them.
#define VELT_PLAIN_TRANS_TASK_IMPL(cls, name, evt)                                                           \
    std::string cls::GetName() const                                                                         \
    {                                                                                                        \
        return name;                                                                                         \
    }                                                                                                        \
    std::unique_ptr<CDataEvent> cls::MakeEvent()                                                             \
    {                                                                                                        \
        return std::make_unique<evt>(CurrentUser(), Now(), m_VarSet, m_SamSet);                              \
    }

// The event named in each line decides the arithmetic. Events with the same constructor are
// interchangeable to the compiler, so a wrong pairing would build without complaint.
VELT_PLAIN_TRANS_TASK_IMPL(CTransNormAreaTask, "Area Normalize", CDataTransNormAreaEvent)
VELT_PLAIN_TRANS_TASK_IMPL(CTransNormUnitVectTask, "Unit Vector Normalize", CDataTransNormUintVectEvent)
VELT_PLAIN_TRANS_TASK_IMPL(CTransNormMeanTask, "Mean Normalize", CDataTransNormMeanEvent)
VELT_PLAIN_TRANS_TASK_IMPL(CTransNormMaxTask, "Max Normalize", CDataTransNormMaxEvent)
VELT_PLAIN_TRANS_TASK_IMPL(CTransNormRangeTask, "Range Normalize", CDataTransNormRangeEvent)
VELT_PLAIN_TRANS_TASK_IMPL(CTransSNVTask, "SNV", CDataTransSNVEvent)

#define VELT_SEGMENT_TRANS_TASK_IMPL(cls, name, evt)                                                         \
    std::string cls::GetName() const                                                                         \
    {                                                                                                        \
        return name;                                                                                         \
    }                                                                                                        \
    std::unique_ptr<CDataEvent> cls::MakeEvent()                                                             \
    {                                                                                                        \
        return std::make_unique<evt>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nSegSize);                  \
    }

VELT_SEGMENT_TRANS_TASK_IMPL(CTransSmoothMAvTask, "Moving Average Smoothing", CDataTransSmoothMAvEvent)
VELT_SEGMENT_TRANS_TASK_IMPL(CTransSmoothMFTask, "Median Filter Smoothing", CDataTransSmoothMFEvent)
VELT_SEGMENT_TRANS_TASK_IMPL(CTransSmoothGaussianTask, "Gaussian Filter Smoothing",
                             CDataTransSmoothGaussianEvent)

std::unique_ptr<CDataEvent> CTransDerivNorTask::MakeEvent()
{
    // Segment size before difference, the same order as in the IsValid call of the Norris dialog.
    return std::make_unique<CDataTransDerivNorEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nSegSize,
                                                     m_nDiff);
}

std::unique_ptr<CDataEvent> CTransDerivNorGapTask::MakeEvent()
{
    return std::make_unique<CDataTransDerivNorGapEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nOrder,
                                                        m_nGap);
}

std::unique_ptr<CDataEvent> CTransDerivGapSegmentTask::MakeEvent()
{
    return std::make_unique<CTransDerivGapSegmentEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nOrder,
                                                        m_nGap, m_nSeg);
}

std::unique_ptr<CDataEvent> CTransDerivSGoTask::MakeEvent()
{
    // Here m_nOrder comes last, where the dialog's IsValid call has the polynomial order, and
    // m_nDeriv takes the derivative's place. In the two gap tasks above, m_nOrder stands in the
    // derivative's place instead.
    return std::make_unique<CDataTransDerivSGoEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nDeriv,
                                                     m_nLeft, m_nRight, m_nOrder);
}

CTransNoiseTask::CTransNoiseTask(const CSet& v, const CSet& s, float fPropNoise, float fSDevAddNoise)
    : CEdTransTask(v, s), m_fPropNoise(fPropNoise), m_fSDevAddNoise(fSDevAddNoise)
{}

CTransNoiseTask::~CTransNoiseTask() = default;

std::unique_ptr<CDataEvent> CTransNoiseTask::MakeEvent()
{
    return std::make_unique<CDataTransNoiseEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_fPropNoise,
                                                  m_fSDevAddNoise);
}

// Noise would come out differently on each run, so the first result is kept and written back when
// the task is performed again. That block holds finished values, not differences, so it fits only
// a table brought back to its state before the first run.
int32_t CTransNoiseTask::Apply(CRawData& rTable, CDataEvent* pEvent)
{
    // Only the calculation is skipped: Do has already built a new event and logs it as usual.
    if (m_pNoisyBlock) {
        // Performed again: the numbers of the first run.
        rTable.UseTransformationBuffer(m_pNoisyBlock.get(), m_VarSet, m_SamSet, nullptr);
        return CMatrix::PRETREAT_DONE;
    }
    const int32_t nStatus = CEdTransTask::Apply(rTable, pEvent);
    // Kept only after success, so a refused first run leaves nothing behind and the next attempt
    // calculates anew. Undo does not release this block.
    if (nStatus == CMatrix::PRETREAT_DONE)
        m_pNoisyBlock = rTable.MakeTransformationBuffer(m_VarSet, m_SamSet, nullptr);
    return nStatus;
}

std::unique_ptr<CDataEvent> CTransNormPeakTask::MakeEvent()
{
    // The event holds the position within the variable set.
    return std::make_unique<CDataTransNormPeakEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nPeakVarPos);
}

std::unique_ptr<CDataEvent> CTransSpectTask::MakeEvent()
{
    // Only the wavenumber and nanometer conversions, types 3 and 4, take the unit flag and the
    // excluded set; the others need just the two sets.
    switch (m_nType) {
    case 0:
        return std::make_unique<CDataTransSpectAbs2RefEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet);
    case 1:
        return std::make_unique<CDataTransSpectRef2AbsEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet);
    case 2:
        return std::make_unique<CDataTransSpectRef2KMEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet);
    case 3:
        return std::make_unique<CDataTransSpectWN2NMEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet,
                                                           m_bUnitInName ? 1 : 0, m_Excluded);
    case 4:
        return std::make_unique<CDataTransSpectNM2WNEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet,
                                                           m_bUnitInName ? 1 : 0, m_Excluded);
    default:
        // An unknown type throws before the table is changed. MakeEvent runs inside the try block
        // of Do, so the undo copy is released as well.
        VCHECK(false, "CTransSpectTask::Do-1");
        throw CInternErrException();
    }
}

std::unique_ptr<CDataEvent> CTransSmoothSGoTask::MakeEvent()
{
    return std::make_unique<CDataTransSmoothSGoEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nLeft,
                                                      m_nRight, m_nOrder);
}

CTransComputeTask::CTransComputeTask(const CSet& v, const CSet& s, const char* AsExpression)
    : CEdTransTask(v, s)
{
    // Assigning a null pointer to a std::string is undefined, hence the guard. The constructor
    // still completes, with no expression taken over.
    if (VCHECK(AsExpression != nullptr, "CTransComputeTask::CTransComputeTask-1"))
        m_sExpression = AsExpression;
}

std::unique_ptr<CDataEvent> CTransComputeTask::MakeEvent()
{
    return std::make_unique<CDataTransComputeEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_sExpression);
}

std::string CTransComputeTask::RefusalText(int32_t nStatus) const
{
    // Positive statuses are looked up as errors of the expression, zero and negative ones as
    // general task statuses.
    return nStatus > 0 ? ComputeStatusText(nStatus) : TaskStatusText(nStatus);
}

std::unique_ptr<CDataEvent> CTransBaselineTask::MakeEvent()
{
    return std::make_unique<CDataTransBaselineEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nMethod,
                                                     m_nFirstVarPos, m_nSecondVarPos);
}

std::unique_ptr<CDataEvent> CFillMissingTask::MakeEvent()
{
    // The two flags are passed as 1 or 0.
    return std::make_unique<CDataFillMissingEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nMethod,
                                                   m_bScale ? 1 : 0, m_bCenter ? 1 : 0);
}

std::string CFillMissingTask::RefusalText(int32_t nStatus) const
{
    // For positive statuses and PRETREAT_EXCEPTION the text is left empty. That does not mean
    // success: Do still throws, and the exception carries the status number.
    return nStatus > 0 || nStatus == CMatrix::PRETREAT_EXCEPTION ? std::string() : TaskStatusText(nStatus);
}

std::unique_ptr<CDataEvent> CTransCenterScaleTask::MakeEvent()
{
    return std::make_unique<CDataTransCenterScaleEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, m_nMethod);
}

int32_t CTransFillTask::Apply(CRawData& rTable, CDataEvent* /*pEvent*/)
{
    // The value is written straight into the table, without the event. This path has no refusal
    // status, so only an exception can make it fail.
    rTable.FillData(m_VarSet, m_SamSet, m_fValue);
    return CMatrix::PRETREAT_DONE;
}

CTransMSCTask::CTransMSCTask(const CSet& v, const CSet& s, std::unique_ptr<CFloatArray> ApMSCArray,
                             int32_t nModel, int32_t nTask, const CSet& testSams, const CSet& omitVars,
                             const char* AsUseModel)
    : CEdTransTask(v, s), m_pMSCArray(std::move(ApMSCArray)), m_nModel(nModel), m_nTask(nTask),
      m_TestSams(testSams), m_OmitVars(omitVars)
{
    // The task takes over the array. A null one is reported here but does not stop the
    // construction; Apply then refuses to run.
    VCHECK(m_pMSCArray != nullptr, "CTransMSCTask::CTransMSCTask-1");
    if (VCHECK(AsUseModel != nullptr, "CTransMSCTask::CTransMSCTask-2"))
        m_sUseModel = AsUseModel;
}

CTransMSCTask::~CTransMSCTask() = default;

void CTransMSCTask::SetResultFileName(const char* AsResultFileName)
{
    // A null name leaves the present one in place. The name has to be set before Do, because
    // MakeEvent reads it at that moment.
    if (VCHECK(AsResultFileName != nullptr, "CTransMSCTask::SetResultFileName-1"))
        m_sResultFileName = AsResultFileName;
}

std::unique_ptr<CDataEvent> CTransMSCTask::MakeEvent()
{
    // The event needs some text for the result, so an empty file name is recorded as this marker.
    const std::string sId = m_sResultFileName.empty() ? std::string("<NOT SAVED>") : m_sResultFileName;
    // The flag only selects which kind of event is logged; Apply corrects the block the same way
    // for both.
    if (m_bEMSC)
        return std::make_unique<CDataTransEMSCEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, sId, m_nModel,
                                                     m_nTask, m_TestSams, m_OmitVars, m_sUseModel);
    return std::make_unique<CDataTransMSCEvent>(CurrentUser(), Now(), m_VarSet, m_SamSet, sId, m_nModel,
                                                m_nTask, m_TestSams, m_OmitVars, m_sUseModel);
}

int32_t CTransMSCTask::Apply(CRawData& rTable, CDataEvent* /*pEvent*/)
{
    // The block is corrected with the run's own model array; the event only records it.
    if (!m_pMSCArray)
        return CMatrix::PRETREAT_REFUSED;
    // The array is lent, not given away, so performing the task again after Undo uses the same
    // correction.
    rTable.UseMSCArray(m_VarSet, m_SamSet, m_pMSCArray.get());
    return CMatrix::PRETREAT_DONE;
}
