/*
 * Keeps the settings of a scatter correction and, when they name an existing model, corrects a
 * matrix with it. CScatterTransEvent does validity, text, storage, comparison and compaction; the
 * two concrete classes do the correction. An event that computed a new model must be changed by
 * UseSavedModel before ApplyOn accepts it, and ApplyStoredTransformations does this on a
 * duplicate, then compacts, validates and applies. MSC gets its reference through one loader
 * shared by the whole program, while EMSC hands the file name to the matrix.
 */
#include "eventlog/ScatterEvents.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "datatable/RawData.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/MSCModelSource.h"
#include "matrix/Matrix.h"
#include "platform/Archive.h"

#include <filesystem>
#include <system_error>
#include <vector>

IMPLEMENT_SERIAL(CDataTransMSCEvent, CDataTransEvent, 1)
IMPLEMENT_SERIAL(CDataTransEMSCEvent, CDataTransEvent, 1)

namespace {

MSCModelLoader& Loader()
{
    // Created on the first call, so a loader can be installed even from another file's static
    // initialisation. It starts empty, and until one is set the MSC correction answers
    // DATAEVENT_NOT_AVAILABLE.
    static MSCModelLoader s_loader;
    return s_loader;
}

bool IsRegularFile(const std::string& sPath)
{
    // With an error code the test answers false for a path that cannot be examined, where the
    // other overload would throw.
    std::error_code ec;
    return !sPath.empty() && std::filesystem::is_regular_file(sPath, ec);
}

} // namespace

MSCModelLoader SetMSCModelLoader(MSCModelLoader loader)
{
    // The previous loader is taken out before the slot is overwritten, and returned so that a
    // caller can put it back later.
    MSCModelLoader old = std::move(Loader());
    Loader() = std::move(loader);
    return old;
}

const MSCModelLoader& GetMSCModelLoader()
{
    // A reference to the slot itself: a later SetMSCModelLoader changes what it refers to.
    return Loader();
}

// --- common part ---------------------------------------------------------------------------------

CScatterTransEvent::CScatterTransEvent(const CUser& user, std::time_t time, const CSet& vars,
                                       const CSet& sams, std::string sId, int32_t nModel, int32_t nTask,
                                       const CSet& testSams, const CSet& omitVars, std::string sExisting)
    : CValueTransEvent(user, time, vars, sams), m_sId(std::move(sId)), m_nModel(nModel), m_nTask(nTask),
      m_TestSams(testSams), m_OmitVars(omitVars), m_sExisting(std::move(sExisting))
{
    // Done at construction only; sets read by Serialize stay as SerializeSet delivers them.
    m_TestSams.RemoveIntSquTerms();
    m_OmitVars.RemoveIntSquTerms();
}

bool CScatterTransEvent::IsValid(const CSet& vars, const CSet& sams, const std::string& /*sId*/,
                                 int32_t /*nModel*/, int32_t nTask, const CSet& /*testSams*/,
                                 const CSet& /*omitVars*/, const std::string& sExisting)
{
    if (vars.IsEmpty() || sams.IsEmpty())
        return false;
    // sExisting matters only for TASK 2. A new model with scopes that are not empty is valid
    // whatever file names it carries.
    return nTask != TASK_EXISTING_MODEL || IsRegularFile(sExisting);
}

bool CScatterTransEvent::IsValid() const
{
    return IsValid(m_VarScope, m_SamScope, m_sId, m_nModel, m_nTask, m_TestSams, m_OmitVars, m_sExisting);
}

std::string CScatterTransEvent::GetParameters() const
{
    // For a new model the text shows EXISTING="" even if m_sExisting holds something; Serialize
    // still stores the real value.
    const std::string& sExisting = m_nTask == TASK_EXISTING_MODEL ? m_sExisting : std::string();
    return StrFormat("ID=\"%s\", EXISTING=\"%s\", MODEL=%d, TASK=%d, TESTSAMS=\"%s\", OMITVARS=\"%s\"; ",
                     m_sId.c_str(), sExisting.c_str(), m_nModel, m_nTask,
                     m_TestSams.GetIntervalString(-1).c_str(), m_OmitVars.GetIntervalString(-1).c_str()) +
           ScopeText();
}

bool CScatterTransEvent::IsReapplicable() const
{
    // TASK 2 passes whatever ID holds. A new model passes once SetResultFileName has replaced the
    // marker RESULT_NOT_SAVED.
    return !(m_nTask == TASK_NEW_MODEL && m_sId == RESULT_NOT_SAVED);
}

