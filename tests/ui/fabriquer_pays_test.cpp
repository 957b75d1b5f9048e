// The window "Fabriquer un pays" driven by the scripted user: the builder run as a child process from the
// main window's menu, its description of the sources, its refusals, its cancel, and the country opened.
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "fenetre_essai.h"
#include "grille_ascii.h"
#include "runtime/chemin_fs.h"
#include "ui/fabriquer_pays.h"

namespace {

// Lambert 93 grid files of 5 km, without a system, as agencies ship them: two side by side.
void EcrireSources(const QString& dossier) {
    QDir().mkpath(dossier);
    for (int colonne = 0; colonne < 2; ++colonne)
        EcrireGrilleAscii(CheminFs((dossier + QStringLiteral("/mnt_%1.asc").arg(colonne)).toStdString()), 700000 + 5000 * colonne,
                          6600000, 25, 200, 200,
                          [](double x, double y) { return 300 + 100 * std::sin(x / 1500) + (y - 6600000) / 100; });
}

TFabriquerPays& Fenetre(QDialog& dialogue) { return static_cast<TFabriquerPays&>(dialogue); }

// The sources as the builder described them: every row done reading.
bool SourcesDecrites(TFabriquerPays& f, int lignes) {
    if (f.Sources->count() != lignes) return false;
    for (int k = 0; k < lignes; ++k)
        if (f.Sources->item(k)->text().endsWith(QStringLiteral("(lecture ...)"))) return false;
    return true;
}

class FabriquerPays : public TestFenetre {
protected:
    void SetUp() override {
        TestFenetre::SetUp();
        ASSERT_TRUE(temporaire.isValid());
        ASSERT_FALSE(CheminCreerPays().isEmpty());
        sources = temporaire.filePath(QStringLiteral("Modèle d'été"));
        EcrireSources(sources);
    }
    // The folder's entries other than the sources (the work folder of an interrupted builder included).
    QStringList Entrees() const {
        QStringList e = QDir(temporaire.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        e.removeAll(QStringLiteral("Modèle d'été"));
        return e;
    }
    QTemporaryDir temporaire;
    QString sources;
};

TEST_F(FabriquerPays, LePaysFabriqueSOuvreCommeParLesDialogues) {
    const QString destination = temporaire.filePath(QStringLiteral("pays créé"));
    QString description, estimation, refusSansSysteme;
    ui.ReponsesDossier.push_back(sources);
    ui.ReponsesDialogue.push_back([&](QDialog& d) {
        TFabriquerPays& f = Fenetre(d);
        f.AjouterDossier->click();
        // Without a system the builder refuses, in its own words; with one, every file is described.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.Estimation->text().startsWith(QStringLiteral("La source")); }, 20000));
        refusSansSysteme = f.Estimation->text();
        f.SystemeSource->setCurrentIndex(1);  // Lambert 93
        f.Pas->setValue(50);
        EXPECT_TRUE(QTest::qWaitFor([&] { return SourcesDecrites(f, 2) && f.Estimation->text().startsWith("Grille"); },
                                    20000));
        description = f.Sources->item(0)->text();
        EXPECT_EQ(f.TitreSources->text(), QStringLiteral("Sources (fichiers ou dossiers de rasters) : 2 rasters"));
        estimation = f.Estimation->text();
        f.Destination->setText(destination);
        f.Prefixe->setText(QStringLiteral("ETE"));
        f.Nom->setText(QStringLiteral("Été"));
        f.Fabriquer->click();
        EXPECT_FALSE(f.Fabriquer->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.OuvrirPays->isEnabled(); }, 60000)) << f.Etat->text().toStdString();
        EXPECT_EQ(f.Avancement->value(), f.Avancement->maximum());
        f.OuvrirPays->click();
        return d.result();
    });
    form->FabriquerPays1->trigger();

