/*
 * Corrects spectra by fitting each one, by weighted least squares, as a sum of model terms: an
 * offset, baselines along the channel axis, given spectra and a reference spectrum. The unwanted
 * terms are subtracted and the rest is divided by the reference's slope. One run object checks and
 * converts its input on construction, fits with optional rounds of channel reweighting, then
 * writes the corrected block and, on request, the coefficients. Failures inside the computation
 * travel as a thrown status and become a status code at the public entry point. Results are handed
 * over only after the whole computation has succeeded, and the corrected block stays owned by the
 * shared transformer object.
 */
#include "platform/emsc/VeltEMSCTrans.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace VeltEMSCNs {

VeltEMSCTrans::~VeltEMSCTrans() = default;

namespace {

/// The missing-value marker and its band (the library does not see the program's headers).
constexpr float kMissing = -9.973e23f;

/// A slope whose part of a spectrum is below this fraction of the spectrum's largest value (a few
/// single-precision steps) is taken as zero.
constexpr double kSlopeRelTol = 1e-6;

/// Terms whose independent part is below this fraction of the largest (after scaling each to unit
/// length) are taken as dependent: single-precision spectra hold no more.
constexpr double kTermRelTol = 1e-6;

// NaN fails both comparisons and so does not count as missing. Where a missing or non-finite value
// must both be refused, callers test std::isfinite as well.
inline bool IsMissing(float v)
{
    return v > -9.9735e23f && v < -9.9725e23f;
}

// All three dimensions must be zero. A spectra record with only some of them zero goes on to the
// shape test in ValidSpectra and fails there.
inline bool Absent(const FloatArrayRec& r)
{
    return r.nDim1 == 0 && r.nDim2 == 0 && r.nDim3 == 0;
}

/// A record of spectra over nVar channels (one row only when `oneRow`), or absent.
bool ValidSpectra(const FloatArrayRec& r, int32_t nVar, bool oneRow)
{
    if (Absent(r))
        return true;
    return r.nDim3 == 1 && r.nDim1 == nVar && r.nDim2 >= 1 && (!oneRow || r.nDim2 == 1) && r.aData != nullptr;
}

// The row varies fastest: with 3 rows, row 1 of column 2 is element 1 + 2 * 3 = 7. The caller must
// have checked the record's shape, since nothing is checked here.
inline float At(const FloatArrayRec& r, int32_t row, int32_t col)
{
    return r.aData[static_cast<size_t>(row) + static_cast<size_t>(col) * static_cast<size_t>(r.nDim2)];
}

/// Flags of the positions (from 1) listed in an index record; entries that are not whole
/// numbers within 1..n are passed over. False when the record is malformed.
bool PositionFlags(const FloatArrayRec& r, int32_t n, std::vector<char>& flags)
{
    // The flags are sized before any check, so a caller that gets true can index all n positions
    // even when the record is absent or empty.
    flags.assign(static_cast<size_t>(n), 0);
    if (Absent(r) || r.nDim1 == 0)
        return true;
    if (r.nDim1 < 0 || r.nDim2 != 1 || r.nDim3 != 1 || r.aData == nullptr)
        return false;
    for (int32_t k = 0; k < r.nDim1; ++k) {
        const float v = r.aData[k];
        // Positions count from 1 and flags from 0: 3.0 sets flags[2], while 2.5 fails the floor
        // test and is passed over without making the record malformed.
        if (std::isfinite(v) && v == std::floor(v) && v >= 1.0f && v <= static_cast<float>(n))
            flags[static_cast<size_t>(v) - 1] = 1;
    }
    return true;
}

bool ValidTermOption(int32_t v)
{
    return v == EMSC_TERM_UNUSED || v == EMSC_TERM_SUBTRACTED || v == EMSC_TERM_MODELLED_ONLY;
}

enum class TermKind { Offset, Channel, SqChannel, SqSpectrum, Bad, Good, Slope };

struct STerm {
    TermKind kind;
    int32_t index; // spectrum index of a bad or good term
};

/// Status of a failed run, carried out of the computation.
struct SFailure {
    int32_t status;
};

/// Everything one run needs, checked and converted.
class CEmscRun {
public:
    // The four steps depend on their order. Validate establishes the shapes and flags that every
    // later read relies on, BuildReference marks the channels without a reference value, and
    // BuildChannels needs those marks to choose the channels to fit. `in` and `p` are kept by
    // reference and must outlive the run.
    CEmscRun(const FloatArrayRec& in, const EMSCParams& p, std::vector<float>& refStore)
        : m_in(in), m_p(p), m_nVar(in.nDim1), m_nSpec(in.nDim2)
    {
        Validate();
        BuildReference(refStore);
        BuildChannels();
        BuildTerms();
    }

