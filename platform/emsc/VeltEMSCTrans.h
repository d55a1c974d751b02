#pragma once
// Extended multiplicative scatter correction (EMSC) library: the interface shared by the program
// and the library. Interface version 1.
//
// Model of every spectrum x (one row of the input, one value per channel j = 1..n):
//
//   x_j = a + d l_j + e l_j^2 + h m_j^2 + sum_k g_k bad_kj + sum_k c_k good_kj + b m_j + residual
//
// with m the reference spectrum, l_j the channel position scaled to [-1, 1] (l_1 = -1, l_n = 1),
// bad the interferent spectra and good the constituent spectra. The coefficients are fitted per
// spectrum by weighted least squares over the channels that are neither omitted nor weighted 0,
// and the corrected spectrum is
//
//   (x_j - a - [d l_j] - [e l_j^2] - [h m_j^2] - wBad sum_k g_k bad_kj - wGood sum_k c_k good_kj) / b
//
// where a bracketed term is subtracted only when its option is 1 (modelled and subtracted), and
// wBad, wGood are the subtraction weights of the bad and good spectra. Without the slope term b is
// 1 (x - m is fitted); without the offset term a is 0.
//
// Missing values carry the marker -9.973e23 (a value strictly between -9.9735e23 and -9.9725e23
// is missing). A missing input value stays missing and is left out of its spectrum's fit; a
// channel where the reference or a given background spectrum is missing is left out of every fit
// and gives missing output.
//
// Records cross the boundary as FloatArrayRec: {columns, rows, planes, column-major floats};
// all three sizes 0 means the record is absent.

#include <cstdint>

namespace VeltEMSCNs {

inline constexpr int32_t kEMSCInterfaceVersion = 1;

/// A block of floats: nDim1 columns, nDim2 rows, nDim3 planes, stored column by column (the row
/// index runs fastest). All three sizes 0: absent.
struct FloatArrayRec {
    int32_t nDim1 = 0;
    int32_t nDim2 = 0;
    int32_t nDim3 = 0;
    float* aData = nullptr;
};

/// Options of a term: used and subtracted, used but kept (modelled only), not used.
enum : int32_t {
    EMSC_TERM_UNUSED = 0,
    EMSC_TERM_SUBTRACTED = 1,
    EMSC_TERM_MODELLED_ONLY = -1,
};

/// The parameter block, in the order the program fills it.
struct EMSCParams {
    FloatArrayRec
        goodSpectra;          ///< constituent spectra: one row for each spectrum, one column for each channel
    FloatArrayRec badSpectra; ///< interferent spectra, the same shape
    FloatArrayRec refSpectrum;       ///< one row; absent: the mean of the spectra that are not test
                                     ///< samples, and the record is then set to the library's copy
    FloatArrayRec channelWeights;    ///< one row; absent: every weight 1; <= 0 or missing: not fitted
    int32_t nOffsetTerm = 1;         ///< 1 used, 0 not
    int32_t nChannelTerm = 0;        ///< EMSC_TERM_...
    int32_t nSqChannelTerm = 0;      ///< EMSC_TERM_...
    int32_t nSqSpectrumTerm = 0;     ///< EMSC_TERM_...
    int32_t nSlopeTerm = 1;          ///< 1 used, 0 not
    int32_t nNumReweightings = 0;    ///< 0 to 100
    float fGoodSpectraWeight = 0.0f; ///< missing: 0 (the constituents are kept)
    float fBadSpectraWeight = 1.0f;  ///< missing: 1 (the interferents are removed)
    FloatArrayRec omittedVars;       ///< {count, 1, 1, channel positions from 1 as floats}: not fitted
    FloatArrayRec testSamples;       ///< {count, 1, 1, row positions from 1 as floats}: not in the
                                     ///< computed reference nor in the reweighting
};

/// Status values of Run.
enum : int32_t {
    EMSC_STATUS_OK = 0,
    EMSC_STATUS_BAD_INPUT = 3, ///< a record, size or option the library cannot use
    EMSC_STATUS_NO_MEMORY = 5,
    EMSC_STATUS_NO_SOLUTION = 8, ///< the model is not determined by the data (collinear terms, too
                                 ///< few channels) or a spectrum's slope is zero
};

/// Records of the coefficient block, in this order; each {1 or number of spectra of the term,
/// rows = input spectra, 1, floats}, or absent when the term is not used.
enum : int32_t {
    EMSC_COEF_OFFSET = 0,
    EMSC_COEF_CHANNEL,
    EMSC_COEF_SQCHANNEL,
    EMSC_COEF_SQSPECTRUM,
    EMSC_COEF_BADSPECTRUM,
    EMSC_COEF_GOODSPECTRUM,
    EMSC_COEF_SLOPE,
    EMSC_COEF_COUNT
};

class VeltEMSCTrans {
public:
    virtual ~VeltEMSCTrans();

    /// Corrects the input (nDim1 channels, nDim2 spectra, 1 plane). On status 0, `out` is
    /// {channels, spectra, 1, corrected values}; the buffer belongs to the library and stays valid
    /// until the next run. On any other status `out` is absent and nothing was corrected.
    virtual void Run(const FloatArrayRec* in, EMSCParams* params, FloatArrayRec* out, int32_t* status) = 0;

    /// As Run, and on status 0 hands back a new block of EMSC_COEF_COUNT records (the coefficients
    /// of every spectrum) in *coefficients (nullptr on failure). The block and each record's
    /// floats come from the C heap: release them with FreeCoefficientBlock (or free each record's
    /// floats, then the block).
    virtual void RunWithCoefficients(const FloatArrayRec* in, EMSCParams* params, FloatArrayRec* out,
                                     int32_t* status, FloatArrayRec** coefficients) = 0;
};

class VeltEMSCTransFactory {
public:
    /// The process-wide EMSC object, created at the first call; never destroy it.
    static VeltEMSCTrans* create();
};

/// Frees a coefficient block handed back by RunWithCoefficients (nullptr is allowed).
void FreeCoefficientBlock(FloatArrayRec* block);

} // namespace VeltEMSCNs
