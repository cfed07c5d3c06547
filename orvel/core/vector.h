// Float vectors: Vector2, Vector3 and Vector4 (also the engine's RGBA colour).
#pragma once

#include <cmath>
#include <type_traits>

namespace orvel {

struct Matrix;
struct Vector3;

struct Vector2 {
    float x, y;

    Vector2() = default;  // components left unset
    Vector2(float x_, float y_) : x(x_), y(y_) {}

    Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
    Vector2 operator/(float s) const { return Vector2(x / s, y / s); }

    float dot(const Vector2& o) const { return x * o.x + y * o.y; }
    Vector3 toVector3() const;
    // A copy turned by `angle` radians; this vector is left as it is.
    Vector2 rotate(float angle) const;
};

struct Vector4;

struct Vector3 {
    float x, y, z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Vector3(float s) : x(s), y(s), z(s) {}

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator*(const Vector3& o) const { return Vector3(x * o.x, y * o.y, z * o.z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 operator/(float s) const { return Vector3(x / s, y / s, z / s); }

    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    // Exact comparison: no tolerance, and a NaN component makes vectors unequal.
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    Vector4 toVector4() const;

    // The point this * m (row vector, w taken as 1, no division by w).
    Vector3 operator*(const Matrix& m) const;
    Vector3 transform(const Matrix& m) const;
    // The direction this * m: rows 0 to 2 only, no translation.
    Vector3 transformNormal(const Matrix& m) const;

    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distanceSquared(Vector3 o) const { return (*this - o).lengthSquared(); }
    float distance(Vector3 o) const { return std::sqrt(distanceSquared(o)); }

    // A vector of length exactly 0 stays as it is.
    void normalize() {
        const float len = length();
        if (len == 0.0f) return;
        x /= len;
        y /= len;
        z /= len;
    }
    Vector3 normalized() const {
        Vector3 copy = *this;
        copy.normalize();
        return copy;
    }

    Vector3 cross(const Vector3& o) const { return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }

    // Logs "x\ty\tz" with two decimals.
    void print() const;
};

struct Vector4 {
    float x, y, z, w;

    Vector4() = default;  // components left unset
    Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(1.0f) {}
    explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}

    Vector4 operator+(const Vector4& o) const { return Vector4(x + o.x, y + o.y, z + o.z, w + o.w); }
    // Component-wise product (tints a colour).
    Vector4 operator*(const Vector4& o) const { return Vector4(x * o.x, y * o.y, z * o.z, w * o.w); }
    Vector4 operator*(float s) const { return Vector4(x * s, y * s, z * s, w * s); }
    float dot(const Vector4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    // Row vector times matrix.
    Vector4 operator*(const Matrix& m) const;

    void set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }
};

inline Vector3 Vector2::toVector3() const { return Vector3(x, y, 0.0f); }

inline Vector2 Vector2::rotate(float angle) const {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector2(x * c - y * s, x * s + y * c);
}

inline Vector4 Vector3::toVector4() const { return Vector4(x, y, z, 1.0f); }

// The GPU vertex and the effect parameters take these layouts as they are.
static_assert(sizeof(Vector2) == 8 && std::is_standard_layout_v<Vector2> && std::is_trivially_copyable_v<Vector2>);
static_assert(sizeof(Vector3) == 12 && std::is_standard_layout_v<Vector3> && std::is_trivially_copyable_v<Vector3>);
static_assert(sizeof(Vector4) == 16 && std::is_standard_layout_v<Vector4> && std::is_trivially_copyable_v<Vector4>);
static_assert(std::is_trivially_default_constructible_v<Vector4>, "Vector4 serves as a matrix row in a union");

}  // namespace orvel
