// The picture of an ENTRY control: its width, its Id character, how it is drawn in the row images
// and the picture as written for the report. Dates and times are drawn as templates (xx/xx/xx).
#pragma once

#include <cstdint>
#include <string_view>

namespace lymvex {

struct Run;

// With Pos just after the "@": sets FieldWidth, FieldImage, FormatText, GridChar and IdChar,
// blanks UseText, and leaves Pos on the ")" that ends the picture.
void ParsePicture(Run& run);

// Turns the date or time template in Scratch into FieldImage and FieldWidth, with the separator
// that follows the picture number at Pos.
void DateTimeImage(Run& run);

// The cells a picture as the report shows it ("@s10", "@D1") takes on the screen, by the rules
// ParsePicture draws it with; 0 for a text that is no picture.
int32_t PictureWidth(std::string_view picture);

// The templates by picture number; numbers not listed get the first entry's.
const char* DateTemplate(int number);
const char* TimeTemplate(int number);

}  // namespace lymvex
