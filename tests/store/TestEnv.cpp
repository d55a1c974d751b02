// Settings shared by every store test: passwords are hashed at the library's lowest cost.

#include "store/User.h"

#include <gtest/gtest.h>

namespace {

class StoreEnvironment : public ::testing::Environment {
public:
    // The limits are clamped to the lowest cost.
    void SetUp() override { CUser::SetHashLimits(0, 0); }
};

[[maybe_unused]] const auto* const g_env = ::testing::AddGlobalTestEnvironment(new StoreEnvironment);

} // namespace
