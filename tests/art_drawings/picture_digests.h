#pragma once

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

// The pixels of every picture the program carries, and of its icon at every
// size it installs and shows, each held as a SHA-256 digest. The committed
// reference, picture_digests.txt beside this file, holds them still: a change
// of one pixel or one colour byte changes a digest, and the test names the
// picture. Only `picture-digests` (target update-picture-digests) writes it.
namespace digests {

struct PictureDigest {
    QString name; // "splash", "chap2", ... (art::pictureName), "icon-16", ...
    QSize size;
    QString sha256; // lower-case hex
};

// Every picture in the order of art::Picture, then the icon at each of
// art::kIconSizes. The 24-bit pictures are digested as their RGB bytes (rows
// top-down, 3 bytes a pixel, no row padding), the icons as their RGBA bytes
// (4 a pixel), so that `convert FILE.png -depth 8 rgb:- | sha256sum` (or
// rgba:-) gives the same digest for a picture written by picture-sheet or an
// installed icon file.
QList<PictureDigest> current();

// The reference file's text: a heading of comments, then one line a picture,
// "NAME WIDTHxHEIGHT SHA256".
QString format(const QList<PictureDigest> &pictures);

// The reference file read back, by name. On a line it cannot read, `error`
// says which and the map is empty.
QMap<QString, PictureDigest> parse(const QString &text, QString *error);

} // namespace digests
