// `cmake --install` of the build tree: the desktop entry and the 32 x 32 PNG
// icon land where desktops look for them, the entry validates, and the PNG is
// the window's icon pixel for pixel.
#include "art/pictures.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// QtTest runs initTestCase once before the other slots and runs none of them if it fails. They
// only read what it installed under m_prefix, a temporary directory removed along with the object.
class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopEntryNamesTheProgramAndItsIcon();
    void desktopEntryValidates();
    void installedIconIsTheWindowIcon();

private:
    QTemporaryDir m_prefix;
    QString entryPath() const {
        return m_prefix.filePath("share/applications/quorvane-guide.desktop");
    }
};

void TestInstall::initTestCase() {
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(QUORVANE_CMAKE),
                  {"--install", QStringLiteral(QUORVANE_BUILD_DIR), "--prefix", m_prefix.path()});
    // The wait is also false when cmake could not be started. Two minutes replace QProcess's
    // default of 30 seconds.
    QVERIFY(install.waitForFinished(120000));
    // The exit code means something only after a normal exit, so the status is tested first; the
    // merged channels put cmake's errors in the failure message.
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void TestInstall::desktopEntryNamesTheProgramAndItsIcon() {
    QFile file(entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QMap<QString, QString> keys;
    for (const QString &line : lines.mid(1)) {
        // For "Type=Application" eq is 4, giving the key "Type" and the value from index 5. A line
        // without '=' gives -1 and an empty key gives 0, so both fail.
        const qsizetype eq = line.indexOf('=');
        QVERIFY2(eq > 0, qPrintable(line));
        // QMap::insert would silently replace the earlier value, so a repeated key is caught
        // first.
        QVERIFY2(!keys.contains(line.left(eq)), qPrintable(line));
        keys.insert(line.left(eq), line.mid(eq + 1));
    }
    QCOMPARE(keys.value("Type"), QStringLiteral("Application"));
    QCOMPARE(keys.value("Name"), QStringLiteral("Quorvane Strategy Guide"));
    QCOMPARE(keys.value("Exec"), QStringLiteral("quorvane-guide"));
    QCOMPARE(keys.value("Icon"), QStringLiteral("quorvane-guide"));
    QCOMPARE(keys.value("Categories"), QStringLiteral("Game;"));
    // The program the entry starts is installed beside it.
    QVERIFY(QFile::exists(m_prefix.filePath("bin/quorvane-guide")));
}

void TestInstall::desktopEntryValidates() {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (desktop-file-utils) is not installed");
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validator, {entryPath()});
    QVERIFY(check.waitForFinished(30000));
    const QByteArray out = check.readAll();
    QVERIFY2(check.exitCode() == 0, out.constData());
    QVERIFY2(out.trimmed().isEmpty(), out.constData()); // not even a hint
}

void TestInstall::installedIconIsTheWindowIcon() {
    const QString path = m_prefix.filePath("share/icons/hicolor/32x32/apps/quorvane-guide.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // QImage can load a file whose content does not match its suffix, so the PNG signature is
    // checked on its own.
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();

    const QImage installed(path);
    const QImage icon = art::icon();
    QCOMPARE(installed.size(), QSize(32, 32));
    // pixel() turns palette indices into colours, so the comparison holds even if the two images
    // are stored in different formats.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            QVERIFY2(installed.pixel(x, y) == icon.pixel(x, y),
                     qPrintable(QString("%1,%2").arg(x).arg(y)));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
