#pragma once

// Saves texts in a loop in a child process and kills it with SIGKILL at
// random moments; after each kill the file must hold one whole text that was
// written, never an older one than the last round found. Used by the host
// tests (a few rounds) and by bench/crash (many, with the figures).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>

namespace crash_loop {

// Text number k: a JSON document that names k, between a few bytes and
// 192 KiB long, so that a write takes from one to many system calls.
inline std::string text(unsigned k) {
    const std::size_t pad = (static_cast<std::size_t>(k) * 7919u) % (192u * 1024u);
    return "{\"version\":1,\"round\":" + std::to_string(k) + ",\"pad\":\"" +
           std::string(pad, static_cast<char>('a' + k % 26)) + "\"}";
}

struct Figures {
    int rounds = 0;
    int whole = 0;             // the file parsed and was exactly a text written
    int killed_mid_write = 0;  // a temporary file was left beside it
    int missing = 0;
    int torn = 0;       // unreadable, not JSON, or not the text it names
    int went_back = 0;  // an older text than the last round's came back
};

// `write` stores a text as `file` and answers whether it succeeded.
using Writer = std::function<bool(std::string_view text)>;

inline Figures run(const std::filesystem::path& file, const Writer& write, int rounds, unsigned seed) {
    Figures figures;
    std::mt19937 random{seed};
    std::uniform_int_distribution<int> delay_us{0, 20000};
    const std::filesystem::path temporary = file.string() + ".tmp";
    if (!write(text(0))) return figures;
    unsigned next = 1;
    long last_found = 0;
    for (int round = 0; round < rounds; ++round) {
        const unsigned first = next;
        const pid_t child = ::fork();
        if (child == 0) {
            for (unsigned k = first;; ++k) {
                if (!write(text(k))) ::_exit(2);
            }
        }
        ::usleep(static_cast<useconds_t>(delay_us(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Far apart, so a text always says which round wrote it.
        next += 1'000'000;
        ++figures.rounds;
        std::error_code ec;
        if (std::filesystem::exists(temporary, ec)) ++figures.killed_mid_write;
        std::ifstream in{file, std::ios::binary};
        if (!in) {
            ++figures.missing;
            continue;
        }
        const std::string stored{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
        const auto parsed = nlohmann::json::parse(stored, nullptr, false);
        const auto found =
            parsed.is_object() && parsed.contains("round") && parsed["round"].is_number_unsigned()
                ? parsed["round"].get<long>()
                : -1L;
        if (found < 0 || stored != text(static_cast<unsigned>(found))) {
            ++figures.torn;
            continue;
        }
        if (found < last_found)
            ++figures.went_back;
        else
            ++figures.whole;
        last_found = found;
    }
    return figures;
}

}  // namespace crash_loop
