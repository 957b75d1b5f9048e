/*
 * Shows a table as a spreadsheet-like grid whose row 0 holds the column titles and stays in view
 * while the rows below scroll. The grid hides its own row 0, and a second view on the same model,
 * laid over the grid's top margin, shows only that row. Text set through the grid therefore
 * appears in either view without copying. Mouse events on the title view pass through an event
 * filter, which resizes columns of the grid or reports a click on a title; the new widths flow
 * back to the title view by signal. Copying turns the selection into tab-separated lines.
 */
#include "ui/grille_cavites.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "ui/dessin_cellules.h"

namespace {
constexpr int LargeurColonne = 64;
constexpr int HauteurLigne = 24;

// Applied to both the grid and the title view, so that their columns start at the same width and
// line up.
void Dimensionner(QTableView& vue) {
    vue.horizontalHeader()->hide();
    vue.verticalHeader()->hide();
    // Qt raises a section to the header's minimum size, so a low minimum is needed for columns to
    // be dragged down to 8 pixels.
    vue.horizontalHeader()->setMinimumSectionSize(1);
    vue.verticalHeader()->setMinimumSectionSize(1);
    vue.horizontalHeader()->setDefaultSectionSize(LargeurColonne);
    vue.verticalHeader()->setDefaultSectionSize(HauteurLigne);
    // Fixed stops Qt's own mouse resizing only; setColumnWidth still works, and the drag in
    // eventFilter relies on it.
    vue.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue.setShowGrid(true);
    vue.setEditTriggers(QAbstractItemView::NoEditTriggers);
    vue.setWordWrap(false);
}
}  // namespace

// Takes columns before rows, the reverse of QTableWidget's order. The row count includes the title
// row, so 10 rows leave 9 numbered ones.
TGrilleCavites::TGrilleCavites(int colonnes, int lignes, QWidget* parent) : QTableWidget(lignes, colonnes, parent) {
    Dimensionner(*this);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setItemDelegate(new TDessinCellules(this));
    // Row numbers in a header column, as in a spreadsheet.
    verticalHeader()->show();
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumeroterLignes();
    // The title view draws row 0 in the top margin reserved next; left visible here, the titles
    // would appear twice and scroll away.
    setRowHidden(0, true);
    setViewportMargins(0, HauteurLigne, 0, 0);

    entete_ = new QTableView(this);
    entete_->setObjectName(QStringLiteral("Entete"));
    // The shared model keeps titles, tooltips and column numbers identical in both views.
    entete_->setModel(model());
    Dimensionner(*entete_);
    entete_->setItemDelegate(new TDessinCellules(entete_));
    entete_->setSelectionMode(QAbstractItemView::NoSelection);
    entete_->setFocusPolicy(Qt::NoFocus);
    entete_->setFrameShape(QFrame::NoFrame);
    entete_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entete_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves would arrive only with a button held, and the cursor could not
    // change when hovering over an edge.
    entete_->viewport()->setMouseTracking(true);
    entete_->viewport()->installEventFilter(this);
    for (int ligne = 1; ligne < rowCount(); ++ligne) entete_->setRowHidden(ligne, true);
    // Rows added later must be hidden in the title view too. Starting at 1 at the lowest keeps the
    // title row visible even when the insertion begins at row 0.
    connect(model(), &QAbstractItemModel::rowsInserted, entete_, [this](const QModelIndex&, int premiere, int derniere) {
        for (int ligne = std::max(premiere, 1); ligne <= derniere; ++ligne) entete_->setRowHidden(ligne, true);
    });
    // The header follows the grid's horizontal scrolling and column widths.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, entete_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, entete_,
            [this](int colonne, int, int largeur) { entete_->setColumnWidth(colonne, largeur); });
    PlacerEntete();
}

QString TGrilleCavites::Cellule(int colonne, int ligne) const {
    const QTableWidgetItem* element = item(ligne, colonne);
    return element ? element->text() : QString();
}

// An existing item only has its text replaced, so its tooltip and other data survive. A new one is
// made selectable but not editable.
void TGrilleCavites::DefinirCellule(int colonne, int ligne, const QString& texte) {
    if (QTableWidgetItem* element = item(ligne, colonne)) {
        element->setText(texte);
        return;
    }
    auto* element = new QTableWidgetItem(texte);
    element->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(ligne, colonne, element);
}

void TGrilleCavites::DefinirBulle(int colonne, int ligne, const QString& texte) {
    // A tooltip needs an item to hold it, so an empty cell is created first when there is none.
    if (!item(ligne, colonne)) DefinirCellule(colonne, ligne, QString());
    item(ligne, colonne)->setToolTip(texte);
}

