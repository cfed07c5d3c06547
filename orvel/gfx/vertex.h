// Vertices of the editable mesh. A Vertex carries the engine's 80-byte GPU vertex as its last members.
#pragma once

#include "core/vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvel {

struct Edge;

// The abstract vertex: its incident edges and, in the derived kind, a data block that follows this part.
// Every getter returns null and every setter does nothing here.
class VertexBase {
public:
    virtual ~VertexBase() = default;

    virtual Vector3* getPosition() { return nullptr; }
    virtual Vector3* getNormal() { return nullptr; }
    virtual Vector2* getUV0() { return nullptr; }
    virtual Vector2* getUV1() { return nullptr; }
    virtual Vector2* getUV(int) { return nullptr; }
    virtual Vector3* getTangent() { return nullptr; }
    virtual Vector3* getBinormal() { return nullptr; }
    virtual std::uint32_t* getColor() { return nullptr; }
    virtual float* getBlendWeight() { return nullptr; }
    virtual std::uint32_t* getBlendIndices0() { return nullptr; }
    virtual std::uint32_t* getBlendIndices1() { return nullptr; }

    virtual void setPosition(const Vector3&) {}
    virtual void setNormal(const Vector3&) {}
    virtual void setUV0(const Vector2&) {}
    virtual void setUV1(const Vector2&) {}
    virtual void setColor(const std::uint32_t&) {}
    virtual void setUV(int, const Vector2&) {}
    virtual void setBlendWeight(float) {}
    virtual void setBlendIndices0(std::uint32_t) {}
    virtual void setBlendIndices1(std::uint32_t) {}

    // Size of the whole object, this part included.
    virtual std::size_t getSize() const = 0;
    virtual VertexBase* clone() const = 0;

    // Size of the data block behind this part (the GPU vertex stride).
    std::size_t getDataSize() const { return getSize() - sizeof(VertexBase); }
    // Copies the data block to destination.
    void writeData(void* destination) const;
    // Appends the data block's 32-bit words, bit for bit, one float each.
    void appendData(std::vector<float>& out) const;

    std::vector<Edge*> incidentEdges;

protected:
    const unsigned char* dataBlock() const { return reinterpret_cast<const unsigned char*>(this) + sizeof(VertexBase); }
};

struct Vertex : VertexBase {
    // The data block: exactly the GPU vertex, 80 bytes, no padding.
    Vector3 position;
    Vector3 normal;
    std::uint32_t color = 0xFFFFFFFFu;  // ARGB, blue in the lowest byte
    Vector2 uv0{0.0f, 0.0f};
    Vector2 uv1{0.0f, 0.0f};
    Vector3 tangent;
    Vector3 binormal;
    float blendWeight = 1.0f;
    std::uint32_t blendIndices0 = 0;  // four 8-bit indices, first in the lowest byte
    std::uint32_t blendIndices1 = 0;

    Vertex() = default;
    explicit Vertex(Vector3 position_) : position(position_) {}
    Vertex(const Vertex&) = default;

    Vector3* getPosition() override { return &position; }
    Vector3* getNormal() override { return &normal; }
    Vector2* getUV0() override { return &uv0; }
    Vector2* getUV1() override { return &uv1; }
    Vector2* getUV(int index) override;
    Vector3* getTangent() override { return &tangent; }
    Vector3* getBinormal() override { return &binormal; }
    std::uint32_t* getColor() override { return &color; }
    float* getBlendWeight() override { return &blendWeight; }
    std::uint32_t* getBlendIndices0() override { return &blendIndices0; }
    std::uint32_t* getBlendIndices1() override { return &blendIndices1; }

    void setPosition(const Vector3& v) override { position = v; }
    void setNormal(const Vector3& v) override { normal = v; }
    void setUV0(const Vector2& v) override { uv0 = v; }
    void setUV1(const Vector2& v) override { uv1 = v; }
    void setColor(const std::uint32_t& c) override { color = c; }
    void setUV(int index, const Vector2& v) override;
    void setBlendWeight(float w) override { blendWeight = w; }
    void setBlendIndices0(std::uint32_t i) override { blendIndices0 = i; }
    void setBlendIndices1(std::uint32_t i) override { blendIndices1 = i; }

    std::size_t getSize() const override { return sizeof(Vertex); }
    VertexBase* clone() const override { return new Vertex(*this); }
};

// The data block starts right after the VertexBase part and ends the object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Vertex, position) == sizeof(VertexBase));
static_assert(offsetof(Vertex, normal) - offsetof(Vertex, position) == 12);
static_assert(offsetof(Vertex, color) - offsetof(Vertex, position) == 24);
static_assert(offsetof(Vertex, uv0) - offsetof(Vertex, position) == 28);
static_assert(offsetof(Vertex, uv1) - offsetof(Vertex, position) == 36);
static_assert(offsetof(Vertex, tangent) - offsetof(Vertex, position) == 44);
static_assert(offsetof(Vertex, binormal) - offsetof(Vertex, position) == 56);
static_assert(offsetof(Vertex, blendWeight) - offsetof(Vertex, position) == 68);
static_assert(offsetof(Vertex, blendIndices0) - offsetof(Vertex, position) == 72);
static_assert(offsetof(Vertex, blendIndices1) - offsetof(Vertex, position) == 76);
#pragma GCC diagnostic pop
static_assert(sizeof(Vertex) == sizeof(VertexBase) + 80);

}  // namespace orvel
