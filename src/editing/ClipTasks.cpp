#include "editing/ClipTasks.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorImpInterface.h"
#include "editing/StdEditorDoc.h"
#include "grid/EditorSnapshot.h"
#include "grid/GridDragDrop.h"
#include "impexp/ImpExpHandler.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>

namespace {

ReplaceDialogRunner& ReplaceRunner()
{
    static ReplaceDialogRunner s;
    return s;
}

bool TooLarge(CSize size)
{
    return size.cx > MAX_GRID_VECTORS || size.cy > MAX_GRID_VECTORS;
}

void TellTooLarge()
{
    InformationMsg("The data hold more than %d columns or rows and can't be taken into the table",
                   MAX_GRID_VECTORS);
}

/// The refusal of vectors of the wrong orientation by a three-way layout; true when refused.
bool RefusedBy3DLayout(const CRawData& t, int32_t nOrientation, bool bPaste)
{
    if (!t.Is3DDataSet() || nOrientation == 0)
        return false;
    const auto* t3 = dynamic_cast<const CRaw3DData*>(&t);
    if (!t3)
        return false;
    if (t3->IsOV2DataLayout() && nOrientation == 1) {
        InformationMsg(bPaste ? "Can't paste column vectors into a 3-D data table with OV\u00b2 layout"
                              : "Can't drop column vectors in a 3-D data table with OV\u00b2 layout");
        return true;
    }
    if (t3->IsO2VDataLayout() && nOrientation == 2) {
        InformationMsg(bPaste ? "Can't paste row vectors into a 3-D data table with O\u00b2V layout"
                              : "Can't drop row vectors in a 3-D data table with O\u00b2V layout");
        return true;
    }
    return false;
}

/// The grid grew beyond what the editor shows.
bool GridTooLarge(const CRawData& t)
{
    return t.GetNumVar() > MAX_GRID_VECTORS || t.GetNumSam() > MAX_GRID_VECTORS;
}

} // namespace

