/*
 * Implements signed products of up to 64 variables, each a 64-bit mask (bit n for variable n) with
 * a separate sign, and the lists built from them. Text becomes a word in the string constructor
 * and comes back through GetVarString; SetFromString and GetString do the same for lists joined by
 * "=". Lists keep either insertion order or the order of operator<; FindInsertPos, MergeSorted and
 * ContainsAnySorted rely on the latter without testing it. CConfPatt joins lists that share words
 * through these operations. The result of VCHECK_EXPR often decides whether a value is used,
 * clamped or dropped.
 */
#include "sets/VarWord.h"

#include "base/Assert.h"

#include <algorithm>
#include <bit>

namespace {

// Guards the calls of Bit: shifting a 64-bit value by a negative count or by 64 and more is
// undefined.
bool InVarRange(int32_t n)
{
    return n >= 0 && n < VARSET_SIZE_MAX;
}

uint64_t Bit(int32_t n)
{
    // The 64-bit one is needed because a plain int could not be shifted up to bit 63.
    return uint64_t{1} << n;
}

/// The variable number of a letter, or -1.
int32_t LetterToVarNo(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return 26 + (c - 'a');
    }
    return -1;
}

char VarNoToLetter(int32_t n)
{
    if (n >= 0 && n < 26) {
        return static_cast<char>('A' + n);
    }
    if (n >= 26 && n < 52) {
        return static_cast<char>('a' + (n - 26));
    }
    // Letters run out at variable 51, so 52 to 63 share this mark and LetterToVarNo answers -1 for
    // it. A text that holds it does not lead back to the word.
    return '?';
}

/// The variable of a one-variable word (its lowest), or -1 for the empty word.
int32_t SingleVarNo(const CVarWord& w)
{
    // The empty mask needs its own answer because countr_zero gives 64 for it, which is no
    // variable number.
    return w.GetMask() == 0 ? -1 : std::countr_zero(w.GetMask());
}

} // namespace

// --- CVarWord ---

CVarWord::CVarWord(int32_t AnVarNo)
{
    if (VCHECK_EXPR(InVarRange(AnVarNo), "(AnVarNo >= 0) && (AnVarNo < VARSET_SIZE_MAX)",
                    "CVarWord::CVarWord(), 1")) {
        m_nMask = Bit(AnVarNo);
    }
}

CVarWord::CVarWord(int32_t AnFirstVarNo, int32_t AnLastVarNo)
{
    const bool bFirst =
        VCHECK_EXPR(InVarRange(AnFirstVarNo), "(AnFirstVarNo >= 0) && (AnFirstVarNo < VARSET_SIZE_MAX)",
                    "CVarWord::CVarWord(), 2");
    const bool bLast =
        VCHECK_EXPR(InVarRange(AnLastVarNo), "(AnLastVarNo >= 0) && (AnLastVarNo < VARSET_SIZE_MAX)",
                    "CVarWord::CVarWord(), 2");
    VCHECK_EXPR(AnLastVarNo >= AnFirstVarNo, "AnLastVarNo >= AnFirstVarNo", "CVarWord::CVarWord(), 2");
    // A bound that failed its check is pulled to the nearest valid number, so the loop shifts only
    // by 0 to 63. Example: -3 to 2 becomes 0 to 2, the word ABC. When the first bound lies above
    // the last, the loop does not run and the word stays empty.
    const int32_t a = bFirst ? AnFirstVarNo : std::clamp(AnFirstVarNo, 0, VARSET_SIZE_MAX - 1);
    const int32_t b = bLast ? AnLastVarNo : std::clamp(AnLastVarNo, 0, VARSET_SIZE_MAX - 1);
    for (int32_t n = a; n <= b; ++n) {
        m_nMask |= Bit(n);
    }
}

CVarWord::CVarWord(char cLetter)
{
    const int32_t nVarNo = LetterToVarNo(cLetter);
    if (VCHECK_EXPR(InVarRange(nVarNo), "(nVarNo >= 0) && (nVarNo < VARSET_SIZE_MAX)",
                    "CVarWord::CVarWord(), 3")) {
        m_nMask = Bit(nVarNo);
    }
}

