/*
 * Joins several matrices into one table and answers questions about its columns and rows by data
 * number. AddSubGrid stores each matrix and then calls RebuildVectorArrays, which flattens the
 * names and records into arrays of borrowed pointers. The lookups, lock tests and scope tests all
 * read those arrays, so they must be rebuilt whenever a sub-grid's lists change. Values stay in
 * the matrices and are reached through the column data pointers that UpdateDataPointers sets, or
 * straight from the matrix block when cells are copied out. Data numbers start at 1 while the
 * arrays start at 0, hence the recurring "- 1".
 */
#include "grid/GridData.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "base/ProgressIndicator.h"
#include "numeric/FloatArray.h"
#include "sets/Set.h"
#include "store/SAQueue.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

// ---- CSubGrid -------------------------------------------------------------------------------------

CSubGrid::CSubGrid(std::unique_ptr<CMatrixInfo> pMI, std::string sPrefix)
    : m_pMI(std::move(pMI)), m_sPrefix(std::move(sPrefix))
{
    // The result of the check is not used here, so the accessors test m_pMI again themselves.
    VCHECK(m_pMI != nullptr, "CSubGrid::CSubGrid-1");
}

CSubGrid::~CSubGrid() = default;

CVarPropsList* CSubGrid::GetColProps() const
{
    return m_pMI && m_pMI->HasColProps() ? m_pMI->GetColProps() : nullptr;
}

// The width comes from the column records, not from the matrix, so a sub-grid without column
// records counts as 0 columns.
int32_t CSubGrid::GetNumCols() const
{
    const CVarPropsList* p = GetColProps();
    return p ? static_cast<int32_t>(p->size()) : 0;
}

void CSubGrid::Set3DProps(int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams, int32_t nNumSecSams)
{
    // Without a matrix both dimensions are 0, so only counts whose products are 0 pass.
    const CMatrix* m = GetMatrix();
    const int64_t w = m ? m->GetWidth() : 0;
    const int64_t h = m ? m->GetHeight() : 0;
    // The product is taken in 64 bits so that large counts cannot overflow. A second count of 0
    // stands for no subdivision: 4 and 3 need a width of 12, 4 and 0 a width of 4.
    if (!VCHECK(int64_t(nNumPriVars) * std::max(1, nNumSecVars) == w, "CSubGrid::Set3DProps-1"))
        return;
    if (!VCHECK(int64_t(nNumPriSams) * std::max(1, nNumSecSams) == h, "CSubGrid::Set3DProps-2"))
        return;
    m_nNumPriVars = nNumPriVars;
    m_nNumSecVars = nNumSecVars;
    m_nNumPriSams = nNumPriSams;
    m_nNumSecSams = nNumSecSams;
}

void CSubGrid::UpdateCellFormatStrings()
{
    if (CVarPropsList* p = GetColProps())
        for (auto& v : *p)
            v->BuildFormatString();
}

// The pointers lead into the matrix's own block, so this has to run again whenever that block is
// reallocated or its height changes.
void CSubGrid::UpdateDataPointers()
{
    CMatrix* m = GetMatrix();
    CVarPropsList* p = GetColProps();
    if (!m || !p)
        return;
    float* buf = m->GetDataBuf();
    // A null buffer is acceptable only when there is no column to point into it.
    if (!VCHECK(buf != nullptr || p->empty(), "CSubGrid::UpdateDataPointers-1"))
        return;
    const int64_t h = m->GetHeight();
    for (size_t k = 0; k < p->size(); ++k)
        (*p)[k]->SetColData(buf + int64_t(k) * h);
}

// ---- CGridData ------------------------------------------------------------------------------------

CGridData::CGridData(int32_t nSelectAxes, int32_t nSelectMode)
    : m_nSelectAxes(nSelectAxes), m_nSelectMode(nSelectMode)
{}

CGridData::~CGridData() = default;

