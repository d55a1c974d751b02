// The result base: construction, accessors, kept-out sets, dimension queries, the image, loading
// and saving with the companion files, the defaults and the information texts.

#include "results/ResData.h"

#include "matrix/MatrixStructs.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Format.h"
#include "base/MatrixNames.h"
#include "numeric/FloatArray.h"
#include "platform/SafeSave.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "sets/VarWord.h"
#include "store/KestFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>

namespace {

constexpr size_t OFF_DATASETINFO = 408, OFF_TRUNCATED = 1048, OFF_WARNINGSON = 1052, OFF_RESERVED = 1056,
                 OFF_SAMPROPS = 1060, OFF_XVARPROPS = 1076, OFF_YVARPROPS = 1092, OFF_LVARPROPS = 1108,
                 OFF_REFSAMPROPS = 1124, OFF_NUMSAM = 1140, OFF_NUMX = 1144, OFF_NUMY = 1148, OFF_NUML = 1152,
                 OFF_NUMREF = 1156, OFF_NUMMAINX = 1160, OFF_SAMWEIGHT = 1164, OFF_XWEIGHT = 1168,
                 OFF_YWEIGHT = 1172;
// Current layout.
constexpr size_t OFF_SAMSET = 1176, OFF_XVARSET = 6312, OFF_YVARSET = 11448, OFF_MIXDESIGN = 16584,
                 OFF_WARNLIMITS = 16600, OFF_MODELSIZE = 16616;
// Layout of format numbers below 14.
constexpr size_t OFF_SAMSET_OLD = 1176, OFF_XVARSET_OLD = 1776, OFF_YVARSET_OLD = 2376,
                 OFF_MIXDESIGN_OLD = 2976, OFF_WARNLIMITS_OLD = 2992, OFF_MODELSIZE_OLD = 3008;
constexpr int32_t FIRST_NEW_LAYOUT = 14;

template <class T>
std::unique_ptr<CChunkable> Make()
{
    return std::make_unique<T>();
}

} // namespace

void RegisterResultClasses()
{
    // Every result file holds matrices with their sample and variable properties.
    RegisterMatrixStructs();
    RegisterStructFactory(SID_MODEL, &Make<CModel>);
    RegisterStructFactory(SID_RESMIXDESIGNINFO, &Make<CResMixDesignInfo>);
}

CResData::CResData() = default;

CResData::~CResData()
{
    // The main X list shares its records with the X list, which owns them.
    m_plMainXVarProps.clear();
}

void CResData::Initialize()
{
    CData::Initialize();
    if (m_plMixDesignInfo.empty()) {
        auto p = std::make_unique<CResMixDesignInfo>();
        p->Initialize();
        m_plMixDesignInfo.push_back(std::move(p));
    }
    m_DataSetInfo.Initialize();
    m_DataDefs.Initialize();
    m_SamSet.Initialize();
    m_XVarSet.Initialize();
    m_YVarSet.Initialize();
    m_ObjectWarnLimits.Initialize();
}

// --- accessors -------------------------------------------------------------------------------------

CResMixDesignInfo& CResData::GetMixDesignInfo()
{
    if (!VCHECK_EXPR(!m_plMixDesignInfo.empty() && m_plMixDesignInfo.front(), "pMixDesInfo != NULL",
                     "CResData::GetMixDesignInfo-1")) {
        auto p = std::make_unique<CResMixDesignInfo>();
        p->Initialize();
        m_plMixDesignInfo.clear();
        m_plMixDesignInfo.push_back(std::move(p));
    }
    return *m_plMixDesignInfo.front();
}

CSamProps* CResData::GetSamProps(int32_t n)
{
    if (!VCHECK_EXPR(n >= 1, "nSamNo >= 1", "CResData::GetSamProps-1"))
        return nullptr;
    if (!VCHECK_EXPR(n <= GetNumSam(), "nSamNo <= GetNumSam()", "CResData::GetSamProps-2"))
        return nullptr;
    return m_plSamProps[size_t(n - 1)].get();
}

CVarProps* CResData::GetXVarProps(int32_t n)
{
    if (!VCHECK_EXPR(n >= 1, "nXVarNo >= 1", "CResData::GetXVarProps-1"))
        return nullptr;
    if (!VCHECK_EXPR(n <= GetNumXVar(), "nXVarNo <= GetNumXVar()", "CResData::GetXVarProps-2"))
        return nullptr;
    return m_plXVarProps[size_t(n - 1)].get();
}

CVarProps* CResData::GetYVarProps(int32_t n)
{
    if (!VCHECK_EXPR(n >= 1, "nYVarNo >= 1", "CResData::GetYVarProps-1"))
        return nullptr;
    if (!VCHECK_EXPR(n <= GetNumYVar(), "nYVarNo <= GetNumYVar()", "CResData::GetYVarProps-2"))
        return nullptr;
    return m_plYVarProps[size_t(n - 1)].get();
}

namespace {

template <class List>
CSet KeptOutOf(const List& list)
{
    CSet s;
    int32_t n = 0;
    for (const auto& p : list) {
        ++n;
        if (p && p->IsKeptOut())
            s.Add(n);
    }
    return s;
}

} // namespace

