/*
 * Builds a reduced copy of a country's altitudes by keeping one grid point in every facteur_ along
 * each axis, one tile at a time, and serves full tiles on demand through a small cache. The
 * constructor lists the tiles to read; Etape takes them in that order and passes through decoding,
 * sampling and validation, steps that a threaded reader can also call separately. Dalle and Sonder
 * work beside that path, and both sides share etats_: a waiting tile ends as read or failed, and a
 * failure found by either side spares the other a new attempt.
 */
#include "carte/apercu.h"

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
}  // namespace

TApercu::TApercu(const TPays& pays, int64_t maxPixels)
    : geometrie_(pays.Geometrie()), prefixe_(pays.PrefixeDalles), grille_(new uint16_t[ValeursFichier]) {
    const int NbColonnes = geometrie_.NbColonnes, NbLignes = geometrie_.NbLignes;
    const size_t n = size_t(NbColonnes) * size_t(NbLignes);
    etats_.assign(n, EtatDalle::Absente);
    chemins_.resize(n);
    echecs_.resize(n);
    for (int r = 0; r < NbLignes; ++r)
        for (int c = 0; c < NbColonnes; ++c) {
            // The same index serves the country's arrays and the three vectors here. Tiles are
            // queued row by row from row 0, and a tile without a file never enters the queue.
            const size_t k = Index(c, r);
            if (!pays.DallePresente[k]) continue;
            etats_[k] = EtatDalle::EnAttente;
            chemins_[k] = pays.CheminDalle[k];
            aLire_.push_back(static_cast<int>(k));
        }

    // The smallest step whose samples fit the pixel budget.
    const int64_t largeurGrille = geometrie_.LargeurGrille(), hauteurGrille = geometrie_.HauteurGrille();
    // Divisions round up because point 0 is sampled and a partial last step still gives a pixel.
    // For a 1000 x 500 grid and a budget of 60000, step 2 gives 500 x 250 = 125000 pixels, too
    // many, and step 3 gives 334 x 167 = 55778, so facteur_ becomes 3. The budget is raised to at
    // least 1, which a large enough step can reach; with 0 the loop would not end.
    auto taille = [&](int64_t f) { return ((largeurGrille + f - 1) / f) * ((hauteurGrille + f - 1) / f); };
    while (taille(facteur_) > std::max<int64_t>(maxPixels, 1)) ++facteur_;
    largeur_ = static_cast<int>((largeurGrille + facteur_ - 1) / facteur_);
    hauteur_ = static_cast<int>((hauteurGrille + facteur_ - 1) / facteur_);
    altitudes_.assign(size_t(largeur_) * size_t(hauteur_), 0);
}

std::string TApercu::NomDalle(int colonne, int ligne) const {
    return NomDalleAffiche(prefixe_, chemins_[Index(colonne, ligne)], colonne, ligne);
}

// Changes no member and reads only the path, which is fixed once the constructor is done. This is
// what lets several threads call it at once, each with its own grid and text.
bool TApercu::DecoderFichier(int k, uint16_t* grille, std::string& echec) const {
    try {
        LireDalle(chemins_[size_t(k)], std::span<uint16_t, ValeursFichier>(grille, ValeursFichier));
        return true;
    } catch (const std::exception& erreur) {
        echec = erreur.what();
    } catch (...) {
        echec = "Erreur inconnue";
    }
    return false;
}

// The decoding used by Dalle: unlike DecoderFichier it records the failure. Dalle turns failed
// tiles away before coming here, so a tile isn't counted twice.
bool TApercu::Decoder(int colonne, int ligne, uint16_t* grille) {
    const size_t k = Index(colonne, ligne);
    std::string echec;
    if (DecoderFichier(static_cast<int>(k), grille, echec)) return true;
    echecs_[k] = std::move(echec);
    etats_[k] = EtatDalle::Echouee;
    ++dallesEchouees_;
    return false;
}

int TApercu::Suivante() { return Termine() ? -1 : aLire_[suivante_++]; }

bool TApercu::Etape() {
    const int k = Suivante();
    if (k < 0) return false;
    if (etats_[size_t(k)] == EtatDalle::Echouee) return true;  // already found damaged by a closer view
    // A tile that a closer view has decoded already is taken from the cache.
    for (const EntreeCache& entree : cache_)
        if (entree.index == size_t(k)) {
            Integrer(k, entree.valeurs.get());
            return true;
        }
    std::string echec;
    const bool lue = DecoderFichier(k, grille_.get(), echec);
    Integrer(k, lue ? grille_.get() : nullptr, echec);
    return true;
}

void TApercu::Integrer(int k, const uint16_t* grille, const std::string& echec) {
    // Checked before sampling, so that a tile already settled keeps its pixels.
    if (etats_[size_t(k)] != EtatDalle::EnAttente) return;
    uint16_t bas = UINT16_MAX, haut = 0;
    if (grille) Echantillonner(k, grille, bas, haut);
    Valider(k, grille != nullptr, bas, haut, echec);
}

