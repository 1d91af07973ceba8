// The ordered list of children against a plain vector doing the same edits.
#include "platform/engine/ChildList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/engine/SceneObject.h"

using namespace platform::engine;

namespace {

void expectSame(const ChildList& list, const std::vector<Ref<SceneObject>>& model) {
  ASSERT_EQ(list.size(), model.size());
  EXPECT_EQ(list.empty(), model.empty());
  for (size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(list[i], model[i]) << "at " << i;
    EXPECT_EQ(list.indexOf(model[i].get()), i);
  }
  EXPECT_EQ(list.toVector(), model);
}

// Edits as pools and scripts make them: most at the ends, some in the middle.
TEST(ChildList, EditsAnywhereKeepTheOrderOfAVector) {
  std::mt19937 random(7);
  std::vector<Ref<SceneObject>> objects;
  for (int i = 0; i < 64; ++i) objects.push_back(SceneObject::createDetached("o"));
  ChildList list;
  std::vector<Ref<SceneObject>> model;
  size_t next = 0;
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = random() % 6;
    if (model.empty() || (op <= 1 && model.size() < objects.size())) {
      // Append an object that is not in the list.
      while (std::find(model.begin(), model.end(), objects[next]) != model.end())
        next = (next + 1) % objects.size();
      if (op == 1 && !model.empty()) {
        const size_t at = random() % (model.size() + 1);
        list.insert(at, objects[next]);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), objects[next]);
      } else {
        list.push_back(objects[next]);
        model.push_back(objects[next]);
      }
    } else {
      const size_t at = op == 2 ? 0 : op == 3 ? model.size() - 1 : random() % model.size();
      list.erase(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    }
    expectSame(list, model);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(list.indexOf(nullptr), ChildList::npos);
}

// Taking the first item and adding one at the end, as a pool does, over and over.
TEST(ChildList, QueueUseKeepsOrder) {
  std::vector<Ref<SceneObject>> model;
  ChildList list;
  for (int i = 0; i < 10; ++i) {
    model.push_back(SceneObject::createDetached("o"));
    list.push_back(model.back());
  }
  for (int round = 0; round < 100; ++round) {
    Ref<SceneObject> first = list.front();
    list.erase(0);
    list.push_back(first);
    std::rotate(model.begin(), model.begin() + 1, model.end());
    expectSame(list, model);
  }
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}

}  // namespace
