/*
 * Stores scatter-correction results, plain and extended, and lets a result that holds only
 * coefficients read its matrices from a separate model file. OpenModel checks and loads that file;
 * from then on ModelSource sends the matrix requests to the loaded model instead of the result
 * itself. LoadResultMatrix turns the caller's row, column and plane numbers into stored positions,
 * skipping kept-out ones on request. The extended class adds its options and three sample sets
 * behind the plain record and reuses the rest through virtual calls. Registration also gives the
 * event log loaders that wrap a model file in an adapter.
 */
#include "results/ResMSCData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "eventlog/MSCModelSource.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <filesystem>
#include <system_error>

namespace {

// Offsets of the MSC fields, current layout and layout of format 13 and below.
constexpr size_t OFF_MODELTYPE = 16620, OFF_RESULTTYPE = 16624, OFF_OMITSET = 16628;
// Both layouts keep the same order, two 4-byte words and then the set: 3012 + 4 + 4 = 3020, just
// as 16620 + 4 + 4 = 16628.
constexpr size_t OFF_MODELTYPE_OLD = 3012, OFF_RESULTTYPE_OLD = 3016, OFF_OMITSET_OLD = 3020;
constexpr int32_t FIRST_NEW_LAYOUT = 14;
// Offsets of the EMSC fields (one layout).
constexpr size_t OFF_OPTIONS = 21764, OFF_REFSET = 21800, OFF_GOODSET = 26936, OFF_BADSET = 32072;

bool Check(bool b, const char* sExpr, const std::string& sTag)
{
    return VCHECK_EXPR(b, sExpr, sTag.c_str());
}

// Ids whose stored width may be smaller than the data's: the model's spectra.
bool IsSpectrumId(int32_t nID)
{
    return nID == 99 || (nID >= 153 && nID <= 156);
}

template <class T>
std::unique_ptr<CFIB> MakeFileable()
{
    return std::make_unique<T>();
}

// A loaded MSC model as the event log's re-application sees it.
class CMSCModelAdapter : public CMSCModelSource {
public:
    // Takes over the loaded model, so the matrices found through the adapter can be used for as
    // long as the adapter lives.
    explicit CMSCModelAdapter(std::unique_ptr<CResMSCData> p) : m_pModel(std::move(p)) {}
    const CMatrix* FindResultMatrix(int32_t nMatrixId) override
    {
        CMatrix* m = m_pModel->FindResultMatrix(nMatrixId);
        // The model was opened with its matrices in the data file; a matrix is brought into memory
        // when it is first asked for. An id that is not found is passed on as null.
        if (m)
            m->SetDataStorage(MDS_MEMORY);
        return m;
    }

private:
    std::unique_ptr<CResMSCData> m_pModel;
};

// A loaded EMSC model as the silent correction sees it.
class CEMSCModelAdapter : public CEMSCModelSource {
public:
    explicit CEMSCModelAdapter(std::unique_ptr<CResEMSCData> p) : m_pModel(std::move(p)) {}
    CMatrix* FindResultMatrix(int32_t nMatrixId) override
    {
        CMatrix* m = m_pModel->FindResultMatrix(nMatrixId);
        if (m)
            m->SetDataStorage(MDS_MEMORY);
        return m;
    }
    SEMSCOptions GetEMSCOptions() const override { return m_pModel->GetOptions(); }
    CSet& GetTestSamSet(CSet& out) const override
    {
        // The set is copied into the caller's object, so the reference returned is to that object
        // and not to the model's own set.
        out = *m_pModel->GetTestSamSet();
        return out;
    }
    const CSet* GetVarSet() const override { return &m_pModel->GetVarSet(); }

private:
    std::unique_ptr<CResEMSCData> m_pModel;
};

template <class T>
std::unique_ptr<T> LoadModelFile(const std::string& sPath, int32_t nFtc)
{
    // The check comes before the object is built, so a missing file or one of the wrong type
    // throws and nothing is loaded. Initialize has to precede the load, which then overwrites the
    // defaults with the stored values.
    CResMSCData::CheckModelFile(sPath, nFtc);
    auto p = std::make_unique<T>();
    p->Initialize();
    p->FastLoadFromFile(sPath.c_str(), MDS_DATAFILE, true, false, false);
    return p;
}

} // namespace

