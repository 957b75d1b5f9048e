// Through the system's code page 1252.
#include <windows.h>

#include "decodage_systeme.h"

bool DecodageSystemeDisponible() { return ::IsValidCodePage(1252); }

std::optional<std::string> DecodageSysteme(char octet) {
    wchar_t large[2];
    // With MB_ERR_INVALID_CHARS an invalid byte makes the call return 0, which becomes nullopt.
    const int n = ::MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, &octet, 1, large, 2);
    if (n <= 0) return std::nullopt;
    char sortie[8];
    const int m = ::WideCharToMultiByte(CP_UTF8, 0, large, n, sortie, sizeof sortie, nullptr, nullptr);
    if (m <= 0) return std::nullopt;
    // The explicit length is needed: n counts no terminator, so sortie receives none.
    return std::string(sortie, static_cast<size_t>(m));
}
