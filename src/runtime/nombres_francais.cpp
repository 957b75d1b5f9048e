#include "nombres_francais.h"

#include <cmath>
#include <optional>
#include <string>

#include "entiers.h"
#include "erreurs.h"
#include "nombres.h"

namespace {
// The length of the blank that starts at i (space, TAB, U+00A0, U+202F), or 0.
size_t Blanc(std::string_view t, size_t i) {
    if (i >= t.size()) return 0;
    if (t[i] == ' ' || t[i] == '\t') return 1;
    if (t.compare(i, 2, "\xC2\xA0") == 0) return 2;
    if (t.compare(i, 3, "\xE2\x80\xAF") == 0) return 3;
    return 0;
}

std::string_view SansBlancsAutour(std::string_view t) {
    size_t debut = 0;
    while (size_t n = Blanc(t, debut)) debut += n;
    t.remove_prefix(debut);
    for (;;) {
        if (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        else if (t.ends_with("\xC2\xA0")) t.remove_suffix(2);
        else if (t.ends_with("\xE2\x80\xAF")) t.remove_suffix(3);
        else return t;
    }
}

bool Chiffre(char c) { return c >= '0' && c <= '9'; }

// The text in the form TexteVersReel and TexteVersEntier read: the thousands separators of the leading digits removed
// and every comma made a full stop. None when blanks stand inside the number other than between thousands.
std::optional<std::string> FormeSimple(std::string_view texte) {
    const std::string_view t = SansBlancsAutour(texte);
    std::string forme;
    forme.reserve(t.size());
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) forme += t[i++];
    // Leading digits, in groups of three after the first group of one to three when separated.
    size_t groupe = 0;
    bool separe = false;
    while (i < t.size()) {
        if (Chiffre(t[i])) {
            forme += t[i++];
            ++groupe;
        } else if (const size_t n = Blanc(t, i)) {
            if (groupe == 0 || groupe > 3 || (separe && groupe != 3)) return std::nullopt;
            separe = true;
            groupe = 0;
            i += n;
        } else {
            break;
        }
    }
    if (separe && groupe != 3) return std::nullopt;
    for (; i < t.size(); ++i) {
        if (Blanc(t, i)) return std::nullopt;
        forme += t[i] == ',' ? '.' : t[i];
    }
    return forme;
}
}  // namespace

double LireReelFrancais(std::string_view texte) {
    const std::optional<std::string> forme = FormeSimple(texte);
    if (!forme) throw Erreur(TexteErreurReel(texte));
    try {
        return TexteVersReel(*forme);
    } catch (const std::exception&) {
        throw Erreur(TexteErreurReel(texte));
    }
}

TAltitudeLue LireAltitudeFrancaise(std::string_view texte) {
    std::string_view t = SansBlancsAutour(texte);
    // The unit after the number, "287 m" or "287m".
    if (t.size() > 1 && t.back() == 'm' && (Chiffre(t[t.size() - 2]) || Blanc(t, t.size() - 2) ||
                                            t.ends_with("\xC2\xA0m") || t.ends_with("\xE2\x80\xAFm")))
        t = SansBlancsAutour(t.substr(0, t.size() - 1));
    const std::optional<std::string> forme = FormeSimple(t);
    // "." alone reads as zero for X and Y, but an altitude needs a digit.
    if (!forme || forme->find_first_of("0123456789") == std::string::npos) throw Erreur(TexteErreurEntier(texte));
    try {
        return {TexteVersEntier(*forme), false};
    } catch (const std::exception&) {
        // Not a whole number: a decimal one, rounded below.
    }
    try {
        const double valeur = TexteVersReel(*forme);
        const int32_t arrondi = Arrondi32(valeur);
        return {arrondi, static_cast<double>(arrondi) != valeur};
    } catch (const std::exception&) {
        throw Erreur(TexteErreurEntier(texte));
    }
}
