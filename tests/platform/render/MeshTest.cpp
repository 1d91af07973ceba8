// Meshes and mesh holders.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/MeshFilter.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

TEST(MeshTest, BoundsAreComputedOnRequestOrSet) {
  Mesh m;
  m.setVertices({{-1, -2.5f, 0}, {1, -2.5f, 0}, {-1, 2.5f, 3}, {1, 2.5f, 0}});
  EXPECT_EQ(m.bounds(), Bounds{}) << "vertices alone do not move the bounds";
  // The box spans the least and greatest value on each axis, and one raised vertex is enough to
  // stretch z to 0 .. 3, with its centre at 1.5.
  m.recalculateBounds();
  EXPECT_EQ(m.bounds().min(), Vector3(-1, -2.5f, 0));
  EXPECT_EQ(m.bounds().max(), Vector3(1, 2.5f, 3));
  EXPECT_EQ(m.bounds().center, Vector3(0, 0, 1.5f));
  // The second part of a Bounds is the half size, so extents of 1 give a size of 2.
  m.setBounds(Bounds{{5, 5, 5}, {1, 1, 1}});
  EXPECT_EQ(m.bounds().size(), Vector3(2, 2, 2));
  m.setVertices({{3, 3, 3}});
  // Recalculating replaces bounds that were set by hand. A single vertex gives a box of zero
  // extent at that point.
  m.recalculateBounds();
  EXPECT_EQ(m.bounds(), (Bounds{{3, 3, 3}, {0, 0, 0}}));
  m.clear();
  EXPECT_TRUE(m.vertices().empty());
  EXPECT_EQ(m.bounds(), Bounds{});
}