void RegisterScatterResultClasses()
{
    // The general result classes are registered first, then the two scatter types, and last the
    // loaders through which the event log opens a model by its path.
    RegisterResultClasses();
    RegisterFileableFactory(FTC_RES_MSC, &MakeFileable<CResMSCData>);
    RegisterFileableFactory(FTC_RES_EMSC, &MakeFileable<CResEMSCData>);
    SetMSCModelLoader([](const std::string& sPath) -> std::unique_ptr<CMSCModelSource> {
        return std::make_unique<CMSCModelAdapter>(LoadModelFile<CResMSCData>(sPath, FTC_RES_MSC));
    });
    SetEMSCModelLoader([](const std::string& sPath) -> std::unique_ptr<CEMSCModelSource> {
        return std::make_unique<CEMSCModelAdapter>(LoadModelFile<CResEMSCData>(sPath, FTC_RES_EMSC));
    });
}

// --- CResMSCData -----------------------------------------------------------------------------------

CResMSCData::~CResMSCData() = default;

void CResMSCData::Initialize()
{
    CResData::Initialize();
    SetResultFileTypeCode(FTC_RES_MSC);
    m_OmittedVarSet.Initialize();
}

int64_t CResMSCData::GetChunkSize(bool bOwnRecord) const
{
    // The nested parts are asked with false because their fixed images are already covered by
    // STRUCT_SIZE. The extended class calls this with false for the same reason and adds its own
    // record size.
    return CResData::GetChunkSize(false) + m_OmittedVarSet.GetChunkSize(false) +
           (bOwnRecord ? STRUCT_SIZE : 0);
}

void CResMSCData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr && ApSAQueue != nullptr, "AppChunk != NULL",
                     "CResMSCData::MakeChunk-1"))
        return;
    // Allocates only when called for a record of its own. An extended result arrives here with its
    // larger record already in place, and this method fills just the front part of it.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    rec::PutI32(p, OFF_MODELTYPE, m_nModelType);
    rec::PutI32(p, OFF_RESULTTYPE, m_nResultType);
    uint8_t* pSet = p + OFF_OMITSET;
    m_OmittedVarSet.MakeChunk(&pSet, ApSAQueue);
}

void CResMSCData::UseMSCFields(const uint8_t* p, CSAQueue* ApSAQueue)
{
    // The format number decides all three offsets together: format 13 reads the model type at 3012
    // and the set at 3020, format 14 at 16620 and 16628.
    const bool bOld = ApSAQueue->GetFormatNumber() < FIRST_NEW_LAYOUT;
    m_nModelType = rec::GetI32(p, bOld ? OFF_MODELTYPE_OLD : OFF_MODELTYPE);
    m_nResultType = rec::GetI32(p, bOld ? OFF_RESULTTYPE_OLD : OFF_RESULTTYPE);
    m_OmittedVarSet.UseChunk(p + (bOld ? OFF_OMITSET_OLD : OFF_OMITSET), ApSAQueue);
}

void CResMSCData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr && ApSAQueue != nullptr, "ApChunk != NULL",
                     "CResMSCData::UseChunk-1"))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    UseMSCFields(ApChunk, ApSAQueue);
}

void CResMSCData::SetUsedMSCModelFileName(const char* AsUsedMSCModelFileName)
{
    if (!VCHECK_EXPR(AsUsedMSCModelFileName != nullptr, "AsUsedMSCModelFileName != NULL",
                     "CResMSCData::SetUsedMSCModelFileName-1"))
        return;
    m_sUsedMSCModelFileName = AsUsedMSCModelFileName;
}

std::unique_ptr<CMatrixBroker> CResMSCData::CreateMatrixBroker()
{
    // Same argument order as the regression's broker. Samples, main X variables and X variables
    // are the only counts that are not zero here, as the correction has no Y variables.
    auto p = std::make_unique<CMatrixBroker>(0, GetNumSam(), 0, 0, GetNumMainXVar(), GetNumXVar(), 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 0, false, nullptr, MDS_SCRATCHFILE, false);
    p->RegisterMatrices();
    return p;
}

