#include "frm_intro.h"

#include "art/pictures.h"
#include "centre/place.h"
#include "ui/frm_main.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int kWaitMs = 2000;
} // namespace

FrmIntro::FrmIntro()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_timewait(new QTimer(this)), m_image1(new QLabel(this)) {
    setObjectName("FrmIntro");
    setWindowTitle("Quorvane");
    setFixedSize(188, 237);
    setAttribute(Qt::WA_QuitOnClose, false);

    // The picture is two rows taller than the window; they are never shown.
    m_image1->setObjectName("Image1");
    m_image1->setGeometry(0, 0, 188, 239);
    m_image1->setPixmap(QPixmap::fromImage(art::render(art::Picture::Splash)));

    m_timewait->setObjectName("Timewait");
    m_timewait->setTimerType(Qt::PreciseTimer);
    m_timewait->setSingleShot(true);
    connect(m_timewait, &QTimer::timeout, this, &FrmIntro::Timewait_Timer);
    m_timewait->start(kWaitMs);

    Load();
}

void FrmIntro::Load() { centre::centreOnScreen(this); }

void FrmIntro::Timewait_Timer() {
    m_unloading = true;
    close();
    deleteLater(); // the timer goes with the window

    // No owner: the main window outlives the splash.
    auto *main = new FrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
}

bool FrmIntro::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true; // nothing to do: the wait cannot be skipped
    default:
        return QWidget::event(event);
    }
}

void FrmIntro::closeEvent(QCloseEvent *event) {
    // Only the timer unloads the splash; a close request from outside changes nothing.
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}
