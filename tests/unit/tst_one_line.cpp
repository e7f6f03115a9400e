/*
 * Feeds byte strings to terminal::oneLine and compares the results byte for byte. Control
 * characters and bytes that are not valid UTF-8 must come back as visible escapes, while printable
 * text passes unchanged.
 */
#include "terminal/one_line.h"

#include <QTest>

#include <string>

// The program's lines to a terminal: whatever the environment or the file
// system put into them, a terminal shows them as text, on one line.
class TestOneLine : public QObject {
    Q_OBJECT

private slots:
    // A doubled backslash in the shown column is one real backslash: the escape byte 0x1b comes
    // out as the two characters \e.
    void escapes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("plain ASCII")
            << QByteArray("cannot open \":0\"") << QByteArray("cannot open \":0\"");
        QTest::newRow("xterm title sequence")
            << QByteArray("\x1b]0;owned\a") << QByteArray("\\e]0;owned\\a");
        QTest::newRow("newline, return, tab")
            << QByteArray("a\nb\rc\td") << QByteArray("a\\nb\\rc\\td");
        // The length is given because QByteArray would otherwise stop at the NUL and hold only
        // "a".
        QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7f", 4) << QByteArray("a\\x00b\\x7f");
        QTest::newRow("lone C1 byte (CSI)") << QByteArray("\x9b"
                                                          "31m")
                                            << QByteArray("\\x9b31m");
        // Valid UTF-8 for U+009B, but still a control, so both bytes are escaped.
        QTest::newRow("C1 control as UTF-8") << QByteArray("\xc2\x9b"
                                                           "31m")
                                             << QByteArray("\\xc2\\x9b31m");
        QTest::newRow("accented letters pass")
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x97\xba")
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x97\xba");
        QTest::newRow("no-break space passes") << QByteArray("\xc2\xa0") << QByteArray("\xc2\xa0");
        // Two bytes for a character that fits in one, which UTF-8 forbids.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("\\xc0\\xaf");
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xed\\xa0\\x80");
        QTest::newRow("past U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << QByteArray("\\xf4\\x90\\x80\\x80");
        QTest::newRow("sequence cut short at the end")
            << QByteArray("ab\xe2\x82") << QByteArray("ab\\xe2\\x82");
        // Only the stray lead byte is escaped; the "(" that breaks the sequence is kept as text.
        QTest::newRow("sequence broken by ASCII") << QByteArray("\xe2(x") << QByteArray("\\xe2(x");
    }
    void escapes() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        const std::string line = terminal::oneLine(std::string_view(text.data(), text.size()));
        QCOMPARE(QByteArray(line.data(), qsizetype(line.size())), shown);
    }
};

QTEST_APPLESS_MAIN(TestOneLine)
#include "tst_one_line.moc"
