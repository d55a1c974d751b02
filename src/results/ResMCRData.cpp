/*
 * Runs a curve resolution on the used part of the raw data, keeps its solutions as matrices and
 * stores them with the settings and texts of the run. RunAnalysis packs data and guesses as
 * column-by-column blocks, calls the library, turns its status into a message or goes on to save,
 * and writes the solution lists (157 and 158) and the residual matrices (159 to 164). The blocks
 * handed back belong to a local holder, so their values must be copied into matrices before the
 * run returns. MakeChunk and UseChunk mirror each other over one fixed record, and
 * GetCompMatrixInfo later offers single solutions for display.
 */
#include "results/ResMCRData.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "base/StringTable.h"
#include "engine/Callbacks.h"
#include "matrix/DimensionKinds.h"
#include "matrix/MatrixBroker.h"
#include "matrix/MatrixInfo.h"
#include "platform/UserHooks.h"
#include "results/McrLibrary.h"
#include "store/KestStdFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>

namespace {

// Byte positions in the stored record, used by both MakeChunk and UseChunk. Each embedded part has
// to fit before the next offset: 16 bytes for a list head, 21796 - 16660 = 5136 for a set and
// 28152 - 26952 = 1200 for the model. Moving one makes existing records unreadable.
constexpr size_t OFF_CONCLIST = 16620, OFF_SPECLIST = 16636, OFF_INITGUESS = 16652, OFF_GUESSKIND = 16656,
                 OFF_GUESSSAMS = 16660, OFF_GUESSVARS = 21796, OFF_NONNEGCONC = 26932, OFF_NONNEGSPEC = 26936,
                 OFF_CLOSURE = 26940, OFF_UNIMODALITY = 26944, OFF_SENSITIVITY = 26948, OFF_MODEL = 26952,
                 OFF_TEXTS = 28152;

// Texts of the library's error codes (the unknown-error text stands for the others).
constexpr uint32_t IDS_UNKNOWN_ERROR_OTHER = 11708;
// The position in the array is the status code, 0 to 15, so entries must not be reordered or
// removed; a new code needs its text at the matching place.
const char* const kErrorTexts[] = {
    "MCR analysis is successfull",
    "At least 4 samples and 4 variables are required for completing analysis",
    "At least one sample or one variable has more than 50% points missing",
    "Initial guess for concentrations must have same samples as data",
    "Initial guess for spectra must have same variables as data",
    "Must have only one type either concentrations or spectra in Initial guess",
    "Initial guess must have reasonable number of pure components",
    "Initial guess must not contain any missing elements",
    "At least 1 sample contains no data",
    "At least 4 variables should contain non-zero data",
    "At least 1 variable contains no data",
    "The curve resolution could not be completed because of a numerical error.\nThe results were not saved.",
    ("A non-negative least squares fit of the curve resolution did not converge.\nTry other constraints or "
     "another number of components.\nThe results were not saved."),
    "Not enough memory for the curve resolution.\nThe results were not saved.",
    "The curve resolution library was given incomplete data.\nThe results were not saved.",
    "Initial guess must not contain a component whose values are all zero",
};
constexpr const char* kCallFailedText =
    "The curve resolution library stopped with an unexpected error.\nThe results were not saved.";

// The interval set of a stored text, empty when the text is not a valid interval.
CSet SetOf(const std::string& s)
{
    // The emptiness test comes first, so an empty text yields the empty set without being parsed.
    return !s.empty() && CSet::IsValid(s) ? CSet(s) : CSet();
}

// Column count goes to nDim1 and row count to nDim2 in the record form. The pointer is passed on
// without copying the values, so the source buffer must outlive the block.
FloatMatrixBlock ToBlock(const FloatArrayRec& r)
{
    FloatMatrixBlock b;
    b.nCols = r.nDim1;
    b.nRows = r.nDim2;
    b.nPages = r.nDim3;
    b.pData = r.aData;
    return b;
}

FloatArrayRec ToRec(const FloatMatrixBlock& b)
{
    FloatArrayRec r;
    r.nDim1 = b.nCols;
    r.nDim2 = b.nRows;
    r.nDim3 = b.nPages;
    r.aData = b.pData;
    return r;
}

// A guess as a block of its view, column by column, in `store`; empty unless marked valid.
FloatMatrixBlock GuessBlock(const CFloatArray& a, std::vector<float>& store)
{
    // The default block returned on the early exit stands for "no guess given" in the library
    // call.
    FloatMatrixBlock b;
    if (!a.IsValid() || a.Rows() < 1 || a.Cols() < 1 || !a.GetBuffer())
        return b;
    // The returned block points into this vector, so the caller must keep it alive and unresized
    // until the library has finished.
    store.resize(size_t(a.GetNumElements()));
    size_t k = 0;
    // Element (r, c) lands at c * Rows + r: in a guess of 2 rows and 3 columns, (1, 2) goes to
    // position 5.
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t r = 0; r < a.Rows(); ++r)
            store[k++] = a(r, c);
    b.nCols = a.Cols();
    b.nRows = a.Rows();
    b.nPages = 1;
    b.pData = store.data();
    return b;
}

bool HasSizes(const FloatMatrixBlock& b)
{
    return b.nCols > 0 && b.nRows > 0 && b.nPages > 0 && b.pData != nullptr;
}

