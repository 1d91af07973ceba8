#include "platform/engine/AsyncOperation.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

const ClassDesc& AsyncOperation::staticClass() {
  static const ClassDesc d = ClassBuilder<AsyncOperation>("Engine.AsyncOperation")
                                 .describe("An operation that completes in a later frame.")
                                 .noDefault()
                                 .property<&AsyncOperation::isDone, nullptr>("isDone")
                                 .property<&AsyncOperation::progress, nullptr>("progress")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(AsyncOperation);

}  // namespace platform::engine
