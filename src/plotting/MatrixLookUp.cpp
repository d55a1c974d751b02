/*
 * Keeps a table of how result matrices relate to each other and uses it to redirect a vector
 * description from one matrix to its counterpart: X or Y, calibration or validation, explained or
 * residual, raw or studentized residual. Init has to come first; it rebuilds the table for the
 * kind of result and marks which matrices are present. The GetAss methods look up the current
 * matrix code, return true when nothing needs switching, and otherwise change the description only
 * if the partner qualifies. The returned flag and pbChanged therefore say different things:
 * whether the request could be met, and whether the description was altered.
 */
#include "plotting/MatrixLookUp.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "plotting/PlotVector.h"
#include "results/ResData.h"

IMPLEMENT_DYNCREATE(CMatrixRelations, plat::CObject)
IMPLEMENT_DYNCREATE(CMatrixLookUp, plat::CObject)

namespace {

constexpr int32_t kQay = 29, kPax = 27, kWax = 28, kWaxPriX = 136;

} // namespace

void CMatrixRelations::Reset()
{
    // In the association fields -1 stands for "no partner", which Find answers with null. A type
    // of 0 means the matrix plays no part in that relation.
    m_nMatrixID = -1;
    m_bExists = false;
    m_nValCalCode = 0;
    m_nXYType = 0;
    m_nXYAss = -1;
    m_nCalValType = 0;
    m_nCalValAss = -1;
    m_nExpResType = 0;
    m_nExpResAss = -1;
    m_nYResType = 0;
    m_nYResAss = -1;
}

CMatrixRelations& CMatrixLookUp::Add(int32_t nID)
{
    // Entries are held by pointer, so the returned reference stays valid while the list grows,
    // until Init clears it. Duplicates are not checked for; Find would return the first.
    auto p = std::make_unique<CMatrixRelations>();
    p->m_nMatrixID = nID;
    m_RelationList.push_back(std::move(p));
    return *m_RelationList.back();
}

