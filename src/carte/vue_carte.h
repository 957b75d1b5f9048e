// What the map draws where, without a window: the view (screen pixels and grid coordinates), the relief's
// colours, and the caves of the list with their status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "liste/statut_erreur.h"

class TApercu;
struct TEmprise;
struct TResultatCavite;

// The part of the grid on screen. Grid coordinates grow east and north, screen pixels east and south;
// the grid point (GX, GY) lies at screen point (EcranX(GX), EcranY(GY)).
class TVueCarte {
public:
    // At the closest, a grid step covers this many screen pixels.
    static constexpr double EchelleMax = 8;

    int Largeur = 1, Hauteur = 1;  // screen pixels
    double CentreGX = 0, CentreGY = 0;
    double Echelle = 1;  // screen pixels per grid step
    double EchelleMin = 1;

    // Shows the whole rectangle [0, largeurGrille] x [0, hauteurGrille] of grid coordinates, centred, and
    // keeps the view around it from now on: the centre stays inside it, and one can zoom out to half this scale.
    void Ajuster(double largeurGrille, double hauteurGrille);
    // A new screen size; the centre and the scale stay.
    void Dimensionner(int largeur, int hauteur);

    double EcranX(double GX) const { return Largeur / 2.0 + (GX - CentreGX) * Echelle; }
    double EcranY(double GY) const { return Hauteur / 2.0 - (GY - CentreGY) * Echelle; }
    double GrilleX(double px) const { return CentreGX + (px - Largeur / 2.0) / Echelle; }
    double GrilleY(double py) const { return CentreGY - (py - Hauteur / 2.0) / Echelle; }

    // Multiplies the scale by facteur (within its bounds), the grid point under (px, py) staying there.
    void Zoomer(double facteur, double px, double py);
    // Moves the map by (dx, dy) screen pixels, as a drag does.
    void Deplacer(double dx, double dy);

private:
    void Borner();
    double largeurGrille_ = 0, hauteurGrille_ = 0;
};

// ---- The relief ----

// Opaque colours (0xAARRGGBB) of what has no relief: a tile without a file, one not read yet, one that failed.
inline constexpr uint32_t CouleurDalleAbsente = 0xFFF4F4F4;
inline constexpr uint32_t CouleurDalleEnAttente = 0xFFDDDDDD;
inline constexpr uint32_t CouleurDalleEchouee = 0xFFF5D5D5;

// The colour of an altitude on a ramp from green lowlands to white summits spread over [bas, haut],
// darkened or lightened by the light: 1 is a flat ground's, 0 a slope facing away from the light.
uint32_t CouleurRelief(double altitude, double bas, double haut, double lumiere);
// The light on a slope (altitude change per metre eastward and northward), from the north-west at 45°
// above the horizon, relative to flat ground's (1); 0 on a slope facing away.
double Lumiere(double penteEst, double penteNord);

// The overview as an image, north at the top: pixels[y * Largeur + x] for overview pixel (x, Hauteur - 1 - y);
// only the image rows from premiere up to fin (excluded; -1: the last row) are written.
void ImageApercu(const TApercu& apercu, uint32_t* pixels, int premiere = 0, int fin = -1);
// One tile at full resolution, north at the top: 256 x 256 pixels from its 258 x 258 values, the last
// column and row of the file giving the slope on the tile's east and north edges.
void ImageDalle(const uint16_t* valeurs, double pas, double bas, double haut, uint32_t* pixels);

// ---- The caves ----

// One row of the cave list as the map needs it: its name, its point in the model's coordinates (none when
// its coordinates can't be read or converted), and its error value when it has one.
struct CaviteCarte {
    std::string Nom;
    bool Placee = false;
    double X = 0, Y = 0;
    bool AValeur = false;
    int32_t Erreur = 0;
    bool DalleAbsente = false;  // the value comes from the altitude 0 of a tile without a file
};

// The map's rows from the check's results, row for row.
std::vector<CaviteCarte> CavitesCarte(const std::vector<TResultatCavite>& resultats);
// A cave's status as its grid row shows it: grey without a value and on a tile without a file, else the
// red rule.
StatutCavite StatutDe(const CaviteCarte& cavite);
// The colour of a cave's dot (0xRRGGBB), as the grid draws its error: red, black, grey without a value.
uint32_t CouleurCavite(StatutCavite statut);

// Where a cave is drawn: its grid coordinates, brought back to the country's border when it lies outside.
struct PlaceCavite {
    double GX = 0, GY = 0;
    bool HorsPays = false;
    StatutCavite Statut = StatutCavite::SansValeur;
    int Ligne = 0;  // its index in the list
};
std::vector<PlaceCavite> PlacerCavites(const std::vector<CaviteCarte>& cavites, const TEmprise& emprise);
// The cave nearest to the screen point within rayon pixels, or -1.
int CaviteSous(const std::vector<PlaceCavite>& places, const TVueCarte& vue, double px, double py, double rayon);
// What hovering a cave says: "Gouffre A : erreur 152 m", "... : erreur -480 m, dalle absente",
// "... : sans valeur", "... : en dehors du pays choisi".
std::string TexteCavite(const CaviteCarte& cavite, const PlaceCavite& place);
