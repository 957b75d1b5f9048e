// What the fuzz targets that drive windows share: the application, offscreen, and a user who only confirms
// messages and cancels every dialog.
#pragma once

#include <QApplication>

#include "interaction/interaction.h"

struct ApplicationFuzz {
    int argc = 1;
    char nom[8] = "fuzz";
    char* argv[2] = {nom, nullptr};
    QApplication application{argc, argv};
};

class InteractionMuette : public Interaction {
public:
    void Message(const QString&) override {}
    void Avertissement(const QString&) override {}
    void RapportErreur(const QString&) override {}
    std::optional<QString> ChoisirFichier(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> ChoisirFichierEnregistrement(QWidget*, const QString&, const QString&,
                                                        const QString&) override {
        return {};
    }
    std::optional<QString> ChoisirDossier(QWidget*, const QString&) override { return {}; }
    int Executer(QDialog&) override { return 0; }
};