    /// Fits every spectrum (with the reweightings) and writes the corrected block.
    void Correct(std::vector<float>& out)
    {
        const int32_t nRounds = m_p.nNumReweightings;
        // A fit always follows a change of weights, so the coefficients match the final weights: 2
        // reweightings mean up to 3 fits. The loop ends early when Reweight finds no residual to
        // work with.
        for (int32_t round = 0;; ++round) {
            FitAll();
            if (round == nRounds || !Reweight())
                break;
        }
        // Everything starts as missing and only usable results overwrite it, so undefined
        // channels, missing inputs and unusable quotients need no handling of their own.
        out.assign(static_cast<size_t>(m_nSpec) * static_cast<size_t>(m_nVar), kMissing);
        const int32_t slope = TermIndex(TermKind::Slope);
        // Every slope is checked before the first division. A single spectrum with an unusable
        // slope fails the whole run rather than leaving one row empty. Without a slope term the
        // divisor is 1.
        for (int32_t i = 0; i < m_nSpec; ++i) {
            const double b = slope >= 0 ? m_coef(slope, i) : 1.0;
            if (!std::isfinite(b) || (slope >= 0 && SlopeNegligible(i, b)))
                throw SFailure{EMSC_STATUS_NO_SOLUTION};
        }
        // The loop covers the defined channels, not just the fitted ones: channels that were
        // omitted or have weight zero have no say in the fit but are still corrected with its
        // coefficients.
        for (int32_t j = 0; j < m_nVar; ++j) {
            if (!m_defined[j])
                continue;
            for (int32_t i = 0; i < m_nSpec; ++i) {
                const float x = X(i, j);
                if (IsMissing(x))
                    continue;
                // With offset 1, slope 3 and a reference value of 2, a reading of 7 becomes (7 -
                // 1) / 3 = 2, back on the reference. Terms with subtraction weight 0 took part in
                // the fit but stay in the result.
                double v = x;
                double b = 1.0;
                for (size_t t = 0; t < m_terms.size(); ++t) {
                    const double c = m_coef(static_cast<Eigen::Index>(t), i);
                    if (m_terms[t].kind == TermKind::Slope)
                        b = c;
                    else
                        v -= SubtractionWeight(m_terms[t]) * c * TermValue(m_terms[t], j);
                }
                const double q = v / b;
                // The bound lies just below the largest float, so the narrowing conversion cannot
                // overflow. A value beyond it, or one that is not finite, stays missing.
                if (std::isfinite(q) && std::fabs(q) <= 3.0e38)
                    out[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(m_nSpec)] =
                        static_cast<float>(q);
            }
        }
    }

