#pragma once
// MVACDF files: netCDF classic files of a fixed layout for multivariate measurements. One record
// of the unlimited dimension "sequence_no" per observation (name, time stamp, decimal time and
// number_data_points x number_rows_per_data_point values), optional variable descriptions, column
// headers, descriptors ("aod_" + name), data matrices ("mtx_" + name) and text attributes.
//
// Every netCDF call that fails throws CNetCDFException with the library's status; the texts of
// the statuses are our own table (GetNetCDFErrorText). Preconditions are checked with VCHECK
// under "CMVACDFFile::<Method>-<n>". The object closes its file when it goes out of scope.
//
// Texts are bytes in the file: every text row is string_len bytes, the text from its start and NUL
// bytes behind it; a reader takes the bytes up to the first NUL. Texts longer than a row are cut on
// a UTF-8 character boundary.

#include "base/Exceptions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Checks a netCDF classic file (CDF-1, CDF-2, CDF-5) before the library reads it: every count of
/// its header fits in the bytes present, every variable's stored size (vsize) is the one its type
/// and dimensions give, its data begins after the header and overlaps no other's, and the file is
/// neither shorter nor longer than the extent its header declares. A CNetCDFException says what is
/// wrong; files of other formats pass (the library judges them).
void CheckNetCdfClassicLayout(const std::string& filename);

/// The text of a netCDF status: our own table for 0 and -33 to -64, the reason of a system error
/// number (a positive status, SystemErrorReason), else "NetCDF error %d (unknown)".
std::string GetNetCDFErrorText(int32_t nStatus);

/// A failed netCDF call.
class CNetCDFException : public CNotSupportedException {
public:
    CNetCDFException() = default;
    explicit CNetCDFException(int32_t nStatus) : m_status(nStatus) {}
    /// With what the file holds wrong, said after the status text.
    CNetCDFException(int32_t nStatus, std::string sDetail) : m_status(nStatus), m_sDetail(std::move(sDetail))
    {}
    const char* what() const noexcept override { return "CNetCDFException"; }
    int32_t GetStatus() const { return m_status; }
    /// The message, cut to nSize - 1 bytes and terminated; true.
    bool GetErrorMessage(char* sBuffer, uint32_t nSize) const;
    /// The status text, and the detail after ": " when there is one.
    std::string GetErrorMessage() const
    {
        return m_sDetail.empty() ? GetNetCDFErrorText(m_status)
                                 : GetNetCDFErrorText(m_status) + ": " + m_sDetail;
    }

    int32_t m_status = 0;
    std::string m_sDetail;
};

/// Year, month (1-12), day, hour, minute, second, millisecond of the clock that stamps files and
/// observations.
struct SMvaCdfTime {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};
using MvaCdfClock = std::function<SMvaCdfTime()>;
/// Replaces the clock (local time by default; an empty function restores it).
void SetMvaCdfClock(MvaCdfClock clock);
SMvaCdfTime MvaCdfNow();

/// `s` cut to at most nBytes bytes without splitting a UTF-8 sequence.
std::string CutUtf8(const std::string& s, size_t nBytes);

inline constexpr const char* MVACDF_REVISION = "2.0-5";
inline constexpr int32_t MVA_MODE_NONE = 0, MVA_MODE_DEFINE = 1, MVA_MODE_DATA = 2, MVA_MODE_READ = 3;

/// One variable description: a sensor over the columns nStartCol..nEndCol (from 1).
struct SVarDescription {
    std::string sSensorName, sSensorPosition, sZUnit;
    int32_t nStartCol = 0, nEndCol = 0;
    double dStartVal = 0, dEndVal = 0, dStep = 0;
    std::string sXUnit;
};

/// What Open reports.
struct SMvaCdfSizes {
    int32_t nofCol = 0;
    int32_t nofVarDescr = 0;
    int32_t nofObs = 0;
    std::string sDataType; ///< "raw_data_mva_format" as stored
    int32_t stringlen = 0;
    int32_t nofRowsPerObs = 1;
};

