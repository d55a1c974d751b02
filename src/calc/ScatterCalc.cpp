/*
 * Runs the two scatter corrections on a private copy of the analysed X data and turns their status
 * codes into message texts. Both runs copy and check the data, mark test samples and omitted
 * variables by position, call the external routine and show a warning when its status is not a
 * success. MSC hands its buffer straight to the model routine. EMSC goes through a replaceable
 * factory, packs rows and spectra into column-by-column records, then puts corrected rows and
 * coefficients back at their original row positions and saves them as numbered result matrices.
 */
#include "calc/ScatterCalc.h"

#include "calc/CalcFrame.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "base/StringTable.h"
#include "engine/Msc.h"
#include "platform/UserHooks.h"

#include <array>
#include <vector>

namespace emsclib {

namespace {

// Shared by every EMSC run in the process and changed without a lock, so a replacement should not
// overlap a run. It starts non-null and InstallFactory keeps it so, which is why callers can call
// through it untested; the object it yields may still be null.
EmscCreateFn g_factory = &VeltEMSCNs::VeltEMSCTransFactory::create;

} // namespace

EmscCreateFn LibraryFactory()
{
    return &VeltEMSCNs::VeltEMSCTransFactory::create;
}

EmscCreateFn CurrentFactory()
{
    return g_factory;
}

EmscCreateFn InstallFactory(EmscCreateFn factory)
{
    EmscCreateFn old = g_factory;
    // A null argument selects the library's factory instead of being stored. The returned old
    // value lets nested replacements be undone in reverse order, as CScopedFactory does.
    g_factory = factory ? factory : LibraryFactory();
    return old;
}

} // namespace emsclib

namespace {

/// The text of an MSC status 8.
constexpr uint32_t IDS_NO_MSC_SOLUTION = 11723;

const SStringEntry kStrings[] = {
    {IDS_NO_MSC_SOLUTION, "No MSC solution was found"},
};

// The EMSC texts are constants used directly, not entries of the string table, so they need no
// registration.
constexpr const char* kNoEMSCSolution =
    "No EMSC solution was found: the model terms are not determined by the data\n(too few channels, "
    "collinear terms or a spectrum without slope).\nThe results were not saved.";
constexpr const char* kEMSCBadInput =
    "The EMSC correction cannot use the given spectra or options.\nThe results were not saved.";
constexpr const char* kEMSCWrongOutput =
    "The EMSC library returned corrected data of another size than the data given to it.\nThe results "
    "were not saved.";

std::string GetStr(uint32_t nId)
{
    return GetCalcString(nId);
}

void ShowWarning(const std::string& text)
{
    ShowCalcWarning(text);
}

// The used positions (from 1) of the result numbers in `set`, among the samples not kept out.
std::vector<int32_t> UsedSampleFlags(CResData& res, const CSet& set)
{
    // Holds one 0 or 1 per used sample, in sample order, not the positions themselves. With 4
    // samples, sample 2 kept out and `set` = {3}, the result is {0, 1, 0}: sample 3 is the second
    // used sample.
    std::vector<int32_t> flags;
    const CSet& kept = res.GetKeepOutSamSet();
    for (int32_t n = 1; n <= res.GetNumSam(); ++n)
        if (!kept.HasMember(n))
            flags.push_back(set.HasMember(n) ? 1 : 0);
    return flags;
}

// A copy of the analysed data, or null after the failed checks.
std::unique_ptr<CFloatArray> CopyAnalysedX(const CFloatArray* pX, const char* sClass)
{
    if (!VCHECK_EXPR(pX != nullptr, "m_pafPreliminaryXRaw != NULL",
                     (std::string(sClass) + "::RunAnalysis-2").c_str()))
        return nullptr;
    auto p = std::make_unique<CFloatArray>(*pX);
    // A null buffer is accepted when the array has no elements, so empty data passes this check.
    if (!VCHECK_EXPR(p->GetBuffer() != nullptr || p->GetNumElements() == 0, "pfRawData != NULL",
                     (std::string(sClass) + "::RunAnalysis-3").c_str()))
        return nullptr;
    return p;
}

// A spectrum option array as a record {columns, rows, 1, floats} in `store`; absent unless marked
// valid.
FloatArrayRec SpectrumRec(const CFloatArray& a, std::vector<float>& store)
{
    FloatArrayRec r;
    if (!a.IsValid() || a.Rows() < 1 || a.Cols() < 1 || !a.GetBuffer())
        return r;
    // The record will point into `store`, so the caller must keep `store` alive and unresized for
    // as long as the record is in use.
    store.resize(size_t(a.GetNumElements()));
    size_t k = 0;
    // Values are laid out column by column, whatever the array's own storage order. With 2 rows
    // and 3 columns, a(1, 2) lands at 2 * 2 + 1 = 5.
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t i = 0; i < a.Rows(); ++i)
            store[k++] = a(i, c);
    r.nDim1 = a.Cols();
    r.nDim2 = a.Rows();
    r.nDim3 = 1;
    r.aData = store.data();
    return r;
}

