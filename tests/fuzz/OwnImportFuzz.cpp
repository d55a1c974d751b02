// File > Import of our own table and result files ("Import Veltrane Data", "Import Veltrane
// Results"): the first byte chooses the file's extension (a table or a result of some class), the
// rest is the file. The file's matrices are offered; each is imported alone, with every plane, and
// a per-component matrix at its first and its last count, into a new table. What imports must be
// a whole table of the size the matrix gave.

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/MatrixSelect.h"
#include "impexp/OwnFileImport.h"
#include "impexp/TableImportTarget.h"
#include "matrix/Matrix.h"
#include "results/Res3DPLSData.h"
#include "results/ResAnOfEffData.h"
#include "results/ResMCRData.h"
#include "results/ResMLRData.h"
#include "results/ResMSCData.h"
#include "results/ResPredData.h"
#include "results/ResPxxData.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Chooses the k-th offered matrix alone with all its planes, combined as columns or rows.
class CFuzzChooser : public CMatrixChooser {
public:
    bool ChooseMatrices(const SMatrixDlgSetup&, std::vector<CMatrixItem>& items,
                        SMatrixChoice& choice) override
    {
        nOffered = items.size();
        if (nChoose >= items.size())
            return false;
        for (size_t i = 0; i < items.size(); ++i) {
            CMatrixItem& it = items[i];
            it.bSelected = i == nChoose;
            it.planes.clear();
            if (it.bSelected)
                for (int32_t p = it.nFirstPlane; p < it.nFirstPlane + std::max(it.nDepth, 1); ++p)
                    it.planes.push_back(p);
        }
        choice.bAsColumns = bColumns;
        choice.bInsertNames = true;
        choice.bAddMatNameToColNames = bColumns;
        choice.bAddMatNameToRowNames = !bColumns;
        const CMatrixItem& it = items[nChoose];
        choice.sPCs = std::to_string(bLastCount ? std::max(it.nNumComps, 1) : 1);
        if (it.sName == "Eix")
            choice.sPCs = std::to_string(bLastCount ? std::max(it.nNumComps - 1, 0) : 0);
        return true;
    }
    size_t nChoose = 0, nOffered = 0;
    bool bColumns = true, bLastCount = false;
};

const char* const kFilters[][2] = {
    {"Data Table|*.00D|", ".00D"},        {"PCA Result|*.11D|", ".11D"},
    {"MCR Result|*.12D|", ".12D"},        {"Regression Result|*.4?D|", ".41D"},
    {"Regression Result|*.4?D|", ".44D"}, {"Prediction Result|*.30D|", ".30D"},
    {"Statistics Result|*.10D|", ".10D"}, {"Analysis Of Effects Result|*.20D|", ".20D"},
    {"MSC Result|*.50D|", ".50D"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses, RegisterScatterResultClasses, RegisterMCRResultClasses,
                     RegisterCalibrationResultClasses, RegisterModelResultClasses,
                     RegisterMLRAndStatsResultClasses, RegisterDesignResultClasses, Register3DResultClasses});
    if (size == 0)
        return 0;
    const auto& filter = kFilters[data[0] % std::size(kFilters)];
    const std::string path = fuzz::WriteInput(std::string("in") + filter[1], data + 1, size - 1);
    CFuzzChooser chooser;
    CVeltWinImpExpHandler handler(filter[0]);
    handler.SetMatrixChooser(&chooser);
    // Each offered matrix in turn (a damaged file may offer many: the first few).
    constexpr size_t kMostMatrices = 12;
    for (size_t k = 0; k < kMostMatrices; ++k) {
        for (int pass = 0; pass < 2; ++pass) {
            chooser.nChoose = k;
            chooser.bColumns = pass == 0;
            chooser.bLastCount = pass == 1;
            CTableImportTarget target;
            int32_t r = IMPEXP_FAILED;
            try {
                r = handler.DoImportFile(path, &target);
            } catch (const plat::CException&) {
                return 0; // the file is refused
            }
            if (r == IMPEXP_OK) {
                std::unique_ptr<CRawData> table = target.TakeTable();
                if (!table)
                    fuzz::Finding("an import that succeeded gave no table");
                const CMatrix* m = table->GetRawDataMatrix();
                if (!m || m->GetWidth() != table->GetNumVar() || m->GetHeight() != table->GetNumSam())
                    fuzz::Finding("an imported table's matrix does not fit its records");
            }
            if (k >= chooser.nOffered)
                return 0;
        }
    }
    return 0;
}
