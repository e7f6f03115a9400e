#include "centre/centre.h"

#include <QTest>

#include <vector>

// The centring formula both windows use, in twips of the whole screen.
class TestCentre : public QObject {
    Q_OBJECT

private slots:
    void centredTopLeft_data() {
        QTest::addColumn<double>("screenW");
        QTest::addColumn<double>("screenH");
        QTest::addColumn<double>("windowW");
        QTest::addColumn<double>("windowH");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        const double px = 15;
        QTest::newRow("splash on 1024x768 keeps the half pixel")
            << 1024 * px << 768 * px << 2820.0 << 3555.0 << 418.0f * 15 << 265.5f * 15;
        QTest::newRow("splash on 1920x1080")
            << 1920 * px << 1080 * px << 2820.0 << 3555.0 << 866.0f * 15 << 421.5f * 15;
        QTest::newRow("window as large as the screen sits at the origin")
            << 2820.0 << 3555.0 << 2820.0 << 3555.0 << 0.0f << 0.0f;
        // The title bar stays on the screen: a larger window overhangs on the
        // right and at the bottom only, each side on its own.
        QTest::newRow("screen smaller than the window: top-left held at the corner")
            << 100 * px << 200 * px << 2820.0 << 3555.0 << 0.0f << 0.0f;
        QTest::newRow("window only wider: left held, top centred")
            << 100 * px << 768 * px << 2820.0 << 3555.0 << 0.0f << 265.5f * 15;
        QTest::newRow("window only taller: top held, left centred")
            << 1024 * px << 200 * px << 2820.0 << 3555.0 << 418.0f * 15 << 0.0f;
        QTest::newRow("odd twips keep their fraction")
            << 15361.0 << 11521.0 << 6030.0 << 4500.0 << 4665.5f << 3510.5f;
    }
    void centredTopLeft() {
        QFETCH(double, screenW);
        QFETCH(double, screenH);
        QFETCH(double, windowW);
        QFETCH(double, windowH);
        QFETCH(float, left);
        QFETCH(float, top);
        const centre::TwipPoint at = centre::centredTopLeft(screenW, screenH, windowW, windowH);
        QCOMPARE(at.left, left);
        QCOMPARE(at.top, top);
    }

    void narrowsToSinglePrecision() {
        // A double result that float cannot hold exactly comes back rounded to float.
        const centre::TwipPoint at = centre::centredTopLeft(1.0e8 + 1, 0, 0, 0);
        // The exact half is 50000000.5. Floats of this size lie 4 apart, so the nearest one is
        // 50000000.
        QCOMPARE(at.left, static_cast<float>((1.0e8 + 1) / 2));
        // QCOMPARE allows floats a small relative difference; this exact comparison proves that
        // the value really was narrowed.
        QVERIFY(static_cast<double>(at.left) != (1.0e8 + 1) / 2);
    }

