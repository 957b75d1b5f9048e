// The "Aide" menu: "À propos" and the user guide's window.
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "fenetre_essai.h"
#include "ui/aide.h"

using Genre = InteractionTest::Genre;

TEST_F(TestFenetre, AProposDonneVersionLicenceEtBibliotheques) {
    // Last of the "Aide" menu, after the guide, the last menu of the bar; "Fichier" ends with "&Quitter".
    auto* aPropos = form->APropos1;
    EXPECT_EQ(form->Aide1->actions(), (QList<QAction*>{form->Guide1, aPropos}));
    EXPECT_EQ(form->MainMenu1->actions().last(), form->Aide1->menuAction());
    EXPECT_EQ(form->Fichier1->actions().last(), form->Quitter1);
    EXPECT_FALSE(form->Fichier1->actions().contains(aPropos));
    EXPECT_TRUE(aPropos->isEnabled());

    aPropos->trigger();
    ASSERT_EQ(ui.Journal.size(), size_t{1});
    EXPECT_EQ(ui.Journal[0].genre, Genre::Message);
    const QString texte = ui.Messages.value(0);
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    EXPECT_EQ(lignes.value(0), QStringLiteral("Calculatrice d'altitude 1.0.0"));
    EXPECT_TRUE(texte.contains(QStringLiteral("GNU GPL, version 3 ou ultérieure"))) << texte.toStdString();
    EXPECT_TRUE(lignes.contains(QStringLiteral("Qt ") + QString::fromUtf8(qVersion()))) << texte.toStdString();
    EXPECT_TRUE(lignes.last().startsWith(QStringLiteral("PROJ "))) << texte.toStdString();
    // Where the guide is: the menu item and the file it opens.
    const qsizetype guide = lignes.indexOf(QStringLiteral("Guide de l'utilisateur (menu « Aide », touche F1) :"));
    ASSERT_GE(guide, 0) << texte.toStdString();
    EXPECT_EQ(lignes.value(guide + 1), QDir::toNativeSeparators(CheminGuide()));
    // Nothing else changed: no country asked for, still in identical mode.
    EXPECT_FALSE(form->Pays);
    EXPECT_TRUE(form->Identiques1->isChecked());
}

TEST_F(TestFenetre, F1OuvreLeGuideAvecSesImages) {
    ASSERT_FALSE(CheminGuide().isEmpty()) << EmplacementsGuide().join('\n').toStdString();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.Journal.empty(); }));  // the country dialog, cancelled
    form->activateWindow();
    QTest::keyClick(form->CX, Qt::Key_F1);
    TFenetreAide* aide = form->FenetreAide();
    ASSERT_NE(aide, nullptr);
    EXPECT_TRUE(aide->isVisible());
    EXPECT_EQ(aide->windowTitle(), "Guide de l'utilisateur");
    // The guide's first title, rendered as a heading, and its first screenshot loaded.
    const QTextBlock premier = aide->Navigateur->document()->firstBlock();
    EXPECT_EQ(premier.text(), QStringLiteral("Calculatrice d'altitude — guide de l'utilisateur"));
    EXPECT_EQ(premier.blockFormat().headingLevel(), 1);
    QString image;
    for (QTextBlock b = premier; b.isValid() && image.isEmpty(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) image = it.fragment().charFormat().toImageFormat().name();
    ASSERT_FALSE(image.isEmpty());
    const QVariant pixels = aide->Navigateur->loadResource(QTextDocument::ImageResource, QUrl(image));
    const QImage pixelsLus = pixels.typeId() == QMetaType::QByteArray ? QImage::fromData(pixels.toByteArray())
                                                                        : qvariant_cast<QImage>(pixels);
    EXPECT_FALSE(pixelsLus.isNull()) << image.toStdString();
    // A second F1 brings the same window back.
    aide->hide();
    form->Guide1->trigger();
    EXPECT_EQ(form->FenetreAide(), aide);
    EXPECT_TRUE(aide->isVisible());
    EXPECT_TRUE(ui.Messages.isEmpty());
}
