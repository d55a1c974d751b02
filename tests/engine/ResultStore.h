/*
 * Takes copies of the matrices the engine saves and hands them back when a later run reads a
 * stored model. Saving and loading act on different stores: SaveResultMatrix writes into the
 * running store itself, while the Load functions read from the store that OpenModel picked out of
 * models, so a load needs an open model. The expansion functions share one routine that appends
 * product columns behind the main X columns. Failed checks are reported through VCHECK and then
 * end in CInternErrException. MakeModelImage stands apart and packs header fields into the byte
 * layout that the exports read.
 */
#pragma once
// The tests' own result store: a running analysis for the engine's callbacks that keeps every
// result matrix in memory by id and plane, holds other stores as its stored models, and builds
// interaction and square columns from a list of terms. Used by the engine tests and the
// command-line driver.

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "engine/EngineHost.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// One plane of a stored matrix.
struct SBlock {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<float> v; ///< rows x cols, column-major
    // Both indices count from 0 and are not range-checked. With rows = 3, at(1, 2) reads element 1
    // + 2 * 3 = 7.
    float at(int32_t r, int32_t c) const { return v[static_cast<size_t>(r) + static_cast<size_t>(c) * rows]; }
};

/// True for the result matrices whose rows count components from 0.
inline bool RowsFromZero(int32_t id)
{
    // An id outside this set counts its rows from 1, and At and the Load functions shift by that
    // amount. A wrong entry moves the matrix by one row.
    return (id >= 11 && id <= 24) || id == 35 || id == 36;
}

/// True for the result matrices whose planes count from 0.
inline bool PlanesFromZero(int32_t id)
{
    return id == 37 || id == 38;
}

/// True for the result matrices stored as several planes.
inline bool HasPlanes(int32_t id)
{
    // An id that is not listed is filed under plane 1 whatever plane the caller names, so a second
    // plane would replace the first.
    static const int32_t ids[] = {25, 37, 38, 39, 40, 41,  42,  43,  44,  45,  46, 50,
                                  51, 86, 87, 90, 96, 104, 107, 108, 109, 110, 111};
    for (int32_t i : ids)
        if (i == id)
            return true;
    return false;
}

class CResultStore : public CEngineAnalysis {
public:
    explicit CResultStore(int32_t ftc = FTC_RES_PLS1) : m_nFtc(ftc) {}

    // --- contents ---
    std::map<int32_t, std::map<int32_t, SBlock>> matrices; ///< id -> plane -> block
    // Skipped saves are recorded too, which makes the size of this list the running number that
    // failSaveAt is compared with.
    std::vector<std::pair<int32_t, int32_t>> saves;        ///< (id, plane) in order of storing
    std::vector<SObjWarning> warnings;
    std::vector<int32_t> truncations;
    std::vector<int32_t> rotationPCs;

    // --- set-up ---
    int32_t m_nFtc;
    int32_t m_nMainX = 0;                           ///< used main X variables
    std::vector<std::pair<int32_t, int32_t>> terms; ///< interaction (i, j) and square (i, i) terms, from 1
    std::vector<int32_t> skipIds;                   ///< ids a reduced model size does not keep
    int32_t failSaveAt = -1;                        ///< the n-th save (from 0) throws a file error
    size_t warningCapacity = 100000;
    // Plain pointers that the store does not own; the models must outlive their use here. The
    // engine counts them from 1.
    std::vector<CResultStore*> models; ///< stored models, for prediction and classification
    std::vector<int32_t> sampleCodes;  ///< run codes of this store used as a model
    bool eventsApply = true;

    bool Has(int32_t id, int32_t plane = 1) const
    {
        auto it = matrices.find(id);
        if (it == matrices.end())
            return false;
        // The plane argument plays no part for an id without planes.
        if (!HasPlanes(id))
            return !it->second.empty();
        return it->second.count(plane) != 0;
    }
    const SBlock& Get(int32_t id, int32_t plane = 1) const
    {
        // A missing id or plane throws std::out_of_range from at. The reference stays valid while
        // the map entry exists, but saving the same id and plane again changes the block behind
        // it.
        const auto& planes = matrices.at(id);
        if (!HasPlanes(id))
            return planes.begin()->second;
        return planes.at(plane);
    }
    /// Element (r, c) with rows counted as the matrix counts them (from 0 or 1) and columns from 1.
    float At(int32_t id, int32_t r, int32_t c, int32_t plane = 1) const
    {
        // For id 11 row 0 is the first row and for id 2 row 1 is; both become index 0 in the
        // block.
        return Get(id, plane).at(r - (RowsFromZero(id) ? 0 : 1), c - 1);
    }

