// The terrain model of one country: its country file, its tile files and the altitude lookups.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "terrain/dimensions.h"
#include "terrain/geometrie_pays.h"

// Frees a tile's values: an allocation of their own, or nothing when they lie in a block shared by several
// tiles, which goes with the last of them.
struct LibererValeurs {
    std::shared_ptr<void> Bloc;
    void operator()(uint16_t* V) const {
        if (!Bloc) delete[] V;
    }
};

// One decoded tile: the 256 x 256 altitudes that begin at the first row and column of its file.
class TCarre {
public:
    // Reads and decodes the tile file. A file that can't be read or decoded gives a failed tile: the
    // constructor still returns, and every Cellule then raises "Fichier d'altitude illisible : " + path.
    explicit TCarre(const std::string& NomFichier);
    // The same from the bytes of a whole tile file already in memory; NomFichier names it in the message.
    TCarre(std::span<const uint8_t> Octets, const std::string& NomFichier);
    // The same as from the file alone, the values written to Destination, room for 256 x 256 of them inside
    // Bloc, which the tile holds as long as it lives.
    TCarre(const std::string& NomFichier, std::shared_ptr<void> Bloc, uint16_t* Destination);
    virtual ~TCarre();
    TCarre(const TCarre&) = delete;
    TCarre& operator=(const TCarre&) = delete;

    // The altitude of the cell in column I and row J (0 to 255 each; only J * 256 + I is checked):
    // "Erreur de vérification d'étendue" outside 0 to 65535, "Débordement d'entier" beyond 32 bits.
    int32_t Cellule(int32_t I, int32_t J) const;

    // Entry J * 256 + I holds value I of file row J; empty for a failed tile.
    std::unique_ptr<uint16_t[], LibererValeurs> Valeurs;

private:
    // Decodes into Valeurs through Decoder (given the 256 x 256 values to fill), or leaves the tile failed.
    template <class D>
    void Remplir(D&& Decoder);
    [[noreturn]] void EchecCellule(int64_t k) const;
    std::string NomFichier_;
};

inline int32_t TCarre::Cellule(int32_t I, int32_t J) const {
    const int64_t k = int64_t{J} * CoteCarre + I;
    // One test for the three failures; the cold path tells them apart.
    if (static_cast<uint64_t>(k) >= uint64_t{CoteCarre} * CoteCarre || !Valeurs) EchecCellule(k);
    return Valeurs[k];
}

class LecteurLignes;

// A table of MaxDalles entries indexed by tile index, each a default T until it is written. Only the entries
// up to the highest one written take memory: a country's tiles have the lowest indexes of the 32000, and a
// table of 32000 paths built in full at every new country would cost a megabyte of fresh memory.
template <typename T>
class TableDalles {
public:
    // Reads never grow the table: an entry not written yet reads as a default T.
    const T& operator[](size_t k) const { return k < entrees_.size() ? entrees_[k] : Defaut(); }
    // The entry to write; the table grows up to it (k below MaxDalles).
    T& Ecrire(size_t k) {
        if (k >= entrees_.size()) entrees_.resize(std::max(k + 1, std::min<size_t>(2 * entrees_.size(), MaxDalles)));
        return entrees_[k];
    }

private:
    static const T& Defaut() {
        static const T defaut{};
        return defaut;
    }
    std::vector<T> entrees_;
};

class TPays {
public:
    // Reads the country file. Raises the file errors, the integer conversion error of a value line,
    // "Division par zéro" for a step of 0, "Débordement d'entier", and
    // "Section [Calculations] introuvable dans le fichier pays" (or [Dem Files]) when the text ends first.
    explicit TPays(const std::string& NomFichier);
    // The same from the bytes of a country file already in memory.
    explicit TPays(std::span<const uint8_t> Octets);
    virtual ~TPays();
    TPays(const TPays&) = delete;
    TPays& operator=(const TPays&) = delete;

    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0, Pas = 0, NbColonnes = 0;
    std::string NomProjection, Angle1, Angle2, Angle3, Angle4, Parametre1, Parametre2, DemiGrandAxe,
        Excentricite, PrefixeDalles, DossierDalles;

