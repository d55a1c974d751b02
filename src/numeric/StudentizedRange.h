#pragma once
// Critical values of the studentized range for multiple comparisons of means: upper quantiles
// q(p; k, nu) of the range of k means divided by a standard error with nu degrees of freedom,
// tabulated to four significant figures and interpolated.

#include <cstdint>

class CCVSRND {
public:
    static constexpr int kNumP = 5;   ///< 0.90, 0.95, 0.975, 0.99, 0.995
    static constexpr int kNumK = 24;  ///< 2 to 20, 24, 30, 40, 60, 100
    static constexpr int kNumNu = 26; ///< 1 to 20, 24, 30, 40, 60, 120, infinity (the largest float)

    /// q(p; k, nu): linear in p and in k, linear in 1/nu between the tabulated degrees of freedom
    /// (1/nu is 0 for infinity). Status 1 for p outside 0.90 to 0.995, 2 for k outside 2 to 100,
    /// 3 for nu below 1; the marker then. Check "CCVSRND::CVSRNDTableQ(),1" (pnStatus not null).
    static float CVSRNDTableQ(float p, int32_t k, int32_t nu, int* pnStatus);

    static const float s_afP[kNumP];
    static const float s_afK[kNumK];
    static const float s_afNu[kNumNu];
    /// [nu][k][p], p fastest.
    static const float s_afQ[kNumNu][kNumK][kNumP];
};
