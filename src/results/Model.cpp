/*
 * Moves a calibration model's descriptor between memory, its fixed 1200-byte stored image, a
 * calibration result and the engine's entry. MakeChunk and UseChunk share one table of offsets and
 * have to mirror each other. The sets, event log, category levels and model size are not in that
 * image and arrive by other ways, such as assignment or SetFromResult. FitsSamples tests
 * beforehand the conditions that CalcTheoreticalMaxNumPCs merely reports, and RestoreFromFile
 * leads from the stored method and file name to a whole result.
 */
#include "results/Model.h"

#include "base/Assert.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>

namespace {

// Byte offsets in the stored image, so moving one makes existing files unreadable. A name takes
// 256 two-byte units: the first fills 0 to 511, which puts the user stamp at 512. The last integer
// starts at 1196 and ends at 1200, which is STRUCT_SIZE.
constexpr size_t OFF_NAME = 0, OFF_USER = 512, OFF_DATANAME = 588, OFF_DATAVERSION = 1100, OFF_METHOD = 1104,
                 OFF_NUMPCS = 1108, OFF_SUGGESTED = 1112, OFF_NUMSAM = 1116, OFF_NUMX = 1120, OFF_NUMY = 1124,
                 OFF_USEDSAM = 1128, OFF_USEDX = 1132, OFF_USEDY = 1136, OFF_TESTSAM = 1140,
                 OFF_CALSAM = 1144, OFF_NUMCVS = 1148, OFF_NOISE = 1152, OFF_VALIDATION = 1156,
                 OFF_SEGSEL = 1160, OFF_TESTSEL = 1164, OFF_CENTRING = 1168, OFF_PCSUSED = 1172,
                 OFF_THEOMAX = 1176, OFF_MAINX = 1180, OFF_USEDMAINX = 1184, OFF_JACKKNIFE = 1188,
                 OFF_JKPCS = 1192, OFF_INPUTVARS = 1196;

// Gives a text of exactly n characters: a longer one is cut, a shorter one is filled with blanks.
// "PLS" with n = 32 becomes the three letters and 29 blanks.
std::string Padded(std::string s, size_t n)
{
    if (s.size() > n)
        s.resize(n);
    // The cut above must come first; with a text longer than n this unsigned subtraction would
    // wrap to a huge count.
    s.append(n - s.size(), ' ');
    return s;
}

} // namespace

// The members start from their defaults and the assignment then fills them. A member that
// operator= leaves out is therefore empty in a copy, while in an assignment the target keeps its
// old value.
CModel::CModel(const CModel& src) : CChunkable(src), CBrokerModel(src)
{
    *this = src;
}

CModel& CModel::operator=(const CModel& src)
{
    if (this == &src)
        return *this;
    // Members are copied one by one, so a new field is lost in copies and in SetFromResult until
    // it gets a line here.
    m_sName = src.m_sName;
    m_UserTime = src.m_UserTime;
    m_sDataName = src.m_sDataName;
    m_nDataVersion = src.m_nDataVersion;
    m_nCalibrationMethod = src.m_nCalibrationMethod;
    m_nNumPCs = src.m_nNumPCs;
    m_nSuggestedNumPCs = src.m_nSuggestedNumPCs;
    m_nNumPCsUsed = src.m_nNumPCsUsed;
    m_nTheoreticalMaxNumPCs = src.m_nTheoreticalMaxNumPCs;
    m_nStartNoise = src.m_nStartNoise;
    m_nCenteringMethod = src.m_nCenteringMethod;
    m_nNumCalSam = src.m_nNumCalSam;
    m_nValidationMethod = src.m_nValidationMethod;
    m_nSegmentSelection = src.m_nSegmentSelection;
    m_nTestSetSelection = src.m_nTestSetSelection;
    m_nSegSelCatVarNo = src.m_nSegSelCatVarNo;
    m_anCatVarLevels = src.m_anCatVarLevels;
    m_nNumTestSam = src.m_nNumTestSam;
    m_nNumCVS = src.m_nNumCVS;
    m_nUseJackKnife = src.m_nUseJackKnife;
    m_nNumPCsInJackKnife = src.m_nNumPCsInJackKnife;
    m_nNumSam = src.m_nNumSam;
    m_nNumXVar = src.m_nNumXVar;
    m_nNumMainXVar = src.m_nNumMainXVar;
    m_nNumYVar = src.m_nNumYVar;
    m_nNumUsedSam = src.m_nNumUsedSam;
    m_nNumUsedXVar = src.m_nNumUsedXVar;
    m_nNumUsedMainXVar = src.m_nNumUsedMainXVar;
    m_nNumUsedYVar = src.m_nNumUsedYVar;
    m_nNumInputVars = src.m_nNumInputVars;
    m_nModelSize = src.m_nModelSize;
    m_SamSet = src.m_SamSet;
    m_KeepOutSamSet = src.m_KeepOutSamSet;
    m_XVarSet = src.m_XVarSet;
    m_KeepOutXVarSet = src.m_KeepOutXVarSet;
    m_KeepOutMainXVarSet = src.m_KeepOutMainXVarSet;
    m_YVarSet = src.m_YVarSet;
    m_KeepOutYVarSet = src.m_KeepOutYVarSet;
    m_EventLog = src.m_EventLog;
    m_SelTransSet = src.m_SelTransSet;
    return *this;
}

