#include "pictures.h"

#include "drawings.h"

namespace art {

QImage render(Picture picture) {
    switch (picture) {
    case Picture::Splash:
        return detail::splashPicture();
    case Picture::Shop:
        return detail::shopMarker();
    case Picture::Treasure:
        return detail::treasureMarker();
    case Picture::Entrance:
        return detail::entranceMarker();
    case Picture::Exit:
        return detail::exitMarker();
    case Picture::Blank:
        return detail::blankPicture();
    case Picture::Chap1:
        return detail::chapterMap(1);
    case Picture::Chap2:
        return detail::chapterMap(2);
    case Picture::Chap3:
        return detail::chapterMap(3);
    case Picture::Chap4:
        return detail::chapterMap(4);
    case Picture::Chap5:
        return detail::chapterMap(5);
    case Picture::Boss:
        return detail::bossPicture();
    }
    return {};
}

const char *pictureName(Picture picture) {
    switch (picture) {
    case Picture::Splash:
        return "splash";
    case Picture::Shop:
        return "shop";
    case Picture::Treasure:
        return "treasure";
    case Picture::Entrance:
        return "entrance";
    case Picture::Exit:
        return "exit";
    case Picture::Blank:
        return "blank";
    case Picture::Chap1:
        return "chap1";
    case Picture::Chap2:
        return "chap2";
    case Picture::Chap3:
        return "chap3";
    case Picture::Chap4:
        return "chap4";
    case Picture::Chap5:
        return "chap5";
    case Picture::Boss:
        return "boss";
    }
    return "";
}

QImage icon() {
    return detail::iconImage();
}

} // namespace art
