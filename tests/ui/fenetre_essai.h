// What the main window's tests share: fixture countries written by code, a registry of their own, the
// window driven through a scripted user.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coordinates/projections.h"
#include "interaction_test.h"
#include "pays_essai.h"
#include "platform/registre.h"
#include "terrain/terrain_model.h"
#include "ui/grille_cavites.h"
#include "ui/principale.h"

// Readable texts in the failures.
inline void PrintTo(const QString& texte, std::ostream* flux) { *flux << '"' << texte.toStdString() << '"'; }

// The standard fixture country: 2 x 1 tiles of 256 x 256 grid points, step 50, from (100000, 200000)
// to (125550, 212750); the altitude of grid point (i, j) is 500 + i + 3 j.
inline constexpr int32_t XMinEssai = 100000, YMinEssai = 200000, PasEssai = 50;
inline int32_t AltitudeEssai(int i, int j) { return 500 + i + 3 * j; }

inline DescriptionPays PaysEssai() {
    DescriptionPays pays;
    pays.XMin = XMinEssai;
    pays.YMin = YMinEssai;
    pays.XMax = XMinEssai + 511 * PasEssai;
    pays.YMax = YMinEssai + 255 * PasEssai;
    pays.Pas = PasEssai;
    pays.NomProjection = "Lambert II étendu";
    pays.PrefixeDalles = "T";
    return pays;
}

class TestFenetre : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier_.filePath("registre"));
        // Where the native format is the system's registry, which no folder replaces: its key emptied.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur, ApplicationConvertisseur).clear();
        form = std::make_unique<TForm1>(ui);
    }
    void TearDown() override {
        form.reset();
        dialogue.reset();
        QGuiApplication::clipboard()->clear();
    }

    // Writes a country file and its tiles into a folder of its own; returns the country file's path.
    QString CreerPays(const std::string& nom, const DescriptionPays& pays,
                      const std::function<int32_t(int, int)>& altitude = AltitudeEssai) {
        const QString racine = dossier_.filePath(QString::fromStdString(nom));
        const QString fichier = racine + "/" + QString::fromStdString(nom) + ".ctp";
        EcrirePays(fichier.toStdString(), (racine + "/dalles").toStdString(), pays, altitude);
        return fichier;
    }
    static QString DossierDalles(const QString& fichierPays) { return QFileInfo(fichierPays).path() + "/dalles"; }

    // Chooses the country file and confirms its tile folder through "&Pays ...".
    void Charger(const QString& fichierPays) {
        ui.ReponsesFichier.push_back(fichierPays);
        ui.ReponsesDossier.push_back(DossierDalles(fichierPays));
        form->Pays1->trigger();
    }
    void ChargerPaysEssai() {
        Charger(CreerPays("essai", PaysEssai()));
        ASSERT_TRUE(form->Pays);
        ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
    }

    // Types the point, presses "Altitude ..." and returns what the user was told.
    QString Requete(const QString& x, const QString& y) {
        form->CX->setText(x);
        form->CY->setText(y);
        const auto avant = ui.Journal.size();
        form->Button2->click();
        if (ui.Journal.size() != avant + 1) return QStringLiteral("<%1 échanges>").arg(ui.Journal.size() - avant);
        return ui.Journal.back().texte;
    }

    // The coordinate-system dialog, bound to a converter folder, with a catalogue of two systems besides
    // the model's own: 1 "WGS 84" (geographic) and 2 "Lambert 93" (projected).
    void CreerDialogue(const std::string& dossierConvertisseur) {
        ASSERT_TRUE(CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur,
                                        {{"WGS84", "WGS 84,0"}, {"LAMB93", "Lambert 93,1"}}));
        dialogue = std::make_unique<TChoix_projection>(ui, nullptr, dossierConvertisseur);
        form->DefinirChoixProjection(dialogue.get());
    }

    QString Cellule(int colonne, int ligne) const { return form->Liste_Cavite->Cellule(colonne, ligne); }
    QStringList Ligne(int ligne) const {
        QStringList cellules;
        for (int c = 0; c < 5; ++c) cellules << Cellule(c, ligne);
        return cellules;
    }

    InteractionTest ui;
    std::unique_ptr<TChoix_projection> dialogue;
    std::unique_ptr<TForm1> form;

private:
    QTemporaryDir dossier_;
};
