// Mesh modifiers: objects that change a mesh's editable data.
#pragma once

namespace orvel {

class Mesh;

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void apply(Mesh* mesh) = 0;
};

namespace meshmodify {

// Reverses the winding of every face; vertices and edges stay as they are.
class InvertFaces : public IMeshModifier {
public:
    void apply(Mesh* mesh) override;
};

}  // namespace meshmodify
}  // namespace orvel
