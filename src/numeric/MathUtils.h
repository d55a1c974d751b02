#pragma once
// Statistical and numeric utilities: Student's t and Fisher's F probabilities, the F test of two
// mean squares, the normal density, the psi significance of the COSCIND method, a guarded
// exponential, rounding, Roman numerals and small tests on floats. A function that can fail
// returns the missing marker and, where it has one, a status through an out-parameter.

#include "kernels/GuardedMath.h" // IsNotFinite, IsDenormal (shared with the engine's guards)

#include <cstdint>
#include <string>

/// P(|T| <= fT) for Student's t with nDF degrees of freedom; the marker when the incomplete beta
/// fails. Checks "StudentT(),1" (fT >= 0) and "StudentT(),2" (nDF >= 1).
double StudentT(double fT, int32_t nDF);
/// P(F <= fF) for Fisher's F with (nDF1, nDF2) degrees of freedom; the marker on failure. Checks
/// "FisherF(),1" to "FisherF(),3".
double FisherF(double fF, int32_t nDF1, int32_t nDF2);
/// *pF = ms1 / ms2 and *pP its upper-tail probability with (df1, df2) degrees of freedom; false
/// (with markers, or P 1.0 / 0.0 for a zero ms2) whenever both are not computed.
bool FisherFTest(float ms1, int32_t df1, float ms2, int32_t df2, float* pF, float* pP);
/// The normal density at x; *pStatus false (value 0 or not to be used) for variance <= 0 or a failed
/// exponential, true otherwise.
float NormalDensity(float x, float mean, float variance, int* pStatus);
/// e^x by the guarded power with base 2.7182817; the marker and *pStatus false on failure.
float SafeExp(float x, int* pStatus);

/// Probability of the psi statistic x for n effects: the psi table, Cochran's bound, or a blend.
/// Status 0, 1 (x), 2 (n), 3 to 5 (incomplete beta), 10 (neither applies).
double COSCINDPsiP(double x, int32_t n, int* pnStatus);
/// The same from the psi table alone (n 3 to 64, x from 1 to the first critical value).
double COSCINDTablePsiP(double x, int32_t n, int* pnStatus);
/// n P(|T| > x) for Student's t with n - 1 degrees of freedom (may exceed 1).
double COSCINDCochPsiP(double x, int32_t n, int* pnStatus);

/// The nearest integer, halves away from zero (values within 0.1 of zero give 0). Check "nint()"
/// (|fNum| < 2^31); a value outside saturates.
int32_t nint(float fNum);
/// Appends the Roman numeral of nNumber (0 to 399; 0 appends nothing) to s, emptied first when
/// bClear. Checks "GetRomanNumber() 1" and "GetRomanNumber() 2".
void GetRomanNumber(int nNumber, std::string& s, bool bClear);
std::string GetRomanNumber(int nNumber);

/// False when a or b is missing; true when both are > 0 or both are <= 0.
bool SameSign(float a, float b);
/// c lies between a and b, both ends included, whichever is larger.
bool IsBetween(float a, float b, float c);
bool IsBetween(int32_t a, int32_t b, int32_t c);

/// Writes "Previous FPU control word: 0x%.8x" to standard output; with *pWord 0 masks overflow
/// (0x4) and underflow (0x2) and writes "New FPU control word: 0x%.8x", otherwise loads the
/// exception masks of *pWord (the run-time library's abstract control-word layout). *pWord
/// receives the old word. Exceptions are only ever masked here, never unmasked.
void SetFPUControlWord(unsigned* pWord);
