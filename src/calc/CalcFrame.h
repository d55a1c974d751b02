#pragma once
// What every calculator shares: the run of its calculation inside one protected block, the
// translation of each failure into a status code and of each status code into one message text,
// the warning box, the progress dialogs it creates, and the progress and abort polling of long
// calculations.
//
// A calculator is its result: a class derived from a result class (a CResData) and from
// CCalcFrame. Its RunAnalysis calls RunFrame with the result class's own RunAnalysis as the
// check that comes first; Calculate does the work and returns a status code.
//
// Two numberings of status codes are in use. Engine codes (calibration, prediction,
// classification): the engine's own, plus 100 to 104 for exceptions. Regression codes (multiple
// linear regression, analyses of effects, response surface, statistics): 0 to 9, with 2 to 6 for
// exceptions.

#include "base/StringTable.h"
#include "results/ProgressModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

class CModel;

// ---- string-table identifiers --------------------------------------------------------------------

/// Progress dialog captions.
enum : uint32_t {
    IDS_CAPTION_PCA = 11519,
    IDS_CAPTION_PCR = 11520,
    IDS_CAPTION_PLS1 = 11521,
    IDS_CAPTION_PLS2 = 11522,
    IDS_CAPTION_MLR = 11523,
    IDS_CAPTION_AOE2L = 11524,
    IDS_CAPTION_AOENL = 11525,
    IDS_CAPTION_RS = 11526,
    IDS_CAPTION_PREDICTION = 11527,
    IDS_CAPTION_CLASSIFICATION = 11528,
    IDS_CAPTION_STATISTICS = 11529,
    IDS_CAPTION_MCR = 11530,
    IDS_CAPTION_3DPLS = 11857,
};

/// Result messages of the calculators.
enum : uint32_t {
    IDS_CALC_SUCCESS = 11700,
    IDS_CALC_ABORTED = 11701,
    IDS_CALC_ERROR = 11702,
    IDS_CALC_MEMORY = 11703,
    IDS_CALC_MEMORY_BUFFERS = 11704,
    IDS_CALC_MEMORY_MANAGEMENT = 11705,
    IDS_CALC_INTERNAL = 11706,
    IDS_CALC_UNKNOWN = 11707,
    IDS_CALC_UNKNOWN_CODE = 11708,
    IDS_CALC_FILE = 11709,
    IDS_CALC_FILE_NAMED = 11710,
    IDS_CALC_RESULT_FILE = 11711,
    IDS_CALC_MODEL_FILE = 11712,
    IDS_CALC_SVD = 11713,
    IDS_CALC_STATIONARY_POINTS = 11714,
    IDS_CALC_PARTIAL_MODEL = 11721,
    IDS_CALC_TOO_FEW_SAMPLES = 11722,
    IDS_CALC_SYSTEM = 11724,
    IDS_CALC_CONDITION = 11725,
    IDS_CALC_RESULT_FILE_NAMED = 11726,
    IDS_CALC_MODEL_FILE_NAMED = 11727,
    IDS_CALC_PRETREATMENTS = 11728,
    IDS_CALC_CONDITION_EFFECTS = 11729,
    IDS_CALC_NEGATIVE_VALUES = 11730,
    /// The uncertainty test was skipped (a calibration kept a smaller model); the rest is kept.
    IDS_CALC_UNCERTAINTY_SKIPPED = 11731,
    /// A classification refused models whose selected transformations differ.
    IDS_CALC_TRANSFORMS_DIFFER = 11732,
};

// ---- status codes ----------------------------------------------------------------------------------

/// Engine status codes.
enum : int32_t {
    ES_SUCCESS = 0,
    ES_ABORTED = 1,
    ES_PARTIAL_MODEL = 2,
    ES_CALC_ERROR = 3,
    ES_RESULT_FILE = 4,
    ES_MEMORY_BUFFERS = 5,
    ES_TOO_FEW_SAMPLES = 6,
    ES_MODEL_FILE = 7,
    ES_PRETREATMENT = 9,        ///< prediction and classification
    ES_UNCERTAINTY_SKIPPED = 9, ///< calibration
    /// Classification: the models' selected transformations differ.
    ES_TRANSFORMS_DIFFER = 10,
    ES_MEMORY = 100,
    ES_INTERNAL = 101,
    ES_UNKNOWN = 102,
    ES_FILE = 103,
    ES_SYSTEM = 104,
    ES_FILE_CAUSE_BASE = 1000,
    ES_SYSTEM_CODE_BASE = 2000,
};

/// Regression status codes.
enum : int32_t {
    RS_SUCCESS = 0,
    RS_ABORTED = 1,
    RS_MEMORY = 2,
    RS_FILE = 3,
    RS_INTERNAL = 4,
    RS_SYSTEM = 5,
    RS_UNKNOWN = 6,
    RS_SVD = 7,
    RS_CONDITION = 8,
    RS_OWN_FAILURE = 9, ///< effects: negative values; response surface: stationary points
};

