/*
 * Keeps cross and square terms over a subset of the main variables and turns them into names, IDs
 * and column numbers. Bit k of a term's word stands for the subset member at position k, counted
 * from 0, so words have a meaning only together with m_SubSet; ChangeSubSet, InsertVariable and
 * RemoveVariables adjust both. Columns count from 1: the m_nNumMainVars main variables, then the
 * cross terms in list order, then the squares by rising bit. RemoveVariables, AddDependentTerms
 * and ISIndexToMainIndices rely on this numbering, and the two list builders give their entries in
 * the same order of terms.
 */
#include "sets/InteractionTermSet.h"

#include "base/Assert.h"

#include <algorithm>
#include <climits>

namespace {

const char* const kClass = "CInteractionTermSet::";

/// The run-time tag of a numbered check: class, method, "-" and the number.
std::string Tag(const char* sMethod, int n)
{
    return std::string(kClass) + sMethod + "-" + std::to_string(n);
}

/// The first n characters (code points) of a UTF-8 text; everything for a negative n.
std::string CutChars(const std::string& s, int64_t n)
{
    if (n < 0) {
        return s;
    }
    size_t i = 0;
    int64_t count = 0;
    while (i < s.size() && count < n) {
        ++i;
        // Bytes of the form 10xxxxxx continue the character just begun and go with it, so the cut
        // does not split one: a two-byte letter counts as one.
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
            ++i;
        }
        ++count;
    }
    return s.substr(0, i);
}

} // namespace

CInteractionTermSet& CInteractionTermSet::operator=(const CInteractionTermSet& other)
{
    if (this != &other) {
        m_CrossTerms = other.m_CrossTerms;
        m_SquareTerms = other.m_SquareTerms;
        m_SubSet = other.m_SubSet;
        m_nNumMainVars = other.m_nNumMainVars;
    }
    return *this;
}

void CInteractionTermSet::Initialize(const CSet& ArSubSet, int32_t AnNumMainVars)
{
    if (!ArSubSet.IsEmpty()) {
        VCHECK_EXPR(ArSubSet.GetMax() <= AnNumMainVars, "ArSubSet.GetMax() <= AnNumMainVars",
                    "CInteractionTermSet::Initialize - 1");
    }
    m_SubSet = ArSubSet;
    m_nNumMainVars = AnNumMainVars;
}

void CInteractionTermSet::RemoveAll()
{
    m_CrossTerms.RemoveAll();
    m_SquareTerms = CVarWord();
    m_nNumMainVars = 0;
}

CVarWord CInteractionTermSet::SubsetWordOf(const CSet& set) const
{
    // With the subset 2, 4, 5 and a set of 4 and 5, bits 1 and 2 come out. Members of the set
    // outside the subset, term columns among them, leave no bit.
    CVarWord w;
    int32_t k = 0;
    SETPOS pos = m_SubSet.GetHeadPosition();
    while (!pos.IsNull() && k < VARSET_SIZE_MAX) {
        const int32_t m = m_SubSet.GetNext(pos);
        if (set.HasMember(m)) {
            w = w | CVarWord(k);
        }
        ++k;
    }
    return w;
}

void CInteractionTermSet::BuildInteractionIDList(std::vector<std::string>* pasIntIDs, int32_t AnMaxLen,
                                                 const CConfPatt* pConfPatt) const
{
    if (!VCHECK_EXPR(pasIntIDs != nullptr, "ApasIntIDs != NULL", Tag("BuildInteractionIDList", 1).c_str())) {
        return;
    }
    pasIntIDs->clear();
    pasIntIDs->reserve(static_cast<size_t>(GetNumTerms()));
    const bool bUsePattern = pConfPatt != nullptr && !pConfPatt->IsEmpty();
    for (const CVarWord& word : m_CrossTerms) {
        std::string id = bUsePattern ? pConfPatt->GetConfString(word, -1) : word.GetVarString();
        if (AnMaxLen != -1) {
            // Only -1 means uncut. Other negative lengths become 0 and give an empty text, since
            // CutChars would take them for "no limit".
            id = CutChars(id, std::max(AnMaxLen, 0));
        }
        pasIntIDs->push_back(std::move(id));
    }
    int32_t k = -1;
    while (m_SquareTerms.GetNextVar(&k)) {
        const std::string letter = CVarWord(k).GetVarString();
        pasIntIDs->push_back(letter + letter);
    }
}

