// Older and instrument files read from outside: the first byte chooses a Lotus sheet, an NSAS data
// file, a Tracker calibration file, a version-5 data file or an old text matrix file for the rest,
// imported into a new table as the import command does (every matrix offered is taken).

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/Lotus.h"
#include "impexp/Nsas.h"
#include "impexp/TableImportTarget.h"
#include "impexp/Tracker.h"
#include "impexp/V5Import.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    fuzz::CInput in(data, size);
    const uint8_t kind = in.Byte();
    try {
        CTableImportTarget target;
        std::unique_ptr<CImpExpHandler> h;
        std::string name;
        switch (kind % 5) {
        case 0:
            h = NewLotusHandler(), name = "in.wk3";
            break;
        case 1:
            h = NewNsasHandler(), name = "in.da";
            break;
        case 2:
            h = std::make_unique<CTrackerImpExpHandler>(), name = "in.cal";
            break;
        case 3:
            h = NewV5Handler(10), name = "D.VTS";
            break;
        default:
            h = NewVeltAsciiHandler(), name = "in.inp";
            break;
        }
        const std::string path = fuzz::WriteInput(name, in.Rest(), in.Left());
        if (h->DoImportFile(path, &target) == 0) {
            std::unique_ptr<CRawData> t = target.TakeTable();
            if (!t)
                fuzz::Finding("an import that succeeded gave no table");
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
