/*
 * Drives the external program creer_pays from a form, through two processes: description_ tells
 * what the sources hold and how large the result may be, fabrication_ makes the country. A change
 * of sources, step or system leads to Decrire, whose result DescriptionFinie puts in the rows and
 * the estimate. Lancer starts the build, LireSuivi follows its progress lines, and
 * FabricationFinie or Arreter ends it. Both command lines come from Arguments, and Decrire relies
 * on the order of its entries.
 */
#include "ui/fabriquer_pays.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "interaction/interaction.h"

namespace {

// The systems the builder knows by name, as the user reads them.
struct SystemeConnu {
    // Goes to the builder as it stands, after --systeme.
    const char* Code;
    // UTF-8, for the accents; shown in the list only.
    const char* Libelle;
};
constexpr SystemeConnu SystemesCibles[] = {
    {"LAMB2E", "Lambert II étendu"}, {"LAMB93", "Lambert 93"},  {"LAMB1", "Lambert I"},
    {"LAMB3", "Lambert III"},        {"LAMB4", "Lambert IV"},   {"CC42", "Lambert CC42"},
    {"CC43", "Lambert CC43"},        {"CC44", "Lambert CC44"},  {"CC45", "Lambert CC45"},
    {"CC46", "Lambert CC46"},        {"CC47", "Lambert CC47"},  {"CC48", "Lambert CC48"},
    {"CC49", "Lambert CC49"},        {"CC50", "Lambert CC50"},
};

// Rounds up to a tenth of a million bytes, so a size given as a maximum is never shown too small:
// 1 234 567 becomes 12.3, then 13, then "1.3 Mo". Zero stays "0.0 Mo".
QString Octets(qint64 octets) {
    return QString::number(std::ceil(double(octets) / 100000.0) / 10.0, 'f', 1) + QStringLiteral(" Mo");
}

}  // namespace

// Returns the first candidate that is an executable file, with links and ".." resolved, or an
// empty string when there is none.
QString CheminCreerPays() {
    const QString dossier = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
    // Beside the program once installed; in a build folder, the builder built beside it.
    const QStringList candidats = {dossier + QStringLiteral("/creer_pays.exe"),
                                   dossier + QStringLiteral("/../../tools/creer_pays/creer_pays.exe")};
#else
    // The order matters: a program run from its build folder finds the builder made with it before
    // the one installed in /usr/bin.
    const QStringList candidats = {dossier + QStringLiteral("/creer_pays"),
                                   dossier + QStringLiteral("/../../tools/creer_pays/creer_pays"),
                                   QStringLiteral("/usr/bin/creer_pays")};
#endif
    for (const QString& candidat : candidats) {
        const QFileInfo info(candidat);
        if (info.isFile() && info.isExecutable()) return info.canonicalFilePath();
    }
    return QString();
}

