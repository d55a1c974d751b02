// The result base: analysis set-up and tear-down, used numbers, storing and finding result
// matrices, explained variances, compact windows and the term names.

#include "results/ResData.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "datatable/RawDesignData.h"
#include "kernels/ColumnStats.h"
#include "numeric/FloatArray.h"
#include "numeric/Text.h"
#include "results/ModelSteps.h"
#include "sets/VarWord.h"
#include "store/KestFile.h"

#include <algorithm>

using modelres::IsLevelVar;
using modelres::NameAt;

namespace {

/// Check with the tag "CResData:InitAnalysis-<n>".
bool InitCheck(bool b, const char* sExpr, int n)
{
    return modelres::InitCheck("CResData", b, sExpr, n);
}

} // namespace

// Gives the numbers 1 to n without the kept-out ones, in the result's own numbering from 1 and not
// in table rows or columns. UsedSet(5, {2, 4}) is {1, 3, 5}. With n below 1 the set stays empty,
// and kept-out numbers above n have no effect.
CSet CResData::UsedSet(int32_t n, const CSet& keptOut)
{
    CSet s;
    if (n >= 1)
        s.SetInterval(1, n);
    s -= keptOut;
    return s;
}

// --- set-up ---------------------------------------------------------------------------------------

void CResData::CheckSelection(const char* sClass, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                              const CSet& rSelectedYVarSet)
{
    if (!modelres::InitCheck(sClass, !rSelectedSamSet.IsEmpty(), "!rSelectedSamSet.IsEmpty()", 1) ||
        !modelres::InitCheck(sClass, !rSelectedXVarSet.IsEmpty(), "!rSelectedXVarSet.IsEmpty()", 2))
        throw CInternErrException();
    // A Y selection is demanded only of classes that have Y variables; for the others an empty set
    // is accepted. The numbers 1 to 3 tell the failed check apart in the reported tag.
    if (HasYVars() &&
        !modelres::InitCheck(sClass, !rSelectedYVarSet.IsEmpty(), "!rSelectedYVarSet.IsEmpty()", 3))
        throw CInternErrException();
}

// InitAnalysis appends to these lists, so entries left from an earlier run would shift the numbers
// of the new variables. The checks stop at the first list that is not empty. With nFirst 5 they
// are numbered 5 to 10, which leaves 11 free for the next check in InitAnalysis.
void CResData::CheckVarListsEmpty(const char* sClass, int nFirst)
{
    auto check = [&](bool b, const char* sExpr, int n) {
        return modelres::InitCheck(sClass, b, sExpr, nFirst + n);
    };
    if (!check(m_plCommonXVarNames.empty(), "m_plCommonXVarNames->IsEmpty()", 0) ||
        !check(m_plCommonMainXVarNames.empty(), "m_plCommonMainXVarNames->IsEmpty()", 1) ||
        !check(m_plCommonYVarNames.empty(), "m_plCommonYVarNames->IsEmpty()", 2) ||
        !check(m_plXVarProps.empty(), "plXVarProps->IsEmpty()", 3) ||
        !check(m_plYVarProps.empty(), "plYVarProps->IsEmpty()", 4) ||
        !check(m_plLVarProps.empty(), "plLVarProps->IsEmpty()", 5))
        throw CInternErrException();
}

void CResData::TakeSelectedSamples(const char* sClass, int nCheck, const CRawData& table, const CMatrix& raw,
                                   NameMaker makeName)
{
    if (!modelres::InitCheck(sClass, m_plCommonSamNames.empty(), "m_plCommonSamNames->IsEmpty()", nCheck))
        throw CInternErrException();
    const CSamPropsList& tableSams = table.GetSamPropsList();
    const CNameList& rowNames = raw.GetRowNames();
    int32_t nSamNo = 0;
    for (size_t i = 0; i < tableSams.size(); ++i) {
        // The property list counts from 0 while the selection holds matrix row numbers, so the
        // matrix's start row is added. With a start row of 1, entry 0 is row 1.
        const int32_t nRow = raw.GetStartRow() + static_cast<int32_t>(i);
        if (!m_SamSet.HasMember(nRow))
            continue;
        // Kept-out samples are counted within the selection, not by table row. With rows 3, 5 and
        // 8 selected and {2} kept out, nSamNo is 2 at row 5, so row 5 gets the mark. The counter
        // must therefore advance for selected rows alone.
        ++nSamNo;
        m_plCommonSamNames.push_back(makeName(NameAt(rowNames, i)));
        // The properties are copied because the kept-out mark belongs to this result; setting it
        // on the table's own record would change the raw data.
        auto p = std::make_unique<CSamProps>(*tableSams[i]);
        p->SetKeptOut(m_KeepOutSamSet.HasMember(nSamNo));
        m_plSamProps.push_back(std::move(p));
    }
}

// The base hands out the identifier of the abort button but builds no dialog, so a caller has to
// cope with a null return. A null pnAbortButtonID is reported and nothing is written.
std::unique_ptr<CProgressDlgModel> CResData::CreateAnalysisProgressDialog(const std::string& /*sDataName*/,
                                                                          int32_t* pnAbortButtonID)
{
    if (VCHECK_EXPR(pnAbortButtonID != nullptr, "ApnAbortButtonID != NULL",
                    "CResData::CreateAnalysisProgressDialog-1"))
        *pnAbortButtonID = IDCC_BUTTON_ABORT;
    return nullptr;
}

