/*
 * Registers one shared set of property operations on a class description, so that classes built on
 * ShaderPropertyAccess expose the same script names. The caller passes its builder in, and the
 * same builder comes back for further chaining.
 */
#pragma once
// The script operations of ShaderPropertyAccess, added to the description of a class that has
// them (materials and property blocks): Set/Get Float, Int, Vector, Color and Texture by name or by
// identifier, and SetTextureScale/SetTextureOffset/GetTextureScale/GetTextureOffset by name.
#include <string_view>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/ShaderProperties.h"

namespace platform::render {

// T has to derive from ShaderPropertyAccess<T>. Taking the addresses below instantiates the
// accessors, so T must also provide mutableValues, values and declared, or the build fails here.
template <class T>
engine::ClassBuilder<T>& describeShaderProperties(engine::ClassBuilder<T>& b) {
  using A = ShaderPropertyAccess<T>;
  using Name = std::string_view;
  using Id = int32_t;
  using TexRef = engine::Ref<Texture>;
  // Each cast picks one overload, since the name and identifier forms share a C++ name and a bare
  // &A::setFloat would be ambiguous. Both forms are registered under the same script name. The
  // four scale and offset operations at the end have a single form and need no cast; giving one an
  // identifier overload would require casts there too.
  b.template method<static_cast<void (A::*)(Name, float)>(&A::setFloat)>("SetFloat")
      .template method<static_cast<void (A::*)(Id, float)>(&A::setFloat)>("SetFloat")
      .template method<static_cast<void (A::*)(Name, int32_t)>(&A::setInt)>("SetInt")
      .template method<static_cast<void (A::*)(Id, int32_t)>(&A::setInt)>("SetInt")
      .template method<static_cast<void (A::*)(Name, Vector4)>(&A::setVector)>("SetVector")
      .template method<static_cast<void (A::*)(Id, Vector4)>(&A::setVector)>("SetVector")
      .template method<static_cast<void (A::*)(Name, Color)>(&A::setColor)>("SetColor")
      .template method<static_cast<void (A::*)(Id, Color)>(&A::setColor)>("SetColor")
      .template method<static_cast<void (A::*)(Name, TexRef)>(&A::setTexture)>("SetTexture")
      .template method<static_cast<void (A::*)(Id, TexRef)>(&A::setTexture)>("SetTexture")
      .template method<static_cast<float (A::*)(Name) const>(&A::getFloat)>("GetFloat")
      .template method<static_cast<float (A::*)(Id) const>(&A::getFloat)>("GetFloat")
      .template method<static_cast<int32_t (A::*)(Name) const>(&A::getInt)>("GetInt")
      .template method<static_cast<int32_t (A::*)(Id) const>(&A::getInt)>("GetInt")
      .template method<static_cast<Vector4 (A::*)(Name) const>(&A::getVector)>("GetVector")
      .template method<static_cast<Vector4 (A::*)(Id) const>(&A::getVector)>("GetVector")
      .template method<static_cast<Color (A::*)(Name) const>(&A::getColor)>("GetColor")
      .template method<static_cast<Color (A::*)(Id) const>(&A::getColor)>("GetColor")
      .template method<static_cast<TexRef (A::*)(Name) const>(&A::getTexture)>("GetTexture")
      .template method<static_cast<TexRef (A::*)(Id) const>(&A::getTexture)>("GetTexture")
      .template method<&A::setTextureScale>("SetTextureScale")
      .template method<&A::setTextureOffset>("SetTextureOffset")
      .template method<&A::getTextureScale>("GetTextureScale")
      .template method<&A::getTextureOffset>("GetTextureOffset");
  return b;
}

}  // namespace platform::render