namespace {

ReplaceAsker& TheReplaceAsker()
{
    static ReplaceAsker s;
    return s;
}

std::string Lower(std::string s)
{
    for (char& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

/// The level whose text is s (letter case ignored), or -1.
int32_t LevelOf(const CVarProps& v, const std::string& s)
{
    for (int32_t i = 0; i < v.GetNumLevels(); ++i)
        if (const auto* l = dynamic_cast<const CVarLevelCat*>(v.GetLevel(i));
            l && Lower(l->GetTextValue()) == Lower(s))
            return i;
    return -1;
}

/// The text with its matches of sFind replaced (case as asked); false when nothing matched.
bool ReplaceText(std::string& s, const SReplaceChoice& c)
{
    if (c.sFind.empty())
        return false;
    const std::string hay = c.bMatchCase ? s : Lower(s), needle = c.bMatchCase ? c.sFind : Lower(c.sFind);
    if (c.bEntireCells) {
        if (hay != needle)
            return false;
        s = c.sReplace;
        return true;
    }
    std::string out;
    size_t at = 0;
    bool bAny = false;
    for (size_t p; (p = hay.find(needle, at)) != std::string::npos; at = p + needle.size()) {
        out += s.substr(at, p - at) + c.sReplace;
        bAny = true;
    }
    if (bAny)
        s = out + s.substr(at);
    return bAny;
}

} // namespace

void SetReplaceAsker(ReplaceAsker asker)
{
    TheReplaceAsker() = std::move(asker);
}

namespace {

/// What the find text and the replacement read as values.
struct SReplaceValues {
    bool bFindValue = false, bNewValue = false;
    float fFind = 0, fNew = 0;
};

SReplaceValues ReadReplaceValues(const SReplaceChoice& c)
{
    SReplaceValues k;
    int nPos = 0;
    k.bFindValue = String2FloatM(c.sFind.c_str(), &k.fFind, &nPos);
    k.bNewValue = String2FloatM(c.sReplace.c_str(), &k.fNew, &nPos);
    return k;
}

/// A value to find needs a value to replace it with; false (told) otherwise.
bool ReplacementReads(const SReplaceChoice& c, const SReplaceValues& k)
{
    if (k.bFindValue && !k.bNewValue) {
        InformationMsg("\"%s\" is not a value that can replace \"%s\"", c.sReplace.c_str(), c.sFind.c_str());
        return false;
    }
    return true;
}

/// Whether the cell (data column and row) matches; `pfNew` gets the value the replacement gives
/// it, or its own value when the replaced text names no level of its variable (then `pbNoLevel`
/// is set).
bool CellMatches(CGridData& g, int32_t dc, int32_t dr, const SReplaceChoice& c, const SReplaceValues& k,
                 int32_t nMixCompUnit, float* pfNew, bool* pbNoLevel = nullptr)
{
    if (pbNoLevel)
        *pbNoLevel = false;
    CVarProps* v = g.GetColProps(dc);
    if (!v || !v->GetColData() || v->IsDesignedVar() || dr < 1 || dr > g.GetNumRows())
        return false;
    const bool bCat = v->IsCategoryVar();
    if ((!bCat && v->GetVarLevelType() != VL_REAL_VALUE) || (!bCat && !k.bFindValue) ||
        g.IsCellLocked(dc, dr))
        return false;
    const float f = v->GetColData()[dr - 1];
    if (!bCat) {
        const bool bMatch = IsMiss(k.fFind) ? IsMiss(f) : (!IsMiss(f) && f == k.fFind);
        if (bMatch && pfNew)
            *pfNew = k.fNew;
        return bMatch;
    }
    if (IsMiss(f))
        return false;
    std::string text = v->FormatCellValue(f, nMixCompUnit, false);
    if (!ReplaceText(text, c))
        return false;
    const int32_t n = LevelOf(*v, text);
    if (pfNew)
        *pfNew = n >= 0 ? float(n) : f;
    if (pbNoLevel)
        *pbNoLevel = n < 0;
    return true;
}

bool SetIfChanged(float& f, float fNew)
{
    if (std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(fNew))
        return false;
    f = fNew;
    return true;
}

/// The cell after p in the search order, from the last cell back to the first.
SGridPos NextCell(SGridPos p, bool bByRows, int32_t nCols, int32_t nRows)
{
    if (bByRows) {
        if (++p.x > nCols) {
            p.x = 1;
            if (++p.y > nRows)
                p.y = 1;
        }
    } else if (++p.y > nRows) {
        p.y = 1;
        if (++p.x > nCols)
            p.x = 1;
    }
    return p;
}

} // namespace

int32_t ReplaceAll(CStdEditorDoc& doc, const CGridRenderer& r, const SReplaceChoice& c, int32_t nMixCompUnit)
{
    CGridData* g = doc.GetGridData();
    if (!g || !g->CanModify(MODIFY_VALUES))
        return 0;
    const SReplaceValues k = ReadReplaceValues(c);
    if (!ReplacementReads(c, k))
        return 0;
    int32_t nDone = 0;
    for (int32_t col = 1; col <= r.GetNumCols(); ++col) {
        const int32_t dc = r.RemapColNo(col);
        for (int32_t row = 1; row <= r.GetNumRows(); ++row) {
            const int32_t dr = r.RemapRowNo(row);
            float fNew = 0;
            if (CellMatches(*g, dc, dr, c, k, nMixCompUnit, &fNew) &&
                SetIfChanged(g->GetColProps(dc)->GetColData()[dr - 1], fNew))
                ++nDone;
        }
    }
    if (nDone > 0) {
        CSet all;
        if (g->GetNumCols() > 0)
            all.SetInterval(1, g->GetNumCols());
        doc.UpdateAllViews(nullptr, HINT_COLS_CHANGED, &all);
    }
    return nDone;
}

CReplaceSession::CReplaceSession(CStdEditorDoc& doc, CGridRenderer& r, int32_t nMixCompUnit)
    : m_doc(doc), m_r(r), m_nMixCompUnit(nMixCompUnit)
{}

void CReplaceSession::MoveCursor(SGridPos p)
{
    if (m_move) {
        m_move(p.x, p.y);
        return;
    }
    m_r.SetCursorPos(p);
    m_doc.UpdateAllViews(nullptr, HINT_ALL, nullptr);
}

bool CReplaceSession::FindNext(const SReplaceChoice& c)
{
    if (c.sFind.empty()) {
        InformationMsg("Enter the value to be Found");
        return false;
    }
    CGridData* g = m_doc.GetGridData();
    const int32_t nCols = m_r.GetNumCols(), nRows = m_r.GetNumRows();
    if (!g || nCols < 1 || nRows < 1)
        return false;
    const SReplaceValues k = ReadReplaceValues(c);
    SGridPos p = m_r.GetCursorPos();
    p.x = std::clamp(p.x, 1, nCols);
    p.y = std::clamp(p.y, 1, nRows);
    // Every cell once, the cursor cell last.
    for (int64_t i = 0, n = int64_t(nCols) * nRows; i < n; ++i) {
        p = NextCell(p, c.bByRows, nCols, nRows);
        if (CellMatches(*g, m_r.RemapColNo(p.x), m_r.RemapRowNo(p.y), c, k, m_nMixCompUnit, nullptr)) {
            MoveCursor(p);
            return true;
        }
    }
    InformationMsg(" The Veltrane cannot find the value you're searching for.\n Check your search options, "
                   "location and formatting.");
    return false;
}

bool CReplaceSession::Replace(const SReplaceChoice& c)
{
    if (c.sFind.empty()) {
        InformationMsg("Enter the value to be Found");
        return false;
    }
    CGridData* g = m_doc.GetGridData();
    if (!g || !g->CanModify(MODIFY_VALUES) || m_r.GetNumCols() < 1 || m_r.GetNumRows() < 1)
        return false;
    const SReplaceValues k = ReadReplaceValues(c);
    if (!ReplacementReads(c, k))
        return false;
    const SGridPos p = m_r.GetCursorPos();
    const int32_t dc = m_r.RemapColNo(std::clamp(p.x, 1, m_r.GetNumCols()));
    const int32_t dr = m_r.RemapRowNo(std::clamp(p.y, 1, m_r.GetNumRows()));
    float fNew = 0;
    bool bNoLevel = false;
    if (!CellMatches(*g, dc, dr, c, k, m_nMixCompUnit, &fNew, &bNoLevel)) {
        // Not on a match (the dialog has just opened, or the cell changed): go to the next one.
        FindNext(c);
        return false;
    }
    if (bNoLevel) {
        InformationMsg("Not a Valid Category Variable");
        return false;
    }
    if (SetIfChanged(g->GetColProps(dc)->GetColData()[dr - 1], fNew)) {
        ++m_nReplaced;
        CSet col;
        col.SetInterval(dc, dc);
        m_doc.UpdateAllViews(nullptr, HINT_COLS_CHANGED, &col);
    }
    FindNext(c);
    return true;
}

int32_t CReplaceSession::ReplaceAll(const SReplaceChoice& c)
{
    const int32_t n = ::ReplaceAll(m_doc, m_r, c, m_nMixCompUnit);
    if (n == 0)
        InformationMsg("No cell was replaced");
    m_nReplaced += n;
    return n;
}

// ---- the base ---------------------------------------------------------------------------------------

void CEdImportTask::NotCompleted(CStdEditorDoc* pDoc, bool bTouched)
{
    if (bTouched && m_Undo.IsHeld())
        Restore(pDoc, m_Undo);
    m_Undo = STableCopy{};
    m_bCompleted = false;
}

void CEdImportTask::Completed(CStdEditorDoc* pDoc)
{
    if (CRawData* t = pDoc->GetRawData())
        t->SetupVarDataBufs();
    if (CGridRenderer* r = pDoc->GetCoreRenderer())
        r->RecalcLayout(pDoc->GetRawData());
    m_Redo = STableCopy{};
    PrepRedoData(pDoc);
    m_bPerformed = true;
    m_bCompleted = true;
}

// ---- paste ------------------------------------------------------------------------------------------

void CTrans3DEditPasteTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DEditPasteTask::Do-1");
    PrepUndoData(pDoc);
    if (m_bPerformed) {
        Redo(pDoc);
        Completed(pDoc);
        return;
    }
    CGridRenderer* r = pDoc->GetCoreRenderer();
    CGridData* g = pDoc->GetGridData();
    if (!VCHECK(r != nullptr && g != nullptr, "CTrans3DEditPasteTask::Do-2") ||
        !g->CanModify(MODIFY_VALUES)) {
        NotCompleted(pDoc, false);
        return;
    }
    const CSize origin{r->GetCursorPos().x - 1, r->GetCursorPos().y - 1};
    std::unique_ptr<COleDataObject> data = EditorClipboard().GetData();
    if (!data) {
        InformationMsg("Failed to get data from clipboard");
        NotCompleted(pDoc, false);
        return;
    }
    int nCursor = -1;
    std::unique_ptr<plat::CFile> file;
    CSize size;
    bool bPasted = false;
    Guarded(pDoc, [&] {
        while (FindClipboardHandler(data.get(), g_apPasteHandlers, &nCursor, &file, &size)) {
            CImpExpHandler* h = g_apPasteHandlers[nCursor];
            if (!VCHECK(file != nullptr && h != nullptr, "CStdEditorDoc::OnEditPaste-1"))
                throw CInternErrException();
            // The format may offer its options first (the text's dialog); no wait cursor over it.
            wait.Show(false);
            const bool bChosen = h->ChoosePasteOptions(file.get(), &size);
            wait.Show(true);
            if (!bChosen) {
                NotCompleted(pDoc, false);
                return;
            }
            if (TooLarge(size)) {
                TellTooLarge();
                NotCompleted(pDoc, false);
                return;
            }
            int32_t nOrientation = h->GetClipboardOrientation(file.get());
            if (RefusedBy3DLayout(*t, nOrientation, true)) {
                NotCompleted(pDoc, false);
                return;
            }
            bool bInsert = true;
            if (!pDoc->PrepareImportTarget(nOrientation, IMPORT_PASTE, origin, size, bInsert)) {
                NotCompleted(pDoc, true);
                return;
            }
            if (GridTooLarge(*t)) {
                TellTooLarge();
                NotCompleted(pDoc, true);
                return;
            }
            std::unique_ptr<CEditorImpInterface> target = pDoc->CreateImpInterface(IMPORT_PASTE, &origin);
            if (!target->CanImportClipboard(size)) {
                NotCompleted(pDoc, true);
                return;
            }
            int32_t nResult = IMPEXP_FAILED;
            try {
                nResult = h->DoImportClipboard(file.get(), target.get());
            } catch (const CInternErrException&) {
                throw;
            } catch (...) {
                // A handler that cannot read its data leaves the next format its chance.
                nResult = IMPEXP_FAILED;
            }
            file.reset();
            if (nResult == IMPEXP_OK) {
                bPasted = true;
                m_Result = {true, bInsert, nOrientation, size};
                break;
            }
            // Nothing of the failed attempt stays: the table goes back to the undo copy.
            Restore(pDoc, m_Undo);
            PrepUndoData(pDoc);
        }
    });
    if (!m_bCompleted)
        return;
    if (!bPasted) {
        InformationMsg("Failed to paste due to unsupported clipboard data");
        NotCompleted(pDoc, false);
        return;
    }
    r = pDoc->GetCoreRenderer();
    if (r)
        r->ClearSelection();
    CDocLinkHandler* link = pDoc->GetDocLinkHandler();
    if (m_Result.bInserted) {
        pDoc->SetModified(MODIFY_STRUCTURE);
        if (link)
            link->NOTIFY_NewSize(link, t->GetNumVar(), t->GetNumSam());
    } else {
        pDoc->SetModified(MODIFY_VALUES);
        if (link)
            link->NOTIFY_DataChanged(link);
    }
    CSet cols;
    const int32_t nLast = std::min(origin.cx + size.cx, t->GetNumVar());
    for (int32_t c = origin.cx + 1; c <= nLast; ++c)
        cols += c;
    pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
    Completed(pDoc);
}

// ---- drop -------------------------------------------------------------------------------------------

CTrans3DEditDropTask::CTrans3DEditDropTask(int32_t nNumCols, int32_t nNumRows, const COleDataObject* pData,
                                           int32_t nMode, SGridPos pos, bool bOnSource)
    : CEdImportTask(nNumCols, nNumRows), m_pData(pData), m_nMode(nMode), m_Pos(pos), m_bOnSource(bOnSource)
{}

void CTrans3DEditDropTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DEditDropTask::Do-1");
    PrepUndoData(pDoc);
    if (m_bPerformed) {
        Redo(pDoc);
        Completed(pDoc);
        return;
    }
    CGridData* g = pDoc->GetGridData();
    if (!m_pData || !g || !g->CanModify(MODIFY_VALUES | MODIFY_STRUCTURE)) {
        NotCompleted(pDoc, false);
        return;
    }
    const CSize origin{m_Pos.x, m_Pos.y};
    int nCursor = -1;
    std::unique_ptr<plat::CFile> file;
    CSize size;
    if (!FindClipboardHandler(m_pData, g_apPasteHandlers, &nCursor, &file, &size)) {
        NotCompleted(pDoc, false);
        return;
    }
    if (TooLarge(size)) {
        TellTooLarge();
        NotCompleted(pDoc, false);
        return;
    }
    bool bInsert = false;
    int32_t nOrientation = 1;
    bool bImported = false;
    Guarded(pDoc, [&] {
        if (m_nMode == DROP_CELLS) {
            bInsert = m_bOnSource;
            nOrientation = g_apPasteHandlers[nCursor]->GetClipboardOrientation(file.get());
            if (RefusedBy3DLayout(*t, nOrientation, false)) {
                NotCompleted(pDoc, false);
                return;
            }
            // The area is prepared once for every format tried.
            if (!pDoc->PrepareImportTarget(nOrientation, m_nMode, origin, size, bInsert)) {
                NotCompleted(pDoc, true);
                return;
            }
            if (GridTooLarge(*t)) {
                TellTooLarge();
                NotCompleted(pDoc, true);
                return;
            }
        }
        const CSize first = size;
        for (;;) {
            CImpExpHandler* h = g_apPasteHandlers[nCursor];
            std::unique_ptr<CEditorImpInterface> target = pDoc->CreateImpInterface(m_nMode, &origin);
            int32_t nResult = IMPEXP_FAILED;
            try {
                if (!target->CanImportClipboard(size)) {
                    NotCompleted(pDoc, true);
                    return;
                }
                target->SetKeepTargetProps(!bInsert);
                nResult = h->DoImportClipboard(file.get(), target.get());
            } catch (const CInternErrException&) {
                throw;
            } catch (...) {
                // The next format of the same size is tried.
                nResult = IMPEXP_FAILED;
            }
            file.reset();
            if (nResult == IMPEXP_OK) {
                bImported = true;
                return;
            }
            bool bNext = false;
            while (FindClipboardHandler(m_pData, g_apPasteHandlers, &nCursor, &file, &size)) {
                if (size.cx == first.cx && size.cy == first.cy) {
                    bNext = true;
                    break;
                }
                file.reset();
            }
            if (!bNext) {
                NotCompleted(pDoc, true);
                return;
            }
        }
    });
    if (!bImported)
        return;
    m_Result = {true, m_nMode == DROP_CELLS && bInsert, m_nMode == DROP_CELLS ? nOrientation : 0, size};
    m_pData = nullptr;
    Completed(pDoc);
}

