#pragma once
// The object behind a handle of the BFF-3 reader library, and the handle table.

#include "plugins/bff3/core/Bff3File.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bff3 {

/// The interface of an import behind a handle; every operation answers a result code.
class CUDIReader {
public:
    virtual ~CUDIReader() = default;
    virtual int32_t ImportDataUI() = 0;
    virtual int32_t ImportData() = 0;
    virtual int32_t AddFileName(const char* sFileName) = 0;
    virtual int32_t GetNumberOfSamples(int32_t* pn) = 0;
    virtual int32_t GetNumberOfVariables(int32_t* pn) = 0;
    virtual int32_t GetVariableName(int32_t index, char* pszName) = 0;
    virtual int32_t GetSampleName(int32_t index, char* pszName) = 0;
    virtual int32_t GetData(int32_t nSam, int32_t nVar, char* pszValue) = 0;
};

/// The file choice of ImportDataUI: false when cancelled; the chosen files in list order.
using FileChooser = std::function<bool(std::vector<CBff3FileInfo>& chosen, bool& bAddFileName)>;
void SetFileChooser(FileChooser chooser);

/// Bytes the host's buffers hold: names 20, values 30 (terminating zero included).
inline constexpr std::size_t kNameBytes = 20, kValueBytes = 30;

class CBff3Reader : public CUDIReader {
public:
    int32_t ImportDataUI() override;
    /// Reads every chosen file and joins them: kOk, kNoFile without a choice, kGeneral when a file
    /// cannot be read or does not fit the first one (the reader stays not imported).
    int32_t ImportData() override;
    int32_t AddFileName(const char*) override { return kGeneral; }
    int32_t GetNumberOfSamples(int32_t* pn) override;
    int32_t GetNumberOfVariables(int32_t* pn) override;
    int32_t GetVariableName(int32_t index, char* pszName) override;
    int32_t GetSampleName(int32_t index, char* pszName) override;
    int32_t GetData(int32_t nSam, int32_t nVar, char* pszValue) override;
    int32_t GetNumberOfSpectraVars(int32_t* pn);
    int32_t GetNumberOfIngredientsVars(int32_t* pn);
    int32_t GetNumberOfSensorVars(int32_t* pn);

    /// The set-up after the dialog: takes the chosen files and the option.
    void SetChoice(std::vector<CBff3FileInfo> chosen, bool bAddFileName);
    /// The value of a sample over all chosen files and a variable (both already checked).
    float Value(int32_t nSam, int32_t nVar) const;

private:
    int32_t Count(int32_t* pn, int32_t n) const;
    bool m_bImported = false;
    bool m_bAddFileName = false;
    int32_t m_nSamples = 0, m_nX = 0, m_nIngredients = 0, m_nSensors = 0;
    std::vector<CBff3FileInfo> m_files;
    std::vector<std::vector<float>> m_values;
    std::vector<int32_t> m_fileSamples;
    std::vector<std::string> m_sampleNames;
    std::vector<std::string> m_variableNames;
};

/// A result code thrown by the handle table.
class CErrCodeUDIException : public std::runtime_error {
public:
    explicit CErrCodeUDIException(int32_t code) : std::runtime_error("reader code"), m_code(code) {}
    int32_t Code() const { return m_code; }

private:
    int32_t m_code;
};

/// Handles are entry indices from 1; the table starts with 50 entries and grows by 100.
class CHandleTable {
public:
    /// The entry's index, or throws CErrCodeUDIException(kTableFull).
    int32_t Add(std::unique_ptr<CUDIReader> pReader);
    /// The reader of a valid handle; throws kBadHandle or kNoReader.
    CUDIReader& Get(int32_t handle) const;
    /// Validates, frees the entry and deletes the reader.
    void Close(int32_t handle);
    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    /// The largest number of entries (handles must stay positive 32-bit numbers).
    static constexpr uint32_t kMaxEntries = 0x7fffffff;

private:
    struct Entry {
        int32_t kind = 0; // 0 free, 1 a reader
        std::unique_ptr<CUDIReader> reader;
    };
    std::vector<Entry> m_entries;
};

} // namespace bff3
