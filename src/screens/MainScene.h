#pragma once
// The program's two scenes: 0 the loading screen (data/scenes/loading.json),
// 1 the main scene (data/scenes/main.json) with the universe, the cameras and
// the interface. The window and the render command both start with scene 0.
class Engine;

namespace MainScene {
inline constexpr const char* kLoadingFile = "scenes/loading.json";
inline constexpr const char* kMainFile = "scenes/main.json";
void registerScenes(Engine& engine);
}  // namespace MainScene