void CInteractionTermSet::BuildInteractionNameList(std::vector<std::string>* pasIntNames,
                                                   const std::vector<std::string>& asNames, int32_t AnMaxLen,
                                                   int32_t AnMaxSubLen) const
{
    if (!VCHECK_EXPR(pasIntNames != nullptr, "ApasIntNames != NULL",
                     Tag("BuildInteractionNameList", 1).c_str())) {
        return;
    }
    pasIntNames->clear();
    if (m_SubSet.IsEmpty()) {
        VCHECK_EXPR(m_CrossTerms.IsEmpty(), "m_CrossTerms.IsEmpty()",
                    Tag("BuildInteractionNameList", 2).c_str());
        VCHECK_EXPR(m_SquareTerms.GetLength() == 0, "m_SquareTerms.GetLength() == 0",
                    Tag("BuildInteractionNameList", 3).c_str());
        return;
    }

    // Names of the subset's main variables, by subset index.
    std::vector<std::string> subNames;
    int32_t nPrev = 0;
    SETPOS pos = m_SubSet.GetHeadPosition();
    while (!pos.IsNull()) {
        const int32_t nSubNo = m_SubSet.GetNext(pos);
        VCHECK_EXPR(nSubNo >= nPrev, "nSubNo >= nVarNo", Tag("BuildInteractionNameList", 4).c_str());
        nPrev = nSubNo;
        // A missing name is stored as an empty text, so that the position in subNames still equals
        // the bit number.
        const bool bHasName = nSubNo >= 1 && static_cast<size_t>(nSubNo) <= asNames.size();
        subNames.push_back(bHasName ? asNames[static_cast<size_t>(nSubNo) - 1] : std::string());
    }
    auto nameOf = [&subNames](int32_t k) {
        return k >= 0 && static_cast<size_t>(k) < subNames.size() ? subNames[static_cast<size_t>(k)]
                                                                  : std::string();
    };

    int32_t nOutVarNo = 0;
    for (const CVarWord& word : m_CrossTerms) {
        const int64_t M = word.GetLength();
        if (M == 0) {
            // A word without variables is the identity.
            pasIntNames->push_back("1");
            ++nOutVarNo;
            continue;
        }
        // The M names share what the M - 1 stars leave: for AnMaxLen 20 and two variables (20 - 2
        // + 1) / 2 = 9 characters each, 19 in all. A P of -1 means no limit; an AnMaxSubLen above
        // 0 caps P further.
        int64_t P = AnMaxLen < 0 ? -1 : std::max<int64_t>((AnMaxLen - M + 1) / M, 0);
        if (AnMaxSubLen > 0) {
            P = P < 0 ? AnMaxSubLen : std::min<int64_t>(P, AnMaxSubLen);
        }
        std::string name;
        bool bFirst = true;
        int32_t k = -1;
        while (word.GetNextVar(&k)) {
            if (!bFirst) {
                name += '*';
            }
            bFirst = false;
            name += CutChars(nameOf(k), P);
        }
        pasIntNames->push_back(std::move(name));
        ++nOutVarNo;
    }
    // Three characters are kept for "**2": AnMaxLen 10 leaves 7 for the name.
    int64_t P = AnMaxLen < 0 ? -1 : std::max<int64_t>(int64_t{AnMaxLen} - 3, 0);
    if (AnMaxSubLen > 0) {
        P = P < 0 ? AnMaxSubLen : std::min<int64_t>(P, AnMaxSubLen);
    }
    int32_t k = -1;
    while (m_SquareTerms.GetNextVar(&k)) {
        pasIntNames->push_back(CutChars(nameOf(k), P) + "**2");
        ++nOutVarNo;
    }
    VCHECK_EXPR(nOutVarNo == GetNumTerms(), "nOutVarNo == GetNumTerms()",
                Tag("BuildInteractionNameList", 5).c_str());
}

