/*
 * Keeps the one factory pointer that callers share; it is never null, because installing null
 * stores the library's own factory instead.
 */
#include "results/McrLibrary.h"

namespace mcrlib {

namespace {

McrCreateFn g_factory = &VeltMCRNs::VeltMCRFactory::create;

} // namespace

McrCreateFn LibraryFactory()
{
    return &VeltMCRNs::VeltMCRFactory::create;
}

McrCreateFn CurrentFactory()
{
    return g_factory;
}

McrCreateFn InstallFactory(McrCreateFn factory)
{
    McrCreateFn old = g_factory;
    g_factory = factory ? factory : LibraryFactory();
    return old;
}

} // namespace mcrlib
