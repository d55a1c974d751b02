// The curve-resolution library's exported surface: the factory and the resolution object.

#include "plugins/fillmissing/core/Conversions.h"
#include "plugins/mcr/McrInterface.h"
#include "plugins/mcr/core/Driver.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace VeltMCRNs {

namespace {

using matrt::Matrix;

// A block whose values the library still owns; handed to the caller only when every output is
// ready.
struct PendingBlock {
    FloatMatrixBlock b;
    PendingBlock() = default;
    PendingBlock(const PendingBlock&) = delete;
    PendingBlock& operator=(const PendingBlock&) = delete;
    // Values are released with delete[], so whatever fills b must allocate them with new float[].
    ~PendingBlock() { delete[] b.pData; }
    FloatMatrixBlock Release()
    {
        FloatMatrixBlock out = b;
        // Clearing the pointer passes ownership to the returned copy; otherwise the destructor
        // would delete values the caller now holds.
        b.pData = nullptr;
        return out;
    }
};

// An array of blocks still owned by the library.
struct PendingArray {
    // The smart pointer frees the array itself but not the values its blocks point to; the
    // destructor does that first, while the array still exists.
    std::unique_ptr<FloatMatrixBlock[]> blocks;
    int32_t count = 0;
    ~PendingArray()
    {
        for (int32_t k = 0; blocks && k < count; ++k)
            delete[] blocks[static_cast<size_t>(k)].pData;
    }
};

// One block per cell; an empty cell is 0 x 0 with one marker value.
void CellsToBlockArray(const std::vector<Matrix>& cells, PendingArray& out)
{
    const int32_t n = static_cast<int32_t>(cells.size());
    if (n == 0)
        return;
    out.blocks.reset(new FloatMatrixBlock[static_cast<size_t>(n)]);
    // Set before the blocks are filled: if a later allocation throws, the destructor still
    // releases the values made so far. This relies on a new block starting with a null pData.
    out.count = n;
    for (int32_t q = 0; q < n; ++q) {
        const Matrix& m = cells[static_cast<size_t>(q)];
        FloatMatrixBlock& b = out.blocks[static_cast<size_t>(q)];
        // The dimensions come from the cell, so the marker is an extra value that they do not
        // count; it gives an empty cell a non-null pointer.
        if (m.empty()) {
            b.pData = new float[1]{kBlockMissingMarker};
            b.nRows = static_cast<int32_t>(m.rows());
            b.nCols = static_cast<int32_t>(m.cols());
            b.nPages = 1;
        } else {
            fillmiss::MatrixToBlock(m, b);
        }
    }
}

// Gathers the results while Run can still fail. Leaving Run early destroys it and frees whatever
// was not released to the caller.
struct Outputs {
    PendingArray conc, spec;
    PendingBlock mcrSamp, mcrVar, mcrTot, pcaSamp, pcaVar, pcaTot;
};

// A block with values to read must have them; a block of no values (or of several pages) reads as
// an empty matrix.
bool HasValues(const FloatMatrixBlock& b)
{
    // The unsigned cast turns a negative page count into a huge one, so only 0 and 1 pages lead to
    // the pointer test.
    if (b.nRows > 0 && b.nCols > 0 && static_cast<uint32_t>(b.nPages) <= 1u)
        return b.pData != nullptr;
    return true;
}

// A null guess becomes an empty matrix, the same as a guess that was not given.
Matrix GuessMatrix(const FloatMatrixBlock* guess)
{
    return guess ? fillmiss::BlockToMatrix(*guess) : Matrix();
}

class VeltMCRImpl final : public VeltMCR {
public:
    // Runs in three stages: check the places and inputs, compute everything into locally owned
    // blocks, then either write a failure or hand all results over. The caller's output places
    // stay untouched until the outcome is known, so it never sees a partial result.
    int32_t Run(const FloatMatrixBlock* data, const FloatMatrixBlock* concGuess,
                const FloatMatrixBlock* specGuess, int32_t sensitivity, int32_t nonNegConc,
                int32_t nonNegSpec, int32_t closure, int32_t unimodality, FloatMatrixBlock** concBlocks,
                FloatMatrixBlock** specBlocks, FloatMatrixBlock* mcrSampleResiduals,
                FloatMatrixBlock* mcrVariableResiduals, FloatMatrixBlock* mcrTotalResiduals,
                FloatMatrixBlock* pcaSampleResiduals, FloatMatrixBlock* pcaVariableResiduals,
                FloatMatrixBlock* pcaTotalResiduals, int32_t* componentCount, void* /*reserved*/,
                FloatMatrixBlock* errorCode, const McrTextList* messages,
                const ProgressCallbacks* callbacks) override
    {
        // The order matters: these places are paired by position with the `ready` list at the end
        // of Run.
        FloatMatrixBlock* const singles[] = {mcrSampleResiduals, mcrVariableResiduals, mcrTotalResiduals,
                                             pcaSampleResiduals, pcaVariableResiduals, pcaTotalResiduals};
        bool placesOk = concBlocks && specBlocks && componentCount && errorCode;
        for (FloatMatrixBlock* p : singles)
            placesOk = placesOk && p;
        if (!placesOk || !data || !HasValues(*data) || (concGuess && !HasValues(*concGuess)) ||
            (specGuess && !HasValues(*specGuess))) {
            WriteFailure(kMcrBadArgument, concBlocks, specBlocks, singles, componentCount, errorCode);
            return kMcrBadArgument;
        }

        // A missing callback table becomes one with null entries, so the lambda has to test only
        // the entries. It keeps its own copy of the table.
        ProgressCallbacks cb = callbacks ? *callbacks : ProgressCallbacks{};
        mcr::ProgressFn progress = [cb](float fraction, const char* text) {
            if (cb.setprogpercent)
                cb.setprogpercent(&fraction);
            if (cb.setprogtext)
                cb.setprogtext(text);
            if (cb.pumpmessages)
                cb.pumpmessages();
        };

        // Declared outside the try block because the code after the handlers still needs them.
        int32_t code = kMcrOk;
        float counts[2] = {0, 0};
        Outputs pending;
        PendingBlock codeBlock;
        std::vector<std::string> texts;
        try {
            mcr::McrOutputs r =
                mcr::mcr4veltr(fillmiss::BlockToMatrix(*data), GuessMatrix(concGuess), GuessMatrix(specGuess),
                               sensitivity, nonNegConc, nonNegSpec, closure, unimodality, progress);
            code = r.errorCode;
            counts[0] = static_cast<float>(r.estimatedComp);
            counts[1] = static_cast<float>(r.numComp);
            // Blocks are built only for a finished analysis; another code from the computation
            // skips to the failure path with its counts kept.
            if (code == kMcrOk) {
                CellsToBlockArray(r.conc, pending.conc);
                CellsToBlockArray(r.spec, pending.spec);
                fillmiss::CellsToBlock(r.mcrResCalSamp, pending.mcrSamp.b);
                fillmiss::CellsToBlock(r.mcrResCalVar, pending.mcrVar.b);
                fillmiss::MatrixToBlock(r.mcrResCalTot, pending.mcrTot.b);
                fillmiss::CellsToBlock(r.pcaResCalSamp, pending.pcaSamp.b);
                fillmiss::CellsToBlock(r.pcaResCalVar, pending.pcaVar.b);
                fillmiss::MatrixToBlock(r.pcaResCalTot, pending.pcaTot.b);
                texts = std::move(r.wMsg);
                // Even the one-value code block is made here, inside the try block, so that
                // running out of memory can still be reported before the caller's places are
                // changed.
                fillmiss::MatrixToBlock(Matrix::Scalar(code), codeBlock.b);
            }
        } catch (const std::bad_alloc&) {
            // This handler must come before the general one, which would otherwise report lack of
            // memory as a failed calculation. Together they keep exceptions of the computation and
            // conversion from leaving Run.
            code = kMcrOutOfMemory;
        } catch (...) {
            code = kMcrCalculationFailed;
        }
        if (code != kMcrOk) {
            WriteFailure(code, concBlocks, specBlocks, singles, componentCount, errorCode,
                         code == kMcrGuessComponents ? counts : nullptr);
            return code;
        }

        // Every output is ready: hand them over (nothing below allocates).
        *errorCode = codeBlock.Release();
        *componentCount = pending.conc.count;
        *concBlocks = pending.conc.blocks.release();
        *specBlocks = pending.spec.blocks.release();
        // The arrays now belong to the caller. The counts are cleared only after conc.count has
        // been reported; that one number stands for both arrays, so conc and spec need equally
        // many cells.
        pending.conc.count = 0;
        pending.spec.count = 0;
        PendingBlock* const ready[] = {&pending.mcrSamp, &pending.mcrVar, &pending.mcrTot,
                                       &pending.pcaSamp, &pending.pcaVar, &pending.pcaTot};
        for (size_t k = 0; k < 6; ++k)
            *singles[k] = ready[k]->Release();
        // Texts come last, when all output places are filled. The strings die with this call, so
        // `append` must copy a text it wants to keep.
        if (messages && messages->append)
            for (size_t k = 0; k < texts.size() && k < 4; ++k)
                messages->append(messages->context, texts[k].c_str());
        return kMcrOk;
    }

private:
    // The code alone, or the code followed by the two `counts` when given.
    static void WriteFailure(int32_t code, FloatMatrixBlock** concBlocks, FloatMatrixBlock** specBlocks,
                             FloatMatrixBlock* const (&singles)[6], int32_t* componentCount,
                             FloatMatrixBlock* errorCode, const float* counts = nullptr) noexcept
    {
        // Tests each place for null, since it also serves the case where a required place is
        // missing. Old contents are overwritten, not released: the caller has to free earlier
        // results before reusing the places.
        if (concBlocks)
            *concBlocks = nullptr;
        if (specBlocks)
            *specBlocks = nullptr;
        if (componentCount)
            *componentCount = 0;
        for (FloatMatrixBlock* p : singles)
            if (p)
                *p = FloatMatrixBlock{};
        if (errorCode) {
            *errorCode = FloatMatrixBlock{};
            // Code 6 with counts 5 and 7 gives the row 6, 5, 7: the code, the estimate, the
            // guess's components.
            const int32_t n = counts ? 3 : 1;
            float* value = new (std::nothrow) float[static_cast<size_t>(n)];
            // If even this small allocation fails, errorCode stays an empty block and the return
            // value of Run alone carries the code.
            if (value) {
                value[0] = static_cast<float>(code);
                for (int32_t k = 1; k < n; ++k)
                    value[k] = counts[k - 1];
                *errorCode = FloatMatrixBlock{n, 1, 1, value};
            }
        }
    }
};

} // namespace

VeltMCR* VeltMCRFactory::m_pVeltMCR = nullptr;

// Does not throw on lack of memory: the pointer stays null and the next call tries again.
VeltMCR* VeltMCRFactory::create()
{
    if (!m_pVeltMCR)
        m_pVeltMCR = new (std::nothrow) VeltMCRImpl();
    return m_pVeltMCR;
}

void VeltMCRFactory::destroy()
{
    delete m_pVeltMCR;
    // Lets create() build a new object and makes a repeated destroy() a no-op, as deleting null
    // does nothing.
    m_pVeltMCR = nullptr;
}

} // namespace VeltMCRNs
