#pragma once
// Single-precision sizes, points and rectangles in plot coordinates (y grows upward). A rectangle
// takes the larger of top and bottom as its upper bound, so one given the other way round behaves
// the same.

class CFloatSize {
public:
    CFloatSize() = default;
    CFloatSize(float cx_, float cy_) : cx(cx_), cy(cy_) {}
    float cx = 0.0f;
    float cy = 0.0f;
};

class CFloatPoint {
public:
    CFloatPoint() = default;
    CFloatPoint(float x_, float y_) : x(x_), y(y_) {}
    float x = 0.0f;
    float y = 0.0f;
};

/// Out-codes of a point against a rectangle.
enum : int {
    OC_LEFT = 1,
    OC_RIGHT = 2,
    OC_ABOVE = 4,
    OC_BELOW = 8,
};

class CFloatRect {
public:
    CFloatRect() = default;
    /// Note the argument order: left, bottom, right, top.
    CFloatRect(float left_, float bottom_, float right_, float top_)
        : left(left_), top(top_), right(right_), bottom(bottom_)
    {}
    /// Same argument order as the constructor.
    void SetRect(float left_, float bottom_, float right_, float top_)
    {
        left = left_;
        bottom = bottom_;
        right = right_;
        top = top_;
    }

    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    CFloatSize Size() const { return CFloatSize(Width(), Height()); }

    /// 1 left of the rectangle, else 2 right of it; plus 4 above, else 8 below. Edges are inside.
    int GetOutCode(const CFloatPoint& p) const;
    /// The part of the segment p1-p2 inside the rectangle: the end points inside, then the
    /// crossings of the left, right, upper and lower edges, until two are found. Returns how many
    /// points were written to out (0, 1 or 2).
    int ClipLine(CFloatPoint out[2], const CFloatPoint& p1, const CFloatPoint& p2) const;

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
