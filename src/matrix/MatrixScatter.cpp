// Scatter correction of a selection without a dialog: multiplicative scatter correction through
// the engine, extended multiplicative scatter correction through the EMSC library with a stored
// model. Both only apply a correction; building and storing models is the calculators' work.

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "engine/Msc.h"
#include "matrix/EMSCModelSource.h"
#include "matrix/Matrix.h"
#include "matrix/PretreatFrame.h"
#include "numeric/FloatArray.h"
#include "platform/emsc/VeltEMSCTrans.h"
#include "sets/Set.h"

#include <algorithm>

using namespace pretreat;

namespace {

// Flags of n positions: 1 for the positions (from 1) that are members of `set`, else 0.
std::vector<int32_t> PositionFlags(const CSet& set, int32_t n)
{
    std::vector<int32_t> flags = WorkVector<int32_t>(n, 0);
    for (int32_t i = 1; i <= n; ++i)
        if (set.HasMember(i))
            flags[size_t(i - 1)] = 1;
    return flags;
}

// The positions 1 .. n that are members of `set`, ascending, as floats.
std::vector<float> PositionList(const CSet* set, int32_t n)
{
    std::vector<float> v;
    if (!set)
        return v;
    for (int32_t i = 1; i <= n; ++i)
        if (set->HasMember(i))
            v.push_back(float(i));
    return v;
}

VeltEMSCNs::FloatArrayRec ListRecord(std::vector<float>& v)
{
    VeltEMSCNs::FloatArrayRec r;
    if (v.empty())
        return r;
    r.nDim1 = int32_t(v.size());
    r.nDim2 = 1;
    r.nDim3 = 1;
    r.aData = v.data();
    return r;
}

// A model spectrum matrix as a column-major record (channels, spectra, 1, values); absent (all
// zero) when the model has no such matrix or it holds no numbers. The values live in `store`.
VeltEMSCNs::FloatArrayRec SpectrumRecord(CEMSCModelSource& model, int32_t nMatrixId, CFloatArray& store)
{
    VeltEMSCNs::FloatArrayRec r;
    const CMatrix* pMatrix = model.FindResultMatrix(nMatrixId);
    if (!pMatrix || pMatrix->IsEmpty())
        return r;
    pMatrix->CopyToArray(&store, pMatrix->GetStartPln(), nullptr, nullptr);
    if (!store.IsValid() || !store.GetBuffer())
        return r;
    r.nDim1 = store.GetTotCols();
    r.nDim2 = store.GetTotRows();
    r.nDim3 = 1;
    r.aData = store.GetBuffer();
    return r;
}

} // namespace

int32_t CMatrix::DoSilentMSC(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnMSCType,
                             int32_t AnMSCMode, const CSet& ArTestSams, const CSet& ArOmitVars,
                             float AfMSCMean, float* ApfMSCMeanVar)
{
    constexpr const char* kTag = "CMatrix::DoSilentMSC";
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) ||
        !PRETREAT_CHECK_EXPR(ApfMSCMeanVar != nullptr, "ApfMSCMeanVar != NULL", kTag, 5) ||
        !CheckMemory(*this, kTag, 6))
        return PRETREAT_REFUSED;
    CSelectionBlock work(*this, ArCols, ArRows, AnPln);
    if (!work.Load(true, kTag, 7))
        return PRETREAT_REFUSED;
    const int32_t nRows = work.Rows(), nCols = work.Cols();
    const std::vector<int32_t> rowFlags = PositionFlags(ArTestSams, nRows);
    const std::vector<int32_t> colFlags = PositionFlags(ArOmitVars, nCols);
    // The reference goes back to the caller only with a corrected selection.
    std::vector<float> reference = WorkVector<float>(nCols);
    std::copy(ApfMSCMeanVar, ApfMSCMeanVar + nCols, reference.begin());
    float fMean = AfMSCMean;
    int32_t nStatus = MSC_STATUS_OK;
    // Flags that leave nothing out are not passed: the engine then takes its faster path.
    auto flagsOrNull = [](const std::vector<int32_t>& f) {
        return std::find(f.begin(), f.end(), 1) == f.end() ? nullptr : f.data();
    };
    MSCTRANS(work.Data(), nRows, nCols, AnMSCMode, AnMSCType, flagsOrNull(rowFlags), flagsOrNull(colFlags),
             fMean, reference.data(), nStatus);
    if (nStatus == MSC_STATUS_NO_MEMORY)
        throw CMemoryException();
    if (nStatus != MSC_STATUS_OK)
        return nStatus;
    work.Store();
    if (AnMSCMode == MSC_REF_COMPUTE)
        std::copy(reference.begin(), reference.end(), ApfMSCMeanVar);
    return PRETREAT_DONE;
}

