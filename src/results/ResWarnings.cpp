// The result base: object and text warnings, the most-significant-variable tables and the sample
// groups.

#include "results/ResData.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/FloatArray.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// --- object warnings ---------------------------------------------------------------------------------

bool CResData::IssueObjectWarning(OBJWARNING w)
{
    // Counts each warning offered, including those turned away below as duplicates or over the
    // limit.
    ++m_nObjWarnOffered;
    if (m_bObjWarnUsedNos) {
        // A number of -1 means the warning names no such sample or variable. Its pointer stays
        // null, so the -1 is not translated. The translation comes before the key is made, so that
        // duplicates are compared by full numbers. w is a copy, and the caller's record keeps its
        // own numbers.
        int32_t* pSam = w.nSamNo != -1 ? &w.nSamNo : nullptr;
        int32_t* pX = w.nVarNo != -1 ? &w.nVarNo : nullptr;
        int32_t* pY = w.nVarNo2 != -1 ? &w.nVarNo2 : nullptr;
        UsedNo2FullNo(pSam, pX, pY, nullptr);
    }
    // The limit is tested before the duplicate check: once it is reached, nothing more is stored,
    // whether new or repeated.
    if (GetNumObjWarnKeys() >= GetMaxNumObjWarnKeys())
        return false;
    if (m_bObjWarnUnique && !AddObjWarnKey(w, nullptr))
        return false;
    AddObjWarning(&w);
    return true;
}

// Records a warning's identity and returns true if it is new. For a repeat, pnValue receives the
// nExtra kept from the first one; for a new warning it receives -1.
bool CResData::AddObjWarnKey(const OBJWARNING& w, int32_t* pnValue)
{
    // nExtra is not part of the key. Two warnings that differ only in nExtra count as the same,
    // and the first one's value stays.
    const auto key = std::make_tuple(w.nWarning, w.nSamNo, w.nVarNo, w.nVarNo2);
    auto it = m_ObjWarnKeys.find(key);
    if (it != m_ObjWarnKeys.end()) {
        if (pnValue)
            *pnValue = it->second;
        return false;
    }
    m_ObjWarnKeys.emplace(key, w.nExtra);
    if (pnValue)
        *pnValue = -1;
    return true;
}

// Returns the issuing state to its start: no translation, no duplicate check, no keys. Warnings
// already stored in the array or file stay there.
void CResData::ResetObjWarnIssue()
{
    m_bObjWarnUsedNos = false;
    m_bObjWarnUnique = false;
    m_nObjWarnOffered = 0;
    m_ObjWarnKeys.clear();
}

void CResData::AddObjWarning(const OBJWARNING* p)
{
    if (!VCHECK_EXPR(p != nullptr, "pObjWarning != NULL", "CResData::AddObjWarning-1"))
        return;
    // The set of text warnings is derived from the object warnings, so it is dropped here and
    // rebuilt by the next call that asks for it.
    m_pTextWarningNos.reset();
    if (m_bWarningsInMemory) {
        if (!VCHECK_EXPR(m_pObjWarnArray != nullptr, "m_pObjWarnArray != NULL", "CResData::AddObjWarning-2"))
            return;
        m_pObjWarnArray->push_back(*p);
        return;
    }
    if (!VCHECK_EXPR(m_pObjWarnFile != nullptr, "pObjWarnFile != NULL", "CResData::AddObjWarning-3"))
        return;
    m_pObjWarnFile->WriteObjWarning(p);
}

// Reads one warning into p. In memory, n is a 1-based number, and a value below 1 means the next
// one. From a file, n is ignored and the record at the current file position is read, so the
// caller decides the order by seeking.
void CResData::GetObjWarning(OBJWARNING* p, int32_t n)
{
    if (!VCHECK_EXPR(p != nullptr, "ApObjWarning != NULL", "CResData::GetObjWarning-1"))
        return;
    if (m_bWarningsInMemory) {
        if (!VCHECK_EXPR(m_pObjWarnArray != nullptr, "m_pObjWarnArray != NULL", "CResData::GetObjWarning-2"))
            return;
        // m_nNumObjWarn is the reading cursor, holding the number of the last warning read this
        // way. From 0, two calls with n = 0 give warnings 1 and 2. A call with an explicit number
        // does not move it.
        if (n < 1)
            n = ++m_nNumObjWarn;
        if (!VCHECK_EXPR(n > 0, "nObjWarnNo > 0", "CResData::GetObjWarning-3"))
            return;
        // Reading past the last warning throws, so a loop has to stop at GetNumObjWarnings.
        if (size_t(n) > m_pObjWarnArray->size())
            throw CInternErrException();
        *p = (*m_pObjWarnArray)[size_t(n - 1)];
        return;
    }
    if (!VCHECK_EXPR(m_pObjWarnFile != nullptr, "pObjWarnFile != NULL", "CResData::GetObjWarning-4"))
        return;
    if (m_pObjWarnFile->ReadObjWarning(p) != size_t(OBJWARNING::RECORD_SIZE))
        throw CExtFileException(FE_NOT_KEST_FILE, m_pObjWarnFile->GetObjWarnFileName());
}

