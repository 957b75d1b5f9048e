// The dialog in which the user chooses a coordinate system, a unit and a prime meridian, over the
// catalogue and the converter binding that it inherits, and the axis captions.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

#include "coordinates/systemes_coordonnees.h"

class Interaction;
class QComboBox;
class QFrame;
class QPushButton;
class TRadioGroup;

class TChoix_projection : public QDialog, public TSystemesCoordonnees {
    Q_OBJECT
public:
    // dossierConvertisseur: the folder of the conversion library and of its list of systems.
    explicit TChoix_projection(Interaction& interaction, QWidget* parent = nullptr,
                               std::string dossierConvertisseur = DossierConvertisseurParDefaut());
    ~TChoix_projection() override;

    TCoordSystem* SystemeCourant = nullptr;

    // Controls, named as in the form.
    QFrame* Bevel1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QComboBox* Systeme;
    TRadioGroup* Origine;
    TRadioGroup* Unite;
    TRadioGroup* Metrique;

    void Preparer(TCoordSystem& systeme, const QString& suffixe);
    void SystemeChange(QObject* sender);
    void FormShow();
    void OKBtnClick();
    void FormCreate();
    void FormDestroy();

protected:
    void showEvent(QShowEvent* event) override;
    // The list "Systeme" follows the catalogue as it is read.
    void ListeVidee() override;
    void LibelleAjoute(const std::string& libelle) override;
};

// The single dialog object of the run, or none before it is created and after it is destroyed.
extern TChoix_projection* Choix_projection;

// Caption of one axis (1: X or latitude, 2: Y or longitude) of a coordinate system; in identical mode
// "X (m)" and "Y (m)" whatever the system, without the dialog object.
QString LibelleAxe(int32_t axe, bool identique, TCoordSystem systeme);
