/*
 * Holds the one process-wide pair of N-way PLS factories, which starts as the library's own and
 * can be swapped and put back.
 */
#include "results/NplsLibrary.h"

namespace nplslib {

namespace {

SNplsFactory g_factory = {&VeltNPLSNs::VeltNPLSFactory::create, &VeltNPLSNs::VeltNPLSPredFactory::create};

} // namespace

SNplsFactory LibraryFactory()
{
    return {&VeltNPLSNs::VeltNPLSFactory::create, &VeltNPLSNs::VeltNPLSPredFactory::create};
}

SNplsFactory CurrentFactory()
{
    return g_factory;
}

SNplsFactory InstallFactory(SNplsFactory factory)
{
    const SNplsFactory old = g_factory;
    const SNplsFactory lib = LibraryFactory();
    // Each entry falls back by itself, so installing an empty SNplsFactory restores both library
    // entries.
    g_factory.pfnCalibration = factory.pfnCalibration ? factory.pfnCalibration : lib.pfnCalibration;
    g_factory.pfnPrediction = factory.pfnPrediction ? factory.pfnPrediction : lib.pfnPrediction;
    return old;
}

} // namespace nplslib
