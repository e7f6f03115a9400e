/*
 * Checks three things against tables of input: whether the launcher wants its own splash under a
 * given environment, which dpi it takes from X resource text, and which number it reads from a
 * setting's text. Qt Test runs each slot once for every row that its _data partner adds. The
 * splash test passes its input through the process environment, so it rebuilds that for each row;
 * the other tests hand their text straight to the function and share nothing.
 */
#include "launcher/early_splash.h"
#include "launcher/scale_settings.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

// When the launcher shows the splash itself: an X11 session that the toolkit
// will use at a scale of 1. Everywhere else the toolkit shows it.
class TestEarlySplash : public QObject {
    Q_OBJECT

    static constexpr const char *kVariables[] = {
        "DISPLAY",         "WAYLAND_DISPLAY",         "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
        "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",      "QT_USE_PHYSICAL_DPI"};

private slots:
    // A row lists its whole environment, since wanted() unsets the rest first. A row that sets a
    // variable missing from kVariables would leak it into the rows after it, so add new names
    // there too.
    void wanted_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("X11 display alone") << QStringList{"DISPLAY=:5"} << true;
        QTest::newRow("no display") << QStringList{} << false;
        // Set but empty, unlike the row before, where DISPLAY is not set at all: both must count
        // as no display.
        QTest::newRow("empty display") << QStringList{"DISPLAY="} << false;
        // The launcher names xcb for the toolkit wherever DISPLAY is set and no
        // platform is named: the toolkit goes to the same X server (XWayland).
        QTest::newRow("Wayland display beside X11 (XWayland)")
            << QStringList{"DISPLAY=:5", "WAYLAND_DISPLAY=wayland-0"} << true;
        QTest::newRow("Wayland session beside X11")
            << QStringList{"DISPLAY=:5", "XDG_SESSION_TYPE=wayland"} << true;
        // The same displays as in the XWayland row above; the named platform alone turns the
        // answer to false.
        QTest::newRow("Wayland named in a Wayland session")
            << QStringList{"DISPLAY=:5", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland"}
            << false;
        QTest::newRow("X11 session type")
            << QStringList{"DISPLAY=:5", "XDG_SESSION_TYPE=x11"} << true;
        QTest::newRow("xcb named") << QStringList{"DISPLAY=:5", "QT_QPA_PLATFORM=xcb"} << true;
        // What follows the colon is passed to the plugin and is not part of the platform's name.
        QTest::newRow("xcb with plugin options")
            << QStringList{"DISPLAY=:5", "QT_QPA_PLATFORM=xcb:nomitshm"} << true;
        // The variable may hold a list separated by semicolons, and its first entry decides: this
        // row and the next differ only in the order.
        QTest::newRow("xcb first of two")
            << QStringList{"DISPLAY=:5", "QT_QPA_PLATFORM=xcb;wayland"} << true;
        QTest::newRow("Wayland first of two")
            << QStringList{"DISPLAY=:5", "QT_QPA_PLATFORM=wayland;xcb"} << false;
        QTest::newRow("offscreen")
            << QStringList{"DISPLAY=:5", "QT_QPA_PLATFORM=offscreen"} << false;
        // A comparison of the first three characters alone would take this for xcb.
        QTest::newRow("a name that starts like xcb")
            << QStringList{"DISPLAY=:5", "QT_QPA_PLATFORM=xcbx"} << false;
        QTest::newRow("scale factor 1") << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=1"} << true;
        // Whole-number scales up to 3 the launcher draws as the toolkit does, in
        // blocks; any other is left to the toolkit.
        QTest::newRow("scale factor 2") << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=2"} << true;
        QTest::newRow("scale factor 3") << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=3"} << true;
        // The factor counts by its value, not its spelling: 2.0 is as whole as 2.
        QTest::newRow("scale factor 2.0")
            << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=2.0"} << true;
        QTest::newRow("scale factor 1.5")
            << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=1.5"} << false;
        QTest::newRow("scale factor 4") << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=4"} << false;
        // Read as the toolkit reads it: what is no number leaves the scale at 1.
        QTest::newRow("scale factor with a tail")
            << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=2x"} << true;
        // True because the scale stays at 1, not because 0x2 is taken for 2: readReal refuses
        // hexadecimal, as its own table shows.
        QTest::newRow("scale factor in hexadecimal")
            << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=0x2"} << true;
        // A vertical tab before the digit and a no-break space in UTF-8 after it. The bytes become
        // a QString here and toUtf8() in wanted() turns them back into the same bytes.
        QTest::newRow("scale factor 2 among blanks")
            << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=\v2\xc2\xa0"} << true;
        QTest::newRow("scale factor 2 and screen factors")
            << QStringList{"DISPLAY=:5", "QT_SCALE_FACTOR=2", "QT_SCREEN_SCALE_FACTORS=2"} << false;
        QTest::newRow("screen scale factors")
            << QStringList{"DISPLAY=:5", "QT_SCREEN_SCALE_FACTORS=2"} << false;
        QTest::newRow("font dpi 96") << QStringList{"DISPLAY=:5", "QT_FONT_DPI=96"} << true;
        // Twice the usual 96, so also a scale of 2, yet unlike QT_SCALE_FACTOR=2 it is left to the
        // toolkit.
        QTest::newRow("font dpi 192") << QStringList{"DISPLAY=:5", "QT_FONT_DPI=192"} << false;
        QTest::newRow("physical dpi")
            << QStringList{"DISPLAY=:5", "QT_USE_PHYSICAL_DPI=1"} << false;
    }
    void wanted() {
        QFETCH(QStringList, environment);
        QFETCH(bool, wanted);
        // Through the toolkit's own calls, which take the lock the test
        // library's watchdog thread reads the environment under.
        for (const char *name : kVariables)
            qunsetenv(name);
        for (const QString &setting : environment) {
            // Splits at the first equals sign: "DISPLAY=:5" has it at 7, which gives the name
            // "DISPLAY" and the value ":5". Each setting needs one; without it indexOf gives -1
            // and both halves become the whole string.
            const qsizetype equals = setting.indexOf('=');
            qputenv(setting.left(equals).toUtf8().constData(), setting.mid(equals + 1).toUtf8());
        }
        // Takes no arguments and answers from the environment, so the loops above must have
        // finished.
        QCOMPARE(launcher::earlySplashWanted(), wanted);
    }

