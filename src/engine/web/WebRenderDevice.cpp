/*
 * Draws render lists with WebGL2 into a browser canvas and owns the GPU objects that takes. Submit
 * uploads the list's geometry, refreshes a kept picture of its base commands where it can, then
 * draws the remainder over a copy of that picture. A list with a blur goes through an offscreen
 * frame target first, since a blur has to read what was drawn before it. Clip, blend mode and
 * bound size are cached between calls, so code that changes the GL state directly must keep clip_,
 * blend_ and bound_ in step. The last submitted list is kept, both to plan the next base layer and
 * to let ReadPixels draw the picture again.
 */
#include "engine/web/WebRenderDevice.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>

#include "base/PlatformLog.h"
#include "engine/BaseLayerPlan.h"

namespace engine {

// The vertex array goes to the GPU as it is.
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, color) == 8 && offsetof(Vertex, uv) == 12);

namespace {

// Positions are drawable pixels, y down; every target is drawn with y = 0 at clip space's top,
// so a target's texture holds its picture with the top row at v = 1.
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 uScale;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 + aPosition.y * uScale.y, 0.0, 1.0);
    vColor = aColor;
    vUv = aUv;
}
)";

// Texture and vertex colour are multiplied, so a white vertex shows the texture unchanged, which
// Copy relies on, and a white texel shows the plain vertex colour.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec4 vColor;
in vec2 vUv;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * vColor;
}
)";

std::string SizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Returns 0 on failure, with the driver's log in `error` cut to the 511 characters that fit before
// the terminator. The failed shader is deleted here; a good one belongs to the caller.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader not compiled: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Describes the Vertex layout to the vertex array bound at the time, and each pointer also
// captures the buffer then bound to GL_ARRAY_BUFFER. Both must therefore be bound before the call,
// or the attributes would read from the wrong buffer.
void SetAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    // GL_TRUE scales each colour byte to the range 0 to 1, so 255 reaches the shader as 1.0 and 51
    // as 0.2.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Acts on the texture currently bound. Setting the minifying filter is required: GL's default