// The returned pointer stays usable when further sub-grids are added, because the vector holds
// unique_ptrs and moves only those. It ends with RemoveAllSubGrids. UpdateDataPointers is not
// called here.
CSubGrid* CGridData::AddSubGrid(std::unique_ptr<CMatrixInfo> pMI, const std::string& sPrefix)
{
    if (!VCHECK(pMI != nullptr, "CGridData::AddSubGrid-1"))
        return nullptr;
    auto sub = std::make_unique<CSubGrid>(std::move(pMI), sPrefix);
    sub->Initialize();
    m_subGrids.push_back(std::move(sub));
    CSubGrid* p = m_subGrids.back().get();
    // The first sub-grid alone supplies the row records and names. The two lists are borrowed from
    // its matrix info, which the sub-grid owns.
    if (m_subGrids.size() == 1) {
        CMatrixInfo* mi = p->GetMatrixInfo();
        m_plRowProps = mi->HasRowProps() ? mi->GetRowProps() : nullptr;
        m_plRowNames = mi->GetRowNames();
    }
    p->UpdateCellFormatStrings();
    RebuildVectorArrays();
    return p;
}

CSubGrid* CGridData::AddSubGrid(std::unique_ptr<CMatrixInfo> pMI, const std::string& sPrefix,
                                int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams,
                                int32_t nNumSecSams)
{
    CSubGrid* p = AddSubGrid(std::move(pMI), sPrefix);
    // If the counts fail their checks, the sub-grid stays in the grid with all four counts at 0
    // and is still returned.
    if (p)
        p->Set3DProps(nNumPriVars, nNumSecVars, nNumPriSams, nNumSecSams);
    return p;
}

// The pointer arrays and row lists refer to objects reached through the sub-grids, so they are
// dropped together with them. Modification masks, selection settings and pixel widths are kept.
void CGridData::RemoveAllSubGrids()
{
    m_colNames.clear();
    m_colProps.clear();
    m_rowNames.clear();
    m_rowProps.clear();
    m_subGrids.clear();
    m_plRowProps = nullptr;
    m_plRowNames = nullptr;
    m_nNumCols = 0;
    m_nNumRows = 0;
}

CSubGrid* CGridData::GetSubGrid(int32_t nIndex) const
{
    return nIndex >= 0 && nIndex < GetNumSubGrids() ? m_subGrids[size_t(nIndex)].get() : nullptr;
}

void CGridData::Set3DProps(int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams, int32_t nNumSecSams)
{
    if (!VCHECK(m_subGrids.size() == 1, "CGridData::Set3DProps-1"))
        return;
    m_subGrids.front()->Set3DProps(nNumPriVars, nNumSecVars, nNumPriSams, nNumSecSams);
}

// Rebuilds from nothing, so it may be called repeatedly. Without row records from the first
// sub-grid the grid has 0 rows.
void CGridData::RebuildVectorArrays()
{
    m_colNames.clear();
    m_colProps.clear();
    m_rowNames.clear();
    m_rowProps.clear();
    int64_t nCols = 0;
    for (const auto& s : m_subGrids)
        nCols += s->GetNumCols();
    m_nNumCols = static_cast<int32_t>(nCols);
    m_nNumRows = m_plRowProps ? static_cast<int32_t>(m_plRowProps->size()) : 0;
    m_colNames.reserve(size_t(m_nNumCols));
    m_colProps.reserve(size_t(m_nNumCols));
    for (const auto& s : m_subGrids) {
        const int32_t n = s->GetNumCols();
        CVarPropsList* props = s->GetColProps();
        CNameList* names = s->GetColNames();
        for (int32_t i = 0; i < n; ++i) {
            m_colProps.push_back((*props)[size_t(i)].get());
            // A missing name is stored as null rather than skipped, which keeps m_colNames and
            // m_colProps parallel under one index.
            m_colNames.push_back(names && size_t(i) < names->size() ? (*names)[size_t(i)].get() : nullptr);
        }
    }
    m_rowProps.reserve(size_t(m_nNumRows));
    m_rowNames.reserve(size_t(m_nNumRows));
    for (int32_t i = 0; i < m_nNumRows; ++i) {
        m_rowProps.push_back((*m_plRowProps)[size_t(i)].get());
        m_rowNames.push_back(
            m_plRowNames && size_t(i) < m_plRowNames->size() ? (*m_plRowNames)[size_t(i)].get() : nullptr);
    }
}

