// New tables made from the document's table, each opened in a new editor document: File >
// Duplicate > As Non-Design, As 2-D Data Table, As 3-D Data Table, and File > Convert Vector to
// Data Table. The document's own table, its undo list and its log stay as they were.

#include "editing/StdEditorDoc.h"

#include "appcore/AppCore.h"
#include "appcore/DocTemplate.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "editing/DuplicateCommands.h"
#include "editing/EditorScopeInfo.h"
#include "grid/GridRenderer.h"
#include "matrix/MatrixInfo.h"
#include "matrix/NameList.h"
#include "numeric/Msg.h"
#include "store/KestStdFile.h"
#include "store/User.h"
#include "store/UserDefs.h"

#include <algorithm>

// ---- the requests -------------------------------------------------------------------------------

namespace {

// The function-local static is built on first use, so a runner can be installed at any time, even
// during static initialisation. It stays empty until SetDup3DDialog fills it.
Dup3DDialogRunner& Dup3DRunner()
{
    static Dup3DDialogRunner r;
    return r;
}
ConvertVectorDialogRunner& ConvertRunner()
{
    static ConvertVectorDialogRunner r;
    return r;
}

// Division rounded up: 12 by 5 gives (12 + 4) / 5 = 3. A divisor of zero or less returns `a`
// unchanged instead of dividing.
int32_t CeilDiv(int32_t a, int32_t b)
{
    return b > 0 ? (a + b - 1) / b : a;
}

// Bounds the product of primary and secondary counts on the unfolded side of a three-way table,
// and each side of a converted vector's table.
constexpr int32_t kMaxVectors = 999999;

// The format must hold exactly one %ld, because the number is passed as a long. Text beyond 199
// characters is cut off.
std::string Fmt(const char* sFormat, int32_t n)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, sFormat, long(n));
    return buf;
}

// Hidden sets are skipped, so a position in this result is not a set number; SetNameAt counts in
// the full list.
std::vector<std::string> VisibleSetNames(const CSetList& list)
{
    std::vector<std::string> names;
    for (const auto& p : list)
        if (!p->IsHidden())
            names.push_back(p->GetSetName());
    return names;
}

// Set numbers start at 1. Zero or a number past the end gives an empty name, which Dup3DRefusal
// reports as no set selected.
std::string SetNameAt(const CSetList& list, int32_t n)
{
    return n >= 1 && size_t(n) <= list.size() ? list[size_t(n - 1)]->GetSetName() : std::string();
}

CNameList Stars(int32_t n)
{
    CNameList l;
    for (int32_t i = 0; i < n; ++i)
        l.push_back(MakeName("*"));
    return l;
}

} // namespace

// Proposes the set's own size with a single secondary step: 20 samples and 12 variables in layout
// 0 become 20 samples by 12 x 1 variables. The secondary count of the side that is not unfolded is
// 0, and an empty set still gives a count of 1.
void SDup3DRequest::ApplyLayout()
{
    nPriSams = std::max(1, nSetSams);
    nPriVars = std::max(1, nSetVars);
    if (nLayout == 0) {
        nSecVars = 1;
        nSecSams = 0;
    } else {
        nSecSams = 1;
        nSecVars = 0;
    }
}

// Finds the smallest secondary count that holds the whole set: 12 variables with 5 primary ones
// need 3 secondary ones, making 15 columns of which 3 stay missing. The primary count is raised to
// 1 first, since it is the divisor.
void SDup3DRequest::SecondaryFromPrimary()
{
    if (nLayout == 0) {
        nPriVars = std::max(1, nPriVars);
        nSecVars = std::max(1, CeilDiv(nSetVars, nPriVars));
    } else {
        nPriSams = std::max(1, nPriSams);
        nSecSams = std::max(1, CeilDiv(nSetSams, nPriSams));
    }
}

