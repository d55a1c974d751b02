// Data-table files: a table file loaded as the program opens one, then every cell, name and set
// read back.

#include "FuzzSupport.h"

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "sets/Set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    const std::string path = fuzz::WriteInput("in.00D", data, size);
    try {
        CRawData table;
        table.Initialize();
        table.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
        // An empty table holds no value matrix.
        const CMatrix* m = table.GetMatrixList().empty() ? nullptr : table.GetRawDataMatrix();
        if (m != nullptr) {
            const int64_t cells = int64_t(m->GetWidth()) * m->GetHeight();
            for (int32_t c = 0; cells <= 100000 && c < m->GetWidth(); ++c)
                for (int32_t r = 0; r < m->GetHeight(); ++r)
                    (void)m->GetValue(m->GetStartCol() + c, m->GetStartRow() + r, m->GetStartPln());
        }
        for (const auto* list : {&table.GetVarSets(), &table.GetSamSets()})
            for (const auto& s : *list)
                (void)s->GetIntervalString(200);
    } catch (const plat::CException&) {
    }
    return 0;
}
