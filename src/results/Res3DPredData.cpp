/*
 * Applies stored three-way models to new data: the holder class keeps a list of model descriptors
 * and at most one of them opened as a full result, and the prediction class on top of it runs the
 * library with that model. Images are written and read in two steps: the fixed image carries only
 * a record head for the descriptors, and a queue item pushed at the same moment transfers the
 * records later. A run reads the new X and optional Y, opens model 1, copies its matrices into
 * plain memory blocks, calls the library and saves the returned blocks. Creating a matrix with a Y
 * dimension takes its names from the open model, so the model is closed only after the saving.
 */
#include "results/Res3DPredData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "engine/Callbacks.h"
#include "numeric/FloatArray.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "results/ModelUsedInfo.h"
#include "results/NplsLibrary.h"
#include "results/ProgressModel.h"
#include "results/ResPredData.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>

namespace {

// Both offsets equal the image size of the level below, so growing a base image shifts them and
// files already written would be read at the wrong places.
constexpr size_t OFF_MODELS = CRes3DData::IMAGE_SIZE, OFF_INCLUDEYREF = CRes3DModelData::STRUCT_SIZE;

// The descriptors of a three-way model holder: records of 1,720 bytes with structure id 23, read
// as three-way descriptors (the store's factory makes the two-way descriptor for that id).
class C3DModelListQItem : public CSAQueueItem {
public:
    // Only the address of the list is kept, so the holder must outlive the queue that processes
    // this item.
    C3DModelListQItem(const rec::SRecordHead& head, C3DModelList* pList) : CSAQueueItem(head), m_pList(pList)
    {}

    // Fills a local list and moves it over the target only after the last record was read. An
    // exception on the way leaves the holder's list as it was, and a successful load replaces its
    // former content, including the blank descriptor that CRes3DPredData::Initialize puts there.
    void LoadData(CKestFile& file, int64_t nOffset, CSAQueue& queue) override
    {
        // The head comes from the file, and its record size is the step through the payload below,
        // so a different size would cut the records at wrong places. A count of zero passes and
        // yields an empty list.
        if (nNumEntries < 0 || nStructSize != C3DModel::STRUCT_SIZE)
            store_detail::ThrowDamaged();
        const store_detail::CPayload buf = store_detail::ReadPayload(file, nOffset, GetPayloadSize());
        C3DModelList loaded;
        for (int32_t i = 0; i < nNumEntries; ++i) {
            queue.Tick(nStructSize);
            auto p = std::make_unique<C3DModel>();
            p->Initialize();
            // Record i starts at i times the record size, so record 2 starts at byte 3440.
            // Widening both factors to size_t keeps the product from overflowing 32 bits.
            store_detail::UseStoredRecord(*p, buf.data() + size_t(i) * size_t(nStructSize), nStructSize,
                                          queue);
            loaded.push_back(std::move(p));
        }
        *m_pList = std::move(loaded);
    }

    void SaveData(CKestFile& file, CSAQueue& queue) override
    {
        // The count was fixed in the head when MakeChunk ran. If the list has grown or shrunk
        // since then, head and records would disagree, so the save is broken off with an
        // exception.
        if (!VCHECK(m_pList && int64_t(m_pList->size()) == nNumEntries, "CSAObListQItem::SaveData-1"))
            throw CInternErrException();
        for (auto& p : *m_pList) {
            queue.Tick(p->GetStructSize());
            store_detail::WriteObjectRecord(file, *p, nStructSize, queue);
        }
    }

private:
    C3DModelList* m_pList;
};

// Gives the members 1 to n that are not kept out: n = 5 with {2, 4} kept out gives {1, 3, 5}. For
// n below 1 the set is empty, which GetCompactMatrix takes as nothing to copy.
CSet Used(int32_t n, const CSet& keptOut)
{
    CSet s;
    if (n >= 1)
        s.SetInterval(1, n);
    s -= keptOut;
    return s;
}

// Hands a block filled by the library back through FreeBlockData on scope exit, so the early
// returns in RunAnalysis need no release code of their own.
struct SOwned {
    NPLSArray b{};
    ~SOwned() { FreeBlockData(b); }
};

} // namespace

// --- the model holder -------------------------------------------------------------------------------

CRes3DModelData::~CRes3DModelData() = default;

void CRes3DModelData::Initialize()
{
    CRes3DData::Initialize();
}

