#pragma once
// Shared parts of the import library tests: a private copy of a built test library with its
// script, and an import target that records what it receives.

#include "impexp/ImportInterface.h"

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace udi_test {

/// A test library copied into a private folder (owner-only writable), driven by a script.
class Library {
public:
    explicit Library(const char* built, const std::string& name = "libtestudi.so");
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    /// The script the library reads (a log of its calls is always added).
    void Script(const std::string& text);
    /// The library's calls, one per line.
    std::vector<std::string> Calls() const;
    const std::string& Path() const { return m_path; }
    std::string Sha() const;
    test::TempDir dir;

private:
    std::string m_path;
};

/// Records InitImport, ExitImport, the ranges and every Put call as lines ("N1 0 2 Var 2",
/// "V 1 0 1.5", "B 0 2", "T 1 0 abc", "M 0 1" for the missing-value marker, "SET Spectra 6-105").
class RecordingTarget : public CImportInterface {
public:
    RecordingTarget() : CImportInterface(IMPORT_FILE) {}
    bool CanImport(const CCellRange& d, const CCellRange& v, const CCellRange& s) override;
    void InitImport() override;
    void ExitImport() override;
    bool PutValue(int32_t r, int32_t c, double v) override;
    bool PutText(int32_t r, int32_t c, const char* s) override;
    bool PutBool(int32_t, int32_t, bool) override { return true; }
    bool PutBlank(int32_t r, int32_t c) override;
    bool PutVarProps(int32_t, const CVarProps&) override { return true; }
    bool PutSamProps(int32_t, const CSamProps&) override { return true; }
    bool PutVarName(int32_t, const CName&) override { return true; }
    bool PutSamName(int32_t, const CName&) override { return true; }
    void PutSetUpdate(const CSet& s) override;
    void PutInstrParam(const char*) override {}
    bool refuse = false;
    std::vector<std::string> calls;
};

} // namespace udi_test