// The same record with floats of its own (freed by CResEMSCData::FreeArrayRec).
FloatArrayRec OwnedSpectrumRec(const CFloatArray& a)
{
    std::vector<float> store;
    FloatArrayRec r = SpectrumRec(a, store);
    if (!r.aData)
        return FloatArrayRec{};
    // The local `store` dies on return, so the floats are copied to a heap block that the receiver
    // of the record has to free.
    r.aData = new float[store.size()];
    std::copy(store.begin(), store.end(), r.aData);
    return r;
}

// Wraps a list of n numbers as a record {n, 1, 1}; {2, 5, 9} gives sizes 3, 1, 1. The floats still
// belong to `v`, which must outlive the record, and an empty list gives a default record without
// data.
FloatArrayRec ListRec(std::vector<float>& v)
{
    FloatArrayRec r;
    if (v.empty())
        return r;
    r.nDim1 = int32_t(v.size());
    r.nDim2 = 1;
    r.nDim3 = 1;
    r.aData = v.data();
    return r;
}

// Tests for non-zero sizes only, so a negative size passes; callers that loop over or save the
// data test the sign themselves.
bool HasSizes(const FloatArrayRec& r)
{
    return r.nDim1 != 0 && r.nDim2 != 0 && r.nDim3 != 0 && r.aData != nullptr;
}

// Creates matrix nID of the result nWidth columns wide when the catalogue's matrix is narrower
// (coefficients of several background spectra), with the catalogue's other sizes and kinds.
void EnsureWidth(CResData& res, int32_t nID, int32_t nWidth)
{
    // A matrix the result already has is left as it is, whatever its width.
    if (res.FindResultMatrix(nID))
        return;
    // Serves only as a pattern for sizes and attributes and is dropped on return. When it is
    // already wide enough, nothing is added to the result here.
    std::unique_ptr<CMatrix> t = res.CreateResultMatrix(nID);
    if (!t || t->GetWidth() >= nWidth)
        return;
    auto m = std::make_unique<CMatrix>(nWidth, t->GetHeight(), t->GetDepth(), t->GetDataSequence(),
                                       MDS_MEMORY, CNameList(), CNameList(), CNameList());
    m->Initialize();
    m->SetMatrixId(nID);
    m->SetName(t->GetName());
    m->SetMatrixCategory(t->GetMatrixCategory());
    m->SetValidationType(t->GetValidationType());
    m->SetMatrixFlag(t->GetMatrixFlag());
    m->SetStartCol(t->GetStartCol());
    m->SetStartRow(t->GetStartRow());
    m->SetStartPln(t->GetStartPln());
    m->SetColKind(t->GetColKind());
    m->SetRowKind(t->GetRowKind());
    m->SetPlnKind(t->GetPlnKind());
    // The replacement is built by hand, so the rows kept out in the result have to be marked on it
    // explicitly.
    if (CSet kept = res.GetKeepOutSet(m->GetRowKind()); !kept.IsEmpty())
        m->KeepOutRowVectors(kept);
    res.GetMatrixList().push_back(std::move(m));
}

// Releases a coefficient block however the run ends.
struct SCoefficientBlock {
    FloatArrayRec* p = nullptr;
    SCoefficientBlock() = default;
    SCoefficientBlock(const SCoefficientBlock&) = delete;
    SCoefficientBlock& operator=(const SCoefficientBlock&) = delete;
    // Also runs with `p` still null when no block was handed over. Copying is disabled because two
    // holders of one block would release it twice.
    ~SCoefficientBlock() { VeltEMSCNs::FreeCoefficientBlock(p); }
};

} // namespace

