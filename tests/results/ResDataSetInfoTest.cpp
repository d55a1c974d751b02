// The data-set record of a result: the design records it takes from a designed table and gives
// back to a table being rebuilt.

#include "results/ResDataSetInfo.h"
#include "base/Codes.h"
#include "datatable/RawDesignData.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A designed table whose file type the test sets.
class CDesignTable : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

void AddDesignRecords(CRawDesignData& t, const std::vector<std::string>& gen,
                      const std::vector<std::string>& conf,
                      const std::vector<std::pair<std::string, int32_t>>& refp)
{
    for (const auto& s : gen) {
        t.GetGenerators().push_back(std::make_unique<CGenerator>());
        t.GetGenerators().back()->SetText(s);
    }
    for (const auto& s : conf) {
        t.GetConfPattern().push_back(std::make_unique<CConfPattern>());
        t.GetConfPattern().back()->SetText(s);
    }
    for (const auto& [name, number] : refp) {
        t.GetRefPoints().push_back(std::make_unique<CRefPoint>());
        t.GetRefPoints().back()->SetName(name);
        t.GetRefPoints().back()->SetNumber(number);
    }
}

template <class List>
std::vector<std::string> Texts(const List& l)
{
    std::vector<std::string> out;
    for (const auto& p : l)
        out.push_back(p->GetText());
    return out;
}

std::vector<std::pair<std::string, int32_t>> Points(const CRefPointList& l)
{
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& p : l)
        out.emplace_back(p->GetName(), p->GetNumber());
    return out;
}

} // namespace

TEST(ResDataSetInfoTest, DesignRecordsAreCopiedIntoTheResultAndAppendedOnRestore)
{
    test::ScriptedHooks hooks;
    CDesignTable table;
    table.Initialize();
    table.SetFileTypeCode(FTC_DATA_DES_FRACFACTORIAL);
    AddDesignRecords(table, {"D=ABC", "E=ABD"}, {"A=BCD"}, {{"R1", 2}, {"R2", 3}});

    CResDataSetInfo info;
    info.Initialize();
    info.SetRawData(table);
    EXPECT_EQ(Texts(info.GetGenerators()), (std::vector<std::string>{"D=ABC", "E=ABD"}));
    EXPECT_EQ(Texts(info.GetConfPattern()), (std::vector<std::string>{"A=BCD"}));
    EXPECT_EQ(Points(info.GetRefPoints()),
              (std::vector<std::pair<std::string, int32_t>>{{"R1", 2}, {"R2", 3}}));
    EXPECT_EQ(info.GetNumRefSamReplicates(), 5);

    // A copy owns copies of the records; an assignment replaces the lists.
    CResDataSetInfo copy(info);
    EXPECT_EQ(Texts(copy.GetConfPattern()), (std::vector<std::string>{"A=BCD"}));
    EXPECT_NE(copy.GetGenerators()[0].get(), info.GetGenerators()[0].get());
    copy = info;
    EXPECT_EQ(Texts(copy.GetGenerators()), (std::vector<std::string>{"D=ABC", "E=ABD"}));
    EXPECT_EQ(Points(copy.GetRefPoints()), Points(info.GetRefPoints()));

    // The rebuilt table keeps the records it has and gets the result's after them.
    CDesignTable out;
    out.Initialize();
    out.SetFileTypeCode(FTC_DATA_DES_FRACFACTORIAL);
    AddDesignRecords(out, {"C=AB"}, {}, {{"R0", 1}});
    info.RestoreRawData(&out);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(Texts(out.GetGenerators()), (std::vector<std::string>{"C=AB", "D=ABC", "E=ABD"}));
    EXPECT_EQ(Texts(out.GetConfPattern()), (std::vector<std::string>{"A=BCD"}));
    EXPECT_EQ(Points(out.GetRefPoints()),
              (std::vector<std::pair<std::string, int32_t>>{{"R0", 1}, {"R1", 2}, {"R2", 3}}));
    // The result's records are its own copies.
    EXPECT_NE(out.GetGenerators()[1].get(), info.GetGenerators()[0].get());
    EXPECT_EQ(info.GetGenerators().size(), 2u);
}