void AppendText(void* context, const char* text)
{
    // The context is the McrTextList's first member, set by RunAnalysis to &m_MCRTextList; a null
    // text is kept as an empty line so that the positions of later texts hold.
    static_cast<CStringList*>(context)->push_back(text ? text : "");
}

void Progress(float fraction, const char* text)
{
    setprogpercent(&fraction);
    setprogtext(text);
}

// Whether the model size keeps only the matrices of a minimum model (the curve-resolution
// matrices are not among them).
bool ExcludedBySize(int32_t nModelSize)
{
    return nModelSize == MS_MINIMUM || nModelSize == MS_MICRO;
}

// Everything the library handed back, released however the run ends.
struct SMcrOutputs {
    // The two solution arrays hold nCount blocks each, with entry k - 1 for k components. nCount
    // is also what the destructor passes on for freeing, so it must match the arrays.
    FloatMatrixBlock* pConc = nullptr;
    FloatMatrixBlock* pSpec = nullptr;
    int32_t nCount = 0;
    FloatMatrixBlock residuals[6];
    FloatMatrixBlock errorCode;
    SMcrOutputs() = default;
    // A copy would release the same blocks a second time.
    SMcrOutputs(const SMcrOutputs&) = delete;
    SMcrOutputs& operator=(const SMcrOutputs&) = delete;
    ~SMcrOutputs()
    {
        VeltMCRNs::FreeBlockArray(pConc, nCount);
        VeltMCRNs::FreeBlockArray(pSpec, nCount);
        // RunAnalysis frees the residuals and the error code early on success, so FreeBlockData is
        // called twice on those blocks and has to accept one it has already released.
        for (FloatMatrixBlock& b : residuals)
            FreeBlockData(b);
        FreeBlockData(errorCode);
    }
};

CNameList NumberNames(int32_t n)
{
    CNameList list;
    for (int32_t i = 1; i <= n; ++i)
        list.push_back(MakeName(StrFormat("%d", i)));
    return list;
}

template <class Props>
std::vector<std::unique_ptr<Props>>* DefaultRecords(int32_t n)
{
    // The list is a plain owning pointer because the view takes such pointers together with an
    // ownership flag; the caller must pass that flag as true or delete the list itself.
    auto* list = new std::vector<std::unique_ptr<Props>>();
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_unique<Props>();
        p->Initialize();
        list->push_back(std::move(p));
    }
    return list;
}

struct SCompNames {
    CNameList cols, rows, plns;
};

// A view of one per-component matrix that owns the names it was not lent.
class CCompMatrixInfo : private SCompNames, public CMatrixInfo {
public:
    // SCompNames is the first base, so the names are built before CMatrixInfo receives their
    // addresses and destroyed after it. Swapping the bases would hand out pointers to members that
    // do not exist yet. Null pRows or pPlns select the owned lists, which may be empty.
    CCompMatrixInfo(SCompNames owned, CMatrix* pMatrix, CNameList* pRows, CNameList* pPlns,
                    CVarPropsList* pColProps, CSamPropsList* pRowProps, bool bOwnColProps, bool bOwnRowProps)
        : SCompNames(std::move(owned)),
          CMatrixInfo(pMatrix, &this->cols, pRows ? pRows : &this->rows, pPlns ? pPlns : &this->plns,
                      pColProps, pRowProps, bOwnColProps, bOwnRowProps)
    {}
};

template <class T>
std::unique_ptr<CFIB> MakeFileable()
{
    return std::make_unique<T>();
}

} // namespace

void RegisterMCRResultClasses()
{
    // The base registration comes along, so a caller needs just this one call for both.
    RegisterResultClasses();
    RegisterFileableFactory(FTC_RES_MCR, &MakeFileable<CResMCRData>);
}

CResMCRData::~CResMCRData() = default;

// --- stored object -----------------------------------------------------------------------------------

void CResMCRData::Initialize()
{
    CResData::Initialize();
    SetResultFileTypeCode(FTC_RES_MCR);
    m_MCRModel.Initialize();
}

// Base, sets and model are asked without their own records, since their images lie inside
// STRUCT_SIZE, which is added once at the end. What they report is the extra data that they put
// elsewhere.
int64_t CResMCRData::GetChunkSize(bool bOwnRecord) const
{
    return CResData::GetChunkSize(false) + GetListChunkSize(m_EstimatedConcList) +
           GetListChunkSize(m_EstimatedSpecList) + SetOf(m_sInitGuessSamples).GetChunkSize(false) +
           SetOf(m_sInitGuessVars).GetChunkSize(false) + m_MCRModel.GetChunkSize(false) +
           (bOwnRecord ? STRUCT_SIZE : 0);
}

