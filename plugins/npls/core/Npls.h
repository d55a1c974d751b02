#pragma once
// The numeric routines of the N-way PLS library: pre-treatment, the tri-linear PLS fit, the
// projection of samples on a fitted model, the calibration with its validation and statistics,
// and the prediction of new samples. The unfolded X is an n x (J K) matrix whose column k J + j
// holds secondary variable j of primary variable k. Missing values are NaN inside.

#include <Eigen/Dense>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace npls {

using Eigen::MatrixXd;
using Eigen::VectorXd;

/// A result block: rows x cols x plns single-precision values, column-major, plane after plane;
/// NaN for a missing value (also for a value beyond single precision).
struct Block {
    int32_t rows = 0, cols = 0, plns = 0;
    std::vector<float> v;
    static Block FromMatrix(const MatrixXd& m, int32_t plns = 1);
    /// rows x cols x plns from a rows x (cols plns) matrix.
    static Block From3D(const MatrixXd& m, int32_t cols, int32_t plns);
};

/// A failure of the routines with its status (VeltNPLSNs::NplsStatus).
class Failure : public std::runtime_error {
public:
    Failure(int32_t status, const char* what) : std::runtime_error(what), m_status(status) {}
    int32_t Status() const { return m_status; }

private:
    int32_t m_status;
};

/// The user stopped the calculation.
struct Stopped {};

/// A fit met the rank of its data: `found` components could be computed, no more.
struct RankReached {
    int32_t found = 0;
};

/// Weights and centres of one pre-treatment.
struct Scaling {
    VectorXd wSec, wPri, yW; ///< J, K, M weights
    VectorXd xCent, yCent;   ///< J K centres of the weighted X, M of the weighted Y
    VectorXd XWeights(int32_t J, int32_t K) const;
};

/// The weights from the rows `weightRows` and the centres from the rows `centreRows` of X (n x J K)
/// and Y (n x M). As in the two-way calibration, cross-validation segments keep the weights of
/// all calibration samples and take their centres without the segment.
Scaling ComputeScaling(const MatrixXd& X, int32_t J, int32_t K, const MatrixXd& Y,
                       const std::vector<int32_t>& weightRows, const std::vector<int32_t>& centreRows,
                       bool centre, bool scalePri, bool scaleSec, bool scaleY);
MatrixXd ApplyX(const Scaling& s, const MatrixXd& X, int32_t J, int32_t K);
MatrixXd ApplyY(const Scaling& s, const MatrixXd& Y);

/// A fitted tri-linear PLS model (on pre-treated data).
struct Fit {
    int32_t A = 0, J = 0, K = 0;
    MatrixXd WJ, WK; ///< J x A, K x A, unit length each
    MatrixXd W;      ///< J K x A: w^J (x) w^K
    MatrixXd R;      ///< J K x A: X R = T
    MatrixXd T, U;   ///< N x A scores and Y scores of the calibration samples
    MatrixXd Q;      ///< M x A Y loadings
    /// Inner coefficients: entry a-1 is the a x M matrix (T_a'T_a)^-1 T_a' Y.
    std::vector<MatrixXd> inner;
    /// (T_a'T_a)^-1, entry a-1.
    std::vector<MatrixXd> tti;
    /// J K x M coefficients of the pre-treated data for a components.
    MatrixXd Coefficients(int32_t a) const;
};

/// Called with every iteration number of a multi-response component.
using IterFn = std::function<void(int32_t)>;

/// Fits A components to the pre-treated X (N x J K) and Y (N x M). Throws Failure, or RankReached
/// when X holds fewer than A components (what is left of it is rounding noise, or the scores
/// become linearly dependent) and at least one was found.
Fit FitNpls(const MatrixXd& Xp, int32_t J, int32_t K, const MatrixXd& Yp, int32_t A,
            const IterFn& onIter = {});

/// Scores (n x a) and the X residuals after 0..a components of pre-treated samples.
struct Projection {
    MatrixXd T;
    std::vector<MatrixXd> E;
};
Projection Project(const Fit& fit, const MatrixXd& Xp, int32_t a);

/// Leverage 1/N + t'(T_a'T_a)^-1 t of the rows of T (n x >= a).
VectorXd Leverage(const Fit& fit, const MatrixXd& T, int32_t a, int32_t N);

/// The nine prediction-versus-reference statistics of the complete pairs (NaN where undefined).
std::vector<double> ExtraVal(const std::vector<double>& ref, const std::vector<double>& val);
/// Correlation of the complete pairs (NaN when undefined).
double Correlation(const std::vector<double>& a, const std::vector<double>& b);

/// What the calibration is asked and told.
struct CalibInput {
    MatrixXd X; ///< n x J K as given
    MatrixXd Y; ///< n x M as given
    int32_t J = 0, K = 0;
    std::vector<int32_t> codes; ///< n run codes
    int32_t A = 0;
    int32_t validation = 0; ///< 0 none, 1 cross validation, 2 test set
    bool centre = true, scalePri = false, scaleSec = false, scaleY = false;
};

/// Progress of a calibration: the callbacks as functions (each may be empty).
struct CalibProgress {
    std::function<void(float)> percent;
    std::function<void(int32_t, int32_t)> segment;
    /// Component a with the displayed X and Y validation totals; answers 0 go on, 1 stop, 2 keep.
    std::function<int32_t(int32_t, float, float)> component;
    /// Component pc cannot be computed (the data's rank is reached); answers 2 to keep the pc - 1
    /// before it, anything else to stop. Without it the components found are kept.
    std::function<int32_t(int32_t)> rankReached;
    std::function<void()> pump;
    std::function<void(const char*)> text;
    IterFn iteration;
};

/// The results of a calibration by result id (the ids of VeltNPLSNs::NplsResultId).
struct CalibOutput {
    std::map<int32_t, Block> values;
    std::map<int32_t, std::vector<Block>> arrays;
    Fit fit;       ///< the final model
    int32_t A = 0; ///< components kept
};

/// The whole calibration. Throws Failure, or Stopped when the component callback answers 1. When
/// a fit reaches the rank of the data before the components asked, rankReached is asked and the
/// calibration runs again with the components found (or Stopped is thrown).
CalibOutput Calibrate(const CalibInput& in, const CalibProgress& progress = {});

/// A model as the prediction receives it.
struct PredModel {
    MatrixXd Tai, Uai, Qay, WaxPriX, WaxSecX; ///< A x n, A x n, A x M, A x K, A x J
    MatrixXd xCent;                           ///< J x K
    VectorXd wPri, wSec, yCent, yW;
    MatrixXd resYValVar; ///< 0..A x M
    VectorXd resXValTot; ///< 0..A
    MatrixXd yRaw;       ///< n x M
};

struct PredOutput {
    Block yPredicted, hi, resXValSamp, resXValTot, tai, expXValTot, extraValPred, yDeviation, yRefPred;
    std::vector<Block> eix;
};

/// Predicts the new samples X (n x J K; Y n x M when hasY) with `numComponents` components.
/// Throws Failure.
PredOutput Predict(const PredModel& model, const MatrixXd& X, int32_t J, int32_t K, const MatrixXd& Y,
                   bool hasY, int32_t numComponents,
                   const std::function<void(float, const char*)>& progress = {});

} // namespace npls
