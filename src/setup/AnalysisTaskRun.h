#pragma once
// The Task road both table kinds share: make the set-up sheet, run it under the analysis
// information manager, hand the result to the application core, log it and show it in a new
// viewer. Each kind names its sheet, its manager and the core's analysis call.

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/AnalEvents.h"
#include "grid/GridData.h"
#include "kernels/LargeBlocks.h"
#include "results/ResData.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace anasheet {

/// The sheet the factory makes for the table; null when it makes none or fails ("Analysis failed").
template <class Sheet, class Table>
std::unique_ptr<Sheet> MakeSheet(const std::function<std::unique_ptr<Sheet>(Table&)>& factory, Table& table)
{
    try {
        return factory(table);
    } catch (...) {
        ReportCaughtException("Analysis failed", std::current_exception());
        return nullptr;
    }
}

/// The name the manager gives the analysis: the title the document's tab shows, else its path.
inline std::string AnalysisName(const CStdEditorDoc& doc)
{
    return doc.GetShownTitle().empty() ? doc.GetPathName() : doc.GetShownTitle();
}

/// Deletes a result no viewer took (closed, saved or not), and gives what it held back to the
/// system, the large block kept for reuse among it: the next analysis may be far off.
inline void DropUnviewedResult(std::unique_ptr<CResData> pResult)
{
    if (!pResult)
        return;
    pResult.reset();
    ReleaseFreedMemory();
}

/// Runs the manager's sheet; after OK the core analyses (`analyse`), the saved result is logged and
/// a viewable one goes to a new viewer. The document takes the sheet's changes either way.
template <class Manager, class Analyse>
void RunAnalysisAndView(CStdEditorDoc& doc, Manager& manager, Analyse analyse)
{
    if (manager.LaunchAnalysisDialog() == 1) {
        if (!VCHECK_EXPR(manager.GetResData() != nullptr, "ArAIM.GetResData() != NULL",
                         "CStdEditorDoc::DoAnalysis-2"))
            return;
        if (pAppCore)
            analyse(*pAppCore);
        if (manager.m_bResultSaved) {
            const std::string sFile =
                manager.GetResult() ? manager.GetResult()->GetFileName() : std::string();
            if (std::unique_ptr<CDataEvent> pEvent = manager.GetLogEntry(sFile))
                doc.AddLogEntry(std::move(pEvent));
        }
        bool bViewed = false;
        if (manager.m_bViewResult && manager.MayViewResult() && pAppCore) {
            // The event is made while the result is still the manager's, so it waits for the
            // result's file name.
            std::unique_ptr<CDataEvent> pEvent = manager.GetLogEntry(RESULT_NOT_SAVED);
            std::unique_ptr<CResData> pResult = manager.ReleaseResult();
            if (pAppCore->NewViewerDocument(std::move(pResult), doc.GetTitle()) != nullptr) {
                bViewed = true;
                if (pEvent)
                    doc.AddLogEntry(std::move(pEvent));
            }
        }
        if (!bViewed)
            DropUnviewedResult(manager.ReleaseResult());
    }
    doc.SetModified(static_cast<uint32_t>(manager.m_nModifiedFlags));
    if ((manager.m_nModifiedFlags & MODIFY_SETS) != 0 && doc.GetTaskManager())
        doc.GetTaskManager()->DeleteAll();
}

} // namespace anasheet