// Builds the result from a raw table in a fixed order: variables and samples first, then the
// broker, then the matrices. The broker takes its sizes from the counts that the property lists
// establish, so it can't come earlier. A failed check throws CInternErrException and nothing is
// rolled back here. ExitAnalysis is the counterpart that ends the run.
void CResData::InitAnalysis(CRawData* pRawData, const CSet& rSelectedSamSet, const CSet& rSelectedXVarSet,
                            const CSet& rSelectedYVarSet, const CSet& rKeepOutSamSet,
                            const CSet& rKeepOutXVarSet, const CSet& rKeepOutYVarSet,
                            const CSet& rKeepOutRefSamSet)
{
    // 1, 2: the selection.
    CheckSelection("CResData", rSelectedSamSet, rSelectedXVarSet, rSelectedYVarSet);
    // Two numberings meet here. The selected sets hold row and column numbers of the table, while
    // the keep-out sets count from 1 within the selection. Mixing them up would mark the wrong
    // vectors.
    m_SamSet = rSelectedSamSet;
    m_XVarSet = rSelectedXVarSet;
    m_YVarSet = rSelectedYVarSet;
    m_KeepOutSamSet = rKeepOutSamSet;
    m_KeepOutXVarSet = rKeepOutXVarSet;
    m_KeepOutYVarSet = rKeepOutYVarSet;
    m_KeepOutRefSamSet = rKeepOutRefSamSet;
    // Main variables take the first numbers of the X numbering and the interaction and square
    // terms follow. With 4 selected variables and {2, 6} kept out, the main set is {2}, because 6
    // is the second term.
    m_KeepOutMainXVarSet = rKeepOutXVarSet.GetSubSet(1, rSelectedXVarSet.GetSize());
    m_bKeepOutSetsValid = true;

    // 3, 4: the table.
    m_pMatrixBroker.reset();
    if (!InitCheck(pRawData != nullptr, "pRawData != NULL", 4))
        throw CInternErrException();
    pRawData->SetupRawVectorNumbers();
    const CMatrix* pRaw = pRawData->GetRawDataMatrix();
    if (!InitCheck(pRaw != nullptr, "pMI != NULL", 4))
        throw CInternErrException();

    // 5, 6: the variables.
    CheckVarListsEmpty("CResData", 5);
    CNameList levelNames;
    m_bXVarIsDesignLevelVar = false;
    const CVarPropsList& tableVars = pRawData->GetVarPropsList();
    const CNameList& colNames = pRaw->GetColNames();
    const int32_t nStartCol = pRaw->GetStartCol();
    int32_t nXNo = 0, nYNo = 0;
    for (size_t i = 0; i < tableVars.size(); ++i) {
        const CVarProps& v = *tableVars[i];
        const int32_t nCol = nStartCol + static_cast<int32_t>(i);
        // Level variables are collected whether or not they are selected as X. Their names wait in
        // levelNames until step 15 gives them to the level matrix.
        if (IsLevelVar(v)) {
            levelNames.push_back(std::make_unique<CName>(NameAt(colNames, i)));
            m_plLVarProps.push_back(std::make_unique<CVarProps>(v));
        }
        if (m_XVarSet.HasMember(nCol)) {
            ++nXNo;
            if (v.IsDesignedVar())
                m_bXVarIsDesignLevelVar = true;
            // Both lists start with the same name. Later SetInteractionNames decorates and extends
            // m_plCommonXVarNames, while the list of main names stays plain.
            m_plCommonXVarNames.push_back(std::make_unique<CName>(NameAt(colNames, i)));
            m_plCommonMainXVarNames.push_back(std::make_unique<CName>(NameAt(colNames, i)));
            auto p = std::make_unique<CVarProps>(v);
            p->SetKeptOut(m_KeepOutXVarSet.HasMember(nXNo));
            // This list holds plain pointers; m_plXVarProps owns the objects. The pointer is taken
            // before the move, which leaves the object at the same address. An entry removed from
            // m_plXVarProps would leave a dangling pointer here.
            m_plMainXVarProps.push_back(p.get());
            m_plXVarProps.push_back(std::move(p));
        }
        // This test is independent of the X test above, so a column that is in both selections
        // enters both lists. A designed variable is refused as a response.
        if (m_YVarSet.HasMember(nCol) && HasYVars()) {
            ++nYNo;
            if (!InitCheck(!v.IsDesignedVar(), "!pRawVarProps->IsDesignedVar()", 11))
                throw CInternErrException();
            m_plCommonYVarNames.push_back(std::make_unique<CName>(NameAt(colNames, i)));
            auto p = std::make_unique<CVarProps>(v);
            p->SetKeptOut(m_KeepOutYVarSet.HasMember(nYNo));
            m_plYVarProps.push_back(std::move(p));
        }
    }

    // 7: the data-set and mixture records.
    const int32_t nTableFtc = pRawData->GetFileTypeCode();
    // The design route needs both a type code other than the two plain data types and a successful
    // cast. A table that fails the cast is handled as plain raw data.
    auto* pDesign = dynamic_cast<CRawDesignData*>(pRawData);
    if (nTableFtc == FTC_DATA || nTableFtc == FTC_DATA_3D || !pDesign) {
        m_DataSetInfo.SetRawData(*pRawData);
        GetMixDesignInfo().SetRawData(*pRawData);
    } else {
        m_DataSetInfo.SetRawData(*pDesign);
        GetMixDesignInfo().SetRawData(*pDesign);
    }

    // 8: interaction and square terms.
    const int32_t nMainX = GetNumMainXVar();
    if (SupportsIntSquTerms()) {
        const int32_t nNumISTerms = m_XVarSet.GetNumIntSquTerms();
        // The loop below takes over the table's whole list of term properties and numbers it
        // straight on from the main variables. That works only when the selection has exactly as
        // many terms as the table.
        if (!InitCheck(nNumISTerms == static_cast<int32_t>(pRawData->GetIntVarPropsList().size()),
                       "nNumISTerms == pRawData->GetIntVarProps().GetCount()", 12))
            throw CInternErrException();
        CInteractionTermSet terms;
        // A true return means that the terms have already been set up from a model, and the rest
        // of this block is then skipped, names included.
        if (!SetupIntSquFromModel(terms)) {
            m_XVarSet.GetIntSquTerms(&terms);
            m_IntTermSet = terms;
            // Terms that depend on a kept-out variable can't be used either, so they are added to
            // a copy of the keep-out set and removed from m_IntTermSet. The local terms set stays
            // complete, because kept-out terms still need their names and columns.
            if (!m_KeepOutXVarSet.IsEmpty()) {
                CSet drop = m_KeepOutXVarSet;
                m_IntTermSet.AddDependentTerms(drop);
                m_IntTermSet.RemoveVariables(drop);
            }
            int32_t t = 0;
            for (const auto& v : pRawData->GetIntVarPropsList()) {
                auto p = std::make_unique<CVarProps>(*v);
                // Term numbers follow the main variables: with 3 main variables the first term is
                // number 4. The increment stands inside the call, so t is already 1 for the first
                // term.
                p->SetKeptOut(m_KeepOutXVarSet.HasMember(nMainX + ++t));
                m_plXVarProps.push_back(std::move(p));
            }
            // The names added next rely on the property list covering main variables and terms
            // together, so the total is compared with the selection's size including terms.
            if (!InitCheck(GetNumXVar() == m_XVarSet.GetSize(true),
                           "plXVarProps->GetCount() == SelectedXVarSet.GetSize( TRUE )", 13))
                throw CInternErrException();
            SetInteractionNames(&m_plCommonXVarNames, terms);
        }
    }

    // 9: the samples.
    TakeSelectedSamples("CResData", 14, *pRawData, *pRaw,
                        [](const std::string& sName) { return std::make_unique<CName>(sName); });

    // 10, 11: the broker and the X raw data.
    m_pMatrixBroker = CreateMatrixBroker();
    const int32_t nSam = GetNumSam();
    // One buffer of one value per selected sample serves the X, Y and level matrices in turn. The
    // minimum of 1 keeps it from being empty.
    std::vector<float> buf(static_cast<size_t>(std::max(nSam, 1)));
    std::unique_ptr<CMatrix> pX = m_pMatrixBroker->MakeInstance(1, MDS_DEFAULT);
    if (!pX)
        throw CInternErrException();
    const int32_t nXPln = pX->GetStartPln();
    int32_t nTgt = pX->GetStartCol();
    for (size_t i = 0; i < tableVars.size(); ++i) {
        const int32_t nCol = nStartCol + static_cast<int32_t>(i);
        // The table is walked in the same order as in the variable loop, so target column k
        // belongs to entry k of m_plXVarProps. nTgt must advance for selected columns alone, or
        // data and properties would drift apart.
        if (!m_XVarSet.HasMember(nCol))
            continue;
        const CVarProps& v = *tableVars[i];
        pRaw->CopyColVector(buf.data(), nCol, &m_SamSet, 0);
        pX->UpdateColVector(buf.data(), nTgt, nullptr, nXPln);
        // Continuous design variables stored as level indices are turned into their level values.
        // A category variable with more than two levels is blanked with missing values, while one
        // with two levels keeps its numbers as a column.
        if (v.IsDesignedVar() && v.GetDataType() == DT_CONTINUOUS && v.GetVarLevelType() != VL_REAL_VALUE)
            pX->LevelIndexToValue(v.GetLevels(), nTgt, nXPln);
        else if (v.GetDataType() == DT_CATEGORY && v.GetNumLevels() > 2)
            pX->FillColVector(fMissing, nTgt, nXPln);
        ++nTgt;
    }

    // 12: the preliminary X array.
    const CSet usedSam = UsedSet(nSam, m_KeepOutSamSet);
    const CSet usedMainX = UsedSet(nMainX, m_KeepOutXVarSet);
    // The sets worked out here are compared with the counts that the result reports; a difference
    // would give the array below a wrong size. The array must also be gone from any earlier run,
    // which ExitAnalysis sees to.
    if (!InitCheck(usedSam.GetSize() == GetNumUsedSam(), "UsedSam.GetSize() == GetNumUsedSam()", 15) ||
        !InitCheck(usedMainX.GetSize() == GetNumUsedMainXVar(),
                   "UsedMainXVar.GetSize() == GetNumUsedMainXVar()", 16) ||
        !InitCheck(m_pafPreliminaryXRaw == nullptr, "m_pafPreliminaryXRaw == NULL", 17))
        throw CInternErrException();
    // Unlike the matrix, this array leaves the kept-out vectors out. With 10 samples of which 2
    // are kept out and 4 main variables of which 1 is kept out, it is 8 by 3. It is filled before
    // pX is moved away or its term columns are blanked.
    m_pafPreliminaryXRaw = std::make_unique<CFloatArray>(usedSam.GetSize(), usedMainX.GetSize());
    pX->CopyToArray(m_pafPreliminaryXRaw.get(), nXPln, &usedSam, &usedMainX);

    // 13: the term columns wait for the run.
    if (GetNumXVar() > nMainX)
        pX->FillSubMatrix(fMissing, GetNumXVar() - nMainX, pX->GetHeight(), pX->GetStartCol() + nMainX,
                          pX->GetStartRow(), nXPln);
    // In a micro model the X matrix is not stored and is freed when this method returns, so
    // FindResultMatrix(1) finds nothing from this set-up. The preliminary array still holds the
    // used values.
    if (m_nModelSize != MS_MICRO)
        m_plMatrices.push_back(std::move(pX));

    // 14: the Y raw data.
    if (HasYVars() && !pRawData->Is3DDataSet()) {
        // A prediction result keeps its Y data under ID 88 and the other results under ID 2.
        // SetupVarDataBufs looks for them in that order: 2, then 88.
        const int32_t nID = GetFileTypeCode() == FTC_RES_PREDICTION ? 88 : 2;
        std::unique_ptr<CMatrix> pY = m_pMatrixBroker->MakeInstance(nID, MDS_DEFAULT);
        if (!pY)
            throw CInternErrException();
        int32_t nYTgt = pY->GetStartCol();
        for (size_t i = 0; i < tableVars.size(); ++i) {
            const int32_t nCol = nStartCol + static_cast<int32_t>(i);
            if (!m_YVarSet.HasMember(nCol))
                continue;
            const CVarProps& v = *tableVars[i];
            if (!InitCheck(!v.IsDesignedVar(), "!pRawVarProps->IsDesignedVar()", 18))
                throw CInternErrException();
            pRaw->CopyColVector(buf.data(), nCol, &m_SamSet, 0);
            pY->UpdateColVector(buf.data(), nYTgt, nullptr, pY->GetStartPln());
            // The column is copied and then blanked for a category response, so it keeps its place
            // and the columns after it still match their Y properties.
            if (v.GetDataType() == DT_CATEGORY)
                pY->FillColVector(fMissing, nYTgt, pY->GetStartPln());
            ++nYTgt;
        }
        m_plMatrices.push_back(std::move(pY));
    }

    // 15: the level variables.
    if (GetNumLVar() > 0 && UsesLevelVarMatrix() && !m_bNoLevelVarMatrix) {
        // levelNames was filled in table order by the same IsLevelVar test that the loop below
        // uses, so name k belongs to column k. The list is moved out here and must not be read
        // afterwards.
        auto pNames = std::make_unique<CNameList>(std::move(levelNames));
        std::unique_ptr<CMatrix> pL = m_pMatrixBroker->MakeInstance(3, MDS_SCRATCHFILE, std::move(pNames));
        if (!InitCheck(pL != nullptr, "plLVarNames != NULL", 19))
            throw CInternErrException();
        int32_t nLTgt = pL->GetStartCol();
        for (size_t i = 0; i < tableVars.size(); ++i) {
            if (!IsLevelVar(*tableVars[i]))
                continue;
            pRaw->CopyColVector(buf.data(), nStartCol + static_cast<int32_t>(i), &m_SamSet, 0);
            pL->UpdateColVector(buf.data(), nLTgt++, nullptr, pL->GetStartPln());
        }
        if (m_nModelSize != MS_MICRO)
            m_plMatrices.push_back(std::move(pL));
    }

    // 17: the reference samples.
    if (IsDesignAnalysis()) {
        // Reference samples come from a set stored with the table and not from the sample
        // selection. They have properties, a keep-out set and a numbering of their own: nRefNo
        // counts within the reference set.
        CSet* pRefSet = pRawData->FindSamSetByType(SET_REFERENCESAMS);
        if (pRefSet && !pRefSet->IsEmpty()) {
            if (!InitCheck(m_plRefSamProps.empty(), "plRefSamProps->IsEmpty()", 21))
                throw CInternErrException();
            const CSamPropsList& tableSams = pRawData->GetSamPropsList();
            const CNameList& rowNames = pRaw->GetRowNames();
            CNameList refNames;
            int32_t nRefNo = 0;
            for (size_t i = 0; i < tableSams.size(); ++i) {
                if (!pRefSet->HasMember(pRaw->GetStartRow() + static_cast<int32_t>(i)))
                    continue;
                ++nRefNo;
                refNames.push_back(std::make_unique<CName>(NameAt(rowNames, i)));
                auto p = std::make_unique<CSamProps>(*tableSams[i]);
                p->SetKeptOut(m_KeepOutRefSamSet.HasMember(nRefNo));
                m_plRefSamProps.push_back(std::move(p));
            }
            // The catalogue learns the number of reference samples.
            m_pMatrixBroker = CreateMatrixBroker();
            // Matrix 4 holds the responses of the reference samples, one row per sample and one
            // column per Y variable. It has to come from the broker just rebuilt, since the
            // earlier one was made with no reference samples listed.
            std::unique_ptr<CMatrix> pR = m_pMatrixBroker->MakeInstance(4, MDS_DEFAULT);
            if (!pR)
                throw CInternErrException();
            pR->GetRowNames() = std::move(refNames);
            // The shared buffer was sized for the selected samples, whose number has nothing to do
            // with the size of the reference set, so this matrix gets a buffer of its own.
            std::vector<float> rbuf(static_cast<size_t>(pRefSet->GetSize()));
            int32_t nRTgt = pR->GetStartCol();
            for (size_t i = 0; i < tableVars.size(); ++i) {
                const int32_t nCol = nStartCol + static_cast<int32_t>(i);
                if (!m_YVarSet.HasMember(nCol))
                    continue;
                if (!InitCheck(!tableVars[i]->IsDesignedVar(), "!pRawVarProps->IsDesignedVar()", 20))
                    throw CInternErrException();
                // pRefSet takes the place of m_SamSet as the row filter. It is also what sized
                // rbuf, so the values copied fit the buffer.
                pRaw->CopyColVector(rbuf.data(), nCol, pRefSet, 0);
                pR->UpdateColVector(rbuf.data(), nRTgt, nullptr, pR->GetStartPln());
                if (tableVars[i]->GetDataType() == DT_CATEGORY)
                    pR->FillColVector(fMissing, nRTgt, pR->GetStartPln());
                ++nRTgt;
            }
            m_plMatrices.push_back(std::move(pR));
        }
    }

    // 18: the warnings store.
    if (!InitCheck(m_pObjWarnFile == nullptr, "pObjWarnFile == NULL", 22))
        throw CInternErrException();
    // The checks before this line throw without leaving a warnings file behind, because the store
    // is opened this late. SetupUsedVecNos comes last since its tables need the final counts,
    // terms and reference samples included.
    OpenObjWarnStore();
    SetupUsedVecNos(true);
}