// Returns the message of the first rule broken, or an empty string when the request is acceptable.
// The set sizes in the request must be current, as the capacity rules compare against them.
std::string Dup3DRefusal(const SDup3DRequest& q)
{
    if (q.sSamSetName.empty())
        return "Please select or define a sample set";
    if (q.sVarSetName.empty())
        return "Please select or define a variable set";
    if (q.nPriSams < 1 || q.nPriVars < 1 || q.nSecSams < 0 || q.nSecVars < 0)
        return "The numbers of samples and variables must be at least 1";
    if (q.nLayout == 0) {
        if (q.nSecVars < 1)
            return "The numbers of samples and variables must be at least 1";
        // The product is taken in 64 bits, because two large counts such as 100000 x 100000 would
        // overflow 32 bits and could slip past the limit.
        if (int64_t(q.nPriVars) * q.nSecVars > kMaxVectors)
            return Fmt(
                "The number of primary variables times the number of secondary variables must not exceed %ld",
                kMaxVectors);
        // The unfolded side must have room for every selected variable: 5 x 2 is refused for 12
        // variables, 5 x 3 is accepted.
        if (int64_t(q.nPriVars) * q.nSecVars < q.nSetVars)
            return Fmt(
                "The number of primary variables times the number of secondary variables must be equal to "
                "or larger than %ld",
                q.nSetVars);
        // Samples are not unfolded in this layout, so the primary count alone must cover the
        // sample set.
        if (q.nPriSams < q.nSetSams)
            return Fmt("The number of samples must be equal to or larger than %ld", q.nSetSams);
    } else {
        // The same rules with the roles exchanged: the samples are unfolded and the variables must
        // fit into the primary count alone.
        if (q.nSecSams < 1)
            return "The numbers of samples and variables must be at least 1";
        if (int64_t(q.nPriSams) * q.nSecSams > kMaxVectors)
            return Fmt(
                "The number of primary samples times the number of secondary samples must not exceed %ld",
                kMaxVectors);
        if (int64_t(q.nPriSams) * q.nSecSams < q.nSetSams)
            return Fmt(
                "The number of primary samples times the number of secondary samples must be equal to or "
                "larger than %ld",
                q.nSetSams);
        if (q.nPriVars < q.nSetVars)
            return Fmt("The number of variables must be equal to or larger than %ld", q.nSetVars);
    }
    return {};
}

// Only a notice, which ConvertVectorRefusal does not consult: a vector of 100 values may go into 9
// x 10 cells, losing 10, or into 12 x 10, leaving 20 missing. An exact fit gives an empty string.
std::string SConvertVectorRequest::SizeWarning() const
{
    const int64_t nCells = int64_t(nNumVars) * nNumSams;
    if (nCells < VectorLength())
        return "The selected vector contains more data than can fit in the specified data table. The "
               "redundant "
               "cells will not be copied to the new data table.";
    if (nCells > VectorLength())
        return "The specified data table can hold more data than is found in the selected vector. The extra "
               "cells "
               "are filled with missing.";
    return {};
}

// A column is numbered among the table's variables and a row among its samples, both from 1. In a
// table without such vectors the limit is 0, so every number is refused.
std::string ConvertVectorRefusal(const SConvertVectorRequest& q)
{
    const int32_t nMaxVec = q.bColumn ? q.nTableVars : q.nTableSams;
    if (q.nVecNo < 1 || q.nVecNo > nMaxVec)
        return Fmt(q.bColumn ? "The variable number must be between 1 and %ld"
                             : "The sample number must be between 1 and %ld",
                   nMaxVec);
    if (q.nNumVars < 1 || q.nNumSams < 1 || q.nNumVars > kMaxVectors || q.nNumSams > kMaxVectors)
        return Fmt("The numbers of variables and samples must be between 1 and %ld", kMaxVectors);
    return {};
}

void SetDup3DDialog(Dup3DDialogRunner runner)
{
    Dup3DRunner() = std::move(runner);
}
void SetConvertVectorDialog(ConvertVectorDialogRunner runner)
{
    ConvertRunner() = std::move(runner);
}
// Without an installed runner the answer is false, the same as a cancelled dialog, so the command
// ends quietly. The runner edits the request in place.
bool RunDup3DDialog(SDup3DRequest& q)
{
    return Dup3DRunner() && Dup3DRunner()(q);
}
bool RunConvertVectorDialog(SConvertVectorRequest& q)
{
    return ConvertRunner() && ConvertRunner()(q);
}

// ---- the commands -------------------------------------------------------------------------------

namespace {

/// Hands a new table to the application core, which opens it in a new editor document.
void OpenNewTable(std::unique_ptr<CRawData> pTable)
{
    // The table goes into a new document as one without a file, so it must not carry a file name
    // along.
    pTable->ClearFileName();
    // Without an application core the table is simply destroyed when this function returns.
    if (pAppCore)
        pAppCore->NewEditorDocument(std::move(pTable));
}

} // namespace

