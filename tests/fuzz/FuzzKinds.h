#pragma once
// The reader a fuzz input chooses by a number.

#include <algorithm>
#include <cstddef>
#include <memory>

namespace fuzz {

/// A new object of the k-th of Kinds (from 0; the last for any larger k), as a Base.
template <class Base, class... Kinds>
std::unique_ptr<Base> MakeKind(size_t k)
{
    using Make = std::unique_ptr<Base> (*)();
    static constexpr Make kMakers[] = {
        []() -> std::unique_ptr<Base> { return std::make_unique<Kinds>(); }...};
    return kMakers[std::min(k, sizeof...(Kinds) - 1)]();
}

} // namespace fuzz
