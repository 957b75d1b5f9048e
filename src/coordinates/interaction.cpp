#include "coordinates/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>

namespace {
void Boite(QMessageBox::Icon icone, const QString& titre, const QString& texte) {
    QMessageBox boite(icone, titre, texte, QMessageBox::Ok, QApplication::activeWindow());
    // The text as it stands, even where it looks like markup (a typed "<b>" in an error report).
    boite.setTextFormat(Qt::PlainText);
    // A short message makes a box narrower than its caption, which the window frame then cuts.
    const int largeurTitre = QFontMetrics(boite.font()).horizontalAdvance(titre) + 80;
    boite.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(largeurTitre));
    boite.exec();
}
}  // namespace

void InteractionQt::Message(const QString& texte) { Boite(QMessageBox::NoIcon, TitreApplication, texte); }

void InteractionQt::Avertissement(const QString& texte) {
    Boite(QMessageBox::Warning, QStringLiteral("Avertissement"), texte);
}

void InteractionQt::RapportErreur(const QString& texte) { Boite(QMessageBox::Critical, TitreApplication, texte); }

std::optional<QString> InteractionQt::ChoisirFichier(QWidget* parent, const QString& titre, const QString& depart,
                                                     const QString& filtre) {
    const QString fichier = QFileDialog::getOpenFileName(parent, titre, depart, filtre);
    if (fichier.isEmpty()) return std::nullopt;
    return fichier;
}

std::optional<QString> InteractionQt::ChoisirFichierEnregistrement(QWidget* parent, const QString& titre,
                                                                   const QString& depart, const QString& filtre) {
    const QString fichier = QFileDialog::getSaveFileName(parent, titre, depart, filtre);
    if (fichier.isEmpty()) return std::nullopt;
    return fichier;
}

std::optional<QString> InteractionQt::ChoisirDossier(QWidget* parent, const QString& depart) {
    // The toolkit's own dialog, read-only, so that no folder can be created from it.
    const QString dossier = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Répertoire des fichiers d'altitude"), depart,
        QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
    if (dossier.isEmpty()) return std::nullopt;
    return dossier;
}

int InteractionQt::Executer(QDialog& dialogue) { return dialogue.exec(); }

QString TexteRapport(std::string_view message) {
    QString texte = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (!texte.isEmpty()) {
        // The last character, as one code point (a pair of surrogates is one character).
        const char32_t dernier = texte.toStdU32String().back();
        if (dernier > U'.') texte += QLatin1Char('.');
    }
    return texte;
}
