#pragma once
// What a silent extended scatter correction (CMatrix::DoSilentEMSC) needs of a stored EMSC model,
// and the loader through which it opens one.
//
// The model documents live above the matrices; the layer that defines them installs a loader at
// start-up that opens a model file and wraps the loaded model in a CEMSCModelSource. The model
// object lives only while the correction runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMatrix;
class CSet;

/// The nine option words of an EMSC model, in their stored order.
struct SEMSCOptions {
    int32_t nOffsetTerm = 0;         ///< 1 used, 0 not
    int32_t nChannelTerm = 0;        ///< 1 modelled and subtracted, -1 modelled only, 0 not used
    int32_t nSqChannelTerm = 0;      ///< the same coding
    int32_t nSqSpectrumTerm = 0;     ///< the same coding
    int32_t nSlopeTerm = 0;          ///< 1 used, 0 not
    int32_t nReservedTerm = 0;       ///< stored only; never handed to the correction
    int32_t nNumReweightings = 0;    ///< reweightings of the channel weights
    float fGoodSpectraWeight = 0.0f; ///< subtraction weight of the good spectra
    float fBadSpectraWeight = 0.0f;  ///< subtraction weight of the bad spectra
};

/// Result matrices of an EMSC model that the correction hands on.
inline constexpr int32_t kEMSCRefSpectrumId = 153;
inline constexpr int32_t kEMSCGoodSpectraId = 154;
inline constexpr int32_t kEMSCBadSpectraId = 155;
inline constexpr int32_t kEMSCChannelWeightsId = 156;

/// A loaded EMSC model.
class CEMSCModelSource {
public:
    virtual ~CEMSCModelSource() = default;
    /// The model's result matrix with this identifier (any storage mode), or null.
    virtual CMatrix* FindResultMatrix(int32_t nMatrixId) = 0;
    /// The model's option words.
    virtual SEMSCOptions GetEMSCOptions() const = 0;
    /// The model's test samples (positions within the model's samples, from 1) into `out`.
    virtual CSet& GetTestSamSet(CSet& out) const = 0;
    /// The variables left out of the model (positions within its variables, from 1), or null.
    virtual const CSet* GetVarSet() const = 0;
};

/// Opens the model file and returns the loaded model; file errors are thrown
/// (CExtFileException, the archive exception).
using EMSCModelLoader = std::function<std::unique_ptr<CEMSCModelSource>(const std::string& sModelFileName)>;

/// Installs the loader and returns the one it replaces (empty until one is installed).
EMSCModelLoader SetEMSCModelLoader(EMSCModelLoader loader);

/// The loader in use; empty when none is installed.
const EMSCModelLoader& GetEMSCModelLoader();