// Walks the sub-grids with the data number of their first column. With widths 3 and 2, column 4
// fails 4 < 1 + 3, first becomes 4, and 4 < 4 + 2 gives the second sub-grid with local column 1.
// Column 6 gives null and leaves *pnLocalCol untouched.
CSubGrid* CGridData::FindColumn(int32_t nCol, int32_t* pnLocalCol) const
{
    if (nCol < 1)
        return nullptr;
    int32_t first = 1;
    for (const auto& s : m_subGrids) {
        const int32_t n = s->GetNumCols();
        if (nCol < first + n) {
            if (pnLocalCol)
                *pnLocalCol = nCol - first + 1;
            return s.get();
        }
        first += n;
    }
    return nullptr;
}

CName* CGridData::GetColName(int32_t nCol) const
{
    return nCol >= 1 && nCol <= m_nNumCols ? m_colNames[size_t(nCol - 1)] : nullptr;
}

CName* CGridData::GetRowName(int32_t nRow) const
{
    return nRow >= 1 && nRow <= m_nNumRows ? m_rowNames[size_t(nRow - 1)] : nullptr;
}

CVarProps* CGridData::GetColProps(int32_t nCol) const
{
    return nCol >= 1 && nCol <= m_nNumCols ? m_colProps[size_t(nCol - 1)] : nullptr;
}

CSamProps* CGridData::GetRowProps(int32_t nRow) const
{
    return nRow >= 1 && nRow <= m_nNumRows ? m_rowProps[size_t(nRow - 1)] : nullptr;
}

// A setting of 4 admits every axis number up to 4; any other setting admits only itself, so asking
// for both axes fails when just one is selectable.
bool CGridData::CanSelect(int32_t nAxis) const
{
    return (m_nSelectAxes == 4 && nAxis <= 4) || m_nSelectAxes == nAxis;
}

void CGridData::SetIsModified(uint32_t nBits)
{
    if (!VCHECK(CanModify(nBits), "CGridData::SetIsModified-1"))
        return;
    m_nModified |= nBits;
}

// The search stops at 3 because such a level exceeds the limit of 2 by itself. A result of 3 or
// more therefore means "locks everything" and need not be the highest level present. An empty grid
// gives 0.
int32_t CGridData::GetMaxVarLockLevel() const
{
    int32_t m = 0;
    for (const CVarProps* p : m_colProps) {
        m = std::max(m, p->GetLockLevel());
        if (m >= 3)
            break;
    }
    return m;
}

int32_t CGridData::GetMaxSamLockLevel() const
{
    int32_t m = 0;
    for (const CSamProps* p : m_rowProps) {
        m = std::max(m, p->GetLockLevel());
        if (m >= 3)
            break;
    }
    return m;
}

// A column has a locked cell exactly when its level plus the highest row level exceeds 2, so no
// cell loop is needed. With a highest row level of 1, a column of level 2 is included (3) and one
// of level 1 is not (2).
std::unique_ptr<CSet> CGridData::GetLockedVarSet() const
{
    auto s = std::make_unique<CSet>();
    const int32_t m = GetMaxSamLockLevel();
    for (int32_t c = 1; c <= m_nNumCols; ++c)
        if (m >= 3 || m_colProps[size_t(c - 1)]->GetLockLevel() + m > 2)
            s->Add(c);
    return s;
}

// Mirrors GetLockedVarSet, with each row's level added to the highest column level.
std::unique_ptr<CSet> CGridData::GetLockedSamSet() const
{
    auto s = std::make_unique<CSet>();
    const int32_t m = GetMaxVarLockLevel();
    for (int32_t r = 1; r <= m_nNumRows; ++r)
        if (m >= 3 || m_rowProps[size_t(r - 1)]->GetLockLevel() + m > 2)
            s->Add(r);
    return s;
}