// Reads the text in one pass, collecting letters in the mask and minus signs in Sign. The three
// flags serve only the checks on "=": at most one, something before it, and something after it.
CVarWord::CVarWord(std::string_view sText)
{
    bool bEqFound = false;
    bool bVarsFound = false;
    bool bLastWasEq = false;
    for (char c : sText) {
        if (c == ' ' || c == '+') {
            continue;
        }
        if (c == '-') {
            // A minus counts wherever it stands and two cancel, also across "=": "-A=-B" gives the
            // positive word AB.
            Sign = Sign != 0 ? 0 : 1;
            continue;
        }
        if (c == '1') {
            // The identity adds no bit but counts as content, so a relation may begin with it, as
            // in "1=AB".
            bVarsFound = true;
            continue;
        }
        if (c == '=') {
            VCHECK_EXPR(!bEqFound, "!bEqFound", "CVarWord::CVarWord(), 4");
            VCHECK_EXPR(bVarsFound, "bVarsFound", "CVarWord::CVarWord(), 4");
            // Nothing happens to the mask here, so the letters of both sides meet in one product:
            // "D=ABC" gives ABCD.
            bEqFound = true;
            bLastWasEq = true;
            continue;
        }
        const int32_t nVarNo = LetterToVarNo(c);
        if (VCHECK_EXPR(InVarRange(nVarNo), "(nVarNo >= 0) && (nVarNo<VARSET_SIZE_MAX)",
                        "CVarWord::CVarWord(), 4")) {
            // Exclusive or makes a repeated letter cancel: "ABA" runs through the masks 1, 3 and 2
            // and ends as B. A character that is no letter fails the check above and leaves the
            // mask alone.
            m_nMask ^= Bit(nVarNo);
        }
        bVarsFound = true;
        bLastWasEq = false;
    }
    VCHECK_EXPR(!bLastWasEq, "!bLastWasEq", "CVarWord::CVarWord(), 4");
}

CVarWord& CVarWord::operator=(int32_t AnVarNo)
{
    // Mask and sign are reset before the check, so a number out of range leaves the empty positive
    // word and not the old value.
    m_nMask = 0;
    Sign = 1;
    if (VCHECK_EXPR(InVarRange(AnVarNo), "(AnVarNo >= 0) && (AnVarNo < VARSET_SIZE_MAX)",
                    "CVarWord::operator=(LONG), 1")) {
        m_nMask = Bit(AnVarNo);
    }
    return *this;
}

void CVarWord::SetRange(int32_t AnFirstVarNo, int32_t AnLastVarNo)
{
    const bool bFirst =
        VCHECK_EXPR(InVarRange(AnFirstVarNo), "(AnFirstVarNo >= 0) && (AnFirstVarNo < VARSET_SIZE_MAX)",
                    "CVarWord::SetRange(), 1");
    const bool bLast =
        VCHECK_EXPR(InVarRange(AnLastVarNo), "(AnLastVarNo >= 0) && (AnLastVarNo < VARSET_SIZE_MAX)",
                    "CVarWord::SetRange(), 2");
    VCHECK_EXPR(AnLastVarNo >= AnFirstVarNo, "AnLastVarNo >= AnFirstVarNo", "CVarWord::SetRange(), 3");
    const int32_t a = bFirst ? AnFirstVarNo : std::clamp(AnFirstVarNo, 0, VARSET_SIZE_MAX - 1);
    const int32_t b = bLast ? AnLastVarNo : std::clamp(AnLastVarNo, 0, VARSET_SIZE_MAX - 1);
    // The loop only adds bits, so the old variables have to go first. The bounds are already read
    // and clamped as in the two-number constructor.
    m_nMask = 0;
    Sign = 1;
    for (int32_t n = a; n <= b; ++n) {
        m_nMask |= Bit(n);
    }
}

int32_t CVarWord::GetLength() const
{
    return std::popcount(m_nMask);
}

int32_t CVarWord::GetLastVarNo() const
{
    // Example: for BD the mask is 10, with 60 leading zeros, so the answer is 3. The empty mask
    // would give 63 - 64 = -1 as well.
    return m_nMask == 0 ? -1 : 63 - std::countl_zero(m_nMask);
}

