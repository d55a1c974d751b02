#pragma once
// The NSAS (and Vision) model export: one regression equation of a PCR, PLS1, PLS2 or MLR result
// as a ".CA" calibration file. What the export sheet's pages hold comes from a chooser, which is
// offered the result's defaults.

#include "datatable/DataEventLog.h"
#include "impexp/Nsas.h"

#include <cstdint>
#include <string>
#include <vector>

class CResData;

/// What the sheet offers for a result.
struct SNsasOffer {
    bool bVision = false;
    std::string sModelFileName;
    int32_t nMaxPCs = 0;             ///< the model's number of PCs (0 for MLR: no choice)
    int32_t nRecommendedPCs = 0;     ///< 1 for MLR
    std::vector<std::string> yNames; ///< the used Y variables, ascending
    std::vector<std::string> xNames; ///< the used X variables, ascending
    /// Header values from the result's instrument information; `math` holds the stored
    /// pretreatments (type, segment, gap and divisor as the import kept them).
    SNsasExportValues values;
    CDataEventLog log; ///< a copy of the result's event log, shown by the Math page's "&Log..."
};

/// The sheet's answer.
struct SNsasChoice {
    std::string sPath; ///< folder, name and ".CA"
    int32_t nPCs = 1;
    int32_t nYPos = 1; ///< position in the offered Y list, from 1
    SNsasExportValues values;
};

class CNsasChooser {
public:
    virtual ~CNsasChooser() = default;
    /// False is Cancel.
    virtual bool ChooseNsas(const SNsasOffer& offer, SNsasChoice& choice) = 0;
};

/// The sheet's stand-in: the offer's values with the given path, PCs (0: recommended), Y
/// position, comments and math.
class CDirectNsasChooser : public CNsasChooser {
public:
    bool ChooseNsas(const SNsasOffer& offer, SNsasChoice& choice) override;
    std::string m_sPath;
    int32_t m_nPCs = 0;
    int32_t m_nYPos = 1;
    std::string m_sComments;
    std::array<SNsasMath, 3> m_Math{};
    bool m_bAnswer = true;
    SNsasOffer m_Offer;
};

/// The offer: used X and Y names from matrix 39, the defaults of the instrument parameters.
/// False (after the message naming the failing position) when the X names are not numeric and
/// equally spaced.
bool MakeNsasOffer(CResData& res, bool bVision, SNsasOffer& offer);
/// Element 0 the constant term, 1..n the coefficients of the used X variables for the Y variable
/// at position nYPos of the used ones, at nPCs components (B0W/BW; B0/B at plane 1 for MLR),
/// zero-padded as the file wants them. Empty when a matrix or position is missing.
std::vector<float> GetNsasCalibrationConstants(CResData& res, int32_t nYPos, int32_t nPCs);

/// 1 when written (or its failure reported), 2 when cancelled or refused.
int ExportNSAS(CResData* pResData, bool bVision, CNsasChooser& chooser);
int ExportNSASFromFile(const char* fileName, bool bVision, CNsasChooser& chooser);
