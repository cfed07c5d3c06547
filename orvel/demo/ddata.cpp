/*
 * Gives the two DData instantiations their bodies. Reading a value lists the variable with the
 * resource handler's tweak-window handler before returning it. The value text for labels is
 * formatted with two decimals for float and as a plain integer for int.
 */
#include "demo/ddata.h"

#include "demo/ddatahandler.h"
#include "demo/resourcehandler.h"

#include <cstdio>
#include <type_traits>

namespace orvel {

namespace {

void registerWithTweakWindow(IDData* variable) {
    ResourceHandler::instance()->getDDataHandler()->registerData(variable);
}

}  // namespace

template <typename T>
T DData<T>::get() {
    registerWithTweakWindow(this);
    return value;
}

// A float is listed before it is stored; an int is only stored.
template <typename T>
void DData<T>::set(T v) {
    if constexpr (std::is_same_v<T, float>) registerWithTweakWindow(this);
    value = v;
}

template <typename T>
std::string DData<T>::getValueText() {
    char text[64];
    if constexpr (std::is_same_v<T, float>) {
        std::snprintf(text, sizeof(text), "%.2f", value);
    } else {
        std::snprintf(text, sizeof(text), "%d", value);
    }
    return text;
}

// Explicit instantiations matching the header's extern templates; no other T is built.
template class DData<int>;
template class DData<float>;

}  // namespace orvel
