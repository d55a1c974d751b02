#include "impexp/TableImportTarget.h"

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "numeric/Msg.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace {

/// A double as the shortest text that reads back as the same value (C locale).
std::string NumberText(double d)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

} // namespace

CTableImportTarget::CTableImportTarget(int32_t nImportMode) : CImportInterface(nImportMode) {}

CTableImportTarget::~CTableImportTarget() = default;

bool CTableImportTarget::CanImport(const CCellRange& data, const CCellRange& varNames,
                                   const CCellRange& samNames)
{
    if (data.IsEmpty() || data.GetNumCells() == 0) {
        m_nFailedRange = FOCUS_DATA;
        InformationMsg("A new data table cannot be made from a source without data.");
        return false;
    }
    if (data.GetNumCells() > MAX_CELLS || data.GetNumRows() > std::numeric_limits<int32_t>::max() - 1 ||
        data.GetNumCols() > std::numeric_limits<int32_t>::max() - 1) {
        m_nFailedRange = FOCUS_DATA;
        InformationMsg("The data range of %lld rows by %lld columns is too large for a data table.",
                       static_cast<long long>(data.GetNumRows()), static_cast<long long>(data.GetNumCols()));
        return false;
    }
    const int32_t nRows = static_cast<int32_t>(data.GetNumRows());
    const int32_t nCols = static_cast<int32_t>(data.GetNumCols());
    try {
        std::vector<float> values(size_t(nRows) * size_t(nCols), fMissing);
        m_afValues = std::move(values);
        m_asVarNames.assign(size_t(nCols), std::string());
        m_asSamNames.assign(size_t(nRows), std::string());
        m_apVarProps.clear();
        m_apVarProps.resize(size_t(nCols));
        m_apSamProps.clear();
        m_apSamProps.resize(size_t(nRows));
    } catch (const std::bad_alloc&) {
        m_nFailedRange = FOCUS_DATA;
        InformationMsg("There is not enough memory for a data table of %d rows by %d columns.", nRows, nCols);
        return false;
    }
    m_mTexts.clear();
    m_nRows = nRows;
    m_nCols = nCols;
    m_DataRange = data;
    m_VarNamesRange = varNames;
    m_SamNamesRange = samNames;
    m_nFailedRange = 0;
    m_bAccepted = true;
    return true;
}

int64_t CTableImportTarget::DataCell(int32_t nRow, int32_t nCol) const
{
    if (!m_bAccepted || !m_DataRange.Contains(nRow, nCol))
        return -1;
    int64_t r = int64_t(nRow) - m_DataRange.m_nFirstRow;
    int64_t c = int64_t(nCol) - m_DataRange.m_nFirstCol;
    return c * m_nRows + r;
}

bool CTableImportTarget::PutName(int32_t nRow, int32_t nCol, const std::string& sName)
{
    if (!m_bAccepted)
        return false;
    if (m_nFocus == FOCUS_VARNAMES) {
        if (!m_VarNamesRange.Contains(nRow, nCol))
            return false;
        int64_t c = int64_t(nCol) - m_VarNamesRange.m_nFirstCol;
        if (c >= m_nCols)
            return false;
        m_asVarNames[size_t(c)] = sName;
        return true;
    }
    if (!m_SamNamesRange.Contains(nRow, nCol))
        return false;
    int64_t r = int64_t(nRow) - m_SamNamesRange.m_nFirstRow;
    if (r >= m_nRows)
        return false;
    m_asSamNames[size_t(r)] = sName;
    return true;
}

bool CTableImportTarget::PutValue(int32_t nRow, int32_t nCol, double dValue)
{
    if (m_nFocus != FOCUS_DATA)
        return PutName(nRow, nCol, NumberText(dValue));
    int64_t i = DataCell(nRow, nCol);
    if (i < 0)
        return false;
    float f = static_cast<float>(dValue);
    if (!std::isfinite(f)) {
        f = fMissing;
        ++m_nDropped;
    }
    m_afValues[size_t(i)] = f;
    if (!m_mTexts.empty())
        m_mTexts.erase(i);
    if (m_pProgressIndicator)
        TickProgress();
    return true;
}

