// The result viewer's Task commands that work from the marking of the active pane: extraction of
// the marked or unmarked items into a new table, and recalculation with or without them or with
// them passified.

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "datatable/RawData.h"
#include "plotting/SubView.h"
#include "viewer/MarkUtil.h"
#include "viewer/PreViewerDoc.h"

namespace {

CPreViewerDoc::TableOpener& Opener()
{
    static CPreViewerDoc::TableOpener f;
    return f;
}

CPreViewerDoc::RecalcRunner& Runner()
{
    static CPreViewerDoc::RecalcRunner f;
    return f;
}

} // namespace

CPreViewerDoc::TableOpener CPreViewerDoc::SetTableOpener(TableOpener f)
{
    TableOpener old = std::move(Opener());
    Opener() = std::move(f);
    return old;
}

CPreViewerDoc::RecalcRunner CPreViewerDoc::SetRecalcRunner(RecalcRunner f)
{
    RecalcRunner old = std::move(Runner());
    Runner() = std::move(f);
    return old;
}

CSubView* CPreViewerDoc::ActivePane() const
{
    return dynamic_cast<CSubView*>(GetSubView(GetActiveSubView()));
}

void CPreViewerDoc::RunExtraction(bool bMarked)
{
    try {
        CMarkUtil mu(this, ActivePane());
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        std::unique_ptr<CRawData> table = bMarked ? mu.ExtractMarked() : mu.ExtractUnMarked();
        if (table && VCHECK(static_cast<bool>(Opener()), "CPreViewerDoc::OnTaskExtractMarked-1"))
            Opener()(std::move(table));
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to extract data", e);
    }
}

void CPreViewerDoc::RunRecalculation(bool bKeepMarked)
{
    try {
        CMarkUtil mu(this, ActivePane());
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        std::unique_ptr<CRawData> table = bKeepMarked ? mu.KeepOutUnMarked() : mu.KeepOutMarked();
        if (table && VCHECK_EXPR(static_cast<bool>(Runner()), "pAnalDlg != NULL",
                                 "CPreViewerDoc::OnTaskRecalcWithMarked-1"))
            Runner()(*this, *table);
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to recalculate", e);
    }
}

void CPreViewerDoc::OnTaskExtractMarked()
{
    RunExtraction(true);
}

void CPreViewerDoc::OnTaskExtractUnmarked()
{
    RunExtraction(false);
}

void CPreViewerDoc::OnTaskRecalcWithMarked()
{
    RunRecalculation(true);
}

void CPreViewerDoc::OnTaskRecalcWithoutMarked()
{
    RunRecalculation(false);
}

void CPreViewerDoc::RunPassifiedRecalculation(bool bUnmarked)
{
    try {
        CMarkUtil mu(this, ActivePane());
        if (!mu.IsValid() || !mu.CanUseResult(GetResult()))
            return;
        std::unique_ptr<CRawData> table = bUnmarked ? mu.PassivateUnMarked() : mu.PassivateMarked();
        if (table && VCHECK_EXPR(static_cast<bool>(Runner()), "pAnalDlg != NULL",
                                 "CPreViewerDoc::OnTaskRecalcWithPassifiedMarked-1"))
            Runner()(*this, *table);
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to recalculate", e);
    }
}

void CPreViewerDoc::OnTaskRecalcWithPassifiedMarked()
{
    RunPassifiedRecalculation(false);
}

void CPreViewerDoc::OnTaskRecalcWithPassifiedUnmarked()
{
    RunPassifiedRecalculation(true);
}
