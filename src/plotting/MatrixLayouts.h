#pragma once
// The two-dimensional layouts of a matrix plot: the map fills every cell in the colour of its value's
// band of the colour scale; the contour draws ten levels through the cells by linear interpolation,
// marks the grid points at the maximum and labels each level once where the surface is flattest.
// For a response surface the contour also blanks what lies outside the feasible region, draws the
// mixture triangle with its component texts, and the dotted border of the region.

#include "numeric/FloatGeometry.h"
#include "plotting/Graph2DLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMatPlot;
class CPlot;

/// Float axes, label types and name steps of a matrix layout (two- or three-dimensional), from
/// its first plot.
void TakeMatrixAxes(CLayout& l, const CPlot* pFirst);

class CMapLayout : public C2DGraphLayout {
public:
    CMapLayout();
    CLayout& operator=(const CLayout& src) override;
    bool PreInitPlot() override;
    void Plot() override;
    void DrawGrid() override {}
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
};

/// One labelled contour level: the level, the text's angle in degrees (-90 to 90, counter-clockwise)
/// and the centre of the label in window units.
struct CContourLabel {
    float fLevel = 0.0f;
    int32_t nAngle = 0;
    float fX = 0.0f;
    float fY = 0.0f;
};

class CContourLayout : public C2DGraphLayout {
public:
    static constexpr int32_t NO_OF_LEVELS = 10;

    CContourLayout();
    CLayout& operator=(const CLayout& src) override;
    bool PreInitPlot() override;
    void Plot() override;
    void DrawGrid() override {}
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;

    /// The four corners of a cell: z00 (r, c), z10 (r + 1, c), z01 (r, c + 1), z11 (r + 1, c + 1).
    struct SCell {
        int32_t r = 0, c = 0;
        float z00 = 0.0f, z10 = 0.0f, z01 = 0.0f, z11 = 0.0f;
    };
    /// Adds the point where the level crosses the edge from a (za at row ra, column ca) to b.
    static void AddEdgeCrossing(float za, int32_t ra, int32_t ca, float zb, int32_t rb, int32_t cb,
                                float fLevel, CFloatPoint* pPoints, int32_t& nCount);
    /// Makes the segment p1-p2 (in window units) the level's label when its cell is the flattest so
    /// far; fBest is the best steepness.
    void UpdateLabelCandidate(const SCell& cell, const CFloatPoint& p1, const CFloatPoint& p2, float& fBest,
                              CContourLabel& label, bool& bFound);
    void DrawContourLabel(const CContourLabel& label, int32_t nPtSize);
    /// The response-surface steps, run after the levels and markers.
    void ClipContourLines();
    void WriteMixtureSurfaceDetails();
    void DrawConstraintsBorder();

    /// The text of a label: the level with three decimals and one blank on each side.
    static std::string LabelText(float fLevel);

    std::vector<CContourLabel> m_ContourLabels;

private:
    const CMatPlot* MatPlot() const;
    /// The plot's value at a grid point, inside the feasible region or not.
    float GridValue(int32_t r, int32_t c) const;
    /// A grid position in window units (converted to the real axes of a response surface).
    CFloatPoint ToWindow(float x, float y) const;
    /// Vertex k of the feasible polygon in window units.
    CFloatPoint BorderVertex(int32_t k) const;
};
