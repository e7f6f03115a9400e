// In-process benchmarks: switching pages through the Goto items of the real
// main window, drawn on the X server, and building the pictures.
//
// The page switch is timed for the guide and for the bare program of its shape
// (bare_window.h), both in the guide's style and font.
//
// Run on the xcb platform under an X server of its own (bench/run.sh does).
// Each prints its own median and 99th percentile next to Qt Test's figure.
#include "art/pictures.h"
#include "bare_window.h"
#include "centre/x11.h"
#include "ui/frm_main.h"
#include "ui/look.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Waits until the X server has handled every request sent so far.
void syncWithServer() {
    xcb_connection_t *c = centre::xcbConnection();
    if (!c)
        return;
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void report(const char *what, std::vector<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    auto at = [&ns](double q) {
        return static_cast<double>(ns[std::min(
                   ns.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ns.size())))]) /
               1000.0;
    };
    std::printf("RESULT %s: n=%zu min=%.1f us median=%.1f us p99=%.1f us max=%.1f us\n", what,
                ns.size(), static_cast<double>(ns.front()) / 1000.0, at(0.5), at(0.99),
                static_cast<double>(ns.back()) / 1000.0);
    std::fflush(stdout);
}

} // namespace

class BenchInProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::applyLook(); }

    void pageSwitch_data() {
        QTest::addColumn<bool>("guide");
        QTest::newRow("guide") << true;
        QTest::newRow("bare") << false;
    }

    void pageSwitch() {
        QFETCH(bool, guide);
        std::unique_ptr<QMainWindow> window(guide ? new FrmMain : bare::mainWindow());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QList<QAction *> items = window->findChild<QMenu *>("mnuGoto")->actions();
        QCOMPARE(items.size(), 8);
        // A Goto item triggered through to the window repainted on the server: as
        // the toolkit repaints what the switch changed, and with the whole window
        // repainted on top, the most a switch can cost.
        std::size_t next = 0;
        auto switchOnce = [&](bool wholeWindow) {
            items[next++ % items.size()]->trigger();
            if (wholeWindow)
                window->repaint();
            QCoreApplication::processEvents();
            syncWithServer();
        };
        for (bool wholeWindow : {false, true}) {
            for (int i = 0; i < 64; ++i)
                switchOnce(wholeWindow); // warm-up: every page drawn once
            std::vector<qint64> ns;
            QElapsedTimer timer;
            for (int i = 0; i < 2000; ++i) {
                timer.start();
                switchOnce(wholeWindow);
                ns.push_back(timer.nsecsElapsed());
            }
            report(qPrintable(QStringLiteral("%1: page switch%2")
                                  .arg(guide ? "guide" : "bare")
                                  .arg(wholeWindow ? ", whole window repainted" : "")),
                   ns);
        }
    }

    // Qt Test's own figure for the same switch, between two pages.
    void pageSwitchQtBenchmark() {
        auto window = std::make_unique<FrmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAction *items[] = {window->findChild<QAction *>("mnuChap2"),
                            window->findChild<QAction *>("mnuChap3Boss")};
        QVERIFY(items[0] && items[1]);
        std::size_t next = 0;
        QBENCHMARK {
            items[next++ % 2]->trigger();
            window->repaint();
            QCoreApplication::processEvents();
            syncWithServer();
        }
    }

    void buildPictures() {
        auto buildAll = [] {
            qint64 sum = 0;
            for (art::Picture picture : art::kAllPictures)
                sum += art::render(picture).width();
            return sum + art::icon().width();
        };
        for (int i = 0; i < 10; ++i)
            QVERIFY(buildAll() > 0);
        std::vector<qint64> ns;
        QElapsedTimer timer;
        for (int i = 0; i < 500; ++i) {
            timer.start();
            const qint64 sum = buildAll();
            ns.push_back(timer.nsecsElapsed());
            QVERIFY(sum > 0);
        }
        report("all pictures and the icon", ns);

        for (art::Picture picture : art::kAllPictures) {
            std::vector<qint64> one;
            for (int i = 0; i < 200; ++i) {
                timer.start();
                const QImage image = art::render(picture);
                one.push_back(timer.nsecsElapsed());
                QVERIFY(!image.isNull());
            }
            report(qPrintable(QStringLiteral("picture %1").arg(art::pictureName(picture))), one);
        }
    }

    void buildPicturesQtBenchmark() {
        QBENCHMARK {
            for (art::Picture picture : art::kAllPictures)
                QVERIFY(!art::render(picture).isNull());
            QVERIFY(!art::icon().isNull());
        }
    }
};

QTEST_MAIN(BenchInProcess)
#include "inprocess.moc"