void CResData::BuildKeepOutSets()
{
    m_KeepOutSamSet = KeptOutOf(m_plSamProps);
    m_KeepOutXVarSet = KeptOutOf(m_plXVarProps);
    m_KeepOutMainXVarSet = KeptOutOf(m_plMainXVarProps);
    m_KeepOutYVarSet = KeptOutOf(m_plYVarProps);
    m_KeepOutRefSamSet = KeptOutOf(m_plRefSamProps);
    m_bKeepOutSetsValid = true;
}

CSet& CResData::GetKeepOutSamSet()
{
    if (!m_bKeepOutSetsValid)
        BuildKeepOutSets();
    return m_KeepOutSamSet;
}
CSet& CResData::GetKeepOutXVarSet()
{
    if (!m_bKeepOutSetsValid)
        BuildKeepOutSets();
    return m_KeepOutXVarSet;
}
CSet& CResData::GetKeepOutMainXVarSet()
{
    if (!m_bKeepOutSetsValid)
        BuildKeepOutSets();
    return m_KeepOutMainXVarSet;
}
CSet& CResData::GetKeepOutYVarSet()
{
    if (!m_bKeepOutSetsValid)
        BuildKeepOutSets();
    return m_KeepOutYVarSet;
}
CSet& CResData::GetKeepOutRefSamSet()
{
    if (!m_bKeepOutSetsValid)
        BuildKeepOutSets();
    return m_KeepOutRefSamSet;
}

int32_t CResData::GetNumUsedSam() const
{
    return GetNumSam() - (m_bKeepOutSetsValid ? m_KeepOutSamSet : KeptOutOf(m_plSamProps)).GetSize();
}
int32_t CResData::GetNumUsedXVar() const
{
    return GetNumXVar() - (m_bKeepOutSetsValid ? m_KeepOutXVarSet : KeptOutOf(m_plXVarProps)).GetSize();
}
int32_t CResData::GetNumUsedMainXVar() const
{
    return GetNumMainXVar() -
           (m_bKeepOutSetsValid ? m_KeepOutMainXVarSet : KeptOutOf(m_plMainXVarProps)).GetSize();
}
int32_t CResData::GetNumUsedYVar() const
{
    return GetNumYVar() - (m_bKeepOutSetsValid ? m_KeepOutYVarSet : KeptOutOf(m_plYVarProps)).GetSize();
}
int32_t CResData::GetNumUsedRefSam() const
{
    return GetNumRefSam() - (m_bKeepOutSetsValid ? m_KeepOutRefSamSet : KeptOutOf(m_plRefSamProps)).GetSize();
}

std::unique_ptr<CSet> CResData::GetTestSamSet() const
{
    auto s = std::make_unique<CSet>();
    s->SetSetType(SET_ANYSAMS);
    int32_t n = 0;
    for (const auto& p : m_plSamProps) {
        ++n;
        if (p->GetTestSampleCode() == SRC_TEST_SAMPLE)
            s->Add(n);
    }
    return s;
}

bool CResData::HasGroupingLVar() const
{
    return std::any_of(m_plLVarProps.begin(), m_plLVarProps.end(),
                       [](const auto& p) { return p->GetVarLevelType() != VL_REAL_VALUE; });
}

bool CResData::HasDesignGroupingLVar() const
{
    return std::any_of(m_plLVarProps.begin(), m_plLVarProps.end(), [](const auto& p) {
        return p->GetVarLevelType() != VL_REAL_VALUE && p->GetVarType() == VAR_DESIGNED;
    });
}

int32_t CResData::GetDimSize(int32_t nDimKind)
{
    switch (nDimKind) {
    case 0:
        return 1;
    case DK_MAINXVARS:
        return GetNumMainXVar();
    case DK_YVARS:
        return GetNumYVar();
    case DK_SAMPLES:
        return GetNumSam();
    case DK_REFSAMPLES:
        return GetNumRefSam();
    case DK_XVARS:
        return GetNumXVar();
    case DK_LEVELVARS:
        return GetNumLVar();
    case 8:
    case 14:
    case 29:
    case 30:
        return 6;
    case 17:
    case 20:
    case 22:
    case 26:
        return 5;
    case 19:
    case 23:
    case 24:
    case 25:
        return 3;
    case 21:
        return 9;
    case 1000:
        VCHECK_EXPR(false, "FALSE", "CResData::GetDimSize");
        return -1;
    default:
        return -1;
    }
}

CSet CResData::GetKeepOutSet(int32_t nDimKind)
{
    switch (nDimKind) {
    case DK_MAINXVARS:
        return GetKeepOutMainXVarSet();
    case DK_YVARS:
        return GetKeepOutYVarSet();
    case DK_SAMPLES:
        return GetKeepOutSamSet();
    case DK_REFSAMPLES:
        return GetKeepOutRefSamSet();
    case DK_XVARS:
        return GetKeepOutXVarSet();
    default:
        return CSet();
    }
}

std::string CResData::GetRSModelClassID()
{
    const int32_t K = GetNumMainXVar() - GetKeepOutMainXVarSet().GetSize();
    const int32_t T = GetNumXVar() - GetKeepOutXVarSet().GetSize() - K;
    VCHECK_EXPR(T >= 0, "nNumIS >= 0", "CResData::GetRSModelClassID-1");
    if (T == 0)
        return "Linear";
    if (T == K * (K + 1) / 2)
        return "Full Quadratic";
    return "Customized";
}