bool CTableImportTarget::PutText(int32_t nRow, int32_t nCol, const char* sText)
{
    std::string s = sText ? sText : "";
    if (m_nFocus != FOCUS_DATA)
        return PutName(nRow, nCol, s);
    int64_t i = DataCell(nRow, nCol);
    if (i < 0)
        return false;
    m_afValues[size_t(i)] = fMissing;
    if (s.empty())
        m_mTexts.erase(i);
    else
        m_mTexts[i] = std::move(s);
    if (m_pProgressIndicator)
        TickProgress();
    return true;
}

bool CTableImportTarget::PutBool(int32_t nRow, int32_t nCol, bool bValue)
{
    if (m_nFocus != FOCUS_DATA)
        return PutName(nRow, nCol, bValue ? "1" : "0");
    return PutValue(nRow, nCol, bValue ? 1.0 : 0.0);
}

bool CTableImportTarget::PutBlank(int32_t nRow, int32_t nCol)
{
    if (m_nFocus != FOCUS_DATA)
        return PutName(nRow, nCol, std::string());
    int64_t i = DataCell(nRow, nCol);
    if (i < 0)
        return false;
    m_afValues[size_t(i)] = fMissing;
    if (!m_mTexts.empty())
        m_mTexts.erase(i);
    if (m_pProgressIndicator)
        TickProgress();
    return true;
}

bool CTableImportTarget::PutVarProps(int32_t nCol, const CVarProps& props)
{
    int64_t c = int64_t(nCol) - m_DataRange.m_nFirstCol;
    if (!m_bAccepted || c < 0 || c >= m_nCols)
        return false;
    if (m_bKeepTargetProps)
        return true;
    m_apVarProps[size_t(c)] = std::make_unique<CVarProps>(props);
    return true;
}

bool CTableImportTarget::PutSamProps(int32_t nRow, const CSamProps& props)
{
    int64_t r = int64_t(nRow) - m_DataRange.m_nFirstRow;
    if (!m_bAccepted || r < 0 || r >= m_nRows)
        return false;
    if (m_bKeepTargetProps)
        return true;
    m_apSamProps[size_t(r)] = std::make_unique<CSamProps>(props);
    return true;
}

bool CTableImportTarget::PutVarName(int32_t nCol, const CName& name)
{
    int64_t c = int64_t(nCol) - m_DataRange.m_nFirstCol;
    if (!m_bAccepted || c < 0 || c >= m_nCols)
        return false;
    m_asVarNames[size_t(c)] = name.GetName();
    return true;
}

bool CTableImportTarget::PutSamName(int32_t nRow, const CName& name)
{
    int64_t r = int64_t(nRow) - m_DataRange.m_nFirstRow;
    if (!m_bAccepted || r < 0 || r >= m_nRows)
        return false;
    m_asSamNames[size_t(r)] = name.GetName();
    return true;
}

void CTableImportTarget::PutSetUpdate(const CSet& set)
{
    if (!m_bAccepted)
        return;
    int32_t nType = set.GetSetType();
    if (nType == SET_ANY)
        nType = m_nSourceKind == SOURCE_KIND_VARS
                    ? SET_ANYVARS
                    : (m_nSourceKind == SOURCE_KIND_SAMS ? SET_ANYSAMS : SET_ANY);
    if (nType != SET_ANYVARS && nType != SET_ANYSAMS)
        return;
    const bool bVars = nType == SET_ANYVARS;
    const int32_t nFirst = bVars ? m_DataRange.m_nFirstCol : m_DataRange.m_nFirstRow;
    const int32_t nCount = bVars ? m_nCols : m_nRows;
    auto p = std::make_unique<CSet>();
    SETPOS pos = set.GetHeadPosition();
    for (int32_t m = set.GetNext(pos); m != 0; m = set.GetNext(pos)) {
        int64_t t = int64_t(m) - nFirst;
        if (t >= 1 && t <= nCount)
            p->Add(static_cast<int32_t>(t));
    }
    p->SetSetType(nType);
    p->SetSetName(set.GetSetName());
    auto& list = bVars ? m_apVarSets : m_apSamSets;
    for (auto& q : list)
        if (plat::EqualsNoCase(q->GetSetName(), p->GetSetName())) {
            q = std::move(p);
            return;
        }
    list.push_back(std::move(p));
}

