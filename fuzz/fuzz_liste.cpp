// Spreadsheet text pasted as a cave list: the import buffer (31999 characters, malformed UTF-8 repaired),
// the rows read from it (line ends, blank lines, quoted cells, a title line), their check on a fixture
// country, the diagnoses and the summary, over arbitrary bytes, without a window. The input's first
// six bytes choose the lookup: byte 0 the altitude mode (bit 0), identical or converted coordinates (bit 1)
// and the source system (the other bits); bytes 1 to 4 the X and Y offsets (16 bits each, in hundreds of
// metres, enough to bring typed X and Y together); byte 5 the source's unit and origin. The rest is the clipboard's text.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "commun_fuzz.h"
#include "dalle/ecriture_dalle.h"
#include "liste/liste_cavites.h"
#include "liste/tampon_import.h"
#include "runtime/erreurs.h"
#include "runtime/texte.h"
#include "terrain/terrain_model.h"

namespace {
constexpr size_t TailleEntete = 6;

// Six tiles of 256 x 256 points at a 50 m step in Lambert II étendu around Luxembourg, 3 columns by 2 rows
// from (850000, 2500000): FAC01 damaged, FAB02 without a file, the others from a smooth relief.
struct Environnement {
    DossierTemporaire dossier{"fuzz_liste"};
    std::vector<std::string> systemes = PreparerConvertisseur(dossier.Chemin() / "registre");
    std::unique_ptr<TPays> pays;
    std::string definition;
    TTamponImport tampon;

    Environnement() {
        static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> valeurs;
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 2; ++r) {
                if (c == 1 && r == 1) continue;
                for (int j = 0; j < CoteGrilleFichier; ++j)
                    for (int i = 0; i < CoteGrilleFichier; ++i)
                        valeurs[j * CoteGrilleFichier + i] =
                            static_cast<uint16_t>(200 + 300 * c + 150 * r + (i * 3 + j * 5) % 97);
                std::vector<uint8_t> octets = EncoderDalle(valeurs);
                if (c == 2 && r == 0) octets.resize(octets.size() - 300);
                EcrireFichier((dossier.Chemin() / NomDalle("F", c, r)).string(), octets);
            }
        DescriptionPays description;
        description.XMin = 850000;
        description.YMin = 2500000;
        description.XMax = 850000 + 3 * CoteCarre * 50 - 50;
        description.YMax = 2500000 + 2 * CoteCarre * 50 - 50;
        description.Pas = 50;
        description.PrefixeDalles = "F";
        const std::vector<uint8_t> fichier = EncoderFichierPays(description);
        pays = std::make_unique<TPays>(std::span<const uint8_t>(fichier));
        pays->DossierDalles = dossier.Chemin().string();
        pays->ChercherDalles();
        definition = Utf8VersCp1252(pays->Definition());
    }
};

// The conversion of a point typed in the chosen system into the model's, as the program's coordinate
// dialog makes it through the library: a result that isn't finite is a failed conversion.
void Convertir(const Environnement& env, const std::string& source, int32_t unite, int32_t origine, double& X,
               double& Y) {
    const std::array<double, 2> entree{X, Y};
    std::array<double, 2> sortie{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    Conversion(entree.data(), source.c_str(), unite, origine, sortie.data(), env.definition.c_str(), 5, 0, 2);
    if (!std::isfinite(sortie[0]) || !std::isfinite(sortie[1])) throw Erreur("Conversion de coordonnées impossible");
    X = sortie[0];
    Y = sortie[1];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static Environnement env;
    if (taille < TailleEntete) return 0;
    const uint8_t options = donnees[0];
    int16_t decalageX, decalageY;
    std::memcpy(&decalageX, donnees + 1, 2);
    std::memcpy(&decalageY, donnees + 3, 2);

    env.tampon.Charger(std::string_view(reinterpret_cast<const char*>(donnees + TailleEntete), taille - TailleEntete));
    if (!EstUtf8Valide(env.tampon.Texte())) __builtin_trap();
    const TListeLue liste = LireListe(env.tampon.Texte());
    const std::vector<TLigneCavite>& lignes = liste.Lignes;
    // Every row's cells are well-formed UTF-8 and no cell holds a line break or a zero byte.
    for (const TLigneCavite& l : lignes)
        for (const std::string* c : {&l.Nom, &l.X, &l.Y, &l.Z})
            if (!EstUtf8Valide(*c) || c->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
                __builtin_trap();
    TContexteRecherche contexte;
    contexte.Pays = env.pays.get();
    contexte.ModeAltitude = options & 1 ? 2 : 1;
    contexte.DecalageX = decalageX * 100;
    contexte.DecalageY = decalageY * 100;
    const std::string& source = env.systemes[(options >> 2) % env.systemes.size()];
    const int32_t unite = donnees[5] % 7, origine = (donnees[5] >> 3) % 3;
    if (options & 2) contexte.Convertir = [&](double& X, double& Y) { Convertir(env, source, unite, origine, X, Y); };

    const std::vector<TResultatCavite> resultats = VerifierListe(lignes, contexte);
    if (resultats.size() != lignes.size()) __builtin_trap();
    for (const TResultatCavite& r : resultats) {
        const bool valeur = r.Statut == StatutVerification::Valeur || r.Statut == StatutVerification::DalleAbsente;
        if (valeur && (r.Altitude < 0 || r.Altitude > 65535 || !r.PointConnu)) __builtin_trap();
        // The damaged tile gives no value; its failure names it.
        if (r.Statut == StatutVerification::Echec && r.Detail.starts_with("Fichier d'altitude illisible : ") &&
            !r.Detail.ends_with("FAC01.dem"))
            __builtin_trap();
        (void)Explication(r);
    }
    // A geoid height that depends on the point, as the real one does.
    TResumeListe resume = Resumer(lignes, resultats, [](double X, double Y) -> std::optional<double> {
        if (std::fmod(std::abs(X + Y), 7) < 1) return std::nullopt;
        return 40 + std::fmod(std::abs(X), 20);
    });
    resume.LigneTitres = liste.LigneTitres;
    for (const TResultatCavite& r : resultats) (void)Explication(r, &resume);
    (void)TexteResume(resume);
    return 0;
}
