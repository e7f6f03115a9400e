/*
 * Maps each Picture value to its drawing routine and returns the image made there; the five
 * chapter values share one routine and differ only in the number passed.
 */
#include "drawings.h"

namespace art::detail {

QImage drawn(Picture picture) {
    switch (picture) {
    case Picture::Splash:
        return splashPicture();
    case Picture::Shop:
        return shopMarker();
    case Picture::Treasure:
        return treasureMarker();
    case Picture::Entrance:
        return entranceMarker();
    case Picture::Exit:
        return exitMarker();
    case Picture::Blank:
        return blankPicture();
    case Picture::Chap1:
        return chapterMap(1);
    case Picture::Chap2:
        return chapterMap(2);
    case Picture::Chap3:
        return chapterMap(3);
    case Picture::Chap4:
        return chapterMap(4);
    case Picture::Chap5:
        return chapterMap(5);
    case Picture::Boss:
        return bossPicture();
    }
    // A value outside the listed cases ends here with a null QImage.
    return {};
}

} // namespace art::detail
