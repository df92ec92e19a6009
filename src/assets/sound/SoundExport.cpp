/*
 * Renders the sound set recipe by recipe and writes each clip to its own WAV file, collecting
 * written paths and error messages in one result. A folder that cannot be made ends the export at
 * once, while a clip that fails is recorded and the loop goes on. Progress lines cover written
 * clips only.
 */
#include "assets/sound/SoundExport.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "assets/sound/ClipTools.h"
#include "assets/sound/SoundBank.h"
#include "assets/sound/WavFile.h"

namespace sound {

SoundExportResult ExportSoundSet(const std::filesystem::path& folder, std::ostream* report) {
    SoundExportResult result;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An existing folder sets no error, so exporting again into it passes this test.
    if (error || !std::filesystem::is_directory(folder)) {
        result.errors.push_back(folder.string() + ": cannot create the folder: " +
                                (error ? error.message() : "a file of that name exists"));
        return result;
    }
    for (const SoundRecipe& recipe : SoundBank::Recipes()) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<PcmClip> clip = SoundBank::Render(recipe.key);
        // Taken before the file is written, so the time covers rendering without disk work.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const std::filesystem::path file = folder / (std::string(recipe.key) + ".wav");
        if (!clip) {
            result.errors.push_back(file.string() + ": no recipe renders this key");
            continue;
        }
        if (std::string problem = WriteWav(file, *clip); !problem.empty()) {
            result.errors.push_back(std::move(problem));
            continue;
        }
        result.written.push_back(file);
        if (report != nullptr) {
            // Effects are levelled by their loudest moment, so that figure compares with their -12
            // LUFS target; music is measured over the whole track.
            const double loudness = recipe.kind == ClipKind::Music ? IntegratedLoudness(*clip)
                                                                   : MomentaryLoudnessMax(*clip);
            char line[200];
            // Output beyond 199 characters is cut off; the description bypasses this buffer.
            std::snprintf(line, sizeof line,
                          "%-26s %-27s %6.2f s  %-6s %6.1f LUFS  peak %5.1f dBFS  %6.1f ms  ",
                          file.filename().string().c_str(), std::string(recipe.clipId).c_str(),
                          clip->Seconds(), clip->channels == 1 ? "mono" : "stereo", loudness,
                          AmplitudeToDb(PeakOf(clip->samples)), ms);
            *report << line << recipe.description << '\n';
        }
    }
    return result;
}

}  // namespace sound
