#include "angles.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "erreurs.h"
#include "nombres.h"
#include "texte.h"

namespace {

using namespace unites_angle;

// Packed values are read with ten decimals, as the converter reads them: a millionth of an arc second for
// DD.MMSSss, a hundred-millionth of a minute for DD.MMmmmm.
constexpr double EchellePackee = 1e10;
constexpr int64_t ParDegrePacke = 10'000'000'000;
constexpr int64_t ParMinutePackee = 100'000'000;
constexpr int64_t ParSecondePackee = 1'000'000;
constexpr double DegresMax = 1e6;

// The signs people type for each part, the typographic ones and their keyboard stand-ins.
constexpr std::string_view SignesDegre[] = {"°", "º"};
constexpr std::string_view SignesMinute[] = {"'", "′", "’"};
constexpr std::string_view SignesSeconde[] = {"\"", "″", "”", "''", "’’"};
// Blanks between the parts: space, tab, no-break and narrow no-break spaces.
constexpr std::string_view Blancs[] = {" ", "\t", "\u00A0", "\u202F"};

bool CommencePar(std::string_view texte, size_t p, std::string_view debut) { return texte.substr(p, debut.size()) == debut; }

template <size_t N>
size_t LongueurSigne(std::string_view texte, size_t p, const std::string_view (&signes)[N]) {
    size_t meilleure = 0;
    for (std::string_view signe : signes)
        if (CommencePar(texte, p, signe) && signe.size() > meilleure) meilleure = signe.size();
    return meilleure;
}

void SauterBlancs(std::string_view texte, size_t& p) {
    for (size_t n; p < texte.size() && (n = LongueurSigne(texte, p, Blancs)) > 0;) p += n;
}

std::string_view SansBlancsUtf8(std::string_view texte) {
    size_t debut = 0;
    SauterBlancs(texte, debut);
    texte.remove_prefix(debut);
    for (bool retire = true; retire && !texte.empty();) {
        retire = false;
        for (std::string_view blanc : Blancs)
            if (texte.size() >= blanc.size() && texte.substr(texte.size() - blanc.size()) == blanc) {
                texte.remove_suffix(blanc.size());
                retire = true;
            }
    }
    return texte;
}

bool EstLettreHemisphere(char c) {
    switch (MinusculeAscii(c)) {
        case 'n': case 's': case 'e': case 'o': case 'w': return true;
        default: return false;
    }
}

// The sign a hemisphere letter gives on that axis; none when the letter belongs to the other axis.
std::optional<bool> NegatifPourLettre(char c, int axe) {
    const char l = MinusculeAscii(c);
    if (axe == 1 && (l == 'n' || l == 's')) return l == 's';
    if (axe == 2 && (l == 'e' || l == 'o' || l == 'w')) return l != 'e';
    return std::nullopt;
}

// A number of the written form: digits with an optional full stop or comma and decimals.
struct TNombre {
    double Valeur = 0;
    bool Decimales = false;
};

std::optional<TNombre> LireNombre(std::string_view texte, size_t& p) {
    const size_t debut = p;
    while (p < texte.size() && texte[p] >= '0' && texte[p] <= '9') ++p;
    if (p == debut) return std::nullopt;
    TNombre nombre;
    std::string forme(texte.substr(debut, p - debut));
    if (p < texte.size() && (texte[p] == '.' || texte[p] == ',')) {
        const size_t fraction = ++p;
        while (p < texte.size() && texte[p] >= '0' && texte[p] <= '9') ++p;
        if (p == fraction) return std::nullopt;
        forme += '.';
        forme += texte.substr(fraction, p - fraction);
        nombre.Decimales = true;
    }
    nombre.Valeur = TexteVersReel(forme);
    return nombre;
}

// Whole millionths of an arc second in DD.MMSSss, or hundred-millionths of a minute in DD.MMmmmm, packed.
double Packer(double degres, bool avecSecondes) {
    int64_t entiers, reste;
    if (avecSecondes) {
        const int64_t parDegre = 3600 * ParSecondePackee;
        const auto total = static_cast<int64_t>(std::llround(degres * static_cast<double>(parDegre)));
        entiers = total / parDegre;
        const int64_t dansDegre = total % parDegre;
        reste = dansDegre / (60 * ParSecondePackee) * ParMinutePackee + dansDegre % (60 * ParSecondePackee);
    } else {
        const int64_t parDegre = 60 * ParMinutePackee;
        const auto total = static_cast<int64_t>(std::llround(degres * static_cast<double>(parDegre)));
        entiers = total / parDegre;
        reste = total % parDegre;
    }
    return static_cast<double>(entiers * ParDegrePacke + reste) / EchellePackee;
}

// A value in decimal degrees, or in the unit when only a number was written, expressed in the unit.
double DansUnite(double degres, int32_t unite) {
    switch (unite) {
        case DegresMinutesSecondes: return Packer(degres, true);
        case DegresMinutes: return Packer(degres, false);
        case Grades: return degres / 0.9;
        case Radians: return degres * (std::numbers::pi / 180.0);
        default: return degres;
    }
}

// Fixed notation with at most that many decimals, trailing zeros dropped, full stop as separator.
std::string Decimal(double x, int decimales) {
    char tampon[64];
    auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::fixed, decimales);
    if (erreur != std::errc()) return "?";
    std::string texte(tampon, fin);
    if (texte.find('.') != std::string::npos) {
        while (texte.back() == '0') texte.pop_back();
        if (texte.back() == '.') texte.pop_back();
    }
    if (texte == "-0") texte = "0";
    return texte;
}

}  // namespace

