// Value blocks handed to the plug-in libraries: the first byte chooses the library (fill-missing,
// curve resolution, K-means), the next bytes the block's stated sizes and the options, the rest
// its values (missing markers, infinities and NaNs included). A library refuses what it cannot
// use with its status; it never reads past the values it was given.

#include "FuzzSupport.h"

#include "plugins/cluster/ClusterInterface.h"
#include "plugins/fillmissing/FillMissingInterface.h"
#include "plugins/mcr/McrInterface.h"

#include <exception>
#include <vector>

namespace {

// Stated sizes: mostly 1 to 8, sometimes 0 or negative.
int32_t Size(uint8_t b)
{
    const int32_t v = b % 11;
    return v <= 8 ? v : (v == 9 ? 0 : -1);
}

// The block's values: exactly what its stated sizes promise (none for a size below 1).
struct SBlock {
    FloatMatrixBlock block;
    std::vector<float> values;

    SBlock(fuzz::CInput& in, int32_t nRows, int32_t nCols, int32_t nPages)
    {
        const size_t n = nRows > 0 && nCols > 0 ? size_t(nRows) * size_t(nCols) : 0;
        values.resize(n);
        for (float& v : values) {
            const uint8_t kind = in.Byte();
            v = kind < 8 ? kBlockMissingMarker : in.Float();
        }
        block = FloatMatrixBlock{nCols, nRows, nPages, n > 0 ? values.data() : nullptr};
    }
};

void FillMissing(fuzz::CInput& in)
{
    const int32_t r = Size(in.Byte()), c = Size(in.Byte()), pages = int32_t(in.Byte() % 3);
    const uint8_t opt = in.Byte();
    SBlock b(in, r, c, pages);
    auto* pObject = VeltFillMissingNs::VeltFillMissingFactory::create();
    if (!pObject)
        fuzz::Finding("no fill-missing object");
    FloatMatrixBlock filled, code;
    const int32_t status = pObject->Run(&b.block, kBlockMissingMarker, opt & 1, (opt & 2) != 0,
                                        (opt & 4) != 0, &filled, nullptr, &code);
    if (status == VeltFillMissingNs::kFillMissingOk &&
        (filled.nRows != r || filled.nCols != c || (r > 0 && c > 0 && filled.pData == nullptr)))
        fuzz::Finding("a filled table of another size");
    FreeBlockData(filled);
    FreeBlockData(code);
}

void Resolution(fuzz::CInput& in)
{
    const int32_t r = Size(in.Byte()) + 2, c = Size(in.Byte()) + 2;
    const uint8_t opt = in.Byte();
    SBlock data(in, r, c, 1);
    FloatMatrixBlock empty;
    std::vector<float> guessValues;
    FloatMatrixBlock guess;
    if (opt & 0x30) {
        const int32_t k = 1 + (opt >> 6);
        const bool bConc = (opt & 0x10) != 0;
        SBlock g(in, bConc ? r : k, bConc ? k : c, 1);
        guessValues = g.values;
        guess = g.block;
        guess.pData = guessValues.empty() ? nullptr : guessValues.data();
    }
    auto* pObject = VeltMCRNs::VeltMCRFactory::create();
    if (!pObject)
        fuzz::Finding("no curve-resolution object");
    FloatMatrixBlock* conc = nullptr;
    FloatMatrixBlock* spec = nullptr;
    FloatMatrixBlock res[6], code;
    int32_t count = 0;
    const int32_t status = pObject->Run(
        &data.block, (opt & 0x10) ? &guess : &empty, (opt & 0x20) && !(opt & 0x10) ? &guess : &empty,
        1 + (opt & 3), (opt >> 2) & 1, (opt >> 3) & 1, (opt >> 4) & 1, (opt >> 5) & 1, &conc, &spec, &res[0],
        &res[1], &res[2], &res[3], &res[4], &res[5], &count, nullptr, &code, nullptr, nullptr);
    if (status != VeltMCRNs::kMcrOk && (conc != nullptr || spec != nullptr || count != 0))
        fuzz::Finding("a failed resolution hands back results");
    VeltMCRNs::FreeBlockArray(conc, count);
    VeltMCRNs::FreeBlockArray(spec, count);
    for (auto& b : res)
        FreeBlockData(b);
    FreeBlockData(code);
}

void Clusters(fuzz::CInput& in)
{
    const int32_t r = Size(in.Byte()), c = Size(in.Byte());
    const int32_t k = int32_t(in.Byte() % 6) - 1;
    const int32_t passes = int32_t(in.Byte() % 4);
    const char distance = "ebcauxsk"[in.Byte() % 8];
    std::vector<int32_t> ids(size_t(r > 0 ? r : 0));
    for (int32_t& id : ids)
        id = int32_t(in.Byte() % 8) - 1;
    SBlock b(in, r, c, 1);
    float total = 0.0f;
    try {
        (void)VeltKMeanCluster(k, &b.block, passes, 'a', distance, ids.empty() ? nullptr : ids.data(),
                               &total);
    } catch (const std::exception&) {
        // ClusterError or std::bad_alloc: the library's documented refusals
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce();
    fuzz::CInput in(data, size);
    switch (in.Byte() % 3) {
    case 0:
        FillMissing(in);
        break;
    case 1:
        Resolution(in);
        break;
    default:
        Clusters(in);
        break;
    }
    return 0;
}
