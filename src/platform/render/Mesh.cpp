/*
 * Keeps a mesh's arrays consistent with each other and exposes them to scripts. The single setters
 * check one array against those already stored, so on an empty mesh vertices go in before
 * triangles, coordinates or colours. assign and exchange first pass a complete new set through
 * checkWhole, then copy it in or swap it in. These checks come before the writes, so a refusal
 * changes nothing. The box in bounds_ stands apart: storing new vertices does not move it, so call
 * recalculateBounds afterwards if it should follow.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/ObjectName.h"

namespace platform::render {

using namespace engine;

// Hands only the name to the Object base, so no other base state is taken over. The ranges need no
// check because they arrive together with the triangles they cut.
Mesh::Mesh(const Mesh& other)
    : Object(other.name()),
      vertices_(other.vertices_),
      uv_(other.uv_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_) {}

void Mesh::setVertices(std::vector<Vector3> v) {
  // Only the indices in use limit the new count: with index 3 in use, 4 vertices pass and 3 are
  // refused, while a mesh without triangles takes any count. To shrink further, empty the
  // triangles first.
  for (int32_t i : triangles_)
    if (static_cast<size_t>(i) >= v.size())
      throw std::invalid_argument("Mesh \"" + name() + "\": " + std::to_string(v.size()) +
                                  " vertices are too few for the triangles (index " +
                                  std::to_string(i) + ")");
  // Coordinates and colours match vertices by position, so they survive only while the count stays
  // the same. Going from 4 to 6 vertices empties both, and they have to be set again after this
  // call.
  if (v.size() != vertices_.size()) {
    uv_.clear();
    colors_.clear();
  }
  vertices_ = std::move(v);
}

// Zero means the mesh has no such data and passes at any vertex count: with 4 vertices, 0 or 4
// entries pass and 3 throw.
void Mesh::checkPerVertex(size_t count, const char* what) const {
  if (count != 0 && count != vertices_.size())
    throw std::invalid_argument("Mesh \"" + name() + "\": " + std::to_string(count) + " " + what +
                                " for " + std::to_string(vertices_.size()) +
                                " vertices (one per vertex, or none)");
}

void Mesh::setUv(std::vector<Vector2> uv) {
  checkPerVertex(uv.size(), "texture coordinates");
  uv_ = std::move(uv);
}

void Mesh::setColors(std::vector<Color> c) {
  checkPerVertex(c.size(), "colours");
  colors_ = std::move(c);
}

void Mesh::setTriangles(std::vector<int32_t> t) {
  if (t.size() % 3 != 0)
    throw std::invalid_argument("Mesh \"" + name() + "\": " + std::to_string(t.size()) +
                                " triangle indices are not a multiple of 3");
  // Compares with the vertices stored now: with 3 vertices, indices 0 to 2 pass and 3 throws. A
  // non-empty list on a mesh without vertices is refused.
  for (int32_t i : t)
    if (i < 0 || static_cast<size_t>(i) >= vertices_.size())
      throw std::invalid_argument("Mesh \"" + name() + "\": triangle index " + std::to_string(i) +
                                  " is outside the " + std::to_string(vertices_.size()) +
                                  " vertices");
  triangles_ = std::move(t);
  // Old ranges could reach past the new list, so one range over everything replaces them: 12
  // indices give {0, 12}. A finer cut has to be set again afterwards with setSubMeshes.
  subMeshes_.clear();
  if (!triangles_.empty()) subMeshes_.push_back({0, static_cast<int32_t>(triangles_.size())});
}

std::span<const int32_t> Mesh::subMeshTriangles(int32_t subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount())
    throw std::out_of_range("Mesh \"" + name() + "\": no sub-mesh " + std::to_string(subMesh) +
                            " (it has " + std::to_string(subMeshCount()) + ")");
  const SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
  // This is a view into triangles_, not a copy, so it must not be used after the triangles change.
  // subspan does not check its arguments; it relies on the ranges having been checked when they
  // were stored.
  return std::span<const int32_t>(triangles_)
      .subspan(static_cast<size_t>(s.indexStart), static_cast<size_t>(s.indexCount));
}

// Takes sizes and views instead of reading the members, so a new set is judged before any of it is
// stored.
void Mesh::checkWhole(size_t n, size_t uv, size_t colors, std::span<const int32_t> indices,
                      std::span<const SubMesh> subMeshes, bool checkIndices) const {
  if (uv != 0 && uv != n)
    throw std::invalid_argument("Mesh \"" + name() + "\": " + std::to_string(uv) +
                                " texture coordinates for " + std::to_string(n) + " vertices");
  if (colors != 0 && colors != n)
    throw std::invalid_argument("Mesh \"" + name() + "\": " + std::to_string(colors) +
                                " colours for " + std::to_string(n) + " vertices");
  // next is where the coming range must start. For 9 indices, (0, 6) and (6, 3) move it to 6 and
  // then 9, and pass; (0, 6) and (9, 3) throw at the second range, since 9 is not 6. An empty
  // range list passes only with no indices.
  size_t next = 0;
  for (const SubMesh& s : subMeshes) {
    if (s.indexStart != static_cast<int32_t>(next) || s.indexCount < 0 || s.indexCount % 3 != 0)
      throw std::invalid_argument("Mesh \"" + name() +
                                  "\": sub-mesh ranges must follow each "
                                  "other from index 0, each a multiple of 3 indices");
    next += static_cast<size_t>(s.indexCount);
  }
  if (next != indices.size())
    throw std::invalid_argument("Mesh \"" + name() + "\": the sub-meshes cover " +
                                std::to_string(next) + " of " + std::to_string(indices.size()) +
                                " indices");
  if (!checkIndices) return;
  // As unsigned numbers negative indices are the largest: the largest index alone tells.
  uint32_t largest = 0;
  for (int32_t i : indices) largest = std::max(largest, static_cast<uint32_t>(i));
  if (indices.empty() || largest < n) return;
  // Reached only when some index is bad; this second walk finds the first one so that the message
  // can name it.
  for (int32_t i : indices)
    if (i < 0 || static_cast<size_t>(i) >= n)
      throw std::invalid_argument("Mesh \"" + name() + "\": triangle index " + std::to_string(i) +
                                  " is outside the " + std::to_string(n) + " vertices");
}

void Mesh::assign(std::span<const Vector3> vertices, std::span<const Vector2> uv,
                  std::span<const Color> colors, std::span<const int32_t> indices,
                  std::span<const SubMesh> subMeshes) {
  checkWhole(vertices.size(), uv.size(), colors.size(), indices, subMeshes, true);
  // The spans must not view this mesh's own vectors, since vector::assign does not allow a range
  // taken from the vector being filled.
  vertices_.assign(vertices.begin(), vertices.end());
  uv_.assign(uv.begin(), uv.end());
  colors_.assign(colors.begin(), colors.end());
  triangles_.assign(indices.begin(), indices.end());
  subMeshes_.assign(subMeshes.begin(), subMeshes.end());
}

SubMesh Mesh::subMesh(int32_t i) const {
  if (i < 0 || i >= subMeshCount())
    throw std::out_of_range("Mesh \"" + name() + "\": no sub-mesh " + std::to_string(i));
  return subMeshes_[static_cast<size_t>(i)];
}

void Mesh::setSubMeshes(std::vector<SubMesh> ranges) {
  // The sign tests come before the casts, and the sum is taken in size_t so that two large int32_t
  // values cannot overflow. With 12 indices, (6, 6) passes while (6, 9) would end at 15 and
  // throws. Ranges may overlap, leave gaps or come out of order here, which checkWhole would
  // refuse.
  for (const SubMesh& r : ranges)
    if (r.indexStart < 0 || r.indexCount < 0 || r.indexStart % 3 != 0 || r.indexCount % 3 != 0 ||
        static_cast<size_t>(r.indexStart) + static_cast<size_t>(r.indexCount) > triangles_.size())
      throw std::invalid_argument(
          "Mesh \"" + name() + "\": sub-mesh (" + std::to_string(r.indexStart) + ", " +
          std::to_string(r.indexCount) + ") is not whole triangles inside the " +
          std::to_string(triangles_.size()) + " indices");
  subMeshes_ = std::move(ranges);
}

void Mesh::exchange(std::vector<Vector3>& vertices, std::vector<Vector2>& uv,
                    std::vector<Color>& colors, std::vector<int32_t>& indices,
                    std::vector<SubMesh>& subMeshes, IndexCheck check) {
  checkWhole(vertices.size(), uv.size(), colors.size(), indices, subMeshes,
             check == IndexCheck::kCheck);
  // The caller's vectors now hold the mesh's former contents, so they must be cleared or
  // overwritten before the next fill. With kIndicesValid a bad index would be stored unnoticed, so
  // that promise rests with the caller.
  vertices_.swap(vertices);
  uv_.swap(uv);
  colors_.swap(colors);
  triangles_.swap(indices);
  subMeshes_.swap(subMeshes);
}

void Mesh::recalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Both corners start at the first vertex rather than at zero, which would pull the origin into
  // the box. Vertices (1, 2, 0) and (3, -1, 0) give corners (1, -1, 0) and (3, 2, 0).
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::clear() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  subMeshes_.clear();
  bounds_ = Bounds{};
}

namespace {
std::vector<Vector3> verticesOf(Mesh& m) {
  return m.vertices();
}
void setVerticesOf(Mesh& m, std::vector<Vector3> v) {
  m.setVertices(std::move(v));
}
std::vector<Vector2> uvOf(Mesh& m) {
  return m.uv();
}
void setUvOf(Mesh& m, std::vector<Vector2> v) {
  m.setUv(std::move(v));
}
std::vector<Color> colorsOf(Mesh& m) {
  return m.colors();
}
void setColorsOf(Mesh& m, std::vector<Color> v) {
  m.setColors(std::move(v));
}
std::vector<int32_t> trianglesOf(Mesh& m) {
  return m.triangles();
}
void setTrianglesOf(Mesh& m, std::vector<int32_t> v) {
  m.setTriangles(std::move(v));
}
std::vector<int32_t> subMeshTrianglesOf(Mesh& m, int32_t subMesh) {
  // The span points into the mesh's storage, so the indices are copied out and the result outlives
  // later changes to the mesh.
  std::span<const int32_t> t = m.subMeshTriangles(subMesh);
  return {t.begin(), t.end()};
}
Ref<BoundsRecord> boundsOf(Mesh& m) {
  return toRecord(m.bounds());
}
void setBoundsOf(Mesh& m, Ref<BoundsRecord> b) {
  m.setBounds(fromRecord(b));
}
}  // namespace

// Reading a list gives a copy and assigning one replaces the part, as with engine meshes.
const ClassDesc& Mesh::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Mesh>("Engine.Mesh")
          .describe("Vertices, texture coordinates, colours and triangles in sub-meshes.")
          .constructor<>()
          .property<&nameOf<Mesh>, &setNameOf<Mesh>>("name")
          .property<&verticesOf, &setVerticesOf>("vertices")
          .property<&uvOf, &setUvOf>("uv")
          .property<&colorsOf, &setColorsOf>("colors")
          .property<&trianglesOf, &setTrianglesOf>("triangles")
          .property<&Mesh::vertexCount, nullptr>("vertexCount")
          .property<&Mesh::subMeshCount, nullptr>("subMeshCount")
          .method<&subMeshTrianglesOf>("GetTriangles")
          .property<&boundsOf, &setBoundsOf>("bounds")
          .method<&Mesh::recalculateBounds>("RecalculateBounds")
          .method<&Mesh::clear>("Clear")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Mesh);

}  // namespace platform::render