    EXPECT_EQ(refusSansSysteme, QStringLiteral("La source « %1/mnt_0.asc » n'a pas de système de coordonnées ; donnez "
                                               "celui des sources avec --systeme-source (un code EPSG, par exemple "
                                               "2154 pour Lambert 93, ou un nom de la liste de --systeme)")
                                    .arg(sources));
    EXPECT_EQ(description, QStringLiteral("mnt_0.asc : 200 × 200 points, pas de 25 × 25, RGF93 v1 / Lambert-93 (système "
                                          "donné)"));
    // 10 km x 5 km at 50 m in Lambert II étendu: one tile row of one or two columns.
    EXPECT_TRUE(estimation.contains(QRegularExpression(
        QStringLiteral("^Grille de [12] colonnes × [12] lignes de dalles au pas de 50 m : au plus [1-4] dalles à écrire, au plus 0\\.[2-8] Mo\\.$"))))
        << estimation.toStdString();
    ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
    ASSERT_TRUE(form->Pays);
    EXPECT_EQ(QString::fromStdString(form->Pays->DossierDalles), destination);
    EXPECT_EQ(form->Choix_pays.FileName, destination + QStringLiteral("/ETE.ctp"));
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_EQ(form->Label_projection->text(), QStringLiteral("Projection : Lambert II étendu"));
    EXPECT_EQ(Entrees(), QStringList{QStringLiteral("pays créé")});
}

TEST_F(FabriquerPays, RefusEnClairEtAnnulationQuiNeLaisseRien) {
    const QString pleine = temporaire.filePath(QStringLiteral("pleine"));
    QDir().mkpath(pleine);
    QFile note(pleine + QStringLiteral("/note.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    const QString destination = temporaire.filePath(QStringLiteral("pays annulé"));
    QString apresAnnulation;
    bool ouvrirApresAnnulation = true;
    ui.ReponsesDossier.push_back(sources);
    ui.ReponsesDialogue.push_back([&](QDialog& d) {
        TFabriquerPays& f = Fenetre(d);
        f.AjouterDossier->click();
        f.SystemeSource->setEditText(QStringLiteral("2154"));
        f.Destination->setText(pleine);
        f.Prefixe->setText(QStringLiteral("T"));
        f.Fabriquer->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.EnCours(); }, 20000));
        // A grid step of 2 m: 400 tiles, long enough to be stopped midway.
        f.Pas->setValue(2);
        f.Destination->setText(destination);
        f.Fabriquer->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.Avancement->value() >= 1; }, 30000));
        EXPECT_TRUE(f.EnCours());
        f.Annuler->click();
        EXPECT_FALSE(f.EnCours());
        apresAnnulation = f.Etat->text();
        ouvrirApresAnnulation = f.OuvrirPays->isEnabled();
        EXPECT_TRUE(d.isVisible());  // the first "Annuler" stops the work, the window stays
        f.Annuler->click();
        return d.result();
    });
    form->FabriquerPays1->trigger();

    EXPECT_EQ(ui.Rapports, QStringList{QStringLiteral("Le dossier de destination « %1 » n'est pas vide ; videz-le, "
                                                      "choisissez-en un autre ou ajoutez --ecraser pour remplacer le "
                                                      "pays qu'il contient.")
                                           .arg(pleine)});
    EXPECT_EQ(apresAnnulation, QStringLiteral("Fabrication annulée : le dossier de destination est resté tel qu'il était."));
    EXPECT_FALSE(ouvrirApresAnnulation);
    EXPECT_FALSE(form->Pays);
    EXPECT_EQ(Entrees(), QStringList{QStringLiteral("pleine")});
    EXPECT_EQ(QDir(pleine).entryList(QDir::Files), QStringList{QStringLiteral("note.txt")});
}

// Files dropped on the window become sources; anything that isn't a local file is refused.
// The window's drop handler, as the toolkit calls it at the end of a drag.
struct FenetreDepot : TFabriquerPays {
    using TFabriquerPays::TFabriquerPays;
    void Deposer(QDropEvent* depot) { dropEvent(depot); }
};

TEST_F(FabriquerPays, FichiersDeposes) {
    FenetreDepot f(ui, nullptr);
    auto deposer = [&](const QList<QUrl>& urls) {
        QMimeData donnees;
        donnees.setUrls(urls);
        QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        depot.ignore();
        f.Deposer(&depot);
        return depot.isAccepted();
    };
    EXPECT_FALSE(deposer({QUrl(QStringLiteral("https://exemple.org/mnt.asc"))}));
    EXPECT_EQ(f.Sources->count(), 0);
    EXPECT_TRUE(deposer({QUrl::fromLocalFile(sources + "/mnt_0.asc"), QUrl::fromLocalFile(sources + "/mnt_1.asc")}));
    f.SystemeSource->setEditText(QStringLiteral("2154"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return SourcesDecrites(f, 2) && f.Estimation->text().startsWith("Grille"); },
                                20000))
        << f.Estimation->text().toStdString();
    EXPECT_EQ(f.Arguments().mid(0, 2), (QStringList{sources + "/mnt_0.asc", sources + "/mnt_1.asc"}));
}

}  // namespace
