#include "moteur.h"

#include <proj.h>
#include <proj_experimental.h>

#include <cmath>
#include <numbers>
#include <string_view>

#include "definition.h"
#include "platform/bibliotheque.h"
#include "platform/fichiers.h"
#include "platform/natif.h"
#include "runtime/erreurs.h"
#include "unites.h"

namespace convertisseur {

namespace {

struct DetruirePj {
    void operator()(PJ* objet) const { proj_destroy(objet); }
};
using Pj = std::unique_ptr<PJ, DetruirePj>;

struct DetruireContexte {
    void operator()(PJ_CONTEXT* contexte) const { proj_context_destroy(contexte); }
};

constexpr double DegresParRadian = 180.0 / std::numbers::pi;
// Projected coordinates beyond this many metres lie outside every projection's useful domain, though the
// formulas may still give numbers there (a cone's apex side, a value typed in the wrong unit).
constexpr double MetresMax = 1e8;
// Transformations kept at most; beyond, the cache starts again (the program names only a handful).
constexpr std::size_t NbTransformationsMax = 256;

// What a conversion needs to know of one end besides its CRS, once PROJ's axes are in visualisation order
// (longitude or easting first).
struct Extremite {
    bool Geographique = false;
    double FacteurEst = 1, FacteurNord = 1;  // degrees (geographic) or metres (projected) per CRS unit
    double MeridienDegres = 0;               // the CRS's prime meridian, east of Greenwich
};

struct Transformation {
    Extremite Source, Destination;
    std::vector<Pj> Etapes;
};

// Geodetic CRSs whose longitudes count from another meridian than Greenwich, and their Greenwich twin of the
// same datum. PROJ's database holds a direct Helmert operation from NTF (Paris) to WGS 84 that hides the NTF
// grid; going through NTF makes these systems take the same datum shift as the NTF-based ones.
struct Jumeau {
    std::string_view Geodesique, Greenwich;
};
constexpr Jumeau JumeauxGreenwich[] = {{"EPSG:4807", "EPSG:4275"}};

struct DatumConnu {
    Datum Nom;
    const char* Crs;
};
constexpr DatumConnu DatumsConnus[] = {
    {Datum::NTF, "EPSG:4275"}, {Datum::RGF93, "EPSG:4171"}, {Datum::WGS84, "EPSG:4326"}};
// Largest difference between the definition's axes and the datum's ellipsoid: the semi-minor axis comes with
// two decimals from the eccentricity, well inside this.
constexpr double ToleranceAxes = 0.5;

}  // namespace

struct Moteur::Etat {
    std::unique_ptr<PJ_CONTEXT, DetruireContexte> Contexte{proj_context_create()};
    std::map<std::string, SystemeListe, std::less<>> Table;
    std::map<std::pair<std::string, std::string>, Transformation> Cache;

    // PROJ's data beside the library, when it has its own copy, so that no environment variable is needed.
    Etat() {
        const std::string dossier = DossierDuModule();
        if (!dossier.empty() && FichierExiste(dossier + SeparateurChemin + "proj.db")) {
            const char* chemins[] = {dossier.c_str()};
            proj_context_set_search_paths(Ctx(), 1, chemins);
        }
    }

    PJ_CONTEXT* Ctx() { return Contexte.get(); }

    [[noreturn]] void LeverProj(const std::string& quoi) {
        int code = proj_context_errno(Ctx());
        const char* texte = code != 0 ? proj_context_errno_string(Ctx(), code) : nullptr;
        throw Erreur(quoi + (texte != nullptr ? std::string(" : ") + texte : std::string()));
    }

    Pj Verifie(PJ* objet, const std::string& quoi) {
        if (objet == nullptr) LeverProj(quoi);
        return Pj(objet);
    }

    // The CRS itself, or the source CRS of a CRS bound to WGS 84 by a PROJ string's +towgs84.
    Pj Principal(const PJ* crs) {
        if (proj_get_type(crs) == PJ_TYPE_BOUND_CRS) return Verifie(proj_get_source_crs(Ctx(), crs), "CRS lié");
        return Verifie(proj_clone(Ctx(), crs), "copie du CRS");
    }

