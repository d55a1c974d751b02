#pragma once
// Helpers shared by the tests of sets, term selections and words.

#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace settest {

/// The tags of the internal-error reports recorded so far, in order.
inline std::vector<std::string> Tags(const test::ScriptedHooks& hooks)
{
    const std::string header = "supply the following information:\n\n";
    std::vector<std::string> tags;
    for (const std::string& text : hooks.internalErrors) {
        size_t start = text.find(header);
        start = start == std::string::npos ? 0 : start + header.size();
        const size_t end = text.find("\n(", start);
        tags.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return tags;
}

/// A set of the text's members.
inline CSet S(const char* text)
{
    return CSet(text);
}

/// The members of a set as a list of numbers.
inline std::vector<int32_t> Members(const CSet& set)
{
    std::vector<int32_t> out;
    set.FillArray(out);
    return out;
}

/// The term array of a set.
inline std::vector<uint32_t> Terms(const CSet& set)
{
    return set.GetVarInteractions().GetTermArray();
}

/// Gives a set the term array.
inline void SetTerms(CSet& set, std::initializer_list<uint32_t> terms)
{
    set.GetVarInteractions().GetTermArray().assign(terms);
}

using T = std::vector<uint32_t>;

} // namespace settest
