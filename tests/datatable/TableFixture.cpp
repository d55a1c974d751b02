/*
 * Checks and snapshots that the data table tests share. TableInvariants compares the value matrix
 * with the table's counts, names, sets and column pointers, and hands three-way tables on to a
 * further check. ShapeAndSets and AllValues turn a table into lists that can be taken before an
 * operation and compared after it. TransformInvariants joins both: the table must be consistent
 * and its snapshot unchanged, while the values themselves are left to SameValues.
 */
#include "TableFixture.h"

#include "base/Codes.h"
#include "datatable/Raw3DData.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace dt_test {

IMPLEMENT_SERIAL(CTestEvent, CDataTransEvent, 1)

std::string SetText(CRawData& t, bool bVars, const char* name)
{
    CSet* p = bVars ? t.GetVarSet(name) : t.GetSamSet(name);
    // A missing set gives a text no interval can equal, so a test fails with a readable message
    // instead of using a null pointer.
    return p ? p->GetIntervalString() : std::string("<none>");
}

namespace {

/// A three-way table: width P x max(S, 1), height N x max(T, 1), at most one of S and T, and the
/// predefined three-way sets of its layout (and none of the other) covering the counts.
::testing::AssertionResult ThreeWayInvariants(const CRawData& t)
{
    const auto* p = dynamic_cast<const CRaw3DData*>(&t);
    // A table that isn't three-way has nothing to check here and passes.
    if (!p)
        return ::testing::AssertionSuccess();
    // 64-bit, so that the products below can't overflow on bad counts.
    const int64_t P = p->GetNumPriVars(), S = p->GetNumSecVars(), N = p->GetNumPriSams(),
                  T = p->GetNumSecSams();
    if (S != 0 && T != 0)
        return ::testing::AssertionFailure() << "both S " << S << " and T " << T;
    // A count of 0 means that the mode is not used and multiplies as 1: P = 3 with S = 4 needs 12
    // variables, P = 3 with S = 0 needs 3.
    if (P * std::max<int64_t>(S, 1) != t.GetNumVar() || N * std::max<int64_t>(T, 1) != t.GetNumSam())
        return ::testing::AssertionFailure() << "counts P " << P << " S " << S << " N " << N << " T " << T
                                             << " for " << t.GetNumVar() << " x " << t.GetNumSam();
    // Returns an empty string when the list is right, otherwise what is wrong. For n > 0 there
    // must be one set of the type covering 1 to n; for n = 0 there must be none.
    auto count = [](const CSetList& list, int32_t nType, int64_t n) -> std::string {
        int nFound = 0;
        for (const auto& s : list)
            if (s->GetSetType() == nType) {
                ++nFound;
                // A single element is written "1", not "1-1".
                std::string want = n == 1 ? "1" : "1-" + std::to_string(n);
                if (n > 0 && s->GetIntervalString() != want)
                    return "set type " + std::to_string(nType) + " is " + s->GetIntervalString();
            }
        if (nFound != (n > 0 ? 1 : 0))
            return "set type " + std::to_string(nType) + " found " + std::to_string(nFound) + " times";
        return "";
    };
    // The two flags can't both be true. Passing 0 for the layout not in use makes count() demand
    // that its sets are absent.
    const bool bOV2 = S > 0 && T == 0, bO2V = T > 0 && S == 0;
    for (const std::string& e : {count(t.GetVarSets(), SET_ALLPRIVARS, bOV2 ? P : 0),
                                 count(t.GetVarSets(), SET_ALLSECVARS, bOV2 ? S : 0),
                                 count(t.GetSamSets(), SET_ALLPRISAMS, bO2V ? N : 0),
                                 count(t.GetSamSets(), SET_ALLSECSAMS, bO2V ? T : 0)})
        if (!e.empty())
            return ::testing::AssertionFailure() << e;
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult TableInvariants(const CRawData& t)
{
    const CMatrix* m = t.GetRawDataMatrix();
    if (!m)
        return ::testing::AssertionFailure() << "no value matrix";
    if (m->GetWidth() != t.GetNumVar())
        return ::testing::AssertionFailure()
               << "width " << m->GetWidth() << " != variables " << t.GetNumVar();
    if (m->GetHeight() != t.GetNumSam())
        return ::testing::AssertionFailure()
               << "height " << m->GetHeight() << " != samples " << t.GetNumSam();
    // Names are optional as a whole: an empty list is fine, a partly filled one is not.
    if (!m->GetColNames().empty() && int32_t(m->GetColNames().size()) != t.GetNumVar())
        return ::testing::AssertionFailure() << "column names";
    if (!m->GetRowNames().empty() && int32_t(m->GetRowNames().size()) != t.GetNumSam())
        return ::testing::AssertionFailure() << "row names";
    // Checks one set list against its count n and returns an empty string if it holds: one all-set
    // that covers 1 to n, and user sets that stay inside that range.
    auto checkList = [](const CSetList& list, int32_t nAllType, int32_t n, const char* what) -> std::string {
        int nAll = 0;
        for (const auto& s : list) {
            if (s->GetSetType() == nAllType) {
                ++nAll;
                if (s->GetIntervalString() != "1-" + std::to_string(n) &&
                    !(n == 1 && s->GetIntervalString() == "1"))
                    return std::string(what) + " all-set is " + s->GetIntervalString();
            }
            // An empty user set is passed over before its smallest and largest member are asked
            // for.
            if (CRawData::IsTableUserSet(*s) && !s->IsEmpty() && (s->GetMin() < 1 || s->GetMax() > n))
                return std::string(what) + " user set " + s->GetSetName() + " = " + s->GetIntervalString();
        }
        return nAll == 1 ? "" : std::string(what) + " all-sets: " + std::to_string(nAll);
    };
    std::string e = checkList(t.GetSamSets(), SET_ALLSAMS, t.GetNumSam(), "sample");
    if (e.empty())
        e = checkList(t.GetVarSets(), SET_ALLVARS, t.GetNumVar(), "variable");
    if (!e.empty())
        return ::testing::AssertionFailure() << e;
    if (auto r = ThreeWayInvariants(t); !r)
        return r;
    const float* buf = m->GetDataBuf();
    for (size_t i = 0; i < t.GetVarPropsList().size(); ++i) {
        const float* p = t.GetVarPropsList()[i]->GetColData();
        // Values lie variable by variable, so with 3 samples the third variable (i = 2) starts at
        // buf + 6. A null pointer is accepted; one that is set while there is no buffer is not.
        if (p && (!buf || p != buf + i * size_t(m->GetHeight())))
            return ::testing::AssertionFailure() << "stale data pointer of variable " << i + 1;
    }
    return ::testing::AssertionSuccess();
}

// The order fixes the cell numbers SameValues reports: samples run fastest, so with 3 samples cell
// 7 is variable 3, sample 2.
std::vector<float> AllValues(const CRawData& t)
{
    std::vector<float> v;
    for (int var = 1; var <= t.GetNumVar(); ++var)
        for (int sam = 1; sam <= t.GetNumSam(); ++sam)
            v.push_back(Value(t, var, sam));
    return v;
}

::testing::AssertionResult SameValues(const std::vector<float>& before, const std::vector<float>& after)
{
    if (before.size() != after.size())
        return ::testing::AssertionFailure()
               << before.size() << " cells before, " << after.size() << " after";
    // Compares bits, not numbers: a NaN equals the same NaN, and 0 differs from -0.
    for (size_t i = 0; i < before.size(); ++i)
        if (std::memcmp(&before[i], &after[i], sizeof(float)) != 0)
            return ::testing::AssertionFailure()
                   << "cell " << i << " was " << before[i] << ", is " << after[i];
    return ::testing::AssertionSuccess();
}

// Writes the table apart from its values as lines of text. The addresses of the matrix and of the
// property objects are included, so replacing one of them by an equal object counts as a change.
std::vector<std::string> ShapeAndSets(const CRawData& t)
{
    std::vector<std::string> out;
    auto line = [&out](auto&&... parts) {
        std::ostringstream os;
        ((os << parts << ' '), ...);
        out.push_back(os.str());
    };
    const CMatrix* m = t.GetRawDataMatrix();
    // Without a matrix the snapshot is this one line, which differs from that of a table that has
    // one.
    if (!m) {
        out.push_back("no value matrix");
        return out;
    }
    line("matrix", static_cast<const void*>(m), m->GetWidth(), m->GetHeight(), m->GetDepth(),
         m->GetDataStorage(), m->GetStartCol(), m->GetStartRow(), m->GetStartPln());
    for (const auto* list : {&m->GetColNames(), &m->GetRowNames(), &m->GetPlnNames()}) {
        std::string names;
        for (const auto& n : *list)
            names += n->GetName() + "|";
        line("names", names);
    }
    for (const auto& p : t.GetVarPropsList())
        line("var", static_cast<const void*>(p.get()), p->GetVarType(), p->GetDataType(),
             p->GetVarLevelType(), p->GetNumLevels(), p->IsKeptOut(), p->GetWeight().GetCode(),
             p->GetFormatString());
    for (const auto& p : t.GetSamPropsList())
        line("sam", static_cast<const void*>(p.get()), p->GetTestSampleCode(), p->GetCrossValSegment(),
             p->GetSampleType(), p->IsKeptOut(), p->GetWeight().GetCode());
    auto sets = [&](const CSetList& list, const char* what) {
        for (const auto& s : list) {
            std::string terms;
            for (uint32_t e : s->GetVarInteractions().GetTermArray())
                terms += std::to_string(e) + ",";
            line(what, s->GetSetName(), s->GetSetType(), s->GetIntervalString(), terms);
        }
    };
    sets(t.GetSamSets(), "samset");
    sets(t.GetVarSets(), "varset");
    line("defaults", t.GetDefSamSet(), t.GetDefXVarSet(), t.GetDefYVarSet());
    return out;
}

::testing::AssertionResult TransformInvariants(const std::vector<std::string>& before, const CRawData& t)
{
    // Consistency comes first, so a broken table is reported as such and not as a changed line.
    if (auto r = TableInvariants(t); !r)
        return r;
    std::vector<std::string> now = ShapeAndSets(t);
    for (size_t i = 0; i < std::max(before.size(), now.size()); ++i) {
        const std::string a = i < before.size() ? before[i] : "<none>";
        const std::string b = i < now.size() ? now[i] : "<none>";
        if (a != b)
            return ::testing::AssertionFailure() << "was: " << a << "\nis:  " << b;
    }
    return ::testing::AssertionSuccess();
}

} // namespace dt_test
