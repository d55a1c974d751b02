#pragma once
// The reading frame of the instrument formats whose file is one table row (Guided Wave,
// Spectral, F3D): the chosen files that read and fit the first, the table sized for them, then
// each file's row written by its format's reader, which keeps only its header and layout.

#include "base/Assert.h"
#include "impexp/CellRange.h"
#include "impexp/SpectrumCommon.h"

#include <cstdint>
#include <string>
#include <vector>

/// What the readers of the one-row formats share: the ranges of the file being read, the text
/// of the last failure, and the steps around a file's own layout.
class CSpectrumRowReader {
public:
    /// The ranges of the whole table: nRows rows of nCols columns.
    void SetTable(int32_t nRows, int32_t nCols);
    /// The ranges of the file read next: its nSamples rows from nRow.
    void SetFileRows(int32_t nRow, int32_t nSamples, int32_t nCols);

    CCellRange m_DataRange, m_VarNameRange, m_SamNameRange;
    std::string m_sErrMsg;

protected:
    /// The file's bytes; false after reporting that it cannot be read.
    bool ReadData(const std::string& sFileName, std::string& text);
    /// The values into row nRow from column nFirstCol, a missing one as a blank; the focus on the
    /// data.
    static void PutValues(CImportInterface* p, int32_t nRow, int32_t nFirstCol, const std::vector<float>& v);
    /// The file name as the sample name (with bAddFileName) and the file's sample set over its
    /// rows; leaves the focus on the data.
    void PutSample(CImportInterface* p, const std::string& sName, int32_t nSamples, bool bAddFileName) const;
};

namespace spectrum {

/// The next line from pos: at most 253 characters, its LF dropped (a CR before it stays);
/// `pbCut` tells whether the line went on beyond the 253. False at the end of the text.
bool NextLine(const std::string& t, size_t& pos, std::string& line, bool* pbCut = nullptr);

} // namespace spectrum

/// Base of the one-row format handlers: the import frame their DoImportFile runs.
class CSpectrumRowsHandler : public CSpectrumImpExpHandler {
protected:
    /// Asks the chooser, keeps the files that read and fit the first (see spectrum::CollectFiles),
    /// sizes the table by `columns(files, choice, pTarget)` (which may ready the target before it
    /// is asked whether it can import), then reads the files one after another into their rows
    /// with `read(file, choice, &bFirstFile)`; stops at the first that fails. `sTag` names the
    /// caller in the check of the target.
    template <class File, class Reader, class Compatible, class Columns, class Read>
    int32_t ImportRows(const std::string& sFileName, CImportInterface* pTarget, const char* sTag, Reader& u,
                       Compatible compatible, bool bReportAll, Columns columns, Read read)
    {
        if (!VCHECK(pTarget != nullptr, sTag))
            return IMPEXP_FAILED;
        CSpectrumImportChoice choice;
        if (Choose(sFileName, choice) != IMPEXP_OK)
            return IMPEXP_NOTHING;
        std::vector<File> files;
        if (spectrum::CollectFiles(choice.asFiles, u, compatible, files, bReportAll) != IMPEXP_OK)
            return IMPEXP_FAILED;
        m_sProposedDocTitle = spectrum::BaseName(files.front().m_sFileName);
        const int32_t nCols = columns(static_cast<const std::vector<File>&>(files), choice, pTarget);
        u.SetTable(int32_t(files.size()), nCols);
        if (!pTarget->CanImport(u.m_DataRange, u.m_VarNameRange, u.m_SamNameRange))
            return IMPEXP_FAILED;
        pTarget->InitImport();
        CImportGuard guard(pTarget);
        bool bFirst = true;
        int32_t nRow = 0, r = IMPEXP_OK;
        for (const File& f : files) {
            u.SetFileRows(nRow, f.m_nNoOfSamples, nCols);
            r = read(f, choice, &bFirst);
            if (r != IMPEXP_OK)
                break;
            nRow += f.m_nNoOfSamples;
        }
        guard.Release();
        pTarget->ExitImport();
        return r;
    }
};
