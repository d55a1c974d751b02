// The component entry of the sample transformation.
#include "plugins/ComponentAbi.h"
#include "plugins/scaleshift/core/Linear.h"
#include "plugins/scaleshift/ui/ModParm.h"

#include <cstring>

namespace {

using scaleshift::Linear;

// The handle given to the host is the Linear object itself under another pointer type, so this
// cast holds only for pointers that came from Create.
Linear* L(VeltComponent* p)
{
    return reinterpret_cast<Linear*>(p);
}

VeltComponent* Create()
{
    return reinterpret_cast<VeltComponent*>(new Linear);
}

// Ends the ownership that Create handed out. The handle is cast back to Linear first so that
// delete sees the real type; a null handle does nothing.
void Destroy(VeltComponent* p)
{
    delete L(p);
}

int32_t GetCapabilities(VeltComponent*, int32_t, int32_t, int32_t* pMap)
{
    if (!pMap)
        return VELT_E_POINTER;
    *pMap = scaleshift::kCapabilities;
    return 0;
}

int32_t ModifyParameters(VeltComponent* p, int32_t, int32_t)
{
    // The form edits a copy; Cancel keeps the old values. Both answer 0.
    float gain = L(p)->gain, offset = L(p)->offset;
    if (scaleshift::EditParameters(gain, offset)) {
        L(p)->gain = gain;
        L(p)->offset = offset;
    }
    return 0;
}

int32_t GetParamString(VeltComponent* p, char* psz, size_t nBytes)
{
    if (!psz || nBytes == 0)
        return VELT_E_POINTER;
    const std::string s = scaleshift::ParamString(*L(p));
    // One byte is kept for the terminator, so a short buffer gets a cut text and still the answer
    // 0. With gain 1 and offset 0 the text is "Gain= 1, Offset= 0", of which a buffer of 8 bytes
    // receives "Gain= 1".
    const size_t n = std::min(s.size(), nBytes - 1);
    std::memcpy(psz, s.data(), n);
    psz[n] = '\0';
    return 0;
}

int32_t GetStorageSize(VeltComponent*, size_t* pn)
{
    if (!pn)
        return VELT_E_POINTER;
    *pn = scaleshift::kStorageSize;
    return 0;
}

int32_t Store(VeltComponent* p, size_t n, uint8_t* b)
{
    return scaleshift::Store(*L(p), n, b);
}

int32_t Restore(VeltComponent* p, size_t n, const uint8_t* b)
{
    return scaleshift::Restore(*L(p), n, b);
}

int32_t ApplyOn(VeltComponent* p, VeltDataArray* d, const VeltDataArrayOps* ops)
{
    return scaleshift::ApplyOn(*L(p), d, ops);
}

// Filled by position, so the order here must match the fields of VeltTransformationMembers.
const VeltTransformationMembers kMembers = {Create,         Destroy,        GetCapabilities, ModifyParameters,
                                            GetParamString, GetStorageSize, Store,           Restore,
                                            ApplyOn};
const VeltComponentInfo kInfo = {VELT_COMPONENT_ABI_VERSION, VELT_COMPONENT_TRANSFORMATION,
                                 scaleshift::kClassId, scaleshift::kName, &kMembers};

} // namespace

// The versions must be equal, otherwise the answer is null. The result points to a static object,
// which the caller must not free.
extern "C" __attribute__((visibility("default"))) const VeltComponentInfo* veltComponentEntry(uint32_t abi)
{
    return abi == VELT_COMPONENT_ABI_VERSION ? &kInfo : nullptr;
}