// Registers the general calculation texts along with the MSC one, since the status messages draw
// on both.
void RegisterScatterCalcStrings()
{
    RegisterCalcStrings();
    RegisterStrings(kStrings);
}

// --- MSC ---------------------------------------------------------------------------------------------

CResMSCCalc::~CResMSCCalc() = default;

std::string CResMSCCalc::GetStatusMessage(int32_t nStatus, int32_t nExtra)
{
    switch (nStatus) {
    case MSC_STATUS_OK:
        return GetStr(IDS_CALC_SUCCESS);
    case MSC_STATUS_BAD_ARGS:
        return GetStr(IDS_CALC_ERROR);
    case MSC_STATUS_SAVE_FAILED:
    case MSC_STATUS_LOAD_FAILED: {
        // The failing callback reported a memory, internal or other error rather than a file error.
        if (nExtra == 100)
            return GetStr(IDS_CALC_MEMORY_MANAGEMENT);
        if (nExtra == 101)
            return GetStr(IDS_CALC_INTERNAL);
        // Codes from 1000 up carry a file-exception cause shifted by 1000: 1003 is cause 3, whose
        // text is inserted in the file message. Other codes below 1000, such as 102, have no cause
        // to decode.
        if (nExtra < 1000)
            return GetStr(IDS_CALC_UNKNOWN);
        std::string sCause;
        FileExceptionCause2Str(nExtra - 1000, sCause);
        return StrFormat(GetStr(IDS_CALC_FILE).c_str(), sCause.c_str());
    }
    case MSC_STATUS_NO_MEMORY:
        return GetStr(IDS_CALC_MEMORY_BUFFERS);
    case MSC_STATUS_NO_SOLUTION:
        return GetStr(IDS_NO_MSC_SOLUTION);
    default:
        return GetStr(IDS_CALC_UNKNOWN_CODE);
    }
}

bool CResMSCCalc::RunAnalysis()
{
    const int32_t nVars = GetNumUsedMainXVar();
    const int32_t nSams = GetNumUsedSam();
    m_pCorrectedX = CopyAnalysedX(GetPreliminaryXRaw(), "CResMSCData");
    if (!m_pCorrectedX)
        return false;
    // The routine gets a bare pointer and two counts, so the array must match them exactly and
    // must not be transposed, or values would be read as belonging to other samples or variables.
    if (!VCHECK_EXPR(m_pCorrectedX->Rows() == nSams && m_pCorrectedX->Cols() == nVars &&
                         !m_pCorrectedX->IsTransposed(),
                     "pCorrectedX has the used samples by the used main X variables",
                     "CResMSCData::RunAnalysis-3"))
        return false;
    const std::unique_ptr<CSet> pTest = GetTestSamSet();
    const std::vector<int32_t> samFlags = UsedSampleFlags(*this, *pTest);
    std::vector<int32_t> varFlags(size_t(nVars), 0);
    // m_OmittedVarSet counts variables from 1 while the flag array counts from 0; omitting
    // variable 3 sets varFlags[2].
    for (int32_t j = 1; j <= nVars; ++j)
        varFlags[size_t(j - 1)] = m_OmittedVarSet.HasMember(j) ? 1 : 0;
    int32_t nStatus = 0, nExtra = 0;
    MSCMODEL(m_pCorrectedX->GetBuffer(), nSams, nVars, m_nResultType, m_nModelType, samFlags.data(),
             varFlags.data(), nStatus, nExtra);
    const std::string sMsg = GetStatusMessage(nStatus, nExtra);
    // After a failure the copy stays in m_pCorrectedX, so the return value, not a non-null
    // GetCorrectedX, tells whether the data were corrected.
    if (nStatus != 0) {
        ShowWarning(sMsg);
        return false;
    }
    return true;
}

// --- EMSC --------------------------------------------------------------------------------------------

CResEMSCCalc::~CResEMSCCalc() = default;

