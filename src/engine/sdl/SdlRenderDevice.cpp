/*
 * Draws a list of commands through SDL's renderer while drawing as little again as it can. Submit
 * is the way in for a frame: it brings the base layer up to date, asks for a plan against the list
 * drawn last, and follows one of four routes to the window. Pictures can be kept in base_, in
 * frame_ or in the window's own back buffer, and a flag for each tells whether it still matches
 * last_. Changing or destroying a texture clears the flags of the pictures that used it, so that
 * change must come before the next Submit. ReadPixels reads a kept picture or draws last_ again.
 */
#include "engine/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/PlatformLog.h"
#include "engine/BaseLayerPlan.h"

namespace engine {

// The vertex array goes to SDL as is, with strides; colours must look like SDL_Color.
static_assert(sizeof(Color32) == sizeof(SDL_Color));
static_assert(offsetof(Color32, r) == offsetof(SDL_Color, r) &&
              offsetof(Color32, a) == offsetof(SDL_Color, a));
// Positions and texture coordinates are handed to SDL as a pointer to x, and SDL reads y from the
// float right behind it.
static_assert(sizeof(Vector2) == 2 * sizeof(float));

namespace {

// In order of preference: Create stops at the first one that gives a renderer.
constexpr std::string_view kPreferredDrivers[] = {"opengl", "opengles2"};

// The result is the index SDL_CreateRenderer takes. Check for -1 before passing it on: SDL reads
// -1 as "pick any fitting driver", which would let in one outside the preferred list.
int DriverIndex(std::string_view name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

SDL_Rect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}

std::string SizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

// `error` is written only when no preferred driver works; the reasons gathered on the way to a
// success are dropped. The window stays the caller's, since the destructor frees only the renderer
// and its textures.
std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Create(SDL_Window* window, bool vsync,
                                                         std::string& error) {
    // SDL switches batching off when a driver is chosen explicitly; batching is what makes
    // hundreds of small quads cheap.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // One entry for each driver that failed, for example "opengl not built in; opengles2: "
    // followed by SDL's own message.
    std::string reasons;
    for (std::string_view name : kPreferredDrivers) {
        const int index = DriverIndex(name);
        if (index < 0) {
            reasons +=
                std::string(reasons.empty() ? "" : "; ") + std::string(name) + " not built in";
            continue;
        }
        // The base layer, the kept frame and the blur levels are textures that get drawn into, so
        // the renderer must support render targets.
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
        if (renderer == nullptr) {
            reasons += std::string(reasons.empty() ? "" : "; ") + std::string(name) + ": " +
                       SDL_GetError();
            continue;
        }
        return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(window, renderer));
    }
    error = "No usable renderer: this program needs OpenGL or OpenGL ES 2 (" + reasons + ")";
    return nullptr;
}

SdlRenderDevice::SdlRenderDevice(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        driver_ = info.name;
        // Read back from the renderer and not taken from the request, because a driver may refuse
        // vsync and still give a renderer.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    // SDL leaves its context current on the window.
    if (driver_ == "opengl") partCopy_ = WindowPartCopy::ForCurrentContext();
    // The result is source + destination * (1 - source alpha), for colour and alpha alike. A
    // source already multiplied to 0.5 at alpha 0.5 over a destination of 1.0 gives 0.5 + 0.5 =
    // 1.0; plain alpha blending would multiply the source again and give 0.25 + 0.5 = 0.75.
    premultipliedBlend_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Textures go before the renderer: SDL frees a renderer's remaining textures along with it, so
// destroying them afterwards would touch freed memory.
SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, record] : textures_)
        SDL_DestroyTexture(record.texture);
    ReleaseTargets();
    ReleaseBaseLayer();
    SDL_DestroyRenderer(renderer_);
}

// The blur levels get their sizes from the frame's size, so they are dropped together with it.
// Blur relies on this when it reuses levels without comparing sizes.
void SdlRenderDevice::ReleaseTargets() {
    for (BlurLevel& level : blurLevels_)
        SDL_DestroyTexture(level.texture);
    blurLevels_.clear();
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
    frameKept_ = false;
}