// expects mipmaps, and these textures have a single level, so they would count as incomplete.
// Clamping keeps linear filtering at an edge from mixing in pixels of the opposite edge.
void SetFilter(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

std::unique_ptr<WebRenderDevice> WebRenderDevice::Create(const std::string& canvasSelector,
                                                         std::string& error) {
    std::unique_ptr<WebRenderDevice> device(new WebRenderDevice(canvasSelector));
    if (!device->Init(error)) return nullptr;
    return device;
}

WebRenderDevice::WebRenderDevice(std::string canvasSelector)
    : canvasSelector_(std::move(canvasSelector)) {}

// Makes the new context current before anything else, because every GL call here goes to the
// current context. The texture limit read here is what CreateTexture checks sizes against.
bool WebRenderDevice::Init(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas, as a window is; no depth, stencil or multisampling: the render list is
    // flat and ordered.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    context_ = emscripten_webgl_create_context(canvasSelector_.c_str(), &attributes);
    if (context_ <= 0) {
        error = "No WebGL2 in this browser (or it is switched off): the game needs it";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description_ = std::string("WebGL2: ") + (renderer != nullptr ? renderer : "unknown");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    return CreateObjects(error);
}

// Builds everything that doesn't depend on a list or a canvas size. Init and Restore share it, so
// it may assume nothing but a current context, and any new fixed object belongs here if it is to
// survive a lost context.
bool WebRenderDevice::CreateObjects(std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is skipped when the vertex shader failed, which keeps the first error
    // text and lets a single test for 0 cover both.
    const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (fragment == 0) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Deleting a shader that is attached only marks it: it lives until the program goes, so the
    // destructor has just the program to delete.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        error = "The drawing program did not link";
        return false;
    }
    // The program stays in use from here on. Bind sets uScale without selecting the program again,
    // so code that switches to another program has to switch back.
    glUseProgram(program_);
    scaleUniform_ = glGetUniformLocation(program_, "uScale");
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glGenVertexArrays(1, &geometryArray_);
    glBindVertexArray(geometryArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &partIndexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The index buffer binding is stored in the vertex array, unlike the GL_ARRAY_BUFFER binding.
    // Binding geometryArray_ later therefore brings indexBuffer_ back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    SetAttributes();

    glGenVertexArrays(1, &quadArray_);
    glBindVertexArray(quadArray_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    // Room for the four corners of one rectangle, 4 x 20 = 80 bytes. Copy overwrites the contents
    // in place each time, so the storage is allocated once.
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
    SetAttributes();

    // Untextured geometry samples this, so one program serves every command.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetFilter(GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

// Also runs for a device whose Init failed, hence the early return when there is no context. The
// context is made current first and destroyed last, because the deletions in between need it.
WebRenderDevice::~WebRenderDevice() {
    if (context_ <= 0) return;
    emscripten_webgl_make_context_current(context_);
    for (auto& [id, texture] : textures_)
        glDeleteTextures(1, &texture.id);
    Release(frame_);
    Release(base_);
    for (Target& level : blurLevels_)
        Release(level);
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_, partIndexBuffer_, quadBuffer_};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {geometryArray_, quadArray_};
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &white_);
    glDeleteProgram(program_);
    emscripten_webgl_destroy_context(context_);
}

bool WebRenderDevice::Restore(std::string& error) {
    // Every object of the lost context is gone with it: the program, the buffers, the
    // framebuffers and the textures. The textures come back empty at their sizes under the
    // same handles, and ContentsGeneration tells their owners to fill them again.
    emscripten_webgl_make_context_current(context_);
    // The targets are forgotten without Release, since their GL names belonged to the lost
    // context. The cached clip and blend are cleared as well, matching a new context, where
    // scissoring and blending start switched off.
    frame_ = {};
    base_ = {};
    blurLevels_.clear();
    baseReady_ = false;
    clip_.reset();
    blend_.reset();
    ++generation_;
    if (!CreateObjects(error)) return false;
    for (auto& [handle, texture] : textures_) {
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        SetFilter(texture.filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    }
    return true;
}

// Returns an empty handle, with the reason logged, when the size or data is invalid, the texture
// is over the limit or GL reports an error. Pixels are four bytes each, so a 16 x 8 texture needs
// at least 512 bytes; extra bytes are ignored.
TextureHandle WebRenderDevice::CreateTexture(int width, int height,
                                             std::span<const std::uint8_t> rgba,
                                             TextureFilter filter) {
    const std::string size = SizeText(width, height);
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        PlatformLog::Write("Texture " + size + " not created: size or pixel data invalid");
        return {};
    }
    if (maxTextureSize_ > 0 && (width > maxTextureSize_ || height > maxTextureSize_)) {
        PlatformLog::Write("Texture " + size + " not created: larger than the browser's limit " +
                           SizeText(maxTextureSize_, maxTextureSize_));
        return {};
    }
    // Empties GL's queue of earlier errors, so that the check after the upload reports this
    // texture's failure and not an older one.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    SetFilter(filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    if (const GLenum failure = glGetError(); failure != GL_NO_ERROR) {
        PlatformLog::Write("Texture " + size + " not created: WebGL error " +
                           std::to_string(failure) +
                           (failure == GL_OUT_OF_MEMORY ? " (out of memory)" : ""));
        glDeleteTextures(1, &id);
        return {};
    }
    // The handle is the device's own number, not the GL name. That is what lets Restore put a new
    // GL texture behind a handle its owner already holds.
    const TextureHandle handle{nextId_++};
    textures_.emplace(handle.id, Texture{id, width, height, filter});
    return handle;
}

// Replaces all the pixels within the existing storage, so size and filter stay as created. Returns
// false and changes nothing for an unknown handle or too little data.
bool WebRenderDevice::UpdateTexture(TextureHandle texture, std::span<const std::uint8_t> rgba) {
    const auto it = textures_.find(texture.id);
    if (it == textures_.end()) return false;
    const Texture& t = it->second;
    if (rgba.size() < static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) {
        return false;
    }
    if (BaseLayerUses(last_, texture))
        baseReady_ = false;  // the kept base layer shows the old pixels
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba.data());
    return true;
}