// The base is asked without its own record because STRUCT_SIZE already contains the base image.
// Only the outermost class adds its image size, otherwise the base bytes would be counted twice.
int64_t CRes3DModelData::GetChunkSize(bool bOwnRecord) const
{
    return CRes3DData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0) + GetListChunkSize(m_plModels);
}

void CRes3DModelData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CRes3DModelData::MakeChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CRes3DModelData::MakeChunk-2"))
        return;
    // A derived class that has allocated its larger image passes it in here, and this level then
    // writes only its own part of it.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CRes3DData::MakeChunk(AppChunk, ApSAQueue);
    // With no descriptors the head stays zero, and UseChunk reads structure id 0 as "nothing
    // queued".
    if (m_plModels.empty())
        return;
    rec::SRecordHead h{SID_MODEL, ApSAQueue->NextKey(), static_cast<int32_t>(m_plModels.size()),
                       C3DModel::STRUCT_SIZE};
    rec::PutHead(*AppChunk, OFF_MODELS, h);
    ApSAQueue->Push(std::make_unique<C3DModelListQItem>(h, &m_plModels));
}

void CRes3DModelData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CResModelData::UseChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CResModelData::UseChunk-2"))
        return;
    CRes3DData::UseChunk(ApChunk, ApSAQueue);
    const rec::SRecordHead h = rec::GetHead(ApChunk, OFF_MODELS);
    // The descriptors are not there yet when this returns; they arrive when the queue calls
    // LoadData. Checks on the list therefore belong in PostLoadFromFile.
    if (h.nStructID != 0)
        ApSAQueue->Push(std::make_unique<C3DModelListQItem>(h, &m_plModels));
}

void CRes3DModelData::InitAnalysis(CRawData* pRawXData, CRawData* pRawYData, const CSet& rSelectedSamSet,
                                   const CSet& rSelectedXVarSet, const CSet& rSelectedPriXVarSet,
                                   const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                                   const CSet& rKeepOutXVarSet, const CSet& rKeepOutPriXVarSet,
                                   const CSet& rKeepOutYVarSet, const CSet& /*rKeepOutRefSamSet*/)
{
    CRes3DData::InitAnalysis(pRawXData, pRawYData, rSelectedSamSet, rSelectedXVarSet, rSelectedPriXVarSet,
                             rSelectedYVarSet, rKeepOutSamSet, rKeepOutXVarSet, rKeepOutPriXVarSet,
                             rKeepOutYVarSet, CSet());
    SetObjWarnUsedNos(true);
}

// A failed check returns without throwing, so callers have to look at m_pCurrentModel afterwards.
// An open model must be closed first; it is not replaced.
void CRes3DModelData::OpenModel(int32_t nModNo)
{
    const std::string sTag = StrFormat("CRes3DModelData::OpenModel(%ld)", static_cast<long>(nModNo));
    auto check = [&](bool b, const char* sExpr, int n) {
        return VCHECK_EXPR(b, sExpr, (sTag + "-" + std::to_string(n)).c_str());
    };
    if (!check(m_pCurrentModel == nullptr, "pCurrentModel == NULL", 1) ||
        !check(nModNo >= 1, "nModNo >= 1", 2) ||
        !check(nModNo <= static_cast<int32_t>(m_plModels.size()), "nModNo <= plModels->GetCount()", 3))
        return;
    // Model numbers count from 1, so model 1 is the list entry at index 0.
    const C3DModel* pDesc = m_plModels[static_cast<size_t>(nModNo - 1)].get();
    if (!check(pDesc != nullptr, "Pos != NULL", 4))
        return;
    // The number is set before loading and taken back both on an exception and on an empty result,
    // so it does not name a model that failed to open.
    m_nCurModNo = nModNo;
    try {
        m_pCurrentModel = pDesc->RestoreFromFile();
    } catch (...) {
        m_pCurrentModel.reset();
        m_nCurModNo = -1;
        throw;
    }
    if (!m_pCurrentModel)
        m_nCurModNo = -1;
}

void CRes3DModelData::CloseModel()
{
    VCHECK_EXPR(m_pCurrentModel != nullptr, "pCurrentModel != NULL", "CResModelData::CloseModel-1");
    m_pCurrentModel.reset();
    m_nCurModNo = -1;
}