int32_t CMatrix::DoSilentEMSC(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t /*AnMSCType*/,
                              int32_t /*AnMSCMode*/, const std::string& AsModelFileName)
{
    constexpr const char* kTag = "CMatrix::DoSilentEMSC";
    if (!CheckSelection(*this, ArCols, ArRows, AnPln, kTag) || !CheckMemory(*this, kTag, 5))
        return PRETREAT_REFUSED;
    CSelectionBlock work(*this, ArCols, ArRows, AnPln);
    if (!work.Load(true, kTag, 6))
        return PRETREAT_REFUSED;
    const int32_t nRows = work.Rows(), nCols = work.Cols();

    const EMSCModelLoader& loader = GetEMSCModelLoader();
    if (!PRETREAT_CHECK_EXPR(bool(loader), "an EMSC model loader is installed", kTag, 7))
        return PRETREAT_NOT_AVAILABLE;
    // File errors of the model pass to the caller; nothing has changed yet.
    std::unique_ptr<CEMSCModelSource> pModel = loader(AsModelFileName);
    if (!pModel)
        return PRETREAT_NOT_AVAILABLE;

    VeltEMSCNs::EMSCParams params;
    CFloatArray good, bad, ref, weights;
    params.goodSpectra = SpectrumRecord(*pModel, kEMSCGoodSpectraId, good);
    params.badSpectra = SpectrumRecord(*pModel, kEMSCBadSpectraId, bad);
    params.refSpectrum = SpectrumRecord(*pModel, kEMSCRefSpectrumId, ref);
    params.channelWeights = SpectrumRecord(*pModel, kEMSCChannelWeightsId, weights);
    const SEMSCOptions options = pModel->GetEMSCOptions();
    params.nOffsetTerm = options.nOffsetTerm;
    params.nChannelTerm = options.nChannelTerm;
    params.nSqChannelTerm = options.nSqChannelTerm;
    params.nSqSpectrumTerm = options.nSqSpectrumTerm;
    params.nSlopeTerm = options.nSlopeTerm;
    params.nNumReweightings = options.nNumReweightings;
    params.fGoodSpectraWeight = options.fGoodSpectraWeight;
    params.fBadSpectraWeight = options.fBadSpectraWeight;
    // Only the positions that exist in the selection are handed on, and counted.
    std::vector<float> omitted = PositionList(pModel->GetVarSet(), nCols);
    CSet testSams;
    std::vector<float> tests = PositionList(&pModel->GetTestSamSet(testSams), nRows);
    params.omittedVars = ListRecord(omitted);
    params.testSamples = ListRecord(tests);

    VeltEMSCNs::FloatArrayRec in;
    in.nDim1 = nCols;
    in.nDim2 = nRows;
    in.nDim3 = 1;
    in.aData = work.Data();
    VeltEMSCNs::FloatArrayRec out;
    int32_t nStatus = 0;
    VeltEMSCNs::VeltEMSCTrans* pEmsc = VeltEMSCNs::VeltEMSCTransFactory::create();
    if (!pEmsc)
        return PRETREAT_NOT_AVAILABLE;
    pEmsc->Run(&in, &params, &out, &nStatus);
    if (nStatus == VeltEMSCNs::EMSC_STATUS_NO_MEMORY)
        throw CMemoryException();
    if (nStatus != VeltEMSCNs::EMSC_STATUS_OK)
        return nStatus;
    if (!out.aData || out.nDim1 != nCols || out.nDim2 != nRows)
        return PRETREAT_BAD_RESULT;
    const CFloatArray result(out.aData, out.nDim2, out.nDim1);
    UpdateFromArray(&result, AnPln, &ArRows, &ArCols);
    return PRETREAT_DONE;
}
