// The loader of EMSC models for the silent extended scatter correction.

#include "matrix/EMSCModelSource.h"

#include <utility>

namespace {

EMSCModelLoader& Loader()
{
    static EMSCModelLoader loader;
    return loader;
}

} // namespace

EMSCModelLoader SetEMSCModelLoader(EMSCModelLoader loader)
{
    EMSCModelLoader previous = std::move(Loader());
    Loader() = std::move(loader);
    return previous;
}

const EMSCModelLoader& GetEMSCModelLoader()
{
    return Loader();
}
