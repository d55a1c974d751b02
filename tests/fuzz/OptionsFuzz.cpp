// Archive forms of the analysis options: the first byte chooses the class the rest is read as
// (sample, variable and primary-variable property lists, the cross-validation and test-set
// schemes). What reads must write again and read back to the same bytes.

#include "FuzzSupport.h"

#include "datatable/RawData.h"
#include "options/CrossValidation.h"
#include "options/SamPropsList.h"
#include "options/TestSetValidation.h"
#include "options/VarPropsList.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <memory>
#include <string_view>

namespace {

const plat::CRuntimeClass* const kClasses[] = {
    RUNTIME_CLASS(opt::CSamPropsList),    RUNTIME_CLASS(opt::CVarPropsList),
    RUNTIME_CLASS(opt::CPriVarPropsList), RUNTIME_CLASS(CCrossValidation),
    RUNTIME_CLASS(CTestSetValidation),
};

std::string Written(const plat::CObject& obj)
{
    plat::CMemFile out;
    plat::CArchive ar(&out, plat::CArchive::store);
    ar.WriteObject(&obj);
    ar.Close();
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce({RegisterDataTableClasses});
    if (size == 0)
        return 0;
    const plat::CRuntimeClass* pClass = kClasses[data[0] % std::size(kClasses)];
    plat::CMemFile f(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::unique_ptr<plat::CObject> obj;
    try {
        plat::CArchive ar(&f, plat::CArchive::load);
        obj.reset(ar.ReadNewObject(pClass));
    } catch (const plat::CException&) {
        return 0;
    }
    if (!obj)
        return 0;
    try {
        const std::string first = Written(*obj);
        plat::CMemFile again(first);
        plat::CArchive ar(&again, plat::CArchive::load);
        std::unique_ptr<plat::CObject> back(ar.ReadNewObject(pClass));
        if (!back || Written(*back) != first)
            fuzz::Finding("an option object read back differs from the one written");
    } catch (const plat::CException&) {
        fuzz::Finding("an option object the program wrote does not read back");
    }
    return 0;
}