CVarWord CVarWord::GetLastVar() const
{
    CVarWord w;
    if (m_nMask != 0) {
        w.m_nMask = Bit(GetLastVarNo());
    }
    return w;
}

bool CVarWord::GetNextVar(int32_t* pn) const
{
    if (pn == nullptr) {
        return false;
    }
    // Leaving here for 63 and above keeps the shift below at 63 or less.
    if (*pn >= VARSET_SIZE_MAX - 1) {
        *pn = -1;
        return false;
    }
    const int32_t from = *pn < 0 ? 0 : *pn + 1;
    // Shifting out the variables already visited makes the lowest bit left the next one. Example:
    // for AD (mask 9) and *pn = 0, from is 1, rest is 4 with two trailing zeros, and the next
    // variable is 3.
    const uint64_t rest = m_nMask >> from;
    if (rest == 0) {
        *pn = -1;
        return false;
    }
    *pn = from + std::countr_zero(rest);
    return true;
}

bool CVarWord::HasVariables(const CVarWord& AVars) const
{
    VCHECK_EXPR(AVars.Sign != 0, "AVars.Sign", "CVarWord::HasVariables()");
    // Only masks are compared, so the sign of this word plays no part, and the empty word is
    // contained in every word.
    return (AVars.m_nMask & ~m_nMask) == 0;
}

std::string CVarWord::GetVarString() const
{
    std::string s;
    if (Sign == 0) {
        s += '-';
    }
    if (m_nMask == 0) {
        s += '1';
        return s;
    }
    int32_t n = -1;
    while (GetNextVar(&n)) {
        s += VarNoToLetter(n);
    }
    return s;
}

bool CVarWord::operator<(const CVarWord& other) const
{
    if (m_nMask == other.m_nMask) {
        // With equal masks only the sign can differ. Two equal words answer false in both
        // directions, as a strict order requires.
        return Sign != 0 && other.Sign == 0;
    }
    const int32_t la = GetLength();
    const int32_t lb = other.GetLength();
    if (la != lb) {
        return la < lb;
    }
    const uint64_t diff = m_nMask ^ other.m_nMask;
    const bool bLowestFound = diff != 0;
    VCHECK_EXPR(bLowestFound, "bLowestFound", "CVarWord::operator<(),1");
    // diff & (~diff + 1) isolates the lowest bit in which the masks differ, and the word that
    // holds it comes first. Example: AB (3) and AC (5) differ in 6, whose lowest bit is 2; AB
    // holds it, so AB stands before AC.
    return (m_nMask & (diff & (~diff + 1))) != 0;
}

CVarWord CVarWord::operator-() const
{
    CVarWord w(*this);
    w.Sign = Sign != 0 ? 0 : 1;
    return w;
}

CVarWord CVarWord::operator*(const CVarWord& other) const
{
    CVarWord w;
    // A variable in both factors cancels, since each has two levels coded with square one: AB
    // times BC is AC.
    w.m_nMask = m_nMask ^ other.m_nMask;
    w.Sign = (Sign != 0) == (other.Sign != 0) ? 1 : 0;
    return w;
}

CVarWord CVarWord::operator|(const CVarWord& other) const
{
    CVarWord w(*this);
    w.m_nMask |= other.m_nMask;
    return w;
}

CVarWord CVarWord::operator-(const CVarWord& other) const
{
    CVarWord w(*this);
    w.m_nMask &= ~other.m_nMask;
    return w;
}

CVarWord CVarWord::operator&(const CVarWord& other) const
{
    CVarWord w(*this);
    w.m_nMask &= other.m_nMask;
    return w;
}

