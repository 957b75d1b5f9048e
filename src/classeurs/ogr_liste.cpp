/*
 * Turns spreadsheets and GPS files into TTableauListe and writes result rows back, through GDAL's
 * C interface. Lire opens the file with Ouvrir, then sends GPX and KML layers to LirePoints and
 * other layers to LireCellules. EcrireOgr creates the dataset, its layer, the fields and the
 * features in that order, and closes the dataset before looking for errors. Feuilles, Lire and
 * EcrireOgr each declare a SilenceGdal before their Jeu, so the dataset closes while GDAL's
 * messages are still held back. The program reaches these three through the table that
 * FonctionsOgrListe returns.
 */
#include "classeurs/ogr_liste.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "classeurs/chemins_liste.h"
#include "platform/bibliotheque.h"
#include "runtime/nombres_francais.h"
#include "runtime/texte.h"

using namespace chemins_liste;

namespace {
// GDAL's messages go to the caller, not to the console, for as long as this lives.
struct SilenceGdal {
    // Drivers are registered once per process, but the quiet handler is pushed for each object.
    // The reset clears older errors, so that the test at the end of EcrireOgr does not report a
    // failure from an earlier call.
    SilenceGdal() {
        static std::once_flag une;
        std::call_once(une, [] { GDALAllRegister(); });
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~SilenceGdal() { CPLPopErrorHandler(); }
    // A copy would pop the handler a second time and unbalance GDAL's stack.
    SilenceGdal(const SilenceGdal&) = delete;
    SilenceGdal& operator=(const SilenceGdal&) = delete;
};

// Owns the dataset handle, so an Echouer thrown midway still closes the file. Whoever closes h by
// hand must set it back to null.
struct Jeu {
    GDALDatasetH h = nullptr;
    ~Jeu() {
        if (h) GDALClose(h);
    }
};

// Fills the caller's Jeu instead of returning one, since a copied Jeu would close the same handle
// twice. The driver list limits which formats GDAL may try.
void Ouvrir(const std::string& chemin, Jeu& jeu) {
    static const char* const pilotes[] = {"ODS", "XLSX", "GPX", "KML", "LIBKML", "CSV", nullptr};
    // Every cell as text, the title line told apart by the program as for the other sources.
    static const char* const options[] = {"FIELD_TYPES=STRING", "HEADERS=DISABLE", nullptr};
    jeu.h = GDALOpenEx(chemin.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, pilotes, options, nullptr);
    if (!jeu.h) {
        // The open options are not known to every driver: try without them before giving up.
        jeu.h = GDALOpenEx(chemin.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, pilotes, nullptr, nullptr);
    }
    if (!jeu.h)
        Echouer(chemin, "format non reconnu : ouvrez une liste CSV, texte, ODS, XLSX, GPX ou KML");
}

// Fifteen significant digits keep a coordinate's precision without binary noise: 0.1 gives "0.1",
// where seventeen digits would give "0.10000000000000001".
std::string Nombre(double v) {
    char texte[64];
    std::snprintf(texte, sizeof texte, "%.15g", v);
    return texte;
}

// Uses the very reader that later converts the cell, so a column accepted as numeric cannot fail
// when EcrireOgr writes it.
bool EstNombre(const std::string& texte) {
    try {
        LireReelFrancais(texte);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// GPX waypoints and KML placemarks: the name, the point's longitude, latitude and elevation.
TTableauListe LirePoints(OGRLayerH couche, bool gpx) {
    TTableauListe tableau;
    tableau.DegresWgs84 = true;
    tableau.Titres = {"Nom", "Longitude", "Latitude", "Altitude"};
    OGRFeatureDefnH definition = OGR_L_GetLayerDefn(couche);
    const int champNom = OGR_FD_GetFieldIndex(definition, gpx ? "name" : "Name");
    // KML has no elevation field looked up here, so its altitude comes from the point's third
    // coordinate alone.
    const int champEle = gpx ? OGR_FD_GetFieldIndex(definition, "ele") : -1;
    OGR_L_ResetReading(couche);
    while (OGRFeatureH objet = OGR_L_GetNextFeature(couche)) {
        std::vector<std::string> ligne(4);
        if (champNom >= 0 && OGR_F_IsFieldSetAndNotNull(objet, champNom))
            ligne[0] = OGR_F_GetFieldAsString(objet, champNom);
        OGRGeometryH point = OGR_F_GetGeometryRef(objet);
        // wkbFlatten drops the Z flag, so a point with an elevation still compares equal to
        // wkbPoint. Lines, areas and empty points add no row.
        if (point && wkbFlatten(OGR_G_GetGeometryType(point)) == wkbPoint && !OGR_G_IsEmpty(point)) {
            ligne[1] = Nombre(OGR_G_GetX(point, 0));
            ligne[2] = Nombre(OGR_G_GetY(point, 0));
            // The ele field goes first, as the text GDAL gives; the Z coordinate is the fallback,
            // and with neither the altitude stays empty.
            if (champEle >= 0 && OGR_F_IsFieldSetAndNotNull(objet, champEle))
                ligne[3] = OGR_F_GetFieldAsString(objet, champEle);
            else if (OGR_G_Is3D(point))
                ligne[3] = Nombre(OGR_G_GetZ(point, 0));
            tableau.Lignes.push_back(std::move(ligne));
        }
        OGR_F_Destroy(objet);
    }
    return tableau;
}

TTableauListe LireCellules(OGRLayerH couche) {
    TTableauListe tableau;
    OGR_L_ResetReading(couche);
    while (OGRFeatureH objet = OGR_L_GetNextFeature(couche)) {
        std::vector<std::string> ligne;
        const int n = OGR_F_GetFieldCount(objet);
        bool quelqueChose = false;
        for (int k = 0; k < n; ++k) {
            std::string cellule = OGR_F_IsFieldSetAndNotNull(objet, k) ? OGR_F_GetFieldAsString(objet, k) : "";
            // A row holding nothing but blanks is dropped, so positions in Lignes may not match
            // the sheet's line numbers. Trailing empty cells are cut as well, which makes rows of
            // unequal length.
            quelqueChose = quelqueChose || !SansBlancs(cellule).empty();
            ligne.push_back(std::move(cellule));
        }
        while (!ligne.empty() && ligne.back().empty()) ligne.pop_back();
        if (quelqueChose) tableau.Lignes.push_back(std::move(ligne));
        OGR_F_Destroy(objet);
    }
    // A driver that took the title line for its field names: they are the titles.
    OGRFeatureDefnH definition = OGR_L_GetLayerDefn(couche);
    std::vector<std::string> noms;
    bool generiques = true;
    for (int k = 0; k < OGR_FD_GetFieldCount(definition); ++k) {
        const std::string nom = OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, k));
        // GDAL names untitled columns Field1, Field2 and so on. "Field1", "Field2" stays generic
        // and the titles are sought in the rows; "Field1", "Nom" does not, and the field names
        // become the titles.
        generiques = generiques && nom == "Field" + std::to_string(k + 1);
        noms.push_back(nom);
    }
    if (!generiques) {
        tableau.Titres = std::move(noms);
        return tableau;
    }
    SeparerLigneTitres(tableau);
    return tableau;
}

void EcrireOgr(const std::string& chemin, const std::string& temporaire, const std::string& ext,
               const std::vector<std::vector<std::string>>& lignes, int colonneNom, int colonneZ,
               const PositionExport& position) {
    SilenceGdal silence;
    const bool gpx = ext == ".gpx";
    const char* nomPilote = ext == ".ods" ? "ODS" : ext == ".xlsx" ? "XLSX" : "GPX";
    GDALDriverH pilote = GDALGetDriverByName(nomPilote);
    if (!pilote) Echouer(chemin, std::string("le format ") + nomPilote + " n'est pas disponible dans ce programme");
    const char* const optionsGpx[] = {"GPX_USE_EXTENSIONS=YES", nullptr};
    Jeu jeu;
    // The zeros and GDT_Unknown stand for a dataset without raster. The GPX option lets the layer
    // accept columns outside the GPX standard, written as extensions.
    jeu.h = GDALCreate(pilote, temporaire.c_str(), 0, 0, 0, GDT_Unknown, gpx ? const_cast<char**>(optionsGpx) : nullptr);
    if (!jeu.h) Echouer(chemin, "impossible de créer le fichier (dossier en lecture seule ou nom refusé)");

    OGRSpatialReferenceH wgs84 = nullptr;
    if (gpx) {
        wgs84 = OSRNewSpatialReference(nullptr);
        OSRSetWellKnownGeogCS(wgs84, "WGS84");
        // Keeps x as longitude and y as latitude, the order in which the points are set below; the
        // axis order defined for WGS 84 puts latitude first.
        OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    }
    OGRLayerH couche = GDALDatasetCreateLayer(jeu.h, gpx ? "waypoints" : "Résultats", wgs84,
                                              gpx ? wkbPoint : wkbNone, nullptr);
    // Gives up this function's own reference; the layer no longer needs it.
    if (wgs84) OSRRelease(wgs84);
    // The test for no rows must come before lignes.front(), which is undefined on an empty vector.
    if (!couche || lignes.empty()) Echouer(chemin, "impossible de créer la feuille des résultats");

    const std::vector<std::string>& titres = lignes.front();
    // A column is stored as numbers when every cell of it that holds anything is a number.
    std::vector<bool> numerique(titres.size(), false);
    for (size_t k = 0; k < titres.size(); ++k) {
        // With cells "3", "" and "7" the column is numeric; one cell that EstNombre refuses makes
        // it text. A column without content also stays text, because un is never set.
        bool tous = true, un = false;
        for (size_t i = 1; i < lignes.size() && tous; ++i) {
            // A row shorter than the titles counts as empty cells at its end. The temporary string
            // lives as long as the reference bound to it.
            const std::string& c = k < lignes[i].size() ? lignes[i][k] : std::string();
            if (SansBlancs(c).empty()) continue;
            un = true;
            tous = EstNombre(c);
        }
        numerique[k] = tous && un;
    }
    // In GPX, the waypoint's name and elevation; the other columns as its extensions. Fields are found by
    // their names afterwards: a driver may keep fields of its own before them.
    std::vector<std::string> nomsChamps(titres.size());
    for (size_t k = 0; k < titres.size(); ++k) {
        // The skipped columns keep an empty name, hence field index -1, and ecrire ignores them;
        // the GPX block further down writes them to name and ele.
        if (gpx && (static_cast<int>(k) == colonneNom || static_cast<int>(k) == colonneZ)) continue;
        std::string nom = titres[k];
        if (gpx) {
            // Extension names are XML names.
            for (char& c : nom)
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      static_cast<unsigned char>(c) >= 0x80))
                    c = '_';
            // "Profondeur (m)" has become "Profondeur__m_"; "2e puits" becomes "c_2e_puits", since
            // an XML name cannot start with a digit.
            if (nom.empty() || (nom[0] >= '0' && nom[0] <= '9')) nom = "c_" + nom;
        }
        OGRFieldDefnH champ = OGR_Fld_Create(nom.c_str(), numerique[k] ? OFTReal : OFTString);
        // TRUE lets the driver adjust a field it cannot store exactly as asked.
        const OGRErr cree = OGR_L_CreateField(couche, champ, TRUE);
        OGR_Fld_Destroy(champ);
        if (cree != OGRERR_NONE) Echouer(chemin, "impossible de créer la colonne « " + titres[k] + " »");
        nomsChamps[k] = nom;
    }
    OGRFeatureDefnH definition = OGR_L_GetLayerDefn(couche);
    std::vector<int> champs(titres.size(), -1);
    for (size_t k = 0; k < titres.size(); ++k)
        if (!nomsChamps[k].empty()) champs[k] = OGR_FD_GetFieldIndex(definition, nomsChamps[k].c_str());
    const int champNom = gpx ? OGR_FD_GetFieldIndex(definition, "name") : -1;
    const int champEle = gpx ? OGR_FD_GetFieldIndex(definition, "ele") : -1;
    for (size_t i = 1; i < lignes.size(); ++i) {
        const std::vector<std::string>& ligne = lignes[i];
        double longitude = 0, latitude = 0;
        // The title line is row 0, so lignes[1] is asked for as position 0. In GPX a row without a
        // known position is left out; the other formats never ask.
        if (gpx && !(position && position(i - 1, longitude, latitude))) continue;
        OGRFeatureH objet = OGR_F_Create(OGR_L_GetLayerDefn(couche));
        auto ecrire = [&](int champ, const std::string& c, bool nombre) {
            // A blank cell leaves the field unset, which keeps it from becoming a zero in a
            // numeric column.
            if (champ < 0 || SansBlancs(c).empty()) return;
            if (nombre)
                OGR_F_SetFieldDouble(objet, champ, LireReelFrancais(c));
            else
                OGR_F_SetFieldString(objet, champ, c.c_str());
        };
        for (size_t k = 0; k < titres.size() && k < ligne.size(); ++k) ecrire(champs[k], ligne[k], numerique[k]);
        if (gpx) {
            if (colonneNom >= 0 && static_cast<size_t>(colonneNom) < ligne.size())
                ecrire(champNom, ligne[colonneNom], false);
            // Tested row by row and not through numerique: one unreadable altitude loses its own
            // elevation and leaves the others in place.
            if (colonneZ >= 0 && static_cast<size_t>(colonneZ) < ligne.size() && EstNombre(ligne[colonneZ]))
                ecrire(champEle, ligne[colonneZ], true);
            OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
            OGR_G_SetPoint_2D(point, 0, longitude, latitude);
            // The feature takes ownership of the point here, so destroying the feature frees both.
            OGR_F_SetGeometryDirectly(objet, point);
        }
        const OGRErr resultat = OGR_L_CreateFeature(couche, objet);
        OGR_F_Destroy(objet);
        if (resultat != OGRERR_NONE) Echouer(chemin, "impossible d'écrire la ligne " + std::to_string(i));
    }
    // Closed by hand because a driver may write much of the file only at this moment, and its
    // errors appear then. The handle is set to null so that Jeu does not close it again.
    GDALClose(jeu.h);
    jeu.h = nullptr;
    if (CPLGetLastErrorType() >= CE_Failure)
        Echouer(chemin, std::string("écriture interrompue : ") + CPLGetLastErrorMsg());
}

