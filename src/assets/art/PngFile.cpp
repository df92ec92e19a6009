/*
 * Moves pictures between engine::Image and PNG files by way of a temporary cairo image surface.
 * Both functions check the surface's status before touching its pixels and destroy it on every
 * path.
 */
#include "assets/art/PngFile.h"

#include <cairo.h>

#include <cstdint>

#include "assets/art/Canvas.h"

namespace art {

bool WritePng(const engine::Image& image, const std::filesystem::path& file, std::string* error) {
    if (image.Empty()) {
        if (error) *error = "the picture is empty";
        return false;
    }
    // On failure cairo returns a surface in an error state, not null, so the status tells, and
    // that surface is destroyed like any other.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return false;
    }
    // Direct pixel writes must sit between flush and mark_dirty, so that cairo neither holds back
    // earlier drawing nor overlooks the new content.
    cairo_surface_flush(s);
    ImageToArgb32(image, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
    cairo_surface_mark_dirty(s);
    const cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = std::string(cairo_status_to_string(status)) + ": " + file.string();
        return false;
    }
    return true;
}

// A file that loads in a format other than these two also gives an empty image.
engine::Image ReadPng(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    engine::Image image;
    const cairo_format_t format = cairo_image_surface_get_format(s);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        image = ImageFromArgb32(data, cairo_image_surface_get_width(s),
                                cairo_image_surface_get_height(s), stride);
        // An opaque picture is stored without alpha; its unused byte is not coverage.
        if (format == CAIRO_FORMAT_RGB24) {
            for (int y = 0; y < image.height; ++y) {
                const auto* row =
                    reinterpret_cast<const std::uint32_t*>(data + static_cast<long>(y) * stride);
                for (int x = 0; x < image.width; ++x) {
                    // For example, 0x00336699 becomes red 0x33, green 0x66, blue 0x99 with alpha
                    // 255, whatever the top byte holds.
                    const std::uint32_t p = row[x];
                    image.Set(
                        x, y,
                        {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                         static_cast<std::uint8_t>(p), 255});
                }
            }
        }
    }
    // Comes last because data and row point into the surface's own memory.
    cairo_surface_destroy(s);
    return image;
}

}  // namespace art
