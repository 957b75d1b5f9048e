// The coordinate systems without their dialog: the catalogue (entry 0 the model's own system, the others
// from the converter's registry listing) and the binding of the conversion library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "coordinates/kartoza_api.h"

class Interaction;

// One coordinate-system choice.
struct TCoordSystem {
    int32_t NumSysteme = -1;  // catalogue index; -1 while nothing is chosen
    int32_t CodeUnite = 0;    // 0 DMS, 1 degrees.minutes, 2 decimal degrees, 3 grades, 4 radians, 5 metres, 6 km
    int32_t CodeOrigine = 0;  // 0 none (projected), 1 Greenwich, 2 Paris
    bool operator==(const TCoordSystem&) const = default;
};

inline constexpr int MaxSystemes = 50;

// What Convertir raises when the library gives no finite point.
inline constexpr std::string_view TexteConversionImpossible = "Conversion de coordonnées impossible";

// The folder in which the program looks for the conversion library and its list of systems, chosen when
// the program is built.
std::string DossierConvertisseurParDefaut();

// An internal consistency rule of the coordinate systems: its message, module and line.
struct TAssertion {
    std::string_view Message;
    std::string_view Module;
    int Ligne;
};
// Raises the assertion failure "message (module, ligne n)".
[[noreturn]] void Echouer(const TAssertion& assertion);

inline constexpr TAssertion ConversionNonInitialisee{"Procédure de conversion non-initialisée", "projections", 91};
inline constexpr TAssertion SourceNonDefinie{"Source non définie", "projections", 92};
inline constexpr TAssertion DestinationNonDefinie{"Destination non définie", "projections", 93};
inline constexpr TAssertion CoordonneeHorsIntervalle{"Coordonnée hors intervalle", "projections", 364};
inline constexpr TAssertion SystemeNonDefini{"Système non défini", "projections", 365};

class TSystemesCoordonnees {
public:
    // dossierConvertisseur: the folder of the conversion library and of its list of systems. The
    // messages of the binding go to interaction.
    TSystemesCoordonnees(Interaction& interaction, std::string dossierConvertisseur);
    virtual ~TSystemesCoordonnees();
    TSystemesCoordonnees(const TSystemesCoordonnees&) = delete;
    TSystemesCoordonnees& operator=(const TSystemesCoordonnees&) = delete;

    // Catalogue (entry 0: the terrain model's own system).
    int32_t NbSystemes = 0;
    std::array<std::string, MaxSystemes> NomsSystemes;
    std::array<std::string, MaxSystemes> LibellesSystemes;
    std::array<int32_t, MaxSystemes> TypesSystemes{};
    void* HandleConvertisseur = nullptr;
    bool ConvertisseurCharge = false;
    std::string DefinitionModele;

    // Reads the catalogue from DefinitionModele and the registry listing; "Pas de Kartoza" without a
    // listing. Raises the integer conversion error of a type digit and the registry's errors.
    void LireCatalogue();
    // Finds, tests, loads and initialises the conversion library, then reads the catalogue.
    bool ChargerConvertisseur(const std::string& definition);
    bool VersionSuffisante(const std::string& chemin);
    // Converts the point (X, Y) from the source system into the destination system, in place; raises
    // "Conversion de coordonnées impossible" when the library gives no finite point.
    void Convertir(double& X, double& Y, TCoordSystem source, TCoordSystem destination);
    void LibererConvertisseur();

    // Paths of the library and of its text file inside the converter's folder.
    std::string CheminBibliotheque() const;
    std::string CheminFichierTexte() const;

protected:
    // Told while the catalogue is read: the list of display names is emptied, then each name is added in
    // catalogue order, before its type digit is read.
    virtual void ListeVidee() {}
    virtual void LibelleAjoute(const std::string& /*libelle*/) {}

    Interaction& interaction_;

private:
    std::string dossierConvertisseur_;
    TInitRegistre InitRegistre_ = nullptr;
    TChargeRegistre ChargeRegistre_ = nullptr;
    TConversion Conversion_ = nullptr;
};
