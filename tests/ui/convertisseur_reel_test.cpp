// The converted mode end to end with the conversion library on PROJ: a point and a cave typed in WGS 84
// decimal degrees get the altitude of the same place typed in the country's Lambert II étendu metres.
#include <proj.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <string>

#include "choix_systeme.h"
#include "fenetre_essai.h"
#include "ui/ligne_resume.h"
#include "ui/ligne_etat.h"

namespace {
// The WGS 84 latitude and longitude of a Lambert II étendu point, by PROJ itself. RGF93 stands for WGS 84
// here (PROJ holds them equal), which keeps the NTF grid shift in the path.
void VersWgs84(double x, double y, double& latitude, double& longitude) {
    PJ_CONTEXT* contexte = proj_context_create();
    // The library's own copy of PROJ's data, where it has one, as the library itself takes it.
    const std::string donnees = DOSSIER_CONVERTISSEUR_REEL;
    if (std::filesystem::exists(std::filesystem::path(donnees) / "proj.db")) {
        const char* chemins[] = {donnees.c_str()};
        proj_context_set_search_paths(contexte, 1, chemins);
    }
    PJ* operation = proj_create_crs_to_crs(contexte, "EPSG:27572", "EPSG:4171", nullptr);
    ASSERT_NE(operation, nullptr);
    PJ_COORD point = proj_trans(operation, PJ_FWD, proj_coord(x, y, 0, 0));
    latitude = point.lpzt.lam;  // EPSG:4171 is latitude first
    longitude = point.lpzt.phi;
    proj_destroy(operation);
    proj_context_destroy(contexte);
}

}  // namespace

class TestConvertisseurReel : public TestFenetre {
protected:
    // The standard fixture country moved near Paris, from (600000, 2420000) in Lambert II étendu: its
    // altitude is linear, 500 + i + 3 j, so that a bilinear lookup gives 500 + GX + 3 GY exactly.
    static constexpr int32_t XMinParis = 600000, YMinParis = 2420000;
    void ChargerParis() {
        DescriptionPays pays = PaysEssai();
        pays.XMin = XMinParis;
        pays.YMin = YMinParis;
        pays.XMax = pays.XMin + 511 * pays.Pas;
        pays.YMax = pays.YMin + 255 * pays.Pas;
        Charger(CreerPays("paris", pays));
        ASSERT_TRUE(form->Pays);
    }
};

TEST_F(TestConvertisseurReel, Wgs84DonneLAltitudeDuMemeLieuQueLambert) {
    // The point (200.2, 100) of the grid reads 1000.2, rounded 1000.
    ASSERT_NO_FATAL_FAILURE(ChargerParis());
    const double x = 610010, y = 2425000;
    const QString attendu = QStringLiteral("1000 m, (x=10010;y=5000)");
    EXPECT_EQ(Requete("610010", "2425000"), attendu);

    dialogue = std::make_unique<TChoix_projection>(ui, nullptr, DOSSIER_CONVERTISSEUR_REEL);
    form->DefinirChoixProjection(dialogue.get());
    ui.ReponsesDialogue.push_back(ChoisirSysteme(0, 0));  // the model's own system, in metres
    form->Identiques1->trigger();
    ASSERT_EQ(ui.Messages, QStringList{attendu}) << ui.Messages.join('\n').toStdString();  // no binding message
    ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
    ASSERT_FALSE(form->Identiques1->isChecked());
    int wgs84 = -1;
    for (int i = 0; i < dialogue->NbSystemes; ++i)
        if (dialogue->NomsSystemes[static_cast<size_t>(i)] == "10-WGS84") wgs84 = i;
    ASSERT_GT(wgs84, 0);
    ui.ReponsesDialogue.push_back(ChoisirSysteme(wgs84, 2));  // WGS 84 in decimal degrees, from Greenwich
    form->Point1->trigger();
    ASSERT_EQ(form->SystemePoints, (TCoordSystem{wgs84, 2, 1}));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Lat(°.déc)"));

    double latitude = 0, longitude = 0;
    VersWgs84(x, y, latitude, longitude);
    const QString lat = QString::number(latitude, 'f', 10), lon = QString::number(longitude, 'f', 10);
    EXPECT_EQ(Requete(lat, lon), attendu);

    // The status line shows the point used, in the model's system.
    EXPECT_TRUE(form->Ligne_etat->Texte(TLigneEtat::Point)
                    .endsWith(QStringLiteral(" → X 610\u00A0010, Y 2\u00A0425\u00A0000 (Lambert II étendu)")))
        << form->Ligne_etat->text().toStdString();

    // In degrees, minutes and seconds: the same place written with its signs reads the same altitude;
    // decimal degrees typed there have minutes of 60 or more, which the report points out.
    ui.ReponsesDialogue.push_back(ChoisirSysteme(wgs84, 0));
    form->Point1->trigger();
    ASSERT_EQ(form->SystemePoints, (TCoordSystem{wgs84, 0, 1}));
    auto ecrit = [](double angle, const char* hemisphere) {
        const double minutes = (angle - std::floor(angle)) * 60;
        return QStringLiteral("%1°%2'%3\" %4")
            .arg(static_cast<int>(std::floor(angle)))
            .arg(static_cast<int>(std::floor(minutes)))
            .arg((minutes - std::floor(minutes)) * 60, 0, 'f', 4)
            .arg(QLatin1String(hemisphere));
    };
    EXPECT_EQ(Requete(ecrit(latitude, "N"), ecrit(longitude, "E")), attendu);
    EXPECT_EQ(Requete("49.6116", "2.1319"),
              QStringLiteral("Conversion de coordonnées impossible. En « Degrés.minutes secondes », les minutes et les "
                             "secondes vont de 0 à 59 : 49.6116 se lit 49°61'16\" N. Pour des degrés décimaux (ceux "
                             "d'un GPS), choisissez « Degrés décimaux » par « Coordonnées » > « Point ... »."));
    EXPECT_EQ(ui.Journal.back().genre, InteractionTest::Genre::RapportErreur);
    EXPECT_EQ(form->Ligne_etat->Texte(TLigneEtat::Point), QStringLiteral("49°61'16\" N 2°13'19\" E → conversion impossible"));
    // Beyond the pole, and an empty field: the messages alone, and no earlier point left on the status line.
    EXPECT_EQ(Requete("91°N", "2°E"), QStringLiteral("Conversion de coordonnées impossible."));
    EXPECT_EQ(form->Ligne_etat->Texte(TLigneEtat::Point), QStringLiteral("91°0'0\" N 2°0'0\" E → conversion impossible"));
    EXPECT_EQ(Requete("", "2°E"), QStringLiteral("'' n'est pas une valeur en virgule flottante correcte."));
    EXPECT_EQ(form->Ligne_etat->Texte(TLigneEtat::Point), QString());
    ui.Rapports.clear();
    ui.ReponsesDialogue.push_back(ChoisirSysteme(wgs84, 2));
    form->Point1->trigger();

    // The same place in the cave list, with a decimal comma as a spreadsheet writes it.
    QString ligne = QStringLiteral("Aven\t%1\t%2\t990\r\n").arg(lat, lon);
    ligne.replace('.', ',');
    QGuiApplication::clipboard()->setText(ligne);
    form->Button3->click();
    EXPECT_EQ(Ligne(1), (QStringList{"Aven", QString(lat).replace('.', ','), QString(lon).replace('.', ','), "990", "10"}));
}