// The names, the integers and the event log keep their values, as do the pre-treatment and
// new-model selections; only the stamp and the eight sets listed here are reset.
void CModel::Initialize()
{
    m_UserTime.Initialize();
    for (CSet* s : {&m_SamSet, &m_KeepOutSamSet, &m_XVarSet, &m_KeepOutXVarSet, &m_KeepOutMainXVarSet,
                    &m_YVarSet, &m_KeepOutYVarSet, &m_SelTransSet})
        *s = CSet();
}

void CModel::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CModel::MakeChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CModel::MakeChunk-2"))
        return;
    // A block passed in by the caller is filled in place and must hold at least 1200 bytes.
    // C3DModel relies on this: it passes its own larger block and adds its fields behind these.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    uint8_t* p = *AppChunk;
    String2WideChars(p + OFF_NAME, m_sName, NAME_UNITS);
    // The stamp gets the address of its slot within this image, through a local pointer so that
    // *AppChunk itself stays at the start of the block.
    uint8_t* pUser = p + OFF_USER;
    m_UserTime.MakeChunk(&pUser, ApSAQueue);
    String2WideChars(p + OFF_DATANAME, m_sDataName, NAME_UNITS);
    const std::pair<size_t, int32_t> ints[] = {{OFF_DATAVERSION, m_nDataVersion},
                                               {OFF_METHOD, m_nCalibrationMethod},
                                               {OFF_NUMPCS, m_nNumPCs},
                                               {OFF_SUGGESTED, m_nSuggestedNumPCs},
                                               {OFF_NUMSAM, m_nNumSam},
                                               {OFF_NUMX, m_nNumXVar},
                                               {OFF_NUMY, m_nNumYVar},
                                               {OFF_USEDSAM, m_nNumUsedSam},
                                               {OFF_USEDX, m_nNumUsedXVar},
                                               {OFF_USEDY, m_nNumUsedYVar},
                                               {OFF_TESTSAM, m_nNumTestSam},
                                               {OFF_CALSAM, m_nNumCalSam},
                                               {OFF_NUMCVS, m_nNumCVS},
                                               {OFF_NOISE, m_nStartNoise},
                                               {OFF_VALIDATION, m_nValidationMethod},
                                               {OFF_SEGSEL, m_nSegmentSelection},
                                               {OFF_TESTSEL, m_nTestSetSelection},
                                               {OFF_CENTRING, m_nCenteringMethod},
                                               {OFF_PCSUSED, m_nNumPCsUsed},
                                               {OFF_THEOMAX, m_nTheoreticalMaxNumPCs},
                                               {OFF_MAINX, m_nNumMainXVar},
                                               {OFF_USEDMAINX, m_nNumUsedMainXVar},
                                               {OFF_JACKKNIFE, m_nUseJackKnife},
                                               {OFF_JKPCS, m_nNumPCsInJackKnife}};
    for (const auto& [off, v] : ints)
        rec::PutI32(p, off, v);
    // Writing can change the object: with 0 input variables and 100 main X variables, both the
    // member and the image end up with 100.
    if (m_nNumInputVars == 0)
        m_nNumInputVars = m_nNumMainXVar;
    rec::PutI32(p, OFF_INPUTVARS, m_nNumInputVars);
}