    /// The coefficient block (C heap), or nullptr when memory ran out.
    FloatArrayRec* Coefficients() const
    {
        // Zeroed memory matters twice: the slot of an unused term reads as an absent record, and
        // FreeCoefficientBlock can free a partly filled block because the untouched pointers are
        // null. The caller owns the block. Correct must have run before, as it fills m_coef.
        auto* block = static_cast<FloatArrayRec*>(std::calloc(EMSC_COEF_COUNT, sizeof(FloatArrayRec)));
        if (block == nullptr)
            return nullptr;
        // Returns true for a term that is not in the model, leaving its slot zeroed; false means
        // only that memory ran out.
        auto fill = [&](int32_t slot, TermKind kind, int32_t count) -> bool {
            if (count == 0 || TermIndex(kind) < 0)
                return true;
            const size_t n = static_cast<size_t>(m_nSpec) * static_cast<size_t>(count);
            auto* data = static_cast<float*>(std::malloc(n * sizeof(float)));
            if (data == nullptr)
                return false;
            // TermIndex gives the first term of the kind, and the others are reached by adding k.
            // This relies on BuildTerms placing all bad terms next to each other, and likewise all
            // good ones.
            const int32_t first = TermIndex(kind);
            for (int32_t k = 0; k < count; ++k)
                for (int32_t i = 0; i < m_nSpec; ++i)
                    data[static_cast<size_t>(i) + static_cast<size_t>(k) * static_cast<size_t>(m_nSpec)] =
                        static_cast<float>(m_coef(first + k, i));
            block[slot] = FloatArrayRec{count, m_nSpec, 1, data};
            return true;
        };
        const bool ok = fill(EMSC_COEF_OFFSET, TermKind::Offset, 1) &&
                        fill(EMSC_COEF_CHANNEL, TermKind::Channel, 1) &&
                        fill(EMSC_COEF_SQCHANNEL, TermKind::SqChannel, 1) &&
                        fill(EMSC_COEF_SQSPECTRUM, TermKind::SqSpectrum, 1) &&
                        fill(EMSC_COEF_BADSPECTRUM, TermKind::Bad, m_nBad) &&
                        fill(EMSC_COEF_GOODSPECTRUM, TermKind::Good, m_nGood) &&
                        fill(EMSC_COEF_SLOPE, TermKind::Slope, 1);
        // Slots filled before the failing one own memory already, so the whole block is released
        // and not just its array of records.
        if (!ok) {
            FreeCoefficientBlock(block);
            return nullptr;
        }
        return block;
    }

    bool ReferenceComputed() const { return m_bRefComputed; }

private:
    float X(int32_t i, int32_t j) const
    {
        return m_in.aData[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(m_nSpec)];
    }

    // Runs before anything reads the spectra. Later steps use At and X without bounds checks and
    // count on the shapes accepted here.
    void Validate()
    {
        const EMSCParams& p = m_p;
        if (m_nVar < 1 || m_nSpec < 1 || m_in.nDim3 != 1 || m_in.aData == nullptr)
            throw SFailure{EMSC_STATUS_BAD_INPUT};
        if (!ValidSpectra(p.goodSpectra, m_nVar, false) || !ValidSpectra(p.badSpectra, m_nVar, false) ||
            !ValidSpectra(p.refSpectrum, m_nVar, true) || !ValidSpectra(p.channelWeights, m_nVar, true))
            throw SFailure{EMSC_STATUS_BAD_INPUT};
        if ((p.nOffsetTerm != 0 && p.nOffsetTerm != 1) || (p.nSlopeTerm != 0 && p.nSlopeTerm != 1) ||
            !ValidTermOption(p.nChannelTerm) || !ValidTermOption(p.nSqChannelTerm) ||
            !ValidTermOption(p.nSqSpectrumTerm) || p.nNumReweightings < 0 || p.nNumReweightings > 100)
            throw SFailure{EMSC_STATUS_BAD_INPUT};
        // A missing weight picks the default: good spectra are modelled but left in the result
        // (0), bad spectra are removed in full (1). Other finite values are taken as they are, so
        // 0.5 removes half of the fitted part.
        m_wGood = IsMissing(p.fGoodSpectraWeight) ? 0.0 : p.fGoodSpectraWeight;
        m_wBad = IsMissing(p.fBadSpectraWeight) ? 1.0 : p.fBadSpectraWeight;
        if (!std::isfinite(m_wGood) || !std::isfinite(m_wBad))
            throw SFailure{EMSC_STATUS_BAD_INPUT};
        if (!PositionFlags(p.omittedVars, m_nVar, m_omitted) ||
            !PositionFlags(p.testSamples, m_nSpec, m_test))
            throw SFailure{EMSC_STATUS_BAD_INPUT};
        m_nGood = Absent(p.goodSpectra) ? 0 : p.goodSpectra.nDim2;
        m_nBad = Absent(p.badSpectra) ? 0 : p.badSpectra.nDim2;
    }

