// The real registry key of the current user, read as the closed library leaves it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "erreur_attendue.h"
#include "registre_essai.h"

namespace {

// Spelt out in full, so the tests look at the key itself and not at what the converter's constants
// say; the escape keeps the accent independent of the source encoding.
const wchar_t* const Cle = L"Software\\KartozaApi\\Kartoza\\Coordonn\u00E9es";

// Writes one value of the converter's key with the system's own call.
void EcrireValeur(const std::wstring& nom, DWORD type, const void* donnees, DWORD taille) {
    HKEY cle = nullptr;
    // Opens the key if it exists and creates it otherwise, so repeated calls add values to one
    // key. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, Cle, 0, nullptr, 0, KEY_WRITE, nullptr, &cle, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(::RegSetValueExW(cle, nom.c_str(), 0, type, static_cast<const BYTE*>(donnees), taille), ERROR_SUCCESS);
    ::RegCloseKey(cle);
}

void EcrireTexte(const std::wstring& nom, const std::wstring& texte) {
    // The size of a REG_SZ is in bytes and counts the final NUL: "Paris,,7" has 8 characters, so
    // (8 + 1) * 2 = 18, and the empty text still takes 2.
    EcrireValeur(nom, REG_SZ, texte.c_str(), static_cast<DWORD>((texte.size() + 1) * sizeof(wchar_t)));
}

TEST_F(Registre, CleAbsenteJamaisCreee) {
    EXPECT_FALSE(OuvrirCle());
    HKEY cle = nullptr;
    // Looked for at the organisation's level, so that even a parent key left by the failed opening
    // would be noticed.
    EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\KartozaApi", 0, KEY_READ, &cle), ERROR_SUCCESS);
}

TEST_F(Registre, EcritDansLaCleReelle) {
    ASSERT_TRUE(EcrireCle({{"LT2E", "Lambert II étendu,4,EPSG:27572"}}));
    HKEY cle = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, Cle, 0, KEY_READ, &cle), ERROR_SUCCESS);
    wchar_t texte[64] = {};
    // In bytes, 128 here, and replaced by the size read. The text needs 62 with its NUL.
    DWORD taille = sizeof texte, type = 0;
    EXPECT_EQ(::RegQueryValueExW(cle, L"LT2E", nullptr, &type, reinterpret_cast<BYTE*>(texte), &taille), ERROR_SUCCESS);
    ::RegCloseKey(cle);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(texte), L"Lambert II \u00E9tendu,4,EPSG:27572");
}

TEST_F(Registre, ValeursEcritesALaMain) {
    EcrireTexte(L"LT2E", L"Lambert II \u00E9tendu,4,EPSG:27572");
    EcrireTexte(L"Double", L"Paris,,7");
    EcrireTexte(L"Guillemets", L"\"a,b\"");
    EcrireTexte(L"Vide", L"");
    const DWORD entier = 5;
    EcrireValeur(L"Entier", REG_DWORD, &entier, sizeof entier);
    const BYTE octets[] = {1, 2, 3};
    EcrireValeur(L"Octets", REG_BINARY, octets, sizeof octets);

    std::optional<CleRegistre> cle = OuvrirCle();
    ASSERT_TRUE(cle);
    // The four texts, the integer and the bytes: a value of another type is still named, and only
    // LireTexte refuses it.
    EXPECT_EQ(cle->NomsValeurs().size(), 6u);
    const std::pair<std::string, std::string> cas[] = {
        {"LT2E", "Lambert II étendu,4,EPSG:27572"},
        {"Double", "Paris,,7"},
        {"Guillemets", "\"a,b\""},  // no quoting rules in the registry: the text as stored
        {"Vide", ""},
    };
    for (const auto& [nom, donnees] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(cle->LireTexte(nom), donnees);
    }
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Entier"); }), "Type de données incorrect pour 'Entier'");
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Octets"); }), "Type de données incorrect pour 'Octets'");
}

}  // namespace
