/*
 * Does arithmetic, reductions and searches on matrices through a few shared loops. The
 * element-wise functions pass a small lambda to ElementWise or Map, which walk the column-major
 * storage directly. Most reductions read their elements through Lines, so one loop body serves
 * both directions. Mean starts from Sum, Var from Mean and Std from Var, so a change to NaN or
 * empty-line handling low in that chain reaches those above it. Mismatched sizes and a dimension
 * other than 1 or 2 throw before any element is read.
 */
#include "platform/matrt/Ops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace matrt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

template <class F>
Matrix ElementWise(const Matrix& a, const Matrix& b, F f)
{
    // The scalar keeps its place as first argument of f, which matters for subtraction and
    // division. Two 1 x 1 operands skip both scalar branches and meet in the last loop. A scalar
    // with a 0 x 3 matrix gives a 0 x 3 result.
    if (a.rows() == 1 && a.cols() == 1 && b.numel() != 1) {
        Matrix out(b.rows(), b.cols());
        for (Index k = 0; k < b.numel(); ++k)
            out.data()[k] = f(a.data()[0], b.data()[k]);
        return out;
    }
    if (b.rows() == 1 && b.cols() == 1 && a.numel() != 1) {
        Matrix out(a.rows(), a.cols());
        for (Index k = 0; k < a.numel(); ++k)
            out.data()[k] = f(a.data()[k], b.data()[0]);
        return out;
    }
    // Only a 1 x 1 operand is spread over the other one; a 1 x 3 row with a 3 x 3 matrix throws.
    if (a.rows() != b.rows() || a.cols() != b.cols())
        throw Error("Matrix dimensions must agree.");
    Matrix out(a.rows(), a.cols());
    for (Index k = 0; k < a.numel(); ++k)
        out.data()[k] = f(a.data()[k], b.data()[k]);
    return out;
}

template <class F>
Matrix Map(const Matrix& a, F f)
{
    Matrix out(a.rows(), a.cols());
    for (Index k = 0; k < a.numel(); ++k)
        out.data()[k] = f(a.data()[k]);
    return out;
}

void CheckDim(int dim)
{
    if (dim != 1 && dim != 2)
        throw Error("Dimension argument must be 1 or 2.");
}

// Calls f(line, count, element(i)) for every line along dim: the columns for dim 1, the rows
// for dim 2. Lines are numbered from 0, elements within a line in index order.
struct Lines {
    // A reference, so a Lines object must not outlive its matrix. A dim other than 1 is taken as
    // 2, which is why callers run CheckDim first. For a 2 x 3 matrix, dim 1 means 3 lines of
    // length 2 and a 1 x 3 result; dim 2 means 2 lines of length 3 and a 2 x 1 result.
    const Matrix& a;
    int dim;
    Index count() const { return dim == 1 ? a.cols() : a.rows(); }
    Index length() const { return dim == 1 ? a.rows() : a.cols(); }
    double at(Index line, Index i) const { return dim == 1 ? a.eig()(i, line) : a.eig()(line, i); }
    Matrix Result() const { return dim == 1 ? Matrix(1, a.cols()) : Matrix(a.rows(), 1); }
};

Extremum Extreme(const Matrix& a, int dim, bool largest)
{
    CheckDim(dim);
    Lines l{a, dim};
    Extremum out{l.Result(), std::vector<Index>(static_cast<size_t>(l.count()), 0)};
    for (Index line = 0; line < l.count(); ++line) {
        // NaN marks that no value has been seen yet, so a line that is empty or all NaN keeps NaN
        // at position 0.
        double best = kNaN;
        Index pos = 0;
        for (Index i = 0; i < l.length(); ++i) {
            double v = l.at(line, i);
            if (std::isnan(v))
                continue;
            // The isnan test admits the first real value, since comparing with NaN is false.
            // Strict comparisons keep the earliest position on a tie: the largest of NaN, 4, 7, 7
            // is 7 at position 2.
            if (std::isnan(best) || (largest ? v > best : v < best)) {
                best = v;
                pos = i;
            }
        }
        out.values[line] = best;
        out.positions[static_cast<size_t>(line)] = pos;
    }
    return out;
}

} // namespace

Matrix Zeros(Index rows, Index cols)
{
    return Matrix(rows, cols, 0.0);
}

Matrix Ones(Index rows, Index cols)
{
    return Matrix(rows, cols, 1.0);
}

Matrix Eye(Index rows, Index cols)
{
    Matrix out(rows, cols);
    // Stopping at the smaller dimension keeps the checked access in range when the matrix is not
    // square.
    for (Index k = 0; k < std::min(rows, cols); ++k)
        out(k, k) = 1.0;
    return out;
}

