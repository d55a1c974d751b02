#pragma once
// The plot dialogs' error dialogs answered as a test says, each one recorded.

#include "plotdlgs/PlotUtil.h"
#include "sets/Set.h"

#include <string>
#include <vector>

namespace pdlg_test {

class ScriptedRequests : public IPlotDlgRequests {
public:
    ScriptedRequests() : m_pOld(SetPlotDlgRequests(this)) {}
    ~ScriptedRequests() override { SetPlotDlgRequests(m_pOld); }
    ScriptedRequests(const ScriptedRequests&) = delete;
    ScriptedRequests& operator=(const ScriptedRequests&) = delete;

    // --- script ---
    bool bCalValOk = true;
    bool bCal = false, bVal = false; ///< the boxes the user leaves ticked in 14501
    bool bNumberOk = true;

    // --- record: one line per dialog ("14501", "14505 <text>", "number 1-3 refused 0") ---
    std::vector<std::string> shown;
    /// The last line; empty where no dialog was shown, so that a test expecting one fails on it.
    std::string Last() const { return shown.empty() ? std::string() : shown.back(); }

    bool CalValError(bool& c, bool& v) override
    {
        shown.push_back("14501");
        if (!bCalValOk)
            return false;
        c = bCal;
        v = bVal;
        return true;
    }
    void VarSelError(const std::string& s) override { shown.push_back("14503 " + s); }
    void MinMaxError() override { shown.push_back("14504"); }
    void AtLeastOneError(const std::string& s) override { shown.push_back("14505 " + s); }
    bool NumberError(int32_t nMin, int32_t nMax, int32_t& nValue) override
    {
        shown.push_back("number " + std::to_string(nMin) + "-" + std::to_string(nMax) + " refused " +
                        std::to_string(nValue));
        // The dialog proposes the violated bound; OK takes it.
        if (bNumberOk)
            nValue = nValue < nMin ? nMin : nMax;
        return bNumberOk;
    }

    bool DecimalError(float fMin, float fMax, float& fValue, int) override
    {
        shown.push_back("decimal refused " + std::to_string(fValue));
        if (bNumberOk)
            fValue = fValue < fMin ? fMin : fMax;
        return bNumberOk;
    }

    bool SetError(const std::string& sText, const CSet& legal, std::string& sNew) override
    {
        shown.push_back("set " + sText + " of " + legal.GetIntervalString(-1) + " proposed " + sNew);
        return bNumberOk;
    }

private:
    IPlotDlgRequests* m_pOld;
};

} // namespace pdlg_test