SVectorPropsRef CResData::GetVectorProps(int32_t nDimKind)
{
    SVectorPropsRef r;
    switch (nDimKind) {
    case DK_YVARS:
        r.pVarProps = &m_plYVarProps;
        break;
    case DK_SAMPLES:
        r.pSamProps = &m_plSamProps;
        break;
    case DK_REFSAMPLES:
        r.pSamProps = &m_plRefSamProps;
        break;
    case DK_MAINXVARS: // the main X records are the first X records
    case DK_XVARS:
        r.pVarProps = &m_plXVarProps;
        break;
    case DK_LEVELVARS:
        r.pVarProps = &m_plLVarProps;
        break;
    default:
        break;
    }
    return r;
}

// --- image -----------------------------------------------------------------------------------------

int64_t CResData::GetChunkSize(bool bOwnRecord) const
{
    return (bOwnRecord ? STRUCT_SIZE : 0) + CData::GetChunkSize(false) + m_DataSetInfo.GetChunkSize(false) +
           m_SamSet.GetChunkSize(false) + m_XVarSet.GetChunkSize(false) + m_YVarSet.GetChunkSize(false) +
           m_ObjectWarnLimits.GetChunkSize(false) + GetListChunkSize(m_plSamProps) +
           GetListChunkSize(m_plXVarProps) + GetListChunkSize(m_plYVarProps) +
           GetListChunkSize(m_plLVarProps) + GetListChunkSize(m_plRefSamProps) +
           GetListChunkSize(m_plMixDesignInfo);
}

void CResData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CResData::MakeChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResData::MakeChunk-2"))
        return;
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    uint8_t* pInfo = p + OFF_DATASETINFO;
    m_DataSetInfo.MakeChunk(&pInfo, ApSAQueue);
    rec::PutI32(p, OFF_TRUNCATED, m_bModelTruncated ? 1 : 0);
    rec::PutI32(p, OFF_WARNINGSON, m_bWarningsOn ? 1 : 0);
    rec::PutI32(p, OFF_RESERVED, m_nReserved);
    rec::PutI32(p, OFF_NUMSAM, GetNumSam());
    rec::PutI32(p, OFF_NUMX, GetNumXVar());
    rec::PutI32(p, OFF_NUMY, GetNumYVar());
    rec::PutI32(p, OFF_NUML, GetNumLVar());
    rec::PutI32(p, OFF_NUMREF, GetNumRefSam());
    rec::PutI32(p, OFF_NUMMAINX, GetNumMainXVar());
    rec::PutI32(p, OFF_SAMWEIGHT, m_nSamWeightCode);
    rec::PutI32(p, OFF_XWEIGHT, m_nXWeightCode);
    rec::PutI32(p, OFF_YWEIGHT, m_nYWeightCode);
    for (auto [off, set] :
         {std::pair{OFF_SAMSET, &m_SamSet}, {OFF_XVARSET, &m_XVarSet}, {OFF_YVARSET, &m_YVarSet}}) {
        uint8_t* ps = p + off;
        set->MakeChunk(&ps, ApSAQueue);
    }
    uint8_t* pLimits = p + OFF_WARNLIMITS;
    m_ObjectWarnLimits.MakeChunk(&pLimits, ApSAQueue);
    rec::PutI32(p, OFF_MODELSIZE, m_nModelSize);
    SaveListHead(*ApSAQueue, p, OFF_MIXDESIGN, SID_RESMIXDESIGNINFO, m_plMixDesignInfo,
                 CResMixDesignInfo::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_SAMPROPS, SID_SAMPROPS, m_plSamProps, CSamProps::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_XVARPROPS, SID_VARPROPS, m_plXVarProps, CVarProps::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_YVARPROPS, SID_VARPROPS, m_plYVarProps, CVarProps::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_LVARPROPS, SID_VARPROPS, m_plLVarProps, CVarProps::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_REFSAMPROPS, SID_SAMPROPS, m_plRefSamProps, CSamProps::STRUCT_SIZE);
}