void CInteractionTermSet::ChangeSubSet(const CSet& ArNewSet)
{
    VCHECK_EXPR(ArNewSet.GetSize() <= m_nNumMainVars, "ArNewSet.GetSize() <= m_nNumMainVars",
                Tag("ChangeSubSet", 1).c_str());
    // A word re-indexed into the new subset, or nothing when one of its variables is not there.
    auto reindex = [&](const CVarWord& word, CVarWord& out) {
        out = CVarWord();
        int32_t k = -1;
        while (word.GetNextVar(&k)) {
            // The way is old bit, main variable, new bit: from the subset 2, 4, 5 to 4, 5, 7 the
            // word of bits 1 and 2 (variables 4 and 5) becomes bits 0 and 1, while a word with
            // variable 2 is dropped.
            const int32_t nMain = MainVarOf(k);
            if (!ArNewSet.HasMember(nMain)) {
                return false;
            }
            out = out | CVarWord(ArNewSet.GetIndexFromMember(nMain) - 1);
        }
        return true;
    };
    for (auto it = m_CrossTerms.begin(); it != m_CrossTerms.end();) {
        CVarWord renumbered;
        if (reindex(*it, renumbered)) {
            *it = renumbered;
            ++it;
        } else {
            it = m_CrossTerms.RemoveAt(it);
        }
    }
    CVarWord squares;
    int32_t k = -1;
    while (m_SquareTerms.GetNextVar(&k)) {
        CVarWord one;
        if (reindex(CVarWord(k), one)) {
            squares = squares | one;
        }
    }
    m_SquareTerms = squares;
    // The subset changes last, because MainVarOf has to resolve the old positions while the words
    // are re-indexed.
    m_SubSet = ArNewSet;
}

void CInteractionTermSet::InsertVariable(int32_t AnVarIdx, bool bAddToSubSet)
{
    // AnVarIdx counts from 0, members from 1. With the subset 2, 4 and AnVarIdx 2, variable 4
    // becomes 5 and the new one is 3; when added it takes position 1, so the words must make room
    // at bit 1. When not added it moves no position, and the words stay as they are.
    m_SubSet.InsertShift(AnVarIdx + 1);
    if (bAddToSubSet) {
        m_SubSet.Add(AnVarIdx + 1);
        VCHECK_EXPR(m_SubSet.GetSize() <= MAXNUM_INTSQU_MAINVARS,
                    "m_SubSet.GetSize() <= MAXNUM_INTSQU_MAINVARS", "CInteractionTermSet::InsertVariable, 1");
        const int32_t k = m_SubSet.GetIndexFromMember(AnVarIdx + 1) - 1;
        if (k >= 0 && k < VARSET_SIZE_MAX) {
            const CVarWord opened(k);
            m_CrossTerms.InsertVariable(opened);
            m_SquareTerms.InsertVariable(opened);
        }
    }
    ++m_nNumMainVars;
}

