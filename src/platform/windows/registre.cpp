// The current user's registry through the system's own calls: opening for reading never creates a key,
// and the values come in the registry's own order.
#include "platform/registre.h"

#include <windows.h>

#include "platform/windows/large.h"
#include "runtime/erreurs.h"

namespace {
// The path is relative to HKEY_CURRENT_USER. Ouvrir and Ecrire both build it here, so they reach
// the same key.
std::wstring CheminCle(const std::string& organisation, const std::string& application, const std::string& groupe) {
    return L"Software\\" + VersLarge(organisation) + L"\\" + VersLarge(application) + L"\\" + VersLarge(groupe);
}
}  // namespace

// Owns the open key and closes it when the CleRegistre that holds this state goes; a moved-from
// one no longer holds any.
struct CleRegistre::Etat {
    HKEY cle = nullptr;
    ~Etat() {
        if (cle) ::RegCloseKey(cle);
    }
};

CleRegistre::CleRegistre(std::unique_ptr<Etat> etat) : etat_(std::move(etat)) {}
// Defaulted here, after Etat is defined, because unique_ptr needs the complete type to delete it.
CleRegistre::CleRegistre(CleRegistre&&) noexcept = default;
CleRegistre::~CleRegistre() = default;

std::optional<CleRegistre> CleRegistre::Ouvrir(const std::string& organisation, const std::string& application,
                                               const std::string& groupe) {
    auto etat = std::make_unique<Etat>();
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, CheminCle(organisation, application, groupe).c_str(), 0, KEY_READ,
                        &etat->cle) != ERROR_SUCCESS) {
        // Leaves the destructor nothing to close after a failed open.
        etat->cle = nullptr;
        return std::nullopt;
    }
    return CleRegistre(std::move(etat));
}

std::vector<std::string> CleRegistre::NomsValeurs() const {
    std::vector<std::string> noms;
    DWORD longueurMax = 0;
    if (::RegQueryInfoKeyW(etat_->cle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longueurMax,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return noms;
    // The longest name is counted without its terminating NUL, hence one character more.
    std::wstring nom(longueurMax + 1, L'\0');
    for (DWORD i = 0;; ++i) {
        // The call replaces longueur with the length of the name found, so it must be set back to
        // the full buffer size at each turn.
        DWORD longueur = static_cast<DWORD>(nom.size());
        const LSTATUS etat = ::RegEnumValueW(etat_->cle, i, nom.data(), &longueur, nullptr, nullptr, nullptr, nullptr);
        // The end of the list and a failure both stop here, keeping the names read so far.
        if (etat != ERROR_SUCCESS) break;
        noms.push_back(DepuisLarge(nom.substr(0, longueur)));
    }
    return noms;
}

std::string CleRegistre::LireTexte(const std::string& nom) const {
    const std::wstring large = VersLarge(nom);
    DWORD type = 0, taille = 0;
    // The first query gets only the type and the size in bytes. A missing value fails here and
    // raises the same error as one that isn't a string; a REG_EXPAND_SZ text is returned with its
    // variables unexpanded.
    if (::RegQueryValueExW(etat_->cle, large.c_str(), nullptr, &type, nullptr, &taille) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The extra character also makes room for an odd byte count: 7 bytes give 3 + 1
        // characters, which hold 8.
        std::wstring texte(taille / sizeof(wchar_t) + 1, L'\0');
        taille = static_cast<DWORD>(texte.size() * sizeof(wchar_t));
        if (::RegQueryValueExW(etat_->cle, large.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(texte.data()),
                               &taille) == ERROR_SUCCESS) {
            // The stored terminating NULs, when there are any, are not part of the text.
            texte.resize(taille / sizeof(wchar_t));
            while (!texte.empty() && texte.back() == L'\0') texte.pop_back();
            return DepuisLarge(texte);
        }
    }
    throw Erreur("Type de données incorrect pour '" + nom + "'");
}

bool CleRegistre::Ecrire(const std::string& organisation, const std::string& application, const std::string& groupe,
                         const std::vector<std::pair<std::string, std::string>>& valeurs) {
    const std::wstring chemin = CheminCle(organisation, application, groupe);
    const LSTATUS suppression = ::RegDeleteTreeW(HKEY_CURRENT_USER, chemin.c_str());
    // Deleting the tree first drops the old values and subkeys. A key that didn't exist is no
    // failure; another error stops before anything is written.
    if (suppression != ERROR_SUCCESS && suppression != ERROR_FILE_NOT_FOUND) return false;
    HKEY cle = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, chemin.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &cle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool reussi = true;
    for (const auto& [nom, donnees] : valeurs) {
        const std::wstring texte = VersLarge(donnees);
        // After a first failure the && skips the remaining values, while those already written
        // stay. The size is in bytes and includes the NUL: "abc" takes (3 + 1) * 2 = 8.
        reussi = reussi && ::RegSetValueExW(cle, VersLarge(nom).c_str(), 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(texte.c_str()),
                                            static_cast<DWORD>((texte.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    ::RegCloseKey(cle);
    return reussi;
}