/// The summary of GetFileInfo.
struct SMvaCdfFileInfo {
    std::string sObsStart, sObsEnd, sVarStart, sVarEnd;
    int32_t nofVars = 0, nofObs = 0;
    std::string sAddInfo;
};

/// The six data-set attributes, in file order; an attribute a file lacks is empty (nullopt).
struct SMvaCdfDataSetAttrs {
    static constexpr std::array<const char*, 6> kNames = {"data_set_origin",        "equipment_id",
                                                          "equipment_manufacturer", "equipment_type",
                                                          "operator_name",          "experiment_datetime"};
    std::array<std::optional<std::string>, 6> values;
};

class CMVACDFFile {
public:
    CMVACDFFile() = default;
    /// Closes a file that is still open.
    ~CMVACDFFile();
    CMVACDFFile(const CMVACDFFile&) = delete;
    CMVACDFFile& operator=(const CMVACDFFile&) = delete;

    /// Creates the file (replacing one of that name) and leaves it in define mode. Data types
    /// "float", "double", "byte", "short", "long" in any case ("" is "double"); stringlen 0 gives
    /// 32, else 5 to 255; nofRowsPerObs 0 counts as 1.
    void Create(const std::string& filename, int32_t nofCol, int32_t nofVarDescr, const std::string& datatype,
                int32_t stringlen, int32_t nofRowsPerObs);
    /// Opens an existing file (read-only with SetReadOnly(true)).
    SMvaCdfSizes Open(const std::string& filename);
    /// Closes the file; a failure throws (the file counts as closed).
    void Close();
    bool IsOpen() const { return m_ncid >= 0; }
    /// Summarises a file on a handle of its own.
    static SMvaCdfFileInfo GetFileInfo(const std::string& filename);
    static std::string GetCurrentVersion() { return MVACDF_REVISION; }
    bool IsReadOnly() const { return m_readonly; }
    void SetReadOnly(bool b) { m_readonly = b; }
    /// True when str has at most maxlen bytes.
    static bool IsValidStrLen(const std::string& str, int32_t maxlen);

    void SetDataMode();
    void SetDefineMode();
    /// A text attribute, sized from the file; an attribute of another type is a damaged file
    /// (NC_ECHAR naming the attribute).
    static std::string GetAttrString(int ncid, int varid, const std::string& attrname);
    /// As GetAttrString; nullopt when the attribute does not exist.
    static std::optional<std::string> FindAttrString(int ncid, int varid, const std::string& attrname);
    /// The numbers of a numeric attribute; nullopt when it does not exist or holds a text.
    static std::optional<std::vector<double>> FindAttrNumbers(int ncid, int varid,
                                                              const std::string& attrname);
    static void PutAttrString(int ncid, int varid, const std::string& attrname, const std::string& value);

    // --- global attributes ---
    /// Reads the six data-set attributes; each is optional.
    SMvaCdfDataSetAttrs ReadGlobalAttr() const;
    /// Writes the six texts (each cut to string_len bytes).
    void WriteGlobalAttr(const std::array<std::string, 6>& values);
    std::string ReadAddGlobalAttr(const std::string& name) const;
    std::optional<std::string> FindAddGlobalAttr(const std::string& name) const;
    void WriteAddGlobalAttr(const std::string& name, const std::string& value);

    // --- variable descriptions and column headers ---
    SVarDescription ReadVariableDescription(int32_t idx) const;
    void WriteVariableDescription(int32_t idx, const SVarDescription& d);
    /// "column_headers" when present (one per column), else built from the descriptions.
    std::vector<std::string> ReadColumnHeaders() const;
    void WriteColumnHeaders(const std::vector<std::string>& headers);

