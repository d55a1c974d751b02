#pragma once
// The text model export (".AMO") of a PCA, PCR, PLS1, PLS2 or MLR result. A PLS1 model is written
// here in its text form unless the older form is asked for; every other model, and the older
// form, go to the engine's text model writer. The choices of the export dialog come from a
// chooser: what it offers for the result, and the user's answer.

#include "datatable/DataEventLog.h"
#include "results/Model.h"
#include "sets/Set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CResData;
class CResModelData;

/// What the export dialog offers for a result.
struct SAsciiModOffer {
    std::string sResultTitle;
    int32_t nResultType = 0; ///< file type code of the result
    int32_t nModelSize = MS_FULL;
    bool bFull = true, bMini = true;                    ///< the export sizes offered
    bool bYVars = true;                                 ///< false for PCA
    std::vector<std::pair<std::string, int32_t>> yVars; ///< name and number (from 1)
    bool bPCs = true;                                   ///< false for MLR
    int32_t nMinPCs = 1, nMaxPCs = 0, nStartPCs = 0;
    bool bPCsFixed = false;     ///< Micro models: the highest number only
    bool bOfferOldForm = false; ///< the check box of the older text form (PLS1, not Micro)
    int32_t nSelectable = 0;    ///< transformations that can be exported
    CSet selTrans;              ///< the result's selected transformations that can be exported
    CDataEventLog log;          ///< a copy of the result's event log (positions from 1 in selTrans)
    std::string sDefaultFile;   ///< the result's folder and title with ".AMO"
};

/// The user's answer.
struct SAsciiModChoice {
    std::string sFileName;
    int32_t nExportSize = 2; ///< 2 Full, 1 Mini
    int32_t nYVar = 1;
    int32_t nPCs = 0;
    bool bOldForm = false;
    CSet selTrans;
    int32_t nMSCModel = 0; ///< position + 1 of the scatter-correction event whose model goes along
};

class CAsciiModChooser {
public:
    virtual ~CAsciiModChooser() = default;
    /// False is Cancel.
    virtual bool ChooseAsciiMod(const SAsciiModOffer& offer, SAsciiModChoice& choice) = 0;
};

/// The dialog's stand-in: answers with m_Choice; an empty file name, PCs 0 and an unset
/// transformation set take the offer's defaults.
class CDirectAsciiModChooser : public CAsciiModChooser {
public:
    bool ChooseAsciiMod(const SAsciiModOffer& offer, SAsciiModChoice& choice) override;
    SAsciiModChoice m_Choice;
    bool m_bDefaultTrans = true;
    bool m_bAnswer = true;
    SAsciiModOffer m_Offer; ///< what was offered last
};

/// The offer for a result (PCA, PCR, PLS1, PLS2 or MLR).
SAsciiModOffer MakeAsciiModOffer(CResData& res);
/// The dialog's checks of an answer: a name with "x" or "." after its first character ("Give
/// Proper name for file"), the PCs within the bounds ("Please enter a PC no. between %ld and
/// %ld"), an offered size and Y variable. Shows the message and answers false.
bool CheckAsciiModChoice(const SAsciiModOffer& offer, const SAsciiModChoice& choice);

/// 1 when the export ran (its outcome told to the user), 2 when the chooser cancelled, 3001 after
/// a reported failure (a result that is not one of the five kinds, a file error).
int ExportASCIIMOD(CResData* pResult, CAsciiModChooser& chooser);
/// The same for a result file, loaded for the call (a regular native result file only).
int ExportASCIIMODFile(const char* fileName, CAsciiModChooser& chooser);

/// The scatter-correction model that goes along with an exported model.
enum class EScatterModel { None, MSC, EMSC };

/// Writes the text model of a PLS1 result through the engine's model callbacks (the export record
/// must be the current analysis). 0 written; 1 the file cannot be written; 2 it cannot be
/// completed; 3 out of memory; 4 the model cannot be written in the asked form (reported); -1 a
/// callback failed (its status in *pCbErr). Nothing is written unless the whole file is complete;
/// an existing file is then replaced at once. With a scatter model (model 2 of the record) its
/// reference matrices (and the EMSC options) go along; when it cannot be opened the file is
/// written without them and the user is told.
int32_t WritePLS1ASCIIMOD(const CModel& model, const SAsciiModChoice& choice, const std::string& sDate,
                          int32_t nInstr, int32_t* pCbErr, EScatterModel eScatter = EScatterModel::None,
                          CResModelData* pRecord = nullptr);
/// The companion descriptor of the scatter-correction event at position nPos (from 1) of a
/// result's log: the model file the event made (a new model) or used, of type 1050 (MSC) or 1051
/// (EMSC). Null, after a failed check, when that event is not a scatter correction or names no file.
std::unique_ptr<CModel> MakeScatterCompanion(const CResData& res, int32_t nPos, EScatterModel& eKind);

/// The creation time of a model as "%m/%d/%Y %H:%M" (local time).
std::string FormatModelDate(const CModel& model);
