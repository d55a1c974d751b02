/*
 * Holds the data and results of a three-way analysis (samples x secondary x primary X variables)
 * on top of CResData. InitAnalysis fills the selection sets, names, properties and raw matrices of
 * an empty object, in steps that build on each other. GetXRawData and GetYRawData then pack the
 * parts not kept out into dense blocks for the calculation, and SaveResultMatrix spreads the
 * computed blocks back over full-size matrices. Both directions share the kept-out sets, which
 * number the selected items and not the table's columns. MakeChunk and UseChunk store and restore
 * the object as a record image, and MakeMatrixInfo wraps a matrix with names and properties for
 * display.
 */
#include "results/Res3DData.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"
#include "platform/UserHooks.h"
#include "results/ModelSteps.h"
#include "store/KestFile.h"
#include "store/Record.h"
#include "store/SAQueue.h"

#include <algorithm>

namespace {

// Byte positions inside the record image, used by both MakeChunk and UseChunk, so a changed value
// makes stored records unreadable. The primary set has the 5136 bytes from 16708 up to 21844,
// where the kept-out primary set begins.
constexpr size_t OFF_PRINAMES = 16620, OFF_PRIPROPS = 16636, OFF_BLIST = 16652, OFF_BWLIST = 16668,
                 OFF_EIXLIST = 16684, OFF_NUMPRIX = 16700, OFF_PRIWEIGHT = 16704, OFF_PRISET = 16708,
                 OFF_KEEPOUTPRISET = 21844;

bool InitCheck(bool b, const char* sExpr, int n)
{
    return modelres::InitCheck("CRes3DData", b, sExpr, n);
}

std::string FtcText(int32_t n)
{
    std::string s;
    FTC2Str(n, s);
    return s;
}

std::string WeightText(int32_t n)
{
    std::string s;
    WeightKind2Str(n, s);
    return s;
}

} // namespace

using modelres::IsLevelVar;
using modelres::NameAt;

CRes3DData::~CRes3DData() = default;

// --- stored object ----------------------------------------------------------------------------------

void CRes3DData::Initialize()
{
    CResData::Initialize();
    m_PriXVarSet.Initialize();
    m_KeepOutPriXVarSet.Initialize();
}

int64_t CRes3DData::GetChunkSize(bool bOwnRecord) const
{
    // The fixed part is counted once, and only when this object is a record of its own. The base
    // class and the sets lie inside the same image, so they are asked with false and add just what
    // they store beyond it.
    int64_t n = (bOwnRecord ? STRUCT_SIZE : 0) + CResData::GetChunkSize(false) +
                m_PriXVarSet.GetChunkSize(false) + GetListChunkSize(m_plCommonPriXVarNames) +
                GetListChunkSize(m_plPriXVarProps) + GetListChunkSize(m_plRegCoefMatrices) +
                GetListChunkSize(m_plRegCoefWMatrices) + GetListChunkSize(m_plXResMatrices);
    // Has to be the same condition as in MakeChunk, or the computed size and the stored data
    // differ.
    if (GetFormatNumber() >= FIRST_KEEPOUT_PRI_FORMAT)
        n += m_KeepOutPriXVarSet.GetChunkSize(false);
    return n;
}

void CRes3DData::MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(AppChunk != nullptr, "AppChunk != NULL", "CRes3DData::MakeChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CRes3DData::MakeChunk-2"))
        return;
    // A caller that already has an image passes it in and it is filled in place. Only a null
    // pointer leads to an allocation, which has to happen before the base class writes its part.
    if (*AppChunk == nullptr)
        *AppChunk = rec::AllocZeroed(IMAGE_SIZE);
    CResData::MakeChunk(AppChunk, ApSAQueue);
    uint8_t* p = *AppChunk;
    SaveListHead(*ApSAQueue, p, OFF_PRINAMES, SID_NAME, m_plCommonPriXVarNames, 80);
    SaveListHead(*ApSAQueue, p, OFF_PRIPROPS, SID_VARPROPS, m_plPriXVarProps, 92);
    SaveListHead(*ApSAQueue, p, OFF_BLIST, SID_MATRIX, m_plRegCoefMatrices, CMatrix::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_BWLIST, SID_MATRIX, m_plRegCoefWMatrices, CMatrix::STRUCT_SIZE);
    SaveListHead(*ApSAQueue, p, OFF_EIXLIST, SID_MATRIX, m_plXResMatrices, CMatrix::STRUCT_SIZE);
    rec::PutI32(p, OFF_NUMPRIX, GetNumPriXVar());
    rec::PutI32(p, OFF_PRIWEIGHT, m_nPriXWeightCode);
    // The set gets a pointer into this image, so that its part lands at the fixed offset. The
    // local copy keeps *AppChunk itself unchanged by the call.
    uint8_t* ps = p + OFF_PRISET;
    m_PriXVarSet.MakeChunk(&ps, ApSAQueue);
    if (GetFormatNumber() >= FIRST_KEEPOUT_PRI_FORMAT) {
        uint8_t* pk = p + OFF_KEEPOUTPRISET;
        m_KeepOutPriXVarSet.MakeChunk(&pk, ApSAQueue);
    }
}