TFabriquerPays::TFabriquerPays(Interaction& interaction, QWidget* parent, const QString& programme)
    : QDialog(parent), interaction_(interaction), programme_(programme) {
    setObjectName(QStringLiteral("FabriquerPays"));
    setWindowTitle(QStringLiteral("Fabriquer un pays"));
    setAcceptDrops(true);
    auto bouton = [this](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        // Buttons of a QDialog are auto-default, so the one with the focus would take the Enter
        // key; without that, Enter goes to Fabriquer, the default button set below.
        b->setAutoDefault(false);
        return b;
    };
    // Returns the control with its own type, so that it can be created, named and stored in one
    // statement.
    auto nommer = [](auto* controle, const char* nom) {
        controle->setObjectName(QString::fromLatin1(nom));
        return controle;
    };

    TitreSources = nommer(new QLabel(QStringLiteral("Sources (fichiers ou dossiers de rasters) :"), this), "TitreSources");
    Sources = nommer(new QListWidget(this), "Sources");
    Sources->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Sources->setMinimumSize(540, 110);
    AjouterFichier = bouton("AjouterFichier", QStringLiteral("Ajouter un fichier ..."));
    AjouterDossier = bouton("AjouterDossier", QStringLiteral("Ajouter un dossier ..."));
    Retirer = bouton("Retirer", QStringLiteral("Retirer"));
    Destination = nommer(new QLineEdit(this), "Destination");
    Destination->setMinimumWidth(320);
    ChoisirDestination = bouton("ChoisirDestination", QStringLiteral("Parcourir ..."));
    Prefixe = nommer(new QLineEdit(this), "Prefixe");
    Prefixe->setMaxLength(16);
    Pas = nommer(new QSpinBox(this), "Pas");
    Pas->setRange(1, 100000);
    Pas->setValue(25);
    Pas->setSuffix(QStringLiteral(" m"));
    Systeme = nommer(new QComboBox(this), "Systeme");
    for (const SystemeConnu& s : SystemesCibles)
        Systeme->addItem(QString::fromUtf8(s.Libelle), QString::fromLatin1(s.Code));
    Systeme->setToolTip(QStringLiteral("Le fichier pays ne décrit que des projections coniques conformes de Lambert : "
                                       "UTM n'est pas possible."));
    SystemeSource = nommer(new QComboBox(this), "SystemeSource");
    // Editable so that any code can be typed; Arguments tells a typed text from a picked entry.
    SystemeSource->setEditable(true);
    // The empty data makes Arguments leave --systeme-source out.
    SystemeSource->addItem(QStringLiteral("Celui des fichiers"), QString());
    SystemeSource->addItem(QStringLiteral("Lambert 93 (EPSG 2154)"), QStringLiteral("2154"));
    SystemeSource->addItem(QStringLiteral("Lambert II étendu (EPSG 27572)"), QStringLiteral("27572"));
    SystemeSource->addItem(QStringLiteral("WGS 84 (EPSG 4326)"), QStringLiteral("4326"));
    SystemeSource->setToolTip(QStringLiteral("Pour les fichiers sans système de coordonnées : un code EPSG, ou l'un "
                                             "de la liste"));
    Reechantillonnage = nommer(new QComboBox(this), "Reechantillonnage");
    Reechantillonnage->addItem(QStringLiteral("Bilinéaire (la source en chaque point)"), QStringLiteral("bilineaire"));
    Reechantillonnage->addItem(QStringLiteral("Moyenne (sur la maille de chaque point)"), QStringLiteral("moyenne"));
    Precision = nommer(new QComboBox(this), "Precision");
    Precision->addItem(QStringLiteral("Exacte"), QStringLiteral("exacte"));
    Precision->addItem(QStringLiteral("Rapide (à 0,1 m près)"), QStringLiteral("rapide"));
    Nom = nommer(new QLineEdit(this), "Nom");
    // An empty field sends no --nom.
    Nom->setPlaceholderText(QStringLiteral("le préfixe"));
    Estimation = nommer(new QLabel(this), "Estimation");
    Estimation->setWordWrap(true);
    Estimation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Avancement = nommer(new QProgressBar(this), "Avancement");
    // A range of 0 to 1 is the bar at rest; 0 to 0 would show it as busy.
    Avancement->setRange(0, 1);
    Avancement->setValue(0);
    Etat = nommer(new QLabel(this), "Etat");
    Etat->setWordWrap(true);
    Etat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Fabriquer = bouton("Fabriquer", QStringLiteral("Fabriquer"));
    Fabriquer->setDefault(true);
    Annuler = bouton("Annuler", QStringLiteral("Annuler"));
    OuvrirPays = bouton("OuvrirPays", QStringLiteral("Ouvrir ce pays"));
    // Stays disabled until FabricationFinie has a country file to open.
    OuvrirPays->setEnabled(false);

    auto* boutonsSources = new QVBoxLayout;
    boutonsSources->addWidget(AjouterFichier);
    boutonsSources->addWidget(AjouterDossier);
    boutonsSources->addWidget(Retirer);
    boutonsSources->addStretch();
    auto* sources = new QHBoxLayout;
    sources->addWidget(Sources, 1);
    sources->addLayout(boutonsSources);
    auto* destination = new QHBoxLayout;
    destination->addWidget(Destination, 1);
    destination->addWidget(ChoisirDestination);
    auto* formulaire = new QFormLayout;
    formulaire->addRow(QStringLiteral("Système des sources :"), SystemeSource);
    formulaire->addRow(QStringLiteral("Dossier de destination :"), destination);
    formulaire->addRow(QStringLiteral("Préfixe des dalles :"), Prefixe);
    formulaire->addRow(QStringLiteral("Pas de la grille :"), Pas);
    formulaire->addRow(QStringLiteral("Système du pays :"), Systeme);
    formulaire->addRow(QStringLiteral("Rééchantillonnage :"), Reechantillonnage);
    formulaire->addRow(QStringLiteral("Précision :"), Precision);
    formulaire->addRow(QStringLiteral("Nom du pays :"), Nom);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Fabriquer);
    boutons->addWidget(Annuler);
    boutons->addWidget(OuvrirPays);
    auto* page = new QVBoxLayout(this);
    page->addWidget(TitreSources);
    page->addLayout(sources);
    page->addLayout(formulaire);
    page->addWidget(Estimation);
    page->addWidget(Avancement);
    page->addWidget(Etat);
    page->addLayout(boutons);

    connect(AjouterFichier, &QPushButton::clicked, this, [this] {
        if (const auto f = interaction_.ChoisirFichier(this, QStringLiteral("Source du pays"), QString(),
                                                       QStringLiteral("Tous les fichiers (*)")))
            AjouterSources({*f});
    });
    connect(AjouterDossier, &QPushButton::clicked, this, [this] {
        if (const auto d = interaction_.ChoisirDossier(this, QDir::currentPath())) AjouterSources({*d});
    });
    connect(Retirer, &QPushButton::clicked, this, [this] {
        // A row is a raster; the source it came from (the file, or its folder) goes.
        for (QListWidgetItem* ligne : Sources->selectedItems()) {
            // Until the description is in, the row holds the source itself and equality finds it.
            // Afterwards it holds a raster: for /data/alpes/a.tif the source /data/alpes goes, and
            // with it the folder's other rows. The added slash keeps /data/alp from matching.
            const QString chemin = ligne->data(Qt::UserRole).toString();
            cheminsSources_.removeIf([&](const QString& s) {
                return s == chemin || chemin.startsWith(QDir::fromNativeSeparators(s) + QLatin1Char('/'));
            });
        }
        // Called after the loop, since it clears the list and so deletes the items the loop goes
        // through.
        Decrire();
    });
    connect(ChoisirDestination, &QPushButton::clicked, this, [this] {
        const QString depart = Destination->text().isEmpty() ? QDir::currentPath() : Destination->text();
        if (const auto d = interaction_.ChoisirDossier(this, depart)) Destination->setText(QDir::toNativeSeparators(*d));
    });
    // Each change starts the 300 ms again, so a code typed digit by digit or a held arrow key
    // leads to one description, not one for each step.
    relanceDescription_.setSingleShot(true);
    relanceDescription_.setInterval(300);
    connect(&relanceDescription_, &QTimer::timeout, this, [this] { Decrire(); });
    auto relancer = [this] { relanceDescription_.start(); };
    connect(Pas, &QSpinBox::valueChanged, this, relancer);
    connect(Systeme, &QComboBox::currentIndexChanged, this, relancer);
    connect(SystemeSource, &QComboBox::currentTextChanged, this, relancer);
    connect(&description_, &QProcess::finished, this, &TFabriquerPays::DescriptionFinie);

    connect(Fabriquer, &QPushButton::clicked, this, &TFabriquerPays::Lancer);
    // Goes to this class's own reject, which decides between stopping the build and closing the
    // form.
    connect(Annuler, &QPushButton::clicked, this, &TFabriquerPays::reject);
    connect(OuvrirPays, &QPushButton::clicked, this, [this] {
        // paysFini_ is the file of the last successful build; paysCree_ receives it only here, so
        // closing the form otherwise doesn't ask for the country to be opened.
        paysCree_ = paysFini_;
        accept();
    });
    connect(&fabrication_, &QProcess::readyReadStandardOutput, this, &TFabriquerPays::LireSuivi);
    connect(&fabrication_, &QProcess::finished, this, &TFabriquerPays::FabricationFinie);
    // The elapsed time, redrawn every half second even while a window of tiles takes long.
    horloge_.setInterval(500);
    // The text without the time is kept in the "base" property, which Lancer and LireSuivi change;
    // the seconds are added at each tick. The division drops the fraction: 1999 ms shows as 1 s.
    connect(&horloge_, &QTimer::timeout, this, [this] {
        Etat->setText(Etat->property("base").toString() +
                      QStringLiteral(" (%1 s)").arg((QDateTime::currentMSecsSinceEpoch() - debut_) / 1000));
    });
    if (programme_.isEmpty())
        Etat->setText(QStringLiteral("Le programme de fabrication creer_pays est introuvable à côté de la calculatrice."));
    MajBoutons();
}

