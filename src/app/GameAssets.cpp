/*
 * Gets tile pictures and sounds ready for the engine. The tile functions copy a registered theme's
 * frames to the numbers the showcase and the tile blocks draw by, and colour the sides of blocks
 * already in the world. GameSounds turns sound recipes into device clips along two paths: effects
 * come from static functions that need no device and are handed over by AddClips, while music is
 * opened on a thread that leaves finished tracks under mutex_ until Poll gives them to the device.
 */
#include "app/GameAssets.h"

#include <map>

#include "app/ShowcaseArt.h"
#include "assets/art/ArtCatalog.h"
#include "assets/sound/MusicCache.h"
#include "assets/sound/SoundBank.h"
#include "assets/sound/WavFile.h"
#include "base/PlatformLog.h"
#include "engine/AudioDevice.h"
#include "engine/SpriteCollections.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"

bool UseShowcaseTileTheme(engine::SpriteCollections& registry, art::TileTheme theme) {
    const engine::SpriteCollection* source = registry.Collection(art::TileGroupName(theme));
    // Nothing has been registered at this point, so a missing theme leaves the collections as they
    // were.
    if (source == nullptr) return false;

    // Starts from what is registered, so numbers the theme lacks keep their frames.
    auto remap = [&](const std::string& target, const std::vector<std::pair<int, int>>& pairs) {
        // Keyed by frame number, so a theme frame replaces the old one with the same number and
        // the final list comes out in ascending order.
        std::map<int, engine::SpriteFrame> frames;
        if (const engine::SpriteCollection* old = registry.Collection(target))
            frames = old->frames();
        for (const auto& [to, from] : pairs) {
            if (const engine::SpriteFrame* f = source->Frame(from)) {
                frames[to] = *f;
                // The copy still carries its number from the theme, which has to be changed to
                // match its new key.
                frames[to].id = to;
            }
        }
        std::vector<engine::SpriteFrame> list;
        for (const auto& entry : frames)
            list.push_back(entry.second);
        registry.RegisterCollection(target, list);
    };

    std::vector<std::pair<int, int>> faces;
    for (const art::SuitInfo& suit : art::kSuits)
        for (int n = 1; n <= suit.faces; ++n)
            faces.emplace_back(ShowcaseFaceId(suit.letter, n),
                               art::tilepiece::Face(suit.letter, n));
    remap("faces", faces);
    // The lock and the first lock group's decoration, face-sized pictures of the theme.
    remap(ShowcasePictures::kCollection,
          {{ShowcasePictures::kPadlock, art::tilepiece::kLock},
           {ShowcasePictures::kShackle, art::tilepiece::kLockShackle},
           {ShowcasePictures::kRibbonLeft, art::tilepiece::kNozniceLeft},
           {ShowcasePictures::kRibbonRight, art::tilepiece::kNozniceRight}});

    namespace T = engine::TileArt;
    // Relies on the theme numbering its block parts consecutively from kPartFront, in the order of
    // the BlockPart values.
    const auto part = [](art::BlockPart p) {
        return art::tilepiece::kPartFront + static_cast<int>(p);
    };
    remap(T::kCollection, {{T::kFront, part(art::BlockPart::Front)},
                           {T::kBack, part(art::BlockPart::Back)},
                           {T::kImmobile, part(art::BlockPart::Immobile)},
                           {T::kPlinth, part(art::BlockPart::Plinth)},
                           {T::kGlow, part(art::BlockPart::Glow)},
                           {T::kShadow, part(art::BlockPart::Shadow)}});
    return true;
}

void PaintTileSides(engine::World& world, art::TileTheme theme) {
    const art::SideColours c = art::TileSideColours(theme);
    auto colour = [](const double(&rgb)[3]) {
        return engine::Color{static_cast<float>(rgb[0]), static_cast<float>(rgb[1]),
                             static_cast<float>(rgb[2]), 1};
    };
    // The colours are stored on the blocks found at this moment; a block created later is not
    // reached by this call.
    for (engine::TileRenderer* block : world.FindObjectsOfType<engine::TileRenderer>()) {
        block->sideColor = colour(c.face);
        block->backSideColor = colour(c.back);
        block->darkBlock = theme == art::TileTheme::Lacquer;
    }
}

GameSounds::GameSounds(engine::AudioDevice& device) : device_(device) {}

GameSounds::~GameSounds() {
    // The thread tests stop_ before each recipe, so the join lasts at most until the track in hand
    // is stored. It has to end here, because it writes to ready_ and problems_ through this
    // object.
    stop_ = true;
    if (music_.joinable()) music_.join();
}

void GameSounds::Add(const std::string& id, const Pcm16& clip) {
    const engine::AudioClipHandle handle = device_.CreateClip(
        std::span<const std::int16_t>(clip.samples), clip.sampleRate, clip.channels);
    if (handle) clips_.Add(id, handle);
}

