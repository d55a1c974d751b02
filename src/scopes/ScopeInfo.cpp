/*
 * Implements the part of the scope that is the same for every table: filling set combos, running
 * the set editor from them, and reading and storing default sets. The combo methods reach the
 * table only through the virtual list, look-up and default accessors, so derived scopes decide
 * which table is behind them. Sets travel from list to combo as text plus a 1-based place, and
 * come back by name. The set editor and grid selector are called through two process-wide runners.
 * The helpers in namespace scope work directly on a table or list and keep no state.
 */
#include "scopes/ScopeInfo.h"

#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "datatable/RawDesignData.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "sets/InteractionTermSet.h"
#include "sets/SetTypes.h"
#include "sets/VarWord.h"

#include <algorithm>
#include <utility>

// ---- runners -------------------------------------------------------------------------------------

namespace {

SetEditorRunner& EditorRunner()
{
    static SetEditorRunner r;
    return r;
}

GridSelectorRunner& SelectorRunner()
{
    static GridSelectorRunner r;
    return r;
}

} // namespace

SetEditorRunner SetSetEditorRunner(SetEditorRunner runner)
{
    return std::exchange(EditorRunner(), std::move(runner));
}

const SetEditorRunner& GetSetEditorRunner()
{
    return EditorRunner();
}

bool RunSetEditorDialog(const SSetEditorRequest& request, SSetEditorAnswer& answer)
{
    const SetEditorRunner& r = EditorRunner();
    // Calling an empty std::function throws, so a missing runner is answered here as a cancel and
    // the answer stays untouched.
    return r ? r(request, answer) : false;
}

GridSelectorRunner SetGridSelectorRunner(GridSelectorRunner runner)
{
    return std::exchange(SelectorRunner(), std::move(runner));
}

const GridSelectorRunner& GetGridSelectorRunner()
{
    return SelectorRunner();
}

bool RunGridSelector(const SGridSelectRequest& request, CSet& selection)
{
    const GridSelectorRunner& r = SelectorRunner();
    return r ? r(request, selection) : false;
}

void ReportScopeFailure(const char* sPhrase, std::exception_ptr pE)
{
    ReportCaughtException(sPhrase, pE);
}

// ---- combo operations ----------------------------------------------------------------------------

int32_t CScopeInfo::PlaceOf(const CSetList& list, const CSet* pSet)
{
    // Compares addresses, not names, and counts null entries too, so the result matches the
    // numbering used for the stored defaults. Callers pass a non-null set, since null would match
    // a null entry.
    int32_t n = 1;
    for (const auto& p : list) {
        if (p.get() == pSet)
            return n;
        ++n;
    }
    return 0;
}

void CScopeInfo::FillCombo(CSetComboModel* ApComboBox, const CSetList& list, const char* sTag)
{
    if (!VCHECK_EXPR(ApComboBox != nullptr, "ApComboBox != NULL", sTag))
        return;
    // Copied before ResetContent, which discards the entries the name is read from.
    const std::string sOld = ApComboBox->GetSelectedSetName();
    ApComboBox->ResetContent();
    int32_t nPlace = 0;
    for (const auto& p : list) {
        // Counted before the skips below, so item data stays the place in the full list: with
        // three sets and the second hidden, the entries carry 1 and 3.
        ++nPlace;
        if (!p || p->IsHidden() || p->IsEmpty())
            continue;
        if (m_n3DFlag == 0 && p->IsAllPriSecSet())
            continue;
        ApComboBox->AddString(CSetComboModel::FormatSet(*p), nPlace);
    }
    // Falls back to entry 0 when the former set is gone or no longer listed. An empty combo is
    // left without a selection.
    if (ApComboBox->SelectString(-1, sOld) < 0 && ApComboBox->GetCount() > 0)
        ApComboBox->SetCurSel(0);
}

void CScopeInfo::FillVarSetCombo(CSetComboModel* ApComboBox)
{
    const CScopeInfo& self = *this;
    FillCombo(ApComboBox, self.GetVarSets(), "CScopeInfo::FillVarSetCombo-1");
}

