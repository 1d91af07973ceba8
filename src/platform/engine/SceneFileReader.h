#pragma once
// Internal to the scene loader: the state of one file being read (its name, resolvers and ids)
// and the reading of field values into described storage. The format is in SceneLoader.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <rapidjson/document.h>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/SceneLoader.h"

namespace platform::engine::scenefile {

// A short text for a JSON value in messages: "three" (quoted), 2.5, true, null, an array.
std::string describe(const rapidjson::Value& v);

class FileContext {
 public:
  FileContext(std::string_view file, const SceneResolvers& resolvers)
      : file_(file), resolvers_(resolvers) {}

  const std::string& file() const { return file_; }
  const SceneResolvers& resolvers() const { return resolvers_; }

  // Throws the file's one error: "file: objectPath: where: what" (empty parts left out).
  [[noreturn]] void fail(std::string_view objectPath, std::string_view where,
                         std::string_view what) const;

  struct Target {
    Object* object;
    std::string path;  // the object path of the object or the component's object
  };
  void addId(int64_t id, Object& target, const std::string& objectPath, std::string_view where);
  const Target* find(int64_t id) const;

 private:
  std::string file_;
  const SceneResolvers& resolvers_;
  std::unordered_map<int64_t, Target> ids_;
};

// Reads values for one object of the file. `where` names the field being read for messages
// ("Spinora.SlotsGame.m_list[2].m_strName"); it grows and shrinks as values nest.
class ValueReader {
 public:
  ValueReader(const FileContext& file, const std::string& objectPath)
      : file_(file), objectPath_(objectPath) {}

  // Sets the stored fields of `target` from a JSON object of field values.
  void readFields(const rapidjson::Value& fields, Object& target);
  // Reads one value of type t into constructed storage at dst; `where` names it.
  void read(const rapidjson::Value& v, const TypeDesc& t, void* dst, std::string where);

  [[noreturn]] void fail(std::string_view what) const { file_.fail(objectPath_, where_, what); }

 private:
  void readValue(const rapidjson::Value& v, const TypeDesc& t, void* dst);
  void readObject(const rapidjson::Value& v, const TypeDesc& t, void* dst);
  void readFieldsOf(const rapidjson::Value& fields, Object& target, const ClassDesc& cls);
  Ref<Object> readReference(const rapidjson::Value& v, const ClassDesc& expected);
  Ref<Object> resolveAsset(const rapidjson::Value& path, const char* key,
                           const ClassDesc& expected);
  void readList(const rapidjson::Value& v, const TypeDesc& t, void* dst);
  void readMap(const rapidjson::Value& v, const TypeDesc& t, void* dst);
  void readMapKey(const rapidjson::Value& name, const TypeDesc& key, void* dst);
  int64_t readInteger(const rapidjson::Value& v, int64_t min, int64_t max, const TypeDesc& t);
  int32_t readEnum(const rapidjson::Value& v, const TypeDesc& t);
  // Reads numbers into out[0..names.size()) from an array (at least minCount long) or an object
  // keyed by `names`; values left out keep what out holds.
  void readFloats(const rapidjson::Value& v, const TypeDesc& t,
                  std::initializer_list<const char*> names, size_t minCount, float* out);
  [[noreturn]] void expected(const TypeDesc& t, const rapidjson::Value& got) const;

  const FileContext& file_;
  const std::string& objectPath_;
  std::string where_;
};

}  // namespace platform::engine::scenefile
