// Test helper: a fresh directory under the system's temporary folder, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class DossierTemporaire {
public:
    DossierTemporaire() {
        std::string modele = (std::filesystem::temp_directory_path() / "plateforme-XXXXXX").string();
        if (!::mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
        chemin_ = modele;
    }
    ~DossierTemporaire() {
        std::error_code inutile;
        std::filesystem::remove_all(chemin_, inutile);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& Chemin() const { return chemin_; }
    std::string operator/(std::string_view nom) const { return (chemin_ / nom).string(); }

    // Writes the bytes to the file of that name (folders created) and gives its path.
    std::string Ecrire(std::string_view nom, std::string_view octets) const {
        std::filesystem::path p = chemin_ / nom;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(octets.data(), static_cast<std::streamsize>(octets.size()));
        return p.string();
    }

private:
    std::filesystem::path chemin_;
};
