// How the menu text spells a caption, target or arguments in UTF-8. The escape character is the
// caret, which paths and command lines hardly use (the backslash is a path's own):
//   ^^ a caret   ^t tab   ^n line feed   ^r carriage return   ^uXXXX any other control character,
//   line or paragraph separator, byte-order mark or unpaired surrogate (four upper-case hex digits)
//   ^" a quote inside a quoted text   ^s a blank that begins or ends the arguments
// Every other character stands for itself.
#pragma once

#include <string>
#include <string_view>

namespace sim {

enum class TextPlace { Bare, Quoted, Arguments };

// A character that is never written as itself.
bool mustEscape(char32_t c);
// A text is quoted when it is empty or holds a blank, a quote or another space character (a wide
// blank among Chinese captions reads as a gap between fields otherwise).
bool needsQuotes(std::u16string_view text);
// The text as written in that place, without the quotes.
std::string escapeText(std::u16string_view text, TextPlace place);
// A field as written: quoted or bare.
std::string fieldText(std::u16string_view text);

// One UTF-8 character at `at`, strictly (no overlong forms, no surrogates, at most U+10FFFF): its
// length in bytes, or 0 when the bytes there are not UTF-8.
size_t decodeUtf8(std::string_view text, size_t at, char32_t* c);
void appendUtf8(std::string& out, char32_t c);
void appendUtf16(std::u16string& out, char32_t c);
// "U+3000".
std::string codePointName(char32_t c);

}  // namespace sim
