#pragma once
// The sample transformation: every non-missing value becomes value x gain + offset. Its stored
// parameters are 8 bytes, gain then offset, float32 little-endian.

#include "plugins/ComponentAbi.h"

#include <string>

namespace scaleshift {

inline constexpr const char* kClassId = "{33D2CA97-D6DB-11D2-96A4-006008E7ED62}";
inline constexpr const char* kName = "ScaleShift.Linear";
inline constexpr int32_t kCapabilities = 3;
inline constexpr size_t kStorageSize = 8;

struct Linear {
    float gain = 1.0f;
    float offset = 0.0f;
};

/// A float as the plain single-precision number text: a blank before zero and positive values,
/// no zero before the point below 1, at most seven significant digits ("2.5", " .25", "-.5").
std::string NumberText(float v);
/// The number at the start of a text (blanks skipped, a point as separator, stops at the first
/// character that does not continue it); 0 when it does not begin with one.
float TextNumber(const std::string& text);

/// "Gain= 1, Offset= 0".
std::string ParamString(const Linear& l);
int32_t Store(const Linear& l, size_t nBytes, uint8_t* pBuffer);
int32_t Restore(Linear& l, size_t nBytes, const uint8_t* pBuffer);
int32_t ApplyOn(const Linear& l, VeltDataArray* pData, const VeltDataArrayOps* pOps);

} // namespace scaleshift