    // Xft.dpi as the toolkit reads the root's resources: the splash is left to
    // the toolkit exactly where the toolkit will scale its windows.
    void xftDpi_data() {
        QTest::addColumn<QByteArray>("resources");
        QTest::addColumn<int>("dpi");
        // 0 stands for no usable Xft.dpi in the text.
        QTest::newRow("none") << QByteArray("Xft.antialias:\t1\n") << 0;
        QTest::newRow("one") << QByteArray("Xft.antialias:\t1\nXft.dpi:\t144\n") << 144;
        QTest::newRow("twice: the last counts")
            << QByteArray("Xft.dpi:\t96\nXft.dpi:\t192\n") << 192;
        // The last entry has no newline after it and still counts.
        QTest::newRow("twice, back to 96") << QByteArray("Xft.dpi:\t192\nXft.dpi:\t96") << 96;
        QTest::newRow("not a number: the one before stays")
            << QByteArray("Xft.dpi:\t192\nXft.dpi:\tlarge\n") << 192;
        // The name must be followed by a colon and a tab; with a space alone the entry is not
        // recognised. The next row has the tab, and blanks after it do no harm.
        QTest::newRow("a space for the tab") << QByteArray("Xft.dpi: 192\n") << 0;
        QTest::newRow("blanks around the number") << QByteArray("Xft.dpi:\t 120 \n") << 120;
        // The whole value is dropped; its leading 120 is not kept.
        QTest::newRow("trailing text") << QByteArray("Xft.dpi:\t120dpi\n") << 0;
        QTest::newRow("vertical tab after") << QByteArray("Xft.dpi:\t192\v\n") << 192;
        QTest::newRow("form feed before") << QByteArray("Xft.dpi:\t\f192\n") << 192;
        // Cutting off the fraction would give 191.
        QTest::newRow("a fraction, rounded") << QByteArray("Xft.dpi:\t191.6\n") << 192;
        QTest::newRow("hexadecimal") << QByteArray("Xft.dpi:\t0x60\n") << 0;
        // One more than INT_MAX. The expected result is neither INT_MAX nor 0, so a change to
        // clamping or refusing fails here.
        QTest::newRow("past an int: the lowest int")
            << QByteArray("Xft.dpi:\t2147483648\n") << INT_MIN;
        // The negative value replaces the 192 before it: entries are not filtered by sign at this
        // stage.
        QTest::newRow("negative: taken, and the toolkit ignores it")
            << QByteArray("Xft.dpi:\t192\nXft.dpi:\t-5\n") << -5;
        // The name has to match in full, from the start of the line up to the colon.
        QTest::newRow("another resource's name")
            << QByteArray("*Xft.dpi:\t192\nXft.dpiX:\t192\n") << 0;
    }
    void xftDpi() {
        QFETCH(QByteArray, resources);
        QFETCH(int, dpi);
        QCOMPARE(launcher::scale::xftDpi(std::string_view(
                     resources.constData(), static_cast<std::size_t>(resources.size()))),
                 dpi);
    }