    Extremite Decrire(const PJ* crs, char type) {
        Pj principal = Principal(crs);
        PJ_TYPE genre = proj_get_type(principal.get());
        Extremite extremite;
        extremite.Geographique = genre == PJ_TYPE_GEOGRAPHIC_2D_CRS;
        if (!extremite.Geographique && genre != PJ_TYPE_PROJECTED_CRS)
            throw Erreur("système ni géographique à deux dimensions ni projeté");
        if (extremite.Geographique != (type == '0'))
            throw Erreur(extremite.Geographique ? "système géographique d'un type projeté"
                                                : "système projeté du type géographique 0");
        Pj repere = Verifie(proj_crs_get_coordinate_system(Ctx(), principal.get()), "axes du système");
        if (proj_cs_get_axis_count(Ctx(), repere.get()) != 2) throw Erreur("le système n'a pas deux axes");
        bool est = false, nord = false;
        for (int i = 0; i < 2; ++i) {
            const char* direction = nullptr;
            double facteur = 0;
            if (!proj_cs_get_axis_info(Ctx(), repere.get(), i, nullptr, nullptr, &direction, &facteur, nullptr,
                                       nullptr, nullptr) ||
                direction == nullptr || !(facteur > 0))
                throw Erreur("axe illisible");
            double parUnite = extremite.Geographique ? facteur * DegresParRadian : facteur;
            std::string_view sens(direction);
            if (sens == "east" && !est) { est = true; extremite.FacteurEst = parUnite; }
            else if (sens == "north" && !nord) { nord = true; extremite.FacteurNord = parUnite; }
            else throw Erreur("axes autres qu'est et nord");
        }
        if (extremite.Geographique) {
            Pj meridien = Verifie(proj_get_prime_meridian(Ctx(), principal.get()), "méridien d'origine");
            double longitude = 0, facteur = 0;
            if (!proj_prime_meridian_get_parameters(Ctx(), meridien.get(), &longitude, &facteur, nullptr))
                throw Erreur("méridien d'origine illisible");
            extremite.MeridienDegres = longitude * facteur * DegresParRadian;
        }
        return extremite;
    }

    Pj CrsDefinition(const DefinitionLambert& definition) {
        // The named datum when the definition's ellipsoid is its own; otherwise the known datum whose
        // ellipsoid the axes describe (the program always names NTF).
        Pj base;
        auto convient = [&](const DatumConnu& datum) {
            Pj crs = Verifie(proj_create(Ctx(), datum.Crs), datum.Crs);
            Pj ellipsoide = Verifie(proj_get_ellipsoid(Ctx(), crs.get()), "ellipsoïde");
            double a = 0, b = 0, inverse = 0;
            int calcule = 0;
            if (!proj_ellipsoid_get_parameters(Ctx(), ellipsoide.get(), &a, &b, &calcule, &inverse)) return false;
            if (std::fabs(a - definition.DemiGrandAxe) > ToleranceAxes ||
                std::fabs(b - definition.DemiPetitAxe) > ToleranceAxes)
                return false;
            base = std::move(crs);
            return true;
        };
        for (const DatumConnu& datum : DatumsConnus)
            if (datum.Nom == definition.DatumNomme && convient(datum)) break;
        for (const DatumConnu& datum : DatumsConnus)
            if (!base && datum.Nom != definition.DatumNomme) convient(datum);
        if (!base) throw Erreur("ellipsoïde de la définition inconnu");

        Pj conversion = Verifie(proj_create_conversion_lambert_conic_conformal_2sp(
                                    Ctx(), definition.LatitudeOrigine, definition.MeridienCentral,
                                    definition.Parallele1, definition.Parallele2, definition.FauxEst,
                                    definition.FauxNord, "degree", std::numbers::pi / 180.0, "metre", 1.0),
                                "projection de la définition");
        Pj repere = Verifie(proj_create_cartesian_2D_cs(Ctx(), PJ_CART2D_EASTING_NORTHING, "metre", 1.0), "axes");
        return Verifie(proj_create_projected_crs(Ctx(), "Modèle", base.get(), conversion.get(), repere.get()),
                       "système de la définition");
    }

