// Result files of every class as a model reference or the open command meets them: recognised by
// their type code, checked as model files (scatter corrections) and loaded into a fresh result of
// their class.

#include "FuzzSupport.h"

#include "base/Codes.h"
#include "results/Res3DPLSData.h"
#include "results/ResAnOfEffData.h"
#include "results/ResMCRData.h"
#include "results/ResMLRData.h"
#include "results/ResMSCData.h"
#include "results/ResPredData.h"
#include "results/ResPxxData.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <iterator>
#include <memory>

// Narrows the input step by step: type code, list of result codes, model check for two of them,
// then load and description. An input dropped at any step still returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterScatterResultClasses, RegisterMCRResultClasses, RegisterCalibrationResultClasses,
                     RegisterModelResultClasses, RegisterMLRAndStatsResultClasses,
                     RegisterDesignResultClasses, Register3DResultClasses});
    // The name is the same for every input, so only the bytes can lead to a different type code.
    const std::string path = fuzz::WriteInput("in.51D", data, size);
    const int32_t code = CKestStdFile::GetFileTypeCode(path);
    static const int32_t kResultCodes[] = {FTC_RES_STATISTICS,
                                           FTC_RES_PCA,
                                           FTC_RES_MCR,
                                           FTC_RES_ANALYSIS_OF_EFFECTS,
                                           FTC_RES_RESPONSE_SURFACE,
                                           FTC_RES_PREDICTION,
                                           FTC_RES_CLASSIFICATION,
                                           FTC_RES_3DPREDICTION,
                                           FTC_RES_MLR,
                                           FTC_RES_PLS1,
                                           FTC_RES_PLS2,
                                           FTC_RES_PCR,
                                           FTC_RES_3DPLS,
                                           FTC_RES_MSC,
                                           FTC_RES_EMSC};
    if (std::find(std::begin(kResultCodes), std::end(kResultCodes), code) == std::end(kResultCodes))
        return 0; // the open command meets only the result types the program writes
    // Only the program's own exceptions are absorbed; any other type leaves this function and ends
    // the run.
    try {
        // Runs before the load and in the same try, so a file refused here by an exception is
        // never loaded.
        if (code == FTC_RES_MSC || code == FTC_RES_EMSC)
            CResMSCData::CheckModelFile(path, code);
        std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(code);
        // The cast gives null both for no object and for one that is not a CResData; either is
        // passed over without a finding.
        if (auto* res = dynamic_cast<CResData*>(doc.get())) {
            res->Initialize();
            res->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
            CStringList text;
            // Reached only when the load did not throw. The text is discarded, so what counts is
            // that describing the loaded result ends normally or in a CException.
            res->BuildSpecificObjectInfo(&text);
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