    // --- CEngineAnalysis ---
    int32_t GetFileTypeCode() const override { return m_nFtc; }

    void SaveResultMatrix(int32_t id, const float* data, int32_t ldRows, int32_t ldCols, int32_t rows,
                          int32_t cols, int32_t plane) override
    {
        std::string tag = "CResData::SaveResultMatrix(" + std::to_string(id) + ")-";
        // The second check runs only if the first holds, so one bad call gives one report, and its
        // tag ends in the number of the failed check.
        if (!VCHECK(cols >= 1 && cols <= ldCols, (tag + "1").c_str()) ||
            !VCHECK(rows >= 1 && rows <= ldRows, (tag + "2").c_str()))
            throw CInternErrException();
        // The throw comes before the save is recorded, so the count stays at failSaveAt and later
        // saves fail as well.
        if (failSaveAt >= 0 && static_cast<int32_t>(saves.size()) == failSaveAt)
            throw CFileException(CFileException::diskFull, -1);
        // Recorded before the skip test, so the order of saves reads the same whether or not
        // matrices are kept.
        saves.emplace_back(id, plane);
        for (int32_t s : skipIds)
            if (s == id)
                return;
        SBlock b;
        b.rows = rows;
        b.cols = cols;
        b.v.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        // Source columns lie ldRows apart, while the block is packed to its own rows. With ldRows
        // = 5 and rows = 2, element (1, 1) moves from index 6 to index 3.
        for (int32_t c = 0; c < cols; ++c)
            for (int32_t r = 0; r < rows; ++r)
                b.v[static_cast<size_t>(r) + static_cast<size_t>(c) * rows] =
                    data[static_cast<size_t>(r) + static_cast<size_t>(c) * ldRows];
        matrices[id][HasPlanes(id) ? plane : 1] = std::move(b);
    }

    void OpenModel(int32_t model) override
    {
        std::string tag = "CResModelData::OpenModel(" + std::to_string(model) + ")-";
        // Models do not nest: each open has to be closed before the next one.
        if (!VCHECK(m_pCur == nullptr, (tag + "1").c_str()) || !VCHECK(model >= 1, (tag + "2").c_str()) ||
            !VCHECK(model <= static_cast<int32_t>(models.size()), (tag + "3").c_str()))
            throw CInternErrException();
        m_pCur = models[static_cast<size_t>(model - 1)];
    }
    void CloseModel() override { m_pCur = nullptr; }

    void LoadResultMatrix(int32_t id, float* buffer, int32_t /*rowCount*/, int32_t /*colCount*/,
                          int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol, int32_t plane,
                          bool, bool, bool) override
    {
        std::string tag = "CResData::GetCompactMatrix(" + std::to_string(id) + ")-";
        if (!VCHECK(m_pCur != nullptr && m_pCur->matrices.count(id), (tag + "1").c_str()))
            throw CInternErrException();
        const auto& planes = m_pCur->matrices.at(id);
        // An unknown plane of a matrix with planes throws std::out_of_range here rather than
        // CInternErrException.
        const SBlock& b = HasPlanes(id) ? planes.at(plane) : planes.begin()->second;
        int32_t r0 = RowsFromZero(id) ? 0 : 1;
        // A matrix of one row answers whatever row range is asked with that row. The range shrinks
        // to one, so ld becomes 1 and the buffer gets a single value per column. One-column
        // matrices are treated likewise below.
        if (b.rows == 1) {
            firstRow = lastRow = r0;
        }
        if (b.cols == 1)
            firstCol = lastCol = 1;
        // The row limits move with r0: four rows are rows 0 to 3 for id 11, but 1 to 4 for id 2.
        if (!VCHECK(firstRow >= r0 && lastRow >= firstRow && lastRow - r0 < b.rows, (tag + "2").c_str()) ||
            !VCHECK(firstCol >= 1 && lastCol >= firstCol && lastCol <= b.cols, (tag + "3").c_str()))
            throw CInternErrException();
        // The buffer is packed to the requested range, and the caller's row and column counts are
        // ignored. For rows 2 to 4, ld is 3, and row 3 of the second requested column lands at 1 +
        // 1 * 3 = 4.
        int32_t ld = lastRow - firstRow + 1;
        for (int32_t c = firstCol; c <= lastCol; ++c)
            for (int32_t r = firstRow; r <= lastRow; ++r)
                buffer[static_cast<size_t>(r - firstRow) + static_cast<size_t>(c - firstCol) * ld] =
                    b.at(r - r0, c - 1);
    }

