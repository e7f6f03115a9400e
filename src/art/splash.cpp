#include "drawings.h"
#include "placeholder.h"

namespace art::detail {

QImage splashPicture() { return placeholder(188, 239, qRgb(0, 0, 0)); }

} // namespace art::detail
