/*
 * Plain float arithmetic on values, with no shared state: the binary operators return new values,
 * while the compound assignments on Vec3 change their object. Mat3 multiplies column vectors, so
 * in a product the right-hand matrix acts first. rotationEuler() and scale() fill in a matrix that
 * starts as the identity, and inverse() undoes such a product. Degenerate input to normalized()
 * and inverse() yields a zero vector or the identity instead of a division by almost zero.
 */
#pragma once
// Small value types shared by every layer: vectors, colours and the Euler
// rotation used by transforms (degrees, applied Z, then X, then Y).
#include <algorithm>
#include <cmath>

namespace dusk {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // A zero divisor gives infinities or NaN, so normalized() tests the length before it divides.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // The order of the operands matters: (1,0,0) cross (0,1,0) gives (0,0,1), and swapping them
    // flips the sign.
    constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(dot(*this)); }
    constexpr float sqrLength() const { return dot(*this); }
    Vec3 normalized() const {
        float l = length();
        // (3,0,4) has length 5 and becomes (0.6,0,0.8). At a length of 1e-6 or less the zero
        // vector comes back, so callers cannot count on a unit result.
        return l > 1e-6f ? *this / l : Vec3{};
    }
    // The same direction, no longer than maxLength.
    Vec3 clampedLength(float maxLength) const {
        float l = length();
        // With maxLength 5, (6,0,8) of length 10 is scaled by 0.5 to (3,0,4). The l > 0 test keeps
        // a zero vector from dividing by zero when maxLength is negative.
        return l > maxLength && l > 0 ? *this * (maxLength / l) : *this;
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    // t is not clamped: 0 gives a, 1 gives b up to rounding, and values outside that range
    // extrapolate along the line.
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and passes through unchanged.
inline constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Row-major 3x3 matrix; enough for rotation and scale of the transform tree.
struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    constexpr Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    constexpr Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    // Builds one matrix per axis; elements not written keep their identity values. A positive 90
    // about Y turns (0,0,1) into (1,0,0), and 90 about Z turns (1,0,0) into (0,1,0).
    static Mat3 rotationEuler(Vec3 degrees) {
        const float cx = std::cos(degrees.x * kDegToRad), sx = std::sin(degrees.x * kDegToRad);
        const float cy = std::cos(degrees.y * kDegToRad), sy = std::sin(degrees.y * kDegToRad);
        const float cz = std::cos(degrees.z * kDegToRad), sz = std::sin(degrees.z * kDegToRad);
        Mat3 rx, ry, rz;
        rx.m[1][1] = cx;
        rx.m[1][2] = -sx;
        rx.m[2][1] = sx;
        rx.m[2][2] = cx;
        ry.m[0][0] = cy;
        ry.m[0][2] = sy;
        ry.m[2][0] = -sy;
        ry.m[2][2] = cy;
        rz.m[0][0] = cz;
        rz.m[0][1] = -sz;
        rz.m[1][0] = sz;
        rz.m[1][1] = cz;
        // The rightmost factor meets the vector first, which gives the Z, X, Y order; another
        // product order would change orientations that combine several angles.
        return ry * rx * rz;
    }
    // Transposed cofactors divided by the determinant. For scale(2,4,5) the determinant is 40 and
    // the first element is 4 * 5 / 40 = 0.5.
    Mat3 inverse() const {
        const auto& a = m;
        const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                          a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                          a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        Mat3 r;
        // The threshold applies to the product of the scales, so a uniform 0.00001 (determinant
        // 1e-15) also counts as degenerate.
        if (std::fabs(det) < 1e-12f) return r;  // degenerate (zero scale): identity keeps numbers finite
        const float k = 1.0f / det;
        r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * k;
        r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
        r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
        r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * k;
        r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
        r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
        r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * k;
        r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
        r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
        return r;
    }
    static Mat3 scale(Vec3 s) {
        Mat3 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        return r;
    }
};

}  // namespace dusk