void CRes3DData::UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue)
{
    if (!VCHECK_EXPR(ApChunk != nullptr, "ApChunk != NULL", "CRes3DData::UseChunk-1") ||
        !VCHECK_EXPR(ApSAQueue != nullptr, "ApSAQueue != NULL", "CRes3DData::UseChunk-2"))
        return;
    CResData::UseChunk(ApChunk, ApSAQueue);
    m_nPriXWeightCode = rec::GetI32(ApChunk, OFF_PRIWEIGHT);
    m_PriXVarSet.UseChunk(ApChunk + OFF_PRISET, ApSAQueue);
    // The format of the file being read decides here, not that of the object. Older files have no
    // kept-out primary set, and the set is emptied explicitly so that none survives from earlier
    // contents.
    if (ApSAQueue->GetFormatNumber() >= FIRST_KEEPOUT_PRI_FORMAT)
        m_KeepOutPriXVarSet.UseChunk(ApChunk + OFF_KEEPOUTPRISET, ApSAQueue);
    else
        m_KeepOutPriXVarSet = CSet();
    LoadListHead(*ApSAQueue, ApChunk, OFF_PRINAMES, m_plCommonPriXVarNames);
    LoadListHead(*ApSAQueue, ApChunk, OFF_PRIPROPS, m_plPriXVarProps);
    LoadListHead(*ApSAQueue, ApChunk, OFF_BLIST, m_plRegCoefMatrices);
    LoadListHead(*ApSAQueue, ApChunk, OFF_BWLIST, m_plRegCoefWMatrices);
    LoadListHead(*ApSAQueue, ApChunk, OFF_EIXLIST, m_plXResMatrices);
    // The numbers belong to the previous sets. While the list is empty, GetPriXVarNoFromUsed works
    // from the sets; SetupUsedVecNos(true) fills it again.
    m_adwUsedPriXVarNo.clear();
}

// --- the set-up ------------------------------------------------------------------------------------

