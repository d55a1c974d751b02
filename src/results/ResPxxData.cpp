/*
 * Prepares selected data for a calibration, runs the engine on it and completes the stored result.
 * InitAnalysis stores the selection in the base and copies it into m_Model, which then supplies
 * the methods and counts to the later steps. RunAnalysis needs m_pMatrixBroker to be set, packs X,
 * Y, run codes and weights into dense arrays, and hands them to CALIBRAT. For a kept result of
 * sufficient model size, CalculateHotellingT2 then derives two more matrices from the stored
 * scores. Loading takes another path: UseChunk attaches the model to the file image and
 * PostLoadFromFile completes old formats.
 */
#include "results/ResPxxData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/InteractionArray.h"
#include "datatable/RawData.h"
#include "engine/Calibrat.h"
#include "kernels/ColumnStats.h"
#include "kernels/Distributions.h"
#include "matrix/DimensionKinds.h"
#include "matrix/VarLevel.h"
#include "numeric/FloatArray.h"
#include "numeric/FloatMatrix.h"
#include "numeric/Text.h"
#include "numeric/TypedArray.h"
#include "platform/UserHooks.h"
#include "results/ModelSteps.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"
#include "store/User.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {

/// The used positions 1..n minus a kept-out set, as a list.
std::vector<int32_t> UsedPositions(int32_t n, const CSet& keptOut)
{
    // Positions count from 1, as in the sets, and come out ascending: n = 5 with {2, 4} kept out
    // gives 1, 3, 5. An n of 0 gives an empty list.
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= n; ++i)
        if (!keptOut.HasMember(i))
            v.push_back(i);
    return v;
}

CSet MakeSet(const std::vector<int32_t>& members)
{
    CSet s;
    for (int32_t m : members)
        s.Add(m);
    return s;
}

/// Weight code, A and B of the used vectors of a property list; passified goes as constant.
template <class TList>
void CollectWeights(const TList& list, std::vector<int32_t>& codes, std::vector<float>& a,
                    std::vector<float>& b)
{
    // The three lists grow together, so index k in each belongs to the same used vector. A null
    // entry is dropped without a report and shows only as a short list, which is why RunAnalysis
    // compares the lengths with its own counts.
    for (const auto& p : list) {
        if (!p || p->IsKeptOut())
            continue;
        const CWeight& w = p->GetWeight();
        // Only the code is replaced; A and B of a passified vector are still passed on as stored.
        codes.push_back(w.GetCode() == WC_PASSIFIED ? WC_CONSTANT : w.GetCode());
        a.push_back(w.GetA());
        b.push_back(w.GetB());
    }
}

} // namespace

// ---- stored object --------------------------------------------------------------------------------

void CResPxxData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CResPxxData::UseChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResPxxData::UseChunk-2"))
        return;
    // Names CResData and not the direct base CModelResult, because the place of the model depends
    // on the format number and is worked out below.
    CResData::UseChunk(ApChunk, ApSAQueue);
    // Format 13 finds the model at OLD_MODEL_OFFSET, format 14 at STRUCT_SIZE. With the wrong
    // offset the descriptor would be read from unrelated bytes of the image.
    const int32_t nOffset = ApSAQueue->GetFormatNumber() < 14 ? OLD_MODEL_OFFSET : CResData::STRUCT_SIZE;
    m_Model.UseChunk(ApChunk + nOffset, ApSAQueue);
}

void CResPxxData::PostLoadFromFile(const std::string& sFileName)
{
    CModelResult::PostLoadFromFile(sFileName);
    // The fit test comes before the recalculation because both work from the sample properties. A
    // model that does not match them ends the load with an exception, so no maximum is computed
    // from mismatched counts.
    if (GetFormatNumber() < 3) {
        if (!m_Model.FitsSamples(m_plSamProps))
            throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
        m_Model.CalcTheoreticalMaxNumPCs(m_plSamProps);
    }
}

