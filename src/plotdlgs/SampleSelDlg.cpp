/*
 * Keeps one count per component, lets a runner edit the counts, and turns them into one mark per
 * sample through the selection engine. SelectEvenlyDistributedSamples drives the sequence:
 * Initialize stores the result, DoModal calls OnInitDialog for the sizes and starting counts and
 * then hands the model to the runner. OnOK alone fills m_Selected, and DoModal needs it non-empty,
 * so a runner has to call OnOK before it returns true. The runner and the engine are static slots
 * shared by every model, so a replacement stays in force until another is set.
 */
#include "plotdlgs/SampleSelDlg.h"

#include "base/Assert.h"
#include "engine/SampSelect.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "numeric/FloatArray.h"
#include "numeric/Text.h"
#include "platform/UserHooks.h"
#include "results/Model.h"
#include "results/ResPxxData.h"
#include "setup/VarianceDlg.h"

#include <algorithm>

namespace {

// A function-local static is built on first use, so SetRunner works even when called while other
// static objects are still being initialized.
CSampleSelModel::Runner& TheRunner()
{
    static CSampleSelModel::Runner r;
    return r;
}

std::string Tag(const char* sWhere, int n)
{
    return std::string("CSampleSelDlg::") + sWhere + "-" + std::to_string(n);
}

CSampleSelModel::Engine& TheEngine()
{
    static CSampleSelModel::Engine e;
    return e;
}

} // namespace

CSampleSelModel::Engine CSampleSelModel::SetEngine(Engine engine)
{
    Engine old = std::move(TheEngine());
    TheEngine() = std::move(engine);
    return old;
}

CSampleSelModel::Runner CSampleSelModel::SetRunner(Runner runner)
{
    Runner old = std::move(TheRunner());
    TheRunner() = std::move(runner);
    return old;
}

void CSampleSelModel::Initialize(CResData* pResult)
{
    // A null pointer leaves m_pResult as it was, so OnInitDialog repeats the check.
    if (VCHECK_EXPR(pResult != nullptr, "pResult", Tag("Initialize", 1).c_str()))
        m_pResult = pResult;
}

bool CSampleSelModel::OnInitDialog()
{
    const std::string sTag = "CSampleSelDlg::OnInitDialog-";
    if (!VCHECK_EXPR(m_pResult != nullptr, "m_pResult", (sTag + "1").c_str()))
        return false;
    // At least one component counts as suggested, so row 0 starts with a nonzero number.
    m_nNumOptPC = std::max(m_pResult->GetSuggestedNumPCs(), 1);
    const auto* pxx = dynamic_cast<const CResPxxData*>(m_pResult);
    // A result that is not a CResPxxData gives 0 components here and is refused by the next check.
    m_nNumMaxPC = pxx ? pxx->GetModel().GetNumPCs() : 0;
    if (!VCHECK_EXPR(m_nNumMaxPC > 0, "m_nNumMaxPC > 0", (sTag + "3").c_str()))
        return false;
    m_nNSampUsed = m_pResult->GetNumUsedSam();
    m_nNSampTot = m_pResult->GetNumSam();
    if (!VCHECK_EXPR(m_nNSampUsed > 0, "m_nNSampUsed > 0", (sTag + "4").c_str()) ||
        !VCHECK_EXPR(m_nNSampTot > 0, "m_nNSampTot > 0", (sTag + "5").c_str()))
        return false;
    // The suggested components start with three samples each, the others with none.
    m_Iarr.assign(static_cast<size_t>(m_nNumMaxPC), 0);
    // With 2 suggested of 5 components the numbers start as 3, 3, 0, 0, 0; a suggestion above the
    // component count simply gives 3 to every row.
    for (int32_t i = 0; i < m_nNumMaxPC; ++i)
        m_Iarr[static_cast<size_t>(i)] = i < m_nNumOptPC ? 3 : 0;
    m_bClasses = false;
    return true;
}

bool CSampleSelModel::DoModal()
{
    if (!OnInitDialog())
        return false;
    const Runner& r = TheRunner();
    return r && r(*this) && !m_Selected.empty();
}

// Before OnInitDialog the component count is 0, so every row reads as 0 instead of indexing an
// empty vector.
int32_t CSampleSelModel::GetNumber(int32_t nRow) const
{
    return nRow >= 0 && nRow < m_nNumMaxPC ? m_Iarr[static_cast<size_t>(nRow)] : 0;
}

int32_t CSampleSelModel::GetMaxNumber() const
{
    // 250 used samples give 99, 12 used samples give 12.
    return std::min(m_nNSampUsed, 99);
}

listedit::SCellCheck CSampleSelModel::CheckNumber(const std::string& sText) const
{
    listedit::SCellRules rules;
    rules.bNumeric = true;
    rules.nMin = 0;
    rules.nMax = GetMaxNumber();
    return listedit::CheckCell(sText, rules);
}

