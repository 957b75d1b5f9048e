// The overview's build on the event loop, in slices: the tiles one by one, then the image band by band.
// It can be cancelled; it tells its progress and its end.
#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>

class TApercu;

class TConstructionApercu : public QObject {
    Q_OBJECT
public:
    explicit TConstructionApercu(QObject* parent = nullptr);

    // Starts building the overview's tiles and image (apercu outlives the build or Arreter is called first).
    void Demarrer(TApercu& apercu);
    // Stops at once, keeping nothing (a new country, or none).
    void Arreter();
    // Stops the build as the user asks: once every tile is read, the image is finished rather than lost;
    // before, the image shows the tiles read so far. Emits Terminee or Interrompue.
    void Annuler();
    bool EnCours() const { return actif_; }
    // The overview image, north at the top: null until the build ends.
    const QImage& Image() const { return image_; }

    // Work done at a time, so that the window answers between two slices.
    int TrancheMs = 15;

signals:
    // Tiles gone through, out of the tiles with a file.
    void Progression(int faites, int total);
    // Every tile read and the image made.
    void Terminee();
    // Cancelled with tiles left unread; the image shows those read.
    void Interrompue();

private:
    void Tranche();
    // One tile with a file read into the overview; false when none was left. The parallel decoding of
    // tiles replaces this step.
    bool LireUneDalle();
    void FinirImage(int fin = -1);

    TApercu* apercu_ = nullptr;
    QTimer minuterie_;
    QImage image_, partielle_;  // the image once done, and the one being made band by band
    int ligneImage_ = 0;        // the first row of partielle_ not made yet
    bool actif_ = false;
};
