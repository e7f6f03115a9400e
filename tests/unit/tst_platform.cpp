#include "launcher/platform.h"

#include <QTest>

#include <cstdlib>

// The launcher's choice of the toolkit's platform: the user's, else X11
// wherever an X server is named, else Wayland where only a Wayland display is;
// and Wayland after all where the named X server does not answer.
class TestPlatform : public QObject {
    Q_OBJECT

    static constexpr const char *kVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                                 "QT_QPA_PLATFORM"};

    // Through the toolkit's own calls, which take the lock the test library's
    // watchdog thread reads the environment under.
    static void setEnvironment(const QStringList &environment) {
        for (const char *name : kVariables)
            qunsetenv(name);
        for (const QString &setting : environment) {
            const qsizetype equals = setting.indexOf('=');
            qputenv(setting.left(equals).toUtf8().constData(), setting.mid(equals + 1).toUtf8());
        }
    }

private slots:
    void settle_data() {
        using launcher::platform::Choice;
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("platform"); // for QT_QPA_PLATFORM, or "" to leave it
        QTest::addColumn<bool>("fallsBack");   // to Wayland, when X does not answer
        QTest::newRow("X11 session") << QStringList{"DISPLAY=:5", "XDG_SESSION_TYPE=x11"}
                                     << int(Choice::X11) << "xcb" << false;
        QTest::newRow("Wayland session with XWayland")
            << QStringList{"DISPLAY=:5", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"}
            << int(Choice::X11) << "xcb" << true;
        QTest::newRow("Wayland session type alone beside X11")
            << QStringList{"DISPLAY=:5", "XDG_SESSION_TYPE=wayland"} << int(Choice::X11) << "xcb"
            << true;
        QTest::newRow("Wayland display, no DISPLAY, no session type")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"} << int(Choice::Wayland) << "wayland"
            << false;
        QTest::newRow("Wayland display, no DISPLAY, tty session")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=tty"}
            << int(Choice::Wayland) << "wayland" << false;
        QTest::newRow("Wayland session, no DISPLAY") << QStringList{"XDG_SESSION_TYPE=wayland"}
                                                     << int(Choice::Wayland) << "wayland" << false;
        QTest::newRow("nothing named") << QStringList{} << int(Choice::Default) << "" << false;
        QTest::newRow("empty DISPLAY and platform")
            << QStringList{"DISPLAY=", "QT_QPA_PLATFORM="} << int(Choice::Default) << "" << false;
        QTest::newRow("wayland named beside X11")
            << QStringList{"DISPLAY=:5", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland"}
            << int(Choice::Named) << "" << false;
        QTest::newRow("xcb named in a Wayland session")
            << QStringList{"DISPLAY=:5", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=xcb"}
            << int(Choice::Named) << "" << false;
        QTest::newRow("offscreen named")
            << QStringList{"QT_QPA_PLATFORM=offscreen"} << int(Choice::Named) << "" << false;
    }
    void settle() {
        QFETCH(QStringList, environment);
        QFETCH(int, choice);
        QFETCH(QString, platform);
        QFETCH(bool, fallsBack);
        setEnvironment(environment);
        const launcher::platform::Choice chosen = launcher::platform::settle();
        QCOMPARE(int(chosen), choice);
        QCOMPARE(QString::fromUtf8(launcher::platform::platformFor(chosen)), platform);
        QCOMPARE(launcher::platform::fallsBackToWayland(chosen), fallsBack);
    }
};

QTEST_APPLESS_MAIN(TestPlatform)
#include "tst_platform.moc"
