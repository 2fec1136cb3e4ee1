#pragma once

#include <cstddef>

// The glyph outline tables of the embedded faces, written at build time (see GlyphOutlineTable).
namespace quorvel::resources
{
extern const unsigned char interRegularOutlines[];
extern const std::size_t interRegularOutlinesSize;
extern const unsigned char interBoldOutlines[];
extern const std::size_t interBoldOutlinesSize;
extern const unsigned char monoRegularOutlines[];
extern const std::size_t monoRegularOutlinesSize;
extern const unsigned char monoBoldOutlines[];
extern const std::size_t monoBoldOutlinesSize;
} // namespace quorvel::resources