Matrix Transpose(const Matrix& a)
{
    // Eigen's transpose is a lazy view of a; building a MatrixXd from it copies the values into
    // storage of their own.
    return Matrix(Eigen::MatrixXd(a.eig().transpose()));
}

Matrix operator+(const Matrix& a, const Matrix& b)
{
    return ElementWise(a, b, [](double x, double y) { return x + y; });
}

Matrix operator-(const Matrix& a, const Matrix& b)
{
    return ElementWise(a, b, [](double x, double y) { return x - y; });
}

Matrix Times(const Matrix& a, const Matrix& b)
{
    return ElementWise(a, b, [](double x, double y) { return x * y; });
}

Matrix Divide(const Matrix& a, const Matrix& b)
{
    return ElementWise(a, b, [](double x, double y) { return x / y; });
}

Matrix operator+(const Matrix& a, double s)
{
    return Map(a, [s](double x) { return x + s; });
}

Matrix operator-(const Matrix& a, double s)
{
    return Map(a, [s](double x) { return x - s; });
}

Matrix operator*(const Matrix& a, double s)
{
    return Map(a, [s](double x) { return x * s; });
}

Matrix operator/(const Matrix& a, double s)
{
    return Map(a, [s](double x) { return x / s; });
}

Matrix Abs(const Matrix& a)
{
    return Map(a, [](double x) { return std::fabs(x); });
}

Matrix Sqrt(const Matrix& a)
{
    // A negative element becomes NaN rather than an error.
    return Map(a, [](double x) { return std::sqrt(x); });
}

Matrix Square(const Matrix& a)
{
    return Map(a, [](double x) { return x * x; });
}

Matrix Power(const Matrix& a, double p)
{
    return Map(a, [p](double x) { return std::pow(x, p); });
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    if (a.cols() != b.rows())
        throw Error("Inner matrix dimensions must agree.");
    return Matrix(Eigen::MatrixXd(a.eig() * b.eig()));
}

Matrix MulTN(const Matrix& a, const Matrix& b)
{
    // The inner dimension of a' * b is the row count of both: 5 x 2 with 5 x 3 gives 2 x 3.
    if (a.rows() != b.rows())
        throw Error("Inner matrix dimensions must agree.");
    return Matrix(Eigen::MatrixXd(a.eig().transpose() * b.eig()));
}

Matrix MulNT(const Matrix& a, const Matrix& b)
{
    // For a * b' the column counts must match instead: 2 x 5 with 3 x 5 gives 2 x 3.
    if (a.cols() != b.cols())
        throw Error("Inner matrix dimensions must agree.");
    return Matrix(Eigen::MatrixXd(a.eig() * b.eig().transpose()));
}

Mask IsNaN(const Matrix& a)
{
    Mask m(a.rows(), a.cols());
    // Mask and matrix share shape and column-major order, so one k addresses the same element in
    // both.
    for (Index k = 0; k < a.numel(); ++k)
        m.SetLinear(k, std::isnan(a.data()[k]));
    return m;
}

Mask Equal(const Matrix& a, double v)
{
    Mask m(a.rows(), a.cols());
    for (Index k = 0; k < a.numel(); ++k)
        m.SetLinear(k, a.data()[k] == v);
    return m;
}

bool AnyNaN(const Matrix& a)
{
    for (Index k = 0; k < a.numel(); ++k)
        if (std::isnan(a.data()[k]))
            return true;
    return false;
}

int DefaultDim(const Matrix& a)
{
    // Only a single row is reduced along itself. A 0 x 3 matrix takes dimension 1, so its default
    // sum is a 1 x 3 row of zeros.
    return a.rows() != 1 ? 1 : 2;
}

Matrix Sum(const Matrix& a, int dim)
{
    CheckDim(dim);
    Lines l{a, dim};
    Matrix out = l.Result();
    for (Index line = 0; line < l.count(); ++line) {
        // An empty line sums to 0 because nothing is added to this start value.
        double s = 0.0;
        for (Index i = 0; i < l.length(); ++i)
            s += l.at(line, i);
        out[line] = s;
    }
    return out;
}

Matrix Sum(const Matrix& a)
{
    return Sum(a, DefaultDim(a));
}

Matrix Mean(const Matrix& a, int dim)
{
    CheckDim(dim);
    Lines l{a, dim};
    Matrix out = Sum(a, dim);
    // Sum gives 0 for an empty line, so the length has to be tested here to return NaN instead.
    for (Index line = 0; line < l.count(); ++line)
        out[line] = l.length() > 0 ? out[line] / static_cast<double>(l.length()) : kNaN;
    return out;
}

