#pragma once

#include "picture.h"

#include <QImage>

// The guide's pictures. Every one of them is made by the program itself from
// data in this folder: no file, font or system resource is read, so they look
// the same on every machine. These functions return images and never touch a
// widget.
namespace art {

// A 24-bit picture (QImage::Format_RGB888).
QImage render(Picture picture);

// A short file-name-like name for a picture ("splash", "chap2", ...), carried
// with its pixels.
const char *pictureName(Picture picture);

// The program icon: 32 x 32, 8 bits per pixel with a 256-entry palette.
QImage icon();

} // namespace art
