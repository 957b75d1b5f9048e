#include "liste/liste_cavites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "liste/tampon_import.h"
#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/texte.h"
#include "terrain/nom_dalle.h"
#include "terrain/terrain_model.h"

std::vector<TLigneCavite> LireLignes(TTamponImport& tampon) {
    std::vector<TLigneCavite> lignes;
    do {
        TLigneCavite& ligne = lignes.emplace_back();
        for (std::string* champ : {&ligne.Nom, &ligne.X, &ligne.Y, &ligne.Z}) *champ = Cp1252VersUtf8(tampon.LireChamp());
        tampon.SauterLigne();
    } while (tampon.Position + 1 < tampon.Taille);
    return lignes;
}

namespace {

// Conversion and offsets: the point in the model's system.
void VersModele(TContexteRecherche& contexte, double X, double Y, TPointModele& point) {
    if (!contexte.Pays) throw Erreur("Aucun pays chargé");
    if (contexte.Convertir) contexte.Convertir(X, Y);
    point.X = X - contexte.DecalageX;
    point.Y = Y - contexte.DecalageY;
}

// Extent, grid and altitude of a point already in the model's system; false outside the country.
bool AltitudeModele(TContexteRecherche& contexte, TPointModele& point) {
    if (contexte.Pays->HorsPays(point.X, point.Y)) return false;
    contexte.Pays->VersGrille(point.X, point.Y, point.GX, point.GY);
    point.Altitude = contexte.Pays->Altitude(contexte.ModeAltitude, point.GX, point.GY);
    return true;
}

// The tile that holds grid point (i, j): whether it has a file, and the name of that file or of the one
// it would have.
struct TDalleDuPoint {
    bool Presente = false;
    std::string Nom;
};

TDalleDuPoint DalleDuPoint(const TPays& pays, int64_t i, int64_t j) {
    TDalleDuPoint dalle;
    if (i < 0 || j < 0) return dalle;
    const int64_t c = i / CoteCarre, r = j / CoteCarre;
    const int64_t k = r * pays.NbColonnes + c;
    dalle.Presente = c < pays.NbColonnes && k < MaxDalles && pays.DallePresente[static_cast<size_t>(k)];
    dalle.Nom = NomDalleAffiche(pays.PrefixeDalles, dalle.Presente ? pays.CheminDalle[static_cast<size_t>(k)] : "",
                                c, r);
    return dalle;
}

// Which tiles gave the altitude of a point inside the country: the grid point the nearest lookup takes,
// or the four neighbours of the bilinear one. A grid coordinate past the 64-bit range gives none.
void DallesUtilisees(const TPays& pays, int32_t mode, const TPointModele& point, TResultatCavite& resultat) {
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
        return;
    }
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

// The error the row would have with X and Y swapped, when that lands on a tile file within the limit.
std::optional<int32_t> ErreurInversee(TContexteRecherche& contexte, double X, double Y, const std::string& Z) {
    try {
        TPointModele point;
        VersModele(contexte, Y, X, point);
        if (!AltitudeModele(contexte, point)) return std::nullopt;
        TResultatCavite essai;
        DallesUtilisees(*contexte.Pays, contexte.ModeAltitude, point, essai);
        if (essai.Statut == StatutVerification::DalleAbsente || essai.PartielAbsente) return std::nullopt;
        const int32_t erreur = Soustraire(point.Altitude, TexteVersEntier(Z));
        if (std::abs(int64_t{erreur}) <= LimiteErreur) return erreur;
    } catch (const std::exception&) {
        // No hint from a swap that can't be checked.
    }
    return std::nullopt;
}

// Notes on the row the error it would have with X and Y swapped, when there is one.
void NoterInversion(TContexteRecherche& contexte, double X, double Y, const std::string& Z, TResultatCavite& resultat) {
    if (const std::optional<int32_t> inversee = ErreurInversee(contexte, X, Y, Z)) {
        resultat.InversionXY = true;
        resultat.ErreurInversee = *inversee;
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
    resultat.ModeAltitude = contexte.ModeAltitude;
    const std::optional<double> X = LireChamp(TexteVersReel, ligne.X, 'X', resultat);
    if (!X) return resultat;
    const std::optional<double> Y = LireChamp(TexteVersReel, ligne.Y, 'Y', resultat);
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
            NoterInversion(contexte, *X, *Y, ligne.Z, resultat);
            return resultat;
        }
    } catch (const std::exception& erreur) {
        resultat.Detail = erreur.what();
        return resultat;
    }