void CScopeInfo::FillSamSetCombo(CSetComboModel* ApComboBox)
{
    const CScopeInfo& self = *this;
    FillCombo(ApComboBox, self.GetSamSets(), "CScopeInfo::FillSamSetCombo-1");
}

bool CScopeInfo::DefineSet(CSetComboModel* ApComboBox, bool bSamples, const char* sTag)
{
    if (!VCHECK_EXPR(ApComboBox != nullptr, "ApComboBox != NULL", sTag))
        return false;
    // Kept here because the refill below may move the selection to entry 0, after which the former
    // name could not be read back.
    const std::string sOld = ApComboBox->GetSelectedSetName();
    std::string sName;
    if (!RunSetEditor(bSamples ? SET_ANYSAMS : SET_ANYVARS, sName))
        return false;
    if (bSamples)
        FillSamSetCombo(ApComboBox);
    else
        FillVarSetCombo(ApComboBox);
    // The returned name may belong to no set, or to an empty or hidden one that the refill left
    // out. Then the former entry is tried again, and the result is still true because the editor
    // was confirmed.
    const CSet* p = bSamples ? GetSamSet(sName) : GetVarSet(sName);
    if (!p || ApComboBox->SelectSet(-1, *p) < 0)
        ApComboBox->SelectString(-1, sOld);
    return true;
}

bool CScopeInfo::DefineVarSet(CSetComboModel* ApComboBox)
{
    return DefineSet(ApComboBox, false, "CScopeInfo::DefineVarSet-1");
}

bool CScopeInfo::DefineSamSet(CSetComboModel* ApComboBox)
{
    return DefineSet(ApComboBox, true, "CScopeInfo::DefineSamSet-1");
}

CSet* CScopeInfo::GetVarSetFromCombo(const CSetComboModel* ApComboBox)
{
    // Checked first because without a current entry there is no set name to look up. Callers treat
    // the null like a name that matches no set.
    if (!ApComboBox || ApComboBox->GetCurSel() < 0)
        return nullptr;
    return GetVarSet(ApComboBox->GetSelectedSetName());
}

const CSet* CScopeInfo::GetVarSetFromCombo(const CSetComboModel* ApComboBox) const
{
    if (!ApComboBox || ApComboBox->GetCurSel() < 0)
        return nullptr;
    return GetVarSet(ApComboBox->GetSelectedSetName());
}

CSet* CScopeInfo::GetSamSetFromCombo(const CSetComboModel* ApComboBox)
{
    if (!ApComboBox || ApComboBox->GetCurSel() < 0)
        return nullptr;
    return GetSamSet(ApComboBox->GetSelectedSetName());
}

const CSet* CScopeInfo::GetSamSetFromCombo(const CSetComboModel* ApComboBox) const
{
    if (!ApComboBox || ApComboBox->GetCurSel() < 0)
        return nullptr;
    return GetSamSet(ApComboBox->GetSelectedSetName());
}

void CScopeInfo::SelectDefault(CSetComboModel* ApComboBox, const CSetList& list, int32_t nDefault,
                               bool bSamples, const char* sTag)
{
    const std::string sTag1 = std::string(sTag) + "-1";
    if (!VCHECK_EXPR(ApComboBox != nullptr, "ApComboBox != NULL", sTag1.c_str()))
        return;
    std::string sWanted;
    const std::unique_ptr<CSet> pSel = CreateSelectionSet();
    // The grid selection can be null, empty or of the other kind, for instance samples while a
    // variable combo is being set. Each of these falls through to the stored default.
    if (pSel && !pSel->IsEmpty() && (bSamples ? pSel->IsSampleSet() : pSel->IsVariableSet())) {
        sWanted = SetTypeDisplayName(bSamples ? SET_SELECTEDSAMS : SET_SELECTEDVARS);
    } else {
        sWanted = SetTypeDisplayName(bSamples ? SET_ALLSAMS : SET_ALLVARS);
        // A number outside the list keeps the "all" name set above. With four sets, 3 reads
        // list[2], while 0 and 5 read nothing. An empty default set is passed over as well, since
        // FillCombo never lists it.
        if (nDefault >= 1 && nDefault <= static_cast<int32_t>(list.size())) {
            const CSet* p = list[static_cast<size_t>(nDefault) - 1].get();
            const std::string sTag3 = std::string(sTag) + "-3";
            if (VCHECK_EXPR(p != nullptr, "pSet != NULL", sTag3.c_str()) && !p->IsEmpty())
                sWanted = p->GetSetName();
        }
    }
    ApComboBox->SelectString(-1, sWanted);
}

