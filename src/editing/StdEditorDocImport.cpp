// Import into the data-table document: where it can take data, its import target, the file
// import of the Import menu (into this table, or handed to the application for a new one), the
// room a pasted or dropped block needs, and the paste test of the pop-up menu. Also how the
// application imports a file into a new document.

#include "editing/StdEditorDoc.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "appcore/ImportFilters.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/ImportDlgs.h"
#include "editing/EditorImpInterface.h"
#include "editing/EditorTask.h"
#include "grid/EditorSnapshot.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "impexp/AsciiHandler.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/Msg.h"
#include "store/KestFile.h"
#include "store/UserDefs.h"

#include <functional>

namespace {

CUserDefs* Defs()
{
    return pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
}

/// Imports a file into a new data-table document of the application's template; `run` runs the
/// handler's import into the document's target.
int32_t ImportIntoNewDocument(CImpExpHandler& handler, const std::string& sPath, bool b3D, CCoreDoc*& rpDoc,
                              const std::function<int32_t(CEditorImpInterface&)>& run)
{
    rpDoc = nullptr;
    CKestMultiDocTemplate* tmpl = pAppCore ? pAppCore->GetStdEditorDocTemplate() : nullptr;
    if (!VCHECK(tmpl != nullptr, "CMainApp::DoFileImport-4"))
        return IMPEXP_FAILED;
    auto* doc = dynamic_cast<CStdEditorDoc*>(tmpl->CreateDocument());
    if (!VCHECK(doc != nullptr, "CMainApp::DoFileImport-5"))
        return IMPEXP_FAILED;
    int32_t nCode = IMPEXP_FAILED;
    try {
        std::unique_ptr<CEditorImpInterface> target = doc->CreateImpInterface(IMPORT_FILE, nullptr);
        if (b3D)
            target->SetResizeTarget();
        nCode = run(*target);
    } catch (...) {
        tmpl->CloseDocument(doc);
        throw;
    }
    if (nCode != IMPEXP_OK || !doc->GetGridData()) {
        // Nothing of a failed import stays behind.
        tmpl->CloseDocument(doc);
        return nCode == IMPEXP_OK ? IMPEXP_FAILED : nCode;
    }
    std::string sTitle = handler.m_sProposedDocTitle;
    if (sTitle.empty())
        sTitle = CKestFile::SplitTitle(sPath);
    tmpl->SetNewDocTitle(sTitle);
    doc->SetModified(0xFFFF);
    rpDoc = tmpl->OpenDocumentFile(doc, "", nullptr, true);
    if (auto* d = dynamic_cast<CStdEditorDoc*>(rpDoc))
        d->CheckMissingValuesOnOpen();
    return rpDoc ? IMPEXP_OK : IMPEXP_FAILED;
}

int32_t ImportIntoNewDocumentByDialog(CImpExpHandler& handler, const std::string& sPath, bool b3D,
                                      CCoreDoc*& rpDoc)
{
    return ImportIntoNewDocument(handler, sPath, b3D, rpDoc,
                                 [&](CEditorImpInterface& t) { return handler.DoImportFile(sPath, &t); });
}

} // namespace

void RegisterEditorImport()
{
    SetEditorImportRunner(ImportIntoNewDocumentByDialog);
}

int32_t DoFileImportCmdLine(const std::string& sPath, bool bRow, bool bCol)
{
    try {
        CAsciiImpExpHandler handler;
        if (pAppCore && pAppCore->GetSystem())
            handler.UseSystemMissingValueReps(*pAppCore->GetSystem());
        CCoreDoc* pDoc = nullptr;
        const int32_t nCode = ImportIntoNewDocument(handler, sPath, false, pDoc, [&](CEditorImpInterface& t) {
            return handler.ImportFileDirect(sPath, &t, bRow ? 1 : 0, bCol ? 1 : 0);
        });
        if (nCode == IMPEXP_OK)
            return 1;
        if (nCode != IMPEXP_FAILED && nCode != IMPEXP_NOTHING) {
            std::string sText;
            GetImpExpErrorText(nCode, sText);
            StopMsg(
                "The import of file \n\t\"%s\"\n could not be completed because of the following error:\n%s",
                sPath.c_str(), sText.c_str());
        }
    } catch (...) {
        ReportCaughtException("Unable to import", std::current_exception());
    }
    return 2;
}