void SdlRenderDevice::ReleaseBaseLayer() {
    if (base_ != nullptr) SDL_DestroyTexture(base_);
    base_ = nullptr;
    baseWidth_ = baseHeight_ = 0;
    baseReady_ = false;
}

// Failure gives an empty handle and a log line. The data is tightly packed rows of 4 bytes per
// pixel, so 64 x 32 needs at least 8192 bytes; a longer span is accepted and its tail ignored. The
// product is taken in size_t to keep large sizes from overflowing int.
TextureHandle SdlRenderDevice::CreateTexture(int width, int height,
                                             std::span<const std::uint8_t> rgba,
                                             TextureFilter filter) {
    const std::string size = SizeText(width, height);
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        PlatformLog::Write("Texture " + size + " not created: size or pixel data invalid");
        return {};
    }
    // A limit of 0 means the renderer named none, and that side is not checked.
    if ((maxTextureWidth_ > 0 && width > maxTextureWidth_) ||
        (maxTextureHeight_ > 0 && height > maxTextureHeight_)) {
        PlatformLog::Write("Texture " + size + " not created: larger than the renderer's limit " +
                           SizeText(maxTextureWidth_, maxTextureHeight_));
        return {};
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr || SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4) != 0) {
        PlatformLog::Write("Texture " + size + " not created: " + SDL_GetError());
        if (texture != nullptr) SDL_DestroyTexture(texture);
        return {};
    }
    SDL_SetTextureScaleMode(
        texture, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Ids count up and are not taken back from destroyed textures, so an old handle still held in
    // a list finds nothing instead of a newer picture.
    const TextureHandle handle{nextId_++};
    textures_.emplace(handle.id, TextureRecord{texture, width, height});
    return handle;
}

// Replaces the whole picture at the size given on creation. An unknown handle or too little data
// returns false before anything is changed. The kept pictures are given up before the upload, so
// they count as outdated even if it fails.
bool SdlRenderDevice::UpdateTexture(TextureHandle texture, std::span<const std::uint8_t> rgba) {
    const auto it = textures_.find(texture.id);
    if (it == textures_.end()) return false;
    const TextureRecord& record = it->second;
    if (rgba.size() <
        static_cast<std::size_t>(record.width) * static_cast<std::size_t>(record.height) * 4) {
        return false;
    }
    if (BaseLayerUses(last_, texture))
        baseReady_ = false;                        // the kept base layer shows the old pixels
    if (last_.Uses(texture)) LastFrameOutdated();  // and so do the kept frame and the window
    return SDL_UpdateTexture(record.texture, nullptr, rgba.data(), record.width * 4) == 0;
}

// An unknown handle is ignored. last_ may still name the texture afterwards; when that list is
// drawn again, DrawTriangles skips the commands whose texture is gone.
void SdlRenderDevice::DestroyTexture(TextureHandle texture) {
    const auto it = textures_.find(texture.id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
    if (BaseLayerUses(last_, texture)) baseReady_ = false;
    if (last_.Uses(texture)) LastFrameOutdated();
}

PixelSize SdlRenderDevice::TextureSize(TextureHandle texture) const {
    const auto it = textures_.find(texture.id);
    return it == textures_.end() ? PixelSize{} : PixelSize{it->second.width, it->second.height};
}

// SDL reports the size of the current render target if one is set, so this gives the window's size
// only while drawing goes to the window. Code that switches the target has to switch back before
// the next call.
PixelSize SdlRenderDevice::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

// Pixels per window unit, taken from the width alone: 1600 pixels across 800 units give 2.0. A
// window of zero width gives 1.0 and avoids the division.
float SdlRenderDevice::PixelDensity() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const PixelSize drawable = DrawableSize();
    return ww > 0 ? static_cast<float>(drawable.width) / static_cast<float>(ww) : 1.0f;
}

