/*
 * Answers the map window's questions from a view, the country's geometry and the placed caves, and
 * keeps no state between calls. Screen points go through the view to grid coordinates, then
 * through the geometry to model coordinates. Rectangles go the other way, from the grid to the
 * screen. Hovering and clicking find the cave under the mouse by the same search, then go back
 * from the place to its row in the list. Hovering alone can change something outside: probing the
 * altitude may read a tile in the overview.
 */
#include "carte/scene_carte.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "carte/apercu.h"
#include "runtime/entiers.h"
#include "runtime/texte.h"
#include "terrain/dimensions.h"
#include "terrain/geometrie_pays.h"

namespace {
constexpr int Cote = CoteCarre;

// Rounding throws when the value doesn't fit 64 bits; the text is then "?", so that a far-off
// point can't interrupt the status line.
std::string Entier(double v) {
    try {
        return std::to_string(Arrondi64(v));
    } catch (...) {
        return "?";
    }
}
}  // namespace

// The north edge GY1 gives the top Y0, because grid rows grow north and pixels south. Width and
// height therefore stay positive.
CadreEcran VersEcran(const TVueCarte& vue, double GX0, double GY0, double GX1, double GY1) {
    return {vue.EcranX(GX0), vue.EcranY(GY1), vue.EcranX(GX1), vue.EcranY(GY0)};
}

// Samples lie on whole coordinates, so an edge falls halfway between two of them: tile 1 starts at
// 255.5, exactly where tile 0 ends, and neighbours leave no gap.
CadreEcran CadreDalle(const TVueCarte& vue, int colonne, int ligne) {
    return VersEcran(vue, colonne * Cote - 0.5, ligne * Cote - 0.5, colonne * Cote + Cote - 0.5,
                     ligne * Cote + Cote - 0.5);
}

PlageDalles DallesVisibles(const TVueCarte& vue, const TGeometriePays& geometrie) {
    // The clamp comes before the conversion, since a double too large for an int has no defined
    // result. A point west or south of the grid gives -1: G = 255.4 is in tile 0, 255.5 in tile 1,
    // -3 in tile -1.
    auto dalle = [](double G) { return int(std::clamp(std::floor((G + 0.5) / Cote), -1.0, 1e6)); };
    // The bottom of the screen gives the first row, the top the last. A view wholly off the grid
    // leaves a first index above the last, which Vide reports: west of it, columns go from 0 to
    // -1.
    return {std::max(0, dalle(vue.GrilleX(0))), std::min(geometrie.NbColonnes - 1, dalle(vue.GrilleX(vue.Largeur))),
            std::max(0, dalle(vue.GrilleY(vue.Hauteur))), std::min(geometrie.NbLignes - 1, dalle(vue.GrilleY(0)))};
}

bool BordsDallesVisibles(const TVueCarte& vue) { return vue.Echelle * Cote >= 6; }

// With a factor of 4, tiles appear from a scale of 0.5 on, when an overview sample covers 2
// pixels. At a factor of 1 the overview already has the full resolution.
bool DetailVisible(const TVueCarte& vue, int facteur, bool apercuTermine) {
    return facteur > 1 && vue.Echelle * facteur >= 2 && apercuTermine;
}

Survol DecrireSurvol(TApercu* apercu, const std::vector<CaviteCarte>& cavites, const std::vector<PlaceCavite>& places,
                     const TVueCarte& vue, double px, double py) {
    Survol survol;
    if (!apercu) {
        survol.Texte = "Aucun pays chargé";
        return survol;
    }
    const TGeometriePays& g = apercu->Geometrie();
    const double GX = vue.GrilleX(px), GY = vue.GrilleY(py);
    const double X = g.VersX(GX), Y = g.VersY(GY);
    survol.Texte = "X : " + Entier(X) + "   Y : " + Entier(Y) + "   ";
    // Counted before Sonder, which may read the tile and find it unreadable. The comparison just
    // after it tells a new failure from one already known.
    const int echouees = apercu->DallesEchouees();
    const SondeAltitude sonde = apercu->Sonder(GX, GY);
    survol.NouvelEchec = apercu->DallesEchouees() != echouees;
    // The country's border is tested as well as the grid, so a point can have a tile under it and
    // still be reported as outside.
    if (g.HorsPays(X, Y) || sonde.Resultat == SondeAltitude::Nature::HorsGrille) {
        survol.Texte += "En dehors du pays choisi";
    } else {
        const std::string dalle = apercu->NomDalle(sonde.Colonne, sonde.Ligne);
        switch (sonde.Resultat) {
        case SondeAltitude::Nature::Altitude: survol.Texte += "Altitude : " + std::to_string(sonde.Altitude) + " m"; break;
        case SondeAltitude::Nature::DalleAbsente:
            survol.Texte += "Dalle absente : altitude 0";
            if (!dalle.empty()) survol.Texte += " (" + dalle + ")";
            break;
        case SondeAltitude::Nature::DalleEchouee:
            survol.Texte += "Dalle illisible : " + dalle;
            survol.Bulle = "Dalle illisible : " + dalle;
            break;
        // Already handled above; listed so that the switch names this value too.
        case SondeAltitude::Nature::HorsGrille: break;
        }
    }
    // Done last: a cave's text replaces a failed tile's in the tooltip, while the status line
    // keeps both. Places must come from this same list of caves, as Ligne indexes it.
    const int n = CaviteSous(places, vue, px, py, RayonCavite);
    if (n >= 0) {
        const PlaceCavite& place = places[size_t(n)];
        survol.Bulle = TexteCavite(cavites[size_t(place.Ligne)], place);
        survol.Texte += "   —   " + survol.Bulle;
    }
    return survol;
}

