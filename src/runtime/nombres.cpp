/*
 * Both readers check the grammar one character at a time and throw an Erreur that quotes the whole
 * input, leading spaces included. The real reader then gives the unsigned part to from_chars for
 * the conversion, and AuDelaDuMaximum settles which way an out-of-range result went. The writer
 * expands the double exactly with to_chars and rounds the decimal digits as text, so no binary
 * rounding slips in.
 */
#include "nombres.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "erreurs.h"

namespace {
// Whether a decimal form outside the double range lies above it rather than below: the power of ten of
// its leading non-zero digit, exponent included, is then at least 0.
bool AuDelaDuMaximum(std::string_view mantisse, std::string_view exposant) {
    size_t point = mantisse.find('.');
    size_t chiffresEntiers = point == std::string_view::npos ? mantisse.size() : point;
    size_t premier = mantisse.find_first_not_of("0.");
    if (premier == std::string_view::npos) return false;
    // The full stop is not counted as a digit: in "0.05" the 5 is at index 3 but has rank 2, which
    // gives the power 1 - 1 - 2 = -2.
    long rang = static_cast<long>(premier < chiffresEntiers ? premier : premier - 1);  // among the digits
    long puissance = static_cast<long>(chiffresEntiers) - 1 - rang;
    long valeur = 0;
    // The cap keeps a very long exponent from overflowing; its sign is skipped here and applied
    // afterwards.
    for (char c : exposant)
        if (c >= '0' && c <= '9') valeur = std::min(valeur * 10 + (c - '0'), 1000000L);
    if (!exposant.empty() && exposant.front() == '-') valeur = -valeur;
    return puissance + valeur >= 0;
}
}  // namespace

std::string TexteErreurEntier(std::string_view texte) {
    return "'" + std::string(texte) + "' n'est pas une valeur entière correcte";
}
std::string TexteErreurReel(std::string_view texte) {
    return "'" + std::string(texte) + "' n'est pas une valeur en virgule flottante correcte";
}

int32_t TexteVersEntier(std::string_view texte) {
    auto echec = [&]() -> int32_t { throw Erreur(TexteErreurEntier(texte)); };
    size_t p = 0;
    while (p < texte.size() && texte[p] == ' ') ++p;
    bool negatif = false;
    if (p < texte.size() && (texte[p] == '+' || texte[p] == '-')) negatif = texte[p++] == '-';
    int base = 10;
    if (p < texte.size() && texte[p] == '$') {
        base = 16;
        ++p;
    }
    // Trailing spaces stay in the digits and are refused, unlike in TexteVersReel.
    std::string_view chiffres = texte.substr(p);
    if (chiffres.empty()) return echec();
    uint64_t valeur = 0;
    for (char c : chiffres) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return echec();
        valeur = valeur * base + d;
        // Testing after each digit keeps the 64-bit product from overflowing however long the text
        // is. 2^31 itself passes here because it is valid with a minus sign.
        if (valeur > 0x80000000u) return echec();
    }
    if (!negatif && valeur > 0x7FFFFFFFu) return echec();
    // The negation is done in 64 bits because 2147483648 has no positive int32_t form.
    return negatif ? static_cast<int32_t>(-static_cast<int64_t>(valeur)) : static_cast<int32_t>(valeur);
}

double TexteVersReel(std::string_view texte) {
    auto echec = [&]() -> double { throw Erreur(TexteErreurReel(texte)); };
    size_t p = 0, n = texte.size();
    auto chiffre = [&](size_t i) { return i < n && texte[i] >= '0' && texte[i] <= '9'; };
    while (p < n && texte[p] == ' ') ++p;
    bool negatif = false;
    if (p < n && (texte[p] == '+' || texte[p] == '-')) negatif = texte[p++] == '-';
    size_t debut = p;
    size_t chiffresMantisse = 0;
    while (chiffre(p)) ++p, ++chiffresMantisse;
    bool point = p < n && texte[p] == '.';
    if (point) {
        ++p;
        while (chiffre(p)) ++p, ++chiffresMantisse;
    }
    if (chiffresMantisse == 0 && !point) return echec();
    size_t finMantisse = p;
    if (p < n && (texte[p] == 'e' || texte[p] == 'E')) {
        size_t q = p + 1;
        if (q < n && (texte[q] == '+' || texte[q] == '-')) ++q;
        if (!chiffre(q)) return echec();
        while (chiffre(q)) ++q;
        p = q;
    }
    size_t fin = p;
    while (p < n && texte[p] == ' ') ++p;
    if (p != n) return echec();
    // This comes after the check for leftover text, so ".x" still fails.
    if (chiffresMantisse == 0) return negatif ? -0.0 : 0.0;  // "." alone reads as zero

    // from_chars reads the unsigned form exactly; a mantissa like "5." or ".5" is valid for it.
    std::string forme(texte.substr(debut, fin - debut));
    if (finMantisse - debut == 1 && point) forme.insert(0, "0");
    double valeur = 0.0;
    auto [fin_lue, erreur] = std::from_chars(forme.data(), forme.data() + forme.size(), valeur,
                                             std::chars_format::general);
    // from_chars moves its end pointer past the matched number even when the value is out of
    // range, so this test can come before the error code is looked at.
    if (fin_lue != forme.data() + forme.size()) return echec();
    if (erreur == std::errc::result_out_of_range) {
        // Too small to be represented reads as zero, too large is an error.
        std::string_view exposant = fin > finMantisse ? texte.substr(finMantisse + 1, fin - finMantisse - 1) : "";
        if (AuDelaDuMaximum(texte.substr(debut, finMantisse - debut), exposant)) return echec();
        valeur = 0.0;
    } else if (erreur != std::errc()) {
        return echec();
    }
    return negatif ? -valeur : valeur;
}

std::string ReelVersTexte2Decimales(double x) {
    if (!std::isfinite(x)) return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
    // The exact decimal expansion of a double ends within 1074 fractional digits; 1100 holds any of them.
    char tampon[1500];
    // The largest double has 309 digits before the point, so 309 + 1 + 1100 = 1410 characters fit
    // in the buffer.
    auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x), std::chars_format::fixed, 1100);
    if (erreur != std::errc()) LeverOperationFlottante();
    std::string exact(tampon, fin);
    size_t pointPos = exact.find('.');
    std::string entier = exact.substr(0, pointPos);
    std::string decimales = exact.substr(pointPos + 1, 2);
    // The expansion is exact, so the third decimal alone decides: 1.005 is stored slightly below
    // and gives "1.00".
    bool arrondirHaut = exact[pointPos + 3] >= '5';
    std::string chiffres = entier + decimales;
    if (arrondirHaut) {
        int i = static_cast<int>(chiffres.size()) - 1;
        while (i >= 0 && chiffres[i] == '9') chiffres[i--] = '0';
        // A carry out of every digit adds one in front: 9.999 goes from "999" to "000", then
        // "1000", and prints "10.00".
        if (i < 0) chiffres.insert(0, "1");
        else ++chiffres[i];
    }
    std::string resultat = chiffres.substr(0, chiffres.size() - 2) + "." + chiffres.substr(chiffres.size() - 2);
    // A negative value that rounds to zero loses its sign: -0.001 gives "0.00".
    bool zero = resultat.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(x) && !zero) resultat.insert(0, "-");
    return resultat;
}
