#include "frm_intro.h"

#include "handover.h"
#include "main_window.h"
#include "ui/frm_main.h"

#include "art/pictures.h"
#include "centre/place.h"
#include "no_decorations.h"
#include "ui/look.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

#include <chrono>

namespace {
constexpr int kSettleMs = 100;
} // namespace

FrmIntro::FrmIntro()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_image1(new QLabel(this)) {
    const auto created = std::chrono::steady_clock::now();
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

    app::startTimewait(
        this, created, [this] { unload(); },
        [this] {
            prepareMainWindow(); // already done unless the splash was never drawn
            return m_main.data();
        });

    Load();
}

void FrmIntro::Load() {
    centre::centreOnScreen(this);
}

// Runs once the splash has been drawn, in the two seconds it has nothing else
// to do: the main window is built hidden, so that it comes up at once when the
// timer fires. Building it early also gives the window manager time to report
// the frame it will draw, so the window is centred by its outer frame before
// it shows. None of it changes what the splash shows.
void FrmIntro::prepareMainWindow() {
    if (!m_main)
        m_main = app::buildMainWindow();
}

bool FrmIntro::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_image1 && event->type() == QEvent::Paint && !m_prepareQueued) {
        // A moment after this paint, once the window manager has settled the
        // window: building the main window takes the event loop for a while.
        m_prepareQueued = true;
        QTimer::singleShot(kSettleMs, this, &FrmIntro::prepareMainWindow);
    }
    return QWidget::eventFilter(watched, event);
}

void FrmIntro::unload() {
    m_unloading = true;
    close();
    deleteLater(); // the timer goes with the window
}

void FrmIntro::closeEvent(QCloseEvent *event) {
    // Only the timer unloads the splash; a close request from outside changes nothing.
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}
