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
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include "runtime/erreurs.h"

namespace {

// GDAL's own messages stay quiet while the tool works; the last one is kept for the tool's message.
struct ErreursGdalSilencieuses {
    ErreursGdalSilencieuses() {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~ErreursGdalSilencieuses() { CPLPopErrorHandler(); }
    static std::string Derniere() {
        const char* message = CPLGetLastErrorMsg();
        return message && *message ? std::string(" : ") + message : std::string();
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

SourceAltitudes::SourceAltitudes(const std::string& chemin, const std::string& crsCible,
                                 Reechantillonnage echantillonnage, double ecartMetres)
    : chemin_(chemin), echantillonnage_(echantillonnage), ecartMetres_(ecartMetres) {
    GDALAllRegister();
    ErreursGdalSilencieuses silence;

    OGRSpatialReference cible;
    if (cible.SetFromUserInput(crsCible.c_str()) != OGRERR_NONE || !cible.IsProjected())
        throw Erreur("Système cible incorrect « " + crsCible + " »" + ErreursGdalSilencieuses::Derniere());
    char* wkt = nullptr;
    const char* optionsWkt[] = {"FORMAT=WKT2_2019", nullptr};
    if (cible.exportToWkt(&wkt, optionsWkt) != OGRERR_NONE || !wkt) {
        CPLFree(wkt);
        throw Erreur("Système cible incorrect « " + crsCible + " »");
    }
    wktCible_ = wkt;
    CPLFree(wkt);

    const std::string source = "La source « " + chemin + " »";
    Jeu jeu(GDALOpenEx(chemin.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr,
                       nullptr));
    if (!jeu) {
        // GDAL's virtual paths (/vsizip/, /vsimem/, ...) are looked up as GDAL sees them.
        const std::string raison = ErreursGdalSilencieuses::Derniere();
        VSIStatBufL etat;
        if (VSIStatExL(chemin.c_str(), &etat, VSI_STAT_EXISTS_FLAG) != 0) throw Erreur(source + " est introuvable");
        throw Erreur(source + " n'est pas un raster que GDAL sait lire" + raison);
    }
    GDALDatasetH h = jeu.get();
    if (GDALGetRasterCount(h) < 1) throw Erreur(source + " ne contient aucune bande");
    double transformation[6];
    if (GDALGetGeoTransform(h, transformation) != CE_None) throw Erreur(source + " n'est pas géoréférencée");
    const OGRSpatialReferenceH srs = GDALGetSpatialRef(h);
    if (!srs || OGRSpatialReference::FromHandle(srs)->IsEmpty())
        throw Erreur(source + " n'a pas de système de coordonnées ; attribuez-lui le sien, par exemple avec "
                              "gdal_edit.py -a_srs");
    jeu_ = jeu.release();
}

SourceAltitudes::~SourceAltitudes() {
    if (jeu_) GDALClose(static_cast<GDALDatasetH>(jeu_));
}

Emprise SourceAltitudes::EmpriseCible() const {
    ErreursGdalSilencieuses silence;
    GDALDatasetH h = static_cast<GDALDatasetH>(jeu_);
    double t[6];
    GDALGetGeoTransform(h, t);
    const double largeur = GDALGetRasterXSize(h), hauteur = GDALGetRasterYSize(h);

    // The raster's bounds in its own system, from its four corners (a rotated raster included).
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin, xmax = -xmin, ymax = -xmin;
    for (double p : {0.0, largeur})
        for (double l : {0.0, hauteur}) {
            const double x = t[0] + p * t[1] + l * t[2], y = t[3] + p * t[4] + l * t[5];
            xmin = std::min(xmin, x), xmax = std::max(xmax, x);
            ymin = std::min(ymin, y), ymax = std::max(ymax, y);
        }

    OGRSpatialReference source(*OGRSpatialReference::FromHandle(GDALGetSpatialRef(h)));
    OGRSpatialReference cible;
    cible.importFromWkt(wktCible_.c_str());
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    cible.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> vers(OGRCreateCoordinateTransformation(&source, &cible));
    Emprise e;
    if (!vers || !vers->TransformBounds(xmin, ymin, xmax, ymax, &e.XMin, &e.YMin, &e.XMax, &e.YMax, 21))
        throw Erreur("L'emprise de la source « " + chemin_ + " » ne peut pas être projetée dans le système cible" +
                     ErreursGdalSilencieuses::Derniere());
    return e;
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
                                          "-et", seuil.c_str(), "-wo", "INIT_DEST=NO_DATA", "-q"};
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
