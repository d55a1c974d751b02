/*
 * Maps predefined set type codes to string-table ids and built-in English names. One constant
 * table feeds it all: static initialisation registers its ids and names in the string table, and
 * later lookups search it by type code. Display names are read from the string table, with the
 * built-in name as the fallback. User set types have no row here, so a lookup by code finds
 * nothing for them.
 */
#include "sets/SetTypes.h"

#include "base/StringTable.h"

#include <array>

namespace {

struct SetTypeEntry {
    int32_t nType;
    int32_t nStringId;
    const char* sName;
};

// The row count is part of the array type: a new row needs a higher count, and a count set too
// high would add zeroed rows with a null name.
constexpr std::array<SetTypeEntry, 37> kPredefinedTypes{{
    {SET_DURINGEXTENDSAMS, 20514, "Samples added in Extend"},
    {SET_BEFOREEXTENDSAMS, 20513, "Samples before Extend"},
    {SET_ALLVARS, 20501, "All Variables"},
    {SET_SELECTEDVARS, 20518, "Selected Variables"},
    {SET_DESIGNVARS, 20510, "Design Variables"},
    {SET_NONDESVARS, 20512, "Non-Design Variables"},
    {SET_CONTNONDESVARS, 20506, "Cont Non-Design Vars"},
    {SET_RESPONSEVARS, 20516, "Response Variables"},
    {SET_NONCTRLVARS, 20511, "Non-Controlled Variables"},
    {SET_CONSTANTVARS, 20504, "Constant Variables"},
    {SET_CONTDESIGNVARS, 20505, "Cont Design Vars"},
    {SET_DESIGNINTVARS, 20550, "Design Vars + Int"},
    {SET_DESIGNSQUVARS, 20551, "Design Vars + Squ"},
    {SET_DESIGNINTSQUVARS, 20552, "Design Vars + Int + Squ"},
    {SET_PROCESSVARS, 20553, "Process Vars"},
    {SET_MIXTUREVARS, 20554, "Mixture Vars"},
    {SET_DESIGNDEFMODVARS, 20558, "Design Def. Model"},
    {SET_ALLPRIVARS, 20559, "All Primary Variables"},
    {SET_ALLSECVARS, 20560, "All Secondary Variables"},
    {SET_ANYPRIVARS, 20563, "Any Primary Variables"},
    {SET_ANYSECVARS, 20564, "Any Secondary Variables"},
    {SET_ALLSAMS, 20500, "All Samples"},
    {SET_SELECTEDSAMS, 20517, "Selected Samples"},
    {SET_DESIGNSAMS, 20509, "Design Samples"},
    {SET_REFERENCESAMS, 20515, "Reference Samples"},
    {SET_CUBESAMS, 20508, "Cube Samples"},
    {SET_CENTERSAMS, 20503, "Center Samples"},
    {SET_STARSAMS, 20519, "Star Samples"},
    {SET_CUBECENTER, 20507, "Cube & Center Samples"},
    {SET_CATRSSAMS, 20502, "Sample sub RS w/cat vars"},
    {SET_SURFACESAMS, 20555, "Surface Sams"},
    {SET_INTERIORSAMS, 20556, "Interior Sams"},
    {SET_LATTICESAMS, 20557, "Lattice Sams"},
    {SET_ALLPRISAMS, 20561, "All Primary Samples"},
    {SET_ALLSECSAMS, 20562, "All Secondary Samples"},
    {SET_ORIGPRIXVARS, 20568, "Original Pri-X Variables"},
    {SET_ORIGSECXVARS, 20569, "Original Sec-X Variables"},
}};

// The result points into the constant table, so it stays valid for the whole run; it is null for a
// code without a row.
const SetTypeEntry* FindType(int32_t nType)
{
    for (const SetTypeEntry& e : kPredefinedTypes) {
        if (e.nType == nType) {
            return &e;
        }
    }
    return nullptr;
}

/// The display names in the program's string table.
const bool kRegistered = [] {
    // Static, so the entries outlive the lambda, which runs once during static initialisation. The
    // source table is constexpr and therefore ready by then.
    static std::array<SStringEntry, kPredefinedTypes.size()> entries{};
    for (size_t i = 0; i < kPredefinedTypes.size(); ++i) {
        entries[i] = {static_cast<uint32_t>(kPredefinedTypes[i].nStringId), kPredefinedTypes[i].sName};
    }
    RegisterStrings(entries);
    return true;
}();

} // namespace

bool IsKnownSetType(int32_t nType)
{
    return IsUserSetType(nType) || FindType(nType) != nullptr;
}

int32_t SetTypeStringId(int32_t nType)
{
    const SetTypeEntry* e = FindType(nType);
    return e != nullptr ? e->nStringId : 0;
}

std::string SetTypeDisplayName(int32_t nType)
{
    (void)kRegistered;
    const SetTypeEntry* e = FindType(nType);
    if (e == nullptr) {
        return {};
    }
    std::string s;
    // A failed load still yields a name: SET_ALLVARS asks for id 20501 and falls back to "All
    // Variables".
    if (!LoadResString(static_cast<uint32_t>(e->nStringId), s)) {
        s = e->sName;
    }
    return s;
}
