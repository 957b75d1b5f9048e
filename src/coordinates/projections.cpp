// The coordinate-system dialog: its controls, the mapping between them and a TCoordSystem, its event
// handlers, and the axis captions. The catalogue and the converter binding that the dialog inherits live
// in catalogue.cpp and convertisseur.cpp.
#include "coordinates/projections.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "coordinates/radio_group.h"

// LibelleAxe reads the catalogue's type digits through this pointer, so outside identical mode a
// caption needs a living dialog. The constructor sets it last, once the controls exist.
TChoix_projection* Choix_projection = nullptr;

namespace {
const QString CaptionBase = QStringLiteral("Système de coordonnées - ");
}

TChoix_projection::TChoix_projection(Interaction& interaction, QWidget* parent, std::string dossierConvertisseur)
    : QDialog(parent), TSystemesCoordonnees(interaction, std::move(dossierConvertisseur)) {
    setObjectName(QStringLiteral("Choix_projection"));
    setWindowTitle(CaptionBase);
    // A close button only: the caption keeps the frame's width for its text.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(329, 214);
    // The form's 11-pixel font, as the main window's, so that every caption fits its control.
    QFont police = font();
    police.setPixelSize(11);
    setFont(police);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 313, 161);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(79, 180, 75, 25);
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QStringLiteral("Annuler"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(159, 180, 75, 25);

    Systeme = new QComboBox(this);
    Systeme->setObjectName(QStringLiteral("Systeme"));
    Systeme->setEditable(false);
    Systeme->setGeometry(48, 32, 145, 21);

    Origine = new TRadioGroup(QStringLiteral("Origine"), {QStringLiteral("Greenwich"), QStringLiteral("Paris")}, this);
    Origine->setObjectName(QStringLiteral("Origine"));
    Origine->setGeometry(208, 64, 105, 57);

    Unite = new TRadioGroup(QStringLiteral("Unité"),
                            {QStringLiteral("Degrés.minutes secondes"), QStringLiteral("Degrés.minutes"),
                             QStringLiteral("Degrés décimaux"), QStringLiteral("Grades")},
                            this);
    Unite->setObjectName(QStringLiteral("Unite"));
    Unite->setGeometry(16, 64, 185, 97);

    Metrique = new TRadioGroup(QStringLiteral("Métrique"), {QStringLiteral("Mètres"), QStringLiteral("Kilomètres")}, this);
    Metrique->setObjectName(QStringLiteral("Metrique"));
    // Same corner and width as Unite: SystemeChange keeps one of the two visible, by the type of
    // the chosen system.
    Metrique->setGeometry(16, 64, 185, 57);

    // With nothing checked ItemIndex gives -1, which OKBtnClick would turn into unit 4 for a
    // projected system (-1 + 5).
    for (TRadioGroup* groupe : {Origine, Unite, Metrique}) groupe->SetItemIndex(0);

    // Tab order: the buttons, the list, then the radio groups item by item.
    QWidget* precedent = OKBtn;
    auto suivant = [&precedent](QWidget* w) {
        QWidget::setTabOrder(precedent, w);
        precedent = w;
    };
    suivant(CancelBtn);
    suivant(Systeme);
    for (TRadioGroup* groupe : {Origine, Unite, Metrique})
        for (int i = 0; i < groupe->NbItems(); ++i) suivant(groupe->Bouton(i));

    // The choice is written before accept() closes the dialog, so the caller finds it in its
    // TCoordSystem; "Annuler" leaves that structure as it was.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Systeme, &QComboBox::currentIndexChanged, this, [this] {
        // The whole name of the chosen system, which the closed list may cut.
        Systeme->setToolTip(Systeme->currentText());
        SystemeChange(Systeme);
    });

    // The list is still empty and no signal has fired, so this call sets the state without a
    // selection: OK disabled, Metrique hidden, Unite shown.
    SystemeChange(Systeme);
    FormCreate();
    Choix_projection = this;
}

TChoix_projection::~TChoix_projection() {
    FormDestroy();
    // Cleared only when it names this dialog, so that another one created since stays registered.
    if (Choix_projection == this) Choix_projection = nullptr;
}

namespace {
// True when the catalogue entry at that position is a geographic system (type digit 0).
bool EstGeographique(const std::array<int32_t, MaxSystemes>& types, int position) {
    // at() throws std::out_of_range for a position outside the array; a negative one becomes a
    // huge size_t and ends the same way.
    return types.at(static_cast<size_t>(position)) == 0;
}
}  // namespace

// Sets the controls from systeme and keeps its address for OKBtnClick, so systeme must outlive the
// dialog's use. The codes are mapped back the opposite way there.
void TChoix_projection::Preparer(TCoordSystem& systeme, const QString& suffixe) {
    setWindowTitle(CaptionBase + suffixe);
    SystemeCourant = &systeme;
    int position = systeme.NumSysteme;
    // An index that the list doesn't hold, such as 12 among 10 entries, becomes no selection, with
    // which OK is disabled.
    if (position < 0 || position >= Systeme->count()) position = -1;
    Systeme->setCurrentIndex(position);
    if (position >= 0 && position < NbSystemes) {
        if (!EstGeographique(TypesSystemes, position)) {
            // Metric codes start at 5: metres (5) check item 0, kilometres (6) item 1. The two
            // geographic groups go back to their first item, ready for a switch to a geographic
            // system.
            Metrique->SetItemIndex(systeme.CodeUnite - 5);
            Unite->SetItemIndex(0);
            Origine->SetItemIndex(0);
        } else {
            Metrique->SetItemIndex(0);
            Unite->SetItemIndex(systeme.CodeUnite);
            // Greenwich (1) is item 0 and Paris (2) item 1; an origin of 0 gives -1, which
            // unchecks both.
            Origine->SetItemIndex(systeme.CodeOrigine - 1);
        }
    }
}