void CInteractionTermSet::RemoveVariables(const CSet& ArSet)
{
    if (ArSet.IsEmpty()) {
        return;
    }
    // ArSet holds column numbers. The count, W and S are taken before anything is removed, since
    // they describe the old numbering: with 5 main variables and 2 cross terms the first square is
    // column 8.
    const int32_t nCross = m_CrossTerms.GetCount();
    const CVarWord W = SubsetWordOf(ArSet);
    CVarWord S;
    {
        int32_t j = 0;
        int32_t k = -1;
        while (m_SquareTerms.GetNextVar(&k)) {
            const int64_t c = int64_t{m_nNumMainVars} + nCross + 1 + j;
            if (c <= INT32_MAX && ArSet.HasMember(static_cast<int32_t>(c))) {
                S = S | CVarWord(k);
            }
            ++j;
        }
    }
    m_SubSet.RemoveShift(CBitSet(ArSet));

    int32_t i = 0;
    for (auto it = m_CrossTerms.begin(); it != m_CrossTerms.end(); ++i) {
        // i counts removed terms too, because ArSet names the columns as they were on entry.
        const int64_t c = int64_t{m_nNumMainVars} + 1 + i;
        if (c <= INT32_MAX && ArSet.HasMember(static_cast<int32_t>(c))) {
            it = m_CrossTerms.RemoveAt(it);
        } else {
            // Closes the gaps of the removed variables, so that the remaining bits fit the smaller
            // subset. A term goes as a whole only when its own column is in ArSet;
            // AddDependentTerms adds the columns of the terms that use a variable.
            it->DeleteVariables(W);
            ++it;
        }
    }
    // S goes first: its bits are positions in the old subset, which DeleteVariables renumbers.
    m_SquareTerms = m_SquareTerms - S;
    m_SquareTerms.DeleteVariables(W);

    int32_t nRemovedMain = 0;
    for (const CSetItem& item : ArSet.GetItems()) {
        // Only the part of the run within the main variables counts: with 5 of them, the run 4 to
        // 7 removes 2. m_nNumMainVars drops last, as the column numbers above are based on it.
        const int64_t lo = std::max<int64_t>(item.nStartVectorNo, 1);
        const int64_t hi = std::min<int64_t>(item.nEndVectorNo, m_nNumMainVars);
        if (lo <= hi) {
            nRemovedMain += static_cast<int32_t>(hi - lo + 1);
        }
    }
    m_nNumMainVars -= nRemovedMain;
}

void CInteractionTermSet::AddDependentTerms(CSet& ArSet) const
{
    // With 5 main variables, the subset 2, 4, 5, the cross terms 2*4 and 4*5 (columns 6 and 7) and
    // the squares of 2 and 5 (columns 8 and 9), a set of 2 gains 6 and 8.
    const CVarWord W = SubsetWordOf(ArSet);
    const int32_t nCross = m_CrossTerms.GetCount();
    int32_t i = 0;
    for (const CVarWord& word : m_CrossTerms) {
        if ((word & W).GetLength() > 0) {
            ArSet.Add(m_nNumMainVars + 1 + i);
        }
        ++i;
    }
    int32_t j = 0;
    int32_t k = -1;
    while (m_SquareTerms.GetNextVar(&k)) {
        if ((W.GetMask() >> k) & 1u) {
            ArSet.Add(m_nNumMainVars + nCross + 1 + j);
        }
        ++j;
    }
}

void CInteractionTermSet::AddAllCrossTerms(const CConfPatt* pConfPatt)
{
    if (m_SubSet.IsEmpty()) {
        return;
    }
    if (pConfPatt != nullptr && !pConfPatt->IsEmpty()) {
        m_CrossTerms = pConfPatt->GetFirstWords();
    } else {
        const int32_t nSize = m_SubSet.GetSize();
        m_CrossTerms.GenerateInteractions(CVarWord(0, std::min(nSize, VARSET_SIZE_MAX) - 1), 2);
    }
    for (auto it = m_CrossTerms.begin(); it != m_CrossTerms.end();) {
        const int32_t n = it->GetLength();
        // Single variables and words of three or more go, which leaves the pairs. A word without
        // variables would stay; BuildInteractionNameList lists it as "1".
        it = (n == 1 || n >= 3) ? m_CrossTerms.RemoveAt(it) : std::next(it);
    }
}

void CInteractionTermSet::RemoveCrossTerm(const CVarWord& AWord)
{
    auto it = m_CrossTerms.Find(AWord);
    if (!VCHECK_EXPR(it != m_CrossTerms.end(), "!\"Interaction not found\"",
                     "CInteractionTermSet::RemoveCrossTerm - 1")) {
        return;
    }
    m_CrossTerms.RemoveAt(it);
}

void CInteractionTermSet::RemoveCrossTerms(const CVarWordSet& AWords)
{
    // The loop walks a copy, so that AWords may be m_CrossTerms itself, from which RemoveCrossTerm
    // erases.
    for (const CVarWord& w : CVarWordSet(AWords)) {
        RemoveCrossTerm(w);
    }
}

