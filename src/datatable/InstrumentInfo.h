#pragma once
// The instrument parameters of a data table: named text values (an instrument's settings) held as
// the string fields of the settings directory "InstrumentParams". Importers add them as
// "name=value" texts, exporters read them by name, the file-properties pages list them by number.
//
// Image: the 16-byte image of the settings tree (the head of its entries, or zeros).

#include "store/Directory.h"

#include <cstdint>
#include <string>

/// The directory that holds the instrument parameters.
inline constexpr const char* CTXT_E_INSTRUMENTPARAMS = "InstrumentParams";

class CInstrumentInfo : public CDirectory {
public:
    CInstrumentInfo() = default;
    CInstrumentInfo(const CInstrumentInfo& src) = default;
    CInstrumentInfo& operator=(const CInstrumentInfo& src) = default;
    ~CInstrumentInfo() override = default;

    /// The tree's initialisation, then the parameter directory when it is missing.
    void Initialize() override;
    int64_t GetChunkSize(bool bOwnRecord) const override;
    /// Checks "CInstrumentInfo::MakeChunk-1" and "-2".
    void MakeChunk(uint8_t** AppChunk, CSAQueue* ApSAQueue) override;
    /// Checks "CInstrumentInfo::UseChunk-1" and "-2".
    void UseChunk(const uint8_t* ApChunk, CSAQueue* ApSAQueue) override;
    int32_t GetStructSize() const override { return 16; }
    /// Deletes every entry and creates the parameter directory again.
    void RemoveAll() override;

    /// Number of parameters.
    int32_t GetNumInstrParams() const;
    /// Check "CInstrumentInfo::HasInstrParam-1" (name given).
    bool HasInstrParam(const char* AsParamName) const;
    /// The value of a parameter; "" (check "CInstrumentInfo::GetInstrParam-2") when there is none.
    std::string GetInstrParam(const char* AsParamName) const;
    /// "name = value" of parameter AnParamNo (from 1). Checks "-1", "-2" (range), "-3", "-5";
    /// "" after a continued report.
    std::string GetFullInstrParam(int32_t AnParamNo) const;
    /// Splits "name=value" at the first "=" (not the first character) and trims both parts of
    /// blanks, tabs and line ends; true when both are non-empty and the name fits a parameter
    /// name (below MAXSTR_BIGNAME). Without a usable "=" the outputs keep their values.
    static bool ParseFullInstrParam(const char* AsFullInstrParam, std::string& sParamName,
                                    std::string& sParamValue);
    /// Parses the text (check "CInstrumentInfo::AddFullInstrParam-1") and adds what it gave.
    void AddFullInstrParam(const char* AsFullInstrParam);
    /// Adds a parameter at the end, or replaces the value of an existing one in place. Checks
    /// "-1", "-2" (texts given), "-3" (the field was set).
    void AddInstrParam(const char* AsInstrParamName, const char* AsInstrParamValue);
    /// Removes parameter AnParamNo (from 1); later ones move down. Checks "-1" to "-4"; nothing is
    /// removed after a continued range report.
    void RemoveInstrParam(int32_t AnParamNo);
};