// Rebuilds the borrowed pointers on each call, since loading may have replaced the descriptors.
// The result points to a member that the next call rewrites, and its entries are valid only as
// long as the descriptors in m_plModels.
const CBrokerModelList* CRes3DModelData::BrokerModels()
{
    m_BrokerModels.clear();
    for (const auto& p : m_plModels)
        m_BrokerModels.push_back(p.get());
    return &m_BrokerModels;
}

// The block does not own its values: rArray.pData points into store, so the caller must keep store
// alive and unchanged while the block is in use. On the early failures rArray is left as an empty
// block.
bool CRes3DModelData::GetCompactMatrix(int32_t nID, NPLSArray& rArray, std::vector<float>& store)
{
    const std::string sTag = StrFormat("CResData::GetCompactMatrix(%ld)", static_cast<long>(nID));
    rArray = NPLSArray{};
    if (!VCHECK_EXPR(m_pCurrentModel != nullptr, "pCurrentModel != NULL", (sTag + "-1").c_str()))
        return false;
    CRes3DPxxData& md = *m_pCurrentModel;
    CMatrix* pMatrix = md.FindResultMatrix(nID);
    if (!VCHECK_EXPR(pMatrix != nullptr, "pMatrix != NULL", (sTag + "-2").c_str()))
        return false;
    pMatrix->SetDataStorage(MDS_MEMORY);
    // The kept-out members of a dimension kind: columns, rows, planes.
    auto kept = [&](int32_t nKind, int nAxis) -> CSet {
        // The axis matters for two kinds. DK_XVARS takes the secondary set on rows but the primary
        // set on columns and planes, and DK_MAINXVARS keeps its rows whole. A kind not listed
        // loses no members.
        switch (nKind) {
        case DK_SAMPLES:
            return md.GetKeepOutSamSet();
        case DK_YVARS:
            return md.GetKeepOutYVarSet();
        case DK_SECXVARS:
            return md.GetKeepOutXVarSet();
        case DK_MAINXVARS:
            return nAxis == 1 ? CSet() : md.GetKeepOutXVarSet();
        case DK_PRIXVARS:
            return md.GetKeepOutPriXVarSet();
        case DK_XVARS:
            return nAxis == 1 ? md.GetKeepOutXVarSet() : md.GetKeepOutPriXVarSet();
        default:
            return CSet();
        }
    };
    // A matrix 6 wide with column 2 kept out gives 5 columns in the block. The library thus sees
    // only used members, which is what RunAnalysis compares the new data with.
    const CSet cols = Used(pMatrix->GetWidth(), kept(pMatrix->GetColKind(), 0));
    const CSet rows = Used(pMatrix->GetHeight(), kept(pMatrix->GetRowKind(), 1));
    const CSet plns = Used(pMatrix->GetDepth(), kept(pMatrix->GetPlnKind(), 2));
    if (cols.IsEmpty() || rows.IsEmpty() || plns.IsEmpty())
        return false;
    // The planes are laid side by side in a two-way array: 10 rows, 4 columns and 3 planes need 10
    // by 12 values.
    CFloatArray arr(rows.GetSize(), cols.GetSize() * plns.GetSize());
    pMatrix->CopyToArray3D(&arr, &rows, &cols, &plns);
    // The values are copied out because arr ends with this function. The first factor is widened
    // to 64 bits so that a large block does not overflow the product.
    store.assign(arr.GetBuffer(),
                 arr.GetBuffer() + int64_t(rows.GetSize()) * cols.GetSize() * plns.GetSize());
    rArray = NPLSArray{cols.GetSize(), rows.GetSize(), plns.GetSize(), store.data()};
    return VCHECK_EXPR(rArray.pData != nullptr, "pArray != NULL", (sTag + "-15").c_str());
}

// --- the prediction ---------------------------------------------------------------------------------------

void CRes3DPredData::Initialize()
{
    CRes3DModelData::Initialize();
    SetResultFileTypeCode(FTC_RES_3DPREDICTION);
    // One blank descriptor is added at once, because GetModelUsed and the checks after loading
    // expect exactly one.
    auto p = std::make_unique<C3DModel>();
    p->Initialize();
    m_plModels.push_back(std::move(p));
}

int64_t CRes3DPredData::GetChunkSize(bool bOwnRecord) const
{
    return CRes3DModelData::GetChunkSize(false) + (bOwnRecord ? STRUCT_SIZE : 0);
}