void CModel::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CModel::UseChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CModel::UseChunk-2"))
        return;
    const uint8_t* p = ApChunk;
    // The format number tells which of the later fields the stored image really has; a field newer
    // than the format must not be read as data.
    const int32_t nFormat = ApSAQueue->GetFormatNumber();
    WideChars2String(m_sName, p + OFF_NAME, NAME_UNITS);
    m_UserTime.UseChunk(p + OFF_USER, ApSAQueue);
    WideChars2String(m_sDataName, p + OFF_DATANAME, NAME_UNITS);
    m_nDataVersion = rec::GetI32(p, OFF_DATAVERSION);
    m_nCalibrationMethod = rec::GetI32(p, OFF_METHOD);
    m_nNumPCs = rec::GetI32(p, OFF_NUMPCS);
    m_nSuggestedNumPCs = rec::GetI32(p, OFF_SUGGESTED);
    m_nNumSam = rec::GetI32(p, OFF_NUMSAM);
    m_nNumXVar = rec::GetI32(p, OFF_NUMX);
    m_nNumYVar = rec::GetI32(p, OFF_NUMY);
    m_nNumUsedSam = rec::GetI32(p, OFF_USEDSAM);
    m_nNumUsedXVar = rec::GetI32(p, OFF_USEDX);
    m_nNumUsedYVar = rec::GetI32(p, OFF_USEDY);
    m_nNumTestSam = rec::GetI32(p, OFF_TESTSAM);
    m_nNumCalSam = rec::GetI32(p, OFF_CALSAM);
    m_nNumCVS = rec::GetI32(p, OFF_NUMCVS);
    m_nStartNoise = rec::GetI32(p, OFF_NOISE);
    m_nValidationMethod = rec::GetI32(p, OFF_VALIDATION);
    m_nSegmentSelection = rec::GetI32(p, OFF_SEGSEL);
    m_nTestSetSelection = rec::GetI32(p, OFF_TESTSEL);
    m_nCenteringMethod = rec::GetI32(p, OFF_CENTRING);
    m_nNumPCsUsed = rec::GetI32(p, OFF_PCSUSED);
    // Below format 3 the member keeps the value it had before the call; the same holds for the two
    // uncertainty test fields below format 12.
    if (nFormat >= 3)
        m_nTheoreticalMaxNumPCs = rec::GetI32(p, OFF_THEOMAX);
    if (nFormat >= 6) {
        m_nNumMainXVar = rec::GetI32(p, OFF_MAINX);
        m_nNumUsedMainXVar = rec::GetI32(p, OFF_USEDMAINX);
    } else {
        // Older images have no separate main X counts, so all X variables count as main ones. The
        // input-variable fallback further down uses this value, which is why it has to be set
        // first.
        m_nNumMainXVar = m_nNumXVar;
        m_nNumUsedMainXVar = m_nNumUsedXVar;
    }
    if (nFormat >= 12) {
        m_nUseJackKnife = rec::GetI32(p, OFF_JACKKNIFE);
        m_nNumPCsInJackKnife = rec::GetI32(p, OFF_JKPCS);
    }
    m_nNumInputVars = nFormat >= 16 ? rec::GetI32(p, OFF_INPUTVARS) : m_nNumMainXVar;
}

