#include "liste/liste_cavites.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <optional>

#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/nombres_francais.h"
#include "runtime/texte.h"
#include "terrain/decodage_parallele.h"
#include "terrain/terrain_model.h"

namespace {

// Which tiles gave the altitude of a point inside the country, on the row: the first tile with a file (and
// whether tiles without one took part), or, when none has a file, the name the first one's file would have.
// A grid coordinate past the 64-bit range notes none.
void NoterDallesUtilisees(const TPays& pays, int32_t mode, const TPointModele& point, TResultatCavite& resultat) {
    const std::vector<TDalleDuPoint> dalles = DallesUtilisees(pays, mode, point);
    if (dalles.empty()) return;
    const auto presente = std::find_if(dalles.begin(), dalles.end(), [](const TDalleDuPoint& d) { return d.Presente; });
    if (presente == dalles.end()) {
        resultat.Statut = StatutVerification::DalleAbsente;
        resultat.Dalle = dalles.front().Nom;
        return;
    }
    resultat.Dalle = presente->Nom;
    resultat.PartielAbsente =
        std::any_of(dalles.begin(), dalles.end(), [](const TDalleDuPoint& d) { return !d.Presente; });
}

// The error the row would have with X and Y typed as given here, when that lands on a tile file within
// the limit.
std::optional<int32_t> ErreurCorrigee(TContexteRecherche& contexte, double X, double Y, const std::string& Z) {
    try {
        TPointModele point;
        VersModele(contexte, X, Y, point);
        if (!AltitudeModele(contexte, point)) return std::nullopt;
        TResultatCavite essai;
        NoterDallesUtilisees(*contexte.Pays, contexte.ModeAltitude, point, essai);
        if (essai.Statut == StatutVerification::DalleAbsente || essai.PartielAbsente) return std::nullopt;
        const int32_t erreur = Soustraire(point.Altitude, LireAltitudeFrancaise(Z).Valeur);
        if (std::abs(int64_t{erreur}) <= LimiteErreur) return erreur;
    } catch (const std::exception&) {
        // No hint from a correction that can't be checked.
    }
    return std::nullopt;
}

// What Y falls short of in Lambert II zone, against Lambert II étendu.
constexpr double DecalageLambertIIZone = 2000000;

// Notes on a row that is over 100 m off, or outside the country, the error it would have under each common
// mistake that brings it within the limit: X and Y swapped, and in the model's own system kilometres or
// Lambert II zone for étendu.
void NoterCorrections(TContexteRecherche& contexte, double X, double Y, const std::string& Z,
                      TResultatCavite& resultat) {
    if (const std::optional<int32_t> inversee = ErreurCorrigee(contexte, Y, X, Z)) {
        resultat.InversionXY = true;
        resultat.ErreurInversee = *inversee;
    }
    // Kilometres and the Lambert zone are mistakes against the model's own metres: identical mode only.
    if (contexte.Convertir) return;
    using C = TResultatCavite::TCorrection;
    if (std::abs(X) < 1e7 && std::abs(Y) < 1e7)
        if (const std::optional<int32_t> erreur = ErreurCorrigee(contexte, X * 1000, Y * 1000, Z))
            resultat.Corrections.push_back({C::Kilometres, *erreur, {}});
    if (Y >= 0 && Y < DecalageLambertIIZone)
        if (const std::optional<int32_t> erreur = ErreurCorrigee(contexte, X, Y + DecalageLambertIIZone, Z))
            resultat.Corrections.push_back({C::LambertIIZone, *erreur, {}});
    for (const TContexteRecherche::TAutreSysteme& systeme : contexte.AutresSystemes) {
        double x = X, y = Y;
        try {
            if (!systeme.VersModele || !systeme.VersModele(x, y)) continue;
        } catch (const std::exception&) {
            continue;
        }
        if (const std::optional<int32_t> erreur = ErreurCorrigee(contexte, x, y, Z))
            resultat.Corrections.push_back({C::AutreSysteme, *erreur, systeme.Nom});
    }
}

// The number a field holds, read by Lire, or the row's failure naming the field.
template <class T>
std::optional<T> LireChamp(T (*Lire)(std::string_view), const std::string& texte, char champ,
                           TResultatCavite& resultat) {
    try {
        return Lire(texte);
    } catch (const std::exception& erreur) {
        resultat.Statut = StatutVerification::NombreIllisible;
        resultat.Champ = champ;
        resultat.Detail = erreur.what();
        return std::nullopt;
    }
}

TResultatCavite VerifierCavite(const TLigneCavite& ligne, TContexteRecherche& contexte) {
    TResultatCavite resultat;
    resultat.Nom = ligne.Nom;
    resultat.GuillemetNonFerme = ligne.GuillemetNonFerme;
    resultat.ModeAltitude = contexte.ModeAltitude;
    const std::optional<double> X = LireChamp(LireReelFrancais, ligne.X, 'X', resultat);
    if (!X) return resultat;
    const std::optional<double> Y = LireChamp(LireReelFrancais, ligne.Y, 'Y', resultat);
    if (!Y) return resultat;

    TPointModele point;
    try {
        VersModele(contexte, *X, *Y, point);
    } catch (const std::exception& erreur) {
        resultat.Statut = contexte.Pays ? StatutVerification::ConversionImpossible : StatutVerification::Echec;
        resultat.Detail = erreur.what();
        return resultat;
    }
    resultat.PointConnu = true;
    resultat.XModele = point.X;
    resultat.YModele = point.Y;

    try {
        if (!AltitudeModele(contexte, point)) {
            resultat.Statut = StatutVerification::HorsPays;
            NoterCorrections(contexte, *X, *Y, ligne.Z, resultat);
            return resultat;
        }
    } catch (const std::exception& erreur) {
        resultat.Detail = erreur.what();
        return resultat;
    }

    const std::optional<TAltitudeLue> Z = LireChamp(LireAltitudeFrancaise, ligne.Z, 'Z', resultat);
    if (!Z) return resultat;
    resultat.Z = Z->Valeur;
    resultat.ZArrondi = Z->Arrondie;
    try {
        resultat.ValeurErreur = Soustraire(point.Altitude, Z->Valeur);
    } catch (const std::exception& erreur) {
        resultat.Detail = erreur.what();
        return resultat;
    }
    resultat.Statut = StatutVerification::Valeur;
    resultat.Altitude = point.Altitude;
    NoterDallesUtilisees(*contexte.Pays, contexte.ModeAltitude, point, resultat);
    if (resultat.Statut == StatutVerification::Valeur && std::abs(int64_t{resultat.ValeurErreur}) > LimiteErreur)
        NoterCorrections(contexte, *X, *Y, ligne.Z, resultat);
    return resultat;
}

// Decodes on worker threads, before the rows are checked one by one, the tiles that the rows' points fall in,
// as the check would find them. The points are converted once: the rows' check then takes each converted
// point, or the conversion's failure, from here.
void DecoderDallesDesLignes(const std::vector<TLigneCavite>& lignes, TContexteRecherche& contexte) {
    if (!contexte.Pays || contexte.FilsDecodage < 0) return;
    std::vector<int32_t> indices;
    const std::function<void(double&, double&)> convertir = contexte.Convertir;
    struct Conversion {
        double X, Y;
        std::exception_ptr echec;
    };
    auto cle = [](double X, double Y) {
        uint64_t x, y;
        std::memcpy(&x, &X, sizeof x);
        std::memcpy(&y, &Y, sizeof y);
        return std::pair(x, y);
    };
    auto conversions = std::make_shared<std::map<std::pair<uint64_t, uint64_t>, Conversion>>();
    for (const TLigneCavite& ligne : lignes) {
        try {
            double X = LireReelFrancais(ligne.X), Y = LireReelFrancais(ligne.Y);
            if (convertir) {
                Conversion& conversion = (*conversions)[cle(X, Y)];
                try {
                    convertir(X, Y);
                    conversion = {X, Y, nullptr};
                } catch (...) {
                    conversion.echec = std::current_exception();
                    continue;
                }
            }
            TPointModele point;
            point.X = X - contexte.DecalageX;
            point.Y = Y - contexte.DecalageY;
            if (contexte.Pays->HorsPays(point.X, point.Y)) continue;
            contexte.Pays->VersGrille(point.X, point.Y, point.GX, point.GY);
            AjouterDallesDuPoint(*contexte.Pays, contexte.ModeAltitude, point.GX, point.GY, indices);
        } catch (const std::exception&) {
            // A row that can't be read here is checked, and fails, on its own.
        }
    }
    if (convertir)
        contexte.Convertir = [convertir, conversions, cle](double& X, double& Y) {
            const auto trouvee = conversions->find(cle(X, Y));
            if (trouvee == conversions->end()) return convertir(X, Y);
            if (trouvee->second.echec) std::rethrow_exception(trouvee->second.echec);
            X = trouvee->second.X;
            Y = trouvee->second.Y;
        };
    DecoderDalles(*contexte.Pays, indices, contexte.FilsDecodage);
}

}  // namespace