// --- object texts ----------------------------------------------------------------------------------

void CResMSCData::BuildScatterInfo(CStringList* pl, const char* sKind, bool bEMSC)
{
    // Scratch text for both code-to-text calls; each line is built and appended before the next
    // call reuses it.
    std::string s;
    CResData::BuildSpecificObjectInfo(pl);
    pl->push_back(StrFormat("Model:  %s - %s", MSCModel2Str(m_nModelType, s), sKind));
    pl->push_back(StrFormat("Task: %s", ResultSize2Str(m_nResultType, s)));
    BuildDataSetInfo(pl, true, true, false);
    if (bEMSC) {
        // The cast holds only for an object that really is of the extended class, so bEMSC must
        // agree with the object's type. BuildSpecificObjectInfo derives it from ModelFileType.
        auto* pE = static_cast<CResEMSCData*>(this);
        const std::pair<const char*, const CSet*> groups[] = {
            {"   Reference Spectra: %s", &pE->GetRefSpectrumSamSet()},
            {"   Good Spectra: %s", &pE->GetGoodSpectraSamSet()},
            {"   Bad Spectra: %s", &pE->GetBadSpectraSamSet()}};
        for (const auto& [sFormat, pSet] : groups) {
            std::string sInterval = pSet->GetIntervalString();
            pl->push_back(" ");
            // An empty sample set is written as "none", so the line never ends at its colon.
            pl->push_back(StrFormat(sFormat, sInterval.empty() ? "none" : sInterval.c_str()));
        }
    }
    BuildValidationInfo(pl, VAL_METHOD_TESTSET);
    pl->push_back(" ");
    pl->push_back("Omitted Variables:");
    pl->push_back(" ");
    pl->push_back(m_OmittedVarSet.GetIntervalString());
}

void CResMSCData::BuildSpecificObjectInfo(CStringList* AplText)
{
    // One body serves both classes: the file type selects the extended part of the text, and
    // ClassName puts the matching class into the check's tag.
    const bool bEMSC = ModelFileType() == FTC_RES_EMSC;
    if (!Check(AplText != nullptr, "AplText != NULL",
               std::string(ClassName()) + "::BuildSpecificObjectInfo-1"))
        return;
    BuildScatterInfo(AplText, bEMSC ? "EMSC" : "MSC", bEMSC);
}

void CResMSCData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!Check(AplText != nullptr, "AplText != NULL",
               std::string(ClassName()) + "::BuildDetailedObjectInfo-1"))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
    // Makes sure that at least one line stands before the warnings, even when the base has added
    // nothing to an empty list.
    if (AplText->empty())
        AplText->push_back(" ");
    BuildTextWarningsInfo(AplText);
}

// --- the used model --------------------------------------------------------------------------------

void CResMSCData::CheckModelFile(const std::string& sPath, int32_t nFileTypeCode)
{
    std::error_code ec;
    // The error_code form reports a failed query as false instead of throwing its own exception.
    // The conditions run from cheap to specific, so the type code is read only from an existing
    // native file, and each failure ends in the same wrong-type exception, an empty path included.
    const bool bRegular = !sPath.empty() && std::filesystem::is_regular_file(sPath, ec);
    if (!bRegular || !CData::IsNativeFile(sPath) || CKestStdFile::GetFileTypeCode(sPath) != nFileTypeCode)
        throw CExtFileException(FE_WRONG_FILE_TYPE, sPath);
}

std::unique_ptr<CResMSCData> CResMSCData::NewModelObject() const
{
    return std::make_unique<CResMSCData>();
}