// Prepares one of two stores for object warnings, chosen by m_bWarningsInMemory: an array, or a
// temporary file. In memory mode the file name is cleared, so that no old file is taken for this
// run's warnings.
void CResData::OpenObjWarnStore()
{
    m_pTextWarningNos.reset();
    if (m_bWarningsInMemory) {
        m_sObjWarnFileName.clear();
        if (!m_pObjWarnArray)
            m_pObjWarnArray = std::make_unique<std::vector<OBJWARNING>>();
        m_pObjWarnArray->clear();
        m_nNumObjWarn = 0;
    } else {
        m_sObjWarnFileName = CKestFile::MakeTempFileName(true);
        // The file is opened through a local pointer and handed to the member after success. If
        // the name is empty or the open fails, the exception leaves m_pObjWarnFile null and the
        // local object is freed.
        auto pFile = std::make_unique<CObjWarnFile>();
        plat::CFileException e;
        if (m_sObjWarnFileName.empty() ||
            !pFile->Open(m_sObjWarnFileName, plat::CFile::modeCreate | plat::CFile::modeWrite, &e))
            throw CExtFileException(e, m_sObjWarnFileName);
        m_pObjWarnFile = std::move(pFile);
    }
}

// Ends what InitAnalysis began. The tables are updated first, while the broker and the preliminary
// X array still exist, and only after success. The two checks here report a missing object but do
// not stop the clean-up.
void CResData::ExitAnalysis(bool bSucceeded)
{
    if (bSucceeded)
        UpdateMSVTables();
    VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResData::ExitAnalysis-1");
    m_pMatrixBroker.reset();
    m_pafPreliminaryXRaw.reset();
    if (m_bWarningsInMemory) {
        m_nNumObjWarn = 0;
    } else if (VCHECK_EXPR(m_pObjWarnFile != nullptr, "pObjWarnFile != NULL", "CResData::ExitAnalysis-2")) {
        m_pObjWarnFile->Close();
        m_pObjWarnFile.reset();
        // The file outlives the run only when the run succeeded and warnings are switched on; its
        // name then stays in m_sObjWarnFileName for later reading. In the other cases the file is
        // deleted and the name cleared. Closing comes first so that no open file is deleted.
        if (!bSucceeded || !m_bWarningsOn) {
            plat::CFile::RemoveQuietly(m_sObjWarnFileName);
            m_sObjWarnFileName.clear();
        }
    }
    // The number tables serve the run itself. After this UsedNo2FullNo works out its answers from
    // the keep-out sets.
    SetupUsedVecNos(false);
}