    const std::optional<int32_t> Z = LireChamp(TexteVersEntier, ligne.Z, 'Z', resultat);
    if (!Z) return resultat;
    try {
        resultat.ValeurErreur = Soustraire(point.Altitude, *Z);
    } catch (const std::exception& erreur) {
        resultat.Detail = erreur.what();
        return resultat;
    }
    resultat.Statut = StatutVerification::Valeur;
    resultat.Altitude = point.Altitude;
    DallesUtilisees(*contexte.Pays, contexte.ModeAltitude, point, resultat);
    if (resultat.Statut == StatutVerification::Valeur && std::abs(int64_t{resultat.ValeurErreur}) > LimiteErreur)
        NoterInversion(contexte, *X, *Y, ligne.Z, resultat);
    return resultat;
}

}  // namespace

bool AltitudeAuPoint(TContexteRecherche& contexte, double X, double Y, TPointModele& point) {
    VersModele(contexte, X, Y, point);
    return AltitudeModele(contexte, point);
}

std::vector<TResultatCavite> VerifierListe(const std::vector<TLigneCavite>& lignes, TContexteRecherche& contexte) {
    std::vector<TResultatCavite> resultats;
    resultats.reserve(lignes.size());
    for (const TLigneCavite& ligne : lignes) {
        try {
            resultats.push_back(VerifierCavite(ligne, contexte));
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

TResumeListe Resumer(const std::vector<TLigneCavite>& lignes, const std::vector<TResultatCavite>& resultats) {
    TResumeListe resume;
    std::vector<double> valeurs;
    for (size_t k = 0; k < lignes.size() && k < resultats.size(); ++k) {
        const TLigneCavite& l = lignes[k];
        if (l.Vide()) continue;
        ++resume.Cavites;
        const TResultatCavite& r = resultats[k];
        if (r.Statut == StatutVerification::DalleAbsente) {
            ++resume.SurDalleAbsente;
        } else if (r.Statut != StatutVerification::Valeur) {
            ++resume.SansValeur;
        } else {
            ++(std::abs(int64_t{r.ValeurErreur}) > LimiteErreur ? resume.Eloignees : resume.Proches);
            valeurs.push_back(r.ValeurErreur);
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
    return resume;
}

namespace {
std::string Nombre(double x) {
    char texte[32];
    std::snprintf(texte, sizeof texte, x == static_cast<double>(static_cast<int64_t>(x)) ? "%.0f" : "%.1f", x);
    return texte;
}
}  // namespace

std::string Explication(const TResultatCavite& r) {
    std::string texte;
    switch (r.Statut) {
        case StatutVerification::Valeur:
            texte = "Altitude du modèle : " + std::to_string(r.Altitude) + " m, dalle " + r.Dalle +
                    (r.ModeAltitude == 1 ? ", point le plus proche" : ", interpolation bilinéaire");
            if (r.PartielAbsente) texte += " ; des points voisins sur une dalle absente comptent pour 0";
            break;
        case StatutVerification::DalleAbsente:
            texte = "Dalle absente : altitude 0";
            if (!r.Dalle.empty()) texte += " (fichier attendu : " + r.Dalle + ")";
            break;
        case StatutVerification::HorsPays: texte = "En dehors du pays choisi"; break;
        case StatutVerification::ConversionImpossible: texte = "Échec de la conversion : " + r.Detail; break;
        case StatutVerification::NombreIllisible: texte = std::string(1, r.Champ) + " illisible : " + r.Detail; break;
        case StatutVerification::Echec: texte = r.Detail; break;
    }
    if (r.InversionXY)
        texte += "\nAvec X et Y inversés, l'erreur serait de " + std::to_string(r.ErreurInversee) + " m";
    return texte;
}

std::string TexteResume(const TResumeListe& r) {
    std::string texte = Compte(r.Cavites, "cavité", "cavités") + " : " + std::to_string(r.Proches) +
                        " à 100 m près, " + std::to_string(r.Eloignees) + " au-delà, " +
                        std::to_string(r.SansValeur) + " sans valeur";
    if (r.SurDalleAbsente) texte += ", " + std::to_string(r.SurDalleAbsente) + " sur dalle absente";
    texte += ".";
    if (r.MedianeConnue) texte += " Erreur médiane : " + Nombre(r.Mediane) + " m.";
    if (r.DecalageProbable)
        texte += " L'erreur médiane est grande et peu dispersée : toute la liste est peut-être décalée "
                 "(datum, unité ou système de coordonnées).";
    return texte;
}
