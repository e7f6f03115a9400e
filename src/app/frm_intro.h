#pragma once

#include <QPointer>
#include <QWidget>

class FrmMain;
class QLabel;
class QTimer;

// The splash window: the title picture, centred, for two seconds. It handles
// no input; when its timer fires it unloads itself and shows the main window.
class FrmIntro : public QWidget {
    Q_OBJECT

public:
    FrmIntro();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Load();
    void Timewait_Timer();
    void prepareMainWindow();

    QTimer *m_timewait;
    QLabel *m_image1;
    QPointer<FrmMain> m_main;
    bool m_unloading = false;
    bool m_prepareQueued = false;
    bool m_prepared = false;
};
