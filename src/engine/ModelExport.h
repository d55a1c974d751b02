#pragma once
// The three exports of a calibration model: the text model file (ASCII-MOD), the Tracker
// instrument model file and the version-5 model (a set of record files). Each reads the model only
// through the model callbacks (modopen, loadrm/loadrm2v5, loadrmdim, getsampcode/getsampcode2v5,
// getvname, getintrstr, modclose) and its 1200-byte header image. Files are written beside their
// targets and replace them only when the whole export succeeded; a failed export leaves no new
// file and the old files as they were.
//
// Names and texts are written as 8-bit (Windows-1252) text; a character without a byte there is
// written as '?'.

#include <cstdint>
#include <string_view>

/// Export levels of ASCIIMOD.
inline constexpr int32_t kAsciiModMini = 1;
inline constexpr int32_t kAsciiModFull = 2;

/// Writes the text model file. status: 0 done; 1 the file could not be opened; 2 a write, the
/// close or the MSC part failed; 3 out of memory; -1 a callback failed (cbErr its status).
void ASCIIMOD(std::string_view file, const uint8_t* model, int32_t nInstr, int32_t nTrans,
              std::string_view date, int32_t level, int32_t yNo, int32_t msc, int32_t& status,
              int32_t& cbErr);

/// Writes the Tracker model file of a PCA, PCR, PLS1 or PLS2 model. xNames: the nX used X
/// variables' names in 16-byte slots. Statuses as ASCIIMOD.
void EXPTRACKERMOD(std::string_view file, const uint8_t* model, int32_t yNo, const char* xNames,
                   int32_t& status, int32_t& cbErr);

/// Writes the version-5 model C00<name>.VTM ... into `folder` (ending with a path separator).
/// sNames, xNames, yNames: 16-byte slots of all samples, the used X and the used Y variables.
/// status: 0 done; 1 the main files were not created; 2 a matrix was not written; 3 no memory;
/// -1 a model callback failed; other values are record-file statuses.
void EXPV5MODEL(std::string_view folder, std::string_view name, const uint8_t* model,
                std::string_view comment, bool residuals, bool hasResiduals, std::string_view xSet,
                std::string_view ySet, const char* sNames, const char* xNames, const char* yNames,
                int32_t& status, int32_t& cbStatus);
