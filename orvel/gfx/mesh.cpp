/*
 * Mesh forwards each call to its MeshImpl, which holds the editable and GPU forms and decides when
 * to convert between them; only the bone search has logic of its own here. A read-only access
 * leaves the sync state alone unless GPU-only data has to be converted first. Every writable
 * access marks the editable side as changed.
 */
#include "gfx/mesh.h"

#include "gfx/bone.h"
#include "gfx/meshimpl.h"

namespace orvel {

Mesh::Mesh(int maxVert, int maxTri) : INode(true), impl(new MeshImpl(this, maxVert, maxTri)) {}

Mesh::~Mesh() { delete impl; }

void Mesh::setGpuData(std::vector<VertexBase*>* vertices, std::vector<INDEX>* indices) {
    impl->setGpuData(vertices, indices);
}

void Mesh::setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges, std::vector<FaceBase*>* faces) {
    impl->setData(vertices, edges, faces);
}

void Mesh::copyFrom(Mesh* source) { impl->copyFrom(*source->impl); }

void Mesh::clear() { impl->clear(); }

void Mesh::getDataPtrReadOnly(std::vector<VertexBase*>*& vertices) { impl->access(&vertices, nullptr, nullptr, true); }

void Mesh::getDataPtrReadOnly(std::vector<Edge*>*& edges) { impl->access(nullptr, &edges, nullptr, true); }

void Mesh::getDataPtrReadOnly(std::vector<FaceBase*>*& faces) { impl->access(nullptr, nullptr, &faces, true); }

// A writable pointer marks the editable side changed even if nothing is edited, so the next upload
// or render rebuilds the GPU buffers.
void Mesh::getDataPtr(std::vector<VertexBase*>*& vertices) { impl->access(&vertices, nullptr, nullptr, false); }

void Mesh::getDataPtr(std::vector<Edge*>*& edges) { impl->access(nullptr, &edges, nullptr, false); }

void Mesh::getDataPtr(std::vector<FaceBase*>*& faces) { impl->access(nullptr, nullptr, &faces, false); }

void Mesh::getDataPtr(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges,
                      std::vector<FaceBase*>** faces) {
    impl->access(vertices, edges, faces, false);
}

orvelMesh* Mesh::getEditableMesh() { return impl->getEditableMesh(); }

void Mesh::calculateNormals() { impl->calculateNormals(); }

// The impl stores the inverse flag, so passing false makes calculateNormals return without doing
// any work.
void Mesh::setCalculateNormals(bool calculate) { impl->normalsDisabled = !calculate; }

void Mesh::calculateTangents() { impl->calculateTangents(); }

BoundingBox& Mesh::getBoundingBox() { return impl->getBoundingBox(); }

void Mesh::transform(const Matrix& m) { impl->transform(m); }

void Mesh::upload() { impl->upload(); }

void Mesh::render() { impl->render(); }

void Mesh::setMergeFlag(bool merge) { impl->mergeFlag = merge; }

Mesh::SyncState Mesh::getSyncState() const { return impl->syncState; }

namespace {

// Walks in pre-order through each node's own child cursor, appending a bone before its children; a
// Mesh child is not entered, so bones below it are left to that mesh.
void visitForBones(INode* node, std::vector<Bone*>& bones) {
    if (Bone* bone = dynamic_cast<Bone*>(node)) {
        bones.push_back(bone);
    }
    node->resetChildIterator();
    while (INode* child = node->nextChild()) {
        if (!dynamic_cast<Mesh*>(child)) {
            visitForBones(child, bones);
        }
    }
}

}  // namespace

void Mesh::collectBones(std::vector<Bone*>& bones) {
    // This resets the mesh's shared cursor, so it must not run while another walk of this mesh's
    // children is in progress.
    resetChildIterator();
    while (INode* child = nextChild()) {
        if (!dynamic_cast<Mesh*>(child)) {
            visitForBones(child, bones);
        }
    }
}

}  // namespace orvel
