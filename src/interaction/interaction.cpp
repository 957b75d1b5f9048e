#include "interaction/interaction.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace {
// About sixty characters a line: a long text wraps there, a short one keeps to its own width.
constexpr int CaracteresParLigne = 60;
// What the window frame adds beside the caption's text (icon, buttons; a frame that centres its caption
// keeps the buttons' room on both sides), so that it is never cut.
constexpr int MargeTitre = 110;
// What a box holds beside its text and what the screen keeps around it, at most.
constexpr int MargeEcran = 200;
// The file dialogs' width, room for the name and the four columns' French texts.
constexpr int LargeurDialogueFichiers = 800;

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
        largeur = std::max(largeur, std::min(LargeurPourTitre(windowTitle(), font()), largeurMax));
        etiquette->setWordWrap(largeurTexte > largeur);
        etiquette->setMinimumWidth(largeur + 1);
        // As tall as the text's lines measure at that width: the label's own hint rounds the font's ascent and
        // descent apart and comes a pixel short with some fonts (Tahoma on Windows), cutting the descenders.
        const int drapeaux =
            static_cast<int>(etiquette->alignment()) | (etiquette->wordWrap() ? Qt::TextWordWrap : 0);
        etiquette->setMinimumHeight(
            mesure.boundingRect(QRect(0, 0, largeur + 1, 100000), drapeaux, etiquette->text()).height());
        layout()->activate();
        const int largeurBoite = layout()->totalMinimumSize().width();
        setFixedSize(largeurBoite, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(largeurBoite)
                                                                  : layout()->totalMinimumSize().height());
        // What these changes posted would only size the box again.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

// The toolkit's own file dialog sizes its columns for short English texts, which cuts the French headers
// ("Dernière modification") and sizes: the columns after the name follow their header and contents, in a
// dialog wide enough for them where the screen allows. A native dialog has no such view and is left as is.
std::optional<QString> Choisir(QFileDialog& dialogue) {
    if (auto* vue = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* entete = vue->header();
        for (int colonne = 1; colonne < entete->count(); ++colonne)
            entete->setSectionResizeMode(colonne, QHeaderView::ResizeToContents);
        const int largeurEcran = dialogue.screen() ? dialogue.screen()->availableGeometry().width() : 1024;
        dialogue.resize(std::max(dialogue.width(), std::min(LargeurDialogueFichiers, largeurEcran - 40)),
                        dialogue.height());
    }
    if (dialogue.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList choix = dialogue.selectedFiles();
    if (choix.isEmpty() || choix.front().isEmpty()) return std::nullopt;
    return choix.front();
}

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
    QFileDialog dialogue(parent, titre, depart, filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    return Choisir(dialogue);
}

std::optional<QString> InteractionQt::ChoisirFichierEnregistrement(QWidget* parent, const QString& titre,
                                                                   const QString& depart, const QString& filtre) {
    QFileDialog dialogue(parent, titre, depart, filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // The toolkit's own dialog: Windows' dialog adds the filter's extension to a name typed with another
    // one ("résultats.ods.csv"), and the format is chosen by the extension.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    // The filter's extension added to a name typed without it before the dialog asks about replacing a
    // file, so that no file is replaced unasked.
    // With several filters, the one selected gives the extension.
    const auto suffixe = [&dialogue](const QString& filtreChoisi) {
        const qsizetype etoile = filtreChoisi.indexOf(QStringLiteral("*."));
        if (etoile < 0) return;
        qsizetype fin = etoile + 2;
        while (fin < filtreChoisi.size() && filtreChoisi[fin].isLetterOrNumber()) ++fin;
        dialogue.setDefaultSuffix(filtreChoisi.mid(etoile + 2, fin - etoile - 2));
    };
    suffixe(filtre);
    QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue, suffixe);
    // The question about replacing a file asked here, in a box as wide as its caption, which the toolkit's
    // own question cuts; a "no" comes back to the dialog.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
        const std::optional<QString> fichier = Choisir(dialogue);
        if (!fichier || !QFileInfo::exists(*fichier)) return fichier;
        BoiteMessage question(QMessageBox::Warning, titre,
                              QStringLiteral("« %1 » existe déjà.\nVoulez-vous le remplacer ?")
                                  .arg(QFileInfo(*fichier).fileName()),
                              QMessageBox::Yes | QMessageBox::No, &dialogue);
        question.setTextFormat(Qt::PlainText);
        question.button(QMessageBox::Yes)->setText(QStringLiteral("&Remplacer"));
        question.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() == QMessageBox::Yes) return fichier;
        dialogue.selectFile(*fichier);
    }
}

std::optional<QString> InteractionQt::ChoisirDossier(QWidget* parent, const QString& depart) {
    // The toolkit's own dialog, read-only, so that no folder can be created from it.
    QFileDialog dialogue(parent, QStringLiteral("Répertoire des fichiers d'altitude"), depart);
    dialogue.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
    dialogue.setFileMode(QFileDialog::Directory);
    return Choisir(dialogue);
}

int InteractionQt::Executer(QDialog& dialogue) { return dialogue.exec(); }

int LargeurPourTitre(const QString& titre, const QFont& police) {
    // Measured in bold, as many window frames draw their caption (a bold text is never the narrower).
    QFont gras = police;
    gras.setBold(true);
    return QFontMetrics(gras).horizontalAdvance(titre) + MargeTitre;
}

void RapporterEchec(Interaction& interaction, std::string_view message) noexcept {
    try {
        interaction.RapportErreur(TexteRapport(message));
    } catch (...) {
        // Nothing more can be told.
    }
}

QString TexteRapport(std::string_view message) {
    QString texte = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (!texte.isEmpty()) {
        // The last character, as one code point (a pair of surrogates is one character).
        const char32_t dernier = texte.toStdU32String().back();
        if (dernier > U'.') texte += QLatin1Char('.');
    }
    return texte;
}
