/*
 * Builds a reduced altitude map of a whole country, one tile a step, and answers altitude queries
 * at full grid resolution. The constructor queues the tiles present and sizes the map; each Etape
 * then takes the next queued tile and copies its samples into Altitudes. Dalle and Sonder may be
 * called between steps: they keep recent tiles in cache_, which Etape reads too, and the shared
 * etats_ stops a damaged tile from being decoded twice. No lock guards this state, so calls must
 * not overlap.
 */
#include "terrain/apercu.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>

#include "terrain/formatVista.h"
#include "terrain/nom_dalle.h"
#include "terrain/terrain_model.h"

namespace {
constexpr int Cote = CoteCarre;                     // grid points of a tile along each axis
constexpr int CoteFichier = CoteGrilleFichier;      // values per row of a tile file
constexpr size_t ValeursFichier = size_t(CoteFichier) * CoteFichier;

// The number of tile rows, as the scan counts them for a country with YMax at or above YMin; 0 otherwise,
// since no point lies inside such a country, and for a step that makes no grid.
int NbLignesDe(const TPays& pays) {
    if (pays.Pas <= 0 || pays.YMax < pays.YMin) return 0;
    // YMax itself belongs to the grid, hence the + 1: a height of exactly one tile gives two rows.
    return static_cast<int>((int64_t{pays.YMax} - pays.YMin) / (int64_t{pays.Pas} * Cote) + 1);
}
}  // namespace

TApercu::TApercu(const TPays& pays, int64_t maxPixels)
    : XMin(pays.XMin), YMin(pays.YMin), XMax(pays.XMax), YMax(pays.YMax), Pas(pays.Pas),
      NbColonnes(pays.NbColonnes), NbLignes(NbLignesDe(pays)), prefixe_(pays.PrefixeDalles),
      grille_(new uint16_t[ValeursFichier]) {
    // The 64-bit product can't overflow before the comparison. A refused grid has no columns or
    // rows, so the map is empty and Dalle and Sonder find nothing.
    if (NbColonnes <= 0 || NbLignes <= 0 || int64_t{NbColonnes} * NbLignes > MaxDalles) NbColonnes = NbLignes = 0;
    const size_t n = size_t(NbColonnes) * size_t(NbLignes);
    etats_.assign(n, EtatDalle::Absente);
    chemins_.resize(n);
    echecs_.resize(n);
    for (int r = 0; r < NbLignes; ++r)
        for (int c = 0; c < NbColonnes; ++c) {
            const size_t k = Index(c, r);
            if (!pays.DallePresente[k]) continue;
            etats_[k] = EtatDalle::EnAttente;
            chemins_[k] = pays.CheminDalle[k];
            aLire_.push_back(static_cast<int>(k));
        }

    // The smallest step whose samples fit the pixel budget.
    const int64_t largeurGrille = int64_t{NbColonnes} * Cote, hauteurGrille = int64_t{NbLignes} * Cote;
    Facteur = 1;
    // Rounding up counts the sample at point 0: 512 points at step 3 give 171 samples, 0 to 510.
    // The budget is at least 1 because a grid that isn't empty never falls below one sample, and
    // the loop would not end.
    auto taille = [&](int64_t f) { return ((largeurGrille + f - 1) / f) * ((hauteurGrille + f - 1) / f); };
    while (taille(Facteur) > std::max<int64_t>(maxPixels, 1)) ++Facteur;
    Largeur = static_cast<int>((largeurGrille + Facteur - 1) / Facteur);
    Hauteur = static_cast<int>((hauteurGrille + Facteur - 1) / Facteur);
    Altitudes.assign(size_t(Largeur) * size_t(Hauteur), 0);
}

std::string TApercu::NomDalle(int colonne, int ligne) const {
    return NomDalleAffiche(prefixe_, chemins_[Index(colonne, ligne)], colonne, ligne);
}

// Both callers rule out failed tiles first, so a tile enters DallesEchouees once. After false, the
// buffer's contents must not be used.
bool TApercu::Decoder(int colonne, int ligne, uint16_t* grille) {
    const size_t k = Index(colonne, ligne);
    try {
        LireDalle(chemins_[k], std::span<uint16_t, 258 * 258>(grille, ValeursFichier));
        return true;
    } catch (const std::exception& erreur) {
        echecs_[k] = erreur.what();
    } catch (...) {
        echecs_[k] = "Erreur inconnue";
    }
    etats_[k] = EtatDalle::Echouee;
    ++DallesEchouees;
    return false;
}