// A cell outside the grid counts as not locked.
bool CGridData::IsCellLocked(int32_t nCol, int32_t nRow) const
{
    const CVarProps* v = GetColProps(nCol);
    const CSamProps* s = GetRowProps(nRow);
    return v && s && v->GetLockLevel() + s->GetLockLevel() > 2;
}

std::unique_ptr<CSet> CGridData::GetDesignVarSet() const
{
    auto s = std::make_unique<CSet>();
    for (int32_t c = 1; c <= m_nNumCols; ++c)
        if (m_colProps[size_t(c - 1)]->GetVarType() == 1)
            s->Add(c);
    return s;
}

// The first column alone decides: the set holds either all rows or none.
std::unique_ptr<CSet> CGridData::GetDesignSamSet() const
{
    auto s = std::make_unique<CSet>();
    if (m_nNumCols > 0 && m_nNumRows > 0 && m_colProps.front()->GetVarType() == 1)
        s->AddInterval(1, m_nNumRows);
    return s;
}

void CGridData::UpdateCellFormatStrings()
{
    for (const auto& s : m_subGrids)
        s->UpdateCellFormatStrings();
}

bool CGridData::HasLevelledVars() const
{
    return std::any_of(m_colProps.begin(), m_colProps.end(),
                       [](const CVarProps* p) { return p->GetVarLevelType() != 3; });
}

// The && chain stops at the first failure, so GetMin and GetMax are not called on an empty set.
// The caller's tag gets the suffix of the failing check.
bool CGridData::CheckScopeArgs(const CSet& ArVars, const CSet& ArSams, const char* sTag) const
{
    const std::string t(sTag);
    return VCHECK(!ArVars.IsEmpty() && !ArSams.IsEmpty(), (t + "-1").c_str()) &&
           VCHECK(ArVars.GetMin() >= 1 && ArSams.GetMin() >= 1, (t + "-2").c_str()) &&
           VCHECK(ArVars.GetMax() <= m_nNumCols, (t + "-3").c_str()) &&
           VCHECK(ArSams.GetMax() <= m_nNumRows, (t + "-4").c_str());
}

// Each column is tested by its own types first, then cell by cell over the chosen rows. The first
// violation ends both loops, as the outer one also tests ok.
bool CGridData::IsValidScope(const CSet& ArVars, const CSet& ArSams, bool bAllowMissing, bool bAllowLevelVars,
                             bool bAllowMixVars, bool bAllowLocked) const
{
    if (!CheckScopeArgs(ArVars, ArSams, "CGridData::IsValidScope"))
        return false;
    // The cell count is formed in 64 bits and capped, since the progress indicator takes an int.
    const int64_t ticks = int64_t(ArVars.GetSize()) * ArSams.GetSize();
    CProgressIndicator progress(static_cast<int>(std::min<int64_t>(ticks, 0x7fffffff)), "Validating scope",
                                false);
    bool ok = true;
    SETPOS pv = ArVars.GetHeadPosition();
    while (ok && !pv.IsNull()) {
        const int32_t v = ArVars.GetNext(pv);
        const CVarProps* vp = m_colProps[size_t(v - 1)];
        if ((vp->GetVarLevelType() != 3 && !bAllowLevelVars) || (vp->GetDataType() == 3 && !bAllowMixVars)) {
            ok = false;
            break;
        }
        const float* col = vp->GetColData();
        SETPOS ps = ArSams.GetHeadPosition();
        while (!ps.IsNull()) {
            const int32_t s = ArSams.GetNext(ps);
            progress.Tick();
            // A column without a data pointer counts as missing throughout. When missing values
            // are allowed, col is never dereferenced.
            if (!bAllowMissing && (!col || IsMiss(col[s - 1]))) {
                ok = false;
                break;
            }
            if (!bAllowLocked && vp->GetLockLevel() + m_rowProps[size_t(s - 1)]->GetLockLevel() > 2) {
                ok = false;
                break;
            }
        }
    }
    // An early stop leaves ticks outstanding.
    if (!ok)
        progress.Finish();
    progress.Exit();
    return ok;
}

