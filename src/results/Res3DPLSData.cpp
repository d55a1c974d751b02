/*
 * Carries a three-way PLS calibration from the unfolded raw data to stored result matrices, and
 * reads back and describes such a result. InitAnalysis has to come first, because it fills the
 * input matrices and hands the data set, the primary counts and the sets to the model. RunAnalysis
 * then passes the used data and the model's settings to the library, and StoreResults fetches the
 * outcome block by block, as a table of ids directs. A run counts only as a whole: the first
 * failed fetch, a stop or an exception makes DropRunResults clear what was stored. The matrix
 * broker supplies the plane numbers for blocks of several planes, so it must exist before results
 * are stored.
 */
#include "results/Res3DPLSData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "engine/Callbacks.h"
#include "kernels/ColumnStats.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "results/ModelSteps.h"
#include "results/NplsLibrary.h"
#include "results/Res3DPredData.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/SAQueue.h"
#include "store/User.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>

namespace {

// Takes the text from the string the function fills and ignores the pointer it returns. The string
// comes back by value, so a c_str() taken inside a StrFormat argument stays valid until that whole
// call is finished.
std::string Text(const char* (*fn)(int32_t, std::string&), int32_t n)
{
    std::string s;
    fn(n, s);
    return s;
}

/// How a fetched result is stored.
enum class EStore { PerComponent, OnePlane, AllPlanes, ZerosWhenEmpty, LeadingZero, CrossValidationOnly };

// One row of the fetch table: the id asked of the library, the id under which the answer is kept
// here, and the way it is stored. For example {132, 39, PerComponent} asks for 132 and appends its
// blocks to list 39, the B matrices. The two numberings are independent, so an id from one must
// not be used in the other.
struct SFetch {
    int32_t nLibId;
    int32_t nMatrixId;
    EStore eStore;
};

// The results of the calibration, in the order they are fetched and stored.
constexpr SFetch kFetches[] = {
    {132, 39, EStore::PerComponent},
    {106, 42, EStore::PerComponent},
    {201, 1, EStore::OnePlane},
    {101, 30, EStore::OnePlane},
    {102, 31, EStore::OnePlane},
    {103, 29, EStore::OnePlane},
    {104, 28, EStore::OnePlane},
    {105, 136, EStore::OnePlane},
    {107, 33, EStore::OnePlane},
    {313, 45, EStore::AllPlanes},
    {314, 46, EStore::AllPlanes},
    {118, 15, EStore::AllPlanes},
    {119, 16, EStore::AllPlanes},
    {120, 17, EStore::OnePlane},
    {121, 18, EStore::OnePlane},
    {108, 11, EStore::OnePlane},
    {109, 12, EStore::OnePlane},
    {110, 13, EStore::OnePlane},
    {111, 14, EStore::OnePlane},
    {137, 47, EStore::OnePlane},
    {141, 48, EStore::OnePlane},
    {130, 2, EStore::OnePlane},
    {124, 21, EStore::OnePlane},
    {125, 22, EStore::OnePlane},
    {122, 19, EStore::OnePlane},
    {123, 20, EStore::OnePlane},
    {312, 38, EStore::AllPlanes},
    {304, 50, EStore::AllPlanes},
    {311, 37, EStore::PerComponent},
    {134, 40, EStore::ZerosWhenEmpty},
    {133, 43, EStore::ZerosWhenEmpty},
    {316, 51, EStore::AllPlanes},
    {143, 137, EStore::OnePlane},
    {144, 138, EStore::OnePlane},
    {145, 139, EStore::OnePlane},
    {146, 140, EStore::OnePlane},
    {112, 141, EStore::LeadingZero},
    {113, 142, EStore::LeadingZero},
    {126, 35, EStore::AllPlanes},
    {127, 36, EStore::OnePlane},
    {117, 26, EStore::OnePlane},
    {128, 23, EStore::CrossValidationOnly},
    {129, 24, EStore::CrossValidationOnly},
    {202, 7, EStore::AllPlanes},
    {131, 8, EStore::OnePlane},
    {135, 52, EStore::OnePlane},
    {136, 53, EStore::OnePlane},
    // One plane per response: every plane is stored.
    {315, 25, EStore::AllPlanes},
    {139, 49, EStore::OnePlane},
    {147, 9, EStore::OnePlane},
    {148, 10, EStore::OnePlane},
    {149, 144, EStore::OnePlane},
    {150, 145, EStore::OnePlane},
    {151, 6, EStore::OnePlane},
};

/// A block the library handed out, released on scope exit.
struct SOwnedBlock {
    // Starts zeroed because the destructor runs on every way out, including a fetch that filled in
    // nothing. Do not copy this holder: both copies would release the same block.
    NPLSArray b{};
    ~SOwnedBlock() { FreeBlockData(b); }
};

// The counterpart for a per-component result, where the library hands out an array of blocks.
// Pointer and count are released together, so neither may be changed between the fetch and the end
// of the scope.
struct SOwnedArray {
    NPLSArray* p = nullptr;
    int32_t n = 0;
    ~SOwnedArray() { VeltNPLSNs::FreeBlockArray(p, n); }
};

// A block counts as filled only when all three sides are positive and it has data; a 5 x 0 x 1
// block is empty even with a pointer set.
bool HasValues(const NPLSArray& b)
{
    return b.nRows > 0 && b.nCols > 0 && b.nPages > 0 && b.pData != nullptr;
}

} // namespace

