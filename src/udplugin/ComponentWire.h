#pragma once
// What the host and the helper process exchange for one component call: the request and the
// reply are byte records in the shared-memory block; every count read is checked against the
// bytes left and the host's limits.

#include "eventlog/UserDefTransform.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace udplugin {

class CWireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Largest instance data a component may ask for (a larger GetStorageSize is refused).
inline constexpr int64_t kMaxInstanceBytes = 1 << 20;
/// Largest block of cells handed to a component.
inline constexpr int64_t kMaxCells = 16'000'000;
inline constexpr int32_t kMaxCount = 10'000'000;
inline constexpr size_t kMaxText = 4096;

class CWireWriter {
public:
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bytes(const std::vector<uint8_t>& b);
    void Text(const std::string& s);
    void Ints(const std::vector<int32_t>& v);
    void Floats(const std::vector<float>& v);
    void Texts(const std::vector<std::string>& v);
    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
};

class CWireReader {
public:
    CWireReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    std::vector<uint8_t> Bytes(int64_t nMax);
    std::string Text();
    std::vector<int32_t> Ints(int64_t nMax);
    std::vector<float> Floats(int64_t nMax);
    std::vector<std::string> Texts(int64_t nMax);
    bool AtEnd() const { return m_n == 0; }

private:
    uint32_t Count(int64_t nMax, size_t nEach);
    const uint8_t* m_p;
    size_t m_n;
};

enum class Member : uint32_t {
    Describe = 1,
    Capabilities = 2,
    ModifyParameters = 3,
    ParamString = 4,
    ApplyOn = 5,
    ModifyParameters3D = 6, // an analysis: the counts and texts of SRequest
    ApplyOn3D = 7,          // an analysis over a three-way and a two-way data object
};

struct SRequest {
    Member member = Member::Describe;
    uint32_t kind = 0;
    std::string classId; // "{...}" text
    std::vector<uint8_t> instance;
    bool bRestore = false; // hand `instance` to Restore first
    int32_t nCols = 0;
    int32_t nRows = 0;
    int32_t nSamples = 0;           // ModifyParameters3D: primary, secondary (nCols, nRows), samples
    std::vector<std::string> texts; // ModifyParameters3D: samples, primary, secondary, y, size
};

struct SReply {
    int32_t status = 0; // the member's status
    int32_t capabilities = 0;
    std::vector<uint8_t> instance;
    std::string paramText;
    int32_t paramStatus = 0;
    std::string name;    // the component's name
    std::string classId; // its class identifier text
    uint32_t kind = 0;   // VELT_COMPONENT_*
};

class CVeltDataArrayDrv3D;

void WriteRequest(CWireWriter& w, const SRequest& r, const CVeltDataArrayDrv* pData,
                  const CVeltDataArrayDrv3D* pData3D = nullptr);
/// Reads the request; `pData` receives the two-way data object of ApplyOn and ApplyOn3D,
/// `pData3D` the three-way one of ApplyOn3D.
SRequest ReadRequest(CWireReader& r, std::unique_ptr<CVeltDataArrayDrv>& pData,
                     std::unique_ptr<CVeltDataArrayDrv3D>& pData3D);
void WriteReply(CWireWriter& w, const SReply& r, const CVeltDataArrayDrv* pData);
/// Reads a reply; with `pData` the data object's state after ApplyOn is taken into it.
SReply ReadReply(CWireReader& r, CVeltDataArrayDrv* pData);

/// GUID text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" to its 16 bytes in memory layout; false when
/// the text is not one.
bool ParseClassId(const std::string& text, ComponentClassId& id);
std::string ClassIdText(const ComponentClassId& id);

} // namespace udplugin
