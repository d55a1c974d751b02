#pragma once
// Shared pieces of the transformation event classes: the checks of ApplyOn's target, and the
// base of the events whose own parameters are 32-bit integers.

#include "datatable/DataEventLog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>

/// A transformation acting on both scopes, changing no dimension, applicable to other data.
class CValueTransEvent : public CDataTransEvent {
public:
    bool DimensionsChanged() const override { return false; }
    bool CanApply() const override { return true; }
    bool VarScopeUsed() const override { return true; }
    bool SamScopeUsed() const override { return true; }

protected:
    CValueTransEvent() = default;
    CValueTransEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams)
        : CDataTransEvent(user, time, vars, sams)
    {}
    /// Reports "ApRawData != NULL" with the tag <class>::ApplyOn-1 when no table is given.
    bool CheckTable(const CRawData* ApRawData) const;
    /// Reports "ApMatrix != NULL" with the tag <class>::ApplyOn-2 when no matrix is given.
    bool CheckMatrix(const CMatrix* ApMatrix) const;
    /// A new event of this event's run-time class (the caller assigns it).
    std::unique_ptr<CDataEvent> NewOfSameClass() const;
};

/// A transformation whose own parameters are N 32-bit integers, stored first in their order.
template <size_t N>
class CIntParamTransEvent : public CValueTransEvent {
public:
    int32_t GetParam(size_t i) const { return m_anParams.at(i); }

    std::unique_ptr<CDataEvent> Duplicate() const override
    {
        std::unique_ptr<CDataEvent> p = NewOfSameClass();
        if (p)
            *static_cast<CIntParamTransEvent*>(p.get()) = *this;
        return p;
    }
    /// Same class (or derived), equal scopes and parameters.
    bool IsCompatibleEvent(const CDataEvent& other) const override
    {
        return SameClassAndScopes(other) &&
               static_cast<const CIntParamTransEvent&>(other).m_anParams == m_anParams;
    }
    void Serialize(plat::CArchive& ar) override;

protected:
    CIntParamTransEvent() = default;
    CIntParamTransEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                        const std::array<int32_t, N>& params)
        : CValueTransEvent(user, time, vars, sams), m_anParams(params)
    {}

    std::array<int32_t, N> m_anParams{};
};

/// Writes or reads the parameters, then the class record of CDataTransEvent and its part.
void SerializeTransParams(plat::CArchive& ar, int32_t* pParams, size_t n);

template <size_t N>
void CIntParamTransEvent<N>::Serialize(plat::CArchive& ar)
{
    SerializeTransParams(ar, m_anParams.data(), N);
    CDataTransEvent::Serialize(ar);
}
