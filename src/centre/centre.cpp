#include "centre.h"

#include <algorithm>
#include <cmath>

namespace centre {

TwipPoint centredTopLeft(double screenWidth, double screenHeight, double windowWidth,
                         double windowHeight) {
    // Larger than the screen, the window keeps its top-left corner on it: the
    // title bar, by which it is moved and closed, stays on the screen, and the
    // overhang is all on the right and at the bottom.
    const double left = std::max(0.0, screenWidth / 2 - windowWidth / 2);
    const double top = std::max(0.0, screenHeight / 2 - windowHeight / 2);
    return {static_cast<float>(left), static_cast<float>(top)};
}

DevicePoint centredClientPosition(double screenWidth, double screenHeight, double clientWidth,
                                  double clientHeight, FrameExtents frame,
                                  double devicePixelRatio) {
    // At a ratio of 2 a device pixel is 7.5 twips, so this must stay a double.
    const double twipsPerDevicePixel = kTwipsPerPixel / devicePixelRatio;
    // With a screen 1920 wide, a client of 800 and 4 on each side, the outer width is 808, its
    // left edge 556 and the client's 560.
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
    // Halves round away from zero, also for the negative positions of an oversized window.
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
