#pragma once
// The list form of every name list of a matrix or a data table: one CName per vector, in index
// order, owned by the list.

#include "store/SmallRecords.h"

#include <memory>
#include <string>
#include <vector>

using CNameList = std::vector<std::unique_ptr<CName>>;

/// A new name holding `sText` cut to its first 39 characters (CName::SetName).
inline std::unique_ptr<CName> MakeName(const std::string& sText)
{
    auto p = std::make_unique<CName>();
    p->Initialize();
    p->SetName(sText);
    return p;
}

/// A deep copy of a name list (each copy holds at most 39 characters).
inline CNameList CopyNameList(const CNameList& src)
{
    CNameList out;
    out.reserve(src.size());
    for (const auto& p : src)
        out.push_back(std::make_unique<CName>(*p));
    return out;
}
