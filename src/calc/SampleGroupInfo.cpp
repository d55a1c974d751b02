/*
 * Maps a flat group index to its meaning and back, and builds the short names of the groups. The
 * indices run through the predefined groups first, then one main group per level of each levelled
 * variable in list order, then one sub-group per combination of levels of the sub-group variables.
 * Sub-groups are numbered like digits of mixed base, with a weight per variable that the
 * constructors compute once from the level counts. The other methods read the variable list
 * afresh, so the list must outlive the object, and its levels and sub-group places must not change
 * after construction.
 */
#include "calc/SampleGroupInfo.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/RawDesignData.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "numeric/Text.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CSampleGroupInfo, plat::CObject)

namespace {

constexpr const char* kEnDash = "\u2013";
constexpr const char* kMiddleDot = "\u00B7";
// The position in the string is the level number, so level 0 shows as "-" and level 1 as "+". The
// five characters cover the largest count a designed two-level variable can reach.
constexpr const char* kTwoLevelCodes = "-+0sS";
// Level 0 shows as "1", level 9 as "A" and level 19, the last one with a code, as "K".
constexpr const char* kNLevelCodes = "123456789ABCDEFGHIJK";
constexpr int32_t kMaxNameLen = 15;

// Works on bytes, which is sound for UTF-8 because a hyphen byte never occurs inside a longer
// character. The en dash takes three bytes, so the result can be longer in bytes while its number
// of characters stays the same.
std::string ReplaceHyphens(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '-')
            out += kEnDash;
        else
            out += c;
    }
    return out;
}

void TrimTrailingBlanks(std::string& s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
}

} // namespace

