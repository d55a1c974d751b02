#pragma once
// The program's side of the fill-missing library: the library's interface class (declared once,
// in the library's versioned header, for both sides), the factory the program uses to reach it,
// and one call that runs an estimation from start to end.
//
// The program never constructs or deletes the estimation object itself: for every fill it asks
// the factory for the object, runs it once and has the factory destroy it again. The factory is
// the library's own (VeltFillMissingFactory::create / destroy) unless another one is installed,
// which tests do to put a scripted object behind the same interface.

#include "plugins/fillmissing/FillMissingInterface.h"

#include <cstdint>
#include <vector>

namespace fillmissing {

/// Statuses of RunFillMissing besides the library's own (VeltFillMissingNs::FillMissingStatus).
enum : int32_t {
    /// The factory gave no estimation object.
    kFillMissingNoObject = 100,
    /// The library reported success but handed back no values or a table of another size.
    kFillMissingWrongResult = 101,
};

/// The two entries of a fill-missing factory.
struct SFillMissingFactory {
    VeltFillMissingNs::VeltFillMissing* (*pfnCreate)() = nullptr;
    void (*pfnDestroy)() = nullptr;
};

/// The library's factory.
SFillMissingFactory LibraryFactory();

/// The factory in use.
SFillMissingFactory CurrentFactory();

/// Installs `factory` (both entries given) and returns the one it replaces; a factory with a
/// missing entry puts the library's factory back.
SFillMissingFactory InstallFactory(SFillMissingFactory factory);

/// Installs a factory for the lifetime of the object and puts the previous one back afterwards.
class CScopedFactory {
public:
    explicit CScopedFactory(SFillMissingFactory factory) : m_previous(InstallFactory(factory)) {}
    ~CScopedFactory() { InstallFactory(m_previous); }
    CScopedFactory(const CScopedFactory&) = delete;
    CScopedFactory& operator=(const CScopedFactory&) = delete;

private:
    SFillMissingFactory m_previous;
};

/// Estimates the missing values (the marker fMissing) of the nRows x nCols column-major block
/// `pBlock` (leading dimension nRows): creates the estimation object, runs it once with
/// `nMethod`, `bScale` and `bCenter`, and destroys it, also when the run throws.
///
/// Returns kFillMissingOk with `filled` holding nRows x nCols values in the same order; any
/// other value (a FillMissingStatus of the library, or kFillMissingNoObject,
/// kFillMissingWrongResult) leaves `filled` empty. The values the library hands back are
/// released here in every case.
int32_t RunFillMissing(const float* pBlock, int32_t nRows, int32_t nCols, int32_t nMethod, bool bScale,
                       bool bCenter, std::vector<float>& filled);

/// A short text for a status of RunFillMissing.
const char* StatusText(int32_t nStatus);

} // namespace fillmissing
