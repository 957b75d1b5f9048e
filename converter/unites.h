// Angle and length units of the conversion calls, applied around PROJ, which works in degrees and metres.
#pragma once

#include <cstdint>
#include <optional>

namespace convertisseur {

// Unit codes of the conversion call.
enum CodeUnite : int32_t {
    DegresMinutesSecondes = 0,  // packed DD.MMSSss: 45.301550 is 45°30'15.50"
    DegresMinutes = 1,          // packed DD.MMmmmm: 45.305 is 45°30.5'
    DegresDecimaux = 2,
    Grades = 3,
    Radians = 4,
    Metres = 5,
    Kilometres = 6,
};

// Prime-meridian codes: longitudes counted from Greenwich (0 and 1) or from Paris (2).
enum CodeOrigine : int32_t { OrigineAucune = 0, Greenwich = 1, Paris = 2 };

// Longitude of the Paris meridian east of Greenwich, 2°20'14.025" (2.5969213 grades), as PROJ counts it.
inline constexpr double MeridienParisDegres = 2.0 + 20.0 / 60.0 + 14.025 / 3600.0;

bool EstUniteAngulaire(int32_t unite);
bool EstUniteLineaire(int32_t unite);
bool EstOrigineValide(int32_t origine);

// An angle written in an angular unit, in decimal degrees; none when the value is not finite or not
// a valid packed form (minutes or seconds of 60 or more).
std::optional<double> AngleVersDegres(double valeur, int32_t unite);
// Decimal degrees written in an angular unit; the packed forms carry 60 seconds or minutes into the next
// minute or degree.
double DegresVersAngle(double degres, int32_t unite);

// A length in metres or kilometres, in metres, and back.
double LongueurVersMetres(double valeur, int32_t unite);
double MetresVersLongueur(double metres, int32_t unite);

// The offset, in degrees, to add to a longitude counted from the origin to count it from Greenwich.
double DecalageOrigine(int32_t origine);

}  // namespace convertisseur
