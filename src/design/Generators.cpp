/*
 * Works with the generator words of a fractional two-level design: it finds which variables each
 * word alone holds, writes words as texts, and multiplies them out into the defining relation.
 * CGeneratorSet answers resolution and confounding questions by building a fresh CDefRelationSet
 * on each call, so nothing is cached and a changed set needs no refresh. CDefRelationSet then
 * groups effects into chains of aliases. CFracDsgGenerators holds a fixed table of ready sets,
 * which Initialize must fill before the getters return anything but null or 0. Multiplying two
 * words cancels the variables they share, and most of the methods rest on that.
 */
#include "design/Generators.h"

#include "base/Assert.h"

#include <new>

// --- CGeneratorSet ----------------------------------------------------------------------------------

CVarWord CGeneratorSet::GetUniqueVars(const_iterator pos) const
{
    // Collects the variables of all other generators and subtracts them from this one. For the set
    // ABD, ACE the first generator shares only A, so its unique variables are B and D. The
    // generator is told from the others by its position, so two equal words cancel each other's
    // unique variables.
    auto uniqueOf = [this](const_iterator g) {
        CVarWord others;
        for (auto it = begin(); it != end(); ++it)
            if (it != g)
                others = others | *it;
        CVarWord w = *g - others;
        // The sign is set to plus because the result is used as a plain set of variables, whatever
        // sign the generator carries.
        w.Sign = 1;
        return w;
    };
    if (pos != end())
        return uniqueOf(pos);
    CVarWord all;
    for (auto it = begin(); it != end(); ++it)
        all = all | uniqueOf(it);
    all.Sign = 1;
    return all;
}

// A generator without a unique variable adds nothing, so the result can hold fewer variables than
// there are generators. For ABD, ACE the unique variables are BD and CE, and their last ones give
// D and E.
CVarWord CGeneratorSet::GetGeneratedVars() const
{
    CVarWord gen;
    for (auto it = begin(); it != end(); ++it) {
        const CVarWord u = GetUniqueVars(it);
        if (u.GetLength() > 0)
            gen = gen | u.GetLastVar();
    }
    gen.Sign = 1;
    return gen;
}

CVarWord CGeneratorSet::GetGenerator(const CVarWord& AVariable) const
{
    CVarWord result;
    bool bFound = false;
    for (const CVarWord& w : *this) {
        // Only the word that contains the variable matters. Multiplying it by the variable cancels
        // that variable: ABCD times D leaves ABC. With no such word the result stays a default
        // word.
        if (!w.HasVariables(AVariable))
            continue;
        // The variable should sit in one generator only. If a second one has it, the check reports
        // this and the later generator replaces the earlier result.
        VCHECK(!bFound, "CGeneratorSet::GetGenerator()");
        result = w * AVariable;
        bFound = true;
    }
    return result;
}

void CGeneratorSet::BuildGeneratorStrings(std::vector<std::string>* ApsGenStrings) const
{
    if (!VCHECK(ApsGenStrings != nullptr, "CGeneratorSet::BuildGeneratorStrings(),1"))
        return;
    ApsGenStrings->clear();
    const CVarWord gen = GetGeneratedVars();
    // GetNextVar starts from -1 and steps upward through the word, which gives the ascending
    // order. Each variable here is unique to one generator, so GetGenerator finds a single match.
    // For ABD, ACE the texts are "D=AB" and "E=AC".
    for (int32_t v = -1; gen.GetNextVar(&v);) {
        const CVarWord one(v);
        std::string s = one.GetVarString();
        s += "=";
        s += GetGenerator(one).GetVarString();
        ApsGenStrings->push_back(std::move(s));
    }
}

std::unique_ptr<CDefRelationSet> CGeneratorSet::CreateDefRelationSet() const
{
    auto rel = std::make_unique<CDefRelationSet>();
    GenerateInteractions(rel.get(), -1);
    return rel;
}

std::unique_ptr<CConfPatt> CGeneratorSet::CalcConfPattern(int32_t nVars, int32_t nOrder) const
{
    auto rel = CreateDefRelationSet();
    // With no variables an empty word is passed, since the range 0 to nVars - 1 would end at -1.
    return rel->CalcConfPattern(nVars > 0 ? CVarWord(0, nVars - 1) : CVarWord(), nOrder);
}

int32_t CGeneratorSet::CalcResolution() const
{
    // The products count as well as the generators: ABCD and ABCE alone have four letters each,
    // but their product DE has two, so the resolution is 2.
    return CreateDefRelationSet()->GetMinLength();
}