std::string CSampleSelModel::ColumnTitle() const
{
    return m_bClasses ? "# of classes" : "# of min/max";
}

int32_t CSampleSelModel::EndEdit(int32_t nRow, const std::string& sText, EEnd eEnd)
{
    if (nRow < 0 || nRow >= m_nNumMaxPC || eEnd == EEnd::Esc)
        return -1;
    // The table's editor has checked the range; a text that is no number changes nothing.
    int32_t n = 0;
    const bool bNumber = ReadWholeNumber32(sText, n) && n >= 0 && n <= GetMaxNumber();
    if (bNumber)
        m_Iarr[static_cast<size_t>(nRow)] = n;
    switch (eEnd) {
    case EEnd::Enter:
        return -1;
    case EEnd::ShiftTab:
    case EEnd::Up:
        return nRow > 0 ? nRow - 1 : -1;
    case EEnd::Tab:
    case EEnd::Down:
        if (nRow + 1 >= m_nNumMaxPC)
            return -1;
        // With numbers 3, 3, 0, 0, 0, typing 4 in row 1 and pressing Tab leaves 3, 4, 4, 4, 4 and
        // returns row 2. A text that is no number still moves on, but the later rows keep their
        // values.
        if (bNumber)
            std::fill(m_Iarr.begin() + nRow + 1, m_Iarr.end(), n);
        return nRow + 1;
    default:
        VCHECK_EXPR(false, "eEnd", Tag("OnEndLabelEdit", 1).c_str());
        return -1;
    }
}

void CSampleSelModel::OnVariance()
{
    const auto* pxx = dynamic_cast<const CResPxxData*>(m_pResult);
    if (!pxx)
        return;
    // The dialog gets a pointer to this local vector, which must outlive DoModal.
    std::vector<CModel> models(1);
    models[0] = pxx->GetModel();
    CVarianceDlg dlg(&models, nullptr, 0);
    dlg.DoModal();
}

bool CSampleSelModel::OnOK()
{
    const std::string sTag = "CSampleSelDlg::OnOK-";
    // Cleared first so that each early return leaves the selection empty, which DoModal reports as
    // cancelled.
    m_Selected.clear();
    if (!VCHECK_EXPR(!m_Iarr.empty() && m_pResult, "m_pnIarr", (sTag + "1").c_str()))
        return false;
    const int32_t nMethod = m_bClasses ? 1 : 2;
    const auto info = m_pResult->GetResultMatrixInfo(30);
    if (!VCHECK_EXPR(info != nullptr, "pMatrixInfo", (sTag + "3").c_str()))
        return false;
    CFloatArray scores;
    info->GetMatrix().CopyToArray(&scores, 0, nullptr, nullptr);
    // Scores of another shape do not reach the engine: the dialog ends cancelled.
    if (!VCHECK_EXPR(scores.Rows() == m_nNumMaxPC, "nRows == m_nNumMaxPC", (sTag + "4").c_str()) ||
        !VCHECK_EXPR(scores.Cols() == m_nNSampTot, "nCols == m_nNSampTot", (sTag + "5").c_str()))
        return false;
    std::vector<float> elements;
    elements.reserve(static_cast<size_t>(m_nNumMaxPC) * static_cast<size_t>(m_nNSampTot));
    // The component index runs fastest, so the score of component i for sample j lands at j *
    // m_nNumMaxPC + i; with 3 components, component 1 of sample 2 is element 7.
    for (int32_t j = 0; j < m_nNSampTot; ++j)
        for (int32_t i = 0; i < m_nNumMaxPC; ++i)
            elements.push_back(scores.ElementAt(i, j));
    std::vector<int32_t> selected(static_cast<size_t>(m_nNSampTot), 0);
    int32_t nStatus = 0;
    // An empty engine slot, the starting state, falls back to SAMPSELECT with the same arguments.
    if (TheEngine())
        TheEngine()(m_Iarr.data(), selected.data(), elements.data(), m_nNumMaxPC, m_nNSampTot, nMethod,
                    nStatus);
    else
        SAMPSELECT(m_Iarr.data(), selected.data(), elements.data(), m_nNumMaxPC, m_nNSampTot, nMethod,
                   nStatus);
    if (nStatus == 1) {
        plat::Hooks().MessageBox("Not enough memory.\n\nNo samples were selected", plat::MB_OK, 0);
        return false;
    }
    m_Selected = std::move(selected);
    return true;
}

// The caller's flags are overwritten only on success; on false they keep their old contents.
bool SelectEvenlyDistributedSamples(CResData* pResult, std::vector<uint8_t>& flags)
{
    CSampleSelModel dlg;
    dlg.Initialize(pResult);
    if (!pResult || !dlg.DoModal())
        return false;
    flags.assign(dlg.GetSelected().begin(), dlg.GetSelected().end());
    return true;
}
