#pragma once
// What re-applying a multiplicative scatter correction needs of a stored MSC model, and the
// loader through which it opens one. The model documents live above the event log; the layer
// that defines them installs a loader at start-up. The model object lives only while the
// correction reads its reference.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMatrix;

/// A loaded MSC model.
class CMSCModelSource {
public:
    virtual ~CMSCModelSource() = default;
    /// The model's result matrix with this identifier (98 the reference mean, 99 the reference
    /// spectrum), or null.
    virtual const CMatrix* FindResultMatrix(int32_t nMatrixId) = 0;
};

/// Opens the model file (for reading, writers denied) and returns the loaded model; file errors
/// are thrown (CExtFileException, the archive exception).
using MSCModelLoader = std::function<std::unique_ptr<CMSCModelSource>(const std::string& sModelFileName)>;

/// Installs the loader and returns the one it replaces (empty until one is installed).
MSCModelLoader SetMSCModelLoader(MSCModelLoader loader);

/// The loader in use; empty when none is installed.
const MSCModelLoader& GetMSCModelLoader();