void CRes3DPredData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CRes3DPredData::MakeChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CRes3DPredData::MakeChunk-2"))
        return;
    // The full image must be allocated before the base runs. Left to itself the base would
    // allocate only its own size, and the switch written below would land 4 bytes beyond the end.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CRes3DModelData::MakeChunk(AppChunk, ApSAQueue);
    rec::PutI32(*AppChunk, OFF_INCLUDEYREF, m_bIncludeYRef ? 1 : 0);
}

void CRes3DPredData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CRes3DPredData::UseChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CRes3DPredData::UseChunk-2"))
        return;
    CRes3DModelData::UseChunk(ApChunk, ApSAQueue);
    // Any nonzero value counts as true, although MakeChunk writes only 0 or 1.
    m_bIncludeYRef = rec::GetI32(ApChunk, OFF_INCLUDEYREF) != 0;
}

void CRes3DPredData::PostLoadFromFile(const std::string& sFileName)
{
    // The size is tested first, so front() is not called on an empty list. A null entry is refused
    // as well, since the other methods dereference the first descriptor without testing it.
    if (m_plModels.size() != 1 || !m_plModels.front())
        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    CRes3DModelData::PostLoadFromFile(sFileName);
}

C3DModel& CRes3DPredData::GetModelUsed()
{
    VCHECK_EXPR(m_plModels.size() == 1, "plModels->GetCount() == 1", "CRes3DPredData::GetModelUsed()-1");
    // An empty list has nothing to refer to, so it ends in an exception rather than a null result.
    if (m_plModels.empty())
        throw CInternErrException();
    return *m_plModels.front();
}

const C3DModel& CRes3DPredData::GetModelUsed() const
{
    VCHECK_EXPR(m_plModels.size() == 1, "plModels->GetCount() == 1", "CRes3DPredData::GetModelUsed()-2");
    if (m_plModels.empty())
        throw CInternErrException();
    return *m_plModels.front();
}

int32_t CRes3DPredData::GetSuggestedNumPCs() const
{
    // Returns 0 without a descriptor, which GetRecommendedPC treats as no suggestion.
    return m_plModels.empty() ? 0 : m_plModels.front()->GetSuggestedNumPCs();
}

int32_t CRes3DPredData::GetRecommendedPC() const
{
    VCHECK_EXPR(m_plModels.size() == 1, "rlModels.GetCount() == 1", "CRes3DPredData::GetRecommendedPC");
    if (m_plModels.empty())
        return 0;
    const int32_t s = GetSuggestedNumPCs(), u = m_plModels.front()->GetNumPCsUsed();
    // The suggestion counts only when it lies between 1 and the number used. A suggestion of 3
    // with 5 used gives 3; a suggestion of 6 with 4 used gives 4; a suggestion of 0 gives the
    // number used.
    return s >= 1 && u >= s ? s : u;
}

int32_t CRes3DPredData::GetDimSize(int32_t nDimKind)
{
    // Component and segment counts come from the descriptor, so they can be asked for while no
    // model is open. Without a descriptor these kinds fall through to the base.
    if (!m_plModels.empty()) {
        if (nDimKind == DK_PCS)
            return m_plModels.front()->GetNumPCsUsed();
        if (nDimKind == DK_SEGMENTS)
            return m_plModels.front()->GetNumCVS();
    }
    if (nDimKind == DK_MODELS)
        return 1;
    return CRes3DModelData::GetDimSize(nDimKind);
}

std::unique_ptr<CProgressDlgModel> CRes3DPredData::CreateAnalysisProgressDialog(const std::string& sDataName,
                                                                                int32_t* pnAbortButtonID)
{
    if (!VCHECK_EXPR(pnAbortButtonID != nullptr, "ApnAbortButtonID != NULL",
                     "CResPredictionCalc::CreateAnalysisProgressDialog(),1"))
        return nullptr;
    auto dlg = std::make_unique<CProgressPercentModel>(true);
    dlg->SetCaption("Prediction Progress", sDataName);
    dlg->SetProgressText("Starting Analysis...");
    dlg->SetPercentComplete(0);
    *pnAbortButtonID = IDCC_BUTTON_ABORT;
    return dlg;
}