namespace {
// A Lambert II étendu point in another EPSG system, by PROJ itself.
void VersEpsg(const char* epsg, double& x, double& y) {
    PJ_CONTEXT* contexte = proj_context_create();
    PJ* operation = proj_create_crs_to_crs(contexte, "EPSG:27572", epsg, nullptr);
    ASSERT_NE(operation, nullptr);
    const PJ_COORD point = proj_trans(operation, PJ_FWD, proj_coord(x, y, 0, 0));
    x = point.xy.x;
    y = point.xy.y;
    proj_destroy(operation);
    proj_context_destroy(contexte);
}
}  // namespace

// The list's diagnoses that need PROJ, through the window: a list typed in Lambert I carto on a country in
// Lambert II étendu, and Z as GPS heights (EGM96 near Paris: 44.5 m above the ellipsoid, by cct at 2.487 E, 48.823 N).
TEST_F(TestConvertisseurReel, DiagnosticsDUneAutreZoneEtDesHauteursGps) {
    ASSERT_NO_FATAL_FAILURE(ChargerParis());
    QString zoneI, gps;
    for (int k = 0; k < 5; ++k) {
        const int i = 20 + 90 * k, j = 30 + 40 * k;
        double x = XMinParis + i * PasEssai, y = YMinParis + j * PasEssai;
        const int altitude = AltitudeEssai(i, j);
        gps += QStringLiteral("G%1\t%2\t%3\t%4\n").arg(k).arg(x, 0, 'f', 0).arg(y, 0, 'f', 0).arg(altitude + 44);
        VersEpsg("EPSG:27571", x, y);
        zoneI += QStringLiteral("Z%1\t%2\t%3\t%4\n").arg(k).arg(x, 0, 'f', 1).arg(y, 0, 'f', 1).arg(altitude);
    }
    QGuiApplication::clipboard()->setText(zoneI);
    form->Button3->click();
    EXPECT_TRUE(form->Resume_liste->text().contains(
        QStringLiteral("Avec X et Y lus en Lambert I carto, 5 sur 5 seraient à 100\u00A0m près")))
        << form->Resume_liste->text().toStdString();
    EXPECT_TRUE(form->Liste_Cavite->item(1, 4)->toolTip().contains(QStringLiteral("Avec X et Y lus en Lambert I carto")));

    QGuiApplication::clipboard()->setText(gps);
    form->Button3->click();
    EXPECT_TRUE(form->Resume_liste->text().contains(QStringLiteral("hauteur du géoïde ici (45\u00A0m)")))
        << form->Resume_liste->text().toStdString();
}