bool CModel::FitsSamples(const CSamPropsList& ArlSamProps) const
{
    // The list must have one entry per sample of the model, kept-out ones included; the size is
    // compared in 64 bits so that a huge list is not narrowed to a matching number.
    if (static_cast<int64_t>(ArlSamProps.size()) != GetNumSam())
        return false;
    if (m_nCenteringMethod != MC_MEAN && m_nCenteringMethod != MC_ORIGO)
        return false;
    // Without cross validation the maximum follows from the calibration sample count alone, so the
    // segment fields are not looked at.
    switch (m_nValidationMethod) {
    case VAL_METHOD_NONE:
    case VAL_METHOD_LEVERAGE:
    case VAL_METHOD_TESTSET:
        return true;
    case VAL_METHOD_CROSS:
        break;
    default:
        return false;
    }
    switch (m_nSegmentSelection) {
    // Full cross validation leaves out one sample at a time, so neither the segment count nor the
    // samples' segment codes matter.
    case SS_FULL:
        return true;
    case SS_RANDOM:
    case SS_MANUALLY:
    case SS_SYS_111222333:
    case SS_SYS_123123123:
    case SS_CATVAR:
        break;
    default:
        return false;
    }
    // a run has at most one segment per sample (the count sizes the segments' table)
    if (GetNumCVS() > GetNumSam())
        return false;
    int32_t nNumUsedSam = 0;
    for (const auto& p : ArlSamProps) {
        if (!p || p->IsKeptOut())
            continue;
        ++nNumUsedSam;
        // Stored codes count from 1. With 4 segments, codes 1 to 4 become 0 to 3, while code 0
        // becomes -1 and code 5 becomes 4, and both are refused.
        const int32_t nCVSNo = p->GetCrossValSegment() - 1;
        if (nCVSNo < 0 || nCVSNo >= GetNumCVS())
            return false;
    }
    // The samples that are present and not kept out must add up to the stored used count, from
    // which the largest segment is later subtracted.
    return nNumUsedSam == GetNumUsedSam();
}

// The bound is the smallest number of samples any calibration run has left, less one if the data
// are mean centred, and no more than the used X variables. With 20 used samples in segments of 6,
// 5, 5 and 4, the smallest run has 20 - 6 = 14 samples; mean centring leaves 13, and with 10 used
// X variables the result is 10.
void CModel::CalcTheoreticalMaxNumPCs(const CSamPropsList& ArlSamProps)
{
    // A list of the wrong length is reported, but the calculation goes on.
    VCHECK_EXPR(static_cast<int32_t>(ArlSamProps.size()) == GetNumSam(),
                "ArlSamProps.GetCount() == GetNumSam()", "CModel::CalcTheoreticalMaxNumPCs,1");
    int32_t nSampleBound = 0;
    switch (m_nValidationMethod) {
    case VAL_METHOD_NONE:
    case VAL_METHOD_LEVERAGE:
    case VAL_METHOD_TESTSET:
        nSampleBound = m_nNumCalSam;
        break;
    case VAL_METHOD_CROSS: {
        int32_t nLargest = 0;
        switch (m_nSegmentSelection) {
        case SS_FULL:
            // Each run leaves out a single sample, so 20 used samples give a bound of 19.
            nLargest = 1;
            break;
        case SS_RANDOM:
        case SS_MANUALLY:
        case SS_SYS_111222333:
        case SS_SYS_123123123:
        case SS_CATVAR: {
            // A negative segment count is taken as 0, since converting it to size_t would ask for
            // an enormous table. The two range checks below keep the index inside this table.
            std::vector<int32_t> counts(static_cast<size_t>(std::max(m_nNumCVS, 0)), 0);
            int32_t nNumUsedSam = 0;
            for (const auto& p : ArlSamProps) {
                if (!p || p->IsKeptOut())
                    continue;
                ++nNumUsedSam;
                const int32_t nCVSNo = p->GetCrossValSegment() - 1;
                // A code outside the table is reported and the sample is not counted.
                if (!VCHECK(nCVSNo >= 0, "CModel::CalcTheoreticalMaxNumPCs,2"))
                    continue;
                if (!VCHECK(nCVSNo < GetNumCVS(), "CModel::CalcTheoreticalMaxNumPCs,3"))
                    continue;
                ++counts[static_cast<size_t>(nCVSNo)];
            }
            VCHECK(nNumUsedSam == GetNumUsedSam(), "CModel::CalcTheoreticalMaxNumPCs,4");
            // The largest segment decides, because leaving it out gives the run with the fewest
            // calibration samples.
            for (int32_t c : counts)
                nLargest = std::max(nLargest, c);
            break;
        }
        default:
            VCHECK_EXPR(false, "!\"Unknown Segment Selection Method!\"",
                        "CModel::CalcTheoreticalMaxNumPCs,5");
            nLargest = 0;
        }
        nSampleBound = m_nNumUsedSam - nLargest;
        break;
    }
    default:
        VCHECK_EXPR(false, "!\"Unknown Validation Method!\"", "CModel::CalcTheoreticalMaxNumPCs,6");
        nSampleBound = 0;
    }
    // Mean centring uses up one degree of freedom, so one component fewer can be calculated; with
    // MC_ORIGO nothing is taken off.
    int32_t nCentring = 0;
    if (m_nCenteringMethod == MC_MEAN)
        nCentring = 1;
    else if (m_nCenteringMethod != MC_ORIGO)
        VCHECK_EXPR(false, "!\"Unknown Centering Method!\"", "CModel::CalcTheoreticalMaxNumPCs,7");
    const int32_t nBySamples = nSampleBound - nCentring;
    m_nTheoreticalMaxNumPCs = m_nNumUsedXVar < nBySamples ? m_nNumUsedXVar : nBySamples;
}

