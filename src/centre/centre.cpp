#include "centre.h"

#include <cmath>

namespace centre {

TwipPoint centredTopLeft(double screenWidth, double screenHeight, double windowWidth,
                         double windowHeight) {
    const double left = screenWidth / 2 - windowWidth / 2;
    const double top = screenHeight / 2 - windowHeight / 2;
    return {static_cast<float>(left), static_cast<float>(top)};
}

int twipsToPixel(float twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

PixelPoint centredClientTopLeft(double screenWidth, double screenHeight, double clientWidth,
                                double clientHeight, FrameExtents frame, double devicePixelRatio) {
    const double twipsPerDevicePixel = kTwipsPerPixel / devicePixelRatio;
    const double outerWidth = clientWidth + frame.left + frame.right;
    const double outerHeight = clientHeight + frame.top + frame.bottom;
    const TwipPoint outer =
        centredTopLeft(screenWidth * twipsPerDevicePixel, screenHeight * twipsPerDevicePixel,
                       outerWidth * twipsPerDevicePixel, outerHeight * twipsPerDevicePixel);
    // The client area sits inside the frame's left and top edges.
    const double x = static_cast<double>(outer.left) / twipsPerDevicePixel + frame.left;
    const double y = static_cast<double>(outer.top) / twipsPerDevicePixel + frame.top;
    return {static_cast<int>(std::lround(x / devicePixelRatio)),
            static_cast<int>(std::lround(y / devicePixelRatio))};
}

} // namespace centre
