// The session file against a writer killed with SIGKILL at random moments:
//   bench/crash/run.sh [ROUNDS]
// Each round a child process saves texts in a loop until it is killed; then
// session.json must parse and be exactly one of the texts written, never an
// older one than the round before found. The same loop over a direct write
// (truncate, then write) is the baseline measured in the same run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/app_data.hpp"
#include "core/text_files.hpp"
#include "crash_loop.hpp"

namespace fs = std::filesystem;
using namespace verdel::core;

namespace {

void print(const char* name, const crash_loop::Figures& f) {
    std::printf(
        "  %-22s %4d rounds: %4d whole (%.1f %%), %d torn, %d missing, %d older;"
        " %d killed during a write\n",
        name, f.rounds, f.whole, f.rounds ? 100.0 * f.whole / f.rounds : 0.0, f.torn, f.missing, f.went_back,
        f.killed_mid_write);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 500;
    const unsigned seed = std::random_device{}();
    const fs::path root = fs::temp_directory_path() / ("verdel-crash-" + std::to_string(::getpid()));
    fs::create_directories(root / "direct");
    const UserFolders folders{std::nullopt, std::nullopt, root};
    std::printf("crash loop: %d rounds, kill after 0-20 ms, seed %u, folder %s\n", rounds, seed,
                root.c_str());

    const auto saved = crash_loop::run(
        root / "app.verdel.desktop" / "session.json",
        [&](std::string_view text) { return save_session(folders, text).has_value(); }, rounds, seed);
    const fs::path direct = root / "direct" / "session.json";
    const auto baseline = crash_loop::run(
        direct, [&](std::string_view text) { return write_all_bytes(direct, text).has_value(); }, rounds,
        seed);
    print("save_session", saved);
    print("direct write (baseline)", baseline);
    const int bad = saved.torn + saved.missing + saved.went_back;
    std::printf("  save_session lost or tore %d of %d; the direct write %d of %d\n", bad, saved.rounds,
                baseline.torn + baseline.missing + baseline.went_back, baseline.rounds);
    std::error_code ec;
    fs::remove_all(root, ec);
    return bad == 0 && saved.rounds == rounds ? 0 : 1;
}