void CInteractionTermSet::AddSquareTerm(int32_t AnVarNo)
{
    // AnVarNo is a main variable's number and has to be in the subset: in 2, 4, 5 variable 4 has
    // index 2 and sets bit 1. Adding a square twice changes nothing.
    m_SquareTerms = m_SquareTerms | CVarWord(m_SubSet.GetIndexFromMember(AnVarNo) - 1);
}

bool CInteractionTermSet::HasIntSqu(const CVarWord& AWord) const
{
    const int32_t nLength = AWord.GetLength();
    if (!VCHECK_EXPR(nLength > 0, "nLength > 0", Tag("HasIntSqu", 1).c_str())) {
        return false;
    }
    // A single variable asks for its square, a longer word for exactly that cross term.
    if (nLength == 1) {
        return (m_SquareTerms.GetMask() & AWord.GetMask()) != 0;
    }
    return m_CrossTerms.Find(AWord) != m_CrossTerms.end();
}

void CInteractionTermSet::ISIndexToMainIndices(int32_t AnTermColNo, int32_t* pnMainIdx1,
                                               int32_t* pnMainIdx2) const
{
    int32_t nDummy1 = 0;
    int32_t nDummy2 = 0;
    // Either pointer may be null. Both results start at 0 and stay so when a check ends the call
    // early.
    int32_t& n1 = pnMainIdx1 != nullptr ? *pnMainIdx1 : nDummy1;
    int32_t& n2 = pnMainIdx2 != nullptr ? *pnMainIdx2 : nDummy2;
    n1 = 0;
    n2 = 0;
    // With 5 main variables and 2 cross terms, column 7 gives nIntIndex 1 and nSquIndex -1, the
    // second cross term; column 8 gives 2 and 0, the first square.
    const int64_t nIntIndex = int64_t{AnTermColNo} - (int64_t{m_nNumMainVars} + 1);
    const int64_t nSquIndex = nIntIndex - m_CrossTerms.GetCount();
    const char* sMethod = "ISIndexToMainIndices";
    if (nSquIndex < 0) {
        if (!VCHECK_EXPR(nIntIndex >= 0, "nIntIndex >= 0", Tag(sMethod, 1).c_str())) {
            return;
        }
        auto it = m_CrossTerms.begin();
        std::advance(it, nIntIndex);
        if (!VCHECK_EXPR(it != m_CrossTerms.end(), "pos != NULL", Tag(sMethod, 2).c_str())) {
            return;
        }
        int32_t k = -1;
        if (it->GetNextVar(&k)) {
            n1 = MainVarOf(k);
        }
        // Only the first two variables are given back; a word with fewer leaves a 0, which the
        // checks at the end report.
        if (it->GetNextVar(&k)) {
            n2 = MainVarOf(k);
        }
    } else {
        if (!VCHECK_EXPR(nSquIndex < GetNumSquareTerms(), "nSquIndex < GetNumSquareTerms()",
                         Tag(sMethod, 3).c_str())) {
            return;
        }
        int32_t nVarNo = -1;
        for (int64_t step = 0; step <= nSquIndex; ++step) {
            m_SquareTerms.GetNextVar(&nVarNo);
        }
        if (!VCHECK_EXPR(nVarNo >= 0, "nVarNo >= 0", Tag(sMethod, 4).c_str())) {
            return;
        }
        n1 = MainVarOf(nVarNo);
        n2 = n1;
    }
    VCHECK_EXPR(n1 > 0, "*ApnMainIdx1 > 0", Tag(sMethod, 5).c_str());
    VCHECK_EXPR(n1 <= GetNumMainVars(), "*ApnMainIdx1 <= GetNumMainVars()", Tag(sMethod, 6).c_str());
    VCHECK_EXPR(n2 > 0, "*ApnMainIdx2 > 0", Tag(sMethod, 7).c_str());
    VCHECK_EXPR(n2 <= GetNumMainVars(), "*ApnMainIdx2 <= GetNumMainVars()", Tag(sMethod, 8).c_str());
}
