#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/RenderList.h"

namespace engine {

// One picture of a sprite collection: where it lies on a texture page of the registry, how big
// it is and how it maps to world units.
struct SpriteFrame {
    int id = 0;
    // Texture page of the SpriteCollections registry that holds the pixels.
    int page = -1;
    // The picture's pixels on the page. A trimmed picture keeps only the part that is not fully
    // transparent: `source` is that part and `trimOffset` its lower-left corner within the
    // whole picture (pixels from the whole picture's lower-left corner).
    PixelRect source;
    Vector2 trimOffset;
    // Page pixels per picture pixel. Art drawn for a denser screen holds more pixels on its page
    // but keeps its picture sizes (size, trim offset, borders, pixelsPerUnit), so a sliced
    // panel 750 pixels wide is as wide in the world whatever the screen. Only `source` is in
    // page pixels.
    float pageScale = 1;
    // Size of the whole picture in pixels; the world size is size / pixelsPerUnit.
    Vector2 size;
    float pixelsPerUnit = 100;
    // Nine-slice borders in pixels (left, bottom, right, top): the parts that keep their size
    // when a sliced sprite or image stretches.
    float borderLeft = 0;
    float borderBottom = 0;
    float borderRight = 0;
    float borderTop = 0;
    // The point the picture is placed by, as a fraction of its size from the lower-left corner.
    Vector2 pivot{0.5f, 0.5f};

    Vector2 WorldSize() const { return pixelsPerUnit > 0 ? size / pixelsPerUnit : Vector2{}; }
    // The source's size in picture pixels.
    Vector2 SourceSize() const {
        const float k = pageScale > 0 ? pageScale : 1;
        return {static_cast<float>(source.width) / k, static_cast<float>(source.height) / k};
    }
    bool Trimmed() const {
        // Page pixels are whole, picture pixels need not be: less than one page pixel short is
        // the whole picture.
        const float slack = pageScale > 0 && pageScale != 1 ? 1 / pageScale : 0;
        const Vector2 s = SourceSize();
        return trimOffset.x != 0 || trimOffset.y != 0 || std::abs(s.x - size.x) > slack ||
               std::abs(s.y - size.y) > slack;
    }
    bool HasBorders() const {
        return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
    }
};

// A named set of frames chosen by number, as sprites refer to them ("game" 43).
class SpriteCollection {
  public:
    SpriteCollection() = default;
    SpriteCollection(std::string name, const std::vector<SpriteFrame>& frames);

    const std::string& name() const { return name_; }
    // nullptr when the collection has no frame of that number.
    const SpriteFrame* Frame(int id) const;
    int frameCount() const { return static_cast<int>(frames_.size()); }
    const std::map<int, SpriteFrame>& frames() const { return frames_; }

  private:
    std::string name_;
    std::map<int, SpriteFrame> frames_;
};

}  // namespace engine