// Passes to a model the sets and counts that InitAnalysis established, so it belongs after that
// call. Full and used counts go over side by side with the keep-out sets they follow from; a new
// kind of vector would need all of these.
void CResData::CopyDataSetInfoToModel(CModel& m)
{
    m.SetDataName(m_DataSetInfo.GetDataName());
    m.SetDataVersion(m_DataSetInfo.GetDataVersion());
    m.SetNumSam(GetNumSam());
    m.SetNumXVar(GetNumXVar());
    m.SetNumMainXVar(GetNumMainXVar());
    m.SetNumYVar(GetNumYVar());
    m.SetNumUsedSam(GetNumUsedSam());
    m.SetNumUsedXVar(GetNumUsedXVar());
    m.SetNumUsedMainXVar(GetNumUsedMainXVar());
    m.SetNumUsedYVar(GetNumUsedYVar());
    m.SetSamSet(m_SamSet);
    m.SetKeepOutSamSet(GetKeepOutSamSet());
    m.SetXVarSet(m_XVarSet);
    m.SetKeepOutXVarSet(GetKeepOutXVarSet());
    m.SetKeepOutMainXVarSet(GetKeepOutMainXVarSet());
    m.SetYVarSet(m_YVarSet);
    m.SetKeepOutYVarSet(GetKeepOutYVarSet());
    m.SetDataEventLog(m_EventLog);
    m.SetSelTransSet(m_SelTransSet);
}

// Builds tables that turn a used number into a full number. With 5 samples and {2} kept out, the
// sample table is 1, 3, 4, 5, so the second used sample is sample 3. The tables are cleared first
// in either case, and with bBuild false they stay empty.
void CResData::SetupUsedVecNos(bool bBuild)
{
    m_adwUsedSamNo.clear();
    m_adwUsedXVarNo.clear();
    m_adwUsedYVarNo.clear();
    m_adwUsedRefSamNo.clear();
    if (!bBuild)
        return;
    if (GetNumSam() > 0)
        UsedSet(GetNumSam(), GetKeepOutSamSet()).FillArray(m_adwUsedSamNo);
    if (GetNumXVar() > 0)
        UsedSet(GetNumXVar(), GetKeepOutXVarSet()).FillArray(m_adwUsedXVarNo);
    if (GetNumYVar() > 0)
        UsedSet(GetNumYVar(), GetKeepOutYVarSet()).FillArray(m_adwUsedYVarNo);
    if (GetNumRefSam() > 0)
        UsedSet(GetNumRefSam(), GetKeepOutRefSamSet()).FillArray(m_adwUsedRefSamNo);
}

// Converts the numbers in place, from counting used vectors to counting all vectors. A null
// pointer, a number below 1 and a dimension with nothing kept out are left alone. With {2} kept
// out of 5, 2 becomes 3, and 5 becomes 0 because there are just 4 used vectors.
void CResData::UsedNo2FullNo(int32_t* pnSam, int32_t* pnXVar, int32_t* pnYVar, int32_t* pnRefSam)
{
    auto convert = [](int32_t* pn, const std::vector<int32_t>& table, CSet& kept, int32_t nCount) {
        if (!pn || *pn < 1 || kept.IsEmpty())
            return;
        const int32_t n = *pn;
        // During a run the table gives the answer directly. Without it the used set is built anew
        // for the call, which gives the same number but costs more in a loop.
        if (!table.empty()) {
            *pn = size_t(n) <= table.size() ? table[size_t(n - 1)] : 0;
            return;
        }
        const int32_t m = UsedSet(nCount, kept).GetMemberFromIndex(n);
        *pn = m > 0 ? m : 0;
    };
    convert(pnSam, m_adwUsedSamNo, GetKeepOutSamSet(), GetNumSam());
    convert(pnXVar, m_adwUsedXVarNo, GetKeepOutXVarSet(), GetNumXVar());
    convert(pnYVar, m_adwUsedYVarNo, GetKeepOutYVarSet(), GetNumYVar());
    convert(pnRefSam, m_adwUsedRefSamNo, GetKeepOutRefSamSet(), GetNumRefSam());
}

// --- storing result matrices ------------------------------------------------------------------------

namespace {

// Lists the matrices that minimum and micro models store through SaveResultMatrix; any other ID is
// dropped without a message. A new matrix that these models need must be added here. ID 1 is
// absent, so the term columns of the X data are not saved at these sizes.
bool KeptInMinimum(int32_t nID)
{
    static const int32_t ids[] = {5,  6,  9,  10, 11, 12, 13, 14, 15,  16, 18,
                                  19, 26, 27, 28, 29, 32, 39, 40, 102, 103};
    return std::find(std::begin(ids), std::end(ids), nID) != std::end(ids);
}

} // namespace

