#pragma once
// The calibration's result blocks as matrices, and the prediction model they make, for the
// three-way PLS tests.

#include "plugins/npls/core/Npls.h"

#include <Eigen/Dense>

namespace npls_test {

/// A block's values column by column (planes side by side).
inline Eigen::MatrixXd ToMat(const npls::Block& b)
{
    Eigen::MatrixXd m(b.rows, static_cast<Eigen::Index>(b.cols) * b.plns);
    for (Eigen::Index i = 0; i < m.size(); ++i)
        m.data()[i] = b.v[static_cast<size_t>(i)];
    return m;
}

/// The prediction model of a calibration, with the responses `yRaw` it was fitted to.
inline npls::PredModel ModelOf(const npls::CalibOutput& out, const Eigen::MatrixXd& yRaw)
{
    npls::PredModel md;
    md.Tai = ToMat(out.values.at(101));
    md.Uai = ToMat(out.values.at(102));
    md.Qay = ToMat(out.values.at(103));
    md.WaxSecX = ToMat(out.values.at(104));
    md.WaxPriX = ToMat(out.values.at(105));
    md.xCent = ToMat(out.values.at(147));
    md.wPri = ToMat(out.values.at(149)).col(0);
    md.wSec = ToMat(out.values.at(150)).col(0);
    md.yCent = ToMat(out.values.at(148)).col(0);
    md.yW = ToMat(out.values.at(151)).col(0);
    md.resYValVar = ToMat(out.values.at(121));
    md.resXValTot = ToMat(out.values.at(109)).col(0);
    md.yRaw = yRaw;
    return md;
}

} // namespace npls_test
