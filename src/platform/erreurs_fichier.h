// The file errors of the platform layer in words, the same on every system; each system maps its own codes
// to them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace textes_fichier {
inline constexpr std::string_view AccesRefuse = "Accès refusé";
inline constexpr std::string_view TropDeLiens = "Trop de niveaux de liens symboliques";
inline constexpr std::string_view NomTropLong = "Nom de fichier trop long";
inline constexpr std::string_view TropDeFichiers = "Trop de fichiers ouverts";
inline constexpr std::string_view DisquePlein = "Disque plein";
inline constexpr std::string_view QuotaDepasse = "Quota disque dépassé";
inline constexpr std::string_view LectureSeule = "Système de fichiers en lecture seule";
inline constexpr std::string_view TropVolumineux = "Fichier trop volumineux";
inline constexpr std::string_view MemoireInsuffisante = "Mémoire insuffisante";
inline constexpr std::string_view ErreurDisque = "Erreur de lecture du disque";
inline constexpr std::string_view PeripheriqueIntrouvable = "Périphérique introuvable";
inline constexpr std::string_view Occupe = "Fichier occupé";
inline constexpr std::string_view Indisponible = "Fichier momentanément indisponible";
inline constexpr std::string_view Interrompue = "Lecture interrompue";
inline constexpr std::string_view ReseauInaccessible = "Fichier réseau devenu inaccessible";
// For a file to write: its folder, or a folder on its path, doesn't exist (or is a file).
inline constexpr std::string_view DossierIntrouvable = "Dossier introuvable";
}  // namespace textes_fichier

// A system's error code and its words.
struct ErreurNommee {
    uint32_t Code;
    std::string_view Texte;
};

// The words of that code in the table, or "Erreur d'entrée/sortie N" for a code the table doesn't name.
std::string TexteErreurNommee(std::span<const ErreurNommee> table, uint32_t code);
// Raises those words.
[[noreturn]] void LeverErreurNommee(std::span<const ErreurNommee> table, uint32_t code);

// Raises "Impossible d'écrire le fichier <chemin> : " followed by those words.
[[noreturn]] void LeverErreurEcriture(const std::string& chemin, std::string_view mots);