// Counts from the array, from the open file, or from a file opened just for this call. That last
// case leaves no file open afterwards. A missing file counts as no warnings, but one that cannot
// be opened for another reason throws.
int32_t CResData::GetNumObjWarnings()
{
    if (m_bWarningsInMemory)
        return m_pObjWarnArray ? static_cast<int32_t>(m_pObjWarnArray->size()) : 0;
    if (m_pObjWarnFile)
        return m_pObjWarnFile->GetNumObjWarnings();
    const std::string sName = GetObjWarnFileName();
    if (sName.empty() || !OpenObjWarningsFile(sName))
        return 0;
    const int32_t n = m_pObjWarnFile->GetNumObjWarnings();
    CloseObjWarningsFile();
    return n;
}

std::string CResData::GetObjWarnFileName() const
{
    // A name set explicitly wins; otherwise the name is derived from the result's own file name.
    if (!m_sObjWarnFileName.empty())
        return m_sObjWarnFileName;
    return CFIB::GetObjWarnFileName(GetFileName());
}

// Returns false for a file that does not exist, which callers treat as having no warnings. Other
// open errors throw. The file held before is closed first, so after a failure no warnings file is
// open.
bool CResData::OpenObjWarningsFile(const std::string& sFileName)
{
    if (!VCHECK_EXPR(!m_bWarningsInMemory, "!m_bWarningsInMemory", "CResData::OpenObjWarningsFile-1"))
        return false;
    CloseObjWarningsFile();
    auto pFile = std::make_unique<CObjWarnFile>();
    plat::CFileException e;
    if (!pFile->Open(sFileName, plat::CFile::modeRead | plat::CFile::shareDenyWrite, &e)) {
        if (e.m_cause == plat::CFileException::fileNotFound)
            return false;
        throw CExtFileException(e, sFileName);
    }
    // Whole records only: a short last record means the file was cut.
    if (pFile->GetLength() % OBJWARNING::RECORD_SIZE != 0)
        throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    // The member takes the file only after the length check, so a rejected file is never left
    // behind as the current one.
    m_pObjWarnFile = std::move(pFile);
    return true;
}

void CResData::CloseObjWarningsFile()
{
    if (m_pObjWarnFile) {
        m_pObjWarnFile->Close();
        m_pObjWarnFile.reset();
    }
}

// Switches between the array and the file as the store. Nothing is carried over: turning it on
// starts with an empty array, and turning it off discards the array's warnings. Setting the
// current state again changes nothing.
void CResData::SetWarningsInMemory(bool bOn)
{
    if (bOn == m_bWarningsInMemory)
        return;
    if (bOn) {
        VCHECK_EXPR(m_pObjWarnArray == nullptr, "m_pObjWarnArray == NULL", "CResData::SetWarningsInMemory-1");
        CloseObjWarningsFile();
        m_pObjWarnArray = std::make_unique<std::vector<OBJWARNING>>();
    } else {
        m_pObjWarnArray.reset();
    }
    m_bWarningsInMemory = bOn;
    // The cursor and the text set belong to the old store and would be wrong for the new one.
    m_nNumObjWarn = 0;
    m_pTextWarningNos.reset();
}

// Translates an object warning number to its text warning number, or returns -1 after a failed
// check if the table has no entry.
int32_t CResData::OWNo2TWNo(int32_t n)
{
    // Several object warnings may share one text: 350, 351 and 352 all give 350. The result
    // therefore cannot be turned back into a single object number.
    static const std::pair<int32_t, int32_t> table[] = {
        {100, 131}, {101, 131}, {102, 130}, {121, 100}, {122, 100}, {123, 101}, {124, 101}, {130, 120},
        {131, 120}, {140, 121}, {141, 121}, {150, 110}, {151, 110}, {152, 170}, {153, 170}, {160, 111},
        {161, 111}, {162, 171}, {163, 171}, {170, 140}, {171, 141}, {172, 150}, {173, 151}, {180, 160},
        {181, 161}, {190, 180}, {191, 181}, {200, 500}, {201, 501}, {202, 502}, {205, 505}, {210, 510},
        {220, 520}, {230, 530}, {300, 600}, {350, 350}, {351, 350}, {352, 350}};
    for (const auto& [ow, tw] : table)
        if (ow == n)
            return tw;
    VCHECK_EXPR(false, "!\"Unknown Object Warning Number!\"", "CResData::OWNo2TWNo(),1");
    return -1;
}