bool CScatterTransEvent::IsCompatibleEvent(const CDataEvent& other) const
{
    // Must come first, since the cast below relies on the class having been checked. ID is left
    // out of the comparison, so equal settings saved under two names are compatible.
    if (!SameClassAndScopes(other))
        return false;
    const auto& o = static_cast<const CScatterTransEvent&>(other);
    return m_nModel == o.m_nModel && m_nTask == o.m_nTask && m_TestSams == o.m_TestSams &&
           m_OmitVars == o.m_OmitVars && m_sExisting == o.m_sExisting;
}

void CScatterTransEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sId << m_nModel << m_nTask;
    } else {
        ar >> m_sId >> m_nModel >> m_nTask;
        // These two sets are not in the archive; clearing them keeps a loaded event from carrying
        // an earlier compaction.
        m_PrevVarScope = CSet();
        m_CompactedVars = CSet();
    }
    SerializeSet(ar, m_TestSams);
    SerializeSet(ar, m_OmitVars);
    if (ar.IsStoring())
        ar << m_sExisting;
    else
        ar >> m_sExisting;
    // No integers are passed, so this handles just the class record that has to stand before the
    // base part.
    SerializeTransParams(ar, nullptr, 0);
    CDataTransEvent::Serialize(ar);
}

void CScatterTransEvent::CompactScope(const CSet& ArRawVars, const CSet& ArRawSams, bool AbUseAllRawVars,
                                      bool AbUseAllRawSams)
{
    const std::string sTag = std::string(GetRuntimeClass()->m_lpszClassName) + "::CompactScope-1";
    // The result is not used: a failed check is reported and the compaction goes on.
    VCHECK_EXPR(!AbUseAllRawVars, "AbUseAllRawVars == FALSE", sTag.c_str());
    m_PrevVarScope = m_VarScope;
    m_CompactedVars = ArRawVars;
    // OMITVARS holds positions within the scope, not variable numbers, so it is translated while
    // m_VarScope is still the old one. With scope 10-20, position 3 is variable 12.
    const CSet omitted = m_VarScope.IndicesToMembers(m_OmitVars);
    // Different sizes: the omitted variables get positions in the common part. Scope 10-20 cut to
    // 11-15 makes variable 12 position 2. Equal sizes: the new variables replace the old one for
    // one and the positions stay, so position 2 of scope 1-5 becomes variable 102 when 101-105 is
    // given.
    if (m_VarScope.GetSize(false) != ArRawVars.GetSize(false))
        m_OmitVars = CSet::Intersection(m_VarScope, ArRawVars).MembersToIndices(omitted);
    else
        m_VarScope = ArRawVars;
    m_TestSams = CSet();
    // Comes last because the translation above needs the scope as it was before fitting.
    CDataTransEvent::CompactScope(ArRawVars, ArRawSams, AbUseAllRawVars, AbUseAllRawSams);
}

void CScatterTransEvent::UseSavedModel()
{
    // An event that already names an existing model is left alone, so a second call changes
    // nothing.
    if (m_nTask != TASK_NEW_MODEL)
        return;
    m_sExisting = m_sId;
    m_nTask = TASK_EXISTING_MODEL;
}

void CScatterTransEvent::SetResultFileName(const char* AsResultFileName)
{
    const std::string sTag = std::string(GetRuntimeClass()->m_lpszClassName) + "::SetResultFileName-1";
    // A null pointer must not reach the assignment, as std::string cannot be built from it.
    if (!VCHECK_EXPR(AsResultFileName != nullptr, "AsResultFileName != NULL", sTag.c_str()))
        return;
    m_sId = AsResultFileName;
}

int32_t CScatterTransEvent::ApplyOn(CRawData* ApRawData)
{
    const std::string sClass = GetRuntimeClass()->m_lpszClassName;
    if (!VCHECK_EXPR(ApRawData != nullptr, "ApRawData != NULL", (sClass + "::ApplyOn(CRawData)-1").c_str()))
        return DATAEVENT_NOT_APPLIED;
    CMatrix* pMatrix = ApRawData->GetRawDataMatrix();
    if (!VCHECK_EXPR(pMatrix != nullptr, "pMI != NULL", (sClass + "::ApplyOn(CRawData)-2").c_str()))
        return DATAEVENT_NOT_APPLIED;
    // Virtual call: the class of the event decides which correction runs on the table's matrix.
    return ApplyOn(pMatrix);
}

// --- MSC -----------------------------------------------------------------------------------------

