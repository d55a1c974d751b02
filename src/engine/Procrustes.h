#pragma once
// The orthogonal Procrustes rotation of the jack-knife uncertainty test: cross-validation
// sub-models are rotated onto the full model before their spread is measured. The callbacks
// setarotpcs and procrurot (engine/Callbacks.h) are built on these.

#include <Eigen/Dense>

/// The orthogonal k x k rotation R for which R x CVSMod is closest to MainMod in least squares
/// (both k x n, components in rows).
Eigen::MatrixXd procrustes(const Eigen::MatrixXd& MainMod, const Eigen::MatrixXd& CVSMod);

/// Rotates the sub-model in place: the weights with the rotation that maps JACKW onto W, the
/// scores with the one that maps the shared samples' scores JackTCVSCalSamps onto
/// TCVSCalSamps, and both loadings with the transposed inverse of the scores' rotation.
void procrurotmain(const Eigen::MatrixXd& W, const Eigen::MatrixXd& TCVSCalSamps, Eigen::MatrixXd& JACKW,
                   Eigen::MatrixXd& JACKP, Eigen::MatrixXd& JACKQ, Eigen::MatrixXd& JACKT,
                   const Eigen::MatrixXd& JackTCVSCalSamps);
