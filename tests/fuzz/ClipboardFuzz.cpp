// Pasted data in the formats the editor takes from the clipboard or a drop: the first byte
// chooses BIFF (0), XlTable (1) or the editor's own format (2). The handler measures the data, a
// new table of that size is made, and the data are pasted into it, as the editor's paste does.

#include "FuzzKinds.h"
#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/Biff.h"
#include "impexp/EditorClipboard.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    fuzz::CInput in(data, size);
    const uint8_t kind = in.Byte();
    try {
        const std::unique_ptr<CImpExpHandler> h =
            fuzz::MakeKind<CImpExpHandler, CBiffImpExpHandler, CXlTableImpExpHandler,
                           CVeltEditorImpExpHandler>(kind % 3);
        plat::CMemFile f{std::string_view(in.RestText())};
        CSize s;
        if (!h->GetClipboardSize(&f, &s) || s.cx <= 0 || s.cy <= 0)
            return 0;
        (void)h->GetClipboardOrientation(&f);
        CTableImportTarget paste(IMPORT_PASTE);
        if (!paste.CanImportClipboard(s))
            return 0;
        f.SeekToBegin();
        (void)h->DoImportClipboard(&f, &paste);
    } catch (const plat::CException&) {
    }
    return 0;
}
