/*
 * Assigns weights to selected variables, working on copies until the dialog is confirmed. The
 * constructor fills two parallel vectors, m_anVarNo and m_aWeights, with one entry per row. A pick
 * arrives as text through ValidatePick or as rows through OnListSelection, and OnUpdate gives the
 * picked rows a new weight. Passify also reaches the terms built from a picked variable and
 * derives the weight from the variances of other variables. OnOK checks pending fields, copies the
 * rows to the source and stores the constants and method in the user's context.
 */
#include "options/WeightsDlg.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "numeric/Text.h"
#include "options/EditChecks.h"
#include "platform/UserHooks.h"
#include "sets/InteractionTermSet.h"
#include "store/Directory.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr float kEditMin = -100000.0f, kEditMax = 100000.0f;
constexpr int kEditDecimals = 2;
const char* const kNotAll = "It is not possible to passify all Variables";
const char* const kNoVariance =
    "It is not possible to passify the selected Variables: the variables that stay unpassified have no "
    "variance.";

// Ends the wait cursor on early returns too. Copying is off because a copy would end the cursor
// twice for one begin.
struct WaitCursor {
    WaitCursor() { plat::Hooks().BeginWaitCursor(); }
    ~WaitCursor() { plat::Hooks().EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string Two(float f)
{
    return FormatFloat(f, 1, 2);
}

/// Sample variance (divisor n - 1) of the present values; false with fewer than two.
bool Variance(const std::vector<float>& values, double* pVar)
{
    // The mean comes first, then the squared deviations, both in double. The values 1, 2, 3 and a
    // missing one give n = 3, mean 2, ss = 2 and a variance of 2 / 2 = 1. On a false result *pVar
    // is not written.
    double sum = 0;
    int64_t n = 0;
    for (float v : values) {
        if (!IsMiss(v)) {
            sum += v;
            ++n;
        }
    }
    if (n < 2) {
        return false;
    }
    const double mean = sum / static_cast<double>(n);
    double ss = 0;
    for (float v : values) {
        if (!IsMiss(v)) {
            ss += (v - mean) * (v - mean);
        }
    }
    *pVar = ss / static_cast<double>(n - 1);
    return true;
}

} // namespace

// The functions capture a pointer to raw, not a copy, so raw must outlive the table. Numbers out
// of range give an empty name, code 0 or an empty column.
SWeightsTable SWeightsTable::FromRawData(const CRawData& raw)
{
    SWeightsTable t;
    t.nNumVar = raw.GetNumVar();
    const CRawData* p = &raw;
    t.colName = [p](int32_t n) {
        const CMatrix* m = p->GetRawDataMatrix();
        if (m == nullptr || n < 1 || static_cast<size_t>(n) > m->GetColNames().size() ||
            !m->GetColNames()[static_cast<size_t>(n) - 1]) {
            return std::string();
        }
        return m->GetColNames()[static_cast<size_t>(n) - 1]->GetName();
    };
    t.colWeightCode = [p](int32_t n) {
        const CVarProps* props = n >= 1 && n <= p->GetNumVar() ? p->GetXVarProps(n) : nullptr;
        return props != nullptr ? props->GetWeight().GetCode() : 0;
    };
    t.column = [p](int32_t n) {
        std::vector<float> v;
        const CMatrix* m = p->GetRawDataMatrix();
        if (m == nullptr || n < 1 || n > m->GetWidth()) {
            return v;
        }
        v.reserve(static_cast<size_t>(m->GetHeight()));
        for (int32_t r = 0; r < m->GetHeight(); ++r) {
            // Variable n counts from 1 relative to the start column: with a start column of 5,
            // variable 3 is read from column 7.
            v.push_back(m->GetValue(m->GetStartCol() + n - 1, m->GetStartRow() + r, m->GetStartPln()));
        }
        return v;
    };
    return t;
}

// Null sets are replaced by an empty member set, so later code can use the pointers untested; a
// null source gives a dialog without rows. The objects passed by pointer must outlive the dialog.
CWeightsDlg::CWeightsDlg(SWeightsTable table, const CSet* pSet, const CSet* pKeepOutSet,
                         const CSet* pSelectedVar, IWeightsSource* pSource, CDirectory* pCurUserContextDir,
                         int nMode)
    : m_Table(std::move(table)), m_pSet(pSet), m_pKeepOutSet(pKeepOutSet), m_pSelectedVar(pSelectedVar),
      m_pSource(pSource), m_pContext(pCurUserContextDir), m_nMode(nMode)
{
    if (!VCHECK_EXPR(pSet != nullptr, "pSet != NULL", "CWeightsDlg::CWeightsDlg 2")) {
        m_pSet = &m_Empty;
    }
    if (!VCHECK_EXPR(pKeepOutSet != nullptr, "pKeepOutSet != NULL", "CWeightsDlg::CWeightsDlg 3")) {
        m_pKeepOutSet = &m_Empty;
    }
    if (!VCHECK_EXPR(pSelectedVar != nullptr, "pSelectedVar != NULL", "CWeightsDlg::CWeightsDlg 4")) {
        m_pSelectedVar = &m_Empty;
    }
    VCHECK_EXPR(pSource != nullptr, "pVarPropsList != NULL", "CWeightsDlg::CWeightsDlg 5");
    if (VCHECK_EXPR(m_pContext != nullptr, "pCurUserContextDir", "CWeightsDlg::CWeightsDlg 7") &&
        !m_pContext->DirectoryExists(CONTEXT_SECTION)) {
        m_pContext->CreateDirectory(CONTEXT_SECTION);
    }

    WaitCursor wait;
    // One working copy per editable variable that has a property, in ascending order.
    if (m_pSource != nullptr) {
        const int32_t nElements = m_pSource->GetNumOfElements();
        SETPOS pos = m_pSelectedVar->GetHeadPosition();
        while (!pos.IsNull()) {
            const int32_t j = m_pSelectedVar->GetNext(pos);
            // A number beyond the source's elements is skipped silently and gets no row. The two
            // vectors must grow together, as row i is looked up in both.
            if (j < 1 || j > nElements) {
                continue;
            }
            const CWeight* w = m_pSource->GetWeight(j);
            if (!VCHECK_EXPR(w != nullptr, "pWeight != NULL", "CWeightsDlg::OnInitDialog 1")) {
                continue;
            }
            m_anVarNo.push_back(j);
            m_aWeights.emplace_back(w->GetCode(), w->GetA(), w->GetB());
        }
    }

    // The user's last constants and kind.
    float fA = 1.0f;
    float fB = 0.0f;
    float fConst = 1.0f;
    int32_t nMethod = M_ONE;
    // Without a context the start values stand: A = 1, B = 0, constant 1 and M_ONE.
    if (m_pContext != nullptr) {
        m_pContext->GetDirItemFloat(CONTEXT_SECTION, "fConstA", fA);
        m_pContext->GetDirItemFloat(CONTEXT_SECTION, "fConstB", fB);
        m_pContext->GetDirItemFloat(CONTEXT_SECTION, "fConst", fConst);
        m_pContext->GetDirItemInt(CONTEXT_SECTION, "nWeightingMethod", nMethod);
    }
    m_sA = Two(fA);
    m_sB = Two(fB);
    m_sConst = Two(fConst);
    // An unknown stored number falls back to M_ONE, so m_eMethod holds one of the four kinds.
    m_eMethod = nMethod == M_SDEV      ? M_SDEV
                : nMethod == M_CONST   ? M_CONST
                : nMethod == M_PASSIFY ? M_PASSIFY
                                       : M_ONE;
}

// Code 2 with A = 1 and B = 0 reads "1/SDev"; a B other than 0 gives the longer form with the sum
// in brackets.
std::string CWeightsDlg::WeightText(const CWeight& w)
{
    switch (w.GetCode()) {
    case 1:
        // The comparison is by exact bits, so another constant, however near, is shown as a
        // number. A weight can thus read "Passified" without having code 4, the code Passify tests
        // for.
        if (std::bit_cast<uint32_t>(w.GetA()) == 0x33D6BF95u) {
            return "Passified";
        }
        return Two(w.GetA());
    case 2: {
        const std::string a = w.GetA() == 1.0f ? std::string("1") : Two(w.GetA());
        if (w.GetB() == 0.0f) {
            return a + "/SDev";
        }
        return a + "/(SDev+" + Two(w.GetB()) + ")";
    }
    case 3:
        return "???";
    case 4:
        return "Passified";
    default:
        return "0";
    }
}

std::string CWeightsDlg::GetRowText(int32_t nRow) const
{
    if (nRow < 0 || nRow >= GetRowCount()) {
        return {};
    }
    const int32_t j = m_anVarNo[static_cast<size_t>(nRow)];
    const std::string sName = m_pSource != nullptr ? m_pSource->GetName(j) : std::string();
    return std::to_string(m_pSet->GetIndexFromMember(j)) + "|" + sName + "|" +
           WeightText(m_aWeights[static_cast<size_t>(nRow)]);
}

// The binary search relies on m_anVarNo being in ascending order. With {2, 5, 9}, variable 5 gives
// row 1 and variable 6 gives -1.
int32_t CWeightsDlg::RowOfVar(int32_t nVarNo) const
{
    const auto it = std::lower_bound(m_anVarNo.begin(), m_anVarNo.end(), nVarNo);
    return it != m_anVarNo.end() && *it == nVarNo ? static_cast<int32_t>(it - m_anVarNo.begin()) : -1;
}

// The text holds positions in m_pSet, not variable numbers: in the set {3, 7, 9}, position 2 is
// variable 7. Just positions that have a row are passed as legal. On refusal the earlier picked
// rows remain.
bool CWeightsDlg::ValidatePick()
{
    // Positions (in the set) of the editable variables.
    CSet legal;
    for (int32_t j : m_anVarNo) {
        legal.Add(m_pSet->GetIndexFromMember(j));
    }
    CSet positions;
    if (!opt::CheckPositionField(m_sPick, m_pSet->GetSize(), &legal, &positions)) {
        return false;
    }
    m_anPickedRows.clear();
    SETPOS pos = positions.GetHeadPosition();
    while (!pos.IsNull()) {
        const int32_t row = RowOfVar(m_pSet->GetMemberFromIndex(positions.GetNext(pos)));
        if (row >= 0) {
            m_anPickedRows.push_back(row);
        }
    }
    std::sort(m_anPickedRows.begin(), m_anPickedRows.end());
    return true;
}

// The reverse of ValidatePick: rows become positions and then interval text, so that a later check
// of m_sPick can find the same rows. Rows out of range are ignored.
void CWeightsDlg::OnListSelection(const std::vector<int32_t>& anRows)
{
    CSet positions;
    m_anPickedRows.clear();
    for (int32_t r : anRows) {
        if (r >= 0 && r < GetRowCount()) {
            positions.Add(m_pSet->GetIndexFromMember(m_anVarNo[static_cast<size_t>(r)]));
            m_anPickedRows.push_back(r);
        }
    }
    std::sort(m_anPickedRows.begin(), m_anPickedRows.end());
    m_sPick = positions.GetIntervalString();
}

void CWeightsDlg::OnAll()
{
    WaitCursor wait;
    std::vector<int32_t> all(static_cast<size_t>(GetRowCount()));
    for (int32_t i = 0; i < GetRowCount(); ++i) {
        all[static_cast<size_t>(i)] = i;
    }
    OnListSelection(all);
}

std::string* CWeightsDlg::EditOf(int nId)
{
    switch (nId) {
    case IDC_EDIT_A:
        return &m_sA;
    case IDC_EDIT_B:
        return &m_sB;
    case IDC_EDIT_CONST:
        return &m_sConst;
    default:
        return nullptr;
    }
}

bool CWeightsDlg::IsEditEnabled(int nId) const
{
    switch (nId) {
    case IDC_EDIT_A:
    case IDC_EDIT_B:
        return m_eMethod == M_SDEV;
    case IDC_EDIT_CONST:
        return m_eMethod == M_CONST;
    default:
        return false;
    }
}

const std::string& CWeightsDlg::GetEditText(int nId) const
{
    // The string is static because a reference to it is returned.
    static const std::string empty;
    const std::string* p = const_cast<CWeightsDlg*>(this)->EditOf(nId);
    return p != nullptr ? *p : empty;
}

void CWeightsDlg::SetEditText(int nId, const std::string& s)
{
    if (std::string* p = EditOf(nId)) {
        *p = s;
    }
}

bool CWeightsDlg::ValidateEdit(int nId)
{
    std::string* p = EditOf(nId);
    if (p == nullptr) {
        return true;
    }
    std::string shown;
    if (!opt::CheckFloatField(*p, kEditDecimals, kEditMin, kEditMax, nullptr, &shown)) {
        return false;
    }
    *p = shown;
    return true;
}

// The pick and the method's constants are checked before any weight is written, so a refusal
// changes no row. M_ONE keeps the starting weight, code 1 with A = 1; M_CONST puts its number into
// A, and M_SDEV uses code 2 with A and B. The result stays in m_aWeights until OnOK.
bool CWeightsDlg::OnUpdate()
{
    WaitCursor wait;
    if (!ValidatePick()) {
        return false;
    }
    const std::vector<int32_t> O = m_anPickedRows;
    if (m_eMethod == M_PASSIFY) {
        if (!O.empty() && static_cast<int32_t>(O.size()) == GetRowCount()) {
            opt::Inform(kNotAll);
            return false;
        }
        CSet T;
        for (int32_t r : O) {
            T.Add(m_anVarNo[static_cast<size_t>(r)]);
        }
        return Passify(T);
    }
    CWeight w(1, 1.0f, 0.0f);
    if (m_eMethod == M_SDEV) {
        float a = 0;
        float b = 0;
        std::string shown;
        if (!opt::CheckFloatField(m_sA, kEditDecimals, kEditMin, kEditMax, &a, &shown) ||
            !opt::CheckFloatField(m_sB, kEditDecimals, kEditMin, kEditMax, &b, &shown)) {
            return false;
        }
        w = CWeight(2, a, b);
    } else if (m_eMethod == M_CONST) {
        float c = 0;
        std::string shown;
        if (!opt::CheckFloatField(m_sConst, kEditDecimals, kEditMin, kEditMax, &c, &shown)) {
            return false;
        }
        w = CWeight(1, c, 0.0f);
    } else if (m_eMethod != M_ONE) {
        return false;
    }
    for (int32_t r : O) {
        m_aWeights[static_cast<size_t>(r)] = CWeight(w.GetCode(), w.GetA(), w.GetB());
    }
    return true;
}

// T holds variable numbers, those above N being terms. No weight changes before the last stage, so
// each refusal leaves the rows as they were.
bool CWeightsDlg::Passify(const CSet& T)
{
    const int32_t N = m_Table.nNumVar;
    // P1: passified rows after the update must leave at least one row unpassified.
    std::vector<bool> willBe(static_cast<size_t>(GetRowCount()), false);
    // A row counts when its working weight already has code 4 or it is picked: of three rows, one
    // at code 4 and the other two picked means refusal. all_of is true for an empty list, so a
    // dialog without rows is refused too.
    for (int32_t i = 0; i < GetRowCount(); ++i) {
        willBe[static_cast<size_t>(i)] = m_aWeights[static_cast<size_t>(i)].GetCode() == 4 ||
                                         T.HasMember(m_anVarNo[static_cast<size_t>(i)]);
    }
    if (std::all_of(willBe.begin(), willBe.end(), [](bool b) { return b; })) {
        opt::Inform(kNotAll);
        return false;
    }

    // P2: the selected terms, by their variables. Term i is variable N + 1 + i.
    const CSet& termOwner = m_pSelectedVar->HasIntSquTerms() ? *m_pSelectedVar : *m_pSet;
    CInteractionTermSet terms;
    termOwner.GetIntSquTerms(&terms);
    const int32_t nTerms = terms.GetNumTerms();
    auto termVars = [&](int32_t i, int32_t* p, int32_t* q) {
        int32_t a = 0;
        int32_t b = 0;
        terms.ISIndexToMainIndices(terms.GetNumMainVars() + 1 + i, &a, &b);
        *p = termOwner.GetMemberFromIndex(a);
        *q = termOwner.GetMemberFromIndex(b);
    };

    // P3: P = terms passified with their main variables; G = rows of those terms.
    CSet P;
    std::vector<int32_t> G;
    SETPOS pos = T.GetHeadPosition();
    while (!pos.IsNull()) {
        const int32_t n = T.GetNext(pos);
        // With N = 10, variable 13 is term 13 - 10 - 1 = 2. A picked term needs no entry in G, as
        // the last stage reaches its row through T.
        if (n > N) {
            if (n - N - 1 < nTerms) {
                P.Add(n);
            }
            continue;
        }
        // A main variable takes along the terms it is part of: picking 4 also passifies the cross
        // term of 4 and 7, provided that term has a row.
        for (int32_t i = 0; i < nTerms; ++i) {
            const int32_t m = N + 1 + i;
            const int32_t row = RowOfVar(m);
            if (row < 0) {
                continue;
            }
            int32_t p = 0;
            int32_t q = 0;
            termVars(i, &p, &q);
            if (p == n || q == n) {
                P.Add(m);
                // When both variables of a term are picked, its row lands here twice and simply
                // gets the same weight again.
                G.push_back(row);
            }
        }
    }

    // P4, P5: the largest variance of the main variables that stay unpassified.
    double fLargest = 0;
    bool bAny = false;
    for (int32_t j : m_anVarNo) {
        if (j > N || T.HasMember(j) || P.HasMember(j) ||
            (m_Table.colWeightCode && m_Table.colWeightCode(j) == 4)) {
            continue;
        }
        double var = 0;
        if (m_Table.column && Variance(m_Table.column(j), &var)) {
            if (!bAny || var > fLargest) {
                fLargest = var;
            }
            bAny = true;
        }
    }
    // The weight shrinks as the largest variance grows: a variance of 4 gives 0.0001 / 4 =
    // 0.000025. The test below refuses a largest variance of 0, as when the remaining columns are
    // constant, and a result that overflows or becomes 0 as a float.
    const float fA = bAny ? static_cast<float>(0.0001 / fLargest) : 0.0f;
    if (!bAny || !(fLargest > 0) || !std::isfinite(fA) || fA <= 0) {
        opt::Inform(kNoVariance);
        return false;
    }

    // P6.
    const CWeight w(4, fA, 0.0f);
    for (int32_t i = 0; i < GetRowCount(); ++i) {
        if (T.HasMember(m_anVarNo[static_cast<size_t>(i)])) {
            m_aWeights[static_cast<size_t>(i)] = CWeight(w.GetCode(), w.GetA(), w.GetB());
        }
    }
    for (int32_t r : G) {
        m_aWeights[static_cast<size_t>(r)] = CWeight(w.GetCode(), w.GetA(), w.GetB());
    }
    return true;
}

// Constants of disabled fields are stored too. OnOK doesn't check those, so a text that
// ParseDouble rejects is stored as 0.
void CWeightsDlg::StoreContext()
{
    if (m_pContext == nullptr) {
        return;
    }
    m_pContext->SetDirItemInt(CONTEXT_SECTION, "nWeightingMethod", static_cast<int32_t>(m_eMethod));
    float f = 0;
    double d = 0;
    f = opt::ParseDouble(m_sA, &d) ? static_cast<float>(d) : 0.0f;
    m_pContext->SetDirItemFloat(CONTEXT_SECTION, "fConstA", f);
    f = opt::ParseDouble(m_sB, &d) ? static_cast<float>(d) : 0.0f;
    m_pContext->SetDirItemFloat(CONTEXT_SECTION, "fConstB", f);
    f = opt::ParseDouble(m_sConst, &d) ? static_cast<float>(d) : 0.0f;
    m_pContext->SetDirItemFloat(CONTEXT_SECTION, "fConst", f);
}

// Writes the working copies into the source's own weights. A pick or constant not yet applied
// through OnUpdate is checked but doesn't become a weight. The field checks run before the first
// write, so a refusal leaves source and context unchanged.
bool CWeightsDlg::OnOK()
{
    // The pending field checks of the enabled fields and the interval text.
    for (int nId : {IDC_EDIT_A, IDC_EDIT_B, IDC_EDIT_CONST}) {
        if (IsEditEnabled(nId) && !ValidateEdit(nId)) {
            return false;
        }
    }
    // An empty pick is let through, so the dialog can be confirmed with nothing picked.
    if (!m_sPick.empty() && !ValidatePick()) {
        return false;
    }
    if (m_pSource != nullptr) {
        for (int32_t i = 0; i < GetRowCount(); ++i) {
            CWeight* w = m_pSource->GetWeight(m_anVarNo[static_cast<size_t>(i)]);
            if (!VCHECK_EXPR(w != nullptr, "pWeight != NULL", "CWeightsDlg::OnOK 1")) {
                continue;
            }
            const CWeight& c = m_aWeights[static_cast<size_t>(i)];
            w->SetCode(c.GetCode());
            w->SetA(c.GetA());
            w->SetB(c.GetB());
        }
    }
    StoreContext();
    return true;
}
