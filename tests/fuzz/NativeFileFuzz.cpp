// Native files as the file dialogs and the open command meet them: the type code, the file
// information lines, the record heads, then a document of the recognised type loaded from it.

#include "FuzzSupport.h"

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "platform/File.h"
#include "store/FIB.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    const std::string path = fuzz::WriteInput("in.00D", data, size);
    const int32_t code = CKestStdFile::GetFileTypeCode(path);
    try {
        CKestStdFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        for (int level = 1; level <= 3; ++level)
            (void)f.ExtractObjectInfo(level);
        (void)f.ReadSADirectory();
    } catch (const plat::CException&) {
    }
    if (code != FTC_SYSTEM && code != FTC_USERDEFAULTS && code != FTC_DATADEFAULTS && code != FTC_DATA)
        return 0;
    try {
        std::unique_ptr<CFIB> doc = CQORAStdFile::NewFileableObject(code);
        if (doc) {
            doc->Initialize();
            doc->LoadFromFile(path);
        }
    } catch (const plat::CException&) {
    }
    return 0;
}
