#include "numeric/NameBlock.h"

#include <algorithm>
#include <stdexcept>

CNameBlock::CNameBlock(const std::vector<std::string>& texts)
{
    size_t nChars = 0;
    for (const std::string& s : texts)
        nChars += s.size();
    m_Ends.push_back(0);
    Reserve(texts.size(), nChars);
    for (const std::string& s : texts)
        Append(s);
}

void CNameBlock::Reserve(size_t nNames, size_t nChars)
{
    m_Ends.reserve(m_Ends.size() + nNames);
    m_Chars.reserve(m_Chars.size() + nChars);
}

void CNameBlock::TooLong()
{
    throw std::length_error("CNameBlock::Append: more than 4 GiB of names");
}

CNameColumn::CNameColumn(std::shared_ptr<const CNameBlock> pBlock) : m_pBlock(std::move(pBlock)) {}

CNameColumn::CNameColumn(const CNameColumn& o) : m_pBlock(o.m_pBlock)
{
    if (!m_pBlock)
        m_Texts = o.m_Texts;
}

CNameColumn& CNameColumn::operator=(const CNameColumn& o)
{
    if (this != &o) {
        m_pBlock = o.m_pBlock;
        m_bTexts = false;
        if (m_pBlock)
            m_Texts.clear();
        else
            m_Texts = o.m_Texts;
    }
    return *this;
}

CNameColumn& CNameColumn::operator=(std::vector<std::string> texts)
{
    m_pBlock.reset();
    m_bTexts = false;
    m_Texts = std::move(texts);
    return *this;
}

std::shared_ptr<const CNameBlock> CNameColumn::Block() const
{
    if (m_pBlock)
        return m_pBlock;
    return std::make_shared<const CNameBlock>(m_Texts);
}

const std::vector<std::string>& CNameColumn::Texts() const
{
    if (m_pBlock && !m_bTexts) {
        const CNameBlock& b = *m_pBlock;
        m_Texts.clear();
        m_Texts.reserve(b.Size());
        for (size_t i = 0; i < b.Size(); ++i)
            m_Texts.emplace_back(b[i]);
        m_bTexts = true;
    }
    return m_Texts;
}

std::vector<std::string>& CNameColumn::Own()
{
    if (m_pBlock) {
        Texts();
        m_pBlock.reset();
        m_bTexts = false;
    }
    return m_Texts;
}

void CNameColumn::swap(CNameColumn& o) noexcept
{
    m_pBlock.swap(o.m_pBlock);
    m_Texts.swap(o.m_Texts);
    std::swap(m_bTexts, o.m_bTexts);
}

bool operator==(const CNameColumn& a, const CNameColumn& b)
{
    if (a.m_pBlock && a.m_pBlock == b.m_pBlock)
        return true;
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a.View(i) != b.View(i))
            return false;
    return true;
}

bool operator==(const CNameColumn& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a.View(i) != b[i])
            return false;
    return true;
}
