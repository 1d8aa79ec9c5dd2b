#pragma once
// Drawing of the interface widgets with Dear ImGui's draw lists.
//
// The backend calls drawWidgets once per frame after the 3D pass, with the
// ImGui frame begun and a full-screen draw list (e.g. the foreground list):
// every active root canvas in sortOrder, images and panels as rectangles
// (textured when textureResolver knows the texture), texts with their runs
// and colours in the ImGui font (Fonts::font(), else the atlas's first
// font), buttons, slider tracks and handles, toggles and drop-downs.
// Screen coordinates are converted from the interface's bottom-left origin
// using Engine::screenHeight(), which must match the ImGui display size.
#include <functional>
#include <string>

class Engine;
struct ImDrawList;

// Gives the ImTextureID of a resolved texture path, or nullptr when it has
// none (the image is then drawn as a plain rectangle). Set by the backend.
extern std::function<void*(const std::string& path)> textureResolver;

void drawWidgets(Engine& engine, ImDrawList* drawList);

// Every text the active widgets may show (texts and drop-down options), for
// adding their characters to the font atlas; the pixel sizes they are drawn
// at are reported to Fonts on the way (beginSizes .. endSizes).
void forEachWidgetString(Engine& engine, const std::function<void(const std::string&)>& visit);
