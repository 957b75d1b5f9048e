#include "interaction/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace {
// About sixty characters a line: a long text wraps there, a short one keeps to its own width.
constexpr int CaracteresParLigne = 60;
// What the window frame adds beside the caption's text (icon, buttons), so that it is never cut.
constexpr int MargeTitre = 80;
// What a box holds beside its text and what the screen keeps around it, at most.
constexpr int MargeEcran = 200;

// A message box as wide as its text needs, up to about sixty characters a line, never narrower than its
// caption nor wider than the screen. The toolkit sizes a box again whenever its layout changes; this
// sizing follows each time.
class BoiteMessage : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* evenement) override {
        QMessageBox::showEvent(evenement);
        Dimensionner();
    }
    bool event(QEvent* evenement) override {
        const bool traite = QMessageBox::event(evenement);
        if (evenement->type() == QEvent::LayoutRequest && isVisible()) Dimensionner();
        return traite;
    }

private:
    void Dimensionner() {
        auto* etiquette = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!etiquette || !layout()) return;
        const QFontMetrics mesure(etiquette->font());
        int largeurTexte = 0, largeurMot = 0;
        for (const QString& ligne : text().split(QLatin1Char('\n'))) {
            largeurTexte = std::max(largeurTexte, mesure.horizontalAdvance(ligne));
            for (const QString& mot : ligne.split(QLatin1Char(' ')))
                largeurMot = std::max(largeurMot, mesure.horizontalAdvance(mot));
        }
        const int largeurEcran = screen() ? screen()->availableGeometry().width() : 1024;
        const int largeurMax = std::max(mesure.averageCharWidth() * 8, largeurEcran - MargeEcran);
        // One line when it fits the comfortable width, else wrapped there (wider for a long word such as a
        // path, up to the screen).
        const int confort = mesure.averageCharWidth() * CaracteresParLigne;
        int largeur = std::min(largeurTexte <= confort ? largeurTexte : std::max(confort, largeurMot), largeurMax);
        if (largeurMot > largeur && !text().contains(QChar(0x200B))) {
            // A word wider than the screen: let it break after its path separators.
            QString texte = text();
            texte.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
            texte.replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
            etiquette->setText(texte);
        }
        // At least as wide as the caption needs, so that the frame does not cut it.
        const int largeurTitre = QFontMetrics(font()).horizontalAdvance(windowTitle()) + MargeTitre;
        largeur = std::max(largeur, std::min(largeurTitre, largeurMax));
        etiquette->setWordWrap(largeurTexte > largeur);
        etiquette->setMinimumWidth(largeur + 1);
        layout()->activate();
        const int largeurBoite = layout()->totalMinimumSize().width();
        setFixedSize(largeurBoite, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(largeurBoite)
                                                                  : layout()->totalMinimumSize().height());
        // What these changes posted would only size the box again.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

void Boite(QMessageBox::Icon icone, const QString& titre, const QString& texte) {
    BoiteMessage boite(icone, titre, texte, QMessageBox::Ok, QApplication::activeWindow());
    // The text as it stands, even where it looks like markup (a typed "<b>" in an error report).
    boite.setTextFormat(Qt::PlainText);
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