void CResMCRData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr && ApSAQueue != nullptr, "AppChunk != NULL",
                     "CResMCRData::MakeChunk-1"))
        return;
    // A caller that passes a buffer must supply at least STRUCT_SIZE bytes, because the writes
    // below reach up to the texts at the end of the record.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(STRUCT_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    // From here on the queue is used in the order concentrations, spectra, sample set, variable
    // set, model. UseChunk follows the same order, so a change here needs the same change there.
    SaveListHead(*ApSAQueue, p, OFF_CONCLIST, SID_MATRIX, m_EstimatedConcList, CMatrix::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_SPECLIST, SID_MATRIX, m_EstimatedSpecList, CMatrix::STRUCT_SIZE);
    rec::PutI32(p, OFF_INITGUESS, m_bInitGuess);
    rec::PutI32(p, OFF_GUESSKIND, m_nInitGuessKind);
    // The guess selections are kept in memory as interval texts but stored as sets. A text that is
    // not a valid interval is therefore written as an empty set.
    CSet sams = SetOf(m_sInitGuessSamples), vars = SetOf(m_sInitGuessVars);
    // MakeChunk takes the address of a pointer and allocates on null, so a non-null pointer into
    // the record makes the set write in place.
    uint8_t* ps = p + OFF_GUESSSAMS;
    sams.MakeChunk(&ps, ApSAQueue);
    uint8_t* pv = p + OFF_GUESSVARS;
    vars.MakeChunk(&pv, ApSAQueue);
    rec::PutI32(p, OFF_NONNEGCONC, m_bNonNegConc);
    rec::PutI32(p, OFF_NONNEGSPEC, m_bNonNegSpectra);
    rec::PutI32(p, OFF_CLOSURE, m_bClosure);
    rec::PutI32(p, OFF_UNIMODALITY, m_bUnimodality);
    rec::PutI32(p, OFF_SENSITIVITY, m_nSensitivity);
    uint8_t* pm = p + OFF_MODEL;
    m_MCRModel.MakeChunk(&pm, ApSAQueue);
    for (size_t i = 0; i < m_szMCRText.size(); ++i) {
        const std::string& s = m_szMCRText[i];
        // One byte of each slot is reserved for the terminator, so a longer text is cut to
        // TEXT_BYTES - 1 bytes.
        const size_t n = std::min(s.size(), TEXT_BYTES - 1);
        std::copy_n(s.data(), n, p + OFF_TEXTS + TEXT_BYTES * i);
        p[OFF_TEXTS + TEXT_BYTES * i + n] = 0;
    }
}

void CResMCRData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr && ApSAQueue != nullptr, "ApChunk != NULL",
                     "CResMCRData::UseChunk-1"))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    const uint8_t* p = ApChunk;
    // The lists are emptied first so that loading into an object already in use does not mix old
    // solutions with the stored ones.
    m_EstimatedConcList.clear();
    m_EstimatedSpecList.clear();
    LoadListHead(*ApSAQueue, p, OFF_CONCLIST, m_EstimatedConcList);
    LoadListHead(*ApSAQueue, p, OFF_SPECLIST, m_EstimatedSpecList);
    m_bInitGuess = rec::GetI32(p, OFF_INITGUESS);
    m_nInitGuessKind = rec::GetI32(p, OFF_GUESSKIND);
    CSet sams, vars;
    sams.UseChunk(p + OFF_GUESSSAMS, ApSAQueue);
    vars.UseChunk(p + OFF_GUESSVARS, ApSAQueue);
    // The texts are rebuilt from the sets, so their spelling can differ from what was entered
    // before saving.
    m_sInitGuessSamples = sams.GetIntervalString();
    m_sInitGuessVars = vars.GetIntervalString();
    m_bNonNegConc = rec::GetI32(p, OFF_NONNEGCONC);
    m_bNonNegSpectra = rec::GetI32(p, OFF_NONNEGSPEC);
    m_bClosure = rec::GetI32(p, OFF_CLOSURE);
    m_bUnimodality = rec::GetI32(p, OFF_UNIMODALITY);
    m_nSensitivity = rec::GetI32(p, OFF_SENSITIVITY);
    m_MCRModel.UseChunk(p + OFF_MODEL, ApSAQueue);
    for (size_t i = 0; i < m_szMCRText.size(); ++i) {
        const char* s = reinterpret_cast<const char*>(p + OFF_TEXTS + TEXT_BYTES * i);
        // The search ends at the slot's last byte. A slot without a terminator gives TEXT_BYTES -
        // 1 characters and does not run into the next one.
        m_szMCRText[i].assign(s, std::find(s, s + TEXT_BYTES - 1, '\0'));
    }
    // The guess arrays and the list of run texts are not part of the record. They are emptied here
    // so that nothing from an earlier run seems to belong to the loaded result; the stored texts
    // are in m_szMCRText.
    m_SpectraGuess.FreeArray();
    m_ConcGuess.FreeArray();
    m_MCRTextList.clear();
}

void CResMCRData::PostLoadFromFile(const std::string& sFileName)
{
    CResData::PostLoadFromFile(sFileName);
    m_MCRModel.SetName(sFileName);
    // Results written before the residual matrices carried labels of their own.
    for (auto& m : m_plMatrices)
        if (m && m->GetMatrixId() >= 159 && m->GetMatrixId() <= 164)
            NameOwnDimensions(*m);
}

void CResMCRData::PreSaveToFile(const std::string& sFileName, CUser* pUser)
{
    CResData::PreSaveToFile(sFileName, pUser);
    m_MCRModel.SetName(sFileName);
    // Without a user the model keeps its former name and initials, while the time is renewed in
    // either case.
    if (pUser) {
        m_MCRModel.GetUserTime().SetUserName(pUser->GetName());
        m_MCRModel.GetUserTime().SetUserInitials(pUser->GetInitials());
    }
    m_MCRModel.GetUserTime().SetTime(static_cast<int64_t>(std::time(nullptr)));
}

// --- texts ----------------------------------------------------------------------------------------------