// --- stored object -----------------------------------------------------------------------------------

void CRes3DPxxData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CRes3DPxxData::UseChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CRes3DPxxData::UseChunk-2"))
        return;
    // The base goes first because it restores the primary sets that are copied into the model
    // below.
    CRes3DData::UseChunk(ApChunk, ApSAQueue);
    // The descriptor's place depends on the format number of the stored image: format 17 gives
    // offset 21844, format 18 and above 26980. A fixed offset would read older images from the
    // wrong place.
    m_Model.UseChunk(ApChunk + SubclassOffset(ApSAQueue->GetFormatNumber()), ApSAQueue);
    // The model holds its own copies of both primary sets, so they are filled from the base's
    // here, just as InitAnalysis does for a new result.
    m_Model.SetPriXVarSet(m_PriXVarSet);
    m_Model.SetKeepOutPriXVarSet(m_KeepOutPriXVarSet);
}

// --- texts ------------------------------------------------------------------------------------------

void CRes3DPxxData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CRawPxxData::BuildSpecificObjectInfo-1"))
        return;
    CRes3DData::BuildSpecificObjectInfo(AplText);
    auto add = [&](const std::string& s) { AplText->push_back(s); };
    add(StrFormat("Calibration Method: %s",
                  Text(&RegressionMethod2Str, m_Model.GetCalibrationMethod()).c_str()));
    add(StrFormat("Validation Method:  %s",
                  Text(&ValidationMethod2Str, m_Model.GetValidationMethod()).c_str()));
    add(StrFormat("Model Size:         %s", Text(&ModelSize2Str, m_nModelSize).c_str()));
    add(" ");
    add(StrFormat("Number of Calibration Samples: %4ld", static_cast<long>(m_Model.GetNumCalSam())));
    // Cross validation has no separate test samples, so the line shows a fixed 0 instead of the
    // model's test count.
    if (m_Model.GetValidationMethod() == VAL_METHOD_CROSS)
        add("Number of Validation Samples:  0");
    else
        add(StrFormat("Number of Validation Samples:  %4ld", static_cast<long>(m_Model.GetNumTestSam())));
    add(m_Model.GetCenteringMethod() == MC_MEAN ? "Data is Centered" : "Data is Not Centered");
    add(StrFormat("Number of PCs Calculated:      %4ld", static_cast<long>(m_Model.GetNumPCs())));
    add(StrFormat("Suggested Number of PCs:       %4ld", static_cast<long>(m_Model.GetSuggestedNumPCs())));
    BuildDataSetInfo(AplText, false, false);
    add(" ");
    add("Raw Data Used For Y");
    add(" ");
    add(StrFormat("   Name: %s", CKestFile::SplitTitle(m_Model.GetYDataName()).c_str()));
    add(StrFormat("   Type: %s", m_Model.GetYDataType().c_str()));
    add(StrFormat("   Size: %ld  Y-Variables ", static_cast<long>(GetNumYVar())));
    add(" ");
    add(StrFormat("   Y-Variable Set:     %s [%ld]", m_YVarSet.GetSetName().c_str(),
                  static_cast<long>(m_YVarSet.GetSize())));
    if (!m_bInfoNoKeptOut) {
        if (m_KeepOutYVarSet.IsEmpty()) {
            add("   Kept Out:           (none)");
        } else {
            add("   Kept Out:");
            std::vector<int32_t> members;
            m_KeepOutYVarSet.FillArray(members);
            for (int32_t m : members) {
                // Members are variable numbers from 1 while the name list counts from 0, so member
                // 3 reads entry 2. A number outside the list is reported and ends only this
                // listing; the weight and validation lines still follow.
                if (!VCHECK_EXPR(m >= 1 && static_cast<size_t>(m) <= m_plCommonYVarNames.size(),
                                 "NamePos != NULL", "CResData::BuildDataSetInfo-4"))
                    break;
                add(StrFormat("      %ld: %s", static_cast<long>(m),
                              m_plCommonYVarNames[static_cast<size_t>(m - 1)]->GetName().c_str()));
            }
        }
    }
    if (!m_bInfoNoWeights)
        add(StrFormat("   Y-Variable Weights: %s", Text(&WeightKind2Str, m_nYWeightCode).c_str()));
    BuildValidationInfo(AplText, m_Model.GetValidationMethod());
}