// Splits the mask around bit n and moves the upper part down by one. Example: removing B (n = 1)
// from ACD, mask 13, keeps low = 1 and makes high = (13 >> 2) << 1 = 6, which gives 7, the word
// ABC.
void CVarWord::DeleteVariable(const CVarWord& AVariable)
{
    VCHECK_EXPR(AVariable.GetLength() == 1, "AVariable.GetLength() == 1", "CVarWord::DeleteVariable(),1");
    VCHECK_EXPR(!HasVariables(AVariable), "!HasVariables( AVariable )", "CVarWord::DeleteVariable(),2");
    const int32_t n = SingleVarNo(AVariable);
    if (n < 0) {
        return;
    }
    const uint64_t low = m_nMask & (Bit(n) - 1);
    // For n = 63 nothing lies above, and the shift by 64 that the formula would need is undefined.
    const uint64_t high = n == 63 ? 0 : (m_nMask >> (n + 1)) << n;
    m_nMask = low | high;
}

// The counterpart of DeleteVariable: bit n ends up clear and everything from n up moves one place.
// Example: opening B (n = 1) in ABC, mask 7, gives low = 1 and high = (7 >> 1) << 2 = 12, together
// 13, the word ACD.
void CVarWord::InsertVariable(const CVarWord& AVariable)
{
    VCHECK_EXPR(AVariable.GetLength() == 1, "AVariable.GetLength() == 1", "CVarWord::InsertVariable(),1");
    const int32_t n = SingleVarNo(AVariable);
    if (n < 0) {
        return;
    }
    const uint64_t low = m_nMask & (Bit(n) - 1);
    const uint64_t high = n == 63 ? 0 : (m_nMask >> n) << (n + 1);
    m_nMask = low | high;
}

void CVarWord::DeleteVariables(const CVarWord& AVariables)
{
    int32_t v = -1;
    int32_t c = 0;
    while (AVariables.GetNextVar(&v)) {
        // Each removal has already moved the higher variables down by one, so the c removals so
        // far are subtracted. Example: for BD the numbers removed are 1 and then 3 - 1 = 2.
        DeleteVariable(CVarWord(v - c));
        ++c;
    }
}

// --- CVarWordSet ---

CVarWordSet& CVarWordSet::operator=(const CVarWordSet& other)
{
    if (this != &other) {
        m_Words = other.m_Words;
    }
    return *this;
}

CVarWordSet::iterator CVarWordSet::AddHead(const CVarWord& w)
{
    return m_Words.insert(m_Words.begin(), w);
}

CVarWordSet::iterator CVarWordSet::AddTail(const CVarWord& w)
{
    return m_Words.insert(m_Words.end(), w);
}

// Equality includes the sign, so A and -A count as different words here and in AddUnique and
// ContainsAny, which build on this search.
CVarWordSet::iterator CVarWordSet::Find(const CVarWord& w)
{
    return std::find(m_Words.begin(), m_Words.end(), w);
}

CVarWordSet::const_iterator CVarWordSet::Find(const CVarWord& w) const
{
    return std::find(m_Words.begin(), m_Words.end(), w);
}

CVarWord CVarWordSet::GetSuperVarSet() const
{
    CVarWord all;
    for (const CVarWord& w : m_Words) {
        // Only the masks are joined; the result stays positive even when negative words are in the
        // list.
        all.SetMask(all.GetMask() | w.GetMask());
    }
    return all;
}

int32_t CVarWordSet::GetMinLength() const
{
    if (m_Words.empty()) {
        return 0;
    }
    // No word can be longer than this, so the first word replaces or equals the start value.
    int32_t n = VARSET_SIZE_MAX;
    for (const CVarWord& w : m_Words) {
        n = std::min(n, w.GetLength());
    }
    return n;
}

// Stops at the first word not before w, so a caller needs just one comparison there to learn
// whether w is present. This holds only if the list is sorted from start onward.
CVarWordSet::iterator CVarWordSet::FindInsertPos(const CVarWord& w, iterator start)
{
    for (iterator it = start; it != m_Words.end(); ++it) {
        if (!(*it < w)) {
            return it;
        }
    }
    return m_Words.end();
}

CVarWordSet::iterator CVarWordSet::AddSorted(const CVarWord& w)
{
    iterator it = m_Words.begin();
    while (it != m_Words.end() && !(w < *it)) {
        ++it;
    }
    return m_Words.insert(it, w);
}

