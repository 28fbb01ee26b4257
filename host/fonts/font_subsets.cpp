// Cuts font programs down to the glyphs used, with HarfBuzz's subsetter.
#include "fonts/font_subsets.h"

#include <hb-subset.h>

#include <memory>

#include "fonts/system_fonts.h"
#include "tezra/owned.h"

namespace host {
namespace {

using Blob = Owned<hb_blob_t*, hb_blob_destroy>;
using Face = Owned<hb_face_t*, hb_face_destroy>;
using Input = Owned<hb_subset_input_t*, hb_subset_input_destroy>;

// Copies the bytes, so the result outlives the blob. A blob without data gives an empty string.
std::string BytesOf(hb_blob_t* blob) {
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  return data ? std::string(data, length) : std::string();
}

}  // namespace

std::string SubsetProgram(SysFont font, const std::set<uint32_t>& glyphs,
                          const std::set<char32_t>& characters) {
  const Blob file(hb_blob_create_from_file_or_fail(font->file.c_str()));
  if (!file) return {};
  // The index picks one face out of a file that may hold several.
  const Face face(hb_face_create(file.get(), static_cast<unsigned>(font->index)));
  const Input input(hb_subset_input_create_or_fail());
  if (!input) return {};
  // Both sets belong to the input and are released with it.
  hb_set_t* kept = hb_subset_input_glyph_set(input.get());
  hb_set_add(kept, 0);
  for (const uint32_t glyph : glyphs) hb_set_add(kept, glyph);
  hb_set_t* mapped = hb_subset_input_unicode_set(input.get());
  // HarfBuzz also keeps the glyphs that these characters map to, besides those asked for by
  // number.
  for (const char32_t character : characters) hb_set_add(mapped, character);
  // Codes name glyphs by number, and by name where the encoding gives one.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_GLYPH_NAMES |
                                             HB_SUBSET_FLAGS_NAME_LEGACY);
  const Face subset(hb_subset_or_fail(face.get(), input.get()));
  if (!subset) return {};
  constexpr hb_tag_t kCff = HB_TAG('C', 'F', 'F', ' ');
  // A face without this table yields an empty blob, so the length tells the two kinds apart: a CFF
  // font returns just the table, and a TrueType font goes on to return the whole file.
  if (const Blob cff(hb_face_reference_table(subset.get(), kCff)); hb_blob_get_length(cff.get())) {
    return BytesOf(cff.get());
  }
  const Blob whole(hb_face_reference_blob(subset.get()));
  return BytesOf(whole.get());
}

}  // namespace host
