#pragma once

#include "engine/math/Vec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <string>
#include <vector>

namespace engine {

// How an image fills its rectangle.
enum class ImageType { Simple, Sliced, Tiled, Filled };
// Which way a filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// One piece of a sliced image: where it is drawn (in the image's own space) and the part of the
// sprite's picture it shows (texture coordinates, 0..1 across the picture).
struct ImageSlice {
    Rect position;
    Rect uv;
};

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
    // A sliced image's borders in the canvas's units (x left, y bottom, z right, w top): the corners
    // keep this size whatever the rectangle's, the edges stretch one way and the middle both.
    Vec4 border{0, 0, 0, 0};
    // The same borders as shares of the sprite's picture (x left, y bottom, z right, w top).
    Vec4 spriteBorder{0, 0, 0, 0};

    // The nine pieces of this image as a sliced image in its rectangle (see slice).
    std::vector<ImageSlice> slices() const;
    // The pieces of `rect` cut by `border` (canvas units) over a picture cut by `spriteBorder`
    // (shares of it), left to right, bottom to top, leaving out those of no area. Borders wider or
    // taller than the rectangle shrink in proportion, so the corners meet and never overlap.
    static std::vector<ImageSlice> slice(const Rect& rect, Vec4 border, Vec4 spriteBorder);
};

} // namespace engine
