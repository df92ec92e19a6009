/*
 * Stands in for a GPU with a map of texture records keyed by handle id and a copy of the last
 * submitted render list. Creating and updating a texture pass the same size check before pixels
 * are copied. An unknown handle gives false, an empty size or null, and ids count up from 1, so a
 * destroyed texture's handle does not come to mean the next one created.
 */
#include "engine/headless/HeadlessRenderDevice.h"

#include <algorithm>
#include <string>

#include "base/PlatformLog.h"

namespace engine {

namespace {

// The sign checks come first because a negative side would turn into a huge std::size_t, and the
// product is taken in that type because it could overflow int. A 2x3 texture needs 2 * 3 * 4 = 24
// bytes; longer data passes too.
bool EnoughPixels(int width, int height, std::span<const std::uint8_t> rgba) {
    return width > 0 && height > 0 &&
           rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

HeadlessRenderDevice::HeadlessRenderDevice(PixelSize drawable, float density)
    : drawable_(drawable), density_(density) {}

TextureHandle HeadlessRenderDevice::CreateTexture(int width, int height,
                                                  std::span<const std::uint8_t> rgba,
                                                  TextureFilter filter) {
    if (!EnoughPixels(width, height, rgba)) {
        PlatformLog::Write("Texture " + std::to_string(width) + "x" + std::to_string(height) +
                           " not created: size or pixel data invalid");
        return {};
    }
    TextureRecord record{width, height, filter, Image(width, height), 0};
    // The record's own image sets how many bytes are copied, so surplus input is dropped.
    record.pixels.rgba.assign(
        rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(record.pixels.rgba.size()));
    const TextureHandle handle{nextId_++};
    textures_.emplace(handle.id, std::move(record));
    return handle;
}

void HeadlessRenderDevice::LoseContents() {
    // Handles and update counts stay as they were, so an owner that sees the generation change can
    // refill its textures through UpdateTexture.
    for (auto& [id, record] : textures_)
        record.pixels = Image(record.width, record.height);
    ++generation_;
}

bool HeadlessRenderDevice::UpdateTexture(TextureHandle texture,
                                         std::span<const std::uint8_t> rgba) {
    const auto it = textures_.find(texture.id);
    if (it == textures_.end()) return false;
    TextureRecord& record = it->second;
    if (!EnoughPixels(record.width, record.height, rgba)) return false;
    std::copy(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(record.pixels.rgba.size()),
              record.pixels.rgba.begin());
    ++record.updates;
    return true;
}

void HeadlessRenderDevice::DestroyTexture(TextureHandle texture) {
    textures_.erase(texture.id);
}

PixelSize HeadlessRenderDevice::TextureSize(TextureHandle texture) const {
    const auto it = textures_.find(texture.id);
    return it == textures_.end() ? PixelSize{} : PixelSize{it->second.width, it->second.height};
}

void HeadlessRenderDevice::Submit(const RenderList& list) {
    last_ = list;
    ++frames_;
}

Image HeadlessRenderDevice::ReadPixels() {
    // Until something is submitted the picture is opaque black.
    const Color32 clear = frames_ > 0 ? ToColor32(last_.ClearColor()) : Color32{0, 0, 0, 255};
    return Image(drawable_.width, drawable_.height, clear);
}

// The pointer leads into the map: it survives the creation of other textures but dangles once this
// one is destroyed.
const HeadlessRenderDevice::TextureRecord* HeadlessRenderDevice::Texture(
    TextureHandle texture) const {
    const auto it = textures_.find(texture.id);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
