/*
 * Holds the geometry of the map's view and computes its pixels and cave dots. The view converts
 * between grid and screen from a centre and a scale; Ajuster must come first, as it sets the
 * bounds that zooming and dragging then respect. For the relief, an altitude picks a colour on a
 * ramp and the slope around it gives a light that darkens or lightens that colour, for the
 * overview and single tiles alike. Caves go from check results to map rows, then to places on the
 * grid, which keep the index of their row.
 */
#include "carte/vue_carte.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "runtime/nombres.h"
#include "carte/apercu.h"
#include "liste/liste_cavites.h"
#include "terrain/dimensions.h"

// ---- The view ----

void TVueCarte::Ajuster(double largeurGrille, double hauteurGrille) {
    // At least 1, because the scale is divided by these sizes.
    largeurGrille_ = std::max(largeurGrille, 1.0);
    hauteurGrille_ = std::max(hauteurGrille, 1.0);
    CentreGX = largeurGrille_ / 2;
    CentreGY = hauteurGrille_ / 2;
    // A margin of a few pixels around the whole grid.
    const double marge = 8;
    // The smaller ratio wins so that both directions fit. On a 1016 x 816 screen, a 2000 x 1000
    // grid gives 0.5 and 0.8, hence 0.5. The inner maximum keeps the scale positive on a screen
    // narrower than its margins.
    Echelle = std::min(std::max(Largeur - 2 * marge, 1.0) / largeurGrille_,
                       std::max(Hauteur - 2 * marge, 1.0) / hauteurGrille_);
    Echelle = std::min(Echelle, EchelleMax);
    // Taken after the cap, so that the minimum stays below the maximum, as the clamp in Zoomer
    // requires.
    EchelleMin = Echelle / 2;
}

// The zoom-out limit is not worked out again here: it stays that of the last Ajuster.
void TVueCarte::Dimensionner(int largeur, int hauteur) {
    Largeur = std::max(largeur, 1);
    Hauteur = std::max(hauteur, 1);
}

void TVueCarte::Zoomer(double facteur, double px, double py) {
    // Read before the scale changes, since both conversions depend on it.
    const double GX = GrilleX(px), GY = GrilleY(py);
    Echelle = std::clamp(Echelle * facteur, EchelleMin, EchelleMax);
    // The point that was under (px, py) comes back under it.
    CentreGX = GX - (px - Largeur / 2.0) / Echelle;
    // Added where the other axis subtracts, as pixels grow south. Across, with a width of 800, a
    // centre of 100 and px = 600, going from scale 1 to 2 holds grid point 300 and moves the
    // centre to 200. Near the border, Borner may still shift that point.
    CentreGY = GY + (py - Hauteur / 2.0) / Echelle;
    Borner();
}

// The centre goes against the drag: 30 pixels to the right at scale 2 move it 15 grid steps west.
void TVueCarte::Deplacer(double dx, double dy) {
    CentreGX -= dx / Echelle;
    CentreGY += dy / Echelle;
    Borner();
}

// Until Ajuster has run, both sizes are 0 and the centre is brought back to the origin.
void TVueCarte::Borner() {
    CentreGX = std::clamp(CentreGX, 0.0, largeurGrille_);
    CentreGY = std::clamp(CentreGY, 0.0, hauteurGrille_);
}

// ---- The relief ----