    // Tile tables, indexed by tile index (row * NbColonnes + column).
    std::array<bool, MaxDalles> DallePresente{};
    TableDalles<std::string> CheminDalle;
    std::array<bool, MaxDalles> DalleChargee{};
    TableDalles<std::unique_ptr<TCarre>> Dalle;

    // Clears the presence flags of the country's tiles, then registers every tile file found under
    // DossierDalles, sub-directories after the files of a directory, depth first.
    void ChercherDalles();
    // The tiles of the country's grid (columns times rows), and how many of them the last scan found a file
    // for.
    int32_t DallesDeLaGrille();
    int32_t DallesTrouvees();
    // True when the point lies outside the extent; its bounds are inside.
    bool HorsPays(double X, double Y) const;
    void VersGrille(double X, double Y, double& GX, double& GY) const;
    TEmprise Emprise() const { return {XMin, YMin, XMax, YMax, Pas}; }
    // The whole geometry, tile rows included, for the map and the tools (see its overflow policy).
    TGeometriePays Geometrie() const { return TGeometriePays::SansDebordement(Emprise()); }
    // Mode 1: the nearest grid point; mode 2: bilinear interpolation; any other mode gives 0.
    // A point in a tile without a file, or beyond the tile grid, has the altitude 0.
    int32_t Altitude(int32_t ModeAltitude, double GX, double GY);
    // The model's coordinate system for the converter: "!DEM=" and twelve comma-separated fields.
    std::string Definition() const;

private:
    explicit TPays(LecteurLignes&& lecteur);
    void ParcourirDossier(const std::string& D, int32_t NbLignes);
    // The tile in tile column c and row r: null when no file was found for it, decoded at the first call
    // otherwise. Raises the overflow error when its index overflows, the range error beyond the tables.
    const TCarre* Carre(int32_t c, int32_t r);
    // The altitude at the whole grid point (i, j); LimiteI and LimiteJ are the first grid column and row
    // beyond the tile grid.
    int32_t AltitudePoint(int32_t i, int32_t j, int64_t LimiteI, int64_t LimiteJ);
    // Altitude for every case, tiles decoded on the way.
    [[gnu::noinline]] int32_t AltitudeGenerale(int32_t ModeAltitude, double GX, double GY);
    // The number of tile rows, NbDallesSur(YMin, YMax, Pas), with its errors; a negative count stands for no
    // row and gives 0.
    // It is kept with the values it came from, so that a lookup needs no division.
    int32_t NbLignes() {
        if (CacheNbLignes_ >= 0 && CacheYMin_ == YMin && CacheYMax_ == YMax && CachePas_ == Pas) return CacheNbLignes_;
        return CalculerNbLignes();
    }
    int32_t CalculerNbLignes();
    // The kept number of tile rows while the values it came from are unchanged, else -1 (no row).
    int32_t NbLignesConnues() const {
        return CacheYMin_ == YMin && CacheYMax_ == YMax && CachePas_ == Pas ? CacheNbLignes_ : -1;
    }
    // The cell at offset o of the tile of that index: in its values when the tile is decoded without
    // failure, in a row of zeros when it has no file (the four grid points of a bilinear lookup then read
    // 0); null otherwise, where the general path decides. One load finds the values where the tables above
    // take four dependent ones.
    const uint16_t* CelluleConnue(uint64_t indice, uint32_t o) const {
        if (indice >= uint64_t{MaxDalles}) return nullptr;
        const size_t k = static_cast<size_t>(indice);
        const bool presente = DallePresente[k];
        const uint16_t* v = k < ValeursDalle_.size() ? ValeursDalle_[k] : nullptr;
        // Absent and present tiles alternate at random over a country: the row of zeros is selected, not
        // branched to.
        const uint16_t* base = presente ? v : Nuls_;
        const uint32_t decalage = presente ? o : 0;
        return base ? base + decalage : nullptr;
    }
    static constexpr uint16_t Nuls_[CoteCarre + 2] = {};

    // The values of the decoded tiles by tile index, null for the others: filled by the lookups as they
    // meet decoded tiles, emptied by ChercherDalles; sized to the highest index met, like the tables.
    std::vector<const uint16_t*> ValeursDalle_;
    int32_t CacheYMin_ = 0, CacheYMax_ = 0, CachePas_ = 0;
    int32_t CacheNbLignes_ = -1;
};
