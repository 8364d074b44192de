#pragma once
// Internal: the render module's state in one engine context (registries of cameras, renderers,
// masks and sorting groups, sorting layers, default materials, draw sources, the back end) and
// the frame it draws from the Render phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class Renderer;
class SpriteMask;
class SortingGroup;
class Material;
class Texture2D;

namespace render_detail {

class Backend;

struct DrawSource {
  DrawSourceId id = 0;
  int order = 0;
  DrawSpace space = DrawSpace::Screen;
  std::function<void(DrawContext&)> fn;
  ObjectId owner;
  bool hasOwner = false;
  bool removed = false;
};

struct OverlayLabel {
  Rect rect;
  std::string text;
  float sizePx;
  Color color;
  bool bold;
};

class RenderWorld {
 public:
  RenderWorld();
  ~RenderWorld();

  // registries
  std::vector<Camera*> cameras;
  std::vector<Renderer*> renderers;
  std::vector<SpriteMask*> masks;
  std::vector<SortingGroup*> groups;
  uint64_t nextRendererSequence = 1;

  // sorting layers
  std::vector<SortingLayer> layers;
  bool layersLoaded = false;
  void EnsureLayers();

  // default materials
  std::shared_ptr<Material> defaultSprite, defaultLine, defaultMesh, defaultParticle, defaultText;

  // draw sources
  std::vector<DrawSource> sources;
  DrawSourceId nextSourceId = 1;

  // back end and settings
  std::unique_ptr<Backend> backend;
  float renderScale = 1.0f;
  int msaaSamples = 1;
  RenderStats stats;
  // Which frames draw their screen picture (see RenderSystem.h).
  bool drawEveryFrame = false;
  bool frameRequested = false;
  bool pictureStale = false;  // the last frame did not draw its screen picture

  // overlay
  bool inOverlay = false;
  std::vector<OverlayLabel> overlayLabels;

  // What a draw pass covers: cameras with a target texture, the screen picture, or both.
  enum class Pass { Full, TargetsOnly, ScreenOnly };

  void Frame();
  void UpdateVisibility();
  void DrawFrame(Pass pass = Pass::Full);

 private:
  struct SortItem {
    int outerLayer, outerOrder;
    uint64_t group;
    int innerLayer, innerOrder;
    float depth;
    uint64_t sequence;
    Renderer* renderer;
  };
  void DrawCamera(Camera& cam, int targetW, int targetH, bool toScreen);
  void RunSources(DrawSpace space, DrawContext& ctx);
  void DrawOverlay();
  void SortFor(const Camera& cam);

  uint64_t hookId_ = 0;
  std::vector<Renderer*> scratchRenderers_;
  std::vector<Component*> scratchComponents_;
  std::vector<SortItem> items_;
  std::vector<Camera*> frameCameras_;
  DrawList list_;
  std::unordered_map<const GameObject*, SortingGroup*> groupOf_;
};

// The current context's render state (created on first use).
RenderWorld& World();
// The current context's render state when it exists (never creates it).
RenderWorld* FindWorld();

// Calls OnBecameVisible / OnBecameInvisible on every component of the renderer's object.
void NotifyVisibility(Renderer& r, bool visible);

}  // namespace render_detail
}  // namespace engine
