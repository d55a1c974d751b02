#pragma once
// What the host and the helper process exchange for one component call: the request and the
// reply are byte records in the shared-memory block; every count read is checked against the
// bytes left and the host's limits.

#include "eventlog/UserDefTransform.h"

#include <cstdint>
#include <functional>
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

/// Reads a record of `n` bytes: from memory, or from a source that hands it out in pieces of a
/// bounded size, so that nothing is held for bytes not yet read. Every count is checked against
/// the bytes left before anything is made for it.
class CWireReader {
public:
    /// Copies at most `max` bytes from `offset` of the record into `dst`; the bytes copied, 0 or
    /// less when none came.
    using Source = std::function<int64_t(uint8_t* dst, size_t max, uint64_t offset)>;
    /// The largest piece taken from a source at once.
    static constexpr size_t kPieceBytes = size_t(1) << 20;

    CWireReader(const uint8_t* p, size_t n) : m_p(p), m_avail(n), m_left(n) {}
    CWireReader(Source source, uint64_t n) : m_left(n), m_source(std::move(source)) {}
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    std::vector<uint8_t> Bytes(int64_t nMax);
    std::string Text(size_t nMax = kMaxText);
    std::vector<int32_t> Ints(int64_t nMax);
    std::vector<float> Floats(int64_t nMax);
    std::vector<std::string> Texts(int64_t nMax, size_t nMaxEach = kMaxText);
    /// Texts as above, each kept as `keep` makes it of the text read: what is held is what is
    /// kept, besides the one text being read.
    std::vector<std::string> Texts(int64_t nMax, size_t nMaxEach,
                                   const std::function<std::string(std::string&&)>& keep);
    bool AtEnd() const { return m_left == 0; }

private:
    uint32_t Count(int64_t nMax, size_t nEach);
    /// The next `n` bytes (at most those left) into `dst`.
    void Take(void* dst, size_t n);
    const uint8_t* m_p = nullptr;
    size_t m_avail = 0;  // bytes at m_p
    uint64_t m_left = 0; // bytes of the record not read yet, m_avail included
    Source m_source;
    uint64_t m_offset = 0; // where the source's next piece begins
    std::vector<uint8_t> m_piece;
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
/// Reads a reply; with `pData` (the data object ApplyOn was handed) its state after the call is
/// taken into it. Each structural step is checked against the table as the steps before it left
/// it as it is read, before its members are; the numbers, cells and names after them are checked
/// against the sizes the steps give. Names (of inserts and columns) are kept cut to the longest a
/// name can be as they are read. A reply with a data object is refused without `pData`.
SReply ReadReply(CWireReader& r, CVeltDataArrayDrv* pData);
/// The most bytes a reply to `r` can hold: its fixed part at the host's limits and, for ApplyOn,
/// the data object `pData` handed over: as large as it went when no structure may change, at the
/// host's limits when it may.
uint64_t MaxReplyBytes(const SRequest& r, const CVeltDataArrayDrv* pData);

/// GUID text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" to its 16 bytes in memory layout; false when
/// the text is not one.
bool ParseClassId(const std::string& text, ComponentClassId& id);
std::string ClassIdText(const ComponentClassId& id);

} // namespace udplugin