std::vector<TResultatCavite> VerifierListe(const std::vector<TLigneCavite>& lignes, TContexteRecherche& contexte) {
    std::vector<TResultatCavite> resultats;
    resultats.reserve(lignes.size());
    TContexteRecherche prepare = contexte;
    DecoderDallesDesLignes(lignes, prepare);
    for (const TLigneCavite& ligne : lignes) {
        try {
            resultats.push_back(VerifierCavite(ligne, prepare));
        } catch (const std::exception& erreur) {
            // Whatever else fails (memory) leaves the row without a value, as every failure of a row does.
            TResultatCavite echec;
            echec.Nom = ligne.Nom;
            echec.Detail = erreur.what();
            resultats.push_back(std::move(echec));
        }
    }
    return resultats;
}

namespace {
double Mediane(std::vector<double> valeurs) {
    std::sort(valeurs.begin(), valeurs.end());
    const size_t n = valeurs.size();
    return n % 2 ? valeurs[n / 2] : (valeurs[n / 2 - 1] + valeurs[n / 2]) / 2;
}

// What "large and close together" means for the median of a list: at least this many values from tiles,
// a median of at least this many metres, and half the values within a quarter of it.
constexpr size_t ValeursPourDecalage = 3;
constexpr double MedianeDecalage = 30;
}  // namespace

