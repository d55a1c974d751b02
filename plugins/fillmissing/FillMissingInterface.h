#pragma once
// Interface of the fill-missing library (plugin_fillmissing), shared by the library and the
// program. Version 1.
//
// The library estimates the missing values of a single-precision table: by iterative principal
// component analysis (method 1) or by row and column means (any other method). Missing values
// hold the marker kBlockMissingMarker; rows whose every value is missing stay missing.
//
// Use: create(), Run(...), copy the values out of `filled`, release them with FreeBlockData,
// destroy(). Run's result is a FillMissingStatus; only kFillMissingOk means `filled` was written.

#include <cstdint>

#if defined(__GNUC__)
#define VELT_FILLMISSING_API __attribute__((visibility("default")))
#else
#define VELT_FILLMISSING_API
#endif

#include "plugins/FloatMatrixBlock.h"

namespace VeltFillMissingNs {

inline constexpr int32_t kFillMissingInterfaceVersion = 1;

/// Results of VeltFillMissing::Run.
enum FillMissingStatus : int32_t {
    kFillMissingOk = 0, ///< `filled` and `errorCode` were written
    kFillMissingBadArgument =
        1, ///< a null block, negative sizes, no values, an infinite value or more than one page
    kFillMissingFailed = 2,      ///< the estimation failed (a numerical error)
    kFillMissingOutOfMemory = 3, ///< memory ran out
};

/// The estimation interface. Slot order: the destructor, then Run.
class VELT_FILLMISSING_API VeltFillMissing {
public:
    VeltFillMissing() = default;
    virtual ~VeltFillMissing() = default;
    VeltFillMissing(const VeltFillMissing&) = delete;
    VeltFillMissing& operator=(const VeltFillMissing&) = delete;

    /// Estimates the missing values of `input` (nRows samples x nCols variables, one page).
    /// `missingMarker` is the caller's marker (the program passes kBlockMissingMarker); the
    /// conversions into and out of the library use the library's own marker. `method` 1 fills
    /// by iterative principal component analysis, any other value by row and column means;
    /// `scale` divides every column by its standard deviation before filling and multiplies it
    /// back afterwards; `center` centres the principal component models.
    ///
    /// On kFillMissingOk, `filled` receives the filled table (same size, new values that the
    /// caller releases with FreeBlockData; values still missing hold the marker) and
    /// `errorCode` a 1 x 1 block holding 0. On any other status, `filled` is cleared to an
    /// empty block without values, and `errorCode` (when not null) receives a 1 x 1 block
    /// holding the status. `reserved` is neither read nor written.
    virtual int32_t Run(const FloatMatrixBlock* input, float missingMarker, int32_t method, bool scale,
                        bool center, FloatMatrixBlock* filled, FloatMatrixBlock* reserved,
                        FloatMatrixBlock* errorCode) = 0;
};

/// Hands out the one estimation object of the process.
class VELT_FILLMISSING_API VeltFillMissingFactory {
public:
    virtual ~VeltFillMissingFactory() = default;
    /// The object, made on first use; null when it could not be made.
    static VeltFillMissing* create();
    /// Deletes the object; create() afterwards makes a new one.
    static void destroy();

private:
    static VeltFillMissing* m_pVeltFillMissing;
};

/// A short English text for a FillMissingStatus.
inline const char* FillMissingStatusText(int32_t status)
{
    switch (status) {
    case kFillMissingOk:
        return "Missing values were filled.";
    case kFillMissingBadArgument:
        return "The table given to the fill-missing library is not valid.";
    case kFillMissingFailed:
        return "The missing values could not be estimated.";
    case kFillMissingOutOfMemory:
        return "Not enough memory to estimate the missing values.";
    default:
        return "Unknown fill-missing status.";
    }
}

} // namespace VeltFillMissingNs
