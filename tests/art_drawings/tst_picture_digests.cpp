// The pixels the program carries, held still by their committed digests: a
// picture redrawn by the change of a routine, its data or a colour fails here,
// named, until the reference is written again on purpose
// (`cmake --build BUILD --target update-picture-digests`).
#include "picture_digests.h"

#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(digests::PictureDigest)

class PictureDigests : public QObject {
    Q_OBJECT

    QMap<QString, digests::PictureDigest> m_reference;

    static QString again() {
        return QStringLiteral("; if the change is meant, write the reference again with "
                              "`cmake --build BUILD --target update-picture-digests` and commit "
                              "tests/art_drawings/picture_digests.txt");
    }

private slots:
    void initTestCase() {
        QFile file(QStringLiteral(QUORVANE_PICTURE_DIGESTS));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text),
                 qPrintable(file.fileName() + ": " + file.errorString()));
        QString error;
        m_reference = digests::parse(QString::fromUtf8(file.readAll()), &error);
        QVERIFY2(error.isEmpty(), qPrintable(file.fileName() + ": " + error));
    }

    void pictureMatchesItsReference_data() {
        QTest::addColumn<digests::PictureDigest>("picture");
        for (const digests::PictureDigest &picture : digests::current())
            QTest::newRow(qPrintable(picture.name)) << picture;
    }
    void pictureMatchesItsReference() {
        QFETCH(digests::PictureDigest, picture);
        const auto held = m_reference.constFind(picture.name);
        QVERIFY2(held != m_reference.constEnd(),
                 qPrintable(picture.name + ": the reference has no digest of it" + again()));
        QVERIFY2(held->size == picture.size,
                 qPrintable(QString("%1: %2x%3 now, the reference holds %4x%5%6")
                                .arg(picture.name)
                                .arg(picture.size.width())
                                .arg(picture.size.height())
                                .arg(held->size.width())
                                .arg(held->size.height())
                                .arg(again())));
        QVERIFY2(held->sha256 == picture.sha256,
                 qPrintable(QString("%1: its pixels changed: SHA-256 %2 now, the reference "
                                    "holds %3%4")
                                .arg(picture.name, picture.sha256, held->sha256, again())));
    }

    // No picture is held that the program no longer carries, so a picture that
    // is dropped or renamed is seen too.
    void referenceHoldsNoOtherPicture() {
        QStringList carried;
        for (const digests::PictureDigest &picture : digests::current())
            carried.append(picture.name);
        for (const QString &name : m_reference.keys())
            QVERIFY2(carried.contains(name),
                     qPrintable(name + ": in the reference, but no longer carried" + again()));
    }
};

QTEST_GUILESS_MAIN(PictureDigests)
#include "tst_picture_digests.moc"
