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

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool bReady = [] {
        fuzz::InstallSilentHooks();
        RegisterScatterResultClasses();
        RegisterMCRResultClasses();
        RegisterCalibrationResultClasses();
        RegisterModelResultClasses();
        RegisterMLRAndStatsResultClasses();
        RegisterDesignResultClasses();
        Register3DResultClasses();
        return true;
    }();
    (void)bReady;
    const std::string path = fuzz::WriteInput("in.51D", data, size);
    const int32_t code = CKestStdFile::GetFileTypeCode(path);
    if (code < FTC_RES_STATISTICS || code > FTC_RES_EMSC)
        return 0;
    try {
        if (code == FTC_RES_MSC || code == FTC_RES_EMSC)
            CResMSCData::CheckModelFile(path, code);
        std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(code);
        if (auto* res = dynamic_cast<CResData*>(doc.get())) {
            res->Initialize();
            res->FastLoadFromFile(path.c_str(), MDS_MEMORY, true, false, false);
            CStringList text;
            res->BuildSpecificObjectInfo(&text);
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