    // QT_SCALE_FACTOR's text as the toolkit reads it (QString::toDouble).
    void readReal_data() {
        // Where number is false, value is only a filler that readReal() does not compare.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("2") << QByteArray("2") << true << 2.0;
        QTest::newRow("blanks") << QByteArray(" \t2\f ") << true << 2.0;
        // The literal is in two parts because a hexadecimal escape takes in every hex digit after
        // it: "\xa02" would be one escape, too large for a char.
        QTest::newRow("no-break space") << QByteArray("\xc2\xa0"
                                                      "2")
                                        << true << 2.0;
        QTest::newRow("ideographic space") << QByteArray("\xe3\x80\x80"
                                                         "2")
                                           << true << 2.0;
        QTest::newRow("zero-width space is no blank") << QByteArray("\xe2\x80\x8b"
                                                                    "2")
                                                      << false << 0.0;
        QTest::newRow("fullwidth digit") << QByteArray("\xef\xbc\x92") << false << 0.0;
        QTest::newRow("hexadecimal") << QByteArray("0x2") << false << 0.0;
        QTest::newRow("sign") << QByteArray("+2") << true << 2.0;
        QTest::newRow("two signs") << QByteArray("+-2") << false << 0.0;
        QTest::newRow("point first") << QByteArray(".2e1") << true << 2.0;
        QTest::newRow("point last") << QByteArray("2.") << true << 2.0;
        QTest::newRow("exponent without digits") << QByteArray("2e") << false << 0.0;
        QTest::newRow("comma") << QByteArray("2,0") << false << 0.0;
        // Out of range is no number, rather than infinity here or zero in the next row; 1e-9 below
        // is small but fits a double.
        QTest::newRow("overflow") << QByteArray("1e999") << false << 0.0;
        QTest::newRow("underflow") << QByteArray("1e-999") << false << 0.0;
        QTest::newRow("tiny") << QByteArray("1e-9") << true << 1e-9;
        QTest::newRow("infinity") << QByteArray("INF") << true << qInf();
        QTest::newRow("infinity spelt out") << QByteArray("infinity") << false << 0.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
    }
    void readReal() {
        QFETCH(QByteArray, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const std::optional<double> read = launcher::scale::readReal(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())), true);
        // Comes before the dereference: a failed QCOMPARE leaves the function, so *read is reached
        // only when there is a value.
        QCOMPARE(read.has_value(), number);
        if (number)
            QCOMPARE(*read, value);
    }
    // Uses isnan because a NaN is unequal even to itself. The mixed case of the text shows that
    // case is ignored.
    void nanIsANumber() {
        const std::optional<double> read = launcher::scale::readReal("nAn", true);
        QVERIFY(read && std::isnan(*read));
    }
};

// Starts the tests without an application object, as they need only the environment and plain
// text.
QTEST_APPLESS_MAIN(TestEarlySplash)
#include "tst_early_splash.moc"