void WebRenderDevice::DestroyTexture(TextureHandle texture) {
    const auto it = textures_.find(texture.id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
    // The kept base layer still shows the destroyed texture, while a fresh drawing leaves out
    // commands that use it, so the layer has to be drawn again.
    if (BaseLayerUses(last_, texture)) baseReady_ = false;
}

PixelSize WebRenderDevice::TextureSize(TextureHandle texture) const {
    const auto it = textures_.find(texture.id);
    return it == textures_.end() ? PixelSize{} : PixelSize{it->second.width, it->second.height};
}

// The canvas's own pixel size, not its CSS size, read afresh on each call so that a resize shows
// up at the next Submit. It stays 0 x 0 if the browser can't find the canvas.
PixelSize WebRenderDevice::DrawableSize() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvasSelector_.c_str(), &w, &h);
    return {w, h};
}

// Returns a target of exactly this size, reusing the present one when it fits. The filter isn't
// compared on reuse, so a given target must be requested with the same `linear` each time.
// Creating one leaves the canvas's framebuffer bound, so callers must Bind before they draw.
bool WebRenderDevice::EnsureTarget(Target& target, int width, int height, bool linear) {
    if (target.framebuffer != 0 && target.width == width && target.height == height) return true;
    Release(target);
    if (width <= 0 || height <= 0) return false;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetFilter(linear ? GL_LINEAR : GL_NEAREST);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        PlatformLog::Write("Frame target " + SizeText(width, height) + " not created");
        Release(target);
        return false;
    }
    target.width = width;
    target.height = height;
    return true;
}

void WebRenderDevice::Release(Target& target) {
    if (target.framebuffer != 0) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture != 0) glDeleteTextures(1, &target.texture);
    target = {};
}

// Null means the canvas. For an 800 x 600 target the scale is 2/800 and -2/600, so the shader maps
// (0, 0) to (-1, 1) and (800, 600) to (1, -1). The clip is switched off and forgotten here because
// scissor rows are counted from the target's bottom, and a rectangle set for one height would be
// wrong for another.
void WebRenderDevice::Bind(const Target* target, PixelSize size) {
    glBindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? target->framebuffer : 0);
    glViewport(0, 0, size.width, size.height);
    glUniform2f(scaleUniform_, 2.0f / static_cast<float>(size.width),
                -2.0f / static_cast<float>(size.height));
    bound_ = size;
    glDisable(GL_SCISSOR_TEST);
    clip_.reset();
}