void CResPxxData::FlushResultDefaults()
{
    CModelResult::FlushResultDefaults();
    CDirectory& dir = GetDefaultsDirectory();
    dir.SetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumInputVars",
                      m_Model.GetNumInputVars() != 0 ? m_Model.GetNumInputVars() : m_Model.GetNumMainXVar());
}

// A missing key leaves the model's count as it was. A model flushed with a count of 0 does not get
// 0 back: FlushResultDefaults wrote the number of main X variables in its place.
void CResPxxData::UnFlushResultDefaults()
{
    CModelResult::UnFlushResultDefaults();
    const CDirectory& dir = GetDefaultsDirectory();
    int32_t n = 0;
    if (dir.GetDirItemInt(DIR_FLUSHED_RESULT_DEFAULTS, "nNumInputVars", n))
        m_Model.SetNumInputVars(n);
}

void CResPxxData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResPxxData::BuildSpecificObjectInfo-1"))
        return;
    CResData::BuildSpecificObjectInfo(AplText);
    std::string sMethod, sValidation, sSize;
    RegressionMethod2Str(m_Model.GetCalibrationMethod(), sMethod);
    ValidationMethod2Str(m_Model.GetValidationMethod(), sValidation);
    ModelSize2Str(m_nModelSize, sSize);
    AplText->push_back(StrFormat("Calibration Method: %s", sMethod.c_str()));
    AplText->push_back(StrFormat("Validation Method:  %s", sValidation.c_str()));
    AplText->push_back(StrFormat("Model Size:         %s", sSize.c_str()));
    AplText->push_back(" ");
    AplText->push_back(
        StrFormat("Number of Calibration Samples: %4ld", static_cast<long>(m_Model.GetNumCalSam())));
    // Validation samples are the used samples that do not calibrate: 30 used with 20 calibrating
    // prints 10. The difference is taken in 64 bits so that it cannot overflow.
    AplText->push_back(
        StrFormat("Number of Validation Samples:  %4ld",
                  static_cast<long>(int64_t(m_Model.GetNumUsedSam()) - m_Model.GetNumCalSam())));
    // Any centering method other than MC_MEAN is reported as not centered.
    AplText->push_back(m_Model.GetCenteringMethod() == MC_MEAN ? "Data is Centered" : "Data is Not Centered");
    AplText->push_back(
        StrFormat("Number of PCs Calculated:      %4ld", static_cast<long>(m_Model.GetNumPCs())));
    AplText->push_back(
        StrFormat("Suggested Number of PCs:       %4ld", static_cast<long>(m_Model.GetSuggestedNumPCs())));
    BuildDataSetInfo(AplText, false, false, false);
    BuildValidationInfo(AplText, m_Model.GetValidationMethod());
}

// ---- the run ----------------------------------------------------------------------------------------

void CResPxxData::InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                               const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                               const CSet& rKeepOutXVarSet, const CSet& rKeepOutYVarSet,
                               const CSet& rKeepOutRefSamSet)
{
    // The base goes first: the two steps after it receive none of the sets as arguments and can
    // work only from what the result already holds.
    CResData::InitAnalysis(pRawData, rSelectedSamSet, rSelectedXVarSet, rSelectedYVarSet, rKeepOutSamSet,
                           rKeepOutXVarSet, rKeepOutYVarSet, rKeepOutRefSamSet);
    CopyDataSetInfoToModel(m_Model);
    TakeSampleCounts();
}

