/*
 * Fills one numbered template with the versions of the program, Qt and the PROJ converter, and
 * with where the guide is or that it isn't installed.
 */
#include "ui/a_propos.h"

#include <QDir>
#include <QtGlobal>

#include "interaction/interaction.h"
#include "ui/version.h"

QString TexteAPropos(const QString& guide) {
    // One thing a line: the box is as wide as its longest line.
    const QString ouEstLeGuide =
        guide.isEmpty() ? QStringLiteral("Guide de l'utilisateur : non installé avec ce programme.")
                        : QStringLiteral("Guide de l'utilisateur (menu « Aide », touche F1) :\n") +
                              QDir::toNativeSeparators(guide);
    // The five values go in by number in a single pass, so %5 may stand before %3, and a "%1"
    // inside the guide's path stays as it is.
    return QStringLiteral("%1 %2\n\n"
                          "Logiciel libre : GNU GPL, version 3 ou ultérieure.\n"
                          "Fourni sans aucune garantie.\n\n"
                          "%5\n\n"
                          "Qt %3\nPROJ %4 (convertisseur)")
        .arg(TitreApplication, QString::fromUtf8(VersionProgramme), QString::fromUtf8(qVersion()),
             QString::fromUtf8(VersionProjConvertisseur), ouEstLeGuide);
}