std::unique_ptr<CDataEvent> CDataTransMSCEvent::Duplicate() const
{
    auto p = std::make_unique<CDataTransMSCEvent>(*this);
    // The copy takes over the compaction record too; a duplicate starts without one.
    p->m_PrevVarScope = CSet();
    p->m_CompactedVars = CSet();
    return p;
}

int32_t CDataTransMSCEvent::ApplyOn(CMatrix* ApMatrix)
{
    constexpr const char* kTag = "CDataTransMSCEvent::ApplyOn(CMatrix)";
    if (!VCHECK_EXPR(ApMatrix != nullptr, "ApMatrix != NULL", (std::string(kTag) + "-4").c_str()))
        return DATAEVENT_NOT_APPLIED;
    // Only a stored model can be applied to other data; the run that computed a new model
    // corrected its table itself.
    if (m_nTask != TASK_EXISTING_MODEL)
        return DATAEVENT_NOT_APPLIED;
    const MSCModelLoader& loader = GetMSCModelLoader();
    if (!loader)
        return DATAEVENT_NOT_AVAILABLE;

    float fMean = 0.0f;
    std::vector<float> meanVar(size_t(m_VarScope.GetSize(false)));
    {
        // The model lives only in this block. The reference is copied into fMean and meanVar, so
        // the model is released before the correction starts.
        std::unique_ptr<CMSCModelSource> pModel = loader(m_sExisting);
        if (!pModel)
            return DATAEVENT_NOT_AVAILABLE;
        const CMatrix* pMean = pModel->FindResultMatrix(98);
        if (!VCHECK_EXPR(pMean != nullptr, "pMSCMeanMI != NULL", (std::string(kTag) + "-1").c_str()))
            return DATAEVENT_NOT_AVAILABLE;
        const CMatrix* pMeanVar = pModel->FindResultMatrix(99);
        if (!VCHECK_EXPR(pMeanVar != nullptr, "pMSCMeanVarMI != NULL", (std::string(kTag) + "-2").c_str()))
            return DATAEVENT_NOT_AVAILABLE;
        // The reference must hold a value for every variable of the scope.
        const int32_t nFirst = pMeanVar->GetStartCol();
        // Computed in 64 bits so that the sum cannot overflow. A start column of 1 and a width of
        // 100 give 100, and a scope reaching 101 is refused.
        const int64_t nLast = int64_t(nFirst) + pMeanVar->GetWidth() - 1;
        // Emptiness is tested first, before the minimum and maximum of the scope are asked for.
        if (m_VarScope.IsEmpty() || m_VarScope.GetMin() < nFirst || m_VarScope.GetMax() > nLast ||
            pMean->GetWidth() < 1 || pMean->GetHeight() < 1 || pMeanVar->GetHeight() < 1)
            return DATAEVENT_NOT_AVAILABLE;
        fMean = pMean->GetValue(pMean->GetStartCol(), pMean->GetStartRow(), pMean->GetStartPln());
        // Only the columns of the scope are copied, which is why the buffer has one float for each
        // scope variable.
        pMeanVar->CopyRowVector(meanVar.data(), pMeanVar->GetStartRow(), &m_VarScope,
                                pMeanVar->GetStartPln());
    }
    return ApMatrix->DoSilentMSC(m_VarScope, m_SamScope, ApMatrix->GetStartPln(), m_nModel, m_nTask,
                                 m_TestSams, m_OmitVars, fMean, meanVar.data());
}

// --- EMSC ----------------------------------------------------------------------------------------

std::unique_ptr<CDataEvent> CDataTransEMSCEvent::Duplicate() const
{
    auto p = std::make_unique<CDataTransEMSCEvent>(*this);
    p->m_PrevVarScope = CSet();
    p->m_CompactedVars = CSet();
    return p;
}

int32_t CDataTransEMSCEvent::ApplyOn(CMatrix* ApMatrix)
{
    if (!VCHECK_EXPR(ApMatrix != nullptr, "ApMatrix != NULL", "CDataTransEMSCEvent::ApplyOn(CMatrix)-5"))
        return DATAEVENT_NOT_APPLIED;
    // The same rule as for MSC: without UseSavedModel a new model is refused.
    if (m_nTask != TASK_EXISTING_MODEL)
        return DATAEVENT_NOT_APPLIED;
    // The installed MSC loader plays no part here.
    return ApMatrix->DoSilentEMSC(m_VarScope, m_SamScope, ApMatrix->GetStartPln(), m_nModel, m_nTask,
                                  m_sExisting);
}