void CScopeInfo::SelectDefaultXVarSet(CSetComboModel* ApComboBox)
{
    const CScopeInfo& self = *this;
    SelectDefault(ApComboBox, self.GetVarSets(), GetDefXVarSet(), false, "CScopeInfo::SelectDefaultXVarSet");
}

void CScopeInfo::SelectDefaultYVarSet(CSetComboModel* ApComboBox)
{
    const CScopeInfo& self = *this;
    SelectDefault(ApComboBox, self.GetVarSets(), GetDefYVarSet(), false, "CScopeInfo::SelectDefaultYVarSet");
}

void CScopeInfo::SelectDefaultSamSet(CSetComboModel* ApComboBox)
{
    const CScopeInfo& self = *this;
    SelectDefault(ApComboBox, self.GetSamSets(), GetDefSamSet(), true, "CScopeInfo::SelectDefaultSamSet");
}

void CScopeInfo::StoreDefXVarSet(const CSetComboModel* ApComboBox)
{
    // Place 0 means the set is not in this list, and the stored default is then left as it was.
    if (const CSet* p = GetVarSetFromCombo(ApComboBox))
        if (const int32_t n = PlaceOf(GetVarSets(), p))
            SetDefXVarSet(n);
}

void CScopeInfo::StoreDefYVarSet(const CSetComboModel* ApComboBox)
{
    if (const CSet* p = GetVarSetFromCombo(ApComboBox))
        if (const int32_t n = PlaceOf(GetVarSets(), p))
            SetDefYVarSet(n);
}

void CScopeInfo::StoreDefSamSet(const CSetComboModel* ApComboBox)
{
    if (const CSet* p = GetSamSetFromCombo(ApComboBox))
        if (const int32_t n = PlaceOf(GetSamSets(), p))
            SetDefSamSet(n);
}

// ---- helpers -------------------------------------------------------------------------------------

