#include "centre/centre.h"

#include <QTest>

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
        QTest::newRow("screen smaller than the window overhangs equally")
            << 100 * px << 200 * px << 2820.0 << 3555.0 << -44.0f * 15 << -18.5f * 15;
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
        QCOMPARE(at.left, static_cast<float>((1.0e8 + 1) / 2));
        QVERIFY(static_cast<double>(at.left) != (1.0e8 + 1) / 2);
    }

    void overhangIsSymmetric() {
        const double screen = 100 * 15, window = 2820;
        const centre::TwipPoint at = centre::centredTopLeft(screen, screen, window, window);
        const double rightOverhang = (at.left + window) - screen;
        QCOMPARE(-static_cast<double>(at.left), rightOverhang);
    }

    void twipsToPixel_data() {
        QTest::addColumn<float>("twips");
        QTest::addColumn<int>("pixel");
        QTest::newRow("whole pixel") << 6270.0f << 418;
        QTest::newRow("half pixel rounds away from zero") << 3982.5f << 266;
        QTest::newRow("negative whole") << -660.0f << -44;
        QTest::newRow("negative half") << -277.5f << -19;
        QTest::newRow("just under half") << 22.0f << 1;
        QTest::newRow("zero") << 0.0f << 0;
    }
    void twipsToPixel() {
        QFETCH(float, twips);
        QFETCH(int, pixel);
        QCOMPARE(centre::twipsToPixel(twips), pixel);
    }
};

QTEST_GUILESS_MAIN(TestCentre)
#include "tst_centre.moc"
