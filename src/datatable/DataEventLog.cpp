#include "datatable/DataEventLog.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "numeric/FileInfo.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "store/User.h"

IMPLEMENT_SERIAL(CDataEvent, plat::CObject, 1)
IMPLEMENT_SERIAL(CDataTransEvent, CDataEvent, 1)
IMPLEMENT_SERIAL(CDataEventLog, plat::CObject, 1)

// --- CDataEvent --------------------------------------------------------------------------------

CDataEvent::CDataEvent() : m_time(std::time(nullptr)) {}

CDataEvent::CDataEvent(const CUser& user, std::time_t time)
    : m_sUserName(user.GetName()), m_sUserInitials(user.GetInitials()), m_time(time)
{}

CUser CDataEvent::GetUser() const
{
    CUser user;
    user.SetName(m_sUserName);
    user.SetInitials(m_sUserInitials);
    return user;
}

void CDataEvent::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CUser));
        ar << m_sUserName << m_sUserInitials << std::string();
        ar.WriteClass(RUNTIME_CLASS(CChunkable));
        ar << static_cast<int32_t>(m_time);
    } else {
        ar.ReadClass(RUNTIME_CLASS(CUser));
        std::string sName, sInitials, sPassword;
        ar >> sName >> sInitials >> sPassword;
        ar.ReadClass(RUNTIME_CLASS(CChunkable));
        int32_t t = 0;
        ar >> t;
        m_sUserName = sName;
        m_sUserInitials = sInitials;
        m_time = t;
    }
}

std::unique_ptr<CDataEvent> CDataEvent::Duplicate() const
{
    VCHECK(!"Not implemented here!", "CDataEvent::Duplicate-1");
    return nullptr;
}

bool CDataEvent::IsCompatibleEvent(const CDataEvent& /*other*/) const
{
    VCHECK(!"Not implemented here!", "CDataEvent::IsCompatibleEvent-1");
    return false;
}

std::string CDataEvent::GetAction() const
{
    VCHECK(!"Not implemented here!", "CDataEvent::GetAction-1");
    return {};
}

std::string CDataEvent::GetParameters() const
{
    VCHECK(!"Not implemented here!", "CDataEvent::GetParameters-1");
    return {};
}

bool CDataEvent::DimensionsChanged() const
{
    VCHECK(!"Not implemented here!", "CDataEvent::DimensionsChanged-1");
    return false;
}

bool CDataEvent::CanApply() const
{
    VCHECK(!"Not implemented here!", "CDataEvent::CanApply-1");
    return false;
}

void CDataEvent::ApplyOn(CMatrix* /*pMatrix*/)
{
    VCHECK(!"Not implemented here!", "CDataEvent::ApplyOn-2");
}

void CDataEvent::ApplyOn(CRawData* /*pData*/)
{
    VCHECK(!"Not implemented here!", "CDataEvent::ApplyOn-1");
}

void CDataTransEvent::Serialize(plat::CArchive& ar)
{
    // The transformation base has no fields of its own yet: its base's class record and part.
    if (ar.IsStoring())
        ar.WriteClass(RUNTIME_CLASS(CDataEvent));
    else
        ar.ReadClass(RUNTIME_CLASS(CDataEvent));
    CDataEvent::Serialize(ar);
}

// --- CDataEventLog -----------------------------------------------------------------------------

CDataEventLog::CDataEventLog(const CDataEventLog& src) : plat::CObject()
{
    *this = src;
}

CDataEventLog& CDataEventLog::operator=(const CDataEventLog& src)
{
    if (this == &src)
        return *this;
    std::vector<std::unique_ptr<CDataEvent>> copy;
    copy.reserve(src.m_events.size());
    for (const auto& p : src.m_events) {
        std::unique_ptr<CDataEvent> dup = p->Duplicate();
        if (dup)
            copy.push_back(std::move(dup));
    }
    m_events = std::move(copy);
    return *this;
}

void CDataEventLog::AddEvent(std::unique_ptr<CDataEvent> pEvent)
{
    if (!VCHECK(pEvent != nullptr, "CDataEventLog::AddEvent-1"))
        return;
    m_events.push_back(std::move(pEvent));
}

void CDataEventLog::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_events.size()));
        for (const auto& p : m_events)
            ar.WriteObject(p.get());
    } else {
        // Each event must be a new object (the log owns it), and the log changes only when every
        // event was read.
        uint32_t n = ar.ReadCount(2);
        std::vector<std::unique_ptr<CDataEvent>> loaded;
        for (uint32_t i = 0; i < n; ++i) {
            std::unique_ptr<plat::CObject> obj(ar.ReadNewObject(RUNTIME_CLASS(CDataEvent)));
            auto* ev = dynamic_cast<CDataEvent*>(obj.get());
            if (!ev)
                ar.Throw(plat::CArchiveException::badClass);
            obj.release();
            loaded.emplace_back(ev);
        }
        for (auto& p : loaded)
            m_events.push_back(std::move(p));
    }
}

void CDataEventLog::Save(plat::CFile& file, int32_t AnFileVer)
{
    VCHECK(AnFileVer >= 0, "CDataEventLog::Save");
    if (AnFileVer == 0)
        AnFileVer = CURRENT_VERSION;
    plat::CArchive ar(&file, plat::CArchive::store, 4096);
    WriteFileInfo(ar, FILE_TYPE, AnFileVer);
    ar.WriteClass(RUNTIME_CLASS(CDataEventLog));
    Serialize(ar);
    ar.Close();
}

void CDataEventLog::Load(plat::CFile& file, const std::string& sPath)
{
    plat::CArchive ar(&file, plat::CArchive::load, 4096);
    ReadFileInfo(ar, FILE_TYPE, CURRENT_VERSION + 1, sPath);
    ar.ReadClass(RUNTIME_CLASS(CDataEventLog));
    CDataEventLog loaded;
    loaded.Serialize(ar);
    ar.Close();
    for (auto& p : loaded.m_events)
        m_events.push_back(std::move(p));
}

void CDataEventLog::SaveToFile(const std::string& sFileName, int32_t AnFileVer)
{
    try {
        plat::SafeSaveFile(sFileName, [&](plat::CFile& file) { Save(file, AnFileVer); });
    } catch (const CExtFileException&) {
        throw;
    } catch (const CFileException& e) {
        throw CExtFileException(e, sFileName);
    }
}

void CDataEventLog::LoadFromFile(const std::string& sFileName)
{
    std::unique_ptr<plat::CFile> file;
    try {
        file = std::make_unique<plat::CFile>(sFileName, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    } catch (const CFileException& e) {
        throw CExtFileException(e, sFileName);
    }
    Load(*file, sFileName);
}