void CMatrixLookUp::AddTables(bool bThreeWay)
{
    // The explained X totals of a three-way result have identifiers of their own.
    auto ex = [bThreeWay](int32_t id) {
        if (bThreeWay && id == -11)
            return 141;
        if (bThreeWay && id == -12)
            return 142;
        return id;
    };
    // The arguments come in pairs of type and partner, for X/Y, calibration/validation and
    // explained/residual. Type 1 is X, calibration or explained; type 2 is Y, validation or
    // residual.
    auto set = [](CMatrixRelations& e, int32_t xy, int32_t xyAss, int32_t cv, int32_t cvAss, int32_t er,
                  int32_t erAss) {
        e.m_nXYType = xy;
        e.m_nXYAss = xyAss;
        e.m_nCalValType = cv;
        e.m_nCalValAss = cvAss;
        e.m_nExpResType = er;
        e.m_nExpResAss = erAss;
    };
    // Residual (sign +1, type 2) and explained (sign -1, type 1) rows of the three full families.
    for (int32_t b : {11, 15, 19}) {
        // Within a family, offsets 0 to 3 are X calibration, X validation, Y calibration and Y
        // validation. Matrix 11 thus has Y partner 13, validation partner 12 and explained twin
        // -11; in a three-way result that twin is 141, whose own twin is again 11.
        for (int32_t sgn : {1, -1}) {
            const int32_t er = sgn > 0 ? 2 : 1;
            auto id = [&](int32_t k) { return ex(sgn * (b + k)); };
            auto twin = [&](int32_t k) { return ex(-sgn * (b + k)); };
            set(Add(id(0)), 1, id(2), 1, id(1), er, twin(0));
            set(Add(id(1)), 1, id(3), 2, id(0), er, twin(1));
            set(Add(id(2)), 2, id(0), 1, id(3), er, twin(2));
            set(Add(id(3)), 2, id(1), 2, id(2), er, twin(3));
        }
    }
    // Per validation segment: validation members without a calibration twin.
    for (int32_t sgn : {1, -1}) {
        // With -1 as partner, a request for the calibration counterpart of 23 or 24 fails instead
        // of finding a wrong matrix.
        const int32_t er = sgn > 0 ? 2 : 1;
        set(Add(sgn * 23), 1, sgn * 24, 2, -1, er, -sgn * 23);
        set(Add(sgn * 24), 2, sgn * 23, 2, -1, er, -sgn * 24);
    }
    if (bThreeWay) {
        // These X matrices share the Y matrices 17 and 18 of the second family, and the link is
        // one way: 139 leads to 17, but 17 leads back to 15.
        const struct {
            int32_t id, xyAss, cv, cvAss, er, erAss;
        } t[] = {{139, 17, 1, 137, 2, -26},  {140, 17, 1, 138, 2, -25},  {137, 18, 2, 139, 2, -28},
                 {138, 18, 2, 140, 2, -27},  {-26, -17, 1, -28, 1, 139}, {-25, -17, 1, -27, 1, 140},
                 {-28, -18, 2, -26, 1, 137}, {-27, -18, 2, -25, 1, 138}};
        for (const auto& r : t)
            set(Add(r.id), 1, r.xyAss, r.cv, r.cvAss, r.er, r.erAss);
    }
    // Outside the families.
    set(Add(1), 1, 2, 0, -1, 0, -1);
    set(Add(2), 2, 1, 0, -1, 0, -1);
    // Gives the pairs 5 and 6, 7 and 8, 9 and 10; all are calibration matrices without a
    // validation partner.
    for (int32_t k : {0, 2, 4}) {
        set(Add(5 + k), 1, 6 + k, 1, -1, 0, -1);
        set(Add(6 + k), 2, 5 + k, 1, -1, 0, -1);
    }
    // Several X matrices lead to one Y matrix, but an entry holds a single partner. The way back
    // recorded here is only the default, which GetAssXvar replaces according to its arguments.
    for (int32_t x : {kPax, kWax, kWaxPriX})
        set(Add(x), 1, kQay, 1, -1, 0, -1);
    set(Add(kQay), 2, kPax, 1, -1, 0, -1);
    set(Add(35), 1, 36, 2, -1, 0, -1);
    set(Add(36), 2, 35, 2, -1, 0, -1);
    set(Add(37), 1, 38, 0, -1, 0, -1);
    {
        // Both 38 and 50 have X partner 37, while 37 names only 38. Going from 50 to X and back to
        // Y therefore ends at 38.
        CMatrixRelations& e = Add(38);
        set(e, 2, 37, 0, -1, 0, -1);
        e.m_nYResType = 1;
        e.m_nYResAss = 50;
    }
    {
        CMatrixRelations& e = Add(50);
        set(e, 2, 37, 0, -1, 0, -1);
        e.m_nYResType = 2;
        e.m_nYResAss = 38;
    }
    const struct {
        int32_t x1, x2, y;
    } jack[] = {{108, 107, 109}, {113, 112, 114}, {118, 117, 119}};
    // Both X matrices point to y, and y points to x1; GetAssXvar chooses between the two when it
    // starts from y.
    for (const auto& j : jack) {
        set(Add(j.x1), 1, j.y, 0, -1, 0, -1);
        set(Add(j.x2), 1, j.y, 0, -1, 0, -1);
        set(Add(j.y), 2, j.x1, 0, -1, 0, -1);
    }
    // These pairs take part only in the calibration/validation relation; their X/Y type is 0, so
    // an X or Y request leaves them unchanged.
    for (auto [cal, val] : {std::pair{45, 46}, std::pair{47, 48}, std::pair{52, 53}})
        set(Add(cal), 0, -1, 1, val, 0, -1);
    for (auto [cal, val] : {std::pair{45, 46}, std::pair{47, 48}, std::pair{52, 53}})
        set(Add(val), 0, -1, 2, cal, 0, -1);
    for (int32_t id : {26, 32, 34, 39, 40, 41, 42, 43, 44, 78})
        set(Add(id), 0, -1, 1, -1, 0, -1);
    set(Add(25), 0, -1, 2, -1, 0, -1);
    // Entries that only record whether the matrix exists.
    for (int32_t id : {3, 4, 30, 31, 33, 49, 51, 110, 111, 115, 116, 1000, 1100, 1200})
        Add(id);
    // Number 77 falls between this block and the next and has no entry, so Find returns null for
    // it.
    for (int32_t id = 54; id <= 76; ++id)
        Add(id);
    for (int32_t id = 79; id <= 103; ++id)
        Add(id);
    for (int32_t id = 146; id <= 164; ++id)
        Add(id);
}

