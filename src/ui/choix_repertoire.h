// The tile directory form. Start-up creates it; nothing shows it (the directory choice uses the platform's
// own dialog).
#pragma once

#include <QDialog>

class TDialog_repertoire : public QDialog {
    Q_OBJECT
public:
    explicit TDialog_repertoire(QWidget* parent = nullptr);
};
