/*
 * Loads libraries and finds their symbols, reads a file's version from its version resource, and
 * finds the folder of the module that holds this code. System failures come back as a null
 * pointer, no value or an empty string, so callers test the result.
 */
#include "platform/bibliotheque.h"

#include <windows.h>

#include <vector>

#include "platform/windows/large.h"

Bibliotheque::Poignee Bibliotheque::Charger(const std::string& chemin) {
    if (chemin.empty()) return nullptr;
    // The library's own dependencies are looked for in its folder first; a file that is no library fails
    // quietly instead of opening the system's error box.
    const UINT ancien = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = ::LoadLibraryExW(VersLarge(chemin).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ::SetErrorMode(ancien);
    return reinterpret_cast<Poignee>(module);
}

void* Bibliotheque::Symbole(Poignee b, const char* nom) {
    return b ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(b), nom)) : nullptr;
}

void Bibliotheque::Liberer(Poignee b) {
    if (b) ::FreeLibrary(static_cast<HMODULE>(b));
}

std::optional<uint32_t> VersionFichier(const std::string& chemin) {
    const std::wstring large = VersLarge(chemin);
    DWORD inutile = 0;
    const DWORD taille = ::GetFileVersionInfoSizeW(large.c_str(), &inutile);
    if (taille == 0) return std::nullopt;
    std::vector<char> donnees(taille);
    if (!::GetFileVersionInfoW(large.c_str(), 0, taille, donnees.data())) return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT longueur = 0;
    // The root block holds the fixed version data. The pointer leads into donnees, so it is valid
    // only while that buffer lives.
    if (!::VerQueryValueW(donnees.data(), L"\\", reinterpret_cast<void**>(&info), &longueur) || !info ||
        longueur < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD)
        return std::nullopt;
    // Major number in the high 16 bits, minor in the low: version 3.7 gives 0x00030007.
    return static_cast<uint32_t>(info->dwFileVersionMS);
}

std::string DossierDuModule() {
    HMODULE module = nullptr;
    // This function's own address picks the module, so a DLL gets its own folder and not the
    // executable's. The reference count is left alone, so nothing has to be released.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&DossierDuModule), &module))
        return {};
    std::wstring nom(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, nom.data(), static_cast<DWORD>(nom.size()));
        if (n == 0) return {};
        // A result equal to the buffer's size means the name was cut, so the buffer doubles and
        // the call is repeated: 260, 520, 1040 characters.
        if (n < nom.size()) {
            nom.resize(n);
            break;
        }
        nom.resize(nom.size() * 2);
    }
    return DepuisLarge(nom.substr(0, nom.find_last_of(L"\\/")));
}