namespace {
// What "near minus the geoid's height" means: at least this many values, a geoid height large enough to
// tell from the model's own errors, the median within a quarter of it and the values close together.
constexpr double GeoideMinimum = 10;
constexpr double DispersionGps = 15;

// The number of rows that a coordinate mistake brings within the limit (systeme: the other system's name).
int Expliquees(const std::vector<TResultatCavite>& resultats, DiagnosticListe diagnostic,
               const std::string& systeme = {}) {
    using C = TResultatCavite::TCorrection;
    int n = 0;
    for (const TResultatCavite& r : resultats) {
        if (diagnostic == DiagnosticListe::XYInverses) {
            n += r.InversionXY;
            continue;
        }
        const auto sorte = diagnostic == DiagnosticListe::Kilometres      ? C::Kilometres
                           : diagnostic == DiagnosticListe::LambertIIZone ? C::LambertIIZone
                                                                          : C::AutreSysteme;
        n += std::any_of(r.Corrections.begin(), r.Corrections.end(),
                         [&](const C& c) { return c.Sorte == sorte && c.Systeme == systeme; });
    }
    return n;
}
}  // namespace

TResumeListe Resumer(const std::vector<TLigneCavite>& lignes, const std::vector<TResultatCavite>& resultats,
                     const FonctionGeoide& geoide) {
    TResumeListe resume;
    std::vector<double> valeurs, xs, ys;
    for (size_t k = 0; k < lignes.size() && k < resultats.size(); ++k) {
        const TLigneCavite& l = lignes[k];
        if (l.Vide()) continue;
        ++resume.Cavites;
        const TResultatCavite& r = resultats[k];
        switch (r.Statut) {
            case StatutVerification::DalleAbsente: ++resume.SurDalleAbsente; continue;
            case StatutVerification::Valeur: break;
            case StatutVerification::HorsPays: ++resume.HorsPays; break;
            case StatutVerification::NombreIllisible: ++resume.NombreIllisible; break;
            case StatutVerification::ConversionImpossible: ++resume.ConversionImpossible; break;
            case StatutVerification::Echec: ++resume.AutreEchec; break;
        }
        if (r.Statut != StatutVerification::Valeur) {
            ++resume.SansValeur;
            continue;
        }
        ++(std::abs(int64_t{r.ValeurErreur}) > LimiteErreur ? resume.Eloignees : resume.Proches);
        valeurs.push_back(r.ValeurErreur);
        xs.push_back(r.XModele);
        ys.push_back(r.YModele);
    }

    // A coordinate mistake that brings more than half of the caves that reached the terrain within the
    // limit, and more of them than the list as typed.
    const int situees = resume.Proches + resume.Eloignees + resume.SurDalleAbsente + resume.HorsPays;
    std::vector<std::pair<DiagnosticListe, std::string>> explications{
        {DiagnosticListe::XYInverses, {}}, {DiagnosticListe::Kilometres, {}}, {DiagnosticListe::LambertIIZone, {}}};
    for (const TResultatCavite& r : resultats)
        for (const TResultatCavite::TCorrection& c : r.Corrections)
            if (c.Sorte == TResultatCavite::TCorrection::AutreSysteme &&
                std::find(explications.begin(), explications.end(), std::pair{DiagnosticListe::AutreSysteme, c.Systeme}) ==
                    explications.end())
                explications.emplace_back(DiagnosticListe::AutreSysteme, c.Systeme);
    for (const auto& [d, systeme] : explications) {
        const int n = Expliquees(resultats, d, systeme);
        if (2 * n > situees && n > resume.Proches && n > resume.Expliquees) {
            resume.Diagnostic = d;
            resume.Systeme = systeme;
            resume.Expliquees = n;
        }
    }

    if (valeurs.empty()) return resume;
    resume.MedianeConnue = true;
    resume.Mediane = Mediane(valeurs);
    std::vector<double> ecarts;
    for (double v : valeurs) ecarts.push_back(std::abs(v - resume.Mediane));
    resume.Dispersion = Mediane(ecarts);
    resume.DecalageProbable = valeurs.size() >= ValeursPourDecalage && std::abs(resume.Mediane) >= MedianeDecalage &&
                              resume.Dispersion <= std::abs(resume.Mediane) / 4;

    // Heights above the ellipsoid instead of altitudes: every error near minus the geoid's height there.
    if (geoide && resume.Diagnostic == DiagnosticListe::Aucun && valeurs.size() >= ValeursPourDecalage) {
        try {
            resume.HauteurGeoide = geoide(Mediane(xs), Mediane(ys));
        } catch (const std::exception&) {
            resume.HauteurGeoide.reset();
        }
        if (const std::optional<double> N = resume.HauteurGeoide;
            N && std::abs(*N) >= GeoideMinimum && std::abs(resume.Mediane + *N) <= std::abs(*N) / 4 &&
            resume.Dispersion <= DispersionGps) {
            resume.Diagnostic = DiagnosticListe::HauteursGps;
            resume.Expliquees = static_cast<int>(valeurs.size());
        }
    }
    return resume;
}

