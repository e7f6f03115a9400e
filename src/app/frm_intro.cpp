#include "frm_intro.h"

#include "art/pictures.h"
#include "centre/place.h"
#include "centre/x11.h"
#include "no_decorations.h"
#include "ui/frm_main.h"
#include "ui/look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <xcb/xcb.h>

namespace {
constexpr int kWaitMs = 2000;
constexpr int kSettleMs = 100;

} // namespace

FrmIntro::FrmIntro()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_timewait(new QTimer(this)),
      m_image1(new QLabel(this)) {
    setObjectName("FrmIntro");
    setWindowTitle("Quorvane");
    setFixedSize(188, 237);
    setAttribute(Qt::WA_QuitOnClose, false);
    askForNoDecorations(this); // beside the splash type, which not every window manager heeds

    // The picture is two rows taller than the window; they are never shown.
    m_image1->setObjectName("Image1");
    m_image1->setGeometry(0, 0, 188, 239);
    m_image1->setPixmap(ui::crispPixmap(art::render(art::Picture::Splash), devicePixelRatio()));
    m_image1->installEventFilter(this);

    m_timewait->setObjectName("Timewait");
    m_timewait->setTimerType(Qt::PreciseTimer);
    m_timewait->setSingleShot(true);
    connect(m_timewait, &QTimer::timeout, this, &FrmIntro::Timewait_Timer);
    m_timewait->start(kWaitMs);

    Load();
}

void FrmIntro::Load() {
    centre::centreOnScreen(this);
}

// Runs once the splash has been drawn, in the two seconds it has nothing to do:
// the shared look, the interface font loaded and its glyphs rendered, and the
// main window built, hidden, so that it comes up at once when the timer fires.
// Building it early also gives the window manager time to report the frame it
// will draw, so the window is centred by its outer frame before it shows.
// None of it changes what the splash shows: its picture covers the whole window.
void FrmIntro::prepareMainWindow() {
    if (m_prepared)
        return;
    m_prepared = true;
    // The splash's pixels may still wait in the connection's output buffer.
    if (xcb_connection_t *c = centre::xcbConnection())
        xcb_flush(c);
    ui::applyLook();
    const QFont font = QApplication::font();
    QImage scratch(QFontMetrics(font).horizontalAdvance(QStringLiteral("M")) * 96, 32,
                   QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(font);
    QString printable;
    for (char16_t c = u' '; c <= u'~'; ++c)
        printable.append(QChar(c));
    painter.drawText(0, 20, printable);

    // No owner: the main window outlives the splash.
    m_main = new FrmMain;
    m_main->setAttribute(Qt::WA_DeleteOnClose);
}

bool FrmIntro::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_image1 && event->type() == QEvent::Paint && !m_prepareQueued) {
        // A moment after this paint, once the window manager has settled the
        // window: the font takes the event loop for a few milliseconds.
        m_prepareQueued = true;
        QTimer::singleShot(kSettleMs, this, &FrmIntro::prepareMainWindow);
    }
    return QWidget::eventFilter(watched, event);
}

void FrmIntro::Timewait_Timer() {
    m_unloading = true;
    close();
    deleteLater(); // the timer goes with the window

    prepareMainWindow(); // already done unless the splash was never drawn
    m_main->show();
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