std::unique_ptr<CResMSCData> CResMSCData::LoadUsedModel(const char* sClass)
{
    // A null return means that this check failed; a file that is missing or of another type throws
    // from CheckModelFile instead. Callers have to allow for both.
    if (!Check(m_nResultType == MSC_RES_COEFFS_ONLY, "nResultType == MSC_RES_COEFFS_ONLY",
               std::string(sClass) + "::OpenModel-2"))
        return nullptr;
    std::unique_ptr<CResMSCData> p = NewModelObject();
    // The expected type comes from the new object, so an extended result accepts only an extended
    // model file and a plain one only a plain file.
    CheckModelFile(m_sUsedMSCModelFileName, p->ModelFileType());
    p->Initialize();
    p->FastLoadFromFile(m_sUsedMSCModelFileName.c_str(), MDS_DATAFILE, true, true, false);
    return p;
}

void CResMSCData::OpenModel(int32_t /*nModel*/)
{
    if (!VCHECK_EXPR(m_pUsedMSCModel == nullptr, "pUsedMSCModel == NULL", "CResMSCData::OpenModel-1"))
        return;
    // The member is set only after a complete load. If loading throws, it stays null and OpenModel
    // can be called again.
    if (std::unique_ptr<CResMSCData> p = LoadUsedModel("CResMSCData"))
        m_pUsedMSCModel = std::move(p);
}

void CResMSCData::CloseModel()
{
    // Must be paired with a successful OpenModel: closing without an open model is refused, and so
    // is closing after the result type has been changed.
    if (!VCHECK_EXPR(m_pUsedMSCModel != nullptr, "pUsedMSCModel != NULL", "CResMSCData::CloseModel-1") ||
        !VCHECK_EXPR(m_nResultType == MSC_RES_COEFFS_ONLY, "nResultType == MSC_RES_COEFFS_ONLY",
                     "CResMSCData::CloseModel-2"))
        return;
    m_pUsedMSCModel.reset();
}

const char* CResMSCData::ClassName() const
{
    return ModelFileType() == FTC_RES_EMSC ? "CResEMSCData" : "CResMSCData";
}

CResData* CResMSCData::ModelSource()
{
    // While no model is open, the result answers from its own matrices, so the loading methods
    // need no separate path for the two cases.
    return m_pUsedMSCModel ? static_cast<CResData*>(m_pUsedMSCModel.get()) : this;
}

void CResMSCData::LoadResultMatrixDim(int32_t nID, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                                      int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane)
{
    ModelSource()->StoredMatrixDim(nID, firstRow, lastRow, firstCol, lastCol, firstPlane, lastPlane,
                                   "CResMSCData");
}

