#pragma once
// Asset kinds of the render module for the resources module: sprites (.svg, .png), textures
// (.png), fonts (.ttf), materials (.mat, JSON) and meshes (.mesh, JSON). Registered
// automatically when the module starts; calling it again does nothing.
namespace engine {
void RegisterRenderAssets();
}  // namespace engine