namespace {
// Positions must rise from 0 to 1 along the ramp, as CouleurRampe divides by the gap between two
// neighbours. Channels go from 0 to 255.
struct Teinte {
    double position, r, g, b;
};
// Lowlands in green, then yellow, brown, grey rock and white summits.
constexpr Teinte Rampe[] = {
    {0.00, 94, 150, 84}, {0.25, 164, 196, 112}, {0.45, 232, 214, 140},
    {0.65, 196, 152, 98}, {0.85, 160, 140, 128}, {1.00, 250, 250, 250},
};

uint32_t Opaque(double r, double g, double b) {
    // Rounds to the nearest whole value within 0 to 255. The test also turns a NaN into 0, whose
    // conversion to an integer would be undefined.
    auto canal = [](double v) { return v > 0 ? static_cast<uint32_t>(std::min(v, 255.0) + 0.5) : 0u; };
    return 0xFF000000u | canal(r) << 16 | canal(g) << 8 | canal(b);
}

// The light on the slope at one raster point, from the neighbours that exist (the point's own value
// stands in for a missing one); espacement is the distance between raster points in metres.
template <class Valeur>
double LumierePoint(Valeur valeur, int x, int y, int largeur, int hauteur, double espacement) {
    const double centre = valeur(x, y);
    auto voisin = [&](int vx, int vy) {
        // Checked before the call, so valeur is never asked for a point outside the raster.
        if (vx < 0 || vy < 0 || vx >= largeur || vy >= hauteur) return centre;
        const double v = valeur(vx, vy);
        // A NaN marks a neighbour without an altitude. Using the centre's value adds no slope from
        // that side.
        return std::isnan(v) ? centre : v;
    };
    // Relief twice as steep as it is, so that gentle country still shows its shape.
    const double exageration = 2;
    // A rise of 10 m between two neighbours 25 m away on either side is a slope of 0.2, doubled to
    // 0.4.
    const double est = (voisin(x + 1, y) - voisin(x - 1, y)) / (2 * espacement) * exageration;
    const double nord = (voisin(x, y + 1) - voisin(x, y - 1)) / (2 * espacement) * exageration;
    return Lumiere(est, nord);
}
}  // namespace

namespace {
// The ramp's colour at an altitude, before the light.
uint32_t CouleurRampe(double altitude, double bas, double haut) {
    // A range without height gives 0, the lowest colour, instead of a division by zero.
    const double t = haut > bas ? std::clamp((altitude - bas) / (haut - bas), 0.0, 1.0) : 0.0;
    // Finds the interval's upper end, from 1 to the last entry, so that i - 1 exists. For t = 0.35
    // it stops at 0.45; f is then 0.5 and the colour is (198, 205, 126), halfway from the entry at
    // 0.25.
    size_t i = 1;
    while (i + 1 < std::size(Rampe) && Rampe[i].position < t) ++i;
    const Teinte& a = Rampe[i - 1];
    const Teinte& b = Rampe[i];
    const double f = (t - a.position) / (b.position - a.position);
    return Opaque(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f);
}

// Shades toward black on slopes away from the light, toward white on those facing it.
uint32_t Eclairer(uint32_t couleur, double lumiere) {
    const double l = std::clamp(lumiere, 0.0, 1.6);
    auto canal = [&](int decalage) {
        const double c = (couleur >> decalage) & 0xFF;
        // Both formulas leave the colour as it is at 1, so there is no jump between them. A
        // channel of 100 becomes 35 without light and 150 at 1.4: shade keeps 35 % of it, so dark
        // slopes never turn fully black.
        return l <= 1 ? c * (0.35 + 0.65 * l) : c + (255 - c) * (l - 1) * 0.8;
    };
    return Opaque(canal(16), canal(8), canal(0));
}

// The ramp's colours of every whole altitude from bas to haut, worked out once for an image.
class Palette {
public:
    Palette(double bas, double haut) : bas_(std::max(0.0, std::floor(bas))) {
        // Altitudes are 16-bit, so the table needs nothing above 65535. From 120 to 480 it holds
        // 361 colours, both ends included.
        const double fin = std::clamp(std::ceil(haut), bas_, 65535.0);
        couleurs_.resize(size_t(fin - bas_) + 1);
        // The ramp gets the bounds as given, not rounded, so that an entry is the colour
        // CouleurRampe gives for that altitude.
        for (size_t n = 0; n < couleurs_.size(); ++n) couleurs_[n] = CouleurRampe(bas_ + double(n), bas, haut);
    }
    uint32_t operator()(double altitude) const {
        // Altitudes outside the table take the colour of its nearest end.
        const double n = std::clamp(altitude - bas_, 0.0, double(couleurs_.size() - 1));
        return couleurs_[size_t(n)];
    }

private:
    double bas_;
    std::vector<uint32_t> couleurs_;
};
}  // namespace

