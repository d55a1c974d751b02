/*
 * Builds, slices and compares the column-major matrix and its logical counterpart. The factories
 * size the result first and then fill it, and the slicing methods return copies, so changing a
 * result leaves its source alone. Bad sizes and subscripts end in Error. Mask turns row and column
 * into one column-major offset, so its linear index k names the same element as index k of a
 * Matrix of that shape.
 */
#include "platform/matrt/Matrix.h"

namespace matrt {

namespace {

void CheckSize(Index rows, Index cols)
{
    if (rows < 0 || cols < 0)
        throw Error("Matrix dimensions must be non-negative.");
}

} // namespace

Matrix::Matrix(Index rows, Index cols, double value)
{
    CheckSize(rows, cols);
    // The size check has to come first, since Eigen guards against negative sizes only by
    // assertion. Zero is a valid size.
    m_ = Eigen::MatrixXd::Constant(rows, cols, value);
}

Matrix Matrix::FromRows(std::initializer_list<std::initializer_list<double>> rows)
{
    Index nr = static_cast<Index>(rows.size());
    // The first row sets the width that the others must match: {{1, 2}, {3}} throws at its second
    // row, and an empty list gives 0 x 0.
    Index nc = nr > 0 ? static_cast<Index>(rows.begin()->size()) : 0;
    Matrix out(nr, nc);
    Index r = 0;
    for (const auto& row : rows) {
        if (static_cast<Index>(row.size()) != nc)
            throw Error("Dimensions of rows being concatenated are not consistent.");
        Index c = 0;
        for (double v : row)
            out.m_(r, c++) = v;
        ++r;
    }
    return out;
}

// An empty vector gives a 1 x 0 matrix, not 0 x 0.
Matrix Matrix::Row(const std::vector<double>& values)
{
    Matrix out(1, static_cast<Index>(values.size()));
    for (size_t k = 0; k < values.size(); ++k)
        out.m_(0, static_cast<Index>(k)) = values[k];
    return out;
}

Matrix Matrix::Column(const std::vector<double>& values)
{
    Matrix out(static_cast<Index>(values.size()), 1);
    for (size_t k = 0; k < values.size(); ++k)
        out.m_(static_cast<Index>(k), 0) = values[k];
    return out;
}

Matrix Matrix::Col(Index c) const
{
    if (c < 0 || c >= cols())
        ThrowIndex();
    return Matrix(Eigen::MatrixXd(m_.col(c)));
}

Matrix Matrix::RowAt(Index r) const
{
    if (r < 0 || r >= rows())
        ThrowIndex();
    return Matrix(Eigen::MatrixXd(m_.row(r)));
}

Matrix Matrix::LeftCols(Index n) const
{
    // Here n is a count, not an index, so n == cols() is valid and copies the whole matrix.
    if (n < 0 || n > cols())
        ThrowIndex();
    return Matrix(Eigen::MatrixXd(m_.leftCols(n)));
}

Matrix Matrix::SelectCols(const std::vector<Index>& sel) const
{
    Matrix out(rows(), static_cast<Index>(sel.size()));
    // Entries of sel may repeat or come in any order: {2, 0, 2} yields three columns, the first
    // and last alike.
    for (size_t k = 0; k < sel.size(); ++k) {
        if (sel[k] < 0 || sel[k] >= cols())
            ThrowIndex();
        out.m_.col(static_cast<Index>(k)) = m_.col(sel[k]);
    }
    return out;
}

Matrix Matrix::SelectRows(const std::vector<Index>& sel) const
{
    Matrix out(static_cast<Index>(sel.size()), cols());
    for (size_t k = 0; k < sel.size(); ++k) {
        if (sel[k] < 0 || sel[k] >= rows())
            ThrowIndex();
        out.m_.row(static_cast<Index>(k)) = m_.row(sel[k]);
    }
    return out;
}

void Matrix::SetCol(Index c, const Matrix& src)
{
    // The element count alone would let a 2 x 2 matrix fill a column of 4 rows, so the vector test
    // is needed as well. Either orientation passes, because the values are read from storage in
    // linear order.
    if (c < 0 || c >= cols() || src.numel() != rows() || !src.isVector())
        throw Error("Subscripted assignment dimension mismatch.");
    for (Index r = 0; r < rows(); ++r)
        m_(r, c) = src.m_.data()[r];
}

void Matrix::SetRow(Index r, const Matrix& src)
{
    // As in SetCol, src may lie either way: a 3 x 1 column can fill a row of 3.
    if (r < 0 || r >= rows() || src.numel() != cols() || !src.isVector())
        throw Error("Subscripted assignment dimension mismatch.");
    for (Index c = 0; c < cols(); ++c)
        m_(r, c) = src.m_.data()[c];
}

bool Matrix::operator==(const Matrix& other) const
{
    // Comparing shapes first keeps a 1 x 4 from equalling a 4 x 1 and keeps k inside both buffers.
    if (rows() != other.rows() || cols() != other.cols())
        return false;
    for (Index k = 0; k < numel(); ++k)
        if (!(m_.data()[k] == other.m_.data()[k]))
            return false;
    return true;
}

void Matrix::ThrowIndex()
{
    throw Error("Index exceeds matrix dimensions.");
}

Mask::Mask(Index rows, Index cols, bool value) : rows_(rows), cols_(cols)
{
    // This must precede the product below: -2 x -3 would otherwise pass as 6 entries.
    CheckSize(rows, cols);
    v_.assign(static_cast<size_t>(rows * cols), value ? 1 : 0);
}

size_t Mask::Lin(Index r, Index c) const
{
    // Row and column are tested separately, because a row that is too large could still give an
    // offset inside the next column. With 3 rows, (1, 2) maps to 2 * 3 + 1 = 7.
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_)
        throw Error("Index exceeds matrix dimensions.");
    return static_cast<size_t>(c * rows_ + r);
}

bool Mask::operator[](Index k) const
{
    if (k < 0 || k >= numel())
        throw Error("Index exceeds matrix dimensions.");
    return v_[static_cast<size_t>(k)] != 0;
}

void Mask::SetLinear(Index k, bool value)
{
    if (k < 0 || k >= numel())
        throw Error("Index exceeds matrix dimensions.");
    v_[static_cast<size_t>(k)] = value ? 1 : 0;
}

Index Mask::Count() const
{
    // Each write to v_ stores 0 or 1, so adding the entries counts the true ones.
    Index n = 0;
    for (auto b : v_)
        n += b;
    return n;
}

Index Mask::CountRow(Index r) const
{
    Index n = 0;
    // The element access checks r, so a mask without columns returns 0 whatever r is.
    for (Index c = 0; c < cols_; ++c)
        n += (*this)(r, c) ? 1 : 0;
    return n;
}

Index Mask::CountCol(Index c) const
{
    Index n = 0;
    for (Index r = 0; r < rows_; ++r)
        n += (*this)(r, c) ? 1 : 0;
    return n;
}

Mask Mask::Not() const
{
    Mask out = *this;
    for (auto& b : out.v_)
        b = b ? 0 : 1;
    return out;
}

Mask Mask::SelectRows(const std::vector<Index>& sel) const
{
    Mask out(static_cast<Index>(sel.size()), cols_);
    // Both accesses are checked, so a bad entry in sel throws as soon as its first column is read.
    for (size_t k = 0; k < sel.size(); ++k)
        for (Index c = 0; c < cols_; ++c)
            out.Set(static_cast<Index>(k), c, (*this)(sel[k], c));
    return out;
}

} // namespace matrt
