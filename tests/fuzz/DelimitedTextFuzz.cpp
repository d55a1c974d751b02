// Delimited text from files and pastes: the first byte chooses the delimiters, the qualifier, the
// layout and the names; the second the header lines and, for a stream, the table's size. A paste
// measures the text first and fills a new table of that size, as the editor's paste does.

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/AsciiHandler.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool bReady = [] {
        fuzz::InstallSilentHooks();
        RegisterDataTableClasses();
        return true;
    }();
    (void)bReady;
    fuzz::CInput in(data, size);
    const uint8_t kind = in.Byte(), shape = in.Byte();
    static const char* const kDelimiters[] = {",", ";", "\t", " ", ", \t", ";\t"};
    CAsciiOptions o;
    o.sDelimiters = kDelimiters[kind % 6];
    o.cNameQualifier = kind & 8 ? '"' : 0;
    o.cNumQualifier = kind & 16 ? '\'' : 0;
    o.bVarNames = (kind & 32) != 0;
    o.bSamNames = (kind & 64) != 0;
    o.nLayout = kind & 128 ? ASCII_STREAM : ASCII_BLOCK;
    o.nHeaderLines = shape % 3;
    o.nNumVars = 1 + (shape >> 2) % 8;
    o.nNumSamples = 1 + (shape >> 5);
    try {
        plat::CMemFile f{std::string_view(in.RestText())};
        CAsciiImpExpHandler h;
        if (shape & 2) { // a paste of the clipboard's text
            h.m_ImportClipOptions = o;
            CSize s;
            if (!h.GetClipboardSize(&f, &s) || s.cx <= 0 || s.cy <= 0)
                return 0;
            CTableImportTarget paste(IMPORT_PASTE);
            if (!paste.CanImportClipboard(s))
                return 0;
            f.SeekToBegin();
            if (h.DoImportClipboard(&f, &paste) == 0 && !paste.TakeTable())
                fuzz::Finding("a paste that succeeded gave no table");
        } else {
            CTableImportTarget target;
            if (h.DoImport(&f, &target, o) == 0 && !target.TakeTable())
                fuzz::Finding("an import that succeeded gave no table");
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
