// Result files of the scatter-correction models and the curve resolution as a model reference or
// the open command meets them: recognised by their type code, checked as model files and loaded
// into a fresh result.

#include "FuzzSupport.h"

#include "base/Codes.h"
#include "results/ResMCRData.h"
#include "results/ResMSCData.h"
#include "store/KestStdFile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool bReady = [] {
        fuzz::InstallSilentHooks();
        RegisterScatterResultClasses();
        RegisterMCRResultClasses();
        return true;
    }();
    (void)bReady;
    const std::string path = fuzz::WriteInput("in.51D", data, size);
    const int32_t code = CKestStdFile::GetFileTypeCode(path);
    if (code != FTC_RES_MSC && code != FTC_RES_EMSC && code != FTC_RES_MCR)
        return 0;
    try {
        if (code != FTC_RES_MCR)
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