GameSounds::RenderedClips GameSounds::RenderEffects() {
    auto pcm16 = [](const sound::PcmClip& clip) {
        return Pcm16{sound::ToPcm16(clip), clip.sampleRate, clip.channels};
    };
    // One thread per hardware thread: the effects are the start-up's sound work.
    std::vector<sound::PcmClip> effects = sound::SoundBank::RenderAllEffects(0);
    RenderedClips out;
    for (const sound::SoundRecipe& r : sound::SoundBank::Recipes()) {
        // An effect's recipe number is also its index in the rendered list, so a number outside
        // that list is skipped.
        if (r.kind == sound::ClipKind::Effect && r.number >= 0 &&
            static_cast<std::size_t>(r.number) < effects.size()) {
            sound::PcmClip& effect = effects[static_cast<std::size_t>(r.number)];
            out.emplace_back(std::string(r.clipId), pcm16(effect));
            effect = {};  // the float samples go as soon as they are converted
        } else if (r.kind == sound::ClipKind::Button) {
            out.emplace_back(std::string(r.clipId), pcm16(sound::SoundBank::RenderButton()));
        }
    }
    return out;
}

GameSounds::CachedClips GameSounds::OpenEffects(const std::filesystem::path& cacheFolder) {
    const sound::MusicCache cache(cacheFolder);
    CachedClips out;
    // Every effect at once, the first time one is missing from the cache.
    std::vector<sound::PcmClip> rendered;
    for (const sound::SoundRecipe& r : sound::SoundBank::Recipes()) {
        // The upper bound is the constant, not the size of rendered, which is still empty until a
        // first effect has to be rendered.
        const bool effect =
            r.kind == sound::ClipKind::Effect && r.number >= 0 && r.number < sound::kSoundIdCount;
        if (!effect && r.kind != sound::ClipKind::Button) continue;
        auto render = [&rendered, &r, effect] {
            if (!effect) return sound::SoundBank::RenderButton();
            if (rendered.empty()) rendered = sound::SoundBank::RenderAllEffects(0);
            // Moving out one clip leaves the vector's size alone, so the empty test above stays
            // false and the whole set is rendered once at most. Each number can be taken only
            // once.
            return std::move(rendered[static_cast<std::size_t>(r.number)]);
        };
        out.clips.emplace_back(std::string(r.clipId), cache.OpenClip("effect-" + std::string(r.key),
                                                                     render, out.problems));
    }
    return out;
}

void GameSounds::AddClips(CachedClips clips) {
    if (!clips.problems.empty()) engine::PlatformLog::Write(clips.problems);
    for (auto& [id, stream] : clips.clips) {
        if (const engine::AudioClipHandle handle = device_.CreateClip(std::move(stream)))
            clips_.Add(id, handle);
    }
}

void GameSounds::AddClips(const RenderedClips& clips) {
    for (const auto& [id, clip] : clips)
        Add(id, clip);
}

void GameSounds::StartMusic(const std::filesystem::path& cacheFolder) {
    // The thread stays joinable after its work is done, as only the destructor joins it, so a
    // second call never starts another one.
    if (music_.joinable()) return;
    music_ = std::thread([this, cache = sound::MusicCache(cacheFolder)] {
        for (const sound::SoundRecipe& r : sound::SoundBank::Recipes()) {
            if (stop_) return;
            if (r.kind != sound::ClipKind::Music) continue;
            std::string problems;
            std::shared_ptr<engine::PcmStream> stream =
                cache.Open(static_cast<sound::MusicTrack>(r.number), problems);
            // Taken only after Open has returned: a slow rendering never holds the lock, and Poll
            // waits for no more than an append.
            const std::lock_guard lock(mutex_);
            ready_.emplace_back(std::string(r.clipId), std::move(stream));
            if (!problems.empty()) problems_ += (problems_.empty() ? "" : "\n") + problems;
        }
        // Set after the last append, so whoever sees it true finds the remaining tracks in ready_
        // already. It stays false when the thread stops early.
        opened_ = true;
    });
}

bool GameSounds::Pending() {
    if (!music_.joinable()) return false;
    // No lock is needed while tracks are still being opened. Afterwards the leftovers decide, so a
    // caller that polls until this turns false also gets the last tracks and messages.
    if (!opened_) return true;
    const std::lock_guard lock(mutex_);
    return !ready_.empty() || !problems_.empty();
}

bool GameSounds::Poll() {
    std::vector<std::pair<std::string, std::shared_ptr<engine::PcmStream>>> done;
    std::string problems;
    {
        const std::lock_guard lock(mutex_);
        // Swapping empties both shared members in one short step. Logging and device calls then
        // run without the lock, and the music thread can go on adding tracks meanwhile.
        done.swap(ready_);
        problems.swap(problems_);
    }
    if (!problems.empty()) engine::PlatformLog::Write(problems);
    bool menu = false;
    for (auto& [id, stream] : done) {
        if (const engine::AudioClipHandle handle = device_.CreateClip(std::move(stream)))
            clips_.Add(id, handle);
        // The or keeps the answer true when other tracks follow the menu track in the same batch.
        menu = menu || id == "music/menu";
    }
    return menu;
}