void CMatrixLookUp::Init(CResData* pResData, int32_t nNumXVar, int32_t nNumYVar)
{
    // Destroys the old entries, so pointers obtained from Find before this call must not be used
    // afterwards.
    m_RelationList.clear();
    // Without results the ordinary tables are still built, but nothing is marked as existing.
    const int32_t ftc = pResData ? pResData->GetFileTypeCode() : 0;
    const bool b3D = ftc == FTC_RES_3DPLS || ftc == FTC_RES_3DPREDICTION;
    AddTables(b3D);
    if (pResData) {
        for (auto& e : m_RelationList) {
            // Negative identifiers are explained variances, which are not looked up in the
            // results; they take their state from the residual matrices further down.
            if (e->m_nMatrixID < 0)
                continue;
            const CMatrix* pMat = pResData->FindResultMatrix(e->m_nMatrixID);
            if (pMat && !pMat->IsEmpty()) {
                e->m_bExists = true;
                e->m_nValCalCode = pMat->GetValidationType();
            }
        }
        // Explained variances exist with their residual twin.
        auto twin = [this](int32_t from, int32_t to) {
            CMatrixRelations* pFrom = Find(from);
            CMatrixRelations* pTo = Find(to);
            if (pFrom && pTo && pFrom->m_bExists) {
                pTo->m_bExists = true;
                pTo->m_nValCalCode = pFrom->m_nValCalCode;
            }
        };
        // A three-way table has no entries -11 and -12, so the loop starts at 13 there and the two
        // are covered by 141 and 142 below.
        for (int32_t j = b3D ? 13 : 11; j <= 24; ++j)
            twin(j, -j);
        if (b3D) {
            twin(11, 141);
            twin(12, 142);
            twin(137, -28);
            twin(138, -27);
            twin(139, -26);
            twin(140, -25);
        }
    }
    m_nNumXVar = nNumXVar;
    m_nNumYVar = nNumYVar;
    // The full range as text, which SwitchMatrix assigns when it changes the kind of variable: 12
    // X variables give "1-12".
    m_sXVarRange = "1-" + std::to_string(nNumXVar);
    m_sYVarRange = "1-" + std::to_string(nNumYVar);
}

void CMatrixLookUp::Init3D(CResData* pResData, int32_t nNumXVar, int32_t /*nNumPriXVar*/, int32_t nNumYVar)
{
    // The three-way tables are chosen by the file type inside Init, not by calling this method.
    Init(pResData, nNumXVar, nNumYVar);
}

CMatrixRelations* CMatrixLookUp::Find(int32_t nMatrixID)
{
    // This value marks an absent partner, so callers can pass an association on without testing
    // it.
    if (nMatrixID == -1)
        return nullptr;
    // Identifiers from 1000 upwards share one entry per block: 1050 is found as 1000, 1150 as
    // 1100, and 1200 or more as 1200. Existence is thus recorded for the block's first number
    // alone.
    int32_t key = nMatrixID;
    if (nMatrixID >= 1000 && nMatrixID <= 1099)
        key = 1000;
    else if (nMatrixID >= 1100 && nMatrixID <= 1199)
        key = 1100;
    else if (nMatrixID >= 1200)
        key = 1200;
    for (auto& e : m_RelationList)
        if (e->m_nMatrixID == key)
            return e.get();
    return nullptr;
}

