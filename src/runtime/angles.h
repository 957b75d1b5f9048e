// Geographic coordinates as people write them: the written forms with degrees, minutes, seconds and a
// hemisphere letter (49°36'41.76" N), the packed forms of the angular units (DD.MMSS, DD.MM), and the
// reading back of a typed value in its unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Angular unit codes of a geographic coordinate-system choice.
namespace unites_angle {
inline constexpr int32_t DegresMinutesSecondes = 0;  // packed DD.MMSSss: 45.301550 is 45°30'15.50"
inline constexpr int32_t DegresMinutes = 1;          // packed DD.MMmmmm: 45.305 is 45°30.5'
inline constexpr int32_t DegresDecimaux = 2;
inline constexpr int32_t Grades = 3;
inline constexpr int32_t Radians = 4;
}  // namespace unites_angle

// True when the text holds a degree, minute or second sign (°, º, ', ′, ’, ", ″, ”) or starts or ends with
// a hemisphere letter (N, S, E, O, W, either case): a written form rather than a plain number.
bool EstFormeEcrite(std::string_view texte);

// Reads a written form of the latitude (axe 1: N or S) or the longitude (axe 2: E, O or W), and gives its
// value in the angular unit (packed for the first two). Accepted: blanks anywhere between the parts, an
// optional sign or one hemisphere letter at either end, then either a number alone (read in the unit, the
// letter giving the sign) or degrees with "°", optional whole minutes with "'" and seconds with '"' (only
// the last part has decimals, with a full stop or a comma; minutes and seconds below 60).
// Raises "'texte' n'est pas une valeur en virgule flottante correcte" for anything else.
double LireAngleEcrit(std::string_view texte, int axe, int32_t unite);

// The parts of a packed value as the converter reads them: whole degrees, minutes (whole for
// DD.MMSS, with decimals for DD.MM) and seconds (DD.MMSS only), sign apart. None beyond a million degrees
// or for a value that isn't finite.
struct TAnglePacke {
    bool Negatif = false;
    int64_t Degres = 0;
    double Minutes = 0;
    double Secondes = 0;
};
std::optional<TAnglePacke> DecomposerPacke(double valeur, bool avecSecondes);

// For a value typed in DD.MMSS or DD.MM: whether its minutes or seconds are 60 or more, which no angle
// has (49.6116 in DD.MMSS has 61 minutes).
bool MinutesOuSecondesHorsLimite(double valeur, int32_t unite);

// A typed coordinate read back as the user reads it, with its hemisphere: 49°51'16" N, 49°51.27' N,
// 49.8544° N, 55.3938 gr N, 0.8701 rad N (axe 1), or E / O (axe 2). Minutes or seconds of 60 or more are
// shown as they were read, which is the point of showing them.
std::string AngleLisible(double valeur, int axe, int32_t unite);
