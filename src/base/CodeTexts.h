#pragma once
// Code-to-text tables. Every function takes the code and an output string, stores the text in the
// string and returns its characters. A code a table does not list gives its decimal value followed
// by " (Unknown)", except where a function says otherwise.

#include <cstdint>
#include <string>

/// The decimal digits of n (with a minus sign when negative) followed by " (Unknown)".
const char* Long2Str(int32_t n, std::string& out);

/// Extension of a file type code (".00D", ".SYS" ...). 104, 105 and unlisted codes fail a check
/// ("FTC2EXT-1", "FTC2EXT-2", "FTC2EXT-4") and leave `out` unchanged.
const char* FTC2EXT(int32_t nFileTypeCode, std::string& out);
/// Name of a file type code ("Non-design data", "PCA" ...).
const char* FTC2Str(int32_t nFileTypeCode, std::string& out);
/// Creator program and creator version of a native file. Unlisted versions give "n/a".
const char* Creator2Str(int32_t code, std::string& out);
const char* FileVersion2Str(int32_t code, std::string& out);

/// Texts of file-exception causes (framework causes and the program's file-error codes), archive
/// exception causes and system fault codes.
const char* FileExceptionCause2Str(int32_t cause, std::string& out);
const char* ArchiveExceptionCause2Str(int32_t cause, std::string& out);
const char* StructuredException2Str(uint32_t code, std::string& out);

/// Category of a matrix; dimension kinds in the plural or singular form.
const char* MatrixType2Str(int32_t code, std::string& out);
const char* VectorKind2Str(int32_t kind, std::string& out, bool bPlural);

// Display texts of analysis and table codes.
const char* DesignPointType2Str(int32_t code, std::string& out);
const char* WeightKind2Str(int32_t code, std::string& out);
const char* VarType2Str(int32_t code, std::string& out);
const char* RegressionMethod2Str(int32_t code, std::string& out);
const char* ValidationMethod2Str(int32_t code, std::string& out);
const char* EffectsModel2Str(int32_t code, std::string& out);
const char* RSModel2Str(int32_t code, std::string& out);
const char* MSCModel2Str(int32_t code, std::string& out);
const char* ResultSize2Str(int32_t code, std::string& out);
const char* VarRole2Str(int32_t code, std::string& out);
const char* OptimumType2Str(int32_t code, std::string& out);
const char* SpectraFlag2Str(int32_t code, std::string& out);
const char* BStat2Str(int32_t code, std::string& out);
const char* SquSumStat2Str(int32_t code, std::string& out);
const char* PercentileStat2Str(int32_t code, std::string& out);
const char* TFPValues2Str(int32_t code, std::string& out);
const char* SignifTestMethod2Str(int32_t code, std::string& out);
const char* PredictionStat2Str(int32_t code, std::string& out);
const char* AnovaColumn2Str(int32_t code, std::string& out);
const char* AnovaRow2Str(int32_t code, std::string& out);
const char* LackOfFitRow2Str(int32_t code, std::string& out);
const char* RSAnovaRow2Str(int32_t code, std::string& out);
const char* EffectsAnovaRow2Str(int32_t code, std::string& out);
const char* ModelDistStat2Str(int32_t code, std::string& out);
const char* SignifLevel2Str(int32_t code, std::string& out);
const char* DataLayout2Str(int32_t code, std::string& out);
const char* ModelSize2Str(int32_t code, std::string& out);
const char* Bool2Str(int32_t code, std::string& out);

/// Weighting text with its numbers: kind 2 "All %.2f/(SDev + %.2f)" (or "All %.2f/SDev" when the
/// offset is 0), kind 5 "All %.2f"; the other kinds as WeightKind2Str.
const char* WeightKindValue2Str(float fValue, float fOffset, int32_t nKind, std::string& out);

/// Error texts of the formula compiler of the compute transformation.
const char* CompileError2Str(int32_t code, std::string& out);

/// "------bp" with 'P' for bit 0 and 'B' for bit 1 of the flags.
const char* BPFlags2Str(int32_t nFlags, std::string& out);

// Names of the constants of the named enumerations (base/Codes.h): 1 gives "SEQ_COLUMNVISE" for
// SEQ2Str, -4 gives "SRC_FROZEN_CAL_SAMPLE" for SRC2Str.
const char* UM2Str(int32_t code, std::string& out);
const char* SS2Str(int32_t code, std::string& out);
const char* TSS2Str(int32_t code, std::string& out);
const char* MC2Str(int32_t code, std::string& out);
const char* CFT2Str(int32_t code, std::string& out);
const char* DG2Str(int32_t code, std::string& out);
const char* DOC2Str(int32_t code, std::string& out);
const char* SEQ2Str(int32_t code, std::string& out);
const char* VCR2Str(int32_t code, std::string& out);
const char* LC2Str(int32_t code, std::string& out);
const char* SRC2Str(int32_t code, std::string& out);
const char* WC2Str(int32_t code, std::string& out);
const char* LL2Str(int32_t code, std::string& out);
const char* VL2Str(int32_t code, std::string& out);
const char* DFT2Str(int32_t code, std::string& out);
const char* VMF2Str(int32_t code, std::string& out);
const char* SLT2Str(int32_t code, std::string& out);
const char* OWL2Str(int32_t code, std::string& out);
const char* SET2Str(int32_t code, std::string& out);
