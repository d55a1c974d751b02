/*
 * Keeps a constant table with one row per predefined plot and turns it into a list of property
 * records that are looked up by plot id. Init or Init3D must run first: each calls Build to
 * recreate the records, then clears the switches whose variable count is 0, then lets each record
 * fetch its texts and identification type through SetPlotHeader. The Get methods afterwards go
 * through Find, which scans the list. A second Init or Init3D destroys the old records, so a
 * pointer from an earlier Find must not be kept across it.
 */
#include "plotting/PlotLookUp.h"

#include "base/Assert.h"
#include "plotting/PlotTypes.h"

IMPLEMENT_DYNCREATE(CPlotProperties, plat::CObject)
IMPLEMENT_DYNCREATE(CPlotLookUp, plat::CObject)

namespace {

// One row per plot id 1 to 96: identification type; X/Y "group/X Y XY"; cal/val "group/cal val
// val2"; variance "group/res exp"; Y-residuals "group/plain stud"; variant and the X, Y and XY ids.
struct SPlotRow {
    // SetPlotHeader copies this value, not Build, so a record has type 0 until its header is set.
    int32_t nIDType;
    // Characters 0, 2, 3 and 4 are read; character 1 is the slash. "1/110" gives the group with X
    // and Y switches but no X-and-Y switch.
    const char* sXY;
    const char* sCalVal;
    // Four characters long, as is sYRes, so index 3 holds the last flag and index 4 is already the
    // terminating null.
    const char* sVar;
    const char* sYRes;
    // Row 7 has variant 2 and the ids 6, 7 and 8: it is the Y form, with plot 6 for X and plot 8
    // for X and Y. An id of 0 names no plot, and GetAssPlotID hands it on as it is.
    int32_t nVariant, idX, idY, idXY;
};

// The position is the plot id minus 1, so the rows must stay in id order; the numbers at the line
// ends are only comments. A new plot needs a row here and one for the same id in the header table
// of PlotTypes.cpp. With too few rows the array would end in null strings, and Bit would read
// through them.
constexpr SPlotRow kRows[pidNoOfPlots - 1] = {
    {17, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},    // 1
    {16, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},    // 2
    {16, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},    // 3
    {17, "1/110", "1/100", "0/00", "0/00", 1, 4, 5, 0},    // 4
    {17, "1/110", "1/100", "0/00", "0/00", 2, 4, 5, 0},    // 5
    {16, "1/111", "1/100", "0/00", "0/00", 1, 6, 7, 8},    // 6
    {16, "1/111", "1/100", "0/00", "0/00", 2, 6, 7, 8},    // 7
    {16, "1/111", "1/100", "0/00", "0/00", 3, 6, 7, 8},    // 8
    {16, "1/111", "1/100", "0/00", "0/00", 1, 9, 10, 11},  // 9
    {16, "1/111", "1/100", "0/00", "0/00", 2, 9, 10, 11},  // 10
    {16, "1/111", "1/100", "0/00", "0/00", 3, 9, 10, 11},  // 11
    {10, "1/110", "1/111", "1/11", "0/00", 1, 12, 13, 0},  // 12
    {10, "1/110", "1/111", "1/11", "0/00", 2, 12, 13, 0},  // 13
    {10, "1/100", "1/111", "1/11", "0/00", 1, 14, 15, 0},  // 14
    {10, "1/010", "1/111", "1/11", "0/00", 2, 14, 15, 0},  // 15
    {3, "1/100", "1/111", "0/00", "0/00", 1, 16, 17, 0},   // 16
    {3, "1/010", "1/111", "0/00", "1/11", 2, 16, 17, 0},   // 17
    {4, "1/110", "1/111", "0/00", "0/00", 1, 18, 19, 0},   // 18
    {4, "1/110", "1/111", "0/00", "1/11", 2, 18, 19, 0},   // 19
    {2, "1/110", "1/111", "0/00", "0/00", 1, 20, 21, 0},   // 20
    {2, "1/110", "1/111", "0/00", "1/11", 2, 20, 21, 0},   // 21
    {2, "1/111", "1/100", "1/11", "0/00", 1, 22, 23, 24},  // 22
    {2, "1/111", "1/100", "1/11", "0/00", 2, 22, 23, 24},  // 23
    {2, "1/111", "1/100", "1/11", "0/00", 3, 22, 23, 24},  // 24
    {2, "1/100", "1/111", "1/11", "0/00", 1, 25, 26, 0},   // 25
    {2, "1/010", "1/111", "1/11", "0/00", 2, 25, 26, 0},   // 26
    {3, "1/010", "1/111", "0/00", "1/11", 0, 0, 0, 0},     // 27
    {3, "0/000", "1/111", "0/00", "1/11", 0, 0, 0, 0},     // 28
    {3, "0/000", "1/111", "0/00", "1/11", 0, 0, 0, 0},     // 29
    {2, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},     // 30
    {3, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},     // 31
    {3, "0/000", "1/100", "0/00", "0/00", 0, 0, 0, 0},     // 32
    {2, "0/000", "1/100", "0/00", "0/00", 0, 0, 0, 0},     // 33
    {5, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 34
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 35
    {5, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 36
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 37
    {5, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 38
    {5, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 39
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 40
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 41
    {7, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 42
    {17, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},    // 43
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 44
    {0, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},     // 45
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 46
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 47
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 48
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 49
    {3, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 50
    {9, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},     // 51
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 52
    {11, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 53
    {11, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 54
    {11, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 55
    {13, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 56
    {12, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 57
    {12, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 58
    {8, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 59
    {14, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 60
    {8, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 61
    {15, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 62
    {3, "0/010", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 63
    {3, "0/010", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 64
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 65
    {6, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 66
    {18, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 67
    {18, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 68
    {10, "1/010", "1/111", "0/00", "0/00", 0, 0, 0, 0},    // 69
    {17, "1/110", "1/100", "0/00", "0/00", 1, 70, 5, 0},   // 70
    {16, "1/111", "1/100", "0/00", "0/00", 1, 71, 7, 72},  // 71
    {16, "1/111", "1/100", "0/00", "0/00", 3, 71, 7, 72},  // 72
    {16, "1/111", "1/100", "0/00", "0/00", 1, 73, 10, 74}, // 73
    {16, "1/111", "1/100", "0/00", "0/00", 3, 73, 10, 74}, // 74
    {0, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},     // 75
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 76
    {3, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},     // 77
    {4, "0/000", "1/111", "0/00", "0/00", 0, 0, 0, 0},     // 78
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 79
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 80
    {3, "0/010", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 81
    {16, "1/100", "0/001", "0/00", "0/00", 0, 0, 0, 0},    // 82
    {2, "0/000", "1/100", "1/11", "0/00", 0, 0, 0, 0},     // 83
    {2, "1/100", "1/111", "1/11", "0/00", 1, 84, 85, 0},   // 84
    {2, "1/010", "1/111", "1/11", "0/00", 2, 84, 85, 0},   // 85
    {19, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 86
    {20, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},    // 87
    {8, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 88
    {1, "1/100", "1/111", "1/11", "0/00", 1, 89, 26, 0},   // 89
    {1, "1/010", "1/111", "1/11", "0/00", 2, 90, 26, 0},   // 90
    {0, "1/111", "1/100", "1/11", "0/00", 1, 91, 23, 24},  // 91
    {0, "1/111", "1/100", "1/11", "0/00", 1, 92, 23, 24},  // 92
    {0, "1/111", "1/100", "1/11", "0/00", 1, 93, 23, 24},  // 93
    {0, "1/111", "1/100", "1/11", "0/00", 1, 94, 23, 24},  // 94
    {0, "1/111", "1/100", "1/11", "0/00", 1, 95, 23, 24},  // 95
    {0, "1/111", "1/100", "1/11", "0/00", 1, 96, 23, 24},  // 96
    {0, "0/000", "0/000", "0/00", "0/00", 0, 0, 0, 0},     // 97 the design plot
};

// Whatever is not '1' counts as off, the slash included. The length is not checked, so the index
// must lie within the string.
bool Bit(const char* s, int i)
{
    return s[i] == '1';
}

} // namespace

// Depends on m_idPlot alone and leaves the switches untouched, so it can run after Init has
// cleared some of them.
void CPlotProperties::SetPlotHeader()
{
    if (!VCHECK_EXPR(m_idPlot > 0, "m_idPlot > 0", "CPlotProperties::SetPlotHeader 1"))
        return;
    if (!VCHECK_EXPR(m_idPlot < pidNoOfPlots, "m_idPlot < pidNoOfPlots", "CPlotProperties::SetPlotHeader 2"))
        return;
    // PlotHeaderRow answers a bad id with a blank row, but the kRows index below has no such
    // fallback, so both bounds must be tested before this point.
    const SPlotHeader& h = PlotHeaderRow(m_idPlot);
    m_sTitle = h.sTitle;
    for (int i = 0; i < 3; ++i)
        m_sAxis[static_cast<size_t>(i)] = h.sAxis[i];
    // The header table has a blank row 0 and kRows has none, hence the minus 1: plot 12 takes
    // header row 12 but kRows[11].
    m_nIDType = kRows[m_idPlot - 1].nIDType;
}

// Makes fresh records with the switches as the table has them, so those cleared by an earlier Init
// come back. Texts and identification type stay at their defaults until SetPlotHeader runs.
void CPlotLookUp::Build()
{
    m_List.clear();
    m_List.reserve(pidNoOfPlots - 1);
    for (int32_t id = 1; id < pidNoOfPlots; ++id) {
        const SPlotRow& r = kRows[id - 1];
        // Each record has its own heap block owned by the list, so its address does not change
        // when the vector moves its elements.
        auto p = std::make_unique<CPlotProperties>();
        p->m_idPlot = id;
        // Row 17 as an example: "1/010" sets m_bXYGroup and m_bYVarAllowed and leaves X and
        // X-and-Y off, while its "1/11" for the Y-residuals sets m_bYResGroup, m_bYResAllowed and
        // m_bStudResAllowed.
        p->m_bXYGroup = Bit(r.sXY, 0);
        p->m_bXVarAllowed = Bit(r.sXY, 2);
        p->m_bYVarAllowed = Bit(r.sXY, 3);
        p->m_bXYVarAllowed = Bit(r.sXY, 4);
        p->m_bCalValGroup = Bit(r.sCalVal, 0);
        p->m_bCalAllowed = Bit(r.sCalVal, 2);
        p->m_bValAllowed = Bit(r.sCalVal, 3);
        p->m_bValAllowed2 = Bit(r.sCalVal, 4);
        p->m_bVarGroup = Bit(r.sVar, 0);
        p->m_bResVarAllowed = Bit(r.sVar, 2);
        p->m_bExpVarAllowed = Bit(r.sVar, 3);
        p->m_bYResGroup = Bit(r.sYRes, 0);
        p->m_bYResAllowed = Bit(r.sYRes, 2);
        p->m_bStudResAllowed = Bit(r.sYRes, 3);
        p->m_nVariant = r.nVariant;
        p->m_idXPlot = r.idX;
        p->m_idYPlot = r.idY;
        p->m_idXYPlot = r.idXY;
        m_List.push_back(std::move(p));
    }
}

void CPlotLookUp::Init(CResData* /*pResData*/, int32_t nNumXVar, int32_t nNumYVar)
{
    // Must come before the loops: Build sets the switches from the table and would undo any
    // clearing done earlier.
    Build();
    for (auto& p : m_List) {
        // X-and-Y needs both kinds of variable, so either count at 0 clears it. With 5 X and 0 Y
        // variables, plot 6 ("1/111") keeps X and loses Y and X-and-Y.
        if (nNumXVar == 0)
            p->m_bXVarAllowed = p->m_bXYVarAllowed = false;
        if (nNumYVar == 0)
            p->m_bYVarAllowed = p->m_bXYVarAllowed = false;
    }
    for (auto& p : m_List)
        p->SetPlotHeader();
}

void CPlotLookUp::Init3D(CResData* /*pResData*/, int32_t nNumXVar, int32_t nNumPriXVar, int32_t nNumYVar)
{
    Build();
    for (auto& p : m_List) {
        // X stays on only when both X counts are nonzero: with 10 and 0, the X and X-and-Y
        // switches go off just as if there were no X variables.
        if (nNumXVar == 0 || nNumPriXVar == 0)
            p->m_bXVarAllowed = p->m_bXYVarAllowed = false;
        if (nNumYVar == 0)
            p->m_bYVarAllowed = p->m_bXYVarAllowed = false;
    }
    for (auto& p : m_List)
        p->SetPlotHeader();
}

// Returns the list's own record, which the caller may change but must not delete. Before the first
// Init the list is empty and every id gives null.
CPlotProperties* CPlotLookUp::Find(int32_t idPlot)
{
    // Build numbers the records from 1, so this test only saves a scan that would find nothing.
    if (idPlot == -1)
        return nullptr;
    for (auto& p : m_List)
        if (p->m_idPlot == idPlot)
            return p.get();
    return nullptr;
}

const CPlotProperties* CPlotLookUp::Find(int32_t idPlot) const
{
    // The cast only serves to share the scan above, which changes nothing; the result is const
    // again on return.
    return const_cast<CPlotLookUp*>(this)->Find(idPlot);
}

// asAxis arrives as a plain pointer and must have room for three strings. Without a record, the
// title and the axis texts keep the caller's values.
void CPlotLookUp::GetPlotHeader(int32_t idPlot, std::string& sTitle, std::string asAxis[3]) const
{
    const CPlotProperties* pPP = Find(idPlot);
    if (!VCHECK_EXPR(pPP != nullptr, "pPP != NULL", "CPlotLookUp::GetPlotHeader"))
        return;
    sTitle = pPP->m_sTitle;
    for (size_t i = 0; i < 3; ++i)
        asAxis[i] = pPP->m_sAxis[i];
}

void CPlotLookUp::GetPlotIDType(int32_t idPlot, int32_t* pnType) const
{
    const CPlotProperties* pPP = Find(idPlot);
    if (!VCHECK_EXPR(pPP != nullptr, "pPP != NULL", "CPlotLookUp::GetPlotIDType"))
        return;
    // A null pnType is accepted, but only after the look-up, so an unknown id fails the check even
    // then.
    if (pnType)
        *pnType = pPP->m_nIDType;
}

int32_t CPlotLookUp::GetAssPlotID(int32_t idPlot, int32_t nVariant, bool bLoadingWeights) const
{
    const CPlotProperties* pPP = Find(idPlot);
    // An unknown id is an ordinary answer here, not a failed check as in the two getters above.
    if (!pPP)
        return pidUNDEFINED;
    // Local copies, so the replacements below never reach the stored record.
    int32_t idX = pPP->m_idXPlot, idY = pPP->m_idYPlot, idXY = pPP->m_idXYPlot;
    // Without the flag the X ids of these Y-loadings plots lead to the plain loadings. Plot 7 then
    // has 6, 7 and 8; with the flag it has 71, 7 and 72. The way back needs no flag, because row
    // 71 already names 7 as its Y plot.
    if (bLoadingWeights) {
        // Plot 5 has no X-and-Y form, so only idX changes and variant 3 still gives 0.
        if (idPlot == 5) {
            idX = 70;
        } else if (idPlot == 7) {
            idX = 71;
            idXY = 72;
        } else if (idPlot == 10) {
            idX = 73;
            idXY = 74;
        }
    }
    switch (nVariant) {
    case 1:
        return idX;
    case 2:
        return idY;
    case 3:
        return idXY;
    default:
        return pidUNDEFINED;
    }
}
