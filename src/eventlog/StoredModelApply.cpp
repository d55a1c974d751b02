/*
 * Replays the transformations of a log on a matrix, changing only duplicates, so the log keeps its
 * own scopes and tasks.
 */
#include "eventlog/StoredModelApply.h"

#include "datatable/DataEventLog.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "matrix/Matrix.h"

int32_t ApplyStoredTransformations(const CDataEventLog& log, CMatrix& matrix, const CSet& ArModelVars)
{
    const CSet allRows(1, matrix.GetHeight());
    for (const auto& pEvent : log.GetEvents()) {
        if (!pEvent->IsKindOf(RUNTIME_CLASS(CDataTransEvent)) ||
            pEvent->IsKindOf(RUNTIME_CLASS(CDataTransComputeEvent)) || !pEvent->CanApply())
            continue;
        std::unique_ptr<CDataEvent> pCopy = CopyDataEvent(*pEvent);
        // The cast holds because the filter above let through only events of this class.
        auto* pTrans = static_cast<CDataTransEvent*>(pCopy.get());
        // Rewrite, compact, validate, apply: the validity test sees the model file that is read.
        if (auto* pScatter = dynamic_cast<CScatterTransEvent*>(pTrans))
            pScatter->UseSavedModel();
        // The third argument must be false: the scatter events check for it.
        pTrans->CompactScope(ArModelVars, allRows, false, true);
        if (!pTrans->IsValid())
            return DATAEVENT_NOT_APPLIED;
        const int32_t nStatus = pTrans->ApplyOn(&matrix);
        // Stopping here leaves the earlier transformations in the matrix; nothing is undone.
        if (nStatus != CMatrix::PRETREAT_DONE)
            return nStatus;
    }
    return CMatrix::PRETREAT_DONE;
}