CVarWordSet::iterator CVarWordSet::AddUnique(const CVarWord& w)
{
    if (Find(w) != m_Words.end()) {
        return m_Words.end();
    }
    return AddTail(w);
}

CVarWordSet::iterator CVarWordSet::AddUnique(const CVarWordSet& words)
{
    iterator last = m_Words.end();
    for (const CVarWord& w : CVarWordSet(words)) {
        iterator pos = AddUnique(w);
        if (pos != m_Words.end()) {
            last = pos;
        }
    }
    return last;
}

// Walks both sorted lists forward once. Example: merging B, C, D into A, C puts B before C, skips
// C as present, reaches the end for D and appends it, and answers the position of D.
CVarWordSet::iterator CVarWordSet::MergeSorted(const CVarWordSet& sorted)
{
    const std::list<CVarWord> others = sorted.m_Words; // the other set may be this one
    iterator last = m_Words.end();
    iterator search = m_Words.begin();
    for (auto o = others.begin(); o != others.end(); ++o) {
        iterator pos = FindInsertPos(*o, search);
        // The next word is not before this one, so the search can resume here instead of at the
        // head.
        search = pos;
        if (pos == m_Words.end()) {
            // Every word of this list is before *o, so the rest can be appended without further
            // searching.
            for (; o != others.end(); ++o) {
                last = AddTail(*o);
            }
            return last;
        }
        if (*pos == *o) {
            continue;
        }
        last = m_Words.insert(pos, *o);
    }
    return last;
}

bool CVarWordSet::ContainsAny(const CVarWordSet& other) const
{
    for (const CVarWord& w : other.m_Words) {
        if (Find(w) != m_Words.end()) {
            return true;
        }
    }
    return false;
}

bool CVarWordSet::ContainsAnySorted(const CVarWordSet& sorted)
{
    iterator search = m_Words.begin();
    const CVarWord* pPrev = nullptr;
    for (const CVarWord& w : sorted.m_Words) {
        if (pPrev != nullptr && *pPrev == w) {
            continue;
        }
        pPrev = &w;
        iterator pos = FindInsertPos(w, search);
        if (pos == m_Words.end()) {
            search = m_Words.begin();
            continue;
        }
        search = pos;
        if (*pos == w) {
            return true;
        }
    }
    return false;
}

CVarWordSet::iterator CVarWordSet::AddWords(const std::vector<std::string>& texts)
{
    iterator last = m_Words.empty() ? m_Words.end() : std::prev(m_Words.end());
    for (const std::string& s : texts) {
        if (s.empty()) {
            break;
        }
        last = AddTail(CVarWord(s));
    }
    return last;
}

void CVarWordSet::RemoveLongerThan(int32_t n)
{
    m_Words.remove_if([n](const CVarWord& w) { return w.GetLength() > n; });
}

void CVarWordSet::GetVarStrings(std::vector<std::string>* pasStrings) const
{
    if (!VCHECK_EXPR(pasStrings != nullptr, "ApasStrings != NULL", "CVarWordSet::GetVarStrings")) {
        return;
    }
    pasStrings->clear();
    for (const CVarWord& w : m_Words) {
        pasStrings->push_back(w.GetVarString());
    }
}

std::string CVarWordSet::GetString(int32_t AnMaxLen) const
{
    std::string out;
    for (auto it = m_Words.begin(); it != m_Words.end(); ++it) {
        const std::string t = it->GetVarString();
        const bool bLast = std::next(it) == m_Words.end();
        if (AnMaxLen >= 0) {
            const int64_t room = int64_t{AnMaxLen} - static_cast<int64_t>(out.size());
            // A text that is not the last needs two extra places, one for "=" and one kept for the
            // ellipsis counted as a single character. Example: A, B, AB with limit 5 needs 3 of 5,
            // then 3 of 3, then 2 of 1, and yields "A=B=" and the ellipsis.
            const int64_t need = static_cast<int64_t>(t.size()) + (bLast ? 0 : 2);
            if (room < need) {
                out += kWordSetEllipsis;
                return out;
            }
        }
        out += t;
        if (!bLast) {
            out += '=';
        }
    }
    return out;
}

