/*
 * Looks up classes by name in the class registry and checks that each listed member exists with
 * the expected kind and flags. A table drives the member checks; a second loop then checks that
 * the component classes can be created by scene files. Scripts and scenes refer to these names as
 * text, so a renamed or dropped member would not be caught by compiling the C++ code.
 */
#include <gtest/gtest.h>

#include "platform/engine/ClassDesc.h"

using namespace platform::engine;

namespace {

// What scripts and scene files reach of the host services, by name through the registry.
TEST(ServiceDescriptions, AreRegisteredWithTheirMembers) {
  // Selects both the lookup, as a field, operation or property, and whether the member is expected
  // to be static.
  enum What { Field, StaticField, Operation, Property, StaticProperty };
  struct Member {
    const char* cls;
    const char* name;
    What what;
  };
  // Spelling and case are part of the contract: SortingLayerExposer has a field SortingOrder,
  // while Engine.Renderer has sortingOrder. To expose a further member to scripts or scenes, add
  // its row here.
  const Member members[] = {
      {"SortingLayerExposer", "SortingLayerName", Field},
      {"SortingLayerExposer", "SortingOrder", Field},
      {"SortingLayerExposer", "SetSortingOrder", Operation},
      {"PlatFormHandler", "RateApp", Operation},
      {"PlatFormHandler", "ContactUs", Operation},
      {"PlatFormHandler", "instance", StaticField},
      {"ResourcesManager", "instance", StaticField},
      {"ResourcesManager", "vipSprites", Field},
      {"MainThreadDispatcher", "instance", StaticField},
      {"SetCameraForCanvas", "enabled", Property},
      {"CanvasContainer", "enabled", Property},
      {"CameraAspect", "enabled", Property},
      {"Engine.Renderer", "sortingLayerName", Property},
      {"Engine.Renderer", "sortingLayerID", Property},
      {"Engine.Renderer", "sortingOrder", Field},
      {"Engine.Camera", "orthographicSize", Field},
      {"Engine.Camera", "isMain", Field},
      {"Engine.Camera", "aspect", Property},
      {"Engine.Camera", "main", StaticProperty},
      {"Engine.Canvas", "worldCamera", Field},
      {"Engine.Canvas", "renderMode", Field},
      {"Engine.Canvas", "sortingLayerName", Property},
      {"Engine.Canvas", "sortingOrder", Field},
      {"Engine.Screen", "width", StaticProperty},
      {"Engine.Screen", "height", StaticProperty},
      {"Engine.Sprite", "name", Property},
  };
  const ClassRegistry& reg = ClassRegistry::get();
  for (const Member& m : members) {
    // Names the row in any failure below, for example "Engine.Camera.aspect", since all rows share
    // the same assertions.
    SCOPED_TRACE(std::string(m.cls) + "." + m.name);
    const ClassDesc* c = reg.findClass(m.cls);
    ASSERT_NE(c, nullptr);
    switch (m.what) {
      case Field:
      case StaticField: {
        const FieldDesc* f = c->findField(m.name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->is(kPublic));
        // Compared in both directions: an instance field that became static fails as surely as a
        // static one that lost the flag.
        EXPECT_EQ(f->is(kStatic), m.what == StaticField);
        // Only instance fields are stored with a scene; a class-wide one such as instance must not
        // be, as it is set at run time.
        EXPECT_EQ(f->is(kStored), m.what == Field) << "instance fields are authored with scenes";
        EXPECT_FALSE(f->is(kReadOnly));
        break;
      }
      case Operation: {
        const OperationDesc* op = c->findOperation(m.name);
        ASSERT_NE(op, nullptr);
        EXPECT_FALSE(op->isStatic);
        break;
      }
      case Property:
      case StaticProperty: {
        const PropertyDesc* p = c->findProperty(m.name);
        ASSERT_NE(p, nullptr);
        // flags is a bit set, so the masked value is reduced to a bool before the comparison.
        EXPECT_EQ((p->flags & kStatic) != 0, m.what == StaticProperty);
        break;
      }
    }
  }
  const EnumDesc* mode = reg.findEnum("Engine.RenderMode");
  ASSERT_NE(mode, nullptr);
  // The number is checked and not just the name, since values may be held as integers.
  EXPECT_EQ(mode->valueOf("WorldSpace"), 2);
  for (const char* component :
       {"SortingLayerExposer", "PlatFormHandler", "ResourcesManager", "MainThreadDispatcher",
        "SetCameraForCanvas", "CanvasContainer", "CameraAspect", "Engine.Renderer", "Engine.Camera",
        "Engine.Canvas"}) {
    const ClassDesc* c = reg.findClass(component);
    ASSERT_NE(c, nullptr) << component;
    EXPECT_EQ(c->role, ClassRole::Component) << component;
    // Loading by class name needs a factory, so a component without createDefault could not be
    // built from scene text.
    EXPECT_NE(c->createDefault, nullptr) << component << " can be added by scene files";
  }
}

}  // namespace
