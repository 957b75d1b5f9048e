// UTF-8 names to and from the UTF-16 strings of the system's wide-character calls.
#pragma once

#include <windows.h>

#include <string>

// The first call only measures, the second fills. The length is passed explicitly, so no
// terminating NUL is converted: the two bytes of "é" give one wchar_t.
inline std::wstring VersLarge(const std::string& texte) {
    if (texte.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0);
    std::wstring large(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), large.data(), n);
    return large;
}

inline std::string DepuisLarge(const std::wstring& large) {
    // The system call rejects a length of zero, so empty text returns early.
    if (large.empty()) return {};
    // Measured first, since one UTF-16 unit can take up to three bytes.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, large.data(), static_cast<int>(large.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string texte(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, large.data(), static_cast<int>(large.size()), texte.data(), n, nullptr,
                          nullptr);
    return texte;
}