// Each selected range yields its own block of lines, cells separated by tabs and each line ended
// by CR LF. No selection gives an empty string.
QString TGrilleCavites::TexteSelection() const {
    constexpr int ColonneErreur = 4;
    auto cellule = [](QString texte) {
        // A tab, quote or line break inside a cell would split it on pasting, so the cell is
        // quoted and its inner quotes doubled: a"b becomes "a""b".
        if (texte.contains(u'\t') || texte.contains(u'"') || texte.contains(u'\n') || texte.contains(u'\r'))
            texte = u'"' + texte.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        return texte;
    };
    QString texte;
    for (const QTableWidgetSelectionRange& plage : selectedRanges()) {
        // Whole rows: the title line first, and the reason of a row on a missing tile at the end.
        const bool lignesEntieres = plage.leftColumn() == 0 && plage.rightColumn() == columnCount() - 1;
        auto ligneDe = [&](int ligne) {
            QStringList cellules;
            bool absente = false;
            for (int colonne = plage.leftColumn(); colonne <= plage.rightColumn(); ++colonne) {
                const QTableWidgetItem* element = item(ligne, colonne);
                // The error of a tile without a file comes from its altitude 0: not a real error.
                if (ligne > 0 && colonne == ColonneErreur && element && element->data(RoleDalleAbsente).toBool()) {
                    absente = true;
                    // The blank keeps the later cells in their columns. The remark explaining it
                    // is added only when whole rows are selected.
                    cellules << QString();
                    continue;
                }
                cellules << cellule(Cellule(colonne, ligne));
            }
            if (lignesEntieres) cellules << (ligne == 0 ? QStringLiteral("Remarque")
                                             : absente  ? QStringLiteral("dalle absente : altitude 0")
                                                        : QString());
            return cellules.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        };
        if (lignesEntieres) texte += ligneDe(0);
        for (int ligne = plage.topRow(); ligne <= plage.bottomRow(); ++ligne) {
            // Also skips row 0 when the range covers it, so the title line added above is not
            // repeated.
            if (isRowHidden(ligne)) continue;
            texte += ligneDe(ligne);
        }
    }
    return texte;
}

// Numbers match the model's row index, since the title row takes 0. Existing items are reused and
// rewritten only when their number changed, so it can be called again after rows are added.
void TGrilleCavites::NumeroterLignes() {
    for (int ligne = 1; ligne < rowCount(); ++ligne) {
        const QString numero = QString::number(ligne);
        QTableWidgetItem* element = verticalHeaderItem(ligne);
        if (!element) setVerticalHeaderItem(ligne, element = new QTableWidgetItem);
        if (element->text() != numero) element->setText(numero);
    }
}

void TGrilleCavites::CopierSelection() {
    const QString texte = TexteSelection();
    // With nothing selected, the clipboard keeps its previous content.
    if (!texte.isEmpty()) QGuiApplication::clipboard()->setText(texte);
}

// Handles copy before the base class, whose own handling would put just the current cell on the
// clipboard.
void TGrilleCavites::keyPressEvent(QKeyEvent* evenement) {
    if (evenement->matches(QKeySequence::Copy)) {
        CopierSelection();
        evenement->accept();
        return;
    }
    QTableWidget::keyPressEvent(evenement);
}

// Falls back to the cell's displayed text when it has no tooltip, which lets a truncated text be
// read in full. Returns true for any valid cell, even an empty one where the bubble is hidden, and
// false outside the cells so that the caller goes on with default handling.
bool TGrilleCavites::MontrerBulle(QTableView& vue, const QPoint& position, const QPoint& global) {
    const QModelIndex index = vue.indexAt(position);
    if (!index.isValid()) return false;
    QString texte = index.data(Qt::ToolTipRole).toString();
    if (texte.isEmpty()) texte = index.data(Qt::DisplayRole).toString();
    if (texte.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, texte, vue.viewport(), vue.visualRect(index));
    return true;
}

bool TGrilleCavites::viewportEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::ToolTip) {
        const auto* bulle = static_cast<QHelpEvent*>(evenement);
        if (MontrerBulle(*this, bulle->pos(), bulle->globalPos())) return true;
    }
    return QTableWidget::viewportEvent(evenement);
}

// Gives the column whose right edge lies within 3 pixels of x, in title viewport coordinates, or
// -1. With an unscrolled first column 64 wide, x from 61 to 67 gives 0. Dragged columns stay at
// least 8 wide, so neighbouring grab zones do not overlap.
int TGrilleCavites::BordColonne(int x) const {
    constexpr int Prise = 3;
    for (int colonne = 0; colonne < columnCount(); ++colonne) {
        const int bord = entete_->columnViewportPosition(colonne) + entete_->columnWidth(colonne);
        if (std::abs(x - bord) <= Prise) return colonne;
    }
    return -1;
}

