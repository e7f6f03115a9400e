#pragma once

#include <QPointer>
#include <QWidget>

class FrmMain;
class QLabel;

// The splash window as the toolkit shows it, where the launcher does not show
// it itself (a Wayland session, another platform): the title picture, centred,
// for two seconds. It handles no input; when its timer fires it unloads itself
// and the main window shows (app::startTimewait).
class FrmIntro : public QWidget {
    Q_OBJECT

public:
    FrmIntro();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Load();
    void unload();
    void prepareMainWindow();

    QLabel *m_image1;
    QPointer<FrmMain> m_main; // built hidden while the splash shows; no owner
    bool m_unloading = false;
    bool m_prepareQueued = false;
};