bool CVarWordSet::SetFromString(std::string_view sText)
{
    while (!sText.empty()) {
        const size_t eq = sText.find('=');
        // Without a further "=", eq is npos and substr takes the whole remainder as the last word.
        AddTail(CVarWord(sText.substr(0, eq)));
        sText = eq == std::string_view::npos ? std::string_view() : sText.substr(eq + 1);
        // GetString puts the ellipsis right after an "=", so it is looked for there, before it
        // could be read as a word. The words in front of it stay in the list.
        if (sText.starts_with(kWordSetEllipsis)) {
            return false;
        }
    }
    return true;
}

void CVarWordSet::GenerateInteractions(const CVarWord& AVars, int32_t AnMaxOrder)
{
    VCHECK_EXPR(AVars.GetLength() >= 1, "AVars.GetLength() >= 1", "CVarWordSet::GenerateInteractions()");
    CVarWordSet singles;
    int32_t n = -1;
    while (AVars.GetNextVar(&n)) {
        singles.AddTail(CVarWord(n));
    }
    // The other overload takes 0 as an order with no products at all, so "no limit" has to be
    // passed on as -1.
    singles.GenerateInteractions(this, AnMaxOrder == 0 ? -1 : AnMaxOrder);
}

void CVarWordSet::GenerateInteractions(CVarWordSet* pInteractions, int32_t AnMaxOrder) const
{
    if (!VCHECK_EXPR(pInteractions != nullptr, "ApInteractions != NULL",
                     "CVarWordSet::GenerateInteractions(),1")) {
        return;
    }
    const std::vector<CVarWord> words(m_Words.begin(), m_Words.end()); // the target may be this set
    pInteractions->RemoveAll();
    const int32_t n = static_cast<int32_t>(words.size());
    if (n == 0) {
        return;
    }
    const int32_t m = (AnMaxOrder < 0 || AnMaxOrder > n) ? n : AnMaxOrder;
    std::vector<int32_t> idx;
    // Orders run from high to low because each product goes to the head, which leaves the lowest
    // order in front. Example: A, B, C without limit end as C, B, A, BC, AC, AB, ABC, so words of
    // one length need not be in word order.
    for (int32_t k = m; k >= 1; --k) {
        idx.resize(static_cast<size_t>(k));
        for (int32_t i = 0; i < k; ++i) {
            idx[static_cast<size_t>(i)] = i;
        }
        bool bFinished = false;
        while (!bFinished) {
            CVarWord product;
            for (int32_t i : idx) {
                product = product * words[static_cast<size_t>(i)];
            }
            pInteractions->AddHead(product);
            // Steps to the next combination: the lowest index with room below its neighbour goes
            // up by one, and those before it return to their start values. Example: for 2 of 3
            // words the indexes run 0 1, 0 2, 1 2; when none can rise, the last one resets and
            // ends the loop.
            for (int32_t i = 0; i < k; ++i) {
                const int32_t limit = i + 1 < k ? idx[static_cast<size_t>(i) + 1] : n;
                if (idx[static_cast<size_t>(i)] < limit - 1) {
                    ++idx[static_cast<size_t>(i)];
                    break;
                }
                idx[static_cast<size_t>(i)] = i;
                if (i == k - 1) {
                    bFinished = true;
                }
            }
        }
    }
    // Each nonempty combination gives one entry, equal products included, so 3 words give 7. The
    // test applies only when the order passed in equals the word count, and the bound on n keeps
    // the signed shift from overflowing.
    if (AnMaxOrder == n && n < 63) {
        const int64_t nExpectedNumComb = (int64_t{1} << n) - 1;
        VCHECK_EXPR(pInteractions->GetCount() == nExpectedNumComb,
                    "ApInteractions->GetCount() == nExpectedNumComb",
                    "CVarWordSet::GenerateInteractions(),1");
    }
}

void CVarWordSet::DeleteVariable(const CVarWord& AVariable)
{
    VCHECK_EXPR(AVariable.GetLength() == 1, "AVariable.GetLength() == 1", "CVarWordSet::DeleteVariable(),1");
    for (CVarWord& w : m_Words) {
        w.DeleteVariable(AVariable);
    }
}

