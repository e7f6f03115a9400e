#pragma once

#include <span>

// Centring a window on the screen, shared by the splash and the main window.
namespace centre {

// Layout is measured in twips, 1/1440 inch: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

struct TwipPoint {
    float left;
    float top;
};

// The top-left corner, in twips, that centres a window of the given outer size
// on a screen of the given size. Computed in double and narrowed to float.
// Where the window is larger than the screen, left and top are held at 0 (the
// screen's edge) so that its title bar stays on the screen; it overhangs on
// the right and at the bottom only.
TwipPoint centredTopLeft(double screenWidth, double screenHeight, double windowWidth,
                         double windowHeight);

// The border and title bar a window manager draws around a window's client
// area, in device pixels, as it reports them (_NET_FRAME_EXTENTS).
struct FrameExtents {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

struct DevicePoint {
    double x;
    double y;
};

struct PixelPoint {
    int x;
    int y;
};

// Where a window's client area goes so that its outer frame (client plus
// frame) is centred by centredTopLeft(), in device pixels from the screen's
// top-left corner, fraction kept. Screen, client and frame are in device
// pixels; devicePixelRatio is device pixels per logical pixel, and a logical
// pixel is 15 twips.
DevicePoint centredClientPosition(double screenWidth, double screenHeight, double clientWidth,
                                  double clientHeight, FrameExtents frame, double devicePixelRatio);

// The same position in whole logical pixels: everything is kept fractional
// and rounded once, at the end.
PixelPoint centredClientTopLeft(double screenWidth, double screenHeight, double clientWidth,
                                double clientHeight, FrameExtents frame, double devicePixelRatio);

// A monitor as the X server lists it (RandR 1.5), in device pixels.
struct Monitor {
    int x, y, width, height;
    bool primary;
};

// The monitor a window is centred on: the primary one, or the first where
// none is primary. -1 where the list is empty or that monitor has no area, and
// the window goes by the whole screen.
int chosenMonitor(std::span<const Monitor> monitors);

} // namespace centre
