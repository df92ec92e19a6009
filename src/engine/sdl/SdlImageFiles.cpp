/*
 * Moves pictures between files and the engine's tightly packed RGBA bytes, with SDL surfaces as
 * the go-between. Saving wraps the caller's pixels in a surface without copying them; loading
 * converts whatever was decoded to the same byte layout and copies it out. Both report failure
 * through `error` and leave it alone on success.
 */
#include "engine/sdl/SdlImageFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // Rows are taken as packed, four bytes a pixel: 100 x 50 needs 20000 bytes, and with a shorter
    // buffer SDL would read past its end.
    if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) *
                                                 static_cast<std::size_t>(image.height) * 4) {
        error = "no picture to write to " + file.string();
        return false;
    }
    // SDL only reads the pixels here, whatever the missing const says.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = std::string("cannot write ") + file.string() + ": " + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Image> LoadImageFile(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        error = "cannot read picture " + file.string() + ": " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = "cannot convert picture " + file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Row by row, because a surface may pad its rows: where the pitch exceeds width * 4, one copy
    // of the whole block would shear the picture.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) +
                static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