void WebRenderDevice::ApplyClip(const std::optional<PixelRect>& geometryClip) {
    // Within the part being drawn again, whatever the geometry's own clip.
    const std::optional<PixelRect> clip =
        limit_ ? std::optional<PixelRect>(ClipWithin(geometryClip, *limit_)) : geometryClip;
    // An empty clip_ means scissoring is off. GL is touched only on a change, since neighbouring
    // commands often share a clip. In a target 720 high, a clip at y = 100 with height 50 becomes
    // a scissor starting at row 720 - 100 - 50 = 570.
    if (clip == clip_) return;
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor rectangles count rows from the bottom.
        glScissor(clip->x, bound_.height - clip->y - clip->height, clip->width, clip->height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    clip_ = clip;
}

// An empty blend_ means blending is switched off, as it is at the start and after Copy, so the
// first mode set after that also has to enable it.
void WebRenderDevice::ApplyBlend(BlendMode blend) {
    if (blend_ == blend) return;
    if (!blend_) glEnable(GL_BLEND);
    // Destination alpha as the SDL device keeps it: "over" for both alpha modes, untouched by
    // additive light.
    switch (blend) {
        // Colour is weighted by source alpha, but alpha itself is added at full weight: 0.5 drawn
        // over 0.5 gives 0.5 + 0.5 x 0.5 = 0.75. With the colour factors used for both it would be
        // 0.5.
        case BlendMode::Alpha:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            // The colour already contains its alpha, so it is added at full weight; multiplying
            // again would darken soft edges.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    blend_ = blend;
}

// Must run before any DrawCommands for the same list, as the commands hold only offsets into these
// buffers. The vertex array is bound first so that the index upload lands in indexBuffer_.
void WebRenderDevice::UploadGeometry(const RenderList& list) {
    glBindVertexArray(geometryArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(Vertex)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.Indices().size() * sizeof(std::uint32_t)),
                 list.Indices().data(), GL_STREAM_DRAW);
}

void WebRenderDevice::DrawTriangles(const RenderList& list, const DrawCommand& cmd) {
    if (cmd.indexCount == 0) return;
    if (cmd.clip && (cmd.clip->width <= 0 || cmd.clip->height <= 0)) return;
    GLuint texture = white_;
    if (cmd.texture) {
        const auto it = textures_.find(cmd.texture.id);
        if (it == textures_.end()) return;  // destroyed since the list was built
        texture = it->second.id;
    }
    ApplyClip(cmd.clip);
    // The command's own clip was checked above, but cutting it down to limit_ can still leave
    // nothing to draw.
    if (clip_ && (clip_->width <= 0 || clip_->height <= 0)) return;
    ApplyBlend(cmd.blend);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(geometryArray_);
    if (!limit_) {
        // With the index buffer bound, the last argument is a byte offset, not a pointer:
        // firstIndex 6 becomes 24, at four bytes an index.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(cmd.firstIndex * sizeof(std::uint32_t)));
        return;
    }
    // While only a part of the base layer is redrawn, the indices left in partIndices_ replace the
    // command's full range. They still point into the vertices already uploaded, so just this
    // short index list is sent.
    TrianglesReaching(list, cmd, *limit_, partIndices_);
    if (partIndices_.empty()) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, partIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(partIndices_.size() * sizeof(std::uint32_t)),
                 partIndices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(partIndices_.size()), GL_UNSIGNED_INT,
                   nullptr);
    // The vertex array remembers partIndexBuffer_ as its index buffer until this puts indexBuffer_
    // back. Without it the next full draw, and the next UploadGeometry, would use the wrong
    // buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

// Draws a rectangle of one target over a rectangle of whatever is bound, scaling if the sizes
// differ. The source must not be the bound target, since GL doesn't define reading a texture while
// drawing into it. It sets no clip of its own, so callers Bind just before to have scissoring off.
void WebRenderDevice::Copy(const Target& source, const PixelRect& from, const PixelRect& to) {
    const float sw = static_cast<float>(source.width), sh = static_cast<float>(source.height);
    const float u0 = static_cast<float>(from.x) / sw,
                u1 = static_cast<float>(from.x + from.width) / sw;
    // Targets hold their top row at v = 1.
    const float v0 = 1.0f - static_cast<float>(from.y) / sh;
    // In a source 100 high, rows 25 to 75 run from v = 0.75 down to v = 0.25, which keeps the
    // picture upright.
    const float v1 = 1.0f - static_cast<float>(from.y + from.height) / sh;
    const float x0 = static_cast<float>(to.x), x1 = static_cast<float>(to.x + to.width);
    const float y0 = static_cast<float>(to.y), y1 = static_cast<float>(to.y + to.height);
    const Color32 white{};
    const Vertex quad[4] = {{{x0, y0}, white, {u0, v0}},
                            {{x1, y0}, white, {u1, v0}},
                            {{x1, y1}, white, {u1, v1}},
                            {{x0, y1}, white, {u0, v1}}};
    // Blending is off so that the copy replaces the pixels, alpha included. Clearing blend_ makes
    // the next command enable it again.
    if (blend_) glDisable(GL_BLEND);
    blend_.reset();
    glBindTexture(GL_TEXTURE_2D, source.texture);
    glBindVertexArray(quadArray_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glBindVertexArray(geometryArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void WebRenderDevice::Blur(int strength, const std::optional<PixelRect>& region) {
    // Halve the frame `strength` times (each step averages 2x2 pixels through linear filtering),
    // then double back up; every doubling smooths the blocks of the level below.
    int w = frame_.width, h = frame_.height;
    std::size_t levels = 0;
    // Each side stops at one pixel. A 1280 x 720 frame at strength 3 gives levels of 640 x 360,
    // 320 x 180 and 160 x 90, which are kept for later frames.
    for (int i = 0; i < strength && (w > 1 || h > 1); ++i) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        if (levels == blurLevels_.size()) blurLevels_.emplace_back();
        if (!EnsureTarget(blurLevels_[levels], w, h, true)) break;
        ++levels;
    }
    if (levels == 0) return;
    const auto whole = [](const Target& t) { return PixelRect{0, 0, t.width, t.height}; };
    // Pointers into blurLevels_ are taken only now, because growing the vector in the loop above
    // can move its elements.
    const Target* source = &frame_;
    for (std::size_t i = 0; i < levels; ++i) {
        Bind(&blurLevels_[i], {blurLevels_[i].width, blurLevels_[i].height});
        Copy(*source, whole(*source), whole(blurLevels_[i]));
        source = &blurLevels_[i];
    }
    // Starts at the level above the smallest: with three levels i runs 1, 0, so level 2 is drawn
    // into 1 and 1 into 0. With one level the loop doesn't run.
    for (std::size_t i = levels - 1; i-- > 0;) {
        Bind(&blurLevels_[i], {blurLevels_[i].width, blurLevels_[i].height});
        Copy(blurLevels_[i + 1], whole(blurLevels_[i + 1]), whole(blurLevels_[i]));
    }
    // The frame is bound again both for the final copy and for the commands that follow the blur.
    // Their clip and blend are set anew, as Bind and Copy have cleared the cached ones.
    Bind(&frame_, {frame_.width, frame_.height});
    const Target& top = blurLevels_[0];
    if (!region) {
        Copy(top, whole(top), whole(frame_));
        return;
    }
    // Only the region takes the blurred picture, from the same place of the half-size level.
    const float k = static_cast<float>(top.width) / static_cast<float>(frame_.width);
    const float kh = static_cast<float>(top.height) / static_cast<float>(frame_.height);
    // With a scale of 0.5, a region at x = 101 of width 1 gives x = 50 and width 0, which is
    // raised to 1 so there is still a pixel to sample.
    const PixelRect from{static_cast<int>(region->x * k), static_cast<int>(region->y * kh),
                         std::max(1, static_cast<int>(region->width * k)),
                         std::max(1, static_cast<int>(region->height * kh))};
    Copy(top, from, *region);
}

// Draws the commands from `first` up to but not including `end`, in list order. Without `toFrame`,
// blur commands are passed over and the triangles still drawn.
void WebRenderDevice::DrawCommands(const RenderList& list, std::size_t first, std::size_t end,
                                   bool toFrame) {
    const std::vector<DrawCommand>& commands = list.Commands();
    for (std::size_t i = first; i < end && i < commands.size(); ++i) {
        const DrawCommand& cmd = commands[i];
        if (cmd.kind == DrawCommandKind::Triangles) {
            DrawTriangles(list, cmd);
        } else if (toFrame) {
            // A blur reads what was drawn before it, which only the frame target holds.
            Blur(cmd.blurStrength, cmd.blurRegion);
        }
    }
}

// Brings base_ up to date for this list, or marks it unusable so that Render draws everything. A
// layer of another size counts as not ready, as Render copies it pixel for pixel. last_ must still
// be the previous list here.
void WebRenderDevice::PrepareBaseLayer(const RenderList& list, PixelSize size) {
    const bool sized =
        base_.framebuffer != 0 && base_.width == size.width && base_.height == size.height;
    switch (PlanBaseLayer(list, {&last_, shown_, baseReady_ && sized}, size)) {
        case BaseLayerAction::None:
            baseReady_ = false;
            return;
        case BaseLayerAction::Keep:
            return;
        case BaseLayerAction::Whole:
            DrawBaseLayer(list, size, nullptr);
            return;
        case BaseLayerAction::Parts:
            DrawBaseLayer(list, size, &*list.BaseChanged());
            return;
    }
}

void WebRenderDevice::DrawBaseLayer(const RenderList& list, PixelSize size,
                                    const std::vector<PixelRect>* parts) {
    // Copied pixel for pixel, so nearest filtering.
    if (!EnsureTarget(base_, size.width, size.height, false)) {
        baseReady_ = false;  // drawn every frame instead
        return;
    }
    Bind(&base_, size);
    const Color c = list.ClearColor();
    glClearColor(c.r, c.g, c.b, c.a);
    if (parts == nullptr) {
        glClear(GL_COLOR_BUFFER_BIT);
        DrawCommands(list, 0, list.BaseCommandCount(), false);
        baseReady_ = true;
        return;
    }
    for (const PixelRect& part : *parts) {
        if (part.width <= 0 || part.height <= 0) continue;
        limit_ = part;
        // Turns the part itself into the scissor before clearing; glClear obeys the scissor, so
        // the layer outside the part keeps its pixels.
        ApplyClip(std::nullopt);
        glClear(GL_COLOR_BUFFER_BIT);  // within the part's scissor
        DrawCommands(list, 0, list.BaseCommandCount(), false);
        // A limit left set would confine the drawing of the frame itself to this part.
        limit_.reset();
    }
    baseReady_ = true;
}

// With a ready base layer its picture stands in for the clear and the first BaseCommandCount
// commands; otherwise the list is drawn from the start. Either way the list's geometry must
// already be uploaded.
void WebRenderDevice::Render(const RenderList& list, const Target* target, PixelSize size) {
    Bind(target, size);
    std::size_t first = 0;
    if (baseReady_ && base_.framebuffer != 0) {
        Copy(base_, {0, 0, base_.width, base_.height}, {0, 0, size.width, size.height});
        first = list.BaseCommandCount();
    } else {
        const Color c = list.ClearColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawCommands(list, first, list.Commands().size(), target == &frame_);
}

void WebRenderDevice::Submit(const RenderList& list) {
    const PixelSize size = DrawableSize();
    if (size.width <= 0 || size.height <= 0) return;
    emscripten_webgl_make_context_current(context_);
    UploadGeometry(list);
    PrepareBaseLayer(list, size);
    // Only a blur needs to read what was drawn; everything else goes straight to the canvas,
    // which saves a full-screen copy per frame. The browser shows the canvas when the frame's
    // callback returns.
    if (list.HasBlur() && EnsureTarget(frame_, size.width, size.height, true)) {
        Render(list, &frame_, size);
        Bind(nullptr, size);
        Copy(frame_, {0, 0, size.width, size.height}, {0, 0, size.width, size.height});
    } else {
        Render(list, nullptr, size);
    }
    // Stored after drawing, since PrepareBaseLayer needs the list before this one. UpdateTexture
    // and DestroyTexture also consult it to tell whether the kept layer is out of date.
    last_ = list;
    shown_ = true;
}

// Draws the last list again into the frame target, because the canvas doesn't preserve its buffer
// once shown. Before the first Submit, or without a target, the result is opaque black.
Image WebRenderDevice::ReadPixels() {
    const PixelSize size = DrawableSize();
    if (!shown_ || !EnsureTarget(frame_, size.width, size.height, true)) {
        return Image(size.width, size.height, {0, 0, 0, 255});
    }
    // The canvas may have been resized since the last Submit, and a base layer of the old size
    // would be stretched by the copy.
    if (base_.width != size.width || base_.height != size.height) baseReady_ = false;
    UploadGeometry(last_);
    Render(last_, &frame_, size);
    Image image(size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows come bottom first.
    const std::size_t row = static_cast<std::size_t>(size.width) * 4;
    // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < size.height / 2; ++y) {
        std::swap_ranges(
            image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>((size.height - 1 - y) * row));
    }
    // The canvas is opaque, but blending can leave other alpha values in the frame target, so the
    // image is made opaque to match what the page shows.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace engine