void CResData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CResData::UseChunk-1"))
        return;
    if (!VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResData::UseChunk-2"))
        return;
    CData::UseChunk(ApChunk, ApSAQueue);
    const uint8_t* p = ApChunk;
    const int32_t F = ApSAQueue->GetFormatNumber();
    const bool bOld = F < FIRST_NEW_LAYOUT;
    m_DataSetInfo.UseChunk(p + OFF_DATASETINFO, ApSAQueue);
    m_bModelTruncated = rec::GetI32(p, OFF_TRUNCATED) != 0;
    m_bWarningsOn = rec::GetI32(p, OFF_WARNINGSON) != 0;
    m_nReserved = rec::GetI32(p, OFF_RESERVED);
    m_nStoredNumXVar = rec::GetI32(p, F < 6 ? OFF_NUMMAINX : OFF_NUMX);
    m_nSamWeightCode = rec::GetI32(p, OFF_SAMWEIGHT);
    m_nXWeightCode = rec::GetI32(p, OFF_XWEIGHT);
    m_nYWeightCode = rec::GetI32(p, OFF_YWEIGHT);
    m_SamSet.UseChunk(p + (bOld ? OFF_SAMSET_OLD : OFF_SAMSET), ApSAQueue);
    m_XVarSet.UseChunk(p + (bOld ? OFF_XVARSET_OLD : OFF_XVARSET), ApSAQueue);
    m_YVarSet.UseChunk(p + (bOld ? OFF_YVARSET_OLD : OFF_YVARSET), ApSAQueue);
    m_ObjectWarnLimits.UseChunk(p + (bOld ? OFF_WARNLIMITS_OLD : OFF_WARNLIMITS), ApSAQueue);
    m_nModelSize = rec::GetI32(p, bOld ? OFF_MODELSIZE_OLD : OFF_MODELSIZE);
    if (m_nModelSize < MS_FULL || m_nModelSize > MS_MICRO || F < 13)
        m_nModelSize = MS_FULL;
    if (F >= 10)
        LoadListHead(*ApSAQueue, p, bOld ? OFF_MIXDESIGN_OLD : OFF_MIXDESIGN, m_plMixDesignInfo);
    LoadListHead(*ApSAQueue, p, OFF_SAMPROPS, m_plSamProps);
    LoadListHead(*ApSAQueue, p, OFF_XVARPROPS, m_plXVarProps);
    LoadListHead(*ApSAQueue, p, OFF_YVARPROPS, m_plYVarProps);
    LoadListHead(*ApSAQueue, p, OFF_LVARPROPS, m_plLVarProps);
    LoadListHead(*ApSAQueue, p, OFF_REFSAMPROPS, m_plRefSamProps);
    m_plMainXVarProps.clear();
    m_bKeepOutSetsValid = false;
}

void CResData::PostLoadFromFile(const std::string& sFileName)
{
    CData::PostLoadFromFile(sFileName);
    // The one mixture record a result always holds (a file may have stored none or several).
    if (m_plMixDesignInfo.empty()) {
        auto p = std::make_unique<CResMixDesignInfo>();
        p->Initialize();
        m_plMixDesignInfo.push_back(std::move(p));
    } else if (m_plMixDesignInfo.size() > 1) {
        m_plMixDesignInfo.resize(1);
    }
    LoadResultDefaults();
    UnFlushResultDefaults();
    const int32_t nFormat = GetFormatNumber();
    if (nFormat < 5) {
        m_ObjectWarnLimits.SetObjectWarnLimit(12, CObjectWarnLimits::GetDefObjectWarnLimit(12));
        m_ObjectWarnLimits.SetObjectWarnLimit(13, CObjectWarnLimits::GetDefObjectWarnLimit(13));
    }
    // The main X lists: the first n entries of the X lists, n the size of the X set without terms.
    // A file whose X set is larger than its X records or names is damaged.
    const int32_t n = m_XVarSet.GetSize();
    if (n < 0 || size_t(n) > m_plXVarProps.size() || size_t(n) > m_plCommonXVarNames.size())
        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    if (VCHECK_EXPR(m_plMainXVarProps.empty(), "plMainXVarProps->IsEmpty()",
                    "CResData::PostLoadFromFile-1")) {
        for (int32_t i = 0; i < n; ++i) {
            if (!VCHECK_EXPR(size_t(i) < m_plXVarProps.size(), "pVarProps != NULL",
                             "CResData::PostLoadFromFile-2"))
                break;
            m_plMainXVarProps.push_back(m_plXVarProps[size_t(i)].get());
        }
    }
    UpdateMSVTables();
    if (VCHECK_EXPR(m_plCommonMainXVarNames.empty(), "m_plCommonMainXVarNames->IsEmpty()",
                    "CResData::PostLoadFromFile-3")) {
        for (int32_t i = 0; i < n; ++i) {
            if (!VCHECK_EXPR(size_t(i) < m_plCommonXVarNames.size(), "pName != NULL",
                             "CResData::PostLoadFromFile-4"))
                break;
            m_plCommonMainXVarNames.push_back(std::make_unique<CName>(*m_plCommonXVarNames[size_t(i)]));
        }
    }
    if (nFormat < 6 && m_nStoredNumXVar > GetNumXVar()) {
        // Only the classes that held terms implicitly may store more X variables than their set.
        if (GetOldImageTermMode() < 0)
            throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
        RepairImplicitTerms();
    }
    if (nFormat < 6) {
        for (int32_t id : {1, 5, 7, 9, 15, 16, 27, 28, 34, 35, 37, 42, 49, 95, 96})
            if (CMatrix* m = FindResultMatrix(id))
                m->SetColKind(DK_XVARS);
    }
    if (nFormat < 10) {
        for (auto* list : {&m_plXVarProps, &m_plYVarProps})
            for (auto& v : *list)
                if (v->GetVarType() != VAR_DESIGNED && v->GetVarLevelType() != 1)
                    v->SetVarLevelType(VL_REAL_VALUE);
    }
    m_bXVarIsDesignLevelVar = false;
    if (!m_plMatrices.empty() && FindResultMatrix(3)) {
        for (const auto& x : m_plXVarProps)
            for (const auto& l : m_plLVarProps)
                if (x->GetRawVecNo() == l->GetRawVecNo() && l->GetVarType() == VAR_DESIGNED)
                    m_bXVarIsDesignLevelVar = true;
    }
}

