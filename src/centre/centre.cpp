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

} // namespace centre
