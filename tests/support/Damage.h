#pragma once
// Damaged forms of a good file for the readers' tests: every 4-byte field set to values a
// damaged or hostile file holds, and the file cut short.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

/// The values ForEachDamage writes by default: zero, -1 and two huge counts.
inline const std::vector<uint32_t> kDamageValues = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x40000000u};

/// Calls `use(bytes, what)` with each damaged form of `good`: every field at a multiple of `step`
/// set to each of `values` (little-endian 32 bits; fields that already hold the value are
/// skipped), and `good` cut to each of `cuts` lengths spread over it.
inline void ForEachDamage(const std::string& good,
                          const std::function<void(const std::string&, const std::string&)>& use,
                          size_t step = 4, const std::vector<uint32_t>& values = kDamageValues, int cuts = 16)
{
    for (size_t at = 0; at + 4 <= good.size(); at += step) {
        for (uint32_t v : values) {
            std::string bad = good;
            for (int i = 0; i < 4; ++i)
                bad[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
            if (bad == good)
                continue;
            use(bad, "field " + std::to_string(at) + " = " + std::to_string(v));
        }
    }
    for (int i = 0; i < cuts; ++i) {
        const size_t n = good.size() * size_t(i) / size_t(cuts);
        use(good.substr(0, n), "cut to " + std::to_string(n));
    }
}

} // namespace test
