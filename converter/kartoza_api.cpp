// The three entry points of the library. Nothing raised inside crosses them: every failure becomes a
// non-zero result (and, for a conversion, two NaN outputs).
#include "coordinates/kartoza_api.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#endif

#include "moteur.h"
#include "platform/fichiers.h"
#include "platform/registre.h"
#include "runtime/texte.h"
#include "systemes.h"


namespace {

// Results of the entry points; 0 is success.
enum CodeRetour : int32_t {
    Reussite = 0,
    ArgumentIncorrect = 1,
    FichierIllisible = 2,
    LigneIncorrecte = 3,
    SystemeRefuse = 4,
    RegistreEnEchec = 5,
    ConversionImpossible = 6,
    ErreurInterne = 7,
};

// The list holds at most 49 systems, a line each, with comments: far below this.
constexpr std::size_t TailleFichierMax = 1 << 20;

void Signaler(const char* appel, const char* raison) { std::fprintf(stderr, "KartozaApi, %s : %s\n", appel, raison); }

// Asks PROJ about every system; the first one refused is reported for the entry point.
bool Verifier(const char* appel, const std::vector<convertisseur::SystemeListe>& systemes) {
    for (const convertisseur::SystemeListe& systeme : systemes) {
        try {
            convertisseur::MoteurBibliotheque().VerifierSysteme(systeme);
        } catch (const std::exception& erreur) {
            Signaler(appel, (systeme.Nom + " : " + erreur.what()).c_str());
            return false;
        }
    }
    return true;
}

int32_t Init(const char* logiciel, const char* fichierTexte) {
    if (logiciel == nullptr || fichierTexte == nullptr) return ArgumentIncorrect;
    std::string texte;
    try {
        const std::vector<uint8_t> octets = LireFichier(Cp1252VersUtf8(fichierTexte), TailleFichierMax);
        texte.assign(octets.begin(), octets.end());
    } catch (const std::exception& erreur) {
        Signaler("InitRegistre", (std::string("fichier illisible (") + erreur.what() + ")").c_str());
        return FichierIllisible;
    }
    std::vector<convertisseur::SystemeListe> systemes;
    try {
        systemes = convertisseur::LireListe(texte);
    } catch (const std::exception& erreur) {
        Signaler("InitRegistre", erreur.what());
        return LigneIncorrecte;
    }
    if (!Verifier("InitRegistre", systemes)) return SystemeRefuse;
    std::vector<std::pair<std::string, std::string>> valeurs;
    for (const convertisseur::SystemeListe& systeme : systemes)
        valeurs.emplace_back(systeme.Nom, convertisseur::DonneesRegistre(systeme));
    if (!CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur, valeurs)) {
        Signaler("InitRegistre", "écriture du registre impossible");
        return RegistreEnEchec;
    }
    return Reussite;
}

int32_t Charge(const char* logiciel) {
    if (logiciel == nullptr) return ArgumentIncorrect;
    std::vector<convertisseur::SystemeListe> systemes;
    try {
        auto cle = CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur);
        if (!cle) {
            Signaler("ChargeRegistre", "pas de liste des systèmes dans le registre");
            return RegistreEnEchec;
        }
        for (const std::string& nom : cle->NomsValeurs())
            systemes.push_back(convertisseur::SystemeDepuisRegistre(nom, cle->LireTexte(nom)));
    } catch (const std::exception& erreur) {
        Signaler("ChargeRegistre", erreur.what());
        return RegistreEnEchec;
    }
    if (!Verifier("ChargeRegistre", systemes)) return SystemeRefuse;
    convertisseur::MoteurBibliotheque().ChargerTable(std::move(systemes));
    return Reussite;
}

}  // namespace

#ifdef _WIN32
// The compiler's runtime is linked into the library. When the process already holds libgcc_s_dw2-1.dll (a
// C++ caller such as the calculator), the start-up code hands the library's unwind tables to that DLL, while
// the unwinder linked in here searches only the tables registered with it: every exception raised inside
// would end the process. The tables are registered with it too, before any other initialisation.
extern "C" const char DebutTablesDeroulement[];
extern "C" void __register_frame_info(const void* debut, void* objet);

namespace {

__attribute__((constructor(101))) void EnregistrerTablesDeroulement() {
    if (GetModuleHandleA("libgcc_s_dw2-1.dll") == nullptr) return;
    // The unwinder's record of one table, which it keeps: 7 words in GCC 12, room to spare.
    static void* objet[16];
    __register_frame_info(DebutTablesDeroulement, objet);
}

}  // namespace
#endif

extern "C" {

EXPORTE_BIBLIOTHEQUE int32_t KARTOZA_APPEL InitRegistre(const char* logiciel, const char* fichierTexte) {
    try {
        return Init(logiciel, fichierTexte);
    } catch (...) {
        return ErreurInterne;
    }
}

EXPORTE_BIBLIOTHEQUE int32_t KARTOZA_APPEL ChargeRegistre(const char* logiciel) {
    try {
        return Charge(logiciel);
    } catch (...) {
        return ErreurInterne;
    }
}

EXPORTE_BIBLIOTHEQUE int32_t KARTOZA_APPEL Conversion(const double* entree, const char* source, int32_t uniteSource,
                                                 int32_t origineSource, double* sortie, const char* destination,
                                                 int32_t uniteDestination, int32_t origineDestination,
                                                 int32_t /*mode: the program always passes 2*/) {
    if (sortie == nullptr) return ArgumentIncorrect;
    // Only the first two doubles of the output are ever written.
    sortie[0] = std::nan("");
    sortie[1] = std::nan("");
    if (entree == nullptr || source == nullptr || destination == nullptr) return ArgumentIncorrect;
    try {
        auto [premiere, seconde] = convertisseur::MoteurBibliotheque().Convertir(
            entree[0], entree[1], source, uniteSource, origineSource, destination, uniteDestination,
            origineDestination);
        sortie[0] = premiere;
        sortie[1] = seconde;
        return Reussite;
    } catch (...) {
        return ConversionImpossible;
    }
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&InitRegistre), TInitRegistre>);
static_assert(std::is_same_v<decltype(&ChargeRegistre), TChargeRegistre>);
static_assert(std::is_same_v<decltype(&Conversion), TConversion>);
