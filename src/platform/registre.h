// One key of the current user's registry: on Windows the key \Software\<organisation>\<application>\<groupe>,
// elsewhere the group of the same name in <configuration folder>/<organisation>/<application>.conf.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CleRegistre {
public:
    // Opens an existing key for reading; none when the key doesn't exist. The key is never created.
    static std::optional<CleRegistre> Ouvrir(const std::string& organisation, const std::string& application,
                                             const std::string& groupe);
    CleRegistre(CleRegistre&&) noexcept;
    ~CleRegistre();

    // The names of the key's values, in the registry's own order.
    std::vector<std::string> NomsValeurs() const;
    // The value's data as a string; raises "Type de données incorrect pour 'nom'" when it is not a string.
    std::string LireTexte(const std::string& nom) const;

    // Replaces every value of the key (creating it) by the given names and strings; false on failure.
    static bool Ecrire(const std::string& organisation, const std::string& application, const std::string& groupe,
                       const std::vector<std::pair<std::string, std::string>>& valeurs);

private:
    struct Etat;
    explicit CleRegistre(std::unique_ptr<Etat> etat);
    std::unique_ptr<Etat> etat_;
};

// The key of the conversion library's list of coordinate systems.
inline constexpr const char* OrganisationConvertisseur = "KartozaApi";
inline constexpr const char* ApplicationConvertisseur = "Kartoza";
inline constexpr const char* GroupeConvertisseur = "Coordonnées";
