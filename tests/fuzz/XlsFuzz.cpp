// Spreadsheet files through the database service: the input as an .xls workbook, its first
// worksheet imported with both name ranges, as the import command does with the direct chooser.

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/Biff.h"
#include "impexp/TableImportTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool bReady = [] {
        fuzz::InstallSilentHooks();
        RegisterDataTableClasses();
        return true;
    }();
    (void)bReady;
    try {
        const std::string path = fuzz::WriteInput("in.xls", data, size);
        CBiffImpExpHandler h;
        CTableImportTarget target;
        if (h.DoImportFile(path, &target) == 0)
            (void)target.TakeTable();
    } catch (const plat::CException&) {
    }
    return 0;
}
