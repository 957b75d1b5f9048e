// The summary of the cave list, in an area of its own under the grid: the whole text, wrapped between
// words at the area's width, never cut.
#pragma once

#include <QLabel>

class TLigneResume : public QLabel {
    Q_OBJECT
public:
    explicit TLigneResume(QWidget* parent = nullptr);

    void DefinirTexte(const QString& texte);
    // The whole text, as given.
    const QString& Complet() const { return complet_; }

private:
    QString complet_;
};