Clic DecrireClic(const TGeometriePays& geometrie, const std::vector<PlaceCavite>& places, const TVueCarte& vue,
                 double px, double py) {
    Clic clic;
    const int n = CaviteSous(places, vue, px, py, RayonCavite);
    // The index in the list, not in places: when cave 1 of three has no point, the place at index
    // 1 carries Ligne 2.
    if (n >= 0) clic.Cavite = places[size_t(n)].Ligne;
    // Raises the range error for a point beyond the 64-bit integers, which no view can reach in practice.
    clic.X = double(Arrondi64(geometrie.VersX(vue.GrilleX(px))));
    clic.Y = double(Arrondi64(geometrie.VersY(vue.GrilleY(py))));
    return clic;
}

// With a radius of 4, a dot at x = 100 has its name start at 106. This 2-pixel gap also keeps the
// box clear of its own dot in NomsAffiches.
CadreEcran CadreNom(const TVueCarte& vue, const PlaceCavite& place, double largeur, double hauteur,
                    double rayonPastille) {
    const double x = vue.EcranX(place.GX) + rayonPastille + 2, y = vue.EcranY(place.GY) - hauteur / 2;
    return {x, y, x + largeur, y + hauteur};
}

// Goes through the places twice: the first pass reserves the dots' squares, the second keeps a
// name if its box is still free. Earlier places win, so the list's order is the priority.
std::vector<size_t> NomsAffiches(const std::vector<PlaceCavite>& places, const TVueCarte& vue,
                                 const std::function<double(size_t)>& largeur, double hauteur, double rayonPastille) {
    // Boxes are kept in a grid of cells of a name's height, so that each test looks at its neighbours only.
    const double cellule = std::max(hauteur, 1.0);
    std::unordered_map<int64_t, std::vector<CadreEcran>> occupees;
    // The column goes in the high half, the row in the low one. Without the mask, a negative row's
    // sign bits would spill into the column: (1, -1) gives 0x1FFFFFFFF.
    auto cle = [](int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); };
    auto parcourir = [&](const CadreEcran& c, auto&& action) {
        // Rounded down, not toward zero, as boxes can start at negative pixels: -0.5 belongs to
        // cell -1. The walk stops as soon as the action returns true.
        for (int64_t cy = int64_t(std::floor(c.Y0 / cellule)); cy <= int64_t(std::floor(c.Y1 / cellule)); ++cy)
            for (int64_t cx = int64_t(std::floor(c.X0 / cellule)); cx <= int64_t(std::floor(c.X1 / cellule)); ++cx)
                if (action(cle(cx, cy))) return true;
        return false;
    };
    // Strict comparisons: boxes that only touch, such as 0 to 10 and 10 to 20, don't overlap.
    auto chevauche = [](const CadreEcran& a, const CadreEcran& b) {
        return a.X0 < b.X1 && b.X0 < a.X1 && a.Y0 < b.Y1 && b.Y0 < a.Y1;
    };
    auto libre = [&](const CadreEcran& c) {
        return !parcourir(c, [&](int64_t k) {
            const auto it = occupees.find(k);
            return it != occupees.end() &&
                   std::any_of(it->second.begin(), it->second.end(), [&](const CadreEcran& o) { return chevauche(c, o); });
        });
    };
    auto occuper = [&](const CadreEcran& c) {
        // A box enters every cell it touches, hence the false that keeps the walk going. Stored in
        // one cell only, it would be missed by a box meeting it elsewhere.
        parcourir(c, [&](int64_t k) {
            occupees[k].push_back(c);
            return false;
        });
    };
    // The dots on screen come first: a name never covers one.
    const CadreEcran ecran{0, 0, double(vue.Largeur), double(vue.Hauteur)};
    std::vector<size_t> visibles;
    for (size_t n = 0; n < places.size(); ++n) {
        const double x = vue.EcranX(places[n].GX), y = vue.EcranY(places[n].GY);
        // The dot's centre decides, edges of the screen included.
        if (x < ecran.X0 || x > ecran.X1 || y < ecran.Y0 || y > ecran.Y1) continue;
        visibles.push_back(n);
        occuper({x - rayonPastille, y - rayonPastille, x + rayonPastille, y + rayonPastille});
    }
    // Too many dots on screen for names to be read: none.
    std::vector<size_t> noms;
    // Up to 1600 dots are accepted; one more and no name is measured at all.
    if (visibles.size() > 4 * MaxNoms) return noms;
    for (size_t n : visibles) {
        const CadreEcran c = CadreNom(vue, places[n], largeur(n), hauteur, rayonPastille);
        // The left edge needs no test, since the name starts to the right of a centre that is on
        // screen. The search for overlaps comes last, being the longest test.
        if (c.X1 > ecran.X1 || c.Y0 < ecran.Y0 || c.Y1 > ecran.Y1 || !libre(c)) continue;
        occuper(c);
        noms.push_back(n);
        if (noms.size() >= MaxNoms) break;
    }
    return noms;
}

