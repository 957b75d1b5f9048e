#include "unites.h"

#include <cmath>
#include <numbers>

namespace convertisseur {

namespace {

// Packed forms are read and written with ten decimals: a millionth of an arc second for DD.MMSSss, a
// hundred-millionth of a minute for DD.MMmmmm. The rounding absorbs the binary representation of the
// decimal value typed (45.30155 is stored as 45.3015499999...).
constexpr double EchellePackee = 1e10;
constexpr int64_t UnitesParMinutePackee = 100'000'000;      // 1e8: the minutes' two digits
constexpr int64_t UnitesParSecondePackee = 1'000'000;       // 1e6: the seconds' two digits
constexpr int64_t UnitesParDegre = 10'000'000'000;          // 1e10
// Beyond this many degrees the packed value no longer fits the scaled 64-bit arithmetic comfortably.
constexpr double DegresMaxPackes = 1e6;

std::optional<double> PackeVersDegres(double valeur, bool avecSecondes) {
    double absolu = std::fabs(valeur);
    if (absolu > DegresMaxPackes) return std::nullopt;
    auto unites = static_cast<int64_t>(std::llround(absolu * EchellePackee));
    int64_t degres = unites / UnitesParDegre;
    int64_t reste = unites % UnitesParDegre;
    double fraction;
    if (avecSecondes) {
        int64_t minutes = reste / UnitesParMinutePackee;
        int64_t secondes = reste % UnitesParMinutePackee;  // in millionths of a second
        if (minutes >= 60 || secondes >= 60 * UnitesParSecondePackee) return std::nullopt;
        fraction = static_cast<double>(minutes) / 60.0 +
                   static_cast<double>(secondes) / (3600.0 * static_cast<double>(UnitesParSecondePackee));
    } else {
        if (reste >= 60 * UnitesParMinutePackee) return std::nullopt;  // in hundred-millionths of a minute
        fraction = static_cast<double>(reste) / (60.0 * static_cast<double>(UnitesParMinutePackee));
    }
    double degresDecimaux = static_cast<double>(degres) + fraction;
    return std::signbit(valeur) ? -degresDecimaux : degresDecimaux;
}

double DegresVersPacke(double degres, bool avecSecondes) {
    double absolu = std::fabs(degres);
    if (!std::isfinite(absolu) || absolu > DegresMaxPackes) return std::nan("");
    int64_t entiers, reste;
    if (avecSecondes) {
        // Whole millionths of an arc second, then split: the carry of 60 seconds happens in integers.
        const int64_t parDegre = 3600 * UnitesParSecondePackee;
        auto total = static_cast<int64_t>(std::llround(absolu * static_cast<double>(parDegre)));
        entiers = total / parDegre;
        int64_t dansDegre = total % parDegre;
        int64_t minutes = dansDegre / (60 * UnitesParSecondePackee);
        int64_t secondes = dansDegre % (60 * UnitesParSecondePackee);
        reste = minutes * UnitesParMinutePackee + secondes;
    } else {
        const int64_t parDegre = 60 * UnitesParMinutePackee;
        auto total = static_cast<int64_t>(std::llround(absolu * static_cast<double>(parDegre)));
        entiers = total / parDegre;
        reste = total % parDegre;
    }
    double packe = static_cast<double>(entiers * UnitesParDegre + reste) / EchellePackee;
    return std::signbit(degres) ? -packe : packe;
}

}  // namespace

bool EstUniteAngulaire(int32_t unite) { return unite >= DegresMinutesSecondes && unite <= Radians; }
bool EstUniteLineaire(int32_t unite) { return unite == Metres || unite == Kilometres; }
bool EstOrigineValide(int32_t origine) { return origine >= OrigineAucune && origine <= Paris; }

std::optional<double> AngleVersDegres(double valeur, int32_t unite) {
    if (!std::isfinite(valeur)) return std::nullopt;
    switch (unite) {
        case DegresMinutesSecondes:
            return PackeVersDegres(valeur, true);
        case DegresMinutes:
            return PackeVersDegres(valeur, false);
        case DegresDecimaux:
            return valeur;
        case Grades:
            return valeur * 0.9;
        case Radians:
            return valeur * (180.0 / std::numbers::pi);
        default:
            return std::nullopt;
    }
}

double DegresVersAngle(double degres, int32_t unite) {
    switch (unite) {
        case DegresMinutesSecondes:
            return DegresVersPacke(degres, true);
        case DegresMinutes:
            return DegresVersPacke(degres, false);
        case DegresDecimaux:
            return degres;
        case Grades:
            return degres / 0.9;
        case Radians:
            return degres * (std::numbers::pi / 180.0);
        default:
            return std::nan("");
    }
}

double LongueurVersMetres(double valeur, int32_t unite) { return unite == Kilometres ? valeur * 1000.0 : valeur; }
double MetresVersLongueur(double metres, int32_t unite) { return unite == Kilometres ? metres / 1000.0 : metres; }

double DecalageOrigine(int32_t origine) { return origine == Paris ? MeridienParisDegres : 0.0; }

}  // namespace convertisseur
