#pragma once
// Element-wise arithmetic, products, reductions, searches and rounding on matrt::Matrix.
//
// NaN rules: every comparison with NaN is false except "not equal"; NaN spreads through
// arithmetic, sums and means; maxima and minima pass over it (a column of NaN only gives NaN at
// position 0). Reductions run down each column of a matrix of two or more rows and along a row
// vector (the default dimension), unless a dimension (1 down columns, 2 along rows) is given;
// sums add in index order. Size mismatches throw matrt::Error.

#include "platform/matrt/Matrix.h"

#include <vector>

namespace matrt {

Matrix Zeros(Index rows, Index cols);
Matrix Ones(Index rows, Index cols);
/// rows x cols with ones on the main diagonal.
Matrix Eye(Index rows, Index cols);

Matrix Transpose(const Matrix& a);

// Element-wise; a 1 x 1 operand acts as a scalar.
Matrix operator+(const Matrix& a, const Matrix& b);
Matrix operator-(const Matrix& a, const Matrix& b);
Matrix Times(const Matrix& a, const Matrix& b);  ///< a .* b
Matrix Divide(const Matrix& a, const Matrix& b); ///< a ./ b
Matrix operator+(const Matrix& a, double s);
Matrix operator-(const Matrix& a, double s);
Matrix operator*(const Matrix& a, double s);
Matrix operator/(const Matrix& a, double s);
Matrix Abs(const Matrix& a);
Matrix Sqrt(const Matrix& a);
Matrix Square(const Matrix& a); ///< a .^ 2
Matrix Power(const Matrix& a, double p);

/// Matrix product a * b; also as a' * b and a * b' in one operation.
Matrix operator*(const Matrix& a, const Matrix& b);
Matrix MulTN(const Matrix& a, const Matrix& b);
Matrix MulNT(const Matrix& a, const Matrix& b);

/// True where a is NaN / where a equals v exactly (a NaN v equals nothing).
Mask IsNaN(const Matrix& a);
Mask Equal(const Matrix& a, double v);
bool AnyNaN(const Matrix& a);

/// 1 when the matrix has two or more rows (or none), else 2.
int DefaultDim(const Matrix& a);

/// Sums along `dim` (1: a 1 x cols row of column sums; 2: a rows x 1 column of row sums).
Matrix Sum(const Matrix& a, int dim);
Matrix Sum(const Matrix& a);
/// Means along `dim`; the mean of no values is NaN.
Matrix Mean(const Matrix& a, int dim);
Matrix Mean(const Matrix& a);
/// Variance and standard deviation with divisor count - 1 (0 for a single value, NaN for none).
Matrix Var(const Matrix& a, int dim);
Matrix Std(const Matrix& a, int dim);
/// Cumulative sums along `dim`.
Matrix CumSum(const Matrix& a, int dim);

/// Largest / smallest values along `dim` with their positions (lowest position on ties; NaN
/// passed over; all NaN gives NaN at position 0).
struct Extremum {
    Matrix values;
    std::vector<Index> positions;
};
Extremum Max(const Matrix& a, int dim);
Extremum Min(const Matrix& a, int dim);

/// Largest / smallest non-NaN element of the whole matrix; NaN when there is none.
double MaxAll(const Matrix& a);
double MinAll(const Matrix& a);
/// Sum of all elements: the column sums first, then their sum.
double SumAll(const Matrix& a);

/// Rounds halves away from zero.
double Round(double x);

/// Linear indices (column-major) of the true entries, ascending.
std::vector<Index> Find(const Mask& m);
/// Row and column subscripts of the true entries, in column-major order.
void FindSub(const Mask& m, std::vector<Index>& rows, std::vector<Index>& cols);
/// The values of a that are not in b, ascending, without repeats.
std::vector<Index> SetDiff(std::vector<Index> a, const std::vector<Index>& b);

} // namespace matrt
