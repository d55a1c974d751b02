// The fill-missing library's exported surface: the factory and the estimation object.

#include "plugins/fillmissing/FillMissingInterface.h"
#include "plugins/fillmissing/core/Conversions.h"
#include "plugins/fillmissing/core/Fill.h"

#include <cmath>
#include <new>
#include <stdexcept>

namespace VeltFillMissingNs {

namespace {

// A block the library can read: sizes not negative, one page, values present and none infinite
// (an infinity would turn its whole column into missing values).
bool ValidInput(const FloatMatrixBlock* input)
{
    if (!input || input->nRows < 0 || input->nCols < 0 || input->nPages < 0 || input->nPages > 1)
        return false;
    const size_t n = static_cast<size_t>(input->nRows) * static_cast<size_t>(input->nCols);
    // An empty table is accepted before pData is looked at, so its pointer may be null.
    if (n == 0)
        return true;
    if (!input->pData)
        return false;
    for (size_t k = 0; k < n; ++k)
        if (std::isinf(input->pData[k]))
            return false;
    return true;
}

// Allocates a one-value block, which can itself fail after memory ran out; the caller then gets an
// empty block instead of an exception.
void WriteStatus(FloatMatrixBlock* errorCode, int32_t status) noexcept
{
    if (!errorCode)
        return;
    try {
        fillmiss::MatrixToBlock(matrt::Matrix::Scalar(status), *errorCode);
    } catch (...) {
        *errorCode = FloatMatrixBlock{};
    }
}

// Keeps no data between calls. Run turns exceptions from the conversions and the estimation into
// statuses, so they do not cross the library boundary.
class VeltFillMissingImpl final : public VeltFillMissing {
public:
    int32_t Run(const FloatMatrixBlock* input, float missingMarker, int32_t method, bool scale, bool center,
                FloatMatrixBlock* filled, FloatMatrixBlock* /*reserved*/,
                FloatMatrixBlock* errorCode) override
    {
        int32_t status = kFillMissingOk;
        if (!filled || !ValidInput(input)) {
            status = kFillMissingBadArgument;
        } else {
            // Holds the new values until nothing more can fail; both catch branches release them,
            // and delete[] on a null pointer does nothing.
            FloatMatrixBlock result;
            try {
                matrt::Matrix x = fillmiss::BlockToMatrix(*input);
                // BlockToMatrix signals a refused block by an empty matrix; for a table that has
                // rows and columns this ends as kFillMissingFailed.
                if (input->nRows > 0 && input->nCols > 0 && x.empty())
                    throw std::logic_error("block not converted");
                fillmiss::FillMissingResult r =
                    fillmiss::vfillmissing(x, static_cast<double>(missingMarker), static_cast<double>(method),
                                           scale ? 1.0 : 0.0, center ? 1.0 : 0.0);
                fillmiss::MatrixToBlock(r.xfill, result);
                // An empty input keeps its shape (0 rows or 0 columns).
                result.nRows = input->nRows;
                result.nCols = input->nCols;
                // Written before filled is assigned, so a failed allocation here still ends in a
                // catch branch that releases result.
                if (errorCode)
                    fillmiss::MatrixToBlock(matrt::Matrix::Scalar(r.errorCode), *errorCode);
                *filled = result;
                return kFillMissingOk;
            } catch (const std::bad_alloc&) {
                delete[] result.pData;
                status = kFillMissingOutOfMemory;
            } catch (...) {
                delete[] result.pData;
                status = kFillMissingFailed;
            }
        }
        // Only failures get here, since success returns inside the try.
        if (filled)
            *filled = FloatMatrixBlock{};
        WriteStatus(errorCode, status);
        return status;
    }
};

} // namespace

VeltFillMissing* VeltFillMissingFactory::m_pVeltFillMissing = nullptr;

// After a failed allocation the pointer stays null, so the next call tries again.
VeltFillMissing* VeltFillMissingFactory::create()
{
    if (!m_pVeltFillMissing)
        m_pVeltFillMissing = new (std::nothrow) VeltFillMissingImpl();
    return m_pVeltFillMissing;
}

// Pointers handed out by create() are dead after this. Clearing the member makes a repeated call
// harmless, as deleting null does nothing.
void VeltFillMissingFactory::destroy()
{
    delete m_pVeltFillMissing;
    m_pVeltFillMissing = nullptr;
}

} // namespace VeltFillMissingNs
