#pragma once
// The properties of every predefined plot (headers, identification type, which View > Source
// switches it offers, its X, Y and X-and-Y variants) and their look-up.

#include "platform/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CResData;

class CPlotProperties : public plat::CObject {
    DECLARE_DYNCREATE(CPlotProperties)

public:
    /// Copies the title, the three axis texts and the identification type of m_idPlot from the
    /// constant tables. Checks "CPlotProperties::SetPlotHeader 1" (m_idPlot > 0) and "2"
    /// (m_idPlot < pidNoOfPlots); the texts stay then.
    void SetPlotHeader();

    int32_t m_idPlot = 0;
    bool m_bXVarAllowed = false;
    bool m_bYVarAllowed = false;
    bool m_bXYVarAllowed = false;
    bool m_bCalAllowed = false;
    bool m_bValAllowed = false;
    bool m_bValAllowed2 = false;
    bool m_bResVarAllowed = false;
    bool m_bExpVarAllowed = false;
    bool m_bYResAllowed = false;
    bool m_bStudResAllowed = false;
    bool m_bXYGroup = false;
    bool m_bCalValGroup = false;
    bool m_bVarGroup = false;
    bool m_bYResGroup = false;
    std::string m_sTitle;
    std::array<std::string, 3> m_sAxis;
    int32_t m_nIDType = 0;
    int32_t m_nVariant = 0;
    int32_t m_idXPlot = 0, m_idYPlot = 0, m_idXYPlot = 0;
};

class CPlotLookUp : public plat::CObject {
    DECLARE_DYNCREATE(CPlotLookUp)

public:
    /// Builds the 96 records of the plot table; a count of 0 X (Y) variables clears the X (Y) and
    /// X-and-Y flags of every record (the group flags stay); then the headers.
    virtual void Init(CResData* pResData, int32_t nNumXVar, int32_t nNumYVar);
    /// As Init; no X when either X count is 0.
    virtual void Init3D(CResData* pResData, int32_t nNumXVar, int32_t nNumPriXVar, int32_t nNumYVar);

    /// The record of a plot id, or null (-1 and ids without a record).
    CPlotProperties* Find(int32_t idPlot);
    const CPlotProperties* Find(int32_t idPlot) const;
    /// Copies the four texts; an id without a record fails "CPlotLookUp::GetPlotHeader".
    void GetPlotHeader(int32_t idPlot, std::string& sTitle, std::string asAxis[3]) const;
    /// The identification type; an id without a record fails "CPlotLookUp::GetPlotIDType".
    void GetPlotIDType(int32_t idPlot, int32_t* pnType) const;
    /// The id of variant 1 (X), 2 (Y) or 3 (X and Y); with bLoadingWeights the Y-loadings plots lead
    /// to loading-weights plots. 0 for another variant or an id without a record.
    int32_t GetAssPlotID(int32_t idPlot, int32_t nVariant, bool bLoadingWeights) const;
    size_t GetCount() const { return m_List.size(); }

private:
    void Build();
    std::vector<std::unique_ptr<CPlotProperties>> m_List;
};
