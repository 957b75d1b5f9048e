/*
 * Takes a typed point through conversion and offsets to grid coordinates and an altitude, then
 * tells which tiles gave that altitude. The steps share one TPointModele and run in a fixed order:
 * VersModele sets X and Y and is the one that checks for a country, AltitudeModele reads them and
 * sets the grid coordinates, and the tile functions read those.
 */
#include "liste/requete_point.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "terrain/dimensions.h"
#include "terrain/nom_dalle.h"
#include "terrain/terrain_model.h"

void VersModele(const TContexteRecherche& contexte, double X, double Y, TPointModele& point) {
    if (!contexte.Pays) throw Erreur("Aucun pays chargé");
    if (contexte.Convertir) contexte.Convertir(X, Y);
    // The offsets come off after the conversion, so they count in the model's system, not in the
    // typed one.
    point.X = X - contexte.DecalageX;
    point.Y = Y - contexte.DecalageY;
}

bool AltitudeModele(const TContexteRecherche& contexte, TPointModele& point) {
    if (contexte.Pays->HorsPays(point.X, point.Y)) return false;
    contexte.Pays->VersGrille(point.X, point.Y, point.GX, point.GY);
    point.Altitude = contexte.Pays->Altitude(contexte.ModeAltitude, point.GX, point.GY);
    point.XDansDalle = PositionDansDalle(point.GX, contexte.Pays->Pas);
    point.YDansDalle = PositionDansDalle(point.GY, contexte.Pays->Pas);
    return true;
}

bool AltitudeAuPoint(const TContexteRecherche& contexte, double X, double Y, TPointModele& point) {
    VersModele(contexte, X, Y, point);
    return AltitudeModele(contexte, point);
}

int64_t PositionDansDalle(double G, int32_t pas) {
    const int64_t q = Tronque64(G / CoteCarre);
    const double r = G - static_cast<double>(q * CoteCarre);
    return Arrondi64(r * pas);
}

namespace {
TDalleDuPoint DalleDuPoint(const TPays& pays, int64_t i, int64_t j) {
    TDalleDuPoint dalle;
    // Integer division rounds toward zero, so without this test a slightly negative index would
    // land in tile 0.
    if (i < 0 || j < 0) return dalle;
    const int64_t c = i / CoteCarre, r = j / CoteCarre;
    const int64_t k = r * pays.NbColonnes + c;
    // Without the column test, a point past the right edge would take a tile of the next row: with
    // 10 columns, c = 10, r = 0 gives k = 10, as does c = 0, r = 1.
    dalle.Presente = c < pays.NbColonnes && k < MaxDalles && pays.DallePresente[static_cast<size_t>(k)];
    dalle.Nom = NomDalleAffiche(pays.PrefixeDalles, dalle.Presente ? pays.CheminDalle[static_cast<size_t>(k)] : "",
                                c, r);
    return dalle;
}
}  // namespace

std::vector<TDalleDuPoint> DallesUtilisees(const TPays& pays, int32_t mode, const TPointModele& point) {
    std::vector<TDalleDuPoint> dalles;
    try {
        if (mode == 1) {
            dalles.push_back(DalleDuPoint(pays, Arrondi64(point.GX), Arrondi64(point.GY)));
        } else {
            const int64_t i = Tronque64(point.GX), j = Tronque64(point.GY);
            for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                dalles.push_back(DalleDuPoint(pays, i + di, j + dj));
        }
    } catch (const std::exception&) {
        return {};
    }
    return dalles;
}

std::optional<std::string> DalleAbsenteAuPoint(const TPays& pays, int32_t mode, const TPointModele& point) {
    const std::vector<TDalleDuPoint> dalles = DallesUtilisees(pays, mode, point);
    // One tile with a file is enough to give none; an empty list, from a failed conversion to
    // integers, does too.
    if (dalles.empty() || std::any_of(dalles.begin(), dalles.end(), [](const TDalleDuPoint& d) { return d.Presente; }))
        return std::nullopt;
    return dalles.front().Nom;
}
