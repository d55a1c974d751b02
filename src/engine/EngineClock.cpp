/*
 * Serves the current time and random seeds through one replaceable global pointer, which falls
 * back to a built-in default. A fixed clock swaps itself in on construction and puts the previous
 * one back on destruction, so nested ones must end in reverse order.
 */
#include "engine/EngineClock.h"

#include "kernels/EngineSupport.h"

#include <chrono>
#include <random>

namespace {
CEngineClock g_default;
CEngineClock* g_pClock = &g_default;
} // namespace

void CEngineClock::Now(int32_t stamp[7])
{
    DATETIME7(stamp);
}

int32_t CEngineClock::Seed()
{
    static std::mt19937 gen = [] {
        std::random_device rd;
        const auto t = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        std::seed_seq seq{rd(), rd(), static_cast<uint32_t>(t), static_cast<uint32_t>(t >> 32)};
        return std::mt19937(seq);
    }();
    return std::uniform_int_distribution<int32_t>(1, 1000)(gen);
}

CEngineClock& EngineClock()
{
    return *g_pClock;
}

CEngineClock* InstallEngineClock(CEngineClock* clock)
{
    CEngineClock* old = g_pClock;
    g_pClock = clock ? clock : &g_default;
    // The default is reported as nullptr, and passing that back here selects the default again.
    return old == &g_default ? nullptr : old;
}

CFixedEngineClock::CFixedEngineClock(const std::array<int32_t, 7>& stamp, std::vector<int32_t> seeds)
    : m_stamp(stamp), m_seeds(std::move(seeds)), m_pOld(InstallEngineClock(this))
{}

CFixedEngineClock::~CFixedEngineClock()
{
    InstallEngineClock(m_pOld);
}

void CFixedEngineClock::Now(int32_t stamp[7])
{
    for (size_t i = 0; i < 7; ++i)
        stamp[i] = m_stamp[i];
}

int32_t CFixedEngineClock::Seed()
{
    if (m_seeds.empty())
        return 1;
    // With three seeds the fourth call has m_nNext = 3, and 3 % 3 = 0 starts the list again; the
    // empty check above keeps the modulus from being zero.
    const int32_t s = m_seeds[m_nNext % m_seeds.size()];
    ++m_nNext;
    return s;
}
