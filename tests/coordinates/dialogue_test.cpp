// The coordinate-system dialog: its form, the mapping between its controls and a record, showing,
// confirming and cancelling. The dialogs are shown through the test interaction, never blocking.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "coordinates/radio_group.h"
#include "environnement_test.h"

namespace {
// Catalogue positions: 0 the model (projected), 1 geographic, 2 projected.
constexpr int32_t Modele = 0, Geographique = 1, Projete = 2;
}  // namespace

// Gives each test a fresh dialog over a catalogue of three entries, at the positions named by the
// constants above. Entry 0 comes from the definition string and the next two from the registry; a
// type digit of 0 makes an entry geographic, the others here are projected. Tests prepare the
// dialog for a record, queue an answer in ui.ReponsesDialogue, then run it with ui.Executer, which
// returns the dialog's result.
class Dialogue : public TestCoordonnees {
protected:
    void SetUp() override {
        TestCoordonnees::SetUp();
        EcrireListe({{"A", "WGS 84,0"}, {"B", "Lambert 93,1"}});
        // The base class's function must be qualified, because inside this class the plain name
        // Dialogue means the class itself.
        d = TestCoordonnees::Dialogue();
        // The definition has to be set before the reading, which makes entry 0 from it.
        d->DefinitionModele = DefinitionTest;
        d->LireCatalogue();
        // A fatal failure in SetUp keeps the test body from running, so no test works with shifted
        // positions.
        ASSERT_EQ(d->NbSystemes, 3);
    }
    // Prepares the dialog for the record, as the caller does before showing it.
    void Preparer(TCoordSystem& systeme, const QString& suffixe = QStringLiteral("Points à tester")) {
        // The dialog keeps the record's address in SystemeCourant and writes there on OK, so the
        // record must outlive the showing.
        d->Preparer(systeme, suffixe);
        // Called by hand because Qt sends no change signal when the index stays the same, for
        // instance when −1 follows −1; the controls would then keep the state of the previous
        // record.
        d->SystemeChange(d->Systeme);
    }
    // Tells whether the widget would show if the dialog did. isVisible() would be false for all of
    // them here, as most tests look at the dialog before it is shown.
    bool Visible(QWidget* w) const { return w->isVisibleTo(d.get()); }

    std::unique_ptr<TChoix_projection> d;
};

TEST_F(Dialogue, Formulaire) {
    EXPECT_EQ(d->objectName(), "Choix_projection");
    EXPECT_EQ(d->windowTitle(), "Système de coordonnées - ");
    EXPECT_EQ(d->minimumSize(), QSize(329, 214));
    // Equal minimum and maximum sizes make the form fixed, which its absolute control positions
    // rely on.
    EXPECT_EQ(d->maximumSize(), QSize(329, 214));
    const struct {
        const char* nom;
        QRect bornes;
    } controles[] = {
        {"Bevel1", {8, 8, 313, 161}},   {"OKBtn", {79, 180, 75, 25}},   {"CancelBtn", {159, 180, 75, 25}},
        {"Systeme", {48, 32, 145, 21}}, {"Origine", {208, 64, 105, 57}}, {"Unite", {16, 64, 185, 97}},
        {"Metrique", {16, 64, 185, 57}},
    };
    // Unite and Metrique share the corner (16, 64) on purpose: they take turns in the same place,
    // so no more than one of them may be visible at a time.
    for (const auto& c : controles) {
        SCOPED_TRACE(c.nom);
        auto* w = d->findChild<QWidget*>(c.nom);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.bornes);
    }
    EXPECT_FALSE(d->Systeme->isEditable());
    EXPECT_TRUE(d->OKBtn->isDefault());
    EXPECT_EQ(d->OKBtn->text(), "OK");
    EXPECT_EQ(d->CancelBtn->text(), "Annuler");

    const struct {
        TRadioGroup* groupe;
        const char* titre;
        QStringList items;
    } groupes[] = {
        {d->Origine, "Origine", {"Greenwich", "Paris"}},
        {d->Unite, "Unité", {"Degrés.minutes secondes", "Degrés.minutes", "Degrés décimaux", "Grades"}},
        {d->Metrique, "Métrique", {"Mètres", "Kilomètres"}},
    };
    for (const auto& g : groupes) {
        SCOPED_TRACE(g.titre);
        EXPECT_EQ(g.groupe->title(), QString::fromUtf8(g.titre));
        QStringList items;
        for (int i = 0; i < g.groupe->NbItems(); ++i) items << g.groupe->Bouton(i)->text();
        EXPECT_EQ(items, g.items);
        // The form itself selects the first item, since a new TRadioGroup starts with none (−1).
        EXPECT_EQ(g.groupe->ItemIndex(), 0);
    }

    // Tab order: OK, Annuler, the list, then the radio groups in order.
    QStringList ordre;
    // Qt's focus chain is a ring, so following it from OK comes back to OK and ends the loop.
    QWidget* w = d->OKBtn;
    do {
        QString nom = w->objectName();
        // Each radio button has its own place in the chain; taking its group's name instead lets
        // the test below fold neighbouring buttons of a group into one entry.
        if (auto* bouton = qobject_cast<QRadioButton*>(w)) nom = bouton->parentWidget()->objectName();
        // The TabFocus condition leaves out widgets that the Tab key doesn't reach.
        if (!nom.isEmpty() && (ordre.isEmpty() || ordre.back() != nom) && w->focusPolicy() & Qt::TabFocus)
            ordre << nom;
        w = w->nextInFocusChain();
    } while (w != d->OKBtn);
    EXPECT_EQ(ordre, (QStringList{"OKBtn", "CancelBtn", "Systeme", "Origine", "Unite", "Metrique"}));
}

