#pragma once
// pendio-host --screenshot-walk: a short scripted walk through the pages after the page
// pictures, taking pictures on the way. The walk file is a JSON array of steps:
//   {"click": NAME, "index": N, "at": [X, Y]}  press and release the left button on the N-th
//       visible widget of that object name (depth first, from 0; default 0), at X, Y in its own
//       coordinates (default its centre); the deepest child under the point gets the events
//   {"wait": MS}                                 let the pages work for MS milliseconds
//   {"grab": NAME, "what": "page" | "window"}   write DIR/NAME.png of the page area, or of the
//       main window with the menus and popups open over it
// A missing widget or a bad step ends the walk with exit code 1 and a message naming it.
#include <string>

namespace telm::pendio::host {

class Host;

// A page or step name as a file name: path and drive separators become "_".
std::string pictureFileName(std::string name);

// Runs the walk in the shown window; returns the exit code (0 when every step succeeded).
int screenshotWalk(Host& host, const std::string& walkFile, const std::string& dir);

}  // namespace telm::pendio::host
