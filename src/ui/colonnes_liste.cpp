/*
 * Builds the column dialog and keeps it in step with the table it shows. The constructor lays out
 * the controls once and ends in Remplir, which rewrites the title line, the preview, the column
 * lists and the captions from tableau_; choosing another sheet replaces tableau_ and runs Remplir
 * again. Each entry of a column list carries its column index as data, so Choix reads the answer
 * straight from the four lists and MajBouton decides from it whether OK is allowed.
 */
#include "ui/colonnes_liste.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {
// Signals stay blocked while the list is emptied and filled, else each step would run MajBouton on
// lists that are only partly ready; Remplir calls it once at the end.
void RemplirListe(QComboBox* liste, const TTableauListe& tableau, int choix) {
    const QSignalBlocker bloque(liste);
    liste->clear();
    liste->addItem(QStringLiteral("(aucune)"), -1);
    for (size_t k = 0; k < tableau.Colonnes(); ++k)
        liste->addItem(QString::fromStdString(tableau.Titre(k)), static_cast<int>(k));
    // With "(aucune)" in row 0, column 2 sits in row 3. findData gives -1 for a column that the
    // table doesn't have, and max turns that into row 0.
    liste->setCurrentIndex(std::max(0, liste->findData(choix)));
}

QComboBox* Liste(QWidget* parent, const char* nom) {
    auto* liste = new QComboBox(parent);
    liste->setObjectName(QString::fromLatin1(nom));
    return liste;
}
}  // namespace

