#pragma once
// The "name" property of described assets (materials, meshes, textures, sprites): the object's
// name, readable and writable by scripts.
#include <string>

namespace platform::render {

template <class T>
std::string nameOf(T& o) {
  return o.name();
}
template <class T>
void setNameOf(T& o, std::string name) {
  o.setName(std::move(name));
}

}  // namespace platform::render
