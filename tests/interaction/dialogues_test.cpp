// The file dialogs, shown for real offscreen in French: every column shows its whole header, inside the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <functional>
#include <optional>

#include "boite_modale.h"
#include "interaction/interaction.h"

TEST(DialoguesFichiers, ChaqueColonneMontreSonEnteteEntier) {
    QTranslator traductions;
    const QString dossier =
        qEnvironmentVariable("DOSSIER_TRADUCTIONS", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ASSERT_TRUE(traductions.load(QStringLiteral("qtbase_fr"), dossier)) << dossier.toStdString();
    QApplication::installTranslator(&traductions);
    InteractionQt interaction;
    const QString depart = QDir::tempPath();
    const std::function<void()> dialogues[] = {
        [&] { interaction.ChoisirFichier(nullptr, QStringLiteral("Choix du pays"), depart, QStringLiteral("*.ctp")); },
        [&] { interaction.ChoisirFichierEnregistrement(nullptr, QStringLiteral("Enregistrer l'image"), depart,
                                                       QStringLiteral("*.png")); },
        [&] { interaction.ChoisirDossier(nullptr, depart); },
    };
    for (size_t i = 0; i < std::size(dialogues); ++i) {
        const auto& dialogue = dialogues[i];
        QStringList coupes;
        int colonnes = 0, largeurColonnes = 0, largeurVue = 0;
        RepondreBoite(dialogue, [&](QWidget& boite) {
            if (auto* vue = boite.findChild<QTreeView*>(QStringLiteral("treeView"))) {
                QHeaderView* entete = vue->header();
                colonnes = entete->count();
                // All of the columns inside the view, none cut by its edge.
                largeurColonnes = entete->length();
                largeurVue = vue->viewport()->width();
                for (int c = 0; c < entete->count(); ++c) {
                    const QString texte = entete->model()->headerData(c, Qt::Horizontal).toString();
                    if (entete->sectionSize(c) < entete->sectionSizeHint(c)) coupes << texte;
                }
            }
            static_cast<QDialog&>(boite).reject();
        });
        // The folder dialog is always the toolkit's own; where the system draws the file dialogs itself
        // (Windows), they have no columns of the toolkit's to check.
        const bool dossier = i + 1 == std::size(dialogues);
        if (!dossier && colonnes == 0) continue;
        EXPECT_EQ(colonnes, 4);
        EXPECT_LE(largeurColonnes, largeurVue);
        EXPECT_TRUE(coupes.isEmpty()) << coupes.join(QStringLiteral(", ")).toStdString();
    }
    QApplication::removeTranslator(&traductions);
}

// A name typed without the extension gets it before the dialog checks for a file to replace.
TEST(DialoguesFichiers, LEnregistrementAjouteLExtensionDuFiltre) {
    InteractionQt interaction;
    QString suffixe;
    RepondreBoite(
        [&] {
            interaction.ChoisirFichierEnregistrement(nullptr, QStringLiteral("Enregistrer l'image"), QDir::tempPath(),
                                                     QStringLiteral("Image PNG (*.png)"));
        },
        [&](QWidget& boite) {
            if (auto* dialogue = qobject_cast<QFileDialog*>(&boite)) suffixe = dialogue->defaultSuffix();
            static_cast<QDialog&>(boite).reject();
        });
    EXPECT_EQ(suffixe, "png");
}

// Replacing a file is asked in a box whose caption shows whole; "no" comes back to the dialog with the name
// kept, "replace" gives the name, and a new name is not asked about.
TEST(DialoguesFichiers, LeRemplacementEstDemandeDansUneBoiteEntiere) {
    QTemporaryDir dossier;
    const QString existant = dossier.filePath(QStringLiteral("resultats.ods"));
    QFile(existant).open(QIODevice::WriteOnly);
    const QString titre = QStringLiteral("Enregistrer les résultats");
    InteractionQt interaction;
    std::optional<QString> choix;
    const auto enregistrer = [&] {
        choix = interaction.ChoisirFichierEnregistrement(nullptr, titre, dossier.path(),
                                                         QStringLiteral("Tableur CSV (*.csv);;Tableur ODS (*.ods)"));
    };
    const auto nommer = [](const QString& nom) {
        return [nom](QWidget& boite) {
            auto& dialogue = static_cast<QFileDialog&>(boite);
            dialogue.selectFile(nom);
            static_cast<QDialog&>(dialogue).accept();
        };
    };
    const auto repondre = [&](QMessageBox::StandardButton bouton) {
        return [&titre, bouton](QWidget& boite) {
            auto& question = static_cast<QMessageBox&>(boite);
            EXPECT_EQ(question.windowTitle(), titre);
            EXPECT_TRUE(question.text().startsWith(QStringLiteral("« resultats.ods » existe déjà."))) << question.text().toStdString();
            EXPECT_GE(question.width(), LargeurPourTitre(titre, question.font()));
            question.button(bouton)->click();
        };
    };
    QString nomRepropose;
    RepondreBoites(enregistrer, {nommer(existant), repondre(QMessageBox::No), [&](QWidget& boite) {
                                     nomRepropose = static_cast<QFileDialog&>(boite).selectedFiles().value(0);
                                     static_cast<QDialog&>(boite).reject();
                                 }});
    EXPECT_EQ(choix, std::nullopt);
    EXPECT_EQ(QFileInfo(nomRepropose).fileName(), QStringLiteral("resultats.ods"));

    RepondreBoites(enregistrer, {nommer(existant), repondre(QMessageBox::Yes)});
    EXPECT_EQ(choix, existant);

    RepondreBoites(enregistrer, {nommer(dossier.filePath(QStringLiteral("nouveau.ods")))});
    EXPECT_EQ(choix, dossier.filePath(QStringLiteral("nouveau.ods")));
}
