#pragma once
// Names kept together: CNameBlock holds many short texts one after another in one buffer, read by
// index and never changed once made, so tables of many rows can share them instead of holding a
// string each. A block may be deferred: it knows how many names it holds and reads their texts
// from their source when one is first asked for (or when RealizeDeferred is called). CNameColumn is the list
// of names of a table's rows: either a shared block (made in one pass over the source, copied by reference)
// or texts of its own; it reads like a vector of strings, and any change first takes the texts into its own
// hands.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CNameBlock {
public:
    CNameBlock() = default;
    explicit CNameBlock(const std::vector<std::string>& texts);
    CNameBlock(const CNameBlock&) = delete;
    CNameBlock& operator=(const CNameBlock&) = delete;
    /// A deferred source is read first.
    CNameBlock(CNameBlock&& o);
    CNameBlock& operator=(CNameBlock&& o);
    ~CNameBlock();

    /// A block of nNames names whose texts fill appends (Append, AppendStrings) when they are first
    /// needed; names it leaves out are empty.
    static std::shared_ptr<const CNameBlock> Deferred(size_t nNames, std::function<void(CNameBlock&)> fill);
    /// Reads the texts of every deferred block now (before their source changes).
    static void RealizeDeferred();
    /// Whether any block is deferred.
    static bool AnyDeferred() { return s_nDeferred.load(std::memory_order_acquire) > 0; }
    bool IsDeferred() const { return m_bDeferred.load(std::memory_order_acquire); }

    /// Room for nNames more names of nChars characters together.
    void Reserve(size_t nNames, size_t nChars);
    /// Adds a name at the end; std::length_error when the block would pass 4 GiB of characters.
    void Append(std::string_view s)
    {
        if (s.size() > kMaxChars - m_nChars)
            TooLong();
        if (m_nCharCap - m_nChars < s.size())
            GrowChars(s.size());
        if (m_nNames == m_nNameCap)
            GrowNames(1);
        if (!s.empty())
            std::memcpy(m_pChars.get() + m_nChars, s.data(), s.size());
        m_nChars += s.size();
        m_pEnds[++m_nNames] = static_cast<uint32_t>(m_nChars);
    }
    /// Append(get(i)) for i = 0 .. n - 1, get giving a const std::string&. A short text is moved
    /// as one fixed block of 16 characters (a string of capacity 15 or more holds that many).
    template <class Get>
    void AppendStrings(size_t n, const Get& get)
    {
        if (m_nNameCap - m_nNames < n)
            GrowNames(n);
        char* chars = m_pChars.get();
        size_t nChars = m_nChars, nRoom = m_nCharCap - m_nChars;
        uint32_t* ends = m_pEnds.get() + m_nNames;
        for (size_t i = 0; i < n; ++i) {
            const std::string& s = get(i);
            const size_t len = s.size();
            if (len < kShort && nRoom >= kShort && s.capacity() >= kShort - 1 &&
                nChars + kShort <= kMaxChars) {
                std::memcpy(chars + nChars, s.data(), kShort);
                nChars += len;
                nRoom -= len;
                *++ends = static_cast<uint32_t>(nChars);
                continue;
            }
            m_nChars = nChars;
            m_nNames = static_cast<size_t>(ends - m_pEnds.get());
            Append(std::string_view(s));
            chars = m_pChars.get();
            nChars = m_nChars;
            nRoom = m_nCharCap - m_nChars;
            ends = m_pEnds.get() + m_nNames;
        }
        m_nChars = nChars;
        m_nNames = static_cast<size_t>(ends - m_pEnds.get());
    }

    /// Adds the names of another block, in their order.
    void Append(const CNameBlock& o);

    size_t Size() const { return IsDeferred() ? m_nDeferredNames : m_nNames; }
    /// The characters of every name together.
    size_t Chars() const
    {
        Ready();
        return m_nChars;
    }
    bool Empty() const { return Size() == 0; }
    /// Name i (i < Size()); the view lasts as long as the block.
    std::string_view operator[](size_t i) const
    {
        Ready();
        return {m_pChars.get() + m_pEnds[i], m_pEnds[i + 1] - m_pEnds[i]};
    }

private:
    static constexpr size_t kMaxChars = UINT32_MAX;
    /// Names shorter than this are moved as a whole block of this many characters.
    static constexpr size_t kShort = 16;
    [[noreturn]] static void TooLong();
    void Ready() const
    {
        if (IsDeferred())
            Realize();
    }
    /// Reads a deferred block's texts (once, whoever asks first).
    void Realize() const;
    void RealizeLocked();
    void TakeFrom(CNameBlock& o) noexcept;
    /// Room for at least nMore more characters (and kShort beyond them).
    void GrowChars(size_t nMore);
    /// Room for at least nMore more names.
    void GrowNames(size_t nMore);

    std::unique_ptr<char[]> m_pChars;
    size_t m_nChars = 0, m_nCharCap = 0;
    /// Name i spans [m_pEnds[i], m_pEnds[i + 1]); m_nNameCap + 1 entries once any room is made.
    std::unique_ptr<uint32_t[]> m_pEnds;
    size_t m_nNames = 0, m_nNameCap = 0;
    /// A deferred block: its count and the reader of its texts.
    std::atomic<bool> m_bDeferred{false};
    size_t m_nDeferredNames = 0;
    std::function<void(CNameBlock&)> m_Fill;
    inline static std::atomic<size_t> s_nDeferred{0};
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