// Spreads a block that holds used vectors alone over a matrix that has room for all of them, so
// kept-out rows and columns are skipped. The block is stored column by column with nAllocHeight
// values per column, of which the first nNumRowSave are taken. The first save of an ID creates its
// matrix and later ones fill further planes.
void CResData::SaveResultMatrix(int32_t nID, const float* pafData, int32_t nAllocHeight, int32_t nAllocWidth,
                                int32_t nNumRowSave, int32_t nNumColSave, int32_t nPlnSave)
{
    // 1: the model-size filter.
    if (m_nModelSize == MS_COMPACT && (nID == 7 || nID == 8 || nID == 37 || nID == 38))
        return;
    if ((m_nModelSize == MS_MINIMUM || m_nModelSize == MS_MICRO) && !KeptInMinimum(nID))
        return;
    const std::string sTag = StrFormat("CResData::SaveResultMatrix(%ld)", static_cast<long>(nID));
    auto check = [&](bool b, const char* sExpr, int n) { return modelres::TaggedCheck(b, sExpr, sTag, n); };
    if (!check(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", 1) ||
        !check(nNumColSave >= 1 && nNumColSave <= nAllocWidth,
               "( nNumColSave >= 1 ) && ( nNumColSave <= nAllocWidth )", 2) ||
        !check(nNumRowSave >= 1 && nNumRowSave <= nAllocHeight,
               "( nNumRowSave >= 1 ) && ( nNumRowSave <= nAllocHeight )", 3) ||
        !check(pafData != nullptr && m_pMatrixBroker->MatrixExists(nID), "pMatrixBroker->MatrixExists( nID )",
               4))
        return;
    // Micro keeps only the last component of B and B0: a plane below a new matrix's depth is dropped.
    const bool bMicroB = m_nModelSize == MS_MICRO && (nID == 39 || nID == 40);
    // With start plane 1 and depth 4 the last plane is 1 + 4 - 1 = 4, so planes 1 to 3 are
    // dropped. The depth is asked of the broker, because the stored matrix has been cut to one
    // plane.
    if (bMicroB && nPlnSave < m_pMatrixBroker->GetStartPln(nID) + m_pMatrixBroker->GetDepth(nID) - 1)
        return;
    // 4: find or create.
    CMatrix* pMatrix = FindResultMatrix(nID);
    if (!pMatrix) {
        std::unique_ptr<CMatrix> pNew = CreateResultMatrix(nID);
        if (!check(pNew != nullptr, "pMatrix != NULL", 5))
            return;
        // Shrink takes the number of units to remove, so depth - 1 leaves a single plane. The
        // plane step below then sends the saved data to that plane whatever number was passed.
        if (bMicroB && pNew->GetDepth() > 1)
            pNew->Shrink(0, 0, pNew->GetDepth() - 1);
        pMatrix = pNew.get();
        m_plMatrices.push_back(std::move(pNew));
    }
    // 5: used columns and rows.
    const CSet keptCols = GetKeepOutSet(pMatrix->GetColKind());
    // The keep-out sets are chosen by the kind of each dimension, so the same code serves matrices
    // with samples, variables or neither along an axis.
    const CSet keptRows = GetKeepOutSet(pMatrix->GetRowKind());
    CSet usedCols = UsedSet(pMatrix->GetWidth(), keptCols);
    // The block lacks the kept-out rows, while the broker knows full sizes, so the row check below
    // adds them back: 8 saved rows with 2 kept out are tested as 10.
    const CSet usedRows = UsedSet(pMatrix->GetHeight(), keptRows);
    // 6.
    if ((nID < 146 || nID > 164) &&
        !check(m_pMatrixBroker->IsValidRowSize(nID, nNumRowSave + keptRows.GetSize()),
               "pMatrixBroker->IsValidRowSize( nID, nNumRowSave + KeptOutRows.GetSize())", 7))
        return;
    // 7: the plane.
    if (pMatrix->GetDepth() == 1)
        nPlnSave = pMatrix->GetStartPln();
    else {
        // The plane number also counts used planes. With planes 1 to 4 and {2} kept out, plane 2
        // is the second used one and becomes plane 3. If there is no such plane, the number is set
        // just past the end so that the next check rejects it.
        const CSet keptPlns = GetKeepOutSet(pMatrix->GetPlnKind());
        if (!keptPlns.IsEmpty()) {
            const CSet usedPlns = UsedSet(pMatrix->GetDepth(), keptPlns);
            const int32_t m = usedPlns.GetMemberFromIndex(nPlnSave - pMatrix->GetStartPln() + 1);
            nPlnSave = m > 0 ? pMatrix->GetStartPln() + m - 1 : pMatrix->GetEndPln() + 1;
        }
    }
    if (!check(nPlnSave >= pMatrix->GetStartPln() && nPlnSave <= pMatrix->GetEndPln(),
               "( nPlnSave >= pMatrix->GetStartPln()) && ( nPlnSave <= pMatrix->GetEndPln())", 8))
        return;
    // 8: the X raw data holds its main columns from the set-up: only the term columns are stored.
    const float* pData = pafData;
    if (nID == 1) {
        const int32_t nMain = GetNumMainXVar();
        // The target and the source are advanced by different amounts. The target drops all main
        // columns, while the block never held the kept-out ones. With 4 main variables and 1 kept
        // out, the targets start at column 5 and the data after 3 block columns.
        if (nMain > 0)
            usedCols -= CSet(1, nMain);
        if (usedCols.IsEmpty())
            return;
        const int32_t nSkip = GetNumUsedMainXVar();
        // The product is formed in 64 bits, since columns times height can exceed a 32-bit number
        // for large data. The two width counts must shrink by the same nSkip to keep in step with
        // the pointer.
        pData += int64_t(nSkip) * nAllocHeight;
        nAllocWidth -= nSkip;
        nNumColSave -= nSkip;
        if (nNumColSave < 1)
            return;
    }
    // 9: the block into the used rows and columns of the plane.
    // Only as many used rows and columns as the block has, and no more than there are.
    const int32_t nR = std::min(nNumRowSave, usedRows.GetSize());
    const int32_t nC = std::min(nNumColSave, usedCols.GetSize());
    if (nR < 1 || nC < 1)
        return;
    // The values are packed into an array of exactly nR by nC, because the source may have unused
    // rows below each column, which its stride nAllocHeight steps over.
    CFloatArray block(nR, nC);
    for (int32_t c = 0; c < nC; ++c)
        for (int32_t r = 0; r < nR; ++r)
            block(r, c) = pData[int64_t(c) * nAllocHeight + r];
    // Block positions become matrix numbers: with used rows {1, 3, 4} and 2 rows to save, the
    // indices 1 and 2 give rows 1 and 3. The columns work the same way, for ID 1 after the main
    // columns have been taken out.
    const CSet rows = usedRows.IndicesToMembers(CSet(1, nR));
    const CSet cols = usedCols.IndicesToMembers(CSet(1, nC));
    pMatrix->UpdateFromArray(&block, nPlnSave, &rows, &cols);
}

void CResData::SaveResultMatrix(int32_t nID, const CFloatArray& rArray, int32_t nPlnSave)
{
    if (!VCHECK_EXPR(nID >= 0, "IsPhysicalMatrix( nID )", "CResData::SaveResultMatrix-1") ||
        !VCHECK_EXPR(nPlnSave >= 0, "nPlnSave >= 0L", "CResData::SaveResultMatrix-2") ||
        !VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", "CResData::SaveResultMatrix-3"))
        return;
    int32_t nRows = rArray.GetTotRows(), nCols = rArray.GetTotCols();
    // A vector keeps its view orientation; a matrix is read as stored.
    if ((nRows == 1 || nCols == 1) && rArray.IsTransposed())
        std::swap(nRows, nCols);
    // Plane 0 stands for "the first plane" when the matrix numbers its planes from 1 or higher.
    // Where numbering starts at 0 it is passed on as it is.
    if (nPlnSave == 0 && m_pMatrixBroker->GetStartPln(nID) >= 1)
        nPlnSave = m_pMatrixBroker->GetStartPln(nID);
    if (nRows < 1 || nCols < 1)
        return;
    // The array is passed whole, so its dimensions serve both as allocated and as saved sizes, and
    // the model-size filter and the remaining checks are left to the other overload.
    SaveResultMatrix(nID, rArray.GetBuffer(), nRows, nCols, nRows, nCols, nPlnSave);
}

// --- finding and deriving -----------------------------------------------------------------------------

CMatrix* CResData::FindResultMatrix(int32_t nID)
{
    if (!VCHECK_EXPR(nID >= 0, "IsPhysicalMatrix( nID )", "CResData::FindResultMatrix-1"))
        return nullptr;
    // An empty store is normal before the first matrix is kept, so a plain ID gives null quietly.
    // Only a request for the first matrix, ID 0, is reported.
    if (m_plMatrices.empty()) {
        VCHECK_EXPR(nID != 0, "nID != 0L", "CResData::FindResultMatrix-2");
        return nullptr;
    }
    // ID 0 means the first stored matrix, whatever its own ID. The pointer returned here, as in
    // the search below, stays owned by m_plMatrices and is valid as long as the entry is.
    if (nID == 0)
        return m_plMatrices.front().get();
    for (auto& m : m_plMatrices)
        if (m->GetMatrixId() == nID)
            return m.get();
    return nullptr;
}

// Serves stored matrices by ID from 0 up, and matrices of explained variance by negative ID. For
// instance, -13 is computed from stored matrix 13 and added to m_plDerivedMatrices. Null means
// that there is no source or that the calculation failed.
CMatrix* CResData::FindMatrix(int32_t nID)
{
    if (!VCHECK_EXPR(!m_plMatrices.empty(), "!m_plMatrices->IsEmpty()", "CResData::FindMatrix-1"))
        return nullptr;
    if (nID >= 0)
        return FindResultMatrix(nID);
    // A derived matrix found here is returned as it was computed; nothing compares it with its
    // source, which may have been saved to since.
    for (auto& m : m_plDerivedMatrices)
        if (m->GetMatrixId() == nID)
            return m.get();
    // The numbers -24 to -11 map to a source by a change of sign. In three-way PLS results, -28 to
    // -25 map by adding 165, which gives the sources 137 to 140.
    CMatrix* pSource = nullptr;
    const bool b3D = GetFileTypeCode() == FTC_RES_3DPLS;
    if (nID >= -24 && nID <= -11)
        pSource = FindMatrix(-nID);
    else if (b3D && nID >= -28 && nID <= -25)
        pSource = FindResultMatrix(165 + nID);
    if (!pSource)
        return nullptr;
    // CreateExplVMatrix reads the source's buffer directly and insists on memory storage, so the
    // source is brought into memory for the call. Its old mode is put back before the result is
    // tested, so a failed calculation restores it too; a mode numbered above MDS_SCRATCHFILE comes
    // back as MDS_SCRATCHFILE.
    const int32_t nOld = pSource->GetDataStorage();
    pSource->SetDataStorage(MDS_MEMORY);
    std::unique_ptr<CMatrix> pNew = CreateExplVMatrix(pSource);
    pSource->SetDataStorage(std::min(nOld, static_cast<int32_t>(MDS_SCRATCHFILE)));
    if (!pNew)
        return nullptr;
    m_plDerivedMatrices.push_back(std::move(pNew));
    return m_plDerivedMatrices.back().get();
}

// Makes a matrix of the same shape, kinds and start numbers in which residual variance is turned
// into explained variance in percent. Because the start numbers are copied, a row, column or plane
// number means the same in both matrices.
std::unique_ptr<CMatrix> CResData::CreateExplVMatrix(const CMatrix* pRes)
{
    if (!VCHECK_EXPR(pRes != nullptr, "pResMatrix != NULL", "CResData::CreateExplVMatrix-1") ||
        !VCHECK_EXPR(pRes->GetDataStorage() == MDS_MEMORY, "pResMatrix->GetDataStorage() == MDS_MEMORY",
                     "CResData::CreateExplVMatrix-2"))
        return nullptr;
    // The first three characters of the source's name are replaced: "ResAbc" would become
    // "ExpAbc". A name of three characters or fewer gives plain "Exp".
    const std::string sName =
        "Exp" + (pRes->GetName().size() > 3 ? pRes->GetName().substr(3) : std::string());
    // A dimension of kind DK_NONE names the matrix itself, so its single name is replaced by the
    // new one, and without a name it stays unnamed. The names of other dimensions describe
    // samples, variables and the like and are copied.
    auto names = [&](const CNameList& src, int32_t nKind, const char* sExpr, const char* sTag) {
        CNameList out;
        if (nKind == DK_NONE) {
            if (!src.empty() || nKind == DK_NONE) {
                VCHECK_EXPR(src.size() <= 1, sExpr, sTag);
                if (!src.empty())
                    out.push_back(std::make_unique<CName>(sName));
            }
        } else {
            out = CopyNameList(src);
        }
        return out;
    };
    CNameList cols = names(pRes->GetColNames(), pRes->GetColKind(),
                           "pResMatrix->GetColNames().GetCount() == 1", "CResData::CreateExplVMatrix-3");
    CNameList rows = names(pRes->GetRowNames(), pRes->GetRowKind(),
                           "pResMatrix->GetRowNames().GetCount() == 1", "CResData::CreateExplVMatrix-4");
    CNameList plns = names(pRes->GetPlnNames(), pRes->GetPlnKind(),
                           "pResMatrix->GetPlnNames().GetCount() == 1", "CResData::CreateExplVMatrix-5");
    auto p = std::make_unique<CMatrix>(pRes->GetWidth(), pRes->GetHeight(), pRes->GetDepth(),
                                       pRes->GetDataSequence(), MDS_MEMORY, std::move(cols), std::move(rows),
                                       std::move(plns));
    p->Initialize();
    p->SetName(sName);
    p->SetMatrixId(-pRes->GetMatrixId());
    p->SetMatrixCategory(pRes->GetMatrixCategory());
    p->SetValidationType(pRes->GetValidationType());
    p->SetColKind(pRes->GetColKind());
    p->SetRowKind(pRes->GetRowKind());
    p->SetPlnKind(pRes->GetPlnKind());
    p->SetStartCol(pRes->GetStartCol());
    p->SetStartRow(pRes->GetStartRow());
    p->SetStartPln(pRes->GetStartPln());
    const float* src = pRes->GetDataBuf();
    float* dst = p->GetDataBuf();
    const int32_t W = pRes->GetWidth(), H = pRes->GetHeight();
    const int32_t srcId = pRes->GetMatrixId();
    const bool b3DOwn = GetFileTypeCode() == FTC_RES_3DPLS && pRes->GetDataSequence() == SEQ_COLUMNVISE &&
                        (srcId == 11 || srcId == 16 || (srcId >= 137 && srcId <= 140));
    if (b3DOwn) {
        for (int32_t k = 0; k < pRes->GetDepth(); ++k)
            for (int32_t c = 0; c < W; ++c) {
                // The data lies column by column within each plane, so column c of plane k starts
                // at (k * W + c) * H. With W 3 and H 5, column 1 of plane 2 starts at (6 + 1) * 5
                // = 35.
                const float* col = src + (int64_t(k) * W + c) * H;
                float* out = dst + (int64_t(k) * W + c) * H;
                const float R = col[0];
                for (int32_t r = 0; r < H; ++r) {
                    // The first value of the column is the reference. With 8 as reference, 2 gives
                    // 100 * (1 - 0.25) = 75 and 10 gives -25, so negative percentages are
                    // possible. A ratio below zero gives 0. A zero reference gives missing values
                    // and avoids a division by zero.
                    const float q = R == 0.0f ? 0.0f : col[r] / R;
                    out[r] = R == 0.0f ? fMissing : (q < 0.0f ? 0.0f : 100.0f * (1.0f - q));
                }
            }
    } else if (pRes->GetDataSequence() == SEQ_COLUMNVISE) {
        CALCEXPLVAR(src, dst, H - 1, W);
    } else if (pRes->GetDataSequence() == SEQ_ROWVISE) {
        EXPLVARTOT(src, dst, W - 1, H);
    } else {
        VCHECK_EXPR(false, "!\"Illegal data sequence!\"", "CResData::CreateExplVMatrix-6");
    }
    return p;
}

std::unique_ptr<CMatrix> CResData::CreateResultMatrix(int32_t nID)
{
    return MakeResultMatrix(nID, false);
}

// Creates a matrix at its full size and tells it which vectors are kept out, so later code can
// address it by full numbers. bNumberedTags decides whether the check number is part of the
// reported tag. Null is returned after a failed check.
std::unique_ptr<CMatrix> CResData::MakeResultMatrix(int32_t nID, bool bNumberedTags)
{
    const std::string sTag = StrFormat("CResData::CreateResultMatrix(%ld)", static_cast<long>(nID));
    auto tag = [&](const char* sNo) { return bNumberedTags ? sTag + sNo : sTag; };
    if (!VCHECK_EXPR(m_pMatrixBroker != nullptr, "pMatrixBroker != NULL", tag("-1").c_str()) ||
        !VCHECK_EXPR(m_pMatrixBroker->MatrixExists(nID), "pMatrixBroker->MatrixExists( nID )",
                     tag("-2").c_str()))
        return nullptr;
    std::unique_ptr<CMatrix> p = m_pMatrixBroker->MakeInstance(nID, MDS_DEFAULT);
    if (!VCHECK_EXPR(p != nullptr, "pMatrix != NULL", tag("-3").c_str()))
        return nullptr;
    // For IDs 1000 to 1099 kept-out samples are not applied to the columns, though they still are
    // to rows and planes. Kept-out variables are not affected by this.
    const bool bColSamples = nID < 1000 || nID > 1099;
    if (CSet s = KeptOutOfDim(p->GetColKind(), bColSamples); !s.IsEmpty())
        p->KeepOutColVectors(s);
    if (CSet s = KeptOutOfDim(p->GetRowKind(), true); !s.IsEmpty())
        p->KeepOutRowVectors(s);
    if (CSet s = KeptOutOfDim(p->GetPlnKind(), true); !s.IsEmpty())
        p->KeepOutPlanes(s);
    return p;
}

CSet CResData::KeptOutOfDim(int32_t nDimKind, bool bSamples)
{
    // Main variables and all X variables share one keep-out set, since main variables have the
    // same numbers in both. Kinds not named in this method give an empty set, so nothing is kept
    // out along them.
    if (nDimKind == DK_MAINXVARS || nDimKind == DK_XVARS)
        return GetKeepOutXVarSet();
    if (nDimKind == DK_YVARS)
        return GetKeepOutYVarSet();
    if (nDimKind == DK_SAMPLES && bSamples)
        return GetKeepOutSamSet();
    return CSet();
}

void CResData::StoredMatrixDim(int32_t nID, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                               int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane, const char* sClass,
                               bool bClear)
{
    CMatrix* p = FindResultMatrix(nID);
    // With bClear false the six outputs keep the values the caller had, so such a caller must set
    // them beforehand. With bClear true they become 0. The class name in the tag comes from the
    // caller.
    if (!p) {
        const std::string tag =
            StrFormat("%s::LoadResultMatrixDim(%ld)", sClass, static_cast<long>(nID)) + "-1";
        ReportAssertion("pMatrix != NULL", tag.c_str(), __FILE__, __LINE__);
        if (bClear)
            firstRow = lastRow = firstCol = lastCol = firstPlane = lastPlane = 0;
        return;
    }
    firstRow = p->GetStartRow();
    lastRow = p->GetEndRow();
    firstCol = p->GetStartCol();
    lastCol = p->GetEndCol();
    firstPlane = p->GetStartPln();
    lastPlane = p->GetEndPln();
}

// The reading counterpart of SaveResultMatrix: copies a window of one plane into the caller's
// buffer without the kept-out vectors. The three flags switch this on by kind of dimension;
// without its flag a dimension is read by full numbers.
void CResData::GetCompactMatrix(int32_t nID, float* pfBuf, int32_t nAllocHeight, int32_t nAllocWidth,
                                int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol,
                                int32_t nPlnLoad, bool bNoKeptOutSams, bool bNoKeptOutXVars,
                                bool bNoKeptOutYVars)
{
    const std::string sTag = StrFormat("CResData::GetCompactMatrix(%ld)", static_cast<long>(nID));
    int nCheck = 0;
    auto check = [&](bool b, const char* sExpr) {
        // The counter rises with each check that is evaluated, so the number in the tag depends on
        // the order and on the path taken. The buffer check is 13 for a matrix with several planes
        // and 12 for one with a single plane. A check put in between renumbers those after it.
        ++nCheck;
        if (b)
            return true;
        const std::string tag = sTag + "-" + std::to_string(nCheck);
        ReportAssertion(sExpr, tag.c_str(), __FILE__, __LINE__);
        return false;
    };
    CMatrix* pMatrix = FindResultMatrix(nID);
    if (!check(pMatrix != nullptr, "pMatrix != NULL"))
        return;
    // A dimension with a single vector has just one possible range, so whatever the caller passed
    // for it is replaced before the range checks. Step by step the same is done for rows and,
    // further down, for the plane.
    if (pMatrix->GetWidth() == 1)
        nFromCol = nToCol = pMatrix->GetStartCol();
    if (pMatrix->GetHeight() == 1)
        nFromRow = nToRow = pMatrix->GetStartRow();
    if (!check(nAllocHeight > 0, "nAllocHeight > 0") || !check(nAllocWidth > 0, "nAllocWidth > 0") ||
        !check(nAllocHeight <= pMatrix->GetHeight(), "nAllocHeight <= pMatrix->GetHeight()") ||
        !check(nAllocWidth <= pMatrix->GetWidth(), "nAllocWidth <= pMatrix->GetWidth()") ||
        !check(nFromCol <= nToCol, "nFromCol <= nToCol") ||
        !check(nFromRow <= nToRow, "nFromRow <= nToRow") ||
        !check(nFromCol >= pMatrix->GetStartCol(), "nFromCol >= pMatrix->GetStartCol()") ||
        !check(nToCol <= pMatrix->GetEndCol(), "nToCol <= pMatrix->GetEndCol()") ||
        !check(nFromRow >= pMatrix->GetStartRow(), "nFromRow >= pMatrix->GetStartRow()") ||
        !check(nToRow <= pMatrix->GetEndRow(), "nToRow <= pMatrix->GetEndRow()"))
        return;
    if (pMatrix->GetDepth() >= 2) {
        if (!check(nPlnLoad >= pMatrix->GetStartPln() && nPlnLoad <= pMatrix->GetEndPln(),
                   "( nPlnLoad >= pMatrix->GetStartPln()) && ( nPlnLoad <= pMatrix->GetEndPln())"))
            return;
    } else {
        nPlnLoad = pMatrix->GetStartPln();
    }
    if (!check(pfBuf != nullptr, "pArray != NULL"))
        return;
    auto kept = [&](int32_t nKind) -> CSet {
        if (nKind == DK_SAMPLES && bNoKeptOutSams)
            return GetKeepOutSamSet();
        if ((nKind == DK_MAINXVARS || nKind == DK_XVARS) && bNoKeptOutXVars)
            return GetKeepOutXVarSet();
        if (nKind == DK_YVARS && bNoKeptOutYVars)
            return GetKeepOutYVarSet();
        return CSet();
    };
    const CSet usedCols = UsedSet(pMatrix->GetWidth(), kept(pMatrix->GetColKind()));
    const CSet usedRows = UsedSet(pMatrix->GetHeight(), kept(pMatrix->GetRowKind()));
    // The window counts used vectors from the matrix's start number and is first turned into
    // indices from 1. With start row 1, {2} kept out and rows 1 to 3 asked for, the rows read are
    // 1, 3 and 4.
    const CSet cols = usedCols.IndicesToMembers(
        CSet(nFromCol - pMatrix->GetStartCol() + 1, nToCol - pMatrix->GetStartCol() + 1));
    const CSet rows = usedRows.IndicesToMembers(
        CSet(nFromRow - pMatrix->GetStartRow() + 1, nToRow - pMatrix->GetStartRow() + 1));
    const CSet keptPlns = kept(pMatrix->GetPlnKind());
    if (!keptPlns.IsEmpty()) {
        const int32_t m =
            UsedSet(pMatrix->GetDepth(), keptPlns).GetMemberFromIndex(nPlnLoad - pMatrix->GetStartPln() + 1);
        if (m > 0)
            nPlnLoad = pMatrix->GetStartPln() + m - 1;
    }
    // The array uses the caller's buffer with the dimensions of the window, so the buffer must
    // hold rows times columns: rows 2 to 4 and columns 1 to 2 need 3 * 2 = 6 values.
    CFloatArray array(pfBuf, nToRow - nFromRow + 1, nToCol - nFromCol + 1);
    pMatrix->CopyToArray(&array, nPlnLoad, &rows, &cols);
}

std::unique_ptr<CMatrixDescList> CResData::CreateMatrixDescList(bool bWithExplainedVariances)
{
    std::unique_ptr<CMatrixDescList> p = CData::CreateMatrixDescList(false);
    if (!p || !bWithExplainedVariances || IsMLRResult())
        return p;
    // The descriptors are made from the residual matrices but carry the negative ID, so nothing is
    // computed here; FindMatrix does that when such an ID is asked for. Sources that are not
    // stored are passed over. Three-way PLS starts at 13, and results of MLR type have returned
    // above.
    for (int32_t id = GetFileTypeCode() == FTC_RES_3DPLS ? 13 : 11; id <= 24; ++id)
        if (CMatrix* m = FindMatrix(id))
            p->push_back(std::make_unique<CMatrixDesc>(*m, -id));
    return p;
}

// Removes nNumUnits vectors from the stored matrices along the dimensions of the given kind; it is
// not the size to keep. With 2 units a width of 5 becomes 3.
void CResData::ShrinkVectors(int32_t nDimKind, int32_t nNumUnits)
{
    if (!VCHECK_EXPR(GetFileTypeCode() != FTC_RES_CLASSIFICATION, "m_nFileTypeCode != FTC_RES_CLASSIFICATION",
                     "CResData::ShrinkVectors-1") ||
        !VCHECK_EXPR(nNumUnits >= 1, "nNumUnits >= 1L", "CResData::ShrinkVectors-2"))
        return;
    for (auto& m : m_plMatrices) {
        int32_t c = 0, r = 0, d = 0;
        // The size must be strictly larger than the number removed, so at least one vector
        // remains. Where it isn't, the check reports it and the amount stays 0, which leaves that
        // dimension unchanged while the other dimensions and matrices go on.
        if (m->GetColKind() == nDimKind &&
            VCHECK_EXPR(m->GetWidth() > nNumUnits, "pMatrix->GetWidth() > nNumUnits",
                        "CResData::ShrinkVectors-3"))
            c = nNumUnits;
        if (m->GetRowKind() == nDimKind &&
            VCHECK_EXPR(m->GetHeight() > nNumUnits, "pMatrix->GetHeight() > nNumUnits",
                        "CResData::ShrinkVectors-4"))
            r = nNumUnits;
        if (m->GetPlnKind() == nDimKind &&
            VCHECK_EXPR(m->GetDepth() > nNumUnits, "pMatrix->GetDepth() > nNumUnits",
                        "CResData::ShrinkVectors-5"))
            d = nNumUnits;
        if (c || r || d)
            m->Shrink(c, r, d);
    }
}

std::unique_ptr<CMatrixInfo> CResData::GetResultMatrixInfo(int32_t nID)
{
    // The store is asked first, so an ID without a stored matrix gives null and CreateMatrixInfo
    // is not called for it.
    if (!FindResultMatrix(nID))
        return nullptr;
    return CreateMatrixInfo(nID, false);
}

// Points the variable properties at their columns inside the stored X and Y matrices. The pointers
// own nothing and hold only while those buffers stay in memory and in place, so this has to be
// called again after a matrix is replaced or moved to other storage.
void CResData::SetupVarDataBufs()
{
    CMatrix* pX = FindResultMatrix(1);
    if (!VCHECK_EXPR(pX != nullptr, "pMI != NULL", "CResData::SetupVarDataBufs-1") ||
        !VCHECK_EXPR(pX->GetDataStorage() == MDS_MEMORY, "pMI->GetMatrix().GetDataStorage() == MDS_MEMORY",
                     "CResData::SetupVarDataBufs-2"))
        return;
    // Column i starts at i times the height, which presumes column-wise data. Properties beyond
    // the matrix's width get a null pointer, so that no address past the buffer is handed out.
    for (size_t i = 0; i < m_plXVarProps.size(); ++i)
        m_plXVarProps[i]->SetColData(
            i < size_t(pX->GetWidth()) ? pX->GetDataBuf() + int64_t(i) * pX->GetHeight() : nullptr);
    CMatrix* pY = FindResultMatrix(2);
    if (!pY)
        pY = FindResultMatrix(88);
    // Missing X data was reported above, but a result without Y data is legitimate, so this ends
    // without a message.
    if (!pY)
        return;
    if (!VCHECK_EXPR(pY->GetDataStorage() == MDS_MEMORY, "pMI->GetMatrix().GetDataStorage() == MDS_MEMORY",
                     "CResData::SetupVarDataBufs-3"))
        return;
    for (size_t i = 0; i < m_plYVarProps.size(); ++i)
        m_plYVarProps[i]->SetColData(
            i < size_t(pY->GetWidth()) ? pY->GetDataBuf() + int64_t(i) * pY->GetHeight() : nullptr);
}

// Extends a list that holds the main names to cover the terms too. Design variables get letter
// identifiers, others get names composed from the main ones. The X properties must be complete
// first, since both counts are taken from the result.
void CResData::SetInteractionNames(CNameList* plXVarNames, const CInteractionTermSet& rTerms)
{
    if (!VCHECK_EXPR(plXVarNames != nullptr, "plXVarNames != NULL", "CResData::SetInteractionNames-1") ||
        !VCHECK_EXPR(!m_plXVarProps.empty(), "pos != NULL", "CResData::SetInteractionNames-2"))
        return;
    const int32_t K = GetNumMainXVar(), KE = GetNumXVar();
    if (m_bXVarIsDesignLevelVar) {
        // Design variables: the term identifiers of the design's letters, the main names
        // decorated with their letter (or confounding text).
        std::unique_ptr<CConfPatt> pPatt = CreateConfPattFromStrings(m_DataSetInfo.GetConfPattern());
        std::vector<std::string> ids;
        rTerms.BuildInteractionIDList(&ids, -1, pPatt.get());
        // The identifiers must fill the gap between main and total count exactly: with 3 main
        // variables and 6 in all, 3 identifiers are needed. Otherwise the names would no longer
        // line up with the columns, so the list is left untouched.
        if (!VCHECK_EXPR(static_cast<int32_t>(ids.size()) + K == KE, "asIntNames.GetSize() + nK == nKE",
                         "CResData::SetInteractionNames-4"))
            return;
        const bool bWords = pPatt && pPatt->begin() != pPatt->end();
        for (int32_t i = 0; i < K && size_t(i) < plXVarNames->size(); ++i) {
            const CVarWord word(i);
            const std::string sLetter = bWords ? pPatt->GetConfString(word, -1) : word.GetVarString();
            CName& name = *(*plXVarNames)[size_t(i)];
            // A variable that is called by its own letter is left as it is; otherwise "A" would
            // turn into "A(A)".
            if (name.GetName() == sLetter)
                continue;
            std::string s = name.GetName();
            // Keeps the decorated name within 39 characters. A single letter needs 3 with its
            // brackets, and 36 + 3 = 39. A longer text gets at least 37 - 34 = 3 characters, and
            // 34 + 3 + 2 = 39. A name of 11 characters leaves 26 for the text.
            const size_t nCut = sLetter.size() == 1 ? 36 : 34;
            if (s.size() > nCut)
                s.resize(nCut);
            const int nLetterMax = 37 - static_cast<int>(s.size());
            name.SetName(s + "(" + ShortenWithEllipsis(sLetter, nLetterMax) + ")");
        }
        for (const std::string& id : ids)
            plXVarNames->push_back(std::make_unique<CName>(ShortenWithEllipsis(id, 39)));
        VCHECK_EXPR(static_cast<int32_t>(plXVarNames->size()) == m_XVarSet.GetSize(true),
                    "plXVarNames->GetCount() == SelectedXVarSet.GetSize( TRUE )",
                    "CResData::SetInteractionNames-5");
        return;
    }
    std::vector<std::string> names;
    // Without design variables the term names are built from the main names, with the same limit
    // of 39. The list passed in must still hold the main names alone, so this call comes before
    // the loop that appends.
    rTerms.BuildInteractionNameList(&names, *plXVarNames, 39, -1);
    for (int32_t i = K; i < KE; ++i) {
        const size_t t = size_t(i - K);
        // The fallback "I&S" makes sure that the list reaches KE entries even if fewer names were
        // built, which keeps names and columns in step.
        plXVarNames->push_back(std::make_unique<CName>(t < names.size() ? names[t] : std::string("I&S")));
    }
}

// --- CEngineAnalysis ------------------------------------------------------------------------------

bool CResData::IssueObjWarning(const SObjWarning& w)
{
    // Translates the engine's warning record into the result's own. The limit goes to fValue2, the
    // X variable to nVarNo and the Y variable to nVarNo2, so a reader of stored warnings must keep
    // to this assignment. The outcome of IssueObjectWarning goes back to the engine unchanged.
    OBJWARNING o;
    o.nWarning = w.nNumber;
    o.fValue = w.fValue;
    o.fValue2 = w.fLimit;
    o.nSamNo = w.nSample;
    o.nVarNo = w.nXVar;
    o.nVarNo2 = w.nYVar;
    o.nExtra = w.nExtra;
    return IssueObjectWarning(o);
}