// Fits the controls to the list's current entry, which it reads itself; the argument is unused.
// The meridian can be chosen for a geographic system only.
void TChoix_projection::SystemeChange(QObject*) {
    const int position = Systeme->currentIndex();
    if (position < 0) {
        OKBtn->setEnabled(false);
        Metrique->hide();
        Unite->show();
        return;
    }
    OKBtn->setEnabled(true);
    const bool geographique = EstGeographique(TypesSystemes, position);
    Unite->setVisible(geographique);
    Metrique->setVisible(!geographique);
    Origine->setEnabled(geographique);
}

void TChoix_projection::FormCreate() { ConvertisseurCharge = false; }

void TChoix_projection::FormDestroy() { LibererConvertisseur(); }

void TChoix_projection::ListeVidee() {
    Systeme->clear();
    // LibelleAjoute only ever widens the open list, so without this reset it would keep the width
    // of the previous catalogue's names.
    Systeme->view()->setMinimumWidth(0);
}

// Names arrive in catalogue order, so an entry's place in the list is also its index in
// TypesSystemes and its NumSysteme; sorting the list would break that.
void TChoix_projection::LibelleAjoute(const std::string& libelle) {
    Systeme->addItem(QString::fromStdString(libelle));
    // The open list as wide as its longest name needs; the closed box keeps its bounds.
    QAbstractItemView* liste = Systeme->view();
    // A 250-pixel hint, a 1-pixel frame on both sides, a 16-pixel scroll bar and the margin of 8
    // give 276.
    const int largeur = liste->sizeHintForColumn(0) + 2 * liste->frameWidth() +
                        liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    liste->setMinimumWidth(std::max(liste->minimumWidth(), largeur));
}

void TChoix_projection::FormShow() {
    Systeme->setFocus();
    // Preparer leaves no meridian checked for a geographic system of origin 0; OK would then store
    // 0 again, the code of a projected system.
    if (Origine->ItemIndex() < 0) Origine->SetItemIndex(0);
}

// Writes the choice into the structure given to Preparer, or nowhere if there was none. Kilometres
// (item 1) become unit 6, Paris (item 1) origin 2; without a selection only NumSysteme changes.
void TChoix_projection::OKBtnClick() {
    if (!SystemeCourant) return;
    const int position = Systeme->currentIndex();
    SystemeCourant->NumSysteme = position;
    if (position < 0) return;
    if (!EstGeographique(TypesSystemes, position)) {
        SystemeCourant->CodeUnite = Metrique->ItemIndex() + 5;
        SystemeCourant->CodeOrigine = 0;
    } else {
        SystemeCourant->CodeUnite = Unite->ItemIndex();
        SystemeCourant->CodeOrigine = Origine->ItemIndex() + 1;
    }
}

void TChoix_projection::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, whatever the parent.
    if (QScreen* ecran = screen()) {
        // move() places the corner of the window frame, so the centring uses the geometry that
        // includes the title bar.
        QRect cadre = frameGeometry();
        cadre.moveCenter(ecran->availableGeometry().center());
        move(cadre.topLeft());
    }
    FormShow();
}

// Echouer doesn't return, so past the checks the dialog exists and the index lies within the
// catalogue. Axis 2 of a geographic system in decimal degrees (unit 2) gives "Long(°.déc)".
QString LibelleAxe(int32_t axe, bool identique, TCoordSystem systeme) {
    if (axe != 1 && axe != 2) Echouer(CoordonneeHorsIntervalle);
    if (!identique && (!Choix_projection || systeme.NumSysteme < 0 || systeme.NumSysteme >= Choix_projection->NbSystemes))
        Echouer(SystemeNonDefini);
    if (identique) return axe == 1 ? QStringLiteral("X (m)") : QStringLiteral("Y (m)");

    const bool geographique = Choix_projection->TypesSystemes[static_cast<size_t>(systeme.NumSysteme)] == 0;
    if (!geographique) {
        QString libelle = axe == 1 ? QStringLiteral("X (") : QStringLiteral("Y (");
        switch (systeme.CodeUnite) {
            case 5: return libelle + QStringLiteral("m)");
            case 6: return libelle + QStringLiteral("km)");
            default: return libelle;
        }
    }
    QString libelle = axe == 1 ? QStringLiteral("Lat(") : QStringLiteral("Long(");
    switch (systeme.CodeUnite) {
        case 0: return libelle + QStringLiteral("°.' '')");
        case 1: return libelle + QStringLiteral("°.')");
        case 2: return libelle + QStringLiteral("°.déc)");
        case 3: return libelle + QStringLiteral("Gr)");
        case 4: return libelle + QStringLiteral("Rad)");
        default: return libelle;
    }
}
