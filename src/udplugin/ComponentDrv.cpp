/*
 * Turns driver calls into one-shot component calls. A driver holds no live component, just a
 * shared state with the registry record, the last instance data and the parameter text. Calls that
 * need the component go through Run, which sends the instance data along and takes back the new
 * one on success; storing and restoring work on the state alone. StatusOf folds an outcome into
 * one status code. The host looks a class up in the registry and hands out a driver for it.
 */
#include "udplugin/ComponentDrv.h"

#include "udplugin/ComponentProcess.h"
#include "udplugin/DataArray3D.h"

#include <cstring>

namespace udplugin {

struct CComponentTransDrv::SState {
    SComponentRecord record;
    std::vector<uint8_t> instance;
    std::string paramText;
    int32_t paramStatus = 0;
    // True while paramText and paramStatus belong to the current instance data. Restore clears it,
    // so that the next GetParamString asks the component again.
    bool bTextKnown = false;
    std::string lastError;
};

namespace {

// Runs one member; on a done call the state takes the instance data and parameter text after it.
SCallOutcome Run(CComponentTransDrv::SState& s, Member member, int32_t nCols, int32_t nRows,
                 CVeltDataArrayDrv* pData, bool bRestore = true, SRequest q = {},
                 const CVeltDataArrayDrv3D* pData3D = nullptr)
{
    q.member = member;
    q.kind = uint32_t(s.record.kind);
    q.classId = ClassIdText(s.record.classId);
    q.instance = s.instance;
    // With no instance data there is nothing to restore, and the component works from the defaults
    // it was created with.
    q.bRestore = bRestore && !s.instance.empty();
    q.nCols = nCols;
    q.nRows = nRows;
    SCallOutcome o = CallComponent(s.record.path, s.record.sha256, q, pData, pData3D);
    // A negative status from the component itself leaves lastError empty, because the call was
    // done; the status alone tells of it.
    s.lastError = o.bDone ? std::string() : o.message;
    // After a failed call the state keeps its earlier instance data and text, so the next call
    // starts from the last good ones.
    if (o.bDone && o.reply.status >= 0) {
        s.instance = o.reply.instance;
        s.paramText = o.reply.paramText;
        s.paramStatus = o.reply.paramStatus;
        s.bTextKnown = true;
    }
    return o;
}

// Gives the component's own status when the call was done, otherwise abort for a stop by the user
// and fail for the rest. Both constants, 0x80004004 and 0x80004005, have the top bit set and so
// are negative as int32_t, which lets callers test for errors of either origin with a plain
// comparison below zero.
int32_t StatusOf(const SCallOutcome& o)
{
    if (o.bDone)
        return o.reply.status;
    return o.bStopped ? COMPONENT_E_ABORT : COMPONENT_E_FAIL;
}

} // namespace

std::unique_ptr<CComponentTransDrv> CComponentTransDrv::Create(const SComponentRecord& record,
                                                               std::string& error)
{
    auto p = std::make_shared<SState>();
    p->record = record;
    // Run also stores what Describe brings back, so a new driver already has default instance data
    // and parameter text.
    SCallOutcome o = Run(*p, Member::Describe, 0, 0, nullptr, false);
    if (!o.bDone) {
        error = o.message;
        return nullptr;
    }
    if (o.reply.status < 0) {
        error = "The component could not be created (status " + std::to_string(o.reply.status) + ")";
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<CComponentTransDrv>(new CComponentTransDrv(std::move(p)));
}

std::string CComponentTransDrv::GetName() const
{
    return m_p->record.name;
}

ComponentClassId CComponentTransDrv::GetClassId() const
{
    return m_p->record.classId;
}

const std::string& CComponentTransDrv::LastError() const
{
    return m_p->lastError;
}

int32_t CComponentTransDrv::GetStorageSize(int32_t& nSize)
{
    nSize = static_cast<int32_t>(m_p->instance.size());
    return 0;
}

// The size must equal the one from GetStorageSize: 12 bytes of state and an nSize of 16 are
// refused. A null buffer is refused even when there is nothing to copy.
int32_t CComponentTransDrv::Store(uint8_t* pBuffer, int32_t nSize)
{
    if (!pBuffer || nSize < 0 || size_t(nSize) != m_p->instance.size())
        return USERDEF_E_INVALIDARG;
    if (nSize > 0)
        std::memcpy(pBuffer, m_p->instance.data(), size_t(nSize));
    return 0;
}

// Checks the size and pointer only; the bytes reach the component with the next Run. A null buffer
// with size 0 is accepted and empties the state, so later calls start from the component's
// defaults.
int32_t CComponentTransDrv::Restore(const uint8_t* pBuffer, int32_t nSize)
{
    if (nSize < 0 || nSize > kMaxInstanceBytes || (nSize > 0 && !pBuffer))
        return USERDEF_E_INVALIDARG;
    m_p->instance.assign(pBuffer, pBuffer + nSize);
    m_p->bTextKnown = false;
    return 0;
}

int32_t CComponentTransDrv::GetParamString(std::string& sText)
{
    // A helper process is started only when the kept text is out of date.
    if (!m_p->bTextKnown) {
        SCallOutcome o = Run(*m_p, Member::ParamString, 0, 0, nullptr);
        if (StatusOf(o) < 0)
            return StatusOf(o);
    }
    // The call can succeed while the text could not be had. Its own status is then returned and
    // sText stays untouched.
    if (m_p->paramStatus < 0)
        return m_p->paramStatus;
    sText = m_p->paramText;
    return m_p->paramStatus;
}

int32_t CComponentTransDrv::ApplyOn(CVeltDataArrayDrv& data)
{
    return StatusOf(Run(*m_p, Member::ApplyOn, data.GetNumCols(), data.GetNumRows(), &data));
}

int32_t CComponentTransDrv::GetCapabilities(int32_t nCols, int32_t nRows, int32_t& nMap)
{
    SCallOutcome o = Run(*m_p, Member::Capabilities, nCols, nRows, nullptr);
    // nMap is written on success only, so a caller's preset value survives a failure.
    if (StatusOf(o) >= 0)
        nMap = o.reply.capabilities;
    return StatusOf(o);
}

int32_t CComponentTransDrv::ModifyParameters(int32_t nCols, int32_t nRows)
{
    return StatusOf(Run(*m_p, Member::ModifyParameters, nCols, nRows, nullptr));
}

std::unique_ptr<CVeltTransformationDrv> CComponentTransDrv::Share() const
{
    return std::unique_ptr<CVeltTransformationDrv>(new CComponentTransDrv(m_p));
}

bool CComponentHost::IsRegistered(const ComponentClassId& clsid) const
{
    return FindComponent(ComponentKind::Transformation, clsid).has_value();
}

std::unique_ptr<CVeltTransformationDrv> CComponentHost::Create(const std::string& /*sName*/,
                                                               const ComponentClassId& clsid)
{
    // Only the registration file says which library holds a class: never a name or path of a log.
    std::optional<SComponentRecord> r = FindComponent(ComponentKind::Transformation, clsid);
    if (!r) {
        m_sError = "The component is not registered";
        return nullptr;
    }
    // Create clears m_sError on success, so the text of an earlier miss does not linger.
    return CComponentTransDrv::Create(*r, m_sError);
}

std::unique_ptr<CComponentAnalysisDrv> CComponentAnalysisDrv::Create(const SComponentRecord& record,
                                                                     std::string& error)
{
    auto p = std::make_shared<CComponentTransDrv::SState>();
    p->record = record;
    SCallOutcome o = Run(*p, Member::Describe, 0, 0, nullptr, false);
    if (!o.bDone) {
        error = o.message;
        return nullptr;
    }
    // The helper does not compare the kind on Describe, so a library that reports another kind
    // than the three-way analysis is turned away here.
    if (o.reply.status < 0 || o.reply.kind != uint32_t(ComponentKind::Analysis3D)) {
        error = "The component could not be created as a three-way analysis";
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<CComponentAnalysisDrv>(new CComponentAnalysisDrv(std::move(p)));
}

std::string CComponentAnalysisDrv::GetName() const
{
    return m_p->record.name;
}

ComponentClassId CComponentAnalysisDrv::GetClassId() const
{
    return m_p->record.classId;
}

const std::string& CComponentAnalysisDrv::LastError() const
{
    return m_p->lastError;
}

int32_t CComponentAnalysisDrv::GetParamString(std::string& sText)
{
    if (!m_p->bTextKnown) {
        SCallOutcome o = Run(*m_p, Member::ParamString, 0, 0, nullptr);
        if (StatusOf(o) < 0)
            return StatusOf(o);
    }
    if (m_p->paramStatus < 0)
        return m_p->paramStatus;
    sText = m_p->paramText;
    return m_p->paramStatus;
}

int32_t CComponentAnalysisDrv::Restore(const uint8_t* pBuffer, int32_t nSize)
{
    if (nSize < 0 || nSize > kMaxInstanceBytes || (nSize > 0 && !pBuffer))
        return USERDEF_E_INVALIDARG;
    m_p->instance.assign(pBuffer, pBuffer + nSize);
    m_p->bTextKnown = false;
    return 0;
}

int32_t CComponentAnalysisDrv::ModifyParameters(int32_t nPrimary, int32_t nSecondary, int32_t nSamples,
                                                const std::string& sSamples, const std::string& sPrimary,
                                                const std::string& sSecondary, const std::string& sY,
                                                const std::string& sSize)
{
    SRequest q;
    q.nSamples = nSamples;
    // The order is a contract with the helper, which passes these on by index, from 0 for the
    // samples to 4 for the size text.
    q.texts = {sSamples, sPrimary, sSecondary, sY, sSize};
    // One oversized text refuses the whole call before a helper is started.
    for (const std::string& t : q.texts)
        if (t.size() > kMaxText)
            return USERDEF_E_INVALIDARG;
    // The primary and secondary sizes travel in the request's column and row fields.
    return StatusOf(Run(*m_p, Member::ModifyParameters3D, nPrimary, nSecondary, nullptr, true, std::move(q)));
}

int32_t CComponentAnalysisDrv::ApplyOn(const CVeltDataArrayDrv3D& x, const CVeltDataArrayDrv& y)
{
    // CallComponent takes a pointer to a changeable object while y is const, so a copy goes in;
    // nothing is read back into it for this member.
    CVeltDataArrayDrv copy = y;
    return StatusOf(Run(*m_p, Member::ApplyOn3D, 0, 0, &copy, true, {}, &x));
}

std::unique_ptr<CComponentAnalysisDrv> CComponentAnalysisDrv::Share() const
{
    return std::unique_ptr<CComponentAnalysisDrv>(new CComponentAnalysisDrv(m_p));
}

CComponentHost& ProgramComponentHost()
{
    static CComponentHost s_host;
    return s_host;
}

void InstallComponentHost()
{
    // The pointer stays valid until the program ends, because the host is a function-local static
    // built on first use.
    SetUserDefComponentHost(&ProgramComponentHost());
}

} // namespace udplugin
