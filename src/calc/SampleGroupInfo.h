#pragma once
// The sample groups of a table or result made by its levelled variables: four predefined groups
// ("All samples", "Design samples", "Center samples", "Reference spls"), one main group per defined
// level of each levelled variable, and one sub-group per combination of levels of the sub-group
// variables (the last sub-group variable varying fastest). Translates between group indices and
// variable levels and names the groups.
//
// Names are UTF-8 in memory: a hyphen of a level code is shown as an en dash (U+2013), joined level
// texts are separated by a middle dot (U+00B7), shortened names end with an ellipsis (U+2026).
// Length limits count characters.

#include "platform/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVarProps;
class CData;

/// Group kinds.
inline constexpr int32_t SGT_PREDEFINED = 0, SGT_MAIN = 1, SGT_SUB = 2;
/// Predefined groups.
inline constexpr int32_t PSG_ALL = 0, PSG_DESIGN = 1, PSG_CENTER = 2, PSG_REFERENCE = 3;
inline constexpr int32_t NUM_PREDEFINED_GROUPS = 4;
/// Most levels of an N-level variable.
inline constexpr int32_t MAX_LEVELS_NL = 20;

class CSampleGroupInfo : public plat::CObject {
    DECLARE_DYNAMIC(CSampleGroupInfo)

public:
    using CVarPropsPtrList = std::vector<std::unique_ptr<CVarProps>>;

    /// The level variables (borrowed), whether centre and star samples exist, the variable names
    /// (borrowed, parallel to the list, may be null).
    CSampleGroupInfo(const CVarPropsPtrList* AplVarProps, bool bCenterSams, bool bStarSams,
                     const std::vector<std::string>* AplVarNames);
    /// The two flags from a data table or result (cleared for a null object or another kind).
    CSampleGroupInfo(const CVarPropsPtrList* AplVarProps, CData* pData,
                     const std::vector<std::string>* AplVarNames);
    ~CSampleGroupInfo() override;

    int32_t GetNumVars() const;
    int32_t GetNumDefinedLevels(int32_t nLVarNo) const;
    int32_t GetNumDefinedLevels(const CVarProps* ApVarProps) const;
    int32_t GetLevellingType(int32_t nLVarNo) const;
    int32_t CalcNumSubgrpVars() const;
    /// The level-variable number of sub-group variable n (from 0), -1 when none.
    int32_t GetSubgroupVarNo(int32_t n) const;
    int32_t CalcNumMainGroups() const;
    /// -1 when the product exceeds 2147483647.
    int32_t CalcNumSubgroups() const;
    int32_t CalcNumGroups() const;
    const std::vector<int32_t>& GetSGLookupTable() const { return m_anSGLookup; }

    /// Group index of level AnLevelNo of the AnLevelledVarNo-th levelled variable.
    int32_t MGroup2GroupIndex(int32_t AnLevelledVarNo, int32_t AnLevelNo) const;
    /// First and last main-group positions (from 0) of the variable at list position AnLevelledVarNo.
    void CalcIndexRange(int32_t AnLevelledVarNo, int32_t* pnFirstGrpIdx, int32_t* pnLastGrpIdx) const;
    /// Group index of the sub-group with one level per entry (only sub-group entries read).
    int32_t SGroup2GroupIndex(const std::vector<int32_t>& AanLevels) const;
    /// The kind of a group; the predefined number for a predefined group.
    int32_t FindGroupType(int32_t AnGroupIdx, int32_t* ApePreDefGrp) const;
    int32_t GroupIndex2Group(int32_t AnGroupIdx, int32_t* ApePreDefGrp, int32_t* ApnLevelledVarNo,
                             int32_t* ApnLevelNo, std::vector<int32_t>* ApanLevels) const;

    /// The group's display name: codes or (bNames) level texts, with or without the variable.
    std::string GetGroupName(int32_t AnGroupIdx, bool bWithVar, bool bNames) const;
    std::string GetSGVarNames(int32_t nMaxLen) const;
    /// "Varia=Level" from the first w characters of each (w = (max - 1) / 2, 1 to 5), shortened.
    static void CombineVarLevelName(const std::string& sVar, const std::string& sLevel, int32_t nMaxLen,
                                    std::string* ApsResult);
    /// The first w characters of each text (w = (max - n + 1) / n, 1 to 5) joined by a middle dot.
    static void ConcatenateNames(const std::vector<std::string>& asTexts, int32_t nMaxLen,
                                 std::string* ApsResult);
    /// The name of a predefined group ("Unknown" for another number).
    static std::string PredefinedGroupName(int32_t nGroup);
    /// The letter of a level variable: A-Z for 0-25, a-z for 26-51.
    static std::string VarLetter(int32_t nLVarNo);
    /// The code of a level ('-' of a two-level code as an en dash).
    static std::string LevelCode(int32_t nLevelType, int32_t nLevelNo);

private:
    void InitSubgroupFactors();
    const CVarProps* Entry(int32_t nLVarNo, const char* sTag) const;
    bool IsLevelled(const CVarProps* p) const;
    /// The level text of a main group with the names flag.
    std::string LevelText(int32_t nLVarNo, int32_t nLevelNo) const;

    const CVarPropsPtrList* m_plVarProps;
    const std::vector<std::string>* m_plVarNames;
    bool m_bCenterSams;
    bool m_bStarSams;
    std::vector<int32_t> m_anSGLookup;
};

/// Number of characters of a UTF-8 text.
size_t Utf8CharCount(const std::string& s);
/// The first n characters of a UTF-8 text.
std::string Utf8Head(const std::string& s, size_t n);