    // --- observations ---
    /// Observation idx (from 1): its values (resized to columns x rows, element c x rows + r),
    /// name, decimal time and time.
    void ReadObsData(int32_t idx, std::array<int32_t, 7>* time, double* dectime, std::string* name,
                     std::vector<double>& observation) const;
    /// Observations idx .. idx + nCount - 1 at once, as ReadObsData reads each: their values one
    /// after the other (observation k from k x columns x rows) and their names (their times are
    /// read and left).
    void ReadObsBlock(int32_t idx, int32_t nCount, std::vector<std::string>& names,
                      std::vector<double>& observations) const;
    /// Appends an observation; a time whose first element is 0 is taken from the clock (and
    /// returned). The values are converted to the file's type by the library.
    void WriteObsData(const std::string& name, std::array<int32_t, 7>& time, double dectime,
                      const double* observation);
    /// Appends names.size() observations at once, as WriteObsData appends each (times as given,
    /// decimal times 0): their values one after the other (observation k from k x columns x rows).
    void WriteObsBlock(const std::vector<std::string>& names,
                       const std::vector<std::array<int32_t, 7>>& times, const double* observations);
    std::vector<int32_t> ReadObservationTime(int32_t firstidx, int32_t lastidx) const;
    std::vector<double> ReadObservationDecTime(int32_t firstidx, int32_t lastidx) const;
    int32_t GetNofObs() const;

    // --- additional observation descriptors ---
    void CreateAddObsDescr(const std::string& name);
    void WriteAddObsDescr(const std::string& descrname, int32_t idx, const std::string& value);
    std::string ReadAddObsDescr(const std::string& descrname, int32_t idx) const;

    // --- data matrices ---
    std::string ReadDataMatrixAttr(const std::string& matrixname, const std::string& attrname) const;
    void WriteDataMatrixAttr(const std::string& matrixname, const std::string& attrname,
                             const std::string& attrvalue);
    /// Rows and columns of "mtx_" + matrixname.
    void GetDataMatrixSize(const std::string& matrixname, int32_t* rows, int32_t* cols) const;

    int32_t GetMode() const { return m_mode; }
    int32_t GetDataTypeNC() const { return m_datatypeNC; }
    uint32_t GetStringLen() const { return m_stringlen; }
    uint32_t GetNofColumns() const { return m_nofColumns; }
    uint32_t GetNofRowsPerObs() const { return m_nofRowsPerObs; }
    uint32_t GetNofVarDescr() const { return m_nofVarDescr; }
    uint32_t GetLastRow() const { return m_lastRow; }
    int GetNcid() const { return m_ncid; }
    int GetObsVarId() const { return m_obsVar; }
    /// The value, as ReadObsData delivers values, of the observation values a file never wrote:
    /// the variable's "_FillValue", else netCDF's default fill of its type unless the file says
    /// its variable is not filled (a netCDF-4 file can; nullopt then). Known after Open.
    std::optional<double> GetObsFillValue() const { return m_obsFill; }
    /// v as ReadObsData would deliver it from the file's type (a byte unsigned, a float rounded);
    /// nullopt when the type cannot hold it.
    std::optional<double> AsObsValue(double v) const;

    /// The netCDF type of a data-type name (lower case), 0 when unknown.
    static int32_t DataTypeFromName(const std::string& sLowerName);

private:
    std::string ReadTextRow(int varid, size_t row) const;
    void WriteTextRow(int varid, size_t row, const std::string& text);
    void CheckRead(const char* sTag) const;

    bool m_readonly = false;
    std::optional<int> m_rowsDim;
    uint32_t m_nofRowsPerObs = 1;
    uint32_t m_stringlen = 0;
    int32_t m_datatypeNC = 0;
    int m_ncid = -1;
    int m_seqDim = -1, m_pointsDim = -1, m_timeDim = -1, m_strDim = -1;
    std::optional<int> m_varDescrDim;
    int m_seqVar = -1, m_timeVar = -1, m_dectimeVar = -1, m_nameVar = -1, m_obsVar = -1;
    std::array<int, 9> m_descrVars{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_mode = MVA_MODE_NONE;
    uint32_t m_nofColumns = 0;
    uint32_t m_nofVarDescr = 0;
    uint32_t m_lastRow = 0;
    std::optional<double> m_obsFill;
};