void CGeneratorSet::DeleteVariable(const CVarWord& AVariable)
{
    if (!VCHECK(AVariable.GetLength() == 1, "CGeneratorSet::DeleteVariable(),1"))
        return;
    auto contains = [&](const CVarWord& w) { return w.HasVariables(AVariable); };
    bool bAny = false;
    for (const CVarWord& w : *this)
        bAny = bAny || contains(w);
    if (bAny) {
        // If the variable is unique to one generator, that word can simply be dropped. Otherwise
        // the set is first rewritten so that only one word still holds it.
        if (!GetUniqueVars().HasVariables(AVariable)) {
            // The first word with the variable becomes the pivot, and bAny guarantees that the
            // search finds one. Each later word with the variable is multiplied by it, which
            // cancels the variable there. Deleting A from ABD, ACE turns ACE into BCDE; the pivot
            // ABD is then removed and BCDE remains.
            auto g1 = begin();
            while (g1 != end() && !contains(*g1))
                ++g1;
            for (auto it = std::next(g1); it != end(); ++it)
                if (contains(*it))
                    *it = *it * *g1;
        }
        VCHECK(GetUniqueVars().HasVariables(AVariable), "CGeneratorSet::DeleteVariable(),2");
        for (auto it = begin(); it != end(); ++it)
            if (contains(*it)) {
                // The loop ends right after the removal because the iterator must not be used
                // again, and only the pivot still held the variable.
                RemoveAt(it);
                break;
            }
        for (const CVarWord& w : *this)
            if (!VCHECK(!contains(w), "CGeneratorSet::DeleteVariable(),3"))
                break;
    }
    // The base class runs even when no generator had the variable, so the set itself always hears
    // of the deletion.
    CVarWordSet::DeleteVariable(AVariable);
}

// --- CDefRelationSet --------------------------------------------------------------------------------

int32_t CDefRelationSet::GetNumGenerators() const
{
    // A relation built from k independent generators has 2^k - 1 words, and that number takes
    // exactly k bits. An empty relation gives 0.
    int32_t n = GetCount(), k = 0;
    while (n > 0) {
        ++k;
        n >>= 1;
    }
    return k;
}

std::unique_ptr<CConfPatt> CDefRelationSet::CalcConfPattern(const CVarWord& AConfVars, int32_t nOrder) const
{
    VCHECK(AConfVars.HasVariables(GetSuperVarSet()), "CDefRelationSet::CalcConfPattern(),1");
    const int32_t n = AConfVars.GetLength();
    const int32_t nNumGenerators = GetNumGenerators();
    VCHECK(nNumGenerators >= 0, "CDefRelationSet::CalcConfPattern(),2");
    // Upper bound for the number of chains: 5 variables and 2 generators allow 2^3 - 1 = 7. Where
    // the shift would be negative or reach 63, INT64_MAX switches the bound off.
    const int64_t nNumPoints = n - nNumGenerators >= 0 && n - nNumGenerators < 63
                                   ? (int64_t(1) << (n - nNumGenerators)) - 1
                                   : INT64_MAX;
    // An order of 0 or less, or one above the number of variables, means no limit, so effects up
    // to all n variables are taken.
    const int32_t t = (nOrder <= 0 || nOrder > n) ? n : nOrder;
    auto patt = std::make_unique<CConfPatt>();
    if (n == 0)
        return patt;
    CVarWordSet effects;
    effects.GenerateInteractions(AConfVars, t);
    // Each effect is multiplied by every defining word to find its aliases. With the relation ABD,
    // ACE, BCDE and order 2, effect A gives BD and CE, while ABCDE is dropped as too long. The
    // same chain comes up again from BD and from CE.
    for (const CVarWord& e : effects) {
        CVarWordSet chain;
        chain.AddSorted(e);
        for (const CVarWord& d : *this) {
            const CVarWord a = e * d;
            if (a.GetLength() <= t)
                chain.AddSorted(a);
        }
        patt->IncludeConfounding(chain);
    }
    // An effect that is itself a defining word multiplies to the zero-length word, which means it
    // is confounded with the mean. Such chains are taken out here. RemoveAt supplies the iterator
    // to go on with, so the loop advances by itself only when nothing was removed.
    for (auto it = patt->begin(); it != patt->end();) {
        if (it->GetMinLength() == 0 && !it->IsEmpty())
            it = patt->RemoveAt(it);
        else
            ++it;
    }
    VCHECK(patt->GetCount() <= nNumPoints, "CDefRelationSet::CalcConfPattern(),3");
    return patt;
}

std::unique_ptr<CGeneratorSet> CDefRelationSet::ExtractGenerators() const
{
    VCHECK(false, "CDefRelationSet::ExtractGenerators()");
    return nullptr;
}

void CDefRelationSet::DeleteVariable(const CVarWord& AVariable)
{
    VCHECK(false, "CDefRelationSet::DeleteVariable(),1");
    CVarWordSet::DeleteVariable(AVariable);
}