    Pj CrsNomme(const SystemeListe& systeme) {
        Pj crs = Verifie(proj_create(Ctx(), systeme.Crs.c_str()), "CRS « " + systeme.Crs + " » inconnu");
        if (!proj_is_crs(crs.get())) throw Erreur("« " + systeme.Crs + " » n'est pas un système de coordonnées");
        return crs;
    }

    // The CRS of a name and its type digit.
    std::pair<Pj, char> Crs(const std::string& nom) {
        if (EstDefinition(nom)) return {CrsDefinition(LireDefinition(nom)), '4'};
        auto trouve = Table.find(nom);
        if (trouve == Table.end()) throw Erreur("système « " + nom + " » inconnu");
        return {CrsNomme(trouve->second), trouve->second.Type};
    }

    std::string IdentifiantGeodesique(const PJ* crs) {
        Pj principal = Principal(crs);
        Pj geodesique(proj_crs_get_geodetic_crs(Ctx(), principal.get()));
        if (!geodesique) return {};
        const char* autorite = proj_get_id_auth_name(geodesique.get(), 0);
        const char* code = proj_get_id_code(geodesique.get(), 0);
        if (autorite == nullptr || code == nullptr) return {};
        return std::string(autorite) + ":" + code;
    }

    const char* JumeauDe(const std::string& geodesique) {
        for (const Jumeau& jumeau : JumeauxGreenwich)
            if (jumeau.Geodesique == geodesique) return jumeau.Greenwich.data();
        return nullptr;
    }

    Pj Etape(const PJ* depart, const PJ* arrivee) {
        Pj operation = Verifie(proj_create_crs_to_crs_from_pj(Ctx(), depart, arrivee, nullptr, nullptr),
                               "pas de transformation entre les deux systèmes");
        return Verifie(proj_normalize_for_visualization(Ctx(), operation.get()), "ordre des axes");
    }