// ---- The report image ----

namespace {
// The round values 1, 2 and 5 times a power of ten, from the smallest at least minimum on.
double RondAuMoins(double minimum) {
    // The minimum must be above 0 for the logarithm, which PasQuadrillage checks. For 30 the power
    // is 10, and 50 is the first value to reach it; for 70 it takes the factor 10, giving 100. The
    // small tolerance keeps a rounding error from skipping an exact match.
    const double puissance = std::pow(10.0, std::floor(std::log10(minimum)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * puissance >= minimum * (1 - 1e-12)) return f * puissance;
    return 10 * puissance;
}
}  // namespace

BarreEchelle ChoisirBarre(double metresParPixel, double pixelsMax) {
    BarreEchelle barre;
    // Written as negations so that a NaN is refused too; the bar then has no length.
    if (!(metresParPixel > 0) || !(pixelsMax > 0)) return barre;
    const double maximum = metresParPixel * pixelsMax;
    // At 3 metres per pixel and 100 pixels at most, the maximum is 300 and the power 100. 500 is
    // too long, 200 fits: the bar is 200 m, about 67 pixels. For 150, neither factor fits and 100
    // stays.
    double metres = std::pow(10.0, std::floor(std::log10(maximum)));
    for (double f : {5.0, 2.0})
        if (f * metres <= maximum * (1 + 1e-12)) {
            metres *= f;
            break;
        }
    barre.Metres = metres;
    barre.Pixels = metres / metresParPixel;
    return barre;
}

std::string TexteLongueur(double metres) {
    if (metres >= 1000) return Entier(metres / 1000) + " km";
    if (metres >= 1) return Entier(metres) + " m";
    return Entier(metres * 100) + " cm";
}

// Returns 0 for unusable input, a step for which Graduations gives no line. At 3 metres per pixel
// and 80 pixels, 240 metres are needed and the step is 500.
double PasQuadrillage(double metresParPixel, double pixelsMin) {
    if (!(metresParPixel > 0) || !(pixelsMin > 0)) return 0;
    return RondAuMoins(metresParPixel * pixelsMin);
}

std::vector<double> Graduations(double min, double max, double pas) {
    std::vector<double> valeurs;
    // More than 10000 steps give no line at all, which bounds the loop and the memory.
    if (!(pas > 0) || !(max >= min) || (max - min) / pas > 10000) return valeurs;
    // Each value is a product rather than a running sum, so errors don't build up. From 120 to 560
    // by 200, k starts at 1 and gives 200 and 400.
    for (double k = std::ceil(min / pas); k * pas <= max; ++k) valeurs.push_back(k * pas);
    return valeurs;
}

TailleRapport ChoisirTailleRapport(int largeurVue, int hauteurVue, int64_t largeurDemandee) {
    TailleRapport taille;
    largeurVue = std::max(largeurVue, 1);
    hauteurVue = std::max(hauteurVue, 1);
    int64_t largeur = std::max<int64_t>(largeurDemandee, largeurVue);
    // For a 1000 x 500 view, asking for 6000 gives 4000 x 2000 and sets Bornee.
    if (largeur > MaxLargeurRapport) largeur = MaxLargeurRapport, taille.Bornee = true;
    // A view wider than the limit keeps its own width: the image is never narrower than the view.
    if (largeurVue > MaxLargeurRapport) largeur = largeurVue;
    taille.Largeur = static_cast<int>(largeur);
    taille.Hauteur = std::max(1, static_cast<int>(std::llround(double(largeur) * hauteurVue / largeurVue)));
    return taille;
}

std::string TexteDalles(const TApercu& apercu) {
    const TGeometriePays& g = apercu.Geometrie();
    int absentes = 0, echouees = 0, lues = 0;
    for (int r = 0; r < g.NbLignes; ++r)
        for (int c = 0; c < g.NbColonnes; ++c) {
            const EtatDalle etat = apercu.Etat(c, r);
            // A comparison adds 1 or 0. Tiles still waiting enter none of the three counts.
            absentes += etat == EtatDalle::Absente;
            echouees += etat == EtatDalle::Echouee;
            lues += etat == EtatDalle::Lue;
        }
    return "Dalles : " + Compte(lues, "lue", "lues") + ", " + std::to_string(absentes) + " sans fichier, " +
           Compte(echouees, "illisible", "illisibles");
}

std::string TexteInterrompu(const TApercu& apercu) {
    return "Aperçu interrompu : " + Compte(apercu.DallesTraitees(), "dalle lue", "dalles lues") + " sur " +
           std::to_string(apercu.DallesAvecFichier());
}