bool TApercu::Etape() {
    if (Termine()) return false;
    // The queue moves on before decoding, so a damaged tile uses up its step instead of being
    // tried again.
    const int k = aLire_[suivante_++];
    const int c = k % NbColonnes, r = k / NbColonnes;
    if (etats_[k] == EtatDalle::Echouee) return true;  // already found damaged by a closer view

    // A tile that a closer view has decoded already is taken from the cache.
    const uint16_t* grille = nullptr;
    for (const EntreeCache& entree : cache_)
        if (entree.index == size_t(k)) grille = entree.valeurs.get();
    if (!grille) {
        if (!Decoder(c, r, grille_.get())) return true;
        grille = grille_.get();
    }
    etats_[k] = EtatDalle::Lue;

    // The overview pixels whose grid points lie in this tile.
    const int u0 = (c * Cote + Facteur - 1) / Facteur, u1 = std::min(Largeur, ((c + 1) * Cote + Facteur - 1) / Facteur);
    const int v0 = (r * Cote + Facteur - 1) / Facteur, v1 = std::min(Hauteur, ((r + 1) * Cote + Facteur - 1) / Facteur);
    uint16_t bas = uneDalleLue_ ? AltitudeMin : UINT16_MAX, haut = uneDalleLue_ ? AltitudeMax : 0;
    for (int v = v0; v < v1; ++v) {
        // File rows are CoteFichier values long, wider than the Cote points a tile owns, so the
        // stride differs from the tile's side.
        const uint16_t* ligneFichier = grille + size_t(v * Facteur - r * Cote) * CoteFichier;
        uint16_t* sortie = Altitudes.data() + size_t(v) * size_t(Largeur);
        for (int u = u0; u < u1; ++u) {
            const uint16_t a = ligneFichier[u * Facteur - c * Cote];
            sortie[u] = a;
            bas = std::min(bas, a);
            haut = std::max(haut, a);
        }
    }
    // A tile may own no pixel when Facteur exceeds Cote; if no altitude has been seen yet, bas is
    // still above haut and the range stays unset.
    if (bas <= haut) AltitudeMin = bas, AltitudeMax = haut, uneDalleLue_ = true;
    return true;
}

const uint16_t* TApercu::Dalle(int colonne, int ligne) {
    if (colonne < 0 || colonne >= NbColonnes || ligne < 0 || ligne >= NbLignes) return nullptr;
    const size_t k = Index(colonne, ligne);
    if (etats_[k] == EtatDalle::Absente || etats_[k] == EtatDalle::Echouee) return nullptr;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->index == k) {
            // Moving the list node leaves the tile's buffer where it is, so pointers already
            // returned for it stay good.
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front().valeurs.get();
        }
    // The least recently used tile gives its room to this one.
    std::unique_ptr<uint16_t[]> valeurs;
    if (cache_.size() >= TailleCache) {
        // The evicted tile's buffer is reused, so a pointer returned for that tile must no longer
        // be read.
        valeurs = std::move(cache_.back().valeurs);
        cache_.pop_back();
    } else {
        valeurs.reset(new uint16_t[ValeursFichier]);
    }
    // The state isn't set to Lue here: that marks a tile whose samples Etape has put in the map.
    if (!Decoder(colonne, ligne, valeurs.get())) return nullptr;
    cache_.push_front({k, std::move(valeurs)});
    return cache_.front().valeurs.get();
}

SondeAltitude TApercu::Sonder(double GX, double GY) {
    SondeAltitude sonde{SondeAltitude::Nature::HorsGrille};
    const double i = std::nearbyint(GX), j = std::nearbyint(GY);  // halves to even in the default rounding mode
    // Written as a negation so that NaN is refused too, and placed before the casts, which are
    // undefined for values outside int32_t.
    if (!(i >= 0 && j >= 0 && i < double(NbColonnes) * Cote && j < double(NbLignes) * Cote)) return sonde;
    sonde.I = static_cast<int32_t>(i), sonde.J = static_cast<int32_t>(j);
    sonde.Colonne = sonde.I / Cote, sonde.Ligne = sonde.J / Cote;
    if (Etat(sonde.Colonne, sonde.Ligne) == EtatDalle::Absente) {
        sonde.Resultat = SondeAltitude::Nature::DalleAbsente;
        return sonde;
    }
    const uint16_t* grille = Dalle(sonde.Colonne, sonde.Ligne);
    if (!grille) {
        sonde.Resultat = SondeAltitude::Nature::DalleEchouee;
        return sonde;
    }
    sonde.Resultat = SondeAltitude::Nature::Altitude;
    sonde.Altitude = grille[size_t(sonde.J - sonde.Ligne * Cote) * CoteFichier + size_t(sonde.I - sonde.Colonne * Cote)];
    return sonde;
}