    Transformation Creer(const std::string& source, const std::string& destination) {
        auto [crsSource, typeSource] = Crs(source);
        auto [crsDestination, typeDestination] = Crs(destination);
        Transformation transformation{Decrire(crsSource.get(), typeSource),
                                      Decrire(crsDestination.get(), typeDestination), {}};

        std::string geoSource = IdentifiantGeodesique(crsSource.get());
        std::string geoDestination = IdentifiantGeodesique(crsDestination.get());
        Pj jumeauSource, jumeauDestination;
        if (geoSource != geoDestination) {
            if (const char* jumeau = JumeauDe(geoSource)) jumeauSource = Verifie(proj_create(Ctx(), jumeau), jumeau);
            if (const char* jumeau = JumeauDe(geoDestination))
                jumeauDestination = Verifie(proj_create(Ctx(), jumeau), jumeau);
        }
        const PJ* depart = jumeauSource ? jumeauSource.get() : crsSource.get();
        const PJ* arrivee = jumeauDestination ? jumeauDestination.get() : crsDestination.get();
        if (jumeauSource) transformation.Etapes.push_back(Etape(crsSource.get(), depart));
        transformation.Etapes.push_back(Etape(depart, arrivee));
        if (jumeauDestination) transformation.Etapes.push_back(Etape(arrivee, crsDestination.get()));
        return transformation;
    }
};

Moteur::Moteur() : etat_(std::make_unique<Etat>()) {
    if (!etat_->Contexte) throw Erreur("contexte PROJ");
    proj_log_level(etat_->Ctx(), PJ_LOG_NONE);
}

Moteur::~Moteur() {
    // Every PROJ object goes before its context.
    etat_->Cache.clear();
}

void Moteur::VerifierSysteme(const SystemeListe& systeme) {
    Pj crs = etat_->CrsNomme(systeme);
    etat_->Decrire(crs.get(), systeme.Type);
}

void Moteur::ChargerTable(std::vector<SystemeListe> systemes) {
    etat_->Cache.clear();
    etat_->Table.clear();
    for (SystemeListe& systeme : systemes) {
        std::string nom = systeme.Nom;
        etat_->Table.insert_or_assign(std::move(nom), std::move(systeme));
    }
}

namespace {

// Refuses a prime-meridian code out of range, and a unit that isn't of the end's kind: angular for a
// geographic system, metres or kilometres for a projected one.
void VerifierUnite(const Extremite& extremite, int32_t unite, int32_t origine) {
    if (!EstOrigineValide(origine)) throw Erreur("origine incorrecte");
    if (!(extremite.Geographique ? EstUniteAngulaire(unite) : EstUniteLineaire(unite)))
        throw Erreur("unité incorrecte");
}

// The point as PROJ takes it: longitude or easting first, in the CRS's units (unit and origin checked before).
std::pair<double, double> VersProj(const Extremite& extremite, double premiere, double seconde, int32_t unite,
                                   int32_t origine) {
    if (!std::isfinite(premiere) || !std::isfinite(seconde)) throw Erreur("coordonnée non finie");
    if (extremite.Geographique) {
        std::optional<double> latitude = AngleVersDegres(premiere, unite);
        std::optional<double> longitude = AngleVersDegres(seconde, unite);
        if (!latitude || !longitude || std::fabs(*latitude) > 90 || std::fabs(*longitude) > 540)
            throw Erreur("angle incorrect");
        double longitudeCrs = *longitude + DecalageOrigine(origine) - extremite.MeridienDegres;
        return {longitudeCrs / extremite.FacteurEst, *latitude / extremite.FacteurNord};
    }
    double est = LongueurVersMetres(premiere, unite), nord = LongueurVersMetres(seconde, unite);
    if (std::fabs(est) > MetresMax || std::fabs(nord) > MetresMax) throw Erreur("coordonnée hors domaine");
    return {est / extremite.FacteurEst, nord / extremite.FacteurNord};
}

// The point from PROJ's output in the unit and from the origin asked for (both checked before).
std::pair<double, double> DepuisProj(const Extremite& extremite, double est, double nord, int32_t unite,
                                     int32_t origine) {
    if (extremite.Geographique) {
        double longitude = est * extremite.FacteurEst + extremite.MeridienDegres - DecalageOrigine(origine);
        if (longitude > 180) longitude -= 360;
        if (longitude < -180) longitude += 360;
        return {DegresVersAngle(nord * extremite.FacteurNord, unite), DegresVersAngle(longitude, unite)};
    }
    double metresEst = est * extremite.FacteurEst, metresNord = nord * extremite.FacteurNord;
    if (std::fabs(metresEst) > MetresMax || std::fabs(metresNord) > MetresMax) throw Erreur("résultat hors domaine");
    return {MetresVersLongueur(metresEst, unite), MetresVersLongueur(metresNord, unite)};
}

}  // namespace

std::pair<double, double> Moteur::Convertir(double premiere, double seconde, const std::string& source,
                                            int32_t uniteSource, int32_t origineSource,
                                            const std::string& destination, int32_t uniteDestination,
                                            int32_t origineDestination) {
    auto cle = std::make_pair(source, destination);
    auto trouve = etat_->Cache.find(cle);
    if (trouve == etat_->Cache.end()) {
        Transformation transformation = etat_->Creer(source, destination);
        if (etat_->Cache.size() >= NbTransformationsMax) etat_->Cache.clear();
        trouve = etat_->Cache.emplace(std::move(cle), std::move(transformation)).first;
    }
    const Transformation& transformation = trouve->second;
    VerifierUnite(transformation.Source, uniteSource, origineSource);
    VerifierUnite(transformation.Destination, uniteDestination, origineDestination);

    auto [x, y] = VersProj(transformation.Source, premiere, seconde, uniteSource, origineSource);
    PJ_COORD point = proj_coord(x, y, 0, HUGE_VAL);
    for (const Pj& etape : transformation.Etapes) {
        // A point that no operation covers comes back as HUGE_VAL.
        point = proj_trans(etape.get(), PJ_FWD, point);
        if (!std::isfinite(point.xy.x) || !std::isfinite(point.xy.y))
            throw Erreur("point hors du domaine de la transformation");
    }
    auto resultat = DepuisProj(transformation.Destination, point.xy.x, point.xy.y, uniteDestination,
                               origineDestination);
    if (!std::isfinite(resultat.first) || !std::isfinite(resultat.second)) throw Erreur("résultat non fini");
    return resultat;
}

Moteur& MoteurBibliotheque() {
    static Moteur moteur;
    return moteur;
}

}  // namespace convertisseur