void CResMCRData::BuildSpecificObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResMCRData::BuildSpecificObjectInfo-1"))
        return;
    CStringList& l = *AplText;
    CResData::BuildSpecificObjectInfo(AplText);
    BuildDataSetInfo(AplText, false, true, true);
    // A stored flag counts as on for any non-zero value, not just 1.
    auto onOff = [](int32_t b) { return b ? "On" : "Off"; };
    l.push_back("");
    l.push_back("Initial Guess Settings:");
    l.push_back(StrFormat("\tInitial Guess Samples:\t%s",
                          m_sInitGuessSamples.empty() ? "None" : m_sInitGuessSamples.c_str()));
    l.push_back(StrFormat("\tInitial Guess Variables: %s",
                          m_sInitGuessVars.empty() ? "None" : m_sInitGuessVars.c_str()));
    l.push_back("");
    l.push_back("Constraint Settings:");
    l.push_back(StrFormat("\tNon-Negative Concentrations: %s", onOff(m_bNonNegConc)));
    l.push_back(StrFormat("\tNon-Negative Spectra: %s", onOff(m_bNonNegSpectra)));
    l.push_back(StrFormat("\tClosure: %s", onOff(m_bClosure)));
    l.push_back(StrFormat("\tUnimodality: %s", onOff(m_bUnimodality)));
    l.push_back(StrFormat("\tSensitivity to pure components: %ld", static_cast<long>(m_nSensitivity)));
}

void CResMCRData::BuildDetailedObjectInfo(CStringList* AplText)
{
    if (!VCHECK_EXPR(AplText != nullptr, "AplText != NULL", "CResMCRData::BuildDetailedObjectInfo-1"))
        return;
    CResData::BuildDetailedObjectInfo(AplText);
    // A blank line is put in when the base adds nothing to an empty list, so the warnings do not
    // become its first entry.
    if (AplText->empty())
        AplText->push_back(" ");
    BuildTextWarningsInfo(AplText);
}

std::string CResMCRData::GetErrorMessage(int32_t nCode)
{
    // This status is set by RunAnalysis itself when the call gives no usable outcome, so it is
    // tested before the table of library codes.
    if (nCode == MCR_STATUS_CALL_FAILED)
        return kCallFailedText;
    // The sign is checked before the cast, because a negative code would turn into a huge index.
    // Code 15 gives the last text; 16 or -2 falls through to the general one.
    if (nCode >= 0 && size_t(nCode) < std::size(kErrorTexts))
        return kErrorTexts[nCode];
    std::string s;
    // The built-in text steps in when the resource is absent or empty, so the message box has
    // something to show.
    if (!LoadResString(IDS_UNKNOWN_ERROR_OTHER, s) || s.empty())
        s = "An error of unknown type occured during the calculations.\nThe results were not saved.";
    return s;
}

std::string CResMCRData::GetGuessCountMessage(int32_t nGuess, int32_t nEstimated)
{
    // The limit is one above the estimate: an estimate of 3 allows a guess of up to 4 components.
    return StrFormat("%s.\n\nThe initial guess has %ld components; the estimate from the data (at "
                     "sensitivity 100) finds %ld, so the guess may have at most %ld.",
                     kErrorTexts[VeltMCRNs::kMcrGuessComponents], static_cast<long>(nGuess),
                     static_cast<long>(nEstimated), static_cast<long>(nEstimated) + 1);
}

// --- analysis -----------------------------------------------------------------------------------------

void CResMCRData::InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                               const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                               const CSet& rKeepOutXVarSet, const CSet& rKeepOutYVarSet,
                               const CSet& rKeepOutRefSamSet)
{
    // Set ahead of the base step so that the setting is already in force while the base prepares
    // the analysis.
    SetNoLevelVarMatrix(true);
    CResData::InitAnalysis(pRawData, rSelectedSamSet, rSelectedXVarSet, rSelectedYVarSet, rKeepOutSamSet,
                           rKeepOutXVarSet, rKeepOutYVarSet, rKeepOutRefSamSet);
    // Comes last because the model copies data set information that the base step has just taken
    // in.
    CopyDataSetInfoToModel(m_MCRModel);
}

std::unique_ptr<CMatrixBroker> CResMCRData::CreateMatrixBroker()
{
    auto p = std::make_unique<CMatrixBroker>(0, GetNumSam(), 0, 0, GetNumMainXVar(), GetNumXVar(), 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 0, false, nullptr, MDS_SCRATCHFILE, false);
    // The matrices are registered before the catalogue is handed out, since the saving steps ask
    // it by id through MatrixExists and MakeInstance.
    p->RegisterMatrices();
    return p;
}

// Returns a view into `store`, which the caller must keep alive while using it. On failure aData
// stays null, and RunAnalysis stops on that.
FloatArrayRec CResMCRData::GetXRawData(CFloatArray& store)
{
    FloatArrayRec r;
    CMatrix* pX = FindResultMatrix(1);
    if (!VCHECK_EXPR(pX != nullptr, "pXRawMatrix != NULL", "CResMCRData::GetXRawData-1"))
        return r;
    pX->SetDataStorage(MDS_MEMORY);
    // Rows and columns that are kept out do not reach the library. Its solutions therefore count
    // used samples and variables, and the saving steps must map them back to matrix positions.
    const CSet rows = UsedSet(GetNumSam(), GetKeepOutSamSet());
    const CSet cols = UsedSet(GetNumMainXVar(), GetKeepOutMainXVarSet());
    pX->CopyToArray(&store, pX->GetStartPln(), &rows, &cols);
    if (!VCHECK_EXPR(store.GetBuffer() != nullptr && store.IsValid(), "XRawData.aData != NULL",
                     "CResMCRData::GetXRawData-2"))
        return r;
    r.nDim1 = store.GetTotCols();
    r.nDim2 = store.GetTotRows();
    r.nDim3 = 1;
    r.aData = store.GetBuffer();
    return r;
}

