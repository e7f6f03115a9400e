#include "drawings.h"
#include "placeholder.h"

namespace art::detail {

QImage chapterMap(int chapter) { return placeholder(113, 128, qRgb(255, 255 - 20 * chapter, 255)); }

} // namespace art::detail
