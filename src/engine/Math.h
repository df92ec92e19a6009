/*
 * Value types for geometry and colour: vectors, a quaternion rotation, a colour, a rectangle and a
 * 4x4 matrix, with a few scalar helpers. Operations return new values, apart from the compound
 * assignments. A rotation is usually built as a Quaternion from an axis or Euler angles, then
 * turned into a matrix by Matrix4x4::Rotate or TRS; points and directions go through the matrix
 * with the Multiply methods. Angles are passed in and out in degrees and converted to radians only
 * inside.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Compares the floats exactly, so vectors that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // t is not clamped: values outside 0 to 1 run past the ends. From x 2 to x 10, t 0.5 gives 6
    // and t 1.5 gives 14.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // A Vector2 can be passed wherever a Vector3 is expected and lands at z 0. The way back loses
    // z, so it takes an explicit cast or xy().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D use
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        const float l = Length();
        // A vector too short to have a usable direction becomes zero, which avoids a division by a
        // length of or near 0. Callers can therefore get a result that is not of length 1.
        return l > 1e-12f ? *this / l : Vector3{};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right crossed with up gives forward, up crossed
    // with right gives its opposite.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// A rotation. Euler angles are degrees, applied Z first, then X, then Y (the usual order of a
// left-handed, y-up game space).
struct Quaternion {
    // The default is the identity. Turning a vector, eulerAngles and Matrix4x4::Rotate expect unit
    // length, which the constructor does not enforce; Normalize restores it.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const Vector3 n = axis.Normalized();
        // A quaternion stores the half angle: 90 degrees about z gives z and w of about 0.707
        // each. The axis may have any length that Normalized can scale to 1.
        const float h = degrees * kDeg2Rad * 0.5f;
        const float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }

    static Quaternion Euler(Vector3 degrees) {
        // In a product the rightmost factor acts first, so the factors stand in the reverse of the
        // order in which they apply.
        return AngleAxis(degrees.y, Vector3::up()) * AngleAxis(degrees.x, Vector3::right()) *
               AngleAxis(degrees.z, Vector3::forward());
    }
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const {
        // This is the sine of the X angle. Rounding can push it slightly past 1, where asin would
        // give NaN, hence the clamp.
        const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
        float ex = std::asin(sinX);
        float ey = 0, ez = 0;
        // Within about a quarter degree of X at 90 or -90, Y and Z turn about the same line and
        // cannot be told apart. Z then stays 0 and Y takes the whole turn: Euler(90, 30, 10) comes
        // back as about (90, 20, 0), which is the same rotation.
        if (std::fabs(sinX) < 0.99999f) {
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        } else {
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        }
        auto wrap = [](float rad) {
            // fmod keeps the sign, so -30 stays -30 and becomes 330 on the next line. Adding 360
            // to a tiny negative value can round to exactly 360, which the last step brings back
            // to 0.
            float d = std::fmod(rad * kRad2Deg, 360.0f);
            if (d < 0) d += 360.0f;
            if (d >= 360.0f) d -= 360.0f;
            return d;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }

    // a * b turns by b first, then by a. Swapping the factors gives another rotation in general.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        // Equals q * v * q.Inverse() for a unit quaternion, but needs only two cross products. For
        // 90 degrees about z and v = right, t is about (0, 1.414, 0); t * w adds (0, 1, 0) and the
        // last cross product adds (-1, 0, 0), which leaves up.
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    // This is the conjugate, which undoes the rotation only when the length is 1.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    static Quaternion Normalize(Quaternion q) {
        const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // A quaternion with almost no length names no rotation, so the identity stands in for it.
        return l > 1e-12f ? Quaternion{q.x / l, q.y / l, q.z / l, q.w / l} : identity();
    }

    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // d is the cosine of the angle between a and b as 4D vectors. A quaternion and its
        // negative are the same rotation, so flipping b when d is negative makes the blend take
        // the shorter way round.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // When a and b nearly coincide, sin(theta) below comes close to 0 and the weights lose
        // precision, ending in 0 / 0 for equal inputs. A straight blend is close enough here, but
        // it shortens the quaternion slightly, so it is normalized.
        if (d > 0.9995f) {
            return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t});
        }
        const float theta = std::acos(d);
        // The weights run from 1 and 0 at t 0 to 0 and 1 at t 1 and keep the turning speed even.
        // With theta at 60 degrees and t at 0.5, both are about 0.577.
        const float sa = std::sin((1 - t) * theta) / std::sin(theta);
        const float sb = std::sin(t * theta) / std::sin(theta);
        return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
    }
};

// Colour with float channels in [0, 1].
struct Color {
    // The default is opaque white, not transparent black.
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // The operators include alpha and do not clamp. Lerp depends on that, since b - a has negative
    // channels wherever b is the smaller.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    static constexpr Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vector2 p) const {
        // All four edges count as inside, so a point on the border shared by two rectangles lies
        // in both. A negative width or height contains nothing.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 4x4 matrix for affine and projective transforms; m[row][column], vectors are columns
// (p' = M * p), so A * B applies B first.
struct Matrix4x4 {
    // Starts as the identity, so the builders below write only the elements that differ from it.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() {
        Matrix4x4 r;
        for (auto& row : r.m) {
            for (float& v : row)
                v = 0;
        }
        return r;
    }

    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r;
        // With column vectors the translation sits in the last column, where a point's implied w
        // of 1 picks it up and MultiplyVector leaves it out.
        r.m[0][3] = t.x;
        r.m[1][3] = t.y;
        r.m[2][3] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        return r;
    }
    static constexpr Matrix4x4 Rotate(Quaternion q) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        // The columns are where the x, y and z axes end up. For 90 degrees about z, the first
        // column comes out as about (0, 1, 0): right turns into up.
        r.m[0][0] = 1 - 2 * (yy + zz);
        r.m[0][1] = 2 * (xy - wz);
        r.m[0][2] = 2 * (xz + wy);
        r.m[1][0] = 2 * (xy + wz);
        r.m[1][1] = 1 - 2 * (xx + zz);
        r.m[1][2] = 2 * (yz - wx);
        r.m[2][0] = 2 * (xz - wy);
        r.m[2][1] = 2 * (yz + wx);
        r.m[2][2] = 1 - 2 * (xx + yy);
        return r;
    }
    // Translation * rotation * scale: scale first, then rotate, then move.
    static constexpr Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4x4 r = Rotate(q);
        // Scaling the columns gives the same as Rotate(q) * Scale(s) without a full product. With
        // scale 2, 90 degrees about z and a move of (5, 0, 0), the point (1, 0, 0) goes to (2, 0,
        // 0), then (0, 2, 0), then (5, 2, 0).
        for (int row = 0; row < 3; ++row) {
            r.m[row][0] *= s.x;
            r.m[row][1] *= s.y;
            r.m[row][2] *= s.z;
        }
        r.m[0][3] = t.x;
        r.m[1][3] = t.y;
        r.m[2][3] = t.z;
        return r;
    }

    constexpr Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r = zero();
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += m[i][k] * o.m[k][j];
                r.m[i][j] = sum;
            }
        }
        return r;
    }
    constexpr bool operator==(const Matrix4x4& o) const {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                if (m[i][j] != o.m[i][j]) return false;
            }
        }
        return true;
    }

    // A point through the full matrix, divided by w (projections).
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        const Vector3 r = MultiplyPoint3x4(p);
        const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        // An affine matrix gives w 1 and needs no division. At w 0 there is no finite image, so
        // the point is returned undivided; callers that must tell this case apart have to compute
        // w themselves.
        return w != 0 && w != 1 ? r / w : r;
    }
    // A point through the affine part only (no projection).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // A direction: rotation and scale, no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // c runs from 0 to 3 and is not checked. Columns 0 to 2 are the transformed axes, scale
    // included; column 3 is the translation.
    constexpr Vector3 GetColumn3(int c) const { return {m[0][c], m[1][c], m[2][c]}; }

    constexpr Matrix4x4 Transpose() const {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[j][i];
        }
        return r;
    }

    // General inverse by cofactors; the zero matrix when the matrix is singular (a zero scale).
    Matrix4x4 Inverse() const {
        // Views the rows as one run of 16 floats: a[4 * row + column] is m[row][column].
        const float* a = &m[0][0];
        float inv[16];
        // inv is filled as the cofactor matrix already transposed, so dividing it by the
        // determinant is all that remains.
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
                 a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
                 a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
                 a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
                  a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
                 a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
                 a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
                 a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
                  a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
                 a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
                 a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
                  a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
                  a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
                 a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
                 a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
                  a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
                  a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Expands the determinant along the first row; the cofactors of that row are the first
        // column of inv because of the transposition.
        const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        // Only an exact 0 counts as singular. A threshold would also reject valid small scales:
        // 0.001 on all three axes already gives a determinant of about 1e-9.
        if (det == 0) return zero();
        Matrix4x4 r;
        float* out = &r.m[0][0];
        for (int i = 0; i < 16; ++i)
            out[i] = inv[i] / det;
        return r;
    }
};

// t is not clamped; combine with Clamp01 where the result must stay between a and b. At t 1
// rounding can leave it slightly off b.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// eps is an absolute distance, not relative to the values. From 128 up, neighbouring floats lie
// more than 1e-5 apart, so the default then accepts only equal values and larger numbers need a
// larger eps.
inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}

}  // namespace engine
