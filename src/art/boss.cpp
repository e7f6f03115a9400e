#include "drawings.h"
#include "placeholder.h"

namespace art::detail {

QImage bossPicture() { return placeholder(113, 128, qRgb(230, 230, 230)); }

} // namespace art::detail