namespace {
// The overview pixels whose grid points lie in tile (c, r): u0 <= u < u1, v0 <= v < v1.
struct Pixels {
    int u0, u1, v0, v1;
};
Pixels PixelsDeLaDalle(int c, int r, int F, int largeur, int hauteur) {
    // Both bounds round up, so one tile's u1 is the next one's u0 and no pixel belongs to two
    // tiles. With 256 points a tile and F = 3, tile 1 has u from 86 (point 258) to 170 (point
    // 510). With F = 600 it gets u0 = u1 = 1: no pixel at all.
    return {(c * Cote + F - 1) / F, std::min(largeur, ((c + 1) * Cote + F - 1) / F), (r * Cote + F - 1) / F,
            std::min(hauteur, ((r + 1) * Cote + F - 1) / F)};
}
}  // namespace

void TApercu::Echantillonner(int k, const uint16_t* grille, uint16_t& bas, uint16_t& haut) {
    const int c = k % geometrie_.NbColonnes, r = k / geometrie_.NbColonnes;
    const int F = facteur_;
    const Pixels p = PixelsDeLaDalle(c, r, F, largeur_, hauteur_);
    bas = UINT16_MAX, haut = 0;
    for (int v = p.v0; v < p.v1; ++v) {
        // Turns the pixel's grid row into a row within the tile; the stride is the file's row
        // length, not the tile's.
        const uint16_t* ligneFichier = grille + size_t(v * F - r * Cote) * CoteFichier;
        uint16_t* sortie = altitudes_.data() + size_t(v) * size_t(largeur_);
        for (int u = p.u0; u < p.u1; ++u) {
            const uint16_t a = ligneFichier[u * F - c * Cote];
            sortie[u] = a;
            bas = std::min(bas, a);
            haut = std::max(haut, a);
        }
    }
}

void TApercu::Valider(int k, bool lue, uint16_t bas, uint16_t haut, const std::string& echec) {
    // A closer view may have marked the tile failed after a thread sampled it: its pixels are then
    // cleared. For a tile already read, Effacer does nothing.
    if (etats_[size_t(k)] != EtatDalle::EnAttente) {
        if (lue) Effacer(k);
        return;
    }
    if (!lue) {
        echecs_[size_t(k)] = echec;
        etats_[size_t(k)] = EtatDalle::Echouee;
        ++dallesEchouees_;
        return;
    }
    etats_[size_t(k)] = EtatDalle::Lue;
    if (bas > haut) return;  // no pixel in this tile
    // The first range replaces the initial zeros; otherwise a first tile from 200 to 400 would
    // leave the minimum at 0.
    altitudeMin_ = uneDalleLue_ ? std::min(altitudeMin_, bas) : bas;
    altitudeMax_ = uneDalleLue_ ? std::max(altitudeMax_, haut) : haut;
    uneDalleLue_ = true;
}

void TApercu::Effacer(int k) {
    if (etats_[size_t(k)] == EtatDalle::Lue) return;
    const Pixels p = PixelsDeLaDalle(k % geometrie_.NbColonnes, k / geometrie_.NbColonnes, facteur_, largeur_, hauteur_);
    for (int v = p.v0; v < p.v1; ++v)
        std::fill_n(altitudes_.data() + size_t(v) * size_t(largeur_) + p.u0, std::max(p.u1 - p.u0, 0), uint16_t{0});
}

const uint16_t* TApercu::Dalle(int colonne, int ligne) {
    if (colonne < 0 || colonne >= geometrie_.NbColonnes || ligne < 0 || ligne >= geometrie_.NbLignes) return nullptr;
    const size_t k = Index(colonne, ligne);
    if (etats_[k] == EtatDalle::Absente || etats_[k] == EtatDalle::Echouee) return nullptr;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->index == k) {
            // Moves the node to the front without copying the values, so pointers given earlier
            // stay good.
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front().valeurs.get();
        }
    // The least recently used tile gives its room to this one.
    std::unique_ptr<uint16_t[]> valeurs;
    if (cache_.size() >= TailleCache) {
        // The evicted tile's buffer is overwritten by the new one, so a pointer from Dalle holds
        // only until its tile leaves the cache. If decoding then fails, the buffer is freed and
        // the cache stays one tile shorter.
        valeurs = std::move(cache_.back().valeurs);
        cache_.pop_back();
    } else {
        valeurs.reset(new uint16_t[ValeursFichier]);
    }
    if (!Decoder(colonne, ligne, valeurs.get())) return nullptr;
    cache_.push_front({k, std::move(valeurs)});
    return cache_.front().valeurs.get();
}

SondeAltitude TApercu::Sonder(double GX, double GY) {
    SondeAltitude sonde{SondeAltitude::Nature::HorsGrille};
    const double i = std::nearbyint(GX), j = std::nearbyint(GY);  // halves to even in the default rounding mode
    // Tested on the doubles, before the casts, since converting an out-of-range value to an
    // integer is undefined. Written as a negation so that NaN, which fails every comparison, also
    // counts as off the grid.
    if (!(i >= 0 && j >= 0 && i < double(geometrie_.LargeurGrille()) && j < double(geometrie_.HauteurGrille())))
        return sonde;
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