void CTableImportTarget::PutInstrParam(const char* sInstrParam)
{
    if (sInstrParam)
        m_asInstrParams.emplace_back(sInstrParam);
}

void CTableImportTarget::BuildCategories()
{
    if (m_mTexts.empty())
        return;
    std::vector<std::vector<int64_t>> textCells(static_cast<size_t>(m_nCols));
    for (const auto& [i, s] : m_mTexts)
        textCells[size_t(i / m_nRows)].push_back(i);
    for (int32_t c = 0; c < m_nCols; ++c) {
        auto& cells = textCells[size_t(c)];
        if (cells.empty())
            continue;
        std::sort(cells.begin(), cells.end());
        bool bAllText = true;
        const float* col = m_afValues.data() + size_t(c) * size_t(m_nRows);
        for (int32_t r = 0; r < m_nRows && bAllText; ++r)
            if (!IsMiss(col[r]))
                bAllText = false;
        auto& vp = m_apVarProps[size_t(c)];
        if (bAllText && (!vp || vp->GetVarLevelType() == VL_REAL_VALUE)) {
            auto cat = std::make_unique<CVarProps>(vp ? *vp : CVarProps());
            if (!vp)
                cat->Initialize();
            cat->SetDataType(DT_CATEGORY);
            cat->SetVarLevelType(VL_N_LEVEL);
            cat->GetLevels().clear();
            std::vector<int32_t> codes;
            codes.reserve(cells.size());
            bool bFits = true;
            for (int64_t i : cells) {
                int32_t k = cat->AddCatLevel(m_mTexts[i].c_str());
                if (k < 0) {
                    bFits = false;
                    break;
                }
                codes.push_back(k);
            }
            if (bFits) {
                for (size_t n = 0; n < cells.size(); ++n)
                    m_afValues[size_t(cells[n])] = static_cast<float>(codes[n]);
                vp = std::move(cat);
                continue;
            }
        }
        m_nDropped += int64_t(cells.size());
    }
    m_mTexts.clear();
}

std::unique_ptr<CRawData> CTableImportTarget::TakeTable()
{
    if (!m_bAccepted || m_bImportStarted)
        return nullptr;
    BuildCategories();
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CVarPropsList vars;
    CSamPropsList sams;
    CNameList varNames, samNames;
    for (int32_t c = 0; c < m_nCols; ++c) {
        auto& p = m_apVarProps[size_t(c)];
        if (!p) {
            p = std::make_unique<CVarProps>();
            p->Initialize();
        }
        p->BuildFormatString();
        vars.push_back(std::move(p));
        varNames.push_back(MakeName(m_asVarNames[size_t(c)]));
    }
    for (int32_t r = 0; r < m_nRows; ++r) {
        auto& p = m_apSamProps[size_t(r)];
        if (!p) {
            p = std::make_unique<CSamProps>();
            p->Initialize();
        }
        sams.push_back(std::move(p));
        samNames.push_back(MakeName(m_asSamNames[size_t(r)]));
    }
    t->CreateMatrix(m_nCols, m_nRows, std::move(vars), std::move(sams), std::move(varNames),
                    std::move(samNames));
    CMatrix* m = t->GetRawDataMatrix();
    if (!m)
        return nullptr;
    m->SetDataStorage(MDS_MEMORY);
    float* buf = m->GetDataBuf();
    if (!buf)
        return nullptr;
    std::copy(m_afValues.begin(), m_afValues.end(), buf);
    t->SetupVarDataBufs();
    for (auto& s : m_apVarSets)
        if (!t->VarSetExists(s->GetSetName().c_str()) && !s->GetSetName().empty())
            t->AddVarSet(std::move(s));
    for (auto& s : m_apSamSets)
        if (!t->SamSetExists(s->GetSetName().c_str()) && !s->GetSetName().empty())
            t->AddSamSet(std::move(s));
    for (const auto& s : m_asInstrParams) {
        std::string sName, sValue;
        if (CInstrumentInfo::ParseFullInstrParam(s.c_str(), sName, sValue))
            t->GetInstrumentInfo().AddInstrParam(sName.c_str(), sValue.c_str());
    }
    m_bAccepted = false;
    m_afValues = {};
    m_apVarSets.clear();
    m_apSamSets.clear();
    m_asInstrParams.clear();
    return t;
}
