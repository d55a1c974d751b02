/*
 * Connects the tests with the test library and records what an import delivers. The library is
 * steered through files: Script writes the instructions and names them in an environment variable,
 * and Calls reads back the log. That variable belongs to the whole process, so the Library that
 * last wrote a script is the one in effect.
 */
#include "UdiSupport.h"

#include "base/MissingValue.h"
#include "sets/Set.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/plughost/Loader.h"

namespace fs = std::filesystem;

namespace udi_test {

Library::Library(const char* built, const std::string& name)
{
    fs::path dst = dir.path() / "lib" / name;
    fs::create_directories(dst.parent_path());
    // The modes are set explicitly so that they do not depend on the umask or on the mode of the
    // built file.
    chmod(dir.path().c_str(), 0755);
    chmod(dst.parent_path().c_str(), 0755);
    fs::copy_file(built, dst, fs::copy_options::overwrite_existing);
    chmod(dst.c_str(), 0644);
    m_path = dst.string();
    Script("");
}

Library::~Library()
{
    // The script lies in dir, which is destroyed right after this body, so the variable must not
    // go on naming it.
    unsetenv("VELT_TESTUDI_SCRIPT");
}

void Library::Script(const std::string& text)
{
    const std::string path = dir.File("script.txt");
    std::ofstream(path) << "log " << dir.File("calls.log") << "\n" << text;
    setenv("VELT_TESTUDI_SCRIPT", path.c_str(), 1);
    // Removing the log makes Calls report only what happened since the latest script. A log that
    // does not exist yet is no error here.
    fs::remove(dir.File("calls.log"));
}

std::vector<std::string> Library::Calls() const
{
    std::vector<std::string> v;
    // If the library was never called there is no log, the stream does not open and the result is
    // empty.
    std::ifstream in(dir.File("calls.log"));
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

std::string Library::Sha() const
{
    return plughost::FileSha256(m_path);
}

namespace {

std::string Range(const char* k, const CCellRange& r)
{
    std::ostringstream o;
    o << k << " " << r.m_nFirstRow << "-" << r.m_nLastRow << " " << r.m_nFirstCol << "-" << r.m_nLastCol;
    return o.str();
}

} // namespace

bool RecordingTarget::CanImport(const CCellRange& d, const CCellRange& v, const CCellRange& s)
{
    calls.push_back(Range("RD", d) + " " + Range("RV", v) + " " + Range("RS", s));
    return !refuse;
}

void RecordingTarget::InitImport()
{
    m_bImportStarted = true;
    calls.push_back("INIT");
}

void RecordingTarget::ExitImport()
{
    m_bImportStarted = false;
    calls.push_back("EXIT");
}

bool RecordingTarget::PutValue(int32_t r, int32_t c, double v)
{
    std::ostringstream o;
    // Compared as float, so a marker that was widened to double on its way is still recognised.
    if (static_cast<float>(v) == fMissing)
        o << "M " << r << " " << c;
    else
        o << "V " << r << " " << c << " " << v;
    calls.push_back(o.str());
    return true;
}

bool RecordingTarget::PutText(int32_t r, int32_t c, const char* s)
{
    // Names arrive through the same call as text cells; only the current focus tells them apart. A
    // null text is recorded as empty.
    const char* k = m_nFocus == FOCUS_VARNAMES ? "N1" : m_nFocus == FOCUS_SAMNAMES ? "N2" : "T";
    calls.push_back(std::string(k) + " " + std::to_string(r) + " " + std::to_string(c) + " " + (s ? s : ""));
    return true;
}

bool RecordingTarget::PutBlank(int32_t r, int32_t c)
{
    calls.push_back("B " + std::to_string(r) + " " + std::to_string(c));
    return true;
}

void RecordingTarget::PutSetUpdate(const CSet& s)
{
    calls.push_back("SET " + s.GetSetName() + " " + s.GetIntervalString() + " type " +
                    std::to_string(s.GetSetType()) + " spectra " + std::to_string(s.GetSpectraFlag()));
}

} // namespace udi_test
