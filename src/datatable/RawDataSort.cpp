// Ordering and reorganising the samples or variables of a selection.

#include "datatable/RawData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "base/ProgressIndicator.h"
#include "platform/Text.h"

#include <algorithm>
#include <numeric>

namespace {

// For a text key fValue still matters: CompareKey uses it to detect equal and missing values
// before it looks at sText.
struct SKey {
    float fValue = 0.0f;
    std::string sText;
    bool bNumeric = true;
};

// The secondary key decides only where the primary keys compare equal.
struct SSortRecord {
    SKey primary;
    SKey secondary;
};

// Compares without regard to case for A-Z only; other bytes compare by unsigned value, so those
// above 127 come after ASCII. "Abc" equals "aBC", and a prefix comes first: "ab" before "abc".
int CompareText(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

/// One key of x against y: the descending sense (negative: x goes first).
int CompareKey(const SKey& x, const SKey& y)
{
    // Written with two less-than tests, and placed first so that two records holding the same
    // missing value tie and fall through to the next key.
    if (!(x.fValue < y.fValue) && !(y.fValue < x.fValue))
        return 0;
    // Missing values go last in descending order. SortRecords negates the result for ascending
    // order, so there they come first.
    if (IsMiss(x.fValue))
        return 1;
    if (IsMiss(y.fValue))
        return -1;
    // Distinct values can still tie here if their texts match apart from case.
    if (!x.bNumeric)
        return -CompareText(x.sText, y.sText);
    return x.fValue < y.fValue ? 1 : -1;
}

int CompareDescending(const SSortRecord& x, const SSortRecord& y)
{
    int c = CompareKey(x.primary, y.primary);
    return c != 0 ? c : CompareKey(x.secondary, y.secondary);
}

// Entry i of the result is the index in recs of the record that belongs at place i. Values 5, 9, 7
// sorted descending give {1, 2, 0}.
CPermutation SortRecords(const std::vector<SSortRecord>& recs, bool bAscending)
{
    CPermutation perm(recs.size());
    std::iota(perm.begin(), perm.end(), 0u);
    std::sort(perm.begin(), perm.end(), [&](uint32_t a, uint32_t b) {
        int c = CompareDescending(recs[a], recs[b]);
        if (bAscending)
            c = -c;
        // Breaking ties by index, after the sign flip, keeps equal records in selection order in
        // both directions and makes the result independent of std::sort not being stable.
        return c != 0 ? c < 0 : a < b;
    });
    return perm;
}

// Lists the members in the set's own iteration order. Member numbers start at 1, which lets 0 mark
// the end.
std::vector<int32_t> Members(const CSet& s)
{
    std::vector<int32_t> v;
    SETPOS pos = s.GetHeadPosition();
    for (int32_t n = s.GetNext(pos); n != 0; n = s.GetNext(pos))
        v.push_back(n);
    return v;
}

} // namespace

// Checks stop at the first failure, so the minimum and maximum are only asked of a set that is not
// empty. nFirst numbers the four tags: 5 gives "-5" to "-8", continuing after the caller's own
// checks.
bool CRawData::CheckSelection(const CSet& sel, int32_t nCount, const char* sOp, int nFirst)
{
    auto tag = [&](int n) { return std::string(sOp) + "-" + std::to_string(n); };
    return VCHECK(sel.GetSize() > 0, tag(nFirst).c_str()) &&
           VCHECK(sel.GetSize() <= nCount, tag(nFirst + 1).c_str()) &&
           VCHECK(sel.GetMin() >= 1, tag(nFirst + 2).c_str()) &&
           VCHECK(sel.GetMax() <= nCount, tag(nFirst + 3).c_str());
}

CPermutation CRawData::SortSamplesByNames(const CSet& ArSams, bool bAscending)
{
    if (!CheckSelection(ArSams, GetNumSam(), "CRawData::SortSamplesByNames", 1))
        return {};
    const CMatrix* m = GetRawDataMatrix();
    std::vector<SSortRecord> recs;
    int32_t i = 0;
    for (int32_t s : Members(ArSams)) {
        std::string name;
        // Without a matrix or a row name the name stays empty, which sorts before any other text
        // in ascending order; if all are empty, the selection order is kept.
        if (m && size_t(s) <= m->GetRowNames().size())
            name = m->GetRowNames()[size_t(s - 1)]->GetName();
        // The running number makes each fValue distinct. With a constant here, CompareKey would
        // report every pair as equal and never reach the names.
        SKey k{float(i++), name, false};
        recs.push_back({k, k});
    }
    return SortRecords(recs, bAscending);
}

// Both key variables must be valid numbers. Passing the same variable twice amounts to sorting on
// one key, with ties left in selection order.
CPermutation CRawData::SortSamplesByValues(const CSet& ArSams, int32_t AnPrimaryKeyVarNo,
                                           int32_t AnSecondaryKeyVarNo, bool bAscending)
{
    const char* t = "CRawData::SortSamplesByValues";
    if (!VCHECK(AnPrimaryKeyVarNo > 0, "CRawData::SortSamplesByValues-1") ||
        !VCHECK(AnPrimaryKeyVarNo <= GetNumVar(), "CRawData::SortSamplesByValues-2") ||
        !VCHECK(AnSecondaryKeyVarNo > 0, "CRawData::SortSamplesByValues-3") ||
        !VCHECK(AnSecondaryKeyVarNo <= GetNumVar(), "CRawData::SortSamplesByValues-4") ||
        !CheckSelection(ArSams, GetNumSam(), t, 5))
        return {};
    std::vector<float> values = ReadValues();
    size_t h = size_t(GetNumSam());
    auto keyOf = [&](int32_t v, int32_t s) {
        const CVarProps& vp = *m_plVarProps[size_t(v - 1)];
        // Values are stored variable by variable. With 10 samples, variable 3 of sample 4 is at 2
        // * 10 + 3 = 23.
        float x = values[size_t(v - 1) * h + size_t(s - 1)];
        SKey k;
        k.fValue = x;
        // Categories are ordered by their text, not by the stored number; fValue keeps that number
        // for the equality and missing tests.
        if (vp.GetDataType() == DT_CATEGORY) {
            k.sText = vp.GetStringFromValue(x);
            k.bNumeric = false;
        } else if (vp.GetVarLevelType() != 3) {
            // A missing value bypasses the conversion so that CompareKey can still recognise it.
            k.fValue = IsMiss(x) ? x : vp.GetFloatFromValue(x);
        }
        return k;
    };
    std::vector<SSortRecord> recs;
    for (int32_t s : Members(ArSams))
        recs.push_back({keyOf(AnPrimaryKeyVarNo, s), keyOf(AnSecondaryKeyVarNo, s)});
    return SortRecords(recs, bAscending);
}

// Groups the selection by set, taking sets in name order, and puts members found in no set last.
// For selection {4, 6, 9} with sets A = {9} and B = {4, 9}, the result is {2, 0, 1}: 9 from A, 4
// from B, then 6.
CPermutation CRawData::SortBySetsImpl(bool bSams, const CSet& ArSel, const CSetList* plSets)
{
    std::string t = bSams ? "CRawData::SortSamplesBySets" : "CRawData::SortVariablesBySets";
    if (!CheckSelection(ArSel, bSams ? GetNumSam() : GetNumVar(), t.c_str(), 1))
        return {};
    auto tag = [&](int n) { return t + "-" + std::to_string(n); };
    CSet unsorted = ArSel;
    const CSetList& cands = plSets ? *plSets : (bSams ? m_plSamSets : m_plVarSets);
    std::vector<const CSet*> ordered;
    for (const auto& s : cands) {
        int32_t ty = s->GetSetType();
        if (s->IsEmpty() || !(ty == SET_ANY || ty == SET_ANYVARS || ty == SET_ANYSAMS))
            continue;
        // Inserting before the first greater name keeps the list sorted, and sets with equal names
        // stay in their given order.
        auto it = std::find_if(ordered.begin(), ordered.end(),
                               [&](const CSet* o) { return o->GetSetName() > s->GetSetName(); });
        ordered.insert(it, s.get());
    }
    int32_t n = ArSel.GetSize();
    CPermutation perm(size_t(n), 0);
    int32_t i = 0;
    for (const CSet* s : ordered)
        for (int32_t mbr : Members(*s)) {
            // Skips members outside the selection as well as those already placed by an earlier
            // set, so a member of several sets is placed once.
            if (!unsorted.HasMember(mbr))
                continue;
            if (!VCHECK(i < n, tag(5).c_str()))
                return perm;
            // The permutation holds positions within the selection from 0, not sample or variable
            // numbers.
            perm[size_t(i++)] = uint32_t(ArSel.GetIndexFromMember(mbr) - 1);
            unsorted.Remove(mbr);
        }
    VCHECK(n - i == unsorted.GetSize(), tag(6).c_str());
    for (int32_t mbr : Members(unsorted)) {
        if (!VCHECK(i < n, tag(7).c_str()))
            return perm;
        perm[size_t(i++)] = uint32_t(ArSel.GetIndexFromMember(mbr) - 1);
    }
    return perm;
}

CPermutation CRawData::SortSamplesBySets(const CSet& ArSams, const CSetList* plSets)
{
    return SortBySetsImpl(true, ArSams, plSets);
}

CPermutation CRawData::SortVariablesBySets(const CSet& ArVars, const CSetList* plSets)
{
    return SortBySetsImpl(false, ArVars, plSets);
}

// Reverses positions within the selection, whatever the member numbers: three samples give {2, 1,
// 0}.
CPermutation CRawData::ReverseSamOrder(const CSet& ArSams)
{
    if (!CheckSelection(ArSams, GetNumSam(), "CRawData::ReverseSamOrder", 1))
        return {};
    CPermutation p(size_t(ArSams.GetSize()));
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = uint32_t(p.size() - 1 - i);
    return p;
}

CPermutation CRawData::ReverseVarOrder(const CSet& ArVars)
{
    if (!CheckSelection(ArVars, GetNumVar(), "CRawData::ReverseVarOrder", 1))
        return {};
    CPermutation p(size_t(ArVars.GetSize()));
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = uint32_t(p.size() - 1 - i);
    return p;
}

void CRawData::ReorganiseSams(const CSet& ArSams, const CPermutation& rPermutation)
{
    ReorganiseImpl(true, ArSams, rPermutation);
}

void CRawData::ReorganiseVars(const CSet& ArVars, const CPermutation& rPermutation)
{
    ReorganiseImpl(false, ArVars, rPermutation);
}

// Moves the selected vectors among the places the selection occupies; all others stay put. Values,
// names, property records and sets are prepared or moved with the same order table.
void CRawData::ReorganiseImpl(bool bSams, const CSet& ArSel, const CPermutation& rPermutation)
{
    std::string t = bSams ? "CRawData::ReorganiseSams-" : "CRawData::ReorganiseVars-";
    int32_t nCount = bSams ? GetNumSam() : GetNumVar();
    if (!VCHECK(!ArSel.IsEmpty() && ArSel.GetMin() >= 1 && ArSel.GetMax() <= nCount, (t + "1").c_str()))
        return;
    int32_t n = ArSel.GetSize();
    std::vector<bool> seen(size_t(n), false);
    // Accepts only a true permutation: the right length, each entry below n, no repeats. The
    // length is tested before seen is indexed, and the moves of property records below rely on no
    // vector being used twice.
    bool bPerm = int32_t(rPermutation.size()) == n;
    for (uint32_t e : rPermutation) {
        if (!bPerm || e >= uint32_t(n) || seen[e]) {
            bPerm = false;
            break;
        }
        seen[e] = true;
    }
    if (!VCHECK(bPerm, (t + "2").c_str()))
        return;
    CMatrix* old = GetRawDataMatrix();
    if (!old || !VCHECK(old->GetDataStorage() != MDS_DATAFILE, (t + "3").c_str()))
        return;

    int32_t w = old->GetWidth(), h = old->GetHeight();
    CProgressIndicator progress(int(std::min<int64_t>(int64_t((bSams ? w : h) + 2) * n, INT32_MAX)),
                                bSams ? "Reorganising samples" : "Reorganising variables", false);
    std::vector<int32_t> sel = Members(ArSel);
    // order[v] = the old index (from 0) of the vector that stands at index v afterwards.
    std::vector<int32_t> order(static_cast<size_t>(nCount));
    for (int32_t i = 0; i < nCount; ++i)
        order[size_t(i)] = i;
    // Selection {2, 5, 7} with permutation {2, 0, 1} sets order[1] = 6, order[4] = 1 and order[6]
    // = 4, so vector 7 lands at place 2, vector 2 at 5 and vector 5 at 7.
    for (int32_t i = 0; i < n; ++i)
        order[size_t(sel[size_t(i)] - 1)] = sel[rPermutation[size_t(i)]] - 1;

    std::vector<float> values = ReadValues();
    // A separate buffer is needed, since permuting in place would overwrite values still to be
    // read.
    std::vector<float> block(values.size());
    for (int32_t c = 0; c < w; ++c)
        for (int32_t r = 0; r < h; ++r) {
            int32_t oc = bSams ? c : order[size_t(c)];
            int32_t orow = bSams ? order[size_t(r)] : r;
            block[size_t(c) * size_t(h) + size_t(r)] = values[size_t(oc) * size_t(h) + size_t(orow)];
        }
    progress.Tick(int(std::min<int64_t>(int64_t(w) * h, INT32_MAX)));
    auto permuted = [&](const CNameList& list) {
        CNameList out;
        // An empty name list stays empty; otherwise it needs an entry for each of the nCount
        // vectors.
        if (!list.empty())
            for (int32_t i = 0; i < nCount; ++i)
                out.push_back(std::make_unique<CName>(*list[size_t(order[size_t(i)])]));
        return out;
    };
    CNameList colNames = bSams ? CopyNameList(old->GetColNames()) : permuted(old->GetColNames());
    CNameList rowNames = bSams ? permuted(old->GetRowNames()) : CopyNameList(old->GetRowNames());
    auto pNew = BuildValueMatrix(block, w, h, std::move(colNames), std::move(rowNames));

    // Each user set member m becomes the number at which its vector now stands.
    std::vector<uint32_t> map(static_cast<size_t>(nCount));
    for (int32_t i = 0; i < nCount; ++i)
        map[size_t(i)] = uint32_t(order[size_t(i)] + 1);
    CSetList& list = bSams ? m_plSamSets : m_plVarSets;
    CSetList sets;
    // Works on copies, so the member list is untouched until the new one is complete. Sets that
    // fail the test below are carried over unchanged, in the same list position.
    for (const auto& s : list) {
        auto c = std::make_unique<CSet>(*s);
        if (IsTableUserSet(*c) && !c->IsEmpty())
            c->Remap(map);
        sets.push_back(std::move(c));
    }

    // The table's own lists are replaced from here on, after the new matrix and sets have been
    // built from the old state.
    if (bSams) {
        CSamPropsList recs(static_cast<size_t>(nCount));
        for (int32_t i = 0; i < nCount; ++i)
            recs[size_t(i)] = std::move(m_plSamProps[size_t(order[size_t(i)])]);
        m_plSamProps = std::move(recs);
    } else {
        CVarPropsList recs(static_cast<size_t>(nCount));
        for (int32_t i = 0; i < nCount; ++i)
            recs[size_t(i)] = std::move(m_plVarProps[size_t(order[size_t(i)])]);
        m_plVarProps = std::move(recs);
    }
    m_plMatrices.front() = std::move(pNew);
    list = std::move(sets);
    // Comes last, when matrix, property records and sets have all been replaced.
    FinishReshape();
}