// Ends both processes while the controls still exist, since the finished signal raised during the
// wait calls a slot, and Arreter writes to the controls. A build still running is thus stopped and
// its work folder removed.
TFabriquerPays::~TFabriquerPays() {
    description_.kill();
    description_.waitForFinished(2000);
    if (EnCours()) Arreter();
}

namespace {

// The local files and folders of a drag, none when it carries anything else.
QStringList CheminsDeposes(const QMimeData* donnees) {
    QStringList chemins;
    if (!donnees || !donnees->hasUrls()) return {};
    for (const QUrl& url : donnees->urls()) {
        // One address that isn't local refuses the whole drag, rather than taking a part of it
        // without a word.
        if (!url.isLocalFile()) return {};
        chemins << url.toLocalFile();
    }
    return chemins;
}

}  // namespace

void TFabriquerPays::dragEnterEvent(QDragEnterEvent* evenement) {
    // Without this acceptance Qt sends no drop, so a drag is refused from the start while a build
    // runs.
    if (!EnCours() && !CheminsDeposes(evenement->mimeData()).isEmpty()) evenement->acceptProposedAction();
}

void TFabriquerPays::dropEvent(QDropEvent* evenement) {
    const QStringList chemins = CheminsDeposes(evenement->mimeData());
    if (EnCours() || chemins.isEmpty()) return;
    evenement->acceptProposedAction();
    AjouterSources(chemins);
}