std::unique_ptr<CMatrixBroker> CRes3DPredData::CreateMatrixBroker()
{
    // Without a descriptor the model's counts go in as 0. The Y count is 0 too when no reference
    // is included, and a negative jack-knife count is raised to 0.
    const C3DModel* m = m_plModels.empty() ? nullptr : m_plModels.front().get();
    auto p = std::make_unique<CMatrixBroker>(
        m ? m->GetValidationMethod() : 0, GetNumSam(), 0, HasYVars() ? GetNumYVar() : 0, GetNumMainXVar(),
        GetNumXVar(), GetNumLVar(), GetNumPriXVar(), GetNumXVar(), m ? m->GetNumPCs() : 0,
        m ? std::max(m->GetNumPCsInJackKnife(), 0) : 0, 0, m ? m->GetNumCVS() : 0, 0, 0, 0, false,
        BrokerModels(), MDS_SCRATCHFILE, true);
    p->RegisterMatrices();
    return p;
}

std::unique_ptr<CMatrix> CRes3DPredData::CreateResultMatrix(int32_t nID)
{
    const std::string sTag = StrFormat("CRes3DPredData::CreateResultMatrix(%ld)", static_cast<long>(nID));
    std::unique_ptr<CMatrix> p = CRes3DModelData::CreateResultMatrix(nID);
    if (!VCHECK_EXPR(p != nullptr, "pMatrix != NULL", (sTag + "-1").c_str()))
        return p;
    // Fills three lists in step, so that position k in each stands for the k-th used Y variable.
    // The names are copied, so they remain after the model is closed.
    auto takeNames = [&](CNameList& own, int n) {
        if (!VCHECK_EXPR(m_pCurrentModel != nullptr, "pCurrentModel != NULL",
                         (sTag + "-" + std::to_string(n)).c_str()))
            return;
        own.clear();
        // The common lists are emptied first, because several matrices with a Y dimension may be
        // created and each would otherwise append the same names again.
        m_plCommonYVarNames.clear();
        m_plYVarProps.clear();
        const CNameList& names = m_pCurrentModel->GetYVarNameList();
        const CSet& kept = m_pCurrentModel->GetKeepOutYVarSet();
        for (size_t k = 0; k < names.size(); ++k) {
            // The set counts from 1 and the list from 0. For names A, B, C with {2} kept out, A
            // and C remain at positions 1 and 2, matching the compacted matrices.
            if (kept.HasMember(static_cast<int32_t>(k) + 1))
                continue;
            own.push_back(std::make_unique<CName>(*names[k]));
            m_plCommonYVarNames.push_back(std::make_unique<CName>(*names[k]));
            auto v = std::make_unique<CVarProps>();
            v->Initialize();
            m_plYVarProps.push_back(std::move(v));
        }
    };
    if (p->GetColKind() == DK_YVARS)
        takeNames(p->GetColNames(), 2);
    if (p->GetPlnKind() == DK_YVARS)
        takeNames(p->GetPlnNames(), 3);
    return p;
}

// Ends a run in one statement: it records the reason, closes the model if one is open, tells the
// user and returns false. A caller must return at once, since its references into the model are no
// longer valid afterwards.
bool CRes3DPredData::Refuse(const std::string& sText)
{
    m_sRunMessage = sText;
    // The test is needed because early refusals come before any model is open, and CloseModel
    // reports that as a failed check.
    if (m_pCurrentModel)
        CloseModel();
    plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
    return false;
}