namespace {
// The no-break space of French typography, before ":" and between a number and its unit.
constexpr const char* Ins = "\xC2\xA0";

std::string Nombre(double x) {
    char texte[32];
    std::snprintf(texte, sizeof texte, x == static_cast<double>(static_cast<int64_t>(x)) ? "%.0f" : "%.1f", x);
    return texte;
}

std::string Metres(int64_t n) { return std::to_string(n) + Ins + "m"; }
// In a tooltip, which never wraps its lines, plain spaces.
std::string MetresBulle(int64_t n) { return std::to_string(n) + " m"; }

int32_t ArrondiGeoide(double N) { return static_cast<int32_t>(std::lround(N)); }
}  // namespace

std::string Explication(const TResultatCavite& r, const TResumeListe* resume) {
    std::string texte;
    if (r.GuillemetNonFerme)
        texte = "Guillemet jamais fermé : cette cellule a pris toute la fin du texte\n";
    switch (r.Statut) {
        case StatutVerification::Valeur:
            texte += "Altitude du modèle : " + MetresBulle(r.Altitude) + ", dalle " + r.Dalle +
                     (r.ModeAltitude == 1 ? ", point le plus proche" : ", interpolation bilinéaire");
            if (r.PartielAbsente) texte += " ; des points voisins sur une dalle absente comptent pour 0";
            break;
        case StatutVerification::DalleAbsente:
            texte += "Dalle absente : altitude 0";
            if (!r.Dalle.empty()) texte += " (fichier attendu : " + r.Dalle + ")";
            break;
        case StatutVerification::HorsPays: texte += "En dehors du pays choisi"; break;
        case StatutVerification::ConversionImpossible: texte += "Échec de la conversion : " + r.Detail; break;
        case StatutVerification::NombreIllisible: texte += std::string(1, r.Champ) + " illisible : " + r.Detail; break;
        case StatutVerification::Echec: texte += r.Detail; break;
    }
    if (r.ZArrondi && (r.Statut == StatutVerification::Valeur || r.Statut == StatutVerification::DalleAbsente))
        texte += "\nZ arrondi au mètre : " + MetresBulle(r.Z);
    if (r.InversionXY) texte += "\nAvec X et Y inversés, l'erreur serait de " + MetresBulle(r.ErreurInversee);
    for (const TResultatCavite::TCorrection& c : r.Corrections)
        texte += (c.Sorte == TResultatCavite::TCorrection::Kilometres ? std::string("\nAvec X et Y en kilomètres")
                  : c.Sorte == TResultatCavite::TCorrection::LambertIIZone
                      ? std::string("\nAvec Y en Lambert II zone (2 000 000 m de moins qu'en étendu)")
                      : "\nAvec X et Y lus en " + c.Systeme) +
                 ", l'erreur serait de " + MetresBulle(c.Erreur);
    if (resume && resume->Diagnostic == DiagnosticListe::HauteursGps && resume->HauteurGeoide &&
        r.Statut == StatutVerification::Valeur)
        texte += "\nAvec Z corrigé de la hauteur du géoïde (" + MetresBulle(ArrondiGeoide(*resume->HauteurGeoide)) +
                 "), l'erreur serait de " + MetresBulle(int64_t{r.ValeurErreur} + ArrondiGeoide(*resume->HauteurGeoide));
    return texte;
}

