#pragma once
// Distribution functions and significance limits: the regularised incomplete beta function, the
// F quantile and the class-membership limits of classification.
//
// Status codes (0 success): 1 root not bracketed / degrees of freedom not positive / unknown
// validation method, 2 no convergence of a root search, 3 x outside [0, 1], 4 continued fraction
// not converged, 5 a or b not positive. The function value is undefined when the status is not 0.

#include <cstdint>

/// I_x(a, b) in double precision, from the continued fraction (relative tolerance 3e-7, at most 100
/// steps) and the single-precision log-gamma; exactly 0 at x = 0 and 1 at x = 1.
double INCBETA(double a, double b, double x, int32_t& status);
/// I_x(a, b) (upper false) or 1 - I_x(a, b) (upper true) accurate to double precision: the
/// continued fraction carried to 1e-15 with the double-precision log-gamma. y is 1 - x, given
/// separately so that neither tail loses digits. Status 3 when x or y lies outside [0, 1], 4 when
/// the fraction does not converge, 5 when a or b is not positive.
double IncBetaAccurate(double a, double b, double x, double y, bool upper, int32_t& status);
/// The continued fraction of the incomplete beta function.
double BETACF(double a, double b, double x, int32_t& status);
/// ln Gamma(x) for x > 0 (Lanczos, six terms), rounded to single precision.
float GAMMLN(float x);
/// The x in [0, 1] with I_x(a, b) = q, by bisection carried to double-precision resolution.
double BETAROOT(double q, double a, double b, int32_t& status);
/// The p-quantile of the F distribution with `dfnum` numerator and `dfden` denominator degrees of
/// freedom (note the order), accurate to single precision for any positive degrees of freedom.
/// Status 5 for a non-positive degree of freedom, 1 for p outside [0, 1).
float FINV(float p, float dfden, float dfnum, int32_t& status);
/// Degrees of freedom of a model's residual standard deviation: valid 1 (leverage correction)
/// nsam - npc - cent, 2 (test set) ntest, 3 (cross validation) nsam; dfnum = 1. Status 1 when
/// the degrees of freedom are not positive (silently) or `valid` is another code (reported as
/// "GETFREEDAB").
void GETFREEDAB(float& df, float& dfnum, int32_t npc, int32_t nvar, int32_t nsam, int32_t ntest, int32_t cent,
                int32_t valid, int32_t& status);
/// Significance limits (sqrt of the F quantile times s0) and leverage limits 3 (npc + 1) /
/// (nsam - ntest) of nmod class models at `siglev` percent. A model without positive degrees of
/// freedom gets the missing marker, one whose quantile fails -1.0; a leverage limit without
/// calibration samples is the missing marker.
void SIGLIMCLAS(float* limit, float* levlim, const int32_t* npc, int32_t nvar, const int32_t* nsam,
                const int32_t* ntest, int32_t nmod, float siglev, const float* s0, const int32_t* centmeth,
                const int32_t* valid);
