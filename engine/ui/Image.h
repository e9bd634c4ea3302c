#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// How an image fills its rectangle.
enum class ImageType { Simple, Sliced, Tiled, Filled };
// Which way a filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (by name) tinted with the graphic's colour. The window's renderer draws it; the data
// here is what it needs.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0..1, the drawn part of a filled image.
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

} // namespace engine
