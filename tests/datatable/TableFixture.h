#pragma once
// Shared helpers of the data-table tests: small tables with known values, the invariant check
// that every operation must leave true, and an event class of the tests for the event logs.

#include "SmallTable.h"

#include "datatable/DataEventLog.h"
#include "datatable/RawData.h"
#include "platform/Archive.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace dt_test {

/// The user set of that name in the sample (false) or variable (true) sets, as text ("" if none).
std::string SetText(CRawData& t, bool bVars, const char* name);
/// Width = variable records, height = sample records, predefined sets complete, no user set
/// member beyond the table, data pointers consistent; for a three-way table also width = P x
/// max(S, 1), height = N x max(T, 1), at most one of S and T, and the predefined three-way sets of
/// its layout covering the counts.
::testing::AssertionResult TableInvariants(const CRawData& t);

/// Every cell of the table, variable after variable (any storage).
std::vector<float> AllValues(const CRawData& t);
/// True when both blocks hold the same bits (a missing value equals only a missing value).
::testing::AssertionResult SameValues(const std::vector<float>& before, const std::vector<float>& after);

/// What a transformation leaves as it was: the value matrix object, its sizes, storage and names,
/// the record objects and their main fields, every set (name, type, members, terms) and the
/// default set numbers, as text lines.
std::vector<std::string> ShapeAndSets(const CRawData& t);
/// TableInvariants, and ShapeAndSets unchanged since `before`.
::testing::AssertionResult TransformInvariants(const std::vector<std::string>& before, const CRawData& t);

/// An event class of the tests: one number of its own, its parameters.
class CTestEvent : public CDataTransEvent {
    DECLARE_SERIAL(CTestEvent)
public:
    CTestEvent() = default;
    CTestEvent(const CUser& u, std::time_t t, int32_t n) : CDataTransEvent(u, t), m_n(n) {}
    std::unique_ptr<CDataEvent> Duplicate() const override { return std::make_unique<CTestEvent>(*this); }
    std::string GetAction() const override { return "Test"; }
    std::string GetParameters() const override { return std::to_string(m_n); }
    void Serialize(plat::CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_n;
            ar.WriteClass(RUNTIME_CLASS(CDataTransEvent));
        } else {
            ar >> m_n;
            ar.ReadClass(RUNTIME_CLASS(CDataTransEvent));
        }
        CDataTransEvent::Serialize(ar);
    }
    int32_t m_n = 0;
};

} // namespace dt_test