// --- the run -----------------------------------------------------------------------------------------

void CRes3DPxxData::InitAnalysis(CRawData* pRawXData, CRawData* pRawYData, const CSet& rSelectedSamSet,
                                 const CSet& rSelectedXVarSet, const CSet& rSelectedPriXVarSet,
                                 const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                                 const CSet& rKeepOutXVarSet, const CSet& rKeepOutPriXVarSet,
                                 const CSet& rKeepOutYVarSet, const CSet& rKeepOutRefSamSet)
{
    // The base has to run first: the counts and sets passed to the model below are read from the
    // members it sets up.
    CRes3DData::InitAnalysis(pRawXData, pRawYData, rSelectedSamSet, rSelectedXVarSet, rSelectedPriXVarSet,
                             rSelectedYVarSet, rKeepOutSamSet, rKeepOutXVarSet, rKeepOutPriXVarSet,
                             rKeepOutYVarSet, rKeepOutRefSamSet);
    CopyDataSetInfoToModel(m_Model);
    m_Model.SetNumPriXVar(GetNumPriXVar());
    // The used count is the total less the kept-out set, so 10 primary variables with 2 kept out
    // give 8.
    m_Model.SetNumUsedPriXVar(GetNumUsedPriXVar());
    m_Model.SetPriXVarSet(m_PriXVarSet);
    m_Model.SetKeepOutPriXVarSet(m_KeepOutPriXVarSet);
    TakeSampleCounts();
}

void CRes3DPxxData::LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount,
                                     int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol,
                                     int32_t plane, bool compactSamples, bool compactXVars, bool compactYVars)
{
    GetCompactMatrix(id, buffer, rowCount, colCount, firstRow, lastRow, firstCol, lastCol, plane,
                     compactSamples, compactXVars, compactYVars);
}

void CRes3DPxxData::LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                                        int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane)
{
    StoredMatrixDim(id, firstRow, lastRow, firstCol, lastCol, firstPlane, lastPlane, "CRes3DPxxData", false);
}

void CRes3DPxxData::SetNumPCsInJackKnifeDefault(int32_t n)
{
    // A count of -1 means that none has been chosen, so n replaces only that value and a number
    // set earlier stays. Nothing changes when the jack-knife is off.
    if (m_Model.GetUseJackKnife() && m_Model.GetNumPCsInJackKnife() == -1)
        m_Model.SetNumPCsInJackKnife(n);
    // Rebuilt in every case and after the count is settled, because the broker takes the
    // jack-knife count when it is constructed and would otherwise keep the earlier one.
    m_pMatrixBroker = CreateMatrixBroker();
}

