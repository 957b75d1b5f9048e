// What the map shows where, without a window: the tiles on screen, the text under the mouse, what a click
// gives, which cave names fit, and the parts of a report image (scale bar, coordinate grid, size).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "carte/vue_carte.h"

class TApercu;
struct TGeometriePays;

// How close to a cave the mouse must be to name it, in pixels.
inline constexpr double RayonCavite = 6;

// A rectangle of screen pixels, x growing east and y south.
struct CadreEcran {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    double Largeur() const { return X1 - X0; }
    double Hauteur() const { return Y1 - Y0; }
};

// The screen rectangle of a grid rectangle given by its south-west and north-east corners.
CadreEcran VersEcran(const TVueCarte& vue, double GX0, double GY0, double GX1, double GY1);
// Tile (c, r) spans the grid columns from 256 c - 0.5 to 256 c + 255.5, and the same along rows.
CadreEcran CadreDalle(const TVueCarte& vue, int colonne, int ligne);

// The tiles on screen: columns C0 to C1 and rows R0 to R1, both included.
struct PlageDalles {
    int C0 = 0, C1 = -1, R0 = 0, R1 = -1;
    bool Vide() const { return C0 > C1 || R0 > R1; }
};
PlageDalles DallesVisibles(const TVueCarte& vue, const TGeometriePays& geometrie);
// Whether the tile edges are drawn: once they are far enough apart to be told from the relief.
bool BordsDallesVisibles(const TVueCarte& vue);
// Whether the tiles themselves are drawn over the overview: closer than its samples, once it is complete.
bool DetailVisible(const TVueCarte& vue, int facteur, bool apercuTermine);

// What the status line says for a screen point, the tooltip there (a cave, a failed tile), and whether a
// tile was found failed just now (it is then drawn crossed out).
struct Survol {
    std::string Texte, Bulle;
    bool NouvelEchec = false;
};
// apercu null: no country. Reads the tile under the point through the overview's cache.
Survol DecrireSurvol(TApercu* apercu, const std::vector<CaviteCarte>& cavites, const std::vector<PlaceCavite>& places,
                     const TVueCarte& vue, double px, double py);

// What a click at a screen point gives: the cave there (its index in the list, -1 for none) and the point,
// in whole model units.
struct Clic {
    int Cavite = -1;
    double X = 0, Y = 0;
};
Clic DecrireClic(const TGeometriePays& geometrie, const std::vector<PlaceCavite>& places, const TVueCarte& vue,
                 double px, double py);

// The places whose names are drawn beside their dots, in the list's order: a name is left out where its
// box would overlap a name already kept or another dot, or leave the screen. largeur gives the width of
// place n's name in pixels; hauteur is a name's height. At most MaxNoms names are kept.
inline constexpr size_t MaxNoms = 400;
std::vector<size_t> NomsAffiches(const std::vector<PlaceCavite>& places, const TVueCarte& vue,
                                 const std::function<double(size_t)>& largeur, double hauteur, double rayonPastille);
// Where place n's name goes: its box, to the right of the dot and centred on it.
CadreEcran CadreNom(const TVueCarte& vue, const PlaceCavite& place, double largeur, double hauteur,
                    double rayonPastille);

// ---- The report image ----

// A scale bar: the longest round length (1, 2 or 5 times a power of ten metres) that takes at most
// pixelsMax pixels at metresParPixel, and its length in pixels.
struct BarreEchelle {
    double Metres = 0, Pixels = 0;
};
BarreEchelle ChoisirBarre(double metresParPixel, double pixelsMax);
// The text of a length: "500 m", "2 km", "1,5 km" is never given (lengths are round).
std::string TexteLongueur(double metres);
// The step of a coordinate grid (1, 2 or 5 times a power of ten) whose lines are at least pixelsMin apart,
// and the multiples of it from min to max.
double PasQuadrillage(double metresParPixel, double pixelsMin);
std::vector<double> Graduations(double min, double max, double pas);

// The pixel size of a report image of the given width for a view of largeurVue x hauteurVue pixels: the
// view's proportions, the width between the view's and MaxLargeurRapport. Borne says that a larger width
// was asked than the image can have.
inline constexpr int MaxLargeurRapport = 4000;
struct TailleRapport {
    int Largeur = 0, Hauteur = 0;
    bool Bornee = false;
};
TailleRapport ChoisirTailleRapport(int largeurVue, int hauteurVue, int64_t largeurDemandee);

// The map's status line once the overview is complete, and once it was stopped.
std::string TexteDalles(const TApercu& apercu);
std::string TexteInterrompu(const TApercu& apercu);