// ArSams takes part only in the argument checks. rInvalidVars is added to, not cleared, and is
// left unchanged when those checks fail.
bool CGridData::IsValidColName(const CSet& ArVars, const CSet& ArSams, CSet& rInvalidVars) const
{
    if (!CheckScopeArgs(ArVars, ArSams, "CGridData::IsValidColName"))
        return false;
    bool ok = true;
    SETPOS pv = ArVars.GetHeadPosition();
    while (!pv.IsNull()) {
        const int32_t v = ArVars.GetNext(pv);
        const CName* n = m_colNames[size_t(v - 1)];
        std::string text = n ? n->GetName() : std::string();
        // Leading blanks are skipped, an optional '+' accepted; the number must end the text.
        size_t b = text.find_first_not_of(" \t\n\r\f\v");
        std::string_view sv = b == std::string::npos ? std::string_view() : std::string_view(text).substr(b);
        if (!sv.empty() && sv.front() == '+')
            sv.remove_prefix(1);
        double d = 0.0;
        bool valid = false;
        if (!sv.empty()) {
            auto [ptr, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), d);
            // from_chars itself accepts neither leading blanks nor '+', and it stops quietly at
            // the first character it cannot use, hence the end test. " +12.5" is valid; "12 nm",
            // "0", "-3" and an empty name are not.
            valid = ec == std::errc() && ptr == sv.data() + sv.size() && d > 0.0;
        }
        if (!valid) {
            rInvalidVars.Add(v);
            ok = false;
        }
    }
    return ok;
}

std::unique_ptr<CFloatArray> CGridData::CopyVectorsToFloatArray(const CSet& rVars, const CSet& rSams) const
{
    if (!VCHECK(!rVars.IsEmpty() && !rSams.IsEmpty(), "CGridData::CopyVectorsToFloatArray-1"))
        return nullptr;
    if (!VCHECK(rVars.GetMin() >= 1 && rVars.GetMax() <= m_nNumCols && rSams.GetMin() >= 1 &&
                    rSams.GetMax() <= m_nNumRows,
                "CGridData::CopyVectorsToFloatArray-2"))
        return nullptr;
    auto out = std::make_unique<CFloatArray>(rSams.GetSize(), rVars.GetSize());
    // f is the data number of the current sub-grid's first column, d the next output column. With
    // widths 3 and 2 and columns {2, 5}, the first sub-grid yields local index 1 for output column
    // 0, and the second (f = 4) yields local index 1 for output column 1.
    int32_t f = 1;
    int32_t d = 0;
    for (const auto& s : m_subGrids) {
        const CMatrix* m = s->GetMatrix();
        const int32_t w = s->GetNumCols();
        std::vector<int32_t> cols;
        SETPOS pv = rVars.GetHeadPosition();
        while (!pv.IsNull()) {
            const int32_t v = rVars.GetNext(pv);
            if (v >= f && v < f + w)
                cols.push_back(v - f);
        }
        // Storage and sequence matter only for sub-grids that contribute columns. A failure
        // discards the partly filled array.
        if (!cols.empty()) {
            if (!VCHECK(m && m->GetDataStorage() == MDS_MEMORY, "CGridData::CopyVectorsToFloatArray-3") ||
                !VCHECK(m->GetDataSequence() == SEQ_COLUMNVISE, "CGridData::CopyVectorsToFloatArray-4"))
                return nullptr;
            const float* buf = m->GetDataBuf();
            const int64_t h = m->GetHeight();
            for (int32_t c : cols) {
                int32_t r = 0;
                SETPOS ps = rSams.GetHeadPosition();
                while (!ps.IsNull()) {
                    const int32_t smp = rSams.GetNext(ps);
                    // Columns lie one after another in the block: with height 10, sample 4 of
                    // local column 2 is element 3 + 20 = 23.
                    out->ElementAt(r++, d) = buf[int64_t(smp - 1) + h * c];
                }
                ++d;
            }
        }
        // Advances for sub-grids without chosen columns too, or later data numbers would be
        // matched to the wrong matrix.
        f += w;
    }
    return out;
}

void CGridData::UpdateDataPointers()
{
    for (const auto& s : m_subGrids)
        s->UpdateDataPointers();
}
