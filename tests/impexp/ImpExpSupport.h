#pragma once
// Shared helpers of the exchange tests: a recording export sink, a recording import target and
// small tables.

#include "tests/datatable/SmallTable.h"

#include "datatable/RawData.h"
#include "impexp/AsciiDialogs.h"
#include "impexp/AsciiHandler.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/ExportInterface.h"
#include "impexp/ImportInterface.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ie_test {

/// Writes every call it receives as a line of text ("V 0 1 2.5", "T 1 0 abc", ...).
class CRecordingSink : public CExportInterface {
public:
    CRecordingSink() : CExportInterface(emFileExport, "Recorder") {}
    void PutValue(int32_t r, int32_t c, double v) override;
    void PutText(int32_t r, int32_t c, const char* s) override { calls.push_back(Line("T", r, c, s)); }
    void PutMissing(int32_t r, int32_t c) override { calls.push_back(Line("M", r, c, "")); }
    void PutVarProps(int32_t c, const CVarProps&) override { calls.push_back(Line("VP", -1, c, "")); }
    void PutSamProps(int32_t r, const CSamProps&) override { calls.push_back(Line("SP", r, -1, "")); }
    void PutVarName(int32_t c, const CName& n) override { calls.push_back(Line("VN", -1, c, n.GetName())); }
    void PutSamName(int32_t r, const CName& n) override { calls.push_back(Line("SN", r, -1, n.GetName())); }
    void PutInstrumentInfo(const CInstrumentInfo&) override { calls.push_back("I"); }
    void PutSets(const CSetList& s) override { calls.push_back("SETS " + std::to_string(s.size())); }
    static std::string Line(const char* k, int32_t r, int32_t c, const std::string& s);
    std::vector<std::string> calls;
};

/// Records every Put call of an import as a line; accepts every range.
class CRecordingTarget : public CImportInterface {
public:
    explicit CRecordingTarget(int32_t mode = IMPORT_FILE) : CImportInterface(mode) {}
    bool CanImport(const CCellRange& d, const CCellRange& v, const CCellRange& s) override;
    bool PutValue(int32_t r, int32_t c, double v) override;
    bool PutText(int32_t r, int32_t c, const char* s) override;
    bool PutBool(int32_t r, int32_t c, bool b) override;
    bool PutBlank(int32_t r, int32_t c) override;
    bool PutVarProps(int32_t c, const CVarProps&) override;
    bool PutSamProps(int32_t r, const CSamProps&) override;
    bool PutVarName(int32_t c, const CName& n) override;
    bool PutSamName(int32_t r, const CName& n) override;
    void PutSetUpdate(const CSet& s) override;
    void PutInstrParam(const char* s) override;
    /// "UNWRITTEN n" when n is not 0.
    void CountUnwritten(int64_t n) override;
    bool refuse = false;
    int canImportCalls = 0;
    CCellRange data, varNames, samNames;
    std::vector<std::string> calls;

private:
    std::string Focus() const;
};

using dt_test::AddUserSet;
using dt_test::MakeTable;
using dt_test::SamName;
using dt_test::Value;
using dt_test::VarName;

/// A table of nVars x nSams with names v1.. and s1.., every cell fFill, in memory.
std::unique_ptr<CRawData> FilledTable(int nVars, int nSams, float fFill = 0.0f);

/// Makes variable v a category variable of the levels "low" and "high".
void MakeLowHigh(CRawData& t, int v);
/// Makes variable nCat a category variable as MakeLowHigh does and variable nCont a continuous one
/// of the levels 0.5 and 2.5; in sample s, nCat holds level s % 2 and nCont level (s + 1) % 2.
void MakeLevelledPair(CRawData& t, int nCat, int nCont);

/// A table as a reference tool reads it (the listings of tests/reference/impexp_text_numbers.sh).
struct SReferenceTable {
    std::vector<std::string> varNames;            ///< empty where the file has none
    std::vector<std::string> samNames;            ///< "" where the file has none
    std::vector<std::vector<std::string>> values; ///< per sample; "NA", "inf" or "-inf" for a blank cell
};
/// The tables of a listing by file name: per file a line "file\tV\tnames..." and a line
/// "file\tS\tsample name\tvalues..." per sample.
std::map<std::string, SReferenceTable> ReadReferenceTables(const std::string& path);
/// Expects the table to hold the reference's values (the float nearest each; a blank cell where the
/// reference has none or an infinity; for a text, the category level that reads so), its variable
/// names with bVarNames and its sample names with bSamNames.
void ExpectReferenceTable(const CRawData& t, const SReferenceTable& ref, bool bVarNames, bool bSamNames);

/// Limits this process's address space to what it uses now and 256 MB more, so that an allocation
/// of a size a file declares runs out instead of succeeding (for a child process of a death test).
void LimitAddressSpace();

/// Takes the text import dialog's proposal as shown, once, as a user who presses OK; keeps what
/// it showed.
class CProposalChooser : public CAsciiOptionsChooser {
public:
    bool ChooseImportOptions(CAsciiOptions& o, int nAttempt, const CAsciiOptions* pProposal) override
    {
        if (nAttempt > 0)
            return false;
        if (pProposal)
            o = *pProposal;
        shown = o;
        return true;
    }
    bool ChooseExportOptions(CAsciiOptions&, CScopeInfo&, std::string&, std::string&) override
    {
        return false;
    }
    std::optional<CAsciiOptions> shown;
};

/// The roads a text comes in by: a file imported, its bytes pasted, its bytes dropped.
enum class ETextRoad { FILE, PASTE, DROP };
inline constexpr ETextRoad kTextRoads[] = {ETextRoad::FILE, ETextRoad::PASTE, ETextRoad::DROP};
inline const char* TextRoadName(ETextRoad r)
{
    return r == ETextRoad::FILE ? "file" : r == ETextRoad::PASTE ? "paste" : "drop";
}

/// What one road made of a text.
struct STextRoadRun {
    int32_t nResult = IMPEXP_OK;
    std::string sStep; ///< the step before the import that refused the text, if one did
    std::unique_ptr<CRawData> table;
    std::vector<test::ScriptedHooks::Box> boxes;
    std::optional<CAsciiOptions> options; ///< the options the text was read with, where known
    SDecimalSignRecord signs;
};

/// The text of the file `path` read on a road on a desktop of the decimal sign `desktop`, every
/// box answered by its default button and the import dialog's proposal taken as shown: the file
/// imported, or its bytes pasted or dropped as the editor pastes and a drop lands (sized, back to
/// the start, the paste's dialog or the drop's questions, the target's check, the import).
STextRoadRun ReadTextOnRoad(const std::string& path, ETextRoad road, EDecimalSign desktop);

/// While it lives, the question of a text in a column of numbers is answered as a user who takes
/// its default: the texts become levels where levels are offered.
struct STextsAnsweredAsLevels {
    STextsAnsweredAsLevels()
    {
        ImportAskers().nonNumeric = [](bool, int32_t, bool bOffer) {
            SNonNumericAnswer a;
            a.bNewLevels = bOffer;
            return a;
        };
    }
    ~STextsAnsweredAsLevels() { ImportAskers() = {}; }
    STextsAnsweredAsLevels(const STextsAnsweredAsLevels&) = delete;
    STextsAnsweredAsLevels& operator=(const STextsAnsweredAsLevels&) = delete;
};

} // namespace ie_test
