#include "ui/colonnes_liste.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QComboBox* Liste(QWidget* parent, const char* nom, const TTableauListe& tableau, int choix) {
    auto* liste = new QComboBox(parent);
    liste->setObjectName(QString::fromLatin1(nom));
    liste->addItem(QStringLiteral("(aucune)"), -1);
    for (size_t k = 0; k < tableau.Colonnes(); ++k)
        liste->addItem(QString::fromStdString(tableau.Titre(k)), static_cast<int>(k));
    liste->setCurrentIndex(std::max(0, liste->findData(choix)));
    return liste;
}
}  // namespace

TColonnesListe::TColonnesListe(const TTableauListe& tableau, const TChoixColonnes& choix, const QString& source,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Colonnes_liste"));
    setWindowTitle(QStringLiteral("Colonnes de la liste"));
    auto* disposition = new QVBoxLayout(this);

    auto* titre = new QLabel(QStringLiteral("%1 : %2 lignes, %3 colonnes. Choisissez les colonnes des cavités.")
                                 .arg(source)
                                 .arg(tableau.Lignes.size())
                                 .arg(tableau.Colonnes()),
                             this);
    titre->setTextFormat(Qt::PlainText);
    titre->setWordWrap(true);
    disposition->addWidget(titre);

    const int colonnes = static_cast<int>(tableau.Colonnes());
    const int lignes = static_cast<int>(std::min<size_t>(tableau.Lignes.size(), LignesApercu));
    Apercu = new QTableWidget(lignes, colonnes, this);
    Apercu->setObjectName(QStringLiteral("Apercu"));
    Apercu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Apercu->verticalHeader()->setDefaultSectionSize(20);
    for (int k = 0; k < colonnes; ++k)
        Apercu->setHorizontalHeaderItem(k, new QTableWidgetItem(QString::fromStdString(tableau.Titre(static_cast<size_t>(k)))));
    for (int i = 0; i < lignes; ++i) {
        const auto& ligne = tableau.Lignes[static_cast<size_t>(i)];
        for (int k = 0; k < colonnes && static_cast<size_t>(k) < ligne.size(); ++k)
            Apercu->setItem(i, k, new QTableWidgetItem(QString::fromStdString(ligne[static_cast<size_t>(k)])));
    }
    Apercu->resizeColumnsToContents();
    Apercu->setMinimumSize(460, 40 + 20 * std::max(lignes, 3));
    disposition->addWidget(Apercu);

    auto* champs = new QFormLayout;
    ColonneNom = Liste(this, "ColonneNom", tableau, choix.Nom);
    ColonneX = Liste(this, "ColonneX", tableau, choix.X);
    ColonneY = Liste(this, "ColonneY", tableau, choix.Y);
    ColonneZ = Liste(this, "ColonneZ", tableau, choix.Z);
    champs->addRow(QStringLiteral("Nom :"), ColonneNom);
    champs->addRow(tableau.DegresWgs84 ? QStringLiteral("X (longitude) :") : QStringLiteral("X :"), ColonneX);
    champs->addRow(tableau.DegresWgs84 ? QStringLiteral("Y (latitude) :") : QStringLiteral("Y :"), ColonneY);
    champs->addRow(QStringLiteral("Z (altitude) :"), ColonneZ);
    disposition->addLayout(champs);

    Systeme = new QLabel(tableau.DegresWgs84
                             ? QStringLiteral("Points en WGS 84, degrés décimaux : ils sont convertis dans le système "
                                              "du modèle pour cette liste.")
                             : QStringLiteral("Points dans le système choisi pour les points (menu « Coordonnées »)."),
                         this);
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
    MajBouton();
}

TChoixColonnes TColonnesListe::Choix() const {
    return {ColonneNom->currentData().toInt(), ColonneX->currentData().toInt(), ColonneY->currentData().toInt(),
            ColonneZ->currentData().toInt()};
}

void TColonnesListe::MajBouton() {
    // Without X and Y no cave can be placed.
    ok_->setEnabled(Choix().Complet());
}
