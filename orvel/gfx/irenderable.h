// Everything that is drawn for a time value.
#pragma once

#include <cstdint>

namespace orvel {

class IRenderable {
public:
    virtual void prepare(int32_t, int32_t) {}
    virtual void update(float time, bool clear) = 0;
    // A redraw that clears first.
    virtual void update(float time) { update(time, true); }

protected:
    // Not virtual: a renderable is deleted through its own type.
    ~IRenderable() = default;
};

}  // namespace orvel