uint32_t CouleurRelief(double altitude, double bas, double haut, double lumiere) {
    return Eclairer(CouleurRampe(altitude, bas, haut), lumiere);
}

double Lumiere(double penteEst, double penteNord) {
    // Surface normal (-est, -nord, 1) against the light's direction (-cos h / sqrt 2, cos h / sqrt 2, sin h).
    const double h = 45 * std::numbers::pi / 180;
    // At 45° the light's direction comes to (-0.5, 0.5, 0.71). Ground falling to the north-west
    // (0.5 east, -0.5 north) gets about 1.39, the opposite slope about 0.24.
    const double lx = -std::cos(h) / std::sqrt(2.0), ly = std::cos(h) / std::sqrt(2.0), lz = std::sin(h);
    const double n = std::sqrt(penteEst * penteEst + penteNord * penteNord + 1);
    const double produit = (-penteEst * lx - penteNord * ly + lz) / n;
    // Dividing by the vertical part brings flat ground to exactly 1.
    return std::max(produit, 0.0) / lz;
}

// The buffer must cover the whole image even for a few rows, as rows are placed from its start.
// The light looks one sample around, so a newly read tile also changes the pixels along its
// neighbours' edges, including those in the next image row.
void ImageApercu(const TApercu& apercu, uint32_t* pixels, int premiere, int fin) {
    const int L = apercu.Largeur(), H = apercu.Hauteur(), F = apercu.Facteur();
    const double espacement = double(F) * apercu.Geometrie().Pas;
    const Palette palette(apercu.AltitudeMin(), apercu.AltitudeMax());
    const std::vector<uint16_t>& altitudes = apercu.Altitudes();
    // The tile column of every overview column and the tile row of every overview row.
    std::vector<int> colonne(static_cast<size_t>(L)), ligneDalle(static_cast<size_t>(H));
    // With a factor of 4, overview column 63 is grid column 252, in tile 0; column 64 is the first
    // of tile 1.
    for (int u = 0; u < L; ++u) colonne[size_t(u)] = u * F / CoteCarre;
    for (int v = 0; v < H; ++v) ligneDalle[size_t(v)] = v * F / CoteCarre;
    auto valeur = [&](int u, int v) {
        // Only a read tile gives an altitude. A stored 0 taken from another would draw a false
        // cliff along the border.
        return apercu.Etat(colonne[size_t(u)], ligneDalle[size_t(v)]) == EtatDalle::Lue
                   ? double(altitudes[size_t(v) * size_t(L) + size_t(u)])
                   : NAN;
    };
    if (fin < 0 || fin > H) fin = H;
    for (int y = std::max(premiere, 0); y < fin; ++y) {
        // Altitude rows go from south to north, image rows from the top down.
        const int v = H - 1 - y;
        uint32_t* ligne = pixels + size_t(y) * size_t(L);
        for (int u = 0; u < L; ++u) {
            switch (apercu.Etat(colonne[size_t(u)], ligneDalle[size_t(v)])) {
            case EtatDalle::Absente: ligne[u] = CouleurDalleAbsente; break;
            case EtatDalle::EnAttente: ligne[u] = CouleurDalleEnAttente; break;
            case EtatDalle::Echouee: ligne[u] = CouleurDalleEchouee; break;
            case EtatDalle::Lue:
                ligne[u] = Eclairer(palette(altitudes[size_t(v) * size_t(L) + size_t(u)]),
                                    LumierePoint(valeur, u, v, L, H, espacement));
                break;
            }
        }
    }
}

