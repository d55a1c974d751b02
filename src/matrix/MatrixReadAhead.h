#pragma once
// Reading the value blocks of a native file ahead, while the rest of the file is read.

#include "platform/File.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKestStdFile;
class CKestFile;

/// While it lives, the largest value record of one open native file (floats, 8 MB and more) is
/// read on other threads into a new matrix block, and a memory matrix loaded from that same file
/// object on this thread takes that block for its record instead of reading it: after the same
/// checks, with the same bytes and the same failures. A block no matrix takes is freed. A file
/// whose record heads cannot be read, or that does not read from its descriptor, is read as
/// before. Made and ended on the loading thread, around the load, with the file open.
class CMatrixReadAhead {
public:
    /// `nThreads` read each block (0: up to four, as the cores allow).
    explicit CMatrixReadAhead(CKestStdFile& file, int nThreads = 0);
    ~CMatrixReadAhead();
    CMatrixReadAhead(const CMatrixReadAhead&) = delete;
    CMatrixReadAhead& operator=(const CMatrixReadAhead&) = delete;

    /// The threads a memory matrix reads its block with.
    static int DefaultThreads();

    /// How many blocks are being read ahead (none or one).
    size_t GetCount() const { return m_blocks.size(); }
    /// How many of them a matrix took.
    size_t GetTakenCount() const { return m_nTaken; }

    /// The block of the `n` floats at `nOffset` of `file`, once read, when a read-ahead of this
    /// thread has it (then the caller owns it); null otherwise. Throws what reading the bytes
    /// threw (the block is freed).
    static float* Take(const CKestFile& file, int64_t nOffset, int64_t n);

private:
    struct SBlock {
        float* p = nullptr;
        std::unique_ptr<plat::CBackgroundRead> read;
    };

    const CKestFile* m_pFile;
    CMatrixReadAhead* m_pOuter;
    std::vector<SBlock> m_blocks;
    size_t m_nTaken = 0;
};