// Collects the text numbers of all object warnings into a set, so a text that applies to many
// objects is held once. For example, object warnings 121, 122 and 130 give the two texts 100 and
// 120. If there is no array or no file to read, the set stays null.
void CResData::BuildTextWarnings()
{
    // Remembers whether the file was opened here, because a file that was already open must stay
    // open for its owner.
    bool bOpened = false;
    if (m_bWarningsInMemory) {
        if (!m_pObjWarnArray)
            return;
    } else if (!m_pObjWarnFile) {
        const std::string sName = GetObjWarnFileName();
        if (sName.empty() || !OpenObjWarningsFile(sName))
            return;
        bOpened = true;
    } else {
        // Reading a file is sequential, so without going back to the start the records already
        // read would be passed over.
        m_pObjWarnFile->SeekToBegin();
    }
    auto pSet = std::make_unique<CSet>();
    try {
        const int32_t n = GetNumObjWarnings();
        // The loop asks for the next warning each time, so the cursor must start at 0. It is set
        // back afterwards as well, so that a later reader begins with the first warning.
        if (m_bWarningsInMemory)
            m_nNumObjWarn = 0;
        for (int32_t i = 0; i < n; ++i) {
            OBJWARNING w;
            GetObjWarning(&w, 0);
            // An unknown number has no text warning: it is reported and passed over.
            const int32_t tw = OWNo2TWNo(w.nWarning);
            if (tw >= 0)
                pSet->Add(tw);
        }
    } catch (...) {
        // An unreadable record throws. A file opened here is closed before the exception goes on,
        // and m_pTextWarningNos is not touched.
        if (bOpened)
            CloseObjWarningsFile();
        throw;
    }
    if (bOpened)
        CloseObjWarningsFile();
    if (m_bWarningsInMemory)
        m_nNumObjWarn = 0;
    m_pTextWarningNos = std::move(pSet);
}

// Builds the set on first use and then answers from it until a warning is added or the store
// changes. If no set could be built, the check fails and the answer is 0.
int32_t CResData::GetNumTextWarnings()
{
    if (!m_pTextWarningNos)
        BuildTextWarnings();
    if (!VCHECK_EXPR(m_pTextWarningNos != nullptr, "m_pTextWarningNos != NULL",
                     "CResData::GetNumTextWarnings()-1"))
        return 0;
    return m_pTextWarningNos->GetSize();
}

const CSet* CResData::GetTextWarnings()
{
    if (!m_pTextWarningNos)
        BuildTextWarnings();
    if (!VCHECK_EXPR(m_pTextWarningNos != nullptr, "m_pTextWarningNos != NULL",
                     "CResData::GetTextWarnings()-1"))
        return nullptr;
    // The set stays owned by this object. The pointer is good only until the set is dropped, which
    // AddObjWarning and SetWarningsInMemory do.
    return m_pTextWarningNos.get();
}

// --- most-significant-variable tables ------------------------------------------------------------------

