// The N-way PLS library's exported surface: the two interface classes, their factories and the
// calibration and prediction objects behind them.

#include "plugins/npls/NplsInterface.h"
#include "plugins/npls/core/Npls.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>

// Both interface classes get their constructor and destructor defined here, outside the class, so
// the library itself holds that code and callers only link to it.
VeltNPLS::VeltNPLS() = default;
VeltNPLS::~VeltNPLS() = default;

namespace VeltNPLSNs {

VeltNPLSPred::VeltNPLSPred() = default;
VeltNPLSPred::~VeltNPLSPred() = default;

namespace {

using npls::MatrixXd;

// Returns string literals, so the pointer stays valid after the objects are destroyed and must not
// be freed by the caller. A code without a case still gets a text, never null.
const char* StatusText(int32_t status)
{
    switch (status) {
    case kNplsOk:
        return "No error";
    case kNplsBadArgument:
        return "The data blocks do not fit the calculation";
    case kNplsMissingValues:
        return "The data hold missing values";
    case kNplsTooFewSamples:
        return "Too few calibration samples";
    case kNplsBadComponents:
        return "The number of components does not fit the data";
    case kNplsNotComputed:
        return "No calibration result is available";
    case kNplsUnknownResult:
        return "Unknown result";
    case kNplsCalculation:
        return "The calculation failed";
    case kNplsOutOfMemory:
        return "Out of memory";
    case kNplsBadModel:
        return "The model does not fit the data";
    case kNplsConstantY:
        return "The responses do not vary among the calibration samples";
    default:
        return "Unknown error";
    }
}

// A block with values of the given number of planes (nPages 0 counts as 1): its size, or -1.
int64_t BlockSize(const NPLSArray* b)
{
    // An absent block and one with a negative dimension look the same to the caller. A block with
    // zero rows or columns is not an error here: it gives 0, which callers refuse by testing for
    // <= 0.
    if (!b || b->nRows < 0 || b->nCols < 0 || b->nPages < 0)
        return -1;
    // The first factor is widened before multiplying, so 70000 rows by 40000 columns gives
    // 2800000000 instead of overflowing 32 bits.
    const int64_t size = int64_t(b->nRows) * b->nCols * std::max<int32_t>(1, b->nPages);
    if (size > 0 && !b->pData)
        return -1;
    return size;
}

bool IsMissing(float v)
{
    // The marker is compared within a tolerance and in double precision, so a marker that picked
    // up a small rounding error on its way here still counts as missing.
    return std::isnan(v) ||
           std::fabs(double(v) - double(kBlockMissingMarker)) <= double(kBlockMissingTolerance);
}

// The block as rows x (cols planes), missing values as NaN.
MatrixXd ToMatrix(const NPLSArray& b)
{
    // Planes are laid side by side as extra columns. The linear copy keeps the order of pData,
    // where rows vary fastest, then columns, then planes: with 3 rows, 2 columns and 2 planes, row
    // 1 of column 0 in plane 1 is element 1 + 3 * (0 + 2 * 1) = 7.
    const int32_t plns = std::max<int32_t>(1, b.nPages);
    MatrixXd m(b.nRows, int64_t(b.nCols) * plns);
    for (int64_t i = 0; i < m.size(); ++i) {
        const float v = b.pData[i];
        m.data()[i] = IsMissing(v) ? std::numeric_limits<double>::quiet_NaN() : double(v);
    }
    return m;
}

// Only the first plane's rows x cols.
MatrixXd FirstPlane(const NPLSArray& b)
{
    return ToMatrix(b).leftCols(b.nCols);
}

// The first plane's values as one vector.
Eigen::VectorXd ToVector(const NPLSArray& b)
{
    // Values are read column by column, so a 1 x n block and an n x 1 block give the same vector,
    // and a caller may pass weights in either shape.
    const MatrixXd m = FirstPlane(b);
    return Eigen::Map<const Eigen::VectorXd>(m.data(), m.size());
}

// A new block for the caller: values allocated with new[]; NaN becomes the marker.
NPLSArray ToBlock(const npls::Block& src)
{
    // The dimensions are copied even when there are no values. The allocation may throw
    // std::bad_alloc, and callers that convert several blocks must then release those already
    // made.
    NPLSArray b;
    b.nRows = src.rows;
    b.nCols = src.cols;
    b.nPages = src.plns;
    if (!src.v.empty()) {
        b.pData = new float[src.v.size()];
        for (size_t i = 0; i < src.v.size(); ++i)
            b.pData[i] = std::isnan(src.v[i]) ? kBlockMissingMarker : src.v[i];
    }
    return b;
}

// Every entry of the callback block as a function.
npls::CalibProgress MakeProgress(const ProgressCallbacks* cb)
{
    // Without a callback block all functions stay empty, which the calculation tests for before it
    // calls one.
    npls::CalibProgress p;
    if (!cb)
        return p;
    // The lambdas capture this copy by value, so they do not depend on the caller's struct. The
    // callbacks take pointers to locals, which are valid during the call alone.
    const ProgressCallbacks c = *cb;
    if (c.setprogpercent)
        p.percent = [c](float f) { c.setprogpercent(&f); };
    if (c.calvalseg)
        p.segment = [c](int32_t full, int32_t seg) { c.calvalseg(&full, &seg); };
    if (c.calrunpc)
        p.component = [c](int32_t a, float xv, float yv) {
            // These three flags are the same on every call. The answer starts at 0, which lets the
            // calibration go on when the callback leaves it untouched.
            const int32_t warnings = 0, calPass = 1, yPresent = 1;
            int32_t answer = 0;
            c.calrunpc(&a, &warnings, &calPass, &xv, &yv, &yPresent, &answer);
            return answer;
        };
    if (c.pumpmessages)
        p.pump = [c] { c.pumpmessages(); };
    if (c.setprogtext)
        p.text = [c](const char* t) { c.setprogtext(t); };
    if (c.caliter)
        p.iteration = [c](int32_t it) { c.caliter(&it); };
    if (c.calierr)
        p.rankReached = [c](int32_t pc) {
            // An untouched answer stays 0 here, and that ends the calibration, since Calibrate in
            // the core goes on with fewer components for an answer of 2 alone. With no callback
            // set, the core assumes 2.
            const int32_t code = 1, unused = 0;
            int32_t answer = 0;
            c.calierr(&pc, &unused, &code, &answer, &unused);
            return answer;
        };
    return p;
}

// Keeps the result of the last calibration so that the getters can hand out copies by number.
// Calibrate has to succeed first; until then the getters return the status that explains why there
// is nothing.
class VeltNPLSImpl final : public VeltNPLS {
public:
    int32_t Calibrate(const NPLSArray* x, const NPLSArray* y, const int32_t* runCodes, int32_t numComponents,
                      int32_t validation, int32_t centring, int32_t scalePriX, int32_t scaleSecX,
                      int32_t scaleY, int32_t /*yOrder*/, const ProgressCallbacks* callbacks) override
    {
        // The old result goes first, so a run that fails or is stopped cannot leave the getters
        // serving values of an earlier calibration.
        m_out.reset();
        m_status = kNplsNotComputed;
        const int64_t xs = BlockSize(x), ys = BlockSize(y);
        // The sizes are tested before any member is read, because BlockSize gives -1 for a null
        // pointer and the short circuit then skips x->nRows. Y must be a plain table with a single
        // plane.
        if (xs <= 0 || ys <= 0 || !runCodes || x->nRows != y->nRows || x->nRows < 1 || x->nCols < 1 ||
            y->nCols < 1 || std::max(1, y->nPages) != 1)
            return m_status = kNplsBadArgument;
        try {
            npls::CalibInput in;
            in.J = x->nCols;
            in.K = std::max(1, x->nPages);
            in.X = ToMatrix(*x);
            in.Y = ToMatrix(*y);
            in.codes.assign(runCodes, runCodes + x->nRows);
            in.A = numComponents;
            in.validation = validation;
            // Centring is on for the value 1 alone, while the scaling switches accept any nonzero
            // value.
            in.centre = centring == 1;
            in.scalePri = scalePriX != 0;
            in.scaleSec = scaleSecX != 0;
            in.scaleY = scaleY != 0;
            // m_out is assigned after the core has returned, so an exception leaves it empty. The
            // status turns to OK last.
            m_out = std::make_unique<npls::CalibOutput>(npls::Calibrate(in, MakeProgress(callbacks)));
            m_status = kNplsOk;
        } catch (const npls::Stopped&) {
            // A stop is the one outcome reported to the caller by an exception instead of a
            // status; the getters then answer that nothing was computed.
            m_status = kNplsNotComputed;
            throw CNPLSAnaExp();
        } catch (const npls::Failure& f) {
            m_status = f.Status();
        } catch (const std::bad_alloc&) {
            // std::bad_alloc derives from std::exception, so this handler has to stand before the
            // general one to keep its own status.
            m_status = kNplsOutOfMemory;
        } catch (const std::exception&) {
            m_status = kNplsCalculation;
        }
        return m_status;
    }

