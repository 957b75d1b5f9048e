#include "ui/a_propos.h"

#include <QtGlobal>

#include "coordinates/interaction.h"
#include "ui/version.h"

QString TexteAPropos() {
    const QString proj = *VersionProjConvertisseur
                             ? QStringLiteral("PROJ %1 (version avec laquelle le convertisseur de coordonnées "
                                              "a été construit)")
                                   .arg(QString::fromUtf8(VersionProjConvertisseur))
                             : QStringLiteral("PROJ : aucun convertisseur de coordonnées construit");
    return QStringLiteral("%1, version %2\n\n"
                          "Logiciel libre sous licence GNU GPL, version 3 ou ultérieure.\n"
                          "Il est fourni sans aucune garantie.\n\n"
                          "Qt %3\n%4")
        .arg(TitreApplication, QString::fromUtf8(VersionProgramme), QString::fromUtf8(qVersion()), proj);
}
