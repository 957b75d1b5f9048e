#include "texte.h"

#include <cstdint>

namespace {
// Code points of the bytes 0x80 to 0x9F; the others stand for themselves.
constexpr char16_t Haut[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AjouterUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char VersCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (Haut[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}
}  // namespace

std::string Cp1252VersUtf8(std::string_view octets) {
    std::string s;
    s.reserve(octets.size());
    for (char o : octets) {
        auto b = static_cast<uint8_t>(o);
        AjouterUtf8(s, b >= 0x80 && b < 0xA0 ? Haut[b - 0x80] : char32_t(b));
    }
    return s;
}

std::string Utf8VersCp1252(std::string_view texte) {
    std::string s;
    s.reserve(texte.size());
    size_t i = 0, n = texte.size();
    while (i < n) {
        auto b = static_cast<uint8_t>(texte[i]);
        int suite = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (suite < 0 || i + suite >= n) {
            s += '?';
            ++i;
            continue;
        }
        char32_t c = suite == 0 ? b : b & (0x3F >> suite);
        bool valide = true;
        for (int k = 1; k <= suite; ++k) {
            auto t = static_cast<uint8_t>(texte[i + k]);
            if ((t & 0xC0) != 0x80) valide = false;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values beyond U+10FFFF are malformed too.
        constexpr char32_t Minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (c < Minimum[suite] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) valide = false;
        if (!valide) {
            s += '?';
            ++i;
            continue;
        }
        s += VersCp1252(c);
        i += suite + 1;
    }
    return s;
}
