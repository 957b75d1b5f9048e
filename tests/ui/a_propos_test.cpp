// The "À propos" item of the "Fichier" menu.
#include <QAction>
#include <QMenu>

#include "fenetre_essai.h"

using Genre = InteractionTest::Genre;

TEST_F(TestFenetre, AProposDonneVersionLicenceEtBibliotheques) {
    // In the "Fichier" menu, right before "&Quitter", and usable before any country is loaded.
    auto* aPropos = form->findChild<QAction*>("APropos1");
    ASSERT_NE(aPropos, nullptr);
    EXPECT_EQ(aPropos->text(), QStringLiteral("À pr&opos ..."));
    const QList<QAction*> actions = form->Fichier1->actions();
    const qsizetype rang = actions.indexOf(aPropos);
    ASSERT_GE(rang, 0);
    ASSERT_LT(rang + 1, actions.size());
    EXPECT_EQ(actions[rang + 1], form->Quitter1);
    EXPECT_TRUE(aPropos->isEnabled());

    aPropos->trigger();
    ASSERT_EQ(ui.Journal.size(), size_t{1});
    EXPECT_EQ(ui.Journal[0].genre, Genre::Message);
    const QString texte = ui.Messages.value(0);
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    EXPECT_EQ(lignes.value(0), QStringLiteral("Calculatrice d'altitude 1.0.0"));
    EXPECT_TRUE(texte.contains(QStringLiteral("GNU GPL,\nversion 3 ou ultérieure"))) << texte.toStdString();
    EXPECT_TRUE(lignes.contains(QStringLiteral("Qt ") + QString::fromUtf8(qVersion()))) << texte.toStdString();
    EXPECT_TRUE(lignes.last().startsWith(QStringLiteral("PROJ "))) << texte.toStdString();
    // Nothing else changed: no country asked for, still in identical mode.
    EXPECT_FALSE(form->Pays);
    EXPECT_TRUE(form->Identiques1->isChecked());
}
