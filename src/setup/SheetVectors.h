#pragma once
// A two-way sheet's table, with the values of its X set's terms when given, as the pre-analysis
// scans read it.

#include "setup/AnaDlgs.h"
#include "setup/PreAnalysisScans.h"

#include <cstdint>
#include <vector>

class CFloatArray;

class CSheetVectors : public setup::IVectorSource {
public:
    explicit CSheetVectors(const CAnaDlgs& dlg, const CFloatArray* pExt = nullptr) : m_dlg(dlg), m_pExt(pExt)
    {}
    std::vector<float> GetVector(bool bColumn, int32_t nNumber) const override
    {
        return m_dlg.GetMatrixData(m_pExt, bColumn, nNumber, nullptr);
    }

private:
    const CAnaDlgs& m_dlg;
    const CFloatArray* m_pExt;
};
