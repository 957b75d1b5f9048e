// The country's overview for the map: a downsampled copy of the altitudes, built tile by tile from the
// tile files, and a small cache of tiles decoded for the closest views and the altitude under the mouse.
// It reads the country's geometry and tile paths once and never touches the tiles that the lookups keep.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "terrain/geometrie_pays.h"

class TPays;

enum class EtatDalle : uint8_t {
    Absente,   // no file was found for the tile
    EnAttente, // a file, not read yet
    Lue,       // a file, decoded
    Echouee,   // a file that can't be read or decoded
};

// The altitude under a point of the map, or why there is none.
struct SondeAltitude {
    enum class Nature { Altitude, DalleAbsente, DalleEchouee, HorsGrille };
    Nature Resultat;
    int32_t Altitude = 0;  // at the nearest grid point, for Nature::Altitude
    int32_t I = 0, J = 0;  // that grid point
    int Colonne = -1, Ligne = -1;  // its tile
};

class TApercu {
public:
    // At most this many overview pixels: the step between sampled grid points grows until they fit.
    static constexpr int64_t MaxPixels = int64_t{1} << 22;
    // Decoded tiles kept for the closest views and the altitude under the mouse (133 KB each).
    static constexpr size_t TailleCache = 24;

    // Copies the geometry and the paths of the tiles found by the scan; reads no tile file.
    explicit TApercu(const TPays& pays, int64_t maxPixels = MaxPixels);

    // The country's geometry, as the country file gives it (see TGeometriePays for a grid that can't be).
    const TGeometriePays& Geometrie() const { return geometrie_; }
    // Grid steps between two overview pixels along each axis.
    int Facteur() const { return facteur_; }
    // Overview pixels: pixel (u, v) is grid point (u * Facteur, v * Facteur); v = 0 is the south row.
    int Largeur() const { return largeur_; }
    int Hauteur() const { return hauteur_; }
    // The sampled altitudes, pixel (u, v) at v * Largeur + u (0 where no tile was read).
    const std::vector<uint16_t>& Altitudes() const { return altitudes_; }
    // Tiles found failed so far, by the overview or by a closer view.
    int DallesEchouees() const { return dallesEchouees_; }
    // Lowest and highest altitudes of the tiles read so far (0 and 0 before any).
    uint16_t AltitudeMin() const { return altitudeMin_; }
    uint16_t AltitudeMax() const { return altitudeMax_; }

    EtatDalle Etat(int colonne, int ligne) const { return etats_[Index(colonne, ligne)]; }
    // The tile's file name without its folder ("LUXAB03.dem"), found or expected; empty for a tile that no
    // file name can stand for (a row past 99).
    std::string NomDalle(int colonne, int ligne) const;
    // Why a failed tile failed: the decoder's text.
    const std::string& Echec(int colonne, int ligne) const { return echecs_[Index(colonne, ligne)]; }
    // True when the overview pixel comes from a decoded tile.
    bool Valide(int u, int v) const {
        return Etat(u * facteur_ / CoteCarre, v * facteur_ / CoteCarre) == EtatDalle::Lue;
    }

    // Tiles with a file, and how many of them the overview has gone through (decoded or failed).
    int DallesAvecFichier() const { return static_cast<int>(aLire_.size()); }
    int DallesTraitees() const { return static_cast<int>(suivante_); }
    bool Termine() const { return suivante_ == aLire_.size(); }
    // Reads the next tile with a file into the overview; false when none was left. A tile that fails is
    // marked failed and the overview goes on. It is the three steps below, one after the other.
    bool Etape();
    // The index (row * columns + column) of the next tile to read, or -1 when none is left; the tile then
    // counts as gone through.
    int Suivante();
    // The tiles with a file not gone through yet, in the order Suivante gives them.
    std::span<const int> Restantes() const { return std::span<const int>(aLire_).subspan(suivante_); }
    // Decodes tile k's file into grille (258 x 258 values); false, with the decoder's text in echec, when it
    // fails. Touches nothing of the overview, so that tiles can be decoded apart from it, on other threads too.
    bool DecoderFichier(int k, uint16_t* grille, std::string& echec) const;
    // Puts a decoded tile into the overview (grille null: the tile failed, with that text). It is the two
    // steps below.
    void Integrer(int k, const uint16_t* grille, const std::string& echec = {});
    // Writes the overview pixels of tile k from its decoded grid and gives the lowest and highest of them
    // (bas above haut when the tile has none). It writes those pixels only and reads nothing else that
    // changes, so that different tiles can be sampled on several threads at once.
    void Echantillonner(int k, const uint16_t* grille, uint16_t& bas, uint16_t& haut);
    // Marks tile k read (lue: Echantillonner wrote its pixels and gave that range), or failed with that
    // text. A tile already failed or read stays so, and pixels written for a failed one go back to 0.
    void Valider(int k, bool lue, uint16_t bas, uint16_t haut, const std::string& echec = {});
    // Puts back 0 in the pixels of tile k when it isn't read: for a tile sampled then dropped.
    void Effacer(int k);

    // The values of a tile's file (file row j, value i at j * CoteGrilleFichier + i), decoded on demand and kept in a
    // cache of TailleCache tiles; none for a tile without a file or one that fails.
    const uint16_t* Dalle(int colonne, int ligne);
    // The altitude at the grid point nearest to (GX, GY), read from the tile files through the cache.
    SondeAltitude Sonder(double GX, double GY);

private:
    size_t Index(int colonne, int ligne) const { return size_t(geometrie_.Index(colonne, ligne)); }
    // Decodes a tile into the grid; false, with the tile marked failed, when it can't.
    bool Decoder(int colonne, int ligne, uint16_t* grille);

    TGeometriePays geometrie_;
    int facteur_ = 1, largeur_ = 0, hauteur_ = 0;
    std::vector<uint16_t> altitudes_;
    int dallesEchouees_ = 0;
    uint16_t altitudeMin_ = 0, altitudeMax_ = 0;
    std::string prefixe_;
    std::vector<EtatDalle> etats_;
    std::vector<std::string> chemins_, echecs_;
    std::vector<int> aLire_;  // indexes of the tiles with a file, in the order of reading
    size_t suivante_ = 0;
    bool uneDalleLue_ = false;  // AltitudeMin and AltitudeMax hold the range of the tiles read
    std::unique_ptr<uint16_t[]> grille_;  // the work grid of Etape, reused for every tile
    struct EntreeCache {
        size_t index;
        std::unique_ptr<uint16_t[]> valeurs;
    };
    std::list<EntreeCache> cache_;  // most recent first
};