// --- CFracDsgGenerators -----------------------------------------------------------------------------

namespace {

// One row of the built-in table. nRuns is a power of two, and gens has nVars - log2(nRuns)
// entries: 7 variables in 16 runs need 3. nResolution is stored as given and is not worked out
// from the words.
struct SCell {
    int32_t nVars;
    int32_t nRuns;
    int32_t nResolution;
    std::vector<const char*> gens;
};

// The table is built on the first call and then lives as long as the program. If building it
// throws, the next call tries again.
const std::vector<SCell>& Table()
{
    static const std::vector<SCell> t = {
        {3, 4, 3, {"C=AB"}},
        {4, 8, 4, {"D=ABC"}},
        {5, 8, 3, {"D=AB", "E=AC"}},
        {5, 16, 5, {"E=ABCD"}},
        {6, 8, 3, {"D=AB", "E=AC", "F=BC"}},
        {6, 16, 4, {"E=ABC", "F=BCD"}},
        {6, 32, 6, {"F=ABCDE"}},
        {7, 8, 3, {"D=AB", "E=AC", "F=BC", "G=ABC"}},
        {7, 16, 4, {"E=ABC", "F=BCD", "G=ACD"}},
        {7, 32, 4, {"F=ABCD", "G=ABED"}},
        {7, 64, 7, {"G=ABCDEF"}},
        {8, 16, 4, {"E=BCD", "F=ACD", "G=ABC", "H=ABD"}},
        {8, 32, 4, {"F=ABC", "G=ABD", "H=BCDE"}},
        {8, 64, 5, {"G=ABCD", "H=ABEF"}},
        {8, 128, 8, {"H=ABCDEFG"}},
        {9, 16, 3, {"E=ABC", "F=BCD", "G=ACD", "H=ABD", "I=ABCD"}},
        {9, 32, 4, {"F=BCDE", "G=ACDE", "H=ABDE", "I=ABCE"}},
        {9, 64, 4, {"G=ABCD", "H=ACEF", "I=CDEF"}},
        {9, 128, 6, {"H=ACDFG", "I=BCEFG"}},
        {10, 16, 3, {"E=ABC", "F=BCD", "G=ACD", "H=ABD", "I=ABCD", "J=AB"}},
        {10, 32, 4, {"F=ABCD", "G=ABCE", "H=ABDE", "I=ACDE", "J=BCDE"}},
        {10, 64, 4, {"G=BCDF", "H=ACDF", "I=ABDE", "J=ABCE"}},
        {10, 128, 5, {"H=ABCG", "I=BCDE", "J=ACDF"}},
        {11, 16, 3, {"E=ABC", "F=BCD", "G=ACD", "H=ABD", "I=ABCD", "J=AB", "K=AC"}},
        {11, 32, 4, {"F=ABC", "G=BCD", "H=CDE", "I=ACD", "J=ADE", "K=BDE"}},
        {11, 64, 4, {"G=CDE", "H=ABCD", "I=ABF", "J=BDEF", "K=ADEF"}},
        {11, 128, 5, {"H=ABCG", "I=BCDE", "J=ACDF", "K=ABCDEFG"}},
        {12, 16, 3, {"E=ABC", "F=BCD", "G=ACD", "H=ABD", "I=ABCD", "J=AB", "K=AC", "L=AD"}},
        {12, 32, 4, {"F=ACE", "G=ACD", "H=ABD", "I=ABE", "J=CDE", "K=ABCDE", "L=ADE"}},
        {12, 64, 4, {"G=DEF", "H=ABC", "I=BCDE", "J=BCDF", "K=ABEF", "L=ACEF"}},
        {12, 128, 4, {"H=ACDG", "I=ABCD", "J=BCFG", "K=ABDEFG", "L=CDEF"}},
        {13, 16, 3, {"E=ABC", "F=BCD", "G=ACD", "H=ABD", "I=ABCD", "J=AB", "K=AC", "L=AD", "M=BC"}},
        {13, 32, 4, {"F=ACE", "G=BCE", "H=ABC", "I=CDE", "J=ABCDE", "K=ABE", "L=ACD", "M=ADE"}},
        {13, 64, 4, {"G=ABC", "H=DEF", "I=BCDF", "J=BCDE", "K=ABEF", "L=ACEF", "M=BCEF"}},
        {13, 128, 4, {"H=DEFG", "I=BCEG", "J=BCDFG", "K=ABDEF", "L=ACEF", "M=ABC"}},
        {14, 16, 3, {"E=ABC", "F=BCD", "G=ACD", "H=ABD", "I=ABCD", "J=AB", "K=AC", "L=AD", "M=BC", "N=BD"}},
        {14, 32, 4, {"F=ABC", "G=ABD", "H=ABE", "I=ACD", "J=ACE", "K=ADE", "L=BCD", "M=BCE", "N=BDE"}},
        {14, 64, 4, {"G=BEF", "H=BCF", "I=DEF", "J=CEF", "K=BCE", "L=CDF", "M=ACDE", "N=BCDEF"}},
        {14, 128, 4, {"H=EFG", "I=BCFG", "J=BCEG", "K=ABEF", "L=ACEF", "M=BCDEF", "N=ABC"}},
        {15,
         16,
         3,
         {"E=ABC", "F=BCD", "G=ACD", "H=ABD", "I=ABCD", "J=AB", "K=AC", "L=AD", "M=BC", "N=BD", "O=CD"}},
        {15,
         32,
         4,
         {"F=ABC", "G=ABD", "H=ABE", "I=ACD", "J=ACE", "K=ADE", "L=BCD", "M=BCE", "N=BDE", "O=CDE"}},
        {15, 64, 4, {"G=ABC", "H=ABD", "I=ABE", "J=ABF", "K=ACD", "L=ACE", "M=ACF", "N=ADE", "O=ADF"}},
        {15, 128, 4, {"H=ABFG", "I=ACDEF", "J=BEF", "K=ABCEG", "L=CDFG", "M=ACDEG", "N=EFG", "O=ABDEFG"}},
    };
    return t;
}

// Rounds down to the whole power of two: 16 gives 4. The callers pass run counts from the table, 4
// to 128.
int32_t Log2(int32_t n)
{
    int32_t k = 0;
    while ((1 << (k + 1)) <= n)
        ++k;
    return k;
}

} // namespace

