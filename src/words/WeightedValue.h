#pragma once

namespace lanes {

// An element of a weighted random pick: `value` is drawn with a chance proportional to `weight`.
template <class T> struct WeightedValue {
    float weight = 0.0f;
    T value{};
};

} // namespace lanes
