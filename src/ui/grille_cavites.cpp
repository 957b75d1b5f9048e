#include "ui/grille_cavites.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "ui/dessin_cellules.h"

namespace {
constexpr int LargeurColonne = 64;
constexpr int HauteurLigne = 24;

void Dimensionner(QTableView& vue) {
    vue.horizontalHeader()->hide();
    vue.verticalHeader()->hide();
    vue.horizontalHeader()->setMinimumSectionSize(1);
    vue.verticalHeader()->setMinimumSectionSize(1);
    vue.horizontalHeader()->setDefaultSectionSize(LargeurColonne);
    vue.verticalHeader()->setDefaultSectionSize(HauteurLigne);
    vue.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue.setShowGrid(true);
    vue.setEditTriggers(QAbstractItemView::NoEditTriggers);
    vue.setWordWrap(false);
}
}  // namespace

TGrilleCavites::TGrilleCavites(int colonnes, int lignes, QWidget* parent) : QTableWidget(lignes, colonnes, parent) {
    Dimensionner(*this);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setItemDelegate(new TDessinCellules(this));
    setRowHidden(0, true);
    setViewportMargins(0, HauteurLigne, 0, 0);

    entete_ = new QTableView(this);
    entete_->setObjectName(QStringLiteral("Entete"));
    entete_->setModel(model());
    Dimensionner(*entete_);
    entete_->setItemDelegate(new TDessinCellules(entete_));
    entete_->setSelectionMode(QAbstractItemView::NoSelection);
    entete_->setFocusPolicy(Qt::NoFocus);
    entete_->setFrameShape(QFrame::NoFrame);
    entete_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entete_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entete_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int ligne = 1; ligne < rowCount(); ++ligne) entete_->setRowHidden(ligne, true);
    connect(model(), &QAbstractItemModel::rowsInserted, entete_, [this](const QModelIndex&, int premiere, int derniere) {
        for (int ligne = std::max(premiere, 1); ligne <= derniere; ++ligne) entete_->setRowHidden(ligne, true);
    });
    // The header follows the grid's horizontal scrolling.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, entete_->horizontalScrollBar(), &QScrollBar::setValue);
    PlacerEntete();
}

QString TGrilleCavites::Cellule(int colonne, int ligne) const {
    const QTableWidgetItem* element = item(ligne, colonne);
    return element ? element->text() : QString();
}

void TGrilleCavites::DefinirCellule(int colonne, int ligne, const QString& texte) {
    if (QTableWidgetItem* element = item(ligne, colonne)) {
        element->setText(texte);
        return;
    }
    auto* element = new QTableWidgetItem(texte);
    element->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(ligne, colonne, element);
}

QString TGrilleCavites::TexteSelection() const {
    QString texte;
    for (const QTableWidgetSelectionRange& plage : selectedRanges()) {
        for (int ligne = plage.topRow(); ligne <= plage.bottomRow(); ++ligne) {
            if (isRowHidden(ligne)) continue;
            QStringList cellules;
            for (int colonne = plage.leftColumn(); colonne <= plage.rightColumn(); ++colonne)
                cellules << Cellule(colonne, ligne);
            texte += cellules.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
    }
    return texte;
}

void TGrilleCavites::CopierSelection() {
    const QString texte = TexteSelection();
    if (!texte.isEmpty()) QGuiApplication::clipboard()->setText(texte);
}

void TGrilleCavites::keyPressEvent(QKeyEvent* evenement) {
    if (evenement->matches(QKeySequence::Copy)) {
        CopierSelection();
        evenement->accept();
        return;
    }
    QTableWidget::keyPressEvent(evenement);
}

void TGrilleCavites::resizeEvent(QResizeEvent* evenement) {
    QTableWidget::resizeEvent(evenement);
    PlacerEntete();
}

void TGrilleCavites::updateGeometries() {
    QTableWidget::updateGeometries();
    // The table's own headers are hidden, so it sets no margin of its own: keep the header row's.
    if (viewportMargins().top() != HauteurLigne) setViewportMargins(0, HauteurLigne, 0, 0);
    PlacerEntete();
}

void TGrilleCavites::PlacerEntete() {
    if (!entete_) return;
    const QRect zone = viewport()->geometry();
    entete_->setGeometry(zone.left(), zone.top() - HauteurLigne, zone.width(), HauteurLigne);
}
