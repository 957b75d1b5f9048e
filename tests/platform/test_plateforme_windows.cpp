// The Windows side of the platform layer: attributes, names outside Windows-1252, devices, pipes, locked and
// read-only files, long paths, version resources and run-time loading.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "dossier_temporaire.h"
#include "erreur_attendue.h"
#include "platform/bibliotheque.h"
#include "platform/dossiers.h"
#include "platform/fichiers.h"

namespace {

namespace fs = std::filesystem;

// The UTF-8 name that the platform layer takes, from a path.
std::string Utf8(const fs::path& p) {
    // In C++20 u8string returns char8_t text, which doesn't convert to std::string, hence the copy
    // byte by byte.
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

// Takes an fs::path, so names that no code page can spell still work. Parent folders are made
// first, and the stream is a temporary that closes at the end of its statement: the file is
// complete and unlocked when the path is returned.
fs::path Ecrire(const fs::path& p, const std::string& octets) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << octets;
    return p;
}

// Hidden, system and directory are three independent flags: les_deux.dem carries two of them and
// sous_cache is both hidden and a directory. Such entries are listed with their flags, not
// filtered out.
TEST(ListerDossier, AttributsCacheSystemeEtDossier) {
    DossierTemporaire dossier;
    const fs::path d = dossier.Chemin();
    for (const char* nom : {"cache.dem", "systeme.dem", "les_deux.dem", "normal.dem"}) Ecrire(d / nom, "x");
    fs::create_directory(d / "sous");
    fs::create_directory(d / "sous_cache");
    ASSERT_TRUE(::SetFileAttributesW((d / "cache.dem").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(::SetFileAttributesW((d / "systeme.dem").c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(::SetFileAttributesW((d / "les_deux.dem").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(::SetFileAttributesW((d / "sous_cache").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));

    std::vector<std::tuple<std::string, bool, bool, bool>> lus;
    for (const EntreeDossier& e : ListerDossier(Utf8(d))) lus.emplace_back(e.Nom, e.EstDossier, e.EstCache, e.EstSysteme);
    const std::vector<std::tuple<std::string, bool, bool, bool>> attendu = {
        {"cache.dem", false, true, false},
        {"les_deux.dem", false, true, true},
        {"normal.dem", false, false, false},
        {"sous", true, false, false},
        {"sous_cache", true, true, false},
        {"systeme.dem", false, false, true},
    };
    // Entries are expected by name, not in the order they were created.
    EXPECT_EQ(lus, attendu);
    // Either separator, and a trailing one, name the same folder.
    EXPECT_EQ(ListerDossier(Utf8(d) + "\\").size(), attendu.size());
    // generic_u8string gives the path with forward slashes, and the trip through fs::path inside
    // Utf8 leaves them as they are.
    EXPECT_EQ(ListerDossier(Utf8(d.generic_u8string())).size(), attendu.size());
}

TEST(ListerDossier, NomsHorsWindows1252) {
    // Greek, Japanese and a letter beyond the basic plane: listed in UTF-8 and read back by that name.
    DossierTemporaire dossier;
    // The folder's own name holds a Greek letter too, so both the listing call and each path built
    // below depend on UTF-8 being understood.
    const fs::path d = dossier.Chemin() / u8"\u03A9m\u00E9ga";
    Ecrire(d / u8"\u65E5\u672C.dem", "nihon");
    Ecrire(d / u8"\U0001D11E.dem", "cle");
    const std::vector<EntreeDossier> entrees = ListerDossier(Utf8(d));
    ASSERT_EQ(entrees.size(), 2u);
    for (const EntreeDossier& e : entrees) {
        SCOPED_TRACE(e.Nom);
        const std::vector<uint8_t> octets = LireFichier(Utf8(d) + SeparateurChemin + e.Nom);
        // The escaped bytes are the UTF-8 form of U+65E5 U+672C. Choosing the expected content by
        // name makes the check independent of the listing order.
        EXPECT_EQ(std::string(octets.begin(), octets.end()), e.Nom == "\xE6\x97\xA5\xE6\x9C\xAC.dem" ? "nihon" : "cle");
        EXPECT_TRUE(FichierExiste(Utf8(d) + SeparateurChemin + e.Nom));
    }
    // Each ? must stand for a character, not a byte: the Japanese name before .dem is two
    // characters but six bytes, and the other name is one character of four bytes. Counted in
    // bytes, neither would match. Either entry may be the one that does, as the order isn't
    // assumed.
    EXPECT_TRUE(CorrespondMotif(entrees[0].Nom, "??.dem") || CorrespondMotif(entrees[1].Nom, "??.dem"));
}

TEST(LireFichier, PeripheriquesEtTubesRefuses) {
    // A device and a pipe under a file's name are not read: no wait, no endless read.
    EXPECT_EQ(TexteErreur([] { LireFichier("NUL"); }), "Accès refusé");
    // The same device under its full device path, so refusing only the short name would not be
    // enough.
    EXPECT_EQ(TexteErreur([] { LireFichier("\\\\.\\NUL"); }), "Accès refusé");
    EXPECT_FALSE(FichierExiste("NUL"));
    // The process id keeps two runs at the same time from sharing a pipe name.
    const std::string tube = "\\\\.\\pipe\\calculatrice-essai-" + std::to_string(::GetCurrentProcessId());
    // The server end never writes, so a reader that went on to read the pipe would wait forever
    // instead of failing.
    HANDLE serveur = ::CreateNamedPipeA(tube.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                        0, nullptr);
    ASSERT_NE(serveur, INVALID_HANDLE_VALUE);
    EXPECT_EQ(TexteErreur([&] { LireFichier(tube); }), "Accès refusé");
    ::CloseHandle(serveur);
}

TEST(LireFichier, FichierVerrouilleLectureSeuleCheminLong) {
    DossierTemporaire dossier;
    const fs::path f = Ecrire(dossier.Chemin() / "verrou.dem", "abc");
    {
        // Another program holds the file open without sharing.
        HANDLE verrou = ::CreateFileW(f.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(verrou, INVALID_HANDLE_VALUE);
        // Share mode 0 makes any second open fail; that sharing violation is told in the same
        // words as a missing permission.
        EXPECT_EQ(TexteErreur([&] { LireFichier(Utf8(f)); }), "Accès refusé");
        ::CloseHandle(verrou);
    }
    // The same path reads again once the handle is closed, which shows that the lock alone caused
    // the refusal.
    EXPECT_EQ(LireFichier(Utf8(f)).size(), 3u);

    // A read-only file in a read-only folder reads as any other.
    const fs::path d = dossier.Chemin() / "lecture_seule";
    const fs::path g = Ecrire(d / "g.dem", "xyz");
    // Both attributes are set back to normal below, since DeleteFile refuses a read-only file.
    ASSERT_TRUE(::SetFileAttributesW(g.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::SetFileAttributesW(d.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(LireFichier(Utf8(g)), (std::vector<uint8_t>{'x', 'y', 'z'}));
    ::SetFileAttributesW(g.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW(d.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Beyond 260 characters: the file's bytes or a clear error, never a crash.
    std::string long_(300, 'a');
    // One name of 300 characters is over the 255 that NTFS allows, so this path can't exist even
    // where long paths are enabled. Which of the two errors comes back may depend on the system,
    // so both are accepted.
    const std::string chemin = Utf8(dossier.Chemin()) + "\\" + long_ + "\\x.dem";
    const std::string texte = TexteErreur([&] { LireFichier(chemin); });
    EXPECT_TRUE(texte == "Fichier introuvable" || texte == "Nom de fichier trop long") << texte;
    EXPECT_FALSE(FichierExiste(chemin));
    // Listing a folder that can't be opened gives an empty list here, not an error.
    EXPECT_TRUE(ListerDossier(Utf8(dossier.Chemin()) + "\\" + long_).empty());
}

TEST(FichierExiste, FichiersSurDisqueSeulement) {
    DossierTemporaire dossier;
    const fs::path f = Ecrire(dossier.Chemin() / "f.txt", "x");
    fs::create_directory(dossier.Chemin() / "d");
    EXPECT_TRUE(FichierExiste(Utf8(f)));
    EXPECT_FALSE(FichierExiste(Utf8(dossier.Chemin() / "d")));
    EXPECT_FALSE(FichierExiste(Utf8(dossier.Chemin() / "absent")));
    EXPECT_FALSE(FichierExiste(""));
}

TEST(VersionFichier, RessourceDeVersion) {
    // The most significant 32 bits of the fixed file version: major and minor numbers.
    EXPECT_EQ(VersionFichier(BIBLIOTHEQUE_VERSIONNEE_REELLE), std::optional<uint32_t>(0x00020004));
    // The major number is in the high 16 bits and the minor in the low 16: 2.10 is 0x0002000A,
    // above 2.4 at 0x00020004. Compared as numbers they order properly, which they wouldn't as
    // text.
    EXPECT_EQ(VersionFichier(BIBLIOTHEQUE_VERSION_2_10), std::optional<uint32_t>(0x0002000A));
    EXPECT_EQ(VersionFichier(BIBLIOTHEQUE_SANS_VERSION), std::nullopt);
    // A missing file, like a text file named .dll, gives no version instead of an error.
    EXPECT_EQ(VersionFichier(std::string(BIBLIOTHEQUE_VERSIONNEE_REELLE) + ".absent"), std::nullopt);
    DossierTemporaire dossier;
    EXPECT_EQ(VersionFichier(Utf8(Ecrire(dossier.Chemin() / "texte.dll", "pas une bibliothèque"))), std::nullopt);
}

// Each way of failing to load gives a null handle and no exception: missing file, file that isn't
// a library, folder, empty name. Symbole and Liberer accept that null, so a caller may go on to
// them after a failed Charger.
TEST(Bibliotheque, EchecsSansPoignee) {
    DossierTemporaire dossier;
    EXPECT_EQ(Bibliotheque::Charger(Utf8(dossier.Chemin() / "Absente.dll")), nullptr);
    EXPECT_EQ(Bibliotheque::Charger(Utf8(Ecrire(dossier.Chemin() / "Texte.dll", "pas une bibliothèque"))), nullptr);
    EXPECT_EQ(Bibliotheque::Charger(Utf8(dossier.Chemin())), nullptr);
    EXPECT_EQ(Bibliotheque::Charger(""), nullptr);
    EXPECT_EQ(Bibliotheque::Symbole(nullptr, "EssaiAddition"), nullptr);
    Bibliotheque::Liberer(nullptr);
}

TEST(DossierDuModule, DossierDuProgramme) {
    wchar_t nom[MAX_PATH];
    // A null module means the running executable. The paths are compared by elements, so a
    // trailing separator on one side would make them differ.
    ASSERT_GT(::GetModuleFileNameW(nullptr, nom, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(DossierDuModule()), fs::path(nom).parent_path());
}

}  // namespace
