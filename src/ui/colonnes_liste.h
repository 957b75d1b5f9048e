// The dialog "Colonnes de la liste": a preview of a register's first rows and, for Nom, X, Y and Z, the
// column to use; for a file of GPS points, the note that they are converted from WGS 84.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "liste/tableau_liste.h"

class QComboBox;
class QLabel;
class QTableWidget;

class TColonnesListe : public QDialog {
    Q_OBJECT
public:
    // Reads sheet k of the file (raises a French message when it can't).
    using LectureFeuille = std::function<TTableauListe(int k)>;

    // Proposes choix; source names the file (or the clipboard) in the dialog's first line. With more than
    // one sheet, a list of them: choosing another reads it through lire and proposes its columns.
    TColonnesListe(const TTableauListe& tableau, const TChoixColonnes& choix, const QString& source,
                   QWidget* parent = nullptr, const std::vector<std::string>& feuilles = {},
                   LectureFeuille lire = {});

    // The columns chosen now, in the table shown now (of the sheet chosen).
    TChoixColonnes Choix() const;
    const TTableauListe& Tableau() const { return tableau_; }

    // The rows of the preview.
    static constexpr int LignesApercu = 8;

    QTableWidget* Apercu;
    QComboBox *ColonneNom, *ColonneX, *ColonneY, *ColonneZ;
    QComboBox* Feuille = nullptr;  // with more than one sheet only
    QLabel* Systeme;

private:
    void MajBouton();
    // The preview, the column lists and the captions for this table.
    void Remplir(const TChoixColonnes& choix);
    TTableauListe tableau_;
    QString source_;
    QLabel* titre_ = nullptr;
    class QFormLayout* champs_ = nullptr;
    class QPushButton* ok_ = nullptr;
};
