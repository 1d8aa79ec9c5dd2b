// `cosmodrome` with no command: the program's scenes in a window.
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/RenderCommand.h"

namespace {
const SubcommandRegistration kWindow(
    "window",
    "[--scene FILE] [--width W] [--height H] [--events FILE] [--fps] [--frames N] [--out FILE.png] [--craft TYPE ...] "
    "[--fullscreen]",
    [](const std::vector<std::string>& args) { return runRender(parseRenderOptions("window", args)); });
}  // namespace