bool CStdEditorDoc::CanImport(bool* pbAtCursor, bool* pbAtOrigin)
{
    CGridRenderer* pCGR = GetCoreRenderer();
    bool bCursor = false, bOrigin = false;
    if (VCHECK(pCGR != nullptr, "CStdEditorDoc::CanImport-1") && m_pGridData &&
        m_pGridData->CanModify(MODIFY_NAMES | MODIFY_VALUES) && pCGR->GetNumCols() > 0 &&
        pCGR->GetNumRows() > 0) {
        const SGridPos c = pCGR->GetCursorPos();
        bCursor = !m_pGridData->IsCellLocked(pCGR->RemapColNo(c.x), pCGR->RemapRowNo(c.y));
        bOrigin = !m_pGridData->IsCellLocked(pCGR->RemapColNo(1), pCGR->RemapRowNo(1));
    }
    if (pbAtCursor)
        *pbAtCursor = bCursor;
    if (pbAtOrigin)
        *pbAtOrigin = bOrigin;
    return bCursor || bOrigin;
}

std::unique_ptr<CEditorImpInterface> CStdEditorDoc::CreateImpInterface(int32_t nImportMode,
                                                                       const CSize* pStart)
{
    return std::make_unique<CEditorImpInterface>(nImportMode, this, pStart, m_nCompareMode);
}

void CStdEditorDoc::DoFileImport(int32_t nCommandId)
{
    CCoreDoc* pNew = nullptr;
    bool bAtCursor = false, bAtOrigin = false;
    if (!CanImport(&bAtCursor, &bAtOrigin)) {
        ::DoFileImport(nCommandId, pNew, false);
        return;
    }
    // "Import Target": a table the document does not own takes the data in place.
    CImportTargetDlg dlg(!IsBorrowedDataDoc(), bAtCursor, bAtOrigin, !IsUnlocked());
    dlg.m_nTarget = IsBorrowedDataDoc() ? 1 : 0;
    if (!RunEditDlg(dlg))
        return;
    const int32_t nChoice = dlg.m_nTarget;
    if (nChoice == 0 || (nChoice == 1 && !bAtCursor) || (nChoice == 2 && !bAtOrigin)) {
        ::DoFileImport(nCommandId, pNew, false);
        return;
    }
    CGridRenderer* r = GetCoreRenderer();
    const SGridPos start = nChoice == 1 ? r->GetCursorPos() : SGridPos{1, 1};
    try {
        CFileFilterManager filterMan;
        PrepareImportFilters(filterMan, nCommandId, false);
        if (filterMan.GetNumFilters() == 0)
            return;
        const int32_t nDefault = GetImportDefaultFilter(nCommandId, false);
        int32_t nLast = 0;
        for (bool bFirst = true;; bFirst = false) {
            filterMan.SelectFilter(nDefault);
            std::string sFile;
            if (!ImportHasFileDialog(nCommandId)) {
                if (!bFirst && nLast == IMPEXP_NOTHING)
                    break;
            } else {
                if (LaunchImportDlg(&filterMan, sFile) != 1)
                    break;
                SetImportDefaultFilter(nCommandId, filterMan.GetSelectedFilterIdx(), false);
            }
            const int32_t nIdx = filterMan.GetSelectedFilter().GetImportHIdx();
            if (!VCHECK(nIdx >= 0, "CStdEditorDoc::DoFileImport-2") ||
                !VCHECK(nIdx < NUM_IMPORTHANDLERS, "CStdEditorDoc::DoFileImport-3"))
                return;
            CImpExpHandler* pHandler = g_apImportHandlers[nIdx];
            if (!pHandler)
                return;
            const CSize at{start.x - 1, start.y - 1};
            std::unique_ptr<CEditorImpInterface> target = CreateImpInterface(IMPORT_FILE, &at);
            target->SetKeepTargetProps(true);
            try {
                nLast = pHandler->DoImportFile(sFile, target.get());
            } catch (...) {
                // The table comes back as it was before the failure is reported.
                target->RestoreTarget();
                UpdateAllViews(nullptr, HINT_ALL);
                throw;
            }
            if (nLast == IMPEXP_OK) {
                const int32_t n = target->GetNumColsReceived();
                CSet cols;
                const int32_t nLastCol = std::min(start.x + n - 1, m_pGridData->GetNumCols());
                for (int32_t c = start.x; c <= nLastCol; ++c)
                    cols += c;
                UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
                SetModified(MODIFY_NAMES | MODIFY_VALUES);
                if (CDocLinkHandler* h = GetDocLinkHandler())
                    h->NOTIFY_DataChanged(h);
                DeleteUndoHistory();
                break;
            }
            target->RestoreTarget();
            UpdateAllViews(nullptr, HINT_ALL);
            if (nLast == IMPEXP_NOTHING)
                continue;
            if (nLast != IMPEXP_FAILED) {
                std::string sText;
                GetImpExpErrorText(nLast, sText);
                StopMsg("The import of file \n\t\"%s\"\n could not be completed because of the following "
                        "error:\n%s",
                        sFile.c_str(), sText.c_str());
            }
            break;
        }
    } catch (...) {
        ReportCaughtException("Unable to import", std::current_exception());
    }
}

