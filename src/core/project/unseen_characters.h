#pragma once
// Characters that a text shows as nothing, as a blank that is no plain space, or as a line break:
// written into a name, they make it look like another name or break the line that shows it.

// True for a format character (Unicode category Cf: the direction marks and overrides, the
// zero-width space U+200B, the byte-order mark U+FEFF, the soft hyphen U+00AD, ...), the line and
// paragraph separators U+2028 and U+2029 (Zl, Zp) and every space character other than U+0020 (Zs:
// the no-break space U+00A0, U+1680, U+2000..U+200A, U+202F, U+205F, U+3000). The control
// characters (Cc) are not counted here.
bool IsUnseenCharacter(char32_t code);
