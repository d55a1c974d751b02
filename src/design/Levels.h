#pragma once
// Design codes shared by the design points, the point arrays and the designs; the level-indicator
// characters that name a level of a design variable in a point's notation; replicate letters and
// numbered sample names; binomial counts; and CLevelArray, a combination of levels over the design variables
// (an odometer and a sub-space).

#include "sets/VarWord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Level-indicator types of a design variable.
inline constexpr int32_t LIA_TWO_LEVEL = 1, LIA_N_LEVEL = 2, LIA_REAL_VALUE = 3;

// Design-variable kinds.
inline constexpr int32_t dtLeveled = 0, dtSimplex = 1, dtDOptimal = 2;

// Point-array types (also the sample type of a design row).
inline constexpr int32_t PTA_CUBE = 1, PTA_REFERENCE = 2, PTA_STAR = 3, PTA_CENTER = 4, PTA_VERTEX = 5,
                         PTA_CENTROID = 6, PTA_AXIAL = 7;

// Limits.
inline constexpr int32_t MAX_LEVELS_NL = 20, MAX_LEVELS_2L = 5, MAX_TOT_DVARS = 32;

// Level positions of a two-level variable.
inline constexpr int32_t LVL_2L_LOW = 0, LVL_2L_HIGH = 1, LVL_2L_CENTER = 2, LVL_2L_LOWSTAR = 3,
                         LVL_2L_HIGHSTAR = 4;

/// A replicate without a table row.
inline constexpr int32_t SI_UNDEFINED = -1;

/// The largest number of design samples a design may have; a larger design is refused before it
/// is built.
inline constexpr int64_t MAX_DESIGN_SAMPLES = 1000000;

/// "-+0sS" by level 0..4; '.' outside (check "Level2LINChar_2L()").
char Level2LINChar_2L(int32_t AnLevel);
/// The index in "-+0sS", -1 for any other character.
int32_t LINChar2Level_2L(char c);
/// "123456789ABCDEFGHIJK" by level 0..19; '.' outside (check "Level2LINChar_NL()").
char Level2LINChar_NL(int32_t AnLevel);
/// The index in "123456789ABCDEFGHIJK", -1 for any other character.
int32_t LINChar2Level_NL(char c);

/// The letters of replicate AnReplNo (from 0): "a" to "z", then "aa", "ab", ... "zz", "aaa", ...
std::string ReplicateLetters(int32_t AnReplNo);
/// The replicate number of a text written by ReplicateLetters; -1 for anything else (empty,
/// a character outside "a".."z", or a number beyond 32 bits).
int32_t ParseReplicateLetters(std::string_view s);
/// A mixture sample name: the prefix, nNumber in three digits ("XXX" outside 0..999) and the
/// replicate as one character from 'a' while that stays printable text, ReplicateLetters beyond.
std::string NumberedSamName(const char* prefix, int32_t nNumber, int32_t AnReplNo);

/// The binomial coefficient C(n, k) in 64 bits; 0 for k outside 0..n.
int64_t Binomial(int32_t n, int32_t k);

/// One entry per design variable: a level index (0 or more) or -1 for a free variable.
class CLevelArray : public std::vector<int32_t> {
public:
    using std::vector<int32_t>::vector;
    int32_t GetSize() const { return static_cast<int32_t>(size()); }

    /// Every variable of the word gets AnLevel. Check "CLevelArray::SetAtLevel,1".
    void SetAtLevel(const CVarWord& AVarWord, int32_t AnLevel);
    /// Every variable of the word is at level 0 (true for an empty word). Check
    /// "CLevelArray::IsZero(),1".
    bool IsZero(const CVarWord& AVarWord) const;
    /// The product of the level counts of the word's variables (1 for an empty word), in 64 bits.
    /// Check "CLevelArray::CalcNumPoints(),1".
    static int64_t CalcNumPoints(const std::vector<int32_t>& AranNumLevels, const CVarWord& AVarWord);
    /// Steps the odometer over the word's variables, the lowest variable fastest. Checks
    /// "CLevelArray::IncrementLevels(),1" and ",2".
    void IncrementLevels(const std::vector<int32_t>& AranNumLevels, const CVarWord& AVarWord);
    /// Steps to the next super-space of ArSubSpace (a binary counter over its fixed places).
    /// Check "CLevelArray::NextSuperspace(),1".
    void NextSuperspace(const CLevelArray& ArSubSpace);
    /// Exactly the word's variables are fixed. Check "CLevelArray::HasFixedVarLevels(),1".
    bool HasFixedVarLevels(const CVarWord& AVarWord) const;
    /// Every fixed entry of this array equals the entry of ArSubSpace. Check
    /// "CLevelArray::IsSuperSpaceOf,1".
    bool IsSuperSpaceOf(const CLevelArray& ArSubSpace) const;
};