bool CStdEditorDoc::PrepareImportTarget(int32_t& rnOrientation, int32_t nMode, const CSize& start,
                                        const CSize& count, bool& rbInsert)
{
    if (!m_pGridData || !m_pRawData)
        return false;
    if (!m_pGridData->CanModify(MODIFY_STRUCTURE) && nMode == IMPORT_PASTE) {
        rbInsert = false;
        return true;
    }
    bool bCols = rnOrientation == 1;
    if (!rbInsert || rnOrientation == 0) {
        const auto* t3 = m_pRawData->Is3DDataSet() ? dynamic_cast<const CRaw3DData*>(m_pRawData) : nullptr;
        // "Select Paste Method" / "Select Drop Method": the proposal and the disabled ways are the
        // dialog's.
        CImportMethodDlg dlg(rnOrientation, nMode == IMPORT_PASTE ? 1 : 2, int32_t(count.cx),
                             int32_t(count.cy), t3 && t3->IsOV2DataLayout(), t3 && t3->IsO2VDataLayout());
        if (!RunEditDlg(dlg))
            return false;
        const int32_t nChoice = dlg.m_nMethod;
        if (nChoice == 2) {
            rbInsert = false;
        } else {
            rbInsert = true;
            bCols = nChoice == 0;
        }
    }
    if (!rbInsert) {
        rnOrientation = 0;
        return true;
    }
    CGridRenderer* r = GetCoreRenderer();
    if (!r)
        return false;
    CHourglass wait;
    if (bCols) {
        if (!CanInsertVariable(start.cx + 1))
            return false;
        r->SaveSelection();
        int32_t nType = 3, nDecimals = 4;
        if (CUserDefs* d = Defs()) {
            if (d->GetEdFormat() > 0)
                nType = d->GetEdFormat();
            if (d->GetEdDecimals() >= 0)
                nDecimals = d->GetEdDecimals();
        }
        auto props = std::make_unique<CVarProps>();
        props->Initialize();
        props->SetCellFormat(nType, 1, nDecimals);
        props->SetPixelWidth(75);
        props->BuildFormatString();
        m_pRawData->InsertVars(start.cx + 1, std::move(props), "*", nullptr, count.cx);
        rnOrientation = 1;
    } else {
        if (!CanInsertSample(start.cy + 1))
            return false;
        r->SaveSelection();
        auto props = std::make_unique<CSamProps>();
        props->Initialize();
        m_pRawData->InsertSams(start.cy + 1, std::move(props), "*", nullptr, count.cy);
        rnOrientation = 2;
    }
    m_pRawData->SetupVarDataBufs();
    RecalcLayoutInAllViews();
    if (CGridRenderer* r2 = GetCoreRenderer()) {
        r2->RecalcLayout(m_pRawData);
        r2->RestoreSelection();
    }
    SetModified(MODIFY_STRUCTURE);
    return true;
}

void CStdEditorDoc::UndoPrepareImportTarget(int32_t nOrientation, const CSize& start, const CSize& count,
                                            bool bInsert)
{
    if (!bInsert || !m_pRawData)
        return;
    if (CGridRenderer* r = GetCoreRenderer())
        r->SaveSelection();
    if (nOrientation == 1) {
        CSet s;
        for (int32_t c = start.cx + 1; c <= start.cx + count.cx; ++c)
            s += c;
        m_pRawData->DeleteVars(s);
    } else if (nOrientation == 2) {
        CSet s;
        for (int32_t r = start.cy + 1; r <= start.cy + count.cy; ++r)
            s += r;
        m_pRawData->DeleteSams(s);
    } else {
        VCHECK(!"Illegal data orientation", "CStdEditorDoc::UndoPrepareImportTarget-1");
        return;
    }
    m_pRawData->SetupVarDataBufs();
    RecalcLayoutInAllViews();
    if (CGridRenderer* r = GetCoreRenderer()) {
        r->RecalcLayout(m_pRawData);
        r->RestoreSelection();
    }
}

bool CStdEditorDoc::CanPasteFromClipboard()
{
    const auto& src = StructAskers().clipboard;
    std::unique_ptr<COleDataObject> data = src ? src() : EditorClipboard().GetData();
    if (!data || !m_pGridData || !m_pGridData->CanModify(MODIFY_VALUES))
        return false;
    for (CImpExpHandler** p = g_apPasteHandlers; *p; ++p) {
        try {
            CLIPFORMAT cf = 0;
            if ((*p)->CanPaste(data.get(), &cf))
                return true;
        } catch (...) {
            // A handler that cannot look at the data refuses it.
        }
    }
    return false;
}