std::unique_ptr<CMatrixBroker> CRes3DPxxData::CreateMatrixBroker()
{
    // An unset jack-knife count of -1 reaches the broker as 0. The matrices are registered before
    // the broker is handed over, so callers get one that is ready to be asked for start planes.
    auto p = std::make_unique<CMatrixBroker>(
        m_Model.GetValidationMethod(), GetNumSam(), 0, GetNumYVar(), GetNumMainXVar(), GetNumXVar(),
        GetNumLVar(), GetNumPriXVar(), GetNumXVar(), m_Model.GetNumPCs(),
        std::max(m_Model.GetNumPCsInJackKnife(), 0), 0, m_Model.GetNumCVS(), 0, 0, 0, false, nullptr,
        MDS_SCRATCHFILE, true);
    p->RegisterMatrices();
    return p;
}

// --- the three-way PLS result -----------------------------------------------------------------------------

void CRes3DPLSData::Initialize()
{
    CRes3DPxxData::Initialize();
    SetResultFileTypeCode(FTC_RES_3DPLS);
}

void CRes3DPLSData::DropRunResults()
{
    // Matrices 1, 2 and 3 stay, as they are the ids of the input set. The null test comes first so
    // that no id is read from an empty entry, and such entries are removed too.
    std::erase_if(m_plMatrices, [](const std::unique_ptr<CMatrix>& m) {
        return !m || (m->GetMatrixId() != 1 && m->GetMatrixId() != 2 && m->GetMatrixId() != 3);
    });
    m_plDerivedMatrices.clear();
    // The per-component matrices live in their own lists outside m_plMatrices, so the filter by id
    // does not reach them and each list is emptied separately.
    m_plRegCoefMatrices.clear();
    m_plRegCoefWMatrices.clear();
    m_plXResMatrices.clear();
}

