#pragma once
// The Tracker model export (".INP"): the calibration model of a PCA, PCR, PLS1 or PLS2 result,
// written by the engine through the export record. Folder, name, PCs and Y variable come from a
// chooser (the export dialog).

#include <cstdint>
#include <string>
#include <vector>

class CResData;

struct STrackerOffer {
    std::string sResultPath;
    bool bPca = false;               ///< type "PIF" (no Y variable), else "CAL"
    std::vector<std::string> yNames; ///< the Y variables that are not kept out
    int32_t nMinPCs = 1, nMaxPCs = 0, nStartPCs = 0;
};

struct STrackerChoice {
    std::string sFolder;
    std::string sModelName; ///< without ".INP"
    int32_t nPCs = 0;
    int32_t nYVar = 1; ///< position in the offered Y list, from 1 (-1 none)
};

class CTrackerChooser {
public:
    virtual ~CTrackerChooser() = default;
    virtual bool ChooseTracker(const STrackerOffer& offer, STrackerChoice& choice) = 0;
};

/// The dialog's stand-in: m_Choice, with PCs 0 meaning the offered start value.
class CDirectTrackerChooser : public CTrackerChooser {
public:
    bool ChooseTracker(const STrackerOffer& offer, STrackerChoice& choice) override
    {
        m_Offer = offer;
        choice = m_Choice;
        if (choice.nPCs == 0)
            choice.nPCs = offer.nStartPCs;
        return m_bAnswer;
    }
    STrackerChoice m_Choice;
    bool m_bAnswer = true;
    STrackerOffer m_Offer;
};

/// The full path of a choice: folder, a separator unless it ends with one, name and ".INP".
std::string TrackerModelPath(const STrackerChoice& choice);

/// 1 after the export ran (its outcome told), 2 when cancelled or the choice was refused (empty
/// name, "%s\nInvalid path", PCs outside the bounds), 3001 after a reported failure.
int ExportTracker(CResData* pResData, CTrackerChooser& chooser);
int ExportTrackerFromFile(const char* fileName, CTrackerChooser& chooser);