    void BuildReference(std::vector<float>& refStore)
    {
        m_ref.assign(static_cast<size_t>(m_nVar), 0.0);
        m_refMissing.assign(static_cast<size_t>(m_nVar), 0);
        // A given reference is used as it stands. Channels where it is missing or not finite are
        // only marked here; BuildChannels then leaves them out of both the fit and the correction.
        if (!Absent(m_p.refSpectrum)) {
            for (int32_t j = 0; j < m_nVar; ++j) {
                const float v = At(m_p.refSpectrum, 0, j);
                m_refMissing[j] = IsMissing(v) || !std::isfinite(v);
                m_ref[j] = v;
            }
            return;
        }
        // The reference is the mean of the spectra that are not test samples, so at least one such
        // spectrum is needed.
        int32_t nUsed = 0;
        for (int32_t i = 0; i < m_nSpec; ++i)
            nUsed += m_test[i] ? 0 : 1;
        if (nUsed == 0)
            throw SFailure{EMSC_STATUS_BAD_INPUT};
        refStore.assign(static_cast<size_t>(m_nVar), kMissing);
        for (int32_t j = 0; j < m_nVar; ++j) {
            double sum = 0.0;
            int32_t count = 0;
            for (int32_t i = 0; i < m_nSpec; ++i) {
                const float v = X(i, j);
                if (!m_test[i] && !IsMissing(v)) {
                    sum += v;
                    ++count;
                }
            }
            // No spectrum that counts has a value at this channel. It is marked missing, and
            // refStore keeps the missing marker there for the caller to see.
            if (count == 0) {
                m_refMissing[j] = 1;
                continue;
            }
            m_ref[j] = sum / count;
            refStore[j] = static_cast<float>(m_ref[j]);
        }
        m_bRefComputed = true;
    }

    // Derives two sets of channels: m_defined, where every model spectrum has a usable value and a
    // correction can be computed, and m_fit, the part of it that also takes part in the fit.
    void BuildChannels()
    {
        m_defined.assign(static_cast<size_t>(m_nVar), 1);
        m_w0.assign(static_cast<size_t>(m_nVar), 1.0);
        m_lambda.assign(static_cast<size_t>(m_nVar), 0.0);
        for (int32_t j = 0; j < m_nVar; ++j) {
            // Channel numbers are mapped onto -1..1, so 5 channels give -1, -0.5, 0, 0.5 and 1.
            // This keeps the channel terms of moderate size whatever the channel count; a single
            // channel gets 0 and avoids a division by zero.
            m_lambda[j] = m_nVar > 1 ? -1.0 + 2.0 * j / (m_nVar - 1) : 0.0;
            bool defined = !m_refMissing[j];
            for (int32_t k = 0; k < m_nGood && defined; ++k)
                defined = !IsMissing(At(m_p.goodSpectra, k, j)) && std::isfinite(At(m_p.goodSpectra, k, j));
            for (int32_t k = 0; k < m_nBad && defined; ++k)
                defined = !IsMissing(At(m_p.badSpectra, k, j)) && std::isfinite(At(m_p.badSpectra, k, j));
            m_defined[j] = defined;
            // An unusable or non-positive weight becomes 0, which takes the channel out of the
            // fit. It also keeps the square roots taken of the weights valid.
            if (!Absent(m_p.channelWeights)) {
                const float w = At(m_p.channelWeights, 0, j);
                m_w0[j] = (IsMissing(w) || !std::isfinite(w) || w <= 0.0f) ? 0.0 : w;
            }
            if (defined && !m_omitted[j] && m_w0[j] > 0.0)
                m_fit.push_back(j);
        }
        // m_w is the working copy that Reweight changes; m_w0 keeps the starting weights it always
        // works from.
        m_w = m_w0;
    }

