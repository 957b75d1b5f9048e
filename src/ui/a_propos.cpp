#include "ui/a_propos.h"

#include <QtGlobal>

#include "interaction/interaction.h"
#include "ui/version.h"

QString TexteAPropos() {
    // Short lines: the plain message box is only as wide as its caption needs.
    const QString proj = *VersionProjConvertisseur ? QStringLiteral("PROJ %1 (convertisseur)")
                                                         .arg(QString::fromUtf8(VersionProjConvertisseur))
                                                   : QStringLiteral("PROJ : aucun convertisseur");
    return QStringLiteral("%1 %2\n\n"
                          "Logiciel libre : GNU GPL,\n"
                          "version 3 ou ultérieure.\n"
                          "Fourni sans aucune garantie.\n\n"
                          "Qt %3\n%4")
        .arg(TitreApplication, QString::fromUtf8(VersionProgramme), QString::fromUtf8(qVersion()), proj);
}