std::string CResEMSCCalc::GetStatusMessage(int32_t nStatus)
{
    switch (nStatus) {
    case VeltEMSCNs::EMSC_STATUS_OK:
        return GetStr(IDS_CALC_SUCCESS);
    case VeltEMSCNs::EMSC_STATUS_BAD_INPUT:
        return kEMSCBadInput;
    case VeltEMSCNs::EMSC_STATUS_NO_MEMORY:
        return GetStr(IDS_CALC_MEMORY_BUFFERS);
    case VeltEMSCNs::EMSC_STATUS_NO_SOLUTION:
        return kNoEMSCSolution;
    case EMSC_STATUS_WRONG_OUTPUT:
        return kEMSCWrongOutput;
    default:
        return GetStr(IDS_CALC_UNKNOWN_CODE);
    }
}

bool CResEMSCCalc::RunAnalysis()
{
    CHourglass wait;
    const int32_t nVars = GetNumUsedMainXVar();
    m_pCorrectedX = CopyAnalysedX(GetPreliminaryXRaw(), "CResEMSCData");
    if (!m_pCorrectedX)
        return false;
    CFloatArray& X = *m_pCorrectedX;
    const int32_t nRows = X.Rows();
    if (!VCHECK_EXPR(X.Cols() == nVars, "pCorrectedX->Cols() == nVars", "CResEMSCData::RunAnalysis-3"))
        return false;

    // The rows given to the library: every row whose sample is not kept out of the transformation.
    std::vector<int32_t> inRows;
    // `inRows` maps a packed input row to its row in X, both from 0, while the set counts from 1.
    // With 5 rows and sample 2 kept out it is {0, 2, 3, 4} and nIn is 4. Everything that comes
    // back from the library is placed through this map.
    for (int32_t i = 0; i < nRows; ++i)
        if (!KeptOutOfTransSamSet.HasMember(i + 1))
            inRows.push_back(i);
    const int32_t nIn = int32_t(inRows.size());
    std::vector<float> input(size_t(nIn) * size_t(nVars));
    for (int32_t c = 0; c < nVars; ++c)
        for (int32_t k = 0; k < nIn; ++k)
            input[size_t(c) * nIn + k] = X(inRows[size_t(k)], c);
    FloatArrayRec in{nVars, nIn, 1, input.data()};

    // The settings: those of the used model when one is named.
    CSet testSams, omitted;
    // A named model replaces the spectra, options, test samples and omitted variables together, so
    // its settings are not mixed with the result's own. Matrices 153 to 156 are the numbers under
    // which a successful run saves its spectra below.
    if (!m_sUsedMSCModelFileName.empty()) {
        if (!m_pUsedEMSCModel)
            OpenModel(1);
        if (!m_pUsedEMSCModel)
            return false;
        GetUsedModelMatrix(m_RefSpectrum, 153);
        GetUsedModelMatrix(m_GoodSpectra, 154);
        GetUsedModelMatrix(m_BadSpectra, 155);
        GetUsedModelMatrix(m_ChannelWeights, 156);
        m_Options = m_pUsedEMSCModel->GetOptions();
        testSams = *m_pUsedEMSCModel->GetTestSamSet();
        omitted = m_pUsedEMSCModel->GetVarSet();
    } else {
        // The own test samples as positions among the used samples.
        const std::vector<int32_t> flags = UsedSampleFlags(*this, *GetTestSamSet());
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i])
                testSams.Add(int32_t(i) + 1);
        omitted = m_OmittedVarSet;
    }
    // Test samples as row positions of the input (rows kept out of the transformation skipped).
    std::vector<float> testList, omitList;
    // With inRows {0, 2, 3, 4} and test sample 3, k = 1 matches because 2 + 1 = 3, and the library
    // is given position 2. Positions count from 1 and are passed as floats because the records
    // hold floats.
    for (int32_t k = 0; k < nIn; ++k)
        if (testSams.HasMember(inRows[size_t(k)] + 1))
            testList.push_back(float(k + 1));
    for (int32_t j = 1; j <= nVars; ++j)
        if (omitted.HasMember(j))
            omitList.push_back(float(j));

    // The members own their floats from an earlier run, so these must be released before the
    // records are overwritten.
    FreeArrayRec(GoodSpectraRec);
    FreeArrayRec(BadSpectraRec);
    GoodSpectraRec = OwnedSpectrumRec(m_GoodSpectra);
    BadSpectraRec = OwnedSpectrumRec(m_BadSpectra);
    // These stores back the records in `params`, so they have to live until the spectra have been
    // saved after the run.
    std::vector<float> refStore, weightStore;
    VeltEMSCNs::EMSCParams params;
    params.goodSpectra = GoodSpectraRec;
    params.badSpectra = BadSpectraRec;
    params.refSpectrum = SpectrumRec(m_RefSpectrum, refStore);
    params.channelWeights = SpectrumRec(m_ChannelWeights, weightStore);
    params.nOffsetTerm = m_Options.nOffsetTerm;
    params.nChannelTerm = m_Options.nChannelTerm;
    params.nSqChannelTerm = m_Options.nSqChannelTerm;
    params.nSqSpectrumTerm = m_Options.nSqSpectrumTerm;
    params.nSlopeTerm = m_Options.nSlopeTerm;
    params.nNumReweightings = m_Options.nNumReweightings;
    params.fGoodSpectraWeight = m_Options.fGoodSpectraWeight;
    params.fBadSpectraWeight = m_Options.fBadSpectraWeight;
    params.omittedVars = ListRec(omitList);
    params.testSamples = ListRec(testList);

    FloatArrayRec out;
    SCoefficientBlock coefs;
    // Starting from a failure status makes a null object from the factory end in the bad-input
    // message.
    int32_t nStatus = VeltEMSCNs::EMSC_STATUS_BAD_INPUT;
    VeltEMSCNs::VeltEMSCTrans* pEmsc = emsclib::CurrentFactory()();
    if (pEmsc)
        pEmsc->RunWithCoefficients(&in, &params, &out, &nStatus, &coefs.p);
    // The copy-back below indexes `out` by nVars and nIn, so a reported success with other sizes
    // must be rejected before X is touched. A third size of 0 counts as 1.
    if (nStatus == VeltEMSCNs::EMSC_STATUS_OK &&
        (!out.aData || out.nDim1 != nVars || out.nDim2 != nIn || (out.nDim3 != 1 && out.nDim3 != 0)))
        nStatus = EMSC_STATUS_WRONG_OUTPUT;
    if (nStatus != VeltEMSCNs::EMSC_STATUS_OK) {
        ShowWarning(GetStatusMessage(nStatus));
        return false;
    }

    // The spectra the correction used.
    for (auto [nID, pRec] : {std::pair{153, &params.refSpectrum},
                             {156, &params.channelWeights},
                             {155, &params.badSpectra},
                             {154, &params.goodSpectra}}) {
        const FloatArrayRec& r = *pRec;
        if (HasSizes(r) && r.nDim1 > 0 && r.nDim2 > 0)
            SaveResultMatrix(nID, r.aData, r.nDim2, r.nDim1, r.nDim2, r.nDim1, r.nDim3);
    }
    // The corrected rows back into their places.
    for (int32_t c = 0; c < nVars; ++c)
        for (int32_t k = 0; k < nIn; ++k)
            X(inRows[size_t(k)], c) = out.aData[size_t(c) * nIn + k];
    // The coefficients, one row per sample of the corrected data (missing for the samples kept out
    // of the transformation).
    if (coefs.p) {
        for (int32_t t = 0; t < VeltEMSCNs::EMSC_COEF_COUNT; ++t) {
            const FloatArrayRec& r = coefs.p[t];
            // A coefficient kind that is absent or does not have one row per input row is skipped,
            // and the others are still saved.
            if (!HasSizes(r) || r.nDim1 < 1 || r.nDim2 != nIn)
                continue;
            // With nRows = 5, nIn = 4 and sample 2 kept out, the value for c = 1, k = 1 moves from
            // 1 * 4 + 1 = 5 to 1 * 5 + 2 = 7, and position 6 stays missing.
            std::vector<float> full(size_t(nRows) * size_t(r.nDim1), fMissing);
            for (int32_t c = 0; c < r.nDim1; ++c)
                for (int32_t k = 0; k < nIn; ++k)
                    full[size_t(c) * nRows + size_t(inRows[size_t(k)])] = r.aData[size_t(c) * nIn + k];
            if (nRows < 1)
                continue;
            // Must come before the save, so that a matrix wide enough for all columns of this kind
            // is in place. Kind t goes to matrix 146 + t.
            EnsureWidth(*this, 146 + t, r.nDim1);
            SaveResultMatrix(146 + t, full.data(), nRows, r.nDim1, nRows, r.nDim1, r.nDim3);
        }
    }
    return true;
}