void CFracDsgGenerators::Initialize()
{
    if (m_bInitialized)
        return;
    // The table itself is first built inside this block too, so running out of memory there is
    // handled like a failure while the sets are filled.
    try {
        for (const SCell& c : Table()) {
            auto set = std::make_unique<CGeneratorSet>();
            for (const char* g : c.gens)
                set->AddTail(CVarWord(g));
            // Both indexes are one below the real figure: 7 variables in 16 runs go to row 6,
            // column 3. The largest row, 15 variables in 128 runs, lands on the last cell of both
            // arrays.
            const size_t r = size_t(c.nVars - 1), k = size_t(Log2(c.nRuns) - 1);
            m_apSets[r][k] = std::move(set);
            m_anResolutions[r][k] = c.nResolution;
        }
        m_bInitialized = true;
    } catch (const std::bad_alloc&) {
        // A half-filled table is emptied again, and m_bInitialized stays false, so a later call
        // can start over and the getters see empty cells until then.
        for (auto& row : m_apSets)
            for (auto& p : row)
                p.reset();
        for (auto& row : m_anResolutions)
            row.fill(0);
    }
}

const CGeneratorSet* CFracDsgGenerators::GetGenerators(int32_t AnNumVars, int32_t AnLogNumSamples) const
{
    // Both arguments are indexes rather than counts, despite their names: for 7 variables in 16
    // runs the caller passes 6 and 3. A combination that the table lacks gives null without a
    // failed check.
    if (!VCHECK(AnNumVars >= 0 && AnNumVars < MAX_FRAC_DVARS, "CFracDsgGenerators::GetGenerators()") ||
        !VCHECK(AnLogNumSamples >= 0 && AnLogNumSamples < MAX_FRAC_LOGSAMPLES,
                "CFracDsgGenerators::GetGenerators()"))
        return nullptr;
    return m_apSets[size_t(AnNumVars)][size_t(AnLogNumSamples)].get();
}

int32_t CFracDsgGenerators::GetResolution(int32_t AnNumVars, int32_t AnLogNumSamples) const
{
    if (!VCHECK(AnNumVars >= 0 && AnNumVars < MAX_FRAC_DVARS, "CFracDsgGenerators::GetResolution()") ||
        !VCHECK(AnLogNumSamples >= 0 && AnLogNumSamples < MAX_FRAC_LOGSAMPLES,
                "CFracDsgGenerators::GetResolution()"))
        return 0;
    return m_anResolutions[size_t(AnNumVars)][size_t(AnLogNumSamples)];
}

std::unique_ptr<CGeneratorSet> CreateGeneratorSet(const std::vector<std::unique_ptr<CGenerator>>& records)
{
    auto set = std::make_unique<CGeneratorSet>();
    // Every record pointer must be non-null, since it is dereferenced directly. The number of
    // words follows the number of records.
    for (const auto& r : records)
        set->AddTail(CVarWord(r->GetText()));
    return set;
}
