// Named runtime variables that the tweak window shows as trackbars.
#pragma once

#include <string>

namespace orvel {

class IDData {
public:
    explicit IDData(const std::string& name) : name(name) {}
    virtual ~IDData() = default;

    // The value as text, for the label and the trackbar's window text.
    virtual std::string getValueText() = 0;
    // Called for every variable before the tweak window's controls are refreshed.
    virtual void update() = 0;

    std::string getName() const { return name; }

protected:
    std::string name;
};

// T is int or float. get (and, for float, set) lists the variable in the tweak window.
template <typename T>
class DData : public IDData {
public:
    DData(const std::string& name, T value, T min, T max) : IDData(name), value(value), min(min), max(max) {}

    T get();
    void set(T v);

    std::string getValueText() override;
    void update() override {}

    T value;
    T min;
    T max;
};

extern template class DData<int>;
extern template class DData<float>;

}  // namespace orvel
