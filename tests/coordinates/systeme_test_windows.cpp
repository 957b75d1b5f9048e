#include <windows.h>

#include <QString>

#include "systeme_test.h"

bool BibliothequeChargee(const std::string& chemin) {
    // The loader compares full names with the system's own separators.
    wchar_t complet[4096];
    const std::wstring nom = QString::fromStdString(chemin).toStdWString();
    const DWORD n = ::GetFullPathNameW(nom.c_str(), 4096, complet, nullptr);
    return n > 0 && n < 4096 && ::GetModuleHandleW(complet) != nullptr;
}

std::string FauxConvertisseur(const QString&) {
    // Built here: version 2.4, but its initialisation refuses the load.
    return std::string(DOSSIER_CONVERTISSEURS) + "/kartoza_refus";
}