bool CRes3DPLSData::StoreResults(VeltNPLS& lib, int32_t nNumY)
{
    for (const SFetch& f : kFetches) {
        // Without cross validation these entries are not even asked for, so their absence cannot
        // end the run. With it they pass through the checks below and are stored like a one-plane
        // block.
        if (f.eStore == EStore::CrossValidationOnly && m_Model.GetValidationMethod() != VAL_METHOD_CROSS)
            continue;
        if (f.eStore == EStore::PerComponent) {
            SOwnedArray a;
            const int32_t st = lib.GetResultArray(f.nLibId, &a.n, &a.p);
            // A count of 0 with a good status is accepted and adds nothing to the list; a positive
            // count without an array is a failure. If the status itself was good, kNplsBadArgument
            // is noted so that the message still has a status to show.
            if (st != 0 || (a.n > 0 && !a.p)) {
                m_nFailedId = f.nLibId;
                m_nFailedStatus = st != 0 ? st : VeltNPLSNs::kNplsBadArgument;
                return false;
            }
            // The qualified name selects the overload that takes an array of blocks and appends
            // one matrix for each.
            CRes3DData::SaveResultMatrix(f.nMatrixId, a.n, a.p);
            continue;
        }
        SOwnedBlock b;
        const int32_t st = lib.GetResultValue(f.nLibId, &b.b);
        // Tested before the status, so an empty offset block is stored as zeros and not treated as
        // a failed fetch. A block with positive sides but no data still fails below.
        if (f.eStore == EStore::ZerosWhenEmpty && (b.b.nRows == 0 || b.b.nCols == 0 || b.b.nPages == 0)) {
            // An empty offset block: a column of zeros, one per Y variable.
            const std::vector<float> zeros(static_cast<size_t>(std::max(nNumY, 1)), 0.0f);
            SaveResultMatrix(f.nMatrixId, zeros.data(), nNumY, 1, nNumY, 1, 1);
            continue;
        }
        if (st != 0 || !HasValues(b.b)) {
            m_nFailedId = f.nLibId;
            m_nFailedStatus = st != 0 ? st : VeltNPLSNs::kNplsBadArgument;
            return false;
        }
        const NPLSArray& v = b.b;
        switch (f.eStore) {
        case EStore::AllPlanes: {
            // Planes are stored one at a time from the broker's start plane on. With start plane
            // 1, a 4 x 3 block of 2 pages puts values 0 to 11 in plane 1 and 12 to 23 in plane 2.
            // The plane size is widened to 64 bits before multiplying, so large blocks do not
            // overflow the offset.
            const int32_t nStart = m_pMatrixBroker->GetStartPln(f.nMatrixId);
            const int64_t nPlane = int64_t(v.nRows) * v.nCols;
            for (int32_t p = 0; p < v.nPages; ++p)
                SaveResultMatrix(f.nMatrixId, v.pData + p * nPlane, v.nRows, v.nCols, v.nRows, v.nCols,
                                 nStart + p);
            break;
        }
        case EStore::LeadingZero: {
            // Turns a row into a column with a zero in front: a 1 x 3 block a, b, c is stored as
            // the 4 x 1 matrix 0, a, b, c. Only nCols values are copied, so this form is for
            // blocks of a single row.
            std::vector<float> col(static_cast<size_t>(v.nCols) + 1, 0.0f);
            std::copy(v.pData, v.pData + v.nCols, col.begin() + 1);
            SaveResultMatrix(f.nMatrixId, col.data(), v.nCols + 1, v.nRows, v.nCols + 1, v.nRows, v.nPages);
            break;
        }
        default:
            // The page count is passed as the plane number, which is 1 for a block of one plane. A
            // result with several pages needs AllPlanes in the table.
            SaveResultMatrix(f.nMatrixId, v.pData, v.nRows, v.nCols, v.nRows, v.nCols, v.nPages);
            break;
        }
    }
    SOwnedBlock s;
    // Fetched after the whole table, so the model's suggested and used counts change only once
    // every result has been stored.
    const int32_t st = lib.GetResultValue(VeltNPLSNs::kResSuggested, &s.b);
    if (st != 0 || !HasValues(s.b)) {
        m_nFailedId = VeltNPLSNs::kResSuggested;
        m_nFailedStatus = st != 0 ? st : VeltNPLSNs::kNplsBadArgument;
        return false;
    }
    const float f = s.b.pData[0];
    // The library gives the count as a float: 3.7 becomes 3, while NaN, an infinity or a size of
    // 1e9 and more becomes 0. The bound keeps the conversion within the range of int32_t, outside
    // which the cast is undefined.
    const int32_t n = std::isfinite(f) && std::fabs(f) < 1e9f ? static_cast<int32_t>(std::trunc(f)) : 0;
    m_Model.SetSuggestedNumPCs(n);
    m_Model.SetNumPCsUsed(n);
    return true;
}

