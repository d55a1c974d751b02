// The four handler tables and their creation at start-up.

#include "impexp/BuiltinHandlers.h"
#include "impexp/Database.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/Lotus.h"
#include "impexp/Nsas.h"
#include "impexp/OwnFileImport.h"
#include "impexp/SpectrumCommon.h"
#include "impexp/Tracker.h"
#include "impexp/V5Import.h"

#include "base/Assert.h"

#include <array>
#include <map>
#include <utility>

// Builds, owns and releases the program's import, export, copy and paste handlers.
// CreateImpExpHandlers empties the tables and fills them slot by slot; for a slot, Fill prefers a
// factory set through SetHandlerFactory and otherwise takes the built-in one. The tables hold raw
// owning pointers, which DestroyImpExpHandlers deletes. The arrays have one slot more than their
// handler count, so a null ends them, and FindClipboardHandler walks a table until it meets that
// null.
CImpExpHandler* g_apPasteHandlers[NUM_CLIPHANDLERS + 1] = {};
CImpExpHandler* g_apCopyHandlers[NUM_CLIPHANDLERS + 1] = {};
CImpExpHandler* g_apExportHandlers[NUM_EXPORTHANDLERS + 1] = {};
CImpExpHandler* g_apImportHandlers[NUM_IMPORTHANDLERS + 1] = {};

namespace {

// The lambda copies the three pointers, not the text behind them, so the strings must outlive the
// factory; literals do.
ImpExpHandlerFactory Placeholder(const char* sClass, const char* sName, const char* sFilter)
{
    return [=] { return std::make_unique<CPlaceholderHandler>(sClass, sName, sFilter); };
}

ImpExpHandlerFactory Own(const char* sFilter)
{
    return [=] { return std::make_unique<CVeltWinImpExpHandler>(sFilter); };
}

/// The built-in handler of each import position: the program's own files from their one table.
ImpExpHandlerFactory BuiltinImport(int n)
{
    // This table is searched before the switch, so a position listed in it hides a case of the
    // same number below.
    for (const SOwnImportFilter& f : OwnImportFilters())
        if (f.nPosition == n)
            return Own(f.sFilter);
    // Positions 0 to 9, 30, 33 and 34 have no case here. They must come from OwnImportFilters() or
    // from an override, or Fill gets an empty factory for them.
    switch (n) {
    case 10:
        return [] { return NewV5Handler(10); };
    case 11:
        return [] { return NewV5Handler(11); };
    case 12:
        return [] { return NewV5Handler(12); };
    case 13:
        return [] { return NewV5Handler(13); };
    case 14:
        return [] { return NewV5Handler(14); };
    case 15:
        return [] { return NewV5Handler(15); };
    case 16:
        return [] { return NewAsciiHandler(); };
    case 17:
        return [] { return NewBiffHandler(); };
    case 18:
        return [] { return NewLotusHandler(); };
    case 19:
        return [] { return NewVeltAsciiHandler(); };
    case 20:
        return [] { return NewJcampHandler(); };
    case 21:
        return [] { return NewTrackerHandler(); };
    case 22:
        return [] { return NewNsasHandler(); };
    case 23:
        return [] { return NewApcHandler(); };
    case 24:
        return [] { return NewGramsHandler(); };
    case 25:
        return [] { return NewMatlabHandler(); };
    case 26:
        return [] { return NewMvaCdfHandler(); };
    case 27:
        return [] { return NewGuidedWaveHandler(); };
    case 28:
        return [] { return NewSpectralHandler(); };
    case 29:
        return [] { return NewF3dHandler(); };
    case 31:
        return [] { return NewDBHandler(); };
    case 32:
        return Placeholder("CUDIImpExpHandler", "", "");
    case 35:
        return Placeholder("CBrimroseImpExpHandler", "", "");
    default:
        return nullptr;
    }
}

ImpExpHandlerFactory BuiltinExport(int n)
{
    switch (n) {
    case 0:
        return [] { return NewAsciiHandler(); };
    case 1:
        return [] { return NewVeltAsciiHandler(); };
    case 2:
        return [] { return NewJcampHandler(); };
    // This is the same argument that import position 10 passes, not this table's own position 3.
    case 3:
        return [] { return NewV5Handler(10); };
    case 4:
        return [] { return NewMatlabHandler(); };
    case 5:
        return [] { return NewMvaCdfHandler(); };
    default:
        return nullptr;
    }
}

/// Paste and copy tables: the editor's format, XlTable, BIFF, delimited text (order of preference).
ImpExpHandlerFactory BuiltinClip(int n)
{
    switch (n) {
    case 0:
        return [] { return NewEditorHandler(); };
    case 1:
        return [] { return NewXlTableHandler(); };
    case 2:
        return [] { return NewBiffHandler(); };
    case 3:
        return [] { return NewAsciiHandler(); };
    default:
        return nullptr;
    }
}

// The map is built on first use, so a factory can be registered before this file's other statics
// exist. Its entries survive DestroyImpExpHandlers and apply again at the next creation.
std::map<std::pair<EHandlerTable, int>, ImpExpHandlerFactory>& Overrides()
{
    static std::map<std::pair<EHandlerTable, int>, ImpExpHandlerFactory> m;
    return m;
}

int TableSize(EHandlerTable t)
{
    switch (t) {
    case EHandlerTable::Import:
        return NUM_IMPORTHANDLERS;
    case EHandlerTable::Export:
        return NUM_EXPORTHANDLERS;
    default:
        return NUM_CLIPHANDLERS;
    }
}

CImpExpHandler** Table(EHandlerTable t)
{
    switch (t) {
    case EHandlerTable::Import:
        return g_apImportHandlers;
    case EHandlerTable::Export:
        return g_apExportHandlers;
    case EHandlerTable::Copy:
        return g_apCopyHandlers;
    default:
        return g_apPasteHandlers;
    }
}

// Makes one handler and hands its ownership to the table. The slot is overwritten without a
// delete, so it must be null beforehand; CreateImpExpHandlers sees to that by destroying first.
void Fill(EHandlerTable t, int n)
{
    auto it = Overrides().find({t, n});
    ImpExpHandlerFactory f;
    if (it != Overrides().end())
        f = it->second;
    else if (t == EHandlerTable::Import)
        f = BuiltinImport(n);
    else if (t == EHandlerTable::Export)
        f = BuiltinExport(n);
    else
        f = BuiltinClip(n);
    std::unique_ptr<CImpExpHandler> p = f();
    // A null stored here would read as the end of the table and hide the handlers after it, so
    // creation fails instead.
    if (!p)
        throw plat::CMemoryException();
    Table(t)[n] = p.release();
}

// Deletes a table's handlers and nulls their slots, so a second call does nothing. The bound is
// inclusive because the array holds nSize + 1 entries.
void Destroy(CImpExpHandler** table, int nSize)
{
    for (int i = 0; i <= nSize && table[i]; ++i) {
        delete table[i];
        table[i] = nullptr;
    }
    // Import position 33 is filled before 32. If making 32 throws, slot 32 is still null while 33
    // holds a handler, which the loop above does not reach.
    for (int i = 0; i <= nSize; ++i) // entries behind a gap
        if (table[i]) {
            delete table[i];
            table[i] = nullptr;
        }
}

} // namespace

