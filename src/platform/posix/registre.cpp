/*
 * Reads and writes one group of the user's settings through QSettings. Ouvrir checks that the
 * group exists and enters it once, so NomsValeurs and LireTexte use names relative to it. Ecrire
 * shares nothing with an open key: it works on its own QSettings, from the removal of the old
 * group to the final sync.
 */
#include "platform/registre.h"

#include <QSettings>
#include <QStringList>

#include "runtime/erreurs.h"

struct CleRegistre::Etat {
    QSettings reglages;
    Etat(const std::string& organisation, const std::string& application)
        : reglages(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(organisation),
                   QString::fromStdString(application)) {}
};

CleRegistre::CleRegistre(std::unique_ptr<Etat> etat) : etat_(std::move(etat)) {}
CleRegistre::CleRegistre(CleRegistre&&) noexcept = default;
CleRegistre::~CleRegistre() = default;

std::optional<CleRegistre> CleRegistre::Ouvrir(const std::string& organisation, const std::string& application,
                                               const std::string& groupe) {
    auto etat = std::make_unique<Etat>(organisation, application);
    QString nomGroupe = QString::fromStdString(groupe);
    // Checked before beginGroup, which enters a missing group without any error.
    if (etat->reglages.status() != QSettings::NoError || !etat->reglages.childGroups().contains(nomGroupe))
        return std::nullopt;
    etat->reglages.beginGroup(nomGroupe);
    return CleRegistre(std::move(etat));
}

std::vector<std::string> CleRegistre::NomsValeurs() const {
    std::vector<std::string> noms;
    for (const QString& nom : etat_->reglages.childKeys()) noms.push_back(nom.toStdString());
    return noms;
}

std::string CleRegistre::LireTexte(const std::string& nom) const {
    QVariant valeur = etat_->reglages.value(QString::fromStdString(nom));
    // A name that isn't there gives an invalid QVariant, which falls to the default case and
    // raises the same error as a wrong type.
    switch (valeur.typeId()) {
        case QMetaType::QString:
            return valeur.toString().toStdString();
        case QMetaType::QStringList:
            // The configuration file's form of a text holding unquoted commas: the text as written.
            return valeur.toStringList().join(',').toStdString();
        default:
            throw Erreur("Type de données incorrect pour '" + nom + "'");
    }
}

bool CleRegistre::Ecrire(const std::string& organisation, const std::string& application, const std::string& groupe,
                         const std::vector<std::pair<std::string, std::string>>& valeurs) {
    Etat etat(organisation, application);
    // The old group goes first, so that names absent from the new values don't survive.
    etat.reglages.remove(QString::fromStdString(groupe));
    etat.reglages.beginGroup(QString::fromStdString(groupe));
    for (const auto& [nom, donnees] : valeurs)
        etat.reglages.setValue(QString::fromStdString(nom), QString::fromStdString(donnees));
    etat.reglages.endGroup();
    // Writes the pending changes out now, so that the status read next covers the write itself.
    etat.reglages.sync();
    return etat.reglages.status() == QSettings::NoError;
}
