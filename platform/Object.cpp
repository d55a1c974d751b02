/*
 * Keeps class records in a map by name and answers questions about kinship by following their base
 * pointers. Registrars fill the map during static initialisation; FromName reads it, and
 * CreateObject then calls the found record's function. The map holds pointers, not copies, so a
 * record must outlive its use there.
 */
#include "platform/Object.h"

#include <map>
#include <string>

namespace plat {

namespace {
std::map<std::string, const CRuntimeClass*, std::less<>>& Registry()
{
    // Built on first call, so registrars in other source files can run before this one's statics.
    static std::map<std::string, const CRuntimeClass*, std::less<>> registry;
    return registry;
}
} // namespace

const CRuntimeClass CObject::s_runtimeClass{"CObject", NOT_SERIALIZABLE, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &s_runtimeClass;
}

void CObject::Serialize(CArchive& /*ar*/) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const
{
    // The walk ends at CObject, whose base is null; a null `pBase` therefore gives false.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
        if (p == pBase)
            return true;
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className)
{
    auto& reg = Registry();
    auto it = reg.find(className);
    return it == reg.end() ? nullptr : it->second;
}

bool RegisterRuntimeClass(const CRuntimeClass* pClass)
{
    if (!pClass || !pClass->m_lpszClassName)
        return false;
    // try_emplace leaves an existing entry alone, so comparing pointers tells a repeat from a name
    // clash.
    auto [it, inserted] = Registry().try_emplace(pClass->m_lpszClassName, pClass);
    return inserted || it->second == pClass;
}

std::vector<const CRuntimeClass*> RegisteredClasses()
{
    std::vector<const CRuntimeClass*> out;
    for (const auto& [name, p] : Registry())
        out.push_back(p);
    return out;
}

namespace {
const CClassRegistrar s_registerObject(&CObject::s_runtimeClass);
} // namespace

} // namespace plat