// Counts the bytes that are not continuation bytes (binary 10xxxxxx), so each character counts
// once by its first byte.
size_t Utf8CharCount(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Cuts just before the first byte of character n, so that no character is split. For "Öl", three
// bytes long, n = 1 gives the two bytes of "Ö"; a text of n characters or fewer comes back whole.
std::string Utf8Head(const std::string& s, size_t n)
{
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == n)
                return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

CSampleGroupInfo::CSampleGroupInfo(const CVarPropsPtrList* AplVarProps, bool bCenterSams, bool bStarSams,
                                   const std::vector<std::string>* AplVarNames)
    : m_plVarProps(AplVarProps), m_plVarNames(AplVarNames), m_bCenterSams(bCenterSams), m_bStarSams(bStarSams)
{
    VCHECK_EXPR(AplVarProps != nullptr, "AplVarProps != NULL", "CSampleGroupInfo::CSampleGroupInfo(),1");
    InitSubgroupFactors();
}

// Takes the centre and star flags from the data: from the design itself for a design file, from
// the stored data set info for a result file. With null data or another file type both stay false,
// and a designed two-level variable then has two levels.
CSampleGroupInfo::CSampleGroupInfo(const CVarPropsPtrList* AplVarProps, CData* pData,
                                   const std::vector<std::string>* AplVarNames)
    : m_plVarProps(AplVarProps), m_plVarNames(AplVarNames), m_bCenterSams(false), m_bStarSams(false)
{
    VCHECK_EXPR(AplVarProps != nullptr, "AplVarProps != NULL", "CSampleGroupInfo::CSampleGroupInfo(),2");
    if (pData) {
        const int32_t code = pData->GetFileTypeCode();
        if (IsDesignFileType(code)) {
            if (const auto* pDesign = dynamic_cast<const CRawDesignData*>(pData)) {
                m_bCenterSams = pDesign->GetNumCenterSam() > 0;
                m_bStarSams = pDesign->GetNumStarSam() > 0;
            }
        } else if (IsResultFileType(code)) {
            if (const auto* pRes = dynamic_cast<const CResData*>(pData)) {
                m_bCenterSams = pRes->GetDataSetInfo().GetNumCenterSam() > 0;
                m_bStarSams = pRes->GetDataSetInfo().GetNumStarSam() > 0;
            }
        }
    }
    // Has to follow the setting of both flags, since the weights depend on the level counts and
    // these depend on the flags.
    InitSubgroupFactors();
}

CSampleGroupInfo::~CSampleGroupInfo() = default;

int32_t CSampleGroupInfo::GetNumVars() const
{
    return m_plVarProps ? static_cast<int32_t>(m_plVarProps->size()) : 0;
}

// The common access by list position: an index out of range gives null, and so does an empty
// entry, so callers have to test the result. The tag names the calling method in the check.
const CVarProps* CSampleGroupInfo::Entry(int32_t nLVarNo, const char* sTag) const
{
    if (!VCHECK_EXPR(m_plVarProps != nullptr && nLVarNo >= 0 && nLVarNo < GetNumVars(),
                     "0 <= nLVarNo < GetNumVars()", sTag))
        return nullptr;
    const CVarProps* p = (*m_plVarProps)[size_t(nLVarNo)].get();
    VCHECK_EXPR(p != nullptr, "pVarProps != NULL", sTag);
    return p;
}

bool CSampleGroupInfo::IsLevelled(const CVarProps* p) const
{
    return p && p->GetVarLevelType() != VL_REAL_VALUE;
}

// A designed two-level variable gets one more level when there are centre samples and two more
// when there are star samples, hence 2 to 5 levels; any other variable reports its own number. The
// group indices rest on this count, so it must be the same wherever an index is built or decoded.
int32_t CSampleGroupInfo::GetNumDefinedLevels(const CVarProps* p) const
{
    if (!p)
        return 0;
    if (p->GetVarType() == VAR_DESIGNED && p->GetVarLevelType() == VL_TWO_LEVEL)
        return 2 + (m_bCenterSams ? 1 : 0) + (m_bStarSams ? 2 : 0);
    return p->GetNumLevels();
}

int32_t CSampleGroupInfo::GetNumDefinedLevels(int32_t nLVarNo) const
{
    return GetNumDefinedLevels(Entry(nLVarNo, "CSampleGroupInfo::GetNumDefinedLevels(),1"));
}

int32_t CSampleGroupInfo::GetLevellingType(int32_t nLVarNo) const
{
    const CVarProps* p = Entry(nLVarNo, "CSampleGroupInfo::GetLevellingType(),1");
    return p ? p->GetVarLevelType() : VL_REAL_VALUE;
}

int32_t CSampleGroupInfo::CalcNumSubgrpVars() const
{
    int32_t n = 0;
    for (int32_t v = 0; v < GetNumVars(); ++v) {
        const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
        if (p && p->GetNumInSubGroup() >= 1)
            ++n;
    }
    return n;
}

// Places are stored from 1, with values below 1 for variables outside the sub-group, while n
// starts at 0. A gap in the places gives -1; if two variables share a place, the later one is
// returned.
int32_t CSampleGroupInfo::GetSubgroupVarNo(int32_t n) const
{
    int32_t found = -1, count = 0;
    for (int32_t v = 0; v < GetNumVars(); ++v) {
        const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
        if (p && p->GetNumInSubGroup() == n + 1) {
            found = v;
            ++count;
        }
    }
    VCHECK_EXPR(count <= 1, "one variable per place in the sub-group",
                "CSampleGroupInfo::GetSubgroupVarNo(),1");
    return found;
}

// Walks from the last place to the first, so the last variable varies fastest with weight 1. With
// A of 2 levels in the first place and B of 3 levels in the second, B gets 1 and A gets 3.
// Variables outside the sub-group keep 0, and a variable without levels makes the weights of all
// places before it 0.
void CSampleGroupInfo::InitSubgroupFactors()
{
    m_anSGLookup.assign(size_t(GetNumVars()), 0);
    int64_t c = 1;
    for (int32_t n = CalcNumSubgrpVars() - 1; n >= 0; --n) {
        const int32_t v = GetSubgroupVarNo(n);
        if (v < 0)
            continue;
        m_anSGLookup[size_t(v)] = static_cast<int32_t>(c);
        // (held at INT32_MAX, as each factor is stored: the product of many levels overflows)
        c = std::min<int64_t>(c * std::max(GetNumDefinedLevels(v), 0), INT32_MAX);
    }
}

int32_t CSampleGroupInfo::CalcNumMainGroups() const
{
    int32_t m = 0;
    for (int32_t v = 0; v < GetNumVars(); ++v) {
        const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
        if (!IsLevelled(p))
            continue;
        const int32_t n = GetNumDefinedLevels(p);
        VCHECK_EXPR(n > 0, "nNumLevels > 0", "CSampleGroupInfo::CalcNumMainGroups(),1");
        m += n;
    }
    return m;
}

// Multiplies the level counts of the sub-group variables. Without such variables the result is 0,
// not the empty product 1; a missing place makes the product 0.
int32_t CSampleGroupInfo::CalcNumSubgroups() const
{
    const int32_t n = CalcNumSubgrpVars();
    if (n == 0)
        return 0;
    int64_t prod = 1;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t v = GetSubgroupVarNo(k);
        prod *= v >= 0 ? GetNumDefinedLevels(v) : 0;
        // Testing after each factor keeps the 64-bit product from overflowing, as it never exceeds
        // INT32_MAX before the next multiplication. The result -1 means too many sub-groups to
        // index.
        if (prod > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(prod);
}

// With A of 2 and B of 3 levels, both in the sub-group, and four predefined groups, this gives 4 +
// 5 + 6 = 15. A result of -1 makes FindGroupType refuse every index.
int32_t CSampleGroupInfo::CalcNumGroups() const
{
    const int32_t s = CalcNumSubgroups();
    if (s < 0)
        return -1;
    return NUM_PREDEFINED_GROUPS + CalcNumMainGroups() + s;
}

// AnLevelledVarNo counts levelled variables only and is not the position in the list. With levels
// 2 and 3 and four predefined groups, variable 1 at level 1 gives 4 + 2 + 1 = 7. A number past the
// last levelled variable gives the index just behind the main groups, whatever the level.
int32_t CSampleGroupInfo::MGroup2GroupIndex(int32_t AnLevelledVarNo, int32_t AnLevelNo) const
{
    VCHECK_EXPR(AnLevelledVarNo >= 0, "AnLevelledVarNo >= 0", "CSampleGroupInfo::MGroup2GroupIndex(),1");
    VCHECK_EXPR(AnLevelNo >= 0 && AnLevelNo < MAX_LEVELS_NL, "AnLevelNo < MAX_LEVELS_NL",
                "CSampleGroupInfo::MGroup2GroupIndex(),2");
    int32_t before = 0, levelled = 0;
    for (int32_t v = 0; v < GetNumVars(); ++v) {
        const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
        if (!IsLevelled(p))
            continue;
        if (levelled == AnLevelledVarNo)
            return NUM_PREDEFINED_GROUPS + before + AnLevelNo;
        before += GetNumDefinedLevels(p);
        ++levelled;
    }
    return NUM_PREDEFINED_GROUPS + before;
}

// The range starts at 0 for the first main group, without the offset of the predefined groups that
// MGroup2GroupIndex adds. For two levelled variables of 2 and 3 levels, the second covers 2 to 4.
// Without levelled variables the result is 0 to -1, an empty range.
void CSampleGroupInfo::CalcIndexRange(int32_t AnLevelledVarNo, int32_t* pnFirst, int32_t* pnLast) const
{
    if (!VCHECK_EXPR(pnFirst != nullptr && pnLast != nullptr, "output given",
                     "CSampleGroupInfo::CalcIndexRange(),1"))
        return;
    VCHECK_EXPR(AnLevelledVarNo >= 0, "AnLevelledVarNo >= 0", "CSampleGroupInfo::CalcIndexRange(),2");
    int32_t before = 0, lastLevels = 0;
    bool any = false;
    for (int32_t v = 0; v < GetNumVars(); ++v) {
        const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
        if (!IsLevelled(p))
            continue;
        const int32_t n = GetNumDefinedLevels(p);
        VCHECK_EXPR(n > 0, "nNumLevels > 0", "CSampleGroupInfo::CalcIndexRange(),3");
        if (v == AnLevelledVarNo) {
            *pnFirst = before;
            *pnLast = before + n - 1;
            return;
        }
        before += n;
        lastLevels = n;
        any = true;
    }
    *pnFirst = any ? before : 0;
    *pnLast = any ? before + lastLevels - 1 : -1;
}

// Takes one level per variable of the list and ignores those outside the sub-group. With A at
// level 1 and B at level 2, weights 3 and 1, and 4 + 5 groups before the sub-groups, the index is
// 9 + 3 + 2 = 14, the last of 15. A list of the wrong size gives the index of the first sub-group.
int32_t CSampleGroupInfo::SGroup2GroupIndex(const std::vector<int32_t>& AanLevels) const
{
    if (!VCHECK_EXPR(static_cast<int32_t>(AanLevels.size()) == GetNumVars(),
                     "AanLevels.GetSize() == GetNumVars()", "CSampleGroupInfo::SGroup2GroupIndex(),1"))
        return NUM_PREDEFINED_GROUPS + CalcNumMainGroups();
    int64_t idx = NUM_PREDEFINED_GROUPS + CalcNumMainGroups();
    for (int32_t n = 0; n < CalcNumSubgrpVars(); ++n) {
        const int32_t v = GetSubgroupVarNo(n);
        if (v < 0)
            continue;
        const int32_t level = AanLevels[size_t(v)];
        VCHECK_EXPR(level >= 0 && level < GetNumDefinedLevels(v), "level within the defined levels",
                    "CSampleGroupInfo::SGroup2GroupIndex(),2");
        VCHECK_EXPR(m_anSGLookup[size_t(v)] != 0, "lookup weight != 0",
                    "CSampleGroupInfo::SGroup2GroupIndex(),3");
        idx += int64_t(m_anSGLookup[size_t(v)]) * level;
    }
    return static_cast<int32_t>(std::min<int64_t>(idx, INT32_MAX));
}

// Writes the predefined group only when the index denotes one. An index out of range also returns
// SGT_PREDEFINED but leaves the output alone, so a caller that presets -1 can tell the two apart.
int32_t CSampleGroupInfo::FindGroupType(int32_t AnGroupIdx, int32_t* ApePreDefGrp) const
{
    if (!VCHECK_EXPR(ApePreDefGrp != nullptr, "ApePreDefGrp != NULL", "CSampleGroupInfo::FindGroupType(),1"))
        return SGT_PREDEFINED;
    if (!VCHECK_EXPR(AnGroupIdx >= 0 && AnGroupIdx < CalcNumGroups(), "group type calculated",
                     "CSampleGroupInfo::FindGroupType(),2"))
        return SGT_PREDEFINED;
    if (AnGroupIdx < NUM_PREDEFINED_GROUPS) {
        *ApePreDefGrp = AnGroupIdx;
        return SGT_PREDEFINED;
    }
    return AnGroupIdx < NUM_PREDEFINED_GROUPS + CalcNumMainGroups() ? SGT_MAIN : SGT_SUB;
}

// The inverse of the two index methods. The variable number returned for a main group is its
// position in the list. The levels are empty for a predefined group; otherwise they hold one entry
// per variable, with -1 where the group does not fix a level.
int32_t CSampleGroupInfo::GroupIndex2Group(int32_t AnGroupIdx, int32_t* ApePreDefGrp,
                                           int32_t* ApnLevelledVarNo, int32_t* ApnLevelNo,
                                           std::vector<int32_t>* ApanLevels) const
{
    if (!VCHECK_EXPR(ApePreDefGrp && ApnLevelledVarNo && ApnLevelNo && ApanLevels, "outputs given",
                     "CSampleGroupInfo::GroupIndex2Group(),1"))
        return SGT_PREDEFINED;
    *ApnLevelledVarNo = -1;
    *ApnLevelNo = -1;
    ApanLevels->clear();
    const int32_t kind = FindGroupType(AnGroupIdx, ApePreDefGrp);
    if (kind == SGT_PREDEFINED)
        return kind;
    const int32_t nVars = GetNumVars();
    ApanLevels->assign(size_t(nVars), -1);
    if (kind == SGT_MAIN) {
        const int32_t pos = AnGroupIdx - NUM_PREDEFINED_GROUPS;
        int32_t before = 0;
        for (int32_t v = 0; v < nVars; ++v) {
            const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
            if (!IsLevelled(p))
                continue;
            const int32_t n = GetNumDefinedLevels(p);
            // Finds the variable whose block of levels holds the position. For index 7 with levels
            // 2 and 3, pos is 3: not below 2, but below 2 + 3, so it is the second variable at
            // level 3 - 2 = 1.
            if (pos < before + n) {
                *ApnLevelledVarNo = v;
                *ApnLevelNo = pos - before;
                (*ApanLevels)[size_t(v)] = pos - before;
                return kind;
            }
            before += n;
        }
        VCHECK_EXPR(false, "main group found", "CSampleGroupInfo::GroupIndex2Group(),2");
        return kind;
    }
    // Takes the digits from the largest weight down. Index 14 with 4 predefined and 5 main groups
    // leaves 5: 5 / 3 gives level 1 for A, and the rest 2 divided by 1 gives level 2 for B. The
    // test for weight 0 also prevents a division by zero.
    int32_t r = AnGroupIdx - CalcNumMainGroups() - NUM_PREDEFINED_GROUPS;
    for (int32_t n = 0; n < CalcNumSubgrpVars(); ++n) {
        const int32_t v = GetSubgroupVarNo(n);
        if (v < 0)
            continue;
        const int32_t w = m_anSGLookup[size_t(v)];
        if (!VCHECK_EXPR(w != 0, "lookup weight != 0", "CSampleGroupInfo::GroupIndex2Group(),3"))
            continue;
        (*ApanLevels)[size_t(v)] = r / w;
        VCHECK_EXPR(r / w < GetNumDefinedLevels(v), "level within the defined levels",
                    "CSampleGroupInfo::GroupIndex2Group(),4");
        r %= w;
    }
    return kind;
}

// GetGroupName returns these texts without shortening, so a new one has to fit kMaxNameLen by
// itself.
std::string CSampleGroupInfo::PredefinedGroupName(int32_t nGroup)
{
    switch (nGroup) {
    case PSG_ALL:
        return "All samples";
    case PSG_DESIGN:
        return "Design samples";
    case PSG_CENTER:
        return "Center samples";
    case PSG_REFERENCE:
        return "Reference spls";
    default:
        return "Unknown";
    }
}

// Positions 0 to 25 give "A" to "Z" and 26 to 51 give "a" to "z", so 27 is "b"; beyond that the
// variables can no longer be told apart.
std::string CSampleGroupInfo::VarLetter(int32_t nLVarNo)
{
    if (nLVarNo >= 0 && nLVarNo < 26)
        return std::string(1, char('A' + nLVarNo));
    if (nLVarNo >= 26 && nLVarNo < 52)
        return std::string(1, char('a' + nLVarNo - 26));
    return "?";
}

// Any type other than two-level uses the codes for many levels. A level without a code, including
// the -1 of an undecoded one, shows as a dot.
std::string CSampleGroupInfo::LevelCode(int32_t nLevelType, int32_t nLevelNo)
{
    const char* codes = nLevelType == VL_TWO_LEVEL ? kTwoLevelCodes : kNLevelCodes;
    const int32_t len = static_cast<int32_t>(std::char_traits<char>::length(codes));
    if (nLevelNo < 0 || nLevelNo >= len)
        return ".";
    return ReplaceHyphens(std::string(1, codes[nLevelNo]));
}

std::string CSampleGroupInfo::LevelText(int32_t nLVarNo, int32_t nLevelNo) const
{
    const CVarProps* p = Entry(nLVarNo, "CSampleGroupInfo::GetGroupName(),2");
    if (!p)
        return "";
    const int32_t type = p->GetVarLevelType();
    // Tested before the level is fetched, so a continuous two-level variable shows its code and
    // not its value.
    if (p->GetDataType() == DT_CONTINUOUS && type == VL_TWO_LEVEL)
        return LevelCode(VL_TWO_LEVEL, nLevelNo);
    const CVarLevel* pLevel = p->GetLevel(nLevelNo);
    if (!pLevel)
        return LevelCode(type == VL_TWO_LEVEL ? VL_TWO_LEVEL : VL_N_LEVEL, nLevelNo);
    // The kind decides which static_cast is valid, as the cast itself checks nothing at run time.
    if (pLevel->GetLevelKind() == CVarLevel::LK_CATEGORY)
        return static_cast<const CVarLevelCat*>(pLevel)->GetTextValue();
    if (pLevel->GetLevelKind() == CVarLevel::LK_CONTINUOUS)
        return ReplaceHyphens(FormatFloat(static_cast<const CVarLevelCont*>(pLevel)->GetValue(), 1, 1));
    return "";
}

// Decodes the index and names the group either by codes, such as "A=+", or by texts, such as the
// start of the variable name and of the level. An index that cannot be decoded leaves pre at -1
// and gives "Unknown".
std::string CSampleGroupInfo::GetGroupName(int32_t AnGroupIdx, bool bWithVar, bool bNames) const
{
    int32_t pre = -1, var = -1, level = -1;
    std::vector<int32_t> levels;
    const int32_t kind = GroupIndex2Group(AnGroupIdx, &pre, &var, &level, &levels);
    if (kind == SGT_PREDEFINED)
        return PredefinedGroupName(pre);
    if (bNames && bWithVar && !m_plVarNames)
        VCHECK_EXPR(false, "No variable names supplied!", "CSampleGroupInfo::GetGroupName(),1");
    if (kind == SGT_MAIN) {
        if (var < 0)
            return "";
        if (!bNames) {
            int32_t type = GetLevellingType(var);
            if (type != VL_TWO_LEVEL && type != VL_N_LEVEL) {
                VCHECK_EXPR(false, "nLevellingType == VL_N_LEVEL", "CSampleGroupInfo::GetGroupName(),3");
                type = VL_N_LEVEL;
            }
            const std::string code = LevelCode(type, level);
            return bWithVar ? VarLetter(var) + "=" + code : code;
        }
        const std::string text = LevelText(var, level);
        if (!bWithVar)
            return text;
        std::string name;
        const std::string varName = m_plVarNames && var < static_cast<int32_t>(m_plVarNames->size())
                                        ? (*m_plVarNames)[size_t(var)]
                                        : "";
        CombineVarLevelName(varName, text, kMaxNameLen, &name);
        return name;
    }
    // Sub-group: the sub-group variables in list order.
    const int32_t nSub = CalcNumSubgrpVars();
    // Three variables give 13 and keep their letters, four give 17 and lose them. This affects the
    // coded form only, since sub-group names made of texts never include the variables.
    if (4 * nSub + 1 > kMaxNameLen)
        bWithVar = false;
    std::vector<int32_t> vars;
    for (int32_t v = 0; v < GetNumVars(); ++v) {
        const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
        if (p && p->GetNumInSubGroup() >= 1)
            vars.push_back(v);
    }
    for (int32_t v : vars)
        VCHECK_EXPR(levels.size() > size_t(v) && levels[size_t(v)] >= 0, "sub-group levels decoded",
                    "CSampleGroupInfo::GetGroupName(),4");
    auto levelOf = [&](int32_t v) { return levels.size() > size_t(v) ? levels[size_t(v)] : -1; };
    if (!bNames) {
        std::string codes, letters;
        for (int32_t v : vars) {
            // With A two-level at level 1 and B of three levels at level 2, this gives "AB=+3".
            // Letters and codes grow in the same order, so the n-th code belongs to the n-th
            // letter.
            codes += LevelCode(GetLevellingType(v) == VL_TWO_LEVEL ? VL_TWO_LEVEL : VL_N_LEVEL, levelOf(v));
            letters += VarLetter(v);
        }
        return ShortenWithEllipsis(bWithVar ? letters + "=" + codes : codes, kMaxNameLen);
    }
    std::vector<std::string> texts;
    for (int32_t v : vars)
        texts.push_back(LevelText(v, levelOf(v)));
    std::string name;
    ConcatenateNames(texts, kMaxNameLen, &name);
    return name;
}

// Lists the sub-group variables in the same list order as the sub-group names, so the parts of
// both correspond. Without a sub-group it returns before the names are needed; a variable beyond
// the end of the names takes part as an empty text.
std::string CSampleGroupInfo::GetSGVarNames(int32_t nMaxLen) const
{
    if (CalcNumSubgrpVars() == 0)
        return "";
    if (!VCHECK_EXPR(m_plVarNames != nullptr, "m_plVarNames != NULL", "CSampleGroupInfo::GetSGVarNames(),1"))
        return "";
    VCHECK_EXPR(static_cast<int32_t>(m_plVarNames->size()) <= GetNumVars(), "names fit the variables",
                "CSampleGroupInfo::GetSGVarNames(),2");
    std::vector<std::string> names;
    for (int32_t v = 0; v < GetNumVars(); ++v) {
        const CVarProps* p = (*m_plVarProps)[size_t(v)].get();
        if (p && p->GetNumInSubGroup() >= 1)
            names.push_back(v < static_cast<int32_t>(m_plVarNames->size()) ? (*m_plVarNames)[size_t(v)] : "");
    }
    std::string out;
    ConcatenateNames(names, nMaxLen, &out);
    return out;
}

void CSampleGroupInfo::CombineVarLevelName(const std::string& sVar, const std::string& sLevel,
                                           int32_t nMaxLen, std::string* ApsResult)
{
    if (!VCHECK_EXPR(ApsResult != nullptr, "ApsResult != NULL", "CSampleGroupInfo::CombineVarLevelName(),1"))
        return;
    // Shares the length between both sides of the "=", with 1 to 5 characters each. For a length
    // of 15 each side gets 5, so "Temperature" and "High" become "Tempe=High".
    const int32_t w = std::clamp((nMaxLen - 1) / 2, 1, 5);
    *ApsResult = ShortenWithEllipsis(Utf8Head(sVar, size_t(w)) + "=" + Utf8Head(sLevel, size_t(w)), nMaxLen);
}

void CSampleGroupInfo::ConcatenateNames(const std::vector<std::string>& asTexts, int32_t nMaxLen,
                                        std::string* ApsResult)
{
    if (!VCHECK_EXPR(ApsResult != nullptr, "ApsResult != NULL", "CSampleGroupInfo::ConcatenateNames(),1"))
        return;
    ApsResult->clear();
    // An empty list has to leave here, because the width below is divided by the number of texts.
    if (asTexts.empty())
        return;
    const int32_t n = static_cast<int32_t>(asTexts.size());
    // Sets aside n - 1 characters for the separating dots and shares out the rest. For a length of
    // 15, three texts get 4 characters each, 14 with the dots, and eight get 1 each, exactly 15.
    // From nine on the minimum of 1 exceeds the length, and the final shortening has to cut.
    const int32_t w = std::clamp((nMaxLen - n + 1) / n, 1, 5);
    std::string out;
    for (size_t i = 0; i < asTexts.size(); ++i) {
        if (i > 0)
            out += kMiddleDot;
        out += Utf8Head(asTexts[i], size_t(w));
        // Drops blanks that the cut left at the end of a part. For a part of blanks only, the
        // trimming stops at the dot before it, so earlier parts stay intact.
        TrimTrailingBlanks(out);
    }
    *ApsResult = ShortenWithEllipsis(out, nMaxLen);
}