// Works only for a designed table; for any other kind the cast gives null and nothing happens.
void CStdEditorDoc::OnFileDuplicateAsnondesign()
{
    try {
        auto* d = dynamic_cast<CRawDesignData*>(m_pRawData);
        if (!d)
            return;
        std::unique_ptr<CRawData> copy = d->CreateNonDesignCopy();
        if (!VCHECK_EXPR(copy != nullptr, "pNonDsgnRawData != NULL",
                         "CStdEditorDoc::OnFileDuplicateAsnondesign-1"))
            return;
        OpenNewTable(std::move(copy));
    } catch (...) {
        ReportCaughtException("Unable to duplicate as non-design", std::current_exception());
    }
}

void CStdEditorDoc::OnFileDuplicateAs2D()
{
    try {
        auto* t3 = dynamic_cast<CRaw3DData*>(m_pRawData);
        if (!t3)
            return;
        OpenNewTable(t3->CreateRaw2DData());
    } catch (...) {
        ReportCaughtException("Unable to duplicate as 2-D data table", std::current_exception());
    }
}

// Fills a request from the default sets, lets the dialog edit it, checks it again, then has a new
// document build its table from this one before that document is opened.
void CStdEditorDoc::OnFileDuplicateAs3D()
{
    try {
        if (!m_pRawData)
            return;
        const int32_t c = m_pRawData->GetFileTypeCode();
        if (!IsDataFileType(c))
            return;
        // The request keeps a plain pointer to this local object, so neither it nor a copy may be
        // used after the command returns.
        CEditorScopeInfo scope(this);
        SDup3DRequest q;
        q.pScope = &scope;
        q.samSetNames = VisibleSetNames(GetSamSets());
        q.varSetNames = VisibleSetNames(GetVarSets());
        q.sSamSetName = SetNameAt(GetSamSets(), GetDefSamSet());
        q.sVarSetName = SetNameAt(GetVarSets(), GetDefXVarSet());
        // Looks the sets up by name each time, because the dialog can change the names. A name
        // without a set counts as size 0.
        auto counts = [this](SDup3DRequest& r) {
            const CSet* s = GetSamSet(r.sSamSetName);
            const CSet* v = GetVarSet(r.sVarSetName);
            r.nSetSams = s ? s->GetSize() : 0;
            r.nSetVars = v ? v->GetSize() : 0;
        };
        counts(q);
        // Has to follow the count, since the proposed layout is derived from the set sizes.
        q.ApplyLayout();
        // Works on a copy with freshly counted sizes, so the check is right even if the caller
        // changed a set name without updating the sizes. A name that no longer finds its set is
        // refused before the numeric rules.
        q.check = [this, counts](const SDup3DRequest& a) {
            SDup3DRequest r = a;
            counts(r);
            if (!GetSamSet(r.sSamSetName))
                return std::string("Please select or define a sample set");
            if (!GetVarSet(r.sVarSetName))
                return std::string("Please select or define a variable set");
            return Dup3DRefusal(r);
        };
        if (!RunDup3DDialog(q))
            return;
        // The sizes are refreshed and the request is checked once more, so the rules hold whatever
        // the dialog runner let through.
        counts(q);
        if (const std::string s = q.check(q); !s.empty()) {
            InformationMsg("%s", s.c_str());
            return;
        }
        const CSet* pSams = GetSamSet(q.sSamSetName);
        const CSet* pVars = GetVarSet(q.sVarSetName);
        CKestMultiDocTemplate* tmpl = pAppCore ? pAppCore->GetStdEditorDocTemplate() : nullptr;
        if (!pSams || !pVars || !tmpl)
            return;
        // Copies keep the selection independent of this document's set lists while the other
        // document is built.
        const CSet sams = *pSams, vars = *pVars;
        auto* doc = dynamic_cast<CStdEditorDoc*>(tmpl->CreateDocument());
        if (!doc)
            return;
        // The secondary count passed as 0 tells the new document which side is not unfolded. The
        // last argument copies the selected block, and cells beyond it are missing.
        if (q.nLayout == 0)
            doc->Create3DGridData(m_pRawData, &sams, &vars, q.nPriVars, q.nSecVars, q.nPriSams, 0, true);
        else
            doc->Create3DGridData(m_pRawData, &sams, &vars, q.nPriVars, 0, q.nPriSams, q.nSecSams, true);
        tmpl->SetNewDocTitle(pAppCore->GetNewDocTitle(1070));
        // The path is empty because the document already holds its table and has no file to read.
        tmpl->OpenDocumentFile(doc, {}, nullptr, true);
    } catch (...) {
        ReportCaughtException("Unable to duplicate as 3-D data table", std::current_exception());
    }
}