// A frame of the right size is left alone, picture included, which is what lets parts be drawn
// over it later. Any other size drops the old targets first, even when the new one then cannot be
// made. On false there is no frame_, and callers must do without it.
bool SdlRenderDevice::EnsureFrameTarget(int width, int height) {
    if (frame_ != nullptr && width == frameWidth_ && height == frameHeight_) return true;
    ReleaseTargets();
    if (width <= 0 || height <= 0) return false;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                               height);
    if (frame_ == nullptr) {
        PlatformLog::Write("Frame target " + SizeText(width, height) +
                           " not created: " + SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    // Copying the frame replaces what lies below, whatever alpha values drawing has left in it.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameWidth_ = width;
    frameHeight_ = height;
    return true;
}

// currentClip_ mirrors what SDL has set, to save calls that change nothing. Code that switches the
// target or sets SDL's clip directly must reset it, or a clip that is needed could be skipped as
// already set.
void SdlRenderDevice::ApplyClip(std::optional<PixelRect> clip) {
    // Within the part being drawn again, whatever the geometry's own clip.
    if (limit_) clip = ClipWithin(clip, *limit_);
    if (clip == currentClip_) return;
    if (clip) {
        const SDL_Rect r = ToSdl(*clip);
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    currentClip_ = clip;
}

void SdlRenderDevice::DrawTriangles(const RenderList& list, const DrawCommand& cmd) {
    if (cmd.indexCount == 0) return;
    if (cmd.clip && (cmd.clip->width <= 0 || cmd.clip->height <= 0)) return;
    SDL_Texture* texture = nullptr;
    if (cmd.texture) {
        const auto it = textures_.find(cmd.texture.id);
        if (it == textures_.end()) return;  // destroyed since the list was built
        texture = it->second.texture;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (cmd.blend) {
        case BlendMode::Alpha:
            mode = SDL_BLENDMODE_BLEND;
            break;
        case BlendMode::Additive:
            mode = SDL_BLENDMODE_ADD;
            break;
        case BlendMode::Premultiplied:
            mode = static_cast<SDL_BlendMode>(premultipliedBlend_);
            break;
    }
    // Textured geometry blends by the texture's mode, untextured by the renderer's.
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    ApplyClip(cmd.clip);
    const Vertex* v = list.Vertices().data();
    const std::uint32_t* indices = list.Indices().data() + cmd.firstIndex;
    std::uint32_t count = cmd.indexCount;
    // The clip already cuts the pixels to the part; sorting out triangles beforehand spares SDL
    // the ones that cannot show. partIndices_ is a member so that its memory is reused between
    // commands.
    if (limit_) {
        TrianglesReaching(list, cmd, *limit_, partIndices_);
        if (partIndices_.empty()) return;
        indices = partIndices_.data();
        count = static_cast<std::uint32_t>(partIndices_.size());
    }
    // The indices count from the start of the list's vertices and not from the command's own, so
    // the full vertex array goes along with each command.
    SDL_RenderGeometryRaw(renderer_, texture, &v->position.x, sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(&v->color), sizeof(Vertex), &v->uv.x,
                          sizeof(Vertex), static_cast<int>(list.Vertices().size()), indices,
                          static_cast<int>(count), sizeof(std::uint32_t));
}

// Works on what frame_ holds so far, so commands before the blur are blurred and later ones stay
// sharp. At 1920 x 1080 and strength 3 the levels are 960 x 540, 480 x 270 and 240 x 135: the
// picture goes down through them, back up to the first, and from there onto frame_, which is left
// as the render target.
void SdlRenderDevice::Blur(int strength, const std::optional<PixelRect>& region) {
    // Halve the frame `strength` times (each step averages 2x2 pixels through linear filtering),
    // then double back up; every doubling smooths the blocks of the level below.
    int w = frameWidth_, h = frameHeight_;
    std::size_t levels = 0;
    for (int i = 0; i < strength && (w > 1 || h > 1); ++i) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        // Levels stay for later frames. Level i has the same size whatever the strength, so a
        // weaker blur uses the first few and a stronger one adds to the end. If a level cannot be
        // made, the blur is weaker instead of missing.
        if (levels == blurLevels_.size()) {
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, w, h);
            if (t == nullptr) break;
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            blurLevels_.push_back({t, w, h});
        }
        ++levels;
    }
    if (levels == 0) return;

    ApplyClip(std::nullopt);
    SDL_Texture* source = frame_;
    for (std::size_t i = 0; i < levels; ++i) {
        SDL_SetRenderTarget(renderer_, blurLevels_[i].texture);
        SDL_RenderCopy(renderer_, source, nullptr, nullptr);
        source = blurLevels_[i].texture;
    }
    // Starts at the second smallest level: with 3 levels i runs 1, 0, and with a single level
    // nothing is left to do.
    for (std::size_t i = levels - 1; i-- > 0;) {
        SDL_SetRenderTarget(renderer_, blurLevels_[i].texture);
        SDL_RenderCopy(renderer_, blurLevels_[i + 1].texture, nullptr, nullptr);
    }
    SDL_SetRenderTarget(renderer_, frame_);
    currentClip_.reset();  // a new target starts unclipped
    SDL_Texture* top = blurLevels_[0].texture;
    if (!region) {
        SDL_RenderCopy(renderer_, top, nullptr, nullptr);
        return;
    }
    // Only the region takes the blurred picture: a quad over it sampling the same place of the
    // half-size level, so odd pixel positions do not shift it.
    const float x0 = static_cast<float>(region->x), y0 = static_cast<float>(region->y);
    const float x1 = x0 + static_cast<float>(region->width);
    const float y1 = y0 + static_cast<float>(region->height);
    const float fw = static_cast<float>(frameWidth_), fh = static_cast<float>(frameHeight_);
    const SDL_Color white{255, 255, 255, 255};
    // A region starting at x = 101 would start at 50.5 in the half-size level, which
    // SDL_RenderCopy's integer source rectangle cannot express; fractions of the frame can.
    const SDL_Vertex quad[4] = {{{x0, y0}, white, {x0 / fw, y0 / fh}},
                                {{x1, y0}, white, {x1 / fw, y0 / fh}},
                                {{x1, y1}, white, {x1 / fw, y1 / fh}},
                                {{x0, y1}, white, {x0 / fw, y1 / fh}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, top, quad, 4, kQuad, 6);
}

// Runs the commands from `first` up to but not including `end`. The caller must have set the
// render target already; `target` only decides about blurs, which read frame_ and are therefore
// skipped when drawing into the base layer or the window.
void SdlRenderDevice::DrawCommands(const RenderList& list, std::size_t first, std::size_t end,
                                   SDL_Texture* target) {
    const std::vector<DrawCommand>& commands = list.Commands();
    for (std::size_t i = first; i < end && i < commands.size(); ++i) {
        const DrawCommand& cmd = commands[i];
        if (cmd.kind == DrawCommandKind::Triangles) {
            DrawTriangles(list, cmd);
        } else if (target == frame_ && frame_ != nullptr) {
            Blur(cmd.blurStrength, cmd.blurRegion);
        }
    }
}

// A kept layer of another size is not offered to the plan for reuse. This has to run before the
// frame is drawn, since it may change the render target and since Render and DrawFrameParts look
// at baseReady_ to choose their first command.
void SdlRenderDevice::PrepareBaseLayer(const RenderList& list, PixelSize size) {
    const bool sized = base_ != nullptr && baseWidth_ == size.width && baseHeight_ == size.height;
    switch (PlanBaseLayer(list, {&last_, frameDrawn_, baseReady_ && sized}, size)) {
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

// Null `parts` means the whole layer. With parts, the rest of base_ must still hold the last
// picture. If the texture cannot be made, ReleaseBaseLayer has already cleared baseReady_. The
// render target stays on base_ afterwards.
void SdlRenderDevice::DrawBaseLayer(const RenderList& list, PixelSize size,
                                    const std::vector<PixelRect>* parts) {
    if (base_ == nullptr || baseWidth_ != size.width || baseHeight_ != size.height) {
        ReleaseBaseLayer();
        base_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  size.width, size.height);
        if (base_ == nullptr) return;  // drawn every frame instead
        SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(base_, SDL_ScaleModeNearest);  // copied pixel for pixel
        baseWidth_ = size.width;
        baseHeight_ = size.height;
    }
    SDL_SetRenderTarget(renderer_, base_);
    currentClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const Color32 clear = ToColor32(list.ClearColor());
    if (parts == nullptr) {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        DrawCommands(list, 0, list.BaseCommandCount(), base_);
        baseReady_ = true;
        return;
    }
    for (const PixelRect& part : *parts) {
        if (part.width <= 0 || part.height <= 0) continue;
        // Clearing ignores the clip: the changed part is filled instead.
        ApplyClip(std::nullopt);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        // Without blending, a translucent clear colour replaces the old pixels instead of mixing
        // with them.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_Rect r = ToSdl(part);
        SDL_RenderFillRect(renderer_, &r);
        // Set after the fill and reset after the commands: while it holds a value, ApplyClip and
        // DrawTriangles confine drawing to this part.
        limit_ = part;
        DrawCommands(list, 0, list.BaseCommandCount(), base_);
        limit_.reset();
    }
    baseReady_ = true;
}

// Pixels outside the parts are left as they are, so `target` must already hold the last frame.
// Each part starts from a fresh background, so where two overlap the second simply draws the same
// result again.
void SdlRenderDevice::DrawFrameParts(const RenderList& list, const std::vector<PixelRect>& parts,
                                     SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
    currentClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool fromBase = baseReady_ && base_ != nullptr;
    const std::size_t first = fromBase ? list.BaseCommandCount() : 0;
    const Color32 clear = ToColor32(list.ClearColor());
    for (const PixelRect& part : parts) {
        if (part.width <= 0 || part.height <= 0) continue;
        limit_ = part;
        ApplyClip(std::nullopt);
        const SDL_Rect r = ToSdl(part);
        // What lies under everything there: the kept base layer, else the clear colour.
        if (fromBase) {
            SDL_RenderCopy(renderer_, base_, &r, &r);
        } else {
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &r);
        }
        DrawCommands(list, first, list.Commands().size(), target);
        limit_.reset();
    }
    currentClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The whole frame is copied even for a small change, because presenting leaves the back buffer's
// contents undefined. When nothing changed there is no present, and so no wait for vsync either.
void SdlRenderDevice::ShowKeptFrame(const std::vector<PixelRect>& parts) {
    SDL_SetRenderTarget(renderer_, nullptr);
    currentClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (windowShown_ && parts.empty()) return;  // the window shows this picture already
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    Present();
}

void SdlRenderDevice::ShowBackBuffer(const std::vector<PixelRect>& parts, PixelSize size) {
    // SDL queues its drawing, and the part copy bypasses that queue; without the flush it could
    // copy a buffer that lacks the newest commands.
    SDL_RenderFlush(renderer_);
    // A window that may not show the last frame gets all of the new one.
    const std::vector<PixelRect> whole{{0, 0, size.width, size.height}};
    const std::vector<PixelRect>& shown = windowShown_ ? parts : whole;
    if (shown.empty()) return;
    if (partCopy_.Copy(shown, size.height)) {
        windowShown_ = true;
        return;
    }
    Present();
}

// last_ and frameDrawn_ stay, so ReadPixels can still draw the list again. With windowShown_
// cleared, the next frame reaches the window even if its list names no changed parts. The base
// layer is judged separately by the callers.
void SdlRenderDevice::LastFrameOutdated() {
    frameKept_ = false;
    backKept_ = false;
    windowShown_ = false;
}

// Buffer swaps go through here so that the flags about the window and its back buffer stay true.
void SdlRenderDevice::Present() {
    SDL_RenderPresent(renderer_);
    windowShown_ = true;
    backKept_ = false;  // a swapped back buffer holds nothing known
}

void SdlRenderDevice::Render(const RenderList& list, SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
    // SDL brings back the window's earlier clip when the target returns to the window, so the clip
    // is lifted explicitly and not assumed to be off.
    currentClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    std::size_t first = 0;
    // The base copy covers the whole target without blending, so no clear is needed. With 40 base
    // commands out of 55, drawing goes on at index 40.
    if (baseReady_ && base_ != nullptr) {
        SDL_RenderCopy(renderer_, base_, nullptr, nullptr);
        first = list.BaseCommandCount();
    } else {
        const Color32 clear = ToColor32(list.ClearColor());
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
    DrawCommands(list, first, list.Commands().size(), target);
    currentClip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderDevice::Submit(const RenderList& list) {
    // Only a blur needs to read what was drawn; everything else goes straight to the window,
    // which saves a full-screen copy per frame.
    const PixelSize size = DrawableSize();
    PrepareBaseLayer(list, size);
    // Where parts of the window's buffer can be shown alone, the buffer itself keeps the frame
    // (it is never swapped while it does); elsewhere frame_ does.
    const bool inWindow = partCopy_.Available();
    const bool framed =
        frame_ != nullptr && frameWidth_ == size.width && frameHeight_ == size.height;
    const bool ready = inWindow ? backKept_ && backSize_ == size : frameKept_ && framed;
    // The plan compares against last_, which is why last_ is replaced only at the end. Results
    // other than Direct lead to FrameChanged() being dereferenced below, so they require a list
    // that has it.
    const KeptFrameAction kept = PlanKeptFrame(list, {&last_, frameDrawn_, ready}, size);
    if (list.HasBlur() && EnsureFrameTarget(size.width, size.height)) {
        Render(list, frame_);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        Present();
        // A frame with blur does not count as kept, here or in ReadPixels, so no later parts are
        // drawn on top of it.
        frameKept_ = false;
    } else if (kept != KeptFrameAction::Direct && inWindow) {
        if (kept == KeptFrameAction::Parts) {
            DrawFrameParts(list, *list.FrameChanged(), nullptr);
        } else {
            Render(list, nullptr);
        }
        // Set before showing: if the part copy fails, ShowBackBuffer presents instead and Present
        // clears this again. The other order would claim a swapped buffer as kept.
        backKept_ = true;
        backSize_ = size;
        ShowBackBuffer(*list.FrameChanged(), size);
    } else if (kept != KeptFrameAction::Direct && EnsureFrameTarget(size.width, size.height)) {
        if (kept == KeptFrameAction::Parts) {
            DrawFrameParts(list, *list.FrameChanged(), frame_);
        } else {
            Render(list, frame_);
        }
        frameKept_ = true;
        ShowKeptFrame(*list.FrameChanged());
    } else {
        Render(list, nullptr);
        Present();
        frameKept_ = false;
    }
    // What the window shows cannot be read back after presenting; a screenshot reads the kept
    // frame or draws it again from its list.
    last_ = list;
    frameDrawn_ = true;
}

// Gives an opaque black picture when nothing has been submitted yet or when the frame cannot be
// drawn or read. The result has the drawable size at the time of the call, which may differ from
// that of the last Submit.
Image SdlRenderDevice::ReadPixels() {
    const PixelSize size = DrawableSize();
    const Image blank(size.width, size.height, {0, 0, 0, 255});
    if (!frameDrawn_) return blank;
    // A kept frame is what the window shows; anything else is drawn again, and kept.
    if (backKept_ && backSize_ == size) {
        SDL_SetRenderTarget(renderer_, nullptr);
    } else if (!EnsureFrameTarget(size.width, size.height)) {
        return blank;
    } else if (frameKept_) {
        SDL_SetRenderTarget(renderer_, frame_);
    } else {
        // Render stretches the base layer over the target, so one left from another window size
        // would come out scaled; without it the base commands are drawn anew.
        if (baseWidth_ != size.width || baseHeight_ != size.height) baseReady_ = false;
        Render(last_, frame_);
        frameKept_ = !last_.HasBlur();
    }
    Image image(size.width, size.height);
    const int failed = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            image.rgba.data(), size.width * 4);
    // Back to the window, also after a failed read, so that DrawableSize measures the window next
    // time.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (failed != 0) {
        PlatformLog::Write(std::string("Reading the frame failed: ") + SDL_GetError());
        return blank;
    }
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. Blending leaves varying
    // values there, which would make the picture partly transparent.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace engine
