#pragma once
// The program's way to the curve-resolution library: the factory that hands out the library's
// one object. It is the library's own factory unless another is installed, which tests do to put
// a scripted object behind the same interface.

#include "plugins/mcr/McrInterface.h"

namespace mcrlib {

/// Gives the curve-resolution object (made once and never destroyed by the program), or null.
using McrCreateFn = VeltMCRNs::VeltMCR* (*)();

/// The library's factory.
McrCreateFn LibraryFactory();

/// The factory in use.
McrCreateFn CurrentFactory();

/// Installs `factory` and returns the one it replaces; null puts the library's factory back.
McrCreateFn InstallFactory(McrCreateFn factory);

/// Installs a factory for the lifetime of the object and puts the previous one back afterwards.
class CScopedFactory {
public:
    explicit CScopedFactory(McrCreateFn factory) : m_previous(InstallFactory(factory)) {}
    ~CScopedFactory() { InstallFactory(m_previous); }
    CScopedFactory(const CScopedFactory&) = delete;
    CScopedFactory& operator=(const CScopedFactory&) = delete;

private:
    McrCreateFn m_previous;
};

} // namespace mcrlib
