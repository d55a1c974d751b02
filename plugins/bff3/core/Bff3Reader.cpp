/*
 * Joins the chosen files into one table of samples by variables and hands it out through result
 * codes, with readers addressed by integer handles. A choice arrives through SetChoice, either
 * directly or from the chooser that ImportDataUI calls, and ImportData then reads the files. The
 * getters check the output pointer first, then that an import has succeeded, then the index.
 * Values stay in one block per file, and Value finds the block a sample belongs to.
 */
#include "plugins/bff3/core/Bff3Reader.h"

#include <cstring>
#include <mutex>

namespace bff3 {

namespace {

// Guards g_chooser, which is set and copied under it.
std::mutex g_lock;
FileChooser g_chooser;

// Cuts the text to bytes - 1 characters and always ends it with a zero: a name of 25 characters in
// a 20-byte buffer keeps 19. The caller's buffer must hold the full size, and bytes must be at
// least 1, or the subtraction wraps.
void Put(char* dst, const std::string& text, std::size_t bytes)
{
    const std::size_t n = std::min(text.size(), bytes - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

} // namespace

void SetFileChooser(FileChooser chooser)
{
    std::lock_guard lock(g_lock);
    g_chooser = std::move(chooser);
}

int32_t CBff3Reader::ImportDataUI()
{
    m_nSamples = m_nX = m_nIngredients = m_nSensors = 0;
    FileChooser chooser;
    {
        // The chooser is copied so that it runs without the lock. It may wait on a dialog for
        // long, and a call to SetFileChooser from inside it would otherwise block on this mutex.
        std::lock_guard lock(g_lock);
        chooser = g_chooser;
    }
    std::vector<CBff3FileInfo> chosen;
    bool bAdd = false;
    if (!chooser || !chooser(chosen, bAdd))
        return kNothing;
    SetChoice(std::move(chosen), bAdd);
    return ImportData();
}

void CBff3Reader::SetChoice(std::vector<CBff3FileInfo> chosen, bool bAddFileName)
{
    m_sampleNames.clear();
    m_variableNames.clear();
    m_bAddFileName = bAddFileName;
    // These counts come from the headers as listed; ImportData replaces them with what it reads.
    m_nSamples = m_nX = m_nIngredients = m_nSensors = 0;
    if (!chosen.empty()) {
        m_nX = chosen.front().nX;
        m_nIngredients = chosen.front().nIngredients;
        m_nSensors = chosen.front().nSensors;
    }
    for (const auto& f : chosen)
        m_nSamples += f.nSamples;
    m_files = std::move(chosen);
}

int32_t CBff3Reader::ImportData()
{
    if (m_files.empty())
        return kNoFile;
    // Cleared before reading, so a failure further down leaves the getters answering kNothing.
    // Results gather in locals and reach the members only after every file has been read.
    m_bImported = false;
    std::vector<std::string> sampleNames, variableNames;
    std::vector<std::vector<float>> values;
    std::vector<int32_t> fileSamples;
    int64_t total = 0;
    for (std::size_t k = 0; k < m_files.size(); ++k) {
        CBff3FileData d;
        // The first file is read with nothing to compare to; each later one is held against it.
        if (ReadData(m_files[k], m_bAddFileName, k == 0 ? nullptr : &m_files[0], d) != kOk)
            return kGeneral;
        // Summed in 64 bits, since the sum may pass the 32-bit range: two files of 1,500,000,000
        // samples make 3,000,000,000, above 2,147,483,647, and the import is refused.
        total += m_files[k].nSamples;
        if (total > 0x7fffffff)
            return kGeneral;
        // The joined table has one set of variable names, the first file's.
        if (k == 0)
            variableNames = std::move(d.variableNames);
        sampleNames.insert(sampleNames.end(), d.sampleNames.begin(), d.sampleNames.end());
        fileSamples.push_back(m_files[k].nSamples);
        values.push_back(std::move(d.values));
    }
    // The counts are those of the files as read now, not as they were listed.
    m_nX = m_files[0].nX;
    m_nIngredients = m_files[0].nIngredients;
    m_nSensors = m_files[0].nSensors;
    m_nSamples = static_cast<int32_t>(total);
    m_sampleNames = std::move(sampleNames);
    m_variableNames = std::move(variableNames);
    m_values = std::move(values);
    m_fileSamples = std::move(fileSamples);
    m_bImported = true;
    return kOk;
}

int32_t CBff3Reader::Count(int32_t* pn, int32_t n) const
{
    // A null pointer is reported even when nothing is imported. On either error the caller's
    // number is left unchanged.
    if (!pn)
        return kNullAddress;
    if (!m_bImported)
        return kNothing;
    *pn = n;
    return kOk;
}

int32_t CBff3Reader::GetNumberOfSamples(int32_t* pn)
{
    return Count(pn, m_nSamples);
}

int32_t CBff3Reader::GetNumberOfVariables(int32_t* pn)
{
    return Count(pn, m_nIngredients + m_nSensors + m_nX);
}

int32_t CBff3Reader::GetNumberOfSpectraVars(int32_t* pn)
{
    return Count(pn, m_nX);
}

int32_t CBff3Reader::GetNumberOfIngredientsVars(int32_t* pn)
{
    return Count(pn, m_nIngredients);
}

int32_t CBff3Reader::GetNumberOfSensorVars(int32_t* pn)
{
    return Count(pn, m_nSensors);
}

int32_t CBff3Reader::GetVariableName(int32_t index, char* pszName)
{
    if (!pszName)
        return kNullAddress;
    if (!m_bImported)
        return kNothing;
    if (index < 0 || static_cast<std::size_t>(index) >= m_variableNames.size())
        return kRange;
    Put(pszName, m_variableNames[static_cast<std::size_t>(index)], kNameBytes);
    return kOk;
}

int32_t CBff3Reader::GetSampleName(int32_t index, char* pszName)
{
    if (!pszName)
        return kNullAddress;
    if (!m_bImported)
        return kNothing;
    if (index < 0 || static_cast<std::size_t>(index) >= m_sampleNames.size())
        return kRange;
    Put(pszName, m_sampleNames[static_cast<std::size_t>(index)], kNameBytes);
    return kOk;
}

int32_t CBff3Reader::GetData(int32_t nSam, int32_t nVar, char* pszValue)
{
    if (!pszValue)
        return kNullAddress;
    if (!m_bImported)
        return kNothing;
    if (nSam < 0 || nSam >= m_nSamples || nVar < 0 || nVar >= m_nIngredients + m_nSensors + m_nX)
        return kRange;
    Put(pszValue, ValueText(Value(nSam, nVar), kValueBytes), kValueBytes);
    return kOk;
}

// Walks the files until the one holding nSam, then indexes its block row by row. With files of 3
// and 2 samples and 4 variables, sample 4 and variable 1 fall in the second file, at (4 - 3) * 4 +
// 1 = 5. A sample past the last file gives kMissing. The 64-bit width keeps the product from
// overflowing.
float CBff3Reader::Value(int32_t nSam, int32_t nVar) const
{
    const int64_t width = static_cast<int64_t>(m_nIngredients) + m_nSensors + m_nX;
    int64_t before = 0;
    for (std::size_t f = 0; f < m_fileSamples.size(); ++f) {
        if (nSam < before + m_fileSamples[f])
            return m_values[f][static_cast<std::size_t>((nSam - before) * width + nVar)];
        before += m_fileSamples[f];
    }
    return kMissing;
}

// --- handles ------------------------------------------------------------------------------------

int32_t CHandleTable::Add(std::unique_ptr<CUDIReader> pReader)
{
    if (m_entries.empty())
        m_entries.resize(50);
    // The search starts at 1 because Get refuses handle 0. The lowest free entry is reused, so the
    // number of a closed handle can come back for another reader. The first 49 readers get 1 to
    // 49; the next one grows the table to 150 entries and gets 50.
    for (std::size_t i = 1; i < m_entries.size(); ++i)
        if (m_entries[i].kind == 0) {
            m_entries[i].kind = 1;
            m_entries[i].reader = std::move(pReader);
            return static_cast<int32_t>(i);
        }
    const uint64_t old = m_entries.size();
    if (old + 100 > kMaxEntries)
        throw CErrCodeUDIException(kTableFull);
    m_entries.resize(static_cast<std::size_t>(old + 100));
    m_entries[old].kind = 1;
    m_entries[old].reader = std::move(pReader);
    return static_cast<int32_t>(old);
}

CUDIReader& CHandleTable::Get(int32_t handle) const
{
    // The cast turns a negative handle into a number above kMaxEntries, -1 into 4294967295, so one
    // comparison refuses both ends. The returned reference survives growth of the table, which
    // moves the pointers and not the readers, but ends with Close.
    if (handle == 0 || static_cast<uint32_t>(handle) >= Count())
        throw CErrCodeUDIException(kBadHandle);
    const Entry& e = m_entries[static_cast<std::size_t>(handle)];
    if (e.kind != 1)
        throw CErrCodeUDIException(kBadHandle);
    if (!e.reader)
        throw CErrCodeUDIException(kNoReader);
    return *e.reader;
}

void CHandleTable::Close(int32_t handle)
{
    // Called for its checks: a bad handle throws here, before the entry is touched.
    Get(handle);
    Entry& e = m_entries[static_cast<std::size_t>(handle)];
    e.kind = 0;
    // The reader is deleted as this local goes out of scope, when its entry is already free and
    // empty.
    std::unique_ptr<CUDIReader> reader = std::move(e.reader);
}

} // namespace bff3