bool CResMCRData::RunAnalysis()
{
    CHourglass wait;
    if (!VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResMCRData::RunAnalysis-1") ||
        !VCHECK_EXPR(m_pafPreliminaryXRaw != nullptr, "m_pafPreliminaryXRaw != NULL",
                     "CResMCRData::RunAnalysis-1"))
        return false;
    CFloatArray xStore;
    const FloatArrayRec xRec = GetXRawData(xStore);
    if (!xRec.aData)
        return false;
    const FloatMatrixBlock data = ToBlock(xRec);
    // These vectors, like xStore, back the blocks passed to the library and must live until Run
    // returns.
    std::vector<float> concStore, specStore;
    const FloatMatrixBlock concGuess = GuessBlock(m_ConcGuess, concStore);
    const FloatMatrixBlock specGuess = GuessBlock(m_SpectraGuess, specStore);
    const ProgressCallbacks callbacks{&setprogpercent, &calvalseg,   &calrunpc,
                                      &pumpmessages,   &setprogtext, &caliter};
    Progress(0.01f, "Starting");

    // Texts are appended during the run, so leftovers of an earlier run would shift those copied
    // into m_szMCRText at the end.
    m_MCRTextList.clear();
    const VeltMCRNs::McrTextList texts{&m_MCRTextList, &AppendText};
    // Declared outside the try block, so the blocks are still there for the saving steps and are
    // released on each way out, an exception included.
    SMcrOutputs out;
    // The starting value also covers a factory that returns null: no branch then changes the
    // status, and the run ends with the general failure message.
    int32_t nStatus = MCR_STATUS_CALL_FAILED;
    // With a guess of too many components: the estimated count and the guess's.
    int32_t nEstimated = -1, nGuessed = -1;
    try {
        VeltMCRNs::VeltMCR* pMcr = mcrlib::CurrentFactory()();
        if (pMcr) {
            // Run receives the address of this copy, so m_nNumComponents stays untouched until the
            // run has succeeded.
            int32_t nNumComponents = m_nNumComponents;
            const int32_t nReturned = pMcr->Run(
                &data, &concGuess, &specGuess, m_nSensitivity, m_bNonNegConc, m_bNonNegSpectra, m_bClosure,
                m_bUnimodality, &out.pConc, &out.pSpec, &out.residuals[0], &out.residuals[1],
                &out.residuals[2], &out.residuals[3], &out.residuals[4], &out.residuals[5], &out.nCount,
                &nNumComponents, &out.errorCode, &texts, &callbacks);
            // The error-code record decides; without a value there the returned code does.
            if (HasSizes(out.errorCode)) {
                const float f = out.errorCode.pData[0];
                // Converting a NaN or a float outside the int32 range is undefined, so such values
                // become a calculation failure. A record of 6.0 gives status 6.
                nStatus = std::isfinite(f) && std::fabs(f) < 1e9f ? static_cast<int32_t>(std::trunc(f))
                                                                  : VeltMCRNs::kMcrCalculationFailed;
                // Returns -1 for a value that cannot be a count. Either count at -1 makes the
                // failure branch use the general text of the code.
                const auto count = [](float v) {
                    return std::isfinite(v) && v >= 0 && v < 1e6f ? static_cast<int32_t>(v) : -1;
                };
                // For this code the record may be one row of at least three values: status,
                // estimated count, count in the guess. With 6 standing for the code, the row 6, 3,
                // 5 means that 3 were estimated and 5 supplied.
                if (nStatus == VeltMCRNs::kMcrGuessComponents && out.errorCode.nRows == 1 &&
                    out.errorCode.nCols >= 3) {
                    nEstimated = count(out.errorCode.pData[1]);
                    nGuessed = count(out.errorCode.pData[2]);
                }
            } else {
                nStatus = nReturned;
            }
        }
    } catch (const std::bad_alloc&) {
        // Memory failure has a text of its own; other exceptions are stopped here too, so none
        // leaves through the caller.
        nStatus = VeltMCRNs::kMcrOutOfMemory;
    } catch (...) {
        nStatus = MCR_STATUS_CALL_FAILED;
    }
    // A success must come with the solutions it announces.
    if (nStatus == 0 && (out.nCount < 1 || !out.pConc || !out.pSpec))
        nStatus = MCR_STATUS_CALL_FAILED;
    if (nStatus != 0) {
        // The destructor hands this count to FreeBlockArray, so a negative one is set to zero
        // first.
        if (out.nCount < 0)
            out.nCount = 0;
        const std::string sText = nEstimated >= 0 && nGuessed >= 0
                                      ? GetGuessCountMessage(nGuessed, nEstimated)
                                      : GetErrorMessage(nStatus);
        plat::Hooks().MessageBox(sText, plat::MB_ICONEXCLAMATION | plat::MB_OK, 0);
        return false;
    }
    FreeBlockData(out.errorCode);
    Progress(0.85f, "Saving Result Matrices");

    const int32_t nCount = out.nCount;
    // With a guess, its own size gives both numbers: the rows of the spectra guess for kind 0, the
    // columns of the concentration guess otherwise. Without a guess, nCount is the number of
    // components, and the suggestion is one less unless closure or unimodality is on: nCount 5
    // gives 5 and 4, or 5 and 5 with closure.
    int32_t nComponents = nCount, nSuggested = nCount;
    if (m_bInitGuess) {
        nComponents = nSuggested = m_nInitGuessKind == 0 ? m_SpectraGuess.Rows() : m_ConcGuess.Cols();
    } else if (m_bClosure == 0 && m_bUnimodality == 0) {
        nSuggested = nCount - 1;
    }
    m_nNumComponents = nComponents;
    m_MCRModel.SetNumPCs(nComponents);
    m_MCRModel.SetSuggestedNumPCs(nSuggested);

    // The records are views of the library's blocks. They are refilled for the spectra once the
    // concentrations have been copied into matrices.
    std::vector<FloatArrayRec> recs(static_cast<size_t>(nCount));
    for (int32_t k = 0; k < nCount; ++k)
        recs[size_t(k)] = ToRec(out.pConc[k]);
    SaveResultMatrixList(157, nCount, recs.data());
    Progress(0.85f, "Saving Result Matrices");
    for (int32_t k = 0; k < nCount; ++k)
        recs[size_t(k)] = ToRec(out.pSpec[k]);
    SaveResultMatrixList(158, nCount, recs.data());

    // Residual i belongs to matrix 159 + i, so the order of the six arguments in the Run call
    // decides where each one is stored. An empty block is passed over and leaves its matrix as it
    // was.
    for (int32_t i = 0; i < 6; ++i) {
        FloatMatrixBlock& b = out.residuals[i];
        const int32_t nID = 159 + i;
        if (HasSizes(b)) {
            // The residual records give the rows first.
            const int32_t nRows = b.nCols, nCols = b.nRows, nPlanes = b.nPages;
            if (nID == 161 || nID == 164) {
                // Matrices 161 and 164 are created at the size of this run before being filled.
                // SaveResultMatrixPlanes does the same for the other four ids itself.
                if (!FindResultMatrix(nID) && !ExcludedBySize(m_nModelSize)) {
                    if (std::unique_ptr<CMatrix> m = NewSizedMatrix(nID, nCols, nRows, 1))
                        m_plMatrices.push_back(std::move(m));
                }
                SaveResultMatrix(nID, b.pData, nRows, nCols, nRows, nCols, nPlanes);
            } else {
                SaveResultMatrixPlanes(nID, b.pData, nRows, nCols, nRows, nCols, nPlanes);
            }
        }
        // Each residual is released once copied, so matrix and library copy exist together for one
        // block at a time.
        FreeBlockData(b);
        if (nID == 159 || nID == 162)
            Progress(0.9f, "Saving Result Matrices");
    }

    // The slots are filled in order. Texts beyond the last slot are dropped, unused slots are
    // emptied, and the cut at TEXT_BYTES - 1 equals that of MakeChunk, so the texts read the same
    // after loading.
    for (size_t i = 0; i < m_szMCRText.size(); ++i)
        m_szMCRText[i] =
            i < m_MCRTextList.size() ? m_MCRTextList[i].substr(0, TEXT_BYTES - 1) : std::string();
    return true;
}

