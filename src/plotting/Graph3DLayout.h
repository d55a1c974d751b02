#pragma once
// The layouts that draw a plot as a box in space seen in perspective: the viewpoint (two whole-degree
// angles), the scaling of the data box into a cube, the viewing transformation and the perspective
// division, the back-face test, the floating horizon of hidden-line drawing, the box's scales,
// arrows, axis names and grids, and the angle read-out while the user turns the box. On this base
// the three-variable scatter, the matrix bars and the matrix landscape.

#include "plotting/GraphLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBrowserInfo;
class CPlot;

/// A point in plot or transformed coordinates.
struct SPoint3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

class C3DGraphLayout : public CGraphLayout {
public:
    using Matrix4 = std::array<std::array<float, 4>, 4>;

    C3DGraphLayout();
    ~C3DGraphLayout() override;

    CLayout& operator=(const CLayout& src) override;
    void CalcPlotRange() override {}
    void GetObjectInfo(const CBrowserInfo* pInfo, std::vector<std::string>* pList) override;
    void InitPlotView() override;
    void DrawFrame() override;
    void PostPlot() override;
    void DefineEquidistance(int32_t nAx, float fMin, float fMax) override;
    int32_t PreferredNoOfEqui(int32_t nAx) override;
    void EqualScaling() override;

    virtual void ResetView() {}
    virtual void InitAxes();
    virtual void DrawAxes();

    // --- viewpoint ---
    /// Store the angle (a matrix plot keeps it too), the up angle kept within the kind's range.
    void SetRightAngle(int32_t n);
    void SetUpAngle(int32_t n);
    int32_t GetRightAngle() const { return m_nRightAngle; }
    int32_t GetUpAngle() const { return m_nUpAngle; }

    // --- transformation and primitives ---
    void Translate(float tx, float ty, float tz);
    void Scale(float sx, float sy, float sz);
    void ResetTransform();
    void ResetMatrices();
    void WorldTransform(float& x, float& y, float& z) const;
    void SetViewAngles(int32_t nRight, int32_t nUp, float d, float rho);
    void EyeTransform(float& x, float& y, float& z) const;
    /// Perspective division of an eye-transformed point; visible when z >= 0.
    void Project(float& x, float& y, float z, bool& bVisible) const;
    void ProjectPoint(float x, float y, float z, float& outX, float& outY, bool& bVisible) const;
    void ToPixel(float x, float y, float z, int32_t& outX, int32_t& outY, bool& bVisible) const;
    void Line3D(const SPoint3& p, const SPoint3& q);
    void Point3D(const SPoint3& p);
    void MoveTo3D(const SPoint3& p);
    void Text3D(const SPoint3& p, const std::string& sText);
    void FillFace(const SPoint3& p1, const SPoint3& p2, const SPoint3& p3, const SPoint3& p4, int32_t nColor);
    void FillFaceFg(const SPoint3& p1, const SPoint3& p2, const SPoint3& p3, const SPoint3& p4);
    /// The angle in degrees between the face's normal (b to c cross b to a) and the eye.
    float FaceAngle(const SPoint3& a, const SPoint3& b, const SPoint3& c) const;
    bool IsFaceVisible(const SPoint3& a, const SPoint3& b, const SPoint3& c) const
    {
        return FaceAngle(a, b, c) < 90.0f;
    }
    SPoint3 EyePosition() const;
    /// The floor position (row along x, column along y) of a value on a float axis: the box's x
    /// runs along the matrix rows, which hold the plot's Y variable, and its y along the columns,
    /// which hold its X variable.
    float FloatToBox(int32_t nBoxAxis, float fValue) const
    {
        return ToIntScale(nBoxAxis == 0 ? AX_Y : AX_X, fValue);
    }
    void InitHorizon();
    /// The horizon's column of device column x, or -1 outside it. The horizon's columns and rows
    /// count from the corner of the context's area, which may lie anywhere on the surface.
    int32_t HorizonColumn(int32_t x) const;
    void HorizonLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void MergeHorizon();
    void SetView(int32_t nRight, int32_t nUp, float fLabelWidth, bool bWithMargin);

