/*
 * Helpers for the render tests that read a target's pixels, clear all or part of a target to one
 * colour, and build a square mesh. pixelsOf hands the target's texture to the shared level-zero
 * read-back. fill widens to the full target and defers to fillRect, which switches the target in,
 * clears one viewport-sized area and switches it back.
 */
#include "render_support.h"

#include "demo/resourcehandler.h"
#include "gfx/mesh.h"
#include "gfx/rendertarget.h"
#include "gfx/vertex.h"

#include <read_back.h>


namespace rendertest {

std::vector<uint32_t> pixelsOf(orvel::RenderTarget* target) {
    return enginetest::levelZeroPixels(target->getD3DInstance());
}

void fill(orvel::RenderTarget* target, D3DCOLOR colour) {
    // The full target is the rectangle from (0, 0) with the target's own width and height.
    fillRect(target, colour, 0, 0, target->getWidth(), target->getHeight());
}

// A clear without a rectangle list reaches the current viewport only.
void fillRect(orvel::RenderTarget* target, D3DCOLOR colour, int32_t x, int32_t y, int32_t width, int32_t height) {
    // set and restore bracket the clear, so the viewport set below applies only while this target
    // is switched in.
    target->set(0);
    // The viewport is the rectangle itself, with a depth range of 0 to 1. For example, (10, 20,
    // 30, 40) clears columns 10 to 39 and rows 20 to 59.
    D3DVIEWPORT9 area{DWORD(x), DWORD(y), DWORD(width), DWORD(height), 0.0f, 1.0f};
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    device->SetViewport(&area);
    // Only D3DCLEAR_TARGET is passed, so the depth value 1.0 and the stencil value 0 have no
    // effect.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
    target->restore();
}

orvel::Mesh* newSquareMesh() {
    using orvel::Vector3;
    orvel::Vertex corners[4] = {orvel::Vertex(Vector3(-1.0f, -1.0f, 0.0f)), orvel::Vertex(Vector3(-1.0f, 1.0f, 0.0f)),
                                orvel::Vertex(Vector3(1.0f, 1.0f, 0.0f)), orvel::Vertex(Vector3(1.0f, -1.0f, 0.0f))};
    std::vector<orvel::VertexBase*> vertices;
    for (orvel::Vertex& corner : corners) {
        corner.normal = Vector3(0.0f, 0.0f, -1.0f);
        // The vector points into the local array, so these corners live only until this function
        // returns.
        vertices.push_back(&corner);
    }
    // Clockwise as the camera on -Z sees it, the winding that counter-clockwise culling keeps.
    std::vector<orvel::INDEX> indices{0, 1, 2, 0, 2, 3};
    // The caller owns the returned mesh and must delete it.
    orvel::Mesh* mesh = new orvel::Mesh(0, 0);
    mesh->setGpuData(&vertices, &indices);
    return mesh;
}

}  // namespace rendertest
