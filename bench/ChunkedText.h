#pragma once
// A generated text file of a bench, written in pieces of about a megabyte as it grows.

#include "platform/File.h"

#include <string>

namespace bench {

class CChunkedText {
public:
    explicit CChunkedText(const std::string& sPath)
        : m_file(sPath, plat::CFile::modeCreate | plat::CFile::modeWrite)
    {}
    /// The text not written yet, to append to.
    std::string& Text() { return m_s; }
    /// Writes what was appended once it is a megabyte or more.
    void Grown()
    {
        if (m_s.size() > (1 << 20))
            Flush();
    }
    /// Writes the rest and closes the file.
    void Close()
    {
        Flush();
        m_file.Close();
    }

private:
    void Flush()
    {
        m_file.Write(m_s.data(), m_s.size());
        m_s.clear();
    }
    plat::CFile m_file;
    std::string m_s;
};

} // namespace bench