void CResMSCData::LoadResultMatrix(int32_t nID, float* pfData, int32_t nAllocHeight, int32_t nAllocWidth,
                                   int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol,
                                   int32_t nPlnLoad, bool bNoKeptOutSams, bool bNoKeptOutXVars,
                                   bool bNoKeptOutYVars)
{
    const std::string sTag = StrFormat("CResMSCData::LoadResultMatrix(%ld)", static_cast<long>(nID));
    auto check = [&](bool b, const char* sExpr, int n) {
        return Check(b, sExpr, sTag + "-" + std::to_string(n));
    };
    // The matrix, its kept-out sets and the file name in errors all come from this one source.
    // Mixing in this object's own sets would apply them to the model's matrix, whose rows and
    // columns may be numbered for other data.
    CResData* pSource = ModelSource();
    CMatrix* pMatrix = pSource->FindResultMatrix(nID);
    if (!check(pMatrix != nullptr, "pMatrix != NULL", 1))
        return;
    pMatrix->SetDataStorage(MDS_MEMORY);
    // A matrix with a single column or row has nothing to select there, so the requested range is
    // replaced by its only position. A request for columns 1 to 5 of such a matrix yields one
    // column.
    if (pMatrix->GetWidth() == 1)
        nFromCol = nToCol = pMatrix->GetStartCol();
    if (pMatrix->GetHeight() == 1)
        nFromRow = nToRow = pMatrix->GetStartRow();
    // A spectrum narrower than the request would leave part of the caller's buffer unwritten:
    // the model does not hold a value for every variable of the data.
    if (IsSpectrumId(nID) && (nAllocWidth > pMatrix->GetWidth() || nToCol > pMatrix->GetEndCol()))
        throw CExtFileException(CFileException::endOfFile, pSource->GetFileName());
    // These checks follow the spectrum test on purpose: a too narrow spectrum, say 100 columns for
    // a request of 120, has to end in the exception and not in check 5 or 9. When a check fails,
    // the method returns with the buffer untouched.
    if (!check(nAllocHeight > 0, "nAllocHeight > 0", 2) || !check(nAllocWidth > 0, "nAllocWidth > 0", 3) ||
        !check(nAllocHeight <= pMatrix->GetHeight(), "nAllocHeight <= pMatrix->GetHeight()", 4) ||
        !check(nAllocWidth <= pMatrix->GetWidth(), "nAllocWidth <= pMatrix->GetWidth()", 5) ||
        !check(nFromCol <= nToCol, "nFromCol <= nToCol", 6) ||
        !check(nFromRow <= nToRow, "nFromRow <= nToRow", 7) ||
        !check(nFromCol >= pMatrix->GetStartCol(), "nFromCol >= pMatrix->GetStartCol()", 8) ||
        !check(nToCol <= pMatrix->GetEndCol(), "nToCol <= pMatrix->GetEndCol()", 9) ||
        !check(nFromRow >= pMatrix->GetStartRow(), "nFromRow >= pMatrix->GetStartRow()", 10) ||
        !check(nToRow <= pMatrix->GetEndRow(), "nToRow <= pMatrix->GetEndRow()", 11))
        return;
    if (pMatrix->GetDepth() >= 2) {
        if (!check(nPlnLoad >= pMatrix->GetStartPln() && nPlnLoad <= pMatrix->GetEndPln(),
                   "( nPlnLoad >= pMatrix->GetStartPln()) && ( nPlnLoad <= pMatrix->GetEndPln())", 12))
            return;
    } else {
        // With a single plane the requested number is ignored, so it is not checked either.
        nPlnLoad = pMatrix->GetStartPln();
    }
    if (!check(pfData != nullptr, "pfData != NULL", 13))
        return;
    // Picks the kept-out set that belongs to a dimension by its kind, since samples or variables
    // may be rows, columns or planes. An empty set means that nothing is skipped, because the flag
    // is off or the kind has no such set.
    auto kept = [&](int32_t nKind) -> CSet {
        if (nKind == DK_SAMPLES && bNoKeptOutSams)
            return pSource->GetKeepOutSamSet();
        if ((nKind == DK_MAINXVARS || nKind == DK_XVARS) && bNoKeptOutXVars)
            return pSource->GetKeepOutXVarSet();
        if (nKind == DK_YVARS && bNoKeptOutYVars)
            return pSource->GetKeepOutYVarSet();
        return CSet();
    };
    const CSet usedCols = UsedSet(pMatrix->GetWidth(), kept(pMatrix->GetColKind()));
    const CSet usedRows = UsedSet(pMatrix->GetHeight(), kept(pMatrix->GetRowKind()));
    // The request counts used columns, not stored ones, and is first shifted to start from 1. With
    // 6 columns starting at 1 and column 3 kept out, the used ones are 1, 2, 4, 5 and 6, so a
    // request for 2 to 4 reads columns 2, 4 and 5.
    const CSet cols = usedCols.IndicesToMembers(
        CSet(nFromCol - pMatrix->GetStartCol() + 1, nToCol - pMatrix->GetStartCol() + 1));
    const CSet rows = usedRows.IndicesToMembers(
        CSet(nFromRow - pMatrix->GetStartRow() + 1, nToRow - pMatrix->GetStartRow() + 1));
    const CSet keptPlns = kept(pMatrix->GetPlnKind());
    if (!keptPlns.IsEmpty()) {
        // The plane is mapped in the same way: with first plane 1 and plane 2 kept out, a request
        // for plane 2 gives member 3. Unlike rows and columns, which are passed as positions from
        // 1, the plane goes back to the matrix's own numbering, hence start + m - 1.
        const int32_t m =
            UsedSet(pMatrix->GetDepth(), keptPlns).GetMemberFromIndex(nPlnLoad - pMatrix->GetStartPln() + 1);
        if (m > 0)
            nPlnLoad = pMatrix->GetStartPln() + m - 1;
    }
    // Kept-out columns or rows may leave fewer cells than requested: the rest must not stay unset.
    const int32_t nRows = nToRow - nFromRow + 1, nCols = nToCol - nFromCol + 1;
    // In the example above, a request for columns 2 to 6 asks for 5 but finds only 4 used ones,
    // and so ends here.
    if (rows.GetSize() < nRows || cols.GetSize() < nCols)
        throw CExtFileException(CFileException::endOfFile, pSource->GetFileName());
    CFloatArray array(pfData, nRows, nCols);
    pMatrix->CopyToArray(&array, nPlnLoad, &rows, &cols);
}