void CResData::UpdateMSVFromMatrix(int32_t nID, int32_t nPlane, bool bLargestAbs, const char* sTag)
{
    // Ranks the used main X variables for each used Y variable by one plane of matrix nID: largest
    // absolute value first, or smallest value first when bLargestAbs is false. Without used
    // variables or without the matrix, the tables keep their earlier contents.
    const int32_t K = GetNumUsedMainXVar(), J = GetNumUsedYVar();
    if (K == 0 || J == 0)
        return;
    CMatrix* pM = m_plMatrices.empty() ? nullptr : FindResultMatrix(nID);
    if (!pM)
        return;
    // Clears each rank for the full number of Y variables, so that those kept out of the model
    // read as -1 rather than as an old result.
    for (auto& t : m_MSVProcVars)
        t.assign(size_t(GetNumYVar()), -1);
    for (auto& t : m_MSVMixVars)
        t.assign(size_t(GetNumYVar()), -1);
    // Kept-out rows and columns are left out of the copy, so row j and column x of the array count
    // used variables only, from 0.
    const CSet rows = UsedSet(pM->GetHeight(), GetKeepOutSet(pM->GetRowKind()));
    const CSet cols = UsedSet(pM->GetWidth(), GetKeepOutSet(pM->GetColKind()));
    CFloatArray a;
    pM->CopyToArray(&a, nPlane, &rows, &cols);
    std::string t1 = std::string(sTag) + ",3", t2 = std::string(sTag) + ",4";
    // There may be more columns than main variables, and only the first K are ranked.
    if (!VCHECK_EXPR(a.Rows() == J, "B.Rows() == nJUsed", t1.c_str()) ||
        !VCHECK_EXPR(a.Cols() >= K, "B.Cols() == nKUsed", t2.c_str()))
        return;
    for (int32_t j = 0; j < J; ++j) {
        std::vector<int32_t> idx(static_cast<size_t>(K));
        std::iota(idx.begin(), idx.end(), 0);
        // The sort is stable, so variables with equal values keep their column order. Values -5,
        // 2, 5 give the index order 0, 2, 1 by absolute value.
        std::stable_sort(idx.begin(), idx.end(), [&](int32_t x, int32_t y) {
            const float vx = a(j, x), vy = a(j, y);
            return bLargestAbs ? std::fabs(vx) > std::fabs(vy) : vx < vy;
        });
        UpdateMSVTableFromIndex(j, idx);
    }
}

void CResData::UpdateMSVTableB(int32_t nNumPCs)
{
    CMatrix* pM = m_plMatrices.empty() ? nullptr : FindResultMatrix(39);
    if (!pM)
        return;
    int32_t nPlane = pM->GetStartPln();
    // With nNumPCs = 0 the first plane is used. Otherwise the count selects the plane: with a
    // start plane of 1, nNumPCs = 3 gives plane 1 + 3 - 1 = 3. A model of size MS_MICRO uses the
    // start plane whatever the count, so the upper limit is not checked for it.
    if (nNumPCs != 0) {
        if (!VCHECK_EXPR(nNumPCs >= pM->GetStartPln(), "AnNumPCs >= pMB->GetStartPln()",
                         "CResData::UpdateMSVTableB,1"))
            return;
        if (m_nModelSize != MS_MICRO &&
            !VCHECK_EXPR(nNumPCs <= pM->GetEndPln(), "AnNumPCs <= pMB->GetEndPln()",
                         "CResData::UpdateMSVTableB,2"))
            return;
        nPlane = m_nModelSize == MS_MICRO ? pM->GetStartPln() : pM->GetStartPln() + nNumPCs - 1;
    }
    UpdateMSVFromMatrix(39, nPlane, true, "CResData::UpdateMSVTableB");
}

void CResData::UpdateMSVTableP()
{
    CMatrix* pM = m_plMatrices.empty() ? nullptr : FindResultMatrix(56);
    // Takes the third plane, two after the start, and ranks the smallest value first, without
    // taking absolute values.
    if (pM)
        UpdateMSVFromMatrix(56, pM->GetStartPln() + 2, false, "CResData::UpdateMSVTableP");
}

void CResData::UpdateMSVTableEff()
{
    CMatrix* pM = m_plMatrices.empty() ? nullptr : FindResultMatrix(67);
    if (pM)
        UpdateMSVFromMatrix(67, pM->GetStartPln(), true, "CResData::UpdateMSVTableEff");
}

