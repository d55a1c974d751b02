// The result base: rebuilding a data table from the copies of the data a result keeps.

#include "results/ResData.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "store/KestStdFile.h"

#include <map>

namespace {

// Counts passed checks as well as failed ones, so the number in the tag is the position of the
// check in this call: if the first three pass and the fourth fails, the tag ends in -4. Checks
// inside loops count too, so later numbers depend on the data.
bool Check(bool b, const char* sExpr, int& n)
{
    ++n;
    if (b)
        return true;
    const std::string tag = "CResData::RestoreRawData-" + std::to_string(n);
    ReportAssertion(sExpr, tag.c_str(), __FILE__, __LINE__);
    return false;
}

/// Where the values of one restored variable come from.
struct SVarSource {
    enum Kind { Design, X, Y, Level } kind;
    const CMatrix* pMatrix; ///< X, Y or level source
    int32_t nCol;           ///< column position in it (from 1)
    int32_t nRefCol;        ///< Y: column position in the reference source (0: none)
};

} // namespace

// Collects names, properties and a source for each column first, then creates the table and fills
// it column by column. The lists varProps, varNames and sources must grow in step, because entry j
// of sources later fills column j. A return after step 6 leaves the records already written to the
// table in place.
void CResData::RestoreRawData(CRawData* ApRawData, const CSet& ArSams, const CSet& ArXVars,
                              const CSet& ArYVars)
{
    int n = 0;
    // The checks are joined by ||, so the first failure ends the method and the later ones are not
    // evaluated.
    if (!Check(ApRawData != nullptr, "ApRawData != NULL", n) ||
        !Check(!ArSams.IsEmpty(), "!ArSams.IsEmpty()", n) ||
        !Check(!ArXVars.IsEmpty() || !ArYVars.IsEmpty(), "!ArXVars.IsEmpty() || !ArYVars.IsEmpty()", n))
        return;
    // 2: the sources.
    CMatrix* pX = FindResultMatrix(1);
    // The X matrix is required even when only Y variables are selected, since the sample names are
    // looked up through it.
    if (!Check(pX != nullptr, "pXMI != NULL", n))
        return;
    CMatrix* pY = nullptr;
    if (GetFileTypeCode() == FTC_RES_PREDICTION) {
        pY = FindResultMatrix(88);
        // Comparing the two negations asks for both or neither: a Y matrix without the include
        // flag fails just as the flag without a matrix does. For other result types a null pY is
        // accepted and the Y variables are left out.
        if (!Check(!GetIncludeYRef() == !pY, "!( ((CResPredData *)this)->GetIncludeYRef()) == !pYMI", n))
            return;
    } else {
        pY = FindResultMatrix(2);
    }
    CMatrix* pL = FindResultMatrix(3);
    CMatrix* pR = FindResultMatrix(4);
    for (CMatrix* m : {pX, pY, pL, pR})
        if (m)
            m->SetDataStorage(MDS_MEMORY);
    // The matrix's own names take precedence over the common list. Positions count from 1, and one
    // outside the list gives an empty name.
    auto rowName = [&](const CMatrix* m, const CNameList& common, int32_t pos) -> std::string {
        const CNameList& l = m->GetRowNames().empty() ? common : m->GetRowNames();
        return pos >= 1 && size_t(pos) <= l.size() ? l[size_t(pos - 1)]->GetName() : std::string();
    };
    auto colName = [&](const CMatrix* m, const CNameList& common, int32_t pos) -> std::string {
        const CNameList& l = m->GetColNames().empty() ? common : m->GetColNames();
        return pos >= 1 && size_t(pos) <= l.size() ? l[size_t(pos - 1)]->GetName() : std::string();
    };

    // 3, 4: design and rows.
    const bool bDesigned = IsDesignFileType(m_DataSetInfo.GetFileTypeCode());
    const int32_t D = bDesigned ? m_DataSetInfo.GetNumDesignVar1() + m_DataSetInfo.GetNumDesignVar2() : 0;
    const int32_t S = ArSams.GetSize();
    const int32_t nRefRows = pR ? pR->GetHeight() : 0;
    // The table has the selected samples first and the reference samples after them, so reference
    // row r, counted from 1, lands at index S + r - 1. Names, properties and values all rely on
    // this order.
    const int32_t R = S + nRefRows;

    // 5: the level variables by variable number.
    std::map<int32_t, int32_t> levelByVarNo; // variable number -> level position (from 1)
    // Marks level variables already given a column, so that none is added twice. The map filled
    // below is keyed by the low 16 bits of the raw vector number: 0x10003 and 0x00003 share key 3,
    // and the first one entered stays.
    std::vector<bool> usedLevel(m_plLVarProps.size(), false);
    if (pL)
        for (size_t i = 0; i < m_plLVarProps.size(); ++i)
            levelByVarNo.emplace(m_plLVarProps[i]->GetRawVecNo() & 0xFFFF, static_cast<int32_t>(i + 1));

    // 6: the data-set records.
    m_DataSetInfo.RestoreRawData(ApRawData);
    GetMixDesignInfo().RestoreRawData(ApRawData);

    // 7, 8: the samples (selected ones, then the reference samples).
    CNameList samNames, varNames;
    CSamPropsList samProps;
    CVarPropsList varProps;
    std::vector<int32_t> sams;
    ArSams.FillArray(sams);
    for (int32_t s : sams) {
        // A position out of range is skipped here but still counted in S, so the size comparison
        // below ends the method.
        if (s < 1 || s > GetNumSam())
            continue;
        samNames.push_back(std::make_unique<CName>(rowName(pX, m_plCommonSamNames, s)));
        // Properties are copied, so the new table owns its records and the result keeps its own.
        samProps.push_back(std::make_unique<CSamProps>(*m_plSamProps[size_t(s - 1)]));
    }
    for (int32_t r = 1; r <= nRefRows; ++r) {
        // Reference samples have no common name list, hence the empty one. Where the property list
        // is shorter than the matrix, a default record fills the gap and keeps one record per row.
        samNames.push_back(std::make_unique<CName>(rowName(pR, CNameList(), r)));
        samProps.push_back(size_t(r) <= m_plRefSamProps.size()
                               ? std::make_unique<CSamProps>(*m_plRefSamProps[size_t(r - 1)])
                               : std::make_unique<CSamProps>());
    }
    if (static_cast<int32_t>(samProps.size()) != R)
        return;

    // 9: the variables.
    std::vector<SVarSource> sources;
    // Appends to the three column lists together and marks the variable as used. pos counts from
    // 1, the vectors from 0.
    auto addLevel = [&](int32_t pos, const std::string& name, SVarSource::Kind kind) {
        varProps.push_back(std::make_unique<CVarProps>(*m_plLVarProps[size_t(pos - 1)]));
        varNames.push_back(std::make_unique<CName>(name));
        sources.push_back({kind, pL, pos, 0});
        usedLevel[size_t(pos - 1)] = true;
    };
    int32_t nNumDV = 0;
    if (bDesigned) {
        // The level matrix is optional in general, but a designed table cannot be rebuilt without
        // it, as its design columns come from there.
        if (!Check(pL != nullptr, "pLMI != NULL", n))
            return;
        for (size_t i = 0; i < m_plLVarProps.size(); ++i)
            if (m_plLVarProps[i]->IsDesignedVar()) {
                addLevel(static_cast<int32_t>(i + 1), colName(pL, CNameList(), static_cast<int32_t>(i + 1)),
                         SVarSource::Design);
                ++nNumDV;
            }
        // Design variables take the first D columns; a different number of them contradicts the
        // data-set record and ends the method.
        if (!Check(nNumDV == D, "nNumDV == nNumDVars", n))
            return;
    }
    // Adds the selected variables of one set in ascending or set order as FillArray gives them,
    // skipping positions outside the property list. A variable that also exists as a level
    // variable is restored from the level matrix, with the level variable's properties.
    auto addVars = [&](const CSet& set, const CMatrix* pSrc, const CVarPropsList& props,
                       const CNameList& names, SVarSource::Kind kind) {
        std::vector<int32_t> members;
        set.FillArray(members);
        for (int32_t v : members) {
            if (v < 1 || size_t(v) > props.size())
                continue;
            const CVarProps& p = *props[size_t(v - 1)];
            auto it = levelByVarNo.find(p.GetRawVecNo() & 0xFFFF);
            if (it != levelByVarNo.end()) {
                const int32_t pos = it->second;
                // Design variables already have their column from the loop above, so the check
                // only confirms this and no second column is added.
                if (bDesigned && m_plLVarProps[size_t(pos - 1)]->IsDesignedVar()) {
                    Check(usedLevel[size_t(pos - 1)], "anUsedLVars[nLVectorNo-1]", n);
                    continue;
                }
                // Stops a level variable from being restored twice, for example when it is
                // selected both as X and as Y; the later selection is reported and skipped.
                if (!Check(!usedLevel[size_t(pos - 1)], "!anUsedLVars[ nLVectorNo - 1 ]", n))
                    continue;
                addLevel(pos, colName(pSrc, names, v), kind);
                sources.back().kind = kind;
                // Such a column has two sources: the selected samples come from the level matrix
                // at pos, the reference samples of a Y variable from pR at v. Both positions must
                // be kept.
                sources.back().nRefCol = kind == SVarSource::Y && pR ? v : 0;
                continue;
            }
            varProps.push_back(std::make_unique<CVarProps>(p));
            varNames.push_back(std::make_unique<CName>(colName(pSrc, names, v)));
            sources.push_back({kind, pSrc, v, kind == SVarSource::Y && pR ? v : 0});
        }
    };
    addVars(ArXVars, pX, m_plXVarProps, m_plCommonXVarNames, SVarSource::X);
    if (pY)
        addVars(ArYVars, pY, m_plYVarProps, m_plCommonYVarNames, SVarSource::Y);
    // Level variables not yet used are added at the end, selected or not. The column order is thus
    // design, X, Y, remaining levels.
    for (size_t i = 0; i < m_plLVarProps.size(); ++i)
        if (pL && !usedLevel[i])
            addLevel(static_cast<int32_t>(i + 1), colName(pL, CNameList(), static_cast<int32_t>(i + 1)),
                     SVarSource::Level);
    const int32_t nVars = static_cast<int32_t>(varProps.size());
    if (nVars == 0)
        return;

    // 10: the table's matrix.
    std::unique_ptr<CMatrixInfo> pMI = ApRawData->CreateMatrix(
        nVars, R, std::move(varProps), std::move(samProps), std::move(varNames), std::move(samNames));
    // The property and name lists have been moved into CreateMatrix, so from here on only sources
    // describes the columns.
    CMatrix* pT = ApRawData->GetRawDataMatrix();
    if (!Check(pMI != nullptr && pT != nullptr, "pMI != NULL", n))
        return;
    pT->SetDataStorage(MDS_MEMORY);
    if (ApRawData->IsDesignDataSet())
        ApRawData->RecountVectors();

    // 11: the values. Rows no source fills (the reference rows of design, X and level variables)
    // hold the missing value.
    std::vector<float> col(static_cast<size_t>(R)), src;
    for (int32_t j = 0; j < nVars; ++j) {
        const SVarSource& s = sources[size_t(j)];
        // The buffer is shared by all columns; without this reset a row with no source would keep
        // the value of the column before.
        std::fill(col.begin(), col.end(), fMissing);
        const CMatrix* m = s.kind == SVarSource::Design || s.kind == SVarSource::Level ? pL : s.pMatrix;
        if (m) {
            // The source column is read whole and then picked by sample position: samples 2 and 5
            // take src[1] and src[4]. A position beyond the matrix height leaves the value
            // missing.
            src.assign(size_t(m->GetHeight()), fMissing);
            m->CopyColVector(src.data(), m->GetStartCol() + s.nCol - 1, nullptr, m->GetStartPln());
            for (int32_t i = 0; i < S; ++i) {
                const int32_t r = sams[size_t(i)];
                if (r >= 1 && r <= m->GetHeight())
                    col[size_t(i)] = src[size_t(r - 1)];
            }
        }
        // Only Y columns with a reference position get values in the rows from S on; with S = 2
        // the first reference value goes to col[2].
        if (s.kind == SVarSource::Y && pR && s.nRefCol >= 1 && s.nRefCol <= pR->GetWidth()) {
            src.assign(size_t(pR->GetHeight()), fMissing);
            pR->CopyColVector(src.data(), pR->GetStartCol() + s.nRefCol - 1, nullptr, pR->GetStartPln());
            for (int32_t i = 0; i < nRefRows; ++i)
                col[size_t(S + i)] = src[size_t(i)];
        }
        pT->UpdateColVector(col.data(), pT->GetStartCol() + j, nullptr, pT->GetStartPln());
    }
    ApRawData->SetupVarDataBufs();

    // 12: the interaction and square terms among the restored X variables, with the records of
    // their columns.
    CSet intSet = ArXVars;
    // The interactions are expressed anew against ArXVars, because the restored table knows only
    // the selected X variables.
    intSet.GetVarInteractions() = m_XVarSet.GetVarInteractions().MapToSetIndices(ArXVars);
    ApRawData->GetIntVarSet() = intSet;
    ApRawData->GetIntVarPropsList().clear();
    std::vector<int32_t> terms;
    // Term numbers are taken from the full X set on purpose: they address m_plXVarProps, where the
    // term columns follow the K main variables. With K = 4, term 2 is variable 6 and sits at index
    // 5.
    m_XVarSet.GetVarInteractions().GetTermsWithin(ArXVars).FillArray(terms);
    const int32_t K = GetNumMainXVar();
    for (int32_t t : terms)
        if (K + t >= 1 && K + t <= GetNumXVar())
            ApRawData->GetIntVarPropsList().push_back(
                std::make_unique<CVarProps>(*m_plXVarProps[size_t(K + t - 1)]));
    // Each term kept in the set needs its own property record; a term skipped by the range test
    // above would show here as a smaller count.
    Check(static_cast<int32_t>(ApRawData->GetIntVarPropsList().size()) ==
              ApRawData->GetIntVarSet().GetNumIntSquTerms(),
          "ApRawData->GetIntVarProps().GetCount() == ApRawData->GetIntVarSet().GetNumIntSquTerms()", n);

    // 13: the warning limits and the whole event log.
    ApRawData->GetObjectWarnLimits() = m_ObjectWarnLimits;
    m_EventLog.CopyEvents(&ApRawData->GetEventLog(), nullptr);
}
