#pragma once
// What a response surface is computed from: the choices of the response-surface plot record as
// the viewer reads them (axes, response, components, ranges, fixed values, constraints and the
// X variables' names and properties), handed over by the plot builders' host. The pointers are
// borrowed from the result the viewer owns.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMatrix;
class CVarProps;

/// Surface types: three mixture components on a triangle, one component against a process
/// variable, two process variables.
inline constexpr int32_t ST_MIXTURE = 0;
inline constexpr int32_t ST_MIX_PROC = 1;
inline constexpr int32_t ST_PROCESS = 2;

struct SRSurfChoices {
    struct SRange {
        float fLow = 0.0f, fHigh = 0.0f;
    };
    /// A variable held at a category level (its number from 1) or at a value.
    struct SFixed {
        bool bCategory = false;
        int32_t nLevel = 1;
        float fValue = 0.0f;
    };
    struct SOverview {
        float fLow = 0.0f, fHigh = 0.0f, fCentre = 0.0f;
    };

    int32_t nSurfaceType = ST_PROCESS;
    /// The axis variables, counted from 0 among all X variables (-1: none).
    int32_t nX1 = -1, nX2 = -1, nX3 = -1;
    /// The response, from 1.
    int32_t nYVar = 1;
    bool bUsePC = false;
    int32_t nPC = 0;
    float fMixSum = 1.0f;
    /// One column per constraint, one row per main X variable and a last row for the constant;
    /// a constraint holds where coefficients x values + constant >= 0. Null or empty: none.
    const CMatrix* pMLConstraints = nullptr;
    std::vector<std::string> xVarNames;
    std::vector<const CVarProps*> xVarProps;
    /// Per X variable, in variable order.
    std::vector<SRange> varRanges;
    std::vector<SFixed> fixedValues;
    std::vector<SOverview> overviewRanges;
    /// Per response: the two process variables (from 1, -1 unknown) the overview puts on its axes,
    /// and the three mixture components it uses when the design has no two process variables.
    std::vector<std::array<int32_t, 2>> defaultAxes;
    std::vector<std::array<int32_t, 3>> defaultMixAxes;
};

/// "A" to "Z" for 0 to 25, "a" to "z" for 26 to 51, "?" otherwise.
std::string GetDesignVarLetter(int32_t nIndex);
/// The leading decimal number of a text (leading blanks skipped, an optional sign); 0 without
/// leading digits.
int32_t LeadingResponseNumber(const std::string& s);