    void LoadResultMatrixDim(int32_t id, int32_t& firstRow, int32_t& lastRow, int32_t& firstCol,
                             int32_t& lastCol, int32_t& firstPlane, int32_t& lastPlane) override
    {
        if (!VCHECK(m_pCur != nullptr && m_pCur->matrices.count(id),
                    ("CResPxxData::LoadResultMatrixDim(" + std::to_string(id) + ")-1").c_str()))
            throw CInternErrException();
        const auto& planes = m_pCur->matrices.at(id);
        // The size of the lowest plane is reported for the whole matrix.
        const SBlock& b = planes.begin()->second;
        int32_t r0 = RowsFromZero(id) ? 0 : 1;
        firstRow = r0;
        lastRow = r0 + b.rows - 1;
        firstCol = 1;
        lastCol = b.cols;
        // The map is sorted by plane, so its ends are the lowest and highest plane stored; a gap
        // between them does not show.
        firstPlane = planes.begin()->first;
        lastPlane = planes.rbegin()->first;
    }

    void GetSampleRunCodes(int32_t* codes, int32_t count, bool) override
    {
        if (!VCHECK(m_pCur != nullptr && count == static_cast<int32_t>(m_pCur->sampleCodes.size()),
                    "CResModelData::GetSampleRunCodes-2"))
            throw CInternErrException();
        std::memcpy(codes, m_pCur->sampleCodes.data(), sizeof(int32_t) * static_cast<size_t>(count));
    }

    bool ApplyModelEvents(float*, int32_t, int32_t, int32_t) override { return eventsApply; }

    bool IssueObjWarning(const SObjWarning& w) override
    {
        // A full store drops the warning and says so by returning false. Setting warningCapacity
        // low lets a test reach that answer.
        if (warnings.size() >= warningCapacity)
            return false;
        warnings.push_back(w);
        return true;
    }
    void TruncateModel(int32_t nPCs) override { truncations.push_back(nPCs); }
    void SetRotationPCs(int32_t nPCs) override { rotationPCs.push_back(nPCs); }

    int32_t GetNumUsedXVar() const override { return m_nMainX + static_cast<int32_t>(terms.size()); }
    int32_t GetNumUsedMainXVar() const override { return m_nMainX; }
    int32_t GetNumTerms() const override
    {
        // The open model comes first, then the first stored model, then this store. ExpandFromThis
        // chooses the same way, and the two must agree or the caller's column count will not fit
        // the terms filled in.
        const CResultStore* s = m_pCur ? m_pCur : (models.empty() ? this : models.front());
        return static_cast<int32_t>(s->terms.size());
    }

    SExpandedX ExpandQuadratic(const float* xMain, int32_t n, int32_t m0,
                               const std::vector<int32_t>& sel) override
    {
        SExpandedX e;
        e.nRows = n;
        e.nCols = m0 + static_cast<int32_t>(terms.size());
        e.x.assign(static_cast<size_t>(n) * e.nCols, 0.0f);
        // A main column without a usable selected value keeps this missing centre, and Fill then
        // makes its terms missing in each row.
        e.cent.assign(static_cast<size_t>(m0), fMissing);
        e.weight.assign(static_cast<size_t>(m0), 1.0f);
        std::memcpy(e.x.data(), xMain, sizeof(float) * static_cast<size_t>(n) * m0);
        for (int32_t j = 0; j < m0; ++j) {
            double s = 0.0, ss = 0.0;
            int32_t c = 0;
            for (int32_t i = 0; i < n; ++i) {
                float v = xMain[i + static_cast<size_t>(j) * n];
                // Only selected rows shape the centre and weight, yet the terms are computed for
                // all n rows.
                if (sel[static_cast<size_t>(i)] && !IsMissEngine(v)) {
                    s += v;
                    ++c;
                }
            }
            if (c == 0)
                continue;
            double mean = s / c;
            for (int32_t i = 0; i < n; ++i) {
                float v = xMain[i + static_cast<size_t>(j) * n];
                if (sel[static_cast<size_t>(i)] && !IsMissEngine(v))
                    ss += (v - mean) * (v - mean);
            }
            e.cent[static_cast<size_t>(j)] = static_cast<float>(mean);
            // One over the sample standard deviation. Values 2, 4, 6 give mean 4, ss 8 and 8 / 2 =
            // 4, so the weight is 0.5. A single value or a constant column keeps weight 1, which
            // avoids a division by zero.
            if (c >= 2 && ss > 0.0)
                e.weight[static_cast<size_t>(j)] = static_cast<float>(1.0 / std::sqrt(ss / (c - 1)));
        }
        Fill(e.x.data(), n, m0, e.cent.data(), e.weight.data(), terms);
        return e;
    }