bool EstFormeEcrite(std::string_view texte) {
    for (size_t p = 0; p < texte.size(); ++p)
        if (LongueurSigne(texte, p, SignesDegre) || LongueurSigne(texte, p, SignesMinute) ||
            LongueurSigne(texte, p, SignesSeconde))
            return true;
    const std::string_view t = SansBlancsUtf8(texte);
    return !t.empty() && (EstLettreHemisphere(t.front()) || EstLettreHemisphere(t.back()));
}

double LireAngleEcrit(std::string_view texte, int axe, int32_t unite) {
    auto echec = [&]() -> double { throw Erreur(TexteErreurReel(texte)); };
    std::string_view t = SansBlancsUtf8(texte);
    if (t.empty()) return echec();

    // One hemisphere letter at either end, or a sign in front: never both, never two.
    std::optional<bool> negatif;
    auto lettre = [&](char c) {
        if (negatif) return false;
        negatif = NegatifPourLettre(c, axe);
        return negatif.has_value();
    };
    if (EstLettreHemisphere(t.front())) {
        if (!lettre(t.front())) return echec();
        t = SansBlancsUtf8(t.substr(1));
    }
    if (!t.empty() && EstLettreHemisphere(t.back())) {
        if (!lettre(t.back())) return echec();
        t = SansBlancsUtf8(t.substr(0, t.size() - 1));
    }
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        if (negatif) return echec();
        negatif = t.front() == '-';
        t = SansBlancsUtf8(t.substr(1));
    }

    // The parts in order: degrees, minutes, seconds; a last number without its sign is the next part.
    double parties[3] = {0, 0, 0};
    int nombreParties = 0;
    bool signeVu = false, decimalesVues = false;
    size_t p = 0;
    while (p < t.size()) {
        if (nombreParties == 3 || decimalesVues) return echec();
        const std::optional<TNombre> nombre = LireNombre(t, p);
        if (!nombre) return echec();
        SauterBlancs(t, p);
        size_t n = 0;
        const int rang = nombreParties;
        if (rang == 0 && (n = LongueurSigne(t, p, SignesDegre))) {
        } else if (rang == 1 && (n = LongueurSigne(t, p, SignesMinute))) {
            // A minute sign followed by another one is a second sign (''), not allowed after the degrees.
            if (LongueurSigne(t, p, SignesSeconde) > n) return echec();
        } else if (rang == 2 && (n = LongueurSigne(t, p, SignesSeconde))) {
        } else if (p < t.size()) {
            // A number without its sign: only as the last part (or as the only one).
            return echec();
        }
        signeVu = signeVu || n > 0;
        p += n;
        SauterBlancs(t, p);
        parties[nombreParties++] = nombre->Valeur;
        decimalesVues = nombre->Decimales;
    }
    if (nombreParties == 0) return echec();

    double valeur;
    if (!signeVu) {
        // A number alone, with a hemisphere letter: the number in the unit, the letter gives the sign.
        valeur = parties[0];
    } else {
        if (parties[1] >= 60 || parties[2] >= 60 || parties[0] > DegresMax) return echec();
        valeur = DansUnite(parties[0] + parties[1] / 60 + parties[2] / 3600, unite);
    }
    return negatif.value_or(false) ? -valeur : valeur;
}

std::optional<TAnglePacke> DecomposerPacke(double valeur, bool avecSecondes) {
    if (!std::isfinite(valeur) || std::fabs(valeur) > DegresMax) return std::nullopt;
    const auto unites = static_cast<int64_t>(std::llround(std::fabs(valeur) * EchellePackee));
    TAnglePacke angle;
    angle.Negatif = std::signbit(valeur) && unites != 0;
    angle.Degres = unites / ParDegrePacke;
    const int64_t reste = unites % ParDegrePacke;
    if (avecSecondes) {
        angle.Minutes = static_cast<double>(reste / ParMinutePackee);
        angle.Secondes = static_cast<double>(reste % ParMinutePackee) / static_cast<double>(ParSecondePackee);
    } else {
        angle.Minutes = static_cast<double>(reste) / static_cast<double>(ParMinutePackee);
    }
    return angle;
}

bool MinutesOuSecondesHorsLimite(double valeur, int32_t unite) {
    if (unite != DegresMinutesSecondes && unite != DegresMinutes) return false;
    const std::optional<TAnglePacke> angle = DecomposerPacke(valeur, unite == DegresMinutesSecondes);
    return angle && (angle->Minutes >= 60 || angle->Secondes >= 60);
}

std::string AngleLisible(double valeur, int axe, int32_t unite) {
    bool negatif = std::signbit(valeur);
    std::string texte;
    if (unite == DegresMinutesSecondes || unite == DegresMinutes) {
        const std::optional<TAnglePacke> angle = DecomposerPacke(valeur, unite == DegresMinutesSecondes);
        if (!angle) return Decimal(valeur, 10);
        negatif = angle->Negatif;
        texte = std::to_string(angle->Degres) + "°";
        if (unite == DegresMinutesSecondes)
            texte += Decimal(angle->Minutes, 0) + "'" + Decimal(angle->Secondes, 2) + "\"";
        else
            texte += Decimal(angle->Minutes, 4) + "'";
    } else if (!std::isfinite(valeur)) {
        return Decimal(valeur, 0);
    } else {
        const double absolu = std::fabs(valeur);
        switch (unite) {
            case Grades: texte = Decimal(absolu, 6) + " gr"; break;
            case Radians: texte = Decimal(absolu, 8) + " rad"; break;
            default: texte = Decimal(absolu, 6) + "°"; break;
        }
        negatif = negatif && texte.find_first_of("123456789") != std::string::npos;
    }
    const char* hemisphere = axe == 1 ? (negatif ? "S" : "N") : (negatif ? "O" : "E");
    return texte + " " + hemisphere;
}