    // --- axes and scales ---
    void PlaceAxes(int32_t nRight, const SPoint3& boxMin, const SPoint3& boxMax);
    void GetGridDivisions(int32_t& nx, int32_t& ny, int32_t& nz) const;
    void DrawZeroLines();
    void TextAlongLine(const SPoint3& p, const SPoint3& q, const std::string& sText);
    void GetAxisNames(std::string& sSecond, std::string& sFirst) const;
    void AxisScaleXYZ();
    /// The twelve edges of the box (while rotating).
    void DrawBoxEdges(const SPoint3& lo, const SPoint3& hi);
    void WriteMarker(const CPlot* pPlot, int32_t nIdx, float x, float y, float z);
    bool Rotating() const;

    int32_t m_nUpAngle = 0;
    int32_t m_nRightAngle = 0;
    int32_t m_nUpAngleMin = 0, m_nUpAngleMax = 0;
    std::array<int32_t, 3> m_bShowScale{1, 1, 0};
    float m_fCornerX = 0.0f, m_fCornerY = 0.0f;
    float m_fScaleZ = 0.0f;
    float m_fZEdgeX = 0.0f, m_fZEdgeY = 0.0f;
    float m_fYScaleX = 0.0f, m_fXScaleY = 0.0f;
    std::string m_strXArrow = "X", m_strYArrow = "Y";
    float m_fTickX = 0.0f, m_fTickY = 0.0f, m_fTickZ = 0.0f;
    float m_fZTickDX = 0.0f, m_fZTickDY = 0.0f;
    Matrix4 m_Translate{}, m_Scale{}, m_Rotate{}, m_Transform{};
    std::array<std::array<float, 4>, 3> m_View{};
    float m_fRho = 0.0f;
    float m_fScreenDist = 0.0f;
    float m_fUpRad = 0.0f, m_fRightRad = 0.0f;
    std::vector<int32_t> m_pnHorMin, m_pnHorMax, m_pnNewMin, m_pnNewMax;
    /// The box of the last SetView (for the edges drawn while rotating).
    SPoint3 m_BoxMin, m_BoxMax;
};

class C3VLayout : public C3DGraphLayout {
public:
    C3VLayout();
    bool PreInitPlot() override;
    void DrawFrame() override;
    void Plot() override;
    void InitAxes() override;
    void DrawAxes() override;
    void UpdateBrInfoPoint(const CPlot* pPlot, int32_t nPlot, int32_t nIdx, float x, float y);
};

class C3DBarsLayout : public C3DGraphLayout {
public:
    C3DBarsLayout();
    CLayout& operator=(const CLayout& src) override;
    bool PreInitPlot() override;
    void Plot() override;
    void ResetView() override;
    void SortBarsByDistance();
    void DrawBar(int32_t r, int32_t c, float v);

    std::vector<int32_t> m_Rows, m_Columns;
    int32_t m_nElements = 0;
    int32_t m_nAllocated = -1;
    /// Right and up angle, first and last row, first and last column of the order.
    std::array<int32_t, 6> m_SortCache{9999, 9999, -1, -1, -1, -1};
    /// How often the order was computed (tests).
    int32_t m_nSorts = 0;
};

class CLandscapeLayout : public C3DGraphLayout {
public:
    static constexpr int32_t NO_OF_COLORS = 5;

    CLandscapeLayout();
    CLayout& operator=(const CLayout& src) override;
    bool PreInitPlot() override;
    void Plot() override;
    void ResetView() override { InitHorizon(); }

    /// Lines along x (rows vary) for 45 < |right angle| < 135.
    bool LinesAlongX() const;
    void DrawSurfaceLine(bool bAlongX, int32_t nLine, int32_t nStart);
    void DrawCrossSegments(bool bAlongX, int32_t i, int32_t j, int32_t nStart);
    void DrawSegment(bool bImmediate, const SPoint3& p, const SPoint3& q);
    int32_t SliceLine(const SPoint3& p, const SPoint3& q, SPoint3* pEnds, int32_t* pColors, int32_t nMax);
    void DrawWalls();
    void DrawMixtureTriangle();
    void PlaceVertexLabel(const std::string& sText, float dx, float dy, const SPoint3& v, const SPoint3& o1,
                          const SPoint3& o2);
    void DrawConstraintBorder();
    /// Floor point of the feasible region's vertex k at height z: the vertex (a, b), a along the
    /// abscissa and b upwards in cells from 0, lies on column a + 1 and row 25 - b.
    SPoint3 BorderPoint(int32_t k, float z) const;

private:
    float Value(bool bAlongX, int32_t nLine, int32_t nIdx) const;
    SPoint3 At(bool bAlongX, int32_t nLine, int32_t nIdx) const;
};