int32_t CResData::GetOldImageTermMode()
{
    return -1;
}

void CResData::RepairImplicitTerms()
{
    const int32_t nMode = GetOldImageTermMode();
    const int32_t n = m_XVarSet.GetSize();
    if (n < 1 || nMode < 0)
        return;
    std::unique_ptr<CConfPatt> pPatt = CreateConfPattFromStrings(m_DataSetInfo.GetConfPattern());
    const bool bPattern = pPatt && pPatt->begin() != pPatt->end();
    CInteractionTermSet terms;
    terms.Initialize(CSet(1, n), n);
    if (nMode >= 1)
        terms.AddAllCrossTerms(bPattern ? pPatt.get() : nullptr);
    if (nMode == 2)
        for (int32_t i = 1; i <= n; ++i)
            terms.AddSquareTerm(i);
    m_XVarSet.SetIntSquTerms(terms);
    if (!VCHECK_EXPR(m_XVarSet.GetSize(true) == m_nStoredNumXVar,
                     "SelectedXVarSet.GetSize( TRUE ) == nNumIntVar", "CResData::PostLoadFromFile-6"))
        return;
    const int32_t m = terms.GetNumTerms();
    std::vector<std::string> names;
    CNameList mainNames;
    for (int32_t i = 0; i < n && size_t(i) < m_plCommonXVarNames.size(); ++i)
        mainNames.push_back(std::make_unique<CName>(*m_plCommonXVarNames[size_t(i)]));
    terms.BuildInteractionNameList(&names, mainNames, 39, 4);
    for (int32_t t = 0; t < m; ++t) {
        m_plCommonXVarNames.push_back(
            std::make_unique<CName>(size_t(t) < names.size() ? names[size_t(t)] : "I&S"));
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetWeight(CWeight(1, 1.0f, 1.0f));
        p->SetKeptOut(false);
        m_plXVarProps.push_back(std::move(p));
    }
    m_bKeepOutSetsValid = false;
    const bool bRS = GetFileTypeCode() == FTC_RES_RESPONSE_SURFACE;
    CMatrix* pX = FindResultMatrix(1);
    if (!VCHECK_EXPR(pX != nullptr, "pXRAW != NULL", "CResData::PostLoadFromFile-7"))
        return;
    pX->SetDataStorage(MDS_MEMORY);
    pX->ExpandWidth(m, "I&S");
    CMatrix* pCent = nullptr;
    if (bRS) {
        pCent = FindResultMatrix(9);
        if (!VCHECK_EXPR(pCent != nullptr, "pXCENT != NULL", "CResData::PostLoadFromFile-8"))
            return;
        pCent->SetDataStorage(MDS_MEMORY);
        const int32_t nOld = pCent->GetWidth();
        pCent->ExpandWidth(m, "I&S");
        for (int32_t c = nOld; c < pCent->GetWidth(); ++c)
            pCent->FillColVector(0.0f, pCent->GetStartCol() + c, pCent->GetStartPln());
    }
    m_pMatrixBroker = CreateMatrixBroker();
    std::unique_ptr<CMatrix> pW = m_pMatrixBroker ? m_pMatrixBroker->MakeInstance(102, MDS_MEMORY) : nullptr;
    std::unique_ptr<CMatrix> pC = m_pMatrixBroker ? m_pMatrixBroker->MakeInstance(103, MDS_MEMORY) : nullptr;
    if (pW && pC) {
        pW->FillRowVector(1.0f, pW->GetStartRow(), pW->GetStartPln());
        pC->FillRowVector(0.0f, pC->GetStartRow(), pC->GetStartPln());
        if (bRS) {
            pCent = FindResultMatrix(9);
            if (VCHECK_EXPR(pCent != nullptr, "pXCENT != NULL", "CResData::PostLoadFromFile-9"))
                for (int32_t c = 0; c < std::min(pC->GetWidth(), pCent->GetWidth()); ++c)
                    pC->SetValue(
                        pCent->GetValue(pCent->GetStartCol() + c, pCent->GetStartRow(), pCent->GetStartPln()),
                        pC->GetStartCol() + c, pC->GetStartRow(), pC->GetStartPln());
        }
        const CSet& kept = GetKeepOutXVarSet();
        if (!kept.IsEmpty()) {
            pW->KeepOutColVectors(kept);
            pC->KeepOutColVectors(kept);
        }
        m_plMatrices.push_back(std::move(pW));
        m_plMatrices.push_back(std::move(pC));
    }
    m_pMatrixBroker.reset();
}

// --- saving and the companion files ---------------------------------------------------------------

void CResData::SaveToFile(const std::string& sGivenName, CKestStdFile* pFile, CUser* pUser,
                          bool bShowProgress)
{
    const std::string sFileName = SaveTargetOf(sGivenName);
    // The file name travels in 255-character fields (the model's name, the warnings companion's
    // name in a later save): a longer one would name another file when read back.
    if (plat::Utf8ToUtf16(sFileName).size() > MAX_PATH_CHARS)
        throw CExtFileException(CFileException::badPath,
                                StrFormat("The file name is longer than %ld characters: %s",
                                          static_cast<long>(MAX_PATH_CHARS), sFileName.c_str()));
    CData::SaveToFile(sFileName, pFile, pUser, bShowProgress);
}