// Enters one Y variable's ranking in the tables. j and the members of anIdx count used variables
// from 0, while the tables hold full variable numbers from 1, so both are translated here.
void CResData::UpdateMSVTableFromIndex(int32_t j, const std::vector<int32_t>& anIdx)
{
    const int32_t K = GetNumUsedMainXVar(), J = GetNumUsedYVar();
    if (!VCHECK_EXPR(j >= 0, "AnYVarNo >= 0", "CResData::UpdateMSVTableFromIndex,1") ||
        !VCHECK_EXPR(j < J, "AnYVarNo < nJUsed", "CResData::UpdateMSVTableFromIndex,2") ||
        !VCHECK_EXPR(static_cast<int32_t>(anIdx.size()) == K, "AanIdx.GetSize() == nKUsed",
                     "CResData::UpdateMSVTableFromIndex,3"))
        return;
    int32_t nY = j + 1;
    UsedNo2FullNo(nullptr, nullptr, &nY, nullptr);
    const CSet usedMain = UsedSet(GetNumMainXVar(), GetKeepOutMainXVarSet());
    size_t nProc = 0, nMix = 0;
    // Stores at the place of the full Y number. A table that is too short grows, and the places in
    // between get -1, the sign for no variable.
    auto put = [nY](std::vector<int32_t>& t, int32_t x) {
        if (t.size() < size_t(nY))
            t.resize(size_t(nY), -1);
        t[size_t(nY - 1)] = x;
    };
    // Process and mixture variables are ranked apart, and a category variable uses up no rank. If
    // the order is 4 (mixture), 2 (category), 1, 3 (both process), the process ranks are 1 and 3
    // and the first mixture rank is 4. Once a table's ranks are full, further variables of that
    // kind are ignored.
    for (int32_t r : anIdx) {
        const int32_t nX = usedMain.GetMemberFromIndex(r + 1);
        if (!VCHECK_EXPR(nX >= 1, "nXVarNo >= 1", "CResData::UpdateMSVTableFromIndex,4") ||
            !VCHECK_EXPR(nX <= GetNumMainXVar(), "nXVarNo <= nK", "CResData::UpdateMSVTableFromIndex,5"))
            continue;
        const CVarProps* v = m_plMainXVarProps[size_t(nX - 1)];
        if (!VCHECK_EXPR(v != nullptr, "pVarProps != NULL", "CResData::UpdateMSVTableFromIndex,6"))
            continue;
        if (v->IsCategoryVar())
            continue;
        if (v->IsMixtureVar()) {
            if (nMix < m_MSVMixVars.size())
                put(m_MSVMixVars[nMix++], nX);
        } else if (nProc < m_MSVProcVars.size()) {
            put(m_MSVProcVars[nProc++], nX);
        }
    }
}

// Returns the full X variable number at a 1-based rank for a 1-based full Y number. The answer is
// -1 for an argument out of range and also where no variable holds that rank. Process variables
// have two ranks and mixture variables three.
int32_t CResData::GetMSVar(int32_t nRank, int32_t nYVarNo, bool bProcess) const
{
    if (!VCHECK_EXPR(nRank >= 1, "AnRank >= 1", "CResData::GetMSVar-1") ||
        !VCHECK_EXPR(nYVarNo >= 1, "AnYVarNo >= 1", "CResData::GetMSVar-2") ||
        !VCHECK_EXPR(nYVarNo <= GetNumYVar(), "AnYVarNo <= GetNumYVar()", "CResData::GetMSVar-3"))
        return -1;
    if (bProcess ? !VCHECK_EXPR(nRank <= 2, "AnRank <= 2", "CResData::GetMSVar-4")
                 : !VCHECK_EXPR(nRank <= 3, "AnRank <= 3", "CResData::GetMSVar-5"))
        return -1;
    const std::vector<int32_t>& t =
        bProcess ? m_MSVProcVars[size_t(nRank - 1)] : m_MSVMixVars[size_t(nRank - 1)];
    return size_t(nYVarNo) <= t.size() ? t[size_t(nYVarNo - 1)] : -1;
}

// --- sample groups ----------------------------------------------------------------------------------------

bool CResData::IsSampleType(const CResData&, const CSamProps& props, const void* pExtra)
{
    if (!VCHECK_EXPR(pExtra != nullptr, "pExtra != NULL", "CResData::IsSampleType-1"))
        return false;
    // pExtra must point to an int32_t holding the wanted type, since the predicate signature
    // carries it untyped.
    return props.GetSampleType() == *static_cast<const int32_t*>(pExtra);
}

bool CResData::IsDesignSample(const CResData&, const CSamProps& props, const void*)
{
    return props.GetSampleType() != DPT_NONDESIGN && props.GetSampleType() != DPT_REFERENCE;
}

bool CResData::IsReferencePoint(const CResData&, const CSamProps& props, const void* pExtra)
{
    if (!VCHECK_EXPR(pExtra != nullptr, "pExtra != NULL", "CResData::IsReferencePoint-1"))
        return false;
    return props.GetDesignPoint() == *static_cast<const int32_t*>(pExtra);
}

bool CResData::IsTestSample(const CResData&, const CSamProps& props, const void*)
{
    return props.GetTestSampleCode() == SRC_TEST_SAMPLE;
}

