// The dialog "Colonnes de la liste": a preview of a register's first rows and, for Nom, X, Y and Z, the
// column to use; for a file of GPS points, the note that they are converted from WGS 84.
#pragma once

#include <QDialog>

#include "liste/tableau_liste.h"

class QComboBox;
class QLabel;
class QTableWidget;

class TColonnesListe : public QDialog {
    Q_OBJECT
public:
    // Proposes choix; source names the file (or the clipboard) in the dialog's first line.
    TColonnesListe(const TTableauListe& tableau, const TChoixColonnes& choix, const QString& source,
                   QWidget* parent = nullptr);

    // The columns chosen now.
    TChoixColonnes Choix() const;

    // The rows of the preview.
    static constexpr int LignesApercu = 8;

    QTableWidget* Apercu;
    QComboBox *ColonneNom, *ColonneX, *ColonneY, *ColonneZ;
    QLabel* Systeme;

private:
    void MajBouton();
    class QPushButton* ok_ = nullptr;
};
