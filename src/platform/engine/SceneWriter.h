#pragma once
// Writes the objects of a scene as a scene file (the format SceneLoader.h describes): names, own
// active flags, transforms, components with their enabled flags and stored fields, children.
// References between objects and components of the scene become {"ref": N} with ids given in tree
// order; records are written inline. What a scene file cannot hold is written as null: references
// to objects outside the scene (assets, templates), and callbacks.
#include <filesystem>
#include <string>

namespace platform::engine {

class Scene;

std::string sceneToJson(const Scene& scene);
// Throws std::runtime_error naming the file when it cannot be written.
void writeSceneFile(const Scene& scene, const std::filesystem::path& path);

}  // namespace platform::engine
