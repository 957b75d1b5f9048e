/*
 * Converts text between Windows-1252 and UTF-8 and supplies stateless helpers for ASCII case,
 * blanks and fields. Decoding turns each byte into a code point and appends it as UTF-8; encoding
 * goes back through LireCaractereUtf8, the strict reader that EstUtf8Valide also uses. SansBlancs
 * and Decouper return views into the caller's text, which must outlive them.
 */
#include "texte.h"

#include <algorithm>
#include <cstdint>

namespace {
// Code points of the bytes 0x80 to 0x9F; the others stand for themselves.
constexpr char16_t Haut[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes suffice because the code points passed here come from a byte or from Haut, so they
// stay below U+10000; 0x20AC gives E2 82 AC.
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
    // U+0080 to U+009F must go through Haut: U+0081 is found at index 1 and gives byte 0x81, while
    // U+0080 is absent and gives "?".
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
    size_t i = 0;
    while (i < texte.size()) {
        if (std::optional<char32_t> c = LireCaractereUtf8(texte, i)) {
            s += VersCp1252(*c);
        } else {
            s += '?';
            ++i;
        }
    }
    return s;
}

char MinusculeAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string MajusculesAscii(std::string_view texte) {
    std::string resultat(texte);
    for (char& c : resultat)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return resultat;
}

bool CommenceParSansCasse(std::string_view texte, std::string_view debut) {
    if (texte.size() < debut.size()) return false;
    for (size_t i = 0; i < debut.size(); ++i)
        if (MinusculeAscii(texte[i]) != MinusculeAscii(debut[i])) return false;
    return true;
}

bool EgalSansCasse(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CommenceParSansCasse(a, b);
}

size_t ApresCaractereUtf8(std::string_view texte, size_t i) {
    // The first byte is passed whatever it is, so a loop that starts on a stray continuation byte
    // still advances.
    ++i;
    while (i < texte.size() && (static_cast<uint8_t>(texte[i]) & 0xC0) == 0x80) ++i;
    return std::min(i, texte.size());
}

std::optional<char32_t> LireCaractereUtf8(std::string_view texte, size_t& i) {
    if (i >= texte.size()) return std::nullopt;
    const auto b = static_cast<uint8_t>(texte[i]);
    // The continuation bytes that the first byte announces; 4 for a byte that starts no character.
    const size_t suite = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 4;
    if (suite == 4 || suite >= texte.size() - i) return std::nullopt;
    // The mask keeps the first byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t c = suite == 0 ? b : b & (0x3F >> suite);
    for (size_t k = 1; k <= suite; ++k) {
        const auto t = static_cast<uint8_t>(texte[i + k]);
        if ((t & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values beyond U+10FFFF are malformed too.
    constexpr char32_t Minimum[4] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused.
    if (c < Minimum[suite] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    i += suite + 1;
    return c;
}

bool EstUtf8Valide(std::string_view texte) {
    size_t i = 0;
    while (i < texte.size())
        if (!LireCaractereUtf8(texte, i)) return false;
    return true;
}

std::string_view SansBlancs(std::string_view texte, std::string_view blancs) {
    const size_t debut = texte.find_first_not_of(blancs);
    if (debut == std::string_view::npos) return {};
    return texte.substr(debut, texte.find_last_not_of(blancs) - debut + 1);
}

std::vector<std::string_view> Decouper(std::string_view texte, char separateur) {
    std::vector<std::string_view> champs;
    size_t debut = 0;
    for (;;) {
        const size_t fin = texte.find(separateur, debut);
        // Given npos as its length, substr takes the rest; "a;" cut at ";" ends with an empty
        // field, since debut may equal the size.
        champs.push_back(texte.substr(debut, fin == std::string_view::npos ? fin : fin - debut));
        if (fin == std::string_view::npos) return champs;
        debut = fin + 1;
    }
}

std::string Compte(int64_t n, std::string_view singulier, std::string_view pluriel) {
    return std::to_string(n) + " " + std::string(n > 1 ? pluriel : singulier);
}