    // The order of the pushes fixes the rows of m_coef. Terms of one kind must stay adjacent,
    // because Coefficients reads them as one run from the first.
    void BuildTerms()
    {
        if (m_p.nOffsetTerm == 1)
            m_terms.push_back({TermKind::Offset, 0});
        if (m_p.nChannelTerm != EMSC_TERM_UNUSED)
            m_terms.push_back({TermKind::Channel, 0});
        if (m_p.nSqChannelTerm != EMSC_TERM_UNUSED)
            m_terms.push_back({TermKind::SqChannel, 0});
        if (m_p.nSqSpectrumTerm != EMSC_TERM_UNUSED)
            m_terms.push_back({TermKind::SqSpectrum, 0});
        for (int32_t k = 0; k < m_nBad; ++k)
            m_terms.push_back({TermKind::Bad, k});
        for (int32_t k = 0; k < m_nGood; ++k)
            m_terms.push_back({TermKind::Good, k});
        if (m_p.nSlopeTerm == 1)
            m_terms.push_back({TermKind::Slope, 0});
        // Without a slope term the reference is subtracted from the fitted values beforehand (see
        // Target), which amounts to holding the slope at 1.
        m_bSlope = m_p.nSlopeTerm == 1;
    }

    int32_t TermIndex(TermKind kind) const
    {
        for (size_t t = 0; t < m_terms.size(); ++t)
            if (m_terms[t].kind == kind)
                return static_cast<int32_t>(t);
        return -1;
    }

    // Meant for defined channels only: elsewhere m_ref or a model spectrum may hold the missing
    // marker, which would be returned as if it were a value.
    double TermValue(const STerm& t, int32_t j) const
    {
        switch (t.kind) {
        case TermKind::Offset:
            return 1.0;
        case TermKind::Channel:
            return m_lambda[j];
        case TermKind::SqChannel:
            return m_lambda[j] * m_lambda[j];
        case TermKind::SqSpectrum:
            return m_ref[j] * m_ref[j];
        case TermKind::Bad:
            return At(m_p.badSpectra, t.index, j);
        case TermKind::Good:
            return At(m_p.goodSpectra, t.index, j);
        case TermKind::Slope:
            return m_ref[j];
        }
        return 0.0;
    }

    /// How much of a fitted term the correction removes.
    double SubtractionWeight(const STerm& t) const
    {
        switch (t.kind) {
        case TermKind::Offset:
            return 1.0;
        case TermKind::Channel:
            return m_p.nChannelTerm == EMSC_TERM_SUBTRACTED ? 1.0 : 0.0;
        case TermKind::SqChannel:
            return m_p.nSqChannelTerm == EMSC_TERM_SUBTRACTED ? 1.0 : 0.0;
        case TermKind::SqSpectrum:
            return m_p.nSqSpectrumTerm == EMSC_TERM_SUBTRACTED ? 1.0 : 0.0;
        case TermKind::Bad:
            return m_wBad;
        case TermKind::Good:
            return m_wGood;
        // The slope's part is never subtracted; Correct divides by its coefficient instead.
        case TermKind::Slope:
            return 0.0;
        }
        return 0.0;
    }

    /// Whether the slope b of spectrum i explains nothing of it: over the channels fitted, the
    /// reference's part (its spread with an offset term, its size without) times |b| is within
    /// rounding of the spectrum's size. A constant spectrum fitted with an offset gets a slope
    /// that is only rounding noise, and dividing by it would give a meaningless row.
    bool SlopeNegligible(int32_t i, double b) const
    {
        // The range starts inverted, so that the first value sets both ends and a spectrum without
        // any value can be recognised afterwards.
        double refLo = std::numeric_limits<double>::infinity(), refHi = -refLo;
        double refMax = 0.0, xMax = 0.0;
        for (int32_t j : m_fit) {
            const float x = X(i, j);
            if (IsMissing(x))
                continue;
            xMax = std::max(xMax, std::fabs(static_cast<double>(x)));
            refLo = std::min(refLo, m_ref[j]);
            refHi = std::max(refHi, m_ref[j]);
            refMax = std::max(refMax, std::fabs(m_ref[j]));
        }
        if (!(refHi >= refLo))
            return b == 0.0;
        // With an offset term only the reference's variation identifies the slope, hence the
        // spread. For a spread of 1 and a largest value of 5 the limit is 5e-6, so a slope of 1e-7
        // is negligible and one of 0.01 is not.
        const double part = std::fabs(b) * (m_p.nOffsetTerm == 1 ? refHi - refLo : refMax);
        // Written as a negated comparison so that an all-zero spectrum (0 > 0) and a NaN both
        // count as negligible.
        return !(part > kSlopeRelTol * xMax);
    }

