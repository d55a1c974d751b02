/*
 * Supplies the target checks, the creation by run-time class and the parameter storage that the
 * transformation events share.
 */
#include "eventlog/TransEventBase.h"

#include "base/Assert.h"
#include "platform/Archive.h"

#include <string>

bool CValueTransEvent::CheckTable(const CRawData* ApRawData) const
{
    // The run-time class puts the derived event's name in the tag.
    const std::string sTag = std::string(GetRuntimeClass()->m_lpszClassName) + "::ApplyOn-1";
    return VCHECK_EXPR(ApRawData != nullptr, "ApRawData != NULL", sTag.c_str());
}

bool CValueTransEvent::CheckMatrix(const CMatrix* ApMatrix) const
{
    const std::string sTag = std::string(GetRuntimeClass()->m_lpszClassName) + "::ApplyOn-2";
    return VCHECK_EXPR(ApMatrix != nullptr, "ApMatrix != NULL", sTag.c_str());
}

std::unique_ptr<CDataEvent> CValueTransEvent::NewOfSameClass() const
{
    plat::CObject* p = GetRuntimeClass()->CreateObject();
    auto* pEvent = dynamic_cast<CDataEvent*>(p);
    // An object of another kind is deleted and null returned, which Duplicate passes on.
    if (pEvent == nullptr)
        delete p;
    return std::unique_ptr<CDataEvent>(pEvent);
}

void SerializeTransParams(plat::CArchive& ar, int32_t* pParams, size_t n)
{
    if (ar.IsStoring()) {
        for (size_t i = 0; i < n; ++i)
            ar << pParams[i];
    } else {
        for (size_t i = 0; i < n; ++i)
            ar >> pParams[i];
    }
    // Runs even with n of 0, when pParams may be null.
    ar.SerializeClass(RUNTIME_CLASS(CDataTransEvent));
}
