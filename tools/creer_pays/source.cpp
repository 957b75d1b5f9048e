#include "source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include "runtime/erreurs.h"

namespace {

// GDAL's own messages stay quiet while the tool works; the last one is kept for the tool's message, quoted
// as GDAL's own words since GDAL writes them in English.
struct ErreursGdalSilencieuses {
    ErreursGdalSilencieuses() {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~ErreursGdalSilencieuses() { CPLPopErrorHandler(); }
    static std::string Derniere() {
        const char* message = CPLGetLastErrorMsg();
        std::string texte = message ? message : "";
        while (!texte.empty() && (texte.back() == '.' || texte.back() == '\n' || texte.back() == ' ')) texte.pop_back();
        return texte.empty() ? std::string() : " (GDAL : " + texte + ")";
    }
};

struct FermerJeu {
    void operator()(void* jeu) const { GDALClose(static_cast<GDALDatasetH>(jeu)); }
};
using Jeu = std::unique_ptr<void, FermerJeu>;

struct LibererOptionsWarp {
    void operator()(GDALWarpAppOptions* options) const { GDALWarpAppOptionsFree(options); }
};

}  // namespace

namespace {

// A system given by the user: an EPSG code alone ("2154"), any definition GDAL knows ("EPSG:2154"), or a
// name of the --systeme list; its WKT, or an Erreur saying what is expected.
std::string WktDe(const std::string& texte, const char* role, bool projete) {
    std::string definition = texte;
    if (!texte.empty() && texte.find_first_not_of("0123456789") == std::string::npos) definition = "EPSG:" + texte;
    OGRSpatialReference srs;
    if (srs.SetFromUserInput(definition.c_str()) != OGRERR_NONE || (projete && !srs.IsProjected()))
        throw Erreur(std::string(role) + " incorrect « " + texte + " »" + ErreursGdalSilencieuses::Derniere());
    char* wkt = nullptr;
    const char* optionsWkt[] = {"FORMAT=WKT2_2019", nullptr};
    if (srs.exportToWkt(&wkt, optionsWkt) != OGRERR_NONE || !wkt) {
        CPLFree(wkt);
        throw Erreur(std::string(role) + " incorrect « " + texte + " »");
    }
    std::string resultat = wkt;
    CPLFree(wkt);
    return resultat;
}

std::string NomSysteme(const OGRSpatialReference& srs) {
    const char* nom = srs.GetName();
    return nom && *nom ? nom : "sans nom";
}

bool EstDossier(const std::string& chemin) {
    VSIStatBufL etat;
    return VSIStatExL(chemin.c_str(), &etat, VSI_STAT_NATURE_FLAG) == 0 && VSI_ISDIR(etat.st_mode);
}

// Pixel sizes equal but for the rounding of their text in the files.
bool MemePas(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

std::string Pas(double x) {
    char texte[40];
    std::snprintf(texte, sizeof texte, "%.10g", x);
    return texte;
}

}  // namespace

SourceAltitudes::SourceAltitudes(const std::vector<std::string>& chemins, const std::string& crsSource,
                                 const std::string& crsCible, Reechantillonnage echantillonnage, double ecartMetres)
    : echantillonnage_(echantillonnage), ecartMetres_(ecartMetres) {
    GDALAllRegister();
    // The block cache holds what the windows of the grid read, not the whole of many sources.
    if (!CPLGetConfigOption("GDAL_CACHEMAX", nullptr)) GDALSetCacheMax64(int64_t{64} << 20);
    ErreursGdalSilencieuses silence;
    wktCible_ = WktDe(crsCible, "Système cible", true);
    const std::string wktDonne = crsSource.empty() ? std::string() : WktDe(crsSource, "Système des sources", false);
    if (chemins.empty()) throw Erreur("Aucune source donnée");

    // Files as given; a folder gives every file in it that GDAL opens as a raster, in name order.
    std::vector<Jeu> jeux;
    std::vector<std::string> noms;
    auto ouvrir = [](const std::string& chemin) {
        return Jeu(GDALOpenEx(chemin.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr,
                              nullptr, nullptr));
    };
    for (const std::string& chemin : chemins) {
        if (EstDossier(chemin)) {
            char** liste = VSIReadDir(chemin.c_str());
            std::vector<std::string> fichiers;
            for (char** n = liste; n && *n; ++n) fichiers.emplace_back(*n);
            CSLDestroy(liste);
            std::sort(fichiers.begin(), fichiers.end());
            const size_t avant = jeux.size();
            for (const std::string& f : fichiers) {
                if (f == "." || f == "..") continue;
                const std::string plein = chemin + (chemin.ends_with('/') ? "" : "/") + f;
                VSIStatBufL etat;
                if (VSIStatExL(plein.c_str(), &etat, VSI_STAT_NATURE_FLAG) != 0 || VSI_ISDIR(etat.st_mode)) continue;
                Jeu jeu = ouvrir(plein);
                CPLErrorReset();
                if (!jeu || GDALGetRasterCount(jeu.get()) < 1) continue;
                jeux.push_back(std::move(jeu));
                noms.push_back(plein);
            }
            if (jeux.size() == avant)
                throw Erreur("Le dossier « " + chemin + " » ne contient aucun raster que GDAL sait lire");
            continue;
        }
        Jeu jeu = ouvrir(chemin);
        if (!jeu) {
            // GDAL's virtual paths (/vsizip/, /vsimem/, ...) are looked up as GDAL sees them.
            const std::string raison = ErreursGdalSilencieuses::Derniere();
            VSIStatBufL etat;
            if (VSIStatExL(chemin.c_str(), &etat, VSI_STAT_EXISTS_FLAG) != 0)
                throw Erreur("La source « " + chemin + " » est introuvable");
            throw Erreur("La source « " + chemin + " » n'est pas un raster que GDAL sait lire" + raison);
        }
        jeux.push_back(std::move(jeu));
        noms.push_back(chemin);
    }

    // Every raster georeferenced, in one system and at one pixel size, so that one mosaic holds them as they are.
    OGRSpatialReference premier;
    double pasPremier[2] = {0, 0};
    for (size_t k = 0; k < jeux.size(); ++k) {
        GDALDatasetH h = jeux[k].get();
        const std::string source = "La source « " + noms[k] + " »";
        if (GDALGetRasterCount(h) < 1) throw Erreur(source + " ne contient aucune bande");
        double t[6];
        if (GDALGetGeoTransform(h, t) != CE_None) throw Erreur(source + " n'est pas géoréférencée");
        if (jeux.size() > 1 && (t[2] != 0 || t[4] != 0))
            throw Erreur(source + " est tournée par rapport à ses axes ; une mosaïque ne peut assembler que des "
                                  "rasters orientés vers le nord");
        OGRSpatialReference srs;
        DescriptionSource d;
        const OGRSpatialReferenceH propre = GDALGetSpatialRef(h);
        if (propre && !OGRSpatialReference::FromHandle(propre)->IsEmpty()) {
            srs = *OGRSpatialReference::FromHandle(propre);
        } else if (!wktDonne.empty()) {
            srs.importFromWkt(wktDonne.c_str());
            d.SystemeDonne = true;
        } else {
            throw Erreur(source + " n'a pas de système de coordonnées ; donnez celui des sources avec "
                                  "--systeme-source (un code EPSG, par exemple 2154 pour Lambert 93, ou un nom de "
                                  "la liste de --systeme)");
        }
        d.Chemin = noms[k];
        d.Largeur = GDALGetRasterXSize(h), d.Hauteur = GDALGetRasterYSize(h);
        d.PasX = std::hypot(t[1], t[4]), d.PasY = std::hypot(t[2], t[5]);
        d.Systeme = NomSysteme(srs);
        Emprise e{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (double p : {0.0, double(d.Largeur)})
            for (double l : {0.0, double(d.Hauteur)}) {
                const double x = t[0] + p * t[1] + l * t[2], y = t[3] + p * t[4] + l * t[5];
                e.XMin = std::min(e.XMin, x), e.XMax = std::max(e.XMax, x);
                e.YMin = std::min(e.YMin, y), e.YMax = std::max(e.YMax, y);
            }
        if (k == 0) {
            premier = srs;
            pasPremier[0] = d.PasX, pasPremier[1] = d.PasY;
            char* wkt = nullptr;
            const char* optionsWkt[] = {"FORMAT=WKT2_2019", nullptr};
            if (srs.exportToWkt(&wkt, optionsWkt) != OGRERR_NONE || !wkt) {
                CPLFree(wkt);
                throw Erreur(source + " a un système de coordonnées que GDAL ne sait pas décrire");
            }
            wktSource_ = wkt;
            CPLFree(wkt);
        } else {
            const char* critere[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT", nullptr};
            if (!srs.IsSame(&premier, critere))
                throw Erreur("Les sources « " + noms[0] + " » (" + sources_[0].Systeme + ") et « " + noms[k] + " » (" +
                             d.Systeme + ") ne sont pas dans le même système de coordonnées ; une mosaïque ne peut "
                             "assembler que des sources d'un même système");
            if (!MemePas(d.PasX, pasPremier[0]) || !MemePas(d.PasY, pasPremier[1]))
                throw Erreur("Les sources « " + noms[0] + " » (pixels de " + Pas(pasPremier[0]) + " × " +
                             Pas(pasPremier[1]) + ") et « " + noms[k] + " » (pixels de " + Pas(d.PasX) + " × " +
                             Pas(d.PasY) + ") n'ont pas le même pas ; une mosaïque ne peut assembler que des sources "
                             "d'un même pas");
        }
        sources_.push_back(d);
        emprisesSources_.push_back(e);
    }
    chemin_ = noms[0];

    if (jeux.size() == 1) {
        jeu_ = jeux[0].release();
        return;
    }
    // A mosaic takes one type of value: sources that differ (ASCII grids are whole numbers or decimals, file
    // by file) are each seen through a virtual copy in double precision.
    bool typesMelanges = false;
    for (const Jeu& j : jeux)
        typesMelanges |= GDALGetRasterDataType(GDALGetRasterBand(j.get(), 1)) !=
                         GDALGetRasterDataType(GDALGetRasterBand(jeux[0].get(), 1));
    if (typesMelanges) {
        const char* argumentsCopie[] = {"-of", "VRT", "-ot", "Float64", "-b", "1", "-q", nullptr};
        GDALTranslateOptions* options = GDALTranslateOptionsNew(const_cast<char**>(argumentsCopie), nullptr);
        for (size_t k = 0; k < jeux.size(); ++k) {
            Jeu copie(GDALTranslate("", jeux[k].get(), options, nullptr));
            if (!copie) {
                GDALTranslateOptionsFree(options);
                throw Erreur("La source « " + noms[k] + " » n'a pas pu être lue en nombres réels" +
                             ErreursGdalSilencieuses::Derniere());
            }
            jeuxSources_.push_back(jeux[k].release());
            jeux[k] = std::move(copie);
        }
        GDALTranslateOptionsFree(options);
    }
    // The systems have been compared above: the mosaic takes the first one's, whether a file or the user gave it.
    std::vector<GDALDatasetH> handles;
    for (const Jeu& j : jeux) handles.push_back(j.get());
    std::vector<const char*> arguments = {"-a_srs", wktSource_.c_str(), "-allow_projection_difference", "-strict",
                                          "-q", nullptr};
    GDALBuildVRTOptions* options = GDALBuildVRTOptionsNew(const_cast<char**>(arguments.data()), nullptr);
    int echec = 0;
    GDALDatasetH mosaique =
        GDALBuildVRT("", int(handles.size()), handles.data(), nullptr, options, &echec);
    GDALBuildVRTOptionsFree(options);
    if (!mosaique || echec) {
        if (mosaique) GDALClose(mosaique);
        throw Erreur("La mosaïque des " + std::to_string(handles.size()) + " sources n'a pas pu être faite" +
                     ErreursGdalSilencieuses::Derniere());
    }
    jeu_ = mosaique;
    chemin_ = "mosaïque de " + std::to_string(handles.size()) + " sources";
    // The mosaic reads the rasters it was given: they stay open as long as it does.
    for (Jeu& j : jeux) jeuxSources_.push_back(j.release());
}

SourceAltitudes::~SourceAltitudes() {
    if (jeu_) GDALClose(static_cast<GDALDatasetH>(jeu_));
    // The virtual copies before the files they read.
    for (auto j = jeuxSources_.rbegin(); j != jeuxSources_.rend(); ++j) GDALClose(static_cast<GDALDatasetH>(*j));
}

namespace {

Emprise Projeter(const std::string& wktSource, const std::string& wktCible, const Emprise& e, const std::string& nom) {
    OGRSpatialReference source, cible;
    source.importFromWkt(wktSource.c_str());
    cible.importFromWkt(wktCible.c_str());
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    cible.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> vers(OGRCreateCoordinateTransformation(&source, &cible));
    Emprise r;
    if (!vers || !vers->TransformBounds(e.XMin, e.YMin, e.XMax, e.YMax, &r.XMin, &r.YMin, &r.XMax, &r.YMax, 21))
        throw Erreur("L'emprise de la source « " + nom + " » ne peut pas être projetée dans le système cible" +
                     ErreursGdalSilencieuses::Derniere());
    return r;
}

}  // namespace

Emprise SourceAltitudes::EmpriseCible() const {
    ErreursGdalSilencieuses silence;
    GDALDatasetH h = static_cast<GDALDatasetH>(jeu_);
    double t[6];
    GDALGetGeoTransform(h, t);
    const double largeur = GDALGetRasterXSize(h), hauteur = GDALGetRasterYSize(h);

    // The raster's bounds in its own system, from its four corners (a rotated raster included).
    Emprise e{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double p : {0.0, largeur})
        for (double l : {0.0, hauteur}) {
            const double x = t[0] + p * t[1] + l * t[2], y = t[3] + p * t[4] + l * t[5];
            e.XMin = std::min(e.XMin, x), e.XMax = std::max(e.XMax, x);
            e.YMin = std::min(e.YMin, y), e.YMax = std::max(e.YMax, y);
        }
    return Projeter(wktSource_, wktCible_, e, chemin_);
}

int SourceAltitudes::DallesAtteintes(const GrillePays& g) const {
    ErreursGdalSilencieuses silence;
    std::vector<bool> atteinte(size_t(g.NbColonnes) * g.NbLignes, false);
    const double cote = double(g.Pas) * CoteCarre;
    for (size_t k = 0; k < emprisesSources_.size(); ++k) {
        const Emprise e = Projeter(wktSource_, wktCible_, emprisesSources_[k], sources_[k].Chemin);
        // The tiles whose points from XMin + 256 c Pas to XMin + (256 c + 255) Pas meet the extent.
        auto premiere = [&](double v, int32_t origine, int n) {
            return std::clamp(int(std::floor((v - origine) / cote)), 0, n - 1);
        };
        const int c0 = premiere(e.XMin, g.XMin, g.NbColonnes), c1 = premiere(e.XMax, g.XMin, g.NbColonnes);
        const int r0 = premiere(e.YMin, g.YMin, g.NbLignes), r1 = premiere(e.YMax, g.YMin, g.NbLignes);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) atteinte[size_t(r) * g.NbColonnes + c] = true;
    }
    return int(std::count(atteinte.begin(), atteinte.end(), true));
}

std::vector<double> SourceAltitudes::Echantillonner(const GrillePays& g, int i0, int j0, int nx, int ny) const {
    ErreursGdalSilencieuses silence;
    GDALDriverH memoire = GDALGetDriverByName("MEM");
    Jeu destination(GDALCreate(memoire, "", nx, ny, 1, GDT_Float64, nullptr));
    if (!destination) throw Erreur("Mémoire insuffisante pour la reprojection" + ErreursGdalSilencieuses::Derniere());
    GDALDatasetH d = destination.get();

    // Grid points are sample points: pixel centres sit on them. Raster row 0 holds the largest Y.
    const double pas = g.Pas;
    const double xPremier = g.XMin + double(i0) * pas, yDernier = g.YMin + double(j0 + ny - 1) * pas;
    double transformation[6] = {xPremier - pas / 2, pas, 0, yDernier + pas / 2, 0, -pas};
    GDALSetGeoTransform(d, transformation);
    GDALSetProjection(d, wktCible_.c_str());
    GDALRasterBandH bande = GDALGetRasterBand(d, 1);
    const double absent = std::numeric_limits<double>::quiet_NaN();
    GDALSetRasterNoDataValue(bande, absent);

    // GDAL's threshold of approximation is in source pixels: the allowed error over the source pixels' mean
    // size in the target system; 0 for the exact transformation.
    std::string seuil = "0";
    if (ecartMetres_ > 0) {
        GDALDatasetH h = static_cast<GDALDatasetH>(jeu_);
        const Emprise e = EmpriseCible();
        const double pixel =
            std::min((e.XMax - e.XMin) / GDALGetRasterXSize(h), (e.YMax - e.YMin) / GDALGetRasterYSize(h));
        char texte[40];
        std::snprintf(texte, sizeof texte, "%.9g", ecartMetres_ / pixel);
        seuil = texte;
    }
    // A bilinear kernel of fixed size, so that a grid point gets the same value whatever window it is computed
    // in and whatever the ratio of the steps; the average takes its cell from the destination pixel itself.
    const bool moyenne = echantillonnage_ == Reechantillonnage::Moyenne;
    std::vector<const char*> arguments = {"-r",  moyenne ? "average" : "bilinear", "-dstnodata", "nan",
                                          "-et", seuil.c_str(), "-wo", "INIT_DEST=NO_DATA", "-q",
                                          "-s_srs", wktSource_.c_str()};
    if (!moyenne) arguments.insert(arguments.end(), {"-wo", "XSCALE=1", "-wo", "YSCALE=1"});
    // The warper's worker threads: every core unless GDAL's own GDAL_NUM_THREADS says otherwise. Each thread
    // computes whole rows of the window, so the values are the same whatever their number.
    const std::string fils = std::string("NUM_THREADS=") + CPLGetConfigOption("GDAL_NUM_THREADS", "ALL_CPUS");
    arguments.insert(arguments.end(), {"-wo", fils.c_str()});
    arguments.push_back(nullptr);
    std::unique_ptr<GDALWarpAppOptions, LibererOptionsWarp> options(
        GDALWarpAppOptionsNew(const_cast<char**>(arguments.data()), nullptr));
    GDALDatasetH sources[] = {static_cast<GDALDatasetH>(jeu_)};
    int echec = 0;
    GDALDatasetH resultat = GDALWarp(nullptr, d, 1, sources, options.get(), &echec);
    if (!resultat || echec)
        throw Erreur("La reprojection de la source « " + chemin_ + " » a échoué" + ErreursGdalSilencieuses::Derniere());

    std::vector<double> brut(size_t(nx) * ny);
    if (GDALRasterIO(bande, GF_Read, 0, 0, nx, ny, brut.data(), nx, ny, GDT_Float64, 0, 0) != CE_None)
        throw Erreur("La reprojection de la source « " + chemin_ + " » a échoué" + ErreursGdalSilencieuses::Derniere());
    std::vector<double> valeurs(brut.size());
    for (int l = 0; l < ny; ++l)
        std::copy_n(brut.begin() + size_t(l) * nx, nx, valeurs.begin() + size_t(ny - 1 - l) * nx);
    return valeurs;
}