    int32_t GetResultArray(int32_t id, int32_t* count, NPLSArray** blocks) override
    {
        // The outputs are cleared before any other check, so on each later error return the caller
        // finds a count of 0 and a null pointer.
        if (!count || !blocks)
            return kNplsBadArgument;
        *count = 0;
        *blocks = nullptr;
        // A failed calibration hands its own status on, so a caller who ignored the return value
        // of Calibrate still learns the cause here.
        if (m_status != kNplsOk || !m_out)
            return m_status == kNplsOk ? kNplsNotComputed : m_status;
        const auto it = m_out->arrays.find(id);
        if (it == m_out->arrays.end())
            return kNplsUnknownResult;
        const int32_t n = static_cast<int32_t>(it->second.size());
        std::unique_ptr<NPLSArray[]> arr(new (std::nothrow) NPLSArray[static_cast<size_t>(n)]);
        if (!arr)
            return kNplsOutOfMemory;
        // A conversion may fail after earlier blocks already hold values, so the whole array goes
        // to FreeBlockArray with its count rather than being left to the unique_ptr. On success
        // the caller takes over both the array and the values.
        try {
            for (int32_t k = 0; k < n; ++k)
                arr[static_cast<size_t>(k)] = ToBlock(it->second[static_cast<size_t>(k)]);
        } catch (const std::bad_alloc&) {
            NPLSArray* raw = arr.release();
            FreeBlockArray(raw, n);
            return kNplsOutOfMemory;
        }
        *count = n;
        *blocks = arr.release();
        return kNplsOk;
    }

