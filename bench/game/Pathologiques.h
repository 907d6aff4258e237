#pragma once
// Series files made to hurt: the largest single line, the most empty lines, millions of entries.
// Each is written to a temporary folder and removed with it.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ListeMots.h"

namespace pathologiques {

struct Cas {
    const char* nom;
    std::function<std::string()> contenu;
};

// 64 MiB of short French-like words with accents (é, è, à, ç, ô), in UTF-8 or, after a byte-order
// mark, in UTF-16 little-endian: the decoders' worst files.
inline std::string MotsAccentues(bool utf16) {
    constexpr std::size_t kTaille = pendu::kTailleMaxSerie;
    static const char32_t accents[] = {U'\u00E9', U'\u00E8', U'\u00E0', U'\u00E7', U'\u00F4'};
    std::string s = utf16 ? "\xFF\xFE" : "";
    s.reserve(kTaille + 64);
    const auto ajouter = [&](char32_t c) {
        if (utf16) {
            s.push_back(static_cast<char>(c & 0xFF));
            s.push_back(static_cast<char>(c >> 8));
        } else if (c < 0x80) {
            s.push_back(static_cast<char>(c));
        } else {
            s.push_back(static_cast<char>(0xC0 | (c >> 6)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    };
    std::uint32_t x = 7;
    while (s.size() + 32 < kTaille) {
        x = x * 1664525u + 1013904223u;
        for (int n = 3 + static_cast<int>(x >> 29); n > 0; --n) {
            x = x * 1664525u + 1013904223u;
            ajouter((x >> 24) % 5 == 0 ? accents[(x >> 16) % 5] : U'a' + (x >> 24) % 26);
        }
        ajouter(U'\n');
    }
    return s;
}

inline std::vector<Cas> Tous() {
    constexpr std::size_t kTaille = pendu::kTailleMaxSerie;
    return {
        {"one line of 64 MiB", [] {
             std::string s(kTaille, 'a');
             for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
             return s;
         }},
        {"64 MiB of empty lines", [] { return std::string(kTaille, '\n'); }},
        {"5 million short entries", [] {
             std::string s;
             s.reserve(45u << 20);
             std::uint32_t x = 1;
             for (int i = 0; i < 5'000'000; ++i) {
                 x = x * 1664525u + 1013904223u;
                 for (int n = 3 + static_cast<int>(x >> 29); n > 0; --n) {
                     x = x * 1664525u + 1013904223u;
                     s.push_back(static_cast<char>('a' + (x >> 24) % 26));
                 }
                 s += "\r\n";
             }
             return s;
         }},
        // The most entries a file can hold: every line a playable letter.
        {"32 million one-letter entries", [] {
             std::string s(kTaille, '\n');
             for (std::size_t i = 0; i < s.size(); i += 2) s[i] = static_cast<char>('a' + i / 2 % 26);
             return s;
         }},
        {"64 MiB of accented words in UTF-8", [] { return MotsAccentues(false); }},
        {"64 MiB of accented words in UTF-16", [] { return MotsAccentues(true); }},
        // Played: blanks fold away, so the word is short, but the entry is 64 MiB long.
        {"one 64 MiB line of blanks around two letters", [] {
             std::string s(kTaille, ' ');
             s[0] = 'a';
             s[kTaille - 1] = 'b';
             return s;
         }},
    };
}

class Dossier {
public:
    Dossier() {
        m_chemin = std::filesystem::temp_directory_path() / ("pendu-pathologiques-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_chemin);
    }
    ~Dossier() { std::filesystem::remove_all(m_chemin); }
    Dossier(const Dossier&) = delete;
    Dossier& operator=(const Dossier&) = delete;

    std::filesystem::path Ecrire(const std::string& nom, const std::string& contenu) const {
        const auto chemin = m_chemin / nom;
        std::ofstream(chemin, std::ios::binary).write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
        return chemin;
    }
    const std::filesystem::path& Chemin() const { return m_chemin; }

private:
    std::filesystem::path m_chemin;
};

// Peak resident memory of this process so far, in MiB (VmHWM).
inline double PicMemoireMio() {
    std::ifstream status("/proc/self/status");
    std::string ligne;
    while (std::getline(status, ligne)) {
        if (ligne.rfind("VmHWM:", 0) == 0) return std::stod(ligne.substr(6)) / 1024.0;
    }
    return 0;
}

inline double CpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall and CPU time of one action, and the worst of each so far.
struct Pire {
    double mur = 0, cpu = 0;
    template <class F>
    decltype(auto) Mesurer(F&& f) {
        const auto t = std::chrono::steady_clock::now();
        const double c = CpuMs();
        const auto noter = [&] {
            cpu = std::max(cpu, CpuMs() - c);
            mur = std::max(mur, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
        };
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            noter();
        } else {
            auto r = f();
            noter();
            return r;
        }
    }
};

}  // namespace pathologiques