    /// The value the model fits at channel j of spectrum i: x, or x - m without the slope term.
    double Target(int32_t i, int32_t j) const { return m_bSlope ? X(i, j) : X(i, j) - m_ref[j]; }

    /// Weighted design rows of the given channels.
    Eigen::MatrixXd Design(const std::vector<int32_t>& channels) const
    {
        Eigen::MatrixXd z(static_cast<Eigen::Index>(channels.size()),
                          static_cast<Eigen::Index>(m_terms.size()));
        for (size_t r = 0; r < channels.size(); ++r) {
            const int32_t j = channels[r];
            // Rows are scaled by the square root of the weight because least squares squares the
            // residuals: weight 4 scales a row by 2 and makes its squared error count four times.
            // The right-hand sides in FitAll must be scaled the same way.
            const double sw = std::sqrt(m_w[j]);
            for (size_t t = 0; t < m_terms.size(); ++t)
                z(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(t)) = sw * TermValue(m_terms[t], j);
        }
        return z;
    }

    // Factors a weighted design, or fails the run when it cannot determine every coefficient.
    static Eigen::ColPivHouseholderQR<Eigen::MatrixXd> Factor(const Eigen::MatrixXd& z)
    {
        Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(z);
        // Fewer channels than terms can never give a unique solution, for example 3 channels for 4
        // terms. The rank is then tested at double precision and, more strictly, at the precision
        // of the data.
        if (z.rows() < z.cols() || qr.rank() < z.cols() || !SingleRank(z))
            throw SFailure{EMSC_STATUS_NO_SOLUTION};
        return qr;
    }

    /// Whether the terms are independent at the precision of the single-precision spectra they come
    /// from: with every column scaled to unit length (so that the test does not depend on the
    /// terms' units), no pivot of the factorisation may fall below kTermRelTol of the first. A term
    /// that the others give back to within rounding (an interferent that is 2 ref + 1) has no
    /// coefficient of its own to estimate.
    static bool SingleRank(const Eigen::MatrixXd& z)
    {
        Eigen::MatrixXd unit = z;
        for (Eigen::Index c = 0; c < unit.cols(); ++c) {
            const double n = unit.col(c).norm();
            // A column of zeros (a term that vanishes on all these channels) cannot be scaled and
            // has no coefficient to estimate. The negated test catches a NaN length too.
            if (!(n > 0.0))
                return false;
            unit.col(c) /= n;
        }
        // This second factorisation serves the rank test alone; the solving uses the unscaled one
        // from Factor, so the coefficients need no scaling back.
        Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(unit);
        qr.setThreshold(kTermRelTol);
        return qr.rank() == unit.cols();
    }

