#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Image.h"

namespace engine {

// Writes the picture as a PNG file. False, with the reason in `error`, when it cannot.
bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error);

// Reads a PNG (or another format SDL_image knows) into straight-alpha RGBA. Nothing, with a
// reason naming the file, when it cannot.
std::optional<Image> LoadImageFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