bool TGrilleCavites::eventFilter(QObject* objet, QEvent* evenement) {
    // Events can arrive before the title view exists, hence the null test; other objects go to the
    // base class.
    if (!entete_ || objet != entete_->viewport()) return QTableWidget::eventFilter(objet, evenement);
    switch (evenement->type()) {
        case QEvent::MouseButtonPress: {
            const auto* souris = static_cast<QMouseEvent*>(evenement);
            const int colonne = BordColonne(souris->position().toPoint().x());
            if (souris->button() != Qt::LeftButton || colonne < 0) break;
            // A value of 0 or more means a drag is in progress. The start position and width are
            // kept so that each move computes the width afresh, without accumulating rounding or
            // clamping.
            colonneTiree_ = colonne;
            departTirage_ = souris->position().toPoint().x();
            largeurDepart_ = columnWidth(colonne);
            return true;
        }
        case QEvent::MouseMove: {
            const auto* souris = static_cast<QMouseEvent*>(evenement);
            const int x = souris->position().toPoint().x();
            if (colonneTiree_ >= 0) {
                // From width 64 grabbed at x = 64, moving to 100 gives 100, and moving to 0 gives
                // 8 instead of 0. The grid is resized, and its sectionResized signal updates the
                // title view.
                setColumnWidth(colonneTiree_, std::max(8, largeurDepart_ + x - departTirage_));
                return true;
            }
            if (BordColonne(x) >= 0)
                entete_->viewport()->setCursor(Qt::SplitHCursor);
            else
                entete_->viewport()->unsetCursor();
            break;
        }
        case QEvent::MouseButtonRelease: {
            // The release that ends a drag is consumed here, so it does not also count as a click
            // on a title.
            if (colonneTiree_ >= 0) {
                colonneTiree_ = -1;
                return true;
            }
            const auto* souris = static_cast<QMouseEvent*>(evenement);
            const QModelIndex titre = entete_->indexAt(souris->position().toPoint());
            if (souris->button() == Qt::LeftButton && titre.isValid() && BordColonne(souris->position().toPoint().x()) < 0)
                emit TitreClique(titre.column());
            break;
        }
        case QEvent::MouseButtonDblClick: {
            // A double click on an edge fits the column to its longest text, never below its first width.
            const auto* souris = static_cast<QMouseEvent*>(evenement);
            const int colonne = BordColonne(souris->position().toPoint().x());
            if (colonne < 0) break;
            setColumnWidth(colonne, std::max(LargeurColonne, sizeHintForColumn(colonne)));
            return true;
        }
        case QEvent::ToolTip: {
            const auto* bulle = static_cast<QHelpEvent*>(evenement);
            if (MontrerBulle(*entete_, bulle->pos(), bulle->globalPos())) return true;
            break;
        }
        default: break;
    }
    return QTableWidget::eventFilter(objet, evenement);
}

void TGrilleCavites::resizeEvent(QResizeEvent* evenement) {
    QTableWidget::resizeEvent(evenement);
    PlacerEntete();
}

// The base class recomputes the margins from its headers, so the top one must be restored after
// it, not before. Testing the current value avoids setting margins, and triggering another layout,
// when nothing changed.
void TGrilleCavites::updateGeometries() {
    QTableWidget::updateGeometries();
    // The table's own header row is hidden, so it sets no top margin of its own: keep the header row's,
    // beside the row numbers' column.
    const int gauche = verticalHeader()->isHidden() ? 0 : viewportMargins().left();
    if (viewportMargins().top() != HauteurLigne) setViewportMargins(gauche, HauteurLigne, 0, 0);
    PlacerEntete();
}

// Places the title view just above the grid's viewport, with the same left and width so that
// columns align. For a viewport at (30, 24) with a left margin of 30, the titles go to (30, 0) and
// the row numbers to (0, 24).
void TGrilleCavites::PlacerEntete() {
    // Layout can run during construction, before the title view is created.
    if (!entete_) return;
    const QRect zone = viewport()->geometry();
    entete_->setGeometry(zone.left(), zone.top() - HauteurLigne, zone.width(), HauteurLigne);
    if (!verticalHeader()->isHidden())
        verticalHeader()->setGeometry(zone.left() - viewportMargins().left(), zone.top(), viewportMargins().left(),
                                      zone.height());
}
