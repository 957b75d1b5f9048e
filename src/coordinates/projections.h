// Coordinate systems: the catalogue, the axis captions, the conversion library binding and the dialog
// in which the user chooses a system, a unit and a prime meridian.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "coordinates/kartoza_api.h"

class Interaction;
class QComboBox;
class QFrame;
class QPushButton;
class TRadioGroup;

// One coordinate-system choice.
struct TCoordSystem {
    int32_t NumSysteme = -1;  // catalogue index; -1 while nothing is chosen
    int32_t CodeUnite = 0;    // 0 DMS, 1 degrees.minutes, 2 decimal degrees, 3 grades, 4 radians, 5 metres, 6 km
    int32_t CodeOrigine = 0;  // 0 none (projected), 1 Greenwich, 2 Paris
    bool operator==(const TCoordSystem&) const = default;
};

inline constexpr int MaxSystemes = 50;

// The folder in which the program looks for the conversion library and its list of systems, chosen when
// the program is built.
std::string DossierConvertisseurParDefaut();

class TChoix_projection : public QDialog {
    Q_OBJECT
public:
    // dossierConvertisseur: the folder of the conversion library and of its list of systems.
    explicit TChoix_projection(Interaction& interaction, QWidget* parent = nullptr,
                               std::string dossierConvertisseur = DossierConvertisseurParDefaut());
    ~TChoix_projection() override;

    // Catalogue (entry 0: the terrain model's own system).
    int32_t NbSystemes = 0;
    std::array<std::string, MaxSystemes> NomsSystemes;
    std::array<std::string, MaxSystemes> LibellesSystemes;
    std::array<int32_t, MaxSystemes> TypesSystemes{};
    void* HandleConvertisseur = nullptr;
    bool ConvertisseurCharge = false;
    TCoordSystem* SystemeCourant = nullptr;
    std::string DefinitionModele;

    // Controls, named as in the form.
    QFrame* Bevel1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QComboBox* Systeme;
    TRadioGroup* Origine;
    TRadioGroup* Unite;
    TRadioGroup* Metrique;

    void LireCatalogue();
    // Finds, tests, loads and initialises the conversion library, then reads the catalogue.
    bool ChargerConvertisseur(const std::string& definition);
    bool VersionSuffisante(const std::string& chemin);
    // Converts the point (X, Y) from the source system into the destination system, in place.
    void Convertir(double& X, double& Y, TCoordSystem source, TCoordSystem destination);
    void LibererConvertisseur();

    void Preparer(TCoordSystem& systeme, const QString& suffixe);
    void SystemeChange(QObject* sender);
    void FormShow();
    void OKBtnClick();
    void FormCreate();
    void FormDestroy();

    // Paths of the library and of its text file inside the converter's folder.
    std::string CheminBibliotheque() const;
    std::string CheminFichierTexte() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Interaction& interaction_;
    std::string dossierConvertisseur_;
    TInitRegistre InitRegistre_ = nullptr;
    TChargeRegistre ChargeRegistre_ = nullptr;
    TConversion Conversion_ = nullptr;
};

// The single dialog object of the run, or none before it is created and after it is destroyed.
extern TChoix_projection* Choix_projection;

// Caption of one axis (1: X or latitude, 2: Y or longitude) of a coordinate system; in identical mode
// "X (m)" and "Y (m)" whatever the system, without the dialog object.
QString LibelleAxe(int32_t axe, bool identique, TCoordSystem systeme);
