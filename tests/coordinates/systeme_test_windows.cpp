/*
 * Gives the coordinate tests their Windows helpers, through the loader and the registry: whether a
 * module is loaded, where a converter that refuses to load lies, and a registry value that is not
 * text.
 */
#include <windows.h>

#include <QString>

#include "systeme_test.h"

bool BibliothequeChargee(const std::string& chemin) {
    // The loader compares full names with the system's own separators.
    wchar_t complet[4096];
    const std::wstring nom = QString::fromStdString(chemin).toStdWString();
    const DWORD n = ::GetFullPathNameW(nom.c_str(), 4096, complet, nullptr);
    // GetFullPathNameW returns 0 on failure and the needed size when 4096 is too small, so both
    // are ruled out before complet is read. GetModuleHandleW adds no reference to release.
    return n > 0 && n < 4096 && ::GetModuleHandleW(complet) != nullptr;
}

std::string FauxConvertisseur(const QString&) {
    // Built here: version 2.4, but its initialisation refuses the load.
    return std::string(DOSSIER_CONVERTISSEURS) + "/kartoza_refus";
}

void EcrireValeurNonTexte(const std::string& nom) {
    HKEY cle = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\KartozaApi\\Kartoza\\Coordonn\u00E9es", 0, nullptr, 0,
                          KEY_WRITE, nullptr, &cle, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD valeur = 12;
    ::RegSetValueExW(cle, QString::fromStdString(nom).toStdWString().c_str(), 0, REG_DWORD,
                     reinterpret_cast<const BYTE*>(&valeur), sizeof valeur);
    ::RegCloseKey(cle);
}