// A path already in the list is skipped. The description is run again even when nothing was added.
void TFabriquerPays::AjouterSources(const QStringList& chemins) {
    for (const QString& c : chemins)
        if (!cheminsSources_.contains(c)) cheminsSources_ << c;
    Decrire();
}

// Searches from the end, so the builder's last message wins and lines from elsewhere are passed
// over: "avis", then "creer_pays : dossier absent", gives "dossier absent". Without such a line
// the whole output is returned, so that the user still sees something.
QString TFabriquerPays::MessageCreerPays(const QString& sortie) {
    const QString prefixe = QStringLiteral("creer_pays : ");
    const QStringList lignes = sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto l = lignes.rbegin(); l != lignes.rend(); ++l)
        if (l->startsWith(prefixe)) return l->mid(prefixe.size()).trimmed();
    return sortie.trimmed();
}

// The order is a contract with Decrire: the sources, then the destination, then the options with
// their values. Each entry reaches the program as one argument, without a shell, so spaces in
// paths need no quotes.
QStringList TFabriquerPays::Arguments() const {
    QStringList a = cheminsSources_;
    a << Destination->text().trimmed() << QStringLiteral("--pas") << QString::number(Pas->value())
      << QStringLiteral("--prefixe") << Prefixe->text().trimmed() << QStringLiteral("--systeme")
      << Systeme->currentData().toString();
    // While a text is typed, the current index can stay on the entry picked before, so the two
    // texts are compared. "Lambert 93 (EPSG 2154)" sends 2154; a typed 32631 is sent as typed; an
    // erased field or "Celui des fichiers" sends nothing.
    const QString source = SystemeSource->currentIndex() >= 0 &&
                                   SystemeSource->itemText(SystemeSource->currentIndex()) == SystemeSource->currentText()
                               ? SystemeSource->currentData().toString()
                               : SystemeSource->currentText().trimmed();
    if (!source.isEmpty()) a << QStringLiteral("--systeme-source") << source;
    a << QStringLiteral("--reechantillonnage") << Reechantillonnage->currentData().toString()
      << QStringLiteral("--precision") << Precision->currentData().toString();
    if (!Nom->text().trimmed().isEmpty()) a << QStringLiteral("--nom") << Nom->text().trimmed();
    return a;
}