void CResMSCData::LoadResultMatrixPart(int32_t nID, float* pfData, int32_t nAllocHeight, int32_t nAllocWidth,
                                       int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol,
                                       int32_t nPlnLoad, bool bNoKeptOut)
{
    // One switch stands for samples, X variables and Y variables alike; callers that need them
    // apart use LoadResultMatrix.
    LoadResultMatrix(nID, pfData, nAllocHeight, nAllocWidth, nFromRow, nToRow, nFromCol, nToCol, nPlnLoad,
                     bNoKeptOut, bNoKeptOut, bNoKeptOut);
}

// --- CResEMSCData ----------------------------------------------------------------------------------

CResEMSCData::~CResEMSCData()
{
    // These two records hold plain array pointers that nothing else in the destructor would
    // release.
    FreeArrayRec(GoodSpectraRec);
    FreeArrayRec(BadSpectraRec);
}

void CResEMSCData::Initialize()
{
    CResMSCData::Initialize();
    // The model type must be set before this call to take effect on the terms: a common-offset
    // model, for example, gets offset 1 and slope 0. Another type leaves both terms as they were,
    // and a later UseChunk replaces them with the stored values.
    switch (m_nModelType) {
    case MSC_FULL_MODEL:
        m_Options.nOffsetTerm = 1;
        m_Options.nSlopeTerm = 1;
        break;
    case MSC_COMMON_OFFSET:
        m_Options.nOffsetTerm = 1;
        m_Options.nSlopeTerm = 0;
        break;
    case MSC_COMMON_AMPLIFICATION:
        m_Options.nOffsetTerm = 0;
        m_Options.nSlopeTerm = 1;
        break;
    default:
        break;
    }
    // Has to come after the base's Initialize, which sets the plain type code.
    SetResultFileTypeCode(FTC_RES_EMSC);
}

int64_t CResEMSCData::GetChunkSize(bool bOwnRecord) const
{
    return CResMSCData::GetChunkSize(false) + m_RefSpectrumSamSet.GetChunkSize(false) +
           m_GoodSpectraSamSet.GetChunkSize(false) + m_BadSpectraSamSet.GetChunkSize(false) +
           (bOwnRecord ? STRUCT_SIZE : 0);
}

void CResEMSCData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr && ApSAQueue != nullptr, "AppChunk != NULL",
                     "CResEMSCData::MakeChunk-1"))
        return;
    // Allocated here at the extended size, because the base would otherwise make a record for its
    // own fields only and the options from 21764 on would have no room.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResMSCData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    // The order of this list is the stored order and must match the one in UseChunk. Word i goes
    // to 21764 + 4 * i, so the slope term (i = 4) lies at 21780; the two weights follow at 21792
    // and 21796, right before the first set at 21800.
    const int32_t words[] = {m_Options.nOffsetTerm,     m_Options.nChannelTerm, m_Options.nSqChannelTerm,
                             m_Options.nSqSpectrumTerm, m_Options.nSlopeTerm,   m_Options.nReservedTerm,
                             m_Options.nNumReweightings};
    for (size_t i = 0; i < 7; ++i)
        rec::PutI32(p, OFF_OPTIONS + 4 * i, words[i]);
    rec::PutF32(p, OFF_OPTIONS + 28, m_Options.fGoodSpectraWeight);
    rec::PutF32(p, OFF_OPTIONS + 32, m_Options.fBadSpectraWeight);
    for (auto [off, pSet] : {std::pair{OFF_REFSET, &m_RefSpectrumSamSet},
                             {OFF_GOODSET, &m_GoodSpectraSamSet},
                             {OFF_BADSET, &m_BadSpectraSamSet}}) {
        // Each set gets a non-null pointer into the record and so writes in place. The offsets lie
        // 5,136 bytes apart, the size of one stored set.
        uint8_t* ps = p + off;
        pSet->MakeChunk(&ps, ApSAQueue);
    }
}