void CTrans3DEditDropTask::AppendMoveDelete(CStdEditorDoc* pDoc, const CSet& rDataSet, bool bColumns)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTrans3DEditDropTask::AppendMoveDelete-1");
    if (rDataSet.IsEmpty())
        return;
    Guarded(pDoc, [&] {
        if (bColumns)
            t->DeleteVars(rDataSet);
        else
            t->DeleteSams(rDataSet);
        t->SetupVarDataBufs();
        pDoc->RecalcLayoutInAllViews();
    });
    m_sName = "Move";
    Completed(pDoc);
}

// ---- replace ----------------------------------------------------------------------------------------

void SetReplaceDialog(ReplaceDialogRunner runner)
{
    ReplaceRunner() = std::move(runner);
}

std::string ReplaceInitialText(const CGridRenderer& r, int32_t nMixCompUnit)
{
    const CGridData* g = r.GetGridData();
    const int32_t c = r.RemapColNo(r.GetCursorPos().x);
    const int32_t w = r.RemapRowNo(r.GetCursorPos().y);
    const CVarProps* v = g ? g->GetColProps(c) : nullptr;
    if (!v || !v->GetColData() || w < 1 || w > g->GetNumRows())
        return "m";
    const float f = v->GetColData()[w - 1];
    if (v->GetDataType() == DT_CATEGORY)
        return v->FormatCellValue(f, nMixCompUnit, false);
    if (IsMiss(f))
        return "m";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, double(f), std::chars_format::fixed, 6);
    return std::string(buf, res.ptr);
}

