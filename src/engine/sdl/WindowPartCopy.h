#pragma once

#include <span>

#include "engine/RenderList.h"

namespace engine {

// Shows parts of the window's back buffer without swapping, where the GL driver can copy a
// rectangle of it to the window (GLX_MESA_copy_sub_buffer: Mesa's drivers under X). A still
// screen whose clock ticks then costs the driver the label's pixels, not the whole window's.
// The back buffer is not changed by the copy; after a swap its contents are undefined, so only
// parts just drawn there may be copied.
class WindowPartCopy {
  public:
    // For the GL context current on this thread; not available without one that can copy.
    static WindowPartCopy ForCurrentContext();

    bool Available() const { return copy_ != nullptr; }
    // Copies the rectangles (drawable pixels, origin at the top-left corner) to the window once
    // what was drawn before reached the back buffer. False, having copied nothing, when not
    // available or the window is no longer the current drawable.
    bool Copy(std::span<const PixelRect> parts, int drawableHeight) const;

  private:
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);

    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CurrentDrawable currentDrawable_ = nullptr;
    CopySubBuffer copy_ = nullptr;
};

}  // namespace engine