    void ExpandFromThis(float* x, int32_t n, int32_t m0, int32_t mTot, const float* cent,
                        const float* weight) override
    {
        const CResultStore* s = m_pCur ? m_pCur : (models.empty() ? this : models.front());
        // x must already hold the main columns and have room for one more column per term, since
        // Fill writes behind column m0.
        if (!VCHECK(mTot >= m0 + static_cast<int32_t>(s->terms.size()), "CInteractionArray::ExpandFromThis"))
            throw CInternErrException();
        Fill(x, n, m0, cent, weight, s->terms);
    }

private:
    // Reads the unscaled main columns and writes term t to column m0 + t. The main columns
    // themselves stay unscaled, so terms sharing a variable all start from the same values.
    static void Fill(float* x, int32_t n, int32_t m0, const float* cent, const float* weight,
                     const std::vector<std::pair<int32_t, int32_t>>& terms)
    {
        for (size_t t = 0; t < terms.size(); ++t) {
            int32_t a = terms[t].first - 1, b = terms[t].second - 1;
            for (int32_t i = 0; i < n; ++i) {
                float va = x[i + static_cast<size_t>(a) * n], vb = x[i + static_cast<size_t>(b) * n];
                float out = fMissing;
                // One missing value or centre makes the product missing. Otherwise, values 3 and 5
                // with centres 1 and 2 and weights 0.5 and 2 give 1 * 6 = 6.
                if (!IsMissEngine(va) && !IsMissEngine(vb) && !IsMissEngine(cent[a]) &&
                    !IsMissEngine(cent[b]))
                    out = (va - cent[a]) * weight[a] * ((vb - cent[b]) * weight[b]);
                x[i + static_cast<size_t>(m0 + static_cast<int32_t>(t)) * n] = out;
            }
        }
    }

    // Null while no model is open; set by OpenModel and cleared by CloseModel.
    CResultStore* m_pCur = nullptr;
};

/// The fields of a stored model's 1200-byte header image that the engine reads.
struct SModelInfo {
    std::u16string name = u"Model";
    std::u16string user = u"Tester";
    std::u16string dataName = u"Data";
    int32_t method = 3, pcsComputed = 0, pcsSuggested = 0, samples = 0, xVars = 0, usedSamples = 0, usedX = 0,
            usedY = 0, testSamples = 0, calSamples = 0, segments = 0, startNoise = 0, validation = 0,
            segSel = 0, testSel = 0, centring = 1, pcsUsed = 0, usedMainX = 0;
};

// Bytes that no field covers stay zero from the initial fill.
inline std::vector<uint8_t> MakeModelImage(const SModelInfo& m)
{
    std::vector<uint8_t> img(1200, 0);
    // Writes UTF-16 units low byte first and cuts the text at the field's length. Shorter text is
    // followed by the zeros already in the image.
    auto put16 = [&](size_t off, const std::u16string& s, size_t units) {
        for (size_t k = 0; k < s.size() && k < units; ++k) {
            img[off + 2 * k] = static_cast<uint8_t>(s[k] & 0xFF);
            img[off + 2 * k + 1] = static_cast<uint8_t>(s[k] >> 8);
        }
    };
    // Shifting fixes the order at low byte first whatever the host uses: 258 becomes 2, 1, 0, 0.
    auto put32 = [&](size_t off, int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b)
            img[off + b] = static_cast<uint8_t>(u >> (8 * b));
    };
    put16(0, m.name, 256);
    put16(512, m.user, 32);
    put16(588, m.dataName, 256);
    put32(1104, m.method);
    put32(1108, m.pcsComputed);
    put32(1112, m.pcsSuggested);
    put32(1116, m.samples);
    put32(1120, m.xVars);
    put32(1128, m.usedSamples);
    put32(1132, m.usedX);
    put32(1136, m.usedY);
    put32(1140, m.testSamples);
    put32(1144, m.calSamples);
    put32(1148, m.segments);
    put32(1152, m.startNoise);
    put32(1156, m.validation);
    put32(1160, m.segSel);
    put32(1164, m.testSel);
    put32(1168, m.centring);
    put32(1172, m.pcsUsed);
    put32(1184, m.usedMainX);
    return img;
}

} // namespace test