void CTrans3DEditReplaceTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    PrepUndoData(pDoc);
    if (m_bPerformed) {
        Redo(pDoc);
        Completed(pDoc);
        return;
    }
    CGridRenderer* r = pDoc->GetCoreRenderer();
    CGridData* g = pDoc->GetGridData();
    if (!VCHECK(r != nullptr && g != nullptr, "CTrans3DEditReplaceTask::Do-1") ||
        !g->CanModify(MODIFY_VALUES) || r->GetNumCols() == 0 || r->GetNumRows() == 0) {
        NotCompleted(pDoc, false);
        return;
    }
    int32_t nMixUnit = 0;
    if (pAppCore)
        if (const CUserDefs* d = pAppCore->GetCurUserDefs())
            nMixUnit = d->GetEdMixCompUnit();
    m_sFindText = ReplaceInitialText(*r, nMixUnit);
    int32_t nReplaced = 0;
    Guarded(pDoc, [&] {
        if (const ReplaceDialogRunner& run = ReplaceRunner()) {
            nReplaced = run({pDoc, r, r->GetCursorPos(), m_sFindText});
        } else if (const ReplaceAsker& ask = TheReplaceAsker()) {
            SReplaceChoice c;
            c.sFind = m_sFindText;
            CReplaceSession session(*pDoc, *r, nMixUnit);
            ask(c, session);
            nReplaced = session.GetNumReplaced();
        }
    });
    // A dialog closed without a replacement leaves no step behind.
    if (nReplaced <= 0) {
        NotCompleted(pDoc, false);
        return;
    }
    pDoc->SetModified(MODIFY_VALUES);
    if (CDocLinkHandler* link = pDoc->GetDocLinkHandler())
        link->NOTIFY_DataChanged(link);
    Completed(pDoc);
}