const CMatrixRelations* CMatrixLookUp::Find(int32_t nMatrixID) const
{
    // The other overload only reads the list, so casting away const changes nothing.
    return const_cast<CMatrixLookUp*>(this)->Find(nMatrixID);
}

bool CMatrixLookUp::SwitchMatrix(CVectorSpec& Spec, int32_t nNew)
{
    if (Spec.matSelType == MST_SUB_MATRIX || Spec.matSelType == 4)
        return false;
    // Only the first element kind is tested here. A vector whose second kind is a variable is
    // accepted, and that kind is converted below.
    auto isVar = [](int32_t k) { return k == VEC_XVARS || k == VEC_XVARS2 || k == VEC_YVARS; };
    if (isVar(Spec.nElementType1) && Spec.matSelType == MST_VECTOR)
        return false;
    // Work on a copy: the vector description changes only when the switch succeeds.
    CVectorSpec s = Spec;
    // Flips X to Y and Y to X according to the present kind, without looking at the target, so the
    // caller must have picked a matrix of the other side. The index range becomes the full one: X
    // variables "3-7" turn into "1-4" with length 4 when there are four Y variables. Other kinds
    // keep their range.
    auto convert = [&](int32_t& nKind, std::string& sRange, int32_t& nLength) {
        if (nKind == VEC_XVARS || nKind == VEC_XVARS2) {
            nKind = VEC_YVARS;
            sRange = m_sYVarRange;
            nLength = m_nNumYVar;
        } else if (nKind == VEC_YVARS) {
            nKind = VEC_XVARS2;
            sRange = m_sXVarRange;
            nLength = m_nNumXVar;
            // The X kind set above is provisional; this call may adjust it to the new matrix.
            CPlotVector::CheckXVarType(nNew, &nKind);
        }
    };
    convert(s.nElementType1, s.sIndexRange1, s.nLength1);
    convert(s.nElementType2, s.sIndexRange2, s.nLength2);
    s.MatrixCode = nNew;
    Spec = s;
    return true;
}

const CMatrixRelations* CMatrixLookUp::StartLookUp(const CVectorSpec& Spec, bool* pbChanged) const
{
    // Cleared before the lookup, so the flag is also defined when a caller returns early.
    if (pbChanged)
        *pbChanged = false;
    return Find(Spec.MatrixCode);
}

bool CMatrixLookUp::SwitchTo(CVectorSpec& Spec, int32_t nTarget, bool* pbChanged)
{
    // The target must both be in the table and be present in the results; otherwise the
    // description stays untouched.
    const CMatrixRelations* pT = Find(nTarget);
    if (!pT || !pT->m_bExists)
        return false;
    if (!SwitchMatrix(Spec, nTarget))
        return false;
    if (pbChanged)
        *pbChanged = true;
    return true;
}

bool CMatrixLookUp::GetAssYvar(CVectorSpec& Spec, bool* pbChanged)
{
    const CMatrixRelations* e = StartLookUp(Spec, pbChanged);
    if (!e)
        return false;
    // A matrix that is already Y, or has no X/Y role, counts as success without a change.
    switch (e->m_nXYType) {
    case 0:
    case 2:
        return true;
    case 1:
        return SwitchTo(Spec, e->m_nXYAss, pbChanged);
    default:
        VCHECK_EXPR(false, "FALSE", "CMatrixLookUp::GetAssYvar");
        return false;
    }
}