    int32_t GetResultValue(int32_t id, NPLSArray* block) override
    {
        if (!block)
            return kNplsBadArgument;
        *block = NPLSArray{};
        if (m_status != kNplsOk || !m_out)
            return m_status == kNplsOk ? kNplsNotComputed : m_status;
        // Some numbers exist for certain validation modes alone, such as 128 and 129 for cross
        // validation, so a valid number can still be unknown after a successful run.
        const auto it = m_out->values.find(id);
        if (it == m_out->values.end())
            return kNplsUnknownResult;
        try {
            *block = ToBlock(it->second);
        } catch (const std::bad_alloc&) {
            return kNplsOutOfMemory;
        }
        return kNplsOk;
    }

    const char* GetStatusText(int32_t status) const override { return StatusText(status); }

private:
    // Empty unless m_status is OK. Blocks handed out are copies and do not point into it.
    std::unique_ptr<npls::CalibOutput> m_out;
    int32_t m_status = kNplsNotComputed;
};

// Holds no state: the model arrives as blocks on each call, so one object can serve different
// models in turn.
class VeltNPLSPredImpl final : public VeltNPLSPred {
public:
    int32_t Predict(const NPLSArray* x, const NPLSArray* y, int32_t numComponents, const NPLSArray* tai,
                    const NPLSArray* uai, const NPLSArray* qay, const NPLSArray* waxPriX,
                    const NPLSArray* waxSecX, const NPLSArray* xCent, const NPLSArray* xWeightPri,
                    const NPLSArray* xWeightSec, const NPLSArray* yCent, const NPLSArray* yWeight,
                    const NPLSArray* resYValVar, const NPLSArray* resXValTot, const NPLSArray* xRaw,
                    const NPLSArray* yRaw, uint8_t hasY, NPLSArray* yPredicted, NPLSArray** eix,
                    NPLSArray* hi, NPLSArray* resXValSamp, NPLSArray* resXValTot2, NPLSArray* taiOut,
                    NPLSArray* expXValTot, NPLSArray* extraValPred, NPLSArray* yDeviation,
                    NPLSArray* yRefPred, int32_t* eixCount, const ProgressCallbacks* callbacks) override
    {
        // The order here must match the list of result blocks further down, since the two are
        // paired by index.
        NPLSArray* const outs[] = {yPredicted, hi,           resXValSamp, resXValTot2, taiOut,
                                   expXValTot, extraValPred, yDeviation,  yRefPred};
        // All output places are required, including the two that get no values when there are no
        // reference responses.
        bool placesOk = eix && eixCount;
        for (NPLSArray* p : outs)
            placesOk = placesOk && p;
        if (!placesOk)
            return kNplsBadArgument;
        // Clearing comes before the input checks, so every error return from here on leaves empty
        // outputs that need no release.
        for (NPLSArray* p : outs)
            *p = NPLSArray{};
        *eix = nullptr;
        *eixCount = 0;
        // These blocks must be present and not empty. The reference y is left out because it may
        // be null when hasY is 0.
        const NPLSArray* const ins[] = {x,       tai,        uai,        qay,        waxPriX,
                                        waxSecX, xCent,      xWeightPri, xWeightSec, yCent,
                                        yWeight, resYValVar, resXValTot, xRaw,       yRaw};
        for (const NPLSArray* p : ins)
            if (BlockSize(p) <= 0)
                return kNplsBadArgument;
        if (hasY && BlockSize(y) <= 0)
            return kNplsBadArgument;
        try {
            npls::PredModel md;
            md.Tai = FirstPlane(*tai);
            md.Uai = FirstPlane(*uai);
            md.Qay = FirstPlane(*qay);
            md.WaxPriX = FirstPlane(*waxPriX);
            md.WaxSecX = FirstPlane(*waxSecX);
            md.xCent = FirstPlane(*xCent);
            // Weights and the response centre are flattened, while the X centre keeps its table
            // shape because its two dimensions are checked against the model later.
            md.wPri = ToVector(*xWeightPri);
            md.wSec = ToVector(*xWeightSec);
            md.yCent = ToVector(*yCent);
            md.yW = ToVector(*yWeight);
            md.resYValVar = FirstPlane(*resYValVar);
            md.resXValTot = ToVector(*resXValTot);
            md.yRaw = FirstPlane(*yRaw);
            const int32_t J = x->nCols, K = std::max(1, x->nPages);
            const MatrixXd X = ToMatrix(*x);
            const MatrixXd Y = hasY ? FirstPlane(*y) : MatrixXd();
            const ProgressCallbacks cb = callbacks ? *callbacks : ProgressCallbacks{};
            auto progress = [cb](float f, const char* t) {
                if (cb.setprogpercent)
                    cb.setprogpercent(&f);
                if (cb.setprogtext)
                    cb.setprogtext(t);
                if (cb.pumpmessages)
                    cb.pumpmessages();
            };
            const npls::PredOutput r = npls::Predict(md, X, J, K, Y, hasY != 0, numComponents, progress);
            // Hand over only when everything is ready.
            std::unique_ptr<NPLSArray[]> arr(new NPLSArray[r.eix.size()]);
            // Counts the residual blocks handed to the array so far, so that the cleanup below
            // knows how many to release.
            int32_t made = 0;
            try {
                for (const npls::Block& b : r.eix)
                    arr[static_cast<size_t>(made++)] = ToBlock(b);
                const npls::Block* const src[] = {&r.yPredicted,   &r.hi,         &r.resXValSamp,
                                                  &r.resXValTot,   &r.tai,        &r.expXValTot,
                                                  &r.extraValPred, &r.yDeviation, &r.yRefPred};
                for (size_t k = 0; k < 9; ++k)
                    *outs[k] = ToBlock(*src[k]);
            } catch (...) {
                // Undoes a partial hand-over: the residual array and all nine outputs are
                // released, some of which may still be empty. The exception then goes on to the
                // outer handlers, which turn it into a status, while eix and eixCount are still
                // null and 0.
                NPLSArray* raw = arr.release();
                FreeBlockArray(raw, made);
                for (NPLSArray* p : outs)
                    FreeBlockData(*p);
                throw;
            }
            *eixCount = static_cast<int32_t>(r.eix.size());
            *eix = arr.release();
            return kNplsOk;
        } catch (const npls::Failure& f) {
            return f.Status();
        } catch (const std::bad_alloc&) {
            return kNplsOutOfMemory;
        } catch (const std::exception&) {
            return kNplsCalculation;
        }
    }

    const char* GetStatusText(int32_t status) const override { return StatusText(status); }
};

// One shared object of each kind per process. A second create returns the same calibration object,
// including the results it holds.
VeltNPLS* g_pCalib = nullptr;
VeltNPLSPred* g_pPred = nullptr;

} // namespace

VeltNPLS* VeltNPLSFactory::create()
{
    // Returns null when memory is short, and the next call tries again.
    if (!g_pCalib)
        g_pCalib = new (std::nothrow) VeltNPLSImpl();
    return g_pCalib;
}

void VeltNPLSFactory::destroy()
{
    // Ends the life of the stored results too, and any pointer obtained from create becomes
    // invalid. Resetting to null makes a repeated destroy harmless and lets create build a new
    // object.
    delete g_pCalib;
    g_pCalib = nullptr;
}

VeltNPLSPred* VeltNPLSPredFactory::create()
{
    if (!g_pPred)
        g_pPred = new (std::nothrow) VeltNPLSPredImpl();
    return g_pPred;
}

} // namespace VeltNPLSNs