Matrix Mean(const Matrix& a)
{
    return Mean(a, DefaultDim(a));
}

Matrix Var(const Matrix& a, int dim)
{
    CheckDim(dim);
    Lines l{a, dim};
    // The mean is needed before the squared deviations can be added, so the data is read twice.
    // For 1, 2, 6 the mean is 3, the squares add to 4 + 1 + 9 = 14, and 14 / 2 gives 7.
    Matrix mean = Mean(a, dim);
    Matrix out = l.Result();
    for (Index line = 0; line < l.count(); ++line) {
        Index n = l.length();
        if (n == 0) {
            out[line] = kNaN;
            continue;
        }
        double q = 0.0;
        for (Index i = 0; i < n; ++i) {
            double d = l.at(line, i) - mean[line];
            q += d * d;
        }
        // One value would mean dividing by zero. Multiplying q by 0 gives 0 for a finite value yet
        // keeps NaN when the value is NaN or infinite, which a plain 0 would hide.
        out[line] = n > 1 ? q / static_cast<double>(n - 1) : q * 0.0;
    }
    return out;
}

Matrix Std(const Matrix& a, int dim)
{
    return Sqrt(Var(a, dim));
}

Matrix CumSum(const Matrix& a, int dim)
{
    CheckDim(dim);
    Lines l{a, dim};
    Matrix out(a.rows(), a.cols());
    for (Index line = 0; line < l.count(); ++line) {
        double s = 0.0;
        for (Index i = 0; i < l.length(); ++i) {
            // Once a NaN enters s, the rest of that line is NaN; the next line starts afresh. A
            // row 1, 2, 3 along dimension 2 gives 1, 3, 6.
            s += l.at(line, i);
            if (dim == 1)
                out(i, line) = s;
            else
                out(line, i) = s;
        }
    }
    return out;
}

Extremum Max(const Matrix& a, int dim)
{
    return Extreme(a, dim, true);
}

Extremum Min(const Matrix& a, int dim)
{
    return Extreme(a, dim, false);
}

double MaxAll(const Matrix& a)
{
    double best = kNaN;
    for (Index k = 0; k < a.numel(); ++k) {
        double v = a.data()[k];
        // Without the isnan(best) test nothing would ever replace the NaN start value.
        if (!std::isnan(v) && (std::isnan(best) || v > best))
            best = v;
    }
    return best;
}

double MinAll(const Matrix& a)
{
    double best = kNaN;
    for (Index k = 0; k < a.numel(); ++k) {
        double v = a.data()[k];
        if (!std::isnan(v) && (std::isnan(best) || v < best))
            best = v;
    }
    return best;
}

double SumAll(const Matrix& a)
{
    double s = 0.0;
    for (Index c = 0; c < a.cols(); ++c) {
        // Each column gets its own subtotal. One running sum over all elements would round in a
        // different order and could change the last digits.
        double col = 0.0;
        for (Index r = 0; r < a.rows(); ++r)
            col += a.eig()(r, c);
        s += col;
    }
    return s;
}

double Round(double x)
{
    return std::round(x);
}

std::vector<Index> Find(const Mask& m)
{
    std::vector<Index> out;
    // Walking k upward yields ascending indices: a 2 x 2 mask true at (1, 0) and (0, 1) gives 1,
    // 2.
    for (Index k = 0; k < m.numel(); ++k)
        if (m[k])
            out.push_back(k);
    return out;
}

void FindSub(const Mask& m, std::vector<Index>& rows, std::vector<Index>& cols)
{
    // Earlier contents are dropped, so callers can reuse their vectors. With columns in the outer
    // loop, pair i describes the same element as entry i of Find.
    rows.clear();
    cols.clear();
    for (Index c = 0; c < m.cols(); ++c)
        for (Index r = 0; r < m.rows(); ++r)
            if (m(r, c)) {
                rows.push_back(r);
                cols.push_back(c);
            }
}

std::vector<Index> SetDiff(std::vector<Index> a, const std::vector<Index>& b)
{
    // std::set_difference needs both ranges sorted, so b is copied, while a already arrives by
    // value.
    std::vector<Index> sb = b;
    std::sort(a.begin(), a.end());
    // Repeats must go first, because set_difference cancels copies one for one: a = {3, 3, 1} with
    // b = {3} would otherwise keep a 3 instead of giving {1}.
    a.erase(std::unique(a.begin(), a.end()), a.end());
    std::sort(sb.begin(), sb.end());
    std::vector<Index> out;
    std::set_difference(a.begin(), a.end(), sb.begin(), sb.end(), std::back_inserter(out));
    return out;
}

} // namespace matrt
