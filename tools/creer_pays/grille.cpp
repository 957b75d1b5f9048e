/*
 * Turns an extent in the target system and a step into the grid's corners, point counts and tile
 * counts. The step and the extent are checked first, the corners are then rounded outwards to
 * multiples of the step, and the counts are worked out from those rounded corners, so each check
 * protects the arithmetic that follows it. The tile limits come last because they need the counts.
 */
#include "grille.h"

#include <cmath>
#include <limits>
#include <string>

#include "runtime/erreurs.h"
#include "runtime/texte.h"

namespace {

// A multiple of pas as a country file integer; an Erreur when it doesn't fit.
int32_t Multiple(double pas_entiers, int32_t pas) {
    const double valeur = pas_entiers * pas;
    // Written as a negated range test so that NaN is refused too: casting a value outside int32_t
    // would be undefined.
    if (!(valeur >= std::numeric_limits<int32_t>::min() && valeur <= std::numeric_limits<int32_t>::max()))
        throw Erreur("L'emprise de la source dans le système cible dépasse les coordonnées qu'un fichier pays peut "
                     "contenir (entiers de 32 bits)");
    return static_cast<int32_t>(valeur);
}

}  // namespace

GrillePays CalculerGrille(double xmin, double ymin, double xmax, double ymax, int32_t pas) {
    if (pas <= 0) throw Erreur("Le pas de la grille doit être un entier positif");
    if (pas > std::numeric_limits<int32_t>::max() / CoteCarre)
        throw Erreur("Le pas de la grille est trop grand (au plus " +
                     std::to_string(std::numeric_limits<int32_t>::max() / CoteCarre) + ")");
    if (!std::isfinite(xmin) || !std::isfinite(ymin) || !std::isfinite(xmax) || !std::isfinite(ymax) ||
        xmin > xmax || ymin > ymax)
        throw Erreur("L'emprise de la source n'a pas pu être calculée dans le système cible");

    GrillePays g;
    g.Pas = pas;
    // Minimums round down and maximums up: at step 50, X from 1020 to 1130 becomes 1000 to 1150.
    g.XMin = Multiple(std::floor(xmin / pas), pas);
    g.YMin = Multiple(std::floor(ymin / pas), pas);
    g.XMax = Multiple(std::ceil(xmax / pas), pas);
    g.YMax = Multiple(std::ceil(ymax / pas), pas);

    // Two 32-bit corners can lie further apart than 32 bits hold, hence the 64-bit subtraction.
    const int64_t largeur = int64_t{g.XMax} - g.XMin, hauteur = int64_t{g.YMax} - g.YMin;
    if (largeur > std::numeric_limits<int32_t>::max() || hauteur > std::numeric_limits<int32_t>::max())
        throw Erreur("L'emprise de la source dans le système cible dépasse les coordonnées qu'un fichier pays peut "
                     "contenir (entiers de 32 bits)");
    // Both ends count: 150 m at step 50 is 4 points.
    g.NbPointsX = static_cast<int32_t>(largeur / pas + 1);
    g.NbPointsY = static_cast<int32_t>(hauteur / pas + 1);
    // The reader's own formula: (XMax - XMin) div (Pas * 256) + 1.
    g.NbColonnes = static_cast<int32_t>(largeur / (int64_t{pas} * CoteCarre) + 1);
    // A height of 255 steps fits one row; 256 steps, so 257 points, need a second.
    g.NbLignes = static_cast<int32_t>(hauteur / (int64_t{pas} * CoteCarre) + 1);

    const int64_t dalles = int64_t{g.NbColonnes} * g.NbLignes;
    const std::string taille = Compte(g.NbColonnes, "colonne", "colonnes") + " × " +
                               Compte(g.NbLignes, "ligne", "lignes") + " de dalles au pas de " + std::to_string(pas) + " m";
    if (dalles > MaxDalles)
        throw Erreur("Grille trop grande : " + taille + ", soit " + std::to_string(dalles) + " dalles, plus que les " +
                     std::to_string(MaxDalles) +
                     " qu'un pays peut compter. Choisissez un pas plus grand ou une source plus petite.");
    // The total alone doesn't cover this: 700 columns by 10 rows is only 7000 tiles.
    if (g.NbColonnes > MaxColonnesDalles || g.NbLignes > MaxLignesDalles)
        throw Erreur("Grille trop grande : " + taille + ", alors que les noms de dalles permettent au plus 676 "
                     "colonnes et 99 lignes. Choisissez un pas plus grand ou une source plus petite.");
    return g;
}
