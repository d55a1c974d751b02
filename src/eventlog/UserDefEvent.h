#pragma once
// A transformation by a user-defined component. The event holds the component's identity and a
// snapshot of its instance data taken when the event was made, so every event keeps its own
// state. Components are created only to be applied (or asked for their parameter text), and only
// when the installed host has them registered; reading a log never creates one.

#include "eventlog/TransEventBase.h"
#include "eventlog/UserDefTransform.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CDataTransUserDefEvent : public CValueTransEvent {
    DECLARE_SERIAL(CDataTransUserDefEvent)

public:
    CDataTransUserDefEvent() = default;
    /// Takes the component's name, class identifier and instance data (a negative status of
    /// GetStorageSize or Store throws COleException with it). Without a component the event has
    /// the name "?" and no identity.
    CDataTransUserDefEvent(const CUser& user, std::time_t time, const CSet& vars, const CSet& sams,
                           CVeltTransformationDrv* pTrans);

    static bool IsValid(const CSet& vars, const CSet& sams, const CVeltTransformationDrv* pTrans);
    bool IsValid() const override;
    std::string GetCode() const override { return "TRA:USR"; }
    /// "UserDef(<name>)".
    std::string GetAction() const override;
    /// The component's text ("<?>" when it fails), or "<Not installed>", then the scopes.
    std::string GetParameters() const override;
    bool DimensionsChanged() const override { return m_bDimensionsChanged; }
    /// Whether the installed host has the component registered.
    bool CanApply() const override;
    std::unique_ptr<CDataEvent> Duplicate() const override;
    /// Same class, equal scopes and flags, both installed, the same class identifier and the same
    /// instance data.
    bool IsCompatibleEvent(const CDataEvent& other) const override;
    /// Flag, name, identifier length (16) and bytes, instance data length and bytes, then the
    /// class record of CDataTransEvent and its part. Reading checks every length against the bytes
    /// left; an identifier length other than 0 or 16 or a negative data length is a damaged file.
    void Serialize(plat::CArchive& ar) override;
    /// A component made from the snapshot transforms a copy of the selected cells; the cells
    /// change only when it succeeds. A negative status of the component is handed on.
    int32_t ApplyOn(CMatrix* ApMatrix) override;
    int32_t ApplyOn(CRawData* ApRawData) override;

    const std::string& GetComponentName() const { return m_sName; }
    const ComponentClassId& GetClassId() const { return m_ClassId; }
    const std::vector<uint8_t>& GetInstanceData() const { return m_InstanceData; }

private:
    /// A registered component restored from the snapshot, or null.
    std::unique_ptr<CVeltTransformationDrv> CreateComponent() const;
    /// Runs the component on the block at (columns, rows) of the matrix's plane; over a table the
    /// component may change its structure (columns with all samples, rows with all variables).
    int32_t ApplyToCells(CMatrix& matrix, CRawData* pTable, const char* sTag);
    /// Repeats a component's structural changes on the table.
    static void ApplySteps(CRawData& table, const std::vector<SDataArrayStep>& steps);

    bool m_bDimensionsChanged = false;
    std::string m_sName = "?";
    ComponentClassId m_ClassId{};
    std::vector<uint8_t> m_InstanceData;
};
