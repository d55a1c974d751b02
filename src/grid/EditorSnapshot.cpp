/*
 * Copies the selected vectors of a grid into a snapshot and renders that snapshot later, on
 * request, in whatever format a copy handler can write. CopySelectionToClipboard builds a data
 * source through CreateSelectionDataSource, whose Initialize call takes deep copies, and places it
 * on the clipboard. A reader gets it back wrapped in a CDataSourceObject, which goes through
 * RenderFileData to Render. Rendering uses the copies alone, so later changes to the grid do not
 * show. Grid numbers start at 1, snapshot indexes at 0.
 */
#include "grid/EditorSnapshot.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "grid/GridRenderer.h"
#include "impexp/ImpExpHandler.h"
#include "platform/File.h"

#include <new>

namespace {

/// Data numbers of the selected vectors in screen order.
std::vector<int32_t> SelectedInScreenOrder(const CGridRenderer& r, bool bCols)
{
    std::vector<int32_t> v;
    const int32_t n = bCols ? r.GetNumCols() : r.GetNumRows();
    const CBitSet& sel = bCols ? r.GetColSelection() : r.GetRowSelection();
    for (int32_t s = 1; s <= n; ++s) {
        // The selection holds data numbers, not screen positions. With columns shown in the order
        // 3, 1, 2 and columns 1 and 3 selected, the result is 3, 1.
        const int32_t d = bCols ? r.RemapColNo(s) : r.RemapRowNo(s);
        if (sel.HasMember(d))
            v.push_back(d);
    }
    return v;
}

} // namespace

void CEditorSnapshot::Initialize(const CGridRenderer& r, const std::string& sName,
                                 const CInstrumentInfo& info, const CSetList& sets)
{
    // A snapshot is filled once. The flag is set at the very end, so IsCaptured stays false after
    // a failed check or an exception.
    if (!VCHECK(!m_bCaptured, "CEditorSnapshot::Initialize-1"))
        return;
    if (!VCHECK(r.SelectionExists(), "CEditorSnapshot::Initialize-2"))
        return;
    const CGridData* g = r.GetGridData();
    if (!VCHECK(g != nullptr, "CEditorSnapshot::Initialize-3"))
        return;
    // Selected columns take precedence: selected rows count only when no column is selected.
    const bool bCols = r.GetNumSelectedCols() > 0;
    // In this mode the row names come from the sample records themselves, so a missing row name is
    // then no failure.
    const bool bPointNames = r.GetSamNameMode() == 1;
    std::vector<int32_t> cols, rows;
    if (bCols) {
        cols = SelectedInScreenOrder(r, true);
        for (int32_t s = 1; s <= r.GetNumRows(); ++s)
            rows.push_back(r.RemapRowNo(s));
    } else {
        rows = SelectedInScreenOrder(r, false);
        for (int32_t s = 1; s <= r.GetNumCols(); ++s)
            cols.push_back(r.RemapColNo(s));
    }
    // Everything is checked before anything is kept.
    for (int32_t d : cols)
        if (!VCHECK(g->GetColProps(d) != nullptr && g->GetColName(d) != nullptr,
                    "CEditorSnapshot::Initialize-3"))
            return;
    for (int32_t d : rows)
        if (!VCHECK(g->GetRowProps(d) != nullptr && (bPointNames || g->GetRowName(d) != nullptr),
                    "CEditorSnapshot::Initialize-3"))
            return;
    // The product is formed in 64 bits, as 70,000 by 70,000 gives 4.9 billion and would overflow
    // 32. Up to 2,147,483,648 cells are let through, which is 8 GiB of floats.
    const uint64_t nCells = uint64_t(cols.size()) * uint64_t(rows.size());
    if (nCells > (uint64_t(1) << 31))
        throw CMemoryException();
    try {
        m_afCellData.assign(size_t(nCells), fMissing);
        for (int32_t d : cols) {
            auto p = std::make_unique<CVarProps>(*g->GetColProps(d));
            // The format string is built on the copy; the grid's own record is const here.
            p->BuildFormatString();
            m_varProps.push_back(std::move(p));
            m_varNames.push_back(std::make_unique<CName>(*g->GetColName(d)));
        }
        for (int32_t d : rows) {
            const CSamProps* sp = g->GetRowProps(d);
            m_samProps.push_back(std::make_unique<CSamProps>(*sp));
            m_samNames.push_back(std::make_unique<CName>(bPointNames ? sp->GetNameObj() : *g->GetRowName(d)));
        }
        for (size_t j = 0; j < cols.size(); ++j) {
            const float* col = g->GetColProps(cols[j])->GetColData();
            // Columns lie one after another: with 3 rows, row 2 of column 1 goes to index 2 + 1 *
            // 3 = 5, the layout GetValue reads. Data numbers start at 1, hence the - 1. A column
            // without data is filled with missing values.
            for (size_t i = 0; i < rows.size(); ++i)
                m_afCellData[i + j * rows.size()] = col ? col[rows[i] - 1] : fMissing;
        }
        for (const auto& s : sets)
            if (s)
                m_sets.push_back(std::make_unique<CSet>(*s));
        m_InstrumentInfo = info;
    } catch (const std::bad_alloc&) {
        // Running out of memory halfway thus reaches the caller as the same exception as a
        // selection that is too large.
        throw CMemoryException();
    }
    m_sName = sName;
    m_nCols = int32_t(cols.size());
    m_nRows = int32_t(rows.size());
    m_nOrientation = bCols ? 1 : 2;
    m_bCaptured = true;
}