bool CMatrixLookUp::GetAssXvar(CVectorSpec& Spec, bool* pbChanged, bool bLoadingWeights, int32_t nXVarMode)
{
    const CMatrixRelations* e = StartLookUp(Spec, pbChanged);
    if (!e)
        return false;
    switch (e->m_nXYType) {
    case 0:
    case 1:
        return true;
    case 2: {
        // Starts with the recorded partner and overrides it where one Y matrix serves several X
        // matrices. From 109, loading weights lead to 107 and otherwise to 108; from kQay, loading
        // weights lead to kWaxPriX in mode 1 and to kWax in the other modes.
        int32_t target = e->m_nXYAss;
        switch (Spec.MatrixCode) {
        case kQay:
            target = !bLoadingWeights ? kPax : (nXVarMode == 1 ? kWaxPriX : kWax);
            break;
        case 109:
            target = bLoadingWeights ? 107 : 108;
            break;
        case 114:
            target = bLoadingWeights ? 112 : 113;
            break;
        case 119:
            target = bLoadingWeights ? 117 : 118;
            break;
        default:
            break;
        }
        return SwitchTo(Spec, target, pbChanged);
    }
    default:
        VCHECK_EXPR(false, "FALSE", "CMatrixLookUp::GetAssXvar");
        return false;
    }
}

bool CMatrixLookUp::GetAssXvar3D(CVectorSpec& Spec, bool* pbChanged, bool bLoadingWeights, int32_t nXVarMode)
{
    const CMatrixRelations* e = StartLookUp(Spec, pbChanged);
    if (!e)
        return false;
    // Only a matrix that is already X is handled here, by swapping between the two weight
    // matrices; everything else follows the ordinary rule.
    if (e->m_nXYType != 1)
        return GetAssXvar(Spec, pbChanged, bLoadingWeights, nXVarMode);
    // The second element kind is set before the switch can still fail, so the work is done on a
    // copy. SwitchMatrix does not convert the two kinds assigned below, so they survive it.
    CVectorSpec s = Spec;
    int32_t target = -1;
    if (Spec.MatrixCode == kWaxPriX) {
        target = kWax;
        s.nElementType2 = VEC_SECXVARS;
    } else if (Spec.MatrixCode == kWax) {
        target = kWaxPriX;
        s.nElementType2 = VEC_PRIXVARS;
    } else {
        return false;
    }
    if (!SwitchTo(s, target, pbChanged))
        return false;
    Spec = s;
    return true;
}

// The member pointers choose the relation, which lets the explained/residual and the
// raw/studentized requests share this code. Only the matrix code changes; element kinds and ranges
// stay, unlike in SwitchTo. Asking for the residual of -11, for example, finds type 1, wants 2 and
// moves to 11 if that matrix exists.
bool CMatrixLookUp::SwitchPair(CVectorSpec& Spec, bool* pbChanged, int32_t CMatrixRelations::*type,
                               int32_t CMatrixRelations::*ass, int32_t nWanted, const char* sTag)
{
    const CMatrixRelations* e = StartLookUp(Spec, pbChanged);
    if (!e)
        return false;
    const int32_t t = e->*type;
    if (t < 0 || t > 2) {
        VCHECK_EXPR(false, "FALSE", sTag);
        return false;
    }
    // Type 0 means there is no counterpart to ask for, and a match means the matrix is already the
    // wanted one; both succeed unchanged.
    if (t == 0 || t == nWanted)
        return true;
    const CMatrixRelations* pT = Find(e->*ass);
    if (!pT || !pT->m_bExists)
        return false;
    Spec.MatrixCode = e->*ass;
    if (pbChanged)
        *pbChanged = true;
    return true;
}

bool CMatrixLookUp::GetAssExpVar(CVectorSpec& Spec, bool* pbChanged)
{
    return SwitchPair(Spec, pbChanged, &CMatrixRelations::m_nExpResType, &CMatrixRelations::m_nExpResAss, 1,
                      "CMatrixLookUp::GetAssExpVar");
}

bool CMatrixLookUp::GetAssResVar(CVectorSpec& Spec, bool* pbChanged)
{
    return SwitchPair(Spec, pbChanged, &CMatrixRelations::m_nExpResType, &CMatrixRelations::m_nExpResAss, 2,
                      "CMatrixLookUp::GetAssResVar");
}

