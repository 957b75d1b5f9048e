#include "ui/a_propos.h"

#include <QtGlobal>

#include "interaction/interaction.h"
#include "ui/version.h"

QString TexteAPropos() {
    // One thing a line: the box is as wide as its longest line.
    return QStringLiteral("%1 %2\n\n"
                          "Logiciel libre : GNU GPL, version 3 ou ultérieure.\n"
                          "Fourni sans aucune garantie.\n\n"
                          "Qt %3\nPROJ %4 (convertisseur)")
        .arg(TitreApplication, QString::fromUtf8(VersionProgramme), QString::fromUtf8(qVersion()),
             QString::fromUtf8(VersionProjConvertisseur));
}