// --- saving the run's matrices --------------------------------------------------------------------------

std::unique_ptr<CMatrix> CResMCRData::NewSizedMatrix(int32_t nID, int32_t nWidth, int32_t nHeight,
                                                     int32_t nDepth)
{
    if (!m_pMatrixBroker || !m_pMatrixBroker->MatrixExists(nID))
        return nullptr;
    std::unique_ptr<CMatrix> tmpl = m_pMatrixBroker->MakeInstance(nID, MDS_MEMORY);
    if (!tmpl)
        return nullptr;
    if (nHeight < 1)
        nHeight = tmpl->GetHeight();
    if (nWidth < 1 || nHeight < 1 || nDepth < 1)
        return nullptr;
    auto m = std::make_unique<CMatrix>(nWidth, nHeight, nDepth, tmpl->GetDataSequence(), MDS_MEMORY,
                                       CNameList(), CNameList(), CNameList());
    m->Initialize();
    m->SetMatrixId(nID);
    m->SetName(tmpl->GetName());
    m->SetMatrixCategory(tmpl->GetMatrixCategory());
    m->SetValidationType(tmpl->GetValidationType());
    m->SetMatrixFlag(tmpl->GetMatrixFlag());
    m->SetStartCol(tmpl->GetStartCol());
    m->SetStartRow(tmpl->GetStartRow());
    m->SetStartPln(tmpl->GetStartPln());
    m->SetColKind(tmpl->GetColKind());
    m->SetRowKind(tmpl->GetRowKind());
    m->SetPlnKind(tmpl->GetPlnKind());
    // Must follow the name, start and kind settings above, because the labels are made from them.
    NameOwnDimensions(*m);
    // Marks the rows left out of the analysis, so the saving steps, which look up the same set by
    // row kind, fill the remaining rows.
    if (CSet kept = GetKeepOutSet(m->GetRowKind()); !kept.IsEmpty())
        m->KeepOutRowVectors(kept);
    return m;
}

