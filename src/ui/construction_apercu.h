// The overview's build on the event loop, in slices: the tiles decoded on worker threads and put into the
// overview as they come, then the image band by band. It can be cancelled; it tells its progress and its end.
#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>
#include <memory>

class TApercu;
class TLectureParallele;

class TConstructionApercu : public QObject {
    Q_OBJECT
public:
    explicit TConstructionApercu(QObject* parent = nullptr);
    // Stops the worker threads and joins them.
    ~TConstructionApercu() override;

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
    // Worker threads that decode the tiles (0: as many as the machine has cores, at most 8), taken at Demarrer.
    int Fils = 0;

signals:
    // Tiles gone through, out of the tiles with a file.
    void Progression(int faites, int total);
    // Every tile read and the image made.
    void Terminee();
    // Cancelled with tiles left unread; the image shows those read.
    void Interrompue();

private:
    void Tranche();
    void FinirImage(int fin = -1);

    TApercu* apercu_ = nullptr;
    std::unique_ptr<TLectureParallele> lecture_;  // while tiles are left to read
    QTimer minuterie_;
    QImage image_, partielle_;  // the image once done, and the one being made band by band
    int ligneImage_ = 0;        // the first row of partielle_ not made yet
    bool actif_ = false;
};