void TFabriquerPays::Decrire() {
    // A relaunch still waiting would only repeat the description started here.
    relanceDescription_.stop();
    // A QProcess can't start again while it runs. The killed one ends with a status other than
    // NormalExit, which DescriptionFinie ignores, so its partial output never reaches the form.
    if (description_.state() != QProcess::NotRunning) {
        description_.kill();
        description_.waitForFinished(2000);
    }
    Sources->clear();
    for (const QString& c : cheminsSources_) {
        auto* ligne = new QListWidgetItem(QDir::toNativeSeparators(c) + QStringLiteral(" (lecture ...)"), Sources);
        // The path without the "(lecture ...)" suffix, which Retirer needs even before the
        // description is in.
        ligne->setData(Qt::UserRole, c);
    }
    TitreSources->setText(QStringLiteral("Sources (fichiers ou dossiers de rasters) :"));
    if (cheminsSources_.isEmpty() || programme_.isEmpty()) {
        Estimation->clear();
        return;
    }
    // The description is the builder's own arguments, the destination and the prefix aside.
    QStringList a = Arguments();
    // The destination follows the sources: with two of them it is entry 2, and only that entry
    // goes.
    a.erase(a.begin() + cheminsSources_.size(), a.begin() + cheminsSources_.size() + 1);
    // The value goes first, found by its place after the option; with the option removed first,
    // nothing would mark it any more.
    a.removeAt(a.indexOf(QStringLiteral("--prefixe")) + 1);
    a.removeAll(QStringLiteral("--prefixe"));
    a.prepend(QStringLiteral("--decrire"));
    Estimation->setText(QStringLiteral("Lecture des sources ..."));
    description_.start(programme_, a);
}

// Reads lines of fields separated by tabs: one "source" line for each raster and a "grille" line
// for the estimate. Lines with another first field, or with too few fields, are skipped.
void TFabriquerPays::DescriptionFinie(int code, QProcess::ExitStatus statut) {
    if (statut != QProcess::NormalExit) return;  // stopped for a newer description
    const QString sortie = QString::fromUtf8(description_.readAllStandardOutput());
    const QString erreurs = QString::fromUtf8(description_.readAllStandardError());
    if (code != 0) {
        // On failure the rows stay the sources as they were given, without the reading mark, so
        // that the user can remove the one at fault; the builder's message takes the place of the
        // estimate.
        for (int k = 0; k < Sources->count(); ++k)
            Sources->item(k)->setText(QDir::toNativeSeparators(Sources->item(k)->data(Qt::UserRole).toString()));
        Estimation->setText(MessageCreerPays(erreurs));
        return;
    }
    // The provisional rows, one for each source, give way to one for each raster, so a folder can
    // become several rows.
    Sources->clear();
    int rasters = 0;
    for (const QString& l : sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList champs = l.split(QLatin1Char('\t'));
        if (champs.value(0) == QLatin1String("source") && champs.size() >= 8) {
            // Name, size in points, step and system as GDAL reads them.
            // The file's name in the row, its whole path in the tooltip.
            auto pas = [](const QString& t) { return QString::number(t.toDouble(), 'g', 6); };
            // The texts are given to a single arg call, which replaces the markers in one pass: a
            // "%2" in a file name stays as it is.
            QString texte = QStringLiteral("%1 : %2 × %3 points, pas de %4 × %5, %6")
                                .arg(QFileInfo(champs[1]).fileName(), champs[2], champs[3], pas(champs[4]),
                                     pas(champs[5]), champs[6]);
            if (champs[7] == QLatin1String("donne")) texte += QStringLiteral(" (système donné)");
            auto* ligne = new QListWidgetItem(texte, Sources);
            // The raster's whole path, which Retirer compares with the sources.
            ligne->setData(Qt::UserRole, champs[1]);
            ligne->setToolTip(QDir::toNativeSeparators(champs[1]));
            ++rasters;
        } else if (champs.value(0) == QLatin1String("grille") && champs.size() >= 5) {
            // Both figures are upper bounds, and Octets rounds up, so "au plus" holds for the size
            // shown.
            Estimation->setText(QStringLiteral("Grille de %1 colonnes × %2 lignes de dalles au pas de %3 m : au "
                                               "plus %4 dalles à écrire, au plus %5.")
                                    .arg(champs[1], champs[2], QString::number(Pas->value()), champs[3],
                                         Octets(champs[4].toLongLong())));
        }
    }
    // The plural starts at two: "0 raster", "1 raster", "2 rasters".
    TitreSources->setText(QStringLiteral("Sources (fichiers ou dossiers de rasters) : %1 raster%2")
                              .arg(rasters)
                              .arg(rasters > 1 ? QStringLiteral("s") : QString()));
}

