#include "drawings.h"
#include "placeholder.h"

namespace art::detail {

QImage shopMarker() { return placeholder(11, 9, qRgb(192, 192, 192)); }
QImage treasureMarker() { return placeholder(11, 9, qRgb(192, 192, 192)); }
QImage entranceMarker() { return placeholder(11, 9, qRgb(192, 192, 192)); }
QImage exitMarker() { return placeholder(11, 9, qRgb(192, 192, 192)); }

} // namespace art::detail
