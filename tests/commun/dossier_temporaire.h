// A fresh directory under the system's temporary folder, removed with everything in it: for the tests, the
// benchmarks and the fuzz targets (header only, no library needed).
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

class DossierTemporaire {
public:
    // The folder's name is the prefix and a random number.
    explicit DossierTemporaire(std::string_view prefixe = "plateforme") {
        // A random name, created only when no other folder has it.
        std::random_device hasard;
        for (int essai = 0;; ++essai) {
            chemin_ = std::filesystem::temp_directory_path() / (std::string(prefixe) + "-" + std::to_string(hasard()));
            if (std::filesystem::create_directory(chemin_)) break;
            if (essai == 100) throw std::runtime_error("no temporary folder");
        }
    }
    ~DossierTemporaire() {
        std::error_code inutile;
        std::filesystem::remove_all(chemin_, inutile);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& Chemin() const { return chemin_; }
    // Names and the paths given back are UTF-8, as the program's own, on Windows too.
    std::string operator/(std::string_view nom) const { return Utf8(chemin_ / Chemin(nom)); }

    // Writes the bytes to the file of that name (folders created) and gives its path.
    std::string Ecrire(std::string_view nom, std::string_view octets) const {
        std::filesystem::path p = chemin_ / Chemin(nom);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(octets.data(), static_cast<std::streamsize>(octets.size()));
        return Utf8(p);
    }

private:
    static std::filesystem::path Chemin(std::string_view nom) { return std::u8string(nom.begin(), nom.end()); }
    static std::string Utf8(const std::filesystem::path& p) {
        const std::u8string u = p.u8string();
        return std::string(u.begin(), u.end());
    }

    std::filesystem::path chemin_;
};
