// A user who only confirms messages and cancels every dialog, for the fuzz targets that drive windows.
#pragma once

#include "coordinates/interaction.h"

class InteractionMuette : public Interaction {
public:
    void Message(const QString&) override {}
    void Avertissement(const QString&) override {}
    void RapportErreur(const QString&) override {}
    std::optional<QString> ChoisirFichier(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> ChoisirDossier(QWidget*, const QString&) override { return {}; }
    int Executer(QDialog&) override { return 0; }
};
