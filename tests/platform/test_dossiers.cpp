/*
 * Checks folder listing and wildcard matching. ListerDossier runs on a temporary folder filled by
 * each test, and its entries are reduced to tuples so that one comparison covers names, flags and
 * order. CorrespondMotif needs no files: a table pairs names and patterns with the expected
 * answer.
 */
#include "platform/dossiers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "dossier_temporaire.h"

namespace {

// Name, directory, hidden and system flags of one entry, for comparison.
using Resume = std::tuple<std::string, bool, bool, bool>;

// Keeps the order of the entries, so comparing the result also checks the sorting.
std::vector<Resume> Resumer(const std::vector<EntreeDossier>& entrees) {
    std::vector<Resume> r;
    for (const auto& e : entrees) r.emplace_back(e.Nom, e.EstDossier, e.EstCache, e.EstSysteme);
    return r;
}

TEST(ListerDossier, EntreesTrieesAvecLeursAttributs) {
    DossierTemporaire dossier;
    // Created out of order, so the expected order cannot simply be that of creation.
    for (const char* nom : {"b.dem", "TAA01.dem", "a.dem", ".cache", "Z"}) dossier.Ecrire(nom, "x");
    std::filesystem::create_directory(dossier / "sous");
    std::filesystem::create_directory(dossier / ".dossier_cache");
    // This file must not appear in the result: only direct children are listed.
    dossier.Ecrire("sous/dedans.dem", "x");

    // Names sort by byte value, not alphabetically: "." comes before capitals and capitals before
    // small letters, hence "Z" ahead of "a.dem".
    const std::vector<Resume> attendu = {
        {".cache", false, true, false},
        {".dossier_cache", true, true, false},
        {"TAA01.dem", false, false, false},
        {"Z", false, false, false},
        {"a.dem", false, false, false},
        {"b.dem", false, false, false},
        {"sous", true, false, false},
    };
    EXPECT_EQ(Resumer(ListerDossier(dossier.Chemin().string())), attendu);
    // A trailing separator changes nothing.
    EXPECT_EQ(Resumer(ListerDossier(dossier / "")), attendu);
}

// A missing folder, a plain file, an empty folder and an empty path all give an empty list, so a
// caller cannot tell them apart by the result.
TEST(ListerDossier, RienQuandLeDossierNeSeListePas) {
    DossierTemporaire dossier;
    std::string fichier = dossier.Ecrire("f.txt", "x");
    std::filesystem::create_directory(dossier / "vide");
    EXPECT_TRUE(ListerDossier(dossier / "absent").empty());
    EXPECT_TRUE(ListerDossier(fichier).empty());
    EXPECT_TRUE(ListerDossier(dossier / "vide").empty());
    EXPECT_TRUE(ListerDossier("").empty());
}

TEST(CorrespondMotif, JokersEtCasse) {
    const std::tuple<const char*, const char*, bool> cas[] = {
        {"taa01.DEM", "T????.dem", true},
        {"TAA01.dem", "T????.dem", true},
        {"TAA1.dem", "T????.dem", false},
        {"TAA011.dem", "T????.dem", false},
        {"TAA01.dem", "*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"x.DEM", "*.dem", true},
        {"TAA01.dem.bak", "*.dem", false},
        {"TAA01.dem", "T*01*", true},
        {"abcabd", "*abd", true},       // the first "ab" is a false start
        {"aXbXbc", "a*b*c", true},
        {"abcb", "a*b*c", false},
        {"a", "a*?", false},
        {"ab", "a**?", true},
        {"FRAB12.dem", "fr*.DEM", true},
        {"Fr01.dem", "F?01.dem", true},
        {"[a].dem", "[?].dem", true},   // no character classes
        {"a.dem", "[a].dem", false},
        {"*xy", "*y", true},            // a "*" in the name is an ordinary character
        {"a*b", "a\\*b", false},
        {"\xC3\xA9" "A01.dem", "?A01.dem", true},   // "?" is one character, "é" two bytes
        {"\xC3\xA9" "01.dem", "T????.dem", false},
        {"T\xC3\xA9" "01.dem", "T????.dem", false},
        {"T\xC3\xA9" "01x.dem", "T????.dem", true},
        {"\xC3\xA9t\xC3\xA9", "*t?", true},
        {"\xC3\xA9t\xC3\xA9", "?t*", true},
    };
    for (const auto& [nom, motif, attendu] : cas) {
        SCOPED_TRACE(std::string(nom) + " / " + motif);
        EXPECT_EQ(CorrespondMotif(nom, motif), attendu);
    }
}

}  // namespace
