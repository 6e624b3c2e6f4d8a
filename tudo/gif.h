// GIF pictures, drawn straight onto the mode-13h screen with their own colours.
#pragma once
#include <string>

namespace tudo {

// Draws every image of the file at its own place on the screen and loads the
// file's colour table into the DAC. A name whose last part has no extension
// gets ".GIF". Fatal when the file is missing.
void ShowGif(const std::string& fileName);

}  // namespace tudo
