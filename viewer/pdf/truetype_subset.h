// TrueType font subsets for embedding in our PDF output: only the outlines a document draws,
// under their original glyph ids, so the content streams can address glyphs directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scopra {

// A font's table by its four-letter tag ("glyf", "head", ...); empty when the font has none.
using FontTableReader = std::function<std::string(std::string_view tag)>;

// A TrueType font (sfnt bytes) holding the glyphs `used` (plus glyph 0 and every glyph a composite
// among them refers to, recursively) under their original glyph ids; every other glyph is empty and
// has zero metrics (but for the advance that the glyphs after the last full metrics entry share).
// Tables written: head, hhea, hmtx, maxp, loca, glyf and, when present, cvt , fpgm, prep (copied).
// The glyph count ends after the highest glyph kept, which shortens loca and hmtx without moving
// any id. No value when the font has no TrueType outlines (no glyf/loca/head/maxp/hhea/hmtx) or its
// tables are malformed (offsets out of range etc.) — never reads out of bounds. Glyph ids at or
// past the font's glyph count are ignored.
std::optional<std::string> SubsetTrueType(const FontTableReader& table,
                                          const std::vector<uint16_t>& used);

// Whether a font's licence, the embedding bits of its OS/2 table `os2`, lets a document carry
// a subset of its outlines: not when embedding is restricted (and neither print-and-preview
// nor editable embedding is allowed beside it), when only bitmaps may be embedded, or when
// the font may not be subset. A font without the table (or too short a one) sets no limit.
bool SubsetMayBeEmbedded(std::string_view os2);

}  // namespace scopra
