// A stand-in for the user in tests: it records every modal exchange in order and gives scripted answers,
// so that no test ever blocks on a window.
//
//   InteractionTest ui;
//   ui.ReponsesFichier.push_back(QStringLiteral("/tmp/pays.ctp"));   // next file dialog: this file
//   ui.ReponsesDossier.push_back(std::nullopt);                       // next directory dialog: cancelled
//   ui.ReponsesDialogue.push_back(InteractionTest::Cliquer("OKBtn")); // next modal dialog: press OK
//   ... run the code under test ...
//   EXPECT_EQ(ui.Messages, QStringList{"Tout faux"});
//
// An exchange with no scripted answer left is answered as a cancelled one (no file, no folder,
// QDialog::Rejected) and still recorded, so a test sees it in Journal. Header-only; needs Qt Widgets.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "interaction/interaction.h"

class InteractionTest : public Interaction {
public:
    enum class Genre { Message, Avertissement, RapportErreur, ChoisirFichier, ChoisirDossier, Executer, Enregistrer };
    struct Echange {
        Genre genre;
        QString texte;  // the message, the file dialog's title, the folder's start, the dialog's object name
        bool operator==(const Echange&) const = default;
    };
    // Plays the user's part in a modal dialog, which is shown (its showEvent has run) while the script
    // runs; returns the dialog's result.
    using Script = std::function<int(QDialog&)>;

    // Every exchange, in order.
    std::vector<Echange> Journal;
    // The texts of each kind of box, in order.
    QStringList Messages, Avertissements, Rapports;
    // The arguments of the last file dialog.
    QString DernierFiltre, DernierDepartFichier;
    // Scripted answers, used from the front.
    std::deque<std::optional<QString>> ReponsesFichier, ReponsesDossier, ReponsesEnregistrement;
    std::deque<Script> ReponsesDialogue;

    void Message(const QString& texte) override {
        Journal.push_back({Genre::Message, texte});
        Messages << texte;
    }
    void Avertissement(const QString& texte) override {
        Journal.push_back({Genre::Avertissement, texte});
        Avertissements << texte;
    }
    void RapportErreur(const QString& texte) override {
        Journal.push_back({Genre::RapportErreur, texte});
        Rapports << texte;
    }
    std::optional<QString> ChoisirFichier(QWidget*, const QString& titre, const QString& depart,
                                          const QString& filtre) override {
        Journal.push_back({Genre::ChoisirFichier, titre});
        DernierDepartFichier = depart;
        DernierFiltre = filtre;
        return Suivante(ReponsesFichier);
    }
    std::optional<QString> ChoisirFichierEnregistrement(QWidget*, const QString& titre, const QString& depart,
                                                        const QString& filtre) override {
        Journal.push_back({Genre::Enregistrer, titre});
        DernierDepartFichier = depart;
        DernierFiltre = filtre;
        return Suivante(ReponsesEnregistrement);
    }
    std::optional<QString> ChoisirDossier(QWidget*, const QString& depart) override {
        Journal.push_back({Genre::ChoisirDossier, depart});
        return Suivante(ReponsesDossier);
    }
    int Executer(QDialog& dialogue) override {
        Journal.push_back({Genre::Executer, dialogue.objectName()});
        Script script = ReponsesDialogue.empty() ? Annuler() : std::move(ReponsesDialogue.front());
        if (!ReponsesDialogue.empty()) ReponsesDialogue.pop_front();
        dialogue.setResult(QDialog::Rejected);
        dialogue.show();
        const int resultat = script(dialogue);
        dialogue.hide();
        return resultat;
    }

    // Scripts: press the button of that object name (the dialog's own handlers decide the result).
    static Script Cliquer(const QString& nomBouton) {
        return [nomBouton](QDialog& dialogue) {
            if (auto* bouton = dialogue.findChild<QAbstractButton*>(nomBouton)) bouton->click();
            return dialogue.isVisible() ? static_cast<int>(QDialog::Rejected) : dialogue.result();
        };
    }
    // Close the dialog without confirming it (Escape, the close box).
    static Script Annuler() {
        return [](QDialog& dialogue) {
            dialogue.reject();
            return static_cast<int>(QDialog::Rejected);
        };
    }
    // Change the dialog's controls first, then play the second script.
    static Script Puis(std::function<void(QDialog&)> avant, Script ensuite) {
        return [avant = std::move(avant), ensuite = std::move(ensuite)](QDialog& dialogue) {
            avant(dialogue);
            return ensuite(dialogue);
        };
    }

private:
    static std::optional<QString> Suivante(std::deque<std::optional<QString>>& reponses) {
        if (reponses.empty()) return std::nullopt;
        const bool donnee = reponses.front().has_value();
        const QString reponse = donnee ? *reponses.front() : QString();
        reponses.pop_front();
        if (!donnee) return std::nullopt;
        return reponse;
    }
};