// Checks what can be checked without the builder, then starts it. Everything else, such as a
// destination that isn't empty, is left to the builder, whose message FabricationFinie reports.
void TFabriquerPays::Lancer() {
    if (EnCours()) return;
    if (programme_.isEmpty()) {
        interaction_.RapportErreur(QStringLiteral("Le programme de fabrication creer_pays est introuvable à côté de la "
                                                  "calculatrice."));
        return;
    }
    if (cheminsSources_.isEmpty()) {
        interaction_.Message(QStringLiteral("Ajoutez au moins une source : un fichier ou un dossier de rasters."));
        return;
    }
    if (Destination->text().trimmed().isEmpty()) {
        interaction_.Message(QStringLiteral("Choisissez le dossier de destination : un dossier vide ou nouveau."));
        return;
    }
    // The previous result is forgotten before the start, so that a build that fails can't leave
    // the button offering an older country.
    paysFini_.clear();
    OuvrirPays->setEnabled(false);
    sortieFabrication_.clear();
    // Emptied until the new process number is known, so that no cleanup goes to the folder of an
    // earlier build.
    dossierTravail_.clear();
    Avancement->setRange(0, 0);  // busy until the first window of tiles is done
    Etat->setProperty("base", QStringLiteral("Fabrication en cours"));
    debut_ = QDateTime::currentMSecsSinceEpoch();
    // Only the build asks for --suivi, whose lines LireSuivi reads; the description does without.
    fabrication_.start(programme_, Arguments() << QStringLiteral("--suivi"));
    // A process that fails to start doesn't emit finished, so the bar is put back here. The
    // controls weren't disabled yet, and the user can correct and try again.
    if (!fabrication_.waitForStarted(10000)) {
        Avancement->setRange(0, 1);
        interaction_.RapportErreur(QStringLiteral("Le programme de fabrication « %1 » n'a pas pu être lancé : %2")
                                       .arg(QDir::toNativeSeparators(programme_), fabrication_.errorString()));
        return;
    }
    // The folder the builder works in, beside the destination (named after its process number).
    QFileInfo destination(QDir::cleanPath(QDir::fromNativeSeparators(Destination->text().trimmed())));
    // Must follow the builder's own naming, and comes after the start because it needs the process
    // number: for /cartes/alpes and process 4321 it is /cartes/.alpes.creer_pays-4321. cleanPath
    // has removed a final slash, with which fileName would be empty.
    dossierTravail_ = destination.absolutePath() + QStringLiteral("/.") + destination.fileName() +
                      QStringLiteral(".creer_pays-") + QString::number(fabrication_.processId());
    horloge_.start();
    MajBoutons();
}

void TFabriquerPays::LireSuivi() {
    // Only whole lines are taken; the start of a line stays in the process's buffer until the rest
    // arrives.
    while (fabrication_.canReadLine()) {
        const QStringList champs = QString::fromUtf8(fabrication_.readLine()).trimmed().split(QLatin1Char('\t'));
        if (champs.value(0) != QLatin1String("progression") || champs.size() < 4) continue;
        const int faites = champs[1].toInt(), total = champs[2].toInt();
        // At least 1, because a total of 0 would give the range 0 to 0 and turn the bar back to
        // busy.
        Avancement->setRange(0, std::max(total, 1));
        Avancement->setValue(faites);
        // Only the base changes here; the clock's next tick, within half a second, shows it with
        // the time.
        Etat->setProperty("base", QStringLiteral("Blocs de la grille faits : %1 sur %2 ; dalles écrites : %3")
                                      .arg(faites)
                                      .arg(total)
                                      .arg(champs[3]));
    }
}