void CRes3DData::InitAnalysis(CRawData* pRawXData, CRawData* pRawYData, const CSet& rSelectedSamSet,
                              const CSet& rSelectedXVarSet, const CSet& rSelectedPriXVarSet,
                              const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                              const CSet& rKeepOutXVarSet, const CSet& rKeepOutPriXVarSet,
                              const CSet& rKeepOutYVarSet, const CSet& /*rKeepOutRefSamSet*/)
{
    // 1, 2: the selection.
    CheckSelection("CRes3DData", rSelectedSamSet, rSelectedXVarSet, rSelectedYVarSet);
    // The selection sets hold positions in the raw tables. They are copied first because the loops
    // below, the counts and the broker depend on them.
    m_SamSet = rSelectedSamSet;
    m_XVarSet = rSelectedXVarSet;
    m_PriXVarSet = rSelectedPriXVarSet;
    m_YVarSet = rSelectedYVarSet;
    // Kept-out sets number the selected items from 1, not the table positions. With secondary
    // variables 2, 4 and 5 selected, a kept-out set {2} means table variable 4. This is why the
    // loops below keep running numbers such as nXNo beside the table index.
    m_KeepOutSamSet = rKeepOutSamSet;
    m_KeepOutXVarSet = rKeepOutXVarSet;
    m_KeepOutPriXVarSet = rKeepOutPriXVarSet;
    m_KeepOutYVarSet = rKeepOutYVarSet;
    m_KeepOutRefSamSet = CSet();
    m_KeepOutMainXVarSet = rKeepOutXVarSet.GetSubSet(1, rSelectedXVarSet.GetSize());
    m_bKeepOutSetsValid = true;
    // A broker left from an earlier set-up would go by the old dimensions. The new one is created
    // in step 11, after the name and property lists are filled.
    m_pMatrixBroker.reset();

    // 3: the three-way table.
    if (!InitCheck(pRawXData != nullptr, "pRawXData != NULL", 4))
        throw CInternErrException();
    auto* pRaw3D = dynamic_cast<CRaw3DData*>(pRawXData);
    if (!InitCheck(pRaw3D != nullptr, "pRaw3DXData != NULL", 5))
        throw CInternErrException();
    // The user gets a readable reason first; the exception then ends the set-up like the other
    // failures here.
    if (pRaw3D->GetNumSecVars() < 1) {
        plat::Hooks().MessageBox("A three-way analysis needs a table with secondary variables.\n"
                                 "Tables in the layout with secondary samples cannot be analysed.",
                                 plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
        throw CInternErrException();
    }
    pRawXData->SetupRawVectorNumbers();
    const CMatrix* pRaw = pRawXData->GetRawDataMatrix();
    if (!InitCheck(pRaw != nullptr, "pMI != NULL", 4))
        throw CInternErrException();
    // The raw columns lie in P blocks of N: primary k, secondary j is column (k - 1) * N + j,
    // counted from 1. With N = 3, the fifth column is primary 2, secondary 2.
    const int32_t N = pRaw3D->GetNumSecVars(), P = pRaw3D->GetNumPriVars();

    // 4: the result is empty.
    CheckVarListsEmpty("CRes3DData", 6);

    // 5: primary and secondary names from the column names "primary-secondary".
    const CNameList& colNames = pRaw->GetColNames();
    const CVarPropsList& tableVars = pRawXData->GetVarPropsList();
    // The loops below index tableVars without further tests, up to N * P entries. The product is
    // formed in size_t so that it does not overflow 32 bits.
    if (!InitCheck(tableVars.size() >= static_cast<size_t>(N) * static_cast<size_t>(P), "PropsPos != NULL",
                   13))
        throw CInternErrException();
    // Splits at the first dash: "A1-250" gives secondary "250" and primary "A1", and "A-B-1" gives
    // "B-1" and "A". A name without a dash serves whole for both, since substr accepts npos as the
    // length.
    auto secName = [&](size_t c) {
        const std::string s = NameAt(colNames, c);
        const size_t dash = s.find('-');
        return dash == std::string::npos ? s : s.substr(dash + 1);
    };
    auto priName = [&](size_t c) {
        const std::string s = NameAt(colNames, c);
        return s.substr(0, s.find('-'));
    };

    // 6: the secondary variables (properties of the first primary variable's block).
    CNameList levelNames;
    m_bXVarIsDesignLevelVar = false;
    int32_t nXNo = 0;
    for (int32_t j = 1; j <= N; ++j) {
        const CVarProps& v = *tableVars[static_cast<size_t>(j - 1)];
        // Level variables are gathered before the selection test, so they are listed even when not
        // selected as X. Step 15 walks the columns with the same test, which keeps names and
        // columns in the same order.
        if (IsLevelVar(v)) {
            levelNames.push_back(MakeName(secName(static_cast<size_t>(j - 1))));
            m_plLVarProps.push_back(std::make_unique<CVarProps>(v));
        }
        if (!m_XVarSet.HasMember(j))
            continue;
        ++nXNo;
        if (v.IsDesignedVar())
            m_bXVarIsDesignLevelVar = true;
        m_plCommonXVarNames.push_back(MakeName(secName(static_cast<size_t>(j - 1))));
        m_plCommonMainXVarNames.push_back(MakeName(secName(static_cast<size_t>(j - 1))));
        auto p = std::make_unique<CVarProps>(v);
        p->SetVarType(2);
        // Step 12 turns level indices of designed continuous variables into real values, so the
        // copied properties must not describe levels any more. Categories keep their level list.
        if (p->GetDataType() != DT_CATEGORY) {
            p->GetLevels().clear();
            p->SetVarLevelType(VL_REAL_VALUE);
        }
        p->SetKeptOut(m_KeepOutXVarSet.HasMember(nXNo));
        // m_plMainXVarProps only borrows the pointer, while m_plXVarProps owns the object. The
        // borrowed pointer has to be taken before the move empties p, and the two lists must be
        // changed together.
        m_plMainXVarProps.push_back(p.get());
        m_plXVarProps.push_back(std::move(p));
    }

    // 7: the data-set records.
    m_DataSetInfo.SetRawData(*pRawXData);
    GetMixDesignInfo().SetRawData(*pRawXData);

    // 8: the samples.
    TakeSelectedSamples("CRes3DData", 7, *pRawXData, *pRaw, &MakeName);

    // 9: the primary variables; each takes the properties of the first column of its block.
    if (!InitCheck(m_plCommonPriXVarNames.empty(), "m_plCommonPriXVarNames->IsEmpty()", 7))
        throw CInternErrException();
    int32_t nPriNo = 0;
    for (int32_t k = 1; k <= P; ++k) {
        if (!m_PriXVarSet.HasMember(k))
            continue;
        ++nPriNo;
        // Zero-based index of the block's first column. The name is read from the block's last
        // column and the properties from its first: with N = 3 and k = 2, that is index 5 for the
        // name and index 3 for the properties.
        const size_t first = static_cast<size_t>(k - 1) * static_cast<size_t>(N);
        m_plCommonPriXVarNames.push_back(MakeName(priName(first + static_cast<size_t>(N) - 1)));
        auto p = std::make_unique<CVarProps>(*tableVars[first]);
        p->SetKeptOut(m_KeepOutPriXVarSet.HasMember(nPriNo));
        m_plPriXVarProps.push_back(std::move(p));
    }

    // 10: the Y variables from the Y table.
    const CMatrix* pRawY = nullptr;
    if (HasYVars()) {
        if (!InitCheck(pRawYData != nullptr, "pRawYData != NULL", 1))
            throw CInternErrException();
        pRawYData->SetupRawVectorNumbers();
        pRawY = pRawYData->GetRawDataMatrix();
        if (!InitCheck(pRawY != nullptr, "pMI != NULL", 12))
            throw CInternErrException();
        const CVarPropsList& yVars = pRawYData->GetVarPropsList();
        int32_t nYNo = 0;
        for (size_t i = 0; i < yVars.size(); ++i) {
            // The Y set holds column numbers of the raw matrix, while yVars is indexed from 0,
            // hence the start column is added. Step 14 repeats this test, so the matrix columns
            // follow the order of the names listed here.
            if (!m_YVarSet.HasMember(pRawY->GetStartCol() + static_cast<int32_t>(i)))
                continue;
            if (!InitCheck(!yVars[i]->IsDesignedVar(), "!pRawVarProps->IsDesignedVar()", 14))
                throw CInternErrException();
            ++nYNo;
            m_plCommonYVarNames.push_back(MakeName(NameAt(pRawY->GetColNames(), i)));
            auto p = std::make_unique<CVarProps>(*yVars[i]);
            p->SetKeptOut(m_KeepOutYVarSet.HasMember(nYNo));
            m_plYVarProps.push_back(std::move(p));
        }
    }

    // 11, 12: the broker and the X matrix (samples x secondary x primary).
    m_pMatrixBroker = CreateMatrixBroker();
    // Holds one column of the selected samples and is reused by the steps below. The minimum of 1
    // keeps the buffer non-empty when no sample is selected.
    std::vector<float> buf(static_cast<size_t>(std::max(GetNumSam(), 1)));
    std::unique_ptr<CMatrix> pX = m_pMatrixBroker->MakeInstance(1, MDS_DEFAULT);
    if (!pX)
        throw CInternErrException();
    // nSrcCol runs over the raw columns, nPln over the planes of the selected primary variables,
    // and nTgt below over the selected secondary variables within a plane.
    int32_t nSrcCol = pRaw->GetStartCol(), nPln = pX->GetStartPln();
    for (int32_t k = 1; k <= P; ++k) {
        int32_t nTgt = pX->GetStartCol();
        const bool bPri = m_PriXVarSet.HasMember(k);
        // The source column advances in the loop header, so it also moves past columns that are
        // skipped. Moving the increment behind the continue would shift the data that follows
        // against the names.
        for (int32_t j = 1; j <= N; ++j, ++nSrcCol) {
            if (!bPri || !m_XVarSet.HasMember(j))
                continue;
            const CVarProps& v = *tableVars[static_cast<size_t>(nSrcCol - pRaw->GetStartCol())];
            pRaw->CopyColVector(buf.data(), nSrcCol, &m_SamSet, 0);
            pX->UpdateColVector(buf.data(), nTgt, nullptr, nPln);
            // Designed continuous variables come as level indices and are replaced by the level
            // values. The levels are read from the table's properties, because the copies made in
            // step 6 have lost theirs. A category with more than two levels cannot serve as one
            // numeric column and is set to missing; one with two levels keeps its numbers.
            if (v.IsDesignedVar() && v.GetDataType() == DT_CONTINUOUS && v.GetVarLevelType() != VL_REAL_VALUE)
                pX->LevelIndexToValue(v.GetLevels(), nTgt, nPln);
            else if (v.GetDataType() == DT_CATEGORY && v.GetNumLevels() > 2)
                pX->FillColVector(fMissing, nTgt, nPln);
            ++nTgt;
        }
        // Planes are counted for selected primary variables only: with primaries 1 and 3 selected,
        // primary 3 fills the second plane.
        if (bPri)
            ++nPln;
    }
    m_plMatrices.push_back(std::move(pX));

    // 13: the counts.
    if (!InitCheck(UsedSet(GetNumSam(), m_KeepOutSamSet).GetSize() == GetNumUsedSam(),
                   "UsedSam.GetSize() == GetNumUsedSam()", 10) ||
        !InitCheck(UsedSet(GetNumMainXVar(), m_KeepOutXVarSet).GetSize() == GetNumUsedMainXVar(),
                   "UsedMainXVar.GetSize() == GetNumUsedMainXVar()", 11))
        throw CInternErrException();

    // 14: the Y matrix.
    if (HasYVars() && pRawY) {
        std::unique_ptr<CMatrix> pY = m_pMatrixBroker->MakeInstance(2, MDS_DEFAULT);
        if (!pY)
            throw CInternErrException();
        const CVarPropsList& yVars = pRawYData->GetVarPropsList();
        int32_t nTgt = pY->GetStartCol();
        for (size_t i = 0; i < yVars.size(); ++i) {
            const int32_t nCol = pRawY->GetStartCol() + static_cast<int32_t>(i);
            if (!m_YVarSet.HasMember(nCol))
                continue;
            if (!InitCheck(!yVars[i]->IsDesignedVar(), "!pRawVarProps->IsDesignedVar()", 21))
                throw CInternErrException();
            pRawY->CopyColVector(buf.data(), nCol, &m_SamSet, 0);
            pY->UpdateColVector(buf.data(), nTgt, nullptr, pY->GetStartPln());
            // Unlike in X, a category is set to missing here whatever its number of levels.
            if (yVars[i]->GetDataType() == DT_CATEGORY)
                pY->FillColVector(fMissing, nTgt, pY->GetStartPln());
            ++nTgt;
        }
        m_plMatrices.push_back(std::move(pY));
    }

    // 15: the level variables (the first primary variable's block).
    if (GetNumLVar() > 0 && UsesLevelVarMatrix()) {
        // The names are moved out, so levelNames must not be used after this line.
        auto pNames = std::make_unique<CNameList>(std::move(levelNames));
        std::unique_ptr<CMatrix> pL = m_pMatrixBroker->MakeInstance(3, MDS_SCRATCHFILE, std::move(pNames));
        if (!InitCheck(pL != nullptr, "plLVarNames != NULL", 22))
            throw CInternErrException();
        int32_t nTgt = pL->GetStartCol();
        for (int32_t j = 1; j <= N; ++j) {
            // The selection is not tested here, just as in step 6, so that the columns match the
            // names handed to the matrix.
            if (!IsLevelVar(*tableVars[static_cast<size_t>(j - 1)]))
                continue;
            pRaw->CopyColVector(buf.data(), pRaw->GetStartCol() + j - 1, &m_SamSet, 0);
            pL->UpdateColVector(buf.data(), nTgt++, nullptr, pL->GetStartPln());
        }
        m_plMatrices.push_back(std::move(pL));
    }

    // 16, 17: the warnings store and the used numbers.
    if (!InitCheck(m_pObjWarnFile == nullptr, "pObjWarnFile == NULL", 28))
        throw CInternErrException();
    OpenObjWarnStore();
    // Comes last because the number lists are derived from the kept-out sets and the counts set up
    // above.
    SetupUsedVecNos(true);
}

void CRes3DData::SetupUsedVecNos(bool bBuild)
{
    // Rebuilds or, with false, only drops the lists that translate a position among the used items
    // into its number. It has to be called again whenever a kept-out set changes, since the lists
    // are not updated by themselves.
    CResData::SetupUsedVecNos(bBuild);
    m_adwUsedPriXVarNo.clear();
    if (bBuild && GetNumPriXVar() >= 1) {
        std::vector<int32_t> members;
        UsedSet(GetNumPriXVar(), m_KeepOutPriXVarSet).FillArray(members);
        m_adwUsedPriXVarNo.assign(members.begin(), members.end());
    }
}

void CRes3DData::GetPriXVarNoFromUsed(int32_t* pnNo) const
{
    // Translates in place from the position among the used primary variables to the number among
    // the selected ones. With five variables and number 2 kept out, the used ones are 1, 3, 4, 5,
    // so 2 becomes 3 and 4 becomes 5. Without kept-out variables both numberings are the same and
    // the value stays.
    if (!pnNo || *pnNo < 1 || m_KeepOutPriXVarSet.IsEmpty())
        return;
    if (!m_adwUsedPriXVarNo.empty()) {
        // A position beyond the last used variable is left as it was, so the caller gets no sign
        // of it.
        if (static_cast<size_t>(*pnNo) <= m_adwUsedPriXVarNo.size())
            *pnNo = static_cast<int32_t>(m_adwUsedPriXVarNo[static_cast<size_t>(*pnNo - 1)]);
        return;
    }
    *pnNo = UsedSet(GetNumPriXVar(), m_KeepOutPriXVarSet).GetMemberFromIndex(*pnNo);
}

CVarProps* CRes3DData::GetPriXVarProps(int32_t nPriXVarNo)
{
    // Numbers run from 1 over the selected primary variables, kept-out ones included. The returned
    // pointer still belongs to this object.
    if (!VCHECK_EXPR(nPriXVarNo >= 1, "nPriXVarNo >= 1", "CResData::GetPriXVarProps-1") ||
        !VCHECK_EXPR(nPriXVarNo <= GetNumPriXVar(), "nPriXVarNo <= GetNumPriXVar()",
                     "CResData::GetPriXVarProps-2"))
        return nullptr;
    return m_plPriXVarProps[static_cast<size_t>(nPriXVarNo - 1)].get();
}

bool CRes3DData::GetXRawData(NPLSArray& XRawData, std::vector<float>& store)
{
    CMatrix* pX = FindResultMatrix(1);
    if (!VCHECK_EXPR(pX != nullptr, "pXRawMatrix != NULL", "CRes3DPLSData::GetXRawData-1"))
        return false;
    // The matrix stays in memory afterwards; the storage is not switched back.
    pX->SetDataStorage(MDS_MEMORY);
    const CSet sams = UsedSet(GetNumSam(), m_KeepOutSamSet);
    const CSet secs = UsedSet(GetNumMainXVar(), m_KeepOutXVarSet);
    const CSet pris = UsedSet(GetNumPriXVar(), m_KeepOutPriXVarSet);
    // Cleared before the tests, so a caller that gets false for an empty dimension holds a block
    // without data.
    XRawData = NPLSArray{};
    if (sams.IsEmpty() || secs.IsEmpty() || pris.IsEmpty())
        return false;
    // One row per used sample, with the secondary variables of all used primary variables side by
    // side in the allocated width. For 10 samples, 4 secondary and 3 primary variables that makes
    // 120 values, or 3 pages of 40.
    CFloatArray arr(sams.GetSize(), secs.GetSize() * pris.GetSize());
    pX->CopyToArray3D(&arr, &sams, &secs, &pris);
    store.assign(arr.GetBuffer(),
                 arr.GetBuffer() + int64_t(sams.GetSize()) * secs.GetSize() * pris.GetSize());
    // The block only points into store. The caller has to keep that vector alive and unchanged in
    // size for as long as it uses XRawData.
    XRawData = NPLSArray{secs.GetSize(), sams.GetSize(), pris.GetSize(), store.data()};
    return VCHECK_EXPR(XRawData.pData != nullptr, "XRawData.aData != NULL", "CRes3DPLSData::GetXRawData-2");
}

bool CRes3DData::GetYRawData(NPLSArray& YRawData, std::vector<float>& store)
{
    CMatrix* pY = FindResultMatrix(2);
    if (!VCHECK_EXPR(pY != nullptr, "pYRawMatrix != NULL", "CRes3DPLSData::GetYRawData-1"))
        return false;
    pY->SetDataStorage(MDS_MEMORY);
    CSet ys;
    // An empty matrix leaves the set empty, which ends in the false below rather than in an
    // interval running backwards.
    if (pY->GetWidth() >= 1)
        ys.SetInterval(pY->GetStartCol(), pY->GetEndCol());
    ys -= m_KeepOutYVarSet;
    const CSet sams = UsedSet(GetNumSam(), m_KeepOutSamSet);
    YRawData = NPLSArray{};
    if (sams.IsEmpty() || ys.IsEmpty())
        return false;
    CFloatArray arr(sams.GetSize(), ys.GetSize());
    pY->CopyToArray(&arr, 0, &sams, &ys);
    store.assign(arr.GetBuffer(), arr.GetBuffer() + int64_t(sams.GetSize()) * ys.GetSize());
    // Y is passed as a block with a single page. As with X, the data belongs to store.
    YRawData = NPLSArray{ys.GetSize(), sams.GetSize(), 1, store.data()};
    return VCHECK_EXPR(YRawData.pData != nullptr, "YRawData.aData != NULL", "CRes3DPLSData::GetYRawData-2");
}

// --- result matrices -----------------------------------------------------------------------------------

void CRes3DData::SaveResultMatrix(int32_t nID, int32_t nCount, const NPLSArray* pArrays)
{
    // Each array holds one component, packed without the kept-out items. It is spread over a new
    // full-size matrix, which is appended to the list of its kind, so the list order is the
    // component order that PickEntry relies on.
    if (!pArrays || nCount <= 0)
        return;
    // The model size decides what is kept; a matrix that is not wanted is dropped silently, as is
    // an id without a list below.
    if (m_nModelSize == MS_COMPACT && (nID == 7 || nID == 8 || nID == 37 || nID == 38))
        return;
    if (m_nModelSize == MS_MINIMUM && nID != RM_3D_B)
        return;
    // Micro keeps B only, of its last component.
    if (m_nModelSize == MS_MICRO && nID != RM_3D_B)
        return;
    CMatrixList* pList = nID == RM_3D_B     ? &m_plRegCoefMatrices
                         : nID == RM_3D_BW  ? &m_plRegCoefWMatrices
                         : nID == RM_3D_EIX ? &m_plXResMatrices
                                            : nullptr;
    if (!pList)
        return;
    const std::string sTag = StrFormat("CRes3DData::SaveResultMatrix(%ld)", static_cast<long>(nID));
    auto check = [&](bool b, const char* sExpr, int n) { return modelres::TaggedCheck(b, sExpr, sTag, n); };
    // The first array sets the shape that the others have to match.
    const int32_t nCols = pArrays[0].nCols, nRows = pArrays[0].nRows;
    if (!check(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", 1) ||
        !check(nCols >= 1, "( nNumColSave >= 1 ) && ( nNumColSave <= nAllocWidth )", 2) ||
        !check(nRows >= 1, "( nNumRowSave >= 1 ) && ( nNumRowSave <= nAllocHeight )", 3) ||
        !check(m_pMatrixBroker->MatrixExists(nID), "pMatrixBroker->MatrixExists( nID )", 4))
        return;
    // Of five components, nFirst is 4 and just the fifth is stored. The list then has one entry,
    // which PickEntry also returns for component 5.
    const int32_t nFirst = m_nModelSize == MS_MICRO ? nCount - 1 : 0;
    for (int32_t i = nFirst; i < nCount; ++i) {
        const NPLSArray& b = pArrays[i];
        std::unique_ptr<CMatrix> pMatrix = CreateResultMatrix(nID);
        if (!check(pMatrix != nullptr, "pMatrix != NULL", 5))
            return;
        // The numbers of the rows and columns that receive values. Cells of kept-out items are not
        // written and stay as CreateResultMatrix left them.
        const CSet usedCols = UsedSet(pMatrix->GetWidth(), GetKeepOutSet(pMatrix->GetColKind()));
        const CSet usedRows = UsedSet(pMatrix->GetHeight(), GetKeepOutSet(pMatrix->GetRowKind()));
        // A matrix with one plane has no plane dimension to keep out from, so the set is simply
        // {1}.
        const CSet usedPlns = pMatrix->GetDepth() == 1
                                  ? CSet(1, 1)
                                  : UsedSet(pMatrix->GetDepth(), GetKeepOutSet(pMatrix->GetPlnKind()));
        // A block of another shape than the used part is refused: it would be read past its end
        // or leave used cells unfilled.
        const int32_t nPlns = pMatrix->GetDepth() == 1 ? 1 : std::max(1, b.nPages);
        // A refused block is skipped without an entry in the list, and the loop goes on with the
        // next one.
        if (!check(b.nCols == usedCols.GetSize() && b.nCols == nCols,
                   "pMatrixBroker->IsValidColSize( nID, nNumColSave + KeptOutCols.GetSize())", 6) ||
            !check(b.nRows == usedRows.GetSize() && b.nRows == nRows,
                   "pMatrixBroker->IsValidRowSize( nID, nNumRowSave + KeptOutRows.GetSize())", 7) ||
            !check(nPlns <= usedPlns.GetSize() && b.pData != nullptr, "nPlns <= GetDepth()", 8))
            continue;
        // The pages follow each other without gaps in b.pData, each nRows * nCols values long. The
        // position is 64 bits wide because the total can exceed a 32-bit number.
        int64_t pos = 0;
        for (int32_t p = 1; p <= nPlns; ++p) {
            CFloatArray block(b.nRows, b.nCols);
            std::copy(b.pData + pos, b.pData + pos + int64_t(b.nRows) * b.nCols, block.GetBuffer());
            pos += int64_t(b.nRows) * b.nCols;
            // The p-th page belongs to the p-th used plane. With plane 2 kept out the used ones
            // are 1, 3, 4, so page 2 goes to plane 3 when the planes start at 1.
            const int32_t nPln = pMatrix->GetStartPln() + usedPlns.GetMemberFromIndex(p) - 1;
            pMatrix->UpdateFromArray(&block, nPln, &usedRows, &usedCols);
        }
        pList->push_back(std::move(pMatrix));
    }
}

std::unique_ptr<CMatrix> CRes3DData::CreateResultMatrix(int32_t nID)
{
    return MakeResultMatrix(nID, true);
}

CSet CRes3DData::KeptOutOfDim(int32_t nDimKind, bool bSamples)
{
    switch (nDimKind) {
    case DK_SECXVARS:
        return GetKeepOutXVarSet();
    case DK_PRIXVARS:
        return m_KeepOutPriXVarSet;
    default:
        return CResData::KeptOutOfDim(nDimKind, bSamples);
    }
}

int32_t CRes3DData::GetDimSize(int32_t nDimKind)
{
    // The two three-way dimensions are answered first, so the range test below cannot turn them
    // away.
    if (nDimKind == DK_PRIXVARS)
        return GetNumPriXVar();
    if (nDimKind == DK_SECXVARS)
        return GetNumXVar();
    if (nDimKind == 1000) {
        VCHECK_EXPR(false, "FALSE", "");
        return -1;
    }
    // These kinds have no size in a three-way result and give -1. Other kinds, such as 34, 36 and
    // 37 where not handled above, go on to the base class.
    if ((nDimKind >= 31 && nDimKind <= 33) || nDimKind == 35 || nDimKind >= 38)
        return -1;
    return CResData::GetDimSize(nDimKind);
}

CSet CRes3DData::GetKeepOutSet(int32_t nDimKind)
{
    switch (nDimKind) {
    case DK_SECXVARS:
        return GetKeepOutMainXVarSet();
    case DK_PRIXVARS:
        return m_KeepOutPriXVarSet;
    default:
        return CResData::GetKeepOutSet(nDimKind);
    }
}

SVectorPropsRef CRes3DData::GetVectorProps(int32_t nDimKind)
{
    // The result points at lists owned by this object, and a member that does not apply to the
    // kind stays unset. MakeMatrixInfo tests for that and builds substitutes.
    SVectorPropsRef r;
    if (nDimKind == DK_PRIXVARS) {
        r.pVarProps = &m_plPriXVarProps;
        return r;
    }
    if (nDimKind == DK_SECXVARS) {
        r.pVarProps = &m_plXVarProps;
        return r;
    }
    return CResData::GetVectorProps(nDimKind);
}

void CRes3DData::PostLoadFromFile(const std::string& sFileName)
{
    // Null or empty matrices are refused before the base class continues with the loaded object.
    // Such a file is reported as not being a valid one.
    for (const CMatrixList* list : {&m_plRegCoefMatrices, &m_plRegCoefWMatrices, &m_plXResMatrices})
        for (const auto& m : *list)
            if (!m || m->IsEmpty())
                throw CExtFileException(FE_NOT_KEST_FILE, sFileName);
    CResData::PostLoadFromFile(sFileName);
}

std::unique_ptr<CMatrixInfo> CRes3DData::MakeMatrixInfo(CMatrix* pMatrix)
{
    // A matrix without values (a file may hold one, of any declared width) has no view.
    if (!pMatrix || pMatrix->IsEmpty())
        return nullptr;
    // The matrix's own names come first. If it has none, the common list is used for kinds named
    // by the data; for other kinds the empty own list is returned. A kind without a common list
    // gives null, which the tests below replace with the own list, so the view gets three valid
    // pointers.
    auto names = [&](CNameList& own, int32_t nKind) -> CNameList* {
        if (!own.empty())
            return &own;
        return !IsDataNamedKind(nKind) ? &own : GetCommonNameList(nKind);
    };
    CNameList* pCol = names(pMatrix->GetColNames(), pMatrix->GetColKind());
    CNameList* pRow = names(pMatrix->GetRowNames(), pMatrix->GetRowKind());
    CNameList* pPln = names(pMatrix->GetPlnNames(), pMatrix->GetPlnKind());
    if (!pCol)
        pCol = &pMatrix->GetColNames();
    if (!pRow)
        pRow = &pMatrix->GetRowNames();
    if (!pPln)
        pPln = &pMatrix->GetPlnNames();
    CVarPropsList* pColProps = GetVectorProps(pMatrix->GetColKind()).pVarProps;
    CSamPropsList* pRowProps = GetVectorProps(pMatrix->GetRowKind()).pSamProps;
    // These tell the view which property lists were created here for it alone. The other lists are
    // borrowed from this object or the matrix, so the view must not outlive them.
    bool bOwnCol = false, bOwnRow = false;
    if (!pColProps) {
        pColProps = new CVarPropsList();
        // One default entry per column, so that the list can be indexed by column like a real one.
        for (int32_t c = 0; c < pMatrix->GetWidth(); ++c) {
            auto v = std::make_unique<CVarProps>();
            v->Initialize();
            pColProps->push_back(std::move(v));
        }
        bOwnCol = true;
    }
    if (!pRowProps) {
        pRowProps = new CSamPropsList();
        for (int32_t r = 0; r < pMatrix->GetHeight(); ++r) {
            auto s = std::make_unique<CSamProps>();
            s->Initialize();
            pRowProps->push_back(std::move(s));
        }
        bOwnRow = true;
    }
    return std::make_unique<CMatrixInfo>(pMatrix, pCol, pRow, pPln, pColProps, pRowProps, bOwnCol, bOwnRow);
}

namespace {

CMatrix* PickEntry(CMatrixList& list, int32_t nIndex)
{
    if (list.empty())
        return nullptr;
    // Entries count from 1, and a number out of range gives the last one: of four entries, 2 gives
    // the second, while 0 and 9 both give the fourth. A model that stores only its last component
    // is found this way.
    if (nIndex < 1 || nIndex > static_cast<int32_t>(list.size()))
        return list.back().get();
    return list[static_cast<size_t>(nIndex - 1)].get();
}

} // namespace

std::unique_ptr<CMatrixInfo> CRes3DData::GetRegCoefMatrixInfo(int32_t nComp, bool bWeighted)
{
    CMatrix* p = PickEntry(bWeighted ? m_plRegCoefWMatrices : m_plRegCoefMatrices, nComp);
    return p ? MakeMatrixInfo(p) : nullptr;
}

std::unique_ptr<CMatrixInfo> CRes3DData::GetCompMatrixInfo(int32_t nComp, int32_t nID)
{
    if (m_plMatrices.empty())
        return nullptr;
    CMatrix* p = nullptr;
    // The residual list starts with component 0, hence the shift by one: component 0 is entry 1
    // and component 2 is entry 3. The coefficient lists start with component 1.
    if (nID == RM_3D_EIX)
        p = PickEntry(m_plXResMatrices, nComp + 1);
    else if (nID == RM_3D_BW)
        p = PickEntry(m_plRegCoefWMatrices, nComp);
    else if (nID == RM_3D_B)
        p = PickEntry(m_plRegCoefMatrices, nComp);
    return p ? MakeMatrixInfo(p) : nullptr;
}

// --- texts ------------------------------------------------------------------------------------------

void CRes3DData::BuildDataSetInfo(CStringList* plText, bool bNoKeptOut, bool bNoWeights)
{
    // Lines are appended; what the list already holds stays.
    if (!plText)
        return;
    auto add = [&](const std::string& s) { plText->push_back(s); };
    add(" ");
    add("Raw Data Used For X");
    add(" ");
    add(StrFormat("   Name: %s", CKestFile::SplitTitle(m_DataSetInfo.GetDataName()).c_str()));
    add(StrFormat("   Type: %s", FtcText(m_DataSetInfo.GetFileTypeCode()).c_str()));
    // The counts include kept-out items, which are listed separately further down.
    add(StrFormat("   Size: %ld Samples,%ld Primary-X Variables,%ld Secondary-X Variables",
                  static_cast<long>(GetNumSam()), static_cast<long>(GetNumPriXVar()),
                  static_cast<long>(GetNumXVar())));
    add(" ");
    auto keptOut = [&](const CSet& set, const CNameList& names, const char* sNone, const char* sTag) {
        if (set.IsEmpty()) {
            add(sNone);
            return;
        }
        add("   Kept Out:");
        std::vector<int32_t> members;
        set.FillArray(members);
        for (int32_t m : members) {
            // The set's numbers are positions in the name list. One outside the list ends this
            // block of lines, and the rest of the text still follows.
            if (!VCHECK_EXPR(m >= 1 && static_cast<size_t>(m) <= names.size(), "NamePos != NULL", sTag))
                return;
            add(StrFormat("      %ld: %s", static_cast<long>(m),
                          names[static_cast<size_t>(m - 1)]->GetName().c_str()));
        }
    };
    add(StrFormat("   Sample Set:     %s [%ld]", m_SamSet.GetSetName().c_str(),
                  static_cast<long>(m_SamSet.GetSize())));
    if (!bNoKeptOut)
        keptOut(m_KeepOutSamSet, m_plCommonSamNames, "   Kept Out:       (none)",
                "CResData::BuildDataSetInfo-1");
    if (!bNoWeights)
        add(StrFormat("   Sample Weights: %s", WeightText(m_nSamWeightCode).c_str()));
    add(" ");
    add(StrFormat("   Pri-X Variable Set: All Primary Variables[%ld]", static_cast<long>(GetNumPriXVar())));
    if (!bNoKeptOut)
        keptOut(m_KeepOutPriXVarSet, m_plCommonPriXVarNames, "   Kept Out:           (none)",
                "CResData::BuildDataSetInfo-3");
    // Carries the same label as the line further down but shows the weighting of the primary
    // variables; the other one shows that of the secondary variables.
    if (!bNoWeights)
        add(StrFormat("   X-Variable Weights: %s", WeightText(m_nPriXWeightCode).c_str()));
    add(" ");
    add(StrFormat("   Sec-X Variable Set: All Secondary Variables[%ld]", static_cast<long>(GetNumXVar())));
    if (!bNoKeptOut)
        keptOut(m_KeepOutXVarSet, m_plCommonXVarNames, "   Kept Out:           (none)",
                "CResData::BuildDataSetInfo-3");
    if (!bNoWeights)
        add(StrFormat("   X-Variable Weights: %s", WeightText(m_nXWeightCode).c_str()));
    add(" ");
    // Records which parts were left out of the text built last.
    m_bInfoNoKeptOut = bNoKeptOut;
    m_bInfoNoWeights = bNoWeights;
}
