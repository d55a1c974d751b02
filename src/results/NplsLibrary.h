#pragma once
// The program's way to the N-way PLS libraries: the factories that hand out the calibration and
// the prediction object. They are the library's own unless others are installed, which tests do
// to put scripted objects behind the same interfaces.

#include "plugins/npls/NplsInterface.h"

namespace nplslib {

/// The two entries: the calibration object and the prediction object (each made once and never
/// destroyed by a run), or null.
struct SNplsFactory {
    VeltNPLS* (*pfnCalibration)() = nullptr;
    VeltNPLSNs::VeltNPLSPred* (*pfnPrediction)() = nullptr;
};

/// The libraries' factories.
SNplsFactory LibraryFactory();

/// The factories in use.
SNplsFactory CurrentFactory();

/// Installs `factory` and returns the one it replaces; a missing entry takes the library's.
SNplsFactory InstallFactory(SNplsFactory factory);

/// Installs factories for the lifetime of the object and puts the previous ones back afterwards.
class CScopedFactory {
public:
    explicit CScopedFactory(SNplsFactory factory) : m_previous(InstallFactory(factory)) {}
    ~CScopedFactory() { InstallFactory(m_previous); }
    CScopedFactory(const CScopedFactory&) = delete;
    CScopedFactory& operator=(const CScopedFactory&) = delete;

private:
    SNplsFactory m_previous;
};

} // namespace nplslib
