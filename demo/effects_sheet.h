#pragma once

// Renders every registered effect, and the bitmap transition, as rows of frames at 25, 50 and
// 75 % between two fixed pictures, through the library's own frame path, and saves the sheet as
// a PNG file. The package must be initialised. True when the file was written.
bool SaveEffectsSheet(const wchar_t* path);
