/*
 * Builds the small continuous tables the sheet tests run on, either from values in memory or from
 * a CSV file whose rows are turned into column order before they go to the same builder.
 */
#include "PcaRegFixture.h"

#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "support/ContinuousTable.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace pcareg_test {

std::unique_ptr<CRawData> MakeTable(int nSams, int nVars, const std::vector<float>& values)
{
    auto t = test::ContinuousTable(test::Numbered("V", nVars), nSams, values);
    t->SetupVarDataBufs();
    return t;
}

std::vector<std::vector<double>> ReadCsv(const std::string& sPath)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(sPath);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> r;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) {
            // from_chars does not skip leading blanks, so they are stepped over here. A blank or
            // unreadable cell becomes 0 and keeps its column.
            const size_t b = cell.find_first_not_of(' ');
            double d = 0.0;
            if (b != std::string::npos)
                std::from_chars(cell.data() + b, cell.data() + cell.size(), d);
            r.push_back(d);
        }
        if (!r.empty())
            rows.push_back(r);
    }
    return rows;
}

std::unique_ptr<CRawData> ReferenceTable(const std::string& sDataDir)
{
    const auto rows = ReadCsv(sDataDir + "/table_30x9.csv");
    // The row count is tested first, so rows[0] exists when its width is read.
    if (rows.size() != 30 || rows[0].size() != 9)
        return nullptr;
    std::vector<float> v;
    for (size_t c = 0; c < 9; ++c)
        for (const auto& r : rows)
            v.push_back(static_cast<float>(r.at(c)));
    return MakeTable(30, 9, v);
}

} // namespace pcareg_test
