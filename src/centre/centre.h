#pragma once

// Centring a window on the screen, shared by the splash and the main window.
namespace centre {

inline constexpr double kTwipsPerPixel = 15.0;

struct TwipPoint {
    float left;
    float top;
};

// The top-left corner, in twips, that centres a window of the given outer size
// on a screen of the given size. Computed in double and narrowed to float;
// nothing is clamped, so a window larger than the screen overhangs it equally
// on both sides.
TwipPoint centredTopLeft(double screenWidth, double screenHeight, double windowWidth,
                         double windowHeight);

// A twip position as the whole pixel the window is placed on.
int twipsToPixel(float twips);

} // namespace centre