void CResData::PreSaveToFile(const std::string& sFileName, CUser* pUser)
{
    CData::PreSaveToFile(sFileName, pUser);
    FlushResultDefaults();
    m_sPrevObjWarnFileName = !GetFileName().empty() ? GetObjWarnFileName() : m_sObjWarnFileName;
}

void CResData::AddCompanionFiles(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group)
{
    CData::AddCompanionFiles(sFileName, pUser, group);
    WriteDefaultsCompanion(sFileName, pUser, group);
    const std::string sW = CFIB::GetObjWarnFileName(sFileName);
    if (m_bWarningsOn && !sW.empty() && !m_sPrevObjWarnFileName.empty() &&
        !plat::EqualsNoCase(m_sPrevObjWarnFileName, sW)) {
        // The whole warnings file, copied into a new W companion put in place with the result.
        plat::CFile src;
        plat::CFileException e;
        if (!src.Open(m_sPrevObjWarnFileName, plat::CFile::modeRead | plat::CFile::shareDenyWrite, &e))
            throw CExtFileException(e, m_sPrevObjWarnFileName);
        std::vector<uint8_t> bytes(static_cast<size_t>(src.GetLength()));
        if (!bytes.empty())
            src.ReadExact(bytes.data(), bytes.size());
        src.Close();
        plat::CSafeSave& save = group.Add(sW);
        if (!bytes.empty())
            save.File().Write(bytes.data(), bytes.size());
    }
}

void CResData::AddDefaultsCompanion(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group)
{
    FlushResultDefaults();
    WriteDefaultsCompanion(sFileName, pUser, group);
}

void CResData::WriteDefaultsCompanion(const std::string& sFileName, CUser* pUser, plat::CSafeSaveGroup& group)
{
    const std::string sDefs = GetDefaultsFileName(sFileName);
    if (sDefs.empty())
        throw CExtFileException(CFileException::badPath, sFileName);
    m_DataDefs.SetCreator(GetCreatorProgram(), GetCreatorVersion(), IsCreatorFlag());
    m_DataDefs.SetFormatNumber(GetFormatNumber() < FIRST_CURRENT_LAYOUT_FORMAT ? DEFAULT_FORMAT_NUMBER
                                                                               : GetFormatNumber());
    m_DataDefs.SaveIntoGroup(group, sDefs, nullptr, pUser, false);
}

void CResData::PostSaveToFile(const std::string& sFileName, CUser* pUser)
{
    CData::PostSaveToFile(sFileName, pUser);
    if (m_bWarningsOn && !m_sObjWarnFileName.empty()) {
        plat::CFile::RemoveQuietly(m_sObjWarnFileName);
        m_sObjWarnFileName.clear();
    }
}

// --- defaults ----------------------------------------------------------------------------------------

void CResData::FlushResultDefaults()
{
    CDirectory& dir = GetDefaultsDirectory();
    if (dir.DirectoryExists(DIR_FLUSHED_RESULT_DEFAULTS))
        dir.DeleteDirectory(DIR_FLUSHED_RESULT_DEFAULTS);
    dir.CreateDirectory(DIR_FLUSHED_RESULT_DEFAULTS);
    dir.SetDirItemStr(DIR_FLUSHED_RESULT_DEFAULTS, "sSelTrans", m_SelTransSet.GetIntervalString());
}

void CResData::UnFlushResultDefaults()
{
    CDirectory& dir = GetDefaultsDirectory();
    if (!dir.DirectoryExists(DIR_FLUSHED_RESULT_DEFAULTS))
        return;
    std::string s;
    if (dir.GetDirItemStr(DIR_FLUSHED_RESULT_DEFAULTS, "sSelTrans", s))
        (void)m_SelTransSet.SetStoredInterval(s);
    if (m_EventLog.IsEmpty()) {
        m_SelTransSet = CSet();
    }
}

bool CResData::LoadResultDefaults()
{
    m_sDefaultsLoadError.clear();
    const std::string sDefs = GetDefaultsFileName();
    if (sDefs.empty() || !CKestFile::FileExists(sDefs))
        return false;
    m_sDefaultsLoadError = LeaveOutLinkOfAnotherUser(
        sDefs, "the result's stored settings are not used, and a save is refused while the link is there.");
    if (!m_sDefaultsLoadError.empty())
        return false;
    CDataDefs loaded;
    loaded.Initialize();
    try {
        loaded.LoadFromFile(sDefs);
    } catch (const std::exception& e) {
        m_sDefaultsLoadError = CaughtExceptionText("loading the result defaults", e);
        ReportCaughtException("loading the result defaults", e);
        return false;
    }
    m_DataDefs = loaded;
    return true;
}

void CResData::SetSignificanceLevelType(int32_t n)
{
    CDirectory& dir = GetDefaultsDirectory();
    if (!dir.DirectoryExists(DIR_VIEWER_DEFAULTS))
        dir.CreateDirectory(DIR_VIEWER_DEFAULTS);
    dir.SetDirItemInt(DIR_VIEWER_DEFAULTS, "nSignificanceLevelType", n);
}

