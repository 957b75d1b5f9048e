// The cave grid: a string grid whose row 0 is a fixed header row, with owner-drawn cells, the copy of the
// selected cells back to the clipboard, columns widened by dragging their edge in the header row, and
// each cell's whole text in its tooltip.
#pragma once

#include <QTableWidget>

class QTableView;

class TGrilleCavites : public QTableWidget {
    Q_OBJECT
public:
    TGrilleCavites(int colonnes, int lignes, QWidget* parent = nullptr);

    // The text of cell (colonne, ligne), row 0 being the header; empty for a cell never written.
    QString Cellule(int colonne, int ligne) const;
    void DefinirCellule(int colonne, int ligne, const QString& texte);

    // Numbers the cave rows 1, 2, ... in the header column, as a spreadsheet does.
    void NumeroterLignes();

    // The selected cells as tab-separated lines, each ending with CR LF; empty without a selection. A cell
    // holding a TAB or a double quote is quoted as spreadsheets quote it, so that it pastes back whole. The
    // error of a row on a tile without a file is left empty; whole rows come after the title line, with a
    // last column "Remarque" that gives that row's reason.
    QString TexteSelection() const;
    // Puts TexteSelection on the clipboard (Ctrl+C).
    void CopierSelection();

    // Text shown over the cell instead of its own whole text (an explanation); empty: the cell's text.
    void DefinirBulle(int colonne, int ligne, const QString& texte);

signals:
    // A click on a column's title in the header row, away from its edges.
    void TitreClique(int colonne);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    bool viewportEvent(QEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void updateGeometries() override;

private:
    void PlacerEntete();
    // Shows the tooltip of the cell under a point of that view's viewport; false over no cell.
    bool MontrerBulle(QTableView& vue, const QPoint& position, const QPoint& global);
    // The column whose right edge lies within a few pixels of x in the header row, or -1.
    int BordColonne(int x) const;

    // Row 0 stays in the grid's model (so the cells keep their indexes) but is shown by this view,
    // laid over the top margin, so that it never scrolls away and can't be selected.
    QTableView* entete_ = nullptr;
    // The column being widened by dragging its edge in the header row, the drag's start and its width then.
    int colonneTiree_ = -1;
    int departTirage_ = 0, largeurDepart_ = 0;
};
