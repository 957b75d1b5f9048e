#include "creation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "dalle/ecriture_dalle.h"
#include "platform/dossiers.h"
#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "source.h"

namespace fs = std::filesystem;

namespace {

// Tiles computed side by side in one reprojection: a strip of this many tiles of one tile row.
constexpr int DallesParFenetre = 16;

bool DossierVide(const fs::path& dossier) {
    std::error_code code;
    return fs::directory_iterator(dossier, code) == fs::directory_iterator();
}

// Checks the destination before anything is written: a folder, empty unless overwriting is allowed.
void VerifierDestination(const OptionsPays& o) {
    std::error_code code;
    const fs::path dossier(o.Destination);
    if (!fs::exists(dossier, code)) return;
    if (!fs::is_directory(dossier, code))
        throw Erreur("La destination « " + o.Destination + " » existe et n'est pas un dossier");
    if (!o.Ecraser && !DossierVide(dossier))
        throw Erreur("Le dossier de destination « " + o.Destination +
                     " » n'est pas vide ; videz-le, choisissez-en un autre ou ajoutez --ecraser pour remplacer le "
                     "pays qu'il contient");
}

// Removes what an earlier run with the same prefix left: its country file and its tiles anywhere in the
// tree that the tile scan walks (hidden folders aside).
void RetirerAncienPays(const OptionsPays& o) {
    const std::string motifDalle = o.Prefixe + "????.dem";
    std::error_code code;
    fs::remove(fs::path(o.Destination) / (o.Prefixe + ".ctp"), code);
    std::vector<fs::path> aRetirer;
    for (auto it = fs::recursive_directory_iterator(o.Destination, code); !code && it != fs::recursive_directory_iterator();
         it.increment(code)) {
        const std::string nom = it->path().filename().string();
        if (it->is_directory(code) && !it->is_symlink(code) && !nom.empty() && nom[0] == '.') {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(code) && CorrespondMotif(nom, motifDalle)) aRetirer.push_back(it->path());
    }
    for (const fs::path& chemin : aRetirer)
        if (!fs::remove(chemin, code) || code)
            throw Erreur("Impossible de retirer l'ancienne dalle « " + chemin.string() + " »");
}

uint16_t Altitude16(double v) {
    if (std::isnan(v)) return 0;
    const double arrondi = ArrondiPairReel(v);
    return static_cast<uint16_t>(std::clamp(arrondi, 0.0, 65535.0));
}

}  // namespace

BilanPays CreerPays(const OptionsPays& o, const Progression& progression) {
    VerifierDestination(o);
    const SourceAltitudes source(o.Source, o.Systeme.Crs);
    const Emprise e = source.EmpriseCible();
    BilanPays bilan;
    const GrillePays g = bilan.Grille = CalculerGrille(e.XMin, e.YMin, e.XMax, e.YMax, o.Pas);

    std::error_code code;
    fs::create_directories(o.Destination, code);
    if (code || !fs::is_directory(o.Destination))
        throw Erreur("Impossible de créer le dossier de destination « " + o.Destination + " »");
    if (o.Ecraser) RetirerAncienPays(o);

    const int total = g.NbColonnes * g.NbLignes;
    int faites = 0;
    std::vector<uint16_t> dalle(size_t(CoteFichierDalle) * CoteFichierDalle);
    for (int r = 0; r < g.NbLignes; ++r) {
        for (int c0 = 0; c0 < g.NbColonnes; c0 += DallesParFenetre) {
            const int nbDalles = std::min(DallesParFenetre, g.NbColonnes - c0);
            const int i0 = c0 * CoteDalle, j0 = r * CoteDalle;
            const int nx = nbDalles * CoteDalle + 2, ny = CoteFichierDalle;
            const std::vector<double> valeurs = source.Echantillonner(g, i0, j0, nx, ny);
            for (int c = c0; c < c0 + nbDalles; ++c) {
                // Cell (I, J) of the tile is grid point (256 c + I, 256 r + J); file row J goes along X.
                bool donnees = false;
                for (int J = 0; J < CoteFichierDalle; ++J) {
                    const int j = r * CoteDalle + J;
                    for (int I = 0; I < CoteFichierDalle; ++I) {
                        const int i = c * CoteDalle + I;
                        double v = std::nan("");
                        if (i < g.NbPointsX && j < g.NbPointsY) v = valeurs[size_t(J) * nx + (i - i0)];
                        if (I < CoteDalle && J < CoteDalle && !std::isnan(v)) donnees = true;
                        dalle[size_t(J) * CoteFichierDalle + I] = Altitude16(v);
                    }
                }
                if (donnees) {
                    EcrireFichier((fs::path(o.Destination) / NomDalle(o.Prefixe, c, r)).string(),
                                  EncoderDalle(GrilleDalle(dalle.data(), dalle.size())));
                    ++bilan.DallesEcrites;
                }
            }
            faites += nbDalles;
            if (progression) progression(faites, total);
        }
    }

    DescriptionPays d;
    d.XMin = g.XMin, d.YMin = g.YMin, d.XMax = g.XMax, d.YMax = g.YMax, d.Pas = g.Pas;
    d.NomPays = o.Nom;
    d.NomProjection = o.Systeme.NomProjection;
    d.Angle1 = o.Systeme.Angle1, d.Angle2 = o.Systeme.Angle2, d.Angle3 = o.Systeme.Angle3;
    d.Angle4 = o.Systeme.Angle4;
    d.Parametre1 = o.Systeme.Parametre1, d.Parametre2 = o.Systeme.Parametre2;
    d.DemiGrandAxe = o.Systeme.DemiGrandAxe, d.Excentricite = o.Systeme.Excentricite;
    d.PrefixeDalles = o.Prefixe;
    bilan.FichierPays = (fs::path(o.Destination) / (o.Prefixe + ".ctp")).string();
    EcrireFichier(bilan.FichierPays, EncoderFichierPays(d));
    return bilan;
}
