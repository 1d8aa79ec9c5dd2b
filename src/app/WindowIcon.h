#pragma once
// The program's icon as a 64 x 64 PNG (drawn from the SVG at build time), for
// the window's title bar and the docks that read it from the window.
#include <string_view>

std::string_view windowIconPng();