void CVarWordSet::InsertVariable(const CVarWord& AVariable)
{
    VCHECK_EXPR(AVariable.GetLength() == 1, "AVariable.GetLength() == 1", "CVarWordSet::InsertVariable(),1");
    for (CVarWord& w : m_Words) {
        w.InsertVariable(AVariable);
    }
}

// --- CRelationList ---

std::string CRelationList::GetRelationString(const_iterator pos, int32_t AnMaxLen) const
{
    if (!VCHECK_EXPR(pos != m_Relations.end(), "ARelPos != NULL", "CRelationList::GetRelationString")) {
        return {};
    }
    return pos->GetString(AnMaxLen);
}

void CRelationList::GetRelationStrings(std::vector<std::string>* pasStrings, int32_t AnMaxLen) const
{
    if (!VCHECK_EXPR(pasStrings != nullptr, "ApasStrings != NULL", "CRelationList::GetRelationStrings")) {
        return;
    }
    pasStrings->clear();
    for (const CVarWordSet& r : m_Relations) {
        pasStrings->push_back(r.GetString(AnMaxLen));
    }
}

CVarWordSet CRelationList::GetFirstWords() const
{
    CVarWordSet first;
    for (const CVarWordSet& r : m_Relations) {
        // Taking the head of an empty list is undefined, so empty relations add no word.
        if (!r.IsEmpty()) {
            first.AddTail(r.GetHead());
        }
    }
    return first;
}

CRelationList CRelationList::GetRelationsWith(const CVarWordSet& words) const
{
    CRelationList result;
    for (const CVarWordSet& r : m_Relations) {
        if (r.ContainsAny(words)) {
            result.AddTail(r);
        }
    }
    return result;
}

void CRelationList::RemoveLongerThan(int32_t n)
{
    for (auto it = m_Relations.begin(); it != m_Relations.end();) {
        it->RemoveLongerThan(n);
        // erase already answers the following position, so the iterator is advanced only when the
        // relation stays.
        it = it->IsEmpty() ? m_Relations.erase(it) : std::next(it);
    }
}

// --- CConfPatt ---

std::string CConfPatt::GetConfString(const CVarWord& AWord, int32_t AnMaxLen) const
{
    for (const CVarWordSet& group : m_Relations) {
        // The sign counts in this comparison: a group that starts with -A is not found under A.
        if (!group.IsEmpty() && group.GetHead() == AWord) {
            return group.GetString(AnMaxLen);
        }
    }
    VCHECK_EXPR(false, "!\"Term not found\"", "CConfPatt::GetConfString - 1");
    return {};
}

// One walk over the groups, each compared with words and not with what the target has gained.
// Example, sorted: groups A, BC and B, AC with words AC, BC first make A, AC, BC; the second group
// then joins, giving A, B, AC, BC, and is removed.
void CConfPatt::IncludeConfounding(const CVarWordSet& words, bool bSorted)
{
    iterator target = m_Relations.end();
    for (iterator it = m_Relations.begin(); it != m_Relations.end();) {
        const bool bShares = bSorted ? it->ContainsAnySorted(words) : it->ContainsAny(words);
        if (!bShares) {
            ++it;
            continue;
        }
        if (target == m_Relations.end()) {
            if (bSorted) {
                // A sorted merge can put a new word in front, and GetConfString then finds the
                // group under that word: B, AC merged with A, AC starts with A.
                it->MergeSorted(words);
            } else {
                it->AddUnique(words);
            }
            target = it;
            ++it;
            continue;
        }
        VCHECK_EXPR(it != m_Relations.begin(), "posCurConf != GetHeadPosition()",
                    "CConfPatt::IncludeConfounding()");
        if (bSorted) {
            target->MergeSorted(*it);
        } else {
            target->AddUnique(*it);
        }
        // Erasing from a std::list leaves iterators to other elements valid, so target can still
        // be used.
        it = m_Relations.erase(it);
    }
    // Also reached for an empty word set, which shares a word with no group and is appended as an
    // empty one.
    if (target == m_Relations.end()) {
        m_Relations.push_back(words);
    }
}
