#pragma once
// Alternating least squares under constraints.

#include "platform/matrt/Matrix.h"

namespace mcr {

/// Result of valsnan.
struct AlsResult {
    matrt::Matrix concAls; ///< m x nf concentration profiles
    matrt::Matrix specAls; ///< nf x p spectra: rows of length 1 (or zero rows) without closure, of
                           ///< the data's scale under closure
};

/// Pass limit and convergence threshold of valsnan.
inline constexpr int kAlsMaxPasses = 50;
inline constexpr double kAlsTolerance = 1e-6;

/// Resolves the complete table X (m x p) into C * S from an initial guess of the concentrations
/// `conc0` (m x nf; used when not empty) or of the spectra `spec0` (nf x p). Each factor is solved
/// by least squares, or non-negative least squares when its switch (`concCon`, `specCon`) is not
/// 0; `unimCon` == 1 makes every concentration profile unimodal. Without closure the spectra are
/// normalised (the start and after every update). The non-negative solves of the passes start from
/// the previous factor with its negative values at 0. `closCon` == 1 solves every concentration row
/// by least squares with its sum held at 1 (non-negative under `concCon`); the start and the
/// spectra keep their scale, so that C * S reproduces X. Stops after
/// 50 passes or when both factors change by less than 1e-6. Throws matrt::Error when neither
/// guess is given and NotConverged when a non-negative solve does not converge.
AlsResult valsnan(const matrt::Matrix& X, matrt::Matrix conc0, matrt::Matrix spec0, double concCon,
                  double specCon, double closCon, double unimCon);

} // namespace mcr