void CResMCRData::NameOwnDimensions(CMatrix& m)
{
    // Dimensions whose kind has no names in the table get the catalogue's labels at their size.
    auto label = [&m](CNameList& names, int32_t nSize, int32_t nStart, int32_t nKind) {
        // Existing names win, and kinds named by the data are left empty so that a view can look
        // up the common list, as GetCompMatrixInfo does.
        if (names.empty() && !IsDataNamedKind(nKind) && nSize > 0)
            names = CMatrixBroker::MakeNames(nSize, nStart, nKind, m.GetName());
    };
    label(m.GetColNames(), m.GetWidth(), m.GetStartCol(), m.GetColKind());
    label(m.GetRowNames(), m.GetHeight(), m.GetStartRow(), m.GetRowKind());
    label(m.GetPlnNames(), m.GetDepth(), m.GetStartPln(), m.GetPlnKind());
}

void CResMCRData::SaveResultMatrixList(int32_t nID, int32_t n, FloatArrayRec* pRecs)
{
    if (!pRecs || n <= 0 || ExcludedBySize(m_nModelSize))
        return;
    const std::string sTag = StrFormat("CResData::SaveResultMatrix(%ld)", static_cast<long>(nID));
    if (!VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", (sTag + "-1").c_str()) ||
        !VCHECK_EXPR(m_pMatrixBroker->MatrixExists(nID), "pMatrixBroker->MatrixExists( nID )",
                     (sTag + "-4").c_str()))
        return;
    // Id 157 selects the concentrations, whose rows are samples; the other list has variables as
    // rows. The list is rebuilt from the start, so solutions of an earlier run do not remain in
    // it.
    CMatrixList& list = nID == 157 ? m_EstimatedConcList : m_EstimatedSpecList;
    list.clear();
    const int32_t nUsed = nID == 157 ? GetNumUsedSam() : GetNumUsedMainXVar();
    // Only the solutions the library computed remain: the last one with an initial guess, all
    // but the one-component solution without. Entries it left empty are placeholders too.
    const int32_t nPlaceholders = m_bInitGuess ? n - 1 : 1;
    for (int32_t k = 1; k <= n; ++k) {
        FloatArrayRec r = pRecs[k - 1];
        // Declared outside the branch because r may point into it until the copy below is done.
        std::vector<float> fill;
        if (k <= nPlaceholders || r.nDim1 <= 0 || r.nDim2 <= 0 || r.nDim3 <= 0 || !r.aData) {
            // A placeholder has k columns of missing values over the used rows, so the k-component
            // solution keeps its place at index k - 1.
            fill.assign(size_t(k) * size_t(std::max(nUsed, 0)), fMissing);
            r = FloatArrayRec{k, nUsed, 1, fill.data()};
        }
        // Reached when there are no used rows: the placeholder then has no values, and no matrix
        // is made for it.
        if (r.nDim1 <= 0 || r.nDim2 <= 0)
            continue;
        // Height 0 asks for the catalogue's full height, kept-out rows included; the solution
        // itself covers the used rows.
        std::unique_ptr<CMatrix> m = NewSizedMatrix(nID, r.nDim1, 0, 1);
        if (!VCHECK_EXPR(m != nullptr, "pMatrix != NULL", (sTag + "-5").c_str()))
            return;
        const CSet usedRows = UsedSet(m->GetHeight(), GetKeepOutSet(m->GetRowKind()));
        // Taking the smaller size on both axes keeps the copy within the library's block and
        // within the matrix.
        const int32_t nR = std::min(r.nDim2, usedRows.GetSize());
        const int32_t nC = std::min(r.nDim1, m->GetWidth());
        if (nR >= 1 && nC >= 1) {
            CFloatArray block(nR, nC);
            for (int32_t c = 0; c < nC; ++c)
                for (int32_t i = 0; i < nR; ++i)
                    block(i, c) = r.aData[int64_t(c) * r.nDim2 + i];
            // Maps running row numbers to real ones: with row 3 of 5 kept out, indices 1 to 4
            // become rows 1, 2, 4 and 5.
            const CSet rows = usedRows.IndicesToMembers(CSet(1, nR));
            const CSet cols(1, nC);
            m->UpdateFromArray(&block, m->GetStartPln(), &rows, &cols);
        }
        list.push_back(std::move(m));
    }
}