// Sets the factory for one position, or with an empty factory restores the built-in one. Handlers
// already in the tables stay as they are until CreateImpExpHandlers runs again. The range check
// keeps the terminating slot out of reach.
void SetHandlerFactory(EHandlerTable table, int nPosition, ImpExpHandlerFactory factory)
{
    if (!VCHECK(nPosition >= 0 && nPosition < TableSize(table), "SetHandlerFactory-1"))
        return;
    if (factory)
        Overrides()[{table, nPosition}] = std::move(factory);
    else
        Overrides().erase({table, nPosition});
}

// Rebuilds the four tables. Handler pointers taken from them earlier are invalid afterwards,
// because the old objects are deleted first.
void CreateImpExpHandlers()
{
    DestroyImpExpHandlers();
    try {
        for (int n = 0; n <= 31; ++n)
            Fill(EHandlerTable::Import, n);
        // The import positions are written out here and in the loop above, so raising
        // NUM_IMPORTHANDLERS alone does not fill a new slot.
        for (int n : {33, 32, 34, 35})
            Fill(EHandlerTable::Import, n);
        for (int n = 0; n < NUM_EXPORTHANDLERS; ++n)
            Fill(EHandlerTable::Export, n);
        for (int n = 0; n < NUM_CLIPHANDLERS; ++n)
            Fill(EHandlerTable::Copy, n);
        // Copy and paste use the same built-in factories but get separate objects, since each
        // table deletes its own.
        for (int n = 0; n < NUM_CLIPHANDLERS; ++n)
            Fill(EHandlerTable::Paste, n);
    } catch (...) {
        // The caller gets the exception with empty tables, not with half-filled ones.
        DestroyImpExpHandlers();
        throw;
    }
}

void DestroyImpExpHandlers()
{
    Destroy(g_apImportHandlers, NUM_IMPORTHANDLERS);
    Destroy(g_apExportHandlers, NUM_EXPORTHANDLERS);
    Destroy(g_apCopyHandlers, NUM_CLIPHANDLERS);
    Destroy(g_apPasteHandlers, NUM_CLIPHANDLERS);
}

// Finds the next handler that can read the clipboard data, starting after *pnCursor; -1 starts at
// the top. If handler 0 declines and handler 1 accepts, the cursor becomes 1 and a repeated call
// goes on with 2. On success the caller owns the opened file in *ppFile.
bool FindClipboardHandler(const COleDataObject* pData, CImpExpHandler* const* apTable, int* pnCursor,
                          std::unique_ptr<plat::CFile>* ppFile, CSize* pSize)
{
    if (!VCHECK(pData && apTable && pnCursor && ppFile && pSize, "FindClipboardHandler-1"))
        return false;
    ppFile->reset();
    int i = *pnCursor < -1 ? -1 : *pnCursor;
    if (i >= 0 && !apTable[i])
        return false; // already on the terminating null
    try {
        for (;;) {
            // The cursor moves before the handler is tried, so after an exception the next call
            // goes on behind the handler that failed.
            ++i;
            *pnCursor = i;
            CImpExpHandler* h = apTable[i];
            if (!h)
                return false;
            CLIPFORMAT cf = 0;
            if (!h->CanPaste(pData, &cf))
                continue;
            std::unique_ptr<plat::CFile> f = pData->GetFileData(cf);
            if (!f)
                continue;
            // Measuring the size reads from the file, so the position is noted here and restored
            // before the caller gets the file.
            uint64_t pos = f->GetPosition();
            CSize size;
            if (h->GetClipboardSize(f.get(), &size) && size.cx > 0 && size.cy > 0) {
                f->Seek(int64_t(pos), plat::CFile::begin);
                *ppFile = std::move(f);
                *pSize = size;
                return true;
            }
        }
    } catch (...) {
        ppFile->reset();
        return false;
    }
}