void CStdEditorDoc::OnFileConvertvectortodatatable()
{
    CGridRenderer* r = GetCoreRenderer();
    if (!VCHECK_EXPR(r != nullptr, "pCGR != NULL", "CStdEditorDoc::OnFileConvertvectortodatatable-1") ||
        !m_pRawData)
        return;
    try {
        SConvertVectorRequest q;
        q.nTableVars = m_pRawData->GetNumVar();
        q.nTableSams = m_pRawData->GetNumSam();
        // The shape is ordered secondary samples, primary samples, primary variables, secondary
        // variables, with 1 for an unused mode. Ten samples by 4 x 3 variables give 1, 10, 4, 3;
        // 10 x 2 samples by 4 variables give 2, 10, 4, 1.
        if (const auto* t3 = dynamic_cast<const CRaw3DData*>(m_pRawData)) {
            if (t3->IsOV2DataLayout())
                q.anShape[0] = 1, q.anShape[1] = t3->GetNumPriSams(), q.anShape[2] = t3->GetNumPriVars(),
                q.anShape[3] = t3->GetNumSecVars();
            else
                q.anShape[0] = t3->GetNumSecSams(), q.anShape[1] = t3->GetNumPriSams(),
                q.anShape[2] = t3->GetNumPriVars(), q.anShape[3] = 1;
        } else {
            q.anShape[0] = 1, q.anShape[1] = q.nTableSams, q.anShape[2] = q.nTableVars, q.anShape[3] = 1;
        }
        // Rows selected: the sample under the cursor; otherwise the variable under it.
        q.bColumn = r->GetNumSelectedRows() == 0;
        // The cursor holds a grid position, which is remapped to the table's own vector number
        // because the grid may show another order.
        q.nVecNo = q.bColumn ? r->RemapColNo(r->GetCursorPos().x) : r->RemapRowNo(r->GetCursorPos().y);
        std::unique_ptr<CMatrixInfo> mi = m_pRawData->CreateMatrixInfo(0, false);
        if (mi && mi->GetColNames())
            for (const auto& n : *mi->GetColNames())
                q.colNames.push_back(n->GetName());
        if (mi && mi->GetRowNames())
            for (const auto& n : *mi->GetRowNames())
                q.rowNames.push_back(n->GetName());
        // Proposes one column that holds the whole vector, an exact fit. The vector must be chosen
        // before its length is asked for.
        q.nNumVars = 1;
        q.nNumSams = q.VectorLength();
        q.check = [](const SConvertVectorRequest& a) { return ConvertVectorRefusal(a); };
        if (!RunConvertVectorDialog(q))
            return;
        if (const std::string s = ConvertVectorRefusal(q); !s.empty()) {
            InformationMsg("%s", s.c_str());
            return;
        }
        // One set of properties serves all new variables. The number format follows the current
        // user's settings when there is a user, else the initial values stay.
        CVarProps var;
        var.Initialize();
        if (const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr) {
            var.SetFormatType(d->GetEdFormat());
            var.SetFormatPrecision(d->GetEdDecimals());
        }
        var.SetPixelWidth(75);
        CSamProps sam;
        sam.Initialize();
        // The name lists must be as long as the new table's sides, so they are built from the same
        // counts.
        std::unique_ptr<CRawData> t =
            q.bColumn ? m_pRawData->CreateRawDataFromVar(q.nVecNo, q.nNumVars, q.nNumSams, var, sam,
                                                         Stars(q.nNumVars), Stars(q.nNumSams))
                      : m_pRawData->CreateRawDataFromSam(q.nVecNo, q.nNumVars, q.nNumSams, var, sam,
                                                         Stars(q.nNumVars), Stars(q.nNumSams));
        if (!t)
            return;
        // Stamps the current user as creator; without one the table keeps the stamp it was made
        // with.
        if (const CUser* u = pAppCore ? pAppCore->GetCurUser() : nullptr) {
            t->GetCreated().SetUserName(u->GetName());
            t->GetCreated().SetUserInitials(u->GetInitials());
        }
        OpenNewTable(std::move(t));
    } catch (...) {
        ReportCaughtException("Unable to convert vector to data table", std::current_exception());
    }
}
