#pragma once
// The engine's one source of the current time and of random seeds: the stamps of record files,
// the dates of model exports and the seeds of the D-optimal start design all come from here, so
// that a test (or a caller that must repeat a run) installs a fixed source.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CEngineClock {
public:
    virtual ~CEngineClock() = default;
    /// The current local time as hundredths (0-99), seconds, minutes, hours, day (1-31), month
    /// (1-12), year with century.
    virtual void Now(int32_t stamp[7]);
    /// A seed from 1 to 1000. The default draws from one generator seeded once per process from
    /// the system's entropy and the clock, so seeds taken in the same second differ.
    virtual int32_t Seed();
};

/// The source in force (the default one unless another is installed).
CEngineClock& EngineClock();
/// Installs `clock` (not owned); nullptr restores the default. Returns the one that was in force.
CEngineClock* InstallEngineClock(CEngineClock* clock);

/// A source with a fixed time and a fixed list of seeds (taken in turn, from the start again
/// after the last). Installs itself for its lifetime.
class CFixedEngineClock : public CEngineClock {
public:
    explicit CFixedEngineClock(const std::array<int32_t, 7>& stamp, std::vector<int32_t> seeds = {1, 2, 3});
    ~CFixedEngineClock() override;
    CFixedEngineClock(const CFixedEngineClock&) = delete;
    CFixedEngineClock& operator=(const CFixedEngineClock&) = delete;

    void Now(int32_t stamp[7]) override;
    int32_t Seed() override;

    std::array<int32_t, 7> m_stamp;
    std::vector<int32_t> m_seeds;
    size_t m_nNext = 0;

private:
    CEngineClock* m_pOld;
};
