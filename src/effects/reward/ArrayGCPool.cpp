/*
 * Describes the 3D vector versions of the pool and its arrays to the class system, so that scripts
 * can borrow and return arrays. The pooling itself lives in the header's templates; here are two
 * thin forwarding functions and the class descriptions.
 */
#include "effects/reward/ArrayGCPool.h"

#include "platform/engine/ClassBuilder.h"

using platform::engine::ClassBuilder;
using platform::engine::ClassDesc;
using platform::engine::Vector3;

using Vector3Array = PooledArray<Vector3>;
using Vector3Pool = ArrayGCPool<Vector3>;

namespace {
Vector3Pool::ArrayRef popArray(Vector3Pool& pool, int32_t length) {
  return pool.Pop(length);
}
void recycleArray(Vector3Pool& pool, Vector3Pool::ArrayRef array) {
  pool.recycle(array);
}
}  // namespace

template <>
const ClassDesc& Vector3Array::staticClass() {
  // No default constructor is offered because an array needs its length, so scripts get one from
  // Pop. Length has a null setter, which keeps it readable only.
  static const ClassDesc d = ClassBuilder<Vector3Array>("PooledArray")
                                 .describe("An array of 3D vectors lent by an ArrayGCPool.")
                                 .noDefault()
                                 .field<&Vector3Array::values>("values")
                                 .property<&Vector3Array::Length, nullptr>("Length")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Vector3Array);

template <>
const ClassDesc& Vector3Pool::staticClass() {
  // Pop and recycle are bound through the free functions above, while release is bound directly.
  static const ClassDesc d =
      ClassBuilder<Vector3Pool>("ArrayGCPool")
          .describe("A pool of reusable arrays of 3D vectors, keyed by length.")
          .constructor<>()
          .method<&popArray>("Pop")
          .method<&recycleArray>("recycle")
          .method<&Vector3Pool::release>("release")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Vector3Pool);
