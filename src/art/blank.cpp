#include "drawings.h"
#include "placeholder.h"

namespace art::detail {

QImage blankPicture() { return placeholder(113, 128, qRgb(255, 255, 255)); }

} // namespace art::detail
