#pragma once
// pendio-host --screenshot-walk: a short scripted walk through the pages after the page
// pictures, taking pictures on the way. The walk file is a JSON array of steps:
//   {"click": NAME, "index": N, "at": [X, Y]}  press and release the left button on the N-th
//       visible widget of that object name (depth first, from 0; default 0), at X, Y in its own
//       coordinates (default its centre); the deepest child under the point gets the events
//   {"wait": MS}                                 let the pages work for MS milliseconds
//   {"page": NAME}                               show the page of that registration "Name" or title
//   {"teach": MS}                                later teach and move requests are answered MS ms
//       after they are made (the operator on the pendant's teach screen)
//   {"grab": NAME, "what": "page" | "window"}   write DIR/NAME.png of the page area, or of the
//       main window with the menus and popups open over it
// A missing widget or a bad step ends the walk with exit code 1 and a message naming it.
#include <QImage>
#include <functional>
#include <string>

namespace telm::pendio::host {

class Host;

// Called at every grab step after its picture is written, with the grab's name and "what".
using GrabObserver = std::function<void(const std::string& name, const std::string& what)>;

// The main window with every other visible window (dialogs, then menus and popups) painted over it
// at its place, as the screen shows them.
QImage windowPicture(QWidget* main);

// A page or step name as a file name: path and drive separators become "_".
std::string pictureFileName(std::string name);

// Runs the walk in the shown window; returns the exit code (0 when every step succeeded).
int screenshotWalk(Host& host, const std::string& walkFile, const std::string& dir,
                   const GrabObserver& observer = {});

}  // namespace telm::pendio::host