// Tests each sample with the predicate and returns the numbers that pass. Kept-out samples are
// left out unless bIncludeKeptOut is true. The set may be empty but is not null.
std::unique_ptr<CSet> CResData::MakeSampleSet(SamplePredicate pred, const void* pExtra, bool bIncludeKeptOut)
{
    auto s = std::make_unique<CSet>();
    s->SetSetType(SET_ANYSAMS);
    const CSet& kept = GetKeepOutSamSet();
    int32_t n = 0;
    for (const auto& p : m_plSamProps) {
        // Sample numbers follow the position in m_plSamProps, from 1, so the count must advance
        // for samples that fail too.
        ++n;
        if (pred(*this, *p, pExtra) && (bIncludeKeptOut || !kept.HasMember(n)))
            s->Add(n);
    }
    return s;
}

// Finds the samples whose row in matrix 3 agrees with all the given levels, one per column from
// the first. Kept-out samples are left out. Null means a failed check; an empty set means that no
// sample matched.
std::unique_ptr<CSet> CResData::MakeGroupSampleSet(const std::vector<uint32_t>& adwLevels)
{
    if (!VCHECK_EXPR(static_cast<int32_t>(adwLevels.size()) <= GetNumLVar(), "nNumVars <= GetNumLVar()",
                     "CResData::MakeGroupSampleSet-1"))
        return nullptr;
    CMatrix* pL = m_plMatrices.empty() ? nullptr : FindMatrix(3);
    if (!VCHECK_EXPR(pL != nullptr, "pLevVarMatrix != NULL", "CResData::MakeGroupSampleSet-3"))
        return nullptr;
    auto s = std::make_unique<CSet>();
    s->SetSetType(SET_ANYSAMS);
    const CSet& kept = GetKeepOutSamSet();
    std::vector<float> row(size_t(std::max(pL->GetWidth(), 1)));
    int32_t n = 0;
    for (int32_t r = pL->GetStartRow(); r <= pL->GetEndRow(); ++r) {
        // The sample number counts rows from 1, whatever number the matrix gives its first row.
        ++n;
        pL->CopyRowVector(row.data(), r, nullptr, pL->GetStartPln());
        bool bMatch = true;
        // A level of 0xFFFFFFFF accepts any value in its column. With levels {2, 0xFFFFFFFF}, a
        // row 2, 7 matches and a row 1, 7 does not. An empty list puts no condition on the
        // samples.
        for (size_t p = 0; p < adwLevels.size() && p < row.size(); ++p)
            if (adwLevels[p] != 0xFFFFFFFFu && static_cast<float>(adwLevels[p]) != row[p])
                bMatch = false;
        if (bMatch && !kept.HasMember(n))
            s->Add(n);
    }
    return s;
}

// Selects by a single level variable, numbered from 1. With bEqual false it gives the remaining
// samples instead, those whose level differs.
std::unique_ptr<CSet> CResData::MakeGroupSampleSet(int32_t nLevVarNo, int32_t nLevelIdx, bool bEqual)
{
    if (!VCHECK_EXPR(nLevVarNo <= GetNumLVar(), "nLevVarNo <= GetNumLVar()",
                     "CResData::MakeGroupSampleSet-1") ||
        !VCHECK_EXPR(nLevVarNo >= 1, "nLevVarNo >= 1L", "CResData::MakeGroupSampleSet-2") ||
        !VCHECK_EXPR(nLevelIdx >= 0, "nLevelIdx >= 0L", "CResData::MakeGroupSampleSet-3") ||
        !VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResData::MakeGroupSampleSet-4"))
        return nullptr;
    CMatrix* pL = m_plMatrices.empty() ? nullptr : FindMatrix(3);
    if (!VCHECK_EXPR(pL != nullptr, "pLevVarMatrix != NULL", "CResData::MakeGroupSampleSet-5"))
        return nullptr;
    auto s = std::make_unique<CSet>();
    s->SetSetType(SET_ANYSAMS);
    const CSet& kept = GetKeepOutSamSet();
    std::vector<float> row(size_t(std::max(pL->GetWidth(), 1)));
    const float f = static_cast<float>(nLevelIdx);
    int32_t n = 0;
    for (int32_t r = pL->GetStartRow(); r <= pL->GetEndRow(); ++r) {
        ++n;
        pL->CopyRowVector(row.data(), r, nullptr, pL->GetStartPln());
        const bool bSame = row[size_t(nLevVarNo - 1)] == f;
        // Kept-out samples are excluded in both directions, so the sets for equal and unequal
        // together hold just the samples in use.
        if (bSame == bEqual && !kept.HasMember(n))
            s->Add(n);
    }
    return s;
}