bool CRes3DPLSData::RunAnalysis()
{
    m_eRunEnd = E3DRunEnd::NotRun;
    m_nFailedId = m_nFailedStatus = 0;
    // 1: the data.
    std::vector<float> xStore, yStore;
    // X and Y only point into the two stores, which therefore have to live until the calibration
    // and the fetches are over. If either table cannot be built, the run ends here with the state
    // still NotRun.
    NPLSArray X{}, Y{};
    if (!GetXRawData(X, xStore) || !GetYRawData(Y, yStore))
        return false;
    // 2, 3: the settings and the weight codes.
    const int32_t nPCs = m_Model.GetNumPCs(), nCentring = m_Model.GetCenteringMethod();
    const int32_t bPri = m_Model.GetPriXVarScaling(), bSec = m_Model.GetXVarScaling(),
                  bY = m_Model.GetYVarScaling();
    // Code 2 marks a scaled direction and 1 an unscaled one. IsUnweighted compares all three codes
    // with 1, so scaling a single direction is enough to make the result weighted.
    SetPriXWeightCode(bPri ? 2 : 1);
    SetXWeightCode(bSec ? 2 : 1);
    SetYWeightCode(bY ? 2 : 1);
    // 4, 5: run codes and validation code.
    const int32_t nVal = m_Model.GetValidationMethod();
    // One code for each used sample, in table order, to match the rows of X. Kept-out numbers
    // count from 1, hence i + 1. Without test-set or cross validation every sample gets code 1.
    std::vector<int32_t> codes;
    for (size_t i = 0; i < m_plSamProps.size(); ++i)
        if (!m_KeepOutSamSet.HasMember(static_cast<int32_t>(i) + 1))
            codes.push_back(nVal == VAL_METHOD_TESTSET || nVal == VAL_METHOD_CROSS
                                ? m_plSamProps[i]->GetSampleRunCode(nVal)
                                : 1);
    VCHECK_EXPR(static_cast<int32_t>(codes.size()) == X.nRows, "nIdx == nNumSams",
                "CRes3DPLSData::RunAnalysis-1");
    // The check above only reports; this test stops the run. With 5 samples and sample 2 kept out,
    // X must have 4 rows, since the library receives the codes as a bare pointer without a length.
    if (static_cast<int32_t>(codes.size()) != X.nRows)
        return false;
    // Segment codes matter only for cross validation, so they are tested only there, before the
    // library is called.
    if (nVal == VAL_METHOD_CROSS && !CheckSegmentCodes(codes)) {
        m_eRunEnd = E3DRunEnd::Failed;
        return false;
    }
    const int32_t nValCode = nVal == VAL_METHOD_CROSS     ? VeltNPLSNs::kNplsCrossValidation
                             : nVal == VAL_METHOD_TESTSET ? VeltNPLSNs::kNplsTestSet
                                                          : VeltNPLSNs::kNplsNoValidation;
    // 6, 7, 8: the library.
    const ProgressCallbacks callbacks{&setprogpercent, &calvalseg, &calrunpc, &pumpmessages,
                                      &setprogtext,    &caliter,   &calierr};
    VeltNPLS* pLib = nplslib::CurrentFactory().pfnCalibration();
    if (!pLib) {
        m_eRunEnd = E3DRunEnd::Failed;
        plat::Hooks().MessageBox("Analysis failed ...", plat::MB_OK, 0);
        return false;
    }
    try {
        // The status of the calibration shows again in the fetches.
        pLib->Calibrate(&X, &Y, codes.data(), nPCs, nValCode, nCentring, bPri, bSec, bY, 2, &callbacks);
        // On failure the stored part is dropped before the message appears, so nothing partial
        // remains while the box is open. The failed id and status are members that DropRunResults
        // leaves alone, so the text can still name them.
        if (!StoreResults(*pLib, Y.nCols)) {
            DropRunResults();
            m_eRunEnd = E3DRunEnd::FetchFailed;
            plat::Hooks().MessageBox(StrFormat("The three-way PLS calculation gave no result %ld (%s).\n"
                                               "Results are not Saved",
                                               static_cast<long>(m_nFailedId),
                                               pLib->GetStatusText(m_nFailedStatus)),
                                     plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
            return false;
        }
    } catch (const CNPLSAnaExp&) {
        // This exception type is reported as a stop; whatever else is thrown lands in the general
        // handler below and is reported as a failure. Both cover the storing as well as the
        // calibration, so both drop the results.
        DropRunResults();
        m_eRunEnd = E3DRunEnd::Stopped;
        plat::Hooks().MessageBox("Calculations Aborted\nResults are not Saved", plat::MB_OK, 0);
        return false;
    } catch (...) {
        DropRunResults();
        m_eRunEnd = E3DRunEnd::Failed;
        plat::Hooks().MessageBox("Analysis failed ...", plat::MB_OK, 0);
        return false;
    }
    m_eRunEnd = E3DRunEnd::Done;
    return true;
}

void Register3DResultClasses()
{
    // The classes of the general registration come first, then the two three-way types. Each
    // factory returns a newly constructed object owned by the caller, on which Initialize has not
    // been called here.
    RegisterResultClasses();
    RegisterFileableFactory(FTC_RES_3DPLS, [] { return std::unique_ptr<CFIB>(new CRes3DPLSData); });
    RegisterFileableFactory(FTC_RES_3DPREDICTION, [] { return std::unique_ptr<CFIB>(new CRes3DPredData); });
}