    /// Fits every spectrum with the current weights: the spectra without missing values in the
    /// fitted channels share one factorisation; the others are fitted over the channels they have.
    void FitAll()
    {
        const Eigen::Index p = static_cast<Eigen::Index>(m_terms.size());
        m_coef.setZero(p, m_nSpec);
        // With no terms there is nothing to solve, and Correct passes the defined channels through
        // unchanged.
        if (p == 0)
            return;
        // Only gaps in fitted channels matter here. A spectrum missing a value in an omitted
        // channel still counts as complete.
        std::vector<int32_t> complete, partial;
        for (int32_t i = 0; i < m_nSpec; ++i) {
            bool bMissing = false;
            for (int32_t j : m_fit)
                if (IsMissing(X(i, j))) {
                    bMissing = true;
                    break;
                }
            (bMissing ? partial : complete).push_back(i);
        }
        if (!complete.empty()) {
            const auto qr = Factor(Design(m_fit));
            // Solving in blocks bounds the right-hand side to 256 columns whatever the number of
            // spectra: 600 complete spectra are solved as 256, 256 and 88.
            constexpr size_t kChunk = 256;
            for (size_t c0 = 0; c0 < complete.size(); c0 += kChunk) {
                const size_t nc = std::min(kChunk, complete.size() - c0);
                Eigen::MatrixXd y(static_cast<Eigen::Index>(m_fit.size()), static_cast<Eigen::Index>(nc));
                for (size_t r = 0; r < m_fit.size(); ++r) {
                    const int32_t j = m_fit[r];
                    const double sw = std::sqrt(m_w[j]);
                    for (size_t c = 0; c < nc; ++c)
                        y(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) =
                            sw * Target(complete[c0 + c], j);
                }
                const Eigen::MatrixXd coef = qr.solve(y);
                for (size_t c = 0; c < nc; ++c)
                    m_coef.col(complete[c0 + c]) = coef.col(static_cast<Eigen::Index>(c));
            }
        }
        // Leaving channels out changes the design matrix, so each of these spectra needs a
        // factorisation of its own. One that has too few channels left for the terms fails the
        // whole run.
        for (int32_t i : partial) {
            std::vector<int32_t> channels;
            for (int32_t j : m_fit)
                if (!IsMissing(X(i, j)))
                    channels.push_back(j);
            const auto qr = Factor(Design(channels));
            Eigen::VectorXd y(static_cast<Eigen::Index>(channels.size()));
            for (size_t r = 0; r < channels.size(); ++r)
                y(static_cast<Eigen::Index>(r)) = std::sqrt(m_w[channels[r]]) * Target(i, channels[r]);
            m_coef.col(i) = qr.solve(y);
        }
    }

    /// New channel weights from the residuals of the spectra that are not test samples: a
    /// channel whose residual spread exceeds the median spread is weighted down in proportion.
    /// False when there is nothing to reweight.
    bool Reweight()
    {
        std::vector<double> spread(m_fit.size(), 0.0);
        std::vector<double> positive;
        for (size_t r = 0; r < m_fit.size(); ++r) {
            const int32_t j = m_fit[r];
            double ss = 0.0;
            int32_t count = 0;
            for (int32_t i = 0; i < m_nSpec; ++i) {
                // Test samples are fitted and corrected like the rest but must not influence the
                // weights, just as they stay out of the computed reference.
                if (m_test[i] || IsMissing(X(i, j)))
                    continue;
                double fitted = 0.0;
                for (size_t t = 0; t < m_terms.size(); ++t)
                    fitted += m_coef(static_cast<Eigen::Index>(t), i) * TermValue(m_terms[t], j);
                // The residual is taken in the original units, without the channel weight, so that
                // a channel already weighted down is judged by its real misfit.
                const double e = Target(i, j) - fitted;
                ss += e * e;
                ++count;
            }
            spread[r] = count > 0 ? std::sqrt(ss / count) : 0.0;
            if (spread[r] > 0.0)
                positive.push_back(spread[r]);
        }
        // All residuals are exactly zero, so there is no median to compare with and the weights
        // stay as they are.
        if (positive.empty())
            return false;
        // Channels with zero spread are left out of the median, which keeps it above zero. For an
        // even count this takes the upper of the two middle values: spreads 1, 2, 3 and 4 give 3.
        std::nth_element(positive.begin(), positive.begin() + positive.size() / 2, positive.end());
        const double median = positive[positive.size() / 2];
        for (size_t r = 0; r < m_fit.size(); ++r) {
            const int32_t j = m_fit[r];
            // Computed from the starting weight, not the current one, so reductions do not pile up
            // over the rounds and a channel can regain its weight. With median 3, a spread of 4
            // leaves 3/4 of the starting weight. Weights of fitted channels stay above zero.
            m_w[j] = spread[r] > median ? m_w0[j] * median / spread[r] : m_w0[j];
        }
        return true;
    }

