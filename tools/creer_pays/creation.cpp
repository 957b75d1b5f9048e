#include "creation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "dalle/ecriture_dalle.h"
#include "platform/dossiers.h"
#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "source.h"

namespace fs = std::filesystem;

namespace {

// The largest tile file: its header, then 258 rows whose 257 differences all need the escape (3 bytes
// each), packed as literals (a control byte per 128 bytes), each row with its 2-byte length.
constexpr int64_t OctetsCodeLigne = 2 + 3 * (CoteGrilleFichier - 1);
constexpr int64_t TailleMaxDalle =
    TailleEnteteDalle + CoteGrilleFichier * (2 + OctetsCodeLigne + (OctetsCodeLigne + 127) / 128);

// Tiles computed side by side in one reprojection: a strip of this many tiles of one tile row.
constexpr int DallesParFenetre = 16;

// Paths are UTF-8 text inside the program, on every system.
fs::path CheminFs(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Texte(const fs::path& chemin) {
    const std::u8string u8 = chemin.u8string();
    return std::string(u8.begin(), u8.end());
}

bool DossierVide(const fs::path& dossier) {
    std::error_code code;
    return fs::directory_iterator(dossier, code) == fs::directory_iterator();
}

// Checks the destination before anything is written: a folder, empty unless overwriting is allowed.
void VerifierDestination(const OptionsPays& o) {
    std::error_code code;
    const fs::path dossier = CheminFs(o.Destination);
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
    fs::remove(CheminFs(o.Destination) / (o.Prefixe + ".ctp"), code);
    std::vector<fs::path> aRetirer;
    for (auto it = fs::recursive_directory_iterator(CheminFs(o.Destination), code); !code && it != fs::recursive_directory_iterator();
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
            throw Erreur("Impossible de retirer l'ancienne dalle « " + Texte(chemin) + " »");
}

// The folder a country is made in, beside its destination, and removed unless the country was moved out of
// it: a failure (a full disk included) or an interruption leaves the destination as it was. Its name ends
// with the builder's process number, so that whoever stopped the builder can remove what it left.
class DossierTravail {
public:
    explicit DossierTravail(const fs::path& destination) {
        fs::path d = destination;
        if (!d.has_filename()) d = d.parent_path();
        fs::path parent = d.parent_path();
        if (parent.empty()) parent = ".";
        std::error_code code;
        fs::create_directories(parent, code);
        chemin_ = parent / CheminFs(NomDossierTravail(Texte(d.filename()), int(getpid())));
        fs::remove_all(chemin_, code);
        if (!fs::create_directory(chemin_, code) || code)
            throw Erreur("Impossible de créer le dossier de travail « " + Texte(chemin_) + " » à côté de la "
                         "destination");
    }
    ~DossierTravail() {
        std::error_code code;
        fs::remove_all(chemin_, code);
    }
    const fs::path& Chemin() const { return chemin_; }

private:
    fs::path chemin_;
};

// Moves the country made in the work folder into its destination: the folder itself when the destination is
// new or empty, file by file when an earlier country of the same prefix is replaced.
void Installer(const fs::path& travail, const OptionsPays& o) {
    const fs::path destination = CheminFs(o.Destination);
    std::error_code code;
    if (fs::exists(destination, code) && DossierVide(destination)) fs::remove(destination, code);
    if (!fs::exists(destination, code)) {
        fs::rename(travail, destination, code);
        if (code)
            throw Erreur("Impossible de mettre le pays en place dans « " + o.Destination + " » : " + code.message());
        return;
    }
    RetirerAncienPays(o);
    for (const fs::directory_entry& f : fs::directory_iterator(travail)) {
        fs::rename(f.path(), destination / f.path().filename(), code);
        if (code)
            throw Erreur("Impossible de mettre le fichier « " + Texte(f.path().filename()) + " » en place dans « " +
                         o.Destination + " » : " + code.message());
    }
}

uint16_t Altitude16(double v) {
    if (std::isnan(v)) return 0;
    const double arrondi = ArrondiPairReel(v);
    return static_cast<uint16_t>(std::clamp(arrondi, 0.0, 65535.0));
}

}  // namespace

std::string NomDossierTravail(const std::string& destination, int processus) {
    return "." + destination + ".creer_pays-" + std::to_string(processus);
}

std::string DecrireSources(const OptionsPays& o) {
    const SourceAltitudes source(o.Sources, o.SystemeSource, o.Systeme.Crs, o.Echantillonnage, o.EcartPosition);
    std::string texte;
    char nombre[64];
    auto champ = [&](const std::string& t) { texte += '\t' + t; };
    auto reel = [&](double x) {
        std::snprintf(nombre, sizeof nombre, "%.10g", x);
        champ(nombre);
    };
    for (const DescriptionSource& d : source.Sources()) {
        texte += "source";
        champ(d.Chemin);
        champ(std::to_string(d.Largeur));
        champ(std::to_string(d.Hauteur));
        reel(d.PasX);
        reel(d.PasY);
        champ(d.Systeme);
        champ(d.SystemeDonne ? "donne" : "fichier");
        texte += '\n';
    }
    if (o.Pas > 0) {
        const Emprise e = source.EmpriseCible();
        const GrillePays g = CalculerGrille(e.XMin, e.YMin, e.XMax, e.YMax, o.Pas);
        const int dalles = source.DallesAtteintes(g);
        texte += "grille";
        champ(std::to_string(g.NbColonnes));
        champ(std::to_string(g.NbLignes));
        champ(std::to_string(dalles));
        champ(std::to_string(int64_t{dalles} * TailleMaxDalle));
        texte += '\n';
    }
    return texte;
}

BilanPays CreerPays(const OptionsPays& o, const Progression& progression) {
    VerifierDestination(o);
    const SourceAltitudes source(o.Sources, o.SystemeSource, o.Systeme.Crs, o.Echantillonnage, o.EcartPosition);
    const Emprise e = source.EmpriseCible();
    BilanPays bilan;
    const GrillePays g = bilan.Grille = CalculerGrille(e.XMin, e.YMin, e.XMax, e.YMax, o.Pas);

    const DossierTravail travail(CheminFs(o.Destination));

    // Every grid point is computed once, in the window of the tile whose 256 x 256 points hold it; the extra
    // rows and columns of a tile are copied from the neighbours above and to the right, so that they are
    // the neighbours' first cells even where an approximate transformation depends on the window. Tile
    // rows go from the top, windows from the right, keeping what the next ones copy.
    const double absent = std::nan("");
    const size_t largeurRangs = size_t(g.NbColonnes) * CoteCarre + 2;
    std::vector<double> rangsDessus(2 * largeurRangs, absent), rangsCourants(2 * largeurRangs, absent);
    std::vector<double> colonnesDroite(2 * size_t(CoteCarre)), colonnesCourantes(2 * size_t(CoteCarre));
    const int total = g.NbColonnes * g.NbLignes;
    int faites = 0;
    std::vector<uint16_t> dalle(size_t(CoteGrilleFichier) * CoteGrilleFichier);
    for (int r = g.NbLignes - 1; r >= 0; --r) {
        std::fill(colonnesDroite.begin(), colonnesDroite.end(), absent);
        for (int c0 = (g.NbColonnes - 1) / DallesParFenetre * DallesParFenetre; c0 >= 0; c0 -= DallesParFenetre) {
            const int nbDalles = std::min(DallesParFenetre, g.NbColonnes - c0);
            const int i0 = c0 * CoteCarre, j0 = r * CoteCarre;
            const int nx = std::min(nbDalles * CoteCarre, g.NbPointsX - i0), ny = std::min(CoteCarre, g.NbPointsY - j0);
            const std::vector<double> valeurs = source.Echantillonner(g, i0, j0, nx, ny);
            // Grid point (i, j) of this window's tiles, extra rows and columns included; NaN beyond the grid.
            auto point = [&](int i, int j) {
                if (i >= g.NbPointsX || j >= g.NbPointsY) return absent;
                if (j >= j0 + CoteCarre) return rangsDessus[size_t(j - j0 - CoteCarre) * largeurRangs + size_t(i)];
                if (i >= i0 + nx) return colonnesDroite[size_t(i - i0 - nx) * CoteCarre + size_t(j - j0)];
                return valeurs[size_t(j - j0) * nx + size_t(i - i0)];
            };
            for (int c = c0; c < c0 + nbDalles; ++c) {
                // Cell (I, J) of the tile is grid point (256 c + I, 256 r + J); file row J goes along X.
                bool donnees = false;
                for (int J = 0; J < CoteGrilleFichier; ++J)
                    for (int I = 0; I < CoteGrilleFichier; ++I) {
                        const double v = point(c * CoteCarre + I, r * CoteCarre + J);
                        if (I < CoteCarre && J < CoteCarre && !std::isnan(v)) donnees = true;
                        dalle[size_t(J) * CoteGrilleFichier + I] = Altitude16(v);
                    }
                if (donnees) {
                    EcrireFichier(Texte(travail.Chemin() / NomDalle(o.Prefixe, c, r)),
                                  EncoderDalle(GrilleDalle(dalle.data(), dalle.size())));
                    ++bilan.DallesEcrites;
                }
            }
            for (int k = 0; k < 2; ++k) {
                for (int J = 0; J < CoteCarre; ++J) colonnesCourantes[size_t(k) * CoteCarre + J] = point(i0 + k, j0 + J);
                for (int i = i0; i < i0 + nbDalles * CoteCarre; ++i)
                    rangsCourants[size_t(k) * largeurRangs + size_t(i)] = point(i, j0 + k);
            }
            std::swap(colonnesDroite, colonnesCourantes);
            faites += nbDalles;
            if (progression) progression(faites, total, bilan.DallesEcrites);
        }
        std::swap(rangsDessus, rangsCourants);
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
    EcrireFichier(Texte(travail.Chemin() / (o.Prefixe + ".ctp")), EncoderFichierPays(d));
    Installer(travail.Chemin(), o);
    bilan.FichierPays = Texte(CheminFs(o.Destination) / (o.Prefixe + ".ctp"));
    return bilan;
}
