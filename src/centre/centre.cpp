#include "centre.h"

#include <cmath>

namespace centre {

TwipPoint centredTopLeft(double screenWidth, double screenHeight, double windowWidth,
                         double windowHeight) {
    const double left = screenWidth / 2 - windowWidth / 2;
    const double top = screenHeight / 2 - windowHeight / 2;
    return {static_cast<float>(left), static_cast<float>(top)};
}

DevicePoint centredClientPosition(double screenWidth, double screenHeight, double clientWidth,
                                  double clientHeight, FrameExtents frame,
                                  double devicePixelRatio) {
    const double twipsPerDevicePixel = kTwipsPerPixel / devicePixelRatio;
    const double outerWidth = clientWidth + frame.left + frame.right;
    const double outerHeight = clientHeight + frame.top + frame.bottom;
    const TwipPoint outer =
        centredTopLeft(screenWidth * twipsPerDevicePixel, screenHeight * twipsPerDevicePixel,
                       outerWidth * twipsPerDevicePixel, outerHeight * twipsPerDevicePixel);
    // The client area sits inside the frame's left and top edges.
    return {static_cast<double>(outer.left) / twipsPerDevicePixel + frame.left,
            static_cast<double>(outer.top) / twipsPerDevicePixel + frame.top};
}

PixelPoint centredClientTopLeft(double screenWidth, double screenHeight, double clientWidth,
                                double clientHeight, FrameExtents frame, double devicePixelRatio) {
    const DevicePoint at = centredClientPosition(screenWidth, screenHeight, clientWidth,
                                                 clientHeight, frame, devicePixelRatio);
    return {static_cast<int>(std::lround(at.x / devicePixelRatio)),
            static_cast<int>(std::lround(at.y / devicePixelRatio))};
}

int chosenMonitor(std::span<const Monitor> monitors) {
    int chosen = -1;
    for (int n = 0; n < static_cast<int>(monitors.size()); ++n)
        if (chosen < 0 || (monitors[n].primary && !monitors[chosen].primary))
            chosen = n;
    if (chosen < 0 || monitors[chosen].width <= 0 || monitors[chosen].height <= 0)
        return -1;
    return chosen;
}

} // namespace centre
