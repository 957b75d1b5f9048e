// The conversion library binding: the version test, the loading and initialisation of the three entry
// points, the conversion of one point and the unloading.
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "interaction/interaction.h"
#include "coordinates/systemes_coordonnees.h"
#include "platform/bibliotheque.h"
#include "platform/fichiers.h"
#include "platform/natif.h"
#include "runtime/erreurs.h"
#include "runtime/texte.h"

namespace {

constexpr const char* Logiciel = "kartoza";
constexpr uint32_t VersionMinimale = 2u << 16 | 4u;
constexpr int32_t ModeConversion = 2;

// The message shown when no library of a sufficient version is installed: the format, where the user
// learns how to get one (the user guide that comes with the program), the end of the sentence. The file
// is the library's own name on Windows; elsewhere, where no such DLL can be, the file looked for.
QString MessageConvertisseurAbsent(const std::string& chemin) {
#ifdef _WIN32
    const std::string fichier = "KartozaApi.dll";
    (void)chemin;
#else
    const std::string& fichier = chemin;
#endif
    // The version's numbers put in with the path kept apart, whatever characters the path holds.
    char version[32];
    std::snprintf(version, sizeof version, "%d.%d", static_cast<int>(VersionMinimale >> 16),
                  static_cast<int>(VersionMinimale & 0xFFFF));
    return QString::fromStdString("Fichier " + fichier +
                                  " introuvable. Vous devez installer le logiciel Kartoza (version >=" + version +
                                  ") d'un convertisseur compatible (voir le guide de l'utilisateur)"
                                  " pour que cette option fonctionne.");
}

}  // namespace

std::string TSystemesCoordonnees::CheminBibliotheque() const {
    return dossierConvertisseur_ + SeparateurChemin + NomFichierBibliotheque("KartozaApi");
}

std::string TSystemesCoordonnees::CheminFichierTexte() const {
    return dossierConvertisseur_ + SeparateurChemin + "kartoza.txt";
}

TSystemesCoordonnees::TSystemesCoordonnees(Interaction& interaction, std::string dossierConvertisseur)
    : interaction_(interaction), dossierConvertisseur_(std::move(dossierConvertisseur)) {}

TSystemesCoordonnees::~TSystemesCoordonnees() { LibererConvertisseur(); }

void Echouer(const TAssertion& assertion) { EchecAssertion(assertion.Message, assertion.Module, assertion.Ligne); }

bool TSystemesCoordonnees::VersionSuffisante(const std::string& chemin) {
    const std::optional<uint32_t> version = VersionFichier(chemin);
    return version && *version >= VersionMinimale;
}

bool TSystemesCoordonnees::ChargerConvertisseur(const std::string& definition) {
    const std::string chemin = CheminBibliotheque();
    if (!FichierExiste(chemin) || !VersionSuffisante(chemin)) {
        interaction_.Message(MessageConvertisseurAbsent(chemin));
        return false;
    }

    bool resultat = true;
    HandleConvertisseur = Bibliotheque::Charger(chemin);
    if (!HandleConvertisseur) {
        interaction_.Message(QStringLiteral("Tout faux"));
        resultat = false;
    }

    const std::string logiciel = Utf8VersCp1252(Logiciel);
    InitRegistre_ = reinterpret_cast<TInitRegistre>(Bibliotheque::Symbole(HandleConvertisseur, "InitRegistre"));
    if (!InitRegistre_) {
        interaction_.Message(QStringLiteral("Raté InitRegistre"));
        resultat = false;
    } else if (InitRegistre_(logiciel.c_str(), Utf8VersCp1252(CheminFichierTexte()).c_str()) != 0) {
        interaction_.Message(QStringLiteral("Plantage à l'initialisation de Kartoza"));
        resultat = false;
    } else {
        ConvertisseurCharge = true;
    }

    ChargeRegistre_ = reinterpret_cast<TChargeRegistre>(Bibliotheque::Symbole(HandleConvertisseur, "ChargeRegistre"));
    if (!ChargeRegistre_) {
        interaction_.Message(QStringLiteral("Raté ChargeRegistre"));
        resultat = false;
    } else if (ChargeRegistre_(logiciel.c_str()) != 0) {
        interaction_.Message(QStringLiteral("Plantage au chargement de Kartoza"));
        resultat = false;
    } else {
        ConvertisseurCharge = true;
    }

    Conversion_ = reinterpret_cast<TConversion>(Bibliotheque::Symbole(HandleConvertisseur, "Conversion"));
    if (!Conversion_) {
        interaction_.Message(QStringLiteral("Raté Conversion"));
        resultat = false;
    }

    DefinitionModele = definition;
    LireCatalogue();
    return resultat;
}

void TSystemesCoordonnees::Convertir(double& X, double& Y, TCoordSystem source, TCoordSystem destination) {
    if (!Conversion_) Echouer(ConversionNonInitialisee);
    if (source.NumSysteme < 0 || source.NumSysteme >= NbSystemes) Echouer(SourceNonDefinie);
    if (destination.NumSysteme < 0 || destination.NumSysteme >= NbSystemes) Echouer(DestinationNonDefinie);

    // Entry 0 is named by the whole definition string, the others by their registry value's name.
    auto nom = [this](const TCoordSystem& systeme) {
        return Utf8VersCp1252(systeme.NumSysteme == 0 ? DefinitionModele
                                                      : NomsSystemes[static_cast<size_t>(systeme.NumSysteme)]);
    };
    const std::string nomSource = nom(source), nomDestination = nom(destination);
    const std::array<double, 2> entree{X, Y};
    // The library writes the converted point into the first 16 bytes; whatever it leaves as NaN (or
    // makes infinite) means it could not convert the point.
    std::array<double, 3> sortie;
    sortie.fill(std::numeric_limits<double>::quiet_NaN());
    Conversion_(entree.data(), nomSource.c_str(), source.CodeUnite, source.CodeOrigine, sortie.data(),
                nomDestination.c_str(), destination.CodeUnite, destination.CodeOrigine, ModeConversion);
    if (!std::isfinite(sortie[0]) || !std::isfinite(sortie[1])) throw Erreur(std::string(TexteConversionImpossible));
    X = sortie[0];
    Y = sortie[1];
}

void TSystemesCoordonnees::LibererConvertisseur() {
    if (!ConvertisseurCharge) return;
    Bibliotheque::Liberer(HandleConvertisseur);
    HandleConvertisseur = nullptr;
    // The addresses point into the freed library: forget them so that a later conversion fails cleanly.
    InitRegistre_ = nullptr;
    ChargeRegistre_ = nullptr;
    Conversion_ = nullptr;
    ConvertisseurCharge = false;
}