std::vector<std::string> Feuilles(const std::string& chemin) {
    SilenceGdal silence;
    Jeu jeu;
    Ouvrir(chemin, jeu);
    std::vector<std::string> noms;
    // The index k is also the number Lire expects as feuille, so this order must not be changed.
    for (int k = 0; k < GDALDatasetGetLayerCount(jeu.h); ++k)
        noms.emplace_back(OGR_L_GetName(GDALDatasetGetLayer(jeu.h, k)));
    return noms;
}

TTableauListe Lire(const std::string& chemin, int feuille) {
    SilenceGdal silence;
    Jeu jeu;
    Ouvrir(chemin, jeu);
    TTableauListe tableau;
    // The driver that opened the file decides the route, not the extension.
    const char* pilote = GDALGetDriverShortName(GDALGetDatasetDriver(jeu.h));
    const std::string nomPilote = pilote ? pilote : "";
    const bool gpx = nomPilote == "GPX", kml = nomPilote == "KML" || nomPilote == "LIBKML";
    const int couches = GDALDatasetGetLayerCount(jeu.h);
    if (gpx) {
        // The waypoints, whatever the sheet asked for: routes and tracks are not caves.
        OGRLayerH points = GDALDatasetGetLayerByName(jeu.h, "waypoints");
        // A missing waypoints layer leaves the table empty, so it ends in the same message as an
        // empty one.
        if (points) tableau = LirePoints(points, true);
        if (tableau.Lignes.empty()) Echouer(chemin, "ce fichier GPX ne contient aucun point (waypoint)");
        return tableau;
    }
    // A spreadsheet whose sheets are all empty shows no layer at all.
    if (couches == 0) Echouer(chemin, "la feuille est vide : aucune ligne à lire");
    if (feuille < 0 || feuille >= couches) Echouer(chemin, "la feuille demandée n'existe pas");
    if (kml) {
        tableau = LirePoints(GDALDatasetGetLayer(jeu.h, feuille), false);
        if (tableau.Lignes.empty()) Echouer(chemin, "ce fichier KML ne contient aucun point");
        return tableau;
    }
    return LireCellules(GDALDatasetGetLayer(jeu.h, feuille));
}

// The initialisers follow the order of the fields in TFonctionsOgr. The table has static storage,
// so the address handed out stays valid while the library is loaded.
const TFonctionsOgr Fonctions{Feuilles, Lire, EcrireOgr};
}  // namespace

// The program finds this function by the text in PointEntreeOgr; renaming one without the other
// would break the loading.
POINT_ENTREE_BIBLIOTHEQUE const TFonctionsOgr* FonctionsOgrListe() { return &Fonctions; }
