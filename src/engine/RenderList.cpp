/*
 * Builds the draw list of a frame: shared vertex and index arrays, and commands that each cover a
 * run of the indices or ask for a blur. The quad and rectangle pushes all end in PushTriangles,
 * which checks the indices and extends the last command where it can. EndBaseLayer marks how much
 * has been pushed so far; later pushes leave that part untouched, so SameBaseLayer can compare it
 * between two lists.
 */
#include "engine/RenderList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    // Clamping comes first so that the conversion cannot wrap round: 1.2 becomes 255, and 0.5
    // becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint8_t MulByte(std::uint8_t c, std::uint8_t a) {
    // Adding 127 rounds to the nearest value: 100 times 150 gives 59, where plain division would
    // give 58. The product is an int, so it does not overflow a byte.
    return static_cast<std::uint8_t>((c * a + 127) / 255);
}

}  // namespace

Color32 ToColor32(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color32 Premultiply(Color32 c) {
    return {MulByte(c.r, c.a), MulByte(c.g, c.a), MulByte(c.b, c.a), c.a};
}

void RenderList::Reset(Color clearColor) {
    clearColor_ = clearColor;
    clip_.reset();
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    blurCount_ = 0;
    // These marks count into the arrays just emptied and must go back to zero with them.
    baseCommands_ = baseVertices_ = baseIndices_ = 0;
    serial_ = 0;
    baseChanged_.reset();
    frameChanged_.reset();
    frameChangeSince_ = 0;
}

bool RenderList::Uses(TextureHandle texture) const {
    return std::any_of(commands_.begin(), commands_.end(),
                       [texture](const DrawCommand& c) { return c.texture == texture; });
}

void RenderList::EndBaseLayer() {
    baseCommands_ = commands_.size();
    baseVertices_ = vertices_.size();
    baseIndices_ = indices_.size();
}

bool RenderList::SameBaseLayer(const RenderList& other) const {
    // A byte comparison needs a type without padding: two floats, four colour bytes and two floats
    // make exactly 20.
    static_assert(sizeof(Vertex) == 20, "vertices are compared as bytes");
    // Equal counts are checked before any contents, so the comparisons below cannot run past the
    // end of the other list. An empty base layer never counts as the same.
    if (baseCommands_ == 0 || baseCommands_ != other.baseCommands_ ||
        baseVertices_ != other.baseVertices_ || baseIndices_ != other.baseIndices_ ||
        !(clearColor_ == other.clearColor_)) {
        return false;
    }
    auto sameBytes = [](const void* a, const void* b, std::size_t n) {
        // An empty vector may hand out a null pointer, which memcmp must not be given even for
        // zero bytes.
        return n == 0 || std::memcmp(a, b, n) == 0;
    };
    return std::equal(commands_.begin(),
                      commands_.begin() + static_cast<std::ptrdiff_t>(baseCommands_),
                      other.commands_.begin()) &&
           sameBytes(indices_.data(), other.indices_.data(),
                     baseIndices_ * sizeof(std::uint32_t)) &&
           sameBytes(vertices_.data(), other.vertices_.data(), baseVertices_ * sizeof(Vertex));
}

DrawCommand& RenderList::BatchFor(TextureHandle texture, BlendMode blend) {
    // Only the last command may grow, since joining an earlier one would change the drawing order,
    // and never one of the base layer. The returned reference holds until another command is
    // added.
    if (commands_.size() > baseCommands_) {
        DrawCommand& last = commands_.back();
        if (last.kind == DrawCommandKind::Triangles && last.texture == texture &&
            last.blend == blend && last.clip == clip_) {
            return last;
        }
    }
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommandKind::Triangles;
    cmd.texture = texture;
    cmd.blend = blend;
    cmd.clip = clip_;
    cmd.firstIndex = static_cast<std::uint32_t>(indices_.size());
    return cmd;
}

void RenderList::PushTriangles(TextureHandle texture, BlendMode blend,
                               std::span<const Vertex> vertices,
                               std::span<const std::uint32_t> indices) {
    // Leftover indices that make no whole triangle are ignored: of 8, the first 6 are used.
    const std::size_t whole = indices.size() / 3 * 3;
    auto valid = [&](std::size_t i) {
        return indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
               indices[i + 2] < vertices.size();
    };
    std::size_t triangles = 0;
    for (std::size_t i = 0; i < whole; i += 3)
        triangles += valid(i) ? 1 : 0;
    // Counting first keeps a push without a valid triangle from leaving an empty command behind.
    if (triangles == 0) return;

    DrawCommand& cmd = BatchFor(texture, blend);
    // Taken before the vertices are appended, as the caller's indices start from 0: with 100
    // vertices stored, 0, 1, 2 become 100, 101, 102.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::size_t i = 0; i < whole; i += 3) {
        if (!valid(i)) continue;
        indices_.insert(indices_.end(),
                        {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
    }
    cmd.indexCount += static_cast<std::uint32_t>(triangles * 3);
}

void RenderList::PushQuad(TextureHandle texture, BlendMode blend,
                          const std::array<Vertex, 4>& corners) {
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must run round
    // the quad in order.
    static constexpr std::array<std::uint32_t, 6> kQuad{0, 1, 2, 0, 2, 3};
    PushTriangles(texture, blend, corners, kQuad);
}

void RenderList::PushQuad(TextureHandle texture, BlendMode blend,
                          const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                          Color32 color) {
    std::array<Vertex, 4> v;
    for (std::size_t i = 0; i < 4; ++i)
        v[i] = {corners[i], color, uvs[i]};
    PushQuad(texture, blend, v);
}

void RenderList::PushQuad(TextureHandle texture, BlendMode blend,
                          const std::array<Vector2, 4>& corners, Color32 color) {
    PushQuad(texture, blend, corners, {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color);
}

void RenderList::PushRect(const Rect& rect, Color32 color, BlendMode blend) {
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    PushQuad(TextureHandle{}, blend, {Vector2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
}

void RenderList::PushBlur(int strength, std::optional<PixelRect> region) {
    if (strength <= 0) return;
    // The blur has no indices of its own, but as the last command it stops later triangles from
    // joining a batch drawn before it.
    DrawCommand& cmd = commands_.emplace_back();
    cmd.kind = DrawCommandKind::Blur;
    cmd.blurStrength = strength;
    cmd.blurRegion = region;
    cmd.firstIndex = static_cast<std::uint32_t>(indices_.size());
    ++blurCount_;
}

}  // namespace engine