TEST_F(Dialogue, GroupeRadio) {
    TRadioGroup groupe("G", {"a", "b", "c"});
    EXPECT_EQ(groupe.ItemIndex(), -1);
    const struct {
        // The cases run in order on one group, each starting from the state the last one left:
        // after 2, asking for 7 leaves 2 selected, and −5 clears the group as −1 does.
        int index, attendu;
    } cas[] = {{1, 1}, {-1, -1}, {2, 2}, {7, 2}, {-5, -1}, {0, 0}};
    for (const auto& c : cas) {
        groupe.SetItemIndex(c.index);
        EXPECT_EQ(groupe.ItemIndex(), c.attendu) << c.index;
        // With −1 no button may be checked, a state that clicks alone can't bring back in an
        // exclusive group.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(groupe.Bouton(i)->isChecked(), i == c.attendu);
    }
    groupe.Bouton(1)->click();
    EXPECT_EQ(groupe.ItemIndex(), 1);
}

TEST_F(Dialogue, RienDeChoisi) {
    // Values other than the initial 0 are set first, so that a reset by Preparer would show.
    d->Unite->SetItemIndex(3);
    d->Origine->SetItemIndex(1);
    TCoordSystem systeme{-1, 5, 0};
    Preparer(systeme);
    EXPECT_EQ(d->windowTitle(), "Système de coordonnées - Points à tester");
    EXPECT_EQ(d->SystemeCourant, &systeme);
    EXPECT_EQ(d->Systeme->currentIndex(), -1);
    EXPECT_FALSE(d->OKBtn->isEnabled());
    EXPECT_TRUE(Visible(d->Unite));
    EXPECT_FALSE(Visible(d->Metrique));
    // The radio groups keep what they held.
    EXPECT_EQ(d->Unite->ItemIndex(), 3);
    EXPECT_EQ(d->Origine->ItemIndex(), 1);
    EXPECT_EQ(d->Metrique->ItemIndex(), 0);

    // A position beyond the list selects nothing either.
    systeme.NumSysteme = 3;
    Preparer(systeme);
    EXPECT_EQ(d->Systeme->currentIndex(), -1);

    // Choosing an entry enables OK through the list's change event.
    d->Systeme->setCurrentIndex(Geographique);
    EXPECT_TRUE(d->OKBtn->isEnabled());
}

