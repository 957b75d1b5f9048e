/*
 * Checks that VersionFichier reads a version from a library's real file name and packs it into 32
 * bits, and that Bibliotheque gives null instead of a handle when loading fails. The first test
 * uses libraries built beforehand; the others create their files and links in a temporary folder.
 */
#include "platform/bibliotheque.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dossier_temporaire.h"

namespace {

// Built next to this test: libessai_versionnee.so -> .so.2 -> .so.2.4.0, and libessai_sans_version.so.
const std::string Versionnee = BIBLIOTHEQUE_VERSIONNEE;
const std::string VersionneeSoname = BIBLIOTHEQUE_VERSIONNEE_SONAME;
const std::string VersionneeReelle = BIBLIOTHEQUE_VERSIONNEE_REELLE;
const std::string SansVersion = BIBLIOTHEQUE_SANS_VERSION;

TEST(VersionFichier, BibliothequesConstruites) {
    // If this were a plain file, the checks below would no longer show that links are followed.
    ASSERT_TRUE(std::filesystem::is_symlink(Versionnee)) << Versionnee;
    EXPECT_EQ(VersionFichier(Versionnee), std::optional<uint32_t>(0x00020004));
    EXPECT_EQ(VersionFichier(VersionneeSoname), std::optional<uint32_t>(0x00020004));
    EXPECT_EQ(VersionFichier(VersionneeReelle), std::optional<uint32_t>(0x00020004));
    EXPECT_EQ(VersionFichier(SansVersion), std::nullopt);
    EXPECT_EQ(VersionFichier(Versionnee + ".absent"), std::nullopt);
}

// The major number fills the high 16 bits and the minor the low 16: 2.10.1 gives 0x0002000A, and
// what follows the minor is dropped.
TEST(VersionFichier, VersionDuNomReel) {
    DossierTemporaire dossier;
    const std::pair<const char*, std::optional<uint32_t>> cas[] = {
        {"libA.so.2.4.0", 0x00020004},
        {"libA.so.2.10.1", 0x0002000A},
        {"libA.so.3.0", 0x00030000},
        {"libA.so.2.3.9", 0x00020003},
        {"libA.so.2.4.0.7", 0x00020004},
        {"libA.so.65535.65535", 0xFFFFFFFF},
        {"libA.so.0000002.0000010", 0x0002000A},
        {"libA.so.65536.0", std::nullopt},      // beyond 16 bits
        {"libA.so.2.99999999999", std::nullopt},
        {"libA.so.2", std::nullopt},            // major number alone
        {"libA.so", std::nullopt},
        {"libA.so.2.4a", std::nullopt},
        {"libA.so.2.4.", std::nullopt},
        {"libA.2.4.so", std::nullopt},
        {"libA.so.x.4", std::nullopt},
    };
    for (const auto& [nom, attendu] : cas) {
        SCOPED_TRACE(nom);
        // The files are empty, so the version can come only from the name.
        EXPECT_EQ(VersionFichier(dossier.Ecrire(nom, "")), attendu);
    }
    // Links are followed to the real name, whatever their own names say.
    std::filesystem::create_symlink("libA.so.2.10.1", dossier / "libB.so.1");
    // Two hops, libB.so to libB.so.1 to libA.so.2.10.1, give 0x0002000A. Relative targets resolve
    // from the link's own folder.
    std::filesystem::create_symlink("libB.so.1", dossier / "libB.so");
    std::filesystem::create_symlink("libA.so", dossier / "libC.so.9.9.9");
    // The target is never created, so the result is nullopt even though its name holds a version.
    std::filesystem::create_symlink("libZ.so.2.4.0", dossier / "libCasse.so");
    EXPECT_EQ(VersionFichier(dossier / "libB.so"), std::optional<uint32_t>(0x0002000A));
    EXPECT_EQ(VersionFichier(dossier / "libC.so.9.9.9"), std::nullopt);
    EXPECT_EQ(VersionFichier(dossier / "libCasse.so"), std::nullopt);
}

TEST(Bibliotheque, EchecsSansPoignee) {
    DossierTemporaire dossier;
    EXPECT_EQ(Bibliotheque::Charger(dossier / "libAbsente.so"), nullptr);
    // The name carries a valid version, so it is the content that makes loading fail.
    EXPECT_EQ(Bibliotheque::Charger(dossier.Ecrire("libTexte.so.2.4.0", "pas une bibliothèque")), nullptr);
    EXPECT_EQ(Bibliotheque::Charger(dossier.Chemin().string()), nullptr);
    EXPECT_EQ(Bibliotheque::Charger(""), nullptr);  // not the program itself
    EXPECT_EQ(Bibliotheque::Symbole(nullptr, "EssaiAddition"), nullptr);
    Bibliotheque::Liberer(nullptr);  // no handle: nothing to do
}

}  // namespace