enum class EStatusScheme { Engine, Regression };

/// The abort button of every progress dialog.
inline constexpr int32_t kAbortButtonID = IDCC_BUTTON_ABORT;

// ---- texts -----------------------------------------------------------------------------------------

/// Registers the calculators' texts in the string table (again is harmless).
void RegisterCalcStrings();
/// The text of identifier nId; an unknown one is reported ("GETSTR-1") and gives "".
std::string GetCalcString(uint32_t nId);
/// The text of identifier nId of a calculator's own table, registered once through `once`; an
/// unknown one is reported ("GETSTR-1") and gives "".
std::string TableText(std::span<const SStringEntry> table, std::once_flag& once, uint32_t nId);

/// The message of an engine status in the prediction and classification column. `nErrCode` is
/// 1000 + cause for file errors and 2000 + code for system errors; `sFileName` may be empty.
std::string EngineStatusMessage(int32_t nStatus, int32_t nErrCode, const std::string& sFileName);
/// The message of an engine status in the calibration column (GetStatusMessage of the calibration
/// calculators): 1000 and above are file errors with cause status - 1000.
std::string CalibrationStatusMessage(int32_t nStatus);
/// The message of a regression status for a calculator whose last own code is nLastCode;
/// `ownText` gives the texts of codes 7 and above (the default texts of 7 and 8 without it).
std::string RegressionStatusMessage(int32_t nStatus, int32_t nErrCode, const std::string& sFileName,
                                    int32_t nLastCode,
                                    const std::function<std::string(int32_t)>& ownText = nullptr);

/// The warning box (exclamation icon, OK) with the text as it stands.
void ShowCalcWarning(const std::string& sText);
/// The information box (information icon, OK) with the text as it stands.
void ShowCalcInformation(const std::string& sText);

// ---- progress dialogs ----------------------------------------------------------------------------

/// The percent dialog: caption, "Data table: %s", "Starting Analysis..." and 0 %; with
/// `bCaptionOnly` (curve resolution) only the caption and the data-table line. Stores the abort
/// button's id ("CalcFrame::CreateProgressDialog-1" when the pointer is null).
std::unique_ptr<CProgressPercentModel> MakePercentDialog(uint32_t nCaptionId, const std::string& sDataName,
                                                         int32_t* pnAbortButtonID, bool bCaptionOnly = false);
/// The calibration status dialog: caption, data-table line, variance heading ("X-Validation
/// Variance" for PCA, else "Y-Validation Variance"), the model's PCs, segments and uncertainty
/// test.
std::unique_ptr<CCalStatusModel> MakeCalStatusDialog(uint32_t nCaptionId, const std::string& sDataName,
                                                     const CModel& model, bool bYVariance,
                                                     int32_t* pnAbortButtonID);

// ---- the frame -------------------------------------------------------------------------------------

/// The state and the run of a calculator. Derive a calculator from its result class and from
/// this class.
class CCalcFrame {
public:
    explicit CCalcFrame(EStatusScheme scheme) : m_scheme(scheme) {}
    virtual ~CCalcFrame() = default;

    /// The status of the last run, its error code, file name and message.
    int32_t GetStatus() const { return m_nStatus; }
    int32_t GetErrCode() const { return m_nErrCode; }
    const std::string& GetErrFileName() const { return m_sFileName; }
    const std::string& GetMsg() const { return m_sMsg; }
    EStatusScheme GetStatusScheme() const { return m_scheme; }

    /// Shows the text and the fraction (0..1, truncated to a whole percent) on the running
    /// analysis's progress dialog, then lets pending messages through.
    static void Progress(const std::string& sText, float fFraction);
    /// Lets pending messages through, then returns whether the user asked to stop (false without
    /// a dialog).
    static bool CheckAbort();
    /// Lets pending messages through.
    static void YieldTime();

protected:
    /// The run: error code 0, file name empty; `resultCheck` (the result class's own
    /// RunAnalysis) and Calculate in one protected block; exceptions become status codes; the
    /// message is loaded and, for a non-zero status, shown in a warning box. True for status 0.
    bool RunFrame(const std::function<bool()>& resultCheck);

    /// The calculation proper; returns a status code. File failures may set nErrCode.
    virtual int32_t Calculate(int32_t& nErrCode) = 0;
    /// The message of a status; the default uses the tables of the scheme (engine: prediction
    /// column; regression: codes 0 to GetLastStatusCode with the default texts of 7 and 8).
    virtual std::string GetFrameStatusMessage(int32_t nStatus);
    /// The last regression code the calculator knows (6 for statistics, 8 for regression, 9 for
    /// effects and response surface).
    virtual int32_t GetLastStatusCode() const { return RS_UNKNOWN; }

    EStatusScheme m_scheme;
    int32_t m_nStatus = 0;
    int32_t m_nErrCode = 0;
    std::string m_sFileName;
    std::string m_sMsg;
};
