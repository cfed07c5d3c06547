/*
 * Keeps two forms of one mesh: a vertex/edge/face mesh for editing and a D3D vertex/index mesh for
 * drawing. It converts between them lazily, as syncState says. Setting or editing the editable
 * side marks EditableChanged, and upload or render then rebuilds the GPU buffers. Setting the GPU
 * side marks GpuDataSet, and the next access to the editable data converts back. Either conversion
 * leaves both forms InSync. The bounding box is cached until setGpuData or setData clears
 * boxValid.
 */
#include "gfx/meshimpl.h"

#include "core/logger.h"
#include "gfx/orvelmesh.h"
#include "gfx/vertex.h"

namespace orvel {

MeshImpl::MeshImpl(Mesh* owner_, int maxVert_, int maxTri_)
    : gpu(new D3DMesh<VertexData>(maxVert_, maxTri_)),
      editable(new orvelMesh()),
      maxTri(maxTri_),
      maxVert(maxVert_),
      owner(owner_) {}

MeshImpl::~MeshImpl() {
    delete gpu;
    delete editable;
}

// The GPU mesh rebuilds the editable data through the owning Mesh, and the merge flag is passed
// for both of its options.
void MeshImpl::convertGpuToEditable(Mesh* target) { gpu->makeVertexEdgeFaceMesh(target, mergeFlag, mergeFlag); }

void MeshImpl::convertEditableToGpu() { editable->convertToVertexIndexMesh(owner); }

void MeshImpl::access(std::vector<VertexBase*>** vertices, std::vector<Edge*>** edges,
                      std::vector<FaceBase*>** faces, bool readOnly) {
    if (syncState == Mesh::GpuDataSet) {
        convertGpuToEditable(owner);
        syncState = Mesh::InSync;
    } else if (syncState == Mesh::Uninitialised && readOnly) {
        ORVEL_DEBUG_ERROR("Tried to getDataPtrReadOnly for uninitialized mesh.");
    }
    if (!readOnly) {
        syncState = Mesh::EditableChanged;
    }
    editable->getData(vertices, edges, faces, readOnly);
}

void MeshImpl::setGpuData(std::vector<VertexBase*>* vertices, std::vector<INDEX>* indices) {
    syncState = Mesh::GpuDataSet;
    boxValid = false;
    gpu->fillFromVertices(vertices, indices);
}

void MeshImpl::setData(std::vector<VertexBase*>* vertices, std::vector<Edge*>* edges,
                       std::vector<FaceBase*>* faces) {
    syncState = Mesh::EditableChanged;
    boxValid = false;
    editable->setData(vertices, edges, faces);
}

void MeshImpl::copyFrom(MeshImpl& source) {
    switch (source.syncState) {
    // From an editable source, its lists are copied. From a GPU-only source, this mesh's editable
    // side is built from the source's buffers. Either way this mesh ends EditableChanged, so its
    // own GPU side is rebuilt on the next upload.
    case Mesh::EditableChanged:
    case Mesh::InSync:
        editable->copy(*source.editable);
        syncState = Mesh::EditableChanged;
        break;
    case Mesh::GpuDataSet:
        source.gpu->makeVertexEdgeFaceMesh(owner, mergeFlag, mergeFlag);
        syncState = Mesh::EditableChanged;
        break;
    case Mesh::Uninitialised:
        // An uninitialised source leaves this mesh's data and state unchanged.
        ORVEL_DEBUG_ERROR("Attempted to copy from an uninitialized mesh.");
        break;
    }
}

void MeshImpl::clear() {
    editable->clear();
    syncState = Mesh::EditableChanged;
}

orvelMesh* MeshImpl::getEditableMesh() {
    // Any other state, Uninitialised included, converts from the GPU side and becomes InSync.
    if (syncState != Mesh::EditableChanged && syncState != Mesh::InSync) {
        convertGpuToEditable(owner);
        syncState = Mesh::InSync;
    }
    return editable;
}

void MeshImpl::calculateNormals() {
    if (normalsDisabled) {
        return;
    }
    getEditableMesh();
    // Only a call that actually recalculates normals marks the editable side as changed.
    if (editable->calculateVertexNormals()) {
        syncState = Mesh::EditableChanged;
    }
}

void MeshImpl::calculateTangents() {
    // Tangents are computed only while the editable side is ahead of the GPU side; in GpuDataSet
    // and InSync nothing is done.
    switch (syncState) {
    case Mesh::EditableChanged:
        editable->calculateVertexTangents();
        break;
    case Mesh::Uninitialised:
        ORVEL_DEBUG_ERROR("Tried to calculate normals for uninitialized mesh.");
        break;
    case Mesh::GpuDataSet:
    case Mesh::InSync:
        break;
    }
}

BoundingBox& MeshImpl::getBoundingBox() {
    if (boxValid) {
        return box;
    }
    if (syncState == Mesh::GpuDataSet) {
        convertGpuToEditable(owner);
        syncState = Mesh::InSync;
    }
    std::vector<VertexBase*>* vertices = nullptr;
    editable->getData(&vertices, nullptr, nullptr, true);

    // The box starts inverted and grows by each vertex position; vertices without a position are
    // skipped.
    box.min = Vector3(10000.0f, 10000.0f, 10000.0f);
    box.max = Vector3(-10000.0f, -10000.0f, -10000.0f);
    for (VertexBase* vertex : *vertices) {
        if (const Vector3* position = vertex->getPosition()) {
            box.include(*position);
        }
    }
    boxValid = true;
    return box;
}

void MeshImpl::transform(const Matrix& m) {
    // Any GPU-only data is converted first, so the transform acts on the current geometry.
    getEditableMesh();
    std::vector<VertexBase*>* vertices = nullptr;
    editable->getData(&vertices, nullptr, nullptr, false);
    for (VertexBase* vertex : *vertices) {
        if (Vector3* position = vertex->getPosition()) {
            *position = position->transform(m);
        }
        if (Vector3* normal = vertex->getNormal()) {
            *normal = normal->transformNormal(m);
        }
    }
    syncState = Mesh::EditableChanged;
}

void MeshImpl::upload() {
    // Only EditableChanged needs a rebuild; in GpuDataSet and InSync the buffers are already
    // current.
    if (syncState == Mesh::EditableChanged) {
        convertEditableToGpu();
        syncState = Mesh::InSync;
    }
}

void MeshImpl::render() {
    if (syncState == Mesh::Uninitialised) {
        ORVEL_DEBUG_ERROR("Tried to render non-initialized mesh.");
        return;
    }
    upload();
    gpu->draw();
}

}  // namespace orvel
