#pragma once
// Characters that a text shows as nothing, as a blank that is no plain space, or as a sign that says
// nothing of what it is: written into a name, they make it look like another name or break the line
// that shows it. What they are comes from the Unicode character data of ICU, not from a list of ours.

// True for
// - a default-ignorable code point (Unicode's Default_Ignorable_Code_Point: the joiners, the variation
//   selectors, the tag characters, the Hangul fillers U+115F, U+1160, U+3164 and U+FFA0, the
//   combining grapheme joiner U+034F, U+17B4, the Mongolian selectors, the code points kept for such
//   characters such as U+2065): a font draws it as nothing;
// - a format character (Cf: the direction marks and overrides, the zero-width space, the byte-order
//   mark, the soft hyphen, U+0600, ...), a line or paragraph separator (Zl, Zp), and every space other
//   than U+0020 (Zs: the no-break space U+00A0, U+2000..U+200A, U+3000, ...);
// - an unassigned code point or a noncharacter (Cn) and a private-use character (Co): a font shows
//   them as a box, or as whatever it chooses, never as what they are;
// - the two graphic characters that draw nothing although Unicode gives them none of the properties
//   above: U+2800 BRAILLE PATTERN BLANK (the braille cell without dots) and U+1D159 MUSICAL SYMBOL NULL
//   NOTEHEAD.
// The control characters (Cc) are not counted here; nor is anything above U+10FFFF.
bool IsUnseenCharacter(char32_t code);