bool CEditorSnapshot::Render(plat::CFile* pFile, CExportInterface& x) const
{
    if (!VCHECK(pFile != nullptr, "CEditorSnapshot::Render-1"))
        return false;
    // A refused start returns before the guard exists, so an export that never began is not ended
    // either.
    if (x.InitExport(pFile, m_sName.c_str(), m_nRows, m_nCols, m_nOrientation) != 0)
        return false;
    CExportGuard guard(&x);
    // The writer receives all column records and names before the first row; after that, each row
    // brings its record, its name and its cells in column order.
    for (int32_t j = 0; j < m_nCols; ++j) {
        x.PutVarProps(j, *m_varProps[size_t(j)]);
        x.PutVarName(j, *m_varNames[size_t(j)]);
    }
    for (int32_t i = 0; i < m_nRows; ++i) {
        x.PutSamProps(i, *m_samProps[size_t(i)]);
        x.PutSamName(i, *m_samNames[size_t(i)]);
        for (int32_t j = 0; j < m_nCols; ++j) {
            const CVarProps& v = *m_varProps[size_t(j)];
            const float f = GetValue(i, j);
            if (v.GetVarLevelType() == VL_REAL_VALUE) {
                if (IsMiss(f))
                    x.PutMissing(i, j);
                else
                    x.PutValue(i, j, double(f));
            } else {
                // Levelled values go out unchecked, missing ones included, together with the
                // column's record.
                x.PutLevelledValue(i, j, f, v);
            }
        }
    }
    x.PutInstrumentInfo(m_InstrumentInfo);
    x.PutSets(m_sets);
    // Released first, so that the regular ExitExport is not followed by a second one from the
    // guard.
    guard.Release();
    x.ExitExport();
    return true;
}

// ---- the data source ------------------------------------------------------------------------------

bool CEditorDataSource::RenderFileData(CLIPFORMAT cf, plat::CFile* pFile) const
{
    if (!pFile || !m_Snapshot.IsCaptured())
        return false;
    FORMATETC fe{cf};
    // The handler table ends with a null entry, and its order decides which handler is asked
    // first.
    for (CImpExpHandler* const* p = g_apCopyHandlers; *p; ++p) {
        std::unique_ptr<CExportInterface> x;
        try {
            x = (*p)->GetExportInterface(emClipboardExport, &fe);
        } catch (...) {
            // A handler that cannot make a writer does not render this format.
            continue;
        }
        if (!x)
            continue;
        const uint64_t nStart = pFile->GetPosition();
        try {
            // Only an exception leads on to the next handler. A writer that refuses to start
            // returns false, and that ends the search.
            return m_Snapshot.Render(pFile, *x);
        } catch (...) {
            // The next handler of the format gets a fresh start.
            pFile->SetLength(nStart);
            // Cutting the length does not bring the position back. Both return to nStart rather
            // than 0, because the file may already hold data in front of this rendering.
            pFile->Seek(int64_t(nStart), plat::CFile::begin);
        }
    }
    return false;
}

std::optional<std::string> CEditorDataSource::RenderFormat(CLIPFORMAT cf) const
{
    plat::CMemFile f;
    if (!RenderFileData(cf, &f))
        return std::nullopt;
    return f.Bytes();
}

bool CDataSourceObject::IsDataAvailable(CLIPFORMAT cf) const
{
    if (!m_pSource)
        return false;
    // Looks at the list of offered formats without rendering, so GetFileData can still return null
    // for a format reported as available.
    for (CLIPFORMAT o : m_pSource->GetOffered())
        if (o == cf)
            return true;
    return false;
}

std::unique_ptr<plat::CFile> CDataSourceObject::GetFileData(CLIPFORMAT cf) const
{
    if (!IsDataAvailable(cf))
        return nullptr;
    // Nothing is cached: each call renders anew into its own memory file, which is rewound so that
    // the reader starts at the first byte.
    auto f = std::make_unique<plat::CMemFile>();
    if (!m_pSource->RenderFileData(cf, f.get()))
        return nullptr;
    f->Seek(0, plat::CFile::begin);
    return f;
}