// Signals are blocked because the wait itself would raise finished, and FabricationFinie would
// report the user's cancellation as an error. The wait, 10 seconds at most, comes before the
// folder is removed, so that the builder no longer writes into it.
void TFabriquerPays::Arreter() {
    fabrication_.blockSignals(true);
    fabrication_.kill();
    fabrication_.waitForFinished(10000);
    fabrication_.blockSignals(false);
    horloge_.stop();
    // What the builder had written stays in its work folder: removed, the destination as it was.
    if (!dossierTravail_.isEmpty()) QDir(dossierTravail_).removeRecursively();
    Avancement->setRange(0, 1);
    Avancement->setValue(0);
    Etat->setText(QStringLiteral("Fabrication annulée : le dossier de destination est resté tel qu'il était."));
    // Comes after the process has been stopped, since it asks EnCours which controls to enable.
    MajBoutons();
}

void TFabriquerPays::FabricationFinie(int code, QProcess::ExitStatus statut) {
    horloge_.stop();
    // Takes the progress lines that arrived with the end. It sets the bar's range itself, so the
    // range at rest is set after it.
    LireSuivi();
    const QString erreurs = QString::fromUtf8(fabrication_.readAllStandardError());
    Avancement->setRange(0, 1);
    if (statut == QProcess::NormalExit && code == 0) {
        Avancement->setValue(1);
        const QFileInfo destination(QDir::fromNativeSeparators(Destination->text().trimmed()));
        // The country file bears the prefix: /cartes/alpes with ALP gives /cartes/alpes/ALP.ctp.
        // The fields can be read again here because MajBoutons kept them disabled during the
        // build, so they still hold what the builder was given.
        paysFini_ = destination.absoluteFilePath() + QLatin1Char('/') + Prefixe->text().trimmed() +
                    QStringLiteral(".ctp");
        Etat->setText(QStringLiteral("Pays créé : %1 (%2 s)")
                          .arg(QDir::toNativeSeparators(paysFini_))
                          .arg((QDateTime::currentMSecsSinceEpoch() - debut_) / 1000));
        OuvrirPays->setEnabled(true);
        MajBoutons();
        // Comes once the button is enabled, since a disabled one can't take the focus.
        OuvrirPays->setFocus();
        return;
    }
    // The test matters: QDir takes an empty path for the current folder, which would then be
    // removed with all it holds.
    if (!dossierTravail_.isEmpty()) QDir(dossierTravail_).removeRecursively();
    Avancement->setValue(0);
    // A builder that ended by itself has explained the failure in its error output; one that
    // crashed may have written nothing, so the process's own error text is used.
    const QString message = statut == QProcess::NormalExit
                                ? MessageCreerPays(erreurs)
                                : QStringLiteral("La fabrication s'est arrêtée sans finir : %1").arg(fabrication_.errorString());
    Etat->setText(QStringLiteral("Pays non créé."));
    MajBoutons();
    // Reported last, when the bar, the state line and the buttons are already back at rest.
    interaction_.RapportErreur(TexteRapport(message.toStdString()));
}

// The Escape key and the window's close box come here too, as QDialog sends them to reject, so
// during a build they stop it as well.
void TFabriquerPays::reject() {
    // "Annuler" stops a fabrication and keeps the window; once nothing runs, it closes it.
    if (EnCours()) {
        Arreter();
        return;
    }
    QDialog::reject();
}

// Called at each start and end of a build. OuvrirPays isn't in the list because it depends on a
// finished country, not on a running process; Annuler stays enabled throughout, as the way to stop
// or to close.
void TFabriquerPays::MajBoutons() {
    const bool libre = !EnCours();
    for (QWidget* w : std::initializer_list<QWidget*>{Sources, AjouterFichier, AjouterDossier, Retirer, Destination,
                                                      ChoisirDestination, Prefixe, Pas, Systeme, SystemeSource,
                                                      Reechantillonnage, Precision, Nom, Fabriquer})
        w->setEnabled(libre);
    Annuler->setText(libre ? QStringLiteral("Fermer") : QStringLiteral("Annuler"));
}