    // Where the client area goes so that the outer frame is centred, exactly in
    // device pixels and then in whole logical ones. The window manager's frame
    // is in device pixels and the window's position in logical ones: each row
    // names the desktop it was measured on.
    void centredClientTopLeft_data() {
        QTest::addColumn<double>("screenW");
        QTest::addColumn<double>("screenH");
        QTest::addColumn<double>("clientW");
        QTest::addColumn<double>("clientH");
        QTest::addColumn<double>("frameLeft");
        QTest::addColumn<double>("frameRight");
        QTest::addColumn<double>("frameTop");
        QTest::addColumn<double>("frameBottom");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("deviceX");
        QTest::addColumn<double>("deviceY");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("openbox at scale 1: outer 404x324 at 310, 222")
            << 1024.0 << 768.0 << 402.0 << 303.0 << 1.0 << 1.0 << 20.0 << 1.0 << 1.0 << 311.0
            << 242.0 << 311 << 242;
        QTest::newRow("icewm at scale 1: outer 412x332 at 306, 218")
            << 1024.0 << 768.0 << 402.0 << 303.0 << 5.0 << 5.0 << 24.0 << 5.0 << 1.0 << 311.0
            << 242.0 << 311 << 242;
        // Outer 806x627 at 109, 70.5 device pixels: the client's top is 90.5 device
        // pixels, 45.25 logical. Frame taken as logical pixels gives 50; the outer
        // top rounded first gives 91, then 46.
        QTest::newRow("openbox at scale 2: frame in device pixels, rounded once")
            << 1024.0 << 768.0 << 804.0 << 606.0 << 1.0 << 1.0 << 20.0 << 1.0 << 2.0 << 110.0
            << 90.5 << 55 << 45;
        QTest::newRow("openbox at scale 1.25: outer 505x400 at 259.5, 184")
            << 1024.0 << 768.0 << 503.0 << 379.0 << 1.0 << 1.0 << 20.0 << 1.0 << 1.25 << 260.5
            << 204.0 << 208 << 163;
        // Outer 814x635 on 800x600: held at the corner, the client inside the frame.
        QTest::newRow("icewm at scale 2 on 800x600: larger than the screen, title bar on it")
            << 800.0 << 600.0 << 804.0 << 606.0 << 5.0 << 5.0 << 24.0 << 5.0 << 2.0 << 5.0 << 24.0
            << 3 << 12;
        QTest::newRow("openbox, 320x240 monitor: outer 404x324 held at the corner")
            << 320.0 << 240.0 << 402.0 << 303.0 << 1.0 << 1.0 << 20.0 << 1.0 << 1.0 << 1.0 << 20.0
            << 1 << 20;
        QTest::newRow("splash, no frame: 265.5 rounds away from zero")
            << 1024.0 << 768.0 << 188.0 << 237.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1.0 << 418.0
            << 265.5 << 418 << 266;
        QTest::newRow("splash at scale 2: 73.5 logical rounds away from zero")
            << 1024.0 << 768.0 << 376.0 << 474.0 << 0.0 << 0.0 << 0.0 << 0.0 << 2.0 << 324.0
            << 147.0 << 162 << 74;
        QTest::newRow("wider than the screen by an odd amount: no negative half")
            << 100.0 << 100.0 << 103.0 << 100.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0.0
            << 0 << 0;
    }
    void centredClientTopLeft() {
        QFETCH(double, screenW);
        QFETCH(double, screenH);
        QFETCH(double, clientW);
        QFETCH(double, clientH);
        QFETCH(double, frameLeft);
        QFETCH(double, frameRight);
        QFETCH(double, frameTop);
        QFETCH(double, frameBottom);
        QFETCH(double, ratio);
        QFETCH(double, deviceX);
        QFETCH(double, deviceY);
        QFETCH(int, x);
        QFETCH(int, y);
        const centre::DevicePoint exact =
            centre::centredClientPosition(screenW, screenH, clientW, clientH,
                                          {frameLeft, frameRight, frameTop, frameBottom}, ratio);
        QCOMPARE(exact.x, deviceX);
        QCOMPARE(exact.y, deviceY);
        const centre::PixelPoint at =
            centre::centredClientTopLeft(screenW, screenH, clientW, clientH,
                                         {frameLeft, frameRight, frameTop, frameBottom}, ratio);
        QCOMPARE(at.x, x);
        QCOMPARE(at.y, y);
    }

    // The monitor both windows go to, from the X server's list: the launcher's
    // splash and the main window choose by this one rule.
    void chosenMonitor_data() {
        QTest::addColumn<std::vector<centre::Monitor>>("monitors");
        QTest::addColumn<int>("chosen");
        const centre::Monitor left{0, 0, 1024, 768, false}, right{1024, 0, 1280, 1024, false};
        auto primary = [](centre::Monitor m) {
            m.primary = true;
            return m;
        };
        QTest::newRow("none listed: the whole screen") << std::vector<centre::Monitor>{} << -1;
        QTest::newRow("primary first") << std::vector{primary(left), right} << 0;
        QTest::newRow("primary second, not the first listed")
            << std::vector{left, right, primary(left)} << 2;
        QTest::newRow("none primary: the first") << std::vector{right, left} << 0;
        QTest::newRow("a primary without an area: the whole screen")
            << std::vector{left, centre::Monitor{1024, 0, 0, 768, true}} << -1;
    }
    void chosenMonitor() {
        QFETCH(std::vector<centre::Monitor>, monitors);
        QFETCH(int, chosen);
        QCOMPARE(centre::chosenMonitor(monitors), chosen);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestCentre)
#include "tst_centre.moc"