bool CMatrixLookUp::GetAssYRes(CVectorSpec& Spec, bool* pbChanged)
{
    return SwitchPair(Spec, pbChanged, &CMatrixRelations::m_nYResType, &CMatrixRelations::m_nYResAss, 1,
                      "CMatrixLookUp::GetAssYRes");
}

bool CMatrixLookUp::GetAssStudRes(CVectorSpec& Spec, bool* pbChanged)
{
    return SwitchPair(Spec, pbChanged, &CMatrixRelations::m_nYResType, &CMatrixRelations::m_nYResAss, 2,
                      "CMatrixLookUp::GetAssStudRes");
}

// Works like SwitchPair, but the partner must also carry the validation code nCode: 1 for
// calibration, 3 for validation. From matrix 12, a calibration request moves to 11 only if 11
// exists with code 1.
bool CMatrixLookUp::GetAssCalVal(CVectorSpec& Spec, bool* pbChanged, int32_t nWanted, int32_t nCode,
                                 const char* sTag1, const char* sTag2)
{
    const CMatrixRelations* e = StartLookUp(Spec, pbChanged);
    if (!e)
        return false;
    const int32_t t = e->m_nCalValType;
    if (t < 0 || t > 2) {
        VCHECK_EXPR(false, "FALSE", sTag2);
        return false;
    }
    if (t == 0 || t == nWanted)
        return true;
    const CMatrixRelations* pT = Find(e->m_nCalValAss);
    if (!pT)
        return false;
    // A partner that does not qualify leaves the matrix code alone, yet the method still returns
    // true, so only pbChanged tells whether a switch took place.
    if (pT->m_bExists && pT->m_nValCalCode == nCode) {
        Spec.MatrixCode = e->m_nCalValAss;
        if (pbChanged)
            *pbChanged = true;
    } else if (pT->m_nValCalCode != 5) {
        VCHECK_EXPR(false, "pMRass->m_nValCalCode == 5", sTag1);
    }
    return true;
}

bool CMatrixLookUp::GetAssCal(CVectorSpec& Spec, bool* pbChanged)
{
    return GetAssCalVal(Spec, pbChanged, 1, 1, "CMatrixLookUp::GetAssCal 1", "CMatrixLookUp::GetAssCal 2");
}

bool CMatrixLookUp::GetAssVal(CVectorSpec& Spec, bool* pbChanged)
{
    return GetAssCalVal(Spec, pbChanged, 2, 3, "CMatrixLookUp::GetAssVal 1", "CMatrixLookUp::GetAssVal 2");
}

bool CMatrixLookUp::HasType(const CVectorSpec& Spec, int32_t CMatrixRelations::*type, int32_t nType) const
{
    // A matrix without an entry has no type, so every query on it is false. Existence in the
    // results is not considered.
    const CMatrixRelations* e = Find(Spec.MatrixCode);
    return e && e->*type == nType;
}

bool CMatrixLookUp::IsCalMatrix(const CVectorSpec& Spec) const
{
    return HasType(Spec, &CMatrixRelations::m_nCalValType, 1);
}
bool CMatrixLookUp::IsValMatrix(const CVectorSpec& Spec) const
{
    return HasType(Spec, &CMatrixRelations::m_nCalValType, 2);
}
bool CMatrixLookUp::IsXMatrix(const CVectorSpec& Spec) const
{
    // Not the opposite of IsYMatrix: a matrix with X/Y type 0 answers false to both.
    return HasType(Spec, &CMatrixRelations::m_nXYType, 1);
}
bool CMatrixLookUp::IsYMatrix(const CVectorSpec& Spec) const
{
    return HasType(Spec, &CMatrixRelations::m_nXYType, 2);
}
bool CMatrixLookUp::IsYResMatrix(const CVectorSpec& Spec) const
{
    return HasType(Spec, &CMatrixRelations::m_nYResType, 1);
}
bool CMatrixLookUp::IsStudResMatrix(const CVectorSpec& Spec) const
{
    return HasType(Spec, &CMatrixRelations::m_nYResType, 2);
}
