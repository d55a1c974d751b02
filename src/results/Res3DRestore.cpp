// Rebuilding a three-way table from the X data kept in a three-way result.

#include "results/Res3DData.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "datatable/Raw3DData.h"
#include "matrix/MatrixInfo.h"

#include <vector>

// Unfolds the chosen part of matrix 1 into a table with one column for each pair of primary and
// secondary variable. With 2 primary and 3 secondary variables and 10 samples it has 6 columns of
// 10 rows. The sets are checked before the table is touched, so a refused call leaves it
// unchanged.
void CRes3DData::RestoreRawData(CRaw3DData* ApRawData, const CSet& ArSams, const CSet& ArPriXVars,
                                const CSet& ArSecXVars)
{
    if (!VCHECK_EXPR(ApRawData != nullptr, "ApRawData != NULL", "CResData::RestoreRawData-1") ||
        !VCHECK_EXPR(!ArSams.IsEmpty(), "!ArSams.IsEmpty()", "CResData::RestoreRawData-2") ||
        !VCHECK_EXPR(!ArPriXVars.IsEmpty() || !ArSecXVars.IsEmpty(),
                     "!ArPriXVars.IsEmpty() || !ArSecXVars.IsEmpty()", "CResData::RestoreRawData-3"))
        return;
    CMatrix* pX = FindResultMatrix(1);
    if (!VCHECK_EXPR(pX != nullptr, "pXMI != NULL", "CResData::RestoreRawData-4"))
        return;
    pX->SetDataStorage(MDS_MEMORY);
    std::vector<int32_t> sams, pris, secs;
    ArSams.FillArray(sams);
    ArPriXVars.FillArray(pris);
    ArSecXVars.FillArray(secs);
    // A number beyond the list, an empty entry and an empty name all give "*", so no column is
    // left without a label.
    auto nameOf = [](const CNameList& list, int32_t n) {
        const std::string s =
            n >= 1 && static_cast<size_t>(n) <= list.size() && list[static_cast<size_t>(n - 1)]
                ? list[static_cast<size_t>(n - 1)]->GetName()
                : std::string();
        return s.empty() ? std::string("*") : s;
    };
    // Members outside the result are refused: their names and values do not exist.
    for (int32_t s : sams)
        if (!VCHECK_EXPR(s <= GetNumSam(), "ArSams within the result", "CResData::RestoreRawData-2"))
            return;
    for (int32_t p : pris)
        if (!VCHECK_EXPR(p <= GetNumPriXVar(), "ArPriXVars within the result", "CResData::RestoreRawData-3"))
            return;
    for (int32_t q : secs)
        if (!VCHECK_EXPR(q <= GetNumXVar(), "ArSecXVars within the result", "CResData::RestoreRawData-3"))
            return;

    CNameList samNames, varNames;
    CSamPropsList samProps;
    CVarPropsList varProps;
    for (int32_t s : sams) {
        samNames.push_back(MakeName(nameOf(m_plCommonSamNames, s)));
        // The index s - 1 relies on the range check above, as members count from 1.
        samProps.push_back(std::make_unique<CSamProps>(*m_plSamProps[static_cast<size_t>(s - 1)]));
    }
    // The primary variable runs in the outer loop, here and in the copying below. Both must keep
    // this order, or names and properties would end up on other columns than their values.
    for (int32_t p : pris)
        for (int32_t q : secs) {
            varProps.push_back(std::make_unique<CVarProps>(*m_plXVarProps[static_cast<size_t>(q - 1)]));
            varNames.push_back(MakeName(StrFormat("%s-%s", nameOf(m_plCommonPriXVarNames, p).c_str(),
                                                  nameOf(m_plCommonXVarNames, q).c_str())));
        }
    const int32_t nP = static_cast<int32_t>(pris.size()), nQ = static_cast<int32_t>(secs.size());
    std::unique_ptr<CMatrixInfo> pMI =
        ApRawData->CreateMatrix(nP, nQ, static_cast<int32_t>(sams.size()), 0, std::move(varProps),
                                std::move(samProps), std::move(varNames), std::move(samNames));
    if (!VCHECK_EXPR(pMI != nullptr, "pMI != NULL", "CResData::RestoreRawData-16"))
        return;
    CMatrix* pT = ApRawData->GetRawDataMatrix();
    if (!pT)
        return;
    pT->SetDataStorage(MDS_MEMORY);
    std::vector<float> buf(sams.size());
    int32_t nCol = pT->GetStartCol();
    for (int32_t p : pris)
        for (int32_t q : secs) {
            // The primary number selects the plane and the secondary number the column: with a
            // first column of 1, variable 3 is read from column 3. The sample set limits the copy
            // to the chosen rows, so buf is filled exactly.
            pX->CopyColVector(buf.data(), pX->GetStartCol() + q - 1, &ArSams, pX->GetStartPln() + p - 1);
            pT->UpdateColVector(buf.data(), nCol++, nullptr, pT->GetStartPln());
        }
    // Comes last, when the table's matrix is in memory and filled.
    ApRawData->SetupVarDataBufs();
}

void CRes3DData::SetupVarDataBufs()
{
    CResData::SetupVarDataBufs();
    CMatrix* pX = FindResultMatrix(1);
    // The properties receive raw addresses into the buffer, so the matrix must already be in
    // memory.
    if (!VCHECK_EXPR(pX != nullptr, "pMI != NULL", "CResData::SetupVarDataBufs-1") ||
        !VCHECK_EXPR(pX->GetDataStorage() == MDS_MEMORY, "pMI->GetMatrix().GetDataStorage() == MDS_MEMORY",
                     "CResData::SetupVarDataBufs-2"))
        return;
    // Values per plane: with 8 columns and 10 rows, primary variable index 2 starts at value 160.
    // Properties beyond the depth get a null pointer.
    const int64_t nPlane = int64_t(pX->GetWidth()) * pX->GetHeight();
    for (size_t n = 0; n < m_plPriXVarProps.size(); ++n)
        m_plPriXVarProps[n]->SetColData(int32_t(n) < pX->GetDepth() ? pX->GetDataBuf() + int64_t(n) * nPlane
                                                                    : nullptr);
}