bool CRes3DPredData::RunAnalysis()
{
    m_sRunMessage.clear();
    // 1: the new data.
    std::vector<float> xStore, yStore;
    // X and Y are views on xStore and yStore, so the two vectors have to live until the library
    // call is over. Without a reference Y stays an empty block and is passed on with a flag of 0.
    NPLSArray X{}, Y{};
    if (!GetXRawData(X, xStore))
        return Refuse("The new data hold no values to predict from.");
    const bool bY = HasYVars();
    if (bY && !GetYRawData(Y, yStore))
        return Refuse("The new data hold no Y reference values.");
    // 2: the model, and whether the new data fit it.
    OpenModel(1);
    // OpenModel reports a bad number or an empty result without throwing, so this test catches
    // those cases. File errors pass through as exceptions.
    if (!m_pCurrentModel)
        return Refuse("The three-way model could not be opened.");
    CRes3DPxxData& md = *m_pCurrentModel;
    // Only used variables count, since the matrices are handed over compacted: with 12 secondary
    // variables and 2 kept out, the new X must have 10 columns. Pages of X stand for primary
    // variables.
    const int32_t nModelPri = md.GetNumUsedPriXVar();
    const int32_t nModelSec = md.GetNumXVar() - md.GetKeepOutXVarSet().GetSize();
    const int32_t nModelY = md.GetNumYVar() - md.GetKeepOutYVarSet().GetSize();
    const int32_t nModelPCs = md.GetModel().GetNumPCs();
    const int32_t nPCs = m_nNumPredPCs;
    if (X.nPages != nModelPri || X.nCols != nModelSec)
        return Refuse(StrFormat("The new data have %ld primary and %ld secondary X variables;\n"
                                "the model was made with %ld and %ld.",
                                static_cast<long>(X.nPages), static_cast<long>(X.nCols),
                                static_cast<long>(nModelPri), static_cast<long>(nModelSec)));
    if (nPCs < 1 || nPCs > nModelPCs)
        return Refuse(
            StrFormat("The number of components must lie between 1 and %ld.", static_cast<long>(nModelPCs)));
    if (bY && Y.nCols != nModelY)
        return Refuse(StrFormat("The Y reference has %ld variables; the model was made with %ld.",
                                static_cast<long>(Y.nCols), static_cast<long>(nModelY)));
    // 3: the model's matrices.
    const int32_t ids[] = {1, 2, 30, 31, 29, 136, 28, 144, 145, 9, 10, 6, 18, 12};
    // Each m[k] points into stores[k], so both vectors must stay untouched until Predict has
    // returned.
    std::vector<std::vector<float>> stores(14);
    std::vector<NPLSArray> m(14);
    for (size_t k = 0; k < 14; ++k)
        if (!GetCompactMatrix(ids[k], m[k], stores[k]))
            return Refuse(StrFormat("The three-way model lacks its matrix %ld.", static_cast<long>(ids[k])));
    // 4, 5: the library.
    VeltNPLSNs::VeltNPLSPred* pLib = nplslib::CurrentFactory().pfnPrediction();
    if (!pLib)
        return Refuse("The three-way prediction library is not available.");
    const ProgressCallbacks callbacks{&setprogpercent, &calvalseg,   &calrunpc,
                                      &pumpmessages,   &setprogtext, &caliter};
    const float fStart = 0.01f;
    setprogpercent(&fStart);
    setprogtext("Starting");
    SOwned yPred, hi, rxs, rxt, tai, exp, extra, ydev, yref;
    NPLSArray* eix = nullptr;
    int32_t nEix = 0;
    // The matrices go in by position in ids, not in running order: m[9], which is matrix 9, stands
    // before m[7] and m[8], and m[0] and m[1] come last. Reordering ids without changing this call
    // would hand the library the wrong matrices.
    const int32_t st =
        pLib->Predict(&X, &Y, nPCs, &m[2], &m[3], &m[4], &m[5], &m[6], &m[9], &m[7], &m[8], &m[10], &m[11],
                      &m[12], &m[13], &m[0], &m[1], bY ? 1 : 0, &yPred.b, &eix, &hi.b, &rxs.b, &rxt.b, &tai.b,
                      &exp.b, &extra.b, &ydev.b, &yref.b, &nEix, &callbacks);
    // Holds references, so it frees what eix and nEix contain at scope exit. It is set up before
    // the status is tested, so a failed prediction releases its blocks too.
    struct SArr {
        NPLSArray*& p;
        int32_t& n;
        ~SArr() { VeltNPLSNs::FreeBlockArray(p, n); }
    } eixGuard{eix, nEix};
    if (st != 0)
        return Refuse(StrFormat("The three-way prediction failed: %s", pLib->GetStatusText(st)));
    const float fSave = 0.95f;
    setprogpercent(&fSave);
    setprogtext("Saving Prediction Result Matrices");
    // 7: the results.
    auto one = [&](int32_t nID, const NPLSArray& b) {
        // An empty block is skipped, so a result the library did not fill is not stored.
        if (b.nRows > 0 && b.nCols > 0 && b.pData)
            SaveResultMatrix(nID, b.pData, b.nRows, b.nCols, b.nRows, b.nCols, b.nPages);
    };
    auto all = [&](int32_t nID, const NPLSArray& b, int32_t nPlanes) {
        if (!(b.nRows > 0 && b.nCols > 0 && b.pData) || !m_pMatrixBroker)
            return;
        // The first plane number is the catalogue's, not a fixed 1. With 20 rows and 3 columns,
        // page p = 2 starts at value 120 and is stored as plane nStart + 2.
        const int32_t nStart = m_pMatrixBroker->GetStartPln(nID);
        for (int32_t p = 0; p < nPlanes; ++p)
            SaveResultMatrix(nID, b.pData + int64_t(p) * b.nRows * b.nCols, b.nRows, b.nCols, b.nRows,
                             b.nCols, nStart + p);
    };
    if (bY) {
        one(RM_YREFPRED, yref.b);
        all(90, extra.b, extra.b.nPages);
    }
    all(RM_YPREDICTED, yPred.b, yPred.b.nPages);
    // One page fewer than the block holds is stored: of 5 pages, the first 4.
    all(RM_YDEVIATION, ydev.b, ydev.b.nPages - 1);
    one(33, hi.b);
    one(20, rxs.b);
    one(12, rxt.b);
    one(142, exp.b);
    one(30, tai.b);
    // The blocks still belong to eixGuard here, which releases them when the function returns.
    CRes3DData::SaveResultMatrix(RM_3D_EIX, nEix, eix);
    // The model was needed only for the run.
    CloseModel();
    return true;
}