// Copies planes that lie one after another, each column by column, into matrix nID and creates the
// matrix if it is not there yet. The allocated sizes set the strides in pfData, while the save
// sizes limit how much of each plane is taken.
void CResMCRData::SaveResultMatrixPlanes(int32_t nID, const float* pfData, int32_t nAllocHeight,
                                         int32_t nAllocWidth, int32_t nNumRowSave, int32_t nNumColSave,
                                         int32_t nPlanes)
{
    if (ExcludedBySize(m_nModelSize))
        return;
    const std::string sTag = StrFormat("CResData::SaveResultMatrix(%ld)", static_cast<long>(nID));
    auto check = [&](bool b, const char* sExpr, int n) {
        return VCHECK_EXPR(b, sExpr, (sTag + "-" + std::to_string(n)).c_str());
    };
    // The order counts: the catalogue is tested for null before check 4 uses it, and the first
    // failed check ends the call.
    if (!check(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", 1) ||
        !check(nNumColSave >= 1 && nNumColSave <= nAllocWidth,
               "( nNumColSave >= 1 ) && ( nNumColSave <= nAllocWidth )", 2) ||
        !check(nNumRowSave >= 1 && nNumRowSave <= nAllocHeight,
               "( nNumRowSave >= 1 ) && ( nNumRowSave <= nAllocHeight )", 3) ||
        !check(pfData != nullptr && m_pMatrixBroker->MatrixExists(nID), "pMatrixBroker->MatrixExists( nID )",
               4) ||
        nPlanes < 1)
        return;
    CMatrix* pMatrix = FindResultMatrix(nID);
    if (!pMatrix) {
        std::unique_ptr<CMatrix> pNew = NewSizedMatrix(nID, nAllocWidth, 0, nPlanes);
        if (!check(pNew != nullptr, "pMatrix != NULL", 5))
            return;
        // The raw pointer is taken before the move; the matrix itself stays where it is when the
        // list takes ownership.
        pMatrix = pNew.get();
        m_plMatrices.push_back(std::move(pNew));
    }
    pMatrix->SetDataStorage(MDS_MEMORY);
    const CSet usedCols = UsedSet(pMatrix->GetWidth(), GetKeepOutSet(pMatrix->GetColKind()));
    const CSet usedRows = UsedSet(pMatrix->GetHeight(), GetKeepOutSet(pMatrix->GetRowKind()));
    const int32_t nR = std::min(nNumRowSave, usedRows.GetSize());
    const int32_t nC = std::min(nNumColSave, usedCols.GetSize());
    // With all rows or all columns kept out there is nothing to write, and a newly made matrix
    // stays in the list as created.
    if (nR < 1 || nC < 1)
        return;
    const CSet rows = usedRows.IndicesToMembers(CSet(1, nR));
    const CSet cols = usedCols.IndicesToMembers(CSet(1, nC));
    // A matrix that existed before may have fewer planes than the data; the surplus planes are not
    // copied.
    const int32_t nLast = std::min(nPlanes, pMatrix->GetDepth());
    for (int32_t k = 0; k < nLast; ++k) {
        // Planes are spaced by the allocated size: at 3 rows by 4 columns, plane k = 2 starts at
        // value 24. The cast makes the product 64 bits wide, so large residuals do not overflow
        // it.
        const float* pPlane = pfData + int64_t(k) * nAllocHeight * nAllocWidth;
        CFloatArray block(nR, nC);
        for (int32_t c = 0; c < nC; ++c)
            for (int32_t i = 0; i < nR; ++i)
                block(i, c) = pPlane[int64_t(c) * nAllocHeight + i];
        pMatrix->UpdateFromArray(&block, pMatrix->GetStartPln() + k, &rows, &cols);
    }
}

// --- per-component views ------------------------------------------------------------------------------

std::unique_ptr<CMatrixInfo> CResMCRData::GetCompMatrixInfo(int32_t k, int32_t nID)
{
    if (m_plMatrices.empty())
        return nullptr;
    // Any id other than 157 picks the spectra here, and the test below then rejects all ids but
    // 157 and 158.
    CMatrixList& list = nID == 157 ? m_EstimatedConcList : m_EstimatedSpecList;
    if ((nID != 157 && nID != 158) || list.empty())
        return nullptr;
    // An out-of-range k is moved to the nearest solution: with 5 in the list, 0 gives the first
    // and 9 the fifth.
    const size_t i = size_t(std::clamp<int64_t>(k, 1, int64_t(list.size())) - 1);
    CMatrix* m = list[i].get();
    if (!m || m->IsEmpty())
        return nullptr;
    m->SetDataStorage(MDS_MEMORY);
    // Prefers the matrix's own names, then the common list of a kind named by the data. Null makes
    // the view fall back on its own list.
    auto names = [this](CNameList& own, int32_t nKind) -> CNameList* {
        if (!own.empty())
            return &own;
        return IsDataNamedKind(nKind) ? GetCommonNameList(nKind) : nullptr;
    };
    SCompNames owned;
    // Columns are components, so they are simply numbered from 1.
    owned.cols = NumberNames(m->GetWidth());
    CNameList* pRows = names(m->GetRowNames(), m->GetRowKind());
    CNameList* pPlns = names(m->GetPlnNames(), m->GetPlnKind());
    CVarPropsList* pColProps = GetVectorProps(m->GetColKind()).pVarProps;
    CSamPropsList* pRowProps = GetVectorProps(m->GetRowKind()).pSamProps;
    // Decided before the defaults are filled in, as the pointers are non-null afterwards. True
    // marks a list allocated here that the view must release; false marks one lent by this result.
    const bool bOwnCols = pColProps == nullptr, bOwnRows = pRowProps == nullptr;
    if (bOwnCols)
        pColProps = DefaultRecords<CVarProps>(m->GetWidth());
    if (bOwnRows)
        pRowProps = DefaultRecords<CSamProps>(m->GetHeight());
    // The view receives pointers to the matrix and to lent lists of this result, so it must not be
    // used after the result is gone or its solution lists have been rebuilt.
    return std::make_unique<CCompMatrixInfo>(std::move(owned), m, pRows, pPlns, pColProps, pRowProps,
                                             bOwnCols, bOwnRows);
}
