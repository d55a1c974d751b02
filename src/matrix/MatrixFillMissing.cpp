// Filling missing values of a selection through the fill-missing library, and transposition of a
// one-plane matrix.

#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "matrix/FillMissingInterface.h"
#include "matrix/Matrix.h"
#include "matrix/PretreatFrame.h"
#include "matrix/PretreatKernels.h"
#include "numeric/Msg.h"
#include "sets/Set.h"
#include "store/KestFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

using namespace pretreat;

namespace {

constexpr const char* kFillFailed = "Fill Missing failed";

// True when the two blocks differ in any element (compared bit for bit, so that a filled NaN or
// a changed sign of zero counts as a change).
bool BlocksDiffer(const float* a, const float* b, size_t n)
{
    return std::memcmp(a, b, n * sizeof(float)) != 0;
}

} // namespace

// ---- filling missing values -----------------------------------------------------------------

int32_t CMatrix::FillMissing(const CSet& ArCols, const CSet& ArRows, int32_t AnPln, int32_t AnMethod,
                             int32_t AbScaleData, int32_t /*AbCenterData*/)
{
    // Nothing is taken for changed until a fill has been written.
    SetFillChanged(false);
    try {
        CSelectionBlock work(*this, ArCols, ArRows, AnPln);
        if (!work.Load(true))
            return PRETREAT_REFUSED;
        const int32_t nRows = work.Rows(), nCols = work.Cols();
        std::vector<float> filled;
        const int32_t nStatus =
            fillmissing::RunFillMissing(work.Data(), nRows, nCols, AnMethod, AbScaleData == 1, true, filled);
        if (nStatus != VeltFillMissingNs::kFillMissingOk) {
            ExclamationMsg("%s\n\n%s", fillmissing::StatusText(nStatus), kFillFailed);
            return nStatus;
        }
        const size_t n = size_t(nRows) * size_t(nCols);
        if (!BlocksDiffer(work.Data(), filled.data(), n))
            return PRETREAT_DONE;
        std::copy(filled.begin(), filled.end(), work.Data());
        work.Store();
        SetFillChanged(true);
        return PRETREAT_DONE;
    } catch (const std::exception& e) {
        ReportCaughtException(kFillFailed, e);
    } catch (...) {
        ReportCaughtException(kFillFailed, std::current_exception());
    }
    return PRETREAT_EXCEPTION;
}

// ---- transposition --------------------------------------------------------------------------

int32_t CMatrix::Transpose()
{
    if (!VCHECK(!IsEmpty(), "CMatrix::Transpose-1") || !VCHECK(m_nDepth == 1, "CMatrix::Transpose-2") ||
        !VCHECK(m_nDataStorage != MDS_DATAFILE, "CMatrix::Transpose-3"))
        return PRETREAT_REFUSED;
    const int32_t W = m_nWidth, H = m_nHeight;
    const int64_t n = int64_t(W) * H;

    if (m_nDataStorage == MDS_MEMORY) {
        if (!m_pDataBuf)
            return PRETREAT_REFUSED;
        // Stored as nRows x nCols column-major: columns of H under SEQ_COLUMNVISE, rows of W
        // under SEQ_ROWVISE.
        const int64_t nLead = m_nDataSequence == SEQ_COLUMNVISE ? H : W;
        const int64_t nOther = n / nLead;
        float* pNew = nullptr;
        if (n <= INMEMORY_LIMIT) {
            try {
                pNew = AllocDataBuf(n);
            } catch (const CMemoryException&) {
                pNew = nullptr;
            }
        }
        if (pNew) {
            for (int64_t c = 0; c < nOther; ++c)
                for (int64_t r = 0; r < nLead; ++r)
                    pNew[c + nOther * r] = m_pDataBuf[r + nLead * c];
            ReleaseDataBuf();
            m_pDataBuf = pNew;
            m_bOwnsDataBuf = true;
        } else {
            // One block only: the elements move to their transposed places within it.
            pretreat::TransposeInPlace(m_pDataBuf, nLead, nOther);
        }
    } else if (m_nDataStorage == MDS_SCRATCHFILE) {
        // The transposed numbers go to a new scratch file; the old one is let go only when the
        // new one is complete.
        std::string sNewPath;
        std::shared_ptr<CKestFile> pNewFile;
        CreateScratchFile(n, sNewPath, pNewFile);
        try {
            // Each new line is one old row (SEQ_COLUMNVISE) or one old column (SEQ_ROWVISE).
            const bool bColumnWise = m_nDataSequence == SEQ_COLUMNVISE;
            const int32_t nLines = bColumnWise ? H : W;
            const int32_t nLength = bColumnWise ? W : H;
            std::vector<float> line = WorkVector<float>(nLength);
            pNewFile->Seek(0, plat::CFile::begin);
            for (int32_t k = 0; k < nLines; ++k) {
                if (bColumnWise)
                    CopyRowVector(line.data(), m_nStartRow + k, nullptr, m_nStartPln);
                else
                    CopyColVector(line.data(), m_nStartCol + k, nullptr, m_nStartPln);
                pNewFile->Write(line.data(), size_t(nLength) * sizeof(float));
            }
        } catch (...) {
            CKestFile::SmartClose(pNewFile);
            std::remove(sNewPath.c_str());
            throw;
        }
        ReleaseFile();
        m_pFileBuf = std::move(pNewFile);
        m_sFileName = std::move(sNewPath);
        m_nFileOffset = 0;
    } else {
        VCHECK_EXPR(false, "FALSE", "CMatrix::Transpose-4");
        return PRETREAT_REFUSED;
    }

    // Each name list stays with its vectors.
    std::swap(m_ColNames, m_RowNames);
    m_nWidth = H;
    m_nHeight = W;
    return PRETREAT_DONE;
}