// --- texts ----------------------------------------------------------------------------------------------

void CRes3DPredData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CRes3DPredData::BuildSpecificObjectInfo-1"))
        return;
    CRes3DModelData::BuildSpecificObjectInfo(AplText);
    if (m_plModels.empty())
        return;
    AddModelUsedInfo(*AplText, *m_plModels.front(), m_bIncludeYRef);
    BuildDataSetInfo(AplText, false, false);
}

void CRes3DPredData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CRes3DPredData::BuildDetailedObjectInfo-1"))
        return;
    CRes3DModelData::BuildDetailedObjectInfo(AplText);
    AplText->push_back(" ");
    CMatrix* pPred = FindResultMatrix(RM_YPREDICTED);
    CMatrix* pDev = FindResultMatrix(RM_YDEVIATION);
    // If a matrix or the descriptor is absent, the text ends after the base's part and one blank
    // line.
    if (!VCHECK_EXPR(pPred != nullptr, "pYPredictedMatrix != NULL",
                     "CRes3DPredData::BuildDetailedObjectInfo-2") ||
        !VCHECK_EXPR(pDev != nullptr, "pYDeviationMatrix != NULL",
                     "CRes3DPredData::BuildDetailedObjectInfo-3") ||
        m_plModels.empty())
        return;
    pPred->SetDataStorage(MDS_MEMORY);
    pDev->SetDataStorage(MDS_MEMORY);
    // Each table field is 21 characters wide: 15 for the name, a slash, 4 for the number and a
    // blank. "Samples" with 14 blanks fills the same width, and so do the 20-character values with
    // their blank.
    std::string h1(21, ' '), h2 = "Samples" + std::string(14, ' ');
    for (size_t k = 0; k < m_plCommonYVarNames.size(); ++k) {
        const std::string item =
            StrFormat("%-15.15s/%4ld ", m_plCommonYVarNames[k]->GetName().c_str(), static_cast<long>(k + 1));
        h1 += "Predicted            Deviation            ";
        h2 += item + item;
    }
    AplText->push_back("  ");
    AplText->push_back(h1);
    AplText->push_back(h2);
    // The table shows a single plane, the one numbered by the component count the model uses.
    const int32_t nPln = m_plModels.front()->GetNumPCsUsed();
    for (size_t s = 0; s < m_plCommonSamNames.size(); ++s) {
        std::string line =
            StrFormat("%-15.15s/%4ld ", m_plCommonSamNames[s]->GetName().c_str(), static_cast<long>(s + 1));
        for (int32_t k = 1; k <= static_cast<int32_t>(m_plCommonYVarNames.size()); ++k) {
            const int32_t r = static_cast<int32_t>(s) + 1;
            // The name lists can be longer than the matrix, so a cell outside its range shows as
            // missing instead of being read.
            const bool inside = k <= pPred->GetEndCol() && r <= pPred->GetEndRow() &&
                                nPln >= pPred->GetStartPln() && nPln <= pPred->GetEndPln();
            const float fp = inside ? pPred->GetValue(k, r, nPln) : fMissing;
            const float fd = inside ? pDev->GetValue(k, r, nPln) : fMissing;
            line += StrFormat("%20.20s ", FormatFloat(fp, 10, 4).c_str());
            line += StrFormat("%20.20s ", FormatFloat(fd, 10, 4).c_str());
        }
        AplText->push_back(line);
    }
}
