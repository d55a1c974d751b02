// Exchange files read from outside: the first byte chooses an MVACDF import (even) or a MAT-file
// import (odd) of the rest, into a new table as the import command does.

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/MatFileCheck.h"
#include "impexp/MatlabHandler.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/TableImportTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    fuzz::CInput in(data, size);
    const uint8_t kind = in.Byte();
    try {
        CTableImportTarget target;
        int32_t code;
        if (kind % 2 == 0) {
            const std::string path = fuzz::WriteInput("in.cdf", in.Rest(), in.Left());
            CMVACDFImpExpHandler h;
            code = h.DoImportFile(path, &target);
        } else {
            const std::string path = fuzz::WriteInput("in.mat", in.Rest(), in.Left());
            // The HDF5 library reads a version 7.3 file in a child process, whose ends (and the
            // fuzzer's reports from it) are not this process's: only the check before it runs here.
            if (IsHdf5MatFile(path)) {
                (void)CheckMatFileStructure(path);
                return 0;
            }
            CMatlabImpExpHandler h;
            h.DirectChooser().m_sSamNames = kind & 2 ? "ObjLabels" : "";
            h.DirectChooser().m_sVarNames = kind & 4 ? "VarLabels" : "";
            code = h.DoImportFile(path, &target);
        }
        if (code == 0) {
            std::unique_ptr<CRawData> t = target.TakeTable();
            if (!t)
                fuzz::Finding("an import that succeeded gave no table");
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