void CResEMSCData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr && ApSAQueue != nullptr, "ApChunk != NULL",
                     "CResEMSCData::UseChunk-1"))
        return;
    // The base reads its fields first and selects their offsets by format; the fields below have
    // the same offsets in every format.
    CResMSCData::UseChunk(ApChunk, ApSAQueue);
    const uint8_t* p = ApChunk;
    int32_t* words[] = {&m_Options.nOffsetTerm,     &m_Options.nChannelTerm, &m_Options.nSqChannelTerm,
                        &m_Options.nSqSpectrumTerm, &m_Options.nSlopeTerm,   &m_Options.nReservedTerm,
                        &m_Options.nNumReweightings};
    for (size_t i = 0; i < 7; ++i)
        *words[i] = rec::GetI32(p, OFF_OPTIONS + 4 * i);
    m_Options.fGoodSpectraWeight = rec::GetF32(p, OFF_OPTIONS + 28);
    m_Options.fBadSpectraWeight = rec::GetF32(p, OFF_OPTIONS + 32);
    m_RefSpectrumSamSet.UseChunk(p + OFF_REFSET, ApSAQueue);
    m_GoodSpectraSamSet.UseChunk(p + OFF_GOODSET, ApSAQueue);
    m_BadSpectraSamSet.UseChunk(p + OFF_BADSET, ApSAQueue);
    // The spectra live in matrices 153 to 156.
    m_RefSpectrum.FreeArray();
    m_GoodSpectra.FreeArray();
    m_BadSpectra.FreeArray();
    m_ChannelWeights.FreeArray();
}

std::unique_ptr<CResMSCData> CResEMSCData::NewModelObject() const
{
    return std::make_unique<CResEMSCData>();
}

void CResEMSCData::OpenModel(int32_t /*nModel*/)
{
    if (!VCHECK_EXPR(m_pUsedEMSCModel == nullptr, "pUsedEMSCModel == NULL", "CResEMSCData::OpenModel-1"))
        return;
    // The loaded object is of the extended class because NewModelObject is overridden here, which
    // is what makes the cast below valid. release hands the ownership on to the member.
    std::unique_ptr<CResMSCData> p = LoadUsedModel("CResEMSCData");
    if (p)
        m_pUsedEMSCModel.reset(static_cast<CResEMSCData*>(p.release()));
}

CResData* CResEMSCData::ModelSource()
{
    // The extended model has its own member, so it is looked at first; the base's choice applies
    // only when none is open.
    if (m_pUsedEMSCModel)
        return m_pUsedEMSCModel.get();
    return CResMSCData::ModelSource();
}

void CResEMSCData::GetUsedModelMatrix(CFloatArray& out, int32_t nID)
{
    // Emptied first, so the caller gets an empty array when no model is open or the model lacks
    // the matrix. There is no fallback to the result's own matrices as in ModelSource. Only the
    // first plane is copied, without a row or column selection.
    out.FreeArray();
    CMatrix* m = m_pUsedEMSCModel ? m_pUsedEMSCModel->FindResultMatrix(nID) : nullptr;
    if (!m)
        return;
    m->SetDataStorage(MDS_MEMORY);
    m->CopyToArray(&out, m->GetStartPln(), nullptr, nullptr);
}

void CResEMSCData::FreeArrayRec(FloatArrayRec& r)
{
    // The array must come from new[]; a null pointer does no harm. Resetting the record afterwards
    // keeps a second call from deleting the same array again.
    delete[] r.aData;
    r = FloatArrayRec{};
}
