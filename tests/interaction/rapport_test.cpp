// The texts and the boxes through which the program tells the user something.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <functional>
#include <initializer_list>

#include "boite_modale.h"
#include "interaction/interaction.h"

// The rows fit a rule on the last character's code: one above the full stop (0x2E) gets a stop
// added, so "2" (0x32) and "é" do, while ")" (0x29), "!" (0x21) and the stop itself end the text
// as they are. An empty text stays empty.
TEST(Rapport, PointFinalAjouteApresUnCaractereQuiSuitLePoint) {
    const struct {
        const char* message;
        const char* attendu;
    } cas[] = {
        {"Fichier introuvable", "Fichier introuvable."},
        {"Division par zéro", "Division par zéro."},
        {"Fin.", "Fin."},
        {"Système non défini (projections, ligne 365)", "Système non défini (projections, ligne 365)"},
        {"Attention !", "Attention !"},
        {"Coordonnée 42", "Coordonnée 42."},  // digits sort after the full stop
        {"Été", "Été."},
        {"", ""},
    };
    for (const auto& c : cas) EXPECT_EQ(TexteRapport(c.message).toStdString(), c.attendu) << c.message;
}

namespace {
// Copies of what the box showed, so that the checks can run after it has closed.
struct Boite {
    QString titre, texte;
    QMessageBox::Icon icone;
    int boutons;
    QString bouton;
    Qt::TextFormat format;
};

// Shows a box through the real interaction, reads it while it is open and closes it with its button.
Boite Ouvrir(const std::function<void(InteractionQt&)>& montrer) {
    // Zeroed so that a box never read gives empty texts and no buttons. Zero is also NoIcon and
    // PlainText, so the texts and the button count are what prove that a box was read.
    Boite lue{};
    InteractionQt interaction;
    RepondreBoite([&] { montrer(interaction); },
                  [&lue](QWidget& widget) {
                      auto* boite = qobject_cast<QMessageBox*>(&widget);
                      if (!boite) return;
                      lue = {boite->windowTitle(), boite->text(), boite->icon(),
                             static_cast<int>(boite->buttons().size()),
                             boite->buttons().value(0) ? boite->buttons().value(0)->text() : QString(),
                             boite->textFormat()};
                      // The click comes last because it closes the box. value(0) gives null when
                      // there are no buttons, and boutons then reports 0 instead of a crash.
                      if (boite->buttons().value(0)) boite->buttons().value(0)->click();
                  });
    return lue;
}
}  // namespace

// A warning has a caption of its own; a message and an error report share the application's and
// differ by their icon.
TEST(Rapport, LesTroisBoites) {
    Boite b = Ouvrir([](InteractionQt& i) { i.Message("1234 m, (x=12;y=200)"); });
    EXPECT_EQ(b.titre, "Calculatrice d'altitude");
    EXPECT_EQ(b.texte, "1234 m, (x=12;y=200)");
    EXPECT_EQ(b.icone, QMessageBox::NoIcon);
    EXPECT_EQ(b.boutons, 1);
    EXPECT_EQ(b.bouton, "OK");

    b = Ouvrir([](InteractionQt& i) { i.Avertissement("Trop de texte"); });
    EXPECT_EQ(b.titre, "Avertissement");
    EXPECT_EQ(b.icone, QMessageBox::Warning);
    EXPECT_EQ(b.boutons, 1);

    b = Ouvrir([](InteractionQt& i) { i.RapportErreur("Fichier introuvable."); });
    EXPECT_EQ(b.titre, "Calculatrice d'altitude");
    EXPECT_EQ(b.texte, "Fichier introuvable.");
    EXPECT_EQ(b.icone, QMessageBox::Critical);
    EXPECT_EQ(b.boutons, 1);

    // A text that looks like markup is shown as it stands, in every box.
    const QString balise = QStringLiteral("'<b>1</b>' n'est pas une valeur en virgule flottante correcte.");
    // Guards the sample itself: if Qt did not take this text for markup, an automatic format would
    // show it plainly too and the loop below would prove nothing.
    ASSERT_TRUE(Qt::mightBeRichText(balise));
    for (const auto& montrer : std::initializer_list<std::function<void(InteractionQt&)>>{
             [&](InteractionQt& i) { i.Message(balise); }, [&](InteractionQt& i) { i.Avertissement(balise); },
             [&](InteractionQt& i) { i.RapportErreur(balise); }}) {
        b = Ouvrir(montrer);
        EXPECT_EQ(b.texte, balise);
        // text() returns the source string however it is rendered, so the format has to be checked
        // as well.
        EXPECT_EQ(b.format, Qt::PlainText);
    }
}

// Every box shows its whole text: a short one is as wide as its caption, a long one fits or wraps its label
// around the text.
TEST(Rapport, LaBoiteMontreToutLeTexte) {
    // The three texts cover a box narrower than its caption, a line long enough to wrap, and
    // explicit line breaks with an empty line among them.
    const QString longue = QStringLiteral(
        "Fichier KartozaApi.dll introuvable. Vous devez installer le logiciel Kartoza (version >=2.4) d'un "
        "convertisseur compatible pour que cette option fonctionne.");
    const QString lignes =
        QStringLiteral("Première ligne\n\nUne deuxième ligne nettement plus longue que le titre de la boîte\nFin");
    for (const QString& texte : {QStringLiteral("12 m, (x=1;y=2)"), longue, lignes}) {
        // Declared inside the loop so that one text's measures cannot stand in for the next one's.
        QRect besoin, montre;
        int largeurBoite = 0;
        RepondreBoite([&] { InteractionQt().Message(texte); },
                      [&](QWidget& widget) {
                          auto* boite = qobject_cast<QMessageBox*>(&widget);
                          if (!boite) return;
                          if (auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                              montre = etiquette->contentsRect();
                              const int drapeaux = etiquette->wordWrap() ? Qt::TextWordWrap : 0;
                              // With the wrap flag the text is laid out at the label's present
                              // width, and the result may be taller than montre: that excess is
                              // what the checks look for. Without the flag, lines break just at
                              // the newlines.
                              besoin = etiquette->fontMetrics().boundingRect(montre, drapeaux, etiquette->text());
                          }
                          largeurBoite = boite->width();
                          boite->buttons().value(0)->click();
                      });
        // Without a label both rectangles stay empty and the comparisons below would pass as 0 <=
        // 0, so the test stops here.
        ASSERT_FALSE(montre.isEmpty()) << texte.toStdString();
        EXPECT_LE(besoin.width(), montre.width()) << texte.toStdString();
        EXPECT_LE(besoin.height(), montre.height()) << texte.toStdString();
        // For the short text this is the check that matters, as its label alone would allow a box
        // narrower than the caption.
        EXPECT_GE(largeurBoite, QFontMetrics(QApplication::font()).horizontalAdvance(TitreApplication) + 80);
    }
}