// Checks and packs the input, calls the engine, then finishes the result according to the status.
// A return before the engine call leaves m_nRunStatus unchanged, so it still shows -1 or the
// status of an earlier run.
bool CResPxxData::RunAnalysis()
{
    if (!VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResPxxData::RunAnalysis-1"))
        return false;
    // This list fixes the number of samples for the whole run; the Y rows and the run codes below
    // follow the same ascending order, so that row k means the same sample in each.
    const std::vector<int32_t> usedSams = UsedPositions(GetNumSam(), GetKeepOutSamSet());
    const CFloatArray* pX = GetPreliminaryXRaw();
    if (!VCHECK_EXPR(pX != nullptr && pX->GetBuffer() != nullptr, "pfXRawData != NULL",
                     "CResPxxData::RunAnalysis-3"))
        return false;
    const int32_t nNumMainX = GetNumUsedMainXVar();
    const int32_t nNumTotXVars = GetNumUsedXVar();
    const int32_t nNumSams = static_cast<int32_t>(usedSams.size());
    int32_t nNumYVars = 0;

    // The Y data of the used samples and Y variables.
    std::unique_ptr<CFloatArray> pY;
    std::vector<int32_t> yCodes;
    std::vector<float> yA, yB;
    // Without Y variables, as in PCA, this block is skipped: pY stays null and nNumYVars stays 0,
    // which is how the engine call below is told that there is no Y.
    if (HasYVars()) {
        CMatrix* pYRaw = FindResultMatrix(2);
        if (!VCHECK_EXPR(pYRaw != nullptr, "pYRawMatrix != NULL", "CResPxxData::RunAnalysis-4"))
            return false;
        pYRaw->SetDataStorage(MDS_MEMORY);
        // Rows and columns are chosen by sets of positions from 1, so the copy holds used samples
        // by used Y variables and nothing of the kept-out ones. With 4 Y columns and column 3 kept
        // out, the array is 3 columns wide.
        const CSet usedY = MakeSet(UsedPositions(pYRaw->GetWidth(), GetKeepOutYVarSet()));
        CSet rows = MakeSet(usedSams);
        pY = std::make_unique<CFloatArray>(nNumSams, usedY.GetSize());
        pYRaw->CopyToArray(pY.get(), 0, &rows, &usedY);
        if (!VCHECK_EXPR(pY->GetBuffer() != nullptr, "pfYRawData != NULL", "CResPxxData::RunAnalysis-5"))
            return false;
        nNumYVars = usedY.GetSize();
    }

    // Run codes of the used samples for the model's validation method.
    std::vector<int32_t> runCodes;
    // Codes are collected in sample order, with i + 1 because the kept-out set counts from 1. A
    // null property entry adds no code, and the length check after the loop then stops the run
    // before codes and data rows can get out of step.
    runCodes.reserve(static_cast<size_t>(nNumSams));
    for (size_t i = 0; i < m_plSamProps.size(); ++i)
        if (m_plSamProps[i] && !GetKeepOutSamSet().HasMember(static_cast<int32_t>(i) + 1))
            runCodes.push_back(m_plSamProps[i]->GetSampleRunCode(m_Model.GetValidationMethod()));
    if (!VCHECK_EXPR(static_cast<int32_t>(runCodes.size()) == nNumSams, "nIdx == nNumSams",
                     "CResPxxData::RunAnalysis-6"))
        return false;
    // Segment codes matter only to cross validation, so other validation methods skip this test. A
    // refusal ends the run before the engine starts.
    if (m_Model.GetValidationMethod() == VAL_METHOD_CROSS && !CheckSegmentCodes(runCodes))
        return false;

    std::vector<int32_t> xCodes;
    std::vector<float> xA, xB;
    CollectWeights(m_plXVarProps, xCodes, xA, xB);
    // The engine receives bare pointers with nNumTotXVars as their length, so a shorter list would
    // be read past its end. The Y weights are checked below for the same reason.
    if (!VCHECK_EXPR(static_cast<int32_t>(xCodes.size()) == nNumTotXVars, "nIdx == nNumTotXVars",
                     "CResPxxData::RunAnalysis-7"))
        return false;
    if (HasYVars()) {
        CollectWeights(m_plYVarProps, yCodes, yA, yB);
        if (!VCHECK_EXPR(static_cast<int32_t>(yCodes.size()) == nNumYVars, "nIdx == nNumYVars",
                         "CResPxxData::RunAnalysis-8"))
            return false;
    }

    int32_t nKept = 0, nOptimal = 0, nStatus = 0;
    // Lengths travel only as the counts passed beside the pointers, so all the size checks must
    // stay above this call. With no Y, the data, codes and weights go as null together with a
    // count of 0.
    CALIBRAT(pX->GetBuffer(), pY ? pY->GetBuffer() : nullptr, nNumMainX, nNumTotXVars, nNumYVars, nNumSams,
             m_ObjectWarnLimits.GetLimits(), m_Model.GetCenteringMethod(), m_Model.GetCalibrationMethod(),
             m_Model.GetValidationMethod(), m_Model.GetStartNoise(), m_Model.GetNumCVS(), runCodes.data(),
             m_Model.GetNumPCs(), nKept, nOptimal, xCodes.data(), xA.data(), xB.data(),
             yCodes.empty() ? nullptr : yCodes.data(), yA.empty() ? nullptr : yA.data(),
             yB.empty() ? nullptr : yB.data(), GetWarningsOn() ? 1 : 0, 0, nullptr, nullptr,
             m_Model.GetUseJackKnife() ? 1 : 0, m_Model.GetNumPCsInJackKnife(), nStatus);
    // Recorded before anything is derived from the outcome, so GetRunStatus reports failed runs as
    // well.
    m_nRunStatus = nStatus;

    // A skipped uncertainty test leaves every other result in place: the result is kept.
    const bool bKept = nStatus == 0 || nStatus == 2 || nStatus == 9;
    // The T² step reads scores stored by the calibration, so it is tried only for a kept result,
    // and not for the two smallest model sizes.
    if (bKept) {
        if (m_nModelSize != MS_MINIMUM && m_nModelSize != MS_MICRO)
            CalculateHotellingT2();
        // A micro model does not keep matrix 2, the source of the Y data. It can go only now,
        // because pY was filled from it before the engine call. Null list entries are passed over
        // and stay in the list.
        if (m_nModelSize == MS_MICRO) {
            auto& list = GetMatrixList();
            list.erase(
                std::remove_if(list.begin(), list.end(),
                               [](const std::unique_ptr<CMatrix>& m) { return m && m->GetMatrixId() == 2; }),
                list.end());
        }
    }
    const std::string sMsg = GetStatusMessage(nStatus);
    // Status 2 is kept without a message, status 9 is kept but still shows the box, and the
    // remaining non-zero codes show the box and make the method return false.
    if (nStatus != 0 && nStatus != 2)
        plat::Hooks().MessageBox(sMsg, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    // Both counts are set for a failed run too. Since nOptimal starts at 0, a run in which the
    // engine finds no optimum leaves them at 0.
    m_Model.SetSuggestedNumPCs(nOptimal);
    m_Model.SetNumPCsUsed(nOptimal);
    return bKept;
}

// ---- engine callbacks ---------------------------------------------------------------------------

void CResPxxData::LoadResultMatrix(int32_t id, float* buffer, int32_t rowCount, int32_t colCount,
                                   int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol,
                                   int32_t plane, bool compactSamples, bool compactXVars, bool compactYVars)
{
    GetCompactMatrix(id, buffer, rowCount, colCount, firstRow, lastRow, firstCol, lastCol, plane,
                     compactSamples, compactXVars, compactYVars);
}

void CResPxxData::LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                                      int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane)
{
    StoredMatrixDim(id, firstRow, lastRow, firstCol, lastCol, firstPlane, lastPlane, "CResPxxData");
}

// Lets CInteractionArray build the expanded table and copies out the values with the centre and
// weight of each main variable. Input that fails the check, such as a flag list whose length
// differs from n, gives back a default SExpandedX.
SExpandedX CResPxxData::ExpandQuadratic(const float* xMain, int32_t n, int32_t m0,
                                        const std::vector<int32_t>& sel)
{
    SExpandedX ex;
    if (!VCHECK_EXPR(xMain != nullptr && n > 0 && m0 > 0 && sel.size() == static_cast<size_t>(n),
                     "pfXRawMain != NULL", "CResPxxData::ExpandQuadratic-1"))
        return ex;
    CFloatArray src(const_cast<float*>(xMain), n, m0);
    CDWordArray cal;
    cal.SetSize(n);
    // Any non-zero flag counts as selected and becomes 1: flags 1, 0, 2 turn into 1, 0, 1. Every
    // row is expanded; the flags go along as a separate argument.
    for (int32_t i = 0; i < n; ++i)
        cal[i] = sel[static_cast<size_t>(i)] ? 1u : 0u;
    CInteractionArray a;
    a.ExpandQuadratic(src, m_IntTermSet, &cal, nullptr, nullptr);
    ex.nRows = a.Rows();
    ex.nCols = a.Cols();
    // The values are copied because a, which owns the buffer, ends with this method. The element
    // count is multiplied in 64 bits so that a large table does not overflow it.
    ex.x.assign(a.GetBuffer(), a.GetBuffer() + static_cast<int64_t>(ex.nRows) * ex.nCols);
    const CFloatMatrix& c = a.GetCentIS();
    const CFloatMatrix& w = a.GetWeightIS();
    // Only the first m0 entries are taken, one for each main variable; the added term columns have
    // no entry in cent or weight.
    for (int32_t j = 0; j < m0; ++j) {
        ex.cent.push_back(c.GetBuffer()[j]);
        ex.weight.push_back(w.GetBuffer()[j]);
    }
    return ex;
}

void CResPxxData::SetNumRotPCs(int32_t nPCs)
{
    // -1 stands for a count not yet known; a count already set is kept and nPCs is then ignored.
    if (m_Model.GetUseJackKnife() && m_Model.GetNumPCsInJackKnife() == -1)
        m_Model.SetNumPCsInJackKnife(nPCs);
    // The broker takes its dimensions when it is built, so it must be replaced after the count
    // changes. If the count was -1 and nPCs is 3, the earlier broker was built with 0 rotation PCs
    // and this one with 3.
    m_pMatrixBroker = CreateMatrixBroker();
}

// ---- queries -------------------------------------------------------------------------------------

std::unique_ptr<CMatrixBroker> CResPxxData::CreateMatrixBroker()
{
    // An unknown jackknife count of -1 is passed as 0, so that no negative dimension reaches the
    // broker. The other sizes are read from the result and the model at this moment; later changes
    // need a new broker.
    auto p = std::make_unique<CMatrixBroker>(
        m_Model.GetValidationMethod(), GetNumSam(), GetNumRefSam(), GetNumYVar(), GetNumMainXVar(),
        GetNumXVar(), GetNumLVar(), 0, 0, m_Model.GetNumPCs(), std::max(m_Model.GetNumPCsInJackKnife(), 0), 0,
        m_Model.GetNumCVS(), 0, 0, 0, false, nullptr, MDS_MEMORY, false);
    p->RegisterMatrices();
    return p;
}

std::unique_ptr<CMatrix> CResPxxData::CreateResultMatrix(int32_t nID)
{
    // The base builds the matrix with its ordinary names. These are replaced only when segments
    // come from a category variable; otherwise, or when the base returns null, its answer is
    // passed on as it is.
    std::unique_ptr<CMatrix> p = CResData::CreateResultMatrix(nID);
    if (!p || m_Model.GetSegmentSelection() != SS_CATVAR)
        return p;
    // Segments chosen by a category variable are named after its levels.
    const CVarProps* pCat = nullptr;
    // Counts category variables only, from 1, because && reaches the increment just for them. For
    // a list of category, continuous, category, number 2 selects the third entry.
    int32_t nCount = 0;
    for (const auto& v : m_plLVarProps)
        if (v && v->GetDataType() == DT_CATEGORY && ++nCount == m_Model.GetSegSelCatVarNo()) {
            pCat = v.get();
            break;
        }
    // If the variable is not found, the matrix is still returned, with the names the base gave it.
    if (!VCHECK_EXPR(pCat != nullptr, "pCatVarProps != NULL", "CResPxxData::CreateResultMatrix-1"))
        return p;
    const std::vector<int32_t>& levels = m_Model.GetCatVarLevels();
    auto name = [&](CNameList& names, int32_t nSize) {
        // There must be one level number per segment. The test precedes the clearing, so on a
        // mismatch the old names survive.
        if (!VCHECK_EXPR(nSize == static_cast<int32_t>(levels.size()), "ranSSCVLevelNos",
                         "CResPxxData::CreateResultMatrix-2"))
            return;
        names.clear();
        for (int32_t lev : levels) {
            // Levels count from 0. A negative number quietly keeps the text "Missing"; one beyond
            // the last level keeps it too, but is reported by the check.
            std::string s = "Missing";
            if (lev >= 0 && VCHECK_EXPR(lev < pCat->GetNumLevels(), "nLevel < nNumLevels",
                                        "CResPxxData::CreateResultMatrix-3"))
                pCat->GetLevels()[static_cast<size_t>(lev)]->GetStrValue(&s);
            names.push_back(MakeName(s));
        }
    };
    // Segments may lie along columns, rows or planes depending on the matrix, so the three
    // directions are tested separately.
    if (p->GetColKind() == DK_SEGMENTS)
        name(p->GetColNames(), p->GetWidth());
    if (p->GetRowKind() == DK_SEGMENTS)
        name(p->GetRowNames(), p->GetHeight());
    if (p->GetPlnKind() == DK_SEGMENTS)
        name(p->GetPlnNames(), p->GetDepth());
    return p;
}

void CResPxxData::UpdateMSVTables()
{
    // Works with the suggested number of PCs the model holds at the time of the call; RunAnalysis
    // sets it as one of its last steps.
    UpdateMSVTableB(m_Model.GetSuggestedNumPCs());
}

// For sample i and PC a, T² is the sum over PCs 1 to a of (t / s)², where s² is the PC's sum of
// squared scores over n - 1. No mean is subtracted, so the scores are taken as centred. Scores 1,
// -1, 0 give s = 1 and contributions 1, 1, 0. The array T is reused: scores, then contributions,
// then running sums.
void CResPxxData::CalculateHotellingT2()
{
    CMatrix* pTai = FindResultMatrix(30);
    if (!VCHECK_EXPR(pTai != nullptr, "pTaiMI != NULL", "CResPxxData::CalculateHotellingT2-1"))
        return;
    pTai->SetDataStorage(MDS_MEMORY);
    // Samples are the columns of the score matrix, so kept-out samples are removed by column; the
    // null row set leaves the PCs unrestricted.
    const CSet cols = MakeSet(UsedPositions(m_SamSet.GetSize(), GetKeepOutSamSet()));
    CFloatArray T(pTai->GetHeight(), cols.GetSize());
    pTai->CopyToArray(&T, 0, nullptr, &cols);
    const int32_t A = T.Rows(), n = T.Cols();
    float* t = T.GetBuffer();
    if (A <= 0 || n <= 0 || !t)
        return;
    // The PC index runs fastest in the buffer: with A = 3, PC index 1 of sample index 2 is element
    // 7. The 64-bit product keeps large tables from overflowing the index.
    auto at = [&](int32_t a, int32_t i) -> float& { return t[static_cast<int64_t>(i) * A + a]; };
    for (int32_t a = 0; a < A; ++a) {
        double ss = 0.0;
        for (int32_t i = 0; i < n; ++i)
            if (!IsMiss(at(a, i)))
                ss += static_cast<double>(at(a, i)) * at(a, i);
        // n counts every used sample, including those whose score is missing and adds nothing to
        // ss. A single sample gives s = 0, which avoids dividing by zero and marks its values
        // missing below.
        const double s = n > 1 ? std::sqrt(ss / (n - 1)) : 0.0;
        for (int32_t i = 0; i < n; ++i) {
            float& v = at(a, i);
            // The form !(s > 0.0) also catches a NaN. A PC without spread has no usable scale, so
            // its whole row becomes missing instead of infinite.
            if (IsMiss(v) || !(s > 0.0) || !std::isfinite(s)) {
                v = fMissing;
                continue;
            }
            const double q = v / s;
            v = std::isfinite(q) ? static_cast<float>(q * q) : fMissing;
        }
    }
    // PCs must run upwards, since each step adds the sum already formed for the PC before. A
    // missing value therefore spreads to all later PCs of that sample: 1, 4, missing, 2 becomes 1,
    // 5, missing, missing.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t a = 1; a < A; ++a)
            at(a, i) = (IsMiss(at(a, i)) || IsMiss(at(a - 1, i))) ? fMissing : at(a, i) + at(a - 1, i);
    SaveResultMatrix(RM_HOTELLING_T2, T, 0);

    // The limits rest on the samples without the test set: 30 used samples with 10 test samples
    // give nPrime = 20. Other validation methods use all n.
    int32_t nPrime = n;
    if (m_Model.GetValidationMethod() == VAL_METHOD_TESTSET)
        nPrime -= m_Model.GetNumTestSam();
    CFloatArray L(A, 6);
    float* l = L.GetBuffer();
    if (!VCHECK_EXPR(l != nullptr, "pDataBuffer != NULL", "CResPxxData::CalculateHotellingT2-2"))
        return;
    for (int32_t j = 0; j < 6; ++j)
        for (int32_t a = 1; a <= A; ++a) {
            // Same layout as T: the PC runs fastest and each level fills one column of A values,
            // in the order of kT2Levels.
            float& out = l[static_cast<int64_t>(j) * A + (a - 1)];
            int32_t st = 0;
            const float F = nPrime > a ? FINV(1.0f - kT2Levels[j], static_cast<float>(nPrime - a),
                                              static_cast<float>(a), st)
                                       : 0.0f;
            // The F quantile needs nPrime - a of at least 1 as degrees of freedom, so with nPrime
            // = 5 the limits from PC 5 on are missing. A non-zero status from FINV gives a missing
            // value as well.
            if (nPrime <= a || st != 0) {
                out = fMissing;
                continue;
            }
            const double np = nPrime;
            // The limit is a(n² - 1) / (n(n - a)) · F with n = nPrime. For n = 20 and a = 2 the
            // factor is 798 / 360, about 2.217. np is a double, so the square cannot overflow an
            // integer.
            out = static_cast<float>(a * (np * np - 1.0) / (np * (np - a)) * F);
        }
    SaveResultMatrix(RM_HOTELLING_T2_LIM, L, 0);
}

// ---- the four classes ---------------------------------------------------------------------------

void CResPCAData::Initialize()
{
    // The type code is set after the base has initialized, so the base cannot replace it. The
    // three classes below keep the same order.
    CResPxxData::Initialize();
    SetResultFileTypeCode(FTC_RES_PCA);
}

void CResPCRData::Initialize()
{
    CResPxxData::Initialize();
    SetResultFileTypeCode(FTC_RES_PCR);
}

void CResPLS1Data::Initialize()
{
    CResPxxData::Initialize();
    SetResultFileTypeCode(FTC_RES_PLS1);
}

void CResPLS2Data::Initialize()
{
    CResPxxData::Initialize();
    SetResultFileTypeCode(FTC_RES_PLS2);
}

// The codes here must match those set in the Initialize methods, or an object would carry another
// type than the one it was made for. The factories only construct the object and hand over its
// ownership; they do not call Initialize.
void RegisterCalibrationResultClasses()
{
    RegisterFileableFactory(FTC_RES_PCA, [] { return std::unique_ptr<CFIB>(new CResPCAData); });
    RegisterFileableFactory(FTC_RES_PCR, [] { return std::unique_ptr<CFIB>(new CResPCRData); });
    RegisterFileableFactory(FTC_RES_PLS1, [] { return std::unique_ptr<CFIB>(new CResPLS1Data); });
    RegisterFileableFactory(FTC_RES_PLS2, [] { return std::unique_ptr<CFIB>(new CResPLS2Data); });
}