TColonnesListe::TColonnesListe(const TTableauListe& tableau, const TChoixColonnes& choix, const QString& source,
                               QWidget* parent, const std::vector<std::string>& feuilles, LectureFeuille lire)
    : QDialog(parent), tableau_(tableau), source_(source) {
    setObjectName(QStringLiteral("Colonnes_liste"));
    setWindowTitle(QStringLiteral("Colonnes de la liste"));
    auto* disposition = new QVBoxLayout(this);

    titre_ = new QLabel(this);
    titre_->setTextFormat(Qt::PlainText);
    titre_->setWordWrap(true);
    disposition->addWidget(titre_);

    if (feuilles.size() > 1 && lire) {
        auto* ligne = new QFormLayout;
        Feuille = Liste(this, "Feuille");
        // Filled before the connection below: the first addItem makes row 0 current, which would
        // otherwise read that sheet again.
        for (const std::string& nom : feuilles) Feuille->addItem(QString::fromStdString(nom));
        ligne->addRow(QStringLiteral("Feuille :"), Feuille);
        disposition->addLayout(ligne);
        // lire is captured by value because the parameter ends with the constructor. The row is
        // passed on as the sheet number, so feuilles must be in the reader's order.
        connect(Feuille, &QComboBox::currentIndexChanged, this, [this, lire](int k) {
            try {
                tableau_ = lire(k);
            } catch (const std::exception& erreur) {
                // A sheet that can't be read leaves an empty table, so that Tableau and Choix
                // don't return the previous sheet's. The error text is set after Remplir, which
                // writes the title line itself.
                tableau_ = TTableauListe{};
                Remplir(TChoixColonnes{});
                titre_->setText(QString::fromUtf8(erreur.what()));
                return;
            }
            Remplir(ProposerColonnes(tableau_));
        });
    }

    Apercu = new QTableWidget(this);
    Apercu->setObjectName(QStringLiteral("Apercu"));
    Apercu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Apercu->verticalHeader()->setDefaultSectionSize(20);
    // Room for the eight preview rows of 20 pixels and 40 more for the header: 200 in height.
    Apercu->setMinimumSize(460, 40 + 20 * LignesApercu);
    disposition->addWidget(Apercu);

    champs_ = new QFormLayout;
    ColonneNom = Liste(this, "ColonneNom");
    ColonneX = Liste(this, "ColonneX");
    ColonneY = Liste(this, "ColonneY");
    ColonneZ = Liste(this, "ColonneZ");
    champs_->addRow(QStringLiteral("Nom :"), ColonneNom);
    champs_->addRow(QStringLiteral("X :"), ColonneX);
    champs_->addRow(QStringLiteral("Y :"), ColonneY);
    champs_->addRow(QStringLiteral("Z (altitude) :"), ColonneZ);
    disposition->addLayout(champs_);

    Systeme = new QLabel(this);
    Systeme->setObjectName(QStringLiteral("Systeme"));
    Systeme->setWordWrap(true);
    disposition->addWidget(Systeme);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = boutons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setText(QStringLiteral("OK"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    disposition->addWidget(boutons);
    for (QComboBox* liste : {ColonneNom, ColonneX, ColonneY, ColonneZ})
        connect(liste, &QComboBox::currentIndexChanged, this, [this] { MajBouton(); });
    Remplir(choix);
}

// Works on tableau_, which must be replaced before the call; choix must hold column indexes of
// that same table.
void TColonnesListe::Remplir(const TChoixColonnes& choix) {
    titre_->setText(QStringLiteral("%1 : %2 lignes, %3 colonnes. Choisissez les colonnes des cavités.")
                        .arg(source_)
                        .arg(tableau_.Lignes.size())
                        .arg(tableau_.Colonnes()));
    const int colonnes = static_cast<int>(tableau_.Colonnes());
    const int lignes = static_cast<int>(std::min<size_t>(tableau_.Lignes.size(), LignesApercu));
    Apercu->clear();
    Apercu->setRowCount(lignes);
    Apercu->setColumnCount(colonnes);
    for (int k = 0; k < colonnes; ++k)
        Apercu->setHorizontalHeaderItem(k, new QTableWidgetItem(QString::fromStdString(tableau_.Titre(static_cast<size_t>(k)))));
    for (int i = 0; i < lignes; ++i) {
        const auto& ligne = tableau_.Lignes[static_cast<size_t>(i)];
        // A row may be shorter than the table is wide: its missing cells stay empty instead of
        // being read past its end.
        for (int k = 0; k < colonnes && static_cast<size_t>(k) < ligne.size(); ++k)
            Apercu->setItem(i, k, new QTableWidgetItem(QString::fromStdString(ligne[static_cast<size_t>(k)])));
    }
    Apercu->resizeColumnsToContents();
    RemplirListe(ColonneNom, tableau_, choix.Nom);
    RemplirListe(ColonneX, tableau_, choix.X);
    RemplirListe(ColonneY, tableau_, choix.Y);
    RemplirListe(ColonneZ, tableau_, choix.Z);
    if (auto* etiquette = qobject_cast<QLabel*>(champs_->labelForField(ColonneX)))
        etiquette->setText(tableau_.DegresWgs84 ? QStringLiteral("X (longitude) :") : QStringLiteral("X :"));
    if (auto* etiquette = qobject_cast<QLabel*>(champs_->labelForField(ColonneY)))
        etiquette->setText(tableau_.DegresWgs84 ? QStringLiteral("Y (latitude) :") : QStringLiteral("Y :"));
    Systeme->setText(tableau_.DegresWgs84
                         ? QStringLiteral("Points en WGS 84, degrés décimaux : ils sont convertis dans le système "
                                          "du modèle pour cette liste.")
                         : QStringLiteral("Points dans le système choisi pour les points (menu « Coordonnées »)."));
    // Needed here because the lists were filled with their signals blocked.
    MajBouton();
}

TChoixColonnes TColonnesListe::Choix() const {
    // The entry's data is the column index itself, -1 for "(aucune)", whatever its row in the
    // list.
    return {ColonneNom->currentData().toInt(), ColonneX->currentData().toInt(), ColonneY->currentData().toInt(),
            ColonneZ->currentData().toInt()};
}

void TColonnesListe::MajBouton() {
    // Without X and Y no cave can be placed.
    ok_->setEnabled(Choix().Complet());
}
