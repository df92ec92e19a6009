#pragma once

#include <filesystem>
#include <string>

#include "engine/Image.h"

namespace art {

// Writes a straight-alpha RGBA picture as PNG (through cairo's writer). False with `error` set
// when the picture is empty or the file cannot be written.
bool WritePng(const engine::Image& image, const std::filesystem::path& file, std::string* error);

// Reads a PNG (for tests and tools); an empty image when it cannot be read.
engine::Image ReadPng(const std::filesystem::path& file);

}  // namespace art