// ---- travelling sets ------------------------------------------------------------------------------

CSetList CreateClipboardSetInfo(const CGridRenderer& r, const CSetList& varSets, const CSetList& samSets)
{
    CSetList out;
    std::unique_ptr<CSet> sel = r.GetSelectionSet();
    if (!VCHECK(sel && !sel->IsEmpty(), "CreateClipboardSetInfo-1"))
        return out;
    // Columns come before rows just as in Initialize, and the same helper gives the order, so
    // position k here is vector k of the snapshot.
    const bool bCols = r.GetNumSelectedCols() > 0;
    // Positions in the copied block follow the screen order of the snapshot.
    const std::vector<int32_t> order = SelectedInScreenOrder(r, bCols);
    for (const auto& s : bCols ? varSets : samSets) {
        if (!s || s->IsPredefined() || s->IsEmpty())
            continue;
        auto n = std::make_unique<CSet>();
        n->SetSetName(s->GetSetName());
        n->SetSetType(s->GetSetType());
        n->SetSpectraFlag(s->GetSpectraFlag());
        // With copied columns 3, 1 in that order, a set holding 1 and 2 becomes a set holding
        // position 2. Column 2 was not copied and drops out.
        for (size_t k = 0; k < order.size(); ++k)
            if (s->HasMember(order[k]))
                *n += int32_t(k + 1);
        // A set without a single copied member does not travel.
        if (n->IsEmpty())
            continue;
        if (bCols && s->HasIntSquTerms()) {
            // Terms whose variables were all copied, renumbered to the new set's positions.
            const CSet shared = CSet::Intersection(*s, *sel);
            n->GetVarInteractions() = s->GetVarInteractions().MapBetweenSets(*s, shared);
        }
        out.push_back(std::move(n));
    }
    return out;
}

// ---- the clipboard --------------------------------------------------------------------------------

bool CMemClipboard::SetData(std::shared_ptr<CEditorDataSource> pSource)
{
    // A clipboard that cannot be opened keeps its contents.
    if (bFailOpen)
        return false;
    // The source and the raw data exclude each other; SetRaw clears the source in the same way, so
    // GetData never has to choose between old and new contents.
    m_pSource = std::move(pSource);
    m_pRaw.reset();
    return true;
}

std::unique_ptr<COleDataObject> CMemClipboard::GetData()
{
    if (bFailOpen)
        return nullptr;
    if (m_pSource)
        return std::make_unique<CDataSourceObject>(m_pSource);
    // An empty clipboard gives an object without formats, since null is kept for one that cannot
    // be opened. Raw data is handed out as a copy.
    auto d = std::make_unique<CMemDataObject>();
    if (m_pRaw)
        *d = *m_pRaw;
    return d;
}

void CMemClipboard::SetRaw(std::shared_ptr<CMemDataObject> pData)
{
    m_pSource.reset();
    m_pRaw = std::move(pData);
}

void CMemClipboard::Clear()
{
    m_pSource.reset();
    m_pRaw.reset();
}

namespace {
IEditorClipboard* g_pClipboard = nullptr;
} // namespace

IEditorClipboard& EditorClipboard()
{
    static CMemClipboard s_default;
    // The installed clipboard is held by plain pointer and not owned. Whoever installs one must
    // pass null to SetEditorClipboard before destroying it.
    return g_pClipboard ? *g_pClipboard : s_default;
}

void SetEditorClipboard(IEditorClipboard* p)
{
    g_pClipboard = p;
}

std::shared_ptr<CEditorDataSource> CreateSelectionDataSource(const CGridRenderer& r, const std::string& sName,
                                                             const CInstrumentInfo& info,
                                                             const CSetList& sets)
{
    try {
        auto p = std::make_shared<CEditorDataSource>();
        p->GetSnapshot().Initialize(r, sName, info, sets);
        // A failed check in Initialize raises nothing here, so the flag is what tells it from
        // success.
        if (!p->GetSnapshot().IsCaptured())
            return nullptr;
        // Formats are added after the capture succeeded; CDataSourceObject later serves none but
        // those offered here.
        for (CImpExpHandler* const* h = g_apCopyHandlers; *h; ++h)
            (*h)->InsertClipboardFormats(p.get());
        return p;
    } catch (const CMemoryException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<CEditorDataSource> CopySelectionToClipboard(const CGridRenderer& r, const std::string& sName,
                                                            const CInstrumentInfo& info, const CSetList& sets)
{
    std::shared_ptr<CEditorDataSource> p = CreateSelectionDataSource(r, sName, info, sets);
    // The returned pointer shares ownership with a clipboard that keeps the source. If placing
    // fails, the snapshot is given up and the caller gets null, as after a failed capture.
    if (!p || !EditorClipboard().SetData(p))
        return nullptr;
    return p;
}
