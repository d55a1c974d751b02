#pragma once
// Names kept together: CNameBlock holds many short texts one after another in one buffer, read by
// index and never changed once made, so tables of many rows can share them instead of holding a
// string each. CNameColumn is the list of names of a table's rows: either a shared block (made in
// one pass over the source, copied by reference) or texts of its own; it reads like a vector of
// strings, and any change first takes the texts into its own hands.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CNameBlock {
public:
    CNameBlock() { m_Ends.push_back(0); }
    explicit CNameBlock(const std::vector<std::string>& texts);

    /// Room for nNames names of nChars characters together.
    void Reserve(size_t nNames, size_t nChars);
    /// Adds a name at the end; std::length_error when the block would pass 4 GiB of characters.
    void Append(std::string_view s)
    {
        if (s.size() > kMaxChars - m_Chars.size())
            TooLong();
        m_Chars.append(s);
        m_Ends.push_back(static_cast<uint32_t>(m_Chars.size()));
    }

    size_t Size() const { return m_Ends.size() - 1; }
    bool Empty() const { return Size() == 0; }
    /// Name i (i < Size()); the view lasts as long as the block.
    std::string_view operator[](size_t i) const
    {
        return {m_Chars.data() + m_Ends[i], m_Ends[i + 1] - m_Ends[i]};
    }

private:
    static constexpr size_t kMaxChars = UINT32_MAX;
    [[noreturn]] static void TooLong();

    std::string m_Chars;
    std::vector<uint32_t> m_Ends; ///< name i spans [m_Ends[i], m_Ends[i + 1])
};

class CNameColumn {
public:
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = std::vector<std::string>::iterator;
    using value_type = std::string;

    CNameColumn() = default;
    CNameColumn(std::vector<std::string> texts) : m_Texts(std::move(texts)) {}
    CNameColumn(std::initializer_list<std::string> texts) : CNameColumn(std::vector<std::string>(texts)) {}
    /// The names of a shared block (null: none).
    explicit CNameColumn(std::shared_ptr<const CNameBlock> pBlock);
    /// A copy shares the block (the strings read from it stay behind).
    CNameColumn(const CNameColumn& o);
    CNameColumn& operator=(const CNameColumn& o);
    CNameColumn(CNameColumn&& o) noexcept = default;
    CNameColumn& operator=(CNameColumn&& o) noexcept = default;
    CNameColumn& operator=(std::vector<std::string> texts);
    CNameColumn& operator=(std::initializer_list<std::string> texts)
    {
        return *this = std::vector<std::string>(texts);
    }

    size_t size() const { return m_pBlock ? m_pBlock->Size() : m_Texts.size(); }
    bool empty() const { return size() == 0; }
    /// Name i (i < size()) without making its string.
    std::string_view View(size_t i) const { return m_pBlock ? (*m_pBlock)[i] : std::string_view(m_Texts[i]); }
    /// The names as a block: the shared one, or a new block of the own texts.
    std::shared_ptr<const CNameBlock> Block() const;

    /// Read access as a vector: a shared block's names are made into strings on the first call
    /// (kept until a change; not safe to call from two threads at once).
    const std::string& operator[](size_t i) const { return Texts()[i]; }
    const std::vector<std::string>& Texts() const;
    const_iterator begin() const { return Texts().begin(); }
    const_iterator end() const { return Texts().end(); }
    operator std::vector<std::string>() const { return Texts(); }

    /// Changes: the column holds its own texts from then on.
    std::string& operator[](size_t i) { return Own()[i]; }
    iterator begin() { return Own().begin(); }
    iterator end() { return Own().end(); }
    std::string* data() { return Own().data(); }
    void push_back(std::string s) { Own().push_back(std::move(s)); }
    void clear() { Own().clear(); }
    void resize(size_t n) { Own().resize(n); }
    void assign(size_t n, const std::string& s) { Own().assign(n, s); }
    void swap(CNameColumn& o) noexcept;

    friend bool operator==(const CNameColumn& a, const CNameColumn& b);
    friend bool operator==(const CNameColumn& a, const std::vector<std::string>& b);

private:
    std::vector<std::string>& Own();

    /// The names when set; null: the column's own texts.
    std::shared_ptr<const CNameBlock> m_pBlock;
    /// Own texts, or with a block its names once read as strings (m_bTexts).
    mutable std::vector<std::string> m_Texts;
    mutable bool m_bTexts = false;
};