std::unique_ptr<CResData> CModel::RestoreFromFile() const
{
    int32_t nFtc = 0;
    switch (m_nCalibrationMethod) {
    case CM_PCA:
        nFtc = FTC_RES_PCA;
        break;
    case CM_PCR:
        nFtc = FTC_RES_PCR;
        break;
    case CM_PLS1:
        nFtc = FTC_RES_PLS1;
        break;
    case CM_PLS2:
        nFtc = FTC_RES_PLS2;
        break;
    case CM_MLR:
        nFtc = FTC_RES_MLR;
        break;
    // For these two the stored method is itself the file type code, so it needs no translation.
    case FTC_RES_MSC:
    case FTC_RES_EMSC:
        nFtc = m_nCalibrationMethod;
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CModel::RestoreFromFile-1");
        return nullptr;
    }
    std::unique_ptr<CFIB> pFIB = CQORAStdFile::NewFileableObject(nFtc);
    auto* pRes = dynamic_cast<CResData*>(pFIB.get());
    // When the cast fails, pFIB still owns the object and frees it as the exception leaves.
    if (!pRes)
        throw CExtFileException(FE_WRONG_FILE_TYPE, m_sName);
    // Both pointers refer to one object. Ownership passes from the general pointer to the CResData
    // one, so it must be released here or the object would be deleted twice.
    pFIB.release();
    std::unique_ptr<CResData> res(pRes);
    res->Initialize();
    res->FastLoadFromFile(m_sName.c_str(), MDS_DATAFILE, true, true, false);
    return res;
}

void CModel::SetFromResult(CResData& res, const CModel& embedded)
{
    *this = embedded;
    // These lines have to follow the assignment, which would otherwise overwrite the result's
    // name, sets and log with those of the embedded descriptor.
    m_sName = res.GetFileName();
    m_SamSet = res.GetSamSet();
    m_KeepOutSamSet = res.GetKeepOutSamSet();
    m_XVarSet = res.GetXVarSet();
    m_KeepOutXVarSet = res.GetKeepOutXVarSet();
    m_KeepOutMainXVarSet = res.GetKeepOutMainXVarSet();
    m_YVarSet = res.GetYVarSet();
    m_KeepOutYVarSet = res.GetKeepOutYVarSet();
    m_EventLog = res.GetEventLog();
    m_SelTransSet = res.GetSelTransSet();
}

SOpenModel CModel::ToOpenModel() const
{
    SOpenModel e;
    e.name = Padded(m_sName, 256);
    e.dataName = Padded(m_sDataName, 256);
    e.user = Padded(m_UserTime.GetUserName(), 32);
    e.method = m_nCalibrationMethod;
    e.pcsComputed = m_nNumPCs;
    e.pcsSuggested = m_nSuggestedNumPCs;
    e.pcsUsed = m_nNumPCsUsed;
    e.usedSamples = m_nNumUsedSam;
    e.calSamples = m_nNumCalSam;
    e.testSamples = m_nNumTestSam;
    // Not stored but derived: 30 samples with 27 used give 3 kept out.
    e.keptOutSamples = m_nNumSam - m_nNumUsedSam;
    e.usedX = m_nNumUsedXVar;
    e.usedY = m_nNumUsedYVar;
    e.validation = m_nValidationMethod;
    e.segmentSel = m_nSegmentSelection;
    e.testSel = m_nTestSetSelection;
    e.segments = m_nNumCVS;
    e.centring = m_nCenteringMethod;
    e.centred = m_nCenteringMethod == MC_MEAN ? 1 : 0;
    e.startNoise = m_nStartNoise;
    return e;
}
