/*
 * Gives the dialog its object name and window title, nothing else.
 */
#include "ui/choix_repertoire.h"

TDialog_repertoire::TDialog_repertoire(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialog_repertoire"));
    setWindowTitle(QStringLiteral("Répertoire des fichiers d'altitude"));
}
