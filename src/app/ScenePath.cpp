#include "app/ScenePath.h"

#include <filesystem>
#include <system_error>

#include "app/Args.h"
#include "platform/core/Assets.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Node.h"
#include "platform/core/Platform.h"
#include "platform/core/SceneLoader.h"

namespace fs = std::filesystem;

std::unique_ptr<Node> loadSceneArgument(const std::string& argument, const std::string& dataDir) {
  // A name that leads to no file is a usage error, as a bad value of any
  // other flag is; a file that is there but wrong is a scene error.
  if (argument.empty()) throw UsageError("--scene: empty file name");
  const fs::path data = fs::weakly_canonical(fs::absolute(dataDir.empty() ? Platform::dataDir() : dataDir));
  std::error_code ec;
  const fs::path given(argument);
  if (fs::is_regular_file(given, ec)) {
    const fs::path file = fs::weakly_canonical(fs::absolute(given));
    // A file inside the data folder is loaded by its name there, so that
    // what it includes resolves the same way whichever way it was named.
    const fs::path inData = file.lexically_relative(data);
    if (!inData.empty() && *inData.begin() != ".." && !inData.is_absolute())
      return SceneLoader(data.string()).loadFile(inData.generic_string());
    // Elsewhere its own folder plays the data folder for its includes.
    return SceneLoader(file.parent_path().string()).loadFile(file.filename().string());
  }
  if (Assets::checkRelative(argument).empty() && fs::is_regular_file(data / argument, ec))
    return SceneLoader(data.string()).loadFile(argument);
  const std::string asGiven = fs::absolute(given).lexically_normal().string();
  if (given.is_absolute()) throw UsageError("--scene " + argument + ": no such file");
  throw UsageError("--scene " + argument + ": no such file: neither " + asGiven + " nor " +
                   (data / argument).lexically_normal().string() + " in the data folder");
}