namespace scope {

CSet* FindSet(const CSetList& list, const std::string& sName)
{
    // Equal length plus a matching beginning amounts to full equality without regard to case: "set
    // a" finds "Set A" but not "Set AB". Null entries are skipped.
    for (const auto& p : list)
        if (p && p->GetSetName().size() == sName.size() && BeginsWithNoCase(p->GetSetName(), sName))
            return p.get();
    return nullptr;
}

std::string FreeSetName(const CSetList& list, const std::string& sBase)
{
    if (!FindSet(list, sBase))
        return sBase;
    // Ends at the first gap, since a finite list can only occupy so many names. With "Low" and
    // "Low (2)" present the result is "Low (3)".
    for (int n = 2;; ++n) {
        std::string s = sBase + " (" + std::to_string(n) + ")";
        if (!FindSet(list, s))
            return s;
    }
}

bool IntervalFits(const char* AsSetInterval)
{
    // Parsing into a set first means the limit applies to the rebuilt text, not to the text passed
    // in. A length of 4999 fits and 5000 does not; null is read as empty text.
    const CSet s{std::string_view(AsSetInterval ? AsSetInterval : "")};
    return s.GetIntervalStrLength() < 5000;
}

void AppendLevelSets(CRawData& table, int32_t nCol, CSetList& samSets)
{
    const CVarPropsList& props = table.GetVarPropsList();
    // A column number outside the table's variable properties adds no sets.
    if (nCol < 1 || nCol > static_cast<int32_t>(props.size()))
        return;
    const CVarProps& var = *props[static_cast<size_t>(nCol) - 1];
    const CMatrix* pMatrix = table.GetRawDataMatrix();
    const int32_t nRows = pMatrix ? pMatrix->GetHeight() : 0;
    std::vector<float> col(static_cast<size_t>(std::max(nRows, 1)));
    if (pMatrix && nRows > 0)
        pMatrix->CopyColVector(col.data(), nCol, nullptr, 0);
    // Cells hold the zero-based level index as a float, and k steps through the same whole
    // numbers, so exact comparison works. For cells 0, 2, 0 the first level gets samples 1 and 3,
    // the second an empty set and the third sample 2.
    float k = 0;
    for (const auto& pLevel : var.GetLevels()) {
        auto s = std::make_unique<CSet>();
        s->SetSetType(SET_ANYSAMS);
        std::string sLevel;
        if (const auto* pCat = dynamic_cast<const CVarLevelCat*>(pLevel.get()))
            sLevel = pCat->GetTextValue();
        // Each set is appended before the next name is chosen, so two levels with the same text
        // also end up with different names.
        s->SetSetName(FreeSetName(samSets, sLevel));
        for (int32_t r = 0; r < nRows; ++r)
            if (col[static_cast<size_t>(r)] == k)
                s->Add(r + 1);
        samSets.push_back(std::move(s));
        k += 1;
    }
}

CStringArrayPtr CatVarNames(CRawData& table, int32_t nCols, CSet* pResult)
{
    auto out = std::make_unique<std::vector<std::string>>();
    const CVarPropsList& props = table.GetVarPropsList();
    const CMatrix* pMatrix = table.GetRawDataMatrix();
    // Bounded by both the caller's count and the property list, which keeps the index below in
    // range.
    const int32_t n = std::min<int32_t>(nCols, static_cast<int32_t>(props.size()));
    for (int32_t i = 1; i <= n; ++i) {
        if (!props[static_cast<size_t>(i) - 1]->IsCategoryVar())
            continue;
        std::string sName;
        // A column without a stored name still gets an entry, made of the number alone, so the
        // list stays in step with the numbers added to pResult.
        if (pMatrix && i <= static_cast<int32_t>(pMatrix->GetColNames().size()))
            sName = pMatrix->GetColNames()[static_cast<size_t>(i) - 1]->GetName();
        out->push_back(sName + " (" + std::to_string(i) + ")");
        if (pResult)
            pResult->Add(i);
    }
    // No category variable is reported as null rather than an empty list, and pResult has then
    // received nothing.
    if (out->empty())
        return nullptr;
    return out;
}

CStringArrayPtr InteractionNames(CRawData& table, const CSet& vars, const CInteractionTermSet& terms,
                                 int32_t nMaxLen, int32_t nMaxSubLen)
{
    const CMatrix* pMatrix = table.GetRawDataMatrix();
    std::vector<std::string> names;
    if (pMatrix) {
        const CNameList& cols = pMatrix->GetColNames();
        // Walking the columns instead of the set gives the names in column order. Members beyond
        // the matrix width or the name list are ignored.
        for (int32_t i = 1; i <= pMatrix->GetWidth() && i <= static_cast<int32_t>(cols.size()); ++i)
            if (vars.HasMember(i))
                names.push_back(cols[static_cast<size_t>(i) - 1]->GetName());
    }
    auto out = std::make_unique<std::vector<std::string>>();
    terms.BuildInteractionNameList(out.get(), names, nMaxLen, nMaxSubLen);
    return out;
}

CStringArrayPtr EffectNames(CRawData& table, const CInteractionTermSet& terms, int32_t nMaxLen)
{
    auto* pDesign = dynamic_cast<CRawDesignData*>(&table);
    // Both tests are needed: the file type must say designed, and the object must really be the
    // class that holds the design data.
    if (!table.IsDesignDataSet() || !pDesign)
        return nullptr;
    // Owned here and only lent to the call below, so it must live until the list is built.
    const std::unique_ptr<CConfPatt> pPatt = CreateConfPattFromStrings(pDesign->GetConfPattern());
    auto out = std::make_unique<std::vector<std::string>>();
    terms.BuildInteractionIDList(out.get(), nMaxLen, pPatt.get());
    return out;
}

int32_t NumDesignVars(const CRawData& table)
{
    const auto* pDesign = dynamic_cast<const CRawDesignData*>(&table);
    // The cast yields null for another table class, and the test keeps that null from being
    // dereferenced.
    return (table.IsDesignDataSet() && pDesign) ? pDesign->GetNumDesignVar() : 0;
}

} // namespace scope
