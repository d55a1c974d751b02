#pragma once
// What the file dialogs read of a file without opening its document: the calibration model
// stored in a PCA, PCR, PLS1, PLS2 or three-way PLS result, the result and designed-table tests,
// and the print form of a file's information.

#include "filedlg/FileFilter.h"

#include <cstdint>
#include <string>

class CModel;
class C3DModel;
class CFIB;

/// Reads the model of a PCA (1011), PLS1 (1041), PLS2 (1042) or PCR (1043) result: from byte 3012
/// (model size at 3008) below format 14, else from 16620 (size at 16616). Unless bNoDefaults the
/// result's defaults companion gives the PCs used, the transformations to re-apply and the input
/// variables. False, without a message, for a missing file, another type, or a file shorter than
/// the bytes read.
bool GetModel(const std::string& sFileName, CModel& model, bool bNoDefaults, int32_t* pnModelSize);
/// The three-way PLS model (1044, format 18 or later): the first 28700 bytes, the model from
/// 26980, the size at 16616.
bool GetModel(const std::string& sFileName, C3DModel& model, bool bNoDefaults, int32_t* pnModelSize);

/// The file's type code, or the block's when the file gives 0.
int32_t FileOrObjectTypeCode(const std::string& sPath, const CFIB* pFib);
/// Every result kind, the scatter-correction models included.
bool IsResultFile(const std::string& sPath, const CFIB* pFib);
/// 1001 to 1007 and 1060 to 1063.
bool IsDesignDataFile(const std::string& sPath, const CFIB* pFib);

/// The lines, each followed by CR LF.
std::string ListToText(const CInfoLines& lines);

/// How the information of a file prints: form 2 with details for a result, form 2 with the
/// details forced for a data table (plain, three-way or designed), form 1 for any other file.
struct SPrintForm {
    int nForm = 1;
    bool bForceDetails = false;
};
SPrintForm PrintFormFor(const std::string& sPath);

/// The little-endian int32 at `nOffset` of a byte block; false when the block is too short.
bool ReadInt32At(const std::string& bytes, size_t nOffset, int32_t& value);