    const FloatArrayRec& m_in;
    const EMSCParams& m_p;
    int32_t m_nVar;
    int32_t m_nSpec;
    int32_t m_nGood = 0;
    int32_t m_nBad = 0;
    double m_wGood = 0.0;
    double m_wBad = 1.0;
    bool m_bSlope = true;
    bool m_bRefComputed = false;
    // One flag per channel, except m_test, which has one per spectrum.
    std::vector<char> m_omitted, m_test, m_defined, m_refMissing;
    std::vector<double> m_ref, m_lambda, m_w0, m_w;
    std::vector<int32_t> m_fit; // fitted channels
    std::vector<STerm> m_terms;
    Eigen::MatrixXd m_coef; // terms x spectra
};

// Keeps the buffers that the returned records point into, so those records are views to be read
// and not freed by the caller.
class CEmscTrans final : public VeltEMSCTrans {
public:
    void Run(const FloatArrayRec* in, EMSCParams* params, FloatArrayRec* out, int32_t* status) override
    {
        RunWithCoefficients(in, params, out, status, nullptr);
    }

    void RunWithCoefficients(const FloatArrayRec* in, EMSCParams* params, FloatArrayRec* out, int32_t* status,
                             FloatArrayRec** coefficients) override
    {
        // The outputs are cleared before anything is read, so `in` and `out` must be different
        // records: sharing one would empty the input first.
        if (out != nullptr)
            *out = FloatArrayRec{};
        if (coefficients != nullptr)
            *coefficients = nullptr;
        int32_t st = EMSC_STATUS_OK;
        // Turns the exceptions of the computation into status codes. SFailure carries its own
        // status, and a failed allocation in a vector or matrix arrives as std::bad_alloc.
        try {
            st = RunChecked(in, params, out, coefficients);
        } catch (const SFailure& f) {
            st = f.status;
        } catch (const std::bad_alloc&) {
            st = EMSC_STATUS_NO_MEMORY;
        }
        if (st != EMSC_STATUS_OK && out != nullptr)
            *out = FloatArrayRec{};
        if (status != nullptr)
            *status = st;
    }

private:
    int32_t RunChecked(const FloatArrayRec* in, EMSCParams* params, FloatArrayRec* out,
                       FloatArrayRec** coefficients)
    {
        if (in == nullptr || params == nullptr || out == nullptr)
            return EMSC_STATUS_BAD_INPUT;
        std::vector<float> ref;
        std::vector<float> corrected;
        CEmscRun run(*in, *params, ref);
        run.Correct(corrected);
        FloatArrayRec* block = nullptr;
        if (coefficients != nullptr) {
            // The block is built before any result is handed over. If memory runs out here, the
            // object's buffers and `params` are still as they were before the run.
            block = run.Coefficients();
            if (block == nullptr)
                return EMSC_STATUS_NO_MEMORY;
        }
        // Success: hand over the results.
        m_out.swap(corrected);
        *out = FloatArrayRec{in->nDim1, in->nDim2, 1, m_out.data()};
        // Writes the computed mean back into the caller's parameters. The record is then no longer
        // absent, so another run with the same `params` takes it as a given reference instead of
        // computing a new mean.
        if (run.ReferenceComputed()) {
            m_ref.swap(ref);
            params->refSpectrum = FloatArrayRec{in->nDim1, 1, 1, m_ref.data()};
        }
        if (coefficients != nullptr)
            *coefficients = block;
        return EMSC_STATUS_OK;
    }

    // Backing store of the corrected block and the computed reference. A later successful run
    // replaces m_out, and m_ref too if it computes a reference, so callers that need older results
    // must copy them first.
    std::vector<float> m_out;
    std::vector<float> m_ref;
};

} // namespace

// Every call returns the same static object, so callers must not delete it, and a run by one
// caller replaces the buffers another caller's results point into.
VeltEMSCTrans* VeltEMSCTransFactory::create()
{
    static CEmscTrans object;
    return &object;
}

// Accepts null and blocks with empty slots. It uses std::free because Coefficients allocates both
// the block and its data on the C heap.
void FreeCoefficientBlock(FloatArrayRec* block)
{
    if (block == nullptr)
        return;
    for (int32_t k = 0; k < EMSC_COEF_COUNT; ++k)
        std::free(block[k].aData);
    std::free(block);
}

} // namespace VeltEMSCNs