void ImageDalle(const uint16_t* valeurs, double pas, double bas, double haut, uint32_t* pixels) {
    const Palette palette(bas, haut);
    constexpr int C = CoteCarre, F = CoteGrilleFichier;
    // Rows are as wide as the file's grid, not as the tile: stepping by 256 would slant the image.
    auto valeur = [&](int i, int j) { return double(valeurs[size_t(j) * F + size_t(i)]); };
    // Only the tile's own 256 x 256 points are coloured. The wider limits given to LumierePoint
    // let column 255 read column 256 for its slope.
    for (int j = 0; j < C; ++j) {
        uint32_t* ligne = pixels + size_t(C - 1 - j) * C;
        for (int i = 0; i < C; ++i)
            ligne[i] = Eclairer(palette(valeur(i, j)), LumierePoint(valeur, i, j, F, F, pas));
    }
}

// ---- The caves ----

std::vector<CaviteCarte> CavitesCarte(const std::vector<TResultatCavite>& resultats) {
    // No result is skipped, even without a point, because PlaceCavite::Ligne relies on the same
    // index in both lists.
    std::vector<CaviteCarte> cavites;
    cavites.reserve(resultats.size());
    for (const TResultatCavite& r : resultats)
        cavites.push_back({r.Nom, r.PointConnu, r.XModele, r.YModele, r.AValeur(), r.ValeurErreur,
                           r.Statut == StatutVerification::DalleAbsente});
    return cavites;
}

StatutCavite StatutDe(const CaviteCarte& cavite) {
    // Tested before the error: a value resting on a missing tile's altitude stays grey, however
    // large.
    if (!cavite.AValeur || cavite.DalleAbsente) return StatutCavite::SansValeur;
    return StatutErreur(cavite.Erreur);
}

uint32_t CouleurCavite(StatutCavite statut) {
    switch (statut) {
    case StatutCavite::Ecart: return 0xFF0000;
    case StatutCavite::Accord: return 0x000000;
    case StatutCavite::SansValeur: break;
    }
    // No alpha here, unlike the relief's colours.
    return 0x808080;
}

std::vector<PlaceCavite> PlacerCavites(const std::vector<CaviteCarte>& cavites, const TEmprise& emprise) {
    std::vector<PlaceCavite> places;
    for (size_t n = 0; n < cavites.size(); ++n) {
        const CaviteCarte& cavite = cavites[n];
        // Skipped caves make this list shorter than the caves' own. Infinite or NaN coordinates
        // have no place on the border either, and a NaN would pass through the clamp below.
        if (!cavite.Placee || !std::isfinite(cavite.X) || !std::isfinite(cavite.Y)) continue;
        PlaceCavite place;
        place.Ligne = static_cast<int>(n);
        // Decided on the cave's real point; after the clamp it would always be on or inside the
        // border.
        place.HorsPays = emprise.HorsPays(cavite.X, cavite.Y);
        place.Statut = StatutDe(cavite);
        place.GX = emprise.VersGX(std::clamp(cavite.X, double(emprise.XMin), double(emprise.XMax)));
        place.GY = emprise.VersGY(std::clamp(cavite.Y, double(emprise.YMin), double(emprise.YMax)));
        places.push_back(place);
    }
    return places;
}

int CaviteSous(const std::vector<PlaceCavite>& places, const TVueCarte& vue, double px, double py, double rayon) {
    int trouvee = -1;
    // Squared distances spare the square root. With a radius of 6 the limit is 36: a dot 3 and 4
    // pixels away gives 25, which becomes the new limit. On a tie the later cave wins.
    double meilleure = rayon * rayon;
    for (size_t n = 0; n < places.size(); ++n) {
        const double dx = vue.EcranX(places[n].GX) - px, dy = vue.EcranY(places[n].GY) - py;
        const double d = dx * dx + dy * dy;
        if (d <= meilleure) meilleure = d, trouvee = static_cast<int>(n);
    }
    return trouvee;
}

std::string TexteCavite(const CaviteCarte& cavite, const PlaceCavite& place) {
    // Comes first, so a cave outside the country doesn't show its error even when it has one.
    if (place.HorsPays) return cavite.Nom + " : en dehors du pays choisi";
    if (!cavite.AValeur) return cavite.Nom + " : sans valeur";
    return cavite.Nom + " : erreur " + std::to_string(cavite.Erreur) + " m" + (cavite.DalleAbsente ? ", dalle absente" : "");
}