std::string TexteResume(const TResumeListe& r) {
    std::string texte = Compte(r.Cavites, "cavité", "cavités") + Ins + ": " + std::to_string(r.Proches) +
                        " à 100" + Ins + "m près, " + std::to_string(r.Eloignees) + " au-delà, " +
                        std::to_string(r.SansValeur) + " sans valeur";
    // Why the rows without a value have none.
    std::vector<std::string> raisons;
    if (r.HorsPays) raisons.push_back(std::to_string(r.HorsPays) + " hors du pays");
    if (r.NombreIllisible) raisons.push_back(Compte(r.NombreIllisible, "nombre illisible", "nombres illisibles"));
    if (r.ConversionImpossible)
        raisons.push_back(Compte(r.ConversionImpossible, "conversion impossible", "conversions impossibles"));
    if (r.AutreEchec) raisons.push_back(Compte(r.AutreEchec, "autre échec", "autres échecs"));
    if (!raisons.empty()) {
        texte += " (";
        for (size_t i = 0; i < raisons.size(); ++i) texte += (i ? ", " : "") + raisons[i];
        texte += ")";
    }
    if (r.SurDalleAbsente) texte += ", " + std::to_string(r.SurDalleAbsente) + " sur dalle absente";
    texte += ".";
    if (r.LigneTitres) texte += " Ligne de titres ignorée.";
    if (r.MedianeConnue) texte += std::string(" Erreur médiane") + Ins + ": " + Nombre(r.Mediane) + Ins + "m.";
    const std::string sur = " " + std::to_string(r.Expliquees) + " sur " + std::to_string(r.Proches + r.Eloignees +
                            r.SurDalleAbsente + r.HorsPays) + " seraient à 100" + Ins + "m près" + Ins + ": ";
    switch (r.Diagnostic) {
        case DiagnosticListe::XYInverses:
            texte += " Avec X et Y inversés," + sur + "les colonnes X et Y sont sans doute permutées.";
            break;
        case DiagnosticListe::Kilometres:
            texte += " Avec X et Y multipliés par 1000," + sur + "les coordonnées sont sans doute en kilomètres.";
            break;
        case DiagnosticListe::LambertIIZone:
            texte += std::string(" Avec 2") + Ins + "000" + Ins + "000" + Ins + "m de plus en Y," + sur +
                     "les coordonnées sont sans doute en Lambert II zone et non en Lambert II étendu.";
            break;
        case DiagnosticListe::AutreSysteme:
            texte += " Avec X et Y lus en " + r.Systeme + "," + sur + "les coordonnées sont sans doute en " +
                     r.Systeme + ", une autre zone Lambert.";
            break;
        case DiagnosticListe::HauteursGps:
            texte += " L'erreur médiane est proche de l'opposé de la hauteur du géoïde ici (" +
                     Metres(ArrondiGeoide(*r.HauteurGeoide)) + ")" + Ins +
                     ": les Z sont sans doute des hauteurs GPS au-dessus de l'ellipsoïde et non des altitudes.";
            break;
        case DiagnosticListe::Aucun:
            if (r.DecalageProbable)
                texte += std::string(" L'erreur médiane est grande et peu dispersée") + Ins +
                         ": toute la liste est peut-être décalée (datum, unité ou système de coordonnées).";
            break;
    }
    return texte;
}
