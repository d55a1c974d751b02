#pragma once
// The calibration model of a PCA, PCR, PLS1 or PLS2 result as a version-5 model file family
// (C00<name>.VTM ... in one folder), written by the engine through the export record. The
// folder, the short name and the residuals flag come from a chooser (the export dialog).

#include <cstdint>
#include <string>
#include <vector>

class CResData;

/// What the dialog offers, and the user's answer.
struct SV5ModOffer {
    std::string sResultPath;
    bool bResiduals = false; ///< the result holds its centred X (matrix 37)
};
struct SV5ModChoice {
    std::string sFolder;
    std::string sModelName; ///< at most 5 characters
    bool bIncludeResiduals = false;
    /// The user agreed to replace an existing family: once the new one is written, the old
    /// members it did not write are removed.
    bool bReplaceFamily = false;
};

class CV5ModChooser {
public:
    virtual ~CV5ModChooser() = default;
    /// False is Cancel.
    virtual bool ChooseV5Mod(const SV5ModOffer& offer, SV5ModChoice& choice) = 0;
};

class CDirectV5ModChooser : public CV5ModChooser {
public:
    bool ChooseV5Mod(const SV5ModOffer& offer, SV5ModChoice& choice) override
    {
        m_Offer = offer;
        choice = m_Choice;
        return m_bAnswer;
    }
    SV5ModChoice m_Choice;
    bool m_bAnswer = true;
    SV5ModOffer m_Offer;
};

/// The members C00<name>.VTM ... C99<name>.VTM of a family that exist in `sFolder`.
std::vector<std::string> V5FamilyMembers(const std::string& sFolder, const std::string& sModelName);

/// The arguments of the engine's writer built from a result.
struct SV5ModArgs {
    std::string sNotes;               ///< the note lines joined, at most 255 characters
    std::string sXSet, sYSet;         ///< names of the selected X and Y sets (40 characters)
    std::vector<char> samNames;       ///< 16 bytes per sample
    std::vector<char> xNames, yNames; ///< 16 bytes per variable that is not kept out
};
SV5ModArgs MakeV5ModArgs(CResData& res);
/// A name in a 16-byte field: cut to 16 bytes (no terminator) or followed by zero bytes.
void PutNameSlot(std::vector<char>& slots, const std::string& name);

/// 1 after the dialog was confirmed and the export ran (its outcome told), 2 when cancelled,
/// 3001 after a reported failure.
int ExportV5Mod(CResData* pResData, CV5ModChooser& chooser);
/// The same for a result file, loaded for the call.
int ExportV5ModFromFile(const char* fileName, CV5ModChooser& chooser);
