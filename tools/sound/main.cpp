// soundgen <game folder>: renders every sound row of the resource catalogue
// to Ogg Vorbis at its catalogue path. A row without a recipe is an error.
#include <cmath>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "core/resource_catalogue.h"
#include "sound/audio_file.h"
#include "sound/effects.h"

namespace {

// Works in two passes: main first matches the catalogue's sound rows to recipes, then runs Render
// on the collected jobs in parallel. Render shares no state of its own between jobs and reports
// back only through its returned string, empty on success. main alone prints these and turns them
// into the exit code.
struct TJob {
  std::string path;
  const effects::TRecipe* recipe;
};

std::string Render(const TJob& job) {
  audio::TPcm pcm;
  pcm.channels = 1;
  pcm.samples = job.recipe->make();
  if (!job.recipe->loop) dsp::TrimTail(pcm.samples, -60.0f);
  // The ceiling is relative to the measured peak: a squashDb of 6 gives 10^(-0.3), about half the
  // peak. Levelling must follow, since limiting changes the peak it works from.
  if (job.recipe->squashDb > 0.0f)
    audio::LimitPeaks(pcm, audio::PeakOf(pcm) * std::pow(10.0f, -job.recipe->squashDb / 20.0f),
                      0.08f, job.recipe->loop);
  audio::NormalizePeak(pcm, job.recipe->peakDb);
  std::string error;
  if (!audio::WriteOggVorbis(job.path, pcm, 0.5f, -0.5f, error)) return job.path + ": " + error;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <game folder>\n");
    return 2;
  }
  const std::string root = argv[1];
  std::vector<TJob> jobs;
  bool ok = true;
  for (const auto& row : catalogue::ResourceCatalogue) {
    if (row.kind != catalogue::TResourceKind::Sound) continue;
    const effects::TRecipe* recipe = effects::FindRecipe(row.name);
    if (!recipe) {
      std::fprintf(stderr, "soundgen: no recipe for the sound \"%.*s\"\n",
                   static_cast<int>(row.name.size()), row.name.data());
      ok = false;
      continue;
    }
    if (recipe->loop != (row.loopFlag != 0)) {
      std::fprintf(stderr, "soundgen: \"%.*s\" loops in one place and not the other\n",
                   static_cast<int>(row.name.size()), row.name.data());
      ok = false;
      continue;
    }
    jobs.push_back({root + "/" + std::string(row.path), recipe});
  }
  // Stops only here, so one run reports every bad row and nothing is rendered from a mismatched
  // catalogue.
  if (!ok) return 1;
  std::vector<std::future<std::string>> results;
  results.reserve(jobs.size());
  // Recipes' make functions may run at the same time, so they must not share unguarded mutable
  // state.
  for (const auto& job : jobs) results.push_back(std::async(std::launch::async, Render, job));
  for (auto& result : results) {
    const std::string error = result.get();
    if (!error.empty()) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