int32_t CResData::GetSignificanceLevelType() const
{
    int32_t n = 4;
    if (!GetDefaultsDirectory().GetDirItemInt(DIR_VIEWER_DEFAULTS, "nSignificanceLevelType", n))
        return 4;
    return n;
}

// --- information texts ---------------------------------------------------------------------------------

void CResData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResData::BuildSpecificObjectInfo-1"))
        return;
    CData::BuildSpecificObjectInfo(AplText);
}

void CResData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResData::BuildDetailedObjectInfo-1"))
        return;
    CData::BuildDetailedObjectInfo(AplText);
}

namespace {

std::string FileTitleOf(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string t = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = t.find_last_of('.');
    return dot == std::string::npos ? t : t.substr(0, dot);
}

void KeptOutLines(CStringList* pl, const CSet& kept, const CNameList& names, const char* sNone,
                  const char* sTag)
{
    if (kept.IsEmpty()) {
        pl->push_back(sNone);
        return;
    }
    pl->push_back("   Kept Out:");
    std::vector<int32_t> members;
    kept.FillArray(members);
    for (int32_t n : members) {
        if (!VCHECK_EXPR(n >= 1 && size_t(n) <= names.size(), "NamePos != NULL", sTag))
            continue;
        pl->push_back(
            StrFormat("      %ld: %s", static_cast<long>(n), names[size_t(n - 1)]->GetName().c_str()));
    }
}

} // namespace

void CResData::BuildDataSetInfo(CStringList* pl, bool bNoKeptOut, bool bNoWeights, bool bNoISEffects)
{
    std::string s;
    pl->push_back(" ");
    pl->push_back("Raw Data Used:");
    pl->push_back(" ");
    pl->push_back(StrFormat("   Name: %s", FileTitleOf(m_DataSetInfo.GetDataName()).c_str()));
    pl->push_back(StrFormat("   Type: %s", FTC2Str(m_DataSetInfo.GetFileTypeCode(), s)));
    if (GetFileTypeCode() != FTC_RES_3DPLS) {
        if (HasYVars())
            pl->push_back(StrFormat("   Size: %ld Samples, %ld X-Variables, %ld Y-Variables",
                                    long(GetNumSam()), long(GetNumXVar()), long(GetNumYVar())));
        else
            pl->push_back(
                StrFormat("   Size: %ld Samples, %ld Variables", long(GetNumSam()), long(GetNumXVar())));
        pl->push_back(" ");
    }
    if (!m_DataSetInfo.GetConfPattern().empty()) {
        pl->push_back("   Confounding pattern:");
        for (const auto& c : m_DataSetInfo.GetConfPattern())
            pl->push_back("      " + c->GetText());
        pl->push_back(" ");
    }
    pl->push_back(
        StrFormat("   Sample Set:     %s [%ld]", m_SamSet.GetSetName().c_str(), long(m_SamSet.GetSize())));
    if (!bNoKeptOut)
        KeptOutLines(pl, GetKeepOutSamSet(), m_plCommonSamNames, "   Kept Out:       (none)",
                     "CResData::BuildDataSetInfo-1");
    if (!bNoWeights)
        pl->push_back(StrFormat("   Sample Weights: %s", WeightKind2Str(m_nSamWeightCode, s)));
    pl->push_back(" ");
    const int32_t nTerms = m_XVarSet.GetNumIntSquTerms();
    if (HasYVars()) {
        pl->push_back(StrFormat("   X-Variable Set:     %s [%ld]", m_XVarSet.GetSetName().c_str(),
                                long(m_XVarSet.GetSize())));
        pl->push_back(nTerms > 0 ? StrFormat("   I & S Effects:      %ld", long(nTerms))
                                 : std::string("   I & S Effects:      (none)"));
        if (!bNoKeptOut)
            KeptOutLines(pl, GetKeepOutXVarSet(), m_plCommonXVarNames, "   Kept Out:           (none)",
                         "CResData::BuildDataSetInfo-3");
        if (!bNoWeights)
            pl->push_back(StrFormat("   X-Variable Weights: %s", WeightKind2Str(m_nXWeightCode, s)));
        pl->push_back(" ");
        pl->push_back(StrFormat("   Y-Variable Set:     %s [%ld]", m_YVarSet.GetSetName().c_str(),
                                long(m_YVarSet.GetSize())));
        if (!bNoKeptOut)
            KeptOutLines(pl, GetKeepOutYVarSet(), m_plCommonYVarNames, "   Kept Out:           (none)",
                         "CResData::BuildDataSetInfo-4");
        if (!bNoWeights)
            pl->push_back(StrFormat("   Y-Variable Weights: %s", WeightKind2Str(m_nYWeightCode, s)));
    } else {
        pl->push_back(StrFormat("   Variable Set:     %s [%ld]", m_XVarSet.GetSetName().c_str(),
                                long(m_XVarSet.GetSize())));
        if (!bNoISEffects)
            pl->push_back(nTerms > 0 ? StrFormat("   I & S Effects:    %ld", long(nTerms))
                                     : std::string("   I & S Effects:    (none)"));
        if (!bNoKeptOut)
            KeptOutLines(pl, GetKeepOutXVarSet(), m_plCommonXVarNames, "   Kept Out:         (none)",
                         "CResData::BuildDataSetInfo-2");
        if (!bNoWeights)
            pl->push_back(StrFormat("   Variable Weights: %s", WeightKind2Str(m_nXWeightCode, s)));
    }
}

