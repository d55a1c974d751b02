#pragma once
// Real double matrices stored column by column, and logical masks of the same shape.
//
// Indices count from 0 here (the routines built on this layer translate their own 1-based
// counts where they keep them). Every element access is checked: an index outside the matrix
// throws matrt::Error, which ends the computation up to the nearest catch. NaN is the missing
// value inside the numeric routines.

#include <Eigen/Core>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace matrt {

using Index = std::ptrdiff_t;

/// The spacing of doubles at 1 (2^-52).
inline constexpr double kEps = 2.220446049250313e-16;

/// An error of the run-time or of a routine built on it (a message text, an index or a size
/// error). It ends every routine up to the nearest catch.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A real rows x cols matrix of doubles, column-major. Empty when either dimension is 0.
class Matrix {
public:
    /// The empty 0 x 0 matrix.
    Matrix() = default;
    /// A rows x cols matrix with every element `value`. Negative sizes throw.
    Matrix(Index rows, Index cols, double value = 0.0);
    /// Takes over an Eigen matrix.
    explicit Matrix(Eigen::MatrixXd m) : m_(std::move(m)) {}

    /// Builds a matrix from rows of values; all rows must have the same length.
    static Matrix FromRows(std::initializer_list<std::initializer_list<double>> rows);
    /// A 1 x n row from the values.
    static Matrix Row(const std::vector<double>& values);
    /// An n x 1 column from the values.
    static Matrix Column(const std::vector<double>& values);
    /// The 1 x 1 matrix holding `value`.
    static Matrix Scalar(double value) { return Matrix(1, 1, value); }

    Index rows() const { return m_.rows(); }
    Index cols() const { return m_.cols(); }
    Index numel() const { return m_.size(); }
    bool empty() const { return m_.size() == 0; }
    bool isVector() const { return rows() == 1 || cols() == 1; }

    /// Element (r, c), checked.
    double& operator()(Index r, Index c)
    {
        Check(r, c);
        return m_(r, c);
    }
    double operator()(Index r, Index c) const
    {
        Check(r, c);
        return m_(r, c);
    }
    /// Element k in column-major order, checked.
    double& operator[](Index k)
    {
        CheckLinear(k);
        return m_.data()[k];
    }
    double operator[](Index k) const
    {
        CheckLinear(k);
        return m_.data()[k];
    }

    double* data() { return m_.data(); }
    const double* data() const { return m_.data(); }

    /// The underlying Eigen matrix, for the decompositions.
    const Eigen::MatrixXd& eig() const { return m_; }
    Eigen::MatrixXd& eig() { return m_; }

    /// Column c as a rows x 1 matrix; row r as a 1 x cols matrix.
    Matrix Col(Index c) const;
    Matrix RowAt(Index r) const;
    /// Columns 0 .. n-1 (n may be 0); throws when n exceeds cols().
    Matrix LeftCols(Index n) const;
    /// The listed columns / rows, in the order given.
    Matrix SelectCols(const std::vector<Index>& cols) const;
    Matrix SelectRows(const std::vector<Index>& rows) const;
    /// Writes `src` (rows x 1 or 1 x rows) into column c / (1 x cols) into row r.
    void SetCol(Index c, const Matrix& src);
    void SetRow(Index r, const Matrix& src);

    /// The values in column-major order.
    std::vector<double> Values() const { return {m_.data(), m_.data() + m_.size()}; }

    /// Same size and every element equal (NaN equals nothing).
    bool operator==(const Matrix& other) const;

private:
    void Check(Index r, Index c) const
    {
        if (r < 0 || c < 0 || r >= m_.rows() || c >= m_.cols())
            ThrowIndex();
    }
    void CheckLinear(Index k) const
    {
        if (k < 0 || k >= m_.size())
            ThrowIndex();
    }
    [[noreturn]] static void ThrowIndex();

    Eigen::MatrixXd m_;
};

/// A logical rows x cols matrix, column-major, checked like Matrix.
class Mask {
public:
    Mask() = default;
    Mask(Index rows, Index cols, bool value = false);

    Index rows() const { return rows_; }
    Index cols() const { return cols_; }
    Index numel() const { return rows_ * cols_; }
    bool empty() const { return numel() == 0; }

    bool operator()(Index r, Index c) const { return v_[Lin(r, c)] != 0; }
    void Set(Index r, Index c, bool value) { v_[Lin(r, c)] = value ? 1 : 0; }
    bool operator[](Index k) const;
    void SetLinear(Index k, bool value);

    /// Number of true entries.
    Index Count() const;
    /// Number of true entries in row r / column c.
    Index CountRow(Index r) const;
    Index CountCol(Index c) const;
    bool Any() const { return Count() > 0; }
    /// The complement.
    Mask Not() const;
    /// The listed rows, in the order given.
    Mask SelectRows(const std::vector<Index>& rows) const;

private:
    size_t Lin(Index r, Index c) const;

    Index rows_ = 0;
    Index cols_ = 0;
    std::vector<std::uint8_t> v_;
};

} // namespace matrt