TEST(MeshTest, PartsThatDoNotFitAreRefusedAndTheMeshKept) {
  Mesh m;
  m.setName("strip");
  // Vertices go first, because triangles and coordinates are checked against the vertex count when
  // they are set.
  m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  m.setTriangles({0, 2, 1, 1, 2, 3});
  m.setUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  // The lambdas share the one mesh by reference, so a refused change that left something behind
  // would also show in the cases after it.
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"indices not in threes",
       [&] {
         m.setTriangles({0, 1});
       }},
      {"an index past the vertices",
       [&] {
         m.setTriangles({0, 1, 4});
       }},
      {"a negative index",
       [&] {
         m.setTriangles({0, -1, 2});
       }},
      {"coordinates not one per vertex",
       [&] {
         m.setUv({{0, 0}});
       }},
      {"colours not one per vertex", [&] { m.setColors({Color::white()}); }},
      {"vertices too few for the triangles",
       [&] {
         m.setVertices({{0, 0, 0}});
       }},
  };
  for (const Case& c : cases) {
    try {
      c.change();
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const std::invalid_argument& e) {
      // The message has to quote the mesh's name, so that a failure can be traced to one mesh
      // among many.
      EXPECT_NE(std::string(e.what()).find("\"strip\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(m.vertexCount(), 4) << c.what;
    EXPECT_EQ(m.triangles().size(), 6u) << c.what;
    EXPECT_EQ(m.uv().size(), 4u) << c.what;
  }
  m.setColors({});
  // The triangles must go before the vertices shrink: the old ones use index 3, and three vertices
  // end at index 2, so setVertices would refuse. An empty list is accepted and simply removes that
  // part.
  m.setTriangles({});
  m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(m.uv().empty()) << "another vertex count drops the coordinates";
}

TEST(MeshTest, TheHoldersOwnMeshIsACopyOfASharedOne) {
  Engine engine;
  auto filter = SceneObject::create("item")->addComponent<MeshFilter>();
  // Asking for the mesh stores the new one in sharedMesh, so a second call returns the same object
  // instead of making another.
  Ref<Mesh> fresh = filter->mesh();
  ASSERT_TRUE(fresh) << "a holder without a mesh makes an empty one";
  EXPECT_EQ(filter->sharedMesh, fresh);
  EXPECT_EQ(filter->mesh(), fresh);

  Ref<Mesh> shared = make<Mesh>();
  shared->setName("quad");
  shared->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Assigning sharedMesh does not make the mesh the holder's own, so the next mesh() call copies
  // it and adds the suffix to its name. Writing to that copy leaves the shared vertices alone.
  filter->sharedMesh = shared;
  Ref<Mesh> own = filter->mesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "quad (Instance)");
  EXPECT_EQ(own->vertices(), shared->vertices());
  own->setVertices({{5, 5, 5}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(shared->vertices()[0], Vector3(0, 0, 0));

  Ref<Mesh> built = make<Mesh>();
  // Unlike an assignment to sharedMesh, setMesh hands the mesh over, so mesh() returns it without
  // copying.
  filter->setMesh(built);
  EXPECT_EQ(filter->sharedMesh, built);
  EXPECT_EQ(filter->mesh(), built) << "a mesh given to the holder is its own";
}

}  // namespace

namespace {

TEST(MeshSubMeshTest, WholeMeshesAreCheckedAndRefusedOnesLeaveBothSides) {
  using SubMesh = Mesh::SubMesh;
  Mesh m;
  m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.setTriangles({0, 1, 2});
  EXPECT_EQ(m.subMeshCount(), 1) << "one list is one sub-mesh";
  // Four vertices against the mesh's three, so the counts tell which side holds which data after
  // each call.
  std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  std::vector<Vector2> uv(4);
  std::vector<Color> colors(4);
  struct Case {
    const char* what;
    std::vector<int32_t> indices;
    std::vector<SubMesh> subMeshes;
    size_t uvCount;
  };
  // A sub-mesh is a first index and an index count. Together the ranges must cover the list in
  // order without gaps or overlap: {0, 3} alone leaves three of six out, and {0, 4}, {4, 2} covers
  // all six but splits a triangle. With 4 vertices the highest valid index is 3.
  const Case refused[] = {
      {"ranges that leave indices out", {0, 1, 2, 1, 3, 2}, {{0, 3}}, 4},
      {"ranges that do not follow each other", {0, 1, 2, 1, 3, 2}, {{0, 3}, {0, 3}}, 4},
      {"a range not in threes", {0, 1, 2, 1, 3, 2}, {{0, 4}, {4, 2}}, 4},
      {"an index past the vertices", {0, 1, 4}, {{0, 3}}, 4},
      {"a negative index", {0, -1, 2}, {{0, 3}}, 4},
      {"coordinates not one per vertex", {0, 1, 2}, {{0, 3}}, 3},
  };
  for (const Case& c : refused) {
    // exchange takes its buffers by reference, so it gets copies and the case keeps the originals
    // to compare with. All checks must come before the first swap, or a refusal would leave one
    // side changed.
    std::vector<Vector2> someUv(c.uvCount);
    std::vector<int32_t> indices = c.indices;
    std::vector<SubMesh> subs = c.subMeshes;
    EXPECT_THROW(m.exchange(v, someUv, colors, indices, subs), std::invalid_argument) << c.what;
    EXPECT_EQ(m.vertexCount(), 3) << c.what;
    EXPECT_EQ(v.size(), 4u) << c.what << ": the caller's buffers stay";
    EXPECT_EQ(indices, c.indices) << c.what;
  }
  std::vector<int32_t> indices{0, 1, 2, 1, 3, 2};
  std::vector<SubMesh> subs{{0, 3}, {3, 3}};
  // On success the contents trade places, so the caller ends up with the mesh's former three
  // vertices.
  m.exchange(v, uv, colors, indices, subs);
  EXPECT_EQ(m.vertexCount(), 4);
  EXPECT_EQ(v.size(), 3u) << "the mesh's old vertices come back to refill";
  ASSERT_EQ(m.subMeshCount(), 2);
  // The range {3, 3} picks entries 3 to 5 of the index list, which are 1, 3, 2.
  EXPECT_EQ(std::vector<int32_t>(m.subMeshTriangles(1).begin(), m.subMeshTriangles(1).end()),
            (std::vector<int32_t>{1, 3, 2}));
  // With two sub-meshes the valid numbers are 0 and 1.
  EXPECT_THROW(m.subMeshTriangles(2), std::out_of_range);
  Mesh copy(m);
  EXPECT_EQ(copy.subMeshes(), m.subMeshes());
  m.clear();
  EXPECT_EQ(m.subMeshCount(), 0);
}

}  // namespace
