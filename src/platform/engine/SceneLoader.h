#pragma once
// Scene files and template files (JSON, read with RapidJSON).
//
// A scene file holds a list of root objects, a template file one root object:
//
//   {"objects": [ OBJECT, ... ]}          scene file
//   {"root": OBJECT}                      template file
//
//   OBJECT = {
//     "name": "Board",                    text; default "New Object"
//     "active": true,                     the object's own active flag; default true
//     "id": 1,                            optional integer, the target of {"ref": 1}
//     "rect": false,                      true: a UI rectangle transform; default false
//     "transform": {                      every key optional
//       "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//       "size": [w, h], "pivot": [x, y]   (size and pivot need "rect": true)
//     },
//     "components": [ {"class": "Spinora.SlotsGame", "id": 2, "enabled": true,
//                      "fields": {"m_nReelRow": 3, ...}}, ... ],
//     "children": [ OBJECT, ... ]
//   }
//
// "class" is the full name of a described component class with default instances; "id" and
// "enabled" (default true) are optional. "fields" sets stored fields only (kStored, of the class or
// a base); a field left out keeps its default. Field values by type:
//   flag                  true / false
//   int32, int64          an integral number in range (2.0 is 2; 2.5 is refused)
//   float, number         any number
//   text                  a string (null for an optional text)
//   Vector2/3/4           [x, y(, z(, w))] or {"x": .., "y": .., ...}
//   Quaternion            [x, y, z, w] or {"x", "y", "z", "w"}
//   Color                 [r, g, b(, a)] or {"r", "g", "b", "a"}; a left out is 1
//   Rect                  [x, y, width, height] or {"x", "y", "width", "height"}
//                         (in the object forms, other components left out keep their defaults)
//   enumeration           a number, or the name of a value ("Wild")
//   bytes                 an array of integers 0..255
//   list, array           a JSON array of element values (replaces the default elements)
//   map                   a JSON object; keys are texts, or the decimal text of an integer, or the
//                         name or number of an enumeration value, or "true"/"false"
//   record (role Record)  null, or a JSON object of the record's stored fields
//   other object          null; {"ref": N}: the object or component with id N in this file;
//                         {"asset": "path"}, {"builtin": "path"}: resolved by the caller's
//                         resolvers
// A reference to a scene object where a component is expected is refused, except where a
// Transform is expected: an object has exactly one, so the reference gives the object's transform.
// A reference to a component where a scene object is expected gives the component's object.
//
// A file is refused as a whole (SceneFileError, one message naming the file, the object path, the
// component class and the field) when it is not valid JSON, has an unknown key, an unknown or
// non-component class, an unknown or non-stored field, a value of the wrong kind or out of range,
// an unknown enumeration name, a dangling reference, a duplicate id, or an asset that does not
// resolve. Example: `level1.json: Board/Reels: Spinora.SlotsReel.m_nReelRow: expected int32, got
// "three"`. Everything is built outside every scene, references are resolved, and only then are
// the roots placed; a refused file leaves nothing behind and raises no component events.
//
// Placing: the roots of a scene file become roots of the given scene in file order; the components
// of each root are created (and enabled) as it is placed, in tree order.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class Scene;
class SceneObject;
class Template;

class SceneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds the object named by an {"asset": ...} or {"builtin": ...} path, expected to be of class
// `expected` (or derived). A null result refuses the file; so does an exception, whose message is
// added to the file's error.
using AssetResolver = std::function<Ref<Object>(std::string_view path, const ClassDesc& expected)>;

struct SceneResolvers {
  AssetResolver asset;    // assets of the same bundle
  AssetResolver builtin;  // built-in resources
};

// Loads a scene file into `scene`; returns the roots placed, in file order.
std::vector<Ref<SceneObject>> loadSceneFile(const std::filesystem::path& path, Scene& scene,
                                            const SceneResolvers& resolvers = {});
std::vector<Ref<SceneObject>> loadSceneText(std::string_view text,
                                            std::string_view fileNameForMessages, Scene& scene,
                                            const SceneResolvers& resolvers = {});

// Loads a template file; its tree stays outside every scene.
Ref<Template> loadTemplateFile(const std::filesystem::path& path,
                               const SceneResolvers& resolvers = {});
Ref<Template> loadTemplateText(std::string_view text, std::string_view fileNameForMessages,
                               const SceneResolvers& resolvers = {});

}  // namespace platform::engine