TEST_F(Dialogue, PreparerUneEntree) {
    const struct {
        const char* nom;
        TCoordSystem systeme;
        int unite, metrique, origine;
        bool uniteVisible, origineActive;
    } cas[] = {
        {"projeté en km", {Projete, 6, 0}, 0, 1, 0, false, false},
        {"modèle en m", {Modele, 5, 0}, 0, 0, 0, false, false},
        {"géographique décimal depuis Paris", {Geographique, 2, 2}, 2, 0, 1, true, true},
        {"géographique en grades depuis Greenwich", {Geographique, 3, 1}, 3, 0, 0, true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // All groups start at 1, so an expected 0 shows that Preparer really wrote it, even into
        // the group that stays hidden.
        d->Unite->SetItemIndex(1);
        d->Metrique->SetItemIndex(1);
        d->Origine->SetItemIndex(1);
        TCoordSystem systeme = c.systeme;
        Preparer(systeme);
        EXPECT_EQ(d->Systeme->currentIndex(), c.systeme.NumSysteme);
        EXPECT_TRUE(d->OKBtn->isEnabled());
        // A geographic record's unit is the index in Unite itself, while a projected one is
        // shifted by 5 in Metrique: 5 gives 0 for metres, 6 gives 1 for kilometres.
        EXPECT_EQ(d->Unite->ItemIndex(), c.unite);
        EXPECT_EQ(d->Metrique->ItemIndex(), c.metrique);
        // The origin is stored as index + 1, so 2 selects item 1, Paris. A projected record holds
        // 0 and shows item 0, disabled.
        EXPECT_EQ(d->Origine->ItemIndex(), c.origine);
        EXPECT_EQ(Visible(d->Unite), c.uniteVisible);
        EXPECT_EQ(Visible(d->Metrique), !c.uniteVisible);
        EXPECT_TRUE(Visible(d->Origine));
        EXPECT_EQ(d->Origine->isEnabled(), c.origineActive);
        EXPECT_EQ(systeme, c.systeme);  // preparing writes nothing
    }
}

TEST_F(Dialogue, PasserDeGeographiqueAProjeteEtRetour) {
    TCoordSystem systeme{Geographique, 1, 2};
    Preparer(systeme);
    // Metrique is set while hidden, to see that this choice survives both changes of system.
    d->Metrique->SetItemIndex(1);
    d->Systeme->setCurrentIndex(Projete);
    EXPECT_FALSE(Visible(d->Unite));
    EXPECT_TRUE(Visible(d->Metrique));
    EXPECT_FALSE(d->Origine->isEnabled());
    d->Systeme->setCurrentIndex(Geographique);
    EXPECT_TRUE(Visible(d->Unite));
    EXPECT_FALSE(Visible(d->Metrique));
    EXPECT_TRUE(d->Origine->isEnabled());
    // Changing the system switches what is visible or enabled but resets no choice: 1, 1 and 1 are
    // what the record and the test had set.
    EXPECT_EQ(d->Unite->ItemIndex(), 1);
    EXPECT_EQ(d->Metrique->ItemIndex(), 1);
    EXPECT_EQ(d->Origine->ItemIndex(), 1);
}

TEST_F(Dialogue, Confirmer) {
    // The controls that don't apply often hold a choice that must not leak into the record. In the
    // first case Unite 2 and Origine 1 are ignored, and Metrique 1 gives the unit 5 + 1 = 6 with
    // origin 0.
    const struct {
        const char* nom;
        int position, unite, metrique, origine;
        TCoordSystem attendu;
    } cas[] = {
        {"projeté, origine ignorée", Projete, 2, 1, 1, {Projete, 6, 0}},
        {"modèle en mètres", Modele, 3, 0, 1, {Modele, 5, 0}},
        {"grades depuis Greenwich", Geographique, 3, 1, 0, {Geographique, 3, 1}},
        {"degrés minutes secondes depuis Paris", Geographique, 0, 0, 1, {Geographique, 0, 2}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TCoordSystem systeme{-1, 0, 0};
        Preparer(systeme);
        // The answer is queued before the dialog runs; it makes the choices, then clicks OK while
        // the dialog is up.
        ui.ReponsesDialogue.push_back(InteractionTest::Puis(
            [&](QDialog&) {
                d->Systeme->setCurrentIndex(c.position);
                d->Unite->Bouton(c.unite)->click();
                d->Metrique->Bouton(c.metrique)->click();
                // Set by index and not by a click, because Origine is disabled for a projected
                // system and Qt ignores clicks on disabled buttons.
                d->Origine->SetItemIndex(c.origine);
            },
            InteractionTest::Cliquer("OKBtn")));
        EXPECT_EQ(ui.Executer(*d), QDialog::Accepted);
        EXPECT_EQ(systeme, c.attendu);
        EXPECT_EQ(d->SystemeCourant, &systeme);
    }
}

TEST_F(Dialogue, ToucheEntreeConfirmeEtEchapAnnule) {
    TCoordSystem systeme{Geographique, 2, 2};
    Preparer(systeme);
    ui.ReponsesDialogue.push_back([&](QDialog& dialogue) {
        // A pending change is made first, so that Escape has something to discard.
        d->Unite->SetItemIndex(3);
        QTest::keyClick(&dialogue, Qt::Key_Escape);
        return dialogue.result();
    });
    EXPECT_EQ(ui.Executer(*d), QDialog::Rejected);
    EXPECT_EQ(systeme, (TCoordSystem{Geographique, 2, 2}));

    // Preparing again is needed: the cancelled showing left Unite at 3, and this reloads 2 from
    // the record.
    Preparer(systeme);
    ui.ReponsesDialogue.push_back([&](QDialog& dialogue) {
        d->Unite->SetItemIndex(3);
        QTest::keyClick(&dialogue, Qt::Key_Return);
        return dialogue.result();
    });
    EXPECT_EQ(ui.Executer(*d), QDialog::Accepted);
    // The unit alone changed; the origin 2 went through the dialog and came back the same.
    EXPECT_EQ(systeme, (TCoordSystem{Geographique, 3, 2}));
}

TEST_F(Dialogue, AnnulerNEcritRien) {
    TCoordSystem systeme{Projete, 6, 0};
    Preparer(systeme);
    ui.ReponsesDialogue.push_back(InteractionTest::Puis(
        [&](QDialog&) {
            // Confirmed, these choices would give {Geographique, 3, 2}, which differs from the
            // record in every field.
            d->Systeme->setCurrentIndex(Geographique);
            d->Unite->SetItemIndex(3);
            d->Origine->SetItemIndex(1);
        },
        InteractionTest::Cliquer("CancelBtn")));
    EXPECT_EQ(ui.Executer(*d), QDialog::Rejected);
    EXPECT_EQ(systeme, (TCoordSystem{Projete, 6, 0}));
    // The selections outlast the showing, and a record naming no entry leaves them as they are.
    TCoordSystem autre{-1, 0, 0};
    Preparer(autre);
    EXPECT_EQ(d->Unite->ItemIndex(), 3);
    EXPECT_EQ(d->Origine->ItemIndex(), 1);
}

TEST_F(Dialogue, AffichageDonneLeFocusALaListeEtUneOrigine) {
    // A geographic record without a prime meridian leaves Origine empty until the dialog is shown.
    TCoordSystem systeme{Geographique, 2, 0};
    Preparer(systeme);
    // The stored origin 0 maps to the index 0 − 1 = −1, meaning no item.
    EXPECT_EQ(d->Origine->ItemIndex(), -1);
    ui.ReponsesDialogue.push_back([&](QDialog& dialogue) {
        EXPECT_EQ(d->Origine->ItemIndex(), 0);
        EXPECT_EQ(dialogue.focusWidget(), d->Systeme);
        return InteractionTest::Cliquer("OKBtn")(dialogue);
    });
    EXPECT_EQ(ui.Executer(*d), QDialog::Accepted);
    // Showing selected Greenwich, so OK stores 1 where the record had 0; just opening and
    // confirming can therefore change such a record.
    EXPECT_EQ(systeme, (TCoordSystem{Geographique, 2, 1}));
}

TEST_F(Dialogue, CatalogueVideNePermetQueDAnnuler) {
    // A second dialog whose catalogue is not read, so it has no entry although the registry holds
    // a listing. The record's position 0 then names nothing.
    auto vide = TestCoordonnees::Dialogue();
    TCoordSystem systeme{0, 5, 0};
    vide->Preparer(systeme, QStringLiteral("Modèle de terrain"));
    vide->SystemeChange(nullptr);
    EXPECT_EQ(vide->windowTitle(), "Système de coordonnées - Modèle de terrain");
    EXPECT_FALSE(vide->OKBtn->isEnabled());
    ui.ReponsesDialogue.push_back(InteractionTest::Cliquer("OKBtn"));
    // Clicking the disabled OK button does nothing, so the dialog ends as rejected and the record
    // stays as it was.
    EXPECT_EQ(ui.Executer(*vide), QDialog::Rejected);
    EXPECT_EQ(systeme, (TCoordSystem{0, 5, 0}));
}

TEST_F(Dialogue, AucunLibelleCoupe) {
    // Every radio item inside its group's frame, at the width its text needs.
    EcrireListe({{"A", "WGS 84,0"}, {"CC49", "RGF93 / CC49 (Lambert conique conforme zone 9),1"}});
    // A second reading replaces the entries loaded by SetUp, putting the long name at position 2.
    d->LireCatalogue();
    TCoordSystem systeme{1, 0, 1};
    Preparer(systeme);
    d->show();
    // Widths are final only once the window is really on screen, so the test stops here if it
    // never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    for (TRadioGroup* groupe : {d->Unite, d->Metrique, d->Origine}) {
        for (int i = 0; i < groupe->NbItems(); ++i) {
            QRadioButton* bouton = groupe->Bouton(i);
            SCOPED_TRACE(bouton->text().toStdString());
            EXPECT_GE(bouton->width(), bouton->sizeHint().width());
            // The text's needed width is measured from the button's left edge, so a button wide
            // enough but placed too far right fails too.
            EXPECT_LT(bouton->geometry().left() + bouton->sizeHint().width(), groupe->contentsRect().right());
        }
    }
    // The open list as wide as its longest name; the closed box keeps its bounds, the name in its tooltip.
    d->Systeme->setCurrentIndex(2);
    EXPECT_EQ(d->Systeme->toolTip(), "RGF93 / CC49 (Lambert conique conforme zone 9)");
    // The list's view takes its width when it opens, so it is measured with the popup shown.
    d->Systeme->showPopup();
    QAbstractItemView* liste = d->Systeme->view();
    EXPECT_GE(liste->viewport()->width(), liste->sizeHintForColumn(0));
    EXPECT_EQ(d->Systeme->geometry(), QRect(48, 32, 145, 21));
    d->Systeme->hidePopup();
    d->hide();
}
