/*
 * Converts table variables into mixture variables, or rescales existing mixture components. Both
 * tasks work on the whole table: they take a copy through PrepUndoData and then change the table
 * inside Guarded. A conversion first blanks unwanted values, then retypes the variables and sets
 * their levels, and scales the numbers last. Views are told about the selected columns once the
 * table is in its final state.
 */
#include "editing/MixTasks.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Hourglass.h"
#include "base/MissingValue.h"
#include "datatable/RawDesignData.h"
#include "editing/EditorView.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/VarLevel.h"
#include "store/UserDefs.h"

#include <memory>

namespace {

// The unit falls back to 0, percentages, when there is no core or no current user defaults, so Do
// then scales by 100.
int32_t MixCompUnit()
{
    const CUserDefs* d = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
    return d ? d->GetEdMixCompUnit() : 0;
}

} // namespace

CTransToMixVarTask::CTransToMixVarTask(int32_t nCols, int32_t nRows, const CSet& vars, float fMixSum,
                                       const SMixReplacements& replace)
    : CEdFullTransTask(nCols, nRows), m_VarSet(vars), m_fMixSum(fMixSum), m_Replace(replace)
{}

void CTransToMixVarTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransToMixVarTask::Do-1");
    pDoc->SetUndoable(true);
    const CSet cols(m_VarSet);
    // A repeated Do takes the stored result and skips both the copy and the conversion, since a
    // second run would divide percentages by 100 again.
    if (m_bPerformed) {
        Redo(pDoc);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
        return;
    }
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        CMatrix* m = t->GetRawDataMatrix();
        CGridRenderer* r = pDoc->GetCoreRenderer();
        if (!VCHECK(m != nullptr && r != nullptr, "CTransToMixVarTask::Do-2"))
            throw CInternErrException();
        const int32_t nPln = m->GetStartPln();
        const CSet sams(1, t->GetNumSam());
        // The limit is in the unit the values still have here: with a mixture sum of 1.0 it is
        // 100.0 for unit 0 and 1.0 otherwise.
        const float fLimit = MixCompUnit() == 0 ? 100.0f * m_fMixSum : m_fMixSum;
        // Taken before the loop changes any data type, so newly converted variables are not in it.
        // Existing components are compared with the unscaled sum.
        const CSet existing = t->GetMixVarSet();
        if (m_Replace.bExistingAboveSum && !existing.IsEmpty())
            m->ReplaceAbove(&existing, &sams, nPln, m_fMixSum, fMissing);
        if (m_Replace.bConvertedAboveLimit)
            m->ReplaceAbove(&m_VarSet, &sams, nPln, fLimit, fMissing);
        if (m_Replace.bConvertedBelowZero)
            m->ReplaceBelow(&m_VarSet, &sams, nPln, 0.0f, fMissing);
        std::vector<int32_t> members;
        m_VarSet.FillArray(members);
        for (int32_t n : members) {
            if (!VCHECK_EXPR(n >= 1 && n <= r->GetNumCols(),
                             "( nScreenColNo >= 1 ) && ( nScreenColNo <= GetNumCols())",
                             "CGridRenderer::RemapColNo-1"))
                throw CInternErrException();
            CVarProps* p = t->GetXVarProps(r->RemapColNo(n));
            if (!VCHECK(p != nullptr, "CTransToMixVarTask::Do-3"))
                throw CInternErrException();
            p->SetDataType(DT_MIXTURE);
            p->SetVarLevelType(VL_REAL_VALUE);
            p->GetLevels().clear();
            p->GetLevels().push_back(std::make_unique<CVarLevelCont>(0.0f));
            p->GetLevels().push_back(std::make_unique<CVarLevelCont>(m_fMixSum));
        }
        t->SetMixSum(m_fMixSum, true);
        // Scaling must follow the replacements, whose limit is in percent: 45 becomes 0.45, and a
        // value already made missing is not compared again.
        if (MixCompUnit() == 0)
            m->MultiplyConstant(&m_VarSet, &sams, nPln, 0.01f);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
    });
    m_bPerformed = true;
}

void CTransCorrectMixTask::Do(CStdEditorDoc* pDoc)
{
    CHourglass wait;
    CRawData* t = TableOf(pDoc, "CTransCorrectMixTask::Do-1");
    m_Original = STableCopy{};
    PrepUndoData(pDoc);
    Guarded(pDoc, [&] {
        t->CorrectMixComponents(m_VarSet);
        // The flag is set when the lowest corrected variable is a design variable. With 4 design
        // variables, the set 3,7 sets it and the set 5,7 does not.
        if (auto* d = dynamic_cast<CRawDesignData*>(t))
            if (t->IsDesignDataSet() && m_VarSet.GetMin() <= d->GetNumDesignVar())
                d->SetImportFlag(true);
        const CSet cols(m_VarSet);
        pDoc->UpdateAllViews(nullptr, HINT_COLS_CHANGED, &cols);
    });
}
