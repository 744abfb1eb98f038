#pragma once
// What the code page changed in text that entered the document: a character that code page 932
// lacks goes in as "?". Every path where text enters (typing, an input method, a paste, an
// assistive client, a file read as text) tells how many characters that was; the status bar says
// so once the event that brought them is done, however many paths told.

#include <cstddef>

// Adds count characters to the note of the current event; nothing for 0.
void NoteReplacedCharacters(std::size_t count);
