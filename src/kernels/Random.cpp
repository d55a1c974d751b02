/*
 * Produces a repeatable pseudo-random sequence from one process-wide state: normal deviates and
 * matrix noise both draw through UNIFRAND, so each draw shifts what later callers get.
 */
#include "kernels/Random.h"

#include "kernels/EngineSupport.h"

#include <cmath>

namespace {
double g_state = 0.0;
} // namespace

double GetUniRandState()
{
    return g_state;
}

void SetUniRandState(double state)
{
    g_state = state;
}

float UNIFRAND()
{
    if (g_state == 0.0) {
        int32_t stamp[7];
        DATETIME7(stamp);
        const double hund = stamp[0], sec = stamp[1], min = stamp[2];
        double s = std::sin(min) + sec / 123.0 - hund / 57.0;
        s = std::fabs(s);
        g_state = s - std::trunc(s);
    }
    // The increment is a float widened to double, and a double literal would change the sequence.
    // State 0.5 gives about 4910.7113, of which 0.7113 is kept.
    const double v = g_state * 9821.0 + static_cast<double>(0.211327f);
    g_state = v - std::trunc(v);
    return static_cast<float>(g_state);
}

float GAUSSRAND(float mean, float sd)
{
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i)
        sum += UNIFRAND();
    return (sum - 6.0f) * sd + mean;
}

int32_t RANDFILL(float* x, int32_t nr, int32_t j1, int32_t j2, float abssd, float relpct)
{
    const float relf = relpct / 100.0f;
    for (int32_t i = 1; i <= nr; ++i) {
        for (int32_t j = j1; j <= j2; ++j) {
            // Drawn before the missing test, 24 uniforms per element, so a missing cell leaves the
            // noise of later cells unchanged.
            const float g1 = GAUSSRAND(0.0f, 1.0f);
            const float g2 = GAUSSRAND(0.0f, abssd);
            float& e = x[(i - 1) + static_cast<int64_t>(j - 1) * nr];
            if (!ISMISS(e))
                e = (g1 * relf + 1.0f) * e + g2;
        }
    }
    return 0;
}
