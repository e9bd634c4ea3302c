#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <string>

namespace engine {

// A texture (by name, such as a camera's render texture) drawn with the part given by `uvRect`.
class RawImage : public Graphic {
public:
    std::string texture;
    // In texture coordinates, 0..1 across the whole texture.
    Rect uvRect{0, 0, 1, 1};
};

} // namespace engine