bool CResData::CheckSegmentCodes(const std::vector<int32_t>& codes)
{
    const CSet& kept = GetKeepOutSamSet();
    size_t k = 0;
    for (int32_t s = 1; s <= static_cast<int32_t>(m_plSamProps.size()) && k < codes.size(); ++s) {
        if (kept.HasMember(s))
            continue;
        const int32_t code = codes[k++];
        if (code >= 1 || code == SRC_FROZEN_CAL_SAMPLE)
            continue;
        const size_t i = static_cast<size_t>(s - 1);
        const std::string name =
            i < m_plCommonSamNames.size() && m_plCommonSamNames[i] ? m_plCommonSamNames[i]->GetName() : "";
        plat::Hooks().MessageBox(
            StrFormat("Sample %ld%s%s%s is in no cross-validation segment (its segment code is %ld).\n\n"
                      "Set up the cross validation again.",
                      static_cast<long>(s), name.empty() ? "" : " (", name.c_str(), name.empty() ? "" : ")",
                      static_cast<long>(code)),
            plat::MB_OK | plat::MB_ICONWARNING, 0);
        return false;
    }
    return true;
}

void CResData::BuildValidationInfo(CStringList* pl, int32_t nValidationMethod)
{
    const CSet& kept = GetKeepOutSamSet();
    if (nValidationMethod == VAL_METHOD_TESTSET) {
        CSet test;
        int32_t n = 0;
        for (const auto& p : m_plSamProps) {
            ++n;
            if (!kept.HasMember(n) && p->GetTestSampleCode() == SRC_TEST_SAMPLE)
                test.Add(n);
        }
        pl->push_back(" ");
        pl->push_back("Test Samples: ");
        pl->push_back(" ");
        pl->push_back(test.GetIntervalString());
    } else if (nValidationMethod == VAL_METHOD_CROSS) {
        CSet frozen;
        std::map<int32_t, CSet> segments;
        int32_t nMax = 0, n = 0;
        for (const auto& p : m_plSamProps) {
            ++n;
            if (kept.HasMember(n))
                continue;
            const int32_t k = p->GetCrossValSegment();
            if (k == SRC_FROZEN_CAL_SAMPLE)
                frozen.Add(n);
            else if (k > 0) {
                segments[k].Add(n);
                nMax = std::max(nMax, k);
            }
        }
        pl->push_back(" ");
        pl->push_back("Frozen Calibration Samples:");
        pl->push_back(" ");
        pl->push_back(frozen.IsEmpty() ? std::string("   (none)") : "   " + frozen.GetIntervalString());
        pl->push_back(" ");
        pl->push_back("Samples used in Cross Validation Segments:");
        pl->push_back(" ");
        // A run has at most one segment per sample: a higher number (a damaged file) lists only
        // the segments that have samples, not a line for every number below it.
        const bool bGaps = nMax <= n;
        int32_t next = 1;
        for (const auto& [k, set] : segments) {
            for (; bGaps && next < k; ++next)
                pl->push_back(StrFormat("   Segment #%-3ld: (none)", long(next)));
            pl->push_back(StrFormat("   Segment #%-3ld: %s", long(k), set.GetIntervalString().c_str()));
            next = k + 1;
        }
        pl->push_back(" ");
    }
}

void CResData::BuildTextWarningsInfo(CStringList* pl)
{
    if (!VCHECK_EXPR(pl != nullptr && !pl->empty(), "!(AplText->IsEmpty())",
                     "CResData::BuildTextWarningsInfo()-1"))
        return;
    if (!m_bWarningsOn)
        return;
    const int32_t T = GetNumTextWarnings();
    const int32_t O = GetNumObjWarnings();
    if (T == 0) {
        pl->push_back(" ");
        pl->push_back("No Text Warnings were issued.");
        return;
    }
    std::string head = StrFormat(T == 1 ? "%ld Text Warning issued " : "%ld Text Warnings issued ", long(T));
    head += StrFormat(O <= 1 ? "(based on %ld Object Warning):" : "(based on %ld Object Warnings):", long(O));
    pl->push_back(" ");
    pl->push_back(head);
    const CSet* pNos = GetTextWarnings();
    if (!pNos)
        return;
    std::vector<int32_t> nos;
    pNos->FillArray(nos);
    for (int32_t n : nos) {
        pl->push_back(" ");
        pl->push_back(StrFormat("Text Warning #%ld:", long(n)));
        const std::string text = TWNo2Str(n);
        size_t start = 0;
        while (true) {
            size_t lf = text.find('\n', start);
            pl->push_back(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
            if (lf == std::string::npos)
                break;
            start = lf + 1;
        }
    }
}

int32_t RecommendedNumPCs(int32_t nSuggested, int32_t nPCs, int32_t nTheoreticalMax)
{
    if (nSuggested == 0)
        return nPCs > 1 ? 1 : nPCs;
    if (nSuggested == nTheoreticalMax && nSuggested > 1)
        return nSuggested - 1;
    return nSuggested;
}
